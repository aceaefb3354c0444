/*
 * Edits the vectors that hold a wall panel's choices and rebuilds the list controls that show
 * them. An add or remove method reads the selected row, changes the caller's vector and then calls
 * a refill, which clears the lists, copies the vector into the chosen list and offers what the
 * devices have beyond it. The selection must be read before the refill, because the refill clears
 * the list it comes from. Chosen rows match vector indices, which is what lets a removal erase by
 * row. Gains and mutes are offered in trees, whose shown nodes are saved before a rebuild and put
 * back by position afterwards.
 */
#include "panels/wallpanels/CWallPanelTargetLists.h"

#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDeviceMuteListControl.h"
#include "controls/CDeviceMuteTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CVekGainInfoListControl.h"
#include "controls/CVekSourceListControls.h"
#include "core/CCore.h"
#include "devices/CDevice.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace
{
// What vGetGainList lists.
constexpr uint32_t ALL_GAINS = 0;
constexpr uint32_t OUTPUT_GAINS = 1;
constexpr uint32_t CROSSPOINTS = 2;
constexpr uint32_t INPUT_GAINS = 3;
// Passed to cShownNodes when no node is to be left out: the loop there counts below the node
// count, so it never reaches this value.
constexpr uint32_t NO_NODE = UINT32_MAX;

// Asked before a selection is used, since the selected row of an empty list stands for no entry.
bool bHasRows(CScrollableListControl* pcList)
{
    return pcList->ulGetRowCount() != 0;
}

// A new state is numbered by the count it makes.
std::string strNewStateName(size_t ulStates)
{
    // With two states held, the new one is "State 3". The number comes from the count, not from
    // the names in use.
    return (boost::format("State %d") % (ulStates + 1)).str();
}

// Erases the entry at the row when the vector holds one.
template <typename T> void vEraseAt(std::vector<T>& vEntries, uint32_t ulRow)
{
    // An empty vector fails this test for every row, 0 included, so a caller may pass a list's
    // selected row as it is.
    if (ulRow < vEntries.size())
        vEntries.erase(vEntries.begin() + ulRow);
}

// Whether a listed gain or mute point is the target: by MAC, or by device id for a target without one.
template <typename TTarget> bool bHolds(const std::vector<TTarget>& vListed, const TTarget& cTarget)
{
    return std::any_of(vListed.begin(), vListed.end(),
                       [&](const TTarget& cListed) { return cTarget.bMatches(cListed); });
}

template <typename TTarget> bool bIsLeafSelected(CTargetTreeControl<TTarget>& cTree)
{
    const CTargetTreeNode<TTarget>* pcNode = cTree.pcGetSelectedNode();
    // Nodes other than targets can be selected too, such as a device's, and those cannot be added
    // to an item.
    return bHasRows(&cTree) && pcNode != nullptr && pcNode->m_ulNodeType == CTargetTreeNode<TTarget>::TARGET;
}

// Whether each node of the tree is shown, in node order, leaving out one node.
template <typename TTarget> std::vector<bool> cShownNodes(const CTargetTreeControl<TTarget>& cTree, uint32_t ulSkip)
{
    // With five nodes and ulSkip 3 the result has four flags, for nodes 0, 1, 2 and 4. Flag 3 then
    // belongs to old node 4, which fits a tree rebuilt without node 3.
    std::vector<bool> cShown;
    for (uint32_t ulNode = 0; ulNode < cTree.ulGetNodeCount(); ++ulNode)
        if (ulNode != ulSkip)
            cShown.push_back(cTree.bIsNodeVisible(ulNode));
    return cShown;
}

// Node i takes flag i, for as many nodes as there are flags.
template <typename TTarget> void vApplyShownNodes(CTargetTreeControl<TTarget>& cTree, const std::vector<bool>& cShown)
{
    // The shorter of the two sets the end: four flags on a tree of six nodes leave nodes 4 and 5
    // as the rebuild made them.
    for (uint32_t ulNode = 0; ulNode < std::min<size_t>(cShown.size(), cTree.ulGetNodeCount()); ++ulNode)
        cTree.vSetNodeVisible(ulNode, cShown[ulNode]);
}

// The item's points in the chosen list, the offered ones that it lacks as hidden leaves of a fresh tree.
template <typename TTarget>
void vRefillTree(CTargetListControl<TTarget>& cChosen, CTargetTreeControl<TTarget>& cTree,
                 const std::vector<TTarget>& vItem, const std::vector<TTarget>& vOffered)
{
    cTree.vClear();
    cChosen.vClear();
    // Copied whole and in order, so that row r of the chosen list is entry r of the item's vector.
    // It must come before the loop, which tests each offered point against it.
    cChosen.m_vecTargets = vItem;
    for (const TTarget& cTarget : vOffered)
        if (!bHolds(cChosen.m_vecTargets, cTarget))
            cTree.vAddDevice(cTarget);
    // The tree is not clamped here. vRefreshTree, vAddLeaf and vRemoveLeaf do that after they have
    // restored which nodes are shown.
    cChosen.vClampScroll();
}

// A refill that keeps the shown nodes while the tree keeps its size.
template <typename TTarget> void vRefreshTree(CTargetTreeControl<TTarget>& cTree, const std::function<void()>& fnRefill)
{
    // Taken before the refill, which clears the tree and with it the record of what was shown.
    const std::vector<bool> cShown = cShownNodes(cTree, NO_NODE);
    fnRefill();
    // Flags go by position, so they mean nothing once nodes have come or gone. With six flags and
    // seven nodes the fresh tree stays as it was built.
    if (cShown.size() == cTree.ulGetNodeCount())
        vApplyShownNodes(cTree, cShown);
    cTree.vClampScroll();
}

// The rebuilt tree lacks the added leaf: every other node keeps whether it was shown.
template <typename TTarget>
void vAddLeaf(CTargetTreeControl<TTarget>& cTree, std::vector<TTarget>& vItem, const std::function<void()>& fnRefill)
{
    // Nothing changes when the tree is empty or the selected node is not a target.
    if (!bIsLeafSelected(cTree))
        return;
    // The selection is a row, while flags and targets go by node, so the row is turned into a node
    // index first.
    const uint32_t ulLeaf = cTree.ulRowToNode(cTree.m_ulSelectedRow);
    const std::vector<bool> cShown = cShownNodes(cTree, ulLeaf);
    // The target is copied into the vector before the refill clears the tree that holds it. The
    // refill reads this same vector, so it puts the point in the chosen list and no longer offers
    // it.
    vItem.push_back(cTree.pcGetNode(ulLeaf)->m_cTarget);
    fnRefill();
    vApplyShownNodes(cTree, cShown);
    cTree.vClampScroll();
}

// The reverse of vAddLeaf: the removed point comes back into the tree, so the flags saved before
// the refill are one short. A flag is inserted at the leaf's new place, the flags are applied, and
// then the leaf itself is shown or hidden to suit its neighbours.
template <typename TTarget>
void vRemoveLeaf(CTargetListControl<TTarget>& cChosen, CTargetTreeControl<TTarget>& cTree, std::vector<TTarget>& vItem,
                 const std::function<void()>& fnRefill)
{
    if (!bHasRows(&cChosen))
        return;
    std::vector<bool> cShown = cShownNodes(cTree, NO_NODE);
    // A copy, because the refill replaces the list it comes from and the target is still needed
    // afterwards to find its leaf.
    const TTarget cRemoved = cChosen.cGetSelectedTarget();
    vEraseAt(vItem, cChosen.m_ulSelectedRow);
    fnRefill();
    // The vector is already changed and the lists refilled by now; an empty tree just has no nodes
    // to restore.
    if (!bHasRows(&cTree))
        return;
    // Node 0 is a device's: a leaf found is never node 0.
    const uint32_t ulLeaf = cTree.ulFindNode(cRemoved);
    // The point comes back only when some device still offers it. Otherwise no slot is inserted
    // and the saved flags are applied as they are.
    const bool bReturned = ulLeaf != 0 && cTree.pcGetNode(ulLeaf)->m_ulNodeType == CTargetTreeNode<TTarget>::TARGET;
    // Flags {1, 1, 0, 1} with the leaf back at node 2 become {1, 1, 0, 0, 1}, so the nodes behind
    // it keep their own flags. A leaf index equal to the size appends; a larger one would put the
    // iterator past the end.
    if (bReturned && ulLeaf <= cShown.size())
        cShown.insert(cShown.begin() + ulLeaf, false);
    vApplyShownNodes(cTree, cShown);
    if (bReturned)
    {
        // True for a shown target node with the removed point's object code, which tells that the
        // points around the leaf are open in the tree.
        const auto fnShownNeighbour = [&](uint32_t ulNode)
        {
            // Needed for ulLeaf + 1 when the leaf is the last node. ulLeaf - 1 cannot wrap, since
            // bReturned rules out node 0.
            if (ulNode >= cTree.ulGetNodeCount())
                return false;
            const CTargetTreeNode<TTarget>& cNode = *cTree.pcGetNode(ulNode);
            return cNode.m_ulNodeType == CTargetTreeNode<TTarget>::TARGET &&
                   cNode.m_cTarget.m_lObjectCode == cRemoved.m_lObjectCode && cNode.m_bShown;
        };
        // Must follow vApplyShownNodes, which restores the neighbours' shown flags that are read
        // here and gives the leaf its placeholder false. With no shown neighbour of the same
        // object code the leaf stays hidden.
        cTree.vSetNodeVisible(ulLeaf, fnShownNeighbour(ulLeaf - 1) || fnShownNeighbour(ulLeaf + 1));
    }
    cTree.vClampScroll();
}
} // namespace

