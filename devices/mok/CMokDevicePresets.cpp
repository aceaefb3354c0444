// The presets of a Mok unit as the user works them: recall, store, delete, rename, recall options and the reset
// of the current settings. Each changes the copy and tells the unit; the copy changes under the device mutex.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitReplies.h"
#include "devices/mok/MokDeviceCodes.h"
#include "panels/mok/CMokControlPanel.h"

#include <cstring>

namespace
{
using MokDeviceCodes::DELETE_PRESET_TIMEOUT_MS;
using MokDeviceCodes::GAIN_MUTE;
using MokDeviceCodes::RECALL_KEEPS_OUTPUT_MUTES;
using MokDeviceCodes::RECALL_OPTION_SET_BIT;
using MokDeviceCodes::vecWord;

constexpr uint32_t RECALL_TIMEOUT_MS = 200;
constexpr uint32_t STORE_TIMEOUT_MS = 200;
// The store header after the index and its own length: name, channel names, link masks, routing mode.
constexpr uint32_t STORE_HEADER_BYTES = 221;
// A reset sends the matrix section first, then the memory information and the other sections.
constexpr uint32_t RESET_FIRST_SECTION = 2;

void vAppendWord(std::vector<uint8_t>& vecBytes, uint32_t ulWord)
{
    // The four bytes are taken as they lie in memory, so the word goes out in the byte order of
    // the host.
    const auto* pchWord = reinterpret_cast<const uint8_t*>(&ulWord);
    vecBytes.insert(vecBytes.end(), pchWord, pchWord + 4);
}

// Appends a field byte for byte at its full width. The reference parameter keeps an array's type,
// so sizeof covers the whole field; a pointer passed here would append its own bytes instead of
// the text.
template <typename T> void vAppendBytes(std::vector<uint8_t>& vecBytes, const T& cField)
{
    const auto* pchField = reinterpret_cast<const uint8_t*>(&cField);
    vecBytes.insert(vecBytes.end(), pchField, pchField + sizeof(cField));
}
} // namespace

bool CMokDevice::bIsPresetStored(uint32_t ulPreset) const
{
    // The range test comes first, so the flag array is never read past its end.
    return ulPreset < NUM_PRESETS && m_abPresetValid[ulPreset] == 1;
}

CDSPDevice::CPresetReplyOptions CMokDevice::cGetPresetReplyOptions()
{
    return cStoredPresetReplies<&MokDeviceMemoryInfo::cName>(
        {.pucCurrentPreset = &m_cDeviceInfo.ucCurrentPreset, .lCurrentNameCode = CODE_CURRENT_PRESET_NAME}, m_cProcObjs,
        m_cPresetImages, m_cMemoryInfo, m_acPresetMemoryInfo);
}

void CMokDevice::vRecallPreset(uint32_t ulPreset)
{
    if (!bIsPresetStored(ulPreset))
        return;
    // The request and the change of the copy happen under one lock, so no other holder of the
    // mutex sees one without the other.
    CDeviceLock cLock(m_cMutex);
    vQueueDeviceMessage(RECALL_PRESET, vecWord(ulPreset), RECALL_TIMEOUT_MS);
    vApplyPresetRecall(ulPreset);
}

