/*
 * Exercises CButtonControl on the fixture's panel. A test sets the bound value, draws into a
 * recording context or sends mouse events, then checks the recorded calls, the rects returned for
 * repainting, the messages sent and the undo history. The device's enabled flag is shared by all
 * buttons of a test and stays as last set, so the order of the steps within a test matters.
 */
#include "controls/CButtonControl.h"

#include "controls/ControlTestSupport.h"
#include "core/CoreMessages.h"
#include "drawing/CXPImage.h"

#include <gmock/gmock.h>

#include <any>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
const CControlBinding kcMute(CControlTest::DEVICE_ID, 4, 0, 1, 0, 0);
// Left, top, right, bottom: the button is 50 wide and 20 high.
const CXPRect kcButtonRect{10, 10, 60, 30};
// 0xFF804020: the "on" fill, and the "off" fill at half brightness.
const CDrawColour kcOn{128 / 255.0, 64 / 255.0, 32 / 255.0, 1};
// Computed in float, whose rounding differs from that of kcOn's doubles. The halves come to about
// 0.251, 0.125 and 0.063.
const CDrawColour kcOff{128 / 255.0f * 0.5f, 64 / 255.0f * 0.5f, 32 / 255.0f * 0.5f, 1};
const CDrawColour kcGreyedOut{128 / 255.0, 128 / 255.0, 128 / 255.0, 128 / 255.0};

class CButtonControlTest : public CControlTest
{
protected:
    // Hands the button to the panel and returns a reference to it there. Further calls in a test
    // add more buttons with the same rect and binding beside the earlier ones, so a test must
    // address each through its own reference.
    CButtonControl& cButton(uint32_t ulStyle, const CXPImage* pcOff = nullptr, const CXPImage* pcOn = nullptr)
    {
        return *m_cPanel.pcAddControl(
            std::make_unique<CButtonControl>(&m_cPanel, kcButtonRect, kcMute, pcOff, pcOn, 0xFF804020, ulStyle));
    }

    // The fills of one draw of the button at a value.
    std::vector<CDrawColour> vecFillsAt(CButtonControl& cControl, int32_t lValue)
    {
        // The value stays set after the draw, for whatever the test does next. The context is new
        // for each call, so fills of earlier draws don't mix in.
        vSetValue(kcMute, VALUE_FLAG, lValue);
        CRecordingGraphicsContext cContext;
        cControl.vDraw(cContext, {0, 0, 100, 100});
        return vecFillColours(cContext);
    }

    // Describes each image drawn as its name and the first three characters of its fifth recorded
    // number: 1.0 prints as 1.000000 and is cut to "1.0". The cut does not round, so 0.39 would
    // read "0.3" as well.
    std::vector<std::string> vecImagesAt(CButtonControl& cControl, int32_t lValue)
    {
        vSetValue(kcMute, VALUE_FLAG, lValue);
        CRecordingGraphicsContext cContext;
        cControl.vDraw(cContext, {0, 0, 100, 100});
        std::vector<std::string> vecImages;
        for (const CRecordedCall& cCall : cContext.vecCallsNamed("drawImage"))
            vecImages.push_back(cCall.strText + " " + std::to_string(cCall.vecNumbers[4]).substr(0, 3));
        return vecImages;
    }

    // The values of the messages sent so far, in order, checking on the way that each one carries
    // the button's binding and the flag kind. The checks are EXPECT_ because a fatal ASSERT_
    // cannot stand in a function that returns a value.
    std::vector<int32_t> cSentValues() const
    {
        std::vector<int32_t> cValues;
        for (const CControlMessage& cMessage : cSent())
        {
            EXPECT_TRUE(cMessage.bEquals(kcMute));
            EXPECT_EQ(cMessage.m_lValueKind, VALUE_FLAG);
            cValues.push_back(cMessage.m_lValue);
        }
        return cValues;
    }

    // Press and release both at (20, 20), inside the button, which makes a full click.
    void vClick(CButtonControl& cControl)
    {
        cMouse(cControl, MOUSE_LEFT_DOWN, 20, 20);
        cMouse(cControl, MOUSE_LEFT_UP, 20, 20);
    }

    // Must stay declared before the two images: members are initialised in the order of their
    // declaration, and both names have to be added before a CXPImage is built from them.
    const bool m_bImagesAdded = m_cServices.cGraphics().pcAddNamedImage("MuteButtonOn", 50, 20) != nullptr &&
                                m_cServices.cGraphics().pcAddNamedImage("MuteButtonOff", 50, 20) != nullptr;
    CXPImage m_cOn{"MuteButtonOn"};
    CXPImage m_cOff{"MuteButtonOff"};
};
} // namespace

