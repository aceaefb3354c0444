// Preset files of a Wux device: the current settings saved and loaded, locked presets made elsewhere loaded with
// their locks or, with their password, without them, and the presets of the Rav family taken over. A reader reads
// the file whole into a copy and tests it first: a cut or damaged file is refused and changes nothing.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"
#include "devices/ProcObjsArchive.h"
#include "devices/RavProcObjs.h"
#include "devices/SettingsFileAlerts.h"
#include "devices/SettingsFileWrite.h"
#include "devices/rav/RavDeviceMemoryInfo.h"
#include "devices/wux/WuxCodes.h"
#include "devices/wux/WuxRavSettings.h"
#include "panels/CBaseControlPanel.h"

#include <algorithm>
#include <cstring>

namespace
{
// The first word of a locked preset file; a file with another number is reported as a different
// version, not as damaged.
constexpr uint32_t LOCKED_PRESET_VERSION = 1;
using SettingsFileAlerts::SETTINGS_CORRUPT;
} // namespace

// Uses the same memory info serialiser as vSavePresetFile, so a change to that layout affects
// saving and loading together.
bool CWuxDevice::bReadSettings(CXPArchive& cArchive, WuxDeviceMemoryInfo& cInfo, WuxProcObjs& cImage)
{
    return bReadSettingsRecords(cArchive, cInfo, cImage, vSerialiseWuxDeviceMemoryInfo);
}

// The offsets have to be on the blocks before the records are read, since the read tests the
// thresholds against them.
bool CWuxDevice::bReadRavSettings(CXPArchive& cArchive, RavDeviceMemoryInfo& cInfo, RavProcObjs& cImage)
{
    // Rav thresholds carry the level offset of most Rav models, and are tested in its span.
    for (auto& acBands : cImage.m_acDEQ)
        for (CDEQObj& cBand : acBands)
            cBand.vApplyLevelOffset(WuxCodes::RAV_LEVEL_OFFSET);
    for (CCompressorObj& cCompressor : cImage.m_acCompressor)
        cCompressor.vApplyLevelOffset(WuxCodes::RAV_LEVEL_OFFSET);
    for (CLimiterObj& cLimiter : cImage.m_acLimiter)
        cLimiter.vApplyLevelOffset(WuxCodes::RAV_LEVEL_OFFSET);
    return bReadSettingsRecords(cArchive, cInfo, cImage, vSerialiseRavDeviceMemoryInfo);
}

// Gives a reader something complete to read into: cInfo and a new image, both at their defaults.
// The caller owns the image, and the live settings aren't involved.
std::unique_ptr<WuxProcObjs> CWuxDevice::pcScratchSettings(WuxDeviceMemoryInfo& cInfo) const
{
    cInfo = WuxDeviceMemoryInfo{};
    auto pcImage = std::make_unique<WuxProcObjs>();
    vSetDefaultImage(*pcImage, cInfo, "Name");
    return pcImage;
}

bool CWuxDevice::vSavePresetFile(const std::wstring& strPath)
{
    return bWritePresetFile(m_cMutex, strPath, m_cMemoryInfo, m_cProcObjs, vSerialiseWuxDeviceMemoryInfo);
}

void CWuxDevice::vLoadPresetFile(const std::wstring& strPath)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    WuxDeviceMemoryInfo cInfo;
    const std::unique_ptr<WuxProcObjs> pcImage = pcScratchSettings(cInfo);
    // Validity is tested only after a complete read. If either test fails, the scratch copy is
    // dropped and the live settings stay as they were.
    if (!bReadSettings(cArchive, cInfo, *pcImage) || !pcImage->bIsValid())
    {
        bShowMessageBox(SETTINGS_CORRUPT, 0);
        return;
    }
    vTakeSettings(cInfo, *pcImage);
}

// Reads the version, the password and the settings, in the order they stand in the file. The
// outputs are written as the read goes along, so after OTHER_VERSION or CORRUPT they may hold
// defaults or half a preset; only READ makes them usable.
ELockedPresetRead CWuxDevice::eReadLockedPresetFile(const std::wstring& strPath, CXPString& strPassword,
                                                    WuxDeviceMemoryInfo& cInfo, WuxProcObjs& cImage)
{
    vSetDefaultImage(cImage, cInfo, "Name");
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    uint32_t ulVersion = 0;
    // A file too short for a version word doesn't count as another version; it goes on to the
    // tests below.
    if (cArchive.bRead(ulVersion) && ulVersion != LOCKED_PRESET_VERSION)
        return ELockedPresetRead::OTHER_VERSION;
    if (!cArchive.bIsGood() || !strPassword.bSerialise(cArchive) || !bReadSettings(cArchive, cInfo, cImage) ||
        !cImage.bIsValid())
        return ELockedPresetRead::CORRUPT;
    return ELockedPresetRead::READ;
}

