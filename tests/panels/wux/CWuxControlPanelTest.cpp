/*
 * Checks the device's control panel by building a real one on a device fixture and reading its
 * state back: which page lists hold a control, what its binding carries, where the layout puts it
 * and whether it shows. The fixture registers the images, adds the device and opens its panel
 * before a test body runs, so every test starts with a fresh panel. Tests then write the device's
 * lock or filter data directly and call the panel's selection, page, size or rebuild methods,
 * which bring the controls into line with that data. Most of the expectations sit in tables of
 * named rows, and rows of one table may share a panel, so state left by one row is still there for
 * the next.
 */
#include "panels/wux/CWuxControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLoadProgressControl.h"
#include "controls/CMeterControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "devices/wux/WuxDeviceFixture.h"
#include "panels/EditorPanelChecks.h"

#include <algorithm>
#include <string>

namespace
{
// The lock's restricting mode with a PIN.
constexpr uint16_t PIN = 1234;

// Channels are numbered with the inputs first and the outputs after them, so with eight inputs
// channel 0 is the first input, channel 8 the first output and channel 15 the last. Arrays kept
// per output, such as the limiter fields, are indexed from 0 instead: channel 12 is entry 4 there.
class CWuxControlPanelTest : public CWuxDeviceFixture
{
protected:
    // The images at the sizes the layout values below assume, before the first panel loads them.
    bool bAddImages()
    {
        // The layout expectations depend on these figures. The 160 by 40 logo keeps its 4 to 1
        // shape when drawn 100 by 25 in the header, and the 17 pixel height of the bypass image
        // returns as the height of the FIR button. Changing a size here means working out the
        // expected rectangles again.
        return bAddNamedImages(m_cServices, {{"FaderKnobBlue", 30, 20},
                                             {"FaderKnobRed", 30, 20},
                                             {"KobLogoSmall", 160, 40},
                                             {"QovLogo", 400, 160},
                                             {"BrellinOneLogo", 400, 80},
                                             {"TandrelLogoSmall", 120, 30},
                                             {"BypassButtonOff", 15, 17},
                                             {"FileOpenIcon", 36, 36},
                                             {"FileSaveIcon", 36, 36}});
    }

    // The channel's first n band slots added, in slot order.
    void vAddBands(uint32_t ulChannel, uint32_t ulBands)
    {
        // The parameter is generic so that one lambda serves the band array of an input and that
        // of an output. The band count is captured by value and isn't checked against the array's
        // length, so a caller must ask for no more slots than the channel has.
        auto fnAdd = [ulBands](auto& acBands)
        {
            for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
            {
                // Slots past the count are left as they were, so a second call with a larger count
                // only extends the set: 3 and then 4 writes the same values to slots 0 to 2 again
                // and adds slot 3.
                acBands[ulBand].vSetBandStatus(CFilterDynObj::BAND_IN_USE);
                // The position equals the slot number, which keeps the order of the bands and the
                // order of the slots the same.
                acBands[ulBand].vSetBandPosition(ulBand);
            }
        };
        // Outputs follow the inputs in the channel numbering, so the input count is taken off to
        // index them: channel 12 less 8 inputs is output entry 4.
        if (ulChannel < WuxProcObjs::NUM_INPUTS)
            fnAdd(m_cDevice.m_cProcObjs.m_acInputs[ulChannel].m_acEQ);
        else
            fnAdd(m_cDevice.m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS].m_acEQ);
    }

    // The device hands out its panel by base pointer, and the cast to the concrete type is
    // unchecked, so this fits only devices whose panel is of this class. The first call on a
    // device also makes it build the panel.
    static CWuxControlPanel& cPanelOf(CWuxDevice& cDevice)
    {
        return static_cast<CWuxControlPanel&>(*cDevice.pcGetControlPanel());
    }

    // Writes the lock straight into the device's information and tells the panel nothing. A test
    // has to call a method such as vSetPage or vSetSize afterwards before it can expect the
    // controls to follow. The tables lift the lock again by setting the PIN to 0, leaving the mode
    // and the flags in place.
    static void vLock(CWuxDevice& cDevice, uint32_t ulRestrictionFlags)
    {
        cDevice.m_cDeviceInfo.usPinCode = PIN;
        cDevice.m_cDeviceInfo.usLockMode = WuxDeviceInfo::LOCK_MODE_RESTRICTED;
        cDevice.m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
    }

    // Exists for the side effect of its initialiser. Members are initialised in the order they are
    // declared, so this must stay above the panel; declared below it, the images would be added
    // only after the panel had been built.
    const bool m_bImages = bAddImages();
    CWuxDevice& m_cDevice = cAddWux();
    // Opens the panel as part of the fixture's construction, which is why a test body already
    // finds one live panel. It must follow the device member it is taken from.
    CWuxControlPanel& m_cPanel = cPanelOf(m_cDevice);
};

// Turns the number of a restriction bit into its mask: bit 3 gives 8. The one is unsigned because
// bit 31 is used too, and the number must stay below 32 for the shift to be defined.
uint32_t ulBit(uint32_t ulBitNumber)
{
    return 1u << ulBitNumber;
}

using CWCP = CWuxControlPanel;
// The pages the membership test walks; a page missing here would go unchecked. The tables write
// the same pages as plain numbers, for example 1 for the input page and 45 for the module editor.
constexpr std::array<uint32_t, 8> PAGES = {CWCP::PAGE_OUTPUT_ROUTING, CWCP::PAGE_INPUT_PROC, CWCP::PAGE_OUTPUT_PROC,
                                           CWCP::PAGE_PRESETS,        CWCP::PAGE_SYSTEM,     CWCP::PAGE_MODULES,
                                           CWCP::PAGE_MODULE_EDITOR,  CWCP::PAGE_FAILOVER};
} // namespace

// Follows the live panel count through 1, 2 and back to 1 while a second device comes and goes,
// and compares image pointers to show that both panels draw from the same set.
TEST_F(CWuxControlPanelTest, PanelsShareOneImageSetThatTheLastOneFrees)
{
    // The one panel is the fixture's own. The exact figure also means that no panel of an earlier
    // test may still be alive.
    ASSERT_EQ(CWuxControlPanel::ulGetLivePanelCount(), 1u);
    const CXPImage* pcKnob = CWuxControlPanel::pcGetSharedImage(CWuxControlPanel::IMAGE_FADER_KNOB_BLUE);
    ASSERT_NE(pcKnob, nullptr);
    {
        // The inner block bounds the device's life: leaving it destroys the device, and with it
        // the panel built inside, before the last count is read.
        CWuxDevice cSecond(&m_cCore, CWuxDevice::WUX_TYPE, 900, "Second", MACAddress{});
        // A device builds its editor only when it is first opened.
        EXPECT_EQ(CWuxControlPanel::ulGetLivePanelCount(), 1u);
        // Called only so that the panel gets built; the returned pointer isn't needed.
        cSecond.pcGetControlPanel();
        EXPECT_EQ(CWuxControlPanel::ulGetLivePanelCount(), 2u);
        // The same address as before the second panel was built shows that it reused the loaded
        // image instead of replacing it, which would have left the first panel with a stale
        // pointer.
        EXPECT_EQ(CWuxControlPanel::pcGetSharedImage(CWuxControlPanel::IMAGE_FADER_KNOB_BLUE), pcKnob);
    }
    EXPECT_EQ(CWuxControlPanel::ulGetLivePanelCount(), 1u);
}

