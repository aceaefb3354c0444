/*
 * Checks the editor panel of a sixteen-output device from construction to painting: control
 * bindings, layout rectangles, what each page shows, tab order, mouse handling and drawn text. The
 * fixture loads images, then adds a device, then has the device build its panel, so a test body
 * starts with a finished panel on its main page. Tests change the device's state or the panel's
 * page, size or selected output, then read the controls directly. Device state set by hand reaches
 * the controls through vSetPage, so the lock has to be written before the page is set. Painting
 * goes into a recording context, whose calls are compared instead of pixels.
 */
#include "panels/tarsk/CTarskControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CResponseCurve.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/tarsk/TarskDeviceFixture.h"
#include "drawing/InputCodes.h"
#include "panels/EditorDrawing.h"
#include "panels/EditorPanelChecks.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <string>

namespace
{
// This bit is ORed into the lock word beside the number 1234. It lies above all bits of 1234, so
// the two don't disturb each other: 1234 | 0x20000 is 132306.
constexpr uint32_t RESTRICTED_PANEL = 0x20000;

// Members are initialised in the order they are declared, and that order matters here: images,
// device, panel. Moving the panel above the images would lay it out before the sizes are known.
class CTarskControlPanelTest : public CTarskDeviceFixture
{
protected:
    // The images at the sizes the layout reference values assume, before the first panel loads them.
    bool bAddImages()
    {
        // The layout takes control sizes from these images, so changing a size here moves the
        // expected rectangles. The 52 by 23 mute image gives the rectangle {32, 660, 84, 683}, and
        // the 160 by 40 logo is scaled to 100 by 25.
        return bAddNamedImages(
            m_cServices,
            {{"FaderKnobBlue", 30, 20},  {"FaderKnobRed", 30, 20},          {"MuteButtonOn", 52, 23},
             {"MuteButtonOff", 52, 23},  {"PhaseButtonOn", 52, 21},         {"PhaseButtonOff", 52, 21},
             {"KobLogoSmall", 160, 40},  {"NuvLogoSmall", 160, 40},         {"QovLogo", 400, 160},
             {"AutoButtonOff", 52, 19},  {"AutoButtonOn", 52, 19},          {"BypassButtonOff", 15, 15},
             {"BypassButtonOn", 15, 15}, {"BypassButtonNarrowOff", 11, 15}, {"BypassButtonNarrowOn", 11, 15},
             {"FileOpenIcon", 36, 36},   {"FileSaveIcon", 36, 36},          {"WarningIcon", 12, 12},
             {"BigKnob", 200, 200},      {"DanteLogoHorizontal", 120, 30}});
    }

    // The member exists so that the call runs during initialisation, ahead of the device and panel
    // below. The base fixture is complete by then, so its services can be used.
    const bool m_bImages = bAddImages();
    CTarskDevice& m_cDevice = cAddTarsk();
    // Asking for the panel is what builds it; a device that was never asked has none. The panel
    // goes away with its device, so this reference holds as long as m_cDevice does.
    CTarskControlPanel& m_cPanel = static_cast<CTarskControlPanel&>(*m_cDevice.pcGetControlPanel());

    // Writes the device's info and nothing else. Callers follow with vSetPage, even for the page
    // already shown, before they look at controls. Without bRestrictedPanel the lock word is still
    // non-zero, so the unit counts as locked, but the view restrictions don't hide anything.
    void vLock(uint32_t ulRestrictionFlags, bool bRestrictedPanel = true)
    {
        m_cDevice.m_cDeviceInfo.ulLockWord = 1234u | (bRestrictedPanel ? RESTRICTED_PANEL : 0u);
        m_cDevice.m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
    }

    // Paints the background alone, without the controls, into a fresh context, so the result holds
    // the calls of this one paint. It is returned by value because the context dies with the
    // function.
    std::vector<CRecordedCall> vecBackground(const CXPRect& cDirty)
    {
        CRecordingGraphicsContext cContext;
        m_cPanel.vDrawPanel(cContext, cDirty);
        return cContext.vecCalls();
    }

    // Gathers horizontal and rotated text alike, in drawing order, so a test can look for a
    // caption without knowing which way it runs.
    std::vector<std::string> vecBackgroundTexts(const CXPRect& cDirty)
    {
        std::vector<std::string> vecTexts;
        for (const CRecordedCall& cCall : vecBackground(cDirty))
            if (cCall.strName == "text" || cCall.strName == "rotatedText")
                vecTexts.push_back(cCall.strText);
        return vecTexts;
    }

    // The full panel, 840 by 700. It serves as the dirty rectangle for a complete paint and as the
    // size that tests return to.
    const CXPRect m_cAll{0, 0, CTarskControlPanel::PANEL_WIDTH, CTarskControlPanel::PANEL_HEIGHT};
};

// One row of the binding table. The name goes into the failure trace, since the numbers alone
// don't tell which control failed.
struct BoundControl
{
    const char* pchName;
    CBaseControl* pcControl;
    // Held as one array so that a single comparison covers all five fields and a failure prints
    // them together.
    std::array<int32_t, 5> alBinding; // channel, object, parameter, index, sub-index
};
} // namespace

// The live panel count goes up when a panel is built, not when its device is, and drops when the
// device is destroyed. The image pointer has to stay the same throughout, which shows that a
// second panel neither reloads the set nor takes it away on leaving.
TEST_F(CTarskControlPanelTest, PanelsShareOneImageSetThatTheLastOneFrees)
{
    // The one panel is the fixture's own. The check also relies on panels of earlier tests being
    // gone, and the later counts make no sense without it, hence the assertion that stops the
    // test.
    ASSERT_EQ(CTarskControlPanel::ulGetLivePanelCount(), 1u);
    const CXPImage* pcKnob = CTarskControlPanel::pcGetSharedImage(CTarskControlPanel::IMAGE_FADER_KNOB_BLUE);
    ASSERT_NE(pcKnob, nullptr);
    EXPECT_NE(CTarskControlPanel::pcGetSharedImage(CTarskControlPanel::IMAGE_BIG_KNOB), nullptr);
    {
        // The inner scope sets the lifetime: leaving it destroys this device and the panel it
        // built, which brings the count from 2 back to 1.
        CTarskDevice cSecond(&m_cCore, 505, 900, "Second", MACAddress{});
        // A device builds its editor only when it is first opened.
        EXPECT_EQ(CTarskControlPanel::ulGetLivePanelCount(), 1u);
        cSecond.pcGetControlPanel();
        EXPECT_EQ(CTarskControlPanel::ulGetLivePanelCount(), 2u);
        EXPECT_EQ(CTarskControlPanel::pcGetSharedImage(CTarskControlPanel::IMAGE_FADER_KNOB_BLUE), pcKnob);
    }
    EXPECT_EQ(CTarskControlPanel::ulGetLivePanelCount(), 1u);
    // The fixture's panel still uses the set, so the departure of the second panel must leave this
    // pointer valid and unchanged.
    EXPECT_EQ(CTarskControlPanel::pcGetSharedImage(CTarskControlPanel::IMAGE_FADER_KNOB_BLUE), pcKnob);
}

