// Hul files as a Hul device of the document opens them. The first byte picks the kind: library, preset, locked
// preset (without and with its password), output channel; the rest is the file.
#include "core/CCore.h"
#include "devices/hul/CHulDevice.h"
#include "support/FuzzSupport.h"

#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    static const std::wstring strInput = strFuzzPath("input.hul");
    if (ulSize < 1 || ulSize > 1 << 20 || !bWriteFuzzFile(strInput, pchData + 1, ulSize - 1))
        return -1;
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(pchData[0] & 0x80 ? 203 : 226, 0, "", "");
    auto* pcHul = dynamic_cast<CHulDevice*>(pcDevice.get());
    FUZZ_CHECK(pcHul != nullptr);
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    switch (pchData[0] % 5)
    {
    case 0:
        pcHul->bLoadLibraryFile(strInput);
        break;
    case 1:
        pcHul->vLoadPresetFile(strInput);
        break;
    case 2:
        pcHul->vLoadLockedPresetFile(strInput);
        break;
    case 3:
        lLoadHulLockedPresetWithPassword(*pcHul, strInput);
        break;
    default:
        pcHul->vLoadOutputChannelFile(2, strInput);
        break;
    }
    vRunMainThreadWork();
    // Whatever the file held, the device keeps settings within their ranges only.
    FUZZ_CHECK(pcHul->m_cProcObjs.bIsValid());
    for (uint32_t ulSlot = 0; ulSlot < CHulDevice::NUM_DEVICE_PRESETS; ++ulSlot)
        FUZZ_CHECK(std::as_const(pcHul->m_cPresetImages)[ulSlot].bIsValid());
    cCore.vNewFile(false);
    vRunMainThreadWork();
    return 0;
}
