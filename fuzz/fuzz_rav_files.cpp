// Rav settings files read into a Rav device of the document (see SettingsFilesFuzz.h).
#include "devices/rav/CRavDevice.h"
#include "support/SettingsFilesFuzz.h"

namespace
{
struct CRavFiles
{
    using TDevice = CRavDevice;
    static constexpr uint32_t TYPE_CODE = 201;
    static std::string strSettings(CRavDevice& cDevice)
    {
        return strSettingsBytes(cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, vSerialiseRavDeviceMemoryInfo);
    }
    static void vLoadLockedPreset(CRavDevice& cDevice, const std::wstring& strPath)
    {
        cDevice.bLoadRavLockedPresetFile(strPath);
    }
    // Outputs are channels 4 to 11.
    static int32_t lOutputChannel(uint8_t uchPick) { return 4 + uchPick % 8; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzSettingsFiles<CRavFiles>(pchData, ulSize);
}
