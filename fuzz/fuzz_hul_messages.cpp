// Datagrams from a Hul unit, handed to a Hul device of the document the way its connection hands them over.
// Each input meets a device fresh from the factory. The first byte picks the model and what the connection has
// just started: nothing, a complete read of the unit, or sending it the document's settings.
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "support/FuzzSupport.h"

namespace
{
constexpr uint32_t HUL_TYPES[] = {203, 226};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    if (ulSize < 1 || ulSize > 1 << 16)
        return -1;
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(HUL_TYPES[pchData[0] & 1], 0, "", "");
    FUZZ_CHECK(pcDevice != nullptr);
    CDevice& cDevice = *pcDevice;
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    const uint32_t ulStart = pchData[0] >> 1 & 3;
    if (ulStart != 0)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSyncSettingsOnConnect(ulStart - 1);
    }
    vDeliverDatagram(cDevice, pchData + 1, ulSize - 1);
    vRunMainThreadWork();
    cCore.vNewFile(false);
    vRunMainThreadWork();
    return 0;
}
