// What a wall panel can act on in a Wux unit, and how the unit describes itself: the preset, gain and mute
// targets the wall-panel editors list and name, and the information text of the System page.
#include "devices/wux/CWuxDevice.h"

#include "devices/wallpanels/WallPanelTargets.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t SERIAL_NUMBER_OFFSET = 72;
constexpr int32_t OBJECT_CHANNEL = 0;
constexpr int32_t OBJECT_MATRIX = 1;
// Gain-list filters.
constexpr uint32_t GAINS_OUTPUT_LEVELS = 1;
constexpr uint32_t GAINS_MATRICES = 2;
constexpr uint32_t GAINS_INPUT_LEVELS = 3;
} // namespace

CXPString CWuxDevice::strGetPresetDescription(uint32_t ulPreset)
{
    const std::string strPrefix = m_strName.strGetString() + " - ";
    if (ulPreset >= NUM_PRESETS || m_abPresetPresent[ulPreset] != 1)
        return CXPString(strPrefix + "Invalid Preset");
    const char* pchName = m_acPresetMemoryInfo[ulPreset].ucName;
    return CXPString(strPrefix + std::string(pchName, strnlen(pchName, WuxDeviceMemoryInfo::NAME_BYTES)));
}

void CWuxDevice::vGetPresetList(std::vector<CPresetTarget>& vTargets)
{
    for (uint32_t ulPreset = 0; ulPreset < NUM_PRESETS; ++ulPreset)
        if (m_abPresetPresent[ulPreset] == 1)
        {
            CPresetTarget cTarget;
            cTarget.m_cMAC = m_cMACAddress;
            cTarget.m_ulPreset = ulPreset;
            cTarget.m_ulDeviceID = m_ulDeviceID;
            vTargets.push_back(cTarget);
        }
}

CXPString CWuxDevice::strDescribePoint(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject, const char* pchKind)
{
    const std::string strPrefix = m_strName.strGetString() + " - ";
    // A target read from a stored page may name a channel or source this unit does not have.
    const bool bChannel = ulObject == OBJECT_CHANNEL && ulChannel < MAX_CHANNELS;
    const bool bMatrix = ulObject == OBJECT_MATRIX && ulChannel < MAX_CHANNELS && ulSource < MAX_CHANNELS;
    if (!bChannel && !bMatrix)
        return CXPString(strPrefix + "Invalid " + pchKind);
    std::string strText = strPrefix + strGetChannelName(ulChannel).strGetString();
    if (bMatrix)
        strText += std::string(" - Matrix ") + pchKind + " from " + strGetChannelName(ulSource).strGetString();
    return CXPString(strText);
}

CXPString CWuxDevice::strGetGainDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject)
{
    return strDescribePoint(ulChannel, ulSource, ulObject, "Gain");
}

CXPString CWuxDevice::strGetMuteDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject)
{
    return strDescribePoint(ulChannel, ulSource, ulObject, "Mute");
}

void CWuxDevice::vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulFilter)
{
    const auto fnAdd = [this, &vTargets](int32_t lObject, uint32_t ulChannel, uint32_t ulSource)
    {
        CGainTarget cTarget;
        cTarget.m_cMAC = m_cMACAddress;
        cTarget.m_lTypeCode = static_cast<int32_t>(m_ulDeviceType);
        cTarget.m_lObjectCode = lObject;
        cTarget.m_lChannel = static_cast<int32_t>(ulChannel);
        cTarget.m_lIndex = static_cast<int32_t>(ulSource);
        cTarget.m_lDeviceID = static_cast<int32_t>(m_ulDeviceID);
        vTargets.push_back(cTarget);
    };
    const uint32_t ulInputs = ulGetNumInputs();
    const uint32_t ulOutputs = ulGetNumOutputs();
    const uint32_t ulFirstOutput = WuxProcObjs::NUM_INPUTS;
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        const bool bInput = ulChannel < ulInputs;
        const bool bOutput = ulChannel >= ulFirstOutput && ulChannel < ulFirstOutput + ulOutputs;
        if (ulFilter == 0 || (ulFilter == GAINS_OUTPUT_LEVELS && bOutput) || (ulFilter == GAINS_INPUT_LEVELS && bInput))
            if (bInput || bOutput)
                fnAdd(OBJECT_CHANNEL, ulChannel, 0);
    }
    if (ulFilter != 0 && ulFilter != GAINS_MATRICES)
        return;
    for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            fnAdd(OBJECT_MATRIX, ulFirstOutput + ulOutput, ulInput);
}

void CWuxDevice::vGetMuteList(std::vector<CMuteTarget>& vTargets)
{
    std::vector<CGainTarget> vGains;
    vGetGainList(vGains, 0);
    for (const CGainTarget& cGain : vGains)
    {
        CMuteTarget cMute;
        static_cast<CGainTarget&>(cMute) = cGain;
        vTargets.push_back(cMute);
    }
}

CXPString CWuxDevice::strGetDeviceInfoText() const
{
    int32_t lSerial = 0;
    std::memcpy(&lSerial, m_acDeviceStatus.data() + SERIAL_NUMBER_OFFSET, sizeof lSerial);
    const uint8_t* pucMAC = m_cDeviceInfo.ucMAC;
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    char achSerial[48] = "";
    if (lSerial != 0 && lSerial != -1)
        std::snprintf(achSerial, sizeof achSerial, "Serial Number : %d\n", lSerial);
    char achText[400];
    std::snprintf(achText, sizeof achText,
                  "MAC : %d:%d:%d:%d:%d:%d / %02X:%02X:%02X:%02X:%02X:%02X\nSample Rate : %u\n"
                  "Firmware Version : %u.%u.%u.%u\n%sMessage Error Count : %u\n",
                  pucMAC[0], pucMAC[1], pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], pucMAC[0], pucMAC[1], pucMAC[2],
                  pucMAC[3], pucMAC[4], pucMAC[5], m_cDeviceInfo.ulSampleRate, ulVersion / 10000000,
                  ulVersion % 10000000 / 100000, ulVersion % 100000 / 1000, ulVersion % 1000, achSerial,
                  m_ulMessageErrorCount);
    return achText;
}
