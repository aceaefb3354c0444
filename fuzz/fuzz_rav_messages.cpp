// Datagrams from a Rav unit, handed to a Rav device of the document the way its connection hands them over.
// Each input meets a device fresh from the factory; the first byte picks the model and what the connection has
// just started.
#include "support/FuzzSupport.h"

namespace
{
constexpr uint32_t RAV_TYPES[] = {201, 206};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzFreshDeviceDatagram(RAV_TYPES, pchData, ulSize);
}
