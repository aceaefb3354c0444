#pragma once

#include "devices/ChannelProcObjs.h"

#include <array>
#include <cstdint>

class CXPArchive;

// Every block of a Hul device's settings. Room for 8 channel numbers (inputs first, outputs from the model's
// input count on), 4 input slots and 4 output slots whatever the model; blocks beyond the model's channels keep
// their defaults and travel like the others. A device keeps one for its current settings and one per preset;
// files, presets and the clipboard copy it by value.
class HulProcObjs : public ChannelProcObjs<4, 4, 6, 8, 2, true>
{
public:
    // Every Hul model has two inputs, so output slot o is channel number 2 + o.
    static constexpr uint32_t FIRST_OUTPUT_CHANNEL = 2;

    // Archive form: int32 version 1; per channel number its gain and delay; per input slot its EQ bands,
    // high-pass, dynamic EQ bands and compressor; per output slot its EQ bands, high-pass, low-pass, dynamic EQ
    // bands, limiter and the matrix gains from input slots 0 to 3. Meters are not written. Loading any other
    // version reads nothing more.
    void vSerialise(CXPArchive& cArchive);
    // Any block of an output carries a lock: gains, delays, EQ bands, crossover filters, limiters.
    bool bHasLockedParameters() const { return bOutputsHaveLocks(FIRST_OUTPUT_CHANNEL); }

    // By input slot and output slot.
    std::array<CMeterObj, NUM_INPUTS> m_acCompressorMeter;
    std::array<CMeterObj, NUM_OUTPUTS> m_acLimiterMeter;
};
