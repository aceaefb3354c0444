// The panel's paint: the static background of the dirty rectangle (colour, global-mute frame, header and the
// current page's frames and captions), then the visible controls that meet it.
#include "panels/rav/CRavControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CRavPresetControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "devices/rav/CRavDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/TextFitting.h"
#include "panels/EditorDrawing.h"
#include "panels/rav/RavLayout.h"
#include "platform/CGraphicsContext.h"

#include <cstdio>
#include <string>

namespace
{
// Paints the panel in layers from back to front. vDraw clips to the dirty rectangle, has
// vDrawPanel lay the static ground and then lets the controls paint over it. Under the device
// lock, vDrawPanel first asks bIsMeterShortcut whether the ground can be left out, and otherwise
// paints the background, the header and the one page method that m_ulCurrentPage selects. The page
// methods take most of their positions from the rectangles of controls, so the controls must exist
// and be laid out before a paint. They also share m_cFont, so a caption comes out in the size last
// set by vSetPanelFontSize.
const CXPColour YELLOW{255, 255, 255, 0};

// A negative lBy moves the rectangle down, which the two-line filter caption and the information
// lines rely on. Width and height stay the same.
CXPRect cMovedUp(const CXPRect& cRect, int32_t lBy)
{
    return CXPRect{cRect.left, cRect.top - lBy, cRect.right, cRect.bottom - lBy};
}

// Adds lBy on each side, so the width grows by twice lBy. It gives a caption that is wider than
// its field more room while keeping it centred over the field.
CXPRect cWidened(const CXPRect& cRect, int32_t lBy)
{
    return CXPRect{cRect.left - lBy, cRect.top, cRect.right + lBy, cRect.bottom};
}

// Display names of the models that show one under their logo.
const char* pchModelName(uint32_t ulType)
{
    // A type without an entry yields nullptr, and vDrawHeaderBackground takes that as no caption
    // under the logo.
    switch (ulType)
    {
    case 201:
        return "Rav 4.8";
    case 202:
        return "Rav 4.8 D";
    case 204:
        return "Rav 4.8 S";
    case 206:
        return "Rav 4.6";
    case 207:
        return "Rav 4.6 D";
    case 209:
        return "Rav 4.8 X";
    case 216:
        return "Rav 4.8 M";
    case 224:
        return "Rav 4.8 Y";
    case 225:
        return "Rav 4.6 Y";
    case 228:
        return "Rav 4.6 S";
    default:
        return nullptr;
    }
}
} // namespace

// The size stays in m_cFont until the next call, across methods too, so a page method sets it
// before its captions and again after a heading in another size.
void CRavControlPanel::vSetPanelFontSize(int32_t lPoints)
{
    vSetCaptionSize(m_cFont, lPoints);
}

void CRavControlPanel::vDrawPanelText(CGraphicsContext& cContext, const CXPRect& cRect, const CXPString& strText,
                                      int32_t lFlags)
{
    vDrawCaption(cContext, cRect, m_cFont, strText, lFlags);
}

// Channels are numbered inputs first, then outputs. Inputs are lettered from A; outputs start
// again at A or count from 1, as the device decides. With 4 inputs, channel 1 is "B", and channel
// 5, the second output, is "B" on a device with lettered outputs and "2" on others.
CXPString CRavControlPanel::strChannelLabel(uint32_t ulChannel) const
{
    char achLabel[8];
    if (ulChannel < ulNumInputs())
        std::snprintf(achLabel, sizeof achLabel, "%c", static_cast<char>('A' + ulChannel));
    else if (m_pcDevice->bHasLetteredOutputs())
        std::snprintf(achLabel, sizeof achLabel, "%c", static_cast<char>('A' + ulChannel - ulNumInputs()));
    else
        std::snprintf(achLabel, sizeof achLabel, "%u", ulChannel - ulNumInputs() + 1);
    return achLabel;
}

void CRavControlPanel::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // An empty rectangle has nothing to paint. Leaving before vSaveState keeps the save and
    // restore calls paired.
    if (cDirty.right == cDirty.left || cDirty.bottom == cDirty.top)
        return;
    cContext.vSaveState();
    // The clip limits the background and the controls alike. Several steps further down draw
    // without testing cDirty themselves and depend on it to stay inside the dirty rectangle.
    cContext.vClipToRect(cToDrawRect(cDirty));
    {
        // The keep-out is built before the captions are drawn and ends with this block, so it
        // covers the static captions but not the text that the controls paint for themselves. It
        // needs the control rectangles as they stand at this paint.
        const CTextKeepOut cCaptionsClear(vecShownControlRects(), cGetCaptionBounds());
        vDrawPanel(cContext, cDirty);
        vKeepCaptionGlyphs(cCaptionsClear, cDirty);
    }
    // Without a core only the static ground is painted, and no control is asked to draw.
    if (m_pcCore != nullptr)
    {
        // The capturing control is left out of the loop and painted last. Drawn in its normal
        // place, it could be covered by controls that come later in the list.
        CBaseControl* pcCapture = pcGetCaptureControl();
        for (CBaseControl* pcControl : cGetControls())
            if (pcControl != pcCapture && pcControl->bIsVisible() && bRectsMeet(pcControl->cGetDrawRect(), cDirty))
                pcControl->vDraw(cContext, cDirty);
        // An open list lies above everything else.
        if (pcCapture != nullptr && pcCapture->bIsVisible() && bRectsMeet(pcCapture->cGetDrawRect(), cDirty))
            pcCapture->vDraw(cContext, cDirty);
    }
    cContext.vRestoreState();
}

