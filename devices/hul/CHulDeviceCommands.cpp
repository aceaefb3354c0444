// Device-level commands of a Hul device (channel word -1): page and channel selection on the panel, names,
// identify, the preset operations, recall options, the sample rate, firmware, files and links, with the values the
// panel reads back. They arrive through the dispatcher under the device mutex, so whatever waits for the user
// runs once the mutex is released, from the main-thread queue.
#include "devices/hul/CHulDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/PresetRecall.h"
#include "devices/ValueAnswers.h"
#include "devices/hul/HulDeviceDialogs.h"
#include "panels/hul/CHulControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace
{
// These numbers arrive as m_lParameter, in vRunCommand when a control is used and in
// cGetCommandValue when the panel reads a value back, so renumbering one means changing whatever
// sends it.
enum EHulCommand : int32_t
{
    // The first three values double as page numbers: cGetCommandValue compares the panel's current
    // page directly with the command, so they have to stay equal to PAGE_MIXER, PAGE_EQ and
    // PAGE_DEQ.
    SHOW_MIXER = 0,
    SHOW_EQ = 1,
    SHOW_DEQ = 2,
    SELECT_CHANNEL = 3,
    DEVICE_NAME = 4,
    CHANNEL_NAME = 5,
    FIRMWARE = 6,
    IDENTIFY = 7,
    STORE_SELECTED = 8,
    RECALL_SELECTED = 9,
    DELETE_SELECTED = 10,
    RENAME_SELECTED = 11,
    RENAME_ROW = 12,
    PRESET_ROW = 13,
    RECALL_OPTION = 14,
    SAMPLE_RATE = 15,
    SAVE_LIBRARY_FILE = 16,
    OPEN_LIBRARY_FILE = 17,
    // Read, not run: vRunCommand lets it fall to its default, cGetCommandValue answers it, and
    // vRenamePreset uses the number to have the panels fetch the text again.
    CURRENT_PRESET_NAME = 18,
    LINKING = 19,
    SAVE_PRESET_FILE = 20,
    OPEN_PRESET_FILE = 21
};

// A name of exactly 50 bytes is kept whole; one of 51 or more is cut to at most 49.
constexpr uint32_t DEVICE_NAME_FIELD = 50;
// A name longer than the field is cut shorter still, leaving room for its terminator.
constexpr size_t DEVICE_NAME_CUT = 49;
// Limits in bytes, not characters. If byte 11 of a channel name begins a two-byte character, the
// name ends after 10 bytes.
constexpr size_t CHANNEL_NAME_CUT = 11;
constexpr size_t PRESET_NAME_CUT = 43;
// Rows of the panel's preset list that take names and recall options; the row after them selects by number.
constexpr uint32_t PANEL_ROWS = 20;
// Rows count from 0 to 19, so 20 is the first index that is no row. It equals PANEL_ROWS, but is
// signed because it is compared with m_lIndex.
constexpr int32_t SELECT_BY_NUMBER = 20;
// The options take bits 0 to 3 of a preset's ulRecallFlags, one bit each.
constexpr uint32_t RECALL_OPTIONS = 4;
constexpr uint32_t STORE_TIMEOUT_MS = 100;
constexpr uint32_t CHANNEL_NAMES_TIMEOUT_MS = 50;

CXPString strPresetName(const HulDeviceMemoryInfo& cInfo)
{
    return strFromField(cInfo.ucName, HulDeviceMemoryInfo::NAME_BYTES);
}

// A name cut to at most ulCut bytes, never inside a character.
void vSetField(char* pchField, size_t ulSize, const std::string& strText, size_t ulCut)
{
    // The whole field goes to the unit, so it is cleared first; otherwise the tail of a longer old
    // name would follow the new one.
    std::memset(pchField, 0, ulSize);
    // The limit of ulSize - 1 keeps a terminating zero even if a cut were ever set larger than its
    // field.
    std::memcpy(pchField, strText.data(), ulUtf8PrefixLength(strText, std::min(ulCut, ulSize - 1)));
}
} // namespace

