#include "devices/rav/RavDeviceMemoryInfo.h"

#include "core/CXPArchive.h"
#include "devices/DeviceMemoryInfoLinks.h"

#include <cstddef>

namespace
{
constexpr int32_t VERSION_WRITTEN = 3;
constexpr int32_t VERSION_WITHOUT_LINKS = 1;
constexpr uint32_t BYTES_WITHOUT_LINKS = offsetof(RavDeviceMemoryInfo, ucLinkMasks);
} // namespace

void vSerialiseRavDeviceMemoryInfo(RavDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    int32_t lVersion = VERSION_WRITTEN;
    if (!cArchive.bSerialise(lVersion))
        return;
    if (cArchive.bIsLoading())
    {
        if (lVersion != VERSION_WITHOUT_LINKS && lVersion != 2 && lVersion != VERSION_WRITTEN)
            return;
        const uint64_t ulBytes = lVersion == VERSION_WITHOUT_LINKS ? BYTES_WITHOUT_LINKS : sizeof(cInfo);
        if (!cArchive.bEnsureRemaining(ulBytes))
            return;
    }
    cArchive.bSerialise(cInfo.ucName);
    cArchive.bSerialise(cInfo.ucChannelNames);
    cArchive.bSerialise(cInfo.ulSampleRate);
    cArchive.bSerialise(cInfo.ulReserved1);
    cArchive.bSerialise(cInfo.ulRecallFlags);
    cArchive.bSerialise(cInfo.ulReserved2);
    cArchive.bSerialise(cInfo.ucMemVersion);
    cArchive.bSerialise(cInfo.ucRoutingMode);
    cArchive.bSerialise(cInfo.ucReserved3);
    if (cArchive.bIsLoading() && lVersion == VERSION_WITHOUT_LINKS)
    {
        vLinkEachChannelAlone(cInfo);
        return;
    }
    cArchive.bSerialise(cInfo.ucLinkMasks);
    cArchive.bSerialise(cInfo.ucReserved4);
}
