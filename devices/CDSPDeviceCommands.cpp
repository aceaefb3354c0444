// The device commands every family runs alike. They arrive through the dispatcher under the device mutex, so
// whatever waits for the user (a confirmation, a PIN) runs once the mutex is released.
#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/RunAfterRelease.h"
#include "panels/CPagedEditorPanel.h"

#include <span>
#include <string>

namespace
{
// Byte length given to ulUtf8PrefixLength once a name is too long. It is separate from the limit
// that triggers the cut: if ulLongestUncutName were 60, a name of 55 bytes would stay whole.
constexpr size_t DEVICE_NAME_CUT = 49;
} // namespace

// Returns true when the command is dealt with, which includes input ignored for being out of
// range. False passes it on to the editor and family handlers in vRunDeviceCommand. Deferred work
// captures what it needs by value, since cMessage and cOptions may be gone when it runs.
bool CDSPDevice::bRunSharedCommand(EDeviceCommand eCommand, const CControlMessage& cMessage)
{
    const CCommandOptions cOptions = cGetCommandOptions();
    switch (eCommand)
    {
    case EDeviceCommand::DEVICE_NAME:
    {
        std::string strName = cMessage.m_strText.strGetString();
        if (strName.size() > cOptions.ulLongestUncutName)
            strName.resize(ulUtf8PrefixLength(strName, DEVICE_NAME_CUT));
        // Set before vSendDeviceName, which gets no name as an argument.
        m_strName = CXPString(strName);
        vSendDeviceName();
        for (const uint32_t ulCode :
             {CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS})
            m_pcCore->vPostUIMessage(ulCode, 0, 0);
        return true;
    }
    case EDeviceCommand::IDENTIFY:
        vFlashID();
        return true;
    case EDeviceCommand::STORE:
    {
        // A family that stores into a free slot at once asks for every store it leaves until later.
        const bool bAskAlways = cOptions.bStoreFreeAtOnce;
        // Only a free slot is stored right here; an occupied one goes on to the question below.
        if (bAskAlways && !bIsPresetStored(m_ulSelectedPreset))
        {
            vStoreSelectedPreset();
            m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
            return true;
        }
        vRunAfterReleaseAs(*this,
                           [bAskAlways](CDSPDevice& cDevice)
                           {
                               // Without bAskAlways the slot is checked when the deferred code
                               // runs, not at the click, and a free one is stored without a
                               // question.
                               if ((bAskAlways || cDevice.bIsPresetStored(cDevice.m_ulSelectedPreset)) &&
                                   !bShowMessageBox("This will overwrite the currently stored preset. Continue?", 1))
                                   return;
                               cDevice.vStoreSelectedPreset();
                               cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
                           });
        return true;
    }
    case EDeviceCommand::RECALL_SELECTED:
        vRecallPresetFromPanel(m_ulSelectedPreset);
        return true;
    case EDeviceCommand::DELETE:
        // An empty slot leaves nothing to delete, so the command ends without asking.
        if (!bIsPresetStored(m_ulSelectedPreset))
            return true;
        vRunAfterReleaseAs(
            *this,
            [](CDSPDevice& cDevice)
            {
                if (!bShowMessageBox("This will permanently delete the currently selected preset. Continue?", 1))
                    return;
                cDevice.vDeletePreset(cDevice.m_ulSelectedPreset);
                cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
            });
        return true;
    case EDeviceCommand::SELECT_PRESET:
        // Only moves the selection; store, recall and delete later act on m_ulSelectedPreset. A
        // value from another row or outside 0 to ulUserPresets - 1 leaves it unchanged.
        if (cMessage.m_lIndex == cOptions.lSelectionRow && cMessage.m_lValue >= 0 &&
            static_cast<uint32_t>(cMessage.m_lValue) < cOptions.ulUserPresets)
            m_ulSelectedPreset = static_cast<uint32_t>(cMessage.m_lValue);
        return true;
    case EDeviceCommand::RESET:
        vRunAfterReleaseAs(
            *this,
            [](CDSPDevice& cDevice)
            {
                if (bShowMessageBox("This will reset the current settings and mute the device. Continue?", 1))
                    cDevice.vResetSettings();
            });
        return true;
    case EDeviceCommand::AES_BIT:
    {
        // Also guards pucAESSetup: a family with ulAESBits at 0 never gets as far as the pointer.
        if (cMessage.m_lIndex < 0 || static_cast<uint32_t>(cMessage.m_lIndex) >= cOptions.ulAESBits)
            return true;
        const auto ucBit = static_cast<uint8_t>(1u << cMessage.m_lIndex);
        uint8_t& ucSetup = *cOptions.pucAESSetup;
        // Changes one bit and keeps the rest. From 0x01, index 2 with a nonzero value gives 0x05,
        // and with zero gives 0x01 again. The message then carries the whole byte.
        ucSetup =
            cMessage.m_lValue != 0 ? static_cast<uint8_t>(ucSetup | ucBit) : static_cast<uint8_t>(ucSetup & ~ucBit);
        vQueueDeviceMessage(SET_AES_SETUP, {ucSetup, 0, 0, 0});
        return true;
    }
    case EDeviceCommand::LOCK:
        vRunAfterReleaseAs(*this, [](CDSPDevice& cDevice) { cDevice.vAskLockOrUnlock(); });
        return true;
    case EDeviceCommand::UPGRADE_FIRMWARE:
        vRunAfterReleaseAs(*this, [](CDSPDevice& cDevice) { cDevice.vRunFirmwareUpgrade(); });
        return true;
    case EDeviceCommand::LIBRARY_ENTRY:
        vRunAfterReleaseAs(*this, [strEntry = cMessage.m_strText](CDSPDevice& cDevice)
                           { cDevice.vLoadLibraryModule(strEntry); });
        return true;
    case EDeviceCommand::PRESET_NAME:
        // Without a rename callback the command is left to the later handlers; with one, a row out
        // of range is consumed and ignored.
        if (!cOptions.fnRenamePreset)
            return false;
        if (cMessage.m_lIndex >= 0 && static_cast<uint32_t>(cMessage.m_lIndex) < cOptions.ulUserPresets)
            cOptions.fnRenamePreset(static_cast<uint32_t>(cMessage.m_lIndex), cMessage.m_strText);
        return true;
    case EDeviceCommand::RECALL_OPTION:
        if (!cOptions.fnSetRecallOption)
            return false;
        // Checks only the signs, so that the casts keep their values; vChangeRecallOption checks
        // the row against the preset count.
        if (cMessage.m_lIndex >= 0 && cMessage.m_lSubIndex >= 0)
            vChangeRecallOption(static_cast<uint32_t>(cMessage.m_lIndex), static_cast<uint32_t>(cMessage.m_lSubIndex),
                                cMessage.m_lValue == 1);
        return true;
    case EDeviceCommand::CHANNEL_NAME:
    {
        if (!cOptions.fnChannelNameField)
            return false;
        if (cMessage.m_lObject < 0 || static_cast<uint32_t>(cMessage.m_lObject) >= cOptions.ulSelectableChannels)
            return true;
        // The span is the name field itself, so the copy changes it in place, bounded by the
        // field's size. A family that sets fnChannelNameField must set fnSendChannelNames too, as
        // that is called without a test.
        const std::span<char> cField = cOptions.fnChannelNameField(static_cast<uint32_t>(cMessage.m_lObject));
        vCopyTextField(cField.data(), cField.size(), cMessage.m_strText.strGetString());
        cOptions.fnSendChannelNames();
        return true;
    }
    case EDeviceCommand::ROUTING_WIZARD:
        vRunAfterReleaseAs(*this,
                           [bHoldMode = cOptions.bWizardHoldsMode](CDSPDevice& cDevice)
                           {
                               // Stays set for as long as vRunRoutingWizard runs, and only for
                               // families that ask for it.
                               if (bHoldMode)
                                   cDevice.m_bRoutingWizardActive = true;
                               cDevice.vRunRoutingWizard();
                               if (bHoldMode)
                                   cDevice.m_bRoutingWizardActive = false;
                           });
        return true;
    case EDeviceCommand::RESET_PEQ:
        if (cOptions.lResetEQCommand == 0)
            return false;
        // A negative lResetEQChannels turns the range check off. With 8, indexes 0 to 7 are
        // accepted; with -1, any index goes through, negative ones included.
        if (cOptions.lResetEQChannels < 0 || (cMessage.m_lIndex >= 0 && cMessage.m_lIndex < cOptions.lResetEQChannels))
            vAskResetChannelEQ(cMessage.m_lIndex, cOptions.lResetEQCommand);
        return true;
    case EDeviceCommand::OPEN_PRESET_FILE:
        return bRunFileCommand(cOptions.pfnOpenPresetFile);
    case EDeviceCommand::OPEN_LIBRARY_FILE:
        return bRunFileCommand(cOptions.pfnOpenLibraryFile);
    case EDeviceCommand::SAVE_LIBRARY_FILE:
        return bRunFileCommand(cOptions.pfnSaveLibraryFile);
    case EDeviceCommand::SAVE_PRESET_FILE:
        if (cOptions.cSavePresetFile.pfnSave == nullptr)
            return false;
        vSavePresetFileAfterRelease(cOptions.cSavePresetFile);
        return true;
    case EDeviceCommand::MODULE_LIBRARY:
        vRunOnPanelAs<CPagedEditorPanel>(
            [lPage = cOptions.lLibraryPage](CPagedEditorPanel& cPanel)
            {
                cPanel.vSetLibraryViewShown(!cPanel.bIsLibraryViewShown());
                // A negative lLibraryPage keeps the current page, which is then set again after
                // the view was toggled.
                cPanel.vSetPage(lPage >= 0 ? static_cast<uint32_t>(lPage) : cPanel.ulGetCurrentPage());
            });
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
        return true;
    default:
        return false;
    }
}

