#include "devsim/CSimJuxUnit.h"

#include "devsim/CSimBlocks.h"

#include <algorithm>

namespace
{
constexpr uint32_t JUX_PRESET_COMMANDS[] = {SIM_MSG_STORE_PRESET, SIM_MSG_RECALL_PRESET, SIM_MSG_SET_PRESET_NAME,
                                            SIM_MSG_SET_PRESET_RECALL_FLAGS};
constexpr uint32_t NUM_CHANNEL_INPUTS = 8;
constexpr uint32_t NUM_CHANNEL_OUTPUTS = 8;
constexpr uint32_t JUX_GAIN_FLAGS = 12;
constexpr uint32_t JUX_OBJECT_GAIN = 0;
constexpr uint32_t JUX_OBJECT_DELAY = 2;
// Where an input's blocks lie in its section.
constexpr uint32_t JUX_INPUT_HIGH_PASS = CSimJuxUnit::GAIN_SLOT + 8 * CSimJuxUnit::BAND_SLOT;
constexpr uint32_t JUX_INPUT_COMPRESSOR = JUX_INPUT_HIGH_PASS + CSimJuxUnit::XOVER_SLOT;
constexpr uint32_t JUX_INPUT_DEQ = JUX_INPUT_COMPRESSOR + CSimJuxUnit::COMPRESSOR_SLOT;
// And an output's.
constexpr uint32_t JUX_OUTPUT_HIGH_PASS = 16 * CSimJuxUnit::BAND_SLOT;
constexpr uint32_t JUX_OUTPUT_LIMITER = CSimJuxUnit::OUTPUT_GAIN + CSimJuxUnit::GAIN_SLOT;
// The memory information's fields a store and a recall touch.
constexpr uint32_t JUX_NAME_SIZE = 64;
constexpr uint32_t JUX_CHANNEL_NAMES_AT = 64;
constexpr uint32_t JUX_CHANNEL_NAME_SIZE = 12;
constexpr uint32_t JUX_COMMON_AT = 256;
constexpr uint32_t JUX_RECALL_FLAGS_AT = 264;
constexpr uint32_t JUX_ROUTING_MODE_AT = 273;
constexpr uint32_t JUX_MASKS_AT = 276;
constexpr uint32_t JUX_RESERVED_AT = 324;
constexpr uint32_t JUX_STORE_HEADER_SIZE = JUX_NAME_SIZE + 16 * JUX_CHANNEL_NAME_SIZE + 48 + 1;

using Bytes = std::vector<uint8_t>;

// Section and offset of input i's blocks, output o's, and channel c's delay.
uint8_t* pchJuxInput(CSimSectionedImage::CSettingsSet& cSet, uint32_t ulInput)
{
    return cSet.m_cSections[ulInput / 4].data() + (ulInput % 4) * CSimJuxUnit::INPUT_STRIDE;
}

uint8_t* pchJuxOutput(CSimSectionedImage::CSettingsSet& cSet, uint32_t ulOutput)
{
    return cSet.m_cSections[5 + ulOutput / 4].data() + (ulOutput % 4) * CSimJuxUnit::OUTPUT_STRIDE;
}

uint8_t* pchJuxDelay(CSimSectionedImage::CSettingsSet& cSet, uint32_t ulChannel)
{
    return cSet.m_cSections[2].data() + ulChannel * CSimJuxUnit::DELAY_SLOT;
}

// The whole record of channel c of a settings set, as the unit reports it.
Bytes achJuxChannelRecord(CSimSectionedImage::CSettingsSet& cSet, uint32_t ulChannel)
{
    Bytes achRecord;
    const uint8_t* pchDelay = pchJuxDelay(cSet, ulChannel);
    if (ulChannel < NUM_CHANNEL_INPUTS)
    {
        const uint8_t* pchInput = pchJuxInput(cSet, ulChannel);
        achRecord.insert(achRecord.end(), pchInput, pchInput + CSimJuxUnit::GAIN_SLOT);
        CSimBlocks::vAppendCompressorRecord(achRecord, pchInput + JUX_INPUT_COMPRESSOR);
        for (uint32_t ulBand = 0; ulBand < 2; ++ulBand)
            CSimBlocks::vAppendDynamicBandRecord(achRecord, pchInput + JUX_INPUT_DEQ + ulBand * CSimJuxUnit::DEQ_SLOT);
        for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
            CSimBlocks::vAppendBandRecord(achRecord,
                                          pchInput + CSimJuxUnit::GAIN_SLOT + ulBand * CSimJuxUnit::BAND_SLOT);
        CSimBlocks::vAppendXoverRecord(achRecord, pchInput + JUX_INPUT_HIGH_PASS);
        achRecord.insert(achRecord.end(), pchDelay, pchDelay + 4);
        return achRecord;
    }
    const uint32_t ulOutput = ulChannel - NUM_CHANNEL_INPUTS;
    const uint8_t* pchOutput = pchJuxOutput(cSet, ulOutput);
    for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
        CSimBlocks::vAppendBandRecord(achRecord, pchOutput + ulBand * CSimJuxUnit::BAND_SLOT);
    CSimBlocks::vAppendXoverRecord(achRecord, pchOutput + JUX_OUTPUT_HIGH_PASS);
    CSimBlocks::vAppendXoverRecord(achRecord, pchOutput + JUX_OUTPUT_HIGH_PASS + CSimJuxUnit::XOVER_SLOT);
    achRecord.insert(achRecord.end(), pchOutput + CSimJuxUnit::OUTPUT_GAIN,
                     pchOutput + JUX_OUTPUT_LIMITER + CSimJuxUnit::LIMITER_SLOT);
    const uint8_t* pchMatrix = cSet.m_cSections[3].data() + ulOutput * NUM_CHANNEL_INPUTS * CSimJuxUnit::GAIN_SLOT;
    achRecord.insert(achRecord.end(), pchMatrix, pchMatrix + NUM_CHANNEL_INPUTS * CSimJuxUnit::GAIN_SLOT);
    achRecord.insert(achRecord.end(), pchDelay, pchDelay + 4);
    return achRecord;
}

// Applies a gain or delay edit record to channel c of a settings set; false for any other record.
bool bApplyJuxEdit(CSimSectionedImage::CSettingsSet& cSet, const CSimRecord& cRecord)
{
    const auto ulChannel = static_cast<uint32_t>(cRecord.m_lChannel);
    const Bytes& achPayload = cRecord.m_achPayload;
    if (cRecord.m_ulBlock == JUX_OBJECT_GAIN && achPayload.size() == 14)
    {
        uint8_t* pchGain = ulChannel < NUM_CHANNEL_INPUTS
                               ? pchJuxInput(cSet, ulChannel)
                               : pchJuxOutput(cSet, ulChannel - NUM_CHANNEL_INPUTS) + CSimJuxUnit::OUTPUT_GAIN;
        std::copy_n(achPayload.data(), 4, pchGain);
        std::copy_n(achPayload.data() + 6, 8, pchGain + 4);
        pchGain[JUX_GAIN_FLAGS] = achPayload[4];
        pchGain[JUX_GAIN_FLAGS + 1] = achPayload[5];
        return true;
    }
    if (cRecord.m_ulBlock == JUX_OBJECT_DELAY && achPayload.size() == 9)
    {
        std::copy_n(achPayload.data(), 9, pchJuxDelay(cSet, ulChannel));
        return true;
    }
    return false;
}

template <typename TBytes> void vCopyJuxRange(const TBytes& achFrom, TBytes& achTo, size_t ulFrom, size_t ulCount)
{
    std::copy_n(achFrom.begin() + static_cast<std::ptrdiff_t>(ulFrom), ulCount,
                achTo.begin() + static_cast<std::ptrdiff_t>(ulFrom));
}

// Recalls preset n of the image into its current settings; false for a preset that is not stored.
bool bRecallJuxPreset(CSimSectionedImage& cImage, uint32_t ulPreset)
{
    if (ulPreset < 1 || ulPreset > cImage.ulNumPresets() || !cImage.cSet(ulPreset).m_bStored)
        return false;
    CSimSectionedImage::CSettingsSet& cPreset = cImage.cSet(ulPreset);
    CSimSectionedImage::CSettingsSet& cCurrent = cImage.cSet(0);
    const uint32_t ulFlags = CSimRecord::ulReadWord(&cPreset.m_achMemoryInfo[JUX_RECALL_FLAGS_AT]);
    const auto fnChannels = [&](uint32_t ulFirst, uint32_t ulCount)
    {
        vCopyJuxRange(cPreset.m_cSections[2], cCurrent.m_cSections[2], ulFirst * CSimJuxUnit::DELAY_SLOT,
                      ulCount * CSimJuxUnit::DELAY_SLOT);
        vCopyJuxRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo,
                      JUX_CHANNEL_NAMES_AT + ulFirst * JUX_CHANNEL_NAME_SIZE, ulCount * JUX_CHANNEL_NAME_SIZE);
        for (uint32_t ulMasks = 0; ulMasks < 3; ++ulMasks)
            vCopyJuxRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, JUX_MASKS_AT + 16 * ulMasks + ulFirst,
                          ulCount);
    };
    if ((ulFlags & 2) == 0)
    {
        cCurrent.m_cSections[0] = cPreset.m_cSections[0];
        cCurrent.m_cSections[1] = cPreset.m_cSections[1];
        fnChannels(0, NUM_CHANNEL_INPUTS);
    }
    if ((ulFlags & 4) == 0)
    {
        cCurrent.m_cSections[3] = cPreset.m_cSections[3];
        cCurrent.m_cSections[4] = cPreset.m_cSections[4];
    }
    if ((ulFlags & 8) == 0)
    {
        cCurrent.m_cSections[5] = cPreset.m_cSections[5];
        cCurrent.m_cSections[6] = cPreset.m_cSections[6];
        fnChannels(NUM_CHANNEL_INPUTS, NUM_CHANNEL_OUTPUTS);
    }
    vCopyJuxRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, 0, JUX_NAME_SIZE);
    vCopyJuxRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, JUX_COMMON_AT, JUX_MASKS_AT - JUX_COMMON_AT);
    vCopyJuxRange(cPreset.m_achMemoryInfo, cCurrent.m_achMemoryInfo, JUX_RESERVED_AT,
                  CSimSectionedImage::MEMORY_INFO_SIZE - JUX_RESERVED_AT);
    if ((ulFlags & 1) == 0)
        for (uint32_t ulOutput = 0; ulOutput < NUM_CHANNEL_OUTPUTS; ++ulOutput)
            pchJuxOutput(cCurrent, ulOutput)[CSimJuxUnit::OUTPUT_GAIN + JUX_GAIN_FLAGS] |= 1;
    return true;
}
} // namespace

