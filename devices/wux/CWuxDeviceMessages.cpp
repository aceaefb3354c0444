// What a Wux device sends its unit: the section builders, and what is queued when it goes online. Every caller
// holds the device mutex around the queueing.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <algorithm>
#include <cstring>

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr uint32_t DEVICE_NAME_TIMEOUT_MS = 50;
constexpr uint32_t MEMORY_INFO_TIMEOUT_MS = 60;
constexpr uint32_t FIR_CONFIG_TIMEOUT_MS = 300;
constexpr uint32_t FIR_BLOCK_TIMEOUT_MS = 150;
constexpr uint32_t FIR_NAMES_TIMEOUT_MS = 70;
constexpr uint32_t MODULE_REQUEST_TIMEOUT_MS = 50;
constexpr uint32_t MODULE_INFO_TIMEOUT_MS = 200;
constexpr uint32_t CHANNEL_DATA_TIMEOUT_MS = 60;
constexpr uint32_t LIMITS_TIMEOUT_MS = 150;
constexpr uint32_t SOURCES_TIMEOUT_MS = 60;
// The record is sent as its raw bytes, so the layout of the structure is part of the protocol:
// adding or moving a field changes what the unit receives.
constexpr uint32_t MEMORY_INFO_BYTES = sizeof(WuxDeviceMemoryInfo);
// A preset's memory information carries its names only; the rest of the record goes as zero.
constexpr uint32_t PRESET_MEMORY_INFO_BYTES = 256;
// Preset word 4, mode 1, mask 1, flags 4 and eight output values of 2 bytes: 26. The cleared
// configuration must be as long as the one vSetFIRData builds.
constexpr uint32_t FIR_CONFIG_BYTES = 26;
// The unit takes 1,032 bytes per FIR block: three header words and 255 of the block's 256 coefficients.
constexpr uint32_t FIR_BLOCK_MESSAGE_BYTES = 1032;
constexpr uint32_t FIR_BLOCK_HEADER_BYTES = 12;
constexpr uint32_t FIR_BLOCK_SENT_COEFFICIENTS = (FIR_BLOCK_MESSAGE_BYTES - FIR_BLOCK_HEADER_BYTES) / 4;
// The fixed part behind the three leading words: level and delay 20 bytes, two filters 24, limiter
// 12 and the band count 4, together 60.
constexpr uint32_t LIMITS_HEAD_BYTES = 60;
// Room for the largest channel: an output's blocks take 540 bytes.
constexpr uint32_t CHANNEL_BLOCKS_ROOM = 1024;

// Appends the low 16 bits, low byte first. Negative values go in two's complement, so -6 becomes
// FA FF. Higher bits are dropped, so the value must fit 16 bits.
void vAppendHalf(Bytes& achOut, int32_t lWord)
{
    achOut.push_back(static_cast<uint8_t>(lWord));
    achOut.push_back(static_cast<uint8_t>(static_cast<uint32_t>(lWord) >> 8));
}

// A module text field: cut to leave room for its terminator; a shorter text is padded with "0" behind its NUL.
void vAppendModuleText(Bytes& achOut, const std::string& strText, size_t ulWidth)
{
    // The width must be at least 1, or the subtraction wraps. In a field of 12, "Left" gives 4
    // characters, the terminator and 7 filler digits; a text of 20 characters is cut to 11.
    const size_t ulCopied = std::min(strText.size(), ulWidth - 1);
    achOut.insert(achOut.end(), strText.begin(), strText.begin() + static_cast<std::ptrdiff_t>(ulCopied));
    achOut.push_back(0);
    achOut.insert(achOut.end(), ulWidth - ulCopied - 1, '0');
}

// The block writes itself into a zeroed buffer and reports its length, and just that many bytes
// are appended. A block type larger than 64 bytes would need a larger buffer.
void vAppendBlock(Bytes& achOut, const CProcObj& cBlock)
{
    uint8_t achBlock[64] = {};
    const uint32_t ulBytes = cBlock.ulWriteBlock(achBlock, sizeof(achBlock));
    achOut.insert(achOut.end(), achBlock, achBlock + ulBytes);
}

// Crossover filters have a block form of their own; EQ bands go through vAppendBlock instead.
void vAppendXover(Bytes& achOut, const CFilterObj& cFilter)
{
    uint8_t achBlock[CFilterObj::XOVER_BLOCK_BYTES] = {};
    const uint32_t ulBytes = cFilter.ulWriteXoverBlock(achBlock, sizeof(achBlock));
    achOut.insert(achOut.end(), achBlock, achBlock + ulBytes);
}

