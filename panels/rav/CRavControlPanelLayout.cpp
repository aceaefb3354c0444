// Where every control of every page stands, from the panel's size, the shared pictures, the brand, the
// restrictions, the sample rate and the current page. Later steps read the rectangles earlier ones set.
#include "panels/rav/CRavControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CRavPresetControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/rav/CRavDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/rav/RavLayout.h"

namespace
{
// A null picture counts as width 0 instead of being dereferenced. vLayoutHeader depends on that
// zero to know it has nothing to divide by.
int32_t lImageWidth(const CXPImage* pcImage)
{
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetWidth())) : 0;
}

// Null gives 0 here too, so a button whose height comes from a picture, such as mute or phase,
// collapses to no height when the picture is absent.
int32_t lImageHeight(const CXPImage* pcImage)
{
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetHeight())) : 0;
}

// Moves the control, keeping its size.
void vMoveTo(CBaseControl* pcControl, int32_t lLeft, int32_t lTop)
{
    // This refers to the control's own rectangle, not a copy. The new rectangle is complete before
    // vSetRect runs, so the old width and height are still intact when they are read.
    const CXPRect& cRect = pcControl->m_cRect;
    pcControl->vSetRect(CXPRect{lLeft, lTop, lLeft + RavLayout::lWidthOf(cRect), lTop + RavLayout::lHeightOf(cRect)});
}

// Centred on x with its own width, both halves truncated.
void vCentre(CBaseControl* pcControl, int32_t lX, int32_t lTop, int32_t lHeight)
{
    // An odd width loses one pixel the first time: 25 gives a half of 12 and a result 24 wide.
    // From then on the width is even and repeated layouts leave it alone.
    const int32_t lHalf = RavLayout::lWidthOf(pcControl->m_cRect) / 2;
    pcControl->vSetRect(CXPRect{lX - lHalf, lTop, lX + lHalf, lTop + lHeight});
}

// Keeps the height as well, for controls whose size was settled earlier. The width still goes
// through the halving in vCentre.
void vCentreKeep(CBaseControl* pcControl, int32_t lX, int32_t lTop)
{
    vCentre(pcControl, lX, lTop, RavLayout::lHeightOf(pcControl->m_cRect));
}

// For controls whose width comes from the strip or a picture instead of their old rectangle. An
// odd lWidth comes out one pixel narrower, as in vCentre.
void vCentreWidth(CBaseControl* pcControl, int32_t lX, int32_t lWidth, int32_t lTop, int32_t lHeight)
{
    pcControl->vSetRect(CXPRect{lX - lWidth / 2, lTop, lX + lWidth / 2, lTop + lHeight});
}

// Sets all four edges. A caller that wants to keep a width or height must work it into the
// arguments from the old rectangle.
void vPlace(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom)
{
    pcControl->vSetRect(CXPRect{lLeft, lTop, lRight, lBottom});
}
} // namespace

// Lays out every page in one pass, whichever is showing. The header must come first, because the
// channel selectors hang from the system tab's top edge. vSetSampleRate calls this while already
// holding the device's mutex, so the lock has to allow the same thread to take it twice.
void CRavControlPanel::vSetSize(const CXPRect& cViewRect)
{
    // The communications thread writes what the panel reads here, under the device's mutex.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    const int32_t lWidth = RavLayout::lWidthOf(cViewRect);
    const int32_t lHeight = RavLayout::lHeightOf(cViewRect);
    vLayoutHeader(lWidth);
    vLayoutChannelSelectors(lWidth);
    vLayoutStrips(lWidth, lHeight);
    vLayoutEQPage(lWidth, lHeight);
    vLayoutDEQPage(lWidth, lHeight);
    vLayoutSystemAndPresets(lHeight);
    // The graphs' point arrays follow their widths.
    if (lWidth != m_lWidth || lHeight != m_lHeight)
    {
        // The test above compares against the stored size, so it has to stand before the base
        // class receives the new rectangle. The refreshes come after all the layout steps because
        // they work on graphs that have just been resized.
        vRefreshCompGraphs();
        vRefreshDEQGraph();
        vRefreshEQGraphs();
    }
    CBaseControlPanel::vSetSize(cViewRect);
}

