// Mok settings files read into a Mok device of the document (see SettingsFilesFuzz.h).
#include "devices/mok/CMokDevice.h"
#include "support/SettingsFilesFuzz.h"

namespace
{
struct CMokFiles
{
    using TDevice = CMokDevice;
    static constexpr uint32_t TYPE_CODE = 301;
    static std::string strSettings(CMokDevice& cDevice)
    {
        return strSettingsBytes(cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, vSerialiseMokDeviceMemoryInfo);
    }
    static void vLoadLockedPreset(CMokDevice& cDevice, const std::wstring& strPath)
    {
        cDevice.bLoadMokLockedPresetFile(strPath);
    }
    // Inputs as well: a reader must pass over a channel that is not an output.
    static int32_t lOutputChannel(uint8_t uchPick) { return uchPick % 13; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzSettingsFiles<CMokFiles>(pchData, ulSize);
}