// Every control is made once: a sixteen-output panel holds 2,305 of them, page 0 shows and output 0 is selected.
TEST_F(CTarskControlPanelTest, TheConstructorMakesEveryControlOnceAndShowsPageZero)
{
    EXPECT_EQ(m_cPanel.cGetControls().size(), 2305u);
    // Three meters for each of the sixteen outputs: level and gain reduction on the strip, and the
    // quick meter.
    EXPECT_EQ(m_cPanel.cGetMeterControls().size(), 16u * 3);
    EXPECT_EQ(m_cPanel.ulGetCurrentPage(), CTarskControlPanel::PAGE_MAIN);
    EXPECT_EQ(m_cPanel.ulGetSelectedChannel(), 0u);
    EXPECT_EQ(m_cPanel.pcGetControlList(), m_cPanel.pcGetPageControls(CTarskControlPanel::PAGE_MAIN));
    // The library view follows every strip control of pages 0 and 1; only the logo and device name come after it.
    for (uint32_t ulPage : {CTarskControlPanel::PAGE_MAIN, CTarskControlPanel::PAGE_OUTPUTS_9_TO_16})
    {
        const std::vector<CBaseControl*>& cList = *m_cPanel.pcGetPageControls(ulPage);
        // The checks below subtract from an unsigned size, which would wrap round to a huge index
        // on a shorter list, so the test must stop here in that case.
        ASSERT_GE(cList.size(), 3u);
        EXPECT_EQ(cList[cList.size() - 3], m_cPanel.m_pcLibraryView);
        EXPECT_EQ(cList[cList.size() - 2], m_cPanel.m_pcLogo);
        EXPECT_EQ(cList.back(), m_cPanel.m_pcDeviceNameText);
    }
    // Eighteen curves per graph and thumbnail; every graph records the other fifteen in order.
    const CEQChannel& cEQ = m_cPanel.m_acEQ[5];
    EXPECT_EQ(cEQ.pcGraph->ulGetCurveCount(), 18u);
    ASSERT_EQ(cEQ.pcGraph->m_vecOtherGraphs.size(), 15u);
    // Graph 5 leaves itself out of its list. Entries 0 to 4 therefore match their output number,
    // and from entry 5 on each is one behind: entry 5 is output 6.
    EXPECT_EQ(cEQ.pcGraph->m_vecOtherGraphs[4], m_cPanel.m_acEQ[4].pcGraph);
    EXPECT_EQ(cEQ.pcGraph->m_vecOtherGraphs[5], m_cPanel.m_acEQ[6].pcGraph);
    EXPECT_EQ(m_cPanel.m_acStrips[5].pcThumb->cGetCurves().size(), 18u);
}