// Tells whether the dirty rectangle is exactly that of a meter or graph which repaints often, so
// that vDrawPanel can skip the ground beneath it. The match is on equality: a rectangle one pixel
// larger, or one joining two meters, takes the full path, because it also uncovers ground outside
// the meter. Pages without such controls return false.
bool CRavControlPanel::bIsMeterShortcut(const CXPRect& cDirty)
{
    // The null test lets the loops below run over slots that hold no meter; such a slot simply
    // does not match.
    auto fnIs = [&cDirty](CBaseControl* pcControl) { return pcControl != nullptr && pcControl->m_cRect == cDirty; };
    switch (m_ulCurrentPage)
    {
    case PAGE_EQ:
        return fnIs(m_pcPEQGraph[0]);
    case PAGE_DEQ:
        // The graph's meter area can be repainted alone, so it counts as well as the whole graph.
        return fnIs(m_pcDEQGraph) || m_pcDEQGraph->cGetMeterRect() == cDirty;
    case PAGE_MONITOR:
        for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
            if (fnIs(m_pcMonitorMeter[ulChannel]))
                return true;
        for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
            if (fnIs(m_pcMonitorGRMeter[ulOutput]))
                return true;
        return false;
    case PAGE_MAIN:
        for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
            if (fnIs(m_pcMeter[ulChannel]))
                return true;
        // Both gain reduction meters of an output are compared, as either kind can be the one
        // repainted on this page.
        for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
            if (fnIs(m_pcGRMeter[ulOutput]) || fnIs(m_pcMonitorGRMeter[ulOutput]))
                return true;
        for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
            if (fnIs(m_pcCompGraph[ulInput]))
                return true;
        return false;
    default:
        return false;
    }
}

void CRavControlPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The communications thread writes what the panel reads here, under the device's mutex.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    // The skip leaves out the header and the page as well. The control that owns the rectangle is
    // still painted by vDraw afterwards.
    if (bIsMeterShortcut(cDirty))
        return;
    // This has to come first, since the header and page boxes are painted on top of it. Without a
    // core the panel counts as not muted.
    vDrawEditorBackground(cContext, cDirty, ulGetBackgroundColour(), m_pcCore != nullptr && m_pcCore->bIsGlobalMute(),
                          m_lWidth, m_lHeight);
    vDrawHeaderBackground(cContext, cDirty);
    switch (m_ulCurrentPage)
    {
    case PAGE_MAIN:
        vDrawStripsBackground(cContext, cDirty);
        break;
    case PAGE_MONITOR:
        vDrawMonitorBackground(cContext, cDirty);
        break;
    case PAGE_EQ:
        vDrawEQBackground(cContext, cDirty);
        break;
    case PAGE_DEQ:
        vDrawDEQBackground(cContext, cDirty);
        break;
    case PAGE_PRESETS:
        vDrawPresetsBackground(cContext, cDirty);
        break;
    case PAGE_SYSTEM:
        vDrawSystemBackground(cContext, cDirty);
        break;
    default:
        break;
    }
}

void CRavControlPanel::vDrawHeaderBackground(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    CXPRect cName = m_pcDeviceNameText->m_cRect;
    // The box ends 2 short of the name control's lower edge. cName is a copy, so the control's own
    // rectangle is not changed.
    cName.bottom -= ulScale(2);
    if (bRectsMeet(cName, cDirty))
        vDarkBox(cContext, cName);
    // Nothing here is tested against cDirty; the clip set in vDraw does the trimming. The text is
    // right-aligned in a field 300 wide that ends where the icon begins.
    if (m_pcDevice->m_bOnline && m_pcDevice->bIsFirmwareUpdateAvailable())
    {
        const CXPImage* pcWarning = pcGetSharedImage(IMAGE_WARNING);
        const CXPRect cIcon = cNoticeIconRect(pcWarning, cName);
        if (pcWarning != nullptr)
            pcWarning->vDraw(cContext, cIcon);
        vDrawText(cContext, CXPRect{cIcon.left - ulScale(300), cIcon.top, cIcon.left, cIcon.bottom}, "Oxygen", 10,
                  "Firmware Update Available", FLAGS_RIGHT_MIDDLE, YELLOW);
    }
    const CXPRect& cLogo = m_pcLogoImage->m_cRect;
    // The model name gets a strip 10 high directly below the logo and as wide as the logo.
    const CXPRect cModel{cLogo.left, cLogo.bottom, cLogo.right, cLogo.bottom + ulScale(10)};
    if (const char* pchModel = pchModelName(m_pcDevice->m_ulDeviceType);
        pchModel != nullptr && bRectsMeet(cModel, cDirty))
    {
        vSetPanelFontSize(10);
        vDrawPanelText(cContext, cModel, pchModel,
                       m_pcDevice->m_ulDeviceType == 224 ? FLAGS_CENTRE_BOTTOM : FLAGS_LEFT_TOP);
    }
    const CXPRect& cRouting = m_pcRoutingViewButton->m_cRect;
    // The frame runs from the routing button to the monitor tab button with a margin of 2, and
    // reaches 15 below the buttons to make room for its label. The channel frames below are built
    // the same way.
    vDrawLabelledBox(cContext,
                     CXPRect{cRouting.left - ulScale(2), cRouting.top - ulScale(2),
                             m_pcMonitorTabButton->m_cRect.right + ulScale(2), cRouting.bottom + ulScale(15)},
                     cDirty, m_cFont, "View");
    // Only the two equaliser pages frame the channel buttons. The test for no inputs also protects
    // the index ulNumInputs() - 1 further down, which is unsigned and would wrap round at zero.
    if ((m_ulCurrentPage != PAGE_EQ && m_ulCurrentPage != PAGE_DEQ) || ulNumInputs() == 0)
        return;
    const bool bEQ = m_ulCurrentPage == PAGE_EQ;
    const CXPRect& cFirst = m_pcChannelSelectButton[0]->m_cRect;
    // The restriction codes differ between the two pages. Code 3 here and 15 for the outputs also
    // gate the EQ captions of the channel strips, so a change to either has to be made in both
    // places.
    if (!bIsRestricted(bEQ ? 3 : 5))
        vDrawLabelledBox(cContext,
                         CXPRect{cFirst.left - ulScale(2), cFirst.top - ulScale(2),
                                 m_pcChannelSelectButton[ulNumInputs() - 1]->m_cRect.right + ulScale(2),
                                 cFirst.bottom + ulScale(15)},
                         cDirty, m_cFont, "Inputs");
    // Without outputs, the index ulNumInputs() would lie just past the last channel's button, so
    // the output frame and the side box are left out.
    if (ulNumOutputs() == 0)
        return;
    const CXPRect& cFirstOutput = m_pcChannelSelectButton[ulNumInputs()]->m_cRect;
    if (!bIsRestricted(bEQ ? 15 : 17))
        vDrawLabelledBox(cContext,
                         CXPRect{cFirstOutput.left - ulScale(2), cFirstOutput.top - ulScale(2),
                                 m_pcChannelSelectButton[ulNumChannels() - 1]->m_cRect.right + ulScale(2),
                                 cFirstOutput.bottom + ulScale(15)},
                         cDirty, m_cFont, "Outputs");
    // The side box fills the space left of the channel buttons: its height comes from the output
    // row and its right edge from the first input button, 12 short of it.
    const CXPRect cSide{ulScale(6), cFirstOutput.top - ulScale(2), cFirst.left - ulScale(12),
                        cFirstOutput.bottom + ulScale(15)};
    if (bRectsMeet(cSide, cDirty))
        vDarkBox(cContext, cSide);
}

