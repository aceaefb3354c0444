// Datagrams from a Gir panel, handed to a Gir device of the document the way its connection hands them over.
// Each input meets a device fresh from the factory; the first byte picks what the connection has just started.
#include "support/FuzzSupport.h"

namespace
{
constexpr uint32_t GIR_TYPES[] = {401, 401};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzFreshDeviceDatagram(GIR_TYPES, pchData, ulSize);
}
