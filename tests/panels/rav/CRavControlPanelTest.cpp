/*
 * Checks the Rav control panel against a device made by the shared fixture: its layout,
 * visibility, tab order, painting, context menus and the calls that reach it from another thread.
 * Most tests change the device's records or the panel's page, view or channel, then read the
 * controls' public fields or a recording graphics context. Visibility is worked out when a page is
 * set, so tests call vSetPage again after changing a record directly. Work the device hands to the
 * main thread shows only after the services' queue has run. The channels count through both
 * groups: 0 to 3 are the inputs A to D, 4 to 11 the outputs 1 to 8.
 */
#include "panels/rav/CRavControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CComboBoxControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CMeterControl.h"
#include "controls/CPEQControl.h"
#include "controls/CRavPresetControl.h"
#include "controls/CResponseCurve.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CClipboardRecords.h"
#include "core/CoreMethods.h"
#include "devices/CommsMessageIDs.h"
#include "devices/rav/RavDeviceFixture.h"
#include "drawing/InputCodes.h"
#include "panels/EditorPanelChecks.h"
#include "support/CRecordingGraphicsContext.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace
{
// Asking for the panel also builds it if the device has none yet, so the moment of this call
// matters to the tests that count panels or compare early and late ones.
CRavControlPanel& cPanelOf(CRavDevice& cDevice)
{
    // The cast is unchecked and holds only because a CRavDevice makes a CRavControlPanel.
    return static_cast<CRavControlPanel&>(*cDevice.pcGetControlPanel());
}

// The unit's device information answer carrying the record.
ByteVector vecDeviceInfoAnswer(const RavDeviceInfo& cInfo)
{
    // The bytes before the record stay zero, as the vector clears them. Only the part from
    // DEVICE_INFO_OFFSET on carries data.
    ByteVector vecAnswer(CRavDevice::DEVICE_INFO_OFFSET + sizeof(cInfo));
    std::memcpy(vecAnswer.data() + CRavDevice::DEVICE_INFO_OFFSET, &cInfo, sizeof(cInfo));
    return vecAnswer;
}

// Gives each test one device whose panel is already built with its pictures present. Tests that
// need a panel without pictures, or need to choose when it is built, use CRavDeviceFixture
// directly.
class CRavControlPanelTest : public CRavDeviceFixture
{
protected:
    // The shared pictures at the sizes of the resources, before the first panel loads them.
    bool bAddImages()
    {
        // The sizes matter to the layout tests: the fader is as wide as its 30 pixel knob, and a
        // 200 by 50 logo drawn 100 wide comes out 25 high.
        return bAddNamedImages(
            m_cServices, {{"FaderKnobBlue", 30, 20},    {"FaderKnobRed", 30, 20},      {"MuteButtonOn", 52, 15},
                          {"MuteButtonOff", 52, 15},    {"PhaseButtonOn", 52, 15},     {"PhaseButtonOff", 52, 15},
                          {"RoutingButtonOn", 24, 24},  {"RoutingButtonOff", 24, 24},  {"KobLogoSmall", 200, 50},
                          {"QovLogo", 420, 160},        {"BrellinOneLogo", 400, 50},   {"OskerLogoSmall", 200, 50},
                          {"NuvLogoSmall", 200, 50},    {"TandrelLogoSmall", 120, 30}, {"FumLogoSmall", 200, 50},
                          {"MappelLogoSmall", 200, 50}, {"YodLogoSmall", 200, 50},     {"TinyKnob", 20, 20},
                          {"AutoButtonOff", 52, 15},    {"AutoButtonOn", 52, 15},      {"BypassButtonOff", 15, 15},
                          {"BypassButtonOn", 15, 15},   {"QovButtonOn", 50, 20},       {"FileOpenIcon", 36, 36},
                          {"FileSaveIcon", 36, 36},     {"WarningIcon", 12, 12}});
    }

    // These three members depend on their order of declaration, which is the order they are
    // initialised in. The images have to be registered before cPanelOf builds the first panel, and
    // the panel needs the device. Moving m_bImages down would give a panel with empty pictures.
    const bool m_bImages = bAddImages();
    CRavDevice& m_cDevice = cAddRav();
    CRavControlPanel& m_cPanel = cPanelOf(m_cDevice);

    // The texts the background paints for the dirty rectangle.
    std::vector<std::string> vecBackgroundTexts(const CXPRect& cDirty)
    {
        // Calls vDrawPanel rather than vDraw, so that the captions of the background are collected
        // apart from the texts of the controls.
        CRecordingGraphicsContext cContext;
        m_cPanel.vDrawPanel(cContext, cDirty);
        std::vector<std::string> vecTexts;
        // Rotated captions count as well. The texts keep the order they were painted in, and
        // repeats are kept.
        for (const CRecordedCall& cCall : cContext.vecCalls())
            if (cCall.strName == "text" || cCall.strName == "rotatedText")
                vecTexts.push_back(cCall.strText);
        return vecTexts;
    }
};

} // namespace

TEST_F(CRavControlPanelTest, PanelsShareOneImageSetThatTheLastOneFrees)
{
    // The one panel is the fixture's own, built while its members were initialised.
    ASSERT_EQ(CRavControlPanel::ulGetLivePanelCount(), 1u);
    const CXPImage* pcKnob = CRavControlPanel::pcGetSharedImage(CRavControlPanel::IMAGE_FADER_KNOB_BLUE);
    ASSERT_NE(pcKnob, nullptr);
    EXPECT_EQ(pcKnob->ulGetWidth(), 30u);
    for (uint32_t ulImage = 0; ulImage < CRavControlPanel::SHARED_IMAGE_COUNT; ++ulImage)
    {
        // Names the image index in the output when one of the checks in the loop fails.
        SCOPED_TRACE(ulImage);
        const CXPImage* pcImage =
            CRavControlPanel::pcGetSharedImage(static_cast<CRavControlPanel::ESharedImage>(ulImage));
        // A missing resource still yields an image object, with a width of 0, so the pointer alone
        // doesn't prove that the picture was found. The width check after this does.
        ASSERT_NE(pcImage, nullptr);
        EXPECT_GT(pcImage->ulGetWidth(), 0u) << "missing resource " << pcImage->strGetName().pchGetBytes();
    }
    {
        // Constructing a device builds no panel: the count stays at 1 until the panel is asked for
        // and then becomes 2. The inner scope ends the second device's life before the last two
        // checks.
        CRavDevice cSecond(&m_cCore, 202, 900, "Second", MACAddress{});
        EXPECT_EQ(CRavControlPanel::ulGetLivePanelCount(), 1u);
        cSecond.pcGetControlPanel();
        EXPECT_EQ(CRavControlPanel::ulGetLivePanelCount(), 2u);
        // The same pointer as before shows that the second panel shares the loaded image and
        // doesn't load its own.
        EXPECT_EQ(CRavControlPanel::pcGetSharedImage(CRavControlPanel::IMAGE_FADER_KNOB_BLUE), pcKnob);
    }
    // The second panel went with its device. The first one still counts, so the shared image must
    // still be the same object.
    EXPECT_EQ(CRavControlPanel::ulGetLivePanelCount(), 1u);
    EXPECT_EQ(CRavControlPanel::pcGetSharedImage(CRavControlPanel::IMAGE_FADER_KNOB_BLUE), pcKnob);
}

