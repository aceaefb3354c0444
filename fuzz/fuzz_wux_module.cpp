// Speaker modules loaded into a Wux device of the document: the first byte picks the outputs the module's ways go
// to, the rest is the module data as the channel-assignment window hands it over, and also the text of a module
// file and the data line of a module library entry.
#include "core/CCore.h"
#include "devices/wux/CWuxDevice.h"
#include "support/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    if (ulSize < 1 || ulSize > 1 << 16)
        return -1;
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcOwned = cCore.pcCreateDevice(CWuxDevice::WUX_TYPE, 0, "", "");
    auto* pcWux = dynamic_cast<CWuxDevice*>(pcOwned.get());
    FUZZ_CHECK(pcWux != nullptr);
    cCore.vAddDevice(std::move(pcOwned), 0, false);
    // Outputs 0 to 7 or none per way, so that repeated choices and gaps occur.
    CModuleChannelSelection alSelection{};
    for (uint32_t ulWay = 0; ulWay < alSelection.size(); ++ulWay)
        alSelection[ulWay] = static_cast<int32_t>((pchData[0] + ulWay * 3) % 9) - 1;
    const auto ulLength = static_cast<uint32_t>(ulSize - 1);
    pcWux->vLoadModule(pchData + 1, ulLength, alSelection, pchData[0] & 1);
    const std::wstring strPath = strFuzzPath("module.KobMod");
    FUZZ_CHECK(bWriteFuzzFile(strPath, pchData + 1, ulLength));
    pcWux->vLoadModuleFile(strPath, alSelection, true);
    pcWux->vLoadLibraryModule(CXPString(reinterpret_cast<const char*>(pchData + 1), ulLength));
    vRunMainThreadWork();
    cCore.vNewFile(false);
    vRunMainThreadWork();
    return 0;
}
