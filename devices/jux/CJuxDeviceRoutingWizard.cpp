// The routing wizard's result applied to a Jux device: its routing mode, links and crossover, and the channel
// names that fit the mode.
#include "devices/jux/CJuxDevice.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/RoutingModes.h"
#include "panels/jux/CJuxControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The state is built while the lock is held, so the routing mode, links and sample rate handed to
// the wizard belong to the same moment.
CRoutingWizardTarget::RoutingWizardState CJuxDevice::cReadRoutingWizardState()
{
    CDeviceLock cLock(m_cMutex);
    return cRoutingStateOf(m_cMemoryInfo, ERoutingWizardFamily::JUX, bHasLetteredOutputs(), m_cMemoryInfo.ulSampleRate);
}

void CJuxDevice::vRunRoutingWizard()
{
    // The flag spans the whole wizard call. While it is set, vSetParameter leaves a routing mode
    // of 2 or more alone when a local matrix edit arrives; without it, such an edit would put the
    // mode back to 1.
    m_bRoutingWizardActive = true;
    cWindowServices().ulRunRoutingWizard(m_ulDeviceID);
    m_bRoutingWizardActive = false;
}

void CJuxDevice::vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const LinkBytes& aucLinks, const XoverInfo& cXover,
                                             bool bApplyXover, bool bResetToDefault)
{
    if (bResetToDefault)
    {
        // The matrices, names and memory information stay; every processing block returns to its defaults.
        CDeviceLock cLock(m_cMutex);
        // The defaults are written into a heap copy and a scratch memory info, then assigned in
        // one go, so the names, links and routing mode in m_cMemoryInfo keep their values.
        auto pcDefaults = std::make_unique<JuxProcObjs>(m_cProcObjs);
        JuxDeviceMemoryInfo cScratch = m_cMemoryInfo;
        vSetDefaultSettings(*pcDefaults, cScratch, "Name");
        pcDefaults->m_acMatrixGain = m_cProcObjs.m_acMatrixGain;
        pcDefaults->m_acNetworkMatrixGain = m_cProcObjs.m_acNetworkMatrixGain;
        m_cProcObjs = *pcDefaults;
    }
    // These are the counts of this model, while outputs start at channel NUM_INPUTS on every
    // model. With four inputs, the input groups cover channels 0 to 3 and the output groups still
    // begin at 8.
    const uint32_t ulInputs = ulGetNumInputs();
    const uint32_t ulOutputs = ulGetNumOutputs();
    // The delay travels in microseconds as a plain word.
    vDispatchRoutingWizardEdits(
        {ulInputs, ulOutputs, JuxProcObjs::NUM_INPUTS, OUTPUT_HIGH_PASS, OUTPUT_LOW_PASS, VALUE_FLAG}, ulRoutingMode,
        cXover, bApplyXover, m_bRoutingWizardActive);
    {
        CDeviceLock cLock(m_cMutex);
        // The mode and links must be stored before vSendChannelNamesAndLinks, which reads both
        // from m_cMemoryInfo.
        m_cMemoryInfo.ucRoutingMode = static_cast<uint8_t>(ulRoutingMode);
        std::copy(aucLinks.begin(), aucLinks.begin() + MAX_CHANNELS, m_cMemoryInfo.ucLinkMasks);
        vSendChannelNamesAndLinks();
        // Each group takes the processing of its first channel, the crossover just set included.
        const auto fnCopy = [this](uint32_t ulFrom, uint32_t ulTo) { vCopyChannel(ulFrom, ulTo); };
        vCopyToLinkGroups(aucLinks, 0, ulInputs, fnCopy);
        vCopyToLinkGroups(aucLinks, JuxProcObjs::NUM_INPUTS, ulOutputs, fnCopy);
        // The reset above replaces the blocks without queuing a message, so every section is
        // queued here, after the group copies, and carries the final values.
        for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
            vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
    }
    vRefreshPanel();
}

void CJuxDevice::vAutoRenameChannels()
{
    const bool bLettered = bHasLetteredOutputs();
    {
        CDeviceLock cLock(m_cMutex);
        const uint32_t ulMode = m_cMemoryInfo.ucRoutingMode;
        // A mode with no name list leaves the names as they are; the memory section is queued and
        // the panel redrawn either way.
        if (const std::optional<std::vector<std::string>> oNames = oGetRoutingModeChannelNames(
                ulMode, JuxProcObjs::NUM_INPUTS, JuxProcObjs::NUM_OUTPUTS, bLettered, bLettered))
            for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
                vCopyTextField(m_cMemoryInfo.ucChannelNames[ulChannel], JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                               (*oNames)[ulChannel]);
        vAddCommsMessage(pcBuildPresetDataMessage(0, SECTION_MEMORY_INFO));
    }
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}
