/*
 * Checks the editor of a Gir wall panel from its creation through layout, visibility, edits and
 * the pop-up menu to painting. The fixture names the pictures, builds a core that owns the Gir
 * device and two target processors, then hosts and lays out the editor. Edits travel as control
 * messages through the core, and the queued work is run before a test looks at the result. Results
 * are read from the editor's controls, the device's page slots, the scripted window's alerts and
 * menus, and the recorded drawing calls.
 */
#include "panels/wallpanels/CGirControlPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CImageControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CWallPanelPageListControls.h"
#include "core/CCore.h"
#include "devices/wallpanels/CGirDevice.h"
#include "drawing/InputCodes.h"
#include "panels/EditorPanelChecks.h"
#include "support/CFakePanelView.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTargetTestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The four page kinds' editors, by kind 1 to 4.
const std::vector<std::vector<int32_t>> ITEM_EDITORS = {
    {12, 13, 14, 15},
    {16, 17, 18, 19, 21, 20, 32, 31, 33, 34},
    {22, 23, 24, 25},
    {36, 37, 38, 39, 44, 45, 46, 40, 41, 42, 43},
};

// The pixel sizes of the add and remove pictures and the height of the warning sign.
struct GirPictures
{
    uint32_t ulAddWidth = 40;
    uint32_t ulAddHeight = 20;
    uint32_t ulRemoveWidth = 40;
    uint32_t ulRemoveHeight = 20;
    // The sign's width is fixed at 12 in the fixture; only its height varies, because the centring
    // depends on it.
    uint32_t ulWarningHeight = 12;
};

// A Gir panel of a fresh core with the logo at 420 x 160 and the add and remove pictures at 40 x 20, laid out at
// its design size, and two processors offering targets.
class CGirControlPanelTest : public testing::Test
{
protected:
    // GoogleTest builds a fixture without arguments, so this passes the usual sizes on; a derived
    // fixture calls the other constructor with its own.
    CGirControlPanelTest() : CGirControlPanelTest(GirPictures{}) {}
    explicit CGirControlPanelTest(const GirPictures& cPictures)
    {
        // The pictures are named before the core, the device and the layout exist, so the sizes
        // are there whenever one of them asks.
        m_cServices.cGraphics().pcAddNamedImage("QovLogo", 420, 160);
        m_cServices.cGraphics().pcAddNamedImage("GirButtonAdd", cPictures.ulAddWidth, cPictures.ulAddHeight);
        m_cServices.cGraphics().pcAddNamedImage("GirButtonRemove", cPictures.ulRemoveWidth, cPictures.ulRemoveHeight);
        m_cServices.cGraphics().pcAddNamedImage("WarningIcon", 12, cPictures.ulWarningHeight);
        m_pcCore = std::make_unique<CCore>();
        std::unique_ptr<CDevice> pcDevice = m_pcCore->pcCreateDevice(401, 0, "", "");
        // Taken before the move below gives the device to the core; from then on this pointer only
        // observes.
        m_pcGir = dynamic_cast<CGirDevice*>(pcDevice.get());
        m_pcGir->m_strName = "Foyer";
        m_pcCore->vAddDevice(std::move(pcDevice), 0, false);
        // The ID is passed twice, the second time as the MAC byte, so the units answer to 70 and
        // 71 by either.
        for (const uint32_t ulID : {70u, 71u})
            m_pcCore->vAddDevice(std::make_unique<CTargetTestDevice>(m_pcCore.get(), ulID, ulID), 0, false);
        cPanel().vSetView(&m_cView);
        vLayOut(840, 700);
    }

    CGirControlPanel& cPanel() { return *m_pcGir->pcGetEditor(); }
    CBaseControl& cControl(int32_t lCode) { return *cPanel().pcGetControl(lCode); }
    void vLayOut(int32_t lWidth, int32_t lHeight) { cPanel().vSetSize(CXPRect{0, 0, lWidth, lHeight}); }

