#pragma once

#include "core/CXPString.h"
#include "devices/CGEQObj.h"
#include "devices/ChannelProcObjs.h"

#include <array>
#include <cstdint>

class CXPArchive;

// Every block of a Mok device's settings: 4 inputs and 8 outputs, channels numbered inputs first, with one
// FIR filter per output. A device keeps one for its current settings and one per preset; files, presets and
// the clipboard copy it by value.
class MokProcObjs : public ChannelProcObjs<4, 8, 8, 16, 3, false>
{
public:
    static constexpr uint32_t FIR_COEFFICIENTS = 1024;

    using FIRCoefficients = std::array<int32_t, FIR_COEFFICIENTS>;

    // Archive form: uint32 version 4; per channel its gain and delay; per input its EQ bands, input filter,
    // dynamic EQ bands, compressor and graphic EQ; per output its EQ bands, high-pass, low-pass, limiter and
    // the matrix gains from each input; the FIR coefficients output by output; the FIR names. Meters are not
    // written. Loading reads versions 1 to 4: before version 3 the FIR coefficients and names are zeroed,
    // version 3 empties the names, version 1 also drops every lock; any other version reads nothing more.
    void vSerialise(CXPArchive& cArchive);
    // Every block of the inputs and outputs holds values a unit takes; meters and FIR data are not looked at.
    bool bIsValid() const { return ChannelProcObjs::bIsValid() && bAllValid(m_acGEQ); }

    std::array<CMeterObj, NUM_INPUTS> m_acCompressorMeter;
    std::array<CMeterObj, NUM_OUTPUTS> m_acLimiterMeter;
    std::array<CGEQObj, NUM_INPUTS> m_acGEQ;
    std::array<FIRCoefficients, NUM_OUTPUTS> m_alFIRCoefficients = {};
    std::array<CXPString, NUM_OUTPUTS> m_astrFIRNames;
};
