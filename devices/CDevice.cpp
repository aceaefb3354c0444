#include "devices/CDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDeviceSocket.h"
#include "devices/CommsMessageIDs.h"
#include "platform/CGraphicsContext.h"
#include "platform/CPlatformServices.h"
#include "platform/DiagnosticLog.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

CDevice::CDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
                 const MACAddress& cMACAddress)
    : m_pcCore(pcCore), m_strName(strName), m_cMACAddress(cMACAddress), m_ulDeviceType(ulDeviceType),
      m_ulDeviceID(ulDeviceID), m_tLastACK(std::chrono::steady_clock::now()),
      m_pcGate(std::make_shared<CHandlerGate>(this))
{
}

CDevice::~CDevice()
{
    // A device is destroyed offline; this only makes sure no late handler of its last connection finds it.
    std::lock_guard cGateLock(m_pcGate->m_cMutex);
    std::lock_guard cLock(m_cMutex);
    vStopConnection();
}

void CDevice::vSerialise(CXPArchive& cArchive)
{
    if (cArchive.bIsStoring())
    {
        uint32_t ulVersion = DEVICE_HEADER_VERSION;
        cArchive.bWrite(ulVersion);
        cArchive.vWriteString(m_strName.m_strString);
        cArchive.bWrite(m_ulDeviceType);
        return;
    }
    if (!cArchive.bIsLoading())
        return;
    uint32_t ulVersion = 0;
    if (!cArchive.bRead(ulVersion) || ulVersion != DEVICE_HEADER_VERSION)
        return;
    // A header cut short keeps the name and type code the device was created with.
    std::string strName = m_strName.m_strString;
    cArchive.vReadString(strName);
    uint32_t ulDeviceType = 0;
    if (!cArchive.bIsGood() || !cArchive.bRead(ulDeviceType))
        return;
    // The object was made for the model of the code the document gave, with that model's defaults and ranges; the
    // header repeats that code. Another code, even of the same family, would have the object saved as a model whose
    // reading of the record differs, so the record counts as damaged.
    if (ulDeviceType != m_ulDeviceType)
    {
        cArchive.vSetFailed();
        return;
    }
    m_strName = strName;
}

void CDevice::vLoadProgressStep()
{
    // A record that comes after the load is complete (an answer to a later edit, a repeat) is no step of it.
    if (m_ulLoadSteps != 0 && m_ulLoadStepsDone >= m_ulLoadSteps)
        return;
    ++m_ulLoadStepsDone;
    const uint64_t ulPercent = m_ulLoadSteps == 0 ? 0 : uint64_t{m_ulLoadStepsDone} * 100 / m_ulLoadSteps;
    vLogDiagnosticFormat("Load progress == %d%%\n", static_cast<int>(ulPercent));
    if (m_ulLoadStepsDone == m_ulLoadSteps)
    {
        m_bLoadingSettings = false;
        std::printf("Load Complete\n");
        m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
    }
}

void CDevice::vEndIncompleteLoad()
{
    m_bLoadingSettings = false;
    std::printf("Load incomplete\n");
    m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
    vPostMessageBox(CXPString(strIncompleteLoadText(m_strName.strGetString())));
}

std::string CDevice::strIncompleteLoadText(const std::string& strDeviceName)
{
    return "Not every setting of \"" + strDeviceName +
           "\" could be read: the settings it did not send keep their previous values.";
}

CXPString CDevice::strGetStatusText()
{
    return bIsFirmwareUpdateAvailable() ? CXPString("Firmware update available") : CXPString();
}

void CDevice::vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage)
{
    vQueueCommsMessage(std::move(pcMessage), EQueueRule::BEHIND_HEAD);
}

void CDevice::vQueueCommsMessage(std::unique_ptr<CCommsMessage> pcMessage, EQueueRule eRule)
{
    for (auto it = m_cMessageQueue.begin(); it != m_cMessageQueue.end();)
    {
        if (CCommsMessage::bIsRepeatOf(**it, *pcMessage))
        {
            std::printf("vAddCommsMessage - repeat message deleted\n");
            it = m_cMessageQueue.erase(it);
        }
        else
            ++it;
    }
    bool bBehindHead = eRule == EQueueRule::BEHIND_HEAD;
    if (eRule == EQueueRule::PROCESSOR)
        bBehindHead = m_bLoadingSettings &&
                      !(pcMessage->m_lChannel == DEVICE_LEVEL_CHANNEL && pcMessage->m_ulMessageID == GET_PRESET_DATA);
    if (eRule == EQueueRule::HEAD)
        m_cMessageQueue.push_front(std::move(pcMessage));
    else if (bBehindHead && !m_cMessageQueue.empty())
        m_cMessageQueue.insert(m_cMessageQueue.begin() + 1, std::move(pcMessage));
    else
        m_cMessageQueue.push_back(std::move(pcMessage));
    vWakeIdleConnection();
}

void CDevice::vTakeNameFromUnit(const CXPString& strName)
{
    const CMainThreadQueue* pcQueue = cGetPlatformServices().pcMainThreadQueue;
    if (pcQueue == nullptr || pcQueue->bIsMainThread())
    {
        m_strName = strName;
        return;
    }
    // Found again by its id: ids are never reused, and a device that has left the document is not renamed.
    cMainThreadQueue().vPost(
        [ulDeviceID = m_ulDeviceID, strName]
        {
            if (g_pcCore == nullptr)
                return;
            if (CDevice* pcDevice = g_pcCore->pcFindDevice(ulDeviceID))
            {
                CDeviceLock cLock(pcDevice->m_cMutex);
                pcDevice->m_strName = strName;
            }
        });
}