// Lets the family's callback change one option of a preset and queues the flag word it returns, so
// the unit gets all flags of that row at once.
void CDSPDevice::vChangeRecallOption(uint32_t ulRow, uint32_t ulOption, bool bTicked)
{
    const CCommandOptions cOptions = cGetCommandOptions();
    if (!cOptions.fnSetRecallOption || ulRow >= cOptions.ulUserPresets)
        return;
    // Covers the change and the queuing together, so two changes cannot queue their flags in the
    // opposite order.
    CDeviceLock cLock(m_cMutex);
    const uint32_t ulFlags = cOptions.fnSetRecallOption(ulRow, ulOption, bTicked);
    std::vector<uint8_t> vecPayload;
    // Builds eight bytes, each word with its lowest byte first. Row 2 with flags 0x0105 gives 02
    // 00 00 00 05 01 00 00.
    for (const uint32_t ulWord : {ulRow, ulFlags})
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            vecPayload.push_back(static_cast<uint8_t>(ulWord >> (8 * ulByte)));
    vQueueDeviceMessage(SET_PRESET_RECALL_FLAGS, vecPayload);
}

// Defers a family's file function until the mutex is released. A null pointer means the family has
// none, and false lets the later handlers try.
bool CDSPDevice::bRunFileCommand(FnFileCommand pfnFile)
{
    if (pfnFile == nullptr)
        return false;
    // Shift counts as the user held it on the button, not when the file panel opens.
    vRunAfterReleaseAs(*this, [pfnFile, bShift = cWindowServices().bIsShiftKeyDown()](CDSPDevice& cDevice)
                       { pfnFile(cDevice, bShift); });
    return true;
}

