/*
 * Drives a device's lock command with scripted PIN dialogs and reads the outcome from the queued
 * messages and the lock fields. A dialog's answer must be registered before the command goes out,
 * because the helper dispatches the command and runs the pending tasks in one go. The panel PIN
 * check and the firmware upload are called directly and judged by their return value, the window's
 * events or alerts, and the queue.
 */
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/mok/MokDeviceFixture.h"

#include <cstring>
#include <utility>

namespace
{
constexpr int32_t LOCK_COMMAND = 32;

class CMokDeviceLockTest : public CMokDeviceFixture
{
protected:
    void vLockCommand(CMokDevice& cDevice)
    {
        vDispatch(cEdit(cDevice, -1, 0, LOCK_COMMAND, 0, 0, VALUE_FLAG, 1));
        m_cServices.cQueue().ulRunPending();
    }
    // The words queued for the unit by id.
    static std::vector<std::pair<uint32_t, uint32_t>> cQueuedWords(const CMokDevice& cDevice)
    {
        std::vector<std::pair<uint32_t, uint32_t>> cWords;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
        {
            // Reads just the first four payload bytes, so a queued message must carry at least one
            // word; memcpy needs no alignment.
            uint32_t ulWord = 0;
            std::memcpy(&ulWord, pcMessage->pchGetPayload(), 4);
            cWords.emplace_back(pcMessage->m_ulMessageID, ulWord);
        }
        return cWords;
    }
    // Clearing the events after the count makes each call report the panels shown since the call
    // before it.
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

TEST_F(CMokDeviceLockTest, LockingSendsThePinWithBothModesAndTheEditedFlagsAndUnlockingKeepsTheModes)
{
    for (const uint32_t ulType : {301u, 304u})
    {
        SCOPED_TRACE(ulType);
        // Dialogs recorded in the previous round would otherwise still stand at index 0, which is
        // read below.
        m_cServices.cWindow().m_cPinDialogs.clear();
        CMokDevice& cDevice = cAddMok(ulType);
        cDevice.m_cDeviceInfo.ulRestrictionFlags = 0x1005;
        // The first answer carries the mode above the 16-bit PIN: 0x30000 + 4321 is mode 3 with
        // PIN 4321. The confirmation holds the bare PIN.
        m_cServices.cWindow().vAnswerPinDialog("Enter PIN to lock device", {0x30000 + 4321});
        m_cServices.cWindow().vAnswerPinDialog("Confirm PIN to lock device", {4321});
        vLockCommand(cDevice);
        EXPECT_EQ(cQueuedWords(cDevice), (std::vector<std::pair<uint32_t, uint32_t>>{{SET_LOCK_CODE, 0x30000 + 4321},
                                                                                     {SET_LOCK_FLAGS, 0x1005}}));
        EXPECT_TRUE(cDevice.bIsLocked());
        EXPECT_EQ(cDevice.m_cDeviceInfo.usLockMode, 3);
        // Only the first model offers the front-panel recall box.
        const CPinDialogRequest& cFirst = m_cServices.cWindow().m_cPinDialogs.at(0);
        EXPECT_EQ(cFirst.bShowFrontPanelRecallCheck, ulType == 301);
        EXPECT_TRUE(cFirst.bShowRestrictedCPCheckbox);
        cDevice.m_cMessageQueue.clear();

        m_cServices.cWindow().vAnswerPinDialog("Enter PIN to unlock device", {4321});
        vLockCommand(cDevice);
        // Unlocking sends PIN 0 with mode 3 still in the upper half, and no flags message.
        EXPECT_EQ(cQueuedWords(cDevice), (std::vector<std::pair<uint32_t, uint32_t>>{{SET_LOCK_CODE, 0x30000}}));
        EXPECT_FALSE(cDevice.bIsLocked());
    }
}

TEST_F(CMokDeviceLockTest, ALockedPanelAsksThePinUnlessTheUnitIsInRestrictedMode)
{
    CMokDevice& cDevice = cAddMok();
    cDevice.m_cDeviceInfo.usLockCode = 2468;
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to open control panel", {1357});
    EXPECT_FALSE(cDevice.bCheckControlPanelPin());
    EXPECT_EQ(ulPanelsShown(), 0u);
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to open control panel", {2468});
    EXPECT_TRUE(cDevice.bCheckControlPanelPin());
    EXPECT_EQ(ulPanelsShown(), 1u);

    // No dialog is answered for this device: its mode alone opens the panel, although a lock code
    // is set.
    CMokDevice& cRestricted = cAddMok();
    cRestricted.m_cDeviceInfo.usLockCode = 2468;
    cRestricted.m_cDeviceInfo.usLockMode = CMokDevice::LOCK_MODE_RESTRICTED_PANEL;
    EXPECT_TRUE(cRestricted.bCheckControlPanelPin());
    EXPECT_EQ(ulPanelsShown(), 1u);
}

TEST_F(CMokDeviceLockTest, OnlyAMokFirmwareFileStartsAnUpload)
{
    CMokDevice& cDevice = cAddMok();
    EXPECT_FALSE(cDevice.vStartFirmwareUpgrade(L"/tmp/Tarsk-2.bin"));
    EXPECT_FALSE(cDevice.vStartFirmwareUpgrade(L"Mo"));
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 2u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, "Error : Incompatible firmware file, aborting");
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
}
