/*
 * Builds, saves, loads and recalls the settings of one Wux unit and keeps its output blocks tied
 * to the limits that lock them. The constructor obtains a set of model defaults, from which
 * limits, modules and presets are read until they are written to. Output blocks point at their
 * limits, so vBindLimits has to run again when an image or its limits move; the own hooks and
 * vBindOutputLimits see to that. Readers choose a settings set by number: 0 is the current
 * settings, n the stored preset at index n - 1. Document loads and snapshots are read into copies,
 * which replace the live settings once the read succeeds.
 */
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "devices/CDSPFamilyDeviceEditor.h"
#include "devices/DefaultSettings.h"
#include "devices/FixedField.h"
#include "devices/ModelDefaults.h"
#include "devices/PresetMemoryInfo.h"
#include "devices/RackLogos.h"
#include "devices/SettingsSetArchive.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// Stored after the base device's part. A load takes the settings that follow only when it reads
// this same number.
constexpr int32_t DOCUMENT_VERSION = 1;
// Channels per side. It also splits a channel number into its side and its number there: channel
// 11 is number 3 of the outputs.
constexpr uint32_t NUM_CHANNELS_OF_MODEL = 8;

// A brand's logo comes first; the device type decides only when pchBrandLogo finds none.
const char* pchLogoName(const CDevice& cDevice)
{
    using enum ERackBrand;
    if (const char* pchLogo = pchBrandLogo(cDevice, {QOV, BRELLIN, OSKER, NUV, TANDREL, FUM, DRU, PILSK}))
        return pchLogo;
    return cDevice.m_ulDeviceType == 216 ? "MappelLogoRack" : "KobLogoRack";
}

// The blocks keep the addresses they are given here, so acLimits must live as long as the image or
// until the next binding. Input blocks are left alone, as these limits cover outputs only.
void vBindLimits(WuxProcObjs& cImage, const std::array<WuxOutputLimits, 8>& acLimits)
{
    for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        WuxOutputProcObjs& cOutput = cImage.m_acOutputs[ulOutput];
        const WuxOutputLimits& cLimits = acLimits[ulOutput];
        cOutput.m_cGain.vSetLockInfo(&cLimits.m_cLevel);
        cOutput.m_cDelay.vSetLockInfo(&cLimits.m_cDelay);
        cOutput.m_cHighPass.vSetLockInfo(&cLimits.m_cHighPass);
        cOutput.m_cLowPass.vSetLockInfo(&cLimits.m_cLowPass);
        cOutput.m_cLimiter.vSetLockInfo(&cLimits.m_cLimiter);
        for (uint32_t ulBand = 0; ulBand < WuxOutputProcObjs::NUM_BANDS; ++ulBand)
            cOutput.m_acEQ[ulBand].vSetLockInfo(&cLimits.m_acBands[ulBand]);
    }
}
} // namespace

// Pairs with the extern template declaration in the header, which stops including files from
// instantiating the base class themselves. Without this definition their calls to its non-inline
// members would not link.
template class CDSPFamilyDevice<CWuxDevice, CWuxControlPanel, WuxDeviceInfo, WuxSettings>;

