// The panel's paint under its controls: the frame every page shares (colour, mute frame, name box, firmware notice,
// model title, tab box) and the frames and captions each page puts round its controls, all measured from where the
// layout put the controls. Every element is painted only where it meets the dirty rectangle.
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "devices/DeviceModels.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/TextFitting.h"
#include "panels/EditorDrawing.h"
#include "panels/wux/WuxEditorConstants.h"
#include "panels/wux/WuxRestrictionBits.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

namespace
{
// The four values run alpha, red, green, blue: full alpha, then 255, 255, 0. KOB_BLUE below is the
// same colour as the packed 0xFF009CBE that outlines the name box by default.
const CXPColour YELLOW{255, 255, 255, 0};
const CXPColour KOB_BLUE{255, 0x00, 0x9C, 0xBE};
// In unscaled units. Every use goes through ulScale, sums included, as in ulScale(4 * MARGIN +
// 120); adding it raw to a control's rectangle would mix units at any scale other than 1.
constexpr int32_t MARGIN = 6;

// Normalises only the element's rectangle, so a box worked out with its edges swapped is still
// tested by the area it spans. The dirty rectangle is taken as it comes.
bool bMeets(const CXPRect& cRect, const CXPRect& cDirty)
{
    return bRectsMeet(cNormalised(cRect), cDirty);
}

// A white outline of radius 5 over a box.
void vOutline(CGraphicsContext& cContext, const CXPRect& cRect, const CXPColour& cColour = WuxEditor::WHITE)
{
    vStrokeRoundedRect(cContext, cRect, static_cast<uint32_t>(ulScale(5)), 1, cColour);
}

// The fill goes first because the outline runs along the same rectangle and would be painted over
// otherwise.
void vFramedBox(CGraphicsContext& cContext, const CXPRect& cRect)
{
    vDarkBox(cContext, cRect);
    vOutline(cContext, cRect);
}

// A dark box of the smaller radius, opaque or translucent, with its white outline.
void vTitleBox(CGraphicsContext& cContext, const CXPRect& cRect, float fAlpha)
{
    // fAlpha reaches the fill alone; the outline keeps its usual colour at any translucency. The
    // callers pass 0.5 for headings and tags over a box and 1.0 where the box beneath must not
    // show through.
    vFillRoundedRectRGBA(cContext, cRect, static_cast<uint32_t>(ulScale(3)), 0.1f, 0.1f, 0.1f, fAlpha);
    vOutline(cContext, cRect);
}

// lHeight is unscaled while cBox is already in panel pixels, so callers pass 20 and not
// ulScale(20).
CXPRect cBandAtTop(const CXPRect& cBox, int32_t lHeight)
{
    return CXPRect{cBox.left, cBox.top, cBox.right, cBox.top + ulScale(lHeight)};
}

// The control's height above it, widened at both sides; "just above" lies one lower.
CXPRect cCaptionAbove(const CBaseControl* pcControl, int32_t lWiden = 0, int32_t lLower = 0)
{
    const CXPRect& cRect = pcControl->m_cRect;
    const int32_t lHeight = cRect.bottom - cRect.top;
    // lWiden is unscaled and applies to each side; lLower is added as plain pixels. For a control
    // from 100 to 116 the caption spans 84 to 100, or 85 to 101 with lLower 1. The caption
    // inherits the control's height, so a very low control leaves little room for text.
    return CXPRect{cRect.left - ulScale(lWiden), cRect.top - lHeight + lLower, cRect.right + ulScale(lWiden),
                   cRect.top + lLower};
}

// Both amounts are unscaled and apply to each of the two edges, so 5 and 10 make the box 10 wider
// and 20 higher; 3 and 0 widen it only.
CXPRect cGrown(const CXPRect& cRect, int32_t lSide, int32_t lTopBottom)
{
    return CXPRect{cRect.left - ulScale(lSide), cRect.top - ulScale(lTopBottom), cRect.right + ulScale(lSide),
                   cRect.bottom + ulScale(lTopBottom)};
}

// The band a label fills left of a field.
CXPRect cLeftOf(const CBaseControl* pcControl, int32_t lWidth)
{
    const CXPRect& cRect = pcControl->m_cRect;
    return CXPRect{cRect.left - ulScale(lWidth), cRect.top, cRect.left, cRect.bottom};
}
} // namespace

// Compares by exact equality: a dirty rectangle that merely contains a graph, or joins two meters,
// does not count and gets the full background. A control must therefore invalidate precisely its
// own rectangle to benefit.
bool CWuxControlPanel::bIsRedrawShortcut(const CXPRect& cDirty) const
{
    const bool bEQPage =
        m_ulCurrentPage == PAGE_OUTPUT_PROC || (m_ulCurrentPage == PAGE_INPUT_PROC && m_ulInputPageView == VIEW_EQ);
    // This view answers for itself: only the dynamic-EQ graph and its meter count here, and the
    // strips' meters and the compressor graphs are not compared.
    if (m_ulCurrentPage == PAGE_INPUT_PROC && m_ulInputPageView == VIEW_DEQ)
        return m_pcDEQGraph->m_cRect == cDirty || m_pcDEQGraph->cGetMeterRect() == cDirty;
    if (!bEQPage)
        return false;
    // Channel 0's graph stands for every channel's, while the drawing code measures from
    // m_pcEQGraph[INPUTS]. Both rely on the layout giving the channels' graphs one common
    // rectangle; if a channel's graph were placed apart, this test and the frames would no longer
    // fit it.
    if (m_pcEQGraph[0]->m_cRect == cDirty)
        return true;
    // One counter serves three indexings: the channel for the strips, the output number for the
    // limiter meters and the input number for the compressor graphs. The two count checks keep it
    // inside the shorter arrays: with 8 inputs and 8 outputs, a value of 12 compares the level
    // meter alone.
    for (uint32_t ulChannel = 0; ulChannel < ulNumInputs() + ulNumOutputs(); ++ulChannel)
        if (m_acStrips[ulChannel].pcLevelMeter->m_cRect == cDirty ||
            (ulChannel < ulNumOutputs() && m_pcLimiterGRMeter[ulChannel]->m_cRect == cDirty) ||
            (ulChannel < ulNumInputs() && m_pcCompGraph[ulChannel]->m_cRect == cDirty))
            return true;
    return false;
}

