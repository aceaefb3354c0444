/*
 * Exercises the editor panel of a four-output unit, and of further units added where models or
 * brands differ: which controls exist, what they are bound to, where they lie, when they show and
 * what gets painted. The fixture registers images, adds the device and takes its panel; each test
 * then drives that panel directly or sends device-level commands through vCommand, and reads the
 * controls' public members. Channels run inputs first, so 0 and 1 are A and B and 2 to 5 are
 * outputs 1 to 4. Pages are 0 for mixer, 1 for EQ and 2 for DEQ. Several tables run their rows on
 * one panel, so a row may start from the state the row before left.
 */
#include "panels/hul/CHulControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CHulPresetControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/hul/HulDeviceFixture.h"
#include "drawing/InputCodes.h"
#include "panels/EditorPanelChecks.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{
using CHCP = CHulControlPanel;

// The three data members form a chain: images, then device, then panel. Tests that need another
// model call cAddHul again and leave m_cDevice and m_cPanel on the four-output unit.
class CHulControlPanelTest : public CHulDeviceFixture
{
protected:
    // The images at the sizes the layout values below assume, before the first panel loads them.
    bool bAddImages()
    {
        // Several expected rectangles follow from these sizes. A 30 wide cap centred in a 70 wide
        // strip starting at 6 gives a fader at 26 to 56, and the 52 by 23 mute image gives 15 to
        // 67 across and 660 to 683 down. Changing a size here means recomputing the layout tables.
        return bAddNamedImages(m_cServices, {{"FaderKnobBlue", 30, 20},
                                             {"FaderKnobRed", 30, 20},
                                             {"MuteButtonOn", 52, 23},
                                             {"PhaseButtonOn", 52, 21},
                                             {"KobLogoSmall", 160, 40},
                                             {"QovLogo", 400, 160},
                                             {"AutoButtonOff", 53, 19},
                                             {"BypassButtonOff", 15, 15},
                                             {"FileOpenIcon", 36, 36},
                                             {"FileSaveIcon", 36, 36},
                                             {"WarningIcon", 12, 12}});
    }

    // A device-level command as the panel's buttons send it.
    void vCommand(int32_t lCode, int32_t lObject = 0, int32_t lSubIndex = 0)
    {
        // The arguments follow the order of a control's binding: channel, object, parameter,
        // index, sub-index. The channel is -1 and the code travels as the parameter, so
        // vCommand(3, 5) matches what the select button of output 4 is bound to, {-1, 5, 3, 0, 0}.
        vDispatch(cEdit(m_cDevice, -1, lObject, lCode, 0, lSubIndex, VALUE_FLAG, 1));
    }

    // Compares addresses, so it tells whether this very control is listed, not one that looks
    // alike. The list pointer is dereferenced unchecked, so the page asked for must have a list.
    static bool bIn(const std::vector<CBaseControl*>* pcList, const CBaseControl* pcControl)
    {
        return std::find(pcList->begin(), pcList->end(), pcControl) != pcList->end();
    }

    // Members initialise in the order they are declared, so this call runs before the device is
    // added and its panel is fetched. Moving it below either line would let the panel look for its
    // images before they are registered. The bool exists to give the call a place in that order.
    const bool m_bImages = bAddImages();
    CHulDevice& m_cDevice = cAddHul(HUL_4_OUTPUTS);
    CHulControlPanel& m_cPanel = m_cDevice.cGetPanel();
};
} // namespace

// Counts live panels around the lifetime of a second device and compares the shared image's
// address, which shows that a further panel reuses the loaded set.
TEST_F(CHulControlPanelTest, PanelsShareOneImageSetThatTheLastOneFrees)
{
    // The fixture has already fetched one panel, so counting starts at 1, not 0.
    ASSERT_EQ(CHCP::ulGetLivePanelCount(), 1u);
    const CXPImage* pcKnob = CHCP::pcGetSharedImage(CHCP::IMAGE_FADER_KNOB_BLUE);
    ASSERT_NE(pcKnob, nullptr);
    {
        // A local object rather than one handed to the core, so that its destructor runs at the
        // closing brace and takes its panel with it. That is what brings the count from 2 back to
        // 1 below.
        CHulDevice cSecond(&m_cCore, HUL_2_OUTPUTS, 900, "Second", MACAddress{});
        // A device builds its editor only when it is first opened.
        EXPECT_EQ(CHCP::ulGetLivePanelCount(), 1u);
        // Called only for its side effect of building the editor; the returned panel is not
        // needed.
        cSecond.pcGetControlPanel();
        EXPECT_EQ(CHCP::ulGetLivePanelCount(), 2u);
        // The same address as before the second panel existed: the image was shared, not loaded
        // again.
        EXPECT_EQ(CHCP::pcGetSharedImage(CHCP::IMAGE_FADER_KNOB_BLUE), pcKnob);
    }
    EXPECT_EQ(CHCP::ulGetLivePanelCount(), 1u);
}

