// The remote-file editor's pairs of target lists: each refilled from the selected control and the document's
// devices, and the add and remove operations that move one entry between a pair.
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CRemotePageListControl.h"
#include "controls/CSourceSelectListControl.h"
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/wallpanels/CRemoteControlItemData.h"

#include <boost/format.hpp>

namespace
{
// vAddStateToItem tests this before it appends: a control with seven states accepts one more, and
// one with eight is left as it is.
constexpr size_t MAX_STATES = 8;
// vGetGainList's kinds.
constexpr uint32_t ALL_GAINS = 0;
constexpr uint32_t OUTPUT_GAINS = 1;
constexpr uint32_t CROSSPOINTS = 2;
constexpr uint32_t INPUT_GAINS = 3;

// The add and remove operations ask this before they read a list's selected entry, so an empty
// list ends the operation early.
template <typename TList> bool bHasRows(TList* pcList)
{
    return pcList->ulGetRowCount() != 0;
}

// Erases the entry at the row when the vector holds one.
template <typename T> void vEraseAt(std::vector<T>& vEntries, uint32_t ulRow)
{
    // A row at or past the end changes nothing: with three entries, rows 0 to 2 erase and row 3 is
    // ignored. Callers can therefore pass a list's selected row without checking it against the
    // vector first.
    if (ulRow < vEntries.size())
        vEntries.erase(vEntries.begin() + ulRow);
}

// Devices are the outer loop and kinds the inner one, so the targets come grouped by device and,
// within a device, in the order the kinds are given. With devices A and B and the kinds
// {INPUT_GAINS, OUTPUT_GAINS} the order is A's inputs, A's outputs, B's inputs, B's outputs.
std::vector<CGainTarget> cCollectGains(CCore& cCore, std::initializer_list<uint32_t> cKinds)
{
    std::vector<CGainTarget> vGains;
    for (const std::unique_ptr<CDevice>& pcDevice : cCore.cGetDevices())
        for (const uint32_t ulKind : cKinds)
            pcDevice->vGetGainList(vGains, ulKind);
    return vGains;
}

// The targets of the vector not yet in the chosen list, in order.
void vOffer(CDeviceGainListControl& cAvailable, const CDeviceGainListControl& cChosen,
            const std::vector<CGainTarget>& vOffered)
{
    // Membership is asked of the chosen list control, not of the item's vector, so that list must
    // be filled before this runs. The available list is only added to, never cleared here.
    for (const CGainTarget& cGain : vOffered)
        if (!cChosen.bContainsGain(cGain))
            cAvailable.vAddGain(cGain);
}
} // namespace

void CRemoteFileConfigPanel::vRefreshPresetLists()
{
    // The cast is also the test of the control's kind: with nothing selected, or a control of
    // another kind, the result is null and both lists keep what they held.
    auto* pcItem = dynamic_cast<CRemotePresetRecallItemData*>(pcGetSelectedItem());
    if (pcItem == nullptr)
        return;
    m_pcPresetsRecalled->vClear();
    m_pcPresetsAvailable->vClear();
    // The recalled list is filled first because the filter below asks it which of the devices'
    // presets are already taken.
    for (const CPresetTarget& cPreset : pcItem->m_vPresets)
        m_pcPresetsRecalled->vAddPreset(cPreset);
    std::vector<CPresetTarget> vPresets;
    for (const std::unique_ptr<CDevice>& pcDevice : m_pcCore->cGetDevices())
        pcDevice->vGetPresetList(vPresets);
    for (const CPresetTarget& cPreset : vPresets)
        if (!m_pcPresetsRecalled->bContainsPreset(cPreset, cPreset.ulGetDeviceID()))
            m_pcPresetsAvailable->vAddPreset(cPreset);
    // Scrolling is clamped only after the refill, once the row counts are final.
    m_pcPresetsRecalled->vClampScroll();
    m_pcPresetsAvailable->vClampScroll();
    m_pcPageList->vClampScroll();
}

void CRemoteFileConfigPanel::vRefreshGainLists()
{
    auto* pcItem = dynamic_cast<CRemoteGainChangeItemData*>(pcGetSelectedItem());
    if (pcItem == nullptr)
        return;
    m_pcGainsAvailable->vClear();
    m_pcGainsChanged->vClear();
    for (const CGainTarget& cGain : pcItem->m_vGains)
        m_pcGainsChanged->vAddGain(cGain);
    // The tree takes the bare targets through vAddDevice, unlike the flat lists with their
    // vAddGain. A target the control already changes is left out, so each one sits on one side of
    // the pair.
    for (const CGainTarget& cGain : cCollectGains(*m_pcCore, {ALL_GAINS}))
        if (!m_pcGainsChanged->bContainsGain(cGain))
            m_pcGainsAvailable->vAddDevice(cGain);
    // The tree is not clamped here. Adding and removing a gain restore the visibility of its nodes
    // after this refill, and clamp it once that is done.
    m_pcGainsChanged->vClampScroll();
    m_pcPageList->vClampScroll();
}