// For changes that touch more than one control. The graphs are refreshed before the redraw message
// goes out, so the panel has the new curves by then.
void CHulDevice::vRedrawPanel()
{
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

// A case that ends in break goes on to vRedrawPanel; one that ends in return has changed nothing
// the whole panel shows, or leaves the updating to the method it calls. Unknown commands are
// ignored.
void CHulDevice::vRunCommand(const CControlMessage& cMessage)
{
    CHulControlPanel& cPanel = cGetPanel();
    // A negative sub-index turns into a very large number here, -1 into 4294967295, so the range
    // checks below and in the called methods refuse it without a test for the sign.
    const auto ulSubIndex = static_cast<uint32_t>(cMessage.m_lSubIndex);
    // As in every family, a channel the model does not have leaves the selection as it was.
    const auto fnSelect = [this, &cPanel](uint32_t ulChannel)
    {
        if (ulChannel < ulGetNumChannels())
            cPanel.vSelectChannel(ulChannel);
    };
    switch (cMessage.m_lParameter)
    {
    case SHOW_MIXER:
        cPanel.vSetPage(CHulControlPanel::PAGE_MIXER);
        break;
    case SHOW_EQ:
        fnSelect(ulSubIndex);
        cPanel.vSetPage(CHulControlPanel::PAGE_EQ);
        break;
    case SHOW_DEQ:
        // The page goes first: the dynamic-EQ controls follow the channel only while their page shows.
        cPanel.vSetPage(CHulControlPanel::PAGE_DEQ);
        fnSelect(ulSubIndex);
        break;
    case SELECT_CHANNEL:
        fnSelect(static_cast<uint32_t>(cMessage.m_lObject));
        // The page stays the same but is set again after the selection, also when fnSelect has
        // refused the channel.
        cPanel.vSetPage(cPanel.ulGetCurrentPage());
        break;
    case DEVICE_NAME:
        vRenameDevice(cMessage.m_strText.strGetString());
        return;
    case CHANNEL_NAME:
        vRenameChannel(static_cast<uint32_t>(cMessage.m_lObject), cMessage.m_strText.strGetString());
        return;
    case IDENTIFY:
        vSendFlashId();
        return;
    case STORE_SELECTED:
        vStoreSelectedPreset();
        break;
    case RECALL_SELECTED:
        // A recall that reports false leaves the panel as it is, without a redraw.
        if (!bRecallSelectedPreset())
            return;
        break;
    case DELETE_SELECTED:
        vDeletePreset(m_ulSelectedPreset);
        break;
    case RENAME_SELECTED:
        vBeginSelectedPresetRename<CHulControlPanel>();
        return;
    case RENAME_ROW:
    case PRESET_ROW:
        // Index 20 of PRESET_ROW selects a preset by its number; other indexes are renames.
        // RENAME_ROW with index 20 also reaches vRenamePreset, which refuses rows from 20 up.
        if (cMessage.m_lParameter == PRESET_ROW && cMessage.m_lIndex == SELECT_BY_NUMBER)
        {
            // Only a preset the unit can hold is selected, as in every family.
            if (cMessage.m_lValue >= 0 && static_cast<uint32_t>(cMessage.m_lValue) < NUM_DEVICE_PRESETS)
                m_ulSelectedPreset = static_cast<uint32_t>(cMessage.m_lValue);
        }
        else
            vRenamePreset(static_cast<uint32_t>(cMessage.m_lIndex), cMessage.m_strText.strGetString());
        return;
    case RECALL_OPTION:
        // A value other than 1 counts as off. The row and the option are checked in
        // vSetPresetRecallFlag.
        vSetPresetRecallFlag(static_cast<uint32_t>(cMessage.m_lIndex), ulSubIndex, cMessage.m_lValue == 1);
        return;
    case SAMPLE_RATE:
        vToggleSampleRate();
        return;
    case FIRMWARE:
        vAfterRelease([](CHulDevice& cDevice) { cDevice.vRunFirmwareUpgrade(); });
        return;
    case SAVE_LIBRARY_FILE:
        vAfterRelease([](CHulDevice& cDevice) { bSaveHulLibraryFile(cDevice); });
        return;
    case OPEN_LIBRARY_FILE:
        vAfterRelease([](CHulDevice& cDevice) { bOpenHulLibraryFile(cDevice); });
        return;
    case LINKING:
        vAfterRelease([](CHulDevice& cDevice) { lRunHulLinkingDialog(cDevice); });
        return;
    // Shift is read now, while the button's input event is the one being handled.
    case SAVE_PRESET_FILE:
        if (cWindowServices().bIsShiftKeyDown())
            vAfterRelease([](CHulDevice& cDevice) { bSaveHulLockedPresetFile(cDevice); });
        else
            vAfterRelease([](CHulDevice& cDevice) { bSaveHulPresetFile(cDevice); });
        return;
    case OPEN_PRESET_FILE:
        if (cWindowServices().bIsShiftKeyDown())
            vAfterRelease([](CHulDevice& cDevice) { bOpenHulPresetFile(cDevice, true); });
        else
            vAfterRelease([](CHulDevice& cDevice) { bOpenHulPresetFile(cDevice, false); });
        return;
    default:
        return;
    }
    vRedrawPanel();
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. That is why
// the Shift key picks between two lambdas above instead of being carried into one. The cast relies
// on getting back the device the work was queued for.
void CHulDevice::vAfterRelease(void (*fnWork)(CHulDevice&))
{
    vRunAfterRelease([fnWork](CDevice& cDevice) { fnWork(static_cast<CHulDevice&>(cDevice)); });
}

// Runs from the queue without the device mutex, so the dialog does not hold up the communications
// thread. Without a firmware record, or with a dialog result other than 1, the known version
// stays.
void CHulDevice::vRunFirmwareUpgrade()
{
    const CFirmwareRecord* pcRecord = pcGetFirmwareRecord();
    if (pcRecord == nullptr || lRunHulFirmwareDialog(*this, pcRecord->m_strPath) != 1)
        return;
    // Only a load the unit completed makes the application's image its version.
    {
        // Held for the one write and released before the redraw.
        CDeviceLock cLock(m_cMutex);
        // A negative record version becomes 0; converted directly, -1 would read as version
        // 4294967295.
        m_cDeviceInfo.ulFirmwareVersion = static_cast<uint32_t>(std::max(pcRecord->m_lVersion, 0));
    }
    vRedrawPanel();
}

// The name also shows outside this panel, so the rack, the main view and the remote control panels
// are told by posted messages, and vRedrawPanel is not used.
void CHulDevice::vRenameDevice(const std::string& strText)
{
    const std::string strName =
        strText.size() > DEVICE_NAME_FIELD ? strText.substr(0, ulUtf8PrefixLength(strText, DEVICE_NAME_CUT)) : strText;
    m_strName = CXPString(strName);
    // The call is given no name, so m_strName has to be set before it.
    vSendDeviceNameField(DEVICE_NAME_FIELD, CCommsMessage::DEFAULT_TIMEOUT_MS);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
}

// ulSide is a position in the name array, where the outputs start at NUM_INPUTS, and not a channel
// number. The message carries the names of both sides, though one of them changed.
void CHulDevice::vRenameChannel(uint32_t ulSide, const std::string& strText)
{
    if (ulSide >= MAX_CHANNELS)
        return;
    vSetField(m_cMemoryInfo.ucChannelNames[ulSide], HulDeviceMemoryInfo::CHANNEL_NAME_BYTES, strText, CHANNEL_NAME_CUT);
    // The payload is a 4-byte length followed by the name array as it lies in memory. The length
    // does not count itself.
    std::vector<uint8_t> vecPayload(4);
    const uint32_t ulBytes = sizeof(m_cMemoryInfo.ucChannelNames);
    std::memcpy(vecPayload.data(), &ulBytes, 4);
    const auto* pchNames = reinterpret_cast<const uint8_t*>(m_cMemoryInfo.ucChannelNames);
    vecPayload.insert(vecPayload.end(), pchNames, pchNames + ulBytes);
    vQueueDeviceMessage(SET_CHANNEL_NAMES, vecPayload, CHANNEL_NAMES_TIMEOUT_MS);
}

// Stores the current settings in a slot, in the unit by message and here in the slot's image and
// memory information, so that a later recall can follow the unit without reading the preset back.
// An empty slot and a used one are treated alike.
void CHulDevice::vStorePreset(uint32_t ulSlot)
{
    if (ulSlot >= NUM_DEVICE_PRESETS)
        return;
    // Held to the end, so that the payload, the image and the memory information come from one
    // state of the settings.
    CDeviceLock cLock(m_cMutex);
    HulDeviceMemoryInfo& cSlotInfo = m_acPresetMemoryInfo[ulSlot];
    // Slot number at byte 0, length at byte 4, then the slot's name, the channel names and the
    // link masks. The length leaves out these first 8 bytes.
    std::vector<uint8_t> vecPayload(8);
    const uint32_t ulBytes =
        HulDeviceMemoryInfo::NAME_BYTES + sizeof(m_cMemoryInfo.ucChannelNames) + sizeof(m_cMemoryInfo.ucLinkMasks);
    std::memcpy(vecPayload.data(), &ulSlot, 4);
    std::memcpy(vecPayload.data() + 4, &ulBytes, 4);
    const auto* pchName = reinterpret_cast<const uint8_t*>(cSlotInfo.ucName);
    vecPayload.insert(vecPayload.end(), pchName, pchName + HulDeviceMemoryInfo::NAME_BYTES);
    const auto* pchNames = reinterpret_cast<const uint8_t*>(m_cMemoryInfo.ucChannelNames);
    vecPayload.insert(vecPayload.end(), pchNames, pchNames + sizeof(m_cMemoryInfo.ucChannelNames));
    // The length above uses the size of the mask array, this copy MAX_CHANNELS; the two must stay
    // equal or the length no longer matches the data.
    vecPayload.insert(vecPayload.end(), m_cMemoryInfo.ucLinkMasks, m_cMemoryInfo.ucLinkMasks + MAX_CHANNELS);

    m_abPresetStored[ulSlot] = 1;
    m_cPresetImages[ulSlot] = m_cProcObjs;
    // The slot takes the current memory information whole but keeps its own preset name, so the
    // name is set aside before the assignment and put back after it.
    char acName[HulDeviceMemoryInfo::NAME_BYTES];
    std::memcpy(acName, cSlotInfo.ucName, sizeof(acName));
    cSlotInfo = m_cMemoryInfo;
    std::memcpy(cSlotInfo.ucName, acName, sizeof(acName));
    vQueueDeviceMessage(STORE_PRESET, vecPayload, STORE_TIMEOUT_MS);
    // The plain number, without the modified bit: right after storing, the settings and the preset
    // are the same.
    m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulSlot);
}

// The unit recalls from its own memory; the application then makes the same change to its copy
// from the stored image, honouring the slot's recall flags. For a slot out of range or empty it
// returns false before anything is sent.
bool CHulDevice::bRecallPreset(uint32_t ulSlot)
{
    if (ulSlot >= NUM_DEVICE_PRESETS || m_abPresetStored[ulSlot] == 0)
        return false;
    // The slot goes out as four bytes with the lowest first: slot 5 is 5, 0, 0, 0.
    vQueueDeviceMessage(RECALL_PRESET, std::vector<uint8_t>{static_cast<uint8_t>(ulSlot), 0, 0, 0},
                        CCommsMessage::DEFAULT_TIMEOUT_MS);
    // Read through const access, as a recall does not change the stored image.
    const HulProcObjs& cPreset = std::as_const(m_cPresetImages)[ulSlot];
    const HulDeviceMemoryInfo& cInfo = m_acPresetMemoryInfo[ulSlot];
    const uint32_t ulInputs = ulGetInputCount();
    const uint32_t ulOutputs = ulGetOutputCount();
    vRecallChannels(m_cProcObjs, cPreset, cInfo.ulRecallFlags,
                    {HulDeviceMemoryInfo::RECALL_KEEP_INPUTS, HulDeviceMemoryInfo::RECALL_KEEP_MATRIX,
                     HulDeviceMemoryInfo::RECALL_KEEP_OUTPUTS},
                    ulInputs, ulOutputs);
    // Names and link masks come from the preset whatever the keep flags say.
    std::memcpy(m_cMemoryInfo.ucChannelNames, cInfo.ucChannelNames, sizeof(cInfo.ucChannelNames));
    std::memcpy(m_cMemoryInfo.ucLinkMasks, cInfo.ucLinkMasks, sizeof(cInfo.ucLinkMasks));
    m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulSlot);
    if ((cInfo.ulRecallFlags & HulDeviceMemoryInfo::RECALL_MUTE_OUTPUTS) != 0)
    {
        // The unit mutes its own outputs: the copy follows without a message and without marking the preset. The
        // mute is the recall's own, not a report that could cross the user's earlier edits.
        m_bApplyingDeviceSettings = true;
        // Output channels are numbered after the inputs: with 4 inputs, output 0 is channel 4.
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
        {
            std::vector<CXPRect> cRects;
            m_pcCore->vHandleControlMessage(
                cUnitEdit(static_cast<int32_t>(ulInputs + ulOutput), OBJECT_GAIN, 1, 0, 0, VALUE_FLAG, 1), cRects,
                nullptr, false, false, true);
        }
        // Cleared by hand, so a way out of the loop added above would leave it set and later edits
        // would be taken for the unit's own.
        m_bApplyingDeviceSettings = false;
    }
    return true;
}

