// What the user does to a Rav unit as a whole: recalling, storing, deleting and flagging presets, switching the
// sample rate, resetting the settings, and locking the unit with a PIN.
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FixedField.h"
#include "devices/PresetRecall.h"
#include "devices/RecalledOutputMutes.h"
#include "devices/rav/RavDeviceCodes.h"
#include "panels/rav/CRavControlPanel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t PRESET_TIMEOUT_MS = 100;
constexpr uint32_t RECALL_TIMEOUT_MS = 200;
// This length is written ahead of the record in vStorePreset, so it must equal the sum of the
// fields appended there: preset name, channel names, link masks and one byte of routing mode.
constexpr uint32_t PRESET_RECORD_BYTES = 221;
using RavDeviceCodes::CURRENT_PRESET_DISPLAY;
using RavDeviceCodes::GAIN_MUTE;
// Recall flags: a set bit keeps that part of the current settings.
constexpr uint32_t RECALL_KEEP_MUTES = 1u << 0;
constexpr uint32_t RECALL_KEEP_INPUTS = 1u << 1;
constexpr uint32_t RECALL_KEEP_MATRIX = 1u << 2;
constexpr uint32_t RECALL_KEEP_OUTPUTS = 1u << 3;
using RavDeviceCodes::RECALL_FLAG_SET_BY_EDIT;
using RavDeviceCodes::RECALL_FLAG_TYPES;

// The bytes keep the host's order: on a little-endian machine 221 is appended as DD 00 00 00.
void vAppendWord(std::vector<uint8_t>& vecBytes, uint32_t ulWord)
{
    const size_t ulOffset = vecBytes.size();
    vecBytes.resize(ulOffset + 4);
    std::memcpy(vecBytes.data() + ulOffset, &ulWord, 4);
}

// Only builds the message. Queueing is left to the caller, who may already hold the device mutex.
std::unique_ptr<CCommsMessage> pcDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload,
                                               uint32_t ulTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(),
                      true);
    pcMessage->m_ulTimeout = ulTimeout;
    return pcMessage;
}

// Changes the given gain block and nothing else: the result of pcSetParameter is dropped, so no
// message to the unit comes of it.
void vMute(CGainObj& cGain)
{
    CControlMessage cMute;
    cMute.m_lParameter = GAIN_MUTE;
    cMute.m_lValueKind = VALUE_FLAG;
    cMute.m_lValue = 1;
    cGain.pcSetParameter(cMute, false);
}
} // namespace

// Takes the device mutex itself, for callers that have no change to the settings copy to make in
// the same step. Methods that do have one lock first and add their message directly, so that both
// happen under one lock.
void CRavDevice::vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout)
{
    CDeviceLock cLock(m_cMutex);
    vAddCommsMessage(pcDeviceMessage(ulMessageID, vecPayload, ulTimeout));
}

void CRavDevice::vRecallPreset(uint32_t ulIndex)
{
    // bTakePreset makes the same test, but by then the request would already be queued for an
    // empty preset.
    if (ulIndex >= NUM_PRESETS || m_abPresetStored[ulIndex] == 0)
        return;
    vQueueDeviceMessage(RECALL_PRESET, {static_cast<uint8_t>(ulIndex), 0, 0, 0}, RECALL_TIMEOUT_MS);
    vApplyPresetRecall(ulIndex);
}

uint32_t CRavDevice::ulGetCurrentPreset()
{
    // Turns the stored byte, which counts presets from 1 and also carries the modified flag, into
    // a preset index.
    return ulPresetFromCurrentByte(m_cDeviceInfo.ucCurrentPreset, NUM_PRESETS);
}

void CRavDevice::vApplyPresetRecall(uint32_t ulIndex)
{
    // The result can be ignored, because with true the outputs are already muted in the copy.
    bTakePreset(ulIndex, true);
}

void CRavDevice::vRecallPresetFromPanel(uint32_t ulIndex)
{
    if (ulIndex >= NUM_PRESETS || m_abPresetStored[ulIndex] == 0)
        return;
    vQueueDeviceMessage(RECALL_PRESET, {static_cast<uint8_t>(ulIndex), 0, 0, 0}, RECALL_TIMEOUT_MS);
    // Here the copy is taken over unmuted, and the outputs are muted afterwards in a step of their
    // own, only if the preset does not keep the mutes.
    if (bTakePreset(ulIndex, false))
        vMuteRecalledOutputs(*this, &CRavDevice::m_bApplyingDeviceSettings, NUM_INPUTS, ulGetNumOutputs(), OBJECT_GAIN,
                             GAIN_MUTE);
}

