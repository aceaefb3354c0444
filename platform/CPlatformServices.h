#pragma once

#include "platform/CDrawTypes.h"
#include "platform/CGraphicsServices.h"
#include "platform/CNetworkServices.h"

#include <any>
#include <array>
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
    // The device's current mode bits; the boxes start unticked whatever they say.
    bool bFrontPanelRecallChecked = false;
    bool bRestrictedCPChecked = false;
    // How many digits the field takes: a device's PIN word holds 4, a remote file's lock code 6.
    uint32_t ulMaxDigits = 4;
    // Runs the device family's locking-options dialog on the caller's restriction word. Its button shows beside the
    // restricted box; a family without such a dialog leaves it empty and the button does nothing.
    std::function<void()> fnEditAccess = nullptr;
};

struct CPinDialogAnswer
{
    // -1 when cancelled or closed, else the PIN typed plus 0x10000 and 0x20000 for the two ticked check boxes.
    int32_t lResult = -1;
};

// The password for a locked preset file. The text is UTF-8 in canonically decomposed form, so the same
// password typed with precomposed or combining accents compares equal to the one stored in a file.
struct CPasswordDialogAnswer
{
    // False after Cancel or when the window was closed: the caller opens nothing.
    bool bAccepted = false;
    std::string strPassword;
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

// An item without text is a separator line.
struct CPopupMenuItem
{
    std::string strText;
    int32_t lTag = 0;
};

class CPanelView;

// Where a pop-up opens: at the bottom left of the control that asked for it, given by its rectangle in the
// coordinates of the panel view that shows it; without a view, at the mouse.
struct CPopupAnchor
{
    CPanelView* pcView = nullptr;
    CDrawRect cControl;
};

struct CPopupMenuRequest
{
    std::string strTitle;
    std::vector<CPopupMenuItem> cItems;
    CPopupAnchor cAnchor{};
};

// ---- Device set-up dialogs ----
// A module to be loaded into a device, for the window that assigns its channels to the device's outputs.
struct CModuleAssignRequest
{
    uint32_t ulDeviceID = 0;
    // The module's channel count; a module outside 1 to 6 is refused.
    uint32_t ulNumChannels = 0;
    // The names of the slots the module uses, in slot order.
    std::vector<std::string> cChannelNames;
    // The module as a serialised module file, or else the path of its module file.
    std::vector<uint8_t> cModuleData;
    std::wstring strFilename;
    bool bCanExport = false;
};

// Link groups of a device's channels, one matrix per kind of channel (bit j of a mask = channel j + 1 of that
// kind). fnApply is called with every matrix's masks, in request order, when OK ends the window with changed links.
struct CLinkMatrix
{
    std::string strTitle;
    std::vector<std::string> cChannelNames;
    std::vector<uint32_t> cMasks;
    // Channels past this count are not shown; their links are handed back as they were.
    uint32_t ulShownChannels = 0;
};
struct CLinkMatrixRequest
{
    std::string strWindowTitle;
    std::vector<CLinkMatrix> cMatrices;
    std::function<void(const std::vector<std::vector<uint32_t>>&)> fnApply;
};
// ---- end of device set-up dialogs ----

// ---- FIR configuration window ----
class CFIRConfiguration;
// The device's FIR set-up (the window edits a copy), the names of its eight outputs, and what OK hands over:
// the edited set-up with the delay compensation computed for it.
struct CFIRConfigRequest
{
    const CFIRConfiguration* pcCurrent = nullptr;
    std::array<std::string, 8> cOutputNames;
    std::function<void(const CFIRConfiguration&, const std::array<uint16_t, 8>&)> fnApply;
};
// ---- end of FIR configuration window ----

// ---- Firmware load, locking options and locked presets ----
class CFirmwareLoader;
class CLockedPresetEditor;

// The four locking-options windows; each shows the restriction word through its family's bit table.
enum class ELockingOptionsDialog
{
    RAV,
    MOK,
    PELMO,
    TARSK
};

struct CLockingOptionsRequest
{
    ELockingOptionsDialog eDialog = ELockingOptionsDialog::RAV;
    uint32_t ulRestrictionFlags = 0;
    // Rav and Mok windows: the device's model, whose inapplicable boxes are hidden.
    uint32_t ulTypeCode = 0;
    bool bHasLetteredOutputs = false;
};

struct CLockedPresetAnswer
{
    // False after Cancel or when the window was closed: nothing is written.
    bool bSaved = false;
    // Never empty after Save; UTF-8 in canonically decomposed form, as the password window gives it.
    std::string strPassword;
};
// ---- end of firmware load, locking options and locked presets ----

// ---- Progress of work a unit confirms ----
class CProgressDialogSlot;
// ---- end of progress of work a unit confirms ----

// Actions the core asks of the application delegate.
enum class EDelegateAction
{
    FILE_OPEN,
    FILE_SAVE,
    SHOW_PREFERENCES,
    SHOW_DEVICE_MENU,
    SET_MAIN_WINDOW_PANEL,
};

// The lines a notch of the wheel scrolls where the window system does not say.
constexpr int32_t DEFAULT_WHEEL_SCROLL_LINES = 3;

// The window system as the core sees it. Every call runs on the main thread; the modal ones return when the
// user has answered.
class CWindowServices
{
public:
    virtual ~CWindowServices() = default;

