// The editor's painting: everything that is not a control, placed by the rectangles of the controls it names and
// painted only while they show; then the controls themselves.
#include "panels/wallpanels/CGirControlPanel.h"

#include "controls/CBaseControl.h"
#include "core/CCore.h"
#include "devices/wallpanels/CGirDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/TextFitting.h"
#include "panels/CPanelImageSet.h"
#include "panels/EditorDrawing.h"
#include "panels/wallpanels/WallPanelEditorConstants.h"
#include "platform/CGraphicsContext.h"

#include <mutex>

namespace
{
// These are design units, scaled where they are used. The header band ends at 135, where the
// 15-unit caption strip of a list placed at 150 begins.
constexpr int32_t HEADER_TOP = 110;
constexpr int32_t HEADER_BOTTOM = 135;
constexpr int32_t LINE_HEIGHT = 15;

// lCode names the control the caption belongs to, which supplies both its position and its
// visibility. The alignment lets two captions share one strip: list 22 has "Mutes Changed" at the
// left and "Mute State" at the right.
struct CCaption
{
    const char* pchText;
    int32_t lCode;
    int32_t lFlags = FLAGS_LEFT_MIDDLE;
};

// The headers of the page kinds' editors over their first lists, with their widths.
struct CHeader
{
    const char* pchText;
    int32_t lCode;
    int32_t lWidth;
};
// lCode is the first list of each group, so a header comes and goes with its editor. A new page
// kind needs a row here as well as its captions below.
constexpr CHeader HEADERS[] = {{"Recall Presets", 12, 150},
                               {"Gain Change", 16, 150},
                               {"Routing Change & Mutes", 22, 250},
                               {"Source Select", 36, 150}};

// The captions over the lists.
constexpr CCaption LIST_CAPTIONS[] = {
    {"Presets Recalled", 12},     {"Presets Available", 13}, {"Gains Changed", 16},
    {"Gains Available", 17},      {"Mutes Changed", 22},     {"Mute State", 22, FLAGS_RIGHT_MIDDLE},
    {"Mutes Available", 23},      {"Outputs", 36},           {"Outputs Available", 37},
    {"Source Select States", 44}, {"Sources Enabled", 40},   {"Sources Available", 41},
};

// The gain page's value fields: caption, field, how far left of the field the caption starts, backdrop.
struct CGainField
{
    const char* pchText;
    int32_t lCode;
    int32_t lDistance;
    bool bBackdrop;
};
// The distances fit the gaps left by vPlaceItemEditors: it leaves 70 units before 20 and 32 for
// captions of 60, and 90 before 31 for one of 80, so 10 units stay clear of the field before. The
// drop-down, 32, gets no backdrop.
constexpr CGainField GAIN_FIELDS[] = {{"Min Gain", 21, 60, true},
                                      {"Max Gain", 20, 60, true},
                                      {"Increment", 32, 60, false},
                                      {"Display Offset", 31, 80, true}};
} // namespace

// A code without a control counts as hidden, so its caption is skipped and no null is followed.
bool CGirControlPanel::bShows(int32_t lCode) const
{
    CBaseControl* pcControl = pcGetControl(lCode);
    return pcControl != nullptr && pcControl->bIsVisible();
}

void CGirControlPanel::vDrawLabel(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cRect,
                                  int32_t lPoints, const CXPString& strText, int32_t lFlags)
{
    if (!bRectsMeet(cRect, cDirty))
        return;
    // One font serves every label, so its size is set anew each time; otherwise a 10 point caption
    // drawn after a 14 point header would keep the header's size.
    vSetCaptionSize(m_cFont, lPoints);
    vDrawCaption(cContext, cRect, m_cFont, strText, lFlags);
}

void CGirControlPanel::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Leaving before vSaveState keeps each save paired with the restore at the end.
    if (cDirty.bIsEmpty())
        return;
    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(cDirty));
    {
        // The inner block ends this object's life before the controls are drawn, so it covers only
        // the panel's own painting.
        const CTextKeepOut cCaptionsClear(vecShownControlRects(), cGetCaptionBounds());
        vDrawPanel(cContext, cDirty);
        vKeepCaptionGlyphs(cCaptionsClear, cDirty);
    }
    // Without a core the background and captions are still painted, but no control is.
    if (m_pcCore != nullptr)
        for (CBaseControl* pcControl : cGetControls())
            if (pcControl->bIsVisible() && bRectsMeet(pcControl->cGetDrawRect(), cDirty))
                pcControl->vDraw(cContext, cDirty);
    cContext.vRestoreState();
}

void CGirControlPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // A missing core counts as not muted.
    vDrawEditorBackground(cContext, cDirty, ulGetBackgroundColour(), m_pcCore != nullptr && m_pcCore->bIsGlobalMute(),
                          m_lWidth, m_lHeight);
    // The box stops 2 units above the bottom of the name field. vDrawStatusLine shortens the
    // rectangle the same way, so its icon is placed against the box as painted; change both
    // together.
    CXPRect cName = cRectOf(0);
    cName.bottom -= ulScale(2);
    if (bRectsMeet(cName, cDirty))
        vDarkBox(cContext, cName);
    vDrawStatusLine(cContext);
    vDrawFieldCaptions(cContext, cDirty);
    vDrawDeviceInfo(cContext, cDirty);
    vDrawEditorCaptions(cContext, cDirty);
}

void CGirControlPanel::vDrawStatusLine(CGraphicsContext& cContext)
{
    // The state is copied under the device's mutex and painted after its release. An offline
    // device is asked neither question, and the line is then left out.
    bool bOnline = false;
    bool bAvailable = true;
    bool bUpdate = false;
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        bOnline = m_pcDevice->m_bOnline;
        if (bOnline)
        {
            bAvailable = m_pcDevice->bAllItemTargetsAvailable();
            bUpdate = m_pcDevice->bIsFirmwareUpdateAvailable();
        }
    }
    if (!bOnline || (bAvailable && !bUpdate))
        return;
    CXPRect cName = cRectOf(0);
    cName.bottom -= ulScale(2);
    const CXPImage* pcIcon = cImages().pcGet(IMAGE_WARNING);
    const CXPRect cIcon = cNoticeIconRect(pcIcon, cName);
    if (pcIcon != nullptr)
        pcIcon->vDraw(cContext, cIcon);
    // When both notices apply, the unavailable targets win and the update is not mentioned. Their
    // text is longer, hence 350 units instead of 300. It is right-aligned and ends where the icon
    // begins.
    const int32_t lWidth = ulScale(bAvailable ? 300 : 350);
    vDrawText(cContext, CXPRect{cIcon.left - lWidth, cIcon.top, cIcon.left, cIcon.bottom}, "Oxygen", 10,
              bAvailable ? "Firmware Update Available" : "1 or more devices under control of this Jeb are unavailable",
              FLAGS_RIGHT_MIDDLE, WallPanelEditor::YELLOW);
}

void CGirControlPanel::vDrawFieldCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    for (const auto& [lCode, pchText] :
         {std::pair{28, "Screensaver Timeout (seconds)"}, std::pair{29, "Display Off Timeout (seconds)"}})
        if (bShows(lCode))
        {
            // These two captions stand to the right of their fields, unlike those of the network
            // fields, which stand to the left.
            const CXPRect cField = cRectOf(lCode);
            vDrawLabel(cContext, cDirty, CXPRect{cField.right, cField.top, cField.right + ulScale(300), cField.bottom},
                       10, pchText, FLAGS_LEFT_MIDDLE);
            vBackdrop(cContext, cDirty, cField);
        }
    if (bShows(9))
    {
        // "Pages" shares the band above the list with the "+" and "-" buttons, which begin 70
        // units in, so a longer word would run into them.
        const CXPRect cPages = cRectOf(9);
        vDrawLabel(cContext, cDirty,
                   CXPRect{cPages.left, cPages.top - ulScale(30), cPages.left + ulScale(150), cPages.top}, 14, "Pages",
                   FLAGS_LEFT_MIDDLE);
    }
    bool bAdvanced = false;
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        bAdvanced = m_pcDevice->bIsAdvancedEnabled();
    }
    // Each network field's caption the given distance left of it.
    const auto fnLeftCaption = [&](int32_t lCode, int32_t lDistance, const char* pchText)
    {
        // The distances repeat the indents in vPlaceNetworkControls: 20, 45 and 75 units from the
        // column's left edge. Each caption therefore starts exactly on that edge, and an indent
        // changed there must change here.
        const CXPRect cField = cRectOf(lCode);
        vDrawLabel(cContext, cDirty, CXPRect{cField.left - ulScale(lDistance), cField.top, cField.left, cField.bottom},
                   10, pchText, FLAGS_LEFT_MIDDLE);
    };
    if (bShows(54))
    {
        // The address gets its backdrop only while the advanced settings are enabled; its caption
        // shows either way.
        if (bAdvanced)
            vBackdrop(cContext, cDirty, cRectOf(54));
        fnLeftCaption(54, 20, "IP : ");
    }
    if (bShows(53))
        fnLeftCaption(53, 45, "DHCP");
    if (bShows(55))
    {
        fnLeftCaption(55, 75, "Subnet Mask : ");
        vBackdrop(cContext, cDirty, cRectOf(55));
    }
}

