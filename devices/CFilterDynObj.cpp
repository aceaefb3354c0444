/*
 * Implements an EQ band that can be added and removed at run time, on top of the plain filter it
 * derives from. Edits and lock states consult an optional limits entry, which supplies both the
 * value ranges and a lock word. The band's state travels in four layouts, the 16-byte slot, the
 * crossover slot, the edit record and the archive, and each has its own field order, so a new
 * field has to be placed in each one separately.
 */
#include "devices/CFilterDynObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"

#include <array>

namespace
{
constexpr int32_t FILTER_STATUS = 7;
constexpr int32_t FILTER_POSITION = 8;

// Band lock word: bits 0x08-0x80 make gain, Q, frequency, type and bypass read-only, bits 0x100-0x1000 lock
// them, bit 31 locks everything.
// The band has no lock byte. Parameters in code order: gain, frequency, Q, type, bypass.
constexpr std::array<BlockLockMasks, 5> BAND_LOCK_MASKS = {{
    {0x80000100, 0x80000108},
    {0x80000400, 0x80000420},
    {0x80000200, 0x80000210},
    {0x80000800, 0x80000840},
    {0x80001000, 0x80001080},
}};
// Bits 3 to 12 and bit 31, the union of all masks in the table above; a lock bit added there
// belongs here too.
constexpr uint32_t ANY_BAND_LOCK = 0x80001FF8;
constexpr uint32_t BYPASS_LOCKS = 0x80001080;

const BlockLockMasks& cMasksOf(int32_t lParameter)
{
    // There is no bounds check, so callers may pass only the codes from gain to bypass: bStoreOwn
    // uses the constants and cGetLockState tests the range first. The rows follow the codes, not
    // the lock bits, which is why frequency (0x20, 0x400) stands before Q (0x10, 0x200).
    return BAND_LOCK_MASKS[static_cast<size_t>(lParameter - BlockCodes::FILTER_GAIN)];
}
} // namespace

bool CFilterDynObj::bIsUnlocked() const
{
    // Without a bound entry there is no lock word, so the band counts as unlocked.
    const BandLimitsEntry* pcEntry = m_cBandLimits.pcGet();
    return pcEntry == nullptr || (pcEntry->m_ulLockWord & ANY_BAND_LOCK) == 0;
}

bool CFilterDynObj::bIsTypeUnlocked() const
{
    const BandLimitsEntry* pcEntry = m_cBandLimits.pcGet();
    return pcEntry == nullptr || (pcEntry->m_ulLockWord & BYPASS_LOCKS) == 0;
}

bool CFilterDynObj::bIsBarredByEntry(uint32_t ulReadOnlyMask) const
{
    const BandLimitsEntry* pcEntry = m_cBandLimits.pcGet();
    return pcEntry != nullptr && (pcEntry->m_ulLockWord & ulReadOnlyMask) != 0;
}

CControlMessage CFilterDynObj::cGetParameter(const CControlMessage& cQuery) const
{
    // The base filter is asked first, and a value kind of 0 means it gave no answer; only then are
    // the band's own two parameters tried.
    const CControlMessage cFilterAnswer = CFilterObj::cGetParameter(cQuery);
    if (cFilterAnswer.m_lValueKind != 0)
        return cFilterAnswer;
    if (cQuery.m_lParameter == FILTER_STATUS)
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, m_lBandStatus);
    // The signed cast makes the unset position 255 read as -1, in step with ulGetBandPosition.
    if (cQuery.m_lParameter == FILTER_POSITION)
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int8_t>(m_ucBandPosition));
    return {};
}

bool CFilterDynObj::bStoreOwn(const CControlMessage& cChange)
{
    switch (cChange.m_lParameter)
    {
    // Gain, frequency and Q are dropped while the entry bars them, and otherwise held to its range
    // before they are stored. Type, bypass, status and position go through neither step here.
    case BlockCodes::FILTER_GAIN:
        if (!bIsBarredByEntry(cMasksOf(BlockCodes::FILTER_GAIN).ulReadOnly))
            vStoreGain(
                m_cBandLimits.tHold(cChange.m_lValue2, &BandLimitsEntry::m_lMinGain, &BandLimitsEntry::m_lMaxGain));
        break;
    case BlockCodes::FILTER_FREQUENCY:
        if (!bIsBarredByEntry(cMasksOf(BlockCodes::FILTER_FREQUENCY).ulReadOnly))
            vStoreFrequency(m_cBandLimits.tHold(ulValue(cChange), &BandLimitsEntry::m_ulMinFrequency,
                                                &BandLimitsEntry::m_ulMaxFrequency));
        break;
    case BlockCodes::FILTER_Q:
        if (!bIsBarredByEntry(cMasksOf(BlockCodes::FILTER_Q).ulReadOnly))
            vStoreQ(m_cBandLimits.tHold(ulValue(cChange), &BandLimitsEntry::m_ulMinQ, &BandLimitsEntry::m_ulMaxQ));
        break;
    case BlockCodes::FILTER_TYPE:
        vStoreType(cChange, ulTypeForSlot(ulValue(cChange)));
        break;
    case BlockCodes::FILTER_BYPASS:
        m_ucBypass = ucValue(cChange);
        break;
    case FILTER_STATUS:
        m_lBandStatus = cChange.m_lValue2;
        break;
    case FILTER_POSITION:
        // Only the low byte is kept, so a value of -1 stores 255, which is NO_POSITION.
        m_ucBandPosition = static_cast<uint8_t>(cChange.m_lValue2);
        break;
    default:
        break;
    }
    // True even where a bar dropped the value or the parameter is unknown, so the result does not
    // tell a caller whether anything was stored.
    return true;
}