// Copies a stored preset into the current settings, leaving out the parts its recall flags keep.
// Returns whether the recall mutes the outputs, and false for a preset that is not stored. It
// sends no recall request; that is the callers' part.
bool CRavDevice::bTakePreset(uint32_t ulIndex, bool bMuteInImage)
{
    if (ulIndex >= NUM_PRESETS || m_abPresetStored[ulIndex] == 0)
        return false;
    // Presets are printed counting from 1, so index 0 shows as 1.
    std::printf("RECALL_PRESET %u\n", ulIndex + 1);
    bool bMute = false;
    {
        CDeviceLock cLock(m_cMutex);
        const RavProcObjs& cPreset = cGetPresetImage(ulIndex);
        // The flags are those of the preset being recalled. The value 2, for example, keeps the
        // current inputs, takes the matrix and outputs from the preset and mutes the outputs,
        // since bit 0 is clear.
        const uint32_t ulFlags = m_acPresetMemoryInfo[ulIndex].ulRecallFlags;
        const CRecallKeeps cKeeps = {RECALL_KEEP_INPUTS, RECALL_KEEP_MATRIX, RECALL_KEEP_OUTPUTS};
        vRecallChannels(m_cProcObjs, cPreset, ulFlags, cKeeps, NUM_INPUTS, MAX_OUTPUTS);
        vRecallMemoryInfo<&RavDeviceMemoryInfo::ucChannelNames, &RavDeviceMemoryInfo::ucLinkMasks>(
            m_cMemoryInfo, m_acPresetMemoryInfo[ulIndex], ulFlags, cKeeps, NUM_INPUTS);
        // Muting has to come after vRecallChannels, which would otherwise write the preset's gains
        // over it.
        bMute = (ulFlags & RECALL_KEEP_MUTES) == 0;
        // The unit mutes its outputs itself; the copy shows them muted.
        if (bMute && bMuteInImage)
            for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
                vMute(m_cProcObjs.m_acChannelGain[NUM_INPUTS + ulOutput]);
        vTakeRecalledPreset(ulIndex);
    }
    // The graphs and the panel are refreshed once the lock is released, from settings that are
    // complete.
    vRefreshEditorGraphs();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    return bMute;
}

