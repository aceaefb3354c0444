/*
 * Carries out device-wide actions by handing this device's fields, frequencies and sections to
 * shared helpers, which do the work.
 */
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
// The section that holds the input EQ bands, and the two that hold the output EQ bands.
constexpr uint32_t INPUT_SECTIONS[] = {CRavDevice::SECTION_INPUTS};
constexpr uint32_t OUTPUT_SECTIONS[] = {CRavDevice::SECTION_OUTPUTS_1_TO_4, CRavDevice::SECTION_OUTPUTS_5_TO_8};
} // namespace

void CRavDevice::vSetPresetModified(uint32_t ulModified)
{
    // The byte holds the preset number and the modified flag together. Number 0 means that no
    // preset is current, and settings being applied are no edit by the user; either makes the
    // fourth argument true.
    uint8_t& ucCurrentPreset = m_cDeviceInfo.ucCurrentPreset;
    vMarkPresetModified(ulModified, ucCurrentPreset, RavDeviceInfo::CURRENT_PRESET_MODIFIED,
                        m_bApplyingDeviceSettings || (ucCurrentPreset & RavDeviceInfo::CURRENT_PRESET_NUMBER) == 0,
                        CURRENT_PRESET_DISPLAY);
}

void CRavDevice::vResetChannelPEQ(uint32_t ulChannel)
{
    // A number that is no channel resets nothing, but the redraw below still goes out. For an
    // output both output sections are named, since channels edited along with it may lie in the
    // other half.
    if (ulChannel < MAX_CHANNELS)
        vResetGroupBands(MAX_CHANNELS, fnEditedWith(ulChannel), fnBandsOf(), fnBandOf(),
                         [](uint32_t ulSlot, uint32_t ulBand)
                         { return bIsInput(ulSlot) ? INPUT_EQ_FREQUENCIES[ulBand] : OUTPUT_EQ_FREQUENCIES[ulBand]; },
                         {bIsInput(ulChannel) ? std::span<const uint32_t>(INPUT_SECTIONS)
                                              : std::span<const uint32_t>(OUTPUT_SECTIONS),
                          [this](uint32_t ulSection) { return pcBuildPresetDataMessage(0, ulSection); }});
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CRavDevice::vSendChannelNamesAndLinks()
{
    // The rows of the name array lie one after another in memory, so one flat span covers them
    // all.
    CDSPDevice::vSendChannelNamesAndLinks(
        std::span(&m_cMemoryInfo.ucChannelNames[0][0], sizeof(m_cMemoryInfo.ucChannelNames)),
        m_cMemoryInfo.ucRoutingMode, m_cMemoryInfo.ucLinkMasks, REQUEST_TIMEOUT_MS);
}

void CRavDevice::vReportGainsToWallPanels()
{
    vReportChannelAndMatrixGains(NUM_INPUTS, MAX_OUTPUTS, OBJECT_GAIN, OBJECT_MATRIX);
}
