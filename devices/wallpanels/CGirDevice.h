#pragma once

#include "devices/CDSPDevice.h"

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
};
