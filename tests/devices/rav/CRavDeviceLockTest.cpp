/*
 * Runs the lock command of a device against a simulated unit and compares the device's state with
 * what the unit itself recorded. PIN windows are answered from a script that has to be filled
 * before the command is dispatched, and the command's pending work is then run by hand. Messages
 * to the unit travel asynchronously, so a test waits for the device to become idle before it reads
 * the unit's record. Refusals are judged by the alert shown and by an empty message queue.
 */
#include "RavSimUnitFixture.h"
#include "core/CLink.h"
#include "core/CPinAttemptRegister.h"
#include "core/CoreMessages.h"
#include "devsim/CSimRavDeviceInfo.h"

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace
{
class CRavDeviceLockTest : public CRavSimUnitFixture
{
protected:
    CRavDeviceLockTest() : CRavSimUnitFixture(17) {}

    void SetUp() override
    {
        CRavSimUnitFixture::SetUp();
        // Discovery gives a found device its unit's MAC address, by which the PIN register counts.
        const std::vector<uint8_t> achPayload = m_pcUnit->achDeviceInfoPayload();
        std::copy_n(achPayload.begin() + CDevice::DEVICE_INFO_MAC_OFFSET, m_pcDevice->m_cMACAddress.size(),
                    m_pcDevice->m_cMACAddress.begin());
        vRead();
    }

    // A fatal assertion here ends only this helper, so a caller goes on even when the device never
    // became idle.
    void vRead()
    {
        m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
        ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    }
    // An empty queue alone is not enough: a message may have left it and still await its reply, or
    // a read may be between two steps. The mutex keeps the four conditions consistent with each
    // other.
    bool bIdle()
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bOnline && !m_pcDevice->m_pcOutstandingMessage && m_pcDevice->m_cMessageQueue.empty() &&
               !m_pcDevice->m_bLoadingSettings;
    }

    // The same command locks and unlocks; which PIN label is asked for depends on whether the
    // device is locked at that moment.
    void vLockCommand()
    {
        vDispatch(cEdit(*m_pcDevice, -1, 0, 31, 0, 0, VALUE_FLAG, 1));
        m_cServices.cQueue().ulRunPending();
    }
    // The unit's own record of its lock: PIN, mode and restriction flags.
    std::tuple<uint32_t, uint32_t, uint32_t> cUnitLock()
    {
        const std::vector<uint8_t> achPayload = m_pcUnit->achDeviceInfoPayload();
        // The record starts after 8 leading bytes. PIN and mode are 16-bit values with the low
        // byte first: 4321 is 0x10E1, stored as E1 10 and put together as 0xE1 | 0x10 << 8.
        const uint8_t* pchInfo = achPayload.data() + 8;
        return {static_cast<uint32_t>(pchInfo[72] | pchInfo[73] << 8),
                static_cast<uint32_t>(pchInfo[74] | pchInfo[75] << 8), CSimRecord::ulReadWord(pchInfo + 76)};
    }
    std::vector<std::string> cAlerts()
    {
        std::vector<std::string> cTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            cTexts.push_back(cAlert.strInformative);
        return cTexts;
    }
    size_t ulPanelsShown()
    {
        // Counts since the last vClearEvents, so a test clears the events before the step it wants
        // to measure.
        const std::vector<uint32_t> cCodes = m_cServices.cWindow().cEventCodes();
        return static_cast<size_t>(std::count(cCodes.begin(), cCodes.end(), CORE_MESSAGE_SHOW_DEVICE_CONTROL_PANEL));
    }
};
} // namespace

TEST_F(CRavDeviceLockTest, LockingSendsThePinModeAndRestrictionWordAndSurvivesAReRead)
{
    m_pcDevice->m_cDeviceInfo.ulLockFlags = 0x00401005;
    // The PIN sits in the low 16 bits and the two boxes in the bits above: 0x20000 + 4321 gives
    // PIN 4321 and mode 2. The confirmation carries no box bits and still matches, so just the PIN
    // part is compared.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to lock device", {0x20000 + 4321});
    m_cServices.cWindow().vAnswerPinDialog("Confirm PIN to lock device", {4321});
    vLockCommand();
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    EXPECT_EQ(cUnitLock(), std::make_tuple(4321u, 2u, 0x00401005u));
    ASSERT_EQ(m_cServices.cWindow().m_cPinDialogs.size(), 2u);
    const CPinDialogRequest& cFirst = m_cServices.cWindow().m_cPinDialogs[0];
    EXPECT_TRUE(cFirst.bShowFrontPanelRecallCheck);
    EXPECT_TRUE(cFirst.bShowRestrictedCPCheckbox);

    m_pcDevice->vGoOffline();
    // The local copy is wiped while offline, so the lock and the flags found after the read can
    // only have come from the unit.
    m_pcDevice->m_cDeviceInfo = RavDeviceInfo{};
    vRead();
    EXPECT_TRUE(m_pcDevice->bIsLocked());
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ulLockFlags, 0x00401005u);

    // Unlocking keeps the mode and clears the PIN at the unit.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to unlock device", {4321});
    // The device is locked now, so this command asks the unlock question, once and without a
    // confirmation.
    vLockCommand();
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    EXPECT_EQ(std::get<0>(cUnitLock()), 0u);
    EXPECT_EQ(std::get<1>(cUnitLock()), 2u);
    EXPECT_FALSE(m_pcDevice->bIsLocked());
}

