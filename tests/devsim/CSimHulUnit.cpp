#include "devsim/CSimHulUnit.h"

#include "devsim/CSimBlocks.h"

#include <algorithm>
#include <cstring>

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr uint32_t PRESET_NAME_SIZE = 44;

// Block slots inside the sections.
constexpr uint32_t GAIN_SLOT = 16;
constexpr uint32_t EQ_SLOT = 16;
constexpr uint32_t XOVER_SLOT = 8;
constexpr uint32_t COMPRESSOR_SLOT = 24;
constexpr uint32_t DEQ_PAIR = 88;
constexpr uint32_t LIMITER_SLOT = 28;
constexpr uint32_t DELAY_SLOT = 12;
// Where an output's blocks lie: its gain, the crosspoints from the two inputs, then the rest of the channel.
constexpr uint32_t OUTPUT_REST = GAIN_SLOT * (1 + CSimHulUnit::NUM_INPUTS);
// Memory-information fields.
constexpr uint32_t HUL_CHANNEL_NAMES_AT = 44;
constexpr uint32_t HUL_CHANNEL_NAME_SIZE = 12;
constexpr uint32_t HUL_SAMPLE_RATE_AT = 140;
constexpr uint32_t HUL_LINK_MASKS_AT = 148;
constexpr uint32_t HUL_RECALL_FLAGS_AT = 156;
constexpr uint32_t HUL_STORE_HEADER_SIZE = PRESET_NAME_SIZE + 8 * HUL_CHANNEL_NAME_SIZE + 8;
constexpr uint32_t HUL_GAIN_FLAGS = 12;
constexpr uint32_t HUL_PRESET_COMMANDS[] = {SIM_MSG_STORE_PRESET, SIM_MSG_RECALL_PRESET, SIM_MSG_DELETE_PRESET};
constexpr uint32_t HUL_TWO_OUTPUT_TYPES[] = {203, 205, 208, 219};

void vAppend(Bytes& achOut, const uint8_t* pchFrom, size_t ulCount)
{
    achOut.insert(achOut.end(), pchFrom, pchFrom + ulCount);
}

void vPutText(uint8_t* pchField, const std::string& strText)
{
    std::copy(strText.begin(), strText.end(), pchField);
}

// The output slots a model has.
uint32_t ulHulOutputs(uint32_t ulTypeCode)
{
    return std::find(std::begin(HUL_TWO_OUTPUT_TYPES), std::end(HUL_TWO_OUTPUT_TYPES), ulTypeCode) !=
                   std::end(HUL_TWO_OUTPUT_TYPES)
               ? 2
               : 4;
}

uint8_t* pchHulOutput(CSimHulUnit::CSettingsSet& cSet, uint32_t ulSlot)
{
    return cSet.m_cSections[1].data() + ulSlot * CSimHulUnit::OUTPUT_STRIDE;
}

// Where a channel's gain or delay block lies in the current sections; null for a channel the image has not.
uint8_t* pchHulBlock(CSimHulUnit::CSettingsSet& cSet, uint32_t ulChannel, bool bDelay)
{
    if (ulChannel < CSimHulUnit::NUM_INPUTS)
        return cSet.m_cSections[0].data() + ulChannel * CSimHulUnit::INPUT_STRIDE +
               (bDelay ? CSimHulUnit::INPUT_STRIDE - DELAY_SLOT : 0);
    if (ulChannel >= CSimHulUnit::NUM_INPUTS + CSimHulUnit::NUM_OUTPUT_SLOTS)
        return nullptr;
    return pchHulOutput(cSet, ulChannel - CSimHulUnit::NUM_INPUTS) +
           (bDelay ? CSimHulUnit::OUTPUT_STRIDE - DELAY_SLOT : 0);
}
} // namespace

