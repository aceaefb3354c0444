// The panel's paint: the static background of the dirty rectangle (colour, red frame, header and the current
// page's frames, boxes and captions), then the visible controls that meet it.
#include "panels/tarsk/CTarskControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "devices/tarsk/CTarskDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/TextFitting.h"
#include "panels/EditorDrawing.h"
#include "platform/CGraphicsContext.h"

#include <string>

namespace
{
// The components run opacity, red, green, blue: after the leading 255, the values 255, 255, 0 give
// yellow.
const CXPColour YELLOW{255, 255, 255, 0};
const CXPColour WHITE{255, 255, 255, 255};
const CXPColour BLUE{255, 0, 0x9C, 0xBE};

// Takes unscaled layout units and scales each edge by itself, so two rectangles given the same
// edge value still share that edge after scaling.
CXPRect cRow(int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom)
{
    return CXPRect{ulScale(lLeft), ulScale(lTop), ulScale(lRight), ulScale(lBottom)};
}

// Display names of the models under the logo.
const char* pchModelName(uint32_t ulType)
{
    // Any type other than 507 and 505 falls through to "Tarsk", so a new model shows that name
    // until it gets a branch of its own.
    return ulType == 507 ? "NX-16M" : ulType == 505 ? "NX-16" : "Tarsk";
}
} // namespace

// Tells vDrawPanel whether the dirty rectangle is exactly one live display of the current page, so
// that its surroundings need no repaint. The match is by equality: a rectangle one pixel larger,
// or one that joins two meters, returns false and takes the full paint.
bool CTarskControlPanel::bIsMeterShortcut(const CXPRect& cDirty)
{
    // This has to come before the pointers of m_acEQ[0] and the strips are followed below.
    if (ulNumOutputs() == 0)
        return false;
    if (m_ulCurrentPage == PAGE_EQ)
        return m_acEQ[0].pcGraph->m_cRect == cDirty;
    if (m_ulCurrentPage != PAGE_MAIN && m_ulCurrentPage != PAGE_OUTPUTS_9_TO_16)
        return false;
    // Each of the two output pages covers half the channels. If ulChannels is 16, the main page
    // checks strips 0 to 7 and the second page strips 8 to 15. Meters of the half that is not on
    // display are not compared.
    const uint32_t ulChannels = std::min(m_pcDevice->ulGetNumChannels(), MAX_OUTPUTS);
    const uint32_t ulFirst = m_ulCurrentPage == PAGE_MAIN ? 0 : ulChannels / 2;
    for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + ulChannels / 2; ++ulOutput)
        if (m_acStrips[ulOutput].pcLevelMeter->m_cRect == cDirty || m_acStrips[ulOutput].pcGRMeter->m_cRect == cDirty)
            return true;
    return false;
}

// Paints from back to front: background, header, then the current page. Later layers go over
// earlier ones, so the order of these calls decides what stays visible. The helpers called here
// test their own rectangles against cDirty, and they rely on the lock taken here when they read
// names and counts from the device.
void CTarskControlPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The communications thread writes what the panel reads here, under the device's mutex.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    // Leaves before anything is painted, so the pixels around and under the meter stay as they
    // were. The test reads the device's channel count, which is why it comes after the lock.
    if (bIsMeterShortcut(cDirty))
        return;
    // Without a core the panel counts as not muted. The null test must stay first in the
    // condition, since it guards the call after it.
    vDrawEditorBackground(cContext, cDirty, ulGetBackgroundColour(), m_pcCore != nullptr && m_pcCore->bIsGlobalMute(),
                          m_lWidth, m_lHeight);
    vDrawHeader(cContext, cDirty);
    // Both output pages go to one method, which looks at m_ulCurrentPage again to choose its half
    // of the outputs. A page value without a case gets only the background and header.
    switch (m_ulCurrentPage)
    {
    case PAGE_MAIN:
    case PAGE_OUTPUTS_9_TO_16:
        vDrawOutputsPage(cContext, cDirty);
        break;
    case PAGE_EQ:
        vDrawEQPage(cContext, cDirty);
        break;
    case PAGE_MATRIX:
        vDrawMatrixPage(cContext, cDirty);
        break;
    case PAGE_PRESETS:
        vDrawPresetsPage(cContext, cDirty);
        break;
    case PAGE_SYSTEM:
        vDrawSystemPage(cContext, cDirty);
        break;
    case PAGE_ALL_OUTPUTS:
        vDrawAllOutputsPage(cContext, cDirty);
        break;
    case PAGE_LOCKED:
        vDrawReducedPage(cContext, cDirty);
        break;
    default:
        break;
    }
}

