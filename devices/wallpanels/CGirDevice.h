#pragma once

#include "devices/CDSPDevice.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wallpanels/CGirItemData.h"
#include "devices/wallpanels/GirDeviceInfo.h"
#include "devices/wallpanels/WallPanelNetworkCodes.h"
#include "drawing/CXPImage.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CGirControlPanel;

// A Gir wall panel: up to 40 pages, each one control acting on processors of the document.
class CGirDevice : public CDSPDevice
{
public:
    static constexpr uint32_t MAX_PAGES = 40;
    static constexpr uint32_t DEVICE_FAMILY = 4;
    // The editor codes of "Advanced", "DHCP", "IP : ", "Subnet Mask : " and "Apply".
    static constexpr CWallPanelNetworkCodes NETWORK_CODES{52, 53, 54, 55, 56};
    static constexpr uint32_t PAGE_TIMEOUT_MS = 200;
    // The picture goes in 256 blocks of 64 pixels, two per row.
    static constexpr uint32_t BITMAP_BLOCKS = 256;
    static constexpr uint32_t BITMAP_BLOCK_PIXELS = 64;

    // Makes its editor last.
    CGirDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);
    ~CGirDevice() override;

    CBaseControlPanel* pcGetControlPanel() override;
    CGirControlPanel* pcGetEditor() const { return m_pcControlPanel.get(); }
    // What every editor control is bound to: the device, channel -1, object 0 and the code.
    CControlBinding cEditorBinding(int32_t lCode) const;
    bool bIsAdvancedEnabled() const { return m_bAdvancedEnabled; }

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
    bool bIsAnswerOnly(const CCommsRecord& cRecord) override;
    bool bIsLocked() override { return (m_cDeviceInfo.ulGetLockWord() & 0xFFFF) != 0; }
    // Asks the PIN of a locked panel first; the editor shows only after the right one.
    bool bCheckControlPanelPin() override;
    // A file whose path does not name the family is refused, with the user told.
    bool vStartFirmwareUpgrade(const std::wstring& strPath) override;
    // A panel that stopped answering ends its firmware load and its picture upload, and the user is told.
    void vConnectionLost() override;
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

    // The editor's commands, by parameter code, on the whole device (channel -1). Runs under the device mutex;
    // what waits for the user runs after its release.
    void vSetParameter(const CControlMessage& cMessage, bool bSend, bool bExempt) override;
    CControlMessage cGetParameter(const CControlMessage& cQuery) override;
    bool bIsParameterEnabled(const CControlMessage& cQuery) override;
    // 1 copies the pages to the core's clipboard, 2 pastes them over this panel's and sends them.
    void vPasteSettings(uint32_t ulTag, uint32_t ulUnused) override;
    // A new page of the add-page menu's kind (3, 4, 5 or 35) after the last; refused at MAX_PAGES.
    void vAddPage(uint32_t ulTag);
    // Main thread, without the device mutex: the lock command's PIN questions.
    void vRunLockCommand();
    void vLockDevice(uint32_t ulLockWord);
    // Keeps the lock mode, clears the PIN.
    void vUnlockDevice();
    void vQueueLockCode(uint32_t ulLockWord);
    // The pending network settings applied and sent, unless their static address is taken.
    void vApplyNetworkSettings();
    // Row pair ulBlock / 2 from the bottom of the page bitmap, left or right half.
    void vSendBitmapBlock(uint32_t ulBlock);
    void vShowDeviceContextMenu();
    // The firmware version and the MAC, one line each.
    CXPString cGetDeviceInfoText();
    // A device left the document unmatched: every target naming it only by id goes. True when any went.
    bool bRemoveDeviceFromItems(uint32_t ulDeviceID);

    // Every page's unresolved targets of the device take its MAC.
    void vAssignItemTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC);
    uint32_t ulGetNumPages() const;
    // The highest slot holding a page; -1 without pages.
    int32_t lGetLastUsedSlot() const;
    // Every target with a MAC names a device of the document (the states' sources are not looked at).
    bool bAreItemTargetsAvailable(uint32_t ulSlot);
    bool bAllItemTargetsAvailable();

    GirDeviceInfo m_cDeviceInfo;
    // The first 12 bytes of the last status report.
    std::array<uint8_t, 12> m_achLastStatus{};
    // Used slots are 0 to n - 1, but pages read from a panel keep the panel's slots, gaps included.
    std::array<std::unique_ptr<CGirItemData>, MAX_PAGES> m_apcPages;
    // -1 after the panel reported no pages.
    int32_t m_lSelectedPage = 0;
    int32_t m_lSelectedState = 0;
    bool m_bAdvancedEnabled = false;
    // The network settings the editor changes before they are applied.
    GirDeviceInfo m_cPendingInfo;
    CXPImage m_cLogo{"QovLogoSmall"};
    // The 128 by 128 picture the panel shows, sent block by block.
    CXPImage m_cPageBitmap{static_cast<const char*>(nullptr)};
    // BITMAP_BLOCKS while no picture is being sent.
    uint32_t m_ulBitmapBlock = BITMAP_BLOCKS;
    CXPImage m_cWarningIcon{"WarningIcon"};

    // On the main thread once the mutex is free: the editor refreshed when asked, then redrawn. Any thread.
    void vUpdateEditor(bool bRefresh);

private:
    // The editor's target operation on the selected page, then the page sent and the editor redrawn; the gain
    // add then keeps a page with a cross-point at or below 0 dB.
    void vRunItemOperation(int32_t lCode);
    // Moves the selected gain page's target at the row to the position.
    void vMoveGain(uint32_t ulRow, int32_t lPosition);
    void vQueue(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, bool bWaitForReply = true);
    void vHandlePageList(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandlePage(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleBitmapReply();
    // Never a repeat, with the page time-out.
    void vQueueDeletePage(uint32_t ulSlot);
    void vReportFirmwareProgress(uint32_t ulValue) override;
    CGirGainChangeItemData* pcSelectedGainPage();
    void vDeleteSelectedPage();
    // The first slot with a page below the slot, else the first with a page; 0 without pages.
    int32_t lNearestUsedSlot(uint32_t ulSlot) const;
    void vSwapPages(uint32_t ulSlot);
    void vRunFirmwareCommand();
    void vChooseBitmap();

    std::unique_ptr<CGirControlPanel> m_pcControlPanel;
};
