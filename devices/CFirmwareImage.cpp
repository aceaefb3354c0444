/*
 * Reads a whole firmware file into memory and hands it out in blocks; one block counter gives both
 * the read offset and the progress. Blocks can be taken only after bOpen has succeeded. The
 * pointers handed out lead into the held image, so they end with vClose, the next bOpen or the
 * object.
 */
#include "devices/CFirmwareImage.h"

#include "core/CFileSystemPath.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>

CFirmwareImage::~CFirmwareImage()
{
    vClose();
}

bool CFirmwareImage::bOpen(const std::wstring& strPath, uint32_t ulBlockSize)
{
    vClose();
    if (ulBlockSize == 0)
        return false;
    m_ulBlockSize = ulBlockSize;
    m_strPath = strPath;
    m_ulNextBlock = 0;

    // Opened at the end, so that tellg gives the length.
    std::ifstream cFile(CFileSystemPath(strPath).pchGetPath(), std::ios::binary | std::ios::ate);
    if (!cFile)
        return false;
    const std::streamoff lEnd = cFile.tellg();
    // Lengths travel as 32-bit words; a file that does not fit one cannot be sent.
    if (lEnd < 0 || static_cast<uint64_t>(lEnd) > std::numeric_limits<uint32_t>::max())
        return false;
    const uint32_t ulLength = static_cast<uint32_t>(lEnd);
    auto pchImage = std::make_unique<uint8_t[]>(ulLength);
    cFile.seekg(0);
    if (!cFile.read(reinterpret_cast<char*>(pchImage.get()), ulLength))
        return false;
    m_pchImage = std::move(pchImage);
    m_ulImageLength = ulLength;
    std::printf("Starting Firmware upgrade\n");
    return true;
}

const uint8_t* CFirmwareImage::pchGetNextHostDataBlock(uint32_t& ulLength)
{
    std::printf("pchGetNextHostDataBlock\n");
    if (m_bLastBlock || !m_pchImage)
    {
        ulLength = 0;
        return nullptr;
    }
    const uint64_t ulOffset = static_cast<uint64_t>(m_ulNextBlock) * m_ulBlockSize;
    // With blocks of 1000, an image of 2500 bytes ends with 500 bytes from offset 2000. One of
    // 2000 bytes ends with an empty third block whose pointer is not null, so null marks the end,
    // not length 0.
    if (ulOffset + m_ulBlockSize > m_ulImageLength)
    {
        ulLength = static_cast<uint32_t>(m_ulImageLength - ulOffset);
        m_bLastBlock = true;
    }
    else
        ulLength = m_ulBlockSize;
    ++m_ulNextBlock;
    return m_pchImage.get() + ulOffset;
}

float CFirmwareImage::fGetPercentDone() const
{
    if (m_ulImageLength == 0)
        return 0.0f;
    // The last block is usually shorter than the block size; progress bars take at most 100.
    const double dPercent = static_cast<double>(m_ulBlockSize) * m_ulNextBlock * 100.0 / m_ulImageLength;
    return static_cast<float>(std::min(dPercent, 100.0));
}

void CFirmwareImage::vClose()
{
    m_pchImage.reset();
    m_strPath.clear();
    m_ulImageLength = 0;
    m_ulBlockSize = 0;
    m_ulNextBlock = 0;
    m_bLastBlock = false;
}
