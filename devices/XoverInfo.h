#pragma once

#include <cstdint>

// The crossover a routing-wizard apply hands to a device: way rows (delay, gain, limiter) and filter rows
// (frequency, filter type). Units: thousandths of a millisecond, hundredths of a hertz, hundredths of a dB.
struct XoverInfo
{
    uint32_t ulDelays[4] = {0, 0, 0, 0};
    uint32_t ulFreqs[5] = {1000, 5000, 20000, 400000, 2000000};
    uint32_t ulXoverTypes[5] = {108, 108, 108, 108, 108};
    int32_t lGains[4] = {0, 0, 0, 0};
    int32_t lLimiters[4] = {0, 0, 0, 0};

    bool operator==(const XoverInfo&) const = default;
};
