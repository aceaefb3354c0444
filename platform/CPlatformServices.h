#pragma once

#include "platform/CGraphicsServices.h"
#include "platform/CNetworkServices.h"

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where the program keeps and finds its files.
class CFolderServices
{
public:
    virtual ~CFolderServices() = default;

    // The application-support folder (created on first use), without a trailing slash.
    virtual std::string strGetAppSupportFolder() = 0;
    // The folder holding "Firmware", "ModuleLibraries" and "images", without a trailing slash.
    virtual std::string strGetResourcesFolder() = 0;
};

// The one queue of work for the main thread.
class CMainThreadQueue
{
public:
    virtual ~CMainThreadQueue() = default;

    // Runs fnWork later on the main thread, in posting order. Safe from any thread.
    virtual void vPost(std::function<void()> fnWork) = 0;
    virtual bool bIsMainThread() const = 0;
};

// A core event for the application's event table: a code from 1000 to 1040, two data words and the data its
// handler takes over. The words are plain values or ids (a device id, a panel id, never an object's address).
// The data (a rectangle, a list of control messages) belongs to the event and goes with it, whether a handler
// reads it or the event is dropped.
struct CUIEvent
{
    uint32_t ulCode = 0;
    uint64_t ulData1 = 0;
    uint64_t ulData2 = 0;
    std::any cData;
};

// A modal question: a message text (the title line), an informative text and its buttons, first button first.
struct CQuestion
{
    std::string strMessage;
    std::string strInformative;
    std::vector<std::string> cButtons;
};

// A question answers with the button that ended it: FIRST_BUTTON for the first, FIRST_BUTTON + 1 for the next.
constexpr uint32_t FIRST_BUTTON = 1000;

struct CGoOnlineAnswer
{
    bool bAccepted = false;
    // 0 takes the settings from the devices, 1 sends the document's settings.
    int32_t lOnlineChoice = 0;
    bool bRememberChoice = false;
};

struct CPinDialogRequest
{
    std::string strLabel;
    bool bShowFrontPanelRecallCheck = false;
    bool bShowRestrictedCPCheckbox = false;
    bool bFrontPanelRecallChecked = false;
    bool bRestrictedCPChecked = false;
};

struct CPinDialogAnswer
{
    // -1 when cancelled, else the PIN typed plus 0x10000 and 0x20000 for the two ticked check boxes.
    int32_t lResult = -1;
};

struct CGlobalPresetAnswer
{
    bool bAccepted = false;
    // The chosen preset number, counted from 1.
    int32_t lPresetIndex = 0;
};

struct CFilePanelRequest
{
    // Allowed file-name extensions without the dot ("png"); empty allows every file.
    std::vector<std::string> cFileTypes;
    // The name a save panel proposes.
    std::string strDefaultName;
};

struct CPopupMenuItem
{
    std::string strText;
    int32_t lTag = 0;
};

struct CPopupMenuRequest
{
    std::string strTitle;
    std::vector<CPopupMenuItem> cItems;
};

// Actions the core asks of the application delegate.
enum class EDelegateAction
{
    FILE_OPEN,
    FILE_SAVE,
    SHOW_COLOUR_PANEL,
    SHOW_PREFERENCES,
    SHOW_DEVICE_MENU,
    SET_MAIN_WINDOW_PANEL,
};

// The window system as the core sees it. Every call runs on the main thread; the modal ones return when the
// user has answered.
class CWindowServices
{
public:
    virtual ~CWindowServices() = default;

    // Hands an event to the application's event table at once, on the calling thread.
    virtual void vHandleEvent(const CUIEvent& cEvent) = 0;
    virtual void vRunDelegateAction(EDelegateAction eAction) = 0;

    // An application-modal alert with one "OK" button.
    virtual void vShowAlert(const std::string& strMessage, const std::string& strInformative) = 0;
    // An application-modal question; returns FIRST_BUTTON + the index of the button that ended it.
    virtual uint32_t ulAskQuestion(const CQuestion& cQuestion) = 0;

    virtual CGoOnlineAnswer cRunGoOnlineDialog() = 0;
    virtual CPinDialogAnswer cRunPinDialog(const CPinDialogRequest& cRequest) = 0;
    virtual CGlobalPresetAnswer cRunGlobalPresetDialog() = 0;

    // The chosen file as a wide path; empty when the user cancelled.
    virtual std::wstring strRunOpenPanel(const CFilePanelRequest& cRequest) = 0;
    virtual std::wstring strRunSavePanel(const CFilePanelRequest& cRequest) = 0;

    // Pops the menu up at the mouse position; the chosen item's tag, none when the menu was dismissed.
    virtual std::optional<int32_t> lRunPopupMenu(const CPopupMenuRequest& cRequest) = 0;

    // Whether Shift is held in the input event being handled.
    virtual bool bIsShiftKeyDown() = 0;
};

// The services the window system provides to the model. Installed once at start-up, before the core exists.
struct CPlatformServices
{
    CFolderServices* pcFolders = nullptr;
    CMainThreadQueue* pcMainThreadQueue = nullptr;
    CWindowServices* pcWindow = nullptr;
    CGraphicsServices* pcGraphics = nullptr;
    // Null: the system's own network.
    CNetworkServices* pcNetwork = nullptr;
};

void vInstallPlatformServices(const CPlatformServices& cServices);
const CPlatformServices& cGetPlatformServices();

// Convenience accessors; each requires its service to be installed.
CFolderServices& cFolders();
// The installed network, else the system's.
CNetworkServices& cNetwork();
CMainThreadQueue& cMainThreadQueue();
CWindowServices& cWindowServices();
CGraphicsServices& cGraphics();
