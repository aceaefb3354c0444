// The editor's painting of everything that is not a control: each caption is tied to a control and painted only
// while that control shows, at a place taken from its rectangle, so page switching and layout decide what shows.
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
#include "controls/CSourceSelectListControl.h"
#include "controls/CTextControl.h"
#include "controls/CUserListControl.h"
#include "controls/CVekGainInfoListControl.h"
#include "controls/CVekSourceListControls.h"
#include "controls/CVybTimedPresetListControl.h"
#include "controls/CWallPanelPageListControls.h"
#include "core/CCore.h"
#include "devices/wallpanels/CVybDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CPanelImageSet.h"
#include "panels/EditorDrawing.h"
#include "panels/wallpanels/WallPanelEditorConstants.h"
#include "panels/wallpanels/WallPanelEditors.h"
#include "platform/CGraphicsContext.h"

#include <boost/format.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// In design units. Callers either scale it themselves with ulScale or hand it unscaled to
// cWallPanelHeaderRow, so it must not be scaled here.
constexpr int32_t HEADER_ROW = 14;
// The line pitch of the device information, also in design units.
constexpr int32_t INFO_LINE = 15;
// Indexed by the same day number as m_pcTimedPresetDayCheckBoxes, Monday first. It needs an entry
// for each of the WEEKDAYS boxes, in the order in which they were created.
constexpr const char* WEEKDAY_NAMES[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Accepts null because the controls of a pane editor may not exist; a control that does not exist
// counts as hidden.
bool bShows(CBaseControl* pcControl)
{
    return pcControl != nullptr && pcControl->bIsVisible();
}

// The band from the distance left of the control to its given right edge, level with it.
CXPRect cLeftOf(CBaseControl* pcControl, int32_t lDistance, int32_t lRight)
{
    // Only the distance is scaled here; lRight is already in panel pixels. At a scale of 1, a
    // control whose left edge is at 200, with distance 80 and right edge 195, gives a band from
    // 120 to 195.
    const CXPRect& cRect = pcControl->m_cRect;
    return CXPRect{cRect.left - ulScale(lDistance), cRect.top, lRight, cRect.bottom};
}

// From 10 left to 10 right of a small control, ending 2 above it.
CXPRect cLabelAbove(CBaseControl* pcControl)
{
    // The label is 20 wider than its control, so a weekday name has 35 to be centred in over a box
    // 15 wide.
    const CXPRect& cRect = pcControl->m_cRect;
    return CXPRect{cRect.left - ulScale(10), cRect.top - ulScale(12), cRect.right + ulScale(10),
                   cRect.top - ulScale(2)};
}

// A white caption while the gate shows and the rectangle meets the dirty one.
void vCaption(CGraphicsContext& cContext, const CXPRect& cDirty, CBaseControl* pcGate, CXPRect cRect, uint32_t ulPoints,
              const CXPString& strText, int32_t lFlags = FLAGS_LEFT_MIDDLE)
{
    // Callers work out their edges from two different controls, so right can come out left of
    // left. The edges are put in order before the overlap test, on a copy that leaves the caller's
    // rectangle alone.
    cRect.vNormalise();
    if (bShows(pcGate) && bRectsMeet(cRect, cDirty))
        vDrawText(cContext, cRect, "Oxygen", ulPoints, strText, lFlags, WallPanelEditor::WHITE);
}

// The dark backing of a value field that shows.
void vBacking(CGraphicsContext& cContext, const CXPRect& cDirty, CBaseControl* pcField)
{
    // The field's own rectangle is used, so the backing follows the field when the layout moves
    // it.
    if (bShows(pcField) && bRectsMeet(pcField->m_cRect, cDirty))
        vDarkBox(cContext, pcField->m_cRect, 2);
}
} // namespace

