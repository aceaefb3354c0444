#pragma once

#include "devices/CProcObj.h"

#include <array>
#include <cstddef>

// Brings blocks into their ranges: each block given, or every block of an array, or of an array of arrays. True when
// that changed one: a block out of its ranges is brought into them, and so is one whose values are each valid but not
// in its place (a filter type of another slot's kind); one within them stays as it is.
inline bool bHoldBlocksToRanges(CProcObj& cBlock)
{
    const CProcObj::CSlotBytes cBefore = cBlock.cSlotBytes();
    const bool bOutOfRange = !cBlock.bIsValid();
    cBlock.vHoldToRanges();
    const bool bMoved = cBlock.cSlotBytes() != cBefore;
    return (bOutOfRange || bMoved) && cBlock.bIsValid();
}
template <typename T, std::size_t N> bool bHoldBlocksToRanges(std::array<T, N>& acBlocks)
{
    bool bChanged = false;
    for (T& tBlock : acBlocks)
        bChanged = bHoldBlocksToRanges(tBlock) || bChanged;
    return bChanged;
}
template <typename... T>
requires(sizeof...(T) > 1) bool bHoldBlocksToRanges(T&... tBlocks)
{
    bool bChanged = false;
    ((bChanged = bHoldBlocksToRanges(tBlocks) || bChanged), ...);
    return bChanged;
}
