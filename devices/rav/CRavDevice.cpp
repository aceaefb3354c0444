/*
 * Builds the application's copy of a Rav unit from its type code, stores and loads it in a
 * document, and turns its settings sections into messages for the unit. A small model table gives
 * the outputs and the default sample rate, from which the default settings follow. Preset images
 * are made late: an offered preset that was not written reads as one shared default image and gets
 * its own copy on its first edit. Presets count from 0 here, except in messages, where 0 means the
 * current settings and preset 1 is index 0.
 */
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "core/Utf8Text.h"
#include "devices/CDSPFamilyDeviceEditor.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DefaultSettings.h"
#include "devices/ProcessorSettings.h"
#include "devices/RackLogos.h"
#include "devices/SettingsSetArchive.h"
#include "devices/rav/RavDeviceCodes.h"
#include "devices/rav/RavSections.h"
#include "panels/rav/CRavControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr int32_t LEVEL_OFFSET = 2200;
constexpr int32_t LEVEL_OFFSET_216 = 1000;
constexpr int32_t LEVEL_OFFSET_LETTERED = 1400;
constexpr uint32_t MODEL_216 = 216;
constexpr uint32_t MODEL_224 = 224;
using RavDeviceCodes::INPUT_EQ_FREQUENCIES;
using RavDeviceCodes::OUTPUT_EQ_FREQUENCIES;

struct ModelEntry
{
    // The list only refers to its numbers and does not own them. They live as long as the table
    // because the table's braces initialise it in place; an entry built elsewhere and copied in
    // would refer to an array that is gone.
    std::initializer_list<uint32_t> cTypes;
    uint32_t ulOutputs;
    uint32_t ulSampleRate;
};

const std::array<ModelEntry, 3>& cModels()
{
    static const std::array<ModelEntry, 3> cTable = {{
        {{201, 204, 209, 217, 218, 239}, 8, 96000},
        {{202, 215, 216, 220, 224}, 8, 48000},
        {{206, 207, 210, 211, 213, 214, 221, 222, 225, 228, 230, 231, 232, 233, 236, 237, 242, 243}, 6, 48000},
    }};
    return cTable;
}

// Null for a type code in no row. The pointer leads into the static table, so callers may keep it;
// type 224, for example, finds the second row with 8 outputs at 48000 Hz.
const ModelEntry* pcFindModel(uint32_t ulDeviceType)
{
    for (const ModelEntry& cEntry : cModels())
        if (std::find(cEntry.cTypes.begin(), cEntry.cTypes.end(), ulDeviceType) != cEntry.cTypes.end())
            return &cEntry;
    return nullptr;
}

// A brand logo wins over the type code, so types 216 and 224 get their own logos only when no
// brand matches.
const char* pchLogoName(const CDevice& cDevice)
{
    using enum ERackBrand;
    if (const char* pchLogo = pchBrandLogo(cDevice, {QOV, BRELLIN, TANDREL, FUM, OSKER, NUV}))
        return pchLogo;
    if (cDevice.m_ulDeviceType == MODEL_224)
        return "YodLogoRack";
    return cDevice.m_ulDeviceType == MODEL_216 ? "MappelLogoRack" : "KobLogoRack";
}

} // namespace

// The header declares this instantiation extern, so other sources rely on the one made here;
// without it their calls into the base would not link.
template class CDSPFamilyDevice<CRavDevice, CRavControlPanel, RavDeviceInfo, RavSettings>;

