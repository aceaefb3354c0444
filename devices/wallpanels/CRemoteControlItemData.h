#pragma once

#include "devices/wallpanels/WallPanelItemKinds.h"

#include <memory>

// A control on a page of the remote file.
class CRemoteControlItemData
{
public:
    CRemoteControlItemData() = default;
    CRemoteControlItemData(const std::string& strName, uint32_t ulARGB);
    virtual ~CRemoteControlItemData() = default;

    virtual uint32_t ulGetItemType() const = 0;
    // True when no target is unresolved, and when there are none.
    virtual bool bAllTargetsResolved() const = 0;
    // Every unresolved target of the device takes the MAC.
    virtual void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) = 0;
    // The name and colour; each kind adds its own part after them.
    virtual void vSerialise(CXPArchive& cArchive);
    // One console line: the kind, the name and the colour word.
    void vPrintDebug() const;

    std::string m_strName;
    CXPColour m_cColour = OPAQUE_BLACK;
};

// Type 1..6 from an item type code; null for any other.
std::unique_ptr<CRemoteControlItemData> pcCreateRemoteItem(uint32_t ulItemType);

class CRemotePresetRecallItemData : public CPresetRecallItem<CRemoteControlItemData>
{
public:
    using CPresetRecallItem::CPresetRecallItem;
    void vSerialise(CXPArchive& cArchive) override;
};

class CRemoteGainChangeItemData : public CGainChangeItem<CRemoteControlItemData>
{
public:
    using CGainChangeItem::CGainChangeItem;
    void vSerialise(CXPArchive& cArchive) override;
};

class CRemoteRoutingChangeItemData : public CRoutingChangeItem<CRemoteControlItemData>
{
public:
    using CRoutingChangeItem::CRoutingChangeItem;
    void vSerialise(CXPArchive& cArchive) override;
};

class CRemoteSourceSelectItemData : public CSourceSelectItem<CRemoteControlItemData>
{
public:
    using CSourceSelectItem::CSourceSelectItem;
    void vSerialise(CXPArchive& cArchive) override;
};

class CRemoteIPCommandItemData : public CRemoteControlItemData
{
public:
    uint32_t ulGetItemType() const override { return 5; }
    bool bAllTargetsResolved() const override { return true; }
    void vAssignTargetMAC(uint32_t, const MACAddress&) override {}
    // The enabled byte is not stored.
    void vSerialise(CXPArchive& cArchive) override;

    CIPCommandInfo m_cCommand = CIPCommandInfo::cNewButton("Button");
};

class CRemoteMetersItemData : public CRemoteControlItemData
{
public:
    using CRemoteControlItemData::CRemoteControlItemData;
    uint32_t ulGetItemType() const override { return 6; }
    bool bAllTargetsResolved() const override { return bTargetsResolved(m_vMeters); }
    void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) override;
    void vSerialise(CXPArchive& cArchive) override;

    std::vector<CGainTarget> m_vMeters;
    // Stored with the item; nothing changes them.
    std::array<int32_t, 3> m_alSettings{0, -6000, 0};
};
