// Copy and paste of a Mok device's channels and of the whole device, through the core's clipboards (a Rav copy
// pastes here too, and so does a Jux output), and the copies the linking panel makes between linked Mok devices.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/ChannelMenuEntries.h"
#include "devices/FamilyWindows.h"
#include "devices/LinkCopyCategories.h"
#include "devices/SettingsCopy.h"
#include "devices/mok/MokDeviceDialogs.h"
#include "devices/mok/MokDeviceWindows.h"
#include "panels/mok/CMokControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace
{
// vPasteSettings offers each action to the shared bRunCommonEntry first and has no cases of its
// own for these five, so their numbers must agree with the shared ones. A mismatch stops the
// build.
static_assert(ChannelMenuEntries::bSharesTags({CMokDevice::MENU_LOAD_OUTPUT_CHANNEL,
                                               CMokDevice::MENU_SAVE_OUTPUT_CHANNEL,
                                               CMokDevice::MENU_COPY_INPUT_CHANNEL,
                                               CMokDevice::MENU_COPY_OUTPUT_CHANNEL, CMokDevice::MENU_COPY_DEVICE}));

// Used in two ways: a channel paste shows it and goes ahead, while a device paste shows it and
// gives up.
constexpr const char* LINK_OBJECT_NOTICE =
    "This paste operation will not paste to channels and devices in link objects";
constexpr const char* FIR_NOT_COPIED = "FIR coefficients not copied from source channel";

// What a paste of an input or output takes.
constexpr uint32_t EVERY_INPUT_CATEGORY = LinkCopyCategories::INPUT_GAIN | LinkCopyCategories::INPUT_COMPRESSOR |
                                          LinkCopyCategories::INPUT_EQ | LinkCopyCategories::INPUT_DELAY |
                                          LinkCopyCategories::INPUT_DEQ | LinkCopyCategories::INPUT_GEQ;
// OUTPUT_CROSSPOINTS is not in this set, so pasting a whole output does not ask for the
// crosspoints.
constexpr uint32_t EVERY_OUTPUT_CATEGORY = LinkCopyCategories::OUTPUT_GAIN | LinkCopyCategories::OUTPUT_LIMITER |
                                           LinkCopyCategories::OUTPUT_EQ | LinkCopyCategories::OUTPUT_DELAY;

// Turns bit positions into a mask: {2, 3} gives 4 | 8 = 12. Positions must be below 32, and an
// empty list gives 0.
uint32_t ulBits(std::initializer_list<uint32_t> cBits)
{
    uint32_t ulMask = 0;
    for (const uint32_t ulBit : cBits)
        ulMask |= 1u << ulBit;
    return ulMask;
}

// Both ends are included: 12 to 15 gives 0xF000. ulLast must be below 32; a first bit above the
// last gives 0.
uint32_t ulBitRange(uint32_t ulFirst, uint32_t ulLast)
{
    uint32_t ulMask = 0;
    for (uint32_t ulBit = ulFirst; ulBit <= ulLast; ++ulBit)
        ulMask |= 1u << ulBit;
    return ulMask;
}

// What a device paste or a device link copy takes of the source's memory information; the sample rate and the
// routing mode stay this device's.
void vCopyMemoryInfo(MokDeviceMemoryInfo& cTo, const MokDeviceMemoryInfo& cFrom)
{
    vTakeAllBut(cTo, cFrom, &MokDeviceMemoryInfo::ulSampleRate, &MokDeviceMemoryInfo::ucRoutingMode);
}

// Copies the full fixed length without looking for a terminator, so pchFrom must have
// CHANNEL_NAME_BYTES readable bytes, also when it comes from another family's clipboard. ulTo is a
// channel number, with outputs after the inputs.
void vCopyName(MokDeviceMemoryInfo& cTo, uint32_t ulTo, const char* pchFrom)
{
    std::memcpy(cTo.ucChannelNames[ulTo], pchFrom, MokDeviceMemoryInfo::CHANNEL_NAME_BYTES);
}

// The bands and dynamic bands a Rav image lacks take the Mok defaults.
auto cMokBandDefaults(uint32_t (*pfnFrequency)(bool, uint32_t))
{
    // The copy code calls back with the band first and the side second, while pfnFrequency wants
    // the side first; the lambda swaps them.
    return CBandDefaults{[pfnFrequency](CFilterObj& cBand, uint32_t ulBand, bool bInput)
                         { cBand.vSetDefaultsAtFrequency(pfnFrequency(bInput, ulBand)); },
                         [](CDEQObj& cBand, uint32_t)
                         {
                             // The order matters: the level offset works on the defaults that were
                             // just set.
                             cBand.vSetDefaults();
                             cBand.vApplyLevelOffset(CMokDevice::MAX_LEVEL);
                         }};
}

// The clipboard holds an output channel that its own image has.
template <typename Clipboard> bool bHoldsOutput(const Clipboard& cClipboard)
{
    using Image = typename decltype(Clipboard::m_pcImage)::element_type;
    // m_ulOutputChannel counts the source's inputs first, so both bounds come from the source's
    // layout, not from the Mok's. Passing this test is what lets vPasteOutput subtract the
    // source's NUM_INPUTS without wrapping below zero.
    return cClipboard.m_lKind == CLIPBOARD_OUTPUT_CHANNEL && cClipboard.m_pcImage &&
           cClipboard.m_ulOutputChannel >= Image::NUM_INPUTS && cClipboard.m_ulOutputChannel < Image::NUM_CHANNELS;
}
} // namespace

