#pragma once

#include "devices/JuxProcObjs.h"
#include "devices/SectionWalk.h"

#include <cstdint>

// The blocks of one settings section of a Jux image in the order the unit lays them out. fnBlock gets each block
// with the size of its slot and whether it travels in the 8-byte crossover form. TImage is the image, const or
// not. Sections: 0 and 1 inputs 0-3 and 4-7, 2 the delays, 3 the local matrix, 4 the network matrix, 5 and 6
// outputs 0-3 and 4-7.
template <typename TImage, typename TBlock> void vWalkJuxSection(TImage& cImage, uint32_t ulSection, TBlock fnBlock)
{
    if (ulSection <= 1)
        for (const uint32_t ulInput : cChannelsOfGroup(ulSection))
        {
            fnBlock(cImage.m_acChannelGain[ulInput], CGainObj::FULL_BLOCK_BYTES, false);
            vWalkBlocks(cImage.m_acInputEQ[ulInput], CFilterObj::BLOCK_BYTES, fnBlock);
            fnBlock(cImage.m_acInputFilter[ulInput], CFilterObj::XOVER_BLOCK_BYTES, true);
            fnBlock(cImage.m_acCompressor[ulInput], CCompressorObj::BLOCK_BYTES, false);
            vWalkBlocks(cImage.m_acDEQ[ulInput], CDEQObj::BLOCK_BYTES, fnBlock);
        }
    else if (ulSection == 2)
        vWalkBlocks(cImage.m_acDelay, CDelayObj::BLOCK_BYTES, fnBlock);
    else if (ulSection == 3 || ulSection == 4)
    {
        auto& acMatrix = ulSection == 3 ? cImage.m_acMatrixGain : cImage.m_acNetworkMatrixGain;
        for (uint32_t ulOutput = 0; ulOutput < JuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            for (auto& acRow : acMatrix)
                fnBlock(acRow[ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
    }
    else if (ulSection == 5 || ulSection == 6)
        for (const uint32_t ulOutput : cChannelsOfGroup(ulSection - 5))
        {
            vWalkOutputFilters(cImage.m_acOutputEQ[ulOutput], cImage.m_acHighPass[ulOutput],
                               cImage.m_acLowPass[ulOutput], fnBlock);
            fnBlock(cImage.m_acOutputGain2[ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            fnBlock(cImage.m_acChannelGain[JuxProcObjs::NUM_INPUTS + ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            fnBlock(cImage.m_acLimiter[ulOutput], CLimiterObj::BLOCK_BYTES, false);
        }
}

// The data bytes of a section; 0 for a section the layout does not have.
inline uint32_t ulJuxSectionBytes(uint32_t ulSection)
{
    return ulWalkedSectionBytes<JuxProcObjs>(ulSection, [](const JuxProcObjs& cImage, uint32_t ulWalked, auto fnBlock)
                                             { vWalkJuxSection(cImage, ulWalked, fnBlock); });
}
