#include "devices/MokProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/ProcObjsLocks.h"

#include <algorithm>

namespace
{
constexpr uint32_t MOK_IMAGE_VERSION_WITHOUT_LOCKS = 1;
constexpr uint32_t MOK_IMAGE_VERSION_WITH_FIR = 3;
constexpr uint32_t MOK_IMAGE_VERSION_WRITTEN = 4;
} // namespace

void MokProcObjs::vSerialise(CXPArchive& cArchive)
{
    uint32_t ulVersion = MOK_IMAGE_VERSION_WRITTEN;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && (ulVersion < MOK_IMAGE_VERSION_WITHOUT_LOCKS || ulVersion > MOK_IMAGE_VERSION_WRITTEN))
        return;
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
    {
        m_acChannelGain[ulChannel].vSerialise(cArchive);
        m_acDelay[ulChannel].vSerialise(cArchive);
    }
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        for (CFilterObj& cBand : m_acInputEQ[ulInput])
            cBand.vSerialise(cArchive);
        m_acInputFilter[ulInput].vSerialise(cArchive);
        for (CDEQObj& cBand : m_acDEQ[ulInput])
            cBand.vSerialise(cArchive);
        m_acCompressor[ulInput].vSerialise(cArchive);
        m_acGEQ[ulInput].vSerialise(cArchive);
    }
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        for (CFilterObj& cBand : m_acOutputEQ[ulOutput])
            cBand.vSerialise(cArchive);
        m_acHighPass[ulOutput].vSerialise(cArchive);
        m_acLowPass[ulOutput].vSerialise(cArchive);
        m_acLimiter[ulOutput].vSerialise(cArchive);
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
            m_acMatrixGain[ulInput][ulOutput].vSerialise(cArchive);
    }

    if (ulVersion >= MOK_IMAGE_VERSION_WITH_FIR)
    {
        if (cArchive.bIsStoring() || cArchive.bEnsureRemaining(sizeof(m_alFIRCoefficients)))
            cArchive.bSerialise(m_alFIRCoefficients);
    }
    else
        m_alFIRCoefficients = {};
    if (ulVersion == MOK_IMAGE_VERSION_WRITTEN)
    {
        for (CXPString& strName : m_astrFIRNames)
            strName.bSerialise(cArchive);
    }
    else
        m_astrFIRNames = {};
    if (ulVersion == MOK_IMAGE_VERSION_WITHOUT_LOCKS)
        vClearLocks();
}

void MokProcObjs::vClearLocks()
{
    vClearCommonLocks(*this);
}

bool MokProcObjs::bHasLockedParameters() const
{
    return bOutputsHaveLocks(*this);
}

bool MokProcObjs::bIsValid() const
{
    const auto fnAll = [](const auto& acBlocks)
    { return std::all_of(acBlocks.begin(), acBlocks.end(), [](const CProcObj& cBlock) { return cBlock.bIsValid(); }); };
    if (!fnAll(m_acChannelGain) || !fnAll(m_acDelay) || !fnAll(m_acInputFilter) || !fnAll(m_acCompressor) ||
        !fnAll(m_acGEQ) || !fnAll(m_acHighPass) || !fnAll(m_acLowPass) || !fnAll(m_acLimiter))
        return false;
    const auto fnRows = [&fnAll](const auto& acRows)
    { return std::all_of(acRows.begin(), acRows.end(), [&fnAll](const auto& acRow) { return fnAll(acRow); }); };
    return fnRows(m_acInputEQ) && fnRows(m_acDEQ) && fnRows(m_acOutputEQ);
}
