#pragma once

#include "core/CXPArchive.h"

#include <cstddef>
#include <cstdint>

// The archive form of a device-information record whose name is followed by two unused bytes and the MAC
// address: int32 version 1, the name bytes, then the bytes from the MAC address to ulTailEnd (the record's end
// unless it ends in padding); the two unused bytes are not stored. Loading reads the rest only for version 1 and
// only when the whole record remains; a record cut short fails the archive and leaves the record as it was.
template <typename TInfo>
void vSerialiseDeviceInfoRecord(TInfo& cInfo, CXPArchive& cArchive, size_t ulTailEnd = sizeof(TInfo))
{
    constexpr int32_t VERSION_WRITTEN = 1;
    constexpr size_t TAIL_OFFSET = offsetof(TInfo, ucMAC);
    const size_t ulTailBytes = ulTailEnd - TAIL_OFFSET;
    int32_t lVersion = VERSION_WRITTEN;
    if (!cArchive.bSerialise(lVersion))
        return;
    auto* pchBytes = reinterpret_cast<uint8_t*>(&cInfo);
    if (cArchive.bIsStoring())
    {
        cArchive.bWriteBytes(pchBytes, TInfo::NAME_BYTES);
        cArchive.bWriteBytes(pchBytes + TAIL_OFFSET, ulTailBytes);
        return;
    }
    if (!cArchive.bIsLoading() || lVersion != VERSION_WRITTEN ||
        !cArchive.bEnsureRemaining(TInfo::NAME_BYTES + ulTailBytes))
        return;
    cArchive.bReadBytes(pchBytes, TInfo::NAME_BYTES);
    cArchive.bReadBytes(pchBytes + TAIL_OFFSET, ulTailBytes);
}
