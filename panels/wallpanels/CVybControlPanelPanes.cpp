// The editors of the seven pane kinds on the Panes page: their controls, where they sit in the right column, the
// lists they refill from the selected pane, and what the device asks of them for the buttons that move targets
// between the selected pane (or timed preset) and the lists. A pane is edited as a copy outside the device's
// mutex, since the lists ask every device for its targets, and goes back only into the slot it came from, whole
// or not at all.
#include "panels/wallpanels/CVybControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDeviceMuteListControl.h"
#include "controls/CDeviceMuteTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CTextControl.h"
#include "controls/CUserListControl.h"
#include "controls/CVekGainInfoListControl.h"
#include "controls/CVekSourceListControls.h"
#include "controls/CWallPanelPageListControls.h"
#include "core/UserInterfaceBridge.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wallpanels/VybPaneRecord.h"
#include "devices/wallpanels/WallPanelRecordIO.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CEditorBuilder.h"
#include "panels/wallpanels/WallPanelEditorConstants.h"
#include "panels/wallpanels/WallPanelEditors.h"

#include <utility>

namespace
{
// The IP command fields paint their own rounded background.
constexpr uint32_t ENTRY_STYLE = 0x460000;
// The largest TCP or UDP port number, as ports are 16 bits wide; the port field accepts 1 to this
// value.
constexpr int32_t HIGHEST_PORT = 65535;
// All seven swatches carry this one binding code, so the code alone does not tell which pane
// kind's swatch was used.
constexpr int32_t PANE_COLOUR = 70;
// A Vek gain change pane's target list shows one box per channel.
constexpr uint32_t VEK_CHANNELS = 4;
// Handed to m_cTargetLists at the end of vCreatePaneEditors as its limit on states.
constexpr size_t MAX_PANE_STATES = 4;
// The rows of the IP command editor.
constexpr int32_t COMMAND_ROW = 135;

// The stored value is in hundredths of a dB, so "0.5dB" goes with 50. Both increment combos are
// filled from this table.
constexpr std::pair<const char*, int32_t> INCREMENTS[] = {{"0.1dB", 10}, {"0.2dB", 20}, {"0.5dB", 50}, {"1.0dB", 100}};
} // namespace

