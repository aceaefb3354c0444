/*
 * Sends the core control messages addressed to its methods and checks the state, the answers and
 * the window events that follow. cMethod builds a message, vRun has the core handle it, and
 * bIsControlEnabled and cGetControlValue are asked with the same kind of message. cPosted reads
 * the resulting event codes and clears them, so a test calls it before the step it examines and
 * again after it. Dialog answers are scripted on the window before the method that opens the
 * dialog.
 */
#include "core/CCore.h"

#include "core/CRack.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "panels/CLinkingPanel.h"
#include "panels/CSidebarView.h"
#include "panels/CSysMonPanel.h"
#include "panels/CSystemSnapshotPanel.h"
#include "panels/CSystemView.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace
{
class CCoreMethodsTest : public testing::Test
{
protected:
    // The binding numbers 3 to 6 all differ, so a test can see which field an answer carries over:
    // 3 comes back as m_lChannel and 6 as m_lSubIndex.
    static CControlMessage cMethod(int32_t lMethod, int32_t lValue = 0)
    {
        CControlMessage cMessage(CControlBinding(CControlBinding::TARGET_CORE, 3, 4, lMethod, 5, 6));
        cMessage.m_lValueKind = VALUE_FLAG;
        cMessage.m_lValue = lValue;
        return cMessage;
    }

    void vRun(int32_t lMethod, int32_t lValue = 0)
    {
        std::vector<CXPRect> vecRects;
        m_cCore.vHandleControlMessage(cMethod(lMethod, lValue), vecRects, nullptr, true, false, true);
    }

    // Runs the waiting queue entries before reading the window, so events still in the queue are
    // counted too.
    std::vector<uint32_t> cPosted()
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<uint32_t> cCodes = m_cServices.cWindow().cEventCodes();
        m_cServices.cWindow().vClearEvents();
        return cCodes;
    }

    // Declared before the core, so the services exist when the core is constructed and outlive it.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};
} // namespace

TEST_F(CCoreMethodsTest, ThePanelButtonsSwitchTheMainPanel)
{
    const std::vector<std::pair<int32_t, CBaseControlPanel*>> cSwitches = {
        {CORE_METHOD_SHOW_LINKING_PANEL, m_cCore.pcGetLinkingPanel()},
        {CORE_METHOD_SHOW_SNAPSHOT_PANEL, m_cCore.pcGetSnapshotPanel()},
        {CORE_METHOD_SHOW_REMOTE_FILE_PANEL, m_cCore.pcGetRemoteFileConfigPanel()},
        {CORE_METHOD_SHOW_SYSTEM_VIEW, m_cCore.pcGetSystemView()},
        {CORE_METHOD_SHOW_SYSTEM_MONITOR, m_cCore.pcGetSysMonPanel()},
    };
    // Starts from an empty event list, because the exact comparison after each switch would also
    // count anything recorded earlier.
    cPosted();
    for (const auto& [lMethod, pcPanel] : cSwitches)
    {
        EXPECT_TRUE(m_cCore.bIsControlEnabled(cMethod(lMethod)));
        vRun(lMethod);
        EXPECT_EQ(m_cCore.pcGetCurrentMainPanel(), pcPanel) << lMethod;
        EXPECT_THAT(cPosted(), ElementsAre(CORE_MESSAGE_REDRAW_MAIN_VIEW));
    }
    // Nothing clears this list during the test, so five switches must have left five actions in
    // total.
    EXPECT_EQ(m_cServices.cWindow().m_cDelegateActions.size(), cSwitches.size());
}

