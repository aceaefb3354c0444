/*
 * Takes the program online against a simulated Rav unit and judges the result by the colours
 * painted in the main window. The fixture starts the application and then the simulated fleet; the
 * test polls single pixels while events are processed, so discovery, meter data and repainting can
 * arrive in their own time.
 */
#include "shell/AppDelegate.h"

#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "devices/rav/CRavDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimRavUnit.h"
#include "devsim/CSimRecord.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QImage>
#include <gtest/gtest.h>

namespace
{
// A Rav unit found on going online, as the main window shows it: its tile in the sidebar's rack and its meters
// in the system monitor, read back from the grabbed window.
class RavTilesShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        cWindow().resize(1280, 800);
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    }
    void TearDown() override
    {
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    MainWindowController& cWindow() { return *m_cDelegate.pcGetMainWindow(); }

    // Takes a fresh grab of the whole window on every call, so a polling caller sees the latest
    // painting. The point is given in the view's coordinates and mapped to the window's.
    QColor cPixel(QWidget& cView, QPoint cPoint)
    {
        return cWindow().grab().toImage().pixelColor(cView.mapTo(&cWindow(), cPoint));
    }

    // The order of these members matters: the network and the fleet are built from the block, and
    // the unit from the fleet. The application comes last, so it is destroyed first.
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    CSimFleet m_cFleet{m_cBlock, 1, 201};
    CSimRavUnit m_cUnit{m_cFleet.cUnit(0)};
    AppDelegate m_cDelegate;
};
} // namespace

TEST_F(RavTilesShellTest, TheUnitsLampAndMeterBarsFollowItOnline)
{
    cCore().vGoOnline(true);
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }));
    auto* pcRav = dynamic_cast<CRavDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcRav, nullptr);
    MainView& cSidebarView = *cWindow().pcGetSideBarView();
    MainView& cMainView = *cWindow().pcGetMainView();
    const CXPRect cRow = cCore().pcGetSidebarView()->cGetDeviceRowRect(pcRav);
    // The lamp lies 15 left of the row's right edge and 10 above its bottom; subtracting the
    // scroll position turns the row's place into a place in the view.
    const QPoint cLamp(cRow.right - 15, cRow.bottom - 10 - cCore().pcGetSidebarView()->lGetScrollPosY());
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPixel(cSidebarView, cLamp).green() > 200; }));
    EXPECT_LT(cPixel(cSidebarView, cLamp).red(), 100);

    // Input A's bar: unlit while silent, lit once the unit reports a full-scale level.
    const CXPRect cTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0);
    const QPoint cBar(cTile.left + 24, cTile.top + 60);
    EXPECT_TRUE(bProcessEventsUntil([&] { return cPixel(cMainView, cBar) == QColor(51, 51, 51); }));
    // Word 0 carries input A's level, 0x800000 being full scale; the other 55 words stay silent.
    std::vector<uint32_t> aulWords(56, 0);
    aulWords[0] = 0x800000;
    m_cUnit.vSendMeters({boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT},
                        aulWords);
    // The unlit bar has a green value of 51, so a value above 150 cannot come from it.
    EXPECT_TRUE(bProcessEventsUntil([&] { return cPixel(cMainView, cBar).green() > 150; }));

    cCore().vGoOnline(false);
    EXPECT_TRUE(bProcessEventsUntil([&] { return cPixel(cSidebarView, cLamp).red() > 200; }));
}
