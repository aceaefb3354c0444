/*
 * Stores, overwrites, renames, deletes and recalls snapshots, which hold the settings images taken
 * from the document's devices. The vRequest methods put the questions to the user and then call
 * the methods that do the work without asking, apart from the online check, which asks for itself.
 * All share m_cSnapshots and m_lSelectedSnapshot, and bIsSnapshotSelected guards the use of that
 * index. Changes mark the document dirty and post redraw messages.
 */
#include "core/CCore.h"

#include "core/CSnapshot.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDevice.h"

#include <boost/format.hpp>

namespace
{
// Every device's image of its settings, in device order, each taken under its own mutex: the units' reports
// write the images on the communications thread.
void vCapture(const std::vector<std::unique_ptr<CDevice>>& cDevices, CSnapshot& cSnapshot)
{
    for (const std::unique_ptr<CDevice>& pcDevice : cDevices)
    {
        std::unique_ptr<CSnapshotEntry> pcEntry;
        {
            CDeviceLock cLock(pcDevice->m_cMutex);
            pcEntry = pcDevice->pcCreateSnapshot();
        }
        // A device that returns no image is left out, so a snapshot may have fewer entries than
        // there are devices.
        if (pcEntry)
            cSnapshot.m_cEntries.push_back(std::move(pcEntry));
    }
}
} // namespace

bool CCore::bIsSnapshotSelected() const
{
    // The cast covers negative values too: -1 becomes 4294967295 and fails the test, as any index
    // does with an empty list.
    return static_cast<uint32_t>(m_lSelectedSnapshot) < m_cSnapshots.size();
}

CXPString CCore::strGetSnapshotName(uint32_t ulIndex) const
{
    return ulIndex < m_cSnapshots.size() ? m_cSnapshots[ulIndex]->m_strName : CXPString();
}

CSnapshot* CCore::pcStoreSnapshot()
{
    auto pcSnapshot =
        std::make_unique<CSnapshot>(CXPString((boost::format("Snapshot %d") % (m_cSnapshots.size() + 1)).str()));
    vCapture(m_cDevices, *pcSnapshot);
    // Taken before the move empties pcSnapshot. The list owns the snapshot, so the pointer is good
    // until that snapshot is deleted.
    CSnapshot* pcStored = pcSnapshot.get();
    m_cSnapshots.push_back(std::move(pcSnapshot));
    vSetDocumentDirty();
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    if (m_cSnapshots.size() == 1)
        vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
    return pcStored;
}

void CCore::vOverwriteSnapshot()
{
    if (!bIsSnapshotSelected())
        return;
    // Captured into a temporary so that just the entries are replaced; the name and the place in
    // the list stay.
    CSnapshot cCapture("");
    vCapture(m_cDevices, cCapture);
    m_cSnapshots[static_cast<size_t>(m_lSelectedSnapshot)]->m_cEntries = std::move(cCapture.m_cEntries);
    vSetDocumentDirty();
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    if (m_cSnapshots.size() == 1)
        vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

void CCore::vDeleteSelectedSnapshot()
{
    if (!bIsSnapshotSelected())
        return;
    m_cSnapshots.erase(m_cSnapshots.begin() + m_lSelectedSnapshot);
    // Deleting the last of 3 moves the selection from 2 to 1; deleting an earlier one leaves the
    // index on its successor.
    if (static_cast<size_t>(m_lSelectedSnapshot) == m_cSnapshots.size() && !m_cSnapshots.empty())
        --m_lSelectedSnapshot;
    vSetDocumentDirty();
    if (m_cSnapshots.empty())
        vPostUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

bool CCore::bCheckSnapshotDevicesOnline()
{
    // Offline, or with nothing selected, there is no question and the recall may go on.
    if (!m_bOnline || !bIsSnapshotSelected())
        return true;
    for (const std::unique_ptr<CSnapshotEntry>& pcEntry :
         m_cSnapshots[static_cast<size_t>(m_lSelectedSnapshot)]->m_cEntries)
    {
        const CDevice* pcDevice = pcFindDevice(static_cast<uint32_t>(pcEntry->m_lDeviceID));
        // Asks once, at the first offline device, and the reply decides for them all. Entries
        // whose device is not found are passed over.
        if (pcDevice != nullptr && !pcDevice->m_bOnline)
            return bShowMessageBox("Not all devices in this snapshot are online. Continue snapshot recall?", 1);
    }
    return true;
}

void CCore::vRecallSelectedSnapshot()
{
    if (!bIsSnapshotSelected())
        return;
    for (const std::unique_ptr<CSnapshotEntry>& pcEntry :
         m_cSnapshots[static_cast<size_t>(m_lSelectedSnapshot)]->m_cEntries)
        if (CDevice* pcDevice = pcFindDevice(static_cast<uint32_t>(pcEntry->m_lDeviceID)))
            pcDevice->vRecallSnapshot(*pcEntry);
    vSetDocumentDirty();
}

void CCore::vRequestStoreSnapshot()
{
    if (m_cSnapshots.empty() || !bIsSnapshotSelected())
    {
        pcStoreSnapshot();
        return;
    }
    const CXPString strQuestion("Do you want to overwrite '" +
                                strGetSnapshotName(static_cast<uint32_t>(m_lSelectedSnapshot)).strGetString() +
                                "' or create a new snapshot?");
    // 1 creates a new snapshot, 2 overwrites the selected one, and any other reply changes
    // nothing.
    switch (ulAskSnapshotOverwrite(strQuestion))
    {
    case 1:
        pcStoreSnapshot();
        break;
    case 2:
        vOverwriteSnapshot();
        break;
    default:
        break;
    }
}

void CCore::vRequestDeleteSnapshot()
{
    if (bIsSnapshotSelected() &&
        bShowMessageBox("This will delete the currently selected snapshot permanently. Continue?", 1))
        vDeleteSelectedSnapshot();
}

void CCore::vRequestRecallSnapshot()
{
    if (!bIsSnapshotSelected() ||
        !bShowMessageBox("This will overwrite current settings in all devices. Continue snapshot recall?", 1))
        return;
    if (bCheckSnapshotDevicesOnline())
        vRecallSelectedSnapshot();
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

void CCore::vRenameSelectedSnapshot(const CXPString& strName)
{
    if (!bIsSnapshotSelected())
        return;
    m_cSnapshots[static_cast<size_t>(m_lSelectedSnapshot)]->m_strName = strName;
    vSetDocumentDirty();
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}
