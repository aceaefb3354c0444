/*
 * Plays a panel on top of a simulated unit by registering a handler for each device-level message
 * it understands and keeping the panes, users, timed presets, clock offset and uploads those
 * messages read and change. Requests arrive through the unit on its network thread, while a test
 * fills and inspects the same state from its own thread, so one mutex guards that state. Store
 * requests write what the matching get requests later send back. A request too short or out of
 * range changes nothing and still gets the plain acknowledgement. Settings that live in the
 * device-information record are patched into the unit instead of being kept here.
 */
#include "devsim/CSimVybUnit.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>

namespace
{
using Bytes = std::vector<uint8_t>;

// A pane record's head: length, slot, kind, colour and name.
constexpr uint32_t PANE_HEAD = 76;
// A timed preset record's head: index, schedule, name and preset count.
constexpr uint32_t TIMED_PRESET_HEAD = 72;
constexpr uint32_t BLOCK_SIZE = 1024;
} // namespace

// The handlers hold this object's pointer, so it must stay alive and in place for as long as the
// unit can call them.
CSimVybUnit::CSimVybUnit(CSimUnit& cUnit) : m_cUnit(cUnit)
{
    const auto fnSet = [this](uint32_t ulID, std::vector<CSimRecord> (CSimVybUnit::*pfnHandler)(const CSimRecord&))
    {
        m_cUnit.vSetHandler(ulID,
                            [this, pfnHandler](const CSimRecord& cRequest) { return (this->*pfnHandler)(cRequest); });
    };
    fnSet(SIM_MSG_GET_PRESET_DIRECTORY, &CSimVybUnit::cPageList);
    fnSet(SIM_MSG_GET_PRESET_DATA, &CSimVybUnit::cPane);
    fnSet(SIM_MSG_STORE_PRESET, &CSimVybUnit::cStorePane);
    fnSet(SIM_MSG_SET_PAGE_INFO, &CSimVybUnit::cSetPageTable);
    fnSet(SIM_MSG_GET_USER_INFO, &CSimVybUnit::cUsers);
    fnSet(SIM_MSG_SET_USER_INFO, &CSimVybUnit::cSetUsers);
    fnSet(SIM_MSG_TIMED_PRESET_STATUS, &CSimVybUnit::cTimedPresetStatus);
    fnSet(SIM_MSG_GET_TIMED_PRESET, &CSimVybUnit::cTimedPreset);
    fnSet(SIM_MSG_SET_TIMED_PRESET, &CSimVybUnit::cStoreTimedPreset);
    fnSet(SIM_MSG_SET_TIMED_PRESET_HEADER, &CSimVybUnit::cSetTimedPresetHeader);
    fnSet(SIM_MSG_GET_DATE_TIME, &CSimVybUnit::cDateTime);
    fnSet(SIM_MSG_SET_DATE_TIME, &CSimVybUnit::cSetDateTime);
    // The three uploads can share one handler because it files the blocks under the message id of
    // the request.
    for (const uint32_t ulID :
         {SIM_MSG_CONTROL_PANEL_SET_BITMAP, SIM_MSG_CONTROL_PANEL_SET_LOGO_BITMAP, SIM_MSG_SET_EVE_FLASH})
        fnSet(ulID, &CSimVybUnit::cUploadBlock);
    m_cUnit.vSetHandler(SIM_MSG_GET_RTC_STATUS,
                        [this](const CSimRecord& cRequest)
                        {
                            Bytes achPayload;
                            std::lock_guard cLock(m_cMutex);
                            CSimRecord::vAppendWord(achPayload, m_ulRTCStatus);
                            return std::vector<CSimRecord>{cAnswer(cRequest, achPayload)};
                        });
    // The name follows a leading word in the request, so 4 bytes are skipped and the next 50 go to
    // the start of the record. The three settings below have no such word and are copied from
    // their first byte.
    m_cUnit.vSetHandler(SIM_MSG_SET_DEVICE_NAME,
                        [this](const CSimRecord& cRequest) { return cSetInfo(cRequest, 0, 4, 50); });
    m_cUnit.vSetHandler(SIM_MSG_SET_DISPLAY_SETTINGS,
                        [this](const CSimRecord& cRequest) { return cSetInfo(cRequest, 84, 0, 20); });
    m_cUnit.vSetHandler(SIM_MSG_SET_LOCK_CODE,
                        [this](const CSimRecord& cRequest) { return cSetInfo(cRequest, 76, 0, 4); });
    m_cUnit.vSetHandler(SIM_MSG_SET_IP_CONFIG,
                        [this](const CSimRecord& cRequest) { return cSetInfo(cRequest, 104, 0, 6); });
}