// A binding is the address a control uses to reach its device value, so a wrong field would make
// it edit or show something else. The table samples first and last members of the arrays, where an
// index slip shows up.
TEST_F(CTarskControlPanelTest, ControlsCarryTheirBindingsRangesAndItems)
{
    // Binding fields are signed, so the ID is converted once here. It is the target of all rows,
    // and the matrix cells carry it a second time as their index.
    const auto lID = static_cast<int32_t>(m_cDevice.m_ulDeviceID);
    const CChannelStrip& cFirst = m_cPanel.m_acStrips[0];
    const CChannelStrip& cLast = m_cPanel.m_acStrips[15];
    const CEQChannel& cEQ = m_cPanel.m_acEQ[15];
    // A channel of -1 marks a control whose output, if it has one, sits in another field. Name 15
    // and select 15 hold it in the object, force flat 15 in the index and thumbnail 15 in the
    // sub-index. Matrix cell [15][3] is bound to channel 3, its second subscript, and keeps the
    // first, 15, in the sub-index. Band 16 uses index 15, while the low-pass filter uses 17.
    for (const BoundControl& cCase :
         std::vector<BoundControl>{{"ID", m_cPanel.m_pcIDButton, {-1, 0, 10, 0, 0}},
                                   {"Matrix tab", m_cPanel.m_pcMatrixTab, {-1, 0, 3, 0, 0}},
                                   {"Outputs 9-16", m_cPanel.m_pcOutputs9To16Tab, {-1, 0, 1, 0, 0}},
                                   {"spare field", m_cPanel.m_pcSpareText, {-1, 0, 21, 0, 0}},
                                   {"library view", m_cPanel.m_pcLibraryView, {-1, 0, 40, 0, 0}},
                                   {"linked names 15", cLast.pcLinkedNames, {-1, 15, 28, 0, 0}},
                                   {"select 15", cLast.pcSelect, {-1, 15, 7, 0, 0}},
                                   {"gain 0", cFirst.pcGain, {0, 0, 0, 0, 0}},
                                   {"fader 15", cLast.pcFader, {15, 0, 0, 0, 0}},
                                   {"level meter 15", cLast.pcLevelMeter, {15, 7, 0, 0, 0}},
                                   {"gain reduction 15", cLast.pcGRMeter, {15, 8, 0, 0, 0}},
                                   {"name 15", cLast.pcName, {-1, 15, 19, 0, 0}},
                                   {"delay 15", cLast.pcDelay, {15, 2, 0, 0, 0}},
                                   {"clip release 15", cLast.cLimiter.apcFields[4], {15, 4, 4, 0, 0}},
                                   {"thumbnail 15", cLast.pcThumb, {-1, 0, 2, 1, 15}},
                                   {"graph 15", cEQ.pcGraph, {15, 3, 99, 0, 0}},
                                   {"bypass all 15", cEQ.pcBypassAll, {15, -1, 32, 0, 0}},
                                   {"force flat 15", cEQ.pcForceFlat, {-1, 0, 33, 15, 0}},
                                   {"offset gain 15", cEQ.pcOffsetGain, {15, 13, 0, 0, 0}},
                                   {"band 16 Q", cEQ.vecBands[15].pcQ, {15, 3, 3, 15, 0}},
                                   {"low-pass type", cEQ.pcLPFType, {15, 3, 4, 17, 0}},
                                   {"low-pass bypass", cEQ.pcLPFBypass, {15, 3, 5, 17, 0}},
                                   {"matrix 15 to 3", m_cPanel.m_pcMatrixKnob[15][3], {3, 12, 0, lID, 15}},
                                   {"matrix field 15 to 3", m_cPanel.m_pcMatrixText[15][3], {3, 12, 0, lID, 15}},
                                   {"input gain 15", m_cPanel.m_pcInputGainText[15], {15, 14, 0, 0, 0}},
                                   {"quick preset 5", m_cPanel.m_pcQuickPresetButton[5], {-1, 0, 37, 5, 0}},
                                   {"quick meter 15", m_cPanel.m_pcQuickMeter[15], {15, 7, 0, 0, 0}},
                                   {"unlock", m_cPanel.m_pcUnlockButton, {-1, 0, 36, 0, 0}},
                                   {"device name", m_cPanel.m_pcDeviceNameText, {-1, 0, 8, 0, 0}},
                                   {"contact 3 preset", m_cPanel.m_pcContactPreset[3], {-1, 0, 38, 3, 0}},
                                   {"subnet", m_cPanel.m_cSystem.pcSubnet, {-1, 0, 44, 0, 0}},
                                   {"apply", m_cPanel.m_cSystem.pcApply, {-1, 0, 45, 0, 0}},
                                   {"preset list", m_cPanel.m_cPresets.pcList, {-1, 0, 16, 0, 0}},
                                   {"save library", m_cPanel.m_cPresets.pcSaveLibrary, {-1, 0, 26, 0, 0}}})
    {
        SCOPED_TRACE(cCase.pchName);
        const CControlBinding& cBound = cCase.pcControl->m_cBinding;
        EXPECT_EQ(cBound.m_lTarget, lID);
        EXPECT_EQ((std::array<int32_t, 5>{cBound.m_lChannel, cBound.m_lObject, cBound.m_lParameter, cBound.m_lIndex,
                                          cBound.m_lSubIndex}),
                  cCase.alBinding);
    }
    EXPECT_EQ(cFirst.cLimiter.apcFields[0]->m_lRangeHigh, 2200);
    EXPECT_EQ(cEQ.pcHPFFreq->m_lRangeLow, 1000);
    EXPECT_EQ(cEQ.pcLPFFreq->m_lRangeLow, 2000);
    // Captions count from one and subscripts from zero, so output 15 reads "16".
    EXPECT_EQ(cLast.pcSelect->m_strText, "16");
    EXPECT_EQ(m_cPanel.m_pcMatrixKnob[0][0]->m_lRingWidth, 6);
    // Contact 0 offers four functions; the others "Disabled" and preset recall, at item position 1.
    EXPECT_EQ(m_cPanel.m_pcContactFunction[0]->m_vItemValue, (std::vector<int32_t>{0, 1, 2, 3}));
    // An item's position isn't its value. Value 3 sits at position 3 for contact 0 but at position
    // 1 here, so a selection has to be translated through this list.
    EXPECT_EQ(m_cPanel.m_pcContactFunction[2]->m_vItemValue, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(m_cPanel.m_pcContactPreset[1]->m_vItemText.front(), "1");
    EXPECT_EQ(m_cPanel.m_pcContactPreset[1]->m_vItemValue.back(), 9);
}

// The layout's reference values at 840 by 700 for a Kob unit with a 160 by 40 logo.
TEST_F(CTarskControlPanelTest, PageZeroLaysOutAsTheReferenceValues)
{
    // Controls of all pages have their rectangles here although page 0 is showing, so hidden ones
    // are laid out too. A strip is (840 - 12) / 8 = 103 wide, rounded down: name 0 starts at 11
    // and name 7 at 11 + 7 * 103 = 732. Name 8 follows at 835 and runs past the right edge. Select
    // buttons step by 30, from 359 to 809.
    const CChannelStrip& cStrip = m_cPanel.m_acStrips[0];
    vExpectPlaced({{"logo", m_cPanel.m_pcLogo, {6, 0, 106, 25}},
                   {"device name", m_cPanel.m_pcDeviceNameText, {111, 4, 755, 29}},
                   {"ID", m_cPanel.m_pcIDButton, {760, 4, 834, 28}},
                   {"Matrix tab", m_cPanel.m_pcMatrixTab, {113, 31, 187, 51}},
                   {"System tab", m_cPanel.m_pcSystemTab, {508, 31, 582, 51}},
                   {"linking", m_cPanel.m_pcLinkingButton, {752, 31, 832, 46}},
                   {"preset name", m_cPanel.m_pcPresetNameText, {587, 46, 687, 61}},
                   {"spare", m_cPanel.m_pcSpareText, {587, 31, 750, 46}},
                   {"module library", m_cPanel.m_pcModuleLibraryButton, {752, 48, 832, 63}},
                   {"library view", m_cPanel.m_pcLibraryView, {590, 70, 838, 398}},
                   {"auto 0", cStrip.cLimiter.pcAuto, {31, 95, 83, 114}},
                   {"threshold 0", cStrip.cLimiter.apcFields[0], {31, 129, 83, 144}},
                   {"attack 0", cStrip.cLimiter.apcFields[1], {31, 159, 83, 174}},
                   {"release 0", cStrip.cLimiter.apcFields[2], {31, 189, 83, 204}},
                   {"clip 0", cStrip.cLimiter.apcFields[3], {31, 229, 83, 244}},
                   {"clip release 0", cStrip.cLimiter.apcFields[4], {31, 269, 83, 284}},
                   {"thumbnail 0", cStrip.pcThumb, {32, 302, 82, 332}},
                   {"polarity 0", cStrip.pcPolarity, {31, 337, 83, 358}},
                   {"offset gain 0", m_cPanel.m_acEQ[0].pcOffsetGain, {27, 377, 87, 392}},
                   {"delay 0", cStrip.pcDelay, {27, 411, 87, 426}},
                   {"fader 0", cStrip.pcFader, {42, 431, 73, 636}},
                   {"level meter 0", cStrip.pcLevelMeter, {16, 502, 32, 626}},
                   {"gain reduction 0", cStrip.pcGRMeter, {16, 441, 32, 482}},
                   {"gain 0", cStrip.pcGain, {31, 641, 83, 656}},
                   {"mute 0", cStrip.pcMute, {32, 660, 84, 683}},
                   {"name 0", cStrip.pcName, {11, 686, 106, 701}},
                   {"name 7", m_cPanel.m_acStrips[7].pcName, {732, 686, 827, 701}},
                   {"name 8 beyond the panel", m_cPanel.m_acStrips[8].pcName, {835, 686, 930, 701}},
                   {"select 0", cStrip.pcSelect, {359, 71, 384, 91}},
                   {"select 15", m_cPanel.m_acStrips[15].pcSelect, {809, 71, 834, 91}},
                   {"linked names 3", m_cPanel.m_acStrips[3].pcLinkedNames, {16, 68, 339, 94}},
                   {"EQ graph", m_cPanel.m_acEQ[0].pcGraph, {6, 110, 834, 494}},
                   {"high-pass type", m_cPanel.m_acEQ[0].pcHPFType, {10, 580, 48, 620}},
                   {"band 1 type", m_cPanel.m_acEQ[0].vecBands[0].pcType, {60, 548, 90, 578}},
                   {"band 1 gain", m_cPanel.m_acEQ[0].vecBands[0].pcGain, {57, 591, 93, 606}},
                   {"band 16 Q", m_cPanel.m_acEQ[0].vecBands[15].pcQ, {747, 619, 783, 634}},
                   {"low-pass frequency", m_cPanel.m_acEQ[0].pcLPFFreq, {793, 647, 829, 662}},
                   {"low-pass bypass", m_cPanel.m_acEQ[0].pcLPFBypass, {806, 665, 816, 680}},
                   {"bypass all", m_cPanel.m_acEQ[0].pcBypassAll, {813, 498, 828, 513}},
                   {"force flat", m_cPanel.m_acEQ[0].pcForceFlat, {12, 498, 27, 513}},
                   {"first matrix knob", m_cPanel.m_pcMatrixKnob[0][0], {111, 120, 127, 136}},
                   {"first matrix field", m_cPanel.m_pcMatrixText[0][0], {100, 141, 138, 151}},
                   {"input gain 1", m_cPanel.m_pcInputGainKnob[1], {65, 153, 81, 169}},
                   {"lock", m_cPanel.m_cSystem.pcLock, {16, 255, 136, 270}},
                   {"upgrade", m_cPanel.m_cSystem.pcUpgradeFirmware, {16, 280, 136, 295}},
                   {"contact 1", m_cPanel.m_pcContactFunction[1], {31, 395, 221, 410}},
                   {"contact 1 preset", m_cPanel.m_pcContactPreset[1], {246, 395, 296, 410}},
                   {"IP", m_cPanel.m_cSystem.pcIPAddress, {31, 182, 131, 197}},
                   {"advanced", m_cPanel.m_cSystem.pcAdvanced, {181, 182, 231, 197}},
                   {"DHCP", m_cPanel.m_cSystem.pcDHCP, {56, 200, 66, 210}},
                   {"subnet", m_cPanel.m_cSystem.pcSubnet, {86, 213, 136, 228}},
                   {"apply", m_cPanel.m_cSystem.pcApply, {181, 202, 261, 217}},
                   {"store", m_cPanel.m_cPresets.pcStore, {12, 100, 72, 120}},
                   {"delete", m_cPanel.m_cPresets.pcDelete, {252, 100, 312, 120}},
                   {"preset list", m_cPanel.m_cPresets.pcList, {12, 200, 312, 680}},
                   {"reset", m_cPanel.m_cPresets.pcReset, {530, 100, 730, 130}},
                   {"open library", m_cPanel.m_cPresets.pcOpenLibrary, {474, 186, 510, 222}},
                   {"volume", m_cPanel.m_pcVolumeKnob, {320, 150, 520, 350}},
                   {"volume field", m_cPanel.m_pcVolumeText, {380, 390, 460, 410}},
                   {"quick preset 5", m_cPanel.m_pcQuickPresetButton[5], {12, 250, 212, 270}},
                   {"unlock", m_cPanel.m_pcUnlockButton, {760, 33, 834, 58}},
                   {"quick meter 15", m_cPanel.m_pcQuickMeter[15], {786, 450, 806, 620}}});
}

TEST_F(CTarskControlPanelTest, OtherPagesMoveTheStripsAndTheOffsetGain)
{
    // The second page shifts all strips left by eight widths. Name 8 lands where name 0 was, and
    // name 0 goes to 11 - 8 * 103 = -813.
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_OUTPUTS_9_TO_16);
    vExpectPlaced({{"name 8", m_cPanel.m_acStrips[8].pcName, {11, 686, 106, 701}},
                   {"name 0 left of the panel", m_cPanel.m_acStrips[0].pcName, {-813, 686, -718, 701}}});
    // This page drops part of the limiter fields and gives the room to the fader. Its top rises
    // from 431 to 301 while the bottom stays at 636.
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_ALL_OUTPUTS);
    vExpectPlaced({{"threshold 0", m_cPanel.m_acStrips[0].cLimiter.apcFields[0], {31, 110, 83, 125}},
                   {"fader 0", m_cPanel.m_acStrips[0].pcFader, {42, 301, 73, 636}}});
    m_cPanel.vSelectChannel(5);
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_EQ);
    // On the EQ page the offset gains of the sampled outputs share one rectangle. Visibility alone
    // keeps them apart, so exactly the selected output's field may be visible.
    for (uint32_t ulOutput : {0u, 5u, 15u})
    {
        SCOPED_TRACE(ulOutput);
        EXPECT_EQ(m_cPanel.m_acEQ[ulOutput].pcOffsetGain->m_cRect, (CXPRect{127, 498, 187, 513}));
        EXPECT_EQ(m_cPanel.m_acEQ[ulOutput].pcOffsetGain->bIsVisible(), ulOutput == 5);
    }
    // The same field belongs to the strip on page 0, so setting the page has to move it back.
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_MAIN);
    EXPECT_EQ(m_cPanel.m_acEQ[0].pcOffsetGain->m_cRect, (CXPRect{27, 377, 87, 392}));
    // With both tabs restricted the row starts with "Outputs 1-8".
    vLock(0x28);
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_MAIN);
    // This is the rectangle the Matrix tab has in the reference values. Hidden tabs leave no gap;
    // the remaining ones close up from the left.
    EXPECT_EQ(m_cPanel.m_pcOutputs1To8Tab->m_cRect, (CXPRect{113, 31, 187, 51}));
}

