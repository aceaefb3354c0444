/*
 * Keeps the settings of a dynamic-EQ filter and turns them into edit records, unit blocks and
 * archive records. Edits of frequency, Q, type and mode go through bStoreOwn, because the first
 * two have limits that depend on the type and the mode word packs two parameters. A new type must
 * therefore be stored before a frequency or Q meant for it. The second and third bytes are only
 * carried between block, record and archive.
 */
#include "devices/CDEQObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"

#include <algorithm>

namespace
{
// The parameters' codes, in order from 1.
enum : int32_t
{
    DEQ_GAIN = 1,
    DEQ_FREQUENCY,
    DEQ_Q,
    DEQ_TYPE,
    DEQ_THRESHOLD,
    DEQ_RATIO,
    DEQ_ATTACK,
    DEQ_RELEASE,
    DEQ_KNEE,
    DEQ_MODE,
    DEQ_BYPASS,
    DEQ_MODE_SETTING,
};

// This mask and the next cover all 32 bits without overlap, so either part of the mode word can be
// replaced without disturbing the other.
constexpr uint32_t MODE_BITS = 0x0FFFFFFF;
constexpr uint32_t MODE_SETTING_BITS = 0xF0000000;

constexpr uint32_t TYPE_BELL = 0;
constexpr uint32_t TYPE_LOW_SHELF = 1;
constexpr uint32_t TYPE_HIGH_SHELF = 2;
constexpr uint32_t TYPE_MAX = 2;
// Codes above this take any frequency.
constexpr uint32_t TYPE_TAKES_ANY_FREQUENCY_ABOVE = 99;

constexpr int32_t GAIN_MIN = 600;
constexpr int32_t GAIN_MAX = 1800;
// 10 kHz in 1/100 Hz; the high shelf's lower limit below is 100 Hz.
constexpr uint32_t LOW_SHELF_FREQUENCY_MAX = 1000000;
constexpr uint32_t HIGH_SHELF_FREQUENCY_MIN = 10000;
constexpr uint32_t Q_MIN = 40;
constexpr uint32_t Q_MAX = 12800;
constexpr uint32_t SHELF_Q_MIN = 25;
constexpr uint32_t SHELF_Q_MAX = 200;
constexpr uint32_t SHELF_Q = 70;
constexpr uint32_t DEQ_RATIO_MIN = 2;
constexpr uint32_t DEQ_RATIO_MAX = 16;
constexpr uint32_t DEQ_ATTACK_MIN = 100;
constexpr uint32_t DEQ_ATTACK_MAX = 400000;
constexpr uint32_t DEQ_RELEASE_MIN = 200;
constexpr uint32_t DEQ_RELEASE_MAX = 3000000;

bool bIsShelf(uint32_t ulType)
{
    return ulType == TYPE_LOW_SHELF || ulType == TYPE_HIGH_SHELF;
}
} // namespace

CProcObj::Parameters<CDEQObj> CDEQObj::cParameters() const
{
    // The two mode codes have no row because they share one member; cGetParameter and bStoreOwn
    // deal with them. The Q and frequency limits here do not depend on the type, unlike those an
    // edit meets.
    static constexpr Parameter<CDEQObj> ROWS[] = {
        {DEQ_GAIN, VALUE_GAIN, &CDEQObj::m_lGain, ERange::HELD, GAIN_MIN, GAIN_MAX},
        {DEQ_FREQUENCY, VALUE_FREQUENCY, &CDEQObj::m_ulFrequency, ERange::HELD, BlockCodes::FREQUENCY_MIN,
         BlockCodes::FREQUENCY_MAX},
        {DEQ_Q, VALUE_Q, &CDEQObj::m_ulQ, ERange::HELD, Q_MIN, Q_MAX},
        {DEQ_TYPE, VALUE_MULTIPLE, &CDEQObj::m_ulType, ERange::HELD, 0, TYPE_MAX},
        {DEQ_THRESHOLD, VALUE_GAIN, &CDEQObj::m_lThreshold, ERange::THRESHOLD},
        {DEQ_RATIO, VALUE_INTEGER, &CDEQObj::m_ulRatio, ERange::HELD, DEQ_RATIO_MIN, DEQ_RATIO_MAX},
        {DEQ_ATTACK, VALUE_TIME, &CDEQObj::m_ulAttack, ERange::HELD, DEQ_ATTACK_MIN, DEQ_ATTACK_MAX},
        {DEQ_RELEASE, VALUE_TIME, &CDEQObj::m_ulRelease, ERange::HELD, DEQ_RELEASE_MIN, DEQ_RELEASE_MAX},
        {DEQ_KNEE, VALUE_GAIN, &CDEQObj::m_lKnee},
        {DEQ_BYPASS, VALUE_FLAG, &CDEQObj::m_ucBypass},
    };
    return ROWS;
}

