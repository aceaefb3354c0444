// The Wux editor's output routing, failover and System pages, and the backgrounds of those and the presets page.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CDEQControl.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "core/CoreMessages.h"
#include "devices/wux/WuxDeviceFixture.h"
#include "drawing/InputCodes.h"
#include "panels/EditorPanelChecks.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>
#include <optional>
#include <string>

namespace
{
using CWCP = CWuxControlPanel;

// Checks an editor panel through what a user can reach: where controls sit, which page shows them,
// what a choice does to the device and what gets painted. GoogleTest builds the fixture anew for
// each test, so each starts from a newly added device and its panel. The interactive tests work a
// selector or button with mouse events, run the message queue, then compare the device's values,
// the length of the channel lists, and the colour and text of the source boxes. The paint tests
// draw into a recording context and search the text it collected.
class CWuxControlPanelRoutingTest : public CWuxDeviceFixture
{
protected:
    // The cast is unchecked, so the device passed in must be one whose control panel really is a
    // CWuxControlPanel.
    static CWuxControlPanel& cPanelOf(CWuxDevice& cDevice)
    {
        return static_cast<CWuxControlPanel&>(*cDevice.pcGetControlPanel());
    }

    // The user picks the item of the value from the selector's open list, as the mouse does.
    void vChoose(CComboBoxControl* pcSelector, int32_t lValue)
    {
        // The lookup goes by stored value, not by text or row. The position found also serves as
        // the row number for cGetItemRect, so the values must stand in the order in which the rows
        // are shown.
        const auto itItem = std::find(pcSelector->m_vItemValue.begin(), pcSelector->m_vItemValue.end(), lValue);
        // A failed ASSERT returns from this helper only. The calling test is marked as failed but
        // carries on with its next line.
        ASSERT_NE(itItem, pcSelector->m_vItemValue.end());
        const CXPRect cItem =
            pcSelector->cGetItemRect(static_cast<uint32_t>(itItem - pcSelector->m_vItemValue.begin()));
        const CXPPoint cInItem{(cItem.left + cItem.right) / 2, (cItem.top + cItem.bottom) / 2};
        std::vector<CXPRect> vecRects;
        // The first press, two pixels inside the selector's corner, opens the list. The move then
        // brings the pointer to the middle of the wanted row, and the second press takes it.
        pcSelector->vMouseEvent(MOUSE_LEFT_DOWN, CXPPoint{pcSelector->m_cRect.left + 2, pcSelector->m_cRect.top + 2}, 0,
                                vecRects, 0);
        pcSelector->vMouseEvent(MOUSE_MOVE, cInItem, 0, vecRects, 0);
        pcSelector->vMouseEvent(MOUSE_LEFT_DOWN, cInItem, 0, vecRects, 0);
        // Running the queue here lets the caller read device values, list lengths and box colours
        // straight after the choice.
        m_cServices.cQueue().ulRunPending();
    }

    // Leaves the panel on the given page. The dirty rectangle covers the whole panel, so no group
    // is skipped for lying outside it.
    std::vector<std::string> vecPainted(uint32_t ulPage)
    {
        m_cPanel.vSetPage(ulPage);
        CRecordingGraphicsContext cContext;
        m_cPanel.vDrawPanel(cContext, CXPRect{0, 0, CWCP::PANEL_WIDTH, CWCP::PANEL_HEIGHT});
        return cContext.vecTexts();
    }

    static uint32_t ulItems(const CComboBoxControl* pcSelector)
    {
        return static_cast<uint32_t>(pcSelector->m_vItemValue.size());
    }

    // The order of these two members matters: members are initialised in the order they are
    // declared, and the panel is fetched from the device.
    CWuxDevice& m_cDevice = cAddWux();
    CWuxControlPanel& m_cPanel = cPanelOf(m_cDevice);
};

// The result follows the order of the probed page numbers, so an expected list must be written in
// that order. Each probed number must have a control list, because the pointer is dereferenced
// unchecked. A control on a page outside the probed set goes unnoticed.
std::vector<uint32_t> vecPagesOf(const CWuxControlPanel& cPanel, const CBaseControl* pcControl)
{
    std::vector<uint32_t> vecPages;
    for (uint32_t ulPage : {0u, 1u, 2u, 3u, 4u, 5u, 45u, 64u})
    {
        const std::vector<CBaseControl*>& vecList = *cPanel.pcGetPageControls(ulPage);
        if (std::find(vecList.begin(), vecList.end(), pcControl) != vecList.end())
            vecPages.push_back(ulPage);
    }
    return vecPages;
}

// The components run alpha, red, green, blue. As the recolouring test shows, a box is black for
// source type 0, blue for 1, green for 2 and cyan for 3.
const CXPColour BLACK{255, 0, 0, 0};
const CXPColour BLUE{255, 0, 0, 255};
const CXPColour GREEN{255, 0, 255, 0};
const CXPColour CYAN{255, 0, 255, 255};
const CXPColour PURPLE{255, 128, 0, 128};
} // namespace

