/*
 * Checks a channel fader: where its cap sits for a value, how scale, track, shadow and cap are
 * drawn, and how mouse input turns into sent levels. Values are stored on the device first, then
 * the cap's rectangle, the recorded drawing calls or the sent messages are examined. Mouse events
 * go either through the panel, which adds hit testing and capture, or straight to the control when
 * a test needs neither. A drag grabs the cap, sends one level per move and makes a single undo
 * step, while a press beside the cap sends one step of 1 dB and none to undo.
 */
#include "controls/CFaderControl.h"

#include "controls/ControlTestSupport.h"
#include "drawing/CXPImage.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
const CControlBinding kcGain(CControlTest::DEVICE_ID, 4, 0, 0, 0, 0);

// A channel fader as the device panels make it: 30 wide, 200 high, a 30 x 20 cap image, -30 to +15 dB.
class CFaderControlTest : public CControlTest
{
protected:
    CFaderControlTest()
    {
        m_pcFader = m_cPanel.pcAddControl(
            std::make_unique<CFaderControl>(&m_cPanel, CXPRect{10, 20, 40, 220}, &m_cKnob, kcGain, 0, 1500, -3000));
    }

    // Levels are hundredths of a decibel. Storing the value is enough, since the rectangle is
    // worked out from the value held at the moment of asking.
    CXPRect cCapAt(int32_t lLevel)
    {
        vSetLevel(kcGain, lLevel);
        return m_pcFader->cGetCapRect();
    }

    // Goes through the panel, so a press has to hit the fader, and later moves reach it wherever
    // the pointer is for as long as it holds the capture.
    std::vector<CXPRect> cPanelMouse(int32_t lType, int32_t lX, int32_t lY)
    {
        std::vector<CXPRect> vecRects;
        m_cPanel.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, 0);
        return vecRects;
    }

    // Has to stay above m_cKnob: members are initialised in the order they are declared, and the
    // named image must be registered before CXPImage looks it up by name.
    const bool m_bKnobAdded = m_cServices.cGraphics().pcAddNamedImage("FaderKnobBlue", 30, 20) != nullptr;
    CXPImage m_cKnob{"FaderKnobBlue"};
    CFaderControl* m_pcFader = nullptr;
};

// The fader's rectangle with 3 px more at the right and bottom, the reach of the farthest shadow.
const CXPRect kcDrawRect{10, 20, 43, 223};
} // namespace

TEST_F(CFaderControlTest, TheCapTravelsFromTheBottomAtTheMinimumToTheTopAtTheMaximum)
{
    EXPECT_EQ(cCapAt(-3000), (CXPRect{10, 200, 40, 220}));
    EXPECT_EQ(cCapAt(-9000), (CXPRect{10, 200, 40, 220}));
    // The 20 px cap leaves 180 px of travel for 45 dB, 4 px per dB. A level of -7.5 dB is 22.5 dB
    // under the maximum, so the cap's top is at 20 + 90 = 110.
    EXPECT_EQ(cCapAt(-750), (CXPRect{10, 110, 40, 130}));
    EXPECT_EQ(cCapAt(1500), (CXPRect{10, 20, 40, 40}));
    // Above the maximum nothing holds the cap back.
    EXPECT_EQ(cCapAt(2000), (CXPRect{10, 0, 40, 20}));
}

TEST_F(CFaderControlTest, ADrawnCapIsTwiceAsHighAsTheFaderIsWideAndCentredForOtherKinds)
{
    m_pcFader->m_pcCapImage = nullptr;
    // Without an image the cap is 60 px high, which leaves 140 px of travel; half of the range is
    // 70, so the top is at 20 + 70 = 90.
    EXPECT_EQ(cCapAt(-750), (CXPRect{10, 90, 40, 150}));
    // A value word, read unsigned, centred on its position.
    m_pcFader->m_lMinValue = 0;
    m_pcFader->m_lMaxValue = 100;
    vSetValue(kcGain, VALUE_MULTIPLE, 50);
    EXPECT_EQ(m_pcFader->cGetCapRect(), (CXPRect{10, 120, 40, 180}));
}

