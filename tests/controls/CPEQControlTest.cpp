#include "controls/CPEQControl.h"

#include "controls/ControlTestSupport.h"
#include "core/NumericHelpers.h"
#include "devices/CFilterObj.h"
#include "devices/rav/CRavDevice.h"

#include <array>
#include <cmath>
#include <cstring>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
constexpr int32_t GRAPH_LEFT = 100;
constexpr int32_t GRAPH_TOP = 50;
// 440 x 230: plot {40, 10, 400, 200}, W 360, 190 px for 36 dB, the 0 dB line 105 below the top.
constexpr double K = 190.0 / 36.0;
constexpr double ZERO_LINE = GRAPH_TOP + 105.0;

// A filter block as a settings section carries it: frequency, gain, Q, type, bypass and lock bytes.
void vLoad(CFilterObj& cBlock, uint32_t ulFrequency, int32_t lGain, uint32_t ulQ, int8_t cType, uint8_t ucLock = 0,
           uint8_t ucBypass = 0)
{
    uint8_t aucBlock[CFilterObj::BLOCK_BYTES] = {};
    std::memcpy(aucBlock, &ulFrequency, 4);
    std::memcpy(aucBlock + 4, &lGain, 4);
    std::memcpy(aucBlock + 8, &ulQ, 4);
    aucBlock[12] = static_cast<uint8_t>(cType);
    aucBlock[13] = ucBypass;
    aucBlock[14] = ucLock;
    ASSERT_EQ(cBlock.ulReadBlock(aucBlock, sizeof(aucBlock)), CFilterObj::BLOCK_BYTES);
}

class CPEQControlTest : public CControlTest
{
protected:
    CPEQControlTest()
    {
        m_pcGraph = m_cPanel.pcAddControl(
            std::make_unique<CPEQControl>(&m_cPanel, CXPRect{}, CControlBinding(DEVICE_ID, 0, 3, 99, 0, 0), 0));
        // A bell of +6 dB at 1 kHz, an all-pass at 100 Hz, a Butterworth high-pass at 50 Hz.
        vLoad(m_acBlocks[0], 100000, 600, 100, 0);
        vLoad(m_acBlocks[1], 10000, 0, 100, 7);
        vLoad(m_acBlocks[2], 5000, 0, 0, 102);
        for (const CFilterObj& cBlock : m_acBlocks)
            m_pcGraph->vAddCurve(&cBlock);
        m_pcGraph->vSetRect(CXPRect{GRAPH_LEFT, GRAPH_TOP, GRAPH_LEFT + 440, GRAPH_TOP + 230});
        m_pcGraph->vInvalidateCurves();
    }

    void vDraw()
    {
        m_cContext.vClear();
        m_pcGraph->vDraw(m_cContext, m_pcGraph->m_cRect);
    }

    // The stroke colour of the line drawn from that point of the background.
    CDrawColour cLineColour(const std::string& strMoveTo)
    {
        const std::vector<CRecordedCall>& vecCalls = m_cContext.vecCalls();
        for (size_t i = 0; i < vecCalls.size(); ++i)
            if (vecCalls[i].ulTarget == 1 && vecCalls[i].strDescribe() == strMoveTo)
                for (size_t j = i; j < vecCalls.size(); ++j)
                    if (vecCalls[j].strName == "strokePath")
                        return vecCalls[j].cState.cStrokeColour;
        ADD_FAILURE() << "no line from " << strMoveTo;
        return {};
    }

    // The polylines stroked on the control itself: each as its points.
    std::vector<std::vector<CDrawPoint>> vecPolylines()
    {
        std::vector<std::vector<CDrawPoint>> vecLines;
        for (const CRecordedCall& cCall : m_cContext.vecCallsNamed("addLines"))
        {
            std::vector<CDrawPoint> vecPoints;
            for (size_t i = 0; i + 1 < cCall.vecNumbers.size(); i += 2)
                vecPoints.push_back({cCall.vecNumbers[i], cCall.vecNumbers[i + 1]});
            vecLines.push_back(vecPoints);
        }
        return vecLines;
    }

    std::array<CFilterObj, 3> m_acBlocks;
    CPEQControl* m_pcGraph = nullptr;
};

