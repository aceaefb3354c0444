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

void vAppend(Bytes& achOut, const uint8_t* pchFrom, size_t ulCount)
{
    achOut.insert(achOut.end(), pchFrom, pchFrom + ulCount);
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
}

CSimHulUnit::~CSimHulUnit()
{
    for (const uint32_t ulID : {SIM_MSG_GET_PRESET_DIRECTORY, SIM_MSG_GET_PRESET_INFO, SIM_MSG_GET_PRESET_DATA,
                                SIM_MSG_SET_MEMORY_INFO, SIM_MSG_SET_PRESET_DATA_BLOCK, SIM_MSG_SET_PRESET_NAME})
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
        vAppend(achRecord, pchBlock, DEQ_PAIR + 12); // the dynamic bands and the delay as they lie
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
    vAppend(achRecord, pchBlock, DEQ_PAIR + 28 + 12); // dynamic bands, limiter and delay as they lie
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
    if (cRequest.m_ulMessageID == SIM_MSG_GET_DEVICE_INFO && cRequest.m_ulBlock == SIM_ALL_BLOCKS &&
        cRequest.m_lChannel >= 0)
    {
        Bytes achRecord = achChannelRecord(static_cast<uint32_t>(cRequest.m_lChannel));
        if (!achRecord.empty())
            return {CSimRecord{cRequest.m_lChannel, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, std::move(achRecord)}};
    }
    return {CSimRecord::cAckFor(cRequest)};
}
