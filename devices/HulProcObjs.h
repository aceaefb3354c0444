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

// Every block of a Hul device's settings. Room for 8 channel numbers (inputs first, outputs from the model's
// input count on), 4 input slots and 4 output slots whatever the model; blocks beyond the model's channels keep
// their defaults and travel like the others. A device keeps one for its current settings and one per preset;
// files, presets and the clipboard copy it by value.
class HulProcObjs
{
public:
    static constexpr uint32_t NUM_CHANNELS = 8;
    // Input and output slots.
    static constexpr uint32_t NUM_INPUTS = 4;
    static constexpr uint32_t NUM_OUTPUTS = 4;
    // Every Hul model has two inputs, so output slot o is channel number 2 + o.
    static constexpr uint32_t FIRST_OUTPUT_CHANNEL = 2;
    static constexpr uint32_t INPUT_EQ_BANDS = 6;
    static constexpr uint32_t OUTPUT_EQ_BANDS = 8;
    static constexpr uint32_t DEQ_BANDS = 2;

    // Archive form: int32 version 1; per channel number its gain and delay; per input slot its EQ bands,
    // high-pass, dynamic EQ bands and compressor; per output slot its EQ bands, high-pass, low-pass, dynamic EQ
    // bands, limiter and the matrix gains from input slots 0 to 3. Meters are not written. Loading any other
    // version reads nothing more.
    void vSerialise(CXPArchive& cArchive);
    void vClearLocks();
    // Every gain and delay, every input's compressor, high-pass and EQ band, every output's limiter, crossover
    // filters and EQ band and every dynamic EQ band hold values in their ranges; the matrix and meters take no
    // part.
    bool bIsValid() const;
    // Any block of an output carries a lock: gains, delays, EQ bands, crossover filters, limiters.
    bool bHasLockedParameters() const;

    // By channel number.
    std::array<CGainObj, NUM_CHANNELS> m_acChannelGain;
    std::array<CDelayObj, NUM_CHANNELS> m_acDelay;
    std::array<CMeterObj, NUM_CHANNELS> m_acLevelMeter;
    // By input slot and output slot.
    std::array<CMeterObj, NUM_INPUTS> m_acCompressorMeter;
    std::array<CMeterObj, NUM_OUTPUTS> m_acLimiterMeter;
    // Input slots 0 to 3, then output slots 0 to 3.
    std::array<std::array<CDEQObj, DEQ_BANDS>, NUM_INPUTS + NUM_OUTPUTS> m_acDEQ;
    std::array<std::array<CMeterObj, DEQ_BANDS>, NUM_INPUTS + NUM_OUTPUTS> m_acDEQMeter;

    std::array<std::array<CFilterObj, INPUT_EQ_BANDS>, NUM_INPUTS> m_acInputEQ;
    // The input's high-pass filter.
    std::array<CFilterObj, NUM_INPUTS> m_acInputFilter;
    std::array<CCompressorObj, NUM_INPUTS> m_acCompressor;

    std::array<std::array<CFilterObj, OUTPUT_EQ_BANDS>, NUM_OUTPUTS> m_acOutputEQ;
    std::array<CFilterObj, NUM_OUTPUTS> m_acHighPass;
    std::array<CFilterObj, NUM_OUTPUTS> m_acLowPass;
    std::array<CLimiterObj, NUM_OUTPUTS> m_acLimiter;
    // [input slot][output slot].
    std::array<std::array<CGainObj, NUM_OUTPUTS>, NUM_INPUTS> m_acMatrixGain;
};