// A layout on a page without strips leaves each threshold and fader where they were, but lays out the meters along
// the fader and the fields below the threshold in the new strips: at 900 wide a strip is 111, output 1's starts at 117.
TEST_F(CTarskControlPanelTest, ALayoutOnAPageWithoutStripsKeepsThresholdAndFaderAndPlacesTheMeters)
{
    using CTP = CTarskControlPanel;
    // At 840 wide, output 1's strip starts at 6 + 103 = 109 and its 52 wide threshold is centred
    // at 109 + 25 = 134, where it must stay. The attack field is centred in the new strip instead,
    // at 117 + 29 = 146. Heights don't follow the new 760, because the fields hang below the old
    // threshold and the meters lie along the old fader.
    for (const uint32_t ulPage :
         {CTP::PAGE_EQ, CTP::PAGE_MATRIX, CTP::PAGE_PRESETS, CTP::PAGE_SYSTEM, CTP::PAGE_LOCKED})
    {
        SCOPED_TRACE(ulPage);
        // The previous round left the panel at 900 by 760. Size first, then the main page, puts
        // threshold and fader back at their 840 wide places; without this the next round would
        // start from positions laid out at 900.
        m_cPanel.vSetSize(m_cAll);
        m_cPanel.vSetPage(CTP::PAGE_MAIN);
        m_cPanel.vSetPage(ulPage);
        m_cPanel.vSetSize(CXPRect{0, 0, 900, 760});
        const CChannelStrip& cStrip = m_cPanel.m_acStrips[1];
        vExpectPlaced({{"threshold 1", cStrip.cLimiter.apcFields[0], {134, 129, 186, 144}},
                       {"attack 1", cStrip.cLimiter.apcFields[1], {146, 159, 198, 174}},
                       {"fader 1", cStrip.pcFader, {145, 431, 176, 636}},
                       {"level meter 1", cStrip.pcLevelMeter, {127, 502, 143, 626}},
                       {"gain reduction 1", cStrip.pcGRMeter, {127, 441, 143, 482}}});
    }
}

