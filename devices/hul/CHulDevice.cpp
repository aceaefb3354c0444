/*
 * Implements one device family on top of the shared family base. A small table keyed by device
 * type supplies outputs, level limits and firmware, and most per-model answers are looked up
 * there. Channel numbers run over the model's inputs and then its outputs; they are turned into
 * fixed array positions before settings, names or link masks are touched. The constructor fills
 * the current settings and the presets with defaults, loading replaces them, and refreshes are
 * passed on to the panel, the editor graphs and the user interface's message queue.
 */
#include "devices/hul/CHulDevice.h"

#include "devices/ModelDefaults.h"
#include "devices/RackLogos.h"
#include "devices/hul/HulDeviceDialogs.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "devices/CDSPFamilyDeviceEditor.h"
#include "devices/DefaultSettings.h"
#include "panels/hul/CHulControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The inputs a model really has; the arrays' input side is sized separately by
// HulDeviceMemoryInfo::NUM_INPUTS.
constexpr uint32_t NUM_INPUTS = 2;
// Device-level item that shows the current preset's name.
constexpr int32_t CURRENT_PRESET_DISPLAY = 18;

constexpr std::array<uint32_t, 6> INPUT_EQ_FREQUENCIES = {6350, 12500, 25000, 50000, 100000, 200000};
constexpr std::array<uint32_t, 8> OUTPUT_EQ_FREQUENCIES = {6350, 12500, 25000, 50000, 100000, 200000, 400000, 800000};

struct ModelEntry
{
    std::initializer_list<uint32_t> cTypes;
    uint32_t ulOutputs;
    int32_t lMaxLevel;
    int32_t lLimiterThresholdMax;
    CCore::EFirmwareSlot eFirmware;
    // What the group's image names begin with.
    const wchar_t* pchFirmwareToken;
};

// Finds the table row that lists the device type, or null for a type in none of them. Callers have
// to test for null, and those here then fall back to zero, false or an empty result.
const ModelEntry* pcFindModel(uint32_t ulDeviceType)
{
    // Static, because pointers to its rows are handed out and because an initializer_list only
    // refers to its elements, which must live as long as the table.
    static const std::array<ModelEntry, 4> cTable = {{
        {{203, 205, 208}, 2, 2200, 1400, CCore::FIRMWARE_HUL, L"Hul"},
        {{219}, 2, 2200, 1400, CCore::FIRMWARE_TOVAN, L"Tovan"},
        {{223, 229}, 4, 1200, 1200, CCore::FIRMWARE_WEM, L"Wem"},
        {{226, 227, 234, 238}, 4, 2200, 1400, CCore::FIRMWARE_KREL, L"Krel"},
    }};
    for (const ModelEntry& cEntry : cTable)
        if (std::find(cEntry.cTypes.begin(), cEntry.cTypes.end(), ulDeviceType) != cEntry.cTypes.end())
            return &cEntry;
    return nullptr;
}

const char* pchLogoName(const CDevice& cDevice)
{
    using enum ERackBrand;
    // The type decides the logo only when no brand logo was found.
    if (const char* pchLogo = pchBrandLogo(cDevice, {QOV, BRELLIN, OSKER, TANDREL}))
        return pchLogo;
    return cDevice.m_ulDeviceType == 229 ? "MappelLogoRack" : "KobLogoRack";
}

// The text into a fixed field, cut to leave room for its terminator; the rest of the field is zero.
void vCopyField(char* pchField, size_t ulFieldBytes, const std::string& strText)
{
    std::memset(pchField, 0, ulFieldBytes);
    // ulFieldBytes must be at least 1, or the subtraction wraps. A field of 16 bytes takes at most
    // 15 characters.
    std::memcpy(pchField, strText.data(), std::min(strText.size(), ulFieldBytes - 1));
}

// Slots count from 0 and names from 1, so slot 0 becomes "Preset 1".
std::string strPresetName(uint32_t ulSlot)
{
    return "Preset " + std::to_string(ulSlot + 1);
}
} // namespace

// Generates the members of the family base for these types in this source file.
template class CDSPFamilyDevice<CHulDevice, CHulControlPanel, HulDeviceInfo, HulSettings>;

