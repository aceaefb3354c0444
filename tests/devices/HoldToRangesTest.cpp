// Whatever a unit, a file or an earlier build put into a block or an image, holding it to its ranges leaves it
// valid: what the readers of every settings file ask before they take it.
#include "ProcObjTestSupport.h"
#include "devices/CCompressorObj.h"
#include "devices/CDBLimiterObj.h"
#include "devices/CDEQObj.h"
#include "devices/CDelayObj.h"
#include "devices/CFilterDynObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"
#include "devices/HulProcObjs.h"
#include "devices/JuxProcObjs.h"
#include "devices/MokProcObjs.h"
#include "devices/RavProcObjs.h"
#include "devices/TarskProcObjs.h"
#include "devices/WuxProcObjs.h"
#include "support/ArchiveBytes.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int ROUNDS = 300;

// A block made afresh, and how many bytes of its device slot it reads.
struct BlockKind
{
    const char* pchName;
    std::function<std::unique_ptr<CProcObj>()> fnMake;
    uint32_t ulSlotBytes;
};

template <typename T> std::unique_ptr<CProcObj> pcWithOffset(int32_t lOffset)
{
    auto pcBlock = std::make_unique<T>();
    pcBlock->vApplyLevelOffset(lOffset);
    return pcBlock;
}

const std::vector<BlockKind>& cBlockKinds()
{
    static const std::vector<BlockKind> cKinds = {
        {"gain, full slot", [] { return std::make_unique<CGainObj>(CGainObj::FORMAT_FULL); },
         CGainObj::FULL_BLOCK_BYTES},
        {"gain, short slot", [] { return std::make_unique<CGainObj>(CGainObj::FORMAT_SHORT); },
         CGainObj::SHORT_BLOCK_BYTES},
        {"delay", [] { return std::make_unique<CDelayObj>(); }, CDelayObj::BLOCK_BYTES},
        {"filter", [] { return std::make_unique<CFilterObj>(); }, CFilterObj::BLOCK_BYTES},
        {"dynamic band", [] { return std::make_unique<CFilterDynObj>(); }, CFilterObj::BLOCK_BYTES},
        {"compressor", [] { return pcWithOffset<CCompressorObj>(2200); }, CCompressorObj::BLOCK_BYTES},
        {"limiter", [] { return pcWithOffset<CLimiterObj>(1400); }, CLimiterObj::BLOCK_BYTES},
        {"dual-band limiter", [] { return pcWithOffset<CDBLimiterObj>(2200); }, CDBLimiterObj::BLOCK_BYTES},
        {"dynamic EQ band", [] { return pcWithOffset<CDEQObj>(1000); }, CDEQObj::BLOCK_BYTES},
    };
    return cKinds;
}

// Random slot bytes, with words near the edges of the usual ranges more often than chance gives them.
std::vector<uint8_t> vecRandomSlot(std::mt19937& cRandom, uint32_t ulBytes)
{
    static const int32_t alEdges[] = {0,    1,    2,    -1,    16,      17,         100,      199,
                                      1200, 1201, 1500, -3001, 2000001, 0x7FFFFFFF, INT32_MIN};
    std::vector<uint8_t> vecSlot(ulBytes);
    for (uint32_t ulWord = 0; ulWord + 4 <= ulBytes; ulWord += 4)
    {
        const int32_t lValue =
            cRandom() % 2 == 0 ? alEdges[cRandom() % std::size(alEdges)] : static_cast<int32_t>(cRandom());
        std::memcpy(vecSlot.data() + ulWord, &lValue, 4);
    }
    for (uint32_t ulByte = ulBytes & ~3U; ulByte < ulBytes; ++ulByte)
        vecSlot[ulByte] = static_cast<uint8_t>(cRandom());
    // The type and flag bytes behind the words.
    for (uint32_t ulByte = 0; ulByte < ulBytes; ++ulByte)
        if (cRandom() % 8 == 0)
            vecSlot[ulByte] = static_cast<uint8_t>(cRandom() % 6);
    return vecSlot;
}
} // namespace

TEST(HoldToRangesTest, EveryBlockReadFromAnySlotIsValidOnceHeldAndAValidOneStaysAsItWas)
{
    std::mt19937 cRandom(20261216);
    for (const BlockKind& cKind : cBlockKinds())
    {
        SCOPED_TRACE(cKind.pchName);
        for (int iRound = 0; iRound < ROUNDS; ++iRound)
        {
            const std::vector<uint8_t> vecSlot = vecRandomSlot(cRandom, cKind.ulSlotBytes);
            std::unique_ptr<CProcObj> pcBlock = cKind.fnMake();
            ASSERT_EQ(pcBlock->ulReadBlock(vecSlot.data(), cKind.ulSlotBytes), cKind.ulSlotBytes);
            const bool bWasValid = pcBlock->bIsValid();
            const std::vector<uint8_t> vecRead = vecWriteSlot(*pcBlock, cKind.ulSlotBytes);
            pcBlock->vHoldToRanges();
            ASSERT_TRUE(pcBlock->bIsValid()) << "round " << iRound;
            const std::vector<uint8_t> vecHeld = vecWriteSlot(*pcBlock, cKind.ulSlotBytes);
            if (bWasValid)
            {
                EXPECT_EQ(vecHeld, vecRead) << "round " << iRound;
            }
            pcBlock->vHoldToRanges();
            EXPECT_EQ(vecWriteSlot(*pcBlock, cKind.ulSlotBytes), vecHeld) << "round " << iRound;
        }
    }
}

