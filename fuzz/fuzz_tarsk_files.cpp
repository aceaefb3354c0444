// Tarsk settings files (library, preset, locked preset, output channel) read into a Tarsk device of the document.
// The first byte picks the reader; the rest is the file. A file the reader takes is written back and must read
// again to the same settings.
#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/tarsk/CTarskDevice.h"
#include "support/FuzzSupport.h"

namespace
{
std::string strSettings(CTarskDevice& cDevice)
{
    CXPArchive cArchive;
    cDevice.m_cCurrentProcObjs.vSerialise(cArchive);
    vSerialiseTarskDeviceMemoryInfo(cDevice.m_cCurrentMemoryInfo, cArchive);
    uint32_t ulLength = 0;
    const auto pchContents = cArchive.pchGetContents(ulLength);
    return std::string(pchContents.get(), ulLength);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    if (ulSize < 1 || ulSize > 1 << 20)
        return -1;
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(502, 0, "", "");
    auto* pcTarsk = dynamic_cast<CTarskDevice*>(pcDevice.get());
    FUZZ_CHECK(pcTarsk != nullptr);
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    const std::wstring strIn = strFuzzPath("in");
    const std::wstring strOut = strFuzzPath("out");
    FUZZ_CHECK(bWriteFuzzFile(strIn, pchData + 1, ulSize - 1));
    const std::string strBefore = strSettings(*pcTarsk);
    switch (pchData[0] % 5)
    {
    case 0:
        if (pcTarsk->bReadLibraryFile(strIn))
        {
            pcTarsk->vWriteLibraryFile(strOut);
            FUZZ_CHECK(pcTarsk->bReadLibraryFile(strOut));
        }
        break;
    case 1:
        pcTarsk->vReadPresetFile(strIn);
        if (strSettings(*pcTarsk) != strBefore)
        {
            const std::string strRead = strSettings(*pcTarsk);
            pcTarsk->vWritePresetFile(strOut);
            pcTarsk->vReadPresetFile(strOut);
            FUZZ_CHECK(strSettings(*pcTarsk) == strRead);
        }
        break;
    case 2:
        pcTarsk->vReadLockedPresetFile(strIn);
        break;
    case 3:
        // The password dialog answers cancel here: everything up to it runs.
        pcTarsk->bLoadTarskLockedPresetFile(strIn);
        break;
    default:
        pcTarsk->vReadOutputChannelFile(pchData[0] / 5 % 16, strIn);
        break;
    }
    vRunMainThreadWork();
    cCore.vNewFile(false);
    vRunMainThreadWork();
    return 0;
}