CSimSectionedImage CSimJuxUnit::cEmptyImage()
{
    return CSimSectionedImage({4 * INPUT_STRIDE, 4 * INPUT_STRIDE, 16 * DELAY_SLOT, 64 * GAIN_SLOT, 64 * GAIN_SLOT,
                               4 * OUTPUT_STRIDE, 4 * OUTPUT_STRIDE},
                              NUM_PRESETS, {GET_NETWORK_INPUT_NAMES, GET_NETWORK_OUTPUT_NAMES}, 16);
}

CSimSectionedImage CSimJuxUnit::cFactorySettings()
{
    CSimSectionedImage cImage = cEmptyImage();
    std::vector<std::vector<uint8_t>> cSections(NUM_SECTIONS);
    for (uint32_t ulInput = 0; ulInput < NUM_CHANNEL_INPUTS; ++ulInput)
    {
        std::vector<uint8_t>& achInputs = cSections[ulInput / 4];
        CSimBlocks::vGain(achInputs);
        for (uint32_t ulBand = 0; ulBand < 8; ++ulBand)
            CSimBlocks::vBand(achInputs);
        CSimBlocks::vHighPass(achInputs);
        CSimBlocks::vCompressor(achInputs);
        CSimBlocks::vDynamicBand(achInputs);
        CSimBlocks::vDynamicBand(achInputs);
    }
    for (uint32_t ulOutput = 0; ulOutput < NUM_CHANNEL_OUTPUTS; ++ulOutput)
    {
        std::vector<uint8_t>& achOutputs = cSections[5 + ulOutput / 4];
        for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
            CSimBlocks::vBand(achOutputs);
        CSimBlocks::vHighPass(achOutputs);
        CSimBlocks::vLowPass(achOutputs);
        CSimBlocks::vGain(achOutputs);
        CSimBlocks::vGain(achOutputs);
        CSimBlocks::vLimiter(achOutputs);
        for (uint32_t ulInput = 0; ulInput < NUM_CHANNEL_INPUTS; ++ulInput)
        {
            CSimBlocks::vGain(cSections[3]);
            CSimBlocks::vGain(cSections[4]);
        }
    }
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNEL_INPUTS + NUM_CHANNEL_OUTPUTS; ++ulChannel)
        CSimBlocks::vDelay(cSections[2]);
    for (uint32_t ulSet = 0; ulSet <= cImage.ulNumPresets(); ++ulSet)
        cImage.cSet(ulSet).m_cSections = cSections;
    return cImage;
}

