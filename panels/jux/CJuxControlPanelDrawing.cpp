// The panel's paint: the static background of the dirty rectangle (colour, red frame, header, notice, model title,
// the boxes of the view tabs and the channel buttons, then the current page's frames and captions); the visible
// controls that meet it are drawn over it.
#include "panels/jux/CJuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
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
#include "devices/jux/CJuxDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/TextFitting.h"
#include "panels/EditorDrawing.h"
#include "platform/CGraphicsContext.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The components are alpha, red, green, blue, so 255, 255, 255, 0 is opaque yellow.
const CXPColour YELLOW{255, 255, 255, 0};
const CXPColour WHITE{255, 255, 255, 255};
// The same blue as the default that ulEQScaleColour falls back to, 0xFF009CBE; here it outlines
// boxes and writes the model title.
const CXPColour KOB_BLUE{255, 0x00, 0x9C, 0xBE};

// The caption the height above the control, over its width.
CXPRect cCaptionAbove(const CBaseControl* pcControl, int32_t lGap)
{
    return cAbove(pcControl->m_cRect, ulScale(lGap));
}

// The control's rectangle moved by the offsets and widened by the margin at each side.
CXPRect cMoved(const CXPRect& cRect, int32_t lDown, int32_t lMargin = 0)
{
    // Both distances are expected in scaled pixels, and a negative lDown moves up. Left 10, top
    // 50, right 60, bottom 65 with lDown -15 and lMargin 10 becomes 0, 35, 70, 50.
    return CXPRect{cRect.left - lMargin, cRect.top + lDown, cRect.right + lMargin, cRect.bottom + lDown};
}

// Where a caption sits over a field: a row's height above it, or two lower overlapping its top edge.
CXPRect cOver(const CBaseControl* pcControl, int32_t lOverlap, int32_t lMargin = 0)
{
    const CXPRect& cRect = pcControl->m_cRect;
    // The overlap and margin come in unscaled and are scaled here, but the height is measured on
    // the control and is scaled already. At scale 1 a field from 100 to 115 gives a caption from
    // 85 to 100, or from 87 to 102 with an overlap of 2.
    return cMoved(cRect, -(cRect.bottom - cRect.top) + ulScale(lOverlap), ulScale(lMargin));
}

// The model names under the logo; other types of these brands have none.
const char* pchModelTitle(uint32_t ulType)
{
    switch (ulType)
    {
    case 501:
        return "Jux 88";
    case 508:
        return "Jux 88N";
    case 506:
        return "NX-88";
    case 525:
        return "NX-48";
    default:
        // An empty string and not null, because vDrawHeader passes the result straight on as the
        // text to draw.
        return "";
    }
}

// The box round a row of buttons from the first to the last, 2 out at the sides and the top and 15 below the first.
CXPRect cRowBox(const CBaseControl* pcFirst, const CBaseControl* pcLast)
{
    // Top and bottom come from the first control and just the right edge from the last, so the two
    // must stand in one row. At scale 1, a first button of 10, 20, 40, 40 and a last one ending at
    // 200 give 8, 18, 202, 55.
    const CXPRect& cFirst = pcFirst->m_cRect;
    return CXPRect{cFirst.left - ulScale(2), cFirst.top - ulScale(2), pcLast->m_cRect.right + ulScale(2),
                   cFirst.bottom + ulScale(15)};
}
} // namespace

// Tells whether the dirty rectangle is exactly that of a live graph or meter on the current page,
// in which case vDrawPanel paints no background. The comparison is for equality: a rectangle
// covering two meters, or part of one, does not count and gets the full paint.
bool CJuxControlPanel::bIsRedrawShortcut(const CXPRect& cDirty) const
{
    // Looks through a range of slots for a control with the dirty rectangle. Null pointers are
    // skipped, as not every strip has each kind of meter.
    auto fnAny = [&](uint32_t ulFirst, uint32_t ulEnd, auto fnControl)
    {
        for (uint32_t ulSlot = ulFirst; ulSlot < ulEnd; ++ulSlot)
            if (const CBaseControl* pcControl = fnControl(ulSlot); pcControl != nullptr && pcControl->m_cRect == cDirty)
                return true;
        return false;
    };
    auto fnLevel = [this](uint32_t ulSlot) -> const CBaseControl* { return m_acStrips[ulSlot].pcLevelMeter; };
    auto fnGR = [this](uint32_t ulSlot) -> const CBaseControl* { return m_acStrips[ulSlot].pcGRMeter; };
    switch (m_ulCurrentPage)
    {
    case PAGE_EQ:
        // Slot 0's graph is the one compared, whichever channel is selected. Another slot's graph
        // gets the shortcut only while its rectangle is the same.
        return m_acEQ[0].pcGraph->m_cRect == cDirty;
    case PAGE_DEQ:
        return m_pcDEQGraph->m_cRect == cDirty;
    case PAGE_INPUTS:
    case PAGE_MIXER:
        // Only input slots are compared, also on the mixer. A dirty output meter there takes the
        // full paint.
        return fnAny(0, INPUT_SLOTS, fnLevel) ||
               fnAny(0, INPUT_SLOTS,
                     [this](uint32_t ulSlot) -> const CBaseControl* { return m_pcInputCompGraph[ulSlot]; });
    case PAGE_OUTPUTS:
        return fnAny(INPUT_SLOTS, SLOTS, fnLevel) || fnAny(INPUT_SLOTS, SLOTS, fnGR);
    case PAGE_MONITOR:
        // The monitor page has its own, second set of meters, so the pointers differ from those of
        // the strip pages although the values shown are the same.
        return fnAny(0, SLOTS,
                     [this](uint32_t ulSlot) -> const CBaseControl*
                     { return m_acStrips[ulSlot].pcSecondLevelMeter; }) ||
               fnAny(INPUT_SLOTS, SLOTS,
                     [this](uint32_t ulSlot) -> const CBaseControl* { return m_acStrips[ulSlot].pcSecondGRMeter; });
    default:
        return false;
    }
}

