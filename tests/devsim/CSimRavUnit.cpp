/*
 * Serves a simulated unit's requests from a settings image held in memory. The constructor
 * registers a handler for each message id on the CSimUnit; a handler checks the payload, reads or
 * changes the image and returns the records to send back, and a payload that fails its checks
 * changes nothing but is still acknowledged. One mutex guards the image, the firmware plan and the
 * firmware progress. The device information lives in the CSimUnit instead, and calls that patch it
 * or send records are made without holding that mutex.
 */
#include "devsim/CSimRavUnit.h"
#include "devsim/SimSettingsFields.h"

#include <algorithm>

namespace
{
using Bytes = std::vector<uint8_t>;

// Fields of the device-information record.
constexpr uint32_t INFO_NAME = 0;
constexpr uint32_t INFO_SAMPLE_RATE = 64;
constexpr uint32_t INFO_LOCK_CODE = 72;
constexpr uint32_t INFO_LOCK_FLAGS = 76;
constexpr uint32_t INFO_AES_SETUP = 81;
// One byte, holding the preset number counted from 1, while requests count from 0.
constexpr uint32_t INFO_CURRENT_PRESET = 83;
} // namespace

CSimRavUnit::CSimRavUnit(CSimUnit& cUnit) : m_cUnit(cUnit)
{
    // The handlers capture this, so the object must stay at its address for as long as they are
    // installed.
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DIRECTORY,
                        [this](const CSimRecord& cRequest) { return cPresetDirectory(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_INFO, [this](const CSimRecord& cRequest) { return cPresetInfo(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DATA, [this](const CSimRecord& cRequest) { return cPresetData(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_SET_MEMORY_INFO,
                        [this](const CSimRecord& cRequest) { return cSetMemoryInfo(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_SET_PRESET_DATA_BLOCK,
                        [this](const CSimRecord& cRequest) { return cSetSection(cRequest); });
    m_cUnit.vSetChannelHandler([this](const CSimRecord& cRequest) { return cChannel(cRequest); });
    // Messages that share a handler are told apart inside it by their message id.
    for (const uint32_t ulID : {SIM_MSG_STORE_PRESET, SIM_MSG_RECALL_PRESET, SIM_MSG_DELETE_PRESET,
                                SIM_MSG_SET_PRESET_NAME, SIM_MSG_SET_PRESET_RECALL_FLAGS})
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cPresetCommand(cRequest); });
    for (const uint32_t ulID :
         {SIM_MSG_SET_SAMPLE_RATE, SIM_MSG_SET_LOCK_CODE, SIM_MSG_SET_LOCK_FLAGS, SIM_MSG_SET_AES_SETUP})
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cDeviceInfoCommand(cRequest); });
    for (const uint32_t ulID : {SIM_MSG_SET_DEVICE_NAME, SIM_MSG_SET_CHANNEL_NAMES, SIM_MSG_SET_LINKS})
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cNamesCommand(cRequest); });
    for (const uint32_t ulID : {SIM_MSG_START_FIRMWARE_LOAD, SIM_MSG_SEND_FIRMWARE_BLOCK, SIM_MSG_FINISH_FIRMWARE_LOAD,
                                SIM_MSG_REBOOT_DEVICE})
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cFirmware(cRequest); });
}

// Replaces every handler with an empty one, since the installed ones point at this object. An id
// added in the constructor must be added to this list too, or the unit would keep a handler to a
// destroyed object.
CSimRavUnit::~CSimRavUnit()
{
    for (const uint32_t ulID :
         {SIM_MSG_GET_PRESET_DIRECTORY,    SIM_MSG_GET_PRESET_INFO,       SIM_MSG_GET_PRESET_DATA,
          SIM_MSG_SET_MEMORY_INFO,         SIM_MSG_SET_PRESET_DATA_BLOCK, SIM_MSG_STORE_PRESET,
          SIM_MSG_RECALL_PRESET,           SIM_MSG_DELETE_PRESET,         SIM_MSG_SET_PRESET_NAME,
          SIM_MSG_SET_PRESET_RECALL_FLAGS, SIM_MSG_SET_SAMPLE_RATE,       SIM_MSG_SET_LOCK_CODE,
          SIM_MSG_SET_LOCK_FLAGS,          SIM_MSG_SET_AES_SETUP,         SIM_MSG_START_FIRMWARE_LOAD,
          SIM_MSG_SEND_FIRMWARE_BLOCK,     SIM_MSG_FINISH_FIRMWARE_LOAD,  SIM_MSG_REBOOT_DEVICE,
          SIM_MSG_SET_DEVICE_NAME,         SIM_MSG_SET_CHANNEL_NAMES,     SIM_MSG_SET_LINKS})
        m_cUnit.vSetHandler(ulID, {});
    m_cUnit.vSetChannelHandler({});
}

