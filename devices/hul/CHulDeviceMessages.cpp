// The unit-level conversation of a Hul device: what is queued when it goes online, the settings sections, the
// handler of every device-level record the unit sends, firmware upgrades and link groups. Handlers run on the
// communications thread with the device mutex held.
#include "devices/hul/CHulDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/ProcessorSettings.h"
#include "devices/UnitMemoryInfo.h"
#include "devices/UnitReplies.h"
#include "devices/UnitWords.h"
#include "devices/hul/HulDeviceDialogs.h"
#include "panels/CSysMonPanel.h"
#include "panels/hul/CHulControlPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t SEND_SETTINGS_DONE = 124;
constexpr uint32_t LINKS_TIMEOUT_MS = 50;

// The blocks of one section in the unit's order, for the model's input count; fnBlock gets each block with the
// size of its slot and whether it takes the short crossover form.
template <typename TImage, typename TBlock>
void vWalkSection(TImage& cImage, uint32_t ulSection, uint32_t ulInputs, TBlock fnBlock)
{
    // Sizing, sending and receiving all go through this walk, so the order of the calls is the
    // layout of the data in both directions. A section other than SECTION_INPUTS is walked as
    // outputs; the memory information has no blocks here.
    if (ulSection == CHulDevice::SECTION_INPUTS)
    {
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
        {
            fnBlock(cImage.m_acChannelGain[ulInput], CGainObj::FULL_BLOCK_BYTES, false);
            for (auto& cBand : cImage.m_acInputEQ[ulInput])
                fnBlock(cBand, CFilterObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acInputFilter[ulInput], CFilterObj::XOVER_BLOCK_BYTES, true);
            fnBlock(cImage.m_acCompressor[ulInput], CCompressorObj::BLOCK_BYTES, false);
            for (auto& cBand : cImage.m_acDEQ[ulInput])
                fnBlock(cBand, CDEQObj::BLOCK_BYTES, false);
            fnBlock(cImage.m_acDelay[ulInput], CDelayObj::BLOCK_BYTES, false);
        }
        return;
    }
    for (uint32_t ulOutput = 0; ulOutput < HulProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        fnBlock(cImage.m_acChannelGain[ulInputs + ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
        // Only the model's own inputs have a matrix gain in the data, so the size of an output's
        // part depends on the input count.
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            fnBlock(cImage.m_acMatrixGain[ulInput][ulOutput], CGainObj::FULL_BLOCK_BYTES, false);
        for (auto& cBand : cImage.m_acOutputEQ[ulOutput])
            fnBlock(cBand, CFilterObj::BLOCK_BYTES, false);
        fnBlock(cImage.m_acHighPass[ulOutput], CFilterObj::XOVER_BLOCK_BYTES, true);
        fnBlock(cImage.m_acLowPass[ulOutput], CFilterObj::XOVER_BLOCK_BYTES, true);
        // Two index schemes meet here: gain and delay follow directly after the model's inputs,
        // while the DEQ bands of the outputs start at the fixed NUM_INPUTS. On a model with fewer
        // inputs than NUM_INPUTS the two differ.
        for (auto& cBand : cImage.m_acDEQ[HulProcObjs::NUM_INPUTS + ulOutput])
            fnBlock(cBand, CDEQObj::BLOCK_BYTES, false);
        fnBlock(cImage.m_acLimiter[ulOutput], CLimiterObj::BLOCK_BYTES, false);
        fnBlock(cImage.m_acDelay[ulInputs + ulOutput], CDelayObj::BLOCK_BYTES, false);
    }
}

// Runs the walk over a scratch image and adds up the slot sizes. The block contents play no part,
// so the result depends only on the section and the input count.
uint32_t ulSectionBytes(uint32_t ulSection, uint32_t ulInputs)
{
    const HulProcObjs cScratch;
    uint32_t ulBytes = 0;
    vWalkSection(cScratch, ulSection, ulInputs,
                 [&ulBytes](const CProcObj&, uint32_t ulSlot, bool) { ulBytes += ulSlot; });
    return ulBytes;
}

// A meter word as hundredths of a dB: 2000 x log10(w x 2^-shift), truncated toward zero; the log of 0 is the most
// negative value, and adding to it does not wrap.
int32_t lMeterLevel(uint32_t ulWord, int32_t lShift, int32_t lOffset = 0)
{
    // The sum is made in 64 bits and clamped: an offset of 76 gives INT32_MIN + 76, and an offset
    // of -76 stays at INT32_MIN.
    if (ulWord == 0)
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{INT32_MIN} + lOffset, INT32_MIN, INT32_MAX));
    // With shift 23, a word of 2^23 is ratio 1 and gives 0, and 2^22 gives -602.06, cut to -602.
    // The offset is added after the cut, so 76 turns that into -526.
    return static_cast<int32_t>(std::trunc(2000.0 * std::log10(std::ldexp(static_cast<double>(ulWord), -lShift)))) +
           lOffset;
}
} // namespace

