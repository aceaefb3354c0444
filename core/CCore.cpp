/*
 * Starts and ends the application core and owns the system document: devices, links, racks and
 * snapshots. A file is opened by setting the current document's parts aside, reading into the
 * emptied members, and then either discarding what was read or clearing the old document through
 * vNewFile and putting the new parts in place. Devices are built outside the document by
 * pcCreateDevice, enter it through vAddDevice and leave through vRemoveDevice. The device and link
 * lists are changed under a lock, because other threads walk them too.
 */
#include "core/CCore.h"
#include "core/AtomicFileWrite.h"
#include "core/CCoreNetwork.h"
#include "core/CFileSystemPath.h"

#include "core/CLink.h"
#include "core/CRack.h"
#include "core/CSnapshot.h"
#include "core/CUndoRedoObject.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDevice.h"
#include "devices/CProcObj.h"
#include "devices/DeviceFactory.h"
#include "panels/CBaseControlPanel.h"
#include "panels/CLayoutPanel.h"
#include "panels/CLinkingPanel.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "panels/CSystemSnapshotPanel.h"
#include "panels/CSystemView.h"
#include "panels/CToolbarView.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include <algorithm>
#include <boost/format.hpp>
#include <boost/version.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>

CCore* g_pcCore = nullptr;

namespace
{
// Deletes the owned objects from the front of the list, then empties it.
template <typename T> void vDeleteFromFront(std::vector<std::unique_ptr<T>>& cList)
{
    // Resetting one by one fixes the order of destruction, which clear() alone leaves open.
    for (std::unique_ptr<T>& pcItem : cList)
        pcItem.reset();
    cList.clear();
}
} // namespace

// The panels come first because vNewFile uses them, then the global pointer and the refresh
// callback, then the thread, and last the document and the folder scans.
CCore::CCore() : m_pcNetwork(std::make_unique<CNetwork>())
{
    m_pcLayoutPanel = std::make_unique<CLayoutPanel>(this);
    m_pcSysMonPanel = std::make_unique<CSysMonPanel>(this);
    m_pcLinkingPanel = std::make_unique<CLinkingPanel>(this);
    m_pcSnapshotPanel = std::make_unique<CSystemSnapshotPanel>(this);
    m_pcRemoteFileConfigPanel = std::make_unique<CRemoteFileConfigPanel>(this);
    m_pcToolbarView = std::make_unique<CToolbarView>(this);
    m_pcSidebarView = std::make_unique<CSidebarView>(this);
    m_pcSystemView = std::make_unique<CSystemView>(this);
    m_pcCurrentMainPanel = m_pcSysMonPanel.get();
    g_pcCore = this;
    // A block that changes a value besides the one edited (a filter type resetting Q, a limiter's auto mode)
    // has the open panels redraw it. Installed before the communications thread runs any device.
    CProcObj::vSetPanelRefresh(
        [](const CControlMessage& cChanged)
        {
            std::vector<CXPRect> cRects;
            if (g_pcCore != nullptr)
                g_pcCore->vUpdateOpenPanelsForParameter(cChanged, cRects, nullptr);
        });

    // The guard keeps run() from returning while nothing is queued; without it the thread would
    // end before the first device had any work for it.
    m_pcNetwork->m_cWorkGuard.emplace(m_pcNetwork->m_cIOContext.get_executor());
    m_pcNetwork->m_pcCommsThread = std::make_unique<boost::thread>([this] { m_pcNetwork->m_cIOContext.run(); });
    try
    {
        // Without an application-support folder the log and the register stay in memory.
        const std::wstring strSupportFolder = strGetAppSupportFolder();
        if (!strSupportFolder.empty())
        {
            m_cLogFile.vSetPath(strSupportFolder + L"/Logfile.txt");
            m_cPinAttemptRegister.vLoad(strSupportFolder + L"/ErrorLog.bin");
        }
        m_bDocumentDirty = false;
        vNewFile(false);
        std::printf("CCore using Boost v%d.%d.%d\n", BOOST_VERSION / 100000, BOOST_VERSION / 100 % 1000,
                    BOOST_VERSION % 100);
        vScanFirmwareFolder();
        vScanModuleLibraries();
    }
    catch (...)
    {
        // The destructor does not run for a core that failed to construct: the thread must not outlive it.
        m_pcNetwork->m_cIOContext.stop();
        // stop() ends run() although the work guard still stands; the join must follow it, or it
        // would wait forever.
        m_pcNetwork->m_pcCommsThread->join();
        CProcObj::vSetPanelRefresh(nullptr);
        g_pcCore = nullptr;
        throw;
    }
}

