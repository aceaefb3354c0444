// Device commands: control messages with channel -1 that address a Rav unit as a whole (the panel's tabs and
// views, the presets page, the system page). They arrive through the dispatcher under the device mutex, so
// whatever waits for the user (a confirmation, a PIN, a dialog) or reaches other devices runs once the mutex is
// released, from the main-thread queue.
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/RunAfterRelease.h"
#include "devices/rav/RavDeviceCodes.h"
#include "devices/rav/RavDeviceDialogs.h"
#include "panels/rav/CRavControlPanel.h"
#include "platform/CPlatformServices.h"

#include <cstring>
#include <vector>

namespace
{
enum EDeviceCommand : int32_t
{
    SHOW_EQ_PAGE = 1,
    SHOW_DEQ_PAGE = 2,
    LAST_PAGE = 5,
    SELECT_CHANNEL = 6,
    DEVICE_NAME = 7,
    ROUTING_VIEW = 8,
    LIMITERS_VIEW = 9,
    UPGRADE_FIRMWARE = 10,
    IDENTIFY = 11,
    STORE = 12,
    RECALL = 13,
    DELETE = 14,
    PRESET_RENAMED = 16,
    PRESET_LIST = 17,
    RECALL_FLAG = 18,
    SWITCH_SAMPLE_RATE = 19,
    CHANNEL_NAME = 20,
    ROUTING_WIZARD = 21,
    OPEN_PRESET_FILE = 23,
    SAVE_PRESET_FILE = 24,
    RESET_SETTINGS = 25,
    INPUT_OUTPUT_MODE = 26,
    SAVE_LIBRARY_FILE = 27,
    OPEN_LIBRARY_FILE = 28,
    LINKED_NAMES_VIEW = 29,
    LOCK = 31,
    SHOW_GLOBAL_EQ = 32,
    FORCE_FLAT = 34
};

using RavDeviceCodes::PRESET_LIST_SELECTION;
constexpr uint32_t AES_MODE_BITS = 6;
constexpr uint32_t DEVICE_NAME_CHARACTERS = 49;
constexpr uint32_t FRONT_PANEL_RECALL_MODEL = 201;
// What a lock word may carry besides the PIN: the two mode boxes.
constexpr uint32_t LOCK_WORD_BITS =
    LOCK_WORD_PIN_MASK | LOCK_WORD_FRONT_PANEL_RECALL | LOCK_WORD_RESTRICTED_CONTROL_PANEL;

bool bConfirm(const char* pchText)
{
    return bShowMessageBox(pchText, 1);
}
} // namespace