void CHulDevice::vQueueSection(uint32_t ulSet, uint32_t ulSection)
{
    // A set or section that the builder does not accept yields no message, and nothing is queued.
    if (std::unique_ptr<CCommsMessage> pcMessage = pcBuildPresetDataMessage(ulSet, ulSection))
        vAddCommsMessage(std::move(pcMessage));
}

std::unique_ptr<CCommsMessage> CHulDevice::pcBuildPresetDataMessage(uint32_t ulSet, uint32_t ulSection) const
{
    // Set 0 is the current settings and set n is preset slot n - 1, so ulSet may equal
    // NUM_DEVICE_PRESETS. This test has to come before the subtractions below, which index the
    // preset arrays.
    if (ulSet > NUM_DEVICE_PRESETS || (ulSection > SECTION_OUTPUTS && ulSection != SECTION_MEMORY_INFO))
        return nullptr;
    const HulProcObjs& cImage = ulSet == 0 ? m_cProcObjs : m_cPresetImages[ulSet - 1];
    const HulDeviceMemoryInfo& cInfo = ulSet == 0 ? m_cMemoryInfo : m_acPresetMemoryInfo[ulSet - 1];
    const uint32_t ulInputs = ulGetInputCount();
    return pcBuildSettingsSetMessage(
        ulSet, ulSection, SECTION_MEMORY_INFO, cInfo, ulSectionBytes(ulSection, ulInputs),
        [&cImage, ulSection, ulInputs](auto fnBlock) { vWalkSection(cImage, ulSection, ulInputs, fnBlock); },
        SECTION_TIMEOUT_MS);
}

// Mode 0 asks the unit for its settings and preset directory; any other mode sends the document's
// settings and stored presets to the unit. The device information is requested either way.
void CHulDevice::vSyncSettingsOnConnect(uint32_t ulGoOnlineMode)
{
    m_vecInfoChecks.clear();
    vQueueUnitRequest(GET_DEVICE_INFO);
    if (ulGoOnlineMode == 0)
    {
        // The current memory information is read here; when sending, its answer would overwrite the document's
        // with what the unit held before.
        vQueueMemoryInfoRequest(0);
        vQueueChannelRecordRequests();
        vQueuePresetDirectoryRequest();
        return;
    }
    for (uint32_t ulSection : {SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS})
        vQueueSection(0, ulSection);
    // Queued after the three sections of the current settings and ahead of the presets.
    vQueueUnitRequest(SEND_SETTINGS_DONE);
    for (uint32_t ulSlot = 0; ulSlot < NUM_DEVICE_PRESETS; ++ulSlot)
    {
        if (m_abPresetStored[ulSlot] == 0)
            continue;
        // For a preset, the name message takes the place of the memory information section. It is
        // built from the slot number, while vQueueSection wants the set number, one higher.
        vAddCommsMessage(pcBuildPresetNameMessage(ulSlot));
        vQueueSection(ulSlot + 1, SECTION_INPUTS);
        vQueueSection(ulSlot + 1, SECTION_OUTPUTS);
    }
}

CDSPDevice::CPresetLayout CHulDevice::cGetPresetLayout()
{
    // The section size is worked out each time the function is called, so it follows the input
    // count of that moment.
    return {m_abPresetStored,   NUM_DEVICE_PRESETS,
            NUM_DEVICE_PRESETS, sizeof(HulDeviceMemoryInfo),
            HUL_SECTIONS,       [this](uint32_t ulSection) { return ulSectionBytes(ulSection, ulGetInputCount()); }};
}