TEST_F(CWuxControlPanelRoutingTest, SelectorsMetersAndBoxesCarryTheirBindingsItemsAndPages)
{
    // The page list is compared whole, so a control that also turns up on a second probed page
    // fails its row.
    struct BindingCase
    {
        const char* pchName;
        CBaseControl* pcControl;
        CControlBinding cBinding;
        std::vector<uint32_t> vecPages;
    };
    // The binding holds signed numbers, -1 among them, and a braced list refuses an implicit
    // narrowing from the unsigned device ID.
    const auto lID = static_cast<int32_t>(m_cDevice.m_ulDeviceID);
    const CWCP& cPanel = m_cPanel;
    // The numbers after the device ID come in the order lValueOf takes them: {lID, -1, 0, 60, 15,
    // 0} is read with (-1, 0, 60, 15). A routing or failover box shares its channel selector's
    // binding except for the last number, 6 instead of 0. Processing outputs are numbered after
    // the eight inputs, so output box [0][0] has 8 and output processing meter [2] has 10.
    for (const BindingCase& cCase : std::vector<BindingCase>{
             {"first analogue type", cPanel.m_pcAnalogueOutSourceType[0], {lID, -1, 0, 55, 0, 0}, {0}},
             {"last analogue channel", cPanel.m_pcAnalogueOutSourceChannel[7], {lID, -1, 0, 56, 7, 0}, {0}},
             {"AES type", cPanel.m_pcAESOutSourceType[3], {lID, -1, 0, 57, 3, 0}, {0}},
             {"last Dante channel", cPanel.m_pcDanteOutSourceChannel[15], {lID, -1, 0, 60, 15, 0}, {0}},
             {"failover type", cPanel.m_pcFailoverSourceType[7][2], {lID, -1, 7, 65, 2, 0}, {64}},
             {"failover channel", cPanel.m_pcFailoverSourceChannel[0][1], {lID, -1, 0, 66, 1, 0}, {64}},
             {"upgrade firmware", cPanel.m_cSystem.pcUpgradeFirmware, {lID, -1, 0, 12, 0, 0}, {4}},
             {"lock", cPanel.m_cSystem.pcLock, {lID, -1, 0, 32, 0, 0}, {4}},
             {"apply", cPanel.m_cSystem.pcApply, {lID, -1, 0, 71, 0, 0}, {4}},
             {"first analogue input meter", cPanel.m_pcAnalogueInputMeter[0], {lID, 0, 7, 0, 0, 0}, {4}},
             {"last Dante input meter", cPanel.m_pcDanteInputMeter[15], {lID, 15, 7, 0, 0, 0}, {4}},
             {"output processing meter", cPanel.m_pcOutputProcMeter[2], {lID, 10, 7, 0, 0, 0}, {4}},
             {"analogue output meter", cPanel.m_pcAnalogueOutputMeter[2], {lID, 2, 7, 0, 0, 0}, {4}},
             {"failover box", cPanel.m_pcFailoverSourceBox[5][2], {lID, -1, 5, 66, 2, 6}, {4}},
             {"input box", cPanel.m_pcInputSourceBox[7][3], {lID, 7, 17, 0, 3, 6}, {4}},
             {"output box", cPanel.m_pcOutputSourceBox[0][0], {lID, 8, 17, 0, 0, 6}, {4}},
             {"Dante output box", cPanel.m_pcDanteOutputSourceBox[15], {lID, -1, 0, 60, 15, 6}, {4}}})
    {
        // Adds the row's name to any failure message, since all rows share the same two
        // expectations.
        SCOPED_TRACE(cCase.pchName);
        EXPECT_TRUE(cCase.pcControl->m_cBinding.bEquals(cCase.cBinding));
        EXPECT_EQ(vecPagesOf(m_cPanel, cCase.pcControl), cCase.vecPages);
    }
    // The routing types offer every source, the failover types none past the network; a fresh panel offers the
    // network's 16 channels on every Dante row only.
    EXPECT_EQ(ulItems(cPanel.m_pcDanteOutSourceType[0]), 7u);
    EXPECT_EQ(cPanel.m_pcDanteOutSourceType[0]->m_vItemText.back(), CXPString("Output Proc."));
    EXPECT_EQ(ulItems(cPanel.m_pcFailoverSourceType[3][1]), 4u);
    EXPECT_EQ(cPanel.m_pcFailoverSourceType[3][1]->m_vItemText.back(), CXPString("Dante in."));
    EXPECT_EQ(ulItems(cPanel.m_pcAnalogueOutSourceChannel[7]), 8u);
    EXPECT_EQ(ulItems(cPanel.m_pcAESOutSourceChannel[0]), 8u);
    EXPECT_EQ(ulItems(cPanel.m_pcDanteOutSourceChannel[15]), 16u);
    EXPECT_EQ(cPanel.m_pcDanteOutSourceChannel[15]->m_vItemText.back(), CXPString("Channel 16"));
    EXPECT_EQ(ulItems(cPanel.m_pcFailoverSourceChannel[7][2]), 8u);
    // The meters show live levels; the boxes start in the colours of the sources a fresh unit has.
    const std::vector<CBaseControl*>& vecMeters = m_cPanel.cGetMeterControls();
    EXPECT_NE(std::find(vecMeters.begin(), vecMeters.end(), cPanel.m_pcDanteOutputMeter[15]), vecMeters.end());
    // Cyan, green and blue stand for types 3, 2 and 1, so on a fresh unit the network comes first
    // in a failover channel and the analogue source last.
    EXPECT_EQ(cPanel.m_pcFailoverSourceBox[0][0]->m_cHighlightColour, CYAN);
    EXPECT_EQ(cPanel.m_pcFailoverSourceBox[0][1]->m_cHighlightColour, GREEN);
    EXPECT_EQ(cPanel.m_pcFailoverSourceBox[7][2]->m_cHighlightColour, BLUE);
    EXPECT_EQ(cPanel.m_pcAESOutputSourceBox[7]->m_cHighlightColour, PURPLE);
    // Rows 7 and 8 straddle the border: only the first eight of the sixteen Dante outputs start
    // with a source, the ninth is unused.
    EXPECT_EQ(cPanel.m_pcDanteOutputSourceBox[7]->m_cHighlightColour, PURPLE);
    EXPECT_EQ(cPanel.m_pcDanteOutputSourceBox[8]->m_cHighlightColour, BLACK);
    EXPECT_EQ(cPanel.m_pcInputSourceBox[3][3]->m_cHighlightColour, BLACK);
}

