/*
 * Keeps a collapsible tree in one flat list whose order is the display order, with a shown flag on
 * each node; a row number counts the shown nodes, a node number counts them all. Adding a target
 * finds its device, builds that device's branch if needed, and inserts the target as a leaf behind
 * its group. Opening and closing only flip flags and never move a node. Code that goes from a row
 * to its node must convert with ulRowToNode or pcGetSelectedNode, because the two numberings part
 * as soon as a node is hidden.
 */
#include "controls/CTargetTreeControl.h"

#include "controls/TargetDescriptions.h"
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/wallpanels/WallPanelTargets.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <boost/format.hpp>

namespace
{
// These three are compared with a target's object code and decide which kind of group takes it.
constexpr int32_t KIND_CHANNEL = 0;
constexpr int32_t KIND_MATRIX = 1;
constexpr int32_t KIND_NETWORK_MATRIX = 12;
} // namespace

template <typename TTarget>
CTargetTreeControl<TTarget>::CTargetTreeControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                                const CControlBinding& cBinding, uint32_t ulStyle)
    : CScrollableListControl(pcOwner, cRect, cBinding, ulStyle)
{
    vUseLightOnDarkColours();
}

// A nonzero MAC address decides alone and the device ID is ignored; the ID counts only when the
// address asked for is all zero. pcFindTargetDevice makes the same choice, and the two must agree
// or a branch could be built for one device and searched for under another.
template <typename TTarget>
bool CTargetTreeControl<TTarget>::bBelongsTo(const CNode& cNode, const MACAddress& cMAC, uint32_t ulDeviceID) const
{
    return bIsMACZero(cMAC) ? cNode.m_ulDeviceID == ulDeviceID : bMACAddressesEqual(cNode.m_cMAC, cMAC);
}

template <typename TTarget>
bool CTargetTreeControl<TTarget>::bContainsDevice(const MACAddress& cMAC, uint32_t ulDeviceID) const
{
    for (const std::unique_ptr<CNode>& pcNode : m_vecNodes)
        if (bBelongsTo(*pcNode, cMAC, ulDeviceID))
            return true;
    return false;
}

template <typename TTarget>
typename CTargetTreeControl<TTarget>::CNode*
CTargetTreeControl<TTarget>::pcAppend(int32_t ulType, const CXPString& strText, const TTarget& cTarget, CNode* pcParent)
{
    auto pcNode = std::make_unique<CNode>();
    // The node's own target stays a default one; only the address and ID are copied, which is what
    // bBelongsTo needs. Selecting a device or group therefore yields a default target.
    pcNode->m_ulNodeType = ulType;
    pcNode->m_strText = strText;
    pcNode->m_cMAC = cTarget.m_cMAC;
    pcNode->m_ulDeviceID = cTarget.ulGetDeviceID();
    // The child's address is taken before the move below empties the pointer. It stays good while
    // the list grows, because the list moves its owning pointers and not the nodes.
    if (pcParent != nullptr)
        pcParent->m_vecChildren.push_back(pcNode.get());
    m_vecNodes.push_back(std::move(pcNode));
    return m_vecNodes.back().get();
}

template <typename TTarget> CDevice* CTargetTreeControl<TTarget>::pcFindTargetDevice(const TTarget& cTarget) const
{
    CCore* pcCore = pcGetCore();
    if (pcCore == nullptr)
        return nullptr;
    return bIsMACZero(cTarget.m_cMAC) ? pcCore->pcFindDevice(cTarget.ulGetDeviceID())
                                      : pcCore->pcFindDeviceByMAC(cTarget.m_cMAC);
}

// Append order is display order, so each group is added before its outputs. Only the device node
// starts shown; the rest wait for a press to open them.
template <typename TTarget> void CTargetTreeControl<TTarget>::vBuildDevice(const TTarget& cTarget, CDevice& cDevice)
{
    const uint32_t ulInputs = cDevice.ulGetNumInputs();
    const uint32_t ulOutputs = cDevice.ulGetNumOutputs();
    const uint32_t ulNetworkInputs = cDevice.ulGetNumNetworkInputs();
    const std::string strWord = pchPointsWord();
    CNode* pcDeviceNode = pcAppend(CNode::DEVICE, cDevice.m_strName, cTarget, nullptr);
    pcDeviceNode->m_bShown = true;
    // Outputs are numbered after the inputs in the channel word, so the key is offset by the input
    // count. With 8 inputs, the row captioned "Output 3" has index 2 and key 10, and vAddDevice
    // puts a matrix target there when its channel is 10.
    const auto vOutputs = [&](CNode* pcGroup, int32_t ulType, uint32_t ulCount)
    {
        for (uint32_t ulOutput = 0; ulOutput < ulCount; ++ulOutput)
            pcAppend(ulType, CXPString("        Output " + std::to_string(ulOutput + 1)), cTarget, pcGroup)
                ->m_lChannelKey = static_cast<int32_t>(ulInputs + ulOutput);
    };
    if (ulInputs != 0)
        pcAppend(CNode::INPUT_GROUP, CXPString("    Input channel " + strWord), cTarget, pcDeviceNode);
    if (ulOutputs != 0)
        pcAppend(CNode::OUTPUT_GROUP, CXPString("    Output channel " + strWord), cTarget, pcDeviceNode);
    // A matrix needs both sides, so a device with inputs alone or outputs alone gets no such
    // group.
    if (ulInputs != 0 && ulOutputs != 0)
        vOutputs(pcAppend(CNode::MATRIX_GROUP, CXPString("    Matrix " + strWord), cTarget, pcDeviceNode),
                 CNode::MATRIX_OUTPUT, ulOutputs);
    if (ulNetworkInputs != 0)
        vOutputs(
            pcAppend(CNode::NETWORK_MATRIX_GROUP, CXPString("    Network matrix " + strWord), cTarget, pcDeviceNode),
            CNode::NETWORK_MATRIX_OUTPUT, ulNetworkInputs);
}

