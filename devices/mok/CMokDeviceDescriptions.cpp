// How a Mok unit describes itself: the information frame of its System page, the presets, gains and mutes a wall
// panel may act on and the presets' names in the wall-panel editors, and the mode sections its model offers.
#include "devices/mok/CMokDevice.h"

#include "devices/wallpanels/WallPanelTargets.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
// The serial number is the last word of the unit's status record.
constexpr size_t SERIAL_NUMBER_OFFSET = 56;

bool bIsOneOf(uint32_t ulType, std::initializer_list<uint32_t> cTypes)
{
    return std::find(cTypes.begin(), cTypes.end(), ulType) != cTypes.end();
}
} // namespace

CXPString CMokDevice::strGetDeviceInfoText()
{
    CDeviceLock cLock(m_cMutex);
    uint32_t ulSerial = 0;
    std::memcpy(&ulSerial, m_cDeviceStatus.data() + SERIAL_NUMBER_OFFSET, 4);
    return CXPString(strDescribeUnit(m_strIPAddress, m_cDeviceInfo.ucMAC, m_cDeviceInfo.ulSampleRate,
                                     m_cDeviceInfo.ulFirmwareVersion, ulSerial, m_ulMeterStatus));
}

CXPString CMokDevice::strGetPresetDescription(uint32_t ulPreset)
{
    CDeviceLock cLock(m_cMutex);
    if (ulPreset >= NUM_PRESETS || m_abPresetValid[ulPreset] != 1)
        return strDescribePreset(nullptr);
    return strDescribePreset(m_acPresetMemoryInfo[ulPreset].cName, MokDeviceMemoryInfo::NAME_BYTES);
}

void CMokDevice::vGetPresetList(std::vector<CPresetTarget>& vTargets)
{
    CDeviceLock cLock(m_cMutex);
    vAppendPresetTargets(vTargets, m_abPresetValid);
}

void CMokDevice::vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulSelection)
{
    vAppendMixGainTargets(vTargets, ulSelection, ulGetNumInputs(), NUM_INPUTS, ulGetNumOutputs());
}

void CMokDevice::vGetMuteList(std::vector<CMuteTarget>& vTargets)
{
    vAppendMixMuteTargets(vTargets, ulGetNumInputs(), NUM_INPUTS, ulGetNumOutputs());
}

bool CMokDevice::bHasInputModeSelect() const
{
    return bIsOneOf(m_ulDeviceType, {235, 301, 304, 305, 306, 311, 312, 313, 314, 315, 316, 317, 318, 320, 321, 322});
}

bool CMokDevice::bHasOutputModeSelect() const
{
    return m_ulDeviceType != 306 && bHasInputModeSelect();
}
