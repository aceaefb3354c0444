/*
 * Tests the editor panel of a Mok device: the controls it makes, their bindings and places, what a
 * page, lock or selection leaves visible, and what the background paints. The fixture registers
 * images, adds a device and opens its panel, so each test starts on the main page. Table rows that
 * combine the three write the lock flags first, then select a channel, then set the page, because
 * showing a page applies the lock and can move the selection. Channels 0 to 3 are inputs A to D,
 * and 4 to 11 are outputs 1 to 8.
 */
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
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/ChannelMenuTags.h"
#include "devices/SettingsImageFixture.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/MokDeviceFixture.h"
#include "drawing/InputCodes.h"
#include "panels/EditorPanelChecks.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The lock mode under which the restriction flags take effect. With mode 0 even a full set of
// flags hides nothing, which the tab-row test checks.
constexpr uint16_t RESTRICTED_PANEL = 2;

// Gives each test its own device with the panel already built. The protected members are
// initialised in declaration order, and that order matters here.
class CMokControlPanelTest : public CMokDeviceFixture
{
protected:
    // The images at the sizes the layout values below assume, before the first panel loads them; the graphic-EQ
    // fader cap and the FIR sign as the program ships them.
    bool bAddImages()
    {
        // The sizes are part of the expected values: the layout test compares exact rectangles, so
        // changing a size here can move controls there. The 52 by 23 mute image, for example,
        // matches the mute button of input A, which runs from 15 to 67 and from 660 to 683.
        return bAddShippedImages(m_cServices, {"FaderKnobSmall", "FIRIcon"}) &&
               bAddNamedImages(m_cServices, {{"FaderKnobBlue", 30, 20},
                                             {"FaderKnobRed", 30, 20},
                                             {"MuteButtonOn", 52, 23},
                                             {"PhaseButtonOn", 52, 21},
                                             {"RoutingButtonOff", 30, 20},
                                             {"KobLogoSmall", 160, 40},
                                             {"QovLogo", 400, 160},
                                             {"BrellinOneLogo", 200, 50},
                                             {"AutoButtonOff", 52, 19},
                                             {"BypassButtonOff", 15, 15},
                                             {"BypassButtonNarrowOff", 11, 15},
                                             {"FileOpenIcon", 36, 36},
                                             {"FileSaveIcon", 36, 36},
                                             {"WarningIcon", 12, 12}});
    }

    // Has to stay ahead of the two references below. Members are initialised from top to bottom,
    // and building the panel loads the images, so they must be registered by then.
    const bool m_bImages = bAddImages();
    CMokDevice& m_cDevice = cAddMok();
    // Asking for the control panel is what builds it, so this line leaves one live panel before a
    // test body starts. The cast is unchecked and relies on a Mok device returning a Mok panel.
    CMokControlPanel& m_cPanel = static_cast<CMokControlPanel&>(*m_cDevice.pcGetControlPanel());

    // Does for an added device what m_cPanel does for the fixture's own. The first call for a
    // device also builds its panel.
    static CMokControlPanel& cPanelOf(CMokDevice& cDevice)
    {
        return static_cast<CMokControlPanel&>(*cDevice.pcGetControlPanel());
    }

    // Replaces the flags instead of adding to them, so each call starts from a clean set and
    // passing 0 lifts every restriction. It only writes the device fields and tells the panel
    // nothing; a caller must show a page afterwards to see the effect.
    static void vLock(CMokDevice& cDevice, uint32_t ulRestrictionFlags, uint16_t usMode = RESTRICTED_PANEL)
    {
        cDevice.m_cDeviceInfo.usLockCode = 1234;
        cDevice.m_cDeviceInfo.usLockMode = usMode;
        cDevice.m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
    }

    // Paints the whole background into a new recording context and returns the strings drawn. The
    // context is local, so captions from an earlier page cannot leak into a later check.
    std::vector<std::string> vecBackgroundTexts()
    {
        CRecordingGraphicsContext cContext;
        m_cPanel.vDrawPanel(cContext, m_cAll);
        return cContext.vecTexts();
    }

    // Covers the full panel, so no caption is missed because it lies outside the area to redraw.
    const CXPRect m_cAll{0, 0, CMokControlPanel::PANEL_WIDTH, CMokControlPanel::PANEL_HEIGHT};
};

// Turns a restriction bit number into its mask, for example 3 into 8. The unsigned literal keeps
// bit 31, the highest one used here, well defined; numbers above 31 are not allowed.
uint32_t ulBit(uint32_t ulBitNumber)
{
    return 1u << ulBitNumber;
}

// Counts the controls that the tab order holds at the moment. Zero is a valid answer and means
// that the page has nothing to tab through.
size_t ulTabCount(const CMokControlPanel& cPanel)
{
    return cPanel.cGetTabOrder().size();
}
} // namespace

TEST_F(CMokControlPanelTest, PanelsShareOneImageSetThatTheLastOneFrees)
{
    // The one panel counted here is the fixture's own, opened when m_cPanel was initialised.
    ASSERT_EQ(CMokControlPanel::ulGetLivePanelCount(), 1u);
    const CXPImage* pcKnob = CMokControlPanel::pcGetSharedImage(CMokControlPanel::IMAGE_FADER_KNOB_BLUE);
    ASSERT_NE(pcKnob, nullptr);
    {
        // Lives in an inner block so that its destruction, and that of the panel it opened,
        // happens before the last count is read.
        CMokDevice cSecond(&m_cCore, 305, 900, "Second", MACAddress{});
        // A device builds its editor only when it is first opened.
        EXPECT_EQ(CMokControlPanel::ulGetLivePanelCount(), 1u);
        cSecond.pcGetControlPanel();
        EXPECT_EQ(CMokControlPanel::ulGetLivePanelCount(), 2u);
        // Comparing the pointers and not the picture proves that the second panel reused the
        // loaded image and did not load another copy.
        EXPECT_EQ(CMokControlPanel::pcGetSharedImage(CMokControlPanel::IMAGE_FADER_KNOB_BLUE), pcKnob);
    }
    EXPECT_EQ(CMokControlPanel::ulGetLivePanelCount(), 1u);
}

