#include "controls/CVybTimedPresetListControl.h"
#include "support/CFakePanelView.h"

#include "ControlTestSupport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
// The list at 300 x 150 over ten timed presets: row n from y 2 + 14 n, x 1 to 299; its box from x 284 to 298.
class CVybTimedPresetListControlTest : public CControlTest
{
protected:
    CVybTimedPresetListControlTest()
    {
        m_cPanel.vSetView(&m_cView);
        vSetValue(CControlBinding(DEVICE_ID, -1, 0, 86, 0, 0), VALUE_MULTIPLE, 10);
    }

    void vTimedPreset(int32_t lRow, const char* pchName, int32_t lEnabled)
    {
        CControlMessage cName(CControlBinding(DEVICE_ID, -1, 0, 85, lRow, 0));
        cName.m_lValueKind = VALUE_STRING;
        cName.m_strText = pchName;
        m_pcDevice->vSetValue(cName);
        vSetValue(CControlBinding(DEVICE_ID, -1, 0, 84, lRow, 0), VALUE_FLAG, lEnabled);
    }
    // What the device was sent, as "parameter index kind value".
    std::vector<std::string> vecSentText()
    {
        std::vector<std::string> vecTexts;
        for (const CControlMessage& cMessage : cSent())
            vecTexts.push_back(std::to_string(cMessage.m_lParameter) + " " + std::to_string(cMessage.m_lIndex) + " " +
                               std::to_string(cMessage.m_lValueKind) + " " +
                               (cMessage.m_lValueKind == VALUE_STRING ? cMessage.m_strText.strGetString()
                                                                      : std::to_string(cMessage.m_lValue)));
        return vecTexts;
    }

    CFakePanelView m_cView;
    CVybTimedPresetListControl& m_cList = *m_cPanel.pcAddControl(std::make_unique<CVybTimedPresetListControl>(
        &m_cPanel, CXPRect{0, 0, 300, 150}, CControlBinding(DEVICE_ID, -1, 0, 82, 0, 0), 0));
};
} // namespace

TEST_F(CVybTimedPresetListControlTest, TenNumberedRowsTheDevicesSelectionAndDimmedSwitchedOffPresets)
{
    vTimedPreset(0, "Morning", 1);
    vTimedPreset(1, "Night", 0);
    vTimedPreset(2, "Noon", 0);
    vSetValue(CControlBinding(DEVICE_ID, -1, 0, 82, 0, 0), VALUE_MULTIPLE, 1);
    m_cList.vDraw(m_cContext, m_cList.m_cRect);

    const std::vector<std::string> vecTexts = m_cContext.vecTexts();
    // Each row's number, and its name in the room between the number and the box.
    ASSERT_EQ(vecTexts.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(vecTexts.begin(), vecTexts.begin() + 2),
              (std::vector<std::string>{"1.", "Morning"}));
    EXPECT_EQ(vecTexts[18], "10.");
    EXPECT_EQ(vecTexts[19], "");
    const CDrawColour cWhite{1, 1, 1, 1};
    const CDrawColour cDimmed{127 / 255.0, 127 / 255.0, 127 / 255.0, 1};
    EXPECT_EQ(m_cContext.pcFindText("Morning")->cColour, cWhite);
    EXPECT_EQ(m_cContext.pcFindText("3.")->cColour, cDimmed);
    EXPECT_EQ(m_cContext.pcFindText("Noon")->cColour, cDimmed);
    // Grey would not read on the selection bar: the selected row keeps the text colour, its empty box says it is off.
    EXPECT_EQ(m_cContext.pcFindText("Night")->cColour, cWhite);
    // The background, the selected row's bar, then the one check mark: row 0's, with its tick.
    std::vector<std::string> vecFills;
    for (const CRecordedCall& cCall : m_cContext.vecCallsNamed("fillRect"))
        vecFills.push_back(cCall.strDescribe());
    EXPECT_THAT(vecFills, ElementsAre("fillRect 0.5 0.5 300 150", "fillRect 286 4 10 10", "fillRect 2.5 16.5 295 13"));
    EXPECT_EQ(m_cContext.ulCountNamed("strokePath"), 1u);
    const std::vector<CRecordedCall> vecBoxes = m_cContext.vecCallsNamed("strokeRect");
    ASSERT_GE(vecBoxes.size(), 4u);
    EXPECT_EQ(vecBoxes[1].strDescribe(), "strokeRect 284 2 14 14");
    EXPECT_EQ(vecBoxes[2].cState.cStrokeColour, cWhite);
    EXPECT_EQ(vecBoxes[3].cState.cStrokeColour, cDimmed);
}

TEST_F(CVybTimedPresetListControlTest, APressSelectsTheRowAndOnItsBoxSwitchesItInTheSamePress)
{
    vTimedPreset(2, "Noon", 0);
    cMouse(m_cList, MOUSE_LEFT_DOWN, 100, 35);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &m_cList);
    cMouse(m_cList, MOUSE_LEFT_UP, 100, 35);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    cMouse(m_cList, MOUSE_LEFT_DOWN, 290, 9);
    cMouse(m_cList, MOUSE_LEFT_DOWN, 290, 37);
    cMouse(m_cList, MOUSE_LEFT_DOWN, 290, 37);
    EXPECT_THAT(vecSentText(), ElementsAre("82 0 5 2", "82 0 5 0", "84 0 4 1", "82 0 5 2", "84 2 4 1", "84 2 4 0"));

    // Below the last row nothing is selected, yet the list holds the mouse.
    vSetValue(CControlBinding(DEVICE_ID, -1, 0, 86, 0, 0), VALUE_MULTIPLE, 3);
    const size_t ulSent = cSent().size();
    cMouse(m_cList, MOUSE_LEFT_DOWN, 100, 100);
    EXPECT_EQ(cSent().size(), ulSent);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &m_cList);
}

TEST_F(CVybTimedPresetListControlTest, ADoubleClickOnTheSelectedNameRenamesIt)
{
    vTimedPreset(1, "Night", 1);
    vSetValue(CControlBinding(DEVICE_ID, -1, 0, 82, 0, 0), VALUE_MULTIPLE, 1);
    // Another row, or the box beyond the name's grown rectangle, opens nothing.
    cMouse(m_cList, MOUSE_DOUBLE_CLICK, 100, 5);
    cMouse(m_cList, MOUSE_DOUBLE_CLICK, 290, 20);
    EXPECT_TRUE(m_cView.m_cEditors.empty());

    cMouse(m_cList, MOUSE_DOUBLE_CLICK, 285, 20);
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.strText, "Night");
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.cFrame, (CDrawRect{0, 15, 285, 16}));
    m_cView.m_cEditors[0].pcDelegate->vHandOver("Late", false);
    EXPECT_THAT(vecSentText(), ElementsAre("83 1 6 Late"));

    // A selection the device does not list, as the other lists refuse it, names no row to rename.
    vSetValue(CControlBinding(DEVICE_ID, -1, 0, 86, 0, 0), VALUE_MULTIPLE, 0);
    vSetValue(CControlBinding(DEVICE_ID, -1, 0, 82, 0, 0), VALUE_MULTIPLE, 0);
    cMouse(m_cList, MOUSE_DOUBLE_CLICK, 100, 5);
    EXPECT_EQ(m_cView.m_cEditors.size(), 1u);
}
