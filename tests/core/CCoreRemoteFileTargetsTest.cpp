/*
 * Drives the remote-file editor from core messages down to list rows, and checks how entries
 * travel between an available list and the selected page item. Two devices are in the core before
 * a test starts. A test adds a page with one control, picks rows directly on the editor's list
 * controls, then runs core methods that act on those picks. Results are read twice: from the
 * item's own data and from the rows the editor shows. The order matters throughout, because a
 * method works on whatever page item, state and row are selected when it runs.
 */
#include "core/CCore.h"

#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CSourceSelectListControl.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "support/CScriptedServices.h"
#include "support/CTargetTestDevice.h"

#include <gtest/gtest.h>

namespace
{
// The remote-file editor's target lists and the core methods that move entries between them.
class CCoreRemoteFileTargetsTest : public testing::Test
{
protected:
    // Devices 5 and 6 differ in their last MAC value, 0xA and 0xB. The expected rows below lead
    // with these IDs, so changing one here changes nearly every expectation.
    void SetUp() override
    {
        for (const auto& [ulID, ucMAC] : {std::pair{5u, uint8_t{0xA}}, std::pair{6u, uint8_t{0xB}}})
            m_cCore.vAddDevice(std::make_unique<CTargetTestDevice>(&m_cCore, ulID, ucMAC), 0, false);
    }
    void vRun(int32_t lMethod, int32_t lValue = 0, const char* pchText = "", int32_t lIndex = 0)
    {
        // The index travels in the binding, not in the value. Renaming a state uses it to say
        // which state is meant, while the text carries the new name.
        CControlMessage cMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, lIndex, 0));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        cMessage.m_strText = pchText;
        std::vector<CXPRect> vecRects;
        m_cCore.vHandleControlMessage(cMessage, vecRects, nullptr, true, false, true);
    }
    // A page holding one control of the menu tag, selected.
    template <typename TItem> TItem& cAddItem(int32_t lTag)
    {
        vRun(CORE_METHOD_ADD_PAGE);
        // The menu answer has to be waiting before the add method runs, since the menu is answered
        // while that method is still executing.
        m_cServices.cWindow().vAnswerPopupMenu(lTag);
        vRun(CORE_METHOD_ADD_PAGE_ITEM);
        vRun(CORE_METHOD_SELECT_PAGE_ITEM, 0);
        // The new page is the last one in the file, and its only control is at index 0. Both casts
        // are to references, so a tag that produced another kind of item throws std::bad_cast
        // instead of handing back a wrong object.
        auto& cPage = dynamic_cast<CRemoteFileBasicPage&>(*m_cCore.cGetRemoteFile().m_vPages.back());
        return dynamic_cast<TItem&>(*cPage.m_vItems.back());
    }
    CRemoteFileConfigPanel& cEditor() { return *m_cCore.pcGetRemoteFileConfigPanel(); }
    // "<device id>:<channel>" or "<device id>:<channel>/<source>" for a cross-point, per row.
    template <typename TList> static std::string strRows(const TList& cList)
    {
        // Every row ends with a space, the last one included, which is why the expected strings do
        // too. A cross-point is told by object code 1: device 5, channel 3, index 1 becomes "5:3/1
        // ", and a plain channel stays "5:3 ".
        std::string strRows;
        for (const CGainTarget& cGain : cList.m_vecTargets)
            strRows += std::to_string(cGain.m_lDeviceID) + ":" + std::to_string(cGain.m_lChannel) +
                       (cGain.m_lObjectCode == 1 ? '/' + std::to_string(cGain.m_lIndex) : std::string()) + " ";
        return strRows;
    }

    // Declared before the core so that the scripted services exist when the core is constructed
    // and outlive it on destruction.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};
} // namespace

TEST_F(CCoreRemoteFileTargetsTest, APresetRecallTakesOnePresetPerDeviceAndGivesItBack)
{
    auto& cItem = cAddItem<CRemotePresetRecallItemData>(63);
    CDevicePresetListControl& cAvailable = *cEditor().pcGetPresetsAvailableList();
    EXPECT_EQ(cAvailable.ulGetRowCount(), 4u);
    // Row 1 is not the preset number: the entry in that row is preset 7, as the check after the
    // add shows.
    cAvailable.m_ulSelectedRow = 1;
    vRun(CORE_METHOD_ADD_PRESET_TO_ITEM);
    ASSERT_EQ(cItem.m_vPresets.size(), 1u);
    EXPECT_EQ(cItem.m_vPresets[0].m_ulPreset, 7u);
    // Neither preset of device 5 is offered any more; the selected row shows the entry after the added one.
    EXPECT_EQ(cAvailable.ulGetRowCount(), 2u);
    // The selection index is kept because row 1 still exists among the two rows left. The meters
    // test shows what happens when the row is gone.
    EXPECT_EQ(cAvailable.m_ulSelectedRow, 1u);
    EXPECT_EQ(cEditor().pcGetPresetsRecalledList()->ulGetRowCount(), 1u);
    // No row is picked in the recalled list first; the entry just added is the only one there.
    vRun(CORE_METHOD_REMOVE_PRESET_FROM_ITEM);
    EXPECT_TRUE(cItem.m_vPresets.empty());
    EXPECT_EQ(cAvailable.ulGetRowCount(), 4u);
}