TEST_F(CButtonControlTest, ADrawnButtonShowsTheValueUnlessItsStyleSaysOtherwise)
{
    CButtonControl& cPlain = cButton(0);
    EXPECT_THAT(vecFillsAt(cPlain, 1), ElementsAre(kcOn));
    EXPECT_THAT(vecFillsAt(cPlain, 0), ElementsAre(kcOff));
    // Only the value 1 counts as on; 2 looks the same as 0.
    EXPECT_THAT(vecFillsAt(cPlain, 2), ElementsAre(kcOff));
    CButtonControl& cNeverOn = cButton(CButtonControl::STYLE_NEVER_ON);
    EXPECT_THAT(vecFillsAt(cNeverOn, 1), ElementsAre(kcOff));
    CButtonControl& cInverted = cButton(CButtonControl::STYLE_INVERTED);
    EXPECT_THAT(vecFillsAt(cInverted, 1), ElementsAre(kcOff));
    EXPECT_THAT(vecFillsAt(cInverted, 0), ElementsAre(kcOn));
    // Never on, inverted: always the "on" look.
    CButtonControl& cBoth = cButton(CButtonControl::STYLE_NEVER_ON | CButtonControl::STYLE_INVERTED);
    EXPECT_THAT(vecFillsAt(cBoth, 1), ElementsAre(kcOn));
}

TEST_F(CButtonControlTest, AnOutlineStyleStrokesTheOffLookInsetByOne)
{
    CButtonControl& cOutlined = cButton(CButtonControl::STYLE_OUTLINE_OFF);
    vSetValue(kcMute, VALUE_FLAG, 0);
    cOutlined.vDraw(m_cContext, {0, 0, 100, 100});
    // The outline takes the place of the fill, and its stroke has the full "on" colour, not the
    // halved one.
    EXPECT_THAT(vecFillColours(m_cContext), IsEmpty());
    const std::vector<CRecordedCall> vecStrokes = m_cContext.vecCallsNamed("strokePath");
    ASSERT_EQ(vecStrokes.size(), 1u);
    EXPECT_EQ(vecStrokes[0].cState.dLineWidth, 4.0);
    EXPECT_EQ(vecStrokes[0].cState.cStrokeColour, kcOn);
    // The path starts at y 11, one below the button's top edge at 10.
    EXPECT_THAT(m_cContext.vecDescribe(), testing::Contains("moveTo 16 11"));
    // Inverted, the outline style no longer applies.
    CButtonControl& cInverted = cButton(CButtonControl::STYLE_OUTLINE_OFF | CButtonControl::STYLE_INVERTED);
    EXPECT_THAT(vecFillsAt(cInverted, 1), ElementsAre(kcOff));
}

TEST_F(CButtonControlTest, ADisabledDrawnButtonIsGreyedOutUnderHalfTransparentGrey)
{
    CButtonControl& cPlain = cButton(0);
    m_pcDevice->m_bEnabled = false;
    // The order counts: the button is filled in its normal look first and the grey is laid over
    // it.
    EXPECT_THAT(vecFillsAt(cPlain, 1), ElementsAre(kcOn, kcGreyedOut));
}

TEST_F(CButtonControlTest, ImagesShowTheLooksAndFadeWhenDisabled)
{
    CButtonControl& cImages = cButton(0, &m_cOff, &m_cOn);
    EXPECT_THAT(vecImagesAt(cImages, 1), ElementsAre("MuteButtonOn 1.0"));
    EXPECT_THAT(vecImagesAt(cImages, 0), ElementsAre("MuteButtonOff 1.0"));
    m_pcDevice->m_bEnabled = false;
    EXPECT_THAT(vecImagesAt(cImages, 0), ElementsAre("MuteButtonOff 0.3"));
    // An image button shows that it is disabled by fading alone, so no grey fill is drawn over it.
    EXPECT_THAT(vecFillsAt(cImages, 0), IsEmpty());
    // With only an "on" image the "off" look is the half-bright fill.
    CButtonControl& cOnOnly = cButton(0, nullptr, &m_cOn);
    // The device is still disabled here, yet no grey fill follows. Having just one of the two
    // images is enough to leave it out, also when the look drawn is the plain fill.
    EXPECT_THAT(vecFillsAt(cOnOnly, 0), ElementsAre(kcOff));
    CButtonControl& cOffOnly = cButton(0, &m_cOff, nullptr);
    EXPECT_THAT(vecFillsAt(cOffOnly, 1), ElementsAre(kcOn));
}

