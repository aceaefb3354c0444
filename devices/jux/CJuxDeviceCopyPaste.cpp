// Settings moved between Jux channels and devices without a file: the core's device and channel links and the
// channel menu's copy and paste.
#include "devices/jux/CJuxDevice.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/ChannelMenuEntries.h"
#include "devices/LinkCopyCategories.h"
#include "devices/MokOutputPaste.h"
#include "devices/SettingsCopy.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "panels/jux/CJuxControlPanel.h"

#include <cstring>

namespace
{
// What the family's link flags name: no output dynamic EQ and no graphic EQ.
constexpr uint32_t EVERY_CATEGORY = LinkCopyCategories::INPUT_GAIN | LinkCopyCategories::INPUT_COMPRESSOR |
                                    LinkCopyCategories::INPUT_EQ | LinkCopyCategories::INPUT_DELAY |
                                    LinkCopyCategories::INPUT_DEQ | LinkCopyCategories::OUTPUT_CROSSPOINTS |
                                    LinkCopyCategories::OUTPUT_GAIN | LinkCopyCategories::OUTPUT_LIMITER |
                                    LinkCopyCategories::OUTPUT_EQ | LinkCopyCategories::OUTPUT_DELAY;
// Mok outputs are numbered after the inputs, so this is also the channel number of the first Mok
// output.
constexpr uint32_t MOK_INPUTS = MokProcObjs::NUM_INPUTS;

// The categories a link's flags let through.
uint32_t ulTakenBy(uint32_t ulLinkFlags)
{
    // Callers pass 0 to take everything, or LEAVE_OUT with the categories to drop. The mask
    // removes categories this family doesn't have.
    return LinkCopyCategories::ulTaken(ulLinkFlags) & EVERY_CATEGORY;
}

bool bIsInput(uint32_t ulChannel)
{
    return ulChannel < JuxProcObjs::NUM_INPUTS;
}

// The section that holds a channel's blocks.
uint32_t ulSectionOf(uint32_t ulChannel)
{
    // Each section holds four channels. Input 5 gives 5 / 4 = 1. Outputs start at channel 8, where
    // the division gives 2, so the 2 is subtracted before the first output section is added:
    // channel 9 lands in SECTION_OUTPUTS_1_TO_4 and channel 12 in the one after it.
    return ulChannel / 4 + (bIsInput(ulChannel) ? 0 : CJuxDevice::SECTION_OUTPUTS_1_TO_4 - 2);
}
} // namespace

// Changes only the local image. Callers that want the unit to follow must queue the sections
// themselves.
void CJuxDevice::vCopyInputFrom(const JuxProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags)
{
    vCopyInputBlocks(m_cProcObjs, ulTo, cSource, ulFrom, ulTakenBy(ulLinkFlags));
}

// Takes output numbers counted from zero, not channel numbers. Crosspoints are left out whatever
// the flags say, so copying one output never changes the target's routing.
void CJuxDevice::vCopyOutputFrom(const JuxProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags)
{
    vCopyOutputBlocks(m_cProcObjs, ulTo, cSource, ulFrom,
                      ulTakenBy(ulLinkFlags) & ~LinkCopyCategories::OUTPUT_CROSSPOINTS);
}

void CJuxDevice::vCopyChannel(uint32_t ulFrom, uint32_t ulTo)
{
    // An input can't be copied onto an output because their blocks differ, and copying a channel
    // onto itself is skipped.
    if (ulFrom >= MAX_CHANNELS || ulTo >= MAX_CHANNELS || bIsInput(ulFrom) != bIsInput(ulTo) || ulFrom == ulTo)
        return;
    if (bIsInput(ulFrom))
        vCopyInputFrom(m_cProcObjs, ulFrom, ulTo, 0);
    else
        vCopyOutputFrom(m_cProcObjs, ulFrom - JuxProcObjs::NUM_INPUTS, ulTo - JuxProcObjs::NUM_INPUTS, 0);
    // The meters are indexed by channel number, unlike the output blocks above, so nothing is
    // subtracted here.
    m_cProcObjs.m_acLevelMeter[ulTo] = m_cProcObjs.m_acLevelMeter[ulFrom];
}

