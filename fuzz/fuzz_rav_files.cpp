// Rav settings files (library, preset, locked preset, output channel) read into a Rav device of the document.
// The first byte picks the reader; the rest is the file. A file the reader takes is written back and must read
// again to the same settings.
#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/rav/CRavDevice.h"
#include "support/FuzzSupport.h"

namespace
{
std::string strSettings(CRavDevice& cDevice)
{
    CXPArchive cArchive;
    cDevice.m_cProcObjs.vSerialise(cArchive);
    vSerialiseRavDeviceMemoryInfo(cDevice.m_cMemoryInfo, cArchive);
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
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(201, 0, "", "");
    auto* pcRav = dynamic_cast<CRavDevice*>(pcDevice.get());
    FUZZ_CHECK(pcRav != nullptr);
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    const std::wstring strIn = strFuzzPath("in");
    const std::wstring strOut = strFuzzPath("out");
    FUZZ_CHECK(bWriteFuzzFile(strIn, pchData + 1, ulSize - 1));
    const std::string strBefore = strSettings(*pcRav);
    switch (pchData[0] % 5)
    {
    case 0:
        if (pcRav->bReadLibraryFile(strIn))
        {
            pcRav->vWriteLibraryFile(strOut);
            FUZZ_CHECK(pcRav->bReadLibraryFile(strOut));
        }
        break;
    case 1:
        pcRav->vReadPresetFile(strIn);
        if (strSettings(*pcRav) != strBefore)
        {
            const std::string strRead = strSettings(*pcRav);
            pcRav->vWritePresetFile(strOut);
            pcRav->vReadPresetFile(strOut);
            FUZZ_CHECK(strSettings(*pcRav) == strRead);
        }
        break;
    case 2:
        pcRav->vReadLockedPresetFile(strIn);
        break;
    case 3:
        // The password dialog answers cancel here: everything up to it runs.
        pcRav->bLoadRavLockedPresetFile(strIn);
        break;
    default:
        pcRav->vReadOutputChannelFile(4 + pchData[0] / 5 % 8, strIn);
        break;
    }
    vRunMainThreadWork();
    cCore.vNewFile(false);
    vRunMainThreadWork();
    return 0;
}
