/*
 * Moves settings sets between the editor and the unit and checks that FIR coefficients arrived. A
 * set goes out as header, sections and FIR data; the FIR part is queued as coefficient blocks,
 * names and then the configuration. When a block write is answered, bTakeAnswer remembers its
 * bytes in m_cSentFIRBlocks and asks for the block back, and a mismatch sends it again. Starting a
 * settings read empties that list. Preset 0 stands for the current settings, the only ones whose
 * local copy vSetFIRData changes.
 */
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CFIRConfiguration.h"
#include "devices/CommsMessageIDs.h"
#include "devices/ProcessorSettings.h"
#include "devices/UnitWords.h"
#include "devices/mok/MokSections.h"
#include "panels/mok/CMokControlPanel.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// Preset word, mode byte, used-channel byte, flag word and eight 16-bit delays: 4 + 1 + 1 + 4 + 16
// = 26.
constexpr uint32_t FIR_CONFIG_BYTES = 26;
// A preset word and a block word come before the taps of four bytes each.
constexpr uint32_t FIR_BLOCK_PAYLOAD_BYTES = 8 + CMokDevice::FIR_BLOCK_TAPS * 4;
// A unit that keeps holding other coefficients (one that rounds them, say) is not sent the block for ever.
constexpr uint32_t MAX_FIR_BLOCK_RESENDS = 3;

// Copied bytewise because offsets such as 6 in the FIR configuration are not aligned for a word.
// The vector must already reach four bytes past the offset.
void vPutWord(std::vector<uint8_t>& vecBytes, size_t ulOffset, uint32_t ulWord)
{
    std::memcpy(vecBytes.data() + ulOffset, &ulWord, 4);
}
} // namespace

std::unique_ptr<CCommsMessage> CMokDevice::pcBuildPresetDataMessage(uint32_t ulPreset, uint32_t ulSection) const
{
    // NUM_PRESETS itself is a valid number, as 0 is taken by the current settings. The header's
    // section number is let through separately; anything else out of range yields no message.
    if (ulPreset > NUM_PRESETS || (ulSection >= NUM_SECTIONS && ulSection != SECTION_MEMORY_INFO))
        return nullptr;
    const MokProcObjs& cImage = cGetImage(ulPreset);
    return pcBuildSettingsSetMessage(
        ulPreset, ulSection, SECTION_MEMORY_INFO, cGetMemoryInfo(ulPreset), ulMokSectionBytes(ulSection),
        [&cImage, ulSection](auto fnBlock) { vWalkMokSection(cImage, ulSection, fnBlock); }, SECTION_TIMEOUT_MS);
}

void CMokDevice::vQueueSettingsSet(uint32_t ulPreset)
{
    vAddCommsMessage(pcBuildPresetDataMessage(ulPreset, SECTION_MEMORY_INFO));
    for (const uint32_t ulSection : SECTION_ORDER)
        vAddCommsMessage(pcBuildPresetDataMessage(ulPreset, ulSection));
    vQueueFIRSettings(ulPreset);
}

void CMokDevice::vQueueFIRSettings(uint32_t ulPreset)
{
    const MokDeviceMemoryInfo& cInfo = cGetMemoryInfo(ulPreset);
    if (cInfo.ucFIRMode == 0)
    {
        // Mode 0 still sends a configuration, so that the unit is told to switch its FIR off, but
        // no blocks or names.
        vSendFIRConfigOff(ulPreset);
        return;
    }
    const MokProcObjs& cImage = cGetImage(ulPreset);
    FIRDelays ausCompensation{};
    std::copy(std::begin(cInfo.sFIRDelayCompensation), std::end(cInfo.sFIRDelayCompensation), ausCompensation.begin());
    // Copies: for the current settings the call stores them back into the image it reads.
    const auto pcCoefficients = std::make_unique<FIRCoefficientSet>(cImage.m_alFIRCoefficients);
    const FIRNames cNames = cImage.m_astrFIRNames;
    vSetFIRData(cInfo.ucFIRMode, cInfo.ucFIRUsedChannels, *pcCoefficients, cInfo.ulFIRConfigFlags, ausCompensation,
                cNames, ulPreset);
}

void CMokDevice::vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(),
                      true);
    pcMessage->m_bNoRepeatCheck = true;
    pcMessage->m_ulTimeout = ulTimeout;
    vAddCommsMessage(std::move(pcMessage));
}

