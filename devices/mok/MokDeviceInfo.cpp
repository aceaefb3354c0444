#include "devices/mok/MokDeviceInfo.h"

#include "devices/DeviceInfoArchive.h"

void vSerialiseMokDeviceInfo(MokDeviceInfo& cInfo, CXPArchive& cArchive)
{
    vSerialiseDeviceInfoRecord(cInfo, cArchive);
}
