/*
 * Saves or loads the device's blocks behind a version check; when that fails, no block is touched.
 */
#include "devices/HulProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/ProcObjsArchive.h"

namespace
{
constexpr uint32_t HUL_IMAGE_VERSION = 1;
} // namespace

void HulProcObjs::vSerialise(CXPArchive& cArchive)
{
    if (!bSerialisePartVersion(cArchive, HUL_IMAGE_VERSION))
        return;
    vSerialiseBlocks(cArchive);
}
