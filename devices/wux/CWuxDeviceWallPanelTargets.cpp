// What a wall panel can act on in a Wux unit, and how the unit describes itself: the preset, gain and mute
// targets the wall-panel editors list and name, and the information text of the System page.
#include "devices/wux/CWuxDevice.h"

#include "devices/wallpanels/WallPanelTargets.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t SERIAL_NUMBER_OFFSET = 72;
constexpr uint32_t OBJECT_MATRIX = 1;
// Names no point: described as invalid.
constexpr uint32_t NO_OBJECT = 0xFFFFFFFF;
} // namespace

CXPString CWuxDevice::strGetPresetDescription(uint32_t ulPreset)
{
    if (ulPreset >= NUM_PRESETS || m_abPresetPresent[ulPreset] != 1)
        return strDescribePreset(nullptr);
    return strDescribePreset(m_acPresetMemoryInfo[ulPreset].ucName, WuxDeviceMemoryInfo::NAME_BYTES);
}

void CWuxDevice::vGetPresetList(std::vector<CPresetTarget>& vTargets)
{
    vAppendPresetTargets(vTargets, m_abPresetPresent);
}

CXPString CWuxDevice::strDescribePoint(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject, bool bMute)
{
    // A target read from a stored page may name a channel or source this unit does not have.
    const bool bFits = ulChannel < MAX_CHANNELS && (ulObject != OBJECT_MATRIX || ulSource < MAX_CHANNELS);
    return strDescribeMixTarget(ulChannel, ulSource, bFits ? ulObject : NO_OBJECT, bMute);
}

CXPString CWuxDevice::strGetGainDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject)
{
    return strDescribePoint(ulChannel, ulSource, ulObject, false);
}

CXPString CWuxDevice::strGetMuteDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulObject)
{
    return strDescribePoint(ulChannel, ulSource, ulObject, true);
}

void CWuxDevice::vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulFilter)
{
    vAppendMixGainTargets(vTargets, ulFilter, ulGetNumInputs(), WuxProcObjs::NUM_INPUTS, ulGetNumOutputs());
}

void CWuxDevice::vGetMuteList(std::vector<CMuteTarget>& vTargets)
{
    vAppendMixMuteTargets(vTargets, ulGetNumInputs(), WuxProcObjs::NUM_INPUTS, ulGetNumOutputs());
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