void CRavDevice::vRunDeviceCommand(const CControlMessage& cMessage)
{
    const int32_t lCode = cMessage.m_lParameter;
    auto fnPanel = [this](std::function<void(CRavControlPanel&)> fnWork)
    {
        vRunOnPanel(std::move(fnWork));
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_ulPanelID, 0);
    };
    if (lCode >= 0 && lCode <= LAST_PAGE)
    {
        const auto ulPage = static_cast<uint32_t>(lCode);
        const int32_t lChannel = cMessage.m_lIndex == 1 ? cMessage.m_lSubIndex : -1;
        fnPanel(
            [ulPage, lChannel, this](CRavControlPanel& cPanel)
            {
                if (ulPage == SHOW_EQ_PAGE && lChannel >= 0 && static_cast<uint32_t>(lChannel) < ulGetNumChannels())
                    cPanel.vSelectChannel(static_cast<uint32_t>(lChannel));
                cPanel.vSetPage(ulPage);
                if (ulPage == SHOW_DEQ_PAGE)
                    cPanel.vSelectChannel(cPanel.ulGetSelectedChannel());
            });
        return;
    }
    switch (lCode)
    {
    case SELECT_CHANNEL:
    {
        const int32_t lChannel = cMessage.m_lObject;
        if (lChannel < 0 || static_cast<uint32_t>(lChannel) >= ulGetNumChannels())
            return;
        fnPanel(
            [lChannel](CRavControlPanel& cPanel)
            {
                cPanel.vSelectChannel(static_cast<uint32_t>(lChannel));
                cPanel.vSetPage(cPanel.ulGetCurrentPage());
            });
        return;
    }
    case ROUTING_VIEW:
    case LIMITERS_VIEW:
    case LINKED_NAMES_VIEW:
        fnPanel(
            [lCode](CRavControlPanel& cPanel)
            {
                cPanel.vSetMainPageView(static_cast<uint32_t>(lCode));
                cPanel.vSetPage(CRavControlPanel::PAGE_MAIN);
            });
        return;
    case SHOW_GLOBAL_EQ:
    {
        m_bShowGlobalEQ = !m_bShowGlobalEQ;
        const bool bShow = m_bShowGlobalEQ;
        fnPanel([bShow](CRavControlPanel& cPanel) { cPanel.vSetShowGlobalEQ(bShow); });
        return;
    }
    case DEVICE_NAME:
    {
        std::string strName = cMessage.m_strText.strGetString();
        strName.resize(ulUtf8PrefixLength(strName, DEVICE_NAME_CHARACTERS));
        m_strName = CXPString(strName);
        vSendDeviceName();
        for (const uint32_t ulCode :
             {CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS})
            m_pcCore->vPostUIMessage(ulCode, 0, 0);
        return;
    }
    case UPGRADE_FIRMWARE:
        vRunAfterReleaseAs(*this,
                           [](CRavDevice& cDevice)
                           {
                               vShowRavFirmwareDialog(
                                   cDevice, cDevice.m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_RAV).m_strPath);
                               cDevice.vApplyFolderFirmwareVersion();
                           });
        return;
    case IDENTIFY:
        vSendFlashId();
        return;
    case STORE:
        if (m_abPresetStored[m_ulSelectedPreset] == 0)
        {
            vStoreSelectedPreset();
            m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
            return;
        }
        vRunAfterReleaseAs(*this,
                           [](CRavDevice& cDevice)
                           {
                               if (!bConfirm("This will overwrite the currently stored preset. Continue?"))
                                   return;
                               cDevice.vStoreSelectedPreset();
                               cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
                           });
        return;
    case RECALL:
        vRecallPreset(m_ulSelectedPreset);
        return;
    case DELETE:
        if (m_abPresetStored[m_ulSelectedPreset] == 0)
            return;
        vRunAfterReleaseAs(*this,
                           [](CRavDevice& cDevice)
                           {
                               if (!bConfirm("This will permanently delete the currently selected preset. Continue?"))
                                   return;
                               cDevice.vDeletePreset(cDevice.m_ulSelectedPreset);
                               cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
                           });
        return;
    case PRESET_RENAMED:
        if (cMessage.m_lIndex < 0 || static_cast<uint32_t>(cMessage.m_lIndex) >= NUM_USER_PRESETS)
            return;
        vRenamePreset(static_cast<uint32_t>(cMessage.m_lIndex), cMessage.m_strText);
        m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
        return;
    case PRESET_LIST:
        if (cMessage.m_lIndex == PRESET_LIST_SELECTION && cMessage.m_lValue >= 0 &&
            static_cast<uint32_t>(cMessage.m_lValue) < NUM_USER_PRESETS)
            m_ulSelectedPreset = static_cast<uint32_t>(cMessage.m_lValue);
        return;
    case RECALL_FLAG:
    {
        if (cMessage.m_lIndex < 0 || static_cast<uint32_t>(cMessage.m_lIndex) >= NUM_USER_PRESETS ||
            m_abPresetStored[static_cast<size_t>(cMessage.m_lIndex)] == 0)
            return;
        const auto ulRow = static_cast<uint32_t>(cMessage.m_lIndex);
        vSetPresetRecallFlag(ulRow, static_cast<uint32_t>(cMessage.m_lSubIndex), cMessage.m_lValue == 1 ? 1 : 0);
        const uint32_t aulPayload[2] = {ulRow, m_acPresetMemoryInfo[ulRow].ulRecallFlags};
        std::vector<uint8_t> vecPayload(sizeof(aulPayload));
        std::memcpy(vecPayload.data(), aulPayload, sizeof(aulPayload));
        vQueueDeviceMessage(SET_PRESET_RECALL_FLAGS, vecPayload);
        return;
    }
    case SWITCH_SAMPLE_RATE:
        vRunAfterReleaseAs(
            *this,
            [](CRavDevice& cDevice)
            {
                if (bConfirm("This will halt the device and it will need rebooting for the sample rate change to "
                             "take effect. Continue?"))
                    cDevice.vToggleSampleRate();
            });
        return;
    case CHANNEL_NAME:
    {
        const int32_t lChannel = cMessage.m_lObject;
        if (lChannel < 0 || static_cast<uint32_t>(lChannel) >= ulGetNumChannels())
            return;
        vCopyTextField(m_cMemoryInfo.ucChannelNames[lChannel], RavDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                       cMessage.m_strText.strGetString());
        vSendChannelNamesAndLinks();
        return;
    }
    case ROUTING_WIZARD:
        vRunAfterReleaseAs(*this, [](CRavDevice& cDevice) { cDevice.vRunRoutingWizard(); });
        return;
    // Shift counts as the user held it on the button, not when the file panel opens.
    case OPEN_PRESET_FILE:
    {
        const bool bShift = cWindowServices().bIsShiftKeyDown();
        vRunAfterReleaseAs(*this, [bShift](CRavDevice& cDevice) { vOpenRavPresetFile(cDevice, bShift); });
        return;
    }
    case SAVE_PRESET_FILE:
    {
        const bool bShift = cWindowServices().bIsShiftKeyDown();
        vRunAfterReleaseAs(*this,
                           [bShift](CRavDevice& cDevice)
                           {
                               if (!bShift)
                               {
                                   vSaveRavPresetFile(cDevice);
                                   return;
                               }
                               bool bLocked = false;
                               {
                                   CDeviceLock cLock(cDevice.m_cMutex);
                                   bLocked = cDevice.m_cProcObjs.bHasLockedParameters();
                               }
                               if (bLocked)
                                   bShowMessageBox("Cannot re-lock a preset with locked parameters", 0);
                               else
                                   vSaveRavLockedPresetFile(cDevice);
                           });
        return;
    }
    case SAVE_LIBRARY_FILE:
        vRunAfterReleaseAs(*this, [](CRavDevice& cDevice) { vSaveRavLibraryFile(cDevice); });
        return;
    case OPEN_LIBRARY_FILE:
        vRunAfterReleaseAs(*this, [](CRavDevice& cDevice) { vOpenRavLibraryFile(cDevice); });
        return;
    case RESET_SETTINGS:
        vRunAfterReleaseAs(*this,
                           [](CRavDevice& cDevice)
                           {
                               if (bConfirm("This will reset the current settings and mute the device. Continue?"))
                                   cDevice.vResetSettings();
                           });
        return;
    case INPUT_OUTPUT_MODE:
    {
        if (cMessage.m_lIndex < 0 || static_cast<uint32_t>(cMessage.m_lIndex) >= AES_MODE_BITS)
            return;
        const auto ucBit = static_cast<uint8_t>(1u << cMessage.m_lIndex);
        uint8_t& ucSetup = m_cDeviceInfo.ucAESSetup;
        ucSetup =
            cMessage.m_lValue != 0 ? static_cast<uint8_t>(ucSetup | ucBit) : static_cast<uint8_t>(ucSetup & ~ucBit);
        vQueueDeviceMessage(SET_AES_SETUP, {ucSetup, 0, 0, 0});
        return;
    }
    case LOCK:
        vRunAfterReleaseAs(*this, [](CRavDevice& cDevice) { cDevice.vAskLockOrUnlock(); });
        return;
    case FORCE_FLAT:
    {
        const int32_t lChannel = cMessage.m_lIndex;
        if (lChannel < 0 || static_cast<uint32_t>(lChannel) >= ulGetNumChannels())
            return;
        vRunAfterReleaseAs(
            *this,
            [lChannel](CRavDevice& cDevice)
            {
                if (!bConfirm("This will reset all PEQ to default settings. Are you sure you want to continue?"))
                    return;
                CControlMessage cReset(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel,
                                                       OBJECT_CHANNEL_COMMAND, COMMAND_RESET_EQ, 0, 0));
                cReset.m_lValueKind = VALUE_FLAG;
                cReset.m_lValue = 1;
                std::vector<CXPRect> cRects;
                cDevice.m_pcCore->vHandleControlMessage(cReset, cRects, nullptr, true, false, true);
            });
        return;
    }
    default:
        return;
    }
}