const CDrawColour WHITE{1, 1, 1, 1};
const CDrawColour GREY{0.5, 0.6, 0.5, 1};
} // namespace

TEST_F(CPEQControlTest, TheBackgroundHoldsTheGridAndLabelsOnceUntilTheRectangleChanges)
{
    EXPECT_EQ(m_pcGraph->cGetPlotRect(), (CXPRect{40, 10, 400, 200}));
    EXPECT_DOUBLE_EQ(m_pcGraph->dGetPixelsPerDB(), K);
    EXPECT_DOUBLE_EQ(m_pcGraph->dGetZeroLine(), 105.0);
    vDraw();
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("createBitmap 440 230"));
    EXPECT_THAT(m_cContext.vecTexts(1), ElementsAre("20Hz", "50Hz", "100Hz", "200Hz", "500Hz", "1kHz", "2kHz", "5kHz",
                                                    "10kHz", "20kHz", "-18dB", "-15dB", "-12dB", "-9dB", "-6dB", "-3dB",
                                                    "0dB", "3dB", "6dB", "9dB", "12dB", "15dB", "18dB"));
    // 1 kHz lies 218 px in, so its label is centred there below the plot; 0 dB is 95 px up from the bottom.
    const CRecordedCall* pcKilohertz = m_cContext.pcFindText("1kHz");
    EXPECT_EQ(pcKilohertz->vecNumbers, (std::vector<double>{238, 204, 40, 10, 10}));
    EXPECT_EQ(pcKilohertz->lFlags, 0x22);
    EXPECT_EQ(m_cContext.pcFindText("0dB")->vecNumbers, (std::vector<double>{0, 100, 36, 10, 10}));
    EXPECT_EQ(m_cContext.pcFindText("0dB")->lFlags, 0x24);
    // Decade lines white, the others grey; none at 10 Hz, where x is 0.
    EXPECT_EQ(cLineColour("moveTo 149 10"), WHITE);
    EXPECT_EQ(cLineColour("moveTo 258 10"), WHITE);
    EXPECT_EQ(cLineColour("moveTo 367 10"), WHITE);
    // 20 kHz falls just short of the right edge: the axis ends' logarithms are single precision.
    EXPECT_EQ(cLineColour("moveTo 399 10"), GREY);
    const std::vector<std::string> vecBitmap = m_cContext.vecDescribe(1);
    size_t ulVerticals = 0;
    for (size_t i = 1; i < vecBitmap.size(); ++i)
        if (vecBitmap[i - 1].starts_with("moveTo ") && vecBitmap[i - 1].ends_with(" 10") &&
            vecBitmap[i] == "lineTo " + vecBitmap[i - 1].substr(7, vecBitmap[i - 1].size() - 10) + " 200")
            ++ulVerticals;
    EXPECT_EQ(ulVerticals, 8u + 9u + 9u + 2u);
    EXPECT_EQ(cLineColour("moveTo 40 105"), WHITE);
    EXPECT_EQ(cLineColour("moveTo 40 10"), GREY);
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("drawImage 100 50 440 230 1 \"bitmap 1\""));
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("clipToRect 140 60 360 190"));

    vDraw();
    EXPECT_EQ(m_cContext.ulCountNamed("createBitmap"), 0u);
    m_pcGraph->vSetRect(CXPRect{GRAPH_LEFT, GRAPH_TOP, GRAPH_LEFT + 400, GRAPH_TOP + 230});
    vDraw();
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("createBitmap 400 230"));
}

