// The device registry: devices found on the network, the finders, and the devices waiting to be matched.
#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"

#include "devices/CCommsMessage.h"
#include "devices/CDevice.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceFactory.h"

#include <algorithm>
#include <boost/format.hpp>
#include <cstdio>
#include <cstring>

namespace
{
// A discovery answer: the type code, then the family's device information, which holds the MAC at 60-65.
constexpr uint32_t ANSWER_MAC_OFFSET = 60;

// The types of the devices that can store a wall-panel remote file.
constexpr uint32_t REMOTE_FILE_STORE_TYPES[] = {501, 508};
} // namespace

std::unique_ptr<CDevice> CCore::pcCreateDiscoveredDevice(const CCommsMessage& cAnswer, const std::string& strSender,
                                                         const std::string& strInterface, uint64_t ulRound)
{
    // Shorter answers are dropped before they get here.
    uint32_t ulDeviceType = 0;
    MACAddress cMAC{};
    const uint8_t* pchPayload = cAnswer.pchGetPayload();
    std::memcpy(&ulDeviceType, pchPayload, sizeof(ulDeviceType));
    std::memcpy(cMAC.data(), pchPayload + ANSWER_MAC_OFFSET, cMAC.size());

    if (!bIsMACZero(cMAC))
    {
        // Another unit answering from the address of a connected device is that device's to hear first: it asks its
        // own unit again, and goes offline when the other unit answers; later answers are then any unit's.
        for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
            if (pcDevice->m_strIPAddress == strSender && pcDevice->bHearAnswerAtItsAddress(cMAC))
                return nullptr;
        for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
        {
            if (pcDevice->m_ulDeviceType != ulDeviceType || !bMACAddressesEqual(pcDevice->m_cMACAddress, cMAC))
                continue;
            // A connected device keeps its connection: an answer naming it from elsewhere must not move it.
            if (!pcDevice->m_bOnline && pcDevice->bConnectOnOwnAnswer(strSender))
            {
                pcDevice->vSetAddresses(strSender, strInterface);
                if (m_bOnline)
                    pcDevice->vGoOnline(cGetIOContext(), m_ulGoOnlineMode);
            }
            return nullptr;
        }
    }

    // A unit answers a broadcast once: more new units from one address in a round are records nobody asked for.
    if (const auto itHeard = m_cNewDeviceRounds.find(strSender);
        itHeard != m_cNewDeviceRounds.end() && itHeard->second == ulRound)
        return nullptr;
    // An address that gave a new device while online gives no more: a host answering with a new MAC address each
    // time would otherwise fill the document.
    if (m_bOnline && m_cNewDeviceFrom.contains(strSender))
    {
        if (m_cIgnoredNewUnitsFrom.insert(strSender).second)
            std::printf("Device info from %s at %s ignored: that address has given a new device already\n",
                        strMACAddressText(cMAC).c_str(), strSender.c_str());
        return nullptr;
    }
    const CXPString strName((boost::format("Device %d") % (m_cDevices.size() + 1)).str());
    const auto ulDeviceID = static_cast<uint32_t>(m_cFileProperties.m_lNextDeviceID);
    std::unique_ptr<CDevice> pcDevice = pcBuildFamilyDevice(this, ulDeviceType, ulDeviceID, strName, cMAC);
    if (!pcDevice)
        return nullptr;
    ++m_cFileProperties.m_lNextDeviceID;
    m_cNewDeviceRounds[strSender] = ulRound;
    if (m_bOnline)
        m_cNewDeviceFrom[strSender] = cMAC;
    pcDevice->vSetAddresses(strSender, strInterface);
    {
        std::lock_guard cLock(pcDevice->m_cMutex);
        pcDevice->vHandleDeviceMessage(GET_DEVICE_INFO, cAnswer.m_ulPayloadLength, pchPayload);
    }
    return pcDevice;
}

void CCore::vAlertAnotherUnit(const std::string& strAddress, const std::string& strText)
{
    {
        std::lock_guard cLock(m_cAlertedAddressesLock);
        if (!m_cAlertedAddresses.insert(strAddress).second)
            return;
        m_vecAnotherUnitAlerts.emplace_back(strAddress, strText);
        if (m_bAnotherUnitAlertShowing)
            return;
        m_bAnotherUnitAlertShowing = true;
    }
    vPostToMainThread([this] { vShowAnotherUnitAlerts(); });
}