// Creates the controls of all seven editors on the Panes page and then gives the lists to
// m_cTargetLists. Only sizes are set here; positions come from vPlacePaneEditors, which reads
// these controls and so must run later. The number given to each control is its binding code, by
// which an edit is matched to a setting, so changing one here breaks that match.
void CVybControlPanel::vCreatePaneEditors()
{
    using namespace WallPanelEditor;
    const auto fnSwatch = [this] { return pcAddTextButton(PANE_COLOUR, 30, 20, "", 10, PANES); };
    // Shared by the two gain editors, which differ only in the code they pass: 32 for the gain
    // change pane and 106 for the Vek one.
    const auto fnIncrement = [this](int32_t lCode)
    {
        auto* pcCombo = pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(50, 15),
                                                                 cEditorBinding(lCode), ulGetBrandColour(), 0),
                              PANES);
        pcCombo->m_lTextSize = 9;
        for (const auto& [pchText, lIncrement] : INCREMENTS)
            pcCombo->vAddItem(pchText, lIncrement);
        return pcCombo;
    };

    m_pcPresetPaneColourButton = fnSwatch();
    // The 150 width is only a start, as the layout stretches both lists across the column. The
    // height of 150 stays for this upper list, while the lower list's 350 is replaced when it is
    // run down to the column's bottom.
    m_pcPresetsRecalledList = pcAddList<CDevicePresetListControl>(12, 150, 150, PANES);
    m_pcPresetsAvailableList = pcAddList<CDevicePresetListControl>(13, 150, 350, PANES);
    m_pcAddPresetButton = pcAddImageButton(14, IMAGE_ADD, PANES);
    m_pcRemovePresetButton = pcAddImageButton(15, IMAGE_REMOVE, PANES);

    // The gains a pane changes: dragging one moves it.
    m_pcGainsChangedList =
        pcAdd(std::make_unique<CDeviceGainListControl>(this, CEditorBuilder::cSize(150, 100), cEditorBinding(16),
                                                       CDeviceGainListControl::STYLE_DRAG_TO_MOVE),
              PANES);
    m_pcGainsChangedList->vSetSelectedRowColour(ulGetBrandColour());
    m_pcGainsAvailableTree = pcAddList<CDeviceGainTreeviewControl>(17, 150, 290, PANES);
    m_pcAddGainButton = pcAddImageButton(18, IMAGE_ADD, PANES);
    m_pcRemoveGainButton = pcAddImageButton(19, IMAGE_REMOVE, PANES);
    m_pcGainPaneColourButton = fnSwatch();
    // The codes run against the order on screen: the minimum field has 21 and the maximum field
    // 20.
    m_pcMinGainText = pcAddField(21, 50, LOWEST_GAIN, HIGHEST_GAIN, GAIN_STYLE, PANES);
    m_pcMaxGainText = pcAddField(20, 50, LOWEST_GAIN, HIGHEST_GAIN, GAIN_STYLE, PANES);
    m_pcGainIncrementCombo = fnIncrement(32);
    // The offset shares the lower limit of the gain fields but has an upper limit of its own,
    // HIGHEST_OFFSET.
    m_pcDisplayOffsetText = pcAddField(31, 50, LOWEST_GAIN, HIGHEST_OFFSET, GAIN_STYLE, PANES);
    m_pcDisplayAsPercentageCheckBox = pcAddCheckBox(33, "Display As Percentage", 200, 15, CHECK_BOX_STYLE, PANES);
    m_pcMinimumValueMutesCheckBox = pcAddCheckBox(34, "Minimum Value Mutes", 200, 15, CHECK_BOX_STYLE, PANES);

    m_pcRoutingPaneColourButton = fnSwatch();
    // Each mute a pane switches with the box of the state it gives.
    m_pcMutesChangedList = pcAdd(
        std::make_unique<CDeviceMuteListControl>(this, CEditorBuilder::cSize(150, 100), cEditorBinding(22), true, 0),
        PANES);
    m_pcMutesChangedList->vSetSelectedRowColour(ulGetBrandColour());
    m_pcMutesAvailableTree = pcAddList<CDeviceMuteTreeviewControl>(23, 150, 350, PANES);
    m_pcAddMuteButton = pcAddImageButton(24, IMAGE_ADD, PANES);
    m_pcRemoveMuteButton = pcAddImageButton(25, IMAGE_REMOVE, PANES);

    m_pcSourcePaneColourButton = fnSwatch();
    m_pcOutputsList = pcAddList<CDeviceGainListControl>(36, 150, 100, PANES);
    m_pcOutputsAvailableList = pcAddList<CDeviceGainListControl>(37, 150, 100, PANES);
    m_pcAddOutputButton = pcAddTextButton(38, 40, 20, "<<", 10, PANES);
    m_pcRemoveOutputButton = pcAddTextButton(39, 40, 20, ">>", 10, PANES);
    m_pcSourceSelectStatesList = pcAddList<CSourceSelectListControl>(44, 150, 75, PANES);
    m_pcAddStateButton = pcAddTextButton(45, 40, 20, "+", 10, PANES);
    m_pcRemoveStateButton = pcAddTextButton(46, 40, 20, "-", 10, PANES);
    m_pcSourcesEnabledList = pcAddList<CDeviceGainListControl>(40, 150, 80, PANES);
    m_pcSourcesAvailableList = pcAddList<CDeviceGainListControl>(41, 150, 250, PANES);
    m_pcAddSourceButton = pcAddImageButton(42, IMAGE_ADD, PANES);
    m_pcRemoveSourceButton = pcAddImageButton(43, IMAGE_REMOVE, PANES);

    m_pcIpCommandPaneColourButton = fnSwatch();
    // Every entry repeats the same binding codes, so code and index together name a control. Any
    // control added to this loop needs its index set as well, or its edits cannot be told apart by
    // entry.
    for (uint32_t ulEntry = 0; ulEntry < IP_COMMANDS; ++ulEntry)
    {
        // Each control of an entry carries the entry in its binding's index.
        const auto fnIndexed = [ulEntry](CBaseControl* pcControl)
        {
            pcControl->m_cBinding.m_lIndex = static_cast<int32_t>(ulEntry);
            return pcControl;
        };
        // Item values count up from 0 in the order given, so Hex is 0 and ASCII 1, UDP is 0 and
        // TCP 1. Reordering the items changes the value that each one stands for.
        const auto fnChoice = [&](int32_t lCode, std::initializer_list<const char*> cItems)
        {
            auto* pcCombo = pcAdd(std::make_unique<CComboBoxControl>(this, CEditorBuilder::cSize(50, 15),
                                                                     cEditorBinding(lCode), ulGetBrandColour(), 0),
                                  PANES);
            int32_t lValue = 0;
            for (const char* pchItem : cItems)
                pcCombo->vAddItem(pchItem, lValue++);
            fnIndexed(pcCombo);
            return pcCombo;
        };
        m_pcIpCommandTexts[ulEntry] = pcAddField(68, 50, 0, 0, ENTRY_STYLE, PANES);
        fnIndexed(m_pcIpCommandTexts[ulEntry]);
        m_pcIpCommandEnableCheckBoxes[ulEntry] = pcAddCheckBox(64, "Enable", 150, 15, CHECK_BOX_STYLE, PANES);
        fnIndexed(m_pcIpCommandEnableCheckBoxes[ulEntry]);
        m_pcIpCommandFormatCombos[ulEntry] = fnChoice(65, {"Hex", "ASCII"});
        m_pcIpCommandProtocolCombos[ulEntry] = fnChoice(73, {"UDP", "TCP"});
        m_pcIpCommandAddressTexts[ulEntry] = pcAddField(66, 80, 0, 0, ENTRY_STYLE, PANES);
        // Of the entry's text fields this is the one with a real number range; 0 is left out as a
        // port.
        m_pcIpCommandPortTexts[ulEntry] = pcAddField(67, 50, 1, HIGHEST_PORT, ENTRY_STYLE, PANES);
        m_pcIpCommandNameTexts[ulEntry] = pcAddField(69, 50, 0, 0, ENTRY_STYLE, PANES);
        // These three are upcast to the base type so that one loop can index fields of the same
        // entry.
        for (CBaseControl* pcControl :
             {m_pcIpCommandAddressTexts[ulEntry], m_pcIpCommandPortTexts[ulEntry], m_pcIpCommandNameTexts[ulEntry]})
            fnIndexed(pcControl);
    }

    m_pcVekGainPaneColourButton = fnSwatch();
    m_pcVekDisplayOffsetText = pcAddField(105, 50, LOWEST_GAIN, HIGHEST_OFFSET, GAIN_STYLE, PANES);
    m_pcVekDisplayAsPercentageCheckBox = pcAddCheckBox(107, "Display As Percentage", 200, 15, CHECK_BOX_STYLE, PANES);
    m_pcVekMinimumValueMutesCheckBox = pcAddCheckBox(108, "Minimum Value Mutes", 200, 15, CHECK_BOX_STYLE, PANES);
    m_pcVekSubzoneCheckBox = pcAddCheckBox(109, "Subzone", 200, 15, CHECK_BOX_STYLE, PANES);
    m_pcVekGainIncrementCombo = fnIncrement(106);
    // Built directly rather than through pcAddList because the constructor also takes the number
    // of channels; the channel source list below does the same.
    m_pcVekGainInfoList = pcAdd(std::make_unique<CVekGainInfoListControl>(this, CEditorBuilder::cSize(300, 250),
                                                                          cEditorBinding(116), VEK_CHANNELS, 0),
                                PANES);
    m_pcVekGainInfoList->vSetSelectedRowColour(ulGetBrandColour());
    m_pcAddVekChannelButton = pcAddTextButton(117, 20, 20, "+", 10, PANES);
    m_pcRemoveVekChannelButton = pcAddTextButton(118, 20, 20, "-", 10, PANES);

    m_pcVekSourcePaneColourButton = fnSwatch();
    m_pcVekStatesList = pcAddList<CVekSourceSelectListControl>(110, 150, 75, PANES);
    m_pcAddVekStateButton = pcAddTextButton(111, 40, 20, "+", 10, PANES);
    m_pcRemoveVekStateButton = pcAddTextButton(112, 40, 20, "-", 10, PANES);
    m_pcVekChannelSourceList = pcAdd(std::make_unique<CVekChannelSourceDataListControl>(
                                         this, CEditorBuilder::cSize(300, 250), cEditorBinding(121), VEK_CHANNELS, 0),
                                     PANES);
    m_pcVekChannelSourceList->vSetSelectedRowColour(ulGetBrandColour());
    m_pcAddVekSourceButton = pcAddTextButton(113, 40, 20, "+", 10, PANES);
    m_pcRemoveVekSourceButton = pcAddTextButton(114, 40, 20, "-", 10, PANES);

    // From here on m_cTargetLists works on these very controls. The refresh, add and remove
    // methods below go through it, so the pointers have to be set before the first of them runs. A
    // new list control has to be entered here too.
    m_cTargetLists.m_pcPresetsChosen = m_pcPresetsRecalledList;
    m_cTargetLists.m_pcPresetsAvailable = m_pcPresetsAvailableList;
    m_cTargetLists.m_pcGainsChosen = m_pcGainsChangedList;
    m_cTargetLists.m_pcGainsAvailable = m_pcGainsAvailableTree;
    m_cTargetLists.m_pcMutesChosen = m_pcMutesChangedList;
    m_cTargetLists.m_pcMutesAvailable = m_pcMutesAvailableTree;
    m_cTargetLists.m_pcOutputsChosen = m_pcOutputsList;
    m_cTargetLists.m_pcOutputsAvailable = m_pcOutputsAvailableList;
    m_cTargetLists.m_pcStates = m_pcSourceSelectStatesList;
    m_cTargetLists.m_pcSourcesChosen = m_pcSourcesEnabledList;
    m_cTargetLists.m_pcSourcesAvailable = m_pcSourcesAvailableList;
    m_cTargetLists.m_pcVekChannels = m_pcVekGainInfoList;
    m_cTargetLists.m_pcVekStates = m_pcVekStatesList;
    m_cTargetLists.m_pcVekSources = m_pcVekChannelSourceList;
    // The pane list is not created in this method, so it must already exist when its pointer is
    // copied here.
    m_cTargetLists.m_pcPageList = m_pcPaneList;
    m_cTargetLists.m_ulMaxStates = MAX_PANE_STATES;
}

