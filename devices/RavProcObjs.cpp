#include "devices/RavProcObjs.h"

#include "core/CXPArchive.h"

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
    vSerialiseBlocks(cArchive);
    if (cArchive.bIsLoading() && ulVersion == RAV_IMAGE_VERSION_WITHOUT_LOCKS)
        vClearLocks();
}