TEST(HoldToRangesTest, AFilterOfAnUnknownTypeBecomesTheDefaultTypeOfItsKindWithinThatTypesRanges)
{
    struct Case
    {
        uint32_t ulType;
        uint32_t ulHeldType;
        int32_t lHeldGain;
        uint32_t ulHeldFrequency;
    };
    const Case acCases[] = {
        {13, 0, -1500, 2000},    {99, 0, -1500, 2000},    {112, 108, -1500, 1000},
        {199, 108, -1500, 1000}, {212, 208, -1500, 1000}, {0xFFFFFFFF, 208, -1500, 1000},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.ulType);
        const std::vector<uint8_t> vecSlot = CByteBuilder()
                                                 .cAddInt32(1)
                                                 .cAddInt32(-9000)
                                                 .cAddInt32(300)
                                                 .cAddByte(static_cast<uint8_t>(cCase.ulType & 0xFF))
                                                 .cAddBytes({3, 0, 0});
        CFilterObj cFilter;
        cFilter.ulReadBlock(vecSlot.data(), CFilterObj::BLOCK_BYTES);
        // The slot carries the type in a byte: a word-wide type comes from an edit or a file.
        cFilter.pcSetParameter(cEdit(4, static_cast<int32_t>(cCase.ulType)), false);
        cFilter.vHoldToRanges();
        EXPECT_TRUE(cFilter.bIsValid());
        EXPECT_EQ(lAskedValue(cFilter, 4), static_cast<int32_t>(cCase.ulHeldType));
        EXPECT_EQ(lAskedValue(cFilter, 2), static_cast<int32_t>(cCase.ulHeldFrequency));
        EXPECT_EQ(lAskedValue(cFilter, 5), 1);
        EXPECT_EQ(lAskedValue(cFilter, 1), cCase.lHeldGain);
    }
}

TEST(HoldToRangesTest, ADynamicBandTriesAChangeOnACopyThatFollowsTheBandsOwnRules)
{
    CFilterDynObj cBand;
    cBand.pcSetParameter(cEdit(7, 0, CFilterDynObj::BAND_IN_USE), false);
    const std::unique_ptr<CProcObj> pcCopy = cBand.pcClone();
    ASSERT_NE(dynamic_cast<CFilterDynObj*>(pcCopy.get()), nullptr);
    EXPECT_EQ(vecWords(pcCopy->cGetParameter(cAsk(7))), vecWords(cBand.cGetParameter(cAsk(7))));
}

namespace
{
// Every image a family keeps, loaded from its archive form with a share of its bytes spoilt.
template <typename TImage> void vExpectHeldImagesValid(const char* pchName, std::mt19937& cRandom)
{
    SCOPED_TRACE(pchName);
    auto pcSource = std::make_unique<TImage>();
    CXPArchive cStore;
    pcSource->vSerialise(cStore);
    const ByteVector vecStored = vecArchiveContents(cStore);
    for (int iRound = 0; iRound < 20; ++iRound)
    {
        ByteVector vecSpoilt = vecStored;
        // The image's own version word stays, so that its blocks are read.
        for (size_t ulByte = 8; ulByte < vecSpoilt.size(); ++ulByte)
            if (cRandom() % 16 == 0)
                vecSpoilt[ulByte] = static_cast<uint8_t>(cRandom());
        auto pcImage = std::make_unique<TImage>();
        CLoadArchive cArchive(vecSpoilt);
        pcImage->vSerialise(*cArchive);
        pcImage->vHoldToRanges();
        EXPECT_TRUE(pcImage->bIsValid()) << "round " << iRound;
    }
}
} // namespace

TEST(HoldToRangesTest, EveryFamilysImageIsValidOnceHeldWhateverItsFileHeld)
{
    std::mt19937 cRandom(77);
    vExpectHeldImagesValid<RavProcObjs>("Rav", cRandom);
    vExpectHeldImagesValid<TarskProcObjs>("Tarsk", cRandom);
    vExpectHeldImagesValid<MokProcObjs>("Mok", cRandom);
    vExpectHeldImagesValid<JuxProcObjs>("Jux", cRandom);
    vExpectHeldImagesValid<WuxProcObjs>("Wux", cRandom);
    vExpectHeldImagesValid<HulProcObjs>("Hul", cRandom);
}
