/*
 * Sets up a unit's settings copy with defaults, clears state that ends with a connection or a
 * recall, and turns stored settings into messages for the unit. Construction fills the current
 * image and the presets through the same two routines that vInitSettings combines, one for the
 * image and one for its memory information. On the sending side, vQueueSettingsSet asks
 * pcBuildPresetDataMessage for one message per section, which finds its data through cGetImage and
 * cGetMemoryInfo. Those lookups take 0 as the current settings and count presets from 1.
 */
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "devices/CDSPFamilyDeviceEditor.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DefaultSettings.h"
#include "devices/FixedField.h"
#include "devices/ModelSettingsDefaults.h"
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
// A firmware that reports itself under the number of an older release.
constexpr uint32_t FIRMWARE_MISNUMBERED = 200154;
constexpr uint32_t FIRMWARE_MISNUMBERED_AS = 200076;
} // namespace

// Pairs with the extern template declaration in the header, which keeps other sources from
// instantiating the family base themselves. Its non-inline members are generated here, so removing
// this line would leave them undefined at link time.
template class CDSPFamilyDevice<CTarskDevice, CTarskControlPanel, TarskDeviceInfo, TarskSettings>;

// The base class is built before m_cLogo, so its initializer can already call bIsNuvDevice().
CTarskDevice::CTarskDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                           const MACAddress& cMACAddress)
    : CDSPFamilyDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress),
      m_cLogo(bIsNuvDevice() ? "NuvLogoRack" : "KobLogoRack")
{
    // The presets beyond those offered keep a blank image at the default sample rate.
    vTakeModelDefaults(
        ulDeviceType, cCurrentSettings(), m_cPresetImages, m_acPresetMemoryInfo, NUM_USER_PRESETS,
        &TarskDeviceMemoryInfo::ucName,
        [this](TarskProcObjs& cImage, std::array<TarskDeviceMemoryInfo, NUM_PRESETS>& acPresetInfo)
        {
            // The sample rate goes into all 100 memory entries here, while names, masks and
            // channel names come from vInitMemoryInfo.
            vInitImage(cImage);
            for (TarskDeviceMemoryInfo& cInfo : acPresetInfo)
                cInfo.ulSampleRate = TarskDeviceInfo::DEFAULT_SAMPLE_RATE;
        },
        [this](TarskDeviceMemoryInfo& cInfo, const std::string& strName) { vInitMemoryInfo(cInfo, strName); });
    vInitNetworkInputNames(m_astrNetworkInputNames);
    m_pcWarningIcon = pcSharedWarningIcon();
}

void CTarskDevice::vInitSettings(TarskProcObjs& cProcObjs, TarskDeviceMemoryInfo& cMemoryInfo,
                                 const std::string& strName) const
{
    // The image and its memory information are separate defaults: neither call touches the other's
    // data, so a caller wanting a complete settings set needs both.
    vInitImage(cProcObjs);
    vInitMemoryInfo(cMemoryInfo, strName);
}

void CTarskDevice::vInitImage(TarskProcObjs& cProcObjs) const
{
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        cProcObjs.m_acOutputGain[ulOutput].vSetDefaults();
        cProcObjs.m_acEQGain[ulOutput].vSetDefaults();
        cProcObjs.m_acDelay[ulOutput].vSetDefaults();
        DefaultSettings::vSetMeterFloor(cProcObjs.m_acLevelMeter[ulOutput]);
        DefaultSettings::vSetBands(cProcObjs.m_acEQ[ulOutput], DefaultSettings::OUTPUT_BAND_FREQUENCIES);
        DefaultSettings::vSetCrossover(cProcObjs.m_acHighPass[ulOutput], cProcObjs.m_acLowPass[ulOutput]);
        DefaultSettings::vSetDynamics(cProcObjs.m_acLimiter[ulOutput], TarskCodes::LIMITER_LEVEL_OFFSET);
        // Network input gains are set inside the output loop, which reaches them all only because
        // there are as many network inputs as outputs, 16 each. Should the counts ever differ, the
        // gains need a loop of their own.
        cProcObjs.m_acNetworkInputGain[ulOutput].vSetDefaults();
        // The flag passed is false just where input and output have the same index: input 3 to
        // output 3 gets false, input 3 to output 4 gets true.
        for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
            DefaultSettings::vSetCrosspoint(cProcObjs.m_acCrosspoint[ulInput][ulOutput], ulInput != ulOutput);
    }
}

