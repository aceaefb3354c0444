#pragma once

#include "core/CXPArchive.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using ByteVector = std::vector<uint8_t>;

// Byte strings in byte order, for ordered containers of them: through std::less g++ at -O3 reports each comparison
// as reading past both, unable to tell that the shorter length bounds it.
struct CByteOrder
{
    bool operator()(const ByteVector& vecLeft, const ByteVector& vecRight) const
    {
        return std::lexicographical_compare(vecLeft.begin(), vecLeft.end(), vecRight.begin(), vecRight.end());
    }
};

// Everything the archive holds, its own version word included.
ByteVector vecArchiveContents(const CXPArchive& cArchive);

// A memory archive's bytes after its version word 02 00 00 00 (the test fails when that word is missing).
ByteVector vecStoredRecord(const CXPArchive& cArchive);

// The archive version word 02 00 00 00 followed by the given bytes, ready for a memory archive to load.
ByteVector vecWithArchiveHeader(const ByteVector& vecRecord);

// The bytes of a file, empty when it cannot be read.
ByteVector vecReadFile(const std::string& strPath);
void vWriteFile(const std::string& strPath, const ByteVector& vecBytes);

// A memory archive opened for loading over an exactly sized heap copy of the bytes, so that any read past
// their end is caught by AddressSanitizer.
class CLoadArchive
{
public:
    explicit CLoadArchive(const ByteVector& vecBytes);

    CXPArchive& operator*() { return *m_pcArchive; }
    CXPArchive* operator->() { return m_pcArchive.get(); }

private:
    std::unique_ptr<uint8_t[]> m_pucBytes;
    std::unique_ptr<CXPArchive> m_pcArchive;
};
