// Device commands: control messages with channel -1 that address a Tarsk unit as a whole (the editor's tabs, the
// presets page, the system page). They arrive through the dispatcher under the device mutex, so whatever waits for
// the user (a confirmation, a PIN, a dialog) or goes back through the dispatcher runs once the mutex is released.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommands.h"
#include "devices/EditorCommands.h"
#include "devices/tarsk/TarskCodes.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "panels/tarsk/CTarskControlPanel.h"
#include "platform/CPlatformServices.h"

#include <cstdio>
#include <cstring>

namespace
{
// These two codes have names because the NETWORK_FIELD case must tell them apart. Code 44 runs the
// same command and falls through to the prefix length.
constexpr int32_t CODE_IP_ADDRESS = 42;
constexpr int32_t CODE_DHCP = 43;

// Announced in the length word that leads the names message: the table of channel names plus the
// single naming byte. If the size of the name table changes, this number must change with it.
constexpr uint32_t CHANNEL_NAMES_BYTES = 193;
constexpr uint32_t NAMES_TIMEOUT_MS = 50;
// A contact's mode byte holds two values: the mode in the low three bits and a preset number in
// the five bits above, which leaves room for 0 to 31.
constexpr uint8_t CONTACT_MODE_BITS = 0x07;
// The two modes that use the preset number; for other modes the number is cleared.
constexpr uint8_t CONTACT_PRESET_RECALL = 3;
constexpr uint8_t CONTACT_PRESET_RECALL_TOGGLE = 4;
// The part of the device information the network edit works on: all but its trailing padding.
constexpr size_t NETWORK_EDIT_BYTES = 130;
constexpr uint8_t DEFAULT_PREFIX = 16;

using enum EDeviceCommand;

// The command each code runs.
constexpr DeviceCommandCode TARSK_CODES[] = {
    {0, PAGE},
    {1, PAGE},
    {2, PAGE},
    {3, PAGE},
    {4, PAGE},
    {5, PAGE},
    {6, PAGE},
    {7, SELECT_CHANNEL},
    {8, DEVICE_NAME},
    {9, UPGRADE_FIRMWARE},
    {10, IDENTIFY},
    {11, STORE},
    {12, RECALL_SELECTED},
    {13, DELETE},
    {14, BEGIN_RENAME},
    {15, PRESET_NAME},
    {16, SELECT_PRESET},
    {17, RECALL_OPTION},
    {19, CHANNEL_NAME},
    {20, ROUTING_WIZARD},
    {22, OPEN_PRESET_FILE},
    {23, SAVE_PRESET_FILE},
    {24, RESET},
    {25, AES_BIT},
    {26, SAVE_LIBRARY_FILE},
    {27, OPEN_LIBRARY_FILE},
    {28, UPGRADE_FIRMWARE},
    {30, LOCK},
    {31, SHOW_GLOBAL_EQ},
    {33, RESET_PEQ},
    {34, CONTACT_MODE},
    {36, LOCK},
    {37, RECALL_NUMBERED},
    {38, CONTACT_PRESET},
    {39, MODULE_LIBRARY},
    {40, LIBRARY_ENTRY},
    {41, NETWORK_EDIT},
    {CODE_IP_ADDRESS, NETWORK_FIELD},
    {CODE_DHCP, NETWORK_FIELD},
    {44, NETWORK_FIELD},
    // The address check asks the core about every device, and a refusal waits for the user.
    {45, APPLY_NETWORK, [](CDSPDevice& cDevice) { static_cast<CTarskDevice&>(cDevice).vApplyNetworkEdit(); }},
};
} // namespace

// Sends the names and the link masks as two messages, since both are kept in the same memory
// information. Each list is built in full before either message is queued.
void CTarskDevice::vSendChannelNames()
{
    std::vector<uint8_t> vecNames;
    vecNames.reserve(4 + CHANNEL_NAMES_BYTES);
    TarskCodes::vAppendWord(vecNames, CHANNEL_NAMES_BYTES);
    const auto* pchNames = reinterpret_cast<const uint8_t*>(m_cMemoryInfo.ucChannelNames);
    vecNames.insert(vecNames.end(), pchNames, pchNames + sizeof(m_cMemoryInfo.ucChannelNames));
    vecNames.push_back(m_cMemoryInfo.ucNamingByte);
    std::vector<uint8_t> vecLinks;
    for (const uint32_t ulMask : m_cMemoryInfo.ulLinkMasks)
        TarskCodes::vAppendWord(vecLinks, ulMask);
    vQueueDeviceMessage(SET_CHANNEL_NAMES, vecNames, NAMES_TIMEOUT_MS);
    vQueueDeviceMessage(SET_LINKS, vecLinks, NAMES_TIMEOUT_MS);
}

void CTarskDevice::vFlashID()
{
    vQueueDeviceMessage(FLASH_ID, {0, 0, 0, 0});
}