// Paints from the back to the front: ground, header, selector boxes, then the page. The device
// stays locked throughout, so names and states read by the page methods cannot change halfway
// through a paint.
void CJuxControlPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The communications thread writes what the panel reads here, under the device's mutex.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    // Leaves before the graphics state is saved, so each save below still has its restore.
    if (bIsRedrawShortcut(cDirty))
        return;
    cContext.vSaveState();
    // Without a core there is no global mute to ask for, and the panel is drawn as not muted.
    vDrawEditorBackground(cContext, cDirty, ulGetBackgroundColour(), m_pcCore != nullptr && m_pcCore->bIsGlobalMute(),
                          m_lWidth, m_lHeight);
    vDrawHeader(cContext, cDirty);
    vDrawSelectorFrames(cContext, cDirty);
    switch (m_ulCurrentPage)
    {
    case PAGE_INPUTS:
    case PAGE_OUTPUTS:
    case PAGE_MIXER:
    case PAGE_MONITOR:
        vDrawStripsPage(cContext, cDirty);
        break;
    case PAGE_EQ:
        vDrawEQPage(cContext, cDirty);
        break;
    case PAGE_DEQ:
        vDrawDEQPage(cContext, cDirty);
        break;
    case PAGE_MATRIX:
    case PAGE_NETWORK_IN:
        // Both matrix pages share a method; the flag picks the controls, the row count and the
        // names.
        vDrawMatrixPage(cContext, cDirty, m_ulCurrentPage == PAGE_NETWORK_IN);
        break;
    case PAGE_NETWORK_OUT:
        vDrawNetworkOutPage(cContext, cDirty);
        break;
    case PAGE_PRESETS:
        vDrawPresetsPage(cContext, cDirty);
        break;
    case PAGE_SYSTEM:
        vDrawSystemPage(cContext, cDirty);
        break;
    default:
        break;
    }
    cContext.vRestoreState();
}

// Paints the name box, the notice, the model title and the box round the view tabs. The name box
// and the model title are tested against the dirty rectangle here, while the notice is drawn on
// each pass without a test.
void CJuxControlPanel::vDrawHeader(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CJuxDevice& cDevice = *m_pcDevice;
    CXPRect cName = m_pcDeviceNameField->m_cRect;
    // The box ends 2 short of the field's own bottom edge. The notice's icon is placed from this
    // shortened rectangle too.
    cName.bottom -= ulScale(2);
    if (bRectsMeet(cName, cDirty))
    {
        vDarkBox(cContext, cName);
        CXPColour cOutline = KOB_BLUE;
        if (cDevice.bIsNuvDevice())
            cOutline = WHITE;
        else if (cDevice.bIsQovDevice())
            cOutline = CXPColour{255, 0xC1, 0x29, 0x78};
        vStrokeRoundedRect(cContext, cName, static_cast<uint32_t>(ulScale(5)), 1, cOutline);
    }
    // One notice at most, and only while the device is online. A fire alarm mute comes before a
    // firmware update, so with both present the update stays unannounced until the mute has ended.
    const char* pchNotice = nullptr;
    if (cDevice.m_bOnline)
    {
        if (cDevice.m_ulFireAlarmMute != 0)
            pchNotice = "Fire Alarm Mute";
        else if (m_pcDevice->bIsFirmwareUpdateAvailable())
            pchNotice = "Firmware Update Available";
    }
    if (pchNotice != nullptr)
    {
        const CXPImage* pcWarning = pcGetSharedImage(IMAGE_WARNING);
        // The icon's place is worked out before the image is tested, because the text ends at its
        // left edge. If the image is missing, the text still appears in the same position.
        const CXPRect cIcon = cNoticeIconRect(pcWarning, cName);
        if (pcWarning != nullptr)
            pcWarning->vDraw(cContext, cIcon);
        vDrawText(cContext, CXPRect{cIcon.left - ulScale(300), cIcon.top, cIcon.left, cIcon.bottom}, "Oxygen", 10,
                  pchNotice, FLAGS_RIGHT_MIDDLE, YELLOW);
    }
    const CXPRect& cLogo = m_pcLogoImage->m_cRect;
    // A strip 10 high directly under the logo. It depends on the logo's current rectangle, so it
    // follows the logo when the layout moves it.
    const CXPRect cModel{cLogo.left, cLogo.bottom, cLogo.right, cLogo.bottom + ulScale(10)};
    if ((cDevice.bIsKobDevice() || cDevice.bIsNuvDevice()) && bRectsMeet(cModel, cDirty))
    {
        vSetPanelFontSize(10);
        vDrawText(cContext, cModel, "Oxygen", 10, pchModelTitle(cDevice.m_ulDeviceType), FLAGS_LEFT_TOP,
                  cDevice.bIsKobDevice() ? KOB_BLUE : WHITE);
    }
    // The tabs stand in a different order on lettered models, so the ends of the row differ: Mixer
    // to Monitor there, Inputs to System otherwise. cRowBox needs the leftmost and rightmost
    // buttons, so a change to the tab layout has to be matched here.
    const CXPRect cView = bLettered() ? cRowBox(m_pcMixerTab, m_pcMonitorTab) : cRowBox(m_pcInputsTab, m_pcSystemTab);
    vDrawLabelledBox(cContext, cView, cDirty, m_cPanelFont, "View");
}

