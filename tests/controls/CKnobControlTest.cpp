/*
 * Checks a rotary gain knob: how it draws its value and scale, and how mouse events turn into
 * parameter messages. Levels and mute flags are set through the core, the knob reads them when it
 * draws or is pressed, and what it sends is collected from the test device. A drag captures the
 * mouse at the press, sends a level for each move that changes it and forms one undo step. The
 * release must end both capture and drag even if the knob was muted or disabled in between.
 */
#include "controls/CKnobControl.h"

#include "controls/ControlTestSupport.h"
#include "drawing/DrawingPrimitives.h"

#include <cmath>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// An input gain knob 40 x 40 at (100, 50): ring centre (120, 70), radius 20.
const CControlBinding kcLevel(CControlTest::DEVICE_ID, 1, 1, 0, 0, 0);
// The same block as kcLevel with 1 as the fourth number; this is the flag a double click toggles.
const CControlBinding kcMute(CControlTest::DEVICE_ID, 1, 1, 1, 0, 0);
const CXPRect kcKnobRect{100, 50, 140, 90};

class CKnobControlTest : public CControlTest
{
protected:
    // The panel owns each knob, so a test that makes several in a loop removes each one again,
    // after which the reference must not be used.
    CKnobControl& cKnob(uint32_t ulStyle, int32_t lLow = -1500, int32_t lHigh = 1500,
                        const CControlBinding& cBinding = kcLevel)
    {
        return *m_cPanel.pcAddControl(
            std::make_unique<CKnobControl>(&m_cPanel, kcKnobRect, nullptr, cBinding, ulStyle, lLow, lHigh));
    }
    int32_t lLevel() { return m_cCore.cGetControlValue(CControlMessage(kcLevel)).m_lValue2; }
};

// Rounds to thousandths of a degree, so that angles computed in radians can be compared exactly.
double dDegrees(double dRadians)
{
    return std::round(dRadians * 180.0 / 3.14159265358979323846 * 1000.0) / 1000.0;
}
} // namespace

TEST_F(CKnobControlTest, TheValueArcSweepsClockwiseFromTheStartToTheValue)
{
    CKnobControl& cGain = cKnob(CKnobControl::STYLE_NO_SCALE);
    struct CCase
    {
        int32_t lLevel;
        double dEndDegrees;
    };
    // Angles of the arc operation are 90 degrees behind the knob's, which count from 12 o'clock.
    for (const CCase& cCase :
         {CCase{-1500, -240}, CCase{-3000, -240}, CCase{0, -90}, CCase{750, -15}, CCase{1500, 60}, CCase{3000, 210}})
    {
        vSetLevel(kcLevel, cCase.lLevel);
        CRecordingGraphicsContext cContext;
        cGain.vDraw(cContext, kcKnobRect);
        const std::vector<CRecordedCall> vecArcs = cContext.vecCallsNamed("addArc");
        ASSERT_EQ(vecArcs.size(), 2u);
        // The black ring of the whole sweep, then the value arc, both of radius 18 around the centre.
        EXPECT_THAT(vecArcs[0].vecNumbers, ElementsAre(120, 70, 18, testing::_, testing::_, 1));
        EXPECT_EQ(dDegrees(vecArcs[0].vecNumbers[3]), -240);
        EXPECT_EQ(dDegrees(vecArcs[0].vecNumbers[4]), 60);
        EXPECT_EQ(dDegrees(vecArcs[1].vecNumbers[4]), cCase.dEndDegrees) << cCase.lLevel;
        EXPECT_EQ(vecArcs[0].cState.dLineWidth, 8);
        // Both arcs share one radius, so a width of 6 on 8 leaves a black edge of one pixel on
        // either side.
        EXPECT_EQ(vecArcs[1].cState.dLineWidth, 6);
    }
}