TEST_F(CPEQControlTest, TheTotalIsOneThickLineClampedToThePlotAndTheHandlesSitOnTheBands)
{
    vDraw();
    const std::vector<std::vector<CDrawPoint>> vecLines = vecPolylines();
    ASSERT_EQ(vecLines.size(), 1u);
    ASSERT_EQ(vecLines[0].size(), 360u);
    EXPECT_EQ(vecLines[0][0].dX, 140.0);
    EXPECT_EQ(vecLines[0][359].dX, 499.0);
    const CRecordedCall cStroke = m_cContext.vecCallsNamed("strokePath").at(0);
    EXPECT_EQ(cStroke.cState.dLineWidth, 3.0);
    EXPECT_EQ(cStroke.cState.cStrokeColour, (CDrawColour{175 / 255.0, 1, 205 / 255.0, 1}));
    // The bell's centre column shows its full 6 dB, the all-pass and high-pass add nothing there.
    double dTop = 1e9;
    for (const CDrawPoint& cPoint : vecLines[0])
        dTop = std::min(dTop, cPoint.dY);
    EXPECT_NEAR(dTop, ZERO_LINE - 6 * K, 0.05);

    // Handles for the bell (at +6 dB, 1 kHz) and the all-pass (on the 0 dB line, 100 Hz, tagged); none for the
    // crossover filter.
    EXPECT_EQ(m_pcGraph->cGetHandleRect(0), (CXPRect{348, 113, 368, 133}));
    EXPECT_EQ(m_pcGraph->cGetHandleRect(1), (CXPRect{239, 145, 259, 165}));
    EXPECT_EQ(m_pcGraph->cGetHandleRect(2), (CXPRect{}));
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("addArc 358 123 10 0 6.28319 0"));
    EXPECT_THAT(m_cContext.vecTexts(0), ElementsAre("1", "2", "AP"));
    EXPECT_EQ(m_cContext.pcFindText("AP")->vecNumbers, (std::vector<double>{239, 125, 20, 20, 8}));
    EXPECT_EQ(m_cContext.ulCountNamed("fillPath"), 0u);

    // Two bells of +15 dB at one frequency sum to 30 dB: drawn along the top of the plot.
    vLoad(m_acBlocks[1], 100000, 1500, 100, 0);
    vLoad(m_acBlocks[0], 100000, 1500, 100, 0);
    m_pcGraph->vInvalidateCurves();
    vDraw();
    dTop = 1e9;
    const std::vector<CDrawPoint> vecClamped = vecPolylines().at(0);
    for (const CDrawPoint& cPoint : vecClamped)
        dTop = std::min(dTop, cPoint.dY);
    EXPECT_DOUBLE_EQ(dTop, GRAPH_TOP + 10.0);
}

TEST_F(CPEQControlTest, TheActiveBandIsShadedAndLockedBandsNeitherShowNorCount)
{
    m_pcGraph->vSetSelectedBand(0);
    vDraw();
    const std::vector<CRecordedCall> vecFills = m_cContext.vecCallsNamed("fillPath");
    ASSERT_EQ(vecFills.size(), 2u);
    EXPECT_EQ(vecFills[0].cState.cFillColour, (CDrawColour{1, 1, 1, 0.5}));
    EXPECT_EQ(vecFills[1].cState.cFillColour, (CDrawColour{75 / 255.0, 90 / 255.0, 75 / 255.0, 0.8}));
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("moveTo 140.5 155.5"));
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("lineTo 500.5 155.5"));

    // Locked: no handle, no shading, no share in the total; a press where its handle was still takes it.
    vLoad(m_acBlocks[0], 100000, 600, 100, 0, 1);
    m_pcGraph->vInvalidateCurves();
    vDraw();
    EXPECT_EQ(m_cContext.ulCountNamed("fillPath"), 0u);
    EXPECT_THAT(m_cContext.vecTexts(0), ElementsAre("2", "AP"));
    // Only the high-pass at 50 Hz is left: flat at 1 kHz, 218 px in.
    EXPECT_NEAR(vecPolylines().at(0).at(218).dY, ZERO_LINE, 0.05);
    cMouse(*m_pcGraph, MOUSE_LEFT_DOWN, 358, 123);
    EXPECT_EQ(m_pcGraph->lGetSelectedBand(), 0);

    // A locked crossover filter still counts.
    vLoad(m_acBlocks[2], 5000, 0, 0, 102, 1);
    m_pcGraph->vInvalidateCurves();
    vDraw();
    EXPECT_GT(vecPolylines().at(0).front().dY, ZERO_LINE + 10);
}

