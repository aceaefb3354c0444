// The panel's paint: the static background of the dirty rectangle (colour, red frame, name box with the firmware
// notice, model name, the boxes of the tabs and channel buttons, then the current page's boxes and captions); the
// visible controls that meet it are drawn over it. A redraw of exactly a meter or a graph paints no background.
#include "panels/hul/CHulControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CHulPresetControl.h"
#include "controls/CImageControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "devices/hul/CHulDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/EditorDrawing.h"
#include "platform/CGraphicsContext.h"

#include <array>
#include <string>
#include <utility>

namespace
{
// The components run alpha, red, green, blue: red and green full with blue 0 give an opaque
// yellow.
const CXPColour YELLOW{255, 255, 255, 0};
const CXPColour WHITE{255, 255, 255, 255};
const CXPColour KOB_BLUE{255, 0x00, 0x9C, 0xBE};

// The short model names under the logo, by brand; other types draw an empty caption.
const char* pchKobModel(uint32_t ulType)
{
    switch (ulType)
    {
    case 203:
        return "Hul 203";
    case 223:
        return "Hul 223";
    case 226:
        return "Hul 226";
    default:
        return "";
    }
}

// The box round a row of buttons from the first to the last, 2 out at the sides and the top and 15 below the first.
CXPRect cRowBox(const CBaseControl* pcFirst, const CBaseControl* pcLast)
{
    // The bottom comes from the first button and the right edge from the last, so the buttons must
    // stand on one line. At scale 1, a first button of {100, 40, 125, 60} and a last one ending at
    // 215 give {98, 38, 217, 75}.
    const CXPRect& cFirst = pcFirst->m_cRect;
    return CXPRect{cFirst.left - ulScale(2), cFirst.top - ulScale(2), pcLast->m_cRect.right + ulScale(2),
                   cFirst.bottom + ulScale(15)};
}

// The control's rectangle moved by the offsets, its sides pushed out by the margins.
CXPRect cShifted(const CBaseControl* pcControl, int32_t lRight, int32_t lDown, int32_t lLeftMargin = 0,
                 int32_t lRightMargin = 0)
{
    // A margin is positive outwards on either side, and it is added to the offset before scaling,
    // so each side is scaled once. At scale 1, {100, 50, 130, 80} with offsets 0 and -15 and
    // margins of 10 becomes {90, 35, 140, 65}.
    const CXPRect& cRect = pcControl->m_cRect;
    return CXPRect{cRect.left + ulScale(lRight - lLeftMargin), cRect.top + ulScale(lDown),
                   cRect.right + ulScale(lRight + lRightMargin), cRect.bottom + ulScale(lDown)};
}

// A field's own size directly above it.
CXPRect cOver(const CBaseControl* pcControl)
{
    const CXPRect& cRect = pcControl->m_cRect;
    return cAbove(cRect, cRect.bottom - cRect.top);
}

// The dark box behind a limiter or the matrix, lighter than a group box.
void vInnerBox(CGraphicsContext& cContext, const CXPRect& cRect)
{
    vFillRoundedRectRGBA(cContext, cRect, static_cast<uint32_t>(ulScale(3)), 0.1f, 0.1f, 0.1f, 0.3f);
}

// The box style comes in as a function, so the dark, grey and light boxes share one test against
// the dirty rectangle. vInnerBox takes no radius and does not fit this signature, which is why its
// callers test for themselves.
void vBoxIfMet(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cBox,
               void (*fnBox)(CGraphicsContext&, const CXPRect&, int32_t), int32_t lRadius)
{
    if (bRectsMeet(cBox, cDirty))
        fnBox(cContext, cBox, lRadius);
}
} // namespace

