/*
 * Takes a CFirmwareLoader from the button press to the end of a load, with image files written by
 * the test, a scripted window for questions and alerts, and a device that records the starts it is
 * asked for. A press checks the signature, then the version, then asks the user, and then starts
 * the device. Progress is reported from another thread and reaches the view through the queue, so
 * tests run the queue before they read the view's steps. The last tests cover CFirmwareDialogSlot,
 * which passes reports on to the loader while its window runs.
 */
#include "core/CFirmwareLoader.h"

#include "core/CFileSystemPath.h"
#include "core/CFirmwareDialogSlot.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"
#include "support/TestEnvironment.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Headers written from the layouts: the reversed-bit layout stores 51 56 4F 46 as 8A 6A F2 62, and the
// version 1.2.3.4 (10203004 = 7C AF 9B 00) as 3E F5 D9 00; the plain layout stores the bytes as they are.
const Bytes REVERSED_SIGNATURE = {0x8A, 0x6A, 0xF2, 0x62};
const Bytes REVERSED_1_2_3_4 = {0x3E, 0xF5, 0xD9, 0x00};
// Ends in 42 where the reversed layout's signature, with its bits turned back, ends in 46. The two
// families thus differ in the signature itself and not just in bit order.
const Bytes PLAIN_SIGNATURE = {0x51, 0x56, 0x4F, 0x42};
const Bytes PLAIN_1_2_3_4 = {0x7C, 0xAF, 0x9B, 0x00};
// The four parts are packed into one decimal number: 1 x 10000000 + 2 x 100000 + 3 x 1000 + 4 =
// 10203004, so versions compare as plain integers.
constexpr uint32_t V1_2_3_3 = 10203003;
constexpr uint32_t V1_2_3_4 = 10203004;

// Compared or matched as whole texts below, so a change of wording in the loader has to be
// repeated here.
const char* const CONFIRM = "Don't touch ANYTHING while firmware is loading. Are you sure you want to continue?";
const char* const BAD_SIGNATURE = "Firmware file does not contain correct signature. Aborting.";
const char* const BAD_VERSION = "Firmware file version invalid. Aborting.";
const char* const COMPLETE = "Firmware load complete. Now reboot the device.";

// Puts the signature at offset 0 and the version at offset 20 of a 30-byte block of zeros. The cut
// to ulLength comes last: with 12 the signature stays and the version is lost.
Bytes cHeader(const Bytes& cSignature, const Bytes& cVersion, size_t ulLength = 30)
{
    Bytes cBytes(30, 0);
    std::copy(cSignature.begin(), cSignature.end(), cBytes.begin());
    std::copy(cVersion.begin(), cVersion.end(), cBytes.begin() + 20);
    cBytes.resize(ulLength);
    return cBytes;
}

// What the window showed, in order: "progress N", "close hidden", "close shown", "complete".
class CRecordingView : public CFirmwareLoader::CView
{
public:
    void vSetProgress(uint32_t ulValue) override { m_cSteps.push_back("progress " + std::to_string(ulValue)); }
    void vSetCloseButtonHidden(bool bHidden) override { m_cSteps.push_back(bHidden ? "close hidden" : "close shown"); }
    void vLoadComplete() override { m_cSteps.push_back("complete"); }

    std::vector<std::string> m_cSteps;
};

class CFirmwareLoaderTest : public testing::Test
{
protected:
    // The device gets no core and ID 1; the loader is handed the device directly.
    CFirmwareLoaderTest() : m_strFolder(strMakeTestFolder("firmware-load")), m_cDevice(nullptr, 1) {}

