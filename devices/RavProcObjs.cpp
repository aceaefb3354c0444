#include "devices/RavProcObjs.h"

#include "core/CXPArchive.h"

namespace
{
constexpr uint32_t VERSION_WITHOUT_LOCKS = 1;
constexpr uint32_t VERSION_WRITTEN = 2;
} // namespace

void RavProcObjs::vSerialise(CXPArchive& cArchive)
{
    uint32_t ulVersion = VERSION_WRITTEN;
    if (!cArchive.bSerialise(ulVersion))
        return;
    if (cArchive.bIsLoading() && ulVersion != VERSION_WITHOUT_LOCKS && ulVersion != VERSION_WRITTEN)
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
        for (CDEQObj& cBand : m_acDEQ[NUM_INPUTS + ulOutput])
            cBand.vSerialise(cArchive);
        m_acLimiter[ulOutput].vSerialise(cArchive);
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
            m_acMatrixGain[ulInput][ulOutput].vSerialise(cArchive);
    }
    if (cArchive.bIsLoading() && ulVersion == VERSION_WITHOUT_LOCKS)
        vClearLocks();
}

void RavProcObjs::vClearLocks()
{
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
    {
        m_acChannelGain[ulChannel].vClearLockByte();
        m_acDelay[ulChannel].vClearLockByte();
        for (CDEQObj& cBand : m_acDEQ[ulChannel])
            cBand.vClearCarriedBytes();
    }
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        for (CFilterObj& cBand : m_acInputEQ[ulInput])
            cBand.vClearLockByte();
        m_acInputFilter[ulInput].vClearLockByte();
        m_acCompressor[ulInput].vClearLockFlag();
        for (CGainObj& cGain : m_acMatrixGain[ulInput])
            cGain.vClearLockByte();
    }
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        for (CFilterObj& cBand : m_acOutputEQ[ulOutput])
            cBand.vClearLockByte();
        m_acHighPass[ulOutput].vClearLockByte();
        m_acLowPass[ulOutput].vClearLockByte();
        m_acLimiter[ulOutput].vClearLockByte();
    }
}

bool RavProcObjs::bHasLockedParameters() const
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
