#pragma once

#include "devices/CDSPDevice.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wallpanels/CGirItemData.h"
#include "devices/wallpanels/GirDeviceInfo.h"
#include "panels/CXPImage.h"

#include <array>
#include <memory>
#include <vector>

// A Gir wall panel: up to 40 pages, each one control acting on processors of the document.
class CGirDevice : public CDSPDevice
{
public:
    static constexpr uint32_t MAX_PAGES = 40;
    static constexpr uint32_t DEVICE_FAMILY = 4;
    static constexpr uint32_t PAGE_TIMEOUT_MS = 200;

    using CDSPDevice::CDSPDevice;

    // The purple unit with the logo, name, model word, status lamp and, online, the warning icon when a newer
    // firmware is known or a page names a processor that is not in the document.
    uint32_t vDrawRackTile(CGraphicsContext* pcContext, const CXPRect& cTile) override;
    // Known firmware newer than the panel's, which reported a version.
    bool bIsFirmwareUpdateAvailable() override;

    // The device header, u32 version 1, the information record, the page count and per page its kind and
    // record. A page count above MAX_PAGES fails the archive.
    void vSerialise(CXPArchive& cArchive) override;
    void vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    void vSyncSettingsOnConnect(uint32_t ulGoOnlineMode) override;
    bool bIsLocked() override { return (m_cDeviceInfo.ulGetLockWord() & 0xFFFF) != 0; }
    uint32_t ulGetFirmwareVersion() override { return m_cDeviceInfo.ulGetFirmwareVersion(); }
    uint32_t ulGetDeviceFamily() override { return DEVICE_FAMILY; }
    // Every page names only resolved targets.
    bool bIsConfigValid() override;
    void vResolveDeviceReference(uint32_t ulDeviceID, const MACAddress& cMAC, uint32_t ulTypeCode) override;

    // Every repeat of the message leaves the queue; pages name their slot in the payload and are never repeats.
    void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage) override
    {
        vQueueCommsMessage(std::move(pcMessage), EQueueRule::TAIL);
    }

    // Queues a processor's gains report for the panel's unit, which sends no reply to it. Takes the mutex.
    void vSendControlPanelGainsMessage(uint32_t ulLength, const uint8_t* pchPayload);
    // The page of the slot as the panel stores it; an empty slot, or a page too large to send, sends nothing.
    void vSendPageUpdateMessage(uint32_t ulSlot);
    void vSendDisplaySettingsMessage();
    void vSendDeviceNameMessage();
    void vSendFlashIdMessage();
    void vSendIPConfigMessage();

    // Every page's unresolved targets of the device take its MAC.
    void vAssignItemTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC);
    uint32_t ulGetNumPages() const;
    // Every target with a MAC names a device of the document (the states' sources are not looked at).
    bool bAreItemTargetsAvailable(uint32_t ulSlot);
    bool bAllItemTargetsAvailable();

    GirDeviceInfo m_cDeviceInfo;
    // The first 12 bytes of the last status report.
    std::array<uint8_t, 12> m_achLastStatus{};
    // Used slots are 0 to n - 1, but pages read from a panel keep the panel's slots.
    std::array<std::unique_ptr<CGirItemData>, MAX_PAGES> m_apcPages;
    // -1 after the panel reported no pages.
    int32_t m_lSelectedPage = 0;
    int32_t m_lSelectedState = 0;
    bool m_bAdvancedEnabled = false;
    // The network settings the editor changes before they are applied.
    GirDeviceInfo m_cPendingInfo;
    CXPImage m_cLogo{"QovLogoSmall"};
    CXPImage m_cWarningIcon{"WarningIcon"};

private:
    void vQueue(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, bool bWaitForReply = true);
    void vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandlePageList(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandlePage(uint32_t ulPayloadLength, const uint8_t* pchPayload);
};
