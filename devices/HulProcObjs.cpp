#include "devices/HulProcObjs.h"

#include "core/CXPArchive.h"

#include "devices/ProcObjsArchive.h"
#include "devices/ProcObjsLocks.h"
#include <algorithm>

namespace
{
constexpr int32_t HUL_IMAGE_VERSION = 1;
} // namespace

void HulProcObjs::vSerialise(CXPArchive& cArchive)
{
    int32_t lVersion = HUL_IMAGE_VERSION;
    if (!cArchive.bSerialise(lVersion))
        return;
    if (cArchive.bIsLoading() && lVersion != HUL_IMAGE_VERSION)
        return;
    vSerialiseCommonBlocks(*this, cArchive);
}

void HulProcObjs::vClearLocks()
{
    vClearCommonLocks(*this);
}

bool HulProcObjs::bHasLockedParameters() const
{
    return bOutputsHaveLocks(*this, FIRST_OUTPUT_CHANNEL);
}

bool HulProcObjs::bIsValid() const
{
    auto fnAll = [](const auto& cBlocks)
    { return std::all_of(cBlocks.begin(), cBlocks.end(), [](const CProcObj& cBlock) { return cBlock.bIsValid(); }); };
    auto fnRows = [&fnAll](const auto& cRows)
    { return std::all_of(cRows.begin(), cRows.end(), [&fnAll](const auto& cRow) { return fnAll(cRow); }); };
    return fnAll(m_acChannelGain) && fnAll(m_acDelay) && fnAll(m_acCompressor) && fnAll(m_acInputFilter) &&
           fnRows(m_acInputEQ) && fnAll(m_acLimiter) && fnAll(m_acHighPass) && fnAll(m_acLowPass) &&
           fnRows(m_acOutputEQ) && fnRows(m_acDEQ);
}
