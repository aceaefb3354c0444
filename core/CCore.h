#pragma once

#include "core/CAppPreferences.h"
#include "core/CClipboardRecords.h"
#include "core/CControlMessage.h"
#include "core/CFileProperties.h"
#include "core/CLogFile.h"
#include "core/CModuleLibrary.h"
#include "core/CPinAttemptRegister.h"
#include "core/CXPRect.h"
#include "core/CXPString.h"
#include "core/Identifiers.h"
#include "devices/wallpanels/CRemoteFile.h"

#include <any>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace boost::asio
{
class io_context;
}
namespace boost::system
{
class error_code;
}

class CBaseControlPanel;
class CCommsMessage;
class CDevice;
class CLayoutPanel;
class CLink;
class CLinkingPanel;
class CRack;
class CRemoteFileConfigPanel;
class CSidebarView;
class CSnapshot;
class CSysMonPanel;
class CSystemSnapshotPanel;
class CSystemView;
class CToolbarView;
class CUndoRedoObject;
class CXPArchive;

// How far a remote file's transfer to or from a storage device has come, in 1 KB blocks.
struct CRemoteFileLoadSaveInfo
{
    bool m_bInProgress = false;
    int32_t m_lTotalBlocks = 0;
    int32_t m_lBlocksDone = 0;
};

// The newest firmware image of one slot in the firmware folder; version 0 when there is none.
struct CFirmwareRecord
{
    std::wstring m_strPath;
    int32_t m_lVersion = 0;
};

// The one application core: the system document, the main-window panels, the undo stacks and the network
// context with its communications thread. It reaches the window system only through the bridge
// (UserInterfaceBridge.h and the bridge operations below).
class CCore
{
public:
    // Firmware slots in record order; the name prefix of a file picks its slot.
    enum EFirmwareSlot : uint32_t
    {
        FIRMWARE_MOK,
        FIRMWARE_WUX,
        FIRMWARE_RAV,
        FIRMWARE_HUL,
        FIRMWARE_TOVAN,
        FIRMWARE_WEM,
        FIRMWARE_GIR,
        FIRMWARE_VYB,
        FIRMWARE_KREL,
        FIRMWARE_PELMO,
        FIRMWARE_TARSK,
        FIRMWARE_SLOT_COUNT
    };

    // Builds the records and the main-window panels, starts the communications thread and an empty document.
    // Throws when a member cannot be created.
    CCore();
    // Resets the document, deletes the panels and joins the communications thread.
    virtual ~CCore();
    CCore(const CCore&) = delete;
    CCore& operator=(const CCore&) = delete;

    // An empty document holding one rack, "Main Rack". With bNotify the toolbar, racks, monitor and main view
    // are told to redraw.
    void vNewFile(bool bNotify);
    // Loads the document at the path. The file is read whole before it replaces the current document: a file that
    // is missing, unreadable, not a document, from a newer version or damaged leaves the current document as it
    // was, and the user is told which. An empty path is refused at once. A document opened with devices that share
    // a MAC address is kept, and the user is told (vTellOfSharedMACs).
    bool bOpenFile(const std::wstring& strPath);
    // Stores the document at the path, replacing the file only once the whole document is written: a failed
    // save returns false, leaves the old file as it was and keeps the document modified. An empty path is
    // refused. Once a document with devices that share a MAC address is saved, the user is told.
    bool bSaveFile(const std::wstring& strPath);
    // Lets every device find the other devices its items name.
    void vResolveDeviceReferences();

    bool bIsDocumentDirty() const { return m_bDocumentDirty.load(); }
    void vSetDocumentDirty() { m_bDocumentDirty = true; }
    void vClearDocumentDirty() { m_bDocumentDirty = false; }
    const std::wstring& strGetDocumentPath() const { return m_strDocumentPath; }

    CAppPreferences cGetAppPreferences() const { return m_cAppPreferences; }
    // Reads the preferences file at the path into the core's record; false when there is none.
    bool bLoadAppPreferences(const std::wstring& strPath);
    // Takes the record (all but the window position) and writes it to the path.
    bool bSaveAppPreferences(const CAppPreferences& cPreferences, const std::wstring& strPath);
    bool bSavePreferencesFile(const std::wstring& strPath);

    // Prints the message and appends it to the log file.
    void vLogString(const CXPString& strMessage);
    const CLogFile& cGetLogFile() const { return m_cLogFile; }
    CPinAttemptRegister& cGetPinAttemptRegister() { return m_cPinAttemptRegister; }