// Gain and source select alternate input by input, not all gains first. The shared N makes the
// compiler insist on arrays of equal length.
template <size_t N>
void vAppendMixer(Bytes& achOut, const std::array<CGainObj, N>& acGains,
                  const std::array<CSourceSelectObj, N>& acSelects)
{
    for (size_t ulInput = 0; ulInput < N; ++ulInput)
    {
        vAppendBlock(achOut, acGains[ulInput]);
        vAppendBlock(achOut, acSelects[ulInput]);
    }
}

// A record of a channel or a module slot (ulFirst) in settings set ulPreset: the two words, the record's size, the
// record.
Bytes achRecordPayload(uint32_t ulFirst, uint32_t ulPreset, const Bytes& achRecord)
{
    // The size word counts the record alone, without the 12 bytes in front of it: an output's 540
    // bytes make a payload of 552.
    Bytes achPayload;
    WuxCodes::vAppendWord(achPayload, ulFirst);
    WuxCodes::vAppendWord(achPayload, ulPreset);
    WuxCodes::vAppendWord(achPayload, static_cast<uint32_t>(achRecord.size()));
    achPayload.insert(achPayload.end(), achRecord.begin(), achRecord.end());
    return achPayload;
}

// Common end of the builders in this file: wraps a finished payload as a device-level message with
// its own timeout.
std::unique_ptr<CCommsMessage> pcMessage(uint32_t ulMessageID, const Bytes& achPayload, uint32_t ulTimeout,
                                         bool bExempt)
{
    auto pcBuilt = std::make_unique<CCommsMessage>();
    pcBuilt->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(achPayload.size()), achPayload.data(),
                    true);
    pcBuilt->m_ulTimeout = ulTimeout;
    // Exempt messages skip the check for repeats. That matters where several messages of the same
    // form are meant to be queued together.
    pcBuilt->m_bNoRepeatCheck = bExempt;
    return pcBuilt;
}
} // namespace

void CWuxDevice::vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout,
                                     bool bExempt)
{
    vAddCommsMessage(pcMessage(ulMessageID, vecPayload, ulTimeout, bExempt));
}

// A request with one payload word. Its timeout is left at what the message starts with, unlike
// messages built through pcMessage.
void CWuxDevice::vQueueRequest(int32_t lChannel, uint32_t ulBlock, uint32_t ulMessageID, uint32_t ulPayloadWord,
                               bool bExempt)
{
    auto pcRequest = std::make_unique<CCommsMessage>();
    pcRequest->vBuild(lChannel, ulBlock, ulMessageID, 4, &ulPayloadWord, true);
    pcRequest->m_bNoRepeatCheck = bExempt;
    vAddCommsMessage(std::move(pcRequest));
}

// Set 0 is the current settings and 1 to NUM_PRESETS are the stored presets; a higher number gives
// null.
std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildMemoryInfoMessage(uint32_t ulPreset) const
{
    if (ulPreset > NUM_PRESETS)
        return nullptr;
    Bytes achPayload;
    WuxCodes::vAppendWord(achPayload, ulPreset);
    WuxCodes::vAppendWord(achPayload, MEMORY_INFO_BYTES);
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cGetMemoryInfo(ulPreset));
    const uint32_t ulSent = ulPreset == 0 ? MEMORY_INFO_BYTES : PRESET_MEMORY_INFO_BYTES;
    achPayload.insert(achPayload.end(), pchInfo, pchInfo + ulSent);
    // The payload has the same length for both kinds of set: the bytes a preset does not send are
    // filled with zeros up to the record size announced above.
    achPayload.resize(8 + MEMORY_INFO_BYTES, 0);
    return pcMessage(SET_MEMORY_INFO, achPayload, MEMORY_INFO_TIMEOUT_MS, true);
}

