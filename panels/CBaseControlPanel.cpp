/*
 * Routes drawing, mouse, key and parameter events from a hosting view to a panel's controls and
 * gathers the rectangles that need redrawing. One list, m_cControls, owns the controls; the meter
 * list, the tab order, the page on show, the capture, focus and hover pointers and the caption map
 * hold plain pointers into it, so a control has to leave them all before it is deleted. Input
 * handlers append rectangles to the caller's list, while code running outside such an event posts
 * them to the core under the panel's id. The free functions at the end read Shift and turn wheel
 * movement into whole steps.
 */
#include "panels/CBaseControlPanel.h"

#include "controls/CBaseControl.h"
#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "drawing/TextFitting.h"
#include "platform/CGraphicsContext.h"
#include "platform/CPanelView.h"
#include "platform/CPlatformServices.h"

#include <algorithm>
#include <atomic>

namespace
{
std::atomic<uint64_t> g_ulLastPanelID{0};

bool bContains(const std::vector<CBaseControl*>& cControls, const CBaseControl* pcControl)
{
    return std::find(cControls.begin(), cControls.end(), pcControl) != cControls.end();
}

// Takes out each occurrence of the pointer and does nothing when there is none. The control itself
// is not deleted.
void vErase(std::vector<CBaseControl*>& cControls, const CBaseControl* pcControl)
{
    cControls.erase(std::remove(cControls.begin(), cControls.end(), pcControl), cControls.end());
}
} // namespace

CBaseControlPanel::CBaseControlPanel(CCore* pcCore) : CBaseControlPanel(pcCore, ulReservePanelID()) {}

CBaseControlPanel::CBaseControlPanel(CCore* pcCore, uint64_t ulReservedID) : m_pcCore(pcCore), m_ulPanelID(ulReservedID)
{
}

uint64_t CBaseControlPanel::ulReservePanelID()
{
    // The atomic increment hands two threads different ids, and since it returns the new value the
    // first id is 1, which leaves 0 free to mean no panel.
    return ++g_ulLastPanelID;
}

CBaseControlPanel::~CBaseControlPanel()
{
    // By now a derived panel's members, its page lists among them, are already destroyed, so this
    // clean-up may touch members of the base only.
    vRemoveAllControls();
}

CXPRect CBaseControlPanel::cGetDeviceMeterRect(CDevice*)
{
    return CXPRect{};
}

void CBaseControlPanel::vGetDeviceMeterRects(CDevice*, std::vector<CXPRect>&) {}

void CBaseControlPanel::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const std::vector<CBaseControl*>* pcControls = pcGetControlList();
    if (pcControls == nullptr)
        return;
    // The capture control is passed as the one to skip, because it is drawn last below and would
    // otherwise be painted twice. It is drawn there even when it is not in the current list.
    vDrawList(*pcControls, cContext, cDirty, m_pcCaptureControl);
    // An open list or a dragged block lies above everything else.
    if (m_pcCaptureControl != nullptr && m_pcCaptureControl->bIsVisible() &&
        bRectsMeet(m_pcCaptureControl->cGetDrawRect(), cDirty))
        m_pcCaptureControl->vDraw(cContext, cDirty);
}

std::vector<CXPRect> CBaseControlPanel::vecShownControlRects(const CBaseControl* pcOverPage)
{
    std::vector<CXPRect> vecRects;
    if (const std::vector<CBaseControl*>* pcControls = pcGetControlList())
        for (CBaseControl* pcControl : *pcControls)
            if (pcControl != pcOverPage && pcControl->bIsVisible())
                vecRects.push_back(pcControl->m_cRect);
    return vecRects;
}

void CBaseControlPanel::vKeepCaptionGlyphs(const CTextKeepOut& cKeepOut, const CXPRect& cDirty)
{
    const CXPRect cDrawn = cNormalised(cDirty);
    // A partial drawing leaves the kept glyphs alone, so captions outside it are not lost. On an
    // 800 by 600 panel a dirty rectangle of 0, 0, 800, 600 replaces them, while one starting at x
    // 10 does not.
    if (cDrawn.left <= 0 && cDrawn.top <= 0 && cDrawn.right >= m_lWidth && cDrawn.bottom >= m_lHeight)
        m_vecCaptionGlyphs = cKeepOut.vecTexts();
}

void CBaseControlPanel::vKeepControlCaption(const CBaseControl* pcControl, const CDrawRect& cGlyphs)
{
    // An empty caption removes the entry instead of storing it, so vecSiblingCaptionGlyphs passes
    // on only rectangles that have an area.
    if (cGlyphs.dWidth > 0.0 && cGlyphs.dHeight > 0.0)
        m_mapControlCaptionGlyphs[pcControl] = cGlyphs;
    else
        m_mapControlCaptionGlyphs.erase(pcControl);
}

