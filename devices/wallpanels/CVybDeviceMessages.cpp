// What a Vyb panel is sent, what it answers and how going online brings the two into step.
#include "devices/wallpanels/CVybDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CCommsRecordReader.h"
#include "devices/UnitWords.h"
#include "devices/wallpanels/VybDeviceDialogs.h"
#include "devices/wallpanels/VybPaneRecord.h"
#include "devices/wallpanels/WallPanelPin.h"
#include "devices/wallpanels/WallPanelRecordIO.h"
#include "devices/wallpanels/WallPanelReplies.h"
#include "panels/wallpanels/CVybControlPanel.h"
#include "platform/DiagnosticLog.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
using WallPanelRecordIO::CWriter;
using WallPanelRecordIO::vecWord;

constexpr uint32_t PANE_TIMEOUT_MS = 200;
constexpr uint32_t LAST_BLOCK_TIMEOUT_MS = 150;
// One user on the wire: 32 bytes of name followed by a 4-byte PIN word. vSendUserInfoUpdateMessage
// and vHandleUsers both rely on this size.
constexpr uint32_t USER_ENTRY = 36;
constexpr uint32_t USER_NAME_SIZE = 32;
// The one result word that ends an upload. vHandleUploadReply takes every other value as leave to
// go on.
constexpr uint32_t UPLOAD_FAILED = 0xFFFFFFFF;

// The reply and sending texts are used as printf formats with exactly one int, so each must hold a
// single %d.
struct CUploadTexts
{
    const char* pchReply;
    const char* pchFailed;
    const char* pchSending;
    const char* pchFinished;
};

CUploadTexts cUploadTexts(uint32_t ulMessageID)
{
    switch (ulMessageID)
    {
    case CONTROL_PANEL_SET_BITMAP:
        return {"CONTROL_PANEL_SET_BITMAP retval = %d\n", "Error loading screensaver bitmap file. Aborting.",
                "Sending bitmap block %d\n", "Finished sending bitmap\n"};
    case CONTROL_PANEL_SET_LOGO_BITMAP:
        return {"CONTROL_PANEL_SET_LOGO_BITMAP retval = %d\n", "Error loading logo bitmap file. Aborting.",
                "Sending logo bitmap block %d\n", "Finished sending logo bitmap\n"};
    default:
        return {"SET_EVE_FLASH retval = %d\n", "Error loading EVE flash file. Aborting.",
                "Sending EVE Flash block %d\n", "Finished sending EVE Flash\n"};
    }
}
} // namespace

// The common way out for messages to the panel's device channel. The lock covers only the
// queueing, and callers such as vStartUpload already hold it, so the same thread must be able to
// take m_cMutex twice. vRequestTimedPreset and vHandlePageList build their messages themselves
// because they also set what the reply has to look like.
void CVybDevice::vQueue(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout,
                        bool bNoRepeatCheck, bool bWaitForReply)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(),
                      bWaitForReply);
    pcMessage->m_ulTimeout = ulTimeout;
    pcMessage->m_bNoRepeatCheck = bNoRepeatCheck;
    CDeviceLock cLock(m_cMutex);
    vAddCommsMessage(std::move(pcMessage));
}

void CVybDevice::vSendControlPanelGainsMessage(uint32_t ulLength, const uint8_t* pchPayload)
{
    vQueue(CONTROL_PANEL_GET_GAINS, std::vector<uint8_t>(pchPayload, pchPayload + ulLength), 30, false, false);
}

void CVybDevice::vSendDeviceNameMessage()
{
    CWriter cWriter;
    cWriter.m_vecBytes.reserve(4 + VybDeviceInfo::NAME_SIZE);
    // The length word is the fixed field size, whatever the length of the name.
    cWriter.vWord(VybDeviceInfo::NAME_SIZE);
    cWriter.vText(m_strName.strGetString(), VybDeviceInfo::NAME_SIZE);
    vQueue(SET_DEVICE_NAME, cWriter.m_vecBytes);
}

void CVybDevice::vSendDisplaySettingsMessage()
{
    vQueue(SET_DISPLAY_SETTINGS, m_cDeviceInfo.vecDisplaySettings());
}