// The logo is picked while this object is still being built; that works because pchLogoName looks
// only at the CDevice base, which is complete by then.
CHulDevice::CHulDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                       const MACAddress& cMACAddress)
    : CDSPFamilyDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress), m_cLogo(pchLogoName(*this))
{
    // The warning icon is shared by all live devices. The count is tested before it goes up, so
    // the first device creates the icon and the destructor of the last one releases it. The
    // counter is a plain one here, so creating and destroying devices must not overlap between
    // threads.
    if (s_ulLiveDevices++ == 0)
        s_pcWarningIcon = std::make_unique<CXPImage>("WarningIcon");
    vSetDefaultSettings(m_cProcObjs, m_cMemoryInfo, "Current Settings");
    // Every device preset starts from the same defaults: they are worked out once for the model, and a preset
    // holds an image of its own only once it is written.
    struct CHulDefaults
    {
        HulProcObjs cImage;
        HulDeviceMemoryInfo cInfo;
    };
    const std::shared_ptr<const CHulDefaults> pcDefaults = pcModelDefaults<CHulDefaults>(
        ulDeviceType, [this](CHulDefaults& cDefaults) { vSetDefaultSettings(cDefaults.cImage, cDefaults.cInfo, ""); });
    m_acPresetMemoryInfo[0] = pcDefaults->cInfo;
    m_cPresetImages.vReset(pcDefaultsPart(pcDefaults, pcDefaults->cImage), NUM_DEVICE_PRESETS);
    for (uint32_t ulSlot = 0; ulSlot < NUM_PRESET_SLOTS; ++ulSlot)
    {
        // Device presets after the first copy slot 0, which by then is named "Preset 1", so the
        // copy must come before the slot's own name is written. Slots from NUM_DEVICE_PRESETS on
        // get just a name.
        if (ulSlot != 0 && ulSlot < NUM_DEVICE_PRESETS)
            m_acPresetMemoryInfo[ulSlot] = m_acPresetMemoryInfo[0];
        vCopyField(m_acPresetMemoryInfo[ulSlot].ucName, HulDeviceMemoryInfo::NAME_BYTES, strPresetName(ulSlot));
    }
}

CHulDevice::~CHulDevice()
{
    if (--s_ulLiveDevices == 0)
        s_pcWarningIcon.reset();
}

CModelChannels CHulDevice::cModelChannelsOf(uint32_t ulDeviceType)
{
    const ModelEntry* pcModel = pcFindModel(ulDeviceType);
    return pcModel != nullptr ? CModelChannels{NUM_INPUTS, pcModel->ulOutputs} : CModelChannels{};
}

uint32_t CHulDevice::ulGetInputCount() const
{
    return cModelChannels().ulInputs;
}

uint32_t CHulDevice::ulGetOutputCount() const
{
    return cModelChannels().ulOutputs;
}

// A type not in the table gives 0, and the default settings are then built with that level.
int32_t CHulDevice::lGetMaxLevel() const
{
    const ModelEntry* pcModel = pcFindModel(m_ulDeviceType);
    return pcModel != nullptr ? pcModel->lMaxLevel : 0;
}

int32_t CHulDevice::lGetLimiterThresholdMax() const
{
    const ModelEntry* pcModel = pcFindModel(m_ulDeviceType);
    return pcModel != nullptr ? pcModel->lLimiterThresholdMax : 0;
}

// Maps a model's running channel number to its fixed place in the arrays, where outputs start at
// HulDeviceMemoryInfo::NUM_INPUTS however many inputs the model has. With 2 inputs and 4 outputs,
// channel 3 is the second output and lands on HulDeviceMemoryInfo::NUM_INPUTS + 1. A channel the
// model lacks gives MAX_CHANNELS, which is no valid index, so callers must compare before
// indexing.
uint32_t CHulDevice::ulSidePosition(uint32_t ulChannel) const
{
    const uint32_t ulInputs = ulGetInputCount();
    if (ulChannel < ulInputs)
        return ulChannel;
    if (ulChannel < ulInputs + ulGetOutputCount())
        return HulDeviceMemoryInfo::NUM_INPUTS + ulChannel - ulInputs;
    return MAX_CHANNELS;
}

bool CHulDevice::bCheckControlPanelPin()
{
    m_pcCore->vShowDeviceControlPanel(pcGetControlPanel());
    return true;
}

const CFirmwareRecord* CHulDevice::pcGetFirmwareRecord() const
{
    const ModelEntry* pcModel = pcFindModel(m_ulDeviceType);
    return pcModel != nullptr ? &m_pcCore->cGetFirmwareRecord(pcModel->eFirmware) : nullptr;
}

bool CHulDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    const ModelEntry* pcModel = pcFindModel(m_ulDeviceType);
    // An unknown model has no image token, and the short circuit then starts no upload.
    return pcModel != nullptr && bStartFirmwareUpload(strPath, pcModel->pchFirmwareToken);
}

void CHulDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    CDSPDevice::vReportFirmwareProgress(ulValue);
    bSetHulFirmwareProgress(*this, ulValue);
}