// cAnswered is the request that went out and cRecord the unit's reply to it. True means the reply
// was used up here; false leaves it to the caller's ordinary handling.
bool CMokDevice::bTakeAnswer(const CCommsMessage& cAnswered, const CCommsRecord& cRecord)
{
    const uint8_t* pchSent = cAnswered.pchGetPayload();
    // Both FIR requests begin with the preset and block words, so a shorter payload cannot be one
    // of them and must not be read.
    if (cAnswered.m_lChannel != DEVICE_LEVEL_CHANNEL || pchSent == nullptr || cAnswered.m_ulPayloadLength < 8)
        return false;
    const uint32_t ulPreset = ulWord(pchSent, 0);
    const uint32_t ulBlock = ulWord(pchSent, 4);
    const auto itSent = std::find_if(m_cSentFIRBlocks.begin(), m_cSentFIRBlocks.end(),
                                     [ulPreset, ulBlock](const CSentFIRBlock& cSent)
                                     { return cSent.ulPreset == ulPreset && cSent.ulBlock == ulBlock; });
    if (cAnswered.m_ulMessageID == SET_FIR_DATA_BLOCK && cAnswered.m_ulPayloadLength == FIR_BLOCK_PAYLOAD_BYTES)
    {
        std::vector<uint8_t> achPayload(pchSent, pchSent + FIR_BLOCK_PAYLOAD_BYTES);
        // A new block or new contents start the resend count at 0. Equal contents keep the count,
        // since that is what a resend looks like; resetting it here would let a block that never
        // matches be sent without end.
        if (itSent == m_cSentFIRBlocks.end())
            m_cSentFIRBlocks.push_back({ulPreset, ulBlock, std::move(achPayload), 0});
        else if (itSent->achPayload != achPayload)
            *itSent = {ulPreset, ulBlock, std::move(achPayload), 0};
        vAddCommsMessage(
            pcBuildReadRequest(GET_FIR_DATA_BLOCK, {ulPreset, ulBlock}, FIR_BLOCK_REPLY_BYTES, FIR_BLOCK_TIMEOUT_MS));
        // The answer still counts as a confirmation.
        return false;
    }
    // A read-back whose entry is gone, for instance after vQueueSettingsRead cleared the list, is
    // not compared with anything.
    if (cAnswered.m_ulMessageID != GET_FIR_DATA_BLOCK || itSent == m_cSentFIRBlocks.end())
        return false;
    // The read-back answers what the unit holds; it never changes the device's copy.
    const bool bHeld = cRecord.m_ulPayloadLength >= FIR_BLOCK_REPLY_BYTES && cRecord.m_pchPayload != nullptr &&
                       std::equal(itSent->achPayload.begin() + 8, itSent->achPayload.end(), cRecord.m_pchPayload + 12);
    // Mismatches at counts 0, 1 and 2 each send the block again; at 3 the entry is dropped. A
    // block is thus written four times at most.
    if (bHeld || itSent->ulResends >= MAX_FIR_BLOCK_RESENDS)
    {
        m_cSentFIRBlocks.erase(itSent);
        return true;
    }
    ++itSent->ulResends;
    // The answer to this write comes back through the branch above, which asks for the block once
    // more.
    vQueueDeviceMessage(SET_FIR_DATA_BLOCK, itSent->achPayload, FIR_BLOCK_TIMEOUT_MS);
    return true;
}

void CMokDevice::vSendFIRConfigOff(uint32_t ulPreset)
{
    // Older firmware is sent no FIR configuration at all, not even to switch it off.
    if (!bFirmwareAtLeast100170())
        return;
    std::vector<uint8_t> vecPayload(FIR_CONFIG_BYTES, 0);
    // Everything after the preset word stays zero, mode 0 and no used channels included.
    vPutWord(vecPayload, 0, ulPreset);
    vQueueDeviceMessage(SET_FIR_CONFIG, vecPayload, FIR_CONFIG_TIMEOUT_MS);
}

bool CMokDevice::bFirmwareAcceptsLockedSettings() const
{
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    // Version 0 is the value held before the unit has reported one, and it counts as accepting.
    return ulVersion == 0 || ulVersion >= FIRMWARE_LOCKED_SETTINGS;
}

void CMokDevice::vQueueSettingsRead()
{
    // The unit's own blocks are read now, into the copy.
    m_cSentFIRBlocks.clear();
    vQueueUnitRequest(GET_DEVICE_INFO);
    vQueueMemoryInfoRequest(0);
    vQueueChannelRecordRequests();
    vQueuePresetDirectoryRequest();
}

bool CMokDevice::bCanTakeDocument()
{
    // The current settings are looked at first, then the presets until one has a lock. Without
    // locks the firmware version does not matter.
    bool bLocked = m_cProcObjs.bHasLockedParameters();
    for (uint32_t ulPreset = 0; ulPreset < NUM_PRESETS && !bLocked; ++ulPreset)
        bLocked = std::as_const(m_cPresetImages)[ulPreset].bHasLockedParameters();
    return !bLocked || bFirmwareAcceptsLockedSettings();
}