// Paints from back to front: the background has to come first because it would cover the rest. The
// captions follow in groups, each deciding for itself what shows, so no page number is looked at
// here.
void CVybControlPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    vDrawEditorBackground(cContext, cDirty, ulGetBackgroundColour(), m_pcCore != nullptr && m_pcCore->bIsGlobalMute(),
                          m_lWidth, m_lHeight);
    // A copy, cut 2 short at the bottom. The same shortened box goes to vDrawStatus, which places
    // the warning icon by it, so the icon stays centred on what is painted.
    CXPRect cName = m_pcNameText->m_cRect;
    cName.bottom -= ulScale(2);
    if (bRectsMeet(cName, cDirty))
        vDarkBox(cContext, cName);
    // The status and the user labels are not given the dirty rectangle, so they are painted on
    // each call.
    vDrawStatus(cContext, cName);
    vDrawListCaptions(cContext, cDirty);
    vDrawUserLabels(cContext);
    vDrawSettingsCaptions(cContext, cDirty);
    vDrawPaneEditorCaptions(cContext, cDirty);
    vDrawTimedPresetCaptions(cContext, cDirty);
}

// Copies the device's state under its lock, then paints at most one warning beside the name, and
// the clock offset on a row of its own. An offline device gets no warning, whatever its other
// state.
void CVybControlPanel::vDrawStatus(CGraphicsContext& cContext, const CXPRect& cName)
{
    // The starting values describe a device with nothing to report, and they stand when the checks
    // below are skipped because the device is offline.
    bool bOnline = false;
    bool bAvailable = true;
    bool bUpdate = false;
    bool bService = false;
    int32_t lOffset = 0;
    {
        // The lock covers only the inner block. Painting uses the local copies, so the device's
        // mutex is not held while text and images are drawn.
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        bOnline = m_pcDevice->m_bOnline;
        bService = m_pcDevice->m_bCalibrationShown;
        lOffset = m_pcDevice->m_lClockOffset.load();
        // Targets and firmware are asked about only for an online device, and within the same
        // lock, so the answers belong to the same moment as the online flag.
        if (bOnline)
        {
            bAvailable = m_pcDevice->bAllPaneTargetsAvailable();
            bUpdate = m_pcDevice->bIsFirmwareUpdateAvailable();
        }
    }
    // The absolute value catches a clock that is ahead as well as one that is behind. An offset of
    // exactly the tolerance still counts as right.
    const bool bClock = std::abs(lOffset) > CLOCK_TOLERANCE;
    if (bOnline && (!bAvailable || bUpdate || bClock))
    {
        const CXPImage* pcIcon = cImages().pcGet(IMAGE_WARNING);
        // Half the icon's height either side of the box's middle: an odd-height icon loses a row, and the text
        // beside it takes the same height.
        CXPRect cIcon = cNoticeIconRect(pcIcon, cName);
        // For example, an icon from 100 to 125 is cut to 100 to 124.
        cIcon.bottom = cIcon.top + 2 * ((cIcon.bottom - cIcon.top) / 2);
        if (pcIcon != nullptr)
            pcIcon->vDraw(cContext, cIcon);
        // Only one text is shown, in order of urgency: unavailable devices hide a firmware update,
        // and an update hides the clock. The last branch needs no test, because the condition
        // above guarantees that one of the three holds.
        const char* pchText = !bAvailable ? "1 or more devices under control of this Vyb are unavailable"
                              : bUpdate   ? "Firmware Update Available"
                                          : "Device Clock Needs Setting";
        // The unavailable text is the longest and gets 350 instead of 300. The text is
        // right-aligned against the icon's left edge, so the extra width grows to the left.
        const int32_t lWidth = ulScale(bAvailable ? 300 : 350);
        vDrawText(cContext, CXPRect{cIcon.left - lWidth, cIcon.top, cIcon.left, cIcon.bottom}, "Oxygen", 10, pchText,
                  FLAGS_RIGHT_MIDDLE, WallPanelEditor::YELLOW);
    }
    // This does not depend on the online flag. The text takes its width from the device time
    // button and its row from the RTC frequency field, so both need their places from the layout.
    if (bService)
        vDrawText(cContext,
                  CXPRect{m_pcSetDeviceTimeButton->m_cRect.left, m_pcRtcFreqText->m_cRect.top,
                          m_pcSetDeviceTimeButton->m_cRect.right, m_pcRtcFreqText->m_cRect.bottom},
                  "Oxygen", 10, (boost::format("Offset = %d") % lOffset).str(), FLAGS_RIGHT_MIDDLE,
                  WallPanelEditor::YELLOW);
}

