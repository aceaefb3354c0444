#include "WuxDeviceFixture.h"
#include "WuxSimCopy.h"
#include "devices/DevSimFamilyRun.h"

// The current channels count as a read sees them, in the unit's record. The document changes the level of input B
// offline.
TEST_F(CWuxDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    vRunThroughTheProgram(m_cServices, m_cCore,
                          CDevSimFamily<CWuxDevice, CSimWuxUnit::CImage>{
                              .aulModels = {WUX_TYPE},
                              .fnCopy = [](CWuxDevice& cDevice) { return cAsRead(cExpectedImage(cDevice)); },
                              .fnDifference = strFirstDifference,
                              .cFresh = cAsRead(cOffered(CSimWuxUnit::cFactorySettings())),
                              .afnSteps = vecEditStoreAndRecall<CWuxDevice>(m_cCore, {8, 19, 100, 14, 15}),
                              .fnChangeOffline = [](CWuxDevice& cDevice, int32_t lLevel)
                              { vSetBlockValue(cDevice.m_cProcObjs.m_acInputs[1].m_cGain, 0, VALUE_GAIN, lLevel); },
                          });
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_EQ(dynamic_cast<CWuxDevice&>(*pcDevice).m_abPresetPresent[3], 1);
}