    // Nothing is offered for pasting after this; every family calls it before it stores a copy.
    void vClearClipboardKinds();

    // The dispatcher. Every edit, value query and enable query of a control passes through these. A target of
    // 0 is nothing, -2 the core (the parameter word is a core method id), anything else a device id.
    // An edit that would not change the current value is dropped before anything else happens. Otherwise the
    // device applies it (bSend: queue it for the unit; bExempt: the queue must not drop it as a repeat), with
    // bApplyLinks it is re-sent to the other members of every link holding the target, the document is marked
    // modified and the open panels are told. The rectangles and the source panel only travel on to the
    // re-sends. The target's mutex is held while it is tested and applied, unless this thread holds it already.
    void vHandleControlMessage(const CControlMessage& cMessage, std::vector<CXPRect>& cRects,
                               CBaseControlPanel* pcSourcePanel, bool bSend, bool bExempt, bool bApplyLinks);
    // The current value of what the binding addresses; all zero for target 0 or a device not in the document.
    CControlMessage cGetControlValue(const CControlMessage& cMessage);
    bool bIsControlEnabled(const CControlMessage& cMessage);
    bool bIsControlLocked(const CControlMessage& cMessage);
    bool bIsControlReadOnly(const CControlMessage& cMessage);

    // Records a step; ignored while an undo or redo is being applied. Empties the redo stack.
    void vAddUndoObject(std::unique_ptr<CUndoRedoObject> pcStep);
    bool bCanUndo() const;
    bool bCanRedo() const { return !m_cRedoStack.empty(); }
    // Each step applied goes to the other stack as its opposite. A device that a step takes out of the
    // document is taken offline first.
    void vUndo(uint32_t ulSteps);
    void vRedo(uint32_t ulSteps);
    void vClearUndoRedo();

    // Device control panels shown in windows of their own, each once, in the order they were opened.
    void vRegisterOpenPanel(CBaseControlPanel* pcPanel);
    // Forgets the panel as open; nothing when it is not.
    void vRemoveOpenPanel(CBaseControlPanel* pcPanel);
    // The open panel with that id, or null.
    CBaseControlPanel* pcFindOpenPanel(uint64_t ulPanelID) const;
    // Registers the panel as open and asks the window system to show it (core event 1005 with its id). A panel
    // that is open already has its window brought to the front and gets event 1011, which opens nothing. A null
    // panel does nothing.
    void vShowDeviceControlPanel(CBaseControlPanel* pcPanel);

    // While a batch of updates is applied, the panels keep the rectangles of their changed controls until the
    // batch ends; bMeters marks a batch of meter values.
    void vBeginMultiUpdate(bool bMeters);
    void vEndMultiUpdate();
    bool bIsMultiUpdate() const { return m_bMultiUpdate; }
    bool bIsMeterUpdate() const { return m_bMeterUpdate; }
    // Tells every open panel and the current main panel that the parameter changed; each rectangle an open
    // panel names becomes one redraw event for that panel. Called off the main thread, the work is handed to
    // the main thread. The rectangles and the source panel are not used: panels report through the events.
    void vUpdateOpenPanelsForParameter(const CControlMessage& cMessage, std::vector<CXPRect>& cRects,
                                       CBaseControlPanel* pcSourcePanel);
    // A meter value: applied to its device (bSend as given, never exempt), then fanned out to the meters.
    void vUpdateOpenPanelsMeters(const CControlMessage& cMessage, std::vector<CXPRect>& cRects,
                                 CBaseControlPanel* pcSourcePanel, bool bSend);
    bool bMeterUpdateRequested(const CControlMessage&) const { return false; }
    // Refreshes the editors of the wall-panel items: the remote-file editor when it is the main panel, which
    // is then redrawn.
    void vUpdateWallPanelItems();
    // Shows or hides the toolbar's global mute button as the preferences say, and redraws the toolbar.
    void vRefreshToolbar();
    uint32_t ulGetAccentColour() const { return ACCENT_COLOUR; }
    uint32_t ulGetButtonColour() const { return ACCENT_COLOUR; }