// Gathers into one vector, device by device and then kind by kind: with inputs and outputs asked
// for, both kinds of the first device are requested before the second device is.
std::vector<CGainTarget> CWallPanelTargetLists::cCollectGains(std::initializer_list<uint32_t> cKinds) const
{
    std::vector<CGainTarget> vGains;
    for (const std::unique_ptr<CDevice>& pcDevice : m_pcCore->cGetDevices())
        for (const uint32_t ulKind : cKinds)
            pcDevice->vGetGainList(vGains, ulKind);
    return vGains;
}

// The page list may be null, so the refills go through here. The lists they fill are used without
// such a test and must be set.
void CWallPanelTargetLists::vClampPageList() const
{
    if (m_pcPageList != nullptr)
        m_pcPageList->vClampScroll();
}

void CWallPanelTargetLists::vRefillPresetPair(CDevicePresetListControl& cChosen, CDevicePresetListControl& cAvailable,
                                              const std::vector<CPresetTarget>& vPresets)
{
    cChosen.vClear();
    cAvailable.vClear();
    // The chosen list is filled before the offers are tested, because bContainsPreset looks in it.
    cChosen.m_vecTargets = vPresets;
    std::vector<CPresetTarget> vOffered;
    for (const std::unique_ptr<CDevice>& pcDevice : m_pcCore->cGetDevices())
        pcDevice->vGetPresetList(vOffered);
    // Each preset is tested together with its own device id, and those already chosen are left out
    // of the available list.
    for (const CPresetTarget& cPreset : vOffered)
        if (!cChosen.bContainsPreset(cPreset, cPreset.ulGetDeviceID()))
            cAvailable.vAddPreset(cPreset);
    cChosen.vClampScroll();
    cAvailable.vClampScroll();
}

