// Where every control sits for a panel of W by H design units (840 by 700 at the least): the header along the
// top, the page column at the left, the editors of the four page kinds sharing the area right of the page list
// down to 6 inside the panel's right and bottom edges.
#include "panels/wallpanels/CGirControlPanel.h"

#include "controls/CBaseControl.h"
#include "controls/CButtonControl.h"
#include "controls/CImageControl.h"
#include "devices/wallpanels/CGirDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CPanelImageSet.h"
#include "panels/wallpanels/WallPanelEditors.h"

#include <cmath>
#include <mutex>

namespace
{
int32_t lWidthOf(const CXPRect& cRect)
{
    return cRect.right - cRect.left;
}

int32_t lHeightOf(const CXPRect& cRect)
{
    return cRect.bottom - cRect.top;
}
} // namespace

// A code without a control yields an empty rectangle at the origin, so whatever is placed from it
// lands near the origin.
CXPRect CGirControlPanel::cRectOf(int32_t lCode) const
{
    const CBaseControl* pcControl = pcGetControl(lCode);
    return pcControl != nullptr ? pcControl->m_cRect : CXPRect{};
}

void CGirControlPanel::vPlace(int32_t lCode, int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom)
{
    // The edges are sums and differences that can cross when the panel is small, so they are
    // normalised before the control gets them.
    CXPRect cRect{lLeft, lTop, lRight, lBottom};
    cRect.vNormalise();
    if (CBaseControl* pcControl = pcGetControl(lCode))
        pcControl->vSetRect(cRect);
}

void CGirControlPanel::vPlacePair(bool bUnder, int32_t lList, int32_t lFirst, int32_t lSecond, EPairSize eSecond)
{
    // The buttons are placed from the list's current rectangle, so the list must be placed first.
    // If one of the three is missing, none is moved.
    const CBaseControl* pcList = pcGetControl(lList);
    CBaseControl* pcFirst = pcGetControl(lFirst);
    CBaseControl* pcSecond = pcGetControl(lSecond);
    if (pcList == nullptr || pcFirst == nullptr || pcSecond == nullptr)
        return;
    if (bUnder)
        vPlacePairUnder(*pcList, *pcFirst, *pcSecond, eSecond);
    else
        vPlacePairBeside(*pcList, *pcFirst, *pcSecond, eSecond);
}

void CGirControlPanel::vPlaceHeader(const CXPRect& cViewRect)
{
    const int32_t lWidth = cViewRect.right - cViewRect.left;
    const CXPImage* pcImage = cImages().pcGet(IMAGE_LOGO);
    const auto ulImageWidth = pcImage != nullptr ? pcImage->ulGetWidth() : 0;
    // An empty picture gets no height.
    const int32_t lLogoHeight = ulImageWidth == 0
                                    ? 0
                                    : static_cast<int32_t>(std::trunc(static_cast<float>(pcImage->ulGetHeight()) *
                                                                      (100.0F / static_cast<float>(ulImageWidth))));
    const int32_t lLogoTop = cViewRect.top + ulScale(6);
    m_pcLogo->vSetRect(CXPRect{ulScale(6), lLogoTop, ulScale(6) + ulScale(100), lLogoTop + ulScale(lLogoHeight)});
    const int32_t lIDWidth = lWidthOf(cRectOf(2));
    // The 11 units are the 6 of the edge and a gap of 5. At scale one and a width of 840, the name
    // runs from 111 to 779 and the "ID" button from 784 to 834.
    vPlace(0, m_pcLogo->m_cRect.right + ulScale(5), ulScale(6), lWidth - lIDWidth - ulScale(11),
           ulScale(6) + lHeightOf(cRectOf(0)));
    vPlace(2, lWidth - lIDWidth - ulScale(6), ulScale(6), lWidth - ulScale(6), ulScale(6) + lHeightOf(cRectOf(2)));

    bool bUpdate = false;
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        bUpdate = m_pcDevice->m_bOnline && m_pcDevice->bIsFirmwareUpdateAvailable();
    }
    // Control 1 must already exist, since this call has no null check. The button is placed even
    // while hidden, because 27 and 30 take their positions from it.
    pcGetControl(1)->vSetVisible(bUpdate);
    const CXPRect cFirmware = cRectOf(1);
    vPlace(1, lWidth - lWidthOf(cFirmware) - ulScale(6), ulScale(67), lWidth - ulScale(6),
           ulScale(67) + lHeightOf(cFirmware));
    const CXPRect cPlaced = cRectOf(1);
    // At scale one, with buttons 20 high, "Set Bitmap" takes 42 to 62, the firmware button 67 to
    // 87 and the lock button 92 to 112.
    vPlace(27, cPlaced.left, cPlaced.top - ulScale(5) - lHeightOf(cRectOf(27)), cPlaced.right,
           cPlaced.top - ulScale(5));
    vPlace(30, cPlaced.left, cPlaced.bottom + ulScale(5), cPlaced.right,
           cPlaced.bottom + ulScale(5) + lHeightOf(cRectOf(30)));
}

