// Settings moved between Tarsk outputs and devices without a file: the linking window's groups, the core's device
// and channel links, and the channel menu's copy and paste.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/ChannelMenuEntries.h"
#include "devices/CommsMessageIDs.h"
#include "devices/LinkCopyCategories.h"
#include "devices/SettingsCopy.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <cstring>

namespace
{
// vPasteSettings offers its tag to bRunOutputFileEntry before its own switch, so the load and save
// tags have to suit that shared code. A mismatch stops the build here.
static_assert(ChannelMenuEntries::bSharesTags({CTarskDevice::MENU_LOAD_OUTPUT_CHANNEL,
                                               CTarskDevice::MENU_SAVE_OUTPUT_CHANNEL}));

constexpr uint32_t LINKS_TIMEOUT_MS = 50;

// The flags are turned into the categories to take before the test, so they must not be compared
// with a category directly. Callers that copy a whole output, vCopyOutput and the channel paste,
// pass 0.
bool bTakes(uint32_t ulLinkFlags, uint32_t ulCategory)
{
    return (LinkCopyCategories::ulTaken(ulLinkFlags) & ulCategory) != 0;
}
} // namespace

// Copies the bands and both crossovers within the image and sends nothing. The EQ gain is left
// out, as it goes with the output gain in vCopyOutputFrom. The indexes are not checked here, so
// callers must do it.
void CTarskDevice::vCopyOutputEQFrom(const TarskProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo)
{
    for (uint32_t ulBand = 0; ulBand < TarskProcObjs::EQ_BANDS; ++ulBand)
        m_cProcObjs.m_acEQ[ulTo][ulBand] = cSource.m_acEQ[ulFrom][ulBand];
    m_cProcObjs.m_acHighPass[ulTo] = cSource.m_acHighPass[ulFrom];
    m_cProcObjs.m_acLowPass[ulTo] = cSource.m_acLowPass[ulFrom];
}

// Copies one output into this device's image, one category at a time. The caller checks the
// indexes, holds the mutex and queues the sections afterwards. The source may be this device's own
// image, as in vCopyOutput.
void CTarskDevice::vCopyOutputFrom(const TarskProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags)
{
    TarskProcObjs& cImage = m_cProcObjs;
    if (bTakes(ulLinkFlags, LinkCopyCategories::OUTPUT_GAIN))
    {
        // The gain category covers two blocks, the output gain and the EQ gain; a link on EQ alone
        // therefore leaves the EQ gain as it was.
        cImage.m_acOutputGain[ulTo] = cSource.m_acOutputGain[ulFrom];
        cImage.m_acEQGain[ulTo] = cSource.m_acEQGain[ulFrom];
    }
    if (bTakes(ulLinkFlags, LinkCopyCategories::OUTPUT_DELAY))
        cImage.m_acDelay[ulTo] = cSource.m_acDelay[ulFrom];
    if (bTakes(ulLinkFlags, LinkCopyCategories::OUTPUT_LIMITER))
        vCopyBlock(cImage.m_acLimiter[ulTo], cSource.m_acLimiter[ulFrom]);
    if (bTakes(ulLinkFlags, LinkCopyCategories::OUTPUT_EQ))
        vCopyOutputEQFrom(cSource, ulFrom, ulTo);
}

// Copies between two outputs of this device. An index out of range, or the same output twice, does
// nothing.
void CTarskDevice::vCopyOutput(uint32_t ulFrom, uint32_t ulTo)
{
    if (ulFrom >= NUM_OUTPUTS || ulTo >= NUM_OUTPUTS || ulFrom == ulTo)
        return;
    vCopyOutputFrom(m_cProcObjs, ulFrom, ulTo, 0);
    // vCopyOutputFrom leaves the level meter block alone, so it is copied separately here.
    m_cProcObjs.m_acLevelMeter[ulTo] = m_cProcObjs.m_acLevelMeter[ulFrom];
}

// The sample rate, the naming byte and ucReserved4 are named as exceptions, so the target keeps
// its own values for these when it takes the rest.
void CTarskDevice::vTakeMemoryInfo(TarskDeviceMemoryInfo& cTarget, const TarskDeviceMemoryInfo& cSource)
{
    vTakeAllBut(cTarget, cSource, &TarskDeviceMemoryInfo::ulSampleRate, &TarskDeviceMemoryInfo::ucNamingByte,
                &TarskDeviceMemoryInfo::ucReserved4);
}

// Queues the sections from the first output section to the last one, because a change to a linked
// group can touch outputs in several of them. The messages are built from the image, so it must be
// complete before the call.
void CTarskDevice::vQueueOutputSections()
{
    for (uint32_t ulSection = SECTION_FIRST_OUTPUTS; ulSection < NUM_SECTIONS; ++ulSection)
        vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
}