TEST_F(CFaderControlTest, AFaderWhoseEndsAreOneValueKeepsItsCapAtTheBottom)
{
    // With no range there is nothing to divide by, and the cap has to fall back to the bottom.
    m_pcFader->m_lMinValue = m_pcFader->m_lMaxValue = 0;
    EXPECT_EQ(cCapAt(0), (CXPRect{10, 200, 40, 220}));
    // A single mark has no gap to spread over, and zero minor steps have no spacing; the scale
    // still has to draw its one label.
    m_pcFader->m_ulNumMarks = 1;
    m_pcFader->m_ulNumMinorSteps = 0;
    m_pcFader->vDraw(m_cContext, {0, 0, 100, 300});
    EXPECT_THAT(m_cContext.vecTexts(), ElementsAre("0"));
}

TEST_F(CFaderControlTest, DrawsTheScaleTrackShadowAndCapWhereTheValuePutsThem)
{
    vSetLevel(kcGain, -750);
    m_pcFader->vDraw(m_cContext, {0, 0, 100, 300});
    EXPECT_THAT(m_cContext.vecTexts(), ElementsAre("15", "10", "5", "0", "-5", "-10", "-15", "-20", "-25", "-30"));
    // Cap 20 high: the scale spans the cap centre's travel, 30 to 210, one major mark every 20.
    const std::vector<std::string> vecCalls = m_cContext.vecDescribe();
    const auto itFirstMark = std::find(vecCalls.begin(), vecCalls.end(), "moveTo 10.5 30.5");
    // Ends the test when the mark is missing, because the next line reads the call after it.
    ASSERT_NE(itFirstMark, vecCalls.end());
    EXPECT_EQ(*std::next(itFirstMark), "lineTo 40.5 30.5");
    // Minor marks every 4 between majors, from a quarter in to a quarter short of the right edge.
    EXPECT_THAT(vecCalls, testing::Contains("moveTo 17.5 34.5"));
    // The fourth and last minor mark after the top one, 30.5 + 4 * 4.
    EXPECT_THAT(vecCalls, testing::Contains("lineTo 33 46.5"));
    EXPECT_THAT(vecCalls, testing::Contains("moveTo 10.5 210.5"));
    // Below the last major mark at 210.5 no minor marks may follow.
    EXPECT_THAT(vecCalls, testing::Not(testing::Contains("moveTo 17.5 214.5")));
    // 10 majors, 9 x 4 minors, the track.
    EXPECT_EQ(m_cContext.ulCountNamed("strokePath"), 10u + 36u + 1u);
    const CRecordedCall* pcLabel = m_cContext.pcFindText("15");
    ASSERT_NE(pcLabel, nullptr);
    // The label starts 1 px right of the fader, and its 10 px high box is centred on the mark: 30
    // - 5 = 25. The lowest one follows the same rule with 210 - 5 = 205.
    EXPECT_EQ(pcLabel->vecNumbers, (std::vector<double>{41, 25, 40, 10, 8}));
    EXPECT_EQ(pcLabel->strFace, "Oxygen");
    EXPECT_EQ(pcLabel->lFlags, 0x21);
    EXPECT_EQ(pcLabel->cColour, (CDrawColour{1, 1, 1, 1}));
    const CRecordedCall* pcBottom = m_cContext.pcFindText("-30");
    EXPECT_EQ(pcBottom->vecNumbers, (std::vector<double>{41, 205, 40, 10, 8}));

    const std::vector<CRecordedCall> vecStrokes = m_cContext.vecCallsNamed("strokePath");
    // The first stroke is a scale mark and the last is the track, so the track is drawn over the
    // marks.
    EXPECT_EQ(vecStrokes.front().cState.dLineWidth, 1.0);
    EXPECT_EQ(vecStrokes.front().cState.eLineCap, ELineCap::Round);
    EXPECT_EQ(vecStrokes.back().cState.dLineWidth, 3.0);
    EXPECT_EQ(vecStrokes.back().cState.cStrokeColour, (CDrawColour{0, 0, 0, 1}));
    EXPECT_THAT(vecCalls, testing::Contains("moveTo 25.5 30.5"));
    // The track runs along the fader's middle and covers only the travel of the cap's centre, not
    // the whole height.
    EXPECT_THAT(vecCalls, testing::Contains("lineTo 25.5 210.5"));

    // Three shadows a point further right and down each, then the cap image.
    const std::vector<CRecordedCall> vecShadows = m_cContext.vecCallsNamed("fillPath");
    ASSERT_EQ(vecShadows.size(), 3u);
    for (const CRecordedCall& cShadow : vecShadows)
        EXPECT_EQ(cShadow.cState.cFillColour, (CDrawColour{0, 0, 0, 64 / 255.0}));
    EXPECT_THAT(vecCalls, testing::Contains("moveTo 15 111"));
    EXPECT_THAT(vecCalls, testing::Contains("moveTo 17 113"));
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("drawImage 10 110 30 20 1 \"FaderKnobBlue\""));
    // Each saved drawing state has been restored, so nothing leaks into whatever is drawn next.
    EXPECT_EQ(m_cContext.ulSavedCount(), 0u);
}