// Without its pictures the panel lays out and draws: a missing logo takes no height and divides by nothing.
TEST_F(CRavDeviceFixture, ARavPanelWithoutItsPicturesStillLaysOutAndDraws)
{
    // This fixture registers no pictures, so the panel is built with images of width 0.
    CRavControlPanel& cPanel = cPanelOf(cAddRav());
    ASSERT_EQ(CRavControlPanel::pcGetSharedImage(CRavControlPanel::IMAGE_KOB_LOGO)->ulGetWidth(), 0u);
    // The logo keeps its width of 100, from 6 to 106, but gets no height. With a 200 by 50 picture
    // the same rectangle ends at 25.
    EXPECT_EQ(cPanel.m_pcLogoImage->m_cRect, (CXPRect{6, 0, 106, 0}));
    // The fader takes its width from the knob picture, so without one its left and right edges
    // meet.
    EXPECT_EQ(cPanel.m_pcGainFader[0]->m_cRect.right - cPanel.m_pcGainFader[0]->m_cRect.left, 0);
    for (uint32_t ulPage = 0; ulPage < CRavControlPanel::NUM_PAGES; ++ulPage)
    {
        // Each page is drawn in turn, since the pages lay out and show different controls. One
        // filled rectangle is enough to show that the background was painted.
        cPanel.vSetPage(ulPage);
        CRecordingGraphicsContext cContext;
        cPanel.vDraw(cContext, CXPRect{0, 0, 840, 700});
        EXPECT_GT(cContext.ulCountNamed("fillRect"), 0u);
    }
}

TEST_F(CRavControlPanelTest, TitleColoursAndCaptionsFollowTheTypeCode)
{
    // One type code with the texts and colours expected for it. A null caption means that the
    // panel has no channel select buttons at all.
    struct TitleCase
    {
        uint32_t ulType;
        const char* pchTitle;
        uint32_t ulBrand;
        uint32_t ulBackground;
        const char* pchLastSelectCaption;
    };
    // Type 201 has a background that differs from its brand colour, while 202 uses one colour for
    // both. Type 203 gets the bare device name as its title, the colours of 202 and no select
    // buttons.
    for (const TitleCase& cCase : std::vector<TitleCase>{{201, "Kob Rav 201 - Desk", 0xFF009CBE, 0xFF606060, "8"},
                                                         {202, "Qov Rav 202 - Desk", 0xFF811B50, 0xFF811B50, "8"},
                                                         {224, "Yod Rav 224 - Desk", 0xFFB00000, 0xFF202020, "8"},
                                                         {203, "Desk", 0xFF811B50, 0xFF811B50, nullptr}})
    {
        SCOPED_TRACE(cCase.ulType);
        // The device lives for one pass of the loop, and its panel with it, so no case sees the
        // panel of the one before.
        CRavDevice cDevice(&m_cCore, cCase.ulType, 900, "Desk", MACAddress{});
        CRavControlPanel& cPanel = cPanelOf(cDevice);
        EXPECT_EQ(cPanel.strGetTitle(), cCase.pchTitle);
        EXPECT_EQ(cPanel.ulGetBrandColour(), cCase.ulBrand);
        EXPECT_EQ(cPanel.ulGetBackgroundColour(), cCase.ulBackground);
        // The pointer has to be tested before the caption is read, as the buttons are null for
        // such a type. Index 11 is the last output, captioned "8".
        if (cCase.pchLastSelectCaption == nullptr)
            EXPECT_EQ(cPanel.m_pcChannelSelectButton[0], nullptr);
        else
            EXPECT_EQ(cPanel.m_pcChannelSelectButton[11]->m_strText, cCase.pchLastSelectCaption);
    }
    EXPECT_EQ(m_cPanel.m_pcChannelSelectButton[0]->m_strText, "A");
}

TEST_F(CRavControlPanelTest, TabOrderFollowsThePageTheViewAndTheSelectedChannel)
{
    // A reference to the panel's own list, not a copy. The checks further down read it again after
    // each page change and expect it to have followed.
    const std::vector<CBaseControl*>& cOrder = m_cPanel.cGetTabOrder();
    // On the main page in routing view come 4 compressor thresholds, then 4 x 8 = 32 crosspoint
    // gains, then 36 fields of the strips. The size is asserted because the lines after it index
    // into the list.
    ASSERT_EQ(cOrder.size(), 4u + 32u + 36u);
    EXPECT_EQ(cOrder[0], m_cPanel.m_pcCompThresholdText[0]);
    EXPECT_EQ(cOrder[3], m_cPanel.m_pcCompThresholdText[3]);
    // The crosspoints follow the thresholds input by input: index 4 is A to 1, index 5 is A to 2.
    // They fill 4 to 35, so the first delay field is at 36.
    EXPECT_EQ(cOrder[4], m_cPanel.m_pcCrosspointGainText[0][0]);
    EXPECT_EQ(cOrder[5], m_cPanel.m_pcCrosspointGainText[0][1]);
    EXPECT_EQ(cOrder[36], m_cPanel.m_pcDelayText[0]);
    EXPECT_EQ(cOrder.back(), m_cPanel.m_pcChannelNameText[11]);

    // The view is set first and the page after it, so that the page is put together again for the
    // new view. The 8 limiter thresholds then stand where the 32 crosspoint gains were.
    m_cPanel.vSetMainPageView(CRavControlPanel::VIEW_LIMITERS);
    m_cPanel.vSetPage(CRavControlPanel::PAGE_MAIN);
    ASSERT_EQ(cOrder.size(), 4u + 8u + 36u);
    EXPECT_EQ(cOrder[4], m_cPanel.m_pcLimiterThresholdText[0]);

    // The count and the first control expected on a page with a given channel selected. A null
    // first control goes with an empty list, where there is no element 0 to read.
    struct PageCase
    {
        uint32_t ulPage;
        uint32_t ulChannel;
        size_t ulCount;
        CBaseControl* pcFirst;
    };
    // The EQ page lists only the fields of the selected channel. Channel 9 is an output, so its
    // controls are indexed from the first output: 9 - 4 = 5. Pages 2 to 4 have no tab order, and
    // page 5 starts at the limiter thresholds because it has no compressor fields.
    for (const PageCase& cCase : std::vector<PageCase>{{1, 2, 1 + 18, m_cPanel.m_pcInputHPFFreqText[2]},
                                                       {1, 9, 1 + 24 + 1, m_cPanel.m_pcOutputHPFFreqText[5]},
                                                       {2, 0, 0, nullptr},
                                                       {3, 0, 0, nullptr},
                                                       {4, 0, 0, nullptr},
                                                       {5, 0, 8 + 36, m_cPanel.m_pcLimiterThresholdText[0]}})
    {
        SCOPED_TRACE(cCase.ulPage);
        m_cPanel.vSelectChannel(cCase.ulChannel);
        m_cPanel.vSetPage(cCase.ulPage);
        ASSERT_EQ(cOrder.size(), cCase.ulCount);
        if (cCase.pcFirst != nullptr)
        {
            EXPECT_EQ(cOrder[0], cCase.pcFirst);
        }
    }
}

