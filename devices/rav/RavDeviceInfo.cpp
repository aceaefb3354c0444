/*
 * Saves or loads a unit's record through the shared serialiser, whose result is not needed here.
 */
#include "devices/rav/RavDeviceInfo.h"

#include "devices/DeviceInfoArchive.h"

void vSerialiseRavDeviceInfo(RavDeviceInfo& cInfo, CXPArchive& cArchive)
{
    ulSerialiseDeviceInfoRecord(cInfo, cArchive);
}