template <typename Image>
void CMokDevice::vTakeInput(MokProcObjs& cTo, uint32_t ulTo, const Image& cFrom, uint32_t ulFrom, uint32_t ulCategories)
{
    vCopyInputBlocks(cTo, ulTo, cFrom, ulFrom, ulCategories, cMokBandDefaults(&ulGetDefaultBandFrequency));
}

// ulTo and ulFrom count outputs from 0, not channels, so callers holding a channel number subtract
// NUM_INPUTS first.
template <typename Image>
void CMokDevice::vTakeOutput(MokProcObjs& cTo, uint32_t ulTo, const Image& cFrom, uint32_t ulFrom,
                             uint32_t ulCategories, bool bWithFIR)
{
    vCopyOutputBlocks(cTo, ulTo, cFrom, ulFrom, ulCategories, cMokBandDefaults(&ulGetDefaultBandFrequency));
    // Decided at compile time, so images of other families need not have the FIR members. For a
    // Mok source the FIR data goes along only if the caller asks for it and the EQ category is
    // taken.
    if constexpr (std::is_same_v<Image, MokProcObjs>)
        if (bWithFIR && (ulCategories & LinkCopyCategories::OUTPUT_EQ) != 0)
        {
            // Coefficients and file name move together; copying one alone would leave a name that
            // belongs to other taps.
            cTo.m_alFIRCoefficients[ulTo] = cFrom.m_alFIRCoefficients[ulFrom];
            cTo.m_astrFIRNames[ulTo] = cFrom.m_astrFIRNames[ulFrom];
        }
}

// Pairs channels by equal index and runs to the Mok's own counts, so the source image must have at
// least that many inputs and outputs.
template <typename Image>
void CMokDevice::vTakeChannels(MokProcObjs& cTo, const Image& cFrom, uint32_t ulCategories, bool bWithFIR)
{
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
        vTakeInput(cTo, ulInput, cFrom, ulInput, ulCategories);
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        vTakeOutput(cTo, ulOutput, cFrom, ulOutput, ulCategories, bWithFIR);
}

// All category bits are set, but the FIR coefficients already in cTo stay where they are;
// vTakeRavHeader is the step that zeroes the FIR mode and used channels.
void CMokDevice::vTakeRavImage(MokProcObjs& cTo, const RavProcObjs& cFrom)
{
    vTakeChannels(cTo, cFrom, ~0u, false);
}

