// The actions of a wall panel (CONTROL_PANEL_ITEM) that name this Wux unit: preset recalls, gain changes,
// routing changes and source selections. The wall panel has told the unit itself, so the actions change only the
// copy, through the dispatcher as changes from the unit. Counts that do not fit the payload drop the whole item.
#include "devices/wux/CWuxDevice.h"

#include "devices/UnitWords.h"
#include "devices/wux/WuxCodes.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t ITEM_PRESET_RECALL = 1;
constexpr uint32_t ITEM_GAIN_CHANGE = 2;
constexpr uint32_t ITEM_ROUTING_CHANGE = 3;
constexpr uint32_t ITEM_SOURCE_SELECT = 4;
// The count word sits directly before its entries, at 68 for a list starting at 72; gain items
// keep the same arrangement at 80 and 84.
constexpr uint32_t LIST_COUNT_AT = 68;
constexpr uint32_t LIST_AT = 72;
constexpr uint32_t GAIN_COUNT_AT = 80;
constexpr uint32_t GAIN_LIST_AT = 84;
constexpr uint32_t PRESET_ENTRY_BYTES = 10;
constexpr uint32_t CHANGE_ENTRY_BYTES = 26;
// A target ends after its input word, 18 + 4 = 22 bytes; a change entry has the mute word as well,
// which makes 26.
constexpr uint32_t TARGET_BYTES = 22;
// Offsets within an entry, after the 6-byte MAC address and a word not used.
constexpr uint32_t ENTRY_PRESET = 6;
constexpr uint32_t ENTRY_KIND = 10;
constexpr uint32_t ENTRY_CHANNEL = 14;
constexpr uint32_t ENTRY_INPUT = 18;
constexpr uint32_t ENTRY_MUTE = 22;
constexpr uint32_t KIND_CHANNEL = 0;
constexpr uint32_t KIND_MATRIX = 1;

// The entries that a count at ulCountAt announces from ulFirst on; false when they do not all fit.
bool bEntriesFit(uint32_t ulPayloadLength, const uint8_t* pchPayload, uint32_t ulCountAt, uint32_t ulFirst,
                 uint32_t ulBytes, uint32_t& ulCount)
{
    // This test must come first: it keeps the subtraction below from wrapping and, as each
    // caller's count lies just before ulFirst, makes the count readable.
    if (ulPayloadLength < ulFirst)
        return false;
    ulCount = ulWord(pchPayload, ulCountAt);
    // Dividing the room instead of multiplying the count avoids an overflow with a huge count. A
    // 150-byte payload with 26-byte entries from 72 has room for 78 / 26 = 3, so a count of 4 is
    // refused.
    return ulCount <= (ulPayloadLength - ulFirst) / ulBytes;
}
} // namespace

