#include "devices/jux/JuxDeviceInfo.h"

#include "core/CXPArchive.h"

#include <cstring>

namespace
{
constexpr uint32_t DEVICE_INFO_VERSION = 2;
constexpr uint32_t VERSION_WITHOUT_ADDRESS = 1;
constexpr size_t TAIL_OFFSET = offsetof(JuxDeviceInfo, ucMAC);
constexpr size_t TAIL_END = offsetof(JuxDeviceInfo, aucPadding2);
constexpr size_t OLD_TAIL_END = offsetof(JuxDeviceInfo, ucIPMode);
constexpr size_t OLD_SKIPPED_BYTES = 10;
} // namespace

void vSerialiseJuxDeviceInfo(JuxDeviceInfo& cInfo, CXPArchive& cArchive)
{
    uint32_t ulVersion = DEVICE_INFO_VERSION;
    if (!cArchive.bSerialise(ulVersion))
        return;
    auto* pchBytes = reinterpret_cast<uint8_t*>(&cInfo);
    if (cArchive.bIsStoring())
    {
        cArchive.bWriteBytes(pchBytes, JuxDeviceInfo::NAME_BYTES);
        cArchive.bWriteBytes(pchBytes + TAIL_OFFSET, TAIL_END - TAIL_OFFSET);
        return;
    }
    if (!cArchive.bIsLoading())
        return;
    if (ulVersion == DEVICE_INFO_VERSION &&
        cArchive.bEnsureRemaining(JuxDeviceInfo::NAME_BYTES + TAIL_END - TAIL_OFFSET))
    {
        cArchive.bReadBytes(pchBytes, JuxDeviceInfo::NAME_BYTES);
        cArchive.bReadBytes(pchBytes + TAIL_OFFSET, TAIL_END - TAIL_OFFSET);
    }
    else if (ulVersion == VERSION_WITHOUT_ADDRESS &&
             cArchive.bEnsureRemaining(JuxDeviceInfo::NAME_BYTES + OLD_TAIL_END - TAIL_OFFSET + OLD_SKIPPED_BYTES))
    {
        uint8_t aucSkipped[OLD_SKIPPED_BYTES] = {};
        cArchive.bReadBytes(pchBytes, JuxDeviceInfo::NAME_BYTES);
        cArchive.bReadBytes(pchBytes + TAIL_OFFSET, OLD_TAIL_END - TAIL_OFFSET);
        cArchive.bReadBytes(aucSkipped, OLD_SKIPPED_BYTES);
        cInfo.ucIPMode = 0;
        std::memset(cInfo.aucIPAddress, 0, sizeof(cInfo.aucIPAddress));
        cInfo.ucIPPrefixLength = 0;
    }
}
