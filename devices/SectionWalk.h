#pragma once

#include "devices/CFilterObj.h"
#include "devices/CProcObj.h"

#include <array>
#include <cstdint>

// What the families' section walks share: a section walk hands fnBlock each block of one settings section in the
// order the unit lays them out, with the size of its slot and whether it travels in the 8-byte crossover form.

// The four channels of the ulGroup-th run of four that a section holds.
inline std::array<uint32_t, 4> cChannelsOfGroup(uint32_t ulGroup)
{
    const uint32_t ulFirst = ulGroup * 4;
    return {ulFirst, ulFirst + 1, ulFirst + 2, ulFirst + 3};
}

// Each block of an array (EQ or dynamic-EQ bands, delays, gains), in slots of ulBytes.
template <typename TBlocks, typename TBlock> void vWalkBlocks(TBlocks& acBlocks, uint32_t ulBytes, TBlock& fnBlock)
{
    for (auto& cBlock : acBlocks)
        fnBlock(cBlock, ulBytes, false);
}

// An output's EQ bands, then its high- and low-pass filters in the crossover form.
template <typename TBands, typename TFilter, typename TBlock>
void vWalkOutputFilters(TBands& acBands, TFilter& cHighPass, TFilter& cLowPass, TBlock& fnBlock)
{
    vWalkBlocks(acBands, CFilterObj::BLOCK_BYTES, fnBlock);
    fnBlock(cHighPass, CFilterObj::XOVER_BLOCK_BYTES, true);
    fnBlock(cLowPass, CFilterObj::XOVER_BLOCK_BYTES, true);
}

// The data bytes of a section of a TImage layout that fnWalk walks; 0 for a section the layout does not have.
template <typename TImage, typename TWalk> uint32_t ulWalkedSectionBytes(uint32_t ulSection, TWalk fnWalk)
{
    static const TImage cScratch;
    uint32_t ulBytes = 0;
    fnWalk(cScratch, ulSection, [&ulBytes](const CProcObj&, uint32_t ulSlot, bool) { ulBytes += ulSlot; });
    return ulBytes;
}
