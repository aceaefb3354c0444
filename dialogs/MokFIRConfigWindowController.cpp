/*
 * Edits a FIR configuration: its mode, the outputs that use it, their coefficient files and the
 * delay compensation. Each handler passes the user's action to m_cConfig, which decides whether it
 * is allowed, and updateCheckBoxes() then redraws the controls from the configuration, so a
 * refused click does not stay visible. OK, Cancel, Escape and closing all meet in closeModal(),
 * which accepts the first ending and hands the configuration to fnApply only for OK.
 */
#include "dialogs/MokFIRConfigWindowController.h"

#include "dialogs/OkCancelButtons.h"
#include "shell/SyncSheetWrapper.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr const char* WARNING = "Warning";
// The mode each box stands for, in the boxes' order.
constexpr std::array<uint8_t, 4> MODE_OF_CHECK{0, 3, 2, 1};
// Captions follow the order of MODE_OF_CHECK, not the mode numbers: the second box reads "2
// channels x 1024 taps" and stands for mode 3. The three active modes share out the same total, 2
// x 1024 = 4 x 512 = 8 x 256 = 2048 taps.
constexpr std::array<const char*, 4> MODE_CAPTIONS{"FIR not used", "2 channels x 1024 taps", "4 channels x 512 taps",
                                                   "8 channels x 256 taps"};
} // namespace

// pcCurrent must not be null, as it is dereferenced in the initialiser list; ulRunDialog() checks
// this first. m_cConfig reads m_cRequest, so m_cRequest has to be declared ahead of it in the
// class.
MokFIRConfigWindowController::MokFIRConfigWindowController(CFIRConfigRequest cRequest, QWidget* pcParent)
    : QDialog(pcParent), m_cRequest(std::move(cRequest)), m_cConfig(*m_cRequest.pcCurrent)
{
    setWindowTitle("FIR Configuration");
    auto* pcLayout = new QVBoxLayout(this);

    auto* pcModes = new QGroupBox("FIR Mode");
    auto* pcModeLayout = new QHBoxLayout(pcModes);
    for (uint32_t ulCheck = 0; ulCheck < m_apcModeChecks.size(); ++ulCheck)
    {
        m_apcModeChecks[ulCheck] = new QCheckBox(MODE_CAPTIONS[ulCheck]);
        pcModeLayout->addWidget(m_apcModeChecks[ulCheck]);
        const uint32_t ulMode = MODE_OF_CHECK[ulCheck];
        // The lambda captures the mode number and not the box's position, so FIRModeChanged()
        // needs no table.
        connect(m_apcModeChecks[ulCheck], &QCheckBox::clicked, this, [this, ulMode] { FIRModeChanged(ulMode); });
    }
    pcLayout->addWidget(pcModes);

    auto* pcOutputs = new QGroupBox("Outputs");
    auto* pcGrid = new QGridLayout(pcOutputs);
    const std::array<const char*, 5> HEADINGS{"Output", "FIR", "", "Loaded", "File"};
    for (uint32_t ulColumn = 0; ulColumn < HEADINGS.size(); ++ulColumn)
        pcGrid->addWidget(new QLabel(HEADINGS[ulColumn]), 0, static_cast<int>(ulColumn));
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        // Row 0 holds the headings, so output 0 starts in row 1.
        const int iRow = static_cast<int>(ulOutput) + 1;
        pcGrid->addWidget(new QLabel(QString::fromStdString(m_cRequest.cOutputNames[ulOutput])), iRow, 0);
        m_apcEnableChecks[ulOutput] = new QCheckBox;
        connect(m_apcEnableChecks[ulOutput], &QCheckBox::clicked, this,
                [this, ulOutput](bool bOn) { coeffEnabledChange(ulOutput, bOn); });
        pcGrid->addWidget(m_apcEnableChecks[ulOutput], iRow, 1);
        m_apcLoadButtons[ulOutput] = new QPushButton("Load");
        connect(m_apcLoadButtons[ulOutput], &QPushButton::clicked, this, [this, ulOutput] { loadChannel(ulOutput); });
        pcGrid->addWidget(m_apcLoadButtons[ulOutput], iRow, 2);
        // Shows state only: it has no click handler, and updateCheckBoxes() keeps it disabled.
        m_apcLoadedChecks[ulOutput] = new QCheckBox;
        pcGrid->addWidget(m_apcLoadedChecks[ulOutput], iRow, 3);
        m_apcFileNameTexts[ulOutput] = new QLabel;
        pcGrid->addWidget(m_apcFileNameTexts[ulOutput], iRow, 4);
    }
    pcLayout->addWidget(pcOutputs);

    m_pcDelayCompCheck = new QCheckBox("Delay compensation");
    connect(m_pcDelayCompCheck, &QCheckBox::clicked, this, [this](bool bOn) { delayCompChanged(bOn); });
    pcLayout->addWidget(m_pcDelayCompCheck);
    pcLayout->addWidget(pcOkCancelButtons(
        this, [this] { okPressed(); }, [this] { closeModal(0); }));
    updateCheckBoxes();
}

// Returns 1 after OK, 0 after Cancel, Escape or a request without a configuration, and CLOSED when
// the window was closed.
uint32_t MokFIRConfigWindowController::ulRunDialog(const CFIRConfigRequest& cRequest)
{
    if (cRequest.pcCurrent == nullptr)
        return 0;
    MokFIRConfigWindowController cDialog(cRequest);
    SyncSheetWrapper::iRunModalSheet(cDialog);
    return cDialog.ulGetResult();
}

