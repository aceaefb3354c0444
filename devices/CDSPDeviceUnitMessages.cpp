// The unit's messages every family that keeps its settings in sections answers alike. A family's own switch
// handles only what is left.
#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"
#include "panels/CPagedEditorPanel.h"
#include "panels/CSysMonPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The words before the name of a stored preset's reply, and of a renamed one's: the preset first, the name's byte
// count last.
constexpr uint32_t STORED_PRESET_HEADER = 12;
// Both headers end with the name's byte count, so bTakesPresetName finds it at ulHeader - 4: byte
// 8 of a stored reply, byte 4 of a renamed one.
constexpr uint32_t PRESET_NAME_HEADER = 8;
// The low seven bits of the current-preset byte count presets from one, with 0 for none: a byte of
// 0x83 masks to 3, which is preset index 2.
constexpr uint8_t CURRENT_PRESET_NUMBER = 0x7F;
constexpr uint32_t NETWORK_NAME_BYTES = 64;
constexpr uint32_t NETWORK_NAMES_PER_GROUP = 8;
// Two words and eight 64-byte fields, 520 bytes in all; the second word is the group.
constexpr uint32_t NETWORK_NAMES_REPLY = 8 + NETWORK_NAMES_PER_GROUP * NETWORK_NAME_BYTES;
constexpr uint32_t DEVICE_NAME_TIMEOUT_MS = 50;
} // namespace

// Returns true when the message is dealt with, which includes a reply dropped for being too short;
// false leaves it to the family's own switch. Firmware replies are tried first, then the two
// tables, then the switch.
bool CDSPDevice::bHandleSharedUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (bHandleFirmwareReply(ulMessageID, ulPayloadLength, pchPayload))
        return true;
    // The replies read whole by their own handlers.
    struct CReplyHandler
    {
        uint32_t ulMessageID;
        void (CDSPDevice::*pfnHandle)(uint32_t, const uint8_t*);
    };
    // These handlers get the payload length and have to check it themselves before reading words;
    // only the meter reply is measured before the table is searched.
    static constexpr CReplyHandler REPLY_HANDLERS[] = {
        {GET_DEVICE_INFO, &CDSPDevice::vHandleDeviceInfo},
        {METER_DATA, &CDSPDevice::vHandleMeters},
        {STORE_PRESET, &CDSPDevice::vHandlePresetStored},
        {DELETE_PRESET, &CDSPDevice::vHandlePresetDeleted},
        {SET_PRESET_NAME, &CDSPDevice::vHandlePresetName},
        {CONTROL_PANEL_ITEM, &CDSPDevice::vHandleWallPanelItem},
        {GET_CURRENT_SETTINGS_SECTION, &CDSPDevice::vHandleCurrentSection},
        {GET_MODE_BYTES, &CDSPDevice::vHandleModeBytes}};
    // The replies of one word, taken by their own handlers; a shorter one changes nothing.
    struct CWordHandler
    {
        uint32_t ulMessageID;
        void (CDSPDevice::*pfnTake)(uint32_t);
    };
    static constexpr CWordHandler WORD_HANDLERS[] = {{RECALL_PRESET, &CDSPDevice::vTakeUnitRecall},
                                                     {SET_CAL_INFO, &CDSPDevice::vTakeCalibrationResult},
                                                     {SET_LOCK_CODE, &CDSPDevice::vTakeLockCode}};
    // vHandleMeters gives cReadMeters no length, so a payload that ends before the family's meter
    // words has to stop here. With 10 meter words, anything under 40 bytes is dropped, yet still
    // counts as handled.
    if (ulMessageID == METER_DATA && ulPayloadLength < 4 * cGetUnitMessageOptions().ulMeterWords)
        return true;
    for (const CReplyHandler& cHandler : REPLY_HANDLERS)
        if (cHandler.ulMessageID == ulMessageID)
        {
            (this->*cHandler.pfnHandle)(ulPayloadLength, pchPayload);
            return true;
        }
    const bool bHasWord = ulPayloadLength >= 4;
    for (const CWordHandler& cHandler : WORD_HANDLERS)
        if (cHandler.ulMessageID == ulMessageID)
        {
            // A reply without a full word skips its handler but is still claimed, so the family's
            // switch does not see it.
            if (bHasWord)
                (this->*cHandler.pfnTake)(ulWord(pchPayload, 0));
            return true;
        }
    switch (ulMessageID)
    {
    case DEVICE_STATUS:
    {
        const CUnitMessageOptions cOptions = cGetUnitMessageOptions();
        const std::span<uint8_t> cStatus = cOptions.cDeviceStatus;
        // An empty span means the family keeps no status. A longer payload is cut to the span's
        // size, and a shorter one leaves the kept status whole rather than partly overwritten.
        if (!cStatus.empty() && ulPayloadLength >= cStatus.size())
        {
            std::memcpy(cStatus.data(), pchPayload, cStatus.size());
            if (cOptions.bPostStatusAnswers)
                m_pcCore->vPostUIMessage(CORE_MESSAGE_DEVICE_STATUS, 0, 0);
        }
        return true;
    }
    case SET_AES_SETUP:
    {
        uint8_t* pucSetup = cGetUnitMessageOptions().pucAESSetup;
        // Without a place to keep the setup the message is handed back as unhandled, unlike a
        // device status, which is claimed even when nothing keeps it.
        if (pucSetup == nullptr)
            return false;
        // A full word is required although just its first byte is kept.
        if (bHasWord)
        {
            *pucSetup = pchPayload[0];
            std::printf("New AES setup = %X\n", *pucSetup);
            vRefreshSystemPage();
        }
        return true;
    }
    default:
        return false;
    }
}

