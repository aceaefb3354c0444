/*
 * Drives a linking panel inside a real core with scripted services, a fake view and test devices,
 * and checks what the panel shows and what the core's links then contain. The fixture sends core
 * methods as control messages to add, select or delete links, and sends mouse events to the panel
 * to pick a list row and press an arrow button. Results are read back from the lists' row texts,
 * the link's members, the copies recorded on the receiving device, and the window's questions and
 * alerts. Answers to a confirmation are scripted before the click that raises it.
 */
#include "panels/CLinkingPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CChannelListControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CDeviceListControl.h"
#include "controls/CLinkListControl.h"
#include "core/CCore.h"
#include "core/CLink.h"
#include "core/CoreMethods.h"
#include "drawing/InputCodes.h"
#include "support/CFakePanelView.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
// A and B here are the device names, not the channels, so the same text serves a device joining
// and a channel joining: output channel 5 of A copied to channel 4 of B asks this very question.
constexpr const char* COPY_FROM_A_TO_B = "This will copy current settings from A to B";

// The linking panel of a core with devices A (1), B (2) and C (3) of family 1, W (4) of the wall-panel family
// 4 and M (5) of family 2; each has 4 inputs and 8 outputs. Laid out 1000 x 700: the member lists span x 180
// to 540 (in the link) and 610 to 970 (available), y 320 to 485; their arrow buttons are centred on x 575.
class CLinkingPanelTest : public testing::Test
{
protected:
    // Ids start at 1 while m_vecDevices starts at 0, so m_vecDevices[1] is B, which link members
    // refer to as target 2.
    CLinkingPanelTest()
    {
        const std::vector<std::pair<const char*, uint32_t>> vecDevices{
            {"A", 1}, {"B", 1}, {"C", 1}, {"W", 4}, {"M", 2}};
        uint32_t ulID = 1;
        for (const auto& [pchName, ulFamily] : vecDevices)
        {
            auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, ulID++);
            pcDevice->m_strName = pchName;
            pcDevice->m_ulFamily = ulFamily;
            // The raw pointer is taken before std::move hands the device to the core, since
            // pcDevice can't be relied on afterwards. The vector doesn't own the devices.
            m_vecDevices.push_back(pcDevice.get());
            m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        }
        m_cPanel.vSetView(&m_cView);
        m_cPanel.vSetSize(CXPRect{0, 0, 1000, 700});
    }

    // Sends a core method the way a control bound to target -2 would. lValue carries the argument,
    // such as the link index for CORE_METHOD_SELECT_LINK; methods that need none get 0. The
    // collected rectangles are dropped, as the tests look at state and not at repainting.
    void vRun(int32_t lMethod, int32_t lValue = 0)
    {
        CControlMessage cMessage(CControlBinding(-2, 0, 0, lMethod, 0, 0));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        std::vector<CXPRect> vecRects;
        m_cCore.vHandleControlMessage(cMessage, vecRects, nullptr, true, false, true);
    }
    // Plays a whole click at one point: move, press and release. The coordinates are the panel's
    // own, in the 1000 x 700 layout set by the constructor.
    void vClick(int32_t lX, int32_t lY)
    {
        std::vector<CXPRect> vecRects;
        m_cPanel.vMouseEvent(MOUSE_MOVE, CXPPoint{lX, lY}, 0, vecRects, 0);
        m_cPanel.vMouseEvent(MOUSE_LEFT_DOWN, CXPPoint{lX, lY}, 0, vecRects, 0);
        m_cPanel.vMouseEvent(MOUSE_LEFT_UP, CXPPoint{lX, lY}, 0, vecRects, 0);
    }
    // Presses row n of a member list, then the button.
    void vChooseAndPress(const CBaseControl& cList, uint32_t ulRow, const CBaseControl& cButton)
    {
        // Rows are 14 apart and 9 lands inside the first: row 7 of a list with top 320 is clicked
        // at 320 + 9 + 98 = 427. Nothing scrolls here, so row 11 (y 483) is the last one reachable
        // before the list's bottom at 485.
        vClick(cList.m_cRect.left + 20, cList.m_cRect.top + 9 + 14 * static_cast<int32_t>(ulRow));
        // The row has to be picked first because the arrow acts on the chosen row. The device and
        // channel arrows share rectangles, so this click reaches whichever of the two is showing,
        // whatever index the caller passed.
        vClick((cButton.m_cRect.left + cButton.m_cRect.right) / 2, (cButton.m_cRect.top + cButton.m_cRect.bottom) / 2);
    }
    // The cast is unchecked, so pass an index that holds a button: 0 to 2 for the link buttons, 22
    // to 25 for the arrows. An index past the end throws from at().
    CButtonControl& cButton(size_t ulIndex)
    {
        return *static_cast<CButtonControl*>(m_cPanel.cGetControls().at(ulIndex));
    }
    // Dereferences the core's pointer directly, so the link has to exist already.
    CLink& cLink(uint32_t ulIndex) { return *m_cCore.pcGetLink(ulIndex); }
    std::vector<std::string> vecRows(CScrollableListControl& cList)
    {
        std::vector<std::string> vecRows;
        for (uint32_t ulRow = 0; ulRow < cList.ulGetRowCount(); ++ulRow)
            vecRows.push_back(cList.strGetRowText(ulRow).strGetString());
        return vecRows;
    }
    // Gives target and channel pairs in the link's own order, which matters because the first
    // member is the reference for what may join. A device member carries channel 0, so B in a
    // device link reads {2, 0}.
    std::vector<std::pair<int32_t, int32_t>> vecMembers(uint32_t ulLink)
    {
        std::vector<std::pair<int32_t, int32_t>> vecMembers;
        for (const CControlBinding& cMember : cLink(ulLink).m_cMembers)
            vecMembers.emplace_back(cMember.m_lTarget, cMember.m_lChannel);
        return vecMembers;
    }
    bool bEnabled(int32_t lMethod, int32_t lIndex = 0)
    {
        return m_cCore.bIsControlEnabled(CControlMessage(CControlBinding(-2, 0, 0, lMethod, lIndex, 0)));
    }

    // Members are built in declaration order: the scripted services are in place before the core
    // is constructed and outlive it, and the references below need the core and then the panel to
    // exist.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CLinkingPanel& m_cPanel = *m_cCore.pcGetLinkingPanel();
    CFakePanelView m_cView;
    std::vector<CTestDevice*> m_vecDevices;
    CDeviceListControl& m_cDevicesIn = *m_cPanel.pcGetDevicesInLink();
    CDeviceListControl& m_cDevicesOut = *m_cPanel.pcGetAvailableDevices();
    CChannelListControl& m_cChannelsIn = *m_cPanel.pcGetChannelsInLink();
    CChannelListControl& m_cChannelsOut = *m_cPanel.pcGetAvailableChannels();
};
} // namespace

