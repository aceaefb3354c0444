/*
 * Opens several text fields through one editor on a fake view and checks where each field's text
 * goes. Every opening gets its own delegate tied to its own callback, and the delegates are called
 * after later openings and after the editor is destroyed.
 */
#include "controls/CInPlaceEditor.h"

#include "support/CFakePanelView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

TEST(CInPlaceEditor, EachOpeningHandsItsOwnTextBackWhileTheOwnerLives)
{
    CFakePanelView cView;
    std::vector<std::string> vecTaken;
    {
        // The inner scope ends the editor's life while the view still has its fields; vecTaken
        // lies outside, so it can be read afterwards.
        CInPlaceEditor cEditor;
        cEditor.vOpen(&cView, CXPRect{10, 20, 110, 40}, "Old",
                      [&](const std::string& strText) { vecTaken.push_back("first " + strText); });
        cEditor.vOpen(&cView, CXPRect{10, 40, 110, 60}, "Other",
                      [&](const std::string& strText) { vecTaken.push_back("second " + strText); });
        ASSERT_EQ(cView.m_cEditors.size(), 2u);
        // The view gets origin and size instead of edges: 110 - 10 = 100 wide and 40 - 20 = 20
        // high.
        EXPECT_EQ(cView.m_cEditors[0].cRequest.cFrame, (CDrawRect{10, 20, 100, 20}));
        EXPECT_EQ(cView.m_cEditors[0].cRequest.strText, "Old");
        EXPECT_NE(cView.m_cEditors[0].pcDelegate, cView.m_cEditors[1].pcDelegate);
        // A field still open when the next one opened keeps its own delegate.
        cView.m_cEditors[0].pcDelegate->vHandOver("One", false);
        cView.m_cEditors[1].pcDelegate->vHandOver("Two", false);
        // Left unanswered on purpose, so that its text arrives only after the editor is gone.
        cEditor.vOpen(&cView, CXPRect{}, "Late",
                      [&](const std::string& strText) { vecTaken.push_back("third " + strText); });
    }
    // The owner has gone: the last field's text goes nowhere.
    cView.m_cEditors[2].pcDelegate->vHandOver("Dropped", false);
    EXPECT_THAT(vecTaken, ElementsAre("first One", "second Two"));

    // Without a view nothing opens.
    CInPlaceEditor cEditor;
    cEditor.vOpen(nullptr, CXPRect{}, "x", [](const std::string&) {});
    EXPECT_EQ(cView.m_cEditors.size(), 3u);
    // The frame grows by one pixel on each side.
    EXPECT_EQ(CInPlaceEditor::cGrownFrame(CXPRect{10, 20, 30, 40}), (CXPRect{9, 19, 31, 41}));
}