// Repeats the block and message id of the request, so the answer can be matched to it.
CSimRecord CSimVybUnit::cAnswer(const CSimRecord& cRequest, std::vector<uint8_t> achPayload)
{
    return {SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, std::move(achPayload)};
}

// Like the other getters, returns a copy made under the lock, so a test can examine it while the
// network thread goes on storing.
CSimVybUnit::CPanes CSimVybUnit::cPanes() const
{
    std::lock_guard cLock(m_cMutex);
    return m_cPanes;
}

CSimVybUnit::CPageTable CSimVybUnit::cPageTable() const
{
    std::lock_guard cLock(m_cMutex);
    return m_cPageTable;
}

std::vector<uint8_t> CSimVybUnit::achUsers() const
{
    std::lock_guard cLock(m_cMutex);
    return m_achUsers;
}

CSimVybUnit::CTimedPresets CSimVybUnit::cTimedPresets() const
{
    std::lock_guard cLock(m_cMutex);
    return m_cTimedPresets;
}

std::array<uint32_t, CSimVybUnit::NUM_TIMED_PRESETS> CSimVybUnit::cTimedPresetFlags() const
{
    std::lock_guard cLock(m_cMutex);
    return m_cTimedPresetFlags;
}

// Looks the id up without creating an entry; an upload of which no block was taken reads as empty.
std::vector<uint8_t> CSimVybUnit::achUpload(uint32_t ulMessageID) const
{
    std::lock_guard cLock(m_cMutex);
    const auto itUpload = m_cUploads.find(ulMessageID);
    return itUpload == m_cUploads.end() ? Bytes() : itUpload->second;
}

// Table and panes change under one lock, so no request is answered between the two.
void CSimVybUnit::vSetPanes(const CPageTable& cPageTable, const CPanes& cPanes)
{
    std::lock_guard cLock(m_cMutex);
    m_cPageTable = cPageTable;
    m_cPanes = cPanes;
}

// Pads with zeros or cuts to one word plus USERS_SIZE, the same size cSetUsers stores.
void CSimVybUnit::vSetUsers(const std::vector<uint8_t>& achUsers)
{
    std::lock_guard cLock(m_cMutex);
    m_achUsers = achUsers;
    m_achUsers.resize(4 + USERS_SIZE, 0);
}

void CSimVybUnit::vSetTimedPresets(const CTimedPresets& cTimedPresets)
{
    std::lock_guard cLock(m_cMutex);
    m_cTimedPresets = cTimedPresets;
}

void CSimVybUnit::vSetClockOffset(int32_t lSeconds)
{
    std::lock_guard cLock(m_cMutex);
    m_lClockOffset = lSeconds;
}

int32_t CSimVybUnit::lClockOffset() const
{
    std::lock_guard cLock(m_cMutex);
    return m_lClockOffset;
}

void CSimVybUnit::vSetRTCStatus(uint32_t ulStatus)
{
    std::lock_guard cLock(m_cMutex);
    m_ulRTCStatus = ulStatus;
}

// Holds one failing block per message id: a second call for the same id replaces the first. The
// entry is not used up, so a repeated block fails again.
void CSimVybUnit::vFailUploadBlock(uint32_t ulMessageID, uint32_t ulBlock)
{
    std::lock_guard cLock(m_cMutex);
    m_cFailingBlocks[ulMessageID] = ulBlock;
}

// Builds a record that is zero except for the fields set here. The name is cut to 49 bytes, which
// keeps a terminating zero in its 50-byte field.
std::vector<uint8_t> CSimVybUnit::achDeviceInfo(const std::string& strName, const std::array<uint8_t, 6>& aucMAC,
                                                uint32_t ulFirmwareVersion)
{
    Bytes achInfo(INFO_SIZE, 0);
    std::copy_n(strName.begin(), std::min<size_t>(strName.size(), 49), achInfo.begin());
    std::copy(aucMAC.begin(), aucMAC.end(), achInfo.begin() + 52);
    // Words are written low byte first: 10 at offset 84 becomes 0A 00 00 00.
    for (const auto& [ulOffset, ulWord] :
         {std::pair<size_t, uint32_t>{60, ulFirmwareVersion}, {84, 10}, {88, 10}, {96, 0xFFFFFFFF}})
        for (uint32_t i = 0; i < 4; ++i)
            achInfo[ulOffset + i] = static_cast<uint8_t>(ulWord >> (8 * i));
    achInfo[102] = 1;
    achInfo[103] = 10;
    return achInfo;
}

