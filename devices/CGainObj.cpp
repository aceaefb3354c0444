/*
 * Holds a gain's three levels, its switches packed into one flags byte, and its lock byte. The
 * table rows cover the levels and the lock byte; the switches have no field of their own, so the
 * query and store overrides pick out their bits and leave the rest to the table code. The block
 * format decides how much goes into blocks and edit records: the full form has everything, the
 * short form only the first level and the flags.
 */
#include "devices/CGainObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"
#include "devices/CommsMessageIDs.h"

#include <algorithm>
#include <array>

namespace
{
// The parameters' codes after the level, mute and polarity, in order.
enum : int32_t
{
    GAIN_THIRD_SWITCH = 3,
    GAIN_LEVEL2,
    GAIN_LEVEL3,
    GAIN_LOCK_BYTE,
};

constexpr uint32_t NO_CHANNEL_TIMEOUT_MS = 100;

// Parameters 0 level, 1 mute, 2 polarity.
constexpr std::array<BlockLockMasks, 3> GAIN_LOCK_MASKS = {{
    {0x80000010, 0x80000012, 0x81},
    {0x80000020, 0x80000024, 0x82},
    {0x80000040, 0x80000048, 0x84},
}};

constexpr int32_t LEVEL_MIN = -10000;
constexpr int32_t LEVEL_MAX = 1500;
constexpr int32_t FURTHER_LEVEL_MIN = -3000;
constexpr int32_t FURTHER_LEVEL_MAX = 1500;
constexpr uint8_t FLAGS_LIMIT = 4;
} // namespace

CProcObj::Parameters<CGainObj> CGainObj::cParameters() const
{
    static constexpr Parameter<CGainObj> ROWS[] = {
        {BlockCodes::GAIN_LEVEL, VALUE_GAIN, &CGainObj::m_lLevel, ERange::HELD, LEVEL_MIN, LEVEL_MAX},
        {GAIN_LEVEL2, VALUE_GAIN, &CGainObj::m_lLevel2, ERange::HELD, FURTHER_LEVEL_MIN, FURTHER_LEVEL_MAX},
        {GAIN_LEVEL3, VALUE_GAIN, &CGainObj::m_lLevel3, ERange::HELD, FURTHER_LEVEL_MIN, FURTHER_LEVEL_MAX},
        {GAIN_LOCK_BYTE, 0, &CGainObj::m_ucLockByte},
    };
    return ROWS;
}

// Mute, polarity and the third switch are bits 0 to 2 of the flags byte.
CControlMessage CGainObj::cGetParameter(const CControlMessage& cQuery) const
{
    // The shift is the parameter's distance from mute: with flags of 2, a query for polarity
    // shifts by 1 and answers 1, while one for mute answers 0.
    if (cQuery.m_lParameter >= BlockCodes::GAIN_MUTE && cQuery.m_lParameter <= GAIN_THIRD_SWITCH)
        return cMakeAnswer(cQuery, VALUE_FLAG, (m_ucFlags >> (cQuery.m_lParameter - BlockCodes::GAIN_MUTE)) & 1);
    return CTableProcObj::cGetParameter(cQuery);
}

// The level is held to the limits entry's range.
bool CGainObj::bStoreOwn(const CControlMessage& cChange)
{
    if (cChange.m_lParameter == BlockCodes::GAIN_LEVEL)
        m_lLevel = m_cLimits.tHold(cChange.m_lValue2, &GainLimitsEntry::m_lMin, &GainLimitsEntry::m_lMax);
    else if (cChange.m_lParameter >= BlockCodes::GAIN_MUTE && cChange.m_lParameter <= GAIN_THIRD_SWITCH)
    {
        const auto ucBit = static_cast<uint8_t>(1u << (cChange.m_lParameter - BlockCodes::GAIN_MUTE));
        // Only a value of exactly 1 sets the bit; any other clears it. The other switches keep
        // their state either way.
        if (cChange.m_lValue == 1)
            m_ucFlags |= ucBit;
        else
            m_ucFlags &= static_cast<uint8_t>(~ucBit);
    }
    else
        return false;
    return true;
}

