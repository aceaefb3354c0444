#pragma once

#include "devices/CDelayObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"
#include "devices/CMeterObj.h"

#include <array>
#include <cstdint>

class CXPArchive;

// Every block of a Tarsk device's settings: 16 outputs fed through a 16 by 16 matrix from 16 network inputs.
// A device keeps one for its current settings and one per preset; files, presets and the clipboard copy it by
// value.
class TarskProcObjs
{
public:
    static constexpr uint32_t NUM_OUTPUTS = 16;
    // Its channels are its outputs.
    static constexpr uint32_t NUM_CHANNELS = NUM_OUTPUTS;
    static constexpr uint32_t NUM_NETWORK_INPUTS = 16;
    static constexpr uint32_t EQ_BANDS = 16;

    // Archive form: uint32 version 1; per output its gain and delay; then per output its EQ bands, high-pass,
    // low-pass, EQ gain, limiter, the gain of the network input of the same number and the crosspoints of its
    // matrix column. Meters are not written. Loading any other version reads nothing more.
    void vSerialise(CXPArchive& cArchive);
    void vClearLocks();
    // Any output block carries a lock: gains, delays, EQ bands, crossover filters, limiters.
    bool bHasLockedParameters() const;
    // Every block of the outputs holds values in its ranges; the matrix and the network input gains are not
    // checked.
    bool bIsValid() const;
    // Brings every block into its ranges, as an image a unit or an earlier build made must be before it is kept.
    void vHoldToRanges();

    std::array<CGainObj, NUM_OUTPUTS> m_acOutputGain;
    std::array<CGainObj, NUM_OUTPUTS> m_acEQGain;
    std::array<CMeterObj, NUM_OUTPUTS> m_acLevelMeter;
    std::array<CMeterObj, NUM_OUTPUTS> m_acGainReductionMeter;
    std::array<std::array<CFilterObj, EQ_BANDS>, NUM_OUTPUTS> m_acEQ;
    std::array<CFilterObj, NUM_OUTPUTS> m_acHighPass = acFilterSlots<NUM_OUTPUTS>(EFilterSlot::HIGH_PASS);
    std::array<CFilterObj, NUM_OUTPUTS> m_acLowPass = acFilterSlots<NUM_OUTPUTS>(EFilterSlot::LOW_PASS);
    std::array<CDelayObj, NUM_OUTPUTS> m_acDelay;
    std::array<CLimiterObj, NUM_OUTPUTS> m_acLimiter;
    // [network input][output]: row r, column c feeds output c from network input r.
    std::array<std::array<CGainObj, NUM_OUTPUTS>, NUM_NETWORK_INPUTS> m_acCrosspoint;
    std::array<CGainObj, NUM_NETWORK_INPUTS> m_acNetworkInputGain;
};