void CCore::vShowAnotherUnitAlerts()
{
    for (;;)
    {
        std::vector<std::pair<std::string, std::string>> vecAlerts;
        {
            std::lock_guard cLock(m_cAlertedAddressesLock);
            vecAlerts = std::move(m_vecAnotherUnitAlerts);
            m_vecAnotherUnitAlerts.clear();
            if (vecAlerts.empty())
            {
                m_bAnotherUnitAlertShowing = false;
                return;
            }
        }
        // The first device's alert as it is, then the addresses of the others that came with it or while the last
        // one showed: a host answering from many addresses costs the user one alert at a time.
        std::string strText = vecAlerts.front().second;
        if (vecAlerts.size() > 1)
        {
            strText += (boost::format(" Other units answer at the addresses of %u more devices, now offline too:") %
                        (vecAlerts.size() - 1))
                           .str();
            for (size_t ulAlert = 1; ulAlert < vecAlerts.size(); ++ulAlert)
                strText += (ulAlert == 1 ? " " : ", ") + vecAlerts[ulAlert].first;
            strText += ".";
        }
        // Alerts that come while this one shows wait for the next round.
        if (cGetPlatformServices().pcWindow != nullptr)
            bShowMessageBox(CXPString(strText), 0);
    }
}

void CCore::vForgetAddressOf(const CDevice& cDevice)
{
    const auto itGiven = m_cNewDeviceFrom.find(cDevice.m_strIPAddress);
    if (itGiven == m_cNewDeviceFrom.end() || !bMACAddressesEqual(itGiven->second, cDevice.m_cMACAddress))
        return;
    m_cNewDeviceFrom.erase(itGiven);
    m_cIgnoredNewUnitsFrom.erase(cDevice.m_strIPAddress);
    std::lock_guard cLock(m_cAlertedAddressesLock);
    m_cAlertedAddresses.erase(cDevice.m_strIPAddress);
}

void CCore::vForgetAddresses()
{
    m_cNewDeviceFrom.clear();
    m_cIgnoredNewUnitsFrom.clear();
    std::lock_guard cLock(m_cAlertedAddressesLock);
    m_cAlertedAddresses.clear();
}

CDevice* CCore::pcCreateDeviceFromMenu(uint32_t ulDeviceType, const std::string& strAddress)
{
    std::unique_ptr<CDevice> pcDevice = pcCreateDevice(ulDeviceType, 0, strAddress, std::string());
    CDevice* pcAdded = pcDevice.get();
    if (pcDevice)
        vAddDevice(std::move(pcDevice), 0, true);
    return pcAdded;
}

CDevice* CCore::pcFindDeviceByMAC(const MACAddress& cMACAddress) const
{
    auto cWalk = cLockListsForWalk();
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
        if (bMACAddressesEqual(pcDevice->m_cMACAddress, cMACAddress))
            return pcDevice.get();
    return nullptr;
}

bool CCore::bIsDeviceKnown(const CDevice& cDevice) const
{
    auto cWalk = cLockListsForWalk();
    if (bIsMACZero(cDevice.m_cMACAddress))
        return false;
    return std::any_of(m_cDevices.begin(), m_cDevices.end(),
                       [&cDevice](const std::unique_ptr<CDevice>& pcDevice)
                       {
                           return pcDevice->m_ulDeviceType == cDevice.m_ulDeviceType &&
                                  bMACAddressesEqual(pcDevice->m_cMACAddress, cDevice.m_cMACAddress);
                       });
}

void CCore::vFindUnmatchedDevices(std::vector<CDevice*>& cDevices, uint32_t ulDeviceType) const
{
    auto cWalk = cLockListsForWalk();
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
        if (pcDevice->m_ulDeviceType == ulDeviceType && bIsMACZero(pcDevice->m_cMACAddress))
            cDevices.push_back(pcDevice.get());
}

void CCore::vCollectWallPanelSourceDevices(std::vector<CDevice*>& cDevices) const
{
    auto cWalk = cLockListsForWalk();
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
        if (!bIsMACZero(pcDevice->m_cMACAddress) &&
            std::ranges::find(REMOTE_FILE_STORE_TYPES, pcDevice->m_ulDeviceType) != std::end(REMOTE_FILE_STORE_TYPES))
            cDevices.push_back(pcDevice.get());
}

void CCore::vAddDiscoveredDevice(std::unique_ptr<CDevice> pcDevice)
{
    std::lock_guard cLock(m_cDiscoveryListLock);
    for (const std::unique_ptr<CDevice>& pcQueued : m_cDiscoveredDevices)
        if (bMACAddressesEqual(pcQueued->m_cMACAddress, pcDevice->m_cMACAddress))
            return;
    m_cDiscoveredDevices.push_back(std::move(pcDevice));
}

size_t CCore::ulGetDiscoveredDeviceCount()
{
    std::lock_guard cLock(m_cDiscoveryListLock);
    return m_cDiscoveredDevices.size();
}

CDevice* CCore::pcGetFirstDiscoveredDevice()
{
    std::lock_guard cLock(m_cDiscoveryListLock);
    return m_cDiscoveredDevices.empty() ? nullptr : m_cDiscoveredDevices.front().get();
}

std::unique_ptr<CDevice> CCore::pcRemoveFirstDiscoveredDevice()
{
    std::lock_guard cLock(m_cDiscoveryListLock);
    if (m_cDiscoveredDevices.empty())
        return nullptr;
    std::unique_ptr<CDevice> pcHead = std::move(m_cDiscoveredDevices.front());
    m_cDiscoveredDevices.erase(m_cDiscoveredDevices.begin());
    return pcHead;
}
