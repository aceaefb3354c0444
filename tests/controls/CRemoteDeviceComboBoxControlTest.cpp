#include "controls/CRemoteDeviceComboBoxControl.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"

#include "controls/ControlTestSupport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace
{
// A list of storage devices 100 x 20 at (10, 30) that opens downward: row n spans y 50 + 20 n to 70 + 20 n, x 10
// to 90; each row's dot lies in its last 20 pixels, the padlock in the 20 before, the name in what is left.
const CControlBinding kcDevice(CControlTest::DEVICE_ID, -1, 0, 44, 0, 0);
const CXPRect kcRemoteDeviceComboBoxRect{10, 30, 110, 50};

class CRemoteDeviceComboBoxControlTest : public CControlTest
{
protected:
    // The fixture's device 7 stores no file; 8 a locked file with a user; 9 an unlocked file with a page; 10 a
    // locked file with neither, which counts as none; 11 is not in the system.
    CRemoteDeviceComboBoxControlTest()
    {
        m_cPanel.vSetPanelSize(300, 300);
        vAddStore(8, 1, 0, 123456);
        vAddStore(9, 0, 1, 0);
        vAddStore(10, 0, 0, 99);
        m_pcCombo = m_cPanel.pcAddControl(std::make_unique<CRemoteDeviceComboBoxControl>(
            &m_cPanel, kcRemoteDeviceComboBoxRect, kcDevice, 0xFF811B50, 1));
        for (int32_t lID = 7; lID <= 11; ++lID)
            m_pcCombo->vAddItem(("Unit " + std::to_string(lID)).c_str(), lID);
    }

    void vAddStore(uint32_t ulID, size_t ulUsers, size_t ulPages, int32_t lLockCode)
    {
        auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, ulID);
        pcDevice->m_pcRemoteFile = std::make_unique<CRemoteFile>();
        pcDevice->m_pcRemoteFile->m_vUsers.resize(ulUsers);
        for (size_t ulPage = 0; ulPage < ulPages; ++ulPage)
            pcDevice->m_pcRemoteFile->m_vPages.push_back(std::make_unique<CRemoteFileBasicPage>());
        pcDevice->m_pcRemoteFile->m_cInfo.m_lLockCode = lLockCode;
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    }

    // The marks and texts drawn: ellipses, the padlock's body and shackle, and the names' boxes.
    std::vector<std::string> vecMarks()
    {
        CRecordingGraphicsContext cContext;
        m_pcCombo->vDraw(cContext, m_pcCombo->cGetDrawRect());
        std::vector<std::string> vecMarks;
        for (const CRecordedCall& cCall : cContext.vecCalls())
            if (cCall.strName == "addEllipseInRect" || cCall.strName == "addArc" || cCall.strName == "text" ||
                (cCall.strName == "fillRect" && cCall.vecNumbers[3] == 8))
                vecMarks.push_back(cCall.strName == "text"
                                       ? "text " + cCall.strText + " " + std::to_string(int(cCall.vecNumbers[2]))
                                       : cCall.strDescribe());
        return vecMarks;
    }

    CRemoteDeviceComboBoxControl* m_pcCombo = nullptr;
};
} // namespace

TEST_F(CRemoteDeviceComboBoxControlTest, EachRowMarksADeviceHoldingAFileAndAPadlockWhenItIsLocked)
{
    vSetValue(kcDevice, VALUE_MULTIPLE, 8);
    // Closed: the chosen device in the box's text area, its marks at the area's right end.
    EXPECT_THAT(vecMarks(), ElementsAre("addEllipseInRect 72 32 16 16", "fillRect 52 40 16 8",
                                        "addArc 60 40 8 -3.14159 0 1", "text Unit 8 40"));

    m_pcCombo->m_bOpen = true;
    EXPECT_THAT(vecMarks(), ElementsAreArray<std::string>({
                                "text Unit 7 40",
                                "addEllipseInRect 72 72 16 16",
                                "fillRect 52 80 16 8",
                                "addArc 60 80 8 -3.14159 0 1",
                                "text Unit 8 40",
                                "addEllipseInRect 72 92 16 16",
                                "text Unit 9 40",
                                "text Unit 10 40",
                                "text Unit 11 40",
                            }));
}

TEST_F(CRemoteDeviceComboBoxControlTest, MarksTakeTheTextColourAndNoChoiceShowsNothing)
{
    vSetValue(kcDevice, VALUE_MULTIPLE, 8);
    CRecordingGraphicsContext cContext;
    m_pcCombo->vDraw(cContext, kcRemoteDeviceComboBoxRect);
    const std::vector<CRecordedCall> vecFills = cContext.vecCallsNamed("fillPath");
    ASSERT_EQ(vecFills.size(), 1u);
    EXPECT_EQ(vecFills[0].cState.cFillColour, (CDrawColour{1, 1, 1, 1}));
    const std::vector<CRecordedCall> vecShackles = cContext.vecCallsNamed("strokePath");
    ASSERT_EQ(vecShackles.size(), 2u);
    EXPECT_EQ(vecShackles[1].cState.eLineCap, ELineCap::Round);
    EXPECT_EQ(vecShackles[1].cState.dLineWidth, 1.0);
    // The state the marks set goes with them.
    EXPECT_EQ(cContext.cCurrentState().eLineCap, ELineCap::Flat);

    // No device chosen, even open: no names and no marks.
    vSetValue(kcDevice, VALUE_MULTIPLE, -1);
    m_pcCombo->m_bOpen = true;
    EXPECT_THAT(vecMarks(), IsEmpty());
}
