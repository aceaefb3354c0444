// Device commands: control messages with channel -1 that address a Jux unit as a whole (the editor's tabs, the
// presets page, the system page). They arrive through the dispatcher under the device mutex, so whatever waits for
// the user (a confirmation, a PIN, a window) or goes back through the dispatcher runs once the mutex is released.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommands.h"
#include "devices/EditorCommands.h"
#include "devices/jux/JuxCodes.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "panels/jux/CJuxControlPanel.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
using enum EDeviceCommand;

// Contact functions that keep the preset number in the upper bits of their mode byte.
constexpr uint8_t CONTACT_FUNCTION_BITS = 0x07;
// Together with the next value, one of the two functions for which a preset number survives a
// change of function.
constexpr uint8_t CONTACT_PRESET_RECALL = 3;
constexpr uint8_t CONTACT_PRESET_RECALL_OPEN = 4;
// Message ID under which the failover flag is queued.
constexpr uint32_t SET_DANTE_FAILOVER = 144;
// The restriction bit that guards the network outputs.
constexpr int32_t NETWORK_OUT_RESTRICTION = 29;

// The command each code runs.
constexpr DeviceCommandCode JUX_CODES[] = {
    {0, PAGE},
    {1, PAGE},
    {CJuxDevice::CODE_PAGE_EQ, PAGE},
    {CJuxDevice::CODE_PAGE_DEQ, PAGE_RESELECTING},
    {4, PAGE},
    {5, PAGE},
    {6, PAGE},
    {7, PAGE},
    {8, PAGE},
    {CJuxDevice::CODE_CHANNEL_SELECT, SELECT_CHANNEL},
    {CJuxDevice::CODE_DEVICE_NAME, DEVICE_NAME},
    {CJuxDevice::CODE_FIRMWARE, UPGRADE_FIRMWARE},
    {CJuxDevice::CODE_FLASH_ID, IDENTIFY},
    {CJuxDevice::CODE_STORE_PRESET, STORE},
    {CJuxDevice::CODE_RECALL_PRESET, RECALL_SELECTED},
    {CJuxDevice::CODE_DELETE_PRESET, DELETE},
    {CJuxDevice::CODE_RENAME_PRESET, BEGIN_RENAME},
    {CJuxDevice::CODE_PRESET_NAME, PRESET_NAME},
    {CJuxDevice::CODE_PRESET_LIST, SELECT_PRESET},
    {CJuxDevice::CODE_RECALL_OPTION, RECALL_OPTION},
    {CJuxDevice::CODE_CHANNEL_NAME, CHANNEL_NAME},
    {CJuxDevice::CODE_ROUTING_WIZARD, ROUTING_WIZARD},
    {CJuxDevice::CODE_OPEN_PRESET_FILE, OPEN_PRESET_FILE},
    {CJuxDevice::CODE_SAVE_PRESET_FILE, SAVE_PRESET_FILE},
    {CJuxDevice::CODE_RESET_SETTINGS, RESET},
    {CJuxDevice::CODE_SAVE_LIBRARY_FILE, SAVE_LIBRARY_FILE},
    {CJuxDevice::CODE_OPEN_LIBRARY_FILE, OPEN_LIBRARY_FILE},
    {CJuxDevice::CODE_FIRMWARE_AGAIN, UPGRADE_FIRMWARE},
    {CJuxDevice::CODE_LOCK, LOCK},
    {CJuxDevice::CODE_SHOW_GLOBAL_EQ, SHOW_GLOBAL_EQ},
    {CJuxDevice::COMMAND_RESET_PEQ, RESET_PEQ},
    {CJuxDevice::CODE_CONTACT_FUNCTION, CONTACT_MODE},
    {CJuxDevice::CODE_PAGE_MIXER, PAGE},
    {CJuxDevice::CODE_DANTE_FAILOVER, NETWORK_FAILOVER},
    {CJuxDevice::CODE_PAGE_NETWORK_OUT, PAGE},
    {CJuxDevice::CODE_NETWORK_OUT_CHANNEL, NETWORK_OUT_CHANNEL},
    {CJuxDevice::CODE_NETWORK_OUT_SOURCE, NETWORK_OUT_SOURCE},
    {CJuxDevice::CODE_CONTACT_PRESET, CONTACT_PRESET},
    {CJuxDevice::CODE_MODULE_LIBRARY, MODULE_LIBRARY},
    {CJuxDevice::CODE_LIBRARY_ENTRY, LIBRARY_ENTRY},
    {CJuxDevice::CODE_NETWORK_EDIT, NETWORK_EDIT},
    {CJuxDevice::CODE_IP_AUTOMATIC, NETWORK_FIELD},
    {CJuxDevice::CODE_IP_ADDRESS, NETWORK_FIELD},
    {CJuxDevice::CODE_IP_PREFIX, NETWORK_FIELD},
    // The address check asks the core about every device, and a refusal waits for the user.
    {CJuxDevice::CODE_APPLY_NETWORK, APPLY_NETWORK,
     [](CDSPDevice& cDevice) { static_cast<CJuxDevice&>(cDevice).vApplyNetworkSettings(); }},
};
} // namespace