// Paints from the back to the front: the background with its mute frame has to come first, since
// the boxes and texts after it lie on top. Without a core the panel is painted as not muted.
void CWuxControlPanel::vDrawCommonFrame(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CWuxDevice& cDevice = *m_pcDevice;
    vDrawEditorBackground(cContext, cDirty, ulGetBackgroundColour(), m_pcCore != nullptr && m_pcCore->bIsGlobalMute(),
                          m_lWidth, m_lHeight);
    CXPRect cName = m_pcDeviceNameText->m_cRect;
    // The trimmed copy is used twice, for the name box and as the anchor of the firmware notice's
    // icon, so changing the trim moves both.
    cName.bottom -= ulScale(2);
    if (bMeets(cName, cDirty))
    {
        vDarkBox(cContext, cName);
        uint32_t ulOutline = 0xFF009CBE;
        // The first matching brand wins, and a device that matches none keeps the blue set above.
        if (cDevice.bIsQovDevice() || cDevice.bIsBrellinDevice())
            ulOutline = 0xFFC12978;
        else if (cDevice.bIsTandrelDevice())
            ulOutline = 0xFFFFFFFF;
        else if (cDevice.bIsPilskDevice())
            ulOutline = 0xFFA8111F;
        vOutline(cContext, cName, CXPColour::cFromARGB(ulOutline));
    }
    if (m_pcDevice->m_bOnline && m_pcDevice->bIsFirmwareUpdateAvailable())
    {
        const CXPImage* pcWarning = pcGetSharedImage(IMAGE_WARNING);
        const CXPRect cIcon = cNoticeIconRect(pcWarning, cName);
        // A missing image costs only the icon. The text is placed against cIcon's left edge either
        // way, in a band 300 wide that ends there and is aligned right, so it grows leftwards away
        // from the icon.
        if (pcWarning != nullptr)
            pcWarning->vDraw(cContext, cIcon);
        vDrawText(cContext, CXPRect{cIcon.left - ulScale(300), cIcon.top, cIcon.left, cIcon.bottom}, "Oxygen", 10,
                  "Firmware Update Available", FLAGS_RIGHT_MIDDLE, YELLOW);
    }
    const CXPRect& cLogo = m_pcLogoImage->m_cRect;
    const CXPRect cModel{cLogo.left, cLogo.bottom, cLogo.right, cLogo.bottom + ulScale(10)};
    // The title is a strip 10 high directly under the logo, so it moves with the logo image's
    // rectangle. Other device types leave the strip empty.
    if (cDevice.m_ulDeviceType == CWuxDevice::WUX_TYPE && bMeets(cModel, cDirty))
    {
        vSetPanelFontSize(10);
        vDrawText(cContext, cModel, "Oxygen", 10, pchGetModelName(CWuxDevice::WUX_TYPE), FLAGS_LEFT_MIDDLE, KOB_BLUE);
    }
    const CXPRect& cFirstTab = m_pcInputProcTab->m_cRect;
    // Runs from the input processing tab to the System tab, so those two have to stay the
    // outermost of the row. The extra 15 below the tabs holds the "View" caption, and the module
    // export page goes without the box.
    const CXPRect cTabs{cFirstTab.left - ulScale(2), cFirstTab.top, m_pcSystemTab->m_cRect.right + ulScale(2),
                        cFirstTab.bottom + ulScale(15)};
    if (m_ulCurrentPage != PAGE_MODULE_EDITOR && bMeets(cTabs, cDirty))
    {
        vDarkBox(cContext, cTabs);
        vSetPanelFontSize(10);
        vDrawPanelText(cContext, CXPRect{cTabs.left, cFirstTab.bottom, cTabs.right, cTabs.bottom}, "View",
                       FLAGS_CENTRE_BOTTOM);
    }
    // Strip 0's field gives the box for whichever channel is selected, which holds as long as the
    // strips' name fields share one place.
    const CXPRect& cChannelName = m_acStrips[0].pcLinkedNames->m_cRect;
    if ((m_ulCurrentPage == PAGE_INPUT_PROC || m_ulCurrentPage == PAGE_OUTPUT_PROC) && bMeets(cChannelName, cDirty))
        vDarkBox(cContext, cChannelName);
    if (m_ulCurrentPage == PAGE_OUTPUT_PROC && bMeets(m_pcModuleDescriptionText->m_cRect, cDirty))
        vDarkBox(cContext, m_pcModuleDescriptionText->m_cRect);
}

void CWuxControlPanel::vDrawPageBackground(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // A page's texts before its first size are at 10 points.
    vSetPanelFontSize(10);
    // Views 6 and 7 are absent because they belong to the input page, which tells them apart
    // itself through m_ulInputPageView.
    switch (m_ulCurrentPage)
    {
    case PAGE_INPUT_PROC:
        vDrawInputPage(cContext, cDirty);
        break;
    case PAGE_OUTPUT_PROC:
        vDrawOutputPage(cContext, cDirty);
        break;
    case PAGE_MODULES:
        vDrawModulesPage(cContext, cDirty);
        break;
    case PAGE_MODULE_EDITOR:
        vDrawModuleExportPage(cContext, cDirty);
        break;
    case PAGE_OUTPUT_ROUTING:
        vDrawRoutingPage(cContext, cDirty);
        break;
    case PAGE_PRESETS:
        vDrawPresetsPage(cContext, cDirty);
        break;
    case PAGE_SYSTEM:
        vDrawSystemPage(cContext, cDirty);
        break;
    case PAGE_FAILOVER:
        vDrawFailoverPage(cContext, cDirty);
        break;
    // A page number without a case gets the common frame and nothing more.
    default:
        break;
    }
}