// Answers with the slot count and then the table, the layout cSetPageTable reads back.
std::vector<CSimRecord> CSimVybUnit::cPageList(const CSimRecord& cRequest)
{
    Bytes achPayload;
    CSimRecord::vAppendWord(achPayload, NUM_SLOTS);
    std::lock_guard cLock(m_cMutex);
    for (const uint32_t ulPageWord : m_cPageTable)
        CSimRecord::vAppendWord(achPayload, ulPageWord);
    return {cAnswer(cRequest, achPayload)};
}

std::vector<CSimRecord> CSimVybUnit::cPane(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSlot = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    std::lock_guard cLock(m_cMutex);
    // The range test must come first, as it protects the index. An empty record marks an unused
    // slot, which is acknowledged without data.
    if (ulSlot >= NUM_SLOTS || m_cPanes[ulSlot].empty())
        return {CSimRecord::cAckFor(cRequest)};
    Bytes achPayload;
    CSimRecord::vAppendWord(achPayload, ulSlot);
    achPayload.insert(achPayload.end(), m_cPanes[ulSlot].begin(), m_cPanes[ulSlot].end());
    return {cAnswer(cRequest, achPayload)};
}

std::vector<CSimRecord> CSimVybUnit::cStorePane(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() >= PANE_HEAD)
    {
        const uint32_t ulLength = CSimRecord::ulReadWord(achPayload.data());
        const uint32_t ulSlot = CSimRecord::ulReadWord(achPayload.data() + 4);
        // The record's own length decides what is kept: a payload of 200 bytes stating 120 stores
        // the first 120. Since a length below the head is refused, a stored pane is never empty
        // and cannot pass for an unused slot.
        if (ulLength >= PANE_HEAD && ulLength <= achPayload.size() && ulSlot < NUM_SLOTS)
        {
            std::lock_guard cLock(m_cMutex);
            m_cPanes[ulSlot].assign(achPayload.begin(), achPayload.begin() + ulLength);
        }
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimVybUnit::cSetPageTable(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() >= 4 + 4 * NUM_SLOTS)
    {
        std::lock_guard cLock(m_cMutex);
        // The first word is skipped, so position 2 is read from offset 12.
        for (uint32_t ulPosition = 0; ulPosition < NUM_SLOTS; ++ulPosition)
            m_cPageTable[ulPosition] = CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4 + 4 * ulPosition);
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimVybUnit::cUsers(const CSimRecord& cRequest)
{
    std::lock_guard cLock(m_cMutex);
    return {cAnswer(cRequest, m_achUsers)};
}

std::vector<CSimRecord> CSimVybUnit::cSetUsers(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() >= 8 + USERS_SIZE)
    {
        std::lock_guard cLock(m_cMutex);
        // Drops the request's first word and keeps the 4 + USERS_SIZE bytes behind it, which
        // cUsers sends unchanged.
        m_achUsers.assign(cRequest.m_achPayload.begin() + 4, cRequest.m_achPayload.begin() + 8 + USERS_SIZE);
    }
    return {CSimRecord::cAckFor(cRequest)};
}

// Reports 1 for each index that holds a record and 0 for the others; the flags from
// cSetTimedPresetHeader play no part.
std::vector<CSimRecord> CSimVybUnit::cTimedPresetStatus(const CSimRecord& cRequest)
{
    Bytes achPayload;
    CSimRecord::vAppendWord(achPayload, NUM_TIMED_PRESETS);
    std::lock_guard cLock(m_cMutex);
    for (const Bytes& achRecord : m_cTimedPresets)
        CSimRecord::vAppendWord(achPayload, achRecord.empty() ? 0 : 1);
    return {cAnswer(cRequest, achPayload)};
}

std::vector<CSimRecord> CSimVybUnit::cTimedPreset(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulIndex = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    std::lock_guard cLock(m_cMutex);
    if (ulIndex >= NUM_TIMED_PRESETS || m_cTimedPresets[ulIndex].empty())
        return {CSimRecord::cAckFor(cRequest)};
    return {cAnswer(cRequest, m_cTimedPresets[ulIndex])};
}

