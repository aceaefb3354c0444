/*
 * Finds controls for the wall-panel editors by device-level code, picks a maker's highlight colour
 * and works out where captions and button pairs go. The lookup and the colour choice change
 * nothing. The two pair functions move the buttons they are given, working from the list's current
 * rectangle, so the list has to be placed first. Both take the buttons' sizes from their current
 * rectangles and share the same sizing rule and placing helper.
 */
#include "panels/wallpanels/WallPanelEditors.h"

#include "controls/CBaseControl.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CBaseControlPanel.h"

#include <algorithm>
#include <utility>

CBaseControl* pcFindWallPanelControl(const CBaseControlPanel& cEditor, int32_t lCode)
{
    // The controls are searched in the order the panel holds them, so when two carry the same code
    // the earlier one is returned.
    const std::vector<CBaseControl*>& cControls = cEditor.cGetControls();
    const auto itFound = std::find_if(cControls.begin(), cControls.end(),
                                      [lCode](const CBaseControl* pcControl)
                                      {
                                          // The parameter number alone is not enough: a control
                                          // with the same number on another channel is passed
                                          // over.
                                          return pcControl->m_cBinding.m_lChannel == CControlBinding::CHANNEL_DEVICE &&
                                                 pcControl->m_cBinding.m_lParameter == lCode;
                                      });
    return itFound != cControls.end() ? *itFound : nullptr;
}

uint32_t ulWallPanelMakerHighlight(const CDevice& cPanel)
{
    // The first maker that matches decides. Kob and Fum return the same value.
    if (cPanel.bIsKobDevice())
        return 0xFF009CBE;
    if (cPanel.bIsQovDevice())
        return 0xFFC12978;
    if (cPanel.bIsNuvDevice())
        return 0xFF8BA18B;
    if (cPanel.bIsFumDevice())
        return 0xFF009CBE;
    return 0xFFFFFFFF;
}

CXPRect cWallPanelHeaderRow(const CBaseControl* pcControl, int32_t lHeight)
{
    const CXPRect& cRect = pcControl->m_cRect;
    // The height goes through ulScale here, so callers pass it unscaled.
    return CXPRect{cRect.left, cRect.top - ulScale(lHeight), cRect.right, cRect.top};
}

namespace
{
int32_t lWidthOfRect(const CXPRect& cRect)
{
    return cRect.right - cRect.left;
}

int32_t lHeightOfRect(const CXPRect& cRect)
{
    return cRect.bottom - cRect.top;
}

void vPlaceSized(CBaseControl& cControl, int32_t lLeft, int32_t lTop, int32_t lWidth, int32_t lHeight)
{
    CXPRect cRect{lLeft, lTop, lLeft + lWidth, lTop + lHeight};
    cRect.vNormalise();
    cControl.vSetRect(cRect);
}

// The second button's width and height for the rule.
std::pair<int32_t, int32_t> cSecondSize(const CXPRect& cFirst, const CXPRect& cSecond, EPairSize eSecond)
{
    // With a first button of 60 by 20 and a second of 80 by 30, OWN gives 80 by 30, FIRST_HEIGHT
    // 80 by 20 and FIRST_SIZE 60 by 20.
    return {eSecond == EPairSize::FIRST_SIZE ? lWidthOfRect(cFirst) : lWidthOfRect(cSecond),
            eSecond == EPairSize::OWN ? lHeightOfRect(cSecond) : lHeightOfRect(cFirst)};
}
} // namespace

void vPlacePairUnder(const CBaseControl& cList, CBaseControl& cFirst, CBaseControl& cSecond, EPairSize eSecond)
{
    // If ulScale(5) is 5, a list from 100 to 301 has its middle at 200; a first button 40 wide
    // then spans 155 to 195 and the second starts at 205.
    const int32_t lMiddle = cList.m_cRect.left + lWidthOfRect(cList.m_cRect) / 2;
    const int32_t lTop = cList.m_cRect.bottom + ulScale(5);
    const CXPRect cOwnFirst = cFirst.m_cRect;
    const auto [lWidth, lHeight] = cSecondSize(cOwnFirst, cSecond.m_cRect, eSecond);
    vPlaceSized(cFirst, lMiddle - ulScale(5) - lWidthOfRect(cOwnFirst), lTop, lWidthOfRect(cOwnFirst),
                lHeightOfRect(cOwnFirst));
    vPlaceSized(cSecond, lMiddle + ulScale(5), lTop, lWidth, lHeight);
}

void vPlacePairBeside(const CBaseControl& cList, CBaseControl& cFirst, CBaseControl& cSecond, EPairSize eSecond)
{
    const int32_t lLeft = cList.m_cRect.right + ulScale(5);
    const int32_t lMiddle = cList.m_cRect.top + lHeightOfRect(cList.m_cRect) / 2;
    const CXPRect cOwnFirst = cFirst.m_cRect;
    const auto [lWidth, lHeight] = cSecondSize(cOwnFirst, cSecond.m_cRect, eSecond);
    // The first button's height is subtracted so that its bottom edge, not its top, keeps the gap
    // above the middle.
    vPlaceSized(cFirst, lLeft, lMiddle - ulScale(5) - lHeightOfRect(cOwnFirst), lWidthOfRect(cOwnFirst),
                lHeightOfRect(cOwnFirst));
    vPlaceSized(cSecond, lLeft, lMiddle + ulScale(5), lWidth, lHeight);
}
