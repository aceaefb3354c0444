// Where every control of every page lies for the panel's size: the header and tab row, the output strips of the
// current outputs page, the EQ grid, the module library, the matrix, the system and presets pages and the reduced
// page. Visibility is the pages' business; this only places.
#include "panels/tarsk/CTarskControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/tarsk/CTarskDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"

namespace
{
// Both are unscaled design units, and each use in this file passes them through ulScale before
// adding them to panel coordinates.
constexpr int32_t MARGIN = 6;
constexpr int32_t GAP = 5;

// Reads the rectangle the control has now. Layout code that moves a control by its own width or
// height relies on the size already being there, since nothing here supplies a default.
int32_t lWidthOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.right - pcControl->m_cRect.left;
}

int32_t lHeightOf(const CBaseControl* pcControl)
{
    return pcControl->m_cRect.bottom - pcControl->m_cRect.top;
}

// Gives 0 for a picture that is not there, so a control sized by it collapses instead of a null
// image being read.
int32_t lImageWidth(CTarskControlPanel::ESharedImage eImage)
{
    const CXPImage* pcImage = CTarskControlPanel::pcGetSharedImage(eImage);
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetWidth())) : 0;
}

int32_t lImageHeight(CTarskControlPanel::ESharedImage eImage)
{
    const CXPImage* pcImage = CTarskControlPanel::pcGetSharedImage(eImage);
    return pcImage != nullptr ? ulScale(static_cast<int32_t>(pcImage->ulGetHeight())) : 0;
}

// The rectangle sits at the origin and carries only a size; its position means nothing to the
// callers.
CXPRect cImageSize(CTarskControlPanel::ESharedImage eImage)
{
    return CXPRect{0, 0, lImageWidth(eImage), lImageHeight(eImage)};
}
} // namespace

// The order of the calls matters. The header goes first because the strips measure from the System
// tab, the library button hangs under the linking button and the reduced page's unlock button
// hangs under the ID button. The EQ grid follows the strips because both place the offset gain
// field.
void CTarskControlPanel::vSetSize(const CXPRect& cViewRect)
{
    const int32_t lWidth = cViewRect.right - cViewRect.left;
    const int32_t lHeight = cViewRect.bottom - cViewRect.top;
    vLayoutHeader(lWidth, cViewRect.right, cViewRect.top);
    vLayoutStrips(lWidth, cViewRect.bottom);
    const CXPRect cBypass = cImageSize(IMAGE_BYPASS_OFF);
    const CXPRect cNarrow = cImageSize(IMAGE_BYPASS_NARROW_OFF);
    for (uint32_t ulOutput = 0; ulOutput < ulNumOutputs(); ++ulOutput)
    {
        const CEQChannel& cEQ = m_acEQ[ulOutput];
        vLayoutEQChannel(cEQ, CEQGridRule{}, lWidth, cViewRect.right, cViewRect.bottom, cBypass, cNarrow);
        // vLayoutStrips has just put this same field into its strip's lower chain, so the EQ page
        // has to move it afterwards. The distance of 100 is repeated in vShowPage2Controls, which
        // does the same move when the page is shown; change both together.
        if (m_ulCurrentPage == PAGE_EQ)
            vPlace(cEQ.pcOffsetGain, cEQ.pcForceFlat->m_cRect.right + ulScale(100), cEQ.pcForceFlat->m_cRect.top);
    }
    const CXPRect& cLinking = m_pcLinkingButton->m_cRect;
    // Takes its left and right edges from the linking button, so it follows that button's width,
    // and is 15 design units high.
    m_pcModuleLibraryButton->vSetRect(
        CXPRect{cLinking.left, cLinking.bottom + ulScale(2), cLinking.right, cLinking.bottom + ulScale(17)});
    // The right edge is fixed and the height is what remains between the library button and a band
    // of 302 units at the bottom of the panel, so only the height varies with the panel's height.
    m_pcLibraryView->vSetRect(CXPRect{cViewRect.right - ulScale(250),
                                      m_pcModuleLibraryButton->m_cRect.bottom + ulScale(7),
                                      cViewRect.right - ulScale(2), cViewRect.bottom - ulScale(302)});
    // The view's height may just have changed, and a scroll position that suited the old height
    // need not suit the new one.
    m_pcLibraryView->vClampScroll(CLibraryView::SECTION_TREE);
    vLayoutMatrix(lWidth);
    vLayoutSystemPage();
    vLayoutPresetsPage(m_cPresets, cViewRect.bottom);
    vLayoutReducedPage(lWidth, lHeight);
    // Before the base stores the new size.
    if (lWidth != m_lWidth || lHeight != m_lHeight)
        vRefreshEQGraphs();
    // Moved above the size comparison, this call would make old and new size equal each time, and
    // a resize would no longer refresh the EQ curves.
    CBaseControlPanel::vSetSize(cViewRect);
}