// Returns the box even when it lies outside the dirty rectangle and is not painted, because the
// output page places its limiter box from the right edge. The position comes from the first
// output's graph and channel 0's first source row, on both processing pages.
CXPRect CWuxControlPanel::cDrawSourcesBox(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    vSetPanelFontSize(8);
    const CXPRect cSources{ulScale(MARGIN), m_pcEQGraph[INPUTS]->m_cRect.bottom,
                           m_acSources[0][0].pcGain->m_cRect.right + ulScale(10), m_lHeight - ulScale(MARGIN)};
    if (bMeets(cSources, cDirty))
        vFramedBox(cContext, cSources);
    // Leaves 9 points in force for the caller. vDrawPanelText takes no size, and both "Channel
    // selection" on the input page and the limiter captions on the output page follow this call
    // without setting one.
    vSetPanelFontSize(9);
    return cSources;
}

// The callers pass the first channel of their side, 0 or INPUTS, and not the selected one, so the
// frames fit every channel only while the strips of a side share their positions.
void CWuxControlPanel::vDrawDelayGroups(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulChannel)
{
    const CChannelStrip& cStrip = m_acStrips[ulChannel];
    const CXPRect& cGraph = m_pcEQGraph[INPUTS]->m_cRect;
    const CXPRect& cDelay = cStrip.pcDelay->m_cRect;
    const CXPRect cBox{cDelay.left - ulScale(5), cGraph.bottom, cDelay.right + ulScale(5), cDelay.bottom + ulScale(30)};
    if (bMeets(cBox, cDirty))
    {
        vFramedBox(cContext, cBox);
        const CXPRect cHeading = cBandAtTop(cBox, 20);
        // The restriction removes only the heading; the framed box round the delay field is
        // painted regardless.
        if (!bIsViewRestricted(WuxRestrictionBits::VIEW_DELAY) && bMeets(cHeading, cDirty))
        {
            vFramedBox(cContext, cHeading);
            vDrawPanelText(cContext, cHeading, "Delay", FLAGS_CENTRE_MIDDLE);
        }
    }
    // The casts give both entries one type, which the braced list needs in order to be looped
    // over. Each button is boxed on its own, with 5 to spare at the sides and 10 above and below.
    for (const CBaseControl* pcButton :
         {static_cast<CBaseControl*>(cStrip.pcPolarity), static_cast<CBaseControl*>(cStrip.pcMute)})
        if (const CXPRect cGroup = cGrown(pcButton->m_cRect, 5, 10); bMeets(cGroup, cDirty))
            vFramedBox(cContext, cGroup);
}

// The captions follow the given channel's controls, while the panel hangs from the first output's
// graph. It sets 8 points for the button captions and does not restore the size, so a caller that
// goes on drawing text has to set its own.
void CWuxControlPanel::vDrawBandPanel(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulChannel,
                                      int32_t lPanelTop)
{
    const CWuxEQControls& cEQ = m_acEQ[ulChannel];
    const CXPRect& cGraph = m_pcEQGraph[INPUTS]->m_cRect;
    // Measured from the right edge so that the panel follows the window's width: 221 to 89 from
    // that edge, 132 wide before scaling. With the 39 both callers pass it is 293 high.
    const CXPRect cPanel{m_lWidth - ulScale(224 - 3), cGraph.top + ulScale(lPanelTop), m_lWidth - ulScale(86 + 3),
                         cGraph.top + ulScale(332)};
    // Also skips the boxes of the add and remove buttons, so these are painted only in a pass that
    // touches the panel.
    if (!bMeets(cPanel, cDirty))
        return;
    vFramedBox(cContext, cPanel);
    // Changes only the caption here, "BW" in place of "Q"; with no core it stays "Q".
    const bool bBandwidth = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth;
    auto fnCaption = [&](const CXPRect& cRect, const char* pchText)
    {
        if (bMeets(cRect, cDirty))
            vDrawPanelText(cContext, cRect, pchText, FLAGS_CENTRE_MIDDLE);
    };
    fnCaption(cCaptionAbove(cEQ.pcBandFrequency), "Freq");
    fnCaption(cCaptionAbove(cEQ.pcBandGain), "Gain");
    fnCaption(cCaptionAbove(cEQ.pcBandQ), bBandwidth ? "BW" : "Q");
    vSetPanelFontSize(8);
    // The widening of 15 at each side gives the text 30 more than the button's own width.
    fnCaption(cCaptionAbove(cEQ.pcBypassAll, 15), "Bypass All EQ");
    fnCaption(cCaptionAbove(m_pcEQResetButton[ulChannel], 15), "Reset EQ Curve");
    for (const CBaseControl* pcButton :
         {static_cast<CBaseControl*>(cEQ.pcAddBand), static_cast<CBaseControl*>(cEQ.pcRemoveBand)})
        if (const CXPRect cBox = cGrown(pcButton->m_cRect, 3, 0); bMeets(cBox, cDirty))
            vFramedBox(cContext, cBox);
}