void CWallPanelTargetLists::vRefillPresetLists(const std::vector<CPresetTarget>& vPresets)
{
    vRefillPresetPair(*m_pcPresetsChosen, *m_pcPresetsAvailable, vPresets);
    vClampPageList();
}

void CWallPanelTargetLists::vRefillTimedPresetLists(const std::vector<CPresetTarget>& vPresets)
{
    vRefillPresetPair(*m_pcTimedPresetsChosen, *m_pcTimedPresetsAvailable, vPresets);
}

// There is no list of available channels here: the entries stand in the vector's order, so the
// selected row is the index that vRemoveVekGainChannel erases.
void CWallPanelTargetLists::vRefillVekGainList(const std::vector<CVekGainTarget>& vChannels)
{
    m_pcVekChannels->vClear();
    for (const CVekGainTarget& cChannel : vChannels)
        m_pcVekChannels->vAddEntry(cChannel);
    m_pcVekChannels->vClampScroll();
    vClampPageList();
}

void CWallPanelTargetLists::vRefillVekSourceSelectLists(const std::vector<CVekSourceState>& vStates)
{
    m_pcVekStates->vClear();
    m_pcVekSources->vClear();
    // Both lists get the same entries: the source list is given every state, not just the selected
    // one.
    for (const CVekSourceState& cState : vStates)
    {
        m_pcVekStates->vAddEntry(cState);
        m_pcVekSources->vAddEntry(cState);
    }
    // Removing states can leave the row past the end: row 2 with two states left goes back to 0.
    // With no states it is 0 as well, so users of the row still compare it with the vector's size.
    if (m_pcVekStates->m_ulSelectedRow >= vStates.size())
        m_pcVekStates->vSetSelectedRow(0);
    m_pcVekStates->vClampScroll();
    m_pcVekSources->vClampScroll();
    vClampPageList();
}