// Returns a copy made under the lock, so the caller can inspect it while requests go on changing
// the original.
CSimRavImage CSimRavUnit::cImage() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cImage;
}

void CSimRavUnit::vSetImage(const CSimRavImage& cImage)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cImage = cImage;
}

void CSimRavUnit::vSendMeters(const boost::asio::ip::udp::endpoint& cTo, const std::vector<uint32_t>& aulWords)
{
    CSimRecord cRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_METER_DATA, {}};
    for (const uint32_t ulWord : aulWords)
        CSimRecord::vAppendWord(cRecord.m_achPayload, ulWord);
    m_cUnit.vSend(cTo, cRecord.achBytes());
}

void CSimRavUnit::vSendChannelRecord(const boost::asio::ip::udp::endpoint& cTo, uint32_t ulChannel)
{
    // Declared outside the locked scope so that the record is built under the lock but sent after
    // it is released.
    std::optional<CSimRecord> cRecord;
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        cRecord = m_cImage.cChannelRecord(ulChannel);
    }
    // A channel beyond the twelve yields no record, and nothing is sent.
    if (cRecord)
        m_cUnit.vSend(cTo, cRecord->achBytes());
}

std::vector<CSimRecord> CSimRavUnit::cPresetDirectory(const CSimRecord& cRequest)
{
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_PRESET_DIRECTORY, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, CSimRavImage::NUM_PRESETS);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // Starts at 1 because set 0 is the current settings, not a preset. With the count word in
    // front, the flag of preset n is byte 3 + n of the payload, 104 bytes in all.
    for (uint32_t ulPreset = 1; ulPreset <= CSimRavImage::NUM_PRESETS; ++ulPreset)
        cAnswer.m_achPayload.push_back(m_cImage.cSet(ulPreset).m_bStored ? 1 : 0);
    return {cAnswer};
}

std::vector<CSimRecord> CSimRavUnit::cPresetInfo(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    // The number here is a set number, so 0 is valid and asks for the current settings, and 100 is
    // the last preset.
    if (ulSet > CSimRavImage::NUM_PRESETS)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_PRESET_INFO, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const auto& achInfo = m_cImage.cSet(ulSet).m_achMemoryInfo;
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achInfo.begin(), achInfo.end());
    return {cAnswer};
}

