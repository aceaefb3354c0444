/*
 * Locks devices of three type codes while a scripted PIN window calls its edit access, so the
 * options window runs inside the open lock question. The edited word then has to travel from that
 * window through the confirmed PIN into the device's message queue. The cases share one scripted
 * window, and each adds its own device.
 */
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceTypeCodes.h"
#include "devices/rav/RavDeviceFixture.h"

#include <cstring>

namespace
{
constexpr int32_t LOCK_COMMAND = 31;
constexpr int32_t PIN = 1234;

// The lock question of a Rav device whose user opens the edit access before answering.
class CRavDeviceLockOptionsTest : public CRavDeviceFixture
{
protected:
    void SetUp() override
    {
        vGoOnline();
        // A request that carries no edit callback is passed over, so the hook can stay installed
        // for both PIN windows.
        m_cServices.cWindow().m_fnOnPinDialog = [](const CPinDialogRequest& cRequest)
        {
            if (cRequest.fnEditAccess)
                cRequest.fnEditAccess();
        };
    }

    // The restriction words the device queued for its unit.
    static std::vector<uint32_t> cSentFlags(const CRavDevice& cDevice)
    {
        std::vector<uint32_t> cWords;
        // The length is checked before the copy, because memcpy takes four bytes whatever the
        // payload holds.
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
            if (pcMessage->m_ulMessageID == SET_LOCK_FLAGS && pcMessage->m_ulPayloadLength == 4)
            {
                uint32_t ulWord = 0;
                std::memcpy(&ulWord, pcMessage->pchGetPayload(), 4);
                cWords.push_back(ulWord);
            }
        return cWords;
    }
};
} // namespace

TEST_F(CRavDeviceLockOptionsTest, EditAccessOpensTheRavOptionsForTheModelAndTheLockSendsTheirWord)
{
    struct Case
    {
        uint32_t ulType;
        uint32_t ulEdited;
        // The confirmation; -1 abandons the lock with the edited word.
        int32_t lConfirm;
        std::vector<uint32_t> cSent;
    };
    const Case acCases[] = {
        {201, 0x40000005, PIN, {0x40000005}},
        {206, 0x00000011, PIN, {0x00000011}},
        {204, 0x80000000, -1, {}},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.ulType);
        // A new device for each case starts with flags 0 and an empty record of sent words, so
        // nothing carries over from the case before.
        CRavDevice& cDevice = cAddRav(cCase.ulType);
        CScriptedWindowServices& cWindow = m_cServices.cWindow();
        // The options window runs from within the first PIN window, before that window answers.
        cWindow.vAnswerLockingOptionsDialog(cCase.ulEdited);
        cWindow.vAnswerPinDialog("Enter PIN to lock device", {PIN});
        cWindow.vAnswerPinDialog("Confirm PIN to lock device", {cCase.lConfirm});
        vDispatch(cEdit(cDevice, -1, 0, LOCK_COMMAND, 0, 0, VALUE_FLAG, 1));
        m_cServices.cQueue().ulRunPending();

        ASSERT_FALSE(cWindow.m_cLockingOptionsDialogs.empty());
        // The window keeps the requests of earlier cases too, so the last one belongs to this
        // device.
        const CLockingOptionsRequest& cShown = cWindow.m_cLockingOptionsDialogs.back();
        EXPECT_EQ(cShown.eDialog, ELockingOptionsDialog::RAV);
        EXPECT_EQ(cShown.ulRestrictionFlags, 0u);
        EXPECT_EQ(cShown.ulTypeCode, cCase.ulType);
        EXPECT_EQ(cShown.bHasLetteredOutputs, bHasLetteredOutputs(cCase.ulType));
        // With the confirmation at -1 the edited 0x80000000 is dropped: no word is queued and the
        // device stays unlocked.
        EXPECT_EQ(cSentFlags(cDevice), cCase.cSent);
        EXPECT_EQ(cDevice.bIsLocked(), !cCase.cSent.empty());
    }
}
