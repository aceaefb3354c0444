/*
 * Answers a simulated unit's messages from an in-memory settings image. The constructor registers
 * member functions as handlers on the CSimUnit and the destructor takes them off again, so that
 * unit must outlive this object. A handler checks the payload size, reads or edits the image under
 * m_cMutex and returns the reply records; a malformed request changes nothing and still gets a
 * plain acknowledgement. Device name and lock state live in the unit's device information instead
 * and are patched there. Tests reach the same image through cImage and vSetImage.
 */
#include "devsim/CSimMokUnit.h"
#include "devsim/SimSettingsFields.h"

#include "devsim/CSimMokDeviceInfo.h"

#include <algorithm>

namespace
{
using Bytes = std::vector<uint8_t>;

// Constructor and destructor both loop over this list, so an id added here is registered and
// removed together.
constexpr uint32_t PRESET_COMMANDS[] = {SIM_MSG_STORE_PRESET, SIM_MSG_RECALL_PRESET, SIM_MSG_DELETE_PRESET,
                                        SIM_MSG_SET_PRESET_NAME, SIM_MSG_SET_PRESET_RECALL_FLAGS};
// Used by the destructor only. An id registered singly in the constructor has to be listed here
// too, or its handler would stay behind with a pointer to a destroyed object.
constexpr uint32_t HANDLED[] = {SIM_MSG_GET_PRESET_DIRECTORY,  SIM_MSG_GET_PRESET_INFO,   SIM_MSG_GET_PRESET_DATA,
                                SIM_MSG_GET_FIR_DATA_BLOCK,    SIM_MSG_GET_FIR_NAMES,     SIM_MSG_SET_MEMORY_INFO,
                                SIM_MSG_SET_PRESET_DATA_BLOCK, SIM_MSG_SET_FIR_CONFIG,    SIM_MSG_SET_FIR_DATA_BLOCK,
                                SIM_MSG_SET_FIR_NAMES,         SIM_MSG_SET_LOCK_CODE,     SIM_MSG_SET_LOCK_FLAGS,
                                SIM_MSG_SET_DEVICE_NAME,       SIM_MSG_SET_CHANNEL_NAMES, SIM_MSG_SET_LINKS};
// The memory information's fields the preset commands write.
constexpr uint32_t INFO_NAME_BYTES = 64;
constexpr uint32_t INFO_RECALL_FLAGS = 216;
// Offsets in the device-information record.
constexpr uint32_t DEVICE_INFO_LOCK_WORD = 72;
// Follows the four-byte lock word. Both offsets depend on the append order in
// CSimMokDeviceInfo::achBytes.
constexpr uint32_t DEVICE_INFO_RESTRICTION_FLAGS = 76;

// An answer of the request's id holding the words.
CSimRecord cAnswer(const CSimRecord& cRequest, std::initializer_list<uint32_t> aulWords)
{
    // Block and message id are repeated from the request, while the channel is the device's own.
    // Handlers append their raw bytes after the words.
    CSimRecord cRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, {}};
    for (const uint32_t ulWord : aulWords)
        CSimRecord::vAppendWord(cRecord.m_achPayload, ulWord);
    return cRecord;
}

// The set a request names when its payload is exactly that long; NO_SET otherwise.
constexpr uint32_t NO_SET = 0xFFFFFFFF;
// Accepts set numbers 0 to 100, 0 being the current settings. The exact length is checked before
// the first word is read, so callers may then use offsets up to ulSize; ulSize must be at least 4.
// NO_SET cannot collide with a valid set number.
uint32_t ulSetOf(const CSimRecord& cRequest, size_t ulSize)
{
    if (cRequest.m_achPayload.size() != ulSize)
        return NO_SET;
    const uint32_t ulSet = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    return ulSet <= CSimMokImage::NUM_PRESETS ? ulSet : NO_SET;
}
} // namespace