// The two models make the strips, matrix, EQ and DEQ controls of their channels; the slots beyond stay empty.
TEST_F(CHulControlPanelTest, BothModelsMakeTheControlsOfTheirChannels)
{
    // Added beside the fixture's four-output unit, so both models are alive and checked by one
    // loop.
    CHulControlPanel& cTwo = cAddHul(HUL_2_OUTPUTS).cGetPanel();
    struct ModelCase
    {
        CHulControlPanel* pcPanel;
        // Inputs and outputs together: 4 for the two-output model and 6 for the four-output one.
        uint32_t ulChannels;
        // The sums come to 9 and 13. Only outputs have a gain-reduction meter, hence 2 and 4,
        // while both models have two compressor graphs and one DEQ graph.
        size_t ulMeters;
    };
    // Level meters, gain-reduction meters, compressor graphs and the DEQ graph.
    for (const ModelCase& cCase : {ModelCase{&cTwo, 4, 4 + 2 + 2 + 1}, ModelCase{&m_cPanel, 6, 6 + 4 + 2 + 1}})
    {
        const CHulControlPanel& cPanel = *cCase.pcPanel;
        SCOPED_TRACE(cCase.ulChannels);
        // Both models have two inputs, so 4 channels leave 2 outputs and 6 leave 4.
        const uint32_t ulOutputs = cCase.ulChannels - 2;
        // Checks both sides of the boundary: the last used strip must exist and the next must be
        // empty. For the two models these are strips 3 and 4, and strips 5 and 6.
        EXPECT_NE(cPanel.m_acStrips[cCase.ulChannels - 1].pcFader, nullptr);
        EXPECT_EQ(cPanel.m_acStrips[cCase.ulChannels].pcFader, nullptr);
        // Strip 0 is an input and strip 2 the first output, so these three lines show that limiter
        // parts belong to outputs.
        EXPECT_EQ(cPanel.m_acStrips[0].pcGRMeter, nullptr);
        EXPECT_EQ(cPanel.m_acStrips[0].cLimiter.pcAuto, nullptr);
        EXPECT_NE(cPanel.m_acStrips[2].cLimiter.apcFields[4], nullptr);
        EXPECT_NE(cPanel.m_pcMatrixKnob[1][ulOutputs - 1], nullptr);
        // One line for both models. With two outputs it looks at column 2, which must be empty;
        // with four it looks at column 3, which must be filled, so both sides of the comparison
        // are false.
        EXPECT_EQ(cPanel.m_pcMatrixKnob[1][ulOutputs == 4 ? 3 : 2] == nullptr, ulOutputs == 2);
        // Compressors belong to the two inputs, so the slot after theirs is empty on either model.
        EXPECT_EQ(cPanel.m_pcCompGraph[2], nullptr);
        EXPECT_EQ(cPanel.m_acEQ[0].vecBands.size(), 6u);
        EXPECT_EQ(cPanel.m_acEQ[2].vecBands.size(), 8u);
        // Inputs: six bands and the high-pass; outputs: eight bands, the high-pass and the low-pass.
        EXPECT_EQ(cPanel.m_acEQ[1].pcGraph->ulGetCurveCount(), 7u);
        EXPECT_EQ(cPanel.m_acEQ[2].pcGraph->ulGetCurveCount(), 10u);
        // The mixer's thumbnail carries as many curves as the full graph of the same output.
        EXPECT_EQ(cPanel.m_acStrips[2].pcThumb->cGetCurves().size(), 10u);
        // Inputs have no low-pass. The high-pass has its own bypass button on an input but none on
        // an output.
        EXPECT_EQ(cPanel.m_acEQ[0].pcLPFType, nullptr);
        EXPECT_NE(cPanel.m_acEQ[0].pcHPFBypass, nullptr);
        EXPECT_EQ(cPanel.m_acEQ[2].pcHPFBypass, nullptr);
        EXPECT_EQ(cPanel.m_acEQ[0].pcBypassAll, nullptr);
        EXPECT_EQ(cPanel.cGetMeterControls().size(), cCase.ulMeters);
    }
    // Inputs are lettered and outputs numbered from 1 again, so strip 3 reads 2, the second
    // output.
    EXPECT_EQ(cTwo.m_acStrips[1].pcSelect->m_strText, "B");
    EXPECT_EQ(cTwo.m_acStrips[3].pcSelect->m_strText, "2");
    struct ListCase
    {
        const char* pchName;
        uint32_t ulPage;
        const CBaseControl* pcControl;
        bool bIn;
    };
    // Asks only whether a page lists a control. Whether a listed control also shows depends on the
    // selected channel, the sample rate and the online state, which other tests cover.
    for (const ListCase& cCase :
         std::vector<ListCase>{{"select not on mixer", 0, m_cPanel.m_acStrips[0].pcSelect, false},
                               {"select on EQ", 1, m_cPanel.m_acStrips[0].pcSelect, true},
                               {"select on DEQ", 2, m_cPanel.m_acStrips[5].pcSelect, true},
                               {"preset name on every page", 2, m_cPanel.m_pcPresetNameText, true},
                               {"logo on DEQ", 2, m_cPanel.m_pcLogoImage, true},
                               {"thumbnail on mixer", 0, m_cPanel.m_acStrips[5].pcThumb, true},
                               {"thumbnail not on EQ", 1, m_cPanel.m_acStrips[5].pcThumb, false},
                               {"matrix on mixer", 0, m_cPanel.m_pcMatrixField[1][3], true},
                               {"EQ graph on EQ", 1, m_cPanel.m_acEQ[5].pcGraph, true},
                               {"DEQ mode on DEQ", 2, m_cPanel.m_pcDEQControls[1][CHCP::DEQ_MODE][1], true},
                               {"DEQ mode not on EQ", 1, m_cPanel.m_pcDEQControls[1][CHCP::DEQ_MODE][1], false},
                               {"presets on mixer", 0, m_cPanel.m_pcPresetList, true}})
    {
        SCOPED_TRACE(cCase.pchName);
        EXPECT_EQ(bIn(m_cPanel.pcGetPageControls(cCase.ulPage), cCase.pcControl), cCase.bIn);
    }
}

