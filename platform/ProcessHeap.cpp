#include "platform/ProcessHeap.h"

#include <malloc.h>

namespace
{
// Blocks up to this size come from the heap rather than from mappings made and dropped for each one.
constexpr int MAPPED_BLOCK_BYTES = 32 * 1024 * 1024;
// Free memory at the heap's top up to this size stays with the process.
constexpr int KEPT_FREE_BYTES = 64 * 1024 * 1024;
} // namespace

void vKeepFreedHeapForReuse()
{
    mallopt(M_MMAP_THRESHOLD, MAPPED_BLOCK_BYTES);
    mallopt(M_TRIM_THRESHOLD, KEPT_FREE_BYTES);
}