void CJuxDevice::vFlashID()
{
    vSendFlashID();
}

// The argument is unused: whichever number the panel passes, the selected preset is the one
// recalled.
void CJuxDevice::vRecallPresetFromPanel(uint32_t)
{
    // Its mutes go through the dispatcher, which must not meet this device held.
    vRunAfterRelease(
        [](CDevice& cDevice)
        {
            // The callback starts with the mutex released, so the lock is taken afresh here and
            // held until the recall returns.
            CDeviceLock cLock(cDevice.m_cMutex);
            static_cast<CJuxDevice&>(cDevice).vRecallSelectedPreset();
        });
}

// Describes this family to the shared command handling: the code table, the limits and the
// callbacks. The lambdas capture this, so the returned options must not outlive the device.
CDSPDevice::CCommandOptions CJuxDevice::cGetCommandOptions()
{
    // Designated initializers have to stay in the order in which the struct declares its members;
    // a new entry can't go just anywhere.
    return {
        .cCodes = JUX_CODES,
        .lSelectionRow = static_cast<int32_t>(PRESET_LIST_SELECTION),
        .ulUserPresets = NUM_PRESETS,
        .lLibraryPage = CJuxControlPanel::PAGE_OUTPUTS,
        .pfnRunEditorCommand = &CJuxDevice::bRunEditorCommand<CJuxControlPanel>,
        .ulSelectableChannels = MAX_CHANNELS,
        .fnChannelNameField = [this](uint32_t ulChannel)
        { return std::span<char>(m_cMemoryInfo.ucChannelNames[ulChannel]); },
        .fnSendChannelNames = [this] { vSendChannelNamesAndLinks(); },
        .lResetEQCommand = COMMAND_RESET_PEQ,
        .lResetEQChannels = static_cast<int32_t>(MAX_CHANNELS),
        .fnRenamePreset = [this](uint32_t ulPreset, const CXPString& strName) { vRenamePreset(ulPreset, strName); },
        .fnSetRecallOption =
            [this](uint32_t ulPreset, uint32_t ulOption, bool bOn)
        {
            // The change is made first and the flags are read back afterwards, so the caller gets
            // the stored state and not the one it asked for.
            vSetPresetRecallOption(ulPreset, ulOption, bOn);
            return m_cPresetMemoryInfo[ulPreset].ulRecallFlags;
        },
        .bWizardHoldsMode = true,
        .pfnOpenPresetFile = vFileCommand<CJuxDevice, bOpenJuxPresetFile>,
        .pfnOpenLibraryFile = vFileCommand<CJuxDevice, bOpenJuxLibraryFile>,
        .pfnSaveLibraryFile = vFileCommand<CJuxDevice, bSaveJuxLibraryFileAs>,
        .cSavePresetFile =
            cPresetFileSave<CJuxDevice, &CJuxDevice::m_cProcObjs, bSaveJuxPresetFileAs, bSaveJuxLockedPresetFileAs>()};
}

// The preset number is used as an array index without a check, so callers must keep it below
// NUM_PRESETS.
void CJuxDevice::vRenamePreset(uint32_t ulPreset, const CXPString& strName)
{
    vCopyTextField(m_cPresetMemoryInfo[ulPreset].ucName, JuxDeviceMemoryInfo::NAME_BYTES, strName.strGetString());
    // The renamed preset itself is told, whichever row is selected.
    std::vector<uint8_t> vecPayload(8 + JuxDeviceMemoryInfo::NAME_BYTES);
    // The message starts with two words, the preset number and the name length. Renaming preset 5
    // therefore sends 5, then NAME_BYTES, then the name.
    const uint32_t aulHead[2] = {ulPreset, JuxDeviceMemoryInfo::NAME_BYTES};
    std::memcpy(vecPayload.data(), aulHead, sizeof(aulHead));
    // The bytes come from the stored field and not from strName, so the unit receives exactly what
    // is kept here, at full field width.
    std::memcpy(vecPayload.data() + 8, m_cPresetMemoryInfo[ulPreset].ucName, JuxDeviceMemoryInfo::NAME_BYTES);
    vQueueDeviceMessage(SET_PRESET_NAME, vecPayload, CCommsMessage::DEFAULT_TIMEOUT_MS);
    // The current preset's name is shown separately and needs refreshing only when that very
    // preset was renamed.
    if (ulGetCurrentPreset() == ulPreset)
        vRefreshCurrentPresetName();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
}

