#pragma once

#include "core/CProgressDialogSlot.h"

#include <QDialog>
#include <cstdint>

class QProgressBar;

// A progress bar from 0 to 100 that stays up while a long operation runs on another thread. The slot it runs
// for brings the worker's reports to the main thread and ends it. Result 1 when the operation reached its end,
// 0 when it was cut off or the window was closed.
class ProgressDialogWindowController : public QDialog, public CProgressDialogSlot::CView
{
    Q_OBJECT

public:
    explicit ProgressDialogWindowController(CProgressDialogSlot& cSlot, QWidget* pcParent = nullptr);
    ~ProgressDialogWindowController() override;

    static uint32_t ulRunDialog(CProgressDialogSlot& cSlot);

    QProgressBar* pcGetProgressBar() const { return m_pcProgressBar; }
    uint32_t ulGetResult() const { return m_ulResult; }

    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

    void vSetProgress(int32_t lPercent) override;
    void vEnd(uint32_t ulResult) override;

private:
    CProgressDialogSlot& m_cSlot;
    QProgressBar* m_pcProgressBar;
    uint32_t m_ulResult = 0;
};
