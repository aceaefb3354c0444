/*
 * Shows one panel in a Qt widget, turning its redraw requests into paint events and Qt's input
 * into the panel's own mouse and key codes. Each request queues a rectangle, marked as meter layer
 * or full panel, and asks Qt to repaint; paintEvent takes the queue and draws each rectangle
 * within its own clip. Input goes the other way: the panel handles the event and fills in the
 * rectangles to redraw, which join the same queue. A static list of live views lets a core message
 * reach the views whose panel it names.
 */
#include "platform/qt/CQtPanelView.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/NumericHelpers.h"
#include "drawing/DrawHelpers.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/qt/CQtColourPanel.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "platform/qt/CQtTextEditor.h"
#include "platform/qt/CQtWindowServices.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <any>

namespace
{
// Every live view, so that core events can find the view of a panel.
std::vector<CQtPanelView*>& cLiveViews()
{
    static std::vector<CQtPanelView*> s_cViews;
    return s_cViews;
}

// The right and bottom edges lie one past the last pixel: left 10 and right 30 give a width of 20,
// pixels 10 to 29.
QRect cQtPixelRect(const CXPRect& cRect)
{
    return QRect(cRect.left, cRect.top, cRect.right - cRect.left, cRect.bottom - cRect.top);
}

// Adds the width and height because QRect::right() is left + width - 1, one less than the edge a
// CXPRect holds.
CXPRect cXPRect(const QRect& cRect)
{
    return CXPRect{cRect.left(), cRect.top(), cRect.left() + cRect.width(), cRect.top() + cRect.height()};
}

// One wheel notch in Qt's angle units.
constexpr int64_t WHEEL_NOTCH = 120;
} // namespace

CQtPanelView::CQtPanelView(QWidget* pcParent) : QWidget(pcParent)
{
    // The panel paints every rectangle it is asked for; meter redraws must not erase what lies around them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is down, and the panel would not see
    // the pointer pass over it.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    cLiveViews().push_back(this);
}

CQtPanelView::~CQtPanelView()
{
    // Leaves the list first, so that no core event finds a dying view, then detaches so that the
    // panel keeps no pointer to it.
    std::erase(cLiveViews(), this);
    vSetPanel(nullptr);
}

void CQtPanelView::vSetPanel(CBaseControlPanel* pcPanel)
{
    // The old panel is detached only if it still points here, as another view may have taken it
    // since.
    if (m_pcPanel != nullptr && m_pcPanel->pcGetView() == this)
        m_pcPanel->vSetView(nullptr);
    m_pcPanel = pcPanel;
    // Rectangles still waiting belong to the old panel and mean nothing to the new one.
    m_vecPending.clear();
    m_vecMeterLayerRects.clear();
    if (m_pcPanel == nullptr)
        return;
    m_pcPanel->vSetView(this);
    // The panel gets its size before it is asked for its meter layers; resizeEvent keeps the same
    // order.
    m_pcPanel->vSetSize(cViewRect());
    vUpdateMeterLayers();
    vRedrawView();
}

CXPRect CQtPanelView::cViewRect() const
{
    return CXPRect{0, 0, width(), height()};
}

bool CQtPanelView::bIsMeterUpdate() const
{
    const CCore* pcCore = m_pcPanel != nullptr ? m_pcPanel->pcGetCore() : nullptr;
    return pcCore != nullptr && pcCore->bIsMeterUpdate();
}

// Qt may merge several updates into one paint event, and its region cannot say which layer was
// meant, so the queue keeps each rectangle with its flag.
void CQtPanelView::vQueue(const CXPRect& cRect, bool bMeterLayer)
{
    m_vecPending.push_back({cRect, bMeterLayer});
    update(cQtPixelRect(cRect));
}

void CQtPanelView::vUpdateRects(const std::vector<CXPRect>& vecRects)
{
    if (bIsMeterUpdate())
    {
        vUpdateMeterLayerRects(vecRects);
        return;
    }
    if (m_pcPanel == nullptr)
        return;
    for (const CXPRect& cRect : vecRects)
        if (!cRect.bIsEmpty())
            vQueue(cRect, false);
}

void CQtPanelView::vUpdateMeterLayerRects(const std::vector<CXPRect>& vecRects)
{
    if (m_pcPanel == nullptr)
        return;
    // Only an exact match with a rectangle from the last vUpdateMeterLayers is queued; one that is
    // a pixel off draws nothing.
    for (const CXPRect& cRect : vecRects)
        if (!cRect.bIsEmpty() &&
            std::find(m_vecMeterLayerRects.begin(), m_vecMeterLayerRects.end(), cRect) != m_vecMeterLayerRects.end())
            vQueue(cRect, true);
}

