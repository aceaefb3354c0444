/*
 * Runs the free drawing functions against a context that records instead of painting, and compares
 * the calls they make, with their order and numbers, to values worked out by hand. A recorded call
 * also carries the graphics state it was made under, so a test can ask which colour or line width
 * a fill or stroke used, apart from what the context holds afterwards. Rectangles go in as left,
 * top, right and bottom and come out as origin and size. The tests of the backing scale and of
 * measured text put scripted services in place first, since those answers come from the platform.
 */
#include "drawing/DrawingPrimitives.h"

#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

namespace
{
using CLines = std::vector<std::string>;

const CDrawColour kcBlack{0, 0, 0, 1};
} // namespace

TEST(DrawingPrimitives, ScaleHookReturnsItsArgumentAndBackingScaleComesFromThePlatform)
{
    CScopedScriptedServices cServices;
    EXPECT_EQ(ulScale(17), 17);
    EXPECT_EQ(ulScale(-3), -3);
    cServices.cGraphics().vSetBackingScaleFactor(2.0f);
    EXPECT_EQ(fGetBackingScaleFactor(), 2.0f);
}

TEST(DrawingPrimitives, RectangleBecomesOriginAndSize)
{
    EXPECT_EQ(cToDrawRect(CXPRect{10, 20, 110, 70}), (CDrawRect{10, 20, 100, 50}));
    // Edges given the wrong way round are not swapped: 1 - 5 and 2 - 5 pass through as negative
    // sizes.
    EXPECT_EQ(cToDrawRect(CXPRect{5, 5, 1, 2}), (CDrawRect{5, 5, -4, -3}));
    // The size is taken in doubles, so the widest rectangle does not overflow.
    EXPECT_EQ(cToDrawRect(CXPRect{INT32_MIN, 0, INT32_MAX, 1}).dWidth, 4294967295.0);
}

TEST(DrawingPrimitives, RoundedRectPathArcsThroughEachCornerTowardTheNext)
{
    CRecordingGraphicsContext cContext;
    vAddRoundedRectPath(cContext, CXPRect{10, 20, 110, 70}, 5);
    // The path starts on the top edge a radius past the left corner, 10 + 5 = 15. Each arc names
    // its corner and then the corner after it, which gives the direction it leaves in; the last
    // one aims at the top right, and closePath ends the outline. No lineTo is expected between the
    // corners.
    EXPECT_EQ(cContext.vecDescribe(),
              (CLines{"moveTo 15 20", "addArcToPoint 110 20 110 70 5", "addArcToPoint 110 70 10 70 5",
                      "addArcToPoint 10 70 10 20 5", "addArcToPoint 10 20 110 20 5", "closePath"}));
}

TEST(DrawingPrimitives, FilledRoundedRectLeavesItsFillColourSet)
{
    CRecordingGraphicsContext cContext;
    vFillRoundedRect(cContext, CXPRect{0, 0, 40, 20}, 4, CXPColour{255, 51, 102, 255});
    const CLines cPath{"moveTo 4 0",
                       "addArcToPoint 40 0 40 20 4",
                       "addArcToPoint 40 20 0 20 4",
                       "addArcToPoint 0 20 0 0 4",
                       "addArcToPoint 0 0 40 0 4",
                       "closePath"};
    // CXPColour lists alpha first, the context's colour last: 51, 102, 255 become 0.2, 0.4, 1 and
    // alpha follows.
    CLines cExpected{"setFillColour 0.2 0.4 1 1"};
    cExpected.insert(cExpected.end(), cPath.begin(), cPath.end());
    cExpected.push_back("fillPath");
    EXPECT_EQ(cContext.vecDescribe(), cExpected);
    // The colour outlasts the call, so a caller that fills something else afterwards must set its
    // own.
    EXPECT_EQ(cContext.cCurrentState().cFillColour, (CDrawColour{0.2, 0.4, 1.0, 1.0}));

    CRecordingGraphicsContext cRGBA;
    // These fractions are exact in float and in double, so the state can be compared without a
    // tolerance.
    vFillRoundedRectRGBA(cRGBA, CXPRect{0, 0, 40, 20}, 4, 0.5f, 0.25f, 0.125f, 0.75f);
    EXPECT_EQ(cRGBA.vecDescribe().front(), "setFillColour 0.5 0.25 0.125 0.75");
    EXPECT_EQ(cRGBA.vecDescribe().back(), "fillPath");
    EXPECT_EQ(cRGBA.vecCallsNamed("fillPath")[0].cState.cFillColour, (CDrawColour{0.5, 0.25, 0.125, 0.75}));
}