// The comparison is for equality, not overlap: a dirty rectangle one unit larger than the meter
// also uncovers background and needs the full paint. Code that invalidates a meter or graph must
// therefore pass that control's rectangle unchanged to get the short path.
bool CHulControlPanel::bIsMeterOnlyRedraw(const CXPRect& cDirty) const
{
    switch (m_ulCurrentPage)
    {
    case PAGE_EQ:
        // Channel 0's graph stands for whichever channel is selected, because vLayoutEQPage hands
        // each channel the same graph edges. The count is tested first, so that a type with no
        // channels does not reach the graph pointer.
        return ulNumChannels() > 0 && m_acEQ[0].pcGraph->m_cRect == cDirty;
    case PAGE_DEQ:
        // The graph has a meter area of its own that can be redrawn separately, so either
        // rectangle counts.
        return m_pcDEQGraph->m_cRect == cDirty || m_pcDEQGraph->cGetMeterRect() == cDirty;
    case PAGE_MIXER:
        for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
        {
            const CChannelStrip& cStrip = m_acStrips[ulChannel];
            // The strips have separate meters, so each one is compared. pcGRMeter may be null and
            // is tested before its rectangle is read.
            if (cStrip.pcLevelMeter->m_cRect == cDirty ||
                (cStrip.pcGRMeter != nullptr && cStrip.pcGRMeter->m_cRect == cDirty))
                return true;
        }
        return false;
    default:
        return false;
    }
}

void CHulControlPanel::vCaption(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cRect,
                                const CXPString& strText, int32_t lFlags)
{
    // No font size is passed: callers choose it with vSetPanelFontSize beforehand, and it holds
    // for the captions that follow until it is set again.
    if (bRectsMeet(cRect, cDirty))
        vDrawPanelText(cContext, cRect, strText, lFlags);
}

void CHulControlPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The communications thread writes what the panel reads here, under the device's mutex.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    // This return comes before vSaveState, so the save and the restore below stay paired; the lock
    // is released by leaving the scope.
    if (bIsMeterOnlyRedraw(cDirty))
        return;
    cContext.vSaveState();
    // The background goes down first because the boxes and captions that follow are painted on top
    // of it.
    vDrawEditorBackground(cContext, cDirty, ulGetBackgroundColour(), m_pcCore != nullptr && m_pcCore->bIsGlobalMute(),
                          m_lWidth, m_lHeight);
    vDrawHeader(cContext, cDirty);
    switch (m_ulCurrentPage)
    {
    case PAGE_MIXER:
        vDrawMixerPage(cContext, cDirty);
        break;
    case PAGE_EQ:
        vDrawEQPage(cContext, cDirty);
        break;
    case PAGE_DEQ:
        vDrawDEQPage(cContext, cDirty);
        break;
    // A page with no case here still gets the background and the header.
    default:
        break;
    }
    cContext.vRestoreState();
}

void CHulControlPanel::vDrawHeader(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CHulDevice& cDevice = *m_pcDevice;
    // A copy, because the box is drawn 2 shorter than the field and the field's own rectangle must
    // stay as the layout set it.
    CXPRect cName = m_pcDeviceNameField->m_cRect;
    cName.bottom -= ulScale(2);
    vBoxIfMet(cContext, cDirty, cName, vDarkBox, 5);
    if (cDevice.m_bOnline && m_pcDevice->bIsFirmwareUpdateAvailable())
    {
        const CXPImage* pcWarning = pcGetSharedImage(IMAGE_WARNING);
        const CXPRect cIcon = cNoticeIconRect(pcWarning, cName);
        if (pcWarning != nullptr && bRectsMeet(cIcon, cDirty))
            pcWarning->vDraw(cContext, cIcon);
        // The text area ends where the icon begins and reaches 300 to its left; being
        // right-aligned, the words sit against the icon whatever their length. Icon and text are
        // tested separately, so a dirty rectangle touching one does not force the other to be
        // drawn.
        const CXPRect cNotice{cIcon.left - ulScale(300), cIcon.top, cIcon.left, cIcon.bottom};
        if (bRectsMeet(cNotice, cDirty))
            vDrawText(cContext, cNotice, "Oxygen", 10, "Firmware Update Available", FLAGS_RIGHT_MIDDLE, YELLOW);
    }
    const CXPRect& cLogo = m_pcLogoImage->m_cRect;
    // The caption hangs on the logo's bottom edge and so follows the logo's height, which
    // vLayoutHeader works out from the image.
    const CXPRect cModel{cLogo.left, cLogo.bottom, cLogo.right, cLogo.bottom + ulScale(10)};
    if ((cDevice.bIsKobDevice() || cDevice.bIsOskerDevice()) && bRectsMeet(cModel, cDirty))
    {
        vSetPanelFontSize(10);
        // bIsKobDevice selects both the name and the colour: such a type looks its name up in
        // pchKobModel and is drawn in blue. An Osker type is drawn in white and has a name only
        // for 234; for its other types the caption is empty.
        const bool bKob = cDevice.bIsKobDevice();
        const char* pchModel = bKob ? pchKobModel(cDevice.m_ulDeviceType) : "";
        if (!bKob && cDevice.m_ulDeviceType == 234)
            pchModel = "Hul 234";
        vDrawText(cContext, cModel, "Oxygen", 10, pchModel, FLAGS_LEFT_TOP, bKob ? KOB_BLUE : WHITE);
    }
    vDrawLabelledBox(cContext, cRowBox(m_pcMixerTab, m_pcEQTab), cDirty, m_cPanelFont, "View");
    // The channel boxes go with the channel buttons and are left out on the mixer page. The two
    // counts must be non-zero for the indexes below: they are unsigned, so 0 - 1 would wrap to a
    // huge index into m_acStrips.
    if (m_ulCurrentPage == PAGE_MIXER || ulNumInputs() == 0 || ulNumOutputs() == 0)
        return;
    // Inputs come first in m_acStrips and outputs follow. With 2 inputs and 6 outputs this box
    // runs from strip 0 to strip 1, and the next one from strip 2 to strip 7.
    vDrawLabelledBox(cContext, cRowBox(m_acStrips[0].pcSelect, m_acStrips[ulNumInputs() - 1].pcSelect), cDirty,
                     m_cPanelFont, "Inputs");
    vDrawLabelledBox(cContext, cRowBox(m_acStrips[ulNumInputs()].pcSelect, m_acStrips[ulNumChannels() - 1].pcSelect),
                     cDirty, m_cPanelFont, "Outputs");
}

