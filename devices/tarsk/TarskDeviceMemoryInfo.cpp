/*
 * Archives the settings header, passing its three mask arrays on for per-output storage.
 */
#include "devices/tarsk/TarskDeviceMemoryInfo.h"

#include "devices/MemoryInfoArchive.h"

void vSerialiseTarskDeviceMemoryInfo(TarskDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    vSerialiseMaskColumnsRecord(cInfo, cArchive, cInfo.ulLinkMasks, cInfo.ulMasks2, cInfo.ulMasks3);
}
