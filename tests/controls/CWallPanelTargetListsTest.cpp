/*
 * Checks the controls that list the targets of a wall panel item: flat lists of presets, gains and
 * mutes, and trees that sort gains or mutes into groups under their device. Targets go in as plain
 * records, and the controls find the device a record names in the core and take the row text from
 * it. Mouse events then go straight to one control, and the tests compare its selection, its rows
 * and the messages sent. Rows are 14 high from y 2, so the y coordinates pick the rows. In a tree,
 * shown rows and nodes are numbered separately.
 */
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDeviceMuteListControl.h"
#include "controls/CDeviceMuteTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"

#include "ControlTestSupport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
// A processor that names its targets by their words, with network inputs as set.
class CDescribedDevice : public CTestDevice
{
public:
    using CTestDevice::CTestDevice;

    CXPString strGetPresetDescription(uint32_t ulRow) override { return "Preset " + std::to_string(ulRow); }
    // The text gives kind, channel and source, not the order of the parameters: kind 1, channel 3,
    // source 0 reads "Gain 1/3/0".
    CXPString strGetGainDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind) override
    {
        return "Gain " + std::to_string(ulKind) + "/" + std::to_string(ulChannel) + "/" + std::to_string(ulSource);
    }
    CXPString strGetMuteDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind) override
    {
        return "Mute " + std::to_string(ulKind) + "/" + std::to_string(ulChannel) + "/" + std::to_string(ulSource);
    }
    uint32_t ulGetNumNetworkInputs() override { return m_ulNetworkInputs; }

    // Zero keeps the network matrix group out of a tree, so a test that wants the group raises
    // this before it builds the tree.
    uint32_t m_ulNetworkInputs = 0;
};

constexpr uint32_t PROCESSOR_ID = 11;
const MACAddress PROCESSOR_MAC{0, 0x1C, 0x2A, 0, 0, 9};

// Sets the kind, channel, source and device id and leaves the rest, such as the MAC address, at
// its default, so the device is found by its id. Gains and mutes share these member names, which
// lets one template make both.
template <typename T> T tTarget(int32_t lKind, int32_t lChannel, int32_t lSource, uint32_t ulDevice = PROCESSOR_ID)
{
    T cTarget;
    cTarget.m_lObjectCode = lKind;
    cTarget.m_lChannel = lChannel;
    cTarget.m_lIndex = lSource;
    cTarget.m_lDeviceID = static_cast<int32_t>(ulDevice);
    return cTarget;
}

// Leaving out the MAC address makes a record that can be matched by its device id alone.
CPresetTarget cPreset(uint32_t ulPreset, uint32_t ulDevice, const MACAddress& cMAC = {})
{
    CPresetTarget cTarget;
    cTarget.m_cMAC = cMAC;
    cTarget.m_ulPreset = ulPreset;
    cTarget.m_ulDeviceID = ulDevice;
    return cTarget;
}

// The fixture's core also holds a processor (id 11) of 2 inputs and 2 outputs; the lists are 300 x 100 (row n
// from y 2 + 14 n, x 1 to 299).
class CWallPanelTargetListsTest : public CControlTest
{
protected:
    // The raw pointer is taken before the move hands the device to the core. m_ulChannels counts
    // inputs and outputs together: with 2 inputs of 4 channels, channels 0 and 1 are inputs, and 2
    // and 3 are Output 1 and Output 2.
    CWallPanelTargetListsTest()
    {
        auto pcProcessor = std::make_unique<CDescribedDevice>(&m_cCore, PROCESSOR_ID);
        m_pcProcessor = pcProcessor.get();
        m_pcProcessor->m_cMACAddress = PROCESSOR_MAC;
        m_pcProcessor->m_ulInputs = 2;
        m_pcProcessor->m_ulChannels = 4;
        m_cCore.vAddDevice(std::move(pcProcessor), 0, false);
    }

