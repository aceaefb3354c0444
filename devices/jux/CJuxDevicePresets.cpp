// The presets a Jux unit keeps: recalling, storing and deleting them, and resetting the current settings.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/PresetRecall.h"
#include "devices/UnitReplies.h"
#include "panels/jux/CJuxControlPanel.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace
{
// Keeps the device's copy of the presets in step with the unit. A recall sends just the preset
// number and repeats the recall on the local settings, under the preset's recall flags; a store
// sends names, masks and routing mode and copies the current settings into the local preset image.
// Preset numbers count from 0 in the calls and messages, while ucCurrentPreset counts from 1.
// vRecallPreset, vStorePreset, vDeletePreset and vResetSettings take the device mutex themselves,
// whereas vRecallSelectedPreset expects it to be held already.
constexpr uint32_t RECALL_TIMEOUT_MS = 300;
constexpr uint32_t STORE_TIMEOUT_MS = 300;
constexpr uint32_t DELETE_TIMEOUT_MS = 100;
constexpr uint32_t STORE_RECORD_COUNT = 305;
// Recall flags: a set bit leaves that part of the current settings as it is.
constexpr uint32_t RECALL_KEEP_MUTES_OFF = 1u << 0;
constexpr uint32_t RECALL_KEEP_INPUTS = 1u << 1;
constexpr uint32_t RECALL_KEEP_MATRICES = 1u << 2;
constexpr uint32_t RECALL_KEEP_OUTPUTS = 1u << 3;
// Link flags of the device-level codes 13 to 42: 2 stays on this device, 10 is refused on linked devices.
constexpr uint32_t FIRST_LINKED_CODE = 13;
// Indexed by code minus 13, so entries must stay in code order: code 13 gives 10, code 16 gives 2,
// and codes 34 and 35 give 1.
constexpr uint32_t CODE_LINK_FLAGS[] = {10, 10, 10, 2,  2,  2, 2, 10, 10, 10, 10, 10, 10, 10, 10,
                                        10, 10, 2,  10, 10, 2, 1, 1,  10, 2,  10, 2,  10, 10, 10};

// Sets the mute straight in the given image. Nothing is queued and no panel is told, so the caller
// has to see to both.
void vMuteOutputs(JuxProcObjs& cImage)
{
    CControlMessage cMute;
    cMute.m_lParameter = 1;
    cMute.m_lValueKind = VALUE_FLAG;
    cMute.m_lValue = 1;
    for (uint32_t ulOutput = 0; ulOutput < JuxProcObjs::NUM_OUTPUTS; ++ulOutput)
        cImage.m_acChannelGain[JuxProcObjs::NUM_INPUTS + ulOutput].pcSetParameter(cMute, false);
}

// pchPayload must be readable for ulLength bytes. Recalls and deletes pass the four bytes of the
// preset number, a store its whole record.
std::unique_ptr<CCommsMessage> pcPresetMessage(uint32_t ulMessageID, const void* pchPayload, uint32_t ulLength,
                                               uint32_t ulTimeout)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, ulLength, pchPayload, true);
    pcMessage->m_ulTimeout = ulTimeout;
    return pcMessage;
}
} // namespace