// The image and name stay in memory; clearing the stored mark is what makes recall, rename and the
// panel's rows treat the slot as empty.
void CHulDevice::vDeletePreset(uint32_t ulSlot)
{
    if (ulSlot >= NUM_DEVICE_PRESETS)
        return;
    vQueueDeviceMessage(DELETE_PRESET, std::vector<uint8_t>{static_cast<uint8_t>(ulSlot), 0, 0, 0},
                        CCommsMessage::DEFAULT_TIMEOUT_MS);
    m_abPresetStored[ulSlot] = 0;
    // The modified bit is masked off first, so a current preset with unsaved edits is recognised
    // too.
    if ((m_cDeviceInfo.ucCurrentPreset & HulDeviceInfo::CURRENT_PRESET_NUMBER) == ulSlot)
        m_cDeviceInfo.ucCurrentPreset = HulDeviceInfo::NO_CURRENT_PRESET;
}

void CHulDevice::vRenamePreset(uint32_t ulRow, const std::string& strText)
{
    // The rename editor works on the selected row; an empty row keeps its name.
    if (ulRow >= PANEL_ROWS || m_abPresetStored[ulRow] == 0)
        return;
    vSetField(m_acPresetMemoryInfo[ulRow].ucName, HulDeviceMemoryInfo::NAME_BYTES, strText, PRESET_NAME_CUT);
    // The limit keeps the index inside the memory information array.
    const uint32_t ulSlot = std::min(m_ulSelectedPreset, NUM_DEVICE_PRESETS - 1);
    std::vector<uint8_t> vecPayload(8);
    const uint32_t ulBytes = HulDeviceMemoryInfo::NAME_BYTES;
    std::memcpy(vecPayload.data(), &ulSlot, 4);
    std::memcpy(vecPayload.data() + 4, &ulBytes, 4);
    const auto* pchName = reinterpret_cast<const uint8_t*>(m_acPresetMemoryInfo[ulSlot].ucName);
    vecPayload.insert(vecPayload.end(), pchName, pchName + ulBytes);
    vQueueDeviceMessage(SET_PRESET_NAME, vecPayload, CCommsMessage::DEFAULT_TIMEOUT_MS);
    // The current preset's name shows beside the list, as in every family.
    if (m_cDeviceInfo.ucCurrentPreset != HulDeviceInfo::NO_CURRENT_PRESET &&
        (m_cDeviceInfo.ucCurrentPreset & HulDeviceInfo::CURRENT_PRESET_NUMBER) == ulRow)
        vUpdatePanelsForDeviceValue(CURRENT_PRESET_NAME);
}

