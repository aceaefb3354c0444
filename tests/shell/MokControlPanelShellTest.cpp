#include "ShellUnitTypes.h"
#include "UnitShellFixture.h"
#include "controls/CButtonControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "core/CoreMethods.h"
#include "devices/mok/CMokDevice.h"
#include "devsim/CSimMokUnit.h"
#include "panels/CSidebarView.h"
#include "panels/mok/CMokControlPanel.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"

#include <gtest/gtest.h>

namespace
{
// A Mok unit on loopback, found by the running program and opened from the sidebar as a user would.
class MokControlPanelShellTest : public CFamilyUnitShellFixture<CMokDevice, CSimMokUnit>
{
protected:
    MokControlPanelShellTest() : CFamilyUnitShellFixture(MOK_TYPE) {}
};
} // namespace

TEST_F(MokControlPanelShellTest, TheEditorOpensByDoubleClickWalksItsTabsAndEditsTheUnitWithUndo)
{
    CMokDevice& cDevice = *pcDevice();
    auto* pcPanel = dynamic_cast<CMokControlPanel*>(cDevice.pcGetControlPanel());
    ASSERT_NE(pcPanel, nullptr);
    QWidget* pcView = pcOpenEditorFromSidebar(cDevice);
    ASSERT_NE(pcView, nullptr);
    QWidget& cView = *pcView;

    // Every tab and view button shows its page.
    const std::vector<std::pair<CButtonControl*, uint32_t>> vecTabs = {
        {pcPanel->m_pcLimitersViewButton, CMokControlPanel::PAGE_MAIN},
        {pcPanel->m_pcEQTabButton, CMokControlPanel::PAGE_EQ},
        {pcPanel->m_pcDEQTabButton, CMokControlPanel::PAGE_DEQ},
        {pcPanel->m_pcGEQTabButton, CMokControlPanel::PAGE_GEQ},
        {pcPanel->m_pcPresetsTabButton, CMokControlPanel::PAGE_PRESETS},
        {pcPanel->m_pcSystemTabButton, CMokControlPanel::PAGE_SYSTEM},
        {pcPanel->m_pcMonitorTabButton, CMokControlPanel::PAGE_MONITOR},
        {pcPanel->m_pcRoutingViewButton, CMokControlPanel::PAGE_MAIN}};
    for (const auto& [pcTab, ulPage] : vecTabs)
    {
        vClick(cView, cMiddle(pcTab->m_cRect));
        ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == ulPage; })) << ulPage;
    }
    EXPECT_EQ(pcPanel->ulGetMainPageView(), CMokControlPanel::VIEW_ROUTING);

    // Output 1's thumbnail opens its EQ; its first band's handle dragged on the graph reaches the unit.
    vClick(cView, cMiddle(pcPanel->m_acStrips[4].pcThumb->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CMokControlPanel::PAGE_EQ; }));
    ASSERT_EQ(pcPanel->ulGetSelectedChannel(), 4u);
    CPEQControl& cGraph = *pcPanel->m_acEQ[4].pcGraph;
    ASSERT_TRUE(cGraph.bIsVisible());
    const CControlBinding cFrequency = pcPanel->m_acEQ[4].vecBands[0].pcFreq->m_cBinding;
    const int32_t lFrequencyBefore = lValue(cFrequency);
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cHandle = cMiddle(cGraph.cGetHandleRect(0));
    vMouse(cView, QEvent::MouseMove, cHandle, Qt::NoButton);
    vMouse(cView, QEvent::MouseButtonPress, cHandle, Qt::LeftButton);
    vMouse(cView, QEvent::MouseMove, cHandle + QPoint(30, -30), Qt::LeftButton);
    vMouse(cView, QEvent::MouseButtonRelease, cHandle + QPoint(30, -30), Qt::NoButton);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitReceived(4, CMokDevice::OBJECT_FILTER) && bIdle(); }, 5000));
    EXPECT_NE(lValue(cFrequency), lFrequencyBefore);

    // A delay typed into input B's field on the main page reaches the unit; undo takes it back there.
    vClick(cView, cMiddle(pcPanel->m_pcRoutingViewButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == CMokControlPanel::PAGE_MAIN; }));
    CTextControl& cDelay = *pcPanel->m_acStrips[1].pcDelay;
    const int32_t lDelayBefore = lValue(cDelay.m_cBinding);
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cField = cMiddle(cDelay.m_cRect);
    vMouse(cView, QEvent::MouseMove, cField, Qt::NoButton);
    vDoubleClick(cView, cField);
    vTypeIntoField(cView, "5ms");
    ASSERT_TRUE(bProcessEventsUntil(
        [&] { return lValue(cDelay.m_cBinding) == 5000 && bUnitReceived(1, CMokDevice::OBJECT_DELAY) && bIdle(); },
        5000));
    m_cFleet.cUnit(0).vClearReceived();
    vClickToolbar(CORE_METHOD_UNDO);
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        { return lValue(cDelay.m_cBinding) == lDelayBefore && bUnitReceived(1, CMokDevice::OBJECT_DELAY) && bIdle(); },
        5000));
}