    // The edit as a control sends it through the core, then what it left for the main thread.
    void vEdit(int32_t lCode, int32_t lValue = 1)
    {
        // Takes the device's own binding for the code, so the message is addressed as that
        // control's would be.
        CControlMessage cMessage(m_pcGir->cEditorBinding(lCode));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        std::vector<CXPRect> vecRects;
        m_pcCore->vHandleControlMessage(cMessage, vecRects, &cPanel(), true, false, true);
        m_cServices.cQueue().ulRunPending();
    }
    // A page of the menu's kind, added and selected.
    void vAddPage(int32_t lTag)
    {
        // The tag is the menu's, not the kind: 3, 4, 5 and 35 stand for kinds 1 to 4.
        m_pcGir->vAddPage(static_cast<uint32_t>(lTag));
        m_cServices.cQueue().ulRunPending();
    }
    // Throws if nothing valid is selected, since a negative index turns into a huge one, or if the
    // page is of another kind. The slot must not be empty. Call it again after an edit, which may
    // have replaced the page.
    template <typename T> T& cSelectedPage()
    {
        return dynamic_cast<T&>(*m_pcGir->m_apcPages.at(static_cast<size_t>(m_pcGir->m_lSelectedPage)));
    }
    std::vector<std::string> vecTexts() const
    {
        std::vector<std::string> vecTexts;
        for (const CRecordedCall& cCall : m_cContext.vecCallsNamed("text"))
            vecTexts.push_back(cCall.strText);
        return vecTexts;
    }
    void vPaint()
    {
        // Without this, captions from an earlier paint would still count as drawn.
        m_cContext.vClear();
        cPanel().vDraw(m_cContext, CXPRect{0, 0, 840, 700});
    }

    // Declared first so that it is built before the core and destroyed after it; the view likewise
    // outlives the core.
    CScopedScriptedServices m_cServices;
    CFakePanelView m_cView;
    std::unique_ptr<CCore> m_pcCore;
    // Owned by the core, so it is valid only while the device stays in it.
    CGirDevice* m_pcGir = nullptr;
    CRecordingGraphicsContext m_cContext;
};

// The add picture taller than the remove one, both narrower than the text buttons, and a warning sign of odd height.
class CGirControlPanelPicturesTest : public CGirControlPanelTest
{
protected:
    // With equal pictures the sizing rules would all give the same rectangles; 24 against 18 high
    // and 40 against 36 wide tell them apart.
    CGirControlPanelPicturesTest() : CGirControlPanelTest(GirPictures{40, 24, 36, 18, 13}) {}
};
} // namespace

