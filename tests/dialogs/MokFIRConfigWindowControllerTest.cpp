/*
 * Tests the window that sets up FIR filters for eight outputs, including loading coefficient
 * files. The fixture writes sample files to a temporary folder and builds a request from the
 * current configuration, the output names and a callback that records what is applied. Clicks
 * change the configuration held by the window, and the callback receives it when OK succeeds. File
 * panels and message boxes open inside those clicks, so their answers must be queued beforehand,
 * in the order they will appear.
 */
#include "dialogs/MokFIRConfigWindowController.h"

#include "core/CCore.h"
#include "support/CTestDevice.h"
#include "support/qt/QtTestHelpers.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
// Coefficients are fixed-point with 24 fraction bits, so 1.0 is 16777216 and 0.5 is 8388608.
constexpr int32_t ONE = 1 << 24;
// These are positions of the mode boxes, not mode numbers: mode 1 ticks box 3, as the refusal test
// shows.
constexpr uint32_t NOT_USED_BOX = 0, TWO_CHANNEL_BOX = 1, FOUR_CHANNEL_BOX = 2, EIGHT_CHANNEL_BOX = 3;

using Step = std::function<void(QWidget*)>;

// Ends a message box by the button of that text; its title and informative text go to pstrText.
Step fnBox(const QString& strButton, QString* pstrText = nullptr)
{
    // Captures the pointer, so the string it points to must outlive the box. The tests pass locals
    // declared before the run.
    return [strButton, pstrText](QWidget* pcWidget)
    {
        QString strText;
        QString strInformative;
        fnEndMessageBox(strButton, &strText, &strInformative)(pcWidget);
        // Joining both texts lets a test search for a message without knowing which of the two
        // parts carries it.
        if (pstrText != nullptr)
            *pstrText = strText + "|" + strInformative;
    };
}

// Clicks by visible text; an unknown text clicks nothing and reports nothing.
void vPress(QWidget& cWindow, const QString& strButton)
{
    for (QPushButton* pcButton : cWindow.findChildren<QPushButton*>())
        if (pcButton->text() == strButton)
            pcButton->click();
}

class MokFIRConfigTest : public testing::Test
{
protected:
    // Runs before each test and rewrites the files, so no test depends on what another left. The
    // link mask 0x30 has bits 4 and 5 set, which are outputs 5 and 6 when counted from one.
    MokFIRConfigTest()
    {
        std::filesystem::create_directories(m_strFolder);
        vWrite("half.csv", "0.5,0.25\n");
        // Neither value exceeds 4 alone, but together they come to 5, and the window is expected
        // to refuse the file for its gain.
        vWrite("loud.txt", "3\n2\n");
        std::string strLong;
        // 300 values are chosen to be too many for 256 taps yet to fit 1024, so one file serves
        // both the refusal and the later success.
        for (int i = 0; i < 300; ++i)
            strLong += "0.001\n";
        vWrite("long.csv", strLong);
        // Outputs 5 and 6 are linked on the device.
        m_cCurrent.m_ucLinkMasks[4] = m_cCurrent.m_ucLinkMasks[5] = 0x30;
    }

    void vWrite(const std::string& strName, const std::string& strText)
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(m_strFolder + "/" + strName) << strText;
    }
    std::string strPath(const std::string& strName) const { return m_strFolder + "/" + strName; }

    // Runs the window through the installed window services, as the device's "FIR Config" button would.
    uint32_t ulRun(std::function<void(MokFIRConfigWindowController&)> fnAct)
    {
        // The configuration is passed by address and the names start blank, to be filled in below.
        // The callback stores what it receives in the fixture, so an empty m_cApplied means
        // nothing was handed over.
        CFIRConfigRequest cRequest{&m_cCurrent,
                                   {},
                                   [this](const CFIRConfiguration& cConfig, const std::array<uint16_t, 8>& cDelays)
                                   {
                                       m_cApplied.push_back(cConfig);
                                       m_cDelays = cDelays;
                                   }};
        // Device channels 0 to 3 come before the outputs, so output 0 takes the name of channel 4
        // and output 7 that of channel 11.
        for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
            cRequest.cOutputNames[ulOutput] = m_cDevice.strGetChannelName(ulOutput + 4).m_strString;
        vWhenModalShown(
            [fnAct](QWidget* pcWindow)
            {
                auto* pcDialog = qobject_cast<MokFIRConfigWindowController*>(pcWindow);
                ASSERT_NE(pcDialog, nullptr);
                fnAct(*pcDialog);
            });
        return cWindowServices().ulRunFIRConfig(cRequest);
    }

    std::string m_strFolder = testing::TempDir() + "fir-config-window";
    CCore m_cCore;
    // Built with the address of m_cCore, so it must stay declared after it: members are
    // constructed in declaration order and destroyed in reverse.
    CTestDevice m_cDevice{&m_cCore, 5};
    CFIRConfiguration m_cCurrent;
    std::vector<CFIRConfiguration> m_cApplied;
    std::array<uint16_t, 8> m_cDelays{};
};
} // namespace

