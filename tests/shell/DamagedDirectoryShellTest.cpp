#include "ShellUnitTypes.h"
#include "UnitShellFixture.h"
#include "core/CoreMethods.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devsim/CSimTarskUnit.h"

#include <atomic>
#include <cstring>
#include <memory>

namespace
{
// The program with one simulated Tarsk unit, which holds a stored preset of its own.
class DamagedDirectoryShellTest : public CFamilyShellFixture<CTarskDevice>
{
protected:
    DamagedDirectoryShellTest() : CFamilyShellFixture(TARSK_TYPE) {}
};
} // namespace

TEST_F(DamagedDirectoryShellTest, AUnitWhoseDirectoryArrivesDamagedOnceIsReadWholeWhenTheProgramGoesOnline)
{
    std::string strError;
    ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
    CSimTarskUnit cTarsk(m_cFleet.cUnit(0));
    CSimTarskImage cImage = CSimTarskImage::cFactorySettings();
    cImage.cSet(7).m_bStored = true;
    std::memcpy(cImage.cSet(7).m_achMemoryInfo.data(), "Evening", 8);
    cTarsk.vSetImage(cImage);
    // Its first directory leaves with the count's lowest byte inverted, behind the record's 16-byte header.
    CSimUnit& cUnit = m_cFleet.cUnit(0);
    auto pcAnswers = std::make_shared<std::atomic<uint32_t>>(0);
    cUnit.vSetHandler(GET_PRESET_DIRECTORY_ID,
                      [&cUnit, pcAnswers, fnUnit = cUnit.fnHandler(GET_PRESET_DIRECTORY_ID)](const CSimRecord& cRequest)
                      {
                          if (pcAnswers->fetch_add(1) == 0)
                              cUnit.vInjectFault({ESimFault::Corrupt, ESimDirection::Outgoing, 1, 100, 0, 16});
                          return fnUnit(cRequest);
                      });

    const CAlertWatch cAlerts;
    vClickToolbar(CORE_METHOD_GO_ONLINE);
    ASSERT_TRUE(bProcessEventsUntil([this] { return pcDevice() != nullptr && bIdle(); }));
    // The preset the unit holds is read: a wall panel's preset list names it.
    EXPECT_EQ(pcDevice()->strGetPresetDescription(6).strGetString(), "Sim Unit 1 - Evening");
    EXPECT_EQ(*pcAnswers, 2U);
    EXPECT_EQ(cAlerts.strSeen(), "");
}
