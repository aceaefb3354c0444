#pragma once

#include "controls/CInPlaceEditor.h"
#include "controls/CRowSelectListControl.h"

class CRemoteFile;
class CVybDevice;

// The users of the remote file that the core edits, or of the Vyb panel whose editor holds it, one row each: the
// name in the left half, the PIN masked in the right half. It keeps no rows: a press selects the user through the
// binding, a double click on the selected user's name or PIN opens a field for it. Under any other owner it is
// empty.
class CUserListControl : public CRowSelectListControl
{
public:
    CUserListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                     uint32_t ulStyle);

    // The selected row follows the bound value.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    void vDrawRow(CGraphicsContext& cContext, uint32_t ulRow) override;
    uint32_t ulGetRowCount() override;
    // "%d. " and the name.
    CXPString strGetRowText(uint32_t ulRow) override;

    CXPString strGetUserName(uint32_t ulRow);
    // The two halves of a row, each reaching one pixel past the row.
    CXPRect cGetNameRect(uint32_t ulRow);
    CXPRect cGetPinRect(uint32_t ulRow);

protected:
    void vChooseRow(uint32_t ulRow, std::vector<CXPRect>& vecRects) override;

private:
    CRemoteFile* pcGetRemoteFile() const;
    CVybDevice* pcGetVyb() const;
    // Opens a field over the selected user's name or PIN; the typed text goes to the owner's parameter for it,
    // with that user's row as the index.
    void vBeginEdit(bool bPin);

    CInPlaceEditor m_cEditor;
};