// Lays the header out from left to right: the logo, then the name field and the tabs beside it,
// then the texts beside the tabs. Each step reads the rectangle set by the one before. lTop moves
// only the logo; the name field and ID button start at a fixed distance from zero.
void CTarskControlPanel::vLayoutHeader(int32_t lWidth, int32_t lRight, int32_t lTop)
{
    const CXPImage* pcLogo = pcGetSharedImage(bIsNuv() ? IMAGE_NUV_LOGO : IMAGE_KOB_LOGO);
    const int32_t lLogoWidth = ulScale(100);
    int32_t lLogoHeight = 0;
    // The logo is always 100 units wide and its height keeps the picture's proportions: at scale 1
    // a 200 by 80 picture gives 80 * (100 / 200) = 40. The width test prevents a division by zero,
    // and without a picture the height stays 0.
    if (pcLogo != nullptr && pcLogo->ulGetWidth() > 0)
        lLogoHeight = static_cast<int32_t>(
            ulScale(static_cast<int32_t>(pcLogo->ulGetHeight())) *
            (static_cast<double>(lLogoWidth) / ulScale(static_cast<int32_t>(pcLogo->ulGetWidth()))));
    // Only the Kob logo sits flush with the top; other logos are set down by the margin.
    const int32_t lLogoTop = lTop + (bIsKob() ? 0 : ulScale(MARGIN));
    m_pcLogo->vSetRect(CXPRect{ulScale(MARGIN), lLogoTop, ulScale(MARGIN) + lLogoWidth, lLogoTop + lLogoHeight});
    const int32_t lLogoRight = m_pcLogo->m_cRect.right;

    // The lRight terms cancel out, so the field ends one gap before the ID button, measured from
    // lWidth. At scale 1, with a width of 1000 and an ID button 60 wide, it ends at 1000 - 6 - 60
    // - 5 = 929 and the button starts at 934. The button's width can be read before it is placed
    // because placing it keeps that width.
    m_pcDeviceNameText->vSetRect(
        CXPRect{lLogoRight + ulScale(GAP), ulScale(4),
                lRight - (lRight - lWidth) - ulScale(MARGIN) - lWidthOf(m_pcIDButton) - ulScale(GAP),
                ulScale(4) + lHeightOf(m_pcDeviceNameText)});
    const int32_t lIDRight = lWidth - ulScale(MARGIN);
    // The height comes from the name field, less one unit, and not from the button itself.
    m_pcIDButton->vSetRect(
        CXPRect{lIDRight - lWidthOf(m_pcIDButton), ulScale(4), lIDRight, ulScale(3) + lHeightOf(m_pcDeviceNameText)});

    const int32_t lTabTop = m_pcDeviceNameText->m_cRect.bottom + ulScale(2);
    int32_t lX = lLogoRight + ulScale(7);
    for (CButtonControl* pcTab :
         {m_pcMatrixTab, m_pcEQTab, m_pcOutputs1To8Tab, m_pcOutputs9To16Tab, m_pcPresetsTab, m_pcSystemTab})
    {
        // A skipped tab does not advance lX, so the tabs after it close up and leave no hole. It
        // keeps its old rectangle, which is why the texts below measure from the System tab, which
        // is never skipped.
        if ((pcTab == m_pcMatrixTab && bIsViewRestricted(5)) || (pcTab == m_pcEQTab && bIsViewRestricted(3)))
            continue;
        vPlace(pcTab, lX, lTabTop);
        lX += lWidthOf(pcTab) + ulScale(GAP);
    }
    // Both buttons are right-aligned at the same spot: the outputs pages show the linking button
    // and the EQ page shows the global EQ button.
    for (CButtonControl* pcButton : {m_pcLinkingButton, m_pcShowGlobalEQButton})
    {
        const int32_t lButtonRight = lWidth - ulScale(8);
        pcButton->vSetRect(
            CXPRect{lButtonRight - lWidthOf(pcButton), lTabTop, lButtonRight, lTabTop + lHeightOf(pcButton)});
    }
    vPlace(m_pcPresetNameText, m_pcSystemTab->m_cRect.right + ulScale(GAP), m_pcLinkingButton->m_cRect.bottom);
    const CXPRect& cPresetName = m_pcPresetNameText->m_cRect;
    // 2 * top - bottom is the top less the height, so this text lies directly above the preset
    // name and is equally high: a name from 50 to 66 puts it from 34 to 50.
    m_pcSpareText->vSetRect(CXPRect{m_pcSystemTab->m_cRect.right + ulScale(GAP),
                                    2 * cPresetName.top - cPresetName.bottom,
                                    m_pcLinkingButton->m_cRect.left - ulScale(2), cPresetName.top});
}

