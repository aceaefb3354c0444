#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "platform/CPlatformServices.h"

void CDSPDevice::vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout,
                                     bool bNoRepeatCheck)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(),
                      true);
    pcMessage->m_ulTimeout = ulTimeout;
    pcMessage->m_bNoRepeatCheck = bNoRepeatCheck;
    CDeviceLock cLock(m_cMutex);
    vAddCommsMessage(std::move(pcMessage));
}

void CDSPDevice::vRunAfterRelease(std::function<void(CDevice&)> fnWork)
{
    CMainThreadQueue* pcQueue = cGetPlatformServices().pcMainThreadQueue;
    if (pcQueue == nullptr)
        return;
    // Found again by its id when the queue runs: ids are never reused.
    pcQueue->vPost(
        [ulDeviceID = m_ulDeviceID, fnWork = std::move(fnWork)]
        {
            if (g_pcCore == nullptr)
                return;
            if (CDevice* pcDevice = g_pcCore->pcFindDevice(ulDeviceID))
                fnWork(*pcDevice);
        });
}

void CDSPDevice::vAskResetChannelEQ(int32_t lChannel, int32_t lResetCommand)
{
    vRunAfterRelease(
        [lChannel, lResetCommand](CDevice& cDevice)
        {
            if (!bShowMessageBox("This will reset all PEQ to default settings. Are you sure you want to continue?", 1))
                return;
            CControlMessage cReset(
                CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, -1, lResetCommand, 0, 0));
            cReset.m_lValueKind = VALUE_FLAG;
            cReset.m_lValue = 1;
            std::vector<CXPRect> cRects;
            cDevice.m_pcCore->vHandleControlMessage(cReset, cRects, nullptr, true, false, true);
        });
}
