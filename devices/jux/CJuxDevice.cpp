/*
 * Gives a Jux device its default settings, answers what each model's channels are, and turns its
 * settings sets into document data and messages for the unit. The constructor fills the current
 * settings and the presets through the same default routines, so a new device is complete before
 * anything is loaded or received. Settings sets go by number, 0 for the current settings and 1 to
 * 100 for the presets. Saving and loading run through one serialising path, while sending walks a
 * set section by section and reads straight from the device's own images.
 */
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "devices/CDSPFamilyDeviceEditor.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DefaultSettings.h"
#include "devices/FixedField.h"
#include "devices/ModelSettingsDefaults.h"
#include "devices/ProcessorSettings.h"
#include "devices/SettingsSetArchive.h"
#include "devices/jux/JuxCodes.h"
#include "devices/jux/JuxSections.h"
#include "panels/jux/CJuxControlPanel.h"

#include <algorithm>
#include <cstring>

// The header declares this instantiation extern, so sources that include it link to the one
// emitted here.
template class CDSPFamilyDevice<CJuxDevice, CJuxControlPanel, JuxDeviceInfo, JuxSettings>;

CJuxDevice::CJuxDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                       const MACAddress& cMACAddress)
    : CDSPFamilyDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress),
      m_cLogo(bIsQovDevice()   ? "QovLogoSmall"
              : bIsNuvDevice() ? "NuvLogoRack"
                               : "KobLogoRack")
{
    // The image callback ignores its second argument because the memory information has a callback
    // of its own, which also receives the name for the set.
    vTakeModelDefaults(
        ulDeviceType, cCurrentSettings(), m_cPresetImages, m_cPresetMemoryInfo, NUM_PRESETS,
        &JuxDeviceMemoryInfo::ucName, [this](JuxProcObjs& cImage, auto&) { vSetDefaultImage(cImage); },
        [this](JuxDeviceMemoryInfo& cInfo, const std::string& strName) { vSetDefaultMemoryInfo(cInfo, strName); });
    vSetDefaultNetworkChannelNames();
    m_pcWarningIcon = pcSharedWarningIcon();
}

void CJuxDevice::vSetDefaultSettings(JuxProcObjs& cProcObjs, JuxDeviceMemoryInfo& cMemoryInfo,
                                     const std::string& strName) const
{
    vSetDefaultImage(cProcObjs);
    vSetDefaultMemoryInfo(cMemoryInfo, strName);
}

void CJuxDevice::vSetDefaultImage(JuxProcObjs& cProcObjs) const
{
    const bool bLettered = bHasLetteredOutputs();
    // Only equal numbers are open: input 2 feeds output 2 and is muted into the other outputs.
    const auto fnMuted = [](uint32_t ulInput, uint32_t ulOutput) { return ulInput != ulOutput; };
    // The limiter offset is picked per output: outputs 0 to 3 of a lettered model take their own,
    // while outputs 4 to 7, and all outputs of other models, take the common level offset.
    DefaultSettings::vSetChannelBlocks(
        cProcObjs, DefaultSettings::INPUT_BAND_FREQUENCIES, DefaultSettings::OUTPUT_BAND_FREQUENCIES,
        JuxCodes::LEVEL_OFFSET, JuxCodes::LEVEL_OFFSET,
        [bLettered](uint32_t ulOutput)
        { return ulOutput < 4 && bLettered ? JuxCodes::LETTERED_LIMITER_OFFSET : JuxCodes::LEVEL_OFFSET; },
        fnMuted);
    for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
        DefaultSettings::vSetMeterFloor(cProcObjs.m_acCompressorMeter[ulInput]);
    for (uint32_t ulOutput = 0; ulOutput < JuxProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        cProcObjs.m_acOutputGain2[ulOutput].vSetDefaults();
        // The network matrix starts with the same diagonal as the local one.
        for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
            DefaultSettings::vSetCrosspoint(cProcObjs.m_acNetworkMatrixGain[ulInput][ulOutput],
                                            fnMuted(ulInput, ulOutput));
    }
}

void CJuxDevice::vSetDefaultMemoryInfo(JuxDeviceMemoryInfo& cMemoryInfo, const std::string& strName) const
{
    cMemoryInfo.ucRoutingMode = 0;
    cMemoryInfo.ulSampleRate = JuxDeviceInfo::DEFAULT_SAMPLE_RATE;
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        // Link bits count within a side, not across all channels: channel 10 is output 2, so its
        // mask is 1 << 2 = 0x04. Each channel starts linked with itself alone.
        const auto ucMask = static_cast<uint8_t>(1u << (ulChannel % 8));
        cMemoryInfo.ucLinkMasks[ulChannel] = ucMask;
        cMemoryInfo.ucMasks2[ulChannel] = ucMask;
        cMemoryInfo.ucMasks3[ulChannel] = ucMask;
        const bool bInput = ulChannel < JuxProcObjs::NUM_INPUTS;
        // Numbers restart at 0 for the outputs, so channel 8 is named as output 0.
        const uint32_t ulNumber = bInput ? ulChannel : ulChannel - JuxProcObjs::NUM_INPUTS;
        vCopyField(cMemoryInfo.ucChannelNames[ulChannel], JuxDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                   DefaultSettings::strChannelName(bInput ? "Input" : "Output", ulNumber, bHasLetteredOutputs()));
    }
    vCopyField(cMemoryInfo.ucName, JuxDeviceMemoryInfo::NAME_BYTES, strName);
}