    // Links. The core owns them; an index not below the count finds nothing.
    void vAddLink(std::unique_ptr<CLink> pcLink);
    CLink* pcGetLink(uint32_t ulIndex) const;
    CXPString strGetLinkName(uint32_t ulIndex) const;
    // Whether any member of any link names this device.
    bool bIsDeviceLinked(const CDevice* pcDevice) const;
    // Whether the device is in a device link, or this channel of it in a channel link.
    bool bIsChannelLinked(const CDevice* pcDevice, int32_t lChannel) const;
    // Drops every membership of the device; links left empty stay.
    void vRemoveDeviceFromLinks(int32_t lDeviceID);
    // A new link of the kind named "Device Link %d" (and so on) with the link count; device and channel links
    // start as "Link All".
    void vAddNewLink(int32_t lKind);
    void vDeleteSelectedLink();
    // Index 1 and 2 choose the mode; any other index is an exclusion mask set by value 1 and cleared else.
    void vSetSelectedLinkOption(int32_t lIndex, int32_t lValue);
    // Whether the linking panel may offer the option of that index for the selected link.
    bool bIsLinkOptionEnabled(int32_t lIndex);
    // Copies the reference member's settings onto a device or channel joining a link. Refused (false) when
    // the two devices are not of one family, whose copy operations read the source as their own kind.
    bool bCopyDeviceSettings(CDevice& cTarget, CDevice& cSource, uint32_t ulOptions);
    bool bCopyChannelSettings(CDevice& cTarget, CDevice& cSource, uint32_t ulSourceChannel, uint32_t ulTargetChannel,
                              uint32_t ulOptions);

    // Snapshots. Every change to them marks the document modified. A new snapshot is named "Snapshot %d" with
    // the snapshot count plus one and holds every device's image of its settings (devices that give none are
    // left out); it is appended without being selected.
    CSnapshot* pcStoreSnapshot();
    // The selected snapshot takes a fresh capture, keeping its name and identity.
    void vOverwriteSnapshot();
    // Deletes the selected snapshot; a selection that falls off the end moves to the new last one.
    void vDeleteSelectedSnapshot();
    // Whether a recall is to go ahead: while online, when a captured device of the document is offline, the
    // user is asked.
    bool bCheckSnapshotDevicesOnline();
    // Hands each device of the document its entry of the selected snapshot; entries of departed devices are
    // skipped.
    void vRecallSelectedSnapshot();
    // A copy of the name; empty for an index not below the snapshot count.
    CXPString strGetSnapshotName(uint32_t ulIndex) const;

    // Racks. A new rack is named "Rack %d" with the rack count plus one. Deleting moves the rack's devices to
    // the end of the rack before it; the first rack, and a lone rack, are never deleted.
    void vAddRack();
    void vDeleteRack(CRack* pcRack);

    // Core events: vPostUIMessage queues the event for the main thread (from any thread); vSendUIMessage
    // delivers it at once on the main thread, and posts it when called from any other thread, where waiting
    // for the main thread could deadlock against a device's mutex. Both do nothing without a window system.
    void vPostUIMessage(uint32_t ulCode, uint64_t ulData1, uint64_t ulData2);
    void vSendUIMessage(uint32_t ulCode, uint64_t ulData1, uint64_t ulData2);
    // Posts an event with data its handler takes over: a CXPRect for 1013, a std::vector<CControlMessage> for
    // 1019 and 1020. The data goes with the event whether or not a handler reads it.
    void vPostUIMessageWithData(uint32_t ulCode, uint64_t ulData1, std::any cData);

    // Requests to the application delegate.
    void vOnFileOpen();
    void vOnFileSave();
    // The colour panel, opened at the remote-file editor's colour button; the colour picked reaches
    // vSetRemoteItemColour.
    void vShowColourPanel();
    void vShowPreferences();
    void vShowDeviceMenu();
    void vSetMainWindowPanel();

    // Runs the go-online dialog; false when cancelled. On OK the go-online mode becomes the user's choice, which
    // is also stored in the preferences file when the user asks to remember it.
    bool bAskGoOnline();
    // Asks for a lock code with the PIN dialog; -1 when cancelled.
    int32_t lAskLockCode(const char* pchPrompt);
    // 1 for "Create New", 2 for "Overwrite", 0 otherwise.
    uint32_t ulAskSnapshotOverwrite(const CXPString& strText);
    // Asks for a preset number and, once the user confirms, stores the preset on every device.
    void vShowGlobalPresetDialog();
    // Lets the user choose the logo image of the edited remote file.
    void vSelectLogoFile();
    // Lets the user choose the kind of item to add to the edited remote-file page, in a menu at the editor's add
    // button.
    void vShowAddPageItemMenu();
    // Adds an item of the kind chosen in the add-item menu to the edited remote-file page.
    void vAddPageItem(int32_t lKind);
    // The colour panel's choice (0xAARRGGBB) for the remote-file editor's selected control, while the editor is
    // shown.
    void vSetRemoteItemColour(uint32_t ulARGB);

