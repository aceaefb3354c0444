// A Wux device joining a device or channel link takes over the settings of the link's device or channel, all
// but the categories the link leaves out.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CLink.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/LinkCopyCategories.h"
#include "devices/SettingsCopy.h"
#include "panels/wux/CWuxControlPanel.h"

namespace
{
constexpr int32_t COMMAND_STORE_PRESET = 14;
constexpr int32_t COMMAND_DELETE_PRESET = 16;
constexpr int32_t COMMAND_FIRST_UNIT_OWN = 21;
constexpr int32_t COMMAND_LAST_UNIT_OWN = 32;
constexpr int32_t COMMAND_RESERVED_HOOK = 36;
// Link bit 1: the command stays on the device it was given to.
constexpr uint32_t LINK_FLAG_KEEP = 2;

bool bTakes(uint32_t ulLinkFlags, uint32_t ulCategory)
{
    return (LinkCopyCategories::ulTaken(ulLinkFlags) & ulCategory) != 0;
}

void vCopyInput(WuxInputProcObjs& cTo, const WuxInputProcObjs& cFrom, uint32_t ulLinkFlags)
{
    if (bTakes(ulLinkFlags, LinkCopyCategories::INPUT_GAIN))
        cTo.m_cGain = cFrom.m_cGain;
    if (bTakes(ulLinkFlags, LinkCopyCategories::INPUT_DELAY))
        cTo.m_cDelay = cFrom.m_cDelay;
    if (bTakes(ulLinkFlags, LinkCopyCategories::INPUT_COMPRESSOR))
        cTo.m_cCompressor = cFrom.m_cCompressor;
    if (bTakes(ulLinkFlags, LinkCopyCategories::INPUT_EQ))
    {
        cTo.m_acEQ = cFrom.m_acEQ;
        cTo.m_cFilter = cFrom.m_cFilter;
    }
    if (bTakes(ulLinkFlags, LinkCopyCategories::INPUT_DEQ))
        cTo.m_acDEQ = cFrom.m_acDEQ;
}

// The channel blocks of an output; the matrix gains, the FIR coefficients and the channel name only with the
// whole device.
void vCopyOutput(WuxOutputProcObjs& cTo, const WuxOutputProcObjs& cFrom, uint32_t ulLinkFlags, bool bWholeDevice)
{
    if (bWholeDevice && bTakes(ulLinkFlags, LinkCopyCategories::OUTPUT_CROSSPOINTS))
        cTo.m_acMixerGain = cFrom.m_acMixerGain;
    if (bTakes(ulLinkFlags, LinkCopyCategories::OUTPUT_GAIN))
        cTo.m_cGain = cFrom.m_cGain;
    if (bTakes(ulLinkFlags, LinkCopyCategories::OUTPUT_DELAY))
        cTo.m_cDelay = cFrom.m_cDelay;
    if (bTakes(ulLinkFlags, LinkCopyCategories::OUTPUT_LIMITER))
        cTo.m_cLimiter = cFrom.m_cLimiter;
    if (bTakes(ulLinkFlags, LinkCopyCategories::OUTPUT_EQ))
    {
        cTo.m_acEQ = cFrom.m_acEQ;
        cTo.m_cHighPass = cFrom.m_cHighPass;
        cTo.m_cLowPass = cFrom.m_cLowPass;
        if (bWholeDevice)
        {
            cTo.m_alFIRCoefficients = cFrom.m_alFIRCoefficients;
            cTo.m_strChannelName = cFrom.m_strChannelName;
        }
    }
}
} // namespace

CWuxDevice::LinkCopySource CWuxDevice::cReadLinkCopySource()
{
    return LinkCopySource::cRead(m_cMutex, m_cProcObjs, m_cMemoryInfo, m_abEQBypassAll, m_aulEQBypassMask);
}