CSimJuxUnit::CSimJuxUnit(CSimUnit& cUnit) : m_cSettings(cUnit, cEmptyImage()), m_cRemoteFile(cUnit)
{
    cUnit.vSetChannelHandler([this](const CSimRecord& cRequest) { return cChannel(cRequest); });
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return m_cFirmware.cAnswer(cRequest); });
    for (const uint32_t ulID : JUX_PRESET_COMMANDS)
        cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cPresetCommand(cRequest); });
}

CSimJuxUnit::~CSimJuxUnit()
{
    cUnit().vSetChannelHandler({});
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        cUnit().vSetHandler(ulID, {});
    for (const uint32_t ulID : JUX_PRESET_COMMANDS)
        cUnit().vSetHandler(ulID, {});
}

void CSimJuxUnit::vSetChannelRecord(int32_t lChannel, std::vector<uint8_t> achRecord)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cChannelRecords[lChannel] = std::move(achRecord);
}

void CSimJuxUnit::vSendNewCrossover(const boost::asio::ip::udp::endpoint& cTo)
{
    cUnit().vSend(cTo, CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_NEW_XOVER, {}}.achBytes());
}

std::vector<CSimRecord> CSimJuxUnit::cChannel(const CSimRecord& cRequest)
{
    if (cRequest.m_lChannel < 0 ||
        cRequest.m_lChannel >= static_cast<int32_t>(NUM_CHANNEL_INPUTS + NUM_CHANNEL_OUTPUTS))
        return {CSimRecord::cAckFor(cRequest)};
    if (cRequest.m_ulBlock != SIM_ALL_BLOCKS || cRequest.m_ulMessageID != SIM_MSG_GET_DEVICE_INFO)
    {
        m_cSettings.tChange([&cRequest](CSimSectionedImage& cImage)
                            { return bApplyJuxEdit(cImage.cSet(0), cRequest); });
        return {CSimRecord::cAckFor(cRequest)};
    }
    std::vector<uint8_t> achRecord;
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        const auto itRecord = m_cChannelRecords.find(cRequest.m_lChannel);
        if (itRecord != m_cChannelRecords.end())
            achRecord = itRecord->second;
    }
    if (achRecord.empty())
        achRecord = m_cSettings.tChange(
            [&cRequest](CSimSectionedImage& cImage)
            { return achJuxChannelRecord(cImage.cSet(0), static_cast<uint32_t>(cRequest.m_lChannel)); });
    return {CSimRecord{cRequest.m_lChannel, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, std::move(achRecord)}};
}

