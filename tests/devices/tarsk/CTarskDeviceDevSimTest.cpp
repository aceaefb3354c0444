#include "TarskDeviceFixture.h"
#include "TarskSimCopy.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/tarsk/TarskCodes.h"

// The first output's level is every output's on a type 507. The document changes the level of output 3 offline, of
// every output on a type 507, which keeps one level for all.
TEST_F(CTarskDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    vRunThroughTheProgram(
        m_cServices, m_cCore,
        CDevSimFamily<CTarskDevice, CSimTarskImage>{
            .aulModels = {502, 505, 507},
            .fnCopy = cCopyOf,
            .fnDifference = strFirstDifference,
            .cFresh = cOffered(CSimTarskImage::cFactorySettings()),
            .afnSteps =
                vecEditStoreAndRecall<CTarskDevice>(m_cCore, {0, 16, TarskCodes::PRESET_LIST_SELECTION, 11, 12}),
            .fnChangeOffline =
                [](CTarskDevice& cDevice, int32_t lLevel)
            {
                for (uint32_t ulOutput = 0; ulOutput < cDevice.ulGetNumOutputs(); ++ulOutput)
                    if (ulOutput == 2 || cDevice.m_ulDeviceType == 507)
                        vSetBlockValue(cDevice.m_cProcObjs.m_acOutputGain[ulOutput], 0, VALUE_GAIN, lLevel);
            },
        });
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_TRUE(dynamic_cast<CTarskDevice&>(*pcDevice).bIsPresetValid(3));
}