// Draws the boxes round the channel buttons, which exist on the EQ and dynamic EQ pages. Inputs
// are framed on both pages, outputs on the EQ page alone.
void CJuxControlPanel::vDrawSelectorFrames(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (m_ulCurrentPage != PAGE_EQ && m_ulCurrentPage != PAGE_DEQ)
        return;
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulOutputs = ulNumOutputs();
    const bool bEQ = m_ulCurrentPage == PAGE_EQ;
    // The count is tested before the last strip is looked up: with no inputs, ulInputs - 1 would
    // wrap round to the largest unsigned number and index far outside the array.
    const CXPRect cInputs =
        ulInputs > 0 ? cRowBox(m_acStrips[0].pcSelect, m_acStrips[ulInputs - 1].pcSelect) : CXPRect{};
    // Each page has its own view right for the inputs, so the frame can be missing on one page and
    // present on the other.
    if (ulInputs > 0 && !bIsViewRestricted(bEQ ? VIEW_INPUT_EQ : VIEW_INPUT_DEQ))
        vDrawLabelledBox(cContext, cInputs, cDirty, m_cPanelFont, "Inputs");
    if (bEQ && ulOutputs > 0 && !bIsViewRestricted(VIEW_OUTPUT_EQ))
        vDrawLabelledBox(cContext,
                         cRowBox(m_acStrips[INPUT_SLOTS].pcSelect, m_acStrips[INPUT_SLOTS + ulOutputs - 1].pcSelect),
                         cDirty, m_cPanelFont, "Outputs");
    // The box left of the channel buttons, as high as the output row's.
    const CXPRect& cFirstOutput = m_acStrips[INPUT_SLOTS].pcSelect->m_cRect;
    // The margins of 2 above and 15 below repeat those of cRowBox, which is what makes this box
    // line up with the output row. Change them together.
    const CXPRect cLead{ulScale(6), cFirstOutput.top - ulScale(2), cInputs.left - ulScale(10),
                        cFirstOutput.bottom + ulScale(15)};
    if (bRectsMeet(cLead, cDirty))
        vDarkBox(cContext, cLead);
}

void CJuxControlPanel::vCaption(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cRect,
                                const CXPString& strText, int32_t lFlags)
{
    // The test saves drawing text that lies outside the dirty rectangle. The text takes the panel
    // font as last set, so callers choose the size before they call.
    if (bRectsMeet(cRect, cDirty))
        vDrawPanelText(cContext, cRect, strText, lFlags);
}

void CJuxControlPanel::vName(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cRect,
                             const CXPString& strName, int32_t lFlags)
{
    // The same test as vCaption, but for names that come from the device; these go through
    // vDrawPanelName instead of the plain text call.
    if (bRectsMeet(cRect, cDirty))
        vDrawPanelName(cContext, cRect, strName, lFlags);
}

