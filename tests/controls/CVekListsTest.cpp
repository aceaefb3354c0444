/*
 * Checks the lists with which the Vek pages of a Vyb panel are edited: gain targets, source
 * states, the sources of a state, and timed presets. The lists get their mouse events directly,
 * and text goes in through the editor that a double-click opens in the fake view. Edits made in a
 * list land in the pane data held by the device, so that data is put into m_apcPanes first. The
 * last test works through CWallPanelTargetLists, which changes the vectors and the lists together.
 */
#include "controls/CDevicePresetListControl.h"
#include "controls/CVekGainInfoListControl.h"
#include "controls/CVekSourceListControls.h"
#include "core/CCore.h"
#include "devices/wallpanels/CVybDevice.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "panels/wallpanels/CWallPanelTargetLists.h"
#include "support/CFakePanelView.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTargetTestDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tuple>

using testing::ElementsAre;

namespace
{
class CVekEditorPanel : public CBaseControlPanel
{
public:
    using CBaseControlPanel::CBaseControlPanel;
    CXPString strGetTitle() override { return "Editor"; }
};

// A Vyb panel (type 406) whose selected page is a Vek page. The lists lie at the origin, 300 wide: rows from
// y 2, 14 high.
class CVekListsTest : public testing::Test
{
protected:
    CVekListsTest()
    {
        m_cPanel.vSetView(&m_cView);
        m_cCore.vAddDevice(m_cCore.pcCreateDevice(406, 0, "", ""), 0, false);
        // The core keeps the device; this pointer does not own it. The cast gives null if the core
        // made another type, and the next line would then write through a null pointer.
        m_pcVyb = dynamic_cast<CVybDevice*>(m_cCore.cGetDevices()[0].get());
        m_pcVyb->m_aulPageTable[0] = 0x00000300 | 6;
        m_pcVyb->m_aulPageTable[1] = 0x01000300 | 7;
    }
    CControlBinding cBinding(int32_t lParameter) const
    {
        return CControlBinding(static_cast<int32_t>(m_pcVyb->m_ulDeviceID), -1, 0, lParameter, 0, 0);
    }
    void vMouse(CBaseControl& cControl, int32_t lType, int32_t lX, int32_t lY)
    {
        std::vector<CXPRect> vecRects;
        cControl.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, 0);
    }
    // Double-clicks the point and types the text into the editor that opens.
    void vType(CBaseControl& cControl, int32_t lX, int32_t lY, const std::string& strText)
    {
        // One more editor than before proves that this double-click opened it, so back() is the
        // right one. A failing ASSERT leaves only this helper, and the calling test goes on.
        const size_t ulOpened = m_cView.m_cEditors.size();
        vMouse(cControl, MOUSE_DOUBLE_CLICK, lX, lY);
        ASSERT_EQ(m_cView.m_cEditors.size(), ulOpened + 1);
        m_cView.m_cEditors.back().pcDelegate->vHandOver(strText, false);
    }

    // The order matters: members are built from top to bottom and torn down in reverse, so the
    // services are there before the core and outlast it, and the core outlasts the panel that
    // points to it.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CVekEditorPanel m_cPanel{&m_cCore};
    CFakePanelView m_cView;
    CVybDevice* m_pcVyb = nullptr;
};
} // namespace

// All-zero and all-FF MACs are well formed but count as not in use; a last byte of 0F is enough to
// make one used. Five groups are no MAC, and 256 does not fit a byte of an IP address. Colons pass
// between IP bytes here, although the gain list refuses them when typed.
TEST_F(CVekListsTest, TheAddressTestsTellValidAndUsedAddressesApart)
{
    struct CCase
    {
        const char* pchText;
        bool bValidMAC;
        bool bMACInUse;
        bool bIPInUse;
    };
    for (const CCase& cCase :
         {CCase{"00:1B:50:00:00:21", true, true, false}, CCase{"FF:FF:FF:FF:FF:FF", true, false, false},
          CCase{"ff-ff-ff-ff-ff-ff", true, false, false}, CCase{"00:00:00:00:00:0F", true, true, false},
          CCase{"00.00.00.00.00.00", true, false, false}, CCase{"00:1B:50:00:00", false, false, false},
          CCase{"10:0:0:5", false, false, true}, CCase{"0-0-0-0", false, false, false},
          CCase{"256.1.1.1", false, false, false}})
    {
        SCOPED_TRACE(cCase.pchText);
        EXPECT_EQ(CVekCellListControl::bIsValidMAC(cCase.pchText), cCase.bValidMAC);
        EXPECT_EQ(CVekCellListControl::bIsMACInUse(cCase.pchText), cCase.bMACInUse);
        EXPECT_EQ(CVekCellListControl::bIsIPInUse(cCase.pchText), cCase.bIPInUse);
    }
}

