#include "TarskShellFixture.h"
#include "controls/CButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CTextControl.h"
#include "core/CoreMethods.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devsim/CSimTarskUnit.h"
#include "panels/CSidebarView.h"
#include "panels/tarsk/CTarskControlPanel.h"
#include "shell/ControlPanel.h"
#include "shell/MainView.h"

#include <QMouseEvent>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
// A Tarsk unit on loopback, found by the running program and opened from the sidebar as a user would.
class TarskControlPanelShellTest : public CTarskShellFixture
{
};
} // namespace

TEST_F(TarskControlPanelShellTest, TheEditorOpensByDoubleClickWalksItsTabsAndEditsTheUnitWithUndo)
{
    CTarskDevice& cDevice = *pcDevice();
    auto* pcPanel = dynamic_cast<CTarskControlPanel*>(cDevice.pcGetControlPanel());
    ASSERT_NE(pcPanel, nullptr);
    QWidget* pcView = pcOpenEditorFromSidebar(cDevice);
    ASSERT_NE(pcView, nullptr);
    QWidget& cView = *pcView;

    // Every tab shows its page.
    const std::vector<std::pair<CButtonControl*, uint32_t>> vecTabs = {
        {pcPanel->m_pcOutputs9To16Tab, CTarskControlPanel::PAGE_OUTPUTS_9_TO_16},
        {pcPanel->m_pcEQTab, CTarskControlPanel::PAGE_EQ},
        {pcPanel->m_pcMatrixTab, CTarskControlPanel::PAGE_MATRIX},
        {pcPanel->m_pcPresetsTab, CTarskControlPanel::PAGE_PRESETS},
        {pcPanel->m_pcSystemTab, CTarskControlPanel::PAGE_SYSTEM},
        {pcPanel->m_pcOutputs1To8Tab, CTarskControlPanel::PAGE_MAIN}};
    for (const auto& [pcTab, ulPage] : vecTabs)
    {
        vClick(cView, cMiddle(pcTab->m_cRect));
        ASSERT_TRUE(bProcessEventsUntil([&] { return pcPanel->ulGetCurrentPage() == ulPage; })) << ulPage;
    }

    // A fader dragged upwards raises output 1 at the unit.
    const QPoint cGrab = cMiddle(pcPanel->m_acStrips[0].pcFader->cGetCapRect());
    vMouse(cView, QEvent::MouseMove, cGrab, Qt::NoButton);
    vMouse(cView, QEvent::MouseButtonPress, cGrab, Qt::LeftButton);
    vMouse(cView, QEvent::MouseMove, cGrab - QPoint(0, 40), Qt::LeftButton);
    vMouse(cView, QEvent::MouseButtonRelease, cGrab - QPoint(0, 40), Qt::NoButton);
    ASSERT_TRUE(bProcessEventsUntil([this] { return lUnitGain(0) > 0; }));

    // A value typed into output 2's gain field reaches the unit; undo takes it back there.
    const int32_t lBefore = lUnitGain(1);
    const QPoint cField = cMiddle(pcPanel->m_acStrips[1].pcGain->m_cRect);
    vMouse(cView, QEvent::MouseMove, cField, Qt::NoButton);
    vDoubleClick(cView, cField);
    vTypeIntoField(cView, "-6");
    ASSERT_TRUE(bProcessEventsUntil([this] { return lUnitGain(1) == -600; }));
    vClickToolbar(CORE_METHOD_UNDO);
    ASSERT_TRUE(bProcessEventsUntil([&] { return lUnitGain(1) == lBefore; }));
}
