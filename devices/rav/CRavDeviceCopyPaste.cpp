/*
 * Copies settings between channels and between devices, from the clipboard or straight from
 * another Rav. Each path that changes the unit works in the same order: check the source, copy
 * into m_cProcObjs and m_cMemoryInfo, limit the output slopes where filters may have changed, then
 * queue the affected sections and redraw the panel. The order matters because the sections are
 * built from the settings copy, so a later correction would not be in them. Block copies number
 * outputs from 0, while names, link masks and menu calls use the channel number, which counts the
 * inputs first.
 */
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "devices/CDeviceMutex.h"
#include "devices/ChannelMenuEntries.h"
#include "devices/LinkCopyCategories.h"
#include "devices/MokOutputPaste.h"
#include "devices/SettingsCopy.h"
#include "devices/rav/RavDeviceDialogs.h"

#include <cstring>

namespace
{
// vPasteSettings passes its menu command unchanged to the shared entries, so these tags have to
// equal the shared ones. A tag that drifts apart stops the build instead of running the wrong
// entry.
static_assert(ChannelMenuEntries::bSharesTags({CRavDevice::MENU_LOAD_OUTPUT_CHANNEL,
                                               CRavDevice::MENU_SAVE_OUTPUT_CHANNEL,
                                               CRavDevice::MENU_COPY_INPUT_CHANNEL,
                                               CRavDevice::MENU_COPY_OUTPUT_CHANNEL, CRavDevice::MENU_COPY_DEVICE}));

constexpr uint32_t EVERY_INPUT_CATEGORY = LinkCopyCategories::INPUT_GAIN | LinkCopyCategories::INPUT_COMPRESSOR |
                                          LinkCopyCategories::INPUT_EQ | LinkCopyCategories::INPUT_DELAY |
                                          LinkCopyCategories::INPUT_DEQ;
// Crosspoints are a category of their own and are left out here, so a channel copy or paste does
// not ask for the routing.
constexpr uint32_t EVERY_OUTPUT_CATEGORY = LinkCopyCategories::OUTPUT_GAIN | LinkCopyCategories::OUTPUT_LIMITER |
                                           LinkCopyCategories::OUTPUT_EQ | LinkCopyCategories::OUTPUT_DELAY |
                                           LinkCopyCategories::OUTPUT_DEQ;

// What a device paste or link copy takes of the source's memory information: names, the words after the sample
// rate and the links; the sample rate, the routing mode and the closing reserved bytes stay this device's.
void vCopyMemoryInfo(RavDeviceMemoryInfo& cTo, const RavDeviceMemoryInfo& cFrom)
{
    // The fields listed are the ones that stay. A field added to RavDeviceMemoryInfo is therefore
    // copied unless it is named here too.
    vTakeAllBut(cTo, cFrom, &RavDeviceMemoryInfo::ulSampleRate, &RavDeviceMemoryInfo::ucRoutingMode,
                &RavDeviceMemoryInfo::ucReserved4);
}
} // namespace

// Copies one channel onto another of the same side within this device. Mixed sides or a channel
// out of range change nothing. It takes no lock and queues nothing for the unit.
void CRavDevice::vCopyChannelProcessing(uint32_t ulFrom, uint32_t ulTo)
{
    if (ulFrom >= MAX_CHANNELS || ulTo >= MAX_CHANNELS || bIsInput(ulFrom) != bIsInput(ulTo))
        return;
    // The meter array is indexed by channel number, inputs and outputs alike, so it needs no
    // offset, unlike the output blocks below.
    m_cProcObjs.m_acLevelMeter[ulTo] = m_cProcObjs.m_acLevelMeter[ulFrom];
    if (bIsInput(ulFrom))
        vCopyInputBlocks(m_cProcObjs, ulTo, m_cProcObjs, ulFrom, EVERY_INPUT_CATEGORY);
    else
        vCopyOutputBlocks(m_cProcObjs, ulTo - NUM_INPUTS, m_cProcObjs, ulFrom - NUM_INPUTS, EVERY_OUTPUT_CATEGORY);
}

void CRavDevice::vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint&)
{
    vShowRavChannelContextMenu(*this, ulChannel);
}