    // A new, empty, uniquely named temporary file; the caller removes it.
    std::wstring strGetTempFilePath();

    // Fills the firmware records from the firmware folder: per slot the image with the highest version.
    void vScanFirmwareFolder();
    // The version from a layout-A or layout-B header; 0 when the file cannot be read, is shorter than a
    // header or has the wrong signature.
    static int32_t ulReadFirmwareVersionA(const std::wstring& strPath);
    static int32_t ulReadFirmwareVersionB(const std::wstring& strPath);
    const CFirmwareRecord& cGetFirmwareRecord(EFirmwareSlot eSlot) const { return m_cFirmwareRecords[eSlot]; }

    // Builds the module-library list from the ".Koblib" files of the resources' "ModuleLibraries" folder,
    // keeping only the modules whose data matches their checksum.
    void vScanModuleLibraries();
    const std::vector<std::unique_ptr<CModuleLibrary>>& cGetModuleLibraries() const { return m_cModuleLibraries; }

    // A new device of the type code's family, not yet in the document, named "Device %d" with the device count
    // plus one. Id 0 takes the next device id. Null for a code that no family takes, or when a device of that
    // code already has the address (when it is not empty).
    std::unique_ptr<CDevice> pcCreateDevice(uint32_t ulDeviceType, uint32_t ulDeviceID, const std::string& strAddress,
                                            const std::string& strInterface);
    // The first device of the list with the id; null when none has it.
    CDevice* pcFindDevice(uint32_t ulDeviceID) const;
    // Takes the device into the document: the device list and the first rack; with bRecordUndo an undo step.
    // While online the device goes online with the mode.
    void vAddDevice(std::unique_ptr<CDevice> pcDevice, uint32_t ulGoOnlineMode, bool bRecordUndo);
    // Takes the device out of the document: the list, every rack and every link. With bRecordUndo an undo step
    // keeps it; otherwise the caller gets it. Null when no device has the id or the step took it.
    std::unique_ptr<CDevice> vRemoveDevice(uint32_t ulDeviceID, bool bRecordUndo);

    // Online: binds a socket on port 7077 to each of at most two local interfaces, broadcasts discovery at once,
    // after 5 s and then every second, and takes every device of the document online. Offline: takes every
    // device offline, closes the sockets and drops the devices waiting to be matched. Main thread.
    void vGoOnline(bool bOnline);
    // Takes the device online with the mode when the core is online; otherwise nothing.
    void vDeviceGoOnline(CDevice* pcDevice, uint32_t ulGoOnlineMode);
    // Asks the unit at the address to identify itself, through each open socket; a failed send is dropped.
    void vSendFlashIDMessage(const std::string& strAddress);
    // Whether an IPv4 address may be given to a device: four decimal components, not 0.0.0.0, no device's
    // address and none of this computer's.
    bool bIsAddressAvailable(const std::string& strAddress);

