/*
 * Draws a graphic EQ's response graph over a real CGEQObj and checks the calls it makes on a
 * recording graphics context. The fixture joins the two once, so a gain travels from vSetBand into
 * the EQ object, through cParameterChanged to the dirty mark of that band's curve, and on the next
 * draw into the summed line, which vecLine reads back as one y per column. Around that path the
 * tests cover holding the line inside the plot, the cached grid bitmap, which messages concern the
 * graph, bypass, and a control with no room for a plot.
 */
#include "controls/CGEQControl.h"

#include "controls/ControlTestSupport.h"
#include "devices/CGEQObj.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Channel 1's graphic EQ, 335 x 190 at (20, 30): the plot is 280 x 150 at (40, 10) inside it, 5 pixels a
// dB with 0 dB 85 down.
const CControlBinding kcGEQ(CControlTest::DEVICE_ID, 1, 11, 5, 0, 0);
const CXPRect kcGEQRect{20, 30, 355, 220};

class CGEQControlTest : public CControlTest
{
protected:
    CGEQControlTest()
    {
        // The panel takes ownership of the graph; m_pcGraph is only a borrowed pointer to it.
        m_pcGraph = m_cPanel.pcAddControl(std::make_unique<CGEQControl>(&m_cPanel, kcGEQRect, kcGEQ, 0));
        m_pcGraph->vSetRect(kcGEQRect);
        // The graph needs one curve per band, because a band number in a message is also the index
        // into cGetCurves().
        for (uint32_t ulBand = 0; ulBand < CGEQControl::BAND_COUNT; ++ulBand)
            m_pcGraph->vAddCurve(nullptr);
        m_pcGraph->vSetGEQObject(&m_cEq);
    }

    // Stores the gain, in hundredths of a dB, in the EQ object and then passes the same message to
    // the graph, which marks the band's curve dirty. The two are not connected here, so a test has
    // to go through both.
    void vSetBand(uint32_t ulBand, int32_t lGain)
    {
        CControlMessage cGain(CControlBinding(DEVICE_ID, 1, 11, 0, static_cast<int32_t>(ulBand), 0));
        cGain.m_lValueKind = VALUE_GAIN;
        cGain.m_lValue2 = lGain;
        m_cEq.pcSetParameter(cGain, false);
        m_pcGraph->cParameterChanged(cGain);
    }

    // The summed line's y at each column.
    std::vector<double> vecLine(CRecordingGraphicsContext& cContext)
    {
        // addLines is recorded as a flat list x0, y0, x1, y1, so the odd entries are the heights.
        // Without exactly one such call the result is empty, which the bypass test relies on.
        m_pcGraph->vDraw(cContext, kcGEQRect);
        const std::vector<CRecordedCall> vecLines = cContext.vecCallsNamed("addLines");
        std::vector<double> vecY;
        if (vecLines.size() == 1)
            for (size_t i = 1; i < vecLines[0].vecNumbers.size(); i += 2)
                vecY.push_back(vecLines[0].vecNumbers[i]);
        return vecY;
    }

    CGEQObj m_cEq;
    CGEQControl* m_pcGraph = nullptr;
};
} // namespace

TEST_F(CGEQControlTest, TheSummedLinePeaksAtTheBandsGainAndStaysInsideThePlot)
{
    EXPECT_EQ(m_pcGraph->cGetPlotRect(), (CXPRect{40, 10, 320, 160}));
    struct CCase
    {
        int32_t lGain;
        // Column 159 lies next to 1 kHz.
        double dPeakY;
    };
    // The plot's 0 dB line is at y 30 + 85 = 115 in panel coordinates. A gain of 600 is 6 dB or 30
    // pixels, giving 85; 1209 gives 115 - 60.45 = 54.55. 3000 would reach -35 and is held at the
    // plot's top edge, 30 + 10 = 40.
    for (const CCase& cCase : {CCase{0, 115}, CCase{600, 85}, CCase{-600, 145}, CCase{1209, 54.55}, CCase{3000, 40}})
    {
        vSetBand(15, cCase.lGain);
        CRecordingGraphicsContext cContext;
        const std::vector<double> vecY = vecLine(cContext);
        ASSERT_EQ(vecY.size(), 280u);
        EXPECT_NEAR(vecY[159], cCase.dPeakY, 1.0) << cCase.lGain;
        // A single band around 1 kHz must have faded to flat at both ends of the frequency axis,
        // even at the largest gain.
        EXPECT_NEAR(vecY[0], 115, 1.0);
        EXPECT_NEAR(vecY[279], 115, 1.0);
        const auto [itMin, itMax] = std::minmax_element(vecY.begin(), vecY.end());
        EXPECT_GE(*itMin, 40.0);
        EXPECT_LE(*itMax, 190.0);
    }
    // The line is three wide in the curve colour, clipped to the plot.
    CRecordingGraphicsContext cContext;
    vecLine(cContext);
    // The plot's own (40, 10) is moved by the control's origin (20, 30).
    EXPECT_THAT(cContext.vecDescribe(), testing::Contains("clipToRect 60 40 280 150"));
    EXPECT_EQ(cContext.vecCallsNamed("strokePath").back().cState.dLineWidth, 3);
}

