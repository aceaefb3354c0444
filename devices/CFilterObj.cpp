/*
 * Keeps one filter's gain, frequency, Q, type and bypass in step with its type's row of ranges and
 * with the kind of slot it fills. An edit reaches bStoreOwn, which sends gain, frequency, Q and
 * type to store methods that look up the ranges of the current type, so a new type has to be
 * stored before the gain is held again. Block reads take the fields as they come; bIsValid can
 * then test them and vHoldToRanges correct them, while an archive load runs its own correction.
 * The slot kind is set at construction and decides which type replaces one that does not fit.
 */
#include "devices/CFilterObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"

#include <algorithm>
#include <array>

namespace
{
constexpr int32_t FILTER_LOCK_BYTE = 6;

// In hundredths of a hertz, so 1000 is 10 Hz.
constexpr uint32_t RECORD_ZERO_FREQUENCY_AT_OR_BELOW = 1000;

// Type codes with their ranges; every code outside the table is held to UNLISTED_TYPE and is not valid.
constexpr std::array<FilterTypeRanges, 10> TYPE_TABLE = {{
    {0, 0, -3000, 1500, 40, 12800, 2000, 2000000},
    {1, 1, -1500, 1500, 25, 200, 2000, 1200000},
    {2, 2, -1500, 1500, 25, 200, 10000, 2000000},
    {3, 4, -1500, 1500, 25, 300, 2000, 2000000},
    {5, 5, -1500, 1500, 40, 12800, 2000, 2000000},
    {6, 6, -1500, 1500, 1, 179, 2000, 2000000},
    {7, 10, -1500, 1500, 40, 12800, 2000, 2000000},
    {11, 12, -1500, 1500, 40, 12800, 2000, 2000000},
    {100, 111, -1500, 1500, 40, 12800, 1000, 2000000},
    {200, 211, -1500, 1500, 40, 12800, 1000, 2000000},
}};
// bIsKnownType recognises this object by its address, so a lookup that finds no row must return
// this very object and not a copy. Its type codes take no part in any match.
constexpr FilterTypeRanges UNLISTED_TYPE = {0, 0, -1500, 1500, 40, 12800, 2000, 2000000};

// Q given by a type change: types 1-4 start at 70, type 6 at 90, and leaving type 6 restores 300.
constexpr uint32_t Q_FOR_SHELF_AND_PASS_TYPES = 70;
constexpr uint32_t Q_FOR_TYPE_6 = 90;
constexpr uint32_t Q_AFTER_TYPE_6 = 300;

constexpr uint32_t HIGH_PASS_DEFAULT_TYPE = 108;
constexpr uint32_t HIGH_PASS_DEFAULT_FREQUENCY = 1000;
constexpr uint32_t LOW_PASS_DEFAULT_TYPE = 208;
constexpr uint32_t LOW_PASS_DEFAULT_FREQUENCY = 2000000;
constexpr uint32_t CROSSOVER_DEFAULT_Q = 100;

// The types a kind of slot takes, and the one it defaults to.
struct SlotTypes
{
    uint32_t ulFirst;
    uint32_t ulLast;
    uint32_t ulDefault;
};
// The bounds are inclusive, and all three ranges lie inside TYPE_TABLE, so a type that has been
// held to its slot is always a known one.
const SlotTypes& cSlotTypes(EFilterSlot eSlot)
{
    static constexpr SlotTypes EQ_BAND_TYPES = {0, 12, 0};
    static constexpr SlotTypes HIGH_PASS_TYPES = {100, 111, HIGH_PASS_DEFAULT_TYPE};
    static constexpr SlotTypes LOW_PASS_TYPES = {200, 211, LOW_PASS_DEFAULT_TYPE};
    return eSlot == EFilterSlot::HIGH_PASS  ? HIGH_PASS_TYPES
           : eSlot == EFilterSlot::LOW_PASS ? LOW_PASS_TYPES
                                            : EQ_BAND_TYPES;
}

// Lock byte bits of parameters 1 gain to 5 bypass (bit 7 locks them all).
constexpr std::array<uint8_t, 5> FILTER_LOCK_BYTE_MASKS = {0x81, 0x82, 0x84, 0x88, 0x90};

// Lock word bits of a crossover filter's limits entry, beside its lock byte bits: frequency, type, bypass.
struct CrossoverLockMasks
{
    int32_t lParameter;
    BlockLockMasks cMasks;
};
// Gain and Q have no row here: a crossover filter's lock query for either finds nothing and is
// answered as disabled but not locked.
constexpr std::array<CrossoverLockMasks, 3> CROSSOVER_LOCK_MASKS = {{
    {BlockCodes::FILTER_FREQUENCY, {0x80000010, 0x80000012, FILTER_LOCK_BYTE_MASKS[BlockCodes::FILTER_FREQUENCY - 1]}},
    {BlockCodes::FILTER_TYPE, {0x80000020, 0x80000024, FILTER_LOCK_BYTE_MASKS[BlockCodes::FILTER_TYPE - 1]}},
    {BlockCodes::FILTER_BYPASS, {0x80000040, 0x80000048, FILTER_LOCK_BYTE_MASKS[BlockCodes::FILTER_BYPASS - 1]}},
}};
} // namespace

