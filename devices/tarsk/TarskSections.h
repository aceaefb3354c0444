#pragma once

#include "devices/SectionWalk.h"
#include "devices/TarskProcObjs.h"

#include <cstdint>

// The blocks of one settings section of a Tarsk image in the order the unit lays them out. fnBlock gets each
// block with the size of its slot and whether it travels in the 8-byte crossover form. TImage is the image,
// const or not.
template <typename TImage, typename TBlock> void vWalkTarskSection(TImage& cImage, uint32_t ulSection, TBlock fnBlock)
{
    if (ulSection == 0)
        vWalkBlocks(cImage.m_acDelay, CDelayObj::BLOCK_BYTES, fnBlock);
    else if (ulSection == 1)
        vWalkBlocks(cImage.m_acNetworkInputGain, CGainObj::FULL_BLOCK_BYTES, fnBlock);
    else if (ulSection >= 2 && ulSection <= 5)
    {
        for (const uint32_t ulOutput : cChannelsOfGroup(ulSection - 2))
            for (uint32_t ulInput = 0; ulInput < TarskProcObjs::NUM_NETWORK_INPUTS; ++ulInput)
                fnBlock(cImage.m_acCrosspoint[ulInput][ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
    }
    else if (ulSection >= 6 && ulSection <= 9)
        for (const uint32_t ulOutput : cChannelsOfGroup(ulSection - 6))
        {
            vWalkOutputFilters(cImage.m_acEQ[ulOutput], cImage.m_acHighPass[ulOutput], cImage.m_acLowPass[ulOutput],
                               fnBlock);
            fnBlock(cImage.m_acEQGain[ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            fnBlock(cImage.m_acOutputGain[ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
            fnBlock(cImage.m_acLimiter[ulOutput], CLimiterObj::BLOCK_BYTES, false);
        }
}

// The data bytes of a section; 0 for a section the layout does not have.
inline uint32_t ulTarskSectionBytes(uint32_t ulSection)
{
    return ulWalkedSectionBytes<TarskProcObjs>(ulSection,
                                               [](const TarskProcObjs& cImage, uint32_t ulWalked, auto fnBlock)
                                               { vWalkTarskSection(cImage, ulWalked, fnBlock); });
}
