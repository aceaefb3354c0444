// Where every control of every page lies for the panel's size: the header with the tabs and channel buttons, the
// mixer strips (inputs, then outputs 8 further right) and the column of presets and files beside them, the EQ grid
// and the two dynamic-EQ band columns. Visibility is the pages' business; this only places.
#include "panels/hul/CHulControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CHulPresetControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CMeterControl.h"
#include "controls/CTextControl.h"
#include "devices/hul/CHulDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

namespace
{
// Image sizes are in unscaled units and are scaled here. An image that did not load counts as 0,
// so a caller that divides by the result must test it first, as vLayoutHeader does.
int32_t lImageWidth(CHulControlPanel::ESharedImage eImage)
{
    const CXPImage* pcImage = CHulControlPanel::pcGetSharedImage(eImage);
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetWidth())) : 0;
}

int32_t lImageHeight(CHulControlPanel::ESharedImage eImage)
{
    const CXPImage* pcImage = CHulControlPanel::pcGetSharedImage(eImage);
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetHeight())) : 0;
}

// Reads the size the control has now. Controls placed with it keep their size and only move, so
// the layout can be run again after each resize; they need a size before the first run.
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

void vSetCorners(CBaseControl* pcControl, int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom)
{
    pcControl->vSetRect(CXPRect{lLeft, lTop, lRight, lBottom});
}

// Centred on x with its own width and the given height.
void vCentreAtHeight(CBaseControl* pcControl, int32_t lCentre, int32_t lTop, int32_t lHeight)
{
    vCentreOn(pcControl, lCentre, lTop, lWidthOf(pcControl), lHeight);
}
} // namespace

int32_t CHulControlPanel::lStripWidth(int32_t lWidth) const
{
    const uint32_t ulChannels = ulNumChannels();
    // A panel narrower than the column beside the strips, or a type of no model, has strips of no width.
    if (ulChannels == 0 || lWidth < ulScale(420))
        return 0;
    // The guard above keeps the difference from going negative, which the unsigned division would
    // turn into a huge width. At scale 1, a width of 1220 with 8 channels gives 800 / 8 = 100; a
    // remainder is dropped.
    return static_cast<int32_t>(static_cast<uint32_t>(lWidth - ulScale(420)) / ulChannels);
}

int32_t CHulControlPanel::lStripLeft(uint32_t ulChannel, int32_t lStrip) const
{
    // The index counts through inputs and outputs alike, and outputs start from 14 instead of 6,
    // which makes the gap of 8 between the groups. At scale 1 with strips of 100 and 2 inputs,
    // channel 1 starts at 106 and channel 2 at 214. The drawing code uses this too, so boxes and
    // controls move together.
    return ulScale(bIsInput(ulChannel) ? 6 : 14) + static_cast<int32_t>(ulChannel) * lStrip;
}

void CHulControlPanel::vSetSize(const CXPRect& cViewRect)
{
    const int32_t lWidth = cViewRect.right - cViewRect.left;
    const int32_t lStrip = lStripWidth(lWidth);
    // The header must come first: vLayoutOutputStrip measures its limiter from the mixer tab's
    // top.
    vLayoutHeader(lWidth, cViewRect.top, lStrip);
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        // The foot goes before the rest of the strip, because vLayoutFader ends the fader just
        // above the gain field that is placed here.
        vLayoutFoot(ulChannel, lStrip, cViewRect.bottom);
        if (bIsInput(ulChannel))
            vLayoutInputStrip(ulChannel, lStrip);
        else
            vLayoutOutputStrip(ulChannel, lStrip);
    }
    vLayoutMixerColumn(lWidth, cViewRect.top, cViewRect.bottom, lStrip);
    vLayoutEQPage(lWidth, cViewRect.right, cViewRect.bottom);
    vLayoutDEQPage(lWidth, cViewRect.right, cViewRect.bottom);
    CBaseControlPanel::vSetSize(cViewRect);
}

