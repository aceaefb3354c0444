#include "devsim/CSimWuxUnit.h"

#include <algorithm>
#include <cstring>

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr uint32_t READ_IDS[] = {SIM_MSG_GET_PRESET_DIRECTORY, SIM_MSG_GET_PRESET_INFO,    SIM_MSG_GET_PRESET_DATA,
                                 SIM_MSG_GET_FIR_DATA_BLOCK,   SIM_MSG_GET_FIR_NAMES,      SIM_MSG_GET_MODULE_INFO,
                                 SIM_MSG_GET_CHANNEL_DATA,     SIM_MSG_GET_CHANNEL_LIMITS, SIM_MSG_GET_MODULE_SOURCES};
constexpr uint32_t STORED_IDS[] = {SIM_MSG_SET_MEMORY_INFO,    SIM_MSG_SET_FIR_CONFIG,     SIM_MSG_SET_FIR_DATA_BLOCK,
                                   SIM_MSG_SET_FIR_NAMES,      SIM_MSG_SET_MODULE_INFO,    SIM_MSG_SET_CHANNEL_DATA,
                                   SIM_MSG_SET_CHANNEL_LIMITS, SIM_MSG_SET_MODULE_SOURCES, SIM_MSG_SET_SOURCE_SELECTS};

void vPutWord(Bytes& achBytes, size_t ulOffset, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        achBytes[ulOffset + ulByte] = static_cast<uint8_t>(ulWord >> (8 * ulByte));
}

uint32_t ulWordAt(const Bytes& achPayload, size_t ulOffset)
{
    return CSimRecord::ulReadWord(achPayload.data() + ulOffset);
}

// The unit's record of current channel c: an input's ends at byte 456, an output's at 552.
size_t ulRecordSize(uint32_t ulChannel)
{
    return ulChannel < CSimWuxUnit::NUM_CHANNELS - CSimWuxUnit::NUM_OUTPUTS ? 456 : 552;
}
} // namespace

CSimWuxUnit::CSimWuxUnit(CSimUnit& cUnit) : m_cUnit(cUnit)
{
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
        m_cChannelRecords[ulChannel] = achFreshChannelRecord(ulChannel);
    for (const uint32_t ulID : STORED_IDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cStore(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_GET_SOURCE_SELECTS,
                        [this](const CSimRecord& cRequest) { return cSourceSelects(cRequest); });
    for (const uint32_t ulID : READ_IDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cRead(cRequest); });
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return m_cFirmware.cAnswer(cRequest); });
}

CSimWuxUnit::~CSimWuxUnit()
{
    for (const uint32_t ulID : STORED_IDS)
        m_cUnit.vSetHandler(ulID, {});
    m_cUnit.vSetHandler(SIM_MSG_GET_SOURCE_SELECTS, {});
    for (const uint32_t ulID : READ_IDS)
        m_cUnit.vSetHandler(ulID, {});
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, {});
}

std::vector<uint8_t> CSimWuxUnit::achFreshChannelRecord(uint32_t ulChannel)
{
    const bool bInput = ulChannel < NUM_CHANNELS - NUM_OUTPUTS;
    Bytes achRecord(ulRecordSize(ulChannel), 0);
    vPutWord(achRecord, 0, ulChannel);
    for (uint32_t ulBand = 0; ulBand < (bInput ? 8U : 16U); ++ulBand)
    {
        achRecord[32 + 24 * ulBand + 17] = 0xFF;
        vPutWord(achRecord, 32 + 24 * ulBand + 20, 0xFFFFFFFF);
    }
    return achRecord;
}

void CSimWuxUnit::vSetChannelRecord(uint32_t ulChannel, std::vector<uint8_t> achRecord)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    if (ulChannel < NUM_CHANNELS)
        m_cChannelRecords[ulChannel] = std::move(achRecord);
}

CSimWuxUnit::CImage CSimWuxUnit::cImage() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cImage;
}

void CSimWuxUnit::vSetImage(const CImage& cImage)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cImage = cImage;
}

std::vector<uint8_t> CSimWuxUnit::achDeviceInfo(const std::string& strName, const std::array<uint8_t, 6>& aucMAC,
                                                uint32_t ulFirmwareVersion, uint32_t ulSampleRate)
{
    Bytes achInfo(50, 0);
    std::memcpy(achInfo.data(), strName.data(), std::min<size_t>(strName.size(), 49));
    achInfo.insert(achInfo.end(), 2, 0);
    achInfo.insert(achInfo.end(), aucMAC.begin(), aucMAC.end());
    achInfo.insert(achInfo.end(), 2, 0);
    CSimRecord::vAppendWord(achInfo, ulFirmwareVersion);
    CSimRecord::vAppendWord(achInfo, ulSampleRate);
    CSimRecord::vAppendWord(achInfo, 0);          // global mute
    CSimRecord::vAppendWord(achInfo, 0);          // PIN and lock mode
    CSimRecord::vAppendWord(achInfo, 0);          // restriction flags
    achInfo.insert(achInfo.end(), {0, 0, 64, 0}); // flags, AES inputs, flags, no current preset
    achInfo.insert(achInfo.end(), 8, 0);          // network settings and reserve
    return achInfo;
}