// Every control is made once: 333 for the header, strips and matrix, 1,009 for the pages; page 0 shows.
TEST_F(CMokControlPanelTest, TheConstructorMakesEveryControlOnceAndShowsPageZero)
{
    // The sum covers the controls of all pages, not just the visible one, because the constructor
    // makes them up front and a page change only shows and hides them.
    EXPECT_EQ(m_cPanel.cGetControls().size(), 333u + 1009u);
    // Two level meters per channel, two gain-reduction meters per output, the compressor graphs and the DEQ graph.
    EXPECT_EQ(m_cPanel.cGetMeterControls().size(), 24u + 16u + 4u + 1u);
    // The page number and the active control list are separate state, so both are checked: the
    // list must be the very object kept for the main page.
    EXPECT_EQ(m_cPanel.ulGetCurrentPage(), CMokControlPanel::PAGE_MAIN);
    EXPECT_EQ(m_cPanel.pcGetControlList(), m_cPanel.pcGetPageControls(CMokControlPanel::PAGE_MAIN));
    // Inputs: eight bands and the high-pass; outputs: sixteen bands and both crossovers; each graph lists the
    // other graphs of its side.
    EXPECT_EQ(m_cPanel.m_acEQ[1].pcGraph->ulGetCurveCount(), 9u);
    // Sixteen bands plus a high-pass and a low-pass make 18, against 8 + 1 = 9 for an input. The
    // strip's thumbnail carries the same 18 curves.
    EXPECT_EQ(m_cPanel.m_acEQ[6].pcGraph->ulGetCurveCount(), 18u);
    EXPECT_EQ(m_cPanel.m_acStrips[6].pcThumb->cGetCurves().size(), 18u);
    // A graph leaves itself out of the list: four inputs give three others and eight outputs give
    // seven.
    EXPECT_EQ(m_cPanel.m_acEQ[1].pcGraph->m_vecOtherGraphs.size(), 3u);
    ASSERT_EQ(m_cPanel.m_acEQ[6].pcGraph->m_vecOtherGraphs.size(), 7u);
    // Channel 6 lists the outputs in order with itself skipped, so 4, 5, 7 and onwards. Index 2 is
    // therefore channel 7 and not channel 6.
    EXPECT_EQ(m_cPanel.m_acEQ[6].pcGraph->m_vecOtherGraphs[2], m_cPanel.m_acEQ[7].pcGraph);
    // Inputs have no low-pass filter, so its pointers stay null; code that walks all twelve
    // channels has to allow for that.
    EXPECT_EQ(m_cPanel.m_acEQ[0].pcLPFType, nullptr);
    // The mode boxes are made from the last pair down.
    const std::vector<CBaseControl*>& cSystem = *m_cPanel.pcGetPageControls(CMokControlPanel::PAGE_SYSTEM);
    // Both searches run over the same list, so the smaller iterator belongs to the control that
    // was added first.
    EXPECT_LT(std::find(cSystem.begin(), cSystem.end(), m_cPanel.m_pcIOModeCombos[5]),
              std::find(cSystem.begin(), cSystem.end(), m_cPanel.m_pcIOModeCombos[0]));
    EXPECT_EQ(m_cPanel.strGetTitle(), "Kob Mok 48 - " + m_cDevice.m_strName.strGetString());
}

