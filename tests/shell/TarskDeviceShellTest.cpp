/*
 * Follows one simulated Tarsk unit from going online to its appearance in the program: as a device
 * of the right class, in the rack, as a sidebar row and as a system monitor tile. Discovery and
 * reading happen through messages, so those results are awaited by processing events, while the
 * layout is checked directly.
 */
#include "ShellUnitTypes.h"
#include "UnitShellFixture.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "devices/tarsk/CTarskDevice.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "support/TestEnvironment.h"

#include <QImage>

namespace
{

class TarskDeviceShellTest : public CUnitShellFixture
{
protected:
    TarskDeviceShellTest() : CUnitShellFixture(TARSK_TYPE) {}
};
} // namespace

TEST_F(TarskDeviceShellTest, ATarskUnitFoundOnlineBecomesATarskDeviceInTheSidebarAndIsRead)
{
    std::string strError;
    // The unit must be running before the program goes online, or there is nothing to find.
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(cCore().bIsOnline());
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }));
    // The cast shows that the unit's type code led to the Tarsk class and not merely to some
    // device.
    auto* pcDevice = dynamic_cast<CTarskDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcDevice, nullptr);
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the preset directory, and the unit's
    // information gives the device its name.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(GET_PRESET_DIRECTORY_ID); }));
    EXPECT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName.strGetString() == "Sim Unit 1"; }));

    // Its tile stands first in the system monitor.
    EXPECT_EQ(cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0).right -
                  cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0).left,
              250);
    // The saved picture is not compared with anything; the test only requires that the grab is not
    // null.
    const QImage cGrab = cWindow().grab().toImage();
    ASSERT_FALSE(cGrab.isNull());
    cGrab.save(QString::fromStdString(strMakeTestFolder("grab") + "/tarsk-main-window.png"));
}