// Recalls like vRecallPreset, but leaves the output mutes out of the copy at first and applies
// them afterwards as ordinary control messages.
void CMokDevice::vRecallPresetFromPanel(uint32_t ulPreset)
{
    if (!bIsPresetStored(ulPreset))
        return;
    // Set inside the locked block and used after it, because the recall flags are read under the
    // mutex while the mutes are started once it has been released.
    bool bMute = false;
    {
        CDeviceLock cLock(m_cMutex);
        vQueueDeviceMessage(RECALL_PRESET, vecWord(ulPreset), RECALL_TIMEOUT_MS);
        vTakePreset(ulPreset, false);
        bMute = (m_acPresetMemoryInfo[ulPreset].ulRecallFlags & RECALL_KEEPS_OUTPUT_MUTES) == 0;
    }
    if (!bMute)
        return;
    // The mutes go through the dispatcher, so that the panels and linked devices follow, but not to the unit:
    // the unit mutes itself on the recall.
    vRunAfterRelease(
        [](CDevice& cDevice)
        {
            auto& cMok = static_cast<CMokDevice&>(cDevice);
            // Raised for the length of the mute loop only. A return between here and the line that
            // lowers it would leave it set for later changes.
            cMok.m_bSuppressPresetModified = true;
            std::vector<CXPRect> cRects;
            for (uint32_t ulOutput = 0; ulOutput < cMok.ulGetNumOutputs(); ++ulOutput)
            {
                CControlMessage cMute(CControlBinding(static_cast<int32_t>(cMok.m_ulDeviceID),
                                                      static_cast<int32_t>(NUM_INPUTS + ulOutput), OBJECT_GAIN,
                                                      GAIN_MUTE, 0, 0));
                cMute.m_lValueKind = VALUE_FLAG;
                cMute.m_lValue = 1;
                cMok.m_pcCore->vHandleControlMessage(cMute, cRects, nullptr, false, false, true);
            }
            cMok.m_bSuppressPresetModified = false;
        });
}

// Stores the current settings in a slot, in the copy and in the unit. The slot keeps its own name,
// and a slot already in use keeps its recall flags too.
void CMokDevice::vStorePreset(uint32_t ulPreset)
{
    if (ulPreset >= NUM_PRESETS)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        MokDeviceMemoryInfo& cSlotInfo = m_acPresetMemoryInfo[ulPreset];
        const MokDeviceMemoryInfo& cCurrent = m_cMemoryInfo;
        std::vector<uint8_t> vecPayload;
        vAppendWord(vecPayload, ulPreset);
        vAppendWord(vecPayload, STORE_HEADER_BYTES);
        // The name comes from the slot, the other header fields from the current settings. Their
        // order is part of the message, and together they must fill STORE_HEADER_BYTES.
        vAppendBytes(vecPayload, cSlotInfo.cName);
        vAppendBytes(vecPayload, cCurrent.ucChannelNames);
        vAppendBytes(vecPayload, cCurrent.ucLinkMasks);
        vecPayload.push_back(cCurrent.ucRoutingMode);

        char achKeptName[MokDeviceMemoryInfo::NAME_BYTES];
        // The name is saved because the structure assignment below overwrites the whole slot
        // information, name included; it is put back afterwards.
        std::memcpy(achKeptName, cSlotInfo.cName, sizeof(achKeptName));
        // This must run before the slot is marked valid, or an empty slot would pass for a stored
        // one and hand on its old flags. The flags go into the current information first, so that
        // the assignment carries them to the slot.
        m_cMemoryInfo.ulRecallFlags = m_abPresetValid[ulPreset] == 1 ? cSlotInfo.ulRecallFlags : 0;
        m_abPresetValid[ulPreset] = 1;
        MokProcObjs& cSlotImage = m_cPresetImages[ulPreset];
        cSlotImage = m_cProcObjs;
        cSlotInfo = m_cMemoryInfo;
        const uint32_t ulInputs = ulGetNumInputs();
        // Puts the bands from before a bypass of all EQ into the stored image. It has to follow
        // the image copy, which would otherwise overwrite them.
        vStoreBandsBeforeBypassAll(
            m_aucBypassAllEQ, m_aulBypassAllEQMasks,
            [ulInputs](uint32_t ulChannel)
            { return ulChannel < ulInputs ? MokProcObjs::INPUT_EQ_BANDS : MokProcObjs::OUTPUT_EQ_BANDS; },
            [ulInputs, &cSlotImage](uint32_t ulChannel, uint32_t ulBand) -> CFilterObj&
            {
                return ulChannel < ulInputs ? cSlotImage.m_acInputEQ[ulChannel][ulBand]
                                            : cSlotImage.m_acOutputEQ[ulChannel - NUM_INPUTS][ulBand];
            });
        std::memcpy(cSlotInfo.cName, achKeptName, sizeof(achKeptName));
        vQueueDeviceMessage(STORE_PRESET, vecPayload, STORE_TIMEOUT_MS);
        // The current preset is numbered from 1, so storing in slot 0 gives 1, and 0 is left to
        // mean that no preset is current.
        m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulPreset + 1);
    }
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CMokDevice::vDeletePreset(uint32_t ulPreset)
{
    if (ulPreset >= NUM_PRESETS)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        // Queueing the deletion and forgetting the preset share one lock, so the copy and the
        // queue change together; the display is updated after the lock is released.
        vQueueDeviceMessage(DELETE_PRESET, vecWord(ulPreset), DELETE_PRESET_TIMEOUT_MS);
        vForgetPreset(ulPreset);
    }
    vShowCurrentPresetName();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CMokDevice::vRenamePreset(uint32_t ulPreset, const CXPString& strName)
{
    if (ulPreset >= NUM_PRESETS)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        vCopyTextField(m_acPresetMemoryInfo[ulPreset].cName, MokDeviceMemoryInfo::NAME_BYTES, strName.strGetString());
        // The renamed preset itself is told, whichever row is selected.
        std::vector<uint8_t> vecPayload;
        // The message holds the preset index, the field length and then the name at its full fixed
        // width, however short the text is.
        vAppendWord(vecPayload, ulPreset);
        vAppendWord(vecPayload, MokDeviceMemoryInfo::NAME_BYTES);
        vAppendBytes(vecPayload, m_acPresetMemoryInfo[ulPreset].cName);
        vQueueDeviceMessage(SET_PRESET_NAME, vecPayload, CCommsMessage::DEFAULT_TIMEOUT_MS);
    }
    if ((m_cDeviceInfo.ucCurrentPreset & MokDeviceInfo::CURRENT_PRESET_NUMBER) == m_ulSelectedPreset + 1)
        vShowCurrentPresetName();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
}

