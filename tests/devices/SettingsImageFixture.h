#pragma once

#include "core/CControlMessage.h"
#include "core/CXPArchive.h"
#include "devices/CFilterObj.h"
#include "devices/CProcObj.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>

// A field's name with the two numbers it is kept under, as the record tables list them.
inline std::string strNumbered(const char* pchName, uint32_t ulFirst, uint32_t ulSecond)
{
    return std::string(pchName) + " " + std::to_string(ulFirst) + " " + std::to_string(ulSecond);
}

// Writes a settings image's archive record out block by block from the block layouts, without the code under
// test. Marked, each block carries its own number in one field, so that a block read or written out of place
// shows; every other field holds its default. Unmarked, every field holds its default, so the record is that of
// a newly built image. The lock value goes into every lock field the blocks carry in their archive form.
class CImageFixture
{
public:
    explicit CImageFixture(bool bMarked, uint8_t ucLock = 0) : m_bMarked(bMarked), m_ucLock(ucLock) {}

    CImageFixture& cWord(uint32_t ulWord)
    {
        m_cBytes.cAddInt32(ulWord);
        return *this;
    }

    // Marked: the level.
    CImageFixture& cGain(const std::string& strLabel = "")
    {
        const size_t ulAt = m_cBytes.vecGetBytes().size();
        m_cBytes.cAddInt32(1).cAddInt32(lMark(strLabel, 0)).cAddInt32(0).cAddInt32(0).cAddByte(0).cAddByte(m_ucLock);
        vPlace(strLabel, ulAt);
        return *this;
    }
    // Marked: the delay.
    CImageFixture& cDelay(const std::string& strLabel = "")
    {
        const size_t ulAt = m_cBytes.vecGetBytes().size();
        m_cBytes.cAddInt32(1).cAddInt32(lMark(strLabel, 0)).cAddInt32(0).cAddByte(m_ucLock);
        vPlace(strLabel, ulAt);
        return *this;
    }
    // Marked: the frequency, 20 Hz plus the mark in 1/100 Hz. An EQ band of type 0, or a crossover filter of its
    // slot's default type.
    CImageFixture& cFilter(const std::string& strLabel = "", uint32_t ulType = 0)
    {
        const size_t ulAt = m_cBytes.vecGetBytes().size();
        m_cBytes.cAddInt32(1).cAddInt32(0).cAddInt32(lMark(strLabel, 100000, 2000)).cAddInt32(300).cAddInt32(ulType);
        m_cBytes.cAddByte(0).cAddByte(m_ucLock);
        vPlace(strLabel, ulAt);
        return *this;
    }
    CImageFixture& cHighPass(const std::string& strLabel = "") { return cFilter(strLabel, 108); }
    CImageFixture& cLowPass(const std::string& strLabel = "") { return cFilter(strLabel, 208); }
    // Marked: the frequency. Status -1 and position 255: not added.
    CImageFixture& cDynamicBand(const std::string& strLabel = "")
    {
        const size_t ulAt = m_cBytes.vecGetBytes().size();
        m_cBytes.cAddInt32(1).cAddInt32(0).cAddInt32(lMark(strLabel, 100000, 2000)).cAddInt32(300).cAddInt32(0);
        m_cBytes.cAddByte(0).cAddInt32(-1).cAddByte(255);
        vPlace(strLabel, ulAt);
        return *this;
    }
    // Marked: the frequency. The two carried bytes take the lock value.
    CImageFixture& cDEQ(const std::string& strLabel = "")
    {
        const size_t ulAt = m_cBytes.vecGetBytes().size();
        m_cBytes.cAddInt32(1).cAddInt32(1200).cAddInt32(lMark(strLabel, 100000, 2000)).cAddInt32(300).cAddInt32(0);
        m_cBytes.cAddInt32(0).cAddInt32(8).cAddInt32(45000).cAddInt32(720000).cAddInt32(0).cAddInt32(0x80000002);
        m_cBytes.cAddByte(1).cAddByte(m_ucLock).cAddByte(m_ucLock);
        vPlace(strLabel, ulAt);
        return *this;
    }
    // Marked: the ratio. The flag takes the lock value.
    CImageFixture& cCompressor(const std::string& strLabel = "")
    {
        const size_t ulAt = m_cBytes.vecGetBytes().size();
        m_cBytes.cAddInt32(1).cAddInt32(0).cAddInt32(lMark(strLabel, 1)).cAddInt32(45000).cAddInt32(720000);
        m_cBytes.cAddInt32(400).cAddInt32(m_ucLock);
        vPlace(strLabel, ulAt);
        return *this;
    }
    // Marked: the attack.
    CImageFixture& cLimiter(const std::string& strLabel = "")
    {
        const size_t ulAt = m_cBytes.vecGetBytes().size();
        m_cBytes.cAddInt32(1).cAddInt32(0).cAddInt32(lMark(strLabel, 45000)).cAddInt32(16).cAddInt32(400);
        m_cBytes.cAddInt32(16).cAddInt32(1).cAddByte(m_ucLock);
        vPlace(strLabel, ulAt);
        return *this;
    }
    // Marked: the crossover frequency.
    CImageFixture& cDualBandLimiter(const std::string& strLabel = "")
    {
        const size_t ulAt = m_cBytes.vecGetBytes().size();
        m_cBytes.cAddInt32(1).cAddInt32(lMark(strLabel, 200000, 2000));
        for (int32_t lValue : {0, 45000, 16, 0, 45000, 16, 400, 16, 400, 16})
            m_cBytes.cAddInt32(lValue);
        m_cBytes.cAddByte(1).cAddByte(0);
        vPlace(strLabel, ulAt);
        return *this;
    }
    // Marked: the gain of band 0.
    CImageFixture& cGEQ(const std::string& strLabel = "")
    {
        const size_t ulAt = m_cBytes.vecGetBytes().size();
        m_cBytes.cAddInt32(1).cAddInt32(lMark(strLabel, 0));
        for (int iBand = 1; iBand < 28; ++iBand)
            m_cBytes.cAddInt32(0);
        m_cBytes.cAddByte(0).cAddByte(0);
        vPlace(strLabel, ulAt);
        return *this;
    }
    // Marked: the source.
    CImageFixture& cSourceSelect(const std::string& strLabel = "")
    {
        const size_t ulAt = m_cBytes.vecGetBytes().size();
        m_cBytes.cAddInt32(1).cAddInt32(lMark(strLabel, 0)).cAddByte(0);
        vPlace(strLabel, ulAt);
        return *this;
    }
    // Marked: coefficient k holds the mark times 10000 plus k; unmarked all 0.
    CImageFixture& cFIR(const std::string& strLabel = "")
    {
        const int32_t lBase = lMark(strLabel, 0) * 10000;
        for (int32_t lCoefficient = 0; lCoefficient < 1024; ++lCoefficient)
            m_cBytes.cAddInt32(m_bMarked ? lBase + lCoefficient : 0);
        return *this;
    }
    CImageFixture& cBytes(const ByteVector& vecBytes)
    {
        m_cBytes.cAddBytes(vecBytes);
        return *this;
    }
    // The string record: int32 version 1, int32 length, the bytes.
    CImageFixture& cText(const std::string& strText)
    {
        m_cBytes.cAddInt32(1).cAddInt32(static_cast<int64_t>(strText.size()));
        m_cBytes.cAddBytes(ByteVector(strText.begin(), strText.end()));
        return *this;
    }