// Runs the commands particular to this family, with the device mutex already held by the
// dispatcher. What index, sub-index and value mean differs from command to command.
void CJuxDevice::vRunFamilyCommand(EDeviceCommand eCommand, const CControlMessage& cMessage)
{
    const int32_t lCode = cMessage.m_lParameter;
    const int32_t lIndex = cMessage.m_lIndex;
    const int32_t lValue = cMessage.m_lValue;
    switch (eCommand)
    {
    case CONTACT_MODE:
    case CONTACT_PRESET:
    {
        // The index picks the contact and comes straight from the message, so it is checked before
        // the reference below is formed.
        if (lIndex < 0 || lIndex >= static_cast<int32_t>(JuxDeviceInfo::NUM_MODE_BYTES))
            return;
        uint8_t& ucMode = m_cDeviceInfo.aucModeBytes[lIndex];
        // Replaces the preset and keeps the function: preset 5 on a byte with function 3 gives 5 *
        // 8 + 3 = 43. Five bits are left for the preset, so only 0 to 31 fit.
        if (eCommand == CONTACT_PRESET)
            ucMode = static_cast<uint8_t>((lValue << 3) | (ucMode & CONTACT_FUNCTION_BITS));
        else
        {
            const auto ucFunction = static_cast<uint8_t>(lValue & CONTACT_FUNCTION_BITS);
            const bool bKeepPreset = ucFunction == CONTACT_PRESET_RECALL || ucFunction == CONTACT_PRESET_RECALL_OPEN;
            // With the byte at 43 (preset 5, function 3), choosing function 4 gives 40 + 4 = 44
            // and preset 5 stays. Choosing function 2 gives just 2, because the preset bits have
            // no use outside the recall functions.
            ucMode = static_cast<uint8_t>((bKeepPreset ? ucMode & ~CONTACT_FUNCTION_BITS : 0) | (lValue & 0xFF));
        }
        vSendModeBytes();
        vRefreshPanel();
        return;
    }
    case NETWORK_FAILOVER:
        // Any nonzero value is stored as 1. The message carries the flag in the first of its four
        // bytes.
        m_cDeviceInfo.ucDanteFailover = lValue != 0 ? 1 : 0;
        vQueueDeviceMessage(SET_DANTE_FAILOVER, {m_cDeviceInfo.ucDanteFailover, 0, 0, 0});
        return;
    case NETWORK_OUT_CHANNEL:
    case NETWORK_OUT_SOURCE:
    {
        // The output number sits in the index for a channel change but in the sub-index for a
        // source change, where the index carries the source itself.
        const int32_t lOutput = eCommand == NETWORK_OUT_CHANNEL ? lIndex : cMessage.m_lSubIndex;
        // A restricted user, a device type without network or an output out of range ends the
        // command before anything is changed or sent.
        if (bIsRestricted(NETWORK_OUT_RESTRICTION) || m_ulDeviceType == JuxCodes::TYPE_WITHOUT_NETWORK || lOutput < 0 ||
            lOutput >= static_cast<int32_t>(JuxDeviceInfo::NUM_NETWORK_OUTPUTS))
            return;
        uint32_t& ulConfig = m_cDeviceInfo.aulNetworkOutConfig[lOutput];
        // The low half is replaced and the upper half stays: 0x00020003 with value 5 becomes
        // 0x00020005.
        if (eCommand == NETWORK_OUT_CHANNEL)
            ulConfig = (ulConfig & 0xFFFF0000u) | (static_cast<uint32_t>(lValue) & 0xFFFFu);
        else if (lValue == 1)
        {
            // The source goes into the bits from 16 up and only the low byte is kept: 0x00020003
            // with source 4 becomes 0x00040003. Only value 1 selects a source; other values leave
            // the word as it is.
            ulConfig = (ulConfig & 0xFF) | static_cast<uint32_t>(lIndex) << 16;
            vRedrawPanel();
        }
        vSendNetworkOutConfig();
        return;
    }
    case NETWORK_EDIT:
        vStartNetworkEdit(lValue != 0);
        return;
    case NETWORK_FIELD:
        // Network fields change only the edit copy and queue nothing here; applying them is a
        // separate command. The mode is stored inverted, so value 0 gives mode 1 and anything else
        // gives 0.
        if (lCode == CODE_IP_AUTOMATIC)
            m_cNetworkEdit.ucIPMode = lValue == 0 ? 1 : 0;
        else if (lCode == CODE_IP_ADDRESS)
            for (uint32_t ulOctet = 0; ulOctet < 4; ++ulOctet)
                m_cNetworkEdit.aucIPAddress[ulOctet] =
                    static_cast<uint8_t>(static_cast<uint32_t>(lValue) >> (24 - 8 * ulOctet));
        else
            m_cNetworkEdit.ucIPPrefixLength = static_cast<uint8_t>(lValue);
        vRedrawPanel();
        return;
    // A command with no case above ends here without any effect.
    default:
        return;
    }
}