void CHulControlPanel::vDrawMixerPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const int32_t lStrip = lStripWidth(m_lWidth);
    // The last output strip ends 14 past the channels' total width (see lStripLeft), so 22 leaves
    // a gap of 8 before the column. vLayoutMixerColumn places the column's controls from the same
    // total and must move with this value.
    const int32_t lLeft = static_cast<int32_t>(ulNumChannels()) * lStrip + ulScale(22);
    const int32_t lRight = m_lWidth - ulScale(6);
    // A titled group box of the right-hand column; the title's rectangle.
    auto fnColumnBox = [&](int32_t lTop, int32_t lBottom, const char* pchTitle)
    {
        const CXPRect cBox{lLeft, lTop, lRight, lBottom};
        vBoxIfMet(cContext, cDirty, cBox, vDarkBox, 5);
        const CXPRect cTitle{lLeft + ulScale(5), lTop + ulScale(5), lRight - ulScale(20), lTop + ulScale(20)};
        vSetPanelFontSize(12);
        vCaption(cContext, cDirty, cTitle, pchTitle, FLAGS_LEFT_TOP);
        return cTitle;
    };
    const CXPRect cInfoTitle = fnColumnBox(ulScale(80), ulScale(180), "System Info");
    vSetPanelFontSize(10);
    // The lines hang from the returned title. At scale 1 the box starts at 80, the title at 85 and
    // the first line at 115; with 15 to a line, four lines end at 175, just inside the box's
    // bottom at 180. The loop sets no limit of its own, so a fifth line would run past the box.
    int32_t lLine = cInfoTitle.top + ulScale(30);
    for (const std::string& strLine : vecCompleteLines(m_pcDevice->strGetDeviceInfoText()))
    {
        vCaption(cContext, cDirty, CXPRect{cInfoTitle.left, lLine, cInfoTitle.right, lLine + ulScale(15)},
                 strLine.c_str(), FLAGS_LEFT_TOP);
        lLine += ulScale(15);
    }
    fnColumnBox(ulScale(188), ulScale(288), "");
    vSetPanelFontSize(10);
    // These captions take their height from the buttons, so they stay level with them when the
    // layout moves. Each is 115 wide and ends 5 short of its button.
    for (const auto& [pcButton, pchCaption] :
         {std::pair{m_pcSavePresetFileButton, "Current Settings"}, std::pair{m_pcSaveLibraryButton, "Preset Library"}})
    {
        const CXPRect& cButton = pcButton->m_cRect;
        vCaption(cContext, cDirty,
                 CXPRect{cButton.left - ulScale(120), cButton.top, cButton.left - ulScale(5), cButton.bottom},
                 pchCaption, FLAGS_LEFT_MIDDLE);
    }
    fnColumnBox(ulScale(296), m_lHeight - ulScale(6), "Presets");
    const CXPRect& cList = m_pcPresetList->m_cRect;
    const int32_t lHeadingY = cList.top - ulScale(2);
    // Distance of a heading from the list's right edge. The four headings fall at 47, 33, 19 and
    // 5, so a change to the step of 14 shifts all but the first.
    int32_t lOffset = 47;
    for (const char* pchHeading : {"Mute On Recall", "Recall Inputs", "Recall Matrix", "Recall Outputs"})
    {
        const int32_t lX = cList.right - ulScale(lOffset);
        lOffset -= 14;
        // The rectangle has no area and only gives the anchor point just above the list. It does
        // not tell what the turned text covers, so no test against the dirty rectangle is made
        // with it.
        vDrawRotatedText(cContext, CXPRect{lX, lHeadingY, lX, lHeadingY}, m_cPanelFont.strName, 9, pchHeading,
                         FLAGS_LEFT_TOP, m_cPanelFont.cColour, 270);
    }
    const CFirmwareRecord* pcRecord = m_pcDevice->pcGetFirmwareRecord();
    if (m_pcUpgradeFirmwareButton->bIsVisible())
    {
        // There may be no firmware record, in which case the version falls back to 0 instead of
        // reading through a null pointer.
        const auto ulLatest = static_cast<uint32_t>(pcRecord != nullptr ? pcRecord->m_lVersion : 0);
        // The notice has the button's own size and lies directly above it, so it moves with the
        // button.
        const CXPRect cNotice = cOver(m_pcUpgradeFirmwareButton);
        if (bRectsMeet(cNotice, cDirty))
            vDrawText(cContext, cNotice, "Oxygen", 10, (strFirmwareVersion(ulLatest) + " available").c_str(),
                      FLAGS_LEFT_TOP, YELLOW);
    }
    // The strips are drawn last, with the width computed once above, the same value that vSetSize
    // derives from the view's width for placing the controls.
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
        if (bIsInput(ulChannel))
            vDrawInputStrip(cContext, cDirty, ulChannel, lStrip);
        else
            vDrawOutputStrip(cContext, cDirty, ulChannel, lStrip);
}