    // The marked value a labelled block carries.
    int32_t lMarkOf(const std::string& strLabel) const
    {
        const auto it = m_cMarks.find(strLabel);
        EXPECT_NE(it, m_cMarks.end()) << strLabel;
        return it == m_cMarks.end() ? 0 : it->second;
    }

    const ByteVector& vecBytes() const { return m_cBytes.vecGetBytes(); }
    // The record with the labelled block's archive record replaced by vecBlock, a record of the same size.
    ByteVector vecWith(const std::string& strLabel, const ByteVector& vecBlock) const
    {
        ByteVector vecOut = vecBytes();
        const auto it = m_cPlaces.find(strLabel);
        EXPECT_NE(it, m_cPlaces.end()) << strLabel;
        if (it == m_cPlaces.end())
            return vecOut;
        EXPECT_EQ(it->second.second, vecBlock.size()) << strLabel;
        if (it->second.second == vecBlock.size())
            std::copy(vecBlock.begin(), vecBlock.end(), vecOut.begin() + static_cast<long>(it->second.first));
        return vecOut;
    }

private:
    int32_t lMark(const std::string& strLabel, int32_t lDefault, int32_t lOffset = 0)
    {
        const int32_t lValue = m_bMarked ? lOffset + ++m_lCount : lDefault;
        if (!strLabel.empty())
            m_cMarks[strLabel] = lValue;
        return lValue;
    }

