/*
 * Draws through CQtGraphicsContext onto a small white image and reads the pixels back to check
 * shapes, clips, gradients, transforms, images and text. CCanvas holds the image, the painter and
 * the context; drawing comes first, and the first pixel read ends it for good. The text tests also
 * compare the context's measures with the ink it really paints. The later tests draw the same
 * thing twice through the context and compare both results with a direct drawing, so that pixels
 * kept from an earlier draw cannot change what appears.
 */
#include "platform/qt/CQtGraphicsContext.h"

#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"
#include "platform/CPlatformServices.h"
#include "platform/qt/CQtImage.h"
#include "platform/qt/CQtTextLayout.h"
#include "platform/qt/QtLayerCache.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>

namespace
{
// Components run from 0 to 1 with alpha last, so a fill in kcRed reads back as qRgb(255, 0, 0).
const CDrawColour kcRed{1, 0, 0, 1};
const CDrawColour kcBlue{0, 0, 1, 1};
const CDrawColour kcBlack{0, 0, 0, 1};

// A white 100 x 100 image with a context drawing on it.
class CCanvas
{
public:
    CCanvas() : m_cImage(100, 100, QImage::Format_ARGB32_Premultiplied)
    {
        // A new QImage holds undefined pixels, so it is filled before anything is drawn. The
        // painter then needs the image and the context needs the painter, which fixes the order of
        // these steps.
        m_cImage.fill(Qt::white);
        m_pcPainter = std::make_unique<QPainter>(&m_cImage);
        m_pcContext = std::make_unique<CQtGraphicsContext>(*m_pcPainter);
    }

    CGraphicsContext& cContext() { return *m_pcContext; }

    // Ends the drawing; pixels are read afterwards.
    const QImage& cDone()
    {
        // The context goes before the painter it draws with, and destroying the painter ends
        // painting on the image. Resetting an empty pointer does nothing, so this may be called
        // again for every pixel, but cContext() must not be used afterwards because it would
        // dereference null.
        m_pcContext.reset();
        m_pcPainter.reset();
        return m_cImage;
    }

    // Reads through cDone(), so the first pixel asked for ends the drawing. A test has to finish
    // all its drawing on this canvas before its first check of a pixel.
    QRgb ulPixel(int iX, int iY) { return cDone().pixel(iX, iY); }

    bool bIsWhite(int iX, int iY) { return ulPixel(iX, iY) == qRgb(255, 255, 255); }

    // The bounding box of every pixel darker than mid grey in rows iTop to iBottom, or an empty rectangle.
    QRect cDarkBounds(int iTop = 0, int iBottom = 99)
    {
        // Starts as a null rectangle, which a union ignores, so the first dark pixel becomes the
        // whole box. QRect counts whole pixels: right() and bottom() name the last dark column and
        // row, not the edge beyond them.
        QRect cBounds;
        const QImage& cImage = cDone();
        for (int iY = iTop; iY <= iBottom; ++iY)
            for (int iX = 0; iX < cImage.width(); ++iX)
                if (qGray(cImage.pixel(iX, iY)) < 128)
                    cBounds |= QRect(iX, iY, 1, 1);
        return cBounds;
    }

    // Members are destroyed in reverse order, so the context goes first, then the painter, then
    // the image. A painter must not outlive the image it paints on, so this order has to stay.
    QImage m_cImage;
    std::unique_ptr<QPainter> m_pcPainter;
    std::unique_ptr<CQtGraphicsContext> m_pcContext;
};

// GoogleTest builds a new fixture for each test, so each one starts with a white image and a
// context in its initial state.
class CQtGraphicsContextTest : public testing::Test, public CCanvas
{
};
} // namespace