// Works from left to right: the logo fixes where the name and tabs begin, the name fixes the row's
// top, and the last tab fixes where the status texts begin. Moving one step ahead of another would
// make it read a stale rectangle.
void CRavControlPanel::vLayoutHeader(int32_t lWidth)
{
    const CXPImage* pcLogo = pcGetLogoPicture();
    // The default width is 100, one brand gets 200, and another shows its picture at natural
    // width, so its ratio below is 1.
    int32_t lLogoWidth = ulScale(100);
    if (m_pcDevice->bIsBrellinDevice())
        lLogoWidth = ulScale(200);
    else if (m_pcDevice->bIsTandrelDevice())
        lLogoWidth = lImageWidth(pcLogo);
    // A missing picture has no width to scale by: the logo takes no height.
    const int32_t lPictureWidth = lImageWidth(pcLogo);
    // Keeps the picture's proportions. A picture 400 by 100 shown 200 wide has a ratio of 0.5 and
    // gets a height of 50. The division is done in float because integers would turn 0.5 into 0.
    const int32_t lLogoHeight =
        lPictureWidth > 0 ? static_cast<int32_t>(static_cast<float>(lImageHeight(pcLogo)) *
                                                 (static_cast<float>(lLogoWidth) / static_cast<float>(lPictureWidth)))
                          : 0;
    // The top margin is 0 for one brand and 6 for the others, and the Tandrel case adds 15 more,
    // giving 21 before scaling.
    int32_t lLogoTop = m_pcDevice->bIsKobDevice() ? 0 : ulScale(6);
    if (m_pcDevice->bIsTandrelDevice())
        lLogoTop += ulScale(15);
    vPlace(m_pcLogoImage, ulScale(6), lLogoTop, ulScale(6) + lLogoWidth, lLogoTop + lLogoHeight);
    const int32_t lLogoRight = m_pcLogoImage->m_cRect.right;

    vMoveTo(m_pcIDButton, lWidth - ulScale(6) - RavLayout::lWidthOf(m_pcIDButton->m_cRect), ulScale(4));
    // The name fills the space between logo and ID button. Its right edge is 11 plus the button's
    // width from the panel's right, which leaves a gap of 5 before the button.
    vPlace(m_pcDeviceNameText, lLogoRight + ulScale(5), ulScale(4),
           lWidth - ulScale(11) - RavLayout::lWidthOf(m_pcIDButton->m_cRect),
           ulScale(4) + RavLayout::lHeightOf(m_pcDeviceNameText->m_cRect));
    const int32_t lRowTop = m_pcDeviceNameText->m_cRect.bottom + ulScale(2);

    int32_t lCursor = lLogoRight + ulScale(7);
    // Places one tab and advances the cursor past it by its width plus 5. A skipped tab keeps its
    // old rectangle and leaves the cursor where it was, so the next tab closes the gap. Hiding the
    // skipped tab is not done here.
    auto fnPlaceTab = [&](CButtonControl* pcButton, bool bSkipped)
    {
        if (bSkipped)
            return;
        vMoveTo(pcButton, lCursor, lRowTop);
        lCursor += RavLayout::lWidthOf(pcButton->m_cRect) + ulScale(5);
    };
    fnPlaceTab(m_pcRoutingViewButton, false);
    fnPlaceTab(m_pcLimitersViewButton, bIsRestricted(21));
    fnPlaceTab(m_pcEQTabButton, m_pcDevice->bIsEQViewRestricted());
    // The same condition, inverted, decides the tab's visibility in vSetSampleRate. The two must
    // stay in step, or a visible tab would keep an old position or a hidden one would leave a hole
    // in the row.
    fnPlaceTab(m_pcDEQTabButton, m_pcDevice->m_cDeviceInfo.ulSampleRate != 48000 || m_pcDevice->bIsDEQViewRestricted());
    fnPlaceTab(m_pcPresetsTabButton, false);
    fnPlaceTab(m_pcSystemTabButton, false);
    fnPlaceTab(m_pcMonitorTabButton, false);

    // Both buttons get the same top and the same right edge, so they lie over each other if shown
    // together.
    for (CButtonControl* pcButton : {m_pcRoutingWizardButton, m_pcShowGlobalEQButton})
        vMoveTo(pcButton, lWidth - ulScale(8) - RavLayout::lWidthOf(pcButton->m_cRect), lRowTop);
    // The status texts start after the monitor tab, so this has to follow the tab placement. The
    // wizard button's bottom is the line between them: the routing mode sits above it and stops
    // short of the button, while the preset name sits below and runs on to the right margin.
    const int32_t lStatusLeft = m_pcMonitorTabButton->m_cRect.right + ulScale(5);
    const int32_t lPresetTop = m_pcRoutingWizardButton->m_cRect.bottom;
    const int32_t lPresetHeight = RavLayout::lHeightOf(m_pcPresetNameText->m_cRect);
    vPlace(m_pcPresetNameText, lStatusLeft, lPresetTop, lWidth - ulScale(8), lPresetTop + lPresetHeight);
    vPlace(m_pcRoutingModeText, lStatusLeft, lPresetTop - lPresetHeight,
           m_pcRoutingWizardButton->m_cRect.left - ulScale(2), lPresetTop);
}

