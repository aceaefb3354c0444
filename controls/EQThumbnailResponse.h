#pragma once

#include <cstdint>

class CResponseCurve;

// One EQ band as the channel thumbnail draws it.
struct CThumbnailBand
{
    uint32_t ulType = 0;
    uint32_t ulFrequency = 0; // 1/100 Hz
    uint32_t ulQ = 0;         // 1/100
    int32_t lGain = 0;        // 1/100 dB
    bool bBypassed = false;
};

// The band's magnitude (dB) and phase (radians) at each of the curve's columns, on a logarithmic grid from
// ulMinFrequency over the span to ulMaxFrequency (1/100 Hz). Bands that cannot be drawn (bypassed, flat, a
// crossover at 10 Hz or below, an unknown type, no frequency or no Q) stay flat.
void vCalcThumbnailResponse(CResponseCurve& cCurve, const CThumbnailBand& cBand, uint32_t ulMinFrequency,
                            uint32_t ulMaxFrequency);
