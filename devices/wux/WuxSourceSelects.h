#pragma once

#include "devices/CSourceSelectObj.h"

#include <array>
#include <cstdint>

// The device-level source selects of a Wux settings set: groups of 8, 8 and 16, sent and read in that order.
struct WuxSourceSelects
{
    static constexpr uint32_t TOTAL = 32;

    std::array<CSourceSelectObj, 8> m_acGroup1;
    std::array<CSourceSelectObj, 8> m_acGroup2;
    std::array<CSourceSelectObj, 16> m_acGroup3;

    // Entry n of the three groups in order; null beyond them.
    CSourceSelectObj* pcEntry(uint32_t ulEntry);
};

// Select k of the first eight of each group takes source k in mode 6.
void vSetDefaultSourceSelects(WuxSourceSelects& cSelects);