// Refills five lists that depend on each other: the selected state decides the enabled sources,
// and the outputs decide which cross-points can be offered. The chosen lists therefore come first
// and the available ones last.
void CRemoteFileConfigPanel::vRefreshSourceSelectLists()
{
    auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem());
    if (pcItem == nullptr)
        return;
    for (CDeviceGainListControl* pcList : {m_pcOutputs, m_pcOutputsAvailable, m_pcSourcesEnabled, m_pcSourcesAvailable})
        pcList->vClear();
    m_pcStates->vClear();
    for (const CGainTarget& cOutput : pcItem->m_vOutputs)
        m_pcOutputs->vAddGain(cOutput);
    for (const CSourceListEntry& cState : pcItem->m_vStates)
        m_pcStates->vAddEntry(cState);
    // Removing the last state can leave the selected row past the end: with three states and row 2
    // selected, removal leaves two, 2 >= 2 holds, and the selection goes back to row 0. With no
    // states the row is also 0 but indexes nothing, hence the separate empty test below.
    if (m_pcStates->m_ulSelectedRow >= pcItem->m_vStates.size())
        m_pcStates->vSetSelectedRow(0);
    if (!pcItem->m_vStates.empty())
        for (const CGainTarget& cSource : pcItem->m_vStates[m_pcStates->m_ulSelectedRow].m_vGains)
            m_pcSourcesEnabled->vAddGain(cSource);
    vOffer(*m_pcOutputsAvailable, *m_pcOutputs, cCollectGains(*m_pcCore, {OUTPUT_GAINS}));
    // Only the cross-points that feed one of the control's outputs, once per output they feed.
    if (!pcItem->m_vStates.empty())
        for (const CGainTarget& cPoint : cCollectGains(*m_pcCore, {CROSSPOINTS}))
            if (!m_pcSourcesEnabled->bContainsGain(cPoint))
                for (const CGainTarget& cOutput : pcItem->m_vOutputs)
                    if (bMACAddressesEqual(cOutput.m_cMAC, cPoint.m_cMAC) && cOutput.m_lChannel == cPoint.m_lChannel)
                        m_pcSourcesAvailable->vAddGain(cPoint);
    // The element type is spelled out because the pointers are of different list classes, from
    // which a plain braced list could not deduce a common type. The loop that clears the lists
    // above needs no such help, as its four pointers share one type.
    for (CScrollableListControl* pcList : std::initializer_list<CScrollableListControl*>{
             m_pcOutputs, m_pcOutputsAvailable, m_pcStates, m_pcSourcesEnabled, m_pcSourcesAvailable, m_pcPageList})
        pcList->vClampScroll();
}

void CRemoteFileConfigPanel::vRefreshMeterLists()
{
    auto* pcItem = dynamic_cast<CRemoteMetersItemData*>(pcGetSelectedItem());
    if (pcItem == nullptr)
        return;
    // The visible list is refilled from the control before anything is offered, since vOffer skips
    // the meters that list already contains.
    m_pcMetersVisible->vClear();
    m_pcMetersAvailable->vClear();
    for (const CGainTarget& cMeter : pcItem->m_vMeters)
        m_pcMetersVisible->vAddGain(cMeter);
    // Each device's inputs, then its outputs.
    vOffer(*m_pcMetersAvailable, *m_pcMetersVisible, cCollectGains(*m_pcCore, {INPUT_GAINS, OUTPUT_GAINS}));
    m_pcMetersVisible->vClampScroll();
    m_pcMetersAvailable->vClampScroll();
    m_pcPageList->vClampScroll();
}

void CRemoteFileConfigPanel::vAddPresetToItem()
{
    auto* pcItem = dynamic_cast<CRemotePresetRecallItemData*>(pcGetSelectedItem());
    if (!bHasRows(m_pcPresetsAvailable) || pcItem == nullptr)
        return;
    // The control's data changes first and the lists are rebuilt from it, so the lists never hold
    // a choice of their own. The new preset goes to the end of the vector and shows as the last
    // recalled row.
    pcItem->m_vPresets.push_back(m_pcPresetsAvailable->cGetSelectedPreset());
    vRefreshPresetLists();
}

void CRemoteFileConfigPanel::vRemovePresetFromItem()
{
    auto* pcItem = dynamic_cast<CRemotePresetRecallItemData*>(pcGetSelectedItem());
    if (!bHasRows(m_pcPresetsRecalled) || pcItem == nullptr)
        return;
    // The list's row serves directly as the index into the vector, which holds because the refresh
    // adds the presets in vector order. Sorting or filtering the recalled list would break this.
    vEraseAt(pcItem->m_vPresets, m_pcPresetsRecalled->m_ulSelectedRow);
    vRefreshPresetLists();
}

