#include "devices/CGainObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"
#include "devices/CommsMessageIDs.h"

#include <algorithm>
#include <array>

namespace
{
constexpr int32_t GAIN_THIRD_SWITCH = 3;
constexpr int32_t GAIN_LEVEL2 = 4;
constexpr int32_t GAIN_LEVEL3 = 5;
constexpr int32_t GAIN_LOCK_BYTE = 6;

constexpr uint32_t NO_CHANNEL_TIMEOUT_MS = 100;

struct GainLockMasks
{
    uint32_t ulLocked;
    uint32_t ulReadOnly;
    uint8_t ucLockByte;
};
// Parameters 0 level, 1 mute, 2 polarity.
constexpr std::array<GainLockMasks, 3> GAIN_LOCK_MASKS = {{
    {0x80000010, 0x80000012, 0x81},
    {0x80000020, 0x80000024, 0x82},
    {0x80000040, 0x80000048, 0x84},
}};

constexpr int32_t LEVEL_MIN = -10000;
constexpr int32_t LEVEL_MAX = 1500;
constexpr int32_t FURTHER_LEVEL_MIN = -3000;
constexpr int32_t FURTHER_LEVEL_MAX = 1500;
constexpr uint8_t FLAGS_LIMIT = 4;
constexpr uint32_t GAIN_ARCHIVE_FIELD_BYTES = 14;
} // namespace

CControlMessage CGainObj::cGetParameter(const CControlMessage& cQuery) const
{
    switch (cQuery.m_lParameter)
    {
    case BlockCodes::GAIN_LEVEL:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lLevel);
    case BlockCodes::GAIN_MUTE:
    case BlockCodes::GAIN_POLARITY:
    case GAIN_THIRD_SWITCH:
        return cMakeAnswer(cQuery, VALUE_FLAG, (m_ucFlags >> (cQuery.m_lParameter - BlockCodes::GAIN_MUTE)) & 1);
    case GAIN_LEVEL2:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lLevel2);
    case GAIN_LEVEL3:
        return cMakeAnswer(cQuery, VALUE_GAIN, m_lLevel3);
    default:
        return {};
    }
}

std::unique_ptr<CCommsMessage> CGainObj::pcApplyChange(const CControlMessage& cChange, bool bSend)
{
    switch (cChange.m_lParameter)
    {
    case BlockCodes::GAIN_LEVEL:
        m_lLevel = cChange.m_lValue2;
        if (const GainLimitsEntry* pcEntry = m_cLimits.pcGet())
            m_lLevel = tHold(m_lLevel, pcEntry->m_lMin, pcEntry->m_lMax);
        break;
    case BlockCodes::GAIN_MUTE:
    case BlockCodes::GAIN_POLARITY:
    case GAIN_THIRD_SWITCH:
    {
        const auto ucBit = static_cast<uint8_t>(1u << (cChange.m_lParameter - BlockCodes::GAIN_MUTE));
        if (cChange.m_lValue == 1)
            m_ucFlags |= ucBit;
        else
            m_ucFlags &= static_cast<uint8_t>(~ucBit);
        break;
    }
    case GAIN_LEVEL2:
        m_lLevel2 = cChange.m_lValue2;
        break;
    case GAIN_LEVEL3:
        m_lLevel3 = cChange.m_lValue2;
        break;
    case GAIN_LOCK_BYTE:
        m_ucLockByte = ucValue(cChange);
        break;
    default:
        break;
    }
    if (!bSend)
        return nullptr;

    const bool bAddressed = cChange.m_lIndex != 0 || cChange.m_lSubIndex != 0;
    const auto ulId = static_cast<uint32_t>(cChange.m_lParameter);
    if (m_ulBlockFormat == FORMAT_FULL)
    {
        if (bAddressed)
            return pcMakeRecord(cChange, ulId,
                                vecPack(ulIndex(cChange), static_cast<uint32_t>(cChange.m_lSubIndex), m_lLevel,
                                        m_ucFlags, m_ucLockByte, m_lLevel2, m_lLevel3));
        return pcMakeRecord(cChange, ulId, vecPack(m_lLevel, m_ucFlags, m_ucLockByte, m_lLevel2, m_lLevel3));
    }
    if (m_ulBlockFormat == FORMAT_SHORT)
    {
        if (cChange.m_lChannel == NO_AUDIO_CHANNEL)
            return pcMakeRecord(cChange, ulId, vecPack(m_lLevel, m_ucFlags), NO_CHANNEL_TIMEOUT_MS);
        if (bAddressed)
            return pcMakeRecord(
                cChange, ulId,
                vecPack(ulIndex(cChange), static_cast<uint32_t>(cChange.m_lSubIndex), m_lLevel, m_ucFlags));
        return pcMakeRecord(cChange, ulId, vecPack(m_lLevel, m_ucFlags));
    }
    return nullptr;
}

