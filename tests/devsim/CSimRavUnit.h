#pragma once

#include "devsim/CSimRavDeviceInfo.h"
#include "devsim/CSimRavImage.h"
#include "devsim/CSimUnit.h"

#include <boost/asio/ip/udp.hpp>

#include <cstdint>
#include <mutex>
#include <vector>

// The Rav side of a simulated unit: serves its settings image and takes the application's writes into it.
// - GET_PRESET_DIRECTORY: {u32 100, one stored flag per preset 1 to 100}.
// - GET_PRESET_INFO {u32 n}: {u32 n, u32 0, the 256 bytes of memory information of set n}.
// - GET_PRESET_DATA {u32 preset index from 0, u32 section}: {index, section, u32 byte count, the section}.
// - GET_DEVICE_INFO on channel c with block -1: the channel record of c.
// - SET_MEMORY_INFO {u32 set, u32 256, bytes} and SET_PRESET_DATA_BLOCK {u32 set, u32 section, u32 byte count,
//   bytes} replace that part of the set (a write to a preset stores it); the first is acknowledged, the second
//   answered {set, section}.
// - STORE_PRESET {u32 index from 0, u32 221, record}, RECALL_PRESET {u32 index}, DELETE_PRESET {u32 index},
//   SET_PRESET_NAME {u32 index, u32 64, name} and SET_PRESET_RECALL_FLAGS {u32 index, u32 flags} act on the
//   image as the unit's own preset buttons would; a recall also becomes the current preset of the device
//   information. SET_SAMPLE_RATE {u32 Hz}, SET_LOCK_CODE {u32 PIN | mode << 16}, SET_LOCK_FLAGS {u32} and
//   SET_AES_SETUP {u32, low byte the mode bits} change the device information. All are acknowledged.
// - SET_DEVICE_NAME {u32 50, the name in 50 bytes} renames the unit in its device information; SET_CHANNEL_NAMES
//   {u32 145, twelve 12-byte names, routing mode} and SET_LINKS {twelve link masks} change the current memory
//   information. All are acknowledged.
// - Channel edit records of every block are applied to the current settings (CSimRavImage), and acknowledged.
// - START_FIRMWARE_LOAD {u32 length, u32 7} answers {u32 error code}; each SEND_FIRMWARE_BLOCK (block field = block
//   number from 0, up to 512 bytes) answers {u32 error code}, the blocks in order making the received image;
//   FINISH_FIRMWARE_LOAD answers with an empty payload; REBOOT_DEVICE is only recorded. The firmware plan
//   injects an error code at the start or at one block, or silence from one block on.
// Requests whose payload is too short or names nothing the image holds are only acknowledged.
struct CSimFirmwarePlan
{
    uint32_t m_ulStartError = 0;
    int64_t m_lErrorBlock = -1;
    uint32_t m_ulBlockError = 0;
    int64_t m_lSilentFromBlock = -1;
};
class CSimRavUnit
{
public:
    // Installs the handlers on the unit, which must outlive this object or be stopped first.
    explicit CSimRavUnit(CSimUnit& cUnit);
    ~CSimRavUnit();
    CSimRavUnit(const CSimRavUnit&) = delete;
    CSimRavUnit& operator=(const CSimRavUnit&) = delete;

    CSimUnit& cUnit() { return m_cUnit; }
    CSimRavImage cImage() const;
    void vSetImage(const CSimRavImage& cImage);

    // METER_DATA with the words as payload.
    void vSendMeters(const boost::asio::ip::udp::endpoint& cTo, const std::vector<uint32_t>& aulWords);
    // The channel record of the current settings, unasked, as the unit sends it after a change on its panel.
    void vSendChannelRecord(const boost::asio::ip::udp::endpoint& cTo, uint32_t ulChannel);

    void vSetFirmwarePlan(const CSimFirmwarePlan& cPlan);
    // The firmware bytes taken so far, and whether the unit was told to reboot.
    std::vector<uint8_t> achFirmware() const;
    bool bRebooted() const;
    // FIRMWARE_LOAD_ERROR {u32 code}, unasked.
    void vSendFirmwareError(const boost::asio::ip::udp::endpoint& cTo, uint32_t ulCode);

    // A recall made on the unit's front panel: applied, then reported as RECALL_PRESET {u32 index from 0}.
    void vRecallFromFrontPanel(const boost::asio::ip::udp::endpoint& cTo, uint32_t ulIndex);

    // The answer to a GET_PRESET_DATA request, for a handler that changes it on its way out.
    std::vector<CSimRecord> cPresetData(const CSimRecord& cRequest);

private:
    std::vector<CSimRecord> cPresetDirectory(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetMemoryInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetSection(const CSimRecord& cRequest);
    std::vector<CSimRecord> cChannel(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetCommand(const CSimRecord& cRequest);
    std::vector<CSimRecord> cDeviceInfoCommand(const CSimRecord& cRequest);
    std::vector<CSimRecord> cNamesCommand(const CSimRecord& cRequest);
    void vRecall(uint32_t ulIndex);
    std::vector<CSimRecord> cFirmware(const CSimRecord& cRequest);

    CSimUnit& m_cUnit;
    mutable std::mutex m_cMutex;
    CSimRavImage m_cImage;
    CSimFirmwarePlan m_cFirmwarePlan;
    std::vector<uint8_t> m_achFirmware;
    uint32_t m_ulNextFirmwareBlock = 0;
    bool m_bRebooted = false;
};
