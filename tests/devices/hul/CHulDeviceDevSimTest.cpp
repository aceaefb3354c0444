#include "devices/BlockCodes.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/hul/HulDeviceFixture.h"
#include "devices/hul/HulSimCopy.h"

namespace
{
constexpr int32_t STORE = 8;
constexpr int32_t RECALL = 9;
constexpr int32_t PRESET_LIST = 13;
constexpr uint32_t PRESET_ROWS = 20;
constexpr int32_t FIRST_OUTPUT = 2;
} // namespace

// The first output's level is edited and stored as preset 4, edited again, and the preset recalled; offline, the
// level of input B changes.
TEST_F(CHulDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    const auto fnLevel = [this](int32_t lLevel)
    {
        return [this, lLevel](CHulDevice& cDevice)
        { CDevSimUser::vEdit(m_cCore, cDevice, FIRST_OUTPUT, BlockCodes::OBJECT_GAIN, 0, VALUE_GAIN, lLevel); };
    };
    CDevSimFamily<CHulDevice, CSimHulUnit::CImage> cFamily{
        .aulModels = {203, 205, 208, 219, 223, 226, 227, 229, 234, 238},
        .fnCopy = cCopyOf,
        .fnDifference = strFirstDifference,
        .cFresh = cPresentSets(CSimHulUnit::cFactorySettings()),
        .afnSteps = {fnLevel(-1200),
                     [this](CHulDevice& cDevice)
                     {
                         CDevSimUser::vSelectPreset(m_cCore, cDevice, PRESET_LIST, PRESET_ROWS, 3);
                         CDevSimUser::vPress(m_cCore, cDevice, STORE);
                     },
                     fnLevel(-300), [this](CHulDevice& cDevice) { CDevSimUser::vPress(m_cCore, cDevice, RECALL); }},
        .fnChangeOffline = [](CHulDevice& cDevice)
        { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, -2000); },
    };
    vRunThroughTheProgram(m_cServices, m_cCore, cFamily);
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_NE(dynamic_cast<CHulDevice&>(*pcDevice).m_abPresetStored[3], 0);
}