// Builds the whole record of one channel. The order of the blocks is the record's format, with no
// tags between them, so a block moved or added here shifts everything the unit reads after it.
std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildChannelDataMessage(uint32_t ulChannel, uint32_t ulPreset) const
{
    if (ulPreset > NUM_PRESETS)
        return nullptr;
    const WuxProcObjs& cImage = cGetImage(ulPreset);
    Bytes achBlocks;
    achBlocks.reserve(CHANNEL_BLOCKS_ROOM);
    // Every channel's record starts with its gain, delay and EQ bands.
    auto fnAppendChannel = [&achBlocks](const auto& cChannel)
    {
        vAppendBlock(achBlocks, cChannel.m_cGain);
        vAppendBlock(achBlocks, cChannel.m_cDelay);
        for (const CFilterDynObj& cBand : cChannel.m_acEQ)
            vAppendBlock(achBlocks, cBand);
    };
    if (ulChannel < WuxProcObjs::NUM_INPUTS)
    {
        const WuxInputProcObjs& cInput = cImage.m_acInputs[ulChannel];
        fnAppendChannel(cInput);
        // The blocks behind the common start differ by kind: an input has one filter, a compressor
        // and dynamic EQ bands, an output has two crossover filters and a limiter. Both end with
        // the mixer.
        vAppendXover(achBlocks, cInput.m_cFilter);
        vAppendBlock(achBlocks, cInput.m_cCompressor);
        for (const CDEQObj& cBand : cInput.m_acDEQ)
            vAppendBlock(achBlocks, cBand);
        vAppendMixer(achBlocks, cInput.m_acMixerGain, cInput.m_acSourceSelect);
    }
    else if (ulChannel < MAX_CHANNELS)
    {
        // The image keeps outputs in an array of their own, so the channel number is reduced by
        // the number of inputs.
        const WuxOutputProcObjs& cOutput = cImage.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS];
        fnAppendChannel(cOutput);
        vAppendXover(achBlocks, cOutput.m_cHighPass);
        vAppendXover(achBlocks, cOutput.m_cLowPass);
        vAppendBlock(achBlocks, cOutput.m_cLimiter);
        vAppendMixer(achBlocks, cOutput.m_acMixerGain, cOutput.m_acSourceSelect);
    }
    return pcMessage(MSG_SET_CHANNEL_DATA, achRecordPayload(ulChannel, ulPreset, achBlocks), CHANNEL_DATA_TIMEOUT_MS,
                     true);
}

// Builds the limits of one output, addressed by its channel number. Inputs, channels behind the
// last output and unknown presets give null.
std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildChannelLimitsMessage(uint32_t ulChannel, uint32_t ulPreset) const
{
    // For an input channel the unsigned subtraction wraps to a large number; the test below
    // returns before it is used as an index.
    const uint32_t ulOutput = ulChannel - WuxProcObjs::NUM_INPUTS;
    if (ulPreset > NUM_PRESETS || ulChannel < WuxProcObjs::NUM_INPUTS || ulOutput >= WuxProcObjs::NUM_OUTPUTS)
        return nullptr;
    const WuxOutputLimits& cLimits = cGetOutputLimits(ulPreset)[ulOutput];
    // The band count can differ between outputs and presets. It decides the length of the message
    // and is written again in front of the bands.
    const uint32_t ulBands = ulGetOutputEQBandCount(ulOutput, ulPreset);
    Bytes achPayload;
    WuxCodes::vAppendWord(achPayload, ulChannel);
    WuxCodes::vAppendWord(achPayload, ulPreset);
    // Counts what follows this word. The loop below writes two halves and five words per band, 24
    // bytes, and LIMITS_BAND_BYTES has to agree with that.
    WuxCodes::vAppendWord(achPayload, LIMITS_HEAD_BYTES + WuxCodes::LIMITS_BAND_BYTES * ulBands);
    vAppendHalf(achPayload, cLimits.m_cLevel.m_lMin);
    vAppendHalf(achPayload, cLimits.m_cLevel.m_lMax);
    for (const uint32_t ulWord : {cLimits.m_cLevel.m_ulLockWord, cLimits.m_cDelay.m_ulMin, cLimits.m_cDelay.m_ulMax,
                                  cLimits.m_cDelay.m_ulLockWord})
        WuxCodes::vAppendWord(achPayload, ulWord);
    // High pass before low pass, three words for each.
    for (const FilterLimitsEntry* pcFilter : {&cLimits.m_cHighPass, &cLimits.m_cLowPass})
        for (const uint32_t ulWord : {pcFilter->m_ulMinFrequency, pcFilter->m_ulMaxFrequency, pcFilter->m_ulLockWord})
            WuxCodes::vAppendWord(achPayload, ulWord);
    const DBLimiterLimitsEntry& cLimiter = cLimits.m_cLimiter;
    // The second threshold goes before the first; the order is part of the format.
    for (const int32_t lWord : {cLimiter.m_lMinSecondThreshold, cLimiter.m_lMaxSecondThreshold,
                                cLimiter.m_lMinFirstThreshold, cLimiter.m_lMaxFirstThreshold})
        vAppendHalf(achPayload, lWord);
    WuxCodes::vAppendWord(achPayload, cLimiter.m_ulLockWord);
    WuxCodes::vAppendWord(achPayload, ulBands);
    for (uint32_t ulPosition = 0; ulPosition < ulBands; ++ulPosition)
    {
        // Bands are sent by position, not by their index in the array, so the limits must be
        // looked up through the same mapping that orders the bands.
        const BandLimitsEntry& cBand =
            cLimits.m_acBands[ulGetEQBandAtPosition(ulChannel, static_cast<int32_t>(ulPosition), ulPreset)];
        vAppendHalf(achPayload, cBand.m_lMinGain);
        vAppendHalf(achPayload, cBand.m_lMaxGain);
        for (const uint32_t ulWord :
             {cBand.m_ulMinQ, cBand.m_ulMaxQ, cBand.m_ulMinFrequency, cBand.m_ulMaxFrequency, cBand.m_ulLockWord})
            WuxCodes::vAppendWord(achPayload, ulWord);
    }
    return pcMessage(MSG_SET_CHANNEL_LIMITS, achPayload, LIMITS_TIMEOUT_MS, true);
}