TEST_F(CHulControlPanelTest, ControlsCarryTheirBindingsRangesAndImages)
{
    // Holds a control and the address its edits carry. The target device is left out of the array
    // because it is the same for every row and checked on its own.
    struct BoundControl
    {
        const char* pchName;
        CBaseControl* pcControl;
        std::array<int32_t, 5> alBinding; // channel, object, parameter, index, sub-index
    };
    // Binding members are signed, so the device ID is converted once for comparison. The matrix
    // rows also use it as their index.
    const auto lID = static_cast<int32_t>(m_cDevice.m_ulDeviceID);
    // Strip 1 is input B and strip 5 is output 4, the last of each side, so an offset error in a
    // channel number would show.
    const CChannelStrip& cInput = m_cPanel.m_acStrips[1];
    const CChannelStrip& cOutput = m_cPanel.m_acStrips[5];
    // This is input A, not the B of the strip above, so the input EQ rows expect channel 0.
    const CEQChannel& cInputEQ = m_cPanel.m_acEQ[0];
    const CEQChannel& cOutputEQ = m_cPanel.m_acEQ[5];
    // Set 0 is for inputs and set 1 for outputs. Both expect channel 0 in the rows below, because
    // the DEQ controls are rebound to the selected channel rather than fixed to one.
    auto fnDEQ = [this](uint32_t ulSet, CHCP::EDEQKind eKind, uint32_t ulBand)
    { return m_cPanel.m_pcDEQControls[ulSet][eKind][ulBand]; };
    // Commands use channel -1 and carry the channel elsewhere. Name fields do so as the object,
    // with outputs moved up by two: B is 1, but output 1 on strip 2 is 4 and output 4 on strip 5
    // is 7. A matrix control uses the output as channel and the input as sub-index. Filters are
    // indexed after the bands, so the high-pass is 6 on an input and 8 on an output, where the
    // low-pass is 9.
    for (const BoundControl& cCase :
         std::vector<BoundControl>{{"ID", m_cPanel.m_pcIdentifyButton, {-1, 0, 7, 0, 0}},
                                   {"Linking", m_cPanel.m_pcLinkingButton, {-1, 0, 19, 0, 0}},
                                   {"DEQ tab", m_cPanel.m_pcDEQTab, {-1, 0, 2, 0, 0}},
                                   {"preset name", m_cPanel.m_pcPresetNameText, {-1, 0, 18, 0, 0}},
                                   {"select 4", cOutput.pcSelect, {-1, 5, 3, 0, 0}},
                                   {"fader B", cInput.pcFader, {1, 0, 0, 0, 0}},
                                   {"meter 4", cOutput.pcLevelMeter, {5, 7, 0, 0, 0}},
                                   {"limiter meter 4", cOutput.pcGRMeter, {5, 8, 0, 0, 0}},
                                   {"name B", cInput.pcName, {-1, 1, 5, 0, 0}},
                                   {"name 1", m_cPanel.m_acStrips[2].pcName, {-1, 4, 5, 0, 0}},
                                   {"name 4", cOutput.pcName, {-1, 7, 5, 0, 0}},
                                   {"mute 4", cOutput.pcMute, {5, 0, 1, 0, 0}},
                                   {"delay B", cInput.pcDelay, {1, 2, 0, 0, 0}},
                                   {"compressor graph B", m_cPanel.m_pcCompGraph[1], {1, 5, 0, 0, 0}},
                                   {"attack B", m_cPanel.m_pcCompFields[1][1], {1, 5, 2, 0, 0}},
                                   {"knee B", m_cPanel.m_pcCompFields[1][4], {1, 5, 4, 0, 0}},
                                   {"matrix B to 4", m_cPanel.m_pcMatrixKnob[1][3], {5, 1, 0, lID, 1}},
                                   {"matrix field A to 1", m_cPanel.m_pcMatrixField[0][0], {2, 1, 0, lID, 0}},
                                   {"auto 4", cOutput.cLimiter.pcAuto, {5, 4, 5, 0, 0}},
                                   {"clip threshold 4", cOutput.cLimiter.apcFields[3], {5, 4, 3, 0, 0}},
                                   {"thumbnail 4", cOutput.pcThumb, {-1, 0, 1, 1, 5}},
                                   {"input graph A", cInputEQ.pcGraph, {0, 3, 99, 0, 0}},
                                   {"input band 6 Q", cInputEQ.vecBands[5].pcQ, {0, 3, 3, 5, 0}},
                                   {"input high-pass type", cInputEQ.pcHPFType, {0, 3, 4, 6, 0}},
                                   {"input high-pass bypass", cInputEQ.pcHPFBypass, {0, 3, 5, 6, 0}},
                                   {"output band 8 type", cOutputEQ.vecBands[7].pcType, {5, 3, 4, 7, 0}},
                                   {"output high-pass frequency", cOutputEQ.pcHPFFreq, {5, 3, 2, 8, 0}},
                                   {"output low-pass bypass", cOutputEQ.pcLPFBypass, {5, 3, 5, 9, 0}},
                                   {"DEQ graph", m_cPanel.m_pcDEQGraph, {0, 6, 5, 0, 0}},
                                   {"input DEQ 1 type", fnDEQ(0, CHCP::DEQ_TYPE, 0), {0, 6, 4, 0, 0}},
                                   {"output DEQ 2 bypass", fnDEQ(1, CHCP::DEQ_BYPASS, 1), {0, 6, 11, 1, 0}},
                                   {"output DEQ 2 mode", fnDEQ(1, CHCP::DEQ_MODE, 1), {0, 6, 10, 1, 0}},
                                   {"output DEQ 2 graph", fnDEQ(1, CHCP::DEQ_GRAPH, 1), {0, 6, 0, 1, 0}},
                                   {"logo", m_cPanel.m_pcLogoImage, {0, 0, 0, 0, 0}},
                                   {"device name", m_cPanel.m_pcDeviceNameField, {-1, 0, 4, 0, 0}},
                                   {"Upgrade Firmware", m_cPanel.m_pcUpgradeFirmwareButton, {-1, 0, 6, 0, 0}},
                                   {"Rename", m_cPanel.m_pcRenameButton, {-1, 0, 11, 0, 0}},
                                   {"preset list", m_cPanel.m_pcPresetList, {-1, 0, 13, 0, 0}},
                                   {"open preset file", m_cPanel.m_pcOpenPresetFileButton, {-1, 0, 21, 0, 0}},
                                   {"save library file", m_cPanel.m_pcSaveLibraryButton, {-1, 0, 16, 0, 0}}})
    {
        SCOPED_TRACE(cCase.pchName);
        const CControlBinding& cBound = cCase.pcControl->m_cBinding;
        EXPECT_EQ(cBound.m_lTarget, lID);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        EXPECT_EQ((std::array<int32_t, 5>{cBound.m_lChannel, cBound.m_lObject, cBound.m_lParameter, cBound.m_lIndex,
                                          cBound.m_lSubIndex}),
                  cCase.alBinding);
    }
    // The limits are the whole numbers the field stores, not the text it shows.
    struct RangeCase
    {
        const char* pchName;
        const CTextControl* pcField;
        int32_t lLow;
        int32_t lHigh;
    };
    // Limits can depend on the side: an input delay reaches 85000 and an output delay 10000. The
    // DEQ table holds base pointers and static_cast checks nothing at run time, so a kind cast
    // here must really be a text field.
    for (const RangeCase& cCase : std::vector<RangeCase>{
             {"input delay", cInput.pcDelay, 0, 85000},
             {"output delay", cOutput.pcDelay, 0, 10000},
             {"compressor threshold", m_cPanel.m_pcCompFields[0][0], -3000, 2200},
             {"compressor release", m_cPanel.m_pcCompFields[0][2], 200, 720000},
             {"limiter threshold", cOutput.cLimiter.apcFields[0], -3000, 1400},
             {"limiter release", cOutput.cLimiter.apcFields[2], 2, 32},
             {"matrix", m_cPanel.m_pcMatrixField[1][1], -4500, 0},
             {"input high-pass", cInputEQ.pcHPFFreq, 1000, 2000000},
             {"low-pass", cOutputEQ.pcLPFFreq, 2000, 2000000},
             {"DEQ max effect", static_cast<CTextControl*>(fnDEQ(0, CHCP::DEQ_MAX_EFFECT, 0)), 600, 1800},
             {"DEQ ratio", static_cast<CTextControl*>(fnDEQ(1, CHCP::DEQ_RATIO, 1)), 2, 16}})
    {
        SCOPED_TRACE(cCase.pchName);
        EXPECT_EQ(cCase.pcField->m_lRangeLow, cCase.lLow);
        EXPECT_EQ(cCase.pcField->m_lRangeHigh, cCase.lHigh);
    }
    EXPECT_EQ(m_cPanel.m_pcCompFields[0][4]->m_ulStyle, 0x14a3101u);
    EXPECT_EQ(m_cPanel.m_pcMatrixKnob[0][0]->m_lRingWidth, 6);
    // Compared by address with the shared set, which proves both the cap colour of the side and
    // that the fader has no copy of its own.
    EXPECT_EQ(cOutput.pcFader->m_pcCapImage, CHCP::pcGetSharedImage(CHCP::IMAGE_FADER_KNOB_RED));
    EXPECT_EQ(cInput.pcFader->m_pcCapImage, CHCP::pcGetSharedImage(CHCP::IMAGE_FADER_KNOB_BLUE));
    // The entries carry powers of two rather than row numbers, so the third row stands for 4. The
    // parentheses keep the commas from splitting the macro's arguments.
    EXPECT_EQ(static_cast<CComboBoxControl*>(fnDEQ(0, CHCP::DEQ_MODE, 0))->m_vItemValue,
              (std::vector<int32_t>{1, 2, 4, 8}));
    // Button images depend on the model's brand: the fixture's unit has none for its tabs, while
    // the two-output unit below uses one image for tabs and select buttons alike.
    EXPECT_EQ(m_cPanel.m_pcMixerTab->m_pcOnImage, nullptr);
    CHulControlPanel& cQov = cAddHul(HUL_2_OUTPUTS).cGetPanel();
    EXPECT_EQ(cQov.m_pcMixerTab->m_pcOnImage, CHCP::pcGetSharedImage(CHCP::IMAGE_QOV_BUTTON_ON));
    EXPECT_EQ(cQov.m_acStrips[3].pcSelect->m_pcOnImage, CHCP::pcGetSharedImage(CHCP::IMAGE_QOV_BUTTON_ON));
}

