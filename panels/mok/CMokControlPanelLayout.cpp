// Where every control of every page lies for the panel's size: the header and tab row, the strips of the main and
// monitor pages, the EQ grids, the dynamic and graphic EQ, the presets and the system page. Visibility is the pages'
// business; this only places.
#include "panels/mok/CMokControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGEQControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CMeterControl.h"
#include "controls/CTextControl.h"
#include "devices/mok/CMokDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

namespace
{
// Gives the scaled width, or 0 when the shared image is absent, so layout goes on with an empty
// size instead of following a null pointer.
int32_t lImageWidth(CMokControlPanel::ESharedImage eImage)
{
    const CXPImage* pcImage = CMokControlPanel::pcGetSharedImage(eImage);
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetWidth())) : 0;
}

int32_t lImageHeight(CMokControlPanel::ESharedImage eImage)
{
    const CXPImage* pcImage = CMokControlPanel::pcGetSharedImage(eImage);
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetHeight())) : 0;
}

// The rectangle starts at the origin, so callers read right as the scaled width and bottom as the
// scaled height.
CXPRect cImageSize(CMokControlPanel::ESharedImage eImage)
{
    return CXPRect{0, 0, lImageWidth(eImage), lImageHeight(eImage)};
}

// Left, top, width and height.
void vSetAt(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lWidth, int32_t lHeight)
{
    pcControl->vSetRect(CXPRect{lLeft, lTop, lLeft + lWidth, lTop + lHeight});
}

// Reads back the rectangle the control was last given, so it means something only once the control
// has been placed.
int32_t lHeightOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.bottom - pcControl->m_cRect.top;
}
} // namespace

// Places the controls of every page, not just the one in view. The strips also depend on
// m_ulCurrentPage, so the same size gives different positions on the main and monitor pages.
void CMokControlPanel::vSetSize(const CXPRect& cViewRect)
{
    const int32_t lWidth = cViewRect.right - cViewRect.left;
    const int32_t lHeight = cViewRect.bottom - cViewRect.top;
    vLayoutHeader(lWidth);
    m_pcLibraryView->vSetRect(CXPRect{lWidth - ulScale(250), ulScale(70), lWidth - ulScale(2), lHeight - ulScale(302)});
    // Clamped after vSetRect so that the scroll position is checked against the new rectangle, not
    // the old one.
    m_pcLibraryView->vClampScroll(CLibraryView::SECTION_TREE);
    vLayoutStrips(lWidth, lHeight);
    vLayoutEQPage(lWidth, lHeight);
    vLayoutDEQPage(lWidth, lHeight);
    vLayoutGEQPage(lWidth, lHeight);
    vLayoutSystemAndPresets(lHeight);
    // Before the base stores the new size.
    if (lWidth != m_lWidth || lHeight != m_lHeight)
    {
        // The graph controls already have their new rectangles here. A call with an unchanged size
        // still places everything but skips these refreshes.
        vRefreshCompGraphs();
        vRefreshDEQGraph();
        vRefreshEQGraphs();
    }
    // Must stay last: once the new size is stored, the comparison above would find no difference
    // and the graphs would not be refreshed.
    CBaseControlPanel::vSetSize(cViewRect);
}

