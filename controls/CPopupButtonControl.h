#pragma once

#include "controls/CButtonControl.h"

// A button that opens a list of choices above itself: a press and release opens it and takes the panel's
// mouse capture, a move lights the item under the pointer, a press on it sends the item's value with an undo
// step, and a press on the button, outside the popup or a focus change closes it. The buttons say where the
// popup and its items lie and what each item sends.
class CPopupButtonControl : public CButtonControl
{
public:
    using CButtonControl::CButtonControl;

    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The button and, while open, its popup, grown by 1.
    CXPRect cGetDrawRect() override;
    // Closes the popup; the rectangle covers what it covered.
    CXPRect cLoseFocus() override;
    // Opens the popup, laying out its items, or closes it.
    void vOnClick(std::vector<CXPRect>& vecRects) override;

    virtual CXPRect cGetPopupRect() const = 0;

    bool m_bPopupOpen = false;
    int32_t m_lHoverItem = -1;

protected:
    virtual size_t ulGetItemCount() const = 0;
    virtual CXPRect cGetItemRect(size_t ulItem) const = 0;
    virtual int32_t lGetItemValue(size_t ulItem) const = 0;
    virtual void vLayoutItems(const CXPRect& cPopup) = 0;
    // Whether the open popup takes a choice.
    virtual bool bIsPopupUsable() const { return m_bPopupOpen; }

private:
    void vReleaseCapture();
    void vChoose(std::vector<CXPRect>& vecRects);
};