void CDSPDevice::vSendDeviceName()
{
    // A field size of zero means the family sends no name.
    if (const uint32_t ulFieldBytes = cGetUnitMessageOptions().ulNameFieldBytes; ulFieldBytes != 0)
        vSendDeviceNameField(ulFieldBytes, DEVICE_NAME_TIMEOUT_MS);
}

// The caller's four bytes are written only after all four numbers have been read, so they are
// untouched when this returns false.
bool CDSPDevice::bReadUnitAddress(std::span<uint8_t, 4> cParts) const
{
    uint32_t aulParts[4] = {};
    if (m_strIPAddress.empty() ||
        std::sscanf(m_strIPAddress.c_str(), "%u.%u.%u.%u", &aulParts[0], &aulParts[1], &aulParts[2], &aulParts[3]) != 4)
        return false;
    for (uint32_t ulPart = 0; ulPart < 4; ++ulPart)
        cParts[ulPart] = static_cast<uint8_t>(aulParts[ulPart]);
    return true;
}

void CDSPDevice::vTakeCalibrationResult(uint32_t ulResult)
{
    const CUnitMessageOptions cOptions = cGetUnitMessageOptions();
    // The result is printed as signed, so a word of 0xFFFFFFFF shows as -1, while the posted
    // message carries it unsigned.
    std::printf("SET_CAL_INFO retval = %d\n", static_cast<int>(ulResult));
    if (cOptions.bPostStatusAnswers)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_CAL_INFO, ulResult, 0);
}

// A family keeps either the whole word or its two halves, and the whole word wins if both are
// offered. Split, 0x00020010 gives code 0x0010 from the low half and mode 2 from the high half.
// With neither place to keep it, the page is not refreshed.
void CDSPDevice::vTakeLockCode(uint32_t ulLockWord)
{
    // The word holds the PIN, which is never printed.
    const CUnitMessageOptions cOptions = cGetUnitMessageOptions();
    if (cOptions.pulLockWord != nullptr)
        *cOptions.pulLockWord = ulLockWord;
    else if (cOptions.pusLockCode != nullptr && cOptions.pusLockMode != nullptr)
    {
        *cOptions.pusLockCode = static_cast<uint16_t>(ulLockWord);
        *cOptions.pusLockMode = static_cast<uint16_t>(ulLockWord >> 16);
        if (cOptions.bPrintLockMode)
            std::printf("New lock code received, mode = %d\n", *cOptions.pusLockMode);
    }
    else
        return;
    vRefreshSystemPage();
}

