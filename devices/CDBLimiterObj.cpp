#include "devices/CDBLimiterObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"
#include "devices/CLimiterObj.h"
#include "devices/LimiterRanges.h"

#include <array>

namespace
{
constexpr int32_t DB_LIMITER_FREQUENCY = 0;
constexpr int32_t DB_LIMITER_THRESHOLD1 = 1;
constexpr int32_t DB_LIMITER_ATTACK1 = 2;
constexpr int32_t DB_LIMITER_RELEASE1 = 3;
constexpr int32_t DB_LIMITER_THRESHOLD2 = 4;
constexpr int32_t DB_LIMITER_ATTACK2 = 5;
constexpr int32_t DB_LIMITER_RELEASE2 = 6;
constexpr int32_t DB_LIMITER_CLIP_THRESHOLD1 = 7;
constexpr int32_t DB_LIMITER_CLIP_RELEASE1 = 8;
constexpr int32_t DB_LIMITER_CLIP_THRESHOLD2 = 9;
constexpr int32_t DB_LIMITER_CLIP_RELEASE2 = 10;
constexpr int32_t DB_LIMITER_AUTO = 11;
constexpr int32_t DB_LIMITER_DUAL_BAND = 12;
constexpr int32_t DB_LIMITER_ATTACK1_FROM_FREQUENCY = 13;
constexpr int32_t DB_LIMITER_ATTACK2_FROM_FREQUENCY = 14;

// What each parameter's lock test also asks of the modes.
enum class ModeCondition
{
    NONE,
    DUAL_BAND_ONE,
    DUAL_BAND_ON,
    AUTO_OFF,
    AUTO_OFF_AND_DUAL_BAND_ONE,
};
struct DBLimiterLockMasks
{
    uint32_t ulReadOnly;
    uint32_t ulLocked;
    ModeCondition eCondition;
};
// Parameters 0 to 12 in order.
constexpr std::array<DBLimiterLockMasks, 13> DB_LIMITER_LOCK_MASKS = {{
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

constexpr uint32_t DEFAULT_FREQUENCY = 200000;

constexpr uint32_t DB_LIMITER_ARCHIVE_FIELD_BYTES = 46;

} // namespace

void CDBLimiterObj::vApplyLevelOffset(int32_t lOffset)
{
    m_lLevelOffset = lOffset;
    m_lThreshold1 = lAddWrapping(m_lThreshold1, lOffset);
    m_lThreshold2 = lAddWrapping(m_lThreshold2, lOffset);
}

CControlMessage CDBLimiterObj::cGetParameter(const CControlMessage& cQuery) const
{
    switch (cQuery.m_lParameter)
    {
    case DB_LIMITER_FREQUENCY:
        return cMakeAnswer(cQuery, VALUE_FREQUENCY, static_cast<int32_t>(m_ulFrequency));
    case DB_LIMITER_THRESHOLD1:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lThreshold1);
    case DB_LIMITER_ATTACK1:
        return cMakeAnswer(cQuery, VALUE_TIME, static_cast<int32_t>(m_ulAttack1));
    case DB_LIMITER_RELEASE1:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulRelease1));
    case DB_LIMITER_THRESHOLD2:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lThreshold2);
    case DB_LIMITER_ATTACK2:
        return cMakeAnswer(cQuery, VALUE_TIME, static_cast<int32_t>(m_ulAttack2));
    case DB_LIMITER_RELEASE2:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulRelease2));
    case DB_LIMITER_CLIP_THRESHOLD1:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lClipThreshold1);
    case DB_LIMITER_CLIP_RELEASE1:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulClipRelease1));
    case DB_LIMITER_CLIP_THRESHOLD2:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lClipThreshold2);
    case DB_LIMITER_CLIP_RELEASE2:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulClipRelease2));
    case DB_LIMITER_AUTO:
        return cMakeAnswer(cQuery, VALUE_FLAG, m_ucAuto != 0 ? 1 : 0);
    case DB_LIMITER_DUAL_BAND:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, m_ucDualBand);
    default:
        return {};
    }
}