TEST_F(CRavControlPanelTest, TheHeaderAndTheStripsStandWhereTheLayoutPutsThem)
{
    ASSERT_EQ(m_cPanel.lGetWidth(), 840);
    CRavControlPanel& c = m_cPanel;
    // Rectangles are left, top, right, bottom. The values follow regular steps: select buttons are
    // 30 apart with 10 more before the outputs, so button 1 is at 469 + 4 x 30 + 10 = 599.
    // Crosspoint rows are 66 apart, which puts knob D-1 at 90 + 3 x 66 = 288.
    vExpectPlaced({{"logo", c.m_pcLogoImage, {6, 0, 106, 25}},
                   {"name", c.m_pcDeviceNameText, {111, 4, 779, 29}},
                   {"ID", c.m_pcIDButton, {784, 4, 834, 24}},
                   {"Routing", c.m_pcRoutingViewButton, {113, 31, 163, 51}},
                   {"Limiters", c.m_pcLimitersViewButton, {168, 31, 218, 51}},
                   {"EQ", c.m_pcEQTabButton, {223, 31, 273, 51}},
                   {"Presets (no DEQ at 96 kHz)", c.m_pcPresetsTabButton, {278, 31, 328, 51}},
                   {"Monitor", c.m_pcMonitorTabButton, {388, 31, 438, 51}},
                   {"Routing Wizard", c.m_pcRoutingWizardButton, {732, 31, 832, 46}},
                   {"preset name", c.m_pcPresetNameText, {443, 46, 832, 61}},
                   {"routing mode", c.m_pcRoutingModeText, {443, 31, 730, 46}},
                   {"select A", c.m_pcChannelSelectButton[0], {469, 71, 494, 91}},
                   {"select D", c.m_pcChannelSelectButton[3], {559, 71, 584, 91}},
                   {"select 1", c.m_pcChannelSelectButton[4], {599, 71, 624, 91}},
                   {"select 8", c.m_pcChannelSelectButton[11], {809, 71, 834, 91}},
                   {"names A", c.m_pcLinkedNamesText[0], {16, 68, 449, 94}},
                   {"mute A", c.m_pcMuteButton[0], {15, 660, 67, 675}},
                   {"short name A", c.m_pcChannelNameText[0], {11, 679, 71, 694}},
                   {"gain A", c.m_pcGainText[0], {14, 641, 66, 656}},
                   {"compressor A", c.m_pcCompGraph[0], {16, 100, 64, 148}},
                   {"threshold A", c.m_pcCompThresholdText[0], {14, 176, 66, 191}},
                   {"knee A", c.m_pcCompKneeText[0], {14, 316, 66, 331}},
                   {"thumbnail A", c.m_pcEQThumbnailButton[0], {15, 358, 65, 388}},
                   {"polarity A", c.m_pcPhaseButton[0], {14, 394, 66, 409}},
                   {"delay A", c.m_pcDelayText[0], {11, 424, 71, 439}},
                   {"fader A", c.m_pcGainFader[0], {25, 444, 55, 636}},
                   {"meter A", c.m_pcMeter[0], {9, 511, 21, 626}},
                   {"knob A-1", c.m_pcCrosspointKnob[0][0], {303, 90, 337, 124}},
                   {"gain A-1", c.m_pcCrosspointGainText[0][0], {294, 134, 346, 149}},
                   {"knob D-1", c.m_pcCrosspointKnob[3][0], {303, 288, 337, 322}},
                   {"thumbnail 1", c.m_pcEQThumbnailButton[4], {295, 362, 345, 392}},
                   {"Auto 1", c.m_pcLimiterAutoButton[0], {294, 110, 346, 125}},
                   {"limiter 1", c.m_pcLimiterThresholdText[0], {294, 155, 346, 170}}});

    // The Monitor page lifts the thumbnails, the faders and the limiter threshold; the main page puts them back.
    m_cPanel.vSetPage(CRavControlPanel::PAGE_MONITOR);
    // The fader grows upwards: its top goes from 444 to 301 while its bottom stays at 636.
    vExpectPlaced({{"thumbnail A", c.m_pcEQThumbnailButton[0], {15, 140, 65, 170}},
                   {"fader A", c.m_pcGainFader[0], {25, 301, 55, 636}},
                   {"limiter 1", c.m_pcLimiterThresholdText[0], {294, 110, 346, 125}}});
    m_cPanel.vSetPage(CRavControlPanel::PAGE_MAIN);
    // Proves that the move can be undone, as the same control objects serve both pages.
    vExpectPlaced({{"fader A", c.m_pcGainFader[0], {25, 444, 55, 636}}});
}