TEST_F(CVekListsTest, TheGainInfoListLabelsUnusedAddressesWorksChannelBoxesAndTakesTypedAddresses)
{
    auto pcPane = std::make_unique<CVybVekGainChangeItemData>();
    pcPane->m_vChannels = {CVekGainTarget{{}, {10, 0, 0, 5}, 0x5}, CVekGainTarget{{0, 0x1B, 0x50, 0, 0, 0x21}, {}, 0},
                           CVekGainTarget{}};
    // Taken before the move: the pane object stays where it is when its unique_ptr goes to the
    // device, so the reference stays good.
    CVybVekGainChangeItemData& cPane = *pcPane;
    m_pcVyb->m_apcPanes[0] = std::move(pcPane);
    CVekGainInfoListControl cList(&m_cPanel, CXPRect{0, 0, 300, 250}, cBinding(116), 4, 0);
    for (const CVekGainTarget& cEntry : cPane.m_vChannels)
        cList.vAddEntry(cEntry);
    // Cells split what the four boxes leave; the last box ends at the row's end.
    EXPECT_EQ(cList.cGetCellRect(0, 0), (CXPRect{1, 2, 121, 16}));
    EXPECT_EQ(cList.cGetCellRect(0, 1), (CXPRect{121, 2, 243, 16}));
    EXPECT_EQ(cList.cGetBoxRect(0, 3).right, cList.cCalcRowRect(0).right);

    CRecordingGraphicsContext cContext;
    // An address not in use is labelled only where the entry's other address is used. The third
    // entry has neither, so both its cells show zeros.
    cList.vDraw(cContext, cList.m_cRect);
    EXPECT_THAT(cContext.vecTexts(), ElementsAre("10:0:0:5", "MAC not in use", "IP not in use", "00:1B:50:00:00:21",
                                                 "0:0:0:0", "00:00:00:00:00:00"));

    // A box press toggles that channel only and keeps the selection.
    vMouse(cList, MOUSE_LEFT_DOWN, 30, 35);
    // The press at y 35 selected row 2, as rows of 14 from y 2 put it at 30 to 44. This box is in
    // row 0: mask 0x5 with bit 1 flipped becomes 0x7, and row 2 stays selected.
    const CXPRect cBox = cList.cGetBoxRect(0, 1);
    vMouse(cList, MOUSE_LEFT_DOWN, cBox.left + 5, 8);
    EXPECT_EQ(cPane.m_vChannels[0].m_lChannelMask, 0x7);
    EXPECT_EQ(cList.m_ulSelectedRow, 2u);

    // Typed addresses: a dotted IPv4 address takes the place of the MAC; colons are refused on entry.
    vType(cList, 30, 22, "192.168.0.20");
    EXPECT_EQ(cPane.m_vChannels[1].m_cIPAddress, (IPv4Address{192, 168, 0, 20}));
    EXPECT_EQ(cPane.m_vChannels[1].m_cMAC, MACAddress{});
    vType(cList, 30, 22, "192:168:0:21");
    EXPECT_EQ(cPane.m_vChannels[1].m_cIPAddress, (IPv4Address{192, 168, 0, 20}));
    // x 200 lies in the MAC column (121 to 243) and y 36 in row 2. Dashes and small letters are
    // taken; the three groups typed next are refused and leave the address as it was.
    vType(cList, 200, 36, "00-1b-50-00-00-22");
    EXPECT_EQ(cPane.m_vChannels[2].m_cMAC, (MACAddress{0, 0x1B, 0x50, 0, 0, 0x22}));
    vType(cList, 200, 36, "00-1b-50");
    EXPECT_EQ(cPane.m_vChannels[2].m_cMAC, (MACAddress{0, 0x1B, 0x50, 0, 0, 0x22}));
}