// Pins the state straight after construction, before any call has changed it. A band of -1 means
// that none is selected.
TEST_F(CWuxControlPanelTest, ANewPanelShowsTheInputPageOfTheFirstInput)
{
    EXPECT_EQ(m_cPanel.ulGetCurrentPage(), CWCP::PAGE_INPUT_PROC);
    EXPECT_EQ(m_cPanel.ulGetInputPageView(), CWCP::VIEW_EQ);
    EXPECT_EQ(m_cPanel.ulGetSelectedChannel(), 0u);
    EXPECT_EQ(m_cPanel.lGetSelectedEQBand(0), -1);
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), nullptr);
    EXPECT_EQ(m_cPanel.pcGetControlList(), m_cPanel.pcGetPageControls(CWCP::PAGE_INPUT_PROC));
    // A code that names no page keeps the shown page's controls.
    m_cPanel.vSetPage(CWCP::VIEW_DEQ);
    // The code is stored even though it names no page, so the current page and the control list
    // can disagree: the page reads as the view's code while the list is still that of the input
    // page.
    EXPECT_EQ(m_cPanel.ulGetCurrentPage(), CWCP::VIEW_DEQ);
    EXPECT_EQ(m_cPanel.pcGetControlList(), m_cPanel.pcGetPageControls(CWCP::PAGE_INPUT_PROC));
    // The input page's controls also stay visible, so such a code doesn't blank the panel.
    EXPECT_TRUE(m_cPanel.m_acStrips[0].pcFader->bIsVisible());
    // This device type puts a fixed prefix before the device's name. The other types tried in the
    // colour test show the bare name.
    EXPECT_EQ(m_cPanel.strGetTitle(), CXPString(std::string("Wux 88 - ") + m_cDevice.m_strName.strGetString()));
}

// Belonging to a page's list is separate from being visible. Both strips' names are in the lists
// of pages 1 and 2, for instance, and the selected channel and the page then decide which of them
// shows.
TEST_F(CWuxControlPanelTest, ControlsJoinThePageListsOfTheirPages)
{
    struct ListCase
    {
        const char* pchName;
        CBaseControl* pcControl;
        // The complete set of pages expected to hold the control; each page of PAGES that isn't
        // named here is expected not to hold it.
        std::vector<uint32_t> vecPages;
    };
    // The pages with the tab row: those of vecEvery without 45, the module editor, which shows no
    // tabs or ID button.
    const std::vector<uint32_t> vecTabbed = {0, 1, 2, 3, 4, 5, 64};
    const std::vector<uint32_t> vecEvery = {0, 1, 2, 3, 4, 5, 45, 64};
    const CChannelStrip& cInput = m_cPanel.m_acStrips[0];
    const CChannelStrip& cOutput = m_cPanel.m_acStrips[15];
    // The limiter texts are indexed by field first and output second, so entry [10][7] is field 10
    // of the eighth output. The compressor fields go the other way round, channel first and field
    // second.
    for (const ListCase& cCase :
         std::vector<ListCase>{{"ID", m_cPanel.m_pcIDButton, vecTabbed},
                               {"Failover tab", m_cPanel.m_pcFailoverTab, vecTabbed},
                               {"load progress", m_cPanel.m_pcLoadProgress, vecTabbed},
                               {"DEQ view", m_cPanel.m_pcDEQViewButton, {1}},
                               {"routing wizard", m_cPanel.m_pcRoutingWizardButton, {0}},
                               {"preset name", m_cPanel.m_pcPresetNameText, {0, 1, 2, 3, 5}},
                               {"FIR config", m_cPanel.m_pcFIRConfigButton, {1, 2}},
                               {"input name", cInput.pcLinkedNames, {1, 2}},
                               {"output name", cOutput.pcLinkedNames, {1, 2}},
                               {"input fader", cInput.pcFader, {1}},
                               {"output polarity", cOutput.pcPolarity, {2}},
                               {"compressor knee 7", m_cPanel.m_pcCompFields[7][CWCP::COMP_KNEE], {1}},
                               {"limiter field 10 of output 8", m_cPanel.m_pcLimiterParamText[10][7], {2}},
                               {"band mode 1", m_cPanel.m_pcLimiterBandModeSelector[0], {2}},
                               {"logo", m_cPanel.m_pcLogoImage, vecEvery},
                               {"device name", m_cPanel.m_pcDeviceNameText, vecEvery},
                               {"preset list", m_cPanel.pcGetPresetList(), {3}}})
    {
        SCOPED_TRACE(cCase.pchName);
        // Checks every page in both directions, so a control that joins one page too many fails
        // just as one that is missing does. The count must be exactly 1, hence a page number
        // written twice in a row would wrongly read as not expected.
        for (uint32_t ulPage : PAGES)
            EXPECT_EQ(bIn(m_cPanel.pcGetPageControls(ulPage), cCase.pcControl),
                      std::count(cCase.vecPages.begin(), cCase.vecPages.end(), ulPage) == 1)
                << ulPage;
    }
    // Every channel's level meter, the compressor graphs, the limiters' gain-reduction meters, the DEQ graph and
    // the System page's 88 signal-flow meters.
    EXPECT_EQ(m_cPanel.cGetMeterControls().size(), 16u + 8u + 8u + 1u + 88u);
    // Input and output strips share one structure but don't fill it alike. These pointers stay
    // null, so code that walks the strips can't rely on every member being set.
    EXPECT_EQ(cInput.pcSelect, nullptr);
    EXPECT_EQ(cInput.pcName, nullptr);
    EXPECT_EQ(cOutput.pcThumb, nullptr);
}