// The two headers are different types, so fields are carried over one by one. The copy lengths are
// those of the destination, which means each Rav field must be at least as long. Sample rate and
// routing mode are not touched, as in vCopyMemoryInfo.
void CMokDevice::vTakeRavHeader(MokDeviceMemoryInfo& cTo, const RavDeviceMemoryInfo& cFrom)
{
    std::memcpy(cTo.cName, cFrom.ucName, sizeof(cTo.cName));
    std::memcpy(cTo.ucChannelNames, cFrom.ucChannelNames, sizeof(cTo.ucChannelNames));
    cTo.ulDeviceWord = cFrom.ulReserved1;
    cTo.ulRecallFlags = cFrom.ulRecallFlags;
    cTo.ucMemVersion = cFrom.ucMemVersion;
    std::memcpy(cTo.ucLinkMasks, cFrom.ucLinkMasks, sizeof(cTo.ucLinkMasks));
    // The FIR fields are cleared rather than kept, so the settings this unit had before the paste
    // do not carry on under the Rav's header.
    cTo.ulFIRConfigFlags = 0;
    cTo.ucFIRMode = 0;
    cTo.ucFIRUsedChannels = 0;
}

void CMokDevice::vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint&)
{
    if (ulChannel >= MAX_CHANNELS)
        return;
    // An entry appears only when bIsRestricted answers no for its mask. Pasting tests more bits
    // than copying: the EQ entry asks for 2 and 3, whereas copying an input asks only for 3 of
    // that pair.
    const auto fnOpen = [this](uint32_t ulMask) { return !bIsRestricted(ulMask); };
    const uint32_t ulInputView = ulBits({1, 3, 5, 7, 9, 17, 22});
    const uint32_t ulOutputView = ulBits({13, 15, 19, 21, 23, 25});
    // Covers 12 to 25 without 16, 17 and 22, which are tested for inputs instead. Loading an
    // output file and pasting a whole output share this mask, since both overwrite the same
    // channel.
    const uint32_t ulLoadOutput = ulBitRange(12, 15) | ulBitRange(18, 21) | ulBitRange(23, 25);
    const int32_t lMok = m_pcCore->m_cMokClipboard.m_lKind;
    const int32_t lRav = m_pcCore->m_cRavClipboard.m_lKind;
    // A matching copy on either the Mok or the Rav clipboard is enough. Which of them is used is
    // settled later, in the paste itself.
    const auto fnHeld = [lMok, lRav](int32_t lKind) { return lMok == lKind || lRav == lKind; };

    CChannelMenu cMenu;
    const auto fnItem = [&cMenu](bool bShown, const char* pchText, uint32_t ulTag)
    { cMenu.vAdd(bShown, pchText, ulTag); };
    if (ulChannel < NUM_INPUTS)
    {
        const bool bInput = fnHeld(CLIPBOARD_INPUT_CHANNEL);
        fnItem(fnOpen(ulInputView), "Copy Input Channel", MENU_COPY_INPUT_CHANNEL);
        fnItem(bInput && fnOpen(ulBitRange(0, 9) | ulBits({16, 17, 22})), "Paste Input Channel",
               MENU_PASTE_INPUT_CHANNEL);
        fnItem(bInput && fnOpen(ulBits({2, 3})), "Paste Input Channel EQ Only", MENU_PASTE_INPUT_EQ);
        fnItem(bInput && fnOpen(ulBits({4, 5})), "Paste Input Channel DEQ Only", MENU_PASTE_INPUT_DEQ);
        fnItem(bInput && fnOpen(ulBits({16, 17})), "Paste Input Channel GEQ Only", MENU_PASTE_INPUT_GEQ);
    }
    else
    {
        // A Jux output pastes whole from this menu; its EQ alone only through the paste action itself.
        const bool bOutput = fnHeld(CLIPBOARD_OUTPUT_CHANNEL);
        const bool bJuxOutput = m_pcCore->m_cJuxClipboard.m_lKind == CLIPBOARD_OUTPUT_CHANNEL;
        fnItem(fnOpen(ulLoadOutput), "Load Output Channel Settings", MENU_LOAD_OUTPUT_CHANNEL);
        fnItem(fnOpen(ulOutputView), "Save Output Channel Settings", MENU_SAVE_OUTPUT_CHANNEL);
        cMenu.vAddCopyOutput(fnOpen(ulOutputView), MENU_COPY_OUTPUT_CHANNEL);
        fnItem((bOutput || bJuxOutput) && fnOpen(ulLoadOutput), "Paste Output Channel", MENU_PASTE_OUTPUT_CHANNEL);
        fnItem(bOutput && fnOpen(ulBits({14, 15})), "Paste Output Channel EQ + Xover Only", MENU_PASTE_OUTPUT_EQ);
    }
    // Copying a device reads both sides, so its mask joins the input bits with the output bits and
    // adds 11. Pasting one asks for the full range from 0 to 25.
    fnItem(fnOpen(ulInputView | ulBits({11, 13, 15, 19, 21, 23, 25})), "Copy Device", MENU_COPY_DEVICE);
    fnItem(fnHeld(CLIPBOARD_DEVICE) && fnOpen(ulBitRange(0, 25)), "Paste Device", MENU_PASTE_DEVICE);
    cMenu.vRun(*this, ulChannel);
}