// Lays out all seven editors at each call, whichever is showing, so switching panes needs no new
// layout. They overlap on purpose, since one kind is edited at a time. The user list must be in
// place, as its right edge fixes the column.
void CVybControlPanel::vPlacePaneEditors(int32_t lRight, int32_t lBottom)
{
    const int32_t lColumn = m_pcUserList->m_cRect.right + ulScale(20);
    // Pane kinds count from 1. The seven swatches get the same corner and were created with the
    // same size, so the preset swatch's bottom, 140 at a scale of one, serves as the start for
    // every editor.
    for (uint32_t ulKind = 1; ulKind <= 7; ++ulKind)
        vPlaceAt(pcPaneSwatch(ulKind), lColumn + ulScale(80), ulScale(120));
    const int32_t lBelowSwatch = m_pcPresetPaneColourButton->m_cRect.bottom;
    // Each editor's last control runs down to the column's bottom.
    const auto fnDown = [&](CBaseControl* pcControl, int32_t lTop)
    { vPlace(pcControl, lColumn, lTop, lRight, lBottom); };
    const auto fnAcross = [&](CBaseControl* pcControl, int32_t lTop)
    { vPlace(pcControl, lColumn, lTop, lRight, lTop + lHeightOf(pcControl)); };

    // Each editor is placed from the top down: a list that keeps its height, the buttons under it,
    // then a list that fills the rest. A button pair must be placed before the lower list reads
    // the remove button's bottom.
    fnAcross(m_pcPresetsRecalledList, lBelowSwatch + ulScale(20));
    vPlacePairUnder(*m_pcPresetsRecalledList, *m_pcAddPresetButton, *m_pcRemovePresetButton, EPairSize::OWN);
    fnDown(m_pcPresetsAvailableList, m_pcRemovePresetButton->m_cRect.bottom + ulScale(5));

    const int32_t lFieldTop = lBelowSwatch + ulScale(10);
    // Each field starts a fixed gap after the one before. At a scale of one, with fields 50 wide,
    // they start 60, 175, 290 and 430 units from the column's left.
    vPlaceAt(m_pcMinGainText, lColumn + ulScale(60), lFieldTop);
    vPlaceAt(m_pcMaxGainText, m_pcMinGainText->m_cRect.right + ulScale(65), lFieldTop);
    vPlaceAt(m_pcGainIncrementCombo, m_pcMaxGainText->m_cRect.right + ulScale(65), lFieldTop);
    vPlaceAt(m_pcDisplayOffsetText, m_pcGainIncrementCombo->m_cRect.right + ulScale(90), lFieldTop);
    vPlaceAt(m_pcDisplayAsPercentageCheckBox, lColumn + ulScale(5), m_pcMinGainText->m_cRect.bottom + ulScale(10));
    // The Vek source editor takes the top of its lower list from this box, so moving it shifts
    // that editor too.
    vPlaceAt(m_pcMinimumValueMutesCheckBox, lColumn + ulScale(5),
             m_pcDisplayAsPercentageCheckBox->m_cRect.bottom + ulScale(10));
    fnAcross(m_pcGainsChangedList, m_pcMinimumValueMutesCheckBox->m_cRect.bottom + ulScale(40));
    vPlacePairUnder(*m_pcGainsChangedList, *m_pcAddGainButton, *m_pcRemoveGainButton, EPairSize::FIRST_HEIGHT);
    fnDown(m_pcGainsAvailableTree, m_pcRemoveGainButton->m_cRect.bottom + ulScale(5));

    // The Vek gain editor uses the same field row as the gain editor, but starts with the
    // increment combo.
    vPlaceAt(m_pcVekGainIncrementCombo, lColumn + ulScale(5), lFieldTop);
    vPlaceAt(m_pcVekDisplayOffsetText, m_pcVekGainIncrementCombo->m_cRect.right + ulScale(90), lFieldTop);
    vPlaceAt(m_pcVekDisplayAsPercentageCheckBox, lColumn + ulScale(5),
             m_pcVekGainIncrementCombo->m_cRect.bottom + ulScale(10));
    // "Subzone" takes the place of the flag this pane never shows.
    for (CBaseControl* pcBox :
         std::initializer_list<CBaseControl*>{m_pcVekMinimumValueMutesCheckBox, m_pcVekSubzoneCheckBox})
        vPlaceAt(pcBox, lColumn + ulScale(5), m_pcVekDisplayAsPercentageCheckBox->m_cRect.bottom + ulScale(10));
    fnDown(m_pcVekGainInfoList, m_pcVekSubzoneCheckBox->m_cRect.bottom + ulScale(70));
    const int32_t lInfoTop = m_pcVekGainInfoList->m_cRect.top;
    // Top and bottom are both measured from the list, 45 and 25 above it, so the buttons are 20
    // high and start 25 below the "Subzone" box.
    vPlace(m_pcAddVekChannelButton, lColumn, lInfoTop - ulScale(45), lColumn + lWidthOf(m_pcAddVekChannelButton),
           lInfoTop - ulScale(25));
    const int32_t lRemoveLeft = m_pcAddVekChannelButton->m_cRect.right + ulScale(5);
    vPlace(m_pcRemoveVekChannelButton, lRemoveLeft, lInfoTop - ulScale(45),
           lRemoveLeft + lWidthOf(m_pcRemoveVekChannelButton), lInfoTop - ulScale(25));

    fnAcross(m_pcMutesChangedList, lBelowSwatch + ulScale(25));
    vPlacePairUnder(*m_pcMutesChangedList, *m_pcAddMuteButton, *m_pcRemoveMuteButton, EPairSize::FIRST_SIZE);
    fnDown(m_pcMutesAvailableTree, m_pcRemoveMuteButton->m_cRect.bottom + ulScale(5));

    // The two output lists share the column's width, "<<" and ">>" between them.
    const int32_t lHalf = (lRight - lColumn - lWidthOf(m_pcAddOutputButton) - ulScale(10)) / 2;
    const int32_t lOutputsTop = lBelowSwatch + ulScale(25);
    vPlace(m_pcOutputsList, lColumn, lOutputsTop, lColumn + lHalf, lOutputsTop + lHeightOf(m_pcOutputsList));
    // From a column of 200 to 829 with buttons 40 wide, lHalf is (629 - 40 - 10) / 2 = 289. The
    // left list covers 200 to 489 and this one 539 to 829; ending at lRight, it takes the unit
    // lost in the division.
    vPlace(m_pcOutputsAvailableList, m_pcOutputsList->m_cRect.right + lWidthOf(m_pcAddOutputButton) + ulScale(10),
           lOutputsTop, lRight, m_pcOutputsList->m_cRect.bottom);
    vPlacePairBeside(*m_pcOutputsList, *m_pcAddOutputButton, *m_pcRemoveOutputButton, EPairSize::FIRST_HEIGHT);
    const int32_t lStatesTop = m_pcOutputsList->m_cRect.bottom + ulScale(30);
    // The states list keeps its own width but takes its height from the output list above, not the
    // 75 it was created with.
    vPlace(m_pcSourceSelectStatesList, lColumn, lStatesTop, lColumn + lWidthOf(m_pcSourceSelectStatesList),
           lStatesTop + lHeightOf(m_pcOutputsList));
    vPlacePairBeside(*m_pcSourceSelectStatesList, *m_pcAddStateButton, *m_pcRemoveStateButton, EPairSize::OWN);
    fnAcross(m_pcSourcesEnabledList, m_pcSourceSelectStatesList->m_cRect.bottom + ulScale(20));
    vPlacePairUnder(*m_pcSourcesEnabledList, *m_pcAddSourceButton, *m_pcRemoveSourceButton, EPairSize::OWN);
    fnDown(m_pcSourcesAvailableList, m_pcRemoveSourceButton->m_cRect.bottom + ulScale(5));

    vPlaceAt(m_pcVekStatesList, lColumn, lBelowSwatch + ulScale(30));
    vPlacePairBeside(*m_pcVekStatesList, *m_pcAddVekStateButton, *m_pcRemoveVekStateButton, EPairSize::OWN);
    // 70 below the gain change editor's second flag.
    fnDown(m_pcVekChannelSourceList, m_pcMinimumValueMutesCheckBox->m_cRect.bottom + ulScale(70));
    const CXPRect& cSources = m_pcVekChannelSourceList->m_cRect;
    // These two sit above the list's right end, measured from its edges: 45 to 25 and 20 to 0 from
    // the right, so each is 20 wide instead of the 40 given at creation. The list must have its
    // new rectangle first.
    vPlace(m_pcAddVekSourceButton, cSources.right - ulScale(45), cSources.top - ulScale(25),
           cSources.right - ulScale(25), cSources.top - ulScale(5));
    vPlace(m_pcRemoveVekSourceButton, cSources.right - ulScale(20), cSources.top - ulScale(25), cSources.right,
           cSources.top - ulScale(5));

    for (uint32_t ulEntry = 0; ulEntry < IP_COMMANDS; ++ulEntry)
    {
        // Entries are a fixed row apart: at a scale of one the first starts at 170 and the second
        // at 305.
        const int32_t lTop = lBelowSwatch + ulScale(30) + ulScale(COMMAND_ROW) * static_cast<int32_t>(ulEntry);
        CBaseControl* pcEnable = m_pcIpCommandEnableCheckBoxes[ulEntry];
        CBaseControl* pcName = m_pcIpCommandNameTexts[ulEntry];
        // The check box is placed first because the name field lines up with its bottom edge. The
        // box in turn needs only the name field's width, which is known before the field is moved.
        vPlaceAt(pcEnable, lColumn + lWidthOf(pcName) + ulScale(20), lTop);
        vPlaceAt(pcName, lColumn, pcEnable->m_cRect.bottom - lHeightOf(pcName));
        CBaseControl* pcFormat = m_pcIpCommandFormatCombos[ulEntry];
        vPlaceAt(pcFormat, lColumn + ulScale(45), pcEnable->m_cRect.bottom + ulScale(20));
        // Each next field of the row ends level with the one before it.
        CBaseControl* pcBefore = pcFormat;
        // The gap is the space before each field. From a format combo covering 45 to 95, the
        // protocol covers 155 to 205, the address 285 to 365 and the port 410 to 460, counted from
        // the column's left at a scale of one.
        for (const auto& [pcField, lGap] :
             std::initializer_list<std::pair<CBaseControl*, int32_t>>{{m_pcIpCommandProtocolCombos[ulEntry], 60},
                                                                      {m_pcIpCommandAddressTexts[ulEntry], 80},
                                                                      {m_pcIpCommandPortTexts[ulEntry], 45}})
        {
            vPlaceAt(pcField, pcBefore->m_cRect.right + ulScale(lGap), pcBefore->m_cRect.bottom - lHeightOf(pcField));
            pcBefore = pcField;
        }
        fnAcross(m_pcIpCommandTexts[ulEntry], pcFormat->m_cRect.bottom + ulScale(30));
    }
}

