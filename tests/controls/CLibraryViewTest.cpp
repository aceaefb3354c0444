#include "controls/CLibraryView.h"

#include "core/CCore.h"
#include "core/ModuleLibraryFixture.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
const std::string LONG_NOTES(200, 'n');

// Library files written before the core starts, as the program finds them at start-up:
// "Good Audio" 1.0 ("First release") with Tops {Horn, Wedge} and Subs {Sub}, and "Other Audio" 2.0 with
// Fills {Fill}. Horn's notes are long enough to scroll the detail section. Wedge has a FIR filter (one positive
// coefficient) and Sub a long one (257).
std::string strWriteLibraries(CScopedScriptedServices& cServices)
{
    const std::string strResources = strMakeTestFolder("libraryview");
    std::filesystem::create_directory(strResources + "/ModuleLibraries");
    cServices.cFolders().vSetResourcesFolder(strResources);
    std::ofstream(strResources + "/ModuleLibraries/Good.Koblib", std::ios::binary)
        << strHeaderBlock("Good Audio", "1.0", "First release")
        << strModuleBlock("G\\Tops\\Horn.Kobmod", strDataLine({.strNotes = LONG_NOTES}))
        << strModuleBlock("G\\Tops\\Wedge.Kobmod",
                          strDataLine({.strNotes = "Wedge notes", .vecChannels = {{.ulPositive = 1}}}))
        << strModuleBlock("G\\Subs\\Sub.Kobmod",
                          strDataLine({.strNotes = "Sub notes", .vecChannels = {{.ulPositive = 257}}}));
    std::ofstream(strResources + "/ModuleLibraries/Other.Koblib", std::ios::binary)
        << strHeaderBlock("Other Audio", "2.0", "") << strModuleBlock("O\\Fills\\Fill.Kobmod", strDataLine({}));
    return strResources;
}

// A view 200 x 200 at the origin on a test device's panel, bound to the device's load-module parameter: the
// tree spans y 0 to 98 (row i from 2 + 14 i), the detail section y 98 to 200.
class CLibraryViewTest : public testing::Test
{
protected:
    class CPanel : public CBaseControlPanel
    {
    public:
        using CBaseControlPanel::CBaseControlPanel;
        CXPString strGetTitle() override { return "Modules"; }
    };

    CTestDevice* pcAddDevice()
    {
        auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, 7);
        CTestDevice* pcAdded = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return pcAdded;
    }

    void vMouse(int32_t lType, int32_t lY, int32_t lX = 50, int32_t lWheel = 0)
    {
        std::vector<CXPRect> vecRects;
        m_cView.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, lWheel);
    }
    void vPressRow(uint32_t ulRow)
    {
        vMouse(MOUSE_LEFT_DOWN, 9 + 14 * static_cast<int32_t>(ulRow));
        vMouse(MOUSE_LEFT_UP, 9 + 14 * static_cast<int32_t>(ulRow));
    }
    std::vector<std::string> vecRows()
    {
        std::vector<std::string> vecRows;
        for (uint32_t ulNode = 0; ulNode < m_cView.cGetNodes().size(); ++ulNode)
            if (m_cView.cGetNodes()[ulNode]->m_bShown)
                vecRows.push_back(m_cView.strGetRowText(ulNode).strGetString());
        return vecRows;
    }

    CScopedScriptedServices m_cServices;
    std::string m_strResources = strWriteLibraries(m_cServices);
    CCore m_cCore;
    // The device the view serves, made before the view.
    CTestDevice* m_pcDevice = pcAddDevice();
    CPanel m_cPanel{&m_cCore};
    CLibraryView& m_cView = *m_cPanel.pcAddControl(std::make_unique<CLibraryView>(
        &m_cPanel, CXPRect{0, 0, 200, 200}, CControlBinding(7, -1, 0, 44, 0, 0), m_pcDevice, 0));
};
} // namespace

