#pragma once

#include "devices/SentSections.h"
#include "devices/mok/CMokDevice.h"
#include "devsim/CSimMokImage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The device's copy of a Mok unit laid out as the unit holds it, and the comparison of two such images.

// The bytes a buffer holds, as a vector.
inline std::vector<uint8_t> achOf(const void* pchData, size_t ulBytes)
{
    const auto* pchBytes = static_cast<const uint8_t*>(pchData);
    return std::vector<uint8_t>(pchBytes, pchBytes + ulBytes);
}

// A settings set of the device laid out as the unit holds it once the device has sent it whole: the header, the
// sections, and the FIR set-up (FIR off when the header says so).
inline CSimMokImage::CSettingsSet cSetOf(const CMokDevice& cDevice, uint32_t ulSet)
{
    CSimMokImage::CSettingsSet cSet;
    cSet.m_bStored = true;
    const MokDeviceMemoryInfo& cInfo = cDevice.cGetMemoryInfo(ulSet);
    const MokProcObjs& cImage = cDevice.cGetImage(ulSet);
    std::memcpy(cSet.m_achMemoryInfo.data(), &cInfo, sizeof(cInfo));
    for (uint32_t ulSection = 0; ulSection < CSimMokImage::NUM_SECTIONS; ++ulSection)
    {
        const std::unique_ptr<CCommsMessage> pcMessage = cDevice.pcBuildPresetDataMessage(ulSet, ulSection);
        cSet.m_cSections[ulSection] = achOf(pcMessage->pchGetPayload() + 12, pcMessage->m_ulPayloadLength - 12);
    }
    if (cInfo.ucFIRMode == 0)
        return cSet;
    cSet.m_achFIRConfig[0] = cInfo.ucFIRMode;
    cSet.m_achFIRConfig[1] = cInfo.ucFIRUsedChannels;
    std::memcpy(cSet.m_achFIRConfig.data() + 2, &cInfo.ulFIRConfigFlags, 4);
    std::memcpy(cSet.m_achFIRConfig.data() + 6, cInfo.sFIRDelayCompensation, 16);
    const uint32_t ulBlocksPerChannel = 256u << (cInfo.ucFIRMode - 1) >> 8;
    uint32_t ulBlock = 0;
    for (uint32_t ulChannel = 0; ulChannel < 8; ++ulChannel)
        if (cInfo.ucFIRUsedChannels & (1u << ulChannel))
            for (uint32_t ulPart = 0; ulPart < ulBlocksPerChannel; ++ulPart)
                cSet.m_cFIRBlocks[ulBlock++] = achOf(cImage.m_alFIRCoefficients[ulChannel].data() + 256 * ulPart, 1024);
    for (uint32_t ulChannel = 0; ulChannel < 8; ++ulChannel)
    {
        const std::string strName = cImage.m_astrFIRNames[ulChannel].strGetString();
        std::memcpy(cSet.m_achFIRNames.data() + 64 * ulChannel, strName.data(), std::min<size_t>(strName.size(), 63));
    }
    return cSet;
}

// The unit's image of a device's settings: the current settings and the stored presets, as sent whole.
inline CSimMokImage cUnitImageOf(const CMokDevice& cDevice)
{
    CSimMokImage cImage;
    cImage.cSet(0) = cSetOf(cDevice, 0);
    for (uint32_t ulPreset = 0; ulPreset < CMokDevice::NUM_PRESETS; ++ulPreset)
        if (cDevice.m_abPresetValid[ulPreset] == 1)
            cImage.cSet(ulPreset + 1) = cSetOf(cDevice, ulPreset + 1);
    return cImage;
}

// Where two sets first differ, to make a failure readable.
inline std::string strDifference(const CSimMokImage::CSettingsSet& cA, const CSimMokImage::CSettingsSet& cB)
{
    if (cA.m_achMemoryInfo != cB.m_achMemoryInfo)
        return "memory information";
    for (uint32_t ulSection = 0; ulSection < CSimMokImage::NUM_SECTIONS; ++ulSection)
        if (cA.m_cSections[ulSection] != cB.m_cSections[ulSection])
            return "section " + std::to_string(ulSection);
    if (cA.m_achFIRConfig != cB.m_achFIRConfig)
        return "FIR configuration";
    if (cA.m_cFIRBlocks != cB.m_cFIRBlocks)
        return "FIR blocks";
    if (cA.m_achFIRNames != cB.m_achFIRNames)
        return "FIR names";
    return cA.m_bStored != cB.m_bStored ? "stored flag" : "none";
}

// Where two images first differ, to make a failure readable.
inline std::string strFirstDifference(const CSimMokImage& cLeft, const CSimMokImage& cRight)
{
    for (uint32_t ulSet = 0; ulSet <= CSimMokImage::NUM_PRESETS; ++ulSet)
    {
        const std::string strDiff = strDifference(cLeft.cSet(ulSet), cRight.cSet(ulSet));
        if (strDiff != "none")
            return "set " + std::to_string(ulSet) + " " + strDiff;
    }
    return "none";
}

// The device's copy under its mutex.
inline CSimMokImage cCopyOf(CMokDevice& cDevice)
{
    std::lock_guard cLock(cDevice.m_cMutex);
    return cUnitImageOf(cDevice);
}

// What a read of a unit gives the copy: the current settings and the stored presets.
inline CSimMokImage cOffered(const CSimMokImage& cImage)
{
    return cStoredSets(cImage, CMokDevice::NUM_PRESETS);
}