void CWallPanelTargetLists::vRefillGainLists(const std::vector<CGainTarget>& vGains)
{
    // The refill alone leaves the offered leaves hidden; callers that want to keep open nodes open
    // go through the tree helpers.
    vRefillTree<CGainTarget>(*m_pcGainsChosen, *m_pcGainsAvailable, vGains, cCollectGains({ALL_GAINS}));
    vClampPageList();
}

void CWallPanelTargetLists::vRefillMuteLists(const std::vector<CMuteTarget>& vMutes)
{
    std::vector<CMuteTarget> vOffered;
    for (const std::unique_ptr<CDevice>& pcDevice : m_pcCore->cGetDevices())
        pcDevice->vGetMuteList(vOffered);
    vRefillTree<CMuteTarget>(*m_pcMutesChosen, *m_pcMutesAvailable, vMutes, vOffered);
    vClampPageList();
}

void CWallPanelTargetLists::vRefreshGainLists(const std::vector<CGainTarget>& vGains)
{
    // For a refresh without an edit. The refill is handed over as a function so that vRefreshTree
    // can save the shown nodes before it and restore them after it.
    vRefreshTree<CGainTarget>(*m_pcGainsAvailable, [&] { vRefillGainLists(vGains); });
}

void CWallPanelTargetLists::vRefreshMuteLists(const std::vector<CMuteTarget>& vMutes)
{
    vRefreshTree<CMuteTarget>(*m_pcMutesAvailable, [&] { vRefillMuteLists(vMutes); });
}

void CWallPanelTargetLists::vRefillSourceSelectLists(const std::vector<CGainTarget>& vOutputs,
                                                     const std::vector<CSourceListEntry>& vStates)
{
    // All four gain lists and the state list are emptied first, since what is offered depends on
    // the outputs and on the selected state, and either may have changed.
    for (CDeviceGainListControl* pcList :
         {m_pcOutputsChosen, m_pcOutputsAvailable, m_pcSourcesChosen, m_pcSourcesAvailable})
        pcList->vClear();
    m_pcStates->vClear();
    m_pcOutputsChosen->m_vecTargets = vOutputs;
    for (const CSourceListEntry& cState : vStates)
        m_pcStates->vAddEntry(cState);
    // The row must be valid before it indexes vStates below. A row past the last state falls back
    // to the first.
    if (m_pcStates->m_ulSelectedRow >= vStates.size())
        m_pcStates->vSetSelectedRow(0);
    // Sources belong to a state, so without states both source lists stay empty.
    if (!vStates.empty())
        m_pcSourcesChosen->m_vecTargets = vStates[m_pcStates->m_ulSelectedRow].m_vGains;
    // Relies on the chosen outputs being in place already, as those are left out of the offer.
    for (const CGainTarget& cOutput : cCollectGains({OUTPUT_GAINS}))
        if (!m_pcOutputsChosen->bContainsGain(cOutput))
            m_pcOutputsAvailable->vAddGain(cOutput);
    // A cross-point is offered when the selected state lacks it and it feeds a chosen output,
    // meaning the same MAC and the same m_lChannel. A chosen output on channel 3 brings in that
    // device's cross-points with channel 3, but not those with channel 4.
    if (!vStates.empty())
        for (const CGainTarget& cPoint : cCollectGains({CROSSPOINTS}))
            if (!m_pcSourcesChosen->bContainsGain(cPoint))
                for (const CGainTarget& cOutput : vOutputs)
                    if (bMACAddressesEqual(cOutput.m_cMAC, cPoint.m_cMAC) && cOutput.m_lChannel == cPoint.m_lChannel)
                        m_pcSourcesAvailable->vAddGain(cPoint);
    // The lists have different types, so the initializer list names their common base.
    for (CScrollableListControl* pcList : std::initializer_list<CScrollableListControl*>{
             m_pcOutputsChosen, m_pcOutputsAvailable, m_pcStates, m_pcSourcesChosen, m_pcSourcesAvailable})
        pcList->vClampScroll();
    vClampPageList();
}