// Selectors are counted back from the right edge, 30 apart and 25 wide, with inputs shifted 10
// further left to separate the two groups. At scale 1, width 800, two inputs and four outputs, the
// inputs start at 609 and 639, and the first output at 679 instead of 669.
void CRavControlPanel::vLayoutChannelSelectors(int32_t lWidth)
{
    const auto lChannels = static_cast<int32_t>(ulNumChannels());
    const int32_t lTop = m_pcSystemTabButton->m_cRect.top + ulScale(40);
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        const int32_t lFromRight = ulScale(30) * (lChannels - static_cast<int32_t>(ulChannel));
        const int32_t lLeft = (ulChannel < ulNumInputs() ? lWidth - ulScale(11) : lWidth - ulScale(1)) - lFromRight;
        vPlace(m_pcChannelSelectButton[ulChannel], lLeft, lTop, lLeft + ulScale(25), lTop + ulScale(20));
    }
    // The first selector's rectangle is read next, and without channels there is none.
    if (ulNumChannels() == 0)
        return;
    // The linked names of all channels share one area, from the left margin to 20 before the first
    // selector. They would overprint each other if several were visible; vSelectChannel shows at
    // most one input's names on the DEQ page.
    const int32_t lNamesRight = m_pcChannelSelectButton[0]->m_cRect.left - ulScale(20);
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        const CXPRect& cSelect = m_pcChannelSelectButton[ulChannel]->m_cRect;
        vPlace(m_pcLinkedNamesText[ulChannel], ulScale(16), cSelect.top - ulScale(3), lNamesRight,
               cSelect.bottom + ulScale(3));
    }
}