TEST_F(CMokControlPanelTest, ControlsCarryTheirBindingsRangesAndCaptions)
{
    // One expected binding. Where the channel slot is -1, the control addresses the device and not
    // a channel's parameter, and the channel number travels in another slot if it is needed: the
    // object for "select 11", the index for "input force flat 3", the sub-index for "thumbnail
    // 11".
    struct BoundControl
    {
        const char* pchName;
        CBaseControl* pcControl;
        std::array<int32_t, 5> alBinding; // channel, object, parameter, index, sub-index
    };
    // Needed twice: as the target of every binding and as the index of the matrix controls.
    // "matrix D to 8" is held on the output, channel 11 = 4 + 7, with this ID as index and input 3
    // as sub-index, so a crosspoint names both the source device and its channel.
    const auto lID = static_cast<int32_t>(m_cDevice.m_ulDeviceID);
    const CChannelStrip& cInput = m_cPanel.m_acStrips[0];
    const CChannelStrip& cOutput = m_cPanel.m_acStrips[11];
    const CEQChannel& cInputEQ = m_cPanel.m_acEQ[3];
    const CEQChannel& cOutputEQ = m_cPanel.m_acEQ[11];
    // Array positions count from 0 and the captions from 1, so "input band 8 Q" has index 7. The
    // filters follow the bands: the high-pass of an input is at 8, behind bands 0 to 7, and the
    // low-pass of an output is at 17, the last of its 18 curves.
    for (const BoundControl& cCase : std::vector<BoundControl>{
             {"ID", m_cPanel.m_pcIdentifyButton, {-1, 0, 12, 0, 0}},
             {"Monitor tab", m_cPanel.m_pcMonitorTabButton, {-1, 0, 6, 0, 0}},
             {"Limiters view", m_cPanel.m_pcLimitersViewButton, {-1, 0, 10, 0, 0}},
             {"load progress", m_cPanel.m_pcLoadProgress, {-1, 0, 38, 0, 0}},
             {"FIR config", m_cPanel.m_pcFIRConfigButton, {-1, 0, 37, 0, 0}},
             {"library view", m_cPanel.m_pcLibraryView, {-1, 0, 40, 0, 0}},
             {"title 11", cOutput.pcLinkedNames, {-1, 11, 30, 0, 0}},
             {"select 11", cOutput.pcSelect, {-1, 11, 7, 0, 0}},
             {"fader 0", cInput.pcFader, {0, 0, 0, 0, 0}},
             {"monitor meter 11", cOutput.pcSecondLevelMeter, {11, 7, 0, 0, 0}},
             {"monitor limiter meter 11", cOutput.pcSecondGRMeter, {11, 8, 0, 0, 0}},
             {"name 11", cOutput.pcName, {-1, 11, 21, 0, 0}},
             {"polarity 11", cOutput.pcPolarity, {11, 0, 2, 0, 0}},
             {"compressor graph 3", m_cPanel.m_pcCompGraphs[3], {3, 5, 0, 0, 0}},
             {"knee 3", m_cPanel.m_pcCompTexts[3][4], {3, 5, 4, 0, 0}},
             {"matrix D to 8", m_cPanel.m_pcMatrixKnobs[3][7], {11, 1, 0, lID, 3}},
             {"route D to 8", m_cPanel.m_pcMatrixRouteButtons[3][7], {11, 1, 1, lID, 3}},
             {"clip release 11", cOutput.cLimiter.apcFields[4], {11, 4, 4, 0, 0}},
             {"thumbnail 11", cOutput.pcThumb, {-1, 0, 1, 1, 11}},
             {"input graph 3", cInputEQ.pcGraph, {3, 3, 99, 0, 0}},
             {"input bypass all 3", cInputEQ.pcBypassAll, {3, -1, 34, 0, 0}},
             {"input force flat 3", cInputEQ.pcForceFlat, {-1, 0, 36, 3, 0}},
             {"input band 8 Q", cInputEQ.vecBands[7].pcQ, {3, 3, 3, 7, 0}},
             {"input high-pass bypass", cInputEQ.pcHPFBypass, {3, 3, 5, 8, 0}},
             {"output band 16 type", cOutputEQ.vecBands[15].pcType, {11, 3, 4, 15, 0}},
             {"low-pass frequency", cOutputEQ.pcLPFFreq, {11, 3, 2, 17, 0}},
             {"crossover bypass", cOutputEQ.pcLPFBypass, {11, 3, 5, 17, 0}},
             {"DEQ graph", m_cPanel.m_pcDEQControl, {0, 6, 5, 0, 0}},
             {"DEQ band 3 mode", m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_MODE][2], {0, 6, 10, 2, 0}},
             {"DEQ band 3 ratio", m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_RATIO][2], {0, 6, 6, 2, 0}},
             {"GEQ graph", m_cPanel.m_pcGEQControl, {0, 11, 5, 0, 0}},
             {"GEQ flat", m_cPanel.m_pcGEQFlatButton, {-1, 0, 35, 0, 0}},
             {"GEQ band 28", m_cPanel.m_pcGEQTexts[27], {0, 11, 0, 27, 0}},
             {"device name", m_cPanel.m_pcDeviceNameText, {-1, 0, 8, 0, 0}},
             {"lock", m_cPanel.m_pcLockButton, {-1, 0, 32, 0, 0}},
             {"preset list", m_cPanel.m_cPresets.pcList, {-1, 0, 18, 0, 0}},
             {"open library", m_cPanel.m_cPresets.pcOpenLibrary, {-1, 0, 29, 0, 0}},
             {"mode 5", m_cPanel.m_pcIOModeCombos[5], {-1, 0, 27, 5, 0}}})
    {
        SCOPED_TRACE(cCase.pchName);
        const CControlBinding& cBound = cCase.pcControl->m_cBinding;
        EXPECT_EQ(cBound.m_lTarget, lID);
        // The five slots are compared as one array, so a failure reports the whole binding at
        // once. The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        EXPECT_EQ((std::array<int32_t, 5>{cBound.m_lChannel, cBound.m_lObject, cBound.m_lParameter, cBound.m_lIndex,
                                          cBound.m_lSubIndex}),
                  cCase.alBinding);
    }
    // These three captions pin the switch from letters to digits: channel 3 is the last input, D,
    // and channel 4 starts again at 1.
    EXPECT_EQ(m_cPanel.m_acStrips[3].pcSelect->m_strText, "D");
    EXPECT_EQ(m_cPanel.m_acStrips[4].pcSelect->m_strText, "1");
    EXPECT_EQ(cOutput.pcSelect->m_strText, "8");
    // The bound is an offset calculation that comes to -3000, the same low end as the graphic-EQ
    // fields below.
    EXPECT_EQ(m_cPanel.m_pcCompTexts[0][0]->m_lRangeLow, 2200 - 5200);
    EXPECT_EQ(m_cPanel.m_pcGEQFaders[0]->m_lMaxValue, 1200);
    EXPECT_EQ(m_cPanel.m_pcGEQTexts[0]->m_lRangeLow, -3000);
    EXPECT_EQ(m_cPanel.m_pcMatrixKnobs[0][0]->m_lRingWidth, 6);
    EXPECT_EQ(cOutputEQ.vecBands[0].pcFreq->m_ulStyle, 0x24a0101u);
    EXPECT_EQ(cInputEQ.vecBands[0].pcFreq->m_ulStyle, 0x4a3101u);
    // The control table holds base pointers, so the combo box must be cast before its items can be
    // read. The stored values are single bits, not the positions 0 to 3 in the list, and anything
    // that maps a selection to a setting must go through them.
    EXPECT_EQ(static_cast<CComboBoxControl*>(m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_MODE][0])->m_vItemValue,
              (std::vector<int32_t>{1, 2, 4, 8}));
}

