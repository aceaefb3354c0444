/*
 * Exercises the locked-preset dialog through its real widgets and then inspects what it leaves in
 * the objects behind it. Each test builds a device, a set of processing objects and their link
 * masks, wraps them in an editor, and queues a callback that works the window while cRunDialog
 * blocks. Lock clicks land in the processing objects through the editor, whereas the password and
 * the saved flag come back in the answer. Because the run is modal, callbacks must be queued
 * before the call that opens the window or message box they serve.
 */
#include "dialogs/LockedPresetWindowController.h"

#include "devices/JuxProcObjs.h"
#include "devices/MokProcObjs.h"
#include "devices/RavProcObjs.h"
#include "devices/jux/JuxDeviceMemoryInfo.h"
#include "devices/mok/MokDeviceMemoryInfo.h"
#include "devices/rav/RavDeviceMemoryInfo.h"
#include "support/CTestDevice.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{
// Looks a child up by its Qt object name, so the names in these tests must match the window's. A
// miss records a non-fatal failure and still returns null, which the callers then dereference.
template <typename T> T* pcNamed(QWidget* pcWindow, const QString& strName)
{
    auto* pcWidget = pcWindow->findChild<T*>(strName);
    EXPECT_NE(pcWidget, nullptr) << strName.toStdString();
    return pcWidget;
}

// Sends one key press per QChar straight to the field, so keyboard focus does not matter. The key
// code is 0 because the character travels in the event's text, and sendEvent delivers it before
// returning.
void vType(QWidget* pcWindow, const QString& strText)
{
    auto* pcField = pcNamed<QLineEdit>(pcWindow, "passwordTextField");
    for (const QChar cChar : strText)
    {
        QKeyEvent cKey(QEvent::KeyPress, 0, Qt::NoModifier, QString(cChar));
        QApplication::sendEvent(pcField, &cKey);
    }
}

// A Rav copy whose first two outputs are linked, the others alone.
struct CRavCopies
{
    // Link masks are stored with the inputs first, so output n sits at NUM_INPUTS + n, and bit n
    // of a mask stands for output n.
    CRavCopies()
    {
        // A mask holding just the output's own bit means it is linked to nothing else: output
        // index 2 gets 1 << 2 = 0x4.
        for (uint32_t ulOutput = 0; ulOutput < RavProcObjs::NUM_OUTPUTS; ++ulOutput)
            cInfo.ucLinkMasks[RavProcObjs::NUM_INPUTS + ulOutput] = static_cast<uint8_t>(1u << ulOutput);
        // Bits 0 and 1 in both masks join the first two outputs. This has to follow the loop,
        // which would otherwise overwrite them with 0x1 and 0x2.
        cInfo.ucLinkMasks[RavProcObjs::NUM_INPUTS + 0] = cInfo.ucLinkMasks[RavProcObjs::NUM_INPUTS + 1] = 0x3;
    }
    RavProcObjs cObjs;
    RavDeviceMemoryInfo cInfo;
};
} // namespace

