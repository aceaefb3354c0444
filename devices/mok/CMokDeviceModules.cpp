// Speaker modules loaded into Mok outputs: a module's channels carry the settings of the Wux family's outputs, FIR
// coefficients included, which are mapped onto the Mok blocks with the module's locks and channel names.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CModuleLibrary.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/ModuleOutputChannels.h"
#include "devices/ModuleOutputSelection.h"
#include "devices/mok/MokDeviceDialogs.h"
#include "panels/mok/CMokControlPanel.h"

#include <cstring>
#include <string>
#include <utility>

namespace
{
constexpr int32_t MODULE_LIMITER_LEVEL_OFFSET = 2200;
} // namespace

bool CMokDevice::bAreChannelsUnlinked(const CModuleChannelSelection& alSelection)
{
    return bSelectedOutputsUnlinked(alSelection, NUM_OUTPUTS,
                                    [this](uint32_t ulOutput, uint32_t ulOther)
                                    { return bIsLinkedTo(NUM_INPUTS + ulOutput, NUM_INPUTS + ulOther); });
}

bool CMokDevice::bConfirmModuleLoad(const CModuleChannelSelection& alSelection)
{
    return bConfirmModuleOutputs(
        alSelection, NUM_OUTPUTS,
        [this](uint32_t ulOutput, uint32_t ulOther)
        { return bIsLinkedTo(NUM_INPUTS + ulOutput, NUM_INPUTS + ulOther); },
        [this](uint32_t ulOutput, uint32_t ulMember)
        { return bIsEditedWith(NUM_INPUTS + ulOutput, NUM_INPUTS + ulMember); });
}

void CMokDevice::vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection, bool)
{
    // The whole module is read before anything changes: one that does not read whole, or that assigns a channel
    // to an output this device does not have, loads nothing.
    const std::optional<ModuleOutputChannels> oModule =
        oReadModuleOutputChannels(pchData, ulSize, [](uint32_t) { return MODULE_LIMITER_LEVEL_OFFSET; });
    if (!oModule)
        return;
    std::vector<std::pair<uint32_t, uint32_t>> vecTargets;
    for (uint32_t ulChannel = 0; ulChannel < oModule->vecChannels.size(); ++ulChannel)
    {
        const int32_t lOutput = alSelection[ulChannel];
        if (lOutput == -1)
            continue;
        if (lOutput < 0 || lOutput >= static_cast<int32_t>(NUM_OUTPUTS))
            return;
        vecTargets.emplace_back(ulChannel, static_cast<uint32_t>(lOutput));
    }
    {
        CDeviceLock cLock(m_cMutex);
        MokProcObjs& cImage = m_cProcObjs;
        for (const auto& [ulChannel, ulOutput] : vecTargets)
        {
            vLoadModuleChannel(*oModule, ulChannel,
                               {cImage.m_acChannelGain[NUM_INPUTS + ulOutput], cImage.m_acDelay[NUM_INPUTS + ulOutput],
                                cImage.m_acHighPass[ulOutput], cImage.m_acLowPass[ulOutput],
                                cImage.m_acLimiter[ulOutput], cImage.m_acOutputEQ[ulOutput].data()});
            cImage.m_alFIRCoefficients[ulOutput] = oModule->vecChannels[ulChannel].m_alFIRCoefficients;
        }
        for (const auto& [ulChannel, ulOutput] : vecTargets)
        {
            char* pchName = m_cMemoryInfo.ucChannelNames[NUM_INPUTS + ulOutput];
            std::memset(pchName, 0, MokDeviceMemoryInfo::CHANNEL_NAME_BYTES);
            vCopyTextField(pchName, MokDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                           oModule->cInfo.m_astrChannelNames[ulChannel].m_strString);
        }
        for (const auto& [ulChannel, ulOutput] : vecTargets)
            for (uint32_t ulMember = 0; ulMember < NUM_OUTPUTS; ++ulMember)
                if (ulMember != ulOutput && bIsLinkedTo(NUM_INPUTS + ulOutput, NUM_INPUTS + ulMember))
                {
                    vCopyChannelProcessing(NUM_INPUTS + ulOutput, NUM_INPUTS + ulMember);
                    std::memcpy(m_cMemoryInfo.ucChannelNames[NUM_INPUTS + ulMember],
                                m_cMemoryInfo.ucChannelNames[NUM_INPUTS + ulOutput],
                                MokDeviceMemoryInfo::CHANNEL_NAME_BYTES);
                }
        // The inputs are not sent; the FIR set-up goes as it stands, or FIR off.
        vQueueCurrentSections({SECTION_MEMORY_INFO, 3, 4, 2});
        const MokDeviceMemoryInfo& cInfo = m_cMemoryInfo;
        if (cInfo.ucFIRMode == 0)
            vSendFIRConfigOff(0);
        else
        {
            FIRDelays ausCompensation{};
            std::copy(std::begin(cInfo.sFIRDelayCompensation), std::end(cInfo.sFIRDelayCompensation),
                      ausCompensation.begin());
            const auto pcCoefficients = std::make_unique<FIRCoefficientSet>(cImage.m_alFIRCoefficients);
            const FIRNames cNames = cImage.m_astrFIRNames;
            vSetFIRData(cInfo.ucFIRMode, cInfo.ucFIRUsedChannels, *pcCoefficients, cInfo.ulFIRConfigFlags,
                        ausCompensation, cNames, 0);
        }
    }
    vRunOnBuiltPanel([](CMokControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    vRedrawWholePanel();
    vSettingsReplaced();
}

void CMokDevice::vAssignLibraryModule(const CXPString& strEntry)
{
    std::vector<uint8_t> vecData = vecDecodeModuleData(strEntry);
    if (const std::optional<ModuleInfo> oInfo = oReadModuleDescription(vecData))
        ulRunMokModuleAssignDialog(*this, std::move(vecData), *oInfo, oInfo->m_strText.bIsEmpty());
}
