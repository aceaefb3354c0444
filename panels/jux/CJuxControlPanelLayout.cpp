// Where every control of every page lies for the panel's size: the header, tab row and channel buttons, the strips
// of the inputs, outputs, mixer and monitor pages, the EQ grids, the dynamic EQ, the matrices, the network outputs,
// the system page and the presets. Visibility is the pages' business; this only places.
#include "panels/jux/CJuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMeterControl.h"
#include "controls/CTextControl.h"
#include "devices/jux/CJuxDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

namespace
{
// Goes through the scale, so callers add it to scaled lengths without scaling again. An image that
// did not load counts as 0 wide, which callers must tolerate; vLayoutHeader tests for it before
// dividing.
int32_t lImageWidth(CJuxControlPanel::ESharedImage eImage)
{
    const CXPImage* pcImage = CJuxControlPanel::pcGetSharedImage(eImage);
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetWidth())) : 0;
}

int32_t lImageHeight(CJuxControlPanel::ESharedImage eImage)
{
    const CXPImage* pcImage = CJuxControlPanel::pcGetSharedImage(eImage);
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetHeight())) : 0;
}

// The image's size with the width rounded down to even, as a control centred on a point takes it.
CXPRect cEvenImageSize(CJuxControlPanel::ESharedImage eImage)
{
    // The division drops the odd pixel, so 25 becomes 24 and both halves about a centre are equal.
    // Left and top are 0, which lets callers read right and bottom as width and height.
    return CXPRect{0, 0, lImageWidth(eImage) / 2 * 2, lImageHeight(eImage)};
}

// Reads the size the control has now. Much of the layout moves a control and hands this size back,
// so repeated layouts neither grow nor shrink it.
int32_t lWidthOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.right - pcControl->m_cRect.left;
}

int32_t lHeightOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.bottom - pcControl->m_cRect.top;
}

// Left, top, width and height.
void vSetAt(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lWidth, int32_t lHeight)
{
    pcControl->vSetRect(CXPRect{lLeft, lTop, lLeft + lWidth, lTop + lHeight});
}

// Normalised, as a rectangle built from two corners is.
void vSetCorners(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom)
{
    // Crossed edges are swapped, not clamped: on a panel too narrow for its contents, left 200 and
    // right 150 give a rectangle from 150 to 200, so the extents never go negative.
    pcControl->vSetRect(
        CXPRect{std::min(lLeft, lRight), std::min(lTop, lBottom), std::max(lLeft, lRight), std::max(lTop, lBottom)});
}

// A field across one column of a grid at the top given, 15 high.
void vSetColumnField(CBaseControl* pcControl, int32_t lLeft, int32_t lRight, int32_t lTop)
{
    vSetCorners(pcControl, lLeft, lTop, lRight, lTop + ulScale(15));
}

// One strip: its left edge, its pitch and its two centres.
struct CStripGeometry
{
    // The strip's left edge in panel coordinates; the pitch is the distance from it to the next
    // strip's left edge.
    int32_t lX;
    int32_t lPitch;
    // The two centres differ only for an odd pitch: 31 gives lX + 15 and lX + 16, an even pitch
    // gives the same point twice. The fader takes its left side from the first and its right side
    // from the second, so it stays symmetrical in the strip.
    int32_t lCentre() const { return lX + lPitch / 2; }
    int32_t lRightCentre() const { return lX + lPitch - lPitch / 2; }
};

// The foot of a strip: the mute at the bottom, the name under it and the gain field over it.
void vLayoutFoot(const CChannelStrip& cStrip, const CStripGeometry& cGeometry, int32_t lBottom, bool bMixer)
{
    // The mute goes first because the name and the gain field hang from its rectangle. Its width
    // is kept, while its height is taken afresh from the image.
    vCentreOn(cStrip.pcMute, cGeometry.lCentre() + 1, lBottom - ulScale(40), lWidthOf(cStrip.pcMute),
              lImageHeight(CJuxControlPanel::IMAGE_MUTE_ON));
    const int32_t lNameTop = cStrip.pcMute->m_cRect.bottom + ulScale(bMixer ? 4 : 3);
    vSetCorners(cStrip.pcName, cGeometry.lX + ulScale(5), lNameTop, cGeometry.lX + cGeometry.lPitch - ulScale(3),
                lNameTop + lHeightOf(cStrip.pcName));
    // Starting one field height higher leaves the gain field's bottom 4 above the mute.
    // vLayoutFader later ends the fader 5 above this field, so the foot must be laid out before
    // the fader.
    vCentreOn(cStrip.pcGain, cGeometry.lCentre(), cStrip.pcMute->m_cRect.top - ulScale(4) - lHeightOf(cStrip.pcGain));
}

