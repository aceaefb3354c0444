#include "devices/RavProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/ProcObjsArchive.h"
#include "devices/ProcObjsLocks.h"

namespace
{
constexpr uint32_t VERSION_WITHOUT_LOCKS = 1;
constexpr uint32_t VERSION_WRITTEN = 2;
} // namespace

void RavProcObjs::vSerialise(CXPArchive& cArchive)
{
    uint32_t ulVersion = VERSION_WRITTEN;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && ulVersion != VERSION_WITHOUT_LOCKS && ulVersion != VERSION_WRITTEN)
        return;
    vSerialiseCommonBlocks(*this, cArchive);
    if (cArchive.bIsLoading() && ulVersion == VERSION_WITHOUT_LOCKS)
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
