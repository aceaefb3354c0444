/*
 * Keeps a channel's two delays and lock byte, and moves them between control edits, unit blocks,
 * edit records and the archive. The parameter table ties each code to its field, while the first
 * delay also takes its range from the limits entry, on an edit and in vHoldToRanges alike. Block,
 * edit record and archive list the fields in one order.
 */
#include "devices/CDelayObj.h"

#include "core/CXPArchive.h"

namespace
{
constexpr int32_t DELAY_TIME = 0;
constexpr int32_t DELAY_TIME2 = 1;
constexpr int32_t DELAY_LOCK_BYTE = 2;

constexpr BlockLockMasks DELAY_LOCK_MASKS{0x80000004, 0x80000006, 0x81};

// In microseconds, so 1.3 seconds at most.
constexpr uint32_t DELAY_MAX = 1300000;
} // namespace

CProcObj::Parameters<CDelayObj> CDelayObj::cParameters() const
{
    static constexpr Parameter<CDelayObj> ROWS[] = {
        {DELAY_TIME, VALUE_DELAY, &CDelayObj::m_ulDelay, ERange::HELD, 0, DELAY_MAX},
        {DELAY_TIME2, VALUE_DELAY, &CDelayObj::m_ulDelay2, ERange::HELD, 0, DELAY_MAX},
        {DELAY_LOCK_BYTE, 0, &CDelayObj::m_ucLockByte},
    };
    return ROWS;
}

// The delay itself is held to the limits entry's range.
bool CDelayObj::bStoreOwn(const CControlMessage& cChange)
{
    // False leaves the second delay and the lock byte to the caller; neither is held to the limits
    // entry here.
    if (cChange.m_lParameter != DELAY_TIME)
        return false;
    m_ulDelay = m_cLimits.tHold(ulValue(cChange), &DelayLimitsEntry::m_ulMin, &DelayLimitsEntry::m_ulMax);
    return true;
}

void CDelayObj::vHoldToRanges()
{
    // Runs before the base class's pass, so that pass has the last word on the delay.
    m_ulDelay = m_cLimits.tHold(m_ulDelay, &DelayLimitsEntry::m_ulMin, &DelayLimitsEntry::m_ulMax);
    CTableProcObj::vHoldToRanges();
}

std::unique_ptr<CCommsMessage> CDelayObj::pcMakeEditRecord(const CControlMessage& cChange) const
{
    return pcMakeRecord(cChange, ulRecordIdOf(cChange), vecPack(m_ulDelay, m_ulDelay2, m_ucLockByte));
}

uint32_t CDelayObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    // The fields fill 4 + 4 + 1 = 9 bytes of the 12-byte slot. Their order must match
    // ulWriteBlock, or a block written here would read back with its values exchanged.
    return ulReadSlot(pchBlock, ulLength, BLOCK_BYTES, m_ulDelay, m_ulDelay2, m_ucLockByte);
}

uint32_t CDelayObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    return ulWriteSlot(pchBlock, ulLength, BLOCK_BYTES, m_ulDelay, m_ulDelay2, m_ucLockByte);
}

// Only the delay itself has lock tests; every other code reads as enabled, locked and read-only at once.
CProcObj::LockState CDelayObj::cGetLockState(const CControlMessage& cQuery) const
{
    if (cQuery.m_lParameter != DELAY_TIME)
        return {.bEnabled = true, .bLocked = true, .bReadOnly = true};
    return cLockStateOf(m_cLimits.pcGet(), m_ucLockByte, DELAY_LOCK_MASKS);
}

void CDelayObj::vSerialise(CXPArchive& cArchive)
{
    bSerialiseRecord(cArchive, m_ulDelay, m_ulDelay2, m_ucLockByte);
}