// Takes things down in order of need: the devices while the thread still runs, since their
// destructors wait for handlers; the document while the panels still exist, since vNewFile calls
// them; the thread last.
CCore::~CCore()
{
    if (m_bOnline)
        vGoOnline(false);
    boost::this_thread::yield();
    vNewFile(false);
    m_cRacks.clear();

    m_pcCurrentMainPanel = nullptr;
    m_pcLayoutPanel.reset();
    m_pcSysMonPanel.reset();
    m_pcLinkingPanel.reset();
    m_pcSnapshotPanel.reset();
    m_pcRemoteFileConfigPanel.reset();
    m_pcToolbarView.reset();
    m_pcSidebarView.reset();
    m_pcSystemView.reset();

    m_pcNetwork->m_cIOContext.stop();
    m_pcNetwork->m_pcCommsThread->join();
    m_pcNetwork->m_cWorkGuard.reset();
    m_pcNetwork->m_pcCommsThread.reset();
    if (g_pcCore == this)
    {
        CProcObj::vSetPanelRefresh(nullptr);
        g_pcCore = nullptr;
    }
}

// The constructor, the destructor and bOpenFile pass bNotify as false; bOpenFile posts its own
// events once the file's parts are in.
void CCore::vNewFile(bool bNotify)
{
    // Undo steps can hold a removed device or point to one still in the document, so they go
    // before the devices do.
    vClearUndoRedo();

    for (CBaseControlPanel* pcPanel : m_cOpenPanels)
        pcPanel->vCloseWindow();
    m_cOpenPanels.clear();

    vClearClipboardKinds();
    m_cRemoteFile.vClear();

    // The blocks of the devices that go would show modules of no device.
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
        m_pcSystemView->vRemoveDevice(static_cast<int32_t>(pcDevice->m_ulDeviceID));
    // Taken out under the list lock and destroyed outside it: a device's destructor waits for its handlers.
    std::vector<std::unique_ptr<CDevice>> cDevices;
    std::vector<std::unique_ptr<CLink>> cLinks;
    {
        auto cLock = cLockListsForChange();
        cDevices.swap(m_cDevices);
        cLinks.swap(m_cLinks);
    }
    vDeleteFromFront(cDevices);
    vDeleteFromFront(cLinks);
    vDeleteFromFront(m_cSnapshots);
    vDeleteFromFront(m_cRacks);

    // vAddDevice uses m_cRacks.front() without a test, so even an empty document needs one rack.
    auto pcMainRack = std::make_unique<CRack>(this);
    pcMainRack->m_strName = "Main Rack";
    m_cRacks.push_back(std::move(pcMainRack));

    m_strDocumentPath.clear();
    m_bDocumentDirty = false;

    if (m_pcCurrentMainPanel == m_pcLinkingPanel.get())
        m_pcLinkingPanel->vUpdateLists();
    else if (m_pcCurrentMainPanel == m_pcRemoteFileConfigPanel.get())
        m_pcRemoteFileConfigPanel->vRefreshControls();

    vClearSelection();

    if (bNotify)
    {
        for (uint32_t ulCode :
             {CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS,
              CORE_MESSAGE_UPDATE_SYSMON_METERS, CORE_MESSAGE_REDRAW_MAIN_VIEW})
            vPostUIMessage(ulCode, 0, 0);
    }
}

