/*
 * Checks the Vyb wall panel editor from the outside: edits go in by control code, and the results
 * are read back from control rectangles and visibility, from the device's own parameters and from
 * a recorded drawing. GoogleTest builds a new fixture for every test, so page, selection and
 * device state start afresh each time, while the editor's image set is static and counted across
 * editors. State written straight into the device reaches the controls at the next refresh, and
 * menus or edit fields that need the device let go appear when the service queue is run. The order
 * of write, refresh or queue run, then expectation therefore matters throughout.
 */
#include "panels/wallpanels/CVybControlPanel.h"

#include "VybPanelFixture.h"

#include "controls/CButtonControl.h"
#include "controls/CImageControl.h"
#include "controls/CTextControl.h"
#include "controls/CUserListControl.h"
#include "controls/CVybTimedPresetListControl.h"
#include "controls/CWallPanelPageListControls.h"
#include "devices/CDeviceMutex.h"
#include "devices/wallpanels/CVybDevice.h"
#include "drawing/InputCodes.h"
#include "panels/CPanelImageSet.h"
#include "support/CRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A Vyb panel of type 407 named "Foyer", and a context that records its drawing.
class CVybControlPanelTest : public CVybPanelFixture
{
protected:
    CVybControlPanelTest() : CVybPanelFixture(407, "Foyer") {}

    // Asks the device, not the control, for the value: the control supplies its binding, and a
    // message built from that binding is answered by cGetParameter. A tab reading 1 is thus the
    // device's view of the current page.
    int32_t lValueOf(int32_t lCode)
    {
        return m_pcVyb->cGetParameter(CControlMessage(cControl(lCode).m_cBinding)).m_lValue;
    }
    std::vector<std::string> vecTexts() const { return m_cContext.vecTexts(); }
    // Clears the recording before drawing, because m_cContext lives for the whole test and
    // vecTexts would otherwise still hold captions from an earlier paint, which would break the
    // checks for absent texts.
    void vPaint()
    {
        m_cContext.vClear();
        cPanel().vDraw(m_cContext, CXPRect{0, 0, 840, 700});
    }

    CRecordingGraphicsContext m_cContext;
};

// Compares addresses, so it finds this very control and not another one with an equal code or
// binding.
bool bIn(const std::vector<CBaseControl*>* pcList, const CBaseControl& cControl)
{
    return std::find(pcList->begin(), pcList->end(), &cControl) != pcList->end();
}
} // namespace

// The image set counts its users: the fixture's own editor makes 1, a second device raises it to
// 2, and destroying that device brings it back to 1 with the images still loaded.
TEST_F(CVybControlPanelTest, TheEditorsShareOneImageSetAndOpenOnThePanesPage)
{
    CPanelImageSet& cImages = CVybControlPanel::cImages();
    EXPECT_EQ(cImages.ulGetUsers(), 1u);
    {
        // The inner scope owns the second device, so the closing brace destroys it and gives up
        // its share before the next count is read.
        std::unique_ptr<CDevice> pcSecond = m_pcCore->pcCreateDevice(405, 0, "", "");
        EXPECT_EQ(cImages.ulGetUsers(), 2u);
    }
    EXPECT_EQ(cImages.ulGetUsers(), 1u);
    EXPECT_NE(cImages.pcGet(CVybControlPanel::IMAGE_QOV_LOGO), nullptr);

    EXPECT_EQ(cPanel().ulGetCurrentPage(), CVybControlPanel::PAGE_PANES);
    EXPECT_EQ(lValueOf(75), 1);
    EXPECT_EQ(lValueOf(76), 0);
    EXPECT_EQ(lValueOf(77), 0);
    // Indexed in tab order, so entry 0 is the Panes page (75), entry 1 Timed Presets (76) and
    // entry 2 Settings (77). The header controls must be in all three lists, since switching pages
    // swaps the whole list.
    const std::vector<CBaseControl*>* apcLists[] = {cPanel().pcGetPageControls(75), cPanel().pcGetPageControls(76),
                                                    cPanel().pcGetPageControls(77)};
    for (const int32_t lCode : {2, 0, 1, 71, 87, 88, 89, 75, 76, 77})
        for (const auto* pcList : apcLists)
            EXPECT_TRUE(bIn(pcList, cControl(lCode))) << lCode;
    EXPECT_TRUE(bIn(apcLists[0], *cPanel().m_pcLogoImage));
    // These three belong to the Panes page alone; membership of a second list would let them show
    // through on another page.
    for (const int32_t lCode : {57, 6, 9})
    {
        EXPECT_TRUE(bIn(apcLists[0], cControl(lCode))) << lCode;
        EXPECT_FALSE(bIn(apcLists[1], cControl(lCode)) || bIn(apcLists[2], cControl(lCode))) << lCode;
    }
    EXPECT_EQ(cPanel().strGetTitle().strGetString(), "Qov Vyb 407 - Foyer");
}

