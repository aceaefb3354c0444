/*
 * Checks the editor in which a remote file's users, pages and page controls are put together. The
 * fixture makes a core with named button pictures and a fake view; tests change the file through
 * core methods or directly, then lay out, refresh or draw the editor. Controls are addressed by
 * their number in the editor's table, counted from 1, since a method number can be shared.
 * Expected places are absolute pixels, so the size must be set before anything is measured or
 * drawn. Drawing, alerts, menus and colour panels are recorded and compared afterwards.
 */
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CDeviceGainListControl.h"
#include "controls/CDeviceGainTreeviewControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CRemoteBasicPageListControl.h"
#include "controls/CRemoteDeviceComboBoxControl.h"
#include "controls/CRemotePageListControl.h"
#include "controls/CSourceSelectListControl.h"
#include "controls/CUserListControl.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "drawing/InputCodes.h"
#include "support/CFakePanelView.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTargetTestDevice.h"

#include <boost/format.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing::IsEmpty;

namespace
{
// These four are menu tags, given as the scripted answer to the add-control menu in place of a
// user's choice; they are not core methods.
constexpr int32_t ADD_PRESET_RECALL = 63;
constexpr int32_t ADD_GAIN_CHANGE = 64;
constexpr int32_t ADD_SOURCE_SELECT = 66;
constexpr int32_t ADD_METERS = 68;

// The editor of a fresh core, hosted by a fake view, with add and remove pictures of 32 x 32 and 32 x 25.
class CRemoteFileConfigPanelTest : public testing::Test
{
protected:
    CRemoteFileConfigPanelTest()
    {
        // Named before the core makes the editor. The heights differ, 32 against 25, so the layout
        // tests can tell which picture a button was sized by.
        m_cServices.cGraphics().pcAddNamedImage("GirButtonAdd", 32, 32);
        m_cServices.cGraphics().pcAddNamedImage("GirButtonRemove", 32, 25);
        m_pcCore = std::make_unique<CCore>();
        cPanel().vSetView(&m_cView);
    }

    CRemoteFileConfigPanel& cPanel() { return *m_pcCore->pcGetRemoteFileConfigPanel(); }
    // Control n of the editor's table, counted from 1.
    CBaseControl& cControl(size_t ulNumber) { return *cPanel().cGetControls().at(ulNumber - 1); }
    // The live file the editor works on. A test that changes it directly must refresh the editor
    // itself.
    CRemoteFile& cFile() { return m_pcCore->cGetRemoteFile(); }

    // Sends a core method as a control would, but leaves what it queues for the main thread
    // pending; a test that needs that work runs the queue.
    void vRun(int32_t lMethod, int32_t lValue = 0)
    {
        CControlMessage cMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        std::vector<CXPRect> vecRects;
        m_pcCore->vHandleControlMessage(cMessage, vecRects, nullptr, true, false, true);
    }
    // A new page holding a new control of the menu's kind, both selected.
    void vAddItem(int32_t lTag)
    {
        // A page is made only for the first control, so later calls gather their controls on the
        // same page.
        if (cFile().m_vPages.empty())
            vRun(CORE_METHOD_ADD_PAGE);
        // Has to be set before the next call, which opens the menu and takes this answer at once.
        m_cServices.cWindow().vAnswerPopupMenu(lTag);
        vRun(CORE_METHOD_ADD_PAGE_ITEM);
        // The new control is the last one, so with three on the page index 2 is selected.
        vRun(CORE_METHOD_SELECT_PAGE_ITEM, static_cast<int32_t>(cBasicPage().m_vItems.size()) - 1);
    }
    // Throws if the file has no page or its first page is of another kind, so add a page first.
    CRemoteFileBasicPage& cBasicPage() { return dynamic_cast<CRemoteFileBasicPage&>(*cFile().m_vPages.at(0)); }
    // A MAC byte of 0 gives a unit that can be named by its ID alone.
    void vAddProcessor(uint32_t ulID, uint32_t ulType, uint8_t ucMAC)
    {
        auto pcProcessor = std::make_unique<CTargetTestDevice>(m_pcCore.get(), ulID, ucMAC, ulType);
        pcProcessor->m_strName = (boost::format("Unit %d") % ulID).str();
        m_pcCore->vAddDevice(std::move(pcProcessor), 0, false);
    }
    // Negative pixels scroll down: -30 moves an offset from 0 to 30.
    std::vector<CXPRect> vecWheel(const CXPPoint& cPoint, int32_t lPixels)
    {
        std::vector<CXPRect> vecRects;
        cPanel().vMouseEvent(MOUSE_WHEEL, cPoint, 0, vecRects, lPixels);
        return vecRects;
    }
    // The text calls of the panel's captions, each as "x y w h size flags", by text. A page's name in a row of the
    // page list, at whatever height the list scrolls it to, is the user's, whatever it reads.
    std::vector<std::string> vecCaptions(const std::string& strText) const
    {
        // Read from the laid-out list, so the editor needs its size before this is called.
        const CXPRect& cPages = m_pcCore->pcGetRemoteFileConfigPanel()->pcGetPageList()->m_cRect;
        const auto bInPages = [&cPages](const CRecordedCall& cCall)
        { return cCall.vecNumbers[0] >= cPages.left && cCall.vecNumbers[0] < cPages.right && cCall.lFlags == 0xA1; };
        // Whole numbers print without decimals and the flags as two hex digits, which gives
        // strings such as "25 20 225 20 14 91".
        std::vector<std::string> vecFound;
        for (const CRecordedCall& cCall : m_cContext.vecCallsNamed("text"))
            if (cCall.strText == strText && !bInPages(cCall))
                vecFound.push_back((boost::format("%g %g %g %g %g %02X") % cCall.vecNumbers[0] % cCall.vecNumbers[1] %
                                    cCall.vecNumbers[2] % cCall.vecNumbers[3] % cCall.vecNumbers[4] % cCall.lFlags)
                                       .str());
        return vecFound;
    }

