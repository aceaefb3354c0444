#pragma once

#include "core/CXPPoint.h"
#include "core/CXPRect.h"
#include "core/CXPString.h"
#include "platform/CDrawTypes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CBaseControl;
class CControlMessage;
class CCore;
class CDevice;
class CGraphicsContext;
class CPanelView;
class CTextKeepOut;

// The base of every panel: the device control panels, the wall-panel editors and the main-window views. A
// panel is no window-system view: a hosting view hands it drawing, mouse and key events, and it hands them on
// to its controls, keeping the mouse capture, the control under the pointer, the keyboard focus and the tab
// order. Every operation that changes what a control shows reports the rectangles to redraw. Main thread only.
class CBaseControlPanel
{
public:
    explicit CBaseControlPanel(CCore* pcCore);
    // A panel that takes the id its owner reserved for it before making it.
    CBaseControlPanel(CCore* pcCore, uint64_t ulReservedID);
    // Deletes the controls.
    virtual ~CBaseControlPanel();
    CBaseControlPanel(const CBaseControlPanel&) = delete;
    CBaseControlPanel& operator=(const CBaseControlPanel&) = delete;

    // The rectangle that a meter update of one device dirties; empty in the base.
    virtual CXPRect cGetDeviceMeterRect(CDevice* pcDevice);
    // Appends the meter rectangles of one device; none in the base.
    virtual void vGetDeviceMeterRects(CDevice* pcDevice, std::vector<CXPRect>& vecRects);
    // Draws the visible controls of the current list that meet the dirty rectangle, the capture control last.
    virtual void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty);
    // The panel takes the view's size; a scroll offset above 0 becomes 0.
    virtual void vSetSize(const CXPRect& cViewRect);
    // Routes one mouse event (MOUSE_* in drawing/InputCodes.h): to the capture control when one holds it,
    // otherwise with hover tracking and focus on a left press to the first visible control under the point.
    virtual void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                             int32_t lWheelDelta);
    // Tab moves the focus (backwards with Shift), Return activates the focus control, Escape and the arrows
    // go to it; other keys do nothing.
    virtual void vKeyEvent(int32_t lKey, int32_t lArgument, std::vector<CXPRect>& vecRects);
    // Tells the hover control that the pointer left it and forgets it; its rectangle, or an empty one.
    virtual CXPRect cClearMouseOver();
    // Refreshes every control bound to the changed parameter, on every page, shown or not. The rectangles go
    // to the list, or to the pending list while the core applies a batch of updates.
    virtual void vUpdateControlsForParameter(const CControlMessage& cMessage, std::vector<CXPRect>& vecRects);
    // The same over the meter controls.
    virtual void vUpdateMetersForParameter(const CControlMessage& cMessage, std::vector<CXPRect>& vecRects);
    // Whether a left press there may drag the window.
    virtual bool bIsWindowDragPoint(const CXPPoint&) { return false; }
    // Marks every meter for a full redraw.
    virtual void vMarkMetersDirty() {}
    // The settings under the panel were replaced wholesale: every control, on every page, computes afresh what it
    // keeps of them (the graphs' curves). Nothing is redrawn here.
    virtual void vRefreshGraphs();
    // Colours as 0xAARRGGBB.
    virtual uint32_t ulGetBrandColour() { return 0; }
    virtual uint32_t ulGetBackgroundColour() { return 0; }
    virtual uint32_t ulGetHighlightColour() { return 0xFFFFFFFF; }
    // True while a control holds the capture, or when the point lies on any control, shown or not.
    virtual bool bIsPointOnControl(const CXPPoint& cPoint);
    virtual CXPString strGetTitle() = 0;
    // The caption of the first visible control of the current list under the point (scrolled); else empty.
    virtual CXPString strGetToolTip(const CXPPoint& cPoint);
    virtual void vSetScrollX(int32_t lScrollX) { m_lScrollX = lScrollX; }
    virtual void vSetScrollY(int32_t lScrollY) { m_lScrollY = lScrollY; }
    virtual int32_t lGetScrollX() { return m_lScrollX; }
    virtual int32_t lGetScrollY() { return m_lScrollY; }
    // The controls of the page on show.
    virtual std::vector<CBaseControl*>* pcGetControlList() { return m_pcCurrentControls; }
    // Applies a colour picked in the colour panel; nothing in the base.
    virtual void vSetColour(uint32_t) {}
    // The rectangles that meter refreshes redraw on their own: the meter rectangle of every visible meter
    // control. The hosting view asks again whenever the panel calls vUpdateMeterLayers.
    virtual void vGetMeterLayerRects(std::vector<CXPRect>& vecRects);
    // Redraws one of those rectangles: the meter controls that meet it.
    virtual void vDrawMeterLayer(CGraphicsContext& cContext, const CXPRect& cRect);

    // The hosting view takes the panel, or leaves it with null.
    void vSetView(CPanelView* pcView) { m_pcView = pcView; }
    // The hosting view, or null when the panel has none.
    CPanelView* pcGetView() const { return m_pcView; }
    // Lets the hosting view rebuild its meter rectangles; nothing without a view.
    void vUpdateMeterLayers();
    // When the panel is shown in a window of its own: clears the open flag, closes that window and forgets the
    // view. Otherwise nothing.
    void vCloseWindow();
    // When the panel is shown in a window of its own, brings that window to the front. Otherwise nothing.
    void vRaiseWindow();

    void vSetPanelSize(int32_t lWidth, int32_t lHeight);
    // Whether a window of its own may be made smaller than the panel's design size.
    enum class EWindowMinimum
    {
        NONE,
        DESIGN_SIZE
    };
    // The panel and its content at the design size, scaled: where an editor of a fixed layout starts. With
    // DESIGN_SIZE that is also the smallest window that shows it: its layout crosses below it.
    void vSetDesignSize(int32_t lWidth, int32_t lHeight, EWindowMinimum eMinimum);
    int32_t lGetWidth() const { return m_lWidth; }
    int32_t lGetHeight() const { return m_lHeight; }
    int32_t lGetContentWidth() const { return m_lContentWidth; }
    int32_t lGetContentHeight() const { return m_lContentHeight; }
    // The smallest size of a window of its own that shows the panel.
    int32_t lGetMinWidth() const { return m_lMinWidth; }
    int32_t lGetMinHeight() const { return m_lMinHeight; }

    // Draws the visible meter controls that meet the dirty rectangle.
    void vDrawMeters(CGraphicsContext& cContext, const CXPRect& cDirty);
    // The background of the main-window views: a dark band at the panel's vertical middle.
    void vDrawGradientBackground(CGraphicsContext& cContext, const CXPRect& cRect);
    // The same band in another colour (red, green, blue from 0 to 1).
    void vDrawGradientBackground(CGraphicsContext& cContext, const CXPRect& cRect, double dRed, double dGreen,
                                 double dBlue);

    // The controls after and before one in the tab order, wrapping; null when it is not in the tab order.
    CBaseControl* pcGetNextTabControl(const CBaseControl* pcControl) const;
    CBaseControl* pcGetPrevTabControl(const CBaseControl* pcControl) const;
    // From a text control that saw Tab while it was being edited: moves the focus to the next control of the
    // tab order (the previous one with Shift), redrawing both, and activates it.
    void vFocusNextControl();

    // Takes the control over; the panel deletes it. Meters and controls that take the focus go into their own
    // lists as well, with vAddMeterControl and vAddToTabOrder.
    template <typename T> T* pcAddControl(std::unique_ptr<T> pcControl)
    {
        T* pcAdded = pcControl.release();
        m_cControls.push_back(pcAdded);
        return pcAdded;
    }
    void vAddMeterControl(CBaseControl* pcControl) { m_cMeterControls.push_back(pcControl); }
    void vAddToTabOrder(CBaseControl* pcControl) { m_cTabOrder.push_back(pcControl); }
    // Empties the tab order; the focus goes with it.
    void vClearTabOrder();
    // Takes the control out of every list and pointer of the panel, the current list included, and deletes
    // it. A derived panel takes it out of its own page lists first.
    void vRemoveControl(CBaseControl* pcControl);
    // Deletes every control in one pass, for a panel that is going away: a derived panel's own page lists are left
    // holding nothing it may use again.
    void vRemoveAllControls();
    // Every control in creation order.
    const std::vector<CBaseControl*>& cGetControls() const { return m_cControls; }
    const std::vector<CBaseControl*>& cGetMeterControls() const { return m_cMeterControls; }
    const std::vector<CBaseControl*>& cGetTabOrder() const { return m_cTabOrder; }
    // Device panels show one page's list; null shows nothing.
    void vSetCurrentControlList(std::vector<CBaseControl*>* pcControls) { m_pcCurrentControls = pcControls; }

    // A control that tracks a press stores itself here and clears it on the release.
    void vSetCaptureControl(CBaseControl* pcControl) { m_pcCaptureControl = pcControl; }
    CBaseControl* pcGetCaptureControl() const { return m_pcCaptureControl; }
    CBaseControl* pcGetFocusControl() const { return m_pcFocusControl; }
    CBaseControl* pcGetHoverControl() const { return m_pcHoverControl; }

    // Rectangles collected during a batch of updates; the hosting view redraws and empties them at its end.
    std::vector<CXPRect>& cGetPendingRects() { return m_cPendingRects; }

    // Posts CORE_MESSAGE_REDRAW_PANEL_RECT for the rectangle, so that the window showing the panel redraws it;
    // nothing for an empty rectangle or without a core.
    void vPostRedrawRect(const CXPRect& cRect);
    // Names the panel in core events: unique in the process, never reused, never 0.
    uint64_t ulGetPanelID() const { return m_ulPanelID; }
    // An id no panel has, for an owner that names its panel in events before making it. Any thread.
    static uint64_t ulReservePanelID();
    CCore* pcGetCore() const { return m_pcCore; }

    // Set while the panel is shown in a window of its own.
    bool m_bOpenInWindow = false;

    // The rectangles of the current list's visible controls, which captions keep clear of; a pop-up that lies over the
    // page (pcOverPage, may be null) is left out, as the captions under it are.
    std::vector<CXPRect> vecShownControlRects(const CBaseControl* pcOverPage = nullptr);
    // Where a caption that does not fit its box may spread: the panel, less what the panel draws over its edges.
    virtual CXPRect cGetCaptionBounds() { return CXPRect{0, 0, m_lWidth, m_lHeight}; }
    // The room the control's own caption keeps inside: the room of the panel's captions, or the part of it the control
    // stands in where the panel sets parts apart (a column of controls in its frame).
    virtual CXPRect cGetControlCaptionBounds([[maybe_unused]] const CBaseControl& cControl)
    {
        return cGetCaptionBounds();
    }
    // The glyphs of the panel's own captions as its last drawing of the whole panel placed them: the controls'
    // captions spread clear of them.
    const std::vector<CDrawRect>& vecCaptionGlyphs() const { return m_vecCaptionGlyphs; }
    // Where the control's own caption drew its glyphs, kept until it draws them again; an empty rectangle when it drew
    // none.
    void vKeepControlCaption(const CBaseControl* pcControl, const CDrawRect& cGlyphs);
    // The glyphs of the captions of the current list's visible controls but this one, as each last drew them: a
    // control's caption is fitted clear of its siblings'.
    std::vector<CDrawRect> vecSiblingCaptionGlyphs(const CBaseControl* pcControl);

