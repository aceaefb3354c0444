#include "devices/RavProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/ProcObjsLocks.h"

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
    vClearCommonLocks(*this);
}

bool RavProcObjs::bHasLockedParameters() const
{
    return bOutputsHaveLocks(*this);
}
