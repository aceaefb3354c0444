/*
 * Checks how a text field turns typed text, drags, wheel turns and keys into parameter changes,
 * and how it draws its value. The fixture gives the panel a fake view that records the editors
 * asked for; a test then hands text to an editor's delegate as if the user had typed it. What the
 * field sends is read from the recorded calls, while the level in the core and the undo steps show
 * the lasting effect. Levels are whole hundredths of a decibel, so -600 stands for -6.0 dB.
 */
#include "controls/CTextControl.h"

#include "controls/ControlTestSupport.h"
#include "core/CoreMessages.h"
#include "support/CFakePanelView.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// A level field of channel 1's input gain block, 60 x 20 at (10, 20), range -100 dB to +15 dB.
const CControlBinding kcLevel(CControlTest::DEVICE_ID, 1, 1, 0, 0, 0);
const CControlBinding kcMute(CControlTest::DEVICE_ID, 1, 1, 1, 0, 0);
const CXPRect kcTextRect{10, 20, 70, 40};

class CTextControlTest : public CControlTest
{
protected:
    CTextControlTest() { m_cPanel.vSetView(&m_cView); }
    // The panel comes from the base class and outlives m_cView, a member of this one. Without the
    // detach it would be left holding a pointer to a destroyed view.
    ~CTextControlTest() override { m_cPanel.vSetView(nullptr); }

    // The panel owns the field, so the reference holds only until vRemoveControl is called for it
    // or the panel goes. The default limits are kcLevel's -100 dB and +15 dB in hundredths.
    CTextControl& cField(const CControlBinding& cBinding, uint32_t ulStyle, int32_t lLow = -10000, int32_t lHigh = 1500,
                         const CXPRect& cRect = kcTextRect)
    {
        CTextControl* pcField = m_cPanel.pcAddControl(
            std::make_unique<CTextControl>(&m_cPanel, cRect, cBinding, lLow, lHigh, nullptr, ulStyle));
        m_cPanel.vAddToTabOrder(pcField);
        return *pcField;
    }

    // The pending queue has to run before the window's events are read, or redraws still waiting
    // in it would be missed. The cast throws std::bad_any_cast if such an event carries anything
    // but a CXPRect.
    std::vector<CXPRect> cRedrawsPosted()
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<CXPRect> cRects;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            if (cEvent.ulCode == CORE_MESSAGE_REDRAW_PANEL_RECT)
                cRects.push_back(std::any_cast<CXPRect>(cEvent.cData));
        return cRects;
    }

    // A click through the panel, which focuses the field under it.
    void vPress(int32_t lX, int32_t lY)
    {
        std::vector<CXPRect> vecRects;
        m_cPanel.vMouseEvent(MOUSE_LEFT_DOWN, CXPPoint{lX, lY}, 0, vecRects, 0);
        m_cPanel.vMouseEvent(MOUSE_LEFT_UP, CXPPoint{lX, lY}, 0, vecRects, 0);
    }

    int32_t lLevel() { return m_cCore.cGetControlValue(CControlMessage(kcLevel)).m_lValue2; }

    CFakePanelView m_cView;
};
} // namespace

TEST_F(CTextControlTest, BadTypedTextChangesNothingAndSendsNothing)
{
    CTextControl& cGain = cField(kcLevel, TEXT_STYLE_LEVEL_DECIMAL);
    vSetLevel(kcLevel, -600);
    // Each text fails in its own way: nothing to read, no number, a comma for the point, a wrong
    // unit, a value too large for a double, a doubled sign. None may count as 0 or as its readable
    // part: "1,5" read up to the comma would send 100.
    for (const char* pchTyped : {"", "  ", "loud", "1,5", "3 volts", "1e999", "--2"})
    {
        cGain.bParseValue(pchTyped);
        EXPECT_THAT(cSent(), IsEmpty()) << pchTyped;
        EXPECT_EQ(lLevel(), -600) << pchTyped;
    }
    // Beyond the range is limited to it.
    cGain.bParseValue("99");
    // 0.29 times 100 is 28.999... in a double, so the conversion has to round; cutting off the
    // fraction would give 28.
    cGain.bParseValue("0.29");
    // 99 dB would be 9900 and is cut to the upper limit of 1500. The redraw area checked next is
    // the 60 x 20 field grown by 120 to the left and right and by 40 above and below: 10 - 120 =
    // -110, 40 + 40 = 80.
    EXPECT_THAT(cSentLevels(), ElementsAre(1500, 29));
    // Every commit redraws the field and twice its size around it.
    EXPECT_THAT(cRedrawsPosted(), testing::Contains(CXPRect{-110, -20, 190, 80}));
}

