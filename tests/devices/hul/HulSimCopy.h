#pragma once

#include "devices/SentSections.h"
#include "devices/hul/CHulDevice.h"
#include "devsim/CSimHulUnit.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The device's copy of a Hul unit laid out as the unit holds it, and the comparison of two such images.

// The device's copy laid out as the unit holds it: the current settings and the present presets.
inline CSimHulUnit::CImage cCopyOf(CHulDevice& cDevice)
{
    std::lock_guard cLock(cDevice.m_cMutex);
    CSimHulUnit::CImage cCopy;
    for (uint32_t ulSet = 0; ulSet <= CSimHulUnit::NUM_PRESETS; ++ulSet)
    {
        CSimHulUnit::CSettingsSet& cSet = cCopy[ulSet];
        cSet.m_bPresent = ulSet == 0 || cDevice.m_abPresetStored[ulSet - 1] != 0;
        if (!cSet.m_bPresent)
            continue;
        for (uint32_t ulSection : {0U, 1U})
            cSet.m_cSections[ulSection] = achSection(cDevice, ulSet, ulSection);
        const std::vector<uint8_t> achInfo = achSection(cDevice, ulSet, CHulDevice::SECTION_MEMORY_INFO);
        std::copy(achInfo.begin(), achInfo.end(), cSet.m_achMemoryInfo.begin());
    }
    return cCopy;
}

inline std::string strFirstDifference(const CSimHulUnit::CImage& cLeft, const CSimHulUnit::CImage& cRight)
{
    for (uint32_t ulSet = 0; ulSet <= CSimHulUnit::NUM_PRESETS; ++ulSet)
    {
        const std::string strSet = "set " + std::to_string(ulSet);
        if (cLeft[ulSet].m_bPresent != cRight[ulSet].m_bPresent)
            return strSet + " present flag";
        if (cLeft[ulSet].m_achMemoryInfo != cRight[ulSet].m_achMemoryInfo)
            return strSet + " memory information";
        for (uint32_t ulSection : {0U, 1U})
            for (size_t ulByte = 0; ulByte < cLeft[ulSet].m_cSections[ulSection].size(); ++ulByte)
                if (cLeft[ulSet].m_cSections[ulSection][ulByte] != cRight[ulSet].m_cSections[ulSection][ulByte])
                    return strSet + " section " + std::to_string(ulSection) + " byte " + std::to_string(ulByte);
    }
    return "none";
}

// Only the present sets count.
inline CSimHulUnit::CImage cPresentSets(const CSimHulUnit::CImage& cImage)
{
    CSimHulUnit::CImage cOut;
    for (uint32_t ulSet = 0; ulSet <= CSimHulUnit::NUM_PRESETS; ++ulSet)
        if (ulSet == 0 || cImage[ulSet].m_bPresent)
            cOut[ulSet] = cImage[ulSet];
    cOut[0].m_bPresent = true;
    return cOut;
}
