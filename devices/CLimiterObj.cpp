#include "devices/CLimiterObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"
#include "devices/LimiterRanges.h"

#include <algorithm>
#include <array>

namespace
{
constexpr int32_t LIMITER_THRESHOLD = 0;
constexpr int32_t LIMITER_ATTACK = 1;
constexpr int32_t LIMITER_RELEASE = 2;
constexpr int32_t LIMITER_CLIP_THRESHOLD = 3;
constexpr int32_t LIMITER_CLIP_RELEASE = 4;
constexpr int32_t LIMITER_LOCK_BYTE = 7;

// Auto mode's attack by high-pass frequency: below each bound (1/100 Hz) the attack beside it (microseconds).
struct AttackStep
{
    uint32_t ulBelowFrequency;
    uint32_t ulAttack;
};
constexpr std::array<AttackStep, 7> ATTACK_STEPS = {{
    {3100, 45000},
    {6300, 16000},
    {12500, 8000},
    {25000, 4000},
    {50000, 2000},
    {100000, 1000},
    {200000, 500},
}};
constexpr uint32_t ATTACK_ABOVE_STEPS = 300;

// Lock byte bits of parameters 0 threshold to 5 auto (bit 7 locks them all).
constexpr std::array<uint8_t, 6> LIMITER_LOCK_BYTE_MASKS = {0x81, 0x82, 0x84, 0x88, 0x90, 0xA0};

constexpr uint32_t LIMITER_ARCHIVE_FIELD_BYTES = 25;
} // namespace

uint32_t CLimiterObj::ulAttackForFrequency(uint32_t ulFrequency)
{
    for (const AttackStep& cStep : ATTACK_STEPS)
        if (ulFrequency < cStep.ulBelowFrequency)
            return cStep.ulAttack;
    return ATTACK_ABOVE_STEPS;
}

void CLimiterObj::vApplyLevelOffset(int32_t lOffset)
{
    m_lLevelOffset = lOffset;
    m_lThreshold = lAddWrapping(m_lThreshold, lOffset);
}

CControlMessage CLimiterObj::cGetParameter(const CControlMessage& cQuery) const
{
    switch (cQuery.m_lParameter)
    {
    case LIMITER_THRESHOLD:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lThreshold);
    case LIMITER_ATTACK:
        return cMakeAnswer(cQuery, VALUE_TIME, static_cast<int32_t>(m_ulAttack));
    case LIMITER_RELEASE:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulRelease));
    case LIMITER_CLIP_THRESHOLD:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lClipThreshold);
    case LIMITER_CLIP_RELEASE:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulClipRelease));
    case BlockCodes::LIMITER_AUTO:
        return cMakeAnswer(cQuery, VALUE_FLAG, m_ulAuto != 0 ? 1 : 0);
    default:
        return {};
    }
}

std::unique_ptr<CCommsMessage> CLimiterObj::pcApplyChange(const CControlMessage& cChange, bool bSend)
{
    bool bTimesChanged = false;
    switch (cChange.m_lParameter)
    {
    case LIMITER_THRESHOLD:
        m_lThreshold = cChange.m_lValue2;
        break;
    case LIMITER_ATTACK:
        m_ulAttack = ulValue(cChange);
        break;
    case LIMITER_RELEASE:
        m_ulRelease = ulValue(cChange);
        break;
    case LIMITER_CLIP_THRESHOLD:
        m_lClipThreshold = cChange.m_lValue2;
        break;
    case LIMITER_CLIP_RELEASE:
        m_ulClipRelease = ulValue(cChange);
        break;
    case BlockCodes::LIMITER_AUTO:
        m_ulAuto = ulValue(cChange);
        if (m_ulAuto == 1)
        {
            m_ulRelease = LimiterRanges::DEFAULT_RELEASE;
            m_lClipThreshold = LimiterRanges::DEFAULT_CLIP_THRESHOLD;
            m_ulClipRelease = LimiterRanges::DEFAULT_CLIP_RELEASE;
        }
        bTimesChanged = true;
        break;
    case BlockCodes::LIMITER_TIME_FROM_FREQUENCY:
        m_ulAttack = ulAttackForFrequency(ulValue(cChange));
        bTimesChanged = true;
        break;
    case LIMITER_LOCK_BYTE:
        m_ucLockByte = ucValue(cChange);
        break;
    default:
        break;
    }
    if (bTimesChanged)
        for (int32_t lParameter : {LIMITER_ATTACK, LIMITER_RELEASE, LIMITER_CLIP_THRESHOLD, LIMITER_CLIP_RELEASE})
            vRefreshPanels(cChange, lParameter);
    if (!bSend)
        return nullptr;
    return pcMakeRecord(cChange, BLOCK_RECORD_ID,
                        vecPack(lSubtractWrapping(m_lThreshold, m_lLevelOffset), m_ulAttack, m_ulRelease,
                                m_lClipThreshold, m_ulClipRelease, m_ulAuto, m_ucLockByte));
}