// The mode word holds two parameters: the mode in its low bits, a setting of its own in the top four.
CControlMessage CDEQObj::cGetParameter(const CControlMessage& cQuery) const
{
    if (cQuery.m_lParameter == DEQ_MODE)
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulFilterMode & MODE_BITS));
    // The setting is given in place, not shifted down: a mode word of 0x30000005 answers 5 for the
    // mode and 0x30000000 for the setting. bStoreOwn expects it in the same form.
    if (cQuery.m_lParameter == DEQ_MODE_SETTING)
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulFilterMode & MODE_SETTING_BITS));
    return COffsetProcObj::cGetParameter(cQuery);
}

// The high shelf only raises, the low shelf is held to its own range, codes above 99 take any frequency and
// every other type only raises.
void CDEQObj::vStoreFrequency(uint32_t ulFrequency)
{
    // The limit follows the type already stored: 5000 (50 Hz) is raised to 10000 on a high shelf
    // but kept on a low shelf or a bell.
    if (m_ulType == TYPE_HIGH_SHELF)
        ulFrequency = std::max(ulFrequency, HIGH_SHELF_FREQUENCY_MIN);
    else if (m_ulType == TYPE_LOW_SHELF)
        ulFrequency = tHold(ulFrequency, BlockCodes::FREQUENCY_MIN, LOW_SHELF_FREQUENCY_MAX);
    else if (m_ulType <= TYPE_TAKES_ANY_FREQUENCY_ABOVE)
        ulFrequency = std::max(ulFrequency, BlockCodes::FREQUENCY_MIN);
    m_ulFrequency = ulFrequency;
}

void CDEQObj::vStoreQ(uint32_t ulQ)
{
    // A Q of 30 stays 30 on a shelf and becomes 40 on any other type.
    m_ulQ = bIsShelf(m_ulType) ? tHold(ulQ, SHELF_Q_MIN, SHELF_Q_MAX) : tHold(ulQ, Q_MIN, Q_MAX);
}

// A bell keeps the present Q and frequency. A shelf sets Q to SHELF_Q each time, even when the
// type was already that shelf, and then brings the frequency into its range.
void CDEQObj::vStoreType(const CControlMessage& cChange, uint32_t ulType)
{
    m_ulType = ulType;
    if (!bIsShelf(ulType))
        return;
    m_ulQ = SHELF_Q;
    vRefreshPanels(cChange, DEQ_Q);
    const uint32_t ulOldFrequency = m_ulFrequency;
    // A bell at 15 kHz turned into a low shelf drops to 10 kHz; turned into a high shelf it stays
    // where it is.
    if (ulType == TYPE_LOW_SHELF)
        m_ulFrequency = std::min(m_ulFrequency, LOW_SHELF_FREQUENCY_MAX);
    else
        m_ulFrequency = std::max(m_ulFrequency, HIGH_SHELF_FREQUENCY_MIN);
    if (m_ulFrequency != ulOldFrequency)
        vRefreshPanels(cChange, DEQ_FREQUENCY);
}

