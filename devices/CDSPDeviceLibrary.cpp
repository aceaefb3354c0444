// A library of presets taken into a device and sent to its unit, alike in every family: only the slots the file
// carries change, and the unit is told of each of them, stored or deleted.
#include "devices/CDSPDevice.h"

#include "devices/CommsMessageIDs.h"

#include <algorithm>

uint32_t CDSPDevice::ulCountLibraryPresets(std::span<const uint8_t> abFile, uint32_t ulCarried)
{
    const std::span<const uint8_t> abCarried = abFile.first(std::min<size_t>(ulCarried, abFile.size()));
    return static_cast<uint32_t>(std::count_if(abCarried.begin(), abCarried.end(), [](uint8_t b) { return b != 0; }));
}

void CDSPDevice::vTakeLibraryPresets(std::span<uint8_t> abStored, std::span<const uint8_t> abFile, uint32_t ulCarried,
                                     uint32_t ulDeleteTimeout,
                                     const std::function<void(uint32_t ulSlot, bool bStored)>& fnTake)
{
    const auto ulSlots = static_cast<uint32_t>(std::min({size_t{ulCarried}, abStored.size(), abFile.size()}));
    std::copy_n(abFile.begin(), ulSlots, abStored.begin());
    for (uint32_t ulSlot = 0; ulSlot < ulSlots; ++ulSlot)
    {
        const bool bStored = abFile[ulSlot] != 0;
        fnTake(ulSlot, bStored);
        if (bStored)
            continue;
        // The deletes differ only in their index: each must stay queued.
        vQueueDeviceMessage(DELETE_PRESET,
                            {static_cast<uint8_t>(ulSlot), static_cast<uint8_t>(ulSlot >> 8),
                             static_cast<uint8_t>(ulSlot >> 16), static_cast<uint8_t>(ulSlot >> 24)},
                            ulDeleteTimeout, true);
    }
}