// Titles for the user, pane and timed preset lists. Each is gated by its own list, so switching
// pages needs no code here.
void CVybControlPanel::vDrawListCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect& cUsers = m_pcUserList->m_cRect;
    // The middle of the user list, where the PIN caption starts. A list from 10 to 310 puts
    // Username over 10 to 160 and PIN over 160 to 310.
    const int32_t lHalf = cUsers.left + (cUsers.right - cUsers.left) / 2;
    // The title ends 10 above the list because the two column captions fill those last 10.
    vCaption(cContext, cDirty, m_pcUserList,
             CXPRect{cUsers.left, cUsers.top - ulScale(40), cUsers.left + ulScale(150), cUsers.top - ulScale(10)}, 14,
             "Users");
    vCaption(cContext, cDirty, m_pcUserList, CXPRect{cUsers.left, cUsers.top - ulScale(10), lHalf, cUsers.top}, 9,
             "Username");
    vCaption(cContext, cDirty, m_pcUserList, CXPRect{lHalf, cUsers.top - ulScale(10), cUsers.right, cUsers.top}, 9,
             "PIN");
    // Both lists are read for their rectangle before the gate is tested, so they must exist even
    // on pages where they are hidden.
    for (const auto& [pcList, pchTitle] :
         {std::pair<CBaseControl*, const char*>{m_pcPaneList, "Panes"}, {m_pcTimedPresetList, "Timed Presets"}})
        vCaption(cContext, cDirty, pcList,
                 CXPRect{pcList->m_cRect.left, pcList->m_cRect.top - ulScale(30), pcList->m_cRect.left + ulScale(150),
                         pcList->m_cRect.top},
                 14, pchTitle);
}

// Writes each user's name upwards over that user's access column in the pane list. Columns are
// counted from the right edge, less the width of a scroll bar when the list needs one, so the
// names stay over their columns when it appears.
void CVybControlPanel::vDrawUserLabels(CGraphicsContext& cContext)
{
    if (!m_pcPaneList->bIsVisible())
        return;
    // The names are copied under the lock and drawn after it is released. Empty user slots are
    // skipped, so the columns close up and a name's index here can be lower than its slot number.
    std::vector<std::string> vecNames;
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        for (const auto& oUser : m_pcDevice->m_acUsers)
            if (oUser.has_value())
                vecNames.push_back(oUser->m_strName);
    }
    // Over the access columns, the last user's rightmost, reading upwards.
    const int32_t lRight = m_pcPaneList->m_cRect.right - (m_pcPaneList->bNeedsScrollBar() ? ulScale(15) : 0);
    // Converted to a signed number before 1 is taken off: with no users this is -1 and the loop
    // below does not run, where an unsigned size would wrap to a huge value.
    const auto lLast = static_cast<int32_t>(vecNames.size()) - 1;
    const int32_t lY = m_pcPaneList->m_cRect.top - ulScale(2);
    for (int32_t lUser = 0; lUser <= lLast; ++lUser)
    {
        // With three users lLast is 2, so the first user's column ends two column widths left of
        // lRight and the last user's ends at lRight itself.
        const int32_t lColumnRight = lRight - (lLast - lUser) * ulScale(WallPanelEditor::USER_COLUMN_WIDTH);
        const int32_t lX = lColumnRight - ulScale(5);
        // The first rectangle has no width or height and serves only as the anchor point, 5 inside
        // the column and 2 above the list. The second is the column that the name belongs to.
        vDrawNameUpwards(cContext, CXPRect{lX, lY, lX, lY},
                         WallPanelEditor::cUserNameColumn(lColumnRight, m_pcPaneList->m_cRect.top),
                         m_cPanelFont.strName, 9, vecNames[static_cast<size_t>(lUser)], m_cPanelFont.cColour);
    }
}