std::vector<CSimRecord> CSimWuxUnit::cStore(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    const CSimRecord cAck = CSimRecord::cAckFor(cRequest);
    // The leading words: the set first for the whole-set sections, second for the per-item ones.
    uint32_t ulHeadWords = 3;
    uint32_t ulSize = 0;
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_SET_MEMORY_INFO:
    case SIM_MSG_SET_SOURCE_SELECTS:
        ulHeadWords = 2;
        ulSize = cRequest.m_ulMessageID == SIM_MSG_SET_MEMORY_INFO ? MEMORY_INFO_SIZE : SOURCE_SELECTS_SIZE;
        break;
    case SIM_MSG_SET_FIR_CONFIG:
    case SIM_MSG_SET_FIR_NAMES:
        ulHeadWords = 1;
        ulSize = cRequest.m_ulMessageID == SIM_MSG_SET_FIR_CONFIG ? FIR_CONFIG_SIZE : FIR_NAMES_SIZE;
        break;
    case SIM_MSG_SET_FIR_DATA_BLOCK:
        ulSize = FIR_BLOCK_SIZE;
        break;
    default:
        break;
    }
    if (achPayload.size() < 4 * ulHeadWords)
        return {cAck};
    const Bytes achBody(achPayload.begin() + 4 * ulHeadWords, achPayload.end());
    // Sections with a count word must carry exactly that many bytes; the others have a fixed size.
    if (ulSize != 0 ? achBody.size() != ulSize : ulWordAt(achPayload, 8) != achBody.size())
        return {cAck};
    const uint32_t ulItem = ulWordAt(achPayload, 0);
    const uint32_t ulSet = ulHeadWords == 3 ? ulWordAt(achPayload, 4) : ulItem;
    if (ulSet > NUM_PRESETS)
        return {cAck};
    std::lock_guard<std::mutex> cLock(m_cMutex);
    CSettingsSet& cSet = m_cImage[ulSet];
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_SET_MEMORY_INFO:
        if (ulWordAt(achPayload, 4) != MEMORY_INFO_SIZE)
            return {cAck};
        cSet.m_achMemoryInfo = achBody;
        break;
    case SIM_MSG_SET_SOURCE_SELECTS:
        cSet.m_achSourceSelects = achBody;
        break;
    case SIM_MSG_SET_FIR_CONFIG:
        cSet.m_achFIRConfig = achBody;
        break;
    case SIM_MSG_SET_FIR_NAMES:
        cSet.m_achFIRNames = achBody;
        break;
    case SIM_MSG_SET_FIR_DATA_BLOCK:
    {
        const uint32_t ulBlock = ulWordAt(achPayload, 8);
        if (ulItem >= NUM_OUTPUTS || ulBlock >= 4)
            return {cAck};
        cSet.m_cFIRBlocks[ulItem][ulBlock] = achBody;
        break;
    }
    case SIM_MSG_SET_CHANNEL_DATA:
        if (ulItem >= NUM_CHANNELS)
            return {cAck};
        cSet.m_cChannels[ulItem] = achBody;
        // The unit's own record of a current channel lays the blocks out behind the same three words, as far as
        // the record goes.
        if (ulSet == 0 && achPayload.size() >= ulRecordSize(ulItem))
            m_cChannelRecords[ulItem].assign(achPayload.begin(),
                                             achPayload.begin() + static_cast<std::ptrdiff_t>(ulRecordSize(ulItem)));
        break;
    case SIM_MSG_SET_CHANNEL_LIMITS:
        if (ulItem < NUM_CHANNELS - NUM_OUTPUTS || ulItem >= NUM_CHANNELS)
            return {cAck};
        cSet.m_cLimits[ulItem - (NUM_CHANNELS - NUM_OUTPUTS)] = achBody;
        break;
    case SIM_MSG_SET_MODULE_INFO:
        if (ulItem >= NUM_MODULE_SLOTS)
            return {cAck};
        cSet.m_cModules[ulItem] = achBody;
        break;
    case SIM_MSG_SET_MODULE_SOURCES:
        if (ulItem >= NUM_MODULE_SLOTS || achBody.size() != MODULE_SOURCES_SIZE)
            return {cAck};
        cSet.m_cModuleSources[ulItem] = achBody;
        break;
    default:
        return {cAck};
    }
    if (ulSet != 0)
        cSet.m_bPresent = true;
    // A channel record taken is answered with its status word, 0 for success.
    if (cRequest.m_ulMessageID == SIM_MSG_SET_CHANNEL_DATA)
        return {CSimRecord{cRequest.m_lChannel, cRequest.m_ulBlock, SIM_MSG_SET_CHANNEL_DATA, Bytes(4, 0)}};
    return {cAck};
}

