/*
 * Plays a user's mouse, keyboard and dialog input into the editor of a simulated unit and checks
 * both ends: the value the program holds and what the unit received or stored. Edits reach the
 * unit through the event loop, so each result is awaited with a condition instead of being read
 * straight after a click. Handlers for modal windows are set before the click that opens them. The
 * record of received messages is cleared before an edit, so that an older message can't satisfy
 * the wait that follows.
 */
#include "ShellUnitTypes.h"
#include "UnitShellFixture.h"
#include "controls/CButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CHulPresetControl.h"
#include "controls/CTextControl.h"
#include "core/CoreMethods.h"
#include "devices/CommsMessageIDs.h"
#include "devices/hul/CHulDevice.h"
#include "devsim/CSimHulUnit.h"
#include "panels/CSystemSnapshotPanel.h"
#include "panels/hul/CHulControlPanel.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// A four-output Hul unit at 48000 Hz on loopback, found by the running program and opened from the sidebar as a
// user would.
class HulControlPanelShellTest : public CFamilyUnitShellFixture<CHulDevice, CSimHulUnit>
{
protected:
    HulControlPanelShellTest() : CFamilyUnitShellFixture(HUL_TYPE) {}

    void vPrepareUnit(CSimUnit& cUnit) override
    {
        // The tests' channel numbers rest on the two inputs of this model: channels 0 and 1 are
        // inputs, and output 1 is channel 2.
        cUnit.vSetDeviceInfo(CSimHulUnit::achDeviceInfo("Hul Hall", {2, 0, 0, 0, 0, 7}, 10203004, 48000));
    }
};
} // namespace

TEST_F(HulControlPanelShellTest, TheEditorOpensByDoubleClickEditsTheUnitWithUndoAndRenamesAPreset)
{
    CHulDevice& cDevice = *pcDevice();
    CHulControlPanel& cPanel = cDevice.cGetPanel();
    QWidget* pcView = pcOpenEditorFromSidebar(cDevice);
    ASSERT_NE(pcView, nullptr);
    QWidget& cView = *pcView;

    // Every tab shows its page; at 48000 Hz the DEQ tab is there.
    for (const auto& [pcTab, ulPage] : {std::pair{cPanel.m_pcEQTab, CHulControlPanel::PAGE_EQ},
                                        std::pair{cPanel.m_pcDEQTab, CHulControlPanel::PAGE_DEQ},
                                        std::pair{cPanel.m_pcMixerTab, CHulControlPanel::PAGE_MIXER}})
    {
        ASSERT_TRUE(pcTab->bIsVisible()) << ulPage;
        vClick(cView, cMiddle(pcTab->m_cRect));
        ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.ulGetCurrentPage() == ulPage; })) << ulPage;
    }

    // Output 1's fader moved with the mouse on the mixer page reaches the unit.
    CFaderControl& cFader = *cPanel.m_acStrips[2].pcFader;
    // The loop above ends on the mixer tab, so the fader's page is already showing. With another
    // tab last, this check would fail.
    ASSERT_TRUE(cFader.bIsVisible());
    const int32_t lGainBefore = lValue(cFader.m_cBinding);
    m_cFleet.cUnit(0).vClearReceived();
    // A quarter of the way down the fader: with top 100 and bottom 300 this is 100 + 200 / 4 =
    // 150, and the drag ends at 210. The test asks only that the gain differs afterwards, not for
    // a certain value.
    const QPoint cKnob(cMiddle(cFader.m_cRect).x(),
                       cFader.m_cRect.top + (cFader.m_cRect.bottom - cFader.m_cRect.top) / 4);
    vMouse(cView, QEvent::MouseMove, cKnob, Qt::NoButton);
    vMouse(cView, QEvent::MouseButtonPress, cKnob, Qt::LeftButton);
    vMouse(cView, QEvent::MouseMove, cKnob + QPoint(0, 60), Qt::LeftButton);
    // The button is already up when a release is reported, hence no button here although the moves
    // before it hold the left one.
    vMouse(cView, QEvent::MouseButtonRelease, cKnob + QPoint(0, 60), Qt::NoButton);
    ASSERT_TRUE(bProcessEventsUntil([this] { return bUnitReceived(2, CHulDevice::OBJECT_GAIN) && bIdle(); }));
    EXPECT_NE(lValue(cFader.m_cBinding), lGainBefore);

    // Input A's second EQ band, its gain typed on the EQ page, reaches the unit; undo takes it back.
    vClick(cView, cMiddle(cPanel.m_pcEQTab->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.ulGetCurrentPage() == CHulControlPanel::PAGE_EQ; }));
    CTextControl& cBandGain = *cPanel.m_acEQ[0].vecBands[1].pcGain;
    ASSERT_TRUE(cBandGain.bIsVisible());
    const int32_t lBandBefore = lValue(cBandGain.m_cBinding);
    // Were the band already at -600, the wait below could not tell the typed value from the old
    // one, and undo would have nothing to show.
    ASSERT_NE(lBandBefore, -600);
    m_cFleet.cUnit(0).vClearReceived();
    const QPoint cField = cMiddle(cBandGain.m_cRect);
    vMouse(cView, QEvent::MouseMove, cField, Qt::NoButton);
    vDoubleClick(cView, cField);
    // Gains are held in hundredths of the number typed, so "-6" becomes -600.
    vTypeIntoField(cView, "-6");
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        { return lValue(cBandGain.m_cBinding) == -600 && bUnitReceived(0, CHulDevice::OBJECT_FILTER) && bIdle(); }));
    // The edit has already sent a filter message. Without clearing it, the wait after undo would
    // pass even if undo changed the program's value and sent the unit nothing.
    m_cFleet.cUnit(0).vClearReceived();
    vClickToolbar(CORE_METHOD_UNDO);
    ASSERT_TRUE(bProcessEventsUntil(
        [&] {
            return lValue(cBandGain.m_cBinding) == lBandBefore && bUnitReceived(0, CHulDevice::OBJECT_FILTER) &&
                   bIdle();
        }));

    // The mixer page's list: the third row picked, stored, then renamed through "Rename" and the list's editor.
    vClick(cView, cMiddle(cPanel.m_pcMixerTab->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return cPanel.ulGetCurrentPage() == CHulControlPanel::PAGE_MIXER; }));
    CHulPresetControl& cList = *cPanel.m_pcPresetList;
    // Rows count from 0, as the selected preset does: row 2 is the third row and gives a selection
    // of 2.
    const CXPRect cRow = cList.cCalcRowRect(2);
    vClick(cView, QPoint(cRow.left + 40, (cRow.top + cRow.bottom) / 2));
    // The selection has to be in place before "Store" and "Rename" are clicked, as the name is
    // later looked for at this same index.
    ASSERT_TRUE(bProcessEventsUntil([&] { return cDevice.m_ulSelectedPreset == 2; }));
    vClick(cView, cMiddle(cPanel.m_pcStoreButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(STORE_PRESET) && bIdle(); }));
    m_cFleet.cUnit(0).vClearReceived();
    vClick(cView, cMiddle(cPanel.m_pcRenameButton->m_cRect));
    vTypeIntoField(cView, "Evening");
    ASSERT_TRUE(bProcessEventsUntil([&] { return bUnitWasAsked(SET_PRESET_NAME) && bIdle(); }));
    EXPECT_EQ(cList.strGetPresetName(2), CXPString("Evening"));
}

