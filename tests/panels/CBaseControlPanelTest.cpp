#include "panels/CBaseControlPanel.h"

#include "platform/CPanelView.h"

#include <gtest/gtest.h>

namespace
{
class CFakeView : public CPanelView
{
public:
    void vCloseWindow() override { ++m_iCloseCount; }
    int m_iCloseCount = 0;
};

class CPanel : public CBaseControlPanel
{
public:
    CPanel() : CBaseControlPanel(nullptr) {}
    CXPString strGetTitle() override { return "Panel"; }
};
} // namespace

TEST(CBaseControlPanel, ClosingAPanelOpenInItsOwnWindowClosesItAndForgetsTheView)
{
    CFakeView cView;
    CPanel cPanel;
    EXPECT_FALSE(cPanel.m_bOpenInWindow);
    cPanel.vSetView(&cView);
    cPanel.m_bOpenInWindow = true;
    cPanel.vCloseWindow();
    EXPECT_EQ(cView.m_iCloseCount, 1);
    EXPECT_FALSE(cPanel.m_bOpenInWindow);
    EXPECT_EQ(cPanel.pcGetView(), nullptr);
    cPanel.vCloseWindow();
    EXPECT_EQ(cView.m_iCloseCount, 1);
}

TEST(CBaseControlPanel, ClosingAPanelNotOpenInItsOwnWindowDoesNothing)
{
    CFakeView cView;
    CPanel cHosted, cOpenWithoutView;
    cHosted.vSetView(&cView);
    cHosted.vCloseWindow();
    EXPECT_EQ(cView.m_iCloseCount, 0);
    EXPECT_EQ(cHosted.pcGetView(), &cView);
    cOpenWithoutView.m_bOpenInWindow = true;
    cOpenWithoutView.vCloseWindow();
    EXPECT_TRUE(cOpenWithoutView.m_bOpenInWindow);
}

TEST(CBaseControlPanel, EveryPanelHasItsOwnNonZeroIDThatIsNeverReused)
{
    uint64_t ulFirst = 0;
    {
        CPanel cPanel;
        ulFirst = cPanel.ulGetPanelID();
    }
    CPanel cSecond, cThird;
    EXPECT_NE(ulFirst, 0u);
    EXPECT_GT(cSecond.ulGetPanelID(), ulFirst);
    EXPECT_NE(cSecond.ulGetPanelID(), cThird.ulGetPanelID());
}