// Serves four pages. Inputs and outputs pages show one kind across the full width; mixer and
// monitor put both kinds side by side, inputs left. Frames and labels are worked out from the
// pitch, most captions from the controls' own rectangles.
void CJuxControlPanel::vDrawStripsPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const auto ulInputs = ulNumInputs();
    const auto ulOutputs = ulNumOutputs();
    // Both counts are divisors of the pitch below, so a model without either kind of channel gets
    // no strips at all.
    if (ulInputs == 0 || ulOutputs == 0)
        return;
    const bool bInputs = m_ulCurrentPage != PAGE_OUTPUTS;
    const bool bOutputs = m_ulCurrentPage != PAGE_INPUTS;
    const bool bSideBySide = m_ulCurrentPage == PAGE_MIXER || m_ulCurrentPage == PAGE_MONITOR;
    // Whole pixels per strip, with the remainder left over at the right. At scale 1 and a width of
    // 1012, eight strips with a margin of 12 get 1000 / 8 = 125 each; twelve with a margin of 20
    // get 992 / 12 = 82.
    const auto fnPitch = [this](int32_t lMargin, uint32_t ulCount)
    { return static_cast<int32_t>(static_cast<uint32_t>(m_lWidth - ulScale(lMargin)) / ulCount); };
    const int32_t lInputPitch = bSideBySide ? fnPitch(20, ulInputs + ulOutputs) : fnPitch(12, ulInputs);
    const int32_t lOutputPitch = bSideBySide ? lInputPitch : fnPitch(12, ulOutputs);
    const int32_t lBottom = m_lHeight - ulScale(6);
    const CXPColour cOutline = m_pcDevice->bIsQovDevice() || m_pcDevice->bIsNuvDevice() ? WHITE : KOB_BLUE;
    auto fnStripFrame = [&](const CXPRect& cStrip, float fGrey)
    {
        if (!bRectsMeet(cStrip, cDirty))
            return;
        vFillRoundedRectRGBA(cContext, cStrip, static_cast<uint32_t>(ulScale(5)), fGrey, fGrey, fGrey, 0.5f);
        vStrokeRoundedRect(cContext, cStrip, static_cast<uint32_t>(ulScale(5)), 1, WHITE);
    };
    // Writes the strip's letter or number at size 9 and then sets size 8. The captions that follow
    // rely on that 8, so the label has to be drawn before them.
    auto fnLabel = [&](int32_t lLeft, int32_t lRight, const std::string& strLabel)
    {
        vSetPanelFontSize(9);
        vCaption(cContext, cDirty, CXPRect{lLeft + ulScale(3), ulScale(71), lRight - ulScale(3), ulScale(83)},
                 strLabel.c_str(), FLAGS_CENTRE_MIDDLE);
        vSetPanelFontSize(8);
    };
    // A caption of lLines lines, 10 apart, from lTop.
    auto fnBelowLabel = [&](int32_t lLeft, int32_t lRight, int32_t lTop, const char* pchText, int32_t lLines = 1)
    {
        vCaption(cContext, cDirty,
                 CXPRect{lLeft + ulScale(3), ulScale(lTop), lRight - ulScale(3), ulScale(lTop + 10 * lLines)}, pchText,
                 FLAGS_CENTRE_MIDDLE);
    };
    // The two captions have separate conditions, since a view restriction can hide one control and
    // leave the other. Both are placed from the strip's controls and move with them.
    auto fnEQAndDelay = [&](uint32_t ulSlot, bool bEQ, bool bDelay, int32_t lEQFlags)
    {
        if (bEQ)
            vCaption(cContext, cDirty, cCaptionAbove(m_acStrips[ulSlot].pcThumb, 10), "EQ", lEQFlags);
        if (bDelay)
            vCaption(cContext, cDirty, cCaptionAbove(m_acStrips[ulSlot].pcDelay, 12), "Delay", FLAGS_CENTRE_MIDDLE);
    };
    const bool bMonitor = m_ulCurrentPage == PAGE_MONITOR;
    // With bInputs false the loop ends before its first pass, which is how the outputs page skips
    // the inputs.
    for (uint32_t ulInput = 0; bInputs && ulInput < ulInputs; ++ulInput)
    {
        const int32_t lLeft = ulScale(6) + lInputPitch * static_cast<int32_t>(ulInput);
        const int32_t lRight = lLeft + lInputPitch;
        fnStripFrame(CXPRect{lLeft + ulScale(3), ulScale(70), lRight - ulScale(3), lBottom}, 0.1f);
        if (!bMonitor)
        {
            // The box ends 10 below the last compressor field of slot 0, the knee. All strips use
            // slot 0's field, so their boxes end at one height.
            const CXPRect cBox{lLeft + ulScale(6), ulScale(80), lRight - ulScale(6),
                               m_pcInputCompFields[0].back()->m_cRect.bottom + ulScale(10)};
            if (bRectsMeet(cBox, cDirty))
                vGreyBox(cContext, cBox, 3);
        }
        // Inputs are lettered from A, so the third input, index 2, is "C".
        fnLabel(lLeft, lRight, std::string(1, static_cast<char>('A' + ulInput)));
        if (!bMonitor)
        {
            fnBelowLabel(lLeft, lRight, 88, "Compressor");
            constexpr std::array<const char*, COMPRESSOR_FIELDS> CAPTIONS = {"Threshold", "Attack", "Release", "Ratio",
                                                                             "Knee"};
            // The restriction is part of the loop's condition: when the compressor is hidden no
            // caption is drawn, although the heading above still is.
            for (uint32_t ulField = 0; ulField < COMPRESSOR_FIELDS && !bIsViewRestricted(VIEW_INPUT_COMPRESSOR);
                 ++ulField)
                vCaption(cContext, cDirty, cMoved(m_pcInputCompFields[ulInput][ulField]->m_cRect, -ulScale(15)),
                         CAPTIONS[ulField], FLAGS_CENTRE_MIDDLE);
        }
        fnEQAndDelay(ulInput, !bIsViewRestricted(VIEW_INPUT_EQ), !bIsViewRestricted(VIEW_INPUT_DELAY),
                     bMonitor ? FLAGS_CENTRE_TOP : FLAGS_CENTRE_MIDDLE);
    }
    const bool bLimiters = !bIsViewRestricted(VIEW_OUTPUT_LIMITERS);
    const bool bOutputDelay = !bIsViewRestricted(VIEW_OUTPUT_DELAY);
    // Side by side, outputs begin 8 further right than the input pitch alone would put them. With
    // 6 at the left, this gap of 8 and 6 at the right make up the margin of 20 taken off in the
    // pitch above.
    const int32_t lOutputOrigin = bSideBySide ? ulScale(14) + lInputPitch * static_cast<int32_t>(ulInputs) : ulScale(6);
    for (uint32_t ulOutput = 0; bOutputs && ulOutput < ulOutputs; ++ulOutput)
    {
        const uint32_t ulSlot = INPUT_SLOTS + ulOutput;
        const int32_t lLeft = lOutputOrigin + lOutputPitch * static_cast<int32_t>(ulOutput);
        const int32_t lRight = lLeft + lOutputPitch;
        const CXPRect cStrip{lLeft + ulScale(3), ulScale(70), lRight - ulScale(3), lBottom};
        // The outputs page gets an outline in the brand's colour and a box of fixed height; the
        // side-by-side pages get a light filled frame that sets outputs apart from the dark input
        // strips.
        if (!bSideBySide)
        {
            if (bRectsMeet(cStrip, cDirty))
                vStrokeRoundedRect(cContext, cStrip, static_cast<uint32_t>(ulScale(5)), 1, cOutline);
            const CXPRect cBox{lLeft + ulScale(6), ulScale(82), lRight - ulScale(6), ulScale(290)};
            if (bRectsMeet(cBox, cDirty))
                vGreyBox(cContext, cBox, 5);
        }
        else
        {
            fnStripFrame(cStrip, 0.8f);
            // The height grows with the number of inputs, 70 for each: with four inputs the box
            // ends at 72 + 280 = 352 at scale 1. The two parts are scaled separately, so rounding
            // can differ by a pixel from scaling the sum.
            const CXPRect cBox{lLeft + ulScale(6), ulScale(80), lRight - ulScale(6),
                               ulScale(72) + ulScale(70) * static_cast<int32_t>(ulInputs)};
            if (!bMonitor && bRectsMeet(cBox, cDirty))
                vFillRoundedRectRGBA(cContext, cBox, static_cast<uint32_t>(ulScale(3)), 0.1f, 0.1f, 0.1f, 0.3f);
        }
        // Lettered models letter their outputs on the mixer.
        fnLabel(lLeft, lRight,
                m_ulCurrentPage == PAGE_MIXER && bLettered() ? std::string(1, static_cast<char>('A' + ulOutput))
                                                             : std::to_string(ulOutput + 1));
        if (bLimiters)
        {
            fnBelowLabel(lLeft, lRight, bSideBySide ? 88 : 85, "Limiter");
            if (bMonitor)
                fnBelowLabel(lLeft, lRight, 98, "Threshold");
            else
            {
                // Each caption's top below the previous one's; a clip caption reads as two lines 10 apart, "Clip"
                // 10 above that top, so that the lines move together.
                const std::array<std::pair<const char*, bool>, 5> acCaptions = {{{"Threshold", false},
                                                                                 {"Attack", false},
                                                                                 {"Release", false},
                                                                                 {"Clip\nThreshold", true},
                                                                                 {"Clip\nRelease", true}}};
                // Steps are added up, so changing one moves all captions after it. Side by side
                // the tops are 88 + 60 = 148, then 183, 218, 268 and 308; on the outputs page 85 +
                // 35 = 120, then 148, 178, 218 and 258. The clip captions start 10 higher, so the
                // first of them covers 258 to 278 side by side.
                const std::array<int32_t, 5> alSteps = bSideBySide ? std::array<int32_t, 5>{60, 35, 35, 50, 40}
                                                                   : std::array<int32_t, 5>{35, 28, 30, 40, 40};
                // The sum starts from the same height as the "Limiter" heading above, so the two
                // have to be changed together.
                int32_t lTop = bSideBySide ? 88 : 85;
                for (size_t ulCaption = 0; ulCaption < acCaptions.size(); ++ulCaption)
                {
                    lTop += alSteps[ulCaption];
                    if (acCaptions[ulCaption].second)
                        fnBelowLabel(lLeft, lRight, lTop - 10, acCaptions[ulCaption].first, 2);
                    else
                        fnBelowLabel(lLeft, lRight, lTop, acCaptions[ulCaption].first);
                }
            }
        }
        fnEQAndDelay(ulSlot, !bIsViewRestricted(VIEW_OUTPUT_EQ), bOutputDelay, FLAGS_CENTRE_MIDDLE);
        // The field is shown on the EQ page as well, but vDrawEQPage writes its own caption there.
        // Reading pcOffsetGain is possible because this loop stops at the model's outputs, the
        // ones vCreateEQPage made.
        if (m_ulCurrentPage == PAGE_OUTPUTS && bOutputDelay)
            vCaption(cContext, cDirty, cCaptionAbove(m_acEQ[ulSlot].pcOffsetGain, 12), "Offset Gain",
                     FLAGS_CENTRE_MIDDLE);
    }
}