bool CHulDevice::bShowSendProgress(uint32_t ulPercent)
{
    // Returns false without passing the percentage on when the progress sheet is not open.
    return bIsHulProgressSheetOpen(*this) && bSetHulLibraryProgress(*this, ulPercent);
}

bool CHulDevice::bIsAnswerOnly(const CCommsRecord& cRecord)
{
    return bIsSettingsAnswer(cRecord, false);
}

CDSPDevice::CUnitMessageOptions CHulDevice::cGetUnitMessageOptions()
{
    // The Hul has no unit messages of its own; its unit reports no recall, preset change, AES setup or lock code, and
    // a recall report that arrives all the same changes nothing.
    return {.cDeviceStatus = m_cDeviceStatus, .bReportsRecalls = false};
}

void CHulDevice::vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The old rate is kept because bTakeDeviceInfo overwrites it; comparing the two limits the
    // full panel refresh to a real change of rate.
    const uint32_t ulOldRate = m_cDeviceInfo.ulSampleRate;
    if (!bTakeDeviceInfo(m_cDeviceInfo, &HulDeviceInfo::szDeviceName, ulPayloadLength, pchPayload))
        return;
    const uint32_t ulRate = m_cDeviceInfo.ulSampleRate;
    // The rate is captured by value, so the lambda does not depend on m_cDeviceInfo when it runs.
    vRunOnBuiltPanel(
        [ulRate](CHulControlPanel& cPanel)
        {
            cPanel.vSetSampleRate(ulRate);
            cPanel.vSetPage(cPanel.ulGetCurrentPage());
        });
    if (ulRate != ulOldRate)
        vRefreshPanel();
    vTookDeviceInfo("Hul", m_cDeviceInfo.ulFirmwareVersion, m_cDeviceInfo.ulGlobalMute, false);
}

void CHulDevice::vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo)
{
    vTakeUnitMemoryInfoAndShow(ulSet, pchInfo, m_cMemoryInfo, m_acPresetMemoryInfo, nullptr,
                               CHulControlPanel::PAGE_MIXER);
}

void CHulDevice::vTakePresetSection(uint32_t ulSlot, uint32_t ulSection, const CSectionBlockReader& cRead)
{
    const uint32_t ulInputs = ulGetInputCount();
    std::printf("Got GET_PRESET_DATA, preset index = %u, section ID = %u, data size = %u\n", ulSlot, ulSection,
                ulSectionBytes(ulSection, ulInputs));
    // The reader is the walk's callback, so blocks are taken in the order in which they are sent.
    // The walk takes its callback by value and works on a copy of cRead. Here ulSlot is the
    // zero-based slot, not the set number.
    vWalkSection(m_cPresetImages[ulSlot], ulSection, ulInputs, cRead);
}