TEST_F(CFaderControlTest, WithoutLabelsTheMarksStay)
{
    m_pcFader->m_ulStyle = CFaderControl::STYLE_NO_LABELS;
    m_pcFader->vDraw(m_cContext, {0, 0, 100, 300});
    EXPECT_THAT(m_cContext.vecTexts(), IsEmpty());
    // The same 10 major marks, 36 minor marks and track as with labels.
    EXPECT_EQ(m_cContext.ulCountNamed("strokePath"), 47u);
}

TEST_F(CFaderControlTest, ADrawnCapIsAGradientLighterWhileHoveredWithAnOutline)
{
    m_pcFader->m_pcCapImage = nullptr;
    // With scale and track off, any stroke that is recorded can only come from the cap.
    m_pcFader->m_bShowScale = false;
    m_pcFader->m_bShowTrack = false;
    vSetLevel(kcGain, -3000);
    m_pcFader->vDraw(m_cContext, {0, 0, 100, 300});
    const std::vector<CRecordedCall> vecGradients = m_cContext.vecCallsNamed("linearGradient");
    ASSERT_EQ(vecGradients.size(), 1u);
    EXPECT_EQ(vecGradients[0].vecNumbers, (std::vector<double>{10, 160, 10, 220}));
    const CDrawColour cBase{128 / 255.0, 0, 0, 1};
    // Each lighter shade adds the same amount to all three channels: 70 for the first and 130 for
    // the second, where 128 + 130 is held at 255. Hovering moves both stops one shade up.
    const CDrawColour cLight1{198 / 255.0, 70 / 255.0, 70 / 255.0, 1};
    const CDrawColour cLight2{1, 130 / 255.0, 130 / 255.0, 1};
    EXPECT_EQ(vecGradients[0].vecStops, (std::vector<CGradientStop>{{0, cLight1}, {0.5, cBase}, {1, cLight1}}));
    EXPECT_EQ(m_cContext.ulCountNamed("strokePath"), 0u);

    CRecordingGraphicsContext cHovered;
    // Only the hover state differs between the two drawings; the outline appears with it.
    m_pcFader->cMouseEnter();
    m_pcFader->vDraw(cHovered, {0, 0, 100, 300});
    EXPECT_EQ(cHovered.vecCallsNamed("linearGradient")[0].vecStops,
              (std::vector<CGradientStop>{{0, cLight2}, {0.5, cLight1}, {1, cLight2}}));
    const std::vector<CRecordedCall> vecOutline = cHovered.vecCallsNamed("strokePath");
    ASSERT_EQ(vecOutline.size(), 1u);
    EXPECT_EQ(vecOutline[0].cState.cStrokeColour, (CDrawColour{176 / 255.0, 176 / 255.0, 176 / 255.0, 1}));
}

