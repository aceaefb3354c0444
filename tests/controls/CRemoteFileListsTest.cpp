#include "controls/CRemoteBasicPageListControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CUserListControl.h"
#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "drawing/InputCodes.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "support/CFakePanelView.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace
{
// The remote-file editor's lists as the core holds them, each put where these tests press it (the editor's own
// layout is the editor's tests'): the user list at x 20..320, y 20..120 (rows from y 22, 14 high, x 21..319), the
// page list at x 20..320, y 140..240 (rows from y 142), the control list of the edited page at x 20..320,
// y 260..360 (rows from y 262) and the state list of a source select at x 400..550, y 140..215 (rows from y 142).
class CRemoteFileListsTest : public testing::Test
{
protected:
    CRemoteFileListsTest()
    {
        cPanel().vSetView(&m_cView);
        cUsers().vSetRect(CXPRect{20, 20, 320, 120});
        cPages().vSetRect(CXPRect{20, 140, 320, 240});
        cPanel().pcGetItemList()->vSetRect(CXPRect{20, 260, 320, 360});
        cPanel().pcGetStatesList()->vSetRect(CXPRect{400, 140, 550, 215});
    }

    CRemoteFileConfigPanel& cPanel() { return *m_cCore.pcGetRemoteFileConfigPanel(); }
    CUserListControl& cUsers() { return *cPanel().pcGetUserList(); }
    CRemotePageListControl& cPages() { return *cPanel().pcGetPageList(); }
    CRemoteFile& cFile() { return m_cCore.cGetRemoteFile(); }

    void vCoreMethod(int32_t lMethod, int32_t lValue = 0)
    {
        CControlMessage cMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        std::vector<CXPRect> vecRects;
        m_cCore.vHandleControlMessage(cMessage, vecRects, nullptr, true, false, true);
    }
    int32_t lCoreValue(int32_t lMethod)
    {
        return m_cCore
            .cGetControlValue(CControlMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0)))
            .m_lValue;
    }
    std::vector<CXPRect> cMouse(CBaseControl& cControl, int32_t lType, int32_t lX, int32_t lY)
    {
        std::vector<CXPRect> vecRects;
        cControl.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, 0);
        return vecRects;
    }
    void vHandOver(const std::string& strText) { m_cView.m_cEditors.back().pcDelegate->vHandOver(strText, false); }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CFakePanelView m_cView;
    CRecordingGraphicsContext m_cContext;
};
} // namespace

TEST_F(CRemoteFileListsTest, TheUserListShowsEachUsersNameAndAMaskedPinAndFollowsTheCoresSelection)
{
    CRecordingGraphicsContext cEmpty;
    cUsers().vDraw(cEmpty, cUsers().m_cRect);
    EXPECT_TRUE(cEmpty.vecTexts().empty());

    for (int i = 0; i < 3; ++i)
        vCoreMethod(CORE_METHOD_ADD_USER);
    cFile().m_vUsers[1].m_lPin = 42;
    vCoreMethod(CORE_METHOD_SELECT_USER, 1);
    EXPECT_EQ(cUsers().ulGetRowCount(), 3u);
    EXPECT_EQ(cUsers().strGetRowText(0), "1. User 1");
    EXPECT_EQ(cUsers().strGetRowText(3), "");
    // The halves of row 0 (21..319 by 22..36) reach one pixel past it.
    EXPECT_EQ(cUsers().cGetNameRect(0), (CXPRect{20, 21, 170, 37}));
    EXPECT_EQ(cUsers().cGetPinRect(0), (CXPRect{170, 21, 320, 37}));

    cUsers().vDraw(m_cContext, cUsers().m_cRect);
    EXPECT_THAT(m_cContext.vecTexts(), ElementsAre("User 1", "******", "User 2", "******", "User 3", "******"));
    EXPECT_EQ(m_cContext.pcFindText("User 2")->lFlags, 0xA1);
    const std::vector<CRecordedCall> vecFills = m_cContext.vecCallsNamed("fillRect");
    ASSERT_EQ(vecFills.size(), 2u);
    EXPECT_EQ(vecFills[1].strDescribe(), "fillRect 22.5 36.5 295 13");
    EXPECT_EQ(vecFills[1].cState.cFillColour, (CDrawColour{0x81 / 255.0, 0x1B / 255.0, 0x50 / 255.0, 1}));

    // A press selects in the core and captures until the release.
    cMouse(cUsers(), MOUSE_LEFT_DOWN, 100, 55);
    EXPECT_EQ(lCoreValue(CORE_METHOD_SELECT_USER), 2);
    EXPECT_EQ(cPanel().pcGetCaptureControl(), &cUsers());
    cMouse(cUsers(), MOUSE_LEFT_UP, 100, 55);
    EXPECT_EQ(cPanel().pcGetCaptureControl(), nullptr);
    // Below the last row nothing is selected.
    cMouse(cUsers(), MOUSE_LEFT_DOWN, 100, 100);
    EXPECT_EQ(lCoreValue(CORE_METHOD_SELECT_USER), 2);
}

