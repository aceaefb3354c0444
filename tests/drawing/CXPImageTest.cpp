/*
 * Checks images looked up by name or by file path: their size, how they draw and how single pixels
 * are read. The fixture sets up scripted services, and a test registers its pictures there before
 * it constructs the images that look them up. Draws go to a recording context, where the test
 * reads them back as calls.
 */
#include "drawing/CXPImage.h"

#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

namespace
{
class CXPImageTest : public testing::Test
{
protected:
    // Declared first, so that it is in place before the context is built and goes after it.
    CScopedScriptedServices m_cServices;
    CRecordingGraphicsContext m_cContext;
};
} // namespace

TEST_F(CXPImageTest, NamedImageReportsItsPixelSizeAndDrawsScaledIntoTheRectangle)
{
    m_cServices.cGraphics().pcAddNamedImage("FaderKnobBlue", 20, 36);
    const CXPImage cImage("FaderKnobBlue");
    EXPECT_EQ(cImage.strGetName(), "FaderKnobBlue");
    EXPECT_EQ(cImage.ulGetWidth(), 20u);
    EXPECT_EQ(cImage.ulGetHeight(), 36u);
    cImage.vDraw(m_cContext, CXPRect{10, 20, 50, 40});
    cImage.vDrawAlpha(m_cContext, CXPRect{0, 0, 20, 36}, 0.3f);
    const std::vector<CRecordedCall> vecDraws = m_cContext.vecCallsNamed("drawImage");
    ASSERT_EQ(vecDraws.size(), 2u);
    // The right and bottom edges 50 and 40 have become a width of 40 and a height of 20; the 1 is
    // full alpha.
    EXPECT_EQ(vecDraws[0].strDescribe(), "drawImage 10 20 40 20 1 \"FaderKnobBlue\"");
    EXPECT_EQ(vecDraws[1].strText, "FaderKnobBlue");
    EXPECT_FLOAT_EQ(static_cast<float>(vecDraws[1].vecNumbers[4]), 0.3f);
}

TEST_F(CXPImageTest, MissingImageMeasuresZeroAndDrawsNothing)
{
    for (const CXPImage& cImage : {CXPImage("NoSuchImage"), CXPImage(static_cast<const char*>(nullptr)), CXPImage(""),
                                   CXPImage(std::wstring(L"/no/such/file.png"))})
    {
        EXPECT_EQ(cImage.ulGetWidth(), 0u);
        EXPECT_EQ(cImage.ulGetHeight(), 0u);
        EXPECT_EQ(cImage.ulGetPixel(0, 1), 0u);
        cImage.vDraw(m_cContext, CXPRect{0, 0, 10, 10});
    }
    EXPECT_TRUE(m_cContext.vecCalls().empty());
}

TEST_F(CXPImageTest, FileImageIsNamedByItsUtf8Path)
{
    // \xC3\xA9 is U+00E9 in UTF-8, so both spellings name one file.
    m_cServices.cGraphics().pcAddImageFile("/tmp/Logo \xC3\xA9.bmp", 128, 128);
    const CXPImage cImage(std::wstring(L"/tmp/Logo \u00e9.bmp"));
    EXPECT_EQ(cImage.strGetName(), "/tmp/Logo \xC3\xA9.bmp");
    EXPECT_EQ(cImage.ulGetWidth(), 128u);
}

TEST_F(CXPImageTest, PixelRowsAreCountedFromTheBottomOfA128RowPicture)
{
    const auto pcImage = m_cServices.cGraphics().pcAddNamedImage("Page", 128, 128);
    pcImage->vSetPixel(3, 127, 0xFF112233);
    pcImage->vSetPixel(3, 0, 0xFF445566);
    pcImage->vSetPixel(127, 64, 0x80ABCDEF);
    const CXPImage cImage("Page");
    // The stored row is 128 less the row asked for: 1 reads 127, 128 reads 0, 64 stays 64.
    EXPECT_EQ(cImage.ulGetPixel(3, 1), 0xFF112233u);
    EXPECT_EQ(cImage.ulGetPixel(3, 128), 0xFF445566u);
    EXPECT_EQ(cImage.ulGetPixel(127, 64), 0x80ABCDEFu);
    // Row 128 lies below the picture, columns past the width and rows above the top hold nothing.
    EXPECT_EQ(cImage.ulGetPixel(3, 0), 0u);
    EXPECT_EQ(cImage.ulGetPixel(128, 64), 0u);
    EXPECT_EQ(cImage.ulGetPixel(3, 129), 0u);
    EXPECT_EQ(cImage.ulGetPixel(UINT32_MAX, UINT32_MAX), 0u);
}

TEST_F(CXPImageTest, PixelsOfASmallerPictureOutsideItsRowsAreZero)
{
    m_cServices.cGraphics().pcAddNamedImage("Small", 4, 4)->vSetPixel(0, 3, 0xFF000001);
    const CXPImage cImage("Small");
    // Counted from 128 here too, not from the height of 4: 125 reads stored row 3, while 1 asks
    // for row 127.
    EXPECT_EQ(cImage.ulGetPixel(0, 125), 0xFF000001u);
    EXPECT_EQ(cImage.ulGetPixel(0, 1), 0u);
}