TEST_F(CButtonControlTest, AHoveredEnabledButtonIsLitAndDarkerWhilePressed)
{
    CButtonControl& cPlain = cButton(0);
    cPlain.cMouseEnter();
    // The highlight is a second fill over the look: white at 0.3 opacity.
    EXPECT_THAT(vecFillsAt(cPlain, 0), ElementsAre(kcOff, (CDrawColour{1, 1, 1, 0.3})));
    cMouse(cPlain, MOUSE_LEFT_DOWN, 20, 20);
    // While pressed, the highlight keeps its opacity and its colour drops from 1 to 0.4.
    EXPECT_THAT(vecFillsAt(cPlain, 0), ElementsAre(kcOff, (CDrawColour{0.4, 0.4, 0.4, 0.3})));
    CButtonControl& cNoHighlight = cButton(CButtonControl::STYLE_NO_HIGHLIGHT);
    cNoHighlight.cMouseEnter();
    EXPECT_THAT(vecFillsAt(cNoHighlight, 0), ElementsAre(kcOff));
    m_pcDevice->m_bEnabled = false;
    // cPlain is still hovered and pressed from the steps above. Once disabled it loses the
    // highlight and gets the grey instead.
    EXPECT_THAT(vecFillsAt(cPlain, 0), ElementsAre(kcOff, kcGreyedOut));
}

TEST_F(CButtonControlTest, TheCaptionIsCentredOverTheWholeButton)
{
    CButtonControl& cStore = cButton(0);
    cStore.m_strText = "Store";
    cStore.m_ulFontSize = 9;
    cStore.vDraw(m_cContext, {0, 0, 100, 100});
    const CRecordedCall* pcCaption = m_cContext.pcFindText("Store");
    ASSERT_NE(pcCaption, nullptr);
    // The caption's box is the button's own rect, as x, y, width and height, followed by the font
    // size.
    EXPECT_EQ(pcCaption->vecNumbers, (std::vector<double>{10, 10, 50, 20, 9}));
    // The centred form of the flags; a left-aligned caption has 0xA1 and a right-aligned one 0xA4.
    EXPECT_EQ(pcCaption->lFlags, 0xA2);
    EXPECT_EQ(pcCaption->strFace, "Oxygen");
    EXPECT_EQ(pcCaption->cColour, (CDrawColour{1, 1, 1, 1}));
    // Every state saved during the draw was restored, so the clip and colours of the button do not
    // leak into what is drawn next.
    EXPECT_EQ(m_cContext.ulSavedCount(), 0u);
}

TEST_F(CButtonControlTest, AClickTogglesBetweenOneAndZeroWithOneUndoStepEach)
{
    CButtonControl& cPlain = cButton(0);
    // Starting from 2, which is not on, the first click sends 1; the second then finds the button
    // on and sends 0.
    vSetValue(kcMute, VALUE_FLAG, 2);
    EXPECT_THAT(cMouse(cPlain, MOUSE_LEFT_DOWN, 20, 20), ElementsAre(kcButtonRect));
    EXPECT_TRUE(cPlain.m_bPressed);
    EXPECT_THAT(cMouse(cPlain, MOUSE_LEFT_UP, 20, 20), ElementsAre(kcButtonRect));
    EXPECT_FALSE(cPlain.m_bPressed);
    vClick(cPlain);
    EXPECT_THAT(cSentValues(), ElementsAre(1, 0));
    EXPECT_EQ(iUndoSteps(), 2);
    // After the steps are counted the core holds the starting value, neither of the two sent.
    EXPECT_EQ(m_cCore.cGetControlValue(CControlMessage(kcMute)).m_lValue, 2);
}

TEST_F(CButtonControlTest, ANoUndoButtonLeavesTheHistoryAlone)
{
    CButtonControl& cCommand = cButton(CButtonControl::STYLE_NO_UNDO);
    vClick(cCommand);
    // The value is still sent; the style leaves out the undo step and nothing else.
    EXPECT_THAT(cSentValues(), ElementsAre(1));
    EXPECT_FALSE(m_cCore.bCanUndo());
}

