// Tarsk settings files read into a Tarsk device of the document (see SettingsFilesFuzz.h).
#include "devices/tarsk/CTarskDevice.h"
#include "support/SettingsFilesFuzz.h"

namespace
{
// Adapts the Tarsk device to the shared settings-file harness: iFuzzSettingsFiles takes this
// struct as its template argument, so the calls that differ per device family are supplied here as
// static members.
struct CTarskFiles
{
    using TDevice = CTarskDevice;
    static constexpr uint32_t TYPE_CODE = 502;
    static std::string strSettings(CTarskDevice& cDevice)
    {
        return strSettingsBytes(cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, vSerialiseTarskDeviceMemoryInfo);
    }
    static void vLoadLockedPreset(CTarskDevice& cDevice, const std::wstring& strPath)
    {
        cDevice.bLoadTarskLockedPresetFile(strPath);
    }
    // Wraps any byte into channels 0 to 15, so 37 gives 5.
    static int32_t lOutputChannel(uint8_t uchPick) { return uchPick % 16; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    return iFuzzSettingsFiles<CTarskFiles>(pchData, ulSize);
}
