/*
 * Fixes the numbers that say what a record is about: the special values of its channel word, the
 * payload word of an acknowledgement, and the message ids that families share. Nothing here runs;
 * the code that builds a record and the code that reads it agree only by using the same constant.
 * The constants are compile-time values, so they can serve as case labels in a switch.
 */
#pragma once

#include <cstdint>

// Header word 0 of a record: an audio channel from 0, or one of these.
inline constexpr int32_t DEVICE_LEVEL_CHANNEL = -1;
// Both special values lie below 0, so they cannot clash with an audio channel, which counts from
// 0. Keep the word signed: read as uint32_t, -2 becomes 4294967294 and looks like a very large
// channel number.
inline constexpr int32_t NO_AUDIO_CHANNEL = -2;

// The payload word of an acknowledgement record.
inline constexpr uint32_t ACK_PAYLOAD_WORD = 2222;

// Device-level message ids shared by every family. Ids 124, 144, 152, 154 and 177 to 187 carry no name; the
// family that uses one writes the number where it builds or reads the record.
inline constexpr uint32_t START_FIRMWARE_LOAD = 100;
inline constexpr uint32_t SEND_FIRMWARE_BLOCK = 101;
inline constexpr uint32_t FINISH_FIRMWARE_LOAD = 102;
inline constexpr uint32_t FIRMWARE_LOAD_ERROR = 103;
// Ids are not contiguous. The numbers 105 to 107, 109 and 110 have neither a name nor a place in
// the list of unnamed ids above, so a gap here does not prove that a number is free.
inline constexpr uint32_t GET_DEVICE_INFO = 104;
inline constexpr uint32_t REBOOT_DEVICE = 108;
inline constexpr uint32_t METER_DATA = 111;
inline constexpr uint32_t FLASH_ID = 112;
inline constexpr uint32_t SET_DEVICE_NAME = 113;
inline constexpr uint32_t STORE_PRESET = 114;
inline constexpr uint32_t RECALL_PRESET = 115;
inline constexpr uint32_t DELETE_PRESET = 116;
inline constexpr uint32_t SET_PRESET_NAME = 117;
inline constexpr uint32_t GET_PRESET_DIRECTORY = 118;
inline constexpr uint32_t GET_PRESET_INFO = 119;
inline constexpr uint32_t GET_PRESET_DATA = 120;
inline constexpr uint32_t SET_SAMPLE_RATE = 121;
inline constexpr uint32_t SET_CHANNEL_NAMES = 122;
inline constexpr uint32_t SET_GLOBAL_MUTE = 123;
inline constexpr uint32_t SET_MEMORY_INFO = 125;
inline constexpr uint32_t SET_PRESET_DATA_BLOCK = 126;
inline constexpr uint32_t SET_LINKS = 127;
inline constexpr uint32_t DEVICE_STATUS = 128;
inline constexpr uint32_t SET_CAL_INFO = 129;
inline constexpr uint32_t SET_AES_SETUP = 130;
inline constexpr uint32_t SET_LOCK_CODE = 131;
inline constexpr uint32_t SET_NEW_XOVER = 132;
inline constexpr uint32_t SET_LOCK_FLAGS = 133;
inline constexpr uint32_t SET_PRESET_RECALL_FLAGS = 134;
inline constexpr uint32_t CONTROL_PANEL_ITEM = 135;
inline constexpr uint32_t CONTROL_PANEL_GET_GAINS = 136;
inline constexpr uint32_t CONTROL_PANEL_SET_BITMAP = 137;
inline constexpr uint32_t SET_DISPLAY_SETTINGS = 138;
inline constexpr uint32_t CONTROL_PANEL_GET_MUTES = 139;
inline constexpr uint32_t GET_CURRENT_SETTINGS_SECTION = 140;
inline constexpr uint32_t GET_MODE_BYTES = 141;
inline constexpr uint32_t SET_MODE_BYTES = 142;
inline constexpr uint32_t SET_FIR_CONFIG = 146;
inline constexpr uint32_t SET_FIR_DATA_BLOCK = 147;
// A set id and its get id have no fixed distance or order: FIR data blocks use 147 and 149, FIR
// names 150 and 151, while mode bytes have the get first, 141 before 142. Neither id can be
// computed from the other.
inline constexpr uint32_t GET_FIR_DATA_BLOCK = 149;
inline constexpr uint32_t SET_FIR_NAMES = 150;
inline constexpr uint32_t GET_FIR_NAMES = 151;
inline constexpr uint32_t GET_NETWORK_CHANNEL_NAMES = 153;
inline constexpr uint32_t START_REMOTE_FILE_STORE = 158;
inline constexpr uint32_t SEND_REMOTE_FILE_BLOCK = 159;
inline constexpr uint32_t FINISH_REMOTE_FILE_STORE = 160;
inline constexpr uint32_t GET_REMOTE_FILE_INFO = 161;
inline constexpr uint32_t GET_REMOTE_FILE_BLOCK = 162;
inline constexpr uint32_t SET_PAGE_INFO = 163;
inline constexpr uint32_t GET_USER_INFO = 164;
inline constexpr uint32_t SET_USER_INFO = 165;
inline constexpr uint32_t GET_DATE_TIME = 166;
inline constexpr uint32_t SET_DATE_TIME = 167;
inline constexpr uint32_t GET_RTC_STATUS = 168;
inline constexpr uint32_t SET_EVE_FLASH = 169;
inline constexpr uint32_t TIMED_PRESET_STATUS = 170;
inline constexpr uint32_t SET_TIMED_PRESET_HEADER = 171;
inline constexpr uint32_t GET_TIMED_PRESET = 172;
inline constexpr uint32_t SET_TIMED_PRESET = 173;
inline constexpr uint32_t SET_RTC_FREQUENCY = 174;
inline constexpr uint32_t CONTROL_PANEL_SET_LOGO_BITMAP = 175;
inline constexpr uint32_t SET_REMOTE_FILE_INFO = 176;
inline constexpr uint32_t SET_IP_CONFIG = 188;
// Far beyond the run of 100 to 188, as is ACK, so a lookup array sized for that run would not
// cover these two.
inline constexpr uint32_t KEEP_ALIVE = 1066;
// Equal in number to ACK_PAYLOAD_WORD but a different word of the record; changing one constant
// leaves the other as it was.
inline constexpr uint32_t ACK = 2222;