void CHulControlPanel::vDrawInputStrip(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulInput,
                                       int32_t lStrip)
{
    // An inset of 3 on both sides leaves 6 between the boxes of neighbouring strips.
    const int32_t lLeft = lStripLeft(ulInput, lStrip) + ulScale(3);
    const int32_t lRight = lStripLeft(ulInput, lStrip) + lStrip - ulScale(3);
    vBoxIfMet(cContext, cDirty, CXPRect{lLeft, ulScale(80), lRight, m_lHeight - ulScale(6)}, vDarkBox, 5);
    vBoxIfMet(cContext, cDirty, CXPRect{lLeft + ulScale(3), ulScale(90), lRight - ulScale(3), ulScale(360)}, vGreyBox,
              3);
    vSetPanelFontSize(9);
    // Inputs are lettered from A: index 0 gives "A", index 1 gives "B". The matrix rows of the
    // output strips use the same letters, so the two must change together.
    vCaption(cContext, cDirty, CXPRect{lLeft, ulScale(81), lRight, ulScale(93)},
             std::string(1, static_cast<char>('A' + ulInput)).c_str(), FLAGS_CENTRE_MIDDLE);
    vSetPanelFontSize(8);
    // These tops are fixed and not read from the controls, so they must be kept in step with the
    // chain in vLayoutInputStrip. From "Threshold" at 178 to "Knee" at 318 they advance by 35,
    // which is a field 15 high plus the chain's gap of 20.
    for (const auto& [lTop, pchCaption] :
         {std::pair{98, "Compressor"}, std::pair{178, "Threshold"}, std::pair{213, "Attack"}, std::pair{248, "Release"},
          std::pair{283, "Ratio"}, std::pair{318, "Knee"}, std::pair{360, "EQ"}, std::pair{423, "Delay"}})
        vCaption(cContext, cDirty, CXPRect{lLeft, ulScale(lTop), lRight, ulScale(lTop + 10)}, pchCaption,
                 FLAGS_CENTRE_MIDDLE);
}