// Fixes the order, binding and size of each control as made, before a layout can hide a wrong
// starting size.
TEST_F(CGirControlPanelTest, TheControlsAreMadeInTableOrderInTheirDesignSizes)
{
    // Code (-1 for the logo), width, height, in the table's order.
    const int32_t aalTable[][3] = {
        {2, 50, 20},   {-1, 105, 40},  {0, 500, 25},   {1, 120, 20},  {30, 120, 20},  {27, 120, 20},  {51, 20, 20},
        {6, 20, 20},   {9, 300, 350},  {28, 50, 15},   {29, 50, 15},  {12, 150, 150}, {13, 150, 350}, {14, 40, 20},
        {15, 40, 20},  {16, 150, 100}, {17, 150, 290}, {18, 40, 20},  {19, 40, 20},   {21, 50, 15},   {20, 50, 15},
        {32, 50, 15},  {31, 50, 15},   {33, 200, 15},  {34, 200, 15}, {22, 150, 100}, {23, 150, 350}, {24, 40, 20},
        {25, 40, 20},  {36, 150, 100}, {37, 150, 100}, {38, 40, 20},  {39, 40, 20},   {44, 150, 75},  {45, 40, 20},
        {46, 40, 20},  {40, 150, 80},  {41, 150, 250}, {42, 40, 20},  {43, 40, 20},   {52, 50, 15},   {53, 10, 10},
        {54, 100, 15}, {55, 50, 15},   {56, 80, 15}};
    // Made afresh, before any layout.
    std::unique_ptr<CDevice> pcFresh = m_pcCore->pcCreateDevice(401, 0, "", "");
    // This device is never added to the core, so pcFresh owns it and must outlive the reference to
    // its controls.
    const std::vector<CBaseControl*>& cControls = dynamic_cast<CGirDevice&>(*pcFresh).pcGetEditor()->cGetControls();
    // Stops here on a mismatch, as the loop indexes the table by the number of controls.
    ASSERT_EQ(cControls.size(), std::size(aalTable));
    for (size_t ulControl = 0; ulControl < cControls.size(); ++ulControl)
    {
        SCOPED_TRACE(ulControl + 1);
        const CControlBinding& cBinding = cControls[ulControl]->m_cBinding;
        const int32_t lCode = aalTable[ulControl][0];
        EXPECT_EQ(cBinding.m_lTarget, static_cast<int32_t>(pcFresh->m_ulDeviceID));
        // The logo and the name both end up with parameter 0; the channel, 0 against -1, is what
        // tells them apart.
        EXPECT_EQ(cBinding.m_lChannel, lCode < 0 ? 0 : -1);
        EXPECT_EQ(cBinding.m_lParameter, std::max(lCode, 0));
        EXPECT_EQ(cControls[ulControl]->m_cRect, (CXPRect{0, 0, aalTable[ulControl][1], aalTable[ulControl][2]}));
    }
    EXPECT_EQ(cPanel().strGetTitle().strGetString(), "Kob Audio Jeb - Foyer");
    EXPECT_EQ(cPanel().ulGetHighlightColour(), 0xFF009CBEu);
    EXPECT_EQ(cPanel().ulGetBackgroundColour(), 0xFF811B50u);
}

// Pins the whole layout at 840 x 700, hidden editors included.
TEST_F(CGirControlPanelTest, TheLayoutPlacesEveryGroupForTheDesignSize)
{
    // Rectangles are left, top, right, bottom. The editors of different kinds overlap because one
    // shows at a time. The lists span 316 to 834, centre 575, and the picture buttons stand 5 to
    // either side: 530 to 570 and 580 to 620. The list below starts 5 under them, 325 + 5 = 330.
    // The outputs share 518 - 50 = 468, so 234 each.
    vExpectPlaced({
        {"logo", cPanel().pcGetLogo(), {6, 6, 106, 44}},
        {"name", &cControl(0), {111, 6, 779, 31}},
        {"ID", &cControl(2), {784, 6, 834, 26}},
        {"Set Bitmap", &cControl(27), {714, 42, 834, 62}},
        {"Upgrade Firmware", &cControl(1), {714, 67, 834, 87}},
        {"Lock Device", &cControl(30), {714, 92, 834, 112}},
        {"pages", &cControl(9), {11, 110, 311, 460}},
        {"add page", &cControl(51), {81, 85, 101, 105}},
        {"delete page", &cControl(6), {106, 85, 126, 105}},
        {"screensaver", &cControl(28), {11, 465, 61, 480}},
        {"display off", &cControl(29), {11, 485, 61, 500}},
        {"presets recalled", &cControl(12), {316, 150, 834, 300}},
        {"add preset", &cControl(14), {530, 305, 570, 325}},
        {"remove preset", &cControl(15), {580, 305, 620, 325}},
        {"presets available", &cControl(13), {316, 330, 834, 694}},
        {"gains changed", &cControl(16), {316, 230, 834, 330}},
        {"min gain", &cControl(21), {386, 140, 436, 155}},
        {"max gain", &cControl(20), {506, 140, 556, 155}},
        {"increment", &cControl(32), {626, 140, 676, 155}},
        {"display offset", &cControl(31), {766, 140, 816, 155}},
        {"percentage", &cControl(33), {331, 165, 531, 180}},
        {"minimum mutes", &cControl(34), {331, 190, 531, 205}},
        {"gains available", &cControl(17), {316, 360, 834, 694}},
        {"mutes changed", &cControl(22), {316, 150, 834, 250}},
        {"mutes available", &cControl(23), {316, 280, 834, 694}},
        {"outputs", &cControl(36), {316, 150, 550, 250}},
        {"outputs available", &cControl(37), {600, 150, 834, 250}},
        {"add output", &cControl(38), {555, 175, 595, 195}},
        {"remove output", &cControl(39), {555, 205, 595, 225}},
        {"states", &cControl(44), {316, 280, 466, 380}},
        {"add state", &cControl(45), {471, 305, 511, 325}},
        {"sources enabled", &cControl(40), {316, 400, 834, 480}},
        {"sources available", &cControl(41), {316, 510, 834, 694}},
        {"IP", &cControl(54), {31, 540, 131, 555}},
        {"Advanced", &cControl(52), {181, 540, 231, 555}},
        {"DHCP", &cControl(53), {56, 558, 66, 568}},
        {"subnet mask", &cControl(55), {86, 571, 131, 586}},
        {"Apply", &cControl(56), {181, 560, 231, 575}},
    });
    // An odd remainder widens the gap between the output lists; a second layout moves nothing.
    vLayOut(841, 700);
    // At 841 the lists end at 835, leaving 519 - 50 = 469 for two; each takes 234 and the pixel
    // left over moves the right one from 600 to 601.
    vLayOut(841, 700);
    vExpectPlaced(
        {{"outputs", &cControl(36), {316, 150, 550, 250}}, {"outputs available", &cControl(37), {601, 150, 835, 250}}});
}