void CMokDevice::vPasteSettings(uint32_t ulAction, uint32_t ulChannel)
{
    // Loading, saving and copying end here when the shared code reports the action as handled; the
    // switch below sees only what it left over.
    if (ChannelMenuEntries::bRunCommonEntry(*this, ulAction, ulChannel, vLoadMokOutputChannelFile,
                                            vSaveMokOutputChannelFile, m_pcCore->m_cMokClipboard, m_cProcObjs,
                                            m_cMemoryInfo, ChannelMenuEntries::ECopySide::CHANNEL_SIDE))
        return;
    const bool bInput = ulChannel < NUM_INPUTS;
    switch (ulAction)
    {
    case MENU_PASTE_DEVICE:
        vPasteDevice();
        return;
    case MENU_PASTE_INPUT_CHANNEL:
    case MENU_PASTE_INPUT_EQ:
    case MENU_PASTE_INPUT_DEQ:
    case MENU_PASTE_INPUT_GEQ:
        // An input paste aimed at an output channel is dropped without a message. Input and output
        // blocks are indexed separately, so carrying on would address the wrong ones.
        if (bInput)
            vPasteInput(ulAction, ulChannel);
        return;
    case MENU_PASTE_OUTPUT_CHANNEL:
    case MENU_PASTE_OUTPUT_EQ:
        // vPasteOutput subtracts NUM_INPUTS from each channel number, which would wrap around for
        // an input.
        if (!bInput)
            vPasteOutput(ulAction, ulChannel);
        return;
    default:
        return;
    }
}

// Returns, in ascending order, the channels on the same side as ulChannel that are edited together
// with it. ulChannel gets into the list through the same test as the others. The numbers are
// channel numbers, so outputs start at NUM_INPUTS.
std::vector<uint32_t> CMokDevice::vecPasteMembers(uint32_t ulChannel) const
{
    std::vector<uint32_t> vecMembers;
    const uint32_t ulFirst = ulChannel < NUM_INPUTS ? 0 : NUM_INPUTS;
    const uint32_t ulLast = ulChannel < NUM_INPUTS ? NUM_INPUTS : MAX_CHANNELS;
    for (uint32_t ulMember = ulFirst; ulMember < ulLast; ++ulMember)
        if (bIsEditedWith(ulChannel, ulMember))
            vecMembers.push_back(ulMember);
    return vecMembers;
}

// Call this before taking the device mutex, because the message box waits for the user.
void CMokDevice::vWarnOfLinkObjects(const std::vector<uint32_t>& vecMembers)
{
    // The core does not carry a paste over to linked devices: say so once, and paste here all the same.
    for (const uint32_t ulMember : vecMembers)
        if (m_pcCore->bIsChannelLinked(this, static_cast<int32_t>(ulMember)))
        {
            bShowMessageBox(LINK_OBJECT_NOTICE, 0);
            return;
        }
}

// Callers run this after their copies and under the same lock, so the messages are built from the
// pasted settings and not from the old ones. They are queued in the order of the list.
void CMokDevice::vQueueCurrentSections(std::initializer_list<uint32_t> cSections)
{
    for (const uint32_t ulSection : cSections)
        vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
}