// The message has the same size for any number of users: a count word and MAX_USERS entries, with
// zeros in the slots that hold nobody. The leading length word counts everything behind itself.
void CVybDevice::vSendUserInfoUpdateMessage()
{
    CWriter cWriter;
    const uint32_t ulUsers = ulGetNumUsers();
    cWriter.vWord(4 + MAX_USERS * USER_ENTRY);
    cWriter.vWord(ulUsers);
    for (uint32_t ulSlot = 0; ulSlot < MAX_USERS; ++ulSlot)
    {
        if (ulSlot < ulUsers && m_acUsers[ulSlot].has_value())
        {
            cWriter.vText(m_acUsers[ulSlot]->m_strName, USER_NAME_SIZE);
            cWriter.vWord(static_cast<uint32_t>(m_acUsers[ulSlot]->m_lPin));
        }
        else
            cWriter.m_vecBytes.resize(cWriter.m_vecBytes.size() + USER_ENTRY, 0);
    }
    std::printf("vSendUserInfoUpdateMessage()\n");
    vQueue(SET_USER_INFO, cWriter.m_vecBytes, PANE_TIMEOUT_MS, true);
}

// Takes a pane slot, not a position in the page table. A slot out of range, an empty slot or a
// pane that yields no record sends nothing.
void CVybDevice::vSendPaneUpdateMessage(uint32_t ulSlot)
{
    std::printf("vSendPaneUpdateMessage() %d\n", static_cast<int>(ulSlot));
    if (ulSlot >= MAX_PAGES || m_apcPanes[ulSlot] == nullptr)
        return;
    const std::vector<uint8_t> vecRecord = VybPaneRecord::vecBuild(*m_apcPanes[ulSlot], ulSlot);
    if (!vecRecord.empty())
        vQueue(STORE_PRESET, vecRecord, PANE_TIMEOUT_MS, true);
}

void CVybDevice::vSendPageInfoUpdateMessage()
{
    CWriter cWriter;
    cWriter.vWord(MAX_PAGES * 4);
    // Empty positions go out too, as zero words, since the panel gets the table as a whole.
    for (const uint32_t ulPageWord : m_aulPageTable)
        cWriter.vWord(ulPageWord);
    std::printf("vSendPageInfoUpdateMessage()\n");
    vQueue(SET_PAGE_INFO, cWriter.m_vecBytes, PANE_TIMEOUT_MS);
}

void CVybDevice::vSendTimedPresetUpdateMessage(uint32_t ulIndex)
{
    std::printf("vSendTimedPresetUpdateMessage() %d\n", static_cast<int>(ulIndex));
    if (ulIndex < NUM_TIMED_PRESETS)
        vQueue(SET_TIMED_PRESET, VybPaneRecord::vecBuildTimedPreset(m_acTimedPresets[ulIndex], ulIndex),
               PANE_TIMEOUT_MS, true);
}

// Sends the flag byte of each timed preset widened to a word, behind their count. The presets
// themselves go out one at a time through vSendTimedPresetUpdateMessage.
void CVybDevice::vSendTimedPresetHeaderUpdateMessage()
{
    CWriter cWriter;
    cWriter.vWord(NUM_TIMED_PRESETS);
    for (const CVybTimedPresetRecallItemData& cTimed : m_acTimedPresets)
        cWriter.vWord(cTimed.m_ucScheduleFlags);
    std::printf("vSendTimedPresetHeaderUpdateMessage()\n");
    vQueue(SET_TIMED_PRESET_HEADER, cWriter.m_vecBytes, PANE_TIMEOUT_MS, true);
}

void CVybDevice::vSendFlashIdMessage()
{
    vQueue(FLASH_ID, vecWord(0));
}

void CVybDevice::vSendIPConfigMessage()
{
    vQueue(SET_IP_CONFIG, m_cDeviceInfo.vecIPConfig());
}

