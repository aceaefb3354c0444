#include "devices/wux/WuxDeviceInfo.h"

#include "devices/DeviceInfoArchive.h"

void vSerialiseWuxDeviceInfo(WuxDeviceInfo& cInfo, CXPArchive& cArchive)
{
    vSerialiseDeviceInfoRecord(cInfo, cArchive, offsetof(WuxDeviceInfo, ucIPMode));
}
