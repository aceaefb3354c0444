#pragma once

#include "devices/CProcObj.h"

#include <array>
#include <cstddef>

// Brings blocks into their ranges: each block given, or every block of an array, or of an array of arrays.
inline void vHoldBlocksToRanges(CProcObj& cBlock)
{
    cBlock.vHoldToRanges();
}
template <typename T, std::size_t N> void vHoldBlocksToRanges(std::array<T, N>& acBlocks)
{
    for (T& tBlock : acBlocks)
        vHoldBlocksToRanges(tBlock);
}
template <typename... T>
requires(sizeof...(T) > 1) void vHoldBlocksToRanges(T&... tBlocks)
{
    (vHoldBlocksToRanges(tBlocks), ...);
}
