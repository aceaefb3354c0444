#pragma once

#include "core/CControlMessage.h"
#include "devices/CFilterObj.h"
#include "devices/CGainObj.h"
#include "devices/CMeterObj.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// What a fresh settings set starts from, alike in every processor family.
namespace DefaultSettings
{
// A channel's name: its kind ("Input", "Output") and its number from 0, as a letter (A, B, ...) or counted from 1.
inline std::string strChannelName(const char* pchKind, uint32_t ulNumber, bool bLettered)
{
    return std::string(pchKind) + ' ' +
           (bLettered ? std::string(1, static_cast<char>('A' + ulNumber)) : std::to_string(ulNumber + 1));
}

// An input's name, lettered, or an output's, lettered on the models whose outputs are.
inline std::string strSideName(bool bInput, uint32_t ulNumber, bool bLetteredOutputs)
{
    return bInput ? strChannelName("Input", ulNumber, true) : strChannelName("Output", ulNumber, bLetteredOutputs);
}

// The EQ bands' default frequencies (1/100 Hz) of eight-band inputs and sixteen-band outputs.
constexpr std::array<uint32_t, 8> INPUT_BAND_FREQUENCIES = {3175, 6250, 12500, 25000, 50000, 100000, 200000, 400000};
constexpr std::array<uint32_t, 16> OUTPUT_BAND_FREQUENCIES = {
    3175, 4375, 6250, 8750, 12500, 17500, 25000, 35000, 50000, 70000, 100000, 140000, 200000, 280000, 400000, 560000};

// A meter reads its floor until the unit reports a level.
inline void vSetMeterFloor(CMeterObj& cMeter)
{
    CControlMessage cFloor;
    cFloor.m_lValue2 = -6000;
    cMeter.pcSetParameter(cFloor, false);
}

// A matrix crosspoint at its defaults, muted or not.
inline void vSetCrosspoint(CGainObj& cCrosspoint, bool bMuted)
{
    cCrosspoint.vSetDefaults();
    if (!bMuted)
        return;
    CControlMessage cMute;
    cMute.m_lParameter = 1;
    cMute.m_lValue = 1;
    cCrosspoint.pcSetParameter(cMute, false);
}

template <size_t N> void vSetBands(std::array<CFilterObj, N>& acBands, const std::array<uint32_t, N>& aulFrequencies)
{
    for (size_t ulBand = 0; ulBand < N; ++ulBand)
        acBands[ulBand].vSetDefaultsAtFrequency(aulFrequencies[ulBand]);
}

// Each filter block whole first, so that a reset leaves no lock or gain of the old settings behind.
inline void vSetHighPass(CFilterObj& cFilter)
{
    cFilter.vSetDefaults();
    cFilter.vSetHighPassDefaults();
}

inline void vSetCrossover(CFilterObj& cHighPass, CFilterObj& cLowPass)
{
    vSetHighPass(cHighPass);
    cLowPass.vSetDefaults();
    cLowPass.vSetLowPassDefaults();
}

// A dynamics block (compressor, dynamic-EQ band, limiter) at its defaults, its threshold carried across the offset.
template <typename TBlock> void vSetDynamics(TBlock& cBlock, int32_t lOffset)
{
    cBlock.vSetDefaults();
    cBlock.vApplyLevelOffset(lOffset);
}

// The blocks of an image built from channels (see ChannelProcObjs): gains, delays, meters at their floor, EQ bands at
// the frequencies given, input high-passes and output crossovers, compressors across lCompressorOffset, dynamic-EQ
// bands across lDEQOffset (none: their plain defaults), each output's limiter across fnLimiterOffset(output), and
// the matrix crosspoints, muted where fnMuted(input, output). A family sets its own blocks beside these.
template <typename TImage, typename FLimiterOffset, typename FMuted>
void vSetChannelBlocks(TImage& cImage, const std::array<uint32_t, TImage::INPUT_EQ_BANDS>& aulInputBands,
                       const std::array<uint32_t, TImage::OUTPUT_EQ_BANDS>& aulOutputBands, int32_t lCompressorOffset,
                       std::optional<int32_t> lDEQOffset, FLimiterOffset fnLimiterOffset, FMuted fnMuted)
{
    for (uint32_t ulChannel = 0; ulChannel < TImage::NUM_CHANNELS; ++ulChannel)
    {
        cImage.m_acChannelGain[ulChannel].vSetDefaults();
        cImage.m_acDelay[ulChannel].vSetDefaults();
        vSetMeterFloor(cImage.m_acLevelMeter[ulChannel]);
    }
    for (auto& acRow : cImage.m_acDEQ)
        for (auto& cBand : acRow)
            if (lDEQOffset)
                vSetDynamics(cBand, *lDEQOffset);
            else
                cBand.vSetDefaults();
    for (uint32_t ulInput = 0; ulInput < TImage::NUM_INPUTS; ++ulInput)
    {
        vSetBands(cImage.m_acInputEQ[ulInput], aulInputBands);
        vSetHighPass(cImage.m_acInputFilter[ulInput]);
        vSetDynamics(cImage.m_acCompressor[ulInput], lCompressorOffset);
    }
    for (uint32_t ulOutput = 0; ulOutput < TImage::NUM_OUTPUTS; ++ulOutput)
    {
        vSetBands(cImage.m_acOutputEQ[ulOutput], aulOutputBands);
        vSetCrossover(cImage.m_acHighPass[ulOutput], cImage.m_acLowPass[ulOutput]);
        vSetDynamics(cImage.m_acLimiter[ulOutput], fnLimiterOffset(ulOutput));
        for (uint32_t ulInput = 0; ulInput < TImage::NUM_INPUTS; ++ulInput)
            vSetCrosspoint(cImage.m_acMatrixGain[ulInput][ulOutput], fnMuted(ulInput, ulOutput));
    }
}
} // namespace DefaultSettings
