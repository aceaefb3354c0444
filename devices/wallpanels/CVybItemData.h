#pragma once

#include "devices/wallpanels/WallPanelItemKinds.h"

#include <memory>

// Vek devices are named by MAC or by IPv4 address, one of the two.
struct CVekGainTarget
{
    MACAddress m_cMAC{};
    // First octet first.
    IPv4Address m_cIPAddress{};
    // Bit n set: channel n follows the fader.
    int32_t m_lChannelMask = 0;
};

struct CVekSourceTarget
{
    MACAddress m_cMAC{};
    IPv4Address m_cIPAddress{};
    int32_t m_lChannel = 0;
    // A position in the Vek input list.
    int32_t m_lInput = 0;
};

struct CVekSourceState
{
    std::string m_strName;
    std::vector<CVekSourceTarget> m_vSources;
};

// u32 version 1 and the four bytes; another version read leaves the address as it was.
void vSerialiseIPv4Address(IPv4Address& cAddress, CXPArchive& cArchive);

// A pane of a Vyb wall panel.
class CVybItemData
{
public:
    CVybItemData() = default;
    CVybItemData(const std::string& strName, uint32_t ulARGB = 0xFF000000);
    virtual ~CVybItemData() = default;

    // 1 preset recall, 2 gain change, 3 routing change, 4 source select, 5 IP commands, 6 Vek gain change,
    // 7 Vek source select.
    virtual uint32_t ulGetItemType() const = 0;
    // True when no target is unresolved, and when there are none.
    virtual bool bAllTargetsResolved() const { return true; }
    // Every unresolved target of the device takes the MAC.
    virtual void vAssignTargetMAC(uint32_t, const MACAddress&) {}
    // u32 version 1, the name and the colour; each kind adds its own part, written in its newest version.
    virtual bool bSerialise(CXPArchive& cArchive);

    std::string m_strName;
    CXPColour m_cColour = OPAQUE_BLACK;
};

// Type 1..7 from a pane type code; null for any other.
std::unique_ptr<CVybItemData> pcCreateVybItem(uint32_t ulItemType);
// A copy of the pane as its own kind.
std::unique_ptr<CVybItemData> pcCopyVybItem(const CVybItemData& cPane);

class CVybPresetRecallItemData : public CPresetRecallItem<CVybItemData>
{
public:
    using CPresetRecallItem::CPresetRecallItem;
    bool bSerialise(CXPArchive& cArchive) override;
};

class CVybGainChangeItemData : public CGainChangeItem<CVybItemData>
{
public:
    using CGainChangeItem::CGainChangeItem;
    bool bSerialise(CXPArchive& cArchive) override;
};

class CVybRoutingChangeItemData : public CRoutingChangeItem<CVybItemData>
{
public:
    using CRoutingChangeItem::CRoutingChangeItem;
    bool bSerialise(CXPArchive& cArchive) override;
};

class CVybSourceSelectItemData : public CSourceSelectItem<CVybItemData>
{
public:
    using CSourceSelectItem::CSourceSelectItem;
    bool bSerialise(CXPArchive& cArchive) override;
};

class CVybIPCommandItemData : public CVybItemData
{
public:
    static constexpr size_t NUM_BUTTONS = 3;

    CVybIPCommandItemData(const std::string& strName = "", uint32_t ulARGB = 0xFF000000);
    uint32_t ulGetItemType() const override { return 5; }
    // Each button with its enabled byte.
    bool bSerialise(CXPArchive& cArchive) override;

    std::array<CIPCommandInfo, NUM_BUTTONS> m_acCommands;
};

class CVybVekGainChangeItemData : public CVybItemData
{
public:
    // The display offset lies in -3000..3000; bit 2 of the flags makes it a subzone fader.
    static constexpr int32_t SUBZONE = 0x4;

    using CVybItemData::CVybItemData;
    uint32_t ulGetItemType() const override { return 6; }
    bool bSerialise(CXPArchive& cArchive) override;

    std::vector<CVekGainTarget> m_vChannels;
    int32_t m_lIncrement = 50;
    int32_t m_lDisplayOffset = 0;
    int32_t m_lFlags = 0;
};

class CVybVekSourceSelectItemData : public CVybItemData
{
public:
    using CVybItemData::CVybItemData;
    uint32_t ulGetItemType() const override { return 7; }
    bool bSerialise(CXPArchive& cArchive) override;

    std::vector<CVekSourceState> m_vStates;
};

// A preset recall a Vyb panel fires on chosen weekdays at a set time.
class CVybTimedPresetRecallItemData
{
public:
    static constexpr uint8_t ENABLED = 0x01;
    // Bits 1 to 7: Monday to Sunday.
    static constexpr uint8_t MONDAY = 0x02;

    virtual ~CVybTimedPresetRecallItemData() = default;

    // Day 0 is Monday.
    bool bIsScheduledOn(uint32_t ulDay) const { return (m_ucScheduleFlags & (MONDAY << ulDay)) != 0; }
    void vScheduleOn(uint32_t ulDay, bool bOn)
    {
        const auto ucDay = static_cast<uint8_t>(MONDAY << ulDay);
        m_ucScheduleFlags = static_cast<uint8_t>(bOn ? (m_ucScheduleFlags | ucDay) : (m_ucScheduleFlags & ~ucDay));
    }

    bool bAllTargetsResolved() const { return bTargetsResolved(m_vPresets); }
    void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC);
    // u32 version 1, the name, the four schedule bytes and per preset its MAC and number; the device ids are not
    // stored. Hours and minutes read out of range are held to 0..23 and 0..59.
    bool bSerialise(CXPArchive& cArchive);

    std::string m_strName;
    uint8_t m_ucScheduleFlags = 0;
    uint8_t m_ucHour = 18;
    uint8_t m_ucMinute = 0;
    uint8_t m_ucSpare = 0;
    std::vector<CPresetTarget> m_vPresets;
};