    // Comes first so that the services outlive the core, which is destroyed before the view and
    // them.
    CScopedScriptedServices m_cServices;
    CFakePanelView m_cView;
    std::unique_ptr<CCore> m_pcCore;
    // Gathers calls over several draws until it is cleared.
    CRecordingGraphicsContext m_cContext;
};

struct CPlacedCase
{
    // Counted from 1, as in the table; the lookup subtracts 1.
    size_t ulNumber;
    const char* pchName;
    CXPRect cRect;
};

// Finds controls by table number and names the one that is out of place. A number past the end
// throws instead of reading outside the list.
void vExpectPlaced(CRemoteFileConfigPanel& cPanel, std::initializer_list<CPlacedCase> cCases)
{
    for (const CPlacedCase& cCase : cCases)
        EXPECT_EQ(cPanel.cGetControls().at(cCase.ulNumber - 1)->m_cRect, cCase.cRect) << cCase.pchName;
}
} // namespace

// Fixes the order that the numbers in the other tests rest on: a control inserted in the middle
// would shift them all.
TEST_F(CRemoteFileConfigPanelTest, TheFiftyControlsAreMadeInTableOrderAtTheOriginInTheirDesignSizes)
{
    // Number in the table: core method, width, height.
    const int32_t aalTable[][3] = {
        {37, 100, 30},  {38, 100, 30},  {39, 100, 30}, {44, 180, 15},  {40, 200, 25},  {41, 200, 25},  {42, 100, 20},
        {43, 100, 20},  {45, 300, 100}, {46, 20, 20},  {47, 20, 20},   {55, 300, 100}, {56, 20, 20},   {57, 20, 20},
        {58, 300, 100}, {59, 20, 20},   {60, 20, 20},  {101, 100, 20}, {69, 30, 20},   {76, 150, 150}, {77, 150, 350},
        {78, 32, 32},   {79, 32, 25},   {69, 30, 20},  {80, 150, 100}, {81, 150, 290}, {82, 32, 32},   {83, 32, 25},
        {69, 30, 20},   {70, 50, 15},   {71, 50, 15},  {72, 50, 15},   {73, 50, 15},   {74, 200, 15},  {75, 200, 15},
        {84, 150, 100}, {85, 150, 100}, {86, 40, 20},  {87, 40, 20},   {88, 150, 75},  {89, 40, 20},   {91, 40, 20},
        {92, 150, 80},  {93, 150, 250}, {94, 32, 32},  {95, 32, 25},   {96, 150, 100}, {97, 150, 290}, {98, 32, 32},
        {99, 32, 25}};
    // Ends the test on a mismatch, since the loop below reads one control for each row.
    ASSERT_EQ(cPanel().cGetControls().size(), std::size(aalTable));
    for (size_t ulRow = 0; ulRow < std::size(aalTable); ++ulRow)
    {
        const CBaseControl& cMade = cControl(ulRow + 1);
        SCOPED_TRACE(ulRow + 1);
        EXPECT_EQ(cMade.m_cBinding.m_lTarget, CControlBinding::TARGET_CORE);
        // Method 69 stands in rows 19, 24 and 29, the colour buttons of three kinds, so the method
        // alone does not identify a control.
        EXPECT_EQ(cMade.m_cBinding.m_lParameter, aalTable[ulRow][0]);
        EXPECT_EQ(cMade.m_cRect, (CXPRect{0, 0, aalTable[ulRow][1], aalTable[ulRow][2]}));
    }
    EXPECT_EQ(cPanel().strGetTitle(), "Remote File Config Panel");
}

