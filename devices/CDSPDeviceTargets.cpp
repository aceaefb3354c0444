// How a processor offers its gains, mutes and presets to the wall-panel pages, and names them there.
#include "devices/CDSPDevice.h"

#include "devices/wallpanels/WallPanelTargets.h"

namespace
{
constexpr uint32_t KIND_CHANNEL = 0;
constexpr uint32_t KIND_CROSSPOINT = 1;
} // namespace

void CDSPDevice::vAppendMixGainTargets(std::vector<CGainTarget>& vTargets, uint32_t ulSelection, uint32_t ulInputs,
                                       uint32_t ulFirstOutput, uint32_t ulOutputs) const
{
    const auto fnAppend = [&](uint32_t ulKind, uint32_t ulChannel, uint32_t ulSource)
    {
        CGainTarget cTarget;
        cTarget.m_cMAC = m_cMACAddress;
        cTarget.m_lTypeCode = static_cast<int32_t>(m_ulDeviceType);
        cTarget.m_lObjectCode = static_cast<int32_t>(ulKind);
        cTarget.m_lChannel = static_cast<int32_t>(ulChannel);
        cTarget.m_lIndex = static_cast<int32_t>(ulSource);
        cTarget.m_lDeviceID = static_cast<int32_t>(m_ulDeviceID);
        vTargets.push_back(cTarget);
    };
    if (ulSelection == 0 || ulSelection == 3)
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            fnAppend(KIND_CHANNEL, ulInput, 0);
    if (ulSelection == 0 || ulSelection == 1)
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            fnAppend(KIND_CHANNEL, ulFirstOutput + ulOutput, 0);
    if (ulSelection == 0 || ulSelection == 2)
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
                fnAppend(KIND_CROSSPOINT, ulFirstOutput + ulOutput, ulInput);
}

void CDSPDevice::vAppendMixMuteTargets(std::vector<CMuteTarget>& vTargets, uint32_t ulInputs, uint32_t ulFirstOutput,
                                       uint32_t ulOutputs) const
{
    std::vector<CGainTarget> vGains;
    vAppendMixGainTargets(vGains, 0, ulInputs, ulFirstOutput, ulOutputs);
    for (const CGainTarget& cGain : vGains)
    {
        CMuteTarget cMute;
        static_cast<CGainTarget&>(cMute) = cGain;
        vTargets.push_back(cMute);
    }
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
