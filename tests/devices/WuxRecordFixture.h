#pragma once

#include "SettingsImageFixture.h"

#include <string>

// The records of one Wux input and one Wux output as the layouts give them, behind a version word (1 unless
// told). Labels start with the prefix given.

inline void vAddWuxInput(CImageFixture& cFixture, const std::string& strPrefix)
{
    cFixture.cWord(1);
    for (int iBand = 0; iBand < 8; ++iBand)
        cFixture.cDynamicBand(strPrefix + "band " + std::to_string(iBand));
    cFixture.cHighPass(strPrefix + "filter");
    for (int iBand = 0; iBand < 3; ++iBand)
        cFixture.cDEQ(strPrefix + "deq " + std::to_string(iBand));
    cFixture.cCompressor(strPrefix + "compressor").cGain(strPrefix + "gain").cDelay(strPrefix + "delay");
    for (int iMixer = 0; iMixer < 8; ++iMixer)
        cFixture.cGain(strPrefix + "mixer " + std::to_string(iMixer));
    for (int iSelect = 0; iSelect < 8; ++iSelect)
        cFixture.cSourceSelect(strPrefix + "select " + std::to_string(iSelect));
}

inline void vAddWuxOutput(CImageFixture& cFixture, const std::string& strPrefix, const std::string& strName,
                          uint32_t ulVersion = 1)
{
    cFixture.cWord(ulVersion);
    for (int iBand = 0; iBand < 16; ++iBand)
        cFixture.cDynamicBand(strPrefix + "band " + std::to_string(iBand));
    cFixture.cHighPass(strPrefix + "high-pass").cLowPass(strPrefix + "low-pass");
    cFixture.cDualBandLimiter(strPrefix + "limiter").cGain(strPrefix + "gain").cDelay(strPrefix + "delay");
    for (int iMixer = 0; iMixer < 8; ++iMixer)
        cFixture.cGain(strPrefix + "mixer " + std::to_string(iMixer));
    for (int iSelect = 0; iSelect < 8; ++iSelect)
        cFixture.cSourceSelect(strPrefix + "select " + std::to_string(iSelect));
    cFixture.cFIR(strPrefix + "fir").cText(strName);
}

// A whole Wux settings image as the layout gives it: version 1, the 8 inputs and the 8 outputs, then the 8
// routing entries, each part behind its own version word 1 and each routing entry three source selects. Marked
// outputs are named "Out n". The odd output and the odd routing entry are written with version 2 and nothing
// behind it.
inline CImageFixture cWuxImageRecord(bool bMarked, uint8_t ucLock = 0, uint32_t ulOddOutput = 8,
                                     uint32_t ulOddEntry = 8)
{
    CImageFixture cFixture(bMarked, ucLock);
    cFixture.cWord(1);
    for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
        vAddWuxInput(cFixture, "input " + std::to_string(ulInput) + " ");
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
    {
        if (ulOutput == ulOddOutput)
            cFixture.cWord(2);
        else
            vAddWuxOutput(cFixture, "output " + std::to_string(ulOutput) + " ",
                          bMarked ? "Out " + std::to_string(ulOutput) : "");
    }
    for (uint32_t ulEntry = 0; ulEntry < 8; ++ulEntry)
    {
        cFixture.cWord(ulEntry == ulOddEntry ? 2 : 1);
        if (ulEntry == ulOddEntry)
            continue;
        for (uint32_t ulSelect = 0; ulSelect < 3; ++ulSelect)
            cFixture.cSourceSelect("routing " + std::to_string(ulEntry) + " " + std::to_string(ulSelect));
    }
    return cFixture;
}
