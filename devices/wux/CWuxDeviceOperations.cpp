// Operations of a Wux device that other parts call one at a time: mirroring a recall the unit reports and the
// PIN check before the control panel opens.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <cstdio>
#include <cstring>

namespace
{
// Bytes 256 to 299 of the record: the words and bytes behind the names.
constexpr size_t COMMON_FIELDS_OFFSET = offsetof(WuxDeviceMemoryInfo, ulSampleRate);
} // namespace

void CWuxDevice::vCopyMemoryInfo(WuxDeviceMemoryInfo& cDestination, const WuxDeviceMemoryInfo& cSource,
                                 uint32_t ulFlags)
{
    std::memcpy(cDestination.ucName, cSource.ucName, sizeof(cSource.ucName));
    const uint32_t ulHalf = WuxDeviceMemoryInfo::NUM_CHANNELS / 2;
    if ((ulFlags & RECALL_LEAVES_INPUTS) == 0)
        std::memcpy(cDestination.ucChannelNames, cSource.ucChannelNames,
                    ulHalf * WuxDeviceMemoryInfo::CHANNEL_NAME_BYTES);
    if ((ulFlags & RECALL_LEAVES_OUTPUTS) == 0)
        std::memcpy(cDestination.ucChannelNames[ulHalf], cSource.ucChannelNames[ulHalf],
                    ulHalf * WuxDeviceMemoryInfo::CHANNEL_NAME_BYTES);
    std::memcpy(reinterpret_cast<uint8_t*>(&cDestination) + COMMON_FIELDS_OFFSET,
                reinterpret_cast<const uint8_t*>(&cSource) + COMMON_FIELDS_OFFSET,
                sizeof(WuxDeviceMemoryInfo) - COMMON_FIELDS_OFFSET);
}

void CWuxDevice::vApplyPresetRecall(uint32_t ulPreset)
{
    if (ulPreset >= NUM_PRESETS || m_abPresetPresent[ulPreset] == 0)
        return;
    std::printf("RECALL_PRESET %d\n", static_cast<int>(ulPreset + 1));
    const uint32_t ulFlags = m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
    vCopyPresetChannels(ulPreset, ulFlags, 0);
    if ((ulFlags & WuxCodes::RECALL_KEEPS_OUTPUTS_LIVE) == 0)
    {
        CControlMessage cMute;
        cMute.m_lParameter = WuxCodes::GAIN_MUTE;
        cMute.m_lValueKind = VALUE_FLAG;
        cMute.m_lValue = 1;
        for (WuxOutputProcObjs& cOutput : m_cProcObjs.m_acOutputs)
            cOutput.m_cGain.pcSetParameter(cMute, false);
    }
    vRefreshEditorGraphs();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}