void CMokDevice::vSetPresetRecallFlag(uint32_t ulPreset, uint32_t ulOption, bool bOn)
{
    // An option above the last bit is refused, which also keeps the shifts below within the width
    // of the flags.
    if (!bIsPresetStored(ulPreset) || ulOption > RECALL_OPTION_SET_BIT)
        return;
    uint32_t& ulFlags = m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
    // Options 0 to 3 are ticked while their bit is clear, option 4 while its bit is set.
    const bool bSet = ulOption == RECALL_OPTION_SET_BIT ? bOn : !bOn;
    // Ticking option 1 with flags 0b00011 gives bSet false and clears bit 1, leaving 0b00001.
    // Ticking option 4 sets bit 4 and gives 0b10011.
    ulFlags = bSet ? (ulFlags | 1u << ulOption) : (ulFlags & ~(1u << ulOption));
}

// Returns the current settings to their defaults with the outputs muted and sends them whole.
// Stored presets are not changed here.
void CMokDevice::vResetSettings()
{
    {
        CDeviceLock cLock(m_cMutex);
        vResetToDefaults(m_cProcObjs, m_cMemoryInfo, "Current Settings");
        vClearBypassAllEQ();
        CControlMessage cMute;
        cMute.m_lParameter = GAIN_MUTE;
        cMute.m_lValueKind = VALUE_FLAG;
        cMute.m_lValue = 1;
        // The mutes are set after the defaults, which would undo them, and before the section
        // messages are built from the settings.
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            m_cProcObjs.m_acChannelGain[NUM_INPUTS + ulOutput].pcSetParameter(cMute, false);
        vAddCommsMessage(pcBuildPresetDataMessage(0, RESET_FIRST_SECTION));
        vAddCommsMessage(pcBuildPresetDataMessage(0, SECTION_MEMORY_INFO));
        // The first section has already been queued, so it is skipped here and not sent twice.
        for (const uint32_t ulSection : SECTION_ORDER)
            if (ulSection != RESET_FIRST_SECTION)
                vAddCommsMessage(pcBuildPresetDataMessage(0, ulSection));
        vQueueFIRSettings(0);
        // Stored presets count from 1, so 0 says that the settings no longer belong to a preset.
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    // The refresh and the notices run after the block above has released the device mutex.
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    vSettingsReplaced();
}
