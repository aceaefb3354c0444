/*
 * Answers a simulated unit's requests from one settings image and writes the application's edits
 * back into it. The constructor registers the member functions with the CSimUnit, which calls the
 * one that fits a received record and sends the records it returns; the destructor takes them off
 * again. The image is shared between these handlers and callers of cImage and vSetImage, so
 * m_cMutex is held around each access to it. Lock words and the device name live in the unit's own
 * device-information record instead, and firmware messages go to the CSimFirmwareReceiver.
 */
#include "devsim/CSimTarskUnit.h"
#include "devsim/SimSettingsFields.h"

#include "devsim/CSimTarskDeviceInfo.h"

#include <algorithm>
#include <array>

namespace
{
using Bytes = std::vector<uint8_t>;

// The lock word and the restriction flags in the device-information record.
constexpr uint32_t TARSK_DEVICE_INFO_LOCK_WORD = 76;
// Both offsets count from the start of the raw record, without the two words that CSimUnit puts in
// front of it in an answer.
constexpr uint32_t TARSK_DEVICE_INFO_RESTRICTION_FLAGS = 80;
// A name has room for 63 characters, as cNetworkNames keeps the last byte zero.
constexpr uint32_t NETWORK_NAME_BYTES = 64;
// The memory information's fields that the preset commands write.
constexpr uint32_t TARSK_INFO_NAME_BYTES = 64;
// The channel names start right behind the 64 bytes of the set's name.
constexpr uint32_t TARSK_INFO_CHANNEL_NAMES = 64;
// Sixteen names of 12 bytes each, so the names fill bytes 64 to 255.
constexpr uint32_t TARSK_INFO_CHANNEL_NAMES_BYTES = 192;
// Four bytes, 264 to 267, which are copied raw in both directions and not converted to a number.
constexpr uint32_t TARSK_INFO_RECALL_FLAGS = 264;
constexpr uint32_t INFO_NAMING_BYTE = 273;
// Start of the first mask array, four bytes per output: the mask of channel 3 lies at 276 + 3 * 4
// = 288.
constexpr uint32_t INFO_MASKS = 276;

// The model whose first output's level drives every output.
constexpr uint32_t MASTER_GAIN_MODEL = 507;
constexpr uint32_t TARSK_GAIN_BLOCK = 0;

// Starts a reply with an empty payload that the caller fills. The request's block is echoed, while
// the message ID is passed in because a reply doesn't take it from the request.
CSimRecord cReply(const CSimRecord& cRequest, uint32_t ulMessageID)
{
    return CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, ulMessageID, {}};
}

// These commands share cPresetCommand, since each payload begins with the preset index. The
// constructor and destructor both loop over this list, which keeps registering and removing in
// step. An ID added here without a case of its own in cPresetCommand would be handled as a
// recall-flags write.
constexpr std::array<uint32_t, 5> TARSK_PRESET_COMMANDS = {SIM_MSG_STORE_PRESET, SIM_MSG_RECALL_PRESET,
                                                           SIM_MSG_DELETE_PRESET, SIM_MSG_SET_PRESET_NAME,
                                                           SIM_MSG_SET_PRESET_RECALL_FLAGS};
} // namespace

