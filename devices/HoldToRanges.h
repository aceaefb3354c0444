#pragma once

#include "devices/CProcObj.h"
#include "devices/HeldValueText.h"

#include <array>
#include <cstddef>
#include <memory>

// Brings blocks into their ranges: each block given, or every block of an array, or of an array of arrays. True when
// that changed one: a block out of its ranges is brought into them, and so is one whose values are each valid but not
// in its place (a filter type of another slot's kind); one within them stays as it is. With pvecNotes each block
// changed is noted there.
inline bool bHoldBlockNoting(CProcObj& cBlock, HeldBlockNotes* pvecNotes)
{
    const CProcObj::CSlotBytes cBefore = cBlock.cSlotBytes();
    const bool bOutOfRange = !cBlock.bIsValid();
    const std::unique_ptr<CProcObj> pcSent = pvecNotes != nullptr ? cBlock.pcClone() : nullptr;
    cBlock.vHoldToRanges();
    const bool bMoved = cBlock.cSlotBytes() != cBefore;
    const bool bChanged = (bOutOfRange || bMoved) && cBlock.bIsValid();
    if (bChanged && pvecNotes != nullptr)
        pvecNotes->push_back(strHeldBlockNote(pcSent ? *pcSent : cBlock, cBlock));
    return bChanged;
}
template <typename T, std::size_t N> bool bHoldBlockNoting(std::array<T, N>& acBlocks, HeldBlockNotes* pvecNotes)
{
    bool bChanged = false;
    for (T& tBlock : acBlocks)
        bChanged = bHoldBlockNoting(tBlock, pvecNotes) || bChanged;
    return bChanged;
}
template <typename... T> bool bHoldBlocksNoting(HeldBlockNotes* pvecNotes, T&... tBlocks)
{
    bool bChanged = false;
    ((bChanged = bHoldBlockNoting(tBlocks, pvecNotes) || bChanged), ...);
    return bChanged;
}
template <typename... T> bool bHoldBlocksToRanges(T&... tBlocks)
{
    return bHoldBlocksNoting(nullptr, tBlocks...);
}
