#include "UnitShellFixture.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "devices/wux/CWuxDevice.h"
#include "panels/CSidebarView.h"
#include "support/TestEnvironment.h"

#include <algorithm>

namespace
{
constexpr uint32_t WUX_TYPE = 319;
constexpr uint32_t GET_PRESET_DIRECTORY_ID = 118;

class WuxDeviceShellTest : public CUnitShellFixture
{
protected:
    WuxDeviceShellTest() : CUnitShellFixture(WUX_TYPE) {}
};
} // namespace

TEST_F(WuxDeviceShellTest, AWuxUnitFoundOnlineBecomesAWuxDeviceInTheSidebarAndIsRead)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(cCore().bIsOnline());
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }, 5000));
    auto* pcDevice = dynamic_cast<CWuxDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcDevice, nullptr);
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the preset directory, and the unit's
    // information gives the device its name and firmware version.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(GET_PRESET_DIRECTORY_ID); }, 5000));
    EXPECT_TRUE(bProcessEventsUntil([pcDevice] { return pcDevice->m_strName.strGetString() == "Sim Unit 1"; }, 5000));
    EXPECT_EQ(pcDevice->ulGetFirmwareVersion(), 10203004U);
}
