#include "devsim/CSimMokImage.h"

CSimMokImage::CSimMokImage()
{
    for (CSettingsSet& cSet : m_acSets)
        for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
            cSet.m_cSections[ulSection].assign(SECTION_SIZES[ulSection], 0);
    m_acSets[0].m_bStored = true;
}