TEST_F(CHulControlPanelTest, TheBrandsColourThePanelItsGraphsAndItsTitle)
{
    // One row per device type. Brand, background and highlight are separate columns because they
    // do not follow from one another: type 226 uses its brand colour as highlight over a grey
    // background, while type 229 has the same brand colour but a white highlight.
    struct BrandCase
    {
        uint32_t ulType;
        uint32_t ulBrand;
        uint32_t ulBackground;
        uint32_t ulHighlight;
        uint32_t ulGraph;
        // Kept apart from the EQ graph's colour because types 227 and 238 differ in the two.
        uint32_t ulDEQGraph;
        uint32_t ulTypeStyle;
        // Not derivable from the EQ style: 0x2000 goes with 0x6000 on type 226 but with 0x5000 on
        // types 234 and 238.
        uint32_t ulDEQTypeStyle;
        const char* pchTitle;
    };
    for (const BrandCase& cCase : std::vector<BrandCase>{
             {203, 0xFF811B50, 0xFF811B50, 0xFFC12978, 0xFF60123A, 0xFF60123A, 0x1000, 0x5000, "Qov Hul 203 - Unit"},
             {205, 0xFF6B006B, 0xFF6B006B, 0xFFFFFFFF, 0xFF600060, 0xFF600060, 0x1000, 0x5000,
              "Brellin Hul 205 - Unit"},
             {226, 0xFF009CBE, 0xFF606060, 0xFF009CBE, 0xFF006D85, 0xFF006D85, 0x2000, 0x6000, "Kob Hul 226 - Unit"},
             {227, 0xFF6B006B, 0xFF6B006B, 0xFFFFFFFF, 0xFF600060, 0xFF006D85, 0x1000, 0x5000,
              "Brellin Hul 227 - Unit"},
             {229, 0xFF009CBE, 0xFF202020, 0xFFFFFFFF, 0xFF006D85, 0xFF006D85, 0x1000, 0x5000, "Unit"},
             {234, 0xFF2B2B2B, 0xFF2B2B2B, 0xFFFFFFFF, 0xFF006D85, 0xFF006D85, 0x2000, 0x5000, "Osker Hul 234 - Unit"},
             {238, 0xFF929191, 0xFF202020, 0xFFFFFFFF, 0xFF929191, 0xFF006D85, 0x2000, 0x5000,
              "Tandrel Hul 238 - Unit"}})
    {
        SCOPED_TRACE(cCase.ulType);
        CHulDevice& cDevice = cAddHul(cCase.ulType);
        // The name ends the expected title, so it must be set before strGetTitle is read. Type 229
        // has no brand or model in front and shows the name alone.
        cDevice.m_strName = "Unit";
        CHulControlPanel& cPanel = cDevice.cGetPanel();
        EXPECT_EQ(cPanel.ulGetBrandColour(), cCase.ulBrand);
        EXPECT_EQ(cPanel.ulGetBackgroundColour(), cCase.ulBackground);
        EXPECT_EQ(cPanel.ulGetHighlightColour(), cCase.ulHighlight);
        EXPECT_EQ(cPanel.m_acEQ[0].pcGraph->m_cBackgroundColour, CXPColour::cFromARGB(cCase.ulGraph));
        // The selected fill follows the background, whereas the preset list's selected row further
        // down follows the brand. Types 226, 229 and 238, where the two colours differ, tell them
        // apart. Channel 3 is used because both models have it.
        EXPECT_EQ(cPanel.m_acEQ[3].pcGraph->m_cSelectedFillColour, CXPColour::cFromARGB(cCase.ulBackground));
        EXPECT_EQ(cPanel.m_pcDEQGraph->m_cBackgroundColour, CXPColour::cFromARGB(cCase.ulDEQGraph));
        EXPECT_EQ(cPanel.m_acEQ[0].vecBands[0].pcType->m_ulStyle, cCase.ulTypeStyle);
        EXPECT_EQ(cPanel.m_pcDEQControls[1][CHCP::DEQ_TYPE][0]->m_ulStyle, cCase.ulDEQTypeStyle);
        EXPECT_EQ(cPanel.m_pcPresetList->m_cSelectedRowColour, CXPColour::cFromARGB(cCase.ulBrand));
        EXPECT_EQ(cPanel.strGetTitle(), cCase.pchTitle);
    }
}

