#include "devices/rav/RavDeviceMemoryInfo.h"

#include "devices/MemoryInfoArchive.h"

// Version 1 ended before the link masks; version 2 held the whole record, as version 3 does.
void vSerialiseRavDeviceMemoryInfo(RavDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    if (ulSerialiseMemoryInfoRecord(
            cInfo, cArchive, {cTailFrom<RavDeviceMemoryInfo>(offsetof(RavDeviceMemoryInfo, ucLinkMasks)), {}}) == 1)
        vLinkEachChannelAlone(cInfo);
}