TEST(DrawingPrimitives, StrokedRoundedRectSetsWidthAndColourThenStrokes)
{
    CRecordingGraphicsContext cContext;
    vStrokeRoundedRect(cContext, CXPRect{1, 2, 31, 22}, 6, 3, CXPColour{255, 192, 192, 192});
    const CLines cLines = cContext.vecDescribe();
    // Nine calls: colour, width, six for the path, the stroke. ASSERT stops here on another count,
    // before the indexes below could run past the end.
    ASSERT_EQ(cLines.size(), 9u);
    EXPECT_EQ(cLines[0], "setStrokeColour 0.752941 0.752941 0.752941 1");
    EXPECT_EQ(cLines[1], "setLineWidth 3");
    EXPECT_EQ(cLines[2], "moveTo 7 2");
    EXPECT_EQ(cLines[8], "strokePath");
    const CRecordedCall cStroke = cContext.vecCallsNamed("strokePath")[0];
    EXPECT_EQ(cStroke.cState.dLineWidth, 3.0);
    EXPECT_EQ(cStroke.cState.cStrokeColour, (CDrawColour{192 / 255.0, 192 / 255.0, 192 / 255.0, 1.0}));

    CRecordingGraphicsContext cPathOnly;
    // This one sets no colour, so the outline takes the stroke colour the context already has.
    vStrokeRoundedRectPath(cPathOnly, CXPRect{1, 2, 31, 22}, 6, 2);
    EXPECT_EQ(cPathOnly.ulCountNamed("setStrokeColour"), 0u);
    EXPECT_EQ(cPathOnly.vecDescribe().front(), "setLineWidth 2");
}

TEST(DrawingPrimitives, ATickedBoxIsFilledAndCarriesATick)
{
    CRecordingGraphicsContext cContext;
    // The box is filled with the colour already in the context, the tick drawn with the one passed
    // in. The red stroke colour is there so that its return afterwards can be seen.
    cContext.vSetFillColour(CDrawColour{1, 1, 1, 1});
    cContext.vSetStrokeColour(CDrawColour{1, 0, 0, 1});
    vDrawTickedBox(cContext, CDrawRect{2, 2, 10, 10}, CDrawColour{0, 0, 0, 1});
    ASSERT_EQ(cContext.ulCountNamed("fillRect"), 1u);
    EXPECT_EQ(cContext.vecCallsNamed("fillRect")[0].cState.cFillColour, (CDrawColour{1, 1, 1, 1}));
    const std::vector<CRecordedCall> vecTicks = cContext.vecCallsNamed("strokePath");
    ASSERT_EQ(vecTicks.size(), 1u);
    EXPECT_EQ(vecTicks[0].cState.cStrokeColour, (CDrawColour{0, 0, 0, 1}));
    // The state is left as it was.
    EXPECT_EQ(cContext.ulSavedCount(), 0u);
    EXPECT_EQ(cContext.cCurrentState().cStrokeColour, (CDrawColour{1, 0, 0, 1}));

    // A box too small for a tick that reads is only filled.
    CRecordingGraphicsContext cTiny;
    vDrawTickedBox(cTiny, CDrawRect{2, 2, 3, 3}, CDrawColour{0, 0, 0, 1});
    EXPECT_EQ(cTiny.vecDescribe(), (std::vector<std::string>{"fillRect 2 2 3 3"}));
}

