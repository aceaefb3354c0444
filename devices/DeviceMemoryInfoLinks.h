#pragma once

#include <cstdint>

// The link masks of a memory-information record written before records carried them: every channel stands
// alone, its mask holding only its own bit, counted within its kind (inputs first, then outputs).
template <typename TInfo> void vLinkEachChannelAlone(TInfo& cInfo)
{
    for (uint32_t ulChannel = 0; ulChannel < TInfo::NUM_CHANNELS; ++ulChannel)
    {
        const uint32_t ulBit = ulChannel < TInfo::NUM_INPUTS ? ulChannel : ulChannel - TInfo::NUM_INPUTS;
        cInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << ulBit);
    }
}