void CHulControlPanel::vLayoutHeader(int32_t lWidth, int32_t lTop, int32_t lStrip)
{
    const CHulDevice& cDevice = *m_pcDevice;
    const ESharedImage eImage = eLogo();
    const int32_t lImageWide = lImageWidth(eImage);
    int32_t lLogoWidth = ulScale(cDevice.m_ulDeviceType == 205 ? 200 : 100);
    // A Tandrel logo is shown at its image's own width; the others are fitted to a fixed one.
    if (cDevice.bIsTandrelDevice())
        lLogoWidth = lImageWide;
    // A logo that did not load has no height.
    const int32_t lLogoHeight =
        lImageWide > 0 ? static_cast<int32_t>(static_cast<float>(lImageHeight(eImage)) *
                                              (static_cast<float>(lLogoWidth) / static_cast<float>(lImageWide)))
                       : 0;
    // A Kob logo touches the top of the panel, the others start 6 lower, and a Tandrel logo
    // another 15 below that, 21 in all.
    int32_t lLogoTop = cDevice.bIsKobDevice() ? lTop : lTop + ulScale(6);
    if (cDevice.bIsTandrelDevice())
        lLogoTop += ulScale(15);
    vSetAt(m_pcLogoImage, ulScale(6), lLogoTop, lLogoWidth, lLogoHeight);

    const auto lInputs = static_cast<int32_t>(ulNumInputs());
    const auto lChannels = static_cast<int32_t>(ulNumChannels());
    // 17 is the outputs' offset of 14 plus the box inset of 3, so the field starts level with the
    // first output's box. On the right, 11 is the identify button's margin of 6 and a gap of 5.
    vSetCorners(m_pcDeviceNameField, lInputs * lStrip + ulScale(17), ulScale(6),
                lWidth - lWidthOf(m_pcIdentifyButton) - ulScale(11), ulScale(6) + lHeightOf(m_pcDeviceNameField));
    vSetAt(m_pcIdentifyButton, lWidth - ulScale(6) - lWidthOf(m_pcIdentifyButton), ulScale(6),
           lWidthOf(m_pcIdentifyButton), lHeightOf(m_pcIdentifyButton));
    // Hangs from the identify button's bottom, so that button has to be placed first.
    vSetAt(m_pcLinkingButton, lWidth - ulScale(6) - lWidthOf(m_pcLinkingButton),
           m_pcIdentifyButton->m_cRect.bottom + ulScale(6), lWidthOf(m_pcLinkingButton), lHeightOf(m_pcLinkingButton));

    // The tabs and the channel buttons start directly under the name field, so a higher field
    // pushes the whole row down, and the outputs' limiters with it.
    const int32_t lTabTop = m_pcDeviceNameField->m_cRect.bottom;
    vPlace(m_pcMixerTab, lChannels * lStrip + ulScale(26), lTabTop);
    vPlace(m_pcEQTab, m_pcMixerTab->m_cRect.right + ulScale(5), lTabTop);
    vPlace(m_pcDEQTab, m_pcEQTab->m_cRect.right + ulScale(5), lTabTop);
    vSetCorners(m_pcPresetNameText, m_pcMixerTab->m_cRect.left, m_pcMixerTab->m_cRect.bottom + ulScale(15),
                lWidth - ulScale(8), m_pcMixerTab->m_cRect.bottom + ulScale(15) + lHeightOf(m_pcPresetNameText));
    // The outputs' buttons sit 10 further right than the inputs' would run on.
    const int32_t lSelectLeft = m_pcEQTab->m_cRect.right;
    // A button 25 wide every 30 leaves 5 between neighbours. At scale 1 with lSelectLeft at 500
    // and 2 inputs, the buttons start at 520, 550, then 590 for the first output, where an
    // unbroken row would have 580.
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
        vSetAt(m_acStrips[ulChannel].pcSelect,
               lSelectLeft + ulScale(bIsInput(ulChannel) ? 20 : 30) + ulScale(30) * static_cast<int32_t>(ulChannel),
               lTabTop, ulScale(25), ulScale(20));
}

void CHulControlPanel::vLayoutFoot(uint32_t ulChannel, int32_t lStrip, int32_t lBottom)
{
    const CChannelStrip& cStrip = m_acStrips[ulChannel];
    const int32_t lLeft = lStripLeft(ulChannel, lStrip);
    const int32_t lCentre = lLeft + lStrip / 2;
    // The foot is measured up from the panel's bottom: the gain field ends 5 above the mute
    // button, which starts at 40. This edge is the lower limit of the fader.
    vCentreOn(cStrip.pcGain, lCentre, lBottom - ulScale(45) - lHeightOf(cStrip.pcGain));
    // The height comes from the mute image while the width stays the control's own. The name below
    // follows the button's bottom, so without the image it would move up under the button's top.
    vCentreAtHeight(cStrip.pcMute, lCentre, lBottom - ulScale(40), lImageHeight(IMAGE_MUTE_ON));
    const int32_t lNameTop = cStrip.pcMute->m_cRect.bottom + ulScale(5);
    vSetCorners(cStrip.pcName, lLeft + ulScale(4), lNameTop, lLeft + lStrip - ulScale(4),
                lNameTop + lHeightOf(cStrip.pcName));
}