TEST_F(CTextControlTest, AnInPlaceEditIsOneUndoStepAndTabMovesTheFocusOn)
{
    CTextControl& cGain = cField(kcLevel, TEXT_STYLE_LEVEL_DECIMAL | TEXT_STYLE_UNITS);
    CTextControl& cNext =
        cField(CControlBinding(DEVICE_ID, 2, 1, 0, 0, 0), TEXT_STYLE_LEVEL_DECIMAL, -10000, 1500, {80, 20, 140, 40});
    vSetLevel(kcLevel, -600);
    vPress(20, 30);
    cMouse(cGain, MOUSE_DOUBLE_CLICK, 20, 30);
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    // Read this only before the hand-over below: that adds a second editor to m_cEditors, which
    // may move the element referred to.
    const CTextEditorRequest& cRequest = m_cView.m_cEditors[0].cRequest;
    EXPECT_EQ(cRequest.strText, "-6.0 dB");
    EXPECT_EQ(cRequest.strAllowedCharacters, " +-DBdb.0123456789");
    EXPECT_EQ(cRequest.dPointSize, 10.0);
    EXPECT_EQ(cRequest.ulMaxDigits, 0u);
    EXPECT_EQ(cRequest.cFrame.dX, 10.0);
    EXPECT_EQ(cRequest.cFrame.dWidth, 60.0);
    EXPECT_TRUE(cGain.bIsEditing());

    // The flag stands for a Tab at the end of the text: -3.5 is sent as -350, then the focus moves
    // to cNext, which opens an editor of its own.
    m_cView.m_cEditors[0].pcDelegate->vHandOver("-3.5", true);
    EXPECT_THAT(cSentLevels(), ElementsAre(-350));
    EXPECT_FALSE(cGain.bIsEditing());
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), &cNext);
    // The next field is edited with the same delegate as every later edit of the first.
    ASSERT_EQ(m_cView.m_cEditors.size(), 2u);
    EXPECT_EQ(iUndoSteps(), 1);
    EXPECT_EQ(lLevel(), -600);
}

TEST_F(CTextControlTest, TabAndReturnOpenNoEditorOnAHiddenOrDisabledField)
{
    CTextControl& cGain = cField(kcLevel, TEXT_STYLE_LEVEL_DECIMAL);
    CTextControl& cHidden =
        cField(CControlBinding(DEVICE_ID, 2, 1, 0, 0, 0), TEXT_STYLE_LEVEL_DECIMAL, -10000, 1500, {80, 20, 140, 40});
    cHidden.vSetVisible(false);
    vSetLevel(kcLevel, -600);
    vPress(20, 30);
    cGain.vActivate();
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    // The Tab out of the first field reaches the hidden one, which opens nothing to type into.
    m_cView.m_cEditors[0].pcDelegate->vHandOver("-3.5", true);
    EXPECT_EQ(m_cPanel.pcGetFocusControl(), &cHidden);
    EXPECT_EQ(m_cView.m_cEditors.size(), 1u);
    EXPECT_FALSE(cHidden.bIsEditing());

    // Return on a focused field whose parameter is not enabled opens nothing either.
    vPress(20, 30);
    m_pcDevice->m_bEnabled = false;
    std::vector<CXPRect> vecRects;
    m_cPanel.vKeyEvent(KEY_RETURN, 0, vecRects);
    EXPECT_EQ(m_cView.m_cEditors.size(), 1u);
    m_pcDevice->m_bEnabled = true;
    m_cPanel.vKeyEvent(KEY_RETURN, 0, vecRects);
    EXPECT_EQ(m_cView.m_cEditors.size(), 2u);
    EXPECT_THAT(cSentLevels(), ElementsAre(-350));
}

TEST_F(CTextControlTest, AFieldWithoutEditorOrGoneDropsTheText)
{
    CTextControl& cFixed = cField(kcLevel, CTextControl::STYLE_NO_EDITOR | TEXT_STYLE_LEVEL_DECIMAL);
    cMouse(cFixed, MOUSE_DOUBLE_CLICK, 20, 30);
    EXPECT_THAT(m_cView.m_cEditors, IsEmpty());

    auto pcField = std::make_unique<CTextControl>(&m_cPanel, kcTextRect, kcLevel, -10000, 1500, nullptr, 0);
    pcField->vActivate();
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    // This copy of the shared pointer keeps the delegate alive past the field, as an open editor
    // would. The delegate must then notice that its field is gone and drop the text instead of
    // calling into it.
    const std::shared_ptr<CTextEditorDelegate> pcDelegate = m_cView.m_cEditors[0].pcDelegate;
    pcField.reset();
    pcDelegate->vHandOver("3", false);
    EXPECT_THAT(cSent(), IsEmpty());
}

