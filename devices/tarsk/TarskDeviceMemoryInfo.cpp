#include "devices/tarsk/TarskDeviceMemoryInfo.h"

#include "core/CXPArchive.h"

namespace
{
constexpr uint32_t VERSION = 1;
} // namespace

void vSerialiseTarskDeviceMemoryInfo(TarskDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    uint32_t ulVersion = VERSION;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && (ulVersion != VERSION || !cArchive.bEnsureRemaining(sizeof(cInfo))))
        return;
    cArchive.bSerialise(cInfo.ucName);
    cArchive.bSerialise(cInfo.ucChannelNames);
    cArchive.bSerialise(cInfo.ulSampleRate);
    cArchive.bSerialise(cInfo.ulReserved1);
    cArchive.bSerialise(cInfo.ulRecallFlags);
    cArchive.bSerialise(cInfo.ulReserved2);
    cArchive.bSerialise(cInfo.ucMemVersion);
    cArchive.bSerialise(cInfo.ucNamingByte);
    cArchive.bSerialise(cInfo.ucReserved3);
    for (uint32_t ulOutput = 0; ulOutput < TarskDeviceMemoryInfo::NUM_OUTPUTS; ++ulOutput)
    {
        cArchive.bSerialise(cInfo.ulLinkMasks[ulOutput]);
        cArchive.bSerialise(cInfo.ulMasks2[ulOutput]);
        cArchive.bSerialise(cInfo.ulMasks3[ulOutput]);
    }
    cArchive.bSerialise(cInfo.ucReserved4);
}
