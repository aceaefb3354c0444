/*
 * Checks the dynamic EQ graph for a single band: where its handle sits, how the total curve and
 * the present-gain area are drawn, what is repainted after a change, and what a drag sends. The
 * constructor stores the band, hands its block to the graph, gives the graph its size and then
 * marks the curves for recalculation. Later edits go through vSet, which bypasses the graph, so a
 * test that changes the band has to call vInvalidateCurves itself. Drags are simulated with mouse
 * events on the handle, and the resulting messages are read back from the device.
 */
#include "controls/CDEQControl.h"

#include "controls/ControlTestSupport.h"
#include "devices/CDEQObj.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
// 440 x 230 at the origin: plot {40, 10, 425, 200}, W 385, 190 px for 36 dB, the 0 dB line at 105.
constexpr double K = 190.0 / 36.0;
// The plot's middle, 10 + 190 / 2, with 18 dB of room on either side. K is about 5.28 px per dB.
constexpr double ZERO_LINE = 105.0;

// One dynamic EQ band held both by its block, which the curve reads, and by the test device, which the core reads.
class CDEQControlTest : public CControlTest
{
protected:
    CDEQControlTest()
    {
        // The panel owns the graph, so m_pcGraph is only a borrowed pointer.
        m_pcGraph = m_cPanel.pcAddControl(
            std::make_unique<CDEQControl>(&m_cPanel, CXPRect{}, CControlBinding(DEVICE_ID, 0, 6, 5, 0, 0), 0));
        vSetBand(2, 1200, 100000);
        m_pcGraph->vAddCurve(&m_cBlock);
        m_pcGraph->vSetRect(CXPRect{0, 0, 440, 230});
        m_pcGraph->vInvalidateCurves();
    }

    // Writes one parameter to both holders. If only one were written, the curve and the values the
    // core reports would describe different bands. A gain travels in the second value, which is
    // why depths are passed as lValue2.
    void vSet(int32_t lParameter, int32_t lKind, int32_t lValue, int32_t lValue2 = 0)
    {
        CControlMessage cChange(CControlBinding(DEVICE_ID, 0, 6, lParameter, 0, 0));
        cChange.m_lValueKind = lKind;
        cChange.m_lValue = lValue;
        cChange.m_lValue2 = lValue2;
        m_cBlock.pcSetParameter(cChange, false);
        m_pcDevice->vSetValue(cChange);
    }
    // A bell of Q 1 in the mode, at its depth and frequency, not bypassed.
    void vSetBand(int32_t lMode, int32_t lDepth, int32_t lFrequency)
    {
        // Q, frequency and depth are in hundredths: 100 is Q 1, 100000 is 1 kHz, 1200 is 12 dB.
        // The depth is a positive amount; the mode decides whether it cuts (2) or boosts (1).
        vSet(4, VALUE_MULTIPLE, 0);
        vSet(3, VALUE_Q, 100);
        vSet(2, VALUE_FREQUENCY, lFrequency);
        vSet(1, VALUE_GAIN, 0, lDepth);
        vSet(10, VALUE_MULTIPLE, lMode);
        vSet(11, VALUE_FLAG, 0);
    }
    void vSetPresentGain(int32_t lGain) { vSetLevel(CControlBinding(DEVICE_ID, 0, 9, 0, 0, 0), lGain); }

    void vDraw()
    {
        m_cContext.vClear();
        m_pcGraph->vDraw(m_cContext, m_pcGraph->m_cRect);
    }
    // Grabs the handle at its centre and moves it only vertically, so the frequency is left alone.
    // The target y is cut to a whole pixel: -8 dB is 105 + 42.2, so 147. The rectangles returned
    // are those of the move, not of the press or release.
    std::vector<CXPRect> cDragBandTo(double dGain)
    {
        const CXPRect cHandle = m_pcGraph->cGetHandleRect(0);
        const CXPPoint cCentre{(cHandle.left + cHandle.right) / 2, (cHandle.top + cHandle.bottom) / 2};
        cMouse(*m_pcGraph, MOUSE_LEFT_DOWN, cCentre.x, cCentre.y);
        std::vector<CXPRect> vecRects =
            cMouse(*m_pcGraph, MOUSE_MOVE, cCentre.x, static_cast<int32_t>(ZERO_LINE - dGain * K));
        cMouse(*m_pcGraph, MOUSE_LEFT_UP, cCentre.x, cCentre.y);
        return vecRects;
    }
    // The depths the graph sent, in order.
    std::vector<int32_t> vecSentDepths()
    {
        // Messages for other parameters, such as the 1001 that precedes a depth, are passed over.
        std::vector<int32_t> vecDepths;
        for (const CControlMessage& cMessage : cSent())
            if (cMessage.m_lObject == 6 && cMessage.m_lParameter == 1)
                vecDepths.push_back(cMessage.m_lValue2);
        return vecDepths;
    }

    CDEQObj m_cBlock;
    CDEQControl* m_pcGraph = nullptr;
};
} // namespace

