/*
 * Keeps the settings of a limiter with two bands, each with a threshold, attack, release and clip
 * stage, and turns them into edit records, unit blocks and archive records. bStoreOwn handles the
 * parameters that depend on the limits entry or that change others, and declines the rest.
 * cGetLockState joins the entry's lock word with the auto and dual-band modes to tell whether a
 * parameter can be used. The two main thresholds are converted on every way to or from the unit,
 * while the clip thresholds pass unchanged.
 */
#include "devices/CDBLimiterObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"
#include "devices/CLimiterObj.h"

#include <array>

namespace
{
// The parameters' codes, in order from 0.
enum : int32_t
{
    DB_LIMITER_FREQUENCY,
    DB_LIMITER_THRESHOLD1,
    DB_LIMITER_ATTACK1,
    DB_LIMITER_RELEASE1,
    DB_LIMITER_THRESHOLD2,
    DB_LIMITER_ATTACK2,
    DB_LIMITER_RELEASE2,
    DB_LIMITER_CLIP_THRESHOLD1,
    DB_LIMITER_CLIP_RELEASE1,
    DB_LIMITER_CLIP_THRESHOLD2,
    DB_LIMITER_CLIP_RELEASE2,
    DB_LIMITER_AUTO,
    DB_LIMITER_DUAL_BAND,
    // This code and the next carry a frequency from which bStoreOwn works out an attack. They have
    // no member of their own, and so no row in the parameter table or the lock table.
    DB_LIMITER_ATTACK1_FROM_FREQUENCY,
    DB_LIMITER_ATTACK2_FROM_FREQUENCY,
};

// What each parameter's lock test also asks of the modes.
enum class ModeCondition
{
    NONE,
    // Asks for a dual-band byte of exactly 1, where DUAL_BAND_ON takes any value but 0: a byte of
    // 2 meets only the latter.
    DUAL_BAND_ONE,
    DUAL_BAND_ON,
    AUTO_OFF,
    AUTO_OFF_AND_DUAL_BAND_ONE,
};
// One row of the lock table, which is indexed by parameter code, so its rows must stay in the
// order of the codes. Both masks are tested against the limits entry's lock word, and one set bit
// is enough to match.
struct DBLimiterLockMasks
{
    // A match here also disables the parameter, whatever the modes say.
    uint32_t ulReadOnly;
    // In each row these bits are part of the read-only mask too, which has one bit more. For the
    // frequency, a lock word of 0x20000 gives locked and read-only, while 0x10 gives read-only
    // alone.
    uint32_t ulLocked;
    ModeCondition eCondition;
};
// The parameters up to the dual-band switch, in order.
constexpr std::array<DBLimiterLockMasks, DB_LIMITER_DUAL_BAND + 1> DB_LIMITER_LOCK_MASKS = {{
    {0x80020010, 0x80020000, ModeCondition::DUAL_BAND_ONE},
    {0x80080040, 0x80080000, ModeCondition::NONE},
    {0x80200100, 0x80200000, ModeCondition::AUTO_OFF},
    {0x80800400, 0x80800000, ModeCondition::AUTO_OFF},
    {0x80040020, 0x80040000, ModeCondition::DUAL_BAND_ON},
    {0x80100080, 0x80100000, ModeCondition::AUTO_OFF_AND_DUAL_BAND_ONE},
    {0x80400200, 0x80400000, ModeCondition::AUTO_OFF_AND_DUAL_BAND_ONE},
    {0x82001000, 0x82000000, ModeCondition::NONE},
    {0x88004000, 0x88000000, ModeCondition::AUTO_OFF},
    {0x81000800, 0x81000000, ModeCondition::DUAL_BAND_ON},
    {0x84002000, 0x84000000, ModeCondition::AUTO_OFF_AND_DUAL_BAND_ONE},
    {0x80008004, 0x80008000, ModeCondition::NONE},
    {0x80010008, 0x80010000, ModeCondition::NONE},
}};

// 2 kHz, in 1/100 Hz.
constexpr uint32_t DEFAULT_FREQUENCY = 200000;

} // namespace