void CGirControlPanel::vPlacePageColumn()
{
    const int32_t lLeft = m_pcLogo->m_cRect.left + ulScale(5);
    const CXPRect cList = cRectOf(9);
    // The list goes first: the buttons above, the fields below and the editors to the right all
    // start from its new rectangle. At scale one it covers 11 to 311 across and 110 to 460 down.
    vPlace(9, lLeft, ulScale(110), lLeft + lWidthOf(cList), ulScale(110) + lHeightOf(cList));
    const CXPRect cPages = cRectOf(9);
    const CXPRect cAdd = cRectOf(51);
    vPlace(51, cPages.left + ulScale(70), cPages.top - ulScale(5) - lHeightOf(cAdd),
           cPages.left + ulScale(70) + lWidthOf(cAdd), cPages.top - ulScale(5));
    const CXPRect cAdded = cRectOf(51);
    vPlace(6, cAdded.right + ulScale(5), cAdded.top, cAdded.right + ulScale(5) + lWidthOf(cRectOf(6)), cAdded.bottom);
    int32_t lTop = cPages.bottom;
    for (const int32_t lCode : {28, 29})
    {
        const CXPRect cField = cRectOf(lCode);
        vPlace(lCode, cPages.left, lTop + ulScale(5), cPages.left + lWidthOf(cField),
               lTop + ulScale(5) + lHeightOf(cField));
        // Each field hangs 5 units below the one before: 28 takes 465 to 480 and 29 takes 485 to
        // 500.
        lTop = cRectOf(lCode).bottom;
    }
}

void CGirControlPanel::vPlaceItemEditors(int32_t lRight, int32_t lBottom)
{
    const int32_t lLeft = cRectOf(9).right + ulScale(5);
    const int32_t lPagesTop = cRectOf(9).top;
    // A list from the left edge of the editors to the right one, from its top down its own height.
    const auto fnSpan = [&](int32_t lCode, int32_t lTop)
    { vPlace(lCode, lLeft, lTop, lRight, lTop + lHeightOf(cRectOf(lCode))); };
    // These lists give up their own height and fill what is left, so the control above must
    // already be in place.
    const auto fnToBottom = [&](int32_t lCode, int32_t lAbove)
    { vPlace(lCode, lLeft, cRectOf(lAbove).bottom + ulScale(5), lRight, lBottom); };
    const auto fnOwnSize = [&](int32_t lCode, int32_t lX, int32_t lY)
    {
        const CXPRect cOwn = cRectOf(lCode);
        vPlace(lCode, lX, lY, lX + lWidthOf(cOwn), lY + lHeightOf(cOwn));
    };

    fnSpan(12, ulScale(150));
    vPlacePair(true, 12, 14, 15, EPairSize::OWN);
    fnToBottom(13, 15);

    // The 120 units make room for the value row at 140 and the two check boxes, the lower of which
    // ends at 205. The list starts at 230, with its caption from 215.
    fnSpan(16, lPagesTop + ulScale(120));
    // Each field starts from the right edge of the one before, so this order matters. From a left
    // edge of 316 the fields start at 386, 506, 626 and 766.
    fnOwnSize(21, cRectOf(16).left + ulScale(70), ulScale(140));
    fnOwnSize(20, cRectOf(21).right + ulScale(70), ulScale(140));
    fnOwnSize(32, cRectOf(20).right + ulScale(70), ulScale(140));
    fnOwnSize(31, cRectOf(32).right + ulScale(90), ulScale(140));
    fnOwnSize(33, cRectOf(16).left + ulScale(15), cRectOf(21).bottom + ulScale(10));
    fnOwnSize(34, cRectOf(16).left + ulScale(15), cRectOf(33).bottom + ulScale(10));
    vPlacePair(true, 16, 18, 19, EPairSize::FIRST_HEIGHT);
    fnToBottom(17, 19);

    fnSpan(22, lPagesTop + ulScale(40));
    vPlacePair(true, 22, 24, 25, EPairSize::FIRST_SIZE);
    fnToBottom(23, 25);

    // The two output lists share what the buttons and a 5-unit gap on either side leave over: at a
    // width of 840, (834 - 316 - 40 - 10) / 2 = 234 each. An odd unit left by the division widens
    // the gap.
    const int32_t lOutputWidth = (lRight - lLeft - lWidthOf(cRectOf(38)) - ulScale(10)) / 2;
    const int32_t lOutputsTop = lPagesTop + ulScale(40);
    vPlace(36, lLeft, lOutputsTop, lLeft + lOutputWidth, lOutputsTop + lHeightOf(cRectOf(36)));
    const int32_t lOutputsHeight = lHeightOf(cRectOf(36));
    vPlace(37, lRight - lOutputWidth, lOutputsTop, lRight, lOutputsTop + lOutputsHeight);
    vPlacePair(false, 36, 38, 39, EPairSize::FIRST_HEIGHT);
    const int32_t lStatesTop = cRectOf(36).bottom + ulScale(30);
    // The state list takes the height of the outputs, 100, in place of the 75 it was made with.
    vPlace(44, lLeft, lStatesTop, lLeft + lWidthOf(cRectOf(44)), lStatesTop + lOutputsHeight);
    vPlacePair(false, 44, 45, 46, EPairSize::OWN);
    // The 20 units leave room for the 15-unit caption of the sources. The list below must come
    // last, as it starts under button 43.
    fnSpan(40, cRectOf(44).bottom + ulScale(20));
    vPlacePair(true, 40, 42, 43, EPairSize::OWN);
    fnToBottom(41, 43);
}

