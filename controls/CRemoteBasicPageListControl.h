#pragma once

#include "controls/CRemotePageListControl.h"

// The controls of the remote-file page that the core edits, one numbered row each and no access boxes: a press
// selects the control in the core, a drag moves the selected control to the row under the pointer, a double
// click renames the selected control in place.
class CRemoteBasicPageListControl : public CRemotePageListControl
{
public:
    CRemoteBasicPageListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                                uint32_t ulStyle);

    // The edited page's controls; none when the core's edited page index is not below the page count.
    uint32_t ulGetRowCount() override;
    CXPRect cGetRowRect(uint32_t ulRow) override { return cCalcRowRect(ulRow); }

protected:
    uint32_t ulGetUserCount() override { return 0; }
};