TEST_F(MokFIRConfigTest, LinkedOutputsLoadTogetherAndOkHandsTheSetUpOver)
{
    m_cCurrent.m_ulFlags = 0x2; // every FIR filter locked
    EXPECT_EQ(ulRun(
                  [this](MokFIRConfigWindowController& cDialog)
                  {
                      const QString strFirstOutput = QString::fromStdString(m_cDevice.strGetChannelName(4).m_strString);
                      bool bNamed = false;
                      // Searches the labels for the name, as the window offers no accessor for it.
                      for (QLabel* pcLabel : cDialog.findChildren<QLabel*>())
                          bNamed = bNamed || pcLabel->text() == strFirstOutput;
                      EXPECT_TRUE(bNamed) << "outputs are named after device channels 4 to 11";
                      EXPECT_FALSE(cDialog.pcGetLoadButton(4)->isEnabled());
                      cDialog.pcGetEnableCheck(4)->click(); // mode 0: the box snaps back
                      EXPECT_FALSE(cDialog.pcGetEnableCheck(4)->isChecked());
                      cDialog.pcGetModeCheck(FOUR_CHANNEL_BOX)->click(); // from mode 0: no question
                      // Delay compensation was not asked for; choosing a mode from mode 0 turns it
                      // on.
                      EXPECT_TRUE(cDialog.pcGetDelayCompCheck()->isChecked());
                      EXPECT_FALSE(cDialog.pcGetModeCheck(NOT_USED_BOX)->isChecked());
                      // Just one panel is queued, though two linked outputs get the file.
                      vWhenModalShown(fnEndFilePanel(strPath("half.csv")));
                      cDialog.pcGetEnableCheck(4)->click(); // the panel opens once for 5 and 6
                      for (uint32_t ulOutput : {4u, 5u})
                      {
                          EXPECT_TRUE(cDialog.pcGetEnableCheck(ulOutput)->isChecked());
                          EXPECT_TRUE(cDialog.pcGetLoadedCheck(ulOutput)->isChecked());
                          EXPECT_FALSE(cDialog.pcGetLoadedCheck(ulOutput)->isEnabled());
                          EXPECT_EQ(cDialog.pcGetFileNameText(ulOutput)->text(), "half.csv");
                      }
                      // Starting from on, three clicks go off, on and off again. The flags must
                      // end at 0x2, so switching this bit leaves the lock bit given at the start
                      // alone.
                      cDialog.pcGetDelayCompCheck()->click();
                      cDialog.pcGetDelayCompCheck()->click();
                      cDialog.pcGetDelayCompCheck()->click(); // off: only its own bit goes
                      vPress(cDialog, "OK");
                  }),
              1u);
    ASSERT_EQ(m_cApplied.size(), 1u);
    const CFIRConfiguration& cApplied = m_cApplied[0];
    EXPECT_EQ(cApplied.m_ucMode, 2);
    // Bits 4 and 5, the linked pair, although only output index 4 was clicked.
    EXPECT_EQ(cApplied.m_ucUsedChannels, 0x30);
    EXPECT_EQ(cApplied.m_ucLoadedChannels, 0x30);
    EXPECT_EQ(cApplied.m_ulFlags, 0x2u);
    // The file's first value, 0.5, as fixed-point: 0.5 × 16777216 = 8388608.
    EXPECT_EQ(cApplied.m_cCoefficients[5][0], ONE / 2);
    EXPECT_EQ(cApplied.m_cCoefficients[5], cApplied.m_cCoefficients[4]);
    EXPECT_EQ(cApplied.m_cFileNames[5], "half.csv");
    // The delays must be the ones the applied configuration computes for itself, so the two
    // arguments of the callback agree.
    EXPECT_EQ(m_cDelays, cApplied.cComputeDelayCompensation());
}

