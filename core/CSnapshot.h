#pragma once

#include "core/CXPString.h"
#include "core/Identifiers.h"

#include <cstdint>
#include <memory>
#include <vector>

// One device's part of a snapshot: the device's own image of its settings.
class CSnapshotEntry
{
public:
    int32_t m_lDeviceID = 0;
    uint8_t m_ucVersion = 1;
    std::vector<uint8_t> m_cImage;
};

// One stored state of every device that took part.
class CSnapshot
{
public:
    // Empty, with the given name and a new random GUID.
    explicit CSnapshot(const CXPString& strName);

    CXPString m_strName;
    GUID m_cGUID{};
    std::vector<std::unique_ptr<CSnapshotEntry>> m_cEntries;
};