CProcObj::Parameters<CDBLimiterObj> CDBLimiterObj::cParameters() const
{
    using R = LimiterRanges;
    static constexpr Parameter<CDBLimiterObj> ROWS[] = {
        {DB_LIMITER_FREQUENCY, VALUE_FREQUENCY, &CDBLimiterObj::m_ulFrequency, ERange::HELD, BlockCodes::FREQUENCY_MIN,
         BlockCodes::FREQUENCY_MAX},
        {DB_LIMITER_THRESHOLD1, VALUE_GAIN, &CDBLimiterObj::m_lThreshold1, ERange::THRESHOLD},
        {DB_LIMITER_ATTACK1, VALUE_TIME, &CDBLimiterObj::m_ulAttack1, ERange::HELD, R::ATTACK_MIN, R::ATTACK_MAX},
        {DB_LIMITER_RELEASE1, VALUE_MULTIPLE, &CDBLimiterObj::m_ulRelease1, ERange::HELD, R::RELEASE_MIN,
         R::RELEASE_MAX},
        {DB_LIMITER_THRESHOLD2, VALUE_GAIN, &CDBLimiterObj::m_lThreshold2, ERange::THRESHOLD},
        {DB_LIMITER_ATTACK2, VALUE_TIME, &CDBLimiterObj::m_ulAttack2, ERange::HELD, R::ATTACK_MIN, R::ATTACK_MAX},
        {DB_LIMITER_RELEASE2, VALUE_MULTIPLE, &CDBLimiterObj::m_ulRelease2, ERange::HELD, R::RELEASE_MIN,
         R::RELEASE_MAX},
        {DB_LIMITER_CLIP_THRESHOLD1, VALUE_GAIN, &CDBLimiterObj::m_lClipThreshold1, ERange::HELD, R::CLIP_THRESHOLD_MIN,
         R::CLIP_THRESHOLD_MAX},
        {DB_LIMITER_CLIP_RELEASE1, VALUE_MULTIPLE, &CDBLimiterObj::m_ulClipRelease1, ERange::HELD, R::RELEASE_MIN,
         R::RELEASE_MAX},
        {DB_LIMITER_CLIP_THRESHOLD2, VALUE_GAIN, &CDBLimiterObj::m_lClipThreshold2, ERange::HELD, R::CLIP_THRESHOLD_MIN,
         R::CLIP_THRESHOLD_MAX},
        {DB_LIMITER_CLIP_RELEASE2, VALUE_MULTIPLE, &CDBLimiterObj::m_ulClipRelease2, ERange::HELD, R::RELEASE_MIN,
         R::RELEASE_MAX},
        {DB_LIMITER_AUTO, VALUE_FLAG, &CDBLimiterObj::m_ucAuto},
        {DB_LIMITER_DUAL_BAND, VALUE_MULTIPLE, &CDBLimiterObj::m_ucDualBand},
    };
    return ROWS;
}

