#pragma once

#include "SettingsImageFixture.h"

#include <string>

// The Jux image record as the layout gives it: per channel gain and delay; per input 8 bands, the input filter, 2
// dynamic bands and the compressor; per output 16 bands, high-pass, low-pass, second gain, limiter, the local matrix
// gains from inputs 0 to 7 and the network matrix gains from network inputs 0 to 7.
inline CImageFixture cJuxRecord(bool bMarked, uint8_t ucLock = 0, uint32_t ulVersion = 1)
{
    const auto fnNumbered = [](const char* pchName, uint32_t ulFirst, uint32_t ulSecond)
    { return std::string(pchName) + " " + std::to_string(ulFirst) + " " + std::to_string(ulSecond); };
    CImageFixture cFixture(bMarked, ucLock);
    cFixture.cWord(ulVersion);
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        cFixture.cGain("gain " + std::to_string(ulChannel)).cDelay("delay " + std::to_string(ulChannel));
    for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
    {
        for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
            cFixture.cFilter(fnNumbered("input band", ulInput, ulBand));
        cFixture.cHighPass("input filter " + std::to_string(ulInput));
        cFixture.cDEQ(fnNumbered("deq", ulInput, 0)).cDEQ(fnNumbered("deq", ulInput, 1));
        cFixture.cCompressor("compressor " + std::to_string(ulInput));
    }
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
    {
        const std::string strOutput = std::to_string(ulOutput);
        for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
            cFixture.cFilter(fnNumbered("output band", ulOutput, ulBand));
        cFixture.cHighPass("high-pass " + strOutput).cLowPass("low-pass " + strOutput);
        cFixture.cGain("second gain " + strOutput).cLimiter("limiter " + strOutput);
        for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
            cFixture.cGain(fnNumbered("matrix", ulInput, ulOutput));
        for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
            cFixture.cGain(fnNumbered("network", ulInput, ulOutput));
    }
    return cFixture;
}
