#pragma once

#include "devices/wallpanels/WallPanelTargets.h"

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

class CGirPresetRecallItemData : public CGirItemData
{
public:
    using CGirItemData::CGirItemData;
    std::unique_ptr<CGirItemData> pcClone() const override { return std::make_unique<CGirPresetRecallItemData>(*this); }
    uint32_t ulGetItemType() const override { return 1; }
    bool bAllTargetsResolved() const override { return bTargetsResolved(m_vPresets); }
    void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) override;
    // Preset targets carry no type code.
    void vSetTargetTypeCode(uint32_t, const MACAddress&, int32_t) override {}
    bool bSerialise(CXPArchive& cArchive) override;

    std::vector<CPresetTarget> m_vPresets;
};

class CGirGainChangeItemData : public CGirItemData
{
public:
    using CGirItemData::CGirItemData;
    std::unique_ptr<CGirItemData> pcClone() const override { return std::make_unique<CGirGainChangeItemData>(*this); }
    uint32_t ulGetItemType() const override { return 2; }
    bool bAllTargetsResolved() const override { return bTargetsResolved(m_vGains); }
    void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) override;
    void vSetTargetTypeCode(uint32_t ulDeviceID, const MACAddress& cMAC, int32_t lTypeCode) override;
    bool bSerialise(CXPArchive& cArchive) override;

    std::vector<CGainTarget> m_vGains;
    CGainChangeSettings m_cSettings;
};

class CGirRoutingChangeItemData : public CGirItemData
{
public:
    using CGirItemData::CGirItemData;
    std::unique_ptr<CGirItemData> pcClone() const override
    {
        return std::make_unique<CGirRoutingChangeItemData>(*this);
    }
    uint32_t ulGetItemType() const override { return 3; }
    bool bAllTargetsResolved() const override { return bTargetsResolved(m_vMutes); }
    void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) override;
    void vSetTargetTypeCode(uint32_t ulDeviceID, const MACAddress& cMAC, int32_t lTypeCode) override;
    bool bSerialise(CXPArchive& cArchive) override;

    std::vector<CMuteTarget> m_vMutes;
};

class CGirSourceSelectItemData : public CGirItemData
{
public:
    using CGirItemData::CGirItemData;
    std::unique_ptr<CGirItemData> pcClone() const override { return std::make_unique<CGirSourceSelectItemData>(*this); }
    uint32_t ulGetItemType() const override { return 4; }
    // The outputs only: the states' gains do not decide it.
    bool bAllTargetsResolved() const override { return bTargetsResolved(m_vOutputs); }
    void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) override;
    void vSetTargetTypeCode(uint32_t ulDeviceID, const MACAddress& cMAC, int32_t lTypeCode) override;
    bool bSerialise(CXPArchive& cArchive) override;

    std::vector<CGainTarget> m_vOutputs;
    std::vector<CSourceListEntry> m_vStates;
};
