// Device commands: control messages with channel -1 that address a Mok unit as a whole (the editor's tabs, the
// presets page, the system page). They arrive through the dispatcher under the device mutex, so whatever waits for
// the user (a confirmation, a PIN, a window) or goes back through the dispatcher runs once the mutex is released.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/CFIRConfiguration.h"
#include "devices/CommsMessageIDs.h"
#include "devices/mok/MokDeviceCodes.h"
#include "devices/mok/MokDeviceDialogs.h"
#include "panels/mok/CMokControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <memory>

namespace
{
enum EDeviceCommand : int32_t
{
    PAGE_MAIN = 0,
    PAGE_EQ = 1,
    PAGE_DEQ = 2,
    PAGE_GEQ = 3,
    PAGE_PRESETS = 4,
    PAGE_SYSTEM = 5,
    PAGE_MONITOR = 6,
    SELECT_CHANNEL = 7,
    DEVICE_NAME = 8,
    VIEW_ROUTING = 9,
    VIEW_LIMITERS = 10,
    UPGRADE_FIRMWARE = 11,
    IDENTIFY = 12,
    STORE = 13,
    RECALL_SELECTED = 14,
    DELETE = 15,
    BEGIN_RENAME = 16,
    PRESET_NAME = 17,
    SELECT_PRESET = 18,
    RECALL_OPTION = 19,
    CHANNEL_NAME = 21,
    ROUTING_WIZARD = 22,
    OPEN_PRESET_FILE = 24,
    SAVE_PRESET_FILE = 25,
    RESET = 26,
    AES_BIT = 27,
    SAVE_LIBRARY_FILE = 28,
    OPEN_LIBRARY_FILE = 29,
    VIEW_THIRD = 30,
    LOCK = 32,
    SHOW_GLOBAL_EQ = 33,
    GEQ_FLAT = 35,
    RESET_PEQ = 36,
    FIR_CONFIGURATION = 37,
    MODULE_LIBRARY = 39,
    LIBRARY_ENTRY = 40
};

using MokDeviceCodes::PRESET_LIST_SELECTION;
constexpr size_t DEVICE_NAME_LONGEST = 50;
constexpr size_t DEVICE_NAME_CUT = 49;
constexpr int32_t AES_BITS = 8;

CMokDevice& cMok(CDevice& cDevice)
{
    return static_cast<CMokDevice&>(cDevice);
}
} // namespace

void CMokDevice::vFlashID()
{
    vQueueDeviceMessage(FLASH_ID, {0, 0, 0, 0}, CCommsMessage::DEFAULT_TIMEOUT_MS);
}

