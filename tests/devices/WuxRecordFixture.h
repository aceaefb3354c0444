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
    cFixture.cFilter(strPrefix + "filter");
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
    cFixture.cFilter(strPrefix + "high-pass").cFilter(strPrefix + "low-pass");
    cFixture.cDualBandLimiter(strPrefix + "limiter").cGain(strPrefix + "gain").cDelay(strPrefix + "delay");
    for (int iMixer = 0; iMixer < 8; ++iMixer)
        cFixture.cGain(strPrefix + "mixer " + std::to_string(iMixer));
    for (int iSelect = 0; iSelect < 8; ++iSelect)
        cFixture.cSourceSelect(strPrefix + "select " + std::to_string(iSelect));
    cFixture.cFIR(strPrefix + "fir").cText(strName);
}
