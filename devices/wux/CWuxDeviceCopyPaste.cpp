// Settings moved between Wux channels and devices through the channel menu: copies go into the core's Wux
// clipboard; pastes take it, or what a Rav device copied, converted.
#include "devices/wux/CWuxDevice.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"
#include "devices/ChannelMenuEntries.h"
#include "devices/SettingsCopy.h"
#include "devices/wux/WuxChannelMenu.h"
#include "devices/wux/WuxDeviceDialogs.h"
#include "devices/wux/WuxRavSettings.h"
#include "panels/wux/CWuxControlPanel.h"

#include <algorithm>

namespace
{
constexpr uint32_t INPUTS = WuxProcObjs::NUM_INPUTS;
constexpr uint32_t RAV_INPUTS = RavProcObjs::NUM_INPUTS;
constexpr const char* LINKED_TEXT = "This paste operation will not paste to channels and devices in link objects";
constexpr const char* FIR_TEXT = "FIR coefficients not copied from source channel";

// The third dynamic-EQ band, which a Rav input lacks, and the PEQ bands, which a Rav image keeps in another
// form, go back to the family's defaults.
void vResetDEQBand(CDEQObj& cBand)
{
    // The offset is applied to the fresh defaults; in the other order the reset would undo it.
    cBand.vSetDefaults();
    cBand.vApplyLevelOffset(CWuxDevice::lGetMaxInputLevel());
}

// N is left open so that input and output band arrays can both be reset, whatever their length.
template <size_t N> void vResetBands(std::array<CFilterDynObj, N>& acBands)
{
    for (CFilterDynObj& cBand : acBands)
        cBand.vSetDefaults();
}

// Copies the bands a Rav input has and resets the third, so that no band keeps a value from before
// the paste.
void vTakeRavDEQ(WuxInputProcObjs& cTo, const RavProcObjs& cRav, uint32_t ulRavInput)
{
    for (uint32_t ulBand = 0; ulBand < RavProcObjs::DEQ_BANDS; ++ulBand)
        vCopyBlock(cTo.m_acDEQ[ulBand], cRav.m_acDEQ[ulRavInput][ulBand]);
    vResetDEQBand(cTo.m_acDEQ[2]);
}

// An output counts as having FIR coefficients when at least one isn't zero; a set of zeros counts
// as none.
bool bHasFIR(const WuxOutputProcObjs& cOutput)
{
    return std::any_of(cOutput.m_alFIRCoefficients.begin(), cOutput.m_alFIRCoefficients.end(),
                       [](int32_t lCoefficient) { return lCoefficient != 0; });
}
} // namespace

// Tells whether one function is locked. That takes a nonzero PIN, the restricted mode and the
// function's own bit: with flags 0x05, bits 0 and 2 are restricted and bit 1 is not.
bool CWuxDevice::bIsRestricted(int32_t lBit) const
{
    // The range test must stand before the shift, because shifting a 32-bit value by a negative
    // count or by 32 and more is undefined.
    return m_cDeviceInfo.usPinCode != 0 && (m_cDeviceInfo.usLockMode & WuxDeviceInfo::LOCK_MODE_RESTRICTED) != 0 &&
           lBit >= 0 && lBit < 32 && (m_cDeviceInfo.ulRestrictionFlags & (1u << lBit)) != 0;
}

void CWuxDevice::vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint&)
{
    vShowWuxChannelContextMenu(*this, ulChannel);
}

