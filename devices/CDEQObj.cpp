#include "devices/CDEQObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"

#include <algorithm>

namespace
{
constexpr int32_t DEQ_GAIN = 1;
constexpr int32_t DEQ_FREQUENCY = 2;
constexpr int32_t DEQ_Q = 3;
constexpr int32_t DEQ_TYPE = 4;
constexpr int32_t DEQ_THRESHOLD = 5;
constexpr int32_t DEQ_RATIO = 6;
constexpr int32_t DEQ_ATTACK = 7;
constexpr int32_t DEQ_RELEASE = 8;
constexpr int32_t DEQ_KNEE = 9;
constexpr int32_t DEQ_MODE = 10;
constexpr int32_t DEQ_BYPASS = 11;
constexpr int32_t DEQ_MODE_SETTING = 12;

constexpr uint32_t MODE_BITS = 0x0FFFFFFF;
constexpr uint32_t MODE_SETTING_BITS = 0xF0000000;

constexpr uint32_t TYPE_LOW_SHELF = 1;
constexpr uint32_t TYPE_HIGH_SHELF = 2;
constexpr uint32_t TYPE_MAX = 2;
// Codes above this take any frequency.
constexpr uint32_t TYPE_TAKES_ANY_FREQUENCY_ABOVE = 99;

constexpr int32_t GAIN_MIN = 600;
constexpr int32_t GAIN_MAX = 1800;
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

constexpr uint32_t DEQ_ARCHIVE_FIELD_BYTES = 43;

bool bIsShelf(uint32_t ulType)
{
    return ulType == TYPE_LOW_SHELF || ulType == TYPE_HIGH_SHELF;
}
} // namespace

void CDEQObj::vApplyLevelOffset(int32_t lOffset)
{
    m_lLevelOffset = lOffset;
    m_lThreshold = lAddWrapping(m_lThreshold, lOffset);
}

CControlMessage CDEQObj::cGetParameter(const CControlMessage& cQuery) const
{
    switch (cQuery.m_lParameter)
    {
    case DEQ_GAIN:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lGain);
    case DEQ_FREQUENCY:
        return cMakeAnswer(cQuery, VALUE_FREQUENCY, static_cast<int32_t>(m_ulFrequency));
    case DEQ_Q:
        return cMakeAnswer(cQuery, VALUE_Q, static_cast<int32_t>(m_ulQ));
    case DEQ_TYPE:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulType));
    case DEQ_THRESHOLD:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lThreshold);
    case DEQ_RATIO:
        return cMakeAnswer(cQuery, VALUE_INTEGER, static_cast<int32_t>(m_ulRatio));
    case DEQ_ATTACK:
        return cMakeAnswer(cQuery, VALUE_TIME, static_cast<int32_t>(m_ulAttack));
    case DEQ_RELEASE:
        return cMakeAnswer(cQuery, VALUE_TIME, static_cast<int32_t>(m_ulRelease));
    case DEQ_KNEE:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lKnee);
    case DEQ_MODE:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulFilterMode & MODE_BITS));
    case DEQ_BYPASS:
        return cMakeAnswer(cQuery, VALUE_FLAG, m_ucBypass != 0 ? 1 : 0);
    case DEQ_MODE_SETTING:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulFilterMode & MODE_SETTING_BITS));
    default:
        return {};
    }
}

// The high shelf only raises, the low shelf is held to its own range, codes above 99 take any frequency and
// every other type only raises.
void CDEQObj::vStoreFrequency(uint32_t ulFrequency)
{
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
    m_ulQ = bIsShelf(m_ulType) ? tHold(ulQ, SHELF_Q_MIN, SHELF_Q_MAX) : tHold(ulQ, Q_MIN, Q_MAX);
}

void CDEQObj::vStoreType(const CControlMessage& cChange, uint32_t ulType)
{
    m_ulType = ulType;
    if (!bIsShelf(ulType))
        return;
    m_ulQ = SHELF_Q;
    vRefreshPanels(cChange, DEQ_Q);
    const uint32_t ulOldFrequency = m_ulFrequency;
    if (ulType == TYPE_LOW_SHELF)
        m_ulFrequency = std::min(m_ulFrequency, LOW_SHELF_FREQUENCY_MAX);
    else
        m_ulFrequency = std::max(m_ulFrequency, HIGH_SHELF_FREQUENCY_MIN);
    if (m_ulFrequency != ulOldFrequency)
        vRefreshPanels(cChange, DEQ_FREQUENCY);
}

std::unique_ptr<CCommsMessage> CDEQObj::pcApplyChange(const CControlMessage& cChange, bool bSend)
{
    switch (cChange.m_lParameter)
    {
    case DEQ_GAIN:
        m_lGain = tHold(cChange.m_lValue2, GAIN_MIN, GAIN_MAX);
        break;
    case DEQ_FREQUENCY:
        vStoreFrequency(ulValue(cChange));
        break;
    case DEQ_Q:
        vStoreQ(ulValue(cChange));
        break;
    case DEQ_TYPE:
        vStoreType(cChange, ulValue(cChange));
        break;
    case DEQ_THRESHOLD:
        m_lThreshold = cChange.m_lValue2;
        break;
    case DEQ_RATIO:
        m_ulRatio = ulValue(cChange);
        break;
    case DEQ_ATTACK:
        m_ulAttack = ulValue(cChange);
        break;
    case DEQ_RELEASE:
        m_ulRelease = ulValue(cChange);
        break;
    case DEQ_KNEE:
        m_lKnee = cChange.m_lValue2;
        break;
    case DEQ_MODE:
        m_ulFilterMode = (m_ulFilterMode & MODE_SETTING_BITS) | (ulValue(cChange) & MODE_BITS);
        break;
    case DEQ_BYPASS:
        m_ucBypass = ucValue(cChange);
        break;
    case DEQ_MODE_SETTING:
        m_ulFilterMode = (m_ulFilterMode & MODE_BITS) | (ulValue(cChange) & MODE_SETTING_BITS);
        break;
    default:
        break;
    }
    if (!bSend)
        return nullptr;
    return pcMakeRecord(cChange, BLOCK_RECORD_ID,
                        vecPack(ulIndex(cChange), m_lGain, m_ulFrequency, m_ulQ, m_ulType,
                                lSubtractWrapping(m_lThreshold, m_lLevelOffset), m_ulRatio, m_ulAttack, m_ulRelease,
                                m_lKnee, m_ulFilterMode, m_ucBypass, m_ucSecondByte, m_ucThirdByte));
}