TEST_F(CRavControlPanelTest, TheEditingPagesStandWhereTheLayoutPutsThem)
{
    CRavControlPanel& c = m_cPanel;
    // The first index picks the input or the output set, the second the band. One set serves every
    // channel of its group, so these positions need no channel.
    const CRavControlPanel::DEQBandControls& cBand = c.m_cDEQSets[0][0];
    // Inputs and outputs lay out their bands differently: a gain field is 88 wide for an input,
    // 139 to 227, and 52 wide for an output, 103 to 155. The EQ graphs and the DEQ graph share one
    // rectangle, since they are on different pages.
    vExpectPlaced({{"HPF type A", c.m_pcInputHPFTypeButton[0], {35, 570, 95, 630}},
                   {"HPF frequency A", c.m_pcInputHPFFreqText[0], {21, 645, 109, 660}},
                   {"band 1 type A", c.m_pcInputEQTypeButton[0][0], {168, 540, 198, 570}},
                   {"band 1 gain A", c.m_pcInputEQGainText[0][0], {139, 585, 227, 600}},
                   {"band 1 Q A", c.m_pcInputEQQText[0][0], {139, 615, 227, 630}},
                   {"EQ graph A", c.m_pcPEQGraph[0], {6, 110, 834, 494}},
                   {"Force Flat A", c.m_pcForceFlatButton[0], {12, 498, 27, 513}},
                   {"Bypass All A", c.m_pcInputEQBypassAllButton[0], {813, 498, 828, 513}},
                   {"LPF type 1", c.m_pcOutputLPFTypeButton[0], {755, 570, 815, 630}},
                   {"band 1 gain 1", c.m_pcOutputEQGainText[0][0], {103, 585, 155, 600}},
                   {"DEQ graph", c.m_pcDEQGraph, {6, 110, 834, 494}},
                   {"DEQ compressor", cBand.pcCompGraph, {306, 585, 396, 675}},
                   {"DEQ threshold", cBand.pcThreshold, {26, 585, 154, 600}},
                   {"DEQ ratio", cBand.pcRatio, {26, 660, 154, 675}},
                   {"DEQ gain", cBand.pcGain, {166, 585, 294, 600}},
                   {"DEQ mode", cBand.pcMode, {32, 555, 146, 570}},
                   {"DEQ type, band 2", c.m_cDEQSets[0][1].pcType, {776, 545, 806, 575}},
                   {"Lock", c.m_pcLockButton, {16, 215, 136, 230}},
                   {"Switch Sample Rate", c.m_pcSwitchSampleRateButton, {16, 240, 136, 255}},
                   {"Upgrade Firmware", c.m_pcUpgradeFirmwareButton, {16, 265, 136, 280}},
                   {"mode A&B", c.m_pcIOModeCombo[0], {106, 360, 206, 375}},
                   {"mode C&D", c.m_pcIOModeCombo[1], {106, 390, 206, 405}},
                   {"Store", c.m_pcStorePresetButton, {12, 100, 72, 120}},
                   {"Rename", c.m_pcRenamePresetButton, {172, 100, 232, 120}},
                   {"Delete", c.m_pcDeletePresetButton, {252, 100, 312, 120}},
                   {"preset list", c.m_pcPresetList, {12, 200, 312, 680}},
                   {"save preset file", c.m_pcSavePresetFileButton, {418, 100, 454, 136}},
                   {"reset", c.m_pcResetSettingsButton, {530, 100, 730, 130}},
                   {"load library", c.m_pcLoadLibraryButton, {474, 186, 510, 222}}});
}

TEST_F(CRavControlPanelTest, ViewBitsOfARestrictedPanelHideTheirControls)
{
    // One lock flag, the page to look at, a control the flag has to hide and another it has to
    // leave alone. The second one catches a flag that hides too much.
    struct BitCase
    {
        uint32_t ulBit;
        uint32_t ulPage;
        CBaseControl* pcHidden;
        CBaseControl* pcStillShown;
    };
    CRavControlPanel& c = m_cPanel;
    // Inputs and outputs have flags of their own: bit 1 hides the fader of input A but not that of
    // output 1. A flag can also act on more than one page: bit 3 hides the input EQ thumbnails on
    // the main page and the input select buttons on the EQ page.
    for (const BitCase& cCase :
         std::vector<BitCase>{{1, 0, c.m_pcGainFader[0], c.m_pcGainFader[4]},
                              {1, 5, c.m_pcMuteButton[1], c.m_pcPhaseButton[1]},
                              {3, 0, c.m_pcEQThumbnailButton[0], c.m_pcEQTabButton},
                              {7, 0, c.m_pcDelayText[2], c.m_pcDelayText[5]},
                              {9, 0, c.m_pcCompKneeText[3], c.m_pcCompGraph[3]},
                              {11, 0, c.m_pcCrosspointKnob[2][3], c.m_pcRoutingViewButton},
                              {13, 0, c.m_pcGainText[7], c.m_pcGainText[0]},
                              {15, 5, c.m_pcEQThumbnailButton[9], c.m_pcEQThumbnailButton[1]},
                              {19, 0, c.m_pcDelayText[11], c.m_pcMeter[11]},
                              {21, 0, c.m_pcLimitersViewButton, c.m_pcRoutingViewButton},
                              {21, 5, c.m_pcLimiterThresholdText[2], c.m_pcMonitorGRMeter[2]},
                              {22, 0, c.m_pcPhaseButton[0], c.m_pcMuteButton[0]},
                              {23, 5, c.m_pcPhaseButton[6], c.m_pcPhaseButton[2]},
                              {25, 0, c.m_pcMuteButton[8], c.m_pcMuteButton[3]},
                              {26, 3, c.m_pcRenamePresetButton, c.m_pcRecallPresetButton},
                              {27, 3, c.m_pcRecallPresetButton, c.m_pcStorePresetButton},
                              {28, 0, c.m_pcRoutingWizardButton, c.m_pcIDButton},
                              {29, 4, c.m_pcSwitchSampleRateButton, c.m_pcLockButton},
                              {30, 4, c.m_pcIOModeCombo[4], c.m_pcLockButton},
                              {31, 3, c.m_pcResetSettingsButton, c.m_pcPresetList},
                              {3, 1, c.m_pcChannelSelectButton[2], c.m_pcChannelSelectButton[4]},
                              {17, 2, c.m_pcChannelSelectButton[5], c.m_pcChannelSelectButton[0]}})
    {
        SCOPED_TRACE(testing::Message() << "bit " << cCase.ulBit << " page " << cCase.ulPage);
        // Sets a single flag, so whatever disappears is due to that bit alone: bit 3 gives the
        // mask 8.
        vRestrict(m_cDevice, 1u << cCase.ulBit);
        // With the same flags but another lock mode the control must stay visible. This also
        // proves that the control belongs to the page, without which the later check for hidden
        // would mean nothing.
        m_cDevice.m_cDeviceInfo.usLockMode = 0;
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_TRUE(cCase.pcHidden->bIsVisible()) << "a panel locked without the restricted mode shows everything";
        m_cDevice.m_cDeviceInfo.usLockMode = RavDeviceInfo::LOCK_MODE_RESTRICTED_PANEL;
        // Changing the record alone doesn't touch the controls. Setting the same page again makes
        // the panel apply the flags.
        m_cPanel.vSetPage(cCase.ulPage);
        EXPECT_FALSE(cCase.pcHidden->bIsVisible());
        EXPECT_TRUE(cCase.pcStillShown->bIsVisible());
        // Takes the lock off before the next case starts.
        m_cDevice.m_cDeviceInfo.usLockCode = 0;
    }
}