CSimMokUnit::CSimMokUnit(CSimUnit& cUnit) : m_cUnit(cUnit)
{
    // Wraps a member function in a callable. The inner lambda holds the member pointer by value,
    // since it lives on in the unit long after fnHandler has returned.
    auto fnHandler = [this](std::vector<CSimRecord> (CSimMokUnit::*pfnAnswer)(const CSimRecord&))
    { return [this, pfnAnswer](const CSimRecord& cRequest) { return (this->*pfnAnswer)(cRequest); }; };
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DIRECTORY, fnHandler(&CSimMokUnit::cPresetDirectory));
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_INFO, fnHandler(&CSimMokUnit::cPresetInfo));
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DATA, fnHandler(&CSimMokUnit::cPresetData));
    m_cUnit.vSetHandler(SIM_MSG_GET_FIR_DATA_BLOCK, fnHandler(&CSimMokUnit::cFIRBlock));
    m_cUnit.vSetHandler(SIM_MSG_GET_FIR_NAMES, fnHandler(&CSimMokUnit::cFIRNames));
    m_cUnit.vSetHandler(SIM_MSG_SET_MEMORY_INFO, fnHandler(&CSimMokUnit::cSetMemoryInfo));
    m_cUnit.vSetHandler(SIM_MSG_SET_PRESET_DATA_BLOCK, fnHandler(&CSimMokUnit::cSetSection));
    m_cUnit.vSetHandler(SIM_MSG_SET_FIR_CONFIG, fnHandler(&CSimMokUnit::cSetFIRConfig));
    m_cUnit.vSetHandler(SIM_MSG_SET_FIR_DATA_BLOCK, fnHandler(&CSimMokUnit::cSetFIRBlock));
    m_cUnit.vSetHandler(SIM_MSG_SET_FIR_NAMES, fnHandler(&CSimMokUnit::cSetFIRNames));
    m_cUnit.vSetChannelHandler(fnHandler(&CSimMokUnit::cChannel));
    for (const uint32_t ulID : PRESET_COMMANDS)
        m_cUnit.vSetHandler(ulID, fnHandler(&CSimMokUnit::cPresetCommand));
    m_cUnit.vSetHandler(SIM_MSG_SET_LOCK_CODE, fnHandler(&CSimMokUnit::cLock));
    m_cUnit.vSetHandler(SIM_MSG_SET_LOCK_FLAGS, fnHandler(&CSimMokUnit::cLock));
    for (const uint32_t ulID : {SIM_MSG_SET_DEVICE_NAME, SIM_MSG_SET_CHANNEL_NAMES, SIM_MSG_SET_LINKS})
        m_cUnit.vSetHandler(ulID, fnHandler(&CSimMokUnit::cNames));
    // The firmware messages bypass the image and m_cMutex and go straight to m_cFirmware.
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return m_cFirmware.cAnswer(cRequest); });
}

CSimMokUnit::~CSimMokUnit()
{
    // Replaces each handler with an empty one, because the registered lambdas hold this.
    for (const uint32_t ulID : HANDLED)
        m_cUnit.vSetHandler(ulID, {});
    for (const uint32_t ulID : PRESET_COMMANDS)
        m_cUnit.vSetHandler(ulID, {});
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, {});
    m_cUnit.vSetChannelHandler({});
}

// Returns a copy made under the lock, so the caller can examine it while handlers go on changing
// the original.
CSimMokImage CSimMokUnit::cImage() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cImage;
}

void CSimMokUnit::vSetImage(const CSimMokImage& cImage)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cImage = cImage;
}

// Sets a fixed answer that takes precedence over the record built from the image; an empty vector
// brings the built one back. A channel out of range throws from at().
void CSimMokUnit::vSetChannelRecord(uint32_t ulChannel, std::vector<uint8_t> achRecord)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cChannelRecords.at(ulChannel) = std::move(achRecord);
}

// Serves both reads and edits of a channel. Only the exact read request with a known channel
// returns a record; anything else is tried as an edit.
std::vector<CSimRecord> CSimMokUnit::cChannel(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // A negative channel becomes a very large number here and so fails the range test below.
    const auto ulChannel = static_cast<uint32_t>(cRequest.m_lChannel);
    if (cRequest.m_ulBlock != SIM_ALL_BLOCKS || cRequest.m_ulMessageID != SIM_MSG_GET_DEVICE_INFO ||
        ulChannel >= m_cChannelRecords.size())
    {
        // The result is ignored: an edit the image refuses is acknowledged just like one it
        // applies.
        m_cImage.bApplyParameterRecord(cRequest);
        return {CSimRecord::cAckFor(cRequest)};
    }
    const Bytes& achSet = m_cChannelRecords[ulChannel];
    return {CSimRecord{cRequest.m_lChannel, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO,
                       achSet.empty() ? m_cImage.achChannelRecord(ulChannel) : achSet}};
}

