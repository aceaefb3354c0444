// What a wall panel can act on in a Jux unit, and how the unit describes itself: the preset, gain and mute
// targets the wall-panel editors list and name, and the information text of the System page.
#include "devices/jux/CJuxDevice.h"

#include "devices/UnitInfoText.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <cstring>

namespace
{
constexpr size_t SERIAL_NUMBER_OFFSET = 72;
constexpr int32_t OBJECT_CHANNEL = 0;
// The gain-list selection of the crosspoints.
constexpr uint32_t GAINS_MATRICES = 2;
} // namespace

CXPString CJuxDevice::strGetPresetDescription(uint32_t ulPreset)
{
    if (ulPreset >= NUM_PRESETS || m_bPresetPresent[ulPreset] != 1)
        return strDescribePreset(nullptr);
    return strDescribePreset(m_cPresetMemoryInfo[ulPreset].ucName, JuxDeviceMemoryInfo::NAME_BYTES);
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
    return strDescribeUnitSerialFirst(m_cDeviceInfo.ucMAC, m_cDeviceInfo.ulSampleRate, m_cDeviceInfo.ulFirmwareVersion,
                                      ulSerial, m_ulSystemStatus);
}

bool CJuxDevice::bIsEditableModel() const
{
    return m_ulDeviceType < 511 || m_ulDeviceType > 514;
}