void CRemoteFileConfigPanel::vAddGainToItem()
{
    CDeviceGainTreeviewControl& cTree = *m_pcGainsAvailable;
    const CGainTreeNode* pcLeaf = cTree.pcGetSelectedNode();
    auto* pcItem = dynamic_cast<CRemoteGainChangeItemData*>(pcGetSelectedItem());
    // A selected node that is not a TARGET carries no gain to add, so it is ignored.
    if (!bHasRows(&cTree) || pcLeaf == nullptr || pcLeaf->m_ulNodeType != CGainTreeNode::TARGET || pcItem == nullptr)
        return;
    // The rebuilt tree lacks the added leaf: every other node keeps whether it was shown.
    const uint32_t ulLeaf = cTree.ulRowToNode(cTree.m_ulSelectedRow);
    // Flags are kept by position with the leaf left out: with nodes 0 to 4 and leaf 2 selected,
    // the flags of 0, 1, 3 and 4 become those of nodes 0 to 3 in the rebuilt tree.
    std::vector<bool> cShown;
    for (uint32_t ulNode = 0; ulNode < cTree.ulGetNodeCount(); ++ulNode)
        if (ulNode != ulLeaf)
            cShown.push_back(cTree.bIsNodeVisible(ulNode));
    // The target is copied into the control before the refresh, which clears the tree that pcLeaf
    // points into. The pointer must not be used after the next line.
    pcItem->m_vGains.push_back(pcLeaf->m_cTarget);
    vRefreshGainLists();
    // Bounded by both counts, because the rebuilt tree need not have exactly one node fewer.
    for (uint32_t ulNode = 0; ulNode < std::min<size_t>(cShown.size(), cTree.ulGetNodeCount()); ++ulNode)
        cTree.vSetNodeVisible(ulNode, cShown[ulNode]);
    cTree.vClampScroll();
}

void CRemoteFileConfigPanel::vRemoveGainFromItem()
{
    CDeviceGainTreeviewControl& cTree = *m_pcGainsAvailable;
    auto* pcItem = dynamic_cast<CRemoteGainChangeItemData*>(pcGetSelectedItem());
    if (!bHasRows(m_pcGainsChanged) || pcItem == nullptr)
        return;
    // Recorded before the refresh, which rebuilds the tree and with it the node numbers.
    std::vector<bool> cShown;
    for (uint32_t ulNode = 0; ulNode < cTree.ulGetNodeCount(); ++ulNode)
        cShown.push_back(cTree.bIsNodeVisible(ulNode));
    // Taken by value and before the erase: the refresh empties the list it is read from, while the
    // search for the returned leaf still needs it.
    const CGainTarget cRemoved = m_pcGainsChanged->cGetSelectedGain();
    vEraseAt(pcItem->m_vGains, m_pcGainsChanged->m_ulSelectedRow);
    vRefreshGainLists();
    if (!bHasRows(&cTree))
        return;
    // The returned leaf, when its device is still in the document, comes back hidden unless a neighbouring leaf
    // of its group shows.
    const uint32_t ulLeaf = cTree.ulFindNode(cRemoved);
    // The node found is accepted only if the tree grew by exactly one, say from five nodes to six,
    // and the node is a target matching the removed gain. The count is tested first, so the node
    // is not looked at otherwise.
    const bool bReturned = cTree.ulGetNodeCount() == cShown.size() + 1 &&
                           cTree.pcGetNode(ulLeaf)->m_ulNodeType == CGainTreeNode::TARGET &&
                           cTree.pcGetNode(ulLeaf)->m_cTarget.bMatches(cRemoved);
    // Opens a gap at the leaf's position so that later flags move up by one: for a leaf at node 2,
    // the old flag of node 2 now applies to node 3.
    if (bReturned)
        cShown.insert(cShown.begin() + ulLeaf, false);
    for (uint32_t ulNode = 0; ulNode < std::min<size_t>(cShown.size(), cTree.ulGetNodeCount()); ++ulNode)
        cTree.vSetNodeVisible(ulNode, cShown[ulNode]);
    if (bReturned)
    {
        const auto fnShownNeighbour = [&](uint32_t ulNode)
        {
            // The leaf may be the last node, in which case its right neighbour does not exist.
            if (ulNode >= cTree.ulGetNodeCount())
                return false;
            const CGainTreeNode& cNode = *cTree.pcGetNode(ulNode);
            return cNode.m_ulNodeType == CGainTreeNode::TARGET &&
                   cNode.m_cTarget.m_lObjectCode == cRemoved.m_lObjectCode && cNode.m_bShown;
        };
        // Runs after the restoring loop, so the neighbours already have their earlier state. The
        // test for zero keeps the unsigned index from wrapping at the first node.
        cTree.vSetNodeVisible(ulLeaf, (ulLeaf > 0 && fnShownNeighbour(ulLeaf - 1)) || fnShownNeighbour(ulLeaf + 1));
    }
    cTree.vClampScroll();
}