void CVybDevice::vSendDateTimeMessage()
{
    const boost::posix_time::ptime tNow = boost::posix_time::second_clock::local_time();
    const boost::gregorian::date cDate = tNow.date();
    const boost::posix_time::time_duration cTime = tNow.time_of_day();
    CWriter cWriter;
    // Thirteen bytes follow this word: the year as a word, then month, day, hours, minutes and
    // seconds as one byte each, then four zero bytes. That is why the buffer ends at 4 + 13 = 17.
    cWriter.vWord(13);
    cWriter.vWord(static_cast<uint32_t>(cDate.year()));
    for (const long lPart :
         {static_cast<long>(cDate.month()), static_cast<long>(cDate.day()), static_cast<long>(cTime.hours()),
          static_cast<long>(cTime.minutes()), static_cast<long>(cTime.seconds())})
        cWriter.m_vecBytes.push_back(static_cast<uint8_t>(lPart));
    cWriter.m_vecBytes.resize(17, 0);
    vQueue(SET_DATE_TIME, cWriter.m_vecBytes, 30, true);
    // The panel has just been given this computer's time, so the difference is taken as zero
    // without waiting for an answer, and the rack is redrawn to match.
    m_lClockOffset = 0;
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
}

void CVybDevice::vLockDevice(uint32_t ulLockWord)
{
    vLockWallPanel(*this, ulLockWord, "CVybDevice::vLockDevice");
}

void CVybDevice::vUnlockDevice()
{
    vUnlockWallPanel(*this, "CVybDevice::vUnlockDevice");
}

void CVybDevice::vQueueLockCode(uint32_t ulLockWord)
{
    vQueue(SET_LOCK_CODE, vecWord(ulLockWord));
}

// Takes over the open file and sends block 0 only; each later block goes out when
// vHandleUploadReply sees the answer to the one before.
void CVybDevice::vStartUpload(CUpload& cUpload, std::ifstream cFile, uint32_t ulFileSize, uint32_t ulMessageID)
{
    CDeviceLock cLock(m_cMutex);
    cUpload.m_cFile = std::move(cFile);
    cUpload.m_ulNextBlock = 0;
    // Rounds up so that a partial block at the end counts. If a block were 1000 bytes, a file of
    // 2500 would give 3499 / 1000 = 3. An empty file gives 0 blocks, and then nothing is sent.
    cUpload.m_ulBlockCount = (ulFileSize + UPLOAD_BLOCK_SIZE - 1) / UPLOAD_BLOCK_SIZE;
    vSendUploadBlock(cUpload, ulMessageID, 0);
}

// Screensaver and logo share m_cImageUpload, so starting one takes the place of the other. The
// flash upload has its own state and can run beside them.
void CVybDevice::vSendScreensaverBitmapBlock(uint32_t ulBlock)
{
    vSendUploadBlock(m_cImageUpload, CONTROL_PANEL_SET_BITMAP, ulBlock);
}

void CVybDevice::vSendLogoBitmapBlock(uint32_t ulBlock)
{
    vSendUploadBlock(m_cImageUpload, CONTROL_PANEL_SET_LOGO_BITMAP, ulBlock);
}

void CVybDevice::vSendEveFlashBlock(uint32_t ulBlock)
{
    vSendUploadBlock(m_cFlashUpload, SET_EVE_FLASH, ulBlock);
}

// Every block has the same size on the wire: block number, block count and number of bytes read as
// three words, then the data, with zeros behind a short last block.
void CVybDevice::vSendUploadBlock(CUpload& cUpload, uint32_t ulMessageID, uint32_t ulBlock)
{
    // An upload that has ended, or was cut off by vConnectionLost, has its file closed and stops
    // here.
    if (!cUpload.m_cFile.is_open() || ulBlock >= cUpload.m_ulBlockCount)
        return;
    std::vector<uint8_t> vecPayload(12 + UPLOAD_BLOCK_SIZE, 0);
    // A read that hits the end of the file leaves the stream failed, and seeking or reading would
    // then do nothing.
    cUpload.m_cFile.clear();
    // The offset is widened before the multiplication, so a large file does not overflow 32 bits.
    cUpload.m_cFile.seekg(static_cast<std::streamoff>(ulBlock) * UPLOAD_BLOCK_SIZE);
    cUpload.m_cFile.read(reinterpret_cast<char*>(vecPayload.data() + 12), UPLOAD_BLOCK_SIZE);
    // The bytes really read, which for the last block is usually less than a full block.
    const auto ulRead = static_cast<uint32_t>(std::max<std::streamsize>(cUpload.m_cFile.gcount(), 0));
    for (const auto& [ulOffset, ulValue] :
         {std::pair<uint32_t, uint32_t>{0, ulBlock}, {4, cUpload.m_ulBlockCount}, {8, ulRead}})
        std::memcpy(vecPayload.data() + ulOffset, &ulValue, 4);
    const bool bLast = ulBlock + 1 == cUpload.m_ulBlockCount;
    // The data already sits in the payload, so the file isn't needed while the last answer is
    // awaited.
    if (bLast)
        cUpload.m_cFile.close();
    vQueue(ulMessageID, vecPayload, bLast ? LAST_BLOCK_TIMEOUT_MS : 30);
}