bool CDBLimiterObj::bStoreOwn(const CControlMessage& cChange)
{
    switch (cChange.m_lParameter)
    {
    case DB_LIMITER_THRESHOLD1:
        // The limits come from the entry bound at run time, which the constant table cannot hold.
        // With no entry bound the value is taken as it comes.
        m_lThreshold1 = m_cLimits.tHold(cChange.m_lValue2, &DBLimiterLimitsEntry::m_lMinFirstThreshold,
                                        &DBLimiterLimitsEntry::m_lMaxFirstThreshold);
        break;
    case DB_LIMITER_THRESHOLD2:
        m_lThreshold2 = m_cLimits.tHold(cChange.m_lValue2, &DBLimiterLimitsEntry::m_lMinSecondThreshold,
                                        &DBLimiterLimitsEntry::m_lMaxSecondThreshold);
        break;
    case DB_LIMITER_AUTO:
        m_ucAuto = ucValue(cChange);
        // Only the value 1 replaces settings, and switching auto off does not bring the earlier
        // ones back. The attacks and main thresholds are not handed over, so they stay as they
        // are.
        if (m_ucAuto == 1)
        {
            LimiterRanges::vTakeAutoDefaults(m_ulRelease1, m_lClipThreshold1, m_ulClipRelease1);
            LimiterRanges::vTakeAutoDefaults(m_ulRelease2, m_lClipThreshold2, m_ulClipRelease2);
        }
        // The attacks keep their values but are listed because cGetLockState enables them only
        // with auto off, so panels must ask again whichever way the switch went. The clip
        // thresholds do not depend on auto there and are listed for their new values.
        for (int32_t lParameter : {DB_LIMITER_ATTACK1, DB_LIMITER_RELEASE1, DB_LIMITER_ATTACK2, DB_LIMITER_RELEASE2,
                                   DB_LIMITER_CLIP_THRESHOLD1, DB_LIMITER_CLIP_RELEASE1, DB_LIMITER_CLIP_THRESHOLD2,
                                   DB_LIMITER_CLIP_RELEASE2})
            vRefreshPanels(cChange, lParameter);
        break;
    case DB_LIMITER_DUAL_BAND:
        m_ucDualBand = ucValue(cChange);
        // Single-band mode does not keep the old crossover: a limiter set to 5 kHz, switched to
        // single band and back, starts again from 2 kHz.
        if (m_ucDualBand == 0)
            m_ulFrequency = DEFAULT_FREQUENCY;
        // The second band's values are untouched, but whether they can be used depends on the
        // switch, so panels showing them must ask again.
        for (int32_t lParameter : {DB_LIMITER_THRESHOLD2, DB_LIMITER_ATTACK2, DB_LIMITER_RELEASE2,
                                   DB_LIMITER_CLIP_THRESHOLD2, DB_LIMITER_CLIP_RELEASE2, DB_LIMITER_FREQUENCY})
            vRefreshPanels(cChange, lParameter);
        break;
    case DB_LIMITER_ATTACK1_FROM_FREQUENCY:
        // The value sent is a frequency, but what is stored and shown is the attack, so the
        // refresh names the attack's code and not the one in the change.
        m_ulAttack1 = CLimiterObj::ulAttackForFrequency(ulValue(cChange));
        vRefreshPanels(cChange, DB_LIMITER_ATTACK1);
        break;
    case DB_LIMITER_ATTACK2_FROM_FREQUENCY:
        m_ulAttack2 = CLimiterObj::ulAttackForFrequency(ulValue(cChange));
        vRefreshPanels(cChange, DB_LIMITER_ATTACK2);
        break;
    default:
        return false;
    }
    return true;
}

void CDBLimiterObj::vHoldToRanges()
{
    // Uses the same pairs as bStoreOwn, so a threshold that arrived by another way, such as a
    // block read, ends where an edit would have put it. The base class's ranges are applied after
    // the entry's.
    m_lThreshold1 = m_cLimits.tHold(m_lThreshold1, &DBLimiterLimitsEntry::m_lMinFirstThreshold,
                                    &DBLimiterLimitsEntry::m_lMaxFirstThreshold);
    m_lThreshold2 = m_cLimits.tHold(m_lThreshold2, &DBLimiterLimitsEntry::m_lMinSecondThreshold,
                                    &DBLimiterLimitsEntry::m_lMaxSecondThreshold);
    COffsetProcObj::vHoldToRanges();
}

std::unique_ptr<CCommsMessage> CDBLimiterObj::pcMakeEditRecord(const CControlMessage& cChange) const
{
    // The fields run in the same order as in the unit's block: the first band whole, the second
    // band whole, then the crossover and the mode bytes. The archive groups them differently.
    return pcMakeRecord(cChange, BLOCK_RECORD_ID,
                        vecPack(lToUnit(m_lThreshold1), m_ulAttack1, m_ulRelease1, m_lClipThreshold1, m_ulClipRelease1,
                                lToUnit(m_lThreshold2), m_ulAttack2, m_ulRelease2, m_lClipThreshold2, m_ulClipRelease2,
                                m_ulFrequency, m_ucAuto, m_ucDualBand));
}

