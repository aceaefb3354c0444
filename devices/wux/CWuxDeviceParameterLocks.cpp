// Whether a channel or module item of a Wux device may be edited now: the unit's PIN lock may restrict it, and the
// limits of a loaded module or the lock bytes of a locked preset may lock or hide it.
#include "devices/wux/CWuxDevice.h"

#include "devices/wux/WuxCodes.h"

namespace
{
// No bit has this number. It must be tested before the shift in bIsRestrictedItem, since shifting
// by a negative count is undefined.
constexpr int32_t NO_RESTRICTION = -1;
constexpr int32_t OBJECT_LIMITS_BAND = 102;

// The restriction bit that disables a channel item, or NO_RESTRICTION.
int32_t lRestrictionBit(bool bInput, int32_t lObject, int32_t lParameter)
{
    switch (lObject)
    {
    case CWuxDevice::OBJECT_GAIN:
        if (lParameter == WuxCodes::GAIN_POLARITY)
            return bInput ? 22 : 23;
        // An input's level and mute share bit 0, while an output has bit 12 for its level and bit
        // 24 for its mute.
        if (bInput)
            return lParameter == WuxCodes::GAIN_LEVEL || lParameter == WuxCodes::GAIN_MUTE ? 0 : NO_RESTRICTION;
        return lParameter == WuxCodes::GAIN_LEVEL ? 12 : lParameter == WuxCodes::GAIN_MUTE ? 24 : NO_RESTRICTION;
    case CWuxDevice::OBJECT_MATRIX_GAIN:
        return 10;
    case CWuxDevice::OBJECT_DELAY:
        return bInput ? 6 : 18;
    case CWuxDevice::OBJECT_EQ:
    case CWuxDevice::OBJECT_CHANNEL_COMMAND:
        return bInput ? 2 : 14;
    case CWuxDevice::OBJECT_COMPRESSOR:
        return 8;
    case CWuxDevice::OBJECT_DEQ:
        return 4;
    case CWuxDevice::OBJECT_LIMITER:
        return 20;
    default:
        return NO_RESTRICTION;
    }
}
} // namespace

// An item is restricted when it has a bit, the device is locked, the lock mode includes
// restrictions and the bit is set. An output's delay has bit 18, so flags of 0x40000 restrict it
// and leave an input's delay, bit 6, free.
bool CWuxDevice::bIsRestrictedItem(bool bInput, int32_t lObject, int32_t lParameter)
{
    const int32_t lBit = lRestrictionBit(bInput, lObject, lParameter);
    return lBit != NO_RESTRICTION && bIsLocked() &&
           (m_cDeviceInfo.usLockMode & WuxDeviceInfo::LOCK_MODE_RESTRICTED) != 0 &&
           (m_cDeviceInfo.ulRestrictionFlags >> lBit & 1) != 0;
}

// Finds the block that answers for an item's locks. At module level the index is the slot, and
// just the gain and the delay have such a block. Null means that no block decides, and each caller
// gives that its own meaning: not enabled in one, usually not held in the other.
const CProcObj* CWuxDevice::pcGetLockingBlock(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == MODULE_LEVEL_CHANNEL)
    {
        if (cQuery.m_lIndex < 0 || cQuery.m_lIndex >= static_cast<int32_t>(NUM_MODULE_SLOTS))
            return nullptr;
        const ModuleInfo& cModule = m_acModules[static_cast<uint32_t>(cQuery.m_lIndex)];
        if (cQuery.m_lObject == OBJECT_GAIN)
            return &cModule.m_cGain;
        return cQuery.m_lObject == OBJECT_DELAY ? &cModule.m_cDelay : nullptr;
    }
    const bool bInput = cQuery.m_lChannel < static_cast<int32_t>(WuxProcObjs::NUM_INPUTS);
    switch (cQuery.m_lObject)
    {
    case OBJECT_GAIN:
    case OBJECT_MATRIX_GAIN:
    case OBJECT_DELAY:
    case OBJECT_EQ:
    case OBJECT_LIMITER:
    case OBJECT_SOURCE_SELECT:
        return pcGetBlock(cQuery);
    case OBJECT_DEQ:
    case OBJECT_DEQ_METER:
        return bInput ? pcGetBlock(cQuery) : nullptr;
    default:
        return nullptr;
    }
}