// The mode sets the direction. Nonzero pushes the settings held here to the panel; zero asks the
// panel for its own, and vHandleDeviceMessage stores the answers as they come in.
void CVybDevice::vSyncSettingsOnConnect(uint32_t ulGoOnlineMode)
{
    if (ulGoOnlineMode != 0)
    {
        vSendDisplaySettingsMessage();
        vSendDeviceNameMessage();
        vSendUserInfoUpdateMessage();
        // Panes go out ahead of the page table, so the table names panes that were already sent. A
        // page word of kind 0 is an empty position and has no pane.
        for (const uint32_t ulPageWord : m_aulPageTable)
            if (ulPaneKind(ulPageWord) != 0)
                vSendPaneUpdateMessage(ulPaneSlot(ulPageWord));
        vSendPageInfoUpdateMessage();
        for (uint32_t ulIndex = 0; ulIndex < NUM_TIMED_PRESETS; ++ulIndex)
            vSendTimedPresetUpdateMessage(ulIndex);
        vSendTimedPresetHeaderUpdateMessage();
        // Even when pushing, the panel's clock is read and not set; the answer gives the offset
        // worked out in vHandleDateTime.
        vQueue(GET_DATE_TIME, vecWord(0));
        return;
    }
    // No panes are requested here, because their slots are not known yet: the answer to
    // GET_PRESET_DIRECTORY makes vHandlePageList ask for them.
    for (const uint32_t ulRequest :
         {GET_DEVICE_INFO, GET_DATE_TIME, GET_RTC_STATUS, GET_USER_INFO, GET_PRESET_DIRECTORY, TIMED_PRESET_STATUS})
        vQueue(ulRequest, vecWord(0));
    for (uint32_t ulIndex = 0; ulIndex < NUM_TIMED_PRESETS; ++ulIndex)
        vRequestTimedPreset(ulIndex);
}

void CVybDevice::vRequestTimedPreset(uint32_t ulIndex)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    const std::vector<uint8_t> vecIndex = vecWord(ulIndex);
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, GET_TIMED_PRESET, 4, vecIndex.data(), true);
    pcMessage->m_bNoRepeatCheck = true;
    // The record comes back behind its index, so a late answer for another index completes nothing.
    pcMessage->m_ulEchoWords = 1;
    pcMessage->m_ulLeastReplyBytes = VybPaneRecord::TIMED_PRESET_HEAD;
    CDeviceLock cLock(m_cMutex);
    vAddCommsMessage(std::move(pcMessage));
}

// Names the device channel messages that come from the panel only as answers. Apart from
// GET_DEVICE_INFO these are the cases of the switch in vHandleDeviceMessage, so a case added there
// needs a decision here as well.
bool CVybDevice::bIsAnswerOnly(const CCommsRecord& cRecord)
{
    if (cRecord.m_lChannel != DEVICE_LEVEL_CHANNEL)
        return false;
    switch (cRecord.m_ulMessageID)
    {
    case GET_DEVICE_INFO:
    case GET_PRESET_DIRECTORY:
    case GET_PRESET_DATA:
    case CONTROL_PANEL_SET_BITMAP:
    case GET_USER_INFO:
    case GET_DATE_TIME:
    case GET_RTC_STATUS:
    case SET_EVE_FLASH:
    case TIMED_PRESET_STATUS:
    case GET_TIMED_PRESET:
    case CONTROL_PANEL_SET_LOGO_BITMAP:
        return true;
    default:
        return false;
    }
}

