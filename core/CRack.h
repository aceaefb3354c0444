#pragma once

#include "core/CXPRect.h"
#include "core/CXPString.h"

#include <cstdint>
#include <vector>

class CCore;
class CDevice;

// A named group of devices in the sidebar. The devices belong to the core, not to the rack.
class CRack
{
public:
    explicit CRack(CCore* pcCore) : m_pcCore(pcCore) {}

    CCore* m_pcCore;
    std::vector<CDevice*> m_cDevices;
    CXPString m_strName = "Rack";
    // The rack's device rows are hidden in the sidebar.
    uint8_t m_ucCollapsed = 0;
    // Stored and read with the rack, not otherwise used.
    uint8_t m_ucSpareFlag = 0;
    // Where the sidebar last drew the rack.
    CXPRect m_cRect;
};
