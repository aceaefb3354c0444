/*
 * Edits the locks held by a CLockedPresetEditor and collects the password for them. Each click on
 * an output, lock or band goes straight to the editor, and the update methods then copy the
 * editor's state back to the buttons where one click can change several of them. The editor is
 * thus the one source of lock state; the window itself keeps just the result and the password.
 * Save asks the editor to accept the password before the window ends, while the other ways out
 * give 0 and no password. cRunDialog() wraps the whole run and returns both values together.
 */
#include "dialogs/LockedPresetWindowController.h"

#include "shell/SyncSheetWrapper.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
using ELock = CLockedPresetEditor::ELock;

// One row of the lock table: the lock it drives in the editor, the object name its check box can
// be found by, and the text beside it.
struct CLockBox
{
    ELock eLock;
    const char* pchOutlet;
    const char* pchCaption;
};

// The order here is the order on screen, three boxes to a row: MUTE has index 3, so it opens the
// second row (3 / 3 = 1, 3 % 3 = 0).
constexpr CLockBox LOCK_BOXES[] = {
    {ELock::LIMITER, "lockLimiterButton", "Limiter"},
    {ELock::DELAY, "lockDelayButton", "Delay"},
    {ELock::PHASE, "lockPhaseButton", "Polarity"},
    {ELock::MUTE, "lockMuteButton", "Mute"},
    {ELock::GAIN, "lockGainButton", "Gain"},
    {ELock::HIGH_PASS, "lockHPFButton", "High-pass filter"},
    {ELock::LOW_PASS, "lockLPFButton", "Low-pass filter"},
    {ELock::BAND_GAIN, "lockBandGainButton", "Band gain"},
    {ELock::ALL_FIR_FILTERS, "lockAllFIRFilters", "All FIR filters"},
};

QPushButton* pcToggleButton(const QString& strCaption, const QString& strName)
{
    auto* pcButton = new QPushButton(strCaption);
    pcButton->setObjectName(strName);
    pcButton->setCheckable(true);
    // Push buttons in a QDialog are auto-default, so Enter would press whichever has the focus.
    // Switching that off keeps Enter for Save, the default button.
    pcButton->setAutoDefault(false);
    return pcButton;
}
} // namespace

LockedPresetWindowController::LockedPresetWindowController(CLockedPresetEditor& cEditor, QWidget* pcParent)
    : QDialog(pcParent), m_cEditor(cEditor)
{
    setObjectName("LockedPresetWindowController");
    setWindowTitle("Save Locked Preset");

    auto* pcChannels = new QHBoxLayout;
    for (uint32_t i = 0; i < m_apcChannelButtons.size(); ++i)
    {
        QPushButton* pcButton = pcToggleButton(QString::number(i + 1), QString("ch%1Button").arg(i + 1));
        // A press selects the output; the buttons then show its group, whatever the press toggled.
        connect(pcButton, &QPushButton::clicked, this,
                [this, i]
                {
                    // The selection has to change before the two refreshes, because both read the
                    // state of the output selected in the editor.
                    m_cEditor.vSelectOutput(i);
                    updateChannelSelectionButtons();
                    updateCheckBoxes();
                });
        pcChannels->addWidget(pcButton);
        m_apcChannelButtons[i] = pcButton;
    }

    auto* pcLocks = new QGridLayout;
    int iCell = 0;
    for (const CLockBox& cBox : LOCK_BOXES)
    {
        auto* pcCheck = new QCheckBox(cBox.pchCaption);
        pcCheck->setObjectName(cBox.pchOutlet);
        pcCheck->setVisible(m_cEditor.bHasLock(cBox.eLock));
        // Connected to clicked, which setChecked() does not emit, so a refresh from the editor is
        // not written back to it as if the user had changed a lock.
        connect(pcCheck, &QCheckBox::clicked, this,
                [this, pcCheck, eLock = cBox.eLock]
                { m_cEditor.vSetLock(eLock, pcCheck->checkState() == Qt::Checked); });
        pcLocks->addWidget(pcCheck, iCell / 3, iCell % 3);
        m_cLockBoxes[cBox.eLock] = pcCheck;
        // Hidden boxes are counted too, so a box keeps its cell whichever locks the editor has.
        ++iCell;
    }

    auto* pcBands = new QGridLayout;
    for (uint32_t i = 0; i < m_apcPEQButtons.size(); ++i)
    {
        QPushButton* pcButton = pcToggleButton(QString("PEQ %1").arg(i + 1), QString("peq%1Button").arg(i + 1));
        // All band buttons are created, and those past the editor's band count are hidden. They
        // stay in the array, so updateCheckBoxes() can walk it without testing for null.
        pcButton->setVisible(i < m_cEditor.ulGetBandCount());
        connect(pcButton, &QPushButton::clicked, this,
                [this, pcButton, i] { m_cEditor.vSetBandLock(i, pcButton->isChecked()); });
        // Eight bands to a row: PEQ 10 has i = 9 and lands in row 1, column 1.
        pcBands->addWidget(pcButton, static_cast<int>(i / 8), static_cast<int>(i % 8));
        m_apcPEQButtons[i] = pcButton;
    }
    QPushButton* pcAll = pcToggleButton("All", "selectEQAllButton");
    QPushButton* pcNone = pcToggleButton("None", "selectEQNoneButton");
    // All and None are one-shot commands, so the checkable state given by pcToggleButton() is
    // taken away again and they do not stay pressed.
    pcAll->setCheckable(false);
    pcNone->setCheckable(false);
    connect(pcAll, &QPushButton::clicked, this,
            [this]
            {
                m_cEditor.vSetAllBandLocks(true);
                updateCheckBoxes();
            });
    connect(pcNone, &QPushButton::clicked, this,
            [this]
            {
                m_cEditor.vSetAllBandLocks(false);
                updateCheckBoxes();
            });
    auto* pcBandChoice = new QHBoxLayout;
    pcBandChoice->addWidget(pcAll);
    pcBandChoice->addWidget(pcNone);
    pcBandChoice->addStretch();

    m_pcPasswordTextField = new QLineEdit;
    m_pcPasswordTextField->setObjectName("passwordTextField");
    m_pcPasswordTextField->setEchoMode(QLineEdit::Password);
    m_pcPasswordTextField->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);

    auto* pcButtons = new QDialogButtonBox;
    QPushButton* pcSave = pcButtons->addButton("Save", QDialogButtonBox::AcceptRole);
    QPushButton* pcCancel = pcButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    pcSave->setDefault(true);
    // Save leads to savePressed() and not to accept(), so a password the editor refuses leaves the
    // window open.
    connect(pcSave, &QPushButton::clicked, this, &LockedPresetWindowController::savePressed);
    connect(pcCancel, &QPushButton::clicked, this, [this] { closeModal(0); });

    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(new QLabel("Outputs (a choice applies to the output's link group):"));
    pcLayout->addLayout(pcChannels);
    pcLayout->addLayout(pcLocks);
    pcLayout->addWidget(new QLabel("Output EQ bands:"));
    pcLayout->addLayout(pcBands);
    pcLayout->addLayout(pcBandChoice);
    pcLayout->addWidget(new QLabel("Password:"));
    pcLayout->addWidget(m_pcPasswordTextField);
    pcLayout->addWidget(pcButtons);

    // These come last because they dereference every entry of the button arrays and the lock map,
    // which must be filled by then.
    updateChannelSelectionButtons();
    updateCheckBoxes();
}

