// Where every control of every page sits, from the panel size: one pass places the shown and the hidden pages
// alike, in an order where a rule may name a control placed before it.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/wux/WuxLayout.h"
#include "panels/wux/WuxRestrictionBits.h"

#include <algorithm>

// Turns the panel size into a rectangle for each control, measuring mostly from the right and
// bottom edges and taking the view's origin as zero. The steps run in a fixed order because later
// ones read the m_cRect of controls placed earlier: the shared buttons need the header's device
// name and System tab, and the output page needs the module description that the input page
// places. Both processing pages use the same helpers for the channel column, band column, sources
// and band navigation. Graphs are refreshed only when the width or height differs from the stored
// size, so a repeated pass at the same size just moves controls.
void CWuxControlPanel::vSetSize(const CXPRect& cViewRect)
{
    const int32_t lWidth = cViewRect.right;
    const int32_t lHeight = cViewRect.bottom;
    vLayoutHeader(lWidth);
    vLayoutSharedButtons(lWidth);
    vLayoutInputPage(lWidth, lHeight);
    vLayoutFailoverPage(lWidth, lHeight);
    vLayoutOutputPage(lWidth, lHeight);
    vLayoutRoutingPage(lWidth, lHeight);
    vLayoutSystemPage(lWidth, lHeight);
    vLayoutModulesPage(lWidth, lHeight);
    vLayoutModuleExportPage(lWidth, lHeight);
    vLayoutPresetsPage(m_cPresets, lHeight);
    // Before the base stores the new size.
    if (lWidth != m_lWidth || lHeight != m_lHeight)
    {
        vRefreshCompGraphs();
        vRefreshDEQGraph();
        vRefreshEQGraphs();
    }
    CBaseControlPanel::vSetSize(cViewRect);
}

// Places the logo, device name, ID button and tabs, each from the one before. The bottom of the
// device name sets the row for the tabs and the shared buttons, so a change here moves the top of
// several pages.
void CWuxControlPanel::vLayoutHeader(int32_t lWidth)
{
    using namespace WuxLayout;
    const CWuxDevice& cDevice = *m_pcDevice;
    const CXPImage* pcLogo = pcGetSharedImage(eLogo());
    // A logo that is missing counts as zero wide and zero high, which the height calculation below
    // relies on.
    const auto lImageWidth = static_cast<int32_t>(pcLogo != nullptr ? pcLogo->ulGetWidth() : 0);
    const auto lImageHeight = static_cast<int32_t>(pcLogo != nullptr ? pcLogo->ulGetHeight() : 0);
    // Most devices get a fixed logo width; one family uses the image's own width, which is not
    // scaled. The height follows the image's proportions: an image of 400 by 120 shown 100 wide
    // becomes 120 * (100 / 400) = 30 high.
    int32_t lLogoWidth = ulScale(100);
    if (cDevice.bIsBrellinDevice())
        lLogoWidth = ulScale(200);
    else if (cDevice.bIsTandrelDevice())
        lLogoWidth = lImageWidth;
    // An image that did not load has no height to keep.
    const int32_t lLogoHeight =
        lImageWidth > 0 ? static_cast<int32_t>(static_cast<float>(lImageHeight) *
                                               (static_cast<float>(lLogoWidth) / static_cast<float>(lImageWidth)))
                        : 0;
    int32_t lLogoTop = cDevice.bIsKobDevice() ? 0 : ulScale(6);
    if (cDevice.bIsTandrelDevice())
        lLogoTop += ulScale(15);
    const int32_t lLogoLeft = ulScale(6);
    vSetOrdered(m_pcLogoImage, lLogoLeft, lLogoTop, lLogoLeft + lLogoWidth, lLogoTop + lLogoHeight);

    const int32_t lLogoRight = m_pcLogoImage->m_cRect.right;
    const int32_t lNameTop = ulScale(4);
    // The right edge is worked out from the ID button's width, not from its position, so the name
    // can be placed before the button. The last 5 units are the gap between them.
    vSetOrdered(m_pcDeviceNameText, lLogoRight + ulScale(5), lNameTop,
                lWidth - ulScale(6) - lWidthOf(m_pcIDButton) - ulScale(5), lNameTop + lHeightOf(m_pcDeviceNameText));
    vSetOrdered(m_pcIDButton, lWidth - ulScale(6) - lWidthOf(m_pcIDButton), lNameTop, lWidth - ulScale(6),
                lNameTop + lHeightOf(m_pcIDButton));

    const int32_t lTabTop = m_pcDeviceNameText->m_cRect.bottom + ulScale(2);
    // The tabs normally start to the right of the logo. One family starts them near the left
    // margin instead, whatever the logo's width.
    int32_t lLeft = cDevice.bIsBrellinDevice() ? ulScale(6 + 3) : lLogoRight + ulScale(5 + 2);
    // The order of this list is the order on screen from left to right, as each tab starts 5 units
    // after the previous one placed.
    for (CButtonControl* pcTab : {m_pcInputProcTab, m_pcFailoverTab, m_pcOutputProcTab, m_pcModulesTab,
                                  m_pcOutputRoutingTab, m_pcPresetsTab, m_pcSystemTab})
    {
        // A tab the lock hides takes no room; it keeps where it was.
        if ((pcTab == m_pcInputProcTab && bIsViewRestricted(WuxRestrictionBits::VIEW_INPUT_PROC)) ||
            (pcTab == m_pcOutputProcTab && bIsViewRestricted(WuxRestrictionBits::VIEW_OUTPUT_PROC)))
            continue;
        vSetOrdered(pcTab, lLeft, lTabTop, lLeft + lWidthOf(pcTab), lTabTop + lHeightOf(pcTab));
        lLeft = pcTab->m_cRect.right + ulScale(5);
    }
}

