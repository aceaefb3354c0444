#include "devices/rav/RavDeviceInfo.h"

#include "core/CXPArchive.h"

namespace
{
constexpr int32_t VERSION_WRITTEN = 1;
// Everything after the name and its two reserved bytes.
constexpr uint32_t TAIL_OFFSET = offsetof(RavDeviceInfo, ucMAC);
constexpr uint32_t TAIL_BYTES = sizeof(RavDeviceInfo) - TAIL_OFFSET;
} // namespace

void vSerialiseRavDeviceInfo(RavDeviceInfo& cInfo, CXPArchive& cArchive)
{
    int32_t lVersion = VERSION_WRITTEN;
    if (!cArchive.bSerialise(lVersion))
        return;
    auto* pchBytes = reinterpret_cast<uint8_t*>(&cInfo);
    if (cArchive.bIsStoring())
    {
        cArchive.bWriteBytes(pchBytes, RavDeviceInfo::NAME_BYTES);
        cArchive.bWriteBytes(pchBytes + TAIL_OFFSET, TAIL_BYTES);
        return;
    }
    if (!cArchive.bIsLoading() || lVersion != VERSION_WRITTEN ||
        !cArchive.bEnsureRemaining(RavDeviceInfo::NAME_BYTES + TAIL_BYTES))
        return;
    cArchive.bReadBytes(pchBytes, RavDeviceInfo::NAME_BYTES);
    cArchive.bReadBytes(pchBytes + TAIL_OFFSET, TAIL_BYTES);
}