// The logo can be chosen in the initialiser list because the base class, built first, already
// holds the type code that the choice reads.
CRavDevice::CRavDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                       const MACAddress& cMACAddress)
    : CDSPFamilyDevice(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress), m_cLogo(pchLogoName(*this))
{
    m_cDeviceInfo.ucReserved82 = 64;
    // Fills the rate of all 100 records. The first 30 then get the model's own rate below, so on a
    // 48 kHz model the records from index 30 on still say 96000.
    for (RavDeviceMemoryInfo* pcInfo = m_acPresetMemoryInfo.data(); pcInfo != m_acPresetMemoryInfo.data() + NUM_PRESETS;
         ++pcInfo)
        pcInfo->ulSampleRate = 96000;
    // Has to come before the shared default image is made, which is a copy of m_cProcObjs in this
    // state.
    vSetDefaultSettings(m_cProcObjs, m_cMemoryInfo, "Current Settings");
    // Every preset's default image is this one; only the memory information holds the preset's name.
    m_pcDefaultPresetImage = std::make_unique<const RavProcObjs>(m_cProcObjs);
    // The user presets' default memory information differs only in the preset's name.
    vSetDefaultMemoryInfo(m_acPresetMemoryInfo[0], "Preset 1");
    for (uint32_t ulPreset = 1; ulPreset < NUM_USER_PRESETS; ++ulPreset)
    {
        m_acPresetMemoryInfo[ulPreset] = m_acPresetMemoryInfo[0];
        vCopyTextField(m_acPresetMemoryInfo[ulPreset].ucName, RavDeviceMemoryInfo::NAME_BYTES,
                       "Preset " + std::to_string(ulPreset + 1));
    }
    m_cDeviceInfo.ulSampleRate = ulGetDefaultSampleRate();
}

// For an offered preset without its own image the reference leads to the shared default. It does
// not follow a later cEditPresetImage, which creates a separate object, so fetch it again after an
// edit.
const RavProcObjs& CRavDevice::cGetPresetImage(uint32_t ulPreset) const
{
    // Presets beyond those the application offers were never given defaults: their image is a blank one.
    static const RavProcObjs cBlank;
    if (ulPreset < NUM_PRESETS && m_apcPresetImages[ulPreset])
        return *m_apcPresetImages[ulPreset];
    return ulPreset < NUM_USER_PRESETS ? *m_pcDefaultPresetImage : cBlank;
}

// An index of 100 or more throws std::out_of_range. Creating the image does not mark the preset as
// stored; the caller sets m_abPresetStored itself.
RavProcObjs& CRavDevice::cEditPresetImage(uint32_t ulPreset)
{
    std::unique_ptr<RavProcObjs>& pcImage = m_apcPresetImages.at(ulPreset);
    // The copy is complete before pcImage is assigned, so cGetPresetImage still finds the slot
    // empty and supplies the default, or the blank image from index 30 on.
    if (!pcImage)
        pcImage = std::make_unique<RavProcObjs>(cGetPresetImage(ulPreset));
    return *pcImage;
}

CModelChannels CRavDevice::cModelChannelsOf(uint32_t ulDeviceType)
{
    const ModelEntry* pcModel = pcFindModel(ulDeviceType);
    return pcModel != nullptr ? CModelChannels{NUM_INPUTS, pcModel->ulOutputs} : CModelChannels{};
}

uint32_t CRavDevice::ulGetDefaultSampleRate() const
{
    const ModelEntry* pcModel = pcFindModel(m_ulDeviceType);
    return pcModel != nullptr ? pcModel->ulSampleRate : 96000;
}

int32_t CRavDevice::lGetDefaultLevelOffset() const
{
    return m_ulDeviceType == MODEL_216 ? LEVEL_OFFSET_216 : LEVEL_OFFSET;
}

int32_t CRavDevice::lGetMaxDEQLevel() const
{
    return lGetDefaultLevelOffset();
}

int32_t CRavDevice::lGetMaxInputLevel() const
{
    return lGetDefaultLevelOffset();
}

// Lettered outputs are asked about first, so their 1400 also takes precedence over the value for
// type 216.
int32_t CRavDevice::lGetMaxLevel() const
{
    return bHasLetteredOutputs() ? LEVEL_OFFSET_LETTERED : lGetDefaultLevelOffset();
}

void CRavDevice::vReflectOnNewPanel(CRavControlPanel& cPanel)
{
    cPanel.vSetShowGlobalEQ(m_bShowGlobalEQ);
}

void CRavDevice::vSetDefaultSettings(RavProcObjs& cProcObjs, RavDeviceMemoryInfo& cMemoryInfo,
                                     const char* pchName) const
{
    vSetDefaultImage(cProcObjs);
    vSetDefaultMemoryInfo(cMemoryInfo, pchName);
}