uint32_t CDEQObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    int32_t lDeviceThreshold = 0;
    uint8_t ucType = 0;
    vGet(pchBlock, lDeviceThreshold, m_ulAttack, m_ulRelease, m_ulRatio, m_lKnee, m_ucThirdByte);
    vGet(pchBlock + 24, m_ulFrequency, m_lGain, m_ulQ, ucType, m_ucBypass, m_ucSecondByte);
    vGet(pchBlock + 40, m_ulFilterMode);
    m_lThreshold = lAddWrapping(lDeviceThreshold, m_lLevelOffset);
    m_ulType = ucType;
    return BLOCK_BYTES;
}

uint32_t CDEQObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    vPut(pchBlock, lSubtractWrapping(m_lThreshold, m_lLevelOffset), m_ulAttack, m_ulRelease, m_ulRatio, m_lKnee,
         m_ucThirdByte);
    vPut(pchBlock + 24, m_ulFrequency, m_lGain, m_ulQ, static_cast<uint8_t>(m_ulType), m_ucBypass, m_ucSecondByte);
    vPut(pchBlock + 40, m_ulFilterMode);
    return BLOCK_BYTES;
}

// The defaults are the member initialisers; the level offset stays.
void CDEQObj::vSetDefaults()
{
    const int32_t lLevelOffset = m_lLevelOffset;
    *this = CDEQObj();
    m_lLevelOffset = lLevelOffset;
}

void CDEQObj::vSetDefaultsAtFrequency(uint32_t ulFrequency)
{
    vSetDefaults();
    m_ulFrequency = ulFrequency;
}

bool CDEQObj::bIsValid() const
{
    return bWithin(m_lGain, GAIN_MIN, GAIN_MAX) &&
           bWithin(m_ulFrequency, BlockCodes::FREQUENCY_MIN, BlockCodes::FREQUENCY_MAX) &&
           bWithin(m_ulQ, Q_MIN, Q_MAX) && m_ulType <= TYPE_MAX &&
           bIsThresholdWithinSpan(m_lThreshold, m_lLevelOffset) && bWithin(m_ulRatio, DEQ_RATIO_MIN, DEQ_RATIO_MAX) &&
           bWithin(m_ulAttack, DEQ_ATTACK_MIN, DEQ_ATTACK_MAX) &&
           bWithin(m_ulRelease, DEQ_RELEASE_MIN, DEQ_RELEASE_MAX);
}

void CDEQObj::vHoldToRanges()
{
    m_lGain = tHold(m_lGain, GAIN_MIN, GAIN_MAX);
    m_ulFrequency = tHold(m_ulFrequency, BlockCodes::FREQUENCY_MIN, BlockCodes::FREQUENCY_MAX);
    m_ulQ = tHold(m_ulQ, Q_MIN, Q_MAX);
    m_ulType = std::min(m_ulType, TYPE_MAX);
    m_lThreshold = lHoldThreshold(m_lThreshold, m_lLevelOffset);
    m_ulRatio = tHold(m_ulRatio, DEQ_RATIO_MIN, DEQ_RATIO_MAX);
    m_ulAttack = tHold(m_ulAttack, DEQ_ATTACK_MIN, DEQ_ATTACK_MAX);
    m_ulRelease = tHold(m_ulRelease, DEQ_RELEASE_MIN, DEQ_RELEASE_MAX);
}

void CDEQObj::vSerialise(CXPArchive& cArchive)
{
    if (bBeginArchiveRecord(cArchive, DEQ_ARCHIVE_FIELD_BYTES))
    {
        cArchive.bSerialise(m_lGain);
        cArchive.bSerialise(m_ulFrequency);
        cArchive.bSerialise(m_ulQ);
        cArchive.bSerialise(m_ulType);
        cArchive.bSerialise(m_lThreshold);
        cArchive.bSerialise(m_ulRatio);
        cArchive.bSerialise(m_ulAttack);
        cArchive.bSerialise(m_ulRelease);
        cArchive.bSerialise(m_lKnee);
        cArchive.bSerialise(m_ulFilterMode);
        cArchive.bSerialise(m_ucBypass);
        cArchive.bSerialise(m_ucSecondByte);
        cArchive.bSerialise(m_ucThirdByte);
    }
    if (!cArchive.bIsLoading())
        return;
    m_lThreshold = lHoldThreshold(m_lThreshold, m_lLevelOffset);
    m_ulQ = tHold(m_ulQ, Q_MIN, Q_MAX);
    m_ulRatio = std::max(m_ulRatio, DEQ_RATIO_MIN);
    if (!bIsValid())
        vSetDefaults();
}