uint32_t CGainObj::ulBlockBytes() const
{
    if (m_ulBlockFormat == FORMAT_FULL)
        return FULL_BLOCK_BYTES;
    if (m_ulBlockFormat == FORMAT_SHORT)
        return SHORT_BLOCK_BYTES;
    return 0;
}

uint32_t CGainObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    const uint32_t ulBytes = ulBlockBytes();
    if (ulBytes == 0 || pchBlock == nullptr || ulLength < ulBytes)
        return 0;
    if (m_ulBlockFormat == FORMAT_FULL)
        vGet(pchBlock, m_lLevel, m_lLevel2, m_lLevel3, m_ucFlags, m_ucLockByte);
    else
        vGet(pchBlock, m_lLevel, m_ucFlags);
    return ulBytes;
}

uint32_t CGainObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    const uint32_t ulBytes = ulBlockBytes();
    if (ulBytes == 0 || pchBlock == nullptr || ulLength < ulBytes)
        return 0;
    if (m_ulBlockFormat == FORMAT_FULL)
        vPut(pchBlock, m_lLevel, m_lLevel2, m_lLevel3, m_ucFlags, m_ucLockByte);
    else
        vPut(pchBlock, m_lLevel, m_ucFlags);
    return ulBytes;
}

void CGainObj::vSetDefaults()
{
    m_lLevel = 0;
    m_lLevel2 = 0;
    m_lLevel3 = 0;
    m_ucFlags = 0;
    m_ucLockByte = 0;
}

CProcObj::LockState CGainObj::cGetLockState(const CControlMessage& cQuery) const
{
    if (cQuery.m_lParameter < 0 || cQuery.m_lParameter >= static_cast<int32_t>(GAIN_LOCK_MASKS.size()))
        return {};
    const GainLockMasks& cMasks = GAIN_LOCK_MASKS[static_cast<size_t>(cQuery.m_lParameter)];
    if (const GainLimitsEntry* pcEntry = m_cLimits.pcGet())
    {
        const bool bBarred = (pcEntry->m_ulLockWord & cMasks.ulReadOnly) != 0;
        return {.bEnabled = !bBarred, .bLocked = (pcEntry->m_ulLockWord & cMasks.ulLocked) != 0, .bReadOnly = bBarred};
    }
    const bool bLocked = (m_ucLockByte & cMasks.ucLockByte) != 0;
    return {.bEnabled = !bLocked, .bLocked = bLocked, .bReadOnly = bLocked};
}

bool CGainObj::bIsValid() const
{
    return bWithin(m_lLevel, LEVEL_MIN, LEVEL_MAX) && bWithin(m_lLevel2, FURTHER_LEVEL_MIN, FURTHER_LEVEL_MAX) &&
           bWithin(m_lLevel3, FURTHER_LEVEL_MIN, FURTHER_LEVEL_MAX) && m_ucFlags < FLAGS_LIMIT;
}

void CGainObj::vHoldToRanges()
{
    m_lLevel = tHold(m_lLevel, LEVEL_MIN, LEVEL_MAX);
    m_lLevel2 = tHold(m_lLevel2, FURTHER_LEVEL_MIN, FURTHER_LEVEL_MAX);
    m_lLevel3 = tHold(m_lLevel3, FURTHER_LEVEL_MIN, FURTHER_LEVEL_MAX);
    m_ucFlags = static_cast<uint8_t>(m_ucFlags & (FLAGS_LIMIT - 1));
}

void CGainObj::vSerialise(CXPArchive& cArchive)
{
    if (!bBeginArchiveRecord(cArchive, GAIN_ARCHIVE_FIELD_BYTES))
        return;
    cArchive.bSerialise(m_lLevel);
    cArchive.bSerialise(m_lLevel2);
    cArchive.bSerialise(m_lLevel3);
    cArchive.bSerialise(m_ucFlags);
    cArchive.bSerialise(m_ucLockByte);
}
