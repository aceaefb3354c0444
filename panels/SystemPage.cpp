/*
 * Creates the page's controls in two steps that fill one CSystemPage, then shows them, places the
 * network block and paints its labels. vShowSystemPage follows pointers from both steps without a
 * null check, so both have to run before it. vDrawNetworkLabels reads visibility and rectangles
 * back from the controls, so it relies on showing and layout having been done.
 */
#include "panels/SystemPage.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CTextControl.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CPagedEditorPanel.h"
#include "panels/ChannelStrip.h"
#include "panels/EditorDrawing.h"

void vMakeFirmwareAndLock(CEditorBuilder& cBuilder, const CSystemPageTable& cTable, CSystemPage& cPage)
{
    auto fnButton = [&](int32_t lCode, const char* pchCaption)
    {
        return cBuilder.pcButton(CButtonRow{.cBinding = {-1, 0, lCode},
                                            .lWidth = 120,
                                            .lHeight = 15,
                                            .pchCaption = pchCaption,
                                            .lFontPoints = 8,
                                            .ulPages = cTable.ulPages});
    };
    cPage.pcUpgradeFirmware = fnButton(cTable.lUpgradeFirmware, "Upgrade Firmware");
    // The caption follows the lock state and is set by vShowSystemPage.
    cPage.pcLock = fnButton(cTable.lLock, "");
}

void vMakeNetworkBlock(CEditorBuilder& cBuilder, const CSystemPageTable& cTable, CSystemPage& cPage)
{
    CPagedEditorPanel& cPanel = cBuilder.cPanel();
    cPage.pcAdvanced = cBuilder.pcButton(CButtonRow{.cBinding = {-1, 0, cTable.lAdvanced},
                                                    .lWidth = 50,
                                                    .lHeight = 15,
                                                    .pchCaption = "Advanced",
                                                    .lFontPoints = 8,
                                                    .ulPages = cTable.ulPages});
    // The panel receives the check box through a unique_ptr and returns the pointer kept in cPage.
    cPage.pcDHCP = cPanel.pcAdd(std::make_unique<CCheckBoxControl>(&cPanel, "", cPanel.cBinding(-1, 0, cTable.lDHCP),
                                                                   CEditorBuilder::cSize(10, 10), 0x40001),
                                cTable.ulPages);
    // Hundredths of a point: 8 points, as on the buttons of this block.
    cPage.pcDHCP->m_cFont.lSize = 800;
    cPage.pcIPAddress = cBuilder.pcField(CFieldRow{
        .cBinding = {-1, 0, cTable.lIPAddress}, .lWidth = 100, .ulStyle = 0x440000, .ulPages = cTable.ulPages});
    cPage.pcSubnet = cBuilder.pcField(CFieldRow{.cBinding = {-1, 0, cTable.lSubnet},
                                                .lWidth = 50,
                                                .lHigh = 24,
                                                .ulStyle = 0x440000,
                                                .ulPages = cTable.ulPages});
    cPage.pcApply = cBuilder.pcButton(CButtonRow{.cBinding = {-1, 0, cTable.lApply},
                                                 .lWidth = 80,
                                                 .lHeight = 15,
                                                 .pchCaption = "Apply",
                                                 .lFontPoints = 8,
                                                 .ulStyle = 2,
                                                 .ulPages = cTable.ulPages});
}

void vShowSystemPage(const CSystemPage& cPage, bool bShow, const CSystemPageState& cState)
{
    // The caption names what a press would do, not the present state, and it is renewed even when
    // bShow is false. The button's visibility is not changed here.
    cPage.pcLock->m_strText = cState.bLocked ? "Unlock Device" : "Lock Device";
    cPage.pcUpgradeFirmware->vSetVisible(bShow && cState.bFirmwareOffered);
    cPage.pcAdvanced->vSetVisible(bShow);
    // The address and "Advanced" need only the page to be showing, so the address stays readable
    // while network editing is off.
    cPage.pcIPAddress->vSetVisible(bShow);
    // The element type is written out because the three pointers have different classes, from
    // which a braced list could not deduce one.
    for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{cPage.pcDHCP, cPage.pcApply, cPage.pcSubnet})
        pcControl->vSetVisible(bShow && cState.bNetworkEdit);
}

void vLayoutNetworkBlock(const CSystemPage& cPage, int32_t lLeft, int32_t lTop)
{
    // The address field is placed first, since the rest of the block is measured from its
    // rectangle.
    vPlace(cPage.pcIPAddress, lLeft, lTop);
    const CXPRect& cIP = cPage.pcIPAddress->m_cRect;
    const CXPRect& cAdvanced = cPage.pcAdvanced->m_cRect;
    const int32_t lAdvancedLeft = cIP.right + ulScale(50);
    // "Advanced" keeps its own width but takes the address field's top and bottom, so the two line
    // up as one row; vPlace is given only a left and a top. With the field at 100 and 100 wide,
    // the button spans 250 to 300.
    cPage.pcAdvanced->vSetRect(
        CXPRect{lAdvancedLeft, cIP.top, lAdvancedLeft + cAdvanced.right - cAdvanced.left, cIP.bottom});
    // Each row starts 3 units below the control above it, so DHCP has to be placed before the
    // prefix. The indents of 25 and 55 match the label widths in vDrawNetworkLabels.
    vPlace(cPage.pcDHCP, lLeft + ulScale(25), cIP.bottom + ulScale(3));
    vPlace(cPage.pcSubnet, lLeft + ulScale(55), cPage.pcDHCP->m_cRect.bottom + ulScale(3));
    vPlace(cPage.pcApply, cPage.pcAdvanced->m_cRect.left, cPage.pcAdvanced->m_cRect.bottom + ulScale(5));
}

void vDrawNetworkLabels(CGraphicsContext& cContext, const CSystemPage& cPage, const CXPRect& cDirty, bool bNetworkEdit)
{
    const CXPColour cWhite{255, 255, 255, 255};
    auto fnLabel = [&](CBaseControl* pcControl, int32_t lWidth, const char* pchText)
    {
        // A hidden control loses its label too, so "DHCP" and "Subnet Mask : " go away with
        // network editing and nothing is painted while the page is hidden.
        if (!pcControl->bIsVisible())
            return;
        const CXPRect& cRect = pcControl->m_cRect;
        const CXPRect cLabel{cRect.left - ulScale(lWidth), cRect.top, cRect.left, cRect.bottom};
        if (bRectsMeet(cLabel, cDirty))
            vDrawText(cContext, cLabel, "Oxygen", 10, pchText, FLAGS_LEFT_MIDDLE, cWhite);
    };
    // The widths bring the labels to one left edge, 20 units left of the address field: 0 - 20, 25
    // - 45 and 55 - 75 all give -20.
    fnLabel(cPage.pcIPAddress, 20, "IP : ");
    fnLabel(cPage.pcDHCP, 45, "DHCP");
    fnLabel(cPage.pcSubnet, 75, "Subnet Mask : ");
    // The address field remains visible without editing, so its visibility alone would not keep
    // the box away; the flag does.
    if (!bNetworkEdit)
        return;
    for (CBaseControl* pcField : std::initializer_list<CBaseControl*>{cPage.pcIPAddress, cPage.pcSubnet})
        if (pcField->bIsVisible() && bRectsMeet(pcField->m_cRect, cDirty))
            vDarkBox(cContext, pcField->m_cRect, 2);
}
