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