// Runs a channel menu entry. Entries shared by the families go first; the pastes left over are
// checked for links and for the right side before settings change.
void CWuxDevice::vPasteSettings(uint32_t ulCommand, uint32_t ulChannel)
{
    if (ChannelMenuEntries::bRunCommonEntry(*this, ulCommand, ulChannel, vOpenWuxOutputChannelFile,
                                            vSaveWuxOutputChannelFile, m_pcCore->m_cWuxClipboard, m_cProcObjs,
                                            m_cMemoryInfo, ChannelMenuEntries::ECopySide::AS_NAMED))
        return;
    switch (ulCommand)
    {
    // A linked device is refused with a message and keeps its settings.
    case MENU_PASTE_DEVICE:
        if (m_pcCore->bIsDeviceLinked(this))
            bShowMessageBox(LINKED_TEXT, 0);
        else
            vPasteDevice();
        return;
    case MENU_PASTE_INPUT_CHANNEL:
    case MENU_PASTE_INPUT_EQ:
    case MENU_PASTE_INPUT_DEQ:
    case MENU_PASTE_OUTPUT_CHANNEL:
    case MENU_PASTE_OUTPUT_EQ:
    {
        // Just the five commands of these case labels get here, so whatever isn't an output
        // command is an input command. A new label would need this test changed.
        const bool bInputCommand = ulCommand != MENU_PASTE_OUTPUT_CHANNEL && ulCommand != MENU_PASTE_OUTPUT_EQ;
        // An input paste on an output channel, or the reverse, is ignored without a message. This
        // also keeps the input index in range and stops the subtraction in vPasteOutput from going
        // below zero.
        if (bInputCommand != (ulChannel < INPUTS))
            return;
        if (m_pcCore->bIsChannelLinked(this, static_cast<int32_t>(ulChannel)))
            bShowMessageBox(LINKED_TEXT, 0);
        else if (bInputCommand)
            vPasteInput(ulCommand, ulChannel);
        else
            vPasteOutput(ulCommand, ulChannel);
        return;
    }
    default:
        return;
    }
}

// Pastes a whole input, its EQ or its dynamic EQ. A Wux copy is preferred and a Rav copy is used
// if there is none. The kind must be an input channel, so a copied output or device isn't taken.
void CWuxDevice::vPasteInput(uint32_t ulCommand, uint32_t ulInput)
{
    const CWuxClipboard& cWux = m_pcCore->m_cWuxClipboard;
    const CRavClipboard& cRav = m_pcCore->m_cRavClipboard;
    // The channel number indexes the copied image below, so it is checked here along with the
    // image pointer.
    const bool bFromWux = cWux.m_lKind == CLIPBOARD_INPUT_CHANNEL && cWux.m_pcImage && cWux.m_ulInputChannel < INPUTS;
    const bool bFromRav =
        !bFromWux && cRav.m_lKind == CLIPBOARD_INPUT_CHANNEL && cRav.m_pcImage && cRav.m_ulInputChannel < RAV_INPUTS;
    if (!bFromWux && !bFromRav)
        return;
    {
        // One lock covers the copying and the queueing, so the messages are built from the
        // finished settings. It is released before the panel is touched.
        CDeviceLock cLock(m_cMutex);
        WuxInputProcObjs& cTo = m_cProcObjs.m_acInputs[ulInput];
        if (bFromWux)
        {
            const WuxInputProcObjs& cFrom = cWux.m_pcImage->m_acInputs[cWux.m_ulInputChannel];
            // The parts are chosen by exclusion: an EQ paste passes this test and fails the next,
            // a dynamic EQ paste the reverse, and a channel paste passes both and takes the rest
            // as well.
            if (ulCommand != MENU_PASTE_INPUT_DEQ)
            {
                cTo.m_acEQ = cFrom.m_acEQ;
                cTo.m_cFilter = cFrom.m_cFilter;
            }
            if (ulCommand != MENU_PASTE_INPUT_EQ)
                vCopyBlock(cTo.m_acDEQ, cFrom.m_acDEQ);
            if (ulCommand == MENU_PASTE_INPUT_CHANNEL)
            {
                cTo.m_cGain = cFrom.m_cGain;
                cTo.m_cDelay = cFrom.m_cDelay;
                vCopyBlock(cTo.m_cCompressor, cFrom.m_cCompressor);
                cTo.m_acMixerGain = cFrom.m_acMixerGain;
                cTo.m_acSourceSelect = cFrom.m_acSourceSelect;
            }
        }
        else
        {
            const RavProcObjs& cFrom = *cRav.m_pcImage;
            const uint32_t ulFrom = cRav.m_ulInputChannel;
            if (ulCommand != MENU_PASTE_INPUT_DEQ)
            {
                // Rav bands aren't converted: the Wux bands go back to defaults, and the input
                // filter is taken over.
                vResetBands(cTo.m_acEQ);
                cTo.m_cFilter = cFrom.m_acInputFilter[ulFrom];
            }
            if (ulCommand != MENU_PASTE_INPUT_EQ)
                vTakeRavDEQ(cTo, cFrom, ulFrom);
            // Mixer gains and source selection aren't taken from a Rav copy, so the input keeps
            // its own.
            if (ulCommand == MENU_PASTE_INPUT_CHANNEL)
            {
                cTo.m_cGain = cFrom.m_acChannelGain[ulFrom];
                cTo.m_cDelay = cFrom.m_acDelay[ulFrom];
                vCopyBlock(cTo.m_cCompressor, cFrom.m_acCompressor[ulFrom]);
            }
        }
        if (ulCommand == MENU_PASTE_INPUT_CHANNEL)
            vAddCommsMessage(pcBuildMemoryInfoMessage(0));
        vAddCommsMessage(pcBuildChannelDataMessage(ulInput, 0));
    }
    // The band selected before may not exist among the pasted ones, so the selection goes to -1.
    vIfPanelBuilt<CWuxControlPanel>([ulInput](CWuxControlPanel& cPanel)
                                    { cPanel.vSelectEQBand(static_cast<int32_t>(ulInput), -1); });
    vRedrawAfterCopy();
}