// The fader from the delay field to the gain field on the strip's page, a long one on the monitor page, and where
// it was on any other.
void vLayoutFader(const CChannelStrip& cStrip, const CStripGeometry& cGeometry, bool bStripPage, bool bMonitor,
                  CJuxControlPanel::ESharedImage eKnob)
{
    // Half a knob on either side of the centres makes the fader as wide as its knob.
    const int32_t lKnob = lImageWidth(eKnob) / 2;
    const int32_t lGainTop = cStrip.pcGain->m_cRect.top;
    // The strip page needs the delay field placed beforehand, as the fader fills what is left
    // between it and the gain field. The monitor page ignores the delay and measures upwards from
    // the gain field alone.
    if (bStripPage)
        vSetCorners(cStrip.pcFader, cGeometry.lCentre() - lKnob, cStrip.pcDelay->m_cRect.bottom + ulScale(5),
                    cGeometry.lRightCentre() + lKnob, lGainTop - ulScale(5));
    else if (bMonitor)
        vSetCorners(cStrip.pcFader, cGeometry.lCentre() - lKnob, lGainTop - lImageHeight(eKnob) - ulScale(320),
                    cGeometry.lRightCentre() + lKnob, lGainTop - ulScale(5));
}
} // namespace

void CJuxControlPanel::vSetSize(const CXPRect& cViewRect)
{
    // The strips, select buttons and matrices are measured by width, while the header and the EQ
    // pages take the right and bottom edges; the two agree for a view rectangle whose left and top
    // are 0.
    const int32_t lWidth = cViewRect.right - cViewRect.left;
    const int32_t lHeight = cViewRect.bottom - cViewRect.top;
    // The header comes first: the select buttons take their top from the system tab's rectangle,
    // which is set here.
    vLayoutHeader(cViewRect.right, cViewRect.bottom);
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulOutputs = ulNumOutputs();
    const uint32_t ulChannels = ulInputs + ulOutputs;
    // The mixer page shows every strip side by side, as its frames are painted and its strips answer the mouse, on the
    // eight-input models too: their inputs and outputs pages would lay both sets of strips over each other.
    const bool bMixer = bLettered() || m_ulCurrentPage == PAGE_MIXER;
    // Unsigned, as the pitches are kept; a model without channels has no strips to place.
    auto fnPitch = [lWidth](int32_t lMargin, uint32_t ulCount)
    { return static_cast<int32_t>(static_cast<uint32_t>(lWidth - ulScale(lMargin)) / ulCount); };
    // Both counts end up as divisors in fnPitch, so neither may be zero.
    if (ulInputs > 0 && ulOutputs > 0)
    {
        // At a scale of one, width 1220 with 8 inputs and 16 outputs gives a mixer pitch of 1200 /
        // 24 = 50. Inputs then run from 6 to 406 and outputs from 414 to 1214, leaving 6 at the
        // right. The remainder of the division is left over as extra margin.
        const int32_t lInputPitch = bMixer ? fnPitch(20, ulChannels) : fnPitch(12, ulInputs);
        const int32_t lOutputPitch = bMixer ? lInputPitch : fnPitch(12, ulOutputs);
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
        {
            vLayoutSelectRow(ulInput, lWidth);
            vLayoutInputStrip(ulInput, ulScale(6) + lInputPitch * static_cast<int32_t>(ulInput), lInputPitch,
                              cViewRect.bottom, bMixer);
        }
        // The mixer's outputs follow its inputs, 8 further right.
        const int32_t lOutputOrigin = bMixer ? ulScale(14) + lInputPitch * static_cast<int32_t>(ulInputs) : ulScale(6);
        // Output slots start at INPUT_SLOTS whatever the model's number of inputs, so the slot is
        // not the same as the strip's position on the mixer.
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
        {
            vLayoutSelectRow(INPUT_SLOTS + ulOutput, lWidth);
            vLayoutOutputStrip(ulOutput, lOutputOrigin + lOutputPitch * static_cast<int32_t>(ulOutput), lOutputPitch,
                               cViewRect.bottom, bMixer);
        }
    }
    // Must follow the output strips. Outside the mixer layout vLayoutOutputStrip puts the offset
    // gain field into the strip, and on the EQ page this call has to move it to the EQ grid
    // afterwards.
    vLayoutEQPage(cViewRect.right, cViewRect.bottom);
    vLayoutDEQPage(cViewRect.right, cViewRect.bottom);
    vLayoutRouting(lWidth);
    vLayoutSystemAndPresets(cViewRect.bottom);
    // Before the base stores the new size.
    if (lWidth != m_lWidth || lHeight != m_lHeight)
    {
        // The graphs already have their new rectangles here. A repeated call at the same size, as
        // after a page change, places the controls again but skips these refreshes.
        vRefreshCompGraphs();
        vRefreshDEQGraph();
        vRefreshEQGraphs();
    }
    CBaseControlPanel::vSetSize(cViewRect);
}

