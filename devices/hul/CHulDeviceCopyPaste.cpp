// Settings moved between Hul channels and devices without a file: the channel menu's copy and paste, and the
// link copies of the linking panel.
#include "devices/hul/CHulDevice.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "devices/ChannelMenuEntries.h"
#include "devices/LinkCopyCategories.h"
#include "devices/SettingsCopy.h"
#include "devices/hul/HulDeviceDialogs.h"
#include "panels/hul/CHulControlPanel.h"

#include <boost/format.hpp>
#include <cstring>

namespace
{
// The shared helper in vPasteSettings is handed the raw tag and none of this family's tag names,
// so the two output file entries must have the numbers it expects.
static_assert(ChannelMenuEntries::bSharesTags({CHulDevice::HUL_MENU_LOAD_OUTPUT_CHANNEL,
                                               CHulDevice::HUL_MENU_SAVE_OUTPUT_CHANNEL}));

// The categories a link's options let through; the dynamic EQ only with bDynamic.
uint32_t ulTakenBy(uint32_t ulOptions, bool bDynamic)
{
    const uint32_t ulDynamic = LinkCopyCategories::INPUT_DEQ | LinkCopyCategories::OUTPUT_DEQ;
    // Without bDynamic both dynamic EQ bits are removed, even if the options let them through;
    // with it the mask of all ones changes nothing.
    return LinkCopyCategories::ulTaken(ulOptions) & (bDynamic ? ~0u : ~ulDynamic);
}

// The memory information a pasted or linked device takes: everything but the sample rate and byte 165.
void vTakeMemoryInfo(HulDeviceMemoryInfo& cTarget, const HulDeviceMemoryInfo& cSource)
{
    // The struct is assigned whole and two fields are put back, so a field added to it later is
    // copied unless it is saved here as well.
    const uint32_t ulSampleRate = cTarget.ulSampleRate;
    const uint8_t ucReserved = cTarget.ucReserved3[0];
    cTarget = cSource;
    cTarget.ulSampleRate = ulSampleRate;
    cTarget.ucReserved3[0] = ucReserved;
}
} // namespace

// Like the other copy helpers here, it changes m_cProcObjs and does no more: the caller holds the
// mutex and queues the section for the unit afterwards. cSource may be a clipboard, another device
// or this one.
void CHulDevice::vCopyInput(const HulProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulOptions,
                            bool bDynamic)
{
    vCopyInputBlocks(m_cProcObjs, ulTo, cSource, ulFrom, ulTakenBy(ulOptions, bDynamic));
}

// The category is fixed, so a link's options have no say in an EQ paste.
void CHulDevice::vCopyInputEQ(const HulProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo)
{
    vCopyInputBlocks(m_cProcObjs, ulTo, cSource, ulFrom, LinkCopyCategories::INPUT_EQ);
}

// The source needs both numbers because its channel number depends on how many inputs it has.
// Output slot 1 of a unit with 4 inputs is channel 5, while on a unit with 8 inputs it is channel
// 9.
void CHulDevice::vCopyOutput(const HulProcObjs& cSource, uint32_t ulFromChannel, uint32_t ulFromSlot, uint32_t ulToSlot,
                             uint32_t ulOptions, bool bDynamic)
{
    // The gains and delays sit at the unit's channel numbers, the other blocks at the output's slot.
    const uint32_t ulTaken = ulTakenBy(ulOptions, bDynamic);
    const uint32_t ulToChannel = ulGetInputCount() + ulToSlot;
    if ((ulTaken & LinkCopyCategories::OUTPUT_GAIN) != 0)
        m_cProcObjs.m_acChannelGain[ulToChannel] = cSource.m_acChannelGain[ulFromChannel];
    if ((ulTaken & LinkCopyCategories::OUTPUT_DELAY) != 0)
        m_cProcObjs.m_acDelay[ulToChannel] = cSource.m_acDelay[ulFromChannel];
    // Gain and delay are done above, and the crosspoints are left out on purpose: an output copied
    // alone keeps its own matrix, and vCopyDeviceSettings copies the crosspoints itself.
    vCopyOutputBlocks(m_cProcObjs, ulToSlot, cSource, ulFromSlot,
                      ulTaken & (LinkCopyCategories::OUTPUT_LIMITER | LinkCopyCategories::OUTPUT_EQ |
                                 LinkCopyCategories::OUTPUT_DEQ));
}

