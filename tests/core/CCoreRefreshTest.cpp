/*
 * Checks which events two refresh calls of the core send to the window, and that the toolbar
 * follows the saved preferences.
 */
#include "core/CCore.h"

#include "controls/CButtonControl.h"
#include "core/CoreMessages.h"
#include "panels/CToolbarView.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

namespace
{
class CCoreRefreshTest : public testing::Test
{
protected:
    // Does not clear the window's events, so a second call would return the earlier codes as well.
    std::vector<uint32_t> cRunPosted()
    {
        m_cServices.cQueue().ulRunPending();
        return m_cServices.cWindow().cEventCodes();
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};
} // namespace

TEST_F(CCoreRefreshTest, WallPanelItemsLeaveTheMainViewAloneWhileTheRemoteFileEditorIsNotShown)
{
    m_cCore.vUpdateWallPanelItems();
    EXPECT_TRUE(cRunPosted().empty());
}

TEST_F(CCoreRefreshTest, RefreshingTheToolbarShowsTheMuteButtonAsThePreferencesSayAndRedrawsIt)
{
    CAppPreferences cPreferences = m_cCore.cGetAppPreferences();
    cPreferences.m_bShowGlobalMuteButton = false;
    // The queue is not run between saving and refreshing, so the single redraw expected below also
    // covers whatever saving posts.
    m_cCore.bSaveAppPreferences(cPreferences, L"");
    m_cCore.vRefreshToolbar();
    EXPECT_FALSE(m_cCore.pcGetToolbarView()->pcGetGlobalMuteButton()->bIsVisible());
    EXPECT_EQ(cRunPosted(), std::vector<uint32_t>{CORE_MESSAGE_REDRAW_TOOLBAR});
}