void CRavControlPanel::vDrawStripsBackground(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Also keeps the division by the number of channels below from dividing by zero.
    if (ulNumChannels() == 0)
        return;
    // The columns share what is left after a margin of 6 on both sides and a gap of 8 between
    // inputs and outputs. At scale 1, a width of 1020 and 10 channels give (1020 - 20) / 10 = 100.
    // With 4 inputs, the last input column ends at 406, the first output column starts at 414 and
    // the last one ends at 1014. A remainder of the division is left over at the right edge.
    const int32_t lColumn = (m_lWidth - ulScale(2 * 6 + 8)) / static_cast<int32_t>(ulNumChannels());
    const int32_t lTop = ulScale(70);
    // Draws in the current font size, so the caller sets the size first. A restricted caption is
    // dropped even when its area is dirty.
    auto fnCaption = [&](const CXPRect& cRect, const char* pchText, int32_t lFlags, bool bRestricted)
    {
        if (!bRestricted && bRectsMeet(cRect, cDirty))
            vDrawPanelText(cContext, cRect, pchText, lFlags);
    };
    auto fnAbove = [](const CXPRect& cControl, int32_t lHeight) {
        return CXPRect{cControl.left, cControl.top - lHeight, cControl.right, cControl.top};
    };
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
    {
        const int32_t lLeft = ulScale(6) + static_cast<int32_t>(ulInput) * lColumn;
        const int32_t lRight = lLeft + lColumn;
        const CXPRect cOutline{lLeft + ulScale(3), lTop, lRight - ulScale(3), m_lHeight - ulScale(6)};
        if (bRectsMeet(cOutline, cDirty))
        {
            // This device type gets a dark red outline three times as thick in place of the white
            // one; the first component of a colour is its alpha.
            const bool bYod = m_pcDevice->m_ulDeviceType == 224;
            vStrokeRoundedRect(cContext, cOutline, static_cast<uint32_t>(ulScale(5)),
                               static_cast<uint32_t>(ulScale(bYod ? 3 : 1)),
                               bYod ? CXPColour{255, 176, 0, 0} : CXPColour{255, 255, 255, 255});
        }
        // The lower edge comes from the knee field of input 0 for every input, so the boxes end
        // level provided the strips share one layout.
        const CXPRect cBox{lLeft + ulScale(6), lTop + ulScale(10), lRight - ulScale(6),
                           m_pcCompKneeText[0]->m_cRect.bottom + ulScale(10)};
        if (bRectsMeet(cBox, cDirty))
            vGreyBox(cContext, cBox, 3);
        // The channel label is set in 9 and the captions after it in 8, so the order of the two
        // size calls matters.
        vSetPanelFontSize(9);
        // The temporary string lives until the call returns, so the byte pointer is valid for the
        // drawing. Keeping the pointer for later use would leave it dangling.
        fnCaption(CXPRect{lLeft + ulScale(3), lTop + ulScale(1), lRight - ulScale(3), lTop + ulScale(13)},
                  strChannelLabel(ulInput).pchGetBytes(), FLAGS_CENTRE_MIDDLE, false);
        vSetPanelFontSize(8);
        fnCaption(CXPRect{lLeft + ulScale(3), lTop + ulScale(18), lRight - ulScale(3), lTop + ulScale(28)},
                  "Compressor", FLAGS_CENTRE_MIDDLE, false);
        const bool bComp = bIsRestricted(9);
        // The captions of the compressor fields sit 15 above their fields and keep the field's
        // width and height. One restriction code hides the five of them together, while the
        // "Compressor" heading stays.
        fnCaption(cMovedUp(m_pcCompThresholdText[ulInput]->m_cRect, ulScale(15)), "Threshold", FLAGS_CENTRE_MIDDLE,
                  bComp);
        fnCaption(cMovedUp(m_pcCompAttackText[ulInput]->m_cRect, ulScale(15)), "Attack", FLAGS_CENTRE_MIDDLE, bComp);
        fnCaption(cMovedUp(m_pcCompReleaseText[ulInput]->m_cRect, ulScale(15)), "Release", FLAGS_CENTRE_MIDDLE, bComp);
        fnCaption(cMovedUp(m_pcCompRatioText[ulInput]->m_cRect, ulScale(15)), "Ratio", FLAGS_CENTRE_MIDDLE, bComp);
        fnCaption(cMovedUp(m_pcCompKneeText[ulInput]->m_cRect, ulScale(15)), "Knee", FLAGS_CENTRE_MIDDLE, bComp);
        fnCaption(fnAbove(m_pcEQThumbnailButton[ulInput]->m_cRect, ulScale(10)), "EQ", FLAGS_CENTRE_MIDDLE,
                  bIsRestricted(3));
        fnCaption(fnAbove(m_pcDelayText[ulInput]->m_cRect, ulScale(12)), "Delay", FLAGS_CENTRE_MIDDLE,
                  bIsRestricted(7));
    }
    // The clip captions in the output strips are shown only at this sample rate.
    const bool b48k = m_pcDevice->m_cDeviceInfo.ulSampleRate == 48000;
    for (uint32_t ulChannel = ulNumInputs(); ulChannel < ulNumChannels(); ++ulChannel)
    {
        // ulChannel goes on counting from the inputs, so only the extra gap of 8 has to be added
        // to the input formula.
        const int32_t lLeft = ulScale(6 + 8) + static_cast<int32_t>(ulChannel) * lColumn;
        const int32_t lRight = lLeft + lColumn;
        const CXPRect cStrip{lLeft + ulScale(3), lTop, lRight - ulScale(3), m_lHeight - ulScale(6)};
        if (bRectsMeet(cStrip, cDirty))
            vFillRoundedRectRGBA(cContext, cStrip, static_cast<uint32_t>(ulScale(5)), 0.8f, 0.8f, 0.8f, 0.5f);
        // The dark ground grows by 70 for each input: with 4 inputs it reaches from 10 to 282
        // below lTop at scale 1. It is painted in both views of the main page, not just for
        // routing.
        const CXPRect cMatrix{lLeft + ulScale(6), lTop + ulScale(10), lRight - ulScale(6),
                              lTop + static_cast<int32_t>(ulNumInputs()) * ulScale(70) + ulScale(2)};
        if (!bIsRestricted(11) && bRectsMeet(cMatrix, cDirty))
            vFillRoundedRectRGBA(cContext, cMatrix, static_cast<uint32_t>(ulScale(3)), 0.1f, 0.1f, 0.1f, 0.3f);
        vSetPanelFontSize(9);
        fnCaption(CXPRect{lLeft + ulScale(3), lTop + ulScale(1), lRight - ulScale(3), lTop + ulScale(13)},
                  strChannelLabel(ulChannel).pchGetBytes(), FLAGS_CENTRE_MIDDLE, false);
        vSetPanelFontSize(8);
        if (m_ulMainPageView == VIEW_ROUTING)
        {
            for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
            {
                // The rows are 66 apart. At scale 1 the letter of input 2, the third, spans 145 to
                // 157 below lTop, from 2 * 66 + 13 to 2 * 66 + 25.
                const int32_t lRow = lTop + ulScale(66) * static_cast<int32_t>(ulInput);
                fnCaption(CXPRect{lLeft + ulScale(5), lRow + ulScale(13), lLeft + ulScale(14), lRow + ulScale(25)},
                          strChannelLabel(ulInput).pchGetBytes(), FLAGS_LEFT_MIDDLE, bIsRestricted(11));
            }
        }
        else
        {
            // The clip captions read as one of two lines, 10 apart, so that the lines move together.
            struct LimiterCaption
            {
                int32_t lTop;
                int32_t lLines;
                const char* pchText;
                bool b48kOnly;
            };
            // lTop is measured unscaled from the top of the strip, and lLines must match the
            // number of lines in the text, as it sets the height. The "Clip\nThreshold" entry
            // therefore spans 188 to 188 + 10 * 2 = 208.
            static constexpr std::array<LimiterCaption, 6> CAPTIONS = {{{18, 1, "Limiter", false},
                                                                        {78, 1, "Threshold", false},
                                                                        {113, 1, "Attack", false},
                                                                        {148, 1, "Release", false},
                                                                        {188, 2, "Clip\nThreshold", true},
                                                                        {228, 2, "Clip\nRelease", true}}};
            for (const LimiterCaption& cCaption : CAPTIONS)
                if (!cCaption.b48kOnly || b48k)
                    fnCaption(CXPRect{lLeft + ulScale(3), lTop + ulScale(cCaption.lTop), lRight - ulScale(3),
                                      lTop + ulScale(cCaption.lTop + 10 * cCaption.lLines)},
                              cCaption.pchText, FLAGS_CENTRE_MIDDLE, bIsRestricted(21));
        }
        fnCaption(fnAbove(m_pcEQThumbnailButton[ulChannel]->m_cRect, ulScale(10)), "EQ", FLAGS_CENTRE_MIDDLE,
                  bIsRestricted(15));
        fnCaption(fnAbove(m_pcDelayText[ulChannel]->m_cRect, ulScale(12)), "Delay", FLAGS_CENTRE_MIDDLE,
                  bIsRestricted(19));
    }
}