void CQtPanelView::vEndMultiUpdate()
{
    if (m_pcPanel == nullptr)
        return;
    // This is the panel's own list: duplicates go in place, and the clear below empties it for the
    // next batch.
    std::vector<CXPRect>& vecPending = m_pcPanel->cGetPendingRects();
    DrawHelpers::vRemoveDuplicateRects(vecPending);
    vUpdateRects(vecPending);
    vecPending.clear();
}

void CQtPanelView::vRedrawView()
{
    if (m_pcPanel == nullptr)
        return;
    // The layers are fetched again along with the full redraw, so that later meter updates are
    // matched against current rectangles.
    m_pcPanel->vMarkMetersDirty();
    vUpdateMeterLayers();
    vQueue(cViewRect(), false);
}

void CQtPanelView::vUpdateMeterLayers()
{
    m_vecMeterLayerRects.clear();
    if (m_pcPanel != nullptr)
        m_pcPanel->vGetMeterLayerRects(m_vecMeterLayerRects);
}

void CQtPanelView::vCloseWindow()
{
    window()->close();
}

void CQtPanelView::vRaiseWindow()
{
    window()->raise();
    window()->activateWindow();
}

void CQtPanelView::vOpenTextEditor(const CTextEditorRequest& cRequest, std::shared_ptr<CTextEditorDelegate> pcDelegate)
{
    // No pointer is kept: vEndEditing looks for open editors among the view's direct children.
    new CQtTextEditor(this, cRequest, std::move(pcDelegate));
}

void CQtPanelView::vEndEditing()
{
    // findChildren returns a separate list, so an editor that leaves the children as it ends does
    // not upset the loop.
    for (CQtTextEditor* pcEditor : findChildren<CQtTextEditor*>(Qt::FindDirectChildrenOnly))
        pcEditor->vEndEditing();
}

bool CQtPanelView::bHandleRedrawEvent(const CUIEvent& cEvent)
{
    const bool bOneRect = cEvent.ulCode == CORE_MESSAGE_REDRAW_PANEL_RECT;
    if (!bOneRect && cEvent.ulCode != CORE_MESSAGE_REDRAW_PANEL_ALL &&
        cEvent.ulCode != CORE_MESSAGE_REDRAW_DEVICE_PANEL)
        return false;
    bool bHandled = false;
    // The loop goes on past the first match, so every view whose panel has that ID redraws.
    for (CQtPanelView* pcView : cLiveViews())
    {
        if (pcView->m_pcPanel == nullptr || pcView->m_pcPanel->ulGetPanelID() != cEvent.ulData1)
            continue;
        if (bOneRect)
        {
            // The pointer form of any_cast gives null for another type instead of throwing;
            // nothing is redrawn then, but the event still counts as handled.
            if (const CXPRect* pcRect = std::any_cast<CXPRect>(&cEvent.cData))
                pcView->vUpdateRects({*pcRect});
        }
        else
            pcView->vRedrawView();
        bHandled = true;
    }
    return bHandled;
}