void CWallPanelTargetLists::vRefillSourceSelectLists(const std::vector<CGainTarget>& vOutputs,
                                                     const std::vector<CSourceListEntry>& vStates,
                                                     uint32_t ulSelectedState)
{
    // Set before the other overload runs, which reads this row to pick the state whose sources it
    // shows and resets it when it is out of range.
    m_pcStates->m_ulSelectedRow = ulSelectedState;
    vRefillSourceSelectLists(vOutputs, vStates);
}

// Works for a panel that has only some of these lists, since null ones are skipped.
void CWallPanelTargetLists::vClampLists() const
{
    for (CScrollableListControl* pcList : std::initializer_list<CScrollableListControl*>{
             m_pcPresetsChosen, m_pcPresetsAvailable, m_pcGainsChosen, m_pcGainsAvailable, m_pcMutesChosen,
             m_pcMutesAvailable, m_pcOutputsChosen, m_pcOutputsAvailable, m_pcStates, m_pcSourcesChosen,
             m_pcSourcesAvailable, m_pcMetersChosen, m_pcMetersAvailable, m_pcTimedPresetsChosen,
             m_pcTimedPresetsAvailable, m_pcVekChannels, m_pcVekStates, m_pcVekSources, m_pcPageList})
        if (pcList != nullptr)
            pcList->vClampScroll();
}

void CWallPanelTargetLists::vRefillMeterLists(const std::vector<CGainTarget>& vMeters)
{
    m_pcMetersChosen->vClear();
    m_pcMetersAvailable->vClear();
    m_pcMetersChosen->m_vecTargets = vMeters;
    // Meters are offered on inputs and outputs only; cross-points are not asked for.
    for (const CGainTarget& cMeter : cCollectGains({INPUT_GAINS, OUTPUT_GAINS}))
        if (!m_pcMetersChosen->bContainsGain(cMeter))
            m_pcMetersAvailable->vAddGain(cMeter);
    m_pcMetersChosen->vClampScroll();
    m_pcMetersAvailable->vClampScroll();
    vClampPageList();
}

void CWallPanelTargetLists::vAddPreset(std::vector<CPresetTarget>& vPresets)
{
    if (!bHasRows(m_pcPresetsAvailable))
        return;
    // Read before the refill, which clears the list that holds the selection.
    vPresets.push_back(m_pcPresetsAvailable->cGetSelectedPreset());
    vRefillPresetLists(vPresets);
}

void CWallPanelTargetLists::vRemovePreset(std::vector<CPresetTarget>& vPresets)
{
    if (!bHasRows(m_pcPresetsChosen))
        return;
    // The chosen list was filled from this vector in order, so its row is the index to erase.
    vEraseAt(vPresets, m_pcPresetsChosen->m_ulSelectedRow);
    vRefillPresetLists(vPresets);
}

void CWallPanelTargetLists::vAddOutput(std::vector<CGainTarget>& vOutputs, const std::vector<CSourceListEntry>& vStates)
{
    if (!bHasRows(m_pcOutputsAvailable))
        return;
    // The states stay as they are, but the refill now also offers the cross-points into the new
    // output.
    vOutputs.push_back(m_pcOutputsAvailable->cGetSelectedGain());
    vRefillSourceSelectLists(vOutputs, vStates);
}

void CWallPanelTargetLists::vRemoveOutput(std::vector<CGainTarget>& vOutputs, std::vector<CSourceListEntry>& vStates)
{
    const uint32_t ulRow = m_pcOutputsChosen->m_ulSelectedRow;
    // The row is checked against the vector as well, because it indexes vOutputs directly below
    // instead of going through vEraseAt.
    if (!bHasRows(m_pcOutputsChosen) || ulRow >= vOutputs.size())
        return;
    // A source is a cross-point into an output: it goes with its output.
    const CGainTarget cOutput = vOutputs[ulRow];
    // Every state is swept, not just the selected one. Removing a device's output on channel 2
    // drops that device's sources with channel 2 from each state; sources with channel 2 and
    // another MAC stay.
    for (CSourceListEntry& cState : vStates)
        std::erase_if(
            cState.m_vGains, [&](const CGainTarget& cSource)
            { return bMACAddressesEqual(cSource.m_cMAC, cOutput.m_cMAC) && cSource.m_lChannel == cOutput.m_lChannel; });
    // Erased before the refill, so that the output is offered again and its cross-points no longer
    // are.
    vEraseAt(vOutputs, ulRow);
    vRefillSourceSelectLists(vOutputs, vStates);
}