// Each strip is built from both ends. The mute, name and gain are anchored to the panel's bottom,
// the limiter, thumbnail, polarity and delay run down from the header, and the fader gets the
// space between them. vLayoutHeader must have run, since the select buttons measure from the
// System tab.
void CTarskControlPanel::vLayoutStrips(int32_t lWidth, int32_t lBottom)
{
    const auto lOutputs = static_cast<int32_t>(ulNumOutputs());
    const auto lChannels = static_cast<int32_t>(std::min(m_pcDevice->ulGetNumChannels(), MAX_OUTPUTS));
    // Half the outputs share a page, so with fewer than two the strip width below would divide by
    // zero.
    if (lOutputs < 2)
        return;
    // With a width of 812 at scale 1 and 16 outputs, each strip is (812 - 12) / 8 = 100 wide.
    const int32_t lStrip = (lWidth - 2 * ulScale(MARGIN)) / (lOutputs / 2);
    const int32_t lSystemTop = m_pcSystemTab->m_cRect.top;
    const int32_t lMuteHeight = lImageHeight(IMAGE_MUTE_ON);
    const int32_t lPhaseHeight = lImageHeight(IMAGE_PHASE_ON);
    const int32_t lAutoWidth = lImageWidth(IMAGE_AUTO_OFF);
    const int32_t lAutoHeight = lImageHeight(IMAGE_AUTO_OFF);
    const int32_t lKnobHeight = lImageHeight(IMAGE_FADER_KNOB_RED);
    for (int32_t lChannel = 0; lChannel < lChannels; ++lChannel)
    {
        const CChannelStrip& cStrip = m_acStrips[static_cast<size_t>(lChannel)];
        // On the second outputs page the upper half of the channels moves back to the left edge:
        // of 16 channels, channel 8 gets position 0. The lower half then gets negative positions
        // and lies left of the panel, where its strips are not shown.
        const int32_t lPosition = m_ulCurrentPage == PAGE_OUTPUTS_9_TO_16 ? lChannel - lChannels / 2 : lChannel;
        const int32_t lX = ulScale(MARGIN) + lPosition * lStrip;
        const int32_t lCentre = lX + lStrip / 2;

        // The select buttons are counted from the right edge, 30 apart and 25 wide. At scale 1,
        // with a width of 1000 and 16 channels, channel 15 spans 969 to 994 and channel 0 spans
        // 519 to 544.
        const int32_t lFromRight = lChannels - 1 - lChannel;
        cStrip.pcSelect->vSetRect(CXPRect{lWidth - ulScale(MARGIN) - ulScale(30) * lFromRight - ulScale(25),
                                          lSystemTop + ulScale(40), lWidth - ulScale(MARGIN) - ulScale(30) * lFromRight,
                                          lSystemTop + ulScale(60)});
        const CXPRect& cSelect = cStrip.pcSelect->m_cRect;
        // The left and right edges are the same for all channels, as the EQ page shows only the
        // selected channel's names. Strip 0's select button is placed in the first pass of the
        // loop, so its left edge is already current here.
        cStrip.pcLinkedNames->vSetRect(CXPRect{ulScale(16), cSelect.top - ulScale(3),
                                               m_acStrips[0].pcSelect->m_cRect.left - ulScale(20),
                                               cSelect.bottom + ulScale(3)});

        // The mute is the anchor of the lower end: the name hangs below it, the gain field stands
        // on it and the fader ends above the gain.
        vCentreOn(cStrip.pcMute, lCentre + 1, lBottom - ulScale(40), lWidthOf(cStrip.pcMute), lMuteHeight);
        cStrip.pcName->vSetRect(CXPRect{lX + ulScale(5), cStrip.pcMute->m_cRect.bottom + ulScale(3),
                                        lX + lStrip - ulScale(3),
                                        cStrip.pcMute->m_cRect.bottom + ulScale(3) + lHeightOf(cStrip.pcName)});
        const int32_t lGainHeight = lHeightOf(cStrip.pcGain);
        vCentreOn(cStrip.pcGain, lCentre, cStrip.pcMute->m_cRect.top - ulScale(4) - lGainHeight);
        vCentreOn(cStrip.cLimiter.pcAuto, lCentre, ulScale(HEADER_HEIGHT + 25), lAutoWidth, lAutoHeight);

        // On a page without strips the threshold is not moved; the fields below it still follow its bottom.
        const bool bStripPage = m_ulCurrentPage == PAGE_MAIN || m_ulCurrentPage == PAGE_OUTPUTS_9_TO_16;
        // Strip pages put the threshold under the Auto button. The page of all outputs does not
        // show that button, so there the threshold starts near the header.
        CTextControl* pcThreshold = cStrip.cLimiter.apcFields[LIMITER_THRESHOLD];
        if (bStripPage)
            vCentreOn(pcThreshold, lCentre, cStrip.cLimiter.pcAuto->m_cRect.bottom + ulScale(15));
        else if (m_ulCurrentPage == PAGE_ALL_OUTPUTS)
            vCentreOn(pcThreshold, lCentre, ulScale(HEADER_HEIGHT + 40));
        const std::array<CChainLink, 5> acLimiterChain = {{{cStrip.cLimiter.apcFields[1], 0},
                                                           {cStrip.cLimiter.apcFields[2], ulScale(15)},
                                                           {cStrip.cLimiter.apcFields[3], ulScale(25)},
                                                           {cStrip.cLimiter.apcFields[4], ulScale(25)},
                                                           {cStrip.pcThumb, ulScale(18)}}};
        lLayoutChain(acLimiterChain, lCentre, pcThreshold->m_cRect.bottom + ulScale(15));
        vCentreOn(cStrip.pcPolarity, lCentre, cStrip.pcThumb->m_cRect.bottom + ulScale(5), lWidthOf(cStrip.pcPolarity),
                  lPhaseHeight);
        CTextControl* pcOffsetGain = m_acEQ[static_cast<size_t>(lChannel)].pcOffsetGain;
        // Polarity heads this chain at its own top, so it stays where it is and the offset gain
        // and delay line up below it. The offset gain belongs to m_acEQ, not to the strip.
        const std::array<CChainLink, 3> acLowerChain = {
            {{cStrip.pcPolarity, 0}, {pcOffsetGain, ulScale(19)}, {cStrip.pcDelay, ulScale(19)}}};
        lLayoutChain(acLowerChain, lCentre, cStrip.pcPolarity->m_cRect.top);

        // On a page without strips the fader is not moved, but the meters are laid out along it all the same.
        const bool bFaderMoves = bStripPage || m_ulCurrentPage == PAGE_ALL_OUTPUTS;
        const int32_t lGainTop = cStrip.pcGain->m_cRect.top;
        int32_t lFaderTop = cStrip.pcFader->m_cRect.top;
        int32_t lFaderBottom = cStrip.pcFader->m_cRect.bottom;
        if (bFaderMoves)
        {
            // On strip pages the fader fills what the controls above leave free. On the page of
            // all outputs its length is fixed instead: with the gain at 700, a knob 30 high and
            // scale 1, it runs from 350 to 695.
            lFaderTop =
                bStripPage ? cStrip.pcDelay->m_cRect.bottom + ulScale(GAP) : lGainTop - ulScale(320) - lKnobHeight;
            lFaderBottom = lGainTop - ulScale(GAP);
        }
        vLayoutFaderAndMeters(cStrip, CFaderRule{.lStripLeft = lX,
                                                 .lStripWidth = lStrip,
                                                 .lTop = lFaderTop,
                                                 .lBottom = lFaderBottom,
                                                 .lKnobWidth = lImageWidth(IMAGE_FADER_KNOB_RED),
                                                 .lWideKnobWidth = lImageWidth(IMAGE_FADER_KNOB_BLUE),
                                                 .lKnobHeight = lKnobHeight,
                                                 .lMeterInset = ulScale(10),
                                                 .bMoveFader = bFaderMoves});
    }
}