bool CQtPanelView::event(QEvent* pcEvent)
{
    if (pcEvent->type() != QEvent::ToolTip || m_pcPanel == nullptr)
        return QWidget::event(pcEvent);
    const auto* pcHelp = static_cast<QHelpEvent*>(pcEvent);
    const CXPString strTip = m_pcPanel->strGetToolTip(CXPPoint{pcHelp->pos().x(), pcHelp->pos().y()});
    // Moving from a control with a tip to a spot without one must take down the old tip, as both
    // lie in the same widget.
    if (strTip.bIsEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(pcHelp->globalPos(), QString::fromStdString(strTip.strGetString()), this);
    return true;
}

void CQtPanelView::paintEvent(QPaintEvent* pcEvent)
{
    QPainter cPainter(this);
    std::vector<CPendingRect> vecDraws;
    // Taken before any drawing, so that a rectangle queued while the panel draws waits for the
    // next paint instead of changing this one.
    std::swap(vecDraws, m_vecPending);
    if (m_pcPanel == nullptr)
    {
        cPainter.fillRect(pcEvent->rect(), palette().window());
        return;
    }
    std::vector<CPendingRect> vecUnique;
    for (const CPendingRect& cPending : vecDraws)
        if (std::find(vecUnique.begin(), vecUnique.end(), cPending) == vecUnique.end())
            vecUnique.push_back(cPending);
    // What the window system asks for beyond the panel's own rectangles (an expose, a resize) is drawn too.
    QRegion cUncovered = pcEvent->region();
    // With a region of 100 x 50 and a queued rectangle over its left 40 columns, the remaining 60
    // x 50 is drawn as full panel.
    for (const CPendingRect& cPending : vecUnique)
        cUncovered -= cQtPixelRect(cPending.cRect);
    for (const QRect& cRect : cUncovered)
        vecUnique.push_back({cXPRect(cRect), false});

    const QColor cBackground = palette().window().color();
    CQtGraphicsContext cContext(cPainter);
    for (const CPendingRect& cPending : vecUnique)
    {
        if (!pcEvent->region().intersects(cQtPixelRect(cPending.cRect)))
            continue;
        // Saving and restoring ends the clip with its rectangle; otherwise it would carry over to
        // the next.
        cContext.vSaveState();
        cContext.vClipToRect(cToDrawRect(cPending.cRect));
        if (cPending.bMeterLayer)
            m_pcPanel->vDrawMeterLayer(cContext, cPending.cRect);
        else
        {
            // The widget has promised Qt opaque painting, so the background is filled before the
            // panel draws. A meter layer gets no fill here.
            cContext.vSetFillColour(
                cCreateRGBColour(cBackground.redF(), cBackground.greenF(), cBackground.blueF(), 1.0));
            cContext.vFillRect(cToDrawRect(cPending.cRect));
            m_pcPanel->vDraw(cContext, cPending.cRect);
        }
        cContext.vRestoreState();
    }
}

void CQtPanelView::resizeEvent(QResizeEvent* pcEvent)
{
    QWidget::resizeEvent(pcEvent);
    if (m_pcPanel == nullptr)
        return;
    m_pcPanel->vSetSize(cViewRect());
    vUpdateMeterLayers();
    vQueue(cViewRect(), false);
}

void CQtPanelView::vSendMouse(int32_t lType, const QPointF& cPosition, Qt::KeyboardModifiers eModifiers, int32_t lWheel)
{
    if (m_pcPanel == nullptr)
        return;
    // The scope lasts to the end of the method, so the modifiers are in place while the panel
    // handles the event.
    const CQtInputEventScope cScope(eModifiers);
    const CXPPoint cPoint{lSaturatingTrunc(cPosition.x()), lSaturatingTrunc(cPosition.y())};
    std::vector<CXPRect> vecRects;
    m_pcPanel->vMouseEvent(lType, cPoint, 0, vecRects, lWheel);
    vUpdateRects(vecRects);
}

void CQtPanelView::mousePressEvent(QMouseEvent* pcEvent)
{
    vPress(pcEvent);
}

void CQtPanelView::mouseDoubleClickEvent(QMouseEvent* pcEvent)
{
    vPress(pcEvent);
}

void CQtPanelView::vPress(QMouseEvent* pcEvent)
{
    const uint64_t ulTime = pcEvent->timestamp();
    const QPointF cPosition = pcEvent->position();
    // Qt follows the second press of a double click with a double-click event of its own: the same press.
    if (pcEvent->type() == QEvent::MouseButtonDblClick && pcEvent->button() == m_eLastPressButton &&
        ulTime == m_ulLastPressTime && cPosition == m_cLastPressPosition)
        return;
    const QStyleHints* pcHints = QGuiApplication::styleHints();
    // Each press is compared with the one before it, not with the first of the run. With limits of
    // 400 ms and 5 pixels, a press 300 ms later, 3 pixels right and 1 down (a distance of 4)
    // raises the count to 2. A timestamp that runs backwards wraps to a huge difference and starts
    // a new run.
    const bool bContinues = m_iClickCount > 0 && pcEvent->button() == m_eLastPressButton &&
                            ulTime - m_ulLastPressTime <= static_cast<uint64_t>(pcHints->mouseDoubleClickInterval()) &&
                            (cPosition - m_cLastPressPosition).manhattanLength() <= pcHints->mouseDoubleClickDistance();
    m_iClickCount = bContinues ? m_iClickCount + 1 : 1;
    // Recorded for every button, so a middle press between two left ones breaks the double click.
    m_eLastPressButton = pcEvent->button();
    m_ulLastPressTime = ulTime;
    m_cLastPressPosition = cPosition;

    if (pcEvent->button() == Qt::RightButton)
    {
        // The panel sees the press first: it may be the one the colour panel serves.
        vSendMouse(MOUSE_RIGHT_DOWN, cPosition, pcEvent->modifiers(), 0);
        CQtColourPanel::vClose();
        return;
    }
    if (pcEvent->button() != Qt::LeftButton)
        return;
    CQtColourPanel::vClose();
    // A press ends any edit in progress, whatever its click count.
    vEndEditing();
    setFocus(Qt::MouseFocusReason);
    // The second press sends a double click in place of a left-down, not in addition to one.
    if (m_iClickCount == 2)
    {
        vSendMouse(MOUSE_DOUBLE_CLICK, cPosition, pcEvent->modifiers(), 0);
        return;
    }
    // A third press and later ones send nothing.
    if (m_iClickCount != 1)
        return;
    vSendMouse(MOUSE_LEFT_DOWN, cPosition, pcEvent->modifiers(), 0);
    const CXPPoint cPoint{lSaturatingTrunc(cPosition.x()), lSaturatingTrunc(cPosition.y())};
    // The press has already reached the panel; from here the window system moves the window.
    if (m_pcPanel != nullptr && m_pcPanel->bIsWindowDragPoint(cPoint) && window()->windowHandle() != nullptr)
        window()->windowHandle()->startSystemMove();
}

void CQtPanelView::mouseReleaseEvent(QMouseEvent* pcEvent)
{
    // The count still stands as the last press left it: 1 sends the release, 2 or more holds it
    // back.
    const bool bSingleClick = m_iClickCount <= 1;
    if (pcEvent->button() == Qt::LeftButton)
    {
        if (bSingleClick)
            vSendMouse(MOUSE_LEFT_UP, pcEvent->position(), pcEvent->modifiers(), 0);
        else if (m_pcPanel != nullptr)
            // The release that ends a double click reaches no control, but no control may keep the capture.
            m_pcPanel->vSetCaptureControl(nullptr);
    }
    else if (pcEvent->button() == Qt::RightButton && bSingleClick)
        vSendMouse(MOUSE_RIGHT_UP, pcEvent->position(), pcEvent->modifiers(), 0);
}

void CQtPanelView::mouseMoveEvent(QMouseEvent* pcEvent)
{
    vSendMouse(MOUSE_MOVE, pcEvent->position(), pcEvent->modifiers(), 0);
}

void CQtPanelView::wheelEvent(QWheelEvent* pcEvent)
{
    pcEvent->accept();
    int64_t llPixels = pcEvent->pixelDelta().y();
    // isNull() needs both x and y to be zero, so a purely sideways pixel scroll sends nothing and
    // stays out of the notch sum.
    if (pcEvent->pixelDelta().isNull())
    {
        // A fine wheel turns parts of a notch: they add up, so that it scrolls as far as a notched one.
        m_llWheelRemainder += static_cast<int64_t>(pcEvent->angleDelta().y()) * lGetWheelNotchPixels();
        // The remainder is kept in pixels times 120. At 40 pixels a notch, a turn of 30 units adds
        // 1200 and gives 10 pixels; turns of 1 unit add 40 each, so the third gives the first
        // pixel. Division rounds towards zero, so both directions behave alike.
        llPixels = m_llWheelRemainder / WHEEL_NOTCH;
        m_llWheelRemainder -= llPixels * WHEEL_NOTCH;
    }
    if (llPixels != 0)
        vSendMouse(MOUSE_WHEEL, pcEvent->position(), pcEvent->modifiers(),
                   static_cast<int32_t>(std::clamp<int64_t>(llPixels, INT32_MIN, INT32_MAX)));
}

void CQtPanelView::keyPressEvent(QKeyEvent* pcEvent)
{
    // The base class ignores the key by default, which lets it go on to the parent widget.
    if (!m_bPassesKeys || m_pcPanel == nullptr)
    {
        QWidget::keyPressEvent(pcEvent);
        return;
    }
    const CQtInputEventScope cScope(pcEvent->modifiers());
    std::vector<CXPRect> vecRects;
    m_pcPanel->vKeyEvent(lTranslateKey(pcEvent->key()), 0, vecRects);
    vUpdateRects(vecRects);
}

int32_t CQtPanelView::lTranslateKey(int iQtKey)
{
    switch (iQtKey)
    {
    // Qt reports Shift+Tab as Backtab; the panel gets the same code for both, and the shift
    // remains in the modifiers given to the scope.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KEY_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KEY_RETURN;
    case Qt::Key_Shift:
        return KEY_SHIFT;
    case Qt::Key_Escape:
        return KEY_ESCAPE;
    case Qt::Key_Left:
        return KEY_LEFT;
    case Qt::Key_Up:
        return KEY_UP;
    case Qt::Key_Right:
        return KEY_RIGHT;
    case Qt::Key_Down:
        return KEY_DOWN;
    // Keys without a code of their own, letters included, still reach the panel, all as this one.
    default:
        return KEY_OTHER;
    }
}
