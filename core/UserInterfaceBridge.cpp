/*
 * Connects the core to the platform's window, folder and main-thread queue services, and defines
 * the CCore members that open dialogs and menus. Events go one of two ways: posting puts them in
 * the queue, while sending delivers them at once on the main thread and posts them from any other.
 * Both drop the event when there is no queue or no window. The dialog members wait for the user's
 * answer and pass it to the core, for example as the go-online mode, a preset to store, a logo
 * file or a new page item.
 */
#include "core/UserInterfaceBridge.h"

#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CoreMethods.h"
#include "devices/CDevice.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "platform/CPlatformServices.h"
#include "platform/TempFiles.h"

#include <boost/format.hpp>
#include <filesystem>

namespace
{
const char* const WARNING = "Warning";

// Add-item menu tags, one per kind of page item.
constexpr int32_t ADD_PRESET_RECALL_BUTTON = 63;
constexpr int32_t ADD_GAIN_CHANGE_CONTROL = 64;
constexpr int32_t ADD_SOURCE_SELECT_CONTROL = 66;
constexpr int32_t ADD_METERS_CONTROL = 68;
} // namespace

bool bShowMessageBox(const CXPString& strText, int32_t lButtons)
{
    if (lButtons == 0)
    {
        cWindowServices().vShowAlert(WARNING, strText.m_strString);
        return true;
    }
    // Buttons are numbered from FIRST_BUTTON in the order listed, so "OK" has to stay first in the
    // list.
    return cWindowServices().ulAskQuestion({WARNING, strText.m_strString, {"OK", "Cancel"}}) == FIRST_BUTTON;
}

void vPostMessageBox(const CXPString& strText)
{
    CMainThreadQueue* pcQueue = cGetPlatformServices().pcMainThreadQueue;
    if (pcQueue == nullptr)
        return;
    // The text is captured by copy, because the caller's string may be gone by the time the queue
    // runs this.
    pcQueue->vPost(
        [strText]
        {
            // Tested on delivery, since the window system may have gone after the box was posted.
            if (cGetPlatformServices().pcWindow != nullptr)
                bShowMessageBox(strText, 0);
        });
}

std::wstring strGetAppSupportFolder()
{
    return strUtf8ToWide(cFolders().strGetAppSupportFolder());
}

std::wstring strGetFirmwareFolder()
{
    return strUtf8ToWide(cFolders().strGetResourcesFolder() + "/Firmware");
}

std::wstring strGetUserResourceFolder(const std::wstring& strName)
{
    const std::wstring strSupportFolder = strGetAppSupportFolder();
    // Without this test an empty support folder would give a path at the root of the file system,
    // such as "/Firmware".
    if (strSupportFolder.empty())
        return {};
    const std::wstring strFolder = strSupportFolder + L"/" + strName;
    std::error_code cError;
    // With the error code a failure does not throw. It is not reported either: the path is
    // returned whether or not the folder could be made.
    std::filesystem::create_directories(CFileSystemPath(strFolder).pchGetPath(), cError);
    return strFolder;
}

bool bFileExists(const std::wstring& strPath)
{
    std::error_code cError;
    // An error while checking counts as a missing file.
    return std::filesystem::exists(CFileSystemPath(strPath).pchGetPath(), cError);
}

namespace
{
void vPostUIEvent(CUIEvent cEvent)
{
    const CPlatformServices& cServices = cGetPlatformServices();
    if (cServices.pcMainThreadQueue == nullptr || cServices.pcWindow == nullptr)
        return;
    // The window system is looked up when the event is delivered, not when it is posted.
    cServices.pcMainThreadQueue->vPost(
        [cEvent = std::move(cEvent)]
        {
            if (CWindowServices* pcWindow = cGetPlatformServices().pcWindow)
                pcWindow->vHandleEvent(cEvent);
        });
}
} // namespace

void CCore::vPostUIMessage(uint32_t ulCode, uint64_t ulData1, uint64_t ulData2)
{
    vPostUIEvent({ulCode, ulData1, ulData2, {}});
}

void CCore::vPostUIMessageWithData(uint32_t ulCode, uint64_t ulData1, std::any cData)
{
    vPostUIEvent({ulCode, ulData1, 0, std::move(cData)});
}

void CCore::vSendUIMessage(uint32_t ulCode, uint64_t ulData1, uint64_t ulData2)
{
    const CPlatformServices& cServices = cGetPlatformServices();
    if (cServices.pcMainThreadQueue == nullptr || cServices.pcWindow == nullptr)
        return;
    // On the main thread the event is handled before this call returns, so it can overtake events
    // posted earlier that still wait in the queue. From another thread the call returns without
    // waiting for the event to be handled.
    if (!cServices.pcMainThreadQueue->bIsMainThread())
    {
        vPostUIMessage(ulCode, ulData1, ulData2);
        return;
    }
    cServices.pcWindow->vHandleEvent({ulCode, ulData1, ulData2, {}});
}