// Hands a copy of the selected pane to fnRefill if it is of kind T. No selected pane gives a null
// copy, and the cast turns both that and a pane of another kind into null, so nothing is refilled.
// The device's mutex is already released when fnRefill runs. T must be named by the caller, as it
// cannot be deduced from a lambda.
template <typename T> void CVybControlPanel::vRefillFromPane(const std::function<void(const T&)>& fnRefill)
{
    uint32_t ulSlot = 0;
    const std::unique_ptr<CVybItemData> pcCopy = pcCopySelectedPane(ulSlot);
    if (const auto* pcPane = dynamic_cast<const T*>(pcCopy.get()))
        fnRefill(*pcPane);
}

// This and the refreshes below pick the pane kind by the type they name, so calling one while
// another kind is selected leaves the lists as they are.
void CVybControlPanel::vRefreshPresetLists()
{
    vRefillFromPane<CVybPresetRecallItemData>([this](const CVybPresetRecallItemData& cPane)
                                              { m_cTargetLists.vRefillPresetLists(cPane.m_vPresets); });
}

void CVybControlPanel::vRefreshGainLists()
{
    vRefillFromPane<CVybGainChangeItemData>([this](const CVybGainChangeItemData& cPane)
                                            { m_cTargetLists.vRefreshGainLists(cPane.m_vGains); });
}

