// Where every control sits for a panel of W by H design units (840 by 700 at the least): the header along the
// top, the tabs under it, one list per page in the left column with the settings below the users, and the pane
// editors and the schedule sharing the right column down to 11 inside the panel's right and bottom edges.
#include "panels/wallpanels/CVybControlPanel.h"

#include "controls/CBaseControl.h"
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
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CPanelImageSet.h"
#include "panels/wallpanels/WallPanelEditors.h"

#include <algorithm>
#include <cmath>

// Lays the panel out from the view rectangle downwards: the header and tabs come first, the left
// column hangs from the logo and the tabs, the settings hang from the user list, and both right
// column layouts start at the user list's right edge. The steps pass no positions to each other; a
// later one reads the m_cRect that an earlier one has just set, so their order in vSetSize
// matters. A control placed by its corner keeps the size it already has, which lets the same code
// run again at each resize.
int32_t CVybControlPanel::lWidthOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.right - pcControl->m_cRect.left;
}

// Like lWidthOf, this reads through the pointer without a check, so it needs an existing control
// even where the result is only an argument to vPlace, which itself accepts null.
int32_t CVybControlPanel::lHeightOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.bottom - pcControl->m_cRect.top;
}

// Gives a control all four edges, whatever size it had before. A null control is skipped, and the
// rectangle is normalised before the control receives it.
void CVybControlPanel::vPlace(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom)
{
    if (pcControl == nullptr)
        return;
    CXPRect cRect{lLeft, lTop, lRight, lBottom};
    cRect.vNormalise();
    pcControl->vSetRect(cRect);
}

// Moves a control by its top left corner and takes the size from its present rectangle, so the
// size set at creation, or by an earlier vPlace, survives. The null test has to come before
// lWidthOf and lHeightOf read the control.
void CVybControlPanel::vPlaceAt(CBaseControl* pcControl, int32_t lLeft, int32_t lTop)
{
    if (pcControl != nullptr)
        vPlace(pcControl, lLeft, lTop, lLeft + lWidthOf(pcControl), lTop + lHeightOf(pcControl));
}

// Runs the whole layout for a new view size. The header goes first because the left column reads
// the logo and the Panes tab, and the left column goes before the other three because they read
// the user list's edges.
void CVybControlPanel::vSetSize(const CXPRect& cViewRect)
{
    vPlaceHeader(cViewRect);
    vPlaceLeftColumn(cViewRect.bottom);
    vPlaceSettings();
    // The right column ends 11 units inside the view: at a scale of one, a view of 840 by 700
    // gives a right edge of 829 and a bottom of 689. The schedule gets the same corner, as the two
    // belong to different pages.
    vPlacePaneEditors(cViewRect.right - ulScale(11), cViewRect.bottom - ulScale(11));
    vPlaceTimedPresets(cViewRect.right - ulScale(11), cViewRect.bottom - ulScale(11));
    // The lists that run down to the bottom change height with the window; none may keep an offset past its rows.
    m_cTargetLists.vClampLists();
    CBaseControlPanel::vSetSize(cViewRect);
}

