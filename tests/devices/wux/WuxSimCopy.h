#pragma once

#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimWuxUnit.h"

#include <memory>
#include <string>
#include <vector>

// The device's copy of a Wux unit laid out as the unit holds it, and the comparison of two such images.

// The payload of a built message behind its leading words.
inline std::vector<uint8_t> achBody(const std::unique_ptr<CCommsMessage>& pcMessage, uint32_t ulHeadWords)
{
    const uint8_t* pchPayload = pcMessage->pchGetPayload();
    return std::vector<uint8_t>(pchPayload + 4 * ulHeadWords, pchPayload + pcMessage->m_ulPayloadLength);
}

// What the unit should hold once the device has sent it the document: the current settings and every stored
// preset, laid out as the device's own builders lay them out; with FIR mode 0 only an empty configuration goes.
inline CSimWuxUnit::CImage cExpectedImage(CWuxDevice& cDevice)
{
    CDeviceLock cLock(cDevice.m_cMutex);
    CSimWuxUnit::CImage cImage;
    for (uint32_t ulSet = 0; ulSet <= CWuxDevice::NUM_PRESETS; ++ulSet)
    {
        if (ulSet != 0 && cDevice.m_abPresetPresent[ulSet - 1] == 0)
            continue;
        CSimWuxUnit::CSettingsSet& cSet = cImage[ulSet];
        cSet.m_bPresent = ulSet != 0;
        cSet.m_achMemoryInfo = achBody(cDevice.pcBuildMemoryInfoMessage(ulSet), 2);
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
            cSet.m_cChannels[ulChannel] = achBody(cDevice.pcBuildChannelDataMessage(ulChannel, ulSet), 3);
        for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
            cSet.m_cLimits[ulOutput] = achBody(cDevice.pcBuildChannelLimitsMessage(8 + ulOutput, ulSet), 3);
        for (uint32_t ulSlot = 0; ulSlot < 8; ++ulSlot)
        {
            cSet.m_cModules[ulSlot] = achBody(cDevice.pcBuildModuleInfoMessage(ulSlot, ulSet), 3);
            cSet.m_cModuleSources[ulSlot] = achBody(cDevice.pcBuildModuleSourcesMessage(ulSlot, ulSet), 3);
        }
        cSet.m_achSourceSelects = achBody(cDevice.pcBuildSourceSelectsMessage(ulSet), 2);
        cSet.m_achFIRConfig = std::vector<uint8_t>(CSimWuxUnit::FIR_CONFIG_SIZE, 0);
    }
    return cImage;
}

inline std::string strFirstDifference(const CSimWuxUnit::CImage& cLeft, const CSimWuxUnit::CImage& cRight)
{
    for (uint32_t ulSet = 0; ulSet <= CWuxDevice::NUM_PRESETS; ++ulSet)
    {
        const CSimWuxUnit::CSettingsSet& cA = cLeft[ulSet];
        const CSimWuxUnit::CSettingsSet& cB = cRight[ulSet];
        const std::string strSet = "set " + std::to_string(ulSet) + " ";
        if (cA.m_bPresent != cB.m_bPresent)
            return strSet + "present flag";
        if (cA.m_achMemoryInfo != cB.m_achMemoryInfo)
            return strSet + "memory information";
        for (uint32_t ulChannel = 0; ulChannel < CSimWuxUnit::NUM_CHANNELS; ++ulChannel)
        {
            const std::vector<uint8_t>& achA = cA.m_cChannels[ulChannel];
            const std::vector<uint8_t>& achB = cB.m_cChannels[ulChannel];
            if (achA == achB)
                continue;
            size_t ulByte = 0;
            while (ulByte < achA.size() && ulByte < achB.size() && achA[ulByte] == achB[ulByte])
                ++ulByte;
            return strSet + "channel " + std::to_string(ulChannel) + " byte " + std::to_string(ulByte);
        }
        if (cA.m_cLimits != cB.m_cLimits)
            return strSet + "limits";
        for (uint32_t ulSlot = 0; ulSlot < 8; ++ulSlot)
        {
            if (cA.m_cModuleSources[ulSlot] != cB.m_cModuleSources[ulSlot])
                return strSet + "module sources " + std::to_string(ulSlot);
            if (cA.m_cModules[ulSlot] == cB.m_cModules[ulSlot])
                continue;
            size_t ulByte = 0;
            while (ulByte < cA.m_cModules[ulSlot].size() && ulByte < cB.m_cModules[ulSlot].size() &&
                   cA.m_cModules[ulSlot][ulByte] == cB.m_cModules[ulSlot][ulByte])
                ++ulByte;
            return strSet + "module " + std::to_string(ulSlot) + " byte " + std::to_string(ulByte);
        }
        if (cA.m_achSourceSelects != cB.m_achSourceSelects)
            return strSet + "source selects";
        if (!(cA == cB))
            return strSet + "FIR";
    }
    return "none";
}

// An image as a read sees it: each current channel as the unit's record of it.
inline CSimWuxUnit::CImage cAsRead(CSimWuxUnit::CImage cImage)
{
    for (uint32_t ulChannel = 0; ulChannel < CSimWuxUnit::NUM_CHANNELS; ++ulChannel)
        cImage[0].m_cChannels[ulChannel] = CSimWuxUnit::achChannelRecord(ulChannel, cImage[0].m_cChannels[ulChannel]);
    return cImage;
}

// What a read of a unit gives the copy: the current settings and the stored presets.
inline CSimWuxUnit::CImage cOffered(const CSimWuxUnit::CImage& cImage)
{
    CSimWuxUnit::CImage cOut;
    for (uint32_t ulSet = 0; ulSet <= CWuxDevice::NUM_PRESETS; ++ulSet)
        if (ulSet == 0 || cImage[ulSet].m_bPresent)
            cOut[ulSet] = cImage[ulSet];
    return cOut;
}
