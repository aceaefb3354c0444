#include "UnitShellFixture.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "devices/mok/CMokDevice.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"

namespace
{
constexpr uint32_t MOK_TYPE = 301;
constexpr uint32_t GET_PRESET_DIRECTORY_ID = 118;

class MokDeviceShellTest : public CUnitShellFixture
{
protected:
    MokDeviceShellTest() : CUnitShellFixture(MOK_TYPE) {}
};
} // namespace

TEST_F(MokDeviceShellTest, AMokUnitFoundOnlineBecomesAMokDeviceInTheSidebarAndIsRead)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(cCore().bIsOnline());
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }, 5000));
    auto* pcDevice = dynamic_cast<CMokDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcDevice, nullptr);
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the preset directory, and the unit's
    // information gives the device its name.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(GET_PRESET_DIRECTORY_ID); }, 5000));
    EXPECT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName == "Sim Unit 1"; }, 5000));
    // Its tile of four input and eight output meters stands first in the system monitor.
    const CXPRect cTile = cCore().pcGetSysMonPanel()->cGetDeviceTileRect(0);
    EXPECT_EQ(cTile.right - cTile.left, 202);
}
