#pragma once

#include "devices/MokProcObjs.h"

#include <cstdint>

// The blocks of one settings section of a Mok image in the order the unit lays them out (channel gains in the
// 16-byte form). fnBlock gets each block with the size of its slot and whether it travels in the 8-byte
// crossover form. TImage is the image, const or not.
template <typename TImage, typename TBlock> void vWalkMokSection(TImage& cImage, uint32_t ulSection, TBlock fnBlock)
{
    constexpr uint32_t OUTPUTS_PER_SECTION = 4;
    if (ulSection == 0)
    {
        for (uint32_t ulInput = 0; ulInput < MokProcObjs::NUM_INPUTS; ++ulInput)
        {
            fnBlock(cImage.m_acChannelGain[ulInput], CGainObj::FULL_BLOCK_BYTES, false);
            fnBlock(cImage.m_acCompressor[ulInput], CCompressorObj::BLOCK_BYTES, false);
            for (auto& cBand : cImage.m_acDEQ[ulInput])
                fnBlock(cBand, CDEQObj::BLOCK_BYTES, false);
        }
    }
    else if (ulSection == 1)
    {
        for (uint32_t ulInput = 0; ulInput < MokProcObjs::NUM_INPUTS; ++ulInput)
        {
            for (auto& cBand : cImage.m_acInputEQ[ulInput])
                fnBlock(cBand, CFilterObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acInputFilter[ulInput], CFilterObj::XOVER_BLOCK_BYTES, true);
            fnBlock(cImage.m_acGEQ[ulInput], CGEQObj::BLOCK_BYTES, false);
        }
    }
    else if (ulSection == 2)
    {
        for (uint32_t ulOutput = 0; ulOutput < MokProcObjs::NUM_OUTPUTS; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < MokProcObjs::NUM_INPUTS; ++ulInput)
                fnBlock(cImage.m_acMatrixGain[ulInput][ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
        for (auto& cDelay : cImage.m_acDelay)
            fnBlock(cDelay, CDelayObj::BLOCK_BYTES, false);
    }
    else if (ulSection == 3 || ulSection == 4)
    {
        const uint32_t ulFirst = (ulSection - 3) * OUTPUTS_PER_SECTION;
        for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + OUTPUTS_PER_SECTION; ++ulOutput)
        {
            for (auto& cBand : cImage.m_acOutputEQ[ulOutput])
                fnBlock(cBand, CFilterObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acHighPass[ulOutput], CFilterObj::XOVER_BLOCK_BYTES, true);
            fnBlock(cImage.m_acLowPass[ulOutput], CFilterObj::XOVER_BLOCK_BYTES, true);
            fnBlock(cImage.m_acChannelGain[MokProcObjs::NUM_INPUTS + ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            fnBlock(cImage.m_acLimiter[ulOutput], CLimiterObj::BLOCK_BYTES, false);
        }
    }
}

// The data bytes of a section; 0 for a section the layout does not have.
inline uint32_t ulMokSectionBytes(uint32_t ulSection)
{
    static const MokProcObjs cScratch;
    uint32_t ulBytes = 0;
    vWalkMokSection(cScratch, ulSection, [&ulBytes](const CProcObj&, uint32_t ulSlot, bool) { ulBytes += ulSlot; });
    return ulBytes;
}