// Shares its reader and its taking step with the password variant; the last argument alone
// separates the two.
void CWuxDevice::vLoadLockedPresetFile(const std::wstring& strPath)
{
    bTakeLockedPresetRead(*this, &CWuxDevice::eReadLockedPresetFile, &CWuxDevice::vTakeSettings, strPath, false);
}

bool CWuxDevice::bLoadLockedPresetWithPassword(const std::wstring& strPath)
{
    return bTakeLockedPresetRead(*this, &CWuxDevice::eReadLockedPresetFile, &CWuxDevice::vTakeSettings, strPath, true);
}

// Reads and tests the file in the Rav layout first, then converts it onto a default Wux image, so
// whatever a Rav preset doesn't have keeps its Wux default.
void CWuxDevice::vImportRavPresetFile(const std::wstring& strPath)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    RavDeviceMemoryInfo cRavInfo;
    auto pcRavImage = std::make_unique<RavProcObjs>();
    if (!bReadRavSettings(cArchive, cRavInfo, *pcRavImage) || !pcRavImage->bIsValid())
    {
        bShowMessageBox(SETTINGS_CORRUPT, 0);
        return;
    }
    WuxDeviceMemoryInfo cInfo;
    const std::unique_ptr<WuxProcObjs> pcImage = pcScratchSettings(cInfo);
    vConvertRavSettings(cRavInfo, *pcRavImage, cInfo, *pcImage);
    vTakeSettings(cInfo, *pcImage);
}

// Expects cInfo and cImage to hold defaults already, as it overwrites only what Rav settings
// supply.
void CWuxDevice::vConvertRavSettings(const RavDeviceMemoryInfo& cRavInfo, const RavProcObjs& cRavImage,
                                     WuxDeviceMemoryInfo& cInfo, WuxProcObjs& cImage)
{
    // The other mixer inputs keep their defaults.
    for (uint32_t ulOutput = 0; ulOutput < RavProcObjs::NUM_OUTPUTS; ++ulOutput)
        vTakeRavOutput(cImage.m_acOutputs[ulOutput], cRavImage, ulOutput);
    std::memcpy(cInfo.ucName, cRavInfo.ucName, sizeof(cInfo.ucName));
    // The last byte is forced to zero, so a name that fills the whole field loses its final
    // character but still ends.
    cInfo.ucName[sizeof(cInfo.ucName) - 1] = 0;
    for (uint32_t ulChannel = 0; ulChannel < RavDeviceMemoryInfo::NUM_CHANNELS; ++ulChannel)
    {
        std::memcpy(cInfo.ucChannelNames[ulChannel], cRavInfo.ucChannelNames[ulChannel],
                    WuxDeviceMemoryInfo::CHANNEL_NAME_BYTES);
        cInfo.ucChannelNames[ulChannel][WuxDeviceMemoryInfo::CHANNEL_NAME_BYTES - 1] = 0;
    }
    cInfo.ulSampleRate = cRavInfo.ulSampleRate;
    cInfo.ucRoutingMode = cRavInfo.ucRoutingMode;
    vTakeRavInfoWords(cInfo, cRavInfo);
    // Comes after the info words are taken over, so these words end up zero whatever that step
    // wrote.
    std::fill(std::begin(cInfo.usFIROutputWords), std::end(cInfo.usFIROutputWords), 0);
}

// Staged and current modules start out equal, so no slot begins with an edit waiting.
void CWuxDevice::vSetDefaultModules()
{
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
    {
        m_acModules[ulSlot].vSetDefault(ulSlot);
        m_acStagedModules[ulSlot] = m_acModules[ulSlot];
        m_abCanExport[ulSlot] = 1;
    }
}

// The one place where loaded or imported settings replace the live ones. Both arguments are
// copied, so the caller may discard its image afterwards.
void CWuxDevice::vTakeSettings(const WuxDeviceMemoryInfo& cInfo, const WuxProcObjs& cImage)
{
    {
        CDeviceLock cLock(m_cMutex);
        m_cMemoryInfo = cInfo;
        m_cProcObjs = cImage;
        vSetDefaultModules();
        // Has to follow the assignment of the image, which overwrites every output block.
        vBindOutputLimits();
        vEndOldSettings();
        // The image brings the failover sources of the module slots as well.
        vQueueCurrentSettings(ESources::MODULES);
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    // Runs after the lock is released, once the new settings are complete.
    vRefreshPanel();
    vSettingsReplaced();
}