TEST_F(CKnobControlTest, TheScaleLabelsTheEndsAndZero)
{
    struct CCase
    {
        int32_t lLow;
        int32_t lHigh;
        int32_t lTicks;
        std::vector<std::string> vecLabels;
    };
    // Zero gets a label only if a major tick falls on it. Nine ticks from -1200 to 1200 are 300
    // apart and the fifth is 0; ten ticks from -1500 to 1500 are 333.3 apart and step over it.
    const CCase acCases[] = {
        {-1500, 1500, 10, {"-15", "+15"}},
        {0, 1800, 10, {"+0", "+18"}},
        {-1200, 1200, 9, {"-12", "+0", "+12"}},
        // A knob whose ends are one value draws its ticks on the start and divides by nothing.
        {500, 500, 10, {"+5", "+5"}},
    };
    for (const CCase& cCase : acCases)
    {
        CKnobControl& cGain = cKnob(CKnobControl::STYLE_NUMBERS, cCase.lLow, cCase.lHigh);
        cGain.m_lMajorTicks = cCase.lTicks;
        CRecordingGraphicsContext cContext;
        cGain.vDraw(cContext, kcKnobRect);
        std::vector<std::string> vecLabels;
        for (const CRecordedCall& cCall : cContext.vecCallsNamed("text"))
            vecLabels.push_back(cCall.strText);
        EXPECT_EQ(vecLabels, cCase.vecLabels) << cCase.lLow << ".." << cCase.lHigh;
        m_cPanel.vRemoveControl(&cGain);
    }
    // The first major tick runs from radius 22 to 27 at -150 degrees; its label is centred 40 out, at
    // (100, 104.6) truncated.
    CKnobControl& cGain = cKnob(CKnobControl::STYLE_NUMBERS);
    CRecordingGraphicsContext cContext;
    cGain.vDraw(cContext, kcKnobRect);
    const std::vector<std::string> vecCalls = cContext.vecDescribe();
    // From the centre (120, 70) a point at radius r lies at x = 120 + r sin(angle) and y = 70 - r
    // cos(angle). At -150 degrees, radius 22 gives 120 - 11 = 109 and 70 + 19.05 = 89.05.
    EXPECT_EQ(vecCalls[4], "moveTo 109 89.0526");
    EXPECT_EQ(vecCalls[5], "lineTo 106.5 93.3827");
    // The label's box is 30 x 12 around its centre: 100 - 15 = 85, and 104.6 - 6 = 98.6, cut to
    // 98.
    EXPECT_THAT(cContext.vecCallsNamed("text")[0].vecNumbers, ElementsAre(85, 98, 30, 12, 11));
}

TEST_F(CKnobControlTest, ADragIsOneUndoStepAndAPressAloneSendsNothing)
{
    CKnobControl& cGain = cKnob(0, -1000, 1000);
    vSetLevel(kcLevel, 0);
    cMouse(cGain, MOUSE_LEFT_DOWN, 120, 70);
    cMouse(cGain, MOUSE_LEFT_UP, 120, 70);
    EXPECT_THAT(cSent(), IsEmpty());
    EXPECT_FALSE(m_cCore.bCanUndo());

    cMouse(cGain, MOUSE_LEFT_DOWN, 120, 70);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &cGain);
    // Each pixel is worth 20, counted from the press at y 70. 25 up gives 500, 70 up would give
    // 1400 and is held at 1000, 50 down gives -1000 and 1 up gives 20. The sideways shift to x 130
    // adds nothing.
    for (int32_t lY : {45, 0, 120, 69})
        cMouse(cGain, MOUSE_MOVE, 130, lY);
    EXPECT_THAT(cMouse(cGain, MOUSE_LEFT_UP, 130, 69), ElementsAre(kcKnobRect));
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    EXPECT_THAT(cSentLevels(), ElementsAre(500, 1000, -1000, 20));
    EXPECT_EQ(iUndoSteps(), 1);
    // The last move had left 20, so a 0 here shows that undoing the single step takes back the
    // whole drag and not just its final move.
    EXPECT_EQ(lLevel(), 0);

    // Muted during a drag, the knob still lets the mouse go at the release, and the drag is over.
    vSetValue(kcMute, VALUE_FLAG, 0);
    cMouse(cGain, MOUSE_LEFT_DOWN, 120, 70);
    vSetValue(kcMute, VALUE_FLAG, 1);
    cMouse(cGain, MOUSE_LEFT_UP, 120, 70);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    vSetValue(kcMute, VALUE_FLAG, 0);
    // The messages of the first drag are still in the list, so the stray move is judged by whether
    // the count grows.
    const size_t ulSent = cSent().size();
    cMouse(cGain, MOUSE_MOVE, 130, 20);
    EXPECT_EQ(cSent().size(), ulSent);
}