CSimTarskUnit::CSimTarskUnit(CSimUnit& cUnit) : m_cUnit(cUnit)
{
    // Turns a member function into a handler. The returned lambda holds copies of this and of the
    // member pointer, so it stays usable after fnHandler has gone out of scope, but just as long
    // as this object lives.
    auto fnHandler = [this](std::vector<CSimRecord> (CSimTarskUnit::*pfnAnswer)(const CSimRecord&))
    { return [this, pfnAnswer](const CSimRecord& cRequest) { return (this->*pfnAnswer)(cRequest); }; };
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DIRECTORY, fnHandler(&CSimTarskUnit::cPresetDirectory));
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_INFO, fnHandler(&CSimTarskUnit::cPresetInfo));
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DATA, fnHandler(&CSimTarskUnit::cPresetData));
    m_cUnit.vSetHandler(SIM_MSG_GET_CURRENT_SETTINGS_SECTION, fnHandler(&CSimTarskUnit::cCurrentSection));
    m_cUnit.vSetHandler(SIM_MSG_GET_MODE_BYTES, fnHandler(&CSimTarskUnit::cModeBytes));
    m_cUnit.vSetHandler(SIM_MSG_GET_NETWORK_CHANNEL_NAMES, fnHandler(&CSimTarskUnit::cNetworkNames));
    m_cUnit.vSetHandler(SIM_MSG_SET_MEMORY_INFO, fnHandler(&CSimTarskUnit::cSetMemoryInfo));
    m_cUnit.vSetHandler(SIM_MSG_SET_PRESET_DATA_BLOCK, fnHandler(&CSimTarskUnit::cSetSection));
    // Receives the records addressed to a channel other than the device channel, whatever their
    // message ID.
    m_cUnit.vSetChannelHandler(fnHandler(&CSimTarskUnit::cChannel));
    for (const uint32_t ulID : TARSK_PRESET_COMMANDS)
        m_cUnit.vSetHandler(ulID, fnHandler(&CSimTarskUnit::cPresetCommand));
    m_cUnit.vSetHandler(SIM_MSG_SET_CHANNEL_NAMES, fnHandler(&CSimTarskUnit::cChannelNames));
    m_cUnit.vSetHandler(SIM_MSG_SET_LINKS, fnHandler(&CSimTarskUnit::cLinks));
    // Both lock messages share one handler, which tells them apart by message ID.
    m_cUnit.vSetHandler(SIM_MSG_SET_LOCK_CODE, fnHandler(&CSimTarskUnit::cLock));
    m_cUnit.vSetHandler(SIM_MSG_SET_LOCK_FLAGS, fnHandler(&CSimTarskUnit::cLock));
    m_cUnit.vSetHandler(SIM_MSG_SET_DEVICE_NAME, fnHandler(&CSimTarskUnit::cDeviceName));
    // The receiver answers these itself, without m_cMutex, as an upload doesn't touch the image.
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return m_cFirmware.cAnswer(cRequest); });
}

// The handlers hold a pointer to this object, so each one the constructor set has to be removed
// here; a new registration there needs its counterpart in this list. An empty handler removes the
// entry, after which the unit merely acknowledges that message.
CSimTarskUnit::~CSimTarskUnit()
{
    for (const uint32_t ulID :
         {SIM_MSG_GET_PRESET_DIRECTORY, SIM_MSG_GET_PRESET_INFO, SIM_MSG_GET_PRESET_DATA,
          SIM_MSG_GET_CURRENT_SETTINGS_SECTION, SIM_MSG_GET_MODE_BYTES, SIM_MSG_GET_NETWORK_CHANNEL_NAMES,
          SIM_MSG_SET_MEMORY_INFO, SIM_MSG_SET_PRESET_DATA_BLOCK})
        m_cUnit.vSetHandler(ulID, {});
    for (const uint32_t ulID : TARSK_PRESET_COMMANDS)
        m_cUnit.vSetHandler(ulID, {});
    m_cUnit.vSetHandler(SIM_MSG_SET_CHANNEL_NAMES, {});
    m_cUnit.vSetHandler(SIM_MSG_SET_LINKS, {});
    m_cUnit.vSetHandler(SIM_MSG_SET_LOCK_CODE, {});
    m_cUnit.vSetHandler(SIM_MSG_SET_LOCK_FLAGS, {});
    m_cUnit.vSetHandler(SIM_MSG_SET_DEVICE_NAME, {});
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, {});
    m_cUnit.vSetChannelHandler({});
}

// Returns a copy made under the lock, so the caller can compare it at leisure while requests go on
// changing the image.
CSimTarskImage CSimTarskUnit::cImage() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cImage;
}

// Swaps the whole image under the lock, so that a single answer comes wholly from the old or the
// new one. A client that reads section by section can still get some of each.
void CSimTarskUnit::vSetImage(const CSimTarskImage& cImage)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cImage = cImage;
}

// Builds one record with the words in the order given and queues it through CSimUnit::vSend, so it
// returns before the datagram has left.
void CSimTarskUnit::vSendMeters(const boost::asio::ip::udp::endpoint& cTo, const std::vector<uint32_t>& aulWords)
{
    CSimRecord cRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_METER_DATA, {}};
    for (const uint32_t ulWord : aulWords)
        CSimRecord::vAppendWord(cRecord.m_achPayload, ulWord);
    m_cUnit.vSend(cTo, cRecord.achBytes());
}

void CSimTarskUnit::vSendNewCrossover(const boost::asio::ip::udp::endpoint& cTo)
{
    m_cUnit.vSend(cTo, CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_NEW_XOVER, {}}.achBytes());
}

// The payload is 4 + 100 = 104 bytes; the flag of preset n stands at byte 3 + n, so preset 1 is at
// byte 4.
std::vector<CSimRecord> CSimTarskUnit::cPresetDirectory(const CSimRecord& cRequest)
{
    CSimRecord cAnswer = cReply(cRequest, SIM_MSG_GET_PRESET_DIRECTORY);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, CSimTarskImage::NUM_PRESETS);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    for (uint32_t ulPreset = 1; ulPreset <= CSimTarskImage::NUM_PRESETS; ++ulPreset)
        cAnswer.m_achPayload.push_back(m_cImage.cSet(ulPreset).m_bStored ? 1 : 0);
    return {cAnswer};
}