    std::wstring strWrite(const std::string& strName, const Bytes& cBytes)
    {
        const std::string strPath = m_strFolder + "/" + strName;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(strPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(cBytes.data()), static_cast<std::streamsize>(cBytes.size()));
        return strUtf8ToWide(strPath);
    }
    // Hands over the alerts shown so far and clears them, so that each case of a loop sees its
    // own.
    std::vector<std::string> cAlerts()
    {
        std::vector<std::string> cTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            cTexts.push_back(cAlert.strInformative);
        m_cServices.cWindow().m_cAlerts.clear();
        return cTexts;
    }
    // A loader of a reversed-bit 1.2.3.4 image into a device at 1.2.3.3, started and watched by a view.
    std::shared_ptr<CFirmwareLoader> pcStartedLoad()
    {
        m_cDevice.m_ulFirmwareVersion = V1_2_3_3;
        // Held by a shared pointer because queued steps keep the loader alive after its window has
        // let go of it.
        auto pcLoader = std::make_shared<CFirmwareLoader>(
            m_cDevice, strWrite("Rav.bin", cHeader(REVERSED_SIGNATURE, REVERSED_1_2_3_4)),
            EFirmwareHeaderLayout::REVERSED_BITS);
        pcLoader->vSetView(&m_cView);
        // The answer has to be scripted before the press, which asks the question before it
        // returns.
        m_cServices.cWindow().vAnswerQuestion(CONFIRM, FIRST_BUTTON);
        pcLoader->loadFirmwarePressed();
        return pcLoader;
    }

    std::string m_strFolder;
    CScopedScriptedServices m_cServices;
    CTestDevice m_cDevice;
    CRecordingView m_cView;
};
} // namespace

TEST_F(CFirmwareLoaderTest, HeaderIsCheckedInTheFamilysLayoutBeforeTheUserIsAsked)
{
    struct Case
    {
        const char* pchName;
        Bytes cFile;
        EFirmwareHeaderLayout eLayout;
        uint32_t ulDeviceVersion;
        // The refusal shown, or none when the user is asked and the load starts.
        const char* pchRefusal;
    };
    const EFirmwareHeaderLayout REVERSED = EFirmwareHeaderLayout::REVERSED_BITS;
    const EFirmwareHeaderLayout PLAIN = EFirmwareHeaderLayout::PLAIN;
    // The file must be strictly newer than the device: 10203004 passes against 10203003 but not
    // against itself. A device version of 0 is refused although the file's number is larger. The
    // case with a wrong signature also has device version 0, and its refusal names the signature,
    // which shows that this check comes first.
    const Case acCases[] = {
        {"newer", cHeader(REVERSED_SIGNATURE, REVERSED_1_2_3_4), REVERSED, V1_2_3_3, nullptr},
        {"same", cHeader(REVERSED_SIGNATURE, REVERSED_1_2_3_4), REVERSED, V1_2_3_4, BAD_VERSION},
        {"older", cHeader(REVERSED_SIGNATURE, REVERSED_1_2_3_4), REVERSED, 20000000, BAD_VERSION},
        {"device has no version", cHeader(REVERSED_SIGNATURE, REVERSED_1_2_3_4), REVERSED, 0, BAD_VERSION},
        {"plain image, reversed family", cHeader(PLAIN_SIGNATURE, PLAIN_1_2_3_4), REVERSED, V1_2_3_3, BAD_SIGNATURE},
        {"wrong signature, version unread", cHeader({1, 2, 3, 4}, REVERSED_1_2_3_4), REVERSED, 0, BAD_SIGNATURE},
        {"plain family", cHeader(PLAIN_SIGNATURE, PLAIN_1_2_3_4), PLAIN, V1_2_3_3, nullptr},
        {"reversed image, plain family", cHeader(REVERSED_SIGNATURE, REVERSED_1_2_3_4), PLAIN, V1_2_3_3, BAD_SIGNATURE},
        {"short file, version reads 0", cHeader(REVERSED_SIGNATURE, REVERSED_1_2_3_4, 12), REVERSED, V1_2_3_3,
         BAD_VERSION},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        m_cDevice.m_ulFirmwareVersion = cCase.ulDeviceVersion;
        // The device is shared by the cases, so starts from the one before must not count.
        m_cDevice.m_cFirmwareStarts.clear();
        const std::wstring strPath = strWrite("image.bin", cCase.cFile);
        auto pcLoader = std::make_shared<CFirmwareLoader>(m_cDevice, strPath, cCase.eLayout);
        // An answer is scripted just for the cases that should reach the question; the others must
        // be refused earlier.
        if (cCase.pchRefusal == nullptr)
            m_cServices.cWindow().vAnswerQuestion(CONFIRM, FIRST_BUTTON);
        pcLoader->loadFirmwarePressed();
        if (cCase.pchRefusal == nullptr)
        {
            EXPECT_EQ(cAlerts(), std::vector<std::string>());
            EXPECT_EQ(m_cDevice.m_cFirmwareStarts, std::vector<std::wstring>{strPath});
            EXPECT_TRUE(pcLoader->bIsLoading());
        }
        else
        {
            EXPECT_EQ(cAlerts(), std::vector<std::string>{cCase.pchRefusal});
            EXPECT_TRUE(m_cDevice.m_cFirmwareStarts.empty());
            EXPECT_FALSE(pcLoader->bIsLoading());
        }
    }
}