TEST_F(CRavControlPanelTest, PagesShowTheirOwnGroupAndTheSelectedChannelOnly)
{
    CRavControlPanel& c = m_cPanel;
    // Routing view in mix-matrix mode: knobs and fields; another mode: route buttons; limiter view: neither.
    EXPECT_TRUE(c.m_pcCrosspointKnob[1][2]->bIsVisible());
    // The knob and the route button for B to 3 are separate controls for the same crosspoint, and
    // the routing mode decides which of them is shown.
    EXPECT_FALSE(c.m_pcCrosspointRouteButton[1][2]->bIsVisible());
    EXPECT_FALSE(c.m_pcLimiterAutoButton[0]->bIsVisible());
    // Written straight into the device's memory, which tells the panel nothing, so the page has to
    // be set again before the checks.
    m_cDevice.m_cMemoryInfo.ucRoutingMode = 3;
    c.vSetPage(CRavControlPanel::PAGE_MAIN);
    EXPECT_FALSE(c.m_pcCrosspointKnob[1][2]->bIsVisible());
    EXPECT_TRUE(c.m_pcCrosspointRouteButton[1][2]->bIsVisible());
    // In limiter view the route buttons go although the routing mode still calls for them: the
    // view decides first, the mode only within the routing view.
    c.vSetMainPageView(CRavControlPanel::VIEW_LIMITERS);
    c.vSetPage(CRavControlPanel::PAGE_MAIN);
    EXPECT_FALSE(c.m_pcCrosspointRouteButton[1][2]->bIsVisible());
    EXPECT_TRUE(c.m_pcLimiterParam2Text[0]->bIsVisible());
    EXPECT_FALSE(c.m_pcLimiterParam3Text[0]->bIsVisible()) << "parameters 3 and 4 need 48 kHz";

    // Channel 6 is output 3. Its graph and its name field are shown and those of its neighbour 5
    // are not, while the faders stay off this page even for the selected channel.
    c.vSelectChannel(6);
    c.vSetPage(CRavControlPanel::PAGE_EQ);
    EXPECT_TRUE(c.m_pcPEQGraph[6]->bIsVisible());
    EXPECT_FALSE(c.m_pcPEQGraph[5]->bIsVisible());
    EXPECT_TRUE(c.m_pcLinkedNamesText[6]->bIsVisible());
    EXPECT_FALSE(c.m_pcLinkedNamesText[5]->bIsVisible());
    EXPECT_FALSE(c.m_pcGainFader[6]->bIsVisible());
    for (CBaseControl* pcShared : std::initializer_list<CBaseControl*>{
             c.m_pcIDButton, c.m_pcRoutingViewButton, c.m_pcPresetNameText, c.m_pcLogoImage, c.m_pcShowGlobalEQButton})
        EXPECT_TRUE(pcShared->bIsVisible());
    EXPECT_FALSE(c.m_pcRoutingWizardButton->bIsVisible());
    // Compares addresses: the list handed out has to be the page's own object, not one with equal
    // contents.
    EXPECT_EQ(c.pcGetControlList(), &c.cGetPageControls(CRavControlPanel::PAGE_EQ));

    // The DEQ page rebinds its one set of band controls to the selected channel and shows the output set.
    c.vSetPage(CRavControlPanel::PAGE_DEQ);
    // Selecting a channel rebinds the controls at once, without the page being set again. Both
    // sets follow the selection, including the input set that channel 6 doesn't use.
    c.vSelectChannel(6);
    EXPECT_EQ(c.m_pcDEQGraph->m_cBinding.m_lChannel, 6);
    EXPECT_EQ(c.m_cDEQSets[0][1].pcRatio->m_cBinding.m_lChannel, 6);
    EXPECT_EQ(c.m_cDEQSets[1][1].pcMode->m_cBinding.m_lChannel, 6);
    // The index in the binding is the band, so it has to keep its value of 1 when the channel
    // changes.
    EXPECT_EQ(c.m_cDEQSets[1][1].pcMode->m_cBinding.m_lIndex, 1);
    // The page is set again so that the choice between the input and the output set is made for
    // channel 6. As an output it needs set 1.
    c.vSetPage(CRavControlPanel::PAGE_DEQ);
    EXPECT_TRUE(c.m_cDEQSets[1][0].pcGain->bIsVisible());
    EXPECT_FALSE(c.m_cDEQSets[0][0].pcGain->bIsVisible());

    // A channel the device lacks, named by a click, an undo step or a link re-send, selects nothing.
    c.vSelectChannel(12);
    // The channels run from 0 to 11, so 12 is the first number past the end and this is the
    // largest an unsigned value can hold. Neither may move the selection or the DEQ graph's
    // binding away from 6.
    c.vSelectChannel(0xFFFFFFFF);
    EXPECT_EQ(c.ulGetSelectedChannel(), 6u);
    EXPECT_EQ(c.m_pcDEQGraph->m_cBinding.m_lChannel, 6);
}

TEST_F(CRavControlPanelTest, TheSampleRateDecidesThe48dBTypesAndTheDEQTab)
{
    CRavControlPanel& c = m_cPanel;
    // The fixture's device starts at 96 kHz, where the DEQ tab isn't offered.
    ASSERT_FALSE(c.m_pcDEQTabButton->bIsVisible());
    // Kept for comparison, because the input filter's choice of types must not depend on the rate.
    const size_t ulInputTypes = c.m_pcInputHPFTypeButton[0]->cGetEntries().size();
    // The device's record and the panel are told separately, and the test keeps the two in step.
    m_cDevice.m_cDeviceInfo.ulSampleRate = 48000;
    c.vSetSampleRate(48000);
    EXPECT_TRUE(c.m_pcDEQTabButton->bIsVisible());
    // The DEQ tab takes the place that Presets had, and Presets moves one step of 55 to the right,
    // from 278 to 333.
    EXPECT_EQ(c.m_pcDEQTabButton->m_cRect, (CXPRect{278, 31, 328, 51}));
    EXPECT_EQ(c.m_pcPresetsTabButton->m_cRect, (CXPRect{333, 31, 383, 51}));
    // Outputs have 12 filter types to choose from at 48 kHz and 9 at 96 kHz.
    EXPECT_EQ(c.m_pcOutputLPFTypeButton[7]->cGetEntries().size(), 12u);
    EXPECT_EQ(c.m_pcInputHPFTypeButton[0]->cGetEntries().size(), ulInputTypes);
    EXPECT_EQ(c.m_pcPEQGraph[3]->m_ulSampleRate, 48000u);
    // Going back has to undo it all: the tab, the shorter list and the place of the Presets tab.
    m_cDevice.m_cDeviceInfo.ulSampleRate = 96000;
    c.vSetSampleRate(96000);
    EXPECT_FALSE(c.m_pcDEQTabButton->bIsVisible());
    EXPECT_EQ(c.m_pcOutputHPFTypeButton[0]->cGetEntries().size(), 9u);
    EXPECT_EQ(c.m_pcPresetsTabButton->m_cRect, (CXPRect{278, 31, 328, 51}));
}

