/*
 * Adds choosing a row by mouse press to the scrolling base. Each event goes through the base
 * first, then a left press is tested against the row rectangles and handed to the virtual
 * vChooseRow, which by default moves the selection. The mouse is captured from press to release.
 */
#include "controls/CRowSelectListControl.h"

#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"

CRowSelectListControl::CRowSelectListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                             const CControlBinding& cBinding, uint32_t ulStyle)
    : CScrollableListControl(pcOwner, cRect, cBinding, ulStyle)
{
    m_cTextColour = CXPColour{255, 255, 255, 255};
    m_cFrameColour = CXPColour{255, 255, 255, 255};
    m_cBackgroundColour = CXPColour{255, 0, 0, 0};
}

void CRowSelectListControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                        std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    CScrollableListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType == MOUSE_LEFT_DOWN)
    {
        // The base has just handled this press, so m_bThumbDragging already tells whether it took
        // hold of the thumb; the base call must stay first.
        if (m_cRect.bContains(cPoint) && m_bVisible && !m_bThumbDragging)
        {
            vecRects.push_back(m_cRect);
            // The rows end where the scroll bar begins, so a press on the bar chooses nothing.
            const uint32_t ulRows = ulGetRowCount();
            for (uint32_t ulRow = 0; ulRow < ulRows; ++ulRow)
                if (cCalcRowRect(ulRow).bContains(cPoint))
                    vChooseRow(ulRow, vecRects);
        }
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(this);
    }
    else if (lType == MOUSE_LEFT_UP)
    {
        vecRects.push_back(m_cRect);
        if (m_pcOwner != nullptr)
            m_pcOwner->vSetCaptureControl(nullptr);
    }
}

void CRowSelectListControl::vChooseRow(uint32_t ulRow, std::vector<CXPRect>& vecRects)
{
    // An override that acts on the row instead has to set the selection itself if it wants the bar
    // to move.
    m_ulSelectedRow = ulRow;
    vecRects.push_back(m_cRect);
}