// At 840 by 700: the worked examples of the routing, failover and System pages.
TEST_F(CWuxControlPanelRoutingTest, TheRoutingFailoverAndSystemPagesLayOutAtTheConstructedSize)
{
    const CWCP& cPanel = m_cPanel;
    // Rectangles are left, top, right, bottom. Analogue and AES rows step by 30 (147 + 7 * 30 =
    // 357), Dante rows by 34 (149 + 15 * 34 = 659). Failover channels stand four to a row, 210
    // apart, with the second row 300 lower and priorities 70 apart, so channel selector [7][2] is
    // at 27 + 3 * 210 = 657 and 185 + 300 + 2 * 70 = 625. Meters step by 35, eight to a band. A
    // source box starts 17 left of its meter, and boxes stack upwards from the meter's foot: 644,
    // then 610 two places higher.
    vExpectPlaced({{"first analogue type", cPanel.m_pcAnalogueOutSourceType[0], {40, 147, 215, 163}},
                   {"first analogue channel", cPanel.m_pcAnalogueOutSourceChannel[0], {225, 147, 400, 163}},
                   {"last analogue type", cPanel.m_pcAnalogueOutSourceType[7], {40, 357, 215, 373}},
                   {"first AES type", cPanel.m_pcAESOutSourceType[0], {40, 447, 215, 463}},
                   {"last AES channel", cPanel.m_pcAESOutSourceChannel[7], {225, 657, 400, 673}},
                   {"first Dante type", cPanel.m_pcDanteOutSourceType[0], {460, 149, 635, 165}},
                   {"last Dante channel", cPanel.m_pcDanteOutSourceChannel[15], {645, 659, 820, 675}},
                   {"first failover type", cPanel.m_pcFailoverSourceType[0][0], {27, 160, 183, 175}},
                   {"first failover channel", cPanel.m_pcFailoverSourceChannel[0][0], {27, 185, 183, 200}},
                   {"failover 4, priority 2", cPanel.m_pcFailoverSourceType[3][1], {657, 230, 813, 245}},
                   {"failover 5, priority 1", cPanel.m_pcFailoverSourceType[4][0], {27, 460, 183, 475}},
                   {"last failover channel", cPanel.m_pcFailoverSourceChannel[7][2], {657, 625, 813, 640}},
                   {"IP address", cPanel.m_cSystem.pcIPAddress, {316, 445, 416, 460}},
                   {"Advanced", cPanel.m_cSystem.pcAdvanced, {466, 445, 516, 460}},
                   {"DHCP", cPanel.m_cSystem.pcDHCP, {341, 463, 351, 473}},
                   {"prefix", cPanel.m_cSystem.pcSubnet, {371, 476, 416, 491}},
                   {"Apply", cPanel.m_cSystem.pcApply, {466, 465, 516, 480}},
                   {"lock", cPanel.m_cSystem.pcLock, {296, 541, 416, 556}},
                   {"upgrade firmware", cPanel.m_cSystem.pcUpgradeFirmware, {296, 566, 416, 581}},
                   {"first analogue input meter", cPanel.m_pcAnalogueInputMeter[0], {27, 100, 35, 180}},
                   {"last analogue input meter", cPanel.m_pcAnalogueInputMeter[7], {272, 100, 280, 180}},
                   {"ninth Dante input meter", cPanel.m_pcDanteInputMeter[8], {27, 460, 35, 540}},
                   {"first failover meter", cPanel.m_pcFailoverInputMeter[0], {27, 580, 35, 660}},
                   {"first input processing meter", cPanel.m_pcInputProcMeter[0], {307, 100, 315, 180}},
                   {"last output processing meter", cPanel.m_pcOutputProcMeter[7], {552, 220, 560, 300}},
                   {"first analogue output meter", cPanel.m_pcAnalogueOutputMeter[0], {587, 100, 595, 180}},
                   {"last Dante output meter", cPanel.m_pcDanteOutputMeter[15], {832, 460, 840, 540}},
                   {"failover box 1", cPanel.m_pcFailoverSourceBox[0][0], {10, 644, 24, 660}},
                   {"failover box 3", cPanel.m_pcFailoverSourceBox[0][2], {10, 610, 24, 626}},
                   {"input box 4", cPanel.m_pcInputSourceBox[0][3], {290, 113, 304, 129}},
                   {"last Dante output box", cPanel.m_pcDanteOutputSourceBox[15], {815, 524, 829, 540}}});
    // A taller panel moves the AES rows and the lower failover channels down by half the growth and spreads the
    // rows; the System page's bands grow by a fifth of it.
    m_cPanel.vSetSize(CXPRect{0, 0, 840, 900});
    // The growth is 200, a fifth of it 40. The System page's bands go from 120 to 160 apart, so
    // the second starts at 100 + 160 = 260, and the meters grow from 80 to 120 high. The fifth
    // band's meters end at 100 + 4 * 160 + 120 = 860, where the first box ends too; a box stays a
    // fifth of its meter, 24 instead of 16.
    vExpectPlaced({{"first AES type", cPanel.m_pcAESOutSourceType[0], {40, 553, 215, 569}},
                   {"last Dante type", cPanel.m_pcDanteOutSourceType[15], {460, 845, 635, 861}},
                   {"failover 5, priority 1", cPanel.m_pcFailoverSourceType[4][0], {27, 560, 183, 575}},
                   {"first AES input meter", cPanel.m_pcAESInputMeter[0], {27, 260, 35, 380}},
                   {"first failover box", cPanel.m_pcFailoverSourceBox[0][0], {10, 836, 24, 860}}});
}