TEST_F(CLinkingPanelTest, TheControlsAreLaidOutForTheViewsWidth)
{
    EXPECT_EQ(m_cPanel.strGetTitle(), "Linking Panel");
    // 3 link buttons, the link list, 14 option boxes, 4 member lists and 4 arrows make 26.
    ASSERT_EQ(m_cPanel.cGetControls().size(), 26u);
    struct CPlace
    {
        size_t ulIndex;
        const char* pchText;
        CXPRect cRect;
        int32_t lMethod;
    };
    for (const CPlace& cPlace : {CPlace{0, "Add Device Link", {30, 50, 150, 70}, CORE_METHOD_ADD_DEVICE_LINK},
                                 CPlace{1, "Add Channel Link", {30, 80, 150, 100}, CORE_METHOD_ADD_CHANNEL_LINK},
                                 CPlace{2, "Delete Link", {30, 110, 150, 130}, CORE_METHOD_DELETE_LINK},
                                 CPlace{22, "<<", {560, 362, 590, 392}, CORE_METHOD_ADD_DEVICE_TO_LINK},
                                 CPlace{23, ">>", {560, 412, 590, 442}, CORE_METHOD_REMOVE_DEVICE_FROM_LINK},
                                 CPlace{24, "<<", {560, 362, 590, 392}, CORE_METHOD_ADD_CHANNEL_TO_LINK},
                                 CPlace{25, ">>", {560, 412, 590, 442}, CORE_METHOD_REMOVE_CHANNEL_FROM_LINK}})
    {
        EXPECT_EQ(cButton(cPlace.ulIndex).m_strText, cPlace.pchText);
        EXPECT_EQ(cButton(cPlace.ulIndex).m_cRect, cPlace.cRect) << cPlace.pchText;
        EXPECT_TRUE(cButton(cPlace.ulIndex).m_cBinding.bEquals(CControlBinding(-2, 0, 0, cPlace.lMethod, 0, 0)));
        EXPECT_EQ(cButton(cPlace.ulIndex).m_ulFontSize, cPlace.ulIndex < 3 ? 9 : 10);
    }
    EXPECT_EQ(m_cPanel.pcGetLinkList()->m_cRect, (CXPRect{30, 160, 165, 500}));
    // The device list and the channel list of a side occupy the same rectangle, so the panel
    // depends on showing one kind at a time.
    EXPECT_EQ(m_cDevicesIn.m_cRect, (CXPRect{180, 320, 540, 485}));
    EXPECT_EQ(m_cChannelsIn.m_cRect, (CXPRect{180, 320, 540, 485}));
    EXPECT_EQ(m_cDevicesOut.m_cRect, (CXPRect{610, 320, 970, 485}));
    EXPECT_EQ(m_cChannelsOut.m_cRect, (CXPRect{610, 320, 970, 485}));
    EXPECT_EQ(m_cPanel.pcGetLinkList()->m_cSelectedRowColour, (CXPColour{255, 129, 27, 80}));

    struct CBox
    {
        const char* pchText;
        int32_t lBit;
        int32_t lX;
        int32_t lY;
    };
    // The table follows the panel's box order, which isn't bit order: box 3 is "Input Delays" with
    // bit 32. The bit travels in the binding's index field, so one core method serves all the
    // boxes.
    const std::vector<CBox> vecBoxes{
        {"Link All", 1, 210, 70},        {"Link All Except", 2, 210, 95},    {"Input Gains", 4, 225, 120},
        {"Input Delays", 32, 225, 145},  {"Input Compressors", 8, 225, 170}, {"Input EQ", 16, 225, 195},
        {"Input DEQ", 64, 225, 220},     {"Input GEQ", 8192, 225, 245},      {"Matrix", 128, 225, 270},
        {"Output Gains", 256, 390, 120}, {"Output Delays", 2048, 390, 145},  {"Output Limiters", 512, 390, 170},
        {"Output EQ", 1024, 390, 195},   {"Output DEQ", 4096, 390, 220}};
    for (size_t ulBox = 0; ulBox < vecBoxes.size(); ++ulBox)
    {
        const CCheckBoxControl& cBox = *m_cPanel.pcGetOptionBox(ulBox);
        EXPECT_EQ(cBox.m_strText, vecBoxes[ulBox].pchText);
        EXPECT_EQ(cBox.m_cRect,
                  (CXPRect{vecBoxes[ulBox].lX, vecBoxes[ulBox].lY, vecBoxes[ulBox].lX + 150, vecBoxes[ulBox].lY + 15}))
            << cBox.m_strText.strGetString();
        EXPECT_TRUE(
            cBox.m_cBinding.bEquals(CControlBinding(-2, 0, 0, CORE_METHOD_SET_LINK_OPTION, vecBoxes[ulBox].lBit, 0)));
        EXPECT_EQ(cBox.m_ulStyle, 0x440000u);
    }
}