// A binding tells the device or the panel what a control acts on, so a wrong number here would
// make a control change another channel or parameter while looking right on screen.
TEST_F(CWuxControlPanelTest, ControlsCarryTheirBindingsRangesAndCaptions)
{
    struct BoundControl
    {
        const char* pchName;
        CBaseControl* pcControl;
        std::array<int32_t, 5> alBinding; // channel, object, parameter, index, sub-index
    };
    const CChannelStrip& cInput = m_cPanel.m_acStrips[0];
    const CChannelStrip& cOutput = m_cPanel.m_acStrips[15];
    // Two patterns run through the rows. Controls for a channel's own values carry that channel
    // first, and those kept per output are offset by eight: limiter meter entry 7 is bound to
    // channel 15. Controls that give the panel a command carry -1 as the channel and the command's
    // code as the parameter; the tabs use their page number for it, such as 64 for Failover. Where
    // a command needs a channel, it travels in the object place, as with name 15. The logo keeps
    // zeros throughout.
    for (const BoundControl& cCase :
         std::vector<BoundControl>{{"ID", m_cPanel.m_pcIDButton, {-1, 0, 13, 0, 0}},
                                   {"Input Proc tab", m_cPanel.m_pcInputProcTab, {-1, 0, 1, 0, 0}},
                                   {"Output Routing tab", m_cPanel.m_pcOutputRoutingTab, {-1, 0, 0, 0, 0}},
                                   {"Failover tab", m_cPanel.m_pcFailoverTab, {-1, 0, 64, 0, 0}},
                                   {"EQ view", m_cPanel.m_pcEQViewButton, {-1, 0, 6, 0, 0}},
                                   {"routing wizard", m_cPanel.m_pcRoutingWizardButton, {-1, 0, 23, 0, 0}},
                                   {"preset name", m_cPanel.m_pcPresetNameText, {-1, 0, 31, 0, 0}},
                                   {"load progress", m_cPanel.m_pcLoadProgress, {-1, 0, 37, 0, 0}},
                                   {"FIR config", m_cPanel.m_pcFIRConfigButton, {-1, 0, 36, 0, 0}},
                                   {"name 0", cInput.pcLinkedNames, {-1, 0, 22, 0, 0}},
                                   {"name 15", cOutput.pcLinkedNames, {-1, 15, 22, 0, 0}},
                                   {"fader 15", cOutput.pcFader, {15, 0, 0, 0, 0}},
                                   {"meter 0", cInput.pcLevelMeter, {0, 7, 0, 0, 0}},
                                   {"mute 15", cOutput.pcMute, {15, 0, 1, 0, 0}},
                                   {"delay 0", cInput.pcDelay, {0, 2, 0, 0, 0}},
                                   {"compressor graph 7", m_cPanel.m_pcCompGraph[7], {7, 5, 0, 0, 0}},
                                   {"attack 0", m_cPanel.m_pcCompFields[0][CWCP::COMP_ATTACK], {0, 5, 2, 0, 0}},
                                   {"ratio 7", m_cPanel.m_pcCompFields[7][CWCP::COMP_RATIO], {7, 5, 1, 0, 0}},
                                   {"limiter meter 15", m_cPanel.m_pcLimiterGRMeter[7], {15, 8, 0, 0, 0}},
                                   {"crossover 8", m_cPanel.m_pcLimiterParamText[0][0], {8, 16, 0, 0, 0}},
                                   {"clip release high 15", m_cPanel.m_pcLimiterParamText[10][7], {15, 16, 10, 0, 0}},
                                   {"auto 15", m_cPanel.m_pcLimiterAutoButton[7], {15, 16, 11, 0, 0}},
                                   {"band mode 8", m_cPanel.m_pcLimiterBandModeSelector[0], {8, 16, 12, 0, 0}},
                                   {"logo", m_cPanel.m_pcLogoImage, {0, 0, 0, 0, 0}},
                                   {"device name", m_cPanel.m_pcDeviceNameText, {-1, 0, 11, 0, 0}},
                                   {"preset list", m_cPanel.pcGetPresetList(), {-1, 0, 19, 0, 0}},
                                   {"save library", m_cPanel.m_cPresets.pcSaveLibrary, {-1, 0, 29, 0, 0}}})
    {
        // Adds the row's name to any failure below, since the line number alone is the same for
        // all rows.
        SCOPED_TRACE(cCase.pchName);
        const CControlBinding& cBound = cCase.pcControl->m_cBinding;
        // Each of these controls names its device as the target, even the logo, whose other
        // numbers are zero.
        EXPECT_EQ(cBound.m_lTarget, static_cast<int32_t>(m_cDevice.m_ulDeviceID));
        // Compared as one array, so that a failure prints all five numbers together and a shifted
        // or swapped pair is easy to see.
        EXPECT_EQ((std::array<int32_t, 5>{cBound.m_lChannel, cBound.m_lObject, cBound.m_lParameter, cBound.m_lIndex,
                                          cBound.m_lSubIndex}),
                  cCase.alBinding);
    }
    // The limits are the integers the field itself stores, not the text the user reads. The width
    // is taken as right less left, so these rows hold wherever the layout puts the field.
    struct RangeCase
    {
        const char* pchName;
        CTextControl* pcField;
        int32_t lLow;
        int32_t lHigh;
        int32_t lWidth;
    };
    // A shared range doesn't mean a shared width: both delay fields run from 0 to 1300000, yet the
    // input's is 52 wide and the output's 60. The limiter rows use the fourth output, which is
    // entry 3.
    for (const RangeCase& cCase :
         std::vector<RangeCase>{{"input delay", cInput.pcDelay, 0, 1300000, 52},
                                {"output delay", cOutput.pcDelay, 0, 1300000, 60},
                                {"threshold", m_cPanel.m_pcCompFields[0][CWCP::COMP_THRESHOLD], -3000, 2200, 60},
                                {"knee", m_cPanel.m_pcCompFields[0][CWCP::COMP_KNEE], 0, 1200, 60},
                                {"crossover", m_cPanel.m_pcLimiterParamText[0][3], 2000, 2000000, 52},
                                {"high threshold", m_cPanel.m_pcLimiterParamText[4][3], -3000, 2200, 52},
                                {"clip threshold", m_cPanel.m_pcLimiterParamText[7][3], 200, 1200, 52},
                                {"clip release", m_cPanel.m_pcLimiterParamText[8][3], 2, 32, 52}})
    {
        SCOPED_TRACE(cCase.pchName);
        EXPECT_EQ(cCase.pcField->m_lRangeLow, cCase.lLow);
        EXPECT_EQ(cCase.pcField->m_lRangeHigh, cCase.lHigh);
        EXPECT_EQ(cCase.pcField->m_cRect.right - cCase.pcField->m_cRect.left, cCase.lWidth);
    }
    // A typed knee is rounded to whole decibels.
    EXPECT_EQ(m_cPanel.m_pcCompFields[0][CWCP::COMP_KNEE]->m_ulStyle, 0x14a3101u);
    EXPECT_EQ(cInput.pcLinkedNames->m_cFont.lSize, 1100);
    EXPECT_EQ(m_cPanel.m_pcDeviceNameText->m_lPinDigits, 49);
    // These are the values the selector works with for its two entries, in list order.
    EXPECT_EQ(m_cPanel.m_pcLimiterBandModeSelector[0]->m_vItemValue, (std::vector<int32_t>{0, 1}));
    // Comparing addresses shows that the fader caps point into the shared image set, blue for an
    // input and red for an output, and aren't copies of the panel's own.
    EXPECT_EQ(cInput.pcFader->m_pcCapImage, CWCP::pcGetSharedImage(CWCP::IMAGE_FADER_KNOB_BLUE));
    EXPECT_EQ(cOutput.pcFader->m_pcCapImage, CWCP::pcGetSharedImage(CWCP::IMAGE_FADER_KNOB_RED));
    // The FIR button is as high as the bypass image; the tabs of a unit of the maker's own have no images.
    EXPECT_EQ(m_cPanel.m_pcFIRConfigButton->m_cRect.bottom - m_cPanel.m_pcFIRConfigButton->m_cRect.top, 17);
    EXPECT_EQ(m_cPanel.m_pcSystemTab->m_pcOnImage, nullptr);
}