// Follows the selection through no page, each kind, a reselected page and an empty slot, then the
// Advanced switch and the lock.
TEST_F(CGirControlPanelTest, ThePageListAndTheEditorOfTheSelectedKindShowWithTheirNetworkFields)
{
    // Looks at all four editors each time, so one left showing from the previous selection is
    // caught. Kind 0 matches none, as the editors count from 1.
    const auto fnExpectShown = [this](uint32_t ulKind)
    {
        for (uint32_t ulEditor = 0; ulEditor < ITEM_EDITORS.size(); ++ulEditor)
            for (const int32_t lCode : ITEM_EDITORS[ulEditor])
                EXPECT_EQ(cControl(lCode).bIsVisible(), ulEditor + 1 == ulKind) << ulKind << " " << lCode;
    };
    fnExpectShown(0);
    // The Upgrade Firmware button belongs to no page editor, so the helper does not look at it.
    EXPECT_FALSE(cControl(1).bIsVisible());
    // Tags 3, 4, 5 and 35 make kinds 1 to 4.
    const int32_t alTags[] = {3, 4, 5, 35};
    for (uint32_t ulKind = 1; ulKind <= 4; ++ulKind)
    {
        vAddPage(alTags[ulKind - 1]);
        fnExpectShown(ulKind);
    }
    EXPECT_EQ(cPanel().pcGetPageList()->ulGetRowCount(), 4u);
    // Rows count from 0 but the text numbers pages from 1, so row 1 reads "2.".
    EXPECT_EQ(cPanel().pcGetPageList()->strGetRowText(1).strGetString(), "2. Gain Change");
    vEdit(9, 0);
    fnExpectShown(1);
    // An empty slot, as a panel's gap leaves, shows no page editor.
    m_pcGir->m_apcPages[0].reset();
    // The slot was emptied behind the editor's back; going to another page and back makes it look
    // at slot 0 again.
    vEdit(9, 1);
    vEdit(9, 0);
    fnExpectShown(0);

    // Switched on and then off, so that showing and hiding are both seen; the IP field stays in
    // either state.
    for (const int32_t lAdvanced : {1, 0})
    {
        vEdit(52, lAdvanced);
        for (const int32_t lCode : {53, 55, 56})
            EXPECT_EQ(cControl(lCode).bIsVisible(), lAdvanced == 1) << lCode;
        EXPECT_TRUE(cControl(54).bIsVisible());
    }
    m_pcGir->vLockDevice(1234);
    EXPECT_EQ(dynamic_cast<CButtonControl&>(cControl(30)).m_strText.strGetString(), "Unlock Device");
}