// Counts presets from 0, unlike cPresetInfo: index 0 reads set 1, so the current settings can't be
// fetched this way. Index 99 with section 3 answers 12 + 448 = 460 bytes from set 100.
std::vector<CSimRecord> CSimRavUnit::cPresetData(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 8)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulIndex = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4);
    if (ulIndex >= CSimRavImage::NUM_PRESETS || ulSection >= CSimRavImage::NUM_SECTIONS)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_PRESET_DATA, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulIndex);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    // The count comes from the size table and the bytes from the stored vector. cSetSection keeps
    // the two in agreement by refusing any other length.
    CSimRecord::vAppendWord(cAnswer.m_achPayload, CSimRavImage::SECTION_SIZES[ulSection]);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const Bytes& achSection = m_cImage.cSet(ulIndex + 1).m_cSections[ulSection];
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achSection.begin(), achSection.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimRavUnit::cSetMemoryInfo(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    // The total size is tested first, so the count word is read only when it is there. A valid
    // payload is 8 + 256 = 264 bytes.
    if (achPayload.size() == 8 + CSimRavImage::MEMORY_INFO_SIZE &&
        CSimRecord::ulReadWord(achPayload.data() + 4) == CSimRavImage::MEMORY_INFO_SIZE)
    {
        const uint32_t ulSet = CSimRecord::ulReadWord(achPayload.data());
        std::lock_guard<std::mutex> cLock(m_cMutex);
        if (ulSet <= CSimRavImage::NUM_PRESETS)
        {
            CSimRavImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
            std::copy(achPayload.begin() + 8, achPayload.end(), cSet.m_achMemoryInfo.begin());
            // Writing the memory information alone is enough to make a preset show as stored in
            // the directory.
            cSet.m_bStored = true;
        }
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimRavUnit::cSetSection(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() < 12)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = CSimRecord::ulReadWord(achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(achPayload.data() + 4);
    const uint32_t ulCount = CSimRecord::ulReadWord(achPayload.data() + 8);
    // The order matters: the section is checked before it indexes the size table, and the count
    // must match the table before it is added to 12, so the sum can't wrap. Section 0 holds 4 *
    // 244 = 976 bytes, which makes a payload of 988.
    if (ulSet > CSimRavImage::NUM_PRESETS || ulSection >= CSimRavImage::NUM_SECTIONS ||
        ulCount != CSimRavImage::SECTION_SIZES[ulSection] || achPayload.size() != 12 + ulCount)
        return {CSimRecord::cAckFor(cRequest)};
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        CSimRavImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
        cSet.m_cSections[ulSection].assign(achPayload.begin() + 12, achPayload.end());
        cSet.m_bStored = true;
    }
    // Echoes the set number as received. A section written to set 5 is read back through
    // cPresetData with index 4.
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_SET_PRESET_DATA_BLOCK, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    return {cAnswer};
}

std::vector<CSimRecord> CSimRavUnit::cChannel(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // Only a request for all blocks of a channel gets the full record. If the image has no such
    // channel, control falls through to the plain acknowledgement below.
    if (cRequest.m_ulMessageID == SIM_MSG_GET_DEVICE_INFO && cRequest.m_ulBlock == SIM_ALL_BLOCKS &&
        cRequest.m_lChannel >= 0)
        if (std::optional<CSimRecord> cRecord = m_cImage.cChannelRecord(static_cast<uint32_t>(cRequest.m_lChannel)))
            return {*cRecord};
    // The result is ignored because a record the image doesn't recognise leaves it unchanged and
    // is acknowledged like the others.
    m_cImage.bApplyParameterRecord(cRequest);
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimRavUnit::cNamesCommand(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (cRequest.m_ulMessageID == SIM_MSG_SET_DEVICE_NAME)
    {
        // The device name belongs to the device information, not the image, so this branch
        // finishes before the lock is taken. An empty result leaves the present name in place.
        const Bytes achName = SimSettingsFields::achDeviceNameField(achPayload, CSimRavDeviceInfo::NAME_SIZE);
        if (!achName.empty())
            m_cUnit.vPatchDeviceInfo(INFO_NAME, achName);
        return {CSimRecord::cAckFor(cRequest)};
    }
    std::lock_guard<std::mutex> cLock(m_cMutex);
    if (cRequest.m_ulMessageID == SIM_MSG_SET_CHANNEL_NAMES)
        m_cImage.bTakeChannelNames(achPayload);
    else
        m_cImage.bTakeLinks(achPayload);
    return {CSimRecord::cAckFor(cRequest)};
}

void CSimRavUnit::vRecallFromFrontPanel(const boost::asio::ip::udp::endpoint& cTo, uint32_t ulIndex)
{
    vRecall(ulIndex);
    CSimRecord cReport{SIM_DEVICE_CHANNEL, 0, SIM_MSG_RECALL_PRESET, CSimRecord::achWord(ulIndex)};
    m_cUnit.vSend(cTo, cReport.achBytes());
}

// Takes the lock itself, so a caller must not hold it: the mutex isn't recursive. The current
// preset changes only if the recall succeeded. Index 4 recalls set 5 and writes 5 to the device
// information.
void CSimRavUnit::vRecall(uint32_t ulIndex)
{
    bool bRecalled = false;
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        bRecalled = m_cImage.bRecall(ulIndex + 1);
    }
    if (bRecalled)
        m_cUnit.vPatchDeviceInfo(INFO_CURRENT_PRESET, {static_cast<uint8_t>(ulIndex + 1)});
}

std::vector<CSimRecord> CSimRavUnit::cPresetCommand(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulIndex = CSimRecord::ulReadWord(achPayload.data());
    // With the index below 100, the + 1 used below gives 1 to 100 and can't reach the current
    // settings in set 0.
    if (ulIndex >= CSimRavImage::NUM_PRESETS)
        return {CSimRecord::cAckFor(cRequest)};
    // Handled before the lock below, because vRecall locks the same mutex.
    if (cRequest.m_ulMessageID == SIM_MSG_RECALL_PRESET)
    {
        vRecall(ulIndex);
        return {CSimRecord::cAckFor(cRequest)};
    }
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // Refers into the image, so it may be used only while the lock is held.
    auto& achInfo = m_cImage.cSet(ulIndex + 1).m_achMemoryInfo;
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_STORE_PRESET:
        // The count word must agree with the real size: 8 + 221 = 229 bytes.
        if (achPayload.size() == 8 + CSimRavImage::STORE_RECORD_SIZE &&
            CSimRecord::ulReadWord(achPayload.data() + 4) == CSimRavImage::STORE_RECORD_SIZE)
            m_cImage.bStore(ulIndex + 1, Bytes(achPayload.begin() + 8, achPayload.end()));
        break;
    case SIM_MSG_DELETE_PRESET:
        m_cImage.vDelete(ulIndex + 1);
        break;
    case SIM_MSG_SET_PRESET_NAME:
        // The name fills the first 64 bytes of the memory information and ends just where the
        // channel names begin.
        if (achPayload.size() == 8 + CSimRavImage::NAME_SIZE &&
            CSimRecord::ulReadWord(achPayload.data() + 4) == CSimRavImage::NAME_SIZE)
            std::copy(achPayload.begin() + 8, achPayload.end(), achInfo.begin());
        break;
    case SIM_MSG_SET_PRESET_RECALL_FLAGS:
        // This message has no count word; the four flag bytes follow the index directly and are
        // copied unchanged to bytes 216 to 219.
        if (achPayload.size() == 8)
            std::copy(achPayload.begin() + 4, achPayload.end(), achInfo.begin() + CSimRavImage::RECALL_FLAGS_AT);
        break;
    default:
        break;
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimRavUnit::cDeviceInfoCommand(const CSimRecord& cRequest)
{
    // Only the low byte is written. The whole word at offset 81 would cover bytes 81 to 84 and
    // overwrite the current preset at 83.
    if (cRequest.m_achPayload.size() == 4 && cRequest.m_ulMessageID == SIM_MSG_SET_AES_SETUP)
        m_cUnit.vPatchDeviceInfo(INFO_AES_SETUP, {cRequest.m_achPayload[0]});
    else if (cRequest.m_achPayload.size() == 4)
    {
        // Lock flags are the remaining case, so another id registered for this handler would need
        // its own branch here.
        const uint32_t ulOffset = cRequest.m_ulMessageID == SIM_MSG_SET_SAMPLE_RATE ? INFO_SAMPLE_RATE
                                  : cRequest.m_ulMessageID == SIM_MSG_SET_LOCK_CODE ? INFO_LOCK_CODE
                                                                                    : INFO_LOCK_FLAGS;
        m_cUnit.vPatchDeviceInfo(ulOffset, cRequest.m_achPayload);
    }
    return {CSimRecord::cAckFor(cRequest)};
}

// The plan is read afresh on each firmware request, so a change during a load takes effect from
// the next one.
void CSimRavUnit::vSetFirmwarePlan(const CSimFirmwarePlan& cPlan)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cFirmwarePlan = cPlan;
}

std::vector<uint8_t> CSimRavUnit::achFirmware() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_achFirmware;
}

