// What each page shows, worked out afresh from the device at every page switch and refresh: the editor of the
// selected pane's kind, the schedule of an enabled timed preset, the network fields behind "Advanced".
#include "panels/wallpanels/CVybControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDeviceMuteListControl.h"
#include "controls/CDeviceMuteTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CImageControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CTextControl.h"
#include "controls/CUserListControl.h"
#include "controls/CVekGainInfoListControl.h"
#include "controls/CVekSourceListControls.h"
#include "controls/CVybTimedPresetListControl.h"
#include "controls/CWallPanelPageListControls.h"
#include "devices/wallpanels/CVybDevice.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace
{
// Kinds count from 1 to 7, so loops over them start at 1 and run up to and including this value,
// and kind k has its swatch at index k - 1.
constexpr uint32_t PANE_KINDS = 7;

// Null entries are skipped, so a caller may list a control pointer without checking it first.
void vSetVisible(std::initializer_list<CBaseControl*> cControls, bool bVisible)
{
    for (CBaseControl* pcControl : cControls)
        if (pcControl != nullptr)
            pcControl->vSetVisible(bVisible);
}

// What the page needs from the selected pane, copied out under the device lock so that the
// controls can be handled once the lock is gone.
struct CSelectedPane
{
    uint32_t ulKind;
    CXPColour cColour;
};
} // namespace

// A page hides its controls through the same function that shows them, with bShow false. A page
// number other than these three has nothing to work out and changes nothing.
void CVybControlPanel::vShowGroup(uint32_t ulPage, bool bShow)
{
    if (ulPage == PAGE_PANES)
        vShowPaneControls(bShow);
    else if (ulPage == PAGE_TIMED_PRESETS)
        vShowTimedPresetControls(bShow);
    else if (ulPage == PAGE_SETTINGS)
        vShowSettingsControls(bShow);
}

// The vector is built from the member pointers at each call. An unknown kind gives an empty one,
// so a loop over it does nothing.
std::vector<CBaseControl*> CVybControlPanel::vecPaneGroup(uint32_t ulKind) const
{
    switch (ulKind)
    {
    case 1:
        return {m_pcPresetsRecalledList, m_pcPresetsAvailableList, m_pcAddPresetButton, m_pcRemovePresetButton,
                m_pcPresetPaneColourButton};
    case 2:
        return {m_pcGainsChangedList,          m_pcGainsAvailableTree,  m_pcAddGainButton,
                m_pcRemoveGainButton,          m_pcMinGainText,         m_pcMaxGainText,
                m_pcDisplayOffsetText,         m_pcGainIncrementCombo,  m_pcDisplayAsPercentageCheckBox,
                m_pcMinimumValueMutesCheckBox, m_pcGainPaneColourButton};
    case 3:
        return {m_pcMutesChangedList, m_pcMutesAvailableTree, m_pcAddMuteButton, m_pcRemoveMuteButton,
                m_pcRoutingPaneColourButton};
    case 4:
        return {m_pcOutputsList,        m_pcOutputsAvailableList, m_pcAddOutputButton,
                m_pcRemoveOutputButton, m_pcSourcesEnabledList,   m_pcSourcesAvailableList,
                m_pcAddSourceButton,    m_pcRemoveSourceButton,   m_pcSourceSelectStatesList,
                m_pcAddStateButton,     m_pcRemoveStateButton,    m_pcSourcePaneColourButton};
    case 5:
    {
        std::vector<CBaseControl*> vecGroup;
        // Each command entry brings seven controls of its own, while the colour button serves the
        // whole pane and is added once after the loop.
        for (uint32_t ulEntry = 0; ulEntry < IP_COMMANDS; ++ulEntry)
            vecGroup.insert(vecGroup.end(), {m_pcIpCommandEnableCheckBoxes[ulEntry], m_pcIpCommandFormatCombos[ulEntry],
                                             m_pcIpCommandProtocolCombos[ulEntry], m_pcIpCommandAddressTexts[ulEntry],
                                             m_pcIpCommandPortTexts[ulEntry], m_pcIpCommandTexts[ulEntry],
                                             m_pcIpCommandNameTexts[ulEntry]});
        vecGroup.push_back(m_pcIpCommandPaneColourButton);
        return vecGroup;
    }
    case 6:
        return {m_pcVekGainIncrementCombo, m_pcVekDisplayAsPercentageCheckBox,
                m_pcVekSubzoneCheckBox,    m_pcVekGainPaneColourButton,
                m_pcVekGainInfoList,       m_pcAddVekChannelButton,
                m_pcRemoveVekChannelButton};
    case 7:
        return {m_pcAddVekSourceButton,   m_pcRemoveVekSourceButton,     m_pcVekStatesList,       m_pcAddVekStateButton,
                m_pcRemoveVekStateButton, m_pcVekSourcePaneColourButton, m_pcVekChannelSourceList};
    default:
        return {};
    }
}

