/*
 * Sets the values that level meters are bound to and compares the drawing calls they record, for a
 * vertical bar, a horizontal bar and a column of segments. Levels, references and ranges are in
 * hundredths of a decibel, so the default range of 3000 covers 30 dB. A bar has a scale of marks
 * and a narrower level strip, and a level change may repaint the strip alone. That shortcut rests
 * on state the meter keeps: it applies after a full draw and is lost when visibility or rectangle
 * is set.
 */
#include "controls/CMeterControl.h"

#include "controls/ControlTestSupport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
const CControlBinding kcMeter(CControlTest::DEVICE_ID, 4, 7, 0, 0, 0);
// The meter is handed kcMeter alone, yet it also follows this value, which differs in the fourth
// number.
const CControlBinding kcReference(CControlTest::DEVICE_ID, 4, 7, 1, 0, 0);

class CMeterControlTest : public CControlTest
{
protected:
    // Each call adds another meter to the same panel, which owns it. All are bound to kcMeter, so
    // one vSetLevel moves every meter of a test.
    CMeterControl& cMeter(const CXPRect& cRect, uint32_t ulStyle, int32_t lRange = 3000)
    {
        return *m_cPanel.pcAddControl(std::make_unique<CMeterControl>(&m_cPanel, cRect, kcMeter, ulStyle, lRange));
    }

    // The calls after the scale: what the level paints.
    std::vector<std::string> vecLevelCalls() const
    {
        std::vector<std::string> vecCalls;
        for (const std::string& strCall : m_cContext.vecDescribe())
            if (strCall.rfind("moveTo", 0) != 0 && strCall.rfind("lineTo", 0) != 0 && strCall != "strokePath")
                vecCalls.push_back(strCall);
        return vecCalls;
    }
};

const CDrawColour kcRed{0.9, 0, 0, 1};
const CDrawColour kcYellow{0.9, 0.9, 0, 1};
const CDrawColour kcGreen{0, 0.9, 0, 1};
} // namespace

TEST_F(CMeterControlTest, HasAMajorMarkPerFiveDecibelsOfItsRange)
{
    // Both ends of the range carry a mark: 3000 / 500 + 1 = 7, and 500 / 500 + 1 = 2.
    EXPECT_EQ(cMeter({0, 0, 12, 200}, 0).m_ulNumMarks, 7);
    EXPECT_EQ(cMeter({0, 0, 12, 200}, 0, 500).m_ulNumMarks, 2);
    EXPECT_EQ(cMeter({0, 0, 12, 200}, 0).strGetClassName().strGetString(), "CMeterControl");
}

TEST_F(CMeterControlTest, AVerticalBarLightsItsLevelFromTheBottomUnderAFixedGradient)
{
    CMeterControl& cBar = cMeter({0, 0, 12, 200}, 0);
    // -1500 is half the range, so of 200 points the upper 100 are grey and the lit part is clipped
    // to the lower 100. The gradient still spans all 200, which ties a colour to a height and not
    // to the level.
    vSetLevel(kcMeter, -1500);
    cBar.vDraw(m_cContext, {0, 0, 12, 200});
    EXPECT_THAT(vecLevelCalls(),
                ElementsAre("save", "setLineWidth 1", "setLineCap 1", "setStrokeColour 1 1 1 1",
                            "setFillColour 0.2 0.2 0.2 1", "fillRect 3 0 6 100", "save", "clipToRect 3 100 6 100",
                            "linearGradient 0 0 0 200", "restore", "restore"));
    EXPECT_EQ(m_cContext.vecCallsNamed("linearGradient")[0].vecStops,
              (std::vector<CGradientStop>{{0, kcRed}, {0.5, kcYellow}, {1, kcGreen}}));
}

TEST_F(CMeterControlTest, TheVerticalScaleHasItsMarksInsideAndAClosingLineAtTheBottom)
{
    CMeterControl& cBar = cMeter({0, 0, 12, 200}, 0);
    cBar.vDraw(m_cContext, {0, 0, 100, 300});
    // 6 majors with 4 minors after each, and the closing line.
    EXPECT_EQ(m_cContext.ulCountNamed("strokePath"), 31u);
    // Offsets are cut to whole points before 1.5 is added: 6.63 gives 7.5, 33.17 gives 34.5, and 5
    // x 33.17 = 165.83 gives 166.5.
    const std::vector<std::string> vecCalls = m_cContext.vecDescribe();
    // Steps of 199 / 6 = 33.17 points from 1.5 below the top; minors every 6.63.
    for (const char* pchCall :
         {"moveTo 0.5 1.5", "lineTo 12.5 1.5", "moveTo 2.5 7.5", "lineTo 9.5 7.5", "moveTo 0.5 34.5",
          "moveTo 0.5 166.5", "moveTo 2.5 193.5", "moveTo 1.5 200.5", "lineTo 12.5 200.5"})
        EXPECT_THAT(vecCalls, testing::Contains(pchCall));
    // The closing line starts at x 1.5, one point further in than a major mark would.
    EXPECT_THAT(vecCalls, testing::Not(testing::Contains("moveTo 0.5 200.5")));
}