// Runs the add and remove buttons of a preset page and of a source page, checking the page's data
// and the offer together.
TEST_F(CGirControlPanelTest, TheTargetButtonsMoveTargetsBetweenTheSelectedPageAndItsLists)
{
    vAddPage(3);
    // Each edit puts an edited copy of the page in its slot.
    auto& cOffered = dynamic_cast<CDevicePresetListControl&>(cControl(13));
    // Two rows for each of the two processors. This count is the baseline for the drop to 2 and
    // the return to 4 below.
    ASSERT_EQ(cOffered.ulGetRowCount(), 4u);
    // No row is picked beforehand; the preset that moves belongs to device 70, the first processor
    // added.
    vEdit(14);
    ASSERT_EQ(cSelectedPage<CGirPresetRecallItemData>().m_vPresets.size(), 1u);
    EXPECT_EQ(cSelectedPage<CGirPresetRecallItemData>().m_vPresets[0].ulGetDeviceID(), 70u);
    // One preset of a processor takes them all off the offer.
    EXPECT_EQ(cOffered.ulGetRowCount(), 2u);
    vEdit(15);
    EXPECT_TRUE(cSelectedPage<CGirPresetRecallItemData>().m_vPresets.empty());
    EXPECT_EQ(cOffered.ulGetRowCount(), 4u);

    vAddPage(35);
    // One output, two states and a source, in that order, so the source has both an output and a
    // state to go to. It lands in the first state.
    for (const int32_t lCode : {38, 45, 45, 42})
        vEdit(lCode);
    // Good only until the next edit, which swaps the page for a copy; the checks after it fetch
    // the page anew.
    auto& cSources = cSelectedPage<CGirSourceSelectItemData>();
    ASSERT_EQ(cSources.m_vOutputs.size(), 1u);
    ASSERT_EQ(cSources.m_vStates.size(), 2u);
    EXPECT_EQ(cSources.m_vStates[1].m_strName, "State 2");
    ASSERT_EQ(cSources.m_vStates[0].m_vGains.size(), 1u);
    EXPECT_EQ(cSources.m_vStates[0].m_vGains[0].m_lChannel, cSources.m_vOutputs[0].m_lChannel);
    // A fifth state is refused without a word; removing the output takes its sources with it.
    for (const int32_t lCode : {45, 45, 45})
        vEdit(lCode);
    // Three more presses on top of the two states would make five; the count stops at four.
    EXPECT_EQ(cSelectedPage<CGirSourceSelectItemData>().m_vStates.size(), 4u);
    vEdit(39);
    EXPECT_TRUE(cSelectedPage<CGirSourceSelectItemData>().m_vOutputs.empty());
    EXPECT_TRUE(cSelectedPage<CGirSourceSelectItemData>().m_vStates[0].m_vGains.empty());
    // Taking the alerts here proves the silence; the refusal of a preset in the next test does
    // raise one.
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
}

// Covers the refusal of a preset that does raise an alert, and checks that the page in the slot
// was not touched.
TEST_F(CGirControlPanelTest, AnAddPastWhatThePanelStoresIsRefusedAndThePageStaysAsItWas)
{
    vAddPage(3);
    // The full page is put straight into the slot: a processor leaves the offer after giving one
    // preset, so the two units here could never supply 133.
    m_pcGir->m_apcPages[0] = []
    {
        auto pcPage = std::make_unique<CGirPresetRecallItemData>("Full");
        pcPage->m_vPresets.resize(133);
        return pcPage;
    }();
    vEdit(14);
    // Since an accepted edit swaps in a copy of the page, both the name and the count are checked
    // for a slot left as it was.
    EXPECT_EQ(m_pcGir->m_apcPages[0]->m_strName, "Full");
    EXPECT_EQ(cSelectedPage<CGirPresetRecallItemData>().m_vPresets.size(), 133u);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Page contains too many presets, cannot add preset"});
}

