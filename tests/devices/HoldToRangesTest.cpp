// Whatever a unit, a file or an earlier build put into a block or an image, holding it to its ranges leaves it
// valid: what the readers of every settings file ask before they take it.
#include "ProcObjTestSupport.h"
#include "devices/CCompressorObj.h"
#include "devices/CDBLimiterObj.h"
#include "devices/CDEQObj.h"
#include "devices/CDelayObj.h"
#include "devices/CFilterDynObj.h"
#include "devices/CGEQObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"
#include "devices/CMeterObj.h"
#include "devices/CSourceSelectObj.h"
#include "devices/HulProcObjs.h"
#include "devices/JuxProcObjs.h"
#include "devices/MokProcObjs.h"
#include "devices/ProcessorSettings.h"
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

// A block made afresh, how many bytes of its device slot it reads, and whether what it read is of a kind its place
// takes (a filter type its slot takes).
struct BlockKind
{
    const char* pchName;
    std::function<std::unique_ptr<CProcObj>()> fnMake;
    uint32_t ulSlotBytes;
    std::function<bool(const CProcObj&)> fnOfItsKind = [](const CProcObj&) { return true; };
};

bool bIsEqBandType(const CProcObj& cBlock)
{
    return static_cast<const CFilterObj&>(cBlock).bIsEqType();
}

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
        {"filter", [] { return std::make_unique<CFilterObj>(); }, CFilterObj::BLOCK_BYTES, bIsEqBandType},
        {"dynamic band", [] { return std::make_unique<CFilterDynObj>(); }, CFilterObj::BLOCK_BYTES, bIsEqBandType},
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

TEST(HoldToRangesTest, EveryBlockReadFromAnySlotIsValidOnceHeldAndAValidOneOfItsKindStaysAsItWas)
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
            const bool bWasValid = pcBlock->bIsValid() && cKind.fnOfItsKind(*pcBlock);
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

namespace
{
// A filter in a crossover slot, as the families reset it.
std::unique_ptr<CProcObj> pcCrossover(EFilterSlot eSlot)
{
    auto pcFilter = std::make_unique<CFilterObj>(eSlot);
    if (eSlot == EFilterSlot::HIGH_PASS)
        pcFilter->vSetHighPassDefaults();
    else
        pcFilter->vSetLowPassDefaults();
    return pcFilter;
}

template <typename T, typename TEntry> std::unique_ptr<CProcObj> pcBoundTo(const TEntry& cEntry)
{
    auto pcBlock = std::make_unique<T>();
    pcBlock->vSetLockInfo(&cEntry);
    return pcBlock;
}

// One edit of one field, whoever makes it, to a value outside the field's range: what the block keeps.
struct HeldEdit
{
    const char* pchName;
    std::function<std::unique_ptr<CProcObj>()> fnMake;
    int32_t lParameter;
    // The value travels in value 2 (a level) rather than value 1.
    bool bLevel;
    int32_t lSent;
    int32_t lHeld;
    int32_t lIndex = 0;
};
} // namespace

