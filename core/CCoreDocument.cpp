#include "core/CCore.h"

#include "core/CLink.h"
#include "core/CRack.h"
#include "core/CSnapshot.h"
#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDevice.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int32_t DOCUMENT_VERSION = 4;
// An archive's own first word above this is not an archive's: the file is not a document at all.
constexpr int32_t LAST_PLAUSIBLE_VERSION = 255;
// Versions from which the document holds links, racks and snapshots.
constexpr int32_t FIRST_VERSION_WITH_LINKS = 2;
constexpr int32_t FIRST_VERSION_WITH_RACKS = 3;
constexpr int32_t FIRST_VERSION_WITH_SNAPSHOTS = 4;

// The smallest stored records, which bound the counts a file may claim.
constexpr uint32_t MIN_DEVICE_SIZE = 12;   // type code, id, the device header's version
constexpr uint32_t MIN_LINK_SIZE = 24;     // version, kind, member count, empty name, option word
constexpr uint32_t MIN_RACK_SIZE = 18;     // version, empty name, two flags, device count
constexpr uint32_t MIN_SNAPSHOT_SIZE = 36; // version, GUID, entry count, empty name

// A build of this program kept the remote file being edited behind the snapshots. The file is no part of the
// document, yet the user designed it: when the bytes there read as a whole remote file, it is the one edited. Bytes
// that do not read are left alone, as every reader of documents leaves what follows the snapshots.
void vTakeTrailingRemoteFile(CXPArchive& cArchive, CRemoteFile& cEdited)
{
    CRemoteFile cTrailing;
    if (cTrailing.bSerialise(cArchive) && cArchive.bIsGood())
        cEdited = cTrailing;
}
} // namespace

void CCore::vTellOfSharedMACs() const
{
    std::string strText;
    std::vector<MACAddress> vecTold;
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
    {
        const MACAddress& cMAC = pcDevice->m_cMACAddress;
        if (bIsMACZero(cMAC) || std::ranges::find(vecTold, cMAC) != vecTold.end())
            continue;
        std::vector<std::string> vecNames;
        for (const std::unique_ptr<CDevice>& pcOther : m_cDevices)
            if (bMACAddressesEqual(pcOther->m_cMACAddress, cMAC))
                vecNames.push_back("\"" + pcOther->m_strName.m_strString + "\"");
        if (vecNames.size() < 2)
            continue;
        vecTold.push_back(cMAC);
        std::string strNames = vecNames.front();
        for (size_t ulName = 1; ulName < vecNames.size(); ++ulName)
            strNames += (ulName + 1 == vecNames.size() ? " and " : ", ") + vecNames[ulName];
        strText += (vecNames.size() == 2 ? std::string("Two") : std::to_string(vecNames.size())) +
                   " devices in this system have the MAC address " + strMACAddressText(cMAC) + ": " + strNames + ". ";
    }
    if (strText.empty())
        return;
    bShowMessageBox(strText + "Only the first device with an address is ever found on the network: remove each device "
                              "that is not the unit with its address.",
                    0);
}

bool CCore::bSerialiseDocument(CXPArchive& cArchive)
{
    if (cArchive.bIsLoading())
        return bReadDocument(cArchive);
    if (cArchive.bIsStoring())
        return bWriteDocument(cArchive);
    return false;
}

bool CCore::bWriteDocument(CXPArchive& cArchive)
{
    if (!cArchive.bWrite(DOCUMENT_VERSION) || !m_cFileProperties.bSerialise(cArchive) ||
        !cArchive.bWrite(static_cast<int32_t>(m_cDevices.size())))
        return false;
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
    {
        if (!cArchive.bWrite(pcDevice->m_ulDeviceType) || !cArchive.bWrite(pcDevice->m_ulDeviceID))
            return false;
        pcDevice->vSerialise(cArchive);
    }
    if (!cArchive.bWrite(static_cast<int32_t>(m_cLinks.size())))
        return false;
    for (const std::unique_ptr<CLink>& pcLink : m_cLinks)
        if (!pcLink->bSerialise(cArchive))
            return false;
    if (!cArchive.bWrite(static_cast<int32_t>(m_cRacks.size())))
        return false;
    for (const std::unique_ptr<CRack>& pcRack : m_cRacks)
        if (!pcRack->bSerialise(cArchive))
            return false;
    if (!cArchive.bWrite(static_cast<int32_t>(m_cSnapshots.size())))
        return false;
    for (const std::unique_ptr<CSnapshot>& pcSnapshot : m_cSnapshots)
        if (!pcSnapshot->bSerialise(cArchive))
            return false;
    return cArchive.bIsGood();
}