std::unique_ptr<CCommsMessage> CGainObj::pcMakeEditRecord(const CControlMessage& cChange) const
{
    // An index or sub-index other than 0 puts both words in front of the level; when both are 0
    // the record leaves them out.
    const bool bAddressed = cChange.m_lIndex != 0 || cChange.m_lSubIndex != 0;
    const uint32_t ulId = ulRecordIdOf(cChange);
    if (m_ulBlockFormat == FORMAT_FULL)
    {
        if (bAddressed)
            return pcMakeRecord(cChange, ulId,
                                vecPack(ulIndex(cChange), static_cast<uint32_t>(cChange.m_lSubIndex), m_lLevel,
                                        m_ucFlags, m_ucLockByte, m_lLevel2, m_lLevel3));
        // Records put the flags and lock byte before the further levels, whereas the block puts
        // them after, so the two layouts cannot share one field list.
        return pcMakeRecord(cChange, ulId, vecPack(m_lLevel, m_ucFlags, m_ucLockByte, m_lLevel2, m_lLevel3));
    }
    if (m_ulBlockFormat == FORMAT_SHORT)
    {
        // Tested before the address, so a record for no audio channel never carries index words,
        // even when they are set.
        if (cChange.m_lChannel == NO_AUDIO_CHANNEL)
            return pcMakeRecord(cChange, ulId, vecPack(m_lLevel, m_ucFlags), NO_CHANNEL_TIMEOUT_MS);
        if (bAddressed)
            return pcMakeRecord(
                cChange, ulId,
                vecPack(ulIndex(cChange), static_cast<uint32_t>(cChange.m_lSubIndex), m_lLevel, m_ucFlags));
        return pcMakeRecord(cChange, ulId, vecPack(m_lLevel, m_ucFlags));
    }
    // A format that is neither full nor short makes no record, just as it reads and writes no
    // block.
    return nullptr;
}

// Any other format has no slot.
uint32_t CGainObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    if (m_ulBlockFormat == FORMAT_FULL)
        return ulReadSlot(pchBlock, ulLength, FULL_BLOCK_BYTES, m_lLevel, m_lLevel2, m_lLevel3, m_ucFlags,
                          m_ucLockByte);
    // The short slot leaves the further levels and the lock byte at their earlier values.
    return m_ulBlockFormat == FORMAT_SHORT ? ulReadSlot(pchBlock, ulLength, SHORT_BLOCK_BYTES, m_lLevel, m_ucFlags) : 0;
}

uint32_t CGainObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    if (m_ulBlockFormat == FORMAT_FULL)
        return ulWriteSlot(pchBlock, ulLength, FULL_BLOCK_BYTES, m_lLevel, m_lLevel2, m_lLevel3, m_ucFlags,
                           m_ucLockByte);
    return m_ulBlockFormat == FORMAT_SHORT ? ulWriteSlot(pchBlock, ulLength, SHORT_BLOCK_BYTES, m_lLevel, m_ucFlags)
                                           : 0;
}

CProcObj::LockState CGainObj::cGetLockState(const CControlMessage& cQuery) const
{
    // Keeps the parameter within the mask table, which it indexes directly; the third switch, the
    // further levels and the lock byte get the default state.
    if (cQuery.m_lParameter < 0 || cQuery.m_lParameter >= static_cast<int32_t>(GAIN_LOCK_MASKS.size()))
        return {};
    return cLockStateOf(m_cLimits.pcGet(), m_ucLockByte, GAIN_LOCK_MASKS[static_cast<size_t>(cQuery.m_lParameter)]);
}

bool CGainObj::bIsValid() const
{
    return CTableProcObj::bIsValid() && m_ucFlags < FLAGS_LIMIT;
}

void CGainObj::vHoldToRanges()
{
    // The limits entry comes first and the table code after it.
    m_lLevel = m_cLimits.tHold(m_lLevel, &GainLimitsEntry::m_lMin, &GainLimitsEntry::m_lMax);
    CTableProcObj::vHoldToRanges();
    m_ucFlags = static_cast<uint8_t>(m_ucFlags & (FLAGS_LIMIT - 1));
}

void CGainObj::vSerialise(CXPArchive& cArchive)
{
    // All five fields are archived whatever the block format, so levels the short form does not
    // send are still saved.
    bSerialiseRecord(cArchive, m_lLevel, m_lLevel2, m_lLevel3, m_ucFlags, m_ucLockByte);
}
