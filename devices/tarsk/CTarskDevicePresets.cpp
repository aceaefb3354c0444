// The presets of a Tarsk unit as the user works them: recall, store, delete, rename, recall options and the reset
// of the current settings. Each changes the copy and tells the unit; the copy changes under the device mutex.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/RecalledOutputMutes.h"
#include "devices/UnitReplies.h"
#include "devices/tarsk/TarskCodes.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <cstring>

namespace
{
constexpr uint32_t RECALL_TIMEOUT_MS = 200;
constexpr uint32_t STORE_TIMEOUT_MS = 300;
constexpr uint32_t DELETE_TIMEOUT_MS = 100;
// The store header after the index and its own length: name, channel names, the three mask arrays, naming byte.
constexpr uint32_t STORE_HEADER_BYTES = 449;

// Appends the field exactly as it lies in memory, an array with all its elements, including unused
// bytes after a text. Byte order and size therefore follow the declaration, and the type must be a
// plain one without pointers.
template <typename T> void vAppendBytes(std::vector<uint8_t>& vecBytes, const T& cField)
{
    const auto* pchField = reinterpret_cast<const uint8_t*>(&cField);
    vecBytes.insert(vecBytes.end(), pchField, pchField + sizeof(cField));
}
} // namespace

bool CTarskDevice::bIsPresetValid(uint32_t ulPreset) const
{
    // Any flag other than 0 counts as valid here, but the recall methods also require exactly 1.
    // The range is tested first because the flag array is longer than the user presets.
    return ulPreset < NUM_USER_PRESETS && m_abPresetValid[ulPreset] != 0;
}

CXPString CTarskDevice::strGetPresetName(uint32_t ulPreset) const
{
    if (ulPreset >= NUM_USER_PRESETS)
        return CXPString();
    const char* pchName = m_acPresetMemoryInfo[ulPreset].ucName;
    // A name may fill its field completely and then has no terminating zero, so the search for the
    // end stops at the field size.
    return CXPString(pchName, static_cast<uint32_t>(strnlen(pchName, TarskDeviceMemoryInfo::NAME_BYTES)));
}

CDSPDevice::CPresetReplyOptions CTarskDevice::cGetPresetReplyOptions()
{
    return cStoredPresetReplies<&TarskDeviceMemoryInfo::ucName>(
        {.pucCurrentPreset = &m_cDeviceInfo.ucCurrentPreset, .lCurrentNameCode = CODE_CURRENT_PRESET_NAME}, m_cProcObjs,
        m_cPresetImages, m_cMemoryInfo, m_acPresetMemoryInfo);
}

void CTarskDevice::vRecallPreset(uint32_t ulPreset)
{
    if (!bIsPresetValid(ulPreset) || m_abPresetValid[ulPreset] != 1)
        return;
    CDeviceLock cLock(m_cMutex);
    // The unit gets the slot as a four byte word, lowest byte first and counted from 0: the preset
    // shown as number 6 goes out as 5, 0, 0, 0.
    vQueueDeviceMessage(RECALL_PRESET, std::vector<uint8_t>{static_cast<uint8_t>(ulPreset), 0, 0, 0},
                        RECALL_TIMEOUT_MS);
    // Done under the same lock as the queueing, so the message and the copy change as one step.
    // This path mutes the outputs in the copy.
    vApplyPresetRecall(ulPreset);
}

// Recall started in the editor. It differs from vRecallPreset in the mutes: the copy is taken
// without them, and if the preset's flags ask for muting, the outputs are muted through
// vMuteRecalledOutputs once the lock has ended.
void CTarskDevice::vRecallPresetFromPanel(uint32_t ulPreset)
{
    if (!bIsPresetValid(ulPreset) || m_abPresetValid[ulPreset] != 1)
        return;
    bool bMute = false;
    {
        CDeviceLock cLock(m_cMutex);
        vQueueDeviceMessage(RECALL_PRESET, std::vector<uint8_t>{static_cast<uint8_t>(ulPreset), 0, 0, 0},
                            RECALL_TIMEOUT_MS);
        vTakePreset(ulPreset, false);
        // Read while the lock is still held, because the flags could change after it ends. A clear
        // bit means the outputs are to be muted.
        bMute = (m_acPresetMemoryInfo[ulPreset].ulRecallFlags & RECALL_KEEP_MUTES_OFF) == 0;
    }
    if (!bMute)
        return;
    vMuteRecalledOutputs(*this, &CTarskDevice::m_bSuppressPresetModified, 0, ulGetNumOutputs(), OBJECT_GAIN,
                         TarskCodes::GAIN_MUTE);
}