// Places the buttons at the top right and the two items that fill the space beside them.
// vLayoutHeader must have run, since the device name gives the top and the System tab the start of
// the preset name.
void CWuxControlPanel::vLayoutSharedButtons(int32_t lWidth)
{
    using namespace WuxLayout;
    const int32_t lTop = m_pcDeviceNameText->m_cRect.bottom + ulScale(2);
    const int32_t lRight = lWidth - ulScale(8);
    // Both buttons get the same right edge and top, and so does "Load Custom Module" below. They
    // overlap if they are shown together.
    for (CButtonControl* pcButton : {m_pcRoutingWizardButton, m_pcShowGlobalEQButton})
        vSetOrdered(pcButton, lRight - lWidthOf(pcButton), lTop, lRight, lTop + lHeightOf(pcButton));
    // "Load Custom Module" keeps its size: its left edge ends the preset name and starts the load progress bar.
    vSetOrdered(m_pcLoadCustomModuleButton, lRight - lWidthOf(m_pcLoadCustomModuleButton), lTop, lRight,
                lTop + lHeightOf(m_pcLoadCustomModuleButton));
    const CXPRect& cLoadModule = m_pcLoadCustomModuleButton->m_cRect;
    // This button takes its left and right edges from the one above it and keeps only its own
    // height.
    vSetOrdered(m_pcModuleLibraryButton, cLoadModule.left, cLoadModule.bottom + ulScale(2), cLoadModule.right,
                cLoadModule.bottom + ulScale(2) + lHeightOf(m_pcModuleLibraryButton));
    const int32_t lNameTop = m_pcRoutingWizardButton->m_cRect.bottom;
    // The name fills whatever lies between the last tab and the load button, so it shrinks as the
    // panel gets narrower.
    vSetOrdered(m_pcPresetNameText, m_pcSystemTab->m_cRect.right + ulScale(5), lNameTop, cLoadModule.left,
                lNameTop + lHeightOf(m_pcPresetNameText));
    // The bar is 75 - 10 = 65 units wide, ends 10 units before the load button and reaches 5 units
    // beyond it above and below.
    vSetOrdered(m_pcLoadProgress, cLoadModule.left - ulScale(75), cLoadModule.top - ulScale(5),
                cLoadModule.left - ulScale(10), cLoadModule.bottom + ulScale(5));
}