// Builds one vertical strip per channel. Mute, name and gain text are anchored to the panel's
// bottom, while the graphs, knobs and fields run down from the top. The fader takes what lies
// between on the main page, and the meters are then derived from the fader.
void CRavControlPanel::vLayoutStrips(int32_t lWidth, int32_t lHeight)
{
    // The strip width below divides by the channel count.
    if (ulNumChannels() == 0)
        return;
    const auto lChannels = static_cast<int32_t>(ulNumChannels());
    // The division drops any remainder, which stays unused at the right. At scale 1, width 800 and
    // six channels give strips of 130.
    const int32_t lStripWidth = (lWidth - ulScale(20)) / lChannels;
    const bool bMain = m_ulCurrentPage == PAGE_MAIN;
    const bool bMonitor = m_ulCurrentPage == PAGE_MONITOR;
    const int32_t lMuteHeight = lImageHeight(pcGetSharedImage(IMAGE_MUTE_ON));
    const int32_t lPhaseHeight = lImageHeight(pcGetSharedImage(IMAGE_PHASE_ON));

    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        const bool bInput = ulChannel < ulNumInputs();
        const auto lChannel = static_cast<int32_t>(ulChannel);
        // Outputs stand 8 further right than inputs, which sets the groups apart. The 20 taken off
        // the strip width covers this: with strips of 130, the last of six ends at 14 + 6 * 130 =
        // 794, inside 800.
        const int32_t lX = ulScale(6) + (bInput ? 0 : ulScale(8)) + lChannel * lStripWidth;
        const int32_t lCentre = lX + lStripWidth / 2;
        const CXPImage* pcKnob = pcGetSharedImage(bInput ? IMAGE_FADER_KNOB_BLUE : IMAGE_FADER_KNOB_RED);
        const int32_t lKnobWidth = lImageWidth(pcKnob);
        const int32_t lKnobHeight = lImageHeight(pcKnob);

        CButtonControl* pcMute = m_pcMuteButton[ulChannel];
        vCentre(pcMute, lCentre + ulScale(1), lHeight - ulScale(40), lMuteHeight);
        const int32_t lNameTop = pcMute->m_cRect.bottom + ulScale(4);
        vPlace(m_pcChannelNameText[ulChannel], lX + ulScale(5), lNameTop, lX + lStripWidth - ulScale(3),
               lNameTop + RavLayout::lHeightOf(m_pcChannelNameText[ulChannel]->m_cRect));
        CTextControl* pcGain = m_pcGainText[ulChannel];
        // The gain text hangs above the mute button, so the button must be placed first. The
        // fader's bottom in turn depends on this text.
        vCentreKeep(pcGain, lCentre, pcMute->m_cRect.top - ulScale(4) - RavLayout::lHeightOf(pcGain->m_cRect));

        CEQButtonControl* pcThumbnail = m_pcEQThumbnailButton[ulChannel];
        int32_t lPhaseGap = ulScale(6);
        int32_t lDelayGap = ulScale(15);
        int32_t lDelayCentre = lCentre + ulScale(1);
        if (bInput)
        {
            const uint32_t ulInput = ulChannel;
            // The same value serves as width and height, which keeps the graph square: a strip of
            // 130 gives about 110 by 110 at scale 1.
            vCentreWidth(m_pcCompGraph[ulInput], lCentre, lStripWidth - ulScale(20), ulScale(100),
                         lStripWidth - ulScale(20));
            int32_t lTop = m_pcCompGraph[ulInput]->m_cRect.bottom + ulScale(28);
            for (CTextControl* pcField :
                 {m_pcCompThresholdText[ulInput], m_pcCompAttackText[ulInput], m_pcCompReleaseText[ulInput],
                  m_pcCompRatioText[ulInput], m_pcCompKneeText[ulInput]})
            {
                vCentreKeep(pcField, lCentre, lTop);
                lTop = pcField->m_cRect.bottom + ulScale(20);
            }
            // Other pages leave the thumbnail where it was, except the monitor page, which places
            // it further down. Phase button and delay text follow the thumbnail's bottom in every
            // case.
            if (bMain)
                vCentreKeep(pcThumbnail, lCentre, m_pcCompKneeText[ulInput]->m_cRect.bottom + ulScale(27));
        }
        else
        {
            const uint32_t ulOutput = ulChannel - ulNumInputs();
            for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
            {
                CKnobControl* pcKnobControl = m_pcCrosspointKnob[ulInput][ulOutput];
                CTextControl* pcField = m_pcCrosspointGainText[ulInput][ulOutput];
                // One row takes the knob, a gap of 10, the gain text and 7 more before the next
                // knob, hence the 17. Rows are counted by input, so the last input's text marks
                // the bottom of the block.
                const int32_t lRowTop = ulScale(90) + static_cast<int32_t>(ulInput) *
                                                          (RavLayout::lHeightOf(pcKnobControl->m_cRect) +
                                                           RavLayout::lHeightOf(pcField->m_cRect) + ulScale(17));
                vCentreKeep(pcKnobControl, lCentre, lRowTop);
                // The route button has the same centre and top as the knob, so the two share one
                // spot in the crosspoint row.
                vCentreKeep(m_pcCrosspointRouteButton[ulInput][ulOutput], lCentre, lRowTop);
                vCentreKeep(pcField, lCentre, pcKnobControl->m_cRect.bottom + ulScale(10));
            }
            const CXPImage* pcAuto = pcGetSharedImage(IMAGE_AUTO_OFF);
            vCentreWidth(m_pcLimiterAutoButton[ulOutput], lCentre, lImageWidth(pcAuto), ulScale(110),
                         lImageHeight(pcAuto));
            // The threshold text is used on two pages and starts below the auto button on one and
            // at 110 on the other. On any other page it keeps its last position, and the four
            // parameter texts below are chained to wherever it stands.
            if (bMain)
                vCentreKeep(m_pcLimiterThresholdText[ulOutput], lCentre,
                            m_pcLimiterAutoButton[ulOutput]->m_cRect.bottom + ulScale(30));
            else if (bMonitor)
                vCentreKeep(m_pcLimiterThresholdText[ulOutput], lCentre, ulScale(110));
            int32_t lTop = m_pcLimiterThresholdText[ulOutput]->m_cRect.bottom + ulScale(20);
            vCentreKeep(m_pcLimiterParam1Text[ulOutput], lCentre, lTop);
            vCentreKeep(m_pcLimiterParam2Text[ulOutput], lCentre,
                        m_pcLimiterParam1Text[ulOutput]->m_cRect.bottom + ulScale(20));
            vCentreKeep(m_pcLimiterParam3Text[ulOutput], lCentre,
                        m_pcLimiterParam2Text[ulOutput]->m_cRect.bottom + ulScale(35));
            vCentreKeep(m_pcLimiterParam4Text[ulOutput], lCentre,
                        m_pcLimiterParam3Text[ulOutput]->m_cRect.bottom + ulScale(25));
            // Without inputs, ulNumInputs() - 1 would wrap to the largest unsigned value and index
            // far outside the array.
            if (bMain && ulNumInputs() > 0)
                vCentreKeep(pcThumbnail, lCentre,
                            m_pcCrosspointGainText[ulNumInputs() - 1][ulOutput]->m_cRect.bottom + ulScale(15));
            lPhaseGap = ulScale(5);
            lDelayGap = ulScale(16);
            lDelayCentre = lCentre;
        }
        // Must come after both branches and before the phase button, which reads the thumbnail's
        // bottom edge.
        if (bMonitor)
            vCentreKeep(pcThumbnail, lCentre, ulScale(140));
        vCentre(m_pcPhaseButton[ulChannel], lCentre, pcThumbnail->m_cRect.bottom + lPhaseGap, lPhaseHeight);
        vCentreKeep(m_pcDelayText[ulChannel], lDelayCentre, m_pcPhaseButton[ulChannel]->m_cRect.bottom + lDelayGap);

        CFaderControl* pcFader = m_pcGainFader[ulChannel];
        // On the remaining pages the fader keeps its rectangle, and the meters below are computed
        // from that.
        if (bMain || bMonitor)
        {
            const int32_t lBottom = pcGain->m_cRect.top - ulScale(5);
            // The main page lets the fader fill the space under the delay text. The monitor page
            // gives it a fixed length: starting 320 plus a knob above the gain text and ending 5
            // above it leaves 315 of travel at scale 1, whatever the panel's height.
            const int32_t lTop = bMain ? m_pcDelayText[ulChannel]->m_cRect.bottom + ulScale(5)
                                       : pcGain->m_cRect.top - ulScale(320) - lKnobHeight;
            // The right edge uses the larger half of an odd strip, so nothing is lost to
            // truncation: a strip of 131 splits into 65 on the left and 66 here.
            vPlace(pcFader, lCentre - lKnobWidth / 2, lTop, lX + (lStripWidth - lStripWidth / 2) + lKnobWidth / 2,
                   lBottom);
        }
        const CXPRect& cFader = pcFader->m_cRect;
        // The knob's centre can't reach the fader's ends, only half a knob short of each, so the
        // usable travel is the height less one knob.
        const int32_t lTravel = RavLayout::lHeightOf(cFader) - lKnobHeight;
        // The meter covers the lower two thirds of the travel, lined up with the knob's centre.
        // For a fader at 100 that is 345 high with a knob of 30, travel is 315, so the meter runs
        // from 100 + 15 + 105 = 220 to 445 - 15 = 430.
        const int32_t lMeterTop = cFader.top + lKnobHeight / 2 + lTravel / 3;
        const int32_t lMeterBottom = cFader.bottom - lKnobHeight / 2;
        CMeterControl* pcMeter = m_pcMeter[ulChannel];
        vPlace(pcMeter, lX + ulScale(3), lMeterTop, lX + ulScale(3) + RavLayout::lWidthOf(pcMeter->m_cRect),
               lMeterBottom);
        CMeterControl* pcMonitor = m_pcMonitorMeter[ulChannel];
        vPlace(pcMonitor, lX + ulScale(4), lMeterTop, lX + ulScale(4) + RavLayout::lWidthOf(pcMonitor->m_cRect),
               lMeterBottom);
        if (!bInput)
        {
            const uint32_t ulOutput = ulChannel - ulNumInputs();
            // Fills the space between delay text and level meter with a gap of 20 at each end, and
            // borrows the level meter's width. Both must already be placed.
            vPlace(m_pcGRMeter[ulOutput], lX + ulScale(3), m_pcDelayText[ulChannel]->m_cRect.bottom + ulScale(20),
                   lX + ulScale(3) + RavLayout::lWidthOf(pcMeter->m_cRect), pcMeter->m_cRect.top - ulScale(20));
            CGRMeterControl* pcMonitorGR = m_pcMonitorGRMeter[ulOutput];
            const int32_t lTop = cFader.top + lKnobHeight / 2;
            // Covers 10/45 of the travel from the knob's highest centre. Multiplying first keeps
            // the precision that 10 / 45 in integers would lose entirely. A travel of 315 gives
            // 70, which ends 35 above the level meter, since that starts a third of the way down.
            vPlace(pcMonitorGR, lX + ulScale(4), lTop, lX + ulScale(4) + RavLayout::lWidthOf(pcMonitorGR->m_cRect),
                   lTop + (10 * lTravel) / 45);
        }
    }
}