void CHulControlPanel::vDrawOutputStrip(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulChannel,
                                        int32_t lStrip)
{
    const int32_t lLeft = lStripLeft(ulChannel, lStrip) + ulScale(3);
    const int32_t lRight = lStripLeft(ulChannel, lStrip) + lStrip - ulScale(3);
    // With the extended DSP the strip starts 50 higher. The limiter part is measured from lTop and
    // moves along with it.
    const int32_t lTop = ulScale(CHulDevice::bHasExtendedDSP() ? 30 : 80);
    vBoxIfMet(cContext, cDirty, CXPRect{lLeft, lTop, lRight, m_lHeight - ulScale(6)}, vLightBox, 5);
    vSetPanelFontSize(9);
    // Outputs are numbered from 1 after the inputs are taken off: with 2 inputs, channel 2 is
    // shown as "1" and channel 7 as "6".
    vCaption(cContext, cDirty, CXPRect{lLeft, lTop + ulScale(1), lRight, lTop + ulScale(13)},
             std::to_string(ulChannel - ulNumInputs() + 1).c_str(), FLAGS_CENTRE_MIDDLE);
    const CXPRect cLimiterBox{lLeft + ulScale(3), lTop + ulScale(10), lRight - ulScale(3), lTop + ulScale(145)};
    if (bRectsMeet(cLimiterBox, cDirty))
        vInnerBox(cContext, cLimiterBox);
    vSetPanelFontSize(8);
    int32_t lY = lTop + ulScale(13);
    vCaption(cContext, cDirty, CXPRect{lLeft, lY, lRight, lY + ulScale(10)}, "Limiter", FLAGS_CENTRE_MIDDLE);
    std::vector<const char*> vecCaptions = {"Threshold", "Attack", "Release"};
    // The two additional captions belong to the extended DSP. Their order must match apcFields in
    // the limiter block, because vLayoutOutputStrip stacks the fields in array order.
    if (CHulDevice::bHasExtendedDSP())
        vecCaptions.insert(vecCaptions.end(), {"Clip Threshold", "Clip Release"});
    // The first step is longer because the auto button lies between the "Limiter" title and the
    // first field; after it each step is 27, a 15-high field plus its gap of 12. At scale 1 with
    // lTop at 80, lY goes 93, 128, 155, 182.
    int32_t lStep = 35;
    for (const char* pchCaption : vecCaptions)
    {
        lY += ulScale(lStep);
        lStep = 27;
        vCaption(cContext, cDirty, CXPRect{lLeft, lY, lRight, lY + ulScale(10)}, pchCaption, FLAGS_CENTRE_MIDDLE);
    }
    // lY is still the top of the last limiter caption, so the matrix box moves down by itself when
    // there are more captions. With the last one at 182, the box starts at 182 + 10 + 25 = 217, or
    // at 232 for type 208.
    const int32_t lMatrixTop = lY + ulScale(10) + ulScale(m_pcDevice->m_ulDeviceType == 208 ? 40 : 25);
    const CXPRect cMatrixBox{lLeft + ulScale(3), lMatrixTop, lRight - ulScale(3),
                             lMatrixTop + static_cast<int32_t>(ulNumInputs()) * ulScale(70) + ulScale(2)};
    if (bRectsMeet(cMatrixBox, cDirty))
        vInnerBox(cContext, cMatrixBox);
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
    {
        const int32_t lRow = ulScale(223) + static_cast<int32_t>(ulInput) * ulScale(66);
        vCaption(cContext, cDirty, CXPRect{lLeft + ulScale(2), lRow, lLeft + ulScale(11), lRow + ulScale(12)},
                 std::string(1, static_cast<char>('A' + ulInput)).c_str(), FLAGS_CENTRE_MIDDLE);
    }
    // The caption is tied to the thumb, whose height on the strip depends on the number of limiter
    // fields and matrix rows. "Delay" follows at a fixed 63 below, so it relies on the heights of
    // the thumb and the polarity button as well as on the gaps in vLayoutOutputStrip.
    const int32_t lEQ = m_acStrips[ulChannel].pcThumb->m_cRect.top - ulScale(10);
    vCaption(cContext, cDirty, CXPRect{lLeft, lEQ, lRight, lEQ + ulScale(10)}, "EQ", FLAGS_CENTRE_MIDDLE);
    vCaption(cContext, cDirty, CXPRect{lLeft, lEQ + ulScale(63), lRight, lEQ + ulScale(73)}, "Delay",
             FLAGS_CENTRE_MIDDLE);
}