TEST_F(CCoreRemoteFileTargetsTest, AGainComesFromAnOpenTreeAndACrossPointHoldsTheMaximumAtZero)
{
    auto& cItem = cAddItem<CRemoteGainChangeItemData>(64);
    CDeviceGainTreeviewControl& cTree = *cEditor().pcGetGainsAvailableTree();
    // Two device rows; nothing to add while a device row is selected.
    ASSERT_EQ(cTree.ulGetRowCount(), 2u);
    vRun(CORE_METHOD_ADD_GAIN_TO_ITEM);
    EXPECT_TRUE(cItem.m_vGains.empty());

    // Every group of device 5 open; the row above device 6 is the cross-point of input 1 into output 2.
    for (uint32_t ulNode = 0; ulNode < cTree.ulGetNodeCount(); ++ulNode)
        cTree.vSetNodeVisible(ulNode, cTree.pcGetNode(ulNode)->m_ulDeviceID == 5 || cTree.bIsNodeVisible(ulNode));
    // All 15 rows are 14 for device 5, its own row included, and the one closed row of device 6.
    // That last row has index 14, so ulRows - 2 = 13 is the final leaf of device 5.
    const uint32_t ulRows = cTree.ulGetRowCount();
    ASSERT_EQ(ulRows, 15u);
    cTree.m_ulSelectedRow = ulRows - 2;
    ASSERT_EQ(cTree.pcGetSelectedNode()->m_ulNodeType, CGainTreeNode::TARGET);

    // Set above zero beforehand so that the add has something to lower: 1200 must become 0 once a
    // cross-point is held.
    cItem.m_cSettings.m_lMaximum = 1200;
    vRun(CORE_METHOD_ADD_GAIN_TO_ITEM);
    // Channel 3 is the second output, because the device's two inputs take channels 0 and 1. The
    // part after the slash is the input, also counted from zero.
    EXPECT_EQ(strRows(*cEditor().pcGetGainsChangedList()), "5:3/1 ");
    EXPECT_EQ(cItem.m_cSettings.m_lMaximum, 0);
    // The open groups stay open: one leaf fewer.
    EXPECT_EQ(cTree.ulGetRowCount(), ulRows - 1);

    // Removed, the leaf returns shown beside its shown neighbour.
    vRun(CORE_METHOD_REMOVE_GAIN_FROM_ITEM);
    EXPECT_TRUE(cItem.m_vGains.empty());
    EXPECT_EQ(cTree.ulGetRowCount(), ulRows);
}

TEST_F(CCoreRemoteFileTargetsTest, ASourceSelectOffersTheCrossPointsIntoItsOutputsToItsSelectedState)
{
    auto& cItem = cAddItem<CRemoteSourceSelectItemData>(66);
    CRemoteFileConfigPanel& cPanel = cEditor();
    EXPECT_EQ(strRows(*cPanel.pcGetOutputsAvailableList()), "5:2 5:3 6:2 6:3 ");
    // Without a state no source is offered.
    cPanel.pcGetOutputsAvailableList()->m_ulSelectedRow = 1;
    // Row 1 of the offered outputs is "5:3", and it becomes the output whose cross-points are
    // offered further down.
    vRun(CORE_METHOD_ADD_OUTPUT_TO_ITEM);
    EXPECT_EQ(strRows(*cPanel.pcGetOutputsList()), "5:3 ");
    EXPECT_EQ(cPanel.pcGetSourcesAvailableList()->ulGetRowCount(), 0u);

    for (int i = 0; i < 9; ++i)
        vRun(CORE_METHOD_ADD_STATE_TO_ITEM);
    // Nine adds leave eight states: the ninth is dropped without disturbing the names already
    // given.
    ASSERT_EQ(cItem.m_vStates.size(), 8u);
    EXPECT_EQ(cItem.m_vStates[7].m_strName, "State 8");
    EXPECT_EQ(strRows(*cPanel.pcGetSourcesAvailableList()), "5:3/0 5:3/1 ");
    // The two selections work together: row 2 is the third state, which receives the source, and
    // row 1 is "5:3/1", the source it receives.
    cPanel.pcGetStatesList()->m_ulSelectedRow = 2;
    cPanel.pcGetSourcesAvailableList()->m_ulSelectedRow = 1;
    vRun(CORE_METHOD_ADD_SOURCE_TO_STATE);
    ASSERT_EQ(cItem.m_vStates[2].m_vGains.size(), 1u);
    EXPECT_EQ(cItem.m_vStates[2].m_vGains[0].m_lIndex, 1);
    EXPECT_EQ(strRows(*cPanel.pcGetSourcesEnabledList()), "5:3/1 ");
    EXPECT_EQ(strRows(*cPanel.pcGetSourcesAvailableList()), "5:3/0 ");

    // The state's rename, and its removal: the state after it takes its row.
    vRun(CORE_METHOD_SET_STATE_NAME, 0, "Lectern", 2);
    // The number in the row text is the position counted from one, so index 2 reads "3." in front
    // of the stored name.
    EXPECT_EQ(cPanel.pcGetStatesList()->strGetRowText(2), "3. Lectern");
    vRun(CORE_METHOD_REMOVE_SOURCE_FROM_STATE);
    EXPECT_TRUE(cItem.m_vStates[2].m_vGains.empty());
    // Gives the state a source again, so that removing the output has one to take along.
    vRun(CORE_METHOD_ADD_SOURCE_TO_STATE);
    // An output leaves with its sources.
    vRun(CORE_METHOD_REMOVE_OUTPUT_FROM_ITEM);
    EXPECT_TRUE(cItem.m_vOutputs.empty());
    EXPECT_TRUE(cItem.m_vStates[2].m_vGains.empty());
    vRun(CORE_METHOD_REMOVE_STATE_FROM_ITEM);
    EXPECT_EQ(cItem.m_vStates.size(), 7u);
    // State names are stored, not renumbered: after the third state goes, index 2 holds the one
    // still called "State 4".
    EXPECT_EQ(cItem.m_vStates[2].m_strName, "State 4");
}