TEST_F(CGirControlPanelTest, ASecondaryPressOpensTheDevicesCopyAndPasteMenu)
{
    // Scripted before the press that opens the menu; no value means it is closed without a choice,
    // so nothing is copied.
    m_cServices.cWindow().vAnswerPopupMenu(std::nullopt);
    std::vector<CXPRect> vecRects;
    cPanel().vMouseEvent(MOUSE_RIGHT_DOWN, CXPPoint{400, 600}, 0, vecRects, 0);
    ASSERT_EQ(m_cServices.cWindow().m_cPopupMenus.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cPopupMenus[0].cItems.at(0).strText, "Copy Device");
}

// Paints the editor with no page and then with each kind, looking for captions that must appear
// and ones that must not.
TEST_F(CGirControlPanelTest, TheBackgroundPaintsTheCaptionsOfWhatShows)
{
    struct CCase
    {
        // 0 adds no page and paints the editor as first made.
        int32_t lTag;
        std::vector<std::string> vecTexts;
        // From the third case on this names a caption of the kind selected just before, so
        // leftovers are caught.
        std::vector<std::string> vecAbsent;
    };
    const std::vector<CCase> cCases = {
        {0,
         {"Pages", "Screensaver Timeout (seconds)", "Display Off Timeout (seconds)",
          "IP : ", "Firmware Version : 0.0.0.0"},
         {"Recall Presets", "DHCP", "Presets Recalled", "Min Gain"}},
        {3, {"Recall Presets", "Presets Recalled", "Presets Available"}, {"Gain Change", "Min Gain"}},
        {4, {"Gain Change", "Gains Changed", "Gains Available", "Min Gain", "Display Offset"}, {"Recall Presets"}},
        {5, {"Routing Change & Mutes", "Mutes Changed", "Mute State", "Mutes Available"}, {"Gains Changed"}},
        {35,
         {"Source Select", "Outputs", "Outputs Available", "Source Select States", "Sources Enabled"},
         {"Mute State"}},
    };
    // The cases build on one another: the device keeps its pages, and each new one becomes the
    // selected page.
    for (const CCase& cCase : cCases)
    {
        SCOPED_TRACE(cCase.lTag);
        if (cCase.lTag != 0)
            vAddPage(cCase.lTag);
        vPaint();
        vExpectPainted(vecTexts(), PaintCase{0, 0, cCase.vecTexts, cCase.vecAbsent});
    }
    // Offline no status line; nothing at all for an empty dirty rectangle.
    EXPECT_FALSE(bHas(vecTexts(), "Firmware Update Available"));
    m_cContext.vClear();
    // Left equals right, so the rectangle is 200 high but has no width, and nothing may be drawn.
    cPanel().vDraw(m_cContext, CXPRect{100, 100, 100, 300});
    EXPECT_TRUE(m_cContext.vecDescribe().empty());
}

// Checks two marks that are painted over the editor's background: the warning of a missing unit
// and the mute frame.
TEST_F(CGirControlPanelTest, OnlineAPageNamingAMissingProcessorShowsTheWarningAndTheMuteFrameFollowsTheCore)
{
    auto pcPage = std::make_unique<CGirGainChangeItemData>("Level");
    pcPage->m_vGains.resize(1);
    // The offered units end in 70 and 71, or 0x46 and 0x47, so no unit of the core answers to
    // 0x55.
    pcPage->m_vGains[0].m_cMAC = {0, 0, 0, 0, 0, 0x55};
    m_pcGir->m_apcPages[0] = std::move(pcPage);
    const std::string strWarning = "1 or more devices under control of this Jeb are unavailable";
    // Offline comes first: the unit is missing in both rounds, and only going online may bring up
    // the text and the sign.
    for (const bool bOnline : {false, true})
    {
        m_pcGir->m_bOnline = bOnline;
        vPaint();
        EXPECT_EQ(bHas(vecTexts(), strWarning), bOnline);
        const std::vector<CRecordedCall> vecImages = m_cContext.vecCallsNamed("drawImage");
        EXPECT_EQ(std::any_of(vecImages.begin(), vecImages.end(),
                              [](const CRecordedCall& cCall) { return cCall.strText == "WarningIcon"; }),
                  bOnline);
    }
    m_pcGir->m_bOnline = false;
    // The red frame 6 wide round the panel while every unit is muted.
    const auto fnFramed = [this]
    {
        vPaint();
        for (const CRecordedCall& cCall : m_cContext.vecCallsNamed("strokeRect"))
            if (cCall.vecNumbers == std::vector<double>{2, 2, 836, 696} && cCall.cState.dLineWidth == 6)
                return true;
        return false;
    };
    EXPECT_FALSE(fnFramed());
    std::vector<CXPRect> vecRects;
    // Addressed to the core rather than the device, and sent without an editor, so the frame must
    // come from the core's state.
    CControlMessage cMute(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, 6, 0, 0));
    m_pcCore->vHandleControlMessage(cMute, vecRects, nullptr, true, false, true);
    EXPECT_TRUE(fnFramed());
}