TEST_F(CFaderControlTest, AHiddenOrLockedFaderDrawsNothing)
{
    m_pcFader->vSetVisible(false);
    m_pcFader->vDraw(m_cContext, {0, 0, 100, 300});
    // Shown again so that only the lock can keep the second drawing empty.
    m_pcFader->vSetVisible(true);
    m_pcDevice->m_bLocked = true;
    m_pcFader->vDraw(m_cContext, {0, 0, 100, 300});
    EXPECT_TRUE(m_cContext.vecCalls().empty());
}

TEST_F(CFaderControlTest, ItsDrawRectangleHasRoomForTheShadow)
{
    EXPECT_EQ(m_pcFader->cGetDrawRect(), kcDrawRect);
    EXPECT_EQ(m_pcFader->cParameterChanged(CControlMessage(kcGain)), kcDrawRect);
    m_pcFader->cMouseEnter();
    EXPECT_EQ(m_pcFader->cMouseLeave(), kcDrawRect);
    EXPECT_FALSE(m_pcFader->m_bHover);
    m_pcFader->vSetVisible(false);
    // A hidden fader asks for no repaint, so the rectangle is empty.
    EXPECT_EQ(m_pcFader->cParameterChanged(CControlMessage(kcGain)), CXPRect{});
    EXPECT_EQ(m_pcFader->strGetClassName().strGetString(), "CFaderControl");
}

TEST_F(CFaderControlTest, ADragThroughThePanelSendsEveryMoveAndMakesOneUndoStep)
{
    vSetLevel(kcGain, -750);
    // Grab the cap 5 below its top; its centre follows the pointer.
    EXPECT_THAT(cPanelMouse(MOUSE_LEFT_DOWN, 20, 115), ElementsAre(kcDrawRect));
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), m_pcFader);
    // The press at 115 was 5 px above the cap's centre at 120, and that distance is kept: pointer
    // 75 puts the centre at 80. That is 130 / 180 * 4500 - 3000 = 250.
    cPanelMouse(MOUSE_MOVE, 20, 75);
    // The pointer leaves the fader here and in the next move; the capture keeps the drag alive,
    // and the level is held at the end of the range.
    cPanelMouse(MOUSE_MOVE, 200, -500);
    cPanelMouse(MOUSE_MOVE, 20, 900);
    EXPECT_THAT(cPanelMouse(MOUSE_LEFT_UP, 300, 300), ElementsAre(kcDrawRect));
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    EXPECT_FALSE(m_pcFader->m_bDragging);
    // Centre at 80 of 30..210: 130 / 180 of the range above the minimum; then past either end.
    EXPECT_THAT(cSentLevels(), ElementsAre(250, 1500, -3000));
    // The loop variable hides the helper of the same name inside the body only; the range is
    // evaluated before the variable exists.
    for (const CControlMessage& cSent : cSent())
    {
        EXPECT_TRUE(cSent.bEquals(kcGain));
        EXPECT_EQ(cSent.m_lValueKind, VALUE_GAIN);
        // The level travels in the second value, and the first stays 0.
        EXPECT_EQ(cSent.m_lValue, 0);
    }
    // One step, back to where the drag began.
    EXPECT_EQ(iUndoSteps(), 1);
    // iUndoSteps has undone the drag while counting, so this has to come after it.
    EXPECT_EQ(m_cCore.cGetControlValue(CControlMessage(kcGain)).m_lValue2, -750);
}

TEST_F(CFaderControlTest, APressWithoutAMoveSendsNothingAndMakesNoUndoStep)
{
    vSetLevel(kcGain, -750);
    cPanelMouse(MOUSE_LEFT_DOWN, 20, 115);
    cPanelMouse(MOUSE_LEFT_UP, 20, 115);
    EXPECT_THAT(cSent(), IsEmpty());
    // Grabbing alone must not open an undo step, or a plain click would leave an empty one behind.
    EXPECT_FALSE(m_cCore.bCanUndo());
}