TEST_F(CRemoteFileListsTest, ADoubleClickOnTheSelectedUsersNameOrPinEditsItAndEscapeSendsNothing)
{
    for (int i = 0; i < 2; ++i)
        vCoreMethod(CORE_METHOD_ADD_USER);
    cFile().m_vUsers[1].m_lPin = 123456;
    vCoreMethod(CORE_METHOD_SELECT_USER, 1);

    // Another row than the selected user's opens nothing.
    cMouse(cUsers(), MOUSE_DOUBLE_CLICK, 100, 25);
    EXPECT_TRUE(m_cView.m_cEditors.empty());

    cMouse(cUsers(), MOUSE_DOUBLE_CLICK, 100, 40);
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.strText, "User 2");
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.ulMaxDigits, 0u);
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.cFrame, (CDrawRect{20, 35, 150, 16}));
    vHandOver("Stage");
    EXPECT_EQ(cFile().m_vUsers[1].m_strName, "Stage");

    // The PIN field opens empty, takes six digits and echoes nothing.
    cMouse(cUsers(), MOUSE_DOUBLE_CLICK, 250, 40);
    ASSERT_EQ(m_cView.m_cEditors.size(), 2u);
    EXPECT_EQ(m_cView.m_cEditors[1].cRequest.strText, "");
    EXPECT_EQ(m_cView.m_cEditors[1].cRequest.ulMaxDigits, 6u);
    vHandOver("004321");
    EXPECT_EQ(cFile().m_vUsers[1].m_lPin, 4321);

    // Escape never hands the text over: opening and dropping a field changes nothing.
    cMouse(cUsers(), MOUSE_DOUBLE_CLICK, 100, 40);
    EXPECT_EQ(cFile().m_vUsers[1].m_strName, "Stage");
    EXPECT_EQ(cFile().m_vUsers[0].m_strName, "User 1");
}

TEST_F(CRemoteFileListsTest, AUserListUnderAnotherPanelIsEmptyAndAPressOnItsScrollBarKeepsTheSelection)
{
    class COtherPanel : public CBaseControlPanel
    {
    public:
        using CBaseControlPanel::CBaseControlPanel;
        CXPString strGetTitle() override { return "Other"; }
    } cOther(&m_cCore);
    vCoreMethod(CORE_METHOD_ADD_USER);
    CUserListControl cElsewhere(&cOther, CXPRect{0, 0, 300, 100},
                                CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SELECT_USER, 0, 0), 0);
    EXPECT_EQ(cElsewhere.ulGetRowCount(), 0u);

    // Ten users outgrow the 100-high list: the bar's down arrow scrolls and selects nothing.
    for (int i = 0; i < 9; ++i)
        vCoreMethod(CORE_METHOD_ADD_USER);
    ASSERT_TRUE(cUsers().bNeedsScrollBar());
    cMouse(cUsers(), MOUSE_LEFT_DOWN, 312, 115);
    EXPECT_EQ(cUsers().m_lScrollOffset, 14);
    EXPECT_EQ(lCoreValue(CORE_METHOD_SELECT_USER), 0);
}

