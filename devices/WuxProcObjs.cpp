/*
 * Applies whole-device operations to the image of inputs, outputs and routing by walking the
 * channels and leaving the work to their blocks. Archiving, clearing locks, range-limiting and
 * validating each make their own pass and choose which blocks they touch, so a new block type has
 * to be considered in each of them. The routing defaults work on a single entry and need no image.
 */
#include "devices/WuxProcObjs.h"

#include <algorithm>

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"
#include "devices/ProcObjsArchive.h"

namespace
{
constexpr uint32_t WUX_PART_VERSION = 1;
// Indexed by the select's position, so its length must match that of WuxRoutingEntry.
constexpr std::array<int32_t, 3> ROUTING_MODES = {3, 2, 1};
} // namespace

void vApplyDefaultParameters(WuxRoutingEntry& acSelects, int32_t lSource)
{
    for (size_t ulSelect = 0; ulSelect < acSelects.size(); ++ulSelect)
    {
        CControlMessage cChange;
        cChange.m_lParameter = BlockCodes::SOURCE_SELECT_SOURCE;
        // Two changes go through the same message, first the source and then the mode. With
        // lSource 5 the three selects are sent source 5 and the modes 3, 2 and 1.
        cChange.m_lValue = lSource;
        acSelects[ulSelect].pcSetParameter(cChange, false);
        cChange.m_lParameter = BlockCodes::SOURCE_SELECT_MODE;
        cChange.m_lValue = ROUTING_MODES[ulSelect];
        acSelects[ulSelect].pcSetParameter(cChange, false);
    }
}

void WuxProcObjs::vSerialise(CXPArchive& cArchive)
{
    if (!bSerialisePartVersion(cArchive, WUX_PART_VERSION))
        return;
    // No channel count is written here, so the array sizes and the order of inputs, outputs and
    // routing are part of the format.
    for (WuxInputProcObjs& cInput : m_acInputs)
        cInput.vSerialise(cArchive);
    for (WuxOutputProcObjs& cOutput : m_acOutputs)
        cOutput.vSerialise(cArchive);
    for (WuxRoutingEntry& acEntry : m_acRouting)
    {
        // An entry that cannot be read keeps its selects, and the loop still tries the next one.
        if (!bSerialisePartVersion(cArchive, WUX_PART_VERSION))
            continue;
        for (CSourceSelectObj& cSelect : acEntry)
            cSelect.vSerialise(cArchive);
    }
}

// The EQ bands and the dual-band limiters keep no lock of their own: their lock words live in the device's
// module limits, which the image does not hold.
void WuxProcObjs::vClearLocks()
{
    for (WuxInputProcObjs& cInput : m_acInputs)
    {
        cInput.m_cFilter.vClearLockByte();
        for (CDEQObj& cBand : cInput.m_acDEQ)
            cBand.vClearCarriedBytes();
        cInput.m_cCompressor.vClearLockFlag();
        cInput.m_cGain.vClearLockByte();
        cInput.m_cDelay.vClearLockByte();
        for (CGainObj& cGain : cInput.m_acMixerGain)
            cGain.vClearLockByte();
    }
    for (WuxOutputProcObjs& cOutput : m_acOutputs)
    {
        cOutput.m_cHighPass.vClearLockByte();
        cOutput.m_cLowPass.vClearLockByte();
        cOutput.m_cGain.vClearLockByte();
        cOutput.m_cDelay.vClearLockByte();
        for (CGainObj& cGain : cOutput.m_acMixerGain)
            cGain.vClearLockByte();
    }
}

bool WuxProcObjs::bHasLockedParameters() const
{
    // Only each output's own gain, delay and crossover filters count; a lock on an input or on a
    // mixer gain does not make this true.
    for (const WuxOutputProcObjs& cOutput : m_acOutputs)
    {
        if (cOutput.m_cGain.ucGetLockByte() != 0 || cOutput.m_cDelay.ucGetLockByte() != 0 ||
            cOutput.m_cHighPass.ucGetLockByte() != 0 || cOutput.m_cLowPass.ucGetLockByte() != 0)
            return true;
    }
    return false;
}

void WuxProcObjs::vHoldToRanges()
{
    // No notes list is passed and the results are dropped, so a caller does not learn from here
    // whether a value was changed.
    for (WuxInputProcObjs& cInput : m_acInputs)
        cInput.bHoldToRanges();
    for (WuxOutputProcObjs& cOutput : m_acOutputs)
        cOutput.bHoldToRanges();
}

bool WuxProcObjs::bIsValid() const
{
    // Taking the common base lets one test serve the band arrays, whose element types differ.
    const auto fnValid = [](const CProcObj& cBlock) { return cBlock.bIsValid(); };
    // The mixer gains are not part of this test, so a true result says nothing about them.
    for (const WuxInputProcObjs& cInput : m_acInputs)
        if (!cInput.m_cGain.bIsValid() || !cInput.m_cDelay.bIsValid() || !cInput.m_cCompressor.bIsValid() ||
            !cInput.m_cFilter.bIsValid() || !std::all_of(cInput.m_acEQ.begin(), cInput.m_acEQ.end(), fnValid) ||
            !std::all_of(cInput.m_acDEQ.begin(), cInput.m_acDEQ.end(), fnValid))
            return false;
    for (const WuxOutputProcObjs& cOutput : m_acOutputs)
        if (!cOutput.m_cGain.bIsValid() || !cOutput.m_cDelay.bIsValid() || !cOutput.m_cLimiter.bIsValid() ||
            !cOutput.m_cHighPass.bIsValid() || !cOutput.m_cLowPass.bIsValid() ||
            !std::all_of(cOutput.m_acEQ.begin(), cOutput.m_acEQ.end(), fnValid))
            return false;
    return true;
}
