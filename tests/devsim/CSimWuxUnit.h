#pragma once

#include "devsim/CSimFirmwareReceiver.h"
#include "devsim/CSimUnit.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The Wux side of a simulated unit (eight inputs, eight outputs, eight module slots, 100 presets). Per settings
// set (0 the current settings, n = 1 to 100 the preset of index n - 1) it keeps every section the application
// writes as the raw bytes behind the message's leading words, and serves them back:
// - SET_MEMORY_INFO {u32 n, u32 300, record}; SET_CHANNEL_DATA {u32 c, u32 n, u32 count, blocks};
//   SET_CHANNEL_LIMITS {u32 c, u32 n, u32 count, limits} of outputs c = 8-15; SET_MODULE_INFO {u32 m, u32 n,
//   u32 count, record}; SET_MODULE_SOURCES {u32 m, u32 n, u32 24, blocks}; SET_SOURCE_SELECTS {u32 n, u32 256,
//   blocks}; SET_FIR_CONFIG {u32 n, 22 bytes}; SET_FIR_DATA_BLOCK {u32 o, u32 n, u32 b, 1,020 bytes};
//   SET_FIR_NAMES {u32 n, 512 bytes}. Each replaces that part of the set; a write to a preset makes it present;
//   a channel record taken is answered with the status word 0, all else is acknowledged.
// - GET_SOURCE_SELECTS {u32 n}: {n, 256, the 32 blocks of set n}.
// - GET_PRESET_DIRECTORY: {u32 100, one present byte per preset}; GET_PRESET_INFO {u32 n}: {n, 0, the record};
//   GET_PRESET_DATA {u32 p, u32 c}: {p, c, u32 count, channel c of set p + 1}; GET_CHANNEL_LIMITS {u32 c, u32 n},
//   GET_MODULE_INFO {u32 m, u32 n}: their words, u32 count and the bytes; GET_MODULE_SOURCES {u32 m, u32 n}:
//   {m, n, the 24 bytes}; GET_FIR_DATA_BLOCK {u32 o, u32 n, u32 b}: {o, n, b, 256, the 1,020 bytes and 4 zero
//   bytes}; GET_FIR_NAMES {u32 n}: {n, the 512 bytes}.
// - GET_CHANNEL_DATA {u32 c}: the unit's own record of current channel c (achChannelRecord), laid out from the
//   blocks it holds for the channel; a record set with vSetChannelRecord stands in for it until the unit takes the
//   channel's blocks (SET_CHANNEL_DATA {c, 0} or a new image), and a fresh unit gives achFreshChannelRecord.
// - Edit records of current channels change the blocks held (block = object code): gains (0, 14 bytes {level, flags,
//   lock, second level, third level}), mixer gains (1, 22 bytes with the entry in the second word, 14 for entry 0
//   addressed without index words), delays (2, 9 bytes {delay, second delay, lock}), filters (3: a band's 26 bytes
//   {gain, frequency, Q, type, index, bypass, position, status} for index 0-7 of an input or 0-15 of an output, a
//   crossover filter's 22 {gain, frequency, Q, type, index, bypass, lock} for the input's filter 8 or an output's
//   high-pass 16 and low-pass 17), input compressors (5, 21 bytes), input dynamic bands (6, 47 bytes with the band
//   first), output limiters (16, the 46 bytes of the dual-band block) and source selects (17, {index, source,
//   type}). A module slot's gain {GUID, level, flags} and delay {GUID, delay, second delay, lock} on channel -2
//   (block 0 or 2) change the module record of that GUID. Every edit is acknowledged.
// - SET_CHANNEL_NAMES {u32 105, the first 104 bytes of the names table, routing mode} and SET_DEVICE_NAME {u32 50,
//   name} change the current memory information and the device information; both are acknowledged.
// - STORE_PRESET {u32 p, u32 185, name, the first 121 bytes of the channel names} stores the current settings as
//   preset p + 1 under that name, but for the preset's own limits and source selects (a preset stored again keeps its
//   recall flags, a new one gets none, and the current settings take them), answered {p, u32 recall flags, u32 64, the
//   name}; RECALL_PRESET {u32 p} recalls preset p + 1 as its recall flags say (a set bit 1 keeps the inputs, bit 3 the
//   outputs; a clear bit 0 mutes the outputs afterwards), answered {p}; DELETE_PRESET {u32 p} empties it, answered {p};
//   SET_PRESET_NAME {u32 p, u32 64, name} renames it, answered {p, u32 64, the name}; SET_PRESET_RECALL_FLAGS {u32 p,
//   u32 flags} sets its flags, acknowledged.
// - Firmware uploads as CSimFirmwareReceiver answers them.
// - A whole current channel the unit reports on its own (vSendChannelRecord): {channel c, block -1, id 104, the
//   channel's values in the layout of such a record}.
// Requests whose payload is too short, of the wrong size or naming nothing the unit holds are only acknowledged.
class CSimWuxUnit
{
public:
    static constexpr uint32_t NUM_CHANNELS = 16;
    static constexpr uint32_t NUM_OUTPUTS = 8;
    static constexpr uint32_t NUM_MODULE_SLOTS = 8;
    static constexpr uint32_t NUM_PRESETS = 100;
    static constexpr uint32_t MEMORY_INFO_SIZE = 300;
    static constexpr uint32_t SOURCE_SELECTS_SIZE = 256;
    static constexpr uint32_t MODULE_SOURCES_SIZE = 24;
    static constexpr uint32_t FIR_CONFIG_SIZE = 22;
    static constexpr uint32_t FIR_BLOCK_SIZE = 1020;
    static constexpr uint32_t FIR_NAMES_SIZE = 512;

