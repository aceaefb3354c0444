#pragma once

#include "devices/JuxProcObjs.h"
#include "devices/MokProcObjs.h"

#include <cstdint>

// Where a Mok settings set and a Jux one meet, for files one family imports from the other: Mok inputs 0-3 are Jux
// inputs 0-3, Mok output o (channel 4 + o) is Jux output o (channel 8 + o). The third dynamic-EQ band, the graphic
// EQ and the FIR data are the Mok's own; Jux inputs 4-7, the second output gains and the network matrix the Jux's.
namespace MokJuxChannels
{
// The Jux channel of Mok channel 0 to 11.
constexpr uint32_t ulJuxChannel(uint32_t ulMokChannel)
{
    return ulMokChannel < MokProcObjs::NUM_INPUTS ? ulMokChannel
                                                  : ulMokChannel - MokProcObjs::NUM_INPUTS + JuxProcObjs::NUM_INPUTS;
}

// fnPair(Mok block, Jux block) for every block the two images share, the crosspoints from the shared inputs
// included; the blocks of a pair are of one class.
template <typename TMok, typename TJux, typename TFn>
void vForEachSharedBlock(TMok& cMok, TJux& cJux, const TFn& fnPair)
{
    for (uint32_t ulChannel = 0; ulChannel < MokProcObjs::NUM_CHANNELS; ++ulChannel)
    {
        fnPair(cMok.m_acChannelGain[ulChannel], cJux.m_acChannelGain[ulJuxChannel(ulChannel)]);
        fnPair(cMok.m_acDelay[ulChannel], cJux.m_acDelay[ulJuxChannel(ulChannel)]);
    }
    for (uint32_t ulInput = 0; ulInput < MokProcObjs::NUM_INPUTS; ++ulInput)
    {
        for (uint32_t ulBand = 0; ulBand < MokProcObjs::INPUT_EQ_BANDS; ++ulBand)
            fnPair(cMok.m_acInputEQ[ulInput][ulBand], cJux.m_acInputEQ[ulInput][ulBand]);
        fnPair(cMok.m_acInputFilter[ulInput], cJux.m_acInputFilter[ulInput]);
        for (uint32_t ulBand = 0; ulBand < JuxProcObjs::DEQ_BANDS; ++ulBand)
            fnPair(cMok.m_acDEQ[ulInput][ulBand], cJux.m_acDEQ[ulInput][ulBand]);
        fnPair(cMok.m_acCompressor[ulInput], cJux.m_acCompressor[ulInput]);
    }
    for (uint32_t ulOutput = 0; ulOutput < MokProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        for (uint32_t ulBand = 0; ulBand < MokProcObjs::OUTPUT_EQ_BANDS; ++ulBand)
            fnPair(cMok.m_acOutputEQ[ulOutput][ulBand], cJux.m_acOutputEQ[ulOutput][ulBand]);
        fnPair(cMok.m_acHighPass[ulOutput], cJux.m_acHighPass[ulOutput]);
        fnPair(cMok.m_acLowPass[ulOutput], cJux.m_acLowPass[ulOutput]);
        fnPair(cMok.m_acLimiter[ulOutput], cJux.m_acLimiter[ulOutput]);
        for (uint32_t ulInput = 0; ulInput < MokProcObjs::NUM_INPUTS; ++ulInput)
            fnPair(cMok.m_acMatrixGain[ulInput][ulOutput], cJux.m_acMatrixGain[ulInput][ulOutput]);
    }
}
} // namespace MokJuxChannels
