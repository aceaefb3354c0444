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

// Every block of a Jux device's settings: 8 inputs and 8 outputs, channels numbered inputs first, with a local
// matrix from the inputs and a network matrix from 8 network inputs. A device keeps one for its current
// settings and one per preset; files, presets and the clipboard copy it by value.
class JuxProcObjs
{
public:
    static constexpr uint32_t NUM_INPUTS = 8;
    static constexpr uint32_t NUM_OUTPUTS = 8;
    static constexpr uint32_t NUM_CHANNELS = NUM_INPUTS + NUM_OUTPUTS;
    static constexpr uint32_t NUM_NETWORK_INPUTS = 8;
    static constexpr uint32_t INPUT_EQ_BANDS = 8;
    static constexpr uint32_t OUTPUT_EQ_BANDS = 16;
    static constexpr uint32_t DEQ_BANDS = 2;

    // Archive form: uint32 version 1; per channel its gain and delay; per input its EQ bands, input filter,
    // dynamic EQ bands and compressor; per output its EQ bands, high-pass, low-pass, second gain, limiter, the
    // local matrix gains from each input and the network matrix gains from each network input. Meters are not
    // written. Loading any other version reads nothing more.
    void vSerialise(CXPArchive& cArchive);
    void vClearLocks();
    // Any block of the outputs carries a lock: gains, delays, EQ bands, crossover filters, limiters.
    bool bHasLockedParameters() const;
    // Every block of the inputs and outputs holds values in its ranges; the matrices are not checked.
    bool bIsValid() const;

    std::array<CGainObj, NUM_CHANNELS> m_acChannelGain;
    std::array<CGainObj, NUM_OUTPUTS> m_acOutputGain2;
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
    // [network input][output].
    std::array<std::array<CGainObj, NUM_OUTPUTS>, NUM_NETWORK_INPUTS> m_acNetworkMatrixGain;
};