std::vector<CDrawRect> CBaseControlPanel::vecSiblingCaptionGlyphs(const CBaseControl* pcControl)
{
    std::vector<CDrawRect> vecGlyphs;
    // A sibling that has not drawn its caption yet has no entry and is passed over, so the result
    // depends on which controls have already been drawn.
    if (const std::vector<CBaseControl*>* pcControls = pcGetControlList())
        for (CBaseControl* pcSibling : *pcControls)
            if (pcSibling != pcControl && pcSibling->bIsVisible())
                if (auto itGlyphs = m_mapControlCaptionGlyphs.find(pcSibling);
                    itGlyphs != m_mapControlCaptionGlyphs.end())
                    vecGlyphs.push_back(itGlyphs->second);
    return vecGlyphs;
}

void CBaseControlPanel::vDrawMeters(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    vDrawList(m_cMeterControls, cContext, cDirty, nullptr);
}

void CBaseControlPanel::vDrawList(const std::vector<CBaseControl*>& cControls, CGraphicsContext& cContext,
                                  const CXPRect& cDirty, const CBaseControl* pcSkip)
{
    // List order is painting order: a later control covers an earlier one. The test uses the draw
    // rectangle, not m_cRect, since a control may paint outside the area it takes the mouse in.
    for (CBaseControl* pcControl : cControls)
        if (pcControl != pcSkip && pcControl->bIsVisible() && bRectsMeet(pcControl->cGetDrawRect(), cDirty))
            pcControl->vDraw(cContext, cDirty);
}

void CBaseControlPanel::vGetMeterLayerRects(std::vector<CXPRect>& vecRects)
{
    for (CBaseControl* pcMeter : m_cMeterControls)
        if (pcMeter->bIsVisible())
            vecRects.push_back(pcMeter->cGetMeterRect());
}

void CBaseControlPanel::vDrawMeterLayer(CGraphicsContext& cContext, const CXPRect& cRect)
{
    vDrawMeters(cContext, cRect);
}

void CBaseControlPanel::vDrawGradientBackground(CGraphicsContext& cContext, const CXPRect& cRect)
{
    vDrawGradientBackground(cContext, cRect, 38 / 255.0, 8 / 255.0, 24 / 255.0);
}

void CBaseControlPanel::vDrawGradientBackground(CGraphicsContext& cContext, const CXPRect& cRect, double dRed,
                                                double dGreen, double dBlue)
{
    // The gradient is laid over the panel's height, not over cRect, and cRect only clips it, so a
    // partly redrawn strip matches its surroundings. With a height of 598 it runs from 0 to 600
    // and the coloured stop lies at 300.
    const CDrawColour cGrey = cCreateRGBColour(0.2, 0.2, 0.2, 1.0);
    const std::vector<CGradientStop> vecStops{
        {0.0, cGrey}, {0.5, cCreateRGBColour(dRed, dGreen, dBlue, 1.0)}, {1.0, cGrey}};
    // Saving and restoring the state keeps the clip from cutting off whatever is drawn next with
    // the same context.
    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(cRect));
    cContext.vDrawLinearGradient(vecStops, CDrawPoint{0.0, 0.0},
                                 CDrawPoint{0.0, static_cast<double>(std::max(m_lHeight, 0)) + 2.0});
    cContext.vRestoreState();
}

void CBaseControlPanel::vSetSize(const CXPRect& cViewRect)
{
    m_lWidth = m_lContentWidth = cViewRect.right - cViewRect.left;
    m_lHeight = m_lContentHeight = cViewRect.bottom - cViewRect.top;
    m_lScrollX = std::min(m_lScrollX, 0);
    m_lScrollY = std::min(m_lScrollY, 0);
}

void CBaseControlPanel::vSetPanelSize(int32_t lWidth, int32_t lHeight)
{
    // Takes the size as given, without scaling, and leaves the content size and the smallest
    // window size as they were.
    m_lWidth = lWidth;
    m_lHeight = lHeight;
}

void CBaseControlPanel::vSetDesignSize(int32_t lWidth, int32_t lHeight, EWindowMinimum eMinimum)
{
    vSetPanelSize(ulScale(lWidth), ulScale(lHeight));
    // The content size is copied from the panel size, which is already scaled; scaling the
    // arguments again or skipping it would set the two apart.
    m_lContentWidth = m_lWidth;
    m_lContentHeight = m_lHeight;
    // With NONE, a minimum set by an earlier call stays in force.
    if (eMinimum == EWindowMinimum::DESIGN_SIZE)
    {
        m_lMinWidth = m_lWidth;
        m_lMinHeight = m_lHeight;
    }
}

