#pragma once

#include "devsim/CSimRecord.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Fields of a settings image that several simulated families write alike from the program's records.
namespace SimSettingsFields
{
// A crossover's lowest frequency, where a record's 0 (10 Hz and below) puts it.
inline constexpr uint32_t LOWEST_XOVER_HZ = 1000;

// A text into its field, cut to leave its terminator, the rest of the field zeroed.
inline void vPutText(uint8_t* pchField, uint32_t ulSize, const std::string& strText)
{
    std::fill_n(pchField, ulSize, 0);
    std::copy_n(strText.begin(), std::min<size_t>(strText.size(), ulSize - 1), pchField);
}

// A filter record {gain, frequency, Q, type, index, bypass, lock} into an EQ band's slot or, with bXover, a
// crossover filter's.
inline void vPutFilter(uint8_t* pchSlot, const uint8_t* pchFields, bool bXover)
{
    const uint32_t ulFrequency = CSimRecord::ulReadWord(pchFields + 4);
    CSimRecord::vPutWord(pchSlot, bXover && ulFrequency == 0 ? LOWEST_XOVER_HZ : ulFrequency);
    if (bXover)
    {
        pchSlot[4] = pchFields[12];
        pchSlot[5] = pchFields[20];
        pchSlot[6] = pchFields[21];
        return;
    }
    std::copy_n(pchFields, 4, pchSlot + 4);
    std::copy_n(pchFields + 8, 4, pchSlot + 8);
    pchSlot[12] = pchFields[12];
    pchSlot[13] = pchFields[20];
    pchSlot[14] = pchFields[21];
}

// A gain record {level, flags, lock, second level, third level} into a gain block's slot {levels, flags, lock}.
inline void vPutGain(uint8_t* pchSlot, const uint8_t* pchFields)
{
    std::copy_n(pchFields, 4, pchSlot);
    std::copy_n(pchFields + 6, 8, pchSlot + 4);
    pchSlot[12] = pchFields[4];
    pchSlot[13] = pchFields[5];
}

// A compressor record {threshold, ratio, attack, release, knee, flag}: the slot keeps the ratio after the times.
inline void vPutCompressor(uint8_t* pchSlot, const uint8_t* pchFields)
{
    std::copy_n(pchFields, 4, pchSlot);
    std::copy_n(pchFields + 8, 8, pchSlot + 4);
    std::copy_n(pchFields + 4, 4, pchSlot + 12);
    std::copy_n(pchFields + 16, 5, pchSlot + 16);
}

// A dynamic band record {index, gain, frequency, Q, type, threshold, ratio, attack, release, knee, filter mode,
// bypass, second byte, third byte} into the band's slot {threshold, attack, release, ratio, knee, third byte,
// frequency, gain, Q, type, bypass, second byte, filter mode}.
inline void vPutDynamicBand(uint8_t* pchSlot, const uint8_t* pchFields)
{
    std::copy_n(pchFields + 20, 4, pchSlot);
    std::copy_n(pchFields + 28, 8, pchSlot + 4);
    std::copy_n(pchFields + 24, 4, pchSlot + 12);
    std::copy_n(pchFields + 36, 4, pchSlot + 16);
    pchSlot[20] = pchFields[46];
    std::copy_n(pchFields + 8, 4, pchSlot + 24);
    std::copy_n(pchFields + 4, 4, pchSlot + 28);
    std::copy_n(pchFields + 12, 4, pchSlot + 32);
    pchSlot[36] = pchFields[16];
    pchSlot[37] = pchFields[44];
    pchSlot[38] = pchFields[45];
    std::copy_n(pchFields + 40, 4, pchSlot + 40);
}

// The device name record {u32 field size, the name in its field} as the name field of a device information of that
// size, cut so that its terminator fits; empty for a record that does not hold its own size.
inline std::vector<uint8_t> achDeviceNameField(const std::vector<uint8_t>& achPayload, uint32_t ulFieldSize)
{
    if (achPayload.size() < 4 || CSimRecord::ulReadWord(achPayload.data()) != achPayload.size() - 4)
        return {};
    std::vector<uint8_t> achName(ulFieldSize, 0);
    std::copy_n(achPayload.begin() + 4, std::min<size_t>(achPayload.size() - 4, ulFieldSize - 1), achName.begin());
    return achName;
}

// The names record {byte count, every channel's name} of a unit without a routing mode into a memory information.
inline bool bTakeNamesOnly(std::span<uint8_t> achInfo, const std::vector<uint8_t>& achPayload, uint32_t ulChannels,
                           uint32_t ulNameSize, uint32_t ulNamesAt)
{
    const uint32_t ulNamesSize = ulChannels * ulNameSize;
    if (achPayload.size() != 4 + ulNamesSize || CSimRecord::ulReadWord(achPayload.data()) != ulNamesSize)
        return false;
    std::copy_n(achPayload.begin() + 4, ulNamesSize, achInfo.begin() + ulNamesAt);
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
        achInfo[ulNamesAt + (ulChannel + 1) * ulNameSize - 1] = 0;
    return true;
}

// The names record {byte count, every channel's name, routing mode} into a memory information.
inline bool bTakeChannelNames(std::span<uint8_t> achInfo, const std::vector<uint8_t>& achPayload, uint32_t ulChannels,
                              uint32_t ulNameSize, uint32_t ulNamesAt, uint32_t ulRoutingModeAt)
{
    const uint32_t ulNamesSize = ulChannels * ulNameSize;
    if (achPayload.size() != 4 + ulNamesSize + 1 || CSimRecord::ulReadWord(achPayload.data()) != ulNamesSize + 1)
        return false;
    std::copy_n(achPayload.begin() + 4, ulNamesSize, achInfo.begin() + ulNamesAt);
    // Each name ends inside its field, whatever arrived.
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
        achInfo[ulNamesAt + (ulChannel + 1) * ulNameSize - 1] = 0;
    achInfo[ulRoutingModeAt] = achPayload.back();
    return true;
}

// The links record, a mask byte a channel, into a memory information.
inline bool bTakeLinks(std::span<uint8_t> achInfo, const std::vector<uint8_t>& achPayload, uint32_t ulChannels,
                       uint32_t ulLinksAt)
{
    if (achPayload.size() != ulChannels)
        return false;
    std::copy(achPayload.begin(), achPayload.end(), achInfo.begin() + ulLinksAt);
    return true;
}
} // namespace SimSettingsFields