// All inputs get the same rectangles, and so do all outputs, so changing the channel moves nothing
// on the page. Controls are anchored to the bottom edge, and the graph absorbs any change in the
// panel's height.
void CRavControlPanel::vLayoutEQPage(int32_t lWidth, int32_t lHeight)
{
    const CXPImage* pcBypass = pcGetSharedImage(IMAGE_BYPASS_OFF);
    const int32_t lBypassWidth = lImageWidth(pcBypass);
    const int32_t lBypassHeight = lImageHeight(pcBypass);
    // Splits the width into equal columns and hands each one's index, edges and centre to the
    // callback. At scale 1 and width 800, seven columns are 112 wide and ten are 78, with the
    // remainder left at the right.
    auto fnColumns = [&](int32_t lCount, auto fnColumn)
    {
        const int32_t lColumnWidth = (lWidth - ulScale(12)) / lCount;
        for (int32_t lColumn = 0; lColumn < lCount; ++lColumn)
        {
            const int32_t lLeft = ulScale(6) + lColumn * lColumnWidth;
            fnColumn(lColumn, lLeft, lLeft + lColumnWidth, lLeft + lColumnWidth / 2);
        }
    };
    auto fnXover = [&](CBaseControl* pcType, CBaseControl* pcFreq, CBaseControl* pcBypassButton, int32_t lLeft,
                       int32_t lRight, int32_t lCentre)
    {
        vCentreWidth(pcType, lCentre, ulScale(60), lHeight - ulScale(130), ulScale(60));
        vPlace(pcFreq, lLeft + ulScale(15), lHeight - ulScale(55), lRight - ulScale(15), lHeight - ulScale(40));
        // The output high-pass has no bypass button and passes null here.
        if (pcBypassButton != nullptr)
            vCentreWidth(pcBypassButton, lCentre, lBypassWidth, lHeight - ulScale(35), lBypassHeight);
    };
    // The three fields are 15 high and start 30 apart. Frequency and bypass use the same offsets
    // as in fnXover, so they line up across all columns. Unlike there, the bypass button is
    // required.
    auto fnBand = [&](CBaseControl* pcType, CBaseControl* pcGain, CBaseControl* pcQ, CBaseControl* pcFreq,
                      CBaseControl* pcBypassButton, int32_t lLeft, int32_t lRight, int32_t lCentre)
    {
        vCentreWidth(pcType, lCentre, ulScale(30), lHeight - ulScale(160), ulScale(30));
        vPlace(pcGain, lLeft + ulScale(15), lHeight - ulScale(115), lRight - ulScale(15), lHeight - ulScale(100));
        vPlace(pcQ, lLeft + ulScale(15), lHeight - ulScale(85), lRight - ulScale(15), lHeight - ulScale(70));
        vPlace(pcFreq, lLeft + ulScale(15), lHeight - ulScale(55), lRight - ulScale(15), lHeight - ulScale(40));
        vCentreWidth(pcBypassButton, lCentre, lBypassWidth, lHeight - ulScale(35), lBypassHeight);
    };
    // Takes a channel number that counts inputs first and then outputs, because the flat buttons
    // and graphs are stored that way. The bypass-all buttons are stored per input and per output,
    // so the caller passes the right one.
    auto fnChannelButtons = [&](uint32_t ulChannel, CBaseControl* pcBypassAll)
    {
        vPlace(m_pcForceFlatButton[ulChannel], ulScale(12), lHeight - ulScale(202), ulScale(12) + lBypassWidth,
               lHeight - ulScale(202) + lBypassHeight);
        vPlace(pcBypassAll, lWidth - ulScale(12) - lBypassWidth, lHeight - ulScale(202), lWidth - ulScale(12),
               lHeight - ulScale(202) + lBypassHeight);
        vPlace(m_pcPEQGraph[ulChannel], ulScale(6), ulScale(110), lWidth - ulScale(6), lHeight - ulScale(206));
    };
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
    {
        fnColumns(7,
                  [&](int32_t lColumn, int32_t lLeft, int32_t lRight, int32_t lCentre)
                  {
                      if (lColumn == 0)
                      {
                          fnXover(m_pcInputHPFTypeButton[ulInput], m_pcInputHPFFreqText[ulInput],
                                  m_pcInputHPFBypassButton[ulInput], lLeft, lRight, lCentre);
                          return;
                      }
                      // Column 0 holds the filter, so columns 1 to 6 map to bands 0 to 5.
                      const auto ulBand = static_cast<uint32_t>(lColumn - 1);
                      fnBand(m_pcInputEQTypeButton[ulInput][ulBand], m_pcInputEQGainText[ulInput][ulBand],
                             m_pcInputEQQText[ulInput][ulBand], m_pcInputEQFreqText[ulInput][ulBand],
                             m_pcInputEQBypassButton[ulInput][ulBand], lLeft, lRight, lCentre);
                  });
        fnChannelButtons(ulInput, m_pcInputEQBypassAllButton[ulInput]);
    }
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        // Ten columns: the high-pass in 0, bands 0 to 7 in columns 1 to 8, and the low-pass in 9.
        fnColumns(10,
                  [&](int32_t lColumn, int32_t lLeft, int32_t lRight, int32_t lCentre)
                  {
                      if (lColumn == 0)
                          fnXover(m_pcOutputHPFTypeButton[ulOutput], m_pcOutputHPFFreqText[ulOutput], nullptr, lLeft,
                                  lRight, lCentre);
                      else if (lColumn == 9)
                          fnXover(m_pcOutputLPFTypeButton[ulOutput], m_pcOutputLPFFreqText[ulOutput],
                                  m_pcOutputLPFBypassButton[ulOutput], lLeft, lRight, lCentre);
                      else
                      {
                          const auto ulBand = static_cast<uint32_t>(lColumn - 1);
                          fnBand(m_pcOutputEQTypeButton[ulOutput][ulBand], m_pcOutputEQGainText[ulOutput][ulBand],
                                 m_pcOutputEQQText[ulOutput][ulBand], m_pcOutputEQFreqText[ulOutput][ulBand],
                                 m_pcOutputEQBypassButton[ulOutput][ulBand], lLeft, lRight, lCentre);
                      }
                  });
        fnChannelButtons(ulNumInputs() + ulOutput, m_pcOutputEQBypassAllButton[ulOutput]);
    }
}

