// Device commands: control messages with channel -1 that address a Tarsk unit as a whole (the editor's tabs, the
// presets page, the system page). They arrive through the dispatcher under the device mutex, so whatever waits for
// the user (a confirmation, a PIN, a dialog) or goes back through the dispatcher runs once the mutex is released.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/tarsk/TarskCodes.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "panels/tarsk/CTarskControlPanel.h"
#include "platform/CPlatformServices.h"

#include <cstdio>
#include <cstring>

namespace
{
enum EDeviceCommand : int32_t
{
    PAGE_EQ_WITH_CHANNEL = 2,
    LAST_PAGE = 6,
    SELECT_CHANNEL = 7,
    DEVICE_NAME = 8,
    UPGRADE_FIRMWARE = 9,
    IDENTIFY = 10,
    STORE = 11,
    RECALL_SELECTED = 12,
    DELETE = 13,
    BEGIN_RENAME = 14,
    PRESET_NAME = 15,
    SELECT_PRESET = 16,
    RECALL_OPTION = 17,
    OUTPUT_NAME = 19,
    LINKING = 20,
    OPEN_PRESET_FILE = 22,
    SAVE_PRESET_FILE = 23,
    RESET = 24,
    AES_BIT = 25,
    SAVE_LIBRARY_FILE = 26,
    OPEN_LIBRARY_FILE = 27,
    UPGRADE_FIRMWARE_SYSTEM_PAGE = 28,
    LOCK = 30,
    SHOW_GLOBAL_EQ = 31,
    FORCE_FLAT = 33,
    CONTACT_MODE = 34,
    RECALL_NUMBERED = 37,
    CONTACT_PRESET = 38,
    MODULE_LIBRARY = 39,
    LIBRARY_ENTRY = 40,
    NETWORK_EDIT = 41,
    IP_ADDRESS = 42,
    DHCP = 43,
    UNLOCK = 36,
    PREFIX = 44,
    APPLY_NETWORK = 45
};

constexpr size_t DEVICE_NAME_LONGEST = 50;
constexpr size_t DEVICE_NAME_CUT = 49;
constexpr uint32_t CHANNEL_NAMES_BYTES = 193;
constexpr uint32_t NAMES_TIMEOUT_MS = 50;
constexpr uint32_t AES_BITS = 8;
constexpr uint8_t CONTACT_MODE_BITS = 0x07;
constexpr uint8_t CONTACT_PRESET_RECALL = 3;
constexpr uint8_t CONTACT_PRESET_RECALL_TOGGLE = 4;
// The part of the device information the network edit works on: all but its trailing padding.
constexpr size_t NETWORK_EDIT_BYTES = 130;
constexpr uint8_t DEFAULT_PREFIX = 16;

bool bConfirm(const char* pchText)
{
    return bShowMessageBox(pchText, 1);
}

CTarskDevice& cTarsk(CDevice& cDevice)
{
    return static_cast<CTarskDevice&>(cDevice);
}
} // namespace

void CTarskDevice::vSendChannelNames()
{
    std::vector<uint8_t> vecNames;
    TarskCodes::vAppendWord(vecNames, CHANNEL_NAMES_BYTES);
    const auto* pchNames = reinterpret_cast<const uint8_t*>(m_cCurrentMemoryInfo.ucChannelNames);
    vecNames.insert(vecNames.end(), pchNames, pchNames + sizeof(m_cCurrentMemoryInfo.ucChannelNames));
    vecNames.push_back(m_cCurrentMemoryInfo.ucNamingByte);
    std::vector<uint8_t> vecLinks;
    for (const uint32_t ulMask : m_cCurrentMemoryInfo.ulLinkMasks)
        TarskCodes::vAppendWord(vecLinks, ulMask);
    vQueueDeviceMessage(SET_CHANNEL_NAMES, vecNames, NAMES_TIMEOUT_MS);
    vQueueDeviceMessage(SET_LINKS, vecLinks, NAMES_TIMEOUT_MS);
}

void CTarskDevice::vFlashID()
{
    vQueueDeviceMessage(FLASH_ID, {0, 0, 0, 0});
}