// Uses unequal pictures to tell apart the sizing rules of the four page kinds, and an odd sign to
// check the centring.
TEST_F(CGirControlPanelPicturesTest, TheImageButtonsAndTheWarningSignTakeTheSizesTheirRulesGive)
{
    // Presets and sources: each button its picture's size; gains: the remove button the add button's height; mutes:
    // the remove button the add button's size. What lies below follows the remove button.
    vExpectPlaced({
        {"add preset", &cControl(14), {530, 305, 570, 329}},
        {"remove preset", &cControl(15), {580, 305, 616, 323}},
        {"presets available", &cControl(13), {316, 328, 834, 694}},
        {"add gain", &cControl(18), {530, 335, 570, 359}},
        {"remove gain", &cControl(19), {580, 335, 616, 359}},
        {"gains available", &cControl(17), {316, 364, 834, 694}},
        {"add mute", &cControl(24), {530, 255, 570, 279}},
        {"remove mute", &cControl(25), {580, 255, 620, 279}},
        {"mutes available", &cControl(23), {316, 284, 834, 694}},
        {"add source", &cControl(42), {530, 485, 570, 509}},
        {"remove source", &cControl(43), {580, 485, 616, 503}},
        {"sources available", &cControl(41), {316, 508, 834, 694}},
    });
    // A second layout starts from the sizes the first one set; the remove button must stay 36 wide
    // and 24 high.
    vLayOut(840, 700);
    EXPECT_EQ(cControl(19).m_cRect, (CXPRect{580, 335, 616, 359}));

    // The sign at its own size, centred on the name's backdrop by halves rounded each: 6 + 23 / 2 - 13 / 2.
    auto pcPage = std::make_unique<CGirGainChangeItemData>("Level");
    pcPage->m_vGains.resize(1);
    pcPage->m_vGains[0].m_cMAC = {0, 0, 0, 0, 0, 0x55};
    m_pcGir->m_apcPages[0] = std::move(pcPage);
    // Without this the sign is not painted at all.
    m_pcGir->m_bOnline = true;
    vPaint();
    const std::vector<CRecordedCall> vecImages = m_cContext.vecCallsNamed("drawImage");
    const auto itSign = std::find_if(vecImages.begin(), vecImages.end(),
                                     [](const CRecordedCall& cCall) { return cCall.strText == "WarningIcon"; });
    // Has to stop here if the sign is missing, as the iterator is read next.
    ASSERT_NE(itSign, vecImages.end());
    // The backdrop is 23 high and the sign 13, so both halves end in .5; rounded alike they give 6
    // + 12 - 7 or 6 + 11 - 6, and the top is 11.
    EXPECT_EQ(itSign->vecNumbers, (std::vector<double>{765, 11, 12, 13, 1}));
    const CRecordedCall* pcText = m_cContext.pcFindText("1 or more devices under control of this Jeb are unavailable");
    ASSERT_NE(pcText, nullptr);
    // The text's box runs from 415 for 350, ending at 765 where the sign begins, and shares its
    // top and height.
    EXPECT_EQ(pcText->vecNumbers, (std::vector<double>{415, 11, 350, 13, 10}));
}
