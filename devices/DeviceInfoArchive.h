#pragma once

#include "core/CXPArchive.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// An older version of a device-information record's archive form: its tail ended at member offset ulTailEnd and
// was followed by ulSkipped bytes that nothing reads.
struct DeviceInfoOlderTail
{
    size_t ulTailEnd = 0;
    size_t ulSkipped = 0;
};

// The archive form of a device-information record whose name is followed by two unused bytes and the MAC
// address: a 32-bit version, the name bytes, then the bytes from the MAC address to ulTailEnd (the record's end
// unless it ends in padding); the two unused bytes are not stored. The version written follows the older ones
// cOlder gives (version 1 when there are none). Loading reads the rest only for one of these versions and only
// when its whole record remains; a record cut short fails the archive and leaves the record as it was. Answers
// the version loaded; 0 when storing or when nothing was read.
template <typename TInfo>
uint32_t ulSerialiseDeviceInfoRecord(TInfo& cInfo, CXPArchive& cArchive, size_t ulTailEnd = sizeof(TInfo),
                                     std::initializer_list<DeviceInfoOlderTail> cOlder = {})
{
    constexpr size_t TAIL_OFFSET = offsetof(TInfo, ucMAC);
    const auto ulWritten = static_cast<uint32_t>(cOlder.size() + 1);
    uint32_t ulVersion = ulWritten;
    if (!cArchive.bSerialise(ulVersion))
        return 0;
    auto* pchBytes = reinterpret_cast<uint8_t*>(&cInfo);
    if (cArchive.bIsStoring())
    {
        cArchive.bWriteBytes(pchBytes, TInfo::NAME_BYTES);
        cArchive.bWriteBytes(pchBytes + TAIL_OFFSET, ulTailEnd - TAIL_OFFSET);
        return 0;
    }
    if (!cArchive.bIsLoading() || ulVersion < 1 || ulVersion > ulWritten)
        return 0;
    const DeviceInfoOlderTail cTail =
        ulVersion == ulWritten ? DeviceInfoOlderTail{ulTailEnd, 0} : cOlder.begin()[ulVersion - 1];
    if (!cArchive.bEnsureRemaining(TInfo::NAME_BYTES + cTail.ulTailEnd - TAIL_OFFSET + cTail.ulSkipped))
        return 0;
    cArchive.bReadBytes(pchBytes, TInfo::NAME_BYTES);
    cArchive.bReadBytes(pchBytes + TAIL_OFFSET, cTail.ulTailEnd - TAIL_OFFSET);
    std::vector<uint8_t> vecSkipped(cTail.ulSkipped);
    cArchive.bReadBytes(vecSkipped.data(), vecSkipped.size());
    return ulVersion;
}