void CVybControlPanel::vRefreshMuteLists()
{
    vRefillFromPane<CVybRoutingChangeItemData>([this](const CVybRoutingChangeItemData& cPane)
                                               { m_cTargetLists.vRefreshMuteLists(cPane.m_vMutes); });
}

// Besides the pane this needs the selected state, which belongs to the device and not to the pane.
// It is read under a short lock of its own, closed before the refill asks the devices for their
// targets.
void CVybControlPanel::vRefreshSourceSelectLists()
{
    vRefillFromPane<CVybSourceSelectItemData>(
        [this](const CVybSourceSelectItemData& cPane)
        {
            uint32_t ulState = 0;
            {
                CDeviceLock cLock(m_pcDevice->m_cMutex);
                ulState = m_pcDevice->m_ulSelectedState;
            }
            m_cTargetLists.vRefillSourceSelectLists(cPane.m_vOutputs, cPane.m_vStates, ulState);
        });
}

void CVybControlPanel::vRefreshVekGainList()
{
    vRefillFromPane<CVybVekGainChangeItemData>([this](const CVybVekGainChangeItemData& cPane)
                                               { m_cTargetLists.vRefillVekGainList(cPane.m_vChannels); });
}

void CVybControlPanel::vRefreshVekSourceSelectLists()
{
    vRefillFromPane<CVybVekSourceSelectItemData>(
        [this](const CVybVekSourceSelectItemData& cPane)
        {
            {
                CDeviceLock cLock(m_pcDevice->m_cMutex);
                // The refill below is handed only the states, so the selected row is copied from
                // the device onto the list beforehand.
                m_pcVekStatesList->m_ulSelectedRow = m_pcDevice->m_ulSelectedVekState;
            }
            m_cTargetLists.vRefillVekSourceSelectLists(cPane.m_vStates);
        });
}