std::vector<CSimRecord> CSimMokUnit::cPresetDirectory(const CSimRecord& cRequest)
{
    CSimRecord cRecord = cAnswer(cRequest, {CSimMokImage::NUM_PRESETS});
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // One byte for each preset after the count word, so preset 1 is at byte 4 of the payload and
    // preset 100 at byte 103.
    for (uint32_t ulPreset = 1; ulPreset <= CSimMokImage::NUM_PRESETS; ++ulPreset)
        cRecord.m_achPayload.push_back(m_cImage.cSet(ulPreset).m_bStored ? 1 : 0);
    return {cRecord};
}

std::vector<CSimRecord> CSimMokUnit::cPresetInfo(const CSimRecord& cRequest)
{
    const uint32_t ulSet = ulSetOf(cRequest, 4);
    if (ulSet == NO_SET)
        return {CSimRecord::cAckFor(cRequest)};
    // The answer holds the set number, a zero word and the 256 information bytes. m_bStored is not
    // consulted, so a set that was never stored can be read as well.
    CSimRecord cRecord = cAnswer(cRequest, {ulSet, 0});
    std::lock_guard<std::mutex> cLock(m_cMutex);
    CSimRecord::vAppendBytes(cRecord.m_achPayload, m_cImage.cSet(ulSet).m_achMemoryInfo);
    return {cRecord};
}

// Counts presets from 0, unlike the handlers that use ulSetOf: index 0 is preset 1 and index 99
// preset 100. The current settings cannot be read this way.
std::vector<CSimRecord> CSimMokUnit::cPresetData(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() != 8)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulIndex = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4);
    if (ulIndex >= CSimMokImage::NUM_PRESETS || ulSection >= CSimMokImage::NUM_SECTIONS)
        return {CSimRecord::cAckFor(cRequest)};
    // The third word is the section's length in bytes, 656 for section 2.
    CSimRecord cRecord = cAnswer(cRequest, {ulIndex, ulSection, CSimMokImage::SECTION_SIZES[ulSection]});
    std::lock_guard<std::mutex> cLock(m_cMutex);
    CSimRecord::vAppendBytes(cRecord.m_achPayload, m_cImage.cSet(ulIndex + 1).m_cSections[ulSection]);
    return {cRecord};
}

std::vector<CSimRecord> CSimMokUnit::cFIRBlock(const CSimRecord& cRequest)
{
    const uint32_t ulSet = ulSetOf(cRequest, 8);
    if (ulSet == NO_SET)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulBlock = CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4);
    // The length is given in words here, 1024 / 4 = 256.
    CSimRecord cRecord = cAnswer(cRequest, {ulSet, ulBlock, CSimMokImage::FIR_BLOCK_SIZE / 4});
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const std::map<uint32_t, Bytes>& cBlocks = m_cImage.cSet(ulSet).m_cFIRBlocks;
    const auto itBlock = cBlocks.find(ulBlock);
    // A block that was never written reads as zeroes of full length, so the answer has the same
    // size either way.
    CSimRecord::vAppendBytes(cRecord.m_achPayload,
                             itBlock != cBlocks.end() ? itBlock->second : Bytes(CSimMokImage::FIR_BLOCK_SIZE, 0));
    return {cRecord};
}

std::vector<CSimRecord> CSimMokUnit::cFIRNames(const CSimRecord& cRequest)
{
    const uint32_t ulSet = ulSetOf(cRequest, 4);
    if (ulSet == NO_SET)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cRecord = cAnswer(cRequest, {ulSet});
    std::lock_guard<std::mutex> cLock(m_cMutex);
    CSimRecord::vAppendBytes(cRecord.m_achPayload, m_cImage.cSet(ulSet).m_achFIRNames);
    return {cRecord};
}