// Lists the channels a paste on ulChannel reaches, judged by its link mask. The mask's bits count
// within one side: with four inputs, channel 5 is position 1 among the outputs, and a hit on bit 3
// adds channel 7.
std::vector<uint32_t> CRavDevice::vecPasteTargets(uint32_t ulChannel) const
{
    std::vector<uint32_t> vecTargets;
    const uint8_t ucMask = m_cMemoryInfo.ucLinkMasks[ulChannel];
    const uint32_t ulFirst = bIsInput(ulChannel) ? 0 : NUM_INPUTS;
    const uint32_t ulCount = bIsInput(ulChannel) ? NUM_INPUTS : MAX_OUTPUTS;
    for (uint32_t ulBit = 0; ulBit < ulCount; ++ulBit)
        if (bIsInLinkGroup(ucMask, ulChannel - ulFirst, ulBit))
            vecTargets.push_back(ulFirst + ulBit);
    return vecTargets;
}

void CRavDevice::vPasteSettings(uint32_t ulCommand, uint32_t ulChannel)
{
    // Loading, saving and copying are tried first; a true result means the command has been dealt
    // with and must not go on to the pastes.
    if (ChannelMenuEntries::bRunCommonEntry(*this, ulCommand, ulChannel, vOpenRavOutputChannelFile,
                                            vSaveRavOutputChannelFile, m_pcCore->m_cRavClipboard, m_cProcObjs,
                                            m_cMemoryInfo, ChannelMenuEntries::ECopySide::CHANNEL_SIDE))
        return;
    // Every other command lands in vPasteChannel, which ignores those it does not know.
    if (ulCommand == MENU_PASTE_DEVICE)
        vPasteDevice();
    else
        vPasteChannel(ulCommand, ulChannel);
}

void CRavDevice::vPasteDevice()
{
    const CRavClipboard& cClipboard = m_pcCore->m_cRavClipboard;
    if (cClipboard.m_lKind != CLIPBOARD_DEVICE || !cClipboard.m_pcImage)
        return;
    {
        // Image and memory information change under one lock, so no other holder of the mutex sees
        // the new processing with the old names and links. The lock ends with this block, before
        // the slopes are limited and the sections queued.
        CDeviceLock cLock(m_cMutex);
        vTakeImage(m_cProcObjs, *cClipboard.m_pcImage);
        vCopyMemoryInfo(m_cMemoryInfo, cClipboard.m_cMemoryInfo);
    }
    // The slopes are limited before the sections are built, so the unit gets the filters the program shows.
    for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
        vLimitSlopesAt96k(ulOutput);
    vQueueCurrentSections(
        {SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS});
    // The settings now come from the clipboard and no longer from the preset that was current.
    m_cDeviceInfo.ucCurrentPreset = 0;
    vRedrawWholePanel();
}

