#pragma once

#include "core/CXPString.h"
#include "devices/MokProcObjs.h"
#include "devices/OutputChannelBlocks.h"
#include "devices/PresetImages.h"
#include "devices/mok/MokDeviceMemoryInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CXPArchive;

// The Mok settings files as records, readable without a Mok device (other families import them). Every reader
// reads into what the caller hands it, which it should have set to its defaults; false means the file is cut, of a
// version not known, or holds a block no device takes, and what was handed over then means nothing.
namespace MokSettingsFiles
{
constexpr int32_t LIBRARY_VERSION = 2;
// Libraries of this version hold the first 30 presets only.
constexpr int32_t LIBRARY_VERSION_30 = 1;
constexpr uint32_t LIBRARY_SLOTS = 100;
constexpr uint32_t LIBRARY_SLOTS_30 = 30;
constexpr int32_t LOCKED_PRESET_VERSION = 1;
constexpr int32_t OUTPUT_CHANNEL_VERSION = 3;
// Output channel files before this version hold no FIR data.
constexpr int32_t OUTPUT_CHANNEL_VERSION_WITH_FIR = 3;

// The blocks of one output as an output channel file holds them.
struct OutputChannel : OutputBlocks<MokProcObjs::OUTPUT_EQ_BANDS>
{
    MokProcObjs::FIRCoefficients alFIR = {};
    CXPString strFIRName;

    // Output 0 to 7 of the image, FIR data included.
    void vTake(const MokProcObjs& cImage, uint32_t ulOutput);
    // Every block but the FIR data into output 0 to 7 of the image.
    void vGiveBlocks(MokProcObjs& cImage, uint32_t ulOutput) const;
    // In file order; the FIR data only from the version that holds it.
    void vSerialise(CXPArchive& cArchive, int32_t lVersion);
};

// A settings set: the memory information, then the image; both records of a known version, whole and valid.
bool bReadSettings(CXPArchive& cArchive, MokDeviceMemoryInfo& cInfo, MokProcObjs& cImage);

// "mokpre": the archive's own word, then a settings set.
bool bReadPresetFile(const std::wstring& strPath, MokDeviceMemoryInfo& cInfo, MokProcObjs& cImage);

// "moklpre": the version, the password record (Base64 text), then a settings set with its locks.
enum class ELockedRead
{
    GOOD,
    UNKNOWN_VERSION,
    CORRUPT
};
ELockedRead eReadLockedPresetFile(const std::wstring& strPath, CXPString& strBase64Password, MokDeviceMemoryInfo& cInfo,
                                  MokProcObjs& cImage);

// "mokopc": the version (0 to 3 read), then the output's blocks, which are not checked: what their load rules leave
// out of range is held. lVersion tells what the file held (0 for a file too short for it).
bool bReadOutputChannelFile(const std::wstring& strPath, OutputChannel& cChannel, int32_t& lVersion);

// "moklib": the version, 100 stored flags, then a settings set per slot (30 for version 1). The slots start as
// handed over (the images as one default, each copied only when the reader reaches its slot); a library of another
// version reads nothing and is not good.
struct Library
{
    int32_t lVersion = 0;
    std::array<uint8_t, LIBRARY_SLOTS> abStored{};
    std::array<MokDeviceMemoryInfo, LIBRARY_SLOTS> acInfo{};
    CPresetImages<MokProcObjs, LIBRARY_SLOTS> cImages;

    // How many slots a library of its version holds.
    uint32_t ulSlots() const { return lVersion == LIBRARY_VERSION_30 ? LIBRARY_SLOTS_30 : LIBRARY_SLOTS; }
};
// A slot whose flag is clear may hold any blocks; a stored slot must be valid. A refused library is told to the user
// (an unknown version or a corrupt file) and gives false: a library cut short once, stored slots that are not valid
// once, or once for each such slot.
enum class ETellInvalid
{
    ONCE,
    EACH
};
bool bReadLibraryFile(const std::wstring& strPath, Library& cLibrary, ETellInvalid eTell);
} // namespace MokSettingsFiles