// Draws the header in sections, each tested against cDirty by itself or handed cDirty to test. The
// two early returns cut the list short: the locked page stops after the model name, and only the
// EQ page goes on to the output selection row.
void CTarskControlPanel::vDrawHeader(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // A copy, because the bottom edge is pulled up by 2 units for the frame and the text control
    // must keep its own rectangle.
    CXPRect cName = m_pcDeviceNameText->m_cRect;
    cName.bottom -= ulScale(2);
    if (bRectsMeet(cName, cDirty))
    {
        vDarkBox(cContext, cName);
        vStrokeRoundedRect(cContext, cName, static_cast<uint32_t>(ulScale(5)), 1, bIsNuv() ? WHITE : BLUE);
    }
    // The fire alarm outranks the firmware notice: with both present, only "Fire Alarm Mute" is
    // shown. An offline device shows neither.
    const bool bFireAlarm = m_pcDevice->m_ulFireAlarmMute != 0;
    if (m_pcDevice->m_bOnline && (bFireAlarm || m_pcDevice->bIsFirmwareUpdateAvailable()))
    {
        const CXPImage* pcWarning = pcGetSharedImage(IMAGE_WARNING);
        // The notice text is placed from this rectangle too, so it is worked out before the image
        // is tested for null. With no image, only the icon is left out.
        const CXPRect cIcon = cNoticeIconRect(pcWarning, cName);
        if (pcWarning != nullptr && bRectsMeet(cIcon, cDirty))
            pcWarning->vDraw(cContext, cIcon);
        // The text area ends at the icon's left edge and the text is right-aligned, so a longer
        // notice grows to the left and stays next to the icon.
        const CXPRect cNotice{cIcon.left - ulScale(300), cIcon.top, cIcon.left, cIcon.bottom};
        if (bRectsMeet(cNotice, cDirty))
            vDrawText(cContext, cNotice, "Oxygen", 10, bFireAlarm ? "Fire Alarm Mute" : "Firmware Update Available",
                      FLAGS_RIGHT_MIDDLE, YELLOW);
    }
    const CXPRect& cLogo = m_pcLogo->m_cRect;
    const CXPRect cModel{cLogo.left, cLogo.bottom, cLogo.right, cLogo.bottom + ulScale(10)};
    if (bRectsMeet(cModel, cDirty))
        vDrawText(cContext, cModel, "Oxygen", 10, pchModelName(m_pcDevice->m_ulDeviceType), FLAGS_LEFT_TOP,
                  bIsKob() ? BLUE : WHITE);
    // The locked page gets neither the "View" box nor the selection row, so anything added below
    // this point will not appear there.
    if (m_ulCurrentPage == PAGE_LOCKED)
        return;
    // One box encloses the whole tab row. Its left edge comes from the Matrix tab and its right
    // edge from the System tab, so those two must remain the outermost tabs, or the box will cut
    // through the row.
    const CXPRect& cMatrix = m_pcMatrixTab->m_cRect;
    vDrawLabelledBox(cContext,
                     CXPRect{cMatrix.left - ulScale(2), cMatrix.top - ulScale(2),
                             m_pcSystemTab->m_cRect.right + ulScale(2), cMatrix.bottom + ulScale(15)},
                     cDirty, m_cPanelFont, "View");
    // The zero test also protects the index ulNumOutputs() - 1 below, which is unsigned and would
    // wrap to a huge value with no outputs.
    if (m_ulCurrentPage != PAGE_EQ || ulNumOutputs() == 0)
        return;
    const CXPRect& cFirst = m_acStrips[0].pcSelect->m_cRect;
    // A restricted EQ view loses only this labelled box; the dark box to its left is still drawn.
    if (!bIsViewRestricted(VIEW_EQ))
        vDrawLabelledBox(cContext,
                         CXPRect{cFirst.left - ulScale(2), cFirst.top - ulScale(2),
                                 m_acStrips[ulNumOutputs() - 1].pcSelect->m_cRect.right + ulScale(2),
                                 cFirst.bottom + ulScale(15)},
                         cDirty, m_cPanelFont, "Outputs");
    // Uses the same top and bottom offsets as the "Outputs" box so that the two line up. It ends
    // 12 units before the first button and the other box starts 2 units before it, which leaves a
    // gap of 10.
    const CXPRect cSide{ulScale(6), cFirst.top - ulScale(2), cFirst.left - ulScale(12), cFirst.bottom + ulScale(15)};
    if (bRectsMeet(cSide, cDirty))
        vDarkBox(cContext, cSide);
}