TEST_F(CLinkingPanelTest, TheCurrentLinksKindDecidesWhichMemberListsShowAndWhatIsAvailable)
{
    // Reads the visibility of controls 18 to 25: two device lists, two channel lists, two device
    // arrows, two channel arrows. A device link therefore gives the pattern on, off, on, off in
    // pairs.
    const auto vecShown = [this]
    {
        std::vector<bool> vecShown;
        for (size_t ulIndex = 18; ulIndex < 26; ++ulIndex)
            vecShown.push_back(m_cPanel.cGetControls()[ulIndex]->bIsVisible());
        return vecShown;
    };
    EXPECT_EQ(vecShown(), std::vector<bool>(8, false));
    // An empty link offers every device that is in no device link, of any family.
    vRun(CORE_METHOD_ADD_DEVICE_LINK);
    EXPECT_EQ(vecShown(), (std::vector<bool>{true, true, false, false, true, true, false, false}));
    EXPECT_EQ(vecRows(m_cDevicesOut), (std::vector<std::string>{"A", "B", "C", "W", "M"}));
    // 5 devices with 4 + 8 channels each give 60 rows. Row 4 is A's first output; its label counts
    // on from the inputs, so channel 4 reads "Out 5".
    EXPECT_EQ(m_cChannelsOut.ulGetRowCount(), 60u);
    EXPECT_EQ(m_cChannelsOut.strGetRowText(4), "A - Out 5");

    // With a member, only the same family, never a wall panel.
    vChooseAndPress(m_cDevicesOut, 1, cButton(22));
    EXPECT_EQ(vecMembers(0), (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
    // The first member has nothing to copy from, so no confirmation is raised.
    EXPECT_TRUE(m_cServices.cWindow().m_cQuestions.empty());
    EXPECT_EQ(vecRows(m_cDevicesIn), std::vector<std::string>{"B"});
    // B is of family 1, which rules out W and M; B itself is gone because it is now linked.
    EXPECT_EQ(vecRows(m_cDevicesOut), (std::vector<std::string>{"A", "C"}));

    // A channel link whose first member is an input offers the inputs of its family not linked yet.
    vRun(CORE_METHOD_ADD_CHANNEL_LINK);
    // Links are numbered from 0 in the order they were added, so the channel link is 1, after the
    // device link.
    vRun(CORE_METHOD_SELECT_LINK, 1);
    EXPECT_EQ(vecShown(), (std::vector<bool>{false, false, true, true, false, false, true, true}));
    vChooseAndPress(m_cChannelsOut, 1, cButton(24));
    EXPECT_EQ(vecMembers(1), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    EXPECT_EQ(vecRows(m_cChannelsIn), std::vector<std::string>{"A - In 2"});
    // Three devices of family 1 with 4 inputs each, less the linked A - In 2, leave 11 rows. B's
    // inputs are still offered although B is a member of the device link.
    EXPECT_EQ(vecRows(m_cChannelsOut),
              (std::vector<std::string>{"A - In 1", "A - In 3", "A - In 4", "B - In 1", "B - In 2", "B - In 3",
                                        "B - In 4", "C - In 1", "C - In 2", "C - In 3", "C - In 4"}));
    // The device link's lists stay filled while hidden.
    EXPECT_EQ(vecRows(m_cDevicesOut), (std::vector<std::string>{"A", "C"}));

    // Deleting the last link of the list leaves no current link: every member list and arrow goes.
    vRun(CORE_METHOD_DELETE_LINK);
    EXPECT_EQ(m_cCore.cGetLinks().size(), 1u);
    EXPECT_EQ(vecShown(), std::vector<bool>(8, false));
}

// Copies are recorded on the device that receives them, so B's list shows whether settings moved
// and A's shows that none came back.
TEST_F(CLinkingPanelTest, ALaterMemberJoinsOnlyAfterTheCopyIsConfirmedAndALockedDeviceIsRefused)
{
    vRun(CORE_METHOD_ADD_DEVICE_LINK);
    // 6 is 2 + 4, the bits of "Link All Except" and "Input Gains". The same 6 has to appear in the
    // copy recorded on B, which shows that the link's options decide what is copied.
    cLink(0).m_lOptions = 6;
    vChooseAndPress(m_cDevicesOut, 0, cButton(22));
    // Available now: B and C. Cancel leaves all as it was.
    m_cServices.cWindow().vAnswerQuestion(COPY_FROM_A_TO_B, FIRST_BUTTON + 1);
    vChooseAndPress(m_cDevicesOut, 0, cButton(22));
    EXPECT_EQ(vecMembers(0), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
    EXPECT_TRUE(m_vecDevices[1]->m_cCopies.empty());

    m_cServices.cWindow().vAnswerQuestion(COPY_FROM_A_TO_B, FIRST_BUTTON);
    // Earlier steps may have marked the document changed; clearing it here makes the later check
    // prove that this join sets the mark.
    m_cCore.vClearDocumentDirty();
    vChooseAndPress(m_cDevicesOut, 0, cButton(22));
    EXPECT_EQ(vecMembers(0), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 0}}));
    EXPECT_EQ(m_vecDevices[1]->m_cCopies, (std::vector<std::pair<CDevice*, uint32_t>>{{m_vecDevices[0], 6u}}));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_EQ(vecRows(m_cDevicesIn), (std::vector<std::string>{"A", "B"}));

    // With A and B linked, C is the sole row left, so row 0 picks it. No answer is scripted for a
    // copy from A to C, as the refusal is expected as an alert.
    m_vecDevices[2]->m_bDeviceLocked = true;
    vChooseAndPress(m_cDevicesOut, 0, cButton(22));
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
              "Cannot add a locked device to a link - unlock the device first");
    EXPECT_EQ(cLink(0).m_cMembers.size(), 2u);

    // ">>" takes the chosen member out and touches no settings; with no row it does nothing.
    vChooseAndPress(m_cDevicesIn, 0, cButton(23));
    EXPECT_EQ(vecMembers(0), (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
    // Emptying the list takes away the chosen row, and (575, 427) is the centre of the ">>"
    // button.
    m_cDevicesIn.vClear();
    vClick(575, 427);
    EXPECT_EQ(cLink(0).m_cMembers.size(), 1u);
    EXPECT_EQ(m_vecDevices[0]->m_cCopies.size(), 0u);
}

TEST_F(CLinkingPanelTest, AChannelJoiningCopiesThatChannelsSettingsAndLeavesByItsRow)
{
    vRun(CORE_METHOD_ADD_CHANNEL_LINK);
    // Row 5 of the full list is A's channel 5, an output, which makes the link one for outputs.
    vChooseAndPress(m_cChannelsOut, 5, cButton(24));
    m_cServices.cWindow().vAnswerQuestion(COPY_FROM_A_TO_B, FIRST_BUTTON);
    // Available after A:5: the outputs of A, B and C less A:5; B's first output is row 7.
    EXPECT_EQ(m_cChannelsOut.strGetRowText(7), "B - Out 5");
    // A keeps 7 of its 8 outputs, rows 0 to 6, so row 7 is B's channel 4. The joining channel
    // needn't have the same number as the first member: 5 and 4 end up linked.
    vChooseAndPress(m_cChannelsOut, 7, cButton(24));
    EXPECT_EQ(vecMembers(0), (std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {2, 4}}));
    EXPECT_EQ(m_vecDevices[1]->m_cCopies, (std::vector<std::pair<CDevice*, uint32_t>>{{m_vecDevices[0], 1u}}));

    vChooseAndPress(m_cChannelsIn, 1, cButton(25));
    EXPECT_EQ(vecMembers(0), (std::vector<std::pair<int32_t, int32_t>>{{1, 5}}));
}

TEST_F(CLinkingPanelTest, TheArrowButtonsWorkOnlyForTheirKindOfLink)
{
    struct CCase
    {
        int32_t lAddMethod;
        bool bDeviceArrows;
        bool bChannelArrows;
    };
    // With no link at all there is no current kind, so both sets of arrows are off.
    EXPECT_FALSE(bEnabled(CORE_METHOD_ADD_DEVICE_TO_LINK));
    EXPECT_FALSE(bEnabled(CORE_METHOD_ADD_CHANNEL_TO_LINK));
    for (const CCase& cCase :
         {CCase{CORE_METHOD_ADD_DEVICE_LINK, true, false}, CCase{CORE_METHOD_ADD_CHANNEL_LINK, false, true},
          CCase{CORE_METHOD_ADD_OBJECT_LINK, false, false}})
    {
        vRun(cCase.lAddMethod);
        // Links pile up across the cases, so the newest has the index size - 1; selecting it makes
        // the check apply to the kind just added. An object link enables neither set.
        vRun(CORE_METHOD_SELECT_LINK, static_cast<int32_t>(m_cCore.cGetLinks().size()) - 1);
        for (int32_t lMethod : {CORE_METHOD_ADD_DEVICE_TO_LINK, CORE_METHOD_REMOVE_DEVICE_FROM_LINK})
            EXPECT_EQ(bEnabled(lMethod), cCase.bDeviceArrows) << cCase.lAddMethod;
        for (int32_t lMethod : {CORE_METHOD_ADD_CHANNEL_TO_LINK, CORE_METHOD_REMOVE_CHANNEL_FROM_LINK})
        {
            EXPECT_EQ(bEnabled(lMethod), cCase.bChannelArrows) << cCase.lAddMethod;
            EXPECT_EQ(m_cCore.cGetControlValue(CControlMessage(CControlBinding(-2, 0, 0, lMethod, 0, 0))).m_lValueKind,
                      VALUE_FLAG);
        }
    }
}

TEST_F(CLinkingPanelTest, DrawingShowsTheTitlesAndTheListLabelsOfTheCurrentKind)
{
    vRun(CORE_METHOD_ADD_DEVICE_LINK);
    CRecordingGraphicsContext cContext;
    m_cPanel.vDraw(cContext, CXPRect{0, 0, 1000, 700});
    const std::vector<std::string> vecTexts = cContext.vecTexts();
    // Texts are compared in drawing order, and just the first five, because the contents of the
    // controls follow them. The last two labels depend on the current link being a device link.
    EXPECT_EQ(std::vector<std::string>(vecTexts.begin(), vecTexts.begin() + 5),
              (std::vector<std::string>{"Linking Manager", "Link Properties", "Links", "Devices In Link",
                                        "Available Devices"}));
    EXPECT_EQ(cContext.pcFindText("Linking Manager")->strDescribe(), "text 30 20 220 20 14 \"Linking Manager\"");
    EXPECT_EQ(cContext.pcFindText("Links")->strDescribe(), "text 30 140 150 20 10 \"Links\"");
    EXPECT_EQ(cContext.pcFindText("Available Devices")->lFlags, 33);
    EXPECT_THAT(vecTexts, testing::Contains("Device Link 1"));
}

TEST_F(CLinkingPanelTest, MembersOfADamagedDocumentNeitherCrashNorShiftTheRows)
{
    // A stored channel link naming a device that is not in the document and a channel past A's channels.
    vRun(CORE_METHOD_ADD_CHANNEL_LINK);
    {
        // The members are replaced under the core's list lock, and the inner scope releases it
        // before vUpdateLists runs.
        auto cLock = m_cCore.cLockListsForChange();
        cLink(0).m_cMembers = {CControlBinding(99, 0, 0, 0, 0, 0), CControlBinding(1, 500, 0, 0, 0, 0),
                               CControlBinding(1, 2, 0, 0, 0, 0)};
    }
    m_cPanel.vUpdateLists();
    // Three members give two rows: the one with the absent device 99 gets none, while channel 500
    // is kept and, lying past the 4 inputs, is labelled as output 501.
    EXPECT_EQ(vecRows(m_cChannelsIn), (std::vector<std::string>{"A - Out 501", "A - In 3"}));
    // Without a reference device nothing is offered, and removing the chosen row removes that member.
    EXPECT_EQ(m_cChannelsOut.ulGetRowCount(), 0u);
    // Row 1 stands for member 2 because member 0 has no row. Taking the row number as the member's
    // position would remove {1, 500} instead of {1, 2}.
    vChooseAndPress(m_cChannelsIn, 1, cButton(25));
    EXPECT_EQ(vecMembers(0), (std::vector<std::pair<int32_t, int32_t>>{{99, 0}, {1, 500}}));
    // One link exists, so 7 is out of range, and the selection has to read back as 0.
    vRun(CORE_METHOD_SELECT_LINK, 7);
    EXPECT_EQ(
        m_cCore.cGetControlValue(CControlMessage(CControlBinding(-2, 0, 0, CORE_METHOD_SELECT_LINK, 0, 0))).m_lValue,
        0);
}
