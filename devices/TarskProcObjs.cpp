/*
 * Goes through a device's block arrays to archive them, to clear or look for locks, and to hold or
 * check ranges. Nothing ties these walks together: a new block array has to be added by hand to
 * each one that should cover it. The meter arrays take part in none of them.
 */
#include "devices/TarskProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/HoldToRanges.h"
#include "devices/ProcObjsArchive.h"

#include <algorithm>

namespace
{
// A change to the order or set of blocks in vSerialise needs a new number here, since it puts no
// marks between the blocks.
constexpr uint32_t TARSK_IMAGE_VERSION = 1;
} // namespace

void TarskProcObjs::vSerialise(CXPArchive& cArchive)
{
    if (!bSerialisePartVersion(cArchive, TARSK_IMAGE_VERSION))
        return;
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        vSerialiseEach(cArchive, m_acOutputGain[ulOutput], m_acDelay[ulOutput]);
    // The gains and delays of all outputs come before the rest, so joining this loop to the one
    // above would change the order and misread stored images.
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        vSerialiseEach(cArchive, m_acEQ[ulOutput], m_acHighPass[ulOutput], m_acLowPass[ulOutput], m_acEQGain[ulOutput],
                       m_acLimiter[ulOutput], m_acNetworkInputGain[ulOutput]);
        // Walks one matrix column: output 3 takes [0][3], [1][3] and so on to [15][3]. Swapping
        // the indices would transpose the matrix of stored images.
        for (uint32_t ulRow = 0; ulRow < NUM_NETWORK_INPUTS; ++ulRow)
            m_acCrosspoint[ulRow][ulOutput].vSerialise(cArchive);
    }
}

void TarskProcObjs::vClearLocks()
{
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        m_acOutputGain[ulOutput].vClearLockByte();
        m_acEQGain[ulOutput].vClearLockByte();
        m_acDelay[ulOutput].vClearLockByte();
        for (CFilterObj& cBand : m_acEQ[ulOutput])
            cBand.vClearLockByte();
        m_acHighPass[ulOutput].vClearLockByte();
        m_acLowPass[ulOutput].vClearLockByte();
        m_acLimiter[ulOutput].vClearLockByte();
        // The output index serves for the network inputs too, as both counts are 16; if they came
        // to differ, these gains would need their own loop.
        m_acNetworkInputGain[ulOutput].vClearLockByte();
        for (std::array<CGainObj, NUM_OUTPUTS>& acRow : m_acCrosspoint)
            acRow[ulOutput].vClearLockByte();
    }
}

bool TarskProcObjs::bHasLockedParameters() const
{
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        if (m_acOutputGain[ulOutput].ucGetLockByte() != 0 || m_acDelay[ulOutput].ucGetLockByte() != 0 ||
            m_acHighPass[ulOutput].ucGetLockByte() != 0 || m_acLowPass[ulOutput].ucGetLockByte() != 0 ||
            m_acLimiter[ulOutput].ucGetLockByte() != 0)
            return true;
        for (const CFilterObj& cBand : m_acEQ[ulOutput])
            if (cBand.ucGetLockByte() != 0)
                return true;
    }
    return false;
}

void TarskProcObjs::vHoldToRanges()
{
    bHoldBlocksToRanges(m_acOutputGain, m_acEQGain, m_acEQ, m_acHighPass, m_acLowPass, m_acDelay, m_acLimiter,
                        m_acCrosspoint, m_acNetworkInputGain);
}

bool TarskProcObjs::bIsValid() const
{
    const auto fnValid = [](const CProcObj& cBlock) { return cBlock.bIsValid(); };
    // A true answer does not mean vHoldToRanges would change nothing, as that also covers the
    // crosspoints and network input gains.
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        if (!m_acOutputGain[ulOutput].bIsValid() || !m_acEQGain[ulOutput].bIsValid() ||
            !m_acDelay[ulOutput].bIsValid() || !m_acLimiter[ulOutput].bIsValid() ||
            !m_acHighPass[ulOutput].bIsValid() || !m_acLowPass[ulOutput].bIsValid() ||
            !std::all_of(m_acEQ[ulOutput].begin(), m_acEQ[ulOutput].end(), fnValid))
            return false;
    return true;
}