void CWallPanelTargetLists::vAddMeter(std::vector<CGainTarget>& vMeters)
{
    if (!bHasRows(m_pcMetersAvailable))
        return;
    vMeters.push_back(m_pcMetersAvailable->cGetSelectedGain());
    vRefillMeterLists(vMeters);
}

void CWallPanelTargetLists::vRemoveMeter(std::vector<CGainTarget>& vMeters)
{
    if (!bHasRows(m_pcMetersChosen))
        return;
    vEraseAt(vMeters, m_pcMetersChosen->m_ulSelectedRow);
    vRefillMeterLists(vMeters);
}

// The same test that vAddGain makes, so it tells beforehand whether an add would do anything.
bool CWallPanelTargetLists::bIsGainLeafSelected() const
{
    return bIsLeafSelected<CGainTarget>(*m_pcGainsAvailable);
}

bool CWallPanelTargetLists::bIsMuteLeafSelected() const
{
    return bIsLeafSelected<CMuteTarget>(*m_pcMutesAvailable);
}

void CWallPanelTargetLists::vAddGain(std::vector<CGainTarget>& vGains)
{
    // The lambda holds the vector by reference, so the refill sees the point that vAddLeaf has
    // pushed just before.
    vAddLeaf<CGainTarget>(*m_pcGainsAvailable, vGains, [&] { vRefillGainLists(vGains); });
}

void CWallPanelTargetLists::vAddMute(std::vector<CMuteTarget>& vMutes)
{
    vAddLeaf<CMuteTarget>(*m_pcMutesAvailable, vMutes, [&] { vRefillMuteLists(vMutes); });
}

void CWallPanelTargetLists::vRemoveGain(std::vector<CGainTarget>& vGains)
{
    // The refill must rebuild both the list and the tree from the shortened vector, as vRemoveLeaf
    // then looks for the removed point in the new tree.
    vRemoveLeaf<CGainTarget>(*m_pcGainsChosen, *m_pcGainsAvailable, vGains, [&] { vRefillGainLists(vGains); });
}

void CWallPanelTargetLists::vRemoveMute(std::vector<CMuteTarget>& vMutes)
{
    vRemoveLeaf<CMuteTarget>(*m_pcMutesChosen, *m_pcMutesAvailable, vMutes, [&] { vRefillMuteLists(vMutes); });
}

void CWallPanelTargetLists::vAddState(const std::vector<CGainTarget>& vOutputs, std::vector<CSourceListEntry>& vStates)
{
    // At the limit nothing changes, and the lists are not refilled either.
    if (vStates.size() >= m_ulMaxStates)
        return;
    // The name is built from the size before the push, and the state starts without sources.
    vStates.push_back({strNewStateName(vStates.size()), {}});
    vRefillSourceSelectLists(vOutputs, vStates);
}

void CWallPanelTargetLists::vRemoveState(const std::vector<CGainTarget>& vOutputs,
                                         std::vector<CSourceListEntry>& vStates)
{
    if (!bHasRows(m_pcStates))
        return;
    // Takes the state's sources with it. If the last row was selected, the refill moves the
    // selection to the first state.
    vEraseAt(vStates, m_pcStates->m_ulSelectedRow);
    vRefillSourceSelectLists(vOutputs, vStates);
}

void CWallPanelTargetLists::vAddSource(const std::vector<CGainTarget>& vOutputs, std::vector<CSourceListEntry>& vStates)
{
    const uint32_t ulState = m_pcStates->m_ulSelectedRow;
    // A source needs a state to go into and an offered cross-point to take. The last test guards
    // the index into vStates.
    if (!bHasRows(m_pcStates) || !bHasRows(m_pcSourcesAvailable) || ulState >= vStates.size())
        return;
    // Goes into the selected state only, so the same cross-point can still be added to the others.
    vStates[ulState].m_vGains.push_back(m_pcSourcesAvailable->cGetSelectedGain());
    vRefillSourceSelectLists(vOutputs, vStates);
}