// Doesn't look at the stored flag: a preset that is empty in the directory still answers with the
// memory information it holds.
std::vector<CSimRecord> CSimTarskUnit::cPresetInfo(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    // Set numbers run from 0, the current settings, to 100 inclusive, hence the comparison with >
    // where the index-based requests use >=.
    if (ulSet > CSimTarskImage::NUM_PRESETS)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer = cReply(cRequest, SIM_MSG_GET_PRESET_INFO);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const auto& achInfo = m_cImage.cSet(ulSet).m_achMemoryInfo;
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achInfo.begin(), achInfo.end());
    return {cAnswer};
}

// The index counts presets from 0, so index 0 reads set 1 and index 99 reads set 100. The current
// settings can't be reached this way; cCurrentSection serves them.
std::vector<CSimRecord> CSimTarskUnit::cPresetData(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 8)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulIndex = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4);
    if (ulIndex >= CSimTarskImage::NUM_PRESETS || ulSection >= CSimTarskImage::NUM_SECTIONS)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer = cReply(cRequest, SIM_MSG_GET_PRESET_DATA);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulIndex);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    // The count comes from the table and not from the stored vector. The two agree because
    // cSetSection accepts a section in exactly its table size, for example 16 * 12 = 192 bytes for
    // section 0.
    CSimRecord::vAppendWord(cAnswer.m_achPayload, CSimTarskImage::SECTION_SIZES[ulSection]);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    CSimRecord::vAppendBytes(cAnswer.m_achPayload, m_cImage.cSet(ulIndex + 1).m_cSections[ulSection]);
    return {cAnswer};
}

// Like cPresetData but for set 0, so the reply carries no index and the section data begin after
// two words instead of three.
std::vector<CSimRecord> CSimTarskUnit::cCurrentSection(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSection = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    if (ulSection >= CSimTarskImage::NUM_SECTIONS)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer = cReply(cRequest, SIM_MSG_GET_CURRENT_SETTINGS_SECTION);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, CSimTarskImage::SECTION_SIZES[ulSection]);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    CSimRecord::vAppendBytes(cAnswer.m_achPayload, m_cImage.cSet(0).m_cSections[ulSection]);
    return {cAnswer};
}

std::vector<CSimRecord> CSimTarskUnit::cModeBytes(const CSimRecord& cRequest)
{
    CSimRecord cAnswer = cReply(cRequest, SIM_MSG_GET_MODE_BYTES);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    cAnswer.m_achPayload.assign(m_cImage.m_aucModeBytes.begin(), m_cImage.m_aucModeBytes.end());
    return {cAnswer};
}

// Sends the sixteen names in two groups of eight: group 0 holds names 0 to 7, group 1 names 8 to
// 15.
std::vector<CSimRecord> CSimTarskUnit::cNetworkNames(const CSimRecord& cRequest)
{
    // The size is tested first, so the word is read from a payload that has it. A group above 1
    // would index past the sixteen names.
    if (cRequest.m_achPayload.size() < 4 || CSimRecord::ulReadWord(cRequest.m_achPayload.data()) > 1)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulGroup = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    CSimRecord cAnswer = cReply(cRequest, SIM_MSG_GET_NETWORK_CHANNEL_NAMES);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulGroup);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    for (uint32_t ulName = 0; ulName < 8; ++ulName)
    {
        Bytes achName(NETWORK_NAME_BYTES, 0);
        const std::string& strName = m_cImage.m_astrNetworkNames[8 * ulGroup + ulName];
        // Copies at most 63 characters into the zeroed field, so a longer name is cut and still
        // ends in a zero byte.
        std::copy_n(strName.begin(), std::min<size_t>(strName.size(), NETWORK_NAME_BYTES - 1), achName.begin());
        CSimRecord::vAppendBytes(cAnswer.m_achPayload, achName);
    }
    return {cAnswer};
}