    struct CSettingsSet
    {
        bool m_bPresent = false; // a stored preset; the current settings are always there
        std::vector<uint8_t> m_achMemoryInfo;
        std::array<std::vector<uint8_t>, NUM_CHANNELS> m_cChannels;
        std::array<std::vector<uint8_t>, NUM_OUTPUTS> m_cLimits;
        std::array<std::vector<uint8_t>, NUM_MODULE_SLOTS> m_cModules;
        std::array<std::vector<uint8_t>, NUM_MODULE_SLOTS> m_cModuleSources;
        std::vector<uint8_t> m_achSourceSelects;
        std::vector<uint8_t> m_achFIRConfig;
        std::array<std::array<std::vector<uint8_t>, 4>, NUM_OUTPUTS> m_cFIRBlocks;
        std::vector<uint8_t> m_achFIRNames;

        bool operator==(const CSettingsSet&) const = default;
    };
    using CImage = std::array<CSettingsSet, NUM_PRESETS + 1>;

    // Installs the handlers on the unit, which must outlive this object or be stopped first.
    explicit CSimWuxUnit(CSimUnit& cUnit);
    ~CSimWuxUnit();
    CSimWuxUnit(const CSimWuxUnit&) = delete;
    CSimWuxUnit& operator=(const CSimWuxUnit&) = delete;

    CImage cImage() const;
    // The unit takes the image: its current channels' records are laid out from it from now on.
    void vSetImage(const CImage& cImage);
    // A unit as it leaves the factory: the current settings named "Current Settings" with every block in its factory
    // state (no band added, each output taking the mixer inputs of its own parity), the default limits, module slots
    // and source selects, the channels named "Input A" on and "Output 1" on, no FIR filter; no preset stored, preset
    // n named "Preset n" with those channel names, the default limits and no source chosen.
    static CImage cFactorySettings();
    // The record GET_CHANNEL_DATA answers for channel c whose blocks are as SET_CHANNEL_DATA carries them: {c, 0, 0,
    // level, flags, delay, the bands of 24 bytes from 32, then the input's filter, compressor, dynamic bands and
    // first four matrix entries, or the output's filters, limiter and first four matrix entries}; empty for blocks
    // of the wrong size.
    static std::vector<uint8_t> achChannelRecord(uint32_t ulChannel, const std::vector<uint8_t>& achBlocks);
    // The record of a whole channel c the unit sends on its own, from blocks as SET_CHANNEL_DATA carries them; an
    // input's 340 bytes {level, flags and 3 spare, compressor, the 3 dynamic bands, the 8 bands of 20 bytes, the
    // high-pass filter, delay}, an output's 456 {the 16 bands of 20 bytes with a lock byte, high-pass and low-pass
    // filters, level, flags, lock and 2 spare, the limiter's first band, automatic word and lock byte, the 8 matrix
    // entries {level, mute, 3 spare}, delay, second delay, lock and 3 spare}; empty for blocks of the wrong size.
    static std::vector<uint8_t> achWholeChannelRecord(uint32_t ulChannel, const std::vector<uint8_t>& achBlocks);
    // Reports current channel c as it holds it now, in that record.
    void vSendChannelRecord(const boost::asio::ip::udp::endpoint& cTo, uint32_t ulChannel);
    // The record GET_CHANNEL_DATA answers for current channel c (the unit's own layout, channel word first).
    void vSetChannelRecord(uint32_t ulChannel, std::vector<uint8_t> achRecord);
    // A fresh unit's record of channel c: every field 0 but the channel word, and no band in use (display
    // position 0xFF, status -1).
    static std::vector<uint8_t> achFreshChannelRecord(uint32_t ulChannel);
    CSimFirmwareReceiver& cFirmware() { return m_cFirmware; }

    // The 92-byte device information of a Wux unit: name, MAC, firmware version and sample rate, no PIN, no
    // current preset.
    static std::vector<uint8_t> achDeviceInfo(const std::string& strName, const std::array<uint8_t, 6>& aucMAC,
                                              uint32_t ulFirmwareVersion, uint32_t ulSampleRate);

private:
    // Stores the bytes behind the leading words of a section write into the part of the set the write names.
    std::vector<CSimRecord> cStore(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSourceSelects(const CSimRecord& cRequest);
    // Answers a read of a stored part: the request's leading words, then what the part holds.
    std::vector<CSimRecord> cRead(const CSimRecord& cRequest);
    std::vector<CSimRecord> cChannel(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetCommand(const CSimRecord& cRequest);
    std::vector<CSimRecord> cNames(const CSimRecord& cRequest);
    // Recalls stored set n into the current settings; the lock is held.
    void vRecall(uint32_t ulSet);

    CSimUnit& m_cUnit;
    mutable std::mutex m_cMutex;
    CImage m_cImage;
    // Records that stand in for the ones laid out from the current blocks; empty where none does.
    std::array<std::vector<uint8_t>, NUM_CHANNELS> m_cChannelRecords;
    CSimFirmwareReceiver m_cFirmware;
};