TEST_F(CMeterControlTest, AMeterOnlyRefreshLeavesTheScaleAlone)
{
    CMeterControl& cBar = cMeter({0, 0, 12, 200}, 0);
    EXPECT_EQ(cBar.cGetMeterRect(), (CXPRect{3, 0, 9, 200}));
    cBar.vDraw(m_cContext, {3, 0, 9, 200});
    EXPECT_EQ(m_cContext.ulCountNamed("strokePath"), 0u);
    EXPECT_EQ(m_cContext.ulCountNamed("linearGradient"), 1u);
    // The scale is skipped only when the refresh rectangle equals the meter rectangle; one that is
    // a point shorter or wider brings back all 31 lines.
    for (const CXPRect& cOther : {CXPRect{3, 0, 9, 199}, CXPRect{0, 0, 12, 200}, CXPRect{2, 0, 9, 200}})
    {
        CRecordingGraphicsContext cContext;
        cBar.vDraw(cContext, cOther);
        EXPECT_EQ(cContext.ulCountNamed("strokePath"), 31u);
    }
    cBar.m_bShowScale = false;
    CRecordingGraphicsContext cWithout;
    cBar.vDraw(cWithout, {0, 0, 12, 200});
    EXPECT_EQ(cWithout.ulCountNamed("strokePath"), 0u);
}

TEST_F(CMeterControlTest, ReportsTheWholeControlUntilDrawnInFullThenOnlyTheMeterRectangle)
{
    CMeterControl& cBar = cMeter({0, 0, 12, 200}, 0);
    const CControlMessage cChange(kcMeter);
    EXPECT_EQ(cBar.cGetDrawRect(), (CXPRect{0, 0, 12, 200}));
    EXPECT_EQ(cBar.cParameterChanged(cChange), (CXPRect{0, 0, 12, 200}));
    cBar.vDraw(m_cContext, {0, 0, 12, 200});
    EXPECT_EQ(cBar.cGetDrawRect(), (CXPRect{3, 0, 9, 200}));
    EXPECT_EQ(cBar.cParameterChanged(cChange), (CXPRect{3, 0, 9, 200}));
    // The meter is visible already, but setting it again still makes the next change report the
    // whole control.
    cBar.vSetVisible(true);
    EXPECT_EQ(cBar.cParameterChanged(cChange), (CXPRect{0, 0, 12, 200}));
    // Drawn in full first, so that the whole rectangle reported next is due to vSetRect and not to
    // the vSetVisible before.
    cBar.vDraw(m_cContext, {0, 0, 12, 200});
    cBar.vSetRect({0, 0, 16, 100});
    EXPECT_EQ(cBar.cParameterChanged(cChange), (CXPRect{0, 0, 16, 100}));
    cBar.vSetVisible(false);
    EXPECT_EQ(cBar.cParameterChanged(cChange), CXPRect{});
    EXPECT_EQ(cBar.cMouseEnter(), CXPRect{});
    EXPECT_FALSE(cBar.m_bHover);
}

TEST_F(CMeterControlTest, TheLevelIsReadAgainstTheReferenceAndClampedToTheRange)
{
    CMeterControl& cBar = cMeter({0, 0, 12, 200}, 0);
    struct CCase
    {
        int32_t lReference;
        int32_t lLevel;
        const char* pchLit;
    };
    // The level counts from the reference: -500 - 1000 = -1500, half the range, lights 100 of 200
    // points. 600 is held at the top, and -4000 at the bottom, where the clip has no height.
    for (const CCase& cCase : {CCase{0, 0, "clipToRect 3 0 6 200"},
                               {0, 600, "clipToRect 3 0 6 200"},
                               {0, -3000, "clipToRect 3 200 6 0"},
                               {0, -4000, "clipToRect 3 200 6 0"},
                               {1000, -500, "clipToRect 3 100 6 100"}})
    {
        vSetLevel(kcReference, cCase.lReference);
        vSetLevel(kcMeter, cCase.lLevel);
        CRecordingGraphicsContext cContext;
        cBar.vDraw(cContext, cBar.cGetMeterRect());
        EXPECT_THAT(cContext.vecDescribe(), testing::Contains(cCase.pchLit)) << cCase.lLevel;
    }
}

TEST_F(CMeterControlTest, AHorizontalBarGrowsToTheRightGreenFirst)
{
    CMeterControl& cBar = cMeter({0, 0, 200, 12}, CMeterControl::STYLE_HORIZONTAL);
    EXPECT_EQ(cBar.cGetMeterRect(), (CXPRect{0, 3, 200, 9}));
    // -2250 is 750 above the bottom of the range, a quarter, so 50 of 200 points light. The
    // gradient runs from x 200 back to 0, which puts its start at the loud end.
    vSetLevel(kcMeter, -2250);
    cBar.vDraw(m_cContext, {0, 0, 200, 12});
    EXPECT_THAT(vecLevelCalls(), ElementsAre("save", "setLineWidth 1", "setLineCap 1", "setStrokeColour 1 1 1 1",
                                             "setFillColour 0.2 0.2 0.2 1", "fillRect 50 3 150 6", "save",
                                             "clipToRect 0 3 50 6", "linearGradient 200 0 0 0", "restore", "restore"));
    const std::vector<std::string> vecCalls = m_cContext.vecDescribe();
    for (const char* pchCall : {"moveTo 0.5 0.5", "lineTo 0.5 11.5", "moveTo 6.5 2.5", "lineTo 6.5 9.5",
                                "moveTo 199.5 0.5", "lineTo 199.5 11.5"})
        EXPECT_THAT(vecCalls, testing::Contains(pchCall));
}

