#include "devices/OutputChannelBlocks.h"

#include "core/CXPArchive.h"

#include <algorithm>

void OutputChannelBlocks::vSerialise(CXPArchive& cArchive, bool bWithSecondGain)
{
    cGain.vSerialise(cArchive);
    cDelay.vSerialise(cArchive);
    cLimiter.vSerialise(cArchive);
    for (CFilterObj& cBand : acEQ)
        cBand.vSerialise(cArchive);
    cHighPass.vSerialise(cArchive);
    cLowPass.vSerialise(cArchive);
    if (bWithSecondGain)
        cSecondGain.vSerialise(cArchive);
}

bool OutputChannelBlocks::bIsValid() const
{
    const auto fnValid = [](const CProcObj& cBlock) { return cBlock.bIsValid(); };
    return cGain.bIsValid() && cDelay.bIsValid() && cLimiter.bIsValid() && cHighPass.bIsValid() &&
           cLowPass.bIsValid() && cSecondGain.bIsValid() && std::all_of(acEQ.begin(), acEQ.end(), fnValid);
}