TEST_F(CVybControlPanelTest, EachEditionHasItsLogoColoursAndTabs)
{
    struct CCase
    {
        uint32_t ulType;
        uint32_t ulLogo;
        int32_t lLogoBottom;
        // The logo spans from 6 to 5 short of the name, so this one number fixes both: 111 gives a
        // logo right edge of 106, and 81 gives 76.
        int32_t lNameLeft;
        uint32_t ulBrand;
        uint32_t ulBackground;
        uint32_t ulHighlight;
        // True for 407 only, whose background equals its brand colour and whose highlight differs
        // from it; for 405 and 406 the highlight is the brand colour itself.
        bool bTabImage;
    };
    const CCase acCases[] = {
        {405, CVybControlPanel::IMAGE_KOB_LOGO, 36, 111, 0xFF009CBE, 0xFF606060, 0xFF009CBE, false},
        {406, CVybControlPanel::IMAGE_VEK_LOGO, 31, 81, 0xFF93ADB2, 0xFF202020, 0xFF93ADB2, false},
        {407, CVybControlPanel::IMAGE_QOV_LOGO, 44, 111, 0xFF811B50, 0xFF811B50, 0xFFC12978, true},
    };
    for (const CCase& cCase : acCases)
    {
        SCOPED_TRACE(cCase.ulType);
        CVybControlPanel& cEditor = *pcAddVyb(cCase.ulType, "Hall")->pcGetEditor();
        cEditor.vSetSize(CXPRect{0, 0, 840, 700});
        EXPECT_EQ(cEditor.m_pcLogoImage->m_cRect, (CXPRect{6, 6, cCase.lNameLeft - 5, cCase.lLogoBottom}));
        EXPECT_EQ(cEditor.m_pcNameText->m_cRect.left, cCase.lNameLeft);
        EXPECT_EQ(cEditor.ulGetBrandColour(), cCase.ulBrand);
        EXPECT_EQ(cEditor.ulGetBackgroundColour(), cCase.ulBackground);
        EXPECT_EQ(cEditor.ulGetHighlightColour(), cCase.ulHighlight);
        EXPECT_EQ(cEditor.m_pcPanesTab->m_pcOnImage != nullptr, cCase.bTabImage);
        EXPECT_EQ(cEditor.m_pcPanesTab->m_cButtonColour, CXPColour::cFromARGB(cCase.ulBrand));
    }
}