// The layout at 840 by 700 for a Kob unit: strips 68 wide, the first output strip at 286.
TEST_F(CMokControlPanelTest, ThePagesLayOutAtTheConstructedSize)
{
    // Strips 0 and 4 stand for the first input and the first output; a few rows take a later
    // strip, band or field as well, which fixes the spacing between neighbours.
    const CChannelStrip& cInput = m_cPanel.m_acStrips[0];
    const CChannelStrip& cOutput = m_cPanel.m_acStrips[4];
    const CEQChannel& cInputEQ = m_cPanel.m_acEQ[0];
    const CEQChannel& cOutputEQ = m_cPanel.m_acEQ[4];
    // Rectangles are left, top, right, bottom. Controls of pages not yet shown are checked too, so
    // the layout must place them without a page change. Pitches follow from pairs of rows: the
    // last strip starts at 286 + 7 * 68 = 762 and its name field at 767; the select buttons step
    // by 30, from 599 to 809; the matrix rows step by 66, from 90 to 288; the graphic-EQ fields
    // step by 26, from 90 to 792.
    vExpectPlaced(
        {{"logo", m_cPanel.m_pcLogoImage, {6, 0, 106, 25}},
         {"device name", m_cPanel.m_pcDeviceNameText, {111, 4, 779, 29}},
         {"ID", m_cPanel.m_pcIdentifyButton, {784, 4, 834, 24}},
         {"Routing", m_cPanel.m_pcRoutingViewButton, {113, 31, 163, 51}},
         {"Monitor", m_cPanel.m_pcMonitorTabButton, {498, 31, 548, 51}},
         {"routing wizard", m_cPanel.m_pcRoutingWizardButton, {732, 31, 832, 46}},
         {"load progress", m_cPanel.m_pcLoadProgress, {729, 4, 784, 29}},
         {"preset name", m_cPanel.m_pcPresetNameText, {553, 46, 653, 61}},
         {"routing mode", m_cPanel.m_pcRoutingModeText, {553, 31, 730, 46}},
         {"module library", m_cPanel.m_pcModuleLibraryButton, {732, 48, 832, 63}},
         {"library view", m_cPanel.m_pcLibraryView, {590, 70, 838, 398}},
         {"select A", cInput.pcSelect, {469, 71, 494, 91}},
         {"select 1", cOutput.pcSelect, {599, 71, 624, 91}},
         {"select 8", m_cPanel.m_acStrips[11].pcSelect, {809, 71, 834, 91}},
         {"title", cInput.pcLinkedNames, {16, 68, 449, 94}},
         {"compressor graph A", m_cPanel.m_pcCompGraphs[0], {16, 100, 64, 148}},
         {"threshold A", m_cPanel.m_pcCompTexts[0][0], {14, 176, 66, 191}},
         {"knee A", m_cPanel.m_pcCompTexts[0][4], {14, 316, 66, 331}},
         {"thumbnail A", cInput.pcThumb, {15, 358, 65, 388}},
         {"polarity A", cInput.pcPolarity, {14, 394, 66, 415}},
         {"delay A", cInput.pcDelay, {11, 430, 71, 445}},
         {"fader A", cInput.pcFader, {25, 450, 55, 636}},
         {"meter A", cInput.pcLevelMeter, {9, 515, 21, 626}},
         {"monitor meter A", cInput.pcSecondLevelMeter, {10, 515, 25, 626}},
         {"gain A", cInput.pcGain, {14, 641, 66, 656}},
         {"mute A", cInput.pcMute, {15, 660, 67, 683}},
         {"name A", cInput.pcName, {11, 687, 71, 702}},
         {"matrix A to 1", m_cPanel.m_pcMatrixKnobs[0][0], {303, 90, 337, 124}},
         {"matrix D to 1", m_cPanel.m_pcMatrixKnobs[3][0], {303, 288, 337, 322}},
         {"route A to 1", m_cPanel.m_pcMatrixRouteButtons[0][0], {305, 90, 335, 110}},
         {"matrix gain A to 1", m_cPanel.m_pcMatrixGainTexts[0][0], {294, 134, 346, 149}},
         {"auto 1", cOutput.cLimiter.pcAuto, {294, 110, 346, 129}},
         {"limiter threshold 1", cOutput.cLimiter.apcFields[0], {294, 159, 346, 174}},
         {"clip 1", cOutput.cLimiter.apcFields[3], {294, 279, 346, 294}},
         {"clip release 1", cOutput.cLimiter.apcFields[4], {294, 319, 346, 334}},
         {"thumbnail 1", cOutput.pcThumb, {295, 362, 345, 392}},
         {"polarity 1", cOutput.pcPolarity, {294, 397, 346, 418}},
         {"delay 1", cOutput.pcDelay, {290, 434, 350, 449}},
         {"fader 1", cOutput.pcFader, {305, 454, 335, 636}},
         {"limiter meter 1", cOutput.pcGRMeter, {289, 464, 301, 500}},
         {"meter 1", cOutput.pcLevelMeter, {289, 518, 301, 626}},
         {"name 8", m_cPanel.m_acStrips[11].pcName, {767, 687, 827, 702}},
         {"EQ graph", cInputEQ.pcGraph, {6, 110, 834, 494}},
         {"force flat", cInputEQ.pcForceFlat, {12, 498, 27, 513}},
         {"FIR config", m_cPanel.m_pcFIRConfigButton, {42, 498, 102, 513}},
         {"bypass all", cOutputEQ.pcBypassAll, {813, 498, 828, 513}},
         {"FIR image", cOutputEQ.pcIndicator, {650, 498, 680, 513}},
         {"input high-pass type", cInputEQ.pcHPFType, {22, 574, 82, 634}},
         {"input high-pass frequency", cInputEQ.pcHPFFreq, {21, 647, 83, 662}},
         {"input high-pass bypass", cInputEQ.pcHPFBypass, {45, 665, 59, 680}},
         {"input band 1 type", cInputEQ.vecBands[0].pcType, {129, 548, 159, 578}},
         {"input band 1 gain", cInputEQ.vecBands[0].pcGain, {113, 591, 175, 606}},
         {"input band 1 bypass", cInputEQ.vecBands[0].pcBypass, {137, 665, 151, 680}},
         {"output band 16 Q", cOutputEQ.vecBands[15].pcQ, {747, 619, 783, 634}},
         {"low-pass type", cOutputEQ.pcLPFType, {792, 580, 830, 620}},
         {"low-pass frequency", cOutputEQ.pcLPFFreq, {793, 647, 829, 662}},
         {"crossover bypass", cOutputEQ.pcLPFBypass, {806, 665, 816, 680}},
         {"DEQ graph", m_cPanel.m_pcDEQControl, {6, 110, 834, 494}},
         {"DEQ band 1 type", m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_TYPE][0], {229, 545, 259, 575}},
         {"DEQ band 1 graph", m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_GRAPH][0], {169, 585, 259, 675}},
         {"DEQ band 1 mode", m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_MODE][0], {32, 555, 146, 570}},
         {"DEQ band 1 threshold", m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_THRESHOLD][0], {26, 585, 85, 600}},
         {"DEQ band 1 ratio", m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_RATIO][0], {26, 660, 85, 675}},
         {"DEQ band 1 gain", m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_GAIN][0], {97, 585, 157, 600}},
         {"DEQ band 1 bypass", m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_BYPASS][0], {120, 657, 134, 672}},
         {"DEQ band 3 type", m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_TYPE][2], {775, 545, 805, 575}},
         {"GEQ graph", m_cPanel.m_pcGEQControl, {6, 110, 834, 394}},
         {"GEQ fader 1", m_cPanel.m_pcGEQFaders[0], {93, 414, 113, 670}},
         {"GEQ field 1", m_cPanel.m_pcGEQTexts[0], {90, 680, 116, 695}},
         {"GEQ field 28", m_cPanel.m_pcGEQTexts[27], {792, 680, 818, 695}},
         {"GEQ bypass", m_cPanel.m_pcGEQBypassButton, {16, 424, 31, 439}},
         {"GEQ flat", m_cPanel.m_pcGEQFlatButton, {16, 449, 31, 464}},
         {"store", m_cPanel.m_cPresets.pcStore, {12, 100, 72, 120}},
         {"preset list", m_cPanel.m_cPresets.pcList, {12, 200, 312, 680}},
         {"lock", m_cPanel.m_pcLockButton, {16, 215, 136, 230}},
         {"upgrade firmware", m_cPanel.m_pcUpgradeFirmwareButton, {16, 240, 136, 255}},
         {"mode 5", m_cPanel.m_pcIOModeCombos[5], {106, 510, 206, 525}}});
    // The monitor page moves the lower strip up; its followers keep their offsets.
    m_cPanel.vSetPage(CMokControlPanel::PAGE_MONITOR);
    // On input A the thumbnail, polarity and delay all rise by 218, for example from 358 to 140.
    // The fader's bottom stays at 636 while its top goes from 450 to 267, so it grows from 186 to
    // 369 high. Output 1 moves by its own amount, 222 for the polarity button.
    vExpectPlaced({{"monitor thumbnail A", cInput.pcThumb, {15, 140, 65, 170}},
                   {"monitor polarity A", cInput.pcPolarity, {14, 176, 66, 197}},
                   {"monitor polarity 1", cOutput.pcPolarity, {294, 175, 346, 196}},
                   {"monitor delay A", cInput.pcDelay, {11, 212, 71, 227}},
                   {"monitor fader A", cInput.pcFader, {25, 267, 55, 636}},
                   {"monitor limiter threshold 1", cOutput.cLimiter.apcFields[0], {294, 110, 346, 125}}});
}

