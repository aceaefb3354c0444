/*
 * Plays through the PIN questions that lock a unit, unlock it and open its control panel. A test
 * prepares the window's answers first, then sends the command or asks for the panel, and then
 * reads the outcome from the device's message queue, the alerts and the panel events. Those lists
 * grow until they are cleared, so a check has to empty them before the next one can count from
 * zero. A lock word carries the PIN in its low part and a mode bit, 0x20000, beside it; with a PIN
 * part of 0 the device is not locked.
 */
#include "core/CLink.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/tarsk/TarskDeviceFixture.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <cstring>
#include <utility>

namespace
{
constexpr int32_t LOCK_COMMAND = 36;
constexpr uint32_t TARSK_PRESET_PAGE_MODEL = 507;

class CTarskDeviceLockTest : public CTarskDeviceFixture
{
protected:
    // Sends the command as a device-level edit (channel -1) and then runs what it left pending, so
    // answers must be prepared before the call and results can be read right after it.
    void vLockCommand(CTarskDevice& cDevice, int32_t lCode = LOCK_COMMAND)
    {
        vDispatch(cEdit(cDevice, -1, 0, lCode, 0, 0, VALUE_FLAG, 1));
        m_cServices.cQueue().ulRunPending();
    }
    // Empties the window's list after copying it, so a second call returns just the alerts raised
    // since the first.
    std::vector<std::string> cAlerts()
    {
        std::vector<std::string> cTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            cTexts.push_back(cAlert.strInformative);
        m_cServices.cWindow().m_cAlerts.clear();
        return cTexts;
    }
    // The words queued for the unit by id.
    static std::vector<std::pair<uint32_t, uint32_t>> cQueuedWords(const CTarskDevice& cDevice)
    {
        std::vector<std::pair<uint32_t, uint32_t>> cWords;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
        {
            uint32_t ulWord = 0;
            // Takes the first four payload bytes, so this works only for messages that carry at
            // least one word.
            std::memcpy(&ulWord, pcMessage->pchGetPayload(), 4);
            cWords.emplace_back(pcMessage->m_ulMessageID, ulWord);
        }
        return cWords;
    }
    // Clears the events after counting, so each call gives the panels shown since the last one.
    uint32_t ulPanelsShown()
    {
        uint32_t ulShown = 0;
        for (const uint32_t ulCode : m_cServices.cWindow().cEventCodes())
            ulShown += ulCode == CORE_MESSAGE_SHOW_DEVICE_CONTROL_PANEL ? 1 : 0;
        m_cServices.cWindow().vClearEvents();
        return ulShown;
    }
};
} // namespace

TEST_F(CTarskDeviceLockTest, LockingAsksThePinTwiceSendsTheWordAndFlagsAndUnlockingKeepsTheMode)
{
    for (const int32_t lCode : {30, 36})
    {
        SCOPED_TRACE(lCode);
        // The unlock question of the first pass is still recorded here; without this, at(0) below
        // would find it instead of the lock question.
        m_cServices.cWindow().m_cPinDialogs.clear();
        CTarskDevice& cDevice = cAddTarsk();
        cDevice.m_cDeviceInfo.ulRestrictionFlags = 0x1005;
        m_cServices.cWindow().vAnswerPinDialog("Enter PIN to lock device", {0x20000 + 4321});
        // The confirmation gives the bare PIN without 0x20000, and still matches: the mode bit is
        // not part of the comparison.
        m_cServices.cWindow().vAnswerPinDialog("Confirm PIN to lock device", {4321});
        vLockCommand(cDevice, lCode);
        EXPECT_EQ(cQueuedWords(cDevice), (std::vector<std::pair<uint32_t, uint32_t>>{{SET_LOCK_CODE, 0x20000 + 4321},
                                                                                     {SET_LOCK_FLAGS, 0x1005}}));
        EXPECT_TRUE(cDevice.bIsLocked());
        const CPinDialogRequest& cFirst = m_cServices.cWindow().m_cPinDialogs.at(0);
        EXPECT_FALSE(cFirst.bShowFrontPanelRecallCheck);
        EXPECT_TRUE(cFirst.bShowRestrictedCPCheckbox);
        m_cServices.cWindow().m_cPinDialogs.clear();
        cDevice.m_cMessageQueue.clear();

        m_cServices.cWindow().vAnswerPinDialog("Enter PIN to unlock device", {4321});
        vLockCommand(cDevice, lCode);
        // Unlocking clears the PIN and leaves the mode bit: 0x20000 + 4321 becomes 0x20000. No
        // flags word follows, and the restriction flags stay at 0x1005.
        EXPECT_EQ(cQueuedWords(cDevice), (std::vector<std::pair<uint32_t, uint32_t>>{{SET_LOCK_CODE, 0x20000}}));
        EXPECT_FALSE(cDevice.bIsLocked());
        EXPECT_EQ(cDevice.m_cDeviceInfo.ulRestrictionFlags, 0x1005u);
    }
}