// Recomputing curves is tied to a real change of size. The dirty flag is cleared by hand, so a
// flag found set later must come from the resize.
TEST_F(CTarskControlPanelTest, ResizingToANewSizeAloneRecomputesTheCurves)
{
    CResponseCurve& cCurve = *m_cPanel.m_acStrips[3].pcThumb->cGetCurves()[0];
    // The curve is captured by reference, so each call reads the flag as it is at that moment.
    auto fnDirty = [&cCurve] { return cCurve.m_bDirty; };
    cCurve.m_bDirty = false;
    m_cPanel.vSetSize(m_cAll);
    EXPECT_FALSE(fnDirty());
    // A change of width alone, with the height kept, is enough to make the curves stale.
    m_cPanel.vSetSize(CXPRect{0, 0, 900, 700});
    EXPECT_TRUE(fnDirty());
    // A panel too narrow for eight strips stacks them at the margin.
    m_cPanel.vSetSize(CXPRect{0, 0, 10, 700});
    // Strip 7 normally starts its name at 732. Here no width is left once the margins are taken
    // off, so the strip pitch falls to zero and it sits at 11, the place of strip 0.
    EXPECT_EQ(m_cPanel.m_acStrips[7].pcName->m_cRect.left, 11);
}

// What each page shows: its group, less what the lock's view restrictions, the selected output and the device's
// state leave out.
TEST_F(CTarskControlPanelTest, PagesShowTheirGroupLessWhatTheRestrictionsHide)
{
    struct VisibilityCase
    {
        const char* pchName;
        uint32_t ulPage;
        uint32_t ulRestrictions;
        bool bRestrictedPanel;
        CBaseControl* pcControl;
        bool bVisible;
    };
    // One strip from each half: subscript 2 belongs to page 0 and subscript 10 to page 1, while
    // page 6 shows both halves.
    const CChannelStrip& cStrip = m_cPanel.m_acStrips[2];
    const CChannelStrip& cSecondHalf = m_cPanel.m_acStrips[10];
    for (const VisibilityCase& cCase : std::vector<VisibilityCase>{
             {"gain on page 0", 0, 0, true, cStrip.pcGain, true},
             {"gain of page 1 on page 0", 0, 0, true, cSecondHalf.pcGain, false},
             {"gain restricted", 0, 0x2, true, cStrip.pcFader, false},
             {"gain locked without the restricted panel", 0, 0x2, false, cStrip.pcFader, true},
             {"thumbnail restricted", 0, 0x8, true, cStrip.pcThumb, false},
             {"EQ tab restricted", 0, 0x8, true, m_cPanel.m_pcEQTab, false},
             {"matrix tab restricted", 0, 0x20, true, m_cPanel.m_pcMatrixTab, false},
             {"matrix knobs stay on page 3", 3, 0x20, true, m_cPanel.m_pcMatrixKnob[4][4], true},
             {"delay restricted", 1, 0x80, true, cSecondHalf.pcDelay, false},
             {"limiter restricted", 1, 0x200, true, cSecondHalf.cLimiter.apcFields[2], false},
             {"meter never restricted", 1, 0x200, true, cSecondHalf.pcLevelMeter, true},
             {"polarity restricted", 0, 0x400, true, cStrip.pcPolarity, false},
             {"mute restricted", 6, 0x1000, true, cSecondHalf.pcMute, false},
             {"mute on page 6", 6, 0, true, cSecondHalf.pcMute, true},
             {"attack not on page 6", 6, 0, true, cSecondHalf.cLimiter.apcFields[1], false},
             {"linking restricted", 0, 0x8000, true, m_cPanel.m_pcLinkingButton, false},
             {"linking", 0, 0, true, m_cPanel.m_pcLinkingButton, true},
             {"module library on a Kob unit", 0, 0, true, m_cPanel.m_pcModuleLibraryButton, true},
             {"closed library view", 0, 0, true, m_cPanel.m_pcLibraryView, false},
             {"store restricted", 4, 0x2000, true, m_cPanel.m_cPresets.pcRename, false},
             {"recall restricted", 4, 0x4000, true, m_cPanel.m_cPresets.pcRecall, false},
             {"recall with store restricted", 4, 0x2000, true, m_cPanel.m_cPresets.pcRecall, true},
             {"files restricted", 4, 0x10000, true, m_cPanel.m_cPresets.pcReset, false},
             {"preset list never restricted", 4, 0x1FFFF, true, m_cPanel.m_cPresets.pcList, true},
             {"select buttons restricted", 2, 0x8, true, m_cPanel.m_acStrips[9].pcSelect, false},
             {"select buttons", 2, 0, true, m_cPanel.m_acStrips[9].pcSelect, true},
             {"heading of another output", 2, 0, true, m_cPanel.m_acStrips[9].pcLinkedNames, false},
             {"graph of the selected output", 2, 0, true, m_cPanel.m_acEQ[0].pcGraph, true},
             {"graph of another output", 2, 0, true, m_cPanel.m_acEQ[9].pcGraph, false},
             {"firmware without an update", 5, 0, true, m_cPanel.m_cSystem.pcUpgradeFirmware, false},
             {"DHCP without network editing", 5, 0, true, m_cPanel.m_cSystem.pcDHCP, false},
             {"IP field", 5, 0, true, m_cPanel.m_cSystem.pcIPAddress, true},
             {"disabled contact's preset", 5, 0, true, m_cPanel.m_pcContactPreset[0], false},
             {"empty quick preset", 35, 0, true, m_cPanel.m_pcQuickPresetButton[0], false},
             {"unlock", 35, 0x1FFFF, true, m_cPanel.m_pcUnlockButton, true},
             {"tabs not on page 35", 35, 0, true, m_cPanel.m_pcSystemTab, false}})
    {
        SCOPED_TRACE(cCase.pchName);
        // Lock word and flags are both written anew for each row, so no restriction carries over
        // from the row before.
        vLock(cCase.ulRestrictions, cCase.bRestrictedPanel);
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(cCase.pcControl->bIsVisible(), cCase.bVisible);
        // The control list depends on the page alone. A restricted control stays on the list and
        // is merely invisible.
        EXPECT_EQ(m_cPanel.pcGetControlList(), m_cPanel.pcGetPageControls(cCase.ulPage));
    }
}