void CRavControlPanel::vDrawMonitorBackground(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (ulNumChannels() == 0)
        return;
    // The same column arithmetic as in vDrawStripsBackground, so that channels keep their place
    // when the page changes. Both must be altered together.
    const int32_t lColumn = (m_lWidth - ulScale(2 * 6 + 8)) / static_cast<int32_t>(ulNumChannels());
    const int32_t lTop = ulScale(70);
    auto fnCaption = [&](const CXPRect& cRect, const char* pchText, bool bRestricted)
    {
        if (!bRestricted && bRectsMeet(cRect, cDirty))
            vDrawPanelText(cContext, cRect, pchText, FLAGS_CENTRE_MIDDLE);
    };
    auto fnAbove = [](const CXPRect& cControl, int32_t lHeight) {
        return CXPRect{cControl.left, cControl.top - lHeight, cControl.right, cControl.top};
    };
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        const bool bInput = ulChannel < ulNumInputs();
        // Outputs start 8 further right, which opens the gap between the two groups.
        const int32_t lLeft = ulScale(bInput ? 6 : 6 + 8) + static_cast<int32_t>(ulChannel) * lColumn;
        const int32_t lRight = lLeft + lColumn;
        const CXPRect cStrip{lLeft + ulScale(3), lTop, lRight - ulScale(3), m_lHeight - ulScale(6)};
        if (bRectsMeet(cStrip, cDirty))
        {
            // Inputs get only an outline and outputs a translucent fill, the same distinction as
            // on the main page.
            if (bInput)
                vStrokeRoundedRect(cContext, cStrip, static_cast<uint32_t>(ulScale(5)), 1,
                                   CXPColour{255, 255, 255, 255});
            else
                vFillRoundedRectRGBA(cContext, cStrip, static_cast<uint32_t>(ulScale(5)), 0.8f, 0.8f, 0.8f, 0.5f);
        }
        vSetPanelFontSize(9);
        fnCaption(CXPRect{lLeft + ulScale(3), lTop + ulScale(1), lRight - ulScale(3), lTop + ulScale(13)},
                  strChannelLabel(ulChannel).pchGetBytes(), false);
        vSetPanelFontSize(8);
        if (!bInput)
        {
            // Two separate lines that touch at 28 below the top of the strip and are hidden by the
            // same restriction code.
            fnCaption(CXPRect{lLeft + ulScale(3), lTop + ulScale(18), lRight - ulScale(3), lTop + ulScale(28)},
                      "Limiter", bIsRestricted(21));
            fnCaption(CXPRect{lLeft + ulScale(3), lTop + ulScale(28), lRight - ulScale(3), lTop + ulScale(38)},
                      "Threshold", bIsRestricted(21));
        }
        // Inputs and outputs have their own restriction codes, so one group can lose the caption
        // while the other keeps it.
        fnCaption(fnAbove(m_pcEQThumbnailButton[ulChannel]->m_cRect, ulScale(10)), "EQ",
                  bIsRestricted(bInput ? 3 : 15));
        fnCaption(fnAbove(m_pcDelayText[ulChannel]->m_cRect, ulScale(12)), "Delay", bIsRestricted(bInput ? 7 : 19));
    }
}

