#include "devices/jux/JuxDeviceMemoryInfo.h"

#include "core/CXPArchive.h"

namespace
{
constexpr uint32_t MEMORY_INFO_VERSION = 1;
} // namespace

void vSerialiseJuxDeviceMemoryInfo(JuxDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    uint32_t ulVersion = MEMORY_INFO_VERSION;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && (ulVersion != MEMORY_INFO_VERSION || !cArchive.bEnsureRemaining(sizeof(cInfo))))
        return;
    cArchive.bSerialise(cInfo.ucName);
    cArchive.bSerialise(cInfo.ucChannelNames);
    cArchive.bSerialise(cInfo.ulSampleRate);
    cArchive.bSerialise(cInfo.ulReserved1);
    cArchive.bSerialise(cInfo.ulRecallFlags);
    cArchive.bSerialise(cInfo.ulReserved2);
    cArchive.bSerialise(cInfo.ucMemVersion);
    cArchive.bSerialise(cInfo.ucRoutingMode);
    cArchive.bSerialise(cInfo.ucReserved3);
    for (uint32_t ulChannel = 0; ulChannel < JuxDeviceMemoryInfo::NUM_CHANNELS; ++ulChannel)
    {
        cArchive.bSerialise(cInfo.ucLinkMasks[ulChannel]);
        cArchive.bSerialise(cInfo.ucMasks2[ulChannel]);
        cArchive.bSerialise(cInfo.ucMasks3[ulChannel]);
    }
    cArchive.bSerialise(cInfo.ucReserved4);
}