// The rows do not overlap, so the first match is the only one. Type 9 finds the row 7 to 10; type
// 50 finds none and gets the unlisted ranges.
const FilterTypeRanges& CFilterObj::cGetTypeRanges(uint32_t ulType)
{
    for (const FilterTypeRanges& cRanges : TYPE_TABLE)
        if (ulType >= cRanges.ulFirstType && ulType <= cRanges.ulLastType)
            return cRanges;
    return UNLISTED_TYPE;
}

bool CFilterObj::bIsKnownType(uint32_t ulType)
{
    // Addresses are compared because the range values alone would not tell the two apart: type 5
    // has the same gain, Q and frequency limits as an unlisted type.
    return &cGetTypeRanges(ulType) != &UNLISTED_TYPE;
}

bool CFilterObj::bIsCrossoverType(uint32_t ulType)
{
    return (ulType >= 100 && ulType <= 111) || (ulType >= 200 && ulType <= 211);
}

CFilterObj::CFilterObj(EFilterSlot eSlot) : m_cSlot(eSlot)
{
    m_ulType = cSlotTypes(eSlot).ulDefault;
}

void CFilterObj::vSetDefaults()
{
    CTableProcObj::vSetDefaults();
    // Set after the base call, so that a high-pass slot ends at 108 and a low-pass slot at 208
    // whatever type the base left.
    m_ulType = cSlotTypes(eGetSlot()).ulDefault;
}

CProcObj::Parameters<CFilterObj> CFilterObj::cParameters() const
{
    // No row carries fixed bounds, since the ranges depend on the current type; the vStore methods
    // apply them instead.
    static constexpr Parameter<CFilterObj> ROWS[] = {
        {BlockCodes::FILTER_GAIN, VALUE_GAIN, &CFilterObj::m_lGain},
        {BlockCodes::FILTER_FREQUENCY, VALUE_FREQUENCY, &CFilterObj::m_ulFrequency},
        {BlockCodes::FILTER_Q, VALUE_Q, &CFilterObj::m_ulQ},
        {BlockCodes::FILTER_TYPE, VALUE_MULTIPLE, &CFilterObj::m_ulType},
        {BlockCodes::FILTER_BYPASS, VALUE_FLAG, &CFilterObj::m_ucBypass},
        {FILTER_LOCK_BYTE, 0, &CFilterObj::m_ucLockByte},
    };
    return ROWS;
}

void CFilterObj::vStoreGain(int32_t lGain)
{
    const FilterTypeRanges& cRanges = cGetTypeRanges(m_ulType);
    m_lGain = tHold(lGain, cRanges.lMinGain, cRanges.lMaxGain);
}

// Type 1 only caps, crossover types take any frequency, every other type only raises.
void CFilterObj::vStoreFrequency(uint32_t ulFrequency)
{
    // For example, type 1 stores 1500000 as 1200000, and type 2 stores 5000 as 10000.
    const FilterTypeRanges& cRanges = cGetTypeRanges(m_ulType);
    if (m_ulType == 1)
        ulFrequency = std::min(ulFrequency, cRanges.ulMaxFrequency);
    else if (!bIsCrossoverType(m_ulType))
        ulFrequency = std::max(ulFrequency, cRanges.ulMinFrequency);
    m_ulFrequency = ulFrequency;
}