// Each set in m_cDEQSets gets the same positions, with the bands side by side. Within a band the
// compressor graph is placed first, because the type button aligns with its right side and the
// field columns end at its left edge.
void CRavControlPanel::vLayoutDEQPage(int32_t lWidth, int32_t lHeight)
{
    vPlace(m_pcDEQGraph, ulScale(6), ulScale(110), lWidth - ulScale(6), lHeight - ulScale(206));
    // Each band is given half the width, so two fit side by side. At scale 1 and width 800 a half
    // is 390, and the bands start at 6 and 396.
    const int32_t lHalf = (lWidth - ulScale(20)) / 2;
    const CXPImage* pcBypass = pcGetSharedImage(IMAGE_BYPASS_OFF);
    for (auto& cSet : m_cDEQSets)
        for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
        {
            const DEQBandControls& cBand = cSet[ulBand];
            const int32_t lOrigin = ulScale(6) + static_cast<int32_t>(ulBand) * lHalf;
            const int32_t lBlockRight = lOrigin + lHalf;
            vPlace(cBand.pcCompGraph, lBlockRight - ulScale(110), lHeight - ulScale(115), lBlockRight - ulScale(20),
                   lHeight - ulScale(25));
            const CXPRect& cType = cBand.pcType->m_cRect;
            const int32_t lTypeRight = lBlockRight - ulScale(20);
            vPlace(cBand.pcType, lTypeRight - RavLayout::lWidthOf(cType),
                   lHeight - ulScale(125) - RavLayout::lHeightOf(cType), lTypeRight, lHeight - ulScale(125));
            vPlace(cBand.pcMode, lOrigin + ulScale(26), lHeight - ulScale(145), lOrigin + ulScale(140),
                   lHeight - ulScale(130));
            const int32_t lGraphLeft = cBand.pcCompGraph->m_cRect.left;
            // Two field columns share the space left of the graph. With origin 6 and the graph at
            // 286 this is (286 - 6 - 32) / 2 = 124, so the first column runs from 26 to 144 and
            // the second from 156 to 274, both 118 wide with 12 between.
            const int32_t lColumn = (lGraphLeft - lOrigin - ulScale(32)) / 2;
            // Kept unscaled and scaled at each use. The four rows start 115, 90, 65 and 40 above
            // the bottom, and each field is 15 high.
            int32_t lTop = 115;
            for (CTextControl* pcField : {cBand.pcThreshold, cBand.pcAttack, cBand.pcRelease, cBand.pcRatio})
            {
                vPlace(pcField, lOrigin + ulScale(20), lHeight - ulScale(lTop), lOrigin + ulScale(14) + lColumn,
                       lHeight - ulScale(lTop - 15));
                lTop -= 25;
            }
            lTop = 115;
            for (CTextControl* pcField : {cBand.pcGain, cBand.pcFreq, cBand.pcQ})
            {
                vPlace(pcField, lOrigin + ulScale(26) + lColumn, lHeight - ulScale(lTop), lGraphLeft - ulScale(12),
                       lHeight - ulScale(lTop - 15));
                lTop -= 25;
            }
            // The second column has three fields, and the bypass button is centred in its free
            // fourth row: (156 + 274) / 2 = 215 in the example above.
            const int32_t lRightCentre = (lOrigin + ulScale(26) + lColumn + lGraphLeft - ulScale(12)) / 2;
            vCentreWidth(cBand.pcBypass, lRightCentre, lImageWidth(pcBypass), lHeight - ulScale(43),
                         lImageHeight(pcBypass));
        }
}

