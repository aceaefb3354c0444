/*
 * Lets the user pick a device's routing mode, channel links and crossover values, and applies them
 * together on OK. The constructor copies the device's set-up, and the click handlers change only
 * these copies and then redraw: updateLinks() for the link boxes, initXoverTab() for the crossover
 * page after a change of mode. The crossover fields are read back only in done(), which looks the
 * device up again by its ID and hands everything over. The tabs must be built before either redraw
 * runs.
 */
#include "dialogs/RoutingWizardWindowController.h"

#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/CrossoverLayout.h"
#include "dialogs/OkCancelButtons.h"
#include "shell/SyncSheetWrapper.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <boost/format.hpp>

namespace
{
// The position is the mode number: it also selects the bit in ulModesOffered and the button's tag,
// so the order must not change.
const char* const MODE_NAMES[8] = {"Mix Matrix",    "Free Routing",          "1x8 Crossover", "2x4 Crossover",
                                   "4x2 Crossover", "2x3 Crossover + 2 Aux", "2x3 Crossover", "2x2 Crossover + 2 Aux"};

// Refuses, with a beep, every edit that does not leave one number (or a lone "-" where negatives are allowed).
class OnlyIntegerValueFormatter : public QValidator
{
public:
    OnlyIntegerValueFormatter(bool bAllowsNegatives, QObject* pcParent)
        : QValidator(pcParent), m_bAllowsNegatives(bAllowsNegatives)
    {
    }

    // The answer is never Intermediate, so the line edit takes back a refused keystroke at once
    // instead of keeping half-valid text.
    State validate(QString& strInput, int&) const override
    {
        if (bIsPartialNumberValid(strInput.toStdString(), m_bAllowsNegatives))
            return Acceptable;
        QApplication::beep();
        return Invalid;
    }

private:
    bool m_bAllowsNegatives;
};

const char* pchOnOff(bool bOn)
{
    return bOn ? "ON" : "OFF";
}
} // namespace

// The later initialisers read m_cSetup. Members are initialised in the order of their declaration,
// so m_cSetup has to be declared ahead of the mode and both link partitions. The device itself is
// used only to fetch this set-up and is not kept.
RoutingWizardWindowController::RoutingWizardWindowController(CCore& cCore, CRoutingWizardTarget& cDevice,
                                                             uint32_t ulDeviceID, QWidget* pcParent)
    : QDialog(pcParent), m_cCore(cCore), m_ulDeviceID(ulDeviceID), m_cSetup(cDevice.cGetRoutingWizardSetup()),
      m_ulRoutingMode(m_cSetup.ulRoutingMode), m_cInputLinks(static_cast<uint32_t>(m_cSetup.cInputMasks.size())),
      m_cOutputLinks(static_cast<uint32_t>(m_cSetup.cOutputMasks.size()))
{
    setWindowTitle("Routing Wizard");
    m_cInputLinks.vSetMasks(m_cSetup.cInputMasks);
    m_cOutputLinks.vSetMasks(m_cSetup.cOutputMasks);

    m_pcTabs = new QTabWidget;
    m_pcTabs->addTab(pcBuildRoutingTab(), "Routing Mode");
    m_pcTabs->addTab(pcBuildLinksTab(), "Links");
    // The page is kept in a member because the tab is taken out and put back as the mode changes.
    m_pcCrossoverTab = pcBuildCrossoverTab();
    m_pcTabs->addTab(m_pcCrossoverTab, "Crossover");

    QDialogButtonBox* pcButtons = pcOkCancelButtons(
        this, [this] { closeModal(1); }, [this] { closeModal(0); });

    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(m_pcTabs);
    pcLayout->addWidget(pcButtons);

    // The link boxes were created unticked; this first call brings them in line with the masks
    // loaded above.
    updateLinks();
    vSizeForWidestState();
}