CBaseControl* CBaseControlPanel::pcFindVisibleControl(const std::vector<CBaseControl*>& cControls,
                                                      const CXPPoint& cPoint)
{
    // The first match in list order wins, so where two visible controls overlap, the one added to
    // the list earlier gets the mouse.
    for (CBaseControl* pcControl : cControls)
        if (pcControl->bIsVisible() && pcControl->m_cRect.bContains(cPoint))
            return pcControl;
    return nullptr;
}

void CBaseControlPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                    std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // While a control holds the capture it gets each event wherever the pointer is, and hover and
    // focus stay as they are until it lets go.
    if (m_pcCaptureControl != nullptr)
    {
        m_pcCaptureControl->vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
        return;
    }
    if (lType == MOUSE_MOVE)
        vTrackHover(cPoint, vecRects);
    // The focus moves before the press is delivered, so the clicked control already holds it when
    // it handles the event.
    if (lType == MOUSE_LEFT_DOWN)
        vMoveFocusOnPress(cPoint, vecRects);
    // The search covers the controls of all pages, not just the current list, so only bIsVisible
    // keeps a control of another page from taking the event.
    if (CBaseControl* pcTarget = pcFindVisibleControl(m_cControls, cPoint))
        pcTarget->vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
}

void CBaseControlPanel::vTrackHover(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    CBaseControl* pcUnder = pcFindVisibleControl(m_cControls, cPoint);
    // Moving within one control reports nothing. When the pointer stays over empty space both
    // pointers are null, and the steps below do nothing either.
    if (pcUnder != nullptr && pcUnder == m_pcHoverControl)
        return;
    if (m_pcHoverControl != nullptr)
        vecRects.push_back(m_pcHoverControl->cMouseLeave());
    if (pcUnder != nullptr)
        vecRects.push_back(pcUnder->cMouseEnter());
    m_pcHoverControl = pcUnder;
}

void CBaseControlPanel::vMoveFocusOnPress(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects)
{
    // A panel without a tab order keeps its focus control whatever is pressed.
    if (m_cTabOrder.empty() || m_pcCurrentControls == nullptr)
        return;
    const CXPPoint cScrolled{cPoint.x + m_lScrollX, cPoint.y + m_lScrollY};
    CBaseControl* pcClicked = nullptr;
    for (CBaseControl* pcControl : *m_pcCurrentControls)
        if (pcControl->bIsVisible() && bContains(m_cTabOrder, pcControl) && pcControl->m_cRect.bContains(cScrolled))
        {
            pcClicked = pcControl;
            break;
        }
    // The clicked control appends its own rectangle when it handles the press.
    if (m_pcFocusControl != nullptr)
        vecRects.push_back(m_pcFocusControl->m_cRect);
    // This is null when the press hit no control of the tab order, so clicking elsewhere takes the
    // focus away.
    m_pcFocusControl = pcClicked;
}

void CBaseControlPanel::vKeyEvent(int32_t lKey, int32_t lArgument, std::vector<CXPRect>& vecRects)
{
    // The local copy keeps the whole key event on the control that had the focus at its start,
    // even if handling the key moves m_pcFocusControl.
    CBaseControl* pcFocus = m_pcFocusControl;
    if (pcFocus == nullptr)
        return;
    switch (lKey)
    {
    case KEY_TAB:
    {
        // A focus control outside the tab order has no neighbour, so Tab then just drops the
        // focus.
        CBaseControl* pcNext = bIsShiftKeyDown() ? pcGetPrevTabControl(pcFocus) : pcGetNextTabControl(pcFocus);
        vecRects.push_back(pcFocus->cGetDrawRect());
        pcFocus->cLoseFocus();
        m_pcFocusControl = pcNext;
        if (pcNext != nullptr)
            vecRects.push_back(pcNext->cGetDrawRect());
        break;
    }
    case KEY_RETURN:
        // The area before activation is reported as well, because the draw rectangle may shrink or
        // move and the old pixels would stay on screen.
        vecRects.push_back(pcFocus->cGetDrawRect());
        pcFocus->vActivate();
        // Activation may change what the control shows.
        vecRects.push_back(pcFocus->cGetDrawRect());
        break;
    case KEY_ESCAPE:
    case KEY_LEFT:
    case KEY_UP:
    case KEY_RIGHT:
    case KEY_DOWN:
        vecRects.push_back(pcFocus->cKeyDown(lKey, lArgument));
        break;
    default:
        break;
    }
}

