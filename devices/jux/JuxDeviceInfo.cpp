#include "devices/jux/JuxDeviceInfo.h"

#include "devices/DeviceInfoArchive.h"
#include "devices/MemoryInfoArchive.h"

// Version 1 ended after the mode bytes, with 10 bytes nothing reads, and held no address fields.
void vSerialiseJuxDeviceInfo(JuxDeviceInfo& cInfo, CXPArchive& cArchive)
{
    constexpr DeviceInfoOlderTail WITHOUT_ADDRESS{offsetof(JuxDeviceInfo, ucIPMode), 10};
    if (ulSerialiseDeviceInfoRecord(cInfo, cArchive, offsetof(JuxDeviceInfo, aucPadding2), {WITHOUT_ADDRESS}) == 1)
        vZeroFields(cInfo.ucIPMode, cInfo.aucIPAddress, cInfo.ucIPPrefixLength);
}