void CHulControlPanel::vLayoutFader(uint32_t ulChannel, int32_t lStrip, ESharedImage eKnob)
{
    const CChannelStrip& cStrip = m_acStrips[ulChannel];
    const int32_t lKnob = lImageWidth(eKnob);
    // The fader fills what is left between the delay field and the gain field, with 5 free at both
    // ends. Both fields must already be placed: the gain by vLayoutFoot, the delay by the strip's
    // own layout. There is one knob image to a strip, so the normal and the wide knob width are
    // the same.
    vLayoutFaderAndMeters(cStrip, CFaderRule{.lStripLeft = lStripLeft(ulChannel, lStrip),
                                             .lStripWidth = lStrip,
                                             .lTop = cStrip.pcDelay->m_cRect.bottom + ulScale(5),
                                             .lBottom = cStrip.pcGain->m_cRect.top - ulScale(5),
                                             .lKnobWidth = lKnob,
                                             .lWideKnobWidth = lKnob,
                                             .lKnobHeight = lImageHeight(eKnob),
                                             .lMeterInset = ulScale(3)});
}

void CHulControlPanel::vLayoutInputStrip(uint32_t ulInput, int32_t lStrip)
{
    const CChannelStrip& cStrip = m_acStrips[ulInput];
    const int32_t lCentre = lStripLeft(ulInput, lStrip) + lStrip / 2;
    const std::array<CTextControl*, COMPRESSOR_FIELDS>& apcFields = m_pcCompFields[ulInput];
    // Each number is the space above its control, unscaled for none: the values are already scaled
    // here. The spaces hold the captions that vDrawInputStrip paints at fixed heights, so changing
    // a gap means changing the caption tops there.
    const std::array<CChainLink, 7> acChain = {{{m_pcCompGraph[ulInput], 0},
                                                {apcFields[0], ulScale(28)},
                                                {apcFields[1], ulScale(20)},
                                                {apcFields[2], ulScale(20)},
                                                {apcFields[3], ulScale(20)},
                                                {apcFields[4], ulScale(20)},
                                                {cStrip.pcThumb, ulScale(25)}}};
    const int32_t lThumbBottom = lLayoutChain(acChain, lCentre, ulScale(110));
    vCentreAtHeight(cStrip.pcPolarity, lCentre, lThumbBottom + ulScale(5), lImageHeight(IMAGE_PHASE_ON));
    // The space of 15 above the field leaves room for the 10-high "Delay" caption.
    vCentreOn(cStrip.pcDelay, lCentre, cStrip.pcPolarity->m_cRect.bottom + ulScale(15));
    // Comes last because the fader starts below the delay field placed just above.
    vLayoutFader(ulInput, lStrip, IMAGE_FADER_KNOB_BLUE);
}

void CHulControlPanel::vLayoutOutputStrip(uint32_t ulChannel, int32_t lStrip)
{
    const CChannelStrip& cStrip = m_acStrips[ulChannel];
    const int32_t lLeft = lStripLeft(ulChannel, lStrip);
    const int32_t lCentre = lLeft + lStrip / 2;
    const CLimiterBlock& cLimiter = cStrip.cLimiter;
    // Measured from the mixer tab and not from the strip's box, so vLayoutHeader must have run for
    // the same size.
    vCentreOn(cLimiter.pcAuto, lCentre, m_pcMixerTab->m_cRect.top + ulScale(25), lImageWidth(IMAGE_AUTO_OFF),
              lImageHeight(IMAGE_AUTO_OFF));
    int32_t lY = cLimiter.pcAuto->m_cRect.bottom;
    // A limiter has null entries for the fields it lacks. They are skipped without leaving a gap,
    // so what follows moves up. The space of 12 above a field holds its 10-high caption, and with
    // a field 15 high this gives the step of 27 used in vDrawOutputStrip.
    for (CTextControl* pcField : cLimiter.apcFields)
        if (pcField != nullptr)
        {
            vCentreOn(pcField, lCentre, lY + ulScale(12));
            lY = pcField->m_cRect.bottom;
        }
    const uint32_t ulOutput = ulChannel - ulNumInputs();
    // Kept apart from lY, which moves on inside the loop; the rows are all counted from this one
    // height. With no inputs lY stays here and the thumb follows the limiter directly.
    const int32_t lMatrixTop = lY;
    for (uint32_t ulInput = 0; ulInput < ulNumInputs(); ++ulInput)
    {
        CKnobControl* pcKnob = m_pcMatrixKnob[ulInput][ulOutput];
        CTextControl* pcField = m_pcMatrixField[ulInput][ulOutput];
        // A row is as high as its knob and field plus 17, of which 10 lie between the two and 7
        // below the field. If knob and field together are 49 high, the rows are 66 apart, the step
        // of the input letters in vDrawOutputStrip.
        vCentreOn(pcKnob, lCentre,
                  lMatrixTop + ulScale(20) +
                      static_cast<int32_t>(ulInput) * (lHeightOf(pcKnob) + lHeightOf(pcField) + ulScale(17)));
        vCentreOn(pcField, lCentre, pcKnob->m_cRect.bottom + ulScale(10));
        lY = pcField->m_cRect.bottom;
    }
    vCentreOn(cStrip.pcThumb, lCentre, lY + ulScale(15));
    vCentreAtHeight(cStrip.pcPolarity, lCentre, cStrip.pcThumb->m_cRect.bottom + ulScale(5),
                    lImageHeight(IMAGE_PHASE_ON));
    vCentreOn(cStrip.pcDelay, lCentre, cStrip.pcPolarity->m_cRect.bottom + ulScale(15));
    vLayoutFader(ulChannel, lStrip, IMAGE_FADER_KNOB_RED);
    // Read only after vLayoutFader, which sets the level meter. The GR meter takes its width and
    // fills the height between the delay field and the level meter, 20 clear of both.
    const CXPRect& cMeter = cStrip.pcLevelMeter->m_cRect;
    vSetCorners(cStrip.pcGRMeter, lLeft + ulScale(3), cStrip.pcDelay->m_cRect.bottom + ulScale(20),
                lLeft + ulScale(3) + (cMeter.right - cMeter.left), cMeter.top - ulScale(20));
}