void CDSPDevice::vTakeUnitRecall(uint32_t ulPreset)
{
    // A recall the family does not report is ignored here, but the caller still counts the message
    // as handled.
    if (!cGetUnitMessageOptions().bReportsRecalls)
        return;
    vApplyPresetRecall(ulPreset);
    vRefreshPanel();
}

// The reply holds the preset, its recall flags and the name's byte count, then the name. Nothing
// is changed until bTakesPresetName has accepted all of it.
void CDSPDevice::vHandlePresetStored(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    const CPresetReplyOptions cOptions = cGetPresetReplyOptions();
    if (!bTakesPresetName(cOptions, ulPayloadLength, pchPayload, STORED_PRESET_HEADER))
        return;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    // The index was checked against ulPresets by bTakesPresetName; the reply counts from zero,
    // while the current-preset byte set below counts from one, so preset 4 is kept there as 5.
    cGetPresetLayout().cStored[ulPreset] = 1;
    // The copy comes before the slot's flags and name are written, so that the reply's own values
    // are the ones left in the slot whatever the copy puts there.
    cOptions.fnCopyCurrent(ulPreset);
    const CPresetSlot cSlot = cOptions.fnSlot(ulPreset);
    *cSlot.pulRecallFlags = ulWord(pchPayload, 4);
    vTakePresetName(cOptions, cSlot, pchPayload, STORED_PRESET_HEADER);
    *cOptions.pucCurrentPreset = static_cast<uint8_t>(ulPreset + 1);
    vRedrawPresets(cOptions);
}

void CDSPDevice::vHandlePresetDeleted(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    const CPresetReplyOptions cOptions = cGetPresetReplyOptions();
    // The length is tested first, as the preset's word can be read only from a payload of at least
    // four bytes.
    if (ulPayloadLength < 4 || ulWord(pchPayload, 0) >= cOptions.ulPresets)
        return;
    vForgetPreset(ulWord(pchPayload, 0));
    // The deleted preset may have been the current one, so the panels are given the current name
    // again after vForgetPreset has changed it.
    vUpdatePanelsForDeviceValue(cOptions.lCurrentNameCode);
    vRedrawPresets(cOptions);
}

// Gives the slot back its default name and clears its flags and stored mark. The index is not
// checked here: the caller must have held it below ulPresets.
void CDSPDevice::vForgetPreset(uint32_t ulPreset)
{
    const CPresetReplyOptions cOptions = cGetPresetReplyOptions();
    cGetPresetLayout().cStored[ulPreset] = 0;
    const CPresetSlot cSlot = cOptions.fnSlot(ulPreset);
    const std::string strName = "Preset " + std::to_string(ulPreset + 1);
    std::fill(cSlot.cName.begin(), cSlot.cName.end(), uint8_t{0});
    // The field was zeroed just before and the copy stops one byte short of its end, so the name
    // stays terminated: in an 8-byte field "Preset 12" becomes "Preset " and a zero. The field
    // must have at least one byte for the subtraction to hold.
    std::copy_n(strName.begin(), std::min(strName.size(), cSlot.cName.size() - 1), cSlot.cName.begin());
    *cSlot.pulRecallFlags = 0;
    // The top bit is masked off before comparing, so a current byte of 0x83 is also cleared when
    // preset index 2 is forgotten.
    if ((*cOptions.pucCurrentPreset & CURRENT_PRESET_NUMBER) == ulPreset + 1)
        *cOptions.pucCurrentPreset = 0;
}

void CDSPDevice::vHandlePresetName(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    const CPresetReplyOptions cOptions = cGetPresetReplyOptions();
    if (!bTakesPresetName(cOptions, ulPayloadLength, pchPayload, PRESET_NAME_HEADER))
        return;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    vTakePresetName(cOptions, cOptions.fnSlot(ulPreset), pchPayload, PRESET_NAME_HEADER);
    const uint8_t ucCurrent = *cOptions.pucCurrentPreset;
    // The selected preset counts from zero. Families with whole names have the byte turned into an
    // index by ulPresetFromCurrentByte; for the others a byte of 0x83 matches a selected preset of
    // 2, since both sides give 3.
    const bool bCurrentSelected = cOptions.bWholeNames
                                      ? ulPresetFromCurrentByte(ucCurrent, cOptions.ulPresets) == m_ulSelectedPreset
                                      : (ucCurrent & CURRENT_PRESET_NUMBER) == m_ulSelectedPreset + 1;
    if (bCurrentSelected)
        vUpdatePanelsForDeviceValue(cOptions.lCurrentNameCode);
    vRedrawPresets(cOptions);
}