std::unique_ptr<CCommsMessage> CDBLimiterObj::pcApplyChange(const CControlMessage& cChange, bool bSend)
{
    const DBLimiterLimitsEntry* pcEntry = m_cLimits.pcGet();
    switch (cChange.m_lParameter)
    {
    case DB_LIMITER_FREQUENCY:
        m_ulFrequency = ulValue(cChange);
        break;
    case DB_LIMITER_THRESHOLD1:
        m_lThreshold1 = pcEntry ? tHold(cChange.m_lValue2, pcEntry->m_lMinFirstThreshold, pcEntry->m_lMaxFirstThreshold)
                                : cChange.m_lValue2;
        break;
    case DB_LIMITER_ATTACK1:
        m_ulAttack1 = ulValue(cChange);
        break;
    case DB_LIMITER_RELEASE1:
        m_ulRelease1 = ulValue(cChange);
        break;
    case DB_LIMITER_THRESHOLD2:
        m_lThreshold2 = pcEntry
                            ? tHold(cChange.m_lValue2, pcEntry->m_lMinSecondThreshold, pcEntry->m_lMaxSecondThreshold)
                            : cChange.m_lValue2;
        break;
    case DB_LIMITER_ATTACK2:
        m_ulAttack2 = ulValue(cChange);
        break;
    case DB_LIMITER_RELEASE2:
        m_ulRelease2 = ulValue(cChange);
        break;
    case DB_LIMITER_CLIP_THRESHOLD1:
        m_lClipThreshold1 = cChange.m_lValue2;
        break;
    case DB_LIMITER_CLIP_RELEASE1:
        m_ulClipRelease1 = ulValue(cChange);
        break;
    case DB_LIMITER_CLIP_THRESHOLD2:
        m_lClipThreshold2 = cChange.m_lValue2;
        break;
    case DB_LIMITER_CLIP_RELEASE2:
        m_ulClipRelease2 = ulValue(cChange);
        break;
    case DB_LIMITER_AUTO:
        m_ucAuto = ucValue(cChange);
        if (m_ucAuto == 1)
        {
            m_ulRelease1 = m_ulRelease2 = m_ulClipRelease1 = m_ulClipRelease2 = LimiterRanges::DEFAULT_RELEASE;
            m_lClipThreshold1 = m_lClipThreshold2 = LimiterRanges::DEFAULT_CLIP_THRESHOLD;
        }
        for (int32_t lParameter : {DB_LIMITER_ATTACK1, DB_LIMITER_RELEASE1, DB_LIMITER_ATTACK2, DB_LIMITER_RELEASE2,
                                   DB_LIMITER_CLIP_THRESHOLD1, DB_LIMITER_CLIP_RELEASE1, DB_LIMITER_CLIP_THRESHOLD2,
                                   DB_LIMITER_CLIP_RELEASE2})
            vRefreshPanels(cChange, lParameter);
        break;
    case DB_LIMITER_DUAL_BAND:
        m_ucDualBand = ucValue(cChange);
        if (m_ucDualBand == 0)
            m_ulFrequency = DEFAULT_FREQUENCY;
        for (int32_t lParameter : {DB_LIMITER_THRESHOLD2, DB_LIMITER_ATTACK2, DB_LIMITER_RELEASE2,
                                   DB_LIMITER_CLIP_THRESHOLD2, DB_LIMITER_CLIP_RELEASE2, DB_LIMITER_FREQUENCY})
            vRefreshPanels(cChange, lParameter);
        break;
    case DB_LIMITER_ATTACK1_FROM_FREQUENCY:
        m_ulAttack1 = CLimiterObj::ulAttackForFrequency(ulValue(cChange));
        vRefreshPanels(cChange, DB_LIMITER_ATTACK1);
        break;
    case DB_LIMITER_ATTACK2_FROM_FREQUENCY:
        m_ulAttack2 = CLimiterObj::ulAttackForFrequency(ulValue(cChange));
        vRefreshPanels(cChange, DB_LIMITER_ATTACK2);
        break;
    default:
        break;
    }
    if (!bSend)
        return nullptr;
    return pcMakeRecord(cChange, BLOCK_RECORD_ID,
                        vecPack(lSubtractWrapping(m_lThreshold1, m_lLevelOffset), m_ulAttack1, m_ulRelease1,
                                m_lClipThreshold1, m_ulClipRelease1, lSubtractWrapping(m_lThreshold2, m_lLevelOffset),
                                m_ulAttack2, m_ulRelease2, m_lClipThreshold2, m_ulClipRelease2, m_ulFrequency, m_ucAuto,
                                m_ucDualBand));
}

uint32_t CDBLimiterObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    int32_t lDeviceThreshold1 = 0;
    int32_t lDeviceThreshold2 = 0;
    vGet(pchBlock, lDeviceThreshold1, m_ulAttack1, m_ulRelease1, m_lClipThreshold1, m_ulClipRelease1, lDeviceThreshold2,
         m_ulAttack2, m_ulRelease2, m_lClipThreshold2, m_ulClipRelease2, m_ulFrequency, m_ucAuto, m_ucDualBand);
    m_lThreshold1 = lAddWrapping(lDeviceThreshold1, m_lLevelOffset);
    m_lThreshold2 = lAddWrapping(lDeviceThreshold2, m_lLevelOffset);
    return BLOCK_BYTES;
}