void CHulControlPanel::vLayoutMixerColumn(int32_t lWidth, int32_t lTop, int32_t lBottom, int32_t lStrip)
{
    const int32_t lColumn = static_cast<int32_t>(ulNumChannels()) * lStrip;
    vPlace(m_pcUpgradeFirmwareButton, lWidth - ulScale(12) - lWidthOf(m_pcUpgradeFirmwareButton), ulScale(86));
    // 148 is the column's inner edge of 28 plus the 120 that vDrawMixerPage reserves for the
    // caption left of the button.
    vPlace(m_pcSavePresetFileButton, lColumn + ulScale(148), ulScale(204));
    vPlace(m_pcOpenPresetFileButton, m_pcSavePresetFileButton->m_cRect.right + ulScale(8), ulScale(204));
    const int32_t lLibraryTop = m_pcSavePresetFileButton->m_cRect.bottom + ulScale(16);
    vPlace(m_pcSaveLibraryButton, lColumn + ulScale(148), lLibraryTop);
    vPlace(m_pcOpenLibraryButton, m_pcSaveLibraryButton->m_cRect.right + ulScale(8), lLibraryTop);
    // The column's box starts at 22 past the strips, so 28 leaves 6 inside its edge; the preset
    // list below starts at the same place.
    int32_t lX = lColumn + ulScale(28);
    // Each button starts 20 after the previous one's right edge, so the order in this list is the
    // order on the panel, and a wider button pushes the later ones along.
    for (CButtonControl* pcButton : {m_pcStoreButton, m_pcRecallButton, m_pcDeleteButton, m_pcRenameButton})
    {
        vPlace(pcButton, lX, ulScale(327));
        lX = pcButton->m_cRect.right + ulScale(20);
    }
    // The list's top depends on the rename button, which the loop above has just placed. The 25
    // between them gives the turned headings some room.
    vSetCorners(m_pcPresetList, lColumn + ulScale(28), m_pcRenameButton->m_cRect.bottom + ulScale(25),
                lWidth - ulScale(12), lBottom - ulScale(12) - lTop);
}

void CHulControlPanel::vLayoutEQPage(int32_t lWidth, int32_t lRight, int32_t lBottom)
{
    // The values are unscaled. Gain, Q and frequency are 30 apart with fields 15 high, which
    // leaves 15 above each: just the field-sized caption that cOver places there in vDrawEQPage.
    CEQGridRule cRule{.lTypeTop = 170,
                      .lTypeBottom = 140,
                      .lTypeHalfWidth = 15,
                      .lXoverTypeTop = 140,
                      .lXoverTypeBottom = 80,
                      .lXoverTypeHalfWidth = 30,
                      .lGainTop = 125,
                      .lQTop = 95,
                      .lFreqTop = 65,
                      .lFieldHeight = 15,
                      .lFieldInset = 15,
                      .lBypassTop = 45,
                      .lGraphTop = 80,
                      .lGraphBottom = 206,
                      .lMargin = 6,
                      .lColumnsInset = 20};
    const CXPRect cBypass{0, 0, lImageWidth(IMAGE_BYPASS_OFF), lImageHeight(IMAGE_BYPASS_OFF)};
    for (uint32_t ulChannel = 0; ulChannel < ulNumChannels(); ++ulChannel)
    {
        // Inputs have one column besides their bands, the HPF; outputs have two, the HPF and the
        // LPF. vDrawEQPage counts its boxes the same way.
        cRule.ulXoverColumns = bIsInput(ulChannel) ? 1 : 2;
        vLayoutEQChannel(m_acEQ[ulChannel], cRule, lWidth, lRight, lBottom, cBypass, cBypass);
    }
}