bool CHulDevice::bIsFirmwareUpdateAvailable()
{
    const CFirmwareRecord* pcRecord = pcGetFirmwareRecord();
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    // Version 0 offers no update, as nothing can be compared yet. Widening to 64 bits keeps a
    // large unsigned version from turning negative in the comparison.
    return pcRecord != nullptr && ulVersion != 0 && static_cast<int64_t>(ulVersion) < pcRecord->m_lVersion;
}

CXPString CHulDevice::strGetChannelName(uint32_t ulChannel)
{
    const uint32_t ulSide = ulSidePosition(ulChannel);
    if (ulSide >= MAX_CHANNELS)
        return CXPString();
    const char* pchName = m_cMemoryInfo.ucChannelNames[ulSide];
    return CXPString(pchName, static_cast<uint32_t>(strnlen(pchName, HulDeviceMemoryInfo::CHANNEL_NAME_BYTES)));
}

// The modified state is a single bit in the byte that also holds the current preset, so the other
// bits must survive both branches. Clearing works at any time and sends no update. Setting is
// ignored while device settings are being applied, and an already set bit returns early, so a run
// of edits updates the display once.
void CHulDevice::vSetPresetModified(uint32_t ulModified)
{
    uint8_t& ucCurrentPreset = m_cDeviceInfo.ucCurrentPreset;
    if (ulModified == 0)
    {
        ucCurrentPreset &= static_cast<uint8_t>(~HulDeviceInfo::CURRENT_PRESET_MODIFIED);
        return;
    }
    if (m_bApplyingDeviceSettings || (ucCurrentPreset & HulDeviceInfo::CURRENT_PRESET_MODIFIED) != 0)
        return;
    ucCurrentPreset |= HulDeviceInfo::CURRENT_PRESET_MODIFIED;
    // Queried after the bit is set, so that the answer can reflect the new state.
    const CControlMessage cDisplay = cGetParameter(CControlMessage(CControlBinding(
        static_cast<int32_t>(m_ulDeviceID), CControlBinding::CHANNEL_DEVICE, 0, CURRENT_PRESET_DISPLAY, 0, 0)));
    std::vector<CXPRect> cRects;
    m_pcCore->vUpdateOpenPanelsForParameter(cDisplay, cRects, nullptr);
}

// Fills an image and its memory info for every array position, including those the model has no
// channel for. The constructor uses it both for the current settings and for the shared preset
// defaults, so it must depend on nothing but the model and pchName.
void CHulDevice::vSetDefaultSettings(HulProcObjs& cProcObjs, HulDeviceMemoryInfo& cMemoryInfo,
                                     const char* pchName) const
{
    const int32_t lLimiterOffset = lGetLimiterThresholdMax();
    DefaultSettings::vSetChannelBlocks(
        cProcObjs, INPUT_EQ_FREQUENCIES, OUTPUT_EQ_FREQUENCIES, lGetMaxLevel(), std::nullopt,
        [lLimiterOffset](uint32_t) { return lLimiterOffset; }, [](uint32_t, uint32_t) { return false; });
    for (uint32_t ulInput = 0; ulInput < HulProcObjs::NUM_INPUTS; ++ulInput)
        DefaultSettings::vSetMeterFloor(cProcObjs.m_acCompressorMeter[ulInput]);
    for (uint32_t ulSide = 0; ulSide < MAX_CHANNELS; ++ulSide)
    {
        // Numbers start again at 0 on the output side, and each mask holds only the channel's own
        // bit, so nothing is linked at first: number 1 gets mask 2. The mask is one byte, so a
        // side can have no more than 8 channels.
        const uint32_t ulNumber = ulSide % HulDeviceMemoryInfo::NUM_INPUTS;
        cMemoryInfo.ucLinkMasks[ulSide] = static_cast<uint8_t>(1u << ulNumber);
        vCopyField(cMemoryInfo.ucChannelNames[ulSide], HulDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                   DefaultSettings::strSideName(ulSide < HulDeviceMemoryInfo::NUM_INPUTS, ulNumber, false));
    }
    vCopyField(cMemoryInfo.ucName, HulDeviceMemoryInfo::NAME_BYTES, pchName);
}