// Builds one device per type and reads the colours its panel settled on. The values are written
// with the alpha byte first, and all of them are fully opaque.
TEST_F(CWuxControlPanelTest, TheBrandsColourThePanel)
{
    struct BrandCase
    {
        uint32_t ulType;
        uint32_t ulBrand;
        uint32_t ulBackground;
        uint32_t ulHighlight;
        uint32_t ulDark;
    };
    // The background equals the brand colour in every row but the first, where it is a neutral
    // grey. The highlight and the dark shade have no such common rule: for type 220 the highlight
    // is white and the dark shade is the brand colour itself, so each has to be listed.
    for (const BrandCase& cCase :
         std::vector<BrandCase>{{CWuxDevice::WUX_TYPE, 0xFF009CBE, 0xFF606060, 0xFF009CBE, 0xFF006D85},
                                {202, 0xFF811B50, 0xFF811B50, 0xFFC12978, 0xFF60123A},
                                {220, 0xFF929191, 0xFF929191, 0xFFFFFFFF, 0xFF929191},
                                {320, 0xFFA8111F, 0xFFA8111F, 0xFFA8111F, 0xFF54080F}})
    {
        SCOPED_TRACE(cCase.ulType);
        // Lives for one pass of the loop only, so the same ID and name can be used for each type
        // in turn.
        CWuxDevice cDevice(&m_cCore, cCase.ulType, 900, "Other", MACAddress{});
        CWuxControlPanel& cPanel = cPanelOf(cDevice);
        EXPECT_EQ(cPanel.ulGetBrandColour(), cCase.ulBrand);
        EXPECT_EQ(cPanel.ulGetBackgroundColour(), cCase.ulBackground);
        EXPECT_EQ(cPanel.ulGetHighlightColour(), cCase.ulHighlight);
        EXPECT_EQ(cPanel.ulGetDarkBrandColour(), cCase.ulDark);
        // The compressor graph stands for the controls that take their colour from the panel, and
        // shows that the dark shade really reaches them.
        EXPECT_EQ(cPanel.m_pcCompGraph[0]->m_cBackgroundColour, CXPColour::cFromARGB(cCase.ulDark));
        // Only the edition's own tabs show an image when on.
        EXPECT_EQ(cPanel.m_pcPresetsTab->m_pcOnImage != nullptr, cCase.ulType == 202);
        // The first type is left out because its title carries a prefix, which the test of a new
        // panel already covers.
        if (cCase.ulType != CWuxDevice::WUX_TYPE)
        {
            EXPECT_EQ(cPanel.strGetTitle(), CXPString("Other"));
        }
    }
}

// At 840 by 700: the worked examples of the header and the buttons that share its row.
TEST_F(CWuxControlPanelTest, TheHeaderLaysOutAtTheConstructedSize)
{
    // No size is set first, so this is the layout that construction leaves. Rectangles read left,
    // top, right, bottom. The name starts 5 past the logo, at 106 + 5 = 111, and ends 5 before the
    // ID button, at 754. Tabs are 75 wide with 5 between them, a step of 80: Input Proc at 113,
    // Modules three steps on at 353, System six steps on at 593, and the preset name takes the
    // next step at 673. The routing wizard and the global EQ button are given the same place.
    vExpectPlaced({{"logo", m_cPanel.m_pcLogoImage, {6, 0, 106, 25}},
                   {"device name", m_cPanel.m_pcDeviceNameText, {111, 4, 754, 29}},
                   {"ID", m_cPanel.m_pcIDButton, {759, 4, 834, 24}},
                   {"Input Proc tab", m_cPanel.m_pcInputProcTab, {113, 31, 188, 51}},
                   {"Failover tab", m_cPanel.m_pcFailoverTab, {193, 31, 268, 51}},
                   {"Modules tab", m_cPanel.m_pcModulesTab, {353, 31, 428, 51}},
                   {"System tab", m_cPanel.m_pcSystemTab, {593, 31, 668, 51}},
                   {"routing wizard", m_cPanel.m_pcRoutingWizardButton, {732, 31, 832, 46}},
                   {"show global EQ", m_cPanel.m_pcShowGlobalEQButton, {732, 31, 832, 46}},
                   {"preset name", m_cPanel.m_pcPresetNameText, {673, 46, 732, 61}},
                   {"load progress", m_cPanel.m_pcLoadProgress, {657, 26, 722, 54}},
                   {"store", m_cPanel.m_cPresets.pcStore, {12, 100, 72, 120}},
                   {"preset list", m_cPanel.pcGetPresetList(), {12, 200, 312, 680}}});
}

// Covers the two things that move the tab row: the logo, whose size depends on the device type,
// and the lock, which removes tabs from it.
TEST_F(CWuxControlPanelTest, TheLogoAndTheTabRowFollowTheBrandAndTheLock)
{
    struct LogoCase
    {
        uint32_t ulType;
        CXPRect cLogo;
        int32_t lFirstTab;
    };
    // For type 220 the tabs start 7 past the logo, at 126 + 7 = 133, the same distance as the 106
    // and 113 of the fixture's own device. For type 204 the row starts at 9 whatever the width of
    // the logo.
    for (const LogoCase& cCase : std::vector<LogoCase>{{204, {6, 6, 206, 46}, 9}, {220, {6, 21, 126, 51}, 133}})
    {
        SCOPED_TRACE(cCase.ulType);
        CWuxDevice cDevice(&m_cCore, cCase.ulType, 900, "Other", MACAddress{});
        CWuxControlPanel& cPanel = cPanelOf(cDevice);
        cPanel.vSetSize(CXPRect{0, 0, 840, 700});
        EXPECT_EQ(cPanel.m_pcLogoImage->m_cRect, cCase.cLogo);
        EXPECT_EQ(cPanel.m_pcInputProcTab->m_cRect.left, cCase.lFirstTab);
    }
    // The tabs of the pages the lock forbids take no room and keep where they were.
    const CXPRect cInputTab = m_cPanel.m_pcInputProcTab->m_cRect;
    // Bit 3 forbids the Input Proc page and bit 15 the Output Proc page, so one tab goes from the
    // front of the row and one from further along.
    vLock(m_cDevice, ulBit(3) | ulBit(15));
    // The lock alone moves nothing; this call lays the row out again under it.
    m_cPanel.vSetSize(CXPRect{0, 0, 900, 700});
    // The forbidden tab keeps its old rectangle, which another tab now occupies as well. It
    // therefore has to be hidden, as its position no longer sets it apart.
    EXPECT_EQ(m_cPanel.m_pcInputProcTab->m_cRect, cInputTab);
    // Each remaining tab moves left by 80 for every forbidden tab before it. Failover has one
    // before it and goes from 193 to 113; Modules has two and goes from 353 to 193, as System does
    // from 593 to 433.
    EXPECT_EQ(m_cPanel.m_pcFailoverTab->m_cRect.left, 113);
    EXPECT_EQ(m_cPanel.m_pcModulesTab->m_cRect.left, 193);
    EXPECT_EQ(m_cPanel.m_pcPresetsTab->m_cRect.left, 353);
    EXPECT_EQ(m_cPanel.m_pcSystemTab->m_cRect.left, 433);
}