// Pastes a whole channel, only its EQ or only its dynamic EQ, or an output from the Mok clipboard,
// into each channel vecPasteTargets names. All checks come before the first copy, so a paste that
// does not fit leaves the device as it was.
void CRavDevice::vPasteChannel(uint32_t ulCommand, uint32_t ulChannel)
{
    const bool bInput = bIsInput(ulChannel);
    const bool bInputCommand =
        ulCommand == MENU_PASTE_INPUT_CHANNEL || ulCommand == MENU_PASTE_INPUT_EQ || ulCommand == MENU_PASTE_INPUT_DEQ;
    const bool bOutputCommand = ulCommand == MENU_PASTE_OUTPUT_CHANNEL || ulCommand == MENU_PASTE_OUTPUT_EQ ||
                                ulCommand == MENU_PASTE_OUTPUT_DEQ || ulCommand == MENU_PASTE_MOK_OUTPUT;
    // Input commands work on inputs and output commands on outputs. This check also drops unknown
    // commands, which the category choices below rely on: their last branch can only mean dynamic
    // EQ.
    if (bInput ? !bInputCommand : !bOutputCommand)
        return;
    const CRavClipboard& cClipboard = m_pcCore->m_cRavClipboard;
    const CMokClipboard& cMok = m_pcCore->m_cMokClipboard;
    // This command reads another clipboard, so it is checked against that clipboard's kind, image
    // and channel instead of the Rav one's.
    if (ulCommand == MENU_PASTE_MOK_OUTPUT)
    {
        if (cMok.m_lKind != CLIPBOARD_OUTPUT_CHANNEL || !cMok.m_pcImage || cMok.m_ulOutputChannel < NUM_INPUTS ||
            cMok.m_ulOutputChannel >= MAX_CHANNELS)
            return;
    }
    else if (!cClipboard.m_pcImage ||
             cClipboard.m_lKind != (bInput ? CLIPBOARD_INPUT_CHANNEL : CLIPBOARD_OUTPUT_CHANNEL) ||
             (bInput ? cClipboard.m_ulInputChannel >= NUM_INPUTS
                     : cClipboard.m_ulOutputChannel < NUM_INPUTS || cClipboard.m_ulOutputChannel >= MAX_CHANNELS))
        return;
    // Gathered once because the list is needed twice: for the copying and again for the slopes.
    const std::vector<uint32_t> vecTargets = vecPasteTargets(ulChannel);
    {
        CDeviceLock cLock(m_cMutex);
        for (uint32_t ulTarget : vecTargets)
        {
            if (bInput)
            {
                const uint32_t ulFrom = cClipboard.m_ulInputChannel;
                const uint32_t ulCategories = ulCommand == MENU_PASTE_INPUT_CHANNEL ? EVERY_INPUT_CATEGORY
                                              : ulCommand == MENU_PASTE_INPUT_EQ    ? LinkCopyCategories::INPUT_EQ
                                                                                    : LinkCopyCategories::INPUT_DEQ;
                vCopyInputBlocks(m_cProcObjs, ulTarget, *cClipboard.m_pcImage, ulFrom, ulCategories);
                // The name goes along only with a whole channel, and then each linked target
                // receives the same name.
                if (ulCommand == MENU_PASTE_INPUT_CHANNEL)
                    std::memcpy(m_cMemoryInfo.ucChannelNames[ulTarget], cClipboard.m_cMemoryInfo.ucChannelNames[ulFrom],
                                RavDeviceMemoryInfo::CHANNEL_NAME_BYTES);
                continue;
            }
            // Blocks take the output number, but the name further down takes ulTarget itself: with
            // four inputs, channel 6 is output 2.
            const uint32_t ulTo = ulTarget - NUM_INPUTS;
            if (ulCommand == MENU_PASTE_MOK_OUTPUT)
            {
                vPasteMokOutput(m_cProcObjs, ulTo, *cMok.m_pcImage, cMok.m_ulOutputChannel - MokProcObjs::NUM_INPUTS,
                                true);
                continue;
            }
            const uint32_t ulFrom = cClipboard.m_ulOutputChannel - NUM_INPUTS;
            const uint32_t ulCategories = ulCommand == MENU_PASTE_OUTPUT_CHANNEL ? EVERY_OUTPUT_CATEGORY
                                          : ulCommand == MENU_PASTE_OUTPUT_EQ    ? LinkCopyCategories::OUTPUT_EQ
                                                                                 : LinkCopyCategories::OUTPUT_DEQ;
            vCopyOutputBlocks(m_cProcObjs, ulTo, *cClipboard.m_pcImage, ulFrom, ulCategories);
            if (ulCommand == MENU_PASTE_OUTPUT_CHANNEL)
                std::memcpy(m_cMemoryInfo.ucChannelNames[ulTarget],
                            cClipboard.m_cMemoryInfo.ucChannelNames[cClipboard.m_ulOutputChannel],
                            RavDeviceMemoryInfo::CHANNEL_NAME_BYTES);
        }
    }
    // A paste of the dynamic EQ alone brings no EQ or crossover filters, so it skips the slopes.
    if (ulCommand == MENU_PASTE_OUTPUT_CHANNEL || ulCommand == MENU_PASTE_OUTPUT_EQ ||
        ulCommand == MENU_PASTE_MOK_OUTPUT)
        for (uint32_t ulTarget : vecTargets)
            vLimitSlopesAt96k(ulTarget - NUM_INPUTS);
    // Only these two commands have changed names, which travel in the memory information.
    if (ulCommand == MENU_PASTE_INPUT_CHANNEL || ulCommand == MENU_PASTE_OUTPUT_CHANNEL)
        vQueueCurrentSections({SECTION_MEMORY_INFO});
    // Linked targets may lie in both halves of the outputs, so both output sections are queued.
    if (bInput)
        vQueueCurrentSections({SECTION_INPUTS});
    else
        vQueueCurrentSections({SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8});
    if (ulCommand == MENU_PASTE_OUTPUT_CHANNEL || ulCommand == MENU_PASTE_MOK_OUTPUT)
        vQueueCurrentSections({SECTION_OUTPUT_LEVELS});
    vRedrawWholePanel();
}