    // The panel owns the control, so the reference holds as long as the control stays on the
    // panel. Lists made in one test share the same rectangle, which does not matter because each
    // mouse call names its control.
    template <typename T, typename... TArgs> T& cList(const CControlBinding& cBinding, TArgs... tArgs)
    {
        return *m_cPanel.pcAddControl(std::make_unique<T>(&m_cPanel, CXPRect{0, 0, 300, 100}, cBinding, tArgs...));
    }
    static std::vector<std::string> vecRows(CScrollableListControl& cList)
    {
        std::vector<std::string> vecTexts;
        for (uint32_t ulRow = 0; ulRow < cList.ulGetRowCount(); ++ulRow)
            vecTexts.push_back(cList.strGetRowText(ulRow).strGetString());
        return vecTexts;
    }
    // A closed branch has nodes but no rows, and strGetRowText takes a node index for a tree. Each
    // shown row therefore goes through ulRowToNode first; the bare row number could name a hidden
    // node.
    template <typename T> static std::vector<std::string> vecShownRows(CTargetTreeControl<T>& cTree)
    {
        std::vector<std::string> vecTexts;
        for (uint32_t ulRow = 0; ulRow < cTree.ulGetRowCount(); ++ulRow)
            vecTexts.push_back(cTree.strGetRowText(cTree.ulRowToNode(ulRow)).strGetString());
        return vecTexts;
    }

    CDescribedDevice* m_pcProcessor = nullptr;
    const CControlBinding m_cPanelBinding{DEVICE_ID, -1, 0, 16, 0, 0};
};
} // namespace

// The four presets cover the lookup in turn: no MAC but a known id, a known MAC with the unknown
// id 99, an unknown MAC that falls back to the known id, and neither known.
TEST_F(CWallPanelTargetListsTest, RowsAreNumberedAndDescribedByTheDeviceFoundByMACThenById)
{
    auto& cPresets = cList<CDevicePresetListControl>(m_cPanelBinding, 0);
    cPresets.vAddPreset(cPreset(3, PROCESSOR_ID));
    cPresets.vAddPreset(cPreset(4, 99, PROCESSOR_MAC));
    cPresets.vAddPreset(cPreset(5, PROCESSOR_ID, MACAddress{9, 9, 9, 9, 9, 9}));
    cPresets.vAddPreset(cPreset(6, 99));
    EXPECT_THAT(vecRows(cPresets), ElementsAre("1. Preset 3", "2. Preset 4", "3. Preset 5", "4. Device Unavailable"));
    // Row 4 is one past the last of the four rows and gives empty text instead of the unavailable
    // message.
    EXPECT_EQ(cPresets.strGetRowText(4), "");

    auto& cGains = cList<CDeviceGainListControl>(m_cPanelBinding, 0);
    cGains.vAddGain(tTarget<CGainTarget>(1, 3, 0));
    auto& cMutes = cList<CDeviceMuteListControl>(m_cPanelBinding, true, 0);
    cMutes.vAddMute(tTarget<CMuteTarget>(12, 2, 1));
    EXPECT_THAT(vecRows(cGains), ElementsAre("1. Gain 1/3/0"));
    EXPECT_THAT(vecRows(cMutes), ElementsAre("1. Mute 12/2/1"));
}

// Unlike the lookup for the row text, containment does not fall back to the id when a MAC address
// is given and differs.
TEST_F(CWallPanelTargetListsTest, ContainmentComparesTheDeviceAndThePointButNotThePresetTypeCodeOrState)
{
    auto& cPresets = cList<CDevicePresetListControl>(m_cPanelBinding, 0);
    EXPECT_FALSE(cPresets.bContainsPreset(cPreset(1, PROCESSOR_ID), PROCESSOR_ID));
    cPresets.vAddPreset(cPreset(1, PROCESSOR_ID, PROCESSOR_MAC));
    // Preset 7 counts as contained although 1 was added, because the device alone decides. Here
    // the MAC matches in spite of device id 0; the next check has no MAC and matches by id.
    EXPECT_TRUE(cPresets.bContainsPreset(cPreset(7, 0, PROCESSOR_MAC), 0));
    EXPECT_TRUE(cPresets.bContainsPreset(cPreset(7, PROCESSOR_ID), PROCESSOR_ID));
    EXPECT_FALSE(cPresets.bContainsPreset(cPreset(7, PROCESSOR_ID, MACAddress{1, 1, 1, 1, 1, 1}), PROCESSOR_ID));

    auto& cMutes = cList<CDeviceMuteListControl>(m_cPanelBinding, true, 0);
    cMutes.vAddMute(tTarget<CMuteTarget>(1, 2, 1));
    CMuteTarget cOther = tTarget<CMuteTarget>(1, 2, 1);
    cOther.m_lTypeCode = 9;
    cOther.m_lState = 1;
    EXPECT_TRUE(cMutes.bContainsMute(cOther));
    // Each record differs from the added one in a single part: kind, channel, source, then device
    // id.
    for (const CMuteTarget& cDifferent : {tTarget<CMuteTarget>(0, 2, 1), tTarget<CMuteTarget>(1, 3, 1),
                                          tTarget<CMuteTarget>(1, 2, 0), tTarget<CMuteTarget>(1, 2, 1, 12)})
        EXPECT_FALSE(cMutes.bContainsMute(cDifferent));
}

