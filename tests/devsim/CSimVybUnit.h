#pragma once

#include "devsim/CSimUnit.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The Vyb side of a simulated unit: a page table of 100 words, 100 pane slots each empty or holding one pane record
// as the panel stores it ({u32 record length, u32 slot, u32 kind, u32 colour, char[60] name, the kind's fields}),
// ten users, ten timed preset records, a clock and the files uploaded to it, served and changed by:
// - GET_PRESET_DIRECTORY: {u32 100, the 100 page words}; SET_PAGE_INFO {u32 400, 100 words} replaces them.
// - GET_PRESET_DATA {u32 slot}: {slot, the record}; an empty slot is only acknowledged. STORE_PRESET {record}: the
//   record goes to the slot it names (its length word decides its end).
// - GET_USER_INFO: {u32 count, 10 entries of {char[32] name, int32 PIN}}; SET_USER_INFO {u32 364, the same}.
// - TIMED_PRESET_STATUS: {u32 10, per timed preset 1 when it holds a record, else 0}. GET_TIMED_PRESET {u32 index}:
//   the record {u32 index, 4 schedule bytes, char[60] name, u32 n, n x {MAC, u32 preset}}. SET_TIMED_PRESET stores
//   one; SET_TIMED_PRESET_HEADER {u32 10, ten flag words} keeps the flags.
// - GET_DATE_TIME: {u32 year, month, day, hour, minute, second} of the local time plus the clock's offset;
//   SET_DATE_TIME {u32 13, year, ...} sets the offset to 0. GET_RTC_STATUS: {u32 status}.
// - CONTROL_PANEL_SET_BITMAP, CONTROL_PANEL_SET_LOGO_BITMAP, SET_EVE_FLASH {u32 block, u32 count, u32 used, 1024
//   bytes}: block i's used bytes go to the file at i x 1024; answered {u32 0}, or {u32 -1} for a block set to fail.
// - SET_DEVICE_NAME {u32 50, char[50]}, SET_DISPLAY_SETTINGS (20 bytes), SET_LOCK_CODE {u32} and SET_IP_CONFIG (6
//   bytes): change the device information at offsets 0, 84, 76 and 104.
// Everything else, and requests too short or naming no slot or index, are only acknowledged.
class CSimVybUnit
{
public:
    static constexpr uint32_t NUM_SLOTS = 100;
    static constexpr uint32_t NUM_TIMED_PRESETS = 10;
    static constexpr uint32_t INFO_SIZE = 116;
    static constexpr uint32_t USERS_SIZE = 360;
    using CPanes = std::array<std::vector<uint8_t>, NUM_SLOTS>;
    using CPageTable = std::array<uint32_t, NUM_SLOTS>;
    using CTimedPresets = std::array<std::vector<uint8_t>, NUM_TIMED_PRESETS>;

    // Installs the handlers on the unit, which must outlive this object or be stopped first.
    explicit CSimVybUnit(CSimUnit& cUnit);
    CSimVybUnit(const CSimVybUnit&) = delete;
    CSimVybUnit& operator=(const CSimVybUnit&) = delete;

    CPanes cPanes() const;
    CPageTable cPageTable() const;
    // The user count and the ten entries.
    std::vector<uint8_t> achUsers() const;
    CTimedPresets cTimedPresets() const;
    std::array<uint32_t, NUM_TIMED_PRESETS> cTimedPresetFlags() const;
    // The file uploaded with the message id as the blocks so far assemble it.
    std::vector<uint8_t> achUpload(uint32_t ulMessageID) const;
    void vSetPanes(const CPageTable& cPageTable, const CPanes& cPanes);
    void vSetUsers(const std::vector<uint8_t>& achUsers);
    void vSetTimedPresets(const CTimedPresets& cTimedPresets);
    void vSetClockOffset(int32_t lSeconds);
    int32_t lClockOffset() const;
    void vSetRTCStatus(uint32_t ulStatus);
    // The upload block of that index is answered with -1.
    void vFailUploadBlock(uint32_t ulMessageID, uint32_t ulBlock);

    // Whether a type code names a Vyb panel.
    static bool bIsVybType(uint32_t ulTypeCode) { return ulTypeCode >= 405 && ulTypeCode <= 407; }
    // The 116-byte device information: name, MAC at 52, firmware version at 60, the display defaults.
    static std::vector<uint8_t> achDeviceInfo(const std::string& strName, const std::array<uint8_t, 6>& aucMAC,
                                              uint32_t ulFirmwareVersion);

private:
    std::vector<CSimRecord> cPageList(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPane(const CSimRecord& cRequest);
    std::vector<CSimRecord> cStorePane(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetPageTable(const CSimRecord& cRequest);
    std::vector<CSimRecord> cUsers(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetUsers(const CSimRecord& cRequest);
    std::vector<CSimRecord> cTimedPresetStatus(const CSimRecord& cRequest);
    std::vector<CSimRecord> cTimedPreset(const CSimRecord& cRequest);
    std::vector<CSimRecord> cStoreTimedPreset(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetTimedPresetHeader(const CSimRecord& cRequest);
    std::vector<CSimRecord> cDateTime(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetDateTime(const CSimRecord& cRequest);
    std::vector<CSimRecord> cUploadBlock(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetInfo(const CSimRecord& cRequest, uint32_t ulOffset, uint32_t ulSkip, uint32_t ulCount);
    static CSimRecord cAnswer(const CSimRecord& cRequest, std::vector<uint8_t> achPayload);

    CSimUnit& m_cUnit;
    mutable std::mutex m_cMutex;
    CPageTable m_cPageTable{};
    CPanes m_cPanes;
    std::vector<uint8_t> m_achUsers = std::vector<uint8_t>(4 + USERS_SIZE, 0);
    CTimedPresets m_cTimedPresets;
    std::array<uint32_t, NUM_TIMED_PRESETS> m_cTimedPresetFlags{};
    int32_t m_lClockOffset = 0;
    uint32_t m_ulRTCStatus = 1;
    std::map<uint32_t, std::vector<uint8_t>> m_cUploads;
    std::map<uint32_t, uint32_t> m_cFailingBlocks;
};