TEST_F(HulControlPanelShellTest, ShiftOnTheSavePresetIconLocksTheChosenOutputsOwnGainAndDelay)
{
    CHulDevice& cDevice = *pcDevice();
    CHulControlPanel& cPanel = cDevice.cGetPanel();
    QWidget* pcView = pcOpenEditorFromSidebar(cDevice);
    ASSERT_NE(pcView, nullptr);
    QWidget& cView = *pcView;
    ASSERT_TRUE(bProcessEventsUntil([this] { return bIdle(); }));
    // Output 1 of the two-input model is channel 2; channel 4 is its output 3.
    const auto fnLocks = [&cDevice](uint32_t ulChannel)
    {
        // One hold of the mutex covers both reads, so the pair belongs to one moment. It is
        // released on return, before the waits that call this go back to processing events.
        CDeviceLock cLock(cDevice.m_cMutex);
        return std::pair{cDevice.m_cProcObjs.m_acChannelGain[ulChannel].ucGetLockByte(),
                         cDevice.m_cProcObjs.m_acDelay[ulChannel].ucGetLockByte()};
    };

    // Each output its own group, set through the linking window: the locks go to the selected output alone.
    vWhenModalShown(
        [](QWidget* pcWindow)
        {
            pcFindButton(pcWindow, "Reset Outputs")->click();
            pcFindButton(pcWindow, "OK")->click();
        });
    vClick(cView, cMiddle(cPanel.m_pcLinkingButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil(
        [&]
        {
            CDeviceLock cLock(cDevice.m_cMutex);
            // The masks have the outputs from NUM_INPUTS on, with one bit for each output. 0x1 in
            // the first entry means output 1 is grouped with itself alone; outputs 2 and 3 linked
            // together would each hold 0x6.
            return cDevice.m_cMemoryInfo.ucLinkMasks[HulDeviceMemoryInfo::NUM_INPUTS] == 0x1;
        }));
    ASSERT_TRUE(bProcessEventsUntil([this] { return bIdle(); }));

    // With Shift held the locked-preset window locks output 1's gain and delay, then the file is saved.
    const std::string strFile = strMakeTestFolder("hullocked") + "/Hall.wemlpre";
    vWhenModalsShown({[](QWidget* pcDialog)
                      {
                          auto* pcGain = pcDialog->findChild<QCheckBox*>("lockGainButton");
                          auto* pcDelay = pcDialog->findChild<QCheckBox*>("lockDelayButton");
                          auto* pcPassword = pcDialog->findChild<QLineEdit*>("passwordTextField");
                          // A failed assertion leaves only this handler, not the test. It still
                          // keeps the null pointers from being used below.
                          ASSERT_TRUE(pcGain != nullptr && pcDelay != nullptr && pcPassword != nullptr);
                          pcGain->click();
                          pcDelay->click();
                          pcPassword->setText("opera");
                          pcFindButton(pcDialog, "Save")->click();
                      },
                      fnEndFilePanel(strFile)});
    vClick(cView, cMiddle(cPanel.m_pcSavePresetFileButton->m_cRect), Qt::ShiftModifier);
    ASSERT_TRUE(bProcessEventsUntil([&] { return std::filesystem::exists(strFile); }));
    // Saving puts the locks in the file and leaves the device as it was. This makes the next step
    // meaningful: locks seen after opening can only have come from the file.
    EXPECT_EQ(fnLocks(2), (std::pair<uint8_t, uint8_t>{0, 0}));

    // Opened without Shift the file brings the locks to output 1 and to no other channel.
    vWhenModalShown(fnEndFilePanel(strFile));
    vClick(cView, cMiddle(cPanel.m_pcOpenPresetFileButton->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return fnLocks(2).first != 0 && bIdle(); }));
    // Inputs are checked too, so a lock landing on a wrong channel is caught. The two expected
    // bytes differ, so gain and delay swapped would also fail.
    for (uint32_t ulChannel = 0; ulChannel < HulProcObjs::NUM_CHANNELS; ++ulChannel)
        EXPECT_EQ(fnLocks(ulChannel),
                  (ulChannel == 2 ? std::pair<uint8_t, uint8_t>{0x01, 0x80} : std::pair<uint8_t, uint8_t>{0, 0}))
            << ulChannel;
}

