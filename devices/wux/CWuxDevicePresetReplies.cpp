// The unit's stored presets and FIR data: the fetch of the presets and their sections, and the confirmations of
// preset edits that the device mirrors. Each awaited answer counts one step of the running load total.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FixedField.h"
#include "devices/UnitWords.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t PRESET_REQUEST_TIMEOUT_MS = 50;
constexpr uint32_t FIR_REQUEST_TIMEOUT_MS = 15;
// The preset and channel words are read from this header, and the blocks start right behind its 12
// bytes.
constexpr uint32_t SECTION_HEADER_BYTES = 12;
constexpr uint32_t FIR_HEADER_BYTES = 16;
// One word for the preset number, then eight names of fixed width.
constexpr uint32_t FIR_NAMES_BYTES = 4 + 8 * CWuxDevice::FIR_NAME_BYTES;
// Requests a stored preset's header brings: its source selects, 16 sections, 8 limits, 8 module records and 8
// module sources.
constexpr uint32_t PRESET_SECTION_REQUESTS = 41;

// Reads the blocks of one channel section in their order; false when the section is cut short.
template <typename... TBlocks> bool bReadBlocks(const uint8_t*& pchData, uint32_t& ulLeft, TBlocks&... cBlocks)
{
    // A block reports how many bytes it took, and 0 means that it could not be read. The position
    // and the rest are held by reference, so the next block, or the next call, goes on where this
    // one ended.
    auto fnRead = [&pchData, &ulLeft](CProcObj& cBlock)
    {
        const uint32_t ulUsed = cBlock.ulReadBlock(pchData, ulLeft);
        pchData += ulUsed;
        ulLeft -= ulUsed;
        return ulUsed != 0;
    };
    // The fold runs from left to right and stops at the first failure, so the order of the
    // arguments is the order of the blocks in the data.
    return (fnRead(cBlocks) && ...);
}
} // namespace

// Opens a new total if no load is running, otherwise adds to the running one. Three stored presets
// first give 3 steps, and each of their headers then adds its own requests to the same total.
void CWuxDevice::vExpectReplies(uint32_t ulCount)
{
    if (!m_bLoadingSettings)
    {
        m_bLoadingSettings = true;
        m_ulLoadStepsDone = 0;
        m_ulLoadSteps = 0;
    }
    m_ulLoadSteps += ulCount;
}

std::unique_ptr<CCommsMessage> CWuxDevice::pcSectionRequest(uint32_t ulMessageID,
                                                            std::initializer_list<uint32_t> cWords, uint32_t ulTimeout,
                                                            uint32_t ulLeastReply)
{
    // The word count sets both the payload length and the echo check: a preset data request has
    // two words, so it sends 8 bytes and expects 2 words back. The least reply sizes passed in are
    // no lower than the handlers' own minimums, so an answer that meets them is not dropped there
    // for its length.
    std::vector<uint32_t> vecWords(cWords);
    auto pcRequest = std::make_unique<CCommsMessage>();
    pcRequest->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(vecWords.size() * 4), vecWords.data(),
                      true);
    pcRequest->m_bNoRepeatCheck = true;
    pcRequest->m_ulTimeout = ulTimeout;
    // The answer repeats what was asked: a late or repeated one answers nothing else.
    pcRequest->m_ulEchoWords = static_cast<uint32_t>(vecWords.size());
    pcRequest->m_ulLeastReplyBytes = ulLeastReply;
    pcRequest->m_bNeedsData = true;
    return pcRequest;
}

// The preset counts from 0 in this request, unlike in the preset info and FIR requests, where
// presets count from 1 and 0 stands for the current settings.
std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildGetPresetDataMessage(uint32_t ulPreset, uint32_t ulChannel)
{
    return pcSectionRequest(GET_PRESET_DATA, {ulPreset, ulChannel}, PRESET_REQUEST_TIMEOUT_MS, SECTION_HEADER_BYTES);
}