// Pastes a whole output or its EQ with crossovers. The channel number counts the inputs first, so
// INPUTS is taken off to reach the output array.
void CWuxDevice::vPasteOutput(uint32_t ulCommand, uint32_t ulChannel)
{
    const CWuxClipboard& cWux = m_pcCore->m_cWuxClipboard;
    const CRavClipboard& cRav = m_pcCore->m_cRavClipboard;
    // The copied channel is also counted after the inputs; the lower bound keeps the subtraction
    // below from wrapping round.
    const bool bFromWux = cWux.m_lKind == CLIPBOARD_OUTPUT_CHANNEL && cWux.m_pcImage &&
                          cWux.m_ulOutputChannel >= INPUTS && cWux.m_ulOutputChannel < MAX_CHANNELS;
    const bool bFromRav = !bFromWux && cRav.m_lKind == CLIPBOARD_OUTPUT_CHANNEL && cRav.m_pcImage &&
                          cRav.m_ulOutputChannel >= RAV_INPUTS && cRav.m_ulOutputChannel < RavProcObjs::NUM_CHANNELS;
    if (!bFromWux && !bFromRav)
        return;
    const bool bWhole = ulCommand == MENU_PASTE_OUTPUT_CHANNEL;
    // Kept outside the locked block, because the message that depends on it is shown after the
    // lock is released.
    bool bFIRLeft = false;
    {
        CDeviceLock cLock(m_cMutex);
        WuxOutputProcObjs& cTo = m_cProcObjs.m_acOutputs[ulChannel - INPUTS];
        if (bFromWux)
        {
            const WuxOutputProcObjs& cFrom = cWux.m_pcImage->m_acOutputs[cWux.m_ulOutputChannel - INPUTS];
            cTo.m_acEQ = cFrom.m_acEQ;
            cTo.m_cHighPass = cFrom.m_cHighPass;
            cTo.m_cLowPass = cFrom.m_cLowPass;
            // An EQ paste ends with the bands and both crossovers; gain, delay, limiter, mixer and
            // sources belong to the whole channel.
            if (bWhole)
            {
                cTo.m_cGain = cFrom.m_cGain;
                cTo.m_cDelay = cFrom.m_cDelay;
                vCopyBlock(cTo.m_cLimiter, cFrom.m_cLimiter);
                cTo.m_acMixerGain = cFrom.m_acMixerGain;
                cTo.m_acSourceSelect = cFrom.m_acSourceSelect;
            }
            // The coefficients stay with the source for either command, so the user is told if
            // there were some.
            bFIRLeft = bHasFIR(cFrom);
        }
        else
        {
            const RavProcObjs& cFrom = *cRav.m_pcImage;
            const uint32_t ulFrom = cRav.m_ulOutputChannel;
            vResetBands(cTo.m_acEQ);
            // A Rav image counts crossovers by output but gain and delay by channel. With its four
            // inputs, channel 5 reads m_acHighPass[1] and m_acChannelGain[5].
            cTo.m_cHighPass = cFrom.m_acHighPass[ulFrom - RAV_INPUTS];
            cTo.m_cLowPass = cFrom.m_acLowPass[ulFrom - RAV_INPUTS];
            if (bWhole)
            {
                cTo.m_cGain = cFrom.m_acChannelGain[ulFrom];
                cTo.m_cDelay = cFrom.m_acDelay[ulFrom];
            }
        }
        // The copied blocks answer to this unit's limits, not to the source's.
        vBindOutputLimits();
        if (bWhole)
            vAddCommsMessage(pcBuildMemoryInfoMessage(0));
        vAddCommsMessage(pcBuildChannelDataMessage(ulChannel, 0));
        // The limits go out after a whole paste, not after an EQ paste, which leaves the limiter
        // alone.
        if (bWhole)
            vAddCommsMessage(pcBuildChannelLimitsMessage(ulChannel, 0));
    }
    vIfPanelBuilt<CWuxControlPanel>([ulChannel](CWuxControlPanel& cPanel)
                                    { cPanel.vSelectEQBand(static_cast<int32_t>(ulChannel), -1); });
    vRedrawAfterCopy();
    // The box waits until the lock is gone, so the device isn't held while the user reads it.
    if (bFIRLeft)
        bShowMessageBox(FIR_TEXT, 0);
}

