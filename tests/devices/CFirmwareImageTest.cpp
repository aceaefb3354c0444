/*
 * Tests an object that reads a firmware file and hands it out block by block until a null pointer
 * ends the series. The fixture writes a file with a known byte pattern, bOpen takes its path and a
 * block size, and two helpers check what comes next. Each block handed out moves the shared image
 * on, so the helper calls must follow the order of the file.
 */
#include "devices/CFirmwareImage.h"

#include "core/CFileSystemPath.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace
{
class CFirmwareImageTest : public testing::Test
{
protected:
    // A file of ulLength bytes, byte i holding i modulo 251.
    std::wstring strWriteImage(uint32_t ulLength)
    {
        const std::string strPath = strMakeTestFolder("firmware") + "/Rav firmware.bin";
        std::ofstream cFile(strPath, std::ios::binary);
        // 251 does not divide the block sizes used, so a block from the wrong place is noticed:
        // offset 512 starts with 10, offset 256 with 5.
        for (uint32_t i = 0; i < ulLength; ++i)
            cFile.put(static_cast<char>(i % 251));
        return strUtf8ToWide(strPath);
    }

    void vExpectBlock(uint32_t ulOffset, uint32_t ulExpectedLength)
    {
        uint32_t ulLength = 12345;
        const uint8_t* pchBlock = m_cImage.pchGetNextHostDataBlock(ulLength);
        ASSERT_NE(pchBlock, nullptr);
        ASSERT_EQ(ulLength, ulExpectedLength);
        for (uint32_t i = 0; i < ulLength; ++i)
            ASSERT_EQ(pchBlock[i], (ulOffset + i) % 251) << "byte " << i;
    }

    void vExpectNoBlock()
    {
        // The odd start value shows that the length is set to 0 together with the null answer, not
        // left as it was.
        uint32_t ulLength = 12345;
        EXPECT_EQ(m_cImage.pchGetNextHostDataBlock(ulLength), nullptr);
        EXPECT_EQ(ulLength, 0u);
    }

    CFirmwareImage m_cImage;
};
} // namespace

TEST_F(CFirmwareImageTest, ShortLastBlock)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m_cImage.bOpen(strWriteImage(1000), 512));
    EXPECT_EQ(m_cImage.ulGetImageLength(), 1000u);
    EXPECT_EQ(m_cImage.fGetPercentDone(), 0.0f);
    vExpectBlock(0, 512);
    EXPECT_EQ(m_cImage.ulGetNextBlock(), 1u);
    EXPECT_FLOAT_EQ(m_cImage.fGetPercentDone(), 51.2f);
    vExpectBlock(512, 488);
    EXPECT_EQ(m_cImage.ulGetNextBlock(), 2u);
    EXPECT_FLOAT_EQ(m_cImage.fGetPercentDone(), 100.0f);
    vExpectNoBlock();
    vExpectNoBlock();
    EXPECT_EQ(m_cImage.ulGetNextBlock(), 2u);
    const std::string strOutput = testing::internal::GetCapturedStdout();
    // Each request prints a line, the two null answers included, so four follow the opening line.
    EXPECT_EQ(strOutput, "Starting Firmware upgrade\npchGetNextHostDataBlock\npchGetNextHostDataBlock\n"
                         "pchGetNextHostDataBlock\npchGetNextHostDataBlock\n");
}

TEST_F(CFirmwareImageTest, ExactMultipleEndsWithAnEmptyLastBlock)
{
    ASSERT_TRUE(m_cImage.bOpen(strWriteImage(1024), 512));
    vExpectBlock(0, 512);
    EXPECT_FLOAT_EQ(m_cImage.fGetPercentDone(), 50.0f);
    vExpectBlock(512, 512);
    EXPECT_FLOAT_EQ(m_cImage.fGetPercentDone(), 100.0f);
    // A full last block does not end the series. A block of length zero with a non-null pointer
    // follows, and only then null.
    vExpectBlock(1024, 0);
    EXPECT_FLOAT_EQ(m_cImage.fGetPercentDone(), 100.0f);
    vExpectNoBlock();
}

TEST_F(CFirmwareImageTest, EmptyFileHasNoProgress)
{
    ASSERT_TRUE(m_cImage.bOpen(strWriteImage(0), 512));
    // With a length of 0 the percentage must be 0, not the result of dividing by zero.
    EXPECT_EQ(m_cImage.fGetPercentDone(), 0.0f);
    vExpectBlock(0, 0);
    EXPECT_EQ(m_cImage.fGetPercentDone(), 0.0f);
    vExpectNoBlock();
}

TEST_F(CFirmwareImageTest, ReopeningStartsAgain)
{
    ASSERT_TRUE(m_cImage.bOpen(strWriteImage(1000), 512));
    vExpectBlock(0, 512);
    vExpectBlock(512, 488);
    ASSERT_TRUE(m_cImage.bOpen(strWriteImage(700), 256));
    EXPECT_EQ(m_cImage.ulGetNextBlock(), 0u);
    vExpectBlock(0, 256);
    vExpectBlock(256, 256);
    vExpectBlock(512, 188);
    vExpectNoBlock();
}

TEST_F(CFirmwareImageTest, UnreadablePathsLeaveTheImageEmpty)
{
    const std::string strFolder = strMakeTestFolder("firmware-missing");
    for (const std::string& strPath : {strFolder + "/none.bin", strFolder})
    {
        // A good image is opened first, so the checks below show that a failed open discards it.
        // The capture starts afterwards to keep this open's own Starting line out.
        ASSERT_TRUE(m_cImage.bOpen(strWriteImage(1000), 512));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(m_cImage.bOpen(strUtf8ToWide(strPath), 512)) << strPath;
        EXPECT_EQ(testing::internal::GetCapturedStdout().find("Starting"), std::string::npos);
        EXPECT_EQ(m_cImage.ulGetImageLength(), 0u);
        EXPECT_EQ(m_cImage.ulGetNextBlock(), 0u);
        EXPECT_EQ(m_cImage.fGetPercentDone(), 0.0f);
        vExpectNoBlock();
    }
}

TEST_F(CFirmwareImageTest, BlockSizeZeroIsRefused)
{
    EXPECT_FALSE(m_cImage.bOpen(strWriteImage(1000), 0));
    vExpectNoBlock();
}

TEST_F(CFirmwareImageTest, NeverOpenedImageHandsOutNothing)
{
    vExpectNoBlock();
    EXPECT_EQ(m_cImage.fGetPercentDone(), 0.0f);
}

TEST_F(CFirmwareImageTest, WidePathWithNonAsciiCharacters)
{
    const std::string strPath = strMakeTestFolder("firmware-wide") + "/R\xC3\xA4v \xE2\x82\xAC.bin";
    {
        // The inner scope closes the stream, so the bytes are written out before bOpen reads the
        // file.
        std::ofstream cFile(strPath, std::ios::binary);
        cFile << "abc";
    }
    const std::wstring strWide = strUtf8ToWide(strPath);
    // The three UTF-8 bytes must have become one wide character; checking this first separates a
    // conversion error from a failed open.
    ASSERT_NE(strWide.find(L'\u20AC'), std::wstring::npos);
    ASSERT_TRUE(m_cImage.bOpen(strWide, 512));
    EXPECT_EQ(m_cImage.ulGetImageLength(), 3u);
    EXPECT_EQ(m_cImage.strGetPath(), strWide);
}
