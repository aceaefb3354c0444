#pragma once

#include "SettingsImageFixture.h"

#include <string>

// The Tarsk image record as the layout gives it: per output gain and delay; then per output 16 bands, high-pass,
// low-pass, EQ gain, limiter, the network input gain of the same number and the crosspoints of its column, rows
// 0 to 15. Labels: "gain 3", "band 4 13", "crosspoint 11 2" (row, then column).
inline CImageFixture cTarskRecord(bool bMarked, uint8_t ucLock = 0, uint32_t ulVersion = 1)
{
    const auto fnNumbered = [](const char* pchName, uint32_t ulFirst, uint32_t ulSecond)
    { return std::string(pchName) + " " + std::to_string(ulFirst) + " " + std::to_string(ulSecond); };
    CImageFixture cFixture(bMarked, ucLock);
    cFixture.cWord(ulVersion);
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        cFixture.cGain("gain " + std::to_string(ulOutput)).cDelay("delay " + std::to_string(ulOutput));
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
    {
        const std::string strOutput = std::to_string(ulOutput);
        for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
            cFixture.cFilter(fnNumbered("band", ulOutput, ulBand));
        cFixture.cHighPass("high-pass " + strOutput).cLowPass("low-pass " + strOutput);
        cFixture.cGain("eq gain " + strOutput).cLimiter("limiter " + strOutput).cGain("network gain " + strOutput);
        for (uint32_t ulRow = 0; ulRow < 16; ++ulRow)
            cFixture.cGain(fnNumbered("crosspoint", ulRow, ulOutput));
    }
    return cFixture;
}