// The base class is initialised before the members, so pchLogoName can already read the device
// type through *this.
CWuxDevice::CWuxDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                       const MACAddress& cMACAddress)
    : CDSPFamilyDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress),
      m_pcPresets(std::make_unique<CPresetStore>()), m_cLogo(pchLogoName(*this))
{
    vSetDefaultSourceSelects(m_cSourceSelects);
    // What every device of a model starts from. Until a preset's own limits change, its image reads its locks
    // from the default extras.
    struct CWuxDefaults
    {
        WuxProcObjs cImage;
        PresetExtras cExtras;
        std::array<WuxDeviceMemoryInfo, NUM_PRESETS> acPresetInfo{};
        std::array<ModuleInfo, NUM_MODULE_SLOTS> acModules;
    };
    const std::shared_ptr<const CWuxDefaults> pcDefaults = pcModelDefaults<CWuxDefaults>(
        ulDeviceType,
        [this](CWuxDefaults& cDefaults)
        {
            vSetDefaultBlocks(cDefaults.cImage);
            // Image and limits sit in the same struct, so the default image's lock pointers stay
            // valid for as long as the image itself does.
            vBindLimits(cDefaults.cImage, cDefaults.cExtras.acOutputLimits);
            for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
                cDefaults.acModules[ulSlot].vSetDefault(ulSlot);
            vDefaultPresetMemoryInfo(cDefaults.acPresetInfo, NUM_PRESETS, &WuxDeviceMemoryInfo::ucName,
                                     [this](WuxDeviceMemoryInfo& cInfo, const std::string& strName)
                                     { vSetDefaultMemoryInfo(cInfo, strName); });
        });
    m_cProcObjs = pcDefaults->cImage;
    vSetDefaultMemoryInfo(m_cMemoryInfo, "Current Settings");
    // The modules, their staged edits and the output limits read as the defaults until first edited or read
    // from the unit; the current image's locks follow the limits to their own copy.
    m_acModules.vReset(pcDefaultsPart(pcDefaults, pcDefaults->acModules));
    m_acStagedModules.vReset(pcDefaultsPart(pcDefaults, pcDefaults->acModules));
    m_abCanExport.fill(1);
    m_acOutputLimits.vReset(pcDefaultsPart(pcDefaults, pcDefaults->cExtras.acOutputLimits));
    m_acLimitsEditCopy.vReset(pcDefaultsPart(pcDefaults, pcDefaults->cExtras.acOutputLimits));
    // An own copy of the limits lies at a new address. Without this hook the current image's
    // outputs would go on reading the shared defaults after an edit.
    m_acOutputLimits.vSetOwnHook([this](const std::array<WuxOutputLimits, 8>& acLimits)
                                 { vBindLimits(m_cProcObjs, acLimits); });
    m_pcPresets->m_cImages.vReset(pcDefaultsPart(pcDefaults, pcDefaults->cImage), NUM_PRESETS);
    m_pcPresets->m_cExtras.vReset(pcDefaultsPart(pcDefaults, pcDefaults->cExtras), NUM_PRESETS);
    m_acPresetMemoryInfo.vReset(pcDefaultsPart(pcDefaults, pcDefaults->acPresetInfo));
    // A preset that takes its own image takes its own extras too, because the image's locks must
    // point at that preset's limits and not at the shared ones.
    m_pcPresets->m_cImages.vSetOwnHook([this](size_t ulPreset, WuxProcObjs& cImage)
                                       { vBindLimits(cImage, m_pcPresets->m_cExtras.cOwn(ulPreset).acOutputLimits); });
    // The counterpart for a write that reaches the extras first. The two hooks call each other, so
    // cOwn must have nothing left to do for a part the preset already owns.
    m_pcPresets->m_cExtras.vSetOwnHook([this](size_t ulPreset, PresetExtras&)
                                       { m_pcPresets->m_cImages.cOwn(ulPreset); });
    // Has to follow the vReset of the output limits, since it points the current image at them and
    // holds the outputs to their ranges.
    vBindOutputLimits();
    m_pcWarningIcon = pcSharedWarningIcon();
}

CModelChannels CWuxDevice::cModelChannelsOf(uint32_t ulDeviceType)
{
    return ulDeviceType == WUX_TYPE ? CModelChannels{NUM_CHANNELS_OF_MODEL, NUM_CHANNELS_OF_MODEL} : CModelChannels{};
}

uint32_t CWuxDevice::ulGetNumModuleSlots()
{
    return m_ulDeviceType == WUX_TYPE ? NUM_MODULE_SLOTS : 0;
}

void CWuxDevice::vReflectOnNewPanel(CWuxControlPanel& cPanel)
{
    vFillPanelModuleLists(cPanel);
}

uint32_t CWuxDevice::ulSelectedModule() const
{
    return m_pcControlPanel ? m_pcControlPanel->ulGetSelectedModule() : 0;
}

bool CWuxDevice::bIsFirmwareUpdateAvailable()
{
    return bIsNewerFirmwareIn(CCore::FIRMWARE_WUX);
}

bool CWuxDevice::bSupportsLockedSettings() const
{
    // Version 0 counts as able to hold locks. For example 100120 gives false, while 100121 and 0
    // give true.
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    return ulVersion == 0 || ulVersion > FIRMWARE_LAST_WITHOUT_LOCKS;
}

uint32_t CWuxDevice::ulGetLoadedModuleCount() const
{
    uint32_t ulCount = 0;
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
        ulCount += bIsModuleSlotUsed(ulSlot) ? 1 : 0;
    return ulCount;
}

bool CWuxDevice::bIsModuleSlotUsed(uint32_t ulSlot) const
{
    // The slot number wraps at eight, so 9 looks at slot 1. A single nonzero GUID byte is enough
    // to make the slot used.
    const GUID& cGUID = m_acModules[ulSlot % NUM_MODULE_SLOTS].m_cGUID;
    return std::any_of(cGUID.begin(), cGUID.end(), [](uint8_t ucByte) { return ucByte != 0; });
}