// Places the fader, gain, mute, polarity, delay and level meter of one channel. The fader comes
// first because the others take their centre or edges from it; the input and output pages share
// this column.
void CWuxControlPanel::vLayoutChannelColumn(const CChannelStrip& cStrip, int32_t lWidth, int32_t lHeight)
{
    using namespace WuxLayout;
    const int32_t lCentre = lWidth - ulScale(43);
    const CXPRect cRedKnob = cImageRect(IMAGE_FADER_KNOB_RED);
    const int32_t lBlueKnobHeight = cImageRect(IMAGE_FADER_KNOB_BLUE).bottom;
    // The knob's height is taken off the top and added to the length, so the bottom stays 243
    // units above the panel's bottom. At scale 1 with a knob 40 high and a panel 800 high, the top
    // is 110, the height 447 and the bottom 557.
    vCentreSized(cStrip.pcFader, lCentre, ulScale(150) - cRedKnob.bottom, cRedKnob.right,
                 lHeight - ulScale(243) - (ulScale(150) - cRedKnob.bottom));
    const CXPRect& cFader = cStrip.pcFader->m_cRect;
    const int32_t lFaderCentre = cFader.left + lWidthOf(cStrip.pcFader) / 2;
    vCentreKeep(cStrip.pcGain, lFaderCentre, cFader.bottom);
    vCentreBoth(cStrip.pcMute, lFaderCentre, lHeight - ulScale(35), cImageRect(IMAGE_MUTE_OFF));
    vCentreBoth(cStrip.pcPolarity, lFaderCentre, lHeight - ulScale(85), cImageRect(IMAGE_PHASE_OFF));
    vCentreKeep(cStrip.pcDelay, lFaderCentre, lHeight - ulScale(165));
    // The meter covers the lower two thirds of the knob's travel.
    const int32_t lTravel = cFader.bottom - cFader.top - cRedKnob.bottom;
    // The meter keeps its own width and ends 5 units left of the fader. With a travel of 300 it
    // begins 100 units below the upper end of the range, which leaves room there for an output's
    // gain reduction meter.
    const int32_t lMeterWidth = lWidthOf(cStrip.pcLevelMeter);
    vSetOrdered(cStrip.pcLevelMeter, cFader.left - ulScale(5) - lMeterWidth,
                cFader.top + lBlueKnobHeight / 2 + lTravel / 3, cFader.left - ulScale(5),
                cFader.bottom - lBlueKnobHeight / 2);
}

// Places one channel's reset and bypass buttons, band fields, add and remove buttons and graph.
// The fields are chained from frequency to gain to Q to bypass, so a taller field pushes down the
// ones below it.
void CWuxControlPanel::vLayoutBandColumn(uint32_t ulChannel, int32_t lWidth, int32_t lHeight)
{
    using namespace WuxLayout;
    const CWuxEQControls& cEQ = m_acEQ[ulChannel];
    CButtonControl* pcReset = m_pcEQResetButton[ulChannel];
    // This is the middle of the add and remove row further down: the add button starts 218 units
    // from the right edge, the remove button ends 92 from it, and (218 + 92) / 2 = 155.
    const int32_t lCentre = lWidth - ulScale(155);
    const CXPRect cAdd = cImageRect(IMAGE_ADD_BAND);
    const CXPRect cRemove = cImageRect(IMAGE_REMOVE_BAND);
    vCentreImage(pcReset, lCentre, ulScale(360), cImageRect(IMAGE_BYPASS_OFF));
    vCentreImage(cEQ.pcBypassAll, lCentre, ulScale(410), cImageRect(IMAGE_BYPASS_OFF));
    vCentreKeep(cEQ.pcBandFrequency, lCentre, cAdd.bottom + ulScale(180));
    vCentreKeep(cEQ.pcBandGain, lCentre, cEQ.pcBandFrequency->m_cRect.bottom + ulScale(20));
    vCentreKeep(cEQ.pcBandQ, lCentre, cEQ.pcBandGain->m_cRect.bottom + ulScale(20));
    vCentreImage(cEQ.pcBandBypass, lCentre, cEQ.pcBandQ->m_cRect.bottom + ulScale(10),
                 cImageRect(IMAGE_BYPASS_NARROW_OFF));
    const int32_t lRowTop = ulScale(123);
    vSetOrdered(cEQ.pcAddBand, lWidth - ulScale(218), lRowTop, lWidth - ulScale(218) + cAdd.right,
                lRowTop + cAdd.bottom);
    // The remove button takes the add image's height, so both buttons end on the same line.
    vSetOrdered(cEQ.pcRemoveBand, lWidth - ulScale(92) - cRemove.right, lRowTop, lWidth - ulScale(92),
                lRowTop + cAdd.bottom);
    // Each channel's graph gets the same rectangle. At scale 1 in a panel of 1000 by 800 it runs
    // from 6, 110 to 770, 594, which ends 12 units before the add button.
    vSetOrdered(m_pcEQGraph[ulChannel], ulScale(6), ulScale(110), lWidth - ulScale(230), lHeight - ulScale(206));
}

