#include "devices/HulProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/ProcObjsArchive.h"
#include "devices/ProcObjsLocks.h"

namespace
{
constexpr int32_t VERSION_WRITTEN = 1;
} // namespace

void HulProcObjs::vSerialise(CXPArchive& cArchive)
{
    int32_t lVersion = VERSION_WRITTEN;
    if (!cArchive.bSerialise(lVersion))
        return;
    if (cArchive.bIsLoading() && lVersion != VERSION_WRITTEN)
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