void CRavControlPanel::vDrawEQBackground(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const bool bInput = m_ulSelectedChannel < ulNumInputs();
    // Leaves when the selected side has no channels, since the graph and field indices below need
    // at least one.
    if ((bInput && ulNumInputs() == 0) || (!bInput && ulNumOutputs() == 0))
        return;
    // Positions are read from the first channel of the selected side, whichever channel is
    // selected. This holds as long as the channels of one side lay out their controls alike.
    const uint32_t ulFirst = bInput ? 0 : ulNumInputs();
    const CXPRect& cGraph = m_pcPEQGraph[ulFirst]->m_cRect;
    // The area below the graph keeps a margin of 6 at the bottom for inputs but runs to the
    // panel's edge for outputs. The column boxes further down are measured from it, so it is
    // worked out even when it is not dirty.
    const CXPRect cArea{cGraph.left, cGraph.bottom, cGraph.right, bInput ? m_lHeight - ulScale(6) : m_lHeight};
    if (bRectsMeet(cArea, cDirty))
    {
        vDarkBox(cContext, cArea);
        const CXPRect& cButton = (bInput ? m_pcInputEQBypassAllButton[0] : m_pcOutputEQBypassAllButton[0])->m_cRect;
        const int32_t lButtonWidth = cButton.right - cButton.left;
        // For a selected input the grey ground extends to the output bypass button, if there are
        // outputs, so that both buttons stand on it. Otherwise it ends at the button itself.
        const int32_t lRight = ulNumOutputs() > 0 ? m_pcOutputEQBypassAllButton[0]->m_cRect.right : cButton.right;
        // The left edge leaves room for the caption. A button from 500 to 560 puts it at 500 - 60
        // - 45 = 395, and the caption below then ends at 485, 15 short of the button.
        const CXPRect cGrey{cButton.left - lButtonWidth - ulScale(45), cButton.top, bInput ? lRight : cButton.right,
                            cButton.bottom};
        vGreyBox(cContext, cGrey, 3);
        vSetPanelFontSize(10);
        // The caption stays on its grey ground.
        const CTextKeepOut cOnGrey(vecShownControlRects(), cGrey);
        vDrawPanelText(
            cContext,
            CXPRect{cButton.left - lButtonWidth - ulScale(45), cButton.top, cButton.left - ulScale(15), cButton.bottom},
            "Bypass All EQ", FLAGS_RIGHT_MIDDLE);
    }
    // An input has a high-pass column and 6 bands; an output has a high-pass column, 8 bands and a
    // low-pass column.
    const int32_t lColumns = bInput ? 7 : 10;
    const int32_t lWidth = (m_lWidth - ulScale(2 * 6)) / lColumns;
    // The preference changes only the caption here. Without a core the caption falls back to "Q".
    const char* pchQ = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth ? "BW" : "Q";
    // pcGain and pcQ are null together for the crossover columns, which have neither field. pcQ is
    // used only under the test of pcGain, so passing a gain without a Q would crash.
    auto fnCaptions = [&](CBaseControl* pcType, CBaseControl* pcGain, CBaseControl* pcQ, CBaseControl* pcFreq)
    {
        auto fnCaption = [&](const CXPRect& cRect, const char* pchText, int32_t lFlags)
        {
            if (bRectsMeet(cRect, cDirty))
                vDrawPanelText(cContext, cRect, pchText, lFlags);
        };
        fnCaption(cMovedUp(cWidened(pcType->m_cRect, ulScale(10)), ulScale(15)), "Type", FLAGS_CENTRE_TOP);
        if (pcGain != nullptr)
        {
            fnCaption(cMovedUp(pcGain->m_cRect, RavLayout::lHeightOf(pcGain->m_cRect)), "Gain", FLAGS_CENTRE_MIDDLE);
            fnCaption(cMovedUp(pcQ->m_cRect, RavLayout::lHeightOf(pcQ->m_cRect)), pchQ, FLAGS_CENTRE_MIDDLE);
        }
        fnCaption(cMovedUp(cWidened(pcFreq->m_cRect, ulScale(10)), RavLayout::lHeightOf(pcFreq->m_cRect)), "Frequency",
                  FLAGS_CENTRE_MIDDLE);
    };
    for (int32_t lColumn = 0; lColumn < lColumns; ++lColumn)
    {
        const CXPRect cBox{ulScale(6) + lColumn * lWidth + ulScale(5), cArea.top + ulScale(26),
                           ulScale(6) + (lColumn + 1) * lWidth - ulScale(5), cArea.bottom - ulScale(5)};
        vSetPanelFontSize(12);
        // Column 9 is the low-pass column for outputs only. Crossover headings are centred names,
        // while band headings are left-aligned numbers.
        const bool bCrossover = lColumn == 0 || (!bInput && lColumn == 9);
        if (bRectsMeet(cBox, cDirty))
        {
            vGreyBox(cContext, cBox, 3);
            char achHeading[16];
            std::snprintf(achHeading, sizeof achHeading, "%d", lColumn);
            vDrawPanelText(
                cContext,
                CXPRect{cBox.left + ulScale(5), cBox.top + ulScale(5), cBox.left + ulScale(50), cBox.top + ulScale(20)},
                lColumn == 0 ? "HPF" : (bCrossover ? "LPF" : achHeading),
                bCrossover ? FLAGS_CENTRE_MIDDLE : FLAGS_LEFT_MIDDLE);
        }
        // Sets the size back for the field captions, and stands outside the test above because a
        // caption can be dirty when its box is not.
        vSetPanelFontSize(10);
        if (bInput && lColumn == 0)
            fnCaptions(m_pcInputHPFTypeButton[0], nullptr, nullptr, m_pcInputHPFFreqText[0]);
        else if (bInput)
        {
            // Column 0 belongs to the high-pass filter, so the bands are shifted by one: column 3
            // is headed "3" and uses index 2.
            const auto ulBand = static_cast<uint32_t>(lColumn - 1);
            fnCaptions(m_pcInputEQTypeButton[0][ulBand], m_pcInputEQGainText[0][ulBand], m_pcInputEQQText[0][ulBand],
                       m_pcInputEQFreqText[0][ulBand]);
        }
        else if (lColumn == 0)
            fnCaptions(m_pcOutputHPFTypeButton[0], nullptr, nullptr, m_pcOutputHPFFreqText[0]);
        else if (lColumn == 9)
            fnCaptions(m_pcOutputLPFTypeButton[0], nullptr, nullptr, m_pcOutputLPFFreqText[0]);
        else
        {
            const auto ulBand = static_cast<uint32_t>(lColumn - 1);
            fnCaptions(m_pcOutputEQTypeButton[0][ulBand], m_pcOutputEQGainText[0][ulBand], m_pcOutputEQQText[0][ulBand],
                       m_pcOutputEQFreqText[0][ulBand]);
        }
    }
}