// Hangs the step buttons below the add and remove buttons, so vLayoutBandColumn has to run first
// for the same channel. lInset is the gap on each side of the band number; the input page passes 0
// and the output page 10.
void CWuxControlPanel::vLayoutBandNavigation(const CWuxEQControls& cEQ, int32_t lInset)
{
    const CXPRect& cAdd = cEQ.pcAddBand->m_cRect;
    const CXPRect& cRemove = cEQ.pcRemoveBand->m_cRect;
    vPlace(cEQ.pcPreviousBand, cAdd.left + ulScale(10), cAdd.bottom + ulScale(10));
    vPlace(cEQ.pcNextBand, cRemove.right - ulScale(10) - WuxLayout::lWidthOf(cEQ.pcNextBand),
           cRemove.bottom + ulScale(10));
    const CXPRect& cPrevious = cEQ.pcPreviousBand->m_cRect;
    // The number field has no width of its own here: it fills the space between the two step
    // buttons and takes the height of the previous button.
    WuxLayout::vSetOrdered(cEQ.pcBandNumber, cPrevious.right + lInset, cPrevious.top,
                           cEQ.pcNextBand->m_cRect.left - lInset, cPrevious.bottom);
}

// Places a channel's source rows near the bottom left, one below the other. The knob is the
// tallest part of a row and sets the spacing: 34 high at scale 1 gives a step of 34 + 12 = 46, so
// the rows are shifted by 0, 46, 92 and so on.
void CWuxControlPanel::vLayoutSources(uint32_t ulChannel, int32_t lHeight)
{
    using namespace WuxLayout;
    for (uint32_t ulSource = 0; ulSource < SOURCES; ++ulSource)
    {
        const CWuxSourceRow& cRow = m_acSources[ulChannel][ulSource];
        const int32_t lKnobHeight = lHeightOf(cRow.pcGainKnob);
        const int32_t lStep = static_cast<int32_t>(ulSource) * (lKnobHeight + ulScale(12));
        const int32_t lTypeBottom = lHeight - ulScale(180) + lStep;
        // The type selector is placed by its bottom edge, with the channel selector 6 units below
        // it. A change of its height therefore moves its top and leaves the channel selector in
        // place.
        vSetOrdered(cRow.pcType, ulScale(15), lTypeBottom - lHeightOf(cRow.pcType), ulScale(15) + lWidthOf(cRow.pcType),
                    lTypeBottom);
        const CXPRect& cType = cRow.pcType->m_cRect;
        vSetOrdered(cRow.pcChannel, cType.left, cType.bottom + ulScale(6), cType.right,
                    cType.bottom + ulScale(6) + lHeightOf(cRow.pcChannel));
        // The knob's bottom lies 20 units below that of the type selector, so the knob stands
        // beside both selectors of its row.
        vPlace(cRow.pcGainKnob, lWidthOf(cRow.pcType) + ulScale(30), lHeight - ulScale(160) - lKnobHeight + lStep);
        vPlace(cRow.pcGain, cRow.pcGainKnob->m_cRect.right + ulScale(12), cRow.pcGainKnob->m_cRect.top + ulScale(12));
    }
}