// Works as a chain in which most positions come from a rectangle set just before: the logo gives
// the left edge of the name and the tabs, the name gives the tab row's top, and the wizard button
// with the last tabs bounds the status texts and the library.
void CJuxControlPanel::vLayoutHeader(int32_t lRight, int32_t lBottom)
{
    const CJuxDevice& cDevice = *m_pcDevice;
    const uint32_t ulType = cDevice.m_ulDeviceType;
    // The width is fixed by the model and the height follows from the image's proportions: an
    // image of 400 by 80 drawn 100 wide becomes 20 high.
    const int32_t lLogoWidth = ulScale(ulType == 204 || ulType == 210 || ulType == 211 ? 200 : 100);
    const int32_t lImageWide = lImageWidth(eLogo());
    // A logo that did not load has no height.
    const int32_t lLogoHeight =
        lImageWide > 0 ? static_cast<int32_t>(static_cast<float>(lImageHeight(eLogo())) *
                                              (static_cast<float>(lLogoWidth) / static_cast<float>(lImageWide)))
                       : 0;
    vSetAt(m_pcLogoImage, ulScale(6), bLettered() ? ulScale(6) : 0, lLogoWidth, lLogoHeight);
    const int32_t lLogoRight = m_pcLogoImage->m_cRect.right;

    const int32_t lNameHeight = lHeightOf(m_pcDeviceNameField);
    // The name ends 11 plus the button's width from the right edge and the button starts at 6 plus
    // that width, which leaves a gap of 5. The button's own width is kept, so the order of these
    // two calls does not matter.
    vSetCorners(m_pcDeviceNameField, lLogoRight + ulScale(5), ulScale(4),
                lRight - lWidthOf(m_pcIdentifyButton) - ulScale(11), ulScale(4) + lNameHeight);
    vSetCorners(m_pcIdentifyButton, lRight - lWidthOf(m_pcIdentifyButton) - ulScale(6), ulScale(4), lRight - ulScale(6),
                ulScale(3) + lNameHeight);

    const int32_t lTabTop = m_pcDeviceNameField->m_cRect.bottom + ulScale(2);
    // One condition for both network tabs; each of them also has its own view restriction in the
    // table.
    const bool bNetwork = cDevice.m_ulDeviceType != 508 && cDevice.bIsEditableModel();
    // The order here is the order on screen from left to right. The flag tells whether a tab takes
    // up room: one that is left out leaves no gap, and the next tab moves up to its place.
    const std::array<std::pair<CButtonControl*, bool>, 10> acTabs = {
        {{bLettered() ? m_pcMixerTab : m_pcInputsTab, true},
         {m_pcEQTab, !cDevice.bIsEQViewRestricted()},
         {m_pcDEQTab, !bIsViewRestricted(5)},
         {m_pcMatrixTab, !bIsViewRestricted(11)},
         {m_pcNetworkInTab, !bIsViewRestricted(17) && bNetwork},
         {m_pcNetworkOutTab, !bIsViewRestricted(30) && bNetwork},
         {m_pcOutputsTab, !bLettered()},
         {m_pcPresetsTab, true},
         {m_pcSystemTab, true},
         {m_pcMonitorTab, true}}};
    int32_t lX = lLogoRight + ulScale(7);
    for (const auto& [pcTab, bPlaced] : acTabs)
    {
        // A tab left out keeps its former rectangle.
        if (!bPlaced)
            continue;
        vPlace(pcTab, lX, lTabTop);
        lX = pcTab->m_cRect.right + ulScale(5);
    }

    // Both buttons get the same top and the same right edge, 8 in from the panel's, so they lie
    // over each other.
    for (CButtonControl* pcButton : {m_pcRoutingWizardButton, m_pcShowGlobalEQButton})
        vPlace(pcButton, lRight - lWidthOf(pcButton) - ulScale(8), lTabTop);
    const CXPRect& cWizard = m_pcRoutingWizardButton->m_cRect;
    // The monitor tab is last in the row, the system tab just before it. When the monitor tab is
    // hidden the status texts start after the system tab and use the freed room.
    const int32_t lStatusLeft =
        (m_pcMonitorTab->bIsVisible() ? m_pcMonitorTab : m_pcSystemTab)->m_cRect.right + ulScale(5);
    // The preset name lies below the wizard button and may run to the right margin. The routing
    // mode sits directly on top of it, beside the button, and so has to stop 2 short of it.
    vSetCorners(m_pcPresetNameText, lStatusLeft, cWizard.bottom, lRight - ulScale(8),
                cWizard.bottom + lHeightOf(m_pcPresetNameText));
    const int32_t lPresetTop = m_pcPresetNameText->m_cRect.top;
    vSetCorners(m_pcRoutingModeText, lStatusLeft, lPresetTop - lHeightOf(m_pcRoutingModeText),
                cWizard.left - ulScale(2), lPresetTop);
    vSetAt(m_pcModuleLibraryButton, cWizard.left, cWizard.bottom + ulScale(2), cWizard.right - cWizard.left,
           ulScale(15));
    // Docked to the right edge, 248 wide, and stretched down to 302 above the panel's bottom.
    vSetCorners(m_pcLibraryView, lRight - ulScale(250), m_pcModuleLibraryButton->m_cRect.bottom + ulScale(7),
                lRight - ulScale(2), lBottom - ulScale(302));
    // The view's height has just followed the panel's, so the old scroll position may lie beyond
    // the new range.
    m_pcLibraryView->vClampScroll(CLibraryView::SECTION_TREE);
}

