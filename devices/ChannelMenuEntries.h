#pragma once

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "devices/CDeviceMutex.h"
#include "devices/ChannelMenuTags.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

// The channel menu's entries that every processor family answers alike, by the tags of ChannelMenuTags, which
// every family's menu shares for them: opening and saving an output's settings file, and copying an input, an
// output or the whole device into the family's clipboard (a family without inputs numbers its copies apart).
namespace ChannelMenuEntries
{
constexpr uint32_t LOAD_OUTPUT_FILE = ChannelMenuTags::MENU_LOAD_OUTPUT_CHANNEL;
constexpr uint32_t SAVE_OUTPUT_FILE = ChannelMenuTags::MENU_SAVE_OUTPUT_CHANNEL;
constexpr uint32_t COPY_INPUT = ChannelMenuTags::MENU_COPY_INPUT_CHANNEL;
constexpr uint32_t COPY_OUTPUT = ChannelMenuTags::MENU_COPY_OUTPUT_CHANNEL;
constexpr uint32_t COPY_DEVICE = ChannelMenuTags::MENU_COPY_DEVICE;

// Whether a family's own tags, from the output file's opening on, are the shared ones.
constexpr bool bSharesTags(std::initializer_list<uint32_t> cTags)
{
    uint32_t ulShared = LOAD_OUTPUT_FILE;
    for (const uint32_t ulTag : cTags)
        if (ulTag != ulShared++)
            return false;
    return true;
}

// The output-file entries: an output's settings file opened (fnOpen) or saved (fnSave), nothing for an input.
// False for any other entry.
template <typename TDevice, typename FOpen, typename FSave>
bool bRunOutputFileEntry(TDevice& cDevice, uint32_t ulTag, uint32_t ulChannel, bool bInput, const FOpen& fnOpen,
                         const FSave& fnSave)
{
    if (ulTag != LOAD_OUTPUT_FILE && ulTag != SAVE_OUTPUT_FILE)
        return false;
    if (bInput)
        return true;
    if (ulTag == LOAD_OUTPUT_FILE)
        fnOpen(cDevice, ulChannel);
    else
        fnSave(cDevice, ulChannel);
    return true;
}

// A copy into a family's clipboard record: every record's kind is cleared first (the core holds one copy at a
// time), a channel's copy keeps the channel as the copied input or output, then the device's whole image and
// memory information are read under its mutex (the unit's reports change them on the communications thread).
template <typename Clipboard, typename Image, typename MemoryInfo>
void vCopyIntoClipboard(CCore& cCore, Clipboard& cClipboard, int32_t lKind, uint32_t ulChannel, CDeviceMutex& cMutex,
                        const Image& cImage, const MemoryInfo& cInfo)
{
    cCore.vClearClipboardKinds();
    if constexpr (requires { cClipboard.m_ulInputChannel; })
        if (lKind == CLIPBOARD_INPUT_CHANNEL)
            cClipboard.m_ulInputChannel = ulChannel;
    if (lKind == CLIPBOARD_OUTPUT_CHANNEL)
        cClipboard.m_ulOutputChannel = ulChannel;
    cClipboard.m_lKind = lKind;
    if (!cClipboard.m_pcImage)
        cClipboard.m_pcImage = std::make_unique<Image>();
    CDeviceLock cLock(cMutex);
    *cClipboard.m_pcImage = cImage;
    cClipboard.m_cMemoryInfo = cInfo;
}

// How a family's copy entries take a channel: as the entry names it, or only from a channel of the side the entry
// names (a channel entry of the other side does nothing).
enum class ECopySide : uint8_t
{
    AS_NAMED,
    CHANNEL_SIDE,
};

// The entries every family with inputs and outputs answers alike, on a channel of its image (one beyond does
// nothing): the output-file entries, and the copies into the family's clipboard record of the channel or of the
// whole image and memory information; a record that keeps the copying device's type gets it. False, doing
// nothing, for any other entry: the family's pastes.
template <typename TDevice, typename FOpen, typename FSave, typename Clipboard, typename Image, typename MemoryInfo>
bool bRunCommonEntry(TDevice& cDevice, uint32_t ulTag, uint32_t ulChannel, const FOpen& fnOpen, const FSave& fnSave,
                     Clipboard& cClipboard, const Image& cImage, const MemoryInfo& cInfo, ECopySide eSide)
{
    if (ulChannel >= Image::NUM_INPUTS + Image::NUM_OUTPUTS)
        return true;
    const bool bInput = ulChannel < Image::NUM_INPUTS;
    if (bRunOutputFileEntry(cDevice, ulTag, ulChannel, bInput, fnOpen, fnSave))
        return true;
    if (ulTag != COPY_INPUT && ulTag != COPY_OUTPUT && ulTag != COPY_DEVICE)
        return false;
    if (eSide == ECopySide::CHANNEL_SIDE && ulTag != COPY_DEVICE && (ulTag == COPY_INPUT) != bInput)
        return true;
    vCopyIntoClipboard(*cDevice.m_pcCore, cClipboard,
                       ulTag == COPY_DEVICE   ? CLIPBOARD_DEVICE
                       : ulTag == COPY_OUTPUT ? CLIPBOARD_OUTPUT_CHANNEL
                                              : CLIPBOARD_INPUT_CHANNEL,
                       ulChannel, cDevice.m_cMutex, cImage, cInfo);
    if constexpr (requires { cClipboard.m_ulDeviceType; })
        cClipboard.m_ulDeviceType = cDevice.m_ulDeviceType;
    return true;
}
} // namespace ChannelMenuEntries