// Draws the band area under the graph: a dark frame with the bypass and offset captions, then one
// grey box per filter column with its captions.
void CJuxControlPanel::vDrawEQPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const bool bOutput = m_ulSelectedChannel >= INPUT_SLOTS;
    // The first slot of the selected kind gives all positions, whichever channel is selected. This
    // holds as long as the channels of one kind are laid out alike.
    const CEQChannel& cEQ = m_acEQ[bOutput ? INPUT_SLOTS : 0];
    // Output channels are made only up to the model's count, so a model without outputs has no
    // graph here and nothing to measure from.
    if (cEQ.pcGraph == nullptr)
        return;
    vSetPanelFontSize(10);
    const CXPRect cFrame{cEQ.pcGraph->m_cRect.left, cEQ.pcGraph->m_cRect.bottom, cEQ.pcGraph->m_cRect.right,
                         m_lHeight - ulScale(6)};
    if (bRectsMeet(cFrame, cDirty))
    {
        vDarkBox(cContext, cFrame);
        const CXPRect& cBypass = cEQ.pcBypassAll->m_cRect;
        const int32_t lWidth = cBypass.right - cBypass.left;
        // Makes room for the caption to the left of the button. With a button 15 wide from 500 to
        // 515, the grey box runs from 440 to 515 and the caption from 440 to 485.
        const CXPRect cGrey{cBypass.left - lWidth - ulScale(45), cBypass.top, cBypass.right, cBypass.bottom};
        vGreyBox(cContext, cGrey, 3);
        {
            // The caption stays on its grey ground.
            const CTextKeepOut cOnGrey(vecShownControlRects(), cGrey);
            vDrawPanelText(
                cContext,
                CXPRect{cBypass.left - lWidth - ulScale(45), cBypass.top, cBypass.left - ulScale(15), cBypass.bottom},
                "Bypass All EQ", FLAGS_RIGHT_MIDDLE);
        }
        if (bOutput)
        {
            const CXPRect& cOffset = cEQ.pcOffsetGain->m_cRect;
            vDrawPanelText(cContext,
                           CXPRect{cOffset.left - (cOffset.right - cOffset.left) - ulScale(55),
                                   cOffset.top - ulScale(2), cOffset.left - ulScale(5), cOffset.bottom - ulScale(2)},
                           "Offset Gain", FLAGS_RIGHT_MIDDLE);
        }
    }
    // The preference changes just the caption between "BW" and "Q"; without a core it reads "Q".
    const bool bBandwidth = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth;
    const auto ulBands = static_cast<uint32_t>(cEQ.vecBands.size());
    // Column 0 is the high-pass, columns 1 to ulBands are the bands, and outputs have the low-pass
    // after them. With six bands an input has 7 columns and an output 8, the last being column 7.
    const uint32_t ulColumns = ulBands + (bOutput ? 2 : 1);
    const int32_t lColumn = (m_lWidth - ulScale(12)) / static_cast<int32_t>(ulColumns);
    const char* pchFreq = bOutput ? "Freq" : "Frequency";
    auto fnType = [&](const CBaseControl* pcType)
    { vCaption(cContext, cDirty, cMoved(pcType->m_cRect, -ulScale(15), ulScale(10)), "Type", FLAGS_CENTRE_TOP); };
    for (uint32_t ulColumn = 0; ulColumn < ulColumns; ++ulColumn)
    {
        const int32_t lLeft = ulScale(6) + static_cast<int32_t>(ulColumn) * lColumn;
        const CXPRect cBox{lLeft + ulScale(5), cFrame.top + ulScale(26), lLeft + lColumn - ulScale(5),
                           m_lHeight - ulScale(11)};
        if (bRectsMeet(cBox, cDirty))
        {
            vGreyBox(cContext, cBox, 3);
            // The column number is also the band's number, as the high-pass takes column 0; the
            // two filters at the ends replace it by their names.
            std::string strHeading = std::to_string(ulColumn);
            if (ulColumn == 0)
                strHeading = "HPF";
            else if (ulColumn > ulBands)
                strHeading = "LPF";
            vCaption(cContext, cDirty, CXPRect{cBox.left, cBox.top, cBox.right, cBox.top + ulScale(12)},
                     strHeading.c_str(), FLAGS_CENTRE_MIDDLE);
        }
        if (ulColumn == 0 || ulColumn > ulBands)
        {
            const bool bHigh = ulColumn == 0;
            fnType(bHigh ? cEQ.pcHPFType : cEQ.pcLPFType);
            // The filter columns have no gain and no Q, so only type and frequency are captioned.
            // The continue below also keeps ulColumn - 1 from being used as an index, which in
            // column 0 would wrap and in the low-pass column would lie past the last band.
            vCaption(cContext, cDirty, cOver(bHigh ? cEQ.pcHPFFreq : cEQ.pcLPFFreq, 0, 10), pchFreq,
                     FLAGS_CENTRE_MIDDLE);
            continue;
        }
        // Columns run one ahead of the bands because of the high-pass, so column 1 is vecBands[0].
        const CEQBandControls& cBand = cEQ.vecBands[ulColumn - 1];
        fnType(cBand.pcType);
        vCaption(cContext, cDirty, cOver(cBand.pcGain, 0), "Gain", FLAGS_CENTRE_MIDDLE);
        vCaption(cContext, cDirty, cOver(cBand.pcQ, 0), bBandwidth ? "BW" : "Q", FLAGS_CENTRE_MIDDLE);
        vCaption(cContext, cDirty, cOver(cBand.pcFreq, 0, 10), pchFreq, FLAGS_CENTRE_MIDDLE);
    }
}

