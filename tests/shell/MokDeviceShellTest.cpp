#include "SimUnitShellFixture.h"
#include "core/CRack.h"
#include "core/CoreMethods.h"
#include "devices/mok/CMokDevice.h"
#include "panels/CSidebarView.h"
#include "support/qt/ToolbarClick.h"

namespace
{
constexpr uint32_t MOK_TYPE = 301;
constexpr uint32_t GET_PRESET_DIRECTORY_ID = 118;

using MokDeviceShellTest = CSimUnitShellFixture<MOK_TYPE>;
} // namespace

TEST_F(MokDeviceShellTest, AMokUnitFoundOnlineBecomesAMokDeviceInTheSidebarAndIsRead)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    ASSERT_TRUE(bClickToolbarMethod(cCore(), cWindow(), CORE_METHOD_GO_ONLINE));
    ASSERT_TRUE(cCore().bIsOnline());
    ASSERT_TRUE(bProcessEventsUntil(
        [this] { return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline; }, 5000));
    auto* pcDevice = dynamic_cast<CMokDevice*>(cCore().cGetDevices()[0].get());
    ASSERT_NE(pcDevice, nullptr);
    EXPECT_EQ(cCore().cGetRacks().at(0)->m_cDevices, std::vector<CDevice*>{pcDevice});
    EXPECT_EQ(cCore().pcGetSidebarView()->cGetDeviceRowRect(pcDevice),
              (CXPRect{0, 20, cWindow().pcGetSideBarView()->width(), 60}));
    // Found online, the device reads the unit: its requests end with the preset directory.
    EXPECT_TRUE(bProcessEventsUntil([this] { return bUnitWasAsked(GET_PRESET_DIRECTORY_ID); }, 5000));
}
