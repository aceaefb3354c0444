// Speaker modules loaded into Tarsk outputs: a module's channels carry the settings of the Wux family's outputs,
// which are mapped onto the Tarsk blocks with the module's locks and channel names.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CModuleLibrary.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/ModuleInfo.h"
#include "devices/ModuleOutputChannels.h"
#include "devices/ModuleOutputSelection.h"
#include "devices/tarsk/TarskCodes.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

bool CTarskDevice::bAreChannelsUnlinked(const CModuleChannelSelection& alSelection)
{
    return bSelectedOutputsUnlinked(alSelection, NUM_OUTPUTS,
                                    [this](uint32_t ulOutput, uint32_t ulOther)
                                    { return bIsOutputLinked(ulOutput, ulOther); });
}

bool CTarskDevice::bConfirmModuleLoad(const CModuleChannelSelection& alSelection)
{
    return bConfirmModuleOutputs(
        alSelection, NUM_OUTPUTS,
        [this](uint32_t ulOutput, uint32_t ulOther) { return bIsOutputLinked(ulOutput, ulOther); },
        [this](uint32_t ulOutput, uint32_t ulMember) { return bIsOutputLinked(ulOutput, ulMember); });
}

void CTarskDevice::vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection,
                               bool)
{
    // The whole module is read before anything changes: one that does not read whole, or that assigns a channel
    // to an output this device does not have, loads nothing, as on every family.
    const std::optional<ModuleOutputChannels> oModule =
        oReadModuleOutputChannels(pchData, ulSize, [](uint32_t) { return TarskCodes::LIMITER_LEVEL_OFFSET; });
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
        TarskProcObjs& cImage = m_cProcObjs;
        for (const auto& [ulChannel, ulOutput] : vecTargets)
            vLoadModuleChannel(*oModule, ulChannel,
                               {cImage.m_acOutputGain[ulOutput], cImage.m_acDelay[ulOutput],
                                cImage.m_acHighPass[ulOutput], cImage.m_acLowPass[ulOutput],
                                cImage.m_acLimiter[ulOutput], cImage.m_acEQ[ulOutput].data()});
        for (const auto& [ulChannel, ulOutput] : vecTargets)
        {
            vCopyTextField(m_cMemoryInfo.ucChannelNames[ulOutput], TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                           oModule->cInfo.m_astrChannelNames[ulChannel].m_strString);
        }
        for (const auto& [ulChannel, ulOutput] : vecTargets)
            for (uint32_t ulMember = 0; ulMember < NUM_OUTPUTS; ++ulMember)
                if (ulMember != ulOutput && bIsOutputLinked(ulOutput, ulMember))
                {
                    vCopyOutput(ulOutput, ulMember);
                    std::memcpy(m_cMemoryInfo.ucChannelNames[ulMember], m_cMemoryInfo.ucChannelNames[ulOutput],
                                TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES);
                }
        for (const uint32_t ulSection : {SECTION_MEMORY_INFO, 0u, 6u, 7u, 8u, 9u})
            vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
    }
    vRefreshPanel();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    vSettingsReplaced();
}

void CTarskDevice::vAssignLibraryModule(const CXPString& strEntry)
{
    std::vector<uint8_t> vecData = vecDecodeModuleData(strEntry);
    if (const std::optional<ModuleInfo> oInfo = oReadModuleDescription(vecData))
        ulRunTarskModuleAssignDialog(*this, std::move(vecData), *oInfo, oInfo->m_strText.bIsEmpty());
}