// The left column is the same whatever is selected; its places are checked without a page or
// scrolling.
TEST_F(CRemoteFileConfigPanelTest, TheLeftColumnStandsWhereTheLayoutPutsIt)
{
    cPanel().vSetSize(CXPRect{0, 0, 1000, 700});
    // The three sections repeat every 180 pixels, with lists at 340, 520 and 700 and their buttons
    // 35 above. The last list ends at 800, below the 700 view, though it is hidden as long as
    // there is no page.
    vExpectPlaced(cPanel(), {{4, "storage device", {175, 70, 355, 85}},
                             {1, "Store Remote File", {25, 105, 125, 135}},
                             {2, "Load Remote File", {135, 105, 235, 135}},
                             {3, "Delete Remote File", {245, 105, 345, 135}},
                             {18, "store progress", {25, 140, 345, 160}},
                             {5, "file name", {25, 185, 225, 210}},
                             {6, "lock code", {245, 185, 360, 210}},
                             {7, "Set Image", {25, 230, 125, 250}},
                             {8, "Delete Image", {25, 255, 125, 275}},
                             {9, "users", {25, 340, 360, 440}},
                             {10, "user +", {95, 305, 115, 325}},
                             {11, "user -", {120, 305, 140, 325}},
                             {12, "pages", {25, 520, 360, 620}},
                             {13, "page +", {95, 485, 115, 505}},
                             {14, "page -", {120, 485, 140, 505}},
                             {15, "controls", {25, 700, 360, 800}},
                             {16, "control +", {95, 665, 115, 685}},
                             {17, "control -", {120, 665, 140, 685}}});
}

// Checks all the kinds' editors in one layout; they are placed even while hidden, and overlap.
TEST_F(CRemoteFileConfigPanelTest, TheRightColumnStretchesToAThousandBySevenHundredView)
{
    // The stretching lists span x 380 to 970 about a centre at 675; the outputs take 270 on each side of a
    // 50-pixel gap.
    cPanel().vSetSize(CXPRect{0, 0, 1000, 700});
    // The add button ends 5 left of the centre: 675 - 5 - 32 = 638. The list below starts 5 under
    // the remove button: 285 + 25 + 5 = 315 for presets. The gain and meter remove buttons take
    // the add picture's height instead, so the gains start at 310 + 32 + 5 = 347.
    vExpectPlaced(cPanel(), {{19, "preset colour", {470, 90, 500, 110}},
                             {20, "presets recalled", {380, 130, 970, 280}},
                             {22, "add preset", {638, 285, 670, 317}},
                             {23, "remove preset", {680, 285, 712, 310}},
                             {21, "presets available", {380, 315, 970, 670}},
                             {24, "gain colour", {470, 90, 500, 110}},
                             {30, "minimum", {440, 120, 490, 135}},
                             {31, "maximum", {555, 120, 605, 135}},
                             {33, "offset", {695, 120, 745, 135}},
                             {32, "increment", {810, 120, 860, 135}},
                             {34, "Display As Percentage", {385, 145, 585, 160}},
                             {35, "Minimum Value Mutes", {385, 170, 585, 185}},
                             {25, "gains changed", {380, 205, 970, 305}},
                             {27, "add gain", {638, 310, 670, 342}},
                             {28, "remove gain", {680, 310, 712, 342}},
                             {26, "gains available", {380, 347, 970, 670}},
                             {29, "source colour", {470, 90, 500, 110}},
                             {36, "outputs", {380, 140, 650, 240}},
                             {37, "outputs available", {700, 140, 970, 240}},
                             {38, "<<", {655, 165, 695, 185}},
                             {39, ">>", {655, 195, 695, 215}},
                             {40, "states", {380, 270, 530, 370}},
                             {41, "state +", {535, 295, 575, 315}},
                             {42, "state -", {535, 325, 575, 345}},
                             {43, "sources enabled", {380, 390, 970, 470}},
                             {45, "add source", {638, 475, 670, 507}},
                             {46, "remove source", {680, 475, 712, 500}},
                             {44, "sources available", {380, 505, 970, 670}},
                             {47, "meters visible", {380, 90, 970, 190}},
                             {49, "add meter", {638, 195, 670, 227}},
                             {50, "remove meter", {680, 195, 712, 227}},
                             {48, "meters available", {380, 232, 970, 670}}});
}

