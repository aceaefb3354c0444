/*
 * Handles the replies common to both panel classes by switching on the message ID, updating the
 * panel's state or passing data on to the core. A recognised message returns true even when its
 * payload is too short to use, so the caller can tell it from one that is left to the panel.
 */
#include "devices/wallpanels/WallPanelReplies.h"

#include "core/CCore.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wallpanels/WallPanelDeviceInfoReply.h"

#include <cstdio>
#include <cstring>
#include <vector>

template <class TPanel>
bool bTakeWallPanelReply(TPanel& cPanel, const char* pchFamily, uint32_t ulMessageID, uint32_t ulPayloadLength,
                         const uint8_t* pchPayload)
{
    switch (ulMessageID)
    {
    case GET_DEVICE_INFO:
        vTakeWallPanelDeviceInfo(cPanel, pchFamily, cPanel.m_cDeviceInfo, cPanel.m_cPendingInfo, ulPayloadLength,
                                 pchPayload);
        return true;
    case DEVICE_STATUS:
        // A shorter report leaves the last status as it was.
        if (ulPayloadLength >= cPanel.m_achLastStatus.size())
            std::memcpy(cPanel.m_achLastStatus.data(), pchPayload, cPanel.m_achLastStatus.size());
        return true;
    case SET_CAL_INFO:
        if (ulPayloadLength >= 4)
            std::printf("SET_CAL_INFO retval = %d\n", static_cast<int>(ulWord(pchPayload, 0)));
        return true;
    case CONTROL_PANEL_ITEM:
        // The processors are not given the first word.
        if (ulPayloadLength >= 4)
            cPanel.m_pcCore->vPassWallPanelItem(std::vector<uint8_t>(pchPayload + 4, pchPayload + ulPayloadLength));
        return true;
    default:
        return false;
    }
}

// The template's body is visible only here, so each panel class that calls it needs its own
// instantiation or the link fails.
template bool bTakeWallPanelReply<CGirDevice>(CGirDevice&, const char*, uint32_t, uint32_t, const uint8_t*);
template bool bTakeWallPanelReply<CVybDevice>(CVybDevice&, const char*, uint32_t, uint32_t, const uint8_t*);