bool CCore::bReadDocument(CXPArchive& cArchive)
{
    int32_t lVersion = 0;
    const bool bArchiveWord = cArchive.m_lVersion >= 0 && cArchive.m_lVersion <= LAST_PLAUSIBLE_VERSION;
    if (!bArchiveWord || !cArchive.bRead(lVersion))
    {
        m_eOpenFailure = EOpenFailure::NOT_A_DOCUMENT;
        return false;
    }
    if (lVersion < 0 || lVersion > DOCUMENT_VERSION)
    {
        m_eOpenFailure = EOpenFailure::UNKNOWN_VERSION;
        m_lUnknownVersion = lVersion;
        return false;
    }
    uint32_t ulCount = 0;
    if (!m_cFileProperties.bSerialise(cArchive) || !cArchive.bReadCount(ulCount, MIN_DEVICE_SIZE))
        return false;

    for (uint32_t ulIndex = 0; ulIndex < ulCount; ++ulIndex)
    {
        uint32_t ulDeviceType = 0, ulDeviceID = 0;
        if (!cArchive.bRead(ulDeviceType) || !cArchive.bRead(ulDeviceID))
            return false;
        // Id 0 would take a new number, and a repeated id would leave one device unreachable: both mean damage.
        if (ulDeviceID == 0 || ulDeviceID == UINT32_MAX || pcFindDevice(ulDeviceID) != nullptr)
            return false;
        std::unique_ptr<CDevice> pcDevice = pcCreateDevice(ulDeviceType, ulDeviceID, "", "");
        if (!pcDevice)
        {
            m_eOpenFailure = EOpenFailure::UNKNOWN_DEVICE;
            return false;
        }
        pcDevice->vSerialise(cArchive);
        // A header naming another model than its entry would be saved under the header's code, and the
        // family would then read that file with the wrong layout.
        if (!cArchive.bIsGood() || pcDevice->m_ulDeviceType != ulDeviceType)
            return false;
        auto cLock = cLockListsForChange();
        m_cDevices.push_back(std::move(pcDevice));
        // A device added later must not take the number of one read here.
        if (ulDeviceID >= static_cast<uint32_t>(m_cFileProperties.m_lNextDeviceID))
            m_cFileProperties.m_lNextDeviceID = static_cast<int32_t>(ulDeviceID + 1);
    }

    if (lVersion >= FIRST_VERSION_WITH_LINKS)
    {
        if (!cArchive.bReadCount(ulCount, MIN_LINK_SIZE))
            return false;
        for (uint32_t ulIndex = 0; ulIndex < ulCount; ++ulIndex)
        {
            auto pcLink = std::make_unique<CLink>();
            if (!pcLink->bSerialise(cArchive))
                return false;
            auto cLock = cLockListsForChange();
            m_cLinks.push_back(std::move(pcLink));
        }
    }

    m_cRacks.clear();
    if (lVersion >= FIRST_VERSION_WITH_RACKS)
    {
        if (!cArchive.bReadCount(ulCount, MIN_RACK_SIZE))
            return false;
        for (uint32_t ulIndex = 0; ulIndex < ulCount; ++ulIndex)
        {
            auto pcRack = std::make_unique<CRack>(this);
            if (!pcRack->bSerialise(cArchive))
                return false;
            m_cRacks.push_back(std::move(pcRack));
        }
    }
    if (m_cRacks.empty())
    {
        // Older documents, and any without racks, keep every device in the one main rack, in file order: the
        // sidebar always has a first rack to show them in.
        auto pcMainRack = std::make_unique<CRack>(this);
        pcMainRack->m_strName = "Main Rack";
        for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
            pcMainRack->vAddDevice(pcDevice.get());
        m_cRacks.push_back(std::move(pcMainRack));
    }

    if (lVersion >= FIRST_VERSION_WITH_SNAPSHOTS)
    {
        if (!cArchive.bReadCount(ulCount, MIN_SNAPSHOT_SIZE))
            return false;
        for (uint32_t ulIndex = 0; ulIndex < ulCount; ++ulIndex)
        {
            auto pcSnapshot = std::make_unique<CSnapshot>(CXPString());
            if (!pcSnapshot->bSerialise(cArchive))
                return false;
            m_cSnapshots.push_back(std::move(pcSnapshot));
        }
    }

    if (lVersion >= FIRST_VERSION_WITH_SNAPSHOTS && cArchive.ulGetRemaining() != 0)
        vTakeTrailingRemoteFile(cArchive, m_cRemoteFile);

    m_bDocumentDirty = false;
    return true;
}