void CFilterObj::vStoreQ(uint32_t ulQ)
{
    // The same edit can give different results by type: a Q of 300 stays 300 for type 0 but
    // becomes 179 for type 6.
    const FilterTypeRanges& cRanges = cGetTypeRanges(m_ulType);
    m_ulQ = tHold(ulQ, cRanges.ulMinQ, cRanges.ulMaxQ);
}

void CFilterObj::vStoreType(const CControlMessage& cChange, uint32_t ulType)
{
    // Both old values are taken before anything is overwritten: the type tells whether type 6 is
    // being left, the frequency whether its panels need a refresh.
    const uint32_t ulOldType = m_ulType;
    const uint32_t ulOldFrequency = m_ulFrequency;
    m_ulType = ulType;
    // Sending the current type again keeps the Q and frequency already set; the gain is still held
    // and the gain and Q panels still refreshed.
    if (ulType != ulOldType)
    {
        const FilterTypeRanges& cRanges = cGetTypeRanges(ulType);
        // The new type is tested before the old one, so going from type 6 to type 3 gives a Q of
        // 70, not 300. Between other types, such as 0 to 7, the Q is left alone.
        if (ulType >= 1 && ulType <= 4)
        {
            m_ulQ = Q_FOR_SHELF_AND_PASS_TYPES;
            if (ulType == 1)
                m_ulFrequency = std::min(m_ulFrequency, cRanges.ulMaxFrequency);
            else if (ulType == 2)
                m_ulFrequency = std::max(m_ulFrequency, cRanges.ulMinFrequency);
        }
        else if (ulType == 6)
            m_ulQ = Q_FOR_TYPE_6;
        else if (ulOldType == 6)
            m_ulQ = Q_AFTER_TYPE_6;
    }
    // The new type may allow less gain: -2500 under type 0 becomes -1500 under type 1. This works
    // only because m_ulType already holds the new type.
    vStoreGain(m_lGain);
    vRefreshPanels(cChange, BlockCodes::FILTER_GAIN);
    vRefreshPanels(cChange, BlockCodes::FILTER_Q);
    if (m_ulFrequency != ulOldFrequency)
        vRefreshPanels(cChange, BlockCodes::FILTER_FREQUENCY);
}

uint32_t CFilterObj::ulRecordFrequency() const
{
    // Only the record's word is changed: 1000 goes out as 0 and 1001 as 1001, while the member,
    // the blocks and the archive keep the real frequency.
    return m_ulFrequency <= RECORD_ZERO_FREQUENCY_AT_OR_BELOW ? 0 : m_ulFrequency;
}

bool CFilterObj::bStoreOwn(const CControlMessage& cChange)
{
    switch (cChange.m_lParameter)
    {
    case BlockCodes::FILTER_GAIN:
        vStoreGain(cChange.m_lValue2);
        return true;
    case BlockCodes::FILTER_FREQUENCY:
        // The limits entry is applied first and the type's rule second, so the type has the last
        // word where the two disagree.
        vStoreFrequency(m_cLimits.tHold(ulValue(cChange), &FilterLimitsEntry::m_ulMinFrequency,
                                        &FilterLimitsEntry::m_ulMaxFrequency));
        return true;
    case BlockCodes::FILTER_Q:
        vStoreQ(ulValue(cChange));
        return true;
    case BlockCodes::FILTER_TYPE:
        // A type foreign to the slot is replaced before it is stored: type 3 sent to a high-pass
        // slot is stored as 108.
        vStoreType(cChange, ulTypeForSlot(ulValue(cChange)));
        return true;
    default:
        return false;
    }
}

std::unique_ptr<CCommsMessage> CFilterObj::pcMakeEditRecord(const CControlMessage& cChange) const
{
    // The record carries the whole filter, whichever parameter was edited, so the Q or frequency
    // moved by a type change travels with it. It is built from the members, so the edit must have
    // been stored first.
    return pcMakeRecord(
        cChange, BLOCK_RECORD_ID,
        vecPack(m_lGain, ulRecordFrequency(), m_ulQ, m_ulType, ulIndex(cChange), m_ucBypass, m_ucLockByte));
}

