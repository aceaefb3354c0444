#pragma once

#include "core/CXPString.h"
#include "core/Identifiers.h"

#include <cstdint>
#include <memory>
#include <vector>

class CXPArchive;

// One device's part of a snapshot: the device's own image of its settings.
class CSnapshotEntry
{
public:
    static constexpr uint8_t BLOB_VERSION = 1;

    CSnapshotEntry() = default;
    // An image taken from an archive's contents. Devices store it with a length one byte longer than the
    // archive; the image holds that byte as a trailing zero, so the stored length never runs past it.
    CSnapshotEntry(int32_t lDeviceID, const void* pchArchiveBytes, uint32_t ulLength);

    int32_t m_lDeviceID = 0;
    uint8_t m_ucVersion = BLOB_VERSION;
    std::vector<uint8_t> m_cImage;
};

// One stored state of every device that took part.
class CSnapshot
{
public:
    // Empty, with the given name and a new random GUID.
    explicit CSnapshot(const CXPString& strName);

    // Archive form: int32 version 1, the GUID, the entry count, per entry its device id and its record, then
    // the name. False for another version or a damaged record.
    bool bSerialise(CXPArchive& cArchive);
    // Entry form: int32 version 1, device id, the blob version byte, the image length and the image. False for
    // another version or a length that runs past the end.
    static bool bSerialiseEntry(CSnapshotEntry& cEntry, CXPArchive& cArchive);

    CXPString m_strName;
    GUID m_cGUID{};
    std::vector<std::unique_ptr<CSnapshotEntry>> m_cEntries;
};