TEST_F(CVybControlPanelTest, TheHeaderTabsAndLeftColumnFollowTheWorkedLayout)
{
    // Made visible before the layout because the row of header buttons is packed from the right
    // and a hidden button takes no slot in it.
    cPanel().m_pcUpgradeFirmwareButton->vSetVisible(true);
    vLayOut(840, 700);
    // At a width of 840 the ID ends 6 from the edge, and the name stops 5 before the ID. The
    // buttons below are 120 wide with gaps of 10, running leftwards from the name's right edge:
    // 779 - 120 = 659, then 659 - 10 = 649 for the next one's right edge. The user and pane lists
    // share a left and top edge, which works because they are shown on different pages.
    vExpectPlaced({
        {"name", cPanel().m_pcNameText, {111, 6, 779, 31}},
        {"ID", &cControl(2), {784, 6, 834, 26}},
        {"Upgrade Firmware", &cControl(1), {659, 36, 779, 56}},
        {"Set Device Time", &cControl(71), {529, 36, 649, 56}},
        {"Set EVE EDF File", &cControl(87), {399, 36, 519, 56}},
        {"Set RTC Freq", &cControl(88), {269, 36, 389, 56}},
        {"frequency", &cControl(89), {269, 61, 389, 76}},
        {"Panes", &cControl(75), {11, 80, 91, 100}},
        {"Timed Presets", &cControl(76), {96, 80, 176, 100}},
        {"Settings", &cControl(77), {181, 80, 261, 100}},
        {"users", &cControl(55), {11, 180, 311, 250}},
        {"add user", &cControl(51), {81, 145, 101, 165}},
        {"remove user", &cControl(52), {106, 145, 126, 165}},
        {"panes", &cControl(9), {11, 180, 311, 460}},
        {"add pane", &cControl(57), {81, 155, 101, 175}},
        {"remove pane", &cControl(6), {106, 155, 126, 175}},
        {"timed presets", &cControl(82), {11, 180, 311, 380}},
    });
    // Without "Upgrade Firmware" the chain moves right by 130; a wider, taller panel stretches what follows its
    // edges, and a second layout moves nothing.
    cPanel().m_pcUpgradeFirmwareButton->vSetVisible(false);
    // The extra width of 60 adds to the freed slot: "Set RTC Freq" goes from 269 to 269 + 60 + 130
    // = 459. The extra height of 60 takes the pane list's bottom from 460 to 520, while the timed
    // preset list keeps its bottom at 380.
    vLayOut(900, 760);
    vLayOut(900, 760);
    vExpectPlaced({
        {"name", cPanel().m_pcNameText, {111, 6, 839, 31}},
        {"ID", &cControl(2), {844, 6, 894, 26}},
        {"Set Device Time", &cControl(71), {719, 36, 839, 56}},
        {"Set RTC Freq", &cControl(88), {459, 36, 579, 56}},
        {"panes", &cControl(9), {11, 180, 311, 520}},
        {"timed presets", &cControl(82), {11, 180, 311, 380}},
    });
}

TEST_F(CVybControlPanelTest, TheTabsSwitchPagesAndEachPageShowsOnlyItsOwnControls)
{
    // Shown on the page named, by code; the header on every page.
    struct CCase
    {
        // Serves as both the tab's control code and the page number, which is why the same value
        // is edited and then compared with the current page.
        int32_t lTab;
        std::vector<int32_t> vecShown;
        std::vector<int32_t> vecHidden;
    };
    // The cases run in sequence on one panel and end on 75, so the opening page is also checked
    // after having been left. Codes 78, 90 and 92 stay hidden even on their own page 76, because
    // no timed preset is enabled here, and 124, 125 and 127 stay hidden on 77 until "Advanced" is
    // on.
    const std::vector<CCase> vecCases = {
        {76, {82, 2, 75}, {9, 57, 6, 55, 30, 28, 78, 90, 92}},
        {77, {55, 51, 52, 30, 27, 102, 58, 28, 72, 74, 99, 100, 123, 126}, {82, 9, 124, 125, 127}},
        {75, {9, 57, 6, 0}, {55, 82, 30}},
    };
    for (const CCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.lTab);
        vEdit(cCase.lTab);
        EXPECT_EQ(cPanel().ulGetCurrentPage(), static_cast<uint32_t>(cCase.lTab));
        // Pointer equality: the active list is the page's own list, not a copy of it.
        EXPECT_EQ(cPanel().pcGetControlList(), cPanel().pcGetPageControls(static_cast<uint32_t>(cCase.lTab)));
        EXPECT_EQ(lValueOf(cCase.lTab), 1);
        for (const int32_t lCode : cCase.vecShown)
            EXPECT_TRUE(cControl(lCode).bIsVisible()) << lCode;
        for (const int32_t lCode : cCase.vecHidden)
            EXPECT_FALSE(cControl(lCode).bIsVisible()) << lCode;
    }
}