TEST_F(CRemoteFileListsTest, ThePageListNumbersThePagesAndDrawsOneAccessBoxPerUser)
{
    cMouse(cPages(), MOUSE_LEFT_DOWN, 100, 150);
    EXPECT_EQ(cPanel().pcGetCaptureControl(), &cPages());
    // Without users the row is still one pixel narrower for the rename field.
    vCoreMethod(CORE_METHOD_ADD_PAGE);
    EXPECT_EQ(cPages().cGetRowRect(0), (CXPRect{21, 142, 318, 156}));

    vCoreMethod(CORE_METHOD_ADD_PAGE);
    vCoreMethod(CORE_METHOD_ADD_USER);
    vCoreMethod(CORE_METHOD_ADD_USER);
    cFile().m_vPages[1]->m_lUserAccess = 2;
    vCoreMethod(CORE_METHOD_SELECT_PAGE, 1);
    EXPECT_EQ(cPages().strGetRowText(1), "2. Page 2");
    EXPECT_EQ(cPages().cGetRowRect(0), (CXPRect{21, 142, 290, 156}));
    EXPECT_EQ(cPages().cGetUserBoxRect(0, 0), (CXPRect{290, 142, 304, 156}));
    EXPECT_EQ(cPages().cGetUserBoxRect(0, 1), (CXPRect{304, 142, 318, 156}));

    cPages().vDraw(m_cContext, cPages().m_cRect);
    // Each page's number, and its name in the room between the number and the boxes.
    EXPECT_THAT(m_cContext.vecTexts(), ElementsAre("1.", "Page 1", "2.", "Page 2"));
    EXPECT_EQ(m_cContext.pcFindText("Page 2")->strDescribe(), "text 25 156 265 14 12 \"Page 2\"");
    // The selected page's bar, then the inner squares of the granted boxes: page 1 has both users (the second
    // user joined with access to every page), page 2 only the second.
    std::vector<std::string> vecFills;
    for (const CRecordedCall& cCall : m_cContext.vecCallsNamed("fillRect"))
        vecFills.push_back(cCall.strDescribe());
    EXPECT_THAT(vecFills, ElementsAre("fillRect 20.5 140.5 300 100", "fillRect 292 144 10 10", "fillRect 306 144 10 10",
                                      "fillRect 22.5 156.5 295 13", "fillRect 306 158 10 10"));
}

TEST_F(CRemoteFileListsTest, APressSelectsThePageAndWorksTheBoxUnderItAndADoubleClickRenamesTheSelectedPage)
{
    vCoreMethod(CORE_METHOD_ADD_USER);
    vCoreMethod(CORE_METHOD_ADD_PAGE);
    vCoreMethod(CORE_METHOD_ADD_PAGE);
    ASSERT_EQ(cFile().m_vPages[1]->m_lUserAccess, 1);

    cMouse(cPages(), MOUSE_LEFT_DOWN, 310, 160);
    EXPECT_EQ(lCoreValue(CORE_METHOD_SELECT_PAGE), 1);
    EXPECT_EQ(cFile().m_vPages[1]->m_lUserAccess, 0);
    cMouse(cPages(), MOUSE_LEFT_UP, 310, 160);
    cMouse(cPages(), MOUSE_LEFT_DOWN, 310, 160);
    EXPECT_EQ(cFile().m_vPages[1]->m_lUserAccess, 1);
    // A press on the line shared by two rows acts on the upper one alone.
    cMouse(cPages(), MOUSE_LEFT_DOWN, 310, 156);
    EXPECT_EQ(lCoreValue(CORE_METHOD_SELECT_PAGE), 0);
    EXPECT_EQ(cFile().m_vPages[0]->m_lUserAccess, 0);
    EXPECT_EQ(cFile().m_vPages[1]->m_lUserAccess, 1);

    // Only the selected page's row (less its box) opens the field.
    cMouse(cPages(), MOUSE_DOUBLE_CLICK, 100, 163);
    EXPECT_TRUE(m_cView.m_cEditors.empty());
    cMouse(cPages(), MOUSE_DOUBLE_CLICK, 100, 148);
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.strText, "Page 1");
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.cFrame, (CDrawRect{20, 141, 285, 16}));
    vHandOver("Foyer");
    EXPECT_EQ(cFile().m_vPages[0]->m_strName, "Foyer");
}

