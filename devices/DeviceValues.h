#pragma once

#include "core/CControlMessage.h"
#include "devices/BlockCodes.h"
#include "devices/ValueAnswers.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// What a device-level value query (a control's binding on channel -1) reads, whatever code a family gives it. Each
// family fills a table of the codes it answers alike with the others; CDSPDevice answers those, the family the rest.
enum class EDeviceValue : uint8_t
{
    NONE,
    // Flags.
    PAGE_SHOWN,
    LINKED_WITH_SELECTED,
    SHOW_GLOBAL_EQ,
    // The main page shows the view the code names.
    MAIN_PAGE_VIEW,
    // The Bypass All EQ state of the channel in the index.
    CHANNEL_BYPASSED,
    RECALL_OPTION,
    NETWORK_EDIT,
    IP_AUTOMATIC,
    // A button's state: always the flag 0.
    OFF,
    // Texts.
    DEVICE_NAME,
    CHANNEL_NAME,
    EMPTY_TEXT,
    LINKED_NAMES,
    CURRENT_PRESET_NAME,
    ROUTING_MODE_NAME,
    // The preset list's rows and selection.
    PRESET_LIST,
    // One bit of the AES setup byte; the contact closure's mode and preset of a mode byte.
    AES_BIT,
    CONTACT_MODE,
    CONTACT_PRESET,
    // The unit's address (an edited one while the network is edited) and the edited prefix length.
    IP_ADDRESS,
    IP_PREFIX,
    // How far a read of the unit has got, in percent.
    LOAD_PROGRESS,
};

// One row of a family's table: the code its controls query and the value it reads.
struct DeviceValueCode
{
    int32_t lCode;
    EDeviceValue eValue;
};

// The editor's page, selected channel and main page's view: those a new editor shows first while none is built.
struct CEditorValues
{
    uint32_t ulPage = 0;
    uint32_t ulSelectedChannel = 0;
    uint32_t ulMainPageView = 0;
};

template <class TPanel>
CEditorValues cEditorValuesOf(const TPanel* pcPanel, uint32_t ulFirstPage = 0, uint32_t ulFirstView = 0)
{
    if (pcPanel == nullptr)
        return {.ulPage = ulFirstPage, .ulMainPageView = ulFirstView};
    CEditorValues cValues{.ulPage = pcPanel->ulGetCurrentPage(), .ulSelectedChannel = pcPanel->ulGetSelectedChannel()};
    if constexpr (requires { pcPanel->ulGetMainPageView(); })
        cValues.ulMainPageView = pcPanel->ulGetMainPageView();
    return cValues;
}

// The network edit: whether it is on, and its address (four bytes), address mode (0 automatic) and prefix.
struct CNetworkEditValues
{
    bool bOn = false;
    const uint8_t* pucAddress = nullptr;
    uint8_t ucIPMode = 0;
    uint8_t ucPrefix = 0;
};

// The presets the list shows (1 while stored), the list's selection row, a preset's name and recall flags, the
// recall option that is on while its bit is set (those below it are on while theirs is clear), and whether the
// settings changed since the current preset was recalled or stored.
struct CPresetValues
{
    std::span<const uint8_t> cStored = {};
    uint32_t ulSelectionRow = 0;
    std::function<CXPString(uint32_t)> fnName = nullptr;
    std::function<uint32_t(uint32_t)> fnRecallFlags = nullptr;
    uint32_t ulRecallSetBit = 0;
    bool bCurrentModified = false;
};

// A family's presets as the answers read them: their memory information (acInfos, the name in the field pName) and
// the current-preset byte of its device information, whose record names the modified mark.
template <auto pName, class TInfos, class TInfo>
CPresetValues cPresetValuesOf(std::span<const uint8_t> cStored, const TInfos& acInfos, const TInfo& cDeviceInfo,
                              uint32_t ulSelectionRow, uint32_t ulRecallSetBit = 0)
{
    return {.cStored = cStored,
            .ulSelectionRow = ulSelectionRow,
            .fnName =
                [&acInfos](uint32_t ulPreset)
            {
                const auto& cInfo = acInfos[ulPreset];
                return strFromField(cInfo.*pName, sizeof(cInfo.*pName));
            },
            .fnRecallFlags = [&acInfos](uint32_t ulPreset) { return acInfos[ulPreset].ulRecallFlags; },
            .ulRecallSetBit = ulRecallSetBit,
            .bCurrentModified = (cDeviceInfo.ucCurrentPreset & TInfo::CURRENT_PRESET_MODIFIED) != 0};
}

// What a level meter reads while the unit is offline: -200 dB.
constexpr int32_t METER_OFFLINE_LEVEL = -20000;

// A meter other than the level meter, and what it reads while the unit is offline.
struct OfflineMeter
{
    int32_t lObject;
    int32_t lLevel;
};

// A channel's commands: Bypass All EQ's code and each channel's flag as kept; the one-shot commands, which answer
// the flag 0.
struct CChannelCommandValues
{
    int32_t lBypassCode = 0;
    std::span<const uint8_t> cBypassed = {};
    std::span<const int32_t> cResetCodes = {};
};

// Where the shared answers find a family's channel values.
struct CChannelValueOptions
{
    // The channels the bindings address.
    uint32_t ulChannels = 0;
    CChannelCommandValues cCommands = {};
    // The top of a channel's level range, which the level meter draws its limiter's threshold below, and where the
    // threshold is read: the limiter's object and the parameter whose second value holds it.
    std::function<int32_t(uint32_t)> fnLevelTop = nullptr;
    int32_t lLimiterObject = BlockCodes::OBJECT_LIMITER;
    int32_t lLimiterThreshold = 0;
    std::span<const OfflineMeter> cOfflineMeters = {};
    // A binding whose block the channel lacks answers nothing, the unit offline or not.
    bool bBlockFirst = false;
};

// Where the shared answers find the family's device-level and channel values.
struct CDeviceValueOptions
{
    std::span<const DeviceValueCode> cCodes = {};
    // The editor's page and selected channel, and the last of the codes from 0 that ask whether their page is shown.
    CEditorValues cEditor = {};
    int32_t lLastPageCode = -1;
    // Whether a channel is in another's link group; the linked names run over the family's channels.
    std::function<bool(uint32_t, uint32_t)> fnLinked = nullptr;
    CPresetValues cPresets = {};
    // The routing mode; the contact closures' mode bytes: the mode in the low three bits, the preset above.
    uint8_t ucRoutingMode = 0;
    std::span<const uint8_t> cModeBytes = {};
    CNetworkEditValues cNetworkEdit = {};
    CChannelValueOptions cChannels = {};
};

// The value a code names in the family's table; NONE for a code the table does not name.
inline EDeviceValue eFindDeviceValue(std::span<const DeviceValueCode> cTable, int32_t lCode)
{
    for (const DeviceValueCode& cRow : cTable)
        if (cRow.lCode == lCode)
            return cRow.eValue;
    return EDeviceValue::NONE;
}

// A block's restriction group in a unit locked in restricted-panel mode: its edit bit for an input's block and for an
// output's.
struct BlockRestriction
{
    int32_t lObject;
    uint32_t ulInputBit;
    uint32_t ulOutputBit;
};

// The edit bit a family's table gives the block; none for a block the table does not name.
inline std::optional<uint32_t> oRestrictionBit(std::span<const BlockRestriction> cTable, int32_t lObject, bool bInput)
{
    for (const BlockRestriction& cRow : cTable)
        if (cRow.lObject == lObject)
            return bInput ? cRow.ulInputBit : cRow.ulOutputBit;
    return std::nullopt;
}