void CTarskControlPanel::vLayoutMatrix(int32_t lWidth)
{
    const auto lOutputs = static_cast<int32_t>(ulNumOutputs());
    // There is one column more than there are outputs, because the input gains take the first. At
    // scale 1 a width of 1070 and 16 outputs give columns of 1020 / 17 = 60, with the input gains
    // centred on 80 and output 0 on 140. The extra column also keeps the divisor above zero.
    const int32_t lColumn = (lWidth - ulScale(50)) / (lOutputs + 1);
    for (int32_t lRow = 0; lRow < lOutputs; ++lRow)
    {
        auto fnPair = [&](CKnobControl* pcKnob, CTextControl* pcField, int32_t lCentre)
        {
            // The row pitch comes from the controls' own heights. The 7 units cover the gap of 5
            // between knob and field and leave 2 before the next row's knob.
            const int32_t lPitch = ulScale(7) + lHeightOf(pcKnob) + lHeightOf(pcField);
            vCentreOn(pcKnob, lCentre, ulScale(HEADER_HEIGHT + 50) + lRow * lPitch);
            vCentreOn(pcField, lCentre, pcKnob->m_cRect.bottom + ulScale(GAP));
        };
        for (int32_t lOutput = 0; lOutput < lOutputs; ++lOutput)
            fnPair(m_pcMatrixKnob[static_cast<size_t>(lRow)][static_cast<size_t>(lOutput)],
                   m_pcMatrixText[static_cast<size_t>(lRow)][static_cast<size_t>(lOutput)],
                   ulScale(50) + (lOutput + 1) * lColumn + lColumn / 2);
        fnPair(m_pcInputGainKnob[static_cast<size_t>(lRow)], m_pcInputGainText[static_cast<size_t>(lRow)],
               ulScale(50) + lColumn / 2);
    }
}

