#include "devices/wux/WuxDeviceMemoryInfo.h"

#include "core/CXPArchive.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace
{
constexpr uint32_t VERSION_WRITTEN = 4;
constexpr uint32_t VERSION_WITHOUT_FIR_WORDS = 1;

uint64_t ulFieldBytes(uint32_t ulVersion)
{
    if (ulVersion == VERSION_WITHOUT_FIR_WORDS)
        return offsetof(WuxDeviceMemoryInfo, usFIROutputWords);
    if (ulVersion < VERSION_WRITTEN)
        return offsetof(WuxDeviceMemoryInfo, ucModuleOrder);
    return sizeof(WuxDeviceMemoryInfo);
}
} // namespace

void vSerialiseWuxDeviceMemoryInfo(WuxDeviceMemoryInfo& cInfo, CXPArchive& cArchive)
{
    uint32_t ulVersion = VERSION_WRITTEN;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && (ulVersion < VERSION_WITHOUT_FIR_WORDS || ulVersion > VERSION_WRITTEN ||
                                  !cArchive.bEnsureRemaining(ulFieldBytes(ulVersion))))
        return;
    cArchive.bSerialise(cInfo.ucName);
    cArchive.bSerialise(cInfo.ucChannelNames);
    cArchive.bSerialise(cInfo.ulSampleRate);
    cArchive.bSerialise(cInfo.ulSecondWord);
    cArchive.bSerialise(cInfo.ulRecallFlags);
    cArchive.bSerialise(cInfo.ulFIRFlags);
    cArchive.bSerialise(cInfo.ucFirstByte);
    cArchive.bSerialise(cInfo.ucRoutingMode);
    cArchive.bSerialise(cInfo.ucFIRMode);
    cArchive.bSerialise(cInfo.ucFIROutputMask);
    if (ulVersion > VERSION_WITHOUT_FIR_WORDS)
        cArchive.bSerialise(cInfo.usFIROutputWords);
    if (ulVersion == VERSION_WRITTEN)
    {
        cArchive.bSerialise(cInfo.ucModuleOrder);
        return;
    }
    // Older records carry no FIR configuration that this family can use.
    cInfo.ulFIRFlags = 0;
    cInfo.ucFIRMode = 0;
    cInfo.ucFIROutputMask = 0;
    std::fill(std::begin(cInfo.usFIROutputWords), std::end(cInfo.usFIROutputWords), 0);
}