// Works from left to right: the logo's right edge sets where the name starts, and the last tab
// placed sets where the preset name and routing mode start. The channel buttons are counted back
// from the right edge instead.
void CMokControlPanel::vLayoutHeader(int32_t lWidth)
{
    const CMokDevice& cDevice = *m_pcDevice;
    const CXPImage* pcLogoImage = m_pcLogoImage->m_pcImage;
    int32_t lLogoWidth = ulScale(cDevice.bIsBrellinDevice() ? 200 : 100);
    int32_t lLogoHeight = 0;
    // Guards the division by the image width. Without an image the height stays 0 but the width is
    // kept, so the name still starts in its usual place.
    if (pcLogoImage != nullptr && pcLogoImage->ulGetWidth() > 0)
    {
        const auto lImageWidthNow = static_cast<int32_t>(pcLogoImage->ulGetWidth());
        if (cDevice.bIsTandrelDevice())
            lLogoWidth = ulScale(lImageWidthNow);
        // The height follows the image's proportions: a 400 by 100 image drawn 200 wide becomes
        // 100 * (200 / 400) = 50 high.
        lLogoHeight = static_cast<int32_t>(static_cast<float>(pcLogoImage->ulGetHeight()) *
                                           (static_cast<float>(lLogoWidth) / static_cast<float>(lImageWidthNow)));
    }
    int32_t lLogoTop = cDevice.bIsKobDevice() || cDevice.bIsOssinDevice() ? 0 : ulScale(6);
    if (cDevice.bIsTandrelDevice())
        lLogoTop += ulScale(15);
    vSetAt(m_pcLogoImage, ulScale(6), lLogoTop, lLogoWidth, lLogoHeight);
    const int32_t lLogoRight = m_pcLogoImage->m_cRect.right;

    m_pcDeviceNameText->vSetRect(
        CXPRect{lLogoRight + ulScale(5), ulScale(4), lWidth - ulScale(61), ulScale(4) + ulScale(25)});
    vSetAt(m_pcIdentifyButton, lWidth - ulScale(56), ulScale(4), ulScale(50), ulScale(20));
    const int32_t lTabTop = m_pcDeviceNameText->m_cRect.bottom + ulScale(2);
    // With this wide logo the tabs start at the left margin; otherwise they follow the logo, at 6
    // + 100 + 7 = 113 for a 100 wide one at a scale of one.
    int32_t lX = cDevice.bIsBrellinDevice() ? ulScale(9) : lLogoRight + ulScale(7);
    int32_t lLastRight = lX;
    // The order of this list is the order on screen.
    for (CButtonControl* pcTab : {m_pcRoutingViewButton, m_pcLimitersViewButton, m_pcEQTabButton, m_pcDEQTabButton,
                                  m_pcGEQTabButton, m_pcPresetsTabButton, m_pcSystemTabButton, m_pcMonitorTabButton})
    {
        // A restricted tab takes no slot, so the next one closes up: with tabs at 113, 168 and
        // 223, skipping the second puts the third at 168. The skipped tab keeps its old rectangle.
        if ((pcTab == m_pcLimitersViewButton && bIsViewRestricted(21)) ||
            (pcTab == m_pcEQTabButton && bIsEQViewRestricted()) ||
            (pcTab == m_pcDEQTabButton && bIsViewRestricted(5)) || (pcTab == m_pcGEQTabButton && bIsViewRestricted(17)))
            continue;
        vSetAt(pcTab, lX, lTabTop, ulScale(50), ulScale(20));
        lLastRight = pcTab->m_cRect.right;
        lX = lLastRight + ulScale(5);
    }
    vSetAt(m_pcRoutingWizardButton, lWidth - ulScale(108), lTabTop, ulScale(100), ulScale(15));
    // Ends where the identify button begins and covers the last 50 units of the device name.
    m_pcLoadProgress->vSetRect(CXPRect{lWidth - ulScale(111), ulScale(4), lWidth - ulScale(56), ulScale(29)});
    // Has the same rectangle as the routing wizard button, so the two would cover each other if
    // both were shown.
    vSetAt(m_pcShowGlobalEQButton, lWidth - ulScale(108), lTabTop, ulScale(100), ulScale(15));
    vSetAt(m_pcPresetNameText, lLastRight + ulScale(5), ulScale(46), ulScale(100), ulScale(15));
    m_pcRoutingModeText->vSetRect(
        CXPRect{lLastRight + ulScale(5), lTabTop, lWidth - ulScale(110), lTabTop + ulScale(15)});
    vSetAt(m_pcModuleLibraryButton, lWidth - ulScale(108), ulScale(48), ulScale(100), ulScale(15));

    const auto lChannels = static_cast<int32_t>(ulNumInputs() + ulNumOutputs());
    // Counts back from the right edge. At width 1000 and a scale of one, 2 inputs and 6 outputs
    // give 1000 - 240 - 11 = 749; the last output, moved by its gap, starts at 749 + 210 + 10 =
    // 969 and ends at 994.
    const int32_t lFirst = lWidth - ulScale(30) * lChannels - ulScale(11);
    for (int32_t lChannel = 0; lChannel < lChannels; ++lChannel)
    {
        // m_acStrips holds the inputs first and then the outputs; the strip functions below rely
        // on the same order.
        const CChannelStrip& cStrip = m_acStrips[static_cast<size_t>(lChannel)];
        const int32_t lOutputGap = bIsInput(static_cast<uint32_t>(lChannel)) ? 0 : ulScale(10);
        vSetAt(cStrip.pcSelect, lFirst + ulScale(30) * lChannel + lOutputGap, ulScale(71), ulScale(25), ulScale(20));
        // Every channel gets this same rectangle, which ends 20 units before the first select
        // button, so these texts lie on top of each other.
        vSetAt(cStrip.pcLinkedNames, ulScale(16), ulScale(68), lWidth - ulScale(30) * lChannels - ulScale(47),
               ulScale(26));
    }
}

