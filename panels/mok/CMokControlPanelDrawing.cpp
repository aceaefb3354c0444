// The panel's paint: the static background of the dirty rectangle (colour, red frame, header and the current
// page's columns, boxes and captions); the visible controls that meet it are drawn over it.
#include "panels/mok/CMokControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGEQControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "devices/mok/CMokDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/TextFitting.h"
#include "panels/EditorDrawing.h"
#include "panels/mok/MokRestrictionBits.h"
#include "platform/CGraphicsContext.h"

#include <array>
#include <cstdio>
#include <string>

namespace
{
// Unscaled distance from the panel's top to the strip columns and the upper boxes of the presets
// and system pages. It is a design unit, so it goes through ulScale at each use.
constexpr int32_t HEADER = 70;
// Components run alpha, red, green, blue, so this is opaque yellow with no blue in it.
const CXPColour YELLOW{255, 255, 255, 0};
const CXPColour WHITE{255, 255, 255, 255};

// Indexed by band, in step with m_pcGEQFaders, so the order has to follow the faders. The "k"
// takes the place of the decimal point: "1k25" is 1.25 kHz. A list shorter than GEQ_BANDS would
// still compile and leave null pointers at its end.
constexpr std::array<const char*, CMokControlPanel::GEQ_BANDS> GEQ_BAND_LABELS = {
    "31",  "40", "50",   "63",  "80", "100", "125",  "160", "200", "250", "315", "400", "500",  "630",
    "800", "1k", "1k25", "1k6", "2k", "2k5", "3k15", "4k",  "5k",  "6k3", "8k",  "10k", "12k5", "16k"};

// Display names of the models under the logo.
const char* pchModelTitle(uint32_t ulType)
{
    switch (ulType)
    {
    case 301:
        return "MX-48";
    case 302:
        return "MX-48D";
    case 305:
        return "Q-48";
    case 311:
        return "MX-48i";
    case 312:
        return "MX-48Di";
    case 313:
        return "F-48";
    case 314:
        return "T-48";
    case 315:
        return "D-48";
    case 316:
        return "P-48";
    case 318:
        return "Q-48i";
    case 320:
        return "One 48i";
    case 321:
        return "Rack48";
    // Null means the type has no title; vDrawHeader tests for it and then draws nothing under the
    // logo.
    default:
        return nullptr;
    }
}

// Returns by value. Callers pass c_str() of the result straight into a draw call, which works
// because the temporary lives until that full statement ends; storing the pointer instead would
// leave it dangling.
std::string strNumber(int32_t lNumber)
{
    return std::to_string(lNumber);
}
} // namespace

// Tells vDrawPanel whether the dirty rectangle is exactly that of a meter or graph on the current
// page, in which case no background is painted. The match is by equality, so a rectangle even one
// pixel larger, or one joining two meters, gets the full background.
bool CMokControlPanel::bIsRedrawShortcut(const CXPRect& cDirty) const
{
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulChannels = ulInputs + ulNumOutputs();
    // Takes a function that picks a rectangle from a strip and tries it on inputs and outputs
    // alike, so the level meters of both strip pages can share one loop.
    auto fnAnyStrip = [&](auto fnRect)
    {
        for (uint32_t ulChannel = 0; ulChannel < ulChannels; ++ulChannel)
            if (fnRect(m_acStrips[ulChannel]) == cDirty)
                return true;
        return false;
    };
    // Starts at ulInputs because this meter is compared for output strips only; input strips are
    // never asked for pcSecondGRMeter here.
    auto fnMonitorGR = [&]
    {
        for (uint32_t ulChannel = ulInputs; ulChannel < ulChannels; ++ulChannel)
            if (m_acStrips[ulChannel].pcSecondGRMeter->m_cRect == cDirty)
                return true;
        return false;
    };
    switch (m_ulCurrentPage)
    {
    case PAGE_EQ:
        // Only channel 0's graph is compared, whichever channel is selected. The count is tested
        // first so that index 0 is not used when there are no channels.
        return ulChannels > 0 && m_acEQ[0].pcGraph->m_cRect == cDirty;
    case PAGE_DEQ:
        // The control has a meter with a rectangle of its own, so either the whole control or that
        // meter alone may be the dirty part.
        return m_pcDEQControl->m_cRect == cDirty || m_pcDEQControl->cGetMeterRect() == cDirty;
    case PAGE_GEQ:
        return m_pcGEQControl->m_cRect == cDirty;
    case PAGE_MONITOR:
        return fnAnyStrip([](const CChannelStrip& cStrip) { return cStrip.pcSecondLevelMeter->m_cRect; }) ||
               fnMonitorGR();
    // The main page mixes kinds: gain meters belong to outputs, compressor graphs to inputs, and
    // level meters to both. Each loop therefore has its own bounds, and m_pcCompGraphs is indexed
    // by input number, not by a count that includes outputs.
    case PAGE_MAIN:
        for (uint32_t ulChannel = ulInputs; ulChannel < ulChannels; ++ulChannel)
            if (m_acStrips[ulChannel].pcGRMeter->m_cRect == cDirty)
                return true;
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            if (m_pcCompGraphs[ulInput]->m_cRect == cDirty)
                return true;
        return fnAnyStrip([](const CChannelStrip& cStrip) { return cStrip.pcLevelMeter->m_cRect; }) || fnMonitorGR();
    default:
        return false;
    }
}