// Bit n of an output's mask ties it to output n. The masks are stored and sent, each group is made
// equal, and the output sections are queued, all under one lock so that no other change comes
// between.
void CTarskDevice::vSetLinking(const std::array<uint32_t, NUM_OUTPUTS>& aulMasks)
{
    {
        CDeviceLock cLock(m_cMutex);
        const uint32_t ulOutputs = ulGetNumOutputs();
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            m_cMemoryInfo.ulLinkMasks[ulOutput] = aulMasks[ulOutput];
        // The whole mask table is sent, although the loop above replaces only the entries for
        // outputs the unit has; the others go out with the values already held.
        std::vector<uint8_t> vecLinks(sizeof(m_cMemoryInfo.ulLinkMasks));
        std::memcpy(vecLinks.data(), m_cMemoryInfo.ulLinkMasks, vecLinks.size());
        vQueueDeviceMessage(SET_LINKS, vecLinks, LINKS_TIMEOUT_MS);
        // Each group takes the settings of its lowest output.
        for (uint32_t ulLeader = 0; ulLeader < ulOutputs; ++ulLeader)
        {
            // Output 1 with mask 0b0110: ulBelow is 0b0001, no lower member is found and bit 2
            // remains, so it leads. Output 2 with the same mask finds bit 1 below it and is
            // skipped. An output linked only to itself is skipped too, as it has nobody to copy
            // to.
            const uint32_t ulMask = m_cMemoryInfo.ulLinkMasks[ulLeader];
            const uint32_t ulBelow = (1u << ulLeader) - 1;
            if ((ulMask & ulBelow) != 0 || (ulMask & ~ulBelow & ~(1u << ulLeader)) == 0)
                continue;
            for (uint32_t ulMember = ulLeader + 1; ulMember < NUM_OUTPUTS; ++ulMember)
                if ((ulMask >> ulMember & 1u) != 0)
                    vCopyOutput(ulLeader, ulMember);
        }
        vQueueOutputSections();
    }
    // The inner scope has ended, so the mutex is free before the panel is refreshed and the redraw
    // is posted.
    vRefreshPanel();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

// The flag is up while the linking dialog runs. Its result is not used: vEndRoutingWizard follows
// whether the dialog was accepted or cancelled.
void CTarskDevice::vRunRoutingWizard()
{
    m_bRoutingWizardActive = true;
    ulRunTarskLinkingDialog(*this);
    vEndRoutingWizard();
}

// Takes the linked categories from another device, each output going to the output of the same
// number. If bCopyFromSameFamily refuses the other device, the method returns without a redraw.
void CTarskDevice::vCopyDeviceSettings(CDevice* pcOther, uint32_t ulLinkFlags)
{
    const auto fnTake = [this, ulLinkFlags](const LinkCopySource& cSource)
    {
        const TarskProcObjs& cImage = *cSource.pcImage;
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        {
            // The crosspoint category also brings the network input gains. They are picked with
            // the output counter, so the pass for output 3 takes its crosspoint column and the
            // gain of network input 3.
            if (bTakes(ulLinkFlags, LinkCopyCategories::OUTPUT_CROSSPOINTS))
            {
                for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
                    m_cProcObjs.m_acCrosspoint[ulInput][ulOutput] = cImage.m_acCrosspoint[ulInput][ulOutput];
                m_cProcObjs.m_acNetworkInputGain[ulOutput] = cImage.m_acNetworkInputGain[ulOutput];
            }
            vCopyOutputFrom(cImage, ulOutput, ulOutput, ulLinkFlags);
        }
        // Runs once after the outputs and is not governed by the link flags.
        vTakeOtherSettings(cSource.cInfo);
    };
    if (!bCopyFromSameFamily<LinkCopySource>(*this, pcOther, fnTake))
        return;
    // The settings were replaced whole: the EQ curves are computed afresh.
    vRedrawBuiltPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vRefreshEQGraphs(); });
}

// Takes one output's linked categories from another Tarsk device, possibly onto a different output
// number. The cast gives null for a null pointer and for another family, and both end the call.
void CTarskDevice::vCopyChannelSettings(CDevice* pcOther, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags)
{
    auto* pcTarsk = dynamic_cast<CTarskDevice*>(pcOther);
    if (pcTarsk == nullptr || ulFrom >= ulGetNumChannels() || ulTo >= NUM_OUTPUTS)
        return;
    // The source is read before this device's mutex is taken, so the locked part below works from
    // what was read and not from the other device.
    const LinkCopySource cSource = LinkCopySource::cRead(*pcTarsk);
    {
        CDeviceLock cLock(m_cMutex);
        vCopyOutputFrom(*cSource.pcImage, ulFrom, ulTo, ulLinkFlags);
        cSource.vTakeBypassInto(*this, ulFrom, ulTo);
        // Only the section that holds the target is sent. Output 5 gives 5 / 4 = 1, the second
        // output section, which carries outputs 4 to 7.
        vAddCommsMessage(pcBuildPresetDataMessage(0, SECTION_FIRST_OUTPUTS + ulTo / 4));
    }
    // The settings were replaced whole: the EQ curves are computed afresh.
    vRedrawBuiltPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vRefreshEQGraphs(); });
}

