/*
 * Runs a Rav settings image through the inherited versioned block serialiser, offering version 2
 * for writing.
 */
#include "devices/RavProcObjs.h"

#include "core/CXPArchive.h"

namespace
{
constexpr uint32_t RAV_IMAGE_VERSION_WRITTEN = 2;
} // namespace

void RavProcObjs::vSerialise(CXPArchive& cArchive)
{
    uint32_t ulVersion = RAV_IMAGE_VERSION_WRITTEN;
    bSerialiseVersionedBlocks(cArchive, ulVersion);
}
