/*
 * Archives the Hul record through the serialiser shared by device-information records.
 */
#include "devices/hul/HulDeviceInfo.h"

#include "devices/DeviceInfoArchive.h"

void vSerialiseHulDeviceInfo(HulDeviceInfo& cInfo, CXPArchive& cArchive)
{
    ulSerialiseDeviceInfoRecord(cInfo, cArchive);
}