    // A device for a discovery answer that arrived after ulRound discovery broadcasts, or null when the answer came
    // from a device of the document or names no family. A device of the document that is offline takes the
    // answer's address and, while the core is online, goes online when it may (CDevice::bConnectOnOwnAnswer); a
    // connected one is left where it is. One address gives at most one new device a round: a burst of answers
    // nobody asked for adds no more. While online it gives at most one at all, until the core goes online again or
    // that device is removed: a host answering with a new MAC address each time adds no more, and the first answer
    // it ignores is printed. Main thread.
    std::unique_ptr<CDevice> pcCreateDiscoveredDevice(const CCommsMessage& cAnswer, const std::string& strSender,
                                                      const std::string& strInterface, uint64_t ulRound);
    // Tells the user that another unit answers at a device's address (strText names the device, the other unit and
    // the address): once an address while online, until the core goes online again or a device given by that
    // address is removed. One such alert shows at a time: those that come while it shows are gathered into the next,
    // which lists their addresses. Any thread.
    void vAlertAnotherUnit(const std::string& strAddress, const std::string& strText);
    // Creates a device of the type for the Device menu and adds it with an undo step; null when none was made.
    CDevice* pcCreateDeviceFromMenu(uint32_t ulDeviceType, const std::string& strAddress);
    // The first device with the MAC, unmatched devices included: callers test for the zero address first.
    CDevice* pcFindDeviceByMAC(const MACAddress& cMACAddress) const;
    // The text a wall-panel editor shows for a target: its device's, found by MAC when the target has one that a
    // device has, else by id; "Device Unavailable" when neither finds one.
    CXPString strGetPresetDescription(const MACAddress& cMAC, uint32_t ulPreset, uint32_t ulDeviceID) const;
    CXPString strGetGainDescription(const MACAddress& cMAC, uint32_t ulKind, uint32_t ulChannel, uint32_t ulSource,
                                    uint32_t ulDeviceID) const;
    CXPString strGetMuteDescription(const MACAddress& cMAC, uint32_t ulKind, uint32_t ulChannel, uint32_t ulSource,
                                    uint32_t ulDeviceID) const;
    // A device of the document with the same type code and the same MAC, which is not all zero.
    bool bIsDeviceKnown(const CDevice& cDevice) const;
    // Appends every device of the type code whose MAC is all zero, in list order.
    void vFindUnmatchedDevices(std::vector<CDevice*>& cDevices, uint32_t ulDeviceType) const;
    // Appends every matched device of type 501 or 508, the devices that can hold a wall-panel remote file.
    void vCollectWallPanelSourceDevices(std::vector<CDevice*>& cDevices) const;
    // Passes a processor's gains report to every wall panel of the document, in list order. The report is queued
    // for them from the main thread, where no device is held: the caller may hold its own device.
    void vSendGainsToWallPanels(uint32_t ulLength, const uint8_t* pchPayload);
    // Hands a control's item from a wall panel of the document (without its first word) to every processor, on
    // the main thread: the caller may hold the panel's own device.
    void vPassWallPanelItem(std::vector<uint8_t> achItem);
    // After a document device was matched to a unit: every Gir and Vyb panel's targets that name the device by its
    // id alone take its MAC.
    void vAssignWallPanelTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC);
    // An unmatched device leaves the document: the targets that name it by id alone leave the Gir and Vyb panels'
    // pages, the user is told once for each panel that lost any, and its gain targets leave the edited remote file.
    void vRemoveDeviceFromWallPanels(const CDevice& cDevice);
    // Queues a device found on the network for the matching dialog; one with the MAC of a queued one is dropped.
    void vAddDiscoveredDevice(std::unique_ptr<CDevice> pcDevice);
    size_t ulGetDiscoveredDeviceCount();
    // The head of the discovered-device list, which the matching dialog works on; null when it is empty.
    CDevice* pcGetFirstDiscoveredDevice();
    std::unique_ptr<CDevice> pcRemoveFirstDiscoveredDevice();

    // The device list, the link list and every link's members change on the main thread only, and only while
    // this lock is held; any other thread holds it for as long as it walks them or uses what it found there (a
    // unit's report through the dispatcher and its link re-sends). The main thread reads them without it. Hold
    // it for the change itself, never while taking a device, asking the user or destroying what was taken out.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> cLockListsForChange() const;

    bool bIsOnline() const { return m_bOnline; }
    bool bIsGlobalMute() const { return m_bGlobalMute; }
    uint32_t ulGetGoOnlineMode() const { return m_ulGoOnlineMode; }
    const std::vector<std::unique_ptr<CDevice>>& cGetDevices() const { return m_cDevices; }
    const std::vector<std::unique_ptr<CRack>>& cGetRacks() const { return m_cRacks; }
    const std::vector<std::unique_ptr<CLink>>& cGetLinks() const { return m_cLinks; }
    const std::vector<std::unique_ptr<CSnapshot>>& cGetSnapshots() const { return m_cSnapshots; }
    const std::vector<CBaseControlPanel*>& cGetOpenPanels() const { return m_cOpenPanels; }
    CFileProperties& cGetFileProperties() { return m_cFileProperties; }
    CRemoteFile& cGetRemoteFile() { return m_cRemoteFile; }
    // The page the remote-file editor edits; null when the file has no page at that index.
    CRemoteFileBasePage* pcGetEditedRemotePage() { return m_cRemoteFile.pcGetPage(m_lEditedRemotePage); }
    // The remote-file editor's selected control on the edited page; the editor keeps it inside the page.
    int32_t lGetSelectedPageItem() const { return m_lSelectedPageItem; }
    void vSetSelectedPageItem(int32_t lItem) { m_lSelectedPageItem = lItem; }
    // The storage device fills it when a store starts; core method 101 advances it.
    CRemoteFileLoadSaveInfo& cGetRemoteFileProgress() { return m_cRemoteFileProgress; }
    boost::asio::io_context& cGetIOContext();

    CLayoutPanel* pcGetLayoutPanel() const { return m_pcLayoutPanel.get(); }
    CSysMonPanel* pcGetSysMonPanel() const { return m_pcSysMonPanel.get(); }
    CSystemView* pcGetSystemView() const { return m_pcSystemView.get(); }
    CLinkingPanel* pcGetLinkingPanel() const { return m_pcLinkingPanel.get(); }
    CSystemSnapshotPanel* pcGetSnapshotPanel() const { return m_pcSnapshotPanel.get(); }
    CRemoteFileConfigPanel* pcGetRemoteFileConfigPanel() const { return m_pcRemoteFileConfigPanel.get(); }
    CToolbarView* pcGetToolbarView() const { return m_pcToolbarView.get(); }
    CSidebarView* pcGetSidebarView() const { return m_pcSidebarView.get(); }
    CBaseControlPanel* pcGetCurrentMainPanel() const { return m_pcCurrentMainPanel; }

