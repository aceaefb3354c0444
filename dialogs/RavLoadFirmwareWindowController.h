#pragma once

#include "core/CFirmwareLoader.h"

#include <QDialog>
#include <cstdint>

class QProgressBar;
class QPushButton;

// The firmware-load window of every device family: a load button, a Cancel button and the upload's progress
// from 0 to 10000. The loader checks, asks and starts; the window shows what it reports. While an upload runs
// the title bar cannot close the window; Cancel still can, and the upload then goes on without it. Result 1
// after a completed load, 0 otherwise.
class RavLoadFirmwareWindowController : public QDialog, public CFirmwareLoader::CView
{
    Q_OBJECT

public:
    explicit RavLoadFirmwareWindowController(CFirmwareLoader& cLoader, QWidget* pcParent = nullptr);
    ~RavLoadFirmwareWindowController() override;

    static uint32_t ulRunDialog(CFirmwareLoader& cLoader);

    uint32_t ulGetResult() const { return m_ulResult; }
    QProgressBar* progressBar() const { return m_pcProgressBar; }
    QPushButton* loadFirmwareButton() const { return m_pcLoadFirmwareButton; }
    bool bCloseButtonHidden() const { return m_bCloseButtonHidden; }

    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

    void vSetProgress(uint32_t ulValue) override;
    void vSetCloseButtonHidden(bool bHidden) override;
    void vLoadComplete() override;

protected:
    void closeEvent(QCloseEvent* pcEvent) override;

private:
    CFirmwareLoader& m_cLoader;
    QProgressBar* m_pcProgressBar;
    QPushButton* m_pcLoadFirmwareButton;
    uint32_t m_ulResult = 0;
    bool m_bCloseButtonHidden = false;
};