void CHulDevice::vHandleMeters(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    const uint32_t ulInputs = ulGetInputCount();
    // The payload holds 4 words per input, 2 DEQ words per output, 4 words that are not read, then
    // a limiter word and a level word per output. With 2 inputs and, say, 6 outputs, the output
    // part starts at word 8, the limiters at 24 and the levels at 30, and at least 4 x 36 = 144
    // bytes are needed.
    const uint32_t ulOutputWords = 4 * ulInputs;
    const uint32_t ulLimiterWords = ulOutputWords + 2 * HulProcObjs::NUM_OUTPUTS + 4;
    const uint32_t ulLevelWords = ulLimiterWords + HulProcObjs::NUM_OUTPUTS;
    if (ulInputs == 0 || ulPayloadLength < 4 * (ulLevelWords + HulProcObjs::NUM_OUTPUTS))
        return;
    std::vector<CControlMessage> cMeters;
    auto fnMeter = [this, &cMeters](uint32_t ulChannel, int32_t lObject, int32_t lIndex, int32_t lLevel)
    { cMeters.push_back(cMeterReading(ulChannel, lObject, lIndex, lLevel)); };
    auto fnWord = [pchPayload](uint32_t ulIndex) { return ulWord(pchPayload, 4 * ulIndex); };
    auto fnLevelWord = [&fnWord](uint32_t ulIndex)
    {
        // A level word of all ones counts as 0 and so shows as the lowest reading.
        const uint32_t ulLevel = fnWord(ulIndex);
        return ulLevel == 0xFFFFFFFF ? 0 : ulLevel;
    };
    for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
    {
        // The all-ones test has to come before the mask. Masked first, such a word would become
        // 0x3FFFFFFF and read 4214 + 76 = 4290, nearly 43 dB, instead of the lowest level.
        fnMeter(ulInput, OBJECT_LEVEL_METER, 0, lMeterLevel(fnLevelWord(4 * ulInput) & 0x3FFFFFFF, 23, 76));
        fnMeter(ulInput, OBJECT_COMPRESSOR_METER, 0, lMeterLevel(fnWord(4 * ulInput + 1), 24));
        fnMeter(ulInput, OBJECT_DEQ_METER, 0, lMeterLevel(fnWord(4 * ulInput + 2), 24));
        fnMeter(ulInput, OBJECT_DEQ_METER, 1, lMeterLevel(fnWord(4 * ulInput + 3), 24));
    }
    for (uint32_t ulOutput = 0; ulOutput < HulProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        const uint32_t ulChannel = ulInputs + ulOutput;
        fnMeter(ulChannel, OBJECT_DEQ_METER, 0, lMeterLevel(fnWord(ulOutputWords + 2 * ulOutput), 24));
        fnMeter(ulChannel, OBJECT_DEQ_METER, 1, lMeterLevel(fnWord(ulOutputWords + 2 * ulOutput + 1), 24));
        fnMeter(ulChannel, OBJECT_LIMITER_METER, 0, lMeterLevel(fnWord(ulLimiterWords + ulOutput), 24));
        const uint32_t ulLevel = fnLevelWord(ulLevelWords + ulOutput);
        // Output levels are shifted down by 76 where input levels are shifted up, so a word of
        // 2^23 reads -76 here and 76 on an input.
        fnMeter(ulChannel, OBJECT_LEVEL_METER, 0, lMeterLevel(ulLevel, 23, ulLevel == 0 ? 0 : -76));
    }
    // All readings of one record go out in a single message, which takes over the vector.
    m_pcCore->vPostUIMessageWithData(CORE_MESSAGE_METER_UPDATE_PARAMETER, 0, std::move(cMeters));
    const CBaseControlPanel* pcSysMon = m_pcCore->pcGetSysMonPanel();
    if (pcSysMon != nullptr && m_pcCore->pcGetCurrentMainPanel() == pcSysMon)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_SYSMON_METERS, m_ulDeviceID, 0);
}

void CHulDevice::vGoOffline()
{
    CDSPDevice::vGoOffline();
    vEndHulLibraryProgress(*this);
}

void CHulDevice::vConnectionLost()
{
    vEndHulLibraryProgress(*this);
    vEndFirmwareUploadOnLoss();
}

void CHulDevice::vSendFlashId()
{
    // Takes the mutex itself, so it is not for use from a handler as they are, with the mutex
    // already held.
    CDeviceLock cLock(m_cMutex);
    vQueueUnitRequest(FLASH_ID);
}