void CVybDevice::vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // With the length at 0, the length checks ahead of each read below also cover a missing
    // payload.
    if (pchPayload == nullptr)
        ulPayloadLength = 0;
    // Firmware replies and those common to wall panels are offered first, and whichever helper
    // takes the message ends the matter. The second is not called if the first has taken it.
    if (bHandleFirmwareReply(ulMessageID, ulPayloadLength, pchPayload) ||
        bTakeWallPanelReply(*this, "Vyb", ulMessageID, ulPayloadLength, pchPayload))
        return;
    switch (ulMessageID)
    {
    case GET_PRESET_DIRECTORY:
        vHandlePageList(ulPayloadLength, pchPayload);
        vUpdateEditor(true);
        break;
    case GET_PRESET_DATA:
        vHandlePane(ulPayloadLength, pchPayload);
        vUpdateEditor(true);
        break;
    case CONTROL_PANEL_SET_BITMAP:
    case CONTROL_PANEL_SET_LOGO_BITMAP:
    case SET_EVE_FLASH:
        vHandleUploadReply(ulMessageID, ulPayloadLength, pchPayload);
        break;
    case GET_USER_INFO:
        vHandleUsers(ulPayloadLength, pchPayload);
        vUpdateEditor(true);
        break;
    case GET_DATE_TIME:
        vHandleDateTime(ulPayloadLength, pchPayload);
        vUpdateEditor(true);
        break;
    case GET_RTC_STATUS:
        // Only a status word of 0 sets the flag, and no other status clears it here.
        if (ulPayloadLength >= 4 && ulWord(pchPayload, 0) == 0)
            m_bCalibrationShown = true;
        vUpdateEditor(true);
        break;
    case TIMED_PRESET_STATUS:
        vHandleTimedPresetStatus(ulPayloadLength, pchPayload);
        vUpdateEditor(true);
        break;
    case GET_TIMED_PRESET:
        // The first word of the answer is the preset's index and must be checked before it selects
        // the entry to fill.
        if (ulPayloadLength >= 4 && ulWord(pchPayload, 0) < NUM_TIMED_PRESETS)
        {
            CVybTimedPresetRecallItemData& cTimed = m_acTimedPresets[ulWord(pchPayload, 0)];
            // The reader gets the payload with its index word still in front, whereas vHandlePane
            // strips the slot word before reading.
            if (VybPaneRecord::bReadTimedPreset(pchPayload, ulPayloadLength, cTimed))
                std::printf("Got Vyb timed preset %d, num presets = %d\n", static_cast<int>(ulWord(pchPayload, 0)),
                            static_cast<int>(cTimed.m_vPresets.size()));
        }
        break;
    default:
        break;
    }
}

void CVybDevice::vHandlePageList(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4)
        return;
    // Positions beyond the page table, or beyond the payload, name nothing.
    const uint32_t ulCount = std::min({ulWord(pchPayload, 0), (ulPayloadLength - 4) / 4, MAX_PAGES});
    uint32_t ulRequested = 0;
    // Runs over the whole table and not just the listed positions, so pages the panel no longer
    // has are cleared here too.
    for (uint32_t ulPosition = 0; ulPosition < MAX_PAGES; ++ulPosition)
    {
        // The words follow the count, so position 2 is read from byte 12.
        const uint32_t ulPageWord = ulPosition < ulCount ? ulWord(pchPayload, 4 + 4 * ulPosition) : 0;
        if (ulPosition < ulCount)
            vLogDiagnosticFormat("Preset %d status = %d\n", static_cast<int>(ulPosition), static_cast<int>(ulPageWord));
        // The panel's list is the whole table: a word naming no pane slot is an empty position.
        if (ulPaneKind(ulPageWord) == 0 || ulPaneSlot(ulPageWord) >= MAX_PAGES)
        {
            m_aulPageTable[ulPosition] = 0;
            continue;
        }
        m_aulPageTable[ulPosition] = ulPageWord;
        auto pcMessage = std::make_unique<CCommsMessage>();
        const std::vector<uint8_t> vecSlot = vecWord(ulPaneSlot(ulPageWord));
        pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, GET_PRESET_DATA, 4, vecSlot.data(), true);
        pcMessage->m_bNoRepeatCheck = true;
        // The pane comes back behind its slot, so a late answer for another slot completes nothing.
        pcMessage->m_ulEchoWords = 1;
        pcMessage->m_ulLeastReplyBytes = 4 + VybPaneRecord::HEAD_SIZE;
        vAddCommsMessage(std::move(pcMessage));
        ++ulRequested;
    }
    // Has to come after the table is rebuilt, because it decides by the new table. Panes whose
    // slots are still named stay in place until their fresh record arrives.
    vFreeUnnamedPanes();
    // An empty list leaves nothing selected. Otherwise a selection that is missing or too high
    // moves to the last requested page: with three pages, both -1 and 5 become 2. If none of the
    // listed words named a pane, the result is -1 again.
    if (ulCount < 1)
        m_lSelectedPage = -1;
    else if (m_lSelectedPage < 0 || static_cast<uint32_t>(m_lSelectedPage) >= ulRequested)
        m_lSelectedPage = static_cast<int32_t>(ulRequested) - 1;
}

