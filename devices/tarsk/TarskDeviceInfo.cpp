#include "devices/tarsk/TarskDeviceInfo.h"

#include "devices/DeviceInfoArchive.h"

void vSerialiseTarskDeviceInfo(TarskDeviceInfo& cInfo, CXPArchive& cArchive)
{
    // The two bytes of padding at the record's end are not stored.
    ulSerialiseDeviceInfoRecord(cInfo, cArchive, offsetof(TarskDeviceInfo, aucPadding2));
}
