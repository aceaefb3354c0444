// Datagrams from a Tarsk unit, handed to a Tarsk device of the document the way its connection hands them over.
// Each input meets a device fresh from the factory; the first byte picks the model and what the connection has
// just started.
#include "support/FuzzSupport.h"

namespace
{
constexpr uint32_t TARSK_TYPES[] = {502, 507};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzFreshDeviceDatagram(TARSK_TYPES, pchData, ulSize);
}
