#pragma once

#include "controls/CScrollableListControl.h"
#include "core/CXPString.h"
#include "core/Identifiers.h"

#include <memory>
#include <vector>

// One row of a target tree: a device, a group of its points, an output's sub-group, or a target.
class CDevice;

template <typename TTarget> struct CTargetTreeNode
{
    enum : int32_t
    {
        DEVICE = 1,
        INPUT_GROUP = 2,
        OUTPUT_GROUP = 3,
        MATRIX_GROUP = 4,
        NETWORK_MATRIX_GROUP = 5,
        MATRIX_OUTPUT = 6,
        NETWORK_MATRIX_OUTPUT = 7,
        TARGET = 8
    };

    int32_t m_ulNodeType = DEVICE;
    // Owned by the tree's flat list.
    std::vector<CTargetTreeNode*> m_vecChildren;
    bool m_bShown = false;
    TTarget m_cTarget;
    CXPString m_strText;
    MACAddress m_cMAC{};
    uint32_t m_ulDeviceID = 0;
    // Of an output's sub-group: the channel word its targets carry.
    int32_t m_lChannelKey = -1;
};

// The targets a wall-panel item can still take, by device in a collapsible tree: a row per device, under it the
// groups of input, output, matrix and network-matrix points, the matrix groups divided per output, and the
// targets as leaves. A press selects a row and opens or closes a device or group; the editor reads the selected
// target. A row's level shows only by the blanks before its text.
template <typename TTarget> class CTargetTreeControl : public CScrollableListControl
{
public:
    using CNode = CTargetTreeNode<TTarget>;

    CTargetTreeControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                       uint32_t ulStyle);

    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    void vDrawRow(CGraphicsContext& cContext, uint32_t ulRow) override;
    // The shown nodes.
    uint32_t ulGetRowCount() override;
    // By node index, not row: a leaf's target described by the core, any other node's caption.
    CXPString strGetRowText(uint32_t ulNode) override;

    void vClear() { m_vecNodes.clear(); }
    // The target as a hidden leaf under its group, after the group's earlier leaves; the device's branch is built
    // first when the tree has none (its device must be in the document). A target no group takes is dropped.
    void vAddDevice(const TTarget& cTarget);
    bool bContainsDevice(const MACAddress& cMAC, uint32_t ulDeviceID) const;
    uint32_t ulGetNodeCount() const { return static_cast<uint32_t>(m_vecNodes.size()); }
    CNode* pcGetNode(uint32_t ulNode) const { return m_vecNodes.at(ulNode).get(); }
    bool bIsNodeVisible(uint32_t ulNode) const { return m_vecNodes.at(ulNode)->m_bShown; }
    void vSetNodeVisible(uint32_t ulNode, bool bShown) { m_vecNodes.at(ulNode)->m_bShown = bShown; }
    // The node shown as the row; 0 when no node is.
    uint32_t ulRowToNode(uint32_t ulRow) const;
    // The first node holding the target; 0 when none does.
    uint32_t ulFindNode(const TTarget& cTarget) const;
    // Null when no shown node has the selected row.
    CNode* pcGetSelectedNode() const;
    // A default target when no node is selected.
    TTarget cGetSelectedTarget() const;

protected:
    // "gains" or "Mutes", as the group captions name the points.
    virtual const char* pchPointsWord() const = 0;
    // The blanks before a leaf's description.
    virtual const char* pchLeafIndent() const = 0;

private:
    bool bBelongsTo(const CNode& cNode, const MACAddress& cMAC, uint32_t ulDeviceID) const;
    CNode* pcAppend(int32_t ulType, const CXPString& strText, const TTarget& cTarget, CNode* pcParent);
    CDevice* pcFindTargetDevice(const TTarget& cTarget) const;
    void vBuildDevice(const TTarget& cTarget, CDevice& cDevice);
    // Closes an open node (every descendant hidden), or opens a closed one (its children shown).
    static void vToggle(CNode& cNode);
    static void vHide(CNode& cNode);

    // Every node, in display order: a device, then its groups, each followed by its sub-groups or leaves.
    std::vector<std::unique_ptr<CNode>> m_vecNodes;
};