uint32_t RoutingWizardWindowController::ulRunDialog(uint32_t ulDeviceID)
{
    CCore* pcCore = g_pcCore;
    auto* pcDevice =
        pcCore != nullptr ? dynamic_cast<CRoutingWizardTarget*>(pcCore->pcFindDevice(ulDeviceID)) : nullptr;
    // Without a core, a device of this ID or routing support in that device, no window opens and
    // the caller gets 0, the same as after Cancel. The dynamic_cast turns a null device into null
    // as well.
    if (pcDevice == nullptr)
        return 0;
    RoutingWizardWindowController cDialog(*pcCore, *pcDevice, ulDeviceID);
    SyncSheetWrapper::iRunModalSheet(cDialog);
    return cDialog.ulGetResult();
}

// Makes a button for each of the eight modes and hides the ones the device does not offer, so a
// mode's button can be found by its tag whatever the device.
QWidget* RoutingWizardWindowController::pcBuildRoutingTab()
{
    auto* pcTab = new QWidget;
    auto* pcLayout = new QVBoxLayout(pcTab);
    m_pcModes = new QButtonGroup(this);
    for (uint32_t ulMode = 0; ulMode < 8; ++ulMode)
    {
        auto* pcButton = new QRadioButton(MODE_NAMES[ulMode]);
        m_pcModes->addButton(pcButton, MODE_TAG + static_cast<int>(ulMode));
        pcLayout->addWidget(pcButton);
        // One bit stands for each mode: an ulModesOffered of 5 (binary 101) shows modes 0 and 2
        // only.
        pcButton->setVisible((m_cSetup.ulModesOffered >> ulMode & 1u) != 0);
        pcButton->setChecked(ulMode == m_ulRoutingMode);
    }
    // idClicked comes from clicks alone, so ticking the current mode during the build does not run
    // routingChanged().
    connect(m_pcModes, &QButtonGroup::idClicked, this, &RoutingWizardWindowController::routingChanged);
    m_pcResetRouting = new QCheckBox("Reset settings to default");
    connect(m_pcResetRouting, &QCheckBox::clicked, this, &RoutingWizardWindowController::resetSettingsChanged);
    pcLayout->addWidget(m_pcResetRouting);
    m_pcAutoNaming = new QCheckBox("Auto channel naming");
    connect(m_pcAutoNaming, &QCheckBox::clicked, this, &RoutingWizardWindowController::autoChannelNamingChanged);
    pcLayout->addWidget(m_pcAutoNaming);
    pcLayout->addStretch();
    return pcTab;
}