void CHulControlPanel::vLayoutDEQPage(int32_t lWidth, int32_t lRight, int32_t lBottom)
{
    // Uses the same 80 and 206 as the EQ rule. The group box in vDrawDEQPage starts 6 below the
    // graph, so it follows this bottom edge.
    m_pcDEQGraph->vSetRect(CXPRect{ulScale(6), ulScale(80), lRight - ulScale(6), lBottom - ulScale(206)});
    const int32_t lColumn = (lWidth - ulScale(20)) / 2;
    // Heights on this page are given as a rise from the panel's bottom, so the controls stay at
    // the foot and a taller panel gives its extra height to the graph.
    auto fnAbove = [lBottom](int32_t lRise) { return lBottom - ulScale(lRise); };
    // Both the input and the output set are placed at the same spots, so changing the selected
    // channel needs no new layout.
    for (const auto& apcSet : m_pcDEQControls)
        for (uint32_t ulBand = 0; ulBand < DEQ_BANDS; ++ulBand)
        {
            auto fnControl = [&](EDEQKind eKind) { return apcSet[eKind][ulBand]; };
            const int32_t lLeft = ulScale(6) + static_cast<int32_t>(ulBand) * lColumn;
            const int32_t lRightEdge = lLeft + lColumn;
            CBaseControl* pcType = fnControl(DEQ_TYPE);
            vSetAt(pcType, lRightEdge - ulScale(20) - lWidthOf(pcType), fnAbove(125) - lHeightOf(pcType),
                   lWidthOf(pcType), lHeightOf(pcType));
            const int32_t lGraphLeft = lRightEdge - ulScale(110);
            vSetCorners(fnControl(DEQ_GRAPH), lGraphLeft, fnAbove(115), lRightEdge - ulScale(20), fnAbove(25));
            vSetCorners(fnControl(DEQ_MODE), lLeft + ulScale(26), fnAbove(145), lLeft + ulScale(140), fnAbove(130));
            // The middle of the space between the left margin and the small graph, where the two
            // field columns part. At scale 1 and a width of 1020, a column is 500 wide: band 0
            // starts at 6, its graph at 396, and the middle is 26 + (384 - 26) / 2 = 205. The left
            // fields then run from 26 to 199 and the right ones from 211 to 384.
            const int32_t lMiddle = lLeft + ulScale(20) + (lGraphLeft - ulScale(12) - (lLeft + ulScale(20))) / 2;
            const std::array<std::pair<EDEQKind, int32_t>, 4> acLeft = {
                {{DEQ_THRESHOLD, 115}, {DEQ_ATTACK, 90}, {DEQ_RELEASE, 65}, {DEQ_RATIO, 40}}};
            for (const auto& [eKind, lRise] : acLeft)
                vSetCorners(fnControl(eKind), lLeft + ulScale(20), fnAbove(lRise), lMiddle - ulScale(6),
                            fnAbove(lRise) + ulScale(15));
            const std::array<std::pair<EDEQKind, int32_t>, 3> acRight = {
                {{DEQ_MAX_EFFECT, 115}, {DEQ_FREQUENCY, 90}, {DEQ_Q, 65}}};
            for (const auto& [eKind, lRise] : acRight)
                vSetCorners(fnControl(eKind), lMiddle + ulScale(6), fnAbove(lRise), lGraphLeft - ulScale(12),
                            fnAbove(lRise) + ulScale(15));
            // Centred under the right-hand fields, which run from 6 past the middle to 12 short of
            // the graph; that is why 6 is taken off here. With the numbers above the centre is 205
            // + (390 - 205) / 2 = 297.
            vCentreOn(fnControl(DEQ_BYPASS), lMiddle + (lGraphLeft - ulScale(6) - lMiddle) / 2, fnAbove(43),
                      lImageWidth(IMAGE_BYPASS_OFF), lImageHeight(IMAGE_BYPASS_OFF));
        }
}