TEST_F(CTextControlTest, PinFieldsTakeOnlyTheirDigits)
{
    const CControlBinding kcPin(DEVICE_ID, -1, 0, 61, 0, 0);
    CTextControl& cPin = cField(kcPin, 0, 0, 999999);
    cPin.m_lPinDigits = 4;
    vSetValue(kcPin, VALUE_PIN, 1234);
    EXPECT_EQ(cPin.strFormatValue(), "****");
    cPin.vActivate();
    ASSERT_EQ(m_cView.m_cEditors.size(), 1u);
    EXPECT_EQ(m_cView.m_cEditors[0].cRequest.ulMaxDigits, 4u);
    // "12345" and "65536" have five digits where four are allowed; the others fit in four
    // characters but hold a sign or a point.
    for (const char* pchTyped : {"12345", "-123", "+99", "65536", "1.5"})
        cPin.bParseValue(pchTyped);
    EXPECT_THAT(cSent(), IsEmpty());
    // A leading zero counts as one of the four digits but is lost in the number, so 0420 goes out
    // as 420, and as a plain integer although the stored value was set as VALUE_PIN.
    cPin.bParseValue("0420");
    ASSERT_EQ(cSent().size(), 1u);
    EXPECT_EQ(cSent()[0].m_lValueKind, VALUE_INTEGER);
    EXPECT_EQ(cSent()[0].m_lValue, 420);

    // A PIN field the panel gave no digits takes six, unseen.
    vSetValue(kcPin, VALUE_PIN, 420);
    CTextControl& cPlain = cField(kcPin, 0, 0, 999999);
    cPlain.vActivate();
    ASSERT_EQ(m_cView.m_cEditors.size(), 2u);
    EXPECT_EQ(m_cView.m_cEditors[1].cRequest.ulMaxDigits, 6u);
}

TEST_F(CTextControlTest, ADragIsOneUndoStepThatRestoresTheValueBeforeIt)
{
    // Level 0 is the middle of this range, so 50 pixels cover 1000 hundredths either way and one
    // pixel is worth 20.
    CTextControl& cGain = cField(kcLevel, CTextControl::STYLE_DRAG | TEXT_STYLE_LEVEL_DECIMAL, -1000, 1000);
    vSetLevel(kcLevel, 0);
    // Half-way: the range's ends lie 50 pixels above and below the press.
    cMouse(cGain, MOUSE_LEFT_DOWN, 30, 30);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), &cGain);
    cMouse(cGain, MOUSE_LEFT_DOWN, 30, 30);
    cMouse(cGain, MOUSE_MOVE, 30, 30);
    EXPECT_THAT(cSent(), IsEmpty());
    struct CCase
    {
        int32_t lY;
        int32_t lLevel;
    };
    // The level follows from the distance to the press at y 30, not from the previous move: y 5 is
    // 25 pixels up, 25 x 20 = 500; y -400 stops at the limit; y 31 is one pixel down and gives -20
    // even straight after -1000.
    for (const CCase& cCase : {CCase{5, 500}, CCase{-20, 1000}, CCase{-400, 1000}, CCase{80, -1000}, CCase{31, -20}})
    {
        cMouse(cGain, MOUSE_MOVE, 31, cCase.lY);
        EXPECT_EQ(cSentLevels().back(), cCase.lLevel) << cCase.lY;
    }
    cMouse(cGain, MOUSE_LEFT_UP, 31, 31);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    EXPECT_EQ(iUndoSteps(), 1);
    EXPECT_EQ(lLevel(), 0);

    // Disabled during a press, the field still lets the mouse go at the release, and the drag is over.
    cMouse(cGain, MOUSE_LEFT_DOWN, 30, 30);
    m_pcDevice->m_bEnabled = false;
    cMouse(cGain, MOUSE_LEFT_UP, 30, 30);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    m_pcDevice->m_bEnabled = true;
    const size_t ulSent = cSent().size();
    cMouse(cGain, MOUSE_MOVE, 30, 5);
    EXPECT_EQ(cSent().size(), ulSent);
}