// Draws the frames both views share first, measured from channel 0's controls, then splits by
// view. The texts up to the source box use the 10 points set by vDrawPageBackground or set again
// on the way.
void CWuxControlPanel::vDrawInputPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect& cGraph = m_pcEQGraph[INPUTS]->m_cRect;
    const int32_t lBottom = m_lHeight - ulScale(MARGIN);
    auto fnCaption = [&](const CXPRect& cRect, const char* pchText, int32_t lFlags = FLAGS_CENTRE_MIDDLE)
    {
        if (bMeets(cRect, cDirty))
            vDrawPanelText(cContext, cRect, pchText, lFlags);
    };
    // The box and its heading band, then what the box holds when it is visible.
    auto fnGroup = [&](const CXPRect& cBox, const char* pchHeading, auto fnInside)
    {
        // Nothing inside a group is considered unless its box meets the dirty rectangle, so a
        // caption placed outside its box could be missed in a partial repaint.
        if (!bMeets(cBox, cDirty))
            return;
        vFramedBox(cContext, cBox);
        fnInside();
        // The heading band comes after the inner captions and is filled dark, so a caption
        // reaching into the top 20 of the box would be covered.
        if (pchHeading != nullptr && bMeets(cBandAtTop(cBox, 20), cDirty))
        {
            vFramedBox(cContext, cBandAtTop(cBox, 20));
            vDrawPanelText(cContext, cBandAtTop(cBox, 20), pchHeading, FLAGS_CENTRE_MIDDLE);
        }
    };
    const CXPRect cSide{m_lWidth - ulScale(77), cGraph.top + ulScale(13), m_lWidth - ulScale(9),
                        cGraph.bottom - ulScale(13)};
    if (bMeets(cSide, cDirty))
        vFramedBox(cContext, cSide);
    vDrawDelayGroups(cContext, cDirty, 0);
    const auto& apcComp = m_pcCompFields[0];
    // The box is stretched between the compressor graph and the knee field, so the knee must stay
    // the rightmost field for the others to lie inside.
    fnGroup(CXPRect{m_pcCompGraph[0]->m_cRect.left - ulScale(10), cGraph.bottom,
                    apcComp[COMP_KNEE]->m_cRect.right + ulScale(10), lBottom},
            "Compressor",
            [&]
            {
                fnCaption(cCaptionAbove(apcComp[COMP_THRESHOLD]), "Threshold");
                fnCaption(cCaptionAbove(apcComp[COMP_ATTACK]), "Attack");
                fnCaption(cCaptionAbove(apcComp[COMP_RELEASE]), "Release");
                fnCaption(cCaptionAbove(apcComp[COMP_RATIO]), "Ratio");
                fnCaption(cCaptionAbove(apcComp[COMP_KNEE]), "Knee");
            });
    const CWuxEQControls& cEQ = m_acEQ[0];
    const CXPRect& cType = cEQ.pcHPFType->m_cRect;
    const CXPRect cCrossover{cType.left - ulScale(35), cGraph.bottom, cType.right + ulScale(35), lBottom};
    if (bMeets(cCrossover, cDirty))
    {
        vFramedBox(cContext, cCrossover);
        if (bMeets(cBandAtTop(cCrossover, 20), cDirty))
        {
            vFramedBox(cContext, cBandAtTop(cCrossover, 20));
            vDrawPanelText(cContext, cBandAtTop(cCrossover, 20), "HPF", FLAGS_CENTRE_MIDDLE);
        }
        vSetPanelFontSize(10);
        // This is the button's own rectangle moved up by 15 and widened, with the text aligned to
        // its top. A button from 100 to 130 gives a band from 85 to 115, and the word starts at
        // 85, above the button, even though the band overlaps it.
        fnCaption(CXPRect{cType.left - ulScale(10), cType.top - ulScale(15), cType.right + ulScale(10),
                          cType.bottom - ulScale(15)},
                  "Type", FLAGS_CENTRE_TOP);
        fnCaption(cCaptionAbove(cEQ.pcHPFFrequency, 10), "Frequency");
    }
    cDrawSourcesBox(cContext, cDirty);
    const CXPRect& cDescription = m_pcModuleDescriptionText->m_cRect;
    const CXPRect cSelection{m_pcEQViewButton->m_cRect.left - ulScale(2), cDescription.top, m_lWidth - ulScale(MARGIN),
                             cDescription.bottom};
    // The two views treat a selection that is not an input differently. The EQ view then paints
    // neither the selection box nor the band panel; the dynamic-EQ view still paints both boxes
    // and leaves out only the field captions.
    const bool bInput = m_ulSelectedChannel < ulNumInputs();
    if (m_ulInputPageView == VIEW_EQ)
    {
        if (!bInput)
            return;
        if (bMeets(cSelection, cDirty))
            vDarkBox(cContext, cSelection);
        fnCaption(cCaptionAbove(m_pcInputSelector), "Channel selection");
        vDrawBandPanel(cContext, cDirty, m_ulSelectedChannel, 39);
        return;
    }
    if (m_ulInputPageView != VIEW_DEQ)
        return;
    if (bMeets(cSelection, cDirty))
        vDarkBox(cContext, cSelection);
    fnCaption(cCaptionAbove(m_pcInputSelector), "Channel selection");
    // The same columns as the EQ view's band panel, but starting at 10 below the graph's top and
    // not 39, which makes it 322 high where the other is 293.
    const CXPRect cPanel{m_lWidth - ulScale(224 - 3), cGraph.top + ulScale(10), m_lWidth - ulScale(86 + 3),
                         cGraph.top + ulScale(332)};
    if (bMeets(cPanel, cDirty))
        vFramedBox(cContext, cPanel);
    if (!bInput)
        return;
    vSetPanelFontSize(8);
    const bool bBandwidth = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth;
    const auto& apcDEQ = m_apcDEQControls;
    fnCaption(cCaptionAbove(apcDEQ[DEQ_MAX_EFFECT], 10, 1), "Max Effect");
    fnCaption(cCaptionAbove(apcDEQ[DEQ_Q], 0, 1), bBandwidth ? "BW" : "Q");
    fnCaption(cCaptionAbove(apcDEQ[DEQ_FREQUENCY], 10, 1), "Frequency");
    fnCaption(cCaptionAbove(apcDEQ[DEQ_THRESHOLD], 0, 1), "Threshold");
    fnCaption(cCaptionAbove(apcDEQ[DEQ_ATTACK], 0, 1), "Attack");
    fnCaption(cCaptionAbove(apcDEQ[DEQ_RELEASE], 0, 1), "Release");
    fnCaption(cCaptionAbove(apcDEQ[DEQ_RATIO], 0, 1), "Ratio");
    const CXPRect& cFilterType = apcDEQ[DEQ_TYPE]->m_cRect;
    const int32_t lTypeWidth = cFilterType.right - cFilterType.left;
    const int32_t lHalf = (cFilterType.bottom - cFilterType.top) / 2;
    // Two text lines are stacked in the space left of the type button, each about half its height.
    // For a button from 200 to 221 the half is 10, so "Filter" gets 200 to 211, the step down is
    // 12 and "Type" gets 212 to 223.
    const CXPRect cUpper{cFilterType.left - lTypeWidth, cFilterType.top, cFilterType.left, cFilterType.bottom - lHalf};
    if (bMeets(cUpper, cDirty))
    {
        const int32_t lDown = cUpper.bottom - cUpper.top + 1;
        vDrawPanelText(cContext, cUpper, "Filter", FLAGS_LEFT_MIDDLE);
        vDrawPanelText(cContext, CXPRect{cUpper.left, cUpper.top + lDown, cUpper.right, cUpper.bottom + lDown}, "Type",
                       FLAGS_LEFT_MIDDLE);
    }
    fnCaption(cCaptionAbove(apcDEQ[DEQ_MODE], 0, 1), "Mode");
}