// Every field of every block kind, edited to a value outside its range, keeps the held value and sends it: the record
// is the one an edit to the held value itself sends, and the block stays valid. A block without ranges keeps what it
// is sent.
TEST(HoldToRangesTest, EveryFieldOfEveryBlockIsHeldToItsRangeAtEveryEditAndTheRecordCarriesTheHeldValue)
{
    static const GainLimitsEntry GAIN_ENTRY{-3000, 1200, 0};
    static const GainLimitsEntry WIDE_GAIN_ENTRY{-20000, 3000, 0};
    static const DelayLimitsEntry DELAY_ENTRY{0, 500000, 0};
    static const DBLimiterLimitsEntry DUAL_BAND_ENTRY{-3000, 1000, -3000, 1500, 0};
    const auto fnGain = [] { return std::make_unique<CGainObj>(); };
    const auto fnShortGain = [] { return std::make_unique<CGainObj>(CGainObj::FORMAT_SHORT); };
    const auto fnDelay = [] { return std::make_unique<CDelayObj>(); };
    const auto fnBand = [] { return std::make_unique<CFilterObj>(); };
    const auto fnHighPass = [] { return pcCrossover(EFilterSlot::HIGH_PASS); };
    const auto fnLowPass = [] { return pcCrossover(EFilterSlot::LOW_PASS); };
    const auto fnDynamicBand = [] { return std::make_unique<CFilterDynObj>(); };
    const auto fnCompressor = [] { return pcWithOffset<CCompressorObj>(2200); };
    const auto fnLimiter = [] { return pcWithOffset<CLimiterObj>(1400); };
    const auto fnDualBand = [] { return pcWithOffset<CDBLimiterObj>(2200); };
    const auto fnBoundDualBand = []
    {
        auto pcBlock = std::make_unique<CDBLimiterObj>();
        pcBlock->vApplyLevelOffset(2200);
        pcBlock->vSetLockInfo(&DUAL_BAND_ENTRY);
        return pcBlock;
    };
    const auto fnDEQ = [] { return pcWithOffset<CDEQObj>(1000); };
    const HeldEdit acEdits[] = {
        {"gain level low", fnGain, 0, true, -99999, -10000},
        {"gain level high", fnGain, 0, true, 99999, 1500},
        {"gain second level", fnGain, 4, true, -99999, -3000},
        {"gain third level", fnGain, 5, true, 99999, 1500},
        {"short gain level", fnShortGain, 0, true, 2000, 1500},
        {"gain level, tighter limits entry", [] { return pcBoundTo<CGainObj>(GAIN_ENTRY); }, 0, true, 1400, 1200},
        {"gain level, wider limits entry", [] { return pcBoundTo<CGainObj>(WIDE_GAIN_ENTRY); }, 0, true, 2500, 1500},
        {"delay", fnDelay, 0, false, 2000000, 1300000},
        {"second delay", fnDelay, 1, false, -1, 1300000},
        {"delay, tighter limits entry", [] { return pcBoundTo<CDelayObj>(DELAY_ENTRY); }, 0, false, 900000, 500000},
        {"band gain", fnBand, 1, true, -99999, -3000},
        {"band frequency low", fnBand, 2, false, 0, 2000},
        {"band frequency high", fnBand, 2, false, -1, 2000000},
        {"band Q low", fnBand, 3, false, 0, 40},
        {"band Q high", fnBand, 3, false, 99999, 12800},
        {"band unknown type", fnBand, 4, false, 50, 0},
        {"band high-pass type", fnBand, 4, false, 120, 0},
        {"band low-pass type", fnBand, 4, false, 208, 0},
        {"band bypass", fnBand, 5, false, 7, 1},
        {"high-pass frequency", fnHighPass, 2, false, 500, 1000},
        {"high-pass EQ type", fnHighPass, 4, false, 0, 108},
        {"high-pass low-pass type", fnHighPass, 4, false, 250, 108},
        {"low-pass high-pass type", fnLowPass, 4, false, 104, 208},
        {"low-pass frequency", fnLowPass, 2, false, 3000000, 2000000},
        {"dynamic band gain", fnDynamicBand, 1, true, 99999, 1500},
        {"dynamic band type", fnDynamicBand, 4, false, 144, 0},
        {"dynamic band bypass", fnDynamicBand, 5, false, 2, 1},
        {"compressor threshold high", fnCompressor, 0, true, 99999, 2200},
        {"compressor threshold low", fnCompressor, 0, true, -99999, -3000},
        {"compressor ratio", fnCompressor, 1, false, 40, 16},
        {"compressor attack", fnCompressor, 2, false, 400000, 100000},
        {"compressor release", fnCompressor, 3, false, 10000000, 720000},
        {"compressor knee", fnCompressor, 4, true, -5, 0},
        {"limiter threshold high", fnLimiter, 0, true, 99999, 1400},
        {"limiter threshold low", fnLimiter, 0, true, -99999, -3000},
        {"limiter attack", fnLimiter, 1, false, 0, 100},
        {"limiter release", fnLimiter, 2, false, 100, 32},
        {"limiter clip threshold", fnLimiter, 3, true, 5000, 1200},
        {"limiter clip release", fnLimiter, 4, false, 0, 2},
        {"dual-band frequency", fnDualBand, 0, false, 0, 2000},
        {"dual-band first threshold high", fnDualBand, 1, true, 99999, 2200},
        {"dual-band first threshold low", fnDualBand, 1, true, -99999, -3000},
        {"dual-band first attack", fnDualBand, 2, false, 999999, 100000},
        {"dual-band first release", fnDualBand, 3, false, 100, 32},
        {"dual-band second threshold", fnDualBand, 4, true, 99999, 2200},
        {"dual-band second attack", fnDualBand, 5, false, 1, 100},
        {"dual-band second release", fnDualBand, 6, false, 1, 2},
        {"dual-band first clip threshold", fnDualBand, 7, true, 100, 200},
        {"dual-band first clip release", fnDualBand, 8, false, 33, 32},
        {"dual-band second clip threshold", fnDualBand, 9, true, 99999, 1200},
        {"dual-band second clip release", fnDualBand, 10, false, -1, 32},
        {"dual-band first threshold, limits entry", fnBoundDualBand, 1, true, 99999, 1500},
        {"dual-band second threshold, limits entry", fnBoundDualBand, 4, true, 99999, 1000},
        {"dynamic EQ gain", fnDEQ, 1, true, 99999, 1800},
        {"dynamic EQ frequency", fnDEQ, 2, false, 0, 2000},
        {"dynamic EQ Q", fnDEQ, 3, false, 99999, 12800},
        {"dynamic EQ type", fnDEQ, 4, false, 5, 0},
        {"dynamic EQ threshold high", fnDEQ, 5, true, 99999, 1000},
        {"dynamic EQ threshold low", fnDEQ, 5, true, -99999, -4200},
        {"dynamic EQ ratio", fnDEQ, 6, false, 1, 2},
        {"dynamic EQ attack", fnDEQ, 7, false, 999999, 400000},
        {"dynamic EQ release", fnDEQ, 8, false, 0, 200},
        {"graphic EQ band gain, not ranged", [] { return std::make_unique<CGEQObj>(); }, 0, true, 99999, 99999, 5},
        {"meter level, not ranged", [] { return std::make_unique<CMeterObj>(); }, 0, true, -99999, -99999},
        {"source select, not ranged", [] { return std::make_unique<CSourceSelectObj>(); }, 0, false, 99999, 99999},
    };
    for (const HeldEdit& cCase : acEdits)
    {
        SCOPED_TRACE(cCase.pchName);
        const auto fnChange = [&cCase](int32_t lValue)
        { return cEdit(cCase.lParameter, cCase.bLevel ? 0 : lValue, cCase.bLevel ? lValue : 0, cCase.lIndex); };
        const std::unique_ptr<CProcObj> pcBlock = cCase.fnMake();
        const std::unique_ptr<CCommsMessage> pcSent = pcBlock->pcSetParameter(fnChange(cCase.lSent), true);
        const CControlMessage cKept = pcBlock->cGetParameter(cAsk(cCase.lParameter, cCase.lIndex));
        EXPECT_EQ(cCase.bLevel ? cKept.m_lValue2 : cKept.m_lValue, cCase.lHeld);
        // A source select answers invalid by design: images leave it out of their checks.
        const bool bRanged = dynamic_cast<CSourceSelectObj*>(pcBlock.get()) == nullptr;
        EXPECT_EQ(pcBlock->bIsValid(), bRanged);

        const std::unique_ptr<CProcObj> pcDirect = cCase.fnMake();
        const std::unique_ptr<CCommsMessage> pcHeld = pcDirect->pcSetParameter(fnChange(cCase.lHeld), true);
        ASSERT_EQ(pcSent == nullptr, pcHeld == nullptr);
        if (pcSent != nullptr)
        {
            EXPECT_EQ(vecWire(*pcSent), vecWire(*pcHeld));
        }
    }
}