TEST_F(CTextControlTest, AFieldMutedOrDisabledDuringADragStillGivesTheMouseBackOnRelease)
{
    for (const bool bMute : {true, false})
    {
        CTextControl& cGain = cField(kcLevel, CTextControl::STYLE_DRAG | TEXT_STYLE_LEVEL_DECIMAL, -1000, 1000);
        vSetLevel(kcLevel, 0);
        vSetValue(kcMute, VALUE_FLAG, 0);
        cMouse(cGain, MOUSE_LEFT_DOWN, 30, 30);
        cMouse(cGain, MOUSE_MOVE, 30, 5);
        if (bMute)
            vSetValue(kcMute, VALUE_FLAG, 1);
        else
            m_pcDevice->m_bEnabled = false;
        EXPECT_THAT(cMouse(cGain, MOUSE_LEFT_UP, 30, 5), ElementsAre(kcTextRect));
        EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr) << bMute;
        // Back in play, the field does not go on with the drag that ended.
        vSetValue(kcMute, VALUE_FLAG, 0);
        m_pcDevice->m_bEnabled = true;
        // 50 pixels above the press would send 1000 if the drag were still on; only the 500 from y
        // 5 may be in the record.
        cMouse(cGain, MOUSE_MOVE, 30, -20);
        EXPECT_THAT(cSentLevels(), ElementsAre(500)) << bMute;
        m_pcDevice->m_cSetCalls.clear();
        m_cPanel.vRemoveControl(&cGain);
    }
}

TEST_F(CTextControlTest, AWheelGestureOnTheFocusedFieldIsOneUndoStep)
{
    CTextControl& cGain = cField(kcLevel, TEXT_STYLE_LEVEL_DECIMAL);
    vSetLevel(kcLevel, 0);
    std::vector<CXPRect> vecRects;
    // The half notches below add up to a whole one only if this number is even, as lNotch / 2
    // drops a remainder.
    const int32_t lNotch = lGetWheelNotchPixels();
    // Not focused: the wheel does nothing.
    cGain.vMouseEvent(MOUSE_WHEEL, CXPPoint{20, 30}, 0, vecRects, lNotch);
    EXPECT_THAT(cSent(), IsEmpty());
    vPress(20, 30);
    // A step a notch, up when the wheel turns away from the user; two notches at once step twice.
    for (int32_t lNotches : {1, 1, -1, 2})
        m_cPanel.vMouseEvent(MOUSE_WHEEL, CXPPoint{20, 31}, 0, vecRects, lNotches * lNotch);
    m_cPanel.vMouseEvent(MOUSE_MOVE, CXPPoint{21, 31}, 0, vecRects, 0);
    // Halves of a notch add up to one step.
    for (int32_t lHalf = 0; lHalf < 2; ++lHalf)
        m_cPanel.vMouseEvent(MOUSE_WHEEL, CXPPoint{21, 31}, 0, vecRects, lNotch / 2);
    EXPECT_THAT(cSentLevels(), ElementsAre(10, 20, 10, 30, 40));
    // A key ends the gesture and drops its part of a notch; arrow steps make no undo step of their own.
    m_cPanel.vMouseEvent(MOUSE_WHEEL, CXPPoint{21, 31}, 0, vecRects, lNotch / 2);
    m_cPanel.vKeyEvent(KEY_UP, 0, vecRects);
    m_cPanel.vMouseEvent(MOUSE_WHEEL, CXPPoint{21, 31}, 0, vecRects, lNotch / 2);
    // Together with the half just before, this makes one whole notch down, from 50 to 40. Had the
    // half turned before the key survived, it would first have completed a step up to 60.
    m_cPanel.vMouseEvent(MOUSE_WHEEL, CXPPoint{21, 31}, 0, vecRects, -lNotch - lNotch / 2);
    EXPECT_THAT(cSentLevels(), ElementsAre(10, 20, 10, 30, 40, 50, 40));
    // One step for the wheel turns up to 40, one for those after the key. The mouse move in
    // between starts no new gesture, or there would be three.
    EXPECT_EQ(iUndoSteps(), 2);
    EXPECT_EQ(lLevel(), 0);
}

