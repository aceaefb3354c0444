// Datagrams from a Jux unit, handed to a Jux device of the document the way its connection hands them over.
// Each input meets a device fresh from the factory; the first byte picks the model, what the connection has just
// started and whether a remote-file store runs.
#include "support/FuzzSupport.h"

namespace
{
constexpr uint32_t JUX_TYPES[] = {501, 511};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzFreshDeviceDatagram(JUX_TYPES, pchData, ulSize);
}
