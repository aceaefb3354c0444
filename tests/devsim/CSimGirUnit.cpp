/*
 * Answers a panel's messages for a simulated unit through one handler per message ID, registered
 * in the constructor. Page records and the picture live in this object under m_cMutex, so a test
 * can read or replace pages while requests are served. The name, display settings and lock word
 * live in the unit's device information instead, where cSetInfo rewrites them. Firmware messages
 * go straight to the receiver.
 */
#include "devsim/CSimGirUnit.h"

#include <algorithm>

namespace
{
using Bytes = std::vector<uint8_t>;

// Two blocks make one picture row of 128, and 4 + 4 x 64 = 260 bytes is the least payload
// cPictureBlock takes.
constexpr uint32_t PIXELS_PER_BLOCK = 64;
// Counted from the start of the device information, not of the unit's payload, which has 8 bytes
// in front.
constexpr uint32_t LOCK_WORD_OFFSET = 76;
// What the application puts in front of a record: its length and slot words, kind and name.
constexpr uint32_t RECORD_HEAD = 72;
} // namespace

CSimGirUnit::CSimGirUnit(CSimUnit& cUnit) : m_cUnit(cUnit)
{
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DIRECTORY,
                        [this](const CSimRecord& cRequest) { return cPageList(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DATA, [this](const CSimRecord& cRequest) { return cPage(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_STORE_PRESET, [this](const CSimRecord& cRequest) { return cStorePage(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_DELETE_PRESET, [this](const CSimRecord& cRequest) { return cDeletePage(cRequest); });
    // The three numbers are the offset in the device information, the payload bytes to skip and
    // the bytes to copy. The name skips its count word and puts 50 bytes at offset 0.
    m_cUnit.vSetHandler(SIM_MSG_SET_DEVICE_NAME,
                        [this](const CSimRecord& cRequest) { return cSetInfo(cRequest, 0, 4, 50); });
    // Eight bytes from 84 cover both words that achDeviceInfo sets to 10.
    m_cUnit.vSetHandler(SIM_MSG_SET_DISPLAY_SETTINGS,
                        [this](const CSimRecord& cRequest) { return cSetInfo(cRequest, 84, 0, 8); });
    m_cUnit.vSetHandler(SIM_MSG_SET_LOCK_CODE,
                        [this](const CSimRecord& cRequest) { return cSetInfo(cRequest, LOCK_WORD_OFFSET, 0, 4); });
    m_cUnit.vSetHandler(SIM_MSG_CONTROL_PANEL_SET_BITMAP,
                        [this](const CSimRecord& cRequest) { return cPictureBlock(cRequest); });
    // The receiver has a mutex of its own, so m_cMutex is not taken here.
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return m_cFirmware.cAnswer(cRequest); });
}

std::vector<uint32_t> CSimGirUnit::aulPicture() const
{
    std::lock_guard cLock(m_cMutex);
    return m_aulPicture;
}

uint32_t CSimGirUnit::ulLockWord() const
{
    // Reads at 8 + 76 = 84. The temporary payload lives until the full expression ends, so the
    // pointer into it holds during the read.
    return CSimRecord::ulReadWord(m_cUnit.achDeviceInfoPayload().data() + 8 + LOCK_WORD_OFFSET);
}

std::vector<CSimRecord> CSimGirUnit::cPictureBlock(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() >= 4 + 4 * PIXELS_PER_BLOCK)
    {
        const uint32_t ulBlock = CSimRecord::ulReadWord(achPayload.data());
        // Blocks run from 0 to 255; without this bound the row below would wrap under 0.
        if (ulBlock < 2 * PICTURE_SIZE)
        {
            // Block 3 is the right half of the second row from the bottom: row 127 - 1 = 126 from
            // the top, first pixel 126 x 128 + 64 = 16192.
            const uint32_t ulRowFromTop = PICTURE_SIZE - 1 - ulBlock / 2;
            const uint32_t ulFirst = ulRowFromTop * PICTURE_SIZE + (ulBlock % 2) * PIXELS_PER_BLOCK;
            std::lock_guard cLock(m_cMutex);
            for (uint32_t i = 0; i < PIXELS_PER_BLOCK; ++i)
                m_aulPicture[ulFirst + i] = CSimRecord::ulReadWord(achPayload.data() + 4 + 4 * i);
            return {CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID,
                               Bytes(achPayload.begin(), achPayload.begin() + 4)}};
        }
    }
    return {CSimRecord::cAckFor(cRequest)};
}

CSimGirUnit::CPages CSimGirUnit::cPages() const
{
    std::lock_guard cLock(m_cMutex);
    return m_cPages;
}

void CSimGirUnit::vSetPages(const CPages& cPages)
{
    // Pages are taken as given, without the length and slot checks of cStorePage, and cPage sends
    // them as they lie.
    std::lock_guard cLock(m_cMutex);
    m_cPages = cPages;
}

std::vector<uint8_t> CSimGirUnit::achDeviceInfo(const std::string& strName, const std::array<uint8_t, 6>& aucMAC,
                                                uint32_t ulFirmwareVersion)
{
    Bytes achInfo(INFO_SIZE, 0);
    // At most 49 characters are copied, so a zero from the fill ends the 50-byte name.
    std::copy_n(strName.begin(), std::min<size_t>(strName.size(), 49), achInfo.begin());
    std::copy(aucMAC.begin(), aucMAC.end(), achInfo.begin() + 52);
    // Each word is written low byte first, so 10 at offset 84 becomes 0A 00 00 00.
    for (const auto& [ulOffset, ulWord] : {std::pair<size_t, uint32_t>{60, ulFirmwareVersion}, {84, 10}, {88, 10}})
        for (uint32_t i = 0; i < 4; ++i)
            achInfo[ulOffset + i] = static_cast<uint8_t>(ulWord >> (8 * i));
    return achInfo;
}

std::vector<CSimRecord> CSimGirUnit::cPageList(const CSimRecord& cRequest)
{
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, NUM_SLOTS);
    std::lock_guard cLock(m_cMutex);
    for (const Bytes& achPage : m_cPages)
        cAnswer.m_achPayload.push_back(achPage.empty() ? 0 : 1);
    return {cAnswer};
}

