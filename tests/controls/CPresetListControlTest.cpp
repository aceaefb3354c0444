#include "controls/CHulPresetControl.h"
#include "controls/CMokPresetControl.h"
#include "controls/CRavPresetControl.h"
#include "core/CoreMessages.h"
#include "support/CFakePanelView.h"

#include "ControlTestSupport.h"

#include <gmock/gmock.h>

namespace
{
// What a list sent, as "parameter index sub-index kind value".
std::vector<std::string> vecDescribe(const std::vector<CControlMessage>& vecMessages)
{
    std::vector<std::string> vecTexts;
    for (const CControlMessage& cMessage : vecMessages)
        vecTexts.push_back(std::to_string(cMessage.m_lParameter) + " " + std::to_string(cMessage.m_lIndex) + " " +
                           std::to_string(cMessage.m_lSubIndex) + " " + std::to_string(cMessage.m_lValueKind) + " " +
                           (cMessage.m_lValueKind == VALUE_STRING ? cMessage.m_strText.strGetString()
                                                                  : std::to_string(cMessage.m_lValue)));
    return vecTexts;
}

// Preset lists of the fixture's device: the fixed lists at 300 x 250 (row n from y 2 + 14 n, x 1 to 299; the
// boxes of a row from x 243, 14 wide), the scrolling list 300 x 100 (rows to x 284 beside its bar).
class CPresetListControlTest : public CControlTest
{
protected:
    CPresetListControlTest() { m_cPanel.vSetView(&m_cView); }

    template <typename T> T& cList(int32_t lParameter, uint32_t ulRows, int32_t lBottom = 250)
    {
        return *m_cPanel.pcAddControl(std::make_unique<T>(
            &m_cPanel, CXPRect{0, 0, 300, lBottom}, CControlBinding(DEVICE_ID, -1, 0, lParameter, 0, 0), ulRows, 0));
    }
    void vName(int32_t lParameter, int32_t lRow, const char* pchName, bool bStored)
    {
        CControlMessage cName(CControlBinding(DEVICE_ID, -1, 0, lParameter, lRow, 0));
        cName.m_lValueKind = VALUE_STRING;
        cName.m_strText = pchName;
        m_pcDevice->vSetValue(cName);
        vSetValue(CControlBinding(DEVICE_ID, -1, 0, lParameter, lRow, 1), VALUE_FLAG, bStored ? 1 : 0);
    }
    void vSelect(int32_t lParameter, int32_t lRows, int32_t lRow)
    {
        vSetValue(CControlBinding(DEVICE_ID, -1, 0, lParameter, lRows, 0), VALUE_MULTIPLE, lRow);
    }
    std::vector<std::string> vecSentSince(size_t ulFrom)
    {
        const std::vector<CControlMessage> vecAll = cSent();
        return vecDescribe(
            std::vector<CControlMessage>(vecAll.begin() + static_cast<std::ptrdiff_t>(ulFrom), vecAll.end()));
    }

    CFakePanelView m_cView;
};
} // namespace

TEST_F(CPresetListControlTest, TheFixedListDrawsNumberedRowsTheDevicesSelectionAndItsRecallFlags)
{
    CRavPresetControl& cPresets = cList<CRavPresetControl>(17, 30);
    vName(17, 0, "Intro", true);
    vName(17, 1, "Speech", true);
    vSelect(17, 30, 1);
    vSetValue(CControlBinding(DEVICE_ID, -1, 0, 18, 1, 2), VALUE_FLAG, 1);
    cPresets.vDraw(m_cContext, cPresets.m_cRect);

    // A row's number at its left, and its name in the room between the number and the boxes: a context that tells
    // no outline puts the name a space's width after the row's left.
    const std::vector<std::string> vecTexts = m_cContext.vecTexts();
    ASSERT_EQ(vecTexts.size(), 60u);
    EXPECT_EQ(std::vector<std::string>(vecTexts.begin(), vecTexts.begin() + 6),
              (std::vector<std::string>{"1.", "Intro", "2.", "Speech", "3.", ""}));
    EXPECT_EQ(vecTexts[58], "30.");
    EXPECT_EQ(m_cContext.pcFindText("2.")->strDescribe(), "text 1 16 242 14 12 \"2.\"");
    EXPECT_EQ(m_cContext.pcFindText("Speech")->strDescribe(), "text 5 16 238 14 12 \"Speech\"");
    EXPECT_EQ(m_cContext.pcFindText("Speech")->lFlags, 0xA1);
    // The selected row's bar, then the one set flag: box 2 of row 1.
    const std::vector<CRecordedCall> vecFills = m_cContext.vecCallsNamed("fillRect");
    ASSERT_EQ(vecFills.size(), 2u);
    EXPECT_EQ(vecFills[0].strDescribe(), "fillRect 1 16 298 14");
    EXPECT_EQ(vecFills[0].cState.cFillColour, (CDrawColour{0x81 / 255.0, 0x1B / 255.0, 0x50 / 255.0, 1}));
    EXPECT_EQ(vecFills[1].strDescribe(), "fillRect 273 18 10 10");
    const std::vector<CRecordedCall> vecBoxes = m_cContext.vecCallsNamed("strokeRect");
    ASSERT_EQ(vecBoxes.size(), 120u);
    EXPECT_EQ(vecBoxes[4].strDescribe(), "strokeRect 243 16 14 14");
    EXPECT_EQ(vecBoxes[4].cState.dLineWidth, 2.0);

    // A selection outside the rows highlights none: only the flag is filled.
    vSelect(17, 30, 30);
    CRecordingGraphicsContext cContext;
    cPresets.vDraw(cContext, cPresets.m_cRect);
    ASSERT_EQ(cContext.vecCallsNamed("fillRect").size(), 1u);
    EXPECT_EQ(cContext.vecCallsNamed("fillRect")[0].strDescribe(), "fillRect 273 18 10 10");
}