TEST_F(CWuxControlPanelRoutingTest, TheSystemPageShowsTheNetworkBlockWhileItIsEdited)
{
    struct VisibleCase
    {
        const char* pchName;
        uint32_t ulPage;
        bool bNetworkEdit;
        CBaseControl* pcControl;
        bool bVisible;
    };
    const CWCP& cPanel = m_cPanel;
    // Two conditions are crossed here. A control must be on the shown page, and DHCP, the prefix
    // and Apply also need the edit to be on. The IP address and Advanced show without it, as
    // Advanced is the way into the edit.
    for (const VisibleCase& cCase : std::vector<VisibleCase>{
             {"routing selector", 0, false, cPanel.m_pcDanteOutSourceChannel[15], true},
             {"routing selector elsewhere", 64, false, cPanel.m_pcDanteOutSourceChannel[15], false},
             {"failover selector", 64, false, cPanel.m_pcFailoverSourceType[7][2], true},
             {"failover selector elsewhere", 4, false, cPanel.m_pcFailoverSourceType[7][2], false},
             {"meter", 4, false, cPanel.m_pcOutputProcMeter[3], true},
             {"meter elsewhere", 1, false, cPanel.m_pcOutputProcMeter[3], false},
             {"box", 4, false, cPanel.m_pcDanteOutputSourceBox[9], true},
             {"lock", 4, false, cPanel.m_cSystem.pcLock, true},
             {"firmware offline", 4, false, cPanel.m_cSystem.pcUpgradeFirmware, false},
             {"IP address", 4, false, cPanel.m_cSystem.pcIPAddress, true},
             {"Advanced", 4, false, cPanel.m_cSystem.pcAdvanced, true},
             {"DHCP", 4, false, cPanel.m_cSystem.pcDHCP, false},
             {"prefix", 4, false, cPanel.m_cSystem.pcSubnet, false},
             {"Apply", 4, false, cPanel.m_cSystem.pcApply, false},
             {"DHCP editing", 4, true, cPanel.m_cSystem.pcDHCP, true},
             {"Apply editing", 4, true, cPanel.m_cSystem.pcApply, true},
             {"Apply editing elsewhere", 0, true, cPanel.m_cSystem.pcApply, false}})
    {
        SCOPED_TRACE(cCase.pchName);
        // The flag is written straight into the device before the page is set, so the page is
        // shown with this row's state and not with the one left by the row before.
        m_cDevice.m_bNetworkEditEnabled = cCase.bNetworkEdit;
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(cCase.pcControl->bIsVisible(), cCase.bVisible);
    }
    // The lock button names what a press does, as the page last showed.
    EXPECT_EQ(cPanel.m_cSystem.pcLock->m_strText, CXPString("Lock Device"));
    // A PIN other than zero turns the text to "Unlock Device", but writing the field does not
    // refresh the button. It keeps its old text until vSetPage shows the System page again; the
    // loop above left the panel on page 0.
    m_cDevice.m_cDeviceInfo.usPinCode = 1234;
    EXPECT_EQ(cPanel.m_cSystem.pcLock->m_strText, CXPString("Lock Device"));
    m_cPanel.vSetPage(CWCP::PAGE_SYSTEM);
    EXPECT_EQ(cPanel.m_cSystem.pcLock->m_strText, CXPString("Unlock Device"));
}