// Captions one output strip for both kinds of output page. With bOffsetGain true it draws the full
// limiter set and the offset gain caption; with false, only "Limiter" and "Threshold" remain of
// the limiter captions. lLeft and lRight are the strip's edges in scaled pixels. It leaves the
// panel font at size 8, so a caller that draws text afterwards has to set its own size.
void CTarskControlPanel::vDrawStripCaptions(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulOutput,
                                            int32_t lLeft, int32_t lRight, bool bOffsetGain)
{
    const CChannelStrip& cStrip = m_acStrips[ulOutput];
    auto fnCaption = [&](const CXPRect& cRect, const char* pchText)
    {
        if (bRectsMeet(cRect, cDirty))
            vDrawPanelText(cContext, cRect, pchText, FLAGS_CENTRE_MIDDLE);
    };
    vSetPanelFontSize(8);
    if (!bIsViewRestricted(VIEW_LIMITERS))
    {
        // Only the heights are in layout units and get scaled here. lLeft and lRight arrive scaled
        // already, and scaling them again would push the captions out of their strip.
        auto fnBand = [&](int32_t lTop, int32_t lBottom) {
            return CXPRect{lLeft + ulScale(3), ulScale(lTop), lRight - ulScale(3), ulScale(lBottom)};
        };
        fnCaption(fnBand(85, 95), "Limiter");
        // The compact strip takes the caption's place from the threshold field itself, while the
        // full strip uses fixed heights. Moving limiter controls on the full strip therefore means
        // changing the numbers below as well.
        if (!bOffsetGain)
            fnCaption(cAbove(cStrip.cLimiter.apcFields[LIMITER_THRESHOLD]->m_cRect, ulScale(10)), "Threshold");
        else
        {
            fnCaption(fnBand(120, 130), "Threshold");
            fnCaption(fnBand(148, 158), "Attack");
            fnCaption(fnBand(178, 188), "Release");
            // Two lines each, 10 apart, that move together.
            fnCaption(fnBand(208, 228), "Clip\nThreshold");
            fnCaption(fnBand(248, 268), "Clip\nRelease");
        }
    }
    if (!bIsViewRestricted(VIEW_EQ))
        fnCaption(cAbove(cStrip.pcThumb->m_cRect, ulScale(10)), "EQ");
    // Offset gain and delay both depend on VIEW_DELAY. A caption that does not belong to that view
    // has to go above this return.
    if (bIsViewRestricted(VIEW_DELAY))
        return;
    if (bOffsetGain)
        fnCaption(cAbove(m_acEQ[ulOutput].pcOffsetGain->m_cRect, ulScale(12)), "Offset Gain");
    fnCaption(cAbove(cStrip.pcDelay->m_cRect, ulScale(12)), "Delay");
}

// Draws one half of the outputs as equal strips, each with frame, limiter box, number and
// captions. The strip's position on the page sets its coordinates, while lFirst plus that position
// is the output's index in the device.
void CTarskControlPanel::vDrawOutputsPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const auto lOutputs = static_cast<int32_t>(ulNumOutputs());
    // With fewer than two outputs, lOutputs / 2 is zero and the strip width below would divide by
    // zero.
    if (lOutputs < 2)
        return;
    // The 12 units are a margin of 6 on either side. With a scale of 1, a width of 812 and 16
    // outputs, each strip is 800 / 8 = 100 wide, and the strip at position 3 runs from 306 to 406.
    const int32_t lStrip = (m_lWidth - ulScale(12)) / (lOutputs / 2);
    const int32_t lFirst = m_ulCurrentPage == PAGE_MAIN ? 0 : lOutputs / 2;
    for (int32_t lPosition = 0; lPosition < lOutputs / 2; ++lPosition)
    {
        const int32_t lLeft = ulScale(6) + lPosition * lStrip;
        const int32_t lRight = lLeft + lStrip;
        // The inset of 3 units on both sides leaves 6 units between the frames of neighbouring
        // strips.
        const CXPRect cFrame{lLeft + ulScale(3), ulScale(HEADER_HEIGHT), lRight - ulScale(3), m_lHeight - ulScale(6)};
        if (bRectsMeet(cFrame, cDirty))
            vStrokeRoundedRect(cContext, cFrame, static_cast<uint32_t>(ulScale(5)), 1, bIsNuv() ? WHITE : BLUE);
        const CXPRect cLimiter{lLeft + ulScale(6), ulScale(82), lRight - ulScale(6), ulScale(290)};
        if (bRectsMeet(cLimiter, cDirty))
            vGreyBox(cContext, cLimiter);
        // This band ends at 83 and the limiter box begins at 82, so the number has to be drawn
        // after the box.
        const CXPRect cNumber{lLeft + ulScale(3), ulScale(72), lRight - ulScale(3), ulScale(83)};
        if (bRectsMeet(cNumber, cDirty))
        {
            // Set again for each strip, because vDrawStripCaptions changed the size to 8 at the
            // end of the previous round.
            vSetPanelFontSize(9);
            // Shown counting from 1: on the second page of 16 outputs lFirst is 8, so the first
            // strip is labelled 9.
            vDrawPanelText(cContext, cNumber, std::to_string(lFirst + lPosition + 1).c_str(), FLAGS_CENTRE_MIDDLE);
        }
        vDrawStripCaptions(cContext, cDirty, static_cast<uint32_t>(lFirst + lPosition), lLeft, lRight, true);
    }
}