private:
    static constexpr uint32_t ACCENT_COLOUR = 0xFF811B50;
    static constexpr uint16_t CORE_PORT = 7077;
    static constexpr uint32_t FIRST_DISCOVERY_REPEAT_MS = 5000;
    static constexpr uint32_t DISCOVERY_INTERVAL_MS = 1000;
    static constexpr size_t MAX_SOCKETS = 2;
    static constexpr size_t DATAGRAM_SIZE = 4096;

    // The communications. The core datagram lock guards the sockets, the timer and the online period; every
    // handler takes it and stops when the online period it was started in has ended.
    void vStartCommsThread();
    void vKillCommsThread();
    void vCloseComms();
    void vArmDiscoveryTimer(uint32_t ulMilliseconds);
    void vSendDiscoveryMessage();
    // The handlers catch and print every failure at their top, as the device connections' handlers do.
    void vOnTimeout(uint64_t ulPeriod, const boost::system::error_code& cError);
    void vHandleTimeout(uint64_t ulPeriod, const boost::system::error_code& cError);
    void vStartReceive(size_t ulSlot);
    void vReadHandler(size_t ulSlot, uint64_t ulPeriod, const boost::system::error_code& cError, size_t ulBytes);
    void vHandleDatagram(size_t ulSlot, const boost::system::error_code& cError, size_t ulBytes);
    // What an address gave while online no longer holds it back once that device is removed. Main thread.
    void vForgetAddressOf(const CDevice& cDevice);
    // Online again, every address may give a new device and an alert again. Main thread.
    void vForgetAddresses();
    // Shows the alerts about other units gathered so far, one at a time, until none is left. Main thread.
    void vShowAnotherUnitAlerts();
    // The main-thread halves of a datagram.
    void vHandleDiscoveryAnswer(const CCommsMessage& cAnswer, const std::string& strSender,
                                const std::string& strInterface, uint64_t ulRound);
    void vHandleWallPanelItem(const std::string& strSender, const std::vector<uint8_t>& achItem);
    // Every device of the document but the wall panels takes the item, each under its own mutex.
    void vDispatchWallPanelItem(const std::vector<uint8_t>& achItem);
    // The remote-file editor's core methods (ids 40 to 58 and 101): false for any other id.
    bool bHandleRemoteFileMethod(const CControlMessage& cMessage);
    bool bGetRemoteFileMethodValue(const CControlMessage& cMessage, int32_t& lKind, int32_t& lValue,
                                   CXPString& strText);
    bool bIsRemoteFileMethodEnabled(const CControlMessage& cMessage, bool& bEnabled);
    // Blocks done of the store, in percent of its blocks; 0 when either count is 0.
    int32_t lGetStoreProgressPercent() const;
    void vRefreshRemoteFileEditor();
    // The list lock, taken only off the thread that made the core (the main thread), which changes the lists.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> cLockListsForWalk() const;
    // Runs the work on the main thread, unless the core has gone by then.
    void vPostToMainThread(std::function<void()> fnWork);

    // Why the last read of a document failed.
    enum class EOpenFailure
    {
        NONE,
        MISSING,
        UNREADABLE,
        NOT_A_DOCUMENT,
        UNKNOWN_VERSION,
        UNKNOWN_DEVICE,
        DAMAGED
    };
    // What a document is made of; a file is read into the core's members while the current one waits here.
    struct CDocumentParts
    {
        std::vector<std::unique_ptr<CDevice>> cDevices;
        std::vector<std::unique_ptr<CLink>> cLinks;
        std::vector<std::unique_ptr<CRack>> cRacks;
        std::vector<std::unique_ptr<CSnapshot>> cSnapshots;
        CFileProperties cFileProperties;
        // Not part of a document, but an open resets it, or takes one an earlier build kept behind the snapshots;
        // a failed open leaves it as it was.
        std::unique_ptr<CRemoteFile> pcRemoteFile;
    };
    CDocumentParts cTakeDocumentParts();
    void vPutDocumentParts(CDocumentParts&& cParts);
    // Reads the file into the core's (empty) members; false with m_eOpenFailure set.
    bool bReadDocumentFile(const std::wstring& strPath);
    void vReportOpenFailure(const std::wstring& strPath);
    // Discovery finds a unit only as the first device with its MAC address: devices of the document that share a
    // non-zero one are named to the user in one alert, by address. Nothing when none do.
    void vTellOfSharedMACs() const;

    // The document's reader and writer. Reading refuses a truncated or damaged file.
    bool bSerialiseDocument(CXPArchive& cArchive);
    bool bReadDocument(CXPArchive& cArchive);
    bool bWriteDocument(CXPArchive& cArchive);
    void vClearSelection();
    // The core's side of the dispatcher for the core method ids.
    void vRunCoreMethod(const CControlMessage& cMessage);
    // Makes the panel the main window's current main panel, shows it and redraws the main view.
    void vSwitchMainPanel(CBaseControlPanel* pcPanel);
    // After a dialog of the shell ran from the toolbar: no toolbar button stays highlighted.
    void vRefreshToolbarAfterDialog();
    void vDeleteSelectedDevice();
    void vToggleGlobalMute();
    // The snapshot panel's buttons: store or overwrite, delete and recall after the user's confirmation.
    void vRequestStoreSnapshot();
    void vRequestDeleteSnapshot();
    void vRequestRecallSnapshot();
    void vRenameSelectedSnapshot(const CXPString& strName);
    bool bIsSnapshotSelected() const;
    CControlMessage cGetCoreMethodValue(const CControlMessage& cMessage);
    bool bIsCoreMethodEnabled(const CControlMessage& cMessage);
    // The fan-out itself, on the main thread.
    void vUpdatePanels(const CControlMessage& cMessage, bool bMeters);
    // Re-sends a change to the other members of every link holding its target, one member's mutex at a time.
    void vApplyLinks(const CControlMessage& cMessage, std::vector<CXPRect>& cRects, CBaseControlPanel* pcSourcePanel,
                     bool bSend, bool bExempt);
    // The re-sends held back while the main thread held the changed device's mutex (it never holds two).
    void vRunHeldLinkWork();
    // Applies one step and returns its opposite.
    std::unique_ptr<CUndoRedoObject> pcApplyStep(CUndoRedoObject& cStep);

    // Recursive: a report's dispatch reaches the finders again, and a change may run inside another.
    mutable std::recursive_mutex m_cListLock;
    const std::thread::id m_cMainThread = std::this_thread::get_id();
    // Set from the communications thread too, by the dispatcher applying a unit's report.
    std::atomic<bool> m_bDocumentDirty = false;
    EOpenFailure m_eOpenFailure = EOpenFailure::NONE;
    // The version word of a document of a version this program does not read.
    int32_t m_lUnknownVersion = 0;
    bool m_bGlobalMute = false;
    // 0 takes the settings from the devices, 1 sends the document's, 2 asks.
    uint32_t m_ulGoOnlineMode = 0;
    std::vector<std::unique_ptr<CDevice>> m_cDevices;
    std::vector<std::unique_ptr<CRack>> m_cRacks;
    // Devices found on the network that wait to be matched to offline devices of the document.
    std::vector<std::unique_ptr<CDevice>> m_cDiscoveredDevices;
    std::mutex m_cDiscoveryListLock;
    CFileProperties m_cFileProperties;
    CAppPreferences m_cAppPreferences;
    CRemoteFile m_cRemoteFile;
    CRemoteFileLoadSaveInfo m_cRemoteFileProgress;
    CLogFile m_cLogFile;
    std::unique_ptr<CLayoutPanel> m_pcLayoutPanel;
    std::unique_ptr<CSysMonPanel> m_pcSysMonPanel;
    std::unique_ptr<CSystemView> m_pcSystemView;
    std::unique_ptr<CLinkingPanel> m_pcLinkingPanel;
    std::unique_ptr<CSystemSnapshotPanel> m_pcSnapshotPanel;
    std::unique_ptr<CRemoteFileConfigPanel> m_pcRemoteFileConfigPanel;
    std::unique_ptr<CToolbarView> m_pcToolbarView;
    std::unique_ptr<CSidebarView> m_pcSidebarView;
    CBaseControlPanel* m_pcCurrentMainPanel = nullptr;
    // A change the main thread made while it held its device's mutex, waiting for the re-send to the link
    // members until that mutex is released. Main thread only.
    struct CHeldLinkWork
    {
        CControlMessage cMessage;
        bool bSend = false;
        bool bExempt = false;
    };
    std::vector<CHeldLinkWork> m_cHeldLinkWork;
    // Device control panels shown in windows of their own; not owned. Main thread only.
    std::vector<CBaseControlPanel*> m_cOpenPanels;
    std::vector<std::unique_ptr<CLink>> m_cLinks;
    std::vector<std::unique_ptr<CSnapshot>> m_cSnapshots;
    bool m_bUndoRunning = false;
    bool m_bRedoRunning = false;
    std::vector<std::unique_ptr<CUndoRedoObject>> m_cUndoStack;
    std::vector<std::unique_ptr<CUndoRedoObject>> m_cRedoStack;
    std::wstring m_strDocumentPath;
    CPinAttemptRegister m_cPinAttemptRegister;
    bool m_bMultiUpdate = false;
    bool m_bMeterUpdate = false;
    // The selection the core methods work on.
    int32_t m_lSelectedLink = 0;
    int32_t m_lSelectedSnapshot = 0;
    int32_t m_lSelectedRemoteUser = 0;
    int32_t m_lEditedRemotePage = 0;
    int32_t m_lSelectedPageItem = 0;
    int32_t m_lRemoteFileDeviceID = 0;
    std::array<CFirmwareRecord, FIRMWARE_SLOT_COUNT> m_cFirmwareRecords;
    std::vector<std::unique_ptr<CModuleLibrary>> m_cModuleLibraries;