void CWuxDevice::vHandlePresetDirectory(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4)
        return;
    if (!bSupportsLockedSettings())
        m_cProcObjs.vClearLocks();
    // The count is bounded by the bytes that really follow it and by the array. A count of 10 in
    // an 8 byte payload yields at most 4 flags; presets beyond that keep the state they had.
    const uint32_t ulFlags = std::min({ulWord(pchPayload, 0), ulPayloadLength - 4, NUM_PRESETS});
    for (uint32_t ulPreset = 0; ulPreset < ulFlags; ++ulPreset)
        m_abPresetPresent[ulPreset] = pchPayload[4 + ulPreset] == 1 ? 1 : 0;
    uint32_t ulQueued = 0;
    for (uint32_t ulPreset = 0; ulPreset < NUM_PRESETS; ++ulPreset)
    {
        if (m_abPresetPresent[ulPreset] != 1)
            continue;
        vAddCommsMessage(pcSectionRequest(GET_PRESET_INFO, {ulPreset + 1}, CCommsMessage::DEFAULT_TIMEOUT_MS,
                                          8 + sizeof(WuxDeviceMemoryInfo)));
        ++ulQueued;
    }
    // With no preset stored, no load is started: expecting 0 answers would still set the loading
    // flag, with no answer due to move it on.
    if (ulQueued != 0)
        vExpectReplies(ulQueued);
}

// FIR mode 0 needs no requests, mode 1 needs coefficients and names, and any other mode just the
// names. In mode 1 an output mask of 0x05 asks for all blocks of outputs 0 and 2, so 2 *
// FIR_BLOCKS + 1 steps are added.
void CWuxDevice::vQueueFIRRequests(uint32_t ulPreset, uint32_t ulTimeout)
{
    const WuxDeviceMemoryInfo& cInfo = cGetMemoryInfo(ulPreset);
    if (!bFirmwareAtLeast100170() || cInfo.ucFIRMode == 0)
        return;
    uint32_t ulQueued = 0;
    if (cInfo.ucFIRMode == 1)
        for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            if ((cInfo.ucFIROutputMask >> ulOutput & 1) != 0)
                for (uint32_t ulBlock = 0; ulBlock < FIR_BLOCKS; ++ulBlock)
                {
                    vAddCommsMessage(pcSectionRequest(GET_FIR_DATA_BLOCK, {ulOutput, ulPreset, ulBlock}, ulTimeout,
                                                      FIR_HEADER_BYTES + 4 * FIR_BLOCK_COEFFICIENTS));
                    ++ulQueued;
                }
    vAddCommsMessage(pcSectionRequest(GET_FIR_NAMES, {ulPreset}, ulTimeout, FIR_NAMES_BYTES));
    vExpectReplies(ulQueued + 1);
}