// Reads the item's kind from the word at 4, checks the announced lists against the payload length,
// then walks the entries and applies those carrying this unit's MAC address. Entries for other
// units, and channels out of range, are skipped without dropping the rest. An unknown kind does
// nothing.
void CWuxDevice::vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The kind occupies bytes 4 to 7, so a shorter payload cannot even be sorted by kind.
    if (ulPayloadLength < 8)
        return;
    // Each entry begins with a MAC address, so the entry's own start can be compared directly.
    const auto fnIsMine = [this](const uint8_t* pchEntry)
    { return std::memcmp(pchEntry, m_cMACAddress.data(), m_cMACAddress.size()) == 0; };
    // The channel comes from the payload and is checked before it is made signed and handed to
    // vApplyFromUnit.
    const auto fnIsChannel = [](uint32_t ulChannel) { return ulChannel < MAX_CHANNELS; };
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    uint32_t ulCount = 0;
    switch (ulWord(pchPayload, 4))
    {
    case ITEM_PRESET_RECALL:
        if (!bEntriesFit(ulPayloadLength, pchPayload, LIST_COUNT_AT, LIST_AT, PRESET_ENTRY_BYTES, ulCount))
            return;
        for (uint32_t ulEntry = 0; ulEntry < ulCount; ++ulEntry)
        {
            const uint8_t* pchEntry = pchPayload + LIST_AT + ulEntry * PRESET_ENTRY_BYTES;
            if (fnIsMine(pchEntry))
                vApplyPresetRecall(ulWord(pchEntry, ENTRY_PRESET));
        }
        return;
    case ITEM_GAIN_CHANGE:
    {
        // The gain is the last word but one, after the entries.
        if (!bEntriesFit(ulPayloadLength, pchPayload, GAIN_COUNT_AT, GAIN_LIST_AT, CHANGE_ENTRY_BYTES, ulCount) ||
            ulPayloadLength < GAIN_LIST_AT + 8)
            return;
        // One gain serves all entries of the item. With a single entry the list ends at 84 + 26 =
        // 110, and in a 118-byte payload the gain is read from 118 - 8 = 110.
        const auto lGain = static_cast<int32_t>(ulWord(pchPayload, ulPayloadLength - 8));
        for (uint32_t ulEntry = 0; ulEntry < ulCount; ++ulEntry)
        {
            const uint8_t* pchEntry = pchPayload + GAIN_LIST_AT + ulEntry * CHANGE_ENTRY_BYTES;
            const uint32_t ulChannel = ulWord(pchEntry, ENTRY_CHANNEL);
            if (!fnIsMine(pchEntry) || !fnIsChannel(ulChannel))
                continue;
            const auto lChannel = static_cast<int32_t>(ulChannel);
            // Kind 0 changes the channel's own gain, kind 1 the matrix point between the entry's
            // input and the channel. Any other kind is passed over.
            if (ulWord(pchEntry, ENTRY_KIND) == KIND_CHANNEL)
            {
                vApplyFromUnit(lChannel, OBJECT_GAIN, WuxCodes::GAIN_LEVEL, 0, 0, VALUE_GAIN, lGain);
                std::printf("GIR_GAIN_CHANGE_ITEM DeviceID = %d, gain = %d\n", lDevice, lGain);
            }
            else if (ulWord(pchEntry, ENTRY_KIND) == KIND_MATRIX)
            {
                // A matrix point needs its source too: this device's ID and the input number,
                // where the channel gain above passes zeros.
                vApplyFromUnit(lChannel, OBJECT_MATRIX_GAIN, WuxCodes::GAIN_LEVEL, lDevice,
                               static_cast<int32_t>(ulWord(pchEntry, ENTRY_INPUT)), VALUE_GAIN, lGain);
                std::printf("GIR_GAIN_CHANGE_ITEM DeviceID = %d, matrix gain = %d\n", lDevice, lGain);
            }
        }
        return;
    }
    case ITEM_ROUTING_CHANGE:
        if (!bEntriesFit(ulPayloadLength, pchPayload, LIST_COUNT_AT, LIST_AT, CHANGE_ENTRY_BYTES, ulCount))
            return;
        // Unlike a gain item, each entry here brings its own value, the mute word at its end.
        for (uint32_t ulEntry = 0; ulEntry < ulCount; ++ulEntry)
        {
            const uint8_t* pchEntry = pchPayload + LIST_AT + ulEntry * CHANGE_ENTRY_BYTES;
            const uint32_t ulChannel = ulWord(pchEntry, ENTRY_CHANNEL);
            if (!fnIsMine(pchEntry) || !fnIsChannel(ulChannel))
                continue;
            const auto lChannel = static_cast<int32_t>(ulChannel);
            const auto lInput = static_cast<int32_t>(ulWord(pchEntry, ENTRY_INPUT));
            const auto lMute = static_cast<int32_t>(ulWord(pchEntry, ENTRY_MUTE));
            if (ulWord(pchEntry, ENTRY_KIND) == KIND_CHANNEL)
            {
                vApplyFromUnit(lChannel, OBJECT_GAIN, WuxCodes::GAIN_MUTE, 0, 0, VALUE_FLAG, lMute);
                std::printf("GIR_ROUTING_CHANGE_ITEM DeviceID = %d, mute = %d\n", lDevice, lMute);
            }
            else if (ulWord(pchEntry, ENTRY_KIND) == KIND_MATRIX)
            {
                vApplyFromUnit(lChannel, OBJECT_MATRIX_GAIN, WuxCodes::GAIN_MUTE, lDevice, lInput, VALUE_FLAG, lMute);
                std::printf("GIR_ROUTING_CHANGE_ITEM DeviceID = %d, op=%d, ip=%d, matrix mute = %d\n", lDevice,
                            lChannel, lInput, lMute);
            }
        }
        return;
    case ITEM_SOURCE_SELECT:
    {
        uint32_t ulOutputs = 0;
        if (!bEntriesFit(ulPayloadLength, pchPayload, LIST_COUNT_AT, LIST_AT, TARGET_BYTES, ulOutputs))
            return;
        // The second list follows the first directly, its count ahead of its entries. With two
        // outputs the count lies at 72 + 2 * 22 = 116 and the on states start at 120. The first
        // check has bounded ulOutputs, so this offset stays within the payload.
        const uint32_t ulOnAt = LIST_AT + ulOutputs * TARGET_BYTES;
        uint32_t ulOnStates = 0;
        if (!bEntriesFit(ulPayloadLength, pchPayload, ulOnAt, ulOnAt + 4, TARGET_BYTES, ulOnStates))
            return;
        std::printf("GIR_SOURCE_SELECT_ITEM numOutputs = %d\n", static_cast<int>(ulOutputs));
        std::printf("GIR_SOURCE_SELECT_ITEM numOnStates = %d\n", static_cast<int>(ulOnStates));
        // The first list names the outputs to set, the second the output and input pairs to be
        // heard. An output found only in the second list is not touched.
        for (uint32_t ulTarget = 0; ulTarget < ulOutputs; ++ulTarget)
        {
            const uint8_t* pchTarget = pchPayload + LIST_AT + ulTarget * TARGET_BYTES;
            const uint32_t ulOutput = ulWord(pchTarget, ENTRY_CHANNEL);
            if (!fnIsMine(pchTarget) || !fnIsChannel(ulOutput))
                continue;
            // Every input of a named output is written, not just the listed ones, so the selection
            // replaces the former routing. If only input 2 is on for an output, input 2 gets mute
            // 0 and the other inputs get mute 1.
            for (uint32_t ulInput = 0; ulInput < WuxProcObjs::NUM_INPUTS; ++ulInput)
            {
                bool bOn = false;
                // Stops at the first match, so a pair listed twice has the same effect as one
                // listed once. With no on states at all, the output has all its inputs muted.
                for (uint32_t ulOn = 0; ulOn < ulOnStates && !bOn; ++ulOn)
                {
                    const uint8_t* pchOn = pchPayload + ulOnAt + 4 + ulOn * TARGET_BYTES;
                    bOn = fnIsMine(pchOn) && ulWord(pchOn, ENTRY_CHANNEL) == ulOutput &&
                          ulWord(pchOn, ENTRY_INPUT) == ulInput;
                }
                // The list says what is on, while the matrix stores a mute, hence the inversion.
                const int32_t lMute = bOn ? 0 : 1;
                vApplyFromUnit(static_cast<int32_t>(ulOutput), OBJECT_MATRIX_GAIN, WuxCodes::GAIN_MUTE, lDevice,
                               static_cast<int32_t>(ulInput), VALUE_FLAG, lMute);
                std::printf("GIR_SOURCE_SELECT_ITEM routing change DeviceID = %d, op=%d, ip=%d, matrix mute = %d\n",
                            lDevice, static_cast<int>(ulOutput), static_cast<int>(ulInput), lMute);
            }
        }
        return;
    }
    default:
        return;
    }
}