TEST_F(CWuxControlPanelRoutingTest, SourceTypesRefillTheChannelListsAndRecolourTheBoxes)
{
    CWCP& cPanel = m_cPanel;
    cPanel.vSetPage(CWCP::PAGE_OUTPUT_ROUTING);
    // A network source keeps a channel past the eighth; any other type takes the eighth instead.
    CComboBoxControl* pcDanteType = cPanel.m_pcDanteOutSourceType[2];
    CComboBoxControl* pcDanteChannel = cPanel.m_pcDanteOutSourceChannel[2];
    vChoose(pcDanteType, 3);
    vChoose(pcDanteChannel, 12);
    EXPECT_EQ(lValueOf(m_cDevice, -1, 0, 60, 2), 12);
    EXPECT_EQ(cPanel.m_pcDanteOutputSourceBox[2]->m_cHighlightColour, CYAN);
    // Channel values count from zero and the box counts from one, so value 12 reads "13".
    EXPECT_EQ(cPanel.m_pcDanteOutputSourceBox[2]->strFormatValue(), "13");
    vChoose(pcDanteType, 1);
    EXPECT_EQ(lValueOf(m_cDevice, -1, 0, 59, 2), 1);
    // Type 1 offers only values 0 to 7. The stored 12 no longer fits and becomes 7, the last one
    // in the shortened list.
    EXPECT_EQ(lValueOf(m_cDevice, -1, 0, 60, 2), 7);
    EXPECT_EQ(ulItems(pcDanteChannel), 8u);
    EXPECT_EQ(cPanel.m_pcDanteOutputSourceBox[2]->m_cHighlightColour, BLUE);
    // An analogue output taking the network offers its 16 channels and keeps its channel; the other rows stay.
    vChoose(cPanel.m_pcAnalogueOutSourceChannel[4], 5);
    vChoose(cPanel.m_pcAnalogueOutSourceType[4], 3);
    EXPECT_EQ(ulItems(cPanel.m_pcAnalogueOutSourceChannel[4]), 16u);
    EXPECT_EQ(ulItems(cPanel.m_pcAnalogueOutSourceChannel[3]), 8u);
    EXPECT_EQ(lValueOf(m_cDevice, -1, 0, 56, 4), 5);
    EXPECT_EQ(cPanel.m_pcAnalogueOutputSourceBox[4]->strFormatValue(), "6");
    // The AES row with the same index must keep its colour: a change recolours the box of its own
    // kind of output only.
    EXPECT_EQ(cPanel.m_pcAESOutputSourceBox[4]->m_cHighlightColour, PURPLE);
    // An unused source names no input.
    vChoose(cPanel.m_pcAnalogueOutSourceType[4], 0);
    EXPECT_EQ(cPanel.m_pcAnalogueOutputSourceBox[4]->strFormatValue(), "");
    EXPECT_EQ(ulItems(cPanel.m_pcAnalogueOutSourceChannel[4]), 8u);

    // The last failover entry: the network's 16 channels and back to 8, its box coloured by the type.
    cPanel.vSetPage(CWCP::PAGE_FAILOVER);
    // The first two entries get type 2 so that the third stays in use. An analogue type in the
    // first entry would blank it, as shown further down.
    vChoose(cPanel.m_pcFailoverSourceType[7][0], 2);
    vChoose(cPanel.m_pcFailoverSourceType[7][1], 2);
    vChoose(cPanel.m_pcFailoverSourceType[7][2], 3);
    EXPECT_EQ(ulItems(cPanel.m_pcFailoverSourceChannel[7][2]), 16u);
    EXPECT_EQ(cPanel.m_pcFailoverSourceBox[7][2]->m_cHighlightColour, CYAN);
    vChoose(cPanel.m_pcFailoverSourceType[7][2], 2);
    EXPECT_EQ(ulItems(cPanel.m_pcFailoverSourceChannel[7][2]), 8u);
    EXPECT_EQ(cPanel.m_pcFailoverSourceBox[7][2]->m_cHighlightColour, GREEN);
    // Clearing the recorded events here makes sure that the redraw found below comes from the next
    // choice and not from an earlier one.
    m_cServices.cWindow().vClearEvents();
    vChoose(cPanel.m_pcFailoverSourceChannel[7][2], 6);
    EXPECT_EQ(lValueOf(m_cDevice, -1, 7, 66, 2), 6);
    EXPECT_EQ(cPanel.m_pcFailoverSourceBox[7][2]->strFormatValue(), "7");
    // The box's new number is painted: the whole panel redraws.
    const std::vector<CUIEvent> vecEvents = m_cServices.cWindow().cEvents();
    // Other events may stand before or after the redraw. The panel ID is compared as well, so a
    // redraw meant for another panel does not count.
    EXPECT_TRUE(std::any_of(vecEvents.begin(), vecEvents.end(),
                            [&cPanel](const CUIEvent& cEvent) {
                                return cEvent.ulCode == CORE_MESSAGE_REDRAW_PANEL_ALL &&
                                       cEvent.ulData1 == cPanel.ulGetPanelID();
                            }));
    // An analogue source first leaves a failover channel no fallback: the later entries go unused.
    vChoose(cPanel.m_pcFailoverSourceType[7][0], 1);
    // The third entry falls from type 2 to 0 although only the first was touched. Its box turns
    // black and loses the "7" it showed a moment ago.
    EXPECT_EQ(lValueOf(m_cDevice, -1, 7, 65, 2), 0);
    EXPECT_EQ(cPanel.m_pcFailoverSourceBox[7][0]->m_cHighlightColour, BLUE);
    EXPECT_EQ(cPanel.m_pcFailoverSourceBox[7][2]->m_cHighlightColour, BLACK);
    EXPECT_EQ(cPanel.m_pcFailoverSourceBox[7][2]->strFormatValue(), "");
    // An input's and an output's source rows frame their boxes too.
    vDispatch(cEdit(m_cDevice, 2, CWuxDevice::OBJECT_SOURCE_SELECT, 1, 1, 0, VALUE_MULTIPLE, 1));
    vDispatch(cEdit(m_cDevice, 2, CWuxDevice::OBJECT_SOURCE_SELECT, 0, 1, 0, VALUE_MULTIPLE, 3));
    vDispatch(cEdit(m_cDevice, 9, CWuxDevice::OBJECT_SOURCE_SELECT, 1, 0, 0, VALUE_MULTIPLE, 2));
    EXPECT_EQ(cPanel.m_pcInputSourceBox[2][1]->m_cHighlightColour, BLUE);
    EXPECT_EQ(cPanel.m_pcInputSourceBox[2][1]->strFormatValue(), "4");
    EXPECT_EQ(cPanel.m_pcOutputSourceBox[1][0]->m_cHighlightColour, GREEN);
    // A type a list does not take leaves it as it was.
    cPanel.vFillRoutingChannelList(4, 7, 2, 5);
    cPanel.vFillRoutingChannelList(3, 0, 0, 9);
    EXPECT_EQ(ulItems(cPanel.m_pcFailoverSourceChannel[7][2]), 8u);
    EXPECT_EQ(ulItems(cPanel.m_pcDanteOutSourceChannel[0]), 16u);
    cPanel.vSetSourceTypeColour(6, 7, 3, 5);
    // The extra parentheses keep the commas of the braced colour from being read as separate macro
    // arguments.
    EXPECT_EQ(cPanel.m_pcOutputSourceBox[7][3]->m_cHighlightColour, (CXPColour{255, 255, 165, 0}));
    // An unknown type is not ignored here, unlike in the channel lists: it sets black. The orange
    // set just before proves that the call did it.
    cPanel.vSetSourceTypeColour(6, 7, 3, 9);
    EXPECT_EQ(cPanel.m_pcOutputSourceBox[7][3]->m_cHighlightColour, BLACK);
}