const WuxProcObjs& CWuxDevice::cGetImage(uint32_t ulPreset) const
{
    // The constness of this method does not pass through the unique_ptr, so as_const is needed to
    // pick the reading lookup. Otherwise merely looking at a preset would give it its own copy of
    // the defaults.
    return ulPreset == 0 ? m_cProcObjs : std::as_const(m_pcPresets->m_cImages).at(ulPreset - 1);
}

WuxProcObjs& CWuxDevice::cGetImage(uint32_t ulPreset)
{
    // A writable reference needs an image of the preset's own, so this overload can end the
    // sharing of the defaults even if the caller changes nothing. Use the const overload for
    // reading.
    return ulPreset == 0 ? m_cProcObjs : m_pcPresets->m_cImages.at(ulPreset - 1);
}

const WuxDeviceMemoryInfo& CWuxDevice::cGetMemoryInfo(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cMemoryInfo : m_acPresetMemoryInfo.at(ulPreset - 1);
}

const std::array<WuxOutputLimits, 8>& CWuxDevice::cGetOutputLimits(uint32_t ulPreset) const
{
    // Read through as_const for the same reason as the image: asking for a preset's limits must
    // not give it its own extras.
    return ulPreset == 0 ? m_acOutputLimits : std::as_const(m_pcPresets->m_cExtras).at(ulPreset - 1).acOutputLimits;
}

const WuxSourceSelects& CWuxDevice::cGetSourceSelects(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cSourceSelects : std::as_const(m_pcPresets->m_cExtras).at(ulPreset - 1).cSourceSelects;
}

// A band keeps its display position in itself, so its slot has to be searched for. A result of 0
// can mean slot 0 or no match; a caller that must tell them apart has to know that the position is
// taken.
uint32_t CWuxDevice::ulGetEQBandAtPosition(uint32_t ulChannel, int32_t lPosition, uint32_t ulPreset) const
{
    // Tested before cGetImage, which subtracts 1 and does no range check here. Sets 0 to 100 pass
    // and 101 is refused.
    if (ulPreset > NUM_PRESETS)
        return 0;
    const WuxProcObjs& cImage = cGetImage(ulPreset);
    auto fnFind = [lPosition](const auto& acBands) -> uint32_t
    {
        for (uint32_t ulBand = 0; ulBand < acBands.size(); ++ulBand)
            if (acBands[ulBand].lGetBandStatus() == CFilterDynObj::BAND_IN_USE &&
                acBands[ulBand].ulGetBandPosition() == lPosition)
                return ulBand;
        return 0;
    };
    if (ulChannel < WuxProcObjs::NUM_INPUTS)
        return fnFind(cImage.m_acInputs[ulChannel].m_acEQ);
    // Outputs follow the inputs in the channel numbering, so channel 10 is output 2. The upper
    // bound keeps the subtraction within the outputs.
    if (ulChannel < MAX_CHANNELS)
        return fnFind(cImage.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS].m_acEQ);
    return 0;
}

namespace
{
template <typename T> uint32_t ulCountAdded(const T& acBands)
{
    return static_cast<uint32_t>(std::count_if(acBands.begin(), acBands.end(),
                                               [](const CFilterDynObj& cBand)
                                               { return cBand.lGetBandStatus() == CFilterDynObj::BAND_IN_USE; }));
}
} // namespace

uint32_t CWuxDevice::ulGetInputEQBandCount(uint32_t ulInput, uint32_t ulPreset) const
{
    if (ulInput >= WuxProcObjs::NUM_INPUTS || ulPreset > NUM_PRESETS)
        return 0;
    // In a const method this picks the const cGetImage, so counting bands leaves an untouched
    // preset on the shared defaults.
    return ulCountAdded(cGetImage(ulPreset).m_acInputs[ulInput].m_acEQ);
}

uint32_t CWuxDevice::ulGetOutputEQBandCount(uint32_t ulOutput, uint32_t ulPreset) const
{
    if (ulOutput >= WuxProcObjs::NUM_OUTPUTS || ulPreset > NUM_PRESETS)
        return 0;
    return ulCountAdded(cGetImage(ulPreset).m_acOutputs[ulOutput].m_acEQ);
}

