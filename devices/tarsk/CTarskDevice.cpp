#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "devices/CDSPFamilyDeviceEditor.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FixedField.h"
#include "devices/ModelDefaults.h"
#include "devices/PresetMemoryInfo.h"
#include "devices/ProcessorSettings.h"
#include "devices/ProcessorSysMonTile.h"
#include "devices/tarsk/TarskCodes.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "devices/tarsk/TarskSections.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t METER_FLOOR = -6000;
// A firmware that reports itself under the number of an older release.
constexpr uint32_t FIRMWARE_MISNUMBERED = 200154;
constexpr uint32_t FIRMWARE_MISNUMBERED_AS = 200076;

constexpr std::array<uint32_t, TarskProcObjs::EQ_BANDS> EQ_FREQUENCIES = {
    3175, 4375, 6250, 8750, 12500, 17500, 25000, 35000, 50000, 70000, 100000, 140000, 200000, 280000, 400000, 560000};

// What every device of a model starts from.
struct CTarskDefaults
{
    TarskProcObjs cImage;
    std::array<TarskDeviceMemoryInfo, CTarskDevice::NUM_PRESETS> acPresetInfo{};
};
} // namespace

template class CDSPFamilyDevice<CTarskDevice, CTarskControlPanel, TarskDeviceInfo>;

CTarskDevice::CTarskDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                           const MACAddress& cMACAddress)
    : CDSPFamilyDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress),
      m_cLogo(bIsNuvDevice() ? "NuvLogoRack" : "KobLogoRack")
{
    // The current settings and the presets offered start from the model's default image; the presets beyond
    // those offered keep a blank image.
    const std::shared_ptr<const CTarskDefaults> pcDefaults = pcModelDefaults<CTarskDefaults>(
        ulDeviceType,
        [this](CTarskDefaults& cDefaults)
        {
            vInitImage(cDefaults.cImage);
            for (TarskDeviceMemoryInfo& cInfo : cDefaults.acPresetInfo)
                cInfo.ulSampleRate = TarskDeviceInfo::DEFAULT_SAMPLE_RATE;
            vDefaultPresetMemoryInfo(cDefaults.acPresetInfo, NUM_USER_PRESETS, &TarskDeviceMemoryInfo::ucName,
                                     [this](TarskDeviceMemoryInfo& cInfo, const std::string& strName)
                                     { vInitMemoryInfo(cInfo, strName); });
        });
    m_cCurrentProcObjs = pcDefaults->cImage;
    m_cPresetImages.vReset(pcDefaultsPart(pcDefaults, pcDefaults->cImage), NUM_USER_PRESETS);
    m_acPresetMemoryInfo.vReset(pcDefaultsPart(pcDefaults, pcDefaults->acPresetInfo));
    vInitMemoryInfo(m_cCurrentMemoryInfo, "Current Settings");
    vInitNetworkInputNames(m_astrNetworkInputNames);
    m_pcWarningIcon = pcSharedWarningIcon();
}

CTarskDevice::~CTarskDevice() = default;

void CTarskDevice::vInitSettings(TarskProcObjs& cProcObjs, TarskDeviceMemoryInfo& cMemoryInfo,
                                 const std::string& strName) const
{
    vInitImage(cProcObjs);
    vInitMemoryInfo(cMemoryInfo, strName);
}

void CTarskDevice::vInitImage(TarskProcObjs& cProcObjs) const
{
    CControlMessage cMeterFloor;
    cMeterFloor.m_lValue2 = METER_FLOOR;
    CControlMessage cMute;
    cMute.m_lParameter = 1;
    cMute.m_lValue = 1;
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        cProcObjs.m_acOutputGain[ulOutput].vSetDefaults();
        cProcObjs.m_acEQGain[ulOutput].vSetDefaults();
        cProcObjs.m_acDelay[ulOutput].vSetDefaults();
        cProcObjs.m_acLevelMeter[ulOutput].pcSetParameter(cMeterFloor, false);
        for (uint32_t ulBand = 0; ulBand < TarskProcObjs::EQ_BANDS; ++ulBand)
            cProcObjs.m_acEQ[ulOutput][ulBand].vSetDefaultsAtFrequency(EQ_FREQUENCIES[ulBand]);
        // The whole block first, so that a reset leaves no lock or gain of the old settings behind.
        cProcObjs.m_acHighPass[ulOutput].vSetDefaults();
        cProcObjs.m_acHighPass[ulOutput].vSetHighPassDefaults();
        cProcObjs.m_acLowPass[ulOutput].vSetDefaults();
        cProcObjs.m_acLowPass[ulOutput].vSetLowPassDefaults();
        cProcObjs.m_acLimiter[ulOutput].vSetDefaults();
        cProcObjs.m_acLimiter[ulOutput].vApplyLevelOffset(TarskCodes::LIMITER_LEVEL_OFFSET);
        cProcObjs.m_acNetworkInputGain[ulOutput].vSetDefaults();
        for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
        {
            CGainObj& cCrosspoint = cProcObjs.m_acCrosspoint[ulInput][ulOutput];
            cCrosspoint.vSetDefaults();
            if (ulInput != ulOutput)
                cCrosspoint.pcSetParameter(cMute, false);
        }
    }
}

