/*
 * Builds a Mok device in its default state, resolves preset numbers to settings and moves the
 * whole device to or from a document. A settings set is always a pair, the processing image and
 * its memory information, and the reset functions treat the two halves separately so that the
 * constructor can fill the current settings and the presets with them. Loading a document ends by
 * refreshing the graphs and the panel, which show the state just read.
 */
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CDSPFamilyDeviceEditor.h"
#include "devices/DefaultSettings.h"
#include "devices/ModelSettingsDefaults.h"
#include "devices/ProcessorSysMonTile.h"
#include "devices/RackLogos.h"
#include "panels/mok/CMokControlPanel.h"

#include <algorithm>
#include <cstring>

namespace
{
// Brands without a logo of their own in this list give null and fall back to the general rack
// logo.
const char* pchLogoName(const CDevice& cDevice)
{
    using enum ERackBrand;
    const char* pchLogo = pchBrandLogo(cDevice, {QOV, BRELLIN, OSKER, NUV, TANDREL, FUM, DRU, PILSK, GRAVEN, OSSIN});
    return pchLogo != nullptr ? pchLogo : "KobLogoRack";
}
} // namespace

// The header declares this instantiation extern, so it must be made once, here, where the control
// panel's full type is included.
template class CDSPFamilyDevice<CMokDevice, CMokControlPanel, MokDeviceInfo, MokSettings>;

// The base class is complete before m_cLogo is initialised, which lets the logo be picked from the
// device itself.
CMokDevice::CMokDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                       const MACAddress& cMACAddress)
    : CDSPFamilyDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress), m_cLogo(pchLogoName(*this))
{
    vTakeModelDefaults(
        ulDeviceType, cCurrentSettings(), m_cPresetImages, m_acPresetMemoryInfo, NUM_PRESETS,
        &MokDeviceMemoryInfo::cName, [this](MokProcObjs& cImage, auto&) { vResetImage(cImage); },
        [this](MokDeviceMemoryInfo& cInfo, const std::string& strName) { vResetMemoryInfo(cInfo, strName); });
    m_pcWarningIcon = pcSharedWarningIcon();
}

void CMokDevice::vResetToDefaults(MokProcObjs& cImage, MokDeviceMemoryInfo& cInfo, const std::string& strName) const
{
    vResetImage(cImage);
    vResetMemoryInfo(cInfo, strName);
}

void CMokDevice::vResetImage(MokProcObjs& cImage) const
{
    // The last lambda is true where input and output numbers differ in parity: input 0 with
    // outputs 1, 3, 5 and 7, input 1 with outputs 0, 2, 4 and 6.
    DefaultSettings::vSetChannelBlocks(
        cImage, DefaultSettings::INPUT_BAND_FREQUENCIES, DefaultSettings::OUTPUT_BAND_FREQUENCIES, MAX_LEVEL, MAX_LEVEL,
        [](uint32_t) { return MAX_LEVEL; },
        [](uint32_t ulInput, uint32_t ulOutput) { return (ulInput + ulOutput) % 2 == 1; });
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        cImage.m_acGEQ[ulInput].vSetDefaults();
        DefaultSettings::vSetMeterFloor(cImage.m_acCompressorMeter[ulInput]);
    }
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        cImage.m_alFIRCoefficients[ulOutput].fill(0);
        cImage.m_astrFIRNames[ulOutput] = CXPString();
    }
}

void CMokDevice::vResetMemoryInfo(MokDeviceMemoryInfo& cInfo, const std::string& strName) const
{
    cInfo.ulSampleRate = MokDeviceInfo::DEFAULT_SAMPLE_RATE;
    cInfo.ulFIRConfigFlags = 0;
    cInfo.ucRoutingMode = 0;
    cInfo.ucFIRMode = 0;
    cInfo.ucFIRUsedChannels = 0;
    std::fill(std::begin(cInfo.sFIRDelayCompensation), std::end(cInfo.sFIRDelayCompensation), 0);
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        const bool bInput = ulChannel < NUM_INPUTS;
        const uint32_t ulNumber = bInput ? ulChannel : ulChannel - NUM_INPUTS;
        // Each channel starts linked with itself alone. Bits count within a side, so channel 7,
        // the fourth output, has number 3 and mask 8; the eighth output's 128 still fits the byte.
        cInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << ulNumber);
        vCopyTextField(cInfo.ucChannelNames[ulChannel], MokDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                       DefaultSettings::strSideName(bInput, ulNumber, bHasLetteredOutputs()));
    }
    vCopyTextField(cInfo.cName, MokDeviceMemoryInfo::NAME_BYTES, strName);
}

uint32_t CMokDevice::ulGetDefaultBandFrequency(bool bInput, uint32_t ulBand)
{
    return bInput ? DefaultSettings::INPUT_BAND_FREQUENCIES.at(ulBand)
                  : DefaultSettings::OUTPUT_BAND_FREQUENCIES.at(ulBand);
}

// Flags and masks are cleared together, since a mask left behind would name bands bypassed in
// settings that are gone.
void CMokDevice::vClearBypassAllEQ()
{
    m_aucBypassAllEQ.fill(0);
    m_aulBypassAllEQMasks.fill(0);
}

// A type code of another family gets a default-constructed channel count, so callers need not
// check the family first.
CModelChannels CMokDevice::cModelChannelsOf(uint32_t ulDeviceType)
{
    return eGetDeviceFamily(ulDeviceType) == EDeviceFamily::Mok ? CModelChannels{NUM_INPUTS, NUM_OUTPUTS}
                                                                : CModelChannels{};
}

void CMokDevice::vReflectOnNewPanel(CMokControlPanel& cPanel)
{
    cPanel.vSetShowGlobalEQ(m_bShowGlobalEQ);
}

bool CMokDevice::bIsFirmwareUpdateAvailable()
{
    return bIsNewerFirmwareIn(CCore::FIRMWARE_MOK);
}

uint32_t CMokDevice::ulGetCurrentPreset()
{
    return ulPresetFromCurrentByte(m_cDeviceInfo.ucCurrentPreset, NUM_PRESETS);
}

// Number 0 is the current settings and stored presets count from 1, so number 5 reads index 4. The
// recall and store functions count presets from 0 instead; add 1 before coming here.
const MokProcObjs& CMokDevice::cGetImage(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cProcObjs : m_cPresetImages.at(ulPreset - 1);
}

const MokDeviceMemoryInfo& CMokDevice::cGetMemoryInfo(uint32_t ulPreset) const
{
    return ulPreset == 0 ? m_cMemoryInfo : m_acPresetMemoryInfo.at(ulPreset - 1);
}

// The order of the calls is the order in the document. The stored presets follow only when the
// head was accepted, as otherwise the archive does not stand at their data.
void CMokDevice::vSerialise(CXPArchive& cArchive)
{
    CDevice::vSerialise(cArchive);
    if (SettingsSetArchive::bSerialiseDocumentHead(*this, cArchive, vSerialiseMokDeviceInfo))
        SettingsSetArchive::vSerialiseStoredPresets(cArchive, m_cPresetImages, m_acPresetMemoryInfo, m_abPresetValid,
                                                    NUM_PRESETS, vSerialiseMokDeviceMemoryInfo);
    // Runs after a refused head too, so the editor matches whatever the device now holds.
    vRefreshEditorGraphs();
    vRunOnBuiltPanel([](CMokControlPanel& cPanel) { cPanel.vSetPage(CMokControlPanel::PAGE_MAIN); });
}
