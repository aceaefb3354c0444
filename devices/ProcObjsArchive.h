#pragma once

#include "core/CXPArchive.h"

#include <cstdint>

// The block order shared by the archive forms of the families built from channels (gain and delay per
// channel), inputs (EQ bands, input filter, dynamic EQ bands, compressor) and outputs (EQ bands, high-pass,
// low-pass, dynamic EQ bands, limiter, the matrix gains from every input). Dynamic EQ rows are inputs first,
// then outputs. Reads or writes by the archive's mode, after the image's own version word.
template <typename TProcObjs> void vSerialiseCommonBlocks(TProcObjs& cObjs, CXPArchive& cArchive)
{
    for (uint32_t ulChannel = 0; ulChannel < TProcObjs::NUM_CHANNELS; ++ulChannel)
    {
        cObjs.m_acChannelGain[ulChannel].vSerialise(cArchive);
        cObjs.m_acDelay[ulChannel].vSerialise(cArchive);
    }
    for (uint32_t ulInput = 0; ulInput < TProcObjs::NUM_INPUTS; ++ulInput)
    {
        for (auto& cBand : cObjs.m_acInputEQ[ulInput])
            cBand.vSerialise(cArchive);
        cObjs.m_acInputFilter[ulInput].vSerialise(cArchive);
        for (auto& cBand : cObjs.m_acDEQ[ulInput])
            cBand.vSerialise(cArchive);
        cObjs.m_acCompressor[ulInput].vSerialise(cArchive);
    }
    for (uint32_t ulOutput = 0; ulOutput < TProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        for (auto& cBand : cObjs.m_acOutputEQ[ulOutput])
            cBand.vSerialise(cArchive);
        cObjs.m_acHighPass[ulOutput].vSerialise(cArchive);
        cObjs.m_acLowPass[ulOutput].vSerialise(cArchive);
        for (auto& cBand : cObjs.m_acDEQ[TProcObjs::NUM_INPUTS + ulOutput])
            cBand.vSerialise(cArchive);
        cObjs.m_acLimiter[ulOutput].vSerialise(cArchive);
        for (uint32_t ulInput = 0; ulInput < TProcObjs::NUM_INPUTS; ++ulInput)
            cObjs.m_acMatrixGain[ulInput][ulOutput].vSerialise(cArchive);
    }
}

// The version word of a part of a settings image: written when storing; when loading, read, and true only when
// it is ulVersion, so that a part of another version is left as it was and the next part read. False when the
// word cannot be read or written.
inline bool bSerialisePartVersion(CXPArchive& cArchive, uint32_t ulVersion)
{
    uint32_t ulWord = ulVersion;
    return cArchive.bSerialise(ulWord) && (cArchive.bIsStoring() || ulWord == ulVersion);
}

// Reads one record that starts with its own version word. A record that read no more than that word had a
// version this program does not know, so what follows it cannot be placed: false, as for a record cut short.
template <typename TRead> bool bReadKnownRecord(CXPArchive& cArchive, TRead fnRead)
{
    const uint64_t ulBefore = cArchive.ulGetRemaining();
    fnRead();
    return cArchive.bIsGood() && ulBefore - cArchive.ulGetRemaining() > sizeof(int32_t);
}
