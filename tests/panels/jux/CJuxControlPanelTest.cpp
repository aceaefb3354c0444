/*
 * Exercises the Jux editor panel on a fixture device: how its controls are gathered into page
 * lists, bound to device parameters, laid out, shown or hidden, and captioned. Everything turns on
 * sixteen strip slots, 0 to 7 for inputs and 8 to 15 for outputs; a four-input model still has
 * slots 4 to 7 but leaves them unused. The usual flow is to write the lock or device state, select
 * a channel, call vSetPage and then read the controls. What the panel paints is checked
 * separately, by drawing into a recording context and searching its texts.
 */
#include "panels/jux/CJuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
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
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/jux/JuxDeviceFixture.h"
#include "panels/EditorPanelChecks.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>
#include <string>

namespace
{
// The lock word's mode half with the restricted-panel bit, and a PIN.
constexpr uint32_t RESTRICTED_LOCK = 0x00020000u | 1234u;

// Gives each test an eight-input device with its panel already built. The three members at the end
// depend on one another and are initialised in the order they are declared.
class CJuxControlPanelTest : public CJuxDeviceFixture
{
protected:
    // The images at the sizes the layout values below assume, before the first panel loads them.
    bool bAddImages()
    {
        // Layout values that centre or stack controls depend on image sizes, so the expected
        // rectangles hold only with these. For example, the mute button placed at 32 to 84 by 660
        // to 683 is exactly the 52 by 23 of MuteButtonOn.
        return bAddNamedImages(m_cServices, {{"FaderKnobBlue", 30, 20},
                                             {"FaderKnobRed", 30, 20},
                                             {"MuteButtonOn", 52, 23},
                                             {"PhaseButtonOn", 52, 21},
                                             {"KobLogoSmall", 160, 40},
                                             {"QovLogo", 400, 160},
                                             {"AutoButtonOff", 53, 19},
                                             {"BypassButtonOff", 15, 15},
                                             {"BypassButtonNarrowOff", 11, 15},
                                             {"FileOpenIcon", 36, 36},
                                             {"FileSaveIcon", 36, 36},
                                             {"WarningIcon", 12, 12}});
    }

    // Asking for the control panel builds it if the device has none yet, so the first call for a
    // device also raises the live panel count. The downcast is unchecked and relies on a Jux
    // device returning its own panel type.
    static CJuxControlPanel& cPanelOf(CJuxDevice& cDevice)
    {
        return static_cast<CJuxControlPanel&>(*cDevice.pcGetControlPanel());
    }

    // Writes the lock straight into the device info without telling the panel. The callers follow
    // it with vSetPage, which is where the checks expect the new flags to show. With the default
    // lock word the restricted-panel bit is set, so the flags count even when they are zero; pass
    // another word to test a lock without that bit.
    static void vLock(CJuxDevice& cDevice, uint32_t ulRestrictionFlags, uint32_t ulLockWord = RESTRICTED_LOCK)
    {
        cDevice.m_cDeviceInfo.ulLockWord = ulLockWord;
        cDevice.m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
    }

    // Declared before the device and the panel so that the images are registered before cPanelOf
    // builds the panel. Moving it below them would let the panel load images of other sizes and
    // shift the layout.
    const bool m_bImages = bAddImages();
    CJuxDevice& m_cDevice = cAddJux();
    // Refers to the panel that m_cDevice owns or creates on demand, so it must stay below
    // m_cDevice.
    CJuxControlPanel& m_cPanel = cPanelOf(m_cDevice);
};

// The shift is done on an unsigned value so that bit 31, which the table of hidden controls uses,
// is well defined. The argument must be below 32. As an example, ulBit(3) is 8.
uint32_t ulBit(uint32_t ulBitNumber)
{
    return 1u << ulBitNumber;
}

// Gives the position of the control's first occurrence, or the list's size when the control is not
// in it. The order checks compare two such positions within one list.
size_t ulIndexIn(const std::vector<CBaseControl*>* pcList, const CBaseControl* pcControl)
{
    return static_cast<size_t>(std::find(pcList->begin(), pcList->end(), pcControl) - pcList->begin());
}
} // namespace

TEST_F(CJuxControlPanelTest, PanelsShareOneImageSetThatTheLastOneFrees)
{
    // The fixture's own m_cPanel is the one live panel here.
    ASSERT_EQ(CJuxControlPanel::ulGetLivePanelCount(), 1u);
    const CXPImage* pcKnob = CJuxControlPanel::pcGetSharedImage(CJuxControlPanel::IMAGE_FADER_KNOB_BLUE);
    ASSERT_NE(pcKnob, nullptr);
    {
        // The inner scope ends the second device's life before the last count is taken, which is
        // what brings the count from 2 back to 1.
        CJuxDevice cSecond(&m_cCore, 511, 900, "Second", MACAddress{});
        // A device builds its editor only when it is first opened.
        EXPECT_EQ(CJuxControlPanel::ulGetLivePanelCount(), 1u);
        // Called only for its effect of building the panel; the result is not needed.
        cSecond.pcGetControlPanel();
        EXPECT_EQ(CJuxControlPanel::ulGetLivePanelCount(), 2u);
        // The same pointer as before means the second panel took over the loaded image and did not
        // replace it, so image pointers held by the first panel stay good.
        EXPECT_EQ(CJuxControlPanel::pcGetSharedImage(CJuxControlPanel::IMAGE_FADER_KNOB_BLUE), pcKnob);
    }
    EXPECT_EQ(CJuxControlPanel::ulGetLivePanelCount(), 1u);
}