TEST(DrawingPrimitives, TextGoesToTheContextWithBoxFaceSizeFlagsAndColour)
{
    CRecordingGraphicsContext cContext;
    vDrawText(cContext, CXPRect{10, 20, 110, 34}, "Oxygen", 12, "Main Rack", 0x21, CXPColour{255, 200, 200, 200});
    ASSERT_EQ(cContext.vecCalls().size(), 1u);
    const CRecordedCall& cText = cContext.vecCalls()[0];
    // The box is 110 - 10 = 100 wide and 34 - 20 = 14 high, followed by the text size. Face, flags
    // and colour are missing from the description, so they are checked one by one.
    EXPECT_EQ(cText.strDescribe(), "text 10 20 100 14 12 \"Main Rack\"");
    EXPECT_EQ(cText.strFace, "Oxygen");
    EXPECT_EQ(cText.lFlags, 0x21);
    EXPECT_EQ(cText.cColour, (CDrawColour{200 / 255.0, 200 / 255.0, 200 / 255.0, 1.0}));
}

TEST(DrawingPrimitives, RotatedTextTurnsAboutTheAnchorsTopLeftCorner)
{
    CRecordingGraphicsContext cContext;
    // The right and bottom edges are 0, short of the left and top: only the corner 45, 120 reaches
    // the call.
    vDrawRotatedText(cContext, CXPRect{45, 120, 0, 0}, "Oxygen", 10, "Gain / dB", 0x12, CXPColour{255, 255, 255, 255},
                     270);
    ASSERT_EQ(cContext.vecCalls().size(), 1u);
    EXPECT_EQ(cContext.vecCalls()[0].strDescribe(), "rotatedText 45 120 10 270 \"Gain / dB\"");
    EXPECT_EQ(cContext.vecCalls()[0].cColour, (CDrawColour{1, 1, 1, 1}));
}

TEST(DrawingPrimitives, MeasuredTextHeightUsesTheBoxWidth)
{
    CScopedScriptedServices cServices;
    // Scripted metrics at size 10: 5 points a byte, lines 11 high. 30 bytes in a box 60 wide: 3 lines.
    const CXPString strText("abcdefghijklmnopqrstuvwxyz1234");
    // With flags 0x101 the text wraps; with 0x81 the same text stays on one line, 11 high; and a
    // box of no width, 100 to 100, gives a height of 0.
    EXPECT_EQ(cMeasureText(CXPRect{100, 0, 160, 10}, "Oxygen", 10, strText, 0x101, CXPColour{}), 33);
    EXPECT_EQ(cMeasureText(CXPRect{100, 0, 160, 10}, "Oxygen", 10, strText, 0x81, CXPColour{}), 11);
    EXPECT_EQ(cMeasureText(CXPRect{100, 0, 100, 10}, "Oxygen", 10, strText, 0x01, CXPColour{}), 0);
}