void CMokControlPanel::vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // The communications thread writes what the panel reads here, under the device's mutex.
    CDeviceLock cLock(m_pcDevice->m_cMutex);
    // This has to come after the lock, since it reads the channel counts and control rectangles,
    // and before vSaveState, since leaving here skips vRestoreState.
    if (bIsRedrawShortcut(cDirty))
        return;
    // Paired with vRestoreState at the end. Nothing between the two returns from this method; an
    // early return inside a page method only ends that page's drawing, so the pair stays balanced.
    cContext.vSaveState();
    // Goes first because everything after it is painted on top. Without a core the panel is drawn
    // as not globally muted.
    vDrawEditorBackground(cContext, cDirty, ulGetBackgroundColour(), m_pcCore != nullptr && m_pcCore->bIsGlobalMute(),
                          m_lWidth, m_lHeight);
    vDrawHeader(cContext, cDirty);
    switch (m_ulCurrentPage)
    {
    case PAGE_MAIN:
        vDrawStripsPage(cContext, cDirty, false);
        break;
    // The EQ, DEQ and GEQ pages share vDrawChannelSections, which reads m_ulCurrentPage itself to
    // choose the restriction bit and whether outputs get a box.
    case PAGE_EQ:
        vDrawChannelSections(cContext, cDirty);
        vDrawEQPage(cContext, cDirty);
        break;
    case PAGE_DEQ:
        vDrawChannelSections(cContext, cDirty);
        vDrawDEQPage(cContext, cDirty);
        break;
    case PAGE_GEQ:
        vDrawChannelSections(cContext, cDirty);
        vDrawGEQPage(cContext, cDirty);
        break;
    case PAGE_PRESETS:
        vDrawPresetsPage(cContext, cDirty);
        break;
    case PAGE_SYSTEM:
        vDrawSystemPage(cContext, cDirty);
        break;
    case PAGE_MONITOR:
        vDrawStripsPage(cContext, cDirty, true);
        break;
    default:
        break;
    }
    cContext.vRestoreState();
}

// Takes its positions from the rectangles of the name, logo and tab controls, so those must be
// laid out before a paint. Moving one of these controls moves the decoration around it as well.
void CMokControlPanel::vDrawHeader(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CMokDevice& cDevice = *m_pcDevice;
    CXPRect cName = m_pcDeviceNameText->m_cRect;
    // Works on a copy, leaving the control's own rectangle alone. The shortened copy also places
    // the firmware notice below, so a change here shifts both.
    cName.bottom -= ulScale(2);
    if (bRectsMeet(cName, cDirty))
    {
        vDarkBox(cContext, cName);
        // Default accent, kept when no brand test matches. The tests form one chain, so the first
        // match wins.
        CXPColour cAccent{255, 0x00, 0x9C, 0xBE};
        if (cDevice.bIsQovDevice() || cDevice.bIsBrellinDevice())
            cAccent = CXPColour{255, 0xC1, 0x29, 0x78};
        else if (cDevice.bIsTandrelDevice() || cDevice.bIsOssinDevice())
            cAccent = WHITE;
        else if (cDevice.bIsGravenDevice())
            cAccent = CXPColour{255, 0x00, 0xBE, 0x9A};
        else if (cDevice.bIsPilskDevice())
            cAccent = CXPColour{255, 0xA8, 0x11, 0x1F};
        vStrokeRoundedRect(cContext, cName, static_cast<uint32_t>(ulScale(5)), 1, cAccent);
    }
    if (m_pcDevice->m_bOnline && m_pcDevice->bIsFirmwareUpdateAvailable())
    {
        const CXPImage* pcWarning = pcGetSharedImage(IMAGE_WARNING);
        // A missing image counts as zero wide and high. The icon rectangle then shrinks to nothing
        // at the right edge, so the pointer is not used and the notice's text box simply ends
        // there.
        const int32_t lIconWidth = pcWarning != nullptr ? ulScale(static_cast<int32_t>(pcWarning->ulGetWidth())) : 0;
        const int32_t lIconHeight = pcWarning != nullptr ? ulScale(static_cast<int32_t>(pcWarning->ulGetHeight())) : 0;
        // The halves are whole numbers, so an odd icon height loses a pixel: 15 gives 7 above the
        // middle and 7 below, 14 in all.
        const int32_t lMiddle = cName.top + (cName.bottom - cName.top) / 2;
        const CXPRect cIcon{cName.right - ulScale(2) - lIconWidth, lMiddle - lIconHeight / 2, cName.right - ulScale(2),
                            lMiddle + lIconHeight / 2};
        if (pcWarning != nullptr)
            pcWarning->vDraw(cContext, cIcon);
        // The text is right-aligned against the icon's left edge, with 300 units of room to its
        // left.
        vDrawText(cContext, CXPRect{cIcon.left - ulScale(300), cIcon.top, cIcon.left, cIcon.bottom}, "Oxygen", 10,
                  "Firmware Update Available", FLAGS_RIGHT_MIDDLE, YELLOW);
    }
    const CXPRect& cLogo = m_pcLogoImage->m_cRect;
    CXPRect cModel{cLogo.left, cLogo.bottom, cLogo.right, cLogo.bottom + ulScale(10)};
    if (const char* pchTitle = pchModelTitle(cDevice.m_ulDeviceType); pchTitle != nullptr && bRectsMeet(cModel, cDirty))
    {
        CXPColour cColour{255, 0, 0, 0};
        uint32_t ulSize = 10;
        if (cDevice.bIsKobDevice())
            cColour = CXPColour{255, 0x00, 0x9C, 0xBE};
        else if (cDevice.bIsQovDevice() || cDevice.bIsPilskDevice())
            cColour = WHITE;
        else if (cDevice.bIsGravenDevice())
        {
            cColour = WHITE;
            ulSize = 12;
            cModel.top += ulScale(5);
            cModel.bottom += ulScale(5);
        }
        vDrawText(cContext, cModel, "Oxygen", ulSize, pchTitle, FLAGS_LEFT_MIDDLE, cColour);
    }
    // The box runs from the routing button to the monitor tab and reaches 15 below them; the
    // "View" caption uses that extra strip.
    const CXPRect& cRouting = m_pcRoutingViewButton->m_cRect;
    const CXPRect cView{cRouting.left - ulScale(2), cRouting.top, m_pcMonitorTabButton->m_cRect.right + ulScale(2),
                        cRouting.bottom + ulScale(15)};
    if (bRectsMeet(cView, cDirty))
    {
        vDarkBox(cContext, cView);
        vSetPanelFontSize(10);
        vDrawPanelText(cContext, CXPRect{cView.left, cRouting.bottom, cView.right, cView.bottom}, "View",
                       FLAGS_CENTRE_BOTTOM);
    }
}

