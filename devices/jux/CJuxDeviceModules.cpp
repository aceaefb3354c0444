// Speaker modules loaded into Jux outputs, with the module's locks and channel names.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CModuleLibrary.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/ModuleOutputChannels.h"
#include "devices/ModuleOutputSelection.h"
#include "devices/jux/JuxCodes.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "panels/jux/CJuxControlPanel.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace
{
constexpr uint32_t OUTPUTS = JuxProcObjs::NUM_OUTPUTS;
constexpr uint32_t LETTERED_OUTPUTS = 4;
} // namespace

bool CJuxDevice::bAreChannelsUnlinked(const CModuleChannelSelection& alSelection)
{
    return bSelectedOutputsUnlinked(
        alSelection, OUTPUTS,
        [this](uint32_t ulOutput, uint32_t ulOther)
        { return bIsChannelLinked(JuxProcObjs::NUM_INPUTS + ulOutput, JuxProcObjs::NUM_INPUTS + ulOther); });
}

bool CJuxDevice::bConfirmModuleLoad(const CModuleChannelSelection& alSelection)
{
    return bConfirmModuleOutputs(
        alSelection, OUTPUTS,
        [this](uint32_t ulOutput, uint32_t ulOther)
        { return bIsChannelLinked(JuxProcObjs::NUM_INPUTS + ulOutput, JuxProcObjs::NUM_INPUTS + ulOther); },
        [this](uint32_t ulOutput, uint32_t ulMember)
        {
            return ulMember == ulOutput ||
                   bIsChannelLinked(JuxProcObjs::NUM_INPUTS + ulOutput, JuxProcObjs::NUM_INPUTS + ulMember);
        });
}

void CJuxDevice::vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection, bool)
{
    const bool bLettered = bHasLetteredOutputs();
    const auto fnLimiterOffset = [&alSelection, bLettered](uint32_t ulChannel)
    {
        const int32_t lOutput = alSelection[ulChannel];
        return bLettered && lOutput >= 0 && lOutput < static_cast<int32_t>(LETTERED_OUTPUTS)
                   ? JuxCodes::LETTERED_LIMITER_OFFSET
                   : JuxCodes::LEVEL_OFFSET;
    };
    // The whole module is read before anything changes: one that does not read whole loads nothing.
    const std::optional<ModuleOutputChannels> oModule = oReadModuleOutputChannels(pchData, ulSize, fnLimiterOffset);
    if (!oModule)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        JuxProcObjs& cImage = m_cProcObjs;
        std::vector<std::pair<uint32_t, uint32_t>> vecTargets;
        for (uint32_t ulChannel = 0; ulChannel < oModule->vecChannels.size(); ++ulChannel)
            if (alSelection[ulChannel] >= 0 && alSelection[ulChannel] < static_cast<int32_t>(OUTPUTS))
                vecTargets.emplace_back(ulChannel, static_cast<uint32_t>(alSelection[ulChannel]));
        for (const auto& [ulChannel, ulOutput] : vecTargets)
            vLoadModuleChannel(*oModule, ulChannel,
                               {cImage.m_acChannelGain[JuxProcObjs::NUM_INPUTS + ulOutput],
                                cImage.m_acDelay[JuxProcObjs::NUM_INPUTS + ulOutput], cImage.m_acHighPass[ulOutput],
                                cImage.m_acLowPass[ulOutput], cImage.m_acLimiter[ulOutput],
                                cImage.m_acOutputEQ[ulOutput].data()});
        for (const auto& [ulChannel, ulOutput] : vecTargets)
        {
            vCopyTextField(m_cMemoryInfo.ucChannelNames[JuxProcObjs::NUM_INPUTS + ulOutput],
                           JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                           oModule->cInfo.m_astrChannelNames[ulChannel].m_strString);
        }
        for (const auto& [ulChannel, ulOutput] : vecTargets)
            for (const uint32_t ulMember : vecLinkedChannels(JuxProcObjs::NUM_INPUTS + ulOutput))
                if (ulMember != JuxProcObjs::NUM_INPUTS + ulOutput)
                {
                    vCopyChannel(JuxProcObjs::NUM_INPUTS + ulOutput, ulMember);
                    std::memcpy(m_cMemoryInfo.ucChannelNames[ulMember],
                                m_cMemoryInfo.ucChannelNames[JuxProcObjs::NUM_INPUTS + ulOutput],
                                JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES);
                }
        vQueueSections({SECTION_MEMORY_INFO, SECTION_DELAYS, SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8});
    }
    vRefreshPanel();
    vRedrawPanel();
    vSettingsReplaced();
}

void CJuxDevice::vAssignLibraryModule(const CXPString& strEntry)
{
    std::vector<uint8_t> vecData = vecDecodeModuleData(strEntry);
    if (const std::optional<ModuleInfo> oInfo = oReadModuleDescription(vecData))
        ulRunJuxModuleAssignDialog(*this, std::move(vecData), *oInfo, oInfo->m_strText.bIsEmpty());
}