uint32_t CJuxDevice::ulGetLinkFlags(const CControlMessage& cMessage)
{
    if (cMessage.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return 1;
    // The subtraction is signed so that low codes turn negative instead of wrapping: code 12 gives
    // -1 and code 43 gives 30, both outside the table, and such codes stay on this device.
    const int32_t lCode = cMessage.m_lParameter - static_cast<int32_t>(FIRST_LINKED_CODE);
    if (lCode < 0 || lCode >= static_cast<int32_t>(std::size(CODE_LINK_FLAGS)))
        return 2;
    return CODE_LINK_FLAGS[lCode];
}

CDSPDevice::CPresetReplyOptions CJuxDevice::cGetPresetReplyOptions()
{
    // A preset name the unit sends is terminated within the field, so that nothing of the old name stays; the
    // panels draw on the main thread only.
    return cStoredPresetReplies<&JuxDeviceMemoryInfo::ucName>({.pucCurrentPreset = &m_cDeviceInfo.ucCurrentPreset,
                                                               .lCurrentNameCode = CODE_CURRENT_PRESET_NAME,
                                                               .bWholeNames = true,
                                                               .bPostRedraw = true},
                                                              m_cProcObjs, m_cPresetImages, m_cMemoryInfo,
                                                              m_cPresetMemoryInfo);
}

void CJuxDevice::vCopyPresetImage(uint32_t ulPreset)
{
    const JuxProcObjs& cPreset = std::as_const(m_cPresetImages)[ulPreset];
    JuxProcObjs& cCurrent = m_cProcObjs;
    // The flags come from the stored preset, not from the current settings. With flags 5 (bits 0
    // and 2) the matrices stay as they are, inputs and outputs are replaced, and the callers add
    // no mutes.
    const uint32_t ulFlags = m_cPresetMemoryInfo[ulPreset].ulRecallFlags;
    const CRecallKeeps cKeeps = {RECALL_KEEP_INPUTS, RECALL_KEEP_MATRICES, RECALL_KEEP_OUTPUTS};
    vRecallChannels(cCurrent, cPreset, ulFlags, cKeeps, JuxProcObjs::NUM_INPUTS, JuxProcObjs::NUM_OUTPUTS);
    // The network matrix obeys the same keep bit as the other matrices, and the second output gain
    // below obeys the one for the outputs.
    if ((ulFlags & RECALL_KEEP_MATRICES) == 0)
        cCurrent.m_acNetworkMatrixGain = cPreset.m_acNetworkMatrixGain;
    if ((ulFlags & RECALL_KEEP_OUTPUTS) == 0)
        cCurrent.m_acOutputGain2 = cPreset.m_acOutputGain2;
    vRecallMemoryInfo<&JuxDeviceMemoryInfo::ucChannelNames, &JuxDeviceMemoryInfo::ucLinkMasks,
                      &JuxDeviceMemoryInfo::ucMasks2, &JuxDeviceMemoryInfo::ucMasks3>(
        m_cMemoryInfo, m_cPresetMemoryInfo[ulPreset], ulFlags, cKeeps, JuxProcObjs::NUM_INPUTS);
}

void CJuxDevice::vApplyPresetRecall(uint32_t ulPreset)
{
    // Works on the local copy only and queues no recall message; vRecallPreset queues it before
    // calling here.
    if (ulPreset >= NUM_PRESETS || m_bPresetPresent[ulPreset] == 0)
        return;
    std::printf("RECALL_PRESET %u\n", ulPreset + 1);
    vCopyPresetImage(ulPreset);
    // The mutes must follow the copy, which would otherwise write the preset's output gains over
    // them.
    if ((m_cPresetMemoryInfo[ulPreset].ulRecallFlags & RECALL_KEEP_MUTES_OFF) == 0)
        vMuteOutputs(m_cProcObjs);
    vTakeRecalledPreset(ulPreset);
    vRefreshEditorGraphs();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CJuxDevice::vRecallPreset(uint32_t ulPreset)
{
    CDeviceLock cLock(m_cMutex);
    // Checked before anything is queued, so the unit is not asked to recall a slot that is out of
    // range or empty.
    if (ulPreset >= NUM_PRESETS || m_bPresetPresent[ulPreset] == 0)
        return;
    vAddCommsMessage(pcPresetMessage(RECALL_PRESET, &ulPreset, 4, RECALL_TIMEOUT_MS));
    vApplyPresetRecall(ulPreset);
}

void CJuxDevice::vRecallSelectedPreset()
{
    // One local copy serves the check, the message and the recall, so all of them use the same
    // preset.
    const uint32_t ulPreset = m_ulSelectedPreset;
    if (ulPreset >= NUM_PRESETS || m_bPresetPresent[ulPreset] == 0)
        return;
    vAddCommsMessage(pcPresetMessage(RECALL_PRESET, &ulPreset, 4, RECALL_PANEL_TIMEOUT_MS));
    vCopyPresetImage(ulPreset);
    vTakeRecalledPreset(ulPreset);
    if ((m_cPresetMemoryInfo[ulPreset].ulRecallFlags & RECALL_KEEP_MUTES_OFF) == 0)
    {
        // The mutes go through the dispatcher, so that the open panels follow. The device is held here, so they
        // stay on it: the main thread never holds two devices.
        m_bUpdatingFromDevice = true;
        // Covers the outputs this model has, whereas vMuteOutputs goes through all NUM_OUTPUTS of
        // the image.
        for (uint32_t ulOutput = 0; ulOutput < ulGetNumOutputs(); ++ulOutput)
        {
            CControlMessage cMute(CControlBinding(static_cast<int32_t>(m_ulDeviceID),
                                                  static_cast<int32_t>(JuxProcObjs::NUM_INPUTS + ulOutput), OBJECT_GAIN,
                                                  1, 0, 0));
            cMute.m_lValueKind = VALUE_FLAG;
            cMute.m_lValue = 1;
            std::vector<CXPRect> cRects;
            m_pcCore->vHandleControlMessage(cMute, cRects, nullptr, false, false, false);
        }
        // The flag has to be cleared once the loop is done; an early exit added above would leave
        // it set for later changes.
        m_bUpdatingFromDevice = false;
    }
    vRefreshEditorGraphs();
    vRedrawPanel();
}

void CJuxDevice::vStorePreset(uint32_t ulPreset)
{
    if (ulPreset >= NUM_PRESETS)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        JuxDeviceMemoryInfo& cStored = m_cPresetMemoryInfo[ulPreset];
        // The record is built in a fixed order: preset number and record count (8 bytes), preset
        // name, all channel names, the three mask sets, then the routing mode. The recall flags
        // are not part of it.
        std::vector<uint8_t> vecRecord(8);
        const uint32_t aulHead[2] = {ulPreset, STORE_RECORD_COUNT};
        std::memcpy(vecRecord.data(), aulHead, sizeof(aulHead));
        char acName[JuxDeviceMemoryInfo::NAME_BYTES];
        // The slot's own name is saved here because copying m_cMemoryInfo over cStored below
        // replaces it; it is put back after the copy.
        std::memcpy(acName, cStored.ucName, sizeof(acName));
        vecRecord.insert(vecRecord.end(), acName, acName + sizeof(acName));
        const auto* pchNames = reinterpret_cast<const uint8_t*>(m_cMemoryInfo.ucChannelNames);
        vecRecord.insert(vecRecord.end(), pchNames, pchNames + sizeof(m_cMemoryInfo.ucChannelNames));
        for (const auto* pcMasks : {&m_cMemoryInfo.ucLinkMasks, &m_cMemoryInfo.ucMasks2, &m_cMemoryInfo.ucMasks3})
            vecRecord.insert(vecRecord.end(), std::begin(*pcMasks), std::end(*pcMasks));
        vecRecord.push_back(m_cMemoryInfo.ucRoutingMode);

        // An occupied slot keeps its recall flags and a new one starts with 0. This has to come
        // before the slot is marked present and before cStored is overwritten, since it reads
        // both.
        m_cMemoryInfo.ulRecallFlags = m_bPresetPresent[ulPreset] == 1 ? cStored.ulRecallFlags : 0;
        m_bPresetPresent[ulPreset] = 1;
        JuxProcObjs& cImage = m_cPresetImages[ulPreset];
        cImage = m_cProcObjs;
        cStored = m_cMemoryInfo;
        // The stored copy holds the bands as the user set them, not as "Bypass All EQ" left them.
        vStoreBandsBeforeBypassAll(
            m_bEQBypassAll, m_ulEQBypassSaved,
            [](uint32_t ulChannel) {
                return ulChannel < JuxProcObjs::NUM_INPUTS ? JuxProcObjs::INPUT_EQ_BANDS : JuxProcObjs::OUTPUT_EQ_BANDS;
            },
            [&cImage](uint32_t ulChannel, uint32_t ulBand) -> CFilterObj&
            {
                // Restores the bands in the stored image only, so the current settings stay
                // bypassed. Channel 10 leads to output EQ 2.
                return ulChannel < JuxProcObjs::NUM_INPUTS
                           ? cImage.m_acInputEQ[ulChannel][ulBand]
                           : cImage.m_acOutputEQ[ulChannel - JuxProcObjs::NUM_INPUTS][ulBand];
            });
        std::memcpy(cStored.ucName, acName, sizeof(acName));
        vAddCommsMessage(
            pcPresetMessage(STORE_PRESET, vecRecord.data(), static_cast<uint32_t>(vecRecord.size()), STORE_TIMEOUT_MS));
        // Counts from 1 because 0 means that no stored preset is current: storing index 4 gives 5.
        m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulPreset + 1);
    }
    vRedrawPanel();
}

void CJuxDevice::vDeletePreset(uint32_t ulPreset)
{
    if (ulPreset >= NUM_PRESETS)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        // Only the range is checked, so a delete is sent for an empty slot as well.
        vAddCommsMessage(pcPresetMessage(DELETE_PRESET, &ulPreset, 4, DELETE_TIMEOUT_MS));
        vForgetPreset(ulPreset);
        vRefreshCurrentPresetName();
    }
    vRedrawPanel();
}

void CJuxDevice::vResetSettings()
{
    {
        CDeviceLock cLock(m_cMutex);
        // The order counts: defaults first, then the mutes on top of them, and the settings are
        // queued last, when the image is complete.
        vSetDefaultSettings(m_cProcObjs, m_cMemoryInfo, "Current Settings");
        vEndOldSettings();
        vMuteOutputs(m_cProcObjs);
        vQueueSettingsSet(0);
        // The defaults belong to no stored preset, hence 0.
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    vRefreshEditorGraphs();
    vRedrawPanel();
    vSettingsReplaced();
}
