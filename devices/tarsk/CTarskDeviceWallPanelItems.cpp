// The actions of a wall panel (CONTROL_PANEL_ITEM) that name this Tarsk unit: preset recalls, gain changes,
// routing changes and source selections. The wall panel has told the unit itself, so the actions change only the
// copy, through the dispatcher with sending off. Counts that do not fit the payload drop the whole item.
#include "devices/UnitWords.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/tarsk/TarskCodes.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t ITEM_PRESET_RECALL = 1;
constexpr uint32_t ITEM_GAIN_CHANGE = 2;
constexpr uint32_t ITEM_ROUTING_CHANGE = 3;
constexpr uint32_t ITEM_SOURCE_SELECT = 4;
// A 6-byte MAC address and the preset word: 6 + 4 = 10.
constexpr uint32_t PRESET_ENTRY_BYTES = 10;
// A change entry is a 22-byte target followed by the mute word at offset 22, hence 26 bytes.
constexpr uint32_t CHANGE_ENTRY_BYTES = 26;
constexpr uint32_t TARGET_BYTES = 22;
// Offsets within a change entry or a target, after the 6-byte MAC address and a word not used.
constexpr uint32_t TARGET_KIND = 10;
constexpr uint32_t TARGET_OUTPUT = 14;
constexpr uint32_t TARGET_INPUT = 18;
constexpr uint32_t ENTRY_MUTE = 22;
constexpr uint32_t KIND_OUTPUT = 0;
// The two matrix kinds are handed on as object codes without translation, so these values cannot
// be renumbered freely.
constexpr uint32_t KIND_LOCAL_MATRIX = 1;
constexpr uint32_t KIND_NETWORK_MATRIX = 12;

// Where a count at ulCountAt says ulCount entries of ulBytes start at ulFirst: false when they do not all fit.
bool bEntriesFit(uint32_t ulPayloadLength, const uint8_t* pchPayload, uint32_t ulCountAt, uint32_t ulFirst,
                 uint32_t ulBytes, uint32_t& ulCount)
{
    // Guards the subtraction below against wrapping round. It also covers reading the count,
    // because every caller places the count word directly before ulFirst.
    if (ulPayloadLength < ulFirst)
        return false;
    ulCount = ulWord(pchPayload, ulCountAt);
    // Dividing the space left, rather than multiplying the count, keeps a huge count from
    // overflowing. With 100 bytes, entries from 72 and 26 bytes each, 28 / 26 = 1: one entry fits,
    // two do not.
    return ulCount <= (ulPayloadLength - ulFirst) / ulBytes;
}
} // namespace

