#pragma once

#include "controls/CRemotePageListControl.h"

// The pages of a Gir wall panel, read from the bound Gir device at every use: a press selects a page, a drag
// swaps the selected page with each row it enters, a double click on the selected page renames it in place. A
// page naming a device the document lacks is drawn in yellow.
class CGirPageListControl : public CRemotePageListControl
{
public:
    CGirPageListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                        uint32_t ulStyle);

    uint32_t ulGetRowCount() override;
    CXPRect cGetRowRect(uint32_t ulRow) override { return cCalcRowRect(ulRow); }

protected:
    uint32_t ulGetUserCount() override { return 0; }
    bool bAreRowTargetsAvailable(uint32_t ulRow) override;
};

// The pages of a Vyb wall panel, as the Gir's, with one access box per user of the panel at each row's end.
class CVybPageListControl : public CRemotePageListControl
{
public:
    CVybPageListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                        uint32_t ulStyle);

    uint32_t ulGetRowCount() override;

protected:
    uint32_t ulGetUserCount() override;
    bool bAreRowTargetsAvailable(uint32_t ulRow) override;
};