// The module table is not kept per preset: the preset number goes into the header, but the content
// is the same for whichever set it is sent.
std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildModuleInfoMessage(uint32_t ulSlot, uint32_t ulPreset) const
{
    if (ulSlot >= NUM_MODULE_SLOTS)
        return nullptr;
    const ModuleInfo& cModule = m_acModules[ulSlot];
    Bytes achRecord(cModule.m_cGUID.begin(), cModule.m_cGUID.end());
    vAppendModuleText(achRecord, cModule.m_strName.strGetString(), 64);
    vAppendModuleText(achRecord, cModule.m_strDescription.strGetString(), 64);
    for (const CXPString& strChannel : cModule.m_astrChannelNames)
        vAppendModuleText(achRecord, strChannel.strGetString(), 12);
    vAppendModuleText(achRecord, cModule.m_strNotes.strGetString(), 256);
    // One byte of the channel count is sent, and three zero bytes fill it up to a word.
    achRecord.push_back(static_cast<uint8_t>(cModule.m_ulNumChannels));
    achRecord.insert(achRecord.end(), 3, 0);
    WuxCodes::vAppendWord(achRecord, cModule.m_ulNumber2);
    vAppendModuleText(achRecord, cModule.m_strText.strGetString(), 32);
    achRecord.insert(achRecord.end(), cModule.m_aucChannelOutputs.begin(), cModule.m_aucChannelOutputs.end());
    achRecord.insert(achRecord.end(), 2, 0);
    vAppendBlock(achRecord, cModule.m_cGain);
    vAppendBlock(achRecord, cModule.m_cDelay);
    return pcMessage(MSG_SET_MODULE_INFO, achRecordPayload(ulSlot, ulPreset, achRecord), MODULE_INFO_TIMEOUT_MS, true);
}

std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildModuleSourcesMessage(uint32_t ulSlot, uint32_t ulPreset) const
{
    if (ulSlot >= NUM_MODULE_SLOTS || ulPreset > NUM_PRESETS)
        return nullptr;
    Bytes achPayload;
    WuxCodes::vAppendWord(achPayload, ulSlot);
    WuxCodes::vAppendWord(achPayload, ulPreset);
    // The length is fixed at three selects, so each slot's routing has to hold exactly three.
    WuxCodes::vAppendWord(achPayload, 3 * CSourceSelectObj::BLOCK_BYTES);
    for (const CSourceSelectObj& cSelect : cGetImage(ulPreset).m_acRouting[ulSlot])
        vAppendBlock(achPayload, cSelect);
    return pcMessage(MSG_SET_MODULE_SOURCES, achPayload, SOURCES_TIMEOUT_MS, true);
}

std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildSourceSelectsMessage(uint32_t ulPreset) const
{
    if (ulPreset > NUM_PRESETS)
        return nullptr;
    const WuxSourceSelects& cSelects = cGetSourceSelects(ulPreset);
    Bytes achPayload;
    WuxCodes::vAppendWord(achPayload, ulPreset);
    // TOTAL has to equal the sizes of the three groups together, as the loops below send them one
    // after the other without separators.
    WuxCodes::vAppendWord(achPayload, WuxSourceSelects::TOTAL * CSourceSelectObj::BLOCK_BYTES);
    for (const CSourceSelectObj& cSelect : cSelects.m_acGroup1)
        vAppendBlock(achPayload, cSelect);
    for (const CSourceSelectObj& cSelect : cSelects.m_acGroup2)
        vAppendBlock(achPayload, cSelect);
    for (const CSourceSelectObj& cSelect : cSelects.m_acGroup3)
        vAppendBlock(achPayload, cSelect);
    return pcMessage(MSG_SET_SOURCE_SELECTS, achPayload, SOURCES_TIMEOUT_MS, true);
}