void CJuxControlPanel::vDrawDEQPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect& cGraph = m_pcDEQGraph->m_cRect;
    const CXPRect cFrame{cGraph.left, cGraph.bottom + ulScale(6), cGraph.right, m_lHeight - ulScale(6)};
    if (bRectsMeet(cFrame, cDirty))
        vDarkBox(cContext, cFrame);
    // The dynamic EQ is there for inputs only. With an output selected the page keeps its empty
    // dark frame and gets no bands.
    if (m_ulSelectedChannel >= INPUT_SLOTS)
        return;
    const bool bBandwidth = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth;
    // Each band takes half the width, less a margin of 20 in total, so the layout is made for two
    // bands next to each other.
    const int32_t lHalf = (m_lWidth - ulScale(20)) / 2;
    for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
    {
        auto fnControl = [&](EDEQKind eKind) { return m_pcDEQBandControls[eKind][ulBand]; };
        const int32_t lLeft = ulScale(6) + static_cast<int32_t>(ulBand) * lHalf;
        const CXPRect cBox{lLeft + ulScale(5), cFrame.top + ulScale(25), lLeft + lHalf - ulScale(5),
                           m_lHeight - ulScale(16)};
        if (bRectsMeet(cBox, cDirty))
        {
            vGreyBox(cContext, cBox, 3);
            vSetPanelFontSize(12);
            vDrawPanelText(
                cContext,
                CXPRect{cBox.left + ulScale(5), cBox.top + ulScale(5), cBox.left + ulScale(20), cBox.top + ulScale(20)},
                std::to_string(ulBand + 1).c_str(), FLAGS_CENTRE_MIDDLE);
        }
        // Set outside the test above, because the band number leaves size 12 behind and the
        // captions need 8 whether or not the box was painted.
        vSetPanelFontSize(8);
        // The gain of a dynamic band is the limit of what it may add or take away, hence a caption
        // other than "Gain".
        vCaption(cContext, cDirty, cOver(fnControl(DEQ_GAIN), 2, 10), "Max Effect", FLAGS_CENTRE_MIDDLE);
        vCaption(cContext, cDirty, cOver(fnControl(DEQ_Q), 2), bBandwidth ? "BW" : "Q", FLAGS_CENTRE_MIDDLE);
        vCaption(cContext, cDirty, cOver(fnControl(DEQ_FREQUENCY), 2, 10), "Frequency", FLAGS_CENTRE_MIDDLE);
        for (const auto& [eKind, pchCaption] : {std::pair{DEQ_THRESHOLD, "Threshold"}, std::pair{DEQ_ATTACK, "Attack"},
                                                std::pair{DEQ_RELEASE, "Release"}, std::pair{DEQ_RATIO, "Ratio"}})
            vCaption(cContext, cDirty, cOver(fnControl(eKind), 2), pchCaption, FLAGS_CENTRE_MIDDLE);
        const CXPRect& cType = fnControl(DEQ_TYPE)->m_cRect;
        const int32_t lWidth = cType.right - cType.left;
        // Splits the button's height in two for a caption of two lines. For a button from 100 to
        // 130 the middle is 115: "Filter" gets 100 to 115 and "Type" 116 to 2 * 115 + 1 - 100 =
        // 131, both 15 high.
        const int32_t lMiddle = cType.bottom - (cType.bottom - cType.top) / 2;
        if (bRectsMeet(CXPRect{cType.left - lWidth, cType.top, cType.left, cType.bottom}, cDirty))
        {
            vDrawPanelText(cContext, CXPRect{cType.left - lWidth, cType.top, cType.left, lMiddle}, "Filter",
                           FLAGS_LEFT_MIDDLE);
            vDrawPanelText(cContext, CXPRect{cType.left - lWidth, lMiddle + 1, cType.left, 2 * lMiddle + 1 - cType.top},
                           "Type", FLAGS_LEFT_MIDDLE);
        }
        vCaption(cContext, cDirty, cOver(fnControl(DEQ_MODE), 1), "Mode", FLAGS_CENTRE_MIDDLE);
    }
}