CButtonControl* CVybControlPanel::pcPaneSwatch(uint32_t ulKind) const
{
    // The order must follow the kinds in vecPaneGroup: kind 4 reads index 3, the source pane's
    // button. The range test comes before the subtraction is used, so kinds 0 and 8 give nullptr
    // instead of an index outside the array.
    const std::array<CButtonControl*, PANE_KINDS> apcSwatches = {
        m_pcPresetPaneColourButton,   m_pcGainPaneColourButton,      m_pcRoutingPaneColourButton,
        m_pcSourcePaneColourButton,   m_pcIpCommandPaneColourButton, m_pcVekGainPaneColourButton,
        m_pcVekSourcePaneColourButton};
    return ulKind >= 1 && ulKind <= PANE_KINDS ? apcSwatches[ulKind - 1] : nullptr;
}

void CVybControlPanel::vShowPaneControls(bool bShow)
{
    vSetVisible({m_pcPaneList, m_pcAddPaneButton, m_pcRemovePaneButton}, bShow);
    // Shown by no kind: the Vek panes keep their display offset and the second flag the panel does not use.
    vSetVisible({m_pcVekDisplayOffsetText, m_pcVekMinimumValueMutesCheckBox}, false);
    std::optional<CSelectedPane> oPane;
    {
        // The pane pointer is used only inside this block, while the lock keeps the pane in place.
        // Kind and colour leave it as copies.
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        if (const CVybItemData* pcPane = m_pcDevice->pcGetSelectedPane())
            oPane = CSelectedPane{pcPane->ulGetItemType(), pcPane->m_cColour};
    }
    // With no pane selected there is nothing to edit, so all seven groups are hidden even when the
    // page itself is shown.
    if (!oPane)
    {
        for (uint32_t ulKind = 1; ulKind <= PANE_KINDS; ++ulKind)
            for (CBaseControl* pcControl : vecPaneGroup(ulKind))
                vSetVisible({pcControl}, false);
        return;
    }
    if (oPane->ulKind < 1 || oPane->ulKind > PANE_KINDS)
        return;
    // The lists are filled before their group turns visible. This also runs when the page is being
    // hidden.
    vRefreshPaneLists(oPane->ulKind);
    // Every group is visited, not just the selected one, so that the editor of the pane selected
    // before goes away. With kind 4 selected and bShow true, group 4 is shown and groups 1 to 3
    // and 5 to 7 are hidden; with bShow false all seven are hidden.
    for (uint32_t ulKind = 1; ulKind <= PANE_KINDS; ++ulKind)
        for (CBaseControl* pcControl : vecPaneGroup(ulKind))
            vSetVisible({pcControl}, bShow && ulKind == oPane->ulKind);
    if (CButtonControl* pcSwatch = pcPaneSwatch(oPane->ulKind))
        pcSwatch->m_cButtonColour = oPane->cColour;
}

