#pragma once

#include "devices/RavProcObjs.h"
#include "devices/SectionWalk.h"

#include <cstdint>

// The blocks of one settings section of a Rav image in the order the unit lays them out. fnBlock gets each block
// with the size of its slot and whether it travels in the 8-byte crossover form. TImage is the image, const or
// not. Sections: 0 the inputs, 1 and 2 outputs 1-4 and 5-8 with their matrix gains, 3 the output levels.
template <typename TImage, typename TBlock> void vWalkRavSection(TImage& cImage, uint32_t ulSection, TBlock fnBlock)
{
    if (ulSection == 0)
        for (uint32_t ulInput = 0; ulInput < RavProcObjs::NUM_INPUTS; ++ulInput)
        {
            fnBlock(cImage.m_acChannelGain[ulInput], CGainObj::FULL_BLOCK_BYTES, false);
            vWalkBlocks(cImage.m_acInputEQ[ulInput], CFilterObj::BLOCK_BYTES, fnBlock);
            fnBlock(cImage.m_acCompressor[ulInput], CCompressorObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acDelay[ulInput], CDelayObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acInputFilter[ulInput], CFilterObj::XOVER_BLOCK_BYTES, true);
            vWalkBlocks(cImage.m_acDEQ[ulInput], CDEQObj::BLOCK_BYTES, fnBlock);
        }
    else if (ulSection == 1 || ulSection == 2)
        for (const uint32_t ulOutput : cChannelsOfGroup(ulSection - 1))
        {
            for (uint32_t ulInput = 0; ulInput < RavProcObjs::NUM_INPUTS; ++ulInput)
                fnBlock(cImage.m_acMatrixGain[ulInput][ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            vWalkOutputFilters(cImage.m_acOutputEQ[ulOutput], cImage.m_acHighPass[ulOutput],
                               cImage.m_acLowPass[ulOutput], fnBlock);
            vWalkBlocks(cImage.m_acDEQ[RavProcObjs::NUM_INPUTS + ulOutput], CDEQObj::BLOCK_BYTES, fnBlock);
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
    return ulWalkedSectionBytes<RavProcObjs>(ulSection, [](const RavProcObjs& cImage, uint32_t ulWalked, auto fnBlock)
                                             { vWalkRavSection(cImage, ulWalked, fnBlock); });
}