// The mode boxes behave like radio buttons, because only the box whose mode equals the current one
// is ticked. The output bytes hold one bit per output, lowest first: m_ucUsedChannels = 0x05
// enables outputs 0 and 2. The shift binds tighter than the &, so each test reads a single bit.
void MokFIRConfigWindowController::updateCheckBoxes()
{
    for (uint32_t ulCheck = 0; ulCheck < m_apcModeChecks.size(); ++ulCheck)
        m_apcModeChecks[ulCheck]->setChecked(MODE_OF_CHECK[ulCheck] == m_cConfig.m_ucMode);
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        const bool bEnabled = (m_cConfig.m_ucUsedChannels >> ulOutput & 1) != 0;
        m_apcEnableChecks[ulOutput]->setChecked(bEnabled);
        m_apcLoadedChecks[ulOutput]->setChecked((m_cConfig.m_ucLoadedChannels >> ulOutput & 1) != 0);
        m_apcLoadedChecks[ulOutput]->setEnabled(false);
        // Loading needs an active mode as well as an enabled output; in mode 0 every Load button
        // is disabled.
        m_apcLoadButtons[ulOutput]->setEnabled(m_cConfig.m_ucMode != 0 && bEnabled);
        m_apcFileNameTexts[ulOutput]->setText(bEnabled ? QString::fromStdString(m_cConfig.m_cFileNames[ulOutput])
                                                       : QString());
    }
    m_pcDelayCompCheck->setChecked(m_cConfig.bDelayCompensation());
}

// The question is asked only when the configuration wants confirmation, and vSetMode() runs only
// if the first button, Continue, is the answer. The refresh is needed in every case, since the
// click has already toggled the box: clicking the current mode's box unticks it, and the refresh
// ticks it again.
void MokFIRConfigWindowController::FIRModeChanged(uint32_t ulMode)
{
    if (m_cConfig.eRequestMode(ulMode) == CFIRConfiguration::EModeChange::NeedsConfirmation &&
        cWindowServices().ulAskQuestion({WARNING, FIR_ERASE_QUESTION_TEXT, {"Continue", "Cancel"}}) == FIRST_BUTTON)
        m_cConfig.vSetMode(static_cast<uint8_t>(ulMode));
    updateCheckBoxes();
}

void MokFIRConfigWindowController::coeffEnabledChange(uint32_t ulOutput, bool bOn)
{
    switch (m_cConfig.eSetEnabled(ulOutput, bOn))
    {
    case CFIRConfiguration::EEnable::TooManyChannels:
        cWindowServices().ulAskQuestion({WARNING, FIR_TOO_MANY_CHANNELS_TEXT, {"Continue"}});
        break;
    case CFIRConfiguration::EEnable::Enabled:
        // Refreshed before loadChannel() so that the row already shows the output as enabled while
        // the file panel is open. Cancelling that panel does not switch the output off again.
        updateCheckBoxes();
        loadChannel(ulOutput);
        break;
    case CFIRConfiguration::EEnable::Disabled:
        break;
    }
    updateCheckBoxes();
}

void MokFIRConfigWindowController::loadChannel(uint32_t ulOutput)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"csv", "txt"}, {}});
    // An empty path means no file was chosen; nothing has changed, so no refresh is needed.
    if (strPath.empty())
        return;
    std::string strError;
    // A refused file leaves the output as it was; the reader's text says why.
    if (!m_cConfig.bLoadCoefficients(ulOutput, QString::fromStdWString(strPath).toStdString(), strError))
        cWindowServices().vShowAlert(WARNING, strError);
    updateCheckBoxes();
}

void MokFIRConfigWindowController::delayCompChanged(bool bOn)
{
    m_cConfig.vSetDelayCompensation(bOn);
    updateCheckBoxes();
}

// Until the configuration reports that it is ready, OK only shows the alert, and the window stays
// open for the user to load the rest.
void MokFIRConfigWindowController::okPressed()
{
    if (!m_cConfig.bReadyToApply())
    {
        cWindowServices().vShowAlert(WARNING, FIR_NOT_ALL_LOADED_TEXT);
        return;
    }
    closeModal(1);
}

void MokFIRConfigWindowController::closeModal(uint32_t ulCode)
{
    // Ending the window can lead back here, for example through a close event. The flag is set
    // before fnApply and done() run, so a second call returns at once: the first result stands and
    // the configuration is applied at most once.
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_ulResult = ulCode;
    // Every OK sends the set-up, changed or not; nothing else does.
    if (ulCode == 1 && m_cRequest.fnApply)
        m_cRequest.fnApply(m_cConfig, m_cConfig.cComputeDelayCompensation());
    // CLOSED becomes 0 for QDialog, while m_ulResult keeps the value itself, so callers can still
    // tell closing from Cancel.
    done(ulCode == 1 ? 1 : 0);
}

// Escape comes this way and counts as Cancel, with the result 0.
void MokFIRConfigWindowController::reject()
{
    closeModal(0);
}

// The base class would turn a close into reject() and so into 0. Calling closeModal() here records
// CLOSED instead; if the window has already ended, the event is just accepted.
void MokFIRConfigWindowController::closeEvent(QCloseEvent* pcEvent)
{
    closeModal(CLOSED);
    pcEvent->accept();
}