void CHulDevice::vSetPresetRecallFlag(uint32_t ulRow, uint32_t ulOption, bool bOn)
{
    if (ulRow >= PANEL_ROWS || ulOption >= RECALL_OPTIONS || m_abPresetStored[ulRow] == 0)
        return;
    // The first option is stored as set when on, the others as set when off.
    const uint32_t ulBit = 1u << ulOption;
    // Option 2 switched on clears bit 2 (value 4), and switched off sets it; option 0 switched on
    // sets bit 0. A flags word of 0 therefore means option 0 off and the other three on.
    const bool bSet = ulOption == 0 ? bOn : !bOn;
    uint32_t& ulFlags = m_acPresetMemoryInfo[ulRow].ulRecallFlags;
    ulFlags = bSet ? ulFlags | ulBit : ulFlags & ~ulBit;
    // Section index 0 stands for the current settings, so the presets are counted from 1: row 0 is
    // sent as 1.
    vQueueSection(ulRow + 1, SECTION_MEMORY_INFO);
}

// The reverse of vSetPresetRecallFlag; both must treat option 0 alike or the panel shows the
// opposite of what was set. A row or option that is refused reads as off.
bool CHulDevice::bGetPresetRecallFlag(uint32_t ulRow, uint32_t ulOption) const
{
    if (ulRow >= PANEL_ROWS || ulOption >= RECALL_OPTIONS || m_abPresetStored[ulRow] == 0)
        return false;
    // The shift binds tighter than the mask, so this reads (flags >> option) & 1.
    const bool bSet = (m_acPresetMemoryInfo[ulRow].ulRecallFlags >> ulOption & 1u) != 0;
    return ulOption == 0 ? bSet : !bSet;
}

