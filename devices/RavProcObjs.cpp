#include "devices/RavProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/ProcObjsArchive.h"
#include "devices/ProcObjsLocks.h"

#include <algorithm>

namespace
{
constexpr uint32_t RAV_IMAGE_VERSION_WITHOUT_LOCKS = 1;
constexpr uint32_t RAV_IMAGE_VERSION_WRITTEN = 2;
} // namespace

void RavProcObjs::vSerialise(CXPArchive& cArchive)
{
    uint32_t ulVersion = RAV_IMAGE_VERSION_WRITTEN;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && ulVersion != RAV_IMAGE_VERSION_WITHOUT_LOCKS && ulVersion != RAV_IMAGE_VERSION_WRITTEN)
        return;
    vSerialiseCommonBlocks(*this, cArchive);
    if (cArchive.bIsLoading() && ulVersion == RAV_IMAGE_VERSION_WITHOUT_LOCKS)
        vClearLocks();
}

void RavProcObjs::vClearLocks()
{
    vClearCommonLocks(*this);
}

bool RavProcObjs::bHasLockedParameters() const
{
    return bOutputsHaveLocks(*this);
}

bool RavProcObjs::bIsValid() const
{
    const auto fnAll = [](const auto& acBlocks)
    { return std::all_of(acBlocks.begin(), acBlocks.end(), [](const auto& cBlock) { return cBlock.bIsValid(); }); };
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
        if (!m_acChannelGain[ulChannel].bIsValid() || !m_acDelay[ulChannel].bIsValid() || !fnAll(m_acDEQ[ulChannel]))
            return false;
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
        if (!m_acCompressor[ulInput].bIsValid() || !m_acInputFilter[ulInput].bIsValid() ||
            !fnAll(m_acInputEQ[ulInput]))
            return false;
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        if (!m_acLimiter[ulOutput].bIsValid() || !m_acHighPass[ulOutput].bIsValid() ||
            !m_acLowPass[ulOutput].bIsValid() || !fnAll(m_acOutputEQ[ulOutput]))
            return false;
    return true;
}
