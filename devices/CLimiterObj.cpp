/*
 * Stores a limiter's edits and carries its values to and from the unit's slot, edit records and
 * archives. Plain edits go through the parameter table; bStoreOwn takes over the auto switch and
 * the attack derived from a frequency, and asks for panel refreshes that pcSetParameter sends once
 * the values are held. The threshold includes the level offset, so packing for the unit subtracts
 * it and reading a slot adds it back, while an archive keeps it as held.
 */
#include "devices/CLimiterObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"

#include <algorithm>
#include <array>

namespace
{
// The parameters' codes, in order from 0 up to the auto switch.
enum : int32_t
{
    LIMITER_THRESHOLD,
    LIMITER_ATTACK,
    LIMITER_RELEASE,
    LIMITER_CLIP_THRESHOLD,
    LIMITER_CLIP_RELEASE,
};
// cGetLockState indexes the mask table by parameter code and treats the codes between threshold
// and auto as one run, so auto must directly follow the clip release.
static_assert(BlockCodes::LIMITER_AUTO == LIMITER_CLIP_RELEASE + 1);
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
} // namespace

uint32_t CLimiterObj::ulAttackForFrequency(uint32_t ulFrequency)
{
    // The first bound above the frequency wins, so the steps must stay in ascending order. 8000
    // (80 Hz) passes 3100 and 6300 and stops at 12500, giving 8000 microseconds; exactly 3100
    // already takes the second step, 16000; from 200000 up the loop finds nothing.
    for (const AttackStep& cStep : ATTACK_STEPS)
        if (ulFrequency < cStep.ulBelowFrequency)
            return cStep.ulAttack;
    return ATTACK_ABOVE_STEPS;
}

CProcObj::Parameters<CLimiterObj> CLimiterObj::cParameters() const
{
    // The lock byte's kind 0 lets an edit store it but leaves queries for it with the empty
    // answer. Auto has no range, so its word is kept as it comes and only the answer is reduced to
    // 0 or 1.
    static constexpr Parameter<CLimiterObj> ROWS[] = {
        {LIMITER_THRESHOLD, VALUE_GAIN, &CLimiterObj::m_lThreshold, ERange::THRESHOLD},
        {LIMITER_ATTACK, VALUE_TIME, &CLimiterObj::m_ulAttack, ERange::HELD, LimiterRanges::ATTACK_MIN,
         LimiterRanges::ATTACK_MAX},
        {LIMITER_RELEASE, VALUE_MULTIPLE, &CLimiterObj::m_ulRelease, ERange::HELD, LimiterRanges::RELEASE_MIN,
         LimiterRanges::RELEASE_MAX},
        {LIMITER_CLIP_THRESHOLD, VALUE_GAIN, &CLimiterObj::m_lClipThreshold, ERange::HELD,
         LimiterRanges::CLIP_THRESHOLD_MIN, LimiterRanges::CLIP_THRESHOLD_MAX},
        {LIMITER_CLIP_RELEASE, VALUE_MULTIPLE, &CLimiterObj::m_ulClipRelease, ERange::HELD, LimiterRanges::RELEASE_MIN,
         LimiterRanges::RELEASE_MAX},
        {BlockCodes::LIMITER_AUTO, VALUE_FLAG, &CLimiterObj::m_ulAuto},
        {LIMITER_LOCK_BYTE, 0, &CLimiterObj::m_ucLockByte},
    };
    return ROWS;
}

bool CLimiterObj::bStoreOwn(const CControlMessage& cChange)
{
    switch (cChange.m_lParameter)
    {
    case BlockCodes::LIMITER_AUTO:
        m_ulAuto = ulValue(cChange);
        // Attack is not among the values handed over, because it follows the frequency through the
        // case below. Switching auto off leaves the present values in place.
        if (m_ulAuto == 1)
            LimiterRanges::vTakeAutoDefaults(m_ulRelease, m_lClipThreshold, m_ulClipRelease);
        break;
    case BlockCodes::LIMITER_TIME_FROM_FREQUENCY:
        m_ulAttack = ulAttackForFrequency(ulValue(cChange));
        break;
    default:
        // The base class then stores the edit in its table row, and no other parameter is
        // refreshed.
        return false;
    }
    for (int32_t lParameter : {LIMITER_ATTACK, LIMITER_RELEASE, LIMITER_CLIP_THRESHOLD, LIMITER_CLIP_RELEASE})
        vRefreshPanels(cChange, lParameter);
    return true;
}