void CMokDevice::vRedrawPanelAfter(std::function<void(CMokControlPanel&)> fnWork)
{
    vRunOnPanel(std::move(fnWork));
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CMokDevice::vRunDeviceCommand(const CControlMessage& cMessage)
{
    const int32_t lCode = cMessage.m_lParameter;
    const bool bChannelFits = cMessage.m_lObject >= 0 && cMessage.m_lObject < static_cast<int32_t>(NUM_CHANNELS);
    switch (lCode)
    {
    case PAGE_MAIN:
    case PAGE_PRESETS:
    case PAGE_SYSTEM:
    case PAGE_MONITOR:
        vRedrawPanelAfter([lCode](CMokControlPanel& cPanel) { cPanel.vSetPage(static_cast<uint32_t>(lCode)); });
        return;
    case PAGE_EQ:
    {
        const int32_t lChannel = cMessage.m_lIndex == 1 ? cMessage.m_lSubIndex : -1;
        vRedrawPanelAfter(
            [lChannel](CMokControlPanel& cPanel)
            {
                if (lChannel >= 0 && lChannel < static_cast<int32_t>(NUM_CHANNELS))
                    cPanel.vSelectChannel(static_cast<uint32_t>(lChannel));
                cPanel.vSetPage(CMokControlPanel::PAGE_EQ);
            });
        return;
    }
    case PAGE_DEQ:
    case PAGE_GEQ:
        vRedrawPanelAfter(
            [lCode](CMokControlPanel& cPanel)
            {
                cPanel.vSetPage(static_cast<uint32_t>(lCode));
                cPanel.vSelectChannel(cPanel.ulGetSelectedChannel());
            });
        return;
    case SELECT_CHANNEL:
        if (!bChannelFits)
            return;
        vRedrawPanelAfter(
            [ulChannel = static_cast<uint32_t>(cMessage.m_lObject)](CMokControlPanel& cPanel)
            {
                cPanel.vSelectChannel(ulChannel);
                cPanel.vSetPage(cPanel.ulGetCurrentPage());
            });
        return;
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
    case VIEW_ROUTING:
    case VIEW_LIMITERS:
    case VIEW_THIRD:
        vRedrawPanelAfter(
            [lCode](CMokControlPanel& cPanel)
            {
                cPanel.vSetMainPageView(static_cast<uint32_t>(lCode));
                cPanel.vSetPage(CMokControlPanel::PAGE_MAIN);
            });
        return;
    case UPGRADE_FIRMWARE:
        vRunAfterRelease([](CDevice& cDevice) { cMok(cDevice).vRunFirmwareUpgrade(); });
        return;
    case IDENTIFY:
        vFlashID();
        return;
    case STORE:
        vRunAfterRelease(
            [](CDevice& cDevice)
            {
                CMokDevice& cDeviceMok = cMok(cDevice);
                if (cDeviceMok.bIsPresetStored(cDeviceMok.m_ulSelectedPreset) &&
                    !bShowMessageBox("This will overwrite the currently stored preset. Continue?", 1))
                    return;
                cDeviceMok.vStoreSelectedPreset();
                cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
            });
        return;
    case RECALL_SELECTED:
        vRecallPresetFromPanel(m_ulSelectedPreset);
        return;
    case DELETE:
        if (!bIsPresetStored(m_ulSelectedPreset))
            return;
        vRunAfterRelease(
            [](CDevice& cDevice)
            {
                if (!bShowMessageBox("This will permanently delete the currently selected preset. Continue?", 1))
                    return;
                cMok(cDevice).vDeletePreset(cMok(cDevice).m_ulSelectedPreset);
                cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
            });
        return;
    case BEGIN_RENAME:
        if (bIsPresetStored(m_ulSelectedPreset))
            vRunOnPanel([](CMokControlPanel& cPanel) { cPanel.vBeginPresetRename(); });
        return;
    case PRESET_NAME:
        if (cMessage.m_lIndex >= 0)
            vRenamePreset(static_cast<uint32_t>(cMessage.m_lIndex), cMessage.m_strText);
        return;
    case SELECT_PRESET:
        if (cMessage.m_lIndex == PRESET_LIST_SELECTION && cMessage.m_lValue >= 0 &&
            cMessage.m_lValue < static_cast<int32_t>(NUM_PRESETS))
            m_ulSelectedPreset = static_cast<uint32_t>(cMessage.m_lValue);
        return;
    case RECALL_OPTION:
        if (cMessage.m_lIndex >= 0 && cMessage.m_lSubIndex >= 0)
            vChangePresetRecallOption(static_cast<uint32_t>(cMessage.m_lIndex),
                                      static_cast<uint32_t>(cMessage.m_lSubIndex), cMessage.m_lValue == 1);
        return;
    case CHANNEL_NAME:
        if (!bChannelFits)
            return;
        vCopyTextField(m_cCurrentMemoryInfo.cChannelNames[cMessage.m_lObject], MokDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                       cMessage.m_strText.strGetString());
        vSendChannelNames();
        return;
    case ROUTING_WIZARD:
        vRunAfterRelease(
            [](CDevice& cDevice)
            {
                cMok(cDevice).m_bRoutingWizardActive = true;
                cDevice.vRunRoutingWizard();
                cMok(cDevice).m_bRoutingWizardActive = false;
            });
        return;
    case OPEN_PRESET_FILE:
        vRunAfterRelease([](CDevice& cDevice) { bLoadMokPresetFile(cMok(cDevice)); });
        return;
    case SAVE_PRESET_FILE:
        vRunAfterRelease([](CDevice& cDevice) { cMok(cDevice).vSavePresetFileAsked(); });
        return;
    case SAVE_LIBRARY_FILE:
        vRunAfterRelease([](CDevice& cDevice) { bSaveMokLibraryFile(cMok(cDevice)); });
        return;
    case OPEN_LIBRARY_FILE:
        vRunAfterRelease([](CDevice& cDevice) { bLoadMokLibraryFile(cMok(cDevice)); });
        return;
    case MODULE_LIBRARY:
        vRedrawPanelAfter(
            [](CMokControlPanel& cPanel)
            {
                cPanel.vSetLibraryViewShown(!cPanel.bIsLibraryViewShown());
                cPanel.vSetPage(CMokControlPanel::PAGE_MAIN);
            });
        return;
    case LIBRARY_ENTRY:
        vRunAfterRelease([strEntry = cMessage.m_strText](CDevice& cDevice)
                         { cMok(cDevice).vLoadLibraryModule(strEntry); });
        return;
    case RESET:
        vRunAfterRelease(
            [](CDevice& cDevice)
            {
                if (bShowMessageBox("This will reset the current settings and mute the device. Continue?", 1))
                    cDevice.vResetSettings();
            });
        return;
    case AES_BIT:
        if (cMessage.m_lIndex < 0 || cMessage.m_lIndex >= AES_BITS)
            return;
        if (cMessage.m_lValue != 0)
            m_cDeviceInfo.ucAESSetup = static_cast<uint8_t>(m_cDeviceInfo.ucAESSetup | 1u << cMessage.m_lIndex);
        else
            m_cDeviceInfo.ucAESSetup = static_cast<uint8_t>(m_cDeviceInfo.ucAESSetup & ~(1u << cMessage.m_lIndex));
        vQueueDeviceMessage(SET_AES_SETUP, {m_cDeviceInfo.ucAESSetup, 0, 0, 0}, CCommsMessage::DEFAULT_TIMEOUT_MS);
        return;
    case LOCK:
        vRunAfterRelease([](CDevice& cDevice) { cMok(cDevice).vAskLockOrUnlock(); });
        return;
    case SHOW_GLOBAL_EQ:
        m_bShowGlobalEQ = !m_bShowGlobalEQ;
        vRunOnPanel([bShow = m_bShowGlobalEQ](CMokControlPanel& cPanel) { cPanel.vSetShowGlobalEQ(bShow); });
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
        return;
    case GEQ_FLAT:
        vAskResetChannelEQ(cMessage.m_lIndex, COMMAND_GEQ_FLAT,
                           "This will force all faders to 0dB. Are you sure you want to continue?");
        return;
    case RESET_PEQ:
        vAskResetChannelEQ(cMessage.m_lIndex, COMMAND_RESET_EQ);
        return;
    case FIR_CONFIGURATION:
        vRunAfterRelease([](CDevice& cDevice) { cMok(cDevice).vRunFIRConfiguration(); });
        return;
    default:
        return;
    }
}

void CMokDevice::vSavePresetFileAsked()
{
    if (!cWindowServices().bIsShiftKeyDown())
    {
        bSaveMokPresetFile(*this);
        return;
    }
    bool bLocked = false;
    {
        CDeviceLock cLock(m_cMutex);
        bLocked = m_cCurrentProcObjs.bHasLockedParameters();
    }
    if (bLocked)
        bShowMessageBox("Cannot re-lock a preset with locked parameters", 0);
    else
        bSaveMokLockedPresetFile(*this);
}

void CMokDevice::vRunFIRConfiguration()
{
    auto pcCurrent = std::make_unique<CFIRConfiguration>();
    CFIRConfigRequest cRequest;
    {
        CDeviceLock cLock(m_cMutex);
        const MokDeviceMemoryInfo& cInfo = m_cCurrentMemoryInfo;
        pcCurrent->m_ucMode = cInfo.ucFIRMode;
        pcCurrent->m_ucUsedChannels = cInfo.ucFIRUsedChannels;
        pcCurrent->m_ucLoadedChannels = cInfo.ucFIRUsedChannels;
        pcCurrent->m_ulFlags = cInfo.ulFIRConfigFlags;
        pcCurrent->m_cCoefficients = m_cCurrentProcObjs.m_alFIRCoefficients;
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
        {
            pcCurrent->m_cFileNames[ulOutput] = m_cCurrentProcObjs.m_astrFIRNames[ulOutput].strGetString();
            // The window links whole output groups; each output is in its own.
            pcCurrent->m_ucLinkMasks[ulOutput] =
                static_cast<uint8_t>(cInfo.ucLinkMasks[NUM_INPUTS + ulOutput] | 1u << ulOutput);
            cRequest.cOutputNames[ulOutput] = strGetChannelName(NUM_INPUTS + ulOutput).strGetString();
        }
    }
    cRequest.pcCurrent = pcCurrent.get();
    cRequest.fnApply = [this](const CFIRConfiguration& cEdited, const std::array<uint16_t, NUM_OUTPUTS>& aCompensation)
    {
        auto pcCoefficients = std::make_unique<FIRCoefficientSet>(cEdited.m_cCoefficients);
        FIRNames cNames;
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            cNames[ulOutput] = CXPString(cEdited.m_cFileNames[ulOutput]);
        CDeviceLock cLock(m_cMutex);
        vSetFIRData(cEdited.m_ucMode, cEdited.m_ucUsedChannels, *pcCoefficients, cEdited.m_ulFlags, aCompensation,
                    cNames, 0);
    };
    cWindowServices().ulRunFIRConfig(cRequest);
    m_pcControlPanel->vSetPage(m_pcControlPanel->ulGetCurrentPage());
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
}
