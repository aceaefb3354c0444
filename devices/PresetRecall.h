#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// The recall flags' bits that keep the current inputs, matrix and outputs when a preset is recalled.
struct CRecallKeeps
{
    uint32_t ulInputs = 0;
    uint32_t ulMatrix = 0;
    uint32_t ulOutputs = 0;
};

// The channels of a recalled preset into the current settings of an image built from channels, unless the recall
// flags keep them: the first ulInputs inputs' gain, delay, compressor, EQ, input filter and dynamic EQ; the
// crosspoints of the first ulOutputs outputs; those outputs' gain, delay, limiter, EQ, crossover and, where the
// image has them, dynamic EQ. Output k is channel ulInputs + k. The family takes its own blocks itself.
template <class TImage>
void vRecallChannels(TImage& cTo, const TImage& cFrom, uint32_t ulFlags, const CRecallKeeps& cKeeps, uint32_t ulInputs,
                     uint32_t ulOutputs)
{
    auto fnTakeChannel = [&cTo, &cFrom](uint32_t ulChannel)
    {
        cTo.m_acChannelGain[ulChannel] = cFrom.m_acChannelGain[ulChannel];
        cTo.m_acDelay[ulChannel] = cFrom.m_acDelay[ulChannel];
    };
    if ((ulFlags & cKeeps.ulInputs) == 0)
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
        {
            fnTakeChannel(ulInput);
            cTo.m_acCompressor[ulInput] = cFrom.m_acCompressor[ulInput];
            cTo.m_acInputEQ[ulInput] = cFrom.m_acInputEQ[ulInput];
            cTo.m_acInputFilter[ulInput] = cFrom.m_acInputFilter[ulInput];
            cTo.m_acDEQ[ulInput] = cFrom.m_acDEQ[ulInput];
        }
    if ((ulFlags & cKeeps.ulMatrix) == 0)
        for (uint32_t ulInput = 0; ulInput < TImage::NUM_INPUTS; ++ulInput)
            for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
                cTo.m_acMatrixGain[ulInput][ulOutput] = cFrom.m_acMatrixGain[ulInput][ulOutput];
    if ((ulFlags & cKeeps.ulOutputs) != 0)
        return;
    for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
    {
        fnTakeChannel(ulInputs + ulOutput);
        cTo.m_acLimiter[ulOutput] = cFrom.m_acLimiter[ulOutput];
        cTo.m_acOutputEQ[ulOutput] = cFrom.m_acOutputEQ[ulOutput];
        cTo.m_acHighPass[ulOutput] = cFrom.m_acHighPass[ulOutput];
        cTo.m_acLowPass[ulOutput] = cFrom.m_acLowPass[ulOutput];
        if constexpr (TImage::DEQ_ROWS > TImage::NUM_INPUTS)
            cTo.m_acDEQ[TImage::NUM_INPUTS + ulOutput] = cFrom.m_acDEQ[TImage::NUM_INPUTS + ulOutput];
    }
}

// The memory information a recall takes over: the preset's whole, but for the channels the recall flags keep (the
// first ulInputs inputs by cKeeps.ulInputs, the others outputs by cKeeps.ulOutputs), whose rows of the
// per-channel fields pRows stay the current's.
template <auto... pRows, class TInfo>
void vRecallMemoryInfo(TInfo& cCurrent, const TInfo& cPreset, uint32_t ulFlags, const CRecallKeeps& cKeeps,
                       uint32_t ulInputs)
{
    constexpr uint32_t ulChannels = std::min({std::extent_v<std::remove_reference_t<decltype(cPreset.*pRows)>>...});
    const TInfo cBefore = cCurrent;
    cCurrent = cPreset;
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
        if ((ulFlags & (ulChannel < ulInputs ? cKeeps.ulInputs : cKeeps.ulOutputs)) != 0)
            (std::memcpy(&(cCurrent.*pRows)[ulChannel], &(cBefore.*pRows)[ulChannel],
                         sizeof((cBefore.*pRows)[ulChannel])),
             ...);
}