// Takes the write when the payload is exactly 8 + 512 = 520 bytes and its second word says 512.
// The acknowledgement is the same either way, so the sender can't tell a refused write from it.
std::vector<CSimRecord> CSimTarskUnit::cSetMemoryInfo(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() == 8 + CSimTarskImage::MEMORY_INFO_SIZE &&
        CSimRecord::ulReadWord(achPayload.data() + 4) == CSimTarskImage::MEMORY_INFO_SIZE)
    {
        const uint32_t ulSet = CSimRecord::ulReadWord(achPayload.data());
        std::lock_guard<std::mutex> cLock(m_cMutex);
        if (ulSet <= CSimTarskImage::NUM_PRESETS)
        {
            CSimTarskImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
            std::copy(achPayload.begin() + 8, achPayload.end(), cSet.m_achMemoryInfo.begin());
            // Set 0 gets the flag as well, and the flag counts when two images are compared.
            cSet.m_bStored = true;
        }
    }
    return {CSimRecord::cAckFor(cRequest)};
}

// A preset counts as stored from its first section on, so a directory read in the middle of an
// upload already lists it. A refused block is acknowledged, an accepted one answered with set and
// section.
std::vector<CSimRecord> CSimTarskUnit::cSetSection(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() < 12)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = CSimRecord::ulReadWord(achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(achPayload.data() + 4);
    const uint32_t ulCount = CSimRecord::ulReadWord(achPayload.data() + 8);
    // The order matters: the section is checked before it indexes the size table, and the count is
    // matched against the table before it is added to 12, so the sum can't overflow.
    if (ulSet > CSimTarskImage::NUM_PRESETS || ulSection >= CSimTarskImage::NUM_SECTIONS ||
        ulCount != CSimTarskImage::SECTION_SIZES[ulSection] || achPayload.size() != 12 + ulCount)
        return {CSimRecord::cAckFor(cRequest)};
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        CSimTarskImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
        cSet.m_cSections[ulSection].assign(achPayload.begin() + 12, achPayload.end());
        cSet.m_bStored = true;
    }
    CSimRecord cAnswer = cReply(cRequest, SIM_MSG_SET_PRESET_DATA_BLOCK);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    return {cAnswer};
}

// Serves both reads and edits of a channel. A read for an output the image doesn't have falls
// through to the edit path and ends in an acknowledgement.
std::vector<CSimRecord> CSimTarskUnit::cChannel(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // The channel is signed; without the check for a negative one the cast would turn -1 into a
    // huge output number.
    if (cRequest.m_ulMessageID == SIM_MSG_GET_DEVICE_INFO && cRequest.m_ulBlock == SIM_ALL_BLOCKS &&
        cRequest.m_lChannel >= 0)
        if (std::optional<CSimRecord> cRecord = m_cImage.cChannelRecord(static_cast<uint32_t>(cRequest.m_lChannel)))
            return {*cRecord};
    // The edit is applied first, and the first output's level is copied to the others just when
    // that succeeded and was a gain edit of output 0 on the master-gain model. Edits of other
    // outputs' gains on that model stay as they are until the next such edit.
    if (m_cImage.bApplyParameterRecord(cRequest) && m_cUnit.ulTypeCode() == MASTER_GAIN_MODEL &&
        cRequest.m_lChannel == 0 && cRequest.m_ulBlock == TARSK_GAIN_BLOCK)
        m_cImage.vMirrorFirstOutputLevel();
    return {CSimRecord::cAckFor(cRequest)};
}

