#include "JuxDeviceFixture.h"
#include "JuxSimCopy.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"

// Every Jux model, four inputs or eight. The document changes the level of input 2 offline.
TEST_F(CJuxDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    vRunThroughTheProgram(m_cServices, m_cCore,
                          CDevSimFamily<CJuxDevice, CSimSectionedImage>{
                              .aulModels = {501, 506, 508, 511, 512, 513, 514, 521, 522, 523, 524, 525, 526},
                              .fnCopy = cCopyOf,
                              .fnDifference = strFirstDifference,
                              .cFresh = cOffered(CSimJuxUnit::cFactorySettings()),
                              .afnSteps = vecEditStoreAndRecall<CJuxDevice>(
                                  m_cCore, {8, CJuxDevice::CODE_PRESET_LIST, CJuxDevice::PRESET_LIST_SELECTION,
                                            CJuxDevice::CODE_STORE_PRESET, CJuxDevice::CODE_RECALL_PRESET}),
                              .fnChangeOffline = [](CJuxDevice& cDevice, int32_t lLevel)
                              { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, lLevel); },
                          });
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_EQ(dynamic_cast<CJuxDevice&>(*pcDevice).m_bPresetPresent[3], 1);
}