TEST_F(CPEQControlTest, ADoubleClickOnEmptySpaceSwitchesThePhaseView)
{
    vDraw();
    cMouse(*m_pcGraph, MOUSE_DOUBLE_CLICK, 358, 123);
    EXPECT_FALSE(m_pcGraph->bIsPhaseView());
    const std::vector<CXPRect> vecRects = cMouse(*m_pcGraph, MOUSE_DOUBLE_CLICK, 200, 200);
    EXPECT_TRUE(m_pcGraph->bIsPhaseView());
    EXPECT_THAT(vecRects, ElementsAre(m_pcGraph->m_cRect));
    vDraw();
    // The toggle rebuilt the background: the second bitmap.
    const std::vector<std::string> vecTexts = m_cContext.vecTexts(2);
    ASSERT_EQ(vecTexts.size(), 23u + 13u + 2u);
    EXPECT_THAT(std::vector<std::string>(vecTexts.begin() + 23, vecTexts.end()),
                ElementsAre("-180", "-150", "-120", "-90", "-60", "-30", "0", "+30", "+60", "+90", "+120", "+150",
                            "+180", "Gain / dB", "Phase / degrees"));
    EXPECT_EQ(m_cContext.pcFindText("+180")->vecNumbers, (std::vector<double>{404, 5, 36, 10, 10}));
    EXPECT_EQ(m_cContext.pcFindText("+180")->cColour, (CDrawColour{0, 0, 0, 1}));
    EXPECT_EQ(m_cContext.pcFindText("Phase / degrees")->vecNumbers, (std::vector<double>{432, 135, 10, 270}));
    // Total and phase: the phase of the all-pass and high-pass is not flat.
    const std::vector<std::vector<CDrawPoint>> vecLines = vecPolylines();
    ASSERT_EQ(vecLines.size(), 2u);
    EXPECT_NE(vecLines[1][0].dY, ZERO_LINE);
    for (const CDrawPoint& cPoint : vecLines[1])
        ASSERT_TRUE(cPoint.dY >= ZERO_LINE - 95 && cPoint.dY <= ZERO_LINE + 95);
}

TEST_F(CPEQControlTest, ADisabledGraphHidesItsHandlesAndIgnoresPresses)
{
    m_pcDevice->m_bEnabled = false;
    vDraw();
    EXPECT_THAT(m_cContext.vecTexts(0), testing::IsEmpty());
    EXPECT_EQ(vecPolylines().size(), 1u);
    cMouse(*m_pcGraph, MOUSE_LEFT_DOWN, 358, 123);
    EXPECT_EQ(m_pcGraph->lGetSelectedBand(), -1);
    EXPECT_TRUE(cSent().empty());
}

TEST_F(CPEQControlTest, EveryPressNamesTheActiveBandAndAPressOnEmptySpaceClearsIt)
{
    cMouse(*m_pcGraph, MOUSE_LEFT_DOWN, 358, 123);
    cMouse(*m_pcGraph, MOUSE_LEFT_UP, 358, 123);
    cMouse(*m_pcGraph, MOUSE_LEFT_DOWN, 200, 200);
    cMouse(*m_pcGraph, MOUSE_LEFT_DOWN, 200, 200);
    std::vector<int32_t> vecBands;
    for (const CControlMessage& cMessage : cSent())
    {
        EXPECT_TRUE(cMessage.bEquals(CControlBinding(DEVICE_ID, -1, 0, 1000, 0, 0)));
        EXPECT_EQ(cMessage.m_lValueKind, VALUE_MULTIPLE);
        vecBands.push_back(cMessage.m_lValue);
    }
    EXPECT_THAT(vecBands, ElementsAre(0, -1, -1));
}