// Checks a reply before any of it is kept; vTakePresetName and the indexing by preset in its
// callers rely on it having returned true.
bool CDSPDevice::bTakesPresetName(const CPresetReplyOptions& cOptions, uint32_t ulPayloadLength,
                                  const uint8_t* pchPayload, uint32_t ulHeader)
{
    if (ulPayloadLength < ulHeader)
        return false;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    const uint32_t ulNameBytes = ulWord(pchPayload, ulHeader - 4);
    // The subtraction cannot wrap, because a payload shorter than the header has already been
    // refused. A stored reply of 20 bytes leaves room for a name of at most 8.
    if (ulPreset >= cOptions.ulPresets || ulNameBytes > ulPayloadLength - ulHeader)
        return false;
    // With whole names a name longer than its field refuses the reply; otherwise it is accepted
    // and vTakePresetName cuts it. The slot is asked for only once the preset is known to be in
    // range.
    return !cOptions.bWholeNames || ulNameBytes <= cOptions.fnSlot(ulPreset).cName.size();
}

void CDSPDevice::vTakePresetName(const CPresetReplyOptions& cOptions, const CPresetSlot& cSlot,
                                 const uint8_t* pchPayload, uint32_t ulHeader)
{
    // The name field keeps its terminator.
    if (cOptions.bWholeNames)
        std::fill(cSlot.cName.begin(), cSlot.cName.end(), uint8_t{0});
    // The last byte of the field is left out of the copy: a count of 32 for a 32-byte field copies
    // 31 bytes.
    std::copy_n(pchPayload + ulHeader, std::min<size_t>(ulWord(pchPayload, ulHeader - 4), cSlot.cName.size() - 1),
                cSlot.cName.begin());
}

// Both branches give out the same two messages in the same order; the family's option decides only
// whether they are posted or sent.
void CDSPDevice::vRedrawPresets(const CPresetReplyOptions& cOptions)
{
    if (cOptions.bPostRedraw)
    {
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
        m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
        return;
    }
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
}

bool CDSPDevice::bTakeNetworkNames(std::span<std::string> cNames, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < NETWORK_NAMES_REPLY)
        return false;
    const uint32_t ulGroup = ulWord(pchPayload, 4);
    // The division drops a group the list cannot hold in full: 20 names make two groups, so group
    // 2 is refused and no index runs past the end.
    if (ulGroup >= cNames.size() / NETWORK_NAMES_PER_GROUP)
        return false;
    for (uint32_t ulName = 0; ulName < NETWORK_NAMES_PER_GROUP; ++ulName)
    {
        // Each name is NUL-terminated within its field, or fills it.
        const auto* pchName = reinterpret_cast<const char*>(pchPayload + 8 + ulName * NETWORK_NAME_BYTES);
        // In group 1, name 3 is read from byte 200 of the payload and becomes entry 11 of the
        // list.
        cNames[NETWORK_NAMES_PER_GROUP * ulGroup + ulName] = std::string(pchName, strnlen(pchName, NETWORK_NAME_BYTES));
    }
    return true;
}

// The value is read back through cGetParameter, so the settings have to be changed before this is
// called. The rectangles collected are not used here.
void CDSPDevice::vUpdatePanelsForDeviceValue(int32_t lCode)
{
    const CControlMessage cValue = cGetParameter(CControlMessage(
        CControlBinding(static_cast<int32_t>(m_ulDeviceID), CControlBinding::CHANNEL_DEVICE, 0, lCode, 0, 0)));
    std::vector<CXPRect> cRects;
    m_pcCore->vUpdateOpenPanelsForParameter(cValue, cRects, nullptr);
}