TEST_F(MokFIRConfigTest, RefusalsChangeNothing)
{
    // Starts with output 1 in use and loaded, so there is something to lose: a mode change now
    // raises the erase question, which mode 0 does not.
    m_cCurrent.m_ucMode = 1;
    m_cCurrent.m_ucUsedChannels = m_cCurrent.m_ucLoadedChannels = 0x01;
    m_cCurrent.m_cCoefficients[0][0] = ONE;
    m_cCurrent.m_cFileNames[0] = "old.csv";
    QString strLong, strLoud, strErase, strNotLoaded, strTooMany;
    EXPECT_EQ(ulRun(
                  [&](MokFIRConfigWindowController& cDialog)
                  {
                      // One click opens two modals in turn, first the file panel and then the
                      // refusal, so both answers are queued together.
                      vWhenModalsShown({fnEndFilePanel(strPath("long.csv")), fnBox("OK", &strLong)});
                      cDialog.pcGetLoadButton(0)->click(); // 300 values for 256 taps
                      vWhenModalsShown({fnEndFilePanel(strPath("loud.txt")), fnBox("OK", &strLoud)});
                      cDialog.pcGetLoadButton(0)->click(); // gain above 4
                      // After two refused files the window still holds the configuration it was
                      // given, including the old coefficients and name.
                      EXPECT_EQ(cDialog.cGetConfiguration(), m_cCurrent);
                      EXPECT_EQ(cDialog.pcGetFileNameText(0)->text(), "old.csv");

                      vWhenModalShown(fnBox("Cancel", &strErase));
                      cDialog.pcGetModeCheck(TWO_CHANNEL_BOX)->click(); // Cancel keeps mode 1
                      EXPECT_TRUE(cDialog.pcGetModeCheck(EIGHT_CHANNEL_BOX)->isChecked());
                      EXPECT_EQ(cDialog.cGetConfiguration(), m_cCurrent);

                      vWhenModalShown(fnEndFilePanel(""));
                      cDialog.pcGetEnableCheck(1)->click(); // enabled, panel cancelled: not loaded
                      EXPECT_TRUE(cDialog.pcGetEnableCheck(1)->isChecked());
                      EXPECT_FALSE(cDialog.pcGetLoadedCheck(1)->isChecked());
                      // Output 2 is enabled without a file, so OK is answered with a message and
                      // the window stays open.
                      vWhenModalShown(fnBox("OK", &strNotLoaded));
                      vPress(cDialog, "OK");
                      EXPECT_TRUE(cDialog.isVisible());

                      vWhenModalShown(fnBox("Continue"));
                      cDialog.pcGetModeCheck(TWO_CHANNEL_BOX)->click(); // Continue erases
                      // The coefficient set to 1.0 at the start is gone, which shows that Continue
                      // really erased the filters.
                      EXPECT_EQ(cDialog.cGetConfiguration().m_cCoefficients[0][0], 0);
                      vWhenModalShown(fnEndFilePanel(strPath("long.csv"))); // 300 values fit 1024 taps
                      // This click opens the file panel again, so the mode change must also have
                      // cleared the output's enabled state.
                      cDialog.pcGetEnableCheck(0)->click();
                      // Index 299 holds the last of the 300 values. Integer division gives
                      // 16777216 / 1000 = 16777, so the window must drop the fraction as well. The
                      // next tap stays 0.
                      EXPECT_EQ(cDialog.cGetConfiguration().m_cCoefficients[0][299], ONE / 1000);
                      EXPECT_EQ(cDialog.cGetConfiguration().m_cCoefficients[0][300], 0);
                      vWhenModalShown(fnBox("Continue", &strTooMany));
                      // Output 5 brings its linked partner along, so 1 + 2 = 3 channels would be
                      // needed where the mode allows 2. The whole group is refused and the box
                      // returns to unchecked.
                      cDialog.pcGetEnableCheck(4)->click(); // 1 enabled + a group of 2 > 2 channels
                      EXPECT_FALSE(cDialog.pcGetEnableCheck(4)->isChecked());
                      vPress(cDialog, "Cancel");
                  }),
              0u);
    // The texts are compared after the run, once the queued steps have filled the strings.
    EXPECT_TRUE(strLong.contains(FIR_TOO_MANY_TEXT)) << strLong.toStdString();
    EXPECT_TRUE(strLoud.contains(FIR_GAIN_TOO_HIGH_TEXT)) << strLoud.toStdString();
    EXPECT_TRUE(strErase.contains(FIR_ERASE_QUESTION_TEXT)) << strErase.toStdString();
    EXPECT_TRUE(strNotLoaded.contains(FIR_NOT_ALL_LOADED_TEXT)) << strNotLoaded.toStdString();
    EXPECT_TRUE(strTooMany.contains(FIR_TOO_MANY_CHANNELS_TEXT)) << strTooMany.toStdString();
    EXPECT_TRUE(m_cApplied.empty());
}

TEST_F(MokFIRConfigTest, TheWindowButtonIsCancel)
{
    EXPECT_EQ(ulRun(
                  [](MokFIRConfigWindowController& cDialog)
                  {
                      // Changes the mode first, so there is an edit that closing must discard. The
                      // configuration starts in mode 0, so no erase question appears and no answer
                      // has to be queued.
                      cDialog.pcGetModeCheck(EIGHT_CHANNEL_BOX)->click();
                      cDialog.close();
                  }),
              MokFIRConfigWindowController::CLOSED);
    EXPECT_TRUE(m_cApplied.empty());
}