// Measures nearly everything from the first output's controls, index INPUTS or 0 depending on the
// array, whichever output is selected; the selection decides only whether the page is painted and
// whether the limiter shows two bands.
void CWuxControlPanel::vDrawOutputPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // A selection beyond the device's channels leaves the page with the common frame alone.
    if (m_ulSelectedChannel >= ulNumInputs() + ulNumOutputs())
        return;
    const CXPRect& cGraph = m_pcEQGraph[INPUTS]->m_cRect;
    const int32_t lBottom = m_lHeight - ulScale(MARGIN);
    auto fnCaption = [&](const CXPRect& cRect, const char* pchText, int32_t lFlags = FLAGS_CENTRE_MIDDLE)
    {
        if (bMeets(cRect, cDirty))
            vDrawPanelText(cContext, cRect, pchText, lFlags);
    };
    vSetPanelFontSize(9);
    const CXPRect& cDescription = m_pcModuleDescriptionText->m_cRect;
    const CXPRect cSelection{m_lWidth - ulScale(230 - MARGIN), cDescription.top, m_lWidth - ulScale(MARGIN),
                             cDescription.bottom};
    if (bMeets(cSelection, cDirty))
        vDarkBox(cContext, cSelection);
    fnCaption(cCaptionAbove(m_pcModuleSelector), "Module selection");
    fnCaption(cCaptionAbove(m_pcModuleOutputSelector), "Channel selection");
    vDrawBandPanel(cContext, cDirty, INPUTS, 39);
    const CXPRect cSide{m_lWidth - ulScale(77), cGraph.top + ulScale(13), m_lWidth - ulScale(9),
                        cGraph.bottom - ulScale(13)};
    if (bMeets(cSide, cDirty))
        vFramedBox(cContext, cSide);
    // vDrawBandPanel may have left 8 points behind, so the size is set again before the "Delay"
    // heading.
    vSetPanelFontSize(9);
    vDrawDelayGroups(cContext, cDirty, INPUTS);
    const CXPRect cCrossovers{cGraph.right + ulScale(MARGIN), cGraph.bottom, cGraph.right + ulScale(4 * MARGIN + 120),
                              lBottom};
    if (bMeets(cCrossovers, cDirty))
    {
        const CWuxEQControls& cEQ = m_acEQ[INPUTS];
        for (const int32_t lFilter : {0, 1})
        {
            // Before scaling, the high-pass box starts 9 right of the graph (6 + 3) and ends at
            // 74; the low-pass box starts at 76 (6 + 6 + 64) and ends at 141. Both stay within the
            // tested area from 6 to 144, so a change to these offsets has to keep inside it.
            const int32_t lLeft = cGraph.right + ulScale(MARGIN + 3 * (lFilter + 1) + 64 * lFilter);
            const CXPRect cBox{lLeft, cGraph.bottom + ulScale(3), lLeft + ulScale(65), lBottom - ulScale(30)};
            vSetPanelFontSize(10);
            vTitleBox(cContext, cBox, 0.5f);
            // A second half-opaque fill on top of the box's own, which sets the heading band off
            // from the rest.
            vTitleBox(cContext, cBandAtTop(cBox, 20), 0.5f);
            {
                // The title stays in its filter's box, beside the FIR button where that lies over its band, clear of
                // the page's other captions, which keep clear of it in turn.
                const CTextKeepOut* pcPage = CTextKeepOut::pcInForce();
                // Starts from the rectangles of the shown controls, then takes over the texts the
                // page has placed so far. The enclosing braces end this object's life before the
                // "Type" and "Freq" captions are drawn.
                const CTextKeepOut cInBox(vecShownControlRects(), cBox);
                if (pcPage != nullptr)
                    for (const CDrawRect& cText : pcPage->vecTexts())
                        cInBox.vAddText(cText);
                vDrawPanelText(cContext, cBandAtTop(cBox, 20), lFilter == 0 ? "HPF" : "LPF", FLAGS_CENTRE_MIDDLE);
                // Only the last entry is handed back because the earlier ones were copied from the
                // page and would be duplicated. The check for an empty list is needed since back()
                // on an empty vector is undefined.
                if (pcPage != nullptr && !cInBox.vecTexts().empty())
                    pcPage->vAddText(cInBox.vecTexts().back());
            }
            const CBaseControl* pcType = lFilter == 0 ? static_cast<CBaseControl*>(cEQ.pcHPFType) : cEQ.pcLPFType;
            const CXPRect& cType = pcType->m_cRect;
            fnCaption(CXPRect{cType.left - ulScale(10), cType.top - ulScale(15), cType.right + ulScale(10),
                              cType.bottom - ulScale(15)},
                      "Type", FLAGS_CENTRE_TOP);
            fnCaption(cCaptionAbove(lFilter == 0 ? cEQ.pcHPFFrequency : cEQ.pcLPFFrequency, 10), "Freq");
        }
    }
    const CXPRect cSources = cDrawSourcesBox(cContext, cDirty);
    // Both edges are offset from the source box's right edge, giving a width of 315 before
    // scaling.
    const CXPRect cLimiter{cSources.right + ulScale(MARGIN), cGraph.bottom, cSources.right + ulScale(MARGIN + 315),
                           lBottom};
    if (!bMeets(cLimiter, cDirty))
        return;
    vFramedBox(cContext, cLimiter);
    if (bMeets(cBandAtTop(cLimiter, 20), cDirty))
    {
        vFramedBox(cContext, cBandAtTop(cLimiter, 20));
        vDrawPanelText(cContext, cBandAtTop(cLimiter, 20), "Limiter", FLAGS_CENTRE_MIDDLE);
    }
    fnCaption(cCaptionAbove(m_pcLimiterBandModeSelector[0], 10), "Limiter Mode");
    // The comparison must come first: the subtraction is unsigned and would wrap for an input
    // channel. Channel 10, for example, asks for output 2.
    const bool bDualBand =
        m_ulSelectedChannel >= INPUTS && m_pcDevice->bIsOutputDBLimiterEnabled(m_ulSelectedChannel - INPUTS);
    // Takes output 0's field as the place of the same field of every output.
    auto fnField = [this](uint32_t ulField) { return m_pcLimiterParamText[ulField][0]; };
    // A band's threshold with its tag above it, then attack, release and the clip fields.
    auto fnBand = [&](uint32_t ulThreshold, uint32_t ulAttack, uint32_t ulRelease, uint32_t ulClip,
                      uint32_t ulClipRelease, const char* pchTag)
    {
        const CXPRect cThreshold = cCaptionAbove(fnField(ulThreshold), 3);
        fnCaption(cThreshold, "Threshold");
        if (bDualBand)
        {
            // The tag sits 15 above the "Threshold" caption in the larger size. The size has to go
            // back to 9 afterwards, as the remaining captions of the band do not set it.
            vSetPanelFontSize(10);
            fnCaption(CXPRect{cThreshold.left, cThreshold.top - ulScale(15), cThreshold.right,
                              cThreshold.bottom - ulScale(15)},
                      pchTag);
            vSetPanelFontSize(9);
        }
        fnCaption(cCaptionAbove(fnField(ulAttack)), "Attack");
        fnCaption(cCaptionAbove(fnField(ulRelease)), "Release");
        fnCaption(cCaptionAbove(fnField(ulClip), 10), "Clip Threshold");
        fnCaption(cCaptionAbove(fnField(ulClipRelease), 10), "Clip Release");
    };
    // Field 0 is the crossover frequency, 4, 5, 6, 9 and 10 are the upper band and 1, 2, 3, 7 and
    // 8 the lower, which accounts for all 11 limiter fields. With a single band only the lower set
    // is captioned, without its tag.
    if (bDualBand)
    {
        fnCaption(cCaptionAbove(fnField(0), 10), "Xover Freq");
        fnBand(4, 5, 6, 9, 10, "HF");
    }
    fnBand(1, 2, 3, 7, 8, "LF");
}