// Shares the width equally among all channels and places each strip in two parts: an upper one
// that differs for inputs and outputs, and a lower one common to both.
void CMokControlPanel::vLayoutStrips(int32_t lWidth, int32_t lHeight)
{
    const auto lInputs = static_cast<int32_t>(ulNumInputs());
    const auto lChannels = lInputs + static_cast<int32_t>(ulNumOutputs());
    // Without channels there is nothing to place, and the division below would be by zero.
    if (lChannels == 0)
        return;
    // Whole pixels only, the remainder stays free at the right: at width 1000 with 8 channels, 980
    // / 8 gives 122.
    const int32_t lStrip = (lWidth - ulScale(20)) / lChannels;
    for (int32_t lChannel = 0; lChannel < lChannels; ++lChannel)
    {
        const auto ulChannel = static_cast<uint32_t>(lChannel);
        // Outputs start 8 units further right, which leaves a gap between the two groups.
        const int32_t lLeft = lChannel < lInputs ? ulScale(6) + lChannel * lStrip : ulScale(14) + lChannel * lStrip;
        if (lChannel < lInputs)
            vLayoutInputStrip(ulChannel, lLeft, lStrip);
        else
            vLayoutOutputStrip(ulChannel - ulNumInputs(), lLeft, lStrip);
        // Takes the index over inputs and outputs together, whereas vLayoutOutputStrip counts
        // outputs from zero.
        vLayoutLowerStrip(ulChannel, lLeft, lStrip, lHeight);
    }
}

void CMokControlPanel::vLayoutInputStrip(uint32_t ulInput, int32_t lLeft, int32_t lStrip)
{
    const int32_t lCentre = lLeft + lStrip / 2;
    // The graph is as high as it is wide, so its bottom moves with the strip width and the texts
    // below add lStrip to their top. A strip of 122 gives a graph from 100 to 202 and a first text
    // at 230.
    const int32_t lGraph = lStrip - ulScale(20);
    m_pcCompGraphs[ulInput]->vSetRect(
        CXPRect{lCentre - lGraph / 2, ulScale(100), lCentre + lGraph / 2, ulScale(100) + lGraph});
    for (uint32_t ulField = 0; ulField < COMPRESSOR_FIELDS; ++ulField)
        vSetAt(m_pcCompTexts[ulInput][ulField], lCentre - ulScale(26),
               lStrip + ulScale(108) + ulScale(35) * static_cast<int32_t>(ulField), ulScale(52), ulScale(15));
}

