/*
 * Edits a private copy of the preferences through check boxes, a combo box and two radio groups.
 * The constructor builds and connects the controls, then fills them from the copy; Save writes
 * them back into the copy and closes with 1, Cancel closes with 0. Both ways end in done, which
 * records the result the caller asks for. The caller's own object is never written, so an accepted
 * change takes effect only when the caller fetches the copy.
 */
#include "dialogs/ApplicationPrefsDialogWindowController.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

namespace
{
// Returns the box without a parent; it gets one when the caller puts it into the dialog's layout.
// The button group is no widget and has no place in a layout, so pcOwner owns it.
QGroupBox* pcRadioGroup(const QString& strTitle, std::initializer_list<QRadioButton*> cButtons, QObject* pcOwner)
{
    auto* pcBox = new QGroupBox(strTitle);
    auto* pcLayout = new QVBoxLayout(pcBox);
    // Each group is exclusive on its own, whatever the layout puts side by side.
    auto* pcGroup = new QButtonGroup(pcOwner);
    for (QRadioButton* pcButton : cButtons)
    {
        pcGroup->addButton(pcButton);
        pcLayout->addWidget(pcButton);
    }
    return pcBox;
}
} // namespace

ApplicationPrefsDialogWindowController::ApplicationPrefsDialogWindowController(const CAppPreferences& cPreferences,
                                                                               QWidget* pcParent)
    : QDialog(pcParent), m_cAppPrefs(cPreferences)
{
    setWindowTitle("Preferences");
    m_pcLoadLastFile = new QCheckBox("Open the last document at start");
    m_pcAutoSave = new QCheckBox("Save the document automatically every");
    m_pcAutoSaveTime = new QComboBox;
    // Items are added in array order, so an item's index is also its index in AUTOSAVE_MINUTES;
    // loading and saving both rely on that.
    for (const uint32_t ulMinutes : AUTOSAVE_MINUTES)
        m_pcAutoSaveTime->addItem(ulMinutes == 1 ? QString("1 minute") : QString("%1 minutes").arg(ulMinutes));
    m_pcCheckForUpdates = new QCheckBox("Check for updates automatically");
    m_pcQAsBandwidth = new QCheckBox("Show Q as bandwidth");
    m_pcTextBoxAsFader = new QCheckBox("Text boxes work as faders");
    m_pcShowFIRConfig = new QCheckBox("Show the FIR configuration");
    m_pcShowGlobalMute = new QCheckBox("Show the global mute button");
    m_pcDelayMsRadio = new QRadioButton("Milliseconds");
    m_pcDelayMRadio = new QRadioButton("Metres");
    m_pcDelayFtRadio = new QRadioButton("Feet");
    m_pcGetParameterRadio = new QRadioButton("Get the settings from the devices");
    m_pcSendParameterRadio = new QRadioButton("Send the document's settings to the devices");
    m_pcAskParameterRadio = new QRadioButton("Ask when going online");

    auto* pcAutoSaveRow = new QHBoxLayout;
    pcAutoSaveRow->addWidget(m_pcAutoSave);
    pcAutoSaveRow->addWidget(m_pcAutoSaveTime);
    pcAutoSaveRow->addStretch();

    auto* pcButtons = new QDialogButtonBox;
    QPushButton* pcSave = pcButtons->addButton("Save", QDialogButtonBox::AcceptRole);
    QPushButton* pcCancel = pcButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    pcSave->setDefault(true);

    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(m_pcLoadLastFile);
    pcLayout->addLayout(pcAutoSaveRow);
    pcLayout->addWidget(m_pcCheckForUpdates);
    pcLayout->addWidget(m_pcQAsBandwidth);
    pcLayout->addWidget(m_pcTextBoxAsFader);
    pcLayout->addWidget(m_pcShowFIRConfig);
    pcLayout->addWidget(m_pcShowGlobalMute);
    pcLayout->addWidget(pcRadioGroup("Delays", {m_pcDelayMsRadio, m_pcDelayMRadio, m_pcDelayFtRadio}, this));
    pcLayout->addWidget(
        pcRadioGroup("Going online", {m_pcGetParameterRadio, m_pcSendParameterRadio, m_pcAskParameterRadio}, this));
    pcLayout->addWidget(pcButtons);

    connect(m_pcAutoSave, &QCheckBox::toggled, this, &ApplicationPrefsDialogWindowController::autosavePressed);
    connect(pcSave, &QPushButton::clicked, this, &ApplicationPrefsDialogWindowController::savePressed);
    connect(pcCancel, &QPushButton::clicked, this, [this] { closeModal(0); });
    // Has to come after all controls exist, because it sets every one of them.
    windowDidLoad();
}