// The old document is put back before the outcome is looked at. A failed read then leaves it
// whole, and a good one lets vNewFile clear its panels, system-view blocks and undo steps in the
// usual way.
bool CCore::bOpenFile(const std::wstring& strPath)
{
    if (strPath.empty())
        return false;
    // The current document waits aside until the file has been read whole; a failed read is thrown away.
    CDocumentParts cCurrent = cTakeDocumentParts();
    const bool bRead = bReadDocumentFile(strPath);
    CDocumentParts cRead = cTakeDocumentParts();
    vPutDocumentParts(std::move(cCurrent));
    if (!bRead)
    {
        CDocumentParts cFailed = std::move(cRead);
        vDeleteFromFront(cFailed.cDevices);
        vDeleteFromFront(cFailed.cLinks);
        vDeleteFromFront(cFailed.cSnapshots);
        vDeleteFromFront(cFailed.cRacks);
        vReportOpenFailure(strPath);
        return false;
    }
    vNewFile(false);
    // Drops the main rack vNewFile has just made, so that only the file's racks remain.
    vDeleteFromFront(m_cRacks);
    vPutDocumentParts(std::move(cRead));
    m_strDocumentPath = strPath;
    m_bDocumentDirty = false;
    // Needs the full device list in place, since a device may name one that comes later in the
    // list.
    vResolveDeviceReferences();
    vTellOfSharedMACs();
    for (uint32_t ulCode : {CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_REDRAW_PANEL_ALL,
                            CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS, CORE_MESSAGE_UPDATE_SYSMON_METERS})
        vPostUIMessage(ulCode, 0, 0);
    // The editor shows the remote file an earlier build kept in the document, or none.
    vUpdateWallPanelItems();
    return true;
}

// Moves the document out under the list lock and leaves the members empty. The path, the modified
// flag and the undo stacks are not among the parts, so setting a document aside does not touch
// them.
CCore::CDocumentParts CCore::cTakeDocumentParts()
{
    auto cLock = cLockListsForChange();
    CDocumentParts cParts{std::move(m_cDevices),   std::move(m_cLinks), std::move(m_cRacks),
                          std::move(m_cSnapshots), m_cFileProperties,   std::make_unique<CRemoteFile>()};
    *cParts.pcRemoteFile = m_cRemoteFile;
    // bReadDocumentFile fills these same members, so nothing of the current document may stay in
    // them.
    m_cDevices.clear();
    m_cLinks.clear();
    m_cRacks.clear();
    m_cSnapshots.clear();
    m_cFileProperties = CFileProperties();
    m_cRemoteFile.vClear();
    return cParts;
}

// Expects empty lists: assigning over filled ones would destroy devices while the list lock is
// held. In bOpenFile the first call follows cTakeDocumentParts, the second vNewFile and the
// removal of its rack.
void CCore::vPutDocumentParts(CDocumentParts&& cParts)
{
    auto cLock = cLockListsForChange();
    m_cDevices = std::move(cParts.cDevices);
    m_cLinks = std::move(cParts.cLinks);
    m_cRacks = std::move(cParts.cRacks);
    m_cSnapshots = std::move(cParts.cSnapshots);
    m_cFileProperties = cParts.cFileProperties;
    if (cParts.pcRemoteFile)
        m_cRemoteFile = *cParts.pcRemoteFile;
}

bool CCore::bReadDocumentFile(const std::wstring& strPath)
{
    const std::filesystem::path cPath(CFileSystemPath(strPath).pchGetPath());
    std::error_code cError;
    if (!std::filesystem::exists(cPath, cError))
    {
        m_eOpenFailure = EOpenFailure::MISSING;
        return false;
    }
    // A trial open tells a file that cannot be read from a damaged one; the temporary stream is
    // closed again before the archive opens the file.
    if (!std::ifstream(cPath, std::ios::binary).is_open())
    {
        m_eOpenFailure = EOpenFailure::UNREADABLE;
        return false;
    }
    // The reader names the fault it meets; anything it does not name is damage.
    m_eOpenFailure = EOpenFailure::DAMAGED;
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    if (!bSerialiseDocument(cArchive))
        return false;
    m_eOpenFailure = EOpenFailure::NONE;
    return true;
}

