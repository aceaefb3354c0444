/*
 * Passes the offset of ucIPMode, 84, as the end of what the shared routine archives.
 */
#include "devices/wux/WuxDeviceInfo.h"

#include "devices/DeviceInfoArchive.h"

void vSerialiseWuxDeviceInfo(WuxDeviceInfo& cInfo, CXPArchive& cArchive)
{
    ulSerialiseDeviceInfoRecord(cInfo, cArchive, offsetof(WuxDeviceInfo, ucIPMode));
}
