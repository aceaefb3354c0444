// Memory information the unit answers with a bare acknowledgement: a whole record (SET_MEMORY_INFO) and a preset's
// name (SET_PRESET_NAME). An acknowledgement names nothing, so a late or repeated one of an earlier such message
// may complete one the unit never took. Each is therefore read back once it counts as answered, by a request whose
// answer names its set, and sent again while the unit holds other bytes.
#include "devices/hul/CHulDevice.h"

#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// A unit that keeps holding other bytes is not sent the record for ever.
constexpr uint32_t MAX_INFO_RESENDS = 3;
// The words before the record in a memory-information answer.
constexpr uint32_t INFO_ANSWER_HEADER = 8;
} // namespace

std::unique_ptr<CCommsMessage> CHulDevice::pcBuildPresetNameMessage(uint32_t ulSlot) const
{
    std::vector<uint8_t> vecName(8 + HulDeviceMemoryInfo::NAME_BYTES);
    const uint32_t ulNameBytes = HulDeviceMemoryInfo::NAME_BYTES;
    std::memcpy(vecName.data(), &ulSlot, 4);
    std::memcpy(vecName.data() + 4, &ulNameBytes, 4);
    std::memcpy(vecName.data() + 8, m_acPresetMemoryInfo[ulSlot].ucName, ulNameBytes);
    auto pcName = std::make_unique<CCommsMessage>();
    pcName->vBuild(DEVICE_LEVEL_CHANNEL, 0, SET_PRESET_NAME, static_cast<uint32_t>(vecName.size()), vecName.data(),
                   true);
    pcName->m_bNoRepeatCheck = true;
    return pcName;
}

bool CHulDevice::bTakeAnswer(const CCommsMessage& cAnswered, const CCommsRecord& cRecord)
{
    const uint8_t* pchPayload = cAnswered.pchGetPayload();
    if (cAnswered.m_lChannel != DEVICE_LEVEL_CHANNEL || pchPayload == nullptr || cAnswered.m_ulPayloadLength < 4)
        return false;
    const uint32_t ulFirst = ulWord(pchPayload, 0);
    if (cAnswered.m_ulMessageID == SET_MEMORY_INFO || cAnswered.m_ulMessageID == SET_PRESET_NAME)
    {
        // The name names its slot, the record its set (0 for the current settings).
        const bool bWhole = cAnswered.m_ulMessageID == SET_MEMORY_INFO;
        const uint32_t ulSet = bWhole ? ulFirst : ulFirst + 1;
        if (ulSet > NUM_DEVICE_PRESETS || (!bWhole && ulSet == 0))
            return false;
        const auto it = std::find_if(m_vecInfoChecks.begin(), m_vecInfoChecks.end(),
                                     [ulSet](const CInfoCheck& cCheck) { return cCheck.ulSet == ulSet; });
        if (it == m_vecInfoChecks.end())
            m_vecInfoChecks.push_back({ulSet, bWhole, 0});
        else
            it->bWhole = it->bWhole || bWhole;
        vQueueCommsMessage(
            pcBuildReadRequest(GET_PRESET_INFO, {ulSet}, INFO_ANSWER_HEADER + sizeof(HulDeviceMemoryInfo)),
            EQueueRule::HEAD);
        return false;
    }
    if (cAnswered.m_ulMessageID != GET_PRESET_INFO || cRecord.m_pchPayload == nullptr ||
        cRecord.m_ulPayloadLength < INFO_ANSWER_HEADER + sizeof(HulDeviceMemoryInfo))
        return false;
    const auto it = std::find_if(m_vecInfoChecks.begin(), m_vecInfoChecks.end(),
                                 [ulFirst](const CInfoCheck& cCheck) { return cCheck.ulSet == ulFirst; });
    if (it == m_vecInfoChecks.end())
        return false;
    // The read answers the check only: a send does not take the unit's other bytes into the document.
    const HulDeviceMemoryInfo& cInfo = it->ulSet == 0 ? m_cMemoryInfo : m_acPresetMemoryInfo[it->ulSet - 1];
    const uint8_t* pchHeld = cRecord.m_pchPayload + INFO_ANSWER_HEADER;
    const bool bHolds = it->bWhole ? std::memcmp(pchHeld, &cInfo, sizeof(cInfo)) == 0
                                   : std::memcmp(pchHeld, cInfo.ucName, HulDeviceMemoryInfo::NAME_BYTES) == 0;
    if (bHolds)
    {
        m_vecInfoChecks.erase(it);
        return true;
    }
    if (it->ulResends == MAX_INFO_RESENDS)
    {
        std::printf("Memory information of set %u not taken by the unit\n", it->ulSet);
        m_vecInfoChecks.erase(it);
        return true;
    }
    ++it->ulResends;
    vQueueCommsMessage(it->bWhole ? pcBuildPresetDataMessage(it->ulSet, SECTION_MEMORY_INFO)
                                  : pcBuildPresetNameMessage(it->ulSet - 1),
                       EQueueRule::HEAD);
    return true;
}
