/*
 * Builds the equaliser controls of one channel from a table, then places and shows or hides them
 * as a group. cMakeEQChannel creates the controls and gives the same filters to the large graph
 * and, if there is one, to the strip's thumbnail. vLinkOtherGraphs comes after all channels are
 * made, because it stores pointers to their graphs. vLayoutEQChannel puts the controls in a grid
 * of equal columns, with the high-pass in column 0, the bands from column 1 and the low-pass after
 * the last band. Controls that a table leaves out are recognised by null pointers.
 */
#include "panels/EQChannel.h"

#include "controls/CButtonControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CImageControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CPagedEditorPanel.h"
#include "panels/ChannelStrip.h"

namespace
{
// The row is taken by value, so the table's row stays as it was and can serve as the pattern for
// every band, with only the index changed.
CFieldRow cIndexed(CFieldRow cRow, uint32_t ulIndex)
{
    cRow.cBinding.lIndex = static_cast<int32_t>(ulIndex);
    return cRow;
}

CButtonRow cIndexed(CButtonRow cRow, uint32_t ulIndex)
{
    cRow.cBinding.lIndex = static_cast<int32_t>(ulIndex);
    return cRow;
}
} // namespace

CEQChannel cMakeEQChannel(CEditorBuilder& cBuilder, const CEQChannelTable& cTable, uint32_t ulChannel,
                          uint32_t ulStripPage, CEQButtonControl* pcThumb, const FilterOf& fnFilter)
{
    const auto lChannel = static_cast<int32_t>(ulChannel);
    CPagedEditorPanel& cPanel = cBuilder.cPanel();
    CEQChannel cEQ;
    // A copy, since the table is const and the graph is bound by channel whatever the table's row
    // says.
    CBindingRow cGraphRow = cTable.cGraph;
    cGraphRow.eChannelIn = EChannelIn::CHANNEL;
    // The size is a placeholder; vLayoutEQChannel sets the real rectangle.
    cEQ.pcGraph = cPanel.pcAdd(std::make_unique<CPEQControl>(&cPanel, CEditorBuilder::cSize(15, 15),
                                                             cBuilder.cBinding(cGraphRow, lChannel), 0),
                               cTable.ulPages);
    cEQ.pcGraph->vSetColours(cTable.vecGraphColours);
    // These two are made together or not at all, and vLayoutEQChannel relies on that: it tests
    // only pcBypassAll before placing both.
    if (cTable.bChannelCommands)
    {
        cEQ.pcBypassAll = cBuilder.pcButton(cTable.cBypassAll, lChannel);
        cEQ.pcForceFlat = cBuilder.pcButton(cTable.cForceFlat, lChannel);
    }
    // The one control here that is made with ulStripPage. Neither it nor the indicator is placed
    // by vLayoutEQChannel or switched by vShowEQChannel, so a caller that wants them moved or
    // hidden does it itself.
    if (cTable.bOffsetGain)
        cEQ.pcOffsetGain = cBuilder.pcField(cTable.cOffsetGain, lChannel, ulStripPage);
    if (cTable.pcIndicatorImage != nullptr)
        cEQ.pcIndicator =
            cPanel.pcAdd(std::make_unique<CImageControl>(&cPanel, cTable.cIndicatorSize, cPanel.cBinding(0, 0, 0),
                                                         cTable.pcIndicatorImage, 0),
                         cTable.ulPages);

    // Looks the filter up once and adds it to both displays, so the graph and the thumbnail get
    // their curves in the same order: the bands, the high-pass, then the low-pass.
    auto fnAddCurve = [&](uint32_t ulFilter)
    {
        const CFilterObj* pcFilter = fnFilter(ulFilter);
        cEQ.pcGraph->vAddCurve(pcFilter);
        if (pcThumb != nullptr)
            pcThumb->vAddCurve(pcFilter);
    };
    for (uint32_t ulBand = 0; ulBand < cTable.ulBands; ++ulBand)
    {
        CEQBandControls cBand;
        // The type button is bound through the panel with the band number as its index, while the
        // other four controls take their bindings from table rows. The crossover buttons below use
        // the same call with their filter numbers, so bands and crossovers share one numbering.
        cBand.pcType = cPanel.pcAdd(
            std::make_unique<CEQTypeButtonControl>(&cPanel, CEditorBuilder::cSize(30, 30),
                                                   cPanel.cBinding(lChannel, 3, 4, static_cast<int32_t>(ulBand)),
                                                   nullptr, nullptr, cBuilder.ulBrandColour(), cTable.ulTypeStyle),
            cTable.ulPages);
        cBand.pcGain = cBuilder.pcField(cIndexed(cTable.cBandGain, ulBand), lChannel);
        cBand.pcFreq = cBuilder.pcField(cIndexed(cTable.cBandFreq, ulBand), lChannel);
        cBand.pcQ = cBuilder.pcField(cIndexed(cTable.cBandQ, ulBand), lChannel);
        cBand.pcBypass = cBuilder.pcButton(cIndexed(cTable.cBandBypass, ulBand), lChannel);
        cEQ.vecBands.push_back(cBand);
        fnAddCurve(ulBand);
    }
    const CFilterObj* pcHighPass = fnFilter(cTable.ulHighPass);
    // ulLowPass is used only when bLowPass is set, so a table without a low-pass need not give it
    // a valid filter number.
    const CFilterObj* pcLowPass = cTable.bLowPass ? fnFilter(cTable.ulLowPass) : nullptr;
    cEQ.pcGraph->vAddCurve(pcHighPass);
    if (cTable.bLowPass)
        cEQ.pcGraph->vAddCurve(pcLowPass);
    if (pcThumb != nullptr)
    {
        pcThumb->vAddCurve(pcHighPass);
        if (cTable.bLowPass)
            pcThumb->vAddCurve(pcLowPass);
    }
    auto fnXover = [&](uint32_t ulFilter, uint32_t ulStyle)
    {
        return cPanel.pcAdd(
            std::make_unique<CXoverTypeButtonControl>(&cPanel, CEditorBuilder::cSize(30, 30),
                                                      cPanel.cBinding(lChannel, 3, 4, static_cast<int32_t>(ulFilter)),
                                                      nullptr, nullptr, cBuilder.ulBrandColour(), ulStyle),
            cTable.ulPages);
    };
    cEQ.pcHPFType = fnXover(cTable.ulHighPass, cTable.ulHPFStyle);
    // Without a low-pass the bypass button made is the high-pass one; with it, the low-pass one.
    // The layout and show functions therefore test each of them for null.
    if (!cTable.bLowPass)
    {
        cEQ.pcHPFFreq = cBuilder.pcField(cIndexed(cTable.cHPFFreq, cTable.ulHighPass), lChannel);
        cEQ.pcHPFBypass = cBuilder.pcButton(cIndexed(cTable.cBandBypass, cTable.ulHighPass), lChannel);
        return cEQ;
    }
    cEQ.pcLPFType = fnXover(cTable.ulLowPass, cTable.ulLPFStyle);
    cEQ.pcHPFFreq = cBuilder.pcField(cIndexed(cTable.cHPFFreq, cTable.ulHighPass), lChannel);
    cEQ.pcLPFFreq = cBuilder.pcField(cIndexed(cTable.cLPFFreq, cTable.ulLowPass), lChannel);
    cEQ.pcLPFBypass = cBuilder.pcButton(cIndexed(cTable.cBandBypass, cTable.ulLowPass), lChannel);
    return cEQ;
}