uint32_t CDBLimiterObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    int32_t lDeviceThreshold1 = 0;
    int32_t lDeviceThreshold2 = 0;
    const uint32_t ulBytes =
        ulReadSlot(pchBlock, ulLength, BLOCK_BYTES, lDeviceThreshold1, m_ulAttack1, m_ulRelease1, m_lClipThreshold1,
                   m_ulClipRelease1, lDeviceThreshold2, m_ulAttack2, m_ulRelease2, m_lClipThreshold2, m_ulClipRelease2,
                   m_ulFrequency, m_ucAuto, m_ucDualBand);
    // Without this return a failed read would convert the zeros in the locals and overwrite both
    // thresholds.
    if (ulBytes == 0)
        return 0;
    m_lThreshold1 = lFromUnit(lDeviceThreshold1);
    m_lThreshold2 = lFromUnit(lDeviceThreshold2);
    return ulBytes;
}

uint32_t CDBLimiterObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    return ulWriteSlot(pchBlock, ulLength, BLOCK_BYTES, lToUnit(m_lThreshold1), m_ulAttack1, m_ulRelease1,
                       m_lClipThreshold1, m_ulClipRelease1, lToUnit(m_lThreshold2), m_ulAttack2, m_ulRelease2,
                       m_lClipThreshold2, m_ulClipRelease2, m_ulFrequency, m_ucAuto, m_ucDualBand);
}

// Locked and read-only come from the lock word alone; enabled also needs the modes to allow the
// parameter.
CProcObj::LockState CDBLimiterObj::cGetLockState(const CControlMessage& cQuery) const
{
    const int32_t lParameter = cQuery.m_lParameter;
    // Guards the table index. Codes past the dual-band switch, the two attack-from-frequency codes
    // among them, get all three flags false.
    if (lParameter < DB_LIMITER_FREQUENCY || lParameter >= static_cast<int32_t>(DB_LIMITER_LOCK_MASKS.size()))
        return {.bEnabled = false, .bLocked = false, .bReadOnly = false};
    const DBLimiterLockMasks& cMasks = DB_LIMITER_LOCK_MASKS[static_cast<size_t>(lParameter)];
    const DBLimiterLimitsEntry* pcEntry = m_cLimits.pcGet();
    // With no entry bound the word counts as 0, so nothing is locked and the modes alone decide.
    const uint32_t ulLockWord = pcEntry ? pcEntry->m_ulLockWord : 0;
    bool bModesAllow = true;
    switch (cMasks.eCondition)
    {
    case ModeCondition::NONE:
        break;
    case ModeCondition::DUAL_BAND_ONE:
        bModesAllow = m_ucDualBand == 1;
        break;
    case ModeCondition::DUAL_BAND_ON:
        bModesAllow = m_ucDualBand != 0;
        break;
    case ModeCondition::AUTO_OFF:
        bModesAllow = m_ucAuto == 0;
        break;
    case ModeCondition::AUTO_OFF_AND_DUAL_BAND_ONE:
        bModesAllow = m_ucAuto == 0 && m_ucDualBand == 1;
        break;
    }
    const bool bReadOnly = (ulLockWord & cMasks.ulReadOnly) != 0;
    // With lock word 0, auto off and single-band mode, the first attack is enabled and the second
    // is not, since its row also asks for dual-band.
    return {
        .bEnabled = !bReadOnly && bModesAllow, .bLocked = (ulLockWord & cMasks.ulLocked) != 0, .bReadOnly = bReadOnly};
}

void CDBLimiterObj::vSerialise(CXPArchive& cArchive)
{
    bSerialiseRecord(cArchive, m_ulFrequency, m_lThreshold1, m_ulAttack1, m_ulRelease1, m_lThreshold2, m_ulAttack2,
                     m_ulRelease2, m_lClipThreshold1, m_ulClipRelease1, m_lClipThreshold2, m_ulClipRelease2, m_ucAuto,
                     m_ucDualBand);
    // Saving ends here, so writing an archive does not alter the settings.
    if (!cArchive.bIsLoading())
        return;
    // Each band's release, clip threshold and clip release are handed over together, and the two
    // bands are dealt with separately.
    LimiterRanges::vRestoreStrayBand(m_ulRelease1, m_lClipThreshold1, m_ulClipRelease1);
    LimiterRanges::vRestoreStrayBand(m_ulRelease2, m_lClipThreshold2, m_ulClipRelease2);
    vHoldLoadedThresholds();
}