namespace
{
// A field brought a stray value by each path: where it lies in the block's slot of a section, the parameter that edits
// it, the stray value as the block holds it, what an edit, a unit and a section hold it to, what an archive's load
// correction makes of it and what a document then keeps.
struct StrayField
{
    const char* pchName;
    std::function<std::unique_ptr<CProcObj>()> fnMake;
    uint32_t ulSlotBytes;
    // The slot is the crossover form.
    bool bXover;
    uint32_t ulSlotOffset;
    // A byte in the slot, not a word.
    bool bByte;
    // What the slot carries below the value the block holds: the level offset of a threshold.
    int32_t lSlotBelow;
    int32_t lParameter;
    bool bLevel;
    int32_t lStray;
    int32_t lHeld;
    int32_t lLoaded;
    int32_t lDocument;
};

std::unique_ptr<CProcObj> pcFilterOfType(uint32_t ulType)
{
    auto pcFilter = std::make_unique<CFilterObj>();
    pcFilter->pcSetParameter(cEdit(4, static_cast<int32_t>(ulType)), false);
    return pcFilter;
}

// The block's slot as a section carries it, with the field's stray value.
std::vector<uint8_t> vecStraySlot(const StrayField& cField)
{
    const std::unique_ptr<CProcObj> pcBlock = cField.fnMake();
    std::vector<uint8_t> vecSlot(cField.ulSlotBytes);
    if (cField.bXover)
        static_cast<CFilterObj&>(*pcBlock).ulWriteXoverBlock(vecSlot.data(), cField.ulSlotBytes);
    else
        pcBlock->ulWriteBlock(vecSlot.data(), cField.ulSlotBytes);
    const int32_t lWord = static_cast<int32_t>(static_cast<uint32_t>(cField.lStray) - cField.lSlotBelow);
    if (cField.bByte)
        vecSlot.at(cField.ulSlotOffset) = static_cast<uint8_t>(lWord);
    else
        std::memcpy(vecSlot.data() + cField.ulSlotOffset, &lWord, 4);
    return vecSlot;
}

template <typename T> void vSerialiseAs(CProcObj& cBlock, CXPArchive& cArchive)
{
    static_cast<T&>(cBlock).vSerialise(cArchive);
}

// The block's archive form: every block kind here has one.
void vSerialiseBlock(CProcObj& cBlock, CXPArchive& cArchive)
{
    if (dynamic_cast<CGainObj*>(&cBlock) != nullptr)
        vSerialiseAs<CGainObj>(cBlock, cArchive);
    else if (dynamic_cast<CDelayObj*>(&cBlock) != nullptr)
        vSerialiseAs<CDelayObj>(cBlock, cArchive);
    else if (dynamic_cast<CFilterObj*>(&cBlock) != nullptr)
        vSerialiseAs<CFilterObj>(cBlock, cArchive);
    else if (dynamic_cast<CCompressorObj*>(&cBlock) != nullptr)
        vSerialiseAs<CCompressorObj>(cBlock, cArchive);
    else if (dynamic_cast<CLimiterObj*>(&cBlock) != nullptr)
        vSerialiseAs<CLimiterObj>(cBlock, cArchive);
    else if (dynamic_cast<CDBLimiterObj*>(&cBlock) != nullptr)
        vSerialiseAs<CDBLimiterObj>(cBlock, cArchive);
    else
        vSerialiseAs<CDEQObj>(cBlock, cArchive);
}

int32_t lStrayFieldValue(const CProcObj& cBlock, const StrayField& cField)
{
    const CControlMessage cAnswer = cBlock.cGetParameter(cAsk(cField.lParameter));
    return cField.bLevel ? cAnswer.m_lValue2 : cAnswer.m_lValue;
}
} // namespace