void CHulControlPanel::vDrawEQPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Stops before m_acEQ is indexed when the selection lies outside the device's channels, which
    // includes a type with no channels at all.
    if (m_ulSelectedChannel >= ulNumChannels())
        return;
    const CEQChannel& cEQ = m_acEQ[m_ulSelectedChannel];
    const CXPRect& cGraph = cEQ.pcGraph->m_cRect;
    const int32_t lGroupTop = cGraph.bottom + ulScale(6);
    vBoxIfMet(cContext, cDirty, CXPRect{cGraph.left, lGroupTop, cGraph.right, m_lHeight - ulScale(6)}, vDarkBox, 5);
    const bool bInput = bIsInput(m_ulSelectedChannel);
    // Inputs have the HPF column and their bands; outputs have an LPF column as well.
    // vLayoutEQPage states the same difference as ulXoverColumns, 1 or 2, and the two must agree
    // or the boxes will not surround their fields.
    const uint32_t ulColumns = bInput ? INPUT_BANDS + 1 : OUTPUT_BANDS + 2;
    // The 20 matches lColumnsInset in the layout's rule. The division drops the remainder, so a
    // few units may stay free at the right.
    const int32_t lColumn = (m_lWidth - ulScale(20)) / static_cast<int32_t>(ulColumns);
    for (uint32_t ulColumn = 0; ulColumn < ulColumns; ++ulColumn)
    {
        const int32_t lLeft = ulScale(6) + static_cast<int32_t>(ulColumn) * lColumn;
        const CXPRect cBox{lLeft + ulScale(5), lGroupTop + ulScale(10), lLeft + lColumn - ulScale(5),
                           m_lHeight - ulScale(16)};
        vBoxIfMet(cContext, cDirty, cBox, vGreyBox, 3);
        const CXPRect cHeading{cBox.left + ulScale(5), cBox.top + ulScale(5), cBox.right - ulScale(5),
                               cBox.top + ulScale(20)};
        vSetPanelFontSize(12);
        // Column 0 is the HPF, and the last column is the LPF on outputs only. Since column 0 is
        // taken, a column's index is also its band number: column 1 shows "1". The single
        // character is right up to 9.
        if (ulColumn == 0)
            vCaption(cContext, cDirty, cHeading, "HPF", FLAGS_CENTRE_MIDDLE);
        else if (ulColumn == ulColumns - 1 && !bInput)
            vCaption(cContext, cDirty, cHeading, "LPF", FLAGS_CENTRE_MIDDLE);
        else
            vCaption(cContext, cDirty, cHeading, std::string(1, static_cast<char>('0' + ulColumn)).c_str(),
                     FLAGS_LEFT_MIDDLE);
    }
    vSetPanelFontSize(10);
    // Without a core there are no preferences to ask, and the caption stays "Q".
    const bool bBandwidth = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth;
    // The type button is narrow, so the caption is widened by 10 on both sides; it is lifted by 15
    // to stand above the button.
    auto fnType = [&](const CBaseControl* pcType)
    { vCaption(cContext, cDirty, cShifted(pcType, 0, -15, 10, 10), "Type", FLAGS_CENTRE_TOP); };
    // "Frequency" gets 10 more on both sides than the field itself, unlike the shorter "Gain" and
    // "Q", which fit the field's own width.
    auto fnFrequency = [&](const CBaseControl* pcField)
    {
        const CXPRect cAboveField = cOver(pcField);
        vCaption(cContext, cDirty,
                 CXPRect{cAboveField.left - ulScale(10), cAboveField.top, cAboveField.right + ulScale(10),
                         cAboveField.bottom},
                 "Frequency", FLAGS_CENTRE_MIDDLE);
    };
    for (const CEQBandControls& cBand : cEQ.vecBands)
    {
        fnType(cBand.pcType);
        vCaption(cContext, cDirty, cOver(cBand.pcGain), "Gain", FLAGS_CENTRE_MIDDLE);
        vCaption(cContext, cDirty, cOver(cBand.pcQ), bBandwidth ? "BW" : "Q", FLAGS_CENTRE_MIDDLE);
        fnFrequency(cBand.pcFreq);
    }
    fnType(cEQ.pcHPFType);
    fnFrequency(cEQ.pcHPFFreq);
    // pcLPFType is null for a channel without an LPF, and pcLPFFreq is used only when it is set.
    // The HPF controls are read untested above, so each channel must have them.
    if (cEQ.pcLPFType != nullptr)
    {
        fnType(cEQ.pcLPFType);
        fnFrequency(cEQ.pcLPFFreq);
    }
}

