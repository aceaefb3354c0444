/*
 * Offers two exclusive choices and a remember box, and returns them with the way the dialog was
 * closed. Toggling a control updates the matching member at once, so closing needs to record only
 * the result code. cRunDialog runs the sheet first and then copies the members into the answer.
 */
#include "dialogs/GoOnlineWindowController.h"

#include "shell/SyncSheetWrapper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

GoOnlineWindowController::GoOnlineWindowController(QWidget* pcParent) : QDialog(pcParent)
{
    setWindowTitle("Go Online");
    auto* pcGet = new QRadioButton("Get the settings from the devices");
    auto* pcSend = new QRadioButton("Send the document's settings to the devices");
    // Checked before the signals are connected, so changeOnlineChoice does not run for it; the
    // member's initial 0 already matches this button.
    pcGet->setChecked(true);
    m_pcChoices = new QButtonGroup(this);
    // The explicit id lets changeOnlineChoice find this button again through the group.
    m_pcChoices->addButton(pcGet, GET_SETTINGS_TAG);
    m_pcChoices->addButton(pcSend, GET_SETTINGS_TAG + 1);
    m_pcRememberBox = new QCheckBox("Remember my choice");

    auto* pcButtons = new QDialogButtonBox;
    QPushButton* pcGoOnline = pcButtons->addButton("Go Online", QDialogButtonBox::AcceptRole);
    QPushButton* pcCancel = pcButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    pcGoOnline->setDefault(true);

    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(pcGet);
    pcLayout->addWidget(pcSend);
    pcLayout->addWidget(m_pcRememberBox);
    pcLayout->addWidget(pcButtons);

    connect(m_pcChoices, &QButtonGroup::buttonToggled, this, &GoOnlineWindowController::changeOnlineChoice);
    connect(m_pcRememberBox, &QCheckBox::toggled, this, &GoOnlineWindowController::toggleRememberChoice);
    connect(pcGoOnline, &QPushButton::clicked, this, [this] { closeModal(1); });
    connect(pcCancel, &QPushButton::clicked, this, [this] { closeModal(0); });
}

// The choice and the remember flag are filled in after a cancel as well, so they count only when
// bAccepted is true.
CGoOnlineAnswer GoOnlineWindowController::cRunDialog()
{
    GoOnlineWindowController cDialog;
    SyncSheetWrapper::iRunModalSheet(cDialog);
    CGoOnlineAnswer cAnswer;
    cAnswer.bAccepted = cDialog.ulGetResult() == 1;
    cAnswer.lOnlineChoice = static_cast<int32_t>(cDialog.ulGetOnlineChoice());
    cAnswer.bRememberChoice = cDialog.bGetRememberChoice();
    return cAnswer;
}

void GoOnlineWindowController::closeModal(uint32_t ulCode)
{
    done(static_cast<int>(ulCode));
}

// Setting the result first means slots on QDialog's finished signal already see it.
void GoOnlineWindowController::done(int iCode)
{
    // Closing the window or pressing Escape ends the dialog through here with 0.
    m_ulResult = static_cast<uint32_t>(iCode);
    QDialog::done(iCode);
}

// Switching buttons emits buttonToggled twice, once for the button going off and once for the one
// going on. Reading the button's state instead of the signal's arguments gives the right choice
// after both.
void GoOnlineWindowController::changeOnlineChoice()
{
    m_ulOnlineChoice = m_pcChoices->button(GET_SETTINGS_TAG)->isChecked() ? 0 : 1;
}

void GoOnlineWindowController::toggleRememberChoice()
{
    m_bRememberChoice = m_pcRememberBox->isChecked();
}