uint32_t CLimiterObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    int32_t lDeviceThreshold = 0;
    vGet(pchBlock, lDeviceThreshold, m_ulAttack, m_ulRelease, m_lClipThreshold, m_ulClipRelease, m_ulAuto,
         m_ucLockByte);
    m_lThreshold = lAddWrapping(lDeviceThreshold, m_lLevelOffset);
    return BLOCK_BYTES;
}

uint32_t CLimiterObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    vPut(pchBlock, lSubtractWrapping(m_lThreshold, m_lLevelOffset), m_ulAttack, m_ulRelease, m_lClipThreshold,
         m_ulClipRelease, m_ulAuto, m_ucLockByte);
    return BLOCK_BYTES;
}

// The defaults are the member initialisers; the level offset stays.
void CLimiterObj::vSetDefaults()
{
    const int32_t lLevelOffset = m_lLevelOffset;
    *this = CLimiterObj();
    m_lLevelOffset = lLevelOffset;
}

// Attack, release and the clip stage are also disabled while auto mode sets them.
CProcObj::LockState CLimiterObj::cGetLockState(const CControlMessage& cQuery) const
{
    const int32_t lParameter = cQuery.m_lParameter;
    if (lParameter < LIMITER_THRESHOLD || lParameter > BlockCodes::LIMITER_AUTO)
        return {.bEnabled = false, .bLocked = false, .bReadOnly = false};
    const bool bLocked = (m_ucLockByte & LIMITER_LOCK_BYTE_MASKS[static_cast<size_t>(lParameter)]) != 0;
    const bool bSetByAuto = lParameter >= LIMITER_ATTACK && lParameter <= LIMITER_CLIP_RELEASE && m_ulAuto != 0;
    return {.bEnabled = !bLocked && !bSetByAuto, .bLocked = bLocked, .bReadOnly = bLocked};
}

bool CLimiterObj::bIsValid() const
{
    return bWithin(m_lThreshold, LimiterRanges::THRESHOLD_MIN, m_lLevelOffset) &&
           bWithin(m_ulAttack, LimiterRanges::ATTACK_MIN, LimiterRanges::ATTACK_MAX) &&
           bWithin(m_ulRelease, LimiterRanges::RELEASE_MIN, LimiterRanges::RELEASE_MAX) &&
           bWithin(m_lClipThreshold, LimiterRanges::CLIP_THRESHOLD_MIN, LimiterRanges::CLIP_THRESHOLD_MAX) &&
           bWithin(m_ulClipRelease, LimiterRanges::RELEASE_MIN, LimiterRanges::RELEASE_MAX);
}

void CLimiterObj::vHoldToRanges()
{
    m_lThreshold = tHold(m_lThreshold, LimiterRanges::THRESHOLD_MIN, m_lLevelOffset);
    m_ulAttack = tHold(m_ulAttack, LimiterRanges::ATTACK_MIN, LimiterRanges::ATTACK_MAX);
    m_ulRelease = tHold(m_ulRelease, LimiterRanges::RELEASE_MIN, LimiterRanges::RELEASE_MAX);
    m_lClipThreshold = tHold(m_lClipThreshold, LimiterRanges::CLIP_THRESHOLD_MIN, LimiterRanges::CLIP_THRESHOLD_MAX);
    m_ulClipRelease = tHold(m_ulClipRelease, LimiterRanges::RELEASE_MIN, LimiterRanges::RELEASE_MAX);
}

void CLimiterObj::vSerialise(CXPArchive& cArchive)
{
    if (bBeginArchiveRecord(cArchive, LIMITER_ARCHIVE_FIELD_BYTES))
    {
        cArchive.bSerialise(m_lThreshold);
        cArchive.bSerialise(m_ulAttack);
        cArchive.bSerialise(m_ulRelease);
        cArchive.bSerialise(m_lClipThreshold);
        cArchive.bSerialise(m_ulClipRelease);
        cArchive.bSerialise(m_ulAuto);
        cArchive.bSerialise(m_ucLockByte);
    }
    if (!cArchive.bIsLoading())
        return;
    LimiterRanges::vRestoreStrayClipThreshold(m_lClipThreshold);
    LimiterRanges::vRestoreStrayClipRelease(m_ulClipRelease);
    LimiterRanges::vRestoreStrayRelease(m_ulRelease);
    m_lThreshold = lHoldThreshold(m_lThreshold, m_lLevelOffset);
}
