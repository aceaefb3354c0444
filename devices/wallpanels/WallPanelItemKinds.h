#pragma once

#include "devices/wallpanels/WallPanelTargets.h"

#include <memory>

// The four item kinds every wall panel has, each over the panel's own item class TBase: the kind's number, its
// targets, when they are resolved and how a device's MAC reaches them. A panel's classes add only how they
// archive the kind and what else the panel asks of an item.

template <class TBase> class CPresetRecallItem : public TBase
{
public:
    using TBase::TBase;
    uint32_t ulGetItemType() const override { return 1; }
    bool bAllTargetsResolved() const override { return bTargetsResolved(m_vPresets); }
    void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) override
    {
        vAssignTargetsMAC(m_vPresets, ulDeviceID, cMAC);
    }

    std::vector<CPresetTarget> m_vPresets;
};

template <class TBase> class CGainChangeItem : public TBase
{
public:
    using TBase::TBase;
    uint32_t ulGetItemType() const override { return 2; }
    bool bAllTargetsResolved() const override { return bTargetsResolved(m_vGains); }
    void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) override
    {
        vAssignTargetsMAC(m_vGains, ulDeviceID, cMAC);
    }

    std::vector<CGainTarget> m_vGains;
    CGainChangeSettings m_cSettings;
};

template <class TBase> class CRoutingChangeItem : public TBase
{
public:
    using TBase::TBase;
    uint32_t ulGetItemType() const override { return 3; }
    bool bAllTargetsResolved() const override { return bTargetsResolved(m_vMutes); }
    void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) override
    {
        vAssignTargetsMAC(m_vMutes, ulDeviceID, cMAC);
    }

    std::vector<CMuteTarget> m_vMutes;
};

template <class TBase> class CSourceSelectItem : public TBase
{
public:
    using TBase::TBase;
    uint32_t ulGetItemType() const override { return 4; }
    // The outputs only: the states' gains do not decide it.
    bool bAllTargetsResolved() const override { return bTargetsResolved(m_vOutputs); }
    void vAssignTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC) override
    {
        vAssignTargetsMAC(m_vOutputs, ulDeviceID, cMAC);
        vAssignStatesMAC(m_vStates, ulDeviceID, cMAC);
    }

    std::vector<CGainTarget> m_vOutputs;
    std::vector<CSourceListEntry> m_vStates;
};

// A panel's item kinds, numbered from 1 in the order given.
template <class... TKinds> struct CItemKinds
{
    // A new item of kind ulItemType; null for any other.
    template <class TBase> static std::unique_ptr<TBase> pcCreate(uint32_t ulItemType)
    {
        std::unique_ptr<TBase> pcItem;
        uint32_t ulKind = 0;
        ((++ulKind == ulItemType ? static_cast<void>(pcItem = std::make_unique<TKinds>()) : static_cast<void>(0)), ...);
        return pcItem;
    }

    // A copy of the item as its own kind; null for an item of none of them.
    template <class TBase> static std::unique_ptr<TBase> pcCopy(const TBase& cItem)
    {
        std::unique_ptr<TBase> pcItemCopy;
        ((pcItemCopy == nullptr && dynamic_cast<const TKinds*>(&cItem) != nullptr
              ? static_cast<void>(pcItemCopy = std::make_unique<TKinds>(dynamic_cast<const TKinds&>(cItem)))
              : static_cast<void>(0)),
         ...);
        return pcItemCopy;
    }
};