// Reads the item type and walks its entries, applying those that carry this unit's MAC address and
// skipping the rest. Since the changes are made with sending off, vSetParameter does not report
// the gains back to the wall panels. An unknown type is ignored.
void CTarskDevice::vHandleWallPanelItem(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The type word occupies bytes 4 to 7, so eight bytes are the least that can be read.
    if (ulPayloadLength < 8)
        return;
    const uint32_t ulType = ulWord(pchPayload, 4);
    // Compares the start of an entry with this unit's address. The entry must already be known to
    // lie inside the payload, which bEntriesFit settles before each loop.
    const auto fnIsMine = [this](const uint8_t* pchEntry)
    { return std::memcmp(pchEntry, m_cMACAddress.data(), m_cMACAddress.size()) == 0; };
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    uint32_t ulCount = 0;
    switch (ulType)
    {
    case ITEM_PRESET_RECALL:
        if (!bEntriesFit(ulPayloadLength, pchPayload, 68, 72, PRESET_ENTRY_BYTES, ulCount))
            return;
        for (uint32_t ulEntry = 0; ulEntry < ulCount; ++ulEntry)
        {
            const uint8_t* pchEntry = pchPayload + 72 + ulEntry * PRESET_ENTRY_BYTES;
            // The preset word follows the address directly at offset 6, unlike the change entries,
            // whose fields start at 10. Entry 2 begins at 72 + 2 * 10 = 92 and has its word at 98.
            if (fnIsMine(pchEntry))
                vApplyPresetRecall(ulWord(pchEntry, 6));
        }
        return;
    case ITEM_GAIN_CHANGE:
    {
        // The gain is the last word but one, after the entries.
        if (!bEntriesFit(ulPayloadLength, pchPayload, 80, 84, CHANGE_ENTRY_BYTES, ulCount) || ulPayloadLength < 84 + 8)
            return;
        // One gain serves every entry of the item. With a single entry the list ends at 84 + 26 =
        // 110, and in a payload of 118 bytes the gain is read at 118 - 8 = 110.
        const auto lGain = static_cast<int32_t>(ulWord(pchPayload, ulPayloadLength - 8));
        for (uint32_t ulEntry = 0; ulEntry < ulCount; ++ulEntry)
        {
            const uint8_t* pchEntry = pchPayload + 84 + ulEntry * CHANGE_ENTRY_BYTES;
            const uint32_t ulKind = ulWord(pchEntry, TARGET_KIND);
            if (!fnIsMine(pchEntry) ||
                (ulKind != KIND_OUTPUT && ulKind != KIND_LOCAL_MATRIX && ulKind != KIND_NETWORK_MATRIX))
                continue;
            const auto lOutput = static_cast<int32_t>(ulWord(pchEntry, TARGET_OUTPUT));
            if (ulKind == KIND_OUTPUT)
            {
                std::printf("GIR_GAIN_CHANGE_ITEM DeviceID = %d, gain = %d\n", lDevice, lGain);
                // An output gain has no matrix input, so both fields that name the source are 0.
                // The matrix kinds below fill them with this device and the input number.
                vApplyFromUnit(lOutput, OBJECT_GAIN, TarskCodes::GAIN_LEVEL, 0, 0, VALUE_GAIN, lGain);
                continue;
            }
            std::printf(ulKind == KIND_LOCAL_MATRIX ? "GIR_GAIN_CHANGE_ITEM DeviceID = %d, local matrix gain = %d\n"
                                                    : "GIR_GAIN_CHANGE_ITEM DeviceID = %d, network matrix gain = %d\n",
                        lDevice, lGain);
            vApplyFromUnit(lOutput, static_cast<int32_t>(ulKind), TarskCodes::GAIN_LEVEL, lDevice,
                           static_cast<int32_t>(ulWord(pchEntry, TARGET_INPUT)), VALUE_GAIN, lGain);
        }
        return;
    }
    case ITEM_ROUTING_CHANGE:
        if (!bEntriesFit(ulPayloadLength, pchPayload, 68, 72, CHANGE_ENTRY_BYTES, ulCount))
            return;
        for (uint32_t ulEntry = 0; ulEntry < ulCount; ++ulEntry)
        {
            const uint8_t* pchEntry = pchPayload + 72 + ulEntry * CHANGE_ENTRY_BYTES;
            const uint32_t ulKind = ulWord(pchEntry, TARGET_KIND);
            if (!fnIsMine(pchEntry))
                continue;
            const auto lOutput = static_cast<int32_t>(ulWord(pchEntry, TARGET_OUTPUT));
            const auto lInput = static_cast<int32_t>(ulWord(pchEntry, TARGET_INPUT));
            // Any nonzero word counts as muted and is reduced to 1, the form a flag value takes
            // here.
            const int32_t lMute = ulWord(pchEntry, ENTRY_MUTE) != 0 ? 1 : 0;
            // An entry of another kind falls through both tests and is skipped, without ending the
            // loop for those after it.
            if (ulKind == KIND_OUTPUT)
            {
                std::printf("GIR_ROUTING_CHANGE_ITEM DeviceID = %d, mute = %d\n", lDevice, lMute);
                vApplyFromUnit(lOutput, OBJECT_GAIN, TarskCodes::GAIN_MUTE, 0, 0, VALUE_FLAG, lMute);
            }
            else if (ulKind == KIND_LOCAL_MATRIX || ulKind == KIND_NETWORK_MATRIX)
            {
                std::printf(ulKind == KIND_LOCAL_MATRIX
                                ? "GIR_ROUTING_CHANGE_ITEM DeviceID = %d, op=%d, ip=%d, local matrix mute = %d\n"
                                : "GIR_ROUTING_CHANGE_ITEM DeviceID = %d, op=%d, ip=%d, network matrix mute = %d\n",
                            lDevice, lOutput, lInput, lMute);
                vApplyFromUnit(lOutput, static_cast<int32_t>(ulKind), TarskCodes::GAIN_MUTE, lDevice, lInput,
                               VALUE_FLAG, lMute);
            }
        }
        return;
    // Carries two lists of targets: the outputs to be switched, then the crosspoints that are to
    // be on. Together they describe the complete source choice of each listed output.
    case ITEM_SOURCE_SELECT:
    {
        uint32_t ulOutputs = 0;
        if (!bEntriesFit(ulPayloadLength, pchPayload, 68, 72, TARGET_BYTES, ulOutputs))
            return;
        // The second count comes right after the first list, so its place is known only once the
        // first list has been checked. Two outputs put it at 72 + 2 * 22 = 116, with the on states
        // from 120.
        const uint32_t ulOnAt = 72 + ulOutputs * TARGET_BYTES;
        uint32_t ulOnStates = 0;
        if (!bEntriesFit(ulPayloadLength, pchPayload, ulOnAt, ulOnAt + 4, TARGET_BYTES, ulOnStates))
            return;
        std::printf("GIR_SOURCE_SELECT_ITEM numOutputs = %d\n", static_cast<int>(ulOutputs));
        std::printf("GIR_SOURCE_SELECT_ITEM numOnStates = %d\n", static_cast<int>(ulOnStates));
        for (uint32_t ulTarget = 0; ulTarget < ulOutputs; ++ulTarget)
        {
            const uint8_t* pchTarget = pchPayload + 72 + ulTarget * TARGET_BYTES;
            if (!fnIsMine(pchTarget))
                continue;
            const uint32_t ulOutput = ulWord(pchTarget, TARGET_OUTPUT);
            // Every network input of the output is set, not just the listed ones: an input without
            // an on state is muted. An empty second list therefore mutes all of them.
            for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
            {
                bool bOn = false;
                // Stops at the first match, so a crosspoint listed twice has the same effect as
                // one listed once.
                for (uint32_t ulOn = 0; ulOn < ulOnStates && !bOn; ++ulOn)
                {
                    const uint8_t* pchOn = pchPayload + ulOnAt + 4 + ulOn * TARGET_BYTES;
                    // An on state counts only if address, matrix kind, output and input all agree.
                    // Entries for the local matrix are passed over.
                    bOn = fnIsMine(pchOn) && ulWord(pchOn, TARGET_KIND) == KIND_NETWORK_MATRIX &&
                          ulWord(pchOn, TARGET_OUTPUT) == ulOutput && ulWord(pchOn, TARGET_INPUT) == ulInput;
                }
                std::printf("GIR_SOURCE_SELECT_ITEM routing change DeviceID = %d, op=%d, ip=%d, network matrix "
                            "mute = %d\n",
                            lDevice, static_cast<int>(ulOutput), static_cast<int>(ulInput), bOn ? 0 : 1);
                // The sense is reversed on the way: on becomes mute 0, off becomes mute 1.
                vApplyFromUnit(static_cast<int32_t>(ulOutput), OBJECT_CROSSPOINT, TarskCodes::GAIN_MUTE, lDevice,
                               static_cast<int32_t>(ulInput), VALUE_FLAG, bOn ? 0 : 1);
            }
        }
        return;
    }
    default:
        return;
    }
}