// Counts back from the right edge in steps of 30 for buttons 25 wide, so neighbours are 5 apart.
// Inputs are shifted a further 10 left: at width 1220 with 8 inputs and 16 outputs the last input
// button covers 699 to 724 and the first output button starts at 739, a gap of 15 between the
// groups.
void CJuxControlPanel::vLayoutSelectRow(uint32_t ulSlot, int32_t lWidth)
{
    const CChannelStrip& cStrip = m_acStrips[ulSlot];
    const int32_t lTop = m_pcSystemTab->m_cRect.top + ulScale(40);
    const int32_t lLeft =
        ulSlot < INPUT_SLOTS
            ? lWidth - ulScale(11) - ulScale(30) * static_cast<int32_t>(ulNumInputs() + ulNumOutputs() - ulSlot)
            : lWidth - ulScale(1) - ulScale(30) * static_cast<int32_t>(ulNumOutputs() - (ulSlot - INPUT_SLOTS));
    vSetAt(cStrip.pcSelect, lLeft, lTop, ulScale(25), ulScale(20));
    const CXPRect& cSelect = cStrip.pcSelect->m_cRect;
    // The linked names of every slot share one area left of the first input's select button. Slot
    // 0 must therefore be placed before the others, as the loop in vSetSize does.
    vSetCorners(cStrip.pcLinkedNames, ulScale(16), cSelect.top - ulScale(3),
                m_acStrips[0].pcSelect->m_cRect.left - ulScale(20), cSelect.bottom + ulScale(3));
}

// Placed from both ends: the foot from the bottom, then graph, compressor fields, thumb, polarity
// and delay downwards, each from the one above. The fader takes the space between, and the meters
// are derived from the fader, so the order of the calls matters.
void CJuxControlPanel::vLayoutInputStrip(uint32_t ulInput, int32_t lLeft, int32_t lPitch, int32_t lBottom, bool bMixer)
{
    const CStripGeometry cStrip{lLeft, lPitch};
    const CChannelStrip& cMembers = m_acStrips[ulInput];
    const int32_t lCentre = cStrip.lCentre();
    vLayoutFoot(cMembers, cStrip, lBottom, bMixer);
    // The graph's side is halved unsigned; a strip too narrow for it gets none.
    const int32_t lSide = std::max(0, lPitch - ulScale(bMixer ? 20 : 40));
    // The clamp above keeps a negative side from turning into a huge unsigned number. A pitch of
    // 50 on the mixer gives a side of 30 and a half of 15; for an odd side the graph is one pixel
    // narrower than it is high.
    const auto lHalf = static_cast<int32_t>(static_cast<uint32_t>(lSide) / 2);
    CCompGraphControl* pcGraph = m_pcInputCompGraph[ulInput];
    pcGraph->vSetRect(CXPRect{lCentre - lHalf, ulScale(100), lCentre + lHalf, ulScale(100) + lSide});
    int32_t lTop = pcGraph->m_cRect.bottom + ulScale(28);
    for (CTextControl* pcField : m_pcInputCompFields[ulInput])
    {
        vCentreOn(pcField, lCentre, lTop);
        lTop = pcField->m_cRect.bottom + ulScale(20);
    }
    // bMixer is true on a lettered model whatever the page, so the page has to be compared as
    // well. Only on the page that shows the strips do the thumb and the fader follow the
    // compressor fields.
    const bool bStripPage = m_ulCurrentPage == (bMixer ? PAGE_MIXER : PAGE_INPUTS);
    const bool bMonitor = m_ulCurrentPage == PAGE_MONITOR;
    // On any other page the thumb stays where it was, and the polarity and delay below are placed
    // from that older position.
    if (bStripPage)
        vCentreOn(cMembers.pcThumb, lCentre, m_pcInputCompFields[ulInput].back()->m_cRect.bottom + ulScale(27));
    else if (bMonitor)
        vCentreOn(cMembers.pcThumb, lCentre, ulScale(140));
    vCentreOn(cMembers.pcPolarity, lCentre, cMembers.pcThumb->m_cRect.bottom + ulScale(6),
              lWidthOf(cMembers.pcPolarity), lImageHeight(IMAGE_PHASE_ON));
    vCentreOn(cMembers.pcDelay, lCentre + 1, cMembers.pcPolarity->m_cRect.bottom + ulScale(15));
    vLayoutFader(cMembers, cStrip, bStripPage, bMonitor, IMAGE_FADER_KNOB_BLUE);
    vLayoutMeters(ulInput, lLeft, bMixer, IMAGE_FADER_KNOB_BLUE);
}

