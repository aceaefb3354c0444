// What the editor shows: the storage devices of the document, the control list while a basic page is selected,
// and the editing controls of the selected control's kind with its colour and its lists of targets.
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CRemoteBasicPageListControl.h"
#include "controls/CRemoteDeviceComboBoxControl.h"
#include "controls/CRemotePageListControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CTextControl.h"
#include "controls/CUserListControl.h"
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"

#include <initializer_list>

namespace
{
// Compared with the page's type, while the four constants below are compared with a control's
// type; that BASIC_PAGE and PRESET_RECALL are both 1 therefore causes no clash.
constexpr uint32_t BASIC_PAGE = 1;
constexpr uint32_t PRESET_RECALL = 1;
constexpr uint32_t GAIN_CHANGE = 2;
constexpr uint32_t SOURCE_SELECT = 4;
constexpr uint32_t METERS = 6;
// Shown for no kind of control.
constexpr uint32_t NEVER = 0;

// Each pointer is dereferenced without a test, so the controls named must already have been made.
void vShow(std::initializer_list<CBaseControl*> cControls, bool bShow)
{
    for (CBaseControl* pcControl : cControls)
        pcControl->vSetVisible(bShow);
}
} // namespace

// Works from the outside in: the storage devices, then the page, then the selected control, and
// last the target lists of that control's kind. Each stage relies on the one before having settled
// what is selected.
void CRemoteFileConfigPanel::vRefreshControls()
{
    std::vector<CDevice*> cStorage;
    m_pcCore->vCollectWallPanelSourceDevices(cStorage);
    // Rebuilt from nothing on each refresh, with the device ID as the item's value, so devices
    // that share a name remain distinct.
    m_pcStorageDeviceCombo->vClearItems();
    for (CDevice* pcDevice : cStorage)
        m_pcStorageDeviceCombo->vAddItem(pcDevice->m_strName, static_cast<int32_t>(pcDevice->m_ulDeviceID));

    CRemoteFileBasePage* pcPage = m_pcCore->pcGetEditedRemotePage();
    for (CScrollableListControl* pcList :
         std::initializer_list<CScrollableListControl*>{m_pcUserList, m_pcPageList, m_pcItemList})
        pcList->vClampScroll();
    const bool bBasicPage = pcPage != nullptr && pcPage->ulGetPageType() == BASIC_PAGE;
    vShow({m_pcItemList, m_pcAddItemButton, m_pcRemoveItemButton}, bBasicPage);
    vUpdateContentHeight();
    if (!bBasicPage)
    {
        // Null matches no kind, so the editing controls of every kind are hidden before leaving.
        vShowItemControls(nullptr);
        return;
    }

    const uint32_t ulCount = pcPage->ulGetNumItems();
    // The cast turns a negative index into a very large one, so it is caught by the same test.
    // With three items, both 3 and -1 become 2; with none, the index becomes 0. This has to happen
    // before the selected item is fetched below.
    if (static_cast<uint32_t>(m_pcCore->lGetSelectedPageItem()) >= ulCount)
        m_pcCore->vSetSelectedPageItem(ulCount == 0 ? 0 : static_cast<int32_t>(ulCount - 1));
    const CRemoteControlItemData* pcItem = pcGetSelectedItem();
    vShowItemControls(pcItem);
    // A missing item gives NEVER, which has no case, so no list is refilled.
    switch (pcItem != nullptr ? pcItem->ulGetItemType() : NEVER)
    {
    case PRESET_RECALL:
        vRefreshPresetLists();
        break;
    case GAIN_CHANGE:
        // Calls the target lists' vRefreshGainLists directly, whereas this class's method of that
        // name goes through vRefillGainLists.
        if (auto* pcGains = dynamic_cast<CRemoteGainChangeItemData*>(pcGetSelectedItem()))
            m_cTargetLists.vRefreshGainLists(pcGains->m_vGains);
        break;
    case SOURCE_SELECT:
        vRefreshSourceSelectLists();
        break;
    case METERS:
        vRefreshMeterLists();
        break;
    default:
        break;
    }
}

void CRemoteFileConfigPanel::vShowItemControls(const CRemoteControlItemData* pcItem)
{
    // A null item counts as kind 0. No control below is shown for 0, so the whole editor is
    // hidden.
    const uint32_t ulKind = pcItem != nullptr ? pcItem->ulGetItemType() : NEVER;
    // A colour button that shows takes the control's colour.
    const auto fnShowColour = [&](CButtonControl* pcButton, uint32_t ulShownFor)
    {
        pcButton->vSetVisible(ulKind == ulShownFor);
        // The item is read only for a button that shows, which needs a matching kind and so an
        // item that is not null. Passing NEVER as the kind would break this.
        if (pcButton->bIsVisible())
            pcButton->m_cButtonColour = pcItem->m_cColour;
    };
    fnShowColour(m_pcPresetControlColourButton, PRESET_RECALL);
    vShow({m_pcPresetsRecalledList, m_pcPresetsAvailableList, m_pcAddPresetButton, m_pcRemovePresetButton},
          ulKind == PRESET_RECALL);
    fnShowColour(m_pcGainControlColourButton, GAIN_CHANGE);
    vShow({m_pcGainsChangedList, m_pcGainsAvailableTree, m_pcAddGainButton, m_pcRemoveGainButton,
           m_pcDisplayAsPercentageCheckBox},
          ulKind == GAIN_CHANGE);
    // These two stay hidden for every kind, gain changes included.
    vShow({m_pcMinimumValueMutesCheckBox, m_pcGainIncrementCombo}, false);
    vShow({m_pcMinGainText, m_pcMaxGainText, m_pcDisplayOffsetText}, ulKind == GAIN_CHANGE);
    fnShowColour(m_pcSourceControlColourButton, SOURCE_SELECT);
    vShow({m_pcOutputsList, m_pcOutputsAvailableList, m_pcAddOutputButton, m_pcRemoveOutputButton,
           m_pcSourcesEnabledList, m_pcSourcesAvailableList, m_pcAddSourceButton, m_pcRemoveSourceButton,
           m_pcSourceSelectStatesList, m_pcAddStateButton, m_pcRemoveStateButton},
          ulKind == SOURCE_SELECT);
    // Meters have no colour button, so only their lists and the add and remove buttons are
    // switched.
    vShow({m_pcMetersVisibleList, m_pcMetersAvailableList, m_pcAddMeterButton, m_pcRemoveMeterButton},
          ulKind == METERS);
}

void CRemoteFileConfigPanel::vRefreshPresetLists()
{
    // The cast guards the call: without a selected control of this kind the lists are left alone.
    // The three methods below work the same way.
    if (auto* pcItem = dynamic_cast<CRemotePresetRecallItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vRefillPresetLists(pcItem->m_vPresets);
}

void CRemoteFileConfigPanel::vRefreshGainLists()
{
    if (auto* pcItem = dynamic_cast<CRemoteGainChangeItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vRefillGainLists(pcItem->m_vGains);
}

void CRemoteFileConfigPanel::vRefreshSourceSelectLists()
{
    // Outputs and states are handed over together, as the sources of a state are cross-points into
    // the control's outputs.
    if (auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vRefillSourceSelectLists(pcItem->m_vOutputs, pcItem->m_vStates);
}

void CRemoteFileConfigPanel::vRefreshMeterLists()
{
    if (auto* pcItem = dynamic_cast<CRemoteMetersItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vRefillMeterLists(pcItem->m_vMeters);
}
