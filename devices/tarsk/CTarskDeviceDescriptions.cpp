// How a Tarsk device describes itself in words and lists: the information block of its System page, and the
// presets, gains and mutes it offers to the wall-panel pages.
#include "devices/tarsk/CTarskDevice.h"

#include "devices/UnitInfoText.h"
#include "devices/wallpanels/WallPanelTargets.h"

#include <cstring>

namespace
{
constexpr size_t SERIAL_NUMBER_OFFSET = 72;
constexpr uint32_t SELECT_ALL = 0;
constexpr uint32_t SELECT_OUTPUTS = 1;
constexpr uint32_t SELECT_NETWORK_MATRIX = 2;
} // namespace

CXPString CTarskDevice::strGetDeviceInfoText() const
{
    uint32_t ulSerial = 0;
    // The serial number lies inside the raw status bytes. Copying it out avoids reading a 32-bit
    // value through a pointer that may not be aligned.
    std::memcpy(&ulSerial, m_cDeviceStatus.data() + SERIAL_NUMBER_OFFSET, 4);
    return strDescribeUnitSerialFirst(m_cDeviceInfo.ucMAC, m_cDeviceInfo.ulSampleRate, m_cDeviceInfo.ulFirmwareVersion,
                                      ulSerial, m_ulMeterStatus);
}

// The range is tested first, so the valid table is not read past its end. A state other than
// exactly 1 counts as no preset and gets the text for a null name.
CXPString CTarskDevice::strGetPresetDescription(uint32_t ulPreset)
{
    if (ulPreset >= NUM_PRESETS || m_abPresetValid[ulPreset] != 1)
        return strDescribePreset(nullptr);
    return strDescribePreset(m_acPresetMemoryInfo[ulPreset].ucName, TarskDeviceMemoryInfo::NAME_BYTES);
}

void CTarskDevice::vGetPresetList(std::vector<CPresetTarget>& vTargets)
{
    vAppendPresetTargets(vTargets, m_abPresetValid);
}

// Builds the text for both gains and mutes, which differ only in the wording for an invalid point.
// A crosspoint reads as device name, output name, then "Network In" and the input's name, joined
// by " - ".
CXPString CTarskDevice::strDescribePoint(uint32_t ulChannel, uint32_t ulIndex, uint32_t ulObject,
                                         const char* pchInvalid)
{
    std::string strText = m_strName.strGetString() + " - ";
    // The index is checked only for crosspoints, where it picks the input name; an output gain
    // does not use it.
    if ((ulObject != OBJECT_GAIN && ulObject != OBJECT_CROSSPOINT) || ulChannel >= NUM_OUTPUTS ||
        (ulObject == OBJECT_CROSSPOINT && ulIndex >= NUM_NETWORK_INPUTS))
        return strText + pchInvalid;
    strText += strGetChannelName(ulChannel).strGetString();
    if (ulObject == OBJECT_CROSSPOINT)
        strText += " - Network In " + m_astrNetworkInputNames[ulIndex];
    return strText;
}

CXPString CTarskDevice::strGetGainDescription(uint32_t ulChannel, uint32_t ulIndex, uint32_t ulObject)
{
    return strDescribePoint(ulChannel, ulIndex, ulObject, "Invalid Gain");
}

CXPString CTarskDevice::strGetMuteDescription(uint32_t ulChannel, uint32_t ulIndex, uint32_t ulObject)
{
    return strDescribePoint(ulChannel, ulIndex, ulObject, "Invalid Mute");
}

// Selector 0 lists the output gains and then the crosspoints, 1 and 2 list one kind each, and
// other values add nothing. Entries are appended, so what the list already holds stays.
void CTarskDevice::vGetGainList(std::vector<CGainTarget>& vTargets, uint32_t ulSelector)
{
    const uint32_t ulOutputs = ulGetNumOutputs();
    if (ulSelector == SELECT_ALL || ulSelector == SELECT_OUTPUTS)
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            vAppendGainTarget(vTargets, OBJECT_GAIN, ulOutput, 0);
    // Inputs are counted up to the number of outputs as well: a unit with 4 outputs gets 4 x 4 =
    // 16 crosspoints, and 20 entries in all with selector 0.
    if (ulSelector == SELECT_ALL || ulSelector == SELECT_NETWORK_MATRIX)
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < ulOutputs; ++ulInput)
                vAppendGainTarget(vTargets, OBJECT_CROSSPOINT, ulOutput, ulInput);
}

// Mutes are derived from the full gain list, so a point added to vGetGainList is offered as a mute
// too.
void CTarskDevice::vGetMuteList(std::vector<CMuteTarget>& vTargets)
{
    std::vector<CGainTarget> vGains;
    vGetGainList(vGains, SELECT_ALL);
    vAppendAsMuteTargets(vTargets, vGains);
}