    // Where a labelled block's record starts and how long it is.
    void vPlace(const std::string& strLabel, size_t ulAt)
    {
        if (!strLabel.empty())
            m_cPlaces[strLabel] = {ulAt, m_cBytes.vecGetBytes().size() - ulAt};
    }

    bool m_bMarked;
    uint8_t m_ucLock;
    int32_t m_lCount = 0;
    std::map<std::string, int32_t> m_cMarks;
    std::map<std::string, std::pair<size_t, size_t>> m_cPlaces;
    CByteBuilder m_cBytes;
};

// One parameter of a block as a panel asks for it: value 2 for gains, value 1 for everything else.
inline int32_t lValueOf(const CProcObj& cBlock, int32_t lParameter)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = lParameter;
    const CControlMessage cAnswer = cBlock.cGetParameter(cQuery);
    return cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue;
}

// A block with one field of its device slot changed, unheld, as only a unit's report or an earlier build makes it:
// the word (or with bByte the byte) at ulOffset of the slot, or of a filter's crossover slot with bCrossover.
inline void vPutUnheld(CProcObj& cBlock, uint32_t ulOffset, int32_t lValue, bool bByte = false, bool bCrossover = false)
{
    std::array<uint8_t, 128> aucSlot{};
    auto* pcFilter = dynamic_cast<CFilterObj*>(&cBlock);
    const uint32_t ulBytes = bCrossover ? pcFilter->ulWriteXoverBlock(aucSlot.data(), CFilterObj::XOVER_BLOCK_BYTES)
                                        : cBlock.ulWriteBlock(aucSlot.data(), aucSlot.size());
    ASSERT_GT(ulBytes, ulOffset);
    if (bByte)
        aucSlot[ulOffset] = static_cast<uint8_t>(lValue);
    else
        std::memcpy(aucSlot.data() + ulOffset, &lValue, 4);
    if (bCrossover)
        pcFilter->ulReadXoverBlock(aucSlot.data(), ulBytes);
    else
        cBlock.ulReadBlock(aucSlot.data(), ulBytes);
}

inline void vSetValue(CProcObj& cBlock, int32_t lParameter, int32_t lValue)
{
    CControlMessage cChange;
    cChange.m_lParameter = lParameter;
    cChange.m_lValue = lValue;
    cChange.m_lValue2 = lValue;
    cBlock.pcSetParameter(cChange, false);
}

// An image's record as stored behind the archive's own version word.
template <typename T> ByteVector vecStoreImage(T& cImage)
{
    CXPArchive cArchive;
    cImage.vSerialise(cArchive);
    EXPECT_TRUE(cArchive.bIsGood());
    return vecStoredRecord(cArchive);
}

// A block's stored record, taken from a copy so that a block read through a const path stores too.
template <typename T> ByteVector vecStoredBlock(const T& cBlock)
{
    T cCopy = cBlock;
    return vecStoreImage(cCopy);
}

// A filter band at its defaults for the frequency.
inline CFilterObj cBandAt(uint32_t ulFrequency)
{
    CFilterObj cBand;
    cBand.vSetDefaultsAtFrequency(ulFrequency);
    return cBand;
}

// Loads an image from a record behind the archive's version word; answers whether the archive stayed good and
// how many bytes of the record remain unread.
struct ImageLoad
{
    bool bGood;
    uint64_t ulUnread;
};
template <typename T> ImageLoad cLoadImage(T& cImage, const ByteVector& vecRecord)
{
    CLoadArchive cArchive(vecWithArchiveHeader(vecRecord));
    cImage.vSerialise(*cArchive);
    return {cArchive->bIsGood(), cArchive->ulGetRemaining()};
}

// The same for a record stored by a free function rather than by the image itself.
template <typename T> ByteVector vecStoreRecord(void (*pfSerialise)(T&, CXPArchive&), T cRecord)
{
    CXPArchive cArchive;
    pfSerialise(cRecord, cArchive);
    return vecStoredRecord(cArchive);
}
template <typename T>
ImageLoad cLoadRecord(void (*pfSerialise)(T&, CXPArchive&), T& cRecord, const ByteVector& vecRecord)
{
    CLoadArchive cArchive(vecWithArchiveHeader(vecRecord));
    pfSerialise(cRecord, *cArchive);
    return {cArchive->bIsGood(), cArchive->ulGetRemaining()};
}