// The module slots reset here are the device's own, whichever image is passed in. Call
// vSetDefaultImage where they have to stay.
void CWuxDevice::vSetDefaultSettings(WuxProcObjs& cProcObjs, WuxDeviceMemoryInfo& cMemoryInfo,
                                     const std::string& strName)
{
    vSetDefaultImage(cProcObjs, cMemoryInfo, strName);
    vSetDefaultModules();
}

void CWuxDevice::vSetDefaultImage(WuxProcObjs& cProcObjs, WuxDeviceMemoryInfo& cMemoryInfo,
                                  const std::string& strName) const
{
    vSetDefaultBlocks(cProcObjs);
    vSetDefaultMemoryInfo(cMemoryInfo, strName);
}

void CWuxDevice::vSetDefaultBlocks(WuxProcObjs& cProcObjs) const
{
    for (WuxInputProcObjs& cInput : cProcObjs.m_acInputs)
    {
        for (CFilterDynObj& cBand : cInput.m_acEQ)
            cBand.vSetDefaults();
        DefaultSettings::vSetHighPass(cInput.m_cFilter);
        for (CDEQObj& cBand : cInput.m_acDEQ)
            DefaultSettings::vSetDynamics(cBand, WuxCodes::LEVEL_OFFSET);
        DefaultSettings::vSetDynamics(cInput.m_cCompressor, WuxCodes::LEVEL_OFFSET);
        DefaultSettings::vSetMeterFloor(cInput.m_cCompressorMeter);
        cInput.m_cGain.vSetDefaults();
        cInput.m_cDelay.vSetDefaults();
        DefaultSettings::vSetMeterFloor(cInput.m_cLevelMeter);
    }
    // One message serves all mixer gains. It goes to those whose input and output numbers differ
    // in the lowest bit: output 0 gets inputs 1, 3 and so on muted, output 3 gets 0, 2 and so on.
    CControlMessage cMute;
    cMute.m_lParameter = 1;
    cMute.m_lValue = 1;
    for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        WuxOutputProcObjs& cOutput = cProcObjs.m_acOutputs[ulOutput];
        // Comes before the limiter's level offset and the mixer mutes, which are adjustments on
        // top of the plain defaults and would be lost to a later reset.
        cOutput.vSetDefaults();
        cOutput.m_cLimiter.vApplyLevelOffset(WuxCodes::LEVEL_OFFSET);
        // Odd outputs hear the odd mixer inputs, even outputs the even ones.
        for (uint32_t ulInput = 0; ulInput < WuxOutputProcObjs::NUM_MIXER_INPUTS; ++ulInput)
            if ((ulInput ^ ulOutput) & 1)
                cOutput.m_acMixerGain[ulInput].pcSetParameter(cMute, false);
        cOutput.m_alFIRCoefficients.fill(0);
        cOutput.m_strChannelName.vClear();
    }
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
        vApplyDefaultParameters(cProcObjs.m_acRouting[ulSlot], static_cast<int32_t>(ulSlot));
}

void CWuxDevice::vSetDefaultMemoryInfo(WuxDeviceMemoryInfo& cMemoryInfo, const std::string& strName) const
{
    // The order starts as the identity, with slot 3 at position 3.
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
        cMemoryInfo.ucModuleOrder[ulSlot] = static_cast<uint8_t>(ulSlot);
    cMemoryInfo.ucRoutingMode = 0;
    cMemoryInfo.ulSampleRate = WuxDeviceInfo::DEFAULT_SAMPLE_RATE;
    cMemoryInfo.ulFIRFlags = 0;
    cMemoryInfo.ucFIRMode = 0;
    cMemoryInfo.ucFIROutputMask = 0;
    std::fill(std::begin(cMemoryInfo.usFIROutputWords), std::end(cMemoryInfo.usFIROutputWords), 0);
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        // Channel 11 gives number 3 and, being 8 or above, takes its name from the output side;
        // channel 3 gives the same number on the input side.
        const uint32_t ulNumber = ulChannel % NUM_CHANNELS_OF_MODEL;
        vCopyField(cMemoryInfo.ucChannelNames[ulChannel], WuxDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                   DefaultSettings::strSideName(ulChannel < NUM_CHANNELS_OF_MODEL, ulNumber, bHasLetteredOutputs()));
    }
    vCopyField(cMemoryInfo.ucName, WuxDeviceMemoryInfo::NAME_BYTES, strName);
}