// Which page lists hold a slot's controls follows the model's input count; the controls of every slot exist.
TEST_F(CJuxControlPanelTest, TheStripsJoinThePageListsOfTheirSlots)
{
    CJuxDevice& cLettered = cAddJux(JUX_LETTERED);
    // One membership question: whether the control is in the given page list of the given panel.
    // The panel is part of the row because the same slot is listed differently on eight-input and
    // four-input units.
    struct ListCase
    {
        const char* pchName;
        CJuxControlPanel* pcPanel;
        uint32_t ulPage;
        CBaseControl* pcControl;
        bool bIn;
    };
    CJuxControlPanel& cFour = cPanelOf(cLettered);
    // Slot 7 is the last input and slot 15 the last output, so a loop that stops one short would
    // show. Slot 5 on the four-input unit is an input the model does not have.
    const CChannelStrip& cInput = m_cPanel.m_acStrips[7];
    const CChannelStrip& cOutput = m_cPanel.m_acStrips[15];
    const CChannelStrip& cAbsent = cFour.m_acStrips[5];
    // Pages are given by number: 0 inputs, 1 outputs, 2 EQ, 3 DEQ, 4 matrix, 5 network in, 6
    // presets, 7 system, 8 monitor, 37 mixer and 39 network out. Being in a list is not the same
    // as being visible: the absent input's fader is in the monitor list of the four-input unit,
    // yet its slot is never shown.
    for (const ListCase& cCase : std::vector<ListCase>{
             {"input gain on inputs", &m_cPanel, 0, cInput.pcGain, true},
             {"input gain on mixer", &m_cPanel, 37, cInput.pcGain, true},
             {"input gain on outputs", &m_cPanel, 1, cInput.pcGain, false},
             {"output thumbnail on outputs", &m_cPanel, 1, cOutput.pcThumb, true},
             {"output thumbnail on monitor", &m_cPanel, 8, cOutput.pcThumb, true},
             {"strip meter not on monitor", &m_cPanel, 8, cOutput.pcLevelMeter, false},
             {"monitor meter on monitor", &m_cPanel, 8, cOutput.pcSecondLevelMeter, true},
             {"monitor meter not on outputs", &m_cPanel, 1, cOutput.pcSecondLevelMeter, false},
             {"limiter threshold on monitor", &m_cPanel, 8, cOutput.cLimiter.apcFields[0], true},
             {"limiter attack not on monitor", &m_cPanel, 8, cOutput.cLimiter.apcFields[1], false},
             {"selector on EQ", &m_cPanel, 2, cOutput.pcSelect, true},
             {"selector not on outputs", &m_cPanel, 1, cOutput.pcSelect, false},
             {"absent input's fader on mixer", &cFour, 37, cAbsent.pcFader, false},
             {"absent input's fader on monitor", &cFour, 8, cAbsent.pcFader, true},
             {"absent input's compressor on mixer", &cFour, 37, cFour.m_pcInputCompFields[5][0], true},
             {"absent input's selector on DEQ", &cFour, 3, cAbsent.pcSelect, true},
             {"preset name not on outputs", &m_cPanel, 1, m_cPanel.m_pcPresetNameText, false},
             {"preset name on monitor", &m_cPanel, 8, m_cPanel.m_pcPresetNameText, true},
             {"logo on network out", &m_cPanel, 39, m_cPanel.m_pcLogoImage, true},
             {"routing wizard on mixer", &m_cPanel, 37, m_cPanel.m_pcRoutingWizardButton, true},
             {"offset gain on outputs", &m_cPanel, 1, m_cPanel.m_acEQ[12].pcOffsetGain, true},
             {"offset gain on EQ", &m_cPanel, 2, m_cPanel.m_acEQ[12].pcOffsetGain, true},
             {"output graph not on outputs", &m_cPanel, 1, m_cPanel.m_acEQ[12].pcGraph, false},
             {"library view on outputs", &m_cPanel, 1, m_cPanel.m_pcLibraryView, true}})
    {
        SCOPED_TRACE(cCase.pchName);
        EXPECT_EQ(bIn(cCase.pcPanel->pcGetPageControls(cCase.ulPage), cCase.pcControl), cCase.bIn);
    }
    // Images are shared between panels, so comparing pointers is enough to tell which cap a fader
    // uses. The fader of an unused input slot carries the red one.
    EXPECT_EQ(cAbsent.pcFader->m_pcCapImage,
              CJuxControlPanel::pcGetSharedImage(CJuxControlPanel::IMAGE_FADER_KNOB_RED));
    // An absent input is an input still: a compressor, no limiter and no gain-reduction meters, which would lie
    // unplaced over the mixer page's logo.
    EXPECT_EQ(cAbsent.cLimiter.pcAuto, nullptr);
    EXPECT_EQ(cAbsent.pcGRMeter, nullptr);
    // The two totals agree because the unused input slots keep their level meters and compressor
    // graphs, although they have no gain-reduction meters.
    EXPECT_EQ(cFour.cGetMeterControls().size(), m_cPanel.cGetMeterControls().size());
    // Both meters of every slot, both gain-reduction meters of every output, the compressor graphs and the DEQ graph.
    EXPECT_EQ(m_cPanel.cGetMeterControls().size(), 32u + 16u + 8u + 1u);
    // The library view follows every offset gain; the network outputs are made from the last down.
    const std::vector<CBaseControl*>* pcOutputs = m_cPanel.pcGetPageControls(1);
    // List order is part of what is tested, not just membership. Slot 15 is the last output, so a
    // library view placed after its offset gain comes after those of the other outputs too.
    EXPECT_GT(ulIndexIn(pcOutputs, m_cPanel.m_pcLibraryView), ulIndexIn(pcOutputs, m_cPanel.m_acEQ[15].pcOffsetGain));
    const std::vector<CBaseControl*>* pcNetworkOut = m_cPanel.pcGetPageControls(39);
    // Output 8's source combo ends its group and the first check box of output 7 comes directly
    // after it, hence a difference of exactly one.
    EXPECT_EQ(ulIndexIn(pcNetworkOut, m_cPanel.m_pcNetworkOutSourceCombo[7]) + 1,
              ulIndexIn(pcNetworkOut, m_cPanel.m_pcNetworkOutModeCheckBox[6][0]));
    EXPECT_LT(ulIndexIn(m_cPanel.pcGetPageControls(7), m_cPanel.m_pcContactModeCombo[3]),
              ulIndexIn(m_cPanel.pcGetPageControls(7), m_cPanel.m_pcContactModeCombo[0]));
    // Each graph lists the other graphs of its side, never its own; absent inputs' graphs are in no list.
    EXPECT_EQ(m_cPanel.m_acEQ[1].pcGraph->m_vecOtherGraphs.size(), 7u);
    EXPECT_EQ(cFour.m_acEQ[1].pcGraph->m_vecOtherGraphs.size(), 3u);
    EXPECT_TRUE(cFour.m_acEQ[5].pcGraph->m_vecOtherGraphs.empty());
    ASSERT_EQ(m_cPanel.m_acEQ[8].pcGraph->m_vecOtherGraphs.size(), 7u);
    // Slot 8 is the first output graph. Its list starts at slot 9 because its own entry is
    // skipped.
    EXPECT_EQ(m_cPanel.m_acEQ[8].pcGraph->m_vecOtherGraphs[0], m_cPanel.m_acEQ[9].pcGraph);
    // The nine curves match an input's eight bands plus its high-pass. The eighteen of an output
    // match sixteen bands plus a high-pass and a low-pass. The strip's thumbnail carries as many
    // curves as the full input graph.
    EXPECT_EQ(m_cPanel.m_acEQ[2].pcGraph->ulGetCurveCount(), 9u);
    EXPECT_EQ(m_cPanel.m_acStrips[2].pcThumb->cGetCurves().size(), 9u);
    EXPECT_EQ(m_cPanel.m_acEQ[10].pcGraph->ulGetCurveCount(), 18u);
    // The four-input models lack the matrix rows of inputs 5 to 8.
    EXPECT_NE(cFour.m_pcMatrixKnob[3][7], nullptr);
    // The first index of the matrix is the input and the second the output. Row 3 is therefore the
    // last one a four-input unit has, and row 4 holds null pointers, which code walking the matrix
    // must allow for.
    EXPECT_EQ(cFour.m_pcMatrixKnob[4][0], nullptr);
}

