#include "devices/CCompressorObj.h"

#include "core/CXPArchive.h"

#include <algorithm>

namespace
{
constexpr int32_t COMPRESSOR_THRESHOLD = 0;
constexpr int32_t COMPRESSOR_RATIO = 1;
constexpr int32_t COMPRESSOR_ATTACK = 2;
constexpr int32_t COMPRESSOR_RELEASE = 3;
constexpr int32_t COMPRESSOR_KNEE = 4;

constexpr uint32_t COMPRESSOR_ATTACK_MIN = 100;
constexpr uint32_t COMPRESSOR_ATTACK_MAX = 100000;
constexpr uint32_t COMPRESSOR_RELEASE_MIN = 200;
constexpr uint32_t COMPRESSOR_RELEASE_MAX = 720000;
constexpr int32_t COMPRESSOR_RATIO_MIN = 1;
constexpr int32_t COMPRESSOR_RATIO_MAX = 16;
constexpr int32_t COMPRESSOR_KNEE_MIN = 0;
constexpr int32_t COMPRESSOR_KNEE_MAX = 1200;

constexpr uint32_t COMPRESSOR_ARCHIVE_FIELD_BYTES = 24;
} // namespace

void CCompressorObj::vApplyLevelOffset(int32_t lOffset)
{
    m_lLevelOffset = lOffset;
    m_lThreshold = lAddWrapping(m_lThreshold, lOffset);
}

CControlMessage CCompressorObj::cGetParameter(const CControlMessage& cQuery) const
{
    switch (cQuery.m_lParameter)
    {
    case COMPRESSOR_THRESHOLD:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lThreshold);
    case COMPRESSOR_RATIO:
        return cMakeAnswer(cQuery, VALUE_INTEGER, m_lRatio);
    case COMPRESSOR_ATTACK:
        return cMakeAnswer(cQuery, VALUE_TIME, static_cast<int32_t>(m_ulAttack));
    case COMPRESSOR_RELEASE:
        return cMakeAnswer(cQuery, VALUE_TIME, static_cast<int32_t>(m_ulRelease));
    case COMPRESSOR_KNEE:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lKnee);
    default:
        return {};
    }
}

// The attack stays below half the release: a longer attack drags the release up to twice its length, at most
// the longest release, and the attack then takes half of that.
void CCompressorObj::vSetAttack(const CControlMessage& cChange, uint32_t ulAttack)
{
    if (2 * uint64_t{ulAttack} < m_ulRelease)
    {
        m_ulAttack = ulAttack;
        return;
    }
    m_ulRelease = static_cast<uint32_t>(std::min<uint64_t>(2 * uint64_t{ulAttack}, COMPRESSOR_RELEASE_MAX));
    m_ulAttack = m_ulRelease / 2;
    vRefreshPanels(cChange, COMPRESSOR_RELEASE);
}

// The release stays above twice the attack: a shorter release pulls the attack down to half of it, at least
// the shortest attack, and the release then takes twice that.
void CCompressorObj::vSetRelease(const CControlMessage& cChange, uint32_t ulRelease)
{
    if (ulRelease > 2 * uint64_t{m_ulAttack})
    {
        m_ulRelease = ulRelease;
        return;
    }
    m_ulAttack = std::max(ulRelease / 2, COMPRESSOR_ATTACK_MIN);
    m_ulRelease = 2 * m_ulAttack;
    vRefreshPanels(cChange, COMPRESSOR_ATTACK);
}

std::unique_ptr<CCommsMessage> CCompressorObj::pcApplyChange(const CControlMessage& cChange, bool bSend)
{
    switch (cChange.m_lParameter)
    {
    case COMPRESSOR_THRESHOLD:
        m_lThreshold = cChange.m_lValue2;
        break;
    case COMPRESSOR_RATIO:
        m_lRatio = cChange.m_lValue;
        break;
    case COMPRESSOR_ATTACK:
        vSetAttack(cChange, ulValue(cChange));
        break;
    case COMPRESSOR_RELEASE:
        vSetRelease(cChange, ulValue(cChange));
        break;
    case COMPRESSOR_KNEE:
        m_lKnee = cChange.m_lValue2;
        break;
    default:
        break;
    }
    if (!bSend)
        return nullptr;
    return pcMakeRecord(cChange, BLOCK_RECORD_ID,
                        vecPack(lSubtractWrapping(m_lThreshold, m_lLevelOffset), m_lRatio, m_ulAttack, m_ulRelease,
                                m_lKnee, static_cast<uint8_t>(m_lFlag)));
}

uint32_t CCompressorObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    int32_t lDeviceThreshold = 0;
    int8_t cFlag = 0;
    vGet(pchBlock, lDeviceThreshold, m_ulAttack, m_ulRelease, m_lRatio, m_lKnee, cFlag);
    m_lThreshold = lAddWrapping(lDeviceThreshold, m_lLevelOffset);
    m_lFlag = cFlag;
    return BLOCK_BYTES;
}

uint32_t CCompressorObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    vPut(pchBlock, lSubtractWrapping(m_lThreshold, m_lLevelOffset), m_ulAttack, m_ulRelease, m_lRatio, m_lKnee,
         static_cast<uint8_t>(m_lFlag));
    return BLOCK_BYTES;
}

// The defaults are the member initialisers; the level offset stays.
void CCompressorObj::vSetDefaults()
{
    const int32_t lLevelOffset = m_lLevelOffset;
    *this = CCompressorObj();
    m_lLevelOffset = lLevelOffset;
}

bool CCompressorObj::bIsValid() const
{
    return bIsThresholdWithinSpan(m_lThreshold, m_lLevelOffset) &&
           bWithin(m_ulAttack, COMPRESSOR_ATTACK_MIN, COMPRESSOR_ATTACK_MAX) &&
           bWithin(m_ulRelease, COMPRESSOR_RELEASE_MIN, COMPRESSOR_RELEASE_MAX) &&
           bWithin(m_lRatio, COMPRESSOR_RATIO_MIN, COMPRESSOR_RATIO_MAX) &&
           bWithin(m_lKnee, COMPRESSOR_KNEE_MIN, COMPRESSOR_KNEE_MAX);
}

void CCompressorObj::vHoldToRanges()
{
    m_lThreshold = lHoldThreshold(m_lThreshold, m_lLevelOffset);
    m_ulAttack = tHold(m_ulAttack, COMPRESSOR_ATTACK_MIN, COMPRESSOR_ATTACK_MAX);
    m_ulRelease = tHold(m_ulRelease, COMPRESSOR_RELEASE_MIN, COMPRESSOR_RELEASE_MAX);
    m_lRatio = tHold(m_lRatio, COMPRESSOR_RATIO_MIN, COMPRESSOR_RATIO_MAX);
    m_lKnee = tHold(m_lKnee, COMPRESSOR_KNEE_MIN, COMPRESSOR_KNEE_MAX);
}

void CCompressorObj::vSerialise(CXPArchive& cArchive)
{
    if (bBeginArchiveRecord(cArchive, COMPRESSOR_ARCHIVE_FIELD_BYTES))
    {
        cArchive.bSerialise(m_lThreshold);
        cArchive.bSerialise(m_lRatio);
        cArchive.bSerialise(m_ulAttack);
        cArchive.bSerialise(m_ulRelease);
        cArchive.bSerialise(m_lKnee);
        cArchive.bSerialise(m_lFlag);
    }
    if (cArchive.bIsLoading())
        m_lThreshold = lHoldThreshold(m_lThreshold, m_lLevelOffset);
}
