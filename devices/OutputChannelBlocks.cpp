/*
 * Adds the second gain to the shared output blocks, after them in the file.
 */
#include "devices/OutputChannelBlocks.h"

#include "core/CXPArchive.h"

void OutputChannelBlocks::vSerialise(CXPArchive& cArchive, bool bWithSecondGain)
{
    vSerialiseBlocks(cArchive);
    if (bWithSecondGain)
        cSecondGain.vSerialise(cArchive);
}

bool OutputChannelBlocks::bIsValid() const
{
    // The second gain counts even when the file read held none.
    return OutputBlocks::bIsValid() && cSecondGain.bIsValid();
}

void OutputChannelBlocks::vHoldToRanges()
{
    OutputBlocks::vHoldToRanges();
    bHoldBlocksToRanges(cSecondGain);
}