TEST_F(CJuxControlPanelTest, ControlsCarryTheirBindingsRangesAndCaptions)
{
    // A binding is the address of the parameter a control edits. The five numbers are kept in one
    // array so that a mismatch in any of them fails the row as a whole.
    struct BoundControl
    {
        const char* pchName;
        CBaseControl* pcControl;
        std::array<int32_t, 5> alBinding; // channel, object, parameter, index, sub-index
    };
    // The binding fields are signed while the device ID is not. The ID is the target of each row
    // and also the index of the matrix rows, which name the device there.
    const auto lID = static_cast<int32_t>(m_cDevice.m_ulDeviceID);
    const CChannelStrip& cInput = m_cPanel.m_acStrips[0];
    const CChannelStrip& cOutput = m_cPanel.m_acStrips[15];
    const CEQChannel& cInputEQ = m_cPanel.m_acEQ[7];
    const CEQChannel& cOutputEQ = m_cPanel.m_acEQ[11];
    using CJCP = CJuxControlPanel;
    // Channel -1 marks controls not addressed by channel; where they belong to a slot, it moves to
    // another field, such as object 15 for the title of slot 15 or index 7 for the Force Flat of
    // input 8. Outputs count from slot 8, so output 4 is channel 8 + 4 - 1 = 11. In the matrices
    // the channel is the output and the sub-index the input: field [0][1] has channel 8 + 1 = 9
    // and sub-index 0. Filters follow the bands in the index: after an output's bands 0 to 15, the
    // low-pass is 17.
    for (const BoundControl& cCase : std::vector<BoundControl>{
             {"ID", m_cPanel.m_pcIdentifyButton, {-1, 0, 12, 0, 0}},
             {"Network Out tab", m_cPanel.m_pcNetworkOutTab, {-1, 0, 39, 0, 0}},
             {"Outputs tab", m_cPanel.m_pcOutputsTab, {-1, 0, 1, 0, 0}},
             {"routing mode", m_cPanel.m_pcRoutingModeText, {-1, 0, 23, 0, 0}},
             {"show global EQ", m_cPanel.m_pcShowGlobalEQButton, {-1, 0, 33, 0, 0}},
             {"library view", m_cPanel.m_pcLibraryView, {-1, 0, 44, 0, 0}},
             {"title 15", cOutput.pcLinkedNames, {-1, 15, 30, 0, 0}},
             {"select 15", cOutput.pcSelect, {-1, 15, 9, 0, 0}},
             {"fader 0", cInput.pcFader, {0, 0, 0, 0, 0}},
             {"monitor meter 15", cOutput.pcSecondLevelMeter, {15, 7, 0, 0, 0}},
             {"limiter meter 15", cOutput.pcGRMeter, {15, 8, 0, 0, 0}},
             {"name 15", cOutput.pcName, {-1, 15, 21, 0, 0}},
             {"polarity 15", cOutput.pcPolarity, {15, 0, 2, 0, 0}},
             {"thumbnail 15", cOutput.pcThumb, {-1, 0, 2, 1, 15}},
             {"compressor graph 7", m_cPanel.m_pcInputCompGraph[7], {7, 5, 0, 0, 0}},
             {"ratio 7", m_cPanel.m_pcInputCompFields[7][3], {7, 5, 1, 0, 0}},
             {"auto 15", cOutput.cLimiter.pcAuto, {15, 4, 5, 0, 0}},
             {"clip release 15", cOutput.cLimiter.apcFields[4], {15, 4, 4, 0, 0}},
             {"input graph 7", cInputEQ.pcGraph, {7, 3, 99, 0, 0}},
             {"input bypass all 7", cInputEQ.pcBypassAll, {7, -1, 34, 0, 0}},
             {"input force flat 7", cInputEQ.pcForceFlat, {-1, 0, 35, 7, 0}},
             {"input band 8 Q", cInputEQ.vecBands[7].pcQ, {7, 3, 3, 7, 0}},
             {"input high-pass bypass", cInputEQ.pcHPFBypass, {7, 3, 5, 8, 0}},
             {"output force flat 4", cOutputEQ.pcForceFlat, {-1, 0, 35, 11, 0}},
             {"output offset gain 4", cOutputEQ.pcOffsetGain, {11, 13, 0, 0, 0}},
             {"output band 16 type", cOutputEQ.vecBands[15].pcType, {11, 3, 4, 15, 0}},
             {"low-pass frequency", cOutputEQ.pcLPFFreq, {11, 3, 2, 17, 0}},
             {"low-pass bypass", cOutputEQ.pcLPFBypass, {11, 3, 5, 17, 0}},
             {"DEQ graph", m_cPanel.m_pcDEQGraph, {0, 6, 5, 0, 0}},
             {"DEQ band 2 mode", m_cPanel.m_pcDEQBandControls[CJCP::DEQ_MODE][1], {0, 6, 10, 1, 0}},
             {"DEQ band 2 bypass", m_cPanel.m_pcDEQBandControls[CJCP::DEQ_BYPASS][1], {0, 6, 11, 1, 0}},
             {"matrix 8 to 8", m_cPanel.m_pcMatrixKnob[7][7], {15, 1, 0, lID, 7}},
             {"matrix field 1 to 2", m_cPanel.m_pcMatrixField[0][1], {9, 1, 0, lID, 0}},
             {"network 3 to 1", m_cPanel.m_pcNetworkMatrixField[2][0], {8, 12, 0, lID, 2}},
             {"network out 6 mode 4", m_cPanel.m_pcNetworkOutModeCheckBox[5][2], {-1, 0, 41, 4, 5}},
             {"network out 6 source", m_cPanel.m_pcNetworkOutSourceCombo[5], {-1, 0, 40, 5, 0}},
             {"logo", m_cPanel.m_pcLogoImage, {0, 0, 0, 0, 0}},
             {"device name", m_cPanel.m_pcDeviceNameField, {-1, 0, 10, 0, 0}},
             {"contact 3 preset", m_cPanel.m_pcContactPresetCombo[2], {-1, 0, 42, 2, 0}},
             {"failover", m_cPanel.m_pcDanteFailoverCheckBox, {-1, 0, 38, 0, 0}},
             {"prefix", m_cPanel.m_cSystem.pcSubnet, {-1, 0, 48, 0, 0}},
             {"apply", m_cPanel.m_cSystem.pcApply, {-1, 0, 49, 0, 0}},
             {"preset list", m_cPanel.m_cPresets.pcList, {-1, 0, 18, 0, 0}},
             {"save library", m_cPanel.m_cPresets.pcSaveLibrary, {-1, 0, 28, 0, 0}}})
    {
        SCOPED_TRACE(cCase.pchName);
        const CControlBinding& cBound = cCase.pcControl->m_cBinding;
        // The target is checked apart from the table because it is the same for all the rows.
        EXPECT_EQ(cBound.m_lTarget, lID);
        // The extra parentheses keep the commas of the array type and its initialiser from being
        // read as separate macro arguments.
        EXPECT_EQ((std::array<int32_t, 5>{cBound.m_lChannel, cBound.m_lObject, cBound.m_lParameter, cBound.m_lIndex,
                                          cBound.m_lSubIndex}),
                  cCase.alBinding);
    }
    // Inputs and outputs are both numbered from 1.
    EXPECT_EQ(m_cPanel.m_acStrips[0].pcSelect->m_strText, "1");
    EXPECT_EQ(m_cPanel.m_acStrips[8].pcSelect->m_strText, "1");
    // Slot 10 is the third output, 10 - 8 + 1 = 3, so its button repeats a number that an input
    // button also carries. The slot, not the caption, identifies the channel.
    EXPECT_EQ(m_cPanel.m_acStrips[10].pcSelect->m_strText, "3");
    // Thresholds are held in hundredths of a decibel, so this range runs from -30 dB to +22 dB.
    EXPECT_EQ(m_cPanel.m_pcInputCompFields[0][0]->m_lRangeLow, -3000);
    EXPECT_EQ(m_cPanel.m_pcInputCompFields[0][0]->m_lRangeHigh, 2200);
    EXPECT_EQ(m_cPanel.m_pcInputCompFields[0][4]->m_ulStyle, 0x14a3101u);
    EXPECT_EQ(m_cPanel.m_pcMatrixKnob[0][0]->m_lRingWidth, 6);
    EXPECT_EQ(cOutputEQ.vecBands[0].pcGain->m_ulStyle, 0x4a0101u);
    EXPECT_EQ(m_cPanel.m_pcModuleLibraryButton->m_ulStyle, 0x2u);
    EXPECT_EQ(m_cPanel.m_cSystem.pcApply->m_ulStyle, 0x2u);
    EXPECT_EQ(m_cPanel.m_pcDeviceNameField->m_lPinDigits, 49);
    // The item values are what the combo box stands for, and they need not equal the item's
    // position: the third DEQ mode has the value 4, not 2.
    EXPECT_EQ(static_cast<CComboBoxControl*>(m_cPanel.m_pcDEQBandControls[CJCP::DEQ_MODE][0])->m_vItemValue,
              (std::vector<int32_t>{1, 2, 4, 8}));
    EXPECT_EQ(m_cPanel.m_pcContactModeCombo[0]->m_vItemValue, (std::vector<int32_t>{0, 1, 2, 3}));
    // The second contact offers only two of the first one's four modes. Its second item therefore
    // has the value 3, and using the item's position as the mode would select the wrong one.
    EXPECT_EQ(m_cPanel.m_pcContactModeCombo[1]->m_vItemValue, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(m_cPanel.m_pcContactPresetCombo[0]->m_vItemValue.back(), 9);
    EXPECT_EQ(m_cPanel.m_pcNetworkOutSourceCombo[0]->m_vItemValue.back(), 7);
    // The four-input models stop the limiters of outputs 1 to 4 at +14 dB.
    CJuxControlPanel& cFour = cPanelOf(cAddJux(JUX_LETTERED));
    // Slot 11 is output 4, the last one held to 1400, and slot 12 is output 5, the first with the
    // full 2200. The third check shows that the lower limit depends on the model, since the same
    // slot of the eight-input unit keeps 2200.
    EXPECT_EQ(cFour.m_acStrips[11].cLimiter.apcFields[0]->m_lRangeHigh, 1400);
    EXPECT_EQ(cFour.m_acStrips[12].cLimiter.apcFields[0]->m_lRangeHigh, 2200);
    EXPECT_EQ(m_cPanel.m_acStrips[11].cLimiter.apcFields[0]->m_lRangeHigh, 2200);
}

TEST_F(CJuxControlPanelTest, TheBrandsColourThePanelAndItsGraphs)
{
    // The colours are written as ARGB with full opacity. The graph and compressor-graph fills have
    // separate fields because they can differ within one brand, as they do for type 506.
    struct BrandCase
    {
        uint32_t ulType;
        uint32_t ulBrand;
        uint32_t ulBackground;
        uint32_t ulHighlight;
        uint32_t ulGraph;
        uint32_t ulCompGraph;
        uint32_t ulTypeStyle;
    };
    // The three types cover the different ways the colours relate. Type 501 uses its brand colour
    // as the highlight on a dark background, type 506 has a highlight of its own, and type 511
    // paints the background itself in the brand colour.
    for (const BrandCase& cCase :
         std::vector<BrandCase>{{501, 0xFF009CBE, 0xFF202020, 0xFF009CBE, 0xFF006D85, 0xFF006D85, 0x2000},
                                {506, 0xFF6B816B, 0xFF202020, 0xFF8BA18B, 0xFF4B514B, 0xFF6B816B, 0x2000},
                                {511, 0xFF811B50, 0xFF811B50, 0xFFC12978, 0xFF60123A, 0xFF60123A, 0x1000}})
    {
        SCOPED_TRACE(cCase.ulType);
        // A new device is added for each row because the colours are those of the device type the
        // panel is built for.
        CJuxControlPanel& cPanel = cPanelOf(cAddJux(cCase.ulType));
        EXPECT_EQ(cPanel.ulGetBrandColour(), cCase.ulBrand);
        EXPECT_EQ(cPanel.ulGetBackgroundColour(), cCase.ulBackground);
        EXPECT_EQ(cPanel.ulGetHighlightColour(), cCase.ulHighlight);
        // The control holds a CXPColour, so the expected ARGB number is converted before
        // comparing.
        EXPECT_EQ(cPanel.m_acEQ[0].pcGraph->m_cBackgroundColour, CXPColour::cFromARGB(cCase.ulGraph));
        EXPECT_EQ(cPanel.m_pcInputCompGraph[0]->m_cBackgroundColour, CXPColour::cFromARGB(cCase.ulCompGraph));
        // A curve in its graph's own fill colour would not show.
        EXPECT_EQ(cPanel.m_pcInputCompGraph[0]->m_cCurveColour, CXPColour::cFromARGB(0xFFCCCCCC));
        EXPECT_EQ(cPanel.m_acEQ[0].vecBands[0].pcType->m_ulStyle, cCase.ulTypeStyle);
    }
}

// At 840 by 700 for an eight-input unit: the Parts' worked examples and the edge members of each loop.
TEST_F(CJuxControlPanelTest, ThePagesLayOutAtTheConstructedSize)
{
    const CChannelStrip& cInput = m_cPanel.m_acStrips[0];
    const CEQChannel& cInputEQ = m_cPanel.m_acEQ[0];
    const CEQChannel& cOutputEQ = m_cPanel.m_acEQ[8];
    using CJCP = CJuxControlPanel;
    // Shortens the two-step lookup by kind and then band; band 0 is the one the layout rows call
    // band 1.
    auto fnDEQ = [this](CJCP::EDEQKind eKind, uint32_t ulBand) { return m_cPanel.m_pcDEQBandControls[eKind][ulBand]; };
    // Rectangles are left, top, right, bottom. No page is set first, so these are the positions
    // the panel has once it is built. The first and last members of a row fix its spacing:
    // compressor graph 1 starts at 26 and graph 8 at 747, which is 721 / 7 = 103 per strip.
    // Likewise the matrix columns are (772 - 142) / 7 = 90 apart and its rows 186 - 120 = 66.
    vExpectPlaced({{"logo", m_cPanel.m_pcLogoImage, {6, 0, 106, 25}},
                   {"device name", m_cPanel.m_pcDeviceNameField, {111, 4, 769, 29}},
                   {"ID", m_cPanel.m_pcIdentifyButton, {774, 4, 834, 28}},
                   {"Inputs tab", m_cPanel.m_pcInputsTab, {113, 31, 173, 51}},
                   {"EQ tab", m_cPanel.m_pcEQTab, {178, 31, 232, 51}},
                   {"Network In tab", m_cPanel.m_pcNetworkInTab, {355, 31, 427, 51}},
                   {"Outputs tab", m_cPanel.m_pcOutputsTab, {509, 31, 569, 51}},
                   {"Monitor tab", m_cPanel.m_pcMonitorTab, {704, 31, 764, 51}},
                   {"routing wizard", m_cPanel.m_pcRoutingWizardButton, {732, 31, 832, 46}},
                   // The sample rate's layout came after the pages hid the Monitor tab: the status texts follow
                   // the System tab.
                   {"preset name", m_cPanel.m_pcPresetNameText, {704, 46, 832, 61}},
                   {"routing mode", m_cPanel.m_pcRoutingModeText, {704, 31, 730, 46}},
                   {"module library", m_cPanel.m_pcModuleLibraryButton, {732, 48, 832, 63}},
                   {"library view", m_cPanel.m_pcLibraryView, {590, 70, 838, 398}},
                   {"select input 1", cInput.pcSelect, {349, 71, 374, 91}},
                   {"select output 1", m_cPanel.m_acStrips[8].pcSelect, {599, 71, 624, 91}},
                   {"select output 8", m_cPanel.m_acStrips[15].pcSelect, {809, 71, 834, 91}},
                   {"title", m_cPanel.m_acStrips[5].pcLinkedNames, {16, 68, 329, 94}},
                   {"mute 1", cInput.pcMute, {32, 660, 84, 683}},
                   {"name 1", cInput.pcName, {11, 686, 106, 701}},
                   {"gain 1", cInput.pcGain, {31, 641, 83, 656}},
                   {"compressor graph 1", m_cPanel.m_pcInputCompGraph[0], {26, 100, 88, 163}},
                   {"threshold 1", m_cPanel.m_pcInputCompFields[0][0], {31, 191, 83, 206}},
                   {"knee 1", m_cPanel.m_pcInputCompFields[0][4], {31, 331, 83, 346}},
                   {"thumbnail 1", cInput.pcThumb, {32, 373, 82, 403}},
                   {"polarity 1", cInput.pcPolarity, {31, 409, 83, 430}},
                   {"delay 1", cInput.pcDelay, {28, 445, 88, 460}},
                   {"fader 1", cInput.pcFader, {42, 465, 73, 636}},
                   {"meter 1", cInput.pcLevelMeter, {16, 525, 28, 626}},
                   {"monitor meter 1", cInput.pcSecondLevelMeter, {10, 525, 25, 626}},
                   {"compressor graph 8", m_cPanel.m_pcInputCompGraph[7], {747, 100, 809, 163}},
                   {"input graph", cInputEQ.pcGraph, {6, 110, 834, 494}},
                   {"input force flat", cInputEQ.pcForceFlat, {12, 498, 27, 513}},
                   {"input bypass all", cInputEQ.pcBypassAll, {813, 498, 828, 513}},
                   {"input high-pass type", cInputEQ.pcHPFType, {22, 574, 82, 634}},
                   {"input high-pass frequency", cInputEQ.pcHPFFreq, {21, 647, 83, 662}},
                   {"input band 1 type", cInputEQ.vecBands[0].pcType, {129, 548, 159, 578}},
                   {"input band 1 gain", cInputEQ.vecBands[0].pcGain, {113, 591, 175, 606}},
                   {"input band 8 frequency", cInputEQ.vecBands[7].pcFreq, {757, 647, 819, 662}},
                   {"input band 1 bypass", cInputEQ.vecBands[0].pcBypass, {137, 665, 151, 680}},
                   {"output high-pass type", cOutputEQ.pcHPFType, {10, 580, 48, 620}},
                   {"output band 16 Q", cOutputEQ.vecBands[15].pcQ, {747, 619, 783, 634}},
                   {"low-pass type", cOutputEQ.pcLPFType, {792, 580, 830, 620}},
                   {"low-pass frequency", cOutputEQ.pcLPFFreq, {793, 647, 829, 662}},
                   {"low-pass bypass", cOutputEQ.pcLPFBypass, {806, 665, 816, 680}},
                   {"DEQ graph", m_cPanel.m_pcDEQGraph, {6, 110, 834, 494}},
                   {"DEQ band 1 type", fnDEQ(CJCP::DEQ_TYPE, 0), {366, 545, 396, 575}},
                   {"DEQ band 1 graph", fnDEQ(CJCP::DEQ_GRAPH, 0), {306, 585, 396, 675}},
                   {"DEQ band 1 gain", fnDEQ(CJCP::DEQ_GAIN, 0), {166, 585, 294, 600}},
                   {"DEQ band 1 bypass", fnDEQ(CJCP::DEQ_BYPASS, 0), {223, 657, 237, 672}},
                   {"DEQ band 1 threshold", fnDEQ(CJCP::DEQ_THRESHOLD, 0), {26, 585, 154, 600}},
                   {"DEQ band 1 ratio", fnDEQ(CJCP::DEQ_RATIO, 0), {26, 660, 154, 675}},
                   {"DEQ band 1 mode", fnDEQ(CJCP::DEQ_MODE, 0), {32, 555, 146, 570}},
                   {"DEQ band 2 graph", fnDEQ(CJCP::DEQ_GRAPH, 1), {716, 585, 806, 675}},
                   {"matrix 1 to 1", m_cPanel.m_pcMatrixKnob[0][0], {142, 120, 176, 154}},
                   {"matrix field 1 to 1", m_cPanel.m_pcMatrixField[0][0], {133, 164, 185, 179}},
                   {"matrix 2 to 8", m_cPanel.m_pcMatrixKnob[1][7], {772, 186, 806, 220}},
                   {"network 8 to 8", m_cPanel.m_pcNetworkMatrixField[7][7], {763, 626, 815, 641}},
                   {"network out 1 mode 1", m_cPanel.m_pcNetworkOutModeCheckBox[0][0], {195, 150, 205, 160}},
                   {"network out 8 source", m_cPanel.m_pcNetworkOutSourceCombo[7], {400, 360, 460, 375}},
                   {"failover", m_cPanel.m_pcDanteFailoverCheckBox, {16, 255, 26, 265}},
                   {"lock", m_cPanel.m_cSystem.pcLock, {16, 280, 136, 295}},
                   {"upgrade firmware", m_cPanel.m_cSystem.pcUpgradeFirmware, {16, 305, 136, 320}},
                   {"IP address", m_cPanel.m_cSystem.pcIPAddress, {31, 182, 131, 197}},
                   {"advanced", m_cPanel.m_cSystem.pcAdvanced, {181, 182, 231, 197}},
                   {"prefix", m_cPanel.m_cSystem.pcSubnet, {86, 213, 131, 228}},
                   {"apply", m_cPanel.m_cSystem.pcApply, {181, 202, 231, 217}},
                   {"contact 1 mode", m_cPanel.m_pcContactModeCombo[0], {31, 390, 231, 405}},
                   {"contact 4 preset", m_cPanel.m_pcContactPresetCombo[3], {256, 480, 306, 495}},
                   {"store", m_cPanel.m_cPresets.pcStore, {12, 100, 72, 120}},
                   {"preset list", m_cPanel.m_cPresets.pcList, {12, 200, 312, 680}}});
}

// The page-dependent rows follow the page the layout runs under; other pages keep the last layout.
TEST_F(CJuxControlPanelTest, TheStripPagesLayTheirRowsOutAgain)
{
    const CChannelStrip& cInput = m_cPanel.m_acStrips[0];
    const CChannelStrip& cOutput = m_cPanel.m_acStrips[8];
    // The outputs page stacks the strip from the top with the limiter first. Setting the page is
    // what runs this layout; the rectangles from the construction do not apply to it.
    m_cPanel.vSetPage(CJuxControlPanel::PAGE_OUTPUTS);
    vExpectPlaced({{"auto", cOutput.cLimiter.pcAuto, {31, 95, 83, 114}},
                   {"limiter threshold", cOutput.cLimiter.apcFields[0], {31, 129, 83, 144}},
                   {"clip release", cOutput.cLimiter.apcFields[4], {31, 269, 83, 284}},
                   {"thumbnail", cOutput.pcThumb, {32, 302, 82, 332}},
                   {"offset gain", m_cPanel.m_acEQ[8].pcOffsetGain, {31, 377, 83, 392}},
                   {"delay", cOutput.pcDelay, {27, 411, 87, 426}},
                   {"fader", cOutput.pcFader, {42, 431, 73, 636}},
                   {"limiter meter", cOutput.pcGRMeter, {16, 441, 28, 482}},
                   {"meter", cOutput.pcLevelMeter, {16, 502, 28, 626}},
                   // The status texts follow the System tab while the Monitor tab is hidden.
                   {"preset name", m_cPanel.m_pcPresetNameText, {704, 46, 832, 61}}});
    // The monitor page moves the same controls again: the limiter threshold sits at 110 here
    // against 129 on the outputs page, and the fader starts at 301 instead of 431. Code that
    // caches a strip's rectangle must drop it when the page changes.
    m_cPanel.vSetPage(CJuxControlPanel::PAGE_MONITOR);
    vExpectPlaced({{"monitor thumbnail", cInput.pcThumb, {32, 140, 82, 170}},
                   {"monitor fader", cInput.pcFader, {42, 301, 73, 636}},
                   {"monitor limiter threshold", cOutput.cLimiter.apcFields[0], {31, 110, 83, 125}}});
    // The EQ page places the offset gain 100 right of Force Flat and lays nothing else out.
    m_cPanel.vSelectChannel(8);
    m_cPanel.vSetPage(CJuxControlPanel::PAGE_EQ);
    // The Force Flat box ends at 27, as the layout test shows for an input, and 27 + 100 = 127.
    EXPECT_EQ(m_cPanel.m_acEQ[8].pcOffsetGain->m_cRect, (CXPRect{127, 498, 179, 513}));
    // Still the rectangle of the monitor page, which shows that opening the EQ page left the
    // strips alone.
    EXPECT_EQ(cInput.pcThumb->m_cRect, (CXPRect{32, 140, 82, 170}));

    // The mixer of a four-input unit: strips 68 wide, the outputs 8 further right.
    CJuxDevice& cLettered = cAddJux(JUX_LETTERED);
    CJuxControlPanel& cFour = cPanelOf(cLettered);
    // A four-input unit opens on the mixer page by itself, so its mixer layout is already in place
    // without a call to vSetPage.
    EXPECT_EQ(cFour.ulGetCurrentPage(), CJuxControlPanel::PAGE_MIXER);
    // The first name starts at 11, so the fourth starts at 11 + 3 * 68 = 215.
    EXPECT_EQ(cFour.m_acStrips[3].pcName->m_cRect.left, 215);
    EXPECT_EQ(cFour.m_acStrips[3].pcName->m_cRect.right, 275);
    // Output 1 stands in the fifth place because the unused input slots take no room: 11 + 4 * 68
    // + 8 = 291.
    EXPECT_EQ(cFour.m_acStrips[8].pcName->m_cRect.left, 291);
    EXPECT_EQ(cFour.m_pcLogoImage->m_cRect.top, 6);
    // The mixer tab takes the position the Inputs tab has on an eight-input unit.
    EXPECT_EQ(cFour.m_pcMixerTab->m_cRect.left, 113);
}

TEST_F(CJuxControlPanelTest, TheTabOrderWalksThePageFields)
{
    CJuxControlPanel& cFour = cPanelOf(cAddJux(JUX_LETTERED));
    // Each row gives the number of stops and the two ends of the tab order. The ends are null
    // where the page has no stops.
    struct TabCase
    {
        const char* pchName;
        CJuxControlPanel* pcPanel;
        uint32_t ulPage;
        uint32_t ulSelected;
        size_t ulTabs;
        CBaseControl* pcFirst;
        CBaseControl* pcLast;
    };
    // The counts follow from the fields per group. Input EQ has the high-pass frequency and three
    // fields for each of eight bands, 1 + 8 * 3 = 25, the DEQ page four for each of two bands, and
    // the matrix 8 * 8 = 64. The monitor of a four-input unit starts at the first output's limiter
    // and ends at the last output's gain.
    for (const TabCase& cCase : std::vector<TabCase>{
             {"inputs", &m_cPanel, 0, 0, 32, m_cPanel.m_pcInputCompFields[0][0], m_cPanel.m_acStrips[7].pcName},
             {"outputs", &m_cPanel, 1, 0, 40, m_cPanel.m_acStrips[8].cLimiter.apcFields[0],
              m_cPanel.m_acStrips[15].pcName},
             {"input EQ", &m_cPanel, 2, 3, 25, m_cPanel.m_acEQ[3].pcHPFFreq, m_cPanel.m_acEQ[3].vecBands[7].pcFreq},
             {"output EQ", &m_cPanel, 2, 9, 51, m_cPanel.m_acEQ[9].pcHPFFreq, m_cPanel.m_acEQ[9].pcLPFFreq},
             {"DEQ", &m_cPanel, 3, 2, 8, m_cPanel.m_pcDEQBandControls[CJuxControlPanel::DEQ_THRESHOLD][0],
              m_cPanel.m_pcDEQBandControls[CJuxControlPanel::DEQ_Q][1]},
             {"matrix", &m_cPanel, 4, 0, 64, m_cPanel.m_pcMatrixField[0][0], m_cPanel.m_pcMatrixField[7][7]},
             {"mixer", &cFour, 37, 0, 0, nullptr, nullptr},
             {"four-input monitor", &cFour, 8, 0, 32, cFour.m_acStrips[8].cLimiter.apcFields[0],
              cFour.m_acStrips[15].pcGain},
             {"four-input network in", &cFour, 5, 0, 64, cFour.m_pcNetworkMatrixField[0][0],
              cFour.m_pcNetworkMatrixField[7][7]},
             {"presets", &m_cPanel, 6, 0, 0, nullptr, nullptr}})
    {
        SCOPED_TRACE(cCase.pchName);
        // Selected before the page is set because the order of the EQ page is that of the selected
        // channel: input 4 gives 25 stops and output 2 gives 51.
        cCase.pcPanel->vSelectChannel(cCase.ulSelected);
        cCase.pcPanel->vSetPage(cCase.ulPage);
        const std::vector<CBaseControl*>& cOrder = cCase.pcPanel->cGetTabOrder();
        ASSERT_EQ(cOrder.size(), cCase.ulTabs);
        // front and back of an empty vector are undefined, so the ends are compared only where
        // stops are expected. The assertion above has already made sure that the count is the
        // expected one.
        if (cCase.ulTabs > 0)
        {
            EXPECT_EQ(cOrder.front(), cCase.pcFirst);
            EXPECT_EQ(cOrder.back(), cCase.pcLast);
        }
    }
    // The four-input monitor page skips slots 4 to 7.
    const std::vector<CBaseControl*>& cMonitor = cFour.cGetTabOrder();
    EXPECT_EQ(std::find(cMonitor.begin(), cMonitor.end(), cFour.m_acStrips[4].pcDelay), cMonitor.end());
    // A page the family lacks empties the tab order and changes nothing else.
    const std::vector<CBaseControl*>* pcBefore = m_cPanel.pcGetControlList();
    m_cPanel.vSetPage(9);
    EXPECT_TRUE(m_cPanel.cGetTabOrder().empty());
    EXPECT_EQ(m_cPanel.ulGetCurrentPage(), 9u);
    EXPECT_EQ(m_cPanel.pcGetControlList(), pcBefore);
}

TEST_F(CJuxControlPanelTest, SelectingAChannelOnTheDEQPageRebindsItsControls)
{
    // The page is set before the channel is selected, so it is the selection that must rebind the
    // controls here.
    m_cPanel.vSetPage(CJuxControlPanel::PAGE_DEQ);
    m_cPanel.vSelectChannel(2);
    EXPECT_EQ(m_cPanel.m_pcDEQGraph->m_cBinding.m_lChannel, 2);
    // One curve for each of the two DEQ bands.
    EXPECT_EQ(m_cPanel.m_pcDEQGraph->ulGetCurveCount(), 2u);
    EXPECT_EQ(m_cPanel.m_pcDEQBandControls[CJuxControlPanel::DEQ_RATIO][1]->m_cBinding.m_lChannel, 2);
    EXPECT_TRUE(m_cPanel.m_acStrips[2].pcLinkedNames->bIsVisible());
    // An output leaves the graph without curves, hides every input's title and tabs through nothing.
    m_cPanel.vSelectChannel(9);
    EXPECT_EQ(m_cPanel.m_pcDEQGraph->ulGetCurveCount(), 0u);
    EXPECT_EQ(m_cPanel.m_pcDEQBandControls[CJuxControlPanel::DEQ_GAIN][0]->m_cBinding.m_lChannel, 9);
    EXPECT_FALSE(m_cPanel.m_acStrips[2].pcLinkedNames->bIsVisible());
    EXPECT_TRUE(m_cPanel.cGetTabOrder().empty());
    // Elsewhere only the selection moves.
    m_cPanel.vSetPage(CJuxControlPanel::PAGE_MATRIX);
    m_cPanel.vSelectChannel(4);
    // Still 9 from the output selected on the DEQ page. The bindings may therefore lag behind the
    // selection while another page is open.
    EXPECT_EQ(m_cPanel.m_pcDEQGraph->m_cBinding.m_lChannel, 9);
    EXPECT_EQ(m_cPanel.ulGetSelectedChannel(), 4u);
}

// The unused input slots of a four-input model hold input controls, never shown: no page its tabs reach shows a
// control left at the origin, and no page holds a limiter's controls or meters on an input slot, whether or not the
// lock hides the limiters.
TEST_F(CJuxControlPanelTest, FourInputModelsGiveTheirInputSlotsInputControlsOnEveryPage)
{
    // The pages a four-input model's tabs can lead to, in place of 0 and 1, which are left out.
    // Each must have a control list, as the loop below dereferences it.
    constexpr std::array<uint32_t, 9> PAGES = {37, 2, 3, 4, 5, 39, 6, 7, 8};
    for (const uint32_t ulType : {511u, 526u})
    {
        CJuxDevice& cDevice = cAddJux(ulType);
        CJuxControlPanel& cPanel = cPanelOf(cDevice);
        // Slots 4 to 7 are the inputs these models do not have. They must look like inputs in what
        // they hold, with a compressor graph and without any part of a limiter.
        for (uint32_t ulSlot = 4; ulSlot < 8; ++ulSlot)
        {
            const CChannelStrip& cStrip = cPanel.m_acStrips[ulSlot];
            EXPECT_EQ(cStrip.pcGRMeter, nullptr) << ulType << " slot " << ulSlot;
            EXPECT_EQ(cStrip.pcSecondGRMeter, nullptr) << ulType << " slot " << ulSlot;
            EXPECT_EQ(cStrip.cLimiter.pcAuto, nullptr) << ulType << " slot " << ulSlot;
            EXPECT_NE(cPanel.m_pcInputCompGraph[ulSlot], nullptr) << ulType << " slot " << ulSlot;
        }
        // The first pass runs unlocked, with a lock word of 0 as well as no flags. The second
        // hides the output limiters, which changes what is visible and so could uncover a control
        // that was never placed.
        for (const uint32_t ulLock : {0u, ulBit(CJuxControlPanel::VIEW_OUTPUT_LIMITERS)})
        {
            vLock(cDevice, ulLock, ulLock == 0 ? 0 : RESTRICTED_LOCK);
            for (const uint32_t ulPage : PAGES)
            {
                // Set again for each lock so that visibility and layout are worked out under it
                // before the controls are read.
                cPanel.vSetPage(ulPage);
                for (CBaseControl* pcControl : *cPanel.pcGetPageControls(ulPage))
                {
                    const CControlBinding& cBinding = pcControl->m_cBinding;
                    // Limiter parts are recognised by the object they are bound to, not by the
                    // strip they came from, so one that was added to a page list by any route is
                    // caught.
                    const bool bLimiter = cBinding.m_lObject == CJuxDevice::OBJECT_LIMITER ||
                                          cBinding.m_lObject == CJuxDevice::OBJECT_OUTPUT_METER;
                    // The lower bound leaves out controls bound to channel -1, and the upper one
                    // leaves out the outputs from slot 8 up, where limiters belong.
                    EXPECT_FALSE(bLimiter && cBinding.m_lChannel >= 0 && cBinding.m_lChannel < 8)
                        << ulType << " page " << ulPage << " channel " << cBinding.m_lChannel;
                    // A control that no layout has placed is still at 0, 0. Both coordinates have
                    // to be zero, because a placed control may touch one edge: the logo of the
                    // eight-input unit lies at 6, 0.
                    EXPECT_FALSE(pcControl->bIsVisible() && pcControl->m_cRect.left == 0 && pcControl->m_cRect.top == 0)
                        << ulType << " page " << ulPage << " lock " << ulLock << " binding " << cBinding.m_lChannel
                        << "/" << cBinding.m_lObject << "/" << cBinding.m_lParameter;
                }
            }
        }
    }
}

// The DEQ tab keeps the channel the EQ page was opened on: the page shows input 4, so its controls edit input 4.
TEST_F(CJuxControlPanelTest, TheDEQTabAfterAnInputsEQEditsThatInput)
{
    // The click and message calls need somewhere to put rectangles; the test does not look at
    // them.
    std::vector<CXPRect> vecRects;
    // Clicking the thumbnail of slot 3 both selects input 4 and opens its EQ page. The channel is
    // never selected directly, since carrying it from one page to the next is the point of the
    // test.
    m_cPanel.m_acStrips[3].pcThumb->vOnClick(vecRects);
    ASSERT_EQ(m_cPanel.ulGetCurrentPage(), CJuxControlPanel::PAGE_EQ);
    m_cPanel.m_pcDEQTab->vOnClick(vecRects);
    ASSERT_EQ(m_cPanel.ulGetCurrentPage(), CJuxControlPanel::PAGE_DEQ);
    EXPECT_EQ(m_cPanel.ulGetSelectedChannel(), 3u);
    EXPECT_EQ(m_cPanel.m_pcDEQGraph->m_cBinding.m_lChannel, 3);
    ASSERT_EQ(m_cPanel.m_pcDEQGraph->ulGetCurveCount(), 2u);
    // Goes over each kind of control in each band, so that a single control left on another
    // channel fails.
    for (const auto& apcKind : m_cPanel.m_pcDEQBandControls)
        for (const CBaseControl* pcControl : apcKind)
            EXPECT_EQ(pcControl->m_cBinding.m_lChannel, 3);

    // Built from the control's own binding, so the edit goes wherever the control on screen
    // points, not where the test thinks it should.
    CControlMessage cEdit(m_cPanel.m_pcDEQBandControls[CJuxControlPanel::DEQ_GAIN][1]->m_cBinding);
    cEdit.m_lValueKind = VALUE_GAIN;
    cEdit.m_lValue2 = 1500;
    m_cCore.vHandleControlMessage(cEdit, vecRects, &m_cPanel, true, false, true);
    // The same message serves as the address for reading back, so this finds the edit under the
    // control's binding.
    EXPECT_EQ(m_cCore.cGetControlValue(cEdit).m_lValue2, 1500);
    // Only the channel is changed, to input 1. The edit must not show there, which would be the
    // sign of controls still bound to the first input.
    cEdit.m_lChannel = 0;
    EXPECT_NE(m_cCore.cGetControlValue(cEdit).m_lValue2, 1500);
}

TEST_F(CJuxControlPanelTest, ARightPressOpensTheMenuOfTheStripOrGraphUnderIt)
{
    CJuxControlPanel& cFour = cPanelOf(cAddJux(JUX_LETTERED));
    // The expected slot is empty where a right press should find no strip or graph, so slot 0
    // stays distinct from no answer.
    struct MenuCase
    {
        const char* pchName;
        CJuxControlPanel* pcPanel;
        uint32_t ulPage;
        CXPPoint cPoint;
        std::optional<uint32_t> oSlot;
    };
    // Inputs page strips 103 wide: input 1 from 9 to 106, input 2 from 112; mixer: input 4 ends at 275, output 1
    // starts at 289.
    for (const MenuCase& cCase : std::vector<MenuCase>{{"input 1", &m_cPanel, 0, {9, 300}, 0u},
                                                       {"between strips", &m_cPanel, 0, {108, 300}, std::nullopt},
                                                       {"input 2", &m_cPanel, 0, {112, 300}, 1u},
                                                       {"above the strips", &m_cPanel, 0, {40, 69}, std::nullopt},
                                                       {"output 8", &m_cPanel, 1, {820, 300}, 15u},
                                                       {"mixer input 4", &cFour, 37, {275, 300}, 3u},
                                                       {"mixer gap", &cFour, 37, {280, 300}, std::nullopt},
                                                       {"mixer output 1", &cFour, 37, {289, 300}, 8u},
                                                       {"EQ area", &m_cPanel, 2, {400, 600}, 0u},
                                                       {"matrix page", &m_cPanel, 4, {400, 300}, std::nullopt}})
    {
        SCOPED_TRACE(cCase.pchName);
        // The same point means different things on different pages, so the page has to be current
        // before the menu channel is asked for.
        cCase.pcPanel->vSetPage(cCase.ulPage);
        EXPECT_EQ(cCase.pcPanel->oGetMenuChannel(cCase.cPoint), cCase.oSlot);
    }
}

// The restriction table: what each bit hides on which page, against what it leaves.
TEST_F(CJuxControlPanelTest, EachPageShowsItsGroupLessWhatTheLockHides)
{
    // Each row sets one combination of restriction flags, opens one page and looks at one control.
    // A control can depend on different bits on different pages, so the page is part of the case.
    struct VisibilityCase
    {
        const char* pchName;
        uint32_t ulPage;
        uint32_t ulFlags;
        CBaseControl* pcControl;
        bool bVisible;
    };
    // Input 2 and output 2 stand for the strips. Neither is the selected channel, which the loop
    // sets to 0, so strip controls are seen not to depend on the selection.
    const CChannelStrip& cInput = m_cPanel.m_acStrips[1];
    const CChannelStrip& cOutput = m_cPanel.m_acStrips[9];
    // Rows come in pairs where a bit has a limit. Bit 22 hides the input polarity on the inputs
    // page but not on the monitor page, where bit 1 does it. Bits 3 and 15 each hide one side's
    // EQ, and only both together remove the EQ tab. The rows with all bits set, 0xFFFFFFFF, name
    // controls that no flag hides.
    for (const VisibilityCase& cCase : std::vector<VisibilityCase>{
             {"input gains behind bit 1", 0, ulBit(1), cInput.pcFader, false},
             {"input names whatever the lock", 0, 0xFFFFFFFF, cInput.pcName, true},
             {"input thumbnail behind bit 3", 0, ulBit(3), cInput.pcThumb, false},
             {"input delay behind bit 7", 0, ulBit(7), cInput.pcDelay, false},
             {"compressor fields behind bit 9", 0, ulBit(9), m_cPanel.m_pcInputCompFields[1][2], false},
             {"compressor graph kept on inputs", 0, ulBit(9), m_cPanel.m_pcInputCompGraph[1], true},
             {"input polarity behind bit 22", 0, ulBit(22), cInput.pcPolarity, false},
             {"input polarity on the monitor page", 8, ulBit(22), cInput.pcPolarity, true},
             {"monitor input polarity behind bit 1", 8, ulBit(1), cInput.pcPolarity, false},
             {"monitor input meter behind bit 3", 8, ulBit(3), cInput.pcSecondLevelMeter, false},
             {"monitor output meter whatever the lock", 8, 0xFFFFFFFF, cOutput.pcSecondLevelMeter, true},
             {"routing wizard behind bit 28", 0, ulBit(28), m_cPanel.m_pcRoutingWizardButton, false},
             {"output gains behind bit 13", 1, ulBit(13), cOutput.pcGain, false},
             {"output thumbnail behind bit 15", 1, ulBit(15), cOutput.pcThumb, false},
             {"output delay behind bit 19", 1, ulBit(19), cOutput.pcDelay, false},
             {"limiters behind bit 21", 1, ulBit(21), cOutput.cLimiter.apcFields[3], false},
             {"output polarity behind bit 23", 1, ulBit(23), cOutput.pcPolarity, false},
             {"output mute behind bit 25", 1, ulBit(25), cOutput.pcMute, false},
             {"offset gain whatever the lock", 1, 0xFFFFFFFF, m_cPanel.m_acEQ[9].pcOffsetGain, true},
             {"module library on a Kob unit", 1, 0, m_cPanel.m_pcModuleLibraryButton, true},
             {"closed library", 1, 0, m_cPanel.m_pcLibraryView, false},
             {"preset name not on outputs", 1, 0, m_cPanel.m_pcPresetNameText, false},
             {"inputs tab of an eight-input unit", 1, 0, m_cPanel.m_pcInputsTab, true},
             {"no mixer tab", 1, 0, m_cPanel.m_pcMixerTab, false},
             {"EQ tab with one EQ view hidden", 4, ulBit(3), m_cPanel.m_pcEQTab, true},
             {"EQ tab with both hidden", 4, ulBit(3) | ulBit(15), m_cPanel.m_pcEQTab, false},
             {"DEQ tab behind bit 5", 4, ulBit(5), m_cPanel.m_pcDEQTab, false},
             {"matrix tab behind bit 11", 5, ulBit(11), m_cPanel.m_pcMatrixTab, false},
             {"network in tab behind bit 17", 4, ulBit(17), m_cPanel.m_pcNetworkInTab, false},
             {"network out tab behind bit 30", 4, ulBit(30), m_cPanel.m_pcNetworkOutTab, false},
             {"selected input's EQ", 2, 0, m_cPanel.m_acEQ[0].pcGraph, true},
             {"other input's EQ", 2, 0, m_cPanel.m_acEQ[1].pcGraph, false},
             {"show global EQ", 2, 0, m_cPanel.m_pcShowGlobalEQButton, true},
             {"input buttons behind bit 3", 2, ulBit(3), cInput.pcSelect, false},
             {"output buttons on the DEQ page", 3, 0, cOutput.pcSelect, false},
             {"DEQ bands of input 1", 3, 0, m_cPanel.m_pcDEQBandControls[CJuxControlPanel::DEQ_Q][1], true},
             {"store behind bit 26", 6, ulBit(26), m_cPanel.m_cPresets.pcRename, false},
             {"recall behind bit 27", 6, ulBit(27), m_cPanel.m_cPresets.pcRecall, false},
             {"recall kept by bit 26", 6, ulBit(26), m_cPanel.m_cPresets.pcRecall, true},
             {"files behind bit 31", 6, ulBit(31), m_cPanel.m_cPresets.pcOpenLibrary, false},
             {"firmware offline", 7, 0, m_cPanel.m_cSystem.pcUpgradeFirmware, false},
             {"disabled contact's preset", 7, 0, m_cPanel.m_pcContactPresetCombo[0], false},
             {"failover always hidden", 7, 0, m_cPanel.m_pcDanteFailoverCheckBox, false},
             {"prefix without network editing", 7, 0, m_cPanel.m_cSystem.pcSubnet, false},
             {"IP address", 7, 0, m_cPanel.m_cSystem.pcIPAddress, true}})
    {
        SCOPED_TRACE(cCase.pchName);
        // Flags of 0 still go with a restricted lock word, so those rows show that a lock with
        // nothing ticked hides nothing by itself.
        vLock(m_cDevice, cCase.ulFlags);
        // Selected anew for each row because opening an EQ page can move the selection: with bit 3
        // set it goes from an input to output 1, and the next row would start from there.
        m_cPanel.vSelectChannel(0);
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(cCase.pcControl->bIsVisible(), cCase.bVisible);
    }
    // A lock mode without the restricted-panel bit hides nothing; the lock caption follows the lock on every page.
    vLock(m_cDevice, 0xFFFFFFFF, 1234);
    m_cPanel.vSetPage(CJuxControlPanel::PAGE_INPUTS);
    EXPECT_TRUE(cInput.pcFader->bIsVisible());
    EXPECT_EQ(m_cPanel.m_cSystem.pcLock->m_strText, "Unlock Device");
    // A contact recalling presets shows its preset.
    m_cDevice.m_cDeviceInfo.aucModeBytes[2] = 3;
    m_cPanel.vSetPage(CJuxControlPanel::PAGE_SYSTEM);
    EXPECT_TRUE(m_cPanel.m_pcContactPresetCombo[2]->bIsVisible());
    // The four-input models: mixer and monitor tabs, no network pages on the models without them, absent inputs
    // hidden.
    CJuxDevice& cLettered = cAddJux(JUX_LETTERED);
    // Neither a lock nor a page is set on this unit, so the checks see the visibility its panel
    // starts with on the mixer page.
    CJuxControlPanel& cFour = cPanelOf(cLettered);
    EXPECT_TRUE(cFour.m_pcMixerTab->bIsVisible());
    EXPECT_FALSE(cFour.m_pcOutputsTab->bIsVisible());
    EXPECT_FALSE(cFour.m_pcNetworkInTab->bIsVisible());
    // Slot 5 has a fader that exists but stays hidden, whereas slot 3, the last real input, shows
    // its own.
    EXPECT_FALSE(cFour.m_acStrips[5].pcFader->bIsVisible());
    EXPECT_TRUE(cFour.m_acStrips[3].pcFader->bIsVisible());
}

// Opening the EQ or DEQ page moves the selection to a channel whose view the lock leaves.
TEST_F(CJuxControlPanelTest, ShowingAnEQPageSettlesTheSelection)
{
    // ulSelected is the channel chosen beforehand, and ulSettled the one the page must end up
    // with.
    struct SelectionCase
    {
        const char* pchName;
        uint32_t ulFlags;
        uint32_t ulSelected;
        uint32_t ulPage;
        uint32_t ulSettled;
    };
    // The selection stays if its view is allowed. Otherwise it goes to the first channel of the
    // other side: input 4 with bit 3 set moves to slot 8, and output 5 with bit 15 set moves to
    // slot 0. The DEQ page has only inputs, so an output falls back to slot 0, and so does an
    // input when bit 5 hides the DEQ.
    for (const SelectionCase& cCase :
         std::vector<SelectionCase>{{"input 4 on EQ", 0, 3, 2, 3},
                                    {"input EQ hidden", ulBit(3), 3, 2, 8},
                                    {"output EQ hidden", ulBit(15), 12, 2, 0},
                                    {"output on DEQ", 0, 12, 3, 0},
                                    {"input DEQ hidden: outputs have none either", ulBit(5), 2, 3, 0}})
    {
        SCOPED_TRACE(cCase.pchName);
        vLock(m_cDevice, cCase.ulFlags);
        // Done before the page is set, because it is the opening of the page that corrects the
        // selection.
        m_cPanel.vSelectChannel(cCase.ulSelected);
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(m_cPanel.ulGetSelectedChannel(), cCase.ulSettled);
    }
}

TEST_F(CJuxControlPanelTest, TheBackgroundSkipsMeterRedrawsAndCaptionsWhatEachPageShows)
{
    const CXPRect cAll{0, 0, CJuxControlPanel::PANEL_WIDTH, CJuxControlPanel::PANEL_HEIGHT};
    // Paints the whole panel into a new recording context on each call, so the texts reflect the
    // page, selection and lock at that moment and nothing left from an earlier drawing.
    auto fnTexts = [&]
    {
        CRecordingGraphicsContext cContext;
        m_cPanel.vDrawPanel(cContext, cAll);
        return cContext.vecTexts();
    };
    // Compares whole texts, not parts of them. That is why the table can ask for "Freq" on an
    // output's EQ and rule out "Frequency" in the same row.
    auto fnHas = [](const std::vector<std::string>& vecTexts, const char* pchText)
    { return std::find(vecTexts.begin(), vecTexts.end(), pchText) != vecTexts.end(); };
    // A meter's own rectangle paints nothing; one unit larger paints the background.
    CRecordingGraphicsContext cMeter;
    // A copy, so widening it below does not move the meter itself.
    CXPRect cRect = m_cPanel.m_acStrips[2].pcLevelMeter->m_cRect;
    m_cPanel.vDrawPanel(cMeter, cRect);
    EXPECT_TRUE(cMeter.vecCalls().empty());
    // The skip depends on the rectangle being exactly the meter's. One more unit to the right
    // makes it an ordinary redraw, for which the background has to be painted.
    ++cRect.right;
    m_cPanel.vDrawPanel(cMeter, cRect);
    EXPECT_FALSE(cMeter.vecCalls().empty());

    struct PageCase
    {
        uint32_t ulPage;
        uint32_t ulSelected;
        std::vector<const char*> vecPresent;
        std::vector<const char*> vecAbsent;
    };
    // The selected channel matters only on the EQ and DEQ rows. With output 2 selected, the EQ
    // page numbers its bands up to 16 and names a low-pass and an offset gain; with input 2 it
    // stops at 8 and has neither. The monitor page keeps the limiter heading but not the clip
    // captions, as it lists only the first limiter field.
    for (const PageCase& cCase : std::vector<PageCase>{
             {0, 0, {"View", "A", "H", "Compressor", "Knee", "EQ", "Delay"}, {"Limiter"}},
             {1, 0, {"1", "8", "Limiter", "Clip\nThreshold", "Clip\nRelease", "Offset Gain"}, {"Compressor"}},
             {8, 0, {"A", "Limiter", "Threshold"}, {"Compressor", "Clip\nThreshold"}},
             {2, 9, {"Inputs", "Outputs", "HPF", "16", "LPF", "Bypass All EQ", "Offset Gain", "Freq"}, {"Frequency"}},
             {2, 1, {"HPF", "8", "Frequency", "Q"}, {"LPF", "Offset Gain"}},
             {3, 1, {"Inputs", "Max Effect", "Filter", "Mode", "2"}, {"Outputs"}},
             {4, 0, {"Output Channels"}, {}},
             {5, 0, {"Output Channels"}, {}},
             {39, 0, {"Source", "Processing", "Channel"}, {}},
             {6, 0, {"Presets", "Current Settings", "Preset Library"}, {}},
             {7, 0, {"Information", "GPIO Configuration", "1.", "4.", "IP : "}, {"DHCP"}}})
    {
        SCOPED_TRACE(cCase.ulPage);
        m_cPanel.vSelectChannel(cCase.ulSelected);
        m_cPanel.vSetPage(cCase.ulPage);
        const std::vector<std::string> vecTexts = fnTexts();
        for (const char* pchText : cCase.vecPresent)
            EXPECT_TRUE(fnHas(vecTexts, pchText)) << pchText;
        // Absent texts catch captions carried over from the page drawn before, which a check for
        // present texts alone would miss.
        for (const char* pchText : cCase.vecAbsent)
            EXPECT_FALSE(fnHas(vecTexts, pchText)) << pchText;
    }
    // The lock hiding the compressor keeps its heading and loses its captions; the output delay takes the offset
    // gain's caption with it.
    vLock(m_cDevice, ulBit(9) | ulBit(19));
    m_cPanel.vSetPage(CJuxControlPanel::PAGE_INPUTS);
    // Drawn again after each page change, since the texts are a snapshot of a single drawing.
    std::vector<std::string> vecTexts = fnTexts();
    EXPECT_TRUE(fnHas(vecTexts, "Compressor"));
    EXPECT_FALSE(fnHas(vecTexts, "Knee"));
    m_cPanel.vSetPage(CJuxControlPanel::PAGE_OUTPUTS);
    vecTexts = fnTexts();
    EXPECT_FALSE(fnHas(vecTexts, "Offset Gain"));
    EXPECT_FALSE(fnHas(vecTexts, "Delay"));
    // An online unit with its fire alarm active shows that notice.
    m_cDevice.m_bOnline = true;
    m_cDevice.m_ulFireAlarmMute = 1;
    EXPECT_TRUE(fnHas(fnTexts(), "Fire Alarm Mute"));
    m_cDevice.m_bOnline = false;
}
