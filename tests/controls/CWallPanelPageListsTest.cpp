#include "controls/CWallPanelPageListControls.h"
#include "core/CCore.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CGirItemData.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wallpanels/CVybItemData.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "support/CFakePanelView.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

namespace
{
const MACAddress ABSENT_MAC{0, 0x1B, 0x50, 0, 0, 0x77};
const CDrawColour YELLOW{1, 1, 0, 1};
const CDrawColour WHITE{1, 1, 1, 1};

class CEditorPanel : public CBaseControlPanel
{
public:
    using CBaseControlPanel::CBaseControlPanel;
    CXPString strGetTitle() override { return "Editor"; }
};

// The page lists of a Gir (type 401) and a Vyb (type 406) panel of the document, each 300 x 150 at the origin:
// row n from y 2 + 14 n. The panels hold pages A, B and C; B names a device the document lacks.
class CWallPanelPageListsTest : public testing::Test
{
protected:
    CWallPanelPageListsTest()
    {
        m_cPanel.vSetView(&m_cView);
        for (const uint32_t ulType : {401u, 406u})
            m_cCore.vAddDevice(m_cCore.pcCreateDevice(ulType, 0, "", ""), 0, false);
        m_pcGir = dynamic_cast<CGirDevice*>(m_cCore.cGetDevices()[0].get());
        m_pcVyb = dynamic_cast<CVybDevice*>(m_cCore.cGetDevices()[1].get());
        for (uint32_t ulPage = 0; ulPage < 3; ++ulPage)
        {
            const std::string strName(1, static_cast<char>('A' + ulPage));
            auto pcGir = std::make_unique<CGirGainChangeItemData>(strName);
            auto pcVyb = std::make_unique<CVybGainChangeItemData>(strName);
            if (ulPage == 1)
            {
                pcGir->m_vGains.push_back(CGainTarget{ABSENT_MAC, 201, 0, 0, 0, 0, 3});
                pcVyb->m_vGains.push_back(CGainTarget{ABSENT_MAC, 201, 0, 0, 0, 0, 3});
            }
            m_pcGir->m_apcPages[ulPage] = std::move(pcGir);
            m_pcVyb->m_apcPanes[ulPage] = std::move(pcVyb);
            m_pcVyb->m_aulPageTable[ulPage] = (ulPage << 24) | 0x0300 | 2;
        }
        m_pcVyb->m_acUsers[0] = CRemoteFileUser{"Host", 0, 0};
        m_pcVyb->m_acUsers[1] = CRemoteFileUser{"Guest", 0, 0};
    }

    template <typename TList> TList cList(const CDevice& cDevice)
    {
        return TList(&m_cPanel, CXPRect{0, 0, 300, 150},
                     CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, 9, 0, 0), 0);
    }
    void vMouse(CBaseControl& cControl, int32_t lType, int32_t lX, int32_t lY)
    {
        std::vector<CXPRect> vecRects;
        cControl.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, 0);
    }
    static std::string strRows(CScrollableListControl& cList)
    {
        std::string strRows;
        for (uint32_t ulRow = 0; ulRow < cList.ulGetRowCount(); ++ulRow)
            strRows += cList.strGetRowText(ulRow).strGetString() + "|";
        return strRows;
    }
    // Presses on row 0, drags to row 2 and lets go; then renames the selected page.
    void vDragAndRename(CRemotePageListControl& cList)
    {
        vMouse(cList, MOUSE_LEFT_DOWN, 50, 5);
        vMouse(cList, MOUSE_MOVE, 50, 20);
        vMouse(cList, MOUSE_MOVE, 50, 21);
        vMouse(cList, MOUSE_MOVE, 50, 33);
        vMouse(cList, MOUSE_LEFT_UP, 50, 33);
        vMouse(cList, MOUSE_DOUBLE_CLICK, 50, 33);
        ASSERT_FALSE(m_cView.m_cEditors.empty());
        EXPECT_EQ(m_cView.m_cEditors.back().cRequest.strText, "A");
        m_cView.m_cEditors.back().pcDelegate->vHandOver("Zed", false);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CEditorPanel m_cPanel{&m_cCore};
    CFakePanelView m_cView;
    CGirDevice* m_pcGir = nullptr;
    CVybDevice* m_pcVyb = nullptr;
};
} // namespace

TEST_F(CWallPanelPageListsTest, AGirListDrawsAnUnresolvedPageInYellowSwapsPagesByDragAndRenamesInPlace)
{
    CGirPageListControl cPages = cList<CGirPageListControl>(*m_pcGir);
    EXPECT_EQ(strRows(cPages), "1. A|2. B|3. C|");
    CRecordingGraphicsContext cContext;
    cPages.vDraw(cContext, cPages.m_cRect);
    // The number and the name alike.
    EXPECT_EQ(cContext.pcFindText("2.")->cColour, YELLOW);
    EXPECT_EQ(cContext.pcFindText("B")->cColour, YELLOW);
    EXPECT_EQ(cContext.pcFindText("C")->cColour, WHITE);

    // One swap per row entered: A moves to the end, the pages between move up.
    vDragAndRename(cPages);
    EXPECT_EQ(strRows(cPages), "1. B|2. C|3. Zed|");
}

TEST_F(CWallPanelPageListsTest, AVybListGivesEachPageOneAccessBoxPerUserOfThePanel)
{
    CVybPageListControl cPages = cList<CVybPageListControl>(*m_pcVyb);
    EXPECT_EQ(strRows(cPages), "1. A|2. B|3. C|");
    // Two boxes of 14 end one pixel left of the row; the row's own rectangle stops before them.
    EXPECT_EQ(cPages.cGetUserBoxRect(0, 1), (CXPRect{284, 2, 298, 16}));
    EXPECT_EQ(cPages.cGetRowRect(0).right, 299 - 28 - 1);
    CRecordingGraphicsContext cContext;
    cPages.vDraw(cContext, cPages.m_cRect);
    EXPECT_EQ(cContext.pcFindText("B")->cColour, YELLOW);
    // The name has the room up to the boxes.
    EXPECT_EQ(cContext.pcFindText("B")->strDescribe(), "text 5 16 265 14 12 \"B\"");

    // A press on the second box of row 2 selects the page and takes the second user's access away.
    vMouse(cPages, MOUSE_LEFT_DOWN, 290, 33);
    vMouse(cPages, MOUSE_LEFT_UP, 290, 33);
    EXPECT_EQ(m_pcVyb->m_aulPageTable[2] & 0xFFFF00, 0x0100u);
    vDragAndRename(cPages);
    EXPECT_EQ(strRows(cPages), "1. B|2. C|3. Zed|");
}
