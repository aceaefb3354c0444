#pragma once

#include "devices/CDBLimiterObj.h"
#include "devices/CDelayObj.h"
#include "devices/CFilterDynObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"

#include <array>
#include <cstdint>

class CXPArchive;

// The ranges and lock words a loudspeaker module sets for one output. The device owns one per output and
// binds each output block to its entry: the level to the channel gain, the delay to the channel delay, the
// bands to the 16 EQ bands, the crossover entries to the two filters and the limiter entry to the limiter.
struct WuxOutputLimits
{
    static constexpr uint32_t NUM_BANDS = 16;

    // Every range at its widest and every lock word 0, as a new entry has them.
    void vSetDefaults();
    // Archive form: uint32 version 1, then each entry as its own uint32 version 1 and its words: level, delay,
    // the 16 bands, high-pass, low-pass, limiter. Loading skips an entry whose version is not 1 and reads
    // nothing more when the record's version is not 1. An entry cut short is not read and fails the archive.
    void vSerialise(CXPArchive& cArchive);

    // Worked out by the compiler: a device keeps eight entries for each of its hundred presets.
    static constexpr std::array<BandLimitsEntry, NUM_BANDS> WIDEST_BANDS = []
    {
        std::array<BandLimitsEntry, NUM_BANDS> acBands{};
        acBands.fill({-3000, 1500, 40, 12800, 2000, 2000000, 0});
        return acBands;
    }();

    GainLimitsEntry m_cLevel{-3000, 1500, 0};
    DelayLimitsEntry m_cDelay{0, 1300000, 0};
    std::array<BandLimitsEntry, NUM_BANDS> m_acBands = WIDEST_BANDS;
    FilterLimitsEntry m_cHighPass{1000, 2000000, 0};
    FilterLimitsEntry m_cLowPass{1000, 2000000, 0};
    DBLimiterLimitsEntry m_cLimiter{-3000, 2200, -3000, 2200, 0};
};