void CMokControlPanel::vLayoutOutputStrip(uint32_t ulOutput, int32_t lLeft, int32_t lStrip)
{
    const int32_t lCentre = lLeft + lStrip / 2;
    const CXPRect cRoute = cImageSize(IMAGE_ROUTING_OFF);
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
    {
        // One matrix row per input, 66 units apart: the first knob is at 90 and the second at 156,
        // each with its gain text 44 units below the knob's top.
        const int32_t lRow = ulScale(66) * static_cast<int32_t>(ulInput);
        vSetAt(m_pcMatrixKnobs[ulInput][ulOutput], lCentre - ulScale(17), ulScale(90) + lRow, ulScale(34), ulScale(34));
        vCentreOn(m_pcMatrixRouteButtons[ulInput][ulOutput], lCentre, ulScale(90) + lRow, cRoute.right, cRoute.bottom);
        vSetAt(m_pcMatrixGainTexts[ulInput][ulOutput], lCentre - ulScale(26), ulScale(134) + lRow, ulScale(52),
               ulScale(15));
    }
    // The limiter controls use the same area of the strip as the matrix rows above, so the two
    // sets overlap if shown together.
    const CChannelStrip& cStrip = m_acStrips[ulNumInputs() + ulOutput];
    const int32_t lAutoHeight = lImageHeight(IMAGE_AUTO_OFF);
    vCentreOn(cStrip.cLimiter.pcAuto, lCentre, ulScale(110), lImageWidth(IMAGE_AUTO_OFF), lAutoHeight);
    CTextControl* pcThreshold = cStrip.cLimiter.apcFields[LIMITER_THRESHOLD];
    // On any other page the threshold keeps its last rectangle, and the fields below are still
    // chained to it.
    if (m_ulCurrentPage == PAGE_MAIN)
        vSetAt(pcThreshold, lCentre - ulScale(26), lAutoHeight + ulScale(140), ulScale(52), ulScale(15));
    else if (m_ulCurrentPage == PAGE_MONITOR)
        vSetAt(pcThreshold, lCentre - ulScale(26), ulScale(110), ulScale(52), ulScale(15));
    // GAPS[n] is the space between field n and field n + 1, so apcFields must not have more than
    // COMPRESSOR_FIELDS entries. On the monitor page at a scale of one the tops come out as 110,
    // 145, 180, 230 and 270.
    constexpr std::array<int32_t, COMPRESSOR_FIELDS - 1> GAPS = {20, 20, 35, 25};
    for (size_t ulField = 1; ulField < cStrip.cLimiter.apcFields.size(); ++ulField)
        vSetAt(cStrip.cLimiter.apcFields[ulField], lCentre - ulScale(26),
               cStrip.cLimiter.apcFields[ulField - 1]->m_cRect.bottom + ulScale(GAPS[ulField - 1]), ulScale(52),
               ulScale(15));
}