CXPRect CBaseControlPanel::cClearMouseOver()
{
    if (m_pcHoverControl == nullptr)
        return CXPRect{};
    const CXPRect cRect = m_pcHoverControl->cMouseLeave();
    m_pcHoverControl = nullptr;
    return cRect;
}

bool CBaseControlPanel::bIsMultiUpdate() const
{
    return m_pcCore != nullptr && m_pcCore->bIsMultiUpdate();
}

void CBaseControlPanel::vRefreshBound(const std::vector<CBaseControl*>& cControls, const CControlMessage& cMessage,
                                      std::vector<CXPRect>& vecRects)
{
    // During a batch the controls still take the new value at once; only their rectangles wait in
    // m_cPendingRects, and the caller's list gets nothing.
    std::vector<CXPRect>& vecTarget = bIsMultiUpdate() ? m_cPendingRects : vecRects;
    for (CBaseControl* pcControl : cControls)
        if (pcControl->bIsBoundTo(cMessage))
            vecTarget.push_back(pcControl->cParameterChanged(cMessage));
}

void CBaseControlPanel::vUpdateControlsForParameter(const CControlMessage& cMessage, std::vector<CXPRect>& vecRects)
{
    vRefreshBound(m_cControls, cMessage, vecRects);
}

void CBaseControlPanel::vUpdateMetersForParameter(const CControlMessage& cMessage, std::vector<CXPRect>& vecRects)
{
    vRefreshBound(m_cMeterControls, cMessage, vecRects);
}

void CBaseControlPanel::vRefreshGraphs()
{
    for (CBaseControl* pcControl : m_cControls)
        pcControl->vSettingsReplaced();
}

bool CBaseControlPanel::bIsPointOnControl(const CXPPoint& cPoint)
{
    if (m_pcCaptureControl != nullptr)
        return true;
    return std::any_of(m_cControls.begin(), m_cControls.end(),
                       [&cPoint](const CBaseControl* pcControl) { return pcControl->m_cRect.bContains(cPoint); });
}

CXPString CBaseControlPanel::strGetToolTip(const CXPPoint& cPoint)
{
    const std::vector<CBaseControl*>* pcControls = pcGetControlList();
    if (pcControls == nullptr)
        return CXPString();
    const CBaseControl* pcUnder =
        pcFindVisibleControl(*pcControls, CXPPoint{cPoint.x + m_lScrollX, cPoint.y + m_lScrollY});
    return pcUnder != nullptr ? pcUnder->m_strCaption : CXPString();
}

CBaseControl* CBaseControlPanel::pcGetNextTabControl(const CBaseControl* pcControl) const
{
    const auto itFound = std::find(m_cTabOrder.begin(), m_cTabOrder.end(), pcControl);
    if (itFound == m_cTabOrder.end())
        return nullptr;
    // In the order A, B, C the control after C is A, and a lone control is followed by itself. The
    // search stops at the first match, so a control entered twice would always continue from its
    // first place.
    return std::next(itFound) == m_cTabOrder.end() ? m_cTabOrder.front() : *std::next(itFound);
}

CBaseControl* CBaseControlPanel::pcGetPrevTabControl(const CBaseControl* pcControl) const
{
    const auto itFound = std::find(m_cTabOrder.begin(), m_cTabOrder.end(), pcControl);
    if (itFound == m_cTabOrder.end())
        return nullptr;
    return itFound == m_cTabOrder.begin() ? m_cTabOrder.back() : *std::prev(itFound);
}

void CBaseControlPanel::vFocusNextControl()
{
    if (m_pcFocusControl == nullptr)
        return;
    // There is no rectangle list to fill here, so both redraws are posted. The old control's must
    // go out before the pointer moves on.
    vPostRedrawRect(m_pcFocusControl->m_cRect);
    m_pcFocusControl =
        bIsShiftKeyDown() ? pcGetPrevTabControl(m_pcFocusControl) : pcGetNextTabControl(m_pcFocusControl);
    if (m_pcFocusControl == nullptr)
        return;
    vPostRedrawRect(m_pcFocusControl->m_cRect);
    m_pcFocusControl->vActivate();
}

void CBaseControlPanel::vClearTabOrder()
{
    m_pcFocusControl = nullptr;
    m_cTabOrder.clear();
}

