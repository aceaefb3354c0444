#pragma once

#include "devsim/CSimUnit.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The Hul side of a simulated unit (two inputs, four output slots): it holds per settings set (0 the current
// settings, n = 1 to 25 the preset of slot n - 1) the 168-byte memory information and the two settings sections
// as raw bytes in the unit's block layout, and serves them:
// - GET_PRESET_DIRECTORY: {u32 25, one present byte per slot}.
// - GET_PRESET_INFO {u32 n}: {u32 n, u32 0, the memory information of set n}.
// - GET_PRESET_DATA {u32 slot, u32 section}: {slot, section, u32 byte count, the section of set slot + 1}.
// - SET_MEMORY_INFO {u32 n, u32 168, bytes}, SET_PRESET_DATA_BLOCK {u32 n, u32 section, u32 count, bytes} and
//   SET_PRESET_NAME {u32 slot, u32 44, name} replace that part of the set (a write to a preset makes it present);
//   the section write is answered {n, section}, the others acknowledged.
// - STORE_PRESET {u32 slot, u32 148, name, the eight channel names, the eight link masks} stores the current settings
//   in the slot under that name, names and masks; RECALL_PRESET {u32 slot} recalls it as its recall flags say (a
//   set bit 1 keeps the inputs, bit 2 the matrix, bit 3 the outputs of the model; the channel names and link masks
//   always follow; a set bit 0 mutes the model's outputs afterwards); DELETE_PRESET {u32 slot} empties the slot.
//   All are acknowledged.
// - GET_DEVICE_INFO on channel c with block -1: the channel record of c, built from the current sections. Every
//   edit record of a channel block is written into the current sections in the unit's own layout, on the channels
//   linked with c too: gains (block 0; a linked channel takes only the field the record's id names, never mute or
//   polarity), delays (2), filters (3: input bands 0-5 and high-pass 6, output bands 0-7, high-pass 8, low-pass 9),
//   limiters (4), compressors (5) and dynamic-EQ bands (6); the crosspoints (1, the input in the sub-index word)
//   only on c. All are acknowledged.
// - SET_DEVICE_NAME {u32 50, name} and SET_SAMPLE_RATE {u32 rate} change the device information; SET_CHANNEL_NAMES
//   {u32 96, the eight names} and SET_LINKS {eight masks} the current memory information. All are acknowledged.
// Requests whose payload is too short or names nothing the unit holds are only acknowledged.
class CSimHulUnit
{
public:
    static constexpr uint32_t NUM_INPUTS = 2;
    static constexpr uint32_t NUM_OUTPUT_SLOTS = 4;
    static constexpr uint32_t NUM_PRESETS = 25;
    static constexpr uint32_t MEMORY_INFO_SIZE = 168;
    static constexpr uint32_t INPUT_STRIDE = 244;
    static constexpr uint32_t OUTPUT_STRIDE = 320;
    static constexpr std::array<uint32_t, 2> SECTION_SIZES = {NUM_INPUTS * INPUT_STRIDE,
                                                              NUM_OUTPUT_SLOTS* OUTPUT_STRIDE};

    struct CSettingsSet
    {
        std::array<uint8_t, MEMORY_INFO_SIZE> m_achMemoryInfo{};
        std::array<std::vector<uint8_t>, 2> m_cSections{std::vector<uint8_t>(SECTION_SIZES[0]),
                                                        std::vector<uint8_t>(SECTION_SIZES[1])};
        bool m_bPresent = false; // a stored preset; the current settings are always there

        bool operator==(const CSettingsSet&) const = default;
    };
    using CImage = std::array<CSettingsSet, NUM_PRESETS + 1>;

    // Installs the handlers on the unit, which must outlive this object or be stopped first.
    explicit CSimHulUnit(CSimUnit& cUnit);
    ~CSimHulUnit();
    CSimHulUnit(const CSimHulUnit&) = delete;
    CSimHulUnit& operator=(const CSimHulUnit&) = delete;

    CImage cImage() const;
    void vSetImage(const CImage& cImage);
    // A unit as it leaves the factory: every settings set at the blocks' factory state, the bands an octave apart
    // from 63.5 Hz, the channels named "Input A" on and "Output 1" on, each channel linked with itself alone.
    static CImage cFactorySettings();

    // Whether a type code names a Hul unit.
    static bool bIsHulType(uint32_t ulTypeCode);
    // The 84-byte device information of a Hul unit.
    static std::vector<uint8_t> achDeviceInfo(const std::string& strName, const std::array<uint8_t, 6>& aucMAC,
                                              uint32_t ulFirmwareVersion, uint32_t ulSampleRate);
    // The channel record of channel c of the current settings; empty beyond the unit's six channels.
    std::vector<uint8_t> achChannelRecord(uint32_t ulChannel) const;

private:
    std::vector<CSimRecord> cPresetDirectory(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetData(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetMemoryInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetSection(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetPresetName(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetCommand(const CSimRecord& cRequest);
    // The recall of stored set n into the current settings; the lock is held.
    void vRecall(uint32_t ulSet);
    std::vector<CSimRecord> cChannel(const CSimRecord& cRequest);
    std::vector<CSimRecord> cDeviceCommand(const CSimRecord& cRequest);

    CSimUnit& m_cUnit;
    mutable std::mutex m_cMutex;
    CImage m_cImage;
};