// Draws all outputs side by side in one row, with compact captions. Unlike the paged view, the
// column index is the output index itself.
void CTarskControlPanel::vDrawAllOutputsPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The cap keeps lOutput within the strips that vDrawStripCaptions indexes, even if the device
    // reports more channels. The zero test that follows guards the division for the column width.
    const auto lChannels = static_cast<int32_t>(std::min(m_pcDevice->ulGetNumChannels(), MAX_OUTPUTS));
    if (lChannels == 0)
        return;
    // Columns start at 14 units and share the width less 20, so the last one ends about 6 units
    // from the right edge. Integer division can leave a few more pixels free there.
    const int32_t lFrame = (m_lWidth - ulScale(20)) / lChannels;
    for (int32_t lOutput = 0; lOutput < lChannels; ++lOutput)
    {
        const int32_t lLeft = ulScale(14) + lOutput * lFrame;
        const CXPRect cFrame{lLeft + ulScale(3), ulScale(HEADER_HEIGHT), lLeft + lFrame - ulScale(3),
                             m_lHeight - ulScale(6)};
        if (bRectsMeet(cFrame, cDirty))
        {
            // The fill goes first, since it would otherwise paint over the outline.
            vLightBox(cContext, cFrame);
            vStrokeRoundedRect(cContext, cFrame, static_cast<uint32_t>(ulScale(5)), 1, WHITE);
        }
        const CXPRect cNumber{cFrame.left, ulScale(HEADER_HEIGHT + 2), cFrame.right, ulScale(HEADER_HEIGHT + 13)};
        if (bRectsMeet(cNumber, cDirty))
        {
            vSetPanelFontSize(9);
            vDrawPanelText(cContext, cNumber, std::to_string(lOutput + 1).c_str(), FLAGS_CENTRE_MIDDLE);
        }
        // Passes the full column and not cFrame, because the captions apply their own inset of 3
        // units.
        vDrawStripCaptions(cContext, cDirty, static_cast<uint32_t>(lOutput), lLeft, lLeft + lFrame, false);
    }
}

