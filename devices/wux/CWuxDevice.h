#pragma once

#include "devices/CDSPDevice.h"

// A Wux processor with loadable speaker modules.
class CWuxDevice : public CDSPDevice
{
public:
    using CDSPDevice::CDSPDevice;

    // Measures the row only: the family's tile is not drawn yet.
    uint32_t vDrawRackTile(CGraphicsContext*, const CXPRect&) override { return RACK_TILE_HEIGHT; }

    // Draws the meter bars of one loaded module inside its system-view block; what it covered. The family's
    // module meters are drawn by the device model; until it reads them there is nothing to draw.
    virtual CXPRect cDrawModuleMeters(CGraphicsContext&, const CXPRect&, uint32_t) { return CXPRect{}; }

    void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage) override
    {
        vQueueCommsMessage(std::move(pcMessage), EQueueRule::PROCESSOR);
    }
};