void CMokControlPanel::vDrawChannelSections(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulChannels = ulInputs + ulNumOutputs();
    // Both sides are needed below. With no inputs, ulInputs - 1 would wrap round to the largest
    // unsigned value, and with no outputs m_acStrips[ulInputs] would not be an output strip.
    if (ulInputs == 0 || ulChannels == ulInputs)
        return;
    // Draws one box behind the select buttons from ulFirst to ulLast, both included. Top and
    // bottom come from the first button only, so the buttons of a section are taken to stand in
    // one row.
    auto fnSection = [&](uint32_t ulFirst, uint32_t ulLast, const char* pchCaption)
    {
        const CXPRect& cFirst = m_acStrips[ulFirst].pcSelect->m_cRect;
        const CXPRect cBox{cFirst.left - ulScale(2), cFirst.top,
                           m_acStrips[ulLast].pcSelect->m_cRect.right + ulScale(2), cFirst.bottom + ulScale(15)};
        if (!bRectsMeet(cBox, cDirty))
            return;
        vDarkBox(cContext, cBox);
        vSetPanelFontSize(10);
        vDrawPanelText(cContext, CXPRect{cBox.left, cFirst.bottom, cBox.right, cBox.bottom}, pchCaption,
                       FLAGS_CENTRE_BOTTOM);
    };
    // Any page other than EQ and DEQ falls to the GEQ bit, which suits the three pages that call
    // this method. A further caller would need a case of its own.
    const uint32_t ulInputBit = m_ulCurrentPage == PAGE_EQ    ? MokRestrictionBits::VIEW_INPUT_EQ
                                : m_ulCurrentPage == PAGE_DEQ ? MokRestrictionBits::VIEW_INPUT_DEQ
                                                              : MokRestrictionBits::VIEW_INPUT_GEQ;
    if (!bIsViewRestricted(ulInputBit))
        fnSection(0, ulInputs - 1, "Inputs");
    // Outputs get a box on the EQ page only; the DEQ and GEQ pages show the input section alone.
    if (m_ulCurrentPage == PAGE_EQ && !bIsViewRestricted(MokRestrictionBits::VIEW_OUTPUT_EQ))
        fnSection(ulInputs, ulChannels - 1, "Outputs");
    // The box left of the buttons does not depend on the restriction bits: it is drawn even when
    // both sections are withheld. It ends 12 units before the first input's button.
    const CXPRect& cOutput = m_acStrips[ulInputs].pcSelect->m_cRect;
    const CXPRect cTitle{ulScale(6), cOutput.top - ulScale(2), m_acStrips[0].pcSelect->m_cRect.left - ulScale(12),
                         cOutput.bottom + ulScale(15)};
    if (bRectsMeet(cTitle, cDirty))
        vDarkBox(cContext, cTitle);
}