// A routing or failover choice is one undo step; undo and redo replay it, its list and its box.
TEST_F(CWuxControlPanelRoutingTest, RoutingAndFailoverChoicesAreUndoneAndRedone)
{
    CWCP& cPanel = m_cPanel;
    cPanel.vSetPage(CWCP::PAGE_OUTPUT_ROUTING);
    const int32_t lTypeBefore = lValueOf(m_cDevice, -1, 0, 57, 1);
    // If the row already had type 3, choosing it would change nothing and the undo below would
    // prove nothing.
    ASSERT_NE(lTypeBefore, 3);
    vChoose(cPanel.m_pcAESOutSourceType[1], 3);
    EXPECT_EQ(ulItems(cPanel.m_pcAESOutSourceChannel[1]), 16u);
    m_cCore.vUndo(1);
    // The queue must run after an undo or redo too, before the value and the list are compared.
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(lValueOf(m_cDevice, -1, 0, 57, 1), lTypeBefore);
    // One undo step has to bring back both the type and the list length that followed from it,
    // from 16 to 8.
    EXPECT_EQ(ulItems(cPanel.m_pcAESOutSourceChannel[1]), 8u);
    m_cCore.vRedo(1);
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(lValueOf(m_cDevice, -1, 0, 57, 1), 3);

    cPanel.vSetPage(CWCP::PAGE_FAILOVER);
    vChoose(cPanel.m_pcFailoverSourceType[2][0], 2);
    // Read after the type is chosen, because a change of type can itself move the channel, as the
    // clamp from 12 to 7 shows.
    const int32_t lChannelBefore = lValueOf(m_cDevice, -1, 2, 66, 0);
    ASSERT_NE(lChannelBefore, 4);
    vChoose(cPanel.m_pcFailoverSourceChannel[2][0], 4);
    m_cCore.vUndo(1);
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(lValueOf(m_cDevice, -1, 2, 66, 0), lChannelBefore);
    // The type was chosen in a step of its own, so undoing one step takes back the channel and
    // leaves type 2 in place.
    EXPECT_EQ(lValueOf(m_cDevice, -1, 2, 65, 0), 2);
    m_cCore.vRedo(1);
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(lValueOf(m_cDevice, -1, 2, 66, 0), 4);
}