void CVybControlPanel::vShowTimedPresetControls(bool bShow)
{
    vSetVisible({m_pcTimedPresetList}, bShow);
    // Stays false while the page is being hidden, which hides the schedule controls below without
    // reading the device.
    bool bEnabled = false;
    if (bShow)
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        // A selection past the end reads the last timed preset, so the index stays inside the
        // array.
        const uint32_t ulSelected = std::min(m_pcDevice->m_ulSelectedTimedPreset, CVybDevice::NUM_TIMED_PRESETS - 1);
        // Bit 0 alone decides: flags of 5 (binary 101) count as enabled, flags of 4 (binary 100)
        // do not.
        bEnabled = (m_pcDevice->m_acTimedPresets[ulSelected].m_ucScheduleFlags & 1) != 0;
    }
    vSetVisible({m_pcTimedPresetsRecalledList, m_pcTimedPresetsAvailableList, m_pcAddRecalledPresetButton,
                 m_pcRemoveRecalledPresetButton, m_pcTimedPresetHourText, m_pcTimedPresetMinuteText},
                bEnabled);
    for (CCheckBoxControl* pcDay : m_pcTimedPresetDayCheckBoxes)
        vSetVisible({pcDay}, bEnabled);
    // The lists are refilled only when they have just been made visible.
    if (bEnabled)
        vRefreshTimedPresetLists();
}

void CVybControlPanel::vShowSettingsControls(bool bShow)
{
    vSetVisible({m_pcLockButton, m_pcSetScreensaverButton, m_pcSetLogoButton, m_pcAddUserButton, m_pcRemoveUserButton,
                 m_pcUserList, m_pcOrientationLeftButton, m_pcOrientationVerticalButton, m_pcOrientationRightButton,
                 m_pcScreensaverTimeoutText, m_pcDisplayOffTimeoutText, m_pcBezelOffTimeoutText,
                 m_pcBezelFollowsPaneCheckBox, m_pcBezelColourButton, m_pcDaylightSavingsCheckBox,
                 m_pcDaylightSavingsRegionCombo, m_pcAdvancedButton, m_pcIpAddressText},
                bShow);
    // These need both the page and the advanced setting, while the address text above follows the
    // page alone.
    vSetVisible({m_pcDhcpCheckBox, m_pcSubnetMaskText, m_pcApplyButton}, bShow && m_pcDevice->bIsAdvancedEnabled());
    if (bShow)
        m_pcUserList->vClampScroll();
}

void CVybControlPanel::vRefresh()
{
    {
        // The lock covers just this block. The page functions above take the same device lock
        // themselves, so it is released before the page is set again.
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        const bool bOnline = m_pcDevice->m_bOnline;
        const bool bService = m_pcDevice->m_bCalibrationShown;
        m_pcLockButton->m_strText = m_pcDevice->bIsLocked() ? "Unlock Device" : "Lock Device";
        m_pcUpgradeFirmwareButton->vSetVisible(bOnline && m_pcDevice->bIsFirmwareUpdateAvailable());
        // The offset counts in both directions, so a clock that is ahead and one that is behind
        // both bring up the button. The service flag shows it even when the device is offline.
        m_pcSetDeviceTimeButton->vSetVisible(
            (bOnline && std::abs(m_pcDevice->m_lClockOffset.load()) > CLOCK_TOLERANCE) || bService);
        vSetVisible({m_pcSetEveFileButton, m_pcSetRtcFreqButton, m_pcRtcFreqText}, bService);
        m_pcBezelColourButton->m_cButtonColour = CXPColour::cFromARGB(m_pcDevice->m_cDeviceInfo.ulGetBezelColour());
    }
    // Setting the page that is already current works out its controls again from the device.
    vSetPage(m_ulCurrentPage);
}

// Both flags are read and cleared in one locked step, so each request takes one colour: a second
// call without a new request changes nothing.
void CVybControlPanel::vSetColour(uint32_t ulARGB)
{
    bool bPane = false;
    bool bBezel = false;
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        bPane = std::exchange(m_pcDevice->m_bPickingPaneColour, false);
        bBezel = std::exchange(m_pcDevice->m_bPickingBezelColour, false);
    }
    // The pane goes first. If both flags were set, the bezel's request is dropped, since its flag
    // is already cleared. The setters are called after the lock is released.
    if (bPane)
        m_pcDevice->vSetSelectedPaneColour(ulARGB);
    else if (bBezel)
        m_pcDevice->vSetBezelColour(ulARGB);
}