// Handles the commands of TARSK_PRESET_COMMANDS under one lock, so that a store or recall and the
// reply built from it belong together.
std::vector<CSimRecord> CSimTarskUnit::cPresetCommand(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    const std::vector<CSimRecord> cAck = {CSimRecord::cAckFor(cRequest)};
    if (achPayload.size() < 4)
        return cAck;
    const uint32_t ulIndex = CSimRecord::ulReadWord(achPayload.data());
    if (ulIndex >= CSimTarskImage::NUM_PRESETS)
        return cAck;
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // A reference into the image, so after a store it shows the new contents. Index 4 means preset
    // 5, as set 0 is the current settings.
    CSimTarskImage::CSettingsSet& cPreset = m_cImage.cSet(ulIndex + 1);
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_STORE_PRESET:
        // The unit stores its own current settings under the header it is given, and tells what it stored.
        if (!m_cImage.bStore(ulIndex + 1, achPayload.data() + 8, achPayload.size() - 8))
            return cAck;
        {
            // Built after bStore, so the recall flags and name reported are the ones the preset
            // now holds.
            CSimRecord cStored = cReply(cRequest, SIM_MSG_STORE_PRESET);
            CSimRecord::vAppendWord(cStored.m_achPayload, ulIndex);
            CSimRecord::vAppendBytes(
                cStored.m_achPayload,
                std::vector<uint8_t>(cPreset.m_achMemoryInfo.begin() + TARSK_INFO_RECALL_FLAGS,
                                     cPreset.m_achMemoryInfo.begin() + TARSK_INFO_RECALL_FLAGS + 4));
            CSimRecord::vAppendWord(cStored.m_achPayload, TARSK_INFO_NAME_BYTES);
            CSimRecord::vAppendBytes(cStored.m_achPayload,
                                     std::vector<uint8_t>(cPreset.m_achMemoryInfo.begin(),
                                                          cPreset.m_achMemoryInfo.begin() + TARSK_INFO_NAME_BYTES));
            return {cStored};
        }
    case SIM_MSG_RECALL_PRESET:
        // The unit reports the recall it made, as it does one made at the unit.
        if (!m_cImage.bRecall(ulIndex + 1))
            return cAck;
        {
            CSimRecord cRecalled = cReply(cRequest, SIM_MSG_RECALL_PRESET);
            CSimRecord::vAppendWord(cRecalled.m_achPayload, ulIndex);
            return {cRecalled};
        }
    // Clears the flag and nothing else: the name and sections stay in the image and are still
    // returned to a request for them.
    case SIM_MSG_DELETE_PRESET:
        cPreset.m_bStored = false;
        break;
    case SIM_MSG_SET_PRESET_NAME:
        // The length word at byte 4 isn't looked at; the total of 72 bytes decides. Naming a
        // preset doesn't mark it as stored.
        if (achPayload.size() == 8 + TARSK_INFO_NAME_BYTES)
            std::copy_n(achPayload.begin() + 8, TARSK_INFO_NAME_BYTES, cPreset.m_achMemoryInfo.begin());
        break;
    // Left over for SIM_MSG_SET_PRESET_RECALL_FLAGS: the four bytes after the index become bytes
    // 264 to 267, and the stored flag stays as it was.
    default:
        if (achPayload.size() == 8)
            std::copy_n(achPayload.begin() + 4, 4, cPreset.m_achMemoryInfo.begin() + TARSK_INFO_RECALL_FLAGS);
        break;
    }
    return cAck;
}

// Expects 4 + 192 + 1 = 197 bytes, the length word counting the last 193. The names and the naming
// byte lie apart in the memory information, so they are copied separately and the fields between
// them are kept.
std::vector<CSimRecord> CSimTarskUnit::cChannelNames(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() == 4 + TARSK_INFO_CHANNEL_NAMES_BYTES + 1 &&
        CSimRecord::ulReadWord(achPayload.data()) == TARSK_INFO_CHANNEL_NAMES_BYTES + 1)
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        auto itInfo = m_cImage.cSet(0).m_achMemoryInfo.begin();
        std::copy_n(achPayload.begin() + 4, TARSK_INFO_CHANNEL_NAMES_BYTES, itInfo + TARSK_INFO_CHANNEL_NAMES);
        itInfo[INFO_NAMING_BYTE] = achPayload.back();
    }
    return {CSimRecord::cAckFor(cRequest)};
}

// The 64 bytes replace the first mask array, bytes 276 to 339; the two arrays behind it are kept.
std::vector<CSimRecord> CSimTarskUnit::cLinks(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() == CSimTarskImage::NUM_OUTPUTS * 4)
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        std::copy(achPayload.begin(), achPayload.end(), m_cImage.cSet(0).m_achMemoryInfo.begin() + INFO_MASKS);
    }
    return {CSimRecord::cAckFor(cRequest)};
}

// Copies the first four payload bytes as they came, to offset 76 for the code or 80 for the flags.
// m_cMutex isn't needed, because vPatchDeviceInfo locks the unit's own record.
std::vector<CSimRecord> CSimTarskUnit::cLock(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() >= 4)
        m_cUnit.vPatchDeviceInfo(cRequest.m_ulMessageID == SIM_MSG_SET_LOCK_CODE ? TARSK_DEVICE_INFO_LOCK_WORD
                                                                                 : TARSK_DEVICE_INFO_RESTRICTION_FLAGS,
                                 Bytes(cRequest.m_achPayload.begin(), cRequest.m_achPayload.begin() + 4));
    return {CSimRecord::cAckFor(cRequest)};
}

// The name is at the start of the device information, hence offset 0. An empty field from the
// helper leaves the old name in place.
std::vector<CSimRecord> CSimTarskUnit::cDeviceName(const CSimRecord& cRequest)
{
    const Bytes achName = SimSettingsFields::achDeviceNameField(cRequest.m_achPayload, CSimTarskDeviceInfo::NAME_SIZE);
    if (!achName.empty())
        m_cUnit.vPatchDeviceInfo(0, achName);
    return {CSimRecord::cAckFor(cRequest)};
}
