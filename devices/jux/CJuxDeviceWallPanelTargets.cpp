// What a wall panel can act on in a Jux unit, and how the unit describes itself: the preset, gain and mute
// targets the wall-panel editors list and name, and the information text of the System page.
#include "devices/jux/CJuxDevice.h"

#include "devices/wallpanels/WallPanelTargets.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t SERIAL_NUMBER_OFFSET = 72;
constexpr uint32_t NO_SERIAL_NUMBER = 0xFFFFFFFF;
constexpr int32_t OBJECT_CHANNEL = 0;
// The gain-list selection of the crosspoints.
constexpr uint32_t GAINS_MATRICES = 2;

std::string strFixed(const char* pchField, size_t ulBytes)
{
    return std::string(pchField, strnlen(pchField, ulBytes));
}
} // namespace

CXPString CJuxDevice::strGetPresetDescription(uint32_t ulPreset)
{
    if (ulPreset >= NUM_PRESETS || m_bPresetPresent[ulPreset] != 1)
        return strDescribePreset(nullptr);
    const CXPString strName(strFixed(m_cPresetMemoryInfo[ulPreset].ucName, JuxDeviceMemoryInfo::NAME_BYTES));
    return strDescribePreset(&strName);
}

void CJuxDevice::vGetPresetList(std::vector<CPresetTarget>& vTargets)
{
    vAppendPresetTargets(vTargets, m_bPresetPresent);
}

CXPString CJuxDevice::strDescribePoint(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject, const char* pchInvalid)
{
    const std::string strPrefix = m_strName.strGetString() + " - ";
    // A target read from a stored page may name a channel or source this unit does not have.
    const bool bSourceFits = ulObject == OBJECT_CHANNEL || ulSource < JuxProcObjs::NUM_INPUTS;
    if (ulChannel >= MAX_CHANNELS || !bSourceFits ||
        (ulObject != OBJECT_CHANNEL && ulObject != OBJECT_LOCAL_MATRIX && ulObject != OBJECT_NETWORK_MATRIX))
        return CXPString(strPrefix + pchInvalid);
    std::string strText = strPrefix + strGetChannelName(ulChannel).strGetString();
    if (ulObject == OBJECT_LOCAL_MATRIX)
        strText += " - Matrix In from " + strGetChannelName(ulSource).strGetString();
    else if (ulObject == OBJECT_NETWORK_MATRIX)
        strText += " - Network In " + m_strNetworkInputNames[ulSource];
    return CXPString(strText);
}

CXPString CJuxDevice::strGetGainDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject)
{
    return strDescribePoint(ulChannel, ulSource, ulObject, "Invalid Gain");
}

CXPString CJuxDevice::strGetMuteDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject)
{
    return strDescribePoint(ulChannel, ulSource, ulObject, "Invalid Mute");
}

void CJuxDevice::vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulSelection)
{
    vAppendMixGainTargets(vTargets, ulSelection, ulGetNumInputs(), JuxProcObjs::NUM_INPUTS, ulGetNumOutputs());
    if (ulSelection != 0 && ulSelection != GAINS_MATRICES)
        return;
    for (uint32_t ulOutput = 0; ulOutput < ulGetNumNetworkOutputs(); ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < ulGetNumNetworkInputs(); ++ulInput)
            vAppendGainTarget(vTargets, OBJECT_NETWORK_MATRIX, JuxProcObjs::NUM_INPUTS + ulOutput, ulInput);
}

void CJuxDevice::vGetMuteList(std::vector<CMuteTarget>& vTargets)
{
    std::vector<CGainTarget> vGains;
    vGetGainList(vGains, 0);
    vAppendAsMuteTargets(vTargets, vGains);
}

CXPString CJuxDevice::strGetDeviceInfoText() const
{
    uint32_t ulSerial = 0;
    std::memcpy(&ulSerial, m_cDeviceStatus.data() + SERIAL_NUMBER_OFFSET, 4);
    const uint8_t* pucMAC = m_cDeviceInfo.ucMAC;
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    char achSerial[40] = "\n";
    if (ulSerial != 0 && ulSerial != NO_SERIAL_NUMBER)
        std::snprintf(achSerial, sizeof achSerial, "Serial Number : %u\n", ulSerial);
    char achText[400];
    std::snprintf(achText, sizeof achText,
                  "%sMAC : %d:%d:%d:%d:%d:%d / %02X:%02X:%02X:%02X:%02X:%02X\nSample Rate : %u\n"
                  "Firmware Version : %u.%u.%u.%u\nMessage Error Count : %u\n",
                  achSerial, pucMAC[0], pucMAC[1], pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], pucMAC[0], pucMAC[1],
                  pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], m_cDeviceInfo.ulSampleRate, ulVersion / 10000000,
                  ulVersion % 10000000 / 100000, ulVersion % 100000 / 1000, ulVersion % 1000, m_ulSystemStatus);
    return achText;
}

bool CJuxDevice::bIsEditableModel() const
{
    return m_ulDeviceType < 511 || m_ulDeviceType > 514;
}