// Paints the labels beside the settings page's controls, the dark backings of its value fields and
// finally the device information. Each label is gated by the control it describes.
void CVybControlPanel::vDrawSettingsCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The pane list is hidden on this page but still gives the common left edge of the labels.
    const int32_t lLeft = m_pcPaneList->m_cRect.left;
    // The label runs from the common left edge to lRight, level with its control. The control's
    // rectangle is read before its visibility is tested, so it must not be null.
    const auto fnBeside = [&](CBaseControl* pcControl, int32_t lRight, const char* pchText)
    {
        vCaption(cContext, cDirty, pcControl, CXPRect{lLeft, pcControl->m_cRect.top, lRight, pcControl->m_cRect.bottom},
                 10, pchText);
    };
    fnBeside(m_pcOrientationLeftButton, m_pcOrientationLeftButton->m_cRect.left + ulScale(10), "Screen Orientation");
    fnBeside(m_pcScreensaverTimeoutText, m_pcScreensaverTimeoutText->m_cRect.left + ulScale(10),
             "Screensaver Timeout (seconds)");
    fnBeside(m_pcDisplayOffTimeoutText, m_pcDisplayOffTimeoutText->m_cRect.left - ulScale(10),
             "Display Off Timeout (seconds)");
    fnBeside(m_pcBezelOffTimeoutText, m_pcBezelOffTimeoutText->m_cRect.left - ulScale(10),
             "Bezel Off Timeout (seconds)");
    fnBeside(m_pcBezelColourButton, m_pcBezelColourButton->m_cRect.left - ulScale(5), "Bezel Colour");
    // The panel font's size is held in hundredths, so 1000 draws at 10 points. This is the one
    // caption here that follows the panel font's size, and vDrawDeviceInfo, called at the end,
    // sets that size.
    vCaption(cContext, cDirty, m_pcIpAddressText, cLeftOf(m_pcIpAddressText, 20, m_pcIpAddressText->m_cRect.left),
             static_cast<uint32_t>(m_cPanelFont.lSize / 100), "IP : ");
    vCaption(cContext, cDirty, m_pcDhcpCheckBox, cLeftOf(m_pcDhcpCheckBox, 45, m_pcDhcpCheckBox->m_cRect.left), 10,
             "DHCP");
    vCaption(cContext, cDirty, m_pcSubnetMaskText, cLeftOf(m_pcSubnetMaskText, 75, m_pcSubnetMaskText->m_cRect.left),
             10, "Subnet Mask : ");
    // Both texts share one rectangle beside the button, one aligned to its top and the other to
    // its bottom, so they form two lines without a second rectangle.
    for (const auto& [pcButton, pchShown, pchLimits] :
         {std::tuple<CBaseControl*, const char*, const char*>{m_pcSetScreensaverButton,
                                                              "Shown after Screensaver Timeout",
                                                              "Max size 320x320px, 8/24/32-bit, PNG format"},
          {m_pcSetLogoButton, "Shown on Users Selection Screen", "Max size 180x60px, 8/24/32-bit, PNG format"}})
    {
        const CXPRect& cButton = pcButton->m_cRect;
        const CXPRect cText{cButton.right + ulScale(10), cButton.top, cButton.right + ulScale(200), cButton.bottom};
        vCaption(cContext, cDirty, pcButton, cText, 8, pchShown, FLAGS_LEFT_TOP);
        vCaption(cContext, cDirty, pcButton, cText, 8, pchLimits, FLAGS_LEFT_BOTTOM);
    }
    for (CBaseControl* pcField : std::initializer_list<CBaseControl*>{
             m_pcScreensaverTimeoutText, m_pcDisplayOffTimeoutText, m_pcBezelOffTimeoutText, m_pcSubnetMaskText})
        vBacking(cContext, cDirty, pcField);
    // The address field gets its backing only while the advanced settings are enabled, although
    // its caption needs no more than a visible field.
    if (m_pcDevice->bIsAdvancedEnabled())
        vBacking(cContext, cDirty, m_pcIpAddressText);
    vDrawDeviceInfo(cContext, cDirty);
}

