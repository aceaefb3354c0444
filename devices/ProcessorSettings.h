#pragma once

#include "devices/CCommsMessage.h"
#include "devices/CFilterObj.h"
#include "devices/CommsMessageIDs.h"
#include "devices/HoldToRanges.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// The settings-set messages of the processor families, and the reader of a section's blocks.

// A settings-set message of the current settings (preset 0) or a stored preset: the memory information
// (ulMemoryInfoSection) as SET_MEMORY_INFO {preset, its size, the record}, any other section as
// SET_PRESET_DATA_BLOCK {preset, section, byte count, the blocks fnWalk hands over, each in its slot}. Exempt
// from de-duplication; waits ulTimeout for its answer. The unit answers a section with the preset and section it
// took: a late or repeated answer to another section completes nothing, so none is left unsent.
template <typename TMemoryInfo, typename FWalk>
std::unique_ptr<CCommsMessage> pcBuildSettingsSetMessage(uint32_t ulPreset, uint32_t ulSection,
                                                         uint32_t ulMemoryInfoSection, const TMemoryInfo& cInfo,
                                                         uint32_t ulDataBytes, FWalk fnWalk, uint32_t ulTimeout)
{
    std::vector<uint8_t> vecPayload(ulSection == ulMemoryInfoSection ? 8 : 12);
    std::memcpy(vecPayload.data(), &ulPreset, 4);
    uint32_t ulMessageID = SET_MEMORY_INFO;
    if (ulSection == ulMemoryInfoSection)
    {
        const uint32_t ulInfoBytes = sizeof(cInfo);
        std::memcpy(vecPayload.data() + 4, &ulInfoBytes, 4);
        const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
        vecPayload.insert(vecPayload.end(), pchInfo, pchInfo + sizeof(cInfo));
    }
    else
    {
        ulMessageID = SET_PRESET_DATA_BLOCK;
        std::memcpy(vecPayload.data() + 4, &ulSection, 4);
        std::memcpy(vecPayload.data() + 8, &ulDataBytes, 4);
        vecPayload.resize(12 + ulDataBytes);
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
    }
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(),
                      true);
    pcMessage->m_bNoRepeatCheck = true;
    pcMessage->m_ulTimeout = ulTimeout;
    if (ulMessageID == SET_PRESET_DATA_BLOCK)
    {
        pcMessage->m_ulEchoWords = 2;
        pcMessage->m_ulLeastReplyBytes = 8;
    }
    return pcMessage;
}

// Reads the blocks a section walk hands over from the data on, each from its slot in its own form. Each is held to
// its ranges, and m_pvecHeld, where given, notes each block the hold changes; with m_bAsSent the blocks keep what the
// unit sent, for a scratch image whose values are held one by one as they are applied.
struct CSectionBlockReader
{
    const uint8_t* m_pchData;
    HeldBlockNotes* m_pvecHeld = nullptr;
    bool m_bAsSent = false;

    void operator()(CProcObj& cBlock, uint32_t ulSlot, bool bXover)
    {
        if (bXover)
            static_cast<CFilterObj&>(cBlock).ulReadXoverBlock(m_pchData, ulSlot);
        else
            cBlock.ulReadBlock(m_pchData, ulSlot);
        if (!m_bAsSent)
            bHoldBlockNoting(cBlock, m_pvecHeld);
        m_pchData += ulSlot;
    }
};
