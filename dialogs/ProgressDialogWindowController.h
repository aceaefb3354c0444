#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <memory>

class QProgressBar;

// A progress bar from 0 to 100 that stays up while a long operation runs on another thread. The worker reports
// through vReportProgress or ends the dialog through closeModal, from any thread; both take effect on the main
// thread, and not at all once the dialog is gone. Result 1 when the operation reached its end, 0 when the
// window was closed.
class ProgressDialogWindowController : public QDialog
{
    Q_OBJECT

public:
    explicit ProgressDialogWindowController(QWidget* pcParent = nullptr);

    QProgressBar* pcGetProgressBar() const { return m_pcProgressBar; }
    uint32_t ulGetResult() const { return m_ulResult; }

    // Any thread. 0 to 99 moves the bar; above 99 ends the dialog with result 1, leaving the bar where it was.
    void vReportProgress(int32_t lPercent);
    // Any thread. Stores the result and ends the dialog.
    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

private:
    QProgressBar* m_pcProgressBar;
    uint32_t m_ulResult = 0;
    // Read only on the main thread; it turns null when the dialog is destroyed, so late reports do nothing.
    std::shared_ptr<QPointer<ProgressDialogWindowController>> m_pcSelf;
};