void CBaseControlPanel::vRemoveControl(CBaseControl* pcControl)
{
    // Pointers the panel does not own, null included, are turned away by comparison alone, without
    // being followed, so they are never deleted here.
    if (!bContains(m_cControls, pcControl))
        return;
    // Later events are sent through these pointers without a search of the list, so one left
    // behind would lead to a deleted control.
    for (CBaseControl** ppcPointer : {&m_pcCaptureControl, &m_pcFocusControl, &m_pcHoverControl})
        if (*ppcPointer == pcControl)
            *ppcPointer = nullptr;
    vErase(m_cMeterControls, pcControl);
    vErase(m_cTabOrder, pcControl);
    // When the current list is m_cControls itself, the erase below covers it.
    if (m_pcCurrentControls != nullptr && m_pcCurrentControls != &m_cControls)
        vErase(*m_pcCurrentControls, pcControl);
    vErase(m_cControls, pcControl);
    // The map is keyed by address, and a new control could be given the same one and inherit the
    // old caption's glyphs.
    m_mapControlCaptionGlyphs.erase(pcControl);
    delete pcControl;
}

void CBaseControlPanel::vRemoveAllControls()
{
    // The pointers and side lists are cleared before the first delete. m_cControls still holds the
    // deleted addresses until the loop ends, so a control's destructor must not go through the
    // panel's list or call vRemoveControl.
    m_pcCaptureControl = m_pcFocusControl = m_pcHoverControl = nullptr;
    m_cMeterControls.clear();
    m_cTabOrder.clear();
    // Pointing back at the base's own list drops any reference to a derived panel's page list,
    // which may no longer exist.
    m_pcCurrentControls = &m_cControls;
    for (CBaseControl* pcControl : m_cControls)
        delete pcControl;
    m_cControls.clear();
    m_mapControlCaptionGlyphs.clear();
}

void CBaseControlPanel::vUpdateMeterLayers()
{
    if (m_pcView != nullptr)
        m_pcView->vUpdateMeterLayers();
}

void CBaseControlPanel::vCloseWindow()
{
    if (m_pcView == nullptr || !m_bOpenInWindow)
        return;
    // The flag and the view pointer are cleared before the window closes, so a call that comes
    // back here during closing returns at once.
    m_bOpenInWindow = false;
    CPanelView* pcView = m_pcView;
    m_pcView = nullptr;
    pcView->vCloseWindow();
}

void CBaseControlPanel::vRaiseWindow()
{
    if (m_pcView != nullptr && m_bOpenInWindow)
        m_pcView->vRaiseWindow();
}

void CBaseControlPanel::vPostRedrawRect(const CXPRect& cRect)
{
    if (m_pcCore == nullptr || cRect.bIsEmpty())
        return;
    // The message carries the id, not a pointer: it may be handled after the panel is gone, and as
    // ids are not reused it cannot reach a newer panel by mistake.
    m_pcCore->vPostUIMessageWithData(CORE_MESSAGE_REDRAW_PANEL_RECT, m_ulPanelID, cRect);
}

bool bIsShiftKeyDown()
{
    CWindowServices* pcWindow = cGetPlatformServices().pcWindow;
    // Without window services Shift counts as not held.
    return pcWindow != nullptr && pcWindow->bIsShiftKeyDown();
}

int32_t lGetWheelNotchPixels()
{
    // A desktop may set any number of lines; a notch still steps a value and its pixels still fit a word.
    constexpr int32_t MAX_LINES = 100;
    CWindowServices* pcWindow = cGetPlatformServices().pcWindow;
    const int32_t lLines = pcWindow != nullptr ? pcWindow->lGetWheelScrollLines() : DEFAULT_WHEEL_SCROLL_LINES;
    // A setting of 0 or less counts as 1 line and one of 250 as 100. The lower bound matters
    // because lTakeWheelNotches divides by the result.
    return std::clamp(lLines, 1, MAX_LINES) * ulScale(WHEEL_LINE);
}

int32_t lTakeWheelNotches(int32_t& lGathered, int32_t lWheelDelta)
{
    // The sum is made in 64 bits so that two large amounts cannot overflow.
    const int64_t llGathered = static_cast<int64_t>(lGathered) + lWheelDelta;
    const int64_t llNotch = lGetWheelNotchPixels();
    // Division rounds toward zero and the rest keeps its sign. With a notch of 60, 50 gathered
    // plus 80 gives 2 notches and leaves 10; -50 plus -20 gives -1 and leaves -10. Turning the
    // wheel back first uses up that rest.
    const int64_t llNotches = llGathered / llNotch;
    lGathered = static_cast<int32_t>(llGathered - llNotches * llNotch);
    return static_cast<int32_t>(llNotches);
}
