#pragma once

#include "devsim/CSimFirmwareReceiver.h"
#include "devsim/CSimUnit.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The Gir side of a simulated unit: 40 page slots, each empty or holding one page record as the panel stores
// it ({u32 record length, u32 slot, u32 kind, char[60] name, the kind's fields}), served and changed by:
// - GET_PRESET_DIRECTORY: {u32 40, one used byte per slot}.
// - GET_PRESET_DATA {u32 slot}: {slot, the record}; an empty slot is only acknowledged.
// - STORE_PRESET {record, 4 zero bytes}: the record goes to the slot it names (its length word decides its end).
// - DELETE_PRESET {u32 slot}: empties the slot.
// - SET_DEVICE_NAME {u32 50, char[50]}, SET_DISPLAY_SETTINGS (8 bytes) and SET_LOCK_CODE {u32}: change the
//   device information at offsets 0, 84 and 76.
// - CONTROL_PANEL_SET_BITMAP {u32 block n, 64 pixel words}: the words go to picture row n / 2 from the bottom,
//   columns (n mod 2) x 64 on; the answer is {u32 n}, which asks for the next block.
// - the firmware upload, as every family's unit takes it (CSimFirmwareReceiver).
// Everything else, and requests too short or naming no slot, are only acknowledged.
class CSimGirUnit
{
public:
    static constexpr uint32_t NUM_SLOTS = 40;
    static constexpr uint32_t INFO_SIZE = 108;
    static constexpr uint32_t PICTURE_SIZE = 128;
    using CPages = std::array<std::vector<uint8_t>, NUM_SLOTS>;

    // Installs the handlers on the unit, which must outlive this object or be stopped first.
    explicit CSimGirUnit(CSimUnit& cUnit);
    CSimGirUnit(const CSimGirUnit&) = delete;
    CSimGirUnit& operator=(const CSimGirUnit&) = delete;

    CPages cPages() const;
    void vSetPages(const CPages& cPages);

    // Whether a type code names a Gir panel.
    static bool bIsGirType(uint32_t ulTypeCode) { return ulTypeCode == 401; }
    // The 108-byte device information: name, MAC at 52, firmware version at 60, display time-outs of 10 s.
    static std::vector<uint8_t> achDeviceInfo(const std::string& strName, const std::array<uint8_t, 6>& aucMAC,
                                              uint32_t ulFirmwareVersion);

    // The picture's pixel words (0xAARRGGBB), rows from the top; all 0 until blocks arrive.
    std::vector<uint32_t> aulPicture() const;
    // The lock word the application last set.
    uint32_t ulLockWord() const;
    CSimFirmwareReceiver& cFirmware() { return m_cFirmware; }

private:
    std::vector<CSimRecord> cPageList(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPage(const CSimRecord& cRequest);
    std::vector<CSimRecord> cStorePage(const CSimRecord& cRequest);
    std::vector<CSimRecord> cDeletePage(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPictureBlock(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetInfo(const CSimRecord& cRequest, uint32_t ulOffset, uint32_t ulSkip, uint32_t ulCount);

    CSimUnit& m_cUnit;
    mutable std::mutex m_cMutex;
    CPages m_cPages;
    std::vector<uint32_t> m_aulPicture = std::vector<uint32_t>(PICTURE_SIZE * PICTURE_SIZE, 0);
    CSimFirmwareReceiver m_cFirmware;
};