// An edit, a unit's report of one value (applied without sending) and a section read hold a stray value to the nearest
// end of its field's range. An archive's load makes of it what the block's load rule says: a stray release or clip
// value back to its default, a dynamic EQ band still out of range back to its defaults, a shelf's frequency moved on
// one side only, a threshold held to the 52 dB below the offset; the file readers test what that leaves. A document
// then holds what the load left out of range. A block bound to a limits entry is held within it, documents included.
TEST(HoldToRangesTest, EditsUnitsAndSectionsHoldAStrayValueAndArchivesTakeTheirLoadRule)
{
    static const GainLimitsEntry GAIN_ENTRY{-3000, 1500, 0};
    static const DelayLimitsEntry DELAY_ENTRY{0, 500000, 0};
    static const DBLimiterLimitsEntry DUAL_BAND_ENTRY{-3000, 1000, -3000, 1500, 0};
    static const FilterLimitsEntry HIGH_PASS_ENTRY{1000, 500000, 0};
    static const BandLimitsEntry BAND_ENTRY{-3000, 1000, 40, 12800, 2000, 2000000, 0};
    const auto fnBoundDualBand = []
    {
        auto pcBlock = pcWithOffset<CDBLimiterObj>(2200);
        static_cast<CDBLimiterObj&>(*pcBlock).vSetLockInfo(&DUAL_BAND_ENTRY);
        return pcBlock;
    };
    const auto fnBoundHighPass = []
    {
        auto pcBlock = pcCrossover(EFilterSlot::HIGH_PASS);
        static_cast<CFilterObj&>(*pcBlock).vSetLockInfo(&HIGH_PASS_ENTRY);
        return pcBlock;
    };
    const auto fnLimiter = [] { return pcWithOffset<CLimiterObj>(1400); };
    const auto fnDualBand = [] { return pcWithOffset<CDBLimiterObj>(2200); };
    const auto fnDEQ = [] { return pcWithOffset<CDEQObj>(2200); };
    const auto fnCompressor = [] { return pcWithOffset<CCompressorObj>(2200); };
    const auto fnBand = [] { return std::make_unique<CFilterObj>(); };
    const auto fnHighPass = [] { return pcCrossover(EFilterSlot::HIGH_PASS); };
    constexpr uint32_t LIMITER = CLimiterObj::BLOCK_BYTES;
    constexpr uint32_t DUAL = CDBLimiterObj::BLOCK_BYTES;
    constexpr uint32_t DEQ = CDEQObj::BLOCK_BYTES;
    constexpr uint32_t FILTER = CFilterObj::BLOCK_BYTES;
    const StrayField acFields[] = {
        {"limiter release above", fnLimiter, LIMITER, false, 8, false, 0, 2, false, 100, 32, 16, 16},
        {"limiter release below", fnLimiter, LIMITER, false, 8, false, 0, 2, false, 1, 2, 16, 16},
        {"limiter clip threshold above", fnLimiter, LIMITER, false, 12, false, 0, 3, true, 5000, 1200, 400, 400},
        {"limiter clip threshold below", fnLimiter, LIMITER, false, 12, false, 0, 3, true, 100, 200, 400, 400},
        {"limiter clip threshold at its top", fnLimiter, LIMITER, false, 12, false, 0, 3, true, 1200, 1200, 1200, 1200},
        {"limiter clip release", fnLimiter, LIMITER, false, 16, false, 0, 4, false, 40, 32, 16, 16},
        {"limiter threshold below", fnLimiter, LIMITER, false, 0, false, 1400, 0, true, -3500, -3000, -3500, -3000},
        {"limiter threshold far below", fnLimiter, LIMITER, false, 0, false, 1400, 0, true, -9000, -3000, -3800, -3000},
        {"limiter attack", fnLimiter, LIMITER, false, 4, false, 0, 1, false, 200000, 100000, 200000, 100000},
        {"dual-band first release", fnDualBand, DUAL, false, 8, false, 0, 3, false, 100, 32, 16, 16},
        {"dual-band first clip threshold", fnDualBand, DUAL, false, 12, false, 0, 7, true, 100, 200, 400, 400},
        {"dual-band second clip threshold", fnDualBand, DUAL, false, 32, false, 0, 9, true, 5000, 1200, 400, 400},
        {"dual-band second clip release", fnDualBand, DUAL, false, 36, false, 0, 10, false, 0, 2, 16, 16},
        {"dynamic EQ gain", fnDEQ, DEQ, false, 28, false, 0, 1, true, 2000, 1800, 1200, 1200},
        {"dynamic EQ ratio above", fnDEQ, DEQ, false, 12, false, 0, 6, false, 40, 16, 8, 8},
        {"dynamic EQ ratio below", fnDEQ, DEQ, false, 12, false, 0, 6, false, 1, 2, 2, 2},
        {"dynamic EQ Q", fnDEQ, DEQ, false, 32, false, 0, 3, false, 10, 40, 40, 40},
        {"dynamic EQ attack", fnDEQ, DEQ, false, 4, false, 0, 7, false, 999999, 400000, 45000, 45000},
        {"dynamic EQ threshold", fnDEQ, DEQ, false, 0, false, 2200, 5, true, -9000, -3000, -3000, -3000},
        {"band gain", fnBand, FILTER, false, 4, false, 0, 1, true, -5000, -3000, -5000, -3000},
        {"band Q", fnBand, FILTER, false, 8, false, 0, 3, false, 99999, 12800, 12800, 12800},
        {"low-shelf frequency below", [] { return pcFilterOfType(1); }, FILTER, false, 0, false, 0, 2, false, 1000,
         2000, 1000, 2000},
        {"low-shelf frequency above", [] { return pcFilterOfType(1); }, FILTER, false, 0, false, 0, 2, false, 1500000,
         1200000, 1200000, 1200000},
        {"high-shelf frequency above", [] { return pcFilterOfType(2); }, FILTER, false, 0, false, 0, 2, false, 3000000,
         2000000, 3000000, 2000000},
        {"high-shelf frequency below", [] { return pcFilterOfType(2); }, FILTER, false, 0, false, 0, 2, false, 5000,
         10000, 10000, 10000},
        {"EQ band of a high-pass type", fnBand, FILTER, false, 12, true, 0, 4, false, 108, 0, 0, 0},
        {"EQ band of an unknown type", fnBand, FILTER, false, 12, true, 0, 4, false, 120, 0, 120, 0},
        // The slot's type byte widens with its sign: a low-pass code there reads as an unknown type.
        {"EQ band of a type byte above 127", fnBand, FILTER, false, 12, true, 0, 4, false, -52, 0, -52, 0},
        {"high-pass of an EQ type", fnHighPass, CFilterObj::XOVER_BLOCK_BYTES, true, 4, true, 0, 4, false, 5, 108, 108,
         108},
        {"compressor attack", fnCompressor, CCompressorObj::BLOCK_BYTES, false, 4, false, 0, 2, false, 400000, 100000,
         400000, 100000},
        {"compressor threshold", fnCompressor, CCompressorObj::BLOCK_BYTES, false, 0, false, 2200, 0, true, 9000, 2200,
         2200, 2200},
        {"gain level below its limits entry", [] { return pcBoundTo<CGainObj>(GAIN_ENTRY); },
         CGainObj::FULL_BLOCK_BYTES, false, 0, false, 0, 0, true, -5000, -3000, -5000, -3000},
        {"delay beyond its limits entry", [] { return pcBoundTo<CDelayObj>(DELAY_ENTRY); }, CDelayObj::BLOCK_BYTES,
         false, 0, false, 0, 0, false, 900000, 500000, 900000, 500000},
        {"dual-band first threshold above its limits entry", fnBoundDualBand, DUAL, false, 0, false, 2200, 1, true,
         2000, 1500, 2000, 1500},
        {"high-pass frequency above its limits entry", fnBoundHighPass, CFilterObj::XOVER_BLOCK_BYTES, true, 0, false,
         0, 2, false, 1000000, 500000, 1000000, 500000},
        {"dynamic band gain above its limits entry", [] { return pcBoundTo<CFilterDynObj>(BAND_ENTRY); }, FILTER, false,
         4, false, 0, 1, true, 1200, 1000, 1200, 1000},
    };
    for (const StrayField& cField : acFields)
    {
        SCOPED_TRACE(cField.pchName);
        const auto fnChange = [&cField](int32_t lValue)
        { return cEdit(cField.lParameter, cField.bLevel ? 0 : lValue, cField.bLevel ? lValue : 0); };
        const std::unique_ptr<CProcObj> pcEdited = cField.fnMake();
        pcEdited->pcSetParameter(fnChange(cField.lStray), true);
        EXPECT_EQ(lStrayFieldValue(*pcEdited, cField), cField.lHeld) << "edit";
        const std::unique_ptr<CProcObj> pcReported = cField.fnMake();
        pcReported->pcSetParameter(fnChange(cField.lStray), false);
        EXPECT_EQ(lStrayFieldValue(*pcReported, cField), cField.lHeld) << "unit report";

        std::vector<uint8_t> vecSlot = vecStraySlot(cField);
        const std::unique_ptr<CProcObj> pcRead = cField.fnMake();
        CSectionBlockReader{vecSlot.data()}(*pcRead, cField.ulSlotBytes, cField.bXover);
        EXPECT_EQ(lStrayFieldValue(*pcRead, cField), cField.lHeld) << "section read";

        // A file or document written by an earlier build or another program: the block as the slot holds it, unheld.
        const std::unique_ptr<CProcObj> pcStray = cField.fnMake();
        if (cField.bXover)
            static_cast<CFilterObj&>(*pcStray).ulReadXoverBlock(vecSlot.data(), cField.ulSlotBytes);
        else
            pcStray->ulReadBlock(vecSlot.data(), cField.ulSlotBytes);
        ASSERT_EQ(lStrayFieldValue(*pcStray, cField), cField.lStray);
        CXPArchive cStore;
        vSerialiseBlock(*pcStray, cStore);
        const ByteVector vecArchive = vecArchiveContents(cStore);
        const std::unique_ptr<CProcObj> pcLoaded = cField.fnMake();
        CLoadArchive cLoad(vecArchive);
        vSerialiseBlock(*pcLoaded, *cLoad);
        EXPECT_EQ(lStrayFieldValue(*pcLoaded, cField), cField.lLoaded) << "archive";
        pcLoaded->vHoldToRanges();
        EXPECT_EQ(lStrayFieldValue(*pcLoaded, cField), cField.lDocument) << "document";
    }
}

