#include "MokDeviceFixture.h"
#include "MokSimCopy.h"
#include "devices/BlockCodes.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/mok/MokDeviceCodes.h"

namespace
{
constexpr int32_t STORE = 13;
constexpr int32_t RECALL = 14;
constexpr int32_t FIRST_OUTPUT = 4;
} // namespace

// The first output's level is edited and stored as preset 4, edited again, and the preset recalled; offline, the
// level of input B changes.
TEST_F(CMokDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    const auto fnLevel = [this](int32_t lLevel)
    {
        return [this, lLevel](CMokDevice& cDevice)
        { CDevSimUser::vEdit(m_cCore, cDevice, FIRST_OUTPUT, BlockCodes::OBJECT_GAIN, 0, VALUE_GAIN, lLevel); };
    };
    CDevSimFamily<CMokDevice, CSimMokImage> cFamily{
        .aulModels = {235, 240, 241, 301, 302, 303, 304, 305, 306, 311, 312, 313, 314, 315, 316, 317, 318, 320, 321,
                      322},
        .fnCopy = cCopyOf,
        .fnDifference = strFirstDifference,
        .cFresh = cOffered(CSimMokImage::cFactorySettings()),
        .afnSteps = {fnLevel(-1200),
                     [this](CMokDevice& cDevice)
                     {
                         CDevSimUser::vSelectPreset(m_cCore, cDevice, CMokDevice::CODE_PRESET_LIST,
                                                    MokDeviceCodes::PRESET_LIST_SELECTION, 3);
                         CDevSimUser::vPress(m_cCore, cDevice, STORE);
                     },
                     fnLevel(-300), [this](CMokDevice& cDevice) { CDevSimUser::vPress(m_cCore, cDevice, RECALL); }},
        .fnChangeOffline = [](CMokDevice& cDevice)
        { vSetBlockValue(cDevice.m_cCurrentProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, -2000); },
    };
    vRunThroughTheProgram(m_cServices, m_cCore, cFamily);
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_EQ(dynamic_cast<CMokDevice&>(*pcDevice).m_abPresetValid[3], 1);
}