TEST_F(CKnobControlTest, AKnobMutedOrDisabledDuringADragStillGivesTheMouseBackOnRelease)
{
    // Runs once with the mute flag and once with the device disabled, the two ways a knob can drop
    // out of play while it holds the mouse.
    for (const bool bMute : {true, false})
    {
        CKnobControl& cGain = cKnob(0, -1000, 1000);
        vSetLevel(kcLevel, 0);
        vSetValue(kcMute, VALUE_FLAG, 0);
        cMouse(cGain, MOUSE_LEFT_DOWN, 120, 70);
        cMouse(cGain, MOUSE_MOVE, 120, 45);
        if (bMute)
            vSetValue(kcMute, VALUE_FLAG, 1);
        else
            m_pcDevice->m_bEnabled = false;
        EXPECT_THAT(cMouse(cGain, MOUSE_LEFT_UP, 120, 45), ElementsAre(kcKnobRect));
        EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr) << bMute;
        // Back in play, the knob does not go on with the drag that ended.
        vSetValue(kcMute, VALUE_FLAG, 0);
        m_pcDevice->m_bEnabled = true;
        cMouse(cGain, MOUSE_MOVE, 120, 20);
        // The move to y 20 is 50 above the press and would have sent 1000 if the drag were still
        // running.
        EXPECT_THAT(cSentLevels(), ElementsAre(500)) << bMute;
        // The second pass needs an empty record and a panel without the first knob.
        m_pcDevice->m_cSetCalls.clear();
        m_cPanel.vRemoveControl(&cGain);
    }
}

TEST_F(CKnobControlTest, ADoubleClickMutesAndAMutedKnobShowsAFullRedRingAndDoesNotDrag)
{
    CKnobControl& cGain = cKnob(CKnobControl::STYLE_NO_SCALE);
    // At the lowest level the value arc would have no length, so the full ring below can only come
    // from the mute.
    vSetLevel(kcLevel, -1500);
    vSetValue(kcMute, VALUE_FLAG, 0);
    cMouse(cGain, MOUSE_DOUBLE_CLICK, 120, 70);
    ASSERT_EQ(cSent().size(), 1u);
    EXPECT_TRUE(cSent()[0].bEquals(kcMute));
    EXPECT_EQ(cSent()[0].m_lValue, 1);
    EXPECT_TRUE(cGain.bIsMuted());
    EXPECT_EQ(cGain.fGetValueAngle(), 150.0f);
    CRecordingGraphicsContext cContext;
    cGain.vDraw(cContext, kcKnobRect);
    // The first stroke is the black ring, the second the value arc.
    const CRecordedCall cValueArc = cContext.vecCallsNamed("strokePath")[1];
    EXPECT_EQ(cValueArc.cState.cStrokeColour, cCreateRGBColour(1, 0, 0, 1));

    cMouse(cGain, MOUSE_LEFT_DOWN, 120, 70);
    cMouse(cGain, MOUSE_MOVE, 120, 10);
    // The count is still the one mute message, so the press and move on the muted knob sent no
    // level.
    EXPECT_EQ(cSent().size(), 1u);
    cMouse(cGain, MOUSE_DOUBLE_CLICK, 120, 70);
    EXPECT_EQ(cSent().back().m_lValue, 0);
    // Muting and unmuting by double click leave nothing to undo.
    EXPECT_FALSE(m_cCore.bCanUndo());

    // Every parameter of the block refreshes a gain knob; a knob without mute handling never mutes.
    EXPECT_TRUE(cGain.bIsBoundTo(CControlMessage(CControlBinding(DEVICE_ID, 1, 1, 7, 3, 0))));
    // The last number of the binding must match as well; only then does any parameter of the block
    // count.
    EXPECT_FALSE(cGain.bIsBoundTo(CControlMessage(CControlBinding(DEVICE_ID, 1, 1, 0, 0, 1))));
    CKnobControl& cPlain = cKnob(CKnobControl::STYLE_NO_MUTE);
    // The flag is set in the device, yet a knob of this style does not take it as its own mute.
    vSetValue(kcMute, VALUE_FLAG, 1);
    EXPECT_FALSE(cPlain.bIsMuted());
    EXPECT_EQ(cPlain.strGetClassName().strGetString(), "CKnobControl");
    EXPECT_TRUE(cPlain.cMouseEnter().bIsEmpty());
}
