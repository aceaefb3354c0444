// Datagrams from a Vyb panel, handed to a Vyb device of the document the way its connection hands them over.
// Each input meets a device fresh from the factory; the first byte picks the edition and what the connection has
// just started.
#include "support/FuzzSupport.h"

namespace
{
constexpr uint32_t VYB_TYPES[] = {405, 406};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzFreshDeviceDatagram(VYB_TYPES, pchData, ulSize);
}