void CWuxDevice::vCopyDeviceSettings(CDevice* pcOther, uint32_t ulLinkFlags)
{
    auto* pcWux = dynamic_cast<CWuxDevice*>(pcOther);
    if (pcWux == nullptr || pcWux == this)
        return;
    const LinkCopySource cSource = pcWux->cReadLinkCopySource();
    {
        CDeviceLock cLock(m_cMutex);
        for (uint32_t ulInput = 0; ulInput < WuxProcObjs::NUM_INPUTS; ++ulInput)
            vCopyInput(m_cProcObjs.m_acInputs[ulInput], cSource.pcImage->m_acInputs[ulInput], ulLinkFlags);
        for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            vCopyOutput(m_cProcObjs.m_acOutputs[ulOutput], cSource.pcImage->m_acOutputs[ulOutput], ulLinkFlags, true);
        vBindOutputLimits();
        m_abEQBypassAll = cSource.aucBypassAll;
        m_aulEQBypassMask = cSource.aulBypassedBands;
        vTakeDeviceMemoryInfo(m_cMemoryInfo, cSource.cInfo);
        vQueueCurrentSettings();
    }
    m_cDeviceInfo.ucCurrentPreset = 0;
    vRedrawAfterCopy();
}

void CWuxDevice::vTakeDeviceMemoryInfo(WuxDeviceMemoryInfo& cTo, const WuxDeviceMemoryInfo& cFrom)
{
    // The sample rate, the routing mode and the module order stay this unit's own.
    vTakeAllBut(cTo, cFrom, &WuxDeviceMemoryInfo::ulSampleRate, &WuxDeviceMemoryInfo::ucRoutingMode,
                &WuxDeviceMemoryInfo::ucModuleOrder);
}

void CWuxDevice::vCopyChannelSettings(CDevice* pcOther, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags)
{
    const uint32_t ulInputs = WuxProcObjs::NUM_INPUTS;
    const bool bInputs = ulFrom < ulInputs && ulTo < ulInputs;
    const bool bOutputs = ulFrom >= ulInputs && ulFrom < MAX_CHANNELS && ulTo >= ulInputs && ulTo < MAX_CHANNELS;
    if (!bInputs && !bOutputs)
        return;
    auto* pcWux = dynamic_cast<CWuxDevice*>(pcOther);
    if (pcWux == nullptr || pcWux == this)
        return;
    const LinkCopySource cSource = pcWux->cReadLinkCopySource();
    {
        CDeviceLock cLock(m_cMutex);
        if (bInputs)
            vCopyInput(m_cProcObjs.m_acInputs[ulTo], cSource.pcImage->m_acInputs[ulFrom], ulLinkFlags);
        else
            vCopyOutput(m_cProcObjs.m_acOutputs[ulTo - ulInputs], cSource.pcImage->m_acOutputs[ulFrom - ulInputs],
                        ulLinkFlags, false);
        vBindOutputLimits();
        m_abEQBypassAll[ulTo] = cSource.aucBypassAll[ulFrom];
        m_aulEQBypassMask[ulTo] = cSource.aulBypassedBands[ulFrom];
        vAddCommsMessage(pcBuildChannelDataMessage(ulTo, 0));
        if (bOutputs)
            vAddCommsMessage(pcBuildChannelLimitsMessage(ulTo, 0));
    }
    vRedrawAfterCopy();
}

void CWuxDevice::vRedrawAfterCopy()
{
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

uint32_t CWuxDevice::ulGetLinkFlags(const CControlMessage& cMessage)
{
    if (cMessage.m_lChannel != DEVICE_LEVEL_CHANNEL)
        return CLink::LINK_FLAG_COPY;
    const int32_t lCode = cMessage.m_lParameter;
    // Presets, files, locks and the network are the unit's own: a linked device warns and copies nothing.
    if ((lCode >= COMMAND_STORE_PRESET && lCode <= COMMAND_DELETE_PRESET) ||
        (lCode >= COMMAND_FIRST_UNIT_OWN && lCode <= COMMAND_LAST_UNIT_OWN) || lCode == COMMAND_RESERVED_HOOK)
        return CLink::LINK_FLAG_WARN | LINK_FLAG_KEEP;
    if (lCode == COMMAND_BYPASS_ALL_EQ || lCode == COMMAND_RESET_PEQ)
        return CLink::LINK_FLAG_COPY;
    return LINK_FLAG_KEEP;
}