// Works in two passes, first marking each slot the page table names and then emptying the rest. A
// slot named by two pages is simply marked twice.
void CVybDevice::vFreeUnnamedPanes()
{
    std::array<bool, MAX_PAGES> abNamed{};
    // The slot is checked against MAX_PAGES before it serves as a subscript.
    for (const uint32_t ulPageWord : m_aulPageTable)
        if (ulPaneKind(ulPageWord) != 0 && ulPaneSlot(ulPageWord) < MAX_PAGES)
            abNamed[ulPaneSlot(ulPageWord)] = true;
    for (uint32_t ulSlot = 0; ulSlot < MAX_PAGES; ++ulSlot)
        if (!abNamed[ulSlot])
            m_apcPanes[ulSlot].reset();
}

void CVybDevice::vHandlePane(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4)
        return;
    const uint32_t ulSlot = ulWord(pchPayload, 0);
    std::printf("Got Vyb page %u\n", ulSlot);
    if (ulSlot >= MAX_PAGES)
        return;
    std::unique_ptr<CVybItemData> pcPane = VybPaneRecord::pcRead(pchPayload + 4, ulPayloadLength - 4);
    // A record that cannot be read leaves the old pane standing. A good one replaces it, so a
    // pointer to the old pane must not be kept across this call.
    if (pcPane != nullptr)
        m_apcPanes[ulSlot] = std::move(pcPane);
}

void CVybDevice::vHandleUsers(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4)
        return;
    // Entries the payload does not hold whole are not users.
    const uint32_t ulCount = std::min({ulWord(pchPayload, 0), (ulPayloadLength - 4) / USER_ENTRY, MAX_USERS});
    for (uint32_t ulSlot = 0; ulSlot < MAX_USERS; ++ulSlot)
    {
        // Each slot is emptied first, so users missing from the panel's answer disappear here as
        // well.
        m_acUsers[ulSlot].reset();
        if (ulSlot >= ulCount)
            continue;
        // Entries follow the count word at a fixed distance, which puts slot 2 at byte 4 + 72 =
        // 76.
        const uint8_t* pchEntry = pchPayload + 4 + USER_ENTRY * ulSlot;
        CRemoteFileUser& cUser = m_acUsers[ulSlot].emplace();
        const auto* pchName = reinterpret_cast<const char*>(pchEntry);
        // A name of the full 32 bytes has no terminator, so the search for one stops at the
        // field's end.
        cUser.m_strName.assign(pchName, strnlen(pchName, USER_NAME_SIZE));
        cUser.m_lPin = static_cast<int32_t>(ulWord(pchEntry, USER_NAME_SIZE));
    }
}

void CVybDevice::vHandleDateTime(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The answer has no length word in front, unlike the message vSendDateTimeMessage sends: the
    // year is at byte 0 and the five single bytes at 4 to 8, nine bytes in all.
    if (ulPayloadLength < 9)
        return;
    char achText[64];
    std::snprintf(achText, sizeof(achText), "%d-%02d-%02d %02d:%02d:%02d.000", static_cast<int>(ulWord(pchPayload, 0)),
                  pchPayload[4], pchPayload[5], pchPayload[6], pchPayload[7], pchPayload[8]);
    // A date the panel cannot have leaves the offset as it was.
    try
    {
        const boost::posix_time::ptime tPanel = boost::posix_time::time_from_string(achText);
        // Local time minus panel time, so the offset is positive when the panel runs behind:
        // 12:00:10 here against 12:00:00 there gives 10.
        const boost::posix_time::time_duration cOffset = boost::posix_time::second_clock::local_time() - tPanel;
        m_lClockOffset = static_cast<int32_t>(std::clamp<int64_t>(cOffset.total_seconds(), INT32_MIN, INT32_MAX));
    }
    catch (const std::exception&)
    {
        return;
    }
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
}