void CGirControlPanel::vPlaceNetworkControls()
{
    const int32_t lColumn = m_pcLogo->m_cRect.left + ulScale(5);
    const CXPRect cAddress = cRectOf(54);
    // The 40 units below field 29 leave space for the device information, which vDrawDeviceInfo
    // starts at 10.
    const int32_t lTop = cRectOf(29).bottom + ulScale(40);
    vPlace(54, lColumn + ulScale(20), lTop, lColumn + ulScale(20) + lWidthOf(cAddress), lTop + lHeightOf(cAddress));
    const CXPRect cPlaced = cRectOf(54);
    vPlace(52, cPlaced.right + ulScale(50), cPlaced.top, cPlaced.right + ulScale(50) + lWidthOf(cRectOf(52)),
           cPlaced.bottom);
    const CXPRect cDHCP = cRectOf(53);
    vPlace(53, lColumn + ulScale(45), cPlaced.bottom + ulScale(3), lColumn + ulScale(45) + lWidthOf(cDHCP),
           cPlaced.bottom + ulScale(3) + lHeightOf(cDHCP));
    const int32_t lMaskTop = cRectOf(53).bottom + ulScale(3);
    // The right edge is the address field's, so both end in line and the mask field becomes 45
    // wide instead of 50.
    vPlace(55, lColumn + ulScale(75), lMaskTop, cPlaced.right, lMaskTop + lHeightOf(cRectOf(55)));
    const CXPRect cAdvanced = cRectOf(52);
    vPlace(56, cAdvanced.left, cAdvanced.bottom + ulScale(5), cAdvanced.right,
           cAdvanced.bottom + ulScale(5) + lHeightOf(cRectOf(56)));
}

void CGirControlPanel::vSetSize(const CXPRect& cViewRect)
{
    // The order matters: the header places the logo, which sets the column's left edge; the page
    // list then anchors the editors, and field 29 the network controls. Hidden groups are placed
    // too, so choosing another page needs no new layout.
    vPlaceHeader(cViewRect);
    vPlacePageColumn();
    vPlaceItemEditors(cViewRect.right - cViewRect.left - ulScale(6), cViewRect.bottom - cViewRect.top - ulScale(6));
    vPlaceNetworkControls();
    vRefresh();
    CBaseControlPanel::vSetSize(cViewRect);
}
