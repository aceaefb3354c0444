#pragma once

#include "core/CXPRect.h"
#include "platform/CPanelView.h"
#include "platform/CPlatformServices.h"

#include <QWidget>
#include <cstdint>
#include <vector>

class CBaseControlPanel;

// The view that hosts one panel. It keeps its own list of rectangles to redraw (Qt would merge them, and a
// rectangle that is exactly a meter rectangle draws only the meters) and draws the panel once per rectangle,
// clipped to it. Mouse, wheel and key events reach the panel as its own event types and key codes (the wheel in
// pixels: a notch the desktop's wheel lines, a touchpad its own pixels), and the rectangles the panel reports are
// redrawn. In-place text fields are children of the view.
class CQtPanelView : public QWidget, public CPanelView
{
public:
    explicit CQtPanelView(QWidget* pcParent = nullptr);
    ~CQtPanelView() override;

    // Hosts the panel, or none: the panel takes the view and its size, and everything is redrawn.
    void vSetPanel(CBaseControlPanel* pcPanel);
    CBaseControlPanel* pcGetPanel() const { return m_pcPanel; }
    // Windows of their own pass keys to their panels; the main window does not.
    void vSetPassesKeys(bool bPassesKeys) { m_bPassesKeys = bPassesKeys; }

    // Redraws every rectangle that has an area. While the core applies a batch of meter values, only the
    // rectangles equal to a meter rectangle are redrawn, and only their meters.
    void vUpdateRects(const std::vector<CXPRect>& vecRects);
    // Redraws only the meters of the rectangles that equal a meter rectangle; the others are left alone.
    void vUpdateMeterLayerRects(const std::vector<CXPRect>& vecRects);
    // Redraws the rectangles the panel collected during a batch, each once, and empties its list.
    void vEndMultiUpdate();
    // Marks the panel's meters dirty, asks it for its meter rectangles and redraws the whole view.
    void vRedrawView();

    void vCloseWindow() override;
    void vRaiseWindow() override;
    void vUpdateMeterLayers() override;
    void vOpenTextEditor(const CTextEditorRequest& cRequest, std::shared_ptr<CTextEditorDelegate> pcDelegate) override;

    // Delivers a redraw event of the core (one rectangle, or the whole view) to the view hosting the panel it
    // names; false for other events and for a panel no view hosts.
    static bool bHandleRedrawEvent(const CUIEvent& cEvent);
    // The panel's key code for a Qt key: 0 for every key without one.
    static int32_t lTranslateKey(int iQtKey);

protected:
    // A tool-tip request shows the panel's tool tip for the point, or hides any when it has none.
    bool event(QEvent* pcEvent) override;
    void paintEvent(QPaintEvent* pcEvent) override;
    void resizeEvent(QResizeEvent* pcEvent) override;
    void mousePressEvent(QMouseEvent* pcEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pcEvent) override;
    void mouseReleaseEvent(QMouseEvent* pcEvent) override;
    void mouseMoveEvent(QMouseEvent* pcEvent) override;
    void wheelEvent(QWheelEvent* pcEvent) override;
    void keyPressEvent(QKeyEvent* pcEvent) override;
    // Tab reaches keyPressEvent instead of moving the focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    struct CPendingRect
    {
        CXPRect cRect;
        bool bMeterLayer = false;

        bool operator==(const CPendingRect&) const = default;
    };

    void vQueue(const CXPRect& cRect, bool bMeterLayer);
    void vPress(QMouseEvent* pcEvent);
    void vSendMouse(int32_t lType, const QPointF& cPosition, Qt::KeyboardModifiers eModifiers, int32_t lWheel);
    void vEndEditing();
    CXPRect cViewRect() const;
    bool bIsMeterUpdate() const;

    CBaseControlPanel* m_pcPanel = nullptr;
    bool m_bPassesKeys = true;
    std::vector<CPendingRect> m_vecPending;
    std::vector<CXPRect> m_vecMeterLayerRects;
    // The click count of the press in progress, counted from the times and places of the presses.
    int m_iClickCount = 0;
    Qt::MouseButton m_eLastPressButton = Qt::NoButton;
    uint64_t m_ulLastPressTime = 0;
    QPointF m_cLastPressPosition;
    // Wheel turns below one pixel, in Qt's angle units times the pixels of a notch, kept for the next turn.
    int64_t m_llWheelRemainder = 0;
};
