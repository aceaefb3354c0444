#include "RavSimUnitFixture.h"
#include "devices/BlockCodes.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/rav/RavDeviceCodes.h"

namespace
{
constexpr int32_t STORE = 12;
constexpr int32_t RECALL = 13;
constexpr int32_t PRESET_LIST = 17;
constexpr int32_t FIRST_OUTPUT = 4;
} // namespace

// The first output's level is edited and stored as preset 4, edited again, and the preset recalled; offline, the
// level of input B changes.
TEST_F(CRavDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    const auto fnLevel = [this](int32_t lLevel)
    {
        return [this, lLevel](CRavDevice& cDevice)
        { CDevSimUser::vEdit(m_cCore, cDevice, FIRST_OUTPUT, BlockCodes::OBJECT_GAIN, 0, VALUE_GAIN, lLevel); };
    };
    CDevSimFamily<CRavDevice, CSimRavImage> cFamily{
        .aulModels = {201, 202, 204, 206, 207, 209, 210, 211, 213, 214, 215, 216, 217, 218, 220,
                      221, 222, 224, 225, 228, 230, 231, 232, 233, 236, 237, 239, 242, 243},
        .fnCopy = cCopyOf,
        .fnDifference = strFirstDifference,
        .cFresh = cOffered(CSimRavImage::cFactorySettings()),
        .afnSteps = {fnLevel(-1200),
                     [this](CRavDevice& cDevice)
                     {
                         CDevSimUser::vSelectPreset(m_cCore, cDevice, PRESET_LIST,
                                                    RavDeviceCodes::PRESET_LIST_SELECTION, 3);
                         CDevSimUser::vPress(m_cCore, cDevice, STORE);
                     },
                     fnLevel(-300), [this](CRavDevice& cDevice) { CDevSimUser::vPress(m_cCore, cDevice, RECALL); }},
        .fnChangeOffline = [](CRavDevice& cDevice)
        { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, -2000); },
    };
    vRunThroughTheProgram(m_cServices, m_cCore, cFamily);
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_NE(dynamic_cast<CRavDevice&>(*pcDevice).m_abPresetStored[3], 0);
}