std::unique_ptr<CCommsMessage> CLimiterObj::pcMakeEditRecord(const CControlMessage& cChange) const
{
    // Whichever parameter was edited, the record carries the whole block, in the same field order
    // as the slot. With an offset of 400, a held threshold of 100 goes out as -300.
    return pcMakeRecord(cChange, BLOCK_RECORD_ID,
                        vecPack(lToUnit(m_lThreshold), m_ulAttack, m_ulRelease, m_lClipThreshold, m_ulClipRelease,
                                m_ulAuto, m_ucLockByte));
}

uint32_t CLimiterObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    // The device's word goes into a local first, so that a slot that is too short leaves the held
    // threshold alone instead of adding the offset to it again. Nothing is held to its range here;
    // the caller does that with vHoldToRanges.
    int32_t lDeviceThreshold = 0;
    const uint32_t ulBytes = ulReadSlot(pchBlock, ulLength, BLOCK_BYTES, lDeviceThreshold, m_ulAttack, m_ulRelease,
                                        m_lClipThreshold, m_ulClipRelease, m_ulAuto, m_ucLockByte);
    if (ulBytes != 0)
        m_lThreshold = lFromUnit(lDeviceThreshold);
    return ulBytes;
}

uint32_t CLimiterObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    // Six 4-byte words and the lock byte fill 25 of the 28 bytes. The last three stay as the
    // caller's buffer had them but count in the answer.
    return ulWriteSlot(pchBlock, ulLength, BLOCK_BYTES, lToUnit(m_lThreshold), m_ulAttack, m_ulRelease,
                       m_lClipThreshold, m_ulClipRelease, m_ulAuto, m_ucLockByte);
}

// Attack, release and the clip stage are also disabled while auto mode sets them.
CProcObj::LockState CLimiterObj::cGetLockState(const CControlMessage& cQuery) const
{
    const int32_t lParameter = cQuery.m_lParameter;
    // This also guards the mask lookup below, which has entries for codes 0 to 5 only.
    if (lParameter < LIMITER_THRESHOLD || lParameter > BlockCodes::LIMITER_AUTO)
        return {.bEnabled = false, .bLocked = false, .bReadOnly = false};
    // A lock byte of 0x04 locks the release alone, as only mask 0x84 shares that bit; 0x80 is in
    // all six masks.
    const bool bLocked = (m_ucLockByte & LIMITER_LOCK_BYTE_MASKS[static_cast<size_t>(lParameter)]) != 0;
    // Threshold and the auto switch stay editable in auto mode, otherwise it could not be switched
    // off. A value set by auto is disabled but shows no lock.
    const bool bSetByAuto = lParameter >= LIMITER_ATTACK && lParameter <= LIMITER_CLIP_RELEASE && m_ulAuto != 0;
    return {.bEnabled = !bLocked && !bSetByAuto, .bLocked = bLocked, .bReadOnly = bLocked};
}

void CLimiterObj::vSerialise(CXPArchive& cArchive)
{
    bSerialiseRecord(cArchive, m_lThreshold, m_ulAttack, m_ulRelease, m_lClipThreshold, m_ulClipRelease, m_ulAuto,
                     m_ucLockByte);
    if (!cArchive.bIsLoading())
        return;
    LimiterRanges::vRestoreStrayBand(m_ulRelease, m_lClipThreshold, m_ulClipRelease);
    // The clamp uses the offset in force now: with offset 0, a loaded -6000 becomes -5200.
    vHoldLoadedThresholds();
}