void CVybControlPanel::vPlaceHeader(const CXPRect& cViewRect)
{
    const int32_t lWidth = cViewRect.right;
    const uint32_t ulLogo = m_pcDevice->bIsQovDevice()          ? IMAGE_QOV_LOGO
                            : m_pcDevice->m_ulDeviceType == 406 ? IMAGE_VEK_LOGO
                                                                : IMAGE_KOB_LOGO;
    // The logo's width is fixed and its height follows from the picture's proportions. A picture
    // of 300 by 100 shown 100 wide gets 100 * (100 / 300) = 33.3, cut to 33.
    const int32_t lLogoWidth = ulScale(m_pcDevice->m_ulDeviceType == 406 ? 70 : 100);
    const CXPImage* pcImage = cImages().pcGet(ulLogo);
    const uint32_t ulImageWidth = pcImage != nullptr ? pcImage->ulGetWidth() : 0;
    // A picture without pixels gets no height.
    const int32_t lLogoHeight =
        ulImageWidth == 0
            ? 0
            : static_cast<int32_t>(std::trunc(static_cast<float>(pcImage->ulGetHeight()) *
                                              (static_cast<float>(lLogoWidth) / static_cast<float>(ulImageWidth))));
    const int32_t lLogoTop = cViewRect.top + ulScale(6);
    vPlace(m_pcLogoImage, ulScale(6), lLogoTop, ulScale(6) + lLogoWidth, lLogoTop + lLogoHeight);

    const int32_t lIDWidth = lWidthOf(m_pcIdentifyButton);
    // The name field takes what the logo and the Identify button leave over. With a width of 840
    // and a button 100 wide it ends at 729, and the button runs from 734 to 834, which leaves a
    // gap of 5.
    vPlace(m_pcNameText, m_pcLogoImage->m_cRect.right + ulScale(5), ulScale(6), lWidth - lIDWidth - ulScale(11),
           ulScale(6) + lHeightOf(m_pcNameText));
    vPlaceAt(m_pcIdentifyButton, lWidth - lIDWidth - ulScale(6), ulScale(6));

    // The service buttons run leftwards from the name field's right edge, after "Upgrade Firmware" while it shows.
    const int32_t lTop = m_pcNameText->m_cRect.bottom + ulScale(5);
    int32_t lRight = m_pcNameText->m_cRect.right;
    // The upgrade button is placed even while hidden, but moves the others along only while
    // visible. Visibility is read here, so a later change shifts the row only when the layout runs
    // again.
    vPlaceAt(m_pcUpgradeFirmwareButton, lRight - lWidthOf(m_pcUpgradeFirmwareButton), lTop);
    if (m_pcUpgradeFirmwareButton->bIsVisible())
        lRight = m_pcUpgradeFirmwareButton->m_cRect.left - ulScale(10);
    for (CButtonControl* pcButton : {m_pcSetDeviceTimeButton, m_pcSetEveFileButton, m_pcSetRtcFreqButton})
    {
        // Each button's right edge is the running limit, and the next one ends 10 units before its
        // left edge. These three keep their places in the row whether they are visible or not.
        vPlaceAt(pcButton, lRight - lWidthOf(pcButton), lTop);
        lRight = pcButton->m_cRect.left - ulScale(10);
    }
    const CXPRect& cFrequency = m_pcSetRtcFreqButton->m_cRect;
    // The frequency field takes both side edges from the button above it, so only its height is
    // its own.
    vPlace(m_pcRtcFreqText, cFrequency.left, cFrequency.bottom + ulScale(5), cFrequency.right,
           cFrequency.bottom + ulScale(5) + lHeightOf(m_pcRtcFreqText));

    const int32_t lColumn = m_pcLogoImage->m_cRect.left + ulScale(5);
    vPlaceAt(m_pcPanesTab, lColumn, ulScale(80));
    // The second tab copies the width and height of the Panes tab, while the Settings tab after it
    // keeps its own size.
    vPlace(m_pcTimedPresetsTab, m_pcPanesTab->m_cRect.right + ulScale(5), ulScale(80),
           m_pcPanesTab->m_cRect.right + ulScale(5) + lWidthOf(m_pcPanesTab), ulScale(80) + lHeightOf(m_pcPanesTab));
    vPlaceAt(m_pcSettingsTab, m_pcTimedPresetsTab->m_cRect.right + ulScale(5), ulScale(80));
}

