/*
 * Runs the program against one simulated unit on loopback and judges the rack by its painted
 * pixels as well as by the device list. The fixture starts the application and then the fleet; the
 * test goes online, waits until both devices exist, turns their sidebar rows into window points
 * and samples the colours there. Network traffic needs the event loop, so conditions that take
 * time are polled through bProcessEventsUntil.
 */
#include "shell/AppDelegate.h"

#include "DeviceMenuEntries.h"
#include "core/CCore.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimGirUnit.h"
#include "panels/CSidebarView.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>

namespace
{
// A Gir panel found on going online and a Vyb panel added from the Device menu, as the main window's rack
// shows them.
class WallPanelTilesShellTest : public testing::Test
{
protected:
    // The unit's name is set before the fleet starts, so it is in place before the program can ask
    // for it; the test waits for that name.
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        cWindow().resize(1280, 800);
        m_cFleet.cUnit(0).vSetDeviceInfo(CSimGirUnit::achDeviceInfo("Lobby Gir", {0x02, 0, 0, 0, 0, 2}, 10203004));
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    }
    // A test stopped by a failed assertion can still be online, so the program goes offline before
    // the units stop.
    void TearDown() override
    {
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    MainWindowController& cWindow() { return *m_cDelegate.pcGetMainWindow(); }

    // Renders the whole window afresh on each call, so a polled check sees current painting; the
    // point is in cView's own coordinates.
    QColor cPixel(QWidget& cView, QPoint cPoint)
    {
        return cWindow().grab().toImage().pixelColor(cView.mapTo(&cWindow(), cPoint));
    }

    template <typename T> T* pcFind()
    {
        for (const std::unique_ptr<CDevice>& pcDevice : cCore().cGetDevices())
            if (auto* pcFound = dynamic_cast<T*>(pcDevice.get()))
                return pcFound;
        return nullptr;
    }

    // Declaration order matters: the network and fleet are built from the block, the unit from the
    // fleet, and the delegate, declared last, is destroyed first.
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    CSimFleet m_cFleet{m_cBlock, 1, 401};
    CSimGirUnit m_cGirUnit{m_cFleet.cUnit(0)};
    AppDelegate m_cDelegate;
};
} // namespace

TEST_F(WallPanelTilesShellTest, TheFoundGirAndAnAddedVybShowTheirPurpleUnitsWithTheirLamps)
{
    cCore().vGoOnline(true);
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return pcFind<CGirDevice>() != nullptr && pcFind<CGirDevice>()->m_strName == "Lobby Gir"; }));
    // The edition's Vyb panel, from the Device menu.
    cFindModelEntry(*cWindow().m_pcDeviceMenu->actions().front()->menu(), 407).first->trigger();
    ASSERT_TRUE(bProcessEventsUntil([this] { return pcFind<CVybDevice>() != nullptr; }));

    MainView& cSidebarView = *cWindow().pcGetSideBarView();
    const int32_t lScroll = cCore().pcGetSidebarView()->lGetScrollPosY();
    const auto fnLamp = [&](CDevice* pcDevice)
    {
        const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice);
        // The row rectangle does not account for scrolling, so the offset is taken off: a bottom
        // of 200 scrolled by 50 samples y 140.
        return cPixel(cSidebarView, QPoint(cRow.right - 15, cRow.bottom - 10 - lScroll));
    };
    EXPECT_TRUE(bProcessEventsUntil([&] { return fnLamp(pcFind<CGirDevice>()).green() > 200; }));
    EXPECT_LT(fnLamp(pcFind<CVybDevice>()).green(), 100);
    for (CDevice* pcDevice : {static_cast<CDevice*>(pcFind<CGirDevice>()), static_cast<CDevice*>(pcFind<CVybDevice>())})
    {
        // The band's purple (under the selection's light veil on the selected row) near its left edge.
        const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice);
        const QPoint cPoint(cRow.left + 3, cRow.top + 3 - lScroll);
        EXPECT_TRUE(bProcessEventsUntil(
            [&]
            {
                // Comparing channels accepts a lightened purple: 150, 100, 130 passes (150 > 140,
                // 130 > 120), while a grey fails.
                const QColor cBand = cPixel(cSidebarView, cPoint);
                return cBand.red() > cBand.green() + 40 && cBand.blue() > cBand.green() + 20;
            }))
            << pcDevice->m_ulDeviceType << " " << cPixel(cSidebarView, cPoint).name().toStdString();
    }
    cCore().vGoOnline(false);
}
