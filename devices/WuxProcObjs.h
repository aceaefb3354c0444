#pragma once

#include "devices/CSourceSelectObj.h"
#include "devices/WuxInputProcObjs.h"
#include "devices/WuxOutputProcObjs.h"

#include <array>
#include <cstdint>

class CXPArchive;

// The three source selects that feed one loudspeaker module slot.
using WuxRoutingEntry = std::array<CSourceSelectObj, 3>;

// The three selects of a routing entry take the source, with the modes 3, 2 and 1 in that order.
void vApplyDefaultParameters(WuxRoutingEntry& acSelects, int32_t lSource);

// Every block of a Wux device's settings: 8 inputs, 8 outputs and the routing of the 8 module slots. A
// device keeps one for its current settings and one per preset; files, presets and the clipboard copy it by
// value.
class WuxProcObjs
{
public:
    static constexpr uint32_t NUM_INPUTS = 8;
    static constexpr uint32_t NUM_OUTPUTS = 8;
    static constexpr uint32_t NUM_CHANNELS = NUM_INPUTS + NUM_OUTPUTS;
    static constexpr uint32_t NUM_ROUTING_ENTRIES = 8;

    // Archive form: uint32 version 1; the 8 inputs, the 8 outputs and the 8 routing entries (three source
    // selects each), each part behind its own version word 1. Loading an image of any other version reads
    // nothing more; a part of any other version is skipped and keeps what it held.
    void vSerialise(CXPArchive& cArchive);
    void vClearLocks();
    // Any block of the outputs carries a lock: gains, delays, crossover filters.
    bool bHasLockedParameters() const;
    // Every gain, delay, compressor, filter, band, dynamic-EQ band and limiter of the channels lies in its
    // ranges; meters and source selects are not looked at.
    bool bIsValid() const;
    // Brings every block of the channels into its ranges, as an image a unit or an earlier build made must be
    // before it is kept.
    void vHoldToRanges();

    std::array<WuxInputProcObjs, NUM_INPUTS> m_acInputs;
    std::array<WuxOutputProcObjs, NUM_OUTPUTS> m_acOutputs;
    std::array<WuxRoutingEntry, NUM_ROUTING_ENTRIES> m_acRouting;
};