TEST_F(CTextControlTest, MutedDisabledAndBelowRangeFieldsChangeColour)
{
    CTextControl& cGain = cField(kcLevel, TEXT_STYLE_LEVEL_DECIMAL);
    struct CCase
    {
        int32_t lLevel;
        int32_t lMute;
        bool bEnabled;
        std::string strText;
        CXPColour cColour;
    };
    // Muting replaces the text, while the other two states change only its colour: -12000 lies
    // under the low limit of -10000 and is still shown as -120.0, and the disabled field keeps its
    // -6.0.
    const CCase acCases[] = {
        {-600, 0, true, "-6.0", {255, 255, 255, 255}},
        {-600, 1, true, "Mute", {255, 255, 0, 0}},
        {-12000, 0, true, "-120.0", {255, 255, 255, 0}},
        {-600, 0, false, "-6.0", {255, 127, 127, 127}},
    };
    for (const CCase& cCase : acCases)
    {
        vSetLevel(kcLevel, cCase.lLevel);
        vSetValue(kcMute, VALUE_FLAG, cCase.lMute);
        m_pcDevice->m_bEnabled = cCase.bEnabled;
        CRecordingGraphicsContext cContext;
        cGain.vDraw(cContext, kcTextRect);
        const std::vector<CRecordedCall> vecTexts = cContext.vecCallsNamed("text");
        ASSERT_EQ(vecTexts.size(), 1u);
        EXPECT_EQ(vecTexts[0].strText, cCase.strText);
        EXPECT_EQ(vecTexts[0].cColour, cCase.cColour.cToDrawColour()) << cCase.strText;
        EXPECT_EQ(vecTexts[0].lFlags, TEXT_CENTRE | TEXT_MIDDLE | TEXT_SINGLE_LINE);
    }
    // A muted field ignores presses; a change of the mute flag refreshes it.
    vSetValue(kcMute, VALUE_FLAG, 1);
    m_pcDevice->m_bEnabled = true;
    cMouse(cGain, MOUSE_LEFT_DOWN, 20, 30);
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
    EXPECT_TRUE(cGain.bIsBoundTo(CControlMessage(kcMute)));
    EXPECT_FALSE(cGain.bIsBoundTo(CControlMessage(CControlBinding(DEVICE_ID, 2, 1, 1, 0, 0))));
}

TEST_F(CTextControlTest, DrawsItsBoxFocusFramePlacementAndLockAsTheStyleSays)
{
    m_cServices.cGraphics().pcAddNamedImage("LockIcon", 12, 14);
    struct CCase
    {
        uint32_t ulStyle;
        bool bFocused;
        std::vector<std::string> vecExpected;
        int32_t lFlags;
    };
    // The first point tells the shapes apart: the filled box starts 4 pixels in from the left, the
    // outline 1 pixel. Without placement flags the text is centred both ways, and STYLE_WRAP
    // trades the single line for word wrap.
    const CCase acCases[] = {
        {CTextControl::STYLE_FILLED | CTextControl::STYLE_LEFT | CTextControl::STYLE_TOP,
         false,
         {"moveTo 14 20", "fillPath"},
         TEXT_LEFT | TEXT_TOP | TEXT_SINGLE_LINE},
        {CTextControl::STYLE_OUTLINE | CTextControl::STYLE_RIGHT | CTextControl::STYLE_BOTTOM |
             CTextControl::STYLE_WRAP,
         false,
         {"moveTo 11 20", "strokePath"},
         TEXT_RIGHT | TEXT_BOTTOM | TEXT_WORD_WRAP},
        {0, true, {"moveTo 14 20", "moveTo 14 21", "strokePath"}, TEXT_CENTRE | TEXT_MIDDLE | TEXT_SINGLE_LINE},
    };
    for (const CCase& cCase : acCases)
    {
        CTextControl& cGain = cField(kcLevel, cCase.ulStyle | TEXT_STYLE_LEVEL_DECIMAL);
        if (cCase.bFocused)
            vPress(20, 30);
        CRecordingGraphicsContext cContext;
        cGain.vDraw(cContext, kcTextRect);
        const std::vector<std::string> vecCalls = cContext.vecDescribe();
        for (const std::string& strExpected : cCase.vecExpected)
            EXPECT_THAT(vecCalls, testing::Contains(strExpected)) << cCase.ulStyle;
        ASSERT_EQ(cContext.vecCallsNamed("text").size(), 1u);
        EXPECT_EQ(cContext.vecCallsNamed("text")[0].lFlags, cCase.lFlags);
        // The fields of all cases lie on the same spot, so one left behind could take the next
        // case's press.
        m_cPanel.vRemoveControl(&cGain);
    }

    CTextControl& cLocked = cField(kcLevel, TEXT_STYLE_LEVEL_DECIMAL);
    m_pcDevice->m_bLocked = true;
    m_pcDevice->m_bReadOnly = true;
    CRecordingGraphicsContext cContext;
    cLocked.vDraw(cContext, kcTextRect);
    EXPECT_THAT(cContext.vecCallsNamed("text"), IsEmpty());
    const std::vector<CRecordedCall> vecImages = cContext.vecCallsNamed("drawImage");
    ASSERT_EQ(vecImages.size(), 1u);
    // The 12 x 14 icon is centred in the 60 x 20 field: 10 + (60 - 12) / 2 = 34 and 20 + (20 - 14)
    // / 2 = 23.
    EXPECT_EQ(vecImages[0].strDescribe(), "drawImage 34 23 12 14 1 \"LockIcon\"");
}