// Writes the device's information text line by line below the daylight savings region, from the
// same left edge as the settings labels.
void CVybControlPanel::vDrawDeviceInfo(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const int32_t lLeft = m_pcPaneList->m_cRect.left;
    const int32_t lTop = m_pcDaylightSavingsRegionCombo->m_cRect.bottom + ulScale(20);
    // The bezel colour button stands in for the whole settings page. The tested area is 65 high,
    // enough for four lines of 15, so a longer text needs a taller area here as well.
    if (!m_pcBezelColourButton->bIsVisible() ||
        !bRectsMeet(CXPRect{lLeft, lTop, lLeft + ulScale(300), lTop + ulScale(65)}, cDirty))
        return;
    // The label font keeps this size, which the address caption then takes.
    vSetPanelFontSize(10);
    CXPString strInfo;
    {
        // The text is fetched under the lock into a local string and painted once the lock is
        // released.
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        strInfo = m_pcDevice->cGetDeviceInfoText();
    }
    int32_t lLineTop = lTop;
    // Each line gets a rectangle of its own and the top moves down by one pitch, so the third line
    // starts 30 below the first, before scaling.
    for (const std::string& strLine : vecCompleteLines(strInfo))
    {
        vDrawText(cContext, CXPRect{lLeft, lLineTop, lLeft + ulScale(300), lLineTop + ulScale(INFO_LINE)}, "Oxygen", 10,
                  strLine, FLAGS_LEFT_MIDDLE, WallPanelEditor::WHITE);
        lLineTop += ulScale(INFO_LINE);
    }
}

// Captions for the timed presets page. They are gated by their own controls, which are made
// together with the panel, so their rectangles can be read without a null check.
void CVybControlPanel::vDrawTimedPresetCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect& cRecalled = m_pcTimedPresetsRecalledList->m_cRect;
    vCaption(cContext, cDirty, m_pcTimedPresetsRecalledList,
             CXPRect{cRecalled.left, cRecalled.top - ulScale(HEADER_ROW), cRecalled.left + ulScale(150), cRecalled.top},
             10, "Presets Recalled");
    vCaption(cContext, cDirty, m_pcTimedPresetsAvailableList,
             cWallPanelHeaderRow(m_pcTimedPresetsAvailableList, HEADER_ROW), 10, "Presets Available");
    // Enabled is written upwards over the right end of the list. It is drawn directly and not
    // through vCaption, so it needs its own visibility test and does not look at the dirty
    // rectangle.
    if (m_pcTimedPresetList->bIsVisible())
    {
        const int32_t lX = m_pcTimedPresetList->m_cRect.right - ulScale(5);
        const int32_t lY = m_pcTimedPresetList->m_cRect.top - ulScale(2);
        vDrawRotatedText(cContext, CXPRect{lX, lY, lX, lY}, m_cPanelFont.strName, 9, "Enabled", 0, m_cPanelFont.cColour,
                         WallPanelEditor::UPWARDS);
    }
    // The hour field sets the row and the gate of the Schedule caption, but its left edge comes
    // from the available presets list. Moving that list sideways moves the caption with it.
    const CXPRect& cHour = m_pcTimedPresetHourText->m_cRect;
    const int32_t lAvailableLeft = m_pcTimedPresetsAvailableList->m_cRect.left;
    vCaption(cContext, cDirty, m_pcTimedPresetHourText,
             CXPRect{lAvailableLeft, cHour.top, lAvailableLeft + ulScale(60), cHour.bottom}, 10,
             "Schedule :", FLAGS_CENTRE_MIDDLE);
    vCaption(cContext, cDirty, m_pcTimedPresetHourText, cLabelAbove(m_pcTimedPresetHourText), 10, "HH",
             FLAGS_CENTRE_MIDDLE);
    vCaption(cContext, cDirty, m_pcTimedPresetMinuteText, cLabelAbove(m_pcTimedPresetMinuteText), 10, "MM",
             FLAGS_CENTRE_MIDDLE);
    // One index picks the check box and its name, so the two arrays must keep the same order of
    // days.
    for (uint32_t ulDay = 0; ulDay < WEEKDAYS; ++ulDay)
        vCaption(cContext, cDirty, m_pcTimedPresetDayCheckBoxes[ulDay],
                 cLabelAbove(m_pcTimedPresetDayCheckBoxes[ulDay]), 10, WEEKDAY_NAMES[ulDay], FLAGS_CENTRE_MIDDLE);
}