// The page reads the device's state each time it is set, so each change below is followed by
// another vSetPage before anything is checked.
TEST_F(CTarskControlPanelTest, TheSystemPageFollowsTheDeviceState)
{
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_SYSTEM);
    EXPECT_EQ(m_cPanel.m_cSystem.pcLock->m_strText, "Lock Device");
    // Locked, but without the restricted panel. The button caption follows the lock itself, so it
    // changes to "Unlock Device" all the same.
    vLock(0, false);
    m_cDevice.m_cDeviceInfo.aucModeBytes[2] = 3;
    m_cDevice.m_cDeviceInfo.aucModeBytes[3] = 0x0C;
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_SYSTEM);
    EXPECT_EQ(m_cPanel.m_cSystem.pcLock->m_strText, "Unlock Device");
    EXPECT_TRUE(m_cPanel.m_pcContactPreset[2]->bIsVisible());
    EXPECT_TRUE(m_cPanel.m_pcContactPreset[3]->bIsVisible());
    m_cPanel.m_pcContactPreset[3]->vSetVisible(false);
    // With byte 3 at 0x0C contact 3 showed its preset box; with 2 it must not.
    m_cDevice.m_cDeviceInfo.aucModeBytes[3] = 2;
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_SYSTEM);
    EXPECT_FALSE(m_cPanel.m_pcContactPreset[3]->bIsVisible());
    // "Advanced" switches network editing on through the device, and the prefix field appears on the next showing.
    vDispatch(cEdit(m_cDevice, -1, 0, 41, 0, 0, VALUE_FLAG, 1));
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_SYSTEM);
    EXPECT_TRUE(m_cPanel.m_cSystem.pcSubnet->bIsVisible());
    EXPECT_TRUE(m_cPanel.m_cSystem.pcApply->bIsVisible());
}

TEST_F(CTarskControlPanelTest, TheTabKeyWalksThePagesFieldsInOrder)
{
    // A reference to the panel's own list, not a copy. It follows every vSetPage and
    // vSelectChannel below without being fetched again.
    const std::vector<CBaseControl*>& cOrder = m_cPanel.cGetTabOrder();
    // Eight strips with five fields each, walked row by row across the strips. Entry 8 is
    // therefore the second row's field on strip 0, and entry 39 the last row's on strip 7.
    ASSERT_EQ(cOrder.size(), 40u);
    EXPECT_EQ(cOrder[0], m_cPanel.m_acStrips[0].cLimiter.apcFields[0]);
    EXPECT_EQ(cOrder[8], m_cPanel.m_acEQ[0].pcOffsetGain);
    EXPECT_EQ(cOrder[39], m_cPanel.m_acStrips[7].pcName);
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_EQ);
    m_cPanel.vSelectChannel(5);
    const CEQChannel& cEQ = m_cPanel.m_acEQ[5];
    // The high-pass frequency, the offset gain, three fields for each of sixteen bands and the
    // low-pass frequency: 1 + 1 + 48 + 1 = 51. The fields belong to the selected output, 5.
    ASSERT_EQ(cOrder.size(), 51u);
    EXPECT_EQ(cOrder[0], cEQ.pcHPFFreq);
    EXPECT_EQ(cOrder[1], cEQ.pcOffsetGain);
    EXPECT_EQ(cOrder[2], cEQ.vecBands[0].pcGain);
    EXPECT_EQ(cOrder[3], cEQ.vecBands[0].pcQ);
    EXPECT_EQ(cOrder[4], cEQ.vecBands[0].pcFreq);
    EXPECT_EQ(cOrder[50], cEQ.pcLPFFreq);
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_MATRIX);
    // Each of the sixteen inputs contributes its gain field and then sixteen matrix fields, so
    // input 1 begins at entry 17.
    ASSERT_EQ(cOrder.size(), 16u * 17);
    EXPECT_EQ(cOrder[17], m_cPanel.m_pcInputGainText[1]);
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_ALL_OUTPUTS);
    EXPECT_EQ(cOrder.size(), 48u);
    for (uint32_t ulPage :
         {CTarskControlPanel::PAGE_PRESETS, CTarskControlPanel::PAGE_SYSTEM, CTarskControlPanel::PAGE_LOCKED})
    {
        m_cPanel.vSetPage(ulPage);
        // These pages must clear the list, or the Tab key would walk into fields of the page shown
        // before.
        EXPECT_TRUE(cOrder.empty()) << ulPage;
    }
}