void CVybControlPanel::vPlaceLeftColumn(int32_t lHeight)
{
    const int32_t lLeft = m_pcLogoImage->m_cRect.left + ulScale(5);
    const int32_t lTop = m_pcPanesTab->m_cRect.bottom + ulScale(80);
    // The user, pane and timed preset lists share one top left corner, since they sit on different
    // pages. With a Panes tab 20 high the lists start at 80 + 20 + 80 = 180.
    vPlaceAt(m_pcUserList, lLeft, lTop);
    const int32_t lUsersLeft = m_pcUserList->m_cRect.left + ulScale(70);
    // The add button borrows its height from the pane page's add button and its width from that
    // page's remove button, so resizing either of those changes this one too.
    vPlace(m_pcAddUserButton, lUsersLeft, m_pcUserList->m_cRect.top - ulScale(15) - lHeightOf(m_pcAddPaneButton),
           lUsersLeft + lWidthOf(m_pcRemovePaneButton), m_pcUserList->m_cRect.top - ulScale(15));
    vPlace(m_pcRemoveUserButton, m_pcAddUserButton->m_cRect.right + ulScale(5), m_pcAddUserButton->m_cRect.top,
           m_pcAddUserButton->m_cRect.right + ulScale(5) + lWidthOf(m_pcRemoveUserButton),
           m_pcAddUserButton->m_cRect.bottom);

    // The pane list is the one in this column that follows the view's height: its bottom lies 240
    // above the view's, at 460 for a height of 700.
    vPlace(m_pcPaneList, lLeft, lTop, lLeft + lWidthOf(m_pcPaneList), lHeight - ulScale(240));
    const int32_t lPanesLeft = m_pcPaneList->m_cRect.left + ulScale(70);
    vPlace(m_pcAddPaneButton, lPanesLeft, m_pcPaneList->m_cRect.top - ulScale(5) - lHeightOf(m_pcAddPaneButton),
           lPanesLeft + lWidthOf(m_pcAddPaneButton), m_pcPaneList->m_cRect.top - ulScale(5));
    vPlace(m_pcRemovePaneButton, m_pcAddPaneButton->m_cRect.right + ulScale(5), m_pcAddPaneButton->m_cRect.top,
           m_pcAddPaneButton->m_cRect.right + ulScale(5) + lWidthOf(m_pcRemovePaneButton),
           m_pcAddPaneButton->m_cRect.bottom);

    // Top and bottom are both measured from the Panes tab, 80 and 280 below it, so this list stays
    // 200 high at any view size.
    vPlace(m_pcTimedPresetList, lLeft, lTop, lLeft + lWidthOf(m_pcTimedPresetList),
           m_pcPanesTab->m_cRect.bottom + ulScale(280));
}