// At 840 by 700 for a four-output unit the strips are 70 wide: inputs at 6 and 76, outputs at 154 to 364, the
// column beside them at 446 (tabs) and 448 (presets). The edge members of each loop and every control outside one.
TEST_F(CHulControlPanelTest, ThePagesLayOutAtTheConstructedSize)
{
    const CChannelStrip& cA = m_cPanel.m_acStrips[0];
    const CChannelStrip& cOne = m_cPanel.m_acStrips[2];
    const CEQChannel& cInputEQ = m_cPanel.m_acEQ[0];
    const CEQChannel& cOutputEQ = m_cPanel.m_acEQ[5];
    auto fnDEQ = [this](CHCP::EDEQKind eKind, uint32_t ulBand) { return m_cPanel.m_pcDEQControls[1][eKind][ulBand]; };
    // Rectangles are left, top, right, bottom. Outputs start at 6 + 2 * 70 + 8 = 154, so meter 1
    // at 157 and meter A at 9 both sit 3 inside their strips. Matrix rows are 66 apart. Input EQ
    // bands are 117 apart, output bands 82, from 129 at the centre of band 1 to 703 at band 8. The
    // second DEQ lies 410 right of the first, and the input and output sets share the same places,
    // as only one shows at a time.
    vExpectPlaced({{"logo", m_cPanel.m_pcLogoImage, {6, 0, 106, 25}},
                   {"device name", m_cPanel.m_pcDeviceNameField, {157, 6, 779, 31}},
                   {"ID", m_cPanel.m_pcIdentifyButton, {784, 6, 834, 26}},
                   {"Linking", m_cPanel.m_pcLinkingButton, {784, 32, 834, 52}},
                   {"Mixer tab", m_cPanel.m_pcMixerTab, {446, 31, 496, 51}},
                   {"DEQ tab", m_cPanel.m_pcDEQTab, {556, 31, 606, 51}},
                   {"preset name", m_cPanel.m_pcPresetNameText, {446, 66, 832, 81}},
                   {"select A", cA.pcSelect, {571, 31, 596, 51}},
                   {"select B", m_cPanel.m_acStrips[1].pcSelect, {601, 31, 626, 51}},
                   {"select 1", cOne.pcSelect, {641, 31, 666, 51}},
                   {"select 4", m_cPanel.m_acStrips[5].pcSelect, {731, 31, 756, 51}},
                   {"compressor A", m_cPanel.m_pcCompGraph[0], {15, 110, 67, 162}},
                   {"threshold A", m_cPanel.m_pcCompFields[0][0], {15, 190, 67, 205}},
                   {"knee A", m_cPanel.m_pcCompFields[0][4], {15, 330, 67, 345}},
                   {"compressor B", m_cPanel.m_pcCompGraph[1], {85, 110, 137, 162}},
                   {"thumbnail A", cA.pcThumb, {16, 370, 66, 400}},
                   {"polarity A", cA.pcPolarity, {15, 405, 67, 426}},
                   {"delay A", cA.pcDelay, {11, 441, 71, 456}},
                   {"fader A", cA.pcFader, {26, 461, 56, 635}},
                   {"meter A", cA.pcLevelMeter, {9, 522, 21, 625}},
                   {"gain A", cA.pcGain, {15, 640, 67, 655}},
                   {"mute A", cA.pcMute, {15, 660, 67, 683}},
                   {"name A", cA.pcName, {10, 688, 72, 703}},
                   {"auto 1", cOne.cLimiter.pcAuto, {163, 56, 215, 75}},
                   {"threshold 1", cOne.cLimiter.apcFields[0], {163, 87, 215, 102}},
                   {"clip release 1", cOne.cLimiter.apcFields[4], {163, 195, 215, 210}},
                   {"matrix knob A to 1", m_cPanel.m_pcMatrixKnob[0][0], {172, 230, 206, 264}},
                   {"matrix field A to 1", m_cPanel.m_pcMatrixField[0][0], {163, 274, 215, 289}},
                   {"matrix knob B to 1", m_cPanel.m_pcMatrixKnob[1][0], {172, 296, 206, 330}},
                   {"matrix field B to 4", m_cPanel.m_pcMatrixField[1][3], {373, 340, 425, 355}},
                   {"thumbnail 1", cOne.pcThumb, {164, 370, 214, 400}},
                   {"delay 1", cOne.pcDelay, {159, 441, 219, 456}},
                   {"fader 1", cOne.pcFader, {174, 461, 204, 635}},
                   {"meter 1", cOne.pcLevelMeter, {157, 522, 169, 625}},
                   {"limiter meter 1", cOne.pcGRMeter, {157, 476, 169, 502}},
                   {"meter 4", m_cPanel.m_acStrips[5].pcLevelMeter, {367, 522, 379, 625}},
                   {"Upgrade Firmware", m_cPanel.m_pcUpgradeFirmwareButton, {708, 86, 828, 101}},
                   {"save preset file", m_cPanel.m_pcSavePresetFileButton, {568, 204, 604, 240}},
                   {"open preset file", m_cPanel.m_pcOpenPresetFileButton, {612, 204, 648, 240}},
                   {"save library file", m_cPanel.m_pcSaveLibraryButton, {568, 256, 604, 292}},
                   {"open library file", m_cPanel.m_pcOpenLibraryButton, {612, 256, 648, 292}},
                   {"Store", m_cPanel.m_pcStoreButton, {448, 327, 508, 347}},
                   {"Rename", m_cPanel.m_pcRenameButton, {688, 327, 748, 347}},
                   {"preset list", m_cPanel.m_pcPresetList, {448, 372, 828, 688}},
                   {"EQ graph", cInputEQ.pcGraph, {6, 80, 834, 494}},
                   {"input high-pass type", cInputEQ.pcHPFType, {34, 560, 94, 620}},
                   {"input high-pass frequency", cInputEQ.pcHPFFreq, {21, 635, 108, 650}},
                   {"input high-pass bypass", cInputEQ.pcHPFBypass, {57, 655, 71, 670}},
                   {"input band 1 type", cInputEQ.vecBands[0].pcType, {166, 530, 196, 560}},
                   {"input band 1 gain", cInputEQ.vecBands[0].pcGain, {138, 575, 225, 590}},
                   {"input band 1 Q", cInputEQ.vecBands[0].pcQ, {138, 605, 225, 620}},
                   {"input band 1 bypass", cInputEQ.vecBands[0].pcBypass, {174, 655, 188, 670}},
                   {"input band 6 gain", cInputEQ.vecBands[5].pcGain, {723, 575, 810, 590}},
                   {"output band 1 frequency", cOutputEQ.vecBands[0].pcFreq, {103, 635, 155, 650}},
                   {"output band 8 type", cOutputEQ.vecBands[7].pcType, {688, 530, 718, 560}},
                   {"low-pass type", cOutputEQ.pcLPFType, {755, 560, 815, 620}},
                   {"low-pass frequency", cOutputEQ.pcLPFFreq, {759, 635, 811, 650}},
                   {"low-pass bypass", cOutputEQ.pcLPFBypass, {778, 655, 792, 670}},
                   {"DEQ graph", m_cPanel.m_pcDEQGraph, {6, 80, 834, 494}},
                   {"DEQ 1 type", fnDEQ(CHCP::DEQ_TYPE, 0), {366, 545, 396, 575}},
                   {"DEQ 1 graph", fnDEQ(CHCP::DEQ_GRAPH, 0), {306, 585, 396, 675}},
                   {"DEQ 1 mode", fnDEQ(CHCP::DEQ_MODE, 0), {32, 555, 146, 570}},
                   {"DEQ 1 threshold", fnDEQ(CHCP::DEQ_THRESHOLD, 0), {26, 585, 154, 600}},
                   {"DEQ 1 ratio", fnDEQ(CHCP::DEQ_RATIO, 0), {26, 660, 154, 675}},
                   {"DEQ 1 max effect", fnDEQ(CHCP::DEQ_MAX_EFFECT, 0), {166, 585, 294, 600}},
                   {"DEQ 1 Q", fnDEQ(CHCP::DEQ_Q, 0), {166, 635, 294, 650}},
                   {"DEQ 1 bypass", fnDEQ(CHCP::DEQ_BYPASS, 0), {223, 657, 237, 672}},
                   {"DEQ 2 type", fnDEQ(CHCP::DEQ_TYPE, 1), {776, 545, 806, 575}},
                   {"input set DEQ 2 graph", m_cPanel.m_pcDEQControls[0][CHCP::DEQ_GRAPH][1], {716, 585, 806, 675}}});
    // A two-output unit on the same width has wider strips and two knob rows per output.
    CHulControlPanel& cTwo = cAddHul(HUL_2_OUTPUTS).cGetPanel();
    // Four strips of 105 fill the same 420 as six of 70, which is why Store stays at 448. Output 1
    // then starts at 6 + 2 * 105 + 8 = 224 and its meter at 227.
    vExpectPlaced({{"two-output meter 1", cTwo.m_acStrips[2].pcLevelMeter, {227, 522, 239, 625}},
                   {"two-output Store", cTwo.m_pcStoreButton, {448, 327, 508, 347}},
                   {"two-output matrix B to 2", cTwo.m_pcMatrixKnob[1][1], {364, 296, 398, 330}}});
}