bool CDEQObj::bStoreOwn(const CControlMessage& cChange)
{
    switch (cChange.m_lParameter)
    {
    case DEQ_FREQUENCY:
        vStoreFrequency(ulValue(cChange));
        return true;
    case DEQ_Q:
        vStoreQ(ulValue(cChange));
        return true;
    case DEQ_TYPE:
        // The code is cleaned first, so vStoreType is given only 0, 1 or 2 here.
        vStoreType(cChange, ulTakenType(ulValue(cChange)));
        return true;
    case DEQ_MODE:
        // Storing mode 7 in 0x30000005 gives 0x30000007: the top four bits survive, and stray ones
        // in the new value are masked off.
        m_ulFilterMode = (m_ulFilterMode & MODE_SETTING_BITS) | (ulValue(cChange) & MODE_BITS);
        return true;
    case DEQ_MODE_SETTING:
        m_ulFilterMode = (m_ulFilterMode & MODE_BITS) | (ulValue(cChange) & MODE_SETTING_BITS);
        return true;
    default:
        return false;
    }
}

uint32_t CDEQObj::ulTakenType(uint32_t ulType)
{
    return ulType <= TYPE_MAX ? ulType : TYPE_BELL;
}

void CDEQObj::vHoldToRanges()
{
    // Must come before the base class's step: the table's range for the type ends at 2, so holding
    // a stray 7 to it would give a high shelf where an edit gives a bell.
    m_ulType = ulTakenType(m_ulType);
    COffsetProcObj::vHoldToRanges();
}

std::unique_ptr<CCommsMessage> CDEQObj::pcMakeEditRecord(const CControlMessage& cChange) const
{
    return pcMakeRecord(cChange, BLOCK_RECORD_ID,
                        vecPack(ulIndex(cChange), m_lGain, m_ulFrequency, m_ulQ, m_ulType, lToUnit(m_lThreshold),
                                m_ulRatio, m_ulAttack, m_ulRelease, m_lKnee, m_ulFilterMode, m_ucBypass, m_ucSecondByte,
                                m_ucThirdByte));
}

uint32_t CDEQObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    // Tested before anything is read, so a short or null block changes no member.
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    int32_t lDeviceThreshold = 0;
    uint8_t ucType = 0;
    // The groups start at fixed offsets 0, 24 and 40. ulWriteBlock uses the same offsets and field
    // order, and the two must change together.
    vGet(pchBlock, lDeviceThreshold, m_ulAttack, m_ulRelease, m_ulRatio, m_lKnee, m_ucThirdByte);
    vGet(pchBlock + 24, m_ulFrequency, m_lGain, m_ulQ, ucType, m_ucBypass, m_ucSecondByte);
    vGet(pchBlock + 40, m_ulFilterMode);
    m_lThreshold = lFromUnit(lDeviceThreshold);
    // The block holds the type as a single byte, while edit records pack the member itself.
    m_ulType = ucType;
    return BLOCK_BYTES;
}

uint32_t CDEQObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    vPut(pchBlock, lToUnit(m_lThreshold), m_ulAttack, m_ulRelease, m_ulRatio, m_lKnee, m_ucThirdByte);
    vPut(pchBlock + 24, m_ulFrequency, m_lGain, m_ulQ, static_cast<uint8_t>(m_ulType), m_ucBypass, m_ucSecondByte);
    vPut(pchBlock + 40, m_ulFilterMode);
    return BLOCK_BYTES;
}

void CDEQObj::vSetDefaultsAtFrequency(uint32_t ulFrequency)
{
    // The defaults go first, as they would otherwise overwrite the frequency. The frequency given
    // is stored as it is, without being held to a range.
    vSetDefaults();
    m_ulFrequency = ulFrequency;
}

void CDEQObj::vSerialise(CXPArchive& cArchive)
{
    bSerialiseRecord(cArchive, m_lGain, m_ulFrequency, m_ulQ, m_ulType, m_lThreshold, m_ulRatio, m_ulAttack,
                     m_ulRelease, m_lKnee, m_ulFilterMode, m_ucBypass, m_ucSecondByte, m_ucThirdByte);
    if (!cArchive.bIsLoading())
        return;
    vHoldLoadedThresholds();
    m_ulQ = tHold(m_ulQ, Q_MIN, Q_MAX);
    m_ulRatio = std::max(m_ulRatio, DEQ_RATIO_MIN);
    // Judged after the corrections above. If the values still fail, the whole set goes back to its
    // defaults and not just the value at fault.
    if (!bIsValid())
        vSetDefaults();
}
