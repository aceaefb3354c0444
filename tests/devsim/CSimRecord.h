#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Wire constants of the device protocol as a unit sees them.
inline constexpr uint16_t SIM_DISCOVERY_PORT = 7076;
inline constexpr uint16_t SIM_DEVICE_PORT = 7077;
inline constexpr int32_t SIM_DEVICE_CHANNEL = -1;
inline constexpr int32_t SIM_NO_CHANNEL = -2;
inline constexpr uint32_t SIM_MSG_GET_DEVICE_INFO = 104;
inline constexpr uint32_t SIM_MSG_KEEP_ALIVE = 1066;
inline constexpr uint32_t SIM_ACK_WORD = 2222;
inline constexpr uint32_t SIM_HEADER_SIZE = 16;
inline constexpr uint32_t SIM_MAX_PAYLOAD = 4096;

// One record: four little-endian header words (channel, block, message id, payload length), then the payload.
struct CSimRecord
{
    int32_t m_lChannel = SIM_DEVICE_CHANNEL;
    uint32_t m_ulBlock = 0;
    uint32_t m_ulMessageID = 0;
    std::vector<uint8_t> m_achPayload;

    bool operator==(const CSimRecord&) const = default;

    void vAppendTo(std::vector<uint8_t>& achOut) const;
    std::vector<uint8_t> achBytes() const;

    // The acknowledgement of a record: same channel, block and id, payload the word 2222.
    static CSimRecord cAckFor(const CSimRecord& cRequest);

    // The whole records from the start of a datagram, in order. The walk stops at a record that runs past the end
    // or states a payload longer than a unit accepts; such a record and anything behind it are not returned.
    static std::vector<CSimRecord> cParseRecords(const uint8_t* pchData, size_t ulSize);

    static uint32_t ulReadWord(const uint8_t* pchData);
    static void vAppendWord(std::vector<uint8_t>& achOut, uint32_t ulWord);
};