TEST_F(CPEQControlTest, ListOperationsKeepTheCrossoverCurvesLast)
{
    CFilterObj cNewBand;
    m_pcGraph->vInsertCurve(&cNewBand, 1);
    ASSERT_EQ(m_pcGraph->ulGetCurveCount(), 4u);
    EXPECT_EQ(m_pcGraph->cGetCurve(2).m_pcBlock, &cNewBand);
    EXPECT_EQ(m_pcGraph->cGetCurve(3).m_pcBlock, &m_acBlocks[2]);
    m_pcGraph->vSetSelectedBand(1);
    m_pcGraph->vRemoveEQCurves();
    ASSERT_EQ(m_pcGraph->ulGetCurveCount(), 1u);
    EXPECT_EQ(m_pcGraph->cGetCurve(0).m_pcBlock, &m_acBlocks[2]);
    EXPECT_EQ(m_pcGraph->lGetSelectedBand(), -1);
    m_pcGraph->vRemoveCurve(5);
    EXPECT_EQ(m_pcGraph->ulGetCurveCount(), 1u);
    m_pcGraph->vClearCurves();
    m_pcGraph->vInsertCurve(&cNewBand, 1);
    EXPECT_EQ(m_pcGraph->ulGetCurveCount(), 0u);
}

// A Rav device's first input: the graph edits its EQ bands through the core.
class CPEQControlRavTest : public CControlTest
{
protected:
    CPEQControlRavTest()
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(201, 0, "", "");
        m_pcRav = dynamic_cast<CRavDevice*>(pcDevice.get());
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        const int32_t lID = static_cast<int32_t>(m_pcRav->m_ulDeviceID);
        m_pcGraph = m_cPanel.pcAddControl(
            std::make_unique<CPEQControl>(&m_cPanel, CXPRect{}, CControlBinding(lID, 0, 3, 99, 0, 0), 0));
        for (uint32_t ulBand = 0; ulBand < 3; ++ulBand)
            m_pcGraph->vAddCurve(m_pcRav->pcGetFilterObj(0, ulBand));
        m_pcGraph->vSetRect(CXPRect{0, 0, 440, 230});
        m_pcGraph->vInvalidateCurves();
    }

    CControlMessage cBand(int32_t lParameter, int32_t lBand = 0)
    {
        return m_cCore.cGetControlValue(
            CControlMessage(CControlBinding(static_cast<int32_t>(m_pcRav->m_ulDeviceID), 0, 3, lParameter, lBand, 0)));
    }
    void vWheel(int32_t lNotches) { vWheelPixels(lNotches * lGetWheelNotchPixels()); }
    void vWheelPixels(int32_t lPixels)
    {
        std::vector<CXPRect> vecRects;
        m_pcGraph->vMouseEvent(MOUSE_WHEEL, m_cHandle, 0, vecRects, lPixels);
    }
    CXPPoint cCentre(const CXPRect& cRect) { return {(cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2}; }

    CRavDevice* m_pcRav = nullptr;
    CPEQControl* m_pcGraph = nullptr;
    CXPPoint m_cHandle;
};

TEST_F(CPEQControlRavTest, ADragEditsFrequencyAndGainTheWheelEditsQAndEachGestureIsOneUndoStep)
{
    ASSERT_NE(m_pcRav, nullptr);
    const int32_t lGain = cBand(1).m_lValue2;
    const int32_t lFrequency = cBand(2).m_lValue;
    const int32_t lQ = cBand(3).m_lValue;
    m_cHandle = cCentre(m_pcGraph->cGetHandleRect(0));
    cMouse(*m_pcGraph, MOUSE_LEFT_DOWN, m_cHandle.x, m_cHandle.y);
    ASSERT_TRUE(m_pcGraph->bIsDragging());
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), m_pcGraph);
    // To 1 kHz, 6 dB up: x 218 into the plot, y 6 dB above the 0 dB line.
    const int32_t lX = 40 + 218;
    const int32_t lY = static_cast<int32_t>(105 - 6 * K);
    cMouse(*m_pcGraph, MOUSE_MOVE, lX + 5, lY + 5);
    cMouse(*m_pcGraph, MOUSE_MOVE, lX, lY);
    int32_t lExpectedGain = 0;
    uint32_t ulExpectedFrequency = 0;
    m_pcGraph->vPointToValues({lX, lY}, lExpectedGain, ulExpectedFrequency);
    EXPECT_EQ(cBand(1).m_lValue2, lExpectedGain);
    EXPECT_NEAR(lExpectedGain, 600, 20);
    EXPECT_EQ(cBand(2).m_lValue, static_cast<int32_t>(ulExpectedFrequency));
    EXPECT_NEAR(ulExpectedFrequency, 100000, 1000);
    // The band's curve was marked dirty by the core's refresh and follows.
    EXPECT_TRUE(m_pcGraph->cGetCurve(0).m_bDirty);
    vWheel(1);
    EXPECT_EQ(cBand(3).m_lValue, std::clamp(lRoundHalfUp(static_cast<float>(lQ * std::exp2(0.1))), 40, 12800));
    cMouse(*m_pcGraph, MOUSE_LEFT_UP, lX, lY);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);

    // The wheel alone turns nothing once released.
    const int32_t lTurned = cBand(3).m_lValue;
    vWheel(1);
    EXPECT_EQ(cBand(3).m_lValue, lTurned);

    ASSERT_TRUE(m_cCore.bCanUndo());
    m_cCore.vUndo(1);
    EXPECT_EQ(cBand(1).m_lValue2, lGain);
    EXPECT_EQ(cBand(2).m_lValue, lFrequency);
    EXPECT_EQ(cBand(3).m_lValue, lQ);
    EXPECT_FALSE(m_cCore.bCanUndo());
}