TEST_F(CWallPanelTargetListsTest, APressSelectsTheLowerOfTwoRowsOnTheirLineAndTheEditorReadsItsRecord)
{
    auto& cGains = cList<CDeviceGainListControl>(m_cPanelBinding, 0);
    // An empty list still hands out a record, with channel 0, so a caller cannot tell from the
    // channel that nothing is selected.
    EXPECT_EQ(cGains.cGetSelectedGain().m_lChannel, 0);
    for (int32_t lChannel = 0; lChannel < 3; ++lChannel)
        cGains.vAddGain(tTarget<CGainTarget>(0, lChannel, 0));
    // Row 0 spans y 2 to 16 and row 1 spans 16 to 30, so y 16 lies on both and the lower row wins.
    cMouse(cGains, MOUSE_LEFT_DOWN, 50, 16);
    EXPECT_EQ(cGains.m_ulSelectedRow, 1u);
    EXPECT_EQ(cGains.cGetSelectedGain().m_lChannel, 1);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &cGains);
    // Without the drag style a move does nothing.
    cMouse(cGains, MOUSE_MOVE, 50, 35);
    EXPECT_EQ(cGains.m_ulSelectedRow, 1u);
    cMouse(cGains, MOUSE_LEFT_UP, 50, 35);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    EXPECT_TRUE(cSent().empty());
}

// The moves at y 10, 20, 20 and 35 fall in rows 0, 1, 1 and 2. A message goes out when the pointer
// enters another row, so the four moves give two messages, with the new rows 1 and 2 as values.
// The binding's parameter, 16, travels as the index.
TEST_F(CWallPanelTargetListsTest, DraggingAGainMovesTheItemsSelectedTargetOneRowAtATime)
{
    auto& cGains = cList<CDeviceGainListControl>(m_cPanelBinding, CDeviceGainListControl::STYLE_DRAG_TO_MOVE);
    auto& cRemote = cList<CDeviceGainListControl>(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, 80, 0, 0),
                                                  CDeviceGainListControl::STYLE_DRAG_TO_MOVE);
    for (int32_t lChannel = 0; lChannel < 3; ++lChannel)
    {
        cGains.vAddGain(tTarget<CGainTarget>(0, lChannel, 0));
        cRemote.vAddGain(tTarget<CGainTarget>(0, lChannel, 0));
    }
    cMouse(cGains, MOUSE_LEFT_DOWN, 50, 5);
    for (int32_t lY : {10, 20, 20, 35})
        cMouse(cGains, MOUSE_MOVE, 50, lY);
    std::vector<std::string> vecMoves;
    for (const CControlMessage& cMessage : cSent())
        vecMoves.push_back(std::to_string(cMessage.m_lChannel) + " " + std::to_string(cMessage.m_lParameter) + " " +
                           std::to_string(cMessage.m_lIndex) + " " + std::to_string(cMessage.m_lValueKind) + " " +
                           std::to_string(cMessage.m_lValue));
    EXPECT_THAT(vecMoves, ElementsAre("-1 50 16 5 1", "-1 50 16 5 2"));
    EXPECT_EQ(cGains.m_ulSelectedRow, 2u);

    // A list of the core's remote file only follows the pointer.
    cMouse(cRemote, MOUSE_LEFT_DOWN, 50, 5);
    // The pointer jumps from row 0 to row 2 in one move and the selection follows, but the count
    // of sent messages stays at the two from the first list.
    cMouse(cRemote, MOUSE_MOVE, 50, 35);
    EXPECT_EQ(cRemote.m_ulSelectedRow, 2u);
    EXPECT_EQ(cSent().size(), 2u);
}

