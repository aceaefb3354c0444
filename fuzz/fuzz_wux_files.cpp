// Wux settings files as a Wux device of the document takes them. The first byte picks the reader: library, Rav
// library, preset, locked preset (without and with its password, which the scripted window answers with cancel),
// Rav preset, output channel and Rav output channel; the rest is the file. Bit 7 of it gives the device firmware
// that takes neither locked settings nor FIR data.
#include "core/CCore.h"
#include "devices/wux/CWuxDevice.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    static const std::wstring strInput = strFuzzPath("input.wux");
    if (ulSize < 1 || ulSize > 1 << 23 || !bWriteFuzzFile(strInput, pchData + 1, ulSize - 1))
        return -1;
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(CWuxDevice::WUX_TYPE, 0, "", "");
    auto* pcWux = dynamic_cast<CWuxDevice*>(pcDevice.get());
    FUZZ_CHECK(pcWux != nullptr);
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    pcWux->m_cDeviceInfo.ulFirmwareVersion = pchData[0] & 0x80 ? 100120 : 100200;
    switch (pchData[0] & 0x7f)
    {
    case 0:
        pcWux->vLoadLibraryFile(strInput);
        break;
    case 1:
        pcWux->vImportRavLibraryFile(strInput);
        break;
    case 2:
        pcWux->vLoadPresetFile(strInput);
        break;
    case 3:
        pcWux->vLoadLockedPresetFile(strInput);
        break;
    case 4:
        pcWux->bLoadLockedPresetWithPassword(strInput);
        break;
    case 5:
        pcWux->vImportRavPresetFile(strInput);
        break;
    case 6:
        pcWux->vLoadOutputChannelFile(9, strInput);
        break;
    default:
        pcWux->vImportRavOutputChannelFile(15, strInput);
        break;
    }
    vRunMainThreadWork();
    cCore.vNewFile(false);
    vRunMainThreadWork();
    return 0;
}
