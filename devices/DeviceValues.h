#pragma once

#include "core/CControlMessage.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

class CProcObj;

// What a device-level value query (a control's binding on channel -1) reads, whatever code a family gives it. Each
// family fills a table of the codes it answers alike with the others; CDSPDevice answers those, the family the rest.
enum class EDeviceValue : uint8_t
{
    NONE,
    // Flags.
    PAGE_SHOWN,
    LINKED_WITH_SELECTED,
    SHOW_GLOBAL_EQ,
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
    // The preset list's rows and selection.
    PRESET_LIST,
    // One bit of the AES setup byte; the contact closure's mode and preset of a mode byte.
    AES_BIT,
    CONTACT_MODE,
    CONTACT_PRESET,
    // The unit's address (an edited one while the network is edited) and the edited prefix length.
    IP_ADDRESS,
    IP_PREFIX,
};

// One row of a family's table: the code its controls query and the value it reads.
struct DeviceValueCode
{
    int32_t lCode;
    EDeviceValue eValue;
};

// Where the shared answers find the family's values.
struct CDeviceValueOptions
{
    std::span<const DeviceValueCode> cCodes = {};
    // The editor's page and selected channel (those a new editor shows first while none is built), and the last of
    // the codes from 0 that ask whether their page is shown.
    uint32_t ulPage = 0;
    uint32_t ulSelectedChannel = 0;
    int32_t lLastPageCode = -1;
    // The channels the linked names run over, and whether a channel is in another's link group.
    uint32_t ulChannels = 0;
    std::function<bool(uint32_t, uint32_t)> fnLinked = nullptr;
    // The presets the list shows (1 while stored), the list's selection row, a preset's name and recall flags, and
    // the recall option that is on while its bit is set (those below it are on while theirs is clear).
    std::span<const uint8_t> cPresetStored = {};
    uint32_t ulSelectionRow = 0;
    std::function<CXPString(uint32_t)> fnPresetName = nullptr;
    std::function<uint32_t(uint32_t)> fnRecallFlags = nullptr;
    uint32_t ulRecallSetBit = 0;
    // The settings changed since the current preset was recalled or stored.
    bool bCurrentModified = false;
    uint8_t ucAESSetup = 0;
    // The contact closures' mode bytes: the mode in the low three bits, the preset above.
    std::span<const uint8_t> cModeBytes = {};
    // The network edit: whether it is on, and its address (four bytes), address mode (0 automatic) and prefix.
    bool bNetworkEdit = false;
    const uint8_t* pucEditAddress = nullptr;
    uint8_t ucEditIPMode = 0;
    uint8_t ucEditPrefix = 0;
};

// The value a code names in the family's table; NONE for a code the table does not name.
inline EDeviceValue eFindDeviceValue(std::span<const DeviceValueCode> cTable, int32_t lCode)
{
    for (const DeviceValueCode& cRow : cTable)
        if (cRow.lCode == lCode)
            return cRow.eValue;
    return EDeviceValue::NONE;
}

// A channel command's state: Bypass All EQ (lBypassCode) answers the channel's flag as kept, the one-shot commands
// (cResetCodes) the flag 0, any other command nothing.
CControlMessage cAnswerChannelCommand(const CControlBinding& cQuery, int32_t lBypassCode, uint8_t ucBypassed,
                                      std::initializer_list<int32_t> cResetCodes);
// The level meter's limiter line: the limiter's threshold below lTop, or 0 for a channel without a limiter (null).
CControlMessage cAnswerLimiterLine(const CControlBinding& cQuery, const CProcObj* pcLimiter, int32_t lTop);