// The last callback answers true for crosspoints whose indexes add up to an odd number: input 0
// with output 1, but not input 1 with output 1.
void CRavDevice::vSetDefaultImage(RavProcObjs& cProcObjs) const
{
    const int32_t lLimiterOffset = lGetMaxLevel();
    DefaultSettings::vSetChannelBlocks(
        cProcObjs, INPUT_EQ_FREQUENCIES, OUTPUT_EQ_FREQUENCIES, lGetDefaultLevelOffset(), lGetDefaultLevelOffset(),
        [lLimiterOffset](uint32_t) { return lLimiterOffset; },
        [](uint32_t ulInput, uint32_t ulOutput) { return (ulInput + ulOutput) % 2 == 1; });
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
        DefaultSettings::vSetMeterFloor(cProcObjs.m_acGainReductionMeter[ulInput]);
}

void CRavDevice::vSetDefaultMemoryInfo(RavDeviceMemoryInfo& cMemoryInfo, const char* pchName) const
{
    cMemoryInfo.ucRoutingMode = 0;
    cMemoryInfo.ulSampleRate = ulGetDefaultSampleRate();
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        const bool bInput = bIsInput(ulChannel);
        const uint32_t ulNumber = bInput ? ulChannel : ulChannel - NUM_INPUTS;
        // Each channel starts linked with itself only. Bits count within the channel's own side,
        // so channel 5, which is output 1 after the four inputs, gets mask 2, and eight outputs
        // just fit the byte.
        cMemoryInfo.ucLinkMasks[ulChannel] = static_cast<uint8_t>(1u << ulNumber);
        vCopyTextField(cMemoryInfo.ucChannelNames[ulChannel], RavDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                       DefaultSettings::strSideName(bInput, ulNumber, bHasLetteredOutputs()));
    }
    vCopyTextField(cMemoryInfo.ucName, RavDeviceMemoryInfo::NAME_BYTES, pchName);
}

