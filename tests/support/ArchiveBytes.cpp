/*
 * Helpers that turn archives into byte vectors for comparison, and bytes back into archives that
 * can be loaded. A stored record is preceded by a four-byte header, which vecStoredRecord checks
 * and strips and vecWithArchiveHeader puts back.
 */
#include "support/ArchiveBytes.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

ByteVector vecArchiveContents(const CXPArchive& cArchive)
{
    uint32_t ulLength = 0;
    const auto pchContents = cArchive.pchGetContents(ulLength);
    if (!pchContents)
        return {};
    const auto* pucBytes = reinterpret_cast<const uint8_t*>(pchContents.get());
    return ByteVector(pucBytes, pucBytes + ulLength);
}

ByteVector vecStoredRecord(const CXPArchive& cArchive)
{
    const ByteVector vecContents = vecArchiveContents(cArchive);
    const ByteVector vecHeader = {0x02, 0x00, 0x00, 0x00};
    // EXPECT does not end the function, so the size is tested again before four bytes are read.
    EXPECT_GE(vecContents.size(), vecHeader.size());
    if (vecContents.size() < vecHeader.size())
        return {};
    EXPECT_EQ(ByteVector(vecContents.begin(), vecContents.begin() + 4), vecHeader);
    return ByteVector(vecContents.begin() + 4, vecContents.end());
}

ByteVector vecWithArchiveHeader(const ByteVector& vecRecord)
{
    // The vector starts zeroed, so only the header's first byte needs setting.
    ByteVector vecBytes(4 + vecRecord.size());
    vecBytes[0] = 0x02;
    std::copy(vecRecord.begin(), vecRecord.end(), vecBytes.begin() + 4);
    return vecBytes;
}

ByteVector vecReadFile(const std::string& strPath)
{
    // A file that cannot be opened yields an empty vector, not an error.
    std::ifstream cFile(strPath, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(cFile), std::istreambuf_iterator<char>());
}

void vWriteFile(const std::string& strPath, const ByteVector& vecBytes)
{
    std::ofstream cFile(strPath, std::ios::binary | std::ios::trunc);
    cFile.write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
}

CLoadArchive::CLoadArchive(const ByteVector& vecBytes) : m_pucBytes(std::make_unique<uint8_t[]>(vecBytes.size()))
{
    // The object keeps its own copy, filled before the archive is built on it.
    std::copy(vecBytes.begin(), vecBytes.end(), m_pucBytes.get());
    m_pcArchive = std::make_unique<CXPArchive>(m_pucBytes.get(), static_cast<uint32_t>(vecBytes.size()));
}