    // Hands an event to the application's event table at once, on the calling thread.
    virtual void vHandleEvent(const CUIEvent& cEvent) = 0;
    virtual void vRunDelegateAction(EDelegateAction eAction) = 0;
    // The shared colour panel, opened at the anchor: the colour picked goes to the panel of the anchor's view, or
    // without one of the view the user is working in (CBaseControlPanel::vSetColour). Without a window system
    // nothing opens.
    virtual void vShowColourPanel(const CPopupAnchor&) {}

    // An application-modal alert with one "OK" button.
    virtual void vShowAlert(const std::string& strMessage, const std::string& strInformative) = 0;
    // An application-modal question; returns FIRST_BUTTON + the index of the button that ended it.
    virtual uint32_t ulAskQuestion(const CQuestion& cQuestion) = 0;

    virtual CGoOnlineAnswer cRunGoOnlineDialog() = 0;
    virtual CPinDialogAnswer cRunPinDialog(const CPinDialogRequest& cRequest) = 0;
    virtual CGlobalPresetAnswer cRunGlobalPresetDialog() = 0;
    // Asks for a locked preset file's password; never empty after OK. Compares nothing itself.
    virtual CPasswordDialogAnswer cRunPasswordDialog() = 0;

    // The chosen file as a wide path; empty when the user cancelled.
    virtual std::wstring strRunOpenPanel(const CFilePanelRequest& cRequest) = 0;
    virtual std::wstring strRunSavePanel(const CFilePanelRequest& cRequest) = 0;

    // Pops the menu up at its anchor; the chosen item's tag, none when the menu was dismissed.
    virtual std::optional<int32_t> lRunPopupMenu(const CPopupMenuRequest& cRequest) = 0;

    // Whether Shift is held in the input event being handled.
    virtual bool bIsShiftKeyDown() = 0;
    // The lines one notch of the wheel scrolls on this desktop.
    virtual int32_t lGetWheelScrollLines() { return DEFAULT_WHEEL_SCROLL_LINES; }

    // ---- Device set-up dialogs ----
    // Each applies its result to the device itself when it ends with OK, and leaves it untouched otherwise.
    // A device that is gone by then is left alone. Without a window system they answer as cancelled.
    // The routing wizard of the device with this id: 1 after OK, 0 after Cancel.
    virtual uint32_t ulRunRoutingWizard(uint32_t /*ulDeviceID*/) { return 0; }
    // Which output each module channel feeds, then the load: 1 after a load, 0 otherwise.
    virtual uint32_t ulRunModuleChannelAssign(const CModuleAssignRequest&) { return 0; }
    // The link matrices: 1 after OK, 0 after Cancel, 0xFFFFFFFF when the window was closed (nothing applied).
    virtual uint32_t ulRunLinkMatrix(const CLinkMatrixRequest&) { return 0; }
    // ---- end of device set-up dialogs ----
    // ---- FIR configuration window ----
    // 1 after OK (applied), 0 after Cancel, 0xFFFFFFFF when the window was closed; only OK applies.
    virtual uint32_t ulRunFIRConfig(const CFIRConfigRequest&) { return 0; }
    // ---- end of FIR configuration window ----
    // ---- Firmware load, locking options and locked presets ----
    // The firmware-load window of one load: 1 after the load completed, 0 after Cancel or closing the window.
    virtual uint32_t ulRunFirmwareLoadDialog(CFirmwareLoader&) { return 0; }
    // The restriction word as the locking-options window leaves it: edited after OK, the given word otherwise.
    virtual uint32_t ulRunLockingOptionsDialog(const CLockingOptionsRequest& cRequest)
    {
        return cRequest.ulRestrictionFlags;
    }
    // The locks of a locked preset, set in the editor's copies, and its password.
    virtual CLockedPresetAnswer cRunLockedPresetDialog(CLockedPresetEditor&) { return {}; }
    // ---- end of firmware load, locking options and locked presets ----
    // ---- Progress of work a unit confirms ----
    // The progress window of the slot's armed work: 1 when the work reached its end, 0 when it was cut off or
    // the window was closed. Without a window system it answers 0 at once.
    virtual uint32_t ulRunProgressDialog(CProgressDialogSlot&) { return 0; }
    // ---- end of progress of work a unit confirms ----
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