void CRavControlPanel::vDrawDEQBackground(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect& cGraph = m_pcDEQGraph->m_cRect;
    const CXPRect cArea{cGraph.left, cGraph.bottom + ulScale(6), cGraph.right, m_lHeight - ulScale(6)};
    if (bRectsMeet(cArea, cDirty))
        vDarkBox(cContext, cArea);
    // The width is halved for two bands side by side. At scale 1 and a width of 1020 each half is
    // 500 wide, with boxes from 11 to 501 and from 511 to 1001. More bands would need a new
    // divisor here and new headings below.
    const int32_t lWidth = (m_lWidth - ulScale(2 * 6 + 8)) / 2;
    // There is one set of controls for inputs and one for outputs, rather than one for each
    // channel.
    const auto& cSet = m_cDEQSets[m_ulSelectedChannel < ulNumInputs() ? 0 : 1];
    const char* pchQ = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth ? "BW" : "Q";
    for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
    {
        const DEQBandControls& cBand = cSet[ulBand];
        const auto lBand = static_cast<int32_t>(ulBand);
        const CXPRect cBox{ulScale(6) + lBand * lWidth + ulScale(5), cArea.top + ulScale(25),
                           ulScale(6) + (lBand + 1) * lWidth - ulScale(5), cArea.bottom - ulScale(10)};
        vSetPanelFontSize(12);
        if (bRectsMeet(cBox, cDirty))
        {
            vGreyBox(cContext, cBox, 3);
            vDrawPanelText(
                cContext,
                CXPRect{cBox.left + ulScale(5), cBox.top + ulScale(5), cBox.left + ulScale(20), cBox.top + ulScale(20)},
                lBand == 0 ? "1" : "2", FLAGS_CENTRE_MIDDLE);
        }
        vSetPanelFontSize(8);
        auto fnCaption = [&](const CXPRect& cRect, const char* pchText, int32_t lFlags)
        {
            if (bRectsMeet(cRect, cDirty))
                vDrawPanelText(cContext, cRect, pchText, lFlags);
        };
        // The caption is as tall as its field and moved up by 2 less than that height, so it
        // overlaps the field's top slightly: a field from 100 to 120 has its caption from 82 to
        // 102.
        auto fnOver = [&](CBaseControl* pcField, const char* pchText, bool bWide)
        {
            const CXPRect& cField = pcField->m_cRect;
            const CXPRect cRect = bWide ? cWidened(cField, ulScale(10)) : cField;
            fnCaption(cMovedUp(cRect, RavLayout::lHeightOf(cField) - ulScale(2)), pchText, FLAGS_CENTRE_MIDDLE);
        };
        fnOver(cBand.pcGain, "Max Effect", true);
        fnOver(cBand.pcFreq, "Frequency", true);
        fnOver(cBand.pcQ, pchQ, false);
        fnOver(cBand.pcThreshold, "Threshold", false);
        fnOver(cBand.pcAttack, "Attack", false);
        fnOver(cBand.pcRelease, "Release", false);
        fnOver(cBand.pcRatio, "Ratio", false);
        const CXPRect& cType = cBand.pcType->m_cRect;
        const int32_t lTypeWidth = cType.right - cType.left;
        // The caption stands left of the type button in two lines. The first takes the upper half,
        // and the second is the same rectangle moved down by its height plus 1. For a button from
        // 200 to 230 that gives 200 to 215 and 216 to 231.
        const CXPRect cFilter{cType.left - lTypeWidth, cType.top, cType.left,
                              cType.bottom - RavLayout::lHeightOf(cType) / 2};
        if (bRectsMeet(cFilter, cDirty))
        {
            vDrawPanelText(cContext, cFilter, "Filter", FLAGS_LEFT_MIDDLE);
            vDrawPanelText(cContext, cMovedUp(cFilter, -(RavLayout::lHeightOf(cFilter) + ulScale(1))), "Type",
                           FLAGS_LEFT_MIDDLE);
        }
        const CXPRect& cMode = cBand.pcMode->m_cRect;
        fnCaption(cMovedUp(cMode, RavLayout::lHeightOf(cMode) - ulScale(1)), "Mode", FLAGS_CENTRE_MIDDLE);
    }
}

