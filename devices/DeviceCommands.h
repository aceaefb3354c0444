#pragma once

#include <cstdint>
#include <span>

// What a device-level command (a control message on channel -1) does, whatever code a family gives it. Each family
// fills a table of its codes; CDSPDevice runs the commands the families share, the family runs its own.
enum class EDeviceCommand : uint8_t
{
    NONE,
    // Shared: run by CDSPDevice::bRunSharedCommand.
    DEVICE_NAME,
    IDENTIFY,
    STORE,
    RECALL_SELECTED,
    DELETE,
    SELECT_PRESET,
    RESET,
    AES_BIT,
    LOCK,
    UPGRADE_FIRMWARE,
    MODULE_LIBRARY,
    LIBRARY_ENTRY,
    // The families' own.
    PAGE,
    PAGE_RESELECTING,
    SELECT_CHANNEL,
    MAIN_VIEW,
    BEGIN_RENAME,
    PRESET_NAME,
    RECALL_OPTION,
    RECALL_NUMBERED,
    CHANNEL_NAME,
    ROUTING_WIZARD,
    OPEN_PRESET_FILE,
    SAVE_PRESET_FILE,
    OPEN_LIBRARY_FILE,
    SAVE_LIBRARY_FILE,
    SHOW_GLOBAL_EQ,
    RESET_PEQ,
    GEQ_FLAT,
    FIR_CONFIGURATION,
    SWITCH_SAMPLE_RATE,
    CONTACT_MODE,
    CONTACT_PRESET,
    NETWORK_EDIT,
    NETWORK_FIELD,
    APPLY_NETWORK,
    NETWORK_FAILOVER,
    NETWORK_OUT_CHANNEL,
    NETWORK_OUT_SOURCE,
};

class CDSPDevice;

// One row of a family's table: the code its controls send and the command it runs; a command of the family's own
// that waits for the user or reaches other devices gives its work, run once the device mutex is released.
struct DeviceCommandCode
{
    int32_t lCode;
    EDeviceCommand eCommand;
    void (*pfnRunAfterRelease)(CDSPDevice&) = nullptr;
};

// The row of a code in the family's table; NONE for a code the family does not have.
inline DeviceCommandCode cFindDeviceCommand(std::span<const DeviceCommandCode> cTable, int32_t lCode)
{
    for (const DeviceCommandCode& cRow : cTable)
        if (cRow.lCode == lCode)
            return cRow;
    return {lCode, EDeviceCommand::NONE};
}