// Builds a chain downwards, thumb, polarity, delay and fader, while gain, mute and name hang from
// the panel's bottom. The fader lies between the two and takes up changes in height. Each step
// reads the rectangle set before it, so the order matters.
void CMokControlPanel::vLayoutLowerStrip(uint32_t ulChannel, int32_t lLeft, int32_t lStrip, int32_t lHeight)
{
    const CChannelStrip& cStrip = m_acStrips[ulChannel];
    const bool bInput = bIsInput(ulChannel);
    const bool bMain = m_ulCurrentPage == PAGE_MAIN;
    const bool bMonitor = m_ulCurrentPage == PAGE_MONITOR;
    const int32_t lCentre = lLeft + lStrip / 2;
    const int32_t lPhaseHeight = lImageHeight(IMAGE_PHASE_ON);
    const int32_t lBlueWidth = lImageWidth(IMAGE_FADER_KNOB_BLUE);
    const int32_t lBlueHeight = lImageHeight(IMAGE_FADER_KNOB_BLUE);
    const int32_t lRedHeight = lImageHeight(IMAGE_FADER_KNOB_RED);
    if (bMain || bMonitor)
    {
        int32_t lThumbTop = ulScale(140);
        // An input's thumb lies below the compressor graph and texts, which move down as the strip
        // widens; an output's lies at a fixed height.
        if (bMain)
            lThumbTop = bInput ? lStrip + ulScale(290) : ulScale(362);
        vSetAt(cStrip.pcThumb, lCentre - ulScale(25), lThumbTop, ulScale(50), ulScale(30));
    }
    vSetAt(cStrip.pcPolarity, lCentre - ulScale(26), cStrip.pcThumb->m_cRect.bottom + ulScale(bInput ? 6 : 5),
           ulScale(52), lPhaseHeight);
    // The differing offsets cancel out: 6 + 15 and 5 + 16 are both 21, so delays line up wherever
    // the thumbs do.
    vSetAt(cStrip.pcDelay, lCentre - ulScale(bInput ? 29 : 30),
           cStrip.pcPolarity->m_cRect.bottom + ulScale(bInput ? 15 : 16), ulScale(60), ulScale(15));
    if (bMain || bMonitor)
    {
        const int32_t lKnobWidth = bInput ? lBlueWidth : lImageWidth(IMAGE_FADER_KNOB_RED);
        // On the monitor page the knob height is taken off, so a knob at the very top of the fader
        // ends at the same height on inputs and outputs.
        const int32_t lFaderTop = bMain ? cStrip.pcDelay->m_cRect.top + ulScale(20)
                                        : ulScale(266) + lPhaseHeight - (bInput ? lBlueHeight : lRedHeight);
        cStrip.pcFader->vSetRect(CXPRect{lCentre - lKnobWidth / 2, lFaderTop,
                                         lLeft + (lStrip - lStrip / 2) + lBlueWidth / 2, lHeight - ulScale(64)});
    }
    // Read back from the control because pages other than main and monitor do not place the fader;
    // the meters then follow its last rectangle.
    const int32_t lFaderTop = cStrip.pcFader->m_cRect.top;
    const int32_t lFaderHeight = lHeightOf(cStrip.pcFader);
    const int32_t lTravel = lFaderHeight - lRedHeight;
    const int32_t lHalfKnob = (bInput ? lBlueHeight : lRedHeight) / 2;
    // The level meter covers the lower two thirds of the travel and ends half a knob above the
    // fader's bottom. With a fader 330 high and knobs of 30, the travel is 300, the meter starts
    // 115 below the fader's top and is 200 high.
    const int32_t lMeterTop = lFaderTop + lHalfKnob + lTravel / 3;
    const int32_t lMeterHeight = lFaderHeight - lTravel / 3 - 2 * lHalfKnob;
    vSetAt(cStrip.pcLevelMeter, lLeft + ulScale(3), lMeterTop, ulScale(12), lMeterHeight);
    vSetAt(cStrip.pcSecondLevelMeter, lLeft + ulScale(4), lMeterTop, ulScale(15), lMeterHeight);
    if (!bInput)
    {
        // Two ninths of the travel keeps this meter above the level meter, which starts after a
        // third: with a travel of 300 it runs from 15 to 81 below the fader's top. The second
        // meter's 10 / 45 is the same fraction.
        vSetAt(cStrip.pcGRMeter, lLeft + ulScale(3), lFaderTop + lRedHeight / 2, ulScale(12), (2 * lTravel) / 9);
        vSetAt(cStrip.pcSecondGRMeter, lLeft + ulScale(4), lFaderTop + lRedHeight / 2, ulScale(15),
               (10 * lTravel) / 45);
    }
    const int32_t lMuteHeight = lImageHeight(IMAGE_MUTE_ON);
    vSetAt(cStrip.pcGain, lCentre - ulScale(26), lHeight - ulScale(59), ulScale(52), ulScale(15));
    vSetAt(cStrip.pcMute, lCentre - ulScale(25), lHeight - ulScale(40), ulScale(52), lMuteHeight);
    // Starts 4 units below the mute button, whatever the height of its image.
    vSetAt(cStrip.pcName, lLeft + ulScale(5), lHeight - ulScale(36) + lMuteHeight, lStrip - ulScale(8), ulScale(15));
}