// Builds one grid for the inputs and one for the outputs. Each box is stored with its row and
// column, which is how updateLinks() and pcGetLinkBox() find the link it stands for.
QWidget* RoutingWizardWindowController::pcBuildLinksTab()
{
    auto* pcTab = new QWidget;
    auto* pcLayout = new QVBoxLayout(pcTab);
    for (const bool bInput : {true, false})
    {
        const uint32_t ulCount = bInput ? m_cSetup.ulInputsShown : m_cSetup.ulOutputsShown;
        // Channel 0 is named A when lettered and 1 when numbered; outputs are always numbered.
        const bool bLettered = bInput && !m_cSetup.bNumberedInputs;
        auto fnName = [bLettered](uint32_t ulChannel)
        { return bLettered ? QString(QChar('A' + static_cast<int>(ulChannel))) : QString::number(ulChannel + 1); };
        auto* pcGroup = new QGroupBox(bInput ? "Input Links" : "Output Links");
        auto* pcGrid = new QGridLayout(pcGroup);
        for (uint32_t ulColumn = 0; ulColumn < ulCount; ++ulColumn)
            pcGrid->addWidget(new QLabel(fnName(ulColumn)), 0, static_cast<int>(ulColumn) + 1);
        std::vector<LinkBox>& cBoxes = bInput ? m_cInputBoxes : m_cOutputBoxes;
        const int iBase = bInput ? INPUT_LINK_TAG : OUTPUT_LINK_TAG;
        for (uint32_t ulRow = 0; ulRow < ulCount; ++ulRow)
        {
            pcGrid->addWidget(new QLabel((bInput ? "Input " : "Output ") + fnName(ulRow)), static_cast<int>(ulRow) + 1,
                              0);
            // A link between two channels needs one box, so a row starts at its own column and the
            // part below the diagonal stays empty. Four channels give 4 + 3 + 2 + 1 = 10 boxes.
            for (uint32_t ulColumn = ulRow; ulColumn < ulCount; ++ulColumn)
            {
                auto* pcBox = new QCheckBox;
                // Row and column are counted from 1 in the tag: row index 1 with column index 2
                // gives iBase + 23.
                pcBox->setProperty("tag", iBase + 10 * static_cast<int>(ulRow + 1) + static_cast<int>(ulColumn + 1));
                pcGrid->addWidget(pcBox, static_cast<int>(ulRow) + 1, static_cast<int>(ulColumn) + 1);
                cBoxes.push_back({pcBox, ulRow, ulColumn});
                // The signal is clicked rather than toggled, so the setChecked() calls in
                // updateLinks() do not come back as link changes. The loop variables are captured
                // by value because the lambda outlives the loop.
                connect(pcBox, &QCheckBox::clicked, this,
                        [this, bInput, ulRow, ulColumn](bool bOn) { linkChanged(bInput, ulRow, ulColumn, bOn); });
            }
        }
        auto* pcReset = new QPushButton(bInput ? "Reset Input Links" : "Reset Output Links");
        connect(pcReset, &QPushButton::clicked, this,
                bInput ? &RoutingWizardWindowController::resetInputLinksPressed
                       : &RoutingWizardWindowController::resetOutputLinksPressed);
        pcGrid->addWidget(pcReset, static_cast<int>(ulCount) + 1, 0, 1, static_cast<int>(ulCount) + 1);
        pcLayout->addWidget(pcGroup);
    }
    return pcTab;
}

// Builds rows for the largest case, four ways and five filters, whatever the current mode.
// initXoverTab() then only shows, hides and fills them.
QWidget* RoutingWizardWindowController::pcBuildCrossoverTab()
{
    auto* pcTab = new QWidget;
    auto* pcGrid = new QGridLayout(pcTab);
    // A line edit does not own its validator. Each of these serves several fields and belongs to
    // the window.
    auto* pcDelayFormat = new OnlyIntegerValueFormatter(false, this);
    auto* pcFrequencyFormat = new OnlyIntegerValueFormatter(false, this);
    auto* pcLevelFormat = new OnlyIntegerValueFormatter(true, this);
    int iRow = 0;
    auto fnField = [](QValidator* pcFormat)
    {
        auto* pcField = new QLineEdit;
        pcField->setValidator(pcFormat);
        return pcField;
    };
    for (uint32_t ulWay = 0; ulWay < 4; ++ulWay, ++iRow)
    {
        m_apcWayLabel[ulWay] = new QLabel;
        m_apcDelay[ulWay] = fnField(pcDelayFormat);
        m_apcGain[ulWay] = fnField(pcLevelFormat);
        m_apcLimiter[ulWay] = fnField(pcLevelFormat);
        // The whole row, unit labels included, is kept so that initXoverTab() can hide it in one
        // loop.
        m_acWayRow[ulWay] = {m_apcWayLabel[ulWay], new QLabel("Delay"), m_apcDelay[ulWay], new QLabel("ms"),
                             new QLabel("Gain"),   m_apcGain[ulWay],    new QLabel("dB"),  new QLabel("Limiter"),
                             m_apcLimiter[ulWay],  new QLabel("dB")};
        for (size_t ulColumn = 0; ulColumn < m_acWayRow[ulWay].size(); ++ulColumn)
            pcGrid->addWidget(m_acWayRow[ulWay][ulColumn], iRow, static_cast<int>(ulColumn));
    }
    for (uint32_t ulFilter = 0; ulFilter < 5; ++ulFilter, ++iRow)
    {
        m_apcFilterLabel[ulFilter] = new QLabel;
        m_apcFrequency[ulFilter] = fnField(pcFrequencyFormat);
        m_apcType[ulFilter] = new QComboBox;
        // Entry n of the list is type FIRST_XOVER_TYPE + n. initXoverTab() and getXoverData()
        // convert by this offset, so the entries must stay in type order without gaps.
        for (uint32_t ulType = 0; ulType < ulGetXoverTypeCount(m_cSetup.b48dBTypes); ++ulType)
            m_apcType[ulFilter]->addItem(QString::fromStdString(strGetXoverTypeText(FIRST_XOVER_TYPE + ulType)));
        m_acFilterRow[ulFilter] = {m_apcFilterLabel[ulFilter], m_apcFrequency[ulFilter], new QLabel("Hz"),
                                   m_apcType[ulFilter]};
        pcGrid->addWidget(m_apcFilterLabel[ulFilter], iRow, 0);
        pcGrid->addWidget(m_apcFrequency[ulFilter], iRow, 1);
        pcGrid->addWidget(m_acFilterRow[ulFilter][2], iRow, 2);
        pcGrid->addWidget(m_apcType[ulFilter], iRow, 3, 1, 3);
    }
    // This box decides whether the fields on this page are read at all when OK is pressed.
    m_pcApplyXover = new QCheckBox("Apply crossover settings");
    connect(m_pcApplyXover, &QCheckBox::clicked, this,
            [this](bool bOn)
            {
                m_bApplyXoverSettings = bOn;
                m_cCore.vLogString((boost::format("Apply Crossover Settings %s") % pchOnOff(bOn)).str());
            });
    // The routing page has a box for the same setting; the shared handler keeps both alike.
    m_pcResetXover = new QCheckBox("Reset settings to default");
    connect(m_pcResetXover, &QCheckBox::clicked, this, &RoutingWizardWindowController::resetSettingsChanged);
    pcGrid->addWidget(m_pcApplyXover, iRow++, 0, 1, 4);
    pcGrid->addWidget(m_pcResetXover, iRow, 0, 1, 4);
    return pcTab;
}

