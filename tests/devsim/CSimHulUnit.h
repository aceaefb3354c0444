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
// - GET_DEVICE_INFO on channel c with block -1: the channel record of c, built from the current sections.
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
    std::vector<CSimRecord> cChannel(const CSimRecord& cRequest);

    CSimUnit& m_cUnit;
    mutable std::mutex m_cMutex;
    CImage m_cImage;
};
