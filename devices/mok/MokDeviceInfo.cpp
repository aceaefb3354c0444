/*
 * Loads or saves a unit's information record through the shared serialiser.
 */
#include "devices/mok/MokDeviceInfo.h"

#include "devices/DeviceInfoArchive.h"

void vSerialiseMokDeviceInfo(MokDeviceInfo& cInfo, CXPArchive& cArchive)
{
    ulSerialiseDeviceInfoRecord(cInfo, cArchive);
}