// Hands the work over before the redraw message is sent, so the redraw is asked for after the
// change and not ahead of it.
void CTarskDevice::vRedrawPanelAfter(std::function<void(CTarskControlPanel&)> fnWork)
{
    vRunOnPanel(std::move(fnWork));
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CTarskDevice::vRedrawBuiltPanelAfter(std::function<void(CTarskControlPanel&)> fnWork)
{
    vRunOnBuiltPanel(std::move(fnWork));
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

// Hands the shared command code what is particular to this family: its code table, limits, fields
// and file routines. The lambdas capture this and the AES pointer aims into m_cDeviceInfo, so the
// options must not outlive the device.
CDSPDevice::CCommandOptions CTarskDevice::cGetCommandOptions()
{
    // The family has no locked preset file: with Shift only the refusal is left.
    return {.cCodes = TARSK_CODES,
            .lSelectionRow = TarskCodes::PRESET_LIST_SELECTION,
            .ulUserPresets = NUM_USER_PRESETS,
            .pucAESSetup = &m_cDeviceInfo.ucAESSetup,
            .pfnRunEditorCommand = &CTarskDevice::bRunEditorCommand<CTarskControlPanel>,
            .ulSelectableChannels = NUM_OUTPUTS,
            .fnChannelNameField = [this](uint32_t ulChannel)
            { return std::span<char>(m_cMemoryInfo.ucChannelNames[ulChannel]); },
            .fnSendChannelNames = [this] { vSendChannelNames(); },
            .lResetEQCommand = COMMAND_RESET_EQ,
            .lResetEQChannels = static_cast<int32_t>(NUM_OUTPUTS),
            .fnRenamePreset = [this](uint32_t ulPreset, const CXPString& strName) { vRenamePreset(ulPreset, strName); },
            .fnSetRecallOption =
                [this](uint32_t ulPreset, uint32_t ulOption, bool bOn)
            {
                // The flag is changed first and the preset's whole flag word is then read back, so
                // the caller receives the result with its other options included.
                vSetPresetRecallFlag(ulPreset, ulOption, bOn);
                return m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
            },
            .pfnOpenPresetFile = vFileCommand<CTarskDevice, bLoadTarskPresetFile>,
            .pfnOpenLibraryFile = vFileCommand<CTarskDevice, bLoadTarskLibraryFile>,
            .pfnSaveLibraryFile = vFileCommand<CTarskDevice, bSaveTarskLibraryFile>,
            .cSavePresetFile = cPresetFileSave<CTarskDevice, &CTarskDevice::m_cProcObjs, bSaveTarskPresetFile>()};
}

// Runs the commands that need Tarsk's own data. The value and index come from the control message,
// and a command without a case here is ignored.
void CTarskDevice::vRunFamilyCommand(EDeviceCommand eCommand, const CControlMessage& cMessage)
{
    const int32_t lCode = cMessage.m_lParameter;
    switch (eCommand)
    {
    case RECALL_NUMBERED:
        if (cMessage.m_lIndex >= 0)
            vRecallPresetFromPanel(static_cast<uint32_t>(cMessage.m_lIndex));
        return;
    case CONTACT_MODE:
    case CONTACT_PRESET:
    {
        if (cMessage.m_lIndex < 0 || cMessage.m_lIndex >= static_cast<int32_t>(TarskDeviceInfo::NUM_MODE_BYTES))
            return;
        // A reference, so both branches below change the stored byte in the device information
        // directly.
        uint8_t& ucMode = m_cDeviceInfo.aucModeBytes[cMessage.m_lIndex];
        const auto ucValue = static_cast<uint8_t>(cMessage.m_lValue);
        // Replaces the preset and keeps the mode. With 0x0B held, mode 3 and preset 1, choosing
        // preset 2 gives 0x03 | 0x10 = 0x13.
        if (eCommand == CONTACT_PRESET)
            ucMode = static_cast<uint8_t>((ucMode & CONTACT_MODE_BITS) | ucValue << 3);
        else
        {
            // Changes the mode and keeps the preset only if the new mode recalls one. From 0x13,
            // mode 4 gives 0x04 | 0x10 = 0x14, while mode 1 gives 0x01 and drops the preset.
            const uint8_t ucContact = ucValue & CONTACT_MODE_BITS;
            const bool bRecalls = ucContact == CONTACT_PRESET_RECALL || ucContact == CONTACT_PRESET_RECALL_TOGGLE;
            ucMode = static_cast<uint8_t>(ucValue | (bRecalls ? ucMode & ~CONTACT_MODE_BITS : 0));
        }
        const uint8_t* pchModes = m_cDeviceInfo.aucModeBytes;
        // The message carries the full set of mode bytes, not just the changed one, so the stored
        // bytes have to be current before it is built.
        vQueueDeviceMessage(SET_MODE_BYTES, std::vector<uint8_t>(pchModes, pchModes + TarskDeviceInfo::NUM_MODE_BYTES));
        vRedrawPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
        return;
    }
    case NETWORK_EDIT:
    {
        // A zero value ends the edit and any other value starts it. The copy below is made in both
        // cases, so edits that were not applied are dropped either way.
        m_bNetworkEditEnabled = cMessage.m_lValue != 0;
        std::memcpy(static_cast<void*>(&m_cNetworkEdit), &m_cDeviceInfo, NETWORK_EDIT_BYTES);
        const uint8_t* pchIP = m_cNetworkEdit.aucStaticIP;
        uint32_t aulParts[4] = {};
        // A static address of all zeros means none is held; vApplyNetworkEdit leaves it so when
        // the mode is not static. The edit then starts from the address now in use, but only if
        // all four parts can be read from the text. Otherwise the fields stay at zero.
        if (m_bNetworkEditEnabled && (pchIP[0] | pchIP[1] | pchIP[2] | pchIP[3]) == 0 &&
            std::sscanf(m_strIPAddress.c_str(), "%u.%u.%u.%u", &aulParts[0], &aulParts[1], &aulParts[2],
                        &aulParts[3]) == 4)
        {
            for (uint32_t ulPart = 0; ulPart < 4; ++ulPart)
                m_cNetworkEdit.aucStaticIP[ulPart] = static_cast<uint8_t>(aulParts[ulPart]);
            m_cNetworkEdit.ucPrefixLength = DEFAULT_PREFIX;
        }
        vRedrawPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vSetPage(CTarskControlPanel::PAGE_SYSTEM); });
        return;
    }
    case NETWORK_FIELD:
    {
        const auto ulValue = static_cast<uint32_t>(cMessage.m_lValue);
        // The address arrives packed in one word, with its first part in the top byte: the shifts
        // are 24, 16, 8 and 0. For the DHCP code the sense is turned round: a value of 0 selects
        // the static mode, any other value stores mode 0.
        if (lCode == CODE_IP_ADDRESS)
            for (uint32_t ulPart = 0; ulPart < 4; ++ulPart)
                m_cNetworkEdit.aucStaticIP[ulPart] = static_cast<uint8_t>(ulValue >> (24 - 8 * ulPart));
        else if (lCode == CODE_DHCP)
            m_cNetworkEdit.ucIPMode = ulValue == 0 ? TarskCodes::IP_MODE_STATIC : 0;
        else
            m_cNetworkEdit.ucPrefixLength = static_cast<uint8_t>(ulValue);
        // Only the edit copy has changed so far. Nothing reaches the device information or the
        // unit until vApplyNetworkEdit runs.
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
        return;
    }
    default:
        return;
    }
}