void RoutingWizardWindowController::vSizeForWidestState()
{
    // A window that grew when a mode brings in the crossover would move its buttons under the mouse: it opens at
    // the size of its largest state, each offered mode's crossover laid out in turn, and keeps it.
    const uint32_t ulChosen = m_ulRoutingMode;
    QSize cSize = sizeHint();
    for (uint32_t ulMode = 0; ulMode < 8; ++ulMode)
        if ((m_cSetup.ulModesOffered >> ulMode & 1u) != 0)
        {
            // initXoverTab() takes the mode from this member, so each mode is put in for its
            // measurement. The chosen one is restored after the loop and laid out once more.
            m_ulRoutingMode = ulMode;
            initXoverTab();
            // Width and height grow separately: 500 x 300 and 400 x 350 give 500 x 350.
            cSize = cSize.expandedTo(sizeHint());
        }
    m_ulRoutingMode = ulChosen;
    initXoverTab();
    resize(cSize);
}

QAbstractButton* RoutingWizardWindowController::pcGetModeButton(uint32_t ulMode) const
{
    return m_pcModes->button(MODE_TAG + static_cast<int>(ulMode));
}

// Only boxes on or above the diagonal exist, so a row greater than the column gives nullptr, as
// does a channel that is not shown.
QCheckBox* RoutingWizardWindowController::pcGetLinkBox(bool bInput, uint32_t ulRow, uint32_t ulColumn) const
{
    for (const LinkBox& cBox : bInput ? m_cInputBoxes : m_cOutputBoxes)
        if (cBox.ulRow == ulRow && cBox.ulColumn == ulColumn)
            return cBox.pcBox;
    return nullptr;
}

