#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

// The memory information the unit sends of settings set ulSet (0 the current settings, from 1 a stored preset), taken
// into its record; a preset's recall flags and memory version are printed. True when the current settings arrived
// with a new byte pucLayout (the family's routing or naming byte; none where null): its editor lays out afresh.
template <class TInfo, class TPresets>
bool bTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo, TInfo& cCurrent, TPresets& acPresets,
                         std::type_identity_t<uint8_t TInfo::*> pucLayout)
{
    TInfo& cInfo = ulSet == 0 ? cCurrent : acPresets[ulSet - 1];
    const uint8_t ucOldLayout = pucLayout != nullptr ? cInfo.*pucLayout : 0;
    std::memcpy(&cInfo, pchInfo, sizeof(TInfo));
    if (ulSet != 0)
    {
        std::printf("Preset %u, recall flags = %x, MemVersion=%d\n", ulSet, cInfo.ulRecallFlags,
                    static_cast<int>(cInfo.ucMemVersion));
        return false;
    }
    return pucLayout != nullptr && cInfo.*pucLayout != ucOldLayout;
}