TEST_F(CWallPanelTargetListsTest, AMuteStateBoxShowsTheItemsStateAndAPressSwitchesItThroughTheWallPanel)
{
    auto& cMutes = cList<CDeviceMuteListControl>(m_cPanelBinding, true, 0);
    CMuteTarget cOn = tTarget<CMuteTarget>(0, 1, 0);
    cOn.m_lState = 1;
    cMutes.vAddMute(cOn);
    cMutes.vAddMute(tTarget<CMuteTarget>(0, 2, 0));
    // The box is a 14 pixel square at the right end of its row, which ends at x 299.
    EXPECT_EQ(cMutes.cGetStateBoxRect(1), (CXPRect{285, 16, 299, 30}));
    cMutes.vDraw(m_cContext, cMutes.m_cRect);
    std::vector<std::string> vecRed;
    for (const CRecordedCall& cCall : m_cContext.vecCallsNamed("fillRect"))
        if (cCall.cState.cFillColour == (CDrawColour{1, 0, 0, 1}))
            vecRed.push_back(cCall.strDescribe());
    // The red fill is the box of row 0, from (285, 2), inset by 2 on each side. Row 1 is not muted
    // and adds no red.
    EXPECT_THAT(vecRed, ElementsAre("fillRect 287 4 10 10"));
    EXPECT_EQ(m_cContext.vecCallsNamed("strokeRect").back().cState.dLineWidth, 4.0);

    // The unit keeps the state asked for; the row takes what it reads back.
    cMouse(cMutes, MOUSE_LEFT_DOWN, 290, 20);
    // The point (290, 20) lies in the box of row 1. That row's state was off, so the message asks
    // for 1, and the same press also selects the row.
    ASSERT_EQ(cSent().size(), 1u);
    EXPECT_EQ(cSent()[0].m_lParameter, 26);
    EXPECT_EQ(cSent()[0].m_lIndex, 1);
    EXPECT_EQ(cSent()[0].m_lSubIndex, 1);
    EXPECT_EQ(cSent()[0].m_lValue, 1);
    EXPECT_EQ(cMutes.m_vecTargets[1].m_lState, 1);
    EXPECT_EQ(cMutes.m_ulSelectedRow, 1u);
}