void CCore::vReportOpenFailure(const std::wstring& strPath)
{
    const std::string strName =
        std::filesystem::path(CFileSystemPath(strPath).pchGetPath()).filename().string();
    std::string strText;
    switch (m_eOpenFailure)
    {
    case EOpenFailure::MISSING:
        strText = "The document \"" + strName + "\" cannot be opened: it no longer exists. It may have been moved, "
                  "renamed or deleted.";
        break;
    case EOpenFailure::UNREADABLE:
        strText = "The document \"" + strName + "\" cannot be opened: you do not have permission to read it.";
        break;
    case EOpenFailure::NOT_A_DOCUMENT:
        strText = "The file \"" + strName + "\" cannot be opened: it is not a Qov document.";
        break;
    case EOpenFailure::UNKNOWN_VERSION:
        strText = (boost::format("Cannot open file (probably created in a more recent version) - ulVersion = %d") %
                   m_lUnknownVersion)
                      .str();
        break;
    case EOpenFailure::UNKNOWN_DEVICE:
        strText = "Error opening file, aborting";
        break;
    case EOpenFailure::DAMAGED:
        strText = "The document \"" + strName + "\" cannot be opened: it is damaged or incomplete.";
        break;
    case EOpenFailure::NONE:
        return;
    }
    bShowMessageBox(strText, 0);
}

bool CCore::bSaveFile(const std::wstring& strPath)
{
    if (strPath.empty())
        return false;
    // The earlier copy is replaced only once the whole document is on disk; until then it stays modified. A
    // document holds device PINs, so a new one is for its owner's eyes only. It goes to disk as it is written,
    // so that a large document is never held whole in memory.
    CAtomicFileWriter cFile(strPath, 0600);
    if (!cFile.bIsGood())
        return false;
    CXPArchive cArchive(cFile);
    // Commit is tried only after a complete write. Either failure returns before the path and the
    // modified flag change, so a failed save under a new name keeps the old one.
    if (!bSerialiseDocument(cArchive) || !cFile.bCommit())
        return false;
    m_strDocumentPath = strPath;
    m_bDocumentDirty = false;
    vTellOfSharedMACs();
    return true;
}

// Visits each ordered pair, so both devices of a pair hear of each other: three devices give six
// calls.
void CCore::vResolveDeviceReferences()
{
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
        for (const std::unique_ptr<CDevice>& pcOther : m_cDevices)
            if (pcOther != pcDevice)
                pcDevice->vResolveDeviceReference(pcOther->m_ulDeviceID, pcOther->m_cMACAddress,
                                                  pcOther->m_ulDeviceType);
}

bool CCore::bLoadAppPreferences(const std::wstring& strPath)
{
    return m_cAppPreferences.bLoadFile(strPath);
}

// The core's record is replaced before the write, so the new preferences hold for this run even
// when the result is false.
bool CCore::bSaveAppPreferences(const CAppPreferences& cPreferences, const std::wstring& strPath)
{
    m_cAppPreferences = cPreferences;
    return m_cAppPreferences.bSaveFile(strPath);
}

bool CCore::bSavePreferencesFile(const std::wstring& strPath)
{
    return m_cAppPreferences.bSaveFile(strPath);
}

void CCore::vLogString(const CXPString& strMessage)
{
    std::printf("vLogString : %s\n", strMessage.pchGetBytes());
    m_cLogFile.vAddEntry(strMessage);
}

// Only the kind words are reset; the copied data stay in the records but count as empty.
void CCore::vClearClipboardKinds()
{
    m_cRavClipboard.m_lKind = CLIPBOARD_EMPTY;
    m_cMokClipboard.m_lKind = CLIPBOARD_EMPTY;
    m_cJuxClipboard.m_lKind = CLIPBOARD_EMPTY;
    m_cWuxClipboard.m_lKind = CLIPBOARD_EMPTY;
    m_cTarskClipboard.m_lKind = CLIPBOARD_EMPTY;
    m_cGirClipboard.m_lKind = CLIPBOARD_EMPTY;
    m_cVybClipboard.m_lKind = CLIPBOARD_EMPTY;
    m_cHulClipboard.m_lKind = CLIPBOARD_EMPTY;
}