TEST_F(HulControlPanelShellTest, AGlobalPresetNumberTypedInTheSnapshotPanelStoresThatPresetOnTheUnit)
{
    vClickToolbar(CORE_METHOD_SHOW_SNAPSHOT_PANEL);
    MainView& cMainView = *cWindow().pcGetMainView();
    ASSERT_TRUE(bProcessEventsUntil([&] { return cMainView.pcGetPanel() == cCore().pcGetSnapshotPanel(); }));
    const CBaseControl* pcGlobalPreset = nullptr;
    // The control is found by the method it is bound to, so the test doesn't depend on its place
    // in the panel.
    for (const CBaseControl* pcControl : cCore().pcGetSnapshotPanel()->cGetControls())
        if (pcControl->m_cBinding.m_lParameter == CORE_METHOD_GLOBAL_PRESET)
            pcGlobalPreset = pcControl;
    ASSERT_NE(pcGlobalPreset, nullptr);
    const CSimHulUnit::CImage cBefore = m_pcUnit->cImage();
    // Place 5 must start empty, or its being present later would prove nothing.
    ASSERT_FALSE(cBefore[5].m_bPresent);

    // "5.7" reads as preset 5, stored at the unit's fifth place once the erase is confirmed.
    QString strQuestion;
    // The handlers run in order: the number's dialog first, then the confirmation, whose text is
    // written to strQuestion. The question is expected even though place 5 is empty.
    vWhenModalsShown({[](QWidget* pcDialog)
                      {
                          auto* pcField = pcDialog->findChild<QLineEdit*>();
                          ASSERT_NE(pcField, nullptr);
                          pcField->setText("5.7");
                          pcFindButton(pcDialog, "OK")->click();
                      },
                      fnEndMessageBox("Continue", nullptr, &strQuestion)});
    vClick(cMainView, cMiddle(pcGlobalPreset->m_cRect));
    ASSERT_TRUE(bProcessEventsUntil([&] { return m_pcUnit->cImage()[5].m_bPresent && bIdle(); }));
    EXPECT_EQ(strQuestion.toStdString(), "This will erase any presets at index 5");
    const CSimHulUnit::CImage cAfter = m_pcUnit->cImage();
    // Places count from 1, so entry 0 is left out. Each place but 5 must be as it was: had "5.7"
    // been rounded to 6, a preset newly present there would fail the check.
    for (uint32_t ulSet = 1; ulSet < cAfter.size(); ++ulSet)
        EXPECT_EQ(cAfter[ulSet].m_bPresent, ulSet == 5 || cBefore[ulSet].m_bPresent) << ulSet;
}
