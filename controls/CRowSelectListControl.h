#pragma once

#include "controls/CScrollableListControl.h"

// A list whose rows are chosen by a press: white text and frame on black. The scroll bar takes its share of
// the press first; a press on a row then chooses it (both rows when it lands on their shared line, the lower
// one last), a press below the last row chooses nothing.
class CRowSelectListControl : public CScrollableListControl
{
public:
    CRowSelectListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                          uint32_t ulStyle);

    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;

protected:
    // A pressed row: selected here; a list may act on it instead.
    virtual void vChooseRow(uint32_t ulRow, std::vector<CXPRect>& vecRects);
};