void CCore::vRegisterOpenPanel(CBaseControlPanel* pcPanel)
{
    for (CBaseControlPanel* pcOpen : m_cOpenPanels)
        if (pcOpen == pcPanel)
            return;
    m_cOpenPanels.push_back(pcPanel);
}

void CCore::vRemoveOpenPanel(CBaseControlPanel* pcPanel)
{
    std::erase(m_cOpenPanels, pcPanel);
}

CBaseControlPanel* CCore::pcFindOpenPanel(uint64_t ulPanelID) const
{
    for (CBaseControlPanel* pcPanel : m_cOpenPanels)
        if (pcPanel->ulGetPanelID() == ulPanelID)
            return pcPanel;
    return nullptr;
}

// Does its own search instead of calling vRegisterOpenPanel, because it must know whether the
// panel was open: that decides between raising the window and showing it.
void CCore::vShowDeviceControlPanel(CBaseControlPanel* pcPanel)
{
    if (pcPanel == nullptr)
        return;
    if (std::find(m_cOpenPanels.begin(), m_cOpenPanels.end(), pcPanel) != m_cOpenPanels.end())
    {
        pcPanel->vRaiseWindow();
        vSendUIMessage(CORE_MESSAGE_PANEL_ALREADY_OPEN, pcPanel->ulGetPanelID(), 0);
        return;
    }
    // Registered first, so that the window system finds the panel by its id.
    m_cOpenPanels.push_back(pcPanel);
    vSendUIMessage(CORE_MESSAGE_SHOW_DEVICE_CONTROL_PANEL, pcPanel->ulGetPanelID(), 0);
}

void CCore::vBeginMultiUpdate(bool bMeters)
{
    m_bMultiUpdate = true;
    m_bMeterUpdate = bMeters;
}

void CCore::vEndMultiUpdate()
{
    m_bMultiUpdate = false;
    m_bMeterUpdate = false;
}

void CCore::vClearSelection()
{
    m_lSelectedLink = 0;
    m_lSelectedSnapshot = 0;
    m_lSelectedRemoteUser = 0;
    m_lEditedRemotePage = 0;
    m_lSelectedPageItem = 0;
    m_lRemoteFileDeviceID = 0;
}

// The document owns the device from the push onwards; the later steps work through the plain
// pointer, and the rack and the undo step refer to the device without owning it.
void CCore::vAddDevice(std::unique_ptr<CDevice> pcDevice, uint32_t ulGoOnlineMode, bool bRecordUndo)
{
    CDevice* pcAdded = pcDevice.get();
    {
        auto cLock = cLockListsForChange();
        m_cDevices.push_back(std::move(pcDevice));
    }
    m_cRacks.front()->vAddDevice(pcAdded);
    m_pcSidebarView->vSelectLastDevice();
    if (bRecordUndo)
        vAddUndoObject(std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_DEVICE_ADDED, pcAdded));
    vPostUIMessage(CORE_MESSAGE_ADD_DEVICE, pcAdded->m_ulDeviceID, 0);
    if (m_pcCurrentMainPanel == m_pcLinkingPanel.get())
    {
        m_pcLinkingPanel->vUpdateLists();
        vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    }
    if (m_bOnline)
        pcAdded->vGoOnline(m_pcNetwork->m_cIOContext, ulGoOnlineMode);
    vSetDocumentDirty();
    vUpdateWallPanelItems();
}

