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
// Device-level command codes sorted by ulGetLinkFlags. Both ranges include their ends: 14 to 16
// and 21 to 32, with 36 standing alone.
constexpr int32_t COMMAND_STORE_PRESET = 14;
constexpr int32_t COMMAND_DELETE_PRESET = 16;
constexpr int32_t COMMAND_FIRST_UNIT_OWN = 21;
constexpr int32_t COMMAND_LAST_UNIT_OWN = 32;
constexpr int32_t COMMAND_RESERVED_HOOK = 36;
// Link bit 1: the command stays on the device it was given to.
constexpr uint32_t LINK_FLAG_KEEP = 2;

// LinkCopyCategories turns the link's flags into a mask of the categories to take; this tests one
// of them.
bool bTakes(uint32_t ulLinkFlags, uint32_t ulCategory)
{
    return (LinkCopyCategories::ulTaken(ulLinkFlags) & ulCategory) != 0;
}

// The members given, when the link takes their category (vCopyBlock).
template <typename Record, typename... Members>
void vCopyTaken(Record& cTo, const Record& cFrom, uint32_t ulLinkFlags, uint32_t ulCategory,
                Members Record::*... pMembers)
{
    // The fold copies the members from left to right, so a category with several members is taken
    // as a whole or not at all.
    if (bTakes(ulLinkFlags, ulCategory))
        (vCopyBlock(cTo.*pMembers, cFrom.*pMembers), ...);
}

// An input's mixer gains and source selects are in none of these categories, so the target keeps
// its own even when a whole device is copied.
void vCopyInput(WuxInputProcObjs& cTo, const WuxInputProcObjs& cFrom, uint32_t ulLinkFlags)
{
    using namespace LinkCopyCategories;
    using Input = WuxInputProcObjs;
    vCopyTaken(cTo, cFrom, ulLinkFlags, INPUT_GAIN, &Input::m_cGain);
    vCopyTaken(cTo, cFrom, ulLinkFlags, INPUT_DELAY, &Input::m_cDelay);
    vCopyTaken(cTo, cFrom, ulLinkFlags, INPUT_COMPRESSOR, &Input::m_cCompressor);
    vCopyTaken(cTo, cFrom, ulLinkFlags, INPUT_EQ, &Input::m_acEQ, &Input::m_cFilter);
    vCopyTaken(cTo, cFrom, ulLinkFlags, INPUT_DEQ, &Input::m_acDEQ);
}

// The channel blocks of an output; the matrix gains, the FIR coefficients and the channel name only with the
// whole device.
void vCopyOutput(WuxOutputProcObjs& cTo, const WuxOutputProcObjs& cFrom, uint32_t ulLinkFlags, bool bWholeDevice)
{
    using namespace LinkCopyCategories;
    using Output = WuxOutputProcObjs;
    // The matrix gains need both: a copy of the whole device and a link that takes the crosspoint
    // category.
    if (bWholeDevice)
        vCopyTaken(cTo, cFrom, ulLinkFlags, OUTPUT_CROSSPOINTS, &Output::m_acMixerGain);
    vCopyTaken(cTo, cFrom, ulLinkFlags, OUTPUT_GAIN, &Output::m_cGain);
    vCopyTaken(cTo, cFrom, ulLinkFlags, OUTPUT_DELAY, &Output::m_cDelay);
    vCopyTaken(cTo, cFrom, ulLinkFlags, OUTPUT_LIMITER, &Output::m_cLimiter);
    vCopyTaken(cTo, cFrom, ulLinkFlags, OUTPUT_EQ, &Output::m_acEQ, &Output::m_cHighPass, &Output::m_cLowPass);
    // FIR coefficients and names follow the EQ category. The FIR mode and output mask that go with
    // them are in the memory information, which a channel copy does not take.
    if (bWholeDevice)
        vCopyTaken(cTo, cFrom, ulLinkFlags, OUTPUT_EQ, &Output::m_alFIRCoefficients, &Output::m_strChannelName);
}
} // namespace