TEST_F(CVybControlPanelTest, TheSettingsAndTimedPresetsPagesFollowTheWorkedLayoutAndAdvancedMakesRoom)
{
    // Read while the Panes page is still open, so controls get their rectangles whether or not
    // their page is showing.
    vExpectPlaced({
        {"orientation left", &cControl(58), {131, 270, 161, 300}},
        {"orientation vertical", &cControl(59), {166, 270, 196, 300}},
        {"orientation right", &cControl(60), {201, 270, 231, 300}},
        {"screensaver", &cControl(28), {191, 310, 241, 325}},
        {"display off", &cControl(29), {191, 330, 241, 345}},
        {"bezel off", &cControl(101), {191, 350, 241, 365}},
        {"bezel follows", &cControl(72), {11, 370, 206, 385}},
        {"bezel colour", &cControl(74), {191, 390, 221, 410}},
        {"daylight savings", &cControl(99), {11, 415, 206, 430}},
        {"region", &cControl(100), {226, 415, 376, 430}},
        {"IP", &cControl(126), {31, 480, 131, 495}},
        {"Advanced", &cControl(123), {181, 480, 231, 495}},
        {"DHCP", &cControl(124), {56, 498, 66, 508}},
        {"subnet mask", &cControl(125), {86, 511, 131, 526}},
        {"Apply", &cControl(127), {181, 500, 231, 515}},
        {"Set Screensaver", &cControl(27), {11, 530, 131, 550}},
        {"Set Logo", &cControl(102), {11, 560, 131, 580}},
        {"Lock Device", &cControl(30), {11, 590, 131, 610}},
        {"HH", &cControl(90), {401, 90, 426, 105}},
        {"MM", &cControl(91), {431, 90, 456, 105}},
        {"Mon", &cControl(92), {481, 90, 496, 105}},
        {"Sun", &cControl(98), {661, 90, 676, 105}},
        {"presets recalled", &cControl(78), {331, 130, 829, 280}},
        {"add preset", &cControl(80), {535, 285, 575, 305}},
        {"remove preset", &cControl(81), {585, 285, 625, 305}},
        {"presets available", &cControl(79), {331, 310, 829, 689}},
    });
    // "Advanced" on the Settings page shows the address fields and moves the three buttons 40 down.
    vEdit(77);
    // Ends with 0 to show that the shift is undone and does not build up: "Set Screensaver" goes
    // from 530 to 570 and back to 530. The IP field, 126, stays visible in both states.
    for (const int32_t lAdvanced : {1, 0})
    {
        SCOPED_TRACE(lAdvanced);
        vEdit(123, lAdvanced);
        for (const int32_t lCode : {124, 125, 127})
            EXPECT_EQ(cControl(lCode).bIsVisible(), lAdvanced == 1) << lCode;
        EXPECT_TRUE(cControl(126).bIsVisible());
        EXPECT_EQ(cControl(27).m_cRect.top, lAdvanced == 1 ? 570 : 530);
        EXPECT_EQ(cControl(30).m_cRect.top, lAdvanced == 1 ? 630 : 590);
    }
}