void CWuxDevice::vHandlePresetInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 8 + sizeof(WuxDeviceMemoryInfo))
        return;
    const uint32_t ulNumber = ulWord(pchPayload, 0);
    if (ulNumber > NUM_PRESETS)
        return;
    if (ulNumber == 0)
    {
        // The old routing mode must be kept before the copy overwrites it, as the panel is
        // refreshed only when it differs.
        const uint8_t ucRouting = m_cMemoryInfo.ucRoutingMode;
        std::memcpy(&m_cMemoryInfo, pchPayload + 8, sizeof(WuxDeviceMemoryInfo));
        if (m_cMemoryInfo.ucRoutingMode != ucRouting)
            vRefreshPanel();
        vQueueFIRRequests(0, CCommsMessage::DEFAULT_TIMEOUT_MS);
        return;
    }
    const uint32_t ulPreset = ulNumber - 1;
    WuxDeviceMemoryInfo& cInfo = m_acPresetMemoryInfo[ulPreset];
    // The record is copied byte for byte, so the layout of WuxDeviceMemoryInfo has to match what
    // the unit sends.
    std::memcpy(&cInfo, pchPayload + 8, sizeof(WuxDeviceMemoryInfo));
    std::printf("Preset %d, recall flags = %x, MemVersion=%d\n", static_cast<int>(ulNumber), cInfo.ulRecallFlags,
                cInfo.ucFirstByte);
    vAddCommsMessage(pcBuildGetSourceSelectsMessage(ulNumber));
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
        vAddCommsMessage(pcBuildGetPresetDataMessage(ulPreset, ulChannel));
    for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
        vAddCommsMessage(pcBuildGetChannelLimitsMessage(WuxProcObjs::NUM_INPUTS + ulOutput, ulNumber));
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
        vAddCommsMessage(pcBuildGetModuleInfoMessage(ulSlot, ulNumber));
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
        vAddCommsMessage(pcBuildGetModuleSourcesMessage(ulSlot, ulNumber));
    // The constant must follow the requests queued above: 1 + 16 + 8 + 8 + 8 = 41. They are added
    // before this answer's own step is counted below; otherwise the last header could bring the
    // count up to the total while its sections are still awaited.
    vExpectReplies(PRESET_SECTION_REQUESTS);
    vQueueFIRRequests(ulNumber, FIR_REQUEST_TIMEOUT_MS);
    vRunOnBuiltPanel(
        [](CWuxControlPanel& cPanel)
        {
            const uint32_t ulPage = cPanel.ulGetCurrentPage();
            // Setting the page again rebuilds it with the new record, which is done for these two
            // pages alone.
            if (ulPage == CWuxControlPanel::PAGE_MODULES || ulPage == CWuxControlPanel::PAGE_PRESETS)
                cPanel.vSetPage(ulPage);
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
    vLoadProgressStep();
}

// The preset number counts from 0 here, but images and notes count from 1, hence the + 1 in the
// calls below.
void CWuxDevice::vHandlePresetData(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < SECTION_HEADER_BYTES)
        return;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    const uint32_t ulChannel = ulWord(pchPayload, 4);
    if (ulPreset < NUM_PRESETS && ulChannel < MAX_CHANNELS)
    {
        // Read into a copy: a section cut short changes nothing, and what the unit holds out of range is held
        // before the preset keeps it, and told. The preset's blocks stay bound to its limits.
        WuxProcObjs& cImage = cGetImage(ulPreset + 1);
        const uint8_t* pchData = pchPayload + SECTION_HEADER_BYTES;
        uint32_t ulLeft = ulPayloadLength - SECTION_HEADER_BYTES;
        HeldBlockNotes vecHeld;
        if (ulChannel < WuxProcObjs::NUM_INPUTS)
        {
            WuxInputProcObjs cInput = cImage.m_acInputs[ulChannel];
            if (bReadInputSection(cInput, pchData, ulLeft))
            {
                cInput.bHoldToRanges(&vecHeld);
                cImage.m_acInputs[ulChannel] = cInput;
            }
        }
        else
        {
            WuxOutputProcObjs& cTarget = cImage.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS];
            // The copy starts from the preset's present output, so whatever the section does not
            // carry, such as the FIR coefficients, is still there when it is assigned back.
            auto pcOutput = std::make_unique<WuxOutputProcObjs>(cTarget);
            if (bReadOutputSection(*pcOutput, pchData, ulLeft))
            {
                // Held where the preset keeps it, within the limits its blocks are bound to; a copy is bound to
                // none.
                cTarget = *pcOutput;
                cTarget.bHoldToRanges(&vecHeld);
            }
        }
        // The readers take the position and the length by value, so ulLeft is still the whole
        // section's length here. The call is made for a section cut short too, with no held blocks
        // noted.
        vNoteReportedSection(ulPreset + 1, ulChannel, {pchPayload + SECTION_HEADER_BYTES, ulLeft}, vecHeld);
        if (!bSupportsLockedSettings())
            cImage.vClearLocks();
    }
    // The step counts even when the numbers were out of range or the section was cut short, as the
    // request has been answered and the load would otherwise stay one short.
    vLoadProgressStep();
}

