// What the device asks of the editor for the buttons that move targets between the selected page and the lists
// of what the devices offer. The page is edited as a copy outside the device's mutex, since the lists ask every
// device for its targets, and goes back only into the slot it came from, whole or not at all.
#include "panels/wallpanels/CGirControlPanel.h"

#include "controls/CBaseControl.h"
#include "controls/CScrollableListControl.h"
#include "core/UserInterfaceBridge.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/GirPageRecord.h"
#include "devices/wallpanels/WallPanelRecordIO.h"

#include <mutex>

// Works on a clone of the selected page: copied under the lock, edited by fnEdit with the lock
// released, put back under a second lock. Nothing happens when no page is selected or the page is
// not of class T, so a button of one kind's editor cannot alter a page of another kind.
template <typename T> void CGirControlPanel::vEditItem(const std::function<void(T&)>& fnEdit)
{
    uint32_t ulSlot = 0;
    std::unique_ptr<CGirItemData> pcCopy = pcCopySelectedItem(ulSlot);
    // A null copy casts to null too, so the one test below covers both an empty selection and the
    // wrong kind. Past it, ulSlot is known to be below MAX_PAGES.
    auto* pcItem = dynamic_cast<T*>(pcCopy.get());
    if (pcItem == nullptr)
        return;
    // The record's bytes serve as the comparison of two pages. Both builds use the same ulSlot, so
    // a difference can only come from the page itself.
    const std::vector<uint8_t> vecBefore = GirPageRecord::vecBuild(*pcItem, ulSlot);
    fnEdit(*pcItem);
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    // A page the panel sent meanwhile wins.
    const std::unique_ptr<CGirItemData>& pcNow = m_pcDevice->m_apcPages[ulSlot];
    // If the slot was emptied or its bytes changed during the edit, the edit is dropped without a
    // message. The slot is the one copied from, so a selection that moved meanwhile does not
    // redirect the result.
    if (pcNow != nullptr && GirPageRecord::vecBuild(*pcNow, ulSlot) == vecBefore)
        m_pcDevice->m_apcPages[ulSlot] = std::move(pcCopy);
}

// The size is measured before fnEdit runs and only a size above the limit refuses: a page of
// exactly MAX_EDITED_SIZE still takes one more target. After a refusal vEditItem puts the
// unchanged clone back, which leaves the page's content as it was.
template <typename T> void CGirControlPanel::vGrowItem(const char* pchRefusal, const std::function<void(T&)>& fnEdit)
{
    vEditItem<T>(
        [&](T& cItem)
        {
            // This runs as vEditItem's fnEdit, before its second lock, so the message box does not
            // keep the device's mutex while it is open.
            if (GirPageRecord::ulGetMessageSize(&cItem) > WallPanelRecordIO::MAX_EDITED_SIZE)
                bShowMessageBox(pchRefusal, 0);
            else
                fnEdit(cItem);
        });
}

uint32_t CGirControlPanel::ulGetSelectedGainRow() const
{
    // Control 16 must exist and be a scrollable list: the cast to a reference throws std::bad_cast
    // for another class.
    return dynamic_cast<const CScrollableListControl&>(*pcGetControl(16)).m_ulSelectedRow;
}

void CGirControlPanel::vAddPresetToItem()
{
    vGrowItem<CGirPresetRecallItemData>("Page contains too many presets, cannot add preset",
                                        [this](CGirPresetRecallItemData& cItem)
                                        { m_cTargetLists.vAddPreset(cItem.m_vPresets); });
}

// Removing skips the size test of vGrowItem, so a page already over the limit can still be made
// smaller.
void CGirControlPanel::vRemovePresetFromItem()
{
    vEditItem<CGirPresetRecallItemData>([this](CGirPresetRecallItemData& cItem)
                                        { m_cTargetLists.vRemovePreset(cItem.m_vPresets); });
}

void CGirControlPanel::vAddGainToItem()
{
    vGrowItem<CGirGainChangeItemData>("Page contains too many gains, cannot add gain",
                                      [this](CGirGainChangeItemData& cItem)
                                      { m_cTargetLists.vAddGain(cItem.m_vGains); });
}

void CGirControlPanel::vRemoveGainFromItem()
{
    vEditItem<CGirGainChangeItemData>([this](CGirGainChangeItemData& cItem)
                                      { m_cTargetLists.vRemoveGain(cItem.m_vGains); });
}

void CGirControlPanel::vAddMuteToItem()
{
    vGrowItem<CGirRoutingChangeItemData>("Page contains too many routing points, cannot add mute",
                                         [this](CGirRoutingChangeItemData& cItem)
                                         { m_cTargetLists.vAddMute(cItem.m_vMutes); });
}

void CGirControlPanel::vRemoveMuteFromItem()
{
    vEditItem<CGirRoutingChangeItemData>([this](CGirRoutingChangeItemData& cItem)
                                         { m_cTargetLists.vRemoveMute(cItem.m_vMutes); });
}

// Outputs, states and sources share one limit, since the whole page's size is measured: a page
// filled up by its states refuses another output as well.
void CGirControlPanel::vAddOutputToItem()
{
    vGrowItem<CGirSourceSelectItemData>("Page contains too many active sources, cannot add output",
                                        [this](CGirSourceSelectItemData& cItem)
                                        { m_cTargetLists.vAddOutput(cItem.m_vOutputs, cItem.m_vStates); });
}

void CGirControlPanel::vRemoveOutputFromItem()
{
    vEditItem<CGirSourceSelectItemData>([this](CGirSourceSelectItemData& cItem)
                                        { m_cTargetLists.vRemoveOutput(cItem.m_vOutputs, cItem.m_vStates); });
}

void CGirControlPanel::vAddStateToItem()
{
    vGrowItem<CGirSourceSelectItemData>("Page contains too many active sources, cannot add pages state",
                                        [this](CGirSourceSelectItemData& cItem)
                                        { m_cTargetLists.vAddState(cItem.m_vOutputs, cItem.m_vStates); });
}

void CGirControlPanel::vRemoveStateFromItem()
{
    vEditItem<CGirSourceSelectItemData>([this](CGirSourceSelectItemData& cItem)
                                        { m_cTargetLists.vRemoveState(cItem.m_vOutputs, cItem.m_vStates); });
}

void CGirControlPanel::vAddSourceToState()
{
    vGrowItem<CGirSourceSelectItemData>("Page contains too many active sources, cannot add source",
                                        [this](CGirSourceSelectItemData& cItem)
                                        { m_cTargetLists.vAddSource(cItem.m_vOutputs, cItem.m_vStates); });
}

void CGirControlPanel::vRemoveSourceFromState()
{
    vEditItem<CGirSourceSelectItemData>([this](CGirSourceSelectItemData& cItem)
                                        { m_cTargetLists.vRemoveSource(cItem.m_vOutputs, cItem.m_vStates); });
}