// Command 12 gives 10, which contains bit 3, while command 15 gives 2, which does not. Commands 33
// and 34 give 1, the same as an edit on a channel; device commands outside the table give 2.
uint32_t CRavDevice::ulGetLinkFlags(const CControlMessage& cMessage)
{
    // Device commands 12 to 34; bit 3 refuses the command on linked devices.
    static constexpr std::array<uint8_t, 23> FLAGS = {10, 10, 10, 2,  2,  2, 2,  10, 10, 10, 10, 10,
                                                      10, 10, 10, 10, 10, 2, 10, 10, 2,  1,  1};
    if (cMessage.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return 1;
    if (cMessage.m_lParameter >= 12 && cMessage.m_lParameter <= 34)
        return FLAGS[static_cast<size_t>(cMessage.m_lParameter - 12)];
    return 2;
}

bool CRavDevice::bIsChannelLinked(uint32_t ulChannel, uint32_t ulOther) const
{
    if (ulChannel >= MAX_CHANNELS || ulOther >= MAX_CHANNELS || bIsInput(ulChannel) != bIsInput(ulOther))
        return false;
    // Both channels are on the same side by now, so one offset serves both: channels 4 and 6
    // become outputs 0 and 2, looked up in the mask of channel 4.
    const uint32_t ulFirst = bIsInput(ulOther) ? 0 : NUM_INPUTS;
    return bIsInLinkGroup(m_cMemoryInfo.ucLinkMasks[ulChannel], ulChannel - ulFirst, ulOther - ulFirst);
}

void CRavDevice::vSerialise(CXPArchive& cArchive)
{
    CDevice::vSerialise(cArchive);
    // When the head is refused, the presets and the panel are left as they are.
    if (!SettingsSetArchive::bSerialiseDocumentHead(*this, cArchive, vSerialiseRavDeviceInfo))
        return;
    if (cArchive.bIsStoring())
    {
        // The count has to equal the number of records the loop writes, so both test the same
        // flags over the same first 30 presets. A preset stored at a higher index is in neither.
        const auto lStored =
            static_cast<int32_t>(std::count_if(m_abPresetStored.begin(), m_abPresetStored.begin() + NUM_USER_PRESETS,
                                               [](uint8_t ucStored) { return ucStored != 0; }));
        cArchive.bWrite(lStored);
        for (int32_t lPreset = 0; lPreset < static_cast<int32_t>(NUM_USER_PRESETS); ++lPreset)
        {
            if (m_abPresetStored[static_cast<size_t>(lPreset)] == 0)
                continue;
            cArchive.bWrite(lPreset);
            vSerialiseRavDeviceMemoryInfo(m_acPresetMemoryInfo[static_cast<size_t>(lPreset)], cArchive);
            if (RavProcObjs* pcImage = m_apcPresetImages[static_cast<size_t>(lPreset)].get())
                pcImage->vSerialise(cArchive);
            else
            {
                // Storing only reads the image; a copy leaves the shared default as it is.
                RavProcObjs cDefault(cGetPresetImage(static_cast<uint32_t>(lPreset)));
                cDefault.vSerialise(cArchive);
            }
        }
        return;
    }
    uint32_t ulCount = 0;
    if (cArchive.bReadCount(ulCount, SettingsSetArchive::MIN_PRESET_RECORD_SIZE))
    {
        for (uint32_t ulRecord = 0; ulRecord < ulCount && cArchive.bIsGood(); ++ulRecord)
        {
            int32_t lPreset = -1;
            if (!cArchive.bRead(lPreset))
                break;
            // Loading takes indexes up to 99, although storing writes only the first 30. The test
            // also keeps cEditPresetImage from throwing on a damaged index.
            if (lPreset >= 0 && lPreset < static_cast<int32_t>(NUM_PRESETS))
            {
                const auto ulPreset = static_cast<size_t>(lPreset);
                vSerialiseRavDeviceMemoryInfo(m_acPresetMemoryInfo[ulPreset], cArchive);
                RavProcObjs& cImage = cEditPresetImage(static_cast<uint32_t>(ulPreset));
                cImage.vSerialise(cArchive);
                // Loaded values are brought into range instead of refusing the document. If an
                // index occurs twice, the later record overwrites the earlier one.
                cImage.vHoldToRanges();
                m_abPresetStored[ulPreset] = 1;
                continue;
            }
            // A damaged index: the record is read past and kept nowhere.
            RavDeviceMemoryInfo cDroppedInfo{};
            auto pcDroppedImage = std::make_unique<RavProcObjs>();
            vSerialiseRavDeviceMemoryInfo(cDroppedInfo, cArchive);
            pcDroppedImage->vSerialise(cArchive);
        }
    }
    // Also reached when the preset list broke off early, as the head has been read by then. The
    // rate is captured by value, so the callback needs nothing from this device.
    const uint32_t ulSampleRate = m_cDeviceInfo.ulSampleRate;
    vRunOnBuiltPanel(
        [ulSampleRate](CRavControlPanel& cPanel)
        {
            cPanel.vSetSampleRate(ulSampleRate);
            cPanel.vSetPage(CRavControlPanel::PAGE_MAIN);
        });
}

// The flags and the saved bands are cleared together, because the saved bits describe bands of
// settings that have just been replaced.
void CRavDevice::vEndOldSettings()
{
    m_abEQBypassActive.fill(0);
    m_aulSavedBandStates.fill(0);
}

void CRavDevice::vQueueCurrentSections(std::initializer_list<uint32_t> cSections)
{
    // One lock covers the whole list, so code that changes settings under this mutex cannot get in
    // between two sections. A section that yields no message is skipped and the rest still go out.
    CDeviceLock cLock(m_cMutex);
    for (uint32_t ulSection : cSections)
        if (std::unique_ptr<CCommsMessage> pcMessage = pcBuildPresetDataMessage(0, ulSection))
            vAddCommsMessage(std::move(pcMessage));
}

// Takes no lock itself; vQueueCurrentSections holds the device mutex around it. Preset 30 is the
// last one accepted and reads index 29.
std::unique_ptr<CCommsMessage> CRavDevice::pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const
{
    if (ulPreset > NUM_USER_PRESETS || (ulSection > SECTION_OUTPUT_LEVELS && ulSection != SECTION_MEMORY_INFO))
        return nullptr;
    const RavProcObjs& cImage = ulPreset == 0 ? m_cProcObjs : cGetPresetImage(ulPreset - 1);
    const RavDeviceMemoryInfo& cInfo = ulPreset == 0 ? m_cMemoryInfo : m_acPresetMemoryInfo[ulPreset - 1];
    return pcBuildSettingsSetMessage(
        ulPreset, ulSection, SECTION_MEMORY_INFO, cInfo, ulRavSectionBytes(ulSection),
        [&cImage, ulSection](auto fnBlock) { vWalkRavSection(cImage, ulSection, fnBlock); }, SECTION_TIMEOUT_MS);
}