// Stores the current settings in a slot, both in the copy and in the unit. The slot may be empty
// or in use. An earlier image is overwritten, but the slot's name is kept, as are the recall flags
// of a slot in use.
void CTarskDevice::vStorePreset(uint32_t ulPreset)
{
    if (ulPreset >= NUM_USER_PRESETS)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        TarskDeviceMemoryInfo& cSlotInfo = m_acPresetMemoryInfo[ulPreset];
        const TarskDeviceMemoryInfo& cCurrent = m_cMemoryInfo;
        std::vector<uint8_t> vecPayload;
        TarskCodes::vAppendWord(vecPayload, ulPreset);
        TarskCodes::vAppendWord(vecPayload, STORE_HEADER_BYTES);
        // The name comes from the slot while the rest comes from the current settings. The message
        // is assembled before the slot is overwritten below, and its fields must stay in the order
        // that STORE_HEADER_BYTES describes.
        vAppendBytes(vecPayload, cSlotInfo.ucName);
        vAppendBytes(vecPayload, cCurrent.ucChannelNames);
        vAppendBytes(vecPayload, cCurrent.ulLinkMasks);
        vAppendBytes(vecPayload, cCurrent.ulMasks2);
        vAppendBytes(vecPayload, cCurrent.ulMasks3);
        vecPayload.push_back(cCurrent.ucNamingByte);

        // Assigning the whole memory information below would replace the slot's name with that of
        // the current settings, so it is set aside and put back afterwards.
        char achKeptName[TarskDeviceMemoryInfo::NAME_BYTES];
        std::memcpy(achKeptName, cSlotInfo.ucName, sizeof(achKeptName));
        // The flags are placed in the current information so that the assignment below carries
        // them into the slot. This must come before the slot is marked valid: an empty slot starts
        // with 0, not with leftover flags.
        m_cMemoryInfo.ulRecallFlags = m_abPresetValid[ulPreset] != 0 ? cSlotInfo.ulRecallFlags : 0;
        m_abPresetValid[ulPreset] = 1;
        // The image is copied first and then corrected: bands that "Bypass All EQ" has switched
        // off get their earlier state back in the slot only, while the current settings remain
        // bypassed.
        TarskProcObjs& cSlotImage = m_cPresetImages[ulPreset];
        cSlotImage = m_cProcObjs;
        cSlotInfo = m_cMemoryInfo;
        // A preset never keeps the temporary bypass of "Bypass All EQ".
        vStoreBandsBeforeBypassAll(
            m_aucOutputState, m_aulOutputMasks, [](uint32_t) { return TarskProcObjs::EQ_BANDS; },
            [&cSlotImage](uint32_t ulOutput, uint32_t ulBand) -> CFilterObj&
            { return cSlotImage.m_acEQ[ulOutput][ulBand]; });
        std::memcpy(cSlotInfo.ucName, achKeptName, sizeof(achKeptName));
        vQueueDeviceMessage(STORE_PRESET, vecPayload, STORE_TIMEOUT_MS);
        // The settings just stored are now this preset, so it becomes the current one, counted
        // from 1: slot 0 is kept as 1.
        m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulPreset + 1);
    }
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CTarskDevice::vDeletePreset(uint32_t ulPreset)
{
    if (ulPreset >= NUM_USER_PRESETS)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        // Sent even when the slot is empty in the copy, so a preset that only the unit knows of is
        // removed as well.
        vQueueDeviceMessage(DELETE_PRESET, std::vector<uint8_t>{static_cast<uint8_t>(ulPreset), 0, 0, 0},
                            DELETE_TIMEOUT_MS);
        vForgetPreset(ulPreset);
    }
    // The deleted preset may have been the current one, so the name shown for it is refreshed too.
    vUpdatePanelsForDeviceValue(CODE_CURRENT_PRESET_NAME);
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CTarskDevice::vRenamePreset(uint32_t ulPreset, const CXPString& strName)
{
    if (ulPreset >= NUM_USER_PRESETS)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        // The name is first fitted to the field, and the message is then built from that field. A
        // name that is too long is therefore cut the same way here and in the unit.
        vCopyTextField(m_acPresetMemoryInfo[ulPreset].ucName, TarskDeviceMemoryInfo::NAME_BYTES,
                       strName.strGetString());
        std::vector<uint8_t> vecPayload;
        TarskCodes::vAppendWord(vecPayload, ulPreset);
        TarskCodes::vAppendWord(vecPayload, TarskDeviceMemoryInfo::NAME_BYTES);
        vAppendBytes(vecPayload, m_acPresetMemoryInfo[ulPreset].ucName);
        vQueueDeviceMessage(SET_PRESET_NAME, vecPayload);
    }
    // The byte holds more than the preset number, so it is masked before comparing. Renaming slot
    // 2 refreshes the current name only when the number is 3.
    if ((m_cDeviceInfo.ucCurrentPreset & TarskDeviceInfo::CURRENT_PRESET_NUMBER) == ulPreset + 1)
        vUpdatePanelsForDeviceValue(CODE_CURRENT_PRESET_NAME);
    m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
}

void CTarskDevice::vSetPresetRecallFlag(uint32_t ulPreset, uint32_t ulOption, bool bOn)
{
    if (ulPreset >= NUM_USER_PRESETS || m_abPresetValid[ulPreset] == 0 || ulOption > TarskCodes::RECALL_OPTION_SET_BIT)
        return;
    CDeviceLock cLock(m_cMutex);
    uint32_t& ulFlags = m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
    // Options 0 to 3 are ticked while their bit is clear, option 4 while its bit is set.
    const bool bSet = ulOption == TarskCodes::RECALL_OPTION_SET_BIT ? bOn : !bOn;
    // Ticking option 1 clears bit 1, so flags of 3 become 1; unticking it brings back 3. Ticking
    // option 4 sets bit 4 and adds 16.
    ulFlags = bSet ? (ulFlags | 1u << ulOption) : (ulFlags & ~(1u << ulOption));
}

void CTarskDevice::vResetSettings()
{
    {
        CDeviceLock cLock(m_cMutex);
        // Replaces settings and memory information with defaults, channel names and links
        // included. The stored presets are not touched.
        vInitSettings(m_cProcObjs, m_cMemoryInfo, "Current Settings");
        vEndOldSettings();
        CControlMessage cMute;
        cMute.m_lParameter = TarskCodes::GAIN_MUTE;
        cMute.m_lValueKind = VALUE_FLAG;
        cMute.m_lValue = 1;
        // The outputs are muted before the settings are queued, so the unit does not start to play
        // with default gains. The user has to unmute them again.
        for (CGainObj& cGain : m_cProcObjs.m_acOutputGain)
            cGain.pcSetParameter(cMute, false);
        vQueueSettingsSet(0);
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    // The redraw and vSettingsReplaced come after the lock has ended, as in vLoadCurrentSettings.
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    vSettingsReplaced();
}
