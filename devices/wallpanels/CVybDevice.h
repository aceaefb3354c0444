#pragma once

#include "devices/CDSPDevice.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wallpanels/CRemoteFile.h"
#include "devices/wallpanels/CVybItemData.h"
#include "devices/wallpanels/VybDeviceInfo.h"
#include "devices/wallpanels/WallPanelNetworkCodes.h"
#include "drawing/CXPImage.h"

#include <array>
#include <atomic>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVybControlPanel;

// A Vyb touch-screen wall panel: a table of up to 100 pages, each naming one pane, ten timed presets and ten
// users.
class CVybDevice : public CDSPDevice
{
public:
    static constexpr uint32_t MAX_PAGES = 100;
    static constexpr uint32_t NUM_TIMED_PRESETS = 10;
    static constexpr uint32_t MAX_USERS = 10;
    static constexpr uint32_t DEVICE_FAMILY = 7;
    // The editor codes of "Advanced", "DHCP", "IP : ", "Subnet Mask : " and "Apply".
    static constexpr CWallPanelNetworkCodes NETWORK_CODES{123, 124, 126, 125, 127};
    static constexpr uint32_t UPLOAD_BLOCK_SIZE = 1024;
    static constexpr uint32_t DEFAULT_CLOCK_FREQUENCY = 3276800;
    // A new pane's colour.
    static constexpr uint32_t NEW_PANE_COLOUR = 0xFF009CBE;
    // The device menu's commands.
    static constexpr int32_t COPY_DEVICE = 1;
    static constexpr int32_t PASTE_DEVICE = 2;
    // The editor's colour swatches.
    static constexpr int32_t PANE_COLOUR_CODE = 70;
    static constexpr int32_t BEZEL_COLOUR_CODE = 74;
    // The editor's switches of the selected timed preset's days, Monday to Sunday.
    static constexpr int32_t FIRST_DAY_CODE = 92;
    static constexpr int32_t LAST_DAY_CODE = 98;

    // A page word: the pane kind in bits 0-7 (0 an empty entry), user access in bits 8-17, the pane slot in
    // bits 24-31.
    static uint32_t ulPaneKind(uint32_t ulPageWord) { return ulPageWord & 0xFF; }
    static uint32_t ulPaneSlot(uint32_t ulPageWord) { return ulPageWord >> 24; }

    CVybDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);
    ~CVybDevice() override;

    CBaseControlPanel* pcGetControlPanel() override;
    CVybControlPanel* pcGetEditor() const { return m_pcControlPanel.get(); }
    // Refreshes the editor (or only redraws it) on the main thread, after this thread lets the device go.
    void vUpdateEditor(bool bRefresh);

    // The purple unit with the logo of the edition, name, model word, status lamp and, online, the warning icon
    // when a newer firmware is known or a pane names a processor that is not in the document.
    uint32_t vDrawRackTile(CGraphicsContext* pcContext, const CXPRect& cTile) override;

    // The device header, u32 version 1, the information record, the users, the page table, the panes with their
    // slots and the timed presets. A user count above 10 or a pane slot above 99 fails the archive.
    void vSerialise(CXPArchive& cArchive) override;
    bool bIsLocked() override { return (m_cDeviceInfo.ulGetLockWord() & 0xFFFF) != 0; }
    // Asks the PIN of a locked panel first; Shift held as the editor opens shows the clock calibration.
    bool bCheckControlPanelPin() override;
    uint32_t ulGetFirmwareVersion() override { return m_cDeviceInfo.ulGetFirmwareVersion(); }
    bool bIsFirmwareUpdateAvailable() override;
    uint32_t ulGetDeviceFamily() override { return DEVICE_FAMILY; }
    // Every pane of the table and every timed preset names only resolved targets.
    bool bIsConfigValid() override;

    void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage) override
    {
        vQueueCommsMessage(std::move(pcMessage), EQueueRule::TAIL);
    }

    // Sending mode: the display settings, name, users, every pane of the table, the page table, the timed presets
    // and their header, then the clock request. Reading mode: every request that brings the panel's settings.
    void vSyncSettingsOnConnect(uint32_t ulGoOnlineMode) override;
    // The unit's replies; on the communications thread with the device mutex held.
    void vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload) override;
    bool vStartFirmwareUpgrade(const std::wstring& strPath) override;
    // A panel that stopped answering ends its firmware load and its file uploads, and the user is told.
    void vConnectionLost() override;
    // Answers to requests: one that answers nothing outstanding is a stray or a repeat and is dropped.
    bool bIsAnswerOnly(const CCommsRecord& cRecord) override;
    // The editor's commands and values, bound with channel -1.
    void vSetParameter(const CControlMessage& cMessage, bool bSend, bool bExempt) override;
    CControlMessage cGetParameter(const CControlMessage& cQuery) override;
    bool bIsParameterEnabled(const CControlMessage& cBinding) override;
    // 1 copies the whole panel into the core's clipboard, 2 pastes a copied panel onto this one.
    void vPasteSettings(uint32_t ulCommand, uint32_t ulArgument) override;

    // What goes to the unit; each takes the device mutex unless the caller holds it.
    void vSendDeviceNameMessage();
    void vSendDisplaySettingsMessage();
    void vSendUserInfoUpdateMessage();
    // The pane of a used slot; nothing for an empty slot or a record too large to send.
    void vSendPaneUpdateMessage(uint32_t ulSlot);
    void vSendPageInfoUpdateMessage();
    void vSendTimedPresetUpdateMessage(uint32_t ulIndex);
    void vSendTimedPresetHeaderUpdateMessage();
    void vSendFlashIdMessage();
    void vSendIPConfigMessage();
    // The local date and time; the panel's clock then counts as right.
    void vSendDateTimeMessage();
    void vSendScreensaverBitmapBlock(uint32_t ulBlock);
    void vSendLogoBitmapBlock(uint32_t ulBlock);
    void vSendEveFlashBlock(uint32_t ulBlock);
    void vLockDevice(uint32_t ulLockWord);
    // The lock mode stays, the code becomes 0.
    void vUnlockDevice();
    void vQueueLockCode(uint32_t ulLockWord);
    // The pending network settings applied and sent, unless their static address is taken.
    void vApplyNetworkSettings();

    // Appends a pane of the add-pane tag's kind to the page table, in the first free slot.
    void vAddPage(uint32_t ulTag);
    // Whether the file is a display flash data file the panel takes; tells the user why not. The file is left at
    // its start.
    static bool bCheckEveFlashFile(std::istream& cFile);
    CXPString cGetDeviceInfoText();
    void vSetSelectedPaneColour(uint32_t ulARGB);
    void vSetBezelColour(uint32_t ulARGB);
    // The shared colour panel opened at the editor's swatch; the next colour picked goes to the selected pane or
    // to the bezel.
    void vOpenPaneColourPicker();
    void vOpenBezelColourPicker();
    bool bIsAdvancedEnabled() const { return m_bAdvancedEnabled; }
    uint32_t ulGetNumPages() const;
    // The pane the selected page names; null for none.
    CVybItemData* pcGetSelectedPane() const;

    // An upload of a file to the panel in 1,024-byte blocks, each sent once the last was acknowledged.
    struct CUpload
    {
        std::ifstream m_cFile;
        uint32_t m_ulBlockCount = 0;
        uint32_t m_ulNextBlock = 0;
    };
    // Starts sending an opened file from its first block; the old file of the same upload is closed first.
    void vStartUpload(CUpload& cUpload, std::ifstream cFile, uint32_t ulFileSize, uint32_t ulMessageID);

    // Queues a processor's gains report for the panel's unit, which sends no reply to it. Takes the mutex.
    void vSendControlPanelGainsMessage(uint32_t ulLength, const uint8_t* pchPayload);

    // The pane the page word at that table position names; null for none.
    CVybItemData* pcGetPane(uint32_t ulPosition) const;
    // Every target with a MAC of the pane at that table position names a device of the document.
    bool bArePaneTargetsAvailable(uint32_t ulPosition);
    bool bAllPaneTargetsAvailable();
    // A device left the document unmatched: every pane target naming it only by id goes (the timed presets and
    // the Vek panes name no device). True when any went.
    bool bRemoveDeviceFromPanes(uint32_t ulDeviceID);
    // Every pane's and timed preset's unresolved targets of the device take its MAC.
    void vAssignItemTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC);
    uint32_t ulGetNumUsers() const;

    VybDeviceInfo m_cDeviceInfo;
    std::array<uint8_t, 12> m_achLastStatus{};
    std::array<CVybTimedPresetRecallItemData, NUM_TIMED_PRESETS> m_acTimedPresets;
    // Used entries first, in the order the panel shows them.
    std::array<uint32_t, MAX_PAGES> m_aulPageTable{};
    std::array<std::unique_ptr<CVybItemData>, MAX_PAGES> m_apcPanes;
    // Used users occupy the first slots.
    std::array<std::optional<CRemoteFileUser>, MAX_USERS> m_acUsers;
    // -1 after the panel reported no pages.
    int32_t m_lSelectedPage = 0;
    uint32_t m_ulSelectedState = 0;
    uint32_t m_ulSelectedVekState = 0;
    uint32_t m_ulSelectedTimedPreset = 0;
    uint32_t m_ulSelectedUser = 0;
    // Network settings editing is switched on; the copy holds what is edited before it is applied.
    bool m_bAdvancedEnabled = false;
    VybDeviceInfo m_cPendingInfo;
    // The local time minus the panel's clock, seconds. Written by the replies, read by the rack's drawing.
    std::atomic<int32_t> m_lClockOffset = 0;
    // Hundredths of a hertz.
    uint32_t m_ulClockFrequency = DEFAULT_CLOCK_FREQUENCY;
    bool m_bCalibrationShown = false;
    // The colour panel was opened by a pane's swatch or by the bezel's: the next colour picked goes there.
    bool m_bPickingPaneColour = false;
    bool m_bPickingBezelColour = false;
    // The screensaver or logo being sent, and the display flash file.
    CUpload m_cImageUpload;
    CUpload m_cFlashUpload;

protected:
    void vReportFirmwareProgress(uint32_t ulValue) override;

private:
    void vRequestTimedPreset(uint32_t ulIndex);
    void vQueue(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout = 30,
                bool bNoRepeatCheck = false, bool bWaitForReply = true);
    void vSendUploadBlock(CUpload& cUpload, uint32_t ulMessageID, uint32_t ulBlock);
    void vHandlePageList(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandlePane(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleUsers(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleDateTime(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleTimedPresetStatus(uint32_t ulPayloadLength, const uint8_t* pchPayload);
    void vHandleUploadReply(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload);
    // Frees every pane no page word names.
    void vFreeUnnamedPanes();
    void vDeleteSelectedPage();
    void vAddUser();
    void vDeleteSelectedUser();
    void vSetPaneParameter(const CControlMessage& cMessage);
    // The editor's operation for a target button, then the redraw and the changed pane or timed preset sent.
    void vRunPaneOperation(int32_t lCode);

    CXPImage m_cLogo;
    CXPImage m_cWarningIcon{"WarningIcon"};
    std::unique_ptr<CVybControlPanel> m_pcControlPanel;
};
