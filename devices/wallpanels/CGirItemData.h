#pragma once

#include "devices/wallpanels/WallPanelItemKinds.h"

#include <memory>

// A page of a Gir wall panel: one control.
class CGirItemData
{
public:
    explicit CGirItemData(const std::string& strName = "") : m_strName(strName) {}
    virtual ~CGirItemData() = default;

    // 1 preset recall, 2 gain change, 3 routing change, 4 source select.
    virtual uint32_t ulGetItemType() const = 0;
    // True when no target is unresolved, and when there are none.
    virtual bool bAllTargetsResolved() const = 0;
    // Every unresolved target of the device takes the MAC.
    virtual void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) = 0;
    // Every resolved target carrying the MAC takes the type code.
    virtual void vSetTargetTypeCode(uint32_t ulDeviceID, const MACAddress& cMAC, int32_t lTypeCode) = 0;
    // u32 version 1 and the name; each kind adds its own part, written in its newest version.
    virtual bool bSerialise(CXPArchive& cArchive);
    // A copy with the name, every target and the kind's own settings.
    virtual std::unique_ptr<CGirItemData> pcClone() const = 0;

    std::string m_strName;
};

// Type 1..4 from a page type code; null for any other.
std::unique_ptr<CGirItemData> pcCreateGirItem(uint32_t ulItemType);

class CGirPresetRecallItemData : public CPresetRecallItem<CGirItemData>
{
public:
    using CPresetRecallItem::CPresetRecallItem;
    std::unique_ptr<CGirItemData> pcClone() const override { return std::make_unique<CGirPresetRecallItemData>(*this); }
    // Preset targets carry no type code.
    void vSetTargetTypeCode(uint32_t, const MACAddress&, int32_t) override {}
    bool bSerialise(CXPArchive& cArchive) override;
};

class CGirGainChangeItemData : public CGainChangeItem<CGirItemData>
{
public:
    using CGainChangeItem::CGainChangeItem;
    std::unique_ptr<CGirItemData> pcClone() const override { return std::make_unique<CGirGainChangeItemData>(*this); }
    void vSetTargetTypeCode(uint32_t ulDeviceID, const MACAddress& cMAC, int32_t lTypeCode) override;
    bool bSerialise(CXPArchive& cArchive) override;
};

class CGirRoutingChangeItemData : public CRoutingChangeItem<CGirItemData>
{
public:
    using CRoutingChangeItem::CRoutingChangeItem;
    std::unique_ptr<CGirItemData> pcClone() const override
    {
        return std::make_unique<CGirRoutingChangeItemData>(*this);
    }
    void vSetTargetTypeCode(uint32_t ulDeviceID, const MACAddress& cMAC, int32_t lTypeCode) override;
    bool bSerialise(CXPArchive& cArchive) override;
};

class CGirSourceSelectItemData : public CSourceSelectItem<CGirItemData>
{
public:
    using CSourceSelectItem::CSourceSelectItem;
    std::unique_ptr<CGirItemData> pcClone() const override { return std::make_unique<CGirSourceSelectItemData>(*this); }
    void vSetTargetTypeCode(uint32_t ulDeviceID, const MACAddress& cMAC, int32_t lTypeCode) override;
    bool bSerialise(CXPArchive& cArchive) override;
};