bool CDevice::bReadReportedMAC(uint32_t ulPayloadLength, const uint8_t* pchPayload, MACAddress& cReported)
{
    if (pchPayload == nullptr || ulPayloadLength < DEVICE_INFO_MAC_OFFSET + cReported.size())
        return false;
    std::memcpy(cReported.data(), pchPayload + DEVICE_INFO_MAC_OFFSET, cReported.size());
    return true;
}

bool CDevice::bIsAnotherUnitsInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload) const
{
    MACAddress cReported{};
    return !bIsMACZero(m_cMACAddress) && bReadReportedMAC(ulPayloadLength, pchPayload, cReported) &&
           !bMACAddressesEqual(cReported, m_cMACAddress);
}

bool CDevice::bHearAnswerAtItsAddress(const MACAddress& cReported)
{
    CDeviceLock cLock(m_cMutex);
    if (bIsMACZero(m_cMACAddress) || bIsMACZero(cReported) || bMACAddressesEqual(cReported, m_cMACAddress))
        return false;
    if (!m_bOnline)
    {
        // Where the user was told of another unit, the broadcast reaches the other one: it took the address, and its
        // own unit answering there again is back.
        if (m_cToldOfAnotherUnit)
            m_bAnotherUnitDiscovered = true;
        return false;
    }
    vHearAnotherUnit(cReported, false);
    return true;
}

bool CDevice::bConnectOnOwnAnswer(const std::string& strAddress)
{
    CDeviceLock cLock(m_cMutex);
    const auto tNow = std::chrono::steady_clock::now();
    const bool bWasAway =
        m_bAnotherUnitDiscovered && tNow - m_tOwnUnitDiscovered >= std::chrono::milliseconds(OWN_UNIT_AWAY_MS);
    m_tOwnUnitDiscovered = tNow;
    // A unit that never answered a request of its read twice is asked again only after a wait.
    if (m_bAskingWhoAnswers || tNow < m_tReconnectAt)
        return false;
    // Where the user was told of another unit, its own unit's answer to a broadcast says nothing of who answers on
    // the connection: the device asks, now and then, until its own unit answers there.
    if (!m_cToldOfAnotherUnit || strAddress != m_strIPAddress || bWasAway || tNow >= m_tAskAgain)
    {
        m_bAnotherUnitDiscovered = false;
        return true;
    }
    return false;
}

void CDevice::vRunOnMainThread(std::function<void(CDevice&)> fnWork)
{
    const CMainThreadQueue* pcQueue = cGetPlatformServices().pcMainThreadQueue;
    if (pcQueue == nullptr || pcQueue->bIsMainThread())
    {
        fnWork(*this);
        return;
    }
    vRunAfterRelease(std::move(fnWork));
}

void CDevice::vRunAfterRelease(std::function<void(CDevice&)> fnWork)
{
    if (cGetPlatformServices().pcMainThreadQueue == nullptr)
        return;
    // Found again by its id when the queue runs: ids are never reused.
    cMainThreadQueue().vPost(
        [ulDeviceID = m_ulDeviceID, fnWork = std::move(fnWork)]
        {
            if (g_pcCore == nullptr)
                return;
            if (CDevice* pcDevice = g_pcCore->pcFindDevice(ulDeviceID))
                fnWork(*pcDevice);
        });
}

void CDevice::vSetAddresses(const std::string& strIPAddress, const std::string& strLocalIPAddress)
{
    std::lock_guard cLock(m_cMutex);
    m_strIPAddress = strIPAddress;
    m_strLocalIPAddress = strLocalIPAddress;
}

void CDevice::vClearMessageQueue()
{
    m_cMessageQueue.clear();
}

void CDevice::vSendGlobalMute(uint32_t ulMute)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, SET_GLOBAL_MUTE, sizeof(ulMute), &ulMute, true);
    vAddCommsMessage(std::move(pcMessage));
}

void CDevice::vDrawStatusLamp(CGraphicsContext& cContext, uint32_t ulColour, const CXPRect& cRect)
{
    CDrawColour cColour{0.0, 0.0, 0.0, 1.0};
    if (ulColour == 0)
        cColour.dRed = 1.0;
    else if (ulColour == 1)
        cColour.dGreen = 1.0;
    else if (ulColour == 2)
        cColour.dRed = cColour.dGreen = 1.0;
    // Whole units, halves truncated; wide enough not to overflow on any rectangle.
    const int64_t llWidth = static_cast<int64_t>(cRect.right) - cRect.left;
    const int64_t llHeight = static_cast<int64_t>(cRect.bottom) - cRect.top;
    const CDrawPoint cCentre{static_cast<double>(cRect.left + llWidth / 2),
                             static_cast<double>(cRect.top + llHeight / 2)};
    CDrawColour cRim = cColour;
    cRim.dAlpha = 0.1;
    cContext.vSaveState();
    cContext.vDrawRadialGradient({{0.0, cColour}, {1.0, cRim}}, cCentre, 0.0, cCentre,
                                 static_cast<double>(llWidth / 2));
    cContext.vRestoreState();
}