void CTarskDevice::vInitMemoryInfo(TarskDeviceMemoryInfo& cMemoryInfo, const std::string& strName) const
{
    cMemoryInfo.ucNamingByte = 0;
    cMemoryInfo.ulSampleRate = TarskDeviceInfo::DEFAULT_SAMPLE_RATE;
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        // Each mask starts with only the output's own bit, so no output is linked with another:
        // output 3 gets 1 << 3 = 8.
        cMemoryInfo.ulLinkMasks[ulOutput] = 1u << ulOutput;
        cMemoryInfo.ulMasks2[ulOutput] = 1u << ulOutput;
        cMemoryInfo.ulMasks3[ulOutput] = 1u << ulOutput;
        vCopyField(cMemoryInfo.ucChannelNames[ulOutput], TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                   DefaultSettings::strSideName(false, ulOutput, bHasLetteredOutputs()));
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
    // The base class ends the connection first. The mutex is then held just for clearing the mute
    // word and is released before the core's panel list is searched.
    CDSPDevice::vGoOffline();
    vEndTarskLibraryProgress(*this);
    {
        CDeviceLock cLock(m_cMutex);
        m_ulFireAlarmMute = 0;
    }
    const std::vector<CBaseControlPanel*>& cOpen = m_pcCore->cGetOpenPanels();
    // The redraw is posted as a UI message instead of being done here, and only when this device's
    // panel is among the open ones.
    if (std::find(cOpen.begin(), cOpen.end(), m_pcControlPanel.get()) != cOpen.end())
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

uint32_t CTarskDevice::ulGetDefaultBandFrequency(uint32_t ulBand)
{
    return DefaultSettings::OUTPUT_BAND_FREQUENCIES.at(ulBand);
}

CModelChannels CTarskDevice::cModelChannelsOf(uint32_t ulDeviceType)
{
    return {.ulOutputs = eGetDeviceFamily(ulDeviceType) == EDeviceFamily::Tarsk ? NUM_OUTPUTS : 0,
            .ulNetworkInputs = NUM_NETWORK_INPUTS};
}

void CTarskDevice::vReflectOnNewPanel(CTarskControlPanel& cPanel)
{
    cPanel.vSetShowGlobalEQ(m_bShowGlobalEQ);
    if (m_ulDeviceType == PRESET_PAGE_MODEL && bIsLocked())
        cPanel.vSetPage(CTarskControlPanel::PAGE_LOCKED);
}

uint32_t CTarskDevice::ulGetFirmwareVersion()
{
    // Only the answer is mapped: a stored 200154 is returned as 200076, any other number
    // unchanged. Code that reads m_cDeviceInfo.ulFirmwareVersion directly still sees the number
    // the unit reported.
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
    // Preset number 1 is index 0 and number 30 is index 29. Methods such as vRecallPreset count
    // from 0, so their index needs 1 added before it is passed here.
    return ulPreset == 0 ? m_cProcObjs : m_cPresetImages.at(ulPreset - 1);
}

const TarskDeviceMemoryInfo& CTarskDevice::cGetMemoryInfo(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cMemoryInfo : m_acPresetMemoryInfo.at(ulPreset - 1);
}

void CTarskDevice::vSerialise(CXPArchive& cArchive)
{
    // The order of these calls is the order of the document. Stored presets follow only when the
    // head reports success, but a built panel returns to its main page either way.
    CDevice::vSerialise(cArchive);
    if (SettingsSetArchive::bSerialiseDocumentHead(*this, cArchive, vSerialiseTarskDeviceInfo))
        SettingsSetArchive::vSerialiseStoredPresets(cArchive, m_cPresetImages, m_acPresetMemoryInfo, m_abPresetValid,
                                                    NUM_USER_PRESETS, vSerialiseTarskDeviceMemoryInfo);
    vRunOnBuiltPanel([](CTarskControlPanel& cPanel) { cPanel.vSetPage(CTarskControlPanel::PAGE_MAIN); });
}

void CTarskDevice::vEndOldSettings()
{
    // Only the record of the bypass is dropped; the bands in the current image are not changed.
    // State and masks are cleared together because a mask has meaning only while its output's
    // bypass is on.
    m_aucOutputState.fill(0);
    m_aulOutputMasks.fill(0);
}

void CTarskDevice::vShowRecalledSnapshot()
{
    vRedrawBuiltPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vRefreshEQGraphs(); });
}

void CTarskDevice::vQueueSettingsSet(uint32_t ulPreset)
{
    // Eleven messages are queued, the memory information ahead of the ten sections. The u suffixes
    // keep the list to one element type, which the braced list needs.
    for (const uint32_t ulSection : {SECTION_MEMORY_INFO, 0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u})
        vAddCommsMessage(pcBuildPresetDataMessage(ulPreset, ulSection));
}

std::unique_ptr<CCommsMessage> CTarskDevice::pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const
{
    // Preset numbers 31 to 100 have an image but are refused here, since only the 30 offered go to
    // the unit. Sections 10 to 124 and those above 125 give null as well.
    if (ulPreset > NUM_USER_PRESETS || (ulSection >= NUM_SECTIONS && ulSection != SECTION_MEMORY_INFO))
        return nullptr;
    const TarskProcObjs& cImage = cGetImage(ulPreset);
    // The byte count and the walk over the blocks both depend on ulSection and must describe the
    // same layout, so a change to a section's blocks has to reach both.
    return pcBuildSettingsSetMessage(
        ulPreset, ulSection, SECTION_MEMORY_INFO, cGetMemoryInfo(ulPreset), ulTarskSectionBytes(ulSection),
        [&cImage, ulSection](auto fnBlock) { vWalkTarskSection(cImage, ulSection, fnBlock); }, SECTION_TIMEOUT_MS);
}
