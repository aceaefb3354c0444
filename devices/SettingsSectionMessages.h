#pragma once

#include "devices/CCommsMessage.h"
#include "devices/CFilterObj.h"
#include "devices/CommsMessageIDs.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// The messages that carry one settings set to a processor that takes its settings in sections: the memory
// information and the sections, each device-level, waiting for an acknowledgement and never merged with a
// queued message of the same shape.
namespace SettingsSectionMessages
{
constexpr uint32_t TIMEOUT_MS = 100;

inline std::unique_ptr<CCommsMessage> pcFinish(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(),
                      true);
    pcMessage->m_bNoRepeatCheck = true;
    pcMessage->m_ulTimeout = TIMEOUT_MS;
    return pcMessage;
}

// SET_MEMORY_INFO: {u32 set, u32 record size, the record as it lies in memory}.
template <typename TInfo> std::unique_ptr<CCommsMessage> pcMemoryInfo(uint32_t ulSet, const TInfo& cInfo)
{
    std::vector<uint8_t> vecPayload(8 + sizeof(TInfo));
    const uint32_t ulInfoBytes = sizeof(TInfo);
    std::memcpy(vecPayload.data(), &ulSet, 4);
    std::memcpy(vecPayload.data() + 4, &ulInfoBytes, 4);
    std::memcpy(vecPayload.data() + 8, &cInfo, sizeof(TInfo));
    return pcFinish(SET_MEMORY_INFO, vecPayload);
}

// SET_PRESET_DATA_BLOCK: {u32 set, u32 section, u32 byte count, the section's blocks}. fnWalk(fnBlock) hands
// each block of the section to fnBlock with its slot size and whether it travels in the crossover form.
template <typename TWalk>
std::unique_ptr<CCommsMessage> pcSection(uint32_t ulSet, uint32_t ulSection, uint32_t ulDataBytes, TWalk fnWalk)
{
    std::vector<uint8_t> vecPayload(12 + ulDataBytes);
    std::memcpy(vecPayload.data(), &ulSet, 4);
    std::memcpy(vecPayload.data() + 4, &ulSection, 4);
    std::memcpy(vecPayload.data() + 8, &ulDataBytes, 4);
    uint8_t* pchOut = vecPayload.data() + 12;
    fnWalk(
        [&pchOut](const CProcObj& cBlock, uint32_t ulSlot, bool bXover)
        {
            if (bXover)
                static_cast<const CFilterObj&>(cBlock).ulWriteXoverBlock(pchOut, ulSlot);
            else
                cBlock.ulWriteBlock(pchOut, ulSlot);
            pchOut += ulSlot;
        });
    return pcFinish(SET_PRESET_DATA_BLOCK, vecPayload);
}

// Reads a section's blocks from data of at least the section's size, each held to its ranges.
template <typename TWalk> void vReadSection(const uint8_t* pchData, TWalk fnWalk)
{
    fnWalk(
        [&pchData](CProcObj& cBlock, uint32_t ulSlot, bool bXover)
        {
            if (bXover)
                static_cast<CFilterObj&>(cBlock).ulReadXoverBlock(pchData, ulSlot);
            else
                cBlock.ulReadBlock(pchData, ulSlot);
            cBlock.vHoldToRanges();
            pchData += ulSlot;
        });
}
} // namespace SettingsSectionMessages