void CMokDevice::vSetFIRData(uint8_t ucMode, uint8_t ucUsedChannels, const FIRCoefficientSet& cCoefficients,
                             uint32_t ulConfigFlags, const FIRDelays& ausCompensation, const FIRNames& cNames,
                             uint32_t ulPreset)
{
    // Returns before the local copy is touched, so on older firmware the current settings keep
    // their FIR data.
    if (!bFirmwareAtLeast100170())
        return;
    const uint32_t ulTaps = ulGetFIRTapCount(ucMode);
    uint32_t ulBlock = 0;
    // A mode without taps queues no blocks, yet the names and the configuration still go out.
    for (uint32_t ulChannel = 0; ulChannel < NUM_OUTPUTS && ulTaps > 0; ++ulChannel)
    {
        if ((ucUsedChannels & (1u << ulChannel)) == 0)
            continue;
        // ulBlock runs on across channels and skips unused ones. With two blocks per channel and
        // outputs 0 and 2 in use, output 0 sends blocks 0 and 1 and output 2 sends blocks 2 and 3.
        for (uint32_t ulFirst = 0; ulFirst < ulTaps; ulFirst += FIR_BLOCK_TAPS, ++ulBlock)
        {
            std::vector<uint8_t> vecPayload(8 + FIR_BLOCK_TAPS * 4);
            vPutWord(vecPayload, 0, ulPreset);
            vPutWord(vecPayload, 4, ulBlock);
            // Copies a full block every time, so the tap count has to be a multiple of
            // FIR_BLOCK_TAPS or the channel's array must reach that far.
            std::memcpy(vecPayload.data() + 8, cCoefficients[ulChannel].data() + ulFirst, FIR_BLOCK_TAPS * 4);
            vQueueDeviceMessage(SET_FIR_DATA_BLOCK, vecPayload, FIR_BLOCK_TIMEOUT_MS);
        }
    }
    std::vector<uint8_t> vecNames(4 + NUM_OUTPUTS * FIR_NAME_BYTES, 0);
    vPutWord(vecNames, 0, ulPreset);
    // All eight names are sent, whether or not the output's FIR is in use.
    for (uint32_t ulChannel = 0; ulChannel < NUM_OUTPUTS; ++ulChannel)
        vCopyTextField(reinterpret_cast<char*>(vecNames.data() + 4 + ulChannel * FIR_NAME_BYTES), FIR_NAME_BYTES,
                       cNames[ulChannel].strGetString());
    vQueueDeviceMessage(SET_FIR_NAMES, vecNames, FIR_NAMES_TIMEOUT_MS);
    std::vector<uint8_t> vecConfig(FIR_CONFIG_BYTES, 0);
    vPutWord(vecConfig, 0, ulPreset);
    vecConfig[4] = ucMode;
    vecConfig[5] = ucUsedChannels;
    vPutWord(vecConfig, 6, ulConfigFlags);
    std::memcpy(vecConfig.data() + 10, ausCompensation.data(), sizeof(ausCompensation));
    vQueueDeviceMessage(SET_FIR_CONFIG, vecConfig, FIR_CONFIG_TIMEOUT_MS);
    // For a stored preset the work ends with the messages; what follows concerns the current
    // settings.
    if (ulPreset != 0)
        return;

    m_cMemoryInfo.ucFIRMode = ucMode;
    m_cMemoryInfo.ucFIRUsedChannels = ucUsedChannels;
    m_cMemoryInfo.ulFIRConfigFlags = ulConfigFlags;
    std::copy(ausCompensation.begin(), ausCompensation.end(), std::begin(m_cMemoryInfo.sFIRDelayCompensation));
    for (uint32_t ulChannel = 0; ulChannel < NUM_OUTPUTS; ++ulChannel)
    {
        // Unused outputs lose their coefficients and name in the copy, so nothing of an earlier
        // configuration remains there.
        const bool bUsed = (ucUsedChannels & (1u << ulChannel)) != 0;
        if (bUsed)
            m_cProcObjs.m_alFIRCoefficients[ulChannel] = cCoefficients[ulChannel];
        else
            m_cProcObjs.m_alFIRCoefficients[ulChannel].fill(0);
        m_cProcObjs.m_astrFIRNames[ulChannel] = bUsed ? cNames[ulChannel] : CXPString();
    }
    // The EQ page of an output whose FIR is now in use shows its FIR controls.
    vRunOnBuiltPanel(
        [ucUsedChannels](CMokControlPanel& cPanel)
        {
            const uint32_t ulChannel = cPanel.ulGetSelectedChannel();
            // The mask counts outputs from 0: selected channel 6 tests bit 2. The range tests come
            // first, so the shift cannot go negative.
            if (cPanel.ulGetCurrentPage() != CMokControlPanel::PAGE_EQ || ulChannel < NUM_INPUTS ||
                ulChannel >= MAX_CHANNELS || (ucUsedChannels & (1u << (ulChannel - NUM_INPUTS))) == 0)
                return;
            cPanel.vSetPage(CMokControlPanel::PAGE_EQ);
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

uint32_t CMokDevice::ulGetFIRTapCount(uint8_t ucMode)
{
    return CFIRConfiguration::ulGetTapCount(ucMode);
}