// Blocks are filled as they are read, so a failure leaves cInput partly changed; callers should
// pass a copy and keep it on true alone.
bool CWuxDevice::bReadInputSection(WuxInputProcObjs& cInput, const uint8_t* pchData, uint32_t ulLeft)
{
    if (!bReadBlocks(pchData, ulLeft, cInput.m_cGain, cInput.m_cDelay))
        return false;
    for (CFilterDynObj& cBand : cInput.m_acEQ)
        if (!bReadBlocks(pchData, ulLeft, cBand))
            return false;
    // The crossover block has its own read call, which does not go through bReadBlocks, so the
    // position and the rest must be moved on by hand.
    const uint32_t ulXover = cInput.m_cFilter.ulReadXoverBlock(pchData, ulLeft);
    if (ulXover == 0)
        return false;
    pchData += ulXover;
    ulLeft -= ulXover;
    if (!bReadBlocks(pchData, ulLeft, cInput.m_cCompressor, cInput.m_acDEQ[0], cInput.m_acDEQ[1], cInput.m_acDEQ[2]))
        return false;
    // Gain and source alternate for each mixer input: gain 0, source 0, gain 1, source 1. Reading
    // all gains first would misplace everything after the first.
    for (uint32_t ulMixer = 0; ulMixer < WuxInputProcObjs::NUM_MIXER_INPUTS; ++ulMixer)
        if (!bReadBlocks(pchData, ulLeft, cInput.m_acMixerGain[ulMixer], cInput.m_acSourceSelect[ulMixer]))
            return false;
    return true;
}

// Works like the input reader and can leave cOutput partly filled in the same way. An output has
// two crossover blocks, the high pass before the low pass, and then a limiter where an input has
// its compressor and DEQ bands.
bool CWuxDevice::bReadOutputSection(WuxOutputProcObjs& cOutput, const uint8_t* pchData, uint32_t ulLeft)
{
    if (!bReadBlocks(pchData, ulLeft, cOutput.m_cGain, cOutput.m_cDelay))
        return false;
    for (CFilterDynObj& cBand : cOutput.m_acEQ)
        if (!bReadBlocks(pchData, ulLeft, cBand))
            return false;
    for (CFilterObj* pcFilter : {&cOutput.m_cHighPass, &cOutput.m_cLowPass})
    {
        const uint32_t ulXover = pcFilter->ulReadXoverBlock(pchData, ulLeft);
        if (ulXover == 0)
            return false;
        pchData += ulXover;
        ulLeft -= ulXover;
    }
    if (!bReadBlocks(pchData, ulLeft, cOutput.m_cLimiter))
        return false;
    for (uint32_t ulMixer = 0; ulMixer < WuxOutputProcObjs::NUM_MIXER_INPUTS; ++ulMixer)
        if (!bReadBlocks(pchData, ulLeft, cOutput.m_acMixerGain[ulMixer], cOutput.m_acSourceSelect[ulMixer]))
            return false;
    return true;
}

void CWuxDevice::vHandleFIRBlock(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < FIR_HEADER_BYTES)
        return;
    const uint32_t ulOutput = ulWord(pchPayload, 0);
    const uint32_t ulNumber = ulWord(pchPayload, 4);
    const uint32_t ulBlock = ulWord(pchPayload, 8);
    std::printf("GET_FIR_DATA_BLOCK presetIndex = %d, blockIndex = %d, blockSize = %d\n", static_cast<int>(ulNumber),
                static_cast<int>(ulBlock), static_cast<int>(ulWord(pchPayload, 12)));
    if (ulOutput < WuxProcObjs::NUM_OUTPUTS && ulBlock < FIR_BLOCKS && ulNumber <= NUM_PRESETS &&
        ulPayloadLength >= FIR_HEADER_BYTES + 4 * FIR_BLOCK_COEFFICIENTS)
    {
        // The same mode and mask test as in vQueueFIRRequests: coefficients for an output without
        // FIR data are dropped, yet the answer still counts as a step.
        const WuxDeviceMemoryInfo& cInfo = cGetMemoryInfo(ulNumber);
        if (cInfo.ucFIRMode == 1 && (cInfo.ucFIROutputMask >> ulOutput & 1) != 0)
            std::memcpy(cGetImage(ulNumber).m_acOutputs[ulOutput].m_alFIRCoefficients.data() +
                            ulBlock * FIR_BLOCK_COEFFICIENTS,
                        pchPayload + FIR_HEADER_BYTES, 4 * FIR_BLOCK_COEFFICIENTS);
    }
    vLoadProgressStep();
}

