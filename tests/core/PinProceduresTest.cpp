/*
 * Runs the PIN questions against scripted dialogs and a register of wrong attempts. Locking asks
 * for a PIN twice and yields a lock word or nothing; unlocking and opening the control panel
 * compare one answer with the device's PIN and count failures in the register. Answers have to be
 * scripted before a procedure is called, and the alerts it raised are collected afterwards. The
 * register carries its count from one call to the next, so the order of calls within a test
 * matters.
 */
#include "core/PinProcedures.h"

#include "core/CFileSystemPath.h"
#include "core/CPinAttemptRegister.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
const MACAddress DEVICE{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
constexpr uint16_t PIN = 4711;
const char* const LOCKED_OUT = "PIN entry timeout after 3 wrong attempts. Please try again in 5 minutes.";

class PinProceduresTest : public testing::Test
{
protected:
    // The register is loaded from a path in the test's own folder before each test body runs.
    PinProceduresTest() { m_cRegister.vLoad(strUtf8ToWide(strMakeTestFolder("pin-procedures") + "/ErrorLog.bin")); }

    CScriptedWindowServices& cWindow() { return m_cServices.cWindow(); }
    // Empties the recorded alerts as it returns their texts, so each check sees just what was said
    // since the last one.
    std::vector<std::string> vecAlerts()
    {
        std::vector<std::string> vecTexts;
        for (const CQuestion& cAlert : cWindow().m_cAlerts)
            vecTexts.push_back(cAlert.strInformative);
        cWindow().m_cAlerts.clear();
        return vecTexts;
    }
    void vAnswer(const char* pchLabel, int32_t lAnswer) { cWindow().vAnswerPinDialog(pchLabel, {lAnswer}); }

    CScopedScriptedServices m_cServices;
    CPinAttemptRegister m_cRegister;
};
} // namespace

TEST_F(PinProceduresTest, LockingAsksTwiceAndRefusesZeroAndAMismatch)
{
    struct Case
    {
        int32_t lFirst;
        // Not asked when the first answer already ended the procedure.
        std::optional<int32_t> lConfirm;
        // Empty when the procedure must give no lock word, whether through a cancel, a zero PIN or
        // a mismatch.
        std::optional<uint32_t> ulWord;
        std::vector<std::string> vecAlerts;
    };
    // The first answer may carry flags above its low 16 bits. 0x30000 | 1234 is confirmed by a
    // plain 1234 and keeps its flags in the result, while 0x20000 is refused because its PIN part
    // is 0. An answer of -1 is a cancel and raises no alert.
    const Case acCases[] = {
        {1234, 1234, 1234u, {}},
        {0x30000 | 1234, 1234, 0x30000u | 1234, {}},
        {-1, std::nullopt, std::nullopt, {}},
        {0, std::nullopt, std::nullopt, {"Cannot lock device with a PIN of 0000"}},
        {0x20000, std::nullopt, std::nullopt, {"Cannot lock device with a PIN of 0000"}},
        {1234, 4321, std::nullopt, {"Confirmation PIN does not match"}},
        {1234, -1, std::nullopt, {}},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.lFirst);
        vAnswer("Enter PIN to lock device", cCase.lFirst);
        // An answer is scripted only where the confirmation is expected.
        if (cCase.lConfirm)
            vAnswer("Confirm PIN to lock device", *cCase.lConfirm);
        CPinDialogRequest cFirst;
        cFirst.bShowRestrictedCPCheckbox = true;
        cFirst.bShowFrontPanelRecallCheck = true;
        EXPECT_EQ(oAskLockWord(cFirst), cCase.ulWord);
        EXPECT_EQ(vecAlerts(), cCase.vecAlerts);
    }
    // The first question carries the caller's boxes, the confirmation none.
    ASSERT_GE(cWindow().m_cPinDialogs.size(), 2u);
    EXPECT_TRUE(cWindow().m_cPinDialogs[0].bShowRestrictedCPCheckbox);
    EXPECT_FALSE(cWindow().m_cPinDialogs[1].bShowRestrictedCPCheckbox);
    EXPECT_FALSE(cWindow().m_cPinDialogs[1].bShowFrontPanelRecallCheck);
}

TEST_F(PinProceduresTest, WrongEntriesAreCountedAndTheThirdLocksOutUntilTheRightPinClearsThem)
{
    using Procedure = bool (*)(CPinAttemptRegister&, const MACAddress&, uint16_t);
    const std::pair<Procedure, const char*> acProcedures[] = {
        {&bAskUnlockPin, "Enter PIN to unlock device"},
        {&bAskControlPanelPin, "Enter PIN to open control panel"},
    };
    for (const auto& [fnProcedure, pchPrompt] : acProcedures)
    {
        SCOPED_TRACE(pchPrompt);
        // A cancel is not a wrong entry.
        vAnswer(pchPrompt, -1);
        EXPECT_FALSE(fnProcedure(m_cRegister, DEVICE, PIN));
        EXPECT_TRUE(vecAlerts().empty());
        for (int iWrong = 1; iWrong <= 3; ++iWrong)
        {
            // Gives 1111, 2222 and 3333, none of which is the right PIN.
            vAnswer(pchPrompt, 1111 * iWrong);
            EXPECT_FALSE(fnProcedure(m_cRegister, DEVICE, PIN));
            EXPECT_EQ(vecAlerts(), std::vector<std::string>{"Wrong PIN number"});
        }
        // Repeated failures for one device must share one entry whose count rises, not add three
        // entries.
        ASSERT_EQ(m_cRegister.cGetEntries().size(), 1u);
        EXPECT_EQ(m_cRegister.cGetEntries()[0].lWrongCount, 3);
        // Locked out: not even asked, the right PIN included.
        const size_t ulAsked = cWindow().m_cPinDialogs.size();
        // No answer is scripted here, since a locked-out call must end before it opens the dialog.
        EXPECT_FALSE(fnProcedure(m_cRegister, DEVICE, PIN));
        EXPECT_EQ(vecAlerts(), std::vector<std::string>{LOCKED_OUT});
        EXPECT_EQ(cWindow().m_cPinDialogs.size(), ulAsked);

        // Once the lock-out is over (a fresh register from an empty file), the right PIN clears the count.
        m_cRegister = CPinAttemptRegister();
        // One wrong entry first, so that the right PIN has a count to clear.
        vAnswer(pchPrompt, 2222);
        EXPECT_FALSE(fnProcedure(m_cRegister, DEVICE, PIN));
        // Drops the wrong-PIN alert, so the emptiness check below speaks for the right entry
        // alone.
        vecAlerts();
        vAnswer(pchPrompt, PIN);
        EXPECT_TRUE(fnProcedure(m_cRegister, DEVICE, PIN));
        EXPECT_TRUE(vecAlerts().empty());
        // An empty register also lets the second procedure start its count from nothing.
        EXPECT_TRUE(m_cRegister.cGetEntries().empty());
    }
}