TEST(DrawingPrimitives, VerticalScrollBarDrawsBarArrowsAndThumb)
{
    CRecordingGraphicsContext cContext;
    // The arrow boxes are the two 15-point ends of the bar. Centres are halved in whole numbers,
    // (200 + 215) / 2 = 207, and the outlines add 0.5; an arrow then reaches 4 points to either
    // side, 203.5 to 211.5.
    const CXPRect cBar{200, 10, 215, 110}, cUp{200, 10, 215, 25}, cDown{200, 95, 215, 110}, cThumb{200, 40, 215, 60};
    vDrawVScrollBar(cContext, CXPRect{}, cBar, cUp, cDown, cThumb, CXPColour{255, 0, 100, 200},
                    CXPColour{255, 255, 255, 255}, false);
    // Arrow centres: (207, 17) and (207, 102); every outline on half points.
    EXPECT_EQ(cContext.vecDescribe(), (CLines{"setFillColour 0 0 0 1",
                                              "fillRect 200 10 15 100",
                                              "setStrokeColour 1 1 1 1",
                                              "setLineWidth 1",
                                              "strokeRect 200.5 10.5 15 100",
                                              "strokeRect 200.5 10.5 15 15",
                                              "strokeRect 200.5 95.5 15 15",
                                              "moveTo 203.5 21.5",
                                              "lineTo 211.5 21.5",
                                              "lineTo 207.5 13.5",
                                              "lineTo 203.5 21.5",
                                              "strokePath",
                                              "moveTo 203.5 98.5",
                                              "lineTo 211.5 98.5",
                                              "lineTo 207.5 106.5",
                                              "lineTo 203.5 98.5",
                                              "strokePath",
                                              "setFillColour 0.6 0.6 0.6 1",
                                              "fillRect 200 40 15 20",
                                              "strokeRect 200.5 40.5 15 20"}));
    EXPECT_EQ(cContext.vecCallsNamed("fillRect")[0].cState.cFillColour, kcBlack);
    const CRecordedCall cThumbFill = cContext.vecCallsNamed("fillRect")[1];
    // Not dragged, the thumb takes 60 percent of the second colour, the bar's: 255 x 0.6 = 153.
    EXPECT_EQ(cThumbFill.cState.cFillColour, (CDrawColour{153 / 255.0, 153 / 255.0, 153 / 255.0, 1.0}));
    EXPECT_EQ(cContext.vecCallsNamed("strokeRect").back().cState.cStrokeColour, (CDrawColour{1, 1, 1, 1}));
}

TEST(DrawingPrimitives, DraggedThumbTakesSixtyPercentOfTheHighlightColour)
{
    CRecordingGraphicsContext cContext;
    const CXPRect cBar{0, 0, 15, 100}, cThumb{0, 40, 15, 60};
    // The bar colour's alpha is ignored: outlines are opaque.
    vDrawVScrollBar(cContext, CXPRect{}, cBar, CXPRect{0, 0, 15, 15}, CXPRect{0, 85, 15, 100}, cThumb,
                    CXPColour{10, 0, 100, 200}, CXPColour{0, 255, 255, 255}, true);
    // The highlight's alpha of 10 is dropped as well: 100 x 0.6 = 60 and 200 x 0.6 = 120, with
    // alpha 1.
    EXPECT_EQ(cContext.vecCallsNamed("fillRect")[1].cState.cFillColour, (CDrawColour{0, 60 / 255.0, 120 / 255.0, 1}));
    EXPECT_EQ(cContext.vecCallsNamed("strokeRect")[0].cState.cStrokeColour, (CDrawColour{1, 1, 1, 1}));
}

TEST(DrawingPrimitives, HorizontalScrollBarPointsItsArrowsLeftAndRight)
{
    CRecordingGraphicsContext cContext;
    vDrawHScrollBar(cContext, CXPRect{}, CXPRect{10, 100, 210, 115}, CXPRect{10, 100, 25, 115},
                    CXPRect{195, 100, 210, 115}, CXPRect{60, 100, 90, 115}, CXPColour{255, 255, 0, 0},
                    CXPColour{255, 128, 128, 128}, false);
    const CLines cLines = cContext.vecDescribe();
    // Same order of calls as the vertical bar: seven for the bar and the outlines, ten for the two
    // arrows, three for the thumb. The slice below takes the ten, and the count is asserted first
    // so that it stays inside the list.
    ASSERT_EQ(cLines.size(), 20u);
    // Centres (17, 107) and (202, 107).
    EXPECT_EQ(
        CLines(cLines.begin() + 7, cLines.begin() + 17),
        (CLines{"moveTo 21.5 111.5", "lineTo 21.5 103.5", "lineTo 13.5 107.5", "lineTo 21.5 111.5", "strokePath",
                "moveTo 198.5 103.5", "lineTo 198.5 111.5", "lineTo 206.5 107.5", "lineTo 198.5 103.5", "strokePath"}));
    // 128 x 0.6 = 76.8, truncated to 76.
    EXPECT_EQ(cContext.vecCallsNamed("fillRect")[1].cState.cFillColour,
              (CDrawColour{76 / 255.0, 76 / 255.0, 76 / 255.0, 1.0}));
}
