/*
 * Checks the curve of a compressor graph, output level against input level, by turning its points
 * back into decibels and by examining the recorded drawing calls. The fixture stores threshold,
 * ratio and knee as device values and adds a graph to the panel; the values have to be in place
 * before the curve is calculated, which happens through vRecalcCurve, a new binding or a draw. Two
 * laws are covered, the compressor on object 5 and the dynamic EQ band on object 6. The later
 * tests look at the grid, the level fill, the framed layout and degenerate settings.
 */
#include "controls/CCompGraphControl.h"

#include "controls/ControlTestSupport.h"

#include <gmock/gmock.h>

namespace
{
// A 104 px square over 52 dB (22 dB down to -30 dB): 2 px per dB, point k at input -30 + k dB.
class CCompGraphControlTest : public CControlTest
{
protected:
    // The panel owns the graph; callers get a plain reference into it. The limits 2200 and -3000
    // are hundredths of a decibel, and the size comes from vSetRect because the control is built
    // with an empty rectangle.
    CCompGraphControl& cAddGraph(const CControlBinding& cBinding, uint32_t ulStyle = CCompGraphControl::STYLE_PLAIN)
    {
        CCompGraphControl* pcGraph = m_cPanel.pcAddControl(
            std::make_unique<CCompGraphControl>(&m_cPanel, CXPRect{}, cBinding, ulStyle, 2200, -3000,
                                                CXPColour{255, 204, 204, 204}, CXPColour{255, 0, 80, 160}));
        pcGraph->vSetRect(CXPRect{0, 0, 104, 104});
        return *pcGraph;
    }
    // Levels are hundredths of a decibel while the ratio is a plain integer, so -1000, 4, 400
    // means -10 dB, 4:1 and a 4 dB knee.
    void vSetCompressor(int32_t lThreshold, int32_t lRatio, int32_t lKnee)
    {
        vSetLevel(CControlBinding(DEVICE_ID, 0, 5, 0, 0, 0), lThreshold);
        vSetValue(CControlBinding(DEVICE_ID, 0, 5, 1, 0, 0), VALUE_INTEGER, lRatio);
        vSetLevel(CControlBinding(DEVICE_ID, 0, 5, 4, 0, 0), lKnee);
    }
    // The output level (dB) the curve shows at an input level, read back from the points.
    static double dOutputAt(const CCompGraphControl& cGraph, int32_t lInput, double dOffset)
    {
        // An input below -30 or above 22 makes at() throw instead of reading outside the 53
        // points.
        const CDrawPoint& cPoint = cGraph.cGetCurvePoints().at(static_cast<size_t>(lInput + 30));
        // dOffset is the shift built into the curve's y, 0.5 for the compressor and 0 for the
        // dynamic band. A y of 66 with offset 0.5 gives 38.5 / 2 - 30 = -10.75 dB.
        return (104 + dOffset - cPoint.dY) / 2 - 30;
    }

    const CControlBinding m_cCompressor{DEVICE_ID, 0, 5, 0, 0, 0};
};
} // namespace

TEST_F(CCompGraphControlTest, TheCompressorLawIsTheDiagonalThenASoftKneeThenTheRatio)
{
    struct Row
    {
        int32_t lKnee;
        int32_t lInput;
        double dOutput;
    };
    // Threshold -10 dB, ratio 4: above the knee 0.25 dB per dB; the 4 dB knee bends between -14 and -6 dB.
    const Row aRows[] = {{400, -30, -30}, {400, -14, -14}, {400, -10, -10.75}, {400, -6, -9},
                         {400, 22, -2},   {0, -11, -11},   {0, -10, -10},      {0, -6, -9}};
    // The knee reaches its full value to each side of the threshold, 8 dB in all. At the threshold
    // the quadratic bend takes off 0.75 * 4 * 4 / 16 = 0.75 dB, hence -10.75. Input 22 is 32 dB
    // over and gives -10 + 32 / 4 = -2. With knee 0 the threshold itself passes unchanged.
    for (const Row& cRow : aRows)
    {
        vSetCompressor(-1000, 4, cRow.lKnee);
        CCompGraphControl& cGraph = cAddGraph(m_cCompressor);
        cGraph.vRecalcCurve();
        // A curve of another length ends the test here, before the unchecked index below.
        ASSERT_EQ(cGraph.cGetCurvePoints().size(), 53u);
        EXPECT_NEAR(dOutputAt(cGraph, cRow.lInput, 0.5), cRow.dOutput, 1e-5)
            << "knee " << cRow.lKnee << " input " << cRow.lInput;
        EXPECT_NEAR(cGraph.cGetCurvePoints()[static_cast<size_t>(cRow.lInput + 30)].dX, 0.5 + 2 * (cRow.lInput + 30),
                    1e-5);
    }
}

