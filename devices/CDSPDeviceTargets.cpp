// How a processor offers its gains, mutes and presets to the wall-panel pages, and names them there.
#include "devices/CDSPDevice.h"

#include "devices/UnitInfoText.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <cstdio>

namespace
{
constexpr int32_t KIND_CHANNEL = 0;
constexpr int32_t KIND_CROSSPOINT = 1;
} // namespace

void CDSPDevice::vAppendGainTarget(std::vector<CGainTarget>& vTargets, int32_t lKind, uint32_t ulChannel,
                                   uint32_t ulSource) const
{
    CGainTarget cTarget;
    cTarget.m_cMAC = m_cMACAddress;
    cTarget.m_lTypeCode = static_cast<int32_t>(m_ulDeviceType);
    cTarget.m_lObjectCode = lKind;
    cTarget.m_lChannel = static_cast<int32_t>(ulChannel);
    cTarget.m_lIndex = static_cast<int32_t>(ulSource);
    cTarget.m_lDeviceID = static_cast<int32_t>(m_ulDeviceID);
    vTargets.push_back(cTarget);
}

void CDSPDevice::vAppendAsMuteTargets(std::vector<CMuteTarget>& vTargets, const std::vector<CGainTarget>& vGains)
{
    for (const CGainTarget& cGain : vGains)
    {
        CMuteTarget cMute;
        static_cast<CGainTarget&>(cMute) = cGain;
        vTargets.push_back(cMute);
    }
}

void CDSPDevice::vAppendPresetTargets(std::vector<CPresetTarget>& vTargets, std::span<const uint8_t> abPresent) const
{
    for (uint32_t ulPreset = 0; ulPreset < abPresent.size(); ++ulPreset)
        if (abPresent[ulPreset] == 1)
            vTargets.push_back(CPresetTarget{m_cMACAddress, ulPreset, m_ulDeviceID});
}

void CDSPDevice::vAppendMixGainTargets(std::vector<CGainTarget>& vTargets, uint32_t ulSelection, uint32_t ulInputs,
                                       uint32_t ulFirstOutput, uint32_t ulOutputs) const
{
    if (ulSelection == 0 || ulSelection == 3)
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            vAppendGainTarget(vTargets, KIND_CHANNEL, ulInput, 0);
    if (ulSelection == 0 || ulSelection == 1)
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            vAppendGainTarget(vTargets, KIND_CHANNEL, ulFirstOutput + ulOutput, 0);
    if (ulSelection == 0 || ulSelection == 2)
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
                vAppendGainTarget(vTargets, KIND_CROSSPOINT, ulFirstOutput + ulOutput, ulInput);
}

void CDSPDevice::vAppendMixMuteTargets(std::vector<CMuteTarget>& vTargets, uint32_t ulInputs, uint32_t ulFirstOutput,
                                       uint32_t ulOutputs) const
{
    std::vector<CGainTarget> vGains;
    vAppendMixGainTargets(vGains, 0, ulInputs, ulFirstOutput, ulOutputs);
    vAppendAsMuteTargets(vTargets, vGains);
}

CXPString CDSPDevice::strDescribeMixTarget(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind, bool bMute)
{
    CXPString strText = m_strName;
    strText += " - ";
    if (ulKind == KIND_CHANNEL)
        strText += strGetChannelName(ulChannel);
    else if (ulKind == KIND_CROSSPOINT)
    {
        strText += strGetChannelName(ulChannel);
        strText += bMute ? " - Matrix Mute from " : " - Matrix Gain from ";
        strText += strGetChannelName(ulSource);
    }
    else
        strText += bMute ? "Invalid Mute" : "Invalid Gain";
    return strText;
}

CXPString CDSPDevice::strDescribePreset(const CXPString* pcPresetName) const
{
    CXPString strText = m_strName;
    strText += " - ";
    strText += pcPresetName != nullptr ? *pcPresetName : CXPString("Invalid Preset");
    return strText;
}

std::string CDSPDevice::strDescribeUnit(const std::string& strIPAddress, const uint8_t* pucMAC, uint32_t ulSampleRate,
                                        uint32_t ulFirmwareVersion, uint32_t ulSerialNumber,
                                        std::optional<uint32_t> ulErrorCount)
{
    const uint32_t ulVersion = ulFirmwareVersion;
    std::string strText = "IP : " + strIPAddress + "\n";
    char achLine[128];
    std::snprintf(achLine, sizeof achLine,
                  "MAC : %d:%d:%d:%d:%d:%d / %02X:%02X:%02X:%02X:%02X:%02X\nSample Rate : %u\n"
                  "Firmware Version : %u.%u.%u.%u\n",
                  pucMAC[0], pucMAC[1], pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], pucMAC[0], pucMAC[1], pucMAC[2],
                  pucMAC[3], pucMAC[4], pucMAC[5], ulSampleRate, ulVersion / 10000000, ulVersion % 10000000 / 100000,
                  ulVersion % 100000 / 1000, ulVersion % 1000);
    strText += achLine;
    if (bHasSerialNumber(ulSerialNumber))
    {
        std::snprintf(achLine, sizeof achLine, "Serial Number : %u\n", ulSerialNumber);
        strText += achLine;
    }
    if (ulErrorCount)
    {
        std::snprintf(achLine, sizeof achLine, "Message Error Count : %u\n", *ulErrorCount);
        strText += achLine;
    }
    return strText;
}