TEST_F(CGEQControlTest, TheGridIsDrawnOnceIntoABitmapUntilTheGraphMoves)
{
    // One context records both draws, so a second createBitmap would show that the grid had been
    // rendered again.
    CRecordingGraphicsContext cContext;
    m_pcGraph->vDraw(cContext, kcGEQRect);
    m_pcGraph->vDraw(cContext, kcGEQRect);
    EXPECT_EQ(cContext.vecCallsNamed("createBitmap").size(), 1u);
    std::vector<std::string> vecLabels;
    // Drawn into the bitmap.
    for (const CRecordedCall& cCall : cContext.vecCallsNamed("text", 1))
        vecLabels.push_back(cCall.strText);
    EXPECT_THAT(vecLabels,
                ElementsAre("50Hz", "100Hz", "200Hz", "500Hz", "1kHz", "2kHz", "5kHz", "10kHz", "20kHz", "-15dB",
                            "-12dB", "-9dB", "-6dB", "-3dB", "0dB", "3dB", "6dB", "9dB", "12dB", "15dB"));
    EXPECT_THAT(cContext.vecDescribe(), testing::Contains("drawImage 20 30 335 190 1 \"bitmap 1\""));
    // The size stays 335 x 190 and only the position changes, so a move alone must discard the
    // cached bitmap.
    m_pcGraph->vSetRect(CXPRect{0, 0, 335, 190});
    m_pcGraph->vDraw(cContext, kcGEQRect);
    EXPECT_EQ(cContext.vecCallsNamed("createBitmap").size(), 2u);
}

TEST_F(CGEQControlTest, BandChangesMarkTheirCurveAndBypassShowsTheWord)
{
    CRecordingGraphicsContext cFirst;
    // A draw brings the curves up to date first; otherwise curve 5 would still be dirty from its
    // creation and the check below could not tell the two apart.
    m_pcGraph->vDraw(cFirst, kcGEQRect);
    CControlMessage cBand(CControlBinding(DEVICE_ID, 1, 11, 0, 4, 0));
    EXPECT_EQ(m_pcGraph->cParameterChanged(cBand), kcGEQRect);
    EXPECT_TRUE(m_pcGraph->cGetCurves()[4]->m_bDirty);
    EXPECT_FALSE(m_pcGraph->cGetCurves()[5]->m_bDirty);
    // With 2 as the fourth number the change reaches beyond one band: curve 5 becomes dirty
    // although the message carries 99 in the band's place.
    EXPECT_EQ(m_pcGraph->cParameterChanged(CControlMessage(CControlBinding(DEVICE_ID, 1, 11, 2, 99, 0))), kcGEQRect);
    EXPECT_TRUE(m_pcGraph->cGetCurves()[5]->m_bDirty);
    // Another channel's message asks for no redraw, and below, another block's message is not
    // bound at all.
    EXPECT_TRUE(m_pcGraph->cParameterChanged(CControlMessage(CControlBinding(DEVICE_ID, 2, 11, 0, 4, 0))).bIsEmpty());
    EXPECT_FALSE(m_pcGraph->bIsBoundTo(CControlMessage(CControlBinding(DEVICE_ID, 1, 10, 0, 4, 0))));

    vSetBand(3, 600);
    m_pcGraph->m_lSelectedBand = 3;
    CControlMessage cBypass(CControlBinding(DEVICE_ID, 1, 11, 1, 0, 0));
    cBypass.m_lValueKind = VALUE_FLAG;
    cBypass.m_lValue = 1;
    // Only the EQ object hears of the bypass, so the draw has to read it from there.
    m_cEq.pcSetParameter(cBypass, false);
    CRecordingGraphicsContext cContext;
    EXPECT_THAT(vecLine(cContext), IsEmpty());
    const std::vector<CRecordedCall> vecTexts = cContext.vecCallsNamed("text");
    ASSERT_FALSE(vecTexts.empty());
    // The word's box is the plot, 280 x 150 at (60, 40), raised by 3 pixels.
    EXPECT_EQ(vecTexts.back().strDescribe(), "text 60 37 280 150 22 \"Bypassed\"");
    // The selected band is still shaded.
    EXPECT_EQ(cContext.vecCallsNamed("fillPath").back().cState.cFillColour.dAlpha, 0.5);
}

TEST_F(CGEQControlTest, AGraphTooSmallForAPlotDrawsWithoutDividingByZero)
{
    // At 30 pixels wide, the control is narrower than the 40 that the full-size graph keeps left
    // of its plot.
    CGEQControl cTiny(&m_cPanel, CXPRect{0, 0, 30, 20}, kcGEQ, 0);
    cTiny.vSetRect(CXPRect{0, 0, 30, 20});
    cTiny.vAddCurve(nullptr);
    cTiny.vSetGEQObject(&m_cEq);
    // Equal level limits make the dB range zero as well, so both axes would have a zero divisor.
    cTiny.m_lLevelTop = cTiny.m_lLevelBottom;
    CRecordingGraphicsContext cContext;
    cTiny.vDraw(cContext, CXPRect{0, 0, 30, 20});
    EXPECT_THAT(cContext.vecCallsNamed("addLines"), IsEmpty());
}