// Copies the selected timed preset's targets under the lock and refills after releasing it. The
// index is checked first because it goes straight into a fixed array.
void CVybControlPanel::vRefreshTimedPresetLists()
{
    std::vector<CPresetTarget> vPresets;
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        if (m_pcDevice->m_ulSelectedTimedPreset >= CVybDevice::NUM_TIMED_PRESETS)
            return;
        vPresets = m_pcDevice->m_acTimedPresets[m_pcDevice->m_ulSelectedTimedPreset].m_vPresets;
    }
    m_cTargetLists.vRefillTimedPresetLists(vPresets);
}

// Refills the lists for a pane kind from 1 to 7. Kinds outside that range do nothing, and testing
// for 1 first keeps the unsigned ulKind - 1 from wrapping round at 0.
void CVybControlPanel::vRefreshPaneLists(uint32_t ulKind)
{
    using CRefill = void (CVybControlPanel::*)();
    // The position in the table is the kind less one, so kind 2 calls vRefreshGainLists. The fifth
    // entry is null because that kind has no lists to refill; it must stay, or the two after it
    // would move to the wrong kind.
    static constexpr std::array<CRefill, 7> REFILLS = {&CVybControlPanel::vRefreshPresetLists,
                                                       &CVybControlPanel::vRefreshGainLists,
                                                       &CVybControlPanel::vRefreshMuteLists,
                                                       &CVybControlPanel::vRefreshSourceSelectLists,
                                                       nullptr,
                                                       &CVybControlPanel::vRefreshVekGainList,
                                                       &CVybControlPanel::vRefreshVekSourceSelectLists};
    if (ulKind >= 1 && ulKind <= REFILLS.size() && REFILLS[ulKind - 1] != nullptr)
        (this->*REFILLS[ulKind - 1])();
}

// Returns a copy that the caller owns, and reports the slot it came from. Both are read under one
// lock, so they belong together. With no pane selected the result is null and ulSlot is left
// alone.
std::unique_ptr<CVybItemData> CVybControlPanel::pcCopySelectedPane(uint32_t& ulSlot) const
{
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    const CVybItemData* pcPane = m_pcDevice->pcGetSelectedPane();
    if (pcPane == nullptr)
        return nullptr;
    // The selected page is used as an index only after a pane has been found for it. The table
    // entry gives the slot, which need not equal the page number.
    ulSlot = CVybDevice::ulPaneSlot(m_pcDevice->m_aulPageTable[static_cast<uint32_t>(m_pcDevice->m_lSelectedPage)]);
    return pcCopyVybItem(*pcPane);
}