// Serves both the main page and the monitor page; bMonitor cuts the strips down to fewer captions.
// Each pass of the loop draws one column from the outside in, leaving with continue once that kind
// of strip is complete.
void CMokControlPanel::vDrawStripsPage(CGraphicsContext& cContext, const CXPRect& cDirty, bool bMonitor)
{
    const auto lInputs = static_cast<int32_t>(ulNumInputs());
    const auto lChannels = lInputs + static_cast<int32_t>(ulNumOutputs());
    // Keeps the division below from dividing by zero.
    if (lChannels == 0)
        return;
    // Whole-number width shared by the columns. With ulScale leaving values unchanged, a 1000-wide
    // panel and 12 channels give 980 / 12 = 81; the 8 pixels left over stay at the right.
    const int32_t lStrip = (m_lWidth - ulScale(20)) / lChannels;
    const bool bGraven = m_pcDevice->bIsGravenDevice();
    // Graven devices get a tinted box given as RGBA fractions from 0 to 1; other devices get the
    // shared grey one.
    auto fnGroupBox = [&](const CXPRect& cBox)
    {
        if (!bRectsMeet(cBox, cDirty))
            return;
        if (bGraven)
            vFillRoundedRectRGBA(cContext, cBox, static_cast<uint32_t>(ulScale(3)), 0.29f, 0.45f, 0.43f, 1.0f);
        else
            vGreyBox(cContext, cBox, 3);
    };
    // Uses whatever panel font size was set last, so the caller has to set the size before calling
    // it.
    auto fnCaption = [&](const CXPRect& cRect, const char* pchText, int32_t lFlags = FLAGS_CENTRE_MIDDLE)
    {
        if (bRectsMeet(cRect, cDirty))
            vDrawPanelText(cContext, cRect, pchText, lFlags);
    };
    for (int32_t lChannel = 0; lChannel < lChannels; ++lChannel)
    {
        const bool bInput = lChannel < lInputs;
        const CChannelStrip& cStrip = m_acStrips[static_cast<size_t>(lChannel)];
        // Outputs start 8 units further right than inputs, which opens the gap between the two
        // groups. The 20 units taken off the width above are 6 at the left, this 8 and 6 at the
        // right.
        const int32_t lLeft = bInput ? ulScale(6) + lChannel * lStrip : ulScale(14) + lChannel * lStrip;
        const int32_t lRight = lLeft + lStrip;
        const CXPRect cColumn{lLeft + ulScale(3), ulScale(HEADER), lRight - ulScale(3), m_lHeight - ulScale(6)};
        if (bRectsMeet(cColumn, cDirty))
        {
            if (bInput)
                vDarkBox(cContext, cColumn);
            else
                vLightBox(cContext, cColumn);
            vStrokeRoundedRect(cContext, cColumn, static_cast<uint32_t>(ulScale(5)), 1, WHITE);
        }
        // Inputs are lettered from A. Outputs are numbered from 1, or lettered on the main page if
        // the device asks for it. With 4 inputs, channel 5 is output "B" or "2". The monitor page
        // numbers outputs whatever the device.
        const std::string strHeader = bInput ? std::string(1, static_cast<char>('A' + lChannel))
                                      : (!bMonitor && m_pcDevice->bHasLetteredOutputs())
                                          ? std::string(1, static_cast<char>('A' + lChannel - lInputs))
                                          : strNumber(lChannel - lInputs + 1);
        vSetPanelFontSize(9);
        fnCaption(CXPRect{lLeft + ulScale(3), ulScale(71), lRight - ulScale(3), ulScale(83)}, strHeader.c_str());
        // The channel header above is size 9; the remaining captions of this strip are size 8, so
        // this must stay after the header.
        vSetPanelFontSize(8);
        // A band across the strip between two unscaled heights, which it scales itself; passing
        // heights that are already scaled would scale them twice.
        auto fnBand = [&](int32_t lTop, int32_t lBottom) {
            return CXPRect{lLeft + ulScale(3), ulScale(lTop), lRight - ulScale(3), ulScale(lBottom)};
        };
        const uint32_t ulEQBit = bInput ? MokRestrictionBits::VIEW_INPUT_EQ : MokRestrictionBits::VIEW_OUTPUT_EQ;
        if (!bIsViewRestricted(ulEQBit))
            fnCaption(cAbove(cStrip.pcThumb->m_cRect, ulScale(10)), "EQ",
                      bMonitor && bInput ? FLAGS_CENTRE_TOP : FLAGS_CENTRE_MIDDLE);
        if (!bIsViewRestricted(bInput ? MokRestrictionBits::VIEW_INPUT_DELAY : MokRestrictionBits::VIEW_OUTPUT_DELAY))
            fnCaption(cAbove(cStrip.pcDelay->m_cRect, ulScale(12)), "Delay");
        if (bInput)
        {
            // The monitor page's input strip ends with its header, EQ and Delay captions.
            if (bMonitor)
                continue;
            const auto ulInput = static_cast<uint32_t>(lChannel);
            // The bottom follows the last compressor field, so the box grows with the layout of
            // the fields. The box and its title are drawn even when the compressor view is
            // restricted; only the field captions are left out.
            fnGroupBox(CXPRect{lLeft + ulScale(6), ulScale(80), lRight - ulScale(6),
                               m_pcCompTexts[ulInput][COMPRESSOR_FIELDS - 1]->m_cRect.bottom + ulScale(10)});
            fnCaption(fnBand(88, 98), "Compressor");
            if (!bIsViewRestricted(MokRestrictionBits::VIEW_INPUT_COMPRESSOR))
            {
                // The order has to match the second index of m_pcCompTexts, since the loop pairs
                // label and field by number.
                constexpr std::array<const char*, COMPRESSOR_FIELDS> LABELS = {"Threshold", "Attack", "Release",
                                                                               "Ratio", "Knee"};
                for (uint32_t ulField = 0; ulField < COMPRESSOR_FIELDS; ++ulField)
                {
                    const CXPRect& cField = m_pcCompTexts[ulInput][ulField]->m_cRect;
                    // A rectangle as large as the field, moved up by 15 units.
                    fnCaption(CXPRect{cField.left, cField.top - ulScale(15), cField.right, cField.bottom - ulScale(15)},
                              LABELS[ulField]);
                }
            }
            continue;
        }
        // Only output strips get this far, because both paths of the input branch continue.
        const bool bLimiters = !bIsViewRestricted(MokRestrictionBits::VIEW_OUTPUT_LIMITERS);
        if (bMonitor)
        {
            if (bLimiters)
            {
                fnCaption(fnBand(88, 98), "Limiter");
                fnCaption(fnBand(98, 108), "Threshold");
            }
            continue;
        }
        // The height depends on the number of inputs: with 4 of them the bottom lies at 70 * 4 +
        // 72 = 352 units. It is drawn for either main page view, before the captions that lie on
        // it.
        if (!bIsViewRestricted(MokRestrictionBits::VIEW_MATRIX))
            fnGroupBox(
                CXPRect{lLeft + ulScale(6), ulScale(80), lRight - ulScale(6), ulScale(70) * lInputs + ulScale(72)});
        if (m_ulMainPageView == VIEW_ROUTING)
        {
            if (bIsViewRestricted(MokRestrictionBits::VIEW_MATRIX))
                continue;
            // One letter for each input row, 66 units apart: row 2, "C", spans 215 to 227 units.
            // The pitch is scaled before it is multiplied, so the rows stay evenly spaced in whole
            // pixels.
            for (int32_t lRow = 0; lRow < lInputs; ++lRow)
                fnCaption(CXPRect{lLeft + ulScale(5), ulScale(83) + ulScale(66) * lRow, lLeft + ulScale(14),
                                  ulScale(95) + ulScale(66) * lRow},
                          std::string(1, static_cast<char>('A' + lRow)).c_str(), FLAGS_LEFT_MIDDLE);
        }
        else if (bLimiters)
        {
            fnCaption(fnBand(88, 98), "Limiter");
            fnCaption(fnBand(148, 158), "Threshold");
            fnCaption(fnBand(183, 193), "Attack");
            fnCaption(fnBand(218, 228), "Release");
            // Two lines each, 10 apart, that move together.
            fnCaption(fnBand(258, 278), "Clip\nThreshold");
            fnCaption(fnBand(298, 318), "Clip\nRelease");
        }
    }
}

