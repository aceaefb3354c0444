/*
 * Checks image loading and text measuring through cGraphics(). Images come by name from the images
 * folder below the resources folder, where a repeated name gives the same handle, or by full path,
 * where a repeated load gives a new one. A failed load shows as a null handle, so the tests assert
 * on it before they read sizes or pixels. The resources folder is shared state: the test that
 * changes it must set it again before it can leave.
 */
#include "platform/CPlatformServices.h"
#include "platform/qt/CQtFolderServices.h"
#include "platform/qt/CQtPlatform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

TEST(CQtGraphicsServices, ResourceImageLoadsAtItsOwnSize)
{
    const CImageHandle pcImage = cGraphics().pcLoadNamedImage("WarningIcon");
    ASSERT_NE(pcImage, nullptr) << cFolders().strGetResourcesFolder();
    EXPECT_EQ(pcImage->ulGetWidth(), 12u);
    EXPECT_EQ(pcImage->ulGetHeight(), 12u);
    // The corners around the triangle are clear, its body yellow, the mark dark.
    EXPECT_EQ(qAlpha(pcImage->ulGetPixel(0, 0)), 0);
    // Column 3, row 10 is near the lower left of the 12 by 12 image, inside the triangle. High red
    // with low blue tells yellow from white, which is high in both.
    const QRgb ulBody = pcImage->ulGetPixel(3, 10);
    EXPECT_EQ(qAlpha(ulBody), 255);
    EXPECT_GT(qRed(ulBody), 200);
    EXPECT_LT(qBlue(ulBody), 60);
    EXPECT_LT(qGray(pcImage->ulGetPixel(6, 6)), 60);
    // The same name hands out the same image.
    EXPECT_EQ(cGraphics().pcLoadNamedImage("WarningIcon"), pcImage);
    EXPECT_EQ(cGraphics().pcLoadNamedImage("WarningIcon.svg"), pcImage);
}

TEST(CQtGraphicsServices, TheMainWindowsImagesLoadAtTheSizesTheLayoutExpects)
{
    struct CSize
    {
        const char* pchName;
        uint32_t ulWidth;
        uint32_t ulHeight;
    };
    // The toolbar is 60 high: its buttons are 36 high, the online switch wider for its word.
    const CSize acSizes[] = {{"Online", 84, 36},
                             {"Offline", 84, 36},
                             {"FileOpenIcon", 36, 36},
                             {"FileSaveIcon", 36, 36},
                             {"AddDeviceIcon", 36, 36},
                             {"DeleteDeviceIcon", 36, 36},
                             {"AddRackButton", 36, 36},
                             {"DeleteRackButton", 36, 36},
                             {"QovLogoSmall", 36, 36},
                             {"UndoIcon", 36, 36},
                             {"RedoIcon", 36, 36},
                             {"GlobalMuteButtonOn", 36, 36},
                             {"GlobalMuteButtonOff", 36, 36},
                             {"AppSettingsIcon", 36, 36},
                             {"RemoteFileButton", 36, 36},
                             {"MonitorPanelIcon", 36, 36},
                             {"LinkingPanelIcon", 36, 36},
                             {"LinkingPanelIconOn", 36, 36},
                             {"SnapshotIconOff", 36, 36},
                             {"SnapshotIconOn", 36, 36},
                             {"QovLogo", 420, 160},
                             {"KobLogoRack", 60, 24},
                             {"NuvLogoRack", 60, 24}};
    for (const CSize& cSize : acSizes)
    {
        const CImageHandle pcImage = cGraphics().pcLoadNamedImage(cSize.pchName);
        // A null handle ends the test at that name, as it could not be read; a wrong size is
        // reported and the loop goes on.
        ASSERT_NE(pcImage, nullptr) << cSize.pchName;
        EXPECT_EQ(pcImage->ulGetWidth(), cSize.ulWidth) << cSize.pchName;
        EXPECT_EQ(pcImage->ulGetHeight(), cSize.ulHeight) << cSize.pchName;
    }
}

TEST(CQtGraphicsServices, UnknownOrPathLikeNamesFindNothing)
{
    // The names with slashes would lead to a real picture if they were simply joined to a folder,
    // so the name itself must be refused.
    for (const char* pchName : {"NoSuchImage", "", "../images/WarningIcon", "images/WarningIcon", ".hidden"})
        EXPECT_EQ(cGraphics().pcLoadNamedImage(pchName), nullptr) << pchName;
}