bool CSimRavUnit::bRebooted() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_bRebooted;
}

void CSimRavUnit::vSendFirmwareError(const boost::asio::ip::udp::endpoint& cTo, uint32_t ulCode)
{
    m_cUnit.vSend(
        cTo, CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_FIRMWARE_LOAD_ERROR, CSimRecord::achWord(ulCode)}.achBytes());
}

// Collects the firmware image block by block while the plan decides which answers carry an error
// or are left out.
std::vector<CSimRecord> CSimRavUnit::cFirmware(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_START_FIRMWARE_LOAD:
        // A start always resets the progress, even when the plan answers it with an error.
        m_achFirmware.clear();
        m_ulNextFirmwareBlock = 0;
        m_bRebooted = false;
        return {CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_START_FIRMWARE_LOAD,
                           CSimRecord::achWord(m_cFirmwarePlan.m_ulStartError)}};
    case SIM_MSG_SEND_FIRMWARE_BLOCK:
    {
        // Widened to a signed 64-bit value so that the plan's -1, meaning none, can't equal a real
        // block number.
        const int64_t lBlock = cRequest.m_ulBlock;
        // Silence comes before storing: with a plan of 3, blocks 0 to 2 are kept and answered,
        // while later ones are neither.
        if (m_cFirmwarePlan.m_lSilentFromBlock >= 0 && lBlock >= m_cFirmwarePlan.m_lSilentFromBlock)
            return {};
        // A block sent again after a lost answer is taken once.
        if (cRequest.m_ulBlock == m_ulNextFirmwareBlock)
        {
            m_achFirmware.insert(m_achFirmware.end(), cRequest.m_achPayload.begin(), cRequest.m_achPayload.end());
            ++m_ulNextFirmwareBlock;
        }
        // The planned error affects only the answer; the block's bytes have already been taken if
        // it was the next in order.
        const uint32_t ulCode = lBlock == m_cFirmwarePlan.m_lErrorBlock ? m_cFirmwarePlan.m_ulBlockError : 0;
        return {CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_SEND_FIRMWARE_BLOCK,
                           CSimRecord::achWord(ulCode)}};
    }
    case SIM_MSG_FINISH_FIRMWARE_LOAD:
        return {CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_FINISH_FIRMWARE_LOAD, {}}};
    // Of the ids registered for this handler only the reboot gets here. It has no answer, and the
    // flag stays set until the next start.
    default:
        m_bRebooted = true;
        return {};
    }
}