TEST_F(CDEQControlTest, ACutBandDipsTheTotalAndSitsItsHandleAtFullDepth)
{
    EXPECT_EQ(m_pcGraph->cGetPlotRect(), (CXPRect{40, 10, 425, 200}));
    // 1 kHz is 233 px in; 12 dB below the line is 63 px down.
    EXPECT_EQ(m_pcGraph->cGetHandleRect(0), (CXPRect{263, 158, 283, 178}));
    vDraw();
    EXPECT_EQ(m_cContext.vecTexts(1).size(), 23u);
    EXPECT_THAT(m_cContext.vecTexts(0), ElementsAre("1"));
    const std::vector<CRecordedCall> vecTotals = m_cContext.vecCallsNamed("addLines");
    ASSERT_EQ(vecTotals.size(), 1u);
    // One x and y pair for each of the plot's 385 columns.
    ASSERT_EQ(vecTotals[0].vecNumbers.size(), 2u * 385u);
    double dLowest = 0;
    // The odd entries are the y values. Since y grows downwards, the largest one is the deepest
    // point of the dip.
    for (size_t i = 1; i < vecTotals[0].vecNumbers.size(); i += 2)
        dLowest = std::max(dLowest, vecTotals[0].vecNumbers[i]);
    EXPECT_DOUBLE_EQ(dLowest, ZERO_LINE + 12 * K);
    // Offline, the device reports no present gain: no area.
    EXPECT_EQ(m_cContext.ulCountNamed("linearGradient"), 0u);
}

TEST_F(CDEQControlTest, ThePresentGainFillsThatShareOfTheDipWithTheLevelGradient)
{
    vSetPresentGain(-600);
    vDraw();
    const std::vector<CRecordedCall> vecGradients = m_cContext.vecCallsNamed("linearGradient");
    ASSERT_EQ(vecGradients.size(), 1u);
    // The gradient spans the band's depth on both sides of the 0 dB line, from bottom to top. Stop
    // 0.5 is therefore 0 dB, and stop 0.3 is -12 + 0.3 * 24 = -4.8 dB.
    EXPECT_EQ(vecGradients[0].vecNumbers, (std::vector<double>{0, ZERO_LINE + 12 * K, 0, ZERO_LINE - 12 * K}));
    ASSERT_EQ(vecGradients[0].vecStops.size(), 5u);
    EXPECT_EQ(vecGradients[0].vecStops[2], (CGradientStop{0.5, {0, 0.7, 0, 0.7}}));
    EXPECT_EQ(vecGradients[0].vecStops[1], (CGradientStop{0.3, {0.7, 0.7, 0, 0.7}}));
    EXPECT_EQ(m_cContext.ulCountNamed("clipToPath"), 1u);
    // The area's path reaches half the dip.
    double dLowest = 0;
    // Only lines drawn inside one saved state belong to the area; the filter keeps the graph's
    // other lines out of the maximum.
    for (const CRecordedCall& cCall : m_cContext.vecCallsNamed("lineTo"))
        if (cCall.ulSavedCount == 1)
            dLowest = std::max(dLowest, cCall.vecNumbers[1]);
    EXPECT_NEAR(dLowest, ZERO_LINE + 6 * K, 1e-9);

    // A present-gain report redraws the plot only.
    CControlMessage cReport(CControlBinding(DEVICE_ID, 0, 9, 0, 0, 0));
    EXPECT_TRUE(m_pcGraph->bIsBoundTo(cReport));
    EXPECT_EQ(m_pcGraph->cParameterChanged(cReport), (CXPRect{40, 10, 425, 200}));
    // The constructor marked the curve dirty and the draw above cleaned it, so a flag still false
    // shows that the report did not ask for a recalculation.
    EXPECT_FALSE(m_pcGraph->cGetCurve(0).m_bDirty);
    CControlMessage cEdit(CControlBinding(DEVICE_ID, 0, 6, 2, 0, 0));
    EXPECT_EQ(m_pcGraph->cParameterChanged(cEdit), m_pcGraph->m_cRect);
    EXPECT_TRUE(m_pcGraph->cGetCurve(0).m_bDirty);
}

TEST_F(CDEQControlTest, ADragSetsTheDepthOnTheBandsOwnSideOfTheLineOnly)
{
    struct Row
    {
        const char* pcName;
        int32_t lMode;
        double dTo;
        int32_t lSent;
    };
    const Row aRows[] = {
        {"cut band dragged to +3 dB", 2, 3, 0},
        {"cut band dragged to -8 dB", 2, -8, 800},
        {"boost band dragged to -5 dB", 1, -5, 0},
        {"boost band dragged to +9 dB", 1, 9, 900},
    };
    for (const Row& cRow : aRows)
    {
        // Empties the log so that each row sees its own drag only; otherwise the check for a
        // single depth would fail from the second row on.
        m_pcDevice->m_cSetCalls.clear();
        vSetBand(cRow.lMode, 1200, 100000);
        // The band was changed behind the graph's back, and the drag starts from the handle's
        // position at the full 12 dB.
        m_pcGraph->vInvalidateCurves();
        cDragBandTo(cRow.dTo);
        const std::vector<int32_t> vecDepths = vecSentDepths();
        ASSERT_EQ(vecDepths.size(), 1u) << cRow.pcName;
        // One pixel is worth 100 / K, about 19 hundredths of a decibel, so the tolerance of 20
        // allows for the pointer's whole-pixel position.
        EXPECT_NEAR(vecDepths[0], cRow.lSent, 20) << cRow.pcName;
        EXPECT_GE(vecDepths[0], 0) << cRow.pcName;
        EXPECT_EQ(cSent().front().m_lParameter, 1001) << cRow.pcName;
    }
    // One undo step for each of the four drags, although a drag sends more than one message.
    EXPECT_EQ(iUndoSteps(), 4);
}

TEST_F(CDEQControlTest, ADoubleClickDoesNothing)
{
    // The point lies inside the plot but away from the handle at (263, 158) to (283, 178).
    EXPECT_TRUE(cMouse(*m_pcGraph, MOUSE_DOUBLE_CLICK, 100, 100).empty());
    EXPECT_TRUE(cSent().empty());
}
