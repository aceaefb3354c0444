#pragma once

#include "controls/CBaseControl.h"

#include <cstdint>
#include <string>

// What every list and tree control shares, scrolling or not: the redraw on a change, the leave notification,
// the mouse capture from a press to its release, and the hand-over of a renamed row. The binding test is the
// base's: all six words.
class CListControl : public CBaseControl
{
public:
    using CBaseControl::CBaseControl;

    // The draw rectangle for a change of any value kind but 0 while the list shows; else empty. A list reads
    // no value here: it reads afresh when it draws, or its owner refills it.
    CXPRect cParameterChanged(const CControlMessage& cMessage) override;
    // Clears the hover flag; the rectangle united with the draw rectangle.
    CXPRect cMouseLeave() override;

    // The end of an in-place rename: sends the text as a text value of the binding, then has the panel's
    // window redraw the list and every rectangle the change dirtied.
    void vSendEditedText(const CControlBinding& cBinding, const CXPString& strText);

protected:
    // A row's text after its number, counted from 1: "%d. " and the text.
    static std::string strNumberedRow(uint32_t ulRow, const std::string& strText);
    // A numbered row as a list of names shows it: the number, counted from 1 ("%d."), at the row's left, and the name
    // a user or a unit gave by the name drawing in the room between the number and lNameRight, never past it, at
    // 12 points, vertically centred.
    static void vDrawNumberedName(CGraphicsContext& cContext, const CXPRect& cRow, int32_t lNameRight, uint32_t ulRow,
                                  const CXPString& strName, const CXPColour& cColour);
    // A left press or release on a list that keeps no scroll bar: the list redraws, and from the press to the
    // release it holds the panel's mouse capture, so that the release comes back to it.
    void vTrackButton(int32_t lType, std::vector<CXPRect>& vecRects);
};
