/*
 * Takes a snapshot of the state the routing wizard starts from, runs the wizard and applies its
 * choices to the device. Applying follows a fixed order: optional defaults, the wizard's edits,
 * the routing mode and link masks, the copy to linked channels, then the queued sections and the
 * redraw. m_bRoutingWizardActive is raised while the wizard runs and makes pcApplyMatrixEdit leave
 * the routing mode alone.
 */
#include "devices/rav/CRavDevice.h"

#include "core/CControlMessage.h"
#include "devices/CDeviceMutex.h"
#include "devices/RoutingModes.h"
#include "panels/rav/CRavControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>

void CRavDevice::vCopyToLinkedChannels()
{
    const auto fnCopy = [this](uint32_t ulFrom, uint32_t ulTo) { vCopyChannelProcessing(ulFrom, ulTo); };
    CDeviceLock cLock(m_cMutex);
    vCopyToLinkGroups(m_cMemoryInfo.ucLinkMasks, 0, ulGetNumInputs(), fnCopy);
    vCopyToLinkGroups(m_cMemoryInfo.ucLinkMasks, NUM_INPUTS, ulGetNumOutputs(), fnCopy);
}

CRoutingWizardTarget::RoutingWizardState CRavDevice::cReadRoutingWizardState()
{
    CDeviceLock cLock(m_cMutex);
    return cRoutingStateOf(m_cMemoryInfo, ERoutingWizardFamily::RAV, bHasLetteredOutputs(), m_cDeviceInfo.ulSampleRate);
}

void CRavDevice::vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const LinkBytes& aucLinks, const XoverInfo& cXover,
                                             bool bApplyXover, bool bResetToDefault)
{
    const uint32_t ulInputs = ulGetNumInputs();
    if (bResetToDefault)
    {
        // The crosspoints keep their values; every processing block returns to its defaults.
        CDeviceLock cLock(m_cMutex);
        RavProcObjs cDefaults = m_cProcObjs;
        // Only the blocks' defaults are taken over. This copy of the header is discarded, so the
        // names, links and mode in m_cMemoryInfo survive the reset.
        RavDeviceMemoryInfo cInfo = m_cMemoryInfo;
        vSetDefaultSettings(cDefaults, cInfo, m_strName.m_strString.c_str());
        cDefaults.m_acMatrixGain = m_cProcObjs.m_acMatrixGain;
        m_cProcObjs = cDefaults;
    }
    vDispatchRoutingWizardEdits(
        {ulInputs, ulGetNumOutputs(), ulInputs, FILTER_CROSSOVER_HIGH_PASS, FILTER_CROSSOVER_LOW_PASS, VALUE_DELAY},
        ulRoutingMode, cXover, bApplyXover, m_bRoutingWizardActive);
    {
        CDeviceLock cLock(m_cMutex);
        m_cMemoryInfo.ucRoutingMode = static_cast<uint8_t>(ulRoutingMode);
        for (uint32_t ulChannel = 0; ulChannel < RavDeviceMemoryInfo::NUM_CHANNELS; ++ulChannel)
            m_cMemoryInfo.ucLinkMasks[ulChannel] = aucLinks[ulChannel];
    }
    vSendChannelNamesAndLinks();
    // Needs the link masks stored above, and must come before the sections are queued so that they
    // carry the copied values.
    vCopyToLinkedChannels();
    vQueueCurrentSections({SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS});
    vRefreshEditorGraphs();
    vRefreshPanel();
}

void CRavDevice::vRunRoutingWizard()
{
    m_bRoutingWizardActive = true;
    cWindowServices().ulRunRoutingWizard(m_ulDeviceID);
    m_bRoutingWizardActive = false;
}