void CHulDevice::vToggleSampleRate()
{
    uint32_t& ulRate = m_cDeviceInfo.ulSampleRate;
    // 48000 becomes 96000 and any other rate becomes 48000. ulRate refers to the device's field,
    // so the message and the panel below get the new rate.
    ulRate = ulRate == 48000 ? 96000 : 48000;
    std::vector<uint8_t> vecPayload(4);
    std::memcpy(vecPayload.data(), &ulRate, 4);
    vQueueDeviceMessage(SET_SAMPLE_RATE, vecPayload, CCommsMessage::DEFAULT_TIMEOUT_MS);
    vIfPanelBuilt<CHulControlPanel>([ulRate](CHulControlPanel& cPanel) { cPanel.vSetSampleRate(ulRate); });
    vRedrawPanel();
}

// Reads without changing the device. The panel may not be built yet, so the page and channel are
// asked through static helpers that accept a null pointer. A query nobody answers gets an empty
// message.
CControlMessage CHulDevice::cGetCommandValue(const CControlMessage& cQuery)
{
    const CHulControlPanel* pcPanel = m_pcControlPanel.get();
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    switch (cQuery.m_lParameter)
    {
    case SHOW_MIXER:
    case SHOW_EQ:
    case SHOW_DEQ:
        return cAnswerValue(cQuery, VALUE_FLAG,
                            CPagedEditorPanel::ulPageOf(pcPanel, CHulControlPanel::PAGE_MIXER) ==
                                static_cast<uint32_t>(cQuery.m_lParameter));
    case SELECT_CHANNEL:
        return cAnswerValue(cQuery, VALUE_FLAG,
                            CPagedEditorPanel::ulSelectedChannelOf(pcPanel) == static_cast<uint32_t>(cQuery.m_lObject));
    case DEVICE_NAME:
        return cAnswerText(cQuery, m_strName);
    case CHANNEL_NAME:
    {
        const auto ulSide = static_cast<uint32_t>(cQuery.m_lObject);
        return ulSide < MAX_CHANNELS ? cAnswerText(cQuery, strFromField(m_cMemoryInfo.ucChannelNames[ulSide],
                                                                        HulDeviceMemoryInfo::CHANNEL_NAME_BYTES))
                                     : CControlMessage();
    }
    case FIRMWARE:
        return cAnswerValue(cQuery, VALUE_FLAG, 0);
    case PRESET_ROW:
        // A sub-index other than 0 asks whether the slot is stored, over the unit's full range; 0
        // asks for the row's text, which exists for the panel's 20 rows.
        if (cQuery.m_lSubIndex != 0)
            return cAnswerValue(cQuery, VALUE_FLAG, ulIndex < NUM_DEVICE_PRESETS && m_abPresetStored[ulIndex] != 0);
        if (ulIndex < PANEL_ROWS)
            return cAnswerText(cQuery, m_abPresetStored[ulIndex] != 0 ? strPresetName(m_acPresetMemoryInfo[ulIndex])
                                                                      : CXPString("--"));
        // Reached because index 20 is past the last row.
        if (cQuery.m_lIndex == SELECT_BY_NUMBER)
            return cAnswerValue(cQuery, VALUE_MULTIPLE, static_cast<int32_t>(m_ulSelectedPreset));
        return cAnswerValue(cQuery, VALUE_FLAG, 0);
    case RECALL_OPTION:
        return cAnswerValue(cQuery, VALUE_FLAG,
                            bGetPresetRecallFlag(ulIndex, static_cast<uint32_t>(cQuery.m_lSubIndex)));
    case CURRENT_PRESET_NAME:
    {
        const uint8_t ucCurrent = m_cDeviceInfo.ucCurrentPreset;
        // Tested before masking, because the mask would turn the marker into an ordinary slot
        // number.
        if (ucCurrent == HulDeviceInfo::NO_CURRENT_PRESET)
            return cAnswerText(cQuery, CXPString());
        const uint32_t ulSlot = ucCurrent & HulDeviceInfo::CURRENT_PRESET_NUMBER;
        return cAnswerText(
            cQuery,
            strMarkModified(ulSlot < NUM_PRESET_SLOTS ? strPresetName(m_acPresetMemoryInfo[ulSlot]) : CXPString(),
                            (ucCurrent & HulDeviceInfo::CURRENT_PRESET_MODIFIED) != 0));
    }
    default:
        return CControlMessage();
    }
}