TEST_F(CWuxControlPanelRoutingTest, TheNetworkFieldsShowTheAddressAndEditACopy)
{
    m_cDevice.m_strIPAddress = "127.0.0.5";
    m_cPanel.vSetPage(CWCP::PAGE_SYSTEM);
    const CSystemPage& cSystem = m_cPanel.m_cSystem;
    EXPECT_EQ(cSystem.pcIPAddress->strFormatValue(), "127.0.0.5");
    std::vector<CXPRect> vecRects;
    const CXPPoint cAdvanced{cSystem.pcAdvanced->m_cRect.left + 2, cSystem.pcAdvanced->m_cRect.top + 2};
    // The press and release go to the panel, not to the button, so the panel's own search for the
    // control under the pointer is covered as well.
    m_cPanel.vMouseEvent(MOUSE_LEFT_DOWN, cAdvanced, 0, vecRects, 0);
    m_cPanel.vMouseEvent(MOUSE_LEFT_UP, cAdvanced, 0, vecRects, 0);
    m_cServices.cQueue().ulRunPending();
    EXPECT_TRUE(m_cDevice.bIsNetworkEditEnabled());
    EXPECT_TRUE(cSystem.pcApply->bIsVisible());
    // The edit starts from the address the unit is reached at, on a /16.
    EXPECT_EQ(cSystem.pcIPAddress->strFormatValue(), "127.0.0.5");
    EXPECT_EQ(lValueOf(m_cDevice, -1, 0, 70), 16);
    EXPECT_EQ(lValueOf(m_cDevice, -1, 0, 67), 1);
    EXPECT_EQ(lValueOf(m_cDevice, -1, 0, 68), 1);
    // Number 12 is what the upgrade firmware button is bound to. It must stay 0, so opening the
    // edit has not set off that button's action.
    EXPECT_EQ(lValueOf(m_cDevice, -1, 0, 12), 0);
}

