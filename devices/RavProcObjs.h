#pragma once

#include "devices/ChannelProcObjs.h"

#include <array>
#include <cstdint>

class CXPArchive;

// Every block of a Rav device's settings: 4 inputs and 8 outputs, channels numbered inputs first. A device
// keeps one for its current settings and one per preset; files, presets and the clipboard copy it by value.
class RavProcObjs : public ChannelProcObjs<4, 8, 6, 8, 2, true>
{
public:
    // Archive form: uint32 version 2; per channel its gain and delay; per input its EQ bands, input filter,
    // dynamic EQ bands and compressor; per output its EQ bands, high-pass, low-pass, dynamic EQ bands, limiter
    // and the matrix gains from each input. Meters are not written. Loading reads versions 1 and 2 alike and
    // drops every lock after a version 1 image; any other version reads nothing more.
    void vSerialise(CXPArchive& cArchive);

    // Compressor of an input, limiter of an output.
    std::array<CMeterObj, NUM_CHANNELS> m_acGainReductionMeter;
};
