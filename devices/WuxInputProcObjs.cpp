/*
 * Stores, loads and range-limits the processing blocks of one input by passing them together to
 * helpers shared with the outputs.
 */
#include "devices/WuxInputProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/HoldToRanges.h"
#include "devices/ProcObjsArchive.h"

namespace
{
constexpr uint32_t WUX_INPUT_VERSION = 1;
} // namespace

void WuxInputProcObjs::vSerialise(CXPArchive& cArchive)
{
    if (!bSerialisePartVersion(cArchive, WUX_INPUT_VERSION))
        return;
    // The argument order is the archive's order; changing it would misread what version 1 stored.
    vSerialiseEach(cArchive, m_acEQ, m_cFilter, m_acDEQ, m_cCompressor, m_cGain, m_cDelay, m_acMixerGain,
                   m_acSourceSelect);
}

bool WuxInputProcObjs::bHoldToRanges(HeldBlockNotes* pvecNotes)
{
    return bHoldBlocksNoting(pvecNotes, m_cCompressor, m_acEQ, m_cFilter, m_acDEQ, m_cGain, m_cDelay, m_acMixerGain);
}