// Draws the EQ page around the one set of controls in m_acEQ[0]. The dark ground comes first, then
// the grey column boxes, then the captions, which would vanish under the boxes in any other order.
// Most places are derived from control rectangles, so the captions follow when the layout moves a
// control.
void CTarskControlPanel::vDrawEQPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (ulNumOutputs() == 0)
        return;
    const CEQChannel& cEQ = m_acEQ[0];
    const CXPRect& cGraph = cEQ.pcGraph->m_cRect;
    const CXPRect cUnder{cGraph.left, cGraph.bottom, cGraph.right, m_lHeight - ulScale(6)};
    if (bRectsMeet(cUnder, cDirty))
        vDarkBox(cContext, cUnder);
    vSetPanelFontSize(10);
    const CXPRect& cBypassAll = cEQ.pcBypassAll->m_cRect;
    // The right edge less the width is the left edge, so the caption ends 15 units before the
    // button and is 30 units wider than it. With a scale of 1 and a button from 100 to 120, the
    // text runs from 35 to 85.
    const int32_t lBypassWidth = cBypassAll.right - cBypassAll.left;
    const CXPRect cBypassText{cBypassAll.left - lBypassWidth - ulScale(15) - ulScale(30), cBypassAll.top,
                              cBypassAll.right - lBypassWidth - ulScale(15), cBypassAll.bottom};
    // Tests the whole grey box, from the caption's left to the button's right, because a change in
    // any part of it repaints both the box and the caption.
    if (bRectsMeet(CXPRect{cBypassText.left, cBypassText.top, cBypassAll.right, cBypassText.bottom}, cDirty))
    {
        const CXPRect cGrey{cBypassText.left, cBypassText.top, cBypassAll.right, cBypassText.bottom};
        vGreyBox(cContext, cGrey, 3);
        // The caption stays on its grey ground.
        const CTextKeepOut cOnGrey(vecShownControlRects(), cGrey);
        vDrawPanelText(cContext, cBypassText, "Bypass All EQ", FLAGS_RIGHT_MIDDLE);
    }
    const CXPRect& cOffset = cEQ.pcOffsetGain->m_cRect;
    const CXPRect cOffsetText{cOffset.left - (cOffset.right - cOffset.left) - ulScale(55), cOffset.top - ulScale(2),
                              cOffset.left - ulScale(5), cOffset.bottom - ulScale(2)};
    if (bRectsMeet(cOffsetText, cDirty))
        vDrawPanelText(cContext, cOffsetText, "Offset Gain", FLAGS_RIGHT_MIDDLE);

    const int32_t lColumn = lEQColumnWidth(m_lWidth, BANDS, CEQGridRule{});
    // One column per band, plus the high-pass on the left and the low-pass on the right. With 6
    // bands there are 8 columns: index 0 is "HPF", 1 to 6 show their own number, and 7 is "LPF".
    const int32_t lColumns = static_cast<int32_t>(BANDS) + 2;
    for (int32_t lIndex = 0; lIndex < lColumns; ++lIndex)
    {
        // The bottom edge is 5 units above that of the dark ground, and the inset of 5 on each
        // side leaves 10 between boxes.
        const CXPRect cBox{ulScale(6) + lIndex * lColumn + ulScale(5), cGraph.bottom + ulScale(26),
                           ulScale(6) + (lIndex + 1) * lColumn - ulScale(5), m_lHeight - ulScale(11)};
        // Skips only this box and its heading. The captions of the controls inside are drawn
        // later, under their own tests.
        if (!bRectsMeet(cBox, cDirty))
            continue;
        vGreyBox(cContext, cBox, 3);
        const std::string strHeading = lIndex == 0 ? "HPF" : lIndex == lColumns - 1 ? "LPF" : std::to_string(lIndex);
        vDrawPanelText(cContext, CXPRect{cBox.left, cBox.top, cBox.right, cBox.top + ulScale(12)}, strHeading.c_str(),
                       FLAGS_CENTRE_MIDDLE);
    }
    // The caption area is 10 units wider than the control on both sides, so that a word can be
    // broader than a narrow control.
    auto fnOver = [&](const CBaseControl* pcControl, const char* pchText)
    {
        const CXPRect& cRect = pcControl->m_cRect;
        const CXPRect cText{cRect.left - ulScale(10), cRect.top - ulScale(15), cRect.right + ulScale(10), cRect.top};
        if (bRectsMeet(cText, cDirty))
            vDrawPanelText(cContext, cText, pchText, FLAGS_CENTRE_MIDDLE);
    };
    // This area is the control's own height moved up by 15 units, so it overlaps the control if
    // that is taller than 15. The text is therefore aligned to the top, which keeps it above the
    // control.
    auto fnType = [&](const CBaseControl* pcControl)
    {
        const CXPRect& cRect = pcControl->m_cRect;
        const CXPRect cText{cRect.left - ulScale(10), cRect.top - ulScale(15), cRect.right + ulScale(10),
                            cRect.bottom - ulScale(15)};
        if (bRectsMeet(cText, cDirty))
            vDrawPanelText(cContext, cText, "Type", FLAGS_CENTRE_TOP);
    };
    auto fnField = [&](const CBaseControl* pcControl, const char* pchText)
    {
        const CXPRect cText = cAbove(pcControl->m_cRect, ulScale(15));
        if (bRectsMeet(cText, cDirty))
            vDrawPanelText(cContext, cText, pchText, FLAGS_CENTRE_MIDDLE);
    };
    // The caption follows the user's choice of showing Q as bandwidth; without a core it stays
    // "Q".
    const char* pchQ = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth ? "BW" : "Q";
    fnType(cEQ.pcHPFType);
    fnOver(cEQ.pcHPFFreq, "Freq");
    for (const CEQBandControls& cBand : cEQ.vecBands)
    {
        fnType(cBand.pcType);
        fnOver(cBand.pcFreq, "Freq");
        fnField(cBand.pcGain, "Gain");
        fnField(cBand.pcQ, pchQ);
    }
    fnType(cEQ.pcLPFType);
    fnOver(cEQ.pcLPFFreq, "Freq");
}