void CTarskDevice::vRedrawPanelAfter(std::function<void(CTarskControlPanel&)> fnWork)
{
    vRunOnPanel(std::move(fnWork));
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CTarskDevice::vRunDeviceCommand(const CControlMessage& cMessage)
{
    const int32_t lCode = cMessage.m_lParameter;
    if (lCode >= 0 && lCode <= LAST_PAGE)
    {
        const auto ulPage = static_cast<uint32_t>(lCode);
        const int32_t lChannel = cMessage.m_lIndex == 1 ? cMessage.m_lSubIndex : -1;
        vRedrawPanelAfter(
            [ulPage, lChannel](CTarskControlPanel& cPanel)
            {
                if (ulPage == PAGE_EQ_WITH_CHANNEL && lChannel >= 0 && lChannel < static_cast<int32_t>(NUM_OUTPUTS))
                    cPanel.vSelectChannel(static_cast<uint32_t>(lChannel));
                cPanel.vSetPage(ulPage);
            });
        return;
    }
    switch (lCode)
    {
    case SELECT_CHANNEL:
    {
        const int32_t lOutput = cMessage.m_lObject;
        if (lOutput < 0 || lOutput >= static_cast<int32_t>(NUM_OUTPUTS))
            return;
        vRedrawPanelAfter(
            [lOutput](CTarskControlPanel& cPanel)
            {
                cPanel.vSelectChannel(static_cast<uint32_t>(lOutput));
                cPanel.vSetPage(cPanel.ulGetCurrentPage());
            });
        return;
    }
    case DEVICE_NAME:
    {
        std::string strName = cMessage.m_strText.strGetString();
        if (strName.size() > DEVICE_NAME_LONGEST)
            strName.resize(ulUtf8PrefixLength(strName, DEVICE_NAME_CUT));
        m_strName = CXPString(strName);
        vSendDeviceName();
        for (const uint32_t ulCode :
             {CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS})
            m_pcCore->vPostUIMessage(ulCode, 0, 0);
        return;
    }
    case IDENTIFY:
        vFlashID();
        return;
    case UPGRADE_FIRMWARE:
    case UPGRADE_FIRMWARE_SYSTEM_PAGE:
        vRunAfterRelease([](CDevice& cDevice) { cTarsk(cDevice).vRunFirmwareUpgrade(); });
        return;
    case LOCK:
    case UNLOCK:
        vRunAfterRelease([](CDevice& cDevice) { cTarsk(cDevice).vAskLockOrUnlock(); });
        return;
    case STORE:
        vRunAfterRelease(
            [](CDevice& cDevice)
            {
                CTarskDevice& cDeviceTarsk = cTarsk(cDevice);
                if (cDeviceTarsk.bIsPresetValid(cDeviceTarsk.m_ulSelectedPreset) &&
                    !bConfirm("This will overwrite the currently stored preset. Continue?"))
                    return;
                cDeviceTarsk.vStoreSelectedPreset();
                cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
            });
        return;
    case RECALL_SELECTED:
        vRecallPresetFromPanel(m_ulSelectedPreset);
        return;
    case RECALL_NUMBERED:
        if (cMessage.m_lIndex >= 0)
            vRecallPresetFromPanel(static_cast<uint32_t>(cMessage.m_lIndex));
        return;
    case DELETE:
        if (!bIsPresetValid(m_ulSelectedPreset))
            return;
        vRunAfterRelease(
            [](CDevice& cDevice)
            {
                if (!bConfirm("This will permanently delete the currently selected preset. Continue?"))
                    return;
                cTarsk(cDevice).vDeletePreset(cTarsk(cDevice).m_ulSelectedPreset);
                cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
            });
        return;
    case BEGIN_RENAME:
        if (bIsPresetValid(m_ulSelectedPreset))
            vRunOnPanel([](CTarskControlPanel& cPanel) { cPanel.vBeginPresetRename(); });
        return;
    case PRESET_NAME:
        if (cMessage.m_lIndex >= 0)
            vRenamePreset(static_cast<uint32_t>(cMessage.m_lIndex), cMessage.m_strText);
        return;
    case SELECT_PRESET:
        if (cMessage.m_lIndex == TarskCodes::PRESET_LIST_SELECTION && cMessage.m_lValue >= 0 &&
            cMessage.m_lValue < static_cast<int32_t>(NUM_USER_PRESETS))
            m_ulSelectedPreset = static_cast<uint32_t>(cMessage.m_lValue);
        return;
    case RECALL_OPTION:
        if (cMessage.m_lIndex >= 0 && cMessage.m_lSubIndex >= 0)
            vSetPresetRecallFlag(static_cast<uint32_t>(cMessage.m_lIndex), static_cast<uint32_t>(cMessage.m_lSubIndex),
                                 cMessage.m_lValue == 1);
        return;
    case OUTPUT_NAME:
    {
        const int32_t lOutput = cMessage.m_lObject;
        if (lOutput < 0 || lOutput >= static_cast<int32_t>(NUM_OUTPUTS))
            return;
        char* pchName = m_cCurrentMemoryInfo.ucChannelNames[lOutput];
        const std::string strName = cMessage.m_strText.strGetString();
        std::memset(pchName, 0, TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES);
        std::memcpy(pchName, strName.data(),
                    ulUtf8PrefixLength(strName, TarskDeviceMemoryInfo::CHANNEL_NAME_BYTES - 1));
        vSendChannelNames();
        return;
    }
    case MODULE_LIBRARY:
        vRedrawPanelAfter(
            [](CTarskControlPanel& cPanel)
            {
                cPanel.vSetLibraryViewShown(!cPanel.bIsLibraryViewShown());
                cPanel.vSetPage(cPanel.ulGetCurrentPage());
            });
        return;
    case LIBRARY_ENTRY:
        vRunAfterRelease([strEntry = cMessage.m_strText](CDevice& cDevice)
                         { cTarsk(cDevice).vLoadLibraryModule(strEntry); });
        return;
    case LINKING:
        vRunAfterRelease([](CDevice& cDevice) { cDevice.vRunRoutingWizard(); });
        return;
    case OPEN_PRESET_FILE:
        vRunAfterRelease([](CDevice& cDevice) { bLoadTarskPresetFile(cTarsk(cDevice)); });
        return;
    case SAVE_PRESET_FILE:
        vRunAfterRelease(
            [](CDevice& cDevice)
            {
                if (!cWindowServices().bIsShiftKeyDown())
                    bSaveTarskPresetFile(cTarsk(cDevice));
                else if (cTarsk(cDevice).m_cCurrentProcObjs.bHasLockedParameters())
                    bShowMessageBox("Cannot re-lock a preset with locked parameters", 0);
            });
        return;
    case SAVE_LIBRARY_FILE:
        vRunAfterRelease([](CDevice& cDevice) { bSaveTarskLibraryFile(cTarsk(cDevice)); });
        return;
    case OPEN_LIBRARY_FILE:
        vRunAfterRelease([](CDevice& cDevice) { bLoadTarskLibraryFile(cTarsk(cDevice)); });
        return;
    case RESET:
        vRunAfterRelease(
            [](CDevice& cDevice)
            {
                if (bConfirm("This will reset the current settings and mute the device. Continue?"))
                    cDevice.vResetSettings();
            });
        return;
    case AES_BIT:
    {
        if (cMessage.m_lIndex < 0 || cMessage.m_lIndex >= static_cast<int32_t>(AES_BITS))
            return;
        const auto ucBit = static_cast<uint8_t>(1u << cMessage.m_lIndex);
        uint8_t& ucSetup = m_cDeviceInfo.ucAESSetup;
        ucSetup =
            cMessage.m_lValue != 0 ? static_cast<uint8_t>(ucSetup | ucBit) : static_cast<uint8_t>(ucSetup & ~ucBit);
        vQueueDeviceMessage(SET_AES_SETUP, {ucSetup, 0, 0, 0});
        return;
    }
    case SHOW_GLOBAL_EQ:
    {
        m_bShowGlobalEQ = !m_bShowGlobalEQ;
        const bool bShow = m_bShowGlobalEQ;
        vRedrawPanelAfter([bShow](CTarskControlPanel& cPanel) { cPanel.vSetShowGlobalEQ(bShow); });
        return;
    }
    case FORCE_FLAT:
        if (cMessage.m_lIndex >= 0 && cMessage.m_lIndex < static_cast<int32_t>(NUM_OUTPUTS))
            vAskResetChannelEQ(cMessage.m_lIndex, COMMAND_RESET_EQ);
        return;
    case CONTACT_MODE:
    case CONTACT_PRESET:
    {
        if (cMessage.m_lIndex < 0 || cMessage.m_lIndex >= static_cast<int32_t>(TarskDeviceInfo::NUM_MODE_BYTES))
            return;
        uint8_t& ucMode = m_cDeviceInfo.aucModeBytes[cMessage.m_lIndex];
        const auto ucValue = static_cast<uint8_t>(cMessage.m_lValue);
        if (lCode == CONTACT_PRESET)
            ucMode = static_cast<uint8_t>((ucMode & CONTACT_MODE_BITS) | ucValue << 3);
        else
        {
            const uint8_t ucContact = ucValue & CONTACT_MODE_BITS;
            const bool bRecalls = ucContact == CONTACT_PRESET_RECALL || ucContact == CONTACT_PRESET_RECALL_TOGGLE;
            ucMode = static_cast<uint8_t>(ucValue | (bRecalls ? ucMode & ~CONTACT_MODE_BITS : 0));
        }
        const uint8_t* pchModes = m_cDeviceInfo.aucModeBytes;
        vQueueDeviceMessage(SET_MODE_BYTES, std::vector<uint8_t>(pchModes, pchModes + TarskDeviceInfo::NUM_MODE_BYTES));
        vRedrawPanelAfter([](CTarskControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
        return;
    }
    case NETWORK_EDIT:
    {
        m_bNetworkEditEnabled = cMessage.m_lValue != 0;
        std::memcpy(static_cast<void*>(&m_cNetworkEdit), &m_cDeviceInfo, NETWORK_EDIT_BYTES);
        const uint8_t* pchIP = m_cNetworkEdit.aucStaticIP;
        uint32_t aulParts[4] = {};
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
    case IP_ADDRESS:
    case DHCP:
    case PREFIX:
    {
        const auto ulValue = static_cast<uint32_t>(cMessage.m_lValue);
        if (lCode == IP_ADDRESS)
            for (uint32_t ulPart = 0; ulPart < 4; ++ulPart)
                m_cNetworkEdit.aucStaticIP[ulPart] = static_cast<uint8_t>(ulValue >> (24 - 8 * ulPart));
        else if (lCode == DHCP)
            m_cNetworkEdit.ucIPMode = ulValue == 0 ? TarskCodes::IP_MODE_STATIC : 0;
        else
            m_cNetworkEdit.ucPrefixLength = static_cast<uint8_t>(ulValue);
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
        return;
    }
    case APPLY_NETWORK:
        // The address check asks the core about every device, and a refusal waits for the user.
        vRunAfterRelease([](CDevice& cDevice) { cTarsk(cDevice).vApplyNetworkEdit(); });
        return;
    default:
        return;
    }
}

void CTarskDevice::vApplyNetworkEdit()
{
    const uint8_t* pchIP = m_cNetworkEdit.aucStaticIP;
    if (m_cNetworkEdit.ucIPMode == TarskCodes::IP_MODE_STATIC)
    {
        const std::string strAddress = std::to_string(pchIP[0]) + "." + std::to_string(pchIP[1]) + "." +
                                       std::to_string(pchIP[2]) + "." + std::to_string(pchIP[3]);
        if (strAddress != m_strIPAddress && !m_pcCore->bIsAddressAvailable(strAddress))
        {
            bShowMessageBox("This IP is already taken by a connected device. \nPlease enter a unique IP", 0);
            return;
        }
    }
    CDeviceLock cLock(m_cMutex);
    const bool bStatic = m_cNetworkEdit.ucIPMode == TarskCodes::IP_MODE_STATIC;
    m_cDeviceInfo.ucIPMode = m_cNetworkEdit.ucIPMode;
    for (uint32_t ulPart = 0; ulPart < 4; ++ulPart)
        m_cDeviceInfo.aucStaticIP[ulPart] = bStatic ? pchIP[ulPart] : 0;
    m_cDeviceInfo.ucPrefixLength = bStatic ? m_cNetworkEdit.ucPrefixLength : 0;
    const uint8_t* pchAddress = m_cDeviceInfo.aucStaticIP;
    vQueueDeviceMessage(SET_IP_CONFIG, {m_cDeviceInfo.ucIPMode, pchAddress[0], pchAddress[1], pchAddress[2],
                                        pchAddress[3], m_cDeviceInfo.ucPrefixLength});
}