// Tabs, thumbnails and channel buttons reach the pages through the device; each page shows its group, the EQ of the
// selected channel and the DEQ set of its side; the DEQ tab shows at 48000 Hz only.
TEST_F(CHulControlPanelTest, PagesShowTheirGroupForTheSelectedChannel)
{
    // The command to send, the sample rate to set first, and the page and channel expected
    // afterwards.
    struct PageCase
    {
        const char* pchName;
        int32_t lCode;
        int32_t lObject;
        int32_t lSubIndex;
        uint32_t ulRate;
        uint32_t ulPage;
        uint32_t ulChannel;
    };
    const CChannelStrip& cOne = m_cPanel.m_acStrips[2];
    // The rows run in order on one panel. The thumbnail's sub-index picks channel 3, and the DEQ
    // tab with sub-index 0 goes back to channel 0. Code 3 takes the channel from the object and
    // keeps the page. The Mixer tab changes only the page, so channel 5 from the row before it
    // remains.
    for (const PageCase& cCase : std::vector<PageCase>{{"thumbnail of output 2", 1, 0, 3, 96000, 1, 3},
                                                       {"DEQ tab", 2, 0, 0, 48000, 2, 0},
                                                       {"DEQ channel button", 3, 4, 0, 48000, 2, 4},
                                                       {"EQ tab", 1, 0, 0, 96000, 1, 0},
                                                       {"channel button keeps the page", 3, 5, 0, 96000, 1, 5},
                                                       {"Mixer tab", 0, 0, 0, 48000, 0, 5}})
    {
        SCOPED_TRACE(cCase.pchName);
        // Set before the command so that the DEQ tab is already available when a row sends its
        // code.
        m_cPanel.vSetSampleRate(cCase.ulRate);
        vCommand(cCase.lCode, cCase.lObject, cCase.lSubIndex);
        // Stops here on a wrong page or channel, since every expectation below is worked out from
        // these two.
        ASSERT_EQ(m_cPanel.ulGetCurrentPage(), cCase.ulPage);
        ASSERT_EQ(m_cPanel.ulGetSelectedChannel(), cCase.ulChannel);
        const bool bMixer = cCase.ulPage == 0;
        const bool bEQ = cCase.ulPage == 1;
        const bool bDEQ = cCase.ulPage == 2;
        EXPECT_EQ(m_cPanel.m_pcDEQTab->bIsVisible(), cCase.ulRate == 48000);
        EXPECT_TRUE(m_cPanel.m_pcMixerTab->bIsVisible());
        EXPECT_TRUE(m_cPanel.m_pcDeviceNameField->bIsVisible());
        EXPECT_EQ(m_cPanel.m_pcPresetNameText->bIsVisible(), bMixer);
        EXPECT_EQ(cOne.pcFader->bIsVisible(), bMixer);
        // Select buttons show on the EQ and DEQ pages, the reverse of the strips, which have no
        // use for a selection.
        EXPECT_EQ(cOne.pcSelect->bIsVisible(), !bMixer);
        EXPECT_EQ(m_cPanel.m_pcPresetList->bIsVisible(), bMixer);
        // Offline, the firmware button stays hidden.
        EXPECT_FALSE(m_cPanel.m_pcUpgradeFirmwareButton->bIsVisible());
        // Goes through all six channels, so that a group left showing from the row before is
        // caught. The last band is the sixth on an input and the eighth on an output.
        for (uint32_t ulChannel = 0; ulChannel < 6; ++ulChannel)
        {
            const bool bSelected = ulChannel == cCase.ulChannel;
            EXPECT_EQ(m_cPanel.m_acEQ[ulChannel].pcGraph->bIsVisible(), bEQ && bSelected) << ulChannel;
            EXPECT_EQ(m_cPanel.m_acEQ[ulChannel].vecBands.back().pcBypass->bIsVisible(), bEQ && bSelected) << ulChannel;
        }
        EXPECT_EQ(m_cPanel.m_pcDEQGraph->bIsVisible(), bDEQ);
        // Channels 0 and 1 show the input set and 2 to 5 the output set, so at most one of the two
        // shows.
        EXPECT_EQ(m_cPanel.m_pcDEQControls[0][CHCP::DEQ_MODE][1]->bIsVisible(), bDEQ && cCase.ulChannel < 2);
        EXPECT_EQ(m_cPanel.m_pcDEQControls[1][CHCP::DEQ_MODE][1]->bIsVisible(), bDEQ && cCase.ulChannel >= 2);
        // Bindings are checked on the DEQ page alone, because on the other pages they may still
        // name an earlier channel. There, both sets must name the selected channel, the hidden one
        // included.
        if (!bDEQ)
            continue;
        // The DEQ controls and graph follow a channel chosen while their page shows.
        for (const auto& apcSet : m_cPanel.m_pcDEQControls)
            for (const auto& apcKind : apcSet)
                EXPECT_EQ(apcKind[1]->m_cBinding.m_lChannel, static_cast<int32_t>(cCase.ulChannel));
        EXPECT_EQ(m_cPanel.m_pcDEQGraph->m_cBinding.m_lChannel, static_cast<int32_t>(cCase.ulChannel));
        // One curve for each of the two DEQ bands.
        EXPECT_EQ(m_cPanel.m_pcDEQGraph->ulGetCurveCount(), 2u);
    }
    // The EQ tab chose channel 0 while the DEQ page showed; chosen on another page, the channel leaves them be.
    vCommand(3, 3);
    // Still 0 from the EQ tab row, although channel 5 was chosen on the EQ page and channel 3 just
    // now on the mixer page.
    EXPECT_EQ(m_cPanel.m_pcDEQGraph->m_cBinding.m_lChannel, 0);
}