// Covers the editors of the different pane kinds in one pass. Their controls may be null, so a
// rectangle is read only after a null check; visibility then decides what is painted.
void CVybControlPanel::vDrawPaneEditorCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Each editor's heading over the control named, gated by the control given.
    const auto fnHeading = [&](CBaseControl* pcAt, CBaseControl* pcGate, int32_t lWidth, const char* pchText)
    {
        // vCaption tests only its gate, and pcAt can be a different control, so its own null check
        // has to come before its rectangle is read.
        if (pcAt == nullptr)
            return;
        // Only the left edge follows the control. The heading always sits between 80 and 110 from
        // the top of the panel, so the headings of the different editors share one height.
        const int32_t lLeft = pcAt->m_cRect.left;
        vCaption(cContext, cDirty, pcGate, CXPRect{lLeft, ulScale(80), lLeft + ulScale(lWidth), ulScale(110)}, 14,
                 pchText);
    };
    fnHeading(m_pcPresetsRecalledList, m_pcPresetsRecalledList, 150, "Recall Presets");
    fnHeading(m_pcGainsChangedList, m_pcGainsChangedList, 150, "Gain Change");
    // Placed by the gains list but gated by the Vek colour button, so it shows by the button's
    // visibility. The list still has to exist to give the left edge.
    fnHeading(m_pcGainsChangedList, m_pcVekGainPaneColourButton, 150, "Vek Gain Change");
    fnHeading(m_pcMutesChangedList, m_pcMutesChangedList, 250, "Routing Change & Mutes");
    fnHeading(m_pcOutputsList, m_pcOutputsList, 150, "Source Select");
    fnHeading(m_pcVekStatesList, m_pcVekStatesList, 150, "Source Select");
    // The first entry's name field stands for the whole IP command editor.
    fnHeading(m_pcIpCommandNameTexts[0], m_pcIpCommandNameTexts[0], 150, "IP Command");
    // Pane kinds count from 1. A kind without a swatch yields null and is skipped.
    for (uint32_t ulKind = 1; ulKind <= 7; ++ulKind)
        if (CButtonControl* pcSwatch = pcPaneSwatch(ulKind))
            vCaption(cContext, cDirty, pcSwatch, cLeftOf(pcSwatch, 80, pcSwatch->m_cRect.left), 10, "Pane Colour");

    // A caption in the header row of each list that shows.
    const auto fnOver = [&](CBaseControl* pcList, const char* pchText, int32_t lFlags = FLAGS_LEFT_MIDDLE)
    {
        // The header row is worked out from the list before vCaption can test it, so null must be
        // caught here and not left to the gate.
        if (pcList != nullptr)
            vCaption(cContext, cDirty, pcList, cWallPanelHeaderRow(pcList, HEADER_ROW), 10, pchText, lFlags);
    };
    if (m_pcPresetsRecalledList != nullptr)
    {
        const CXPRect& cRecalled = m_pcPresetsRecalledList->m_cRect;
        vCaption(
            cContext, cDirty, m_pcPresetsRecalledList,
            CXPRect{cRecalled.left, cRecalled.top - ulScale(HEADER_ROW), cRecalled.left + ulScale(150), cRecalled.top},
            10, "Presets Recalled");
    }
    fnOver(m_pcPresetsAvailableList, "Presets Available");
    fnOver(m_pcGainsChangedList, "Gains Changed");
    fnOver(m_pcGainsAvailableTree, "Gains Available");
    // The gain fields are labelled while the available gains tree shows, with the tree as their
    // gate and not the fields themselves. Their backings further down also need each field to be
    // visible.
    if (bShows(m_pcGainsAvailableTree))
    {
        // The band starts lDistance left of the field and runs to the field's right edge. The text
        // is left-aligned, so it begins in front of the field.
        for (const auto& [pcField, lDistance, pchText] :
             {std::tuple<CBaseControl*, int32_t, const char*>{m_pcMinGainText, 60, "Min Gain"},
              {m_pcMaxGainText, 60, "Max Gain"},
              {m_pcGainIncrementCombo, 60, "Increment"},
              {m_pcDisplayOffsetText, 80, "Display Offset"}})
            if (pcField != nullptr)
                vCaption(cContext, cDirty, m_pcGainsAvailableTree, cLeftOf(pcField, lDistance, pcField->m_cRect.right),
                         10, pchText);
        for (CBaseControl* pcField :
             std::initializer_list<CBaseControl*>{m_pcMinGainText, m_pcMaxGainText, m_pcDisplayOffsetText})
            vBacking(cContext, cDirty, pcField);
    }
    vDrawVekGainCaptions(cContext, cDirty);
    fnOver(m_pcMutesChangedList, "Mutes Changed");
    // Mute State shares the header row with Mutes Changed, one at the right end and the other at
    // the left. It is tested against its own area, which reaches 150 further left than the list,
    // and so is drawn directly.
    if (bShows(m_pcMutesChangedList) &&
        bRectsMeet(CXPRect{m_pcMutesChangedList->m_cRect.left - ulScale(150),
                           m_pcMutesChangedList->m_cRect.top - ulScale(HEADER_ROW), m_pcMutesChangedList->m_cRect.right,
                           m_pcMutesChangedList->m_cRect.top},
                   cDirty))
        vDrawText(cContext, cWallPanelHeaderRow(m_pcMutesChangedList, HEADER_ROW), "Oxygen", 10, "Mute State",
                  FLAGS_RIGHT_MIDDLE, WallPanelEditor::WHITE);
    fnOver(m_pcMutesAvailableTree, "Mutes Available");
    fnOver(m_pcOutputsList, "Outputs");
    fnOver(m_pcOutputsAvailableList, "Outputs Available");
    fnOver(m_pcSourceSelectStatesList, "Source Select States");
    fnOver(m_pcSourcesEnabledList, "Sources Enabled");
    fnOver(m_pcSourcesAvailableList, "Sources Available");
    vDrawVekSourceCaptions(cContext, cDirty);
    vDrawIpCommandCaptions(cContext, cDirty);
}

