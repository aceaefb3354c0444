/*
 * Runs the firmware window through a CFirmwareDialogSlot against a test device that records the
 * loads it is told to start. A small image file is written first; pressing the load button and
 * confirming starts the load, and progress then arrives through the slot, from a second thread in
 * the first test. Completion makes ulRunDialog return 1, while Cancel or closing an idle window
 * makes it return 0. After either end of a load the slot refuses further reports.
 */
#include "dialogs/RavLoadFirmwareWindowController.h"

#include "core/CFileSystemPath.h"
#include "core/CFirmwareDialogSlot.h"
#include "support/CTestDevice.h"
#include "support/TestEnvironment.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressBar>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace
{
// Packed as 1 * 10000000 + 2 * 100000 + 3 * 1000 + 3, one below the image's 10203004.
constexpr uint32_t V1_2_3_3 = 10203003;

// A reversed-bit image header of version 1.2.3.4.
std::wstring strWriteImage()
{
    const std::string strPath = strMakeTestFolder("firmware-window") + "/Rav.bin";
    uint8_t aucHeader[30] = {0x8A, 0x6A, 0xF2, 0x62};
    const uint8_t aucVersion[] = {0x3E, 0xF5, 0xD9, 0x00};
    // The version takes bytes 20 to 23 of the 30; the bytes not set here stay zero from the
    // initialiser.
    std::copy(std::begin(aucVersion), std::end(aucVersion), aucHeader + 20);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is handed out.
    std::ofstream(strPath, std::ios::binary).write(reinterpret_cast<const char*>(aucHeader), sizeof(aucHeader));
    return strUtf8ToWide(strPath);
}

// The window as the application installs it, run through a family's slot.
class RavLoadFirmwareWindowControllerTest : public testing::Test
{
protected:
    RavLoadFirmwareWindowControllerTest() : m_cDevice(nullptr, 1), m_cSlot(EFirmwareHeaderLayout::REVERSED_BITS)
    {
        // Lower than the image's version, so the load goes ahead; the refusal test overrides it.
        m_cDevice.m_ulFirmwareVersion = V1_2_3_3;
    }

    // Presses the load button and confirms, as the user would.
    void vStartLoad(QWidget* pcWindow)
    {
        // Queued first, because the click opens the confirmation box and returns after it is
        // answered. By then the load has started.
        vWhenMessageBoxShown(fnEndMessageBox("OK", nullptr, &m_strConfirm));
        pcFindButton(pcWindow, "Load Firmware")->click();
    }

    CTestDevice m_cDevice;
    CFirmwareDialogSlot m_cSlot;
    QString m_strConfirm;
};
} // namespace

TEST_F(RavLoadFirmwareWindowControllerTest, ProgressFromTheCommunicationsThreadRunsTheBarToTheCompletionMessage)
{
    const std::wstring strPath = strWriteImage();
    std::vector<int> cSeen;
    QString strComplete;
    std::thread cComms;
    vWhenModalShown(
        [&](QWidget* pcWindow)
        {
            auto* pcDialog = qobject_cast<RavLoadFirmwareWindowController*>(pcWindow);
            ASSERT_NE(pcDialog, nullptr);
            EXPECT_EQ(pcDialog->progressBar()->minimum(), 0);
            EXPECT_EQ(pcDialog->progressBar()->maximum(), 10000);
            EXPECT_EQ(pcDialog->progressBar()->value(), 0);
            QObject::connect(pcDialog->progressBar(), &QProgressBar::valueChanged,
                             [&](int iValue) { cSeen.push_back(iValue); });
            vStartLoad(pcWindow);
            EXPECT_EQ(m_cDevice.m_cFirmwareStarts, std::vector<std::wstring>{strPath});
            // The title bar cannot end a running load.
            EXPECT_TRUE(pcDialog->bCloseButtonHidden());
            pcWindow->close();
            EXPECT_TRUE(pcWindow->isVisible());
            // Has to be waiting before the thread starts, since its last report brings up the
            // completion message.
            vWhenMessageBoxShown(fnEndMessageBox("OK", nullptr, &strComplete));
            cComms = std::thread(
                [this]
                {
                    // The bar runs to 10000, so 2500 is a quarter. The first report of 0 equals
                    // the bar's starting value and emits no valueChanged, which is why cSeen
                    // begins with 2500.
                    for (const uint32_t ulValue : {0u, 2500u, 9999u, 10000u})
                        EXPECT_TRUE(m_cSlot.bUpdateProgressBar(ulValue));
                });
        });
    EXPECT_EQ(m_cSlot.ulRunDialog(m_cDevice, strPath), 1u);
    cComms.join();
    EXPECT_EQ(m_strConfirm.toStdString(),
              "Don't touch ANYTHING while firmware is loading. Are you sure you want to continue?");
    EXPECT_EQ(strComplete.toStdString(), "Firmware load complete. Now reboot the device.");
    EXPECT_EQ(cSeen, (std::vector<int>{2500, 9999, 10000}));
    EXPECT_FALSE(m_cSlot.bUpdateProgressBar(10000));
}

TEST_F(RavLoadFirmwareWindowControllerTest, CancelDuringALoadEndsTheWindowAndLaterReportsAreDropped)
{
    const std::wstring strPath = strWriteImage();
    vWhenModalShown(
        [&](QWidget* pcWindow)
        {
            vStartLoad(pcWindow);
            // Unlike close(), which a running load ignores, Cancel ends the window at once.
            pcFindButton(pcWindow, "Cancel")->click();
        });
    EXPECT_EQ(m_cSlot.ulRunDialog(m_cDevice, strPath), 0u);
    EXPECT_FALSE(m_cSlot.bUpdateProgressBar(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RavLoadFirmwareWindowControllerTest, ARefusedImageKeepsTheWindowOpenAndIdle)
{
    // The same version as the image, which is refused.
    m_cDevice.m_ulFirmwareVersion = 10203004;
    QString strRefusal;
    vWhenModalShown(
        [&](QWidget* pcWindow)
        {
            vWhenMessageBoxShown(fnEndMessageBox("OK", nullptr, &strRefusal));
            pcFindButton(pcWindow, "Load Firmware")->click();
            EXPECT_TRUE(pcWindow->isVisible());
            // No load is running after the refusal, so here close() does end the window.
            pcWindow->close();
        });
    EXPECT_EQ(m_cSlot.ulRunDialog(m_cDevice, strWriteImage()), 0u);
    EXPECT_EQ(strRefusal.toStdString(), "Firmware file version invalid. Aborting.");
    EXPECT_TRUE(m_cDevice.m_cFirmwareStarts.empty());
}