void RoutingWizardWindowController::routingChanged(int iTag)
{
    m_cCore.vLogString((boost::format("Routing %d") % (iTag - MODE_TAG)).str());
    // Tags from MODE_TAG + 1 to MODE_TAG + 7 give modes 1 to 7; MODE_TAG itself and anything
    // outside the range give 0.
    const uint32_t ulMode = iTag > MODE_TAG && iTag <= MODE_TAG + 7 ? static_cast<uint32_t>(iTag - MODE_TAG) : 0;
    // Clicking the mode that is already chosen must not run this part, or links the user has set
    // by hand would go through the mode's link rules again.
    if (ulMode != m_ulRoutingMode)
    {
        m_ulRoutingMode = ulMode;
        vApplyRoutingModeLinks(ulMode, m_cInputLinks, m_cOutputLinks);
        initXoverTab();
    }
    updateLinks();
}

// The click goes into the link partition and the boxes are then redrawn from it, so what they show
// is the partition's state, not the raw click. The log counts channels from 0: the box for outputs
// 1 and 2 writes source=0, link=1.
void RoutingWizardWindowController::linkChanged(bool bInput, uint32_t ulRow, uint32_t ulColumn, bool bOn)
{
    m_cCore.vLogString((boost::format("%s link source=%d\tlink=%d\t%s") % (bInput ? "Input" : "Output") % ulRow %
                        ulColumn % pchOnOff(bOn))
                           .str());
    (bInput ? m_cInputLinks : m_cOutputLinks).vSetLinked(ulRow, ulColumn, bOn);
    updateLinks();
}

void RoutingWizardWindowController::resetInputLinksPressed()
{
    m_cCore.vLogString("Reset Input Links");
    m_cInputLinks.vUnlinkAll();
    updateLinks();
}

void RoutingWizardWindowController::resetOutputLinksPressed()
{
    m_cCore.vLogString("Reset Output Links");
    m_cOutputLinks.vUnlinkAll();
    updateLinks();
}

// Serves the reset boxes of both pages and copies the new state to each. setChecked() does not
// emit clicked, so the handler does not call itself.
void RoutingWizardWindowController::resetSettingsChanged(bool bOn)
{
    m_bResetSettingsToDefault = bOn;
    m_cCore.vLogString((boost::format("Reset Settings %s") % pchOnOff(bOn)).str());
    m_pcResetRouting->setChecked(bOn);
    m_pcResetXover->setChecked(bOn);
}

// Only the wish is stored; done() acts on it, even when nothing else has changed.
void RoutingWizardWindowController::autoChannelNamingChanged(bool bOn)
{
    m_bAutoRenameChannels = bOn;
    m_cCore.vLogString((boost::format("Auto Channel Naming %s") % pchOnOff(bOn)).str());
}

// Copies the partitions into the boxes and is needed after every change to them. Only rows of
// group leaders can be clicked; the other rows still show their links.
void RoutingWizardWindowController::updateLinks()
{
    for (const bool bInput : {true, false})
    {
        const CLinkPartition& cLinks = bInput ? m_cInputLinks : m_cOutputLinks;
        for (const LinkBox& cBox : bInput ? m_cInputBoxes : m_cOutputBoxes)
        {
            cBox.pcBox->setChecked(cLinks.bIsLinked(cBox.ulRow, cBox.ulColumn));
            cBox.pcBox->setEnabled(cLinks.bIsLeader(cBox.ulRow));
        }
    }
}

