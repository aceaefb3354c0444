#pragma once

#include <cstdint>

// Lock handling common to the settings of the families built from channels (inputs first), inputs with EQ bands,
// an input filter, dynamic EQ bands, a compressor and matrix gains to every output, and outputs with EQ bands,
// crossover filters and a limiter. A family's own extra blocks stay with the family.

// Drops the lock of every block listed above, including every row of dynamic EQ bands the family holds.
template <typename TProcObjs> void vClearCommonLocks(TProcObjs& cObjs)
{
    for (uint32_t ulChannel = 0; ulChannel < TProcObjs::NUM_CHANNELS; ++ulChannel)
    {
        cObjs.m_acChannelGain[ulChannel].vClearLockByte();
        cObjs.m_acDelay[ulChannel].vClearLockByte();
    }
    for (uint32_t ulInput = 0; ulInput < TProcObjs::NUM_INPUTS; ++ulInput)
    {
        for (auto& cBand : cObjs.m_acInputEQ[ulInput])
            cBand.vClearLockByte();
        cObjs.m_acInputFilter[ulInput].vClearLockByte();
        cObjs.m_acCompressor[ulInput].vClearLockFlag();
        for (auto& cGain : cObjs.m_acMatrixGain[ulInput])
            cGain.vClearLockByte();
    }
    for (auto& acBands : cObjs.m_acDEQ)
        for (auto& cBand : acBands)
            cBand.vClearCarriedBytes();
    for (uint32_t ulOutput = 0; ulOutput < TProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        for (auto& cBand : cObjs.m_acOutputEQ[ulOutput])
            cBand.vClearLockByte();
        cObjs.m_acHighPass[ulOutput].vClearLockByte();
        cObjs.m_acLowPass[ulOutput].vClearLockByte();
        cObjs.m_acLimiter[ulOutput].vClearLockByte();
    }
}

// Whether any block of the outputs carries a lock: gains, delays, EQ bands, crossover filters, limiters. The
// outputs' gains and delays start at the channel given, by default right after the inputs.
template <typename TProcObjs>
bool bOutputsHaveLocks(const TProcObjs& cObjs, uint32_t ulFirstOutputChannel = TProcObjs::NUM_INPUTS)
{
    for (uint32_t ulOutput = 0; ulOutput < TProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        const uint32_t ulChannel = ulFirstOutputChannel + ulOutput;
        if (cObjs.m_acChannelGain[ulChannel].ucGetLockByte() != 0 || cObjs.m_acDelay[ulChannel].ucGetLockByte() != 0 ||
            cObjs.m_acHighPass[ulOutput].ucGetLockByte() != 0 || cObjs.m_acLowPass[ulOutput].ucGetLockByte() != 0 ||
            cObjs.m_acLimiter[ulOutput].ucGetLockByte() != 0)
            return true;
        for (const auto& cBand : cObjs.m_acOutputEQ[ulOutput])
            if (cBand.ucGetLockByte() != 0)
                return true;
    }
    return false;
}
