/*
 * Checks a gain reduction meter in its two styles, a continuous bar beside a scale and a column of
 * segments. Each test sets the reduction through vSetLevel, draws into a recording context and
 * derives the lit part from the recorded calls. The last test follows the redraw area, which is
 * the whole control until a full draw has been made and only the bar afterwards, until a move or
 * showing the meter asks for everything again.
 */
#include "controls/CGRMeterControl.h"

#include "controls/ControlTestSupport.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
// A compressor's reduction meter 20 x 101 at (40, 10) over 20 dB: its bar is (45, 10) to (55, 111).
const CControlBinding kcReduction(CControlTest::DEVICE_ID, 1, 5, 9, 0, 0);
const CXPRect kcGRMeterRect{40, 10, 60, 111};

class CGRMeterControlTest : public CControlTest
{
protected:
    // Builds a meter with a range of 2000, which is 20 dB, and hands it to the panel. The
    // reference stays valid as long as the panel keeps the control.
    CGRMeterControl& cMeter(uint32_t ulStyle)
    {
        return *m_cPanel.pcAddControl(
            std::make_unique<CGRMeterControl>(&m_cPanel, kcGRMeterRect, kcReduction, ulStyle, 2000));
    }
};
} // namespace

TEST_F(CGRMeterControlTest, TheBarGrowsDownFromTheTopWithTheReduction)
{
    CGRMeterControl& cBar = cMeter(0);
    struct CCase
    {
        int32_t lReduction;
        int32_t lLit;
    };
    // 101 high: trunc(101 x d).
    for (const CCase& cCase : {CCase{0, 0}, CCase{-500, 25}, CCase{-1000, 50}, CCase{-2000, 101}, CCase{-9000, 101},
                               CCase{300, 0}})
    {
        // The level is only stored; the meter is not notified and picks it up when it draws.
        vSetLevel(kcReduction, cCase.lReduction);
        CRecordingGraphicsContext cContext;
        cBar.vDraw(cContext, cBar.cGetMeterRect());
        const std::vector<std::string> vecCalls = cContext.vecDescribe();
        // The dark remainder is filled below the lit part, and the lit part is clipped from the
        // top. At -500 a quarter of 101 is 25.25, so 25 rows are lit and the dark fill starts at
        // 35 with a height of 76. Reductions beyond 20 dB stay at 101, and a positive value lights
        // nothing.
        EXPECT_THAT(vecCalls, testing::Contains("fillRect 45 " + std::to_string(10 + cCase.lLit) + " 10 " +
                                                std::to_string(101 - cCase.lLit)))
            << cCase.lReduction;
        EXPECT_THAT(vecCalls, testing::Contains("clipToRect 45 10 10 " + std::to_string(cCase.lLit)));
        // A meter-only redraw leaves the scale alone.
        EXPECT_TRUE(cContext.vecCallsNamed("strokePath").empty());
    }
}

TEST_F(CGRMeterControlTest, TheScaleHasAMajorLineEvery5DbAndFourMinorLinesBetween)
{
    CGRMeterControl& cBar = cMeter(0);
    // Five lines bound the four 5 dB steps of a 20 dB range, both ends counted.
    EXPECT_EQ(cBar.m_lMajorLines, 5);
    CRecordingGraphicsContext cContext;
    cBar.vDraw(cContext, kcGRMeterRect);
    std::vector<std::string> vecMoves;
    for (const CRecordedCall& cCall : cContext.vecCallsNamed("moveTo"))
        vecMoves.push_back(cCall.strDescribe());
    // 4 major and 16 minor lines 25 apart, then the bottom line.
    ASSERT_EQ(vecMoves.size(), 21u);
    // The lines come in groups of five, a major one and its four minor ones, each 5 pixels below
    // the last. Index 5 is therefore the second major line, 25 lower at 36.5, and index 20 is the
    // bottom line, 100 below the first.
    EXPECT_EQ(vecMoves[0], "moveTo 41.5 11.5");
    EXPECT_EQ(vecMoves[1], "moveTo 42.5 16.5");
    EXPECT_EQ(vecMoves[5], "moveTo 41.5 36.5");
    EXPECT_EQ(vecMoves[20], "moveTo 40.5 111.5");
}

