#include "JuxDeviceFixture.h"
#include "JuxSimCopy.h"
#include "devices/BlockCodes.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"

namespace
{
constexpr int32_t FIRST_OUTPUT = 8;
} // namespace

// The first output's level is edited and stored as preset 4, edited again, and the preset recalled; offline, the
// level of input 2 changes.
TEST_F(CJuxDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    const auto fnLevel = [this](int32_t lLevel)
    {
        return [this, lLevel](CJuxDevice& cDevice)
        { CDevSimUser::vEdit(m_cCore, cDevice, FIRST_OUTPUT, BlockCodes::OBJECT_GAIN, 0, VALUE_GAIN, lLevel); };
    };
    CDevSimFamily<CJuxDevice, CSimSectionedImage> cFamily{
        .aulModels = {501, 506, 508, 511, 512, 513, 514, 521, 522, 523, 524, 525, 526},
        .fnCopy = cCopyOf,
        .fnDifference = strFirstDifference,
        .cFresh = cOffered(CSimJuxUnit::cFactorySettings()),
        .afnSteps = {fnLevel(-1200),
                     [this](CJuxDevice& cDevice)
                     {
                         CDevSimUser::vSelectPreset(m_cCore, cDevice, CJuxDevice::CODE_PRESET_LIST,
                                                    CJuxDevice::PRESET_LIST_SELECTION, 3);
                         CDevSimUser::vPress(m_cCore, cDevice, CJuxDevice::CODE_STORE_PRESET);
                     },
                     fnLevel(-300),
                     [this](CJuxDevice& cDevice) { CDevSimUser::vPress(m_cCore, cDevice, CJuxDevice::CODE_RECALL_PRESET); }},
        .fnChangeOffline = [](CJuxDevice& cDevice)
        { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, -2000); },
    };
    vRunThroughTheProgram(m_cServices, m_cCore, cFamily);
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_EQ(dynamic_cast<CJuxDevice&>(*pcDevice).m_bPresetPresent[3], 1);
}
