#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/rav/RavDeviceCodes.h"
#include "panels/rav/CRavControlPanel.h"

#include <cstring>

namespace
{
using RavDeviceCodes::CURRENT_PRESET_DISPLAY;
using RavDeviceCodes::INPUT_EQ_FREQUENCIES;
using RavDeviceCodes::OUTPUT_EQ_FREQUENCIES;
constexpr uint32_t REQUEST_TIMEOUT_MS = 50;
} // namespace

void CRavDevice::vSetPresetModified(uint32_t ulModified)
{
    uint8_t& ucCurrentPreset = m_cDeviceInfo.ucCurrentPreset;
    if (ulModified == 0)
    {
        ucCurrentPreset &= static_cast<uint8_t>(~RavDeviceInfo::CURRENT_PRESET_MODIFIED);
        return;
    }
    if (m_bApplyingDeviceSettings || (ucCurrentPreset & RavDeviceInfo::CURRENT_PRESET_MODIFIED) != 0 ||
        (ucCurrentPreset & RavDeviceInfo::CURRENT_PRESET_NUMBER) == 0)
        return;
    ucCurrentPreset |= RavDeviceInfo::CURRENT_PRESET_MODIFIED;
    const CControlMessage cDisplay = cGetParameter(CControlMessage(CControlBinding(
        static_cast<int32_t>(m_ulDeviceID), CControlBinding::CHANNEL_DEVICE, 0, CURRENT_PRESET_DISPLAY, 0, 0)));
    std::vector<CXPRect> cRects;
    m_pcCore->vUpdateOpenPanelsForParameter(cDisplay, cRects, nullptr);
}

void CRavDevice::vResetChannelPEQ(uint32_t ulChannel)
{
    if (ulChannel < MAX_CHANNELS)
    {
        {
            CDeviceLock cLock(m_cMutex);
            for (uint32_t ulSlot = 0; ulSlot < MAX_CHANNELS; ++ulSlot)
            {
                if (ulSlot != ulChannel && !bIsChannelLinked(ulChannel, ulSlot))
                    continue;
                const bool bInput = bIsInput(ulSlot);
                const uint32_t ulBands = bInput ? RavProcObjs::INPUT_EQ_BANDS : RavProcObjs::OUTPUT_EQ_BANDS;
                for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
                {
                    CFilterObj* pcBand = pcGetFilterObj(ulSlot, ulBand);
                    if (pcBand->ucGetLockByte() == 0)
                        pcBand->vSetDefaultsAtFrequency(bInput ? INPUT_EQ_FREQUENCIES[ulBand]
                                                               : OUTPUT_EQ_FREQUENCIES[ulBand]);
                }
            }
            if (bIsInput(ulChannel))
                vQueueCurrentSections({SECTION_INPUTS});
            else
                vQueueCurrentSections({SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8});
        }
        vRefreshEditorGraphs();
    }
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_ulPanelID, 0);
}

void CRavDevice::vSendChannelNamesAndLinks()
{
    CDSPDevice::vSendChannelNamesAndLinks(
        std::span(&m_cMemoryInfo.ucChannelNames[0][0], sizeof(m_cMemoryInfo.ucChannelNames)),
        m_cMemoryInfo.ucRoutingMode, m_cMemoryInfo.ucLinkMasks, REQUEST_TIMEOUT_MS);
}

void CRavDevice::vReportGainsToWallPanels()
{
    vReportChannelAndMatrixGains(NUM_INPUTS, MAX_OUTPUTS, OBJECT_GAIN, OBJECT_MATRIX);
}
