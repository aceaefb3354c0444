#include "devices/hul/HulDeviceMemoryInfo.h"

#include "core/CXPArchive.h"
#include "devices/DeviceMemoryInfoLinks.h"

namespace
{
constexpr int32_t VERSION_WRITTEN = 2;
constexpr int32_t VERSION_WITHOUT_LINKS = 1;
constexpr uint32_t BYTES_WITHOUT_LINKS = sizeof(HulDeviceMemoryInfo) - HulDeviceMemoryInfo::NUM_CHANNELS;
} // namespace

void vSerialiseHulDeviceMemoryInfo(HulDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    int32_t lVersion = VERSION_WRITTEN;
    if (!cArchive.bSerialise(lVersion))
        return;
    const bool bWithoutLinks = cArchive.bIsLoading() && lVersion == VERSION_WITHOUT_LINKS;
    if (cArchive.bIsLoading() && ((!bWithoutLinks && lVersion != VERSION_WRITTEN) ||
                                  !cArchive.bEnsureRemaining(bWithoutLinks ? BYTES_WITHOUT_LINKS : sizeof(cInfo))))
        return;
    cArchive.bSerialise(cInfo.ucName);
    cArchive.bSerialise(cInfo.ucChannelNames);
    cArchive.bSerialise(cInfo.ulSampleRate);
    cArchive.bSerialise(cInfo.ulReserved1);
    if (bWithoutLinks)
        vLinkEachChannelAlone(cInfo);
    else
        cArchive.bSerialise(cInfo.ucLinkMasks);
    cArchive.bSerialise(cInfo.ulRecallFlags);
    cArchive.bSerialise(cInfo.ulReserved2);
    cArchive.bSerialise(cInfo.ucMemVersion);
    cArchive.bSerialise(cInfo.ucReserved3);
}