TEST_F(CLibraryViewTest, PressesExpandAndCollapseTheTreeAndTheDetailFollowsTheLastPress)
{
    using Rows = std::vector<std::string>;
    EXPECT_EQ(vecRows(), (Rows{"Good Audio", "Other Audio"}));
    EXPECT_EQ(m_cView.strGetDetailTitle(), "");
    EXPECT_EQ(m_cView.strGetRowText(9), "");

    struct CStep
    {
        uint32_t ulRow;
        Rows vecRows;
        const char* pchTitle;
    };
    const std::vector<CStep> vecSteps{
        {0, {"Good Audio", "Tops", "Subs", "Other Audio"}, "Good Audio v1.0"},
        {1, {"Good Audio", "Tops", "Horn", "Wedge", "Subs", "Other Audio"}, "Good Audio v1.0"},
        // Another folder opens on its own; a module only selects.
        {4, {"Good Audio", "Tops", "Horn", "Wedge", "Subs", "Sub", "Other Audio"}, "Good Audio v1.0"},
        {3, {"Good Audio", "Tops", "Horn", "Wedge", "Subs", "Sub", "Other Audio"}, "Wedge"},
        {6, {"Good Audio", "Tops", "Horn", "Wedge", "Subs", "Sub", "Other Audio", "Fills"}, "Other Audio v2.0"},
        // Collapsing a library hides every module under it; reopened, its folders show collapsed.
        {0, {"Good Audio", "Other Audio", "Fills"}, "Good Audio v1.0"},
        {0, {"Good Audio", "Tops", "Subs", "Other Audio", "Fills"}, "Good Audio v1.0"},
    };
    for (const CStep& cStep : vecSteps)
    {
        vPressRow(cStep.ulRow);
        EXPECT_EQ(vecRows(), cStep.vecRows) << cStep.ulRow;
        EXPECT_EQ(m_cView.m_ulSelectedRow, cStep.ulRow);
        EXPECT_EQ(m_cView.strGetDetailTitle(), cStep.pchTitle) << cStep.ulRow;
    }
    EXPECT_EQ(m_cView.strGetDetailText(), "First release");
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);

    CRecordingGraphicsContext cContext;
    m_cView.vDraw(cContext, m_cView.m_cRect);
    // Folders indented by 20; the selected library's bar; the title in the selection colour.
    EXPECT_EQ(cContext.pcFindText("Tops")->strDescribe(), "text 21 16 198 14 12 \"Tops\"");
    EXPECT_EQ(cContext.pcFindText("Good Audio v1.0")->strDescribe(), "text 8 110 176 97 12 \"Good Audio v1.0\"");
    EXPECT_EQ(cContext.pcFindText("Good Audio v1.0")->lFlags, 273);
    EXPECT_EQ(cContext.pcFindText("Good Audio v1.0")->cColour, (CDrawColour{0, 156 / 255.0, 190 / 255.0, 1}));
    EXPECT_EQ(cContext.pcFindText("First release")->lFlags, 289);
    const std::vector<CRecordedCall> vecFills = cContext.vecCallsNamed("fillRect");
    ASSERT_EQ(vecFills.size(), 3u);
    EXPECT_EQ(vecFills[0].strDescribe(), "fillRect 0.5 0.5 200 200");
    EXPECT_EQ(vecFills[1].strDescribe(), "fillRect 0.5 98.5 200 102");
    EXPECT_EQ(vecFills[2].strDescribe(), "fillRect 2.5 2.5 195 13");
}

TEST_F(CLibraryViewTest, ADoubleClickOnAModuleLoadsItIntoTheDeviceAndOtherRowsOnlySelect)
{
    vPressRow(0);
    vPressRow(1);
    for (uint32_t ulRow : {0u, 1u})
        vMouse(MOUSE_DOUBLE_CLICK, 9 + 14 * static_cast<int32_t>(ulRow));
    EXPECT_TRUE(m_pcDevice->m_cSetCalls.empty());
    EXPECT_EQ(vecRows().size(), 6u);

    vMouse(MOUSE_DOUBLE_CLICK, 9 + 14 * 3);
    ASSERT_EQ(m_pcDevice->m_cSetCalls.size(), 1u);
    const CControlMessage& cLoad = m_pcDevice->m_cSetCalls[0].cMessage;
    EXPECT_TRUE(cLoad.bEquals(CControlBinding(7, -1, 0, 44, 0, 0)));
    EXPECT_EQ(cLoad.m_lValueKind, VALUE_STRING);
    EXPECT_EQ(cLoad.m_strText, m_cCore.cGetModuleLibraries()[0]->m_cFolders[0]->m_cModules[1]->m_strData);
    EXPECT_TRUE(m_pcDevice->m_cSetCalls[0].bSend);
    // Below the rows a double click selects and loads nothing.
    vMouse(MOUSE_DOUBLE_CLICK, 95);
    EXPECT_EQ(m_pcDevice->m_cSetCalls.size(), 1u);
}

// Each family takes what its processing can hold: a module it cannot take is refused with a message, and nothing
// reaches the device; one it can take is sent.
TEST_F(CLibraryViewTest, AModuleTheDevicesFamilyCannotTakeIsRefusedWithAMessage)
{
    vPressRow(0);
    vPressRow(1);
    vPressRow(4);
    // Rows: Good Audio, Tops, Horn 2, Wedge 3, Subs, Sub 5, Other Audio.
    struct CChoice
    {
        const char* pchName;
        uint32_t ulFamily;
        uint32_t ulRow;
        bool bLoaded;
    };
    for (const CChoice& cChoice : std::vector<CChoice>{{"Jux, no FIR", DEVICE_FAMILY_JUX, 2, true},
                                                       {"Jux, FIR", DEVICE_FAMILY_JUX, 3, false},
                                                       {"Tarsk, FIR", DEVICE_FAMILY_TARSK, 3, false},
                                                       {"Mok, short FIR", DEVICE_FAMILY_MOK, 3, true},
                                                       {"Mok, long FIR", DEVICE_FAMILY_MOK, 5, false},
                                                       {"Wux, long FIR", DEVICE_FAMILY_WUX, 5, true}})
    {
        SCOPED_TRACE(cChoice.pchName);
        m_pcDevice->m_ulFamily = cChoice.ulFamily;
        m_pcDevice->m_cSetCalls.clear();
        vMouse(MOUSE_DOUBLE_CLICK, 9 + 14 * static_cast<int32_t>(cChoice.ulRow));
        EXPECT_EQ(m_pcDevice->m_cSetCalls.size(), cChoice.bLoaded ? 1u : 0u);
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
                  cChoice.bLoaded ? std::vector<std::string>{}
                                  : std::vector<std::string>{"This module is incompatible with this device."});
    }
}

