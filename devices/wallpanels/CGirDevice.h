#pragma once

#include "devices/CDSPDevice.h"
#include "devices/CommsMessageIDs.h"

// A Gir wall panel.
class CGirDevice : public CDSPDevice
{
public:
    using CDSPDevice::CDSPDevice;

    // Measures the row only: the family's tile is not drawn yet.
    uint32_t vDrawRackTile(CGraphicsContext*, const CXPRect&) override { return RACK_TILE_HEIGHT; }

    void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage) override
    {
        vQueueCommsMessage(std::move(pcMessage), EQueueRule::TAIL);
    }

    // Queues a processor's gains report for the panel's unit, which sends no reply to it. Takes the mutex.
    void vSendControlPanelGainsMessage(uint32_t ulLength, const uint8_t* pchPayload)
    {
        auto pcMessage = std::make_unique<CCommsMessage>();
        pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, CONTROL_PANEL_GET_GAINS, ulLength, pchPayload, false);
        CDeviceLock cLock(m_cMutex);
        vAddCommsMessage(std::move(pcMessage));
    }
};
