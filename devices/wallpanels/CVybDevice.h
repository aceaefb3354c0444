#pragma once

#include "devices/CDSPDevice.h"
#include "devices/CommsMessageIDs.h"
#include "devices/wallpanels/CRemoteFile.h"
#include "devices/wallpanels/CVybItemData.h"
#include "devices/wallpanels/VybDeviceInfo.h"
#include "panels/CXPImage.h"

#include <array>
#include <memory>
#include <optional>

// A Vyb touch-screen wall panel: a table of up to 100 pages, each naming one pane, ten timed presets and ten
// users.
class CVybDevice : public CDSPDevice
{
public:
    static constexpr uint32_t MAX_PAGES = 100;
    static constexpr uint32_t NUM_TIMED_PRESETS = 10;
    static constexpr uint32_t MAX_USERS = 10;
    static constexpr uint32_t DEVICE_FAMILY = 7;

    // A page word: the pane kind in bits 0-7 (0 an empty entry), user access in bits 8-17, the pane slot in
    // bits 24-31.
    static uint32_t ulPaneKind(uint32_t ulPageWord) { return ulPageWord & 0xFF; }
    static uint32_t ulPaneSlot(uint32_t ulPageWord) { return ulPageWord >> 24; }

    CVybDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);

    // The purple unit with the logo of the edition, name, model word, status lamp and, online, the warning icon
    // when a newer firmware is known or a pane names a processor that is not in the document.
    uint32_t vDrawRackTile(CGraphicsContext* pcContext, const CXPRect& cTile) override;

    // The device header, u32 version 1, the information record, the users, the page table, the panes with their
    // slots and the timed presets. A user count above 10 or a pane slot above 99 fails the archive.
    void vSerialise(CXPArchive& cArchive) override;
    bool bIsLocked() override { return (m_cDeviceInfo.ulGetLockWord() & 0xFFFF) != 0; }
    uint32_t ulGetFirmwareVersion() override { return m_cDeviceInfo.ulGetFirmwareVersion(); }
    bool bIsFirmwareUpdateAvailable() override;
    uint32_t ulGetDeviceFamily() override { return DEVICE_FAMILY; }
    // Every pane of the table and every timed preset names only resolved targets.
    bool bIsConfigValid() override;

    void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage) override
    {
        vQueueCommsMessage(std::move(pcMessage), EQueueRule::TAIL);
    }

    // Queues a processor's gains report for the panel's unit, which sends no reply to it. Takes the mutex.
    void vSendControlPanelGainsMessage(uint32_t ulLength, const uint8_t* pchPayload);

    // The pane the page word at that table position names; null for none.
    CVybItemData* pcGetPane(uint32_t ulPosition) const;
    // Every target with a MAC of the pane at that table position names a device of the document.
    bool bArePaneTargetsAvailable(uint32_t ulPosition);
    bool bAllPaneTargetsAvailable();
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
    uint32_t m_ulSelectedPage = 0;
    // The local time minus the panel's clock, seconds.
    int32_t m_lClockOffset = 0;
    // Hundredths of a hertz.
    uint32_t m_ulClockFrequency = 3276800;

private:
    CXPImage m_cLogo;
    CXPImage m_cWarningIcon{"WarningIcon"};
};
