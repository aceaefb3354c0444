#pragma once

#include "devices/SentSections.h"
#include "devices/jux/CJuxDevice.h"
#include "devsim/CSimJuxUnit.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The device's copy of a Jux unit laid out as the unit holds it, and the comparison of two such images.

// The device's copy laid out as the unit holds it.
inline CSimSectionedImage cCopyOf(CJuxDevice& cDevice)
{
    std::lock_guard cLock(cDevice.m_cMutex);
    CSimSectionedImage cCopy = CSimJuxUnit::cEmptyImage();
    vCopySentSets(cDevice, cCopy, CJuxDevice::NUM_PRESETS, CJuxDevice::NUM_SECTIONS,
                  [&cDevice](uint32_t ulPreset) { return cDevice.m_bPresetPresent[ulPreset] != 0; });
    return cCopy;
}

// Where two images first differ in the sets that the send writes, to make a failure readable; empty when equal.
inline std::string strSetDifference(const CSimSectionedImage& cLeft, const CSimSectionedImage& cRight)
{
    for (uint32_t ulSet = 0; ulSet <= CJuxDevice::NUM_PRESETS; ++ulSet)
    {
        const CSimSectionedImage::CSettingsSet& cA = cLeft.cSet(ulSet);
        const CSimSectionedImage::CSettingsSet& cB = cRight.cSet(ulSet);
        const std::string strSet = "set " + std::to_string(ulSet);
        if (cA.m_bStored != cB.m_bStored)
            return strSet + " stored flag";
        if (cA.m_achMemoryInfo != cB.m_achMemoryInfo)
            return strSet + " memory information";
        for (uint32_t ulSection = 0; ulSection < CJuxDevice::NUM_SECTIONS; ++ulSection)
            if (cA.m_cSections[ulSection] != cB.m_cSections[ulSection])
                return strSet + " section " + std::to_string(ulSection);
    }
    return "";
}

// As strSetDifference, "none" when the images are equal.
inline std::string strFirstDifference(const CSimSectionedImage& cLeft, const CSimSectionedImage& cRight)
{
    const std::string strDifference = strSetDifference(cLeft, cRight);
    return strDifference.empty() ? "none" : strDifference;
}

// What a read of a unit gives the copy: the current settings and the stored presets.
inline CSimSectionedImage cOffered(const CSimSectionedImage& cImage)
{
    return cStoredSets(cImage, CJuxDevice::NUM_PRESETS, CSimJuxUnit::cEmptyImage());
}
