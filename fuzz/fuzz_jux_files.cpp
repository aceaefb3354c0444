// Jux files and module data as a Jux device of the document takes them. The first byte picks the reader with its
// low seven bits: library, preset, locked preset (without and with its password, which the scripted window answers
// with cancel), output channel, Mok output channel, module data (into outputs 1 and 2, linked), a module library
// entry (7 and above 9), Mok preset and Mok library; its top bit a lettered model. The rest is the file or the data.
#include "core/CCore.h"
#include "devices/jux/CJuxDevice.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    static const std::wstring strInput = strFuzzPath("input.jux");
    if (ulSize < 1 || ulSize > 1 << 20 || !bWriteFuzzFile(strInput, pchData + 1, ulSize - 1))
        return -1;
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(pchData[0] & 0x80 ? 511 : 501, 0, "", "");
    auto* pcJux = dynamic_cast<CJuxDevice*>(pcDevice.get());
    FUZZ_CHECK(pcJux != nullptr);
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    pcJux->m_cMemoryInfo.ucLinkMasks[9] = 0x6;
    pcJux->m_cMemoryInfo.ucLinkMasks[10] = 0x6;
    const CModuleChannelSelection alSelection{1, 2, 0, -1, 5, 7};
    switch (pchData[0] & 0x7F)
    {
    case 0:
        pcJux->vLoadLibraryFile(strInput);
        break;
    case 1:
        pcJux->vLoadPresetFile(strInput);
        break;
    case 2:
        pcJux->vLoadLockedPresetFile(strInput);
        break;
    case 3:
        pcJux->bLoadLockedPresetWithPassword(strInput);
        break;
    case 4:
        pcJux->vLoadOutputChannelFile(9, strInput);
        break;
    case 5:
        pcJux->vImportMokOutputChannelFile(10, strInput);
        break;
    case 6:
        pcJux->vLoadModule(pchData + 1, static_cast<uint32_t>(ulSize - 1), alSelection, false);
        break;
    case 8:
        pcJux->vImportMokPresetFile(strInput);
        break;
    case 9:
        pcJux->vImportMokLibraryFile(strInput);
        break;
    default:
        pcJux->vLoadLibraryModule(
            CXPString(reinterpret_cast<const char*>(pchData + 1), static_cast<uint32_t>(ulSize - 1)));
        break;
    }
    vRunMainThreadWork();
    cCore.vNewFile(false);
    vRunMainThreadWork();
    return 0;
}