public:
    // The clipboard records, read and written by the device families directly.
    CRavClipboard m_cRavClipboard;
    CMokClipboard m_cMokClipboard;
    CJuxClipboard m_cJuxClipboard;
    CWuxClipboard m_cWuxClipboard;
    CTarskClipboard m_cTarskClipboard;
    CGirClipboard m_cGirClipboard;
    CVybClipboard m_cVybClipboard;
    CHulClipboard m_cHulClipboard;

private:
    std::atomic<bool> m_bOnline = false;
    // The communications thread, its context, the discovery timer and the sockets (core/CCoreNetwork.h).
    struct CNetwork;
    std::unique_ptr<CNetwork> m_pcNetwork;
    std::array<std::array<uint8_t, DATAGRAM_SIZE>, MAX_SOCKETS> m_aachReceiveBuffers{};
    // The local interface address each socket is bound to; empty while offline.
    std::array<std::string, MAX_SOCKETS> m_astrInterfaceAddresses;
    std::mutex m_cDatagramLock;
    std::array<uint8_t, DATAGRAM_SIZE> m_achDatagram{};
    // Counts the online periods; a handler started in an earlier one stops.
    uint64_t m_ulOnlinePeriod = 0;
    // The discovery broadcasts sent, under the datagram lock.
    uint64_t m_ulDiscoveryRounds = 0;
    // The round in which each address last gave a new device; main thread.
    std::map<std::string, uint64_t> m_cNewDeviceRounds;
    // While online: the MAC address of the new device each address gave, and the addresses whose later new units
    // were printed as ignored; main thread. Emptied on going online.
    std::map<std::string, MACAddress> m_cNewDeviceFrom;
    std::set<std::string> m_cIgnoredNewUnitsFrom;
    // The addresses the user was told another unit answers at; emptied on going online. Under the same lock, the
    // alerts about other units waiting to be shown (address and text), and whether one is posted or showing.
    std::set<std::string> m_cAlertedAddresses;
    std::vector<std::pair<std::string, std::string>> m_vecAnotherUnitAlerts;
    bool m_bAnotherUnitAlertShowing = false;
    std::mutex m_cAlertedAddressesLock;
    // Work posted to the main thread holds a weak reference and is dropped once the core has gone.
    std::shared_ptr<int> m_pcAlive = std::make_shared<int>(0);
};

// The one core, set by its constructor.
extern CCore* g_pcCore;