// A chain from top to bottom: the firmware button follows the lock button and the contact rows
// follow the firmware button, so moving the lock button moves them all.
void CTarskControlPanel::vLayoutSystemPage()
{
    vPlace(m_cSystem.pcLock, ulScale(16), ulScale(HEADER_HEIGHT + 185));
    vPlace(m_cSystem.pcUpgradeFirmware, ulScale(16), m_cSystem.pcLock->m_cRect.bottom + ulScale(10));
    for (uint32_t ulContact = 0; ulContact < CONTACTS; ++ulContact)
    {
        // HEADER_HEIGHT serves here as plain spacing below the firmware button, so a change to the
        // header also shifts the contact rows.
        const int32_t lTop = m_cSystem.pcUpgradeFirmware->m_cRect.bottom + ulScale(HEADER_HEIGHT) +
                             ulScale(30) * static_cast<int32_t>(ulContact);
        vPlace(m_pcContactFunction[ulContact], ulScale(31), lTop);
        vPlace(m_pcContactPreset[ulContact], m_pcContactFunction[ulContact]->m_cRect.right + ulScale(25), lTop);
    }
    vLayoutNetworkBlock(m_cSystem, ulScale(31), ulScale(130 + 52));
}

void CTarskControlPanel::vLayoutReducedPage(int32_t lWidth, int32_t lHeight)
{
    const int32_t lCentre = lWidth / 2;
    const int32_t lKnobWidth = lWidthOf(m_pcVolumeKnob);
    const int32_t lKnobHeight = lHeightOf(m_pcVolumeKnob);
    // The knob keeps its size and stands with its bottom edge on the panel's middle line; the
    // volume text follows from that edge.
    m_pcVolumeKnob->vSetRect(
        CXPRect{lCentre - lKnobWidth / 2, lHeight / 2 - lKnobHeight, lCentre + lKnobWidth / 2, lHeight / 2});
    vCentreOn(m_pcVolumeText, lCentre, m_pcVolumeKnob->m_cRect.bottom + ulScale(40));
    for (uint32_t ulPreset = 0; ulPreset < QUICK_PRESETS; ++ulPreset)
    {
        CButtonControl* pcButton = m_pcQuickPresetButton[ulPreset];
        vPlace(pcButton, ulScale(12),
               ulScale(100) + static_cast<int32_t>(ulPreset) * (ulScale(10) + lHeightOf(pcButton)));
        // Layout also refreshes the captions from the device, so a relayout is enough to bring a
        // changed preset name onto its button.
        pcButton->m_strText = m_pcDevice->strGetPresetName(ulPreset);
    }
    const CXPRect& cID = m_pcIDButton->m_cRect;
    // The button borrows its width from the ID button and its height from the name field, so
    // vLayoutHeader has to run first.
    m_pcUnlockButton->vSetRect(CXPRect{lWidth - ulScale(MARGIN) - lWidthOf(m_pcIDButton), cID.bottom + ulScale(GAP),
                                       lWidth - ulScale(MARGIN),
                                       cID.bottom + ulScale(GAP) + lHeightOf(m_pcDeviceNameText)});
    // The columns are counted by MAX_OUTPUTS, not by the outputs of this unit, so the meters keep
    // the same spacing on every model.
    const int32_t lColumn = (lWidth - 2 * ulScale(MARGIN)) / static_cast<int32_t>(MAX_OUTPUTS);
    for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
    {
        CMeterControl* pcMeter = m_pcQuickMeter[ulOutput];
        const int32_t lMeterWidth = lWidthOf(pcMeter);
        const int32_t lMeterCentre = static_cast<int32_t>(ulOutput) * lColumn + ulScale(MARGIN) + lColumn / 2;
        // Only the height follows the panel: at scale 1 a height of 700 puts the meter from 450 to
        // 620.
        pcMeter->vSetRect(CXPRect{lMeterCentre - lMeterWidth / 2, lHeight / 2 + ulScale(100),
                                  lMeterCentre + lMeterWidth / 2, lHeight - ulScale(80)});
    }
}
