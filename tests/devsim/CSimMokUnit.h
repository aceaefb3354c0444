#pragma once

#include "devsim/CSimFirmwareReceiver.h"
#include "devsim/CSimMokImage.h"
#include "devsim/CSimUnit.h"

#include <array>
#include <mutex>
#include <vector>

// The Mok side of a simulated unit: serves its settings image and takes the application's writes into it.
// - GET_PRESET_DIRECTORY: {u32 100, one stored flag per preset 1 to 100}.
// - GET_PRESET_INFO {u32 n}: {u32 n, u32 0, the 256 bytes of memory information of set n}.
// - GET_PRESET_DATA {u32 preset index from 0, u32 section}: {index, section, u32 byte count, the section}.
// - GET_FIR_DATA_BLOCK {u32 set, u32 block}: {set, block, u32 256, the block's 1024 bytes, zero when not held}.
// - GET_FIR_NAMES {u32 set}: {set, the 512 bytes of names}.
// - SET_MEMORY_INFO {u32 set, u32 256, bytes}: replaces the set's memory information; acknowledged.
// - SET_PRESET_DATA_BLOCK {u32 set, u32 section, u32 byte count, bytes}: replaces the section; answered
//   {set, section}.
// - SET_FIR_DATA_BLOCK {u32 set, u32 block, 1024 bytes}: keeps the block under its number; answered {set}.
// - SET_FIR_NAMES {u32 set, 512 bytes}: replaces the names; answered {set}.
// - SET_FIR_CONFIG {u32 set, 22 bytes}: replaces the configuration; answered {0}. A configuration of FIR off
//   (mode 0) drops the set's blocks and names.
// - A channel request {channel n, block 0xFFFFFFFF, GET_DEVICE_INFO}: the channel's whole record, as set with
//   vSetChannelRecord or else laid out from the current settings (CSimMokImage::achChannelRecord). Edit records of
//   every block change the current settings (CSimMokImage::bApplyParameterRecord); all are acknowledged.
// - STORE_PRESET {u32 index, u32 221, name, channel names, link masks, routing mode}: the current settings become
//   preset index + 1 under that header (CSimMokImage::bStore); RECALL_PRESET {u32 index}: a stored preset is recalled
//   as its recall flags say (CSimMokImage::bRecall);
//   DELETE_PRESET {u32 index}; SET_PRESET_NAME {u32 index, u32 64, name}; SET_PRESET_RECALL_FLAGS {u32 index,
//   u32 flags}. All are acknowledged.
// - SET_LOCK_CODE {u32 PIN | mode << 16} and SET_LOCK_FLAGS {u32} change the device information; the lock code is
//   confirmed with the unit's own SET_LOCK_CODE record, the flags acknowledged.
// - SET_DEVICE_NAME {u32 50, the name in 50 bytes} renames the unit in its device information; SET_CHANNEL_NAMES
//   {u32 145, twelve 12-byte names, routing mode} and SET_LINKS {twelve link masks} change the current memory
//   information. All are acknowledged.
// - The firmware upload, as every family's unit takes it (CSimFirmwareReceiver).
// A write to a preset stores it. Requests whose payload does not have the layout, or that name a set or section
// the image does not hold, are only acknowledged.
class CSimMokUnit
{
public:
    // Installs the handlers on the unit, which must outlive this object or be stopped first. The unit holds its
    // factory settings until given others, as a real unit does: an all-zero image holds times and ratios no unit
    // reports.
    explicit CSimMokUnit(CSimUnit& cUnit);
    ~CSimMokUnit();
    CSimMokUnit(const CSimMokUnit&) = delete;
    CSimMokUnit& operator=(const CSimMokUnit&) = delete;

    CSimUnit& cUnit() { return m_cUnit; }
    CSimMokImage cImage() const;
    void vSetImage(const CSimMokImage& cImage);
    // The whole record (464 bytes in the unit's channel layout) a channel request for channel 0 to 11 answers with.
    void vSetChannelRecord(uint32_t ulChannel, std::vector<uint8_t> achRecord);
    // The unit's side of a firmware upload.
    CSimFirmwareReceiver& cFirmware() { return m_cFirmware; }

private:
    std::vector<CSimRecord> cPresetDirectory(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetData(const CSimRecord& cRequest);
    std::vector<CSimRecord> cFIRBlock(const CSimRecord& cRequest);
    std::vector<CSimRecord> cFIRNames(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetMemoryInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetSection(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetFIRBlock(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetFIRNames(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetFIRConfig(const CSimRecord& cRequest);
    std::vector<CSimRecord> cChannel(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetCommand(const CSimRecord& cRequest);
    std::vector<CSimRecord> cLock(const CSimRecord& cRequest);
    std::vector<CSimRecord> cNames(const CSimRecord& cRequest);

    CSimUnit& m_cUnit;
    mutable std::mutex m_cMutex;
    CSimMokImage m_cImage = CSimMokImage::cFactorySettings();
    std::array<std::vector<uint8_t>, 12> m_cChannelRecords;
    CSimFirmwareReceiver m_cFirmware;
};
