#pragma once

#include "devices/CDelayObj.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CLimiterObj.h"

#include <array>
#include <cstdint>

class CXPArchive;

// The blocks of one processor output as the output-channel files ("pelmoopc", and the older "mokopc") hold them:
// gain, delay, limiter, 16 EQ bands, high-pass, low-pass and, in the newer files, a second gain. A reader fills a
// copy and tests it before a device takes it.
struct OutputChannelBlocks
{
    static constexpr uint32_t EQ_BANDS = 16;

    CGainObj cGain;
    CDelayObj cDelay;
    CLimiterObj cLimiter;
    std::array<CFilterObj, EQ_BANDS> acEQ;
    CFilterObj cHighPass;
    CFilterObj cLowPass;
    CGainObj cSecondGain;

    // Each block in its own archive form, in file order; the second gain only when bWithSecondGain.
    void vSerialise(CXPArchive& cArchive, bool bWithSecondGain);
    // Every block holds values in its ranges.
    bool bIsValid() const;
};
