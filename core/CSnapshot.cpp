/*
 * Saves and restores a snapshot through one archive whose mode picks the direction, so a single
 * routine describes the layout for both. Control runs from the snapshot's version and GUID through
 * the counted entries to the name, with bSerialiseEntry handling one device record at a time.
 * Field order is the format: a step moved or dropped on one side puts later reads out of step.
 */
#include "core/CSnapshot.h"

#include "core/CXPArchive.h"

#include <cstring>

namespace
{
constexpr int32_t SNAPSHOT_VERSION = 1;
constexpr int32_t ENTRY_VERSION = 1;
// A stored entry at its smallest: the outer device id, then version, device id, blob version and length.
constexpr uint32_t MIN_ENTRY_SIZE = 17;
} // namespace

// The length is widened before the 1 is added, so the largest uint32 cannot wrap to 0. Ten archive
// bytes give an eleven-byte image whose last byte stays 0.
CSnapshotEntry::CSnapshotEntry(int32_t lDeviceID, const void* pchArchiveBytes, uint32_t ulLength)
    : m_lDeviceID(lDeviceID), m_cImage(static_cast<size_t>(ulLength) + 1, 0)
{
    if (ulLength > 0)
        std::memcpy(m_cImage.data(), pchArchiveBytes, ulLength);
}

CSnapshot::CSnapshot(const CXPString& strName) : m_strName(strName)
{
    vGenerateGUID(m_cGUID, false);
}

bool CSnapshot::bSerialiseEntry(CSnapshotEntry& cEntry, CXPArchive& cArchive)
{
    int32_t lVersion = ENTRY_VERSION;
    if (!cArchive.bSerialise(lVersion) || lVersion != ENTRY_VERSION || !cArchive.bSerialise(cEntry.m_lDeviceID) ||
        !cArchive.bSerialise(cEntry.m_ucVersion))
        return false;
    if (cArchive.bIsStoring())
        return cArchive.bWrite(static_cast<int32_t>(cEntry.m_cImage.size())) &&
               cArchive.bWriteBytes(cEntry.m_cImage.data(), cEntry.m_cImage.size());

    uint32_t ulLength = 0;
    // With a record size of 1 the count is checked as bytes against what remains, so a damaged
    // length fails before the image is allocated.
    if (!cArchive.bReadCount(ulLength, 1))
        return false;
    cEntry.m_cImage.assign(ulLength, 0);
    return cArchive.bReadBytes(cEntry.m_cImage.data(), cEntry.m_cImage.size());
}

bool CSnapshot::bSerialise(CXPArchive& cArchive)
{
    int32_t lVersion = SNAPSHOT_VERSION;
    if (!cArchive.bSerialise(lVersion) || lVersion != SNAPSHOT_VERSION)
        return false;
    vSerialiseGUID(m_cGUID, cArchive);
    if (!cArchive.bIsGood())
        return false;

    if (cArchive.bIsStoring())
    {
        if (!cArchive.bWrite(static_cast<int32_t>(m_cEntries.size())))
            return false;
        for (const std::unique_ptr<CSnapshotEntry>& pcEntry : m_cEntries)
            if (!cArchive.bWrite(pcEntry->m_lDeviceID) || !bSerialiseEntry(*pcEntry, cArchive))
                return false;
    }
    else
    {
        uint32_t ulCount = 0;
        // An entry takes at least 4 + 4 + 4 + 1 + 4 = 17 bytes, so a count of 3 needs 51 bytes
        // left before the loop starts.
        if (!cArchive.bReadCount(ulCount, MIN_ENTRY_SIZE))
            return false;
        for (uint32_t ulIndex = 0; ulIndex < ulCount; ++ulIndex)
        {
            // The entry record repeats the device id; its own copy is the one kept.
            int32_t lDeviceID = 0;
            auto pcEntry = std::make_unique<CSnapshotEntry>();
            if (!cArchive.bRead(lDeviceID) || !bSerialiseEntry(*pcEntry, cArchive))
                return false;
            // Reached only by a fully read entry; after a later failure the entries added before
            // it stay.
            m_cEntries.push_back(std::move(pcEntry));
        }
    }
    return m_strName.bSerialise(cArchive);
}