// The number of columns comes from the loaded modules but their width from the device's outputs,
// so columns keep their width as modules are loaded or removed.
void CWuxControlPanel::vDrawModulesPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const uint32_t ulModules = m_pcDevice->ulGetLoadedModuleCount();
    const uint32_t ulOutputs = m_pcDevice->ulGetNumOutputs();
    vSetPanelFontSize(9);
    // Besides skipping an empty page, this guards the division by ulOutputs below.
    if (ulModules == 0 || ulOutputs == 0)
        return;
    const int32_t lMargin = ulScale(MARGIN);
    // The nine margins are the gaps round eight columns. At scale 1 and a width of 840 with 8
    // outputs this gives (840 - 54) / 8 = 98: the first column spans 6 to 104, the second 110 to
    // 208. The remainder of the division stays as extra space at the right.
    const auto lWidth = static_cast<int32_t>(static_cast<uint32_t>(m_lWidth - 9 * lMargin) / ulOutputs);
    const CXPRect& cDelay = m_acModuleStrips[0].pcDelay->m_cRect;
    for (int32_t lColumn = 0; lColumn < static_cast<int32_t>(ulModules); ++lColumn)
    {
        const CXPRect cBox{lMargin * (lColumn + 1) + lColumn * lWidth, ulScale(70),
                           lMargin * (lColumn + 1) + (lColumn + 1) * lWidth, m_lHeight - lMargin};
        if (bMeets(cBox, cDirty))
            vFramedBox(cContext, cBox);
        // The height comes from slot 0's delay field for every column, loaded or not, while the
        // sides come from the column itself.
        const CXPRect cCaption{cBox.left + ulScale(5), cDelay.top - ulScale(20), cBox.right - ulScale(5), cDelay.top};
        if (bMeets(cCaption, cDirty))
            vDrawPanelText(cContext, cCaption, "Delay", FLAGS_CENTRE_MIDDLE);
    }
}