void CTarskDevice::vInitMemoryInfo(TarskDeviceMemoryInfo& cMemoryInfo, const std::string& strName) const
{
    cMemoryInfo.ucNamingByte = 0;
    cMemoryInfo.ulSampleRate = TarskDeviceInfo::DEFAULT_SAMPLE_RATE;
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        cMemoryInfo.ulLinkMasks[ulOutput] = 1u << ulOutput;
        cMemoryInfo.ulMasks2[ulOutput] = 1u << ulOutput;
        cMemoryInfo.ulMasks3[ulOutput] = 1u << ulOutput;
        const std::string strChannel = bHasLetteredOutputs()
                                           ? std::string("Output ") + static_cast<char>('A' + ulOutput)
                                           : "Output " + std::to_string(ulOutput + 1);
        vCopyField(cMemoryInfo.ucChannelNames[ulOutput], TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES, strChannel);
    }
    vCopyField(cMemoryInfo.ucName, TarskDeviceMemoryInfo::NAME_BYTES, strName);
}

void CTarskDevice::vInitNetworkInputNames(std::array<std::string, NUM_NETWORK_INPUTS>& astrNames)
{
    for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
        astrNames[ulInput] = "Dante In " + std::to_string(ulInput + 1);
}

void CTarskDevice::vGoOffline()
{
    CDSPDevice::vGoOffline();
    vEndTarskLibraryProgress(*this);
    {
        CDeviceLock cLock(m_cMutex);
        m_ulFireAlarmMute = 0;
    }
    const std::vector<CBaseControlPanel*>& cOpen = m_pcCore->cGetOpenPanels();
    if (std::find(cOpen.begin(), cOpen.end(), m_pcControlPanel.get()) != cOpen.end())
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

uint32_t CTarskDevice::ulGetDefaultBandFrequency(uint32_t ulBand)
{
    return EQ_FREQUENCIES.at(ulBand);
}

uint32_t CTarskDevice::ulGetNumOutputs()
{
    return eGetDeviceFamily(m_ulDeviceType) == EDeviceFamily::Tarsk ? NUM_OUTPUTS : 0;
}

void CTarskDevice::vReflectOnNewPanel(CTarskControlPanel& cPanel)
{
    cPanel.vSetShowGlobalEQ(m_bShowGlobalEQ);
    if (m_ulDeviceType == PRESET_PAGE_MODEL && bIsLocked())
        cPanel.vSetPage(CTarskControlPanel::PAGE_LOCKED);
}

uint32_t CTarskDevice::ulGetFirmwareVersion()
{
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    return ulVersion == FIRMWARE_MISNUMBERED ? FIRMWARE_MISNUMBERED_AS : ulVersion;
}

bool CTarskDevice::bIsFirmwareUpdateAvailable()
{
    return bIsNewerFirmwareIn(CCore::FIRMWARE_TARSK);
}

uint32_t CTarskDevice::ulGetCurrentPreset()
{
    return ulPresetFromCurrentByte(m_cDeviceInfo.ucCurrentPreset, NUM_PRESETS);
}

const TarskProcObjs& CTarskDevice::cGetImage(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cCurrentProcObjs : m_cPresetImages.at(ulPreset - 1);
}

const TarskDeviceMemoryInfo& CTarskDevice::cGetMemoryInfo(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cCurrentMemoryInfo : m_acPresetMemoryInfo.at(ulPreset - 1);
}

void CTarskDevice::vSerialise(CXPArchive& cArchive)
{
    CDevice::vSerialise(cArchive);
    vSerialiseProcessorDocument(*this, cArchive, NUM_USER_PRESETS, vSerialiseTarskDeviceInfo,
                                vSerialiseTarskDeviceMemoryInfo);
    vRunOnBuiltPanel([](CTarskControlPanel& cPanel) { cPanel.vSetPage(CTarskControlPanel::PAGE_MAIN); });
}

std::unique_ptr<CSnapshotEntry> CTarskDevice::pcCreateSnapshot()
{
    return pcCreateProcessorSnapshot(*this, vSerialiseTarskDeviceMemoryInfo);
}

void CTarskDevice::vRecallSnapshot(const CSnapshotEntry& cEntry)
{
    {
        // Read whole into a copy first, under the mutex the unit's reports take: a damaged entry changes nothing
        // and sends nothing.
        CDeviceLock cLock(m_cMutex);
        TarskDeviceMemoryInfo cMemoryInfo;
        auto pcProcObjs = std::make_unique<TarskProcObjs>();
        if (!bReadProcessorSnapshot(*this, cEntry, vSerialiseTarskDeviceMemoryInfo, cMemoryInfo, *pcProcObjs))
            return;
        m_cCurrentMemoryInfo = cMemoryInfo;
        m_cCurrentProcObjs = *pcProcObjs;
        m_aucOutputState.fill(0);
        m_aulOutputMasks.fill(0);
        vQueueSettingsSet(0);
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    // The settings were replaced whole: the EQ curves are computed afresh.
    vRedrawBuiltPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vRefreshEQGraphs(); });
}

void CTarskDevice::vQueueSettingsSet(uint32_t ulPreset)
{
    for (const uint32_t ulSection : {SECTION_MEMORY_INFO, 0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u})
        vAddCommsMessage(pcBuildPresetDataMessage(ulPreset, ulSection));
}

std::unique_ptr<CCommsMessage> CTarskDevice::pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const
{
    if (ulPreset > NUM_USER_PRESETS || (ulSection >= NUM_SECTIONS && ulSection != SECTION_MEMORY_INFO))
        return nullptr;
    const TarskProcObjs& cImage = cGetImage(ulPreset);
    return pcBuildSettingsSetMessage(
        ulPreset, ulSection, SECTION_MEMORY_INFO, cGetMemoryInfo(ulPreset), ulTarskSectionBytes(ulSection),
        [&cImage, ulSection](auto fnBlock) { vWalkTarskSection(cImage, ulSection, fnBlock); }, SECTION_TIMEOUT_MS);
}
