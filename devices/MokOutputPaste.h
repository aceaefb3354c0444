#pragma once

#include "devices/MokProcObjs.h"

#include <cstdint>

// A Mok output pasted into an output of another family's image (outputs by index, 0 for output 1): its EQ bands as
// far as the other has them, its crossover and, for a whole paste, its gain, delay and limiter, whose threshold keeps
// its level under the other's level offset; what the other has beyond them (a second output gain) stays.
template <typename Image>
void vPasteMokOutput(Image& cTo, uint32_t ulTo, const MokProcObjs& cFrom, uint32_t ulFrom, bool bWhole)
{
    static_assert(Image::OUTPUT_EQ_BANDS <= MokProcObjs::OUTPUT_EQ_BANDS);
    if (bWhole)
    {
        cTo.m_acChannelGain[Image::NUM_INPUTS + ulTo] = cFrom.m_acChannelGain[MokProcObjs::NUM_INPUTS + ulFrom];
        cTo.m_acDelay[Image::NUM_INPUTS + ulTo] = cFrom.m_acDelay[MokProcObjs::NUM_INPUTS + ulFrom];
        cTo.m_acLimiter[ulTo].vTakeRebased(cFrom.m_acLimiter[ulFrom]);
    }
    for (uint32_t ulBand = 0; ulBand < Image::OUTPUT_EQ_BANDS; ++ulBand)
        cTo.m_acOutputEQ[ulTo][ulBand] = cFrom.m_acOutputEQ[ulFrom][ulBand];
    cTo.m_acHighPass[ulTo] = cFrom.m_acHighPass[ulFrom];
    cTo.m_acLowPass[ulTo] = cFrom.m_acLowPass[ulFrom];
}