// Blocks until the window has ended. result() is this class's own method, which hides QDialog's,
// so the comparison is with m_ulResult. The password is empty unless Save went through.
CLockedPresetAnswer LockedPresetWindowController::cRunDialog(CLockedPresetEditor& cEditor)
{
    LockedPresetWindowController cDialog(cEditor);
    SyncSheetWrapper::iRunModalSheet(cDialog);
    return CLockedPresetAnswer{cDialog.result() == 1, cDialog.strGetPassword()};
}

void LockedPresetWindowController::updateChannelSelectionButtons()
{
    for (uint32_t i = 0; i < m_apcChannelButtons.size(); ++i)
    {
        m_apcChannelButtons[i]->setVisible(i < m_cEditor.ulGetNumOutputs());
        // Overwrites the toggle that the click itself made. If outputs 1 and 2 are linked,
        // pressing either leaves both buttons checked.
        m_apcChannelButtons[i]->setChecked(m_cEditor.bIsInSelectedGroup(i));
    }
}

void LockedPresetWindowController::updateCheckBoxes()
{
    for (uint32_t i = 0; i < m_apcPEQButtons.size(); ++i)
        m_apcPEQButtons[i]->setChecked(m_cEditor.bIsBandLocked(i));
    for (const auto& [eLock, pcCheck] : m_cLockBoxes)
        pcCheck->setChecked(m_cEditor.bIsLocked(eLock));
}

// The editor judges the text as typed, and a refusal returns with the field and the window
// unchanged. Only the stored copy is decomposed: a typed "é" (U+00E9, two bytes in UTF-8) becomes
// "e" plus U+0301, three bytes. The password must be stored before the field is cleared and the
// window closed.
void LockedPresetWindowController::savePressed()
{
    const QString strText = m_pcPasswordTextField->text();
    if (!m_cEditor.bAcceptPassword(strText.toStdString()))
        return;
    m_strPassword = strText.normalized(QString::NormalizationForm_D).toStdString();
    m_pcPasswordTextField->clear();
    closeModal(1);
}

void LockedPresetWindowController::closeModal(uint32_t ulCode)
{
    m_ulResult = ulCode;
    // Calls the base class directly and so bypasses the override below; m_ulResult stays as set
    // above.
    QDialog::done(ulCode == 1 ? QDialog::Accepted : QDialog::Rejected);
}

// Escape and the window's close button arrive here through QDialog::reject(). They reset the
// result and drop the password, so the caller cannot read a leftover one.
void LockedPresetWindowController::done(int iCode)
{
    if (iCode == QDialog::Rejected)
    {
        m_ulResult = 0;
        m_strPassword.clear();
    }
    QDialog::done(iCode);
}