// Visibility comes from three things together: the page, the selected channel and the lock's
// restriction bits. Each row fixes all three and names one control to look at.
TEST_F(CWuxControlPanelTest, EachPageShowsItsGroupLessWhatTheLockHides)
{
    struct VisibleCase
    {
        const char* pchName;
        uint32_t ulPage;
        uint32_t ulChannel;
        // Zero stands for no lock at all, not for a lock without restrictions.
        uint32_t ulRestrictions;
        CBaseControl* pcControl;
        bool bVisible;
    };
    const CChannelStrip& cInput2 = m_cPanel.m_acStrips[2];
    // The fifth output, so its limiter controls are found at entry 4 of the arrays kept per
    // output.
    const CChannelStrip& cOutput4 = m_cPanel.m_acStrips[12];
    const CPresetsPage& cPresets = m_cPanel.m_cPresets;
    // Rows come in pairs that differ in one condition, so a failure points at the rule that broke.
    // Bit 26 hides store and rename but not recall, bit 27 hides recall and bit 31 reset, while
    // the preset list stays visible under all three. The Output Proc tab is tried under bit 3 as
    // well, to show that the two page bits don't affect each other. Limiter field 9 belongs to the
    // high band and stays hidden while the limiter works with a single band.
    for (const VisibleCase& cCase : std::vector<VisibleCase>{
             {"selected input's fader", 1, 2, 0, cInput2.pcFader, true},
             {"selected input's knee", 1, 2, 0, m_cPanel.m_pcCompFields[2][CWCP::COMP_KNEE], true},
             {"other input's fader", 1, 2, 0, m_cPanel.m_acStrips[3].pcFader, false},
             {"other input's name", 1, 2, 0, m_cPanel.m_acStrips[0].pcLinkedNames, false},
             {"an output's name on the input page", 1, 12, 0, cOutput4.pcLinkedNames, false},
             {"input fader with an output selected", 1, 12, 0, cInput2.pcFader, false},
             {"selected output's name", 2, 12, 0, cOutput4.pcLinkedNames, true},
             {"selected output's limiter", 2, 12, 0, m_cPanel.m_pcLimiterParamText[3][4], true},
             {"high band of a single-band limiter", 2, 12, 0, m_cPanel.m_pcLimiterParamText[9][4], false},
             {"selected output's band mode", 2, 12, 0, m_cPanel.m_pcLimiterBandModeSelector[4], true},
             {"other output's limiter", 2, 12, 0, m_cPanel.m_pcLimiterAutoButton[3], false},
             {"view buttons only on the input page", 2, 12, 0, m_cPanel.m_pcEQViewButton, false},
             {"view button", 1, 0, 0, m_cPanel.m_pcDEQViewButton, true},
             {"routing wizard", 0, 0, 0, m_cPanel.m_pcRoutingWizardButton, true},
             {"Input Proc tab", 0, 0, 0, m_cPanel.m_pcInputProcTab, true},
             {"Input Proc tab locked", 0, 0, ulBit(3), m_cPanel.m_pcInputProcTab, false},
             {"Output Proc tab locked", 64, 0, ulBit(15), m_cPanel.m_pcOutputProcTab, false},
             {"Output Proc tab under bit 3", 4, 0, ulBit(3), m_cPanel.m_pcOutputProcTab, true},
             {"store", 3, 0, 0, cPresets.pcStore, true},
             {"store locked", 3, 0, ulBit(26), cPresets.pcStore, false},
             {"rename locked", 3, 0, ulBit(26), cPresets.pcRename, false},
             {"recall under bit 26", 3, 0, ulBit(26), cPresets.pcRecall, true},
             {"recall locked", 3, 0, ulBit(27), cPresets.pcRecall, false},
             {"reset locked", 3, 0, ulBit(31), cPresets.pcReset, false},
             {"list locked", 3, 0, ulBit(26) | ulBit(27) | ulBit(31), cPresets.pcList, true},
             {"preset list elsewhere", 4, 0, 0, cPresets.pcList, false},
             {"name on the module editor", 45, 0, 0, m_cPanel.m_pcDeviceNameText, true},
             {"ID off the module editor", 45, 0, 0, m_cPanel.m_pcIDButton, false}})
    {
        SCOPED_TRACE(cCase.pchName);
        // The panel and the device are shared by all rows, so the lock of the row before must be
        // lifted first, or it would still apply to rows that ask for none.
        m_cDevice.m_cDeviceInfo.usPinCode = 0;
        if (cCase.ulRestrictions != 0)
            vLock(m_cDevice, cCase.ulRestrictions);
        // The lock is written before these two calls so that they work out what to show with it
        // already in place.
        m_cPanel.vSelectChannel(cCase.ulChannel);
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(cCase.pcControl->bIsVisible(), cCase.bVisible);
    }
}

// Asks the panel which channel's menu belongs to a point; no menu is opened here.
TEST_F(CWuxControlPanelTest, ARightPressOnTheRoutingPageOpensTheMenuOfTheColumnUnderIt)
{
    m_cPanel.vSetPage(CWCP::PAGE_OUTPUT_ROUTING);
    // Columns 51 wide: inputs from x 6, outputs from x 14 past the inputs, 3 in from each side, y 70 to 694.
    struct MenuCase
    {
        CXPPoint cPoint;
        std::optional<uint32_t> oChannel;
    };
    // The points sit on or just beyond the edges. The first column starts at 6 and is 3 in from
    // each side, so x 9 is its first hit and x 8 misses by one. For x 380, (380 - 6) / 51 is a
    // little over 7, which gives input 7. Both y 70 and y 694 still count, while 69 lies above the
    // columns. The point at 415 falls in the gap between inputs and outputs.
    for (const MenuCase& cCase : std::vector<MenuCase>{{{9, 70}, 0u},
                                                       {{380, 694}, 7u},
                                                       {{430, 300}, 8u},
                                                       {{820, 300}, 15u},
                                                       {{8, 300}, std::nullopt},
                                                       {{415, 300}, std::nullopt},
                                                       {{100, 69}, std::nullopt}})
    {
        SCOPED_TRACE(cCase.cPoint.x);
        EXPECT_EQ(m_cPanel.oGetMenuChannel(cCase.cPoint), cCase.oChannel);
    }
    // The same point gave channel 8 on the routing page. The lookup depends on the page shown as
    // well as on the position, so a press elsewhere can't bring up a channel's menu.
    m_cPanel.vSetPage(CWCP::PAGE_SYSTEM);
    EXPECT_EQ(m_cPanel.oGetMenuChannel(CXPPoint{430, 300}), std::nullopt);
}

