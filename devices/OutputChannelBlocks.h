#pragma once

#include "devices/CDelayObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"
#include "devices/ProcObjsArchive.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// The blocks every family's output-channel file holds for one output, in file order: gain, delay, limiter, the EQ
// bands, high-pass and low-pass. A family's file adds its own blocks after them.
template <size_t BANDS> struct OutputBlocks
{
    CGainObj cGain;
    CDelayObj cDelay;
    CLimiterObj cLimiter;
    std::array<CFilterObj, BANDS> acEQ;
    CFilterObj cHighPass{EFilterSlot::HIGH_PASS};
    CFilterObj cLowPass{EFilterSlot::LOW_PASS};

    // Each block in its own archive form, in file order.
    void vSerialiseBlocks(CXPArchive& cArchive)
    {
        vSerialiseEach(cArchive, cGain, cDelay, cLimiter, acEQ, cHighPass, cLowPass);
    }
    // Every block holds values in its ranges.
    bool bIsValid() const
    {
        return cGain.bIsValid() && cDelay.bIsValid() && cLimiter.bIsValid() && cHighPass.bIsValid() &&
               cLowPass.bIsValid() &&
               std::all_of(acEQ.begin(), acEQ.end(), [](const CFilterObj& cBand) { return cBand.bIsValid(); });
    }
};

// The blocks of one processor output as the output-channel files ("pelmoopc", and the older "mokopc") hold them:
// 16 EQ bands and, in the newer files, a second gain. A reader fills a copy and tests it before a device takes it.
struct OutputChannelBlocks : OutputBlocks<16>
{
    static constexpr uint32_t EQ_BANDS = 16;

    CGainObj cSecondGain;

    // The second gain only when bWithSecondGain.
    void vSerialise(CXPArchive& cArchive, bool bWithSecondGain);
    bool bIsValid() const;
};