// Keeps the whole payload including its index word, so cTimedPreset can return it as it is,
// whereas cPane has to put the slot in front.
std::vector<CSimRecord> CSimVybUnit::cStoreTimedPreset(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() >= TIMED_PRESET_HEAD)
    {
        const uint32_t ulIndex = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
        std::lock_guard cLock(m_cMutex);
        if (ulIndex < NUM_TIMED_PRESETS)
            m_cTimedPresets[ulIndex] = cRequest.m_achPayload;
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimVybUnit::cSetTimedPresetHeader(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() >= 4 + 4 * NUM_TIMED_PRESETS)
    {
        std::lock_guard cLock(m_cMutex);
        for (uint32_t ulIndex = 0; ulIndex < NUM_TIMED_PRESETS; ++ulIndex)
            m_cTimedPresetFlags[ulIndex] = CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4 + 4 * ulIndex);
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimVybUnit::cDateTime(const CSimRecord& cRequest)
{
    int32_t lOffset = 0;
    {
        std::lock_guard cLock(m_cMutex);
        lOffset = m_lClockOffset;
    }
    // The offset is added before the time is split into fields, so it carries over: at 23:59:50 an
    // offset of 20 gives 00:00:10 on the next day. Reading the clock once keeps all fields from
    // the same moment.
    const boost::posix_time::ptime tPanel =
        boost::posix_time::second_clock::local_time() + boost::posix_time::seconds(lOffset);
    Bytes achPayload;
    CSimRecord::vAppendWord(achPayload, static_cast<uint32_t>(tPanel.date().year()));
    for (const long lPart :
         {static_cast<long>(tPanel.date().month()), static_cast<long>(tPanel.date().day()),
          static_cast<long>(tPanel.time_of_day().hours()), static_cast<long>(tPanel.time_of_day().minutes()),
          static_cast<long>(tPanel.time_of_day().seconds())})
        achPayload.push_back(static_cast<uint8_t>(lPart));
    return {cAnswer(cRequest, achPayload)};
}

// Puts the panel back on the host's clock; the time in the request is not read.
std::vector<CSimRecord> CSimVybUnit::cSetDateTime(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() >= 13)
    {
        std::lock_guard cLock(m_cMutex);
        m_lClockOffset = 0;
    }
    return {CSimRecord::cAckFor(cRequest)};
}

// Assembles a file from blocks of 1024 bytes, each behind three words of which the first is the
// block number and the third the count of bytes used. Answers 0 for a block taken and 0xFFFFFFFF
// for one set to fail.
std::vector<CSimRecord> CSimVybUnit::cUploadBlock(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() < 12 + BLOCK_SIZE)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulBlock = CSimRecord::ulReadWord(achPayload.data());
    // The cap keeps the copy below inside the block, whatever count the request states.
    const uint32_t ulUsed = std::min(CSimRecord::ulReadWord(achPayload.data() + 8), BLOCK_SIZE);
    Bytes achResult;
    std::lock_guard cLock(m_cMutex);
    const auto itFailing = m_cFailingBlocks.find(cRequest.m_ulMessageID);
    // Checked before the file is touched, so a failing block leaves the bytes received so far, and
    // a failing block 0 does not clear an earlier upload.
    if (itFailing != m_cFailingBlocks.end() && itFailing->second == ulBlock)
    {
        CSimRecord::vAppendWord(achResult, 0xFFFFFFFF);
        return {cAnswer(cRequest, achResult)};
    }
    Bytes& achFile = m_cUploads[cRequest.m_ulMessageID];
    // Block 2 with 100 bytes used ends at 2 * 1024 + 100 = 2148, and its bytes start at 2048.
    const size_t ulEnd = size_t{ulBlock} * BLOCK_SIZE + ulUsed;
    if (ulBlock == 0)
        achFile.clear();
    // Only ever grows the file, so a block sent again overwrites its place without cutting off
    // later ones; a gap left by a skipped block reads as zeros.
    if (achFile.size() < ulEnd)
        achFile.resize(ulEnd);
    std::copy_n(achPayload.begin() + 12, ulUsed, achFile.begin() + static_cast<std::ptrdiff_t>(ulEnd - ulUsed));
    CSimRecord::vAppendWord(achResult, 0);
    return {cAnswer(cRequest, achResult)};
}

// Copies ulCount bytes, found ulSkip bytes into the payload, to ulOffset of the unit's
// device-information record, so the next device-information answer shows the change. For the name
// that takes a payload of at least 4 + 50 = 54 bytes.
std::vector<CSimRecord> CSimVybUnit::cSetInfo(const CSimRecord& cRequest, uint32_t ulOffset, uint32_t ulSkip,
                                              uint32_t ulCount)
{
    if (cRequest.m_achPayload.size() >= ulSkip + ulCount)
        m_cUnit.vPatchDeviceInfo(
            ulOffset, Bytes(cRequest.m_achPayload.begin() + ulSkip, cRequest.m_achPayload.begin() + ulSkip + ulCount));
    return {CSimRecord::cAckFor(cRequest)};
}