// The type byte widens with its sign.
uint32_t CFilterObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    // The block has one byte for the type, so it is read into a local and widened. A byte of 0x80
    // or more turns into a huge code outside the table: 0xFF becomes 0xFFFFFFFF, which bIsValid
    // rejects.
    int8_t cType = 0;
    const uint32_t ulBytes =
        ulReadSlot(pchBlock, ulLength, BLOCK_BYTES, m_ulFrequency, m_lGain, m_ulQ, cType, m_ucBypass, m_ucLockByte);
    // Without this test, a read that took no bytes would replace the type with the local's initial
    // 0.
    if (ulBytes != 0)
        m_ulType = static_cast<uint32_t>(static_cast<int32_t>(cType));
    return ulBytes;
}

uint32_t CFilterObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    return ulWriteSlot(pchBlock, ulLength, BLOCK_BYTES, m_ulFrequency, m_lGain, m_ulQ, static_cast<uint8_t>(m_ulType),
                       m_ucBypass, m_ucLockByte);
}

uint32_t CFilterObj::ulReadXoverBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    // Unsigned here, so that the low-pass codes above 127 survive: a byte of 208 stays 208. This
    // slot has no gain or Q, and both members keep their earlier values.
    uint8_t ucType = 0;
    const uint32_t ulBytes =
        ulReadSlot(pchBlock, ulLength, XOVER_BLOCK_BYTES, m_ulFrequency, ucType, m_ucBypass, m_ucLockByte);
    if (ulBytes != 0)
        m_ulType = ucType;
    return ulBytes;
}

uint32_t CFilterObj::ulWriteXoverBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    return ulWriteSlot(pchBlock, ulLength, XOVER_BLOCK_BYTES, m_ulFrequency, static_cast<uint8_t>(m_ulType), m_ucBypass,
                       m_ucLockByte);
}

void CFilterObj::vSetDefaultsAtFrequency(uint32_t ulFrequency)
{
    // The defaults go first so that the given frequency stands; it is stored without a range
    // check.
    vSetDefaults();
    m_ulFrequency = ulFrequency;
}

// Gain, lock byte and slot kind stay as they were. The frequency is the lowest the type allows,
// which ulRecordFrequency sends as 0.
void CFilterObj::vSetHighPassDefaults()
{
    m_ulType = HIGH_PASS_DEFAULT_TYPE;
    m_ulFrequency = HIGH_PASS_DEFAULT_FREQUENCY;
    m_ulQ = CROSSOVER_DEFAULT_Q;
    m_ucBypass = 0;
}

// The frequency is the highest the type allows, and unlike the high-pass defaults these set the
// bypass.
void CFilterObj::vSetLowPassDefaults()
{
    m_ulType = LOW_PASS_DEFAULT_TYPE;
    m_ulFrequency = LOW_PASS_DEFAULT_FREQUENCY;
    m_ulQ = CROSSOVER_DEFAULT_Q;
    m_ucBypass = 1;
}

// The current type, not the slot, picks the rules: crossover types combine the limits entry with
// the lock byte, while all others use the lock byte and what the type offers.
CProcObj::LockState CFilterObj::cGetLockState(const CControlMessage& cQuery) const
{
    const int32_t lParameter = cQuery.m_lParameter;
    if (bIsCrossoverType(m_ulType))
    {
        const FilterLimitsEntry* pcEntry = m_cLimits.pcGet();
        if (lParameter == BlockCodes::FILTER_WHOLE_FILTER)
            return {.bEnabled = true, .bLocked = pcEntry != nullptr, .bReadOnly = pcEntry != nullptr};
        for (const CrossoverLockMasks& cRow : CROSSOVER_LOCK_MASKS)
            if (cRow.lParameter == lParameter)
                return cLockStateOf(pcEntry, m_ucLockByte, cRow.cMasks);
        return {.bEnabled = false, .bLocked = false, .bReadOnly = false};
    }

    if (lParameter == BlockCodes::FILTER_WHOLE_FILTER)
        return {};
    // Also guards the mask lookup below, whose index is the parameter minus 1.
    if (lParameter < BlockCodes::FILTER_GAIN || lParameter > BlockCodes::FILTER_BYPASS)
        return {.bEnabled = false, .bLocked = true, .bReadOnly = true};
    // Each mask holds its own bit and bit 7: a lock byte of 0x02 locks the frequency alone, 0x80
    // locks all five.
    const bool bLocked = (m_ucLockByte & FILTER_LOCK_BYTE_MASKS[static_cast<size_t>(lParameter - 1)]) != 0;
    bool bTypeAllows = true;
    if (lParameter == BlockCodes::FILTER_GAIN)
        bTypeAllows = bIsBellOrShelfType();
    else if (lParameter == BlockCodes::FILTER_Q)
        bTypeAllows = bIsTypeWithQ();
    // A parameter the type does not use counts as locked but not read-only. With type 11 and a
    // lock byte of 0, Q is disabled and locked, yet read-only is false.
    return {.bEnabled = bTypeAllows && !bLocked, .bLocked = !bTypeAllows || bLocked, .bReadOnly = bLocked};
}

