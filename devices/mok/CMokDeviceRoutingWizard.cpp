// The routing wizard's result applied to a Mok device: routing mode, links, crossover, matrix routing and names.
#include "devices/mok/CMokDevice.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/RoutingModes.h"
#include "panels/mok/CMokControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

CRoutingWizardTarget::RoutingWizardState CMokDevice::cReadRoutingWizardState()
{
    // One lock covers both the settings header and the sample rate, so the wizard starts from
    // values of the same moment.
    CDeviceLock cLock(m_cMutex);
    return cRoutingStateOf(m_cMemoryInfo, ERoutingWizardFamily::MOK, bHasLetteredOutputs(), m_cDeviceInfo.ulSampleRate);
}

void CMokDevice::vRunRoutingWizard()
{
    // While the flag is set, matrix edits in vSetParameter leave a routing mode of 2 or more
    // alone; without it they would drop the mode to 1.
    m_bRoutingWizardActive = true;
    cWindowServices().ulRunRoutingWizard(m_ulDeviceID);
    vEndRoutingWizard();
}

void CMokDevice::vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const LinkBytes& aucLinks, const XoverInfo& cXover,
                                             bool bApplyXover, bool bResetToDefault)
{
    if (bResetToDefault)
    {
        // Every processing block returns to its defaults; the matrix, the FIR data and the names stay.
        CDeviceLock cLock(m_cMutex);
        // The reset works on a copy of the blocks and of the header. The header copy is thrown
        // away, so whatever the reset does to it does not reach m_cMemoryInfo.
        auto pcDefaults = std::make_unique<MokProcObjs>(m_cProcObjs);
        MokDeviceMemoryInfo cInfo = m_cMemoryInfo;
        vResetToDefaults(*pcDefaults, cInfo, "");
        // These three are put back before the copy replaces the blocks, or the reset would take
        // the matrix and FIR data with it.
        pcDefaults->m_acMatrixGain = m_cProcObjs.m_acMatrixGain;
        pcDefaults->m_alFIRCoefficients = m_cProcObjs.m_alFIRCoefficients;
        pcDefaults->m_astrFIRNames = m_cProcObjs.m_astrFIRNames;
        m_cProcObjs = *pcDefaults;
    }
    vDispatchRoutingWizardEdits({NUM_INPUTS, NUM_OUTPUTS, NUM_INPUTS, FILTER_HIGH_PASS, FILTER_LOW_PASS, VALUE_DELAY},
                                ulRoutingMode, cXover, bApplyXover, m_bRoutingWizardActive);
    {
        CDeviceLock cLock(m_cMutex);
        // Stored after the edits, so the wizard's mode stands even if a matrix edit has set it to
        // 1.
        m_cMemoryInfo.ucRoutingMode = static_cast<uint8_t>(ulRoutingMode);
        std::copy(aucLinks.begin(), aucLinks.begin() + MAX_CHANNELS, std::begin(m_cMemoryInfo.ucLinkMasks));
    }
    // Reads the mode and link masks from the header, so it has to follow the block that stores
    // them.
    vSendChannelNames();
    {
        CDeviceLock cLock(m_cMutex);
        const auto fnCopy = [this](uint32_t ulFrom, uint32_t ulTo) { vCopyChannelProcessing(ulFrom, ulTo); };
        // Inputs and outputs are walked apart because a mask's bits count within its own side:
        // mask 3 on channel 4 links outputs 0 and 1, which are channels 4 and 5.
        vCopyToLinkGroups(m_cMemoryInfo.ucLinkMasks, 0, NUM_INPUTS, fnCopy);
        vCopyToLinkGroups(m_cMemoryInfo.ucLinkMasks, NUM_INPUTS, NUM_OUTPUTS, fnCopy);
        // Queued after the copying, so the sections carry what the linked channels have just taken
        // over.
        vQueueCurrentSections({0, 1, 3, 4, 2});
    }
    vRefreshPanel();
}

void CMokDevice::vAutoRenameChannels()
{
    {
        CDeviceLock cLock(m_cMutex);
        const std::optional<std::vector<std::string>> oNames = oGetRoutingModeChannelNames(
            m_cMemoryInfo.ucRoutingMode, NUM_INPUTS, NUM_OUTPUTS, true, bHasLetteredOutputs());
        // A mode without names of its own keeps the present ones, and nothing is queued or
        // redrawn.
        if (!oNames)
            return;
        for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
            vCopyTextField(m_cMemoryInfo.ucChannelNames[ulChannel], MokDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                           (*oNames)[ulChannel]);
        vQueueCurrentSections({SECTION_MEMORY_INFO});
    }
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}