TEST_F(CMokControlPanelTest, TheTabRowLeavesOutWhatTheLockHidesAndTheBrandMovesIt)
{
    // One set of lock flags with the resulting left edge of the Monitor tab, which shows how many
    // tabs before it have been dropped, and whether the EQ tab survives.
    struct TabCase
    {
        const char* pchName;
        uint32_t ulFlags;
        int32_t lMonitorLeft;
        bool bEQTab;
    };
    // Buttons are 50 wide with a gap of 5, so each hidden tab moves Monitor left by 55. The EQ tab
    // goes only when both bit 3 and bit 15 are set, because one side is still worth showing
    // otherwise: 498 - 55 = 443. Bits 5, 17 and 21 take away one tab each, so the last row loses
    // four and gives 498 - 220 = 278.
    for (const TabCase& cCase :
         std::vector<TabCase>{{"unrestricted", 0, 498, true},
                              {"input EQ only", ulBit(3), 498, true},
                              {"both EQ views", ulBit(3) | ulBit(15), 443, false},
                              {"all four", ulBit(3) | ulBit(15) | ulBit(5) | ulBit(17) | ulBit(21), 278, false}})
    {
        SCOPED_TRACE(cCase.pchName);
        vLock(m_cDevice, cCase.ulFlags);
        // The flags were written behind the panel's back, so the page is shown again to lay out
        // the row, even though it is already the current one.
        m_cPanel.vSetPage(CMokControlPanel::PAGE_MAIN);
        EXPECT_EQ(m_cPanel.m_pcMonitorTabButton->m_cRect.left, cCase.lMonitorLeft);
        EXPECT_EQ(m_cPanel.m_pcEQTabButton->bIsVisible(), cCase.bEQTab);
    }
    // Still under the flags of the last row above: the preset name follows the tabs and moves by
    // the same 220, from 553 to 333. Reordering the rows would break this line.
    EXPECT_EQ(m_cPanel.m_pcPresetNameText->m_cRect.left, 333);
    // A lock mode without the restricted-panel bit hides nothing.
    vLock(m_cDevice, 0xFFFFFFFF, 0);
    m_cPanel.vSetPage(CMokControlPanel::PAGE_MAIN);
    EXPECT_EQ(m_cPanel.m_pcMonitorTabButton->m_cRect.left, 498);

    // A unit of another type gets its own header: the Routing button starts at 9 and not 113, and
    // the device name at 211 and not 111.
    CMokDevice& cBrellin = cAddMok(315);
    EXPECT_EQ(cPanelOf(cBrellin).m_pcRoutingViewButton->m_cRect.left, 9);
    EXPECT_EQ(cPanelOf(cBrellin).m_pcDeviceNameText->m_cRect.left, 211);
}