// Follows the same scheme as the input strip, with the limiter's button and fields in place of the
// compressor graph. Gaps are mostly tighter outside the mixer layout, where the offset gain field
// needs room too.
void CJuxControlPanel::vLayoutOutputStrip(uint32_t ulOutput, int32_t lLeft, int32_t lPitch, int32_t lBottom,
                                          bool bMixer)
{
    const uint32_t ulSlot = INPUT_SLOTS + ulOutput;
    const CStripGeometry cStrip{lLeft, lPitch};
    const CChannelStrip& cMembers = m_acStrips[ulSlot];
    const int32_t lCentre = cStrip.lCentre();
    vLayoutFoot(cMembers, cStrip, lBottom, bMixer);
    const CLimiterBlock& cLimiter = cMembers.cLimiter;
    const CXPRect cAuto = cEvenImageSize(IMAGE_AUTO_OFF);
    vCentreOn(cLimiter.pcAuto, lCentre, ulScale(bMixer ? 110 : 95), cAuto.right, cAuto.bottom);
    const bool bStripPage = m_ulCurrentPage == (bMixer ? PAGE_MIXER : PAGE_OUTPUTS);
    const bool bMonitor = m_ulCurrentPage == PAGE_MONITOR;
    // The loop below starts at index 1 and hangs each field from the one before, so the threshold
    // has to be the first field. Moving it moves the whole column.
    CTextControl* pcThreshold = cLimiter.apcFields[LIMITER_THRESHOLD];
    if (bStripPage)
        vCentreOn(pcThreshold, lCentre, cLimiter.pcAuto->m_cRect.bottom + ulScale(bMixer ? 30 : 15));
    else if (bMonitor)
        vCentreOn(pcThreshold, lCentre, ulScale(110));
    // Attack, release, clip threshold and clip release below the threshold.
    const std::array<int32_t, 4> alGaps = {bMixer ? 20 : 15, bMixer ? 20 : 15, bMixer ? 35 : 25, 25};
    // The gap is indexed by the field above, so four gaps serve at most five fields; a further
    // field needs its own entry in alGaps.
    for (size_t ulField = 1; ulField < cLimiter.apcFields.size(); ++ulField)
        vCentreOn(cLimiter.apcFields[ulField], lCentre,
                  cLimiter.apcFields[ulField - 1]->m_cRect.bottom + ulScale(alGaps[ulField - 1]));
    const int32_t lClipBottom = cLimiter.apcFields.back()->m_cRect.bottom;
    // Outside the mixer layout the thumb follows the limiter fields on whichever page is current.
    // In the mixer layout it does so only on the mixer page and stays put on pages other than that
    // and the monitor.
    if (!bMixer)
        vCentreOn(cMembers.pcThumb, lCentre, lClipBottom + ulScale(18));
    else if (bStripPage)
        vCentreOn(cMembers.pcThumb, lCentre, lClipBottom + ulScale(27));
    else if (bMonitor)
        vCentreOn(cMembers.pcThumb, lCentre, ulScale(140));
    vCentreOn(cMembers.pcPolarity, lCentre, cMembers.pcThumb->m_cRect.bottom + ulScale(5),
              lWidthOf(cMembers.pcPolarity), lImageHeight(IMAGE_PHASE_ON));
    const int32_t lPhaseBottom = cMembers.pcPolarity->m_cRect.bottom;
    if (bMixer)
        vCentreOn(cMembers.pcDelay, lCentre, lPhaseBottom + ulScale(16));
    else
    {
        // The same control also appears on the EQ page, so it is borrowed from the output's EQ
        // channel here; vLayoutEQPage takes it back when that page is current.
        CTextControl* pcOffset = m_acEQ[ulSlot].pcOffsetGain;
        vCentreOn(pcOffset, lCentre, lPhaseBottom + ulScale(19));
        vCentreOn(cMembers.pcDelay, lCentre, pcOffset->m_cRect.bottom + ulScale(19));
    }
    vLayoutFader(cMembers, cStrip, bStripPage, bMonitor, IMAGE_FADER_KNOB_RED);
    vLayoutMeters(ulSlot, lLeft, bMixer, IMAGE_FADER_KNOB_RED);
}