void CMokControlPanel::vDrawEQPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const uint32_t ulInputs = ulNumInputs();
    const uint32_t ulChannels = ulInputs + ulNumOutputs();
    // At least one output is required even when an input is selected, because m_acEQ[ulInputs] is
    // read below for the bypass box.
    if (ulChannels <= ulInputs)
        return;
    const bool bInput = bIsInput(m_ulSelectedChannel);
    // The first channel of the selected side places every caption.
    const CEQChannel& cModel = m_acEQ[bInput ? 0 : ulInputs];
    const CXPRect& cGraph = cModel.pcGraph->m_cRect;
    const CXPRect cArea{cGraph.left, cGraph.bottom, cGraph.right, m_lHeight - ulScale(6)};
    if (bRectsMeet(cArea, cDirty))
        vDarkBox(cContext, cArea);
    const CXPRect& cBypass = cModel.pcBypassAll->m_cRect;
    // The grey box takes its right edge from the first output's button whichever side is selected,
    // while its left edge follows the selected side.
    const CXPRect& cLastBypass = m_acEQ[ulInputs].pcBypassAll->m_cRect;
    // Starts one button width and 45 units left of the button and stops 15 short of it. For a
    // button from 500 to 520, unscaled, that is 435 to 485.
    const CXPRect cLabel{2 * cBypass.left - cBypass.right - ulScale(45), cBypass.top, cBypass.left - ulScale(15),
                         cBypass.bottom};
    const CXPRect cGrey{cLabel.left, cLabel.top, cLastBypass.right, cLabel.bottom};
    if (bRectsMeet(cGrey, cDirty))
    {
        vGreyBox(cContext, cGrey, 3);
        vSetPanelFontSize(10);
        // The caption stays on its grey ground.
        const CTextKeepOut cOnGrey(vecShownControlRects(), cGrey);
        // cOnGrey is a named object so that it exists during this call; it goes at the closing
        // brace, before the column headers are drawn.
        vDrawPanelText(cContext, cLabel, "Bypass All EQ", FLAGS_RIGHT_MIDDLE);
    }
    // Inputs have a high-pass column before their bands; outputs have that and a low-pass column
    // after them.
    const uint32_t ulColumns = bInput ? INPUT_BANDS + 1 : OUTPUT_BANDS + 2;
    const int32_t lColumn = (m_lWidth - ulScale(12)) / static_cast<int32_t>(ulColumns);
    // Chooses between "BW" and "Q" as the caption of the same field. Without a core the caption is
    // "Q".
    const bool bBandwidth = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth;
    const char* pchFrequency = bInput ? "Frequency" : "Freq";
    for (uint32_t ulColumn = 0; ulColumn < ulColumns; ++ulColumn)
    {
        const int32_t lLeft = ulScale(6) + static_cast<int32_t>(ulColumn) * lColumn;
        const CXPRect cBox{lLeft + ulScale(5), cArea.top + ulScale(26), lLeft + lColumn - ulScale(5),
                           cArea.bottom - ulScale(5)};
        if (bRectsMeet(cBox, cDirty))
        {
            vGreyBox(cContext, cBox, 3);
            const bool bLowPass = !bInput && ulColumn == ulColumns - 1;
            // Column 0 is the high-pass filter, so the column number is also the band number,
            // counted from 1. If an output had 6 bands, columns 1 to 6 would be numbered and
            // column 7 would be "LPF".
            const std::string strHeader = ulColumn == 0 ? "HPF"
                                          : bLowPass    ? "LPF"
                                                        : strNumber(static_cast<int32_t>(ulColumn));
            vSetPanelFontSize(10);
            vDrawPanelText(cContext, CXPRect{cBox.left, cBox.top, cBox.right, cBox.top + ulScale(12)},
                           strHeader.c_str(), FLAGS_CENTRE_MIDDLE);
        }
    }
    // Set again because the calls above run only for boxes that meet the dirty rectangle; a small
    // repaint between them would otherwise keep an older size.
    vSetPanelFontSize(10);
    // Places a caption of the field's own height directly on top of it: a field from 100 to 120
    // gets its caption from 80 to 100. lWiden adds unscaled room on both sides for longer words.
    auto fnAbove = [&](const CBaseControl* pcControl, const char* pchText, int32_t lWiden)
    {
        const CXPRect& cField = pcControl->m_cRect;
        const CXPRect cRect{cField.left - ulScale(lWiden), 2 * cField.top - cField.bottom,
                            cField.right + ulScale(lWiden), cField.top};
        if (bRectsMeet(cRect, cDirty))
            vDrawPanelText(cContext, cRect, pchText, FLAGS_CENTRE_MIDDLE);
    };
    // Unlike fnAbove, this moves the control's rectangle up by a fixed 15 units and aligns the
    // text to its top, so the caption's place does not depend on the control's height.
    auto fnType = [&](const CBaseControl* pcType)
    {
        const CXPRect& cType = pcType->m_cRect;
        const CXPRect cRect{cType.left - ulScale(10), cType.top - ulScale(15), cType.right + ulScale(10),
                            cType.bottom - ulScale(15)};
        if (bRectsMeet(cRect, cDirty))
            vDrawPanelText(cContext, cRect, "Type", FLAGS_CENTRE_TOP);
    };
    for (const CEQBandControls& cBand : cModel.vecBands)
    {
        fnType(cBand.pcType);
        fnAbove(cBand.pcGain, "Gain", 0);
        fnAbove(cBand.pcQ, bBandwidth ? "BW" : "Q", 0);
        fnAbove(cBand.pcFreq, pchFrequency, 10);
    }
    fnType(cModel.pcHPFType);
    fnAbove(cModel.pcHPFFreq, pchFrequency, 10);
    // Null where the channel has no low-pass filter. This one test also covers pcLPFFreq, so the
    // two pointers have to be set together.
    if (cModel.pcLPFType != nullptr)
    {
        fnType(cModel.pcLPFType);
        fnAbove(cModel.pcLPFFreq, pchFrequency, 10);
    }
}