TEST_F(CCoreMethodsTest, AnswersCarryTheBindingAndTagsAreNeverEnabled)
{
    const CControlMessage cAnswer = m_cCore.cGetControlValue(cMethod(CORE_METHOD_GO_ONLINE));
    EXPECT_EQ(cAnswer.m_lTarget, CControlBinding::TARGET_CORE);
    EXPECT_EQ(cAnswer.m_lChannel, 3);
    EXPECT_EQ(cAnswer.m_lSubIndex, 6);
    EXPECT_EQ(cAnswer.m_lValueKind, VALUE_FLAG);
    EXPECT_EQ(cAnswer.m_lValue, 0);
    // These methods stay disabled, yet a value query on them still gets an answer of the flag
    // kind.
    for (int32_t lTag : {CORE_METHOD_DEVICE_LIST, CORE_METHOD_SNAPSHOT_LIST, CORE_METHOD_CHANNEL_LIST})
    {
        EXPECT_FALSE(m_cCore.bIsControlEnabled(cMethod(lTag)));
        EXPECT_EQ(m_cCore.cGetControlValue(cMethod(lTag)).m_lValueKind, VALUE_FLAG);
    }
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_OFFLINE_ONLY)));
    // Without devices nothing can be stored.
    EXPECT_FALSE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_STORE_SNAPSHOT)));
    EXPECT_FALSE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_GLOBAL_PRESET)));
    // The value of a panel method tells whether its panel is showing: 0 at first, and 1 once
    // adding a device link has brought up the linking panel.
    EXPECT_EQ(m_cCore.cGetControlValue(cMethod(CORE_METHOD_SHOW_LINKING_PANEL)).m_lValue, 0);
    vRun(CORE_METHOD_ADD_DEVICE_LINK);
    EXPECT_EQ(m_cCore.cGetControlValue(cMethod(CORE_METHOD_SHOW_LINKING_PANEL)).m_lValue, 1);
}

TEST_F(CCoreMethodsTest, DeletingARackMovesItsDevicesToTheRackBefore)
{
    m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, 1), 0, false);
    m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, 2), 0, false);
    vRun(CORE_METHOD_ADD_RACK);
    CRack& cSecond = *m_cCore.cGetRacks()[1];
    // No select call is made, so the test relies on the device added last being the selected one.
    CDevice* pcSelected = m_cCore.cGetDevices()[1].get();
    // Racks are handed a plain pointer while the core's device list keeps ownership. The device
    // leaves the first rack before it joins the second, so it is never listed in both.
    m_cCore.cGetRacks()[0]->bRemoveDevice(pcSelected);
    cSecond.vAddDevice(pcSelected);
    cPosted();
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_DELETE_RACK)));
    vRun(CORE_METHOD_DELETE_RACK);
    ASSERT_EQ(m_cCore.cGetRacks().size(), 1u);
    // The first rack still holds device 1, and the device from the deleted rack is appended behind
    // it.
    EXPECT_EQ(m_cCore.cGetRacks()[0]->m_cDevices.back(), pcSelected);
    EXPECT_THAT(cPosted(),
                ElementsAre(CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_UPDATE_SYSMON_METERS));
    // The selected device in the first rack: nothing to delete.
    EXPECT_FALSE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_DELETE_RACK)));
    // Runs the method although it is disabled: the handler has to leave the last rack alone by
    // itself, without relying on the control's state.
    vRun(CORE_METHOD_DELETE_RACK);
    EXPECT_EQ(m_cCore.cGetRacks().size(), 1u);
}

TEST_F(CCoreMethodsTest, DeletingADeviceTakesTheSelectedOneWithAnUndoStep)
{
    m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, 1), 0, false);
    m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, 2), 0, false);
    // Selects the first device rather than the last one added, so the remaining ID 2 shows that
    // the selection decides what is deleted.
    m_cCore.pcGetSidebarView()->vSelectDevice(m_cCore.cGetDevices()[0].get());
    cPosted();
    vRun(CORE_METHOD_DELETE_DEVICE);
    ASSERT_EQ(m_cCore.cGetDevices().size(), 1u);
    EXPECT_EQ(m_cCore.cGetDevices()[0]->m_ulDeviceID, 2u);
    // Requires these two codes but accepts further events and any order, unlike the exact lists in
    // the other tests.
    EXPECT_THAT(cPosted(), testing::IsSupersetOf({CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_UPDATE_SYSMON_METERS}));
    vRun(CORE_METHOD_UNDO);
    EXPECT_EQ(m_cCore.cGetDevices().size(), 2u);
}

TEST_F(CCoreMethodsTest, TheGlobalPresetAsksForTheNumberThenForConfirmation)
{
    m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, 1), 0, false);
    // The dialog answers with number 3, which the question scripted next must repeat in its text.
    // FIRST_BUTTON + 1 presses the second button there.
    m_cServices.cWindow().vAnswerGlobalPresetDialog(CGlobalPresetAnswer{true, 3});
    m_cServices.cWindow().vAnswerQuestion("This will erase any presets at index 3", FIRST_BUTTON + 1);
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_GLOBAL_PRESET)));
    vRun(CORE_METHOD_GLOBAL_PRESET);
    EXPECT_EQ(m_cServices.cWindow().m_cQuestions.size(), 1u);
}