std::vector<CSimRecord> CSimWuxUnit::cSourceSelects(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = ulWordAt(cRequest.m_achPayload, 0);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    if (ulSet > NUM_PRESETS || m_cImage[ulSet].m_achSourceSelects.size() != SOURCE_SELECTS_SIZE)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_SOURCE_SELECTS, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, SOURCE_SELECTS_SIZE);
    const Bytes& achSelects = m_cImage[ulSet].m_achSourceSelects;
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achSelects.begin(), achSelects.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimWuxUnit::cRead(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    const CSimRecord cAck = CSimRecord::cAckFor(cRequest);
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, {}};
    Bytes& achOut = cAnswer.m_achPayload;
    std::lock_guard<std::mutex> cLock(m_cMutex);
    if (cRequest.m_ulMessageID == SIM_MSG_GET_PRESET_DIRECTORY)
    {
        CSimRecord::vAppendWord(achOut, NUM_PRESETS);
        for (uint32_t ulSet = 1; ulSet <= NUM_PRESETS; ++ulSet)
            achOut.push_back(m_cImage[ulSet].m_bPresent ? 1 : 0);
        return {cAnswer};
    }
    // The words a request names, and the part of the set they name; empty when the unit holds none.
    const size_t ulWords = cRequest.m_ulMessageID == SIM_MSG_GET_PRESET_INFO ||
                                   cRequest.m_ulMessageID == SIM_MSG_GET_FIR_NAMES ||
                                   cRequest.m_ulMessageID == SIM_MSG_GET_CHANNEL_DATA
                               ? 1
                               : (cRequest.m_ulMessageID == SIM_MSG_GET_FIR_DATA_BLOCK ? 3 : 2);
    if (achPayload.size() < 4 * ulWords)
        return {cAck};
    const uint32_t ulFirst = ulWordAt(achPayload, 0);
    if (cRequest.m_ulMessageID == SIM_MSG_GET_CHANNEL_DATA)
    {
        if (ulFirst >= NUM_CHANNELS || m_cChannelRecords[ulFirst].empty())
            return {cAck};
        achOut = m_cChannelRecords[ulFirst];
        return {cAnswer};
    }
    const uint32_t ulSet = cRequest.m_ulMessageID == SIM_MSG_GET_PRESET_DATA ? ulFirst + 1
                           : ulWords == 1                                    ? ulFirst
                                                                             : ulWordAt(achPayload, 4);
    if (ulSet > NUM_PRESETS)
        return {cAck};
    const CSettingsSet& cSet = m_cImage[ulSet];
    const Bytes* pcPart = nullptr;
    bool bCount = true;
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_GET_PRESET_INFO:
        pcPart = &cSet.m_achMemoryInfo;
        bCount = false;
        achOut.insert(achOut.end(), 4, 0);
        break;
    case SIM_MSG_GET_FIR_NAMES:
        pcPart = &cSet.m_achFIRNames;
        bCount = false;
        break;
    case SIM_MSG_GET_PRESET_DATA:
        if (ulWordAt(achPayload, 4) < NUM_CHANNELS)
            pcPart = &cSet.m_cChannels[ulWordAt(achPayload, 4)];
        break;
    case SIM_MSG_GET_CHANNEL_LIMITS:
        if (ulFirst >= NUM_CHANNELS - NUM_OUTPUTS && ulFirst < NUM_CHANNELS)
            pcPart = &cSet.m_cLimits[ulFirst - (NUM_CHANNELS - NUM_OUTPUTS)];
        break;
    case SIM_MSG_GET_MODULE_INFO:
        if (ulFirst < NUM_MODULE_SLOTS)
            pcPart = &cSet.m_cModules[ulFirst];
        break;
    case SIM_MSG_GET_MODULE_SOURCES:
        if (ulFirst < NUM_MODULE_SLOTS)
            pcPart = &cSet.m_cModuleSources[ulFirst];
        bCount = false;
        break;
    case SIM_MSG_GET_FIR_DATA_BLOCK:
        if (ulFirst < NUM_OUTPUTS && ulWordAt(achPayload, 8) < 4)
            pcPart = &cSet.m_cFIRBlocks[ulFirst][ulWordAt(achPayload, 8)];
        break;
    default:
        break;
    }
    if (pcPart == nullptr || pcPart->empty())
        return {cAck};
    Bytes achHead(achPayload.begin(), achPayload.begin() + static_cast<std::ptrdiff_t>(4 * ulWords));
    achOut.insert(achOut.begin(), achHead.begin(), achHead.end());
    if (cRequest.m_ulMessageID == SIM_MSG_GET_FIR_DATA_BLOCK)
        CSimRecord::vAppendWord(achOut, 256);
    else if (bCount)
        CSimRecord::vAppendWord(achOut, static_cast<uint32_t>(pcPart->size()));
    achOut.insert(achOut.end(), pcPart->begin(), pcPart->end());
    if (cRequest.m_ulMessageID == SIM_MSG_GET_FIR_DATA_BLOCK)
        achOut.insert(achOut.end(), 4, 0);
    return {cAnswer};
}