void CHulControlPanel::vDrawDEQPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect& cGraph = m_pcDEQGraph->m_cRect;
    const int32_t lGroupTop = cGraph.bottom + ulScale(6);
    vBoxIfMet(cContext, cDirty, CXPRect{cGraph.left, lGroupTop, cGraph.right, m_lHeight - ulScale(6)}, vDarkBox, 5);
    // Inputs and outputs have separate control sets laid out at the same places; the captions are
    // measured from the set that belongs to the selected channel.
    const auto& apcSet = m_pcDEQControls[bIsInput(m_ulSelectedChannel) ? DEQ_INPUT_SET : DEQ_OUTPUT_SET];
    // Two columns, one to a band. vLayoutDEQPage makes the same division, so a change in DEQ_BANDS
    // has to be followed in both.
    const int32_t lColumn = (m_lWidth - ulScale(20)) / 2;
    const bool bBandwidth = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth;
    for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
    {
        const int32_t lLeft = ulScale(6) + static_cast<int32_t>(ulBand) * lColumn;
        const CXPRect cBox{lLeft + ulScale(5), lGroupTop + ulScale(25), lLeft + lColumn - ulScale(5),
                           m_lHeight - ulScale(16)};
        vBoxIfMet(cContext, cDirty, cBox, vGreyBox, 3);
        vSetPanelFontSize(12);
        // The bands count from 0 and are shown from 1: band 0 gives "1".
        vCaption(
            cContext, cDirty,
            CXPRect{cBox.left + ulScale(5), cBox.top + ulScale(5), cBox.right - ulScale(5), cBox.top + ulScale(20)},
            std::string(1, static_cast<char>('1' + ulBand)).c_str(), FLAGS_CENTRE_MIDDLE);
        vSetPanelFontSize(10);
        auto fnControl = [&](EDEQKind eKind) { return apcSet[eKind][ulBand]; };
        // Captions on this page stand to the left of their fields, a copy of the field's rectangle
        // moved by 70. The longer words get 20 more on the right: at scale 1, a field from 200 to
        // 260 gives a caption from 130 to 210.
        vCaption(cContext, cDirty, cShifted(fnControl(DEQ_MAX_EFFECT), -70, 0, 0, 20), "Max Effect",
                 FLAGS_CENTRE_MIDDLE);
        vCaption(cContext, cDirty, cShifted(fnControl(DEQ_FREQUENCY), -70, 0, 0, 20), "Frequency", FLAGS_CENTRE_MIDDLE);
        vCaption(cContext, cDirty, cShifted(fnControl(DEQ_Q), -70, 0), bBandwidth ? "BW" : "Q", FLAGS_CENTRE_MIDDLE);
        for (const auto& [eKind, pchCaption] : {std::pair{DEQ_THRESHOLD, "Threshold"}, std::pair{DEQ_ATTACK, "Attack"},
                                                std::pair{DEQ_RELEASE, "Release"}, std::pair{DEQ_RATIO, "Ratio"}})
            vCaption(cContext, cDirty, cShifted(fnControl(eKind), -70, 0), pchCaption, FLAGS_CENTRE_MIDDLE);
        const CXPRect& cType = fnControl(DEQ_TYPE)->m_cRect;
        // The caption is moved 85 left and then given 100 more width, so its right edge ends 15
        // beyond the control's. At scale 1, {300, 50, 330, 90} becomes {215, 60, 345, 85}.
        vCaption(cContext, cDirty,
                 CXPRect{cType.left - ulScale(85), cType.top + ulScale(10), cType.right - ulScale(85) + ulScale(100),
                         cType.bottom - ulScale(5)},
                 "Filter Type", FLAGS_CENTRE_MIDDLE);
        vCaption(cContext, cDirty, cShifted(fnControl(DEQ_MODE), -40, 0), "Mode", FLAGS_CENTRE_MIDDLE);
    }
}