void CMokControlPanel::vDrawDEQPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect& cGraph = m_pcDEQControl->m_cRect;
    const CXPRect cArea{cGraph.left, cGraph.bottom + ulScale(6), cGraph.right, m_lHeight - ulScale(6)};
    if (bRectsMeet(cArea, cDirty))
        vDarkBox(cContext, cArea);
    // With an output selected the page is just the empty dark area; the band boxes and captions
    // are for inputs.
    if (!bIsInput(m_ulSelectedChannel))
        return;
    const int32_t lBand = (m_lWidth - ulScale(20)) / static_cast<int32_t>(DEQ_BANDS);
    const bool bBandwidth = m_pcCore != nullptr && m_pcCore->cGetAppPreferences().m_bDisplayQasBandwidth;
    for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
    {
        const int32_t lLeft = ulScale(6) + static_cast<int32_t>(ulBand) * lBand;
        const CXPRect cBox{lLeft + ulScale(5), cArea.top + ulScale(25), lLeft + lBand - ulScale(5),
                           cArea.bottom - ulScale(10)};
        if (bRectsMeet(cBox, cDirty))
        {
            vGreyBox(cContext, cBox, 3);
            vSetPanelFontSize(12);
            vDrawPanelText(
                cContext,
                CXPRect{cBox.left + ulScale(5), cBox.top + ulScale(5), cBox.left + ulScale(20), cBox.top + ulScale(20)},
                strNumber(static_cast<int32_t>(ulBand) + 1).c_str(), FLAGS_CENTRE_MIDDLE);
        }
        // Has to stay inside the loop: the band number above sets size 12, which would carry over
        // to the captions of that band.
        vSetPanelFontSize(8);
        // Same placing as fnAbove on the EQ page, but with a shift. Despite its name, a positive
        // lLift moves the caption down towards its field: a field from 200 to 216 with a lift of 2
        // gives 186 to 202, unscaled.
        auto fnLabel = [&](EDEQKind eKind, const char* pchText, int32_t lWiden, int32_t lLift)
        {
            const CXPRect& cField = m_pcDEQBandControls[eKind][ulBand]->m_cRect;
            const CXPRect cRect{cField.left - ulScale(lWiden), 2 * cField.top - cField.bottom + ulScale(lLift),
                                cField.right + ulScale(lWiden), cField.top + ulScale(lLift)};
            if (bRectsMeet(cRect, cDirty))
                vDrawPanelText(cContext, cRect, pchText, FLAGS_CENTRE_MIDDLE);
        };
        fnLabel(DEQ_GAIN, "Max Effect", 10, 2);
        fnLabel(DEQ_Q, bBandwidth ? "BW" : "Q", 0, 2);
        fnLabel(DEQ_FREQUENCY, "Frequency", 10, 2);
        fnLabel(DEQ_THRESHOLD, "Threshold", 0, 2);
        fnLabel(DEQ_ATTACK, "Attack", 0, 2);
        fnLabel(DEQ_RELEASE, "Release", 0, 2);
        fnLabel(DEQ_RATIO, "Ratio", 0, 2);
        fnLabel(DEQ_MODE, "Mode", 0, 1);
        const CXPRect& cType = m_pcDEQBandControls[DEQ_TYPE][ulBand]->m_cRect;
        // Half the control's height, rounded up: 15 gives 15 - 7 = 8. The two caption lines beside
        // the control, "Filter" and "Type", both use it.
        const int32_t lLineHeight = (cType.bottom - cType.top) - (cType.bottom - cType.top) / 2;
        const CXPRect cFilter{2 * cType.left - cType.right, cType.top, cType.left, cType.top + lLineHeight};
        if (bRectsMeet(cFilter, cDirty))
            vDrawPanelText(cContext, cFilter, "Filter", FLAGS_LEFT_MIDDLE);
        // Second line of the caption, one unit below the first, so the pair reaches slightly past
        // the control's bottom.
        const CXPRect cTypeLine{cFilter.left, cFilter.bottom + ulScale(1), cFilter.right,
                                cFilter.bottom + ulScale(1) + lLineHeight};
        if (bRectsMeet(cTypeLine, cDirty))
            vDrawPanelText(cContext, cTypeLine, "Type", FLAGS_LEFT_MIDDLE);
    }
}