// Places the input page and also some controls of the output page, namely the two module selectors
// and the names and description above the graphs. vLayoutOutputPage relies on that and has to run
// after it.
void CWuxControlPanel::vLayoutInputPage(int32_t lWidth, int32_t lHeight)
{
    using namespace WuxLayout;
    const int32_t lTop = ulScale(85);
    vPlace(m_pcModuleSelector, lWidth - ulScale(220), lTop);
    vPlace(m_pcInputSelector, lWidth - ulScale(110), lTop);
    const CXPRect& cSelector = m_pcInputSelector->m_cRect;
    // The two view buttons are each 50 units wide with a gap of 5, counted back from the input
    // selector's left edge.
    vSetOrdered(m_pcDEQViewButton, cSelector.left - ulScale(55), cSelector.top, cSelector.left - ulScale(5),
                cSelector.bottom);
    vSetOrdered(m_pcEQViewButton, cSelector.left - ulScale(110), cSelector.top, cSelector.left - ulScale(60),
                cSelector.bottom);
    // Same place as the input selector, which works because the two belong to different pages.
    vPlace(m_pcModuleOutputSelector, lWidth - ulScale(110), lTop);
    // Above the first graph as it stood: every pass after the first finds it in place.
    const int32_t lNameTop = m_pcSystemTab->m_cRect.top + ulScale(40);
    for (uint32_t ulChannel = 0; ulChannel < ulNumInputs() + ulNumOutputs(); ++ulChannel)
        vSetOrdered(m_acStrips[ulChannel].pcLinkedNames, ulScale(16), lNameTop, ulScale(266),
                    m_pcEQGraph[0]->m_cRect.top);
    // The description starts 6 units after the name, is 250 units wide and shares its top and
    // bottom. The first strip can stand for the others, as they were all given the same rectangle.
    const CXPRect& cName = m_acStrips[0].pcLinkedNames->m_cRect;
    vSetOrdered(m_pcModuleDescriptionText, cName.right + ulScale(6), cName.top, cName.right + ulScale(256),
                cName.bottom);
    const int32_t lCentre = lWidth - ulScale(155);
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
    {
        const CWuxEQControls& cEQ = m_acEQ[ulInput];
        vCentreKeep(cEQ.pcHPFType, lCentre, lHeight - ulScale(145));
        vCentreKeep(cEQ.pcHPFFrequency, lCentre, lHeight - ulScale(55));
        vCentreImage(cEQ.pcHPFBypass, lCentre, lHeight - ulScale(35), cImageRect(IMAGE_BYPASS_OFF));
        // Beside the first source's gain field as it stood before this pass.
        const int32_t lSourceRight = m_acSources[0][0].pcGain->m_cRect.right;
        // The compressor graph is a square of 100 by 100 units: 140 - 40 in both directions. The
        // compressor fields are then placed from its right edge and top.
        vSetOrdered(m_pcCompGraph[ulInput], lSourceRight + ulScale(40), lHeight - ulScale(140),
                    lSourceRight + ulScale(140), lHeight - ulScale(40));
        const CXPRect& cGraph = m_pcCompGraph[ulInput]->m_cRect;
        const auto& apcFields = m_pcCompFields[ulInput];
        vPlace(apcFields[COMP_THRESHOLD], cGraph.right + ulScale(30), cGraph.top);
        vPlace(apcFields[COMP_ATTACK], cGraph.right + ulScale(30),
               apcFields[COMP_THRESHOLD]->m_cRect.bottom + ulScale(20));
        const int32_t lSecondColumn = apcFields[COMP_THRESHOLD]->m_cRect.right + ulScale(30);
        vPlace(apcFields[COMP_RELEASE], lSecondColumn, cGraph.top);
        // The ratio copies the top and bottom of the attack field so that the two columns line up
        // even if the fields differ in height. The attack field must be placed first.
        vSetOrdered(apcFields[COMP_RATIO], lSecondColumn, apcFields[COMP_ATTACK]->m_cRect.top,
                    lSecondColumn + lWidthOf(apcFields[COMP_RATIO]), apcFields[COMP_ATTACK]->m_cRect.bottom);
        vPlace(apcFields[COMP_KNEE], lSecondColumn, apcFields[COMP_RATIO]->m_cRect.bottom + ulScale(20));
        vLayoutChannelColumn(m_acStrips[ulInput], lWidth, lHeight);
        vLayoutBandColumn(ulInput, lWidth, lHeight);
        vLayoutSources(ulInput, lHeight);
        // Reads the add and remove buttons that vLayoutBandColumn has just placed.
        vLayoutBandNavigation(cEQ, 0);
    }
    const CXPRect& cReset = m_pcEQResetButton[0]->m_cRect;
    // This button exists once for the page, so it is placed after the loop, from the first input's
    // reset button. Its width is 75 - 15 = 60 units.
    vSetOrdered(m_pcFIRConfigButton, cReset.right + ulScale(15), lHeight - ulScale(202), cReset.right + ulScale(75),
                lHeight - ulScale(202) + cImageRect(IMAGE_BYPASS_OFF).bottom);
    vLayoutDEQView(lWidth, lHeight);
}

