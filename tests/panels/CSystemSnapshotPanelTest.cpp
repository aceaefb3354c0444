/*
 * Runs the snapshot panel of a core through layout, drawing and clicks, with scripted services and
 * a fake view around it. Clicks go in through the panel's mouse handler, and their effects are
 * read back from the core, the window's question list or the fake view's editors. Tests that need
 * several rows store snapshots straight in the core, and posted messages are looked at only after
 * the queue has run.
 */
#include "panels/CSystemSnapshotPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CSnapshotListControl.h"
#include "core/CCore.h"
#include "core/CSnapshot.h"
#include "core/CoreMessages.h"
#include "drawing/InputCodes.h"
#include "support/CFakePanelView.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The snapshot panel of a core with one device, laid out 800 x 700: the list spans (50, 110)-(370, 500) and
// its row i runs from y 112 + 14 i to 126 + 14 i.
class CSystemSnapshotPanelTest : public testing::Test
{
protected:
    CSystemSnapshotPanelTest()
    {
        m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, 1), 0, false);
        m_cPanel.vSetView(&m_cView);
        m_cPanel.vSetSize(CXPRect{0, 0, 800, 700});
    }

    // The index is the place in the panel's control list, not the order on screen: Delete is 1 and
    // Recall 2, though Recall stands to the left. The cast is unchecked, so pass only the index of
    // a button; the tests use 0, 1, 2 and 4.
    CButtonControl& cButton(size_t ulIndex)
    {
        return *static_cast<CButtonControl*>(m_cPanel.cGetControls().at(ulIndex));
    }
    CSnapshotListControl& cList() { return *m_cPanel.pcGetList(); }

    std::vector<CXPRect> vecMouse(int32_t lType, int32_t lX, int32_t lY)
    {
        std::vector<CXPRect> vecRects;
        m_cPanel.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, 0);
        return vecRects;
    }
    void vClick(int32_t lX, int32_t lY)
    {
        vecMouse(MOUSE_LEFT_DOWN, lX, lY);
        vecMouse(MOUSE_LEFT_UP, lX, lY);
    }
    // Asks the core instead of the list, so a press counts only once it has changed the core's
    // value.
    int32_t lSelected()
    {
        return m_cCore.cGetControlValue(CControlMessage(CControlBinding(-2, 0, 0, 28, 0, 0))).m_lValue;
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSystemSnapshotPanel& m_cPanel = *m_cCore.pcGetSnapshotPanel();
    CFakePanelView m_cView;
};
} // namespace

TEST_F(CSystemSnapshotPanelTest, ButtonsRunStoreRecallDeleteOverTheListAndTheGlobalPresetUnderIt)
{
    EXPECT_EQ(m_cPanel.strGetTitle(), "System Snapshot Panel");
    EXPECT_EQ(cButton(0).m_strText, "Store");
    EXPECT_EQ(cButton(0).m_cRect, (CXPRect{50, 50, 150, 80}));
    EXPECT_EQ(cButton(2).m_strText, "Recall");
    EXPECT_EQ(cButton(2).m_cRect, (CXPRect{170, 50, 270, 80}));
    EXPECT_EQ(cButton(1).m_strText, "Delete");
    EXPECT_EQ(cButton(1).m_cRect, (CXPRect{290, 50, 390, 80}));
    EXPECT_EQ(cList().m_cRect, (CXPRect{50, 110, 390, 500}));
    EXPECT_EQ(cButton(4).m_strText, "Store Global Preset");
    EXPECT_EQ(cButton(4).m_cRect, (CXPRect{50, 550, 250, 580}));
    EXPECT_EQ(cButton(4).m_ulFontSize, 9);
    EXPECT_EQ(cList().m_cSelectedRowColour, (CXPColour{0xFF, 0x81, 0x1B, 0x50}));
}