TEST_F(CVekListsTest, ASourceSelectPagesStatesAndTheSelectedStatesSourcesAreEditedInPlace)
{
    auto pcPane = std::make_unique<CVybVekSourceSelectItemData>();
    pcPane->m_vStates = {{"Day", {CVekSourceTarget{}}}, {"Night", {CVekSourceTarget{}, CVekSourceTarget{}}}};
    CVybVekSourceSelectItemData& cPane = *pcPane;
    m_pcVyb->m_apcPanes[1] = std::move(pcPane);
    m_pcVyb->m_lSelectedPage = 1;
    CVekSourceSelectListControl cStates(&m_cPanel, CXPRect{0, 0, 150, 75}, cBinding(110), 0);
    CVekChannelSourceDataListControl cSources(&m_cPanel, CXPRect{0, 100, 300, 350}, cBinding(121), 4, 0);
    // Both lists get every state, but the sources list has rows only for the state selected in the
    // device: two entries added, one row for Day's single source.
    for (const CVekSourceState& cState : cPane.m_vStates)
    {
        cStates.vAddEntry(cState);
        cSources.vAddEntry(cState);
    }
    EXPECT_EQ(cStates.strGetRowText(1), "2. Night");
    EXPECT_EQ(cSources.ulGetRowCount(), 1u);

    // A press selects the state in the device: its sources fill the other list.
    vMouse(cStates, MOUSE_LEFT_DOWN, 50, 20);
    EXPECT_EQ(m_pcVyb->m_ulSelectedVekState, 1u);
    EXPECT_EQ(cSources.ulGetRowCount(), 2u);
    vType(cStates, 50, 20, "Evening");
    EXPECT_EQ(cPane.m_vStates[1].m_strName, "Evening");

    EXPECT_EQ(cSources.cGetCellRect(1, 2), (CXPRect{199, 116, 249, 130}));
    // The cases build on each other, all in row 1. Channels run from 1 to 4: 0 is raised to 1 and
    // 9 cut to 4, but -2 leaves the 4 instead of becoming 1. Of "3abc" the leading number counts.
    // A text that matches nothing keeps what was there, so "xyz" still shows Analog 3.
    const struct
    {
        uint32_t ulColumn;
        const char* pchTyped;
        const char* pchShown;
    } acCases[] = {{2, "0", "1"},          {2, "9", "4"},          {2, "-2", "4"},
                   {2, "3abc", "3"},       {2, "abc", "3"},        {3, "DANTE 1+2", "Dante 1 + 2"},
                   {3, "a 3", "Analog 3"}, {3, "xyz", "Analog 3"}, {0, "10.1.2.3", "10:1:2:3"}};
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchTyped);
        const CXPRect cCell = cSources.cGetCellRect(1, cCase.ulColumn);
        vType(cSources, cCell.left + 5, cCell.top + 5, cCase.pchTyped);
        EXPECT_EQ(cSources.strGetCellText(1, cCase.ulColumn).strGetString(), cCase.pchShown);
    }
}

// The rest of the word does not matter, so "ate3" finds Analog 3, while "xyz" names no family and
// gives an empty name. The list made for 4 has no Dante 7 and "d7" ends at Dante 1; the one for 8
// does have Dante 7 + 8. The list for 2 finds nothing for "a1".
TEST_F(CVekListsTest, TypedSourceNamesMatchTheNearestNameOfTheFamilyTheFirstLetterNames)
{
    CVekChannelSourceDataListControl cFour(&m_cPanel, CXPRect{0, 0, 300, 250}, cBinding(121), 4, 0);
    CVekChannelSourceDataListControl cEight(&m_cPanel, CXPRect{0, 0, 300, 250}, cBinding(121), 8, 0);
    CVekChannelSourceDataListControl cTwo(&m_cPanel, CXPRect{0, 0, 300, 250}, cBinding(121), 2, 0);
    for (const auto& [pcList, pchTyped, pchName] :
         {std::tuple{&cFour, "d3", "Dante 3"}, std::tuple{&cFour, "a1+2", "Analog 1 + 2"},
          std::tuple{&cFour, "analog 1", "Analog 1"}, std::tuple{&cFour, "ate3", "Analog 3"},
          std::tuple{&cFour, "xyz", ""}, std::tuple{&cEight, "d7+8", "Dante 7 + 8"},
          std::tuple{&cFour, "d7", "Dante 1"}, std::tuple{&cTwo, "a1", ""}})
    {
        SCOPED_TRACE(pchTyped);
        EXPECT_EQ(pcList->strMatchSourceName(pchTyped), pchName);
    }
}