// A type its slot does not take, unknown or of another kind of slot, becomes the slot's default type, within that
// type's ranges: not the default of the kind its number would name.
TEST(HoldToRangesTest, AFilterOfATypeItsSlotDoesNotTakeBecomesTheSlotsDefaultTypeWithinThatTypesRanges)
{
    struct Case
    {
        EFilterSlot eSlot;
        uint32_t ulType;
        uint32_t ulHeldType;
        int32_t lHeldGain;
        uint32_t ulHeldFrequency;
    };
    using enum EFilterSlot;
    const Case acCases[] = {
        {EQ_BAND, 13, 0, -3000, 2000},
        {EQ_BAND, 99, 0, -3000, 2000},
        {EQ_BAND, 108, 0, -3000, 2000},
        {EQ_BAND, 120, 0, -3000, 2000},
        {EQ_BAND, 144, 0, -3000, 2000},
        {EQ_BAND, 208, 0, -3000, 2000},
        {EQ_BAND, 212, 0, -3000, 2000},
        {EQ_BAND, 0xFFFFFFFF, 0, -3000, 2000},
        {HIGH_PASS, 0, 108, -1500, 1000},
        {HIGH_PASS, 13, 108, -1500, 1000},
        {HIGH_PASS, 204, 108, -1500, 1000},
        {HIGH_PASS, 250, 108, -1500, 1000},
        {LOW_PASS, 5, 208, -1500, 1000},
        {LOW_PASS, 104, 208, -1500, 1000},
        {LOW_PASS, 0xFFFFFFFF, 208, -1500, 1000},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(testing::Message() << "slot " << static_cast<int>(cCase.eSlot) << " type " << cCase.ulType);
        const std::vector<uint8_t> vecSlot = CByteBuilder()
                                                 .cAddInt32(1)
                                                 .cAddInt32(-9000)
                                                 .cAddInt32(300)
                                                 .cAddByte(static_cast<uint8_t>(cCase.ulType & 0xFF))
                                                 .cAddBytes({3, 0, 0});
        CFilterObj cRead(cCase.eSlot);
        cRead.ulReadBlock(vecSlot.data(), CFilterObj::BLOCK_BYTES);
        cRead.vHoldToRanges();
        // The slot carries the type in a byte: a word-wide type comes from an edit or a file.
        CFilterObj cEdited(cCase.eSlot);
        cEdited.ulReadBlock(vecSlot.data(), CFilterObj::BLOCK_BYTES);
        cEdited.pcSetParameter(cEdit(4, static_cast<int32_t>(cCase.ulType)), false);
        for (const CFilterObj* pcFilter : {&cRead, &cEdited})
        {
            EXPECT_TRUE(pcFilter->bIsValid());
            EXPECT_EQ(lAskedValue(*pcFilter, 4), static_cast<int32_t>(cCase.ulHeldType));
            EXPECT_EQ(lAskedValue(*pcFilter, 2), static_cast<int32_t>(cCase.ulHeldFrequency));
            EXPECT_EQ(lAskedValue(*pcFilter, 5), 1);
            EXPECT_EQ(lAskedValue(*pcFilter, 1), cCase.lHeldGain);
        }
    }
}

