#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 (FIPS 180-4), fed in pieces.
class CSha256
{
public:
    CSha256() { vInit(); }

    void vInit();
    // Compresses every full 64-byte block; the rest waits in the block. Ignored after vFinal until vInit.
    void vUpdate(const void* pData, size_t ulLength);
    // Pads with 0x80, zeros and the 64-bit big-endian bit length; the hash words then hold the digest.
    void vFinal();
    void vTransform(const uint8_t* pucBlock);
    // The digest of the bytes fed so far as 64 lowercase hex characters; finalises a copy, so the state can
    // still be fed and asking twice gives the same text.
    std::string strGetHex() const;

    uint64_t m_ulCompressedLength = 0;
    uint64_t m_ulBlockLength = 0;
    uint8_t m_ucBlock[64] = {};
    uint32_t m_ulHash[8] = {};
    bool m_bFinal = false;
};

// The hex digest of the bytes in one call: initialise, update, hex.
std::string strSha256Hex(CSha256& cState, const void* pData, size_t ulLength);