// Covers two edge cases of the stretching lists: a view narrower than their left edge, and a
// scrolled view.
TEST_F(CRemoteFileConfigPanelTest, ANarrowViewTurnsTheStretchingListsAroundAndAScrolledOneMovesAllButTheirFoot)
{
    // The right edge lies 30 inside the view, here at 370, while the lists start at 380. The sides
    // come out swapped, giving a list 10 wide instead of a negative width.
    cPanel().vSetSize(CXPRect{0, 0, 400, 700});
    vExpectPlaced(cPanel(), {{20, "presets recalled", {370, 130, 380, 280}},
                             {26, "gains available", {370, 347, 380, 670}},
                             {48, "meters available", {370, 232, 380, 670}}});

    // With a page selected the content is 830 high, so the scroll by 100 stays within the 130
    // there is.
    vAddItem(ADD_PRESET_RECALL);
    cPanel().vSetSize(CXPRect{0, 0, 1000, 700});
    cPanel().vSetScrollPositions(0, 100);
    cPanel().vLayoutControls();
    // Tops move up by 100, as in 70 - 100 = -30, but the offered list keeps its foot at 670 and so
    // grows from 355 to 455 high.
    vExpectPlaced(cPanel(), {{4, "storage device", {175, -30, 355, -15}},
                             {9, "users", {25, 240, 360, 340}},
                             {21, "presets available", {380, 215, 970, 670}},
                             {15, "controls", {25, 600, 360, 700}}});
}

// Compares the content size and scroll bars before and after a page is added.
TEST_F(CRemoteFileConfigPanelTest, TheContentIsTallerWhileABasicPageIsSelected)
{
    cPanel().vSetSize(CXPRect{0, 0, 1000, 700});
    EXPECT_EQ(cPanel().cGetContentSize(), (CXPSize{1000, 700}));
    // Returns the full width of 1000 as long as no vertical bar takes its share.
    EXPECT_EQ(cPanel().ulUpdateScrollBars(), 1000u);
    EXPECT_FALSE(cPanel().bIsVScrollBarShown());

    vRun(CORE_METHOD_ADD_PAGE);
    // The controls list ends at 800, and 30 more are kept below it.
    EXPECT_EQ(cPanel().cGetContentSize(), (CXPSize{1000, 830}));
    cPanel().ulUpdateScrollBars();
    EXPECT_TRUE(cPanel().bIsVScrollBarShown());
    EXPECT_FALSE(cPanel().bIsHScrollBarShown());
    // Far too much on purpose: the furthest offset is 830 - 700 = 130, and the clamp must bring it
    // back to that.
    cPanel().vSetScrollPositions(0, 500);
    cPanel().vClampScrollPositions();
    EXPECT_EQ(cPanel().lGetScrollPosY(), 130);
    // The states list takes the outputs' height.
    EXPECT_EQ(cPanel().pcGetStatesList()->m_cRect.bottom - cPanel().pcGetStatesList()->m_cRect.top, 100);
}