void CWallPanelTargetLists::vRemoveSource(const std::vector<CGainTarget>& vOutputs,
                                          std::vector<CSourceListEntry>& vStates)
{
    const uint32_t ulState = m_pcStates->m_ulSelectedRow;
    if (!bHasRows(m_pcSourcesChosen) || !bHasRows(m_pcStates) || ulState >= vStates.size())
        return;
    // Two rows are in play: the state's row picks the vector, and the source's row picks the entry
    // in it, which matches because the chosen list is a copy of that state's gains.
    vEraseAt(vStates[ulState].m_vGains, m_pcSourcesChosen->m_ulSelectedRow);
    vRefillSourceSelectLists(vOutputs, vStates);
}

void CWallPanelTargetLists::vAddTimedPreset(std::vector<CPresetTarget>& vPresets)
{
    if (!bHasRows(m_pcTimedPresetsAvailable))
        return;
    // Works like vAddPreset, but on the timed pair of lists, whose refill leaves the page list
    // alone.
    vPresets.push_back(m_pcTimedPresetsAvailable->cGetSelectedPreset());
    vRefillTimedPresetLists(vPresets);
}

void CWallPanelTargetLists::vRemoveTimedPreset(std::vector<CPresetTarget>& vPresets)
{
    if (!bHasRows(m_pcTimedPresetsChosen))
        return;
    vEraseAt(vPresets, m_pcTimedPresetsChosen->m_ulSelectedRow);
    vRefillTimedPresetLists(vPresets);
}

void CWallPanelTargetLists::vAddVekGainChannel(std::vector<CVekGainTarget>& vChannels)
{
    // No list offers channels to choose from, so a default entry is appended, with no upper limit
    // here.
    vChannels.emplace_back();
    vRefillVekGainList(vChannels);
}

void CWallPanelTargetLists::vRemoveVekGainChannel(std::vector<CVekGainTarget>& vChannels)
{
    // No test for an empty list is needed, as vEraseAt ignores a row that the vector does not
    // hold.
    vEraseAt(vChannels, m_pcVekChannels->m_ulSelectedRow);
    vRefillVekGainList(vChannels);
}

void CWallPanelTargetLists::vAddVekState(std::vector<CVekSourceState>& vStates)
{
    // Unlike vAddState, reaching the limit skips only the push: the selection still goes to the
    // first state and the lists are refilled.
    if (vStates.size() < m_ulMaxStates)
        vStates.push_back({strNewStateName(vStates.size()), {}});
    m_pcVekStates->vSetSelectedRow(0);
    vRefillVekSourceSelectLists(vStates);
}

void CWallPanelTargetLists::vRemoveVekState(std::vector<CVekSourceState>& vStates)
{
    if (!bHasRows(m_pcVekStates))
        return;
    // The selected row is used here before the next line resets it to 0; the other way round the
    // first state would be erased.
    vEraseAt(vStates, m_pcVekStates->m_ulSelectedRow);
    m_pcVekStates->vSetSelectedRow(0);
    vRefillVekSourceSelectLists(vStates);
}

void CWallPanelTargetLists::vAddVekSource(std::vector<CVekSourceState>& vStates)
{
    const uint32_t ulState = m_pcVekStates->m_ulSelectedRow;
    // Also covers an empty vector, where every row is out of range and there is no state to take a
    // source.
    if (ulState >= vStates.size())
        return;
    // Appends a source with preset values to the selected state, since no list offers Vek sources
    // to pick from.
    vStates[ulState].m_vSources.push_back(CVekSourceTarget{{}, {}, 1, 0});
    vRefillVekSourceSelectLists(vStates);
}

void CWallPanelTargetLists::vRemoveVekSource(std::vector<CVekSourceState>& vStates)
{
    const uint32_t ulState = m_pcVekStates->m_ulSelectedRow;
    if (ulState >= vStates.size())
        return;
    // A row beyond the state's sources erases nothing, and the lists are refilled all the same.
    vEraseAt(vStates[ulState].m_vSources, m_pcVekSources->m_ulSelectedRow);
    vRefillVekSourceSelectLists(vStates);
}
