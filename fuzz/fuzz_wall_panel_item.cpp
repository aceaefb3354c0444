// Items a wall panel sends, as the core forwards them to every device of the document: a document of a Rav
// processor of each model, a Gir and a Vyb panel and a Hul processor of each model. The seeds name the
// processors' MACs.
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/CommsMessageIDs.h"
#include "support/FuzzSupport.h"

namespace
{
void vBuildDocument(CCore& cCore)
{
    cCore.vNewFile(false);
    const struct
    {
        uint32_t ulType;
        MACAddress cMAC;
    } acDevices[] = {{201, {0x00, 0x1B, 0x50, 0x00, 0x00, 0x01}}, {206, {0x00, 0x1B, 0x50, 0x00, 0x00, 0x02}},
                     {401, {0x00, 0x1B, 0x50, 0x00, 0x00, 0x03}}, {405, {0x00, 0x1B, 0x50, 0x00, 0x00, 0x04}},
                     {203, {0x00, 0x1B, 0x50, 0x00, 0x00, 0x05}}, {226, {0x00, 0x1B, 0x50, 0x00, 0x00, 0x06}}};
    for (const auto& cEntry : acDevices)
    {
        std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(cEntry.ulType, 0, "", "");
        FUZZ_CHECK(pcDevice != nullptr);
        pcDevice->m_cMACAddress = cEntry.cMAC;
        cCore.vAddDevice(std::move(pcDevice), 0, false);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    if (ulSize > 4096)
        return -1;
    CCore& cCore = cFuzzCore();
    static uint64_t s_ulInputs = 0;
    if (s_ulInputs++ % 10000 == 0)
        vBuildDocument(cCore);
    for (const std::unique_ptr<CDevice>& pcDevice : cCore.cGetDevices())
    {
        CDeviceLock cLock(pcDevice->m_cMutex);
        pcDevice->vHandleDeviceMessage(CONTROL_PANEL_ITEM, static_cast<uint32_t>(ulSize), pchData);
        pcDevice->vClearMessageQueue();
    }
    vRunMainThreadWork();
    return 0;
}