// Needs the fader's final rectangle, so it runs last for a strip.
void CJuxControlPanel::vLayoutMeters(uint32_t ulSlot, int32_t lLeft, bool bMixer, ESharedImage eKnob)
{
    const CChannelStrip& cStrip = m_acStrips[ulSlot];
    const CXPRect& cFader = cStrip.pcFader->m_cRect;
    const int32_t lKnob = lImageHeight(eKnob);
    // The knob's centre can move only from half a knob below the fader's top to half a knob above
    // its bottom. With a fader 330 high and a knob of 30 the travel is 300: the level meters start
    // 115 below the fader's top, and the gain-reduction meters run from 15 to 81.
    const int32_t lTravel = cFader.bottom - cFader.top - lKnob;
    // The level meters cover the lower two thirds of the knob's travel, the gain-reduction meters the upper ten
    // forty-fifths.
    const int32_t lLevelTop = cFader.top + lKnob / 2 + lTravel / 3;
    const int32_t lLevelBottom = cFader.bottom - lKnob / 2;
    const int32_t lGRTop = cFader.top + lKnob / 2;
    // Multiplied before dividing to keep precision: 10 * 300 / 45 is 66, while dividing first
    // would give 60.
    const int32_t lGRBottom = lGRTop + 10 * lTravel / 45;
    const int32_t lStripLeft = lLeft + ulScale(bMixer ? 3 : 10);
    const int32_t lMonitorLeft = lLeft + ulScale(4);
    const int32_t lMeterWidth = lWidthOf(cStrip.pcLevelMeter);
    vSetCorners(cStrip.pcLevelMeter, lStripLeft, lLevelTop, lStripLeft + lMeterWidth, lLevelBottom);
    vSetCorners(cStrip.pcSecondLevelMeter, lMonitorLeft, lLevelTop, lMonitorLeft + lWidthOf(cStrip.pcSecondLevelMeter),
                lLevelBottom);
    // Not every strip has gain-reduction meters. The one test covers both, so a strip with the
    // first must also have the second.
    if (cStrip.pcGRMeter == nullptr)
        return;
    vSetCorners(cStrip.pcGRMeter, lStripLeft, lGRTop, lStripLeft + lMeterWidth, lGRBottom);
    vSetCorners(cStrip.pcSecondGRMeter, lMonitorLeft, lGRTop, lMonitorLeft + lWidthOf(cStrip.pcSecondGRMeter),
                lGRBottom);
}

void CJuxControlPanel::vPlaceOffsetGain(uint32_t ulOutput)
{
    // Reads the force-flat button's rectangle, so the output's EQ channel has to be laid out
    // first.
    const CEQChannel& cEQ = m_acEQ[INPUT_SLOTS + ulOutput];
    vPlace(cEQ.pcOffsetGain, cEQ.pcForceFlat->m_cRect.right + ulScale(100), cEQ.pcForceFlat->m_cRect.top);
}