void CWuxDevice::vBindOutputLimits()
{
    vBindLimits(m_cProcObjs, m_acOutputLimits);
    // Holding comes after binding because the ranges are those of the limits just bound. Only the
    // current image is held here; preset images are just bound.
    for (WuxOutputProcObjs& cOutput : m_cProcObjs.m_acOutputs)
        cOutput.bHoldToRanges();
    // Presets still on the shared default image need no visit, since that image already points at
    // the default limits.
    m_pcPresets->m_cImages.vForEachOwn([this](size_t ulPreset, WuxProcObjs& cImage)
                                       { vBindLimits(cImage, m_pcPresets->m_cExtras.cOwn(ulPreset).acOutputLimits); });
}

void CWuxDevice::vSerialise(CXPArchive& cArchive)
{
    CDevice::vSerialise(cArchive);
    // Storing writes this value; loading replaces it with the number found in the archive, which
    // is tested further down.
    int32_t lVersion = DOCUMENT_VERSION;
    if (!cArchive.bSerialise(lVersion))
        return;
    if (cArchive.bIsStoring())
    {
        vSerialiseWuxDeviceInfo(m_cDeviceInfo, cArchive);
        m_cProcObjs.vSerialise(cArchive);
        vSerialiseWuxDeviceMemoryInfo(m_cMemoryInfo, cArchive);
        // The count goes ahead of the records, so it must use the same nonzero test as the loop
        // below. If the two differed, a load would read too many or too few records.
        const auto lPresent = static_cast<int32_t>(
            std::count_if(m_abPresetPresent.begin(), m_abPresetPresent.end(), [](uint8_t uc) { return uc != 0; }));
        cArchive.bWrite(lPresent);
        for (int32_t lPreset = 0; lPreset < static_cast<int32_t>(NUM_PRESETS); ++lPreset)
        {
            const auto ulPreset = static_cast<size_t>(lPreset);
            if (m_abPresetPresent[ulPreset] == 0)
                continue;
            // Presets that are not stored are skipped, so each record carries its own index:
            // presets 2 and 7 alone give a count of 2 and indexes 2 and 7.
            cArchive.bWrite(lPreset);
            vSerialiseWuxDeviceMemoryInfo(m_acPresetMemoryInfo[ulPreset], cArchive);
            m_pcPresets->m_cImages[ulPreset].vSerialise(cArchive);
        }
        return;
    }
    if (!cArchive.bIsLoading())
        return;
    if (lVersion == DOCUMENT_VERSION)
    {
        // Read whole into copies first: a damaged record changes nothing.
        WuxDeviceInfo cInfo = m_cDeviceInfo;
        WuxDeviceMemoryInfo cMemoryInfo = m_cMemoryInfo;
        auto pcProcObjs = std::make_unique<WuxProcObjs>(m_cProcObjs);
        vSerialiseWuxDeviceInfo(cInfo, cArchive);
        pcProcObjs->vSerialise(cArchive);
        // An earlier build kept what units reported as it came; the outputs take no more than their limits allow.
        vBindLimits(*pcProcObjs, m_acOutputLimits);
        // Works only after the binding above, which supplies the ranges. No limits are read from
        // the document here, so the ones this device already holds apply.
        pcProcObjs->vHoldToRanges();
        vSerialiseWuxDeviceMemoryInfo(cMemoryInfo, cArchive);
        struct CReadPreset
        {
            uint32_t ulIndex;
            WuxDeviceMemoryInfo cInfo;
            std::unique_ptr<WuxProcObjs> pcProcObjs;
        };
        std::vector<CReadPreset> cPresets;
        uint32_t ulCount = 0;
        if (cArchive.bReadCount(ulCount, SettingsSetArchive::MIN_PRESET_RECORD_SIZE))
        {
            for (uint32_t ulRecord = 0; ulRecord < ulCount && cArchive.bIsGood(); ++ulRecord)
            {
                int32_t lIndex = -1;
                if (!cArchive.bRead(lIndex) || lIndex < 0 || lIndex >= static_cast<int32_t>(NUM_PRESETS))
                {
                    // An index outside 0 to 99 fails the whole archive, not just this record. The
                    // bIsGood test before the commit then drops everything read so far, including
                    // the current settings.
                    cArchive.vSetFailed();
                    break;
                }
                const auto ulIndex = static_cast<uint32_t>(lIndex);
                CReadPreset cPreset{ulIndex, m_acPresetMemoryInfo[ulIndex],
                                    std::make_unique<WuxProcObjs>(m_pcPresets->m_cImages[ulIndex])};
                vSerialiseWuxDeviceMemoryInfo(cPreset.cInfo, cArchive);
                cPreset.pcProcObjs->vSerialise(cArchive);
                // Records count presets from 0 but cGetOutputLimits counts sets from 1, so index 0
                // asks for set 1. Set 0 would give the limits of the current settings.
                vBindLimits(*cPreset.pcProcObjs, cGetOutputLimits(ulIndex + 1));
                cPreset.pcProcObjs->vHoldToRanges();
                cPresets.push_back(std::move(cPreset));
            }
        }
        // Nothing that was read into the copies reaches the device before this point.
        if (cArchive.bIsGood())
        {
            m_cDeviceInfo = cInfo;
            // The device's MAC address has to match the one in the information just taken. The
            // length is that of the destination, so ucMAC must hold at least as many bytes.
            std::memcpy(m_cMACAddress.data(), m_cDeviceInfo.ucMAC, m_cMACAddress.size());
            m_cProcObjs = *pcProcObjs;
            m_cMemoryInfo = cMemoryInfo;
            // Taken in file order, so the later of two records with one index wins. Presets the
            // file does not name keep their contents and their present flag.
            for (const CReadPreset& cPreset : cPresets)
            {
                m_abPresetPresent[cPreset.ulIndex] = 1;
                m_acPresetMemoryInfo[cPreset.ulIndex] = cPreset.cInfo;
                m_pcPresets->m_cImages[cPreset.ulIndex] = *cPreset.pcProcObjs;
            }
            const uint32_t ulRate = m_cDeviceInfo.ulSampleRate;
            vIfPanelBuilt<CWuxControlPanel>([ulRate](CWuxControlPanel& cPanel) { cPanel.vSetSampleRate(ulRate); });
        }
    }
    // Also reached when the records were damaged or the version was another one, so the panel goes
    // to the input page either way.
    vRunOnBuiltPanel([](CWuxControlPanel& cPanel) { cPanel.vSetPage(CWuxControlPanel::PAGE_INPUT_PROC); });
}