// Fits the crossover page to m_ulRoutingMode and fills its fields from m_cXover. Hidden rows are
// filled too, because getXoverData() reads all rows without asking which are shown.
void RoutingWizardWindowController::initXoverTab()
{
    const uint32_t ulWays = ulGetCrossoverWays(m_ulRoutingMode);
    const std::vector<std::string> cWayNames = cGetCrossoverWayNames(m_ulRoutingMode);
    const std::vector<std::string> cFilterLabels = cGetCrossoverFilterLabels(m_ulRoutingMode);
    for (uint32_t ulWay = 0; ulWay < 4; ++ulWay)
    {
        // The name list is read only for ways the mode has, since it need not hold four entries.
        if (ulWay < ulWays)
            m_apcWayLabel[ulWay]->setText(QString::fromStdString(cWayNames[ulWay]));
        for (QWidget* pcWidget : m_acWayRow[ulWay])
            pcWidget->setVisible(ulWay < ulWays);
        m_apcDelay[ulWay]->setText(QString::fromStdString(strFormatXoverDelay(m_cXover.ulDelays[ulWay])));
        m_apcGain[ulWay]->setText(QString::fromStdString(strFormatXoverLevel(m_cXover.lGains[ulWay])));
        m_apcLimiter[ulWay]->setText(QString::fromStdString(strFormatXoverLevel(m_cXover.lLimiters[ulWay])));
    }
    for (uint32_t ulFilter = 0; ulFilter < 5; ++ulFilter)
    {
        // A crossover has one filter more than it has ways: three ways show three way rows and
        // four filter rows. The first test is needed because 0 ways would otherwise still show one
        // filter.
        const bool bShown = ulWays > 0 && ulFilter < ulWays + 1;
        if (bShown)
            m_apcFilterLabel[ulFilter]->setText(QString::fromStdString(cFilterLabels[ulFilter]));
        for (QWidget* pcWidget : m_acFilterRow[ulFilter])
            pcWidget->setVisible(bShown);
        const uint32_t ulType = m_cXover.ulXoverTypes[ulFilter];
        const int iEntry = static_cast<int>(ulType) - static_cast<int>(FIRST_XOVER_TYPE);
        // A type that is not in the list selects nothing (-1). getXoverData() skips such an entry,
        // so the stored type survives.
        m_apcType[ulFilter]->setCurrentIndex(iEntry >= 0 && iEntry < m_apcType[ulFilter]->count() ? iEntry : -1);
        m_apcFrequency[ulFilter]->setText(QString::fromStdString(strFormatXoverFrequency(m_cXover.ulFreqs[ulFilter])));
    }
    m_pcApplyXover->setVisible(ulWays > 0);
    m_pcResetXover->setVisible(ulWays > 0);
    if (ulWays > 0)
        showCrossoverTab();
    else
        hideCrossoverTab();
}

// Reads the texts and lists back into m_cXover, the reverse of what initXoverTab() writes. The
// parsers return an optional, and an empty one leaves the stored word alone.
void RoutingWizardWindowController::getXoverData()
{
    // A field whose value does not fit its device word keeps the word it had.
    for (uint32_t ulFilter = 0; ulFilter < 5; ++ulFilter)
    {
        const int iEntry = m_apcType[ulFilter]->currentIndex();
        // An index of -1 means that nothing is selected and must not be turned into a type.
        if (iEntry >= 0 && iEntry < static_cast<int>(XOVER_TYPE_COUNT))
            m_cXover.ulXoverTypes[ulFilter] = FIRST_XOVER_TYPE + static_cast<uint32_t>(iEntry);
        if (auto oFrequency = oParseUnsignedWord(m_apcFrequency[ulFilter]->text().toStdString(), 100))
            m_cXover.ulFreqs[ulFilter] = *oFrequency;
    }
    for (uint32_t ulWay = 0; ulWay < 4; ++ulWay)
    {
        if (auto oDelay = oParseUnsignedWord(m_apcDelay[ulWay]->text().toStdString(), 1000))
            m_cXover.ulDelays[ulWay] = *oDelay;
        if (auto oGain = oParseSignedWord(m_apcGain[ulWay]->text().toStdString(), 100))
            m_cXover.lGains[ulWay] = *oGain;
        if (auto oLimiter = oParseSignedWord(m_apcLimiter[ulWay]->text().toStdString(), 100))
            m_cXover.lLimiters[ulWay] = *oLimiter;
    }
}

void RoutingWizardWindowController::hideCrossoverTab()
{
    if (m_bCrossoverTabHidden)
        return;
    // removeTab() takes the page out without deleting it, so m_pcCrossoverTab stays valid and its
    // fields can still be filled and read.
    m_pcTabs->removeTab(CROSSOVER_TAB);
    m_bCrossoverTabHidden = true;
}

