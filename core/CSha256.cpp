/*
 * Computes SHA-256 over data that may come in pieces of any size. vUpdate collects bytes in a
 * 64-byte block and hands each full one to vTransform, which mixes it into the eight running hash
 * words; vFinal adds the padding and the message length. After vFinal further data is ignored
 * until vInit starts a new message. strGetHex finishes a copy, so a digest can be read midway
 * without ending the message.
 */
#include "core/CSha256.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t ROUND_CONSTANTS[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t INITIAL_HASH[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr uint32_t ulRotateRight(uint32_t ulValue, int iBits)
{
    // iBits must lie between 1 and 31, as 0 would shift left by 32, which is undefined for a
    // 32-bit value; the calls here use 2 to 25.
    return (ulValue >> iBits) | (ulValue << (32 - iBits));
}
} // namespace

void CSha256::vInit()
{
    m_ulCompressedLength = 0;
    m_ulBlockLength = 0;
    std::memset(m_ucBlock, 0, sizeof(m_ucBlock));
    std::memcpy(m_ulHash, INITIAL_HASH, sizeof(m_ulHash));
    m_bFinal = false;
}

void CSha256::vUpdate(const void* pData, size_t ulLength)
{
    // Returning on length 0 also keeps a null pData away from memcpy.
    if (m_bFinal || ulLength == 0)
        return;
    const auto* pucData = static_cast<const uint8_t*>(pData);
    while (ulLength > 0)
    {
        // Between calls m_ulBlockLength stays below 64. 100 bytes into an empty block are taken as
        // 64, compressed at once, and 36, which wait.
        const size_t ulTake = std::min<size_t>(ulLength, sizeof(m_ucBlock) - m_ulBlockLength);
        std::memcpy(m_ucBlock + m_ulBlockLength, pucData, ulTake);
        m_ulBlockLength += ulTake;
        pucData += ulTake;
        ulLength -= ulTake;
        if (m_ulBlockLength == sizeof(m_ucBlock))
        {
            vTransform(m_ucBlock);
            m_ulCompressedLength += sizeof(m_ucBlock);
            m_ulBlockLength = 0;
        }
    }
}

void CSha256::vFinal()
{
    if (m_bFinal)
        return;
    // Taken before the marker byte goes in, because padding is not part of the message: 3 bytes
    // give 24 bits.
    const uint64_t ulBitLength = (m_ulCompressedLength + m_ulBlockLength) * 8;
    // There is room for this byte, since a full block is compressed at once. After 55 waiting
    // bytes it makes 56 and one block is enough; after 56 it makes 57 and a second block follows.
    m_ucBlock[m_ulBlockLength++] = 0x80;
    // The length needs the last 8 bytes of a block; when they are taken, pad this one out and start another.
    if (m_ulBlockLength > sizeof(m_ucBlock) - 8)
    {
        std::memset(m_ucBlock + m_ulBlockLength, 0, sizeof(m_ucBlock) - m_ulBlockLength);
        vTransform(m_ucBlock);
        m_ulBlockLength = 0;
    }
    // Clears up to byte 56, where bytes of earlier blocks may still lie.
    std::memset(m_ucBlock + m_ulBlockLength, 0, sizeof(m_ucBlock) - 8 - m_ulBlockLength);
    for (int i = 0; i < 8; ++i)
        m_ucBlock[56 + i] = static_cast<uint8_t>(ulBitLength >> (56 - 8 * i));
    vTransform(m_ucBlock);
    m_ulBlockLength = 0;
    m_bFinal = true;
}

void CSha256::vTransform(const uint8_t* pucBlock)
{
    // The words are built high byte first, so the result does not depend on the machine's byte
    // order.
    uint32_t ulSchedule[64];
    for (int i = 0; i < 16; ++i)
        ulSchedule[i] = static_cast<uint32_t>(pucBlock[4 * i]) << 24 |
                        static_cast<uint32_t>(pucBlock[4 * i + 1]) << 16 |
                        static_cast<uint32_t>(pucBlock[4 * i + 2]) << 8 | pucBlock[4 * i + 3];
    for (int i = 16; i < 64; ++i)
    {
        const uint32_t ulS0 =
            ulRotateRight(ulSchedule[i - 15], 7) ^ ulRotateRight(ulSchedule[i - 15], 18) ^ (ulSchedule[i - 15] >> 3);
        const uint32_t ulS1 =
            ulRotateRight(ulSchedule[i - 2], 17) ^ ulRotateRight(ulSchedule[i - 2], 19) ^ (ulSchedule[i - 2] >> 10);
        // Word 16 comes from words 0, 1, 9 and 14. The sums rely on unsigned wrap-around at 32
        // bits.
        ulSchedule[i] = ulSchedule[i - 16] + ulS0 + ulSchedule[i - 7] + ulS1;
    }
    uint32_t a = m_ulHash[0], b = m_ulHash[1], c = m_ulHash[2], d = m_ulHash[3];
    uint32_t e = m_ulHash[4], f = m_ulHash[5], g = m_ulHash[6], h = m_ulHash[7];
    for (int i = 0; i < 64; ++i)
    {
        const uint32_t ulSum1 = ulRotateRight(e, 6) ^ ulRotateRight(e, 11) ^ ulRotateRight(e, 25);
        const uint32_t ulChoose = (e & f) ^ (~e & g);
        const uint32_t ulTemp1 = h + ulSum1 + ulChoose + ROUND_CONSTANTS[i] + ulSchedule[i];
        const uint32_t ulSum0 = ulRotateRight(a, 2) ^ ulRotateRight(a, 13) ^ ulRotateRight(a, 22);
        const uint32_t ulMajority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t ulTemp2 = ulSum0 + ulMajority;
        // The shift runs from h to a so that each takes its neighbour's old value; e needs d
        // before c replaces it.
        h = g;
        g = f;
        f = e;
        e = d + ulTemp1;
        d = c;
        c = b;
        b = a;
        a = ulTemp1 + ulTemp2;
    }
    // Adding to the earlier words instead of replacing them chains this block to the ones before
    // it.
    m_ulHash[0] += a;
    m_ulHash[1] += b;
    m_ulHash[2] += c;
    m_ulHash[3] += d;
    m_ulHash[4] += e;
    m_ulHash[5] += f;
    m_ulHash[6] += g;
    m_ulHash[7] += h;
}

std::string CSha256::strGetHex() const
{
    CSha256 cCopy = *this;
    cCopy.vFinal();
    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string strHex;
    strHex.reserve(64);
    // Taking four bits at a time from the top keeps leading zeros, so the text is 64 digits long
    // for any hash.
    for (const uint32_t ulWord : cCopy.m_ulHash)
        for (int iShift = 28; iShift >= 0; iShift -= 4)
            strHex += HEX_DIGITS[(ulWord >> iShift) & 0xF];
    return strHex;
}

std::string strSha256Hex(CSha256& cState, const void* pData, size_t ulLength)
{
    // Drops whatever cState held. It is not finalised afterwards, so more data can still follow
    // through vUpdate.
    cState.vInit();
    cState.vUpdate(pData, ulLength);
    return cState.strGetHex();
}