// Stores the current settings as a preset, on the unit and in the copy. The message carries only
// names, link masks and routing mode and no block settings; the copy's image takes the blocks from
// the current settings.
void CRavDevice::vStorePreset(uint32_t ulIndex)
{
    if (ulIndex >= NUM_USER_PRESETS)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        RavDeviceMemoryInfo& cPresetInfo = m_acPresetMemoryInfo[ulIndex];
        std::vector<uint8_t> vecPayload;
        // The 8 bytes are the two words ahead of the record: preset index and record length.
        vecPayload.reserve(8 + PRESET_RECORD_BYTES);
        vAppendWord(vecPayload, ulIndex);
        vAppendWord(vecPayload, PRESET_RECORD_BYTES);
        const auto* pchName = reinterpret_cast<const uint8_t*>(cPresetInfo.ucName);
        // The preset's own name is sent, not the one in the current settings; the fields after it
        // come from the current settings.
        vecPayload.insert(vecPayload.end(), pchName, pchName + sizeof(cPresetInfo.ucName));
        const auto* pchNames = reinterpret_cast<const uint8_t*>(m_cMemoryInfo.ucChannelNames);
        vecPayload.insert(vecPayload.end(), pchNames, pchNames + sizeof(m_cMemoryInfo.ucChannelNames));
        vecPayload.insert(vecPayload.end(), m_cMemoryInfo.ucLinkMasks,
                          m_cMemoryInfo.ucLinkMasks + sizeof(m_cMemoryInfo.ucLinkMasks));
        vecPayload.push_back(m_cMemoryInfo.ucRoutingMode);

        m_abPresetStored[ulIndex] = 1;
        RavProcObjs& cPreset = cEditPresetImage(ulIndex);
        cPreset = m_cProcObjs;
        // The name and the recall flags belong to the preset, and the assignment of the whole
        // struct would overwrite them. They are set aside first and put back after it.
        char acName[RavDeviceMemoryInfo::NAME_BYTES];
        std::memcpy(acName, cPresetInfo.ucName, sizeof(acName));
        const uint32_t ulRecallFlags = cPresetInfo.ulRecallFlags;
        cPresetInfo = m_cMemoryInfo;
        cPresetInfo.ulRecallFlags = ulRecallFlags;
        std::memcpy(cPresetInfo.ucName, acName, sizeof(acName));
        // The preset holds the bands as they were before "Bypass All EQ" bypassed them.
        vStoreBandsBeforeBypassAll(m_abEQBypassActive, m_aulSavedBandStates, fnBandsOf(),
                                   [&cPreset](uint32_t ulChannel, uint32_t ulBand) -> CFilterObj&
                                   {
                                       // Output bands are indexed from the first output, so the
                                       // number of inputs is taken off the channel.
                                       return bIsInput(ulChannel)
                                                  ? cPreset.m_acInputEQ[ulChannel][ulBand]
                                                  : cPreset.m_acOutputEQ[ulChannel - NUM_INPUTS][ulBand];
                                   });
        vAddCommsMessage(pcDeviceMessage(STORE_PRESET, vecPayload, PRESET_TIMEOUT_MS));
        // Counted from 1, because 0 stands for no preset: index 0 is kept as 1. Writing the whole
        // byte also drops the modified flag.
        m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulIndex + 1);
    }
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CRavDevice::vDeletePreset(uint32_t ulIndex)
{
    if (ulIndex >= NUM_USER_PRESETS)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        vAddCommsMessage(pcDeviceMessage(DELETE_PRESET, {static_cast<uint8_t>(ulIndex), 0, 0, 0}, PRESET_TIMEOUT_MS));
        // Only the stored flag goes; the image stays in memory, but recall, rename and flag
        // changes refuse the preset from now on.
        m_abPresetStored[ulIndex] = 0;
        RavDeviceMemoryInfo& cInfo = m_acPresetMemoryInfo[ulIndex];
        std::memset(cInfo.ucName, 0, sizeof(cInfo.ucName));
        // The name falls back to the preset's number, counted from 1: index 4 becomes "Preset 5".
        std::snprintf(cInfo.ucName, sizeof(cInfo.ucName), "Preset %u", ulIndex + 1);
        cInfo.ulRecallFlags = 0;
        // The mask leaves out the modified flag, so a current preset that has been edited since is
        // recognised too.
        if ((m_cDeviceInfo.ucCurrentPreset & RavDeviceInfo::CURRENT_PRESET_NUMBER) == ulIndex + 1)
            m_cDeviceInfo.ucCurrentPreset = 0;
    }
    // Called after the block above has ended, because it takes the device mutex itself.
    vShowCurrentPresetName();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CRavDevice::vShowCurrentPresetName()
{
    CControlMessage cDisplay;
    {
        CDeviceLock cLock(m_cMutex);
        // The value is read under the lock into a local message, and the panels are updated from
        // that once the lock is released.
        cDisplay = cGetParameter(CControlMessage(CControlBinding(
            static_cast<int32_t>(m_ulDeviceID), CControlBinding::CHANNEL_DEVICE, 0, CURRENT_PRESET_DISPLAY, 0, 0)));
    }
    std::vector<CXPRect> cRects;
    m_pcCore->vUpdateOpenPanelsForParameter(cDisplay, cRects, nullptr);
}

void CRavDevice::vSetPresetRecallFlag(uint32_t ulIndex, uint32_t ulKind, uint32_t ulValue)
{
    // The limit on the kind also bounds the shift below, which must stay under 32.
    if (ulIndex >= NUM_USER_PRESETS || m_abPresetStored[ulIndex] == 0 || ulKind > RECALL_FLAG_SET_BY_EDIT)
        return;
    uint32_t& ulFlags = m_acPresetMemoryInfo[ulIndex].ulRecallFlags;
    const uint32_t ulBit = 1u << ulKind;
    // For the kinds below RECALL_FLAG_TYPES the value says whether to recall the part, while the
    // bit says to keep it, so the sense is turned round: kind 1 with value 0 sets bit 1, and the
    // inputs are kept. The kinds above are stored as given.
    const bool bSet = ulKind < RECALL_FLAG_TYPES ? ulValue == 0 : ulValue != 0;
    ulFlags = bSet ? ulFlags | ulBit : ulFlags & ~ulBit;
}

