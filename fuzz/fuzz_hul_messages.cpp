// Datagrams from a Hul unit, handed to a Hul device of the document the way its connection hands them over.
// Each input meets a device fresh from the factory; the first byte picks the model and what the connection has
// just started.
#include "support/FuzzSupport.h"

namespace
{
constexpr uint32_t HUL_TYPES[] = {203, 226};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzFreshDeviceDatagram(HUL_TYPES, pchData, ulSize);
}