void CRavControlPanel::vDrawPresetsBackground(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const int32_t lTop = ulScale(70);
    // Returns whether the frame was painted, so that the caller can skip what belongs inside it.
    // Painting a frame leaves the font size at 12.
    auto fnFrame = [&](const CXPRect& cFrame, const char* pchHeading)
    {
        if (!bRectsMeet(cFrame, cDirty))
            return false;
        vDarkBox(cContext, cFrame);
        vSetPanelFontSize(12);
        vDrawPanelText(cContext,
                       CXPRect{cFrame.left + ulScale(5), cFrame.top + ulScale(5), cFrame.right - ulScale(20),
                               cFrame.top + ulScale(22)},
                       pchHeading, FLAGS_LEFT_TOP);
        return true;
    };
    const CXPRect cPresets{ulScale(6), lTop, ulScale(6 + 400), m_lHeight - ulScale(6)};
    if (fnFrame(cPresets, "Presets"))
    {
        const CXPRect& cList = m_pcPresetList->m_cRect;
        struct ColumnLabel
        {
            int32_t lFromRight;
            const char* pchText;
        };
        // Offsets from the list's right edge, 14 apart, one for each column of the list. With that
        // edge at 400 the labels stand at 353, 367, 381 and 395.
        static constexpr std::array<ColumnLabel, 4> LABELS = {
            {{5 + 42, "Mute On Recall"}, {5 + 28, "Recall Inputs"}, {5 + 14, "Recall Matrix"}, {5, "Recall Outputs"}}};
        for (const ColumnLabel& cLabel : LABELS)
        {
            const int32_t lX = cList.right - ulScale(cLabel.lFromRight);
            // The rectangle has no width or height: it serves as the anchor point for text turned
            // by 270 degrees, 2 above the list.
            vDrawRotatedText(cContext, CXPRect{lX, cList.top - ulScale(2), lX, cList.top - ulScale(2)}, "Oxygen", 9,
                             cLabel.pchText, 0, CXPColour{255, 255, 255, 255}, 270);
        }
    }
    const int32_t lRight = cPresets.right + ulScale(6);
    // The two frames on the right are 80 high each and leave a gap of 6 between them, from 80 to
    // 86 below lTop.
    fnFrame(CXPRect{lRight, lTop, m_lWidth - ulScale(6), lTop + ulScale(80)}, "Current Settings");
    fnFrame(CXPRect{lRight, lTop + ulScale(86), m_lWidth - ulScale(6), lTop + ulScale(166)}, "Preset Library");
}