TEST_F(CWuxControlPanelRoutingTest, ARightPressUnderTheSelectedChannelsGraphOpensItsMenu)
{
    // An empty oChannel means that no menu opens at the point.
    struct MenuCase
    {
        uint32_t ulPage;
        uint32_t ulView;
        uint32_t ulChannel;
        CXPPoint cPoint;
        std::optional<uint32_t> oChannel;
    };
    // The upper edge is taken from the graphs themselves, since it depends on the view: the EQ
    // view starts at its graph's top, the DEQ view at the other graph's.
    const int32_t lEQTop = m_cPanel.m_pcEQGraph[0]->m_cRect.top;
    const int32_t lDEQTop = m_cPanel.m_pcDEQGraph->m_cRect.top;
    // The points sit on both sides of each edge: x opens the menu from 6 to 837 but not at 5 or
    // 838, and y from the graph's top to 694 but not one above it or at 695. Page 3 gives no
    // channel even for a point that works on page 2.
    for (const MenuCase& cCase : std::vector<MenuCase>{{1, CWCP::VIEW_EQ, 2, {6, lEQTop}, 2u},
                                                       {1, CWCP::VIEW_EQ, 2, {837, 694}, 2u},
                                                       {1, CWCP::VIEW_EQ, 2, {5, 300}, std::nullopt},
                                                       {1, CWCP::VIEW_EQ, 2, {838, 300}, std::nullopt},
                                                       {1, CWCP::VIEW_EQ, 2, {300, 695}, std::nullopt},
                                                       {1, CWCP::VIEW_EQ, 2, {300, lEQTop - 1}, std::nullopt},
                                                       {1, CWCP::VIEW_DEQ, 3, {300, lDEQTop}, 3u},
                                                       {2, CWCP::VIEW_EQ, 12, {400, 400}, 12u},
                                                       {3, CWCP::VIEW_EQ, 12, {400, 400}, std::nullopt}})
    {
        SCOPED_TRACE(cCase.cPoint.x);
        m_cPanel.vSelectChannel(cCase.ulChannel);
        m_cPanel.vSetInputPageView(cCase.ulView);
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(m_cPanel.oGetMenuChannel(cCase.cPoint), cCase.oChannel);
    }
}

TEST_F(CWuxControlPanelRoutingTest, ThePagesPaintTheirGroupsHeadingsAndRowNumbers)
{
    // The first list must be painted and the second must not. "DHCP" and "Subnet Mask : " are
    // ruled out on page 4 because the network edit is off.
    for (const PaintCase& cCase : std::vector<PaintCase>{
             {0, 0, {"Analogue Outputs", "AES Outputs", "Dante Outputs", "1", "8", "16"}, {"Failover Channel 1"}},
             {64, 0, {"Failover Channel 1", "Failover Channel 8", "Priority 1", "Priority 3"}, {"Dante Outputs"}},
             {3, 0, {"Presets", "Current Settings", "Preset Library", "Mute On Recall", "Recall Outputs"}, {}},
             {4,
              0,
              {"Information", "Analogue Inputs", "Failover Inputs", "Input Processing", "Output Processing",
               "Dante Outputs", "16", "IP : "},
              {"DHCP", "Subnet Mask : "}}})
    {
        SCOPED_TRACE(cCase.ulPage);
        vExpectPainted(vecPainted(cCase.ulPage), cCase);
    }
    // Unlike vecPainted, this returns each text with its rectangle and font size, so positions can
    // be checked too.
    auto fnDescribed = [this](uint32_t ulPage)
    {
        m_cPanel.vSetPage(ulPage);
        CRecordingGraphicsContext cPage;
        m_cPanel.vDrawPanel(cPage, CXPRect{0, 0, CWCP::PANEL_WIDTH, CWCP::PANEL_HEIGHT});
        return cPage.vecDescribe();
    };
    // The routing page numbers each row left of its type selector, centred.
    const std::vector<std::string> vecDescribed = fnDescribed(CWCP::PAGE_OUTPUT_ROUTING);
    // The rectangle is given as left, top, width and height. 440 + 20 ends at 460, where the Dante
    // type selector starts, and 659 with height 16 matches that row's selector.
    EXPECT_TRUE(bHas(vecDescribed, "text 440 659 20 16 9 \"16\""));
    EXPECT_TRUE(bHas(vecDescribed, "text 40 107 175 20 9 \"Analogue Outputs\""));
    // A failover channel's heading stands 20 above its frame; the information box takes the System page's middle
    // third below half height.
    EXPECT_TRUE(bHas(fnDescribed(CWCP::PAGE_FAILOVER), "text 17 110 176 230 12 \"Failover Channel 1\""));
    // The middle third of 840 runs from 280 to 560 and half of 700 is 350. The heading is inset 15
    // on both sides and 5 from the top, giving 295, 355 and a width of 250.
    EXPECT_TRUE(bHas(fnDescribed(CWCP::PAGE_SYSTEM), "text 295 355 250 20 12 \"Information\""));
    // A dirty rectangle away from every group paints the page colour alone.
    CRecordingGraphicsContext cAway;
    // The panel is still on the System page. The rectangle ends at x 5, left of the first boxes at
    // 10, and starts at 690, below the lowest meters, which end at 660.
    m_cPanel.vDrawPanel(cAway, CXPRect{0, 690, 5, 700});
    EXPECT_TRUE(cAway.vecTexts().empty());
}