// Edits the selected pane in three steps: copy it under the lock, change the copy with the lock
// released, then put it back under a new lock if the slot still holds what was copied. The slot is
// remembered from the first step, so selecting another page meanwhile does not send the edit to
// the wrong pane. Nothing happens if the pane is not of kind T.
template <typename T> void CVybControlPanel::vEditPane(const std::function<void(T&)>& fnEdit)
{
    uint32_t ulSlot = 0;
    std::unique_ptr<CVybItemData> pcCopy = pcCopySelectedPane(ulSlot);
    auto* pcPane = dynamic_cast<T*>(pcCopy.get());
    if (pcPane == nullptr)
        return;
    // The record must be built before fnEdit, which changes the copy in place; built afterwards it
    // would hold the edit and no longer match the device's pane.
    const std::vector<uint8_t> vecBefore = VybPaneRecord::vecBuild(*pcPane, ulSlot);
    fnEdit(*pcPane);
    // This lock lasts to the end of the method, so the pane cannot change between the comparison
    // and the move.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    // A pane the panel sent meanwhile wins.
    std::unique_ptr<CVybItemData>& pcNow = m_pcDevice->m_apcPanes[ulSlot];
    // Panes are compared by the records built from them. If the slot was emptied, or its pane
    // gained a preset in the meantime, the test fails and the edit is dropped without a message.
    if (pcNow != nullptr && VybPaneRecord::vecBuild(*pcNow, ulSlot) == vecBefore)
        pcNow = std::move(pcCopy);
}

// The form of vEditPane for additions. The size is measured on the pane as it stands, before the
// addition, so one exactly at the limit is still edited. The message box appears while no lock is
// held, and after a refusal the copy goes back unchanged.
template <typename T> void CVybControlPanel::vGrowPane(const char* pchRefusal, const std::function<void(T&)>& fnEdit)
{
    vEditPane<T>(
        [&](T& cPane)
        {
            if (VybPaneRecord::ulGetSize(&cPane) > WallPanelRecordIO::MAX_EDITED_SIZE)
                bShowMessageBox(pchRefusal, 0);
            else
                fnEdit(cPane);
        });
}

// Does for a timed preset what vEditPane does for a pane: copy, edit without the lock, compare,
// write back. Timed presets sit in a fixed array instead of behind pointers, so there is an index
// check in place of the null check. bGrow turns on the size check, which removals do without.
void CVybControlPanel::vEditTimedPreset(bool bGrow, const std::function<void(std::vector<CPresetTarget>&)>& fnEdit)
{
    CVybTimedPresetRecallItemData cCopy;
    uint32_t ulIndex = 0;
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        ulIndex = m_pcDevice->m_ulSelectedTimedPreset;
        if (ulIndex >= CVybDevice::NUM_TIMED_PRESETS)
            return;
        cCopy = m_pcDevice->m_acTimedPresets[ulIndex];
    }
    if (bGrow && VybPaneRecord::ulGetTimedPresetSize(&cCopy) > WallPanelRecordIO::MAX_EDITED_SIZE)
    {
        bShowMessageBox("Page contains too many presets, cannot add preset", 0);
        return;
    }
    // Built from the unedited copy, for the comparison after the edit. The index is the one read
    // with the copy, so a new selection in between does not matter.
    const std::vector<uint8_t> vecBefore = VybPaneRecord::vecBuildTimedPreset(cCopy, ulIndex);
    fnEdit(cCopy.m_vPresets);
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    // A timed preset the panel sent meanwhile wins.
    CVybTimedPresetRecallItemData& cNow = m_pcDevice->m_acTimedPresets[ulIndex];
    // Only the list of presets is written back, as that is all fnEdit can reach; the rest of the
    // timed preset stays as the device holds it.
    if (VybPaneRecord::vecBuildTimedPreset(cNow, ulIndex) == vecBefore)
        cNow.m_vPresets = cCopy.m_vPresets;
}

// Reads the row from the list control itself, not from the pane, so a caller that uses it as an
// index has to check it against the pane's gains.
uint32_t CVybControlPanel::ulGetSelectedGainRow() const
{
    return m_pcGainsChangedList->m_ulSelectedRow;
}

// Which preset is added is left to m_cTargetLists, which holds both lists; this method supplies
// the pane's vector and the size check. The gain and mute additions below follow the same pattern.
void CVybControlPanel::vAddPresetToPane()
{
    vGrowPane<CVybPresetRecallItemData>("Page contains too many presets, cannot add preset",
                                        [this](CVybPresetRecallItemData& cPane)
                                        { m_cTargetLists.vAddPreset(cPane.m_vPresets); });
}

// Removals use vEditPane directly, since taking a target out needs no size check. A pane already
// over the limit can therefore still be reduced.
void CVybControlPanel::vRemovePresetFromPane()
{
    vEditPane<CVybPresetRecallItemData>([this](CVybPresetRecallItemData& cPane)
                                        { m_cTargetLists.vRemovePreset(cPane.m_vPresets); });
}

void CVybControlPanel::vAddGainToPane()
{
    vGrowPane<CVybGainChangeItemData>("Page contains too many gains, cannot add gain",
                                      [this](CVybGainChangeItemData& cPane)
                                      { m_cTargetLists.vAddGain(cPane.m_vGains); });
}

void CVybControlPanel::vRemoveGainFromPane()
{
    vEditPane<CVybGainChangeItemData>([this](CVybGainChangeItemData& cPane)
                                      { m_cTargetLists.vRemoveGain(cPane.m_vGains); });
}

// A routing change pane stores its targets in m_vMutes, so the refusal speaks of routing points
// while the user is adding a mute.
void CVybControlPanel::vAddMuteToPane()
{
    vGrowPane<CVybRoutingChangeItemData>("Page contains too many routing points, cannot add mute",
                                         [this](CVybRoutingChangeItemData& cPane)
                                         { m_cTargetLists.vAddMute(cPane.m_vMutes); });
}

