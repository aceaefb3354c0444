#pragma once

#include "controls/CInPlaceEditor.h"
#include "controls/CScrollableListControl.h"

// The pages of the remote file that the core edits, one numbered row each, with one access box per user of the
// file at the row's right end. It keeps no rows: a press selects the page in the core (and a press on a box
// grants or withdraws that user's access), a drag with the button held reports each row it enters, a double
// click on the selected page renames it in place.
class CRemotePageListControl : public CScrollableListControl
{
public:
    CRemotePageListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                           uint32_t ulStyle);

    // The selected row follows the core's edited page.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    void vDrawRow(CGraphicsContext& cContext, uint32_t ulRow) override;
    uint32_t ulGetRowCount() override;
    // "%d. " and the page's name.
    CXPString strGetRowText(uint32_t ulRow) override;
    // The row less its access boxes and one pixel.
    CXPRect cGetRowRect(uint32_t ulRow) override;

    // Access box k of a row: 14 wide, the last ending one pixel left of the row's right edge.
    CXPRect cGetUserBoxRect(uint32_t ulRow, uint32_t ulUser);

    // The in-place name editor over the row of the selected page.
    void vBeginEdit();

protected:
    // The core's methods, or the wall panel's parameters, behind the rows: a row's name, its rename, the drag onto
    // a row and a user's access box.
    struct CMethods
    {
        int32_t lName;
        int32_t lRename;
        int32_t lDrag;
        int32_t lAccess;
    };

    CRemotePageListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                           uint32_t ulStyle, const CMethods& cMethods);

    virtual uint32_t ulGetUserCount();
    // False draws the row's text in yellow: a target of the page names a device the document lacks.
    virtual bool bAreRowTargetsAvailable(uint32_t) { return true; }
    // The bound device's answer to one of its parameters, index 0.
    int32_t lGetDeviceValue(int32_t lParameter) const;

private:
    CControlMessage cGetAccess(uint32_t ulRow, uint32_t ulUser) const;
    uint32_t ulGetSelectedPage() const;
    CControlMessage cGetName(uint32_t ulRow) const;
    // Selects the first row under the point, then works the access box of that row under it.
    void vPress(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);
    void vDrag(const CXPPoint& cPoint, std::vector<CXPRect>& vecRects);

    CMethods m_cMethods;
    // From a left press inside the list to the release.
    bool m_bMouseDown = false;
    CInPlaceEditor m_cEditor;
};