// The Mok clipboard goes first and the Rav one is looked at only when the Mok holds no usable
// input. The source is written to each channel edited together with ulChannel, then the sections
// concerned are queued under the same lock.
void CMokDevice::vPasteInput(uint32_t ulAction, uint32_t ulChannel)
{
    const CMokClipboard& cMok = m_pcCore->m_cMokClipboard;
    const CRavClipboard& cRav = m_pcCore->m_cRavClipboard;
    const bool bFromMok =
        cMok.m_lKind == CLIPBOARD_INPUT_CHANNEL && cMok.m_pcImage && cMok.m_ulInputChannel < NUM_INPUTS;
    // A Rav copy is never a source for the GEQ-only paste; that one takes its data from a Mok copy
    // alone.
    const bool bFromRav = !bFromMok && ulAction != MENU_PASTE_INPUT_GEQ && cRav.m_lKind == CLIPBOARD_INPUT_CHANNEL &&
                          cRav.m_pcImage && cRav.m_ulInputChannel < RavProcObjs::NUM_INPUTS;
    // The last branch stands for the GEQ paste, the only other action vPasteSettings lets through
    // to here.
    const uint32_t ulCategories = ulAction == MENU_PASTE_INPUT_CHANNEL ? EVERY_INPUT_CATEGORY
                                  : ulAction == MENU_PASTE_INPUT_EQ    ? LinkCopyCategories::INPUT_EQ
                                  : ulAction == MENU_PASTE_INPUT_DEQ   ? LinkCopyCategories::INPUT_DEQ
                                                                       : LinkCopyCategories::INPUT_GEQ;
    // Members are gathered before the lock because the link notice needs them and has to be shown
    // while the mutex is free.
    const std::vector<uint32_t> vecMembers = vecPasteMembers(ulChannel);
    if (bFromMok || bFromRav)
        vWarnOfLinkObjects(vecMembers);
    {
        CDeviceLock cLock(m_cMutex);
        for (const uint32_t ulMember : vecMembers)
        {
            if (bFromMok)
            {
                vTakeInput(m_cProcObjs, ulMember, *cMok.m_pcImage, cMok.m_ulInputChannel, ulCategories);
                // The name comes along only with a whole paste from a Mok; EQ, DEQ and GEQ pastes,
                // and anything from a Rav, leave the channel's name alone.
                if (ulAction == MENU_PASTE_INPUT_CHANNEL)
                    vCopyName(m_cMemoryInfo, ulMember, cMok.m_cMemoryInfo.ucChannelNames[cMok.m_ulInputChannel]);
            }
            else if (bFromRav)
                vTakeInput(m_cProcObjs, ulMember, *cRav.m_pcImage, cRav.m_ulInputChannel, ulCategories);
        }
        // A whole paste can change the name, so the memory information goes out with sections 0, 1
        // and 2. The partial pastes send less: section 1 for GEQ, sections 0 and 1 for EQ or DEQ.
        if (ulAction == MENU_PASTE_INPUT_CHANNEL)
            vQueueCurrentSections({SECTION_MEMORY_INFO, 0, 1, 2});
        else
            vQueueCurrentSections(ulAction == MENU_PASTE_INPUT_GEQ ? std::initializer_list<uint32_t>{1}
                                                                   : std::initializer_list<uint32_t>{0, 1});
    }
    vRedrawWholePanel();
}