// Channels of the same kind get the same geometry, so their grids lie on top of each other. Inputs
// use the rule set up here and the outputs a default one.
void CMokControlPanel::vLayoutEQPage(int32_t lWidth, int32_t lHeight)
{
    const CXPRect cBypass = cImageSize(IMAGE_BYPASS_OFF);
    const CXPRect cNarrow = cImageSize(IMAGE_BYPASS_NARROW_OFF);
    CEQGridRule cInputRule;
    cInputRule.lXoverTypeTop = 126;
    cInputRule.lXoverTypeBottom = 66;
    cInputRule.lXoverTypeHalfWidth = 30;
    cInputRule.lFieldInset = 15;
    cInputRule.ulXoverColumns = 1;
    const uint32_t ulChannels = ulNumInputs() + ulNumOutputs();
    const int32_t lBlockTop = lHeight - ulScale(202);
    for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
    {
        const bool bInput = bIsInput(ulChannel);
        vLayoutEQChannel(m_acEQ[ulChannel], bInput ? cInputRule : CEQGridRule{}, lWidth, lWidth, lHeight, cBypass,
                         bInput ? cBypass : cNarrow);
        if (!bInput)
            vSetAt(m_acEQ[ulChannel].pcIndicator, lWidth - lImageWidth(IMAGE_FIR) - ulScale(160), lBlockTop,
                   lImageWidth(IMAGE_FIR), lImageHeight(IMAGE_FIR));
    }
    // Stands to the right of a bypass image's width and takes its height from that image.
    vSetAt(m_pcFIRConfigButton, ulScale(12) + cBypass.right + ulScale(15), lBlockTop, ulScale(60), cBypass.bottom);
}

void CMokControlPanel::vLayoutDEQPage(int32_t lWidth, int32_t lHeight)
{
    vSetAt(m_pcDEQControl, ulScale(6), ulScale(110), lWidth - ulScale(12), lHeight - ulScale(316));
    const int32_t lBand = (lWidth - ulScale(20)) / static_cast<int32_t>(DEQ_BANDS);
    // Half of what a band has left after 142 fixed units. A band of 242 gives 50 and two fields of
    // 44; an odd pixel goes to the right field. Both widths reach zero at a band of 154.
    const int32_t lHalfRest = (lBand - ulScale(142)) / 2;
    const int32_t lLeftField = lHalfRest - ulScale(6);
    const int32_t lRightField = lBand - ulScale(148) - lHalfRest;
    const int32_t lBypassWidth = lImageWidth(IMAGE_BYPASS_OFF);
    for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
    {
        const int32_t lLeft = static_cast<int32_t>(ulBand) * lBand;
        const int32_t lNext = lLeft + lBand;
        // lTop is an unscaled distance up from the panel's bottom, whereas the other numbers must
        // already be scaled.
        auto fnAt = [&](EDEQKind eKind, int32_t lX, int32_t lTop, int32_t lFieldWidth, int32_t lFieldHeight)
        { vSetAt(m_pcDEQBandControls[eKind][ulBand], lX, lHeight - ulScale(lTop), lFieldWidth, lFieldHeight); };
        fnAt(DEQ_TYPE, lNext - ulScale(44), 155, ulScale(30), ulScale(30));
        fnAt(DEQ_GRAPH, lNext - ulScale(104), 115, ulScale(90), ulScale(90));
        fnAt(DEQ_MODE, lLeft + ulScale(32), 145, ulScale(114), ulScale(15));
        const int32_t lLeftColumn = lLeft + ulScale(26);
        fnAt(DEQ_THRESHOLD, lLeftColumn, 115, lLeftField, ulScale(15));
        fnAt(DEQ_ATTACK, lLeftColumn, 90, lLeftField, ulScale(15));
        fnAt(DEQ_RELEASE, lLeftColumn, 65, lLeftField, ulScale(15));
        fnAt(DEQ_RATIO, lLeftColumn, 40, lLeftField, ulScale(15));
        // Leaves 12 units on both sides of this column: in a band of 242 the left fields span 26
        // to 70, these 82 to 126, and the graph starts at 138.
        const int32_t lRightColumn = lLeft + lHalfRest + ulScale(32);
        fnAt(DEQ_GAIN, lRightColumn, 115, lRightField, ulScale(15));
        fnAt(DEQ_FREQUENCY, lRightColumn, 90, lRightField, ulScale(15));
        fnAt(DEQ_Q, lRightColumn, 65, lRightField, ulScale(15));
        // Centred below the right column, at 104 in a band of 242. Halving and doubling the width
        // drops an odd pixel, so both sides stay equal.
        fnAt(DEQ_BYPASS, lLeft + lHalfRest + ulScale(26) + (lBand - ulScale(136) - lHalfRest) / 2 - lBypassWidth / 2,
             43, 2 * (lBypassWidth / 2), lImageHeight(IMAGE_BYPASS_OFF));
    }
}