TEST_F(CFaderControlTest, APressBesideTheCapStepsByOneDecibelWithoutUndoOrLimit)
{
    vSetLevel(kcGain, 1500);
    // Sent straight to the control because y 10 lies above the fader's rectangle, where the panel
    // would not find it. The cap fills the track's top at +15 dB, so no point above it is inside.
    cMouse(*m_pcFader, MOUSE_LEFT_DOWN, 20, 10);
    EXPECT_THAT(cSentLevels(), ElementsAre(1600));
    vSetLevel(kcGain, -750);
    cMouse(*m_pcFader, MOUSE_LEFT_DOWN, 20, 200);
    // The step before moved the level to -850; it is put back so that the next press is again
    // measured from -750.
    vSetLevel(kcGain, -750);
    cMouse(*m_pcFader, MOUSE_LEFT_DOWN, 20, 60);
    // A press below the cap at 110 to 130 lowers the level by 100 and one above it raises it by
    // 100. The first step went to 1600, past the maximum of 1500.
    EXPECT_THAT(cSentLevels(), ElementsAre(1600, -850, -650));
    EXPECT_FALSE(m_cCore.bCanUndo());
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
}

TEST_F(CFaderControlTest, AValueOfAnotherKindIsShownButNeitherDraggedNorStepped)
{
    vSetValue(kcGain, VALUE_MULTIPLE, 0);
    // The value 0 is shown where 0 dB would be: 1500 / 4500 of the 180 px travel is 60 px below
    // the top.
    EXPECT_EQ(m_pcFader->cGetCapRect(), (CXPRect{10, 80, 40, 100}));
    // A press above the cap, one below it, then a grab and a move: each way of changing the level
    // is tried, and none may send.
    cMouse(*m_pcFader, MOUSE_LEFT_DOWN, 20, 50);
    cMouse(*m_pcFader, MOUSE_LEFT_DOWN, 20, 210);
    cMouse(*m_pcFader, MOUSE_LEFT_DOWN, 20, 90);
    cMouse(*m_pcFader, MOUSE_MOVE, 20, 60);
    EXPECT_THAT(cSent(), IsEmpty());
    EXPECT_FALSE(m_cCore.bCanUndo());
}

TEST_F(CFaderControlTest, ADisabledFaderTakesNoInputButItsReleaseStillEndsTheDrag)
{
    vSetLevel(kcGain, -750);
    m_pcDevice->m_bEnabled = false;
    cPanelMouse(MOUSE_LEFT_DOWN, 20, 115);
    // The first press falls on the cap and this one beside it, so both dragging and stepping are
    // tried while disabled.
    cPanelMouse(MOUSE_LEFT_DOWN, 20, 200);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    m_pcDevice->m_bEnabled = true;
    cPanelMouse(MOUSE_LEFT_DOWN, 20, 115);
    // Disabled in the middle of the drag: the move sends nothing, but the release has to free the
    // capture, or the panel would go on sending the mouse to this fader.
    m_pcDevice->m_bEnabled = false;
    cPanelMouse(MOUSE_MOVE, 20, 75);
    cPanelMouse(MOUSE_LEFT_UP, 20, 75);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    EXPECT_FALSE(m_pcFader->m_bDragging);
    EXPECT_THAT(cSent(), IsEmpty());
}

TEST_F(CFaderControlTest, ALockedFaderThatIsNotShownTakesNoDragOrStep)
{
    vSetLevel(kcGain, -750);
    m_pcDevice->m_bLocked = true;
    cPanelMouse(MOUSE_LEFT_DOWN, 20, 115);
    cPanelMouse(MOUSE_MOVE, 20, 75);
    // Without a capture this press counts as a fresh one below the cap and would step the level if
    // the lock did not stop it.
    cPanelMouse(MOUSE_LEFT_DOWN, 20, 200);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    EXPECT_THAT(cSent(), IsEmpty());
}

TEST_F(CFaderControlTest, ACapAsTallAsTheTrackHasNowhereToDrag)
{
    // The height now equals the cap's 20 px, so the travel is 0 and a pointer position cannot be
    // turned into a share of it.
    m_pcFader->vSetRect({10, 20, 40, 40});
    vSetLevel(kcGain, -750);
    cMouse(*m_pcFader, MOUSE_LEFT_DOWN, 20, 30);
    cMouse(*m_pcFader, MOUSE_MOVE, 20, 10);
    EXPECT_THAT(cSent(), IsEmpty());
}