// Copies the preferences into the controls. In each radio group one button is checked, whatever
// number is stored, so savePressed finds a choice in both.
void ApplicationPrefsDialogWindowController::windowDidLoad()
{
    m_pcAutoSaveTime->setEditable(false);
    m_pcLoadLastFile->setChecked(m_cAppPrefs.m_ulLoadLastFileOnStartup == 1);
    m_pcAutoSave->setChecked(m_cAppPrefs.m_ulAutosaveTime != 0);
    // Set here as well as in autosavePressed: a new check box is already unchecked, so unchecking
    // it sends no toggled signal and the combo box would stay enabled while autosave is off.
    m_pcAutoSaveTime->setEnabled(m_cAppPrefs.m_ulAutosaveTime != 0);
    m_pcCheckForUpdates->setChecked(m_cAppPrefs.m_ulCheckForUpdates == 1);
    m_pcQAsBandwidth->setChecked(m_cAppPrefs.m_bDisplayQasBandwidth);
    m_pcTextBoxAsFader->setChecked(m_cAppPrefs.m_bTextBoxesWorkAsFaders);
    m_pcShowFIRConfig->setChecked(m_cAppPrefs.m_bShowFIRConfig);
    m_pcShowGlobalMute->setChecked(m_cAppPrefs.m_bShowGlobalMuteButton);

    // An interval that is not offered falls back to item 0. A stored 10 selects item 3; a stored 7
    // leaves the box checked but shows 1 minute, and Save then stores 1.
    int iItem = 0;
    for (int i = 0; i < static_cast<int>(std::size(AUTOSAVE_MINUTES)); ++i)
        if (AUTOSAVE_MINUTES[i] == m_cAppPrefs.m_ulAutosaveTime)
            iItem = i;
    m_pcAutoSaveTime->setCurrentIndex(iItem);

    // Any number other than 0 and 1 shows as asking, and Save turns it into 2.
    switch (m_cAppPrefs.m_ulGoOnlineDefault)
    {
    case 0:
        m_pcGetParameterRadio->setChecked(true);
        break;
    case 1:
        m_pcSendParameterRadio->setChecked(true);
        break;
    default:
        m_pcAskParameterRadio->setChecked(true);
        break;
    }
    // Likewise, any unit other than 0 and 1 shows as feet and is saved as 2.
    switch (m_cAppPrefs.m_ulDelayUnits)
    {
    case 0:
        m_pcDelayMsRadio->setChecked(true);
        break;
    case 1:
        m_pcDelayMRadio->setChecked(true);
        break;
    default:
        m_pcDelayFtRadio->setChecked(true);
        break;
    }
}

void ApplicationPrefsDialogWindowController::autosavePressed()
{
    m_pcAutoSaveTime->setEnabled(m_pcAutoSave->isChecked());
}

// The only place that changes the copy, so after a cancel it still equals the preferences passed
// in. The numbers written for the radio buttons must match the cases in windowDidLoad.
void ApplicationPrefsDialogWindowController::savePressed()
{
    m_cAppPrefs.m_ulLoadLastFileOnStartup = m_pcLoadLastFile->isChecked() ? 1 : 0;
    m_cAppPrefs.m_ulCheckForUpdates = m_pcCheckForUpdates->isChecked() ? 1 : 0;
    m_cAppPrefs.m_bDisplayQasBandwidth = m_pcQAsBandwidth->isChecked();
    m_cAppPrefs.m_bTextBoxesWorkAsFaders = m_pcTextBoxAsFader->isChecked();
    m_cAppPrefs.m_bShowFIRConfig = m_pcShowFIRConfig->isChecked();
    m_cAppPrefs.m_bShowGlobalMuteButton = m_pcShowGlobalMute->isChecked();

    const int iItem = m_pcAutoSaveTime->currentIndex();
    // Autosave has no flag of its own: 0 minutes means off, which works because no offered
    // interval is 0. If the combo box has no current item, its index is -1 and the previous time
    // stays.
    if (!m_pcAutoSave->isChecked())
        m_cAppPrefs.m_ulAutosaveTime = 0;
    else if (iItem >= 0 && iItem < static_cast<int>(std::size(AUTOSAVE_MINUTES)))
        m_cAppPrefs.m_ulAutosaveTime = AUTOSAVE_MINUTES[iItem];

    m_cAppPrefs.m_ulGoOnlineDefault = m_pcGetParameterRadio->isChecked()    ? 0
                                      : m_pcSendParameterRadio->isChecked() ? 1
                                                                            : 2;
    m_cAppPrefs.m_ulDelayUnits = m_pcDelayMsRadio->isChecked() ? 0 : m_pcDelayMRadio->isChecked() ? 1 : 2;
    // Comes last, so that the copy is complete before the dialog reports that it was saved.
    closeModal(1);
}

void ApplicationPrefsDialogWindowController::closeModal(uint32_t ulCode)
{
    done(static_cast<int>(ulCode));
}

// The result is stored before the base class runs, because QDialog::done emits finished and a slot
// connected to it may already ask for the result.
void ApplicationPrefsDialogWindowController::done(int iCode)
{
    // Closing the window or pressing Escape ends the dialog through here with 0.
    m_ulResult = static_cast<uint32_t>(iCode);
    QDialog::done(iCode);
}