// Horizontal positions are fixed offsets, so the panel's width isn't needed. The height matters to
// the preset list alone, which stretches down to 20 above the bottom.
void CRavControlPanel::vLayoutSystemAndPresets(int32_t lHeight)
{
    vMoveTo(m_pcLockButton, ulScale(16), ulScale(215));
    vMoveTo(m_pcSwitchSampleRateButton, ulScale(16), m_pcLockButton->m_cRect.bottom + ulScale(10));
    const CXPRect& cRate = m_pcSwitchSampleRateButton->m_cRect;
    const int32_t lUpgradeTop = cRate.bottom + ulScale(10);
    // Takes the width of the sample rate button so that the two match, but keeps its own height.
    vPlace(m_pcUpgradeFirmwareButton, ulScale(16), lUpgradeTop, ulScale(16) + RavLayout::lWidthOf(cRate),
           lUpgradeTop + RavLayout::lHeightOf(m_pcUpgradeFirmwareButton->m_cRect));
    const int32_t lSelectorHeight = RavLayout::lHeightOf(m_pcRoutingWizardButton->m_cRect);
    CComboBoxControl* pcPrevious = nullptr;
    // The first box gets a fixed place and the wizard button's height. Each later one keeps its
    // size and stands one box height below the previous, so the order of the array is the order on
    // screen.
    for (CComboBoxControl* pcCombo : m_pcIOModeCombo)
    {
        if (pcPrevious == nullptr)
            vPlace(pcCombo, ulScale(106), ulScale(360), ulScale(106) + RavLayout::lWidthOf(pcCombo->m_cRect),
                   ulScale(360) + lSelectorHeight);
        else
            vMoveTo(pcCombo, ulScale(106), pcPrevious->m_cRect.bottom + RavLayout::lHeightOf(pcCombo->m_cRect));
        pcPrevious = pcCombo;
    }

    int32_t lLeft = ulScale(12);
    for (CButtonControl* pcButton :
         {m_pcStorePresetButton, m_pcRecallPresetButton, m_pcRenamePresetButton, m_pcDeletePresetButton})
    {
        vMoveTo(pcButton, lLeft, ulScale(100));
        lLeft = pcButton->m_cRect.right + ulScale(20);
    }
    // The list starts below the button row, so the store button must already have moved.
    const int32_t lListTop = m_pcStorePresetButton->m_cRect.bottom + ulScale(80);
    vPlace(m_pcPresetList, ulScale(12), lListTop, ulScale(12) + RavLayout::lWidthOf(m_pcPresetList->m_cRect),
           lHeight - ulScale(20));
    lLeft = ulScale(418);
    for (CButtonControl* pcButton : {m_pcSavePresetFileButton, m_pcLoadPresetFileButton, m_pcResetSettingsButton})
    {
        vMoveTo(pcButton, lLeft, ulScale(100));
        lLeft = pcButton->m_cRect.right + ulScale(20);
    }
    vMoveTo(m_pcSaveLibraryButton, ulScale(418), ulScale(186));
    vMoveTo(m_pcLoadLibraryButton, m_pcSaveLibraryButton->m_cRect.right + ulScale(20), ulScale(186));
}