std::vector<CSimRecord> CSimMokUnit::cSetMemoryInfo(const CSimRecord& cRequest)
{
    const uint32_t ulSet = ulSetOf(cRequest, 8 + CSimMokImage::MEMORY_INFO_SIZE);
    // The second word repeats the length of the information and must be 256, besides the payload
    // being exactly 264 bytes long.
    if (ulSet != NO_SET && CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4) == CSimMokImage::MEMORY_INFO_SIZE)
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        CSimMokImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
        std::copy(cRequest.m_achPayload.begin() + 8, cRequest.m_achPayload.end(), cSet.m_achMemoryInfo.begin());
        // Writing any part of a set marks it as stored, here and in the section and FIR handlers,
        // so a preset sent piece by piece shows in the directory from its first piece on.
        cSet.m_bStored = true;
    }
    return {CSimRecord::cAckFor(cRequest)};
}

// Replaces one whole section; partial writes are refused, which keeps the section vectors at the
// size the image's offsets rely on. Success is answered with the set and section numbers, a
// refusal with the plain acknowledgement.
std::vector<CSimRecord> CSimMokUnit::cSetSection(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    // The three header words must be there before section and count can be read.
    if (achPayload.size() < 12)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSection = CSimRecord::ulReadWord(achPayload.data() + 4);
    const uint32_t ulCount = CSimRecord::ulReadWord(achPayload.data() + 8);
    if (ulSection >= CSimMokImage::NUM_SECTIONS || ulCount != CSimMokImage::SECTION_SIZES[ulSection])
        return {CSimRecord::cAckFor(cRequest)};
    // ulCount equals a known section size by now, so the sum cannot overflow, and the data must
    // fill the rest of the payload exactly.
    const uint32_t ulSet = ulSetOf(cRequest, 12 + ulCount);
    if (ulSet == NO_SET)
        return {CSimRecord::cAckFor(cRequest)};
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        CSimMokImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
        cSet.m_cSections[ulSection].assign(achPayload.begin() + 12, achPayload.end());
        cSet.m_bStored = true;
    }
    return {cAnswer(cRequest, {ulSet, ulSection})};
}

std::vector<CSimRecord> CSimMokUnit::cSetFIRBlock(const CSimRecord& cRequest)
{
    const uint32_t ulSet = ulSetOf(cRequest, 8 + CSimMokImage::FIR_BLOCK_SIZE);
    if (ulSet == NO_SET)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulBlock = CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4);
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        CSimMokImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
        // The first write to a block number creates its entry; a later one replaces the 1024
        // bytes.
        cSet.m_cFIRBlocks[ulBlock].assign(cRequest.m_achPayload.begin() + 8, cRequest.m_achPayload.end());
        cSet.m_bStored = true;
    }
    return {cAnswer(cRequest, {ulSet})};
}

std::vector<CSimRecord> CSimMokUnit::cSetFIRNames(const CSimRecord& cRequest)
{
    const uint32_t ulSet = ulSetOf(cRequest, 4 + CSimMokImage::FIR_NAMES_SIZE);
    if (ulSet == NO_SET)
        return {CSimRecord::cAckFor(cRequest)};
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        CSimMokImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
        std::copy(cRequest.m_achPayload.begin() + 4, cRequest.m_achPayload.end(), cSet.m_achFIRNames.begin());
        cSet.m_bStored = true;
    }
    return {cAnswer(cRequest, {ulSet})};
}

// Also acts as a reset of the FIR data: a configuration whose first byte is 0 drops the set's
// coefficient blocks and file names. Such a configuration therefore has to be sent before the
// blocks and names that are meant to stay.
std::vector<CSimRecord> CSimMokUnit::cSetFIRConfig(const CSimRecord& cRequest)
{
    const uint32_t ulSet = ulSetOf(cRequest, 4 + CSimMokImage::FIR_CONFIG_SIZE);
    if (ulSet == NO_SET)
        return {CSimRecord::cAckFor(cRequest)};
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        CSimMokImage::CSettingsSet& cSet = m_cImage.cSet(ulSet);
        std::copy(cRequest.m_achPayload.begin() + 4, cRequest.m_achPayload.end(), cSet.m_achFIRConfig.begin());
        if (cSet.m_achFIRConfig[0] == 0)
        {
            cSet.m_cFIRBlocks.clear();
            cSet.m_achFIRNames.fill(0);
        }
        cSet.m_bStored = true;
    }
    // Answers with a zero word, not with the set number as the block and name handlers do.
    return {cAnswer(cRequest, {0})};
}