// The window opens on linked outputs 1 and 2, locks blocks there, then moves to output 3 to show
// that locks stay with their group. Saving is tried first without a password, then with one.
TEST(LockedPresetWindowController, BoxesLockTheSelectedGroupAndSaveHandsBackTheDecomposedPassword)
{
    CTestDevice cDevice(nullptr, 1);
    cDevice.m_ulChannels = 8;
    CRavCopies cCopies;
    CLockedPresetEditor cEditor(cDevice, cCopies.cObjs, cCopies.cInfo);
    QString strEmptyRefusal;
    vWhenModalShown(
        [&](QWidget* pcWindow)
        {
            // Four outputs: buttons 5 to 8 hidden; Rav outputs have 8 bands and neither extra box.
            for (int i = 1; i <= 8; ++i)
                EXPECT_EQ(pcNamed<QAbstractButton>(pcWindow, QString("ch%1Button").arg(i))->isVisible(), i <= 4) << i;
            for (int i = 1; i <= 16; ++i)
                EXPECT_EQ(pcNamed<QAbstractButton>(pcWindow, QString("peq%1Button").arg(i))->isVisible(), i <= 8) << i;
            EXPECT_FALSE(pcNamed<QCheckBox>(pcWindow, "lockAllFIRFilters")->isVisible());
            EXPECT_FALSE(pcNamed<QCheckBox>(pcWindow, "lockBandGainButton")->isVisible());
            // Nothing has clicked this button: it is checked because output 2 is linked to output
            // 1, the group shown at the start.
            EXPECT_TRUE(pcNamed<QAbstractButton>(pcWindow, "ch2Button")->isChecked());

            // One click has to lock the limiters of both linked outputs, which is checked on
            // m_acLimiter[0] and [1] after the run.
            pcNamed<QCheckBox>(pcWindow, "lockLimiterButton")->click();
            pcNamed<QAbstractButton>(pcWindow, "selectEQAllButton")->click();
            EXPECT_TRUE(pcNamed<QAbstractButton>(pcWindow, "peq8Button")->isChecked());
            // Output 3 stands alone and shows its own, unlocked blocks.
            pcNamed<QAbstractButton>(pcWindow, "ch3Button")->click();
            EXPECT_TRUE(pcNamed<QAbstractButton>(pcWindow, "ch3Button")->isChecked());
            EXPECT_FALSE(pcNamed<QAbstractButton>(pcWindow, "ch1Button")->isChecked());
            EXPECT_FALSE(pcNamed<QCheckBox>(pcWindow, "lockLimiterButton")->isChecked());
            // Locks band 2 of output 3 alone, which is m_acOutputEQ[2][1] when counted from zero.
            pcNamed<QAbstractButton>(pcWindow, "peq2Button")->click();

            // Queued before Save is clicked, because that click opens the refusal box and does not
            // return until the box has ended.
            vWhenMessageBoxShown(fnEndMessageBox("OK", nullptr, &strEmptyRefusal));
            pcFindButton(pcWindow, "Save")->click();
            EXPECT_TRUE(pcWindow->isVisible());
            EXPECT_EQ(pcNamed<QLineEdit>(pcWindow, "passwordTextField")->echoMode(), QLineEdit::Password);
            // The last letter is typed as the single code point U+00E9, so that the decomposition
            // can be seen in the answer.
            vType(pcWindow, QString::fromUtf8("caf\u00e9"));
            pcFindButton(pcWindow, "Save")->click();
        });
    const CLockedPresetAnswer cAnswer = LockedPresetWindowController::cRunDialog(cEditor);
    EXPECT_TRUE(cAnswer.bSaved);
    // U+00E9 comes back as a plain e followed by the combining accent U+0301, whose UTF-8 bytes
    // are CC 81. Four typed characters thus become six bytes.
    EXPECT_EQ(cAnswer.strPassword, "cafe\xcc\x81");
    EXPECT_EQ(strEmptyRefusal.toStdString(), "Must enter password to save a locked file");
    EXPECT_EQ(cCopies.cObjs.m_acLimiter[0].ucGetLockByte(), 0x80);
    EXPECT_EQ(cCopies.cObjs.m_acLimiter[1].ucGetLockByte(), 0x80);
    EXPECT_EQ(cCopies.cObjs.m_acLimiter[2].ucGetLockByte(), 0);
    // Band 8 of output 2 was locked by the select-all click made on the group, before output 3 was
    // chosen.
    EXPECT_EQ(cCopies.cObjs.m_acOutputEQ[1][7].ucGetLockByte(), 0x80);
    EXPECT_EQ(cCopies.cObjs.m_acOutputEQ[2][1].ucGetLockByte(), 0x80);
    // The neighbouring band stays at 0, so the click on band 2 did not spread across output 3.
    EXPECT_EQ(cCopies.cObjs.m_acOutputEQ[2][0].ucGetLockByte(), 0);
}

TEST(LockedPresetWindowController, MuteWarnsWhenTurnedOnAndCancelOrCloseSaveNothing)
{
    CTestDevice cDevice(nullptr, 1);
    MokProcObjs cObjs;
    MokDeviceMemoryInfo cInfo;
    for (uint32_t ulOutput = 0; ulOutput < MokProcObjs::NUM_OUTPUTS; ++ulOutput)
        cInfo.ucLinkMasks[MokProcObjs::NUM_INPUTS + ulOutput] = static_cast<uint8_t>(1u << ulOutput);
    // Both rounds share this editor and its objects, so a lock set in the first would carry into
    // the second unless it is cleared at the end of the loop.
    CLockedPresetEditor cEditor(cDevice, cObjs, cInfo);
    // The two ways of leaving without saving, each run against the same expectations.
    const std::function<void(QWidget*)> afnEnds[] = {
        [](QWidget* pcWindow) { pcFindButton(pcWindow, "Cancel")->click(); },
        [](QWidget* pcWindow) { pcWindow->close(); },
    };
    for (const auto& fnEnd : afnEnds)
    {
        // Declared inside the loop so that it starts empty, which makes the second round prove
        // that the warning appears again.
        QString strWarning;
        vWhenModalShown(
            [&](QWidget* pcWindow)
            {
                EXPECT_TRUE(pcNamed<QAbstractButton>(pcWindow, "peq16Button")->isVisible());
                EXPECT_TRUE(pcNamed<QCheckBox>(pcWindow, "lockAllFIRFilters")->isVisible());
                auto* pcMute = pcNamed<QCheckBox>(pcWindow, "lockMuteButton");
                vWhenMessageBoxShown(fnEndMessageBox("OK", nullptr, &strWarning));
                pcMute->click();
                // The objects are read while the window is still up, so the lock bit 0x2 must
                // follow the box at once and not wait for Save.
                EXPECT_EQ(cObjs.m_acChannelGain[MokProcObjs::NUM_INPUTS].ucGetLockByte() & 0x2,
                          pcMute->isChecked() ? 2 : 0);
                // A password is entered so that the empty one in the answer shows it was
                // discarded, not merely missing.
                vType(pcWindow, "pw");
                fnEnd(pcWindow);
            });
        const CLockedPresetAnswer cAnswer = LockedPresetWindowController::cRunDialog(cEditor);
        EXPECT_FALSE(cAnswer.bSaved);
        EXPECT_TRUE(cAnswer.strPassword.empty());
        EXPECT_EQ(strWarning.toStdString(), "Disabling mutes may cause problems if presets are recalled with mutes on");
        // The next round starts from an unlocked mute again.
        cEditor.vSetLock(CLockedPresetEditor::ELock::MUTE, false);
    }
}
