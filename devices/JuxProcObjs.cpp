/*
 * Saves or loads the device's blocks behind a version check and clears their locks, adding the
 * second output gains and the network matrix to what the base class handles.
 */
#include "devices/JuxProcObjs.h"

#include "core/CXPArchive.h"
#include "devices/ProcObjsArchive.h"

namespace
{
constexpr uint32_t JUX_IMAGE_VERSION = 1;
} // namespace

void JuxProcObjs::vSerialise(CXPArchive& cArchive)
{
    if (!bSerialisePartVersion(cArchive, JUX_IMAGE_VERSION))
        return;
    vSerialiseBlocks(
        cArchive, NoBlocks(), [this, &cArchive](uint32_t ulOutput) { m_acOutputGain2[ulOutput].vSerialise(cArchive); },
        [this, &cArchive](uint32_t ulOutput)
        {
            // One output's gains from network inputs 0 to 7 go together, although the array is
            // indexed by input first; swapping the order would change the archive form.
            for (std::array<CGainObj, NUM_OUTPUTS>& acRow : m_acNetworkMatrixGain)
                acRow[ulOutput].vSerialise(cArchive);
        });
}

void JuxProcObjs::vClearLocks()
{
    ChannelProcObjs::vClearLocks();
    for (CGainObj& cGain : m_acOutputGain2)
        cGain.vClearLockByte();
    for (std::array<CGainObj, NUM_OUTPUTS>& acRow : m_acNetworkMatrixGain)
        for (CGainObj& cGain : acRow)
            cGain.vClearLockByte();
}
