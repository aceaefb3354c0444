#include "TarskDeviceFixture.h"
#include "TarskSimCopy.h"
#include "devices/BlockCodes.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/tarsk/TarskCodes.h"

namespace
{
constexpr int32_t STORE = 11;
constexpr int32_t RECALL_SELECTED = 12;
constexpr int32_t PRESET_LIST = 16;
} // namespace

// The first output's level (every output's on a type 507) is edited and stored as preset 4, edited again, and the
// preset recalled; offline, the level of output 3 changes.
TEST_F(CTarskDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    const auto fnLevel = [this](int32_t lLevel)
    {
        return [this, lLevel](CTarskDevice& cDevice)
        { CDevSimUser::vEdit(m_cCore, cDevice, 0, BlockCodes::OBJECT_GAIN, 0, VALUE_GAIN, lLevel); };
    };
    CDevSimFamily<CTarskDevice, CSimTarskImage> cFamily{
        .aulModels = {502, 505, 507},
        .fnCopy = cCopyOf,
        .fnDifference = strFirstDifference,
        .cFresh = cOffered(CSimTarskImage::cFactorySettings()),
        .afnSteps = {fnLevel(-1200),
                     [this](CTarskDevice& cDevice)
                     {
                         CDevSimUser::vSelectPreset(m_cCore, cDevice, PRESET_LIST, TarskCodes::PRESET_LIST_SELECTION,
                                                    3);
                         CDevSimUser::vPress(m_cCore, cDevice, STORE);
                     },
                     fnLevel(-300), [this](CTarskDevice& cDevice) { CDevSimUser::vPress(m_cCore, cDevice, RECALL_SELECTED); }},
        .fnChangeOffline = [](CTarskDevice& cDevice)
        { vSetBlockValue(cDevice.m_cCurrentProcObjs.m_acOutputGain[2], 0, VALUE_GAIN, -2000); },
    };
    vRunThroughTheProgram(m_cServices, m_cCore, cFamily);
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_TRUE(dynamic_cast<CTarskDevice&>(*pcDevice).bIsPresetValid(3));
}
