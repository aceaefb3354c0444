#pragma once

#include "devices/CCompressorObj.h"
#include "devices/CDEQObj.h"
#include "devices/CDelayObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"
#include "devices/CMeterObj.h"

#include <array>
#include <cstdint>

class CXPArchive;

// Every block of a Rav device's settings: 4 inputs and 8 outputs, channels numbered inputs first. A device
// keeps one for its current settings and one per preset; files, presets and the clipboard copy it by value.
class RavProcObjs
{
public:
    static constexpr uint32_t NUM_INPUTS = 4;
    static constexpr uint32_t NUM_OUTPUTS = 8;
    static constexpr uint32_t NUM_CHANNELS = NUM_INPUTS + NUM_OUTPUTS;
    static constexpr uint32_t INPUT_EQ_BANDS = 6;
    static constexpr uint32_t OUTPUT_EQ_BANDS = 8;
    static constexpr uint32_t DEQ_BANDS = 2;

    // Archive form: uint32 version 2; per channel its gain and delay; per input its EQ bands, input filter,
    // dynamic EQ bands and compressor; per output its EQ bands, high-pass, low-pass, dynamic EQ bands, limiter
    // and the matrix gains from each input. Meters are not written. Loading reads versions 1 and 2 alike and
    // drops every lock after a version 1 image; any other version reads nothing more.
    void vSerialise(CXPArchive& cArchive);
    void vClearLocks();
    // Any block of the outputs carries a lock: gains, delays, EQ bands, crossover filters, limiters.
    bool bHasLockedParameters() const;
    // Every processing block of every channel holds values in its range; meters and crosspoints are not tested.
    bool bIsValid() const;

    std::array<CGainObj, NUM_CHANNELS> m_acChannelGain;
    std::array<CDelayObj, NUM_CHANNELS> m_acDelay;
    std::array<CMeterObj, NUM_CHANNELS> m_acLevelMeter;
    // Compressor of an input, limiter of an output.
    std::array<CMeterObj, NUM_CHANNELS> m_acGainReductionMeter;
    std::array<std::array<CDEQObj, DEQ_BANDS>, NUM_CHANNELS> m_acDEQ;
    std::array<std::array<CMeterObj, DEQ_BANDS>, NUM_CHANNELS> m_acDEQMeter;

    std::array<std::array<CFilterObj, INPUT_EQ_BANDS>, NUM_INPUTS> m_acInputEQ;
    std::array<CFilterObj, NUM_INPUTS> m_acInputFilter;
    std::array<CCompressorObj, NUM_INPUTS> m_acCompressor;

    std::array<std::array<CFilterObj, OUTPUT_EQ_BANDS>, NUM_OUTPUTS> m_acOutputEQ;
    std::array<CFilterObj, NUM_OUTPUTS> m_acHighPass;
    std::array<CFilterObj, NUM_OUTPUTS> m_acLowPass;
    std::array<CLimiterObj, NUM_OUTPUTS> m_acLimiter;
    // [input][output]: the crosspoint that feeds the output from the input.
    std::array<std::array<CGainObj, NUM_OUTPUTS>, NUM_INPUTS> m_acMatrixGain;
};
