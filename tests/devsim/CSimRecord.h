#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Wire constants of the device protocol as a unit sees them.
inline constexpr uint16_t SIM_DISCOVERY_PORT = 7076;
inline constexpr uint16_t SIM_DEVICE_PORT = 7077;
inline constexpr int32_t SIM_DEVICE_CHANNEL = -1;
inline constexpr int32_t SIM_NO_CHANNEL = -2;
// Message ids, written out here rather than taken from the program, so that a wrong id in the program shows as a
// unit that does not answer.
inline constexpr uint32_t SIM_MSG_START_FIRMWARE_LOAD = 100;
inline constexpr uint32_t SIM_MSG_SEND_FIRMWARE_BLOCK = 101;
inline constexpr uint32_t SIM_MSG_FINISH_FIRMWARE_LOAD = 102;
inline constexpr uint32_t SIM_MSG_FIRMWARE_LOAD_ERROR = 103;
inline constexpr uint32_t SIM_MSG_GET_DEVICE_INFO = 104;
inline constexpr uint32_t SIM_MSG_REBOOT_DEVICE = 108;
inline constexpr uint32_t SIM_MSG_METER_DATA = 111;
inline constexpr uint32_t SIM_MSG_SET_DEVICE_NAME = 113;
inline constexpr uint32_t SIM_MSG_STORE_PRESET = 114;
inline constexpr uint32_t SIM_MSG_RECALL_PRESET = 115;
inline constexpr uint32_t SIM_MSG_DELETE_PRESET = 116;
inline constexpr uint32_t SIM_MSG_SET_PRESET_NAME = 117;
inline constexpr uint32_t SIM_MSG_GET_PRESET_DIRECTORY = 118;
inline constexpr uint32_t SIM_MSG_GET_PRESET_INFO = 119;
inline constexpr uint32_t SIM_MSG_GET_PRESET_DATA = 120;
inline constexpr uint32_t SIM_MSG_SET_SAMPLE_RATE = 121;
inline constexpr uint32_t SIM_MSG_SET_CHANNEL_NAMES = 122;
inline constexpr uint32_t SIM_MSG_SET_MEMORY_INFO = 125;
inline constexpr uint32_t SIM_MSG_SET_PRESET_DATA_BLOCK = 126;
inline constexpr uint32_t SIM_MSG_SET_LINKS = 127;
inline constexpr uint32_t SIM_MSG_SET_AES_SETUP = 130;
inline constexpr uint32_t SIM_MSG_SET_LOCK_CODE = 131;
inline constexpr uint32_t SIM_MSG_SET_NEW_XOVER = 132;
inline constexpr uint32_t SIM_MSG_SET_LOCK_FLAGS = 133;
inline constexpr uint32_t SIM_MSG_SET_PRESET_RECALL_FLAGS = 134;
inline constexpr uint32_t SIM_MSG_CONTROL_PANEL_ITEM = 135;
inline constexpr uint32_t SIM_MSG_CONTROL_PANEL_SET_BITMAP = 137;
inline constexpr uint32_t SIM_MSG_SET_DISPLAY_SETTINGS = 138;
inline constexpr uint32_t SIM_MSG_GET_CURRENT_SETTINGS_SECTION = 140;
inline constexpr uint32_t SIM_MSG_GET_MODE_BYTES = 141;
inline constexpr uint32_t SIM_MSG_SET_FIR_CONFIG = 146;
inline constexpr uint32_t SIM_MSG_SET_FIR_DATA_BLOCK = 147;
inline constexpr uint32_t SIM_MSG_GET_FIR_DATA_BLOCK = 149;
inline constexpr uint32_t SIM_MSG_SET_FIR_NAMES = 150;
inline constexpr uint32_t SIM_MSG_GET_FIR_NAMES = 151;
inline constexpr uint32_t SIM_MSG_GET_NETWORK_CHANNEL_NAMES = 153;
inline constexpr uint32_t SIM_MSG_START_REMOTE_FILE_STORE = 158;
inline constexpr uint32_t SIM_MSG_SEND_REMOTE_FILE_BLOCK = 159;
inline constexpr uint32_t SIM_MSG_FINISH_REMOTE_FILE_STORE = 160;
inline constexpr uint32_t SIM_MSG_GET_REMOTE_FILE_INFO = 161;
inline constexpr uint32_t SIM_MSG_GET_REMOTE_FILE_BLOCK = 162;
inline constexpr uint32_t SIM_MSG_SET_PAGE_INFO = 163;
inline constexpr uint32_t SIM_MSG_GET_USER_INFO = 164;
inline constexpr uint32_t SIM_MSG_SET_USER_INFO = 165;
inline constexpr uint32_t SIM_MSG_GET_DATE_TIME = 166;
inline constexpr uint32_t SIM_MSG_SET_DATE_TIME = 167;
inline constexpr uint32_t SIM_MSG_GET_RTC_STATUS = 168;
inline constexpr uint32_t SIM_MSG_SET_EVE_FLASH = 169;
inline constexpr uint32_t SIM_MSG_TIMED_PRESET_STATUS = 170;
inline constexpr uint32_t SIM_MSG_SET_TIMED_PRESET_HEADER = 171;
inline constexpr uint32_t SIM_MSG_GET_TIMED_PRESET = 172;
inline constexpr uint32_t SIM_MSG_SET_TIMED_PRESET = 173;
inline constexpr uint32_t SIM_MSG_CONTROL_PANEL_SET_LOGO_BITMAP = 175;
inline constexpr uint32_t SIM_MSG_SET_REMOTE_FILE_INFO = 176;
inline constexpr uint32_t SIM_MSG_GET_MODULE_INFO = 177;
inline constexpr uint32_t SIM_MSG_SET_MODULE_INFO = 178;
inline constexpr uint32_t SIM_MSG_GET_CHANNEL_DATA = 179;
inline constexpr uint32_t SIM_MSG_SET_CHANNEL_DATA = 180;
inline constexpr uint32_t SIM_MSG_GET_CHANNEL_LIMITS = 181;
inline constexpr uint32_t SIM_MSG_SET_CHANNEL_LIMITS = 182;
inline constexpr uint32_t SIM_MSG_GET_MODULE_SOURCES = 183;
inline constexpr uint32_t SIM_MSG_SET_MODULE_SOURCES = 184;
inline constexpr uint32_t SIM_MSG_GET_SOURCE_SELECTS = 185;
inline constexpr uint32_t SIM_MSG_SET_SOURCE_SELECTS = 186;
inline constexpr uint32_t SIM_MSG_SET_IP_CONFIG = 188;
inline constexpr uint32_t SIM_MSG_KEEP_ALIVE = 1066;
// The block word of a request for a whole channel or every block.
inline constexpr uint32_t SIM_ALL_BLOCKS = 0xFFFFFFFF;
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
    // Writes the word little-endian over the four bytes at pchAt.
    static void vPutWord(uint8_t* pchAt, uint32_t ulWord);
    static std::vector<uint8_t> achWord(uint32_t ulWord);
    template <typename TBytes> static void vAppendBytes(std::vector<uint8_t>& achOut, const TBytes& achIn)
    {
        achOut.insert(achOut.end(), achIn.begin(), achIn.end());
    }
};