// The first target of a device builds its groups, and later ones reuse them. Kind 0 splits by
// channel: 0 is an input, 2 an output. Kind 1 goes under its matrix output. Kind 5 fits no group,
// and kind 12 needs network inputs, which are still zero, so neither gets a node.
TEST_F(CWallPanelTargetListsTest, ATreeBuildsADevicesGroupsAndOutputsOnceAndPlacesEachTargetUnderItsGroup)
{
    auto& cTree = cList<CDeviceGainTreeviewControl>(m_cPanelBinding, 0);
    cTree.vAddDevice(tTarget<CGainTarget>(0, 0, 0));
    cTree.vAddDevice(tTarget<CGainTarget>(0, 2, 0));
    cTree.vAddDevice(tTarget<CGainTarget>(1, 3, 1));
    cTree.vAddDevice(tTarget<CGainTarget>(1, 3, 0));
    cTree.vAddDevice(tTarget<CGainTarget>(5, 0, 0));
    cTree.vAddDevice(tTarget<CGainTarget>(12, 2, 0));
    std::vector<std::string> vecNodes;
    for (uint32_t ulNode = 0; ulNode < cTree.ulGetNodeCount(); ++ulNode)
        vecNodes.push_back(std::to_string(cTree.pcGetNode(ulNode)->m_ulNodeType) + " " +
                           cTree.strGetRowText(ulNode).strGetString());
    // Leaves keep the order of arrival, so source 1 stands before source 0. A gain leaf is
    // indented by twelve spaces even when it sits straight under a group, so the indent does not
    // show its depth.
    EXPECT_THAT(vecNodes, ElementsAre("1 Test device", "2     Input channel gains", "8             Gain 0/0/0",
                                      "3     Output channel gains", "8             Gain 0/2/0", "4     Matrix gains",
                                      "6         Output 1", "6         Output 2", "8             Gain 1/3/1",
                                      "8             Gain 1/3/0"));
    // Output 2 carries the channel number 3, because the two inputs come first in the count.
    EXPECT_EQ(cTree.pcGetNode(7)->m_lChannelKey, 3);
    EXPECT_THAT(vecShownRows(cTree), ElementsAre("Test device"));
    EXPECT_EQ(cTree.ulFindNode(tTarget<CGainTarget>(1, 3, 0)), 9u);
    // Zero means not found. It is also the index of the device node, which is no target, so the
    // two do not clash.
    EXPECT_EQ(cTree.ulFindNode(tTarget<CGainTarget>(1, 2, 0)), 0u);

    // A processor without inputs but with network inputs: no input or matrix group; its mutes named so.
    m_pcProcessor->m_ulInputs = 0;
    m_pcProcessor->m_ulNetworkInputs = 1;
    auto& cMuteTree = cList<CDeviceMuteTreeviewControl>(m_cPanelBinding, 0);
    // With no inputs, channel 0 is already the first output, so the mute lands under Output 1.
    cMuteTree.vAddDevice(tTarget<CMuteTarget>(12, 0, 0));
    std::vector<std::string> vecMuteNodes;
    for (uint32_t ulNode = 0; ulNode < cMuteTree.ulGetNodeCount(); ++ulNode)
        vecMuteNodes.push_back(cMuteTree.strGetRowText(ulNode).strGetString());
    EXPECT_THAT(vecMuteNodes, ElementsAre("Test device", "    Output channel Mutes", "    Network matrix Mutes",
                                          "        Output 1", "        Mute 12/0/0"));
}

// Opening row 0 shows the three groups, opening row 3 shows the two matrix outputs, and opening
// row 4 puts the leaf of Output 1 at row 5 and pushes Output 2 to row 6.
TEST_F(CWallPanelTargetListsTest, PressingATreeRowOpensOrClosesItsBranchAndALeafIsOnlySelected)
{
    auto& cTree = cList<CDeviceMuteTreeviewControl>(m_cPanelBinding, 0);
    cTree.vAddDevice(tTarget<CMuteTarget>(1, 2, 0));
    // The y value lies 6 pixels below the top of the row, clear of the lines that two rows share.
    const auto vPressRow = [&](uint32_t ulRow) { cMouse(cTree, MOUSE_LEFT_DOWN, 50, 8 + 14 * ulRow); };
    vPressRow(0);
    EXPECT_THAT(vecShownRows(cTree),
                ElementsAre("Test device", "    Input channel Mutes", "    Output channel Mutes", "    Matrix Mutes"));
    vPressRow(3);
    vPressRow(4);
    EXPECT_THAT(vecShownRows(cTree),
                ElementsAre("Test device", "    Input channel Mutes", "    Output channel Mutes", "    Matrix Mutes",
                            "        Output 1", "        Mute 1/2/0", "        Output 2"));
    // A leaf added to an open group stays hidden.
    cTree.vAddDevice(tTarget<CMuteTarget>(1, 2, 1));
    EXPECT_EQ(cTree.ulGetRowCount(), 7u);
    vPressRow(5);
    EXPECT_EQ(cTree.m_ulSelectedRow, 5u);
    EXPECT_EQ(cTree.cGetSelectedMute().m_lChannel, 2);
    EXPECT_EQ(cTree.ulGetRowCount(), 7u);

    // Closing the device hides everything below; opening it again shows the groups closed.
    vPressRow(0);
    EXPECT_THAT(vecShownRows(cTree), ElementsAre("Test device"));
    vPressRow(0);
    // Four rows are the device and its groups; the matrix branch that was open before does not
    // come back open.
    EXPECT_EQ(cTree.ulGetRowCount(), 4u);
}
