/*
 * Creates the controls of one channel strip from a table and, as a separate step, places them.
 * cMakeChannelStrip hands each control to the panel or the builder and keeps plain pointers in the
 * returned CChannelStrip, where an optional member that was not made stays null. The controls get
 * their sizes on creation, and the layout functions later give them positions, mostly keeping
 * those sizes. They all work through vSetRect, and lLayoutChain returns the bottom it reached so
 * that a caller can go on below it.
 */
#include "panels/ChannelStrip.h"

#include "controls/CButtonControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CMeterControl.h"
#include "controls/CTextControl.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CPagedEditorPanel.h"

#include <string>

CChannelStrip cMakeChannelStrip(CEditorBuilder& cBuilder, const CChannelStripTable& cTable, uint32_t ulChannel,
                                uint32_t ulStripPage, const std::function<void()>& fnAfterPolarity)
{
    const auto lChannel = static_cast<int32_t>(ulChannel);
    CPagedEditorPanel& cPanel = cBuilder.cPanel();
    // For the controls made directly with pcAdd, which carry their own page value in the table;
    // the builder's fields and buttons are given ulStripPage itself.
    auto fnPages = [ulStripPage](uint32_t ulPages) { return CEditorBuilder::ulPages(ulPages, ulStripPage); };
    CChannelStrip cStrip;
    if (cTable.bSelectors)
    {
        // Both parts sit under bSelectors, so switching that off leaves out the title and the
        // button whatever their own flags say.
        if (cTable.bLinkedNames)
            cStrip.pcLinkedNames = cBuilder.pcField(cTable.cLinkedNames, lChannel, ulStripPage);
        if (cTable.bSelectButton)
        {
            cStrip.pcSelect = cBuilder.pcButton(cTable.cSelect, lChannel, ulStripPage);
            cStrip.pcSelect->m_strText = std::to_string(ulChannel + 1);
        }
    }
    cStrip.pcGain = cBuilder.pcField(cTable.cGain, lChannel, ulStripPage);
    // The width comes from one image and the knob's picture from another, so the two may differ in
    // size.
    const CXPRect cKnobSize = cBuilder.cImageSize(cTable.lFaderWidthImage);
    cStrip.pcFader =
        cPanel.pcAdd(std::make_unique<CFaderControl>(
                         &cPanel, CXPRect{0, 0, cKnobSize.right, ulScale(cTable.lFaderHeight)},
                         cBuilder.pcImage(cTable.lFaderKnobImage), cBuilder.cBinding(cTable.cGain.cBinding, lChannel),
                         0, cTable.cGain.lHigh, cTable.cGain.lLow),
                     fnPages(cTable.ulFaderPages));
    auto fnMeterRect = [](const CMeterRow& cRow) { return CEditorBuilder::cSize(cRow.lWidth, cRow.lHeight); };
    auto fnLevelMeter = [&](const CMeterRow& cRow)
    {
        auto* pcMeter = cPanel.pcAdd(std::make_unique<CMeterControl>(&cPanel, fnMeterRect(cRow),
                                                                     cBuilder.cBinding(cRow.cBinding, lChannel),
                                                                     cRow.ulStyle, cRow.lRange),
                                     fnPages(cRow.ulPages));
        // pcAdd only puts the meter among the panel's controls; this second call is what enters it
        // in the list of meters.
        cPanel.vAddMeterControl(pcMeter);
        return pcMeter;
    };
    auto fnGRMeter = [&](const CMeterRow& cRow)
    {
        auto* pcMeter = cPanel.pcAdd(std::make_unique<CGRMeterControl>(&cPanel, fnMeterRect(cRow),
                                                                       cBuilder.cBinding(cRow.cBinding, lChannel),
                                                                       cRow.ulStyle, cRow.lRange),
                                     fnPages(cRow.ulPages));
        cPanel.vAddMeterControl(pcMeter);
        return pcMeter;
    };
    cStrip.pcLevelMeter = fnLevelMeter(cTable.cLevelMeter);
    if (cTable.bSecondMeters)
        cStrip.pcSecondLevelMeter = fnLevelMeter(cTable.cSecondLevelMeter);
    // A second gain-reduction meter needs both flags, while the second level meter above needs
    // only bSecondMeters.
    if (cTable.bGRMeter)
    {
        cStrip.pcGRMeter = fnGRMeter(cTable.cGRMeter);
        if (cTable.bSecondMeters)
            cStrip.pcSecondGRMeter = fnGRMeter(cTable.cSecondGRMeter);
    }
    if (cTable.bName)
    {
        cStrip.pcName = cBuilder.pcField(cTable.cName, lChannel, ulStripPage);
        cStrip.pcName->m_cTextColour = CXPColour::cFromARGB(cTable.ulNameTextColour);
        cStrip.pcName->m_cFillColour = CXPColour::cFromARGB(cTable.ulNameFillColour);
    }
    cStrip.pcMute = cBuilder.pcButton(cTable.cMute, lChannel, ulStripPage);
    cStrip.pcDelay = cBuilder.pcField(cTable.cDelay, lChannel, ulStripPage);
    cStrip.pcPolarity = cBuilder.pcButton(cTable.cPolarity, lChannel, ulStripPage);
    // The test is needed because calling an empty std::function throws. The call sits here so that
    // the family's own controls come between the polarity button and the limiter in creation
    // order.
    if (fnAfterPolarity)
        fnAfterPolarity();
    if (cTable.bLimiter)
    {
        cStrip.cLimiter.pcAuto = cBuilder.pcButton(cTable.cLimiterAuto, lChannel, ulStripPage);
        for (size_t ulField = 0; ulField < cTable.acLimiterFields.size(); ++ulField)
            cStrip.cLimiter.apcFields[ulField] =
                cBuilder.pcField(cTable.acLimiterFields[ulField], lChannel, ulStripPage);
    }
    // The thumbnail is the last member, so a strip without one is complete here.
    if (!cTable.bThumb)
        return cStrip;
    // Made without curves: cMakeEQChannel adds them when it is given this thumbnail.
    cStrip.pcThumb = cPanel.pcAdd(
        std::make_unique<CEQButtonControl>(&cPanel, CEditorBuilder::cSize(cTable.lThumbWidth, cTable.lThumbHeight),
                                           cBuilder.cBinding(cTable.cThumbBinding, lChannel), nullptr, nullptr,
                                           cTable.ulThumbColour, cTable.ulThumbStyle),
        fnPages(cTable.ulThumbPages));
    cStrip.pcThumb->m_cCurveColour = CXPColour::cFromARGB(cTable.ulThumbCurveColour);
    return cStrip;
}

