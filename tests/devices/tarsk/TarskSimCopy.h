#pragma once

#include "devices/SentSections.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devsim/CSimTarskImage.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The device's copy of a Tarsk unit laid out as the unit holds it, and the comparison of two such images.

// The device's copy laid out as the unit holds it.
inline CSimTarskImage cCopyOf(CTarskDevice& cDevice)
{
    std::lock_guard cLock(cDevice.m_cMutex);
    CSimTarskImage cCopy;
    vCopySentSets(cDevice, cCopy, CTarskDevice::NUM_USER_PRESETS, CSimTarskImage::NUM_SECTIONS,
                  [&cDevice](uint32_t ulPreset) { return cDevice.m_abPresetValid[ulPreset] != 0; });
    std::copy_n(cDevice.m_cDeviceInfo.aucModeBytes, 4, cCopy.m_aucModeBytes.begin());
    std::copy(cDevice.m_astrNetworkInputNames.begin(), cDevice.m_astrNetworkInputNames.end(),
              cCopy.m_astrNetworkNames.begin());
    return cCopy;
}

// The unit's image limited to what the device copies: the current settings and presets 1 to 30.
inline CSimTarskImage cOffered(const CSimTarskImage& cImage)
{
    CSimTarskImage cOut = cStoredSets(cImage, CTarskDevice::NUM_USER_PRESETS);
    cOut.m_aucModeBytes = cImage.m_aucModeBytes;
    cOut.m_astrNetworkNames = cImage.m_astrNetworkNames;
    return cOut;
}

// Where two images first differ, to make a failure readable.
inline std::string strFirstDifference(const CSimTarskImage& cLeft, const CSimTarskImage& cRight)
{
    if (cLeft.m_aucModeBytes != cRight.m_aucModeBytes)
        return "mode bytes";
    if (cLeft.m_astrNetworkNames != cRight.m_astrNetworkNames)
        return "network names";
    for (uint32_t ulSet = 0; ulSet <= CSimTarskImage::NUM_PRESETS; ++ulSet)
    {
        const CSimTarskImage::CSettingsSet& cA = cLeft.cSet(ulSet);
        const CSimTarskImage::CSettingsSet& cB = cRight.cSet(ulSet);
        const std::string strSet = "set " + std::to_string(ulSet);
        if (cA.m_bStored != cB.m_bStored)
            return strSet + " stored flag";
        if (cA.m_achMemoryInfo != cB.m_achMemoryInfo)
            return strSet + " memory information";
        for (uint32_t ulSection = 0; ulSection < CSimTarskImage::NUM_SECTIONS; ++ulSection)
            for (size_t ulByte = 0; ulByte < cA.m_cSections[ulSection].size(); ++ulByte)
                if (cA.m_cSections[ulSection][ulByte] != cB.m_cSections[ulSection][ulByte])
                    return strSet + " section " + std::to_string(ulSection) + " byte " + std::to_string(ulByte);
    }
    return "none";
}