TEST_F(CMokControlPanelTest, EachPageShowsItsGroupLessWhatTheLockAndTheSelectionHide)
{
    // One control with the page and flags it is tested under. The pages are given by number, 0 for
    // the main page up to 6 for the monitor page.
    struct VisibilityCase
    {
        const char* pchName;
        uint32_t ulPage;
        uint32_t ulFlags;
        CBaseControl* pcControl;
        bool bVisible;
    };
    const CChannelStrip& cInput = m_cPanel.m_acStrips[0];
    const CChannelStrip& cOutput = m_cPanel.m_acStrips[4];
    // A restriction bit belongs to a page as well as to a control. Bit 22 hides the input polarity
    // on the main page but leaves it on the monitor page, where bit 1 hides it. A bit can also
    // cover part of a group: bit 26 removes the rename button and leaves recall in place.
    for (const VisibilityCase& cCase : std::vector<VisibilityCase>{
             {"matrix knob in mode 0", 0, 0, m_cPanel.m_pcMatrixKnobs[0][0], true},
             {"route button in mode 0", 0, 0, m_cPanel.m_pcMatrixRouteButtons[0][0], false},
             {"matrix behind bit 11", 0, ulBit(11), m_cPanel.m_pcMatrixGainTexts[0][0], false},
             {"limiters outside their view", 0, 0, cOutput.cLimiter.apcFields[0], false},
             {"compressor fields behind bit 9", 0, ulBit(9), m_cPanel.m_pcCompTexts[1][2], false},
             {"input polarity behind bit 22", 0, ulBit(22), cInput.pcPolarity, false},
             {"input polarity on the monitor page", 6, ulBit(22), cInput.pcPolarity, true},
             {"monitor input polarity behind bit 1", 6, ulBit(1), cInput.pcPolarity, false},
             {"output mute behind bit 25", 0, ulBit(25), cOutput.pcMute, false},
             {"output gain behind bit 13", 6, ulBit(13), cOutput.pcFader, false},
             {"monitor limiter threshold", 6, 0, cOutput.cLimiter.apcFields[0], true},
             {"routing wizard behind bit 28", 0, ulBit(28), m_cPanel.m_pcRoutingWizardButton, false},
             {"module library on a Kob unit", 0, 0, m_cPanel.m_pcModuleLibraryButton, true},
             {"closed library", 0, 0, m_cPanel.m_pcLibraryView, false},
             {"selected input's EQ", 1, 0, m_cPanel.m_acEQ[0].pcGraph, true},
             {"other input's EQ", 1, 0, m_cPanel.m_acEQ[1].pcGraph, false},
             {"FIR config without firmware", 1, 0, m_cPanel.m_pcFIRConfigButton, false},
             {"output buttons on the DEQ page", 2, 0, cOutput.pcSelect, false},
             {"DEQ bands of input A", 2, 0, m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_Q][1], true},
             {"GEQ input buttons behind bit 17", 3, ulBit(17), cInput.pcSelect, false},
             {"GEQ faders", 3, 0, m_cPanel.m_pcGEQFaders[27], true},
             {"store behind bit 26", 4, ulBit(26), m_cPanel.m_cPresets.pcRename, false},
             {"recall behind bit 26", 4, ulBit(26), m_cPanel.m_cPresets.pcRecall, true},
             {"files behind bit 31", 4, ulBit(31), m_cPanel.m_cPresets.pcReset, false},
             {"input modes of type 301", 5, 0, m_cPanel.m_pcIOModeCombos[0], true},
             {"modes behind bit 30", 5, ulBit(30), m_cPanel.m_pcIOModeCombos[2], false},
             {"firmware offline", 5, 0, m_cPanel.m_pcUpgradeFirmwareButton, false},
             {"limiters tab behind bit 21", 5, ulBit(21), m_cPanel.m_pcLimitersViewButton, false}})
    {
        SCOPED_TRACE(cCase.pchName);
        vLock(m_cDevice, cCase.ulFlags);
        // Reset for each row, because showing a page can move the selection and the EQ and DEQ
        // rows depend on input A being selected.
        m_cPanel.vSelectChannel(0);
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(cCase.pcControl->bIsVisible(), cCase.bVisible);
    }
}

