/*
 * Checks that the preferences dialog shows the values it is given and hands them back when saved.
 * The first two tests drive a dialog that is never run modally: they click its controls, save, and
 * read the preferences back. The last test runs it as a modal sheet, because what counts there is
 * the result left behind when the window goes away.
 */
#include "dialogs/ApplicationPrefsDialogWindowController.h"

#include "shell/SyncSheetWrapper.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <gtest/gtest.h>

namespace
{
// Builds preferences from three numbers and one switch that sets the six flags together.
CAppPreferences cMake(uint32_t ulAutosave, uint32_t ulGoOnline, uint32_t ulDelayUnits, bool bFlags)
{
    CAppPreferences cPreferences;
    cPreferences.m_ulAutosaveTime = ulAutosave;
    cPreferences.m_ulGoOnlineDefault = ulGoOnline;
    cPreferences.m_ulDelayUnits = ulDelayUnits;
    cPreferences.m_ulLoadLastFileOnStartup = bFlags ? 1 : 0;
    cPreferences.m_ulCheckForUpdates = bFlags ? 1 : 0;
    cPreferences.m_bDisplayQasBandwidth = bFlags;
    // This flag and the global mute one run opposite to the other four, so a value saved from the
    // wrong box shows up in the comparison.
    cPreferences.m_bTextBoxesWorkAsFaders = !bFlags;
    cPreferences.m_bShowFIRConfig = bFlags;
    cPreferences.m_bShowGlobalMuteButton = !bFlags;
    return cPreferences;
}
} // namespace

TEST(ApplicationPrefsDialogWindowController, SavingUntouchedShowsAndReturnsEveryField)
{
    struct Case
    {
        CAppPreferences cShown;
        int iComboItem;
        bool bComboEnabled;
        CAppPreferences cSaved;
    };
    // The saved intervals give the list's order: items 0 to 4 stand for 1, 2, 5, 10 and 20. Zero
    // means off, which leaves item 0 selected but the list disabled, so the index alone does not
    // tell 0 from 1.
    const Case acCases[] = {
        {cMake(0, 0, 0, false), 0, false, cMake(0, 0, 0, false)},
        {cMake(1, 1, 1, true), 0, true, cMake(1, 1, 1, true)},
        {cMake(2, 2, 2, false), 1, true, cMake(2, 2, 2, false)},
        {cMake(5, 0, 1, true), 2, true, cMake(5, 0, 1, true)},
        {cMake(10, 1, 0, false), 3, true, cMake(10, 1, 0, false)},
        {cMake(20, 2, 2, true), 4, true, cMake(20, 2, 2, true)},
        // An interval the list does not offer shows its first item and is saved as that; unknown choices and
        // units show and save as their last radio buttons.
        {cMake(7, 9, 9, true), 0, true, cMake(1, 2, 2, true)},
    };
    for (const Case& cCase : acCases)
    {
        // Each case has a different autosave time, so the number is enough to name the one that
        // failed.
        SCOPED_TRACE(cCase.cShown.m_ulAutosaveTime);
        ApplicationPrefsDialogWindowController cDialog(cCase.cShown);
        auto* pcCombo = cDialog.findChild<QComboBox*>();
        ASSERT_NE(pcCombo, nullptr);
        EXPECT_FALSE(pcCombo->isEditable());
        EXPECT_EQ(pcCombo->count(), 5);
        EXPECT_EQ(pcCombo->currentIndex(), cCase.iComboItem);
        EXPECT_EQ(pcCombo->isEnabled(), cCase.bComboEnabled);
        pcFindButton(&cDialog, "Save")->click();
        // A saved dialog answers 1, a cancelled or closed one 0.
        EXPECT_EQ(cDialog.ulGetResult(), 1u);
        const CAppPreferences cSaved = cDialog.cGetAppPrefs();
        EXPECT_EQ(cSaved.m_ulAutosaveTime, cCase.cSaved.m_ulAutosaveTime);
        EXPECT_EQ(cSaved.m_ulGoOnlineDefault, cCase.cSaved.m_ulGoOnlineDefault);
        EXPECT_EQ(cSaved.m_ulDelayUnits, cCase.cSaved.m_ulDelayUnits);
        EXPECT_EQ(cSaved.m_ulLoadLastFileOnStartup, cCase.cSaved.m_ulLoadLastFileOnStartup);
        EXPECT_EQ(cSaved.m_ulCheckForUpdates, cCase.cSaved.m_ulCheckForUpdates);
        EXPECT_EQ(cSaved.m_bDisplayQasBandwidth, cCase.cSaved.m_bDisplayQasBandwidth);
        EXPECT_EQ(cSaved.m_bTextBoxesWorkAsFaders, cCase.cSaved.m_bTextBoxesWorkAsFaders);
        EXPECT_EQ(cSaved.m_bShowFIRConfig, cCase.cSaved.m_bShowFIRConfig);
        EXPECT_EQ(cSaved.m_bShowGlobalMuteButton, cCase.cSaved.m_bShowGlobalMuteButton);
    }
}