// Captions for the Vek gain editor: the column heads of its device list, then the labels of the
// increment and offset fields. Each control is checked for null on its own.
void CVybControlPanel::vDrawVekGainCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (m_pcVekGainInfoList != nullptr)
    {
        const CXPRect& cList = m_pcVekGainInfoList->m_cRect;
        // Counts from the right edge inwards, so cell 0 is labelled 4 and cell 3 is labelled 1.
        // With the list's right edge at 300 and a scale of 1, 4 stands over 284 to 298 and 1 over
        // 242 to 256.
        for (int32_t lCell = 0; lCell < 4; ++lCell)
            vCaption(cContext, cDirty, m_pcVekGainInfoList,
                     CXPRect{cList.right - ulScale(16) - lCell * ulScale(14), cList.top - ulScale(14),
                             cList.right - ulScale(2) - lCell * ulScale(14), cList.top},
                     10, std::to_string(4 - lCell), FLAGS_CENTRE_MIDDLE);
        // Sits one row higher, over the four channel numbers, and ends 2 above them.
        vCaption(cContext, cDirty, m_pcVekGainInfoList,
                 CXPRect{cList.right - ulScale(56), cList.top - ulScale(30), cList.right, cList.top - ulScale(16)}, 10,
                 "Channels");
        // The channel cells take the last 58, and the rest is halved between the two addresses. A
        // list from 0 to 300 gives 121: IP Address runs from 0 to 121 and MAC Address from 121 to
        // 242, where the cells begin.
        const int32_t lMiddle = cList.left + (cList.right - cList.left - ulScale(58)) / 2;
        vCaption(cContext, cDirty, m_pcVekGainInfoList,
                 CXPRect{cList.left, cList.top - ulScale(15), lMiddle, cList.top}, 10, "IP Address");
        vCaption(cContext, cDirty, m_pcVekGainInfoList,
                 CXPRect{lMiddle, cList.top - ulScale(15), cList.right - ulScale(58), cList.top}, 10, "MAC Address");
    }
    // This label stands to the right of its control: the rectangle reaches 85 past the combo and
    // the text is aligned to that far end.
    if (m_pcVekGainIncrementCombo != nullptr)
    {
        const CXPRect& cCombo = m_pcVekGainIncrementCombo->m_cRect;
        vCaption(cContext, cDirty, m_pcVekGainIncrementCombo,
                 CXPRect{cCombo.left, cCombo.top, cCombo.right + ulScale(85), cCombo.bottom}, 10, "Gain Increment",
                 FLAGS_RIGHT_MIDDLE);
    }
    if (m_pcVekDisplayOffsetText != nullptr)
    {
        vCaption(cContext, cDirty, m_pcVekDisplayOffsetText,
                 cLeftOf(m_pcVekDisplayOffsetText, 80, m_pcVekDisplayOffsetText->m_cRect.right), 10, "Display Offset");
        vBacking(cContext, cDirty, m_pcVekDisplayOffsetText);
    }
}