TEST_F(CMeterControlTest, ASegmentColumnLightsOneSegmentPerDecibelRoundedToTheNearest)
{
    // STYLE_SEGMENTS wins over STYLE_HORIZONTAL: the column still fills from the bottom up, and
    // its meter rectangle is the whole control.
    CMeterControl& cColumn = cMeter({0, 0, 15, 200}, CMeterControl::STYLE_SEGMENTS | CMeterControl::STYLE_HORIZONTAL);
    EXPECT_EQ(cColumn.cGetMeterRect(), (CXPRect{0, 0, 15, 200}));
    EXPECT_EQ(cColumn.cParameterChanged(CControlMessage(kcMeter)), (CXPRect{0, 0, 15, 200}));
    struct CCase
    {
        int32_t lLevel;
        size_t ulSegments;
    };
    // In these rows a decibel that has begun lights its segment: -2999 is 0.01 dB above the bottom
    // and lights one, -1549 is 14.51 dB above and lights 15. Each lit segment paints its own
    // gradient, so counting gradients counts segments.
    for (const CCase& cCase : {CCase{-3001, 0}, {-2999, 1}, {-1549, 15}, {-99, 30}, {0, 30}, {2000, 30}})
    {
        vSetLevel(kcMeter, cCase.lLevel);
        CRecordingGraphicsContext cContext;
        cColumn.vDraw(cContext, {0, 0, 100, 300});
        EXPECT_EQ(cContext.ulCountNamed("linearGradient"), cCase.ulSegments) << cCase.lLevel;
        // No scale on a segment column.
        EXPECT_EQ(cContext.ulCountNamed("strokePath"), 0u);
        EXPECT_EQ(cContext.vecDescribe()[2], "fillRect 0 0 15 200");
        EXPECT_EQ(cContext.vecCallsNamed("fillRect")[0].cState.cFillColour, (CDrawColour{0.1, 0.1, 0.1, 1}));
    }
    // 30 segments of 5 with 1-point gaps: pitch 170 / 30 + 1.
    vSetLevel(kcMeter, -2850);
    CRecordingGraphicsContext cContext;
    cColumn.vDraw(cContext, {0, 0, 100, 300});
    // -2850 is 1.5 dB above the bottom, hence two segments. At a pitch of 6.67 their tops fall at
    // 193.33 and 186.67 and are drawn at 194 and 187.
    const std::vector<CRecordedCall> vecClips = cContext.vecCallsNamed("clipToRect");
    ASSERT_EQ(vecClips.size(), 2u);
    EXPECT_EQ(vecClips[0].vecNumbers, (std::vector<double>{0, 194, 15, 5}));
    EXPECT_EQ(vecClips[1].vecNumbers, (std::vector<double>{0, 187, 15, 5}));
    // The gradient spans the column, not the segment, so each segment takes the colour of its
    // height.
    EXPECT_EQ(cContext.vecCallsNamed("linearGradient")[1].vecNumbers, (std::vector<double>{0, 0, 0, 200}));
}

TEST_F(CMeterControlTest, AMeterWithoutARangeIsFullOrEmptyAndDrawsNoSegments)
{
    CMeterControl& cBar = cMeter({0, 0, 12, 200}, 0, 0);
    // With a range of 0 the level cannot be a fraction of it: 10 lights all 200 points. The column
    // has one segment per decibel of range, so here it has none.
    vSetLevel(kcMeter, 10);
    cBar.vDraw(m_cContext, {0, 0, 12, 200});
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("clipToRect 3 0 6 200"));
    CMeterControl& cColumn = cMeter({0, 0, 15, 200}, CMeterControl::STYLE_SEGMENTS, 0);
    CRecordingGraphicsContext cContext;
    cColumn.vDraw(cContext, {0, 0, 15, 200});
    EXPECT_EQ(cContext.ulCountNamed("linearGradient"), 0u);
}

TEST_F(CMeterControlTest, AHiddenMeterDrawsNothingAndIgnoresTheMouse)
{
    CMeterControl& cBar = cMeter({0, 0, 12, 200}, 0);
    cBar.vSetVisible(false);
    cBar.vDraw(m_cContext, {0, 0, 12, 200});
    EXPECT_TRUE(m_cContext.vecCalls().empty());
    // Shown again before the press, so the empty result below does not come from being hidden.
    cBar.vSetVisible(true);
    EXPECT_TRUE(cMouse(cBar, MOUSE_LEFT_DOWN, 5, 5).empty());
}