TEST_F(CRemoteFileListsTest, TheControlListMovesTheSelectedControlByDragAndRenamesItInPlace)
{
    vCoreMethod(CORE_METHOD_ADD_PAGE);
    vCoreMethod(CORE_METHOD_ADD_PAGE);
    for (const int32_t lTag : {63, 64, 68})
    {
        m_cServices.cWindow().vAnswerPopupMenu(lTag);
        vCoreMethod(CORE_METHOD_ADD_PAGE_ITEM);
    }
    CRemoteBasicPageListControl& cItems = *cPanel().pcGetItemList();
    EXPECT_EQ(cItems.ulGetRowCount(), 3u);
    EXPECT_EQ(cItems.strGetRowText(2), "3. Meters");
    EXPECT_EQ(cItems.cGetRowRect(0), cItems.cCalcRowRect(0));
    const auto fnNames = [this]
    {
        std::string strNames;
        for (const auto& pcItem : dynamic_cast<CRemoteFileBasicPage&>(*cFile().m_vPages[0]).m_vItems)
            strNames += pcItem->m_strName.substr(0, 1);
        return strNames;
    };

    // Pressed on the first control and dragged two rows down: one move per row entered.
    cMouse(cItems, MOUSE_LEFT_DOWN, 100, 265);
    cMouse(cItems, MOUSE_MOVE, 100, 267);
    EXPECT_EQ(fnNames(), "PGM");
    cMouse(cItems, MOUSE_MOVE, 100, 280);
    EXPECT_EQ(fnNames(), "GPM");
    cMouse(cItems, MOUSE_MOVE, 100, 295);
    EXPECT_EQ(fnNames(), "GMP");
    EXPECT_EQ(lCoreValue(CORE_METHOD_SELECT_PAGE_ITEM), 2);
    cMouse(cItems, MOUSE_LEFT_UP, 100, 295);
    // Without the button held a move moves nothing.
    cMouse(cItems, MOUSE_MOVE, 100, 265);
    EXPECT_EQ(fnNames(), "GMP");

    cMouse(cItems, MOUSE_DOUBLE_CLICK, 100, 295);
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.strText, "Preset Recall");
    vHandOver("Scenes");
    EXPECT_EQ(dynamic_cast<CRemoteFileBasicPage&>(*cFile().m_vPages[0]).m_vItems[2]->m_strName, "Scenes");

    // Dragging over the page list moves only its own selection: the pages keep their order.
    cMouse(cPages(), MOUSE_LEFT_DOWN, 50, 145);
    cMouse(cPages(), MOUSE_MOVE, 50, 160);
    EXPECT_EQ(cPages().m_ulSelectedRow, 1u);
    EXPECT_EQ(cFile().m_vPages[0]->m_strName, "Page 1");
}

TEST_F(CRemoteFileListsTest, TheStateListSelectsAStateAndRenamesTheDoubleClickedOne)
{
    vCoreMethod(CORE_METHOD_ADD_PAGE);
    m_cServices.cWindow().vAnswerPopupMenu(66);
    vCoreMethod(CORE_METHOD_ADD_PAGE_ITEM);
    CSourceSelectListControl& cStates = *cPanel().pcGetStatesList();
    ASSERT_TRUE(cStates.bIsVisible());
    cStates.vDraw(m_cContext, cStates.m_cRect);
    EXPECT_TRUE(m_cContext.vecTexts().empty());
    EXPECT_EQ(cMouse(cStates, MOUSE_LEFT_DOWN, 450, 150).size(), 1u);
    EXPECT_EQ(cPanel().pcGetCaptureControl(), &cStates);
    cMouse(cStates, MOUSE_LEFT_UP, 450, 150);

    for (int i = 0; i < 3; ++i)
        vCoreMethod(CORE_METHOD_ADD_STATE_TO_ITEM);
    EXPECT_EQ(cStates.strGetRowText(0), "1. State 1");
    EXPECT_EQ(cStates.strGetRowText(3), "");
    cMouse(cStates, MOUSE_LEFT_DOWN, 450, 172);
    EXPECT_EQ(cStates.m_ulSelectedRow, 2u);
    EXPECT_EQ(cStates.strGetEditText(), "State 3");

    cMouse(cStates, MOUSE_DOUBLE_CLICK, 450, 160);
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.strText, "State 2");
    vHandOver("Lectern");
    auto& cItem = dynamic_cast<CRemoteSourceSelectItemData&>(
        *dynamic_cast<CRemoteFileBasicPage&>(*cFile().m_vPages[0]).m_vItems[0]);
    EXPECT_EQ(cItem.m_vStates[1].m_strName, "Lectern");
    EXPECT_EQ(cStates.strGetRowText(1), "2. Lectern");
}