// Covers the equaliser, source and dynamic-EQ controls, and the lists their selectors offer as
// built and after a refill.
TEST_F(CWuxControlPanelTest, TheProcessingPagesCarryTheirBindingsAndItems)
{
    struct BoundControl
    {
        const char* pchName;
        CBaseControl* pcControl;
        std::array<int32_t, 5> alBinding; // channel, object, parameter, index, sub-index
    };
    // Needed as a signed value because bindings store signed numbers, and used both as the target
    // and, for the source gains, as the index.
    const auto lID = static_cast<int32_t>(m_cDevice.m_ulDeviceID);
    const CWuxEQControls& cInput = m_cPanel.m_acEQ[0];
    const CWuxEQControls& cOutput = m_cPanel.m_acEQ[15];
    using CWCP = CWuxControlPanel;
    // The band's value fields start with index -1, as no band is selected yet. The crossover
    // filters come after the added bands, so without any the high-pass is at index 0 and the
    // low-pass at 1. Commands carry their channel in the object place, except reset, which has it
    // in the index. A source's knob and its gain text share one binding, with the device ID as the
    // index and the source's slot as the sub-index, so both act on the same value.
    for (const BoundControl& cCase : std::vector<BoundControl>{
             {"input graph", m_cPanel.m_pcEQGraph[0], {0, 3, 99, 0, 0}},
             {"input bypass all", cInput.pcBypassAll, {0, -1, 34, 0, 0}},
             {"input reset", m_cPanel.m_pcEQResetButton[0], {-1, 0, 35, 0, 0}},
             {"output reset", m_cPanel.m_pcEQResetButton[15], {-1, 0, 35, 15, 0}},
             {"input remove", cInput.pcRemoveBand, {-1, 0, 39, 0, 0}},
             {"output remove", cOutput.pcRemoveBand, {-1, 15, 39, 0, 0}},
             {"input band gain", cInput.pcBandGain, {0, 3, 1, -1, 0}},
             {"output band Q", cOutput.pcBandQ, {15, 3, 3, -1, 0}},
             {"output band bypass", cOutput.pcBandBypass, {15, 3, 5, 0, 0}},
             {"input high-pass type", cInput.pcHPFType, {0, 3, 4, 0, 0}},
             {"input high-pass bypass", cInput.pcHPFBypass, {0, 3, 5, 0, 0}},
             {"output low-pass frequency", cOutput.pcLPFFrequency, {15, 3, 2, 1, 0}},
             {"output low-pass bypass", cOutput.pcLPFBypass, {15, 3, 5, 1, 0}},
             {"output next", cOutput.pcNextBand, {-1, 15, 61, 0, 0}},
             {"input band number", cInput.pcBandNumber, {-1, 0, 63, 0, 0}},
             {"input 1 add band", cInput.pcAddBand, {-1, 0, 38, 0, 0}},
             {"output 8 add band", cOutput.pcAddBand, {-1, 15, 38, 0, 0}},
             {"input source 1 type", m_cPanel.m_acSources[0][0].pcType, {0, 17, 1, 0, 0}},
             {"output source 4 channel", m_cPanel.m_acSources[15][3].pcChannel, {15, 17, 0, 3, 0}},
             {"output 3 source 4 knob", m_cPanel.m_acSources[10][3].pcGainKnob, {10, 1, 0, lID, 3}},
             {"output 3 source 4 gain", m_cPanel.m_acSources[10][3].pcGain, {10, 1, 0, lID, 3}},
             {"export", m_cPanel.m_pcExportModuleButton, {-1, 0, 42, 0, 0}},
             {"module selector", m_cPanel.m_pcModuleSelector, {-1, 0, 8, 0, 0}},
             {"module output selector", m_cPanel.m_pcModuleOutputSelector, {-1, 0, 10, 0, 0}},
             {"input selector", m_cPanel.m_pcInputSelector, {-1, 0, 9, 0, 0}},
             {"DEQ graph", m_cPanel.m_pcDEQGraph, {0, 6, 5, 0, 0}},
             {"DEQ type", m_cPanel.m_apcDEQControls[CWCP::DEQ_TYPE], {0, 6, 4, -1, 0}},
             {"DEQ ratio", m_cPanel.m_apcDEQControls[CWCP::DEQ_RATIO], {0, 6, 6, -1, 0}},
             {"DEQ mode", m_cPanel.m_apcDEQControls[CWCP::DEQ_MODE], {0, 6, 10, -1, 0}}})
    {
        SCOPED_TRACE(cCase.pchName);
        const CControlBinding& cBound = cCase.pcControl->m_cBinding;
        EXPECT_EQ(cBound.m_lTarget, lID);
        EXPECT_EQ((std::array<int32_t, 5>{cBound.m_lChannel, cBound.m_lObject, cBound.m_lParameter, cBound.m_lIndex,
                                          cBound.m_lSubIndex}),
                  cCase.alBinding);
    }
    // An output can choose one more source type than an input: value 5, which the input list
    // leaves out.
    EXPECT_EQ(m_cPanel.m_acSources[0][0].pcType->m_vItemValue, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_cPanel.m_acSources[8][0].pcType->m_vItemValue, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(m_cPanel.m_acSources[8][0].pcChannel->m_vItemValue.size(), 8u);
    // The dynamic-EQ controls are kept as base pointers in one array, so the cast is needed to
    // reach the list. The mode's values double from 1 to 8 and aren't list positions, so a
    // position can't be used in place of a value.
    EXPECT_EQ(static_cast<CComboBoxControl*>(m_cPanel.m_apcDEQControls[CWCP::DEQ_MODE])->m_vItemValue,
              (std::vector<int32_t>{1, 2, 4, 8}));
    EXPECT_EQ(m_cPanel.m_pcInputSelector->m_vItemValue.back(), 7);
    EXPECT_EQ(m_cPanel.m_acSources[0][0].pcGainKnob->m_lRingWidth, 6);
    EXPECT_EQ(cOutput.pcHPFFrequency->m_ulStyle, 0x2480101u);
    EXPECT_EQ(cInput.pcHPFType->m_ulStyle, 0xa000u);
    EXPECT_EQ(cOutput.pcLPFType->m_ulStyle, 0xc000u);
    // Each graph lists the other graphs of its side; a new input graph holds its high-pass, an output its two
    // crossover filters.
    ASSERT_EQ(m_cPanel.m_pcEQGraph[8]->m_vecOtherGraphs.size(), 7u);
    // Entry 0 is graph 9 because a graph is left out of its own list: seven others for eight
    // outputs.
    EXPECT_EQ(m_cPanel.m_pcEQGraph[8]->m_vecOtherGraphs[0], m_cPanel.m_pcEQGraph[9]);
    EXPECT_EQ(m_cPanel.m_pcEQGraph[0]->ulGetCurveCount(), 1u);
    EXPECT_EQ(m_cPanel.m_pcEQGraph[15]->ulGetCurveCount(), 2u);
    // A network source offers 16 channels, a type the rows lack changes nothing.
    m_cPanel.vFillSourceChannelList(10, 3, 3);
    EXPECT_EQ(m_cPanel.m_acSources[10][3].pcChannel->m_vItemValue.size(), 16u);
    // The arguments are channel, source slot and type. With an unknown type the sixteen entries of
    // the call before must survive, so the selector isn't left empty.
    m_cPanel.vFillSourceChannelList(10, 3, 7);
    EXPECT_EQ(m_cPanel.m_acSources[10][3].pcChannel->m_vItemValue.size(), 16u);
    // Going from 16 entries back to 8 shows that a fill replaces the list and doesn't add to it.
    m_cPanel.vFillSourceChannelList(10, 3, 5);
    EXPECT_EQ(m_cPanel.m_acSources[10][3].pcChannel->m_vItemValue.size(), 8u);
    m_cPanel.vFillModuleList({"Top", "", "", "", "", "Sub", "", ""});
    // The values are the positions of the two named modules in the array, 0 and 5. Numbering the
    // visible entries 0 and 1 instead would make the second one select the wrong module.
    EXPECT_EQ(m_cPanel.m_pcModuleSelector->m_vItemValue, (std::vector<int32_t>{0, 5}));
}

// Follows the indexes and graph curves that shift when bands are added. The crossover filters sit
// behind the added bands, so their index changes with the band count although nobody touched them.
TEST_F(CWuxControlPanelTest, SelectingABandRebindsTheFieldsAndTheCrossoversAfterTheAddedBands)
{
    // The bands have to be in the device's data before the selection, because the crossover
    // indexes expected below are counted from them.
    vAddBands(10, 4);
    m_cPanel.vSelectEQBand(10, 2);
    const CWuxEQControls& cOutput = m_cPanel.m_acEQ[10];
    struct IndexCase
    {
        const char* pchName;
        CBaseControl* pcControl;
        int32_t lIndex;
    };
    // Four bands take indexes 0 to 3, which puts the high-pass at 4 and the low-pass at 5. The
    // band fields take the selected band's own index, 2. The channel must stay 10 throughout, as
    // only the index is meant to move.
    for (const IndexCase& cCase : std::vector<IndexCase>{{"band gain", cOutput.pcBandGain, 2},
                                                         {"band bypass", cOutput.pcBandBypass, 2},
                                                         {"high-pass type", cOutput.pcHPFType, 4},
                                                         {"high-pass frequency", cOutput.pcHPFFrequency, 4},
                                                         {"low-pass type", cOutput.pcLPFType, 5},
                                                         {"low-pass bypass", cOutput.pcLPFBypass, 5}})
    {
        SCOPED_TRACE(cCase.pchName);
        EXPECT_EQ(cCase.pcControl->m_cBinding.m_lIndex, cCase.lIndex);
        EXPECT_EQ(cCase.pcControl->m_cBinding.m_lChannel, 10);
    }
    // Selecting -1 clears the choice and returns the band fields to the index they had when the
    // panel was built.
    m_cPanel.vSelectEQBand(10, -1);
    EXPECT_EQ(cOutput.pcBandQ->m_cBinding.m_lIndex, -1);
    // Rebuilt, an input without bands holds its high-pass; an output with three bands five curves. A band added to
    // an output goes before its crossover curves.
    m_cPanel.vClearEQGraph(0);
    // The filter data and the curves are separate: changing the data draws nothing until the graph
    // is rebuilt or a curve is added for it.
    m_cPanel.vRebuildEQGraph(0);
    EXPECT_EQ(m_cPanel.m_pcEQGraph[0]->ulGetCurveCount(), 1u);
    vAddBands(12, 3);
    m_cPanel.vClearEQGraph(12);
    m_cPanel.vRebuildEQGraph(12);
    // Three bands and the output's two crossover filters make five. The check is fatal because the
    // next steps build on this graph.
    ASSERT_EQ(m_cPanel.m_pcEQGraph[12]->ulGetCurveCount(), 5u);
    // Slots 0 to 2 get the values they already have, so the only real change is the new band in
    // slot 3.
    vAddBands(12, 4);
    // Adds the one curve without a rebuild, which is why its place among the existing curves has
    // to be checked.
    m_cPanel.vAddEQFilterCurve(12, 3);
    ASSERT_EQ(m_cPanel.m_pcEQGraph[12]->ulGetCurveCount(), 6u);
    // Curve 3 must point at the filter of band 3. Had it been appended, it would be curve 5 and
    // curve 3 would still be a crossover filter, so curve numbers and band numbers would no longer
    // agree.
    EXPECT_EQ(m_cPanel.m_pcEQGraph[12]->cGetCurve(3).m_pcBlock, &m_cDevice.m_cProcObjs.m_acOutputs[4].m_acEQ[3]);
    // The dynamic-EQ controls follow the selected input and band; an output's graph has no curves.
    m_cPanel.vSelectChannel(3);
    // Run after the channel is chosen, as the curves are those of the selected input.
    m_cPanel.vReloadDEQGraph();
    EXPECT_EQ(m_cPanel.m_pcDEQGraph->ulGetCurveCount(), 3u);
    m_cPanel.vSelectDEQBand(2);
    EXPECT_EQ(m_cPanel.m_apcDEQControls[CWuxControlPanel::DEQ_THRESHOLD]->m_cBinding.m_lChannel, 3);
    EXPECT_EQ(m_cPanel.m_apcDEQControls[CWuxControlPanel::DEQ_THRESHOLD]->m_cBinding.m_lIndex, 2);
    // The graph shows all the bands at once, so its own binding keeps index 0 when a band is
    // selected; only the band's fields move.
    EXPECT_EQ(m_cPanel.m_pcDEQGraph->m_cBinding.m_lIndex, 0);
    m_cPanel.vSelectChannel(9);
    // Channel 9 is an output, and the reload has to remove the three curves of input 3 as well as
    // find none to add.
    m_cPanel.vReloadDEQGraph();
    EXPECT_EQ(m_cPanel.m_pcDEQGraph->ulGetCurveCount(), 0u);
    // Band 2 was selected on the input. That choice must not outlive the move to an output, where
    // it would name a band that isn't there.
    EXPECT_EQ(m_cPanel.lGetSelectedDEQBand(), -1);
}

// At 840 by 700, from the second pass on: the worked examples and the edge members of the processing pages.
TEST_F(CWuxControlPanelTest, TheProcessingPagesLayOutAtTheConstructedSize)
{
    // The same size as at construction, given again so that the layout runs a second time; the
    // rectangles below are those of this pass.
    m_cPanel.vSetSize(CXPRect{0, 0, 840, 700});
    using CWCP = CWuxControlPanel;
    const CWuxEQControls& cInput = m_cPanel.m_acEQ[0];
    const CWuxEQControls& cOutput = m_cPanel.m_acEQ[15];
    auto fnDEQ = [this](CWCP::EDEQKind eKind) { return m_cPanel.m_apcDEQControls[eKind]; };
    // Controls of different channels share rectangles, as graphs 0 and 15 do, because the selected
    // channel decides which one is shown. The source rows are 46 apart, so the fourth type
    // selector starts at 505 + 3 * 46 = 643. The FIR button runs from 498 to 515, the 17 of the
    // bypass image. The compressor fields are 60 wide and the limiter fields 52, matching the
    // widths checked at construction. The dynamic-EQ graph ends 25 short of the other graphs.
    vExpectPlaced({{"input graph", m_cPanel.m_pcEQGraph[0], {6, 110, 610, 494}},
                   {"output graph", m_cPanel.m_pcEQGraph[15], {6, 110, 610, 494}},
                   {"DEQ graph", m_cPanel.m_pcDEQGraph, {6, 110, 585, 494}},
                   {"compressor graph", m_cPanel.m_pcCompGraph[7], {268, 560, 368, 660}},
                   {"threshold", m_cPanel.m_pcCompFields[7][CWCP::COMP_THRESHOLD], {398, 560, 458, 575}},
                   {"knee", m_cPanel.m_pcCompFields[7][CWCP::COMP_KNEE], {488, 630, 548, 645}},
                   {"input selector", m_cPanel.m_pcInputSelector, {730, 85, 830, 100}},
                   {"module selector", m_cPanel.m_pcModuleSelector, {620, 85, 720, 100}},
                   {"EQ view", m_cPanel.m_pcEQViewButton, {620, 85, 670, 100}},
                   {"DEQ view", m_cPanel.m_pcDEQViewButton, {675, 85, 725, 100}},
                   {"first name", m_cPanel.m_acStrips[0].pcLinkedNames, {16, 71, 266, 110}},
                   {"last name", m_cPanel.m_acStrips[15].pcLinkedNames, {16, 71, 266, 110}},
                   {"input fader", m_cPanel.m_acStrips[0].pcFader, {782, 130, 812, 457}},
                   {"output gain", m_cPanel.m_acStrips[15].pcGain, {771, 457, 823, 472}},
                   {"input meter", m_cPanel.m_acStrips[3].pcLevelMeter, {765, 242, 777, 447}},
                   {"limiter meter", m_cPanel.m_pcLimiterGRMeter[7], {765, 140, 777, 209}},
                   {"input band frequency", cInput.pcBandFrequency, {635, 180, 735, 200}},
                   {"input band Q", cInput.pcBandQ, {635, 260, 735, 280}},
                   {"input high-pass type", cInput.pcHPFType, {655, 555, 715, 615}},
                   {"input reset", m_cPanel.m_pcEQResetButton[0], {678, 360, 692, 377}},
                   {"FIR config", m_cPanel.m_pcFIRConfigButton, {707, 498, 767, 515}},
                   {"output high-pass type", cOutput.pcHPFType, {632, 540, 672, 580}},
                   {"output low-pass type", cOutput.pcLPFType, {698, 540, 738, 580}},
                   {"output high-pass frequency", cOutput.pcHPFFrequency, {627, 605, 677, 620}},
                   {"band mode", m_cPanel.m_pcLimiterBandModeSelector[7], {260, 600, 340, 615}},
                   {"crossover", m_cPanel.m_pcLimiterParamText[0][7], {274, 650, 326, 665}},
                   {"threshold", m_cPanel.m_pcLimiterParamText[1][7], {355, 550, 407, 565}},
                   {"clip release", m_cPanel.m_pcLimiterParamText[8][7], {355, 670, 407, 685}},
                   {"high threshold", m_cPanel.m_pcLimiterParamText[4][7], {452, 550, 504, 565}},
                   {"high clip release", m_cPanel.m_pcLimiterParamText[10][0], {452, 670, 504, 685}},
                   {"export", m_cPanel.m_pcExportModuleButton, {640, 670, 740, 690}},
                   {"first source type", m_cPanel.m_acSources[0][0].pcType, {15, 505, 115, 520}},
                   {"first source channel", m_cPanel.m_acSources[0][0].pcChannel, {15, 526, 115, 541}},
                   {"first source knob", m_cPanel.m_acSources[0][0].pcGainKnob, {130, 506, 164, 540}},
                   {"first source gain", m_cPanel.m_acSources[0][0].pcGain, {176, 518, 228, 533}},
                   {"last source type", m_cPanel.m_acSources[15][3].pcType, {15, 643, 115, 658}},
                   {"DEQ type", fnDEQ(CWCP::DEQ_TYPE), {715, 125, 745, 155}},
                   {"DEQ mode", fnDEQ(CWCP::DEQ_MODE), {625, 180, 745, 195}},
                   {"DEQ Q", fnDEQ(CWCP::DEQ_Q), {690, 275, 745, 290}},
                   {"DEQ bypass", fnDEQ(CWCP::DEQ_BYPASS), {710, 300, 724, 320}},
                   {"DEQ ratio", fnDEQ(CWCP::DEQ_RATIO), {625, 305, 680, 320}},
                   {"DEQ dynamics", fnDEQ(CWCP::DEQ_COMP_GRAPH), {635, 330, 735, 430}}});
}

// Adds the input page's view to the page, channel and lock as a fourth condition, and ends with
// what a lock does to the selection itself.
TEST_F(CWuxControlPanelTest, TheProcessingPagesShowTheSelectedChannelInTheirView)
{
    struct VisibleCase
    {
        const char* pchName;
        uint32_t ulPage;
        // The view matters on the input page; rows for the output page still pass one, so that
        // each row sets the panel's state completely.
        uint32_t ulView;
        uint32_t ulChannel;
        uint32_t ulRestrictions;
        CBaseControl* pcControl;
        bool bVisible;
    };
    using CWCP = CWuxControlPanel;
    const uint32_t EQ = CWCP::VIEW_EQ;
    const uint32_t DEQ = CWCP::VIEW_DEQ;
    // The dynamic-EQ view swaps the graph and the band controls but leaves the high-pass and the
    // sources in place. With an output selected its graph stays while the band fields go, since
    // they have no band to act on. Bit 9 hides the compressor alone and bit 5 the button of the
    // dynamic-EQ view, whereas bit 3 takes away the inputs' controls altogether. The FIR icon is
    // indexed per output, so channel 12 is entry 4.
    for (const VisibleCase& cCase : std::vector<VisibleCase>{
             {"input graph", 1, EQ, 2, 0, m_cPanel.m_pcEQGraph[2], true},
             {"other input's graph", 1, EQ, 2, 0, m_cPanel.m_pcEQGraph[3], false},
             {"add band of input 3", 1, EQ, 2, 0, m_cPanel.m_acEQ[2].pcAddBand, true},
             {"add band of input 4", 1, EQ, 2, 0, m_cPanel.m_acEQ[3].pcAddBand, false},
             {"DEQ graph in the EQ view", 1, EQ, 2, 0, m_cPanel.m_pcDEQGraph, false},
             {"input graph in the DEQ view", 1, DEQ, 2, 0, m_cPanel.m_pcEQGraph[2], false},
             {"add band in the DEQ view", 1, DEQ, 2, 0, m_cPanel.m_acEQ[2].pcAddBand, false},
             {"high-pass in the DEQ view", 1, DEQ, 2, 0, m_cPanel.m_acEQ[2].pcHPFFrequency, true},
             {"source in the DEQ view", 1, DEQ, 2, 0, m_cPanel.m_acSources[2][3].pcGain, true},
             {"DEQ band in the DEQ view", 1, DEQ, 2, 0, m_cPanel.m_apcDEQControls[CWCP::DEQ_Q], true},
             {"DEQ graph with an output", 1, DEQ, 9, 0, m_cPanel.m_pcDEQGraph, true},
             {"DEQ band with an output", 1, DEQ, 9, 0, m_cPanel.m_apcDEQControls[CWCP::DEQ_Q], false},
             {"compressor locked", 1, EQ, 2, ulBit(9), m_cPanel.m_pcCompGraph[2], false},
             {"fader under the compressor lock", 1, EQ, 2, ulBit(9), m_cPanel.m_acStrips[2].pcFader, true},
             {"DEQ view locked", 1, EQ, 2, ulBit(5), m_cPanel.m_pcDEQViewButton, false},
             {"inputs locked", 1, EQ, 2, ulBit(3), m_cPanel.m_acStrips[2].pcFader, false},
             {"input selector", 1, DEQ, 2, 0, m_cPanel.m_pcInputSelector, true},
             {"output graph", 2, EQ, 12, 0, m_cPanel.m_pcEQGraph[12], true},
             {"output source", 2, EQ, 12, 0, m_cPanel.m_acSources[12][0].pcType, true},
             {"other output's low-pass", 2, EQ, 12, 0, m_cPanel.m_acEQ[13].pcLPFType, false},
             {"FIR icon without FIR", 2, EQ, 12, 0, m_cPanel.m_pcFIRIcon[4], false},
             {"module selector", 2, EQ, 12, 0, m_cPanel.m_pcModuleSelector, true},
             {"FIR config off by preference", 2, EQ, 12, 0, m_cPanel.m_pcFIRConfigButton, false},
             {"input graph on the output page", 2, EQ, 2, 0, m_cPanel.m_pcEQGraph[2], false}})
    {
        SCOPED_TRACE(cCase.pchName);
        // Lifts the lock of the row before, which would otherwise still hide controls in rows that
        // ask for none.
        m_cDevice.m_cDeviceInfo.usPinCode = 0;
        if (cCase.ulRestrictions != 0)
            vLock(m_cDevice, cCase.ulRestrictions);
        // Channel, view and page are all set again in each row, because the panel keeps whatever
        // the previous row left. They follow the lock so that it is in force when the controls are
        // shown or hidden.
        m_cPanel.vSelectChannel(cCase.ulChannel);
        m_cPanel.vSetInputPageView(cCase.ulView);
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_EQ(cCase.pcControl->bIsVisible(), cCase.bVisible);
    }
    // A lock that forbids the inputs leaves the first output selected.
    EXPECT_EQ(m_cPanel.ulGetSelectedChannel(), 2u);
    vLock(m_cDevice, ulBit(3));
    // Writing the lock doesn't move the selection; showing the page does. Input 2 was still
    // selected until here, and the choice passes to channel 8, the first one after the eight
    // inputs.
    m_cPanel.vSetPage(CWCP::PAGE_INPUT_PROC);
    EXPECT_EQ(m_cPanel.ulGetSelectedChannel(), 8u);
}