// Handles the five preset commands, whose first word is a preset index from 0. The acknowledgement
// is prepared up front and returned in every case, so the sender cannot tell a refused command
// from one that was carried out.
std::vector<CSimRecord> CSimMokUnit::cPresetCommand(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    const std::vector<CSimRecord> cAck{CSimRecord::cAckFor(cRequest)};
    if (achPayload.size() < 4)
        return cAck;
    const uint32_t ulIndex = CSimRecord::ulReadWord(achPayload.data());
    if (ulIndex >= CSimMokImage::NUM_PRESETS)
        return cAck;
    // Held to the end of the function, since cPreset refers directly into the image.
    std::lock_guard<std::mutex> cLock(m_cMutex);
    CSimMokImage::CSettingsSet& cPreset = m_cImage.cSet(ulIndex + 1);
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_STORE_PRESET:
        // The unit stores its own current settings under the header it is given.
        m_cImage.bStore(ulIndex + 1, achPayload.data() + 8, achPayload.size() - 8);
        break;
    case SIM_MSG_RECALL_PRESET:
        m_cImage.bRecall(ulIndex + 1);
        break;
    case SIM_MSG_DELETE_PRESET:
        // Only the mark goes and the bytes stay. Recalling is then refused, and the next store
        // starts with recall flags of 0.
        cPreset.m_bStored = false;
        break;
    case SIM_MSG_SET_PRESET_NAME:
        // The name follows two words, whereas the recall flags below follow the index directly.
        // Neither command marks the preset as stored.
        if (achPayload.size() == 8 + INFO_NAME_BYTES)
            std::copy_n(achPayload.begin() + 8, INFO_NAME_BYTES, cPreset.m_achMemoryInfo.begin());
        break;
    default:
        // The one command left is setting the recall flags: four bytes copied as they came, which
        // bStore and bRecall later read as a word.
        if (achPayload.size() == 8)
            std::copy_n(achPayload.begin() + 4, 4, cPreset.m_achMemoryInfo.begin() + INFO_RECALL_FLAGS);
        break;
    }
    return cAck;
}

// Writes the four payload bytes into the device information, at 72 for the lock code and at 76 for
// the restriction flags. The image is not touched, so m_cMutex is not taken.
std::vector<CSimRecord> CSimMokUnit::cLock(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() != 4)
        return {CSimRecord::cAckFor(cRequest)};
    const bool bCode = cRequest.m_ulMessageID == SIM_MSG_SET_LOCK_CODE;
    m_cUnit.vPatchDeviceInfo(bCode ? DEVICE_INFO_LOCK_WORD : DEVICE_INFO_RESTRICTION_FLAGS, cRequest.m_achPayload);
    if (!bCode)
        return {CSimRecord::cAckFor(cRequest)};
    // A lock code is answered with its own payload repeated, the flags with a plain
    // acknowledgement.
    return {CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, cRequest.m_achPayload}};
}

std::vector<CSimRecord> CSimMokUnit::cNames(const CSimRecord& cRequest)
{
    const std::vector<uint8_t>& achPayload = cRequest.m_achPayload;
    if (cRequest.m_ulMessageID == SIM_MSG_SET_DEVICE_NAME)
    {
        // An empty field means there is no name to set, and the present one stays.
        const Bytes achName = SimSettingsFields::achDeviceNameField(achPayload, CSimMokDeviceInfo::NAME_SIZE);
        if (!achName.empty())
            m_cUnit.vPatchDeviceInfo(0, achName);
        return {CSimRecord::cAckFor(cRequest)};
    }
    // Taken only now, because the device name above does not belong to the image. The other two
    // messages edit the current set, and their results are dropped: the sender gets an
    // acknowledgement in any case.
    std::lock_guard<std::mutex> cLock(m_cMutex);
    if (cRequest.m_ulMessageID == SIM_MSG_SET_CHANNEL_NAMES)
        m_cImage.bTakeChannelNames(achPayload);
    else
        m_cImage.bTakeLinks(achPayload);
    return {CSimRecord::cAckFor(cRequest)};
}