TEST_F(CButtonControlTest, LeavingAPressedButtonCancelsTheClick)
{
    CButtonControl& cPlain = cButton(0);
    cMouse(cPlain, MOUSE_LEFT_DOWN, 20, 20);
    cPlain.cMouseEnter();
    // Leaving drops the press as well as the hover, so the release that follows finds nothing to
    // complete and asks for no repaint.
    EXPECT_EQ(cPlain.cMouseLeave(), kcButtonRect);
    EXPECT_FALSE(cPlain.m_bHover);
    EXPECT_THAT(cMouse(cPlain, MOUSE_LEFT_UP, 20, 20), IsEmpty());
    // A release without a press, other buttons and the wheel do nothing.
    cMouse(cPlain, MOUSE_LEFT_UP, 20, 20);
    for (int32_t lType : {MOUSE_RIGHT_DOWN, MOUSE_RIGHT_UP, MOUSE_MOVE, MOUSE_WHEEL, MOUSE_DOUBLE_CLICK})
        EXPECT_THAT(cMouse(cPlain, lType, 20, 20), IsEmpty());
    EXPECT_THAT(cSent(), IsEmpty());
    // A capture left behind would keep tying the panel's mouse to this button.
    EXPECT_EQ(m_cPanel.pcGetCaptureControl(), nullptr);
}

TEST_F(CButtonControlTest, ADisabledButtonIgnoresPressesAndAReleaseAfterItWasDisabled)
{
    CButtonControl& cPlain = cButton(0);
    m_pcDevice->m_bEnabled = false;
    EXPECT_THAT(cMouse(cPlain, MOUSE_LEFT_DOWN, 20, 20), IsEmpty());
    m_pcDevice->m_bEnabled = true;
    // The press is accepted while the device is enabled. The release after disabling must still
    // clear m_bPressed, or the button would stay down, but it sends nothing.
    cMouse(cPlain, MOUSE_LEFT_DOWN, 20, 20);
    m_pcDevice->m_bEnabled = false;
    EXPECT_THAT(cMouse(cPlain, MOUSE_LEFT_UP, 20, 20), IsEmpty());
    EXPECT_FALSE(cPlain.m_bPressed);
    EXPECT_THAT(cSent(), IsEmpty());
}

TEST_F(CButtonControlTest, ACrosspointButtonRefreshesOnAnyChangeOfItsInputOnThatOutput)
{
    const CControlBinding cCrosspoint(CControlTest::DEVICE_ID, 5, 1, 1, 0, 2);
    // Given the panel as its owner but not added to it, so its answers are asked for directly.
    CButtonControl cInput(&m_cPanel, kcButtonRect, cCrosspoint, nullptr, nullptr, 0xFF804020, 0);
    // The fourth and fifth words differ here, 0 and 3 against 1 and 0, and the message still
    // counts. A different sixth word, 1 against 2, or a different second word, 6 against 5, rules
    // it out.
    EXPECT_TRUE(cInput.bIsBoundTo(CControlMessage(CControlBinding(CControlTest::DEVICE_ID, 5, 1, 0, 3, 2))));
    EXPECT_FALSE(cInput.bIsBoundTo(CControlMessage(CControlBinding(CControlTest::DEVICE_ID, 5, 1, 0, 3, 1))));
    EXPECT_FALSE(cInput.bIsBoundTo(CControlMessage(CControlBinding(CControlTest::DEVICE_ID, 6, 1, 1, 0, 2))));
    // Bound to another parameter of a crosspoint, it is bound to nothing.
    CButtonControl cLevel(&m_cPanel, kcButtonRect, CControlBinding(CControlTest::DEVICE_ID, 5, 1, 0, 0, 2), nullptr,
                          nullptr, 0xFF804020, 0);
    // Even a message with the very same six words is refused.
    EXPECT_FALSE(cLevel.bIsBoundTo(CControlMessage(CControlBinding(CControlTest::DEVICE_ID, 5, 1, 0, 0, 2))));
    // Other buttons compare all six words.
    CButtonControl& cPlain = cButton(0);
    EXPECT_TRUE(cPlain.bIsBoundTo(CControlMessage(kcMute)));
    EXPECT_FALSE(cPlain.bIsBoundTo(CControlMessage(CControlBinding(CControlTest::DEVICE_ID, 4, 0, 1, 1, 0))));
    // A shown button answers with its rect to be repainted, a hidden one with an empty rect.
    EXPECT_EQ(cPlain.cParameterChanged(CControlMessage(kcMute)), kcButtonRect);
    cPlain.vSetVisible(false);
    EXPECT_EQ(cPlain.cParameterChanged(CControlMessage(kcMute)), CXPRect{});
    EXPECT_EQ(cPlain.strGetClassName().strGetString(), "CButtonControl");
}