void CHulDevice::vCopyOutputEQ(const HulProcObjs& cSource, uint32_t ulFromSlot, uint32_t ulToSlot)
{
    vCopyOutputBlocks(m_cProcObjs, ulToSlot, cSource, ulFromSlot, LinkCopyCategories::OUTPUT_EQ);
}

// Serves the channel menu: output file entries first, then the three copies, the device paste and,
// by default, the channel pastes. Copies return without a redraw because the device has not
// changed.
void CHulDevice::vPasteSettings(uint32_t ulTag, uint32_t ulChannel)
{
    CHulClipboard& cClipboard = m_pcCore->m_cHulClipboard;
    // Positions put the inputs first and the outputs from NUM_INPUTS on, however many inputs the
    // unit has. A channel without a position is refused.
    const uint32_t ulSide = ulSidePosition(ulChannel);
    if (ulSide >= MAX_CHANNELS)
        return;
    const bool bInput = ulSide < HulDeviceMemoryInfo::NUM_INPUTS;
    if (ChannelMenuEntries::bRunOutputFileEntry(*this, ulTag, ulChannel, bInput, vOpenHulOutputChannelFile,
                                                vSaveHulOutputChannelFile))
        return;
    switch (ulTag)
    {
    case HUL_MENU_COPY_INPUT_CHANNEL:
    case HUL_MENU_COPY_OUTPUT_CHANNEL:
    case HUL_MENU_COPY_DEVICE:
        // Done before the new kind is set, so that the kind of an earlier copy does not outlast
        // this one.
        m_pcCore->vClearClipboardKinds();
        cClipboard.m_lKind = ulTag == HUL_MENU_COPY_DEVICE          ? HUL_CLIPBOARD_DEVICE
                             : ulTag == HUL_MENU_COPY_INPUT_CHANNEL ? HUL_CLIPBOARD_INPUT_CHANNEL
                                                                    : HUL_CLIPBOARD_OUTPUT_CHANNEL;
        if (ulTag == HUL_MENU_COPY_INPUT_CHANNEL)
            cClipboard.m_lCopiedInputChannel = static_cast<int32_t>(ulChannel);
        if (ulTag == HUL_MENU_COPY_OUTPUT_CHANNEL)
            cClipboard.m_lCopiedOutputChannel = static_cast<int32_t>(ulChannel);
        {
            // The communications thread writes the settings it reads from; the copy is taken whole.
            CDeviceLock cLock(m_cMutex);
            // The full settings are copied for a single channel too; the kind and the channel
            // number decide what a paste may take from them. Later edits of this device do not
            // reach the clipboard.
            cClipboard.m_cProcObjs = m_cProcObjs;
            cClipboard.m_cMemoryInfo = m_cMemoryInfo;
        }
        return;
    case HUL_MENU_PASTE_DEVICE:
        if (cClipboard.m_lKind != HUL_CLIPBOARD_DEVICE)
            return;
        {
            // One lock covers both copies and the queueing, so the communications thread cannot
            // write between them.
            CDeviceLock cLock(m_cMutex);
            vTakeImage(m_cProcObjs, cClipboard.m_cProcObjs);
            vTakeMemoryInfo(m_cMemoryInfo, cClipboard.m_cMemoryInfo);
            vQueueCurrentSettings();
            // Another device's settings are no preset of this one: 0 would name the first slot.
            m_cDeviceInfo.ucCurrentPreset = HulDeviceInfo::NO_CURRENT_PRESET;
        }
        // Outside the lock, and skipped when no panel has been built.
        vIfPanelBuilt<CHulControlPanel>([](CHulControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
        break;
    default:
        if (!bPasteChannel(ulTag, ulChannel, cClipboard))
            return;
        break;
    }
    vRedrawPanel();
}

// Pastes a copied channel into the target and the channels linked with it. Tag, target side,
// clipboard kind and source are all checked before the first change, so false means nothing was
// touched or queued.
bool CHulDevice::bPasteChannel(uint32_t ulTag, uint32_t ulChannel, const CHulClipboard& cClipboard)
{
    const uint32_t ulInputs = ulGetInputCount();
    const uint32_t ulSide = ulSidePosition(ulChannel);
    const bool bInputTag = ulTag == HUL_MENU_PASTE_INPUT_CHANNEL || ulTag == HUL_MENU_PASTE_INPUT_CHANNEL_EQ;
    const bool bOutputTag = ulTag == HUL_MENU_PASTE_OUTPUT_CHANNEL || ulTag == HUL_MENU_PASTE_OUTPUT_CHANNEL_EQ;
    const bool bInput = ulSide < HulDeviceMemoryInfo::NUM_INPUTS;
    // Exactly one of the two tag flags is set past the first test, so comparing with bInputTag
    // alone also refuses an output tag on an input.
    if ((!bInputTag && !bOutputTag) || bInput != bInputTag)
        return false;
    const int32_t lKind = bInputTag ? HUL_CLIPBOARD_INPUT_CHANNEL : HUL_CLIPBOARD_OUTPUT_CHANNEL;
    const int32_t lSource = bInputTag ? cClipboard.m_lCopiedInputChannel : cClipboard.m_lCopiedOutputChannel;
    // If the arrays had room for 4 inputs and the unit had 2, output channel 3 would be position 4
    // + 3 - 2 = 5. Channel 1, an input, would give 3, which lies on the input side and is refused
    // below.
    const uint32_t ulSourceSide = bInputTag
                                      ? static_cast<uint32_t>(lSource)
                                      : HulDeviceMemoryInfo::NUM_INPUTS + static_cast<uint32_t>(lSource) - ulInputs;
    // The test for a negative source matters: nothing copied yet must not be turned into a
    // position.
    if (cClipboard.m_lKind != lKind || lSource < 0 || ulSourceSide >= MAX_CHANNELS ||
        (ulSourceSide < HulDeviceMemoryInfo::NUM_INPUTS) != bInputTag)
        return false;
    const bool bEQOnly = ulTag == HUL_MENU_PASTE_INPUT_CHANNEL_EQ || ulTag == HUL_MENU_PASTE_OUTPUT_CHANNEL_EQ;
    // Held while the settings change: the communications thread writes the same settings.
    CDeviceLock cLock(m_cMutex);
    // Taken from the channel pasted onto; the source's links play no part.
    const uint8_t ucMask = m_cMemoryInfo.ucLinkMasks[ulSide];
    const uint32_t ulFirstSide = bInputTag ? 0 : HulDeviceMemoryInfo::NUM_INPUTS;
    const uint32_t ulSourceSlot = ulSourceSide - ulFirstSide;
    // Slots count from 0 on either side, and NUM_INPUTS is the bound for outputs as well.
    for (uint32_t ulSlot = 0; ulSlot < HulDeviceMemoryInfo::NUM_INPUTS; ++ulSlot)
    {
        if (!bIsInLinkGroup(ucMask, ulSide - ulFirstSide, ulSlot))
            continue;
        // The full pastes pass no options and no dynamic EQ, so the target keeps its own dynamic
        // EQ.
        if (bInputTag && bEQOnly)
            vCopyInputEQ(cClipboard.m_cProcObjs, ulSourceSlot, ulSlot);
        else if (bInputTag)
            vCopyInput(cClipboard.m_cProcObjs, ulSourceSlot, ulSlot, 0, false);
        else if (bEQOnly)
            vCopyOutputEQ(cClipboard.m_cProcObjs, ulSourceSlot, ulSlot);
        else
            vCopyOutput(cClipboard.m_cProcObjs, static_cast<uint32_t>(lSource), ulSourceSlot, ulSlot, 0, false);
        // The name comes along with a full paste, so the linked channels end up with the same
        // name. An EQ paste leaves names alone.
        if (!bEQOnly)
            std::memcpy(m_cMemoryInfo.ucChannelNames[ulFirstSide + ulSlot],
                        cClipboard.m_cMemoryInfo.ucChannelNames[ulSourceSide], HulDeviceMemoryInfo::CHANNEL_NAME_BYTES);
    }
    // The names live in the memory information, so this section is needed just when they changed.
    if (!bEQOnly)
        vQueueSection(0, SECTION_MEMORY_INFO);
    vQueueSection(0, bInputTag ? SECTION_INPUTS : SECTION_OUTPUTS);
    return true;
}

// Brings another Hul device's settings here for a link. A null source, a device of another family
// and this device itself are ignored.
void CHulDevice::vCopyDeviceSettings(CDevice* pcSource, uint32_t ulOptions)
{
    auto* pcHul = dynamic_cast<CHulDevice*>(pcSource);
    if (pcHul == nullptr || pcHul == this)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        const HulProcObjs& cSource = pcHul->m_cProcObjs;
        for (uint32_t ulInput = 0; ulInput < ulGetInputCount(); ++ulInput)
            vCopyInput(cSource, ulInput, ulInput, ulOptions, true);
        for (uint32_t ulOutput = 0; ulOutput < HulProcObjs::NUM_OUTPUTS; ++ulOutput)
        {
            // Done apart because vCopyOutput masks the crosspoints out; the options still decide
            // whether they are taken.
            vCopyOutputBlocks(m_cProcObjs, ulOutput, cSource, ulOutput,
                              ulTakenBy(ulOptions, true) & LinkCopyCategories::OUTPUT_CROSSPOINTS);
            vCopyOutput(cSource, ulGetInputCount() + ulOutput, ulOutput, ulOutput, ulOptions, true);
        }
        // Names, link masks and recall flags are taken whatever the options; the sample rate stays
        // this unit's own.
        vTakeMemoryInfo(m_cMemoryInfo, pcHul->m_cMemoryInfo);
        vQueueCurrentSettings();
        m_cDeviceInfo.ucCurrentPreset = HulDeviceInfo::NO_CURRENT_PRESET;
    }
    vRedrawPanel();
}

// Unlike the device copy, it may copy between two channels of the same device. Names, links and
// the current preset number are not changed.
void CHulDevice::vCopyChannelSettings(CDevice* pcSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulOptions)
{
    auto* pcHul = dynamic_cast<CHulDevice*>(pcSource);
    if (pcHul == nullptr)
        return;
    const uint32_t ulFromSide = pcHul->ulSidePosition(ulFrom);
    const uint32_t ulToSide = ulSidePosition(ulTo);
    const uint32_t ulInputs = HulDeviceMemoryInfo::NUM_INPUTS;
    // An input goes to an input and an output to an output; a mixed pair is refused because the
    // two sides have different blocks.
    if (ulFromSide >= MAX_CHANNELS || ulToSide >= MAX_CHANNELS || (ulFromSide < ulInputs) != (ulToSide < ulInputs))
        return;
    {
        CDeviceLock cLock(m_cMutex);
        if (ulFromSide < ulInputs)
        {
            vCopyInput(pcHul->m_cProcObjs, ulFrom, ulTo, ulOptions, true);
            vQueueSection(0, SECTION_INPUTS);
        }
        else
        {
            // The source's channel number finds its gain and delay, its slot the other blocks.
            vCopyOutput(pcHul->m_cProcObjs, ulFrom, ulFromSide - ulInputs, ulToSide - ulInputs, ulOptions, true);
            vQueueSection(0, SECTION_OUTPUTS);
        }
    }
    vRedrawPanel();
}

void CHulDevice::vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint&)
{
    vShowHulChannelContextMenu(*this, ulChannel);
}

