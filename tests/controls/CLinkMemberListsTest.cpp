#include "controls/CChannelListControl.h"
#include "controls/CDeviceListControl.h"
#include "controls/CLinkListControl.h"
#include "core/CLink.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "support/CFakePanelView.h"

#include "ControlTestSupport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
// Three named devices (the fixture's own and two more) and lists of them 180 x 100 at the origin: row i runs
// from y 2 + 14 i to 16 + 14 i, x 1 to 179, or to 164 while the scroll bar shows (from seven rows on).
class CLinkMemberListsTest : public CControlTest
{
protected:
    CLinkMemberListsTest()
    {
        m_pcDevice->m_strName = "Alpha";
        for (uint32_t ulID : {8u, 9u})
        {
            auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, ulID);
            pcDevice->m_strName = ulID == 8 ? "Beta" : "Gamma";
            m_vecDevices.push_back(pcDevice.get());
            m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        }
        m_vecDevices.insert(m_vecDevices.begin(), m_pcDevice);
        m_cPanel.vSetView(&m_cView);
    }

    template <typename T> T& cList(int32_t lMethod)
    {
        return *m_cPanel.pcAddControl(
            std::make_unique<T>(&m_cPanel, CXPRect{0, 0, 180, 100}, CControlBinding(-2, 0, 0, lMethod, 0, 0), 0));
    }
    int32_t lSelectedLink()
    {
        return m_cCore.cGetControlValue(CControlMessage(CControlBinding(-2, 0, 0, CORE_METHOD_SELECT_LINK, 0, 0)))
            .m_lValue;
    }

    std::vector<CTestDevice*> m_vecDevices;
    CFakePanelView m_cView;
};
} // namespace

