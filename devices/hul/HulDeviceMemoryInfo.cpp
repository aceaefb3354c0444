#include "devices/hul/HulDeviceMemoryInfo.h"

#include "devices/MemoryInfoArchive.h"

// Version 1 held every field but the link masks.
void vSerialiseHulDeviceMemoryInfo(HulDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    constexpr size_t LINKS = offsetof(HulDeviceMemoryInfo, ucLinkMasks);
    if (ulSerialiseMemoryInfoRecord(cInfo, cArchive, {{LINKS, LINKS + HulDeviceMemoryInfo::NUM_CHANNELS}}) == 1)
        vLinkEachChannelAlone(cInfo);
}