TEST_F(CVybControlPanelTest, TheScheduleShowsOnlyForAnEnabledTimedPreset)
{
    const std::vector<int32_t> vecSchedule = {78, 79, 80, 81, 90, 91, 92, 95, 98};
    vEdit(76);
    // Selects timed preset 3, the same row whose enabled box is edited below; the schedule follows
    // the selected row.
    vEdit(82, 3);
    // Off, on, off again, so that both directions of the change are seen. The timed preset list
    // itself must stay visible, or there would be no way to enable a row.
    for (const int32_t lEnabled : {0, 1, 0})
    {
        SCOPED_TRACE(lEnabled);
        vEdit(84, lEnabled, 3);
        EXPECT_TRUE(cControl(82).bIsVisible());
        for (const int32_t lCode : vecSchedule)
            EXPECT_EQ(cControl(lCode).bIsVisible(), lEnabled == 1) << lCode;
    }
    // A weekday box sets its bit and leaves the timed preset enabled; the hour keeps two digits.
    vEdit(84, 1, 3);
    // Bit 0 is the enabled flag and the weekdays follow from bit 1. Code 92 is Monday, so 94 is
    // bit 3, and the flags become 1 | 8 = 9.
    vEdit(94, 1);
    EXPECT_EQ(m_pcVyb->m_acTimedPresets[3].m_ucScheduleFlags, 1 | 1 << 3);
    EXPECT_EQ(m_pcVyb->cGetParameter(CControlMessage(cControl(90).m_cBinding)).m_lValueKind, VALUE_TWO_DIGIT);
    // Leaving the page hides it all.
    vEdit(75);
    for (const int32_t lCode : vecSchedule)
        EXPECT_FALSE(cControl(lCode).bIsVisible()) << lCode;
    EXPECT_FALSE(cControl(82).bIsVisible());
}

TEST_F(CVybControlPanelTest, TheRefreshFollowsTheLockTheClockTheServiceFlagAndTheFirmware)
{
    struct CCase
    {
        bool bOnline;
        int32_t lOffset;
        bool bService;
        bool bSetTime;
    };
    // Online, an offset of 60 is still accepted and -61 calls for setting the time. Offline, even
    // 300 does not show the button, unless the service flag is on, which shows it regardless of
    // the connection.
    const CCase acCases[] = {
        {true, -61, false, true}, {true, 60, false, false}, {false, 300, false, false}, {false, 300, true, true}};
    for (const CCase& cCase : acCases)
    {
        SCOPED_TRACE(cCase.lOffset);
        m_pcVyb->m_bOnline = cCase.bOnline;
        m_pcVyb->m_lClockOffset = cCase.lOffset;
        m_pcVyb->m_bCalibrationShown = cCase.bService;
        // The three fields above are written directly, so the controls know nothing of them until
        // this call.
        cPanel().vRefresh();
        EXPECT_EQ(cControl(71).bIsVisible(), cCase.bSetTime);
        for (const int32_t lCode : {87, 88, 89})
            EXPECT_EQ(cControl(lCode).bIsVisible(), cCase.bService) << lCode;
        EXPECT_FALSE(cControl(1).bIsVisible());
    }
    m_pcVyb->vLockDevice(2468);
    cPanel().vRefresh();
    EXPECT_EQ(cPanel().m_pcLockButton->m_strText.strGetString(), "Unlock Device");
    m_pcVyb->vUnlockDevice();
    cPanel().vRefresh();
    EXPECT_EQ(cPanel().m_pcLockButton->m_strText.strGetString(), "Lock Device");
    // The frequency field keeps the crystal within its range.
    vEdit(89, 3200000);
    // A value outside the range is moved to the nearer limit instead of being refused: 3200000
    // becomes 3275889, and 4000000 becomes 3277696.
    EXPECT_EQ(m_pcVyb->m_ulClockFrequency, 3275889u);
    vEdit(89, 4000000);
    EXPECT_EQ(m_pcVyb->m_ulClockFrequency, 3277696u);
}