void CRavDevice::vRenamePreset(uint32_t ulIndex, const CXPString& strName)
{
    if (ulIndex >= NUM_USER_PRESETS || m_abPresetStored[ulIndex] == 0)
        return;
    bool bCurrent = false;
    {
        CDeviceLock cLock(m_cMutex);
        RavDeviceMemoryInfo& cInfo = m_acPresetMemoryInfo[ulIndex];
        // The name is fitted into the fixed field first, and the whole field is then sent, so unit
        // and copy hold the same name even if the user's was longer.
        vCopyField(cInfo.ucName, sizeof(cInfo.ucName), strName.strGetString());
        std::vector<uint8_t> vecPayload;
        vAppendWord(vecPayload, ulIndex);
        vAppendWord(vecPayload, RavDeviceMemoryInfo::NAME_BYTES);
        const auto* pchName = reinterpret_cast<const uint8_t*>(cInfo.ucName);
        vecPayload.insert(vecPayload.end(), pchName, pchName + sizeof(cInfo.ucName));
        vAddCommsMessage(pcDeviceMessage(SET_PRESET_NAME, vecPayload));
        // Found out under the lock but used after it, since vShowCurrentPresetName locks for
        // itself.
        bCurrent = (m_cDeviceInfo.ucCurrentPreset & RavDeviceInfo::CURRENT_PRESET_NUMBER) == ulIndex + 1;
    }
    if (bCurrent)
        vShowCurrentPresetName();
}

void CRavDevice::vToggleSampleRate()
{
    uint32_t ulRate = 0;
    {
        CDeviceLock cLock(m_cMutex);
        // Any rate other than 48000 leads to 48000, so 96000 goes back to it and so does a rate
        // still at 0. The copy changes at once, without waiting for the unit's answer.
        ulRate = m_cDeviceInfo.ulSampleRate == 48000 ? 96000 : 48000;
        m_cDeviceInfo.ulSampleRate = ulRate;
        std::vector<uint8_t> vecPayload;
        vAppendWord(vecPayload, ulRate);
        vAddCommsMessage(pcDeviceMessage(SET_SAMPLE_RATE, vecPayload));
    }
    vRunOnBuiltPanel([ulRate](CRavControlPanel& cPanel) { cPanel.vSetSampleRate(ulRate); });
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

// Puts the default settings in place, mutes the outputs and sends every section to the unit.
void CRavDevice::vResetSettings()
{
    {
        CDeviceLock cLock(m_cMutex);
        vSetDefaultSettings(m_cProcObjs, m_cMemoryInfo, "Current Settings");
        vEndOldSettings();
        // The defaults are written first, or they would undo the mutes. The sections are queued
        // only after this loop, so what is queued is the muted state.
        for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
            vMute(m_cProcObjs.m_acChannelGain[NUM_INPUTS + ulOutput]);
        // The output levels lead here, whereas vQueueSettingsSet sends them last.
        vQueueCurrentSections({SECTION_OUTPUT_LEVELS, SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4,
                               SECTION_OUTPUTS_5_TO_8});
    }
    m_cDeviceInfo.ucCurrentPreset = 0;
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    // Comes last, when the copy, the current preset number and the graphs all show the new
    // settings.
    vSettingsReplaced();
}

void CRavDevice::vSendFlashId()
{
    vQueueDeviceMessage(FLASH_ID, {0, 0, 0, 0});
}

void CRavDevice::vLayOutPanelAgain()
{
    vRunOnBuiltPanel(
        [](CRavControlPanel& cPanel)
        {
            // The size is the one the panel has already; setting it again makes the panel lay
            // itself out, and the page is then set again on that layout.
            cPanel.vSetSize(CXPRect{0, 0, cPanel.lGetWidth(), cPanel.lGetHeight()});
            cPanel.vSetPage(cPanel.ulGetCurrentPage());
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}