TEST_F(CHulControlPanelTest, TheTabKeyWalksTheFieldsOfThePageAndChannel)
{
    struct TabCase
    {
        uint32_t ulPage;
        uint32_t ulChannel;
        // An input EQ has a high-pass frequency and three fields for each of six bands, 1 + 18 =
        // 19. An output has two pass filters and eight bands, 2 + 24 = 26. The DEQ page has no
        // order at all.
        size_t ulCount;
        const CBaseControl* pcFirst;
        const CBaseControl* pcLast;
    };
    for (const TabCase& cCase :
         std::vector<TabCase>{{0, 0, 32, m_cPanel.m_pcCompFields[0][0], m_cPanel.m_acStrips[5].pcName},
                              {1, 1, 19, m_cPanel.m_acEQ[1].pcHPFFreq, m_cPanel.m_acEQ[1].vecBands[5].pcFreq},
                              {1, 4, 26, m_cPanel.m_acEQ[4].pcHPFFreq, m_cPanel.m_acEQ[4].pcLPFFreq},
                              {2, 4, 0, nullptr, nullptr}})
    {
        // Page and channel as one number in the failure text: 14 is page 1, channel 4.
        SCOPED_TRACE(cCase.ulPage * 10 + cCase.ulChannel);
        m_cPanel.vSetPage(cCase.ulPage);
        m_cPanel.vSelectChannel(cCase.ulChannel);
        const std::vector<CBaseControl*>& vecOrder = m_cPanel.cGetTabOrder();
        // Must stop the test on a mismatch, because front and back on an empty list are undefined.
        ASSERT_EQ(vecOrder.size(), cCase.ulCount);
        if (cCase.ulCount == 0)
            continue;
        EXPECT_EQ(vecOrder.front(), cCase.pcFirst);
        EXPECT_EQ(vecOrder.back(), cCase.pcLast);
    }
    // The last row left the DEQ page, whose order is empty, so the mixer page has to be set again
    // before the list is indexed.
    m_cPanel.vSetPage(0);
    // Thresholds, limiter thresholds, then the matrix input by input.
    EXPECT_EQ(m_cPanel.cGetTabOrder()[5], m_cPanel.m_acStrips[5].cLimiter.apcFields[0]);
    // Two compressor thresholds and four limiter thresholds take places 0 to 5, so the matrix
    // starts at 6 with A to 1, and place 7 is A to 2.
    EXPECT_EQ(m_cPanel.cGetTabOrder()[7], m_cPanel.m_pcMatrixField[0][1]);
}

// Strips keep 3 from their edges and the outputs start 8 right of the inputs; the EQ page's area starts at its graph.
TEST_F(CHulControlPanelTest, ARightPressOnAStripOpensThatChannelsMenu)
{
    struct MenuCase
    {
        uint32_t ulPage;
        CXPPoint cPoint;
        // Empty where a right press belongs to no channel.
        std::optional<uint32_t> oChannel;
    };
    // On the EQ page the menu is that of the selected channel, so a value other than 0 shows that
    // the point's position is not used.
    m_cPanel.vSelectChannel(3);
    // Strip A runs from 6 to 76, so with the margin 9 and 73 hit and 74 misses. The point at 150
    // lies in the gap between inputs and outputs. Output 4 ends at 434, so 431 is its last hit. At
    // height 79 a point is above the area even where a strip lies below it, and the DEQ page has
    // no menu.
    for (const MenuCase& cCase : std::vector<MenuCase>{{0, {9, 80}, 0u},
                                                       {0, {73, 694}, 0u},
                                                       {0, {74, 300}, std::nullopt},
                                                       {0, {150, 300}, std::nullopt},
                                                       {0, {157, 300}, 2u},
                                                       {0, {431, 300}, 5u},
                                                       {0, {100, 79}, std::nullopt},
                                                       {1, {6, 80}, 3u},
                                                       {1, {837, 694}, 3u},
                                                       {1, {100, 79}, std::nullopt},
                                                       {2, {100, 300}, std::nullopt}})
    {
        SCOPED_TRACE(std::to_string(cCase.ulPage) + " " + std::to_string(cCase.cPoint.x));
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(m_cPanel.oGetMenuChannel(cCase.cPoint), cCase.oChannel);
    }
    // The press itself opens the device's menu of that channel; dismissed, it does nothing.
    m_cPanel.vSetPage(0);
    // The answer must be in place before the press, since the menu asks for it while the press is
    // being handled.
    m_cServices.cWindow().vAnswerPopupMenu(std::nullopt);
    std::vector<CXPRect> vecRects;
    m_cPanel.vMouseEvent(MOUSE_RIGHT_DOWN, {157, 300}, 0, vecRects, 0);
    ASSERT_EQ(m_cServices.cWindow().m_cPopupMenus.size(), 1u);
    // The wording for an output shows that the press reached channel 2, the same point that the
    // table above resolves to output 1.
    EXPECT_EQ(m_cServices.cWindow().m_cPopupMenus[0].cItems.front().strText, "Load Output Channel Settings");
}