std::vector<CSimRecord> CSimGirUnit::cPage(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSlot = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    std::lock_guard cLock(m_cMutex);
    // The range test comes first, so m_cPages is not indexed past its 40 slots.
    if (ulSlot >= NUM_SLOTS || m_cPages[ulSlot].empty())
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSlot);
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), m_cPages[ulSlot].begin(), m_cPages[ulSlot].end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimGirUnit::cStorePage(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() >= RECORD_HEAD)
    {
        const uint32_t ulLength = CSimRecord::ulReadWord(achPayload.data());
        const uint32_t ulSlot = CSimRecord::ulReadWord(achPayload.data() + 4);
        // The lower bound keeps the head whole, the upper one keeps the copy inside the payload.
        // Of 80 bytes with a length word of 76, the first 76 are stored and the last 4 dropped.
        if (ulLength >= RECORD_HEAD && ulLength <= achPayload.size() && ulSlot < NUM_SLOTS)
        {
            std::lock_guard cLock(m_cMutex);
            m_cPages[ulSlot].assign(achPayload.begin(), achPayload.begin() + ulLength);
        }
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimGirUnit::cDeletePage(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() >= 4)
    {
        // An empty vector is the mark of an unused slot, which both cPageList and cPage go by, so
        // clearing is all a deletion takes.
        const uint32_t ulSlot = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
        std::lock_guard cLock(m_cMutex);
        if (ulSlot < NUM_SLOTS)
            m_cPages[ulSlot].clear();
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimGirUnit::cSetInfo(const CSimRecord& cRequest, uint32_t ulOffset, uint32_t ulSkip,
                                              uint32_t ulCount)
{
    // The constructor's ranges all end within INFO_SIZE, the furthest at 84 + 8 = 92; a new one
    // has to do so too.
    if (cRequest.m_achPayload.size() >= ulSkip + ulCount)
    {
        std::vector<uint8_t> achInfo = m_cUnit.achDeviceInfoPayload();
        // The 8 leading bytes are cut off so that ulOffset counts from the name and vSetDeviceInfo
        // gets the information alone.
        achInfo.erase(achInfo.begin(), achInfo.begin() + 8);
        std::copy_n(cRequest.m_achPayload.begin() + ulSkip, ulCount, achInfo.begin() + ulOffset);
        m_cUnit.vSetDeviceInfo(achInfo);
    }
    return {CSimRecord::cAckFor(cRequest)};
}