TEST_F(CCoreRemoteFileTargetsTest, MetersOfferEachDevicesInputsBeforeItsOutputs)
{
    auto& cItem = cAddItem<CRemoteMetersItemData>(68);
    CDeviceGainListControl& cAvailable = *cEditor().pcGetMetersAvailableList();
    EXPECT_EQ(strRows(cAvailable), "5:0 5:1 5:2 5:3 6:0 6:1 6:2 6:3 ");
    // Row 7 is the last of eight, "6:3". Once it is taken the list has seven rows, so index 7
    // can't stay selected.
    cAvailable.m_ulSelectedRow = 7;
    vRun(CORE_METHOD_ADD_METER_TO_ITEM);
    EXPECT_EQ(strRows(*cEditor().pcGetMetersVisibleList()), "6:3 ");
    // The added one was the last row: the first is selected.
    EXPECT_EQ(cAvailable.m_ulSelectedRow, 0u);
    vRun(CORE_METHOD_REMOVE_METER_FROM_ITEM);
    EXPECT_TRUE(cItem.m_vMeters.empty());
}

TEST_F(CCoreRemoteFileTargetsTest, TheListMethodsAnswerZeroAndWaitForAStorageDeviceOnline)
{
    cAddItem<CRemoteMetersItemData>(68);
    // The devices are present but the core never goes online here, so these methods are disabled
    // and answer with value kind 0.
    for (const int32_t lMethod :
         {CORE_METHOD_ITEM_PRESET_LIST, CORE_METHOD_ADD_PRESET_TO_ITEM, CORE_METHOD_AVAILABLE_GAIN_TREE,
          CORE_METHOD_REFRESH_REMOTE_PANEL, CORE_METHOD_REFRESH_AVAILABLE_SOURCES, CORE_METHOD_REMOVE_METER_FROM_ITEM})
    {
        SCOPED_TRACE(lMethod);
        const CControlMessage cAsk(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0));
        EXPECT_EQ(m_cCore.cGetControlValue(cAsk).m_lValueKind, 0);
        EXPECT_FALSE(m_cCore.bIsControlEnabled(cAsk));
    }
    const CControlMessage cColour(
        CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SELECT_ITEM_COLOUR, 0, 0));
    // Choosing a colour doesn't wait for a device: under the same offline conditions it is enabled
    // and answers 1.
    EXPECT_EQ(m_cCore.cGetControlValue(cColour).m_lValue, 1);
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cColour));
}

TEST_F(CCoreRemoteFileTargetsTest, AChosenColourReachesTheSelectedControlOnlyWhileTheEditorShows)
{
    auto& cItem = cAddItem<CRemotePresetRecallItemData>(63);
    m_cCore.vSetRemoteItemColour(0xFF102030);
    // The first call must leave the control's initial colour alone. The same call is repeated
    // after the panel is shown and the colour method has run, and only then does the value arrive.
    EXPECT_EQ(cItem.m_cColour.ulGetARGB(), 0xFF009CBEu);
    vRun(CORE_METHOD_SHOW_REMOTE_FILE_PANEL);
    vRun(CORE_METHOD_SELECT_ITEM_COLOUR);
    m_cCore.vSetRemoteItemColour(0xFF102030);
    EXPECT_EQ(cItem.m_cColour.ulGetARGB(), 0xFF102030u);
}