void CRemoteFileConfigPanel::vAddOutputToItem()
{
    auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem());
    if (!bHasRows(m_pcOutputsAvailable) || pcItem == nullptr)
        return;
    pcItem->m_vOutputs.push_back(m_pcOutputsAvailable->cGetSelectedGain());
    vRefreshSourceSelectLists();
}

void CRemoteFileConfigPanel::vRemoveOutputFromItem()
{
    auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem());
    // The row is checked against the vector here, since the output is read from it by index before
    // vEraseAt applies its own check.
    const uint32_t ulRow = m_pcOutputs->m_ulSelectedRow;
    if (!bHasRows(m_pcOutputs) || pcItem == nullptr || ulRow >= pcItem->m_vOutputs.size())
        return;
    // A source is a cross-point into an output: it goes with its output.
    const CGainTarget cOutput = pcItem->m_vOutputs[ulRow];
    // Every state is swept, not just the selected one. The match on MAC address and channel is the
    // one by which vRefreshSourceSelectLists offers cross-points, so no state keeps a source whose
    // output has gone.
    for (CSourceListEntry& cState : pcItem->m_vStates)
        std::erase_if(
            cState.m_vGains, [&](const CGainTarget& cSource)
            { return bMACAddressesEqual(cSource.m_cMAC, cOutput.m_cMAC) && cSource.m_lChannel == cOutput.m_lChannel; });
    vEraseAt(pcItem->m_vOutputs, ulRow);
    vRefreshSourceSelectLists();
}

void CRemoteFileConfigPanel::vAddStateToItem()
{
    auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem());
    if (pcItem == nullptr || pcItem->m_vStates.size() >= MAX_STATES)
        return;
    // The number is taken before the append, so a control with two states gets "State 3". The new
    // state starts without sources.
    pcItem->m_vStates.push_back({(boost::format("State %d") % (pcItem->m_vStates.size() + 1)).str(), {}});
    vRefreshSourceSelectLists();
}

void CRemoteFileConfigPanel::vRemoveStateFromItem()
{
    auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem());
    if (!bHasRows(m_pcStates) || pcItem == nullptr)
        return;
    vEraseAt(pcItem->m_vStates, m_pcStates->m_ulSelectedRow);
    vRefreshSourceSelectLists();
}

void CRemoteFileConfigPanel::vAddSourceToState()
{
    auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem());
    // Besides the two lists, the selected state's row is checked against the vector, because the
    // next statement indexes it directly.
    if (pcItem == nullptr || !bHasRows(m_pcStates) || !bHasRows(m_pcSourcesAvailable) ||
        m_pcStates->m_ulSelectedRow >= pcItem->m_vStates.size())
        return;
    pcItem->m_vStates[m_pcStates->m_ulSelectedRow].m_vGains.push_back(m_pcSourcesAvailable->cGetSelectedGain());
    vRefreshSourceSelectLists();
}

void CRemoteFileConfigPanel::vRemoveSourceFromState()
{
    auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem());
    if (!bHasRows(m_pcSourcesEnabled) || !bHasRows(m_pcStates) || pcItem == nullptr ||
        m_pcStates->m_ulSelectedRow >= pcItem->m_vStates.size())
        return;
    // The first index picks the state, the second the source inside it; the same source in other
    // states stays.
    vEraseAt(pcItem->m_vStates[m_pcStates->m_ulSelectedRow].m_vGains, m_pcSourcesEnabled->m_ulSelectedRow);
    vRefreshSourceSelectLists();
}

void CRemoteFileConfigPanel::vAddMeterToItem()
{
    auto* pcItem = dynamic_cast<CRemoteMetersItemData*>(pcGetSelectedItem());
    if (!bHasRows(m_pcMetersAvailable) || pcItem == nullptr)
        return;
    pcItem->m_vMeters.push_back(m_pcMetersAvailable->cGetSelectedGain());
    vRefreshMeterLists();
}

void CRemoteFileConfigPanel::vRemoveMeterFromItem()
{
    auto* pcItem = dynamic_cast<CRemoteMetersItemData*>(pcGetSelectedItem());
    if (!bHasRows(m_pcMetersVisible) || pcItem == nullptr)
        return;
    // Once erased, the meter is offered again by the refresh if its device still lists it.
    vEraseAt(pcItem->m_vMeters, m_pcMetersVisible->m_ulSelectedRow);
    vRefreshMeterLists();
}