TEST_F(CRavControlPanelTest, EachPagePaintsItsHeaderFramesAndCaptions)
{
    // Each row gives a page, the selected channel, the captions that must be painted and those
    // that must not. The EQ page appears twice because channel 0, an input, has bands up to "6"
    // and no LPF, while channel 4, an output, has an LPF and bands up to "8".
    for (const PaintCase& cCase : std::vector<PaintCase>{
             {0, 0, {"View", "Rav 4.8", "A", "Compressor", "Threshold", "Knee", "EQ", "Delay", "1", "8"}, {"Inputs"}},
             {5, 0, {"View", "Limiter", "Threshold", "EQ", "Delay"}, {"Compressor"}},
             {1, 0, {"Inputs", "Outputs", "Bypass All EQ", "HPF", "6", "Type", "Gain", "Q", "Frequency"}, {"LPF"}},
             {1, 4, {"HPF", "LPF", "8"}, {}},
             {2, 0, {"Inputs", "Max Effect", "Threshold", "Ratio", "Filter", "Mode", "2"}, {"HPF"}},
             {3, 0, {"Presets", "Current Settings", "Preset Library", "Mute On Recall", "Recall Outputs"}, {"Inputs"}},
             {4, 0, {"Information", "Sample Rate : 96000", "Input / Output Mode", "Inputs C&D", "Outputs 7&8"}, {}}})
    {
        SCOPED_TRACE(cCase.ulPage);
        // The channel is selected before the page is set, since the captions of the EQ page depend
        // on whether it is an input or an output.
        m_cPanel.vSelectChannel(cCase.ulChannel);
        m_cPanel.vSetPage(cCase.ulPage);
        vExpectPainted(vecBackgroundTexts(CXPRect{0, 0, 840, 700}), cCase);
        // "View" is the header's, painted only where the dirty rectangle meets its frame.
        EXPECT_FALSE(bHas(vecBackgroundTexts(CXPRect{0, 600, 5, 700}), "View"));
    }
    // The global mute frames every page in red.
    vDispatch(CControlMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_GLOBAL_MUTE, 0, 0)));
    // Asserted, since the frame is drawn only while the core is muted and the checks below would
    // otherwise fail for a misleading reason.
    ASSERT_TRUE(m_cCore.bIsGlobalMute());
    CRecordingGraphicsContext cContext;
    // A small corner is enough: the dirty rectangle touches the frame, and the frame is still
    // stroked as a whole.
    m_cPanel.vDrawPanel(cContext, CXPRect{0, 0, 10, 10});
    const std::vector<CRecordedCall> vecStrokes = cContext.vecCallsNamed("strokeRect");
    ASSERT_EQ(vecStrokes.size(), 1u);
    // The numbers are x, y, width and height. The frame stands 2 pixels inside the 840 by 700
    // panel: 840 - 4 = 836 and 700 - 4 = 696.
    EXPECT_EQ(vecStrokes[0].vecNumbers, (std::vector<double>{2, 2, 836, 696}));
    EXPECT_EQ(vecStrokes[0].cState.dLineWidth, 6);
}

TEST_F(CRavControlPanelTest, AMeterRectangleRedrawsNoBackground)
{
    // Meters repaint often and cover their own rectangle, so a dirty rectangle equal to a meter's
    // must cause no drawing behind it at all.
    const CXPRect cMeter = m_cPanel.m_pcMeter[2]->m_cRect;
    CRecordingGraphicsContext cContext;
    m_cPanel.vDrawPanel(cContext, cMeter);
    EXPECT_TRUE(cContext.vecCalls().empty());
    CXPRect cLarger = cMeter;
    // One pixel more reaches beyond the meter, and there the background has to be filled again.
    ++cLarger.right;
    m_cPanel.vDrawPanel(cContext, cLarger);
    EXPECT_EQ(cContext.ulCountNamed("fillRect"), 1u);

    // Every meter repaints in full after the view asks for it, shown or not.
    m_cPanel.m_pcMonitorGRMeter[7]->m_bFullRedraw = false;
    // Both flags are cleared first, so that finding them set afterwards can only be the work of
    // vMarkMetersDirty. The gain reduction meter isn't on the page shown, which covers the hidden
    // case.
    m_cPanel.m_pcMeter[0]->m_bRedrawAll = false;
    m_cPanel.vMarkMetersDirty();
    EXPECT_TRUE(m_cPanel.m_pcMonitorGRMeter[7]->m_bFullRedraw);
    EXPECT_TRUE(m_cPanel.m_pcMeter[0]->m_bRedrawAll);
}

// What the device asks of its panel from the communications thread reaches the panel on the main thread only,
// in order, when the main thread's queue runs.
TEST_F(CRavControlPanelTest, PanelCallsFromTheCommunicationsThreadWaitForTheMainThread)
{
    // The button must be visible at the start, or its being hidden at the end would prove nothing.
    ASSERT_TRUE(m_cPanel.m_pcRoutingWizardButton->bIsVisible());
    RavDeviceInfo cInfo = m_cDevice.m_cDeviceInfo;
    cInfo.usLockCode = 4321;
    cInfo.usLockMode = RavDeviceInfo::LOCK_MODE_RESTRICTED_PANEL;
    // Bit 28 is the flag that hides the Routing Wizard button.
    cInfo.ulLockFlags = 1u << 28;
    // Built before the thread starts and kept until after the join, as the thread reads it by
    // reference.
    const ByteVector vecPayload = vecDeviceInfoAnswer(cInfo);
    std::thread cComms(
        [&]
        {
            // The device's mutex is held while the message is handled, as the state it changes is
            // shared between threads.
            CDeviceLock cLock(m_cDevice.m_cMutex);
            m_cDevice.vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(vecPayload.size()),
                                           vecPayload.data());
        });
    // Joining first means that the message has been handled in full before the next check. If the
    // button is still visible then, the panel call is waiting in the queue and isn't merely late.
    cComms.join();
    EXPECT_TRUE(m_cPanel.m_pcRoutingWizardButton->bIsVisible());
    // Runs the waiting calls on this thread, which plays the main thread here. Only now may the
    // panel change.
    m_cServices.cQueue().ulRunPending();
    EXPECT_FALSE(m_cPanel.m_pcRoutingWizardButton->bIsVisible());
}