TEST_F(CQtGraphicsContextTest, FillColourPersistsUntilRestored)
{
    cContext().vSetFillColour(kcRed);
    // Red is the colour saved here. Blue serves only the first rectangle, and the restore has to
    // bring red back for the second one without its being set again.
    cContext().vSaveState();
    cContext().vSetFillColour(kcBlue);
    cContext().vFillRect(CDrawRect{0, 0, 10, 10});
    cContext().vRestoreState();
    cContext().vRestoreState(); // nothing saved: no effect
    cContext().vFillRect(CDrawRect{20, 0, 10, 10});
    EXPECT_EQ(ulPixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(ulPixel(25, 5), qRgb(255, 0, 0));
    EXPECT_TRUE(bIsWhite(15, 5));
}

TEST_F(CQtGraphicsContextTest, LinesHaveFlatCapsByDefault)
{
    cContext().vSetStrokeColour(kcBlack);
    // Width 4 centred on y = 50 covers rows 48 to 51, so rows 49 and 51 are both solid black.
    cContext().vSetLineWidth(4);
    cContext().vMoveTo(20, 50);
    cContext().vLineTo(80, 50);
    cContext().vStrokePath();
    EXPECT_EQ(ulPixel(50, 49), qRgb(0, 0, 0));
    EXPECT_EQ(ulPixel(21, 51), qRgb(0, 0, 0));
    // A square or round cap would reach 2 past the ends.
    EXPECT_TRUE(bIsWhite(18, 50));
    // A cap reaching 2 past the end at x = 80 would cover columns 80 and 81.
    EXPECT_TRUE(bIsWhite(81, 50));
}

TEST_F(CQtGraphicsContextTest, RoundCapsReachPastTheEnds)
{
    cContext().vSetLineWidth(6);
    cContext().vSetLineCap(ELineCap::Round);
    cContext().vMoveTo(20, 50);
    cContext().vLineTo(80, 50);
    cContext().vStrokePath();
    EXPECT_EQ(ulPixel(18, 50), qRgb(0, 0, 0));
}

TEST_F(CQtGraphicsContextTest, StrokeAndFillUseUpThePath)
{
    cContext().vSetFillColour(kcRed);
    cContext().vAddEllipseInRect(CDrawRect{0, 0, 20, 20});
    // Filling empties the path. If it stayed, the second fill would paint the same disc blue and
    // the pixel in its middle would not be red.
    cContext().vFillPath();
    cContext().vSetFillColour(kcBlue);
    cContext().vFillPath(); // nothing left to fill
    EXPECT_EQ(ulPixel(10, 10), qRgb(255, 0, 0));
}

TEST_F(CQtGraphicsContextTest, ClipToRectLimitsFillsUntilRestored)
{
    cContext().vSaveState();
    cContext().vClipToRect(CDrawRect{10, 10, 20, 20});
    cContext().vSetFillColour(kcRed);
    // The fill covers the whole image, but only x and y from 10 to 30 lie in the clip. The blue
    // square drawn after the restore lies outside that area, so it shows only if the clip is
    // really gone.
    cContext().vFillRect(CDrawRect{0, 0, 100, 100});
    cContext().vRestoreState();
    cContext().vSetFillColour(kcBlue);
    cContext().vFillRect(CDrawRect{90, 90, 10, 10});
    EXPECT_EQ(ulPixel(15, 15), qRgb(255, 0, 0));
    EXPECT_TRUE(bIsWhite(5, 5));
    EXPECT_TRUE(bIsWhite(35, 35));
    EXPECT_EQ(ulPixel(95, 95), qRgb(0, 0, 255));
}

TEST_F(CQtGraphicsContextTest, ClipToPathTakesTheCurrentPath)
{
    cContext().vAddEllipseInRect(CDrawRect{0, 0, 100, 100});
    // The path is a circle of radius 50 around the centre of the image. Pixel (2, 2) is about 67
    // away from that centre, so the fill that follows must not reach it.
    cContext().vClipToPath();
    cContext().vSetFillColour(kcRed);
    cContext().vFillRect(CDrawRect{0, 0, 100, 100});
    EXPECT_EQ(ulPixel(50, 50), qRgb(255, 0, 0));
    EXPECT_TRUE(bIsWhite(2, 2));
}

TEST_F(CQtGraphicsContextTest, RoundedCornersFromArcsToPoints)
{
    cContext().vSetFillColour(kcRed);
    cContext().vMoveTo(30, 10);
    // The first point is the corner to round and the second gives the direction to leave it. With
    // radius 20 the line from (30, 10) runs to (70, 10), and the arc then bends round to (90, 30),
    // where the next call carries on. The last arc ends at (30, 10) again, which is why the path
    // starts there and not in the corner.
    cContext().vAddArcToPoint(90, 10, 90, 90, 20);
    cContext().vAddArcToPoint(90, 90, 10, 90, 20);
    cContext().vAddArcToPoint(10, 90, 10, 10, 20);
    cContext().vAddArcToPoint(10, 10, 90, 10, 20);
    cContext().vClosePath();
    cContext().vFillPath();
    EXPECT_EQ(ulPixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(ulPixel(50, 11), qRgb(255, 0, 0));
    EXPECT_EQ(ulPixel(11, 50), qRgb(255, 0, 0));
    // The corners are cut by radius-20 arcs.
    EXPECT_TRUE(bIsWhite(12, 12));
    // The corner's arc is centred on (70, 70), and this pixel lies about 26 from there, beyond the
    // radius of 20.
    EXPECT_TRUE(bIsWhite(88, 88));
}

TEST_F(CQtGraphicsContextTest, ClockwiseArcGrowsItsAngle)
{
    // From 12 o'clock clockwise to 6 o'clock: the right half of the circle.
    cContext().vSetFillColour(kcRed);
    cContext().vAddArc(50, 50, 40, -std::numbers::pi / 2, std::numbers::pi / 2, true);
    // Closing joins the end of the arc to its start by the vertical line x = 50, so the fill is a
    // half disc reaching to x = 90.
    cContext().vClosePath();
    cContext().vFillPath();
    EXPECT_EQ(ulPixel(80, 50), qRgb(255, 0, 0));
    EXPECT_TRUE(bIsWhite(20, 50));
}

TEST_F(CQtGraphicsContextTest, CounterClockwiseArcTakesTheOtherSide)
{
    cContext().vSetFillColour(kcRed);
    // The same two angles as in the clockwise case. With the last argument false the arc runs from
    // 12 o'clock through 9 o'clock to 6 o'clock and fills the left half instead.
    cContext().vAddArc(50, 50, 40, -std::numbers::pi / 2, std::numbers::pi / 2, false);
    cContext().vClosePath();
    cContext().vFillPath();
    EXPECT_EQ(ulPixel(20, 50), qRgb(255, 0, 0));
    EXPECT_TRUE(bIsWhite(80, 50));
}

TEST_F(CQtGraphicsContextTest, PolylineStrokesEverySegment)
{
    cContext().vSetLineWidth(3);
    cContext().vAddLines({{10, 10}, {90, 10}, {90, 90}});
    cContext().vStrokePath();
    EXPECT_EQ(ulPixel(50, 10), qRgb(0, 0, 0));
    EXPECT_EQ(ulPixel(90, 50), qRgb(0, 0, 0));
    // The polyline must stay open: a closing line from (90, 90) back to (10, 10) would pass right
    // through this pixel.
    EXPECT_TRUE(bIsWhite(50, 50));
}

TEST_F(CQtGraphicsContextTest, LinearGradientStopsAtItsEnds)
{
    cContext().vDrawLinearGradient({{0.0, kcRed}, {1.0, kcBlue}}, CDrawPoint{30, 0}, CDrawPoint{70, 0});
    EXPECT_TRUE(bIsWhite(20, 50));
    EXPECT_TRUE(bIsWhite(80, 50));
    // The ramp is 40 long, so column 31, whose middle is 1.5 in, is still about 96 percent red, or
    // 245. Column 50 lies halfway, where both channels come near 128.
    const QRgb ulStart = ulPixel(31, 50), ulEnd = ulPixel(69, 50), ulMiddle = ulPixel(50, 10);
    EXPECT_GT(qRed(ulStart), 230);
    EXPECT_GT(qBlue(ulEnd), 230);
    EXPECT_NEAR(qRed(ulMiddle), 128, 12);
    EXPECT_NEAR(qBlue(ulMiddle), 128, 12);
}

TEST_F(CQtGraphicsContextTest, LinearGradientPaintsOnlyTheClip)
{
    cContext().vClipToRect(CDrawRect{0, 0, 100, 20});
    // The ramp runs over the full height but the clip leaves rows 0 to 19. Row 1 is still nearly
    // pure red, while row 30 would be well on its way to blue if the clip were ignored.
    cContext().vDrawLinearGradient({{0.0, kcRed}, {0.5, kcBlue}, {1.0, kcRed}}, CDrawPoint{0, 0}, CDrawPoint{0, 100});
    EXPECT_GT(qRed(ulPixel(50, 1)), 230);
    EXPECT_TRUE(bIsWhite(50, 30));
}

TEST_F(CQtGraphicsContextTest, RadialGradientFadesOutAndStopsAtItsRadius)
{
    // Alpha falls from 1 to 0.1 over 20 points, and white shows through as it falls. At row 68,
    // about 18.5 out, alpha is near 0.17, so the red channel has risen to about 212 from nearly 0
    // at the centre. Beyond the radius nothing is painted at all.
    cContext().vDrawRadialGradient({{0.0, CDrawColour{0, 1, 0, 1}}, {1.0, CDrawColour{0, 1, 0, 0.1}}},
                                   CDrawPoint{50, 50}, 0, CDrawPoint{50, 50}, 20);
    const QRgb ulCentre = ulPixel(50, 50), ulRim = ulPixel(50, 68);
    EXPECT_GT(qGreen(ulCentre), 240);
    EXPECT_LT(qRed(ulCentre), 20);
    EXPECT_GT(qRed(ulRim), qRed(ulCentre) + 150);
    EXPECT_TRUE(bIsWhite(50, 75));
    EXPECT_TRUE(bIsWhite(72, 50));
}

TEST_F(CQtGraphicsContextTest, TransformsMoveLaterDrawingButNotAPathAlreadyBuilt)
{
    cContext().vSetFillColour(kcRed);
    // The ellipse is fixed at 0 to 10 when it is added, so the transforms set before its fill do
    // not move it. The rectangle comes after them and lands at 50 + 2 * 0 to 50 + 2 * 10, that is
    // 50 to 70.
    cContext().vAddEllipseInRect(CDrawRect{0, 0, 10, 10});
    cContext().vTranslate(50, 50);
    cContext().vScale(2, 2);
    cContext().vFillPath();
    cContext().vFillRect(CDrawRect{0, 0, 10, 10});
    EXPECT_EQ(ulPixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(ulPixel(65, 65), qRgb(255, 0, 0));
    EXPECT_TRUE(bIsWhite(45, 45));
    EXPECT_TRUE(bIsWhite(72, 72));
}

TEST_F(CQtGraphicsContextTest, PositiveRotationTurnsClockwise)
{
    cContext().vSetFillColour(kcRed);
    cContext().vTranslate(50, 50);
    cContext().vRotate(std::numbers::pi / 2);
    // Along x before turning: straight down after it.
    cContext().vFillRect(CDrawRect{5, -2, 30, 4});
    // A quarter turn takes the rectangle's x range 5 to 35 onto y 55 to 85, and its y range -2 to
    // 2 onto x 48 to 52.
    EXPECT_EQ(ulPixel(50, 70), qRgb(255, 0, 0));
    EXPECT_TRUE(bIsWhite(70, 50));
}

TEST_F(CQtGraphicsContextTest, ImageDrawsScaledWithItsAlpha)
{
    QImage cRed(2, 2, QImage::Format_ARGB32_Premultiplied);
    cRed.fill(Qt::red);
    const CQtImage cImage(cRed);
    // Two source pixels are stretched to 40 by 20, covering x 10 to 50 and y 10 to 30. The pixels
    // checked lie near opposite corners, so the image has to fill the whole rectangle.
    cContext().vDrawImage(cImage, CDrawRect{10, 10, 40, 20}, 1.0);
    cContext().vDrawImage(cImage, CDrawRect{60, 60, 20, 20}, 0.5);
    EXPECT_EQ(ulPixel(12, 28), qRgb(255, 0, 0));
    EXPECT_EQ(ulPixel(48, 12), qRgb(255, 0, 0));
    EXPECT_TRUE(bIsWhite(52, 20));
    // Red at half strength over white keeps red at 255, while green and blue come down to about
    // half.
    const QRgb ulHalf = ulPixel(70, 70);
    EXPECT_EQ(qRed(ulHalf), 255);
    EXPECT_NEAR(qGreen(ulHalf), 128, 2);
}

TEST_F(CQtGraphicsContextTest, BitmapSnapshotKeepsWhatWasDrawnWhenTaken)
{
    std::unique_ptr<COffscreenBitmap> pcBitmap = cContext().pcCreateBitmap(20, 10);
    CGraphicsContext& cBitmap = pcBitmap->cGetContext();
    cBitmap.vSetFillColour(kcBlue);
    cBitmap.vFillRect(CDrawRect{0, 0, 10, 10});
    // Taken between the two fills, so it must hold only the blue left half. The later fill shows
    // up in a second image made from the same bitmap, not in this one.
    const CImageHandle pcFirst = pcBitmap->pcCreateImage();
    cBitmap.vFillRect(CDrawRect{10, 0, 10, 10});
    ASSERT_NE(pcFirst, nullptr);
    EXPECT_EQ(pcFirst->ulGetWidth(), 20u);
    EXPECT_EQ(pcFirst->ulGetHeight(), 10u);
    EXPECT_EQ(pcFirst->ulGetPixel(2, 2), 0xFF0000FFu);
    // Transparent where nothing was drawn yet, and outside.
    EXPECT_EQ(pcFirst->ulGetPixel(15, 2), 0u);
    EXPECT_EQ(pcFirst->ulGetPixel(20, 2), 0u);
    EXPECT_EQ(pcBitmap->pcCreateImage()->ulGetPixel(15, 2), 0xFF0000FFu);

    // Drawn at twice its size, so the half that was still transparent covers x 20 to 40 and has to
    // leave the white canvas showing there.
    cContext().vDrawImage(*pcFirst, CDrawRect{0, 0, 40, 20}, 1.0);
    EXPECT_EQ(ulPixel(5, 5), qRgb(0, 0, 255));
    EXPECT_TRUE(bIsWhite(30, 5));
}

TEST_F(CQtGraphicsContextTest, BitmapOfNoPixelsTakesDrawingAndYieldsAnEmptyImage)
{
    // Two sizes have no area, and the third asks for ten billion pixels. In each case the bitmap
    // must still be an object that can be drawn on, and its image must report 0 by 0 and paint
    // nothing.
    for (const auto& [ulWidth, ulHeight] : {std::pair<uint32_t, uint32_t>{0, 10}, {10, 0}, {100000, 100000}})
    {
        std::unique_ptr<COffscreenBitmap> pcBitmap = cContext().pcCreateBitmap(ulWidth, ulHeight);
        pcBitmap->cGetContext().vFillRect(CDrawRect{0, 0, 5, 5});
        const CImageHandle pcImage = pcBitmap->pcCreateImage();
        EXPECT_EQ(pcImage->ulGetWidth(), 0u);
        EXPECT_EQ(pcImage->ulGetHeight(), 0u);
        cContext().vDrawImage(*pcImage, CDrawRect{0, 0, 50, 50}, 1.0);
    }
    EXPECT_TRUE(bIsWhite(10, 10));
}

TEST(CQtTextLayout, OxygenIsDrawnInOxygenSansOnePointLarger)
{
    const QFont cFont = CQtTextLayout::cMakeFont("Oxygen", 12);
    // QFontInfo tells which font was really matched, not which was asked for, so this fails on a
    // machine where Oxygen-Sans cannot be found.
    EXPECT_EQ(QFontInfo(cFont).family(), "Oxygen-Sans");
    EXPECT_EQ(cFont.pixelSize(), 13);
}

TEST_F(CQtGraphicsContextTest, CentredTextStaysInsideItsBoxAroundTheMiddle)
{
    // The box runs from x 0 to 100 and y 30 to 70, so its middle is (50, 50). The ink has to stay
    // between the top and bottom edges as well as near that point.
    cContext().vDrawText(CDrawRect{0, 30, 100, 40}, "Oxygen", 20, "Hello", 0x22, kcBlack);
    const QRect cInk = cDarkBounds();
    ASSERT_FALSE(cInk.isEmpty());
    EXPECT_GE(cInk.top(), 30);
    EXPECT_LE(cInk.bottom(), 70);
    EXPECT_NEAR(cInk.center().x(), 50, 3);
    EXPECT_NEAR(cInk.center().y(), 50, 4);
}

TEST_F(CQtGraphicsContextTest, LeftAndRightTextHugTheirEdges)
{
    cContext().vDrawText(CDrawRect{10, 0, 80, 30}, "Oxygen", 12, "Left", 0x21, kcBlack);
    cContext().vDrawText(CDrawRect{10, 60, 80, 30}, "Oxygen", 12, "Right", 0x24, kcRed);
    // Only the rows above the second text are searched. Pure red has a grey value of 87, so the
    // red text would count as dark too and widen the box.
    const QRect cInk = cDarkBounds(0, 59);
    ASSERT_FALSE(cInk.isEmpty());
    // Left-aligned text starts 12 / 3 = 4 points in.
    EXPECT_GE(cInk.left(), 14);
    EXPECT_LE(cInk.left(), 16);
    EXPECT_LE(cInk.bottom(), 30);
    // Stays -1 if no red pixel is found, which then fails the lower limit below. The right edge of
    // the box is 10 + 80 = 90, and right-aligned text has no inset from it.
    int iRightmostRed = -1;
    for (int iY = 60; iY < 90; ++iY)
        for (int iX = 0; iX < 100; ++iX)
            if (qRed(m_cImage.pixel(iX, iY)) > 200 && qGreen(m_cImage.pixel(iX, iY)) < 100)
                iRightmostRed = std::max(iRightmostRed, iX);
    EXPECT_GE(iRightmostRed, 85);
    EXPECT_LE(iRightmostRed, 90);
}

TEST_F(CQtGraphicsContextTest, TextWrapsInsideTheBoxButStaysWholeOnOneLineWithSingleLineFlag)
{
    // Ten letters without a space, so the wrapped text can only break between letters.
    const std::string strText = "wwwwwwwwww";
    cContext().vDrawText(CDrawRect{0, 0, 30, 60}, "Oxygen", 10, strText, 0x11, kcBlack);
    const QRect cWrapped = cDarkBounds();

    // A second canvas is needed because reading the bounds has ended the drawing on the first. The
    // flags differ only by 0x80, which keeps the text on one line.
    CCanvas cOther;
    cOther.cContext().vDrawText(CDrawRect{0, 0, 30, 60}, "Oxygen", 10, strText, 0x91, kcBlack);
    const QRect cSingle = cOther.cDarkBounds();
    ASSERT_FALSE(cSingle.isEmpty());
    EXPECT_LE(cSingle.height(), 12);
    EXPECT_GT(cWrapped.height(), 2 * cSingle.height());
    // The line is as wide as all its letters: it stands past the box rather than losing any.
    EXPECT_GT(cSingle.width(), 2 * cWrapped.width());
}

TEST(CQtGraphicsContextText, TheGlyphMeasureFramesThePixelsTheTextPaintsAndSaysWhetherItShowsWhole)
{
    struct CCase
    {
        CDrawRect cBox;
        uint32_t ulSize;
        std::string strText;
        int32_t lFlags;
        // False only where wrapping splits a word. Text standing past its box still counts as
        // whole.
        bool bWhole;
    };
    const std::string strLong(20, 'w');
    const std::vector<CCase> vecCases{
        {{0, 30, 100, 40}, 20, "Hello", 0x22, true},
        {{10, 0, 80, 30}, 12, "Left", 0x21, true},
        {{10, 60, 80, 30}, 12, "Right", 0x24, true},
        {{0, 0, 100, 30}, 12, "Top", 0x12, true},
        // Wrapped between characters, it breaks inside the word.
        {{0, 40, 50, 60}, 10, strLong, 0x11, false},
        // On one line it shows whole, standing past its box as its alignment places it.
        {{35, 40, 30, 20}, 12, "Threshold", 0xA2, true},
        {{10, 40, 30, 20}, 12, "Threshold", 0xA1, true},
        {{60, 40, 30, 20}, 12, "Threshold", 0xA4, true},
        // Wrapped between words, every word shows whole, a word wider than the box too.
        {{0, 40, 30, 60}, 10, "ww ww ww", 0x111, true},
        {{35, 20, 30, 60}, 12, "Threshold Gain", 0x112, true},
    };
    for (const CCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.strText + " " + std::to_string(cCase.lFlags));
        CCanvas cCanvas;
        // Measured before drawing, with the same box, size, text and flags as the draw below, so
        // the two can be compared directly.
        const CTextGlyphs cGlyphs =
            cCanvas.cContext().cMeasureTextGlyphs(cCase.cBox, "Oxygen", cCase.ulSize, cCase.strText, cCase.lFlags);
        EXPECT_EQ(cGlyphs.bWhole, cCase.bWhole);
        cCanvas.cContext().vDrawText(cCase.cBox, "Oxygen", cCase.ulSize, cCase.strText, cCase.lFlags, kcBlack);
        const QRect cInk = cCanvas.cDarkBounds();
        ASSERT_FALSE(cInk.isEmpty());
        // The outlines hold the pixels they darken past mid grey, with no more than the smoothed edge around them.
        const CDrawRect& cBounds = cGlyphs.cBounds;
        EXPECT_NEAR(cInk.left(), cBounds.dX, 2.0);
        EXPECT_NEAR(cInk.top(), cBounds.dY, 2.0);
        // right() is the last dark column, so 1 is added to get the edge that the measure speaks
        // of; the bottom is treated the same way.
        EXPECT_NEAR(cInk.right() + 1, cBounds.dX + cBounds.dWidth, 2.0);
        // The bottom is the ink's: below the baseline only where a glyph descends.
        EXPECT_NEAR(cInk.bottom() + 1, cBounds.dY + cBounds.dHeight, 2.0);
        // The comparisons above allow 2 either way. This one is stricter in one direction: the ink
        // may not stand more than 1 outside the measure on any side.
        EXPECT_TRUE(QRectF(cBounds.dX, cBounds.dY, cBounds.dWidth, cBounds.dHeight)
                        .adjusted(-1, -1, 1, 1)
                        .contains(QRectF(cInk)));
    }
    // Spaces paint nothing.
    CCanvas cBlank;
    // Text without ink still counts as whole, as nothing of it is cut or broken, but its frame has
    // no width.
    const CTextGlyphs cNone = cBlank.cContext().cMeasureTextGlyphs(CDrawRect{0, 0, 50, 20}, "Oxygen", 10, "   ", 0x22);
    EXPECT_EQ(cNone.cBounds.dWidth, 0.0);
    EXPECT_TRUE(cNone.bWhole);
}

TEST(CQtGraphicsContextText, TheContextTellsTheLinesItDrawsWithTheirGlyphs)
{
    struct CCase
    {
        CDrawRect cBox;
        uint32_t ulSize;
        std::string strText;
        int32_t lFlags;
        std::vector<std::string> vecLines;
        // Where the glyphs of a single line stand: left, centre or right edge, from the box's left; none: not checked.
        std::optional<double> oAligned;
    };
    // The expected positions come from the boxes: the centre of 35 to 65 is 50, left-aligned text
    // starts at 10 + 12 / 3 = 14, and right-aligned text ends at 60 + 30 = 90.
    const std::vector<CCase> vecCases{
        {{35, 40, 30, 20}, 12, "Threshold", 0xA2, {"Threshold"}, 50.0},
        {{10, 40, 30, 20}, 12, "Threshold", 0xA1, {"Threshold"}, 14.0},
        {{60, 40, 30, 20}, 12, "Threshold", 0xA4, {"Threshold"}, 90.0},
        {{0, 40, 25, 60}, 10, "wwwwww", 0x11, {"ww", "ww", "ww"}, std::nullopt},
        {{35, 20, 30, 60}, 12, "Threshold Gain", 0x112, {"Threshold", "Gain"}, std::nullopt},
        {{0, 0, 100, 40}, 10, "Clip\nThreshold", 0x22, {"Clip", "Threshold"}, std::nullopt},
    };
    for (const CCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.strText + " " + std::to_string(cCase.lFlags));
        CCanvas cCanvas;
        const std::vector<CShownTextLine> vecShown =
            cCanvas.m_pcContext->vecShownTextLines(cCase.cBox, "Oxygen", cCase.ulSize, cCase.strText, cCase.lFlags);
        std::vector<std::string> vecTexts;
        QRectF cAll;
        for (const CShownTextLine& cLine : vecShown)
        {
            vecTexts.push_back(cLine.strText);
            // The union of the lines' frames. The null rectangle it starts from is ignored, so the
            // first line with an area sets it.
            cAll |= QRectF(cLine.cGlyphs.dX, cLine.cGlyphs.dY, cLine.cGlyphs.dWidth, cLine.cGlyphs.dHeight);
        }
        EXPECT_EQ(vecTexts, cCase.vecLines);
        // The lines together are what the measure frames, one below the other.
        const CDrawRect cMeasured =
            cCanvas.cContext()
                .cMeasureTextGlyphs(cCase.cBox, "Oxygen", cCase.ulSize, cCase.strText, cCase.lFlags)
                .cBounds;
        EXPECT_NEAR(cAll.left(), cMeasured.dX, 1e-6);
        EXPECT_NEAR(cAll.top(), cMeasured.dY, 1e-6);
        EXPECT_NEAR(cAll.width(), cMeasured.dWidth, 1e-6);
        EXPECT_NEAR(cAll.height(), cMeasured.dHeight, 1e-6);
        // A line's glyphs may not begin above the bottom of the line before; the small allowance
        // covers floating-point rounding only.
        for (size_t i = 1; i < vecShown.size(); ++i)
            EXPECT_GE(vecShown[i].cGlyphs.dY, vecShown[i - 1].cGlyphs.dY + vecShown[i - 1].cGlyphs.dHeight - 1e-6);
        if (!cCase.oAligned)
            continue;
        // Left is tested first, then right, and centre is what remains, in the same order of
        // preference as eTextAlignment. Flags 0xA4 therefore compare the right edge with 90.
        const double dEdge = (cCase.lFlags & TEXT_LEFT) != 0    ? cAll.left()
                             : (cCase.lFlags & TEXT_RIGHT) != 0 ? cAll.right()
                                                                : cAll.center().x();
        EXPECT_NEAR(dEdge, *cCase.oAligned, 1.5);
    }
}

// Its measure frames the ink it paints.
TEST_F(CQtGraphicsContextTest, RotatedTextAt270ReadsUpwardFromItsAnchorInsideItsMeasure)
{
    const CDrawRect cMeasured =
        cContext().cMeasureRotatedTextGlyphs(CDrawPoint{50, 90}, "Oxygen", 12, "Gain / dB", 270);
    // Moved and turned with its anchor.
    const CDrawRect cLevel = cContext().cMeasureRotatedTextGlyphs(CDrawPoint{10, 20}, "Oxygen", 12, "Gain / dB", 0);
    // At 270 degrees the text stands on end, so its width and height are those of the level text
    // exchanged. The anchors differ, but only sizes are compared, so that does not matter.
    EXPECT_NEAR(cLevel.dWidth, cMeasured.dHeight, 1e-6);
    EXPECT_NEAR(cLevel.dHeight, cMeasured.dWidth, 1e-6);
    EXPECT_TRUE(cContext().cMeasureRotatedTextGlyphs(CDrawPoint{10, 20}, "Oxygen", 12, "", 270).dWidth <= 0.0);
    cContext().vDrawRotatedText(CDrawPoint{50, 90}, "Oxygen", 12, "Gain / dB", kcBlack, 270);
    const QRect cInk = cDarkBounds();
    ASSERT_FALSE(cInk.isEmpty());
    EXPECT_GT(cInk.height(), 3 * cInk.width());
    // The text starts at the anchor, y = 90, and runs up the image, so no ink may lie below it.
    EXPECT_LE(cInk.bottom(), 90);
    EXPECT_GE(cInk.left(), 35);
    EXPECT_LE(cInk.right(), 56);
    EXPECT_LE(cMeasured.dX, cInk.left() + 1.0);
    EXPECT_GE(cMeasured.dX + cMeasured.dWidth, cInk.right());
    EXPECT_LE(cMeasured.dY, cInk.top() + 1.0);
    EXPECT_GE(cMeasured.dY + cMeasured.dHeight, cInk.bottom());
    // The checks above make the measure large enough; these two keep it from being much larger
    // than the ink.
    EXPECT_LT(cMeasured.dHeight, cInk.height() + 4.0);
    EXPECT_LT(cMeasured.dWidth, cInk.width() + 6.0);
}

namespace
{
enum class EClip
{
    None,
    Rect,
    Path
};

// A thick zigzag with round caps in half-transparent red over a grey band, as the context draws it or as
// QPainter strokes it itself.
QImage cZigzag(EClip eClip, bool bThroughContext, double dShift = 0.0)
{
    CCanvas cCanvas;
    // The band goes on straight through the painter before any clip is set. The half-transparent
    // red then crosses both white and grey, so a wrong blend shows on either.
    cCanvas.m_pcPainter->fillRect(QRect(0, 40, 100, 20), QColor(128, 128, 128));
    // Fractional coordinates give the stroke soft edges, which change if it lands a fraction of a
    // pixel off. A shift by a whole number keeps those fractions: 10.3 moved by 12 becomes 22.3.
    const std::vector<CDrawPoint> vecPoints{{10.3 + dShift, 20.6}, {40.5 + dShift, 70.2}, {70.1 + dShift, 30.9}};
    if (bThroughContext)
    {
        CGraphicsContext& cContext = cCanvas.cContext();
        if (eClip == EClip::Rect)
            cContext.vClipToRect(CDrawRect{0, 0, 50, 50});
        if (eClip == EClip::Path)
        {
            cContext.vAddEllipseInRect(CDrawRect{5.5, 5.5, 80, 80});
            cContext.vClipToPath();
        }
        cContext.vSetStrokeColour(CDrawColour{1, 0, 0, 0.5});
        cContext.vSetLineWidth(5);
        cContext.vSetLineCap(ELineCap::Round);
        cContext.vAddLines(vecPoints);
        cContext.vStrokePath();
        return cCanvas.cDone();
    }
    // This is the painter the context was built on, so the direct stroke works with whatever setup
    // the context gave it. Only the drawing calls differ between the two ways.
    QPainter& cPainter = *cCanvas.m_pcPainter;
    if (eClip == EClip::Rect)
        cPainter.setClipRect(QRectF(0, 0, 50, 50));
    if (eClip == EClip::Path)
    {
        QPainterPath cEllipse;
        cEllipse.addEllipse(QRectF(5.5, 5.5, 80, 80));
        cPainter.setClipPath(cEllipse);
    }
    // The pen spells out what the context uses when only colour, width and cap are set. Qt's own
    // default join is a bevel, which would cut the zigzag's corners and break the exact
    // comparison.
    QPen cPen(QColor::fromRgbF(1, 0, 0, 0.5), 5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    cPen.setMiterLimit(5.0);
    QPainterPath cPath;
    cPath.moveTo(vecPoints[0].dX, vecPoints[0].dY);
    for (size_t i = 1; i < vecPoints.size(); ++i)
        cPath.lineTo(vecPoints[i].dX, vecPoints[i].dY);
    cPainter.strokePath(cPath, cPen);
    return cCanvas.cDone();
}
} // namespace

// Thick strokes are drawn again from kept pixels: they must land exactly as the stroke itself would, clipped or
// not, the first time and every time after, wherever the same shape is drawn.
TEST(CQtGraphicsContextKeptDrawing, ThickStrokesLandPixelForPixelAsQPainterStrokesThem)
{
    for (EClip eClip : {EClip::None, EClip::Rect, EClip::Path})
        for (double dShift : {0.0, 12.0})
        {
            // Hundreds tell the clip and the rest the shift: 212 means a path clip with the shape
            // moved 12 to the right.
            SCOPED_TRACE(static_cast<int>(eClip) * 100 + static_cast<int>(dShift));
            const QImage cDirect = cZigzag(eClip, false, dShift);
            // Each call builds a new canvas, so anything the second draw uses again must have been
            // kept outside it. Both results have to equal the direct one, whether a draw makes the
            // pixels or finds them.
            EXPECT_EQ(cZigzag(eClip, true, dShift), cDirect);
            EXPECT_EQ(cZigzag(eClip, true, dShift), cDirect);
        }
}

// Small fills are kept the same way: a half-transparent disc lands as QPainter fills it, every time.
TEST(CQtGraphicsContextKeptDrawing, SmallFillsLandPixelForPixelAsQPainterFillsThem)
{
    auto fnDisc = [](bool bThroughContext)
    {
        CCanvas cCanvas;
        cCanvas.m_pcPainter->fillRect(QRect(0, 40, 100, 20), QColor(128, 128, 128));
        // The fractions give the disc soft edges, and its rows from 25 to 55 cross from white into
        // the grey band.
        const QRectF cDisc(20.3, 25.6, 50.5, 30.2);
        if (bThroughContext)
        {
            cCanvas.cContext().vSetFillColour(CDrawColour{1, 0, 0, 0.5});
            cCanvas.cContext().vAddEllipseInRect(CDrawRect{cDisc.x(), cDisc.y(), cDisc.width(), cDisc.height()});
            cCanvas.cContext().vFillPath();
            return cCanvas.cDone();
        }
        QPainterPath cPath;
        cPath.addEllipse(cDisc);
        cCanvas.m_pcPainter->fillPath(cPath, QColor::fromRgbF(1, 0, 0, 0.5));
        return cCanvas.cDone();
    };
    const QImage cDirect = fnDisc(false);
    EXPECT_EQ(fnDisc(true), cDirect);
    EXPECT_EQ(fnDisc(true), cDirect);
}

// Laid-out texts are kept too, but the colour and the box come from each draw.
TEST(CQtGraphicsContextKeptDrawing, TextDrawnAgainTakesItsOwnColourAndBox)
{
    auto fnDraw = [](const CDrawRect& cBox, const CDrawColour& cColour)
    {
        CCanvas cCanvas;
        cCanvas.cContext().vDrawText(cBox, "Oxygen", 10, "ww ww ww", 0x11, cColour);
        return cCanvas.cDone();
    };
    const QImage cRed = fnDraw(CDrawRect{0, 0, 100, 60}, kcRed);
    const QImage cBlue = fnDraw(CDrawRect{0, 0, 100, 60}, kcBlue);
    int iRed = 0, iBlue = 0;
    for (int iY = 0; iY < 100; ++iY)
        for (int iX = 0; iX < 100; ++iX)
        {
            // White also has red at 255, so low blue is what tells red ink from the background;
            // for the blue text the channels change places.
            iRed += qRed(cRed.pixel(iX, iY)) == 255 && qBlue(cRed.pixel(iX, iY)) < 128 ? 1 : 0;
            iBlue += qBlue(cBlue.pixel(iX, iY)) == 255 && qRed(cBlue.pixel(iX, iY)) < 128 ? 1 : 0;
        }
    EXPECT_GT(iRed, 20);
    // Equal counts mean the same glyphs were painted in both colours. If the second draw had taken
    // over the first one's colour, no blue would be found.
    EXPECT_EQ(iBlue, iRed);

    CCanvas cWide, cNarrow;
    // The same text and size in two widths. It fits on one line in 100 but has to wrap in 30; a
    // layout reused without regard to the box would give both the same height.
    cWide.cContext().vDrawText(CDrawRect{0, 20, 100, 60}, "Oxygen", 10, "ww ww ww", 0x01, kcBlack);
    cNarrow.cContext().vDrawText(CDrawRect{0, 20, 30, 60}, "Oxygen", 10, "ww ww ww", 0x01, kcBlack);
    EXPECT_GT(cNarrow.cDarkBounds().height(), 2 * cWide.cDarkBounds().height());
}

// A scale's ticks and label, drawn again and again from kept pixels, land exactly as drawn, moved by whole pixels
// or not; a drawing reaching out of its bounds is drawn whole. Either way the state it leaves stays in force.
TEST(CQtGraphicsContextKeptDrawing, KeptScalesLandPixelForPixelAsDrawnAndLeaveTheirState)
{
    auto fnScale = [](CGraphicsContext& cContext)
    {
        // Set inside the drawing and not put back, so it must still be in force afterwards even
        // when the scale comes from kept pixels and none of its strokes is made again.
        cContext.vSetStrokeColour(CDrawColour{0.2, 0.4, 0.9, 1});
        for (int i = 0; i < 8; ++i)
        {
            cContext.vMoveTo(20.5, 10.5 + 6 * i);
            cContext.vLineTo(30.5 + (i % 2) * 4, 14.3 + 6 * i);
            cContext.vStrokePath();
        }
        cContext.vDrawText(CDrawRect{36, 20, 30, 12}, "Oxygen", 9, "-10", TEXT_LEFT | TEXT_MIDDLE, kcBlack);
    };
    struct CCase
    {
        CDrawRect cBounds;
        double dShift;
    };
    // The ticks start at x = 20.5 and the label's box ends at 66. The first bounds, x 10 to 80,
    // hold all of it, and the second case repeats them 7 pixels further on. The third bounds begin
    // at x = 25, so the ticks reach out of them.
    for (const CCase& cCase : {CCase{{10, 0, 70, 70}, 0}, CCase{{10, 0, 70, 70}, 7}, CCase{{25, 0, 30, 30}, 0}})
    {
        SCOPED_TRACE(cCase.cBounds.dWidth + cCase.dShift);
        auto fnDraw = [&](bool bKept)
        {
            CCanvas cCanvas;
            cCanvas.m_pcPainter->translate(cCase.dShift, 3);
            CGraphicsContext& cContext = cCanvas.cContext();
            if (bKept)
                cContext.vDrawKept(cCase.cBounds, fnScale);
            else
                fnScale(cContext);
            // This line sets no colour of its own. It matches the direct drawing only if the
            // stroke colour left by the scale came through.
            cContext.vMoveTo(5.5, 80.5);
            cContext.vLineTo(60.5, 80.5);
            cContext.vStrokePath();
            return cCanvas.cDone();
        };
        const QImage cDirect = fnDraw(false);
        EXPECT_EQ(fnDraw(true), cDirect);
        EXPECT_EQ(fnDraw(true), cDirect);
    }
}

// Rounded boxes, their outlines and texts are kept by what they draw: they land as drawn directly (a path already
// begun keeps a drawing from being kept) to within the rounding of blending twice, moved by whole pixels or not.
TEST(CQtGraphicsContextKeptDrawing, KeptBoxesAndTextsLandAsDrawnDirectly)
{
    for (double dShift : {0.0, 7.0, 0.5})
    {
        SCOPED_TRACE(dShift);
        auto fnDraw = [&](bool bKept)
        {
            CCanvas cCanvas;
            cCanvas.m_pcPainter->fillRect(QRect(0, 40, 100, 20), QColor(128, 128, 128));
            cCanvas.m_pcPainter->translate(dShift, 3);
            CGraphicsContext& cContext = cCanvas.cContext();
            // Starting a path paints nothing but keeps the next drawing from being kept, which
            // gives the direct version to compare with. Filling and stroking use the path up, so
            // it is begun anew before every drawing.
            const auto vUnkept = [&]
            {
                if (!bKept)
                    cContext.vMoveTo(0, 0);
            };
            vUnkept();
            vFillRoundedRectRGBA(cContext, CXPRect{10, 10, 80, 70}, 8, 0.2f, 0.4f, 0.9f, 0.5f);
            vUnkept();
            vStrokeRoundedRect(cContext, CXPRect{12, 12, 78, 68}, 6, 1, CXPColour{255, 0, 0, 160});
            vUnkept();
            cContext.vDrawText(CDrawRect{20.25, 30.5, 50, 14}, "Oxygen", 10, "-12.5 dB", TEXT_CENTRE | TEXT_MIDDLE,
                               CDrawColour{0, 0, 0, 0.7});
            return cCanvas.cDone();
        };
        const QImage cDirect = fnDraw(false);
        // The first round may have to make the kept pixels and the second can use them again; both
        // are held to the same limit.
        for (int iRound = 0; iRound < 2; ++iRound)
        {
            const QImage cKept = fnDraw(true);
            int iMostApart = 0;
            for (int iY = 0; iY < cDirect.height(); ++iY)
                for (int iX = 0; iX < cDirect.width(); ++iX)
                {
                    const QRgb ulA = cDirect.pixel(iX, iY), ulB = cKept.pixel(iX, iY);
                    // The largest difference in any colour channel over the whole image, so one
                    // wrong pixel is enough to fail the limit of 1.
                    iMostApart = std::max({iMostApart, std::abs(qRed(ulA) - qRed(ulB)),
                                           std::abs(qGreen(ulA) - qGreen(ulB)), std::abs(qBlue(ulA) - qBlue(ulB))});
                }
            EXPECT_LE(iMostApart, 1);
        }
    }
}

// A turned picture, as a knob turns its cap, is drawn again from kept pixels: it lands as QPainter draws it (to within
// the rounding of blending twice), clipped, at whole pixels or between them, half transparent or not, every time; a
// different turn is a different drawing.
TEST(CQtGraphicsContextKeptDrawing, TurnedPicturesLandAsQPainterDrawsThem)
{
    QImage cCap(20, 20, QImage::Format_ARGB32_Premultiplied);
    cCap.fill(Qt::transparent);
    {
        // The inner block ends this painter before the picture is wrapped in a CQtImage, so
        // painting on it is finished by then.
        QPainter cPainter(&cCap);
        cPainter.setRenderHint(QPainter::Antialiasing);
        cPainter.setBrush(QColor(90, 90, 90));
        cPainter.drawEllipse(QRectF(0.5, 0.5, 19, 19));
        // The white mark near the top makes the cap uneven; a plain disc would look the same at
        // every turn.
        cPainter.fillRect(QRect(9, 2, 2, 6), Qt::white);
    }
    const CQtImage cImage(cCap);
    struct CCase
    {
        double dX;
        double dDegrees;
        double dAlpha;
    };
    // The cases are a whole-pixel place, one half a pixel off, another turn at half opacity, and
    // the first turn again 23 whole pixels to the right, where pixels kept from the first case
    // would fit.
    for (const CCase& cCase : {CCase{40, 30, 1.0}, CCase{40.5, 30, 1.0}, CCase{40, 200, 0.5}, CCase{63, 30, 1.0}})
    {
        SCOPED_TRACE(cCase.dX + cCase.dDegrees + cCase.dAlpha);
        auto fnDraw = [&](bool bThroughContext)
        {
            CCanvas cCanvas;
            QPainter& cPainter = *cCanvas.m_pcPainter;
            cPainter.fillRect(QRect(0, 40, 100, 20), QColor(128, 128, 128));
            // The picture is centred on y = 45, just where the clip ends, so its lower half is cut
            // off. Clip, shift and turn are set on the painter itself, so the context has to
            // respect state that did not come through its own methods.
            cPainter.setClipRect(QRect(0, 0, 100, 45));
            cPainter.translate(cCase.dX, 45);
            cPainter.rotate(cCase.dDegrees);
            if (bThroughContext)
                cCanvas.cContext().vDrawImage(cImage, CDrawRect{-10, -10, 20, 20}, cCase.dAlpha);
            else
            {
                cPainter.setOpacity(cCase.dAlpha);
                cPainter.drawImage(QRectF(-10, -10, 20, 20), cCap, QRectF(cCap.rect()));
            }
            return cCanvas.cDone();
        };
        const QImage cDirect = fnDraw(false);
        for (int iRound = 0; iRound < 2; ++iRound)
        {
            const QImage cKept = fnDraw(true);
            int iMostApart = 0;
            for (int iY = 0; iY < cDirect.height(); ++iY)
                for (int iX = 0; iX < cDirect.width(); ++iX)
                {
                    const QRgb ulA = cDirect.pixel(iX, iY), ulB = cKept.pixel(iX, iY);
                    iMostApart = std::max({iMostApart, std::abs(qRed(ulA) - qRed(ulB)),
                                           std::abs(qGreen(ulA) - qGreen(ulB)), std::abs(qBlue(ulA) - qBlue(ulB))});
                }
            EXPECT_LE(iMostApart, 1);
        }
    }
}

// A kept layer keeps only its ink: the transparent margins go and the offset says where the ink began.
TEST(CQtGraphicsContextKeptDrawing, KeptLayersAreTrimmedToTheirInk)
{
    QImage cLayer(40, 30, QImage::Format_ARGB32_Premultiplied);
    cLayer.fill(Qt::transparent);
    // A layer without ink gives a null image, not one of the full size.
    EXPECT_TRUE(cTrimmedLayer(cLayer).isNull());
    // This pixel is nearly transparent, with alpha 10 of 255, but still counts as ink and so sets
    // the left and top edges.
    cLayer.setPixel(5, 7, qRgba(10, 0, 0, 10));
    cLayer.setPixel(31, 20, qRgba(0, 0, 255, 255));
    const QImage cInk = cTrimmedLayer(cLayer);
    // Both end pixels belong to the ink: columns 5 to 31 make 31 - 5 + 1 = 27, and rows 7 to 20
    // make 14.
    EXPECT_EQ(cInk.size(), QSize(27, 14));
    EXPECT_EQ(cInk.offset(), QPoint(5, 7));
    EXPECT_EQ(cInk.pixel(0, 0), cLayer.pixel(5, 7));
    // Positions in the trimmed image are those of the layer less the offset: (31 - 5, 20 - 7) is
    // (26, 13).
    EXPECT_EQ(cInk.pixel(26, 13), cLayer.pixel(31, 20));
}
