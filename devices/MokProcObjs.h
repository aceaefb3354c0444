#pragma once

#include "core/CXPString.h"
#include "devices/CCompressorObj.h"
#include "devices/CDEQObj.h"
#include "devices/CDelayObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGEQObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"
#include "devices/CMeterObj.h"

#include <array>
#include <cstdint>

class CXPArchive;

// Every block of a Mok device's settings: 4 inputs and 8 outputs, channels numbered inputs first, with one
// FIR filter per output. A device keeps one for its current settings and one per preset; files, presets and
// the clipboard copy it by value.
class MokProcObjs
{
public:
    static constexpr uint32_t NUM_INPUTS = 4;
    static constexpr uint32_t NUM_OUTPUTS = 8;
    static constexpr uint32_t NUM_CHANNELS = NUM_INPUTS + NUM_OUTPUTS;
    static constexpr uint32_t INPUT_EQ_BANDS = 8;
    static constexpr uint32_t OUTPUT_EQ_BANDS = 16;
    static constexpr uint32_t DEQ_BANDS = 3;
    static constexpr uint32_t FIR_COEFFICIENTS = 1024;

    using FIRCoefficients = std::array<int32_t, FIR_COEFFICIENTS>;

    // Archive form: uint32 version 4; per channel its gain and delay; per input its EQ bands, input filter,
    // dynamic EQ bands, compressor and graphic EQ; per output its EQ bands, high-pass, low-pass, limiter and
    // the matrix gains from each input; the FIR coefficients output by output; the FIR names. Meters are not
    // written. Loading reads versions 1 to 4: before version 3 the FIR coefficients and names are zeroed,
    // version 3 empties the names, version 1 also drops every lock; any other version reads nothing more.
    void vSerialise(CXPArchive& cArchive);
    void vClearLocks();
    // Any block of the outputs carries a lock: gains, delays, EQ bands, crossover filters, limiters.
    bool bHasLockedParameters() const;
    // Every block of the inputs and outputs holds values a unit takes; meters and FIR data are not looked at.
    bool bIsValid() const;

    std::array<CGainObj, NUM_CHANNELS> m_acChannelGain;
    std::array<CMeterObj, NUM_CHANNELS> m_acLevelMeter;
    std::array<CMeterObj, NUM_INPUTS> m_acCompressorMeter;
    std::array<CMeterObj, NUM_OUTPUTS> m_acLimiterMeter;
    std::array<std::array<CFilterObj, INPUT_EQ_BANDS>, NUM_INPUTS> m_acInputEQ;
    std::array<CFilterObj, NUM_INPUTS> m_acInputFilter;
    std::array<std::array<CDEQObj, DEQ_BANDS>, NUM_INPUTS> m_acDEQ;
    std::array<std::array<CMeterObj, DEQ_BANDS>, NUM_INPUTS> m_acDEQMeter;
    std::array<std::array<CFilterObj, OUTPUT_EQ_BANDS>, NUM_OUTPUTS> m_acOutputEQ;
    std::array<CFilterObj, NUM_OUTPUTS> m_acHighPass;
    std::array<CFilterObj, NUM_OUTPUTS> m_acLowPass;
    std::array<CDelayObj, NUM_CHANNELS> m_acDelay;
    std::array<CLimiterObj, NUM_OUTPUTS> m_acLimiter;
    std::array<CCompressorObj, NUM_INPUTS> m_acCompressor;
    // [input][output]: the crosspoint that feeds the output from the input.
    std::array<std::array<CGainObj, NUM_OUTPUTS>, NUM_INPUTS> m_acMatrixGain;
    std::array<CGEQObj, NUM_INPUTS> m_acGEQ;
    std::array<FIRCoefficients, NUM_OUTPUTS> m_alFIRCoefficients = {};
    std::array<CXPString, NUM_OUTPUTS> m_astrFIRNames;
};
