/*
 * Checks how a dialog of check boxes turns a 32-bit restriction word into ticks and back. A table
 * of models drives the first test: each row gives a starting word, the boxes to click and the word
 * OK must return. The second test leaves without OK and expects the starting word untouched. In
 * both, the callback that works the window is queued before ulRunDialog, which blocks until the
 * window ends.
 */
#include "dialogs/LockingOptionsWindowController.h"

#include "devices/DeviceTypeCodes.h"
#include "devices/RestrictionWords.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <gtest/gtest.h>

namespace
{
// Finds a box by object name; a wrong name is reported with that name, but null is still returned
// to the caller.
QCheckBox* pcBox(QWidget* pcWindow, const char* pchOutlet)
{
    auto* pcCheck = pcWindow->findChild<QCheckBox*>(pchOutlet);
    EXPECT_NE(pcCheck, nullptr) << pchOutlet;
    return pcCheck;
}
} // namespace

TEST(LockingOptionsWindowController, BoxesShowTheWordHideWhatTheModelLacksAndOkBuildsIt)
{
    struct Case
    {
        // Chooses the dialog's set of boxes, while the type code below decides which of them the
        // particular model hides.
        ELockingOptionsDialog eDialog;
        uint32_t ulTypeCode;
        uint32_t ulGiven;
        // Clicked before OK.
        std::vector<const char*> cClicks;
        // Boxes that must exist but be invisible, since the lookup itself fails on a missing one.
        std::vector<const char*> cHidden;
        uint32_t ulResult;
    };
    // A click toggles, so it can clear a bit as well as set one. In the 302 row, 0x40010000 loses
    // bit 16 and becomes 0x40000000. In the 501 row, the bits above 16 are dropped, leaving
    // 0x1FFFF, and the click clears bit 13 to give 0x1DFFF.
    const Case acCases[] = {
        {ELockingOptionsDialog::RAV, 201, 0xFFFFFFFF, {}, {}, 0xFFFFFFFF},
        {ELockingOptionsDialog::RAV,
         204,
         0x40000000,
         {"disableEditInputGainsCheck"},
         {"disableEditAESConfigCheck"},
         0x40000001},
        {ELockingOptionsDialog::RAV,
         206,
         0,
         {"disableOpenSaveFilesCheck"},
         {"disableEditAESConfigCheck", "disableSampleRateChangeCheck"},
         0x80000000},
        {ELockingOptionsDialog::MOK,
         302,
         0x40010000,
         {"disableEditInputGEQCheck"},
         {"disableEditAESConfigCheck"},
         0x40000000},
        {ELockingOptionsDialog::PELMO, 401, 0, {"disableViewNetworkOutCheck"}, {}, 0x40000000},
        {ELockingOptionsDialog::TARSK, 501, 0xFFFFFFFF, {"disablePresetStoreCheck"}, {}, 0x1DFFF},
    };
    for (const Case& cCase : acCases)
    {
        // Adds the type code to any failure message, since the rows share the same expectations.
        SCOPED_TRACE(cCase.ulTypeCode);
        const CLockingOptionsRequest cRequest{cCase.eDialog, cCase.ulGiven, cCase.ulTypeCode,
                                              bHasLetteredOutputs(cCase.ulTypeCode)};
        vWhenModalShown(
            [&](QWidget* pcWindow)
            {
                for (const char* pchHidden : cCase.cHidden)
                    EXPECT_FALSE(pcBox(pcWindow, pchHidden)->isVisible());
                // Each box shows its bit of the given word.
                for (const CRestrictionBox& cBox : cGetRestrictionBoxes(cCase.eDialog))
                    EXPECT_EQ(pcBox(pcWindow, cBox.pchOutlet)->isChecked(), (cCase.ulGiven >> cBox.ulBit & 1) != 0)
                        << cBox.pchOutlet;
                // Clicks come after the loop above, which compares the boxes with the word as
                // given and would fail on a toggled one.
                for (const char* pchClick : cCase.cClicks)
                    pcBox(pcWindow, pchClick)->click();
                pcFindButton(pcWindow, "OK")->click();
            });
        EXPECT_EQ(LockingOptionsWindowController::ulRunDialog(cRequest), cCase.ulResult);
    }
}

TEST(LockingOptionsWindowController, CancelAndClosingHandBackTheGivenWord)
{
    // Bits 17 to 31 are set on purpose: the table shows OK dropping them for this dialog. Getting
    // them back unchanged proves that leaving this way returns the given word instead of
    // rebuilding it from the boxes.
    const CLockingOptionsRequest cRequest{ELockingOptionsDialog::TARSK, 0xFFFE0001, 501, false};
    const std::function<void(QWidget*)> afnEnds[] = {
        [](QWidget* pcWindow) { pcFindButton(pcWindow, "Cancel")->click(); },
        [](QWidget* pcWindow) { pcWindow->close(); },
    };
    for (const auto& fnEnd : afnEnds)
    {
        vWhenModalShown(
            [&](QWidget* pcWindow)
            {
                // Changes a box first, so that a word built from the boxes would differ from the
                // given one.
                pcBox(pcWindow, "disableEditOutputGainsCheck")->click();
                fnEnd(pcWindow);
            });
        EXPECT_EQ(LockingOptionsWindowController::ulRunDialog(cRequest), 0xFFFE0001u);
    }
}