std::unique_ptr<CCommsMessage> CFilterDynObj::pcMakeEditRecord(const CControlMessage& cChange) const
{
    // Packs the whole band whichever parameter changed. The values come from the members, so an
    // edit shows up in them only once it has been stored.
    return pcMakeRecord(cChange, BLOCK_RECORD_ID,
                        vecPack(m_lGain, ulRecordFrequency(), m_ulQ, m_ulType, ulIndex(cChange), m_ucBypass,
                                m_ucBandPosition, m_lBandStatus));
}

uint32_t CFilterDynObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    // Type and status are single bytes in the slot but wider as members, so they pass through
    // locals and reach the members only after a successful read. The signed local turns a status
    // byte of 0xFF into -1, BAND_NOT_ADDED.
    uint8_t ucType = 0;
    int8_t cStatus = 0;
    const uint32_t ulBytes = ulReadSlot(pchBlock, ulLength, BLOCK_BYTES, m_ulFrequency, m_lGain, m_ulQ, ucType,
                                        m_ucBypass, m_ucBandPosition, cStatus);
    if (ulBytes == 0)
        return 0;
    m_ulType = ucType;
    m_lBandStatus = cStatus;
    return ulBytes;
}

uint32_t CFilterDynObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    // Type and status are cut to their low byte, so only types up to 255 and statuses from -128 to
    // 127 come back unchanged through ulReadBlock.
    return ulWriteSlot(pchBlock, ulLength, BLOCK_BYTES, m_ulFrequency, m_lGain, m_ulQ, static_cast<uint8_t>(m_ulType),
                       m_ucBypass, m_ucBandPosition, static_cast<int8_t>(m_lBandStatus));
}

// The crossover slot has no lock byte.
uint32_t CFilterDynObj::ulReadXoverBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    uint8_t ucType = 0;
    // Gain, Q, position and status have no place in this slot and keep their present values.
    const uint32_t ulBytes = ulReadSlot(pchBlock, ulLength, XOVER_BLOCK_BYTES, m_ulFrequency, ucType, m_ucBypass);
    if (ulBytes != 0)
        m_ulType = ucType;
    return ulBytes;
}

uint32_t CFilterDynObj::ulWriteXoverBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    return ulWriteSlot(pchBlock, ulLength, XOVER_BLOCK_BYTES, m_ulFrequency, static_cast<uint8_t>(m_ulType),
                       m_ucBypass);
}

void CFilterDynObj::vHoldToRanges()
{
    m_lGain = m_cBandLimits.tHold(m_lGain, &BandLimitsEntry::m_lMinGain, &BandLimitsEntry::m_lMaxGain);
    m_ulQ = m_cBandLimits.tHold(m_ulQ, &BandLimitsEntry::m_ulMinQ, &BandLimitsEntry::m_ulMaxQ);
    m_ulFrequency =
        m_cBandLimits.tHold(m_ulFrequency, &BandLimitsEntry::m_ulMinFrequency, &BandLimitsEntry::m_ulMaxFrequency);
    // The base class's hold runs last, so where it and the entry's ranges disagree, its result
    // stands.
    CFilterObj::vHoldToRanges();
}

void CFilterDynObj::vSetDefaults()
{
    CFilterObj::vSetDefaults();
    // Status and position are reset together because bIsBandUnused looks only at the position; the
    // status alone would not make the band unused.
    m_lBandStatus = BAND_NOT_ADDED;
    m_ucBandPosition = NO_POSITION;
}

CProcObj::LockState CFilterDynObj::cGetLockState(const CControlMessage& cQuery) const
{
    const int32_t lParameter = cQuery.m_lParameter;
    const BandLimitsEntry* pcEntry = m_cBandLimits.pcGet();
    if (lParameter == BlockCodes::FILTER_WHOLE_FILTER)
        return {};
    // This test has to come before cMasksOf, which would otherwise index outside its table.
    if (lParameter < BlockCodes::FILTER_GAIN || lParameter > BlockCodes::FILTER_BYPASS)
        return {.bEnabled = false, .bLocked = pcEntry == nullptr, .bReadOnly = false};
    const BlockLockMasks& cMasks = cMasksOf(lParameter);
    const uint32_t ulLockWord = pcEntry ? pcEntry->m_ulLockWord : 0;
    const bool bReadOnly = (ulLockWord & cMasks.ulReadOnly) != 0;
    // The filter type can rule out gain or Q by itself. For a type without Q and a lock word of 0,
    // a Q query gives disabled, locked and not read-only.
    bool bTypeAllows = true;
    if (lParameter == BlockCodes::FILTER_GAIN)
        bTypeAllows = bIsBellOrShelfType();
    else if (lParameter == BlockCodes::FILTER_Q)
        bTypeAllows = bIsTypeWithQ();
    return {.bEnabled = bTypeAllows && !bReadOnly,
            .bLocked = !bTypeAllows || (ulLockWord & cMasks.ulLocked) != 0,
            .bReadOnly = bReadOnly};
}

void CFilterDynObj::vSerialise(CXPArchive& cArchive)
{
    // One call serves saving and loading, so this argument order is the stored order, and changing
    // it would misread existing archives. The limits entry is not stored and has to be bound
    // separately. Only a load is followed by a correction; saving leaves the members alone.
    bSerialiseRecord(cArchive, m_lGain, m_ulFrequency, m_ulQ, m_ulType, m_ucBypass, m_lBandStatus, m_ucBandPosition);
    if (cArchive.bIsLoading())
        vCorrectLoaded();
}