CXPString CHulDevice::strGetDeviceInfoText()
{
    const uint8_t* pchMAC = m_cDeviceInfo.ucMAC;
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    std::string strText = (boost::format("IP : %s\n") % m_strIPAddress).str();
    // The address is written twice, in decimal and in two-digit hexadecimal. The bytes are widened
    // to int because boost::format would print an 8-bit value as a character.
    strText += (boost::format("MAC : %d:%d:%d:%d:%d:%d /%02X:%02X:%02X:%02X:%02X:%02X\n") % int{pchMAC[0]} %
                int{pchMAC[1]} % int{pchMAC[2]} % int{pchMAC[3]} % int{pchMAC[4]} % int{pchMAC[5]} % int{pchMAC[0]} %
                int{pchMAC[1]} % int{pchMAC[2]} % int{pchMAC[3]} % int{pchMAC[4]} % int{pchMAC[5]})
                   .str();
    strText += (boost::format("Sample Rate : %d\n") % m_cDeviceInfo.ulSampleRate).str();
    // The version is one decimal number with its parts packed in: 10203004 gives 1, then 203004 /
    // 100000 = 2, then 3004 / 1000 = 3, and the rest 4, shown as 1.2.3.4.
    strText += (boost::format("Firmware Version : %d.%d.%d.%d\n") % (ulVersion / 10000000) %
                (ulVersion % 10000000 / 100000) % (ulVersion % 100000 / 1000) % (ulVersion % 1000))
                   .str();
    return CXPString(strText);
}