TEST_F(CTarskDeviceLockTest, RefusedLocksSendNothing)
{
    const struct
    {
        std::vector<std::pair<std::string, int32_t>> cAnswers;
        // Null where the command must end without an alert, as it does after an answer of -1. The
        // first case answers 0x20000, which is not zero as a word but has a PIN part of 0.
        const char* pchAlert;
    } CASES[] = {
        {{{"Enter PIN to lock device", 0x20000}}, "Cannot lock device with a PIN of 0000"},
        {{{"Enter PIN to lock device", 1234}, {"Confirm PIN to lock device", 1235}}, "Confirmation PIN does not match"},
        {{{"Enter PIN to lock device", -1}}, nullptr},
        {{{"Enter PIN to lock device", 1234}, {"Confirm PIN to lock device", -1}}, nullptr},
    };
    for (const auto& cCase : CASES)
    {
        CTarskDevice& cDevice = cAddTarsk();
        for (const auto& [strLabel, lAnswer] : cCase.cAnswers)
            m_cServices.cWindow().vAnswerPinDialog(strLabel, {lAnswer});
        vLockCommand(cDevice);
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
        EXPECT_FALSE(cDevice.bIsLocked());
        // The null case needs its own branch, because a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(cAlerts(), cCase.pchAlert ? std::vector<std::string>{cCase.pchAlert} : std::vector<std::string>{});
    }
}

TEST_F(CTarskDeviceLockTest, ALockedPanelAsksThePinUnlessRestrictedOrTheMasterModelShowsItsPresetPage)
{
    CTarskDevice& cDevice = cAddTarsk();
    cDevice.m_cMACAddress = {0, 0x1B, 0x50, 0, 0, 5};
    cDevice.m_cDeviceInfo.ulLockWord = 2468;
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to open control panel", {2468});
    EXPECT_TRUE(cDevice.bCheckControlPanelPin());
    EXPECT_EQ(ulPanelsShown(), 1u);
    m_cCore.vRemoveOpenPanel(cDevice.pcGetControlPanel());
    for (int32_t iAttempt = 0; iAttempt < 3; ++iAttempt)
    {
        // The correct PIN entered above does not count towards the limit: it takes three wrong
        // ones from here on to reach the timeout.
        m_cServices.cWindow().vAnswerPinDialog("Enter PIN to open control panel", {1357});
        EXPECT_FALSE(cDevice.bCheckControlPanelPin());
    }
    // The fourth try within five minutes is refused without a question.
    EXPECT_FALSE(cDevice.bCheckControlPanelPin());
    EXPECT_EQ(cAlerts(), (std::vector<std::string>{"Wrong PIN number", "Wrong PIN number", "Wrong PIN number",
                                                   "PIN entry timeout after 3 wrong attempts. Please try again in 5 "
                                                   "minutes."}));
    EXPECT_EQ(ulPanelsShown(), 0u);

    CTarskDevice& cRestricted = cAddTarsk();
    cRestricted.m_cDeviceInfo.ulLockWord = 0x20000 + 2468;
    // With 0x20000 in the lock word the panel opens although no PIN answer has been prepared.
    EXPECT_TRUE(cRestricted.bCheckControlPanelPin());
    EXPECT_EQ(ulPanelsShown(), 1u);
    m_cCore.vRemoveOpenPanel(cRestricted.pcGetControlPanel());

    // Wrong PINs count by MAC address: the master unit is another unit.
    CTarskDevice& cMaster = cAddTarsk(TARSK_PRESET_PAGE_MODEL);
    cMaster.m_cMACAddress = {0, 0x1B, 0x50, 0, 0, 7};
    cMaster.m_cDeviceInfo.ulLockWord = 2468;
    auto& cPanel = dynamic_cast<CTarskControlPanel&>(*cMaster.pcGetControlPanel());
    // No answer is prepared here either: the panel is shown at once, but on its locked page.
    EXPECT_TRUE(cMaster.bCheckControlPanelPin());
    EXPECT_EQ(cPanel.ulGetCurrentPage(), CTarskControlPanel::PAGE_LOCKED);
    EXPECT_EQ(ulPanelsShown(), 1u);
    // Unlocked from that page, it shows the System page.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to unlock device", {2468});
    vLockCommand(cMaster);
    EXPECT_EQ(cPanel.ulGetCurrentPage(), CTarskControlPanel::PAGE_SYSTEM);
}

TEST_F(CTarskDeviceLockTest, ADeviceInALinkCannotBeLocked)
{
    CTarskDevice& cFirst = cAddTarsk();
    CTarskDevice& cSecond = cAddTarsk();
    auto pcLink = std::make_unique<CLink>(CLink::KIND_DEVICE);
    // Both members name a whole device: the device id is set and the other five fields are 0.
    for (const CTarskDevice* pcDevice : {&cFirst, &cSecond})
        pcLink->m_cMembers.push_back(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), 0, 0, 0, 0, 0));
    m_cCore.vAddLink(std::move(pcLink));
    vLockCommand(cFirst);
    // The refusal is the one alert, and no PIN answer was prepared for this command.
    EXPECT_EQ(cAlerts(), std::vector<std::string>{"Cannot lock devices in link groups"});
    EXPECT_TRUE(cFirst.m_cMessageQueue.empty());
}
