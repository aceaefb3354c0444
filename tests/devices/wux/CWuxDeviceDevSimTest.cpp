#include "WuxDeviceFixture.h"
#include "WuxSimCopy.h"
#include "devices/BlockCodes.h"
#include "devices/DevSimFamilyRun.h"

namespace
{
constexpr int32_t STORE = 14;
constexpr int32_t RECALL = 15;
constexpr int32_t PRESET_LIST = 19;
constexpr uint32_t PRESET_ROWS = 100;
constexpr int32_t FIRST_OUTPUT = 8;
} // namespace

// The first output's level is edited and stored as preset 4, edited again, and the preset recalled; offline, the
// level of input B changes. The current channels count as a read sees them, in the unit's record.
TEST_F(CWuxDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    const auto fnLevel = [this](int32_t lLevel)
    {
        return [this, lLevel](CWuxDevice& cDevice)
        { CDevSimUser::vEdit(m_cCore, cDevice, FIRST_OUTPUT, BlockCodes::OBJECT_GAIN, 0, VALUE_GAIN, lLevel); };
    };
    CDevSimFamily<CWuxDevice, CSimWuxUnit::CImage> cFamily{
        .aulModels = {WUX_TYPE},
        .fnCopy = [](CWuxDevice& cDevice) { return cAsRead(cExpectedImage(cDevice)); },
        .fnDifference = strFirstDifference,
        .cFresh = cAsRead(cOffered(CSimWuxUnit::cFactorySettings())),
        .afnSteps = {fnLevel(-1200),
                     [this](CWuxDevice& cDevice)
                     {
                         CDevSimUser::vSelectPreset(m_cCore, cDevice, PRESET_LIST, PRESET_ROWS, 3);
                         CDevSimUser::vPress(m_cCore, cDevice, STORE);
                     },
                     fnLevel(-300), [this](CWuxDevice& cDevice) { CDevSimUser::vPress(m_cCore, cDevice, RECALL); }},
        .fnChangeOffline = [](CWuxDevice& cDevice)
        { vSetBlockValue(cDevice.m_cProcObjs.m_acInputs[1].m_cGain, 0, VALUE_GAIN, -2000); },
    };
    vRunThroughTheProgram(m_cServices, m_cCore, cFamily);
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_EQ(dynamic_cast<CWuxDevice&>(*pcDevice).m_abPresetPresent[3], 1);
}