TEST_F(CLinkMemberListsTest, DeviceAndChannelRowsAreSelectedByPressAndReadBackUntilCleared)
{
    CDeviceListControl& cDevices = cList<CDeviceListControl>(CORE_METHOD_DEVICE_LIST);
    CChannelListControl& cChannels = cList<CChannelListControl>(CORE_METHOD_CHANNEL_LIST);
    for (CTestDevice* pcDevice : m_vecDevices)
        cDevices.vAddDevice(pcDevice);
    cChannels.vAddChannel(m_vecDevices[0], 0);
    cChannels.vAddChannel(m_vecDevices[1], 5);
    cChannels.vAddChannel(m_vecDevices[2], 11);

    cDevices.vDraw(m_cContext, cDevices.m_cRect);
    EXPECT_EQ(m_cContext.vecTexts(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(m_cContext.pcFindText("Beta")->strDescribe(), "text 1 16 178 14 12 \"Beta\"");
    CRecordingGraphicsContext cChannelContext;
    cChannels.vDraw(cChannelContext, cChannels.m_cRect);
    EXPECT_EQ(cChannelContext.vecTexts(), (std::vector<std::string>{"Alpha - In 1", "Beta - Out 6", "Gamma - Out 12"}));
    // White frame on black, the accent bar behind row 0.
    EXPECT_EQ(vecFillColours(m_cContext),
              (std::vector<CDrawColour>{{0, 0, 0, 1}, {129 / 255.0, 27 / 255.0, 80 / 255.0, 1}}));
    EXPECT_EQ(m_cContext.vecCallsNamed("fillRect")[1].strDescribe(), "fillRect 2.5 2.5 175 13");
    EXPECT_EQ(m_cContext.vecCallsNamed("strokeRect")[0].cState.cStrokeColour, (CDrawColour{1, 1, 1, 1}));

    struct CPress
    {
        int32_t lY;
        uint32_t ulSelected;
        size_t ulRects;
    };
    // Row 1; the line between rows 1 and 2 (the lower one wins); below the last row; outside the list.
    for (const CPress& cPress : {CPress{20, 1, 2}, CPress{30, 2, 3}, CPress{70, 2, 1}, CPress{150, 2, 0}})
    {
        for (CScrollableListControl* pcList :
             {static_cast<CScrollableListControl*>(&cDevices), static_cast<CScrollableListControl*>(&cChannels)})
        {
            EXPECT_EQ(cMouse(*pcList, MOUSE_LEFT_DOWN, 50, cPress.lY).size(), cPress.ulRects) << cPress.lY;
            EXPECT_EQ(m_cPanel.pcGetCaptureControl(), pcList);
            EXPECT_THAT(cMouse(*pcList, MOUSE_LEFT_UP, 50, cPress.lY), ElementsAre(pcList->m_cRect));
            EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
            EXPECT_EQ(pcList->m_ulSelectedRow, cPress.ulSelected) << cPress.lY;
        }
    }
    EXPECT_EQ(cDevices.pcGetSelectedDevice(), m_vecDevices[2]);
    EXPECT_EQ(cChannels.pcGetSelectedDevice(), m_vecDevices[2]);
    EXPECT_EQ(cChannels.ulGetSelectedChannel(), 11);

    // Cleared lists keep the index but yield nothing for it.
    cDevices.vClear();
    cChannels.vClear();
    EXPECT_EQ(cDevices.m_ulSelectedRow, 2u);
    EXPECT_EQ(cDevices.pcGetSelectedDevice(), nullptr);
    EXPECT_EQ(cChannels.pcGetSelectedDevice(), nullptr);
    EXPECT_EQ(cChannels.ulGetSelectedChannel(), 0);
    EXPECT_EQ(cDevices.strGetRowText(0), "");
    EXPECT_EQ(cChannels.strGetRowText(0), "");
}

TEST_F(CLinkMemberListsTest, AFullListScrollsByItsBarAndRowsFollowTheOffset)
{
    CDeviceListControl& cDevices = cList<CDeviceListControl>(CORE_METHOD_DEVICE_LIST);
    for (int i = 0; i < 10; ++i)
        cDevices.vAddDevice(m_vecDevices[static_cast<size_t>(i % 3)]);
    // 10 rows: 145 high in a list of 100.
    ASSERT_TRUE(cDevices.bNeedsScrollBar());
    EXPECT_EQ(cDevices.cCalcRowRect(0), (CXPRect{1, 2, 164, 16}));

    // The down arrow scrolls a row and selects nothing.
    cDevices.m_ulSelectedRow = 1;
    cMouse(cDevices, MOUSE_LEFT_DOWN, 170, 95);
    cMouse(cDevices, MOUSE_LEFT_UP, 170, 95);
    EXPECT_EQ(cDevices.m_lScrollOffset, 14);
    EXPECT_EQ(cDevices.m_ulSelectedRow, 1u);

    // The wheel stops at the end of the rows; a press then picks the row under it at the new offset.
    cMouse(cDevices, MOUSE_WHEEL, 50, 50);
    std::vector<CXPRect> vecRects;
    cDevices.vMouseEvent(MOUSE_WHEEL, CXPPoint{50, 50}, 0, vecRects, -100);
    EXPECT_EQ(cDevices.m_lScrollOffset, 45);
    cMouse(cDevices, MOUSE_LEFT_DOWN, 50, 20);
    EXPECT_EQ(cDevices.m_ulSelectedRow, 4u);
    cMouse(cDevices, MOUSE_LEFT_UP, 50, 20);

    CRecordingGraphicsContext cContext;
    cDevices.vDraw(cContext, cDevices.m_cRect);
    EXPECT_EQ(cContext.pcFindText("Beta")->strDescribe(), "text 1 -29 163 14 12 \"Beta\"");
    EXPECT_EQ(cContext.vecCallsNamed("fillRect")[1].strDescribe(), "fillRect 2.5 13.5 160 13");

    // Refilled with fewer rows, the clamp brings the offset and the selection back.
    cDevices.vClear();
    cDevices.vAddDevice(m_vecDevices[0]);
    cDevices.vClampScroll();
    EXPECT_EQ(cDevices.m_lScrollOffset, 0);
    EXPECT_EQ(cDevices.m_ulSelectedRow, 0u);
}

TEST_F(CLinkMemberListsTest, TheLinkListSelectsInTheCoreAndRenamesTheSelectedLinkInPlace)
{
    CLinkListControl& cLinks = cList<CLinkListControl>(CORE_METHOD_SELECT_LINK);
    for (int32_t lMethod : {CORE_METHOD_ADD_DEVICE_LINK, CORE_METHOD_ADD_CHANNEL_LINK, CORE_METHOD_ADD_DEVICE_LINK})
    {
        std::vector<CXPRect> vecRects;
        m_cCore.vHandleControlMessage(CControlMessage(CControlBinding(-2, 0, 0, lMethod, 0, 0)), vecRects, nullptr,
                                      true, false, true);
    }
    cLinks.vDraw(m_cContext, cLinks.m_cRect);
    EXPECT_EQ(m_cContext.vecTexts(), (std::vector<std::string>{"Device Link 1", "Channel Link 2", "Device Link 3"}));
    EXPECT_EQ(cLinks.strGetRowText(3), "");

    cMouse(cLinks, MOUSE_LEFT_DOWN, 50, 33);
    cMouse(cLinks, MOUSE_LEFT_UP, 50, 33);
    EXPECT_EQ(lSelectedLink(), 2);
    EXPECT_EQ(cLinks.m_ulSelectedRow, 2u);

    // Double-clicked below the rows: the field still opens over the core's selected link.
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    cMouse(cLinks, MOUSE_DOUBLE_CLICK, 50, 90);
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.cFrame, (CDrawRect{0, 29, 180, 16}));
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.strText, "Device Link 3");
    m_cCore.vClearDocumentDirty();
    m_cView.m_cEditors[0].pcDelegate->vHandOver("Stage Pair", false);
    EXPECT_EQ(m_cCore.strGetLinkName(2), "Stage Pair");
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    m_cServices.cQueue().ulRunPending();
    EXPECT_THAT(m_cServices.cWindow().cEventCodes(), ElementsAre(CORE_MESSAGE_REDRAW_MAIN_VIEW));

    // The link went while the field was open: the typed name lands nowhere, the view still redraws.
    cMouse(cLinks, MOUSE_DOUBLE_CLICK, 50, 33);
    ASSERT_EQ(m_cView.m_cEditors.size(), 2u);
    std::vector<CXPRect> vecRects;
    m_cCore.vHandleControlMessage(CControlMessage(CControlBinding(-2, 0, 0, CORE_METHOD_DELETE_LINK, 0, 0)), vecRects,
                                  nullptr, true, false, true);
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    m_cView.m_cEditors[1].pcDelegate->vHandOver("Lost", false);
    EXPECT_EQ(m_cCore.strGetLinkName(0), "Device Link 1");
    EXPECT_EQ(m_cCore.strGetLinkName(1), "Channel Link 2");
    m_cServices.cQueue().ulRunPending();
    EXPECT_THAT(m_cServices.cWindow().cEventCodes(), ElementsAre(CORE_MESSAGE_REDRAW_MAIN_VIEW));
    // With no link at the selected index there is nothing to rename.
    cMouse(cLinks, MOUSE_DOUBLE_CLICK, 50, 33);
    EXPECT_EQ(m_cView.m_cEditors.size(), 2u);
}

TEST_F(CLinkMemberListsTest, ListsRedrawWholeForAValueChangeAndOnLeaving)
{
    CDeviceListControl& cDevices = cList<CDeviceListControl>(CORE_METHOD_DEVICE_LIST);
    CControlMessage cChange(cDevices.m_cBinding);
    EXPECT_EQ(cDevices.cParameterChanged(cChange), CXPRect{});
    cChange.m_lValueKind = VALUE_MULTIPLE;
    EXPECT_EQ(cDevices.cParameterChanged(cChange), cDevices.m_cRect);
    cDevices.m_bHover = true;
    EXPECT_EQ(cDevices.cMouseLeave(), cDevices.m_cRect);
    EXPECT_FALSE(cDevices.m_bHover);
    cDevices.vSetVisible(false);
    EXPECT_EQ(cDevices.cParameterChanged(cChange), CXPRect{});
    // Hidden, a press selects nothing but still captures the mouse.
    cDevices.vAddDevice(m_vecDevices[0]);
    cDevices.vAddDevice(m_vecDevices[1]);
    cMouse(cDevices, MOUSE_LEFT_DOWN, 50, 20);
    EXPECT_EQ(cDevices.m_ulSelectedRow, 0u);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &cDevices);
}