// The answers repeat the item and the set they name, so a late or repeated one answers no other request.
std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildGetModuleInfoMessage(uint32_t ulSlot, uint32_t ulPreset) const
{
    return pcSectionRequest(MSG_GET_MODULE_INFO, {ulSlot, ulPreset}, MODULE_REQUEST_TIMEOUT_MS, 8);
}

std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildGetChannelLimitsMessage(uint32_t ulChannel, uint32_t ulPreset) const
{
    return pcSectionRequest(MSG_GET_CHANNEL_LIMITS, {ulChannel, ulPreset}, MODULE_REQUEST_TIMEOUT_MS, 12);
}

std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildGetModuleSourcesMessage(uint32_t ulSlot, uint32_t ulPreset) const
{
    return pcSectionRequest(MSG_GET_MODULE_SOURCES, {ulSlot, ulPreset}, MODULE_REQUEST_TIMEOUT_MS,
                            8 + 3 * CSourceSelectObj::BLOCK_BYTES);
}

std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildGetSourceSelectsMessage(uint32_t ulPreset) const
{
    return pcSectionRequest(MSG_GET_SOURCE_SELECTS, {ulPreset}, MODULE_REQUEST_TIMEOUT_MS,
                            8 + WuxSourceSelects::TOTAL * CSourceSelectObj::BLOCK_BYTES);
}

// Names the channel alone, without a settings set as the other channel and module requests do, so
// it cannot ask for a stored preset's channel.
std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildGetChannelDataMessage(uint32_t ulChannel)
{
    return pcSectionRequest(MSG_GET_CHANNEL_DATA, {ulChannel}, CCommsMessage::DEFAULT_TIMEOUT_MS,
                            ulChannelRecordBytes(ulChannel));
}

// The name field has a fixed length. A longer name is cut to NAME_BYTES - 1 bytes and the rest is
// filled with zeros, so there is at least one terminating zero.
void CWuxDevice::vSendDeviceName()
{
    Bytes achPayload;
    WuxCodes::vAppendWord(achPayload, WuxDeviceInfo::NAME_BYTES);
    const std::string strName = m_strName.strGetString();
    const size_t ulCopied = std::min<size_t>(strName.size(), WuxDeviceInfo::NAME_BYTES - 1);
    achPayload.insert(achPayload.end(), strName.begin(), strName.begin() + static_cast<std::ptrdiff_t>(ulCopied));
    achPayload.resize(4 + WuxDeviceInfo::NAME_BYTES, 0);
    vQueueDeviceMessage(SET_DEVICE_NAME, achPayload, DEVICE_NAME_TIMEOUT_MS, false);
}