// A recalled preset replaces settings under the cached curves: every graph and thumbnail draws afresh.
TEST_F(CRavControlPanelTest, ARecalledPresetMarksEveryCurveForRecomputation)
{
    // Stores the current settings so that slot 0 has something to recall. The values stay the
    // same, so the curves must be marked for the recall itself, not for a difference.
    m_cDevice.vStorePreset(0);
    const auto& cCurves = m_cPanel.m_pcEQThumbnailButton[5]->cGetCurves();
    // Guards against an empty list, for which both loops would pass without checking anything.
    ASSERT_EQ(cCurves.size(), 10u);
    for (const auto& pcCurve : cCurves)
        pcCurve->m_bDirty = false;
    // The flags were just cleared, so each one found set below comes from this recall or from the
    // queued work it leaves.
    m_cDevice.vRecallPreset(0);
    m_cServices.cQueue().ulRunPending();
    for (const auto& pcCurve : cCurves)
        EXPECT_TRUE(pcCurve->m_bDirty);
}

TEST_F(CRavControlPanelTest, ARightPressOnAStripOrTheSelectedGraphOpensThatChannelsMenu)
{
    m_cPanel.vSetSize(CXPRect{0, 0, 840, 700});
    // Strips are (840 - 20) / 12 = 68 wide; input k spans 9 + 68k to 71 + 68k, outputs 8 further right; rows
    // from 70 to 694.
    m_cPanel.vSelectChannel(5);
    m_cPanel.vSetPage(CRavControlPanel::PAGE_EQ);
    const int32_t lEQTop = m_cPanel.m_pcPEQGraph[5]->m_cRect.top;
    m_cPanel.vSelectChannel(1);
    m_cPanel.vSetPage(CRavControlPanel::PAGE_DEQ);
    const int32_t lDEQTop = m_cPanel.m_pcDEQGraph->m_cRect.top;
    // A point to press and the channel whose menu should open there. No value means that no menu
    // may open.
    struct CCase
    {
        const char* pchName;
        uint32_t ulPage;
        uint32_t ulSelected;
        CXPPoint cPoint;
        std::optional<uint32_t> oChannel;
    };
    using CRP = CRavControlPanel;
    // The edges belong to a strip on both sides: the last output runs from 9 + 68 x 11 + 8 = 765
    // to 827, so 827 opens its menu and 828 doesn't. On the EQ page the area reaches beyond the
    // graph itself, down to 694 and right to 837.
    for (const CCase& cCase :
         std::vector<CCase>{{"first input, top left corner", CRP::PAGE_MAIN, 0, {9, 70}, 0},
                            {"first input, bottom right corner", CRP::PAGE_MAIN, 0, {71, 694}, 0},
                            {"left of the first input", CRP::PAGE_MAIN, 0, {8, 300}, std::nullopt},
                            {"between two inputs", CRP::PAGE_MAIN, 0, {74, 300}, std::nullopt},
                            {"last input", CRP::PAGE_MAIN, 0, {275, 300}, 3},
                            {"gap before the outputs", CRP::PAGE_MAIN, 0, {282, 300}, std::nullopt},
                            {"first output", CRP::PAGE_MAIN, 0, {289, 300}, 4},
                            {"last output", CRP::PAGE_MAIN, 0, {827, 300}, 11},
                            {"right of the last output", CRP::PAGE_MAIN, 0, {828, 300}, std::nullopt},
                            {"above the strips", CRP::PAGE_MAIN, 0, {100, 69}, std::nullopt},
                            {"below the strips", CRP::PAGE_MAIN, 0, {100, 695}, std::nullopt},
                            {"monitor page output", CRP::PAGE_MONITOR, 0, {360, 400}, 5},
                            {"EQ graph of the selected output", CRP::PAGE_EQ, 5, {6, lEQTop}, 5},
                            {"EQ page, far right bottom", CRP::PAGE_EQ, 5, {837, 694}, 5},
                            {"EQ page above the graph", CRP::PAGE_EQ, 5, {300, lEQTop - 1}, std::nullopt},
                            {"EQ page right margin", CRP::PAGE_EQ, 5, {838, 400}, std::nullopt},
                            {"DEQ graph of the selected input", CRP::PAGE_DEQ, 1, {6, lDEQTop}, 1},
                            {"DEQ page above the graph", CRP::PAGE_DEQ, 1, {300, lDEQTop - 1}, std::nullopt},
                            {"presets page", CRP::PAGE_PRESETS, 0, {300, 400}, std::nullopt},
                            {"system page", CRP::PAGE_SYSTEM, 0, {300, 400}, std::nullopt}})
    {
        SCOPED_TRACE(cCase.pchName);
        m_cPanel.vSelectChannel(cCase.ulSelected);
        m_cPanel.vSetPage(cCase.ulPage);
        // Emptied for each case, so that a copy made by an earlier one can't pass for the result
        // of this press.
        m_cCore.m_cRavClipboard.m_lKind = CLIPBOARD_EMPTY;
        const size_t ulMenus = m_cServices.cWindow().m_cPopupMenus.size();
        const bool bInput = cCase.oChannel && *cCase.oChannel < 4;
        // The answer has to be waiting before the press, because the menu opens and is answered
        // inside vMouseEvent. None is set where no menu is expected, so it can't be left over for
        // a later case.
        if (cCase.oChannel)
            m_cServices.cWindow().vAnswerPopupMenu(bInput ? CRavDevice::MENU_COPY_INPUT_CHANNEL
                                                          : CRavDevice::MENU_COPY_OUTPUT_CHANNEL);
        std::vector<CXPRect> vecRects;
        m_cPanel.vMouseEvent(MOUSE_RIGHT_DOWN, cCase.cPoint, 0, vecRects, 0);
        // Compares with the count taken before the press, since the window keeps the menus of the
        // earlier cases too.
        EXPECT_EQ(m_cServices.cWindow().m_cPopupMenus.size(), ulMenus + (cCase.oChannel ? 1 : 0));
        if (!cCase.oChannel)
            continue;
        const CRavClipboard& cClipboard = m_cCore.m_cRavClipboard;
        EXPECT_EQ(cClipboard.m_lKind, bInput ? CLIPBOARD_INPUT_CHANNEL : CLIPBOARD_OUTPUT_CHANNEL);
        // The copied channel shows which channel the menu was opened for. Outputs keep the
        // device's numbering here, so output 2 is recorded as 5, not as 1.
        EXPECT_EQ(bInput ? cClipboard.m_ulInputChannel : cClipboard.m_ulOutputChannel, *cCase.oChannel);
    }
}