// Sources are tried in the order Mok, Rav, Jux, and the flags exclude one another, so exactly one
// or none is used. FIR coefficients are never pasted; the user is told so when the Mok source had
// some.
void CMokDevice::vPasteOutput(uint32_t ulAction, uint32_t ulChannel)
{
    const CMokClipboard& cMok = m_pcCore->m_cMokClipboard;
    const CRavClipboard& cRav = m_pcCore->m_cRavClipboard;
    const CJuxClipboard& cJux = m_pcCore->m_cJuxClipboard;
    const bool bFromMok = bHoldsOutput(cMok);
    const bool bFromRav = !bFromMok && bHoldsOutput(cRav);
    const bool bFromJux = !bFromMok && !bFromRav && bHoldsOutput(cJux);
    const bool bWhole = ulAction == MENU_PASTE_OUTPUT_CHANNEL;
    const uint32_t ulCategories = bWhole ? EVERY_OUTPUT_CATEGORY : LinkCopyCategories::OUTPUT_EQ;
    const std::vector<uint32_t> vecMembers = vecPasteMembers(ulChannel);
    if (bFromMok || bFromRav || bFromJux)
        vWarnOfLinkObjects(vecMembers);
    // Set while the lock is held but acted on after it, so that the message box does not keep the
    // mutex.
    bool bFIRLeft = false;
    {
        CDeviceLock cLock(m_cMutex);
        // The Mok and Jux copies bring the channel's name with a whole paste; a Rav name stays behind.
        const auto fnTake = [&](const auto& cClipboard, const char* pchName)
        {
            using Image = std::decay_t<decltype(*cClipboard.m_pcImage)>;
            // The source's own input count is subtracted, as families may differ: channel 6 of an
            // image with 4 inputs is its output 2.
            const uint32_t ulFrom = cClipboard.m_ulOutputChannel - Image::NUM_INPUTS;
            for (const uint32_t ulMember : vecMembers)
            {
                vTakeOutput(m_cProcObjs, ulMember - NUM_INPUTS, *cClipboard.m_pcImage, ulFrom, ulCategories, false);
                if (pchName != nullptr && bWhole)
                    vCopyName(m_cMemoryInfo, ulMember, pchName);
            }
        };
        if (bFromMok)
        {
            fnTake(cMok, cMok.m_cMemoryInfo.ucChannelNames[cMok.m_ulOutputChannel]);
            const MokProcObjs::FIRCoefficients& alFIR =
                cMok.m_pcImage->m_alFIRCoefficients[cMok.m_ulOutputChannel - NUM_INPUTS];
            // A source whose taps are all zero has nothing worth mentioning, so the notice appears
            // only if at least one tap is non-zero.
            bFIRLeft = std::any_of(alFIR.begin(), alFIR.end(), [](int32_t lTap) { return lTap != 0; });
        }
        else if (bFromRav)
            fnTake(cRav, nullptr);
        else if (bFromJux)
            fnTake(cJux, cJux.m_cMemoryInfo.ucChannelNames[cJux.m_ulOutputChannel]);
        // The EQ-only paste needs sections 3 and 4. A whole paste adds the memory information,
        // which holds the name, and section 2.
        if (bWhole)
            vQueueCurrentSections({SECTION_MEMORY_INFO, 3, 4, 2});
        else
            vQueueCurrentSections({3, 4});
    }
    if (bFIRLeft)
        bShowMessageBox(FIR_NOT_COPIED, 0);
    vRedrawWholePanel();
}

