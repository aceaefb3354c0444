#include "UnitShellFixture.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "devices/jux/CJuxDevice.h"
#include "devsim/CSimJuxUnit.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "support/TestEnvironment.h"

#include <QImage>

namespace
{
constexpr uint32_t JUX_TYPE = 501;

class JuxDeviceShellTest : public CUnitShellFixture
{
protected:
    JuxDeviceShellTest() : CUnitShellFixture(JUX_TYPE) {}

    CSimJuxUnit m_cUnit{m_cFleet.cUnit(0)};
};
} // namespace

TEST_F(JuxDeviceShellTest, AJuxUnitFoundOnlineBecomesAJuxDeviceInTheSidebarAndIsRead)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(cCore().bIsOnline());
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }, 5000));
    auto* pcDevice = dynamic_cast<CJuxDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcDevice, nullptr);
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the network output names, and the unit's
    // information gives the device its name.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(CJuxDevice::GET_NETWORK_OUTPUT_NAMES); }, 5000));
    EXPECT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName.strGetString() == "Sim Unit 1"; }, 5000));

    // Its tile stands first in the system monitor: eight inputs and eight outputs.
    const CXPRect cTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0);
    EXPECT_EQ(cTile.right - cTile.left, 250);
    const QImage cGrab = cWindow().grab().toImage();
    ASSERT_FALSE(cGrab.isNull());
    cGrab.save(QString::fromStdString(strMakeTestFolder("grab") + "/jux-main-window.png"));
}