TEST_F(CRavDeviceLockTest, RefusedLocksSendNothing)
{
    // Each case lists the PIN windows' labels with their answers in the order asked, and the alert
    // expected; a null alert means the lock ends silently. An answer of -1 cancels, and 0x20000 is
    // a ticked box with PIN 0, which is refused before any confirmation.
    const struct
    {
        std::vector<std::pair<std::string, int32_t>> cAnswers;
        const char* pchAlert;
    } CASES[] = {
        {{{"Enter PIN to lock device", 0x20000}}, "Cannot lock device with a PIN of 0000"},
        {{{"Enter PIN to lock device", 1234}, {"Confirm PIN to lock device", 1235}}, "Confirmation PIN does not match"},
        {{{"Enter PIN to lock device", 1234}, {"Confirm PIN to lock device", -1}}, nullptr},
        {{{"Enter PIN to lock device", -1}}, nullptr},
        // A word with a bit above the PIN and the two boxes cannot travel to the unit.
        {{{"Enter PIN to lock device", 0x40000 + 1234}, {"Confirm PIN to lock device", 1234}}, nullptr},
    };
    for (const auto& cCase : CASES)
    {
        // The window is shared by the cases, so alerts left from the previous one would spoil the
        // comparison.
        m_cServices.cWindow().m_cAlerts.clear();
        for (const auto& [strLabel, lAnswer] : cCase.cAnswers)
            m_cServices.cWindow().vAnswerPinDialog(strLabel, {lAnswer});
        vLockCommand();
        EXPECT_TRUE(m_pcDevice->m_cMessageQueue.empty());
        EXPECT_FALSE(m_pcDevice->bIsLocked());
        EXPECT_EQ(cAlerts(), cCase.pchAlert ? std::vector<std::string>{cCase.pchAlert} : std::vector<std::string>{});
    }
}

TEST_F(CRavDeviceLockTest, ThePanelOfALockedUnitAsksThePinAndLocksOutAfterThreeWrongOnes)
{
    // 0x10000 ticks the other box, so this lock has mode 1 with PIN 2468.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to lock device", {0x10000 + 2468});
    m_cServices.cWindow().vAnswerPinDialog("Confirm PIN to lock device", {2468});
    vLockCommand();
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    m_cServices.cWindow().vClearEvents();

    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to open control panel", {2468});
    EXPECT_TRUE(m_pcDevice->bCheckControlPanelPin());
    EXPECT_EQ(ulPanelsShown(), 1u);
    // The right PIN opened the panel. It is taken off the open panels again before the wrong
    // attempts, and the events are cleared so that the later count of shown panels starts at zero.
    m_cCore.vRemoveOpenPanel(m_pcDevice->pcGetControlPanel());
    m_cServices.cWindow().vClearEvents();

    for (int32_t iAttempt = 0; iAttempt < 3; ++iAttempt)
    {
        m_cServices.cWindow().vAnswerPinDialog("Enter PIN to open control panel", {1357});
        EXPECT_FALSE(m_pcDevice->bCheckControlPanelPin());
    }
    // The fourth call has no scripted answer and needs none: the address is locked out by now, so
    // the timeout alert appears instead of a PIN window. The third wrong PIN itself still gives
    // the ordinary alert, which makes four alerts in total.
    EXPECT_FALSE(m_pcDevice->bCheckControlPanelPin());
    EXPECT_EQ(cAlerts(), (std::vector<std::string>{"Wrong PIN number", "Wrong PIN number", "Wrong PIN number",
                                                   "PIN entry timeout after 3 wrong attempts. Please try again in 5 "
                                                   "minutes."}));
    EXPECT_TRUE(m_cCore.cGetPinAttemptRegister().bIsLockedOut(m_pcDevice->m_cMACAddress));
    EXPECT_EQ(ulPanelsShown(), 0u);
}

TEST_F(CRavDeviceLockTest, ADeviceInALinkCannotBeLocked)
{
    CRavDevice& cOther = cAddRav();
    auto pcLink = std::make_unique<CLink>(CLink::KIND_CHANNEL);
    for (const CRavDevice* pcMember : {m_pcDevice, &cOther})
        pcLink->m_cMembers.push_back(CControlBinding(static_cast<int32_t>(pcMember->m_ulDeviceID), 4, 0, 0, 0, 0));
    // The core takes ownership of the link, so pcLink is empty from here on.
    m_cCore.vAddLink(std::move(pcLink));
    // No PIN answers are scripted, as the link is found before any PIN is asked for.
    vLockCommand();
    EXPECT_EQ(cAlerts(), std::vector<std::string>{"Cannot lock devices in link groups"});
    EXPECT_TRUE(m_pcDevice->m_cMessageQueue.empty());
}
