#pragma once

#include "devices/RavProcObjs.h"

#include <cstdint>

// The blocks of one settings section of a Rav image in the order the unit lays them out. fnBlock gets each block
// with the size of its slot and whether it travels in the 8-byte crossover form. TImage is the image, const or
// not. Sections: 0 the inputs, 1 and 2 outputs 1-4 and 5-8 with their matrix gains, 3 the output levels.
template <typename TImage, typename TBlock> void vWalkRavSection(TImage& cImage, uint32_t ulSection, TBlock fnBlock)
{
    constexpr uint32_t OUTPUTS_PER_SECTION = 4;
    if (ulSection == 0)
        for (uint32_t ulInput = 0; ulInput < RavProcObjs::NUM_INPUTS; ++ulInput)
        {
            fnBlock(cImage.m_acChannelGain[ulInput], CGainObj::FULL_BLOCK_BYTES, false);
            for (auto& cBand : cImage.m_acInputEQ[ulInput])
                fnBlock(cBand, CFilterObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acCompressor[ulInput], CCompressorObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acDelay[ulInput], CDelayObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acInputFilter[ulInput], CFilterObj::XOVER_BLOCK_BYTES, true);
            for (auto& cBand : cImage.m_acDEQ[ulInput])
                fnBlock(cBand, CDEQObj::BLOCK_BYTES, false);
        }
    else if (ulSection == 1 || ulSection == 2)
    {
        const uint32_t ulFirst = (ulSection - 1) * OUTPUTS_PER_SECTION;
        for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + OUTPUTS_PER_SECTION; ++ulOutput)
        {
            for (uint32_t ulInput = 0; ulInput < RavProcObjs::NUM_INPUTS; ++ulInput)
                fnBlock(cImage.m_acMatrixGain[ulInput][ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            for (auto& cBand : cImage.m_acOutputEQ[ulOutput])
                fnBlock(cBand, CFilterObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acHighPass[ulOutput], CFilterObj::XOVER_BLOCK_BYTES, true);
            fnBlock(cImage.m_acLowPass[ulOutput], CFilterObj::XOVER_BLOCK_BYTES, true);
            for (auto& cBand : cImage.m_acDEQ[RavProcObjs::NUM_INPUTS + ulOutput])
                fnBlock(cBand, CDEQObj::BLOCK_BYTES, false);
        }
    }
    else if (ulSection == 3)
        for (uint32_t ulOutput = 0; ulOutput < RavProcObjs::NUM_OUTPUTS; ++ulOutput)
        {
            fnBlock(cImage.m_acChannelGain[RavProcObjs::NUM_INPUTS + ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            fnBlock(cImage.m_acLimiter[ulOutput], CLimiterObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acDelay[RavProcObjs::NUM_INPUTS + ulOutput], CDelayObj::BLOCK_BYTES, false);
        }
}

// The data bytes of a section; 0 for a section the layout does not have.
inline uint32_t ulRavSectionBytes(uint32_t ulSection)
{
    static const RavProcObjs cScratch;
    uint32_t ulBytes = 0;
    vWalkRavSection(cScratch, ulSection, [&ulBytes](const CProcObj&, uint32_t ulSlot, bool) { ulBytes += ulSlot; });
    return ulBytes;
}