// The work is done in a callback that bCopyFromSameFamily runs with a source it has read. When it
// reports that nothing was copied, the current preset number and the panel stay as they were.
void CWuxDevice::vCopyDeviceSettings(CDevice* pcOther, uint32_t ulLinkFlags)
{
    const auto fnTake = [this, ulLinkFlags](const LinkCopySource& cSource)
    {
        for (uint32_t ulInput = 0; ulInput < WuxProcObjs::NUM_INPUTS; ++ulInput)
            vCopyInput(m_cProcObjs.m_acInputs[ulInput], cSource.pcImage->m_acInputs[ulInput], ulLinkFlags);
        for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            vCopyOutput(m_cProcObjs.m_acOutputs[ulOutput], cSource.pcImage->m_acOutputs[ulOutput], ulLinkFlags, true);
        vBindOutputLimits();
        // Must come before the queueing, which builds the memory information message and the FIR
        // configuration from this record.
        vTakeDeviceMemoryInfo(m_cMemoryInfo, cSource.cInfo);
        vQueueCurrentSettings();
    };
    if (!bCopyFromSameFamily<LinkCopySource>(*this, pcOther, fnTake))
        return;
    // The settings now come from another device, so they no longer belong to one of this unit's
    // numbered presets.
    m_cDeviceInfo.ucCurrentPreset = 0;
    vRedrawAfterCopy();
}

void CWuxDevice::vTakeDeviceMemoryInfo(WuxDeviceMemoryInfo& cTo, const WuxDeviceMemoryInfo& cFrom)
{
    // The sample rate, the routing mode and the module order stay this unit's own.
    vTakeAllBut(cTo, cFrom, &WuxDeviceMemoryInfo::ulSampleRate, &WuxDeviceMemoryInfo::ucRoutingMode,
                &WuxDeviceMemoryInfo::ucModuleOrder);
}

// Channels are numbered with the inputs first and the outputs behind them. A copy goes from input
// to input or from output to output; a mixed pair or a number past the last channel is ignored.
void CWuxDevice::vCopyChannelSettings(CDevice* pcOther, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags)
{
    const uint32_t ulInputs = WuxProcObjs::NUM_INPUTS;
    const bool bInputs = ulFrom < ulInputs && ulTo < ulInputs;
    const bool bOutputs = ulFrom >= ulInputs && ulFrom < MAX_CHANNELS && ulTo >= ulInputs && ulTo < MAX_CHANNELS;
    if (!bInputs && !bOutputs)
        return;
    // The cast also gives null for a null pointer or a device of another family, and a copy from
    // the device to itself is refused.
    auto* pcWux = dynamic_cast<CWuxDevice*>(pcOther);
    if (pcWux == nullptr || pcWux == this)
        return;
    // Read before this device's mutex is taken, so the mutex is not held while the other device is
    // being read.
    const LinkCopySource cSource = LinkCopySource::cRead(*pcWux);
    {
        CDeviceLock cLock(m_cMutex);
        if (bInputs)
            vCopyInput(m_cProcObjs.m_acInputs[ulTo], cSource.pcImage->m_acInputs[ulFrom], ulLinkFlags);
        else
            vCopyOutput(m_cProcObjs.m_acOutputs[ulTo - ulInputs], cSource.pcImage->m_acOutputs[ulFrom - ulInputs],
                        ulLinkFlags, false);
        // The copied blocks replace those of the target, so its limits are bound again before the
        // messages are built from it.
        vBindOutputLimits();
        cSource.vTakeBypassInto(*this, ulFrom, ulTo);
        // Just the target channel is sent, as part of the current settings (set 0). Inputs have no
        // limits message; the builder returns null for them.
        vAddCommsMessage(pcBuildChannelDataMessage(ulTo, 0));
        if (bOutputs)
            vAddCommsMessage(pcBuildChannelLimitsMessage(ulTo, 0));
    }
    // Outside the block above, so the redraw does not run under the mutex.
    vRedrawAfterCopy();
}

void CWuxDevice::vRedrawAfterCopy()
{
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

// Tells what a linked device does with a message. Channel messages are copied; at device level the
// command code decides, and a code not named here stays on the device without a warning.
uint32_t CWuxDevice::ulGetLinkFlags(const CControlMessage& cMessage)
{
    if (cMessage.m_lChannel != DEVICE_LEVEL_CHANNEL)
        return CLink::LINK_FLAG_COPY;
    const int32_t lCode = cMessage.m_lParameter;
    // Presets, files, locks and the network are the unit's own: a linked device warns and copies nothing.
    if ((lCode >= COMMAND_STORE_PRESET && lCode <= COMMAND_DELETE_PRESET) ||
        (lCode >= COMMAND_FIRST_UNIT_OWN && lCode <= COMMAND_LAST_UNIT_OWN) || lCode == COMMAND_RESERVED_HOOK)
        return CLink::LINK_FLAG_WARN | LINK_FLAG_KEEP;
    // Device-level commands, but they change channel settings that a linked device is meant to
    // follow.
    if (lCode == COMMAND_BYPASS_ALL_EQ || lCode == COMMAND_RESET_PEQ)
        return CLink::LINK_FLAG_COPY;
    return LINK_FLAG_KEEP;
}
