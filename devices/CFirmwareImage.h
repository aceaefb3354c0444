#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A firmware file held in memory during an upgrade and handed out in consecutive blocks of a fixed size.
class CFirmwareImage
{
public:
    CFirmwareImage() = default;
    ~CFirmwareImage();
    CFirmwareImage(const CFirmwareImage&) = delete;
    CFirmwareImage& operator=(const CFirmwareImage&) = delete;

    // Reads the whole file; false, with no bytes held, when it cannot be read or the block size is 0.
    bool bOpen(const std::wstring& strPath, uint32_t ulBlockSize);

    // The next block and its length. Once the last (possibly shorter, possibly empty) block has gone: null and
    // length 0.
    const uint8_t* pchGetNextHostDataBlock(uint32_t& ulLength);

    // Blocks handed out x block size x 100 / image length, at most 100; 0 for an empty image.
    float fGetPercentDone() const;

    // Frees the image and zeroes every counter.
    void vClose();

    uint32_t ulGetImageLength() const { return m_ulImageLength; }
    // Blocks handed out so far: after a take, minus 1, the index of the block taken.
    uint32_t ulGetNextBlock() const { return m_ulNextBlock; }
    const std::wstring& strGetPath() const { return m_strPath; }

private:
    bool m_bLastBlock = false;
    uint32_t m_ulBlockSize = 0;
    uint32_t m_ulImageLength = 0;
    uint32_t m_ulNextBlock = 0;
    std::wstring m_strPath;
    std::unique_ptr<uint8_t[]> m_pchImage;
};