TEST(ApplicationPrefsDialogWindowController, TheAutosaveBoxEnablesTheListAndOffSavesZero)
{
    // Autosave starts off, so the click below ticks the box and must wake the list.
    ApplicationPrefsDialogWindowController cDialog(cMake(0, 0, 0, false));
    auto* pcCombo = cDialog.findChild<QComboBox*>();
    QAbstractButton* pcAutosave = pcFindButton(&cDialog, "Save the document automatically every");
    pcAutosave->click();
    EXPECT_TRUE(pcCombo->isEnabled());
    // Item 3 stands for 10, the interval expected after saving.
    pcCombo->setCurrentIndex(3);
    pcFindButton(&cDialog, "Feet")->click();
    pcFindButton(&cDialog, "Send the document's settings to the devices")->click();
    // Calls the save step directly instead of clicking the button; the preferences are read only
    // after it.
    cDialog.savePressed();
    EXPECT_EQ(cDialog.cGetAppPrefs().m_ulAutosaveTime, 10u);
    EXPECT_EQ(cDialog.cGetAppPrefs().m_ulDelayUnits, 2u);
    EXPECT_EQ(cDialog.cGetAppPrefs().m_ulGoOnlineDefault, 1u);

    // The opposite way round: 5 opens with the box ticked, so one click turns autosave off. The
    // list's selection no longer counts, and 0 is saved.
    ApplicationPrefsDialogWindowController cOff(cMake(5, 0, 0, false));
    pcFindButton(&cOff, "Save the document automatically every")->click();
    EXPECT_FALSE(cOff.findChild<QComboBox*>()->isEnabled());
    cOff.savePressed();
    EXPECT_EQ(cOff.cGetAppPrefs().m_ulAutosaveTime, 0u);
}

TEST(ApplicationPrefsDialogWindowController, CancellingOrClosingTheWindowAnswersCancelled)
{
    const std::function<void(QWidget*)> afnEnd[] = {[](QWidget* pcDialog)
                                                    { pcFindButton(pcDialog, "Cancel")->click(); },
                                                    [](QWidget* pcDialog) { pcDialog->close(); }};
    for (const auto& fnEnd : afnEnd)
    {
        ApplicationPrefsDialogWindowController cDialog(cMake(5, 0, 0, false));
        // The handler has to be set up first, since running the sheet does not return until the
        // dialog ends.
        vWhenModalShown(
            [&](QWidget* pcDialog)
            {
                // Unticks autosave before leaving, so both endings are tried on a dialog with an
                // unsaved edit.
                pcFindButton(pcDialog, "Save the document automatically every")->click();
                fnEnd(pcDialog);
            });
        SyncSheetWrapper::iRunModalSheet(cDialog);
        EXPECT_EQ(cDialog.ulGetResult(), 0u);
    }
}