// Band numbers run on past the EQ: on an input the next one is its filter, on an output the next
// two are the high-pass and the low-pass. The pointer refers to the current settings, not to a
// preset, and is null for a channel or band that does not exist.
CFilterObj* CHulDevice::pcGetFilterObj(uint32_t ulChannel, uint32_t ulBand)
{
    const uint32_t ulSide = ulSidePosition(ulChannel);
    if (ulSide < HulDeviceMemoryInfo::NUM_INPUTS)
    {
        if (ulBand < HulProcObjs::INPUT_EQ_BANDS)
            return &m_cProcObjs.m_acInputEQ[ulSide][ulBand];
        return ulBand == HulProcObjs::INPUT_EQ_BANDS ? &m_cProcObjs.m_acInputFilter[ulSide] : nullptr;
    }
    if (ulSide >= MAX_CHANNELS)
        return nullptr;
    const uint32_t ulOutput = ulSide - HulDeviceMemoryInfo::NUM_INPUTS;
    if (ulBand < HulProcObjs::OUTPUT_EQ_BANDS)
        return &m_cProcObjs.m_acOutputEQ[ulOutput][ulBand];
    if (ulBand == HulProcObjs::OUTPUT_EQ_BANDS)
        return &m_cProcObjs.m_acHighPass[ulOutput];
    return ulBand == HulProcObjs::OUTPUT_EQ_BANDS + 1 ? &m_cProcObjs.m_acLowPass[ulOutput] : nullptr;
}

CDEQObj* CHulDevice::pcGetDEQBand(uint32_t ulChannel, uint32_t ulBand)
{
    const uint32_t ulSide = ulSidePosition(ulChannel);
    if (ulSide >= MAX_CHANNELS || ulBand >= HulProcObjs::DEQ_BANDS)
        return nullptr;
    // Inputs and outputs share this array, so the side position is used without taking off the
    // input side.
    return &m_cProcObjs.m_acDEQ[ulSide][ulBand];
}

void CHulDevice::vSerialise(CXPArchive& cArchive)
{
    CDevice::vSerialise(cArchive);
    // The head must be read before any preset; when it fails, the presets and the panel stay as
    // they are.
    if (!SettingsSetArchive::bSerialiseDocumentHead(*this, cArchive, vSerialiseHulDeviceInfo))
        return;
    if (cArchive.bIsStoring())
    {
        SettingsSetArchive::vSerialiseStoredPresets(cArchive, m_cPresetImages, m_acPresetMemoryInfo, m_abPresetStored,
                                                    NUM_DEVICE_PRESETS, vSerialiseHulDeviceMemoryInfo);
        return;
    }
    uint32_t ulCount = 0;
    if (cArchive.bReadCount(ulCount, SettingsSetArchive::MIN_PRESET_RECORD_SIZE))
    {
        // The count alone does not drive the loop: a failed read ends it before another slot is
        // overwritten.
        for (uint32_t ulRecord = 0; ulRecord < ulCount && cArchive.bIsGood(); ++ulRecord)
        {
            int32_t lSlot = -1;
            // A slot the unit does not store ends the presets: the record cannot be placed.
            if (!cArchive.bRead(lSlot) || lSlot < 0 || lSlot >= static_cast<int32_t>(NUM_DEVICE_PRESETS))
                break;
            const auto ulSlot = static_cast<size_t>(lSlot);
            vSerialiseHulDeviceMemoryInfo(m_acPresetMemoryInfo[ulSlot], cArchive);
            HulProcObjs& cImage = m_cPresetImages[ulSlot];
            cImage.vSerialise(cArchive);
            // An earlier build kept what units reported as it came.
            cImage.vHoldToRanges();
            // Slots without a record are not touched here and keep their flag, name and image.
            m_abPresetStored[ulSlot] = 1;
        }
    }
    // Reached even when the presets ended early, because the head may have brought another sample
    // rate. A built panel has to be told; the value is copied so that the callback does not depend
    // on the device.
    const uint32_t ulRate = m_cDeviceInfo.ulSampleRate;
    vIfPanelBuilt<CHulControlPanel>([ulRate](CHulControlPanel& cPanel) { cPanel.vSetSampleRate(ulRate); });
}

void CHulDevice::vRefreshPanel()
{
    vRunOnBuiltPanel([](CHulControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    vRefreshEditorGraphs();
    // The redraw is posted as a message rather than done here, after the page and the graphs were
    // refreshed.
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

// Links exist only within a side, and the masks count channels from 0 on each side, so both
// positions are reduced before the bits are looked up. For the first and third output, that checks
// numbers 0 and 2 against the first output's mask. A channel the model lacks is linked to nothing,
// not even to itself.
bool CHulDevice::bAreChannelsLinked(uint32_t ulA, uint32_t ulB) const
{
    const uint32_t ulSideA = ulSidePosition(ulA);
    const uint32_t ulSideB = ulSidePosition(ulB);
    const uint32_t ulInputs = HulDeviceMemoryInfo::NUM_INPUTS;
    if (ulSideA >= MAX_CHANNELS || ulSideB >= MAX_CHANNELS || (ulSideA < ulInputs) != (ulSideB < ulInputs))
        return false;
    return bIsInLinkGroup(m_cMemoryInfo.ucLinkMasks[ulSideA], ulSideA % ulInputs, ulSideB % ulInputs);
}