// Replaces all settings at once, from the Mok clipboard if it holds a device and otherwise from
// the Rav one. With neither, nothing happens.
void CMokDevice::vPasteDevice()
{
    const CMokClipboard& cMok = m_pcCore->m_cMokClipboard;
    const CRavClipboard& cRav = m_pcCore->m_cRavClipboard;
    const bool bFromMok = cMok.m_lKind == CLIPBOARD_DEVICE && cMok.m_pcImage;
    const bool bFromRav = !bFromMok && cRav.m_lKind == CLIPBOARD_DEVICE && cRav.m_pcImage;
    if (!bFromMok && !bFromRav)
        return;
    // Unlike a channel paste, this one is refused for a linked device. The check comes before the
    // lock because the notice waits for the user.
    if (m_pcCore->bIsDeviceLinked(this))
    {
        bShowMessageBox(LINK_OBJECT_NOTICE, 0);
        return;
    }
    {
        CDeviceLock cLock(m_cMutex);
        if (bFromMok)
        {
            vTakeImage(m_cProcObjs, *cMok.m_pcImage);
            vCopyMemoryInfo(m_cMemoryInfo, cMok.m_cMemoryInfo);
        }
        else
        {
            vTakeRavImage(m_cProcObjs, *cRav.m_pcImage);
            vTakeRavHeader(m_cMemoryInfo, cRav.m_cMemoryInfo);
        }
        // Queued only after the image and the memory information are both in place, and still
        // under the lock, so no other change can slip between the copy and the set.
        vQueueSettingsSet(0);
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    // Runs after the lock is released and only on a panel that has been built; setting the current
    // page again comes before the redraw.
    vRunOnBuiltPanel([](CMokControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    vRedrawWholePanel();
}

// The link copy for a whole device. ulFlags limits which processing blocks are taken, but the
// memory information is copied whatever the flags say. FIR data is included here, provided the EQ
// category is among those taken.
void CMokDevice::vCopyDeviceSettings(CDevice* pcSource, uint32_t ulFlags)
{
    const uint32_t ulCategories = LinkCopyCategories::ulTaken(ulFlags);
    const auto fnTake = [this, ulCategories](const LinkCopySource& cSource)
    {
        vTakeChannels(m_cProcObjs, *cSource.pcImage, ulCategories, true);
        vCopyMemoryInfo(m_cMemoryInfo, cSource.cInfo);
        vQueueSettingsSet(0);
        m_cDeviceInfo.ucCurrentPreset = 0;
    };
    // The panel is redrawn only when the helper reports that the copy took place.
    if (bCopyFromSameFamily<LinkCopySource>(*this, pcSource, fnTake))
        vRedrawWholePanel();
}

void CMokDevice::vCopyChannelSettings(CDevice* pcSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulFlags)
{
    auto* pcMok = dynamic_cast<CMokDevice*>(pcSource);
    // The cast gives null for a null source and for a device of another family. Inputs copy only
    // to inputs and outputs only to outputs; any other pairing is ignored.
    if (pcMok == nullptr || ulFrom >= MAX_CHANNELS || ulTo >= MAX_CHANNELS ||
        (ulFrom < NUM_INPUTS) != (ulTo < NUM_INPUTS))
        return;
    const uint32_t ulCategories = LinkCopyCategories::ulTaken(ulFlags);
    // The source is read before this device's mutex is taken. Moving this line into the block
    // would mean reading another device while holding this one's lock.
    const LinkCopySource cSource = LinkCopySource::cRead(*pcMok);
    {
        CDeviceLock cLock(m_cMutex);
        if (ulFrom < NUM_INPUTS)
        {
            vTakeInput(m_cProcObjs, ulTo, *cSource.pcImage, ulFrom, ulCategories);
            vQueueCurrentSections({0, 1});
        }
        else
        {
            // Crosspoints are masked out even if the flags ask for them, and the FIR data stays
            // behind, in contrast to the whole-device copy.
            vTakeOutput(m_cProcObjs, ulTo - NUM_INPUTS, *cSource.pcImage, ulFrom - NUM_INPUTS,
                        ulCategories & ~LinkCopyCategories::OUTPUT_CROSSPOINTS, false);
            vQueueCurrentSections({3, 4, 2});
        }
        cSource.vTakeBypassInto(*this, ulFrom, ulTo);
    }
    vRedrawWholePanel();
}

// Copies within this device's own image and does nothing else: it takes no lock, queues no message
// and redraws nothing, so those are up to the caller. The channel's name and FIR data are not
// copied.
void CMokDevice::vCopyChannelProcessing(uint32_t ulFrom, uint32_t ulTo)
{
    if (ulFrom >= MAX_CHANNELS || ulTo >= MAX_CHANNELS || (ulFrom < NUM_INPUTS) != (ulTo < NUM_INPUTS))
        return;
    m_cProcObjs.m_acLevelMeter[ulTo] = m_cProcObjs.m_acLevelMeter[ulFrom];
    if (ulFrom < NUM_INPUTS)
        vTakeInput(m_cProcObjs, ulTo, m_cProcObjs, ulFrom, EVERY_INPUT_CATEGORY);
    else
        vTakeOutput(m_cProcObjs, ulTo - NUM_INPUTS, m_cProcObjs, ulFrom - NUM_INPUTS, EVERY_OUTPUT_CATEGORY, false);
}

void CMokDevice::vGoOffline()
{
    CDSPDevice::vGoOffline();
    vEndMokLibraryProgress(*this);
    const std::vector<CBaseControlPanel*>& cOpen = m_pcCore->cGetOpenPanels();
    // The redraw is posted only if this device's panel is among the open ones.
    if (std::find(cOpen.begin(), cOpen.end(), m_pcControlPanel.get()) != cOpen.end())
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}
