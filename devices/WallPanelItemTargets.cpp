/*
 * Decodes a wall-panel action's payload into lists of targets. The item type read at the front
 * picks the entry size and the place of the list, and one list reader then serves every type,
 * checking each count against the room left before it reads an entry. Its end position lets a
 * second list follow the first.
 */
#include "devices/WallPanelItemTargets.h"
#include "devices/UnitWords.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t TYPE_AT = 4;
constexpr uint32_t LIST_AT = 68;
constexpr uint32_t GAIN_LIST_AT = 80;
// Each entry opens with six address bytes, and words follow: one makes 10 bytes, four make 22 and
// five make 26.
constexpr uint32_t PRESET_ENTRY_BYTES = 10;
constexpr uint32_t CHANGE_ENTRY_BYTES = 26;
constexpr uint32_t SOURCE_ENTRY_BYTES = 22;
// Behind the gain-change entries: the gain, then a word not used.
constexpr uint32_t GAIN_TAIL_BYTES = 8;

// The count at ulCountAt and its entries behind it; false when they do not all fit before ulEnd. ulNext is then
// where the list ends.
bool bReadList(const uint8_t* pchPayload, uint32_t ulEnd, uint32_t ulCountAt, uint32_t ulEntryBytes,
               std::vector<WallPanelItemTarget>& cList, uint32_t& ulNext)
{
    // Comparing before subtracting keeps the difference from wrapping when the count would lie
    // beyond the end.
    if (ulCountAt > ulEnd || ulEnd - ulCountAt < 4)
        return false;
    const uint32_t ulCount = ulWord(pchPayload, ulCountAt);
    const uint32_t ulFirst = ulCountAt + 4;
    // Dividing the room avoids the overflow that multiplying a huge count could cause, and it
    // bounds the resize below. With ulEnd 100, ulCountAt 68 and 10-byte entries, 28 bytes remain
    // and at most 2 entries pass.
    if (ulCount > (ulEnd - ulFirst) / ulEntryBytes)
        return false;
    cList.resize(ulCount);
    for (uint32_t ulEntry = 0; ulEntry < ulCount; ++ulEntry)
    {
        const uint8_t* pchEntry = pchPayload + ulFirst + ulEntry * ulEntryBytes;
        WallPanelItemTarget& cTarget = cList[ulEntry];
        std::copy_n(pchEntry, cTarget.aucMACAddress.size(), cTarget.aucMACAddress.begin());
        // The entry size stands for the layout. The longer entries also have a word at offset 6,
        // which is left unread.
        if (ulEntryBytes == PRESET_ENTRY_BYTES)
        {
            cTarget.ulPreset = ulWord(pchEntry, 6);
            continue;
        }
        cTarget.ulKind = ulWord(pchEntry, 10);
        cTarget.ulChannel = ulWord(pchEntry, 14);
        cTarget.ulInput = ulWord(pchEntry, 18);
        if (ulEntryBytes == CHANGE_ENTRY_BYTES)
            cTarget.ulMute = ulWord(pchEntry, 22);
    }
    ulNext = ulFirst + ulCount * ulEntryBytes;
    return true;
}
} // namespace

bool bReadWallPanelItemTargets(uint32_t ulPayloadLength, const uint8_t* pchPayload, WallPanelItemTargets& cItem)
{
    if (ulPayloadLength < TYPE_AT + 4)
        return false;
    // Drops what an earlier read left in cItem. A later failure can still leave the type, or a
    // source selection's first list, filled in, so the contents count only when the result is
    // true.
    cItem = WallPanelItemTargets();
    cItem.ulType = ulWord(pchPayload, TYPE_AT);
    uint32_t ulNext = 0;
    switch (cItem.ulType)
    {
    case WallPanelItemTargets::PRESET_RECALL:
        return bReadList(pchPayload, ulPayloadLength, LIST_AT, PRESET_ENTRY_BYTES, cItem.cTargets, ulNext);
    case WallPanelItemTargets::GAIN_CHANGE:
        // The tail is found from the payload's end, not from the list's, and the length test keeps
        // that subtraction from wrapping. An empty list needs at least 80 + 4 + 8 = 92 bytes.
        if (ulPayloadLength < GAIN_TAIL_BYTES || !bReadList(pchPayload, ulPayloadLength - GAIN_TAIL_BYTES, GAIN_LIST_AT,
                                                            CHANGE_ENTRY_BYTES, cItem.cTargets, ulNext))
            return false;
        cItem.lGain = static_cast<int32_t>(ulWord(pchPayload, ulPayloadLength - GAIN_TAIL_BYTES));
        return true;
    case WallPanelItemTargets::ROUTING_CHANGE:
        return bReadList(pchPayload, ulPayloadLength, LIST_AT, CHANGE_ENTRY_BYTES, cItem.cTargets, ulNext);
    case WallPanelItemTargets::SOURCE_SELECT:
        // The second list starts where the first ended, so the reads must run in this order; &&
        // guarantees it and skips the second after a failure.
        return bReadList(pchPayload, ulPayloadLength, LIST_AT, SOURCE_ENTRY_BYTES, cItem.cTargets, ulNext) &&
               bReadList(pchPayload, ulPayloadLength, ulNext, SOURCE_ENTRY_BYTES, cItem.cOnStates, ulNext);
    default:
        return false;
    }
}