// Level readings travel as gains, whose value is kept in m_lValue2 and not in m_lValue.
CControlMessage CDSPDevice::cMeterReading(uint32_t ulChannel, int32_t lObject, int32_t lIndex, int32_t lLevel) const
{
    CControlMessage cReading(
        CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel), lObject, 0, lIndex, 0));
    cReading.m_lValueKind = VALUE_GAIN;
    cReading.m_lValue2 = lLevel;
    return cReading;
}

// Returns true only when the word is present and differs from the kept one, so a steady value
// causes no redraws. The index counts words: index 10 needs a payload of 44 bytes.
bool CDSPDevice::bTakeMeterWord(uint32_t ulPayloadLength, const uint8_t* pchPayload, uint32_t ulIndex, uint32_t& ulKept)
{
    if (ulPayloadLength < (ulIndex + 1) * 4 || ulWord(pchPayload, 4 * ulIndex) == ulKept)
        return false;
    ulKept = ulWord(pchPayload, 4 * ulIndex);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
    return true;
}

void CDSPDevice::vHandleMeters(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The readings are taken out of the payload now, because the work queued below carries the
    // list and not the payload pointer.
    std::vector<CControlMessage> cMeters = cReadMeters(pchPayload);
    const CUnitMessageOptions cOptions = cGetUnitMessageOptions();
    // The extra words follow the meters: after 10 meter words the status is at byte 40 and the
    // alarm mute at byte 44. A payload that ends earlier leaves the kept words alone.
    if (cOptions.pulMeterStatus != nullptr)
        bTakeMeterWord(ulPayloadLength, pchPayload, cOptions.ulMeterWords, *cOptions.pulMeterStatus);
    if (cOptions.bFireAlarmWord &&
        bTakeMeterWord(ulPayloadLength, pchPayload, cOptions.ulMeterWords + 1, m_ulFireAlarmMute))
        std::printf(m_ulFireAlarmMute != 0 ? "Fire Alarm Mute ON\n" : "Fire Alarm Mute OFF\n");
    // Which views show meters is known on the main thread only: the readings are sorted there.
    vRunOnMainThread(
        [cMeters = std::move(cMeters)](CDevice& cDevice) mutable
        {
            // The cast relies on the task being given the device that queued it.
            auto& cDSP = static_cast<CDSPDevice&>(cDevice);
            CCore& cCore = *cDSP.m_pcCore;
            const CBaseControlPanel* pcMain = cCore.pcGetCurrentMainPanel();
            // An editor not built yet is not open.
            const auto* pcPanel = dynamic_cast<const CPagedEditorPanel*>(cDSP.pcGetBuiltPanel());
            CMeterViews cViews;
            cViews.bMonitor = pcMain != nullptr && pcMain == cCore.pcGetSysMonPanel();
            cViews.bPanelOpen = pcPanel != nullptr && pcPanel->m_bOpenInWindow;
            cViews.ulPage = CPagedEditorPanel::ulPageOf(pcPanel);
            cViews.ulSelectedChannel = CPagedEditorPanel::ulSelectedChannelOf(pcPanel);
            std::erase_if(cMeters, [&](const CControlMessage& cMeter) { return !cDSP.bShowsMeter(cViews, cMeter); });
            if (!cMeters.empty())
                cCore.vPostUIMessageWithData(CORE_MESSAGE_METER_UPDATE_PARAMETER, 0, std::move(cMeters));
            // The monitor is told even when bShowsMeter left no reading to post.
            if (cViews.bMonitor)
                cCore.vPostUIMessage(CORE_MESSAGE_UPDATE_SYSMON_METERS, cDSP.m_ulDeviceID, 0);
        });
}

void CDSPDevice::vRedrawPanelIfOpen()
{
    const CBaseControlPanel* pcPanel = pcGetBuiltPanel();
    if (pcPanel != nullptr && pcPanel->m_bOpenInWindow)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

// The page is set again only where it is already the current one, so an editor on another page is
// not switched away from it. The redraw is posted in either case.
void CDSPDevice::vRefreshPageIfShown(uint32_t ulPage)
{
    vRunOnBuiltPanelAs<CPagedEditorPanel>(
        [ulPage](CPagedEditorPanel& cPanel)
        {
            if (cPanel.ulGetCurrentPage() == ulPage)
                cPanel.vSetPage(ulPage);
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}