// Checks the edit copy first, then moves it into the device information and sends it. A refused
// address returns before the device information is touched, and the edit copy keeps what the user
// typed.
void CTarskDevice::vApplyNetworkEdit()
{
    const uint8_t* pchIP = m_cNetworkEdit.aucStaticIP;
    if (m_cNetworkEdit.ucIPMode == TarskCodes::IP_MODE_STATIC)
    {
        const std::string strAddress = std::to_string(pchIP[0]) + "." + std::to_string(pchIP[1]) + "." +
                                       std::to_string(pchIP[2]) + "." + std::to_string(pchIP[3]);
        // The check is made only for an address that differs from the present one, so a change of
        // the prefix length alone does not ask the core.
        if (strAddress != m_strIPAddress && !m_pcCore->bIsAddressAvailable(strAddress))
        {
            bShowMessageBox("This IP is already taken by a connected device. \nPlease enter a unique IP", 0);
            return;
        }
    }
    // Taken only now because the message box above waits for the user. Locking at the top would
    // hold the communications up for as long as the box is open.
    CDeviceLock cLock(m_cMutex);
    const bool bStatic = m_cNetworkEdit.ucIPMode == TarskCodes::IP_MODE_STATIC;
    m_cDeviceInfo.ucIPMode = m_cNetworkEdit.ucIPMode;
    // Without the static mode the address and prefix are cleared, so no stale address is stored or
    // sent. The zeros are also what makes the next network edit fill in the address in use.
    for (uint32_t ulPart = 0; ulPart < 4; ++ulPart)
        m_cDeviceInfo.aucStaticIP[ulPart] = bStatic ? pchIP[ulPart] : 0;
    m_cDeviceInfo.ucPrefixLength = bStatic ? m_cNetworkEdit.ucPrefixLength : 0;
    const uint8_t* pchAddress = m_cDeviceInfo.aucStaticIP;
    // Six bytes in fixed order: mode, the four address parts, prefix length. They are read back
    // from the device information, so the unit gets exactly what was stored.
    vQueueDeviceMessage(SET_IP_CONFIG, {m_cDeviceInfo.ucIPMode, pchAddress[0], pchAddress[1], pchAddress[2],
                                        pchAddress[3], m_cDeviceInfo.ucPrefixLength});
}