// Sends a FIR setup for one settings set and, for set 0, stores it in the device as well. Every
// output whose mask bit is set needs a valid coefficient pointer, as the blocks are read from it
// in mode 1 and the copy for set 0 reads it in any mode.
void CWuxDevice::vSetFIRData(uint8_t ucMode, uint8_t ucMask, const std::array<const int32_t*, 8>& apCoefficients,
                             uint32_t ulFlags, const uint16_t (&ausValues)[8],
                             const std::array<std::string, 8>& astrNames, uint32_t ulPreset)
{
    // Older firmware gets nothing, and the device's own record is left unchanged too.
    if (!bFirmwareAtLeast100170())
        return;
    Bytes achConfig;
    // Built first but queued last, behind the coefficient blocks and the names.
    WuxCodes::vAppendWord(achConfig, ulPreset);
    achConfig.push_back(ucMode);
    achConfig.push_back(ucMask);
    WuxCodes::vAppendWord(achConfig, ulFlags);
    for (const uint16_t usValue : ausValues)
        vAppendHalf(achConfig, usValue);
    for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        // Coefficients are sent in mode 1 and for outputs whose mask bit is set; a mask of 5 sends
        // the blocks of outputs 0 and 2.
        if (ucMode != 1 || (ucMask >> ulOutput & 1) == 0)
            continue;
        for (uint32_t ulBlock = 0; ulBlock < FIR_BLOCKS; ++ulBlock)
        {
            Bytes achBlock;
            WuxCodes::vAppendWord(achBlock, ulOutput);
            WuxCodes::vAppendWord(achBlock, ulPreset);
            WuxCodes::vAppendWord(achBlock, ulBlock);
            // Blocks are stepped by their full size, not by the number of coefficients a message
            // carries, so block 1 starts at coefficient 256.
            const int32_t* plFirst = apCoefficients[ulOutput] + ulBlock * FIR_BLOCK_COEFFICIENTS;
            for (uint32_t ulCoefficient = 0; ulCoefficient < FIR_BLOCK_SENT_COEFFICIENTS; ++ulCoefficient)
                WuxCodes::vAppendWord(achBlock, static_cast<uint32_t>(plFirst[ulCoefficient]));
            vQueueDeviceMessage(SET_FIR_DATA_BLOCK, achBlock, FIR_BLOCK_TIMEOUT_MS, true);
        }
    }
    Bytes achNames;
    WuxCodes::vAppendWord(achNames, ulPreset);
    // Names go out for all eight outputs whatever the mask says, since their place in the message
    // tells which output they belong to. Each field ends with at least one zero byte.
    for (const std::string& strName : astrNames)
    {
        const size_t ulCopied = std::min<size_t>(strName.size(), FIR_NAME_BYTES - 1);
        achNames.insert(achNames.end(), strName.begin(), strName.begin() + static_cast<std::ptrdiff_t>(ulCopied));
        achNames.insert(achNames.end(), FIR_NAME_BYTES - ulCopied, 0);
    }
    vQueueDeviceMessage(SET_FIR_NAMES, achNames, FIR_NAMES_TIMEOUT_MS, true);
    vQueueDeviceMessage(SET_FIR_CONFIG, achConfig, FIR_CONFIG_TIMEOUT_MS, true);
    // For a stored preset the data came from its own image, so sending is all there is to do. What
    // follows keeps the current settings in step with what was queued.
    if (ulPreset != 0)
        return;
    m_cMemoryInfo.ucFIRMode = ucMode;
    m_cMemoryInfo.ucFIROutputMask = ucMask;
    m_cMemoryInfo.ulFIRFlags = ulFlags;
    std::copy(std::begin(ausValues), std::end(ausValues), std::begin(m_cMemoryInfo.usFIROutputWords));
    for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        WuxOutputProcObjs& cOutput = m_cProcObjs.m_acOutputs[ulOutput];
        if ((ucMask >> ulOutput & 1) != 0)
        {
            // vQueueFIRConfig passes pointers to these very arrays, in which case there is nothing
            // to copy.
            if (apCoefficients[ulOutput] != cOutput.m_alFIRCoefficients.data())
                std::copy_n(apCoefficients[ulOutput], WuxOutputProcObjs::FIR_COEFFICIENTS,
                            cOutput.m_alFIRCoefficients.begin());
            cOutput.m_strChannelName = astrNames[ulOutput];
        }
        else
        {
            // An output without FIR loses its old coefficients and name, so a later save or copy
            // does not carry them on.
            cOutput.m_alFIRCoefficients.fill(0);
            cOutput.m_strChannelName.vClear();
        }
    }
    // The mask is captured by value, so the callback does not depend on this call's arguments.
    vRunOnBuiltPanel(
        [ucMask](CWuxControlPanel& cPanel)
        {
            const uint32_t ulChannel = cPanel.ulGetSelectedChannel();
            // Acts when the output page is open on an output that has FIR switched on. The range
            // tests come first, so the shift uses a valid output number: channel NUM_INPUTS + 2
            // tests bit 2.
            if (cPanel.ulGetCurrentPage() != CWuxControlPanel::PAGE_OUTPUT_PROC ||
                ulChannel < WuxProcObjs::NUM_INPUTS || ulChannel >= MAX_CHANNELS ||
                (ucMask >> (ulChannel - WuxProcObjs::NUM_INPUTS) & 1) == 0)
                return;
            cPanel.vSetPage(CWuxControlPanel::PAGE_OUTPUT_PROC);
            if (g_pcCore != nullptr)
                g_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, cPanel.ulGetPanelID(), 0);
        });
}

// Sends a configuration in which all but the preset number is zero, with no blocks or names. The
// device's own FIR record is not touched.
void CWuxDevice::vClearFIRConfig(uint32_t ulPreset)
{
    if (!bFirmwareAtLeast100170())
        return;
    Bytes achConfig;
    WuxCodes::vAppendWord(achConfig, ulPreset);
    achConfig.resize(FIR_CONFIG_BYTES, 0);
    vQueueDeviceMessage(SET_FIR_CONFIG, achConfig, FIR_CONFIG_TIMEOUT_MS, true);
}

