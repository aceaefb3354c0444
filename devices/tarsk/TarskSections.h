#pragma once

#include "devices/TarskProcObjs.h"

#include <cstdint>

// The blocks of one settings section of a Tarsk image in the order the unit lays them out. fnBlock gets each
// block with the size of its slot and whether it travels in the 8-byte crossover form. TImage is the image,
// const or not.
template <typename TImage, typename TBlock> void vWalkTarskSection(TImage& cImage, uint32_t ulSection, TBlock fnBlock)
{
    constexpr uint32_t OUTPUTS_PER_SECTION = 4;
    if (ulSection == 0)
    {
        for (auto& cDelay : cImage.m_acDelay)
            fnBlock(cDelay, CDelayObj::BLOCK_BYTES, false);
    }
    else if (ulSection == 1)
    {
        for (auto& cGain : cImage.m_acNetworkInputGain)
            fnBlock(cGain, CGainObj::FULL_BLOCK_BYTES, false);
    }
    else if (ulSection >= 2 && ulSection <= 5)
    {
        const uint32_t ulFirst = (ulSection - 2) * OUTPUTS_PER_SECTION;
        for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + OUTPUTS_PER_SECTION; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < TarskProcObjs::NUM_NETWORK_INPUTS; ++ulInput)
                fnBlock(cImage.m_acCrosspoint[ulInput][ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
    }
    else if (ulSection >= 6 && ulSection <= 9)
    {
        const uint32_t ulFirst = (ulSection - 6) * OUTPUTS_PER_SECTION;
        for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + OUTPUTS_PER_SECTION; ++ulOutput)
        {
            for (auto& cBand : cImage.m_acEQ[ulOutput])
                fnBlock(cBand, CFilterObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acHighPass[ulOutput], CFilterObj::XOVER_BLOCK_BYTES, true);
            fnBlock(cImage.m_acLowPass[ulOutput], CFilterObj::XOVER_BLOCK_BYTES, true);
            fnBlock(cImage.m_acEQGain[ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            fnBlock(cImage.m_acOutputGain[ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            fnBlock(cImage.m_acLimiter[ulOutput], CLimiterObj::BLOCK_BYTES, false);
        }
    }
}

// The data bytes of a section; 0 for a section the layout does not have.
inline uint32_t ulTarskSectionBytes(uint32_t ulSection)
{
    static const TarskProcObjs cScratch;
    uint32_t ulBytes = 0;
    vWalkTarskSection(cScratch, ulSection, [&ulBytes](const CProcObj&, uint32_t ulSlot, bool) { ulBytes += ulSlot; });
    return ulBytes;
}
