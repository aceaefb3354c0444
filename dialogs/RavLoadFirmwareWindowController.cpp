/*
 * Shows the firmware upload that a CFirmwareLoader runs and lets the user start it. The window
 * registers as the loader's view once it is built; from then on the loader drives the bar, the
 * close lock and the end. closeModal() and a rejecting done() both take the view away before the
 * dialog ends, and the destructor does so once more for a window that never ended.
 */
#include "dialogs/RavLoadFirmwareWindowController.h"

#include "shell/SyncSheetWrapper.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

RavLoadFirmwareWindowController::RavLoadFirmwareWindowController(CFirmwareLoader& cLoader, QWidget* pcParent)
    : QDialog(pcParent), m_cLoader(cLoader)
{
    setObjectName("RavLoadFirmwareWindowController");
    setWindowTitle("Load Firmware");
    m_pcProgressBar = new QProgressBar;
    m_pcProgressBar->setRange(0, static_cast<int>(CFirmwareLoader::PROGRESS_COMPLETE));
    m_pcProgressBar->setValue(0);
    m_pcProgressBar->setMinimumWidth(320);

    auto* pcButtons = new QDialogButtonBox;
    m_pcLoadFirmwareButton = pcButtons->addButton("Load Firmware", QDialogButtonBox::AcceptRole);
    QPushButton* pcCancel = pcButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    m_pcLoadFirmwareButton->setDefault(true);

    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(new QLabel("Load new firmware into the device."));
    pcLayout->addWidget(m_pcProgressBar);
    pcLayout->addWidget(pcButtons);

    // The press only tells the loader; the button box's accepted signal is not connected, so the
    // window stays open until vLoadComplete() or a cancel.
    connect(m_pcLoadFirmwareButton, &QPushButton::clicked, this, [this] { m_cLoader.loadFirmwarePressed(); });
    connect(pcCancel, &QPushButton::clicked, this, [this] { closeModal(0); });
    m_cLoader.vSetView(this);
}

RavLoadFirmwareWindowController::~RavLoadFirmwareWindowController()
{
    m_cLoader.vSetView(nullptr);
}

uint32_t RavLoadFirmwareWindowController::ulRunDialog(CFirmwareLoader& cLoader)
{
    RavLoadFirmwareWindowController cDialog(cLoader);
    SyncSheetWrapper::iRunModalSheet(cDialog);
    return cDialog.ulGetResult();
}

void RavLoadFirmwareWindowController::closeModal(uint32_t ulCode)
{
    // Reports that arrive after the window ended reach nothing.
    m_cLoader.vSetView(nullptr);
    m_ulResult = ulCode;
    // The base done() is called directly, so the override does not run and the view has to be
    // cleared in this method too.
    QDialog::done(ulCode == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void RavLoadFirmwareWindowController::done(int iCode)
{
    // Escape and an accepted close event arrive here through reject() without passing
    // closeModal(), so the same clean-up is needed.
    if (iCode == QDialog::Rejected)
    {
        m_cLoader.vSetView(nullptr);
        m_ulResult = 0;
    }
    QDialog::done(iCode);
}

void RavLoadFirmwareWindowController::vSetProgress(uint32_t ulValue)
{
    m_pcProgressBar->setValue(static_cast<int>(ulValue));
}

void RavLoadFirmwareWindowController::vSetCloseButtonHidden(bool bHidden)
{
    // Changing a shown modal window's flags would hide it and end its run, so the button stays and does nothing.
    m_bCloseButtonHidden = bHidden;
}

void RavLoadFirmwareWindowController::vLoadComplete()
{
    // The bar is filled first, because closeModal() ends the window. It also clears the loader's
    // view while this report is still being handled.
    m_pcProgressBar->setValue(static_cast<int>(CFirmwareLoader::PROGRESS_COMPLETE));
    closeModal(1);
}

void RavLoadFirmwareWindowController::closeEvent(QCloseEvent* pcEvent)
{
    // An ignored close event leaves the window open. Cancel does not send one, so it works
    // whatever the flag says.
    if (m_bCloseButtonHidden)
    {
        pcEvent->ignore();
        return;
    }
    QDialog::closeEvent(pcEvent);
}