// With three channels each graph gets the two others, six entries in all. The entries are appended
// without clearing the list, so a second call would add them all again.
void vLinkOtherGraphs(std::span<CEQChannel> cChannels)
{
    for (CEQChannel& cChannel : cChannels)
        for (CEQChannel& cOther : cChannels)
            if (&cOther != &cChannel)
                cChannel.pcGraph->m_vecOtherGraphs.push_back(cOther.pcGraph);
}

int32_t lEQColumnWidth(int32_t lWidth, uint32_t ulBands, const CEQGridRule& cRule)
{
    // An inset of 0 in the rule means a margin on both sides. Unscaled, a width of 1000, a margin
    // of 20, six bands and two crossover columns give (1000 - 40) / 8 = 120.
    const int32_t lInset = cRule.lColumnsInset != 0 ? ulScale(cRule.lColumnsInset) : 2 * ulScale(cRule.lMargin);
    // The divisor is made signed so that the whole division is signed; it must not be 0. The
    // pixels left over by rounding stay to the right of the last column.
    return (lWidth - lInset) / static_cast<int32_t>(ulBands + cRule.ulXoverColumns);
}

void vLayoutEQChannel(const CEQChannel& cChannel, const CEQGridRule& cRule, int32_t lWidth, int32_t lRight,
                      int32_t lBottom, const CXPRect& cBypassSize, const CXPRect& cNarrowBypassSize)
{
    // The band count comes from the controls that were made. lWidth sizes the columns, while
    // lRight sets the right edge of the graph and of the bypass-all button.
    const int32_t lColumn = lEQColumnWidth(lWidth, static_cast<uint32_t>(cChannel.vecBands.size()), cRule);
    const int32_t lMargin = ulScale(cRule.lMargin);
    // With a margin of 20 and columns of 120, column 3 starts at 20 + 360 = 380 and has its centre
    // at 440.
    auto fnLeft = [&](uint32_t ulColumn) { return lMargin + static_cast<int32_t>(ulColumn) * lColumn; };
    auto fnCentre = [&](uint32_t ulColumn) { return fnLeft(ulColumn) + lColumn / 2; };
    // Heights in the rule count upwards from lBottom, so a larger value lies higher. With a bottom
    // of 700, a top of 100, a field height of 20 and an inset of 5, the field in column 3 spans
    // 385 to 495 across and 600 to 620 down.
    auto fnField = [&](CBaseControl* pcField, uint32_t ulColumn, int32_t lTop)
    {
        pcField->vSetRect(CXPRect{fnLeft(ulColumn) + ulScale(cRule.lFieldInset), lBottom - ulScale(lTop),
                                  fnLeft(ulColumn) + lColumn - ulScale(cRule.lFieldInset),
                                  lBottom - ulScale(lTop) + ulScale(cRule.lFieldHeight)});
    };
    // One past the last band: with six bands in columns 1 to 6 the low-pass takes column 7. The
    // rule's ulXoverColumns must count it for the column to fit the width.
    const auto ulLowPassColumn = static_cast<uint32_t>(cChannel.vecBands.size() + 1);
    const int32_t lNarrow = cNarrowBypassSize.right - cNarrowBypassSize.left;
    const int32_t lNarrowHeight = cNarrowBypassSize.bottom - cNarrowBypassSize.top;
    auto fnXover = [&](CBaseControl* pcType, uint32_t ulColumn)
    {
        pcType->vSetRect(CXPRect{
            fnCentre(ulColumn) - ulScale(cRule.lXoverTypeHalfWidth), lBottom - ulScale(cRule.lXoverTypeTop),
            fnCentre(ulColumn) + ulScale(cRule.lXoverTypeHalfWidth), lBottom - ulScale(cRule.lXoverTypeBottom)});
    };
    fnXover(cChannel.pcHPFType, 0);
    fnField(cChannel.pcHPFFreq, 0, cRule.lFreqTop);
    // One test covers both controls, because the low-pass type button and frequency field are made
    // together.
    if (cChannel.pcLPFType != nullptr)
    {
        fnXover(cChannel.pcLPFType, ulLowPassColumn);
        fnField(cChannel.pcLPFFreq, ulLowPassColumn, cRule.lFreqTop);
    }
    const int32_t lBypassWidth = cBypassSize.right - cBypassSize.left;
    const int32_t lBypassHeight = cBypassSize.bottom - cBypassSize.top;
    const int32_t lBlockTop = lBottom - ulScale(cRule.lBlockTop);
    const int32_t lInset = ulScale(cRule.lBlockInset);
    if (cChannel.pcBypassAll != nullptr)
    {
        cChannel.pcBypassAll->vSetRect(
            CXPRect{lRight - lInset - lBypassWidth, lBlockTop, lRight - lInset, lBlockTop + lBypassHeight});
        // Mirrors the bypass-all button at the left edge and takes its size, so the two form a
        // pair.
        cChannel.pcForceFlat->vSetRect(CXPRect{lInset, lBlockTop, lInset + lBypassWidth, lBlockTop + lBypassHeight});
    }
    if (cChannel.pcLPFBypass != nullptr)
        vCentreOn(cChannel.pcLPFBypass, fnCentre(ulLowPassColumn), lBottom - ulScale(cRule.lBypassTop), lNarrow,
                  lNarrowHeight);
    if (cChannel.pcHPFBypass != nullptr)
        vCentreOn(cChannel.pcHPFBypass, fnCentre(0), lBottom - ulScale(cRule.lBypassTop), lNarrow, lNarrowHeight);
    for (uint32_t ulBand = 0; ulBand < cChannel.vecBands.size(); ++ulBand)
    {
        const CEQBandControls& cBand = cChannel.vecBands[ulBand];
        // Column 0 belongs to the high-pass, so band 0 goes in column 1.
        const uint32_t ulColumn = ulBand + 1;
        cBand.pcType->vSetRect(
            CXPRect{fnCentre(ulColumn) - ulScale(cRule.lTypeHalfWidth), lBottom - ulScale(cRule.lTypeTop),
                    fnCentre(ulColumn) + ulScale(cRule.lTypeHalfWidth), lBottom - ulScale(cRule.lTypeBottom)});
        fnField(cBand.pcGain, ulColumn, cRule.lGainTop);
        fnField(cBand.pcQ, ulColumn, cRule.lQTop);
        fnField(cBand.pcFreq, ulColumn, cRule.lFreqTop);
        vCentreOn(cBand.pcBypass, fnCentre(ulColumn), lBottom - ulScale(cRule.lBypassTop), lNarrow, lNarrowHeight);
    }
    // The graph's top is measured down from 0 and its bottom up from lBottom, so it takes up any
    // change in the panel's height while the rows below keep theirs.
    cChannel.pcGraph->vSetRect(
        CXPRect{lMargin, ulScale(cRule.lGraphTop), lRight - lMargin, lBottom - ulScale(cRule.lGraphBottom)});
}

void vShowEQChannel(const CEQChannel& cChannel, bool bShow)
{
    // No null test is needed for a band, as cMakeEQChannel makes all five of its controls.
    for (const CEQBandControls& cBand : cChannel.vecBands)
        for (CBaseControl* pcControl :
             std::initializer_list<CBaseControl*>{cBand.pcType, cBand.pcGain, cBand.pcFreq, cBand.pcQ, cBand.pcBypass})
            pcControl->vSetVisible(bShow);
    // The list's type is spelled out because the pointers are of different classes and no common
    // type could be deduced from the braces.
    for (CBaseControl* pcControl : std::initializer_list<CBaseControl*>{
             cChannel.pcGraph, cChannel.pcHPFType, cChannel.pcLPFType, cChannel.pcHPFFreq, cChannel.pcLPFFreq,
             cChannel.pcLPFBypass, cChannel.pcHPFBypass, cChannel.pcBypassAll, cChannel.pcForceFlat})
        if (pcControl != nullptr)
            pcControl->vSetVisible(bShow);
}