// The points probe the edges of the strip areas. Strip 0 answers from x 9 up to and including 106,
// 107 falls in the gap, and strip 1 begins at 9 + 103 = 112. Vertically 70 is inside and 69 is
// not. On page 1 the same point gives output 9 instead of 1. The EQ page ignores the strips and
// answers with the selected output in its lower part.
TEST_F(CTarskControlPanelTest, ARightPressOnAStripOpensThatOutputsMenu)
{
    struct MenuCase
    {
        uint32_t ulPage;
        CXPPoint cPoint;
        // Empty means that the point opens no menu, which differs from output 0.
        std::optional<uint32_t> oOutput;
    };
    // Output 5 is selected throughout, so the page 0 rows also show that position, not selection,
    // decides there.
    m_cPanel.vSelectChannel(5);
    for (const MenuCase& cCase : std::vector<MenuCase>{{0, {9, 70}, 0u},
                                                       {0, {106, 694}, 0u},
                                                       {0, {107, 300}, std::nullopt},
                                                       {0, {112, 300}, 1u},
                                                       {0, {50, 69}, std::nullopt},
                                                       {1, {112, 300}, 9u},
                                                       {2, {6, 600}, 5u},
                                                       {2, {6, 100}, std::nullopt},
                                                       {3, {112, 300}, std::nullopt}})
    {
        // Packs page and x into one number for the trace: page 1 at x 112 reads 10112.
        SCOPED_TRACE(cCase.ulPage * 10000 + static_cast<uint32_t>(cCase.cPoint.x));
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(m_cPanel.oGetMenuOutput(cCase.cPoint), cCase.oOutput);
    }
}

TEST_F(CTarskControlPanelTest, APressAwayFromTheOpenLibraryClosesIt)
{
    std::vector<CXPRect> vecRects;
    // Sets the state only; the view becomes visible when the page is set next.
    m_cPanel.vSetLibraryViewShown(true);
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_MAIN);
    EXPECT_TRUE(m_cPanel.m_pcLibraryView->bIsVisible());
    // This point lies inside the view's rectangle {590, 70, 838, 398}, so the press must leave it
    // open.
    m_cPanel.vMouseEvent(MOUSE_LEFT_DOWN, CXPPoint{600, 200}, 0, vecRects, 0);
    m_cPanel.vMouseEvent(MOUSE_LEFT_UP, CXPPoint{600, 200}, 0, vecRects, 0);
    EXPECT_TRUE(m_cPanel.bIsLibraryViewShown());
    // Left of the view and above it, so this press counts as being away from it and both closes
    // the state and hides the control.
    m_cPanel.vMouseEvent(MOUSE_LEFT_DOWN, CXPPoint{450, 60}, 0, vecRects, 0);
    m_cPanel.vMouseEvent(MOUSE_LEFT_UP, CXPPoint{450, 60}, 0, vecRects, 0);
    EXPECT_FALSE(m_cPanel.bIsLibraryViewShown());
    EXPECT_FALSE(m_cPanel.m_pcLibraryView->bIsVisible());
}

// Output 15 is sampled for the operations that go to all outputs, since a loop that ends early
// would miss it first.
TEST_F(CTarskControlPanelTest, RefreshOperationsMarkWhatTheyName)
{
    m_cPanel.vSetShowGlobalEQ(true);
    EXPECT_TRUE(m_cPanel.m_acEQ[15].pcGraph->m_bShowOtherGraphs);
    m_cPanel.vSetSampleRate(48000);
    EXPECT_EQ(m_cPanel.m_acEQ[15].pcGraph->m_ulSampleRate, 48000u);
    // The list of filter types is compared in size before and after the second rate change. It
    // would grow if entries were added to the old list instead of replacing them.
    const size_t ulTypes = m_cPanel.m_acEQ[3].pcLPFType->cGetEntries().size();
    m_cPanel.vSetSampleRate(96000);
    EXPECT_EQ(m_cPanel.m_acEQ[3].pcLPFType->cGetEntries().size(), ulTypes);
    // Both flags are cleared first, so that finding them set proves vMarkMetersDirty did it, on
    // the quick meters as well as on the strips.
    m_cPanel.m_pcQuickMeter[4]->m_bRedrawAll = false;
    m_cPanel.m_acStrips[4].pcGRMeter->m_bFullRedraw = false;
    m_cPanel.vMarkMetersDirty();
    EXPECT_TRUE(m_cPanel.m_pcQuickMeter[4]->m_bRedrawAll);
    EXPECT_TRUE(m_cPanel.m_acStrips[4].pcGRMeter->m_bFullRedraw);
}