TEST_F(CButtonControlTest, ACaptionTooWideForTheButtonGoesBesideItAndIsRedrawnWithIt)
{
    // Each character half the size wide and the line the size high; what is wider than its box does not show whole.
    m_cContext.vSetGlyphMeasure(
        [](const CDrawRect& cBox, const std::string&, uint32_t ulSize, const std::string& strText, int32_t lFlags)
        {
            // "Reset All Outputs" has 17 characters, so at size 8 it is 17 x 8 / 2 = 68 wide, too
            // wide for the button's 50.
            const double dWidth = static_cast<double>(strText.size() * ulSize) / 2.0;
            double dX = cBox.dX + (cBox.dWidth - dWidth) / 2.0;
            if ((lFlags & TEXT_LEFT) != 0)
                dX = cBox.dX + ulSize / 3;
            else if ((lFlags & TEXT_RIGHT) != 0)
                dX = cBox.dX + cBox.dWidth - dWidth;
            return CTextGlyphs{{dX, cBox.dY + (cBox.dHeight - ulSize) / 2.0, dWidth, static_cast<double>(ulSize)},
                               dWidth <= cBox.dWidth};
        });
    m_cPanel.vSetPanelSize(300, 100);
    CButtonControl& cReset = *m_cPanel.pcAddControl(std::make_unique<CButtonControl>(
        &m_cPanel, CXPRect{100, 10, 150, 30}, kcMute, nullptr, nullptr, 0xFF804020, 0));
    cReset.m_strText = "Reset All Outputs";
    cReset.m_ulFontSize = 8;
    const auto fnRedrawsPosted = [this]
    {
        // The queue has to run first, so that redraws posted to it have reached the window's
        // events.
        m_cServices.cQueue().ulRunPending();
        std::vector<CXPRect> vecRects;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            if (cEvent.ulCode == CORE_MESSAGE_REDRAW_PANEL_RECT)
                vecRects.push_back(std::any_cast<CXPRect>(cEvent.cData));
        return vecRects;
    };
    const auto fnCaption = [this]
    {
        // A caption that was not drawn gives an empty text, which fails the comparison instead of
        // reading through null.
        const CRecordedCall* pcCaption = m_cContext.pcFindText("Reset All Outputs");
        return pcCaption == nullptr ? "" : pcCaption->strDescribe() + " flags " + std::to_string(pcCaption->lFlags);
    };

    // Drawn only where the button lies, as a press redraws it: the caption goes after the button, left-aligned, and
    // the panel is asked to redraw where it now reaches, which the button redraws from now on.
    cReset.vDraw(m_cContext, cReset.m_cRect);
    // The box runs from 152, 2 past the button's right edge, to the panel's edge at 300. Flags 161
    // are 0xA1.
    EXPECT_EQ(fnCaption(), "text 152 10 148 20 8 \"Reset All Outputs\" flags 161");
    // Left-aligned text starts 8 / 3 = 2 into its box, so it spans 154 to 222. Widened by 1 on
    // each side, that is the posted rect from 153 to 223, and the draw rect joins it with the
    // button.
    EXPECT_EQ(cReset.cGetDrawRect(), (CXPRect{100, 10, 223, 30}));
    EXPECT_THAT(fnRedrawsPosted(), ElementsAre(CXPRect{153, 15, 223, 25}));

    // Drawn whole, the caption lands where it did: nothing more to redraw.
    cReset.vDraw(m_cContext, {0, 0, 300, 100});
    // The window's events pile up over the test, so the one rect from the first draw shows that no
    // second was posted.
    EXPECT_THAT(fnRedrawsPosted(), ElementsAre(CXPRect{153, 15, 223, 25}));

    // A control placed after the button leaves the caption the room before it, right-aligned.
    m_cPanel.pcAddControl(std::make_unique<CButtonControl>(&m_cPanel, CXPRect{160, 10, 200, 30}, kcMute, nullptr,
                                                           nullptr, 0xFF804020, 0));
    // Drops the captions of the earlier draws, so that the one found next belongs to this draw.
    m_cContext.vClear();
    cReset.vDraw(m_cContext, {0, 0, 300, 100});
    // The gap from 150 to 160 is too narrow for 68, so the caption goes to the left, in a box that
    // ends at 96, 4 before the button. Right-aligned it starts at 96 - 68 = 28, and the margin of
    // 1 gives the 27 in the draw rect below.
    EXPECT_EQ(fnCaption(), "text 0 10 96 20 8 \"Reset All Outputs\" flags 164");
    EXPECT_EQ(cReset.cGetDrawRect(), (CXPRect{27, 10, 150, 30}));
}