void CRavControlPanel::vDrawSystemBackground(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const int32_t lLeft = ulScale(6);
    const int32_t lTop = ulScale(70);
    vSetPanelFontSize(12);
    const CXPRect cInformation{lLeft, lTop, lLeft + ulScale(400), lTop + ulScale(220)};
    if (bRectsMeet(cInformation, cDirty))
    {
        vDarkBox(cContext, cInformation);
        CXPRect cLine{cInformation.left + ulScale(5), cInformation.top + ulScale(5), cInformation.right - ulScale(20),
                      cInformation.top + ulScale(22)};
        vDrawPanelText(cContext, cLine, "Information", FLAGS_LEFT_MIDDLE);
        vSetPanelFontSize(10);
        // The negative distance moves the line down. The first line of information lies 30 below
        // the heading, and each further one 15 below the last.
        cLine = cMovedUp(cLine, -ulScale(30));
        const std::string strInfo = m_pcDevice->strGetDeviceInfoText().strGetString();
        // A line is drawn when its closing newline is found, so text after the last newline does
        // not appear: "a\nb\nc" shows a and b. An empty line draws nothing but still takes up its
        // 15.
        for (size_t ulStart = 0, ulEnd = strInfo.find('\n'); ulEnd != std::string::npos;
             ulStart = ulEnd + 1, ulEnd = strInfo.find('\n', ulStart))
        {
            vDrawPanelText(cContext, cLine, strInfo.substr(ulStart, ulEnd - ulStart).c_str(), FLAGS_LEFT_MIDDLE);
            cLine = cMovedUp(cLine, -ulScale(15));
        }
    }
    if (m_pcUpgradeFirmwareButton->bIsVisible() && m_pcCore != nullptr)
    {
        const int32_t lVersion = m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_RAV).m_lVersion;
        char achNotice[64];
        std::snprintf(achNotice, sizeof achNotice, "v%d.%d.%d.%d available", lVersion / 10000000,
                      lVersion % 10000000 / 100000, lVersion % 100000 / 1000, lVersion % 1000);
        const CXPRect& cButton = m_pcUpgradeFirmwareButton->m_cRect;
        vDrawText(cContext,
                  CXPRect{cButton.right + ulScale(5), cButton.top, cButton.right + ulScale(255), cButton.bottom},
                  "Oxygen", static_cast<uint32_t>(m_cFont.lSize / 100), achNotice, FLAGS_LEFT_MIDDLE, YELLOW);
    }
    // The frame hangs 20 below the information box and is 320 high, so at scale 1 it runs from 310
    // to 630.
    const CXPRect cModes{lLeft, cInformation.bottom + ulScale(20), lLeft + ulScale(400),
                         cInformation.bottom + ulScale(20 + 320)};
    const bool bInputs = m_pcDevice->bHasInputModeSelect();
    const bool bOutputs = m_pcDevice->bHasOutputModeSelect();
    // This ends the method, not just the frame, so anything added for the page that does not
    // depend on mode selection has to go above it.
    if (!(bInputs || bOutputs) || !bRectsMeet(cModes, cDirty) || bIsRestricted(30))
        return;
    vDarkBox(cContext, cModes);
    vSetPanelFontSize(12);
    vDrawPanelText(cContext,
                   CXPRect{cModes.left + ulScale(5), cModes.top + ulScale(5), cModes.right - ulScale(20),
                           cModes.top + ulScale(20)},
                   "Input / Output Mode", FLAGS_LEFT_MIDDLE);
    vSetPanelFontSize(10);
    // The order must match that of m_pcIOModeCombo, as one index serves both.
    static constexpr std::array<const char*, IO_MODE_SELECTORS> LABELS = {"Inputs A&B",  "Inputs C&D",  "Outputs 1&2",
                                                                          "Outputs 3&4", "Outputs 5&6", "Outputs 7&8"};
    for (uint32_t ulSelector = 0; ulSelector < IO_MODE_SELECTORS; ++ulSelector)
    {
        // The first two selectors belong to inputs and the rest to outputs. A device that offers
        // only output modes skips the first two, and the remaining labels still line up because
        // each takes its height from its own combo box.
        if (ulSelector < 2 ? !bInputs : !bOutputs)
            continue;
        const CXPRect& cCombo = m_pcIOModeCombo[ulSelector]->m_cRect;
        vDrawPanelText(cContext, CXPRect{cModes.left + ulScale(5), cCombo.top, cCombo.left - ulScale(5), cCombo.bottom},
                       LABELS[ulSelector], FLAGS_LEFT_MIDDLE);
    }
}
