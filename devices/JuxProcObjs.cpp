#include "devices/JuxProcObjs.h"

#include "core/CXPArchive.h"

namespace
{
constexpr uint32_t VERSION = 1;
} // namespace

void JuxProcObjs::vSerialise(CXPArchive& cArchive)
{
    uint32_t ulVersion = VERSION;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && ulVersion != VERSION)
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
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
    {
        m_acChannelGain[ulChannel].vClearLockByte();
        m_acDelay[ulChannel].vClearLockByte();
    }
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        for (CFilterObj& cBand : m_acInputEQ[ulInput])
            cBand.vClearLockByte();
        m_acInputFilter[ulInput].vClearLockByte();
        for (CDEQObj& cBand : m_acDEQ[ulInput])
            cBand.vClearCarriedBytes();
        m_acCompressor[ulInput].vClearLockFlag();
        for (CGainObj& cGain : m_acMatrixGain[ulInput])
            cGain.vClearLockByte();
    }
    for (std::array<CGainObj, NUM_OUTPUTS>& acRow : m_acNetworkMatrixGain)
        for (CGainObj& cGain : acRow)
            cGain.vClearLockByte();
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        m_acOutputGain2[ulOutput].vClearLockByte();
        for (CFilterObj& cBand : m_acOutputEQ[ulOutput])
            cBand.vClearLockByte();
        m_acHighPass[ulOutput].vClearLockByte();
        m_acLowPass[ulOutput].vClearLockByte();
        m_acLimiter[ulOutput].vClearLockByte();
    }
}

bool JuxProcObjs::bHasLockedParameters() const
{
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        const uint32_t ulChannel = NUM_INPUTS + ulOutput;
        if (m_acChannelGain[ulChannel].ucGetLockByte() != 0 || m_acDelay[ulChannel].ucGetLockByte() != 0 ||
            m_acHighPass[ulOutput].ucGetLockByte() != 0 || m_acLowPass[ulOutput].ucGetLockByte() != 0 ||
            m_acLimiter[ulOutput].ucGetLockByte() != 0)
            return true;
        for (const CFilterObj& cBand : m_acOutputEQ[ulOutput])
            if (cBand.ucGetLockByte() != 0)
                return true;
    }
    return false;
}