TEST_F(CLibraryViewTest, EachSectionScrollsOnItsOwnBar)
{
    vPressRow(0);
    vPressRow(1);
    vPressRow(4);
    vPressRow(6);
    // Eight rows: 117 high in a tree of 98.
    ASSERT_TRUE(m_cView.bNeedsScrollBar(CLibraryView::SECTION_TREE));
    EXPECT_EQ(m_cView.cGetTreeRowRect(0), (CXPRect{1, 2, 184, 16}));
    EXPECT_FALSE(m_cView.bNeedsScrollBar(CLibraryView::SECTION_DETAIL));

    // The tree's down arrow steps 14 and selects nothing; the wheel stops at the end.
    vMouse(MOUSE_LEFT_DOWN, 90, 192);
    vMouse(MOUSE_LEFT_UP, 90, 192);
    EXPECT_EQ(m_cView.m_lTreeScrollOffset, 14);
    EXPECT_EQ(m_cView.m_ulSelectedRow, 6u);
    vMouse(MOUSE_WHEEL, 50, 50, -100);
    EXPECT_EQ(m_cView.m_lTreeScrollOffset, 19);
    EXPECT_EQ(m_cView.m_lDetailScrollOffset, 0);

    // Horn's long notes (200 characters, 29 to a line of 176: 7 lines of 13) need the detail section's bar.
    vPressRow(1);
    ASSERT_EQ(m_cView.strGetDetailTitle(), "Horn");
    EXPECT_EQ(m_cView.ulGetContentHeight(CLibraryView::SECTION_DETAIL), 121u);
    ASSERT_TRUE(m_cView.bNeedsScrollBar(CLibraryView::SECTION_DETAIL));
    vMouse(MOUSE_WHEEL, 150, 50, -100);
    EXPECT_EQ(m_cView.m_lDetailScrollOffset, 19);
    EXPECT_EQ(m_cView.m_lTreeScrollOffset, 19);
    // Its thumb drags: 72 pixels of track for 121 of content, so 10 pixels up is 16 up.
    const CXPRect cThumb = m_cView.cGetThumbRect(CLibraryView::SECTION_DETAIL);
    vMouse(MOUSE_LEFT_DOWN, cThumb.top + 1, 190);
    EXPECT_TRUE(m_cView.m_bDetailThumbDragging);
    vMouse(MOUSE_MOVE, cThumb.top - 9, 190);
    EXPECT_EQ(m_cView.m_lDetailScrollOffset, 3);
    vMouse(MOUSE_LEFT_UP, cThumb.top - 9, 190);
    EXPECT_FALSE(m_cView.m_bDetailThumbDragging);

    // Another row pressed during a drag shows short notes that need no bar; the release still ends the drag.
    vMouse(MOUSE_LEFT_DOWN, m_cView.cGetThumbRect(CLibraryView::SECTION_DETAIL).top + 1, 190);
    ASSERT_TRUE(m_cView.m_bDetailThumbDragging);
    vMouse(MOUSE_LEFT_DOWN, 57);
    ASSERT_FALSE(m_cView.bNeedsScrollBar(CLibraryView::SECTION_DETAIL));
    vMouse(MOUSE_LEFT_UP, 20, 190);
    EXPECT_FALSE(m_cView.m_bDetailThumbDragging);
}

TEST_F(CLibraryViewTest, WithoutLibrariesTheTreeSaysSoAndTheDetailIsEmpty)
{
    CLibraryView cEmpty(nullptr, CXPRect{0, 0, 200, 200}, CControlBinding(7, -1, 0, 44, 0, 0), m_pcDevice, 0);
    EXPECT_EQ(cEmpty.ulGetRowCount(), 0u);
    EXPECT_EQ(cEmpty.strGetDetailTitle(), "");
    EXPECT_EQ(cEmpty.strGetDetailText(), "");
    CRecordingGraphicsContext cContext;
    cEmpty.vDraw(cContext, cEmpty.m_cRect);
    // In the first row's place, dimmed, so that the open view is no blank box.
    const CRecordedCall* pcNotice = cContext.pcFindText("No module library is installed");
    ASSERT_NE(pcNotice, nullptr);
    EXPECT_EQ(pcNotice->strDescribe(), "text 1 2 198 14 12 \"No module library is installed\"");
    EXPECT_EQ(pcNotice->cColour, (CDrawColour{127 / 255.0, 127 / 255.0, 127 / 255.0, 1.0}));
    std::vector<CXPRect> vecRects;
    cEmpty.vMouseEvent(MOUSE_DOUBLE_CLICK, CXPPoint{50, 9}, 0, vecRects, 0);
    EXPECT_TRUE(m_pcDevice->m_cSetCalls.empty());
}