template <typename TTarget> void CTargetTreeControl<TTarget>::vAddDevice(const TTarget& cTarget)
{
    // The editors pass targets of the document's devices only; one whose device has gone is dropped.
    CDevice* pcDevice = pcFindTargetDevice(cTarget);
    if (pcDevice == nullptr)
        return;
    // The branch is built before the target is matched to a group, so it stays even if no group
    // takes the target.
    if (!bContainsDevice(cTarget.m_cMAC, cTarget.ulGetDeviceID()))
        vBuildDevice(cTarget, *pcDevice);
    const uint32_t ulInputs = pcDevice->ulGetNumInputs();
    for (size_t ulParent = 0; ulParent < m_vecNodes.size(); ++ulParent)
    {
        CNode& cParent = *m_vecNodes[ulParent];
        if (!bBelongsTo(cParent, cTarget.m_cMAC, cTarget.ulGetDeviceID()))
            continue;
        bool bFits = false;
        switch (cTarget.m_lObjectCode)
        {
        case KIND_CHANNEL:
            // Channels below the input count belong to the inputs and the rest to the outputs:
            // with 8 inputs, 7 is an input and 8 an output. The cast turns a negative channel into
            // a large number, which falls on the output side.
            bFits = cParent.m_ulNodeType ==
                    (static_cast<uint32_t>(cTarget.m_lChannel) < ulInputs ? CNode::INPUT_GROUP : CNode::OUTPUT_GROUP);
            break;
        case KIND_MATRIX:
            bFits = cParent.m_ulNodeType == CNode::MATRIX_OUTPUT && cParent.m_lChannelKey == cTarget.m_lChannel;
            break;
        case KIND_NETWORK_MATRIX:
            bFits = cParent.m_ulNodeType == CNode::NETWORK_MATRIX_OUTPUT && cParent.m_lChannelKey == cTarget.m_lChannel;
            break;
        default:
            return;
        }
        if (!bFits)
            continue;
        auto pcLeaf = std::make_unique<CNode>();
        pcLeaf->m_ulNodeType = CNode::TARGET;
        pcLeaf->m_cTarget = cTarget;
        pcLeaf->m_cMAC = cTarget.m_cMAC;
        pcLeaf->m_ulDeviceID = cTarget.ulGetDeviceID();
        // Added to the parent first because the insert position below counts this leaf. A parent
        // at 5 with leaves at 6 and 7 now has three children, and 5 + 3 = 8 is the place right
        // after them. That holds because the parents chosen here have leaves alone as children,
        // with nothing nested between.
        cParent.m_vecChildren.push_back(pcLeaf.get());
        m_vecNodes.insert(m_vecNodes.begin() + static_cast<std::ptrdiff_t>(ulParent + cParent.m_vecChildren.size()),
                          std::move(pcLeaf));
        // Returning at once gives the target a single leaf and avoids walking on through a list
        // that has just shifted.
        return;
    }
}

template <typename TTarget> uint32_t CTargetTreeControl<TTarget>::ulGetRowCount()
{
    uint32_t ulRows = 0;
    for (const std::unique_ptr<CNode>& pcNode : m_vecNodes)
        ulRows += pcNode->m_bShown ? 1 : 0;
    return ulRows;
}

template <typename TTarget> uint32_t CTargetTreeControl<TTarget>::ulRowToNode(uint32_t ulRow) const
{
    uint32_t ulShown = 0;
    // The counter moves only on shown nodes. With nodes 0, 1 and 3 shown and 2 hidden, row 2 is
    // node 3.
    for (uint32_t ulNode = 0; ulNode < m_vecNodes.size(); ++ulNode)
        if (m_vecNodes[ulNode]->m_bShown && ulShown++ == ulRow)
            return ulNode;
    return 0;
}