void vPlace(CBaseControl* pcControl, int32_t lX, int32_t lY)
{
    // A reference to the control's live rectangle. The new rectangle is complete before vSetRect
    // starts, so the size is read from the old one.
    const CXPRect& cRect = pcControl->m_cRect;
    pcControl->vSetRect(CXPRect{lX, lY, lX + cRect.right - cRect.left, lY + cRect.bottom - cRect.top});
}

void vCentreOn(CBaseControl* pcControl, int32_t lCentre, int32_t lTop, int32_t lWidth, int32_t lHeight)
{
    // Half the width goes to each side: a width of 30 at centre 100 spans 85 to 115.
    pcControl->vSetRect(CXPRect{lCentre - lWidth / 2, lTop, lCentre + lWidth / 2, lTop + lHeight});
}

void vCentreOn(CBaseControl* pcControl, int32_t lCentre, int32_t lTop)
{
    const CXPRect& cRect = pcControl->m_cRect;
    vCentreOn(pcControl, lCentre, lTop, cRect.right - cRect.left, cRect.bottom - cRect.top);
}

int32_t lLayoutChain(std::span<const CChainLink> cLinks, int32_t lCentre, int32_t lTop)
{
    // With no links the top itself is returned. With a top of 100, heights of 20 and 30 and a gap
    // of 5 on the second link, the controls span 100 to 120 and 125 to 155, and 155 is returned.
    // The first link's gap is ignored.
    int32_t lBottom = lTop;
    bool bFirst = true;
    for (const CChainLink& cLink : cLinks)
    {
        vCentreOn(cLink.pcControl, lCentre, bFirst ? lTop : lBottom + cLink.lGap);
        bFirst = false;
        lBottom = cLink.pcControl->m_cRect.bottom;
    }
    return lBottom;
}

void vLayoutFaderAndMeters(const CChannelStrip& cStrip, const CFaderRule& cRule)
{
    // The fader's right edge is counted from the strip's width less this half, so an odd width
    // loses nothing to rounding. For a strip at 10, 80 wide, with knob widths of 20 and 24, the
    // fader spans 40 to 62.
    const int32_t lHalf = cRule.lStripWidth / 2;
    const int32_t lTop = cRule.lTop;
    const int32_t lBottom = cRule.lBottom;
    if (cRule.bMoveFader)
        cStrip.pcFader->vSetRect(CXPRect{cRule.lStripLeft + lHalf - cRule.lKnobWidth / 2, lTop,
                                         cRule.lStripLeft + (cRule.lStripWidth - lHalf) + cRule.lWideKnobWidth / 2,
                                         lBottom});
    const int32_t lKnob = cRule.lKnobHeight;
    // The distance the knob can move: with a top of 100, a bottom of 340 and a knob height of 30
    // it is 210. The level meter then runs from 100 + 15 + 70 = 185 to 325, and the gain-reduction
    // meter from 115 to 115 + 46 = 161.
    const int32_t lTravel = lBottom - (lKnob + lTop);
    const int32_t lLeft = cRule.lStripLeft + cRule.lMeterInset;
    const CXPRect& cMeter = cStrip.pcLevelMeter->m_cRect;
    const int32_t lMeterWidth = cMeter.right - cMeter.left;
    cStrip.pcLevelMeter->vSetRect(
        CXPRect{lLeft, lTop + lKnob / 2 + lTravel / 3, lLeft + lMeterWidth, lBottom - lKnob / 2});
    // It takes the level meter's width, not its own. The travel is multiplied by 10 before the
    // division, as 10 / 45 in whole numbers would be 0.
    if (cStrip.pcGRMeter != nullptr)
        cStrip.pcGRMeter->vSetRect(
            CXPRect{lLeft, lTop + lKnob / 2, lLeft + lMeterWidth, lTop + lKnob / 2 + lTravel * 10 / 45});
}
