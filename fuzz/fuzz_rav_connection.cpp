// Datagrams from a Rav unit, handed to one Rav device that lives across inputs, as a live connection carries
// one device through a stream of datagrams. Every tenth-thousand input starts a fresh device, so that state
// cannot drift for ever.
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    if (ulSize > 1 << 16)
        return -1;
    static uint64_t s_ulInputs = 0;
    CCore& cCore = cFuzzCore();
    if (s_ulInputs++ % 10000 == 0)
    {
        cCore.vNewFile(false);
        cCore.vAddDevice(cCore.pcCreateDevice(201, 0, "", ""), 0, false);
    }
    FUZZ_CHECK(cCore.cGetDevices().size() == 1);
    vDeliverDatagram(*cCore.cGetDevices().front(), pchData, ulSize);
    vRunMainThreadWork();
    return 0;
}
