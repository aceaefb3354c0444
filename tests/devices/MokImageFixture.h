#pragma once

#include "SettingsImageFixture.h"
#include "devices/mok/MokDeviceMemoryInfo.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

inline std::string strMokNumbered(const char* pchName, uint32_t ulFirst, uint32_t ulSecond)
{
    return std::string(pchName) + " " + std::to_string(ulFirst) + " " + std::to_string(ulSecond);
}

struct MokRecord
{
    bool bMarked = true;
    uint8_t ucLock = 0;
    uint32_t ulVersion = 4;
    // Whether the FIR coefficients and names written (by version) carry marks.
    bool bMarkedFIR = true;
    bool bNamed = true;
};

// The record as the layout gives it: per channel gain and delay; per input 8 bands, the input filter, 3 dynamic
// bands, the compressor and the graphic EQ; per output 16 bands, high-pass, low-pass, limiter and the matrix
// gains from inputs 0 to 3; from version 3 the FIR coefficients output by output; in version 4 the FIR names.
inline CImageFixture cMokRecord(const MokRecord& cRecord)
{
    CImageFixture cFixture(cRecord.bMarked, cRecord.ucLock);
    cFixture.cWord(cRecord.ulVersion);
    for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
        cFixture.cGain("gain " + std::to_string(ulChannel)).cDelay("delay " + std::to_string(ulChannel));
    for (uint32_t ulInput = 0; ulInput < 4; ++ulInput)
    {
        for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
            cFixture.cFilter(strMokNumbered("input band", ulInput, ulBand));
        cFixture.cHighPass("input filter " + std::to_string(ulInput));
        for (uint32_t ulBand = 0; ulBand < 3; ++ulBand)
            cFixture.cDEQ(strMokNumbered("deq", ulInput, ulBand));
        cFixture.cCompressor("compressor " + std::to_string(ulInput)).cGEQ("geq " + std::to_string(ulInput));
    }
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
    {
        for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
            cFixture.cFilter(strMokNumbered("output band", ulOutput, ulBand));
        cFixture.cHighPass("high-pass " + std::to_string(ulOutput)).cLowPass("low-pass " + std::to_string(ulOutput));
        cFixture.cLimiter("limiter " + std::to_string(ulOutput));
        for (uint32_t ulInput = 0; ulInput < 4; ++ulInput)
            cFixture.cGain(strMokNumbered("matrix", ulInput, ulOutput));
    }
    if (cRecord.ulVersion < 3)
        return cFixture;
    CImageFixture cFIR(cRecord.bMarked && cRecord.bMarkedFIR);
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
        cFIR.cFIR("fir " + std::to_string(ulOutput));
    if (cRecord.ulVersion == 4)
        for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
            cFIR.cText(cRecord.bMarked && cRecord.bNamed ? "speaker " + std::to_string(ulOutput) + ".csv" : "");
    return cFixture.cBytes(cFIR.vecBytes());
}

// A Mok preset file around hand-written records: the archive's own word, the memory information, the image.
inline ByteVector vecMokPresetFile(const MokDeviceMemoryInfo& cInfo, const ByteVector& vecImage)
{
    return CByteBuilder()
        .cAddInt32(2)
        .cAddBytes(vecStoreRecord(vSerialiseMokDeviceMemoryInfo, cInfo))
        .cAddBytes(vecImage);
}

// A Mok library file: the archive's own word, the version, the stored flags of the slots in vecStored, then 100
// slots (30 in version 1), each fnSlot's memory information and image.
struct MokSlot
{
    MokDeviceMemoryInfo cInfo;
    ByteVector vecImage;
};
inline ByteVector vecMokLibraryFile(const std::vector<uint32_t>& vecStored,
                                    const std::function<MokSlot(uint32_t)>& fnSlot, uint32_t ulVersion = 2)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(2).cAddInt32(ulVersion);
    for (uint32_t ulSlot = 0; ulSlot < 100; ++ulSlot)
        cBytes.cAddByte(std::count(vecStored.begin(), vecStored.end(), ulSlot) != 0 ? 1 : 0);
    for (uint32_t ulSlot = 0; ulSlot < (ulVersion == 1 ? 30u : 100u); ++ulSlot)
    {
        const MokSlot cSlot = fnSlot(ulSlot);
        cBytes.cAddBytes(vecStoreRecord(vSerialiseMokDeviceMemoryInfo, cSlot.cInfo)).cAddBytes(cSlot.vecImage);
    }
    return cBytes;
}