void CRavDevice::vAskLockOrUnlock()
{
    CPinAttemptRegister& cRegister = m_pcCore->cGetPinAttemptRegister();
    uint16_t usPin = 0;
    uint16_t usMode = 0;
    uint32_t ulFlags = 0;
    MACAddress cMAC{};
    {
        CDeviceLock cLock(m_cMutex);
        usPin = m_cDeviceInfo.usLockCode;
        usMode = m_cDeviceInfo.usLockMode;
        ulFlags = m_cDeviceInfo.ulLockFlags;
        cMAC = m_cMACAddress;
    }
    if (usPin != 0)
    {
        if (bAskUnlockPin(cRegister, cMAC, usPin))
            vUnlockDevice();
        return;
    }
    if (m_pcCore->bIsDeviceLinked(this))
    {
        bShowMessageBox("Cannot lock devices in link groups", 0);
        return;
    }
    CPinDialogRequest cRequest;
    cRequest.bShowFrontPanelRecallCheck = m_ulDeviceType == FRONT_PANEL_RECALL_MODEL;
    cRequest.bShowRestrictedCPCheckbox = true;
    cRequest.bFrontPanelRecallChecked = (usMode & RavDeviceInfo::LOCK_MODE_FRONT_PANEL_RECALL) != 0;
    cRequest.bRestrictedCPChecked = (usMode & RavDeviceInfo::LOCK_MODE_RESTRICTED_PANEL) != 0;
    cRequest.fnEditAccess =
        fnEditRestrictionWord({ELockingOptionsDialog::RAV, 0, m_ulDeviceType, bHasLetteredOutputs()}, ulFlags);
    const std::optional<uint32_t> oLockWord = oAskLockWord(cRequest);
    // A word with bits beyond the PIN and the two boxes cannot travel in the unit's lock word.
    if (!oLockWord || (*oLockWord & ~LOCK_WORD_BITS) != 0)
        return;
    vLockDevice(*oLockWord, ulFlags);
}