void CVybControlPanel::vPlaceSettings()
{
    const int32_t lLeft = m_pcUserList->m_cRect.left;
    const int32_t lOrientationSide = lWidthOf(m_pcOrientationLeftButton);
    const int32_t lOrientationTop = m_pcUserList->m_cRect.bottom + ulScale(20);
    int32_t lOrientationLeft = lLeft + ulScale(120);
    for (CButtonControl* pcButton :
         {m_pcOrientationLeftButton, m_pcOrientationVerticalButton, m_pcOrientationRightButton})
    {
        // The height of all three buttons is the left button's width, which makes that one square;
        // each keeps its own width.
        vPlace(pcButton, lOrientationLeft, lOrientationTop, lOrientationLeft + lWidthOf(pcButton),
               lOrientationTop + lOrientationSide);
        lOrientationLeft = pcButton->m_cRect.right + ulScale(5);
    }
    int32_t lTop = m_pcOrientationLeftButton->m_cRect.bottom + ulScale(10);
    for (CTextControl* pcTimeout : {m_pcScreensaverTimeoutText, m_pcDisplayOffTimeoutText, m_pcBezelOffTimeoutText})
    {
        vPlaceAt(pcTimeout, lLeft + ulScale(180), lTop);
        // After the last field lTop lies 5 below it, and the bezel check box below starts from
        // that value.
        lTop = pcTimeout->m_cRect.bottom + ulScale(5);
    }
    vPlaceAt(m_pcBezelFollowsPaneCheckBox, lLeft, lTop);
    vPlaceAt(m_pcBezelColourButton, lLeft + ulScale(180), m_pcBezelFollowsPaneCheckBox->m_cRect.bottom + ulScale(5));
    const int32_t lDaylightTop = m_pcBezelColourButton->m_cRect.bottom + ulScale(5);
    CBaseControl* pcDaylight = m_pcDaylightSavingsCheckBox;
    vPlaceAt(pcDaylight, lLeft, lDaylightTop);
    vPlaceAt(m_pcDaylightSavingsRegionCombo, pcDaylight->m_cRect.right + ulScale(20), lDaylightTop);

    // The picture and lock buttons make room for the network fields that "Advanced" shows.
    const int32_t lButtonsTop =
        pcDaylight->m_cRect.bottom + ulScale(100) + (m_pcDevice->bIsAdvancedEnabled() ? ulScale(40) : 0);
    // With fields 15 high, the mask field starts 50 + 15 + 3 + 15 + 3 = 86 below the daylight
    // check box and ends at 101, past the usual 100; hence the extra 40. The setting is read at
    // layout time, so switching it takes effect with the next vSetSize.
    vPlaceAt(m_pcSetScreensaverButton, lLeft, lButtonsTop);
    vPlaceAt(m_pcSetLogoButton, lLeft, m_pcSetScreensaverButton->m_cRect.bottom + ulScale(10));
    vPlaceAt(m_pcLockButton, lLeft, m_pcSetLogoButton->m_cRect.bottom + ulScale(10));

    CBaseControl* pcAddress = m_pcIpAddressText;
    vPlaceAt(pcAddress, lLeft + ulScale(20), pcDaylight->m_cRect.bottom + ulScale(50));
    vPlace(m_pcAdvancedButton, pcAddress->m_cRect.right + ulScale(50), pcAddress->m_cRect.top,
           pcAddress->m_cRect.right + ulScale(50) + lWidthOf(m_pcAdvancedButton), pcAddress->m_cRect.bottom);
    CBaseControl* pcDhcp = m_pcDhcpCheckBox;
    vPlaceAt(pcDhcp, lLeft + ulScale(45), pcAddress->m_cRect.bottom + ulScale(3));
    CBaseControl* pcMask = m_pcSubnetMaskText;
    // The mask field starts further right than the address but ends level with it, so its width is
    // derived rather than kept.
    vPlace(pcMask, lLeft + ulScale(75), pcDhcp->m_cRect.bottom + ulScale(3), pcAddress->m_cRect.right,
           pcDhcp->m_cRect.bottom + ulScale(3) + lHeightOf(pcMask));
    vPlace(m_pcApplyButton, m_pcAdvancedButton->m_cRect.left, m_pcAdvancedButton->m_cRect.bottom + ulScale(5),
           m_pcAdvancedButton->m_cRect.right,
           m_pcAdvancedButton->m_cRect.bottom + ulScale(5) + lHeightOf(m_pcApplyButton));
}

// Places the schedule editor in the same column as the pane editors, with fixed tops of 90 and 130
// and the lower list filling the rest down to lBottom.
void CVybControlPanel::vPlaceTimedPresets(int32_t lRight, int32_t lBottom)
{
    const int32_t lColumn = m_pcUserList->m_cRect.right + ulScale(20);
    CBaseControl* pcHour = m_pcTimedPresetHourText;
    vPlaceAt(pcHour, lColumn + ulScale(70), ulScale(90));
    vPlaceAt(m_pcTimedPresetMinuteText, pcHour->m_cRect.right + ulScale(5), ulScale(90));
    // The step is scaled once and then multiplied, so the gaps between days stay equal after
    // rounding. At a scale of one the boxes start at 150, 180 and so on up to 330 from the
    // column's left.
    for (uint32_t ulDay = 0; ulDay < WEEKDAYS; ++ulDay)
        vPlaceAt(m_pcTimedPresetDayCheckBoxes[ulDay],
                 lColumn + ulScale(150) + ulScale(30) * static_cast<int32_t>(ulDay), ulScale(90));
    CBaseControl* pcRecalled = m_pcTimedPresetsRecalledList;
    vPlace(pcRecalled, lColumn, ulScale(130), lRight, ulScale(130) + lHeightOf(pcRecalled));
    // The buttons must be placed before the list of available presets, whose top is read from the
    // remove button's new bottom edge.
    vPlacePairUnder(*pcRecalled, *m_pcAddRecalledPresetButton, *m_pcRemoveRecalledPresetButton, EPairSize::OWN);
    vPlace(m_pcTimedPresetsAvailableList, lColumn, m_pcRemoveRecalledPresetButton->m_cRect.bottom + ulScale(5), lRight,
           lBottom);
}