// Takes the chosen categories of another Rav, channel by channel at the same position. The work
// sits in fnTake, which bCopyFromSameFamily runs with what it read from the source; if it reports
// false, nothing is queued or redrawn.
void CRavDevice::vCopyDeviceSettings(CDevice* pcSource, uint32_t ulCategoryWord)
{
    const uint32_t ulCategories = LinkCopyCategories::ulTaken(ulCategoryWord);
    const auto fnTake = [this, ulCategories](const LinkCopySource& cSource)
    {
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
            vCopyInputBlocks(m_cProcObjs, ulInput, *cSource.pcImage, ulInput, ulCategories);
        for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
            vCopyOutputBlocks(m_cProcObjs, ulOutput, *cSource.pcImage, ulOutput, ulCategories);
        // Not tied to the categories: names and links are taken even when only one kind of
        // processing was chosen.
        vCopyMemoryInfo(m_cMemoryInfo, cSource.cInfo);
        m_cDeviceInfo.ucCurrentPreset = 0;
    };
    if (!bCopyFromSameFamily<LinkCopySource>(*this, pcSource, fnTake))
        return;
    if ((ulCategories & LinkCopyCategories::OUTPUT_EQ) != 0)
        for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
            vLimitSlopesAt96k(ulOutput);
    vQueueCurrentSections(
        {SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS});
    vRedrawWholePanel();
}

// Copies the chosen categories of one channel of another Rav onto a channel of the same side here.
// A null source or another kind of device fails the cast and ends the call.
void CRavDevice::vCopyChannelSettings(CDevice* pcSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulCategoryWord)
{
    auto* pcRav = dynamic_cast<CRavDevice*>(pcSource);
    if (pcRav == nullptr || ulFrom >= MAX_CHANNELS || ulTo >= MAX_CHANNELS || bIsInput(ulFrom) != bIsInput(ulTo))
        return;
    const uint32_t ulCategories = LinkCopyCategories::ulTaken(ulCategoryWord);
    // These use the unit's real channel counts, not the maximum. A source channel beyond them is
    // neither input nor output, so no blocks are copied and no section is queued.
    const bool bInput = ulFrom < ulGetNumInputs();
    const bool bOutput = !bInput && ulFrom < ulGetNumChannels();
    // The source is read before this device's mutex is taken, so this device is not held locked
    // while the other one is being read.
    const LinkCopySource cSource = LinkCopySource::cRead(*pcRav);
    {
        CDeviceLock cLock(m_cMutex);
        if (bInput)
            vCopyInputBlocks(m_cProcObjs, ulTo, *cSource.pcImage, ulFrom, ulCategories);
        else if (bOutput)
            vCopyOutputBlocks(m_cProcObjs, ulTo - NUM_INPUTS, *cSource.pcImage, ulFrom - NUM_INPUTS,
                              ulCategories & ~LinkCopyCategories::OUTPUT_CROSSPOINTS);
        cSource.vTakeBypassInto(*this, ulFrom, ulTo);
    }
    if (bOutput && (ulCategories & LinkCopyCategories::OUTPUT_EQ) != 0)
        vLimitSlopesAt96k(ulTo - NUM_INPUTS);
    // No names were copied, so the memory information is not sent.
    if (bInput)
        vQueueCurrentSections({SECTION_INPUTS});
    else if (bOutput)
        vQueueCurrentSections({SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS});
    vRedrawWholePanel();
}