// Sends the FIR setup a settings set already holds, by handing its values to vSetFIRData. Mode 0
// takes the short way, without coefficients or names.
void CWuxDevice::vQueueFIRConfig(uint32_t ulPreset)
{
    const WuxDeviceMemoryInfo& cInfo = cGetMemoryInfo(ulPreset);
    if (cInfo.ucFIRMode == 0)
    {
        vClearFIRConfig(ulPreset);
        return;
    }
    const WuxProcObjs& cImage = cGetImage(ulPreset);
    std::array<const int32_t*, 8> apCoefficients{};
    std::array<std::string, 8> astrNames;
    for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
    {
        // These point into the image itself, so the image must not be replaced before vSetFIRData
        // has built its messages; the caller's mutex ensures that.
        apCoefficients[ulOutput] = cImage.m_acOutputs[ulOutput].m_alFIRCoefficients.data();
        astrNames[ulOutput] = cImage.m_acOutputs[ulOutput].m_strChannelName.strGetString();
    }
    // Copied: storing the current set's configuration writes the very record the values come from.
    uint16_t ausValues[8] = {};
    std::copy(std::begin(cInfo.usFIROutputWords), std::end(cInfo.usFIROutputWords), std::begin(ausValues));
    vSetFIRData(cInfo.ucFIRMode, cInfo.ucFIROutputMask, apCoefficients, cInfo.ulFIRFlags, ausValues, astrNames,
                ulPreset);
}

// Queues all of set 0. ALL sends both the source selects and the module sources, NONE sends
// neither, and any other value sends the module sources alone.
void CWuxDevice::vQueueCurrentSettings(ESources eSources)
{
    vAddCommsMessage(pcBuildMemoryInfoMessage(0));
    if (eSources == ESources::ALL)
        vAddCommsMessage(pcBuildSourceSelectsMessage(0));
    // Counts come from the device type here, so a smaller model is sent just the channels and
    // slots it has.
    for (uint32_t ulChannel = 0; ulChannel < ulGetNumChannels(); ++ulChannel)
        vAddCommsMessage(pcBuildChannelDataMessage(ulChannel, 0));
    for (uint32_t ulOutput = 0; ulOutput < ulGetNumOutputs(); ++ulOutput)
        vAddCommsMessage(pcBuildChannelLimitsMessage(ulGetNumInputs() + ulOutput, 0));
    for (uint32_t ulSlot = 0; ulSlot < ulGetNumModuleSlots(); ++ulSlot)
        vAddCommsMessage(pcBuildModuleInfoMessage(ulSlot, 0));
    if (eSources != ESources::NONE)
        for (uint32_t ulSlot = 0; ulSlot < ulGetNumModuleSlots(); ++ulSlot)
            vAddCommsMessage(pcBuildModuleSourcesMessage(ulSlot, 0));
    // With set 0 this also writes the values back into the record they came from, which leaves a
    // set with FIR in use unchanged except for outputs outside the mask: those are cleared.
    vQueueFIRConfig(0);
}