// Turns the parameter code into a command and offers it in a fixed order: the row's own deferred
// function, the shared commands, the editor's handler, then the family. Each stage sees only what
// the earlier ones declined, so a family cannot replace a command that bRunSharedCommand accepts.
void CDSPDevice::vRunDeviceCommand(const CControlMessage& cMessage)
{
    const CCommandOptions cOptions = cGetCommandOptions();
    const DeviceCommandCode cRow = cFindDeviceCommand(cOptions.cCodes, cMessage.m_lParameter);
    if (cRow.pfnRunAfterRelease != nullptr)
    {
        vRunAfterReleaseAs<CDSPDevice>(*this, cRow.pfnRunAfterRelease);
        return;
    }
    if (bRunSharedCommand(cRow.eCommand, cMessage))
        return;
    // The editor handler is a member function pointer and may be null; returning false passes the
    // command on to the family.
    if (cOptions.pfnRunEditorCommand != nullptr && (this->*cOptions.pfnRunEditorCommand)(cRow.eCommand, cMessage))
        return;
    vRunFamilyCommand(cRow.eCommand, cMessage);
}

// Saves normally without Shift, or as a locked preset with it. cSave is captured by copy, because
// the caller's options may be gone when this runs. pfnSave and pfnHasLockedParameters are called
// without a test and must be set; a null pfnSaveLocked just means nothing is saved.
void CDSPDevice::vSavePresetFileAfterRelease(const CPresetFileSave& cSave)
{
    // Shift is read now, while the button's input event is the one being handled.
    vRunAfterReleaseAs(*this,
                       [cSave, bShift = cWindowServices().bIsShiftKeyDown()](CDSPDevice& cDevice)
                       {
                           if (!bShift)
                           {
                               cSave.pfnSave(cDevice);
                               return;
                           }
                           bool bLocked = false;
                           {
                               // Locked only for the check. The result is kept in bLocked so that
                               // the message box does not hold the mutex while it waits for the
                               // user.
                               CDeviceLock cLock(cDevice.m_cMutex);
                               bLocked = cSave.pfnHasLockedParameters(cDevice);
                           }
                           if (bLocked)
                               bShowMessageBox("Cannot re-lock a preset with locked parameters", 0);
                           else if (cSave.pfnSaveLocked != nullptr)
                               cSave.pfnSaveLocked(cDevice);
                       });
}

// Assigns the chosen module first, then takes the panel from the library view back to its current
// page, so the graphs and the redraw that follow come after the assignment.
void CDSPDevice::vLoadLibraryModule(const CXPString& strEntry)
{
    vAssignLibraryModule(strEntry);
    vRunOnBuiltPanelAs<CBaseControlPanel>(
        [](CBaseControlPanel& cBase)
        {
            // A panel of another type is left alone, but the graph refresh and the redraw below
            // still happen.
            auto* pcPanel = dynamic_cast<CPagedEditorPanel*>(&cBase);
            if (pcPanel == nullptr)
                return;
            pcPanel->vSetLibraryViewShown(false);
            // The view's row took the mouse at the click that chose the entry; hidden, it would keep the next one.
            pcPanel->vSetCaptureControl(nullptr);
            pcPanel->vSetPage(pcPanel->ulGetCurrentPage());
        });
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}