// The target keeps its own sample rate, routing mode and the reserved field, while the rest is
// overwritten.
void CJuxDevice::vTakeMemoryInfo(JuxDeviceMemoryInfo& cTarget, const JuxDeviceMemoryInfo& cSource)
{
    vTakeAllBut(cTarget, cSource, &JuxDeviceMemoryInfo::ulSampleRate, &JuxDeviceMemoryInfo::ucRoutingMode,
                &JuxDeviceMemoryInfo::ucReserved4);
}

// Queues one message per section, in the order given. Call it after the image has been changed, as
// the paste and copy methods do.
void CJuxDevice::vQueueSections(std::initializer_list<uint32_t> cSections)
{
    for (const uint32_t ulSection : cSections)
        vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
}

std::vector<uint32_t> CJuxDevice::vecLinkedChannels(uint32_t ulChannel) const
{
    // The channel itself always, also when its mask lacks its own bit.
    std::vector<uint32_t> vecChannels;
    const uint32_t ulFirst = bIsInput(ulChannel) ? 0 : JuxProcObjs::NUM_INPUTS;
    // The range is NUM_INPUTS wide for outputs too, so it relies on there being as many outputs as
    // inputs. The result comes out in ascending order.
    for (uint32_t ulOther = ulFirst; ulOther < ulFirst + JuxProcObjs::NUM_INPUTS; ++ulOther)
        if (ulOther == ulChannel || bIsChannelLinked(ulChannel, ulOther))
            vecChannels.push_back(ulOther);
    return vecChannels;
}

void CJuxDevice::vCopyDeviceSettings(CDevice* pcOther, uint32_t ulLinkFlags)
{
    // The copy is packed in a callback because bCopyFromSameFamily decides whether the other
    // device fits and supplies its settings.
    const auto fnTake = [this, ulLinkFlags](const LinkCopySource& cSource)
    {
        const JuxProcObjs& cImage = *cSource.pcImage;
        for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
            vCopyInputFrom(cImage, ulInput, ulInput, ulLinkFlags);
        // Goes to vCopyOutputBlocks directly, since vCopyOutputFrom would drop the crosspoints.
        // Between whole devices the routing is copied when the flags allow it.
        for (uint32_t ulOutput = 0; ulOutput < JuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            vCopyOutputBlocks(m_cProcObjs, ulOutput, cImage, ulOutput, ulTakenBy(ulLinkFlags));
        // The link flags aren't passed on here, so they have no influence on these settings.
        vTakeOtherSettings(cSource.cInfo);
    };
    // When the copy isn't made, there is nothing new to show and the refresh is skipped.
    if (!bCopyFromSameFamily<LinkCopySource>(*this, pcOther, fnTake))
        return;
    vRefreshEditorGraphs();
    vRedrawPanel();
}

void CJuxDevice::vCopyChannelSettings(CDevice* pcOther, uint32_t ulFrom, uint32_t ulTo, uint32_t ulLinkFlags)
{
    // The cast gives null for a null pointer and for another family. The copy is then skipped, but
    // the refresh at the end still runs.
    auto* pcJux = dynamic_cast<CJuxDevice*>(pcOther);
    if (pcJux != nullptr && ulFrom < MAX_CHANNELS && ulTo < MAX_CHANNELS && bIsInput(ulFrom) == bIsInput(ulTo))
    {
        // The source is read before this device's lock is taken. Moving the read below the lock
        // would mean reaching into another device while holding this one.
        const LinkCopySource cSource = LinkCopySource::cRead(*pcJux);
        CDeviceLock cLock(m_cMutex);
        if (bIsInput(ulFrom))
            vCopyInputFrom(*cSource.pcImage, ulFrom, ulTo, ulLinkFlags);
        else
            vCopyOutputFrom(*cSource.pcImage, ulFrom - JuxProcObjs::NUM_INPUTS, ulTo - JuxProcObjs::NUM_INPUTS,
                            ulLinkFlags);
        // Bypass is addressed by channel numbers, so the values go in without the output shift
        // used above.
        cSource.vTakeBypassInto(*this, ulFrom, ulTo);
        // One channel lies in one section, so only the target's section is queued.
        vQueueSections({ulSectionOf(ulTo)});
    }
    vRefreshEditorGraphs();
    vRedrawPanel();
}

void CJuxDevice::vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint&)
{
    vShowJuxChannelContextMenu(*this, ulChannel);
}