TEST_F(CVekListsTest, TheVybEditorsListsOfVekEntriesStatesSourcesAndTimedPresetsFollowTheirEdits)
{
    CVekGainInfoListControl cChannels(&m_cPanel, CXPRect{0, 0, 300, 250}, cBinding(116), 4, 0);
    CVekSourceSelectListControl cStates(&m_cPanel, CXPRect{0, 0, 150, 75}, cBinding(110), 0);
    CVekChannelSourceDataListControl cSources(&m_cPanel, CXPRect{0, 100, 300, 350}, cBinding(121), 4, 0);
    CDevicePresetListControl cChosen(&m_cPanel, CXPRect{0, 0, 150, 150}, cBinding(78), 0);
    CDevicePresetListControl cOffered(&m_cPanel, CXPRect{0, 0, 150, 350}, cBinding(79), 0);
    CWallPanelTargetLists cLists(&m_cCore);
    cLists.m_pcVekChannels = &cChannels;
    cLists.m_pcVekStates = &cStates;
    cLists.m_pcVekSources = &cSources;
    cLists.m_pcTimedPresetsChosen = &cChosen;
    cLists.m_pcTimedPresetsAvailable = &cOffered;
    cLists.m_ulMaxStates = 4;

    // Removing from an empty entry list does nothing; a new entry names nothing yet.
    std::vector<CVekGainTarget> vChannels;
    cLists.vRemoveVekGainChannel(vChannels);
    cLists.vAddVekGainChannel(vChannels);
    cLists.vAddVekGainChannel(vChannels);
    ASSERT_EQ(cChannels.ulGetRowCount(), 2u);
    EXPECT_EQ(vChannels[1].m_lChannelMask, 0);
    cChannels.m_ulSelectedRow = 5;
    cLists.vRemoveVekGainChannel(vChannels);
    EXPECT_EQ(vChannels.size(), 2u);

    // A fifth state is refused without a word; a new source reads "Analog 1" on channel 1.
    auto pcPane = std::make_unique<CVybVekSourceSelectItemData>();
    std::vector<CVekSourceState>& vStates = pcPane->m_vStates;
    m_pcVyb->m_apcPanes[1] = std::move(pcPane);
    m_pcVyb->m_lSelectedPage = 1;
    for (int iState = 0; iState < 5; ++iState)
        cLists.vAddVekState(vStates);
    ASSERT_EQ(cStates.ulGetRowCount(), 4u);
    EXPECT_EQ(cStates.strGetRowText(3), "4. State 4");
    cStates.m_ulSelectedRow = 2;
    cLists.vAddVekSource(vStates);
    ASSERT_EQ(vStates[2].m_vSources.size(), 1u);
    // Setting the row by hand, without a press, does not reach the device, whose selected state
    // decides what the sources list shows.
    m_pcVyb->m_ulSelectedVekState = 2;
    EXPECT_EQ(cSources.ulGetRowCount(), 1u);
    EXPECT_EQ(cSources.strGetCellText(0, 3).strGetString(), "Analog 1");
    EXPECT_EQ(cSources.strGetCellText(0, 2).strGetString(), "1");
    // Taking a state out makes the first the selected row, as the device makes it its selected state.
    cLists.vRemoveVekState(vStates);
    EXPECT_EQ(vStates.size(), 3u);
    EXPECT_EQ(cStates.m_ulSelectedRow, 0u);
    // The state that held the one source is gone and the first state has none, so there is nothing
    // to remove; no state may go in its place.
    cSources.m_ulSelectedRow = 0;
    cLists.vRemoveVekSource(vStates);
    EXPECT_EQ(vStates.size(), 3u);

    // A timed preset takes one preset of a processor and no more of it.
    m_cCore.vAddDevice(std::make_unique<CTargetTestDevice>(&m_cCore, 70, 70), 0, false);
    std::vector<CPresetTarget> vPresets;
    cLists.vRefillTimedPresetLists(vPresets);
    ASSERT_EQ(cOffered.ulGetRowCount(), 2u);
    cLists.vAddTimedPreset(vPresets);
    EXPECT_EQ(vPresets.size(), 1u);
    // Both presets offered belong to the same processor, so taking one withdraws the other too,
    // and giving it back brings back both.
    EXPECT_EQ(cOffered.ulGetRowCount(), 0u);
    cLists.vRemoveTimedPreset(vPresets);
    EXPECT_TRUE(vPresets.empty());
    EXPECT_EQ(cOffered.ulGetRowCount(), 2u);
}