void CVybDevice::vHandleTimedPresetStatus(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4)
        return;
    const uint32_t ulCount = std::min({ulWord(pchPayload, 0), (ulPayloadLength - 4) / 4, NUM_TIMED_PRESETS});
    for (uint32_t ulIndex = 0; ulIndex < ulCount; ++ulIndex)
    {
        const uint32_t ulStatus = ulWord(pchPayload, 4 + 4 * ulIndex);
        vLogDiagnosticFormat("Timed Preset %d status = %d\n", static_cast<int>(ulIndex), static_cast<int>(ulStatus));
        // A nonzero status only says there is something to fetch, so the preset is requested. For
        // zero the flags and the preset list are cleared at once, while name and time stay.
        // Presets beyond the reported count are not touched.
        if (ulStatus != 0)
            vRequestTimedPreset(ulIndex);
        else
        {
            m_acTimedPresets[ulIndex].m_ucScheduleFlags = 0;
            m_acTimedPresets[ulIndex].m_vPresets.clear();
        }
    }
}

void CVybDevice::vHandleUploadReply(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4)
        return;
    // The message ID tells which upload the answer belongs to; screensaver and logo share one.
    CUpload& cUpload = ulMessageID == SET_EVE_FLASH ? m_cFlashUpload : m_cImageUpload;
    // Only a running upload moves on.
    if (cUpload.m_ulNextBlock >= cUpload.m_ulBlockCount)
        return;
    const CUploadTexts cTexts = cUploadTexts(ulMessageID);
    const uint32_t ulResult = ulWord(pchPayload, 0);
    std::printf(cTexts.pchReply, static_cast<int>(ulResult));
    if (ulResult == UPLOAD_FAILED)
    {
        // Setting the next block to the count marks the upload as over, so the check above ignores
        // any further answer to it.
        cUpload.m_ulNextBlock = cUpload.m_ulBlockCount;
        vPostMessageBox(cTexts.pchFailed);
    }
    else if (++cUpload.m_ulNextBlock < cUpload.m_ulBlockCount)
    {
        // The counter has just moved on, so this is the number of the block about to be sent.
        std::printf(cTexts.pchSending, static_cast<int>(cUpload.m_ulNextBlock));
        vSendUploadBlock(cUpload, ulMessageID, cUpload.m_ulNextBlock);
    }
    else
        std::printf("%s", cTexts.pchFinished);
    // The early return above ensures a block count of at least 1, so the division is sound. Three
    // of eight blocks done gives 300 / 8 = 37, and a failed upload reports 100 because its counter
    // was moved to the end.
    const uint32_t ulPercent = cUpload.m_ulNextBlock * 100 / cUpload.m_ulBlockCount;
    if (ulMessageID == SET_EVE_FLASH)
        bSetVybEveFlashProgress(*this, ulPercent);
    else
        bSetVybBitmapProgress(*this, ulPercent);
}

bool CVybDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    return bStartFirmwareUpload(strPath, L"Vyb");
}

void CVybDevice::vConnectionLost()
{
    vEndFirmwareUploadOnLoss();
    // A late answer after the panel comes back sends no further block.
    for (CUpload* pcUpload : {&m_cImageUpload, &m_cFlashUpload})
    {
        // Both steps stop an upload: the counter at its end makes vHandleUploadReply ignore
        // answers, and the closed file makes vSendUploadBlock return without sending.
        pcUpload->m_ulNextBlock = pcUpload->m_ulBlockCount;
        pcUpload->m_cFile.close();
    }
    vAbandonVybUploadWindow(*this);
}

void CVybDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    m_ulFirmwareProgress = ulValue;
    bSetVybFirmwareProgress(ulValue);
}