TEST_F(CVybControlPanelTest, APickedColourGoesOnceToTheBezelAndTheMenusOpenFromTheEditor)
{
    m_pcVyb->m_bPickingBezelColour = true;
    cPanel().vSetColour(0xFF00FF00);
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_pcVyb->m_cDeviceInfo.ulGetBezelColour(), 0xFF00FF00u);
    EXPECT_EQ(cPanel().m_pcBezelColourButton->m_cButtonColour, CXPColour::cFromARGB(0xFF00FF00));
    // The first colour ended the picking, so this one must be ignored. The queue is run again all
    // the same, so that the unchanged bezel cannot be put down to work still waiting.
    cPanel().vSetColour(0xFF0000FF);
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_pcVyb->m_cDeviceInfo.ulGetBezelColour(), 0xFF00FF00u);

    // A secondary press opens the device's copy and paste menu.
    m_cServices.cWindow().vAnswerPopupMenu(std::nullopt);
    std::vector<CXPRect> vecRects;
    cPanel().vMouseEvent(MOUSE_RIGHT_DOWN, CXPPoint{400, 600}, 0, vecRects, 0);
    ASSERT_EQ(m_cServices.cWindow().m_cPopupMenus.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cPopupMenus[0].cItems.at(0).strText, "Copy Device");
    // The pane "+" opens the add-pane menu under itself.
    m_cServices.cWindow().vAnswerPopupMenu(std::nullopt);
    // The message is built by hand so that the device lock can be held around the call.
    CControlMessage cPlus(cControl(57).m_cBinding);
    cPlus.m_lValue = 1;
    {
        // Held as the dispatcher holds it: the menu waits until the device is let go.
        CDeviceLock cLock(m_pcVyb->m_cMutex);
        m_pcVyb->vSetParameter(cPlus, true, false);
    }
    // The lock is already released here and the menu is still not open: it is the queue run that
    // opens it, not the unlocking.
    EXPECT_EQ(m_cServices.cWindow().m_cPopupMenus.size(), 1u);
    m_cServices.cQueue().ulRunPending();
    ASSERT_EQ(m_cServices.cWindow().m_cPopupMenus.size(), 2u);
    const CPopupMenuRequest& cAddPane = m_cServices.cWindow().m_cPopupMenus[1];
    EXPECT_EQ(cAddPane.cItems.size(), 5u);
    EXPECT_EQ(cAddPane.cAnchor.pcView, &m_cView);
    // The anchor is the bottom left corner of the pane "+", whose rectangle is 81, 155 to 101,
    // 175.
    EXPECT_EQ(cAddPane.cAnchor.cControl.dX, 81.0);
    EXPECT_EQ(cAddPane.cAnchor.cControl.dY, 175.0);
}

TEST_F(CVybControlPanelTest, EachPagesBackgroundPaintsTheCaptionsOfWhatShows)
{
    m_pcVyb->m_acUsers[0].emplace();
    m_pcVyb->m_acUsers[0]->m_strName = "Ann";
    m_pcVyb->m_acUsers[1].emplace();
    m_pcVyb->m_acUsers[1]->m_strName = "Bob";
    // Enables timed preset 0. No row is selected in this test, so the schedule captions on page 76
    // depend on this first one.
    m_pcVyb->m_acTimedPresets[0].m_ucScheduleFlags = 1;
    const std::vector<PaintCase> vecCases = {
        {75, 0, {"Panes", "Ann", "Bob"}, {"Users", "Enabled", "Screen Orientation", "Schedule :"}},
        {76,
         0,
         {"Timed Presets", "Enabled", "Schedule :", "HH", "MM", "Mon", "Sun", "Presets Recalled", "Presets Available"},
         {"Users", "Username", "Ann"}},
        {77,
         0,
         {"Users", "Username", "PIN", "Screen Orientation", "Screensaver Timeout (seconds)",
          "Display Off Timeout (seconds)", "Bezel Off Timeout (seconds)", "Bezel Colour",
          "IP : ", "Shown after Screensaver Timeout", "Max size 180x60px, 8/24/32-bit, PNG format",
          "Firmware Version : 0.0.0.0"},
         {"DHCP", "Subnet Mask : ", "Enabled", "Schedule :"}},
    };
    for (const PaintCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.ulPage);
        vEdit(static_cast<int32_t>(cCase.ulPage));
        vPaint();
        vExpectPainted(vecTexts(), cCase);
    }
    // The users' names read upwards over their access columns, the last one rightmost.
    vEdit(75);
    vPaint();
    const CRecordedCall* pcAnn = m_cContext.pcFindText("Ann");
    const CRecordedCall* pcBob = m_cContext.pcFindText("Bob");
    ASSERT_TRUE(pcAnn != nullptr && pcBob != nullptr);
    // The columns are 14 apart, 292 and 306, and both names start at 178, just above the pane
    // list's top of 180; 270 is the turn that makes them read upwards.
    EXPECT_EQ(pcAnn->vecNumbers, (std::vector<double>{292, 178, 9, 270}));
    EXPECT_EQ(pcBob->vecNumbers, (std::vector<double>{306, 178, 9, 270}));
    // Nothing at all for an empty dirty rectangle.
    m_cContext.vClear();
    // Left equals right, so the rectangle is empty although it is 200 high. The recording is
    // cleared first, or the calls of the previous paint would still be in it.
    cPanel().vDraw(m_cContext, CXPRect{100, 100, 100, 300});
    EXPECT_TRUE(m_cContext.vecDescribe().empty());
}