void CWuxDevice::vRecallSnapshot(const CSnapshotEntry& cEntry)
{
    {
        // Read whole into a copy first, under the mutex the unit's reports take: a damaged entry changes nothing.
        CDeviceLock cLock(m_cMutex);
        WuxDeviceMemoryInfo cMemoryInfo = m_cMemoryInfo;
        auto pcProcObjs = std::make_unique<WuxProcObjs>(m_cProcObjs);
        // The copy is bound to the current limits before the entry is read into it, so its output
        // blocks already answer to them when it becomes the current image.
        vBindLimits(*pcProcObjs, m_acOutputLimits);
        const bool bRead =
            SettingsSetArchive::bReadSnapshot(cEntry, *pcProcObjs, cMemoryInfo, vSerialiseWuxDeviceMemoryInfo);
        if (bRead)
        {
            m_cMemoryInfo = cMemoryInfo;
            m_cProcObjs = *pcProcObjs;
        }
        // From here on the steps run even if the entry could not be read: the bypass state ends
        // and the current settings, changed or not, are queued for the unit.
        vEndOldSettings();
        // The entry brings the failover sources of the module slots as well.
        vQueueCurrentSettings(ESources::MODULES);
        // The settings no longer come from a stored preset, so the byte is set to 0.
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    // The block above has ended, so the lock taken there is released before the editor and the
    // panels are refreshed.
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CWuxDevice::vEndOldSettings()
{
    // Flags and masks describe bands of the settings being replaced. Left set, they would be taken
    // for a bypass of bands in the new ones.
    m_abEQBypassAll.fill(0);
    m_aulEQBypassMask.fill(0);
}

void CWuxDevice::vRefreshPanel()
{
    vRefreshEditorGraphs();
    // Setting the page that is already current makes the panel show it afresh with the new values;
    // the user stays on the same page.
    vRunOnBuiltPanel([](CWuxControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

void CWuxDevice::vRefreshSystemPage()
{
    // The lambda gets the panel ID by value and uses g_pcCore, so it touches no member of the
    // device and does not depend on when it is run.
    const uint64_t ulPanelID = ulGetPanelID();
    vRunOnBuiltPanel(
        [ulPanelID](CWuxControlPanel& cPanel)
        {
            // Tested inside the lambda, so it goes by the page shown when the work runs. On
            // another page nothing is laid out again or redrawn.
            if (cPanel.ulGetCurrentPage() != CWuxControlPanel::PAGE_SYSTEM)
                return;
            cPanel.vSetPage(CWuxControlPanel::PAGE_SYSTEM);
            if (g_pcCore != nullptr)
                g_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulPanelID, 0);
        });
}