protected:
    // Keeps the glyphs of the captions drawn under the keep-out when the drawing was of the whole panel.
    void vKeepCaptionGlyphs(const CTextKeepOut& cKeepOut, const CXPRect& cDirty);

    int32_t m_lContentWidth = 0;
    int32_t m_lContentHeight = 0;
    int32_t m_lScrollX = 0;
    int32_t m_lScrollY = 0;
    int32_t m_lWidth = 0;
    int32_t m_lHeight = 0;
    int32_t m_lMinWidth = 0;
    int32_t m_lMinHeight = 0;
    CPanelView* m_pcView = nullptr;
    CCore* m_pcCore;

private:
    // The first visible control of the list under the point, edges included.
    static CBaseControl* pcFindVisibleControl(const std::vector<CBaseControl*>& cControls, const CXPPoint& cPoint);
    void vTrackHover(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);
    void vMoveFocusOnPress(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);
    void vDrawList(const std::vector<CBaseControl*>& cControls, CGraphicsContext& cContext, const CXPRect& cDirty,
                   const CBaseControl* pcSkip);
    void vRefreshBound(const std::vector<CBaseControl*>& cControls, const CControlMessage& cMessage,
                       std::vector<CXPRect>& vecRects);
    bool bIsMultiUpdate() const;

    const uint64_t m_ulPanelID;
    CBaseControl* m_pcCaptureControl = nullptr;
    CBaseControl* m_pcFocusControl = nullptr;
    CBaseControl* m_pcHoverControl = nullptr;
    // Owns the controls.
    std::vector<CBaseControl*> m_cControls;
    std::vector<CBaseControl*> m_cMeterControls;
    std::vector<CBaseControl*>* m_pcCurrentControls = &m_cControls;
    std::vector<CBaseControl*> m_cTabOrder;
    std::vector<CXPRect> m_cPendingRects;
    std::vector<CDrawRect> m_vecCaptionGlyphs;
    std::unordered_map<const CBaseControl*, CDrawRect> m_mapControlCaptionGlyphs;
};

// Whether Shift is held in the input event being handled.
bool bIsShiftKeyDown();
// The wheel amount of one notch: the desktop's wheel lines, at least one.
int32_t lGetWheelNotchPixels();
// Adds the wheel amount to what lGathered holds and takes the whole notches out of it, so that the parts of a notch
// a fine wheel or a touchpad gives add up to one step.
int32_t lTakeWheelNotches(int32_t& lGathered, int32_t lWheelDelta);