void CCore::vOnFileOpen()
{
    cWindowServices().vRunDelegateAction(EDelegateAction::FILE_OPEN);
}

void CCore::vOnFileSave()
{
    cWindowServices().vRunDelegateAction(EDelegateAction::FILE_SAVE);
}

void CCore::vShowColourPanel()
{
    cWindowServices().vShowColourPanel(m_pcRemoteFileConfigPanel->cGetPopupAnchor(CORE_METHOD_SELECT_ITEM_COLOUR));
}

void CCore::vShowPreferences()
{
    cWindowServices().vRunDelegateAction(EDelegateAction::SHOW_PREFERENCES);
}

void CCore::vShowDeviceMenu()
{
    cWindowServices().vRunDelegateAction(EDelegateAction::SHOW_DEVICE_MENU);
}

void CCore::vSetMainWindowPanel()
{
    cWindowServices().vRunDelegateAction(EDelegateAction::SET_MAIN_WINDOW_PANEL);
}

bool CCore::bAskGoOnline()
{
    const CGoOnlineAnswer cAnswer = cWindowServices().cRunGoOnlineDialog();
    if (!cAnswer.bAccepted)
        return false;
    // The chosen mode applies to this session either way; it becomes the stored default only when
    // the user asked to have it remembered.
    m_ulGoOnlineMode = static_cast<uint32_t>(cAnswer.lOnlineChoice);
    if (cAnswer.bRememberChoice)
    {
        m_cAppPreferences.m_ulGoOnlineDefault = m_ulGoOnlineMode;
        const std::wstring strPath = strGetAppPrefsPath();
        if (!strPath.empty())
            bSavePreferencesFile(strPath);
    }
    return true;
}

int32_t CCore::lAskLockCode(const char* pchPrompt)
{
    CPinDialogRequest cRequest;
    // A null prompt becomes an empty label, because building a std::string from a null pointer is
    // undefined.
    cRequest.strLabel = pchPrompt != nullptr ? pchPrompt : "";
    cRequest.ulMaxDigits = 6;
    return cWindowServices().cRunPinDialog(cRequest).lResult;
}

uint32_t CCore::ulAskSnapshotOverwrite(const CXPString& strText)
{
    // The button becomes the caller's code: 1 to create a new snapshot, 2 to overwrite, 0 for
    // "Cancel" or any other answer.
    const uint32_t ulButton =
        cWindowServices().ulAskQuestion({"New Snapshot", strText.m_strString, {"Create New", "Overwrite", "Cancel"}});
    if (ulButton == FIRST_BUTTON)
        return 1;
    if (ulButton == FIRST_BUTTON + 1)
        return 2;
    return 0;
}

void CCore::vShowGlobalPresetDialog()
{
    const CGlobalPresetAnswer cAnswer = cWindowServices().cRunGlobalPresetDialog();
    if (!cAnswer.bAccepted)
        return;
    const std::string strText = (boost::format("This will erase any presets at index %d") % cAnswer.lPresetIndex).str();
    // Nothing has been stored up to this point, so "Cancel" here still leaves every device's
    // presets untouched.
    if (cWindowServices().ulAskQuestion({WARNING, strText, {"Continue", "Cancel"}}) != FIRST_BUTTON)
        return;
    // The dialog counts presets from 1 and the devices from 0, so index 5 in the dialog is stored
    // as preset 4 on every device.
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
        pcDevice->vStorePreset(static_cast<uint32_t>(cAnswer.lPresetIndex - 1));
}

void CCore::vSelectLogoFile()
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"png", "jpg", "svg"}, ""});
    // An empty path means that no file was chosen, and the present logo stays.
    if (strPath.empty())
        return;
    if (!m_cRemoteFile.bSetLogoImage(strPath))
        bShowMessageBox((boost::format("Logo file cannot exceed %dkB") % (CRemoteFile::MAX_LOGO_SIZE / 1024)).str(), 0);
}

void CCore::vShowAddPageItemMenu()
{
    const std::optional<int32_t> lTag =
        cWindowServices().lRunPopupMenu({"Contextual Menu",
                                         {{"Add Preset Recall Button", ADD_PRESET_RECALL_BUTTON},
                                          {"Add Gain Change Control", ADD_GAIN_CHANGE_CONTROL},
                                          {"Add Source Select Control", ADD_SOURCE_SELECT_CONTROL},
                                          {"Add Meters Control", ADD_METERS_CONTROL}},
                                         m_pcRemoteFileConfigPanel->cGetPopupAnchor(CORE_METHOD_ADD_PAGE_ITEM)});
    // No tag means that the menu closed without a choice. Otherwise the tag itself tells
    // vAddPageItem which kind of item to add, so a new menu entry needs a tag that it knows.
    if (lTag)
        vAddPageItem(*lTag);
}

std::wstring CCore::strGetTempFilePath()
{
    return strUtf8ToWide(strCreateUniqueTempFile("TempFile"));
}