TEST_F(CFirmwareLoaderTest, CancelARefusedStartOrAnUnreadableFileStartNothing)
{
    m_cDevice.m_ulFirmwareVersion = V1_2_3_3;
    const std::wstring strGood = strWrite("Rav.bin", cHeader(REVERSED_SIGNATURE, REVERSED_1_2_3_4));
    auto pcCancelled = std::make_shared<CFirmwareLoader>(m_cDevice, strGood, EFirmwareHeaderLayout::REVERSED_BITS);
    // An answer other than the first button declines, and the device is not asked to start.
    m_cServices.cWindow().vAnswerQuestion(CONFIRM, FIRST_BUTTON + 1);
    pcCancelled->loadFirmwarePressed();
    EXPECT_TRUE(m_cDevice.m_cFirmwareStarts.empty());

    // The device checks an unreadable file itself and refuses it; the window stays idle.
    m_cDevice.m_bFirmwareStartSucceeds = false;
    auto pcMissing = std::make_shared<CFirmwareLoader>(m_cDevice, strUtf8ToWide(m_strFolder + "/missing.bin"),
                                                       EFirmwareHeaderLayout::REVERSED_BITS);
    pcMissing->vSetView(&m_cView);
    m_cServices.cWindow().vAnswerQuestion(CONFIRM, FIRST_BUTTON);
    pcMissing->loadFirmwarePressed();
    // The one start comes from the second loader, as the cancelled one added none. The missing
    // file therefore got past the header check and was turned down by the device.
    EXPECT_EQ(m_cDevice.m_cFirmwareStarts.size(), 1u);
    EXPECT_FALSE(pcMissing->bIsLoading());
    // The close button is hidden after a successful start and not before, so a refused start
    // leaves the view without a single step.
    EXPECT_TRUE(m_cView.m_cSteps.empty());
}

TEST_F(CFirmwareLoaderTest, ProgressMovesTheBarAndTheEndCompletesTheWindowOnce)
{
    auto pcLoader = pcStartedLoad();
    // A second press while loading asks nothing and starts nothing.
    pcLoader->loadFirmwarePressed();
    EXPECT_EQ(m_cDevice.m_cFirmwareStarts.size(), 1u);

    // Reports come from a thread of their own, as they do from the communications side, so the
    // loader may not touch the view directly and has to queue each step.
    std::thread cComms(
        [&]
        {
            for (const uint32_t ulValue : {0u, 5000u, 9999u})
                EXPECT_TRUE(pcLoader->updateProgressBar(ulValue));
            // The first completion ends the load and is still accepted. The repeat and the later
            // 10050 find no load running and return false, which keeps the completion from being
            // shown twice.
            EXPECT_TRUE(pcLoader->updateProgressBar(CFirmwareLoader::PROGRESS_COMPLETE));
            EXPECT_FALSE(pcLoader->updateProgressBar(CFirmwareLoader::PROGRESS_COMPLETE));
            EXPECT_FALSE(pcLoader->updateProgressBar(10050));
        });
    cComms.join();
    // The loading state ends with the report itself, before the queue runs; the view catches up
    // below.
    EXPECT_FALSE(pcLoader->bIsLoading());
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_cView.m_cSteps, (std::vector<std::string>{"close hidden", "progress 0", "progress 5000",
                                                          "progress 9999", "close shown", "complete"}));
    EXPECT_EQ(cAlerts(), std::vector<std::string>{COMPLETE});
}