std::vector<CSimRecord> CSimJuxUnit::cPresetCommand(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (achPayload.size() >= 4)
        m_cSettings.tChange(
            [&](CSimSectionedImage& cImage)
            {
                const uint32_t ulPreset = CSimRecord::ulReadWord(achPayload.data()) + 1;
                if (ulPreset > cImage.ulNumPresets())
                    return;
                CSimSectionedImage::CSettingsSet& cPreset = cImage.cSet(ulPreset);
                switch (cRequest.m_ulMessageID)
                {
                case SIM_MSG_STORE_PRESET:
                {
                    // The unit stores its own current settings under the header it is given.
                    if (achPayload.size() != 8 + JUX_STORE_HEADER_SIZE)
                        return;
                    CSimSectionedImage::CSettingsSet& cCurrent = cImage.cSet(0);
                    CSimRecord::vPutWord(
                        &cCurrent.m_achMemoryInfo[JUX_RECALL_FLAGS_AT],
                        cPreset.m_bStored ? CSimRecord::ulReadWord(&cPreset.m_achMemoryInfo[JUX_RECALL_FLAGS_AT]) : 0);
                    cPreset = cCurrent;
                    const uint8_t* pchHeader = achPayload.data() + 8;
                    auto itInfo = cPreset.m_achMemoryInfo.begin();
                    std::copy_n(pchHeader, JUX_NAME_SIZE, itInfo);
                    std::copy_n(pchHeader + JUX_NAME_SIZE, 16 * JUX_CHANNEL_NAME_SIZE, itInfo + JUX_CHANNEL_NAMES_AT);
                    std::copy_n(pchHeader + JUX_NAME_SIZE + 16 * JUX_CHANNEL_NAME_SIZE, 48, itInfo + JUX_MASKS_AT);
                    itInfo[JUX_ROUTING_MODE_AT] = achPayload.back();
                    return;
                }
                case SIM_MSG_RECALL_PRESET:
                    bRecallJuxPreset(cImage, ulPreset);
                    return;
                case SIM_MSG_SET_PRESET_NAME:
                    if (achPayload.size() == 8 + JUX_NAME_SIZE)
                        std::copy_n(achPayload.begin() + 8, JUX_NAME_SIZE, cPreset.m_achMemoryInfo.begin());
                    return;
                default:
                    if (achPayload.size() == 8)
                        std::copy_n(achPayload.begin() + 4, 4, cPreset.m_achMemoryInfo.begin() + JUX_RECALL_FLAGS_AT);
                    return;
                }
            });
    return {CSimRecord::cAckFor(cRequest)};
}