void CJuxControlPanel::vLayoutEQPage(int32_t lRight, int32_t lBottom)
{
    const CXPRect cBypass{0, 0, lImageWidth(IMAGE_BYPASS_OFF), lImageHeight(IMAGE_BYPASS_OFF)};
    const CXPRect cNarrow{0, 0, lImageWidth(IMAGE_BYPASS_NARROW_OFF), lImageHeight(IMAGE_BYPASS_NARROW_OFF)};
    // Inputs differ from the default grid rule only in the crossover members set here; outputs use
    // the defaults unchanged.
    CEQGridRule cInputRule;
    cInputRule.lXoverTypeTop = 126;
    cInputRule.lXoverTypeBottom = 66;
    cInputRule.lXoverTypeHalfWidth = 30;
    cInputRule.lFieldInset = 15;
    cInputRule.ulXoverColumns = 1;
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
        vLayoutEQChannel(m_acEQ[ulInput], cInputRule, lRight, lRight, lBottom, cBypass, cBypass);
    const CEQGridRule cOutputRule;
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        vLayoutEQChannel(m_acEQ[INPUT_SLOTS + ulOutput], cOutputRule, lRight, lRight, lBottom, cBypass, cNarrow);
        // On other pages the field belongs to the output strip, and moving it here would undo that
        // placement.
        if (m_ulCurrentPage == PAGE_EQ)
            vPlaceOffsetGain(ulOutput);
    }
}

void CJuxControlPanel::vLayoutDEQPage(int32_t lRight, int32_t lBottom)
{
    m_pcDEQGraph->vSetRect(CXPRect{ulScale(6), ulScale(110), lRight - ulScale(6), lBottom - ulScale(206)});
    // Each band gets half of the width less 20, the second starting where the first ends.
    const int32_t lHalf = (lRight - ulScale(20)) / 2;
    const CXPRect cBypass = cEvenImageSize(IMAGE_BYPASS_OFF);
    for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
    {
        auto fnControl = [&](EDEQKind eKind) { return m_pcDEQBandControls[eKind][ulBand]; };
        const int32_t lX = ulScale(6) + lHalf * static_cast<int32_t>(ulBand);
        CBaseControl* pcType = fnControl(DEQ_TYPE);
        // Right-aligned with the band's small graph, whose right edge is also 20 short of the
        // band's end, and ending 10 above that graph's top.
        vSetCorners(pcType, lX + lHalf - ulScale(20) - lWidthOf(pcType), lBottom - ulScale(125) - lHeightOf(pcType),
                    lX + lHalf - ulScale(20), lBottom - ulScale(125));
        const int32_t lGraph = lX + lHalf - ulScale(110);
        vSetAt(fnControl(DEQ_GRAPH), lGraph, lBottom - ulScale(115), ulScale(90), ulScale(90));
        // The space left of the graph is split into two columns 12 apart. With lHalf 480 the graph
        // starts at 370 from the band's left, the span is 338, and the columns run from 20 to 183
        // and from 195 to 358, both 163 wide.
        const int32_t lSpan = lGraph - lX - ulScale(32);
        const int32_t lLeftEnd = lX + ulScale(14) + lSpan / 2;
        const int32_t lRightStart = lX + ulScale(26) + lSpan / 2;
        const int32_t lRightEnd = lGraph - ulScale(12);
        vSetColumnField(fnControl(DEQ_GAIN), lRightStart, lRightEnd, lBottom - ulScale(115));
        vSetColumnField(fnControl(DEQ_FREQUENCY), lRightStart, lRightEnd, lBottom - ulScale(90));
        vSetColumnField(fnControl(DEQ_Q), lRightStart, lRightEnd, lBottom - ulScale(65));
        vCentreOn(fnControl(DEQ_BYPASS), lRightStart + (lRightEnd - lRightStart) / 2, lBottom - ulScale(43),
                  cBypass.right, cBypass.bottom);
        // The rows start 115, 90, 65 and 40 above the bottom, so the first three line up with
        // gain, frequency and Q in the right column.
        const std::array<EDEQKind, 4> aeLeft = {DEQ_THRESHOLD, DEQ_ATTACK, DEQ_RELEASE, DEQ_RATIO};
        for (size_t ulRow = 0; ulRow < aeLeft.size(); ++ulRow)
            vSetColumnField(fnControl(aeLeft[ulRow]), lX + ulScale(20), lLeftEnd,
                            lBottom - ulScale(115 - 25 * static_cast<int32_t>(ulRow)));
        vSetAt(fnControl(DEQ_MODE), lX + ulScale(26), lBottom - ulScale(145), ulScale(114), ulScale(15));
    }
}