// Captions for the Vek source editor: one over the list of states, and four column heads over the
// channel list.
void CVybControlPanel::vDrawVekSourceCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (m_pcVekStatesList != nullptr)
        vCaption(cContext, cDirty, m_pcVekStatesList, cWallPanelHeaderRow(m_pcVekStatesList, 15), 10,
                 "Source Select States");
    if (m_pcVekChannelSourceList == nullptr)
        return;
    const CXPRect& cList = m_pcVekChannelSourceList->m_cRect;
    // The columns share the width as 2, 2, 1 and 1 sixths. A list from 0 to 600 at a scale of 1
    // gives 2 to 197, 197 to 397, 397 to 497 and 497 to 597. The last column ends by the list's
    // right edge and so takes up what the division drops.
    const int32_t lSixth = (cList.right - cList.left) / 6;
    const int32_t lTop = cList.top - ulScale(15);
    const int32_t lStart = cList.left - ulScale(3);
    for (const auto& [lLeft, lRight, pchText] :
         {std::tuple<int32_t, int32_t, const char*>{cList.left + ulScale(2), lStart + 2 * lSixth, "IP Address"},
          {lStart + 2 * lSixth, lStart + 4 * lSixth, "MAC Address"},
          {lStart + 4 * lSixth, lStart + 5 * lSixth, "Channel"},
          {lStart + 5 * lSixth, cList.right - ulScale(3), "Source"}})
        vCaption(cContext, cDirty, m_pcVekChannelSourceList, CXPRect{lLeft, lTop, lRight, cList.top}, 10, pchText);
}

// Repeats the same labels for each IP command entry, with the entry number indexing the parallel
// control arrays. Controls that do not exist are skipped one by one.
void CVybControlPanel::vDrawIpCommandCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    for (uint32_t ulEntry = 0; ulEntry < IP_COMMANDS; ++ulEntry)
    {
        // The label is right-aligned and ends 5 before its control, so its room is the given width
        // less 5: a width of 50 leaves 45 for Format.
        for (const auto& [pcControl, lWidth, pchText] :
             {std::tuple<CBaseControl*, int32_t, const char*>{m_pcIpCommandFormatCombos[ulEntry], 50, "Format"},
              {m_pcIpCommandProtocolCombos[ulEntry], 50, "Protocol"},
              {m_pcIpCommandAddressTexts[ulEntry], 70, "IP Address"},
              {m_pcIpCommandPortTexts[ulEntry], 40, "Port"}})
            if (pcControl != nullptr)
                vCaption(cContext, cDirty, pcControl, cLeftOf(pcControl, lWidth, pcControl->m_cRect.left - ulScale(5)),
                         10, pchText, FLAGS_RIGHT_MIDDLE);
        // The command field has its label above it in a header row, like the lists, and not at its
        // left.
        if (m_pcIpCommandTexts[ulEntry] != nullptr)
            vCaption(cContext, cDirty, m_pcIpCommandTexts[ulEntry],
                     cWallPanelHeaderRow(m_pcIpCommandTexts[ulEntry], HEADER_ROW), 10, "Command");
    }
}