TEST_F(CCompGraphControlTest, ADynamicBandFollowsItsModeUpToItsDepth)
{
    struct Row
    {
        int32_t lMode;
        int32_t lInput;
        double dOutput;
    };
    // Threshold -20 dB, ratio 2, depth 6 dB.
    const Row aRows[] = {{2, -25, -25}, {2, -20, -20}, {2, -14, -17}, {2, -8, -14},  {2, 0, -6},
                         {1, -21, -21}, {1, -18, -16}, {1, 0, 6},     {4, -19, -19}, {4, -24, -22},
                         {4, -30, -25}, {8, -22, -24}, {8, -30, -36}, {3, 0, 0}};
    // Mode 2 cuts above the threshold: input -14 is 6 dB over, ratio 2 halves that, so 3 dB comes
    // off, and at input 0 the cut stops at the 6 dB depth. Mode 1 raises above the threshold, mode
    // 4 raises below it (-24 is 4 dB under and gains 2), and mode 8 cuts below it, with -30 held
    // at 6 dB down. With mode 3 the input 0 comes out as 0.
    for (const Row& cRow : aRows)
    {
        const CControlBinding cBand(DEVICE_ID, 0, 6, 0, 1, 0);
        vSetLevel(CControlBinding(DEVICE_ID, 0, 6, 5, 1, 0), -2000);
        vSetValue(CControlBinding(DEVICE_ID, 0, 6, 6, 1, 0), VALUE_INTEGER, 2);
        vSetLevel(CControlBinding(DEVICE_ID, 0, 6, 1, 1, 0), 600);
        vSetValue(CControlBinding(DEVICE_ID, 0, 6, 10, 1, 0), VALUE_MULTIPLE, cRow.lMode);
        CCompGraphControl& cGraph = cAddGraph(CControlBinding{});
        // The graph starts unbound and gets its band here. The points are read straight afterwards
        // without a vRecalcCurve call, so changing the binding has to be enough to produce the
        // curve.
        cGraph.vSetBinding(cBand);
        EXPECT_NEAR(dOutputAt(cGraph, cRow.lInput, 0.0), cRow.dOutput, 1e-4)
            << "mode " << cRow.lMode << " input " << cRow.lInput;
    }
}