void CHulDevice::vSetLinking(const std::array<uint8_t, HulDeviceMemoryInfo::NUM_CHANNELS>& aucMasks)
{
    {
        CDeviceLock cLock(m_cMutex);
        // The masks are stored first because the group copies below read them from m_cMemoryInfo.
        // The link message is queued ahead of the sections that carry the copied settings.
        std::copy(aucMasks.begin(), aucMasks.end(), m_cMemoryInfo.ucLinkMasks);
        auto pcLinks = std::make_unique<CCommsMessage>();
        pcLinks->vBuild(DEVICE_LEVEL_CHANNEL, 0, SET_LINKS, static_cast<uint32_t>(aucMasks.size()), aucMasks.data(),
                        true);
        pcLinks->m_ulTimeout = LINKS_TIMEOUT_MS;
        vAddCommsMessage(std::move(pcLinks));
        const uint32_t ulInputs = ulGetInputCount();
        const uint32_t ulOutputs = ulGetOutputCount();
        // Each group is copied once, from its lowest member: a mask with a bit below its own position leads nothing.
        auto fnCopyGroups = [this](uint32_t ulCount, uint32_t ulFirstSide, uint32_t ulFirstChannel)
        {
            for (uint32_t ulSlot = 0; ulSlot < ulCount; ++ulSlot)
            {
                const uint32_t ulMask = m_cMemoryInfo.ucLinkMasks[ulFirstSide + ulSlot];
                // Mask 0b0110 at slot 1 has no bit below and one above, so slot 1 is copied to
                // slot 2. At slot 2 the same mask has bit 1 below and is skipped. A mask with only
                // its own bit has nothing above and is skipped too.
                if ((ulMask & ((1u << ulSlot) - 1)) != 0 || (ulMask >> (ulSlot + 1)) == 0)
                    continue;
                for (uint32_t ulOther = ulSlot + 1; ulOther < ulCount; ++ulOther)
                    if ((ulMask >> ulOther & 1u) != 0)
                        vCopyLinkedChannel(ulFirstChannel + ulSlot, ulFirstChannel + ulOther);
            }
        };
        fnCopyGroups(ulInputs, 0, 0);
        // Output masks start at the fixed NUM_INPUTS, output channel numbers right after the
        // model's inputs, hence two different starting points.
        fnCopyGroups(ulOutputs, HulDeviceMemoryInfo::NUM_INPUTS, ulInputs);
        // Queued only after both sides are copied, so that the sections are built from the linked
        // settings.
        vQueueSection(0, SECTION_INPUTS);
        vQueueSection(0, SECTION_OUTPUTS);
    }
    vRefreshPanel();
}

// Takes no lock, so the caller must hold the mutex. A channel without a side position, or a pair
// of one input and one output, is left alone. Matrix gains are not copied: linked outputs keep
// their own mix of the inputs.
void CHulDevice::vCopyLinkedChannel(uint32_t ulFrom, uint32_t ulTo)
{
    const uint32_t ulFromSide = ulSidePosition(ulFrom);
    const uint32_t ulToSide = ulSidePosition(ulTo);
    if (ulFromSide >= MAX_CHANNELS || ulToSide >= MAX_CHANNELS || bIsInput(ulFrom) != bIsInput(ulTo))
        return;
    HulProcObjs& cImage = m_cProcObjs;
    cImage.m_acChannelGain[ulTo] = cImage.m_acChannelGain[ulFrom];
    cImage.m_acDelay[ulTo] = cImage.m_acDelay[ulFrom];
    cImage.m_acLevelMeter[ulTo] = cImage.m_acLevelMeter[ulFrom];
    // DEQ bands are indexed by side position, unlike the gain, delay and level meter above, which
    // go by channel number.
    cImage.m_acDEQ[ulToSide] = cImage.m_acDEQ[ulFromSide];
    if (bIsInput(ulFrom))
    {
        std::printf("Copy input from channel %u to channel %u\n", ulFrom, ulTo);
        cImage.m_acInputEQ[ulTo] = cImage.m_acInputEQ[ulFrom];
        cImage.m_acInputFilter[ulTo] = cImage.m_acInputFilter[ulFrom];
        cImage.m_acCompressor[ulTo] = cImage.m_acCompressor[ulFrom];
        return;
    }
    std::printf("Copy output from channel %u to channel %u\n", ulFrom, ulTo);
    // Taking NUM_INPUTS off cannot wrap: both channels are outputs by now, and their side
    // positions start there.
    const uint32_t ulFromOutput = ulFromSide - HulDeviceMemoryInfo::NUM_INPUTS;
    const uint32_t ulToOutput = ulToSide - HulDeviceMemoryInfo::NUM_INPUTS;
    cImage.m_acOutputEQ[ulToOutput] = cImage.m_acOutputEQ[ulFromOutput];
    cImage.m_acHighPass[ulToOutput] = cImage.m_acHighPass[ulFromOutput];
    cImage.m_acLowPass[ulToOutput] = cImage.m_acLowPass[ulFromOutput];
    cImage.m_acLimiter[ulToOutput] = cImage.m_acLimiter[ulFromOutput];
}
