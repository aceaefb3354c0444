#pragma once

#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"

#include <optional>
#include <utility>
#include <vector>

// Wall-panel item messages as a panel sends them, for the processor families whose items carry a 60-byte name.
namespace WallPanelItemBytes
{
// The MAC address of the unit under test and of another unit.
inline const ByteVector MINE = {0x00, 0x1C, 0x91, 0x00, 0x00, 0x07};
inline const ByteVector OTHER = {0x00, 0x1C, 0x91, 0x00, 0x00, 0x08};

// A target entry: MAC, a word not used, kind, channel, input and, for a gain or routing entry, the mute word.
inline ByteVector vecTarget(const ByteVector& vecMAC, uint32_t ulKind, uint32_t ulChannel, uint32_t ulInput,
                            std::optional<uint32_t> ulMute = std::nullopt)
{
    CByteBuilder cEntry;
    cEntry.cAddBytes(vecMAC).cAddInt32(0).cAddInt32(ulKind).cAddInt32(ulChannel).cAddInt32(ulInput);
    if (ulMute)
        cEntry.cAddInt32(*ulMute);
    return cEntry;
}

// An item of the type: a word not used, the type and the 60-byte name, then the lists from byte 68.
inline CByteBuilder cItemHead(uint32_t ulType)
{
    return std::move(CByteBuilder().cAddInt32(0).cAddInt32(ulType).cAddChars("Stage").cAddRepeated(55, 0));
}

inline ByteVector vecList(uint32_t ulType, const std::vector<ByteVector>& vecEntries)
{
    CByteBuilder cItem = cItemHead(ulType);
    cItem.cAddInt32(static_cast<int64_t>(vecEntries.size()));
    for (const ByteVector& vecEntry : vecEntries)
        cItem.cAddBytes(vecEntry);
    return cItem;
}

inline ByteVector vecGainItem(int32_t lGain, const std::vector<ByteVector>& vecEntries)
{
    CByteBuilder cItem = cItemHead(2);
    cItem.cAddRepeated(12, 0).cAddInt32(static_cast<int64_t>(vecEntries.size()));
    for (const ByteVector& vecEntry : vecEntries)
        cItem.cAddBytes(vecEntry);
    return cItem.cAddInt32(lGain).cAddInt32(0);
}

inline ByteVector vecSourceItem(const std::vector<ByteVector>& vecOutputs, const std::vector<ByteVector>& vecOnStates)
{
    ByteVector vecItem = vecList(4, vecOutputs);
    CByteBuilder cOn;
    cOn.cAddInt32(static_cast<int64_t>(vecOnStates.size()));
    for (const ByteVector& vecEntry : vecOnStates)
        cOn.cAddBytes(vecEntry);
    const ByteVector vecOn = cOn;
    vecItem.insert(vecItem.end(), vecOn.begin(), vecOn.end());
    return vecItem;
}
} // namespace WallPanelItemBytes