TEST_F(CVybControlPanelTest, OnlineTheStatusLineNamesTheFirstProblemAndTheServiceFlagShowsTheOffset)
{
    struct CCase
    {
        bool bOnline;
        int32_t lOffset;
        bool bService;
        std::vector<std::string> vecTexts;
        std::vector<std::string> vecAbsent;
    };
    const std::vector<CCase> vecCases = {
        {false, 300, false, {}, {"Device Clock Needs Setting"}},
        {true, 60, false, {}, {"Device Clock Needs Setting"}},
        {true, -61, false, {"Device Clock Needs Setting"}, {"Offset = -61"}},
        {false, -61, true, {"Offset = -61"}, {"Device Clock Needs Setting"}},
    };
    for (const CCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.lOffset);
        m_pcVyb->m_bOnline = cCase.bOnline;
        m_pcVyb->m_lClockOffset = cCase.lOffset;
        m_pcVyb->m_bCalibrationShown = cCase.bService;
        // No refresh comes before this paint, so the status line is worked out from the device's
        // fields while drawing.
        vPaint();
        vExpectPainted(vecTexts(), PaintCase{0, 0, cCase.vecTexts, cCase.vecAbsent});
        const std::vector<CRecordedCall> vecImages = m_cContext.vecCallsNamed("drawImage");
        // The warning icon goes with a problem on an online device, which is the third case only;
        // the offset text in the fourth is shown offline and without an icon.
        EXPECT_EQ(std::any_of(vecImages.begin(), vecImages.end(),
                              [](const CRecordedCall& cCall) { return cCall.strText == "WarningIcon"; }),
                  !cCase.vecTexts.empty() && cCase.bOnline);
    }
    m_pcVyb->m_bOnline = false;
}

TEST_F(CVybControlPanelTest, ThePaneRenameOpensItsFieldOverTheSelectedRowOnceTheDeviceIsLetGo)
{
    m_pcVyb->vAddPage(3);
    // Runs whatever adding the pane has queued, so that the later run is left with the rename
    // alone.
    m_cServices.cQueue().ulRunPending();
    {
        CDeviceLock cLock(m_pcVyb->m_cMutex);
        m_pcVyb->vSetParameter(CControlMessage(CControlBinding(static_cast<int32_t>(m_pcVyb->m_ulDeviceID),
                                                               CControlBinding::CHANNEL_DEVICE, 0, 7, 0, 0)),
                               true, false);
        // Checked while the lock is still held: the request has been taken, but no field may open
        // yet.
        EXPECT_TRUE(m_cView.m_cEditors.empty());
    }
    m_cServices.cQueue().ulRunPending();
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    // The field starts with the selected pane's present name, so the user edits it instead of
    // typing it anew.
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.strText, m_pcVyb->pcGetSelectedPane()->m_strName);
}