// A known type of another slot's kind may pass as valid, yet the hold changes it: the section reader notes its block as
// held, with the type shown, so that it is told like any other; a block of its own kind within its ranges is not
// noted.
TEST(HoldToRangesTest, TheSectionReaderNotesAFilterOfAnotherSlotsKnownTypeAsHeld)
{
    struct Case
    {
        EFilterSlot eSlot;
        uint8_t ucType;
        bool bHeld;
    };
    using enum EFilterSlot;
    const Case acCases[] = {
        {EQ_BAND, 105, true}, {HIGH_PASS, 5, true},  {HIGH_PASS, 208, true},
        {LOW_PASS, 104, true}, {EQ_BAND, 0, false},  {HIGH_PASS, 108, false},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(testing::Message() << "slot " << static_cast<int>(cCase.eSlot) << " type "
                                        << static_cast<int>(cCase.ucType));
        const std::vector<uint8_t> vecSlot =
            CByteBuilder().cAddInt32(100000).cAddInt32(0).cAddInt32(100).cAddByte(cCase.ucType).cAddBytes({0, 0, 0});
        CFilterObj cAsSent(cCase.eSlot);
        cAsSent.ulReadBlock(vecSlot.data(), CFilterObj::BLOCK_BYTES);
        // A high-pass slot's low-pass type of 208 is out of its ranges too; the others pass as valid.
        EXPECT_EQ(cAsSent.bIsValid(), cCase.eSlot != HIGH_PASS || cCase.ucType != 208);
        HeldBlockNotes vecHeld;
        CFilterObj cRead(cCase.eSlot);
        CSectionBlockReader{vecSlot.data(), &vecHeld}(cRead, CFilterObj::BLOCK_BYTES, false);
        EXPECT_EQ(lAskedValue(cRead, 4) != cCase.ucType, cCase.bHeld);
        ASSERT_EQ(vecHeld.size(), cCase.bHeld ? 1U : 0U);
        if (cCase.bHeld)
        {
            EXPECT_NE(vecHeld[0].find(" shown as " + std::to_string(lAskedValue(cRead, 4))), std::string::npos)
                << vecHeld[0];
        }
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