void CTarskDevice::vShowChannelContextMenu(uint32_t ulOutput, const CXPPoint&)
{
    vShowTarskChannelContextMenu(*this, ulOutput);
}

// Runs the channel menu's entries by tag. File entries are tried first and end the call, copies
// return without a redraw, and the pastes break out of the switch to reach the curve refresh at
// the end.
void CTarskDevice::vPasteSettings(uint32_t ulTag, uint32_t ulOutput)
{
    if (ulOutput >= NUM_OUTPUTS)
        return;
    CTarskClipboard& cClipboard = m_pcCore->m_cTarskClipboard;
    if (ChannelMenuEntries::bRunOutputFileEntry(*this, ulTag, ulOutput, false, vLoadTarskOutputChannelFile,
                                                vSaveTarskOutputChannelFile))
        return;
    switch (ulTag)
    {
    case MENU_COPY_OUTPUT_CHANNEL:
    case MENU_COPY_DEVICE:
        // Both copy entries fill the same clipboard, so a new copy replaces the last one. The kind
        // stored with it decides which paste will accept it.
        ChannelMenuEntries::vCopyIntoClipboard(*m_pcCore, cClipboard,
                                               ulTag == MENU_COPY_DEVICE ? CLIPBOARD_DEVICE : CLIPBOARD_OUTPUT_CHANNEL,
                                               ulOutput, m_cMutex, m_cProcObjs, m_cMemoryInfo);
        return;
    case MENU_PASTE_DEVICE:
        if (cClipboard.m_lKind != CLIPBOARD_DEVICE || !cClipboard.m_pcImage)
            return;
        {
            CDeviceLock cLock(m_cMutex);
            // The image and the other settings are replaced under one lock, so the communications
            // thread cannot see one without the other. The block closes before vRefreshPanel runs.
            vTakeImage(m_cProcObjs, *cClipboard.m_pcImage);
            vTakeOtherSettings(cClipboard.m_cMemoryInfo);
        }
        vRefreshPanel();
        break;
    case MENU_PASTE_OUTPUT_CHANNEL:
    case MENU_PASTE_OUTPUT_CHANNEL_EQ:
    {
        const bool bWhole = ulTag == MENU_PASTE_OUTPUT_CHANNEL;
        // Checked once before the loop, so the image pointer and the source index can be used
        // there without further tests.
        const bool bHoldsOutput = cClipboard.m_lKind == CLIPBOARD_OUTPUT_CHANNEL && cClipboard.m_pcImage &&
                                  cClipboard.m_ulOutputChannel < NUM_OUTPUTS;
        if (!bHoldsOutput && !bWhole)
            return;
        // Held while the image changes: the communications thread writes the same image.
        CDeviceLock cLock(m_cMutex);
        const uint32_t ulSource = cClipboard.m_ulOutputChannel;
        // The paste goes to each output that bIsOutputLinked ties to the chosen one, which keeps a
        // linked group equal.
        for (uint32_t ulMember = 0; bHoldsOutput && ulMember < NUM_OUTPUTS; ++ulMember)
        {
            if (!bIsOutputLinked(ulOutput, ulMember))
                continue;
            if (!bWhole)
            {
                vCopyOutputEQFrom(*cClipboard.m_pcImage, ulSource, ulMember);
                continue;
            }
            vCopyOutputFrom(*cClipboard.m_pcImage, ulSource, ulMember, 0);
            // A whole paste also brings the channel's name, which is kept in the memory
            // information and not in the image.
            std::memcpy(m_cMemoryInfo.ucChannelNames[ulMember], cClipboard.m_cMemoryInfo.ucChannelNames[ulSource],
                        TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES);
        }
        // Names travel in the memory section, which an EQ paste leaves unchanged and so does not
        // send.
        if (bWhole)
            vAddCommsMessage(pcBuildPresetDataMessage(0, SECTION_MEMORY_INFO));
        vQueueOutputSections();
        // Delays have a section of their own, apart from the output sections queued above, so a
        // whole paste has to queue it as well.
        if (bWhole)
            vAddCommsMessage(pcBuildPresetDataMessage(0, SECTION_DELAYS));
        break;
    }
    default:
        return;
    }
    // The settings were replaced whole: the EQ curves are computed afresh.
    vRedrawBuiltPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vRefreshEQGraphs(); });
}