void CVybControlPanel::vRemoveMuteFromPane()
{
    vEditPane<CVybRoutingChangeItemData>([this](CVybRoutingChangeItemData& cPane)
                                         { m_cTargetLists.vRemoveMute(cPane.m_vMutes); });
}

// Outputs and states are handed over together, so a change to one can be matched in the other, and
// both go back in the same edit.
void CVybControlPanel::vAddOutputToPane()
{
    vGrowPane<CVybSourceSelectItemData>("Page contains too many active sources, cannot add output",
                                        [this](CVybSourceSelectItemData& cPane)
                                        { m_cTargetLists.vAddOutput(cPane.m_vOutputs, cPane.m_vStates); });
}

// Passes the states along with the outputs, as the addition does, so that the two vectors change
// within a single edit.
void CVybControlPanel::vRemoveOutputFromPane()
{
    vEditPane<CVybSourceSelectItemData>([this](CVybSourceSelectItemData& cPane)
                                        { m_cTargetLists.vRemoveOutput(cPane.m_vOutputs, cPane.m_vStates); });
}

// Two limits apply here: the record size checked by vGrowPane, and the m_ulMaxStates of 4 that
// vCreatePaneEditors gave to m_cTargetLists.
void CVybControlPanel::vAddStateToPane()
{
    vGrowPane<CVybSourceSelectItemData>("Page contains too many active sources, cannot add pages state",
                                        [this](CVybSourceSelectItemData& cPane)
                                        { m_cTargetLists.vAddState(cPane.m_vOutputs, cPane.m_vStates); });
}

void CVybControlPanel::vRemoveStateFromPane()
{
    vEditPane<CVybSourceSelectItemData>([this](CVybSourceSelectItemData& cPane)
                                        { m_cTargetLists.vRemoveState(cPane.m_vOutputs, cPane.m_vStates); });
}

// The source goes into a state and not into the pane directly, so all the states are handed over
// and m_cTargetLists works out which one is meant.
void CVybControlPanel::vAddSourceToState()
{
    vGrowPane<CVybSourceSelectItemData>("Page contains too many active sources, cannot add source",
                                        [this](CVybSourceSelectItemData& cPane)
                                        { m_cTargetLists.vAddSource(cPane.m_vOutputs, cPane.m_vStates); });
}

void CVybControlPanel::vRemoveSourceFromState()
{
    vEditPane<CVybSourceSelectItemData>([this](CVybSourceSelectItemData& cPane)
                                        { m_cTargetLists.vRemoveSource(cPane.m_vOutputs, cPane.m_vStates); });
}

// Works on the selected timed preset instead of the selected pane. Passing true asks for the size
// check, which shows a message and leaves the preset untouched when it is over the limit.
void CVybControlPanel::vAddPresetToTimedPreset()
{
    vEditTimedPreset(true, [this](std::vector<CPresetTarget>& vPresets) { m_cTargetLists.vAddTimedPreset(vPresets); });
}

void CVybControlPanel::vRemovePresetFromTimedPreset()
{
    vEditTimedPreset(false,
                     [this](std::vector<CPresetTarget>& vPresets) { m_cTargetLists.vRemoveTimedPreset(vPresets); });
}

// Goes through vEditPane, so there is no size check or refusal at this point; any limit on the
// channels is up to m_cTargetLists. The other Vek additions below work the same way.
void CVybControlPanel::vAddVekGainChannel()
{
    vEditPane<CVybVekGainChangeItemData>([this](CVybVekGainChangeItemData& cPane)
                                         { m_cTargetLists.vAddVekGainChannel(cPane.m_vChannels); });
}

void CVybControlPanel::vRemoveVekGainChannel()
{
    vEditPane<CVybVekGainChangeItemData>([this](CVybVekGainChangeItemData& cPane)
                                         { m_cTargetLists.vRemoveVekGainChannel(cPane.m_vChannels); });
}

// Passes only the states, since this pane kind is edited without a separate vector of outputs.
void CVybControlPanel::vAddVekState()
{
    vEditPane<CVybVekSourceSelectItemData>([this](CVybVekSourceSelectItemData& cPane)
                                           { m_cTargetLists.vAddVekState(cPane.m_vStates); });
}

void CVybControlPanel::vRemoveVekState()
{
    vEditPane<CVybVekSourceSelectItemData>([this](CVybVekSourceSelectItemData& cPane)
                                           { m_cTargetLists.vRemoveVekState(cPane.m_vStates); });
}

// Receives all the states, as the source belongs to one of them; the choice of state is made in
// m_cTargetLists, not here.
void CVybControlPanel::vAddVekSourceToState()
{
    vEditPane<CVybVekSourceSelectItemData>([this](CVybVekSourceSelectItemData& cPane)
                                           { m_cTargetLists.vAddVekSource(cPane.m_vStates); });
}

// Like the other edits, this is lost if the panel replaced the pane while the copy was being
// changed.
void CVybControlPanel::vRemoveVekSourceFromState()
{
    vEditPane<CVybVekSourceSelectItemData>([this](CVybVekSourceSelectItemData& cPane)
                                           { m_cTargetLists.vRemoveVekSource(cPane.m_vStates); });
}
