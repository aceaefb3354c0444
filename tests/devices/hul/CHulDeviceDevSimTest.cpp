#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/hul/HulDeviceFixture.h"
#include "devices/hul/HulSimCopy.h"

// Every Hul model, two outputs or four. The document changes the level of input B offline.
TEST_F(CHulDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    vRunThroughTheProgram(m_cServices, m_cCore,
                          CDevSimFamily<CHulDevice, CSimHulUnit::CImage>{
                              .aulModels = {203, 205, 208, 219, 223, 226, 227, 229, 234, 238},
                              .fnCopy = cCopyOf,
                              .fnDifference = strFirstDifference,
                              .cFresh = cPresentSets(CSimHulUnit::cFactorySettings()),
                              .afnSteps = vecEditStoreAndRecall<CHulDevice>(m_cCore, {2, 13, 20, 8, 9}),
                              .fnChangeOffline = [](CHulDevice& cDevice, int32_t lLevel)
                              { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, lLevel); },
                          });
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_NE(dynamic_cast<CHulDevice&>(*pcDevice).m_abPresetStored[3], 0);
}