TEST_F(CGRMeterControlTest, SegmentsLightOnePerDecibelFromTheTop)
{
    CGRMeterControl& cSegments = cMeter(CGRMeterControl::STYLE_SEGMENTED);
    struct CCase
    {
        int32_t lReduction;
        size_t ulLit;
    };
    // A decibel that has begun lights its whole segment: 6.4 dB gives 7 and 19.5 dB gives 20. More
    // than the range stays at 20 segments.
    for (const CCase& cCase : {CCase{0, 0}, CCase{-650, 7}, CCase{-640, 7}, CCase{-1950, 20}, CCase{-5000, 20}})
    {
        vSetLevel(kcReduction, cCase.lReduction);
        CRecordingGraphicsContext cContext;
        cSegments.vDraw(cContext, kcGRMeterRect);
        // Each lit segment is painted with one gradient, so the gradients count the lit segments.
        EXPECT_EQ(cContext.vecCallsNamed("linearGradient").size(), cCase.ulLit) << cCase.lReduction;
    }
    // Segments are (101 - 20) / 20 = 4 high with a gap of 1.
    vSetLevel(kcReduction, -200);
    CRecordingGraphicsContext cContext;
    cSegments.vDraw(cContext, kcGRMeterRect);
    const std::vector<CRecordedCall> vecClips = cContext.vecCallsNamed("clipToRect");
    ASSERT_EQ(vecClips.size(), 2u);
    // The second segment starts one segment and one gap below the top: 10 + 4 + 1 = 15.
    EXPECT_THAT(vecClips[1].vecNumbers, ElementsAre(40, 15, 20, 4));
    // Segments use the full width, so there is no separate bar area as in the other style.
    EXPECT_EQ(cSegments.cGetMeterRect(), kcGRMeterRect);
}

TEST_F(CGRMeterControlTest, AMoveOrShowingAgainRedrawsTheWholeMeterOnce)
{
    CGRMeterControl& cBar = cMeter(0);
    const CXPRect cBarRect{45, 10, 55, 111};
    // Nothing has been drawn yet, so the scale is still missing and the first change must cover
    // the whole control.
    EXPECT_EQ(cBar.cParameterChanged(CControlMessage(kcReduction)), kcGRMeterRect);
    CRecordingGraphicsContext cContext;
    cBar.vDraw(cContext, kcGRMeterRect);
    EXPECT_EQ(cBar.cParameterChanged(CControlMessage(kcReduction)), cBarRect);
    EXPECT_EQ(cBar.cGetDrawRect(), cBarRect);
    cBar.vSetRect(kcGRMeterRect);
    EXPECT_EQ(cBar.cParameterChanged(CControlMessage(kcReduction)), kcGRMeterRect);
    // This draw uses up the full redraw caused by vSetRect; without it the next check would pass
    // even if vSetVisible did nothing.
    cBar.vDraw(cContext, kcGRMeterRect);
    cBar.vSetVisible(true);
    EXPECT_EQ(cBar.cGetDrawRect(), kcGRMeterRect);
    cBar.vSetVisible(false);
    EXPECT_TRUE(cBar.cParameterChanged(CControlMessage(kcReduction)).bIsEmpty());

    // A meter without a range stays dark.
    CGRMeterControl cEmpty(&m_cPanel, kcGRMeterRect, kcReduction, 0, 0);
    // With a 20 dB range this would be a quarter; with a range of 0 the fraction must come out as
    // 0 without a division. The draw afterwards only has to complete.
    vSetLevel(kcReduction, -500);
    EXPECT_EQ(cEmpty.fGetLevelFraction(), 0.0f);
    CRecordingGraphicsContext cEmptyContext;
    cEmpty.vDraw(cEmptyContext, kcGRMeterRect);
}