TEST_F(CPresetListControlTest, APressSelectsAndTogglesTheHulListActingOnEveryRowAndBoxItTouches)
{
    // Preset 0 is selected; row 1's flag 1 is set, every other flag of rows 1 and 2 clear.
    const auto vResetFlags = [this]
    {
        vSelect(17, 17, 0);
        vSelect(13, 17, 0);
        for (int32_t lParameter : {18, 14})
            for (int32_t lRow : {1, 2})
                for (int32_t lSubIndex : {0, 1})
                    vSetValue(CControlBinding(DEVICE_ID, -1, 0, lParameter, lRow, lSubIndex), VALUE_FLAG,
                              lRow == 1 && lSubIndex == 1 ? 1 : 0);
    };
    struct CCase
    {
        int32_t lX;
        int32_t lY;
        std::vector<std::string> vecRav;
        std::vector<std::string> vecHul;
    };
    const std::vector<CCase> vecCases{
        // A row's name selects only.
        {100, 20, {"17 17 0 5 1"}, {"13 17 0 5 1"}},
        // A box of an unselected row selects it and toggles the flag; a set flag is cleared.
        {250, 35, {"17 17 0 5 2", "18 2 0 4 1"}, {"13 17 0 5 2", "14 2 0 4 1"}},
        {262, 20, {"17 17 0 5 1", "18 1 1 4 0"}, {"13 17 0 5 1", "14 1 1 4 0"}},
        // The line between rows 1 and 2, then the line between boxes 0 and 1.
        {100, 30, {"17 17 0 5 1"}, {"13 17 0 5 1", "13 17 0 5 2"}},
        {257, 20, {"17 17 0 5 1", "18 1 0 4 1"}, {"13 17 0 5 1", "14 1 0 4 1", "14 1 1 4 0"}},
        // Inside the control below the rows, and outside the control.
        {100, 249, {}, {}},
        {100, 300, {}, {}},
    };
    CPresetListControl& cRav = cList<CRavPresetControl>(17, 17);
    CPresetListControl& cHul = cList<CHulPresetControl>(13, 17);
    for (const CCase& cCase : vecCases)
        for (CPresetListControl* pcList : {&cRav, &cHul})
        {
            vResetFlags();
            const size_t ulBefore = cSent().size();
            EXPECT_FALSE(cMouse(*pcList, MOUSE_LEFT_DOWN, cCase.lX, cCase.lY).empty());
            EXPECT_EQ(m_cPanel.pcGetCaptureControl(), pcList);
            cMouse(*pcList, MOUSE_LEFT_UP, cCase.lX, cCase.lY);
            EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
            EXPECT_EQ(vecSentSince(ulBefore), pcList == &cRav ? cCase.vecRav : cCase.vecHul)
                << cCase.lX << "," << cCase.lY;
        }
}