TEST_F(CMokControlPanelTest, ShowingAnEQPageSettlesTheSelectionAndTheTabOrderFollowsIt)
{
    // Pairs the channel selected beforehand with the one the page settles on, then gives the
    // length of the tab order and whether that channel's title shows.
    struct SelectionCase
    {
        const char* pchName;
        uint32_t ulFlags;
        uint32_t ulSelected;
        uint32_t ulPage;
        uint32_t ulSettled;
        size_t ulTabs;
        bool bTitle;
    };
    // A selection that the page cannot show moves to the first channel of the side that it can:
    // with the input EQ hidden, channel 2 becomes 4, and with the output EQ hidden, 7 becomes 0.
    // The DEQ page takes inputs only, so 6 becomes 0. The EQ tab counts fit three fields per band
    // plus one per filter: 8 * 3 + 1 = 25 and 16 * 3 + 2 = 50.
    for (const SelectionCase& cCase :
         std::vector<SelectionCase>{{"input B on EQ", 0, 1, 1, 1, 25, true},
                                    {"output 3 on EQ", 0, 6, 1, 6, 50, true},
                                    {"input EQ hidden", ulBit(3), 2, 1, 4, 50, true},
                                    {"output EQ hidden", ulBit(15), 7, 1, 0, 25, true},
                                    {"output on DEQ", 0, 6, 2, 0, 12, true},
                                    {"input C on DEQ", 0, 2, 2, 2, 12, true},
                                    {"input on GEQ behind bit 17", ulBit(17), 2, 3, 0, 0, false}})
    {
        SCOPED_TRACE(cCase.pchName);
        vLock(m_cDevice, cCase.ulFlags);
        m_cPanel.vSelectChannel(cCase.ulSelected);
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(m_cPanel.ulGetSelectedChannel(), cCase.ulSettled);
        // Selects the settled channel again with the page already open, so the count below belongs
        // to that channel and not to the one chosen before the page change.
        m_cPanel.vSelectChannel(m_cPanel.ulGetSelectedChannel());
        EXPECT_EQ(ulTabCount(m_cPanel), cCase.ulTabs);
        EXPECT_EQ(m_cPanel.m_acStrips[cCase.ulSettled].pcLinkedNames->bIsVisible(), cCase.bTitle);
    }
    // An output selected on the DEQ page rebinds the bands to it but shows none and tabs through none.
    vLock(m_cDevice, 0);
    m_cPanel.vSetPage(CMokControlPanel::PAGE_DEQ);
    // Settling happens when a page is shown, not when a channel is selected. An output chosen
    // while the DEQ page is open therefore stays selected, unlike the "output on DEQ" row above.
    m_cPanel.vSelectChannel(6);
    EXPECT_EQ(m_cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_GAIN][0]->m_cBinding.m_lChannel, 6);
    EXPECT_EQ(ulTabCount(m_cPanel), 0u);
    m_cPanel.vSelectChannel(2);
    m_cPanel.vSetPage(CMokControlPanel::PAGE_GEQ);
    m_cPanel.vSelectChannel(2);
    EXPECT_EQ(m_cPanel.m_pcGEQFaders[5]->m_cBinding.m_lChannel, 2);
    // The faders carry the channel in the channel slot, but the flat button is a device command
    // and takes it as the index, so a selection change has to update both forms.
    EXPECT_EQ(m_cPanel.m_pcGEQFlatButton->m_cBinding.m_lIndex, 2);
    // One curve for each of the 28 bands.
    EXPECT_EQ(m_cPanel.m_pcGEQControl->cGetCurves().size(), 28u);
    // The main page's tab order by view: thresholds, then matrix gains or limiter thresholds, then the strips.
    for (const auto& [ulView, ulTabs] :
         {std::pair{CMokControlPanel::VIEW_ROUTING, size_t{72}}, std::pair{CMokControlPanel::VIEW_LIMITERS, size_t{48}},
          std::pair{CMokControlPanel::VIEW_PLAIN, size_t{48}}})
    {
        // The view is set before the page is shown again. Routing counts 32 matrix gains, four
        // inputs by eight outputs, where the limiter view counts eight thresholds; that difference
        // of 24 is the gap between 72 and 48. The plain view keeps the same count as the limiter
        // view.
        m_cPanel.vSetMainPageView(ulView);
        m_cPanel.vSetPage(CMokControlPanel::PAGE_MAIN);
        EXPECT_EQ(ulTabCount(m_cPanel), ulTabs);
    }
    // One past the last page. The panel falls back to the main page's control list but leaves the
    // tab order empty.
    m_cPanel.vSetPage(7);
    EXPECT_EQ(ulTabCount(m_cPanel), 0u);
    EXPECT_EQ(m_cPanel.pcGetControlList(), m_cPanel.pcGetPageControls(CMokControlPanel::PAGE_MAIN));
}

TEST_F(CMokControlPanelTest, ARightPressOpensTheMenuOfTheStripOrGraphUnderIt)
{
    // A point on a page and the channel whose menu should open there; an empty optional means that
    // no menu opens.
    struct MenuCase
    {
        const char* pchName;
        uint32_t ulPage;
        CXPPoint cPoint;
        std::optional<uint32_t> oChannel;
    };
    // The last strip runs 762 to 830: its menu from 765 to 827.
    for (const MenuCase& cCase : std::vector<MenuCase>{{"input A", 0, {40, 300}, 0u},
                                                       {"first output", 6, {320, 300}, 4u},
                                                       {"just inside the last strip", 0, {827, 300}, 11u},
                                                       {"inside the last strip's margin", 0, {828, 300}, std::nullopt},
                                                       {"above the strips", 0, {40, 60}, std::nullopt},
                                                       {"EQ area", 1, {400, 600}, 0u},
                                                       {"presets page", 4, {40, 300}, std::nullopt}})
    {
        SCOPED_TRACE(cCase.pchName);
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(m_cPanel.oGetMenuChannel(cCase.cPoint), cCase.oChannel);
    }
}