// Lays out a grid with input names in the left 50 units, then a column for input gain, then one
// column per output. There are as many input rows as outputs, so lOutputs bounds both directions.
void CTarskControlPanel::vDrawMatrixPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const auto lOutputs = static_cast<int32_t>(ulNumOutputs());
    if (lOutputs == 0)
        return;
    // The extra column is the input gain. With a scale of 1, a width of 950 and 8 outputs, a
    // column is 900 / 9 = 100 wide, and the frame of output 0 runs from 152 to 248.
    const int32_t lColumn = (m_lWidth - ulScale(50)) / (lOutputs + 1);
    const int32_t lFrameTop = ulScale(HEADER_HEIGHT + 50 - 14);
    const CXPColour cFrameColour = bIsNuv() ? WHITE : BLUE;
    vSetPanelFontSize(8);
    for (int32_t lOutput = 0; lOutput < lOutputs; ++lOutput)
    {
        // The first index of m_pcMatrixText is the input row and the second the output, so the
        // frame reaches 5 units below the output's cell in the last row.
        const CXPRect cFrame{
            ulScale(50) + (lOutput + 1) * lColumn + ulScale(2), lFrameTop,
            ulScale(50) + (lOutput + 2) * lColumn - ulScale(2),
            m_pcMatrixText[static_cast<size_t>(lOutputs - 1)][static_cast<size_t>(lOutput)]->m_cRect.bottom +
                ulScale(5)};
        if (bRectsMeet(cFrame, cDirty))
            vStrokeRoundedRect(cContext, cFrame, static_cast<uint32_t>(ulScale(5)), 1, cFrameColour);
        const CXPRect cName{cFrame.left, cFrame.top - ulScale(20), cFrame.right, cFrame.top - ulScale(3)};
        if (bRectsMeet(cName, cDirty))
            vDrawPanelName(cContext, cName, m_pcDevice->strGetChannelName(static_cast<uint32_t>(lOutput)),
                           FLAGS_CENTRE_MIDDLE);
    }
    // Starts one column in, so the heading spans the outputs but not the input gain, and it ends
    // where the channel names begin.
    const CXPRect cHeading{ulScale(50) + lColumn, ulScale(HEADER_HEIGHT), ulScale(50) + (lOutputs + 1) * lColumn,
                           lFrameTop - ulScale(20)};
    if (bRectsMeet(cHeading, cDirty))
    {
        vSetPanelFontSize(12);
        vDrawPanelText(cContext, cHeading, "Output Channels", FLAGS_CENTRE_MIDDLE);
    }
    vSetPanelFontSize(10);
    for (int32_t lRow = 0; lRow < lOutputs; ++lRow)
    {
        const auto ulRow = static_cast<size_t>(lRow);
        // The name is centred on the height of the knob and its value text together, and it ends
        // at 43 units, short of the gain column at 50.
        const CXPRect cName{ulScale(5), m_pcInputGainKnob[ulRow]->m_cRect.top, ulScale(43),
                            m_pcInputGainText[ulRow]->m_cRect.bottom};
        if (bRectsMeet(cName, cDirty))
            vDrawPanelName(cContext, cName, m_pcDevice->m_astrNetworkInputNames[ulRow].c_str(), FLAGS_RIGHT_MIDDLE);
    }
    vSetPanelFontSize(8);
    const CXPRect cInputGain{ulScale(50), lFrameTop - ulScale(20), ulScale(50) + lColumn, lFrameTop - ulScale(3)};
    if (bRectsMeet(cInputGain, cDirty))
        vDrawPanelText(cContext, cInputGain, "Input Gain", FLAGS_CENTRE_MIDDLE);
    const CXPRect cInput{ulScale(2), lFrameTop - ulScale(20), ulScale(48), lFrameTop - ulScale(3)};
    if (bRectsMeet(cInput, cDirty))
        vDrawPanelText(cContext, cInput, "Input", FLAGS_CENTRE_MIDDLE);
    const CXPImage* pcNetwork = pcGetSharedImage(IMAGE_NETWORK_LOGO);
    // The width is a divisor below, so an image without width is skipped as well as a missing one.
    if (pcNetwork != nullptr && pcNetwork->ulGetWidth() > 0)
    {
        const auto lLogoHeight = static_cast<int32_t>(ulScale(static_cast<int32_t>(pcNetwork->ulGetHeight())) *
                                                      (ulScale(46) / static_cast<double>(pcNetwork->ulGetWidth())));
        const CXPRect cLogo{cInput.left, cInput.top - ulScale(10), cInput.right,
                            cInput.top - ulScale(10) + lLogoHeight};
        if (bRectsMeet(cLogo, cDirty))
            pcNetwork->vDraw(cContext, cLogo);
    }
    // Uses the same inset of 2 units as the output frames, but is white in every case, while
    // theirs depends on bIsNuv().
    const CXPRect cGainFrame{ulScale(52), lFrameTop, ulScale(50) + lColumn - ulScale(2),
                             m_pcInputGainText[static_cast<size_t>(lOutputs - 1)]->m_cRect.bottom + ulScale(5)};
    if (bRectsMeet(cGainFrame, cDirty))
        vStrokeRoundedRect(cContext, cGainFrame, static_cast<uint32_t>(ulScale(5)), 1, WHITE);
}