void CMokControlPanel::vDrawGEQPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect& cGraph = m_pcGEQControl->m_cRect;
    const CXPRect cArea{cGraph.left, cGraph.bottom + ulScale(6), cGraph.right, m_lHeight - ulScale(6)};
    if (bRectsMeet(cArea, cDirty))
        vDarkBox(cContext, cArea);
    const CXPRect& cFirst = m_pcGEQFaders[0]->m_cRect;
    const int32_t lWidth = cFirst.right - cFirst.left;
    // The marks do not span the whole fader: both ends are inset by an amount that grows with the
    // fader's width, 5 units being added at the top and 8 at the bottom before halving.
    const int32_t lTop = cFirst.top + (ulScale(5) + lWidth) / 2;
    // Kept as a double so that rounding does not add up. A fader 20 wide from 100 to 340,
    // unscaled, gives lTop 112 and a step of 214 / 8 = 26.75; a whole step of 26 would put the
    // last mark 6 pixels too high.
    const double dStep = static_cast<double>(cFirst.bottom - lTop - (ulScale(8) + lWidth) / 2) / 8.0;
    vSetPanelFontSize(10);
    // Nine marks bound eight steps, labelled from 12 down to -12 by threes; mark 4 is the 0 in the
    // middle.
    for (int32_t lMark = 0; lMark <= 8; ++lMark)
    {
        const double dY = lTop + lMark * dStep;
        vDrawPanelText(cContext,
                       CXPRect{cFirst.left - lWidth - ulScale(7), static_cast<int32_t>(dY - ulScale(5)), cFirst.left,
                               static_cast<int32_t>(dY + ulScale(5))},
                       strNumber(12 - 3 * lMark).c_str(), FLAGS_LEFT_MIDDLE);
    }
    vSetPanelFontSize(8);
    for (uint32_t ulBand = 0; ulBand < GEQ_BANDS; ++ulBand)
    {
        const CXPRect& cFader = m_pcGEQFaders[ulBand]->m_cRect;
        vDrawPanelText(cContext, CXPRect{cFader.left, cArea.top, cFader.right, cFader.top}, GEQ_BAND_LABELS[ulBand],
                       FLAGS_CENTRE_UNLIMITED);
    }
}

void CMokControlPanel::vDrawPresetsPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    // Box and title are tested separately, so a repaint that touches only the lower part of a box
    // does not redraw its title.
    auto fnTitledBox = [&](const CXPRect& cBox, const char* pchTitle)
    {
        if (bRectsMeet(cBox, cDirty))
            vDarkBox(cContext, cBox);
        const CXPRect cTitle{cBox.left + ulScale(5), cBox.top + ulScale(5), cBox.right - ulScale(20),
                             cBox.top + ulScale(22)};
        if (bRectsMeet(cTitle, cDirty))
        {
            vSetPanelFontSize(12);
            vDrawPanelText(cContext, cTitle, pchTitle, FLAGS_LEFT_TOP);
        }
    };
    fnTitledBox(CXPRect{ulScale(6), ulScale(HEADER), ulScale(406), m_lHeight - ulScale(6)}, "Presets");
    const CXPRect& cList = m_cPresets.pcList->m_cRect;
    // The headings stand over columns measured from the list's right edge, so they move 15 units
    // left when the list needs a scroll bar.
    const int32_t lX = cList.right - ulScale(5) - (m_cPresets.pcList->bNeedsScrollBar() ? ulScale(15) : 0);
    const int32_t lY = cList.top - ulScale(2);
    // Offsets from lX run 42, 28, 14, 0, which sets the four headings left to right, 14 units
    // apart. Adding a heading means raising the start by 14, or the last one would land right of
    // lX.
    int32_t lOffset = 42;
    for (const char* pchHeading : {"Mute On Recall", "Recall Inputs", "Recall Matrix", "Recall Outputs"})
    {
        const int32_t lAt = lX - ulScale(lOffset);
        lOffset -= 14;
        // The rectangle has no size and serves only as the anchor point of the turned text. The
        // font size is passed directly here, so vSetPanelFontSize plays no part.
        vDrawRotatedText(cContext, CXPRect{lAt, lY, lAt, lY}, m_cPanelFont.strName, 9, pchHeading, FLAGS_LEFT_TOP,
                         m_cPanelFont.cColour, 270);
    }
    fnTitledBox(CXPRect{ulScale(412), ulScale(HEADER), m_lWidth - ulScale(6), ulScale(150)}, "Current Settings");
    fnTitledBox(CXPRect{ulScale(412), ulScale(156), m_lWidth - ulScale(6), ulScale(236)}, "Preset Library");
}