TEST(CQtGraphicsServices, ImagesAreLookedUpInTheResourcesFolderInForce)
{
    const QString strFolder = QDir::tempPath() + "/qov-resources";
    ASSERT_TRUE(QDir().mkpath(strFolder + "/images"));
    QImage cBitmap(128, 128, QImage::Format_RGB32);
    cBitmap.fill(qRgb(1, 2, 3));
    // The marked pixel is in the last of 128 rows: an image read upside down would have it in row
    // 0.
    cBitmap.setPixel(5, 127, qRgb(200, 100, 50));
    ASSERT_TRUE(cBitmap.save(strFolder + "/images/Page.bmp"));
    cQtFolderServices().vSetResourcesFolder(strFolder.toStdString());
    const CImageHandle pcPage = cGraphics().pcLoadNamedImage("Page");
    // An earlier test may have loaded this image already; it must still not be found while the new
    // folder is in force.
    EXPECT_EQ(cGraphics().pcLoadNamedImage("WarningIcon"), nullptr);
    // Set before the ASSERT below, which returns on failure and would leave the temporary folder
    // in force for later tests.
    cQtFolderServices().vSetResourcesFolder("");
    ASSERT_NE(pcPage, nullptr);
    EXPECT_EQ(pcPage->ulGetWidth(), 128u);
    // RGB32 carries no transparency, so alpha reads FF; 200, 100 and 50 are C8, 64 and 32 in hex.
    EXPECT_EQ(pcPage->ulGetPixel(5, 127), 0xFFC86432u);
    EXPECT_EQ(pcPage->ulGetPixel(0, 0), 0xFF010203u);
}

TEST(CQtGraphicsServices, ImageFilesAreReadAfreshAndBadFilesRefused)
{
    const QString strFolder = QDir::tempPath();
    QImage cLogo(30, 20, QImage::Format_ARGB32);
    cLogo.fill(qRgba(0, 0, 255, 255));
    ASSERT_TRUE(cLogo.save(strFolder + "/logo.png"));
    const CImageHandle pcLogo = cGraphics().pcLoadImageFile((strFolder + "/logo.png").toStdString());
    ASSERT_NE(pcLogo, nullptr);
    EXPECT_EQ(pcLogo->ulGetWidth(), 30u);
    EXPECT_EQ(pcLogo->ulGetHeight(), 20u);
    EXPECT_NE(cGraphics().pcLoadImageFile((strFolder + "/logo.png").toStdString()), pcLogo);

    // This file exists, so the refusal has to come from its broken content; missing.png covers the
    // file that is not there.
    QFile cJunk(strFolder + "/junk.svg");
    ASSERT_TRUE(cJunk.open(QIODevice::WriteOnly));
    cJunk.write("<svg");
    cJunk.close();
    EXPECT_EQ(cGraphics().pcLoadImageFile((strFolder + "/junk.svg").toStdString()), nullptr);
    EXPECT_EQ(cGraphics().pcLoadImageFile((strFolder + "/missing.png").toStdString()), nullptr);
    EXPECT_EQ(cGraphics().pcLoadImageFile(""), nullptr);
}

TEST(CQtGraphicsServices, TextHeightCountsWholeLines)
{
    CGraphicsServices& cServices = cGraphics();
    const int32_t lOneLine = cServices.lMeasureTextHeight(500, "Oxygen", 10, "Short", 0x21);
    EXPECT_GE(lOneLine, 11);
    EXPECT_LE(lOneLine, 16);
    // Whole lines are added before the height is rounded up.
    const int32_t lTwoLines = cServices.lMeasureTextHeight(500, "Oxygen", 10, "Two\nlines", 0x21);
    // With a line of 11.4, one line rounds up to 12 and two lines, 22.8, to 23, which is 2 * 12 -
    // 1. With a line of exactly 12 the result is 24, the upper bound.
    EXPECT_GE(lTwoLines, 2 * lOneLine - 1);
    EXPECT_LE(lTwoLines, 2 * lOneLine);
    const std::string strLong = "a long description that needs several lines in a narrow box";
    const int32_t lWrapped = cServices.lMeasureTextHeight(60, "Oxygen", 10, strLong, 0x101);
    EXPECT_GE(lWrapped, 3 * lOneLine - 1);
    // Without a width limit the text takes one line.
    EXPECT_EQ(cServices.lMeasureTextHeight(60, "Oxygen", 10, strLong, 0x81), lOneLine);
    // Empty text and a zero width both measure 0, not the height of one line.
    EXPECT_EQ(cServices.lMeasureTextHeight(60, "Oxygen", 10, "", 0x21), 0);
    EXPECT_EQ(cServices.lMeasureTextHeight(0, "Oxygen", 10, strLong, 0x21), 0);
}

TEST(CQtGraphicsServices, BackingScaleOfTheOffscreenScreenIsOne)
{
    EXPECT_EQ(cGraphics().fGetBackingScaleFactor(), 1.0f);
}