TEST_F(CMokControlPanelTest, ARightPressOnAnOutputStripPastesAJuxOutputThatTheJuxDeviceCopied)
{
    std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(501, 0, "", "");
    // The reference is taken before ownership passes to the core. Moving the pointer does not move
    // the device, so the reference stays valid for the rest of the test.
    auto& cJux = dynamic_cast<CJuxDevice&>(*pcDevice);
    m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    // Delays and names are indexed by channel but output EQ by output, and the two devices start
    // their outputs at different channels. Channel 10 here is output index 10 - 8 = 2; on the Mok
    // device the target, channel 11, is output index 11 - 4 = 7.
    vSetValue(cJux.m_cProcObjs.m_acDelay[10], 0, 480);
    vSetValue(cJux.m_cProcObjs.m_acOutputEQ[2][15], 2, 123400);
    std::strcpy(cJux.m_cMemoryInfo.ucChannelNames[10], "Jux Three");
    cJux.vPasteSettings(ChannelMenuTags::MENU_COPY_OUTPUT_CHANNEL, 10);

    // The answer has to be queued before the press, because the menu opens and is answered inside
    // vMouseEvent.
    m_cServices.cWindow().vAnswerPopupMenu(static_cast<int32_t>(CMokDevice::MENU_PASTE_OUTPUT_CHANNEL));
    std::vector<CXPRect> vecRects;
    // Uses the last point that still belongs to output 8, so the paste also depends on the strip's
    // edge being right.
    m_cPanel.vMouseEvent(MOUSE_RIGHT_DOWN, {827, 300}, 0, vecRects, 0);
    const MokProcObjs& cImage = m_cDevice.m_cProcObjs;
    EXPECT_EQ(::lValueOf(cImage.m_acDelay[11], 0), 480);
    EXPECT_EQ(::lValueOf(cImage.m_acOutputEQ[7][15], 2), 123400);
    EXPECT_STREQ(m_cDevice.m_cMemoryInfo.ucChannelNames[11], "Jux Three");
    // Channel 10 is the number the settings had on the source device. It must stay untouched,
    // which shows that the paste went to the strip under the pointer and not to the same channel
    // number.
    EXPECT_EQ(::lValueOf(cImage.m_acDelay[10], 0), 0);
}

TEST_F(CMokControlPanelTest, TheBackgroundSkipsMeterRedrawsAndCaptionsWhatThePageShows)
{
    CRecordingGraphicsContext cMeter;
    // Meters redraw often, so a redraw area that is exactly a meter's rectangle must produce no
    // background drawing calls at all, not just no text.
    m_cPanel.vDrawPanel(cMeter, m_cPanel.m_acStrips[5].pcLevelMeter->m_cRect);
    EXPECT_TRUE(cMeter.vecCalls().empty());
    std::vector<std::string> vecTexts = vecBackgroundTexts();
    for (const char* pchText : {"View", "A", "Compressor", "Knee", "EQ", "Delay"})
        EXPECT_NE(std::find(vecTexts.begin(), vecTexts.end(), pchText), vecTexts.end()) << pchText;
    // The main page opens without the limiter view, so its caption must be absent until the view
    // is changed below.
    EXPECT_EQ(std::find(vecTexts.begin(), vecTexts.end(), "Limiter"), vecTexts.end());
    m_cPanel.vSetMainPageView(CMokControlPanel::VIEW_LIMITERS);
    m_cPanel.vSetPage(CMokControlPanel::PAGE_MAIN);
    vecTexts = vecBackgroundTexts();
    EXPECT_NE(std::find(vecTexts.begin(), vecTexts.end(), "Limiter"), vecTexts.end());
    m_cPanel.vSetPage(CMokControlPanel::PAGE_GEQ);
    vecTexts = vecBackgroundTexts();
    for (const char* pchText : {"12", "-12", "31", "16k", "Inputs"})
        EXPECT_NE(std::find(vecTexts.begin(), vecTexts.end(), pchText), vecTexts.end()) << pchText;
    // The graphic EQ covers inputs only, so the page has no heading for the other side.
    EXPECT_EQ(std::find(vecTexts.begin(), vecTexts.end(), "Outputs"), vecTexts.end());
}

TEST_F(CMokControlPanelTest, EachPagePaintsItsCaptionsForTheSelectedSide)
{
    // Each row gives a page, a channel, the texts that must appear and those that must not. The
    // number just past the last band guards the count: an input shows 8 but not 9, and the DEQ
    // page 3 but not 4. Texts have to match whole, since an input page must show "Frequency"
    // without "Freq" and an output page the reverse.
    for (const PaintCase& cCase : std::vector<PaintCase>{
             {CMokControlPanel::PAGE_EQ,
              0,
              {"Inputs", "Outputs", "Bypass All EQ", "HPF", "8", "Type", "Gain", "Q", "Frequency"},
              {"LPF", "9", "Freq"}},
             {CMokControlPanel::PAGE_EQ, 4, {"Inputs", "Outputs", "HPF", "16", "LPF", "Freq"}, {"Frequency"}},
             {CMokControlPanel::PAGE_DEQ,
              1,
              {"Inputs", "3", "Max Effect", "Frequency", "Threshold", "Attack", "Release", "Ratio", "Mode", "Filter"},
              {"Outputs", "4", "HPF"}},
             {CMokControlPanel::PAGE_PRESETS,
              0,
              {"Presets", "Mute On Recall", "Recall Inputs", "Recall Matrix", "Recall Outputs", "Current Settings",
               "Preset Library"},
              {"Inputs", "Outputs"}},
             {CMokControlPanel::PAGE_SYSTEM, 0, {"Information"}, {"Presets", "Inputs"}},
             {CMokControlPanel::PAGE_MONITOR,
              0,
              {"A", "D", "1", "8", "EQ", "Delay", "Limiter", "Threshold"},
              {"Compressor", "Knee", "Release"}}})
    {
        // Packs both values into one number for the failure message: page 1 with channel 4 reads
        // 104.
        SCOPED_TRACE(cCase.ulPage * 100 + cCase.ulChannel);
        m_cPanel.vSelectChannel(cCase.ulChannel);
        m_cPanel.vSetPage(cCase.ulPage);
        // Stops the test if the page moved the selection, as the captions would then belong to
        // another channel than the row describes.
        ASSERT_EQ(m_cPanel.ulGetSelectedChannel(), cCase.ulChannel);
        vExpectPainted(vecBackgroundTexts(), cCase);
    }
}
