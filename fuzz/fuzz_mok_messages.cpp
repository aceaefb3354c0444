// Datagrams from a Mok unit, handed to a Mok device of the document the way its connection hands them over.
// Each input meets a device fresh from the factory; the first byte picks the model and what the connection has
// just started.
#include "support/FuzzSupport.h"

namespace
{
constexpr uint32_t MOK_TYPES[] = {301, 322};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzFreshDeviceDatagram(MOK_TYPES, pchData, ulSize);
}