TEST_F(CFirmwareLoaderTest, ReportsToAClosedWindowDoNothing)
{
    auto pcLoader = pcStartedLoad();
    EXPECT_TRUE(pcLoader->updateProgressBar(100));
    // The report of 100 is already queued when the view goes away, so the queued step has to look
    // for the view when it runs and not when it was posted.
    pcLoader->vSetView(nullptr);
    EXPECT_TRUE(pcLoader->updateProgressBar(CFirmwareLoader::PROGRESS_COMPLETE));
    // The loader lives on in the queued steps only.
    pcLoader.reset();
    m_cServices.cQueue().ulRunPending();
    // The button was hidden by the press itself, before the queue ran. The queued progress and
    // completion find no view, and the completion alert is left out with them.
    EXPECT_EQ(m_cView.m_cSteps, std::vector<std::string>{"close hidden"});
    EXPECT_TRUE(cAlerts().empty());
}

TEST_F(CFirmwareLoaderTest, FamilySlotForwardsOnlyWhileItsWindowRuns)
{
    CFirmwareDialogSlot cSlot(EFirmwareHeaderLayout::REVERSED_BITS);
    // No window is running yet, so there is no loader to forward to.
    EXPECT_FALSE(cSlot.bUpdateProgressBar(10));
    m_cDevice.m_ulFirmwareVersion = V1_2_3_3;
    const std::wstring strPath = strWrite("Rav.bin", cHeader(REVERSED_SIGNATURE, REVERSED_1_2_3_4));
    // Runs in place of the dialog, with the loader that the slot made for it.
    m_cServices.cWindow().vAnswerFirmwareLoadDialog(
        [&](CFirmwareLoader& cLoader)
        {
            EXPECT_EQ(cLoader.strGetHostFilename(), strPath);
            cLoader.vSetView(&m_cView);
            m_cServices.cWindow().vAnswerQuestion(CONFIRM, FIRST_BUTTON);
            cLoader.loadFirmwarePressed();
            // Reports through the slot and not the loader, which is the path the device side
            // takes.
            std::thread cComms([&] { EXPECT_TRUE(cSlot.bUpdateProgressBar(CFirmwareLoader::PROGRESS_COMPLETE)); });
            cComms.join();
            EXPECT_TRUE(m_cServices.cQueue().bRunUntil(
                [&] { return !m_cView.m_cSteps.empty() && m_cView.m_cSteps.back() == "complete"; }));
            // The view belongs to the fixture, so it is detached before the window closes and the
            // slot lets go of the loader.
            cLoader.vSetView(nullptr);
            return 1u;
        });
    // The 1 returned by the scripted dialog comes back as the result of the slot.
    EXPECT_EQ(cSlot.ulRunDialog(m_cDevice, strPath), 1u);
    // Once the dialog has returned the slot forwards nothing, so a late report is refused.
    EXPECT_FALSE(cSlot.bUpdateProgressBar(CFirmwareLoader::PROGRESS_COMPLETE));
    EXPECT_EQ(cAlerts(), std::vector<std::string>{COMPLETE});
}

TEST_F(CFirmwareLoaderTest, WithoutAnImageTheUserIsToldWhereToPutOneAndNoWindowOpens)
{
    CFirmwareDialogSlot cSlot(EFirmwareHeaderLayout::REVERSED_BITS);
    // No window is scripted: one that opened would fail the test.
    EXPECT_EQ(cSlot.ulRunDialog(m_cDevice, L""), 0u);
    // The folder in the alert follows the application support folder, so the expected text is
    // built from it and not written out.
    const std::string strFolder = cFolders().strGetAppSupportFolder() + "/Firmware";
    EXPECT_EQ(cAlerts(), std::vector<std::string>{"There is no firmware image for this unit. Copy the image into " +
                                                  strFolder + " and start Qov again, then choose Upgrade Firmware."});
}