template <typename TTarget> uint32_t CTargetTreeControl<TTarget>::ulFindNode(const TTarget& cTarget) const
{
    for (uint32_t ulNode = 0; ulNode < m_vecNodes.size(); ++ulNode)
    {
        const TTarget& cHeld = m_vecNodes[ulNode]->m_cTarget;
        // The device ID is compared only when the address is zero, as two targets with the same
        // real address belong to one device whatever ID they carry.
        if (bMACAddressesEqual(cHeld.m_cMAC, cTarget.m_cMAC) && cHeld.m_lTypeCode == cTarget.m_lTypeCode &&
            cHeld.m_lObjectCode == cTarget.m_lObjectCode && cHeld.m_lChannel == cTarget.m_lChannel &&
            cHeld.m_lIndex == cTarget.m_lIndex &&
            (!bIsMACZero(cHeld.m_cMAC) || cHeld.m_lDeviceID == cTarget.m_lDeviceID))
            return ulNode;
    }
    return 0;
}

// Walks like ulRowToNode but answers null on a miss, where 0 could be mistaken for the first node.
template <typename TTarget>
typename CTargetTreeControl<TTarget>::CNode* CTargetTreeControl<TTarget>::pcGetSelectedNode() const
{
    uint32_t ulShown = 0;
    for (const std::unique_ptr<CNode>& pcNode : m_vecNodes)
        if (pcNode->m_bShown && ulShown++ == m_ulSelectedRow)
            return pcNode.get();
    return nullptr;
}

template <typename TTarget> TTarget CTargetTreeControl<TTarget>::cGetSelectedTarget() const
{
    const CNode* pcNode = pcGetSelectedNode();
    return pcNode != nullptr ? pcNode->m_cTarget : TTarget();
}

template <typename TTarget> CXPString CTargetTreeControl<TTarget>::strGetRowText(uint32_t ulNode)
{
    if (ulNode >= m_vecNodes.size())
        return CXPString();
    const CNode& cNode = *m_vecNodes[ulNode];
    if (cNode.m_ulNodeType != CNode::TARGET)
        return cNode.m_strText;
    return CXPString(std::string(pchLeafIndent()) + strDescribeTarget(pcGetCore(), cNode.m_cTarget).strGetString());
}

template <typename TTarget> void CTargetTreeControl<TTarget>::vDrawRow(CGraphicsContext& cContext, uint32_t ulRow)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    vDrawSelectionBar(cContext, ulRow, cRow);
    ::vDrawName(cContext, cRow, "Oxygen", 12, strGetRowText(ulRowToNode(ulRow)),
                TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT, m_cTextColour);
}

// Hides the whole depth below the node and leaves the node itself alone. Clearing the deeper
// levels too means that a later opening starts with them closed.
template <typename TTarget> void CTargetTreeControl<TTarget>::vHide(CNode& cNode)
{
    for (CNode* pcChild : cNode.m_vecChildren)
    {
        pcChild->m_bShown = false;
        vHide(*pcChild);
    }
}

template <typename TTarget> void CTargetTreeControl<TTarget>::vToggle(CNode& cNode)
{
    if (cNode.m_vecChildren.empty())
        return;
    // The first child speaks for all of them. Closing hides every level below, while opening shows
    // just the next one, so a reopened device lists its groups but not their outputs.
    if (cNode.m_vecChildren.front()->m_bShown)
        vHide(cNode);
    else
        for (CNode* pcChild : cNode.m_vecChildren)
            pcChild->m_bShown = true;
}

template <typename TTarget>
void CTargetTreeControl<TTarget>::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                              std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    CScrollableListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType == MOUSE_LEFT_DOWN && m_cRect.bContains(cPoint) && m_bVisible && !m_bThumbDragging)
    {
        vecRects.push_back(m_cRect);
        // The rows change as branches open or close: the count is read again after every row.
        for (uint32_t ulRow = 0; ulRow < ulGetRowCount(); ++ulRow)
        {
            if (!cCalcRowRect(ulRow).bContains(cPoint))
                continue;
            m_ulSelectedRow = ulRow;
            vecRects.push_back(m_cRect);
            // The row is below the current count, so a shown node exists for it and the fallback
            // to node 0 does not come into play.
            CNode& cNode = *m_vecNodes[ulRowToNode(ulRow)];
            if (cNode.m_ulNodeType != CNode::TARGET)
            {
                vToggle(cNode);
                // Closing a branch can leave fewer rows than the scroll position assumed.
                vClampScroll();
            }
        }
    }
    else if (lType == MOUSE_LEFT_UP)
        vecRects.push_back(m_cRect);
}

// Each target type used with the tree needs a line here, since the template's bodies are not in
// the header.
template class CTargetTreeControl<CGainTarget>;
template class CTargetTreeControl<CMuteTarget>;