// Places the dynamic EQ view as one chain: the graph gives the top of the type button, the type
// button that of the mode selector, and the selector's edges bound the columns below. Moving one
// link moves what follows it.
void CWuxControlPanel::vLayoutDEQView(int32_t lWidth, int32_t lHeight)
{
    using namespace WuxLayout;
    vSetOrdered(m_pcDEQGraph, ulScale(6), ulScale(110), lWidth - ulScale(255), lHeight - ulScale(206));
    auto& apcBand = m_apcDEQControls;
    vPlace(apcBand[DEQ_TYPE], lWidth - ulScale(95) - lWidthOf(apcBand[DEQ_TYPE]),
           m_pcDEQGraph->m_cRect.top + ulScale(15));
    vCentreKeep(apcBand[DEQ_MODE], lWidth - ulScale(155), apcBand[DEQ_TYPE]->m_cRect.bottom + ulScale(25));
    // A reference to the selector's own rectangle, final from here on, so the lambdas below can
    // measure from it.
    const CXPRect& cMode = apcBand[DEQ_MODE]->m_cRect;
    // The band's filter on the right half, its dynamics on the left.
    auto fnRight = [&](EDEQKind eKind, int32_t lTop)
    { vSetOrdered(apcBand[eKind], lWidth - ulScale(150), lTop, cMode.right, lTop + lHeightOf(apcBand[eKind])); };
    // Each field reads the bottom of the one above, so these calls must stay in this order; the
    // same holds for the left column.
    fnRight(DEQ_MAX_EFFECT, cMode.bottom + ulScale(20));
    fnRight(DEQ_FREQUENCY, apcBand[DEQ_MAX_EFFECT]->m_cRect.bottom + ulScale(15));
    fnRight(DEQ_Q, apcBand[DEQ_FREQUENCY]->m_cRect.bottom + ulScale(15));
    const CXPRect& cQ = apcBand[DEQ_Q]->m_cRect;
    vCentreSized(apcBand[DEQ_BYPASS], cQ.left + lWidthOf(apcBand[DEQ_Q]) / 2, cQ.bottom + ulScale(10),
                 cImageRect(IMAGE_BYPASS_OFF).right, lHeightOf(apcBand[DEQ_BYPASS]));
    // The left column ends 5 units before the selector's middle, the right one starts 5 after it.
    // With a selector 120 wide centred 155 from the right edge, the columns run from 215 to 160
    // and from 150 to 95, each 55 wide.
    const int32_t lLeftEnd = cMode.left + lWidthOf(apcBand[DEQ_MODE]) / 2 - ulScale(5);
    auto fnLeft = [&](EDEQKind eKind, int32_t lTop)
    { vSetOrdered(apcBand[eKind], cMode.left, lTop, lLeftEnd, lTop + lHeightOf(apcBand[eKind])); };
    fnLeft(DEQ_THRESHOLD, cMode.bottom + ulScale(20));
    fnLeft(DEQ_ATTACK, apcBand[DEQ_THRESHOLD]->m_cRect.bottom + ulScale(15));
    fnLeft(DEQ_RELEASE, apcBand[DEQ_ATTACK]->m_cRect.bottom + ulScale(15));
    fnLeft(DEQ_RATIO, apcBand[DEQ_RELEASE]->m_cRect.bottom + ulScale(15));
    const int32_t lRatioBottom = apcBand[DEQ_RATIO]->m_cRect.bottom;
    // The selector's width serves for the height too, which makes the graph square: for a width of
    // 120 it is 100 wide and, from 10 to 110 below the ratio field, 100 high.
    vSetOrdered(apcBand[DEQ_COMP_GRAPH], cMode.left + ulScale(10), lRatioBottom + ulScale(10),
                cMode.right - ulScale(10), lRatioBottom + lWidthOf(apcBand[DEQ_MODE]) - ulScale(10));
}