// The checks run from general to particular: channel range, PIN restriction, items with a fixed
// answer, and at last the block itself. The restriction therefore wins over every fixed answer
// below it.
bool CWuxDevice::bIsChannelItemEnabled(const CControlMessage& cQuery)
{
    const bool bModule = cQuery.m_lChannel == MODULE_LEVEL_CHANNEL;
    if (!bModule && (cQuery.m_lChannel < 0 || cQuery.m_lChannel >= static_cast<int32_t>(ulGetNumChannels())))
        return false;
    // A module item counts as an output here, so the output bits restrict it: a module's delay
    // follows bit 18.
    const bool bInput = !bModule && cQuery.m_lChannel < static_cast<int32_t>(WuxProcObjs::NUM_INPUTS);
    if (bIsRestrictedItem(bInput, cQuery.m_lObject, cQuery.m_lParameter))
        return false;
    // The export copy's fields: a band field needs a band.
    if (cQuery.m_lObject >= OBJECT_FIRST_LIMITS && cQuery.m_lObject <= OBJECT_LAST_LIMITS)
        return cQuery.m_lObject != OBJECT_LIMITS_BAND || cQuery.m_lIndex != -1;
    if (bModule)
    {
        const CProcObj* pcBlock = pcGetLockingBlock(cQuery);
        return pcBlock != nullptr && pcBlock->bIsParameterEnabled(cQuery);
    }
    switch (cQuery.m_lObject)
    {
    case OBJECT_CHANNEL_COMMAND:
        return cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_RESET_PEQ;
    case OBJECT_COMPRESSOR:
    case OBJECT_DEQ_METER:
        return bInput;
    // The meters are enabled on inputs and outputs alike, without asking a block.
    case OBJECT_LEVEL_METER:
    case OBJECT_LIMITER_METER:
    case OBJECT_COMPRESSOR_METER:
        return true;
    case OBJECT_LIMITER:
        if (bInput)
            return false;
        break;
    default:
        break;
    }
    const CProcObj* pcBlock = pcGetLockingBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterEnabled(cQuery);
}

bool CWuxDevice::bIsParameterLocked(const CControlMessage& cQuery)
{
    return bIsItemHeld(cQuery, false);
}

bool CWuxDevice::bIsParameterReadOnly(const CControlMessage& cQuery)
{
    return bIsItemHeld(cQuery, true);
}

// Serves both the locked and the read-only query, with bReadOnly choosing the question. A channel
// out of range is not held, although bIsChannelItemEnabled reports it as not enabled, so callers
// need both answers.
bool CWuxDevice::bIsItemHeld(const CControlMessage& cQuery, bool bReadOnly)
{
    const bool bModule = cQuery.m_lChannel == MODULE_LEVEL_CHANNEL;
    if (!bModule && (cQuery.m_lChannel < 0 || cQuery.m_lChannel >= static_cast<int32_t>(ulGetNumChannels())))
        return false;
    const bool bInput = !bModule && cQuery.m_lChannel < static_cast<int32_t>(WuxProcObjs::NUM_INPUTS);
    // A band field without a band, index -1, counts as locked but not as read-only, in line with
    // its being disabled in bIsChannelItemEnabled.
    if (cQuery.m_lObject == OBJECT_LIMITS_BAND)
        return !bReadOnly && cQuery.m_lIndex == -1;
    // Module limits restrict outputs only.
    if (bInput && (cQuery.m_lObject == OBJECT_GAIN || cQuery.m_lObject == OBJECT_DELAY))
        return false;
    const CProcObj* pcBlock = pcGetLockingBlock(cQuery);
    if (pcBlock == nullptr)
    {
        // Past the crossover filters of an output nothing may be edited, though nothing there is read-only.
        if (cQuery.m_lObject == OBJECT_EQ && !bInput && !bReadOnly)
            return true;
        return false;
    }
    // An input's EQ is not reported as read-only whatever its block says, but it can still be
    // locked.
    if (cQuery.m_lObject == OBJECT_EQ && bInput && bReadOnly)
        return false;
    return bReadOnly ? pcBlock->bIsParameterReadOnly(cQuery) : pcBlock->bIsParameterLocked(cQuery);
}

// The pointer leads into the device's own input blocks, so the caller must not free it; null means
// a channel or band out of range.
CDEQObj* CWuxDevice::pcGetInputDEQBand(uint32_t ulChannel, uint32_t ulBand)
{
    if (ulChannel >= WuxProcObjs::NUM_INPUTS || ulBand >= WuxInputProcObjs::DEQ_BANDS)
        return nullptr;
    return &m_cProcObjs.m_acInputs[ulChannel].m_acDEQ[ulBand];
}