namespace
{
// The device information answer of a unit at the rate, locked with its panel restricted by the flags.
ByteVector vecDeviceInfoAnswer(uint32_t ulSampleRate, uint32_t ulLockFlags)
{
    // Zeroed first, so that fields not set here are the same in every answer. The lock code and
    // the restricted mode are fixed, as the flags hide controls only in that mode.
    RavDeviceInfo cInfo{};
    cInfo.ulSampleRate = ulSampleRate;
    cInfo.usLockCode = 4321;
    cInfo.usLockMode = RavDeviceInfo::LOCK_MODE_RESTRICTED_PANEL;
    cInfo.ulLockFlags = ulLockFlags;
    return vecDeviceInfoAnswer(cInfo);
}

// What the panel shows: which controls are visible and every call that draws it whole.
std::vector<std::string> vecLooks(CRavControlPanel& cPanel)
{
    // The result is a flat list of strings, so two panels can be compared with one equality check.
    // Visibility comes first, one entry for each control in the panel's order, followed by the
    // drawing calls.
    std::vector<std::string> vecLooks;
    for (CBaseControl* pcControl : cPanel.cGetControls())
        vecLooks.push_back(pcControl->bIsVisible() ? "shown" : "hidden");
    CRecordingGraphicsContext cContext;
    // vDraw includes the controls as well as the background, over the panel's full size, so a
    // difference in any text, colour or position shows up.
    cPanel.vDraw(cContext, CXPRect{0, 0, cPanel.lGetWidth(), cPanel.lGetHeight()});
    for (const CRecordedCall& cCall : cContext.vecCalls())
        vecLooks.push_back(cCall.strDescribe());
    return vecLooks;
}
} // namespace

// A device builds its panel only when first asked for it. One built after the device was told things shows, on
// every page, what one built with the device and told the same since shows.
TEST_F(CRavDeviceFixture, APanelBuiltLateShowsWhatOneBuiltWithTheDeviceShows)
{
    struct Case
    {
        const char* pchName;
        // Changes the device without going through a panel, so that it can be applied to a device
        // with a panel and to one without.
        std::function<void(CRavDevice&)> fnTell;
    };
    const std::vector<Case> vecCases = {
        {"the unit reports 48 kHz and a restricted panel",
         [](CRavDevice& cDevice)
         {
             // Bits 3, 15 and 30 hide the EQ thumbnails of the inputs, those of the outputs and
             // the input/output mode lists. The same answer also changes the rate, so both have to
             // reach the late panel.
             const ByteVector vecAnswer = vecDeviceInfoAnswer(48000, 1u << 3 | 1u << 15 | 1u << 30);
             std::lock_guard cLock(cDevice.m_cMutex);
             cDevice.vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(vecAnswer.size()), vecAnswer.data());
         }},
        {"the sample rate is switched", [](CRavDevice& cDevice) { cDevice.vToggleSampleRate(); }},
        {"the unit is locked", [](CRavDevice& cDevice) { cDevice.vLockDevice(4321 | 0x20000, 1u << 5 | 1u << 17); }},
        {"a preset with another compressor is recalled",
         [](CRavDevice& cDevice)
         {
             // The threshold is edited in the stored image of preset 0, not in the current
             // settings, so the panel can show the new value only through the recall.
             CControlMessage cThreshold =
                 cEdit(cDevice, 0, CRavDevice::OBJECT_COMPRESSOR, 0, 0, 0, VALUE_GAIN, 0, -1500);
             cDevice.cEditPresetImage(0).m_acCompressor[0].pcSetParameter(cThreshold, false);
             // Marks the slot as stored by hand, since the image was edited directly and
             // vStorePreset would have overwritten it with the current settings.
             cDevice.m_abPresetStored[0] = 1;
             cDevice.vRecallPreset(0);
         }},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // The early device gets its panel before it is told anything; the late one must not be
        // asked for its panel until it has been told.
        CRavDevice& cEarly = cAddRav();
        CRavControlPanel& cEarlyPanel = cPanelOf(cEarly);
        CRavDevice& cLate = cAddRav();
        // Read afresh for each case and after the early panel is built, because the fixture's
        // devices add up from case to case.
        const uint32_t ulPanels = CRavControlPanel::ulGetLivePanelCount();
        for (CRavDevice* pcDevice : {&cEarly, &cLate})
        {
            cCase.fnTell(*pcDevice);
            // The same name for both, so that a device name drawn on the panel can't make the two
            // differ.
            pcDevice->m_strName = "Rav";
        }
        // Lets the early panel receive what the device queued for it. Without this it would still
        // show the state from before.
        m_cServices.cQueue().ulRunPending();
        // Proves that being told something builds no panel. Otherwise the late device's panel
        // would have been there early, and the comparison would show nothing.
        ASSERT_EQ(CRavControlPanel::ulGetLivePanelCount(), ulPanels);

        // Built only now, so this panel has to take everything from the state the device holds,
        // having missed every call that the early one received.
        CRavControlPanel& cLatePanel = cPanelOf(cLate);
        EXPECT_EQ(cLatePanel.ulGetSampleRate(), cEarlyPanel.ulGetSampleRate());
        // Compared once before any page is set, as setting a page could repair a panel that was
        // built wrongly.
        EXPECT_EQ(vecLooks(cLatePanel), vecLooks(cEarlyPanel));
        for (uint32_t ulPage = 0; ulPage < CRavControlPanel::NUM_PAGES; ++ulPage)
        {
            SCOPED_TRACE(ulPage);
            // Both panels go through the pages in the same order, so anything a page leaves behind
            // affects them alike.
            cEarlyPanel.vSetPage(ulPage);
            cLatePanel.vSetPage(ulPage);
            EXPECT_EQ(vecLooks(cLatePanel), vecLooks(cEarlyPanel));
        }
    }
}