TEST_F(CCompGraphControlTest, ThePlainBackgroundHasAGridEveryTenDecibelsAndTheLevelFillsTheCurve)
{
    vSetCompressor(-1000, 4, 400);
    vSetLevel(CControlBinding(DEVICE_ID, 0, 10, 0, 0, 0), -4000);
    CCompGraphControl& cGraph = cAddGraph(m_cCompressor);
    cGraph.vDraw(m_cContext, cGraph.m_cRect);
    std::vector<std::string> vecVerticals;
    const std::vector<std::string> vecBitmap = m_cContext.vecDescribe(1);
    // A vertical grid line is a move to the top edge followed directly by a line to y 104, so
    // neighbouring calls are compared in pairs.
    for (size_t i = 1; i < vecBitmap.size(); ++i)
        if (vecBitmap[i - 1].starts_with("moveTo ") && vecBitmap[i - 1].ends_with(" 0") &&
            vecBitmap[i].ends_with(" 104"))
            vecVerticals.push_back(vecBitmap[i - 1]);
    // -30, -20 .. 20 dB.
    EXPECT_THAT(vecVerticals, testing::ElementsAre("moveTo 0 0", "moveTo 20 0", "moveTo 40 0", "moveTo 60 0",
                                                   "moveTo 80 0", "moveTo 100 0"));
    EXPECT_TRUE(m_cContext.vecTexts(1).empty());
    EXPECT_THAT(vecBitmap, testing::Contains("lineTo 103 103"));

    // 40 dB below full scale on 52 dB: the fill runs to point 12 (input -18 dB), yellow at the threshold's height.
    const std::vector<CRecordedCall> vecGradients = m_cContext.vecCallsNamed("linearGradient");
    ASSERT_EQ(vecGradients.size(), 1u);
    // Stops are measured from the top: the threshold of -10 dB lies 32 dB below the 22 dB maximum.
    EXPECT_DOUBLE_EQ(vecGradients[0].vecStops.at(1).dLocation, 32.0 / 52.0);
    // Point 12 has y 104.5 - 2 * 12 = 80.5. From there the fill runs level to the right edge and
    // then down to the corner.
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("lineTo 103 80.5"));
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("lineTo 103 103"));
    const std::vector<CRecordedCall> vecStrokes = m_cContext.vecCallsNamed("strokePath");
    ASSERT_EQ(vecStrokes.size(), 1u);
    EXPECT_EQ(vecStrokes[0].cState.dLineWidth, 2.0);
    // The first colour given to the constructor, 204 / 255 = 0.8 in each channel.
    EXPECT_EQ(vecStrokes[0].cState.cStrokeColour, (CDrawColour{0.8, 0.8, 0.8, 1}));

    // A meter report redraws without recomputing; a level above full scale fills every point.
    EXPECT_TRUE(cGraph.bIsBoundTo(CControlMessage(CControlBinding(DEVICE_ID, 0, 10, 0, 0, 0))));
    EXPECT_EQ(cGraph.cParameterChanged(CControlMessage(CControlBinding(DEVICE_ID, 0, 10, 0, 0, 0))), cGraph.m_cRect);
    vSetLevel(CControlBinding(DEVICE_ID, 0, 10, 0, 0, 0), 500);
    // Drops the first draw's calls so that the count below covers the second draw alone.
    m_cContext.vClear();
    cGraph.vDraw(m_cContext, cGraph.m_cRect);
    EXPECT_EQ(m_cContext.ulCountNamed("lineTo"), 51u + 2u);
}

TEST_F(CCompGraphControlTest, TheFramedLookLabelsTheGridTwice)
{
    CCompGraphControl& cGraph = cAddGraph(m_cCompressor, 0);
    // The frame takes 40 px at the left and bottom and 20 px at the top and right, so a 164 px
    // control keeps the 104 px plot and its scale.
    cGraph.vSetRect(CXPRect{0, 0, 164, 164});
    EXPECT_EQ(cGraph.cGetPlotRect(), (CXPRect{40, 20, 144, 124}));
    cGraph.vDraw(m_cContext, cGraph.m_cRect);
    EXPECT_THAT(m_cContext.vecTexts(1), testing::ElementsAre("-30dB", "-30dB", "-20dB", "-20dB", "-10dB", "-10dB",
                                                             "0dB", "0dB", "10dB", "10dB", "20dB", "20dB"));
    EXPECT_EQ(m_cContext.ulCountNamed("fillPath", 1), 1u);
}

TEST_F(CCompGraphControlTest, ARangeOfNoDecibelsOrAZeroRatioDrawsNoCurve)
{
    vSetCompressor(-1000, 0, 400);
    CCompGraphControl& cGraph = cAddGraph(m_cCompressor);
    cGraph.vRecalcCurve();
    // A ratio of 0 means no compression: even 32 dB above the threshold the output equals the
    // input.
    EXPECT_NEAR(dOutputAt(cGraph, 22, 0.5), 22, 1e-5);
    // Equal limits leave no decibels to scale by, so the points have to end up empty and the draw
    // has to cope with that.
    cGraph.m_lMinLevel = cGraph.m_lMaxLevel;
    cGraph.vRecalcCurve();
    EXPECT_TRUE(cGraph.cGetCurvePoints().empty());
    cGraph.vDraw(m_cContext, cGraph.m_cRect);
    EXPECT_EQ(m_cContext.ulCountNamed("addLines"), 0u);
}
