#pragma once

#include "SettingsImageFixture.h"

#include <string>

// The record as the layout gives it: per channel number gain and delay; per input slot 6 bands, high-pass,
// 2 dynamic bands and the compressor; per output slot 8 bands, high-pass, low-pass, 2 dynamic bands, the
// limiter and the matrix gains from input slots 0 to 3.
inline CImageFixture cHulRecord(bool bMarked, uint8_t ucLock = 0, uint32_t ulVersion = 1)
{
    CImageFixture cFixture(bMarked, ucLock);
    cFixture.cWord(ulVersion);
    for (uint32_t ulChannel = 0; ulChannel < 8; ++ulChannel)
        cFixture.cGain("gain " + std::to_string(ulChannel)).cDelay("delay " + std::to_string(ulChannel));
    for (uint32_t ulInput = 0; ulInput < 4; ++ulInput)
    {
        for (uint32_t ulBand = 0; ulBand < 6; ++ulBand)
            cFixture.cFilter(strNumbered("input band", ulInput, ulBand));
        cFixture.cHighPass("input high-pass " + std::to_string(ulInput));
        cFixture.cDEQ(strNumbered("input deq", ulInput, 0)).cDEQ(strNumbered("input deq", ulInput, 1));
        cFixture.cCompressor("compressor " + std::to_string(ulInput));
    }
    for (uint32_t ulOutput = 0; ulOutput < 4; ++ulOutput)
    {
        for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
            cFixture.cFilter(strNumbered("output band", ulOutput, ulBand));
        cFixture.cHighPass("high-pass " + std::to_string(ulOutput)).cLowPass("low-pass " + std::to_string(ulOutput));
        cFixture.cDEQ(strNumbered("output deq", ulOutput, 0)).cDEQ(strNumbered("output deq", ulOutput, 1));
        cFixture.cLimiter("limiter " + std::to_string(ulOutput));
        for (uint32_t ulInput = 0; ulInput < 4; ++ulInput)
            cFixture.cGain(strNumbered("matrix", ulInput, ulOutput));
    }
    return cFixture;
}