// Adds one control of each kind in turn, so each step also proves that the editor of the kind
// before has gone.
TEST_F(CRemoteFileConfigPanelTest, TheRefreshShowsTheEditorOfTheSelectedControlsKindOnly)
{
    cPanel().vSetSize(CXPRect{0, 0, 1000, 700});
    // Gives the numbers of the visible controls from 15 on. Those before it belong to the fixed
    // left column, and 18, the store progress, lies among the others only by number.
    const auto fnShown = [&]
    {
        std::vector<size_t> vecShown;
        for (size_t ulNumber = 15; ulNumber <= 50; ++ulNumber)
            if (cControl(ulNumber).bIsVisible() && ulNumber != 18)
                vecShown.push_back(ulNumber);
        return vecShown;
    };
    using V = std::vector<size_t>;
    // Without a page even the list of controls and its two buttons stay hidden.
    EXPECT_THAT(fnShown(), IsEmpty());
    vRun(CORE_METHOD_ADD_PAGE);
    EXPECT_EQ(fnShown(), (V{15, 16, 17}));
    vAddItem(ADD_PRESET_RECALL);
    EXPECT_EQ(fnShown(), (V{15, 16, 17, 19, 20, 21, 22, 23}));
    vAddItem(ADD_GAIN_CHANGE);
    // The increment, 32, and the minimum mutes switch, 35, are laid out with this editor but not
    // shown.
    EXPECT_EQ(fnShown(), (V{15, 16, 17, 24, 25, 26, 27, 28, 30, 31, 33, 34}));
    vAddItem(ADD_SOURCE_SELECT);
    EXPECT_EQ(fnShown(), (V{15, 16, 17, 29, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46}));
    vAddItem(ADD_METERS);
    // The meters have no colour button, unlike the three kinds before them.
    EXPECT_EQ(fnShown(), (V{15, 16, 17, 47, 48, 49, 50}));
    // A routing change, as a loaded file may hold, has no editor here.
    cBasicPage().m_vItems.push_back(std::make_unique<CRemoteRoutingChangeItemData>("Routing", 0xFF009CBE));
    // The fifth control, at index 4; the page already holds one of each kind the menu added.
    vRun(CORE_METHOD_SELECT_PAGE_ITEM, 4);
    EXPECT_EQ(fnShown(), (V{15, 16, 17}));

    // A selection past the end comes back to the last control; the colour button takes the control's colour.
    cBasicPage().m_vItems[0]->m_cColour = CXPColour::cFromARGB(0xFF009CBE);
    // Leaves indexes 0 to 2, so the 7 set next is well past the end.
    cBasicPage().m_vItems.resize(3);
    m_pcCore->vSetSelectedPageItem(7);
    // The selection is corrected by the refresh: the core's own index and the one the editor keeps
    // both become 2.
    cPanel().vRefreshControls();
    EXPECT_EQ(m_pcCore->lGetSelectedPageItem(), 2);
    EXPECT_EQ(cPanel().ulGetSelectedItemIndex(), 2u);
    vRun(CORE_METHOD_SELECT_PAGE_ITEM, 0);
    const CXPColour& cShown = cPanel().pcGetButton(CORE_METHOD_SELECT_ITEM_COLOUR)->m_cButtonColour;
    // 0xFF009CBE split into alpha, red, green and blue: 0xFF is 255, 0x9C is 156 and 0xBE is 190.
    EXPECT_EQ(cShown, (CXPColour{255, 0, 156, 190}));
    cBasicPage().m_vItems.clear();
    cPanel().vRefreshControls();
    // The core falls back to 0 even with no control left, so its index does not prove that one
    // exists; the editor's index has a value of its own for none.
    EXPECT_EQ(m_pcCore->lGetSelectedPageItem(), 0);
    EXPECT_EQ(cPanel().ulGetSelectedItemIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(fnShown(), (V{15, 16, 17}));
}

// Covers what a refill of the device lists may and may not change.
TEST_F(CRemoteFileConfigPanelTest, TheStorageDevicesAreTheUnitsThatKeepRemoteFilesAndTheOpenGroupsSurviveARefresh)
{
    // Units 5 and 6 qualify. Unit 7 has the type of 6 but no MAC, and unit 8 has a MAC but another
    // type, so each misses one condition.
    vAddProcessor(5, 501, 0xA);
    vAddProcessor(6, 508, 0xB);
    vAddProcessor(7, 508, 0);
    vAddProcessor(8, 201, 0xC);
    cPanel().vSetSize(CXPRect{0, 0, 1000, 700});
    const CRemoteDeviceComboBoxControl& cStorage = *cPanel().pcGetStorageDeviceCombo();
    EXPECT_EQ(cStorage.m_vItemValue, (std::vector<int32_t>{5, 6}));

    vAddItem(ADD_GAIN_CHANGE);
    CDeviceGainTreeviewControl& cTree = *cPanel().pcGetGainsAvailableTree();
    // One row for each of the four processors while their groups are closed.
    ASSERT_EQ(cTree.ulGetRowCount(), 4u);
    cTree.vSetNodeVisible(1, true);
    const uint32_t ulRows = cTree.ulGetRowCount();
    // The resize refills the lists, and an unchanged row count shows that the group opened above
    // is still open.
    cPanel().vSetSize(CXPRect{0, 0, 900, 600});
    EXPECT_EQ(cTree.ulGetRowCount(), ulRows);
    // A gain added changes the nodes: the tree comes back as the refill builds it.
    auto& cItem = dynamic_cast<CRemoteGainChangeItemData&>(*cBasicPage().m_vItems[0]);
    // Aimed at unit 5 by its MAC byte, 0xA, so that the offer the tree is built from is no longer
    // the same.
    cItem.m_vGains.push_back(CGainTarget{{0, 0, 0, 0, 0, 0xA}, 201, 0, 0, 0, 0, 5});
    cPanel().vRefreshControls();
    EXPECT_EQ(cTree.ulGetRowCount(), 4u);
}

// The wheel goes to the list under the mouse if its rows overflow, and to the whole panel if not.
TEST_F(CRemoteFileConfigPanelTest, TheWheelScrollsAnOverflowingListUnderItAndOtherwiseThePanel)
{
    // Six units in a view only 500 high, enough for the offered list to overflow.
    for (uint32_t ulID = 5; ulID < 11; ++ulID)
        vAddProcessor(ulID, 201, static_cast<uint8_t>(ulID));
    cPanel().vSetSize(CXPRect{0, 0, 1000, 500});
    vAddItem(ADD_METERS);
    CDeviceGainListControl& cOffered = *cPanel().pcGetMetersAvailableList();
    // The rest depends on this: a list whose rows fit would pass the wheel on to the panel.
    ASSERT_TRUE(cOffered.bNeedsScrollBar());
    // A copy, since the layout changes the control's own rectangle when the panel scrolls.
    const CXPRect cOfferedRect = cOffered.m_cRect;
    vecWheel(CXPPoint{500, cOfferedRect.top + 20}, -30);
    EXPECT_EQ(cOffered.m_lScrollOffset, 30);
    EXPECT_EQ(cPanel().lGetScrollPosY(), 0);

    // Over the visible list, whose rows fit, the panel scrolls, and its controls follow at once.
    const CXPRect cVisible = cPanel().pcGetMetersVisibleList()->m_cRect;
    vecWheel(CXPPoint{500, cVisible.top + 20}, -30);
    EXPECT_EQ(cPanel().lGetScrollPosY(), 30);
    // No layout is called here; the wheel itself must have moved the controls.
    EXPECT_EQ(cPanel().pcGetMetersVisibleList()->m_cRect.top, cVisible.top - 30);
    // The foot stays put while the top scrolls, so the list gets taller.
    EXPECT_EQ(cOffered.m_cRect.bottom, cOfferedRect.bottom);
}

// Checks the anchors handed to the window, with a view and without one.
TEST_F(CRemoteFileConfigPanelTest, PopUpsOpenUnderTheShownButtonThatAskedForThem)
{
    cPanel().vSetSize(CXPRect{0, 0, 1000, 700});
    vAddItem(ADD_GAIN_CHANGE);
    m_pcCore->vShowColourPanel();
    ASSERT_EQ(m_cServices.cWindow().m_cColourPanels.size(), 1u);
    const CPopupAnchor& cColour = m_cServices.cWindow().m_cColourPanels[0];
    EXPECT_EQ(cColour.pcView, &m_cView);
    // The anchor holds x, y, width and height, so the button at 470, 90, 500, 110 becomes 470, 90,
    // 30, 20.
    EXPECT_EQ(cColour.cControl, (CDrawRect{470, 90, 30, 20}));

    // The menu closes without a choice, so opening it adds no control.
    m_cServices.cWindow().vAnswerPopupMenu(std::nullopt);
    m_pcCore->vShowAddPageItemMenu();
    // The last menu is the one wanted: adding the gain control above has already opened one.
    const CPopupAnchor& cMenu = m_cServices.cWindow().m_cPopupMenus.back().cAnchor;
    EXPECT_EQ(cMenu.pcView, &m_cView);
    EXPECT_EQ(cMenu.cControl, (CDrawRect{95, 665, 20, 20}));

    // Without a view, at the mouse.
    cPanel().vSetView(nullptr);
    m_pcCore->vShowColourPanel();
    EXPECT_EQ(m_cServices.cWindow().m_cColourPanels.back().pcView, nullptr);
}

// Draws the whole editor once with a gain control selected and compares each caption's box, size
// and flags.
TEST_F(CRemoteFileConfigPanelTest, TheCaptionsOfTheShownSectionsAreDrawnOverTheirControls)
{
    // Two users are the fewest that show the spacing of the access columns.
    for (const char* pchName : {"Ann", "Bob"})
    {
        vRun(CORE_METHOD_ADD_USER);
        cFile().m_vUsers.back().m_strName = pchName;
    }
    cPanel().vSetSize(CXPRect{0, 0, 1000, 700});
    vAddItem(ADD_GAIN_CHANGE);
    cPanel().vDraw(m_cContext, CXPRect{0, 0, 1000, 700});

    struct SCaption
    {
        const char* pchText;
        // The box as x, y, width and height, then the text size and the flags in hex, in the form
        // vecCaptions gives.
        const char* pchDrawn;
    };
    const SCaption aCaptions[] = {
        {"Remote File Configuration", "25 20 225 20 14 91"},
        {"Storage Device", "25 70 140 15 10 21"},
        {"Filename", "25 170 150 15 10 21"},
        {"Lock Code", "245 170 150 15 10 21"},
        {"Logo Image", "25 215 150 15 10 21"},
        {"No Logo File Set", "135 230 210 20 10 21"},
        {"Image shown on User/Page Selection Screen", "135 255 190 20 8 11"},
        {"Max size 50kB, PNG, JPG or SVG format", "135 255 190 20 8 41"},
        {"Users", "25 300 150 30 14 21"},
        {"Username", "25 330 167 10 10 21"},
        {"PIN", "192 330 168 10 10 21"},
        {"Pages", "25 480 150 30 14 21"},
        {"Controls", "25 660 150 30 14 21"},
        {"Gain Change", "380 50 150 20 14 21"},
        {"Control Colour", "380 90 90 20 10 21"},
        {"Min Gain", "380 120 110 15 10 21"},
        {"Max Gain", "495 120 110 15 10 21"},
        {"Display Offset", "615 120 130 15 10 21"},
        {"Gains Changed", "380 190 590 15 10 21"},
        {"Gains Available", "380 332 590 15 10 21"},
    };
    for (const SCaption& cCaption : aCaptions)
        EXPECT_EQ(vecCaptions(cCaption.pchText), std::vector<std::string>{cCaption.pchDrawn}) << cCaption.pchText;
    // The sections of other kinds, and the captions of the controls never shown, are not drawn.
    for (const char* pchHidden :
         {"Increment", "Preset Recall", "Presets Recalled", "Source Select", "Outputs", "Meters", "Meters Available"})
        EXPECT_THAT(vecCaptions(pchHidden), IsEmpty()) << pchHidden;
    // The users head the page list's access columns, 14 apart, reading upwards.
    std::vector<std::string> vecLabels;
    for (const CRecordedCall& cCall : m_cContext.vecCallsNamed("rotatedText"))
        vecLabels.push_back(cCall.strDescribe());
    // The two headings stand at 341 and 355 and share the foot at 518, just above the page list
    // that starts at 520.
    EXPECT_EQ(vecLabels,
              (std::vector<std::string>{"rotatedText 341 518 9 270 \"Ann\"", "rotatedText 355 518 9 270 \"Bob\""}));
    // The background stays where it is, the whole height of the view.
    const std::vector<CRecordedCall> vecGradients = m_cContext.vecCallsNamed("linearGradient");
    ASSERT_FALSE(vecGradients.empty());
    // The gradient ends 2 past the view's height of 700.
    EXPECT_EQ(vecGradients[0].strDescribe(), "linearGradient 0 0 0 702");
}

// Draws scrolled by 100, first the whole view and then a narrow band of it.
TEST_F(CRemoteFileConfigPanelTest, ScrolledDownTheTitleAndControlsMoveUpAndTheBarIsDrawn)
{
    cPanel().vSetSize(CXPRect{0, 0, 1000, 700});
    vAddItem(ADD_PRESET_RECALL);
    // With a name set, the logo's caption shows it in the box where "No Logo File Set" stands
    // otherwise.
    cFile().m_cLogo.m_strFileName = "lobby.png";
    cPanel().vSetScrollPositions(0, 100);
    cPanel().vDraw(m_cContext, CXPRect{0, 0, 1000, 700});
    // 20 - 100 = -80. The title is drawn even though its box ends at -60, above the view; the
    // section heading is not.
    EXPECT_EQ(vecCaptions("Remote File Configuration"), std::vector<std::string>{"25 -80 225 20 14 91"});
    // The section's heading now lies above the view, outside the dirty rectangle; its list's caption moved with it.
    EXPECT_THAT(vecCaptions("Preset Recall"), IsEmpty());
    // The caption sits 15 above its list: 130 - 15 - 100 = 15.
    EXPECT_EQ(vecCaptions("Presets Recalled"), std::vector<std::string>{"380 15 150 15 10 21"});
    EXPECT_EQ(vecCaptions("lobby.png"), std::vector<std::string>{"135 130 210 20 10 21"});
    EXPECT_EQ(cPanel().pcGetUserList()->m_cRect.top, 240);
    EXPECT_EQ(cPanel().pcGetPresetsAvailableList()->m_cRect, (CXPRect{380, 215, 970, 670}));
    EXPECT_EQ(m_cContext.vecCallsNamed("linearGradient").at(0).strDescribe(), "linearGradient 0 0 0 702");
    std::vector<std::string> vecFills;
    for (const CRecordedCall& cCall : m_cContext.vecCallsNamed("fillRect"))
        vecFills.push_back(cCall.strDescribe());
    // The bar is 15 wide against the right edge, 1000 - 15 = 985, and as high as the view.
    EXPECT_THAT(vecFills, testing::Contains("fillRect 985 0 15 700"));

    // A dirty rectangle over the title's band alone: only the title and what meets the band.
    m_cContext.vClear();
    cPanel().vDraw(m_cContext, CXPRect{0, 0, 1000, 10});
    EXPECT_EQ(vecCaptions("Remote File Configuration").size(), 1u);
    EXPECT_THAT(vecCaptions("Filename"), IsEmpty());
    EXPECT_THAT(vecCaptions("Presets Available"), IsEmpty());
}

// Covers gains that name a unit only by its ID, which mean nothing once the unit has left.
TEST_F(CRemoteFileConfigPanelTest, RemovingADeviceNamedByIdAloneTakesItsGainsOutOfTheFileAtOnce)
{
    // Both units have a MAC byte of 0, so their IDs are all that tells them apart.
    vAddProcessor(5, 201, 0);
    vAddProcessor(6, 201, 0);
    vRun(CORE_METHOD_SHOW_REMOTE_FILE_PANEL);
    cPanel().vSetSize(CXPRect{0, 0, 1000, 700});
    vAddItem(ADD_PRESET_RECALL);
    vAddItem(ADD_GAIN_CHANGE);
    // These references stay good through the removal, because the page holds its controls by
    // pointer and keeps both.
    auto& cGains = dynamic_cast<CRemoteGainChangeItemData&>(*cBasicPage().m_vItems[1]);
    auto& cPresets = dynamic_cast<CRemotePresetRecallItemData&>(*cBasicPage().m_vItems[0]);
    // Carries the ID 5 too, but also a MAC, so it must outlive the unit.
    const CGainTarget cNamedByMAC{{0, 0, 0, 0, 0, 9}, 201, 0, 1, 0, 0, 5};
    // Two gains name unit 5 by ID alone, one has a MAC and one names unit 6, so two of four should
    // remain.
    cGains.m_vGains = {CGainTarget{{}, 201, 0, 0, 0, 0, 5}, CGainTarget{{}, 201, 0, 1, 0, 0, 5}, cNamedByMAC,
                       CGainTarget{{}, 201, 0, 0, 0, 0, 6}};
    cPresets.m_vPresets = {CPresetTarget{{}, 2, 5}};
    cPanel().vRefreshControls();
    // Drops the events of the setup, so the one looked for at the end can only come from the
    // removal.
    m_cServices.cWindow().vClearEvents();

    // The core hands the device back; holding it here keeps it alive to the end of the test.
    std::unique_ptr<CDevice> pcRemoved = m_pcCore->vRemoveDevice(5, false);
    ASSERT_NE(pcRemoved, nullptr);
    ASSERT_EQ(cGains.m_vGains.size(), 2u);
    EXPECT_TRUE(cGains.m_vGains[0].bMatches(cNamedByMAC));
    EXPECT_EQ(cGains.m_vGains[1].m_lDeviceID, 6);
    // The preset names unit 5 without a MAC as well, yet stays: the removal takes out gains only.
    EXPECT_EQ(cPresets.m_vPresets.size(), 1u);
    // Checked before the queue runs, which shows that the list is refilled during the removal and
    // not later.
    EXPECT_EQ(cPanel().pcGetGainsChangedList()->ulGetRowCount(), 2u);
    // The window event is queued, so it is not there to be found until this runs.
    m_cServices.cQueue().ulRunPending();
    EXPECT_THAT(m_cServices.cWindow().cEventCodes(), testing::Contains(1026u));
    EXPECT_THAT(m_cServices.cWindow().m_cAlerts, IsEmpty());
}