// Runs the shared menu entries first and handles only what they leave: pasting a device, an input
// or an output. Channel pastes go to the clicked channel and each channel linked to it.
void CJuxDevice::vPasteSettings(uint32_t ulTag, uint32_t ulChannel)
{
    if (ChannelMenuEntries::bRunCommonEntry(*this, ulTag, ulChannel, vOpenJuxOutputChannelFile,
                                            vSaveJuxOutputChannelFileAs, m_pcCore->m_cJuxClipboard, m_cProcObjs,
                                            m_cMemoryInfo, ChannelMenuEntries::ECopySide::AS_NAMED))
        return;
    const CJuxClipboard& cClipboard = m_pcCore->m_cJuxClipboard;
    const CMokClipboard& cMok = m_pcCore->m_cMokClipboard;
    // The clipboard counts only if its kind matches, it holds an image and the channel number is
    // an input. The output tests below follow the same pattern, so the later code can index
    // without checking again.
    const bool bInputCopied =
        cClipboard.m_lKind == CLIPBOARD_INPUT_CHANNEL && cClipboard.m_pcImage && bIsInput(cClipboard.m_ulInputChannel);
    const bool bOutputCopied = cClipboard.m_lKind == CLIPBOARD_OUTPUT_CHANNEL && cClipboard.m_pcImage &&
                               cClipboard.m_ulOutputChannel >= JuxProcObjs::NUM_INPUTS &&
                               cClipboard.m_ulOutputChannel < MAX_CHANNELS;
    const bool bMokOutputCopied = cMok.m_lKind == CLIPBOARD_OUTPUT_CHANNEL && cMok.m_pcImage &&
                                  cMok.m_ulOutputChannel >= MOK_INPUTS &&
                                  cMok.m_ulOutputChannel < MokProcObjs::NUM_CHANNELS;
    const uint32_t ulFromInput = cClipboard.m_ulInputChannel;
    // With no output copied this subtraction may wrap round to a huge number. That is harmless
    // only because the value is used solely behind bOutputCopied; ulFromMok depends on
    // bMokOutputCopied in the same way.
    const uint32_t ulFromOutput = cClipboard.m_ulOutputChannel - JuxProcObjs::NUM_INPUTS;
    const uint32_t ulFromMok = cMok.m_ulOutputChannel - MOK_INPUTS;
    switch (ulTag)
    {
    case MENU_PASTE_DEVICE:
    {
        // The braces end the lock before the panel is refreshed below.
        CDeviceLock cLock(m_cMutex);
        if (cClipboard.m_lKind == CLIPBOARD_DEVICE && cClipboard.m_pcImage)
        {
            vTakeImage(m_cProcObjs, *cClipboard.m_pcImage);
            vTakeOtherSettings(cClipboard.m_cMemoryInfo);
        }
        else
            m_cDeviceInfo.ucCurrentPreset = 0;
    }
        vRefreshPanel();
        break;
    case MENU_PASTE_INPUT_CHANNEL:
    case MENU_PASTE_INPUT_EQ:
    case MENU_PASTE_INPUT_DEQ:
    {
        // Pasting input settings onto an output leaves without a refresh, since nothing was
        // touched.
        if (!bIsInput(ulChannel))
            return;
        // Pasting one part is expressed as leaving out the others: for the EQ entry, each category
        // except INPUT_EQ is named. A whole channel uses 0, which leaves out nothing.
        const uint32_t ulLeaveOut =
            ulTag == MENU_PASTE_INPUT_EQ
                ? LinkCopyCategories::LEAVE_OUT | (EVERY_CATEGORY & ~LinkCopyCategories::INPUT_EQ)
            : ulTag == MENU_PASTE_INPUT_DEQ
                ? LinkCopyCategories::LEAVE_OUT | (EVERY_CATEGORY & ~LinkCopyCategories::INPUT_DEQ)
                : 0;
        CDeviceLock cLock(m_cMutex);
        for (const uint32_t ulTarget : vecLinkedChannels(ulChannel))
        {
            if (!bInputCopied)
                break;
            vCopyInputFrom(*cClipboard.m_pcImage, ulFromInput, ulTarget, ulLeaveOut);
            // The name belongs to a whole channel only; pasting just the EQ or dynamic EQ keeps
            // the target's own name.
            if (ulTag == MENU_PASTE_INPUT_CHANNEL)
                std::memcpy(m_cMemoryInfo.ucChannelNames[ulTarget],
                            cClipboard.m_cMemoryInfo.ucChannelNames[ulFromInput],
                            JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES);
        }
        // Linked targets can lie in either group of four, so both input sections are queued. A
        // whole channel also needs the memory info for its name and the delay section.
        if (ulTag == MENU_PASTE_INPUT_CHANNEL)
            vQueueSections({SECTION_MEMORY_INFO, 0, SECTION_INPUTS_5_TO_8, SECTION_DELAYS});
        else
            vQueueSections({0, SECTION_INPUTS_5_TO_8});
        break;
    }
    case MENU_PASTE_OUTPUT_CHANNEL:
    case MENU_PASTE_OUTPUT_EQ:
    {
        if (bIsInput(ulChannel))
            return;
        const bool bWhole = ulTag == MENU_PASTE_OUTPUT_CHANNEL;
        CDeviceLock cLock(m_cMutex);
        for (const uint32_t ulTarget : vecLinkedChannels(ulChannel))
        {
            // Names and links go by channel number, the output blocks by output number; with 8
            // inputs, channel 10 is output 2.
            const uint32_t ulOutput = ulTarget - JuxProcObjs::NUM_INPUTS;
            // The Jux clipboard comes first: if both clipboards hold an output, the Mok one is
            // ignored.
            if (bOutputCopied)
            {
                vCopyOutputFrom(
                    *cClipboard.m_pcImage, ulFromOutput, ulOutput,
                    bWhole ? 0 : LinkCopyCategories::LEAVE_OUT | (EVERY_CATEGORY & ~LinkCopyCategories::OUTPUT_EQ));
                // Names are looked up by channel number, hence m_ulOutputChannel and not
                // ulFromOutput.
                if (bWhole)
                    std::memcpy(m_cMemoryInfo.ucChannelNames[ulTarget],
                                cClipboard.m_cMemoryInfo.ucChannelNames[cClipboard.m_ulOutputChannel],
                                JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES);
            }
            else if (bMokOutputCopied)
            {
                // The other family's image goes through its own conversion, and bWhole tells it
                // whether to paste the whole output or only the EQ.
                vPasteMokOutput(m_cProcObjs, ulOutput, *cMok.m_pcImage, ulFromMok, bWhole);
                // A whole Mok output brings its name as a Jux output's does.
                if (bWhole)
                    std::memcpy(m_cMemoryInfo.ucChannelNames[ulTarget],
                                cMok.m_cMemoryInfo.ucChannelNames[cMok.m_ulOutputChannel],
                                JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES);
            }
        }
        if (bWhole)
            vQueueSections({SECTION_MEMORY_INFO, SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_DELAYS});
        else
            vQueueSections({SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8});
        break;
    }
    // An unknown tag changes nothing, so it also skips the refresh.
    default:
        return;
    }
    // The locks taken inside the cases have gone out of scope by now, so the refresh runs without
    // a lock from this method.
    vRefreshEditorGraphs();
    vRedrawPanel();
}