TEST_F(CSystemSnapshotPanelTest, WithoutSnapshotsOnlyStoreAndTheGlobalPresetWorkAndStoreAsksNothing)
{
    CRecordingGraphicsContext cContext;
    m_cPanel.vDraw(cContext, CXPRect{0, 0, 800, 700});
    EXPECT_EQ(cContext.pcFindText("System Snapshots")->strDescribe(), "text 50 20 200 20 14 \"System Snapshots\"");
    EXPECT_EQ(cContext.pcFindText("System Snapshots")->lFlags, 145);
    // The greyed-out cover lies over Delete and Recall only.
    EXPECT_EQ(cContext.vecTexts(),
              (std::vector<std::string>{"System Snapshots", "Store", "Delete", "Recall", "Store Global Preset"}));
    // Counts the translucent grey path fills; a match adds 1 because the comparison converts from
    // bool. The captions of greyed buttons are still drawn, so the texts alone would not tell them
    // apart.
    size_t ulGreyed = 0;
    for (const CRecordedCall& cCall : cContext.vecCallsNamed("fillPath"))
        ulGreyed += cCall.cState.cFillColour == CDrawColour{128 / 255.0, 128 / 255.0, 128 / 255.0, 128 / 255.0};
    EXPECT_EQ(ulGreyed, 2u);

    vClick(100, 60);
    ASSERT_EQ(m_cCore.cGetSnapshots().size(), 1u);
    EXPECT_TRUE(m_cServices.cWindow().m_cQuestions.empty());
    // Now Recall works: it asks first.
    m_cServices.cWindow().vAnswerQuestion(
        "This will overwrite current settings in all devices. Continue snapshot recall?", FIRST_BUTTON + 1);
    // The point lies in Recall's rectangle. The answer has to be scripted beforehand, since the
    // question is asked within the click itself.
    vClick(200, 60);
    EXPECT_EQ(m_cServices.cWindow().m_cQuestions.size(), 1u);
}

TEST_F(CSystemSnapshotPanelTest, TheListDrawsTheCoresNamesAndAPressSelectsTheRowUnderIt)
{
    for (int i = 0; i < 3; ++i)
        m_cCore.pcStoreSnapshot();
    CRecordingGraphicsContext cContext;
    cList().vDraw(cContext, cList().m_cRect);
    EXPECT_EQ(cContext.vecTexts(), (std::vector<std::string>{"Snapshot 1", "Snapshot 2", "Snapshot 3"}));
    EXPECT_EQ(cContext.pcFindText("Snapshot 2")->strDescribe(), "text 52 126 335 14 12 \"Snapshot 2\"");
    EXPECT_EQ(cContext.pcFindText("Snapshot 2")->lFlags, 161);
    // The selected row (0) is filled in the accent colour inside the rounded black frame.
    const std::vector<CRecordedCall> vecFills = cContext.vecCallsNamed("fillRect");
    ASSERT_EQ(vecFills.size(), 1u);
    EXPECT_EQ(vecFills[0].strDescribe(), "fillRect 52 112 335 14");
    EXPECT_EQ(cContext.vecCallsNamed("fillPath")[0].cState.cFillColour, (CDrawColour{0, 0, 0, 1}));

    // A press on the line between rows 1 and 2 selects the lower; below the last row nothing.
    EXPECT_THAT(vecMouse(MOUSE_LEFT_DOWN, 100, 140), ElementsAre(cList().m_cRect));
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &cList());
    vecMouse(MOUSE_LEFT_UP, 100, 140);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    // Row (140 - 112) / 14 = 2: a row owns its top edge and not its bottom one.
    EXPECT_EQ(lSelected(), 2);
    // Still inside the list, but row (400 - 112) / 14 = 20 does not exist, so the selection stays.
    vClick(100, 400);
    EXPECT_EQ(lSelected(), 2);
    vClick(100, 115);
    EXPECT_EQ(lSelected(), 0);
}

TEST_F(CSystemSnapshotPanelTest, ADoubleClickRenamesTheSelectedSnapshotInPlace)
{
    m_cCore.pcStoreSnapshot();
    m_cCore.pcStoreSnapshot();
    // y 130 gives row (130 - 112) / 14 = 1; the double click then edits that row.
    vClick(100, 130);
    vecMouse(MOUSE_DOUBLE_CLICK, 100, 130);
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    // Row 1 grown by 1 on every side.
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.cFrame, (CDrawRect{51, 125, 337, 16}));
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.strText, "Snapshot 2");
    // Storing and clicking may have posted messages and modified the document. Both are cleared
    // here so that the later checks see only what the new name causes.
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    m_cCore.vClearDocumentDirty();

    m_cView.m_cEditors[0].pcDelegate->vHandOver("Encore", false);
    EXPECT_EQ(m_cCore.strGetSnapshotName(1), "Encore");
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    // Posted messages reach the window only when the queue runs, so this must precede the look at
    // the event codes.
    m_cServices.cQueue().ulRunPending();
    EXPECT_THAT(m_cServices.cWindow().cEventCodes(),
                ElementsAre(CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_REDRAW_MAIN_VIEW));
}