CSimHulUnit::CSimHulUnit(CSimUnit& cUnit) : m_cUnit(cUnit)
{
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DIRECTORY,
                        [this](const CSimRecord& cRequest) { return cPresetDirectory(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_INFO, [this](const CSimRecord& cRequest) { return cPresetInfo(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_GET_PRESET_DATA, [this](const CSimRecord& cRequest) { return cPresetData(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_SET_MEMORY_INFO,
                        [this](const CSimRecord& cRequest) { return cSetMemoryInfo(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_SET_PRESET_DATA_BLOCK,
                        [this](const CSimRecord& cRequest) { return cSetSection(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_SET_PRESET_NAME,
                        [this](const CSimRecord& cRequest) { return cSetPresetName(cRequest); });
    m_cUnit.vSetChannelHandler([this](const CSimRecord& cRequest) { return cChannel(cRequest); });
    for (const uint32_t ulID : HUL_PRESET_COMMANDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cPresetCommand(cRequest); });
}

CSimHulUnit::~CSimHulUnit()
{
    for (const uint32_t ulID : {SIM_MSG_GET_PRESET_DIRECTORY, SIM_MSG_GET_PRESET_INFO, SIM_MSG_GET_PRESET_DATA,
                                SIM_MSG_SET_MEMORY_INFO, SIM_MSG_SET_PRESET_DATA_BLOCK, SIM_MSG_SET_PRESET_NAME})
        m_cUnit.vSetHandler(ulID, {});
    for (const uint32_t ulID : HUL_PRESET_COMMANDS)
        m_cUnit.vSetHandler(ulID, {});
    m_cUnit.vSetChannelHandler({});
}

CSimHulUnit::CImage CSimHulUnit::cImage() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cImage;
}

void CSimHulUnit::vSetImage(const CImage& cImage)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cImage = cImage;
}

CSimHulUnit::CImage CSimHulUnit::cFactorySettings()
{
    constexpr uint32_t BAND_HZ[] = {6350, 12500, 25000, 50000, 100000, 200000, 400000, 800000};
    CSettingsSet cFactory;
    Bytes& achInputs = cFactory.m_cSections[0];
    Bytes& achOutputs = cFactory.m_cSections[1];
    achInputs.clear();
    achOutputs.clear();
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        CSimBlocks::vGain(achInputs);
        for (uint32_t ulBand = 0; ulBand < 6; ++ulBand)
            CSimBlocks::vBand(achInputs, BAND_HZ[ulBand]);
        CSimBlocks::vHighPass(achInputs);
        CSimBlocks::vCompressor(achInputs);
        CSimBlocks::vDynamicBand(achInputs);
        CSimBlocks::vDynamicBand(achInputs);
        CSimBlocks::vDelay(achInputs);
    }
    for (uint32_t ulSlot = 0; ulSlot < NUM_OUTPUT_SLOTS; ++ulSlot)
    {
        for (uint32_t ulGain = 0; ulGain < 1 + NUM_INPUTS; ++ulGain)
            CSimBlocks::vGain(achOutputs);
        for (const uint32_t ulFrequency : BAND_HZ)
            CSimBlocks::vBand(achOutputs, ulFrequency);
        CSimBlocks::vHighPass(achOutputs);
        CSimBlocks::vLowPass(achOutputs);
        CSimBlocks::vDynamicBand(achOutputs);
        CSimBlocks::vDynamicBand(achOutputs);
        CSimBlocks::vLimiter(achOutputs);
        CSimBlocks::vDelay(achOutputs);
    }
    uint8_t* pchInfo = cFactory.m_achMemoryInfo.data();
    for (uint32_t ulEntry = 0; ulEntry < 8; ++ulEntry)
    {
        vPutText(pchInfo + HUL_CHANNEL_NAMES_AT + ulEntry * HUL_CHANNEL_NAME_SIZE,
                 ulEntry < 4 ? "Input " + std::string(1, static_cast<char>('A' + ulEntry))
                             : "Output " + std::to_string(ulEntry - 3));
        pchInfo[HUL_LINK_MASKS_AT + ulEntry] = static_cast<uint8_t>(1u << ulEntry % 4);
    }
    CSimRecord::vPutWord(pchInfo + HUL_SAMPLE_RATE_AT, 96000);
    CImage cImage;
    for (uint32_t ulSet = 0; ulSet <= NUM_PRESETS; ++ulSet)
    {
        cImage[ulSet] = cFactory;
        vPutText(cImage[ulSet].m_achMemoryInfo.data(),
                 ulSet == 0 ? std::string("Current Settings") : "Preset " + std::to_string(ulSet));
    }
    cImage[0].m_bPresent = true;
    return cImage;
}

bool CSimHulUnit::bIsHulType(uint32_t ulTypeCode)
{
    constexpr uint32_t HUL_TYPES[] = {203, 205, 208, 219, 223, 226, 227, 229, 234, 238};
    return std::find(std::begin(HUL_TYPES), std::end(HUL_TYPES), ulTypeCode) != std::end(HUL_TYPES);
}

std::vector<uint8_t> CSimHulUnit::achDeviceInfo(const std::string& strName, const std::array<uint8_t, 6>& aucMAC,
                                                uint32_t ulFirmwareVersion, uint32_t ulSampleRate)
{
    Bytes achInfo(50, 0);
    std::memcpy(achInfo.data(), strName.data(), std::min<size_t>(strName.size(), 49));
    achInfo.insert(achInfo.end(), 2, 0);
    achInfo.insert(achInfo.end(), aucMAC.begin(), aucMAC.end());
    achInfo.insert(achInfo.end(), 2, 0);
    CSimRecord::vAppendWord(achInfo, ulFirmwareVersion);
    CSimRecord::vAppendWord(achInfo, ulSampleRate);
    CSimRecord::vAppendWord(achInfo, 0); // global mute
    achInfo.insert(achInfo.end(), 8, 0);
    achInfo.insert(achInfo.end(), {0, 255, 0, 0}); // no current preset
    return achInfo;
}

std::vector<uint8_t> CSimHulUnit::achChannelRecord(uint32_t ulChannel) const
{
    Bytes achRecord;
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const CSettingsSet& cCurrent = m_cImage[0];
    if (ulChannel < NUM_INPUTS)
    {
        const uint8_t* pchBlock = cCurrent.m_cSections[0].data() + ulChannel * INPUT_STRIDE;
        vAppend(achRecord, pchBlock, GAIN_SLOT);
        pchBlock += GAIN_SLOT;
        for (uint32_t ulBand = 0; ulBand < 6; ++ulBand, pchBlock += EQ_SLOT)
            CSimBlocks::vAppendBandRecord(achRecord, pchBlock);
        CSimBlocks::vAppendXoverRecord(achRecord, pchBlock);
        pchBlock += XOVER_SLOT;
        CSimBlocks::vAppendCompressorRecord(achRecord, pchBlock);
        pchBlock += COMPRESSOR_SLOT;
        vAppend(achRecord, pchBlock, DEQ_PAIR + DELAY_SLOT); // the dynamic bands and the delay as they lie
        return achRecord;
    }
    if (ulChannel >= NUM_INPUTS + NUM_OUTPUT_SLOTS)
        return achRecord;
    const uint8_t* pchBlock = cCurrent.m_cSections[1].data() + (ulChannel - NUM_INPUTS) * OUTPUT_STRIDE;
    vAppend(achRecord, pchBlock, GAIN_SLOT * (1 + NUM_INPUTS)); // gain and the crosspoints as they lie
    pchBlock += GAIN_SLOT * (1 + NUM_INPUTS);
    for (uint32_t ulBand = 0; ulBand < 8; ++ulBand, pchBlock += EQ_SLOT)
        CSimBlocks::vAppendBandRecord(achRecord, pchBlock);
    CSimBlocks::vAppendXoverRecord(achRecord, pchBlock);
    CSimBlocks::vAppendXoverRecord(achRecord, pchBlock + XOVER_SLOT);
    pchBlock += 2 * XOVER_SLOT;
    vAppend(achRecord, pchBlock, DEQ_PAIR + LIMITER_SLOT + DELAY_SLOT); // dynamic bands, limiter and delay as they lie
    return achRecord;
}

std::vector<CSimRecord> CSimHulUnit::cPresetDirectory(const CSimRecord& cRequest)
{
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_PRESET_DIRECTORY, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, NUM_PRESETS);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    for (uint32_t ulSet = 1; ulSet <= NUM_PRESETS; ++ulSet)
        cAnswer.m_achPayload.push_back(m_cImage[ulSet].m_bPresent ? 1 : 0);
    return {cAnswer};
}

std::vector<CSimRecord> CSimHulUnit::cPresetInfo(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    if (ulSet > NUM_PRESETS)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_PRESET_INFO, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const auto& achInfo = m_cImage[ulSet].m_achMemoryInfo;
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achInfo.begin(), achInfo.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimHulUnit::cPresetData(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 8)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSlot = CSimRecord::ulReadWord(cRequest.m_achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(cRequest.m_achPayload.data() + 4);
    if (ulSlot >= NUM_PRESETS || ulSection >= SECTION_SIZES.size())
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_PRESET_DATA, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSlot);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, SECTION_SIZES[ulSection]);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const Bytes& achSection = m_cImage[ulSlot + 1].m_cSections[ulSection];
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achSection.begin(), achSection.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimHulUnit::cSetMemoryInfo(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() == 8 + MEMORY_INFO_SIZE && CSimRecord::ulReadWord(achPayload.data() + 4) == MEMORY_INFO_SIZE)
    {
        const uint32_t ulSet = CSimRecord::ulReadWord(achPayload.data());
        std::lock_guard<std::mutex> cLock(m_cMutex);
        if (ulSet <= NUM_PRESETS)
        {
            std::copy(achPayload.begin() + 8, achPayload.end(), m_cImage[ulSet].m_achMemoryInfo.begin());
            m_cImage[ulSet].m_bPresent = true;
        }
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimHulUnit::cSetSection(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() < 12)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = CSimRecord::ulReadWord(achPayload.data());
    const uint32_t ulSection = CSimRecord::ulReadWord(achPayload.data() + 4);
    const uint32_t ulCount = CSimRecord::ulReadWord(achPayload.data() + 8);
    if (ulSet > NUM_PRESETS || ulSection >= SECTION_SIZES.size() || ulCount != SECTION_SIZES[ulSection] ||
        achPayload.size() != 12 + ulCount)
        return {CSimRecord::cAckFor(cRequest)};
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        m_cImage[ulSet].m_cSections[ulSection].assign(achPayload.begin() + 12, achPayload.end());
        m_cImage[ulSet].m_bPresent = true;
    }
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_SET_PRESET_DATA_BLOCK, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSection);
    return {cAnswer};
}

std::vector<CSimRecord> CSimHulUnit::cSetPresetName(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() == 8 + PRESET_NAME_SIZE && CSimRecord::ulReadWord(achPayload.data() + 4) == PRESET_NAME_SIZE)
    {
        const uint32_t ulSlot = CSimRecord::ulReadWord(achPayload.data());
        std::lock_guard<std::mutex> cLock(m_cMutex);
        if (ulSlot < NUM_PRESETS)
            std::copy(achPayload.begin() + 8, achPayload.end(), m_cImage[ulSlot + 1].m_achMemoryInfo.begin());
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimHulUnit::cChannel(const CSimRecord& cRequest)
{
    if (cRequest.m_lChannel < 0)
        return {CSimRecord::cAckFor(cRequest)};
    const auto ulChannel = static_cast<uint32_t>(cRequest.m_lChannel);
    if (cRequest.m_ulMessageID == SIM_MSG_GET_DEVICE_INFO && cRequest.m_ulBlock == SIM_ALL_BLOCKS)
    {
        Bytes achRecord = achChannelRecord(ulChannel);
        if (!achRecord.empty())
            return {CSimRecord{cRequest.m_lChannel, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, std::move(achRecord)}};
        return {CSimRecord::cAckFor(cRequest)};
    }
    const Bytes& achPayload = cRequest.m_achPayload;
    const bool bGain = cRequest.m_ulBlock == 0 && achPayload.size() == 14;
    const bool bDelay = cRequest.m_ulBlock == 2 && achPayload.size() == 9;
    std::lock_guard<std::mutex> cLock(m_cMutex);
    uint8_t* pchBlock = bGain || bDelay ? pchHulBlock(m_cImage[0], ulChannel, bDelay) : nullptr;
    if (pchBlock != nullptr && bDelay)
        std::copy_n(achPayload.data(), 9, pchBlock);
    else if (pchBlock != nullptr)
    {
        // The record is {level, flags, lock, second level, third level}; the block {levels, flags, lock, spare}.
        std::copy_n(achPayload.data(), 4, pchBlock);
        std::copy_n(achPayload.data() + 6, 8, pchBlock + 4);
        pchBlock[HUL_GAIN_FLAGS] = achPayload[4];
        pchBlock[HUL_GAIN_FLAGS + 1] = achPayload[5];
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimHulUnit::cPresetCommand(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSlot = CSimRecord::ulReadWord(achPayload.data());
    std::lock_guard<std::mutex> cLock(m_cMutex);
    if (ulSlot >= NUM_PRESETS)
        return {CSimRecord::cAckFor(cRequest)};
    CSettingsSet& cPreset = m_cImage[ulSlot + 1];
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_STORE_PRESET:
        // The unit stores its current settings in the slot, under the header's name, channel names and masks.
        if (achPayload.size() == 8 + HUL_STORE_HEADER_SIZE)
        {
            cPreset = m_cImage[0];
            cPreset.m_bPresent = true;
            std::copy_n(achPayload.begin() + 8, PRESET_NAME_SIZE, cPreset.m_achMemoryInfo.begin());
            std::copy_n(achPayload.begin() + 8 + PRESET_NAME_SIZE, 8 * HUL_CHANNEL_NAME_SIZE,
                        cPreset.m_achMemoryInfo.begin() + HUL_CHANNEL_NAMES_AT);
            std::copy_n(achPayload.end() - 8, 8, cPreset.m_achMemoryInfo.begin() + HUL_LINK_MASKS_AT);
        }
        break;
    case SIM_MSG_RECALL_PRESET:
        if (cPreset.m_bPresent)
            vRecall(ulSlot + 1);
        break;
    default:
        cPreset.m_bPresent = false;
        break;
    }
    return {CSimRecord::cAckFor(cRequest)};
}

void CSimHulUnit::vRecall(uint32_t ulSet)
{
    const CSettingsSet& cPreset = m_cImage[ulSet];
    CSettingsSet& cCurrent = m_cImage[0];
    const uint32_t ulFlags = CSimRecord::ulReadWord(&cPreset.m_achMemoryInfo[HUL_RECALL_FLAGS_AT]);
    const uint32_t ulOutputs = ulHulOutputs(m_cUnit.ulTypeCode());
    if ((ulFlags & 2) == 0)
        cCurrent.m_cSections[0] = cPreset.m_cSections[0];
    for (uint32_t ulSlot = 0; ulSlot < ulOutputs; ++ulSlot)
    {
        const auto itFrom = cPreset.m_cSections[1].begin() + static_cast<std::ptrdiff_t>(ulSlot * OUTPUT_STRIDE);
        const auto itTo = cCurrent.m_cSections[1].begin() + static_cast<std::ptrdiff_t>(ulSlot * OUTPUT_STRIDE);
        if ((ulFlags & 4) == 0)
            std::copy(itFrom + GAIN_SLOT, itFrom + OUTPUT_REST, itTo + GAIN_SLOT);
        if ((ulFlags & 8) == 0)
        {
            std::copy(itFrom, itFrom + GAIN_SLOT, itTo);
            std::copy(itFrom + OUTPUT_REST, itFrom + OUTPUT_STRIDE, itTo + OUTPUT_REST);
        }
        if ((ulFlags & 1) != 0)
            pchHulOutput(cCurrent, ulSlot)[HUL_GAIN_FLAGS] |= 1;
    }
    std::copy_n(cPreset.m_achMemoryInfo.begin() + HUL_CHANNEL_NAMES_AT, 8 * HUL_CHANNEL_NAME_SIZE,
                cCurrent.m_achMemoryInfo.begin() + HUL_CHANNEL_NAMES_AT);
    std::copy_n(cPreset.m_achMemoryInfo.begin() + HUL_LINK_MASKS_AT, 8,
                cCurrent.m_achMemoryInfo.begin() + HUL_LINK_MASKS_AT);
}