void CWuxDevice::vHandleFIRNames(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < FIR_NAMES_BYTES)
        return;
    const uint32_t ulNumber = ulWord(pchPayload, 0);
    if (ulNumber <= NUM_PRESETS)
        for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
        {
            const auto* pchName = reinterpret_cast<const char*>(pchPayload + 4 + FIR_NAME_BYTES * ulOutput);
            // A name that fills its field has no terminator, so the length is searched within the
            // field and cannot run into the next name.
            cGetImage(ulNumber).m_acOutputs[ulOutput].m_strChannelName =
                CXPString(pchName, static_cast<uint32_t>(strnlen(pchName, FIR_NAME_BYTES)));
        }
    vLoadProgressStep();
}

// Asks the device for the name as any reader would and hands the answer to the open panels; the
// rectangles they report are not used.
void CWuxDevice::vRefreshCurrentPresetName()
{
    CControlMessage cName = cGetParameter(CControlMessage(CControlBinding(
        static_cast<int32_t>(m_ulDeviceID), DEVICE_LEVEL_CHANNEL, 0, WuxCodes::COMMAND_CURRENT_PRESET_NAME, 0, 0)));
    std::vector<CXPRect> vecRects;
    m_pcCore->vUpdateOpenPanelsForParameter(cName, vecRects, nullptr);
}

// Mirrors an edit that the unit has confirmed. The preset counts from 0 in the payload, while the
// current preset number counts from 1 with 0 for none. A message that is neither a store nor a
// delete is taken as a new name.
void CWuxDevice::vHandlePresetConfirmation(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4 || ulWord(pchPayload, 0) >= NUM_PRESETS)
        return;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    WuxDeviceMemoryInfo& cInfo = m_acPresetMemoryInfo[ulPreset];
    // The name behind a length word; a name longer than the field fills the field and no more.
    auto fnName = [&cInfo, ulPayloadLength, pchPayload](uint32_t ulLengthAt)
    {
        if (ulPayloadLength < ulLengthAt + 4)
            return;
        // The check above keeps this subtraction from wrapping. With the length word at 8 in a 20
        // byte payload, a stated length of 40 is cut to the 8 bytes that are there.
        const uint32_t ulLength = std::min(ulWord(pchPayload, ulLengthAt), ulPayloadLength - ulLengthAt - 4);
        // The new name ends the field: nothing of the old one stays behind it.
        std::memset(cInfo.ucName, 0, sizeof(cInfo.ucName));
        std::memcpy(cInfo.ucName, pchPayload + ulLengthAt + 4,
                    std::min<uint32_t>(ulLength, WuxDeviceMemoryInfo::NAME_BYTES));
    };
    const uint32_t ulCurrent = m_cDeviceInfo.ucCurrentPreset & WuxDeviceInfo::CURRENT_PRESET_NUMBER;
    if (ulMessageID == STORE_PRESET)
    {
        // A store must hold the preset, its recall flags at 4 and the length of its name at 8, so
        // 12 bytes at least.
        if (ulPayloadLength < 12)
            return;
        m_abPresetPresent[ulPreset] = 1;
        cGetImage(ulPreset + 1) = m_cProcObjs;
        // The whole record is taken over first, because this assignment would overwrite the flags
        // and the name that belong to the preset itself.
        cInfo = m_cMemoryInfo;
        cInfo.ulRecallFlags = ulWord(pchPayload, 4);
        fnName(8);
        m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulPreset + 1);
    }
    else if (ulMessageID == DELETE_PRESET)
    {
        // The preset's image stays as it is; the cleared presence flag is what marks it as gone.
        // The name falls back to a numbered one, so index 2 becomes "Preset 3".
        m_abPresetPresent[ulPreset] = 0;
        vCopyField(cInfo.ucName, WuxDeviceMemoryInfo::NAME_BYTES, "Preset " + std::to_string(ulPreset + 1));
        cInfo.ulRecallFlags = 0;
        // The current number is cleared before the name is refreshed, so that the panels are not
        // given the name of the deleted preset.
        if (ulCurrent == ulPreset + 1)
            m_cDeviceInfo.ucCurrentPreset = 0;
        vRefreshCurrentPresetName();
    }
    else
    {
        fnName(4);
        if (ulCurrent == ulPreset + 1)
            vRefreshCurrentPresetName();
    }
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
}