void CMokControlPanel::vDrawSystemPage(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    const CXPRect cBox{ulScale(6), ulScale(HEADER), ulScale(406), ulScale(290)};
    if (bRectsMeet(cBox, cDirty))
        vDarkBox(cContext, cBox);
    const CXPRect cHeading{ulScale(11), ulScale(75), ulScale(386), ulScale(92)};
    vSetPanelFontSize(12);
    if (bRectsMeet(cHeading, cDirty))
        vDrawPanelText(cContext, cHeading, "Information", FLAGS_LEFT_MIDDLE);
    vSetPanelFontSize(10);
    // The first line starts 30 units below the heading's top. Each line's rectangle has the
    // heading's height of 17 units, while the lines are 15 apart, so neighbours overlap slightly.
    int32_t lTop = cHeading.top + ulScale(30);
    for (const std::string& strLine : vecCompleteLines(m_pcDevice->strGetDeviceInfoText()))
    {
        const CXPRect cLine{cHeading.left, lTop, cHeading.right, lTop + (cHeading.bottom - cHeading.top)};
        if (bRectsMeet(cLine, cDirty))
            vDrawPanelText(cContext, cLine, strLine.c_str(), FLAGS_LEFT_MIDDLE);
        // Advances for skipped lines too; otherwise a partial repaint would draw the later lines
        // too high.
        lTop += ulScale(15);
    }
    // The notice goes with the button, to whose right it stands, and the version comes from the
    // core's firmware record, so both are needed.
    if (m_pcUpgradeFirmwareButton->bIsVisible() && m_pcCore != nullptr)
    {
        const CXPRect& cUpgrade = m_pcUpgradeFirmwareButton->m_cRect;
        const auto ulLatest = static_cast<uint32_t>(m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_MOK).m_lVersion);
        vDrawText(cContext,
                  CXPRect{cUpgrade.right + ulScale(5), cUpgrade.top, cUpgrade.right + ulScale(255), cUpgrade.bottom},
                  "Oxygen", 10, (strFirmwareVersion(ulLatest) + " available").c_str(), FLAGS_LEFT_MIDDLE, YELLOW);
    }
    const bool bInputs = m_pcDevice->bHasInputModeSelect();
    const bool bOutputs = m_pcDevice->bHasOutputModeSelect();
    // Ends the page when neither side has selectable modes or when editing them is restricted; the
    // whole mode box is then left out.
    if ((!bInputs && !bOutputs) || bIsViewRestricted(MokRestrictionBits::EDIT_IO_MODES))
        return;
    const CXPRect cModes{ulScale(6), ulScale(310), ulScale(406), ulScale(610)};
    if (bRectsMeet(cModes, cDirty))
        vDarkBox(cContext, cModes);
    vSetPanelFontSize(12);
    const CXPRect cTitle{cModes.left + ulScale(5), cModes.top + ulScale(5), cModes.right - ulScale(20),
                         cModes.top + ulScale(20)};
    if (bRectsMeet(cTitle, cDirty))
        vDrawPanelText(cContext, cTitle, "Input / Output Mode", FLAGS_LEFT_MIDDLE);
    vSetPanelFontSize(10);
    // The order has to match m_pcIOModeCombos: two input pairs first, then four output pairs.
    constexpr std::array<const char*, IO_MODES> LABELS = {"Inputs A&B",  "Inputs C&D",  "Outputs 1&2",
                                                          "Outputs 3&4", "Outputs 5&6", "Outputs 7&8"};
    for (uint32_t ulMode = 0; ulMode < IO_MODES; ++ulMode)
    {
        // Modes 0 and 1 are the input pairs and depend on bInputs, the rest on bOutputs. A device
        // with output modes only therefore skips the first two labels, and the others keep the
        // height of their own combo box.
        if (ulMode < 2 ? !bInputs : !bOutputs)
            continue;
        const CXPRect& cCombo = m_pcIOModeCombos[ulMode]->m_cRect;
        const CXPRect cLabel{cModes.left + ulScale(5), cCombo.top, cCombo.left - ulScale(5), cCombo.bottom};
        if (bRectsMeet(cLabel, cDirty))
            vDrawPanelText(cContext, cLabel, LABELS[ulMode], FLAGS_LEFT_MIDDLE);
    }
}