TEST_F(CHulControlPanelTest, RefreshOperationsMarkWhatTheyName)
{
    CMeterControl* pcMeter = m_cPanel.m_acStrips[4].pcLevelMeter;
    CGRMeterControl* pcLimiter = m_cPanel.m_acStrips[4].pcGRMeter;
    // Both flags are cleared first, so that finding them set afterwards can only be the work of
    // vMarkMetersDirty.
    pcMeter->m_bRedrawAll = false;
    pcLimiter->m_bFullRedraw = false;
    m_cPanel.vMarkMetersDirty();
    EXPECT_TRUE(pcMeter->m_bRedrawAll);
    EXPECT_TRUE(pcLimiter->m_bFullRedraw);
    // 44100 Hz hides the DEQ tab but keeps the 48 dB slopes; the layout stays where it was.
    const CXPRect cFader = m_cPanel.m_acStrips[0].pcFader->m_cRect;
    // The fader's rectangle was copied beforehand, so the comparison below is with the old
    // position and not with the control itself.
    m_cPanel.vSetSampleRate(44100);
    EXPECT_FALSE(m_cPanel.m_pcDEQTab->bIsVisible());
    EXPECT_TRUE(m_cPanel.m_acEQ[2].pcLPFType->m_b48dBTypes);
    EXPECT_EQ(m_cPanel.m_acStrips[0].pcFader->m_cRect, cFader);
    // Going back to 48000 shows that hiding the tab is not permanent.
    m_cPanel.vSetSampleRate(48000);
    EXPECT_TRUE(m_cPanel.m_pcDEQTab->bIsVisible());
}

// Rename (code 11) opens the list's editor on the mixer page only, and only over a stored preset.
TEST_F(CHulControlPanelTest, RenameOpensTheListsEditorOverAStoredPreset)
{
    struct RenameCase
    {
        uint32_t ulPage;
        bool bStored;
        bool bEditing;
    };
    // Row 3 rather than 0, because the table uses 0 to mean that no editor was opened, and a
    // rename of row 0 could not be told from that.
    m_cDevice.m_ulSelectedPreset = 3;
    // Each of the first two rows fails one condition, an empty slot on the mixer page and a stored
    // preset on the EQ page, and the third meets both.
    for (const RenameCase& cCase : {RenameCase{0, false, false}, RenameCase{1, true, false}, RenameCase{0, true, true}})
    {
        SCOPED_TRACE(cCase.ulPage * 10 + (cCase.bStored ? 1 : 0));
        m_cDevice.m_abPresetStored[3] = cCase.bStored ? 1 : 0;
        // Reset for every row, so an editor opened by one row cannot pass for the result of the
        // next.
        m_cPanel.m_pcPresetList->m_ulEditedRow = 0;
        m_cPanel.vSetPage(cCase.ulPage);
        vCommand(11);
        EXPECT_EQ(m_cPanel.m_pcPresetList->m_ulEditedRow, cCase.bEditing ? 3u : 0u);
    }
}

TEST_F(CHulControlPanelTest, TheBackgroundSkipsMeterRedrawsAndCaptionsEachPage)
{
    const CXPRect cAll{0, 0, CHCP::PANEL_WIDTH, CHCP::PANEL_HEIGHT};
    // Each call paints the whole panel into a new recording, so texts of an earlier page or
    // channel cannot satisfy a later check.
    auto fnTexts = [&]
    {
        CRecordingGraphicsContext cContext;
        m_cPanel.vDrawPanel(cContext, cAll);
        return cContext.vecTexts();
    };
    // A meter's own rectangle paints nothing on the mixer page; the same rectangle on the EQ page does.
    const CXPRect cMeter = m_cPanel.m_acStrips[2].pcLevelMeter->m_cRect;
    // The second pair is the control case: without it, a panel that painted nothing anywhere would
    // pass as well.
    for (const auto& [ulPage, bEmpty] : {std::pair{0u, true}, std::pair{1u, false}})
    {
        m_cPanel.vSetPage(ulPage);
        CRecordingGraphicsContext cContext;
        m_cPanel.vDrawPanel(cContext, cMeter);
        EXPECT_EQ(cContext.vecCalls().empty(), bEmpty) << ulPage;
    }
    // Set ahead of the offline paints too, where the first row still expects no update notice.
    m_cDevice.m_cDeviceInfo.ulFirmwareVersion = 1;
    // Each row gives the page, the channel, texts that must appear and texts that must not. The
    // absent ones mark the limits: an input EQ stops at band 6 with no LPF, so 7 is excluded, and
    // an output stops at 8, so 9 is excluded.
    for (const PaintCase& cCase : std::vector<PaintCase>{
             {0,
              0,
              {"View", "System Info", "Presets", "Current Settings", "Preset Library", "Recall Matrix", "A", "B",
               "Compressor", "Knee", "Limiter", "Clip Release", "1", "4", "EQ", "Delay", "Hul 226"},
              {"Inputs", "Outputs", "Firmware Update Available"}},
             {1, 0, {"View", "Inputs", "Outputs", "HPF", "6", "Type", "Gain", "Q", "Frequency"}, {"LPF", "7"}},
             {1, 3, {"HPF", "8", "LPF"}, {"9", "Compressor"}},
             {2, 4, {"Inputs", "1", "2", "Max Effect", "Threshold", "Ratio", "Filter Type", "Mode"}, {"HPF"}}})
    {
        SCOPED_TRACE(cCase.ulPage * 10 + cCase.ulChannel);
        m_cPanel.vSetPage(cCase.ulPage);
        m_cPanel.vSelectChannel(cCase.ulChannel);
        vExpectPainted(fnTexts(), cCase);
    }
    // An online unit with a newer image waiting shows the notice and, on the mixer page, the button and the version.
    m_cDevice.m_bOnline = true;
    // The table ended on the DEQ page, so the mixer page is set again, and only after the online
    // flag, so that the button's visibility is worked out with the unit online.
    m_cPanel.vSetPage(0);
    const std::vector<std::string> vecTexts = fnTexts();
    // Compared with the device's own answer instead of a fixed true, so notice and button must
    // agree with it whichever way it falls.
    EXPECT_TRUE(bHas(vecTexts, "Firmware Update Available") == m_cDevice.bIsFirmwareUpdateAvailable());
    EXPECT_EQ(m_cPanel.m_pcUpgradeFirmwareButton->bIsVisible(), m_cDevice.bIsFirmwareUpdateAvailable());
    // Puts the unit back offline, as the fixture delivered it, before everything is torn down.
    m_cDevice.m_bOnline = false;
}
