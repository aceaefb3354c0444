#pragma once

#include "devices/HulProcObjs.h"
#include "devices/JuxProcObjs.h"
#include "devices/MokProcObjs.h"
#include "devices/RavProcObjs.h"
#include "devices/TarskProcObjs.h"
#include "devices/WuxProcObjs.h"
#include "devices/hul/HulDeviceMemoryInfo.h"
#include "devices/jux/JuxDeviceMemoryInfo.h"
#include "devices/mok/MokDeviceMemoryInfo.h"
#include "devices/rav/RavDeviceMemoryInfo.h"
#include "devices/tarsk/TarskDeviceMemoryInfo.h"
#include "devices/wallpanels/CGirItemData.h"
#include "devices/wallpanels/CRemoteFile.h"
#include "devices/wallpanels/CVybItemData.h"
#include "devices/wallpanels/GirDeviceInfo.h"
#include "devices/wallpanels/VybDeviceInfo.h"
#include "devices/wux/WuxDeviceMemoryInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// The core's clipboard records, one per device family. Each family that copies and pastes fills in the rest
// of its own record; the core only clears the kind words.
constexpr int32_t CLIPBOARD_EMPTY = 0;
constexpr int32_t CLIPBOARD_DEVICE = 1;
constexpr int32_t CLIPBOARD_OUTPUT_CHANNEL = 2;
constexpr int32_t CLIPBOARD_INPUT_CHANNEL = 3;

// Every copy keeps the source's whole settings, whatever its kind names.
struct CRavClipboard
{
    int32_t m_lKind = CLIPBOARD_EMPTY;
    // The copied channel: an output (4 to 11) or an input (0 to 3).
    uint32_t m_ulOutputChannel = 0;
    uint32_t m_ulInputChannel = 0;
    // Null until the first copy.
    std::unique_ptr<RavProcObjs> m_pcImage;
    RavDeviceMemoryInfo m_cMemoryInfo{};
};

struct CMokClipboard
{
    int32_t m_lKind = CLIPBOARD_EMPTY;
    // The copied output channel (4 to 11).
    uint32_t m_ulOutputChannel = 0;
    // Null until the first copy.
    std::unique_ptr<MokProcObjs> m_pcImage;
    // The source's type code, the copied input (0 to 3) and the source's memory information.
    uint32_t m_ulDeviceType = 0;
    uint32_t m_ulInputChannel = 0;
    MokDeviceMemoryInfo m_cMemoryInfo{};
};

struct CJuxClipboard
{
    int32_t m_lKind = CLIPBOARD_EMPTY;
    // The copied output (8 to 15) or input (0 to 7).
    uint32_t m_ulOutputChannel = 0;
    uint32_t m_ulInputChannel = 0;
    // Null until the first copy.
    std::unique_ptr<JuxProcObjs> m_pcImage;
    JuxDeviceMemoryInfo m_cMemoryInfo{};
};

struct CWuxClipboard
{
    int32_t m_lKind = CLIPBOARD_EMPTY;
    // The copied output (8 to 15) or input (0 to 7).
    uint32_t m_ulOutputChannel = 0;
    uint32_t m_ulInputChannel = 0;
    // Null until the first copy.
    std::unique_ptr<WuxProcObjs> m_pcImage;
    WuxDeviceMemoryInfo m_cMemoryInfo{};
};

struct CTarskClipboard
{
    int32_t m_lKind = CLIPBOARD_EMPTY;
    // The copied output (0 to 15).
    uint32_t m_ulOutputChannel = 0;
    // Null until the first copy.
    std::unique_ptr<TarskProcObjs> m_pcImage;
    TarskDeviceMemoryInfo m_cMemoryInfo{};
};

// A copied Gir panel: its information and its pages by slot, null for an empty slot.
struct CGirClipboard
{
    int32_t m_lKind = CLIPBOARD_EMPTY;
    GirDeviceInfo m_cDeviceInfo;
    std::array<std::unique_ptr<CGirItemData>, 40> m_apcPages;
};

// A whole Vyb panel: its information, page table, panes, users and timed presets.
struct CVybClipboard
{
    int32_t m_lKind = CLIPBOARD_EMPTY;
    VybDeviceInfo m_cDeviceInfo;
    std::array<uint32_t, 100> m_aulPageTable{};
    std::array<std::unique_ptr<CVybItemData>, 100> m_apcPanes;
    std::array<std::optional<CRemoteFileUser>, 10> m_acUsers;
    std::array<CVybTimedPresetRecallItemData, 10> m_acTimedPresets;
};

// The Hul family's own kinds.
constexpr int32_t HUL_CLIPBOARD_DEVICE = 1;
constexpr int32_t HUL_CLIPBOARD_INPUT_CHANNEL = 2;
constexpr int32_t HUL_CLIPBOARD_OUTPUT_CHANNEL = 3;

// A copy of a Hul device's current settings and the channels copied last.
struct CHulClipboard
{
    int32_t m_lKind = CLIPBOARD_EMPTY;
    int32_t m_lCopiedOutputChannel = 0;
    int32_t m_lCopiedInputChannel = 0;
    HulProcObjs m_cProcObjs;
    HulDeviceMemoryInfo m_cMemoryInfo;
};
