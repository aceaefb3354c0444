// Settings files of the Mok family read into a Jux device: library, preset and output channel. Each file is read
// whole into a copy at this device's defaults, refused when it is cut or damaged, then converted block by block:
// what a Jux unit lacks (the third dynamic-EQ band, the graphic EQ, the FIR data) stays behind, what the file lacks
// keeps the Jux defaults. A Mok unit saves every threshold under its one level offset: the copy holds them under it,
// and each Jux block takes the level the Mok ran under its own offset (the limiters of outputs 1-4 of the lettered
// models sit lower).
#include "devices/jux/CJuxDevice.h"

#include "core/UserInterfaceBridge.h"
#include "devices/DefaultSettings.h"
#include "devices/MokJuxChannels.h"
#include "devices/SettingsCopy.h"
#include "devices/SettingsFileAlerts.h"
#include "devices/mok/MokSettingsFiles.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace
{
// The level offset of every Mok block with a threshold: a Mok unit's files hold their thresholds under it.
constexpr int32_t MOK_LEVEL_OFFSET = 2200;
// Reserved bytes of the memory information a Mok preset clears.
constexpr size_t CLEARED_RESERVED_BYTES = 16;
using SettingsFileAlerts::SETTINGS_CORRUPT;

// Each Jux block with a threshold keeps its own level offset and takes the level the Mok unit ran.
void vTakeMokImage(JuxProcObjs& cJux, const MokProcObjs& cMok)
{
    MokJuxChannels::vForEachSharedBlock(cMok, cJux, [](const auto& cFrom, auto& cTo) { vCopyBlock(cTo, cFrom); });
}

void vTakeMokNamesAndLinks(JuxDeviceMemoryInfo& cJux, const MokDeviceMemoryInfo& cMok)
{
    std::memcpy(cJux.ucName, cMok.cName, JuxDeviceMemoryInfo::NAME_BYTES);
    for (uint32_t ulChannel = 0; ulChannel < MokDeviceMemoryInfo::NUM_CHANNELS; ++ulChannel)
    {
        const uint32_t ulJux = MokJuxChannels::ulJuxChannel(ulChannel);
        std::memcpy(cJux.ucChannelNames[ulJux], cMok.ucChannelNames[ulChannel],
                    JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES);
        cJux.ucLinkMasks[ulJux] = cMok.ucLinkMasks[ulChannel];
    }
}
} // namespace

void CJuxDevice::vSetMokScratch(MokProcObjs& cMok) const
{
    auto pcJux = std::make_unique<JuxProcObjs>();
    JuxDeviceMemoryInfo cInfo{};
    vSetDefaultSettings(*pcJux, cInfo, "Name");
    vForEachOffsetBlock(cMok, [](auto& cBlock) { DefaultSettings::vSetDynamics(cBlock, MOK_LEVEL_OFFSET); });
    MokJuxChannels::vForEachSharedBlock(cMok, *pcJux, [](auto& cTo, const auto& cFrom) { vCopyBlock(cTo, cFrom); });
    for (CGEQObj& cGEQ : cMok.m_acGEQ)
        cGEQ.vSetDefaults();
}