void CMokControlPanel::vLayoutGEQPage(int32_t lWidth, int32_t lHeight)
{
    vSetAt(m_pcGEQControl, ulScale(6), ulScale(110), lWidth - ulScale(12), lHeight - ulScale(416));
    // Keeps 90 units at the left for the bypass and flat buttons and 22 at the right; pixels lost
    // in the division add to the right margin.
    const int32_t lBand = (lWidth - ulScale(112)) / static_cast<int32_t>(GEQ_BANDS);
    const int32_t lKnobHalf = lImageWidth(IMAGE_FADER_KNOB_SMALL) / 2;
    for (uint32_t ulBand = 0; ulBand < GEQ_BANDS; ++ulBand)
    {
        const int32_t lLeft = ulScale(90) + static_cast<int32_t>(ulBand) * lBand;
        // The fader is as wide as its knob image, less an odd pixel, and is centred on the band;
        // the text below takes the whole band.
        vSetAt(m_pcGEQFaders[ulBand], lLeft + lBand / 2 - lKnobHalf, lHeight - ulScale(286), 2 * lKnobHalf,
               ulScale(256));
        vSetAt(m_pcGEQTexts[ulBand], lLeft, lHeight - ulScale(20), lBand, ulScale(15));
    }
    const CXPRect cBypass = cImageSize(IMAGE_BYPASS_OFF);
    vSetAt(m_pcGEQBypassButton, ulScale(16), lHeight - ulScale(276), cBypass.right, cBypass.bottom);
    vSetAt(m_pcGEQFlatButton, ulScale(16), lHeight - ulScale(276) + cBypass.bottom + ulScale(10), cBypass.right,
           cBypass.bottom);
}

// Only the presets depend on the panel's height; the system page's controls keep fixed distances
// from the top left corner.
void CMokControlPanel::vLayoutSystemAndPresets(int32_t lHeight)
{
    vLayoutPresetsPage(m_cPresets, lHeight);
    vSetAt(m_pcLockButton, ulScale(16), ulScale(215), ulScale(120), ulScale(15));
    vSetAt(m_pcUpgradeFirmwareButton, ulScale(16), ulScale(240), ulScale(120), ulScale(15));
    for (uint32_t ulMode = 0; ulMode < IO_MODES; ++ulMode)
        vSetAt(m_pcIOModeCombos[ulMode], ulScale(106), ulScale(360) + ulScale(30) * static_cast<int32_t>(ulMode),
               ulScale(100), ulScale(15));
}
