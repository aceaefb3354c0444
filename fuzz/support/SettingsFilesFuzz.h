#pragma once

// Settings files (library, preset, locked preset, output channel) read into a device of the document. The first
// byte picks the reader; the rest is the file. A library or preset the reader takes is written back and must read
// again to the same settings. A family names its device, type code, settings bytes, locked-preset load (the
// password dialog answers cancel here, so everything up to it runs) and the output channel a byte picks.
#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "support/FuzzSupport.h"

#include <memory>
#include <string>

template <class TFamily> int iFuzzSettingsFiles(const uint8_t* pchData, size_t ulSize)
{
    using TDevice = typename TFamily::TDevice;
    if (ulSize < 1 || ulSize > 1 << 20)
        return -1;
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcCreated = cCore.pcCreateDevice(TFamily::TYPE_CODE, 0, "", "");
    auto* pcDevice = dynamic_cast<TDevice*>(pcCreated.get());
    FUZZ_CHECK(pcDevice != nullptr);
    cCore.vAddDevice(std::move(pcCreated), 0, false);
    const std::wstring strIn = strFuzzPath("in");
    const std::wstring strOut = strFuzzPath("out");
    FUZZ_CHECK(bWriteFuzzFile(strIn, pchData + 1, ulSize - 1));
    switch (pchData[0] % 5)
    {
    case 0:
        if (pcDevice->bReadLibraryFile(strIn))
        {
            pcDevice->vWriteLibraryFile(strOut);
            FUZZ_CHECK(pcDevice->bReadLibraryFile(strOut));
        }
        break;
    case 1:
    {
        // Whole settings images are dear to build under the sanitizers: only this reader compares them.
        const std::string strBefore = TFamily::strSettings(*pcDevice);
        pcDevice->vReadPresetFile(strIn);
        const std::string strRead = TFamily::strSettings(*pcDevice);
        if (strRead != strBefore)
        {
            pcDevice->vWritePresetFile(strOut);
            pcDevice->vReadPresetFile(strOut);
            FUZZ_CHECK(TFamily::strSettings(*pcDevice) == strRead);
        }
        break;
    }
    case 2:
        pcDevice->vReadLockedPresetFile(strIn);
        break;
    case 3:
        TFamily::vLoadLockedPreset(*pcDevice, strIn);
        break;
    default:
        pcDevice->vReadOutputChannelFile(TFamily::lOutputChannel(pchData[0] / 5), strIn);
        break;
    }
    vRunMainThreadWork();
    cCore.vNewFile(false);
    vRunMainThreadWork();
    return 0;
}

// The device's current settings and memory information as archive bytes.
template <class TProcObjs, class TMemoryInfo, class TSerialiseInfo>
std::string strSettingsBytes(TProcObjs& cProcObjs, TMemoryInfo& cMemoryInfo, TSerialiseInfo vSerialiseInfo)
{
    CXPArchive cArchive;
    cProcObjs.vSerialise(cArchive);
    vSerialiseInfo(cMemoryInfo, cArchive);
    uint32_t ulLength = 0;
    const auto pchContents = cArchive.pchGetContents(ulLength);
    return std::string(pchContents.get(), ulLength);
}