// Places the controls that each output has of its own, then reuses the shared helpers for the
// rest. The high-pass and low-pass stand 188 and 122 units from the right edge, evenly on either
// side of the band column's centre at 155.
void CWuxControlPanel::vLayoutOutputPage(int32_t lWidth, int32_t lHeight)
{
    using namespace WuxLayout;
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const uint32_t ulChannel = INPUTS + ulOutput;
        const CWuxEQControls& cEQ = m_acEQ[ulChannel];
        vCentreKeep(cEQ.pcHPFType, lWidth - ulScale(188), lHeight - ulScale(160));
        vCentreKeep(cEQ.pcLPFType, lWidth - ulScale(122), lHeight - ulScale(160));
        vCentreKeep(cEQ.pcHPFFrequency, lWidth - ulScale(188), cEQ.pcHPFType->m_cRect.bottom + ulScale(25));
        vCentreKeep(cEQ.pcLPFFrequency, lWidth - ulScale(122), cEQ.pcLPFType->m_cRect.bottom + ulScale(25));
        const CChannelStrip& cStrip = m_acStrips[ulChannel];
        vLayoutChannelColumn(cStrip, lWidth, lHeight);
        const int32_t lLimiterCentre = ulScale(300);
        // The auto button anchors the limiter block: the mode selector hangs below it, the first
        // field below the selector, and both field columns start at its top.
        vCentreImage(m_pcLimiterAutoButton[ulOutput], lLimiterCentre, lHeight - ulScale(150),
                     cImageRect(IMAGE_AUTO_OFF));
        const CXPRect& cAuto = m_pcLimiterAutoButton[ulOutput]->m_cRect;
        vCentreKeep(m_pcLimiterBandModeSelector[ulOutput], lLimiterCentre, cAuto.top + ulScale(50));
        vCentreKeep(m_pcLimiterParamText[0][ulOutput], lLimiterCentre,
                    m_pcLimiterBandModeSelector[ulOutput]->m_cRect.top + ulScale(50));
        // Two columns of the single or low band and of the high band.
        auto fnColumn = [&](std::initializer_list<uint32_t> cFields, int32_t lLeft)
        {
            // Stacks the fields in the order listed, 15 units apart, so the list decides the order
            // on screen and not the field numbers.
            int32_t lTop = cAuto.top;
            for (uint32_t ulField : cFields)
            {
                CTextControl* pcField = m_pcLimiterParamText[ulField][ulOutput];
                vPlace(pcField, lLeft, lTop);
                lTop = pcField->m_cRect.bottom + ulScale(15);
            }
        };
        fnColumn({1, 2, 3, 7, 8}, cAuto.right + ulScale(55));
        // This column starts from the right edge of field 1, so the call above must come first.
        fnColumn({4, 5, 6, 9, 10}, m_pcLimiterParamText[1][ulOutput]->m_cRect.right + ulScale(45));
        const CXPRect& cFader = cStrip.pcFader->m_cRect;
        const int32_t lBlueKnobHeight = cImageRect(IMAGE_FADER_KNOB_BLUE).bottom;
        const int32_t lTravel = cFader.bottom - cFader.top - cImageRect(IMAGE_FADER_KNOB_RED).bottom;
        // The gain reduction meter takes the upper part of the strip whose lower part holds the
        // level meter. With a fader 400 high and both knobs 40 high the travel is 360: this meter
        // covers 20 to 400 - 20 - 280 = 100 below the fader's top, the level meter 140 to 380.
        vSetOrdered(m_pcLimiterGRMeter[ulOutput], cFader.left - lWidthOf(cStrip.pcLevelMeter) - ulScale(5),
                    cFader.top + lBlueKnobHeight / 2, cFader.left - ulScale(5),
                    cFader.bottom - lBlueKnobHeight / 2 - (7 * lTravel) / 9);
        vLayoutBandColumn(ulChannel, lWidth, lHeight);
        vCentreImage(cEQ.pcLPFBypass, lWidth - ulScale(122), lHeight - ulScale(73),
                     cImageRect(IMAGE_BYPASS_NARROW_OFF));
        vLayoutSources(ulChannel, lHeight);
        vLayoutBandNavigation(cEQ, ulScale(10));
        // This rectangle was set by vLayoutInputPage in the same pass.
        const CXPRect& cDescription = m_pcModuleDescriptionText->m_cRect;
        const int32_t lIconTop = cDescription.top + ulScale(10);
        vSetOrdered(m_pcFIRIcon[ulOutput], cDescription.right + ulScale(30), lIconTop,
                    cDescription.right + ulScale(30) + cImageRect(IMAGE_FIR).right,
                    lIconTop + cImageRect(IMAGE_FIR).bottom);
    }
    // One button serves the whole page, so it is placed once, outside the loop. It keeps its own
    // width and gets a height of 30 - 10 = 20 units.
    vSetOrdered(m_pcExportModuleButton, lWidth - ulScale(100) - lWidthOf(m_pcExportModuleButton), lHeight - ulScale(30),
                lWidth - ulScale(100), lHeight - ulScale(10));
}