// The painting's reference values and edge cases.
TEST_F(CTarskControlPanelTest, TheBackgroundPaintsItsBoxesAndSkipsMeterUpdates)
{
    CRecordingGraphicsContext cEmpty;
    // Left and right are equal, so the rectangle has no area, and nothing at all may be drawn.
    m_cPanel.vDraw(cEmpty, CXPRect{10, 10, 10, 50});
    EXPECT_TRUE(cEmpty.vecCalls().empty());
    // Kept as a copy, because the same rectangle is painted again on the EQ page, where the
    // outcome is the opposite.
    const CXPRect cMeter = m_cPanel.m_acStrips[3].pcLevelMeter->m_cRect;
    EXPECT_TRUE(vecBackground(cMeter).empty());
    // Draws the wanted box into a context of its own and searches the full paint for a call with
    // the same description. This compares position and style together without repeating the
    // colours here. It matches the first recorded call of the box.
    auto fnFilled = [this](const CXPRect& cBox)
    {
        CRecordingGraphicsContext cContext;
        vDarkBox(cContext, cBox);
        const std::string strExpected = cContext.vecCalls().front().strDescribe();
        for (const CRecordedCall& cCall : vecBackground(m_cAll))
            if (cCall.strDescribe() == strExpected)
                return true;
        return false;
    };
    EXPECT_TRUE(fnFilled(CXPRect{111, 4, 755, 27}));
    EXPECT_TRUE(fnFilled(CXPRect{111, 29, 584, 66}));
    const std::vector<std::string> vecPage0 = vecBackgroundTexts(m_cAll);
    for (const char* pchText : {"View", "Tarsk", "1", "8", "Limiter", "Attack", "Offset Gain", "Delay", "EQ"})
        EXPECT_TRUE(bHas(vecPage0, pchText)) << pchText;
    // Page 0 numbers its strips 1 to 8; a "9" would mean that the second half is drawn too.
    EXPECT_FALSE(bHas(vecPage0, "9"));

    m_cPanel.vSetPage(CTarskControlPanel::PAGE_EQ);
    // Here the meter isn't on the page, so its rectangle is ordinary background and must be
    // painted. The graph takes over the exemption on this page.
    EXPECT_FALSE(vecBackground(cMeter).empty());
    EXPECT_TRUE(vecBackground(m_cPanel.m_acEQ[0].pcGraph->m_cRect).empty());
    const std::vector<std::string> vecEQ = vecBackgroundTexts(m_cAll);
    for (const char* pchText : {"Outputs", "HPF", "16", "LPF", "Type", "Freq", "Gain", "Q", "Bypass All EQ"})
        EXPECT_TRUE(bHas(vecEQ, pchText)) << pchText;
    // Works on a copy; the setting takes effect once it is saved to the core. The file goes to a
    // test folder, so the user's own preferences aren't touched. The panel reads the setting while
    // painting, so "BW" appears without setting the page again.
    CAppPreferences cPreferences = m_cCore.cGetAppPreferences();
    cPreferences.m_bDisplayQasBandwidth = true;
    const std::string strFolder = strMakeTestFolder("tarskpanel");
    m_cCore.bSaveAppPreferences(cPreferences, std::wstring(strFolder.begin(), strFolder.end()) + L"/prefs");
    EXPECT_TRUE(bHas(vecBackgroundTexts(m_cAll), "BW"));
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_MATRIX);
    EXPECT_TRUE(bHas(vecBackgroundTexts(m_cAll), "Output Channels"));
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_PRESETS);
    const std::vector<std::string> vecPresets = vecBackgroundTexts(m_cAll);
    for (const char* pchText : {"Presets", "Network Sources", "Current Settings", "Preset Library"})
        EXPECT_TRUE(bHas(vecPresets, pchText)) << pchText;
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_LOCKED);
    const std::vector<std::string> vecLocked = vecBackgroundTexts(m_cAll);
    EXPECT_TRUE(bHas(vecLocked, "Volume"));
    // The locked page has no tabs, so their "View" caption must be missing as well.
    EXPECT_FALSE(bHas(vecLocked, "View"));
}

// With the limiter restricted its captions disappear along with its fields, while the strip's own
// number stays.
TEST_F(CTarskControlPanelTest, ALockedUnitShowsFramesButNoRestrictedCaptions)
{
    vLock(0x200);
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_MAIN);
    const std::vector<std::string> vecTexts = vecBackgroundTexts(m_cAll);
    EXPECT_TRUE(bHas(vecTexts, "1"));
    EXPECT_FALSE(bHas(vecTexts, "Limiter"));
    EXPECT_FALSE(bHas(vecTexts, "Attack"));
}

TEST_F(CTarskControlPanelTest, TheSystemPageDrawsCompleteInformationLines)
{
    // A line counts once its newline has arrived. The unfinished "second" is left out here and
    // returned in the next check, where the newline ends it.
    EXPECT_EQ(vecCompleteLines("first\nsecond"), (std::vector<std::string>{"first"}));
    EXPECT_EQ(vecCompleteLines("first\nsecond\n"), (std::vector<std::string>{"first", "second"}));
    // The last three digits become the final part, 154, and the leading 2 becomes the second part.
    EXPECT_EQ(strFirmwareVersion(200154), "v0.2.0.154");
    m_cPanel.vSetPage(CTarskControlPanel::PAGE_SYSTEM);
    const std::vector<std::string> vecTexts = vecBackgroundTexts(m_cAll);
    for (const char* pchText : {"Information", "GPIO Configuration", "1.", "4.", "IP : "})
        EXPECT_TRUE(bHas(vecTexts, pchText)) << pchText;
    // The mask caption belongs to network editing, which is off until "Advanced" is used.
    EXPECT_FALSE(bHas(vecTexts, "Subnet Mask : "));
}

TEST_F(CTarskControlPanelTest, TitleAndColoursFollowTheBrand)
{
    EXPECT_EQ(m_cPanel.ulGetBrandColour(), 0xFF009CBEu);
    // Adds a second device beside the fixture's, so two panels of different brands are alive at
    // once and the colours must come from each panel's own device.
    CTarskDevice& cNuv = cAddTarsk(TARSK_NUV);
    auto& cNuvPanel = static_cast<CTarskControlPanel&>(*cNuv.pcGetControlPanel());
    EXPECT_EQ(cNuvPanel.ulGetBrandColour(), 0xFF6B816Bu);
    EXPECT_EQ(cNuvPanel.ulGetHighlightColour(), 0xFF8BA18Bu);
    EXPECT_EQ(cNuvPanel.ulGetBackgroundColour(), 0xFF202020u);
    // The same button is visible on a Kob unit.
    EXPECT_FALSE(cNuvPanel.m_pcModuleLibraryButton->bIsVisible());
    EXPECT_EQ(cNuvPanel.m_acEQ[0].pcGraph->m_cBackgroundColour, CXPColour::cFromARGB(0xFF4B514B));
    // The logo keeps its 100 by 25 size but sits 6 lower than on a Kob unit, whose logo starts at
    // the top edge.
    EXPECT_EQ(cNuvPanel.m_pcLogo->m_cRect, (CXPRect{6, 6, 106, 31}));
}