TEST_F(CPEQControlRavTest, TheWheelStepsQByATenthOfAnOctaveWithinItsLimits)
{
    struct Row
    {
        int32_t lFrom;
        int32_t lNotches;
        int32_t lSent;
    };
    const Row aRows[] = {{100, 1, 107}, {100, 10, 200}, {45, -10, 40}, {12000, 10, 12800}};
    for (const Row& cRow : aRows)
    {
        CControlMessage cQ(static_cast<const CControlBinding&>(cBand(3)));
        cQ.m_lValueKind = VALUE_Q;
        cQ.m_lValue = cRow.lFrom;
        std::vector<CXPRect> vecRects;
        m_cCore.vHandleControlMessage(cQ, vecRects, nullptr, false, false, false);
        ASSERT_EQ(cBand(3).m_lValue, cRow.lFrom);
        m_cHandle = cCentre(m_pcGraph->cGetHandleRect(0));
        cMouse(*m_pcGraph, MOUSE_LEFT_DOWN, m_cHandle.x, m_cHandle.y);
        vWheel(cRow.lNotches);
        cMouse(*m_pcGraph, MOUSE_LEFT_UP, m_cHandle.x, m_cHandle.y);
        EXPECT_EQ(cBand(3).m_lValue, cRow.lSent) << cRow.lFrom << " turned by " << cRow.lNotches;
    }
    // The thirds of a notch a fine wheel turns add up to one step; a press starts afresh.
    cMouse(*m_pcGraph, MOUSE_LEFT_DOWN, m_cHandle.x, m_cHandle.y);
    vWheelPixels(lGetWheelNotchPixels() / 3);
    cMouse(*m_pcGraph, MOUSE_LEFT_UP, m_cHandle.x, m_cHandle.y);
    cMouse(*m_pcGraph, MOUSE_LEFT_DOWN, m_cHandle.x, m_cHandle.y);
    for (int32_t lThird = 0; lThird < 2; ++lThird)
        vWheelPixels(-lGetWheelNotchPixels() / 3);
    EXPECT_EQ(cBand(3).m_lValue, 12800);
    vWheelPixels(-lGetWheelNotchPixels() / 3);
    cMouse(*m_pcGraph, MOUSE_LEFT_UP, m_cHandle.x, m_cHandle.y);
    EXPECT_EQ(cBand(3).m_lValue, lRoundHalfUp(static_cast<float>(std::exp2(std::log2(12800.0) - 0.1))));
    // A gesture of wheel turns alone is one undo step too.
    while (m_cCore.bCanUndo())
        m_cCore.vUndo(1);
    EXPECT_EQ(cBand(3).m_lValue, 100);
}