void CJuxControlPanel::vLayoutRouting(int32_t lWidth)
{
    const uint32_t ulOutputs = ulNumOutputs();
    // Leaves before the division by the number of outputs; the network output rows at the end are
    // skipped with the matrices.
    if (ulOutputs == 0)
        return;
    // With width 920 and 16 outputs the pitch is 800 / 16 = 50, the first column is centred at 139
    // and the last at 889.
    const auto lPitch = static_cast<int32_t>(static_cast<uint32_t>(lWidth - ulScale(120)) / ulOutputs);
    // Generic in its array arguments, so the input matrix and the network matrix share it. The
    // column pitch is the same for both, which keeps an output at the same place on either page.
    auto fnMatrix = [&](auto& apcKnobs, auto& apcFields, uint32_t ulRows)
    {
        for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
        {
            const int32_t lCentre = ulScale(114) + lPitch * static_cast<int32_t>(ulOutput) + lPitch / 2;
            for (uint32_t ulRow = 0; ulRow < ulRows; ++ulRow)
            {
                CKnobControl* pcKnob = apcKnobs[ulRow][ulOutput];
                CTextControl* pcField = apcFields[ulRow][ulOutput];
                // Derived from the cell's own controls: a knob 30 high and a field 15 high give
                // rows of 62, made up of the knob, a gap of 10, the field and 7 before the next
                // knob.
                const int32_t lRowHeight = lHeightOf(pcKnob) + lHeightOf(pcField) + ulScale(17);
                vCentreOn(pcKnob, lCentre, ulScale(120) + static_cast<int32_t>(ulRow) * lRowHeight);
                vCentreOn(pcField, lCentre, pcKnob->m_cRect.bottom + ulScale(10));
            }
        }
    };
    fnMatrix(m_pcMatrixKnob, m_pcMatrixField, ulNumInputs());
    fnMatrix(m_pcNetworkMatrixKnob, m_pcNetworkMatrixField, NETWORK_INPUTS);
    // The number of rows is fixed and does not follow the model's outputs. The mode boxes and the
    // source combo of a row share one top.
    for (uint32_t ulRow = 0; ulRow < NETWORK_OUTPUTS; ++ulRow)
    {
        const int32_t lTop = ulScale(150) + ulScale(30) * static_cast<int32_t>(ulRow);
        const std::array<int32_t, 3> alCentres = {200, 270, 340};
        for (size_t ulMode = 0; ulMode < alCentres.size(); ++ulMode)
            vCentreOn(m_pcNetworkOutModeCheckBox[ulRow][ulMode], ulScale(alCentres[ulMode]), lTop);
        vCentreOn(m_pcNetworkOutSourceCombo[ulRow], ulScale(430), lTop);
    }
}

void CJuxControlPanel::vLayoutSystemAndPresets(int32_t lBottom)
{
    vPlace(m_pcDanteFailoverCheckBox, ulScale(16), ulScale(255));
    CButtonControl* pcLock = m_cSystem.pcLock;
    vPlace(pcLock, ulScale(16), ulScale(280));
    // Takes the lock button's width so the two form a column.
    vSetAt(m_cSystem.pcUpgradeFirmware, ulScale(16), pcLock->m_cRect.bottom + ulScale(10), lWidthOf(pcLock),
           lHeightOf(m_cSystem.pcUpgradeFirmware));
    // Has to precede the two corrections below, which start from the positions it gives the
    // block's controls.
    vLayoutNetworkBlock(m_cSystem, ulScale(31), ulScale(182));
    const CXPRect& cIP = m_cSystem.pcIPAddress->m_cRect;
    const CXPRect& cPrefix = m_cSystem.pcSubnet->m_cRect;
    // Stretches the subnet field to end flush with the address field; the other three edges stay.
    vSetCorners(m_cSystem.pcSubnet, cPrefix.left, cPrefix.top, cIP.right, cPrefix.bottom);
    // Widens or narrows the apply button to match the advanced button without moving its top left
    // corner.
    vSetAt(m_cSystem.pcApply, m_cSystem.pcApply->m_cRect.left, m_cSystem.pcApply->m_cRect.top,
           lWidthOf(m_cSystem.pcAdvanced), lHeightOf(m_cSystem.pcApply));
    // The contact rows hang from the firmware button and so move with it and the lock.
    const int32_t lContactsTop = m_cSystem.pcUpgradeFirmware->m_cRect.bottom + ulScale(70);
    for (uint32_t ulContact = 0; ulContact < CONTACTS; ++ulContact)
    {
        CComboBoxControl* pcMode = m_pcContactModeCombo[ulContact];
        vPlace(pcMode, ulScale(31), lContactsTop + ulScale(30) * static_cast<int32_t>(ulContact));
        // Placed from its row's mode combo, whose height it takes while keeping its own width.
        vSetAt(m_pcContactPresetCombo[ulContact], pcMode->m_cRect.right + ulScale(25), pcMode->m_cRect.top,
               lWidthOf(m_pcContactPresetCombo[ulContact]), lHeightOf(pcMode));
    }
    vLayoutPresetsPage(m_cPresets, lBottom);
}
