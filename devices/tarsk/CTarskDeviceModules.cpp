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

#include <optional>
#include <utility>

// Links are judged by bIsOutputLinked, the same test that vLoadModule uses, so the check before
// loading and the load itself agree on which outputs belong together.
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
    TarskProcObjs& cImage = m_cProcObjs;
    // Tells the shared loader how this device is built: where each output's blocks lie, where its
    // name goes, which outputs are linked and what to queue. The callbacks refer to this device
    // and the local cImage, so the description may be used only during the call below and must not
    // be kept.
    const ModuleOutputLoad cLoad{
        .ulOutputs = NUM_OUTPUTS,
        .bStrayOutputRefuses = true,
        .fnLimiterOffset = [](uint32_t) { return TarskCodes::LIMITER_LEVEL_OFFSET; },
        .fnBlocks =
            [&cImage](uint32_t ulOutput)
        {
            // The blocks are handed out by reference, so the loader writes straight into the
            // current settings. The EQ goes as a pointer to its first band, which relies on the
            // bands lying one after another. m_acEQGain is not among the targets.
            return ModuleOutputTarget{cImage.m_acOutputGain[ulOutput], cImage.m_acDelay[ulOutput],
                                      cImage.m_acHighPass[ulOutput],   cImage.m_acLowPass[ulOutput],
                                      cImage.m_acLimiter[ulOutput],    cImage.m_acEQ[ulOutput].data()};
        },
        .fnAlsoLoad = nullptr,
        .fnName = [this](uint32_t ulOutput) { return m_cMemoryInfo.ucChannelNames[ulOutput]; },
        .ulNameBytes = TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES,
        .fnLinked = [this](uint32_t ulOutput, uint32_t ulOther) { return bIsOutputLinked(ulOutput, ulOther); },
        .fnCopyOutput = [this](uint32_t ulOutput, uint32_t ulOther) { vCopyOutput(ulOutput, ulOther); },
        .fnQueue =
            [this]
        {
            // The memory information is included because a module also brings channel names, which
            // live there and not in the output sections.
            for (const uint32_t ulSection : {SECTION_MEMORY_INFO, 0u, 6u, 7u, 8u, 9u})
                vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
        }};
    // When the load is refused nothing is redrawn and vSettingsReplaced is not called, as no
    // settings were replaced.
    if (!bLoadModuleOutputs(*this, pchData, ulSize, alSelection, cLoad))
        return;
    // The panel's curves and page are brought up to date before the redraw is requested, so that
    // it shows the loaded values.
    vRefreshPanel();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    vSettingsReplaced();
}

void CTarskDevice::vAssignLibraryModule(const CXPString& strEntry)
{
    std::vector<uint8_t> vecData = vecDecodeModuleData(strEntry);
    // An entry without a readable description opens no dialog. The description has to be read
    // before the call, since the data is moved into the dialog there and is no longer usable here.
    if (const std::optional<ModuleInfo> oInfo = oReadModuleDescription(vecData))
        ulRunTarskModuleAssignDialog(*this, std::move(vecData), *oInfo, oInfo->m_strText.bIsEmpty());
}
