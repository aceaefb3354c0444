#include "RavSimUnitFixture.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/rav/RavDeviceCodes.h"

// Every Rav model, six outputs or eight. The document changes the level of input B offline.
TEST_F(CRavDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    vRunThroughTheProgram(m_cServices, m_cCore,
                          CDevSimFamily<CRavDevice, CSimRavImage>{
                              .aulModels = {201, 202, 204, 206, 207, 209, 210, 211, 213, 214, 215, 216, 217, 218, 220,
                                            221, 222, 224, 225, 228, 230, 231, 232, 233, 236, 237, 239, 242, 243},
                              .fnCopy = cCopyOf,
                              .fnDifference = strFirstDifference,
                              .cFresh = cOffered(CSimRavImage::cFactorySettings()),
                              .afnSteps = vecEditStoreAndRecall<CRavDevice>(
                                  m_cCore, {4, 17, RavDeviceCodes::PRESET_LIST_SELECTION, 12, 13}),
                              .fnChangeOffline = [](CRavDevice& cDevice, int32_t lLevel)
                              { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, lLevel); },
                          });
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_NE(dynamic_cast<CRavDevice&>(*pcDevice).m_abPresetStored[3], 0);
}
