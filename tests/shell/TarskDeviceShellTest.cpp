#include "shell/AppDelegate.h"

#include "controls/CBaseControl.h"
#include "core/CCore.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimRecord.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "panels/CToolbarView.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/TestEnvironment.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
constexpr uint32_t TARSK_TYPE = 502;
constexpr uint32_t GET_PRESET_DIRECTORY_ID = 118;

// The program with one Tarsk unit on its loopback block.
class TarskDeviceShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        cWindow().resize(1280, 800);
        bProcessEventsUntil([this] { return cWindow().pcGetSideBarView()->width() > 0; });
    }

    void TearDown() override
    {
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    MainWindowController& cWindow() { return *m_cDelegate.pcGetMainWindow(); }

    void vClickToolbar(int32_t lMethod)
    {
        MainView& cView = *cWindow().pcGetToolBarView();
        for (CBaseControl* pcControl : cCore().pcGetToolbarView()->cGetControls())
            if (pcControl->m_cBinding.m_lParameter == lMethod)
            {
                const CXPRect& cRect = pcControl->m_cRect;
                const QPoint cPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
                for (const QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                {
                    QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), Qt::LeftButton,
                                       eType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                       Qt::NoModifier);
                    QApplication::sendEvent(&cView, &cEvent);
                }
                return;
            }
        ADD_FAILURE() << "no toolbar button for method " << lMethod;
    }

    bool bUnitWasAsked(uint32_t ulMessageID)
    {
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_ulMessageID == ulMessageID)
                    return true;
        return false;
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    CSimFleet m_cFleet{m_cBlock, 1, TARSK_TYPE};
    AppDelegate m_cDelegate;
};
} // namespace

TEST_F(TarskDeviceShellTest, ATarskUnitFoundOnlineBecomesATarskDeviceInTheSidebarAndIsRead)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(cCore().bIsOnline());
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }, 5000));
    auto* pcDevice = dynamic_cast<CTarskDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcDevice, nullptr);
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the preset directory, and the unit's
    // information gives the device its name.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(GET_PRESET_DIRECTORY_ID); }, 5000));
    EXPECT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName.strGetString() == "Sim Unit 1"; }, 5000));

    // Its tile stands first in the system monitor.
    EXPECT_EQ(cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0).right -
                  cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0).left,
              250);
    const QImage cGrab = cWindow().grab().toImage();
    ASSERT_FALSE(cGrab.isNull());
    cGrab.save(QString::fromStdString(strMakeTestFolder("grab") + "/tarsk-main-window.png"));
}