void CGirControlPanel::vDrawDeviceInfo(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const int32_t lLeft = cRectOf(9).left;
    // The text starts 10 units below field 29. Two lines of 15 end at 40, which is where
    // vPlaceNetworkControls puts the address field.
    const int32_t lTop = cRectOf(29).bottom + ulScale(10);
    if (!bRectsMeet(CXPRect{lLeft, lTop, lLeft + ulScale(300), lTop + ulScale(60)}, cDirty))
        return;
    CXPString strInfo;
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        strInfo = m_pcDevice->cGetDeviceInfoText();
    }
    int32_t lLineTop = lTop;
    for (const std::string& strLine : vecCompleteLines(strInfo))
    {
        vDrawLabel(cContext, cDirty, CXPRect{lLeft, lLineTop, lLeft + ulScale(300), lLineTop + ulScale(LINE_HEIGHT)},
                   10, strLine, FLAGS_LEFT_MIDDLE);
        // The top moves on even when vDrawLabel skips a line outside the dirty rectangle, so a
        // partial repaint puts the other lines in their usual places.
        lLineTop += ulScale(LINE_HEIGHT);
    }
}

void CGirControlPanel::vDrawEditorCaptions(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    for (const CHeader& cHeader : HEADERS)
        if (bShows(cHeader.lCode))
        {
            // Only the left edge comes from the list. The height is fixed, because the first lists
            // of the kinds start at different heights: 230 for gains, 150 for presets.
            const int32_t lLeft = cRectOf(cHeader.lCode).left;
            vDrawLabel(cContext, cDirty,
                       CXPRect{lLeft, ulScale(HEADER_TOP), lLeft + ulScale(cHeader.lWidth), ulScale(HEADER_BOTTOM)}, 14,
                       cHeader.pchText, FLAGS_LEFT_TOP);
        }
    for (const CCaption& cCaption : LIST_CAPTIONS)
        if (bShows(cCaption.lCode))
            vDrawLabel(cContext, cDirty, cAbove(cRectOf(cCaption.lCode), ulScale(15)), 10, cCaption.pchText,
                       cCaption.lFlags);
    // The gain tree stands for its whole group: while it is hidden, no gain field caption is
    // drawn.
    if (!bShows(17))
        return;
    for (const CGainField& cField : GAIN_FIELDS)
    {
        const CXPRect cRect = cRectOf(cField.lCode);
        // The rectangle runs on to the field's right edge, but the text is left-aligned and so
        // begins at the caption's distance from the field.
        vDrawLabel(cContext, cDirty,
                   CXPRect{cRect.left - ulScale(cField.lDistance), cRect.top, cRect.right, cRect.bottom}, 10,
                   cField.pchText, FLAGS_LEFT_MIDDLE);
        if (cField.bBackdrop && bShows(cField.lCode))
            vBackdrop(cContext, cDirty, cRect);
    }
}

void CGirControlPanel::vBackdrop(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cField)
{
    if (bRectsMeet(cField, cDirty))
        vDarkBox(cContext, cField, 2);
}