// Draws the frame and name of each output column, the name of each source row and the titles at
// the top and side. The knobs and fields are controls of their own; their rectangles give the
// rows' positions.
void CJuxControlPanel::vDrawMatrixPage(CGraphicsContext& cContext, const CXPRect& cDirty, bool bNetwork)
{
    const uint32_t ulOutputs = ulNumOutputs();
    const uint32_t ulRows = bNetwork ? NETWORK_INPUTS : ulNumInputs();
    // Protects the division by the number of outputs and the index ulRows - 1 further down, which
    // would wrap at zero rows.
    if (ulOutputs == 0 || ulRows == 0)
        return;
    const auto& apcKnobs = bNetwork ? m_pcNetworkMatrixKnob : m_pcMatrixKnob;
    const auto& apcFields = bNetwork ? m_pcNetworkMatrixField : m_pcMatrixField;
    const int32_t lColumn = (m_lWidth - ulScale(120)) / static_cast<int32_t>(ulOutputs);
    const int32_t lGrid = ulScale(114);
    const CXPColour cOutline = m_pcDevice->bIsQovDevice() || m_pcDevice->bIsNuvDevice() ? WHITE : KOB_BLUE;
    vSetPanelFontSize(10);
    for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
    {
        const int32_t lLeft = lGrid + static_cast<int32_t>(ulOutput) * lColumn;
        // The frame starts at a fixed height but ends 5 below the last row's field, so it follows
        // the number of rows.
        const CXPRect cBox{lLeft + ulScale(3), ulScale(106), lLeft + lColumn - ulScale(3),
                           apcFields[ulRows - 1][ulOutput]->m_cRect.bottom + ulScale(5)};
        if (bRectsMeet(cBox, cDirty))
            vStrokeRoundedRect(cContext, cBox, static_cast<uint32_t>(ulScale(5)), 1, cOutline);
        vName(cContext, cDirty, CXPRect{cBox.left, ulScale(86), cBox.right, ulScale(103)},
              m_pcDevice->strGetChannelName(INPUT_SLOTS + ulOutput), FLAGS_CENTRE_MIDDLE);
    }
    vSetPanelFontSize(12);
    vCaption(cContext, cDirty, CXPRect{lGrid, ulScale(60), lGrid + 8 * lColumn, ulScale(86)}, "Output Channels",
             FLAGS_CENTRE_MIDDLE);
    for (uint32_t ulRow = 0; ulRow < ulRows; ++ulRow)
    {
        const CXPRect& cKnob = apcKnobs[ulRow][0]->m_cRect;
        const CXPRect& cField = apcFields[ulRow][0]->m_cRect;
        // Half of the knob's and field's heights together, measured from the knob's top. A knob
        // from 100 to 134 and a field 15 high give 100 + 49 / 2 = 124, the centre of the pair when
        // the field follows directly under the knob.
        const int32_t lMiddle = cKnob.top + (cKnob.bottom + cField.bottom - cKnob.top - cField.top) / 2;
        const CXPString strName =
            bNetwork ? CXPString(m_pcDevice->m_strNetworkInputNames[ulRow]) : m_pcDevice->strGetChannelName(ulRow);
        vName(cContext, cDirty, CXPRect{ulScale(44), lMiddle - ulScale(40), lGrid, lMiddle + ulScale(40)}, strName,
              FLAGS_RIGHT_MIDDLE);
    }
    const int32_t lMiddle = (apcKnobs[0][0]->m_cRect.top + apcFields[ulRows - 1][0]->m_cRect.bottom) / 2;
    const int32_t lX = ulScale(bNetwork ? 44 : 39);
    // The rectangle is a mere point where the text begins, and at 270 degrees the text runs
    // upwards from it. The start therefore lies below the middle, by 70 for the longer title and
    // 40 for the shorter, to bring the title roughly to the centre.
    const int32_t lY = lMiddle + ulScale(bNetwork ? 70 : 40);
    vDrawRotatedText(cContext, CXPRect{lX, lY, lX, lY}, m_cPanelFont.strName, 12,
                     bNetwork ? "Network Input Channels" : "Input Channels", FLAGS_LEFT_TOP, m_cPanelFont.cColour, 270);
    if (bNetwork)
        vDrawDanteLogo(cContext, lMiddle);
}

void CJuxControlPanel::vDrawDanteLogo(CGraphicsContext& cContext, int32_t lMiddle)
{
    const CXPImage* pcLogo = pcGetSharedImage(IMAGE_DANTE_LOGO);
    if (pcLogo == nullptr)
        return;
    const auto lWidth = ulScale(static_cast<int32_t>(pcLogo->ulGetWidth()));
    const auto lHeight = ulScale(static_cast<int32_t>(pcLogo->ulGetHeight()));
    // Drawn at a quarter of the image's size: the width is divided by four, and an eighth of the
    // height goes to each side of lMiddle. An image of 160 by 80 covers 40 by 20 at scale 1.
    pcLogo->vDraw(cContext,
                  CXPRect{ulScale(11), lMiddle - lHeight / 8, ulScale(11) + lWidth / 4, lMiddle + lHeight / 8});
}

// Names the rows from the device's network output names and puts headings over the columns. All
// positions come from the controls, with row 0 standing for its columns.
void CJuxControlPanel::vDrawNetworkOutPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const auto& apcFirst = m_pcNetworkOutModeCheckBox[0];
    vSetPanelFontSize(12);
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const CXPRect& cBox = m_pcNetworkOutModeCheckBox[ulOutput][0]->m_cRect;
        vName(cContext, cDirty,
              CXPRect{ulScale(50), cBox.top - ulScale(10), cBox.left - ulScale(15), cBox.bottom + ulScale(12)},
              m_pcDevice->m_strNetworkOutputNames[ulOutput], FLAGS_RIGHT_MIDDLE);
    }
    vSetPanelFontSize(10);
    const std::array<std::pair<const CBaseControl*, std::vector<const char*>>, 4> acHeadings = {
        {{apcFirst[0], {"Input", "Post", "Processing"}},
         {apcFirst[1], {"Matrix", "Output"}},
         {apcFirst[2], {"Output", "Post", "Processing"}},
         {m_pcNetworkOutSourceCombo[0], {"Channel"}}}};
    for (const auto& [pcControl, vecLines] : acHeadings)
    {
        const CXPRect& cRect = pcControl->m_cRect;
        // The gap grows by 12 for each line, so headings of different length end level. Three
        // lines start 50 above the control, two 38 and one 26, and the last line of each starts at
        // 26.
        const int32_t lGap = static_cast<int32_t>(vecLines.size()) * 12 + 14;
        const CXPRect cHeading{cRect.left - ulScale(60), cRect.top - ulScale(lGap), cRect.right + ulScale(60),
                               cRect.top - ulScale(5)};
        if (!bRectsMeet(cHeading, cDirty))
            continue;
        for (size_t ulLine = 0; ulLine < vecLines.size(); ++ulLine)
            vDrawPanelText(cContext, cMoved(cHeading, ulScale(12) * static_cast<int32_t>(ulLine)), vecLines[ulLine],
                           FLAGS_CENTRE_TOP);
    }
    // Halfway between the top of the first row and the bottom of the last one made, counted with
    // NETWORK_OUTPUTS and not with the model's outputs.
    const int32_t lMiddle =
        (m_pcNetworkOutModeCheckBox[NETWORK_OUTPUTS - 1][0]->m_cRect.bottom + apcFirst[0]->m_cRect.top) / 2;
    const int32_t lY = lMiddle + ulScale(70);
    vDrawRotatedText(cContext, CXPRect{ulScale(44), lY, ulScale(44), lY}, m_cPanelFont.strName, 12,
                     "Network Output Channels", FLAGS_LEFT_TOP, m_cPanelFont.cColour, 270);
    vDrawDanteLogo(cContext, lMiddle);
    vSetPanelFontSize(12);
    // Spans the first to the third mode box, the three choices of source; the channel list to
    // their side has its own heading.
    vCaption(cContext, cDirty, CXPRect{apcFirst[0]->m_cRect.left, ulScale(70), apcFirst[2]->m_cRect.right, ulScale(90)},
             "Source", FLAGS_CENTRE_MIDDLE);
}

