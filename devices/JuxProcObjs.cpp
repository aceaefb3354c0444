#include "devices/JuxProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/ProcObjsLocks.h"

#include <algorithm>

namespace
{
constexpr uint32_t JUX_IMAGE_VERSION = 1;
} // namespace

void JuxProcObjs::vSerialise(CXPArchive& cArchive)
{
    uint32_t ulVersion = JUX_IMAGE_VERSION;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && ulVersion != JUX_IMAGE_VERSION)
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
    }
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        for (CFilterObj& cBand : m_acOutputEQ[ulOutput])
            cBand.vSerialise(cArchive);
        m_acHighPass[ulOutput].vSerialise(cArchive);
        m_acLowPass[ulOutput].vSerialise(cArchive);
        m_acOutputGain2[ulOutput].vSerialise(cArchive);
        m_acLimiter[ulOutput].vSerialise(cArchive);
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
            m_acMatrixGain[ulInput][ulOutput].vSerialise(cArchive);
        for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
            m_acNetworkMatrixGain[ulInput][ulOutput].vSerialise(cArchive);
    }
}

void JuxProcObjs::vClearLocks()
{
    vClearCommonLocks(*this);
    for (CGainObj& cGain : m_acOutputGain2)
        cGain.vClearLockByte();
    for (std::array<CGainObj, NUM_OUTPUTS>& acRow : m_acNetworkMatrixGain)
        for (CGainObj& cGain : acRow)
            cGain.vClearLockByte();
}

bool JuxProcObjs::bHasLockedParameters() const
{
    return bOutputsHaveLocks(*this);
}

bool JuxProcObjs::bIsValid() const
{
    const auto fnValid = [](const CProcObj& cBlock) { return cBlock.bIsValid(); };
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
        if (!m_acChannelGain[ulInput].bIsValid() || !m_acDelay[ulInput].bIsValid() ||
            !m_acCompressor[ulInput].bIsValid() || !m_acInputFilter[ulInput].bIsValid() ||
            !std::all_of(m_acInputEQ[ulInput].begin(), m_acInputEQ[ulInput].end(), fnValid) ||
            !std::all_of(m_acDEQ[ulInput].begin(), m_acDEQ[ulInput].end(), fnValid))
            return false;
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        if (!m_acChannelGain[NUM_INPUTS + ulOutput].bIsValid() || !m_acDelay[NUM_INPUTS + ulOutput].bIsValid() ||
            !m_acOutputGain2[ulOutput].bIsValid() || !m_acLimiter[ulOutput].bIsValid() ||
            !m_acHighPass[ulOutput].bIsValid() || !m_acLowPass[ulOutput].bIsValid() ||
            !std::all_of(m_acOutputEQ[ulOutput].begin(), m_acOutputEQ[ulOutput].end(), fnValid))
            return false;
    return true;
}
