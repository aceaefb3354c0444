#include "devices/CDelayObj.h"

#include "core/CXPArchive.h"

#include <algorithm>

namespace
{
constexpr int32_t DELAY_TIME = 0;
constexpr int32_t DELAY_TIME2 = 1;
constexpr int32_t DELAY_LOCK_BYTE = 2;

constexpr uint32_t LOCKED_MASK = 0x80000004;
constexpr uint32_t READ_ONLY_MASK = 0x80000006;
constexpr uint8_t LOCK_BYTE_MASK = 0x81;

constexpr uint32_t DELAY_MAX = 1300000;
constexpr uint32_t DELAY_ARCHIVE_FIELD_BYTES = 9;
} // namespace

CControlMessage CDelayObj::cGetParameter(const CControlMessage& cQuery) const
{
    switch (cQuery.m_lParameter)
    {
    case DELAY_TIME:
        return cMakeAnswer(cQuery, VALUE_DELAY, static_cast<int32_t>(m_ulDelay));
    case DELAY_TIME2:
        return cMakeAnswer(cQuery, VALUE_DELAY, static_cast<int32_t>(m_ulDelay2));
    default:
        return {};
    }
}

std::unique_ptr<CCommsMessage> CDelayObj::pcApplyChange(const CControlMessage& cChange, bool bSend)
{
    switch (cChange.m_lParameter)
    {
    case DELAY_TIME:
        m_ulDelay = ulValue(cChange);
        if (const DelayLimitsEntry* pcEntry = m_cLimits.pcGet())
            m_ulDelay = tHold(m_ulDelay, pcEntry->m_ulMin, pcEntry->m_ulMax);
        break;
    case DELAY_TIME2:
        m_ulDelay2 = ulValue(cChange);
        break;
    case DELAY_LOCK_BYTE:
        m_ucLockByte = ucValue(cChange);
        break;
    default:
        break;
    }
    if (!bSend)
        return nullptr;
    return pcMakeRecord(cChange, static_cast<uint32_t>(cChange.m_lParameter),
                        vecPack(m_ulDelay, m_ulDelay2, m_ucLockByte));
}

uint32_t CDelayObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    vGet(pchBlock, m_ulDelay, m_ulDelay2, m_ucLockByte);
    return BLOCK_BYTES;
}

uint32_t CDelayObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    vPut(pchBlock, m_ulDelay, m_ulDelay2, m_ucLockByte);
    return BLOCK_BYTES;
}

void CDelayObj::vSetDefaults()
{
    m_ulDelay = 0;
    m_ulDelay2 = 0;
    m_ucLockByte = 0;
}

// Only the delay itself has lock tests; every other code reads as enabled, locked and read-only at once.
CProcObj::LockState CDelayObj::cGetLockState(const CControlMessage& cQuery) const
{
    if (cQuery.m_lParameter != DELAY_TIME)
        return {.bEnabled = true, .bLocked = true, .bReadOnly = true};
    if (const DelayLimitsEntry* pcEntry = m_cLimits.pcGet())
    {
        const bool bBarred = (pcEntry->m_ulLockWord & READ_ONLY_MASK) != 0;
        return {.bEnabled = !bBarred, .bLocked = (pcEntry->m_ulLockWord & LOCKED_MASK) != 0, .bReadOnly = bBarred};
    }
    const bool bLocked = (m_ucLockByte & LOCK_BYTE_MASK) != 0;
    return {.bEnabled = !bLocked, .bLocked = bLocked, .bReadOnly = bLocked};
}

bool CDelayObj::bIsValid() const
{
    return m_ulDelay <= DELAY_MAX && m_ulDelay2 <= DELAY_MAX;
}

void CDelayObj::vHoldToRanges()
{
    m_ulDelay = std::min(m_ulDelay, DELAY_MAX);
    m_ulDelay2 = std::min(m_ulDelay2, DELAY_MAX);
}

void CDelayObj::vSerialise(CXPArchive& cArchive)
{
    if (!bBeginArchiveRecord(cArchive, DELAY_ARCHIVE_FIELD_BYTES))
        return;
    cArchive.bSerialise(m_ulDelay);
    cArchive.bSerialise(m_ulDelay2);
    cArchive.bSerialise(m_ucLockByte);
}
