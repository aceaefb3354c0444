// Speaker modules loaded into Jux outputs, with the module's locks and channel names.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CModuleLibrary.h"
#include "core/UserInterfaceBridge.h"
#include "devices/ModuleOutputChannels.h"
#include "devices/ModuleOutputSelection.h"
#include "devices/jux/JuxCodes.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "panels/jux/CJuxControlPanel.h"

#include <optional>
#include <utility>

namespace
{
// Puts a speaker module's settings onto selected Jux outputs. vAssignLibraryModule decodes a
// library entry and hands it to the assign dialog; vLoadModule describes the Jux to the shared
// loader through callbacks that say where an output's blocks and name lie, which outputs are
// linked and which sections to queue. Selections count outputs from 0, while links, names, gains
// and delays go by channel, so NUM_INPUTS is added on the way from one to the other.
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
            // An output belongs to its own group, so it is accepted without asking
            // bIsChannelLinked about a channel and itself.
            return ulMember == ulOutput ||
                   bIsChannelLinked(JuxProcObjs::NUM_INPUTS + ulOutput, JuxProcObjs::NUM_INPUTS + ulMember);
        });
}

void CJuxDevice::vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection, bool)
{
    constexpr uint32_t FIRST_OUTPUT = JuxProcObjs::NUM_INPUTS;
    const bool bLettered = bHasLetteredOutputs();
    JuxProcObjs& cImage = m_cProcObjs;
    // The callbacks refer to alSelection and to this device's image, so cLoad must not be kept
    // beyond this call.
    const ModuleOutputLoad cLoad{
        .ulOutputs = OUTPUTS,
        .bStrayOutputRefuses = false,
        .fnLimiterOffset =
            [&alSelection, bLettered](uint32_t ulChannel)
        {
            // On a lettered model, entry 3 takes the lettered limiter offset and entry 4 the
            // ordinary one. A negative entry also takes the ordinary one.
            const int32_t lOutput = alSelection[ulChannel];
            return bLettered && lOutput >= 0 && lOutput < static_cast<int32_t>(LETTERED_OUTPUTS)
                       ? JuxCodes::LETTERED_LIMITER_OFFSET
                       : JuxCodes::LEVEL_OFFSET;
        },
        .fnBlocks =
            [&cImage](uint32_t ulOutput)
        {
            // Two indexes meet here: output 2 has its gain and delay at channel 10, but its
            // filters, limiter and EQ at 2.
            return ModuleOutputTarget{cImage.m_acChannelGain[FIRST_OUTPUT + ulOutput],
                                      cImage.m_acDelay[FIRST_OUTPUT + ulOutput],
                                      cImage.m_acHighPass[ulOutput],
                                      cImage.m_acLowPass[ulOutput],
                                      cImage.m_acLimiter[ulOutput],
                                      cImage.m_acOutputEQ[ulOutput].data()};
        },
        .fnAlsoLoad = nullptr,
        .fnName = [this](uint32_t ulOutput) { return m_cMemoryInfo.ucChannelNames[FIRST_OUTPUT + ulOutput]; },
        .ulNameBytes = JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES,
        .fnLinked = [this](uint32_t ulOutput, uint32_t ulOther)
        { return bIsChannelLinked(FIRST_OUTPUT + ulOutput, FIRST_OUTPUT + ulOther); },
        .fnCopyOutput = [this](uint32_t ulOutput, uint32_t ulOther)
        { vCopyChannel(FIRST_OUTPUT + ulOutput, FIRST_OUTPUT + ulOther); },
        .fnQueue =
            [this] {
                // The sections match what the callbacks above expose: names, delays and the blocks
                // of both output groups. A new block in fnBlocks that lives in another section
                // needs that section here too.
                vQueueSections({SECTION_MEMORY_INFO, SECTION_DELAYS, SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8});
            }};
    if (!bLoadModuleOutputs(*this, pchData, ulSize, alSelection, cLoad))
        return;
    vRefreshPanel();
    vRedrawPanel();
    vSettingsReplaced();
}

void CJuxDevice::vAssignLibraryModule(const CXPString& strEntry)
{
    std::vector<uint8_t> vecData = vecDecodeModuleData(strEntry);
    // An entry whose description cannot be read opens no dialog. The description is read first
    // because vecData is given away in the call below.
    if (const std::optional<ModuleInfo> oInfo = oReadModuleDescription(vecData))
        ulRunJuxModuleAssignDialog(*this, std::move(vecData), *oInfo, oInfo->m_strText.bIsEmpty());
}
