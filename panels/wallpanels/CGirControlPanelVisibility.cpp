// Which controls the editor shows: the lock caption, the network fields that "Advanced" opens, and the editor of
// the selected page's kind with its lists refilled.
#include "panels/wallpanels/CGirControlPanel.h"

#include "controls/CBaseControl.h"
#include "controls/CButtonControl.h"
#include "devices/wallpanels/CGirDevice.h"

#include <array>
#include <initializer_list>
#include <mutex>

namespace
{
// The controls of each page kind's editor, by kind 1 to 4.
const std::array<std::initializer_list<int32_t>, 4> ITEM_EDITORS = {{
    {12, 13, 14, 15},
    {16, 17, 18, 19, 21, 20, 32, 31, 33, 34},
    {22, 23, 24, 25},
    {36, 37, 38, 39, 44, 45, 46, 40, 41, 42, 43},
}};
} // namespace

// Kinds count from 1 and the table from 0: kind 2 shows entry 1, the controls 16 to 34 listed
// there, and hides the other three sets. Kind 0 matches no entry and hides them all. Each code in
// the table must have a control, as the result of the lookup is used unchecked.
void CGirControlPanel::vShowItemEditor(uint32_t ulKind)
{
    for (uint32_t ulEditor = 0; ulEditor < ITEM_EDITORS.size(); ++ulEditor)
        for (const int32_t lCode : ITEM_EDITORS[ulEditor])
            pcGetControl(lCode)->vSetVisible(ulEditor + 1 == ulKind);
}

// Hands the caller a clone of its own, made under the lock, so it can be read or changed after the
// lock is gone. ulSlot is written even when the result is null and may then be out of range, so
// test the pointer before using it.
std::unique_ptr<CGirItemData> CGirControlPanel::pcCopySelectedItem(uint32_t& ulSlot) const
{
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    ulSlot = static_cast<uint32_t>(m_pcDevice->m_lSelectedPage);
    // A negative selection needs no test of its own: -1 becomes 4294967295 in the cast and fails
    // the range check. The range check has to come first, as it guards the array access.
    if (ulSlot >= CGirDevice::MAX_PAGES || m_pcDevice->m_apcPages[ulSlot] == nullptr)
        return nullptr;
    return m_pcDevice->m_apcPages[ulSlot]->pcClone();
}

// Calls fnRefill only when the selected page is of class T; otherwise the lists keep what they
// show. The lock ended inside pcCopySelectedItem, so the refill runs without it.
template <typename T> void CGirControlPanel::vRefillFromItem(const std::function<void(const T&)>& fnRefill)
{
    uint32_t ulSlot = 0;
    const std::unique_ptr<CGirItemData> pcItem = pcCopySelectedItem(ulSlot);
    if (const auto* pcOfKind = dynamic_cast<const T*>(pcItem.get()))
        fnRefill(*pcOfKind);
}

void CGirControlPanel::vRefreshPresetLists()
{
    vRefillFromItem<CGirPresetRecallItemData>([this](const CGirPresetRecallItemData& cItem)
                                              { m_cTargetLists.vRefillPresetLists(cItem.m_vPresets); });
}

void CGirControlPanel::vRefreshGainLists()
{
    vRefillFromItem<CGirGainChangeItemData>([this](const CGirGainChangeItemData& cItem)
                                            { m_cTargetLists.vRefillGainLists(cItem.m_vGains); });
}

void CGirControlPanel::vRefreshMuteLists()
{
    vRefillFromItem<CGirRoutingChangeItemData>([this](const CGirRoutingChangeItemData& cItem)
                                               { m_cTargetLists.vRefillMuteLists(cItem.m_vMutes); });
}

void CGirControlPanel::vRefillSourceSelect(const CGirSourceSelectItemData& cItem)
{
    // The state is copied out in a block of its own so that the lock ends before the lists are
    // refilled.
    int32_t lState = 0;
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        lState = m_pcDevice->m_lSelectedState;
    }
    // Another page selected puts the device back on its first state; the list must not keep the old page's row.
    m_cTargetLists.vRefillSourceSelectLists(cItem.m_vOutputs, cItem.m_vStates, static_cast<uint32_t>(lState));
}

void CGirControlPanel::vRefreshSourceSelectLists()
{
    vRefillFromItem<CGirSourceSelectItemData>([this](const CGirSourceSelectItemData& cItem)
                                              { vRefillSourceSelect(cItem); });
}

void CGirControlPanel::vRefresh()
{
    bool bLocked = false;
    bool bAdvanced = false;
    {
        // Both flags are read under one lock, so they belong together. The block must close before
        // pcCopySelectedItem below, which takes the same mutex itself.
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        bLocked = m_pcDevice->bIsLocked();
        bAdvanced = m_pcDevice->bIsAdvancedEnabled();
    }
    dynamic_cast<CButtonControl&>(*pcGetControl(30)).m_strText = bLocked ? "Unlock Device" : "Lock Device";
    pcGetControl(54)->vSetVisible(true);
    for (const int32_t lCode : {53, 55, 56})
        pcGetControl(lCode)->vSetVisible(bAdvanced);

    uint32_t ulSlot = 0;
    const std::unique_ptr<CGirItemData> pcItem = pcCopySelectedItem(ulSlot);
    if (pcItem == nullptr)
    {
        // With no page selected, every kind's editor is hidden and the lists are left unfilled.
        vShowItemEditor(0);
        return;
    }
    // The kind number picks the controls to show, while the class of the copy picks the lists to
    // refill.
    const uint32_t ulKind = pcItem->ulGetItemType();
    if (const auto* pcPresets = dynamic_cast<const CGirPresetRecallItemData*>(pcItem.get()))
        m_cTargetLists.vRefillPresetLists(pcPresets->m_vPresets);
    else if (const auto* pcGains = dynamic_cast<const CGirGainChangeItemData*>(pcItem.get()))
        m_cTargetLists.vRefreshGainLists(pcGains->m_vGains);
    else if (const auto* pcMutes = dynamic_cast<const CGirRoutingChangeItemData*>(pcItem.get()))
        m_cTargetLists.vRefreshMuteLists(pcMutes->m_vMutes);
    else if (const auto* pcSources = dynamic_cast<const CGirSourceSelectItemData*>(pcItem.get()))
        vRefillSourceSelect(*pcSources);
    else
        return;
    // Shown last, so the editor appears with its lists already holding the selected page's
    // targets.
    vShowItemEditor(ulKind);
}