// Draws the preset list's frame with its slanted-up column headings on the left, and the two file
// boxes on the right.
void CJuxControlPanel::vDrawPresetsPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect cPresets{ulScale(6), ulScale(70), ulScale(406), m_lHeight - ulScale(6)};
    if (bRectsMeet(cPresets, cDirty))
    {
        vDarkBox(cContext, cPresets);
        vSetPanelFontSize(12);
        vDrawPanelText(cContext, CXPRect{ulScale(11), ulScale(75), ulScale(386), ulScale(92)}, "Presets",
                       FLAGS_LEFT_TOP);
        const CXPRect& cList = m_cPresets.pcList->m_cRect;
        // A scroll bar takes 15 from the right of the list and pushes the columns left, so the
        // headings have to move by the same amount.
        const int32_t lRight = cList.right - (m_cPresets.pcList->bNeedsScrollBar() ? ulScale(15) : 0);
        const int32_t lY = cList.top - ulScale(2);
        int32_t lOffset = 47;
        // The headings stand 14 apart, counted from the right edge: offsets 47, 33, 19 and 5. Each
        // is turned by 270 degrees and runs upwards from just above the list.
        for (const char* pchHeading : {"Mute On Recall", "Recall Inputs", "Recall Matrix", "Recall Outputs"})
        {
            const int32_t lX = lRight - ulScale(lOffset);
            lOffset -= 14;
            vDrawRotatedText(cContext, CXPRect{lX, lY, lX, lY}, m_cPanelFont.strName, 9, pchHeading, FLAGS_LEFT_TOP,
                             m_cPanelFont.cColour, 270);
        }
    }
    vSetPanelFontSize(9);
    // Two boxes of the same size, 80 high: the first from 70 to 150, the second from 156 to 236,
    // leaving a gap of 6 at scale 1.
    for (const auto& [lTop, pchTitle] : {std::pair{70, "Current Settings"}, std::pair{156, "Preset Library"}})
    {
        const CXPRect cBox{ulScale(412), ulScale(lTop), m_lWidth - ulScale(6), ulScale(lTop + 80)};
        if (bRectsMeet(cBox, cDirty))
            vDarkBox(cContext, cBox);
        vCaption(cContext, cDirty, CXPRect{ulScale(417), ulScale(lTop + 5), m_lWidth - ulScale(26), ulScale(lTop + 22)},
                 pchTitle, FLAGS_LEFT_TOP);
    }
}

// Draws the information box from the device's text, then the captions of the firmware, contact and
// network controls. After the box, captions are drawn here without a test of their own;
// vDrawNetworkLabels is handed the dirty rectangle.
void CJuxControlPanel::vDrawSystemPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect cInformation{ulScale(6), ulScale(70), ulScale(406), ulScale(330)};
    if (bRectsMeet(cInformation, cDirty))
    {
        vDarkBox(cContext, cInformation);
        vSetPanelFontSize(12);
        vDrawPanelText(cContext, CXPRect{ulScale(11), ulScale(75), ulScale(386), ulScale(92)}, "Information",
                       FLAGS_LEFT_MIDDLE);
        vSetPanelFontSize(10);
        int32_t lTop = ulScale(105);
        // Lines are set 15 apart in rectangles 17 high, so neighbours overlap by 2. Nothing limits
        // their number to the box, so a longer text needs a taller box.
        for (const std::string& strLine : vecCompleteLines(m_pcDevice->strGetDeviceInfoText()))
        {
            vDrawPanelText(cContext, CXPRect{ulScale(11), lTop, ulScale(386), lTop + ulScale(17)}, strLine.c_str(),
                           FLAGS_LEFT_MIDDLE);
            lTop += ulScale(15);
        }
    }
    CButtonControl* pcUpgrade = m_cSystem.pcUpgradeFirmware;
    // The text belongs to the upgrade button and appears only while that is visible. The core
    // holds the record of the available firmware, so without one there is no version to show.
    if (pcUpgrade->bIsVisible() && m_pcCore != nullptr)
    {
        const CXPRect& cUpgrade = pcUpgrade->m_cRect;
        const auto ulLatest = static_cast<uint32_t>(m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_PELMO).m_lVersion);
        vDrawText(cContext,
                  CXPRect{cUpgrade.right + ulScale(5), cUpgrade.top, cUpgrade.right + ulScale(255), cUpgrade.bottom},
                  "Oxygen", 10, (strFirmwareVersion(ulLatest) + " available").c_str(), FLAGS_LEFT_MIDDLE, YELLOW);
    }
    // Heading and numbers hang on the contacts' lists: the heading lies between 25 and 10 above
    // the first list, and each number has its list's height.
    const int32_t lContactsTop = m_pcContactModeCombo[0]->m_cRect.top;
    vSetPanelFontSize(12);
    vDrawPanelText(cContext, CXPRect{ulScale(11), lContactsTop - ulScale(25), ulScale(386), lContactsTop - ulScale(10)},
                   "GPIO Configuration", FLAGS_LEFT_MIDDLE);
    vSetPanelFontSize(10);
    for (uint32_t ulContact = 0; ulContact < CONTACTS; ++ulContact)
    {
        const CXPRect& cCombo = m_pcContactModeCombo[ulContact]->m_cRect;
        vDrawPanelText(cContext, CXPRect{ulScale(11), cCombo.top, ulScale(21), cCombo.bottom},
                       (std::to_string(ulContact + 1) + ".").c_str(), FLAGS_LEFT_MIDDLE);
    }
    // The labels also need to know whether network editing is enabled, which the device answers at
    // the time of the paint.
    vDrawNetworkLabels(cContext, m_cSystem, cDirty, m_pcDevice->bIsNetworkEditEnabled());
}
