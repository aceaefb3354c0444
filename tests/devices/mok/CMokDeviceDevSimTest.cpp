#include "MokDeviceFixture.h"
#include "MokSimCopy.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/mok/MokDeviceCodes.h"

// Every Mok model. The document changes the level of input B offline.
TEST_F(CMokDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    vRunThroughTheProgram(
        m_cServices, m_cCore,
        CDevSimFamily<CMokDevice, CSimMokImage>{
            .aulModels = {235, 240, 241, 301, 302, 303, 304, 305, 306, 311,
                          312, 313, 314, 315, 316, 317, 318, 320, 321, 322},
            .fnCopy = cCopyOf,
            .fnDifference = strFirstDifference,
            .cFresh = cOffered(CSimMokImage::cFactorySettings()),
            .afnSteps = vecEditStoreAndRecall<CMokDevice>(
                m_cCore, {4, CMokDevice::CODE_PRESET_LIST, MokDeviceCodes::PRESET_LIST_SELECTION, 13, 14}),
            .fnChangeOffline = [](CMokDevice& cDevice, int32_t lLevel)
            { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, lLevel); },
        });
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_EQ(dynamic_cast<CMokDevice&>(*pcDevice).m_abPresetValid[3], 1);
}