void CTarskControlPanel::vDrawPresetsPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Box and title are tested separately, so a dirty rectangle that touches only the box leaves
    // the title and the font size alone.
    auto fnTitledBox = [&](const CXPRect& cBox, const CXPRect& cTitle, int32_t lSize, const char* pchTitle)
    {
        if (bRectsMeet(cBox, cDirty))
            vDarkBox(cContext, cBox);
        if (bRectsMeet(cTitle, cDirty))
        {
            vSetPanelFontSize(lSize);
            vDrawPanelText(cContext, cTitle, pchTitle, FLAGS_LEFT_TOP);
        }
    };
    fnTitledBox(CXPRect{ulScale(6), ulScale(HEADER_HEIGHT), ulScale(406), m_lHeight - ulScale(6)},
                cRow(11, 75, 386, 92), 12, "Presets");
    const CXPRect& cList = m_cPresets.pcList->m_cRect;
    // The column headings move left by 15 units when the list shows a scroll bar, to stay over the
    // columns beside it.
    const int32_t lRight = cList.right - (m_cPresets.pcList->bNeedsScrollBar() ? ulScale(15) : 0);
    const int32_t lY = cList.top - ulScale(2);
    vSetPanelFontSize(9);
    // The offsets run 42, 28, 14, 0, so the headings go from left to right. With a scale of 1, a
    // right edge of 400 and no scroll bar, they stand at x = 353, 367, 381 and 395. A fifth
    // heading would need a higher start value.
    int32_t lOffset = 42;
    for (const char* pchHeading : {"Mute On Recall", "Recall Matrix", "Recall Outputs", "Network Sources"})
    {
        const int32_t lX = lRight - ulScale(5) - ulScale(lOffset);
        lOffset -= 14;
        // The rectangle has no size and serves only as an anchor point. There is no test against
        // cDirty, so the headings are drawn at each paint of this page, and they must come after
        // the "Presets" box that lies beneath them.
        vDrawRotatedText(cContext, CXPRect{lX, lY, lX, lY}, m_cPanelFont.strName, 9, pchHeading, FLAGS_LEFT_TOP,
                         m_cPanelFont.cColour, 270);
    }
    fnTitledBox(CXPRect{ulScale(412), ulScale(HEADER_HEIGHT), m_lWidth - ulScale(6), ulScale(150)},
                CXPRect{ulScale(417), ulScale(75), m_lWidth - ulScale(26), ulScale(92)}, 9, "Current Settings");
    fnTitledBox(CXPRect{ulScale(412), ulScale(156), m_lWidth - ulScale(6), ulScale(236)},
                CXPRect{ulScale(417), ulScale(161), m_lWidth - ulScale(26), ulScale(178)}, 9, "Preset Library");
}