bool CFilterObj::bIsValid() const
{
    // Tested first, because the ranges looked up for an unknown type are only a fallback and its
    // values could well lie within them.
    if (!bIsKnownType(m_ulType))
        return false;
    const FilterTypeRanges& cRanges = cGetTypeRanges(m_ulType);
    return bWithin(m_lGain, cRanges.lMinGain, cRanges.lMaxGain) &&
           bWithin(m_ulFrequency, cRanges.ulMinFrequency, cRanges.ulMaxFrequency) &&
           bWithin(m_ulQ, cRanges.ulMinQ, cRanges.ulMaxQ) && m_ucBypass <= 1;
}

void CFilterObj::vHoldToRanges()
{
    m_ucBypass = std::min<uint8_t>(m_ucBypass, 1);
    // The type is settled before the ranges are looked up, since Q, frequency and gain are all
    // held to the ranges of the type that remains.
    bHoldTypeToSlot();
    const FilterTypeRanges& cRanges = cGetTypeRanges(m_ulType);
    m_ulQ = tHold(m_ulQ, cRanges.ulMinQ, cRanges.ulMaxQ);
    const uint32_t ulAllowed =
        m_cLimits.tHold(m_ulFrequency, &FilterLimitsEntry::m_ulMinFrequency, &FilterLimitsEntry::m_ulMaxFrequency);
    // The type's range is applied last, so the result fits it even where the limits entry asks for
    // something outside.
    m_ulFrequency = tHold(ulAllowed, cRanges.ulMinFrequency, cRanges.ulMaxFrequency);
    vStoreGain(m_lGain);
}

uint32_t CFilterObj::ulTypeForSlot(uint32_t ulType) const
{
    const SlotTypes& cTypes = cSlotTypes(eGetSlot());
    return bWithin(ulType, cTypes.ulFirst, cTypes.ulLast) ? ulType : cTypes.ulDefault;
}

bool CFilterObj::bHoldTypeToSlot()
{
    const uint32_t ulHeld = ulTypeForSlot(m_ulType);
    if (ulHeld == m_ulType)
        return false;
    m_ulType = ulHeld;
    return true;
}

void CFilterObj::vCorrectLoaded()
{
    // The order of the two tests matters, as bHoldTypeToSlot changes the type: an unknown type
    // must stay as read for bIsValid to reject it. A 108 read into an EQ band becomes 0.
    if (bIsKnownType(m_ulType) && bHoldTypeToSlot())
        vStoreGain(m_lGain);
    const FilterTypeRanges& cRanges = cGetTypeRanges(m_ulType);
    m_ulQ = tHold(m_ulQ, cRanges.ulMinQ, cRanges.ulMaxQ);
    if (m_ulType == 2)
        m_ulFrequency = std::max(m_ulFrequency, cRanges.ulMinFrequency);
    else if (m_ulType == 1)
        m_ulFrequency = std::min(m_ulFrequency, cRanges.ulMaxFrequency);
    else
        m_ulFrequency = tHold(m_ulFrequency, cRanges.ulMinFrequency, cRanges.ulMaxFrequency);
}

void CFilterObj::vSerialise(CXPArchive& cArchive)
{
    bSerialiseRecord(cArchive, m_lGain, m_ulFrequency, m_ulQ, m_ulType, m_ucBypass, m_ucLockByte);
    // Saving writes the fields as they stand; only a load is corrected.
    if (cArchive.bIsLoading())
        vCorrectLoaded();
}