// Every section is measured from the limit controls by row number: 1-6 gain, 7-10 delay, 11-40
// limiter, 41-46 high-pass, 47-54 low-pass and 55-68 the EQ bands. Inserting or reordering a
// control shifts the rows and needs every number here adjusted.
void CWuxControlPanel::vDrawModuleExportPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Rows count from 1 and the array from 0, so R(1) is element 0 and R(68) the last. Row 0 must
    // not be passed: the unsigned subtraction would wrap far outside the array.
    auto R = [this](uint32_t ulRow) -> const CXPRect& { return m_pcExportLimitControls[ulRow - 1]->m_cRect; };
    auto C = [this](uint32_t ulRow) { return m_pcExportLimitControls[ulRow - 1]; };
    auto fnCaption = [&](const CXPRect& cRect, const char* pchText)
    {
        if (bMeets(cRect, cDirty))
            vDrawPanelText(cContext, cRect, pchText, FLAGS_CENTRE_MIDDLE);
    };
    const CXPRect& cDescription = m_pcModuleDescriptionText->m_cRect;
    const CXPRect cSelection{m_pcExportOutputSelector->m_cRect.left - ulScale(3), cDescription.top,
                             m_lWidth - ulScale(MARGIN), cDescription.bottom};
    if (bMeets(cSelection, cDirty))
        vDarkBox(cContext, cSelection);
    fnCaption(cCaptionAbove(m_pcInputSelector), "Channel selection");
    for (const auto& [pcText, pchTitle] :
         {std::pair{m_pcExportChannelNameText, "Channel Name"}, std::pair{m_pcExportDescriptionText, "Module Name"},
          std::pair{m_pcExportProtectionText, "Password"}})
    {
        const CXPRect& cField = pcText->m_cRect;
        if (bMeets(cField, cDirty))
            vDarkBox(cContext, cField);
        vSetPanelFontSize(8);
        const CXPRect cTab{cField.right - ulScale(80), cField.top, cField.right, cField.top + ulScale(12)};
        if (bMeets(cTab, cDirty))
        {
            // Opaque, because the tab lies over the top right corner of the field's own dark box.
            // The 8 points set for these titles stay in force for the "Notes" heading too.
            vTitleBox(cContext, cTab, 1.0f);
            vDrawPanelText(cContext, cTab, pchTitle, FLAGS_CENTRE_MIDDLE);
        }
    }
    const CXPRect& cNotes = m_pcExportNotesText->m_cRect;
    // The 20 added above the field make room for the heading band, which would otherwise cover the
    // first lines of the notes.
    const CXPRect cNotesBox{cNotes.left, cNotes.top - ulScale(20), cNotes.right, cNotes.bottom};
    // A section: the lighter box, its heading band, then its captions while the box is visible.
    auto fnSection = [&](const CXPRect& cBox, const CXPRect& cHeading, const char* pchHeading, auto fnInside)
    {
        if (!bMeets(cBox, cDirty))
            return;
        vGreyBox(cContext, cBox, 3);
        vOutline(cContext, cBox);
        if (bMeets(cHeading, cDirty))
        {
            vTitleBox(cContext, cHeading, 0.5f);
            vDrawPanelText(cContext, cHeading, pchHeading, FLAGS_CENTRE_MIDDLE);
        }
        // Runs after the heading, so captions are drawn over the heading band, and only when the
        // box meets the dirty rectangle.
        fnInside();
    };
    fnSection(cNotesBox, cBandAtTop(cNotesBox, 20), "Notes", [] {});
    if (bMeets(m_pcExportFileVersionText->m_cRect, cDirty))
        vDarkBox(cContext, m_pcExportFileVersionText->m_cRect);
    // "Min" and "Max" left of a range's two fields.
    auto fnMinMax = [&](uint32_t ulMinimum)
    {
        // Expects the maximum's control in the row right after the minimum's; fnMinMax(7) labels
        // rows 7 and 8.
        fnCaption(cLeftOf(C(ulMinimum), 30), "Min");
        fnCaption(cLeftOf(C(ulMinimum + 1), 30), "Max");
    };
    // A caption over the box's width above a control.
    auto fnAcross = [&](const CXPRect& cBox, uint32_t ulRow, const char* pchText) {
        fnCaption(CXPRect{cBox.left, R(ulRow).top - ulScale(20), cBox.right, R(ulRow).top}, pchText);
    };
    // A flag's caption over its lock check box.
    auto fnOverLock = [&](uint32_t ulLock, const char* pchText)
    {
        fnCaption(CXPRect{R(ulLock).left - ulScale(20), R(ulLock).top - ulScale(20), R(ulLock).right + ulScale(10),
                          R(ulLock).top},
                  pchText);
    };
    auto fnBox = [&](int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom) {
        return CXPRect{lLeft, lTop, lRight, lBottom};
    };

    // The edges come from different rows: the left from 5, the top from 1, the right and bottom
    // from 6. The 35 at the left covers the 30-wide "Min" and "Max" labels, and the 50 above row 1
    // holds the heading (20) and the caption (20).
    const CXPRect cGain =
        fnBox(R(5).left - ulScale(35), R(1).top - ulScale(50), R(6).right + ulScale(10), R(6).bottom + ulScale(35));
    vSetPanelFontSize(10);
    fnSection(cGain, cBandAtTop(cGain, 20), "Gain",
              [&]
              {
                  fnAcross(cGain, 1, "Gain value");
                  fnMinMax(1);
                  for (const auto& [ulLock, pchText] : {std::pair{5u, "Mute"}, std::pair{6u, "Phase"}})
                      fnCaption(CXPRect{R(ulLock).left - ulScale(10), R(ulLock).top - ulScale(20),
                                        R(ulLock).right - ulScale(10), R(ulLock).top},
                                pchText);
              });
    const CXPRect cDelay =
        fnBox(R(7).left - ulScale(35), R(7).top - ulScale(50), R(10).right + ulScale(10), R(10).bottom + ulScale(10));
    fnSection(cDelay, cBandAtTop(cDelay, 20), "Delay",
              [&]
              {
                  fnAcross(cDelay, 7, "Delay Value");
                  fnMinMax(7);
              });
    // The lower band's rows (29 on) give the left edge and the upper band's (17 on) the right, so
    // the LF controls have to lie left of the HF ones for the box to enclose both.
    const CXPRect cLimiter =
        fnBox(R(29).left - ulScale(35), R(11).top - ulScale(50), R(19).right + ulScale(10), R(28).bottom + ulScale(10));
    fnSection(
        cLimiter, cBandAtTop(cLimiter, 20), "Limiter",
        [&]
        {
            const int32_t lMiddle = cLimiter.left + (cLimiter.right - cLimiter.left) / 2;
            // The divider between the two bands is an outlined rectangle two pixels wide. It
            // starts 80 below the top, beneath the "Auto", "Mode" and "Xover Freq" captions.
            vOutline(cContext,
                     CXPRect{lMiddle - 1, cLimiter.top + ulScale(80), lMiddle + 1, cLimiter.bottom - ulScale(10)});
            vSetPanelFontSize(10);
            // Each caption is centred over a pair of controls, from the given row to the next one.
            // The last two numbers are how far it reaches back over the first control and on over
            // the second; the longer "Xover Freq" gets 10 more at each side.
            for (const auto& [ulLock, pchText, lLeft, lRight] :
                 {std::tuple{11u, "Auto", 25, 15}, std::tuple{13u, "Mode", 25, 15},
                  std::tuple{15u, "Xover Freq", 35, 25}})
                fnCaption(CXPRect{R(ulLock).right - ulScale(lLeft), R(ulLock).top - ulScale(20),
                                  R(ulLock + 1).left + ulScale(lRight), R(ulLock).top},
                          pchText);
            for (const auto& [ulMinimum, pchTag] : {std::pair{17u, "HF"}, std::pair{29u, "LF"}})
            {
                const CXPRect& cMinimum = R(ulMinimum);
                fnCaption(CXPRect{cMinimum.left, cMinimum.top - ulScale(20), R(ulMinimum + 2).right, cMinimum.top},
                          "Threshold");
                fnCaption(cLeftOf(C(ulMinimum), 30), "Min");
                const CXPRect cTag{cMinimum.left - ulScale(30), cMinimum.top - ulScale(25), cMinimum.left,
                                   cMinimum.bottom - ulScale(25)};
                if (bMeets(cTag, cDirty))
                {
                    vTitleBox(cContext, cTag, 0.5f);
                    vDrawPanelText(cContext, cTag, pchTag, FLAGS_CENTRE_MIDDLE);
                }
                fnCaption(cLeftOf(C(ulMinimum + 1), 30), "Max");
                // Four flags follow the four threshold rows, two rows each. For HF, starting at
                // 17, the captions go over 21, 23, 25 and 27; for LF, starting at 29, over 33, 35,
                // 37 and 39, which ends the block at row 40.
                uint32_t ulLock = ulMinimum + 4;
                for (const char* pchText : {"Attack", "Release", "Clip Thres", "Clip Release"})
                {
                    fnOverLock(ulLock, pchText);
                    ulLock += 2;
                }
            }
        });
    // The crossover sections: frequency range and type, the low-pass one with its bypass.
    auto fnCrossover = [&](const CXPRect& cBox, uint32_t ulMinimum, const char* pchHeading)
    {
        vSetPanelFontSize(10);
        // Both filters share one row pattern from their first row: minimum, maximum, two more rows
        // under the "Frequency" caption, then the type at +4. That is 45 for the high-pass and 51
        // for the low-pass.
        fnSection(cBox, cBandAtTop(cBox, 20), pchHeading,
                  [&]
                  {
                      fnCaption(CXPRect{R(ulMinimum).left, R(ulMinimum).top - ulScale(20), R(ulMinimum + 2).right,
                                        R(ulMinimum).top},
                                "Frequency");
                      fnMinMax(ulMinimum);
                      fnOverLock(ulMinimum + 4, "Xover Type");
                  });
    };
    fnCrossover(
        fnBox(R(41).left - ulScale(35), R(41).top - ulScale(50), R(54).right + ulScale(10), R(46).bottom + ulScale(10)),
        41, "HPF Xover");
    // Kept in a variable because the bypass caption, which the high-pass section does not have, is
    // drawn after fnCrossover returns and needs the same visibility test.
    const CXPRect cLowPass =
        fnBox(R(47).left - ulScale(35), R(47).top - ulScale(50), R(53).right + ulScale(10), R(54).bottom + ulScale(10));
    fnCrossover(cLowPass, 47, "LPF Xover");
    if (bMeets(cLowPass, cDirty))
        fnOverLock(53, "Bypass");
    // The 120 above row 55 is deeper than in the other sections: the heading takes the first 20,
    // "EQ Band select" 30 to 50 and "Gain value" the last 20.
    const CXPRect cBands = fnBox(R(55).left - ulScale(35), R(55).top - ulScale(120), R(58).right + ulScale(40),
                                 R(68).bottom + ulScale(10));
    vSetPanelFontSize(10);
    fnSection(cBands, cBandAtTop(cBands, 20), "PEQ",
              [&]
              {
                  fnCaption(CXPRect{cBands.left, cBands.top + ulScale(30), cBands.right, cBands.top + ulScale(50)},
                            "EQ Band select");
                  // Each limit takes four rows, its minimum and maximum being the first two, so
                  // the starts are 55, 59 and 63. The bypass follows at 67, and row 68 closes both
                  // the section and the array.
                  for (const auto& [ulMinimum, pchText] :
                       {std::pair{55u, "Gain value"}, std::pair{59u, "Frequency"}, std::pair{63u, "Q"}})
                  {
                      fnAcross(cBands, ulMinimum, pchText);
                      fnMinMax(ulMinimum);
                  }
                  fnOverLock(67, "Bypass");
              });
}
