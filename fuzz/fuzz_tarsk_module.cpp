// Speaker modules loaded into a Tarsk device of the document: the first byte picks the outputs the module's
// channels go to, the rest is the module data as the channel-assignment window hands it over, and also the data
// line of a module library entry.
#include "core/CCore.h"
#include "devices/tarsk/CTarskDevice.h"
#include "support/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    if (ulSize < 1 || ulSize > 1 << 16)
        return -1;
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcOwned = cCore.pcCreateDevice(502, 0, "", "");
    auto* pcTarsk = dynamic_cast<CTarskDevice*>(pcOwned.get());
    FUZZ_CHECK(pcTarsk != nullptr);
    cCore.vAddDevice(std::move(pcOwned), 0, false);
    // Outputs 0 to 3 or none per module channel, so that linked and repeated choices occur.
    CModuleChannelSelection alSelection{};
    for (uint32_t ulChannel = 0; ulChannel < alSelection.size(); ++ulChannel)
        alSelection[ulChannel] =
            static_cast<int32_t>(pchData[0] >> (ulChannel % 4 * 2) & 3u) - (ulChannel >= 4 ? 1 : 0);
    pcTarsk->m_cMemoryInfo.ulLinkMasks[1] = 0x6;
    pcTarsk->m_cMemoryInfo.ulLinkMasks[2] = 0x6;
    pcTarsk->vLoadModule(pchData + 1, static_cast<uint32_t>(ulSize - 1), alSelection, false);
    pcTarsk->vLoadLibraryModule(
        CXPString(reinterpret_cast<const char*>(pchData + 1), static_cast<uint32_t>(ulSize - 1)));
    vRunMainThreadWork();
    cCore.vNewFile(false);
    vRunMainThreadWork();
    return 0;
}
