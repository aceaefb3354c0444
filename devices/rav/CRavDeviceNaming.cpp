/*
 * Gives the channels the names that go with the routing mode, in the settings copy and then on the
 * unit, and redraws an open panel when the device goes offline.
 */
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CDeviceMutex.h"
#include "devices/RoutingModes.h"
#include "panels/rav/CRavControlPanel.h"

#include <optional>
#include <string>
#include <vector>

void CRavDevice::vAutoRenameChannels()
{
    const std::optional<std::vector<std::string>> oNames =
        oGetRoutingModeChannelNames(m_cMemoryInfo.ucRoutingMode, NUM_INPUTS, MAX_OUTPUTS, true, bHasLetteredOutputs());
    // Without names for this mode the present ones stay and nothing is sent.
    if (!oNames)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
            vCopyTextField(m_cMemoryInfo.ucChannelNames[ulChannel], RavDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                           (*oNames)[ulChannel]);
    }
    vQueueCurrentSections({SECTION_MEMORY_INFO});
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

void CRavDevice::vGoOffline()
{
    // The base class goes first, so the redraw finds the device already offline.
    CDSPDevice::vGoOffline();
    vRedrawPanelIfOpen();
}
