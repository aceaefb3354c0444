// Datagrams from a Wux unit, handed to a Wux device of the document the way its connection hands them over.
// Each input meets a device fresh from the factory; the first byte picks what the connection has just started.
#include "support/FuzzSupport.h"

namespace
{
constexpr uint32_t WUX_TYPES[] = {319, 319};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzFreshDeviceDatagram(WUX_TYPES, pchData, ulSize);
}