// Draws the information box and its text, the firmware notice, the contact captions and the
// network labels. The information lines sit at fixed steps, while the firmware and contact
// captions take their heights from their controls.
void CTarskControlPanel::vDrawSystemPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect cBox = cRow(6, HEADER_HEIGHT, 406, 330);
    if (bRectsMeet(cBox, cDirty))
        vDarkBox(cContext, cBox);
    vSetPanelFontSize(12);
    const CXPRect cHeading = cRow(11, 75, 386, 92);
    if (bRectsMeet(cHeading, cDirty))
        vDrawPanelText(cContext, cHeading, "Information", FLAGS_LEFT_MIDDLE);
    vSetPanelFontSize(10);
    int32_t lTop = cHeading.top + ulScale(30);
    for (const std::string& strLine : vecCompleteLines(m_pcDevice->strGetDeviceInfoText()))
    {
        // Each line is 17 units high but the next starts after 15, so neighbours overlap by 2, and
        // a dirty rectangle in the overlap redraws both.
        const CXPRect cLine{cHeading.left, lTop, cHeading.right, lTop + ulScale(17)};
        if (bRectsMeet(cLine, cDirty))
            vDrawPanelText(cContext, cLine, strLine.c_str(), FLAGS_LEFT_MIDDLE);
        // Advances for lines that were skipped too; otherwise a partial repaint would draw the
        // later lines too high.
        lTop += ulScale(15);
    }
    const CXPRect& cUpgrade = m_cSystem.pcUpgradeFirmware->m_cRect;
    // The notice appears only together with the upgrade button, and the core must exist because
    // the version number comes from its firmware record.
    if (m_cSystem.pcUpgradeFirmware->bIsVisible() && m_pcCore != nullptr)
    {
        const CXPRect cVersion{cUpgrade.right + ulScale(5), cUpgrade.top, cUpgrade.right + ulScale(5 + 250),
                               cUpgrade.bottom};
        const auto ulLatest = static_cast<uint32_t>(m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_TARSK).m_lVersion);
        if (bRectsMeet(cVersion, cDirty))
            vDrawText(cContext, cVersion, "Oxygen", 10, (strFirmwareVersion(ulLatest) + " available").c_str(),
                      FLAGS_LEFT_MIDDLE, YELLOW);
    }
    // The first contact's control sets the height of the heading, so the two move together.
    const int32_t lContactTop = m_pcContactFunction[0]->m_cRect.top;
    vSetPanelFontSize(12);
    const CXPRect cGPIO{ulScale(11), lContactTop - ulScale(25), ulScale(386), lContactTop - ulScale(10)};
    if (bRectsMeet(cGPIO, cDirty))
        vDrawPanelText(cContext, cGPIO, "GPIO Configuration", FLAGS_LEFT_MIDDLE);
    vSetPanelFontSize(10);
    for (uint32_t ulContact = 0; ulContact < CONTACTS; ++ulContact)
    {
        const CXPRect& cContact = m_pcContactFunction[ulContact]->m_cRect;
        // The numbers count from 1 and take the height of their contact's control, so each stays
        // level with its own row.
        const CXPRect cLabel{ulScale(11), cContact.top, ulScale(21), cContact.bottom};
        if (bRectsMeet(cLabel, cDirty))
            vDrawPanelText(cContext, cLabel, (std::to_string(ulContact + 1) + ".").c_str(), FLAGS_LEFT_MIDDLE);
    }
    vDrawNetworkLabels(cContext, m_cSystem, cDirty, m_pcDevice->bIsNetworkEditEnabled());
}

// Draws the channel names for the row of quick meters, each kept to its meter's column, and the
// volume caption. It goes through all MAX_OUTPUTS meters, whatever number of channels the device
// reports.
void CTarskControlPanel::vDrawReducedPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    vSetPanelFontSize(10);
    // Each name has its meter's column, under the meter.
    const auto lCentre = [this](uint32_t ulOutput)
    {
        const CXPRect& cMeter = m_pcQuickMeter[ulOutput]->m_cRect;
        return (cMeter.left + cMeter.right) / 2;
    };
    // Half the distance between the first two meters serves for every column, so the meters must
    // be evenly spaced. Centres at 40 and 100 give 30, and the columns 10 to 70 and 70 to 130 then
    // touch without overlapping.
    const int32_t lHalfColumn = (lCentre(1) - lCentre(0)) / 2;
    for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
    {
        const CXPRect& cMeter = m_pcQuickMeter[ulOutput]->m_cRect;
        // lX and lY form a point near the panel's bottom edge from which the name is drawn
        // upwards; cColumn is passed along as the area that belongs to it.
        const int32_t lX = cMeter.right - ulScale(5);
        const int32_t lY = m_lHeight - ulScale(10);
        const CXPRect cColumn{lCentre(ulOutput) - lHalfColumn, cMeter.bottom, lCentre(ulOutput) + lHalfColumn,
                              m_lHeight};
        if (bRectsMeet(cColumn, cDirty))
            vDrawNameUpwards(cContext, CXPRect{lX, lY, lX, lY}, cColumn, m_cPanelFont.strName, 10,
                             m_pcDevice->strGetChannelName(ulOutput), m_cPanelFont.cColour);
    }
    const CXPRect cVolume = cAbove(m_pcVolumeText->m_cRect, ulScale(20));
    if (bRectsMeet(cVolume, cDirty))
        vDrawPanelText(cContext, cVolume, "Volume", FLAGS_CENTRE_MIDDLE);
}