void RoutingWizardWindowController::showCrossoverTab()
{
    // The flag allows one insertion per removal; without it, each change between two crossover
    // modes would insert the page again.
    if (!m_bCrossoverTabHidden)
        return;
    m_pcTabs->insertTab(CROSSOVER_TAB, m_pcCrossoverTab, "Crossover");
    m_bCrossoverTabHidden = false;
}

// Packs both partitions into the device's byte layout, input masks from byte 0 and output masks
// from ulFirstOutputByte. If that is 4, the mask of output index 2 goes to byte 6.
CRoutingWizardTarget::LinkBytes RoutingWizardWindowController::cGetLinkBytes() const
{
    // Starting from zeros gives unused bytes a fixed value, which the comparison in
    // bLinkingChanged() depends on.
    CRoutingWizardTarget::LinkBytes aucLinks{};
    for (uint32_t ulInput = 0; ulInput < m_cInputLinks.ulGetChannelCount(); ++ulInput)
        aucLinks.at(ulInput) = static_cast<uint8_t>(m_cInputLinks.ulGetMask(ulInput));
    // at() throws if a set-up has more channels than the array has room for, instead of writing
    // past its end.
    for (uint32_t ulOutput = 0; ulOutput < m_cOutputLinks.ulGetChannelCount(); ++ulOutput)
        aucLinks.at(m_cSetup.ulFirstOutputByte + ulOutput) = static_cast<uint8_t>(m_cOutputLinks.ulGetMask(ulOutput));
    return aucLinks;
}

// Searches by ID on each call instead of keeping a pointer, since the device can go away while the
// window is open. The result is null then, and callers must check it.
CRoutingWizardTarget* RoutingWizardWindowController::pcFindTarget() const
{
    return dynamic_cast<CRoutingWizardTarget*>(m_cCore.pcFindDevice(m_ulDeviceID));
}

bool RoutingWizardWindowController::bLinkingChanged() const
{
    CRoutingWizardTarget* pcDevice = pcFindTarget();
    // The comparison is with the links the device has now, not with those it had when the window
    // opened. A missing device counts as unchanged.
    return pcDevice != nullptr && cGetLinkBytes() != pcDevice->aucGetLinkBytes();
}

void RoutingWizardWindowController::closeModal(uint32_t ulCode)
{
    done(static_cast<int>(ulCode));
}

void RoutingWizardWindowController::done(int iCode)
{
    // Closing the window or Escape ends the wizard here with 0, like Cancel.
    m_ulResult = iCode == 1 ? 1 : 0;
    if (m_ulResult == 1)
    {
        // The device is looked up again: one that has gone meanwhile is left alone.
        if (CRoutingWizardTarget* pcDevice = pcFindTarget())
        {
            // The mode is read afresh too, so a device whose mode has changed since the window
            // opened still gets the chosen one.
            const uint32_t ulDeviceMode = pcDevice->cGetRoutingWizardSetup().ulRoutingMode;
            // Without a new mode, new links or one of the two ticked options, nothing is sent and
            // the device keeps running as it is.
            if (m_ulRoutingMode != ulDeviceMode || bLinkingChanged() || m_bApplyXoverSettings ||
                m_bResetSettingsToDefault)
            {
                // Typed crossover values count only if the box is ticked. Otherwise m_cXover goes
                // along unread from the fields, with the apply flag false.
                if (m_bApplyXoverSettings)
                    getXoverData();
                pcDevice->vApplyRoutingWizardSettings(m_ulRoutingMode, cGetLinkBytes(), m_cXover, m_bApplyXoverSettings,
                                                      m_bResetSettingsToDefault);
            }
            // Renaming follows the settings, so the device already has its new mode and links by
            // then. It does not depend on the test above.
            if (m_bAutoRenameChannels)
                pcDevice->vAutoRenameChannels();
        }
    }
    // The base call ends the modal run and therefore comes after the device has been given its
    // settings.
    QDialog::done(static_cast<int>(m_ulResult));
}
