#include "devices/mok/MokDeviceMemoryInfo.h"

#include "core/CXPArchive.h"
#include "devices/DeviceMemoryInfoLinks.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace
{
constexpr uint32_t VERSION_WRITTEN = 4;
constexpr uint32_t VERSION_WITHOUT_LINKS = 1;
constexpr uint32_t BYTES_WITHOUT_LINKS = offsetof(MokDeviceMemoryInfo, ucLinkMasks);

void vClearFIRConfiguration(MokDeviceMemoryInfo& cInfo)
{
    cInfo.ulFIRConfigFlags = 0;
    cInfo.ucFIRMode = 0;
    cInfo.ucFIRUsedChannels = 0;
    std::fill(std::begin(cInfo.sFIRDelayCompensation), std::end(cInfo.sFIRDelayCompensation), 0);
}
} // namespace

void vSerialiseMokDeviceMemoryInfo(MokDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    uint32_t ulVersion = VERSION_WRITTEN;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading())
    {
        if (ulVersion < VERSION_WITHOUT_LINKS || ulVersion > VERSION_WRITTEN)
            return;
        const uint64_t ulBytes = ulVersion == VERSION_WITHOUT_LINKS ? BYTES_WITHOUT_LINKS : sizeof(cInfo);
        if (!cArchive.bEnsureRemaining(ulBytes))
            return;
    }
    cArchive.bSerialise(cInfo.cName);
    cArchive.bSerialise(cInfo.cChannelNames);
    cArchive.bSerialise(cInfo.ulSampleRate);
    cArchive.bSerialise(cInfo.ulDeviceWord);
    cArchive.bSerialise(cInfo.ulRecallFlags);
    cArchive.bSerialise(cInfo.ulFIRConfigFlags);
    cArchive.bSerialise(cInfo.ucMemVersion);
    cArchive.bSerialise(cInfo.ucRoutingMode);
    cArchive.bSerialise(cInfo.ucFIRMode);
    cArchive.bSerialise(cInfo.ucFIRUsedChannels);
    if (cArchive.bIsLoading() && ulVersion == VERSION_WITHOUT_LINKS)
    {
        vLinkEachChannelAlone(cInfo);
        vClearFIRConfiguration(cInfo);
        return;
    }
    cArchive.bSerialise(cInfo.ucLinkMasks);
    cArchive.bSerialise(cInfo.sFIRDelayCompensation);
    if (cArchive.bIsLoading() && ulVersion != VERSION_WRITTEN)
        vClearFIRConfiguration(cInfo);
}