// A band a unit reported with a Q of 0 has no response: neither it nor a total that would include it is drawn.
TEST_F(CPEQControlTest, ABandWhoseCurveCannotBeComputedLeavesTheTotalUndrawn)
{
    vLoad(m_acBlocks[0], 100000, 600, 0, 0);
    m_pcGraph->vSetSelectedBand(0);
    m_pcGraph->vInvalidateCurves();
    vDraw();
    EXPECT_FALSE(m_pcGraph->cGetCurve(0).bIsDrawable());
    EXPECT_EQ(m_cContext.ulCountNamed("addLines"), 0u);
    EXPECT_EQ(m_cContext.ulCountNamed("fillPath"), 1u);
    EXPECT_THAT(m_cContext.vecTexts(0), ElementsAre("1", "2", "AP"));
    // Locked away, the band no longer counts and the total is back.
    vLoad(m_acBlocks[0], 100000, 600, 0, 0, 1);
    m_pcGraph->vInvalidateCurves();
    vDraw();
    EXPECT_EQ(m_cContext.ulCountNamed("addLines"), 1u);
}

TEST_F(CPEQControlTest, TheOtherChannelsTotalsAreDrawnInTheirOverlayColour)
{
    CPEQControl* pcOther = m_cPanel.pcAddControl(
        std::make_unique<CPEQControl>(&m_cPanel, CXPRect{}, CControlBinding(DEVICE_ID, 1, 3, 99, 0, 0), 0));
    CFilterObj cCut;
    vLoad(cCut, 100000, -1200, 100, 0);
    pcOther->vAddCurve(&cCut);
    pcOther->vSetRect(m_pcGraph->m_cRect);
    pcOther->vInvalidateCurves();
    m_pcGraph->m_vecOtherGraphs = {pcOther};
    vDraw();
    EXPECT_EQ(vecPolylines().size(), 1u);
    m_pcGraph->m_bShowOtherGraphs = true;
    vDraw();
    const std::vector<std::vector<CDrawPoint>> vecLines = vecPolylines();
    ASSERT_EQ(vecLines.size(), 2u);
    const CRecordedCall cOverlay = m_cContext.vecCallsNamed("strokePath").at(1);
    EXPECT_EQ(cOverlay.cState.cStrokeColour, (CDrawColour{175 / 255.0, 1, 205 / 255.0, 48 / 255.0}));
    EXPECT_EQ(cOverlay.cState.dLineWidth, 3.0);
    double dLowest = 0;
    for (const CDrawPoint& cPoint : vecLines[1])
        dLowest = std::max(dLowest, cPoint.dY);
    EXPECT_NEAR(dLowest, ZERO_LINE + 12 * K, 0.05);
}

TEST_F(CPEQControlTest, ScaledCrossoverSectionsFollowTheSampleRateThePanelWrites)
{
    // A 12 dB Bessel low-pass at 20 kHz: its section lies at 25472 Hz, held to 22000 Hz at 48 kHz.
    CFilterObj cLowPass(EFilterSlot::LOW_PASS);
    const uint32_t ulFrequency = 2000000;
    uint8_t aucXover[CFilterObj::XOVER_BLOCK_BYTES] = {};
    std::memcpy(aucXover, &ulFrequency, 4);
    aucXover[4] = 201;
    ASSERT_EQ(cLowPass.ulReadXoverBlock(aucXover, sizeof(aucXover)), CFilterObj::XOVER_BLOCK_BYTES);
    m_pcGraph->vAddCurve(&cLowPass);
    CCurveAxis cAxis;
    cAxis.ulWidth = 360;
    CFilterSettings cBessel;
    cBessel.ulType = 201;
    cBessel.ulFrequency = 2000000;
    const auto dExpected = [&](uint32_t ulRate)
    {
        CResponseCurve cCurve(nullptr);
        cCurve.vSetSize(361);
        cAxis.ulSampleRate = ulRate;
        cCurve.vCalcFilterCurve(cAxis, cBessel, false);
        return cCurve.dMagnitude(359);
    };
    ASSERT_LT(dExpected(48000), dExpected(96000) - 0.1);
    m_pcGraph->m_ulSampleRate = 48000;
    vDraw();
    EXPECT_DOUBLE_EQ(m_pcGraph->cGetCurve(3).dMagnitude(359), dExpected(48000));
    // A new rate reaches the curve at the next draw, with no other change.
    m_pcGraph->m_ulSampleRate = 96000;
    vDraw();
    EXPECT_DOUBLE_EQ(m_pcGraph->cGetCurve(3).dMagnitude(359), dExpected(96000));
}