// Asks the unit for its settings instead of sending them. Nothing is awaited here: the requests
// are queued and the answers are handled as they arrive.
void CWuxDevice::vQueueSettingsRead()
{
    vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, 0);
    // Exempt: the directory's answer asks for the stored presets' records with requests of the same form.
    vAddCommsMessage(
        pcSectionRequest(GET_PRESET_INFO, {0}, CCommsMessage::DEFAULT_TIMEOUT_MS, 8 + sizeof(WuxDeviceMemoryInfo)));
    // Cleared before the new replies are announced, so a read that was broken off does not carry
    // over into this one.
    m_bLoadingSettings = false;
    // One channel record per input, limits and a channel record per output, one reply per module
    // slot, and the module sources for this type. With, say, 4 inputs, 8 outputs and 3 slots that
    // is 4 + 16 + 3 = 23 before the sources. A request added below may need its share here.
    vExpectReplies(ulGetNumInputs() + 2 * ulGetNumOutputs() + ulGetNumModuleSlots() +
                   (m_ulDeviceType == WUX_TYPE ? NUM_MODULE_SLOTS : 0));
    vAddCommsMessage(pcBuildGetSourceSelectsMessage(0));
    for (uint32_t ulOutput = 0; ulOutput < ulGetNumOutputs(); ++ulOutput)
        vAddCommsMessage(pcBuildGetChannelLimitsMessage(ulGetNumInputs() + ulOutput, 0));
    for (uint32_t ulInput = 0; ulInput < ulGetNumInputs(); ++ulInput)
        vAddCommsMessage(pcBuildGetChannelDataMessage(ulInput));
    for (uint32_t ulSlot = 0; ulSlot < ulGetNumModuleSlots(); ++ulSlot)
        vAddCommsMessage(pcBuildGetModuleInfoMessage(ulSlot, 0));
    for (uint32_t ulOutput = 0; ulOutput < ulGetNumOutputs(); ++ulOutput)
        vAddCommsMessage(pcBuildGetChannelDataMessage(ulGetNumInputs() + ulOutput));
    // Other device types are asked for the sources of slot 0 alone.
    const uint32_t ulSourceSlots = m_ulDeviceType == WUX_TYPE ? NUM_MODULE_SLOTS : 1;
    for (uint32_t ulSlot = 0; ulSlot < ulSourceSlots; ++ulSlot)
        vAddCommsMessage(pcBuildGetModuleSourcesMessage(ulSlot, 0));
    // Queued last, so the stored presets are looked up after the current settings have been asked
    // for.
    vQueuePresetDirectoryRequest();
}

// Brings device and unit into line on going online. Mode 0 reads the unit's settings; any other
// mode sends the device's current settings and its stored presets, unless locks prevent it.
void CWuxDevice::vSyncSettingsOnConnect(uint32_t ulGoOnlineMode)
{
    // Done before the choice of direction, so neither way relies on what was noted about a unit
    // connected earlier.
    vForgetUnitRecords();
    if (ulGoOnlineMode == 0)
    {
        vQueueSettingsRead();
        return;
    }
    // Looks through the current settings and all preset images, whether marked as stored or not,
    // and stops at the first lock.
    bool bLocked = m_cProcObjs.bHasLockedParameters();
    for (uint32_t ulPreset = 1; ulPreset <= NUM_PRESETS && !bLocked; ++ulPreset)
        bLocked = cGetImage(ulPreset).bHasLockedParameters();
    if (bLocked && !bSupportsLockedSettings())
    {
        // Going online holds the device: the box is shown once it is let go, and the read does not wait for it.
        vPostMessageBox("Cannot load locked settings into this firmware version. Getting settings from device instead");
        // Nothing has been sent yet at this point, so falling back to a read leaves the unit's
        // settings whole.
        vQueueSettingsRead();
        return;
    }
    vSendDeviceName();
    vQueueCurrentSettings(ESources::ALL);
    vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, 0);
    // Queued behind the current settings but ahead of the stored presets, so it marks the end of
    // set 0 and not of the whole transfer.
    vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, MSG_SEND_SETTINGS_DONE, 0);
    for (uint32_t ulPreset = 1; ulPreset <= NUM_PRESETS; ++ulPreset)
    {
        // The flags count from 0 and the presets from 1, so preset 1 is looked up at index 0. A
        // missing preset is skipped; it is not deleted on the unit.
        if (m_abPresetPresent[ulPreset - 1] == 0)
            continue;
        // The same sections as for the current settings, in the same order, but with the preset's
        // number. Unlike vQueuePresetSet, this also sends the memory information and the source
        // selects.
        vAddCommsMessage(pcBuildMemoryInfoMessage(ulPreset));
        vAddCommsMessage(pcBuildSourceSelectsMessage(ulPreset));
        for (uint32_t ulChannel = 0; ulChannel < ulGetNumChannels(); ++ulChannel)
            vAddCommsMessage(pcBuildChannelDataMessage(ulChannel, ulPreset));
        for (uint32_t ulOutput = 0; ulOutput < ulGetNumOutputs(); ++ulOutput)
            vAddCommsMessage(pcBuildChannelLimitsMessage(ulGetNumInputs() + ulOutput, ulPreset));
        for (uint32_t ulSlot = 0; ulSlot < ulGetNumModuleSlots(); ++ulSlot)
            vAddCommsMessage(pcBuildModuleInfoMessage(ulSlot, ulPreset));
        for (uint32_t ulSlot = 0; ulSlot < ulGetNumModuleSlots(); ++ulSlot)
            vAddCommsMessage(pcBuildModuleSourcesMessage(ulSlot, ulPreset));
        vQueueFIRConfig(ulPreset);
    }
}