TEST_F(CPresetListControlTest, ADoubleClickOnTheSelectedStoredNameRenamesItInPlace)
{
    CRavPresetControl& cPresets = cList<CRavPresetControl>(17, 30);
    vName(17, 1, "Speech", true);
    vName(17, 2, "Empty", false);
    struct CCase
    {
        int32_t lSelected;
        int32_t lX;
        int32_t lY;
        bool bOpens;
    };
    // The name part of the selected row; its box strip; another row; a slot not stored; a selection past the
    // rows (never a row to edit).
    for (const CCase& cCase : {CCase{1, 100, 20, true}, CCase{1, 260, 20, false}, CCase{1, 100, 40, false},
                               CCase{2, 100, 35, false}, CCase{31, 100, 20, false}})
    {
        vSelect(17, 30, cCase.lSelected);
        const size_t ulBefore = m_cView.m_cEditors.size();
        cMouse(cPresets, MOUSE_DOUBLE_CLICK, cCase.lX, cCase.lY);
        EXPECT_EQ(m_cView.m_cEditors.size(), ulBefore + (cCase.bOpens ? 1 : 0)) << cCase.lSelected << " " << cCase.lX;
    }
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.cFrame, (CDrawRect{0, 15, 300, 16}));
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.strText, "Speech");

    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    const size_t ulBefore = cSent().size();
    m_cView.m_cEditors[0].pcDelegate->vHandOver("Talk", false);
    EXPECT_EQ(vecSentSince(ulBefore), std::vector<std::string>{"16 1 0 6 Talk"});
    m_cServices.cQueue().ulRunPending();
    EXPECT_THAT(m_cServices.cWindow().cEventCodes(), testing::Contains(CORE_MESSAGE_REDRAW_PANEL_RECT));
}

TEST_F(CPresetListControlTest, TheScrollingListFollowsTheDevicesFamilyForItsBoxesAndRename)
{
    struct CCase
    {
        uint32_t ulFamily;
        int32_t lParameter;
        // What a press on row 1's box 1 sends, and what a rename of row 1 sends.
        std::vector<std::string> vecPress;
        std::vector<std::string> vecRename;
        size_t ulBoxStrokes;
    };
    const std::vector<CCase> vecCases{
        {2, 18, {"18 100 0 5 1", "19 1 1 4 1"}, {"17 1 0 6 New 2"}, 4},
        {5, 18, {"18 100 0 5 1", "19 1 1 4 1"}, {"17 1 0 6 New 5"}, 4},
        {6, 16, {"16 30 0 5 1", "17 1 2 4 1"}, {"15 1 0 6 New 6"}, 4},
        {8, 19, {"19 100 0 5 1", "20 1 1 4 1"}, {"18 1 0 6 New 8"}, 4},
        {1, 18, {"18 100 0 5 1"}, {}, 0},
    };
    for (const CCase& cCase : vecCases)
    {
        m_pcDevice->m_ulFamily = cCase.ulFamily;
        const uint32_t ulRows = cCase.ulFamily == 6 ? 30 : 100;
        CMokPresetControl& cPresets = cList<CMokPresetControl>(cCase.lParameter, ulRows, 100);
        vName(cCase.lParameter, 1, "Stored", true);
        vSelect(cCase.lParameter, static_cast<int32_t>(ulRows), 1);

        CRecordingGraphicsContext cContext;
        cPresets.vDraw(cContext, cPresets.m_cRect);
        // The name has the row up to the boxes.
        const std::string strWidth = cCase.ulBoxStrokes == 0 ? "283" : "227";
        EXPECT_EQ(cContext.pcFindText("Stored")->strDescribe(), "text 1 16 " + strWidth + " 14 12 \"Stored\"");
        // The frame, the scroll bar's three boxes and thumb, and the boxes of every row.
        EXPECT_EQ(cContext.vecCallsNamed("strokeRect").size(), 5 + ulRows * cCase.ulBoxStrokes) << cCase.ulFamily;

        // Preset 0 selected and every flag clear before the press.
        vSelect(cCase.lParameter, static_cast<int32_t>(ulRows), 0);
        for (int32_t lSubIndex = 0; lSubIndex < 5; ++lSubIndex)
            vSetValue(CControlBinding(DEVICE_ID, -1, 0, cCase.lParameter + 1, 1, lSubIndex), VALUE_FLAG, 0);
        const size_t ulBefore = cSent().size();
        cMouse(cPresets, MOUSE_LEFT_DOWN, 255, 20);
        cMouse(cPresets, MOUSE_LEFT_UP, 255, 20);
        EXPECT_EQ(vecSentSince(ulBefore), cCase.vecPress) << cCase.ulFamily;

        // The name area ends at the box strip for a family with boxes.
        const size_t ulEditors = m_cView.m_cEditors.size();
        cMouse(cPresets, MOUSE_DOUBLE_CLICK, 250, 20);
        ASSERT_EQ(m_cView.m_cEditors.size(), ulEditors + (cCase.ulBoxStrokes == 0 ? 1 : 0)) << cCase.ulFamily;
        cPresets.vBeginEdit();
        EXPECT_EQ(m_cView.m_cEditors.back().cRequest.strText, "Stored");
        const size_t ulBeforeRename = cSent().size();
        m_cView.m_cEditors.back().pcDelegate->vHandOver("New " + std::to_string(cCase.ulFamily), false);
        EXPECT_EQ(vecSentSince(ulBeforeRename), cCase.vecRename) << cCase.ulFamily;
        m_cPanel.vRemoveControl(&cPresets);
    }
}