void CJuxDevice::vImportMokPresetFile(const std::wstring& strPath)
{
    auto pcMok = std::make_unique<MokProcObjs>();
    vSetMokScratch(*pcMok);
    MokDeviceMemoryInfo cMokInfo{};
    if (!MokSettingsFiles::bReadPresetFile(strPath, cMokInfo, *pcMok))
    {
        bShowMessageBox(SETTINGS_CORRUPT, 0);
        return;
    }
    auto pcImage = std::make_unique<JuxProcObjs>();
    JuxDeviceMemoryInfo cInfo{};
    {
        CDeviceLock cLock(m_cMutex);
        cInfo = m_cMemoryInfo;
    }
    vSetDefaultSettings(*pcImage, cInfo, "Name");
    vTakeMokImage(*pcImage, *pcMok);
    // Only the four inputs a Mok unit has feed the outputs.
    CControlMessage cMute;
    cMute.m_lParameter = 1;
    cMute.m_lValue = 1;
    for (uint32_t ulInput = MokProcObjs::NUM_INPUTS; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
        for (CGainObj& cCrosspoint : pcImage->m_acMatrixGain[ulInput])
            cCrosspoint.pcSetParameter(cMute, false);
    vTakeMokNamesAndLinks(cInfo, cMokInfo);
    vLoadCurrentSettings(cInfo, *pcImage);
}

bool CJuxDevice::vImportMokLibraryFile(const std::wstring& strPath)
{
    auto pcLibrary = std::make_unique<MokSettingsFiles::Library>();
    {
        auto pcScratch = std::make_unique<MokProcObjs>();
        vSetMokScratch(*pcScratch);
        pcLibrary->cImages.vReset(std::move(pcScratch), MokSettingsFiles::LIBRARY_SLOTS);
    }
    // Every stored preset that is not valid is told once.
    if (!MokSettingsFiles::bReadLibraryFile(strPath, *pcLibrary, MokSettingsFiles::ETellInvalid::EACH))
        return false;
    const uint32_t ulPresets = pcLibrary->ulSlots();
    auto pcInfo = std::make_unique<std::array<JuxDeviceMemoryInfo, NUM_PRESETS>>();
    {
        CDeviceLock cLock(m_cMutex);
        for (uint32_t ulPreset = 0; ulPreset < NUM_PRESETS; ++ulPreset)
            (*pcInfo)[ulPreset] = std::as_const(m_cPresetMemoryInfo)[ulPreset];
    }
    CPresetImages<JuxProcObjs, NUM_PRESETS> cImages;
    {
        auto pcDefault = std::make_unique<JuxProcObjs>();
        vSetDefaultImage(*pcDefault);
        cImages.vReset(std::move(pcDefault), NUM_PRESETS);
    }
    for (uint32_t ulPreset = 0; ulPreset < ulPresets; ++ulPreset)
    {
        JuxDeviceMemoryInfo& cInfo = (*pcInfo)[ulPreset];
        const MokDeviceMemoryInfo& cMok = pcLibrary->acInfo[ulPreset];
        vSetDefaultMemoryInfo(cInfo, "Name");
        vTakeMokImage(cImages[ulPreset], std::as_const(pcLibrary->cImages)[ulPreset]);
        vTakeMokNamesAndLinks(cInfo, cMok);
        cInfo.ulSampleRate = cMok.ulSampleRate;
        cInfo.ulReserved1 = cMok.ulDeviceWord;
        cInfo.ulRecallFlags = cMok.ulRecallFlags;
        cInfo.ulReserved2 = 0;
        cInfo.ucMemVersion = cMok.ucMemVersion;
        cInfo.ucRoutingMode = cMok.ucRoutingMode;
        std::fill(std::begin(cInfo.ucReserved3), std::end(cInfo.ucReserved3), 0);
        std::fill_n(cInfo.ucReserved4, CLEARED_RESERVED_BYTES, 0);
    }
    return bTakeLibrary(pcLibrary->abStored, ulPresets, *pcInfo, cImages);
}

void CJuxDevice::vImportMokOutputChannelFile(uint32_t ulChannel, const std::wstring& strPath)
{
    if (ulChannel < JuxProcObjs::NUM_INPUTS || ulChannel >= MAX_CHANNELS)
        return;
    // The file's limiter is read under the Mok offset it was saved under; each linked output takes the level it
    // carries under its own.
    auto pcChannel = std::make_unique<MokSettingsFiles::OutputChannel>();
    {
        CDeviceLock cLock(m_cMutex);
        pcChannel->vTakeOutput(m_cProcObjs, ulChannel, ulChannel - JuxProcObjs::NUM_INPUTS);
    }
    CLimiterObj cMokLimiter;
    cMokLimiter.vApplyLevelOffset(MOK_LEVEL_OFFSET);
    cMokLimiter.vTakeRebased(pcChannel->cLimiter);
    pcChannel->cLimiter = cMokLimiter;
    int32_t lVersion = 0;
    if (!MokSettingsFiles::bReadOutputChannelFile(strPath, *pcChannel, lVersion))
    {
        if (SettingsFileAlerts::bReadsVersion(lVersion, 0, MokSettingsFiles::OUTPUT_CHANNEL_VERSION))
            bShowMessageBox(SETTINGS_CORRUPT, 0);
        return;
    }
    {
        CDeviceLock cLock(m_cMutex);
        for (const uint32_t ulTarget : vecLinkedChannels(ulChannel))
        {
            const uint32_t ulOutput = ulTarget - JuxProcObjs::NUM_INPUTS;
            pcChannel->vGiveOutput(m_cProcObjs, ulTarget, ulOutput);
            m_cProcObjs.m_acOutputGain2[ulOutput].vSetDefaults();
        }
    }
    // This family has no FIR filters: the coefficients stay behind.
    if (!pcChannel->strFIRName.bIsEmpty())
        bShowMessageBox("FIR coefficients not loaded from file", 0);
    {
        CDeviceLock cLock(m_cMutex);
        vQueueSections({SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_DELAYS});
    }
    vRefreshEditorGraphs();
    vRedrawPanel();
    vSettingsReplaced();
}