void CJuxDevice::vSetDefaultNetworkChannelNames()
{
    for (uint32_t ulName = 0; ulName < NUM_NETWORK_NAMES; ++ulName)
    {
        // Names count from 1: index 0 gives "Dante In 1", index 15 "Dante In 16".
        m_strNetworkInputNames[ulName] = "Dante In " + std::to_string(ulName + 1);
        m_strNetworkOutputNames[ulName] = "Dante Out " + std::to_string(ulName + 1);
    }
}

uint32_t CJuxDevice::ulGetInputBandFrequency(uint32_t ulBand)
{
    // The checked at() throws for a band beyond the table instead of reading past it.
    return DefaultSettings::INPUT_BAND_FREQUENCIES.at(ulBand);
}

uint32_t CJuxDevice::ulGetOutputBandFrequency(uint32_t ulBand)
{
    return DefaultSettings::OUTPUT_BAND_FREQUENCIES.at(ulBand);
}

CModelChannels CJuxDevice::cModelChannelsOf(uint32_t ulDeviceType)
{
    // This test comes first because the last return catches every remaining type code and would
    // give another family's device Jux channels.
    if (eGetDeviceFamily(ulDeviceType) != EDeviceFamily::Jux)
        return {};
    // Model 508 has no network channels, hence the two zeros.
    if (ulDeviceType == 508)
        return {8, 8, 0, 0};
    if (ulDeviceType == 501 || ulDeviceType == 506)
        return {8, 8, 8, 8};
    return {4, 8, 8, 8};
}

void CJuxDevice::vReflectOnNewPanel(CJuxControlPanel& cPanel)
{
    cPanel.vSetShowGlobalEQ(m_bShowGlobalEQ);
}

bool CJuxDevice::bIsFirmwareUpdateAvailable()
{
    return bIsNewerFirmwareIn(CCore::FIRMWARE_PELMO);
}

const JuxProcObjs& CJuxDevice::cGetImage(uint32_t ulPreset) const
{
    // Preset 1 is at index 0 and preset 100 at index 99. Callers keep the number within 0 to 100.
    return ulPreset == 0 ? m_cProcObjs : m_cPresetImages.at(ulPreset - 1);
}

const JuxDeviceMemoryInfo& CJuxDevice::cGetMemoryInfo(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cMemoryInfo : m_cPresetMemoryInfo.at(ulPreset - 1);
}

void CJuxDevice::vSerialise(CXPArchive& cArchive)
{
    CDevice::vSerialise(cArchive);
    const bool bRead = SettingsSetArchive::bSerialiseDocumentHead(*this, cArchive, vSerialiseJuxDeviceInfo);
    // The presets follow the head in the archive, so they are read only when the head was
    // accepted; otherwise the read position means nothing to them.
    if (bRead)
        SettingsSetArchive::vSerialiseStoredPresets(cArchive, m_cPresetImages, m_cPresetMemoryInfo, m_bPresetPresent,
                                                    NUM_PRESETS, vSerialiseJuxDeviceMemoryInfo);
    // A document of another version still shows its first page; one cut before its version word shows nothing.
    if (!cArchive.bIsLoading() || (!bRead && !cArchive.bIsGood()))
        return;
    const uint32_t ulPage = bHasLetteredOutputs() ? CJuxControlPanel::PAGE_MIXER : CJuxControlPanel::PAGE_INPUTS;
    vRunOnBuiltPanel([ulPage](CJuxControlPanel& cPanel) { cPanel.vSetPage(ulPage); });
}

void CJuxDevice::vEndOldSettings()
{
    // Both arrays go together: saved bands describe the filters of the settings being replaced and
    // must not be restored onto the new ones.
    m_bEQBypassAll.fill(0);
    m_ulEQBypassSaved.fill(0);
}

void CJuxDevice::vQueueSettingsSet(uint32_t ulPreset)
{
    // Eight messages make a set: the memory information as section 125, then sections 0 to 6.
    vAddCommsMessage(pcBuildPresetDataMessage(ulPreset, SECTION_MEMORY_INFO));
    for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
        vAddCommsMessage(pcBuildPresetDataMessage(ulPreset, ulSection));
}

std::unique_ptr<CCommsMessage> CJuxDevice::pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const
{
    // The range test must precede the image lookup, which subtracts one and indexes. Section 125
    // lies above the seven numbered ones and needs its own exception: 6 and 125 pass, 7 gives
    // null.
    if (ulPreset > NUM_PRESETS || (ulSection >= NUM_SECTIONS && ulSection != SECTION_MEMORY_INFO))
        return nullptr;
    const JuxProcObjs& cImage = cGetImage(ulPreset);
    return pcBuildSettingsSetMessage(
        ulPreset, ulSection, SECTION_MEMORY_INFO, cGetMemoryInfo(ulPreset), ulJuxSectionBytes(ulSection),
        [&cImage, ulSection](auto fnBlock) { vWalkJuxSection(cImage, ulSection, fnBlock); }, SECTION_TIMEOUT_MS);
}