// Detaches the device from the lists, panels, racks and links that refer to it before ownership
// passes to the caller or the undo step.
std::unique_ptr<CDevice> CCore::vRemoveDevice(uint32_t ulDeviceID, bool bRecordUndo)
{
    const auto it = std::find_if(m_cDevices.begin(), m_cDevices.end(),
                                 [ulDeviceID](const std::unique_ptr<CDevice>& pcDevice)
                                 { return pcDevice->m_ulDeviceID == ulDeviceID; });
    if (it == m_cDevices.end())
        return nullptr;
    // A device with a zero MAC is not matched to a unit, so wall panels can name it by its id
    // alone. A matched device skips this step, and the targets naming it stay on their pages.
    if (bIsMACZero((*it)->m_cMACAddress))
        vRemoveDeviceFromWallPanels(**it);
    vForgetAddressOf(**it);
    m_pcSystemView->vRemoveDevice(static_cast<int32_t>(ulDeviceID));
    std::unique_ptr<CDevice> pcDevice;
    {
        // Between the move and the erase the list holds a null slot, which no other thread may
        // meet.
        auto cLock = cLockListsForChange();
        pcDevice = std::move(*it);
        m_cDevices.erase(it);
    }
    // An editor never built is not built to be closed.
    if (CBaseControlPanel* pcPanel = pcDevice->pcGetBuiltPanel())
    {
        // Sent while the panel is still registered, so a handler can look it up by this id; the
        // window and the registration go after.
        vSendUIMessage(CORE_MESSAGE_DELETE_DEVICE, pcPanel->ulGetPanelID(), 0);
        pcPanel->vCloseWindow();
        vRemoveOpenPanel(pcPanel);
    }
    for (const std::unique_ptr<CRack>& pcRack : m_cRacks)
        pcRack->bRemoveDevice(pcDevice.get());
    vRemoveDeviceFromLinks(static_cast<int32_t>(ulDeviceID));
    m_pcSidebarView->vValidateSelection();
    vSetDocumentDirty();
    vUpdateWallPanelItems();
    if (!bRecordUndo)
        return pcDevice;
    vAddUndoObject(std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_DEVICE_REMOVED, pcDevice.release()));
    return nullptr;
}

boost::asio::io_context& CCore::cGetIOContext()
{
    return m_pcNetwork->m_cIOContext;
}

std::unique_lock<std::recursive_mutex> CCore::cLockListsForChange() const
{
    return std::unique_lock<std::recursive_mutex>(m_cListLock);
}

// Callers hold the returned object the same way on either thread. On the main thread it is
// unlocked (owns_lock() is false), since no other thread changes the lists; elsewhere it blocks
// until a running change is done.
std::unique_lock<std::recursive_mutex> CCore::cLockListsForWalk() const
{
    if (std::this_thread::get_id() == m_cMainThread)
        return std::unique_lock<std::recursive_mutex>(m_cListLock, std::defer_lock);
    return std::unique_lock<std::recursive_mutex>(m_cListLock);
}

std::unique_ptr<CDevice> CCore::pcCreateDevice(uint32_t ulDeviceType, uint32_t ulDeviceID,
                                               const std::string& strAddress, const std::string& strInterface)
{
    // Only a device of the same type counts as a duplicate. An empty address is not compared, so
    // several devices without one can stand side by side.
    if (!strAddress.empty())
        for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
            if (pcDevice->m_ulDeviceType == ulDeviceType && pcDevice->m_strIPAddress == strAddress)
                return nullptr;
    // With three devices in the document the new one is "Device 4". The name follows the count and
    // not the id, so it can repeat after a removal; the id tells devices apart.
    const CXPString strName = (boost::format("Device %d") % (m_cDevices.size() + 1)).str();
    const bool bNewID = ulDeviceID == 0;
    // The counter is read here and advanced only after a successful build: at 7, an unknown type
    // code leaves it at 7, while a built device takes 7 and leaves 8.
    if (bNewID)
        ulDeviceID = static_cast<uint32_t>(m_cFileProperties.m_lNextDeviceID);
    std::unique_ptr<CDevice> pcDevice = pcBuildFamilyDevice(this, ulDeviceType, ulDeviceID, strName, MACAddress{});
    if (!pcDevice)
        return nullptr;
    if (bNewID)
        ++m_cFileProperties.m_lNextDeviceID;
    pcDevice->vSetAddresses(strAddress, strInterface);
    return pcDevice;
}
