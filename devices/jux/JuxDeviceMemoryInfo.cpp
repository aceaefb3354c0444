/*
 * Reads or writes the settings header, handing over its three mask arrays as columns.
 */
#include "devices/jux/JuxDeviceMemoryInfo.h"

#include "devices/MemoryInfoArchive.h"

void vSerialiseJuxDeviceMemoryInfo(JuxDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    vSerialiseMaskColumnsRecord(cInfo, cArchive, cInfo.ucLinkMasks, cInfo.ucMasks2, cInfo.ucMasks3);
}