uint32_t CDBLimiterObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    vPut(pchBlock, lSubtractWrapping(m_lThreshold1, m_lLevelOffset), m_ulAttack1, m_ulRelease1, m_lClipThreshold1,
         m_ulClipRelease1, lSubtractWrapping(m_lThreshold2, m_lLevelOffset), m_ulAttack2, m_ulRelease2,
         m_lClipThreshold2, m_ulClipRelease2, m_ulFrequency, m_ucAuto, m_ucDualBand);
    return BLOCK_BYTES;
}

// The defaults are the member initialisers; the level offset and the limits entry stay.
void CDBLimiterObj::vSetDefaults()
{
    const int32_t lLevelOffset = m_lLevelOffset;
    *this = CDBLimiterObj();
    m_lLevelOffset = lLevelOffset;
}

CProcObj::LockState CDBLimiterObj::cGetLockState(const CControlMessage& cQuery) const
{
    const int32_t lParameter = cQuery.m_lParameter;
    if (lParameter < DB_LIMITER_FREQUENCY || lParameter >= static_cast<int32_t>(DB_LIMITER_LOCK_MASKS.size()))
        return {.bEnabled = false, .bLocked = false, .bReadOnly = false};
    const DBLimiterLockMasks& cMasks = DB_LIMITER_LOCK_MASKS[static_cast<size_t>(lParameter)];
    const DBLimiterLimitsEntry* pcEntry = m_cLimits.pcGet();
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
    return {
        .bEnabled = !bReadOnly && bModesAllow, .bLocked = (ulLockWord & cMasks.ulLocked) != 0, .bReadOnly = bReadOnly};
}

bool CDBLimiterObj::bIsValid() const
{
    return bWithin(m_ulFrequency, BlockCodes::FREQUENCY_MIN, BlockCodes::FREQUENCY_MAX) &&
           bWithin(m_lThreshold1, LimiterRanges::THRESHOLD_MIN, m_lLevelOffset) &&
           bWithin(m_lThreshold2, LimiterRanges::THRESHOLD_MIN, m_lLevelOffset) &&
           bWithin(m_ulAttack1, LimiterRanges::ATTACK_MIN, LimiterRanges::ATTACK_MAX) &&
           bWithin(m_ulAttack2, LimiterRanges::ATTACK_MIN, LimiterRanges::ATTACK_MAX) &&
           bWithin(m_ulRelease1, LimiterRanges::RELEASE_MIN, LimiterRanges::RELEASE_MAX) &&
           bWithin(m_ulRelease2, LimiterRanges::RELEASE_MIN, LimiterRanges::RELEASE_MAX) &&
           bWithin(m_ulClipRelease1, LimiterRanges::RELEASE_MIN, LimiterRanges::RELEASE_MAX) &&
           bWithin(m_ulClipRelease2, LimiterRanges::RELEASE_MIN, LimiterRanges::RELEASE_MAX) &&
           bWithin(m_lClipThreshold1, LimiterRanges::CLIP_THRESHOLD_MIN, LimiterRanges::CLIP_THRESHOLD_MAX) &&
           bWithin(m_lClipThreshold2, LimiterRanges::CLIP_THRESHOLD_MIN, LimiterRanges::CLIP_THRESHOLD_MAX);
}

void CDBLimiterObj::vSerialise(CXPArchive& cArchive)
{
    if (bBeginArchiveRecord(cArchive, DB_LIMITER_ARCHIVE_FIELD_BYTES))
    {
        cArchive.bSerialise(m_ulFrequency);
        cArchive.bSerialise(m_lThreshold1);
        cArchive.bSerialise(m_ulAttack1);
        cArchive.bSerialise(m_ulRelease1);
        cArchive.bSerialise(m_lThreshold2);
        cArchive.bSerialise(m_ulAttack2);
        cArchive.bSerialise(m_ulRelease2);
        cArchive.bSerialise(m_lClipThreshold1);
        cArchive.bSerialise(m_ulClipRelease1);
        cArchive.bSerialise(m_lClipThreshold2);
        cArchive.bSerialise(m_ulClipRelease2);
        cArchive.bSerialise(m_ucAuto);
        cArchive.bSerialise(m_ucDualBand);
    }
    if (!cArchive.bIsLoading())
        return;
    LimiterRanges::vRestoreStrayClipThreshold(m_lClipThreshold1);
    LimiterRanges::vRestoreStrayClipThreshold(m_lClipThreshold2);
    LimiterRanges::vRestoreStrayRelease(m_ulRelease1);
    LimiterRanges::vRestoreStrayRelease(m_ulRelease2);
    LimiterRanges::vRestoreStrayClipRelease(m_ulClipRelease1);
    LimiterRanges::vRestoreStrayClipRelease(m_ulClipRelease2);
    m_lThreshold1 = lHoldThreshold(m_lThreshold1, m_lLevelOffset);
    m_lThreshold2 = lHoldThreshold(m_lThreshold2, m_lLevelOffset);
}