// Pastes a whole device. A Wux image is taken in one piece; a Rav image is converted channel by
// channel as far as it reaches. Without a copy of the device kind nothing changes.
void CWuxDevice::vPasteDevice()
{
    const CWuxClipboard& cWux = m_pcCore->m_cWuxClipboard;
    const CRavClipboard& cRav = m_pcCore->m_cRavClipboard;
    const bool bFromWux = cWux.m_lKind == CLIPBOARD_DEVICE && cWux.m_pcImage;
    const bool bFromRav = !bFromWux && cRav.m_lKind == CLIPBOARD_DEVICE && cRav.m_pcImage;
    if (!bFromWux && !bFromRav)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        if (bFromWux)
        {
            vTakeImage(m_cProcObjs, *cWux.m_pcImage);
            vTakeDeviceMemoryInfo(m_cMemoryInfo, cWux.m_cMemoryInfo);
        }
        else
        {
            // A Rav unit has four inputs: Wux inputs 4-7 and what they feed keep their own settings.
            const RavProcObjs& cFrom = *cRav.m_pcImage;
            for (uint32_t ulInput = 0; ulInput < RAV_INPUTS; ++ulInput)
            {
                WuxInputProcObjs& cTo = m_cProcObjs.m_acInputs[ulInput];
                vResetBands(cTo.m_acEQ);
                cTo.m_cFilter = cFrom.m_acInputFilter[ulInput];
                vTakeRavDEQ(cTo, cFrom, ulInput);
                vCopyBlock(cTo.m_cCompressor, cFrom.m_acCompressor[ulInput]);
                cTo.m_cGain = cFrom.m_acChannelGain[ulInput];
                cTo.m_cDelay = cFrom.m_acDelay[ulInput];
            }
            for (uint32_t ulOutput = 0; ulOutput < RavProcObjs::NUM_OUTPUTS; ++ulOutput)
            {
                // The bands are reset here and the output's other settings are left to
                // vTakeRavOutput.
                vResetBands(m_cProcObjs.m_acOutputs[ulOutput].m_acEQ);
                vTakeRavOutput(m_cProcObjs.m_acOutputs[ulOutput], cFrom, ulOutput);
            }
            const RavDeviceMemoryInfo& cRavInfo = cRav.m_cMemoryInfo;
            // The whole name field is copied by the length of the Rav field, so the Wux field must
            // be at least as long.
            std::copy(std::begin(cRavInfo.ucName), std::end(cRavInfo.ucName), std::begin(m_cMemoryInfo.ucName));
            vTakeRavInfoWords(m_cMemoryInfo, cRavInfo);
        }
        // The pasted blocks answer to this unit's limits, not to the source's.
        vBindOutputLimits();
        // The messages are queued under the lock, after the limits are bound, so they carry the
        // final values. The memory info goes first.
        vAddCommsMessage(pcBuildMemoryInfoMessage(0));
        // Every channel is sent, even those a Rav paste left as they were.
        for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
            vAddCommsMessage(pcBuildChannelDataMessage(ulChannel, 0));
        // A Rav paste ends without limits and module sources, which are sent for a Wux image
        // alone.
        if (bFromWux)
        {
            for (uint32_t ulChannel = INPUTS; ulChannel < MAX_CHANNELS; ++ulChannel)
                vAddCommsMessage(pcBuildChannelLimitsMessage(ulChannel, 0));
            // The pasted image brings the failover sources of the module slots as well.
            for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
                vAddCommsMessage(pcBuildModuleSourcesMessage(ulSlot, 0));
        }
        vQueueFIRConfig(0);
        // The device now holds pasted settings, so the number of the current preset goes back to 0
        // under the same lock.
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    // The panel is shown again in full, where the channel pastes just redraw.
    vShowPanelAgain();
}
