/*
 * Checks that undo and redo carry values and devices back and forth between a CCore and its two
 * stacks. A parameter step holds the value from before a gesture, and a device step holds the
 * device itself while it is out of the document. Each test changes the core, calls vUndo() and
 * vRedo() or the matching core methods, and reads back levels, device pointers and posted event
 * codes. The fixture starts with two devices and an emptied event list, so what a test sees comes
 * from its own steps.
 */
#include "core/CCore.h"

#include "core/CLink.h"
#include "core/CRack.h"
#include "core/CUndoRedoObject.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gtest/gtest.h>

namespace
{
// Builds a gain message for one device. The level travels in m_lValue2, which is also where
// lLevel() reads the answer.
CControlMessage cGain(int32_t lTarget, int32_t lLevel)
{
    CControlMessage cMessage(CControlBinding(lTarget, 1, 0, 0, 0, 0));
    cMessage.m_lValueKind = VALUE_GAIN;
    cMessage.m_lValue2 = lLevel;
    return cMessage;
}

// Builds a message aimed at the core itself; the method number goes into the binding's fourth slot
// and is read back as m_lParameter.
CControlMessage cCoreMethod(int32_t lMethod)
{
    return CControlMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0));
}

class CCoreUndoTest : public testing::Test
{
protected:
    // The false passed to vAddDevice() keeps the additions off the undo stack. Device 1 starts at
    // -1000 and device 2 is given no level, which the link test relies on. The queue is run last
    // to discard the events of this setup.
    CCoreUndoTest()
    {
        for (uint32_t ulID : {1, 2})
            m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, ulID), 0, false);
        cDevice(1).vSetValue(cGain(1, -1000));
        vRunPosted();
    }

    // The downcast holds because the devices added in these tests are CTestDevice objects or
    // derive from it.
    CTestDevice& cDevice(uint32_t ulID) { return static_cast<CTestDevice&>(*m_cCore.pcFindDevice(ulID)); }
    // Asks the core with a gain message whose own level of 0 is just a placeholder; the answer
    // carries the device's level.
    int32_t lLevel(uint32_t ulID) { return m_cCore.cGetControlValue(cGain(static_cast<int32_t>(ulID), 0)).m_lValue2; }

    // What a fader does over one drag: one step holding the value read before its first change, then the
    // changes themselves.
    void vDrag(std::initializer_list<int32_t> cLevels)
    {
        // The value has to be read before the loop, or the step would hold a level from the middle
        // of the drag.
        m_cCore.vAddUndoObject(
            std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_PARAMETERS, m_cCore.cGetControlValue(cGain(1, 0))));
        for (int32_t lLevel : cLevels)
        {
            std::vector<CXPRect> cRects;
            m_cCore.vHandleControlMessage(cGain(1, lLevel), cRects, nullptr, true, false, true);
        }
    }

    void vRunCoreMethod(int32_t lMethod)
    {
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cCoreMethod(lMethod), cRects, nullptr, true, false, true);
    }

    // Same contract as a fresh window: runs the queue, returns the codes and clears them for the
    // next call.
    std::vector<uint32_t> vRunPosted()
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<uint32_t> cCodes = m_cServices.cWindow().cEventCodes();
        m_cServices.cWindow().vClearEvents();
        return cCodes;
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};
} // namespace

TEST_F(CCoreUndoTest, UndoRestoresTheValueFromBeforeTheGestureAndRedoReappliesIt)
{
    // Three changes but one step, so a single undo goes from -700 straight to -1000 and skips -900
    // and -800.
    vDrag({-900, -800, -700});
    EXPECT_EQ(lLevel(1), -700);
    ASSERT_TRUE(m_cCore.bCanUndo());
    // Emptied so that the count below covers the undo alone: exactly one set, and one that is sent
    // to the device.
    cDevice(1).m_cSetCalls.clear();
    vRunPosted();

    m_cCore.vUndo(1);
    EXPECT_EQ(lLevel(1), -1000);
    ASSERT_EQ(cDevice(1).m_cSetCalls.size(), 1u);
    EXPECT_TRUE(cDevice(1).m_cSetCalls[0].bSend);
    EXPECT_FALSE(m_cCore.bCanUndo());
    ASSERT_TRUE(m_cCore.bCanRedo());
    const std::vector<uint32_t> cCodes = vRunPosted();
    // The step's own toolbar redraw, then the three of the undo; the gain's panels are none.
    EXPECT_EQ(cCodes, (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_REDRAW_RACK,
                                             CORE_MESSAGE_UPDATE_SYSMON_METERS, CORE_MESSAGE_REDRAW_TOOLBAR}));

    // The recorded step held -1000 and not -700, so the undo must have read the current value
    // before overwriting it; the redo depends on that.
    m_cCore.vRedo(1);
    EXPECT_EQ(lLevel(1), -700);
    EXPECT_TRUE(m_cCore.bCanUndo());
    EXPECT_FALSE(m_cCore.bCanRedo());

    // Undo again and once more: the second finds an empty stack and only redraws.
    m_cCore.vUndo(2);
    EXPECT_EQ(lLevel(1), -1000);
    vRunPosted();
    m_cCore.vUndo(1);
    EXPECT_EQ(vRunPosted(), (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_UPDATE_SYSMON_METERS,
                                                   CORE_MESSAGE_REDRAW_TOOLBAR}));
}

TEST_F(CCoreUndoTest, UndoOfAParameterStepReachesTheLinkMembersLikeAnEdit)
{
    auto pcLink = std::make_unique<CLink>(CLink::KIND_DEVICE);
    // Links devices 1 and 2 as whole devices.
    pcLink->m_cMembers = {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}};
    pcLink->m_lOptions = CLink::OPTION_LINK_ALL;
    m_cCore.vAddLink(std::move(pcLink));
    vDrag({-500});
    EXPECT_EQ(lLevel(2), -500);
    m_cCore.vUndo(1);
    EXPECT_EQ(lLevel(1), -1000);
    // Device 2 was at -1000 at no earlier point. It gets there because the undo of device 1 passes
    // through the link like an edit does.
    EXPECT_EQ(lLevel(2), -1000);
}

TEST_F(CCoreUndoTest, ANewStepAfterAnUndoEmptiesTheRedoStack)
{
    vDrag({-900});
    m_cCore.vUndo(1);
    ASSERT_TRUE(m_cCore.bCanRedo());
    // The new step makes the undone -900 unreachable, as redoing it would overwrite a later edit.
    vDrag({-800});
    EXPECT_FALSE(m_cCore.bCanRedo());
}

TEST_F(CCoreUndoTest, StepsRecordedWhileAStepIsAppliedAreIgnored)
{
    // A device whose every change records a step, as a control that reacts to the change might.
    struct CRecordingDevice : CTestDevice
    {
        using CTestDevice::CTestDevice;
        void vSetParameter(const CControlMessage& cMessage, bool bSend, bool bExempt) override
        {
            // Stores the value first, then records, so the step arrives in the middle of vUndo()
            // or vRedo().
            CTestDevice::vSetParameter(cMessage, bSend, bExempt);
            m_pcCore->vAddUndoObject(std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_PARAMETERS, cMessage));
        }
    };
    m_cCore.vAddDevice(std::make_unique<CRecordingDevice>(&m_cCore, 5), 0, false);
    cDevice(5).vSetValue(cGain(5, 0));
    // The step holds -300 while the device is at 0. The undo applies -300 and keeps 0 for the
    // redo. Had the device's own step been accepted, the undo stack would not be empty and the
    // redo stack would have been cleared.
    m_cCore.vAddUndoObject(std::make_unique<CUndoRedoObject>(CUndoRedoObject::TYPE_PARAMETERS, cGain(5, -300)));

    m_cCore.vUndo(1);
    EXPECT_EQ(lLevel(5), -300);
    EXPECT_FALSE(m_cCore.bCanUndo());
    ASSERT_TRUE(m_cCore.bCanRedo());
    m_cCore.vRedo(1);
    EXPECT_EQ(lLevel(5), 0);
    EXPECT_FALSE(m_cCore.bCanRedo());
    m_cCore.vUndo(1);
    EXPECT_FALSE(m_cCore.bCanUndo());
}

TEST_F(CCoreUndoTest, RemovingADeviceAndUndoingBringsTheSameDeviceBack)
{
    bool bDestroyed = false;
    m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, 9, [&] { bDestroyed = true; }), 0, false);
    // Kept to prove identity: the undo must bring back this very object and not an equal copy.
    CDevice* pcDevice = m_cCore.pcFindDevice(9);
    // Returns null because the undo step has taken the device, leaving nothing to hand to the
    // caller.
    EXPECT_EQ(m_cCore.vRemoveDevice(9, true), nullptr);
    EXPECT_EQ(m_cCore.pcFindDevice(9), nullptr);
    EXPECT_FALSE(m_cCore.cGetRacks()[0]->bContainsDevice(pcDevice));

    m_cCore.vUndo(1);
    EXPECT_EQ(m_cCore.pcFindDevice(9), pcDevice);
    EXPECT_TRUE(m_cCore.cGetRacks()[0]->bContainsDevice(pcDevice));
    m_cCore.vRedo(1);
    EXPECT_EQ(m_cCore.pcFindDevice(9), nullptr);
    EXPECT_FALSE(bDestroyed);
    // The step that holds the device owns it.
    m_cCore.vClearUndoRedo();
    EXPECT_TRUE(bDestroyed);
}

TEST_F(CCoreUndoTest, ARedoThatRemovesAnOnlineDeviceTakesItOfflineFirst)
{
    bool bDestroyed = false;
    auto pcAdded = std::make_unique<CTestDevice>(&m_cCore, 7, [&] { bDestroyed = true; });
    // Stays valid after ownership moves into the core and then into a step, until vClearUndoRedo()
    // destroys the device. From there on the test looks at bDestroyed alone.
    CTestDevice* pcDevice = pcAdded.get();
    m_cCore.vAddDevice(std::move(pcAdded), 0, true);
    // Undo the addition offline, then redo it and undo it again after the device came online.
    m_cCore.vUndo(1);
    m_cCore.vRedo(1);
    ASSERT_EQ(m_cCore.pcFindDevice(7), pcDevice);
    pcDevice->m_bOnline = true;
    // Discards earlier events so that the first code below belongs to the undo.
    vRunPosted();

    m_cCore.vUndo(1);
    EXPECT_EQ(m_cCore.pcFindDevice(7), nullptr);
    EXPECT_FALSE(pcDevice->m_bOnline);
    const std::vector<uint32_t> cCodes = vRunPosted();
    ASSERT_FALSE(cCodes.empty());
    // The offline event has to lead, ahead of the redraws, so the device is taken offline before
    // it leaves the document.
    EXPECT_EQ(cCodes.front(), CORE_MESSAGE_DEVICE_OFFLINE);
    EXPECT_FALSE(bDestroyed);
    m_cCore.vClearUndoRedo();
    EXPECT_TRUE(bDestroyed);
}

TEST_F(CCoreUndoTest, TheUndoAndRedoMethodsRunOneStepWhenEnabled)
{
    // Two drags make two steps, -1000 to -900 and -900 to -800, so one undo must stop at -900.
    vDrag({-900});
    vDrag({-800});
    vRunCoreMethod(CORE_METHOD_UNDO);
    EXPECT_EQ(lLevel(1), -900);
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cCoreMethod(CORE_METHOD_REDO)));
    vRunCoreMethod(CORE_METHOD_REDO);
    EXPECT_EQ(lLevel(1), -800);
    EXPECT_FALSE(m_cCore.bIsControlEnabled(cCoreMethod(CORE_METHOD_REDO)));
    // Running the method with an empty redo stack changes nothing.
    vRunCoreMethod(CORE_METHOD_REDO);
    EXPECT_EQ(lLevel(1), -800);
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cCoreMethod(CORE_METHOD_UNDO)));
    // A method has no value of its own: the answer repeats target and method number and reports a
    // flag of 0, even while the undo is enabled.
    const CControlMessage cAnswer = m_cCore.cGetControlValue(cCoreMethod(CORE_METHOD_UNDO));
    EXPECT_EQ(cAnswer.m_lTarget, CControlBinding::TARGET_CORE);
    EXPECT_EQ(cAnswer.m_lParameter, CORE_METHOD_UNDO);
    EXPECT_EQ(cAnswer.m_lValueKind, VALUE_FLAG);
    EXPECT_EQ(cAnswer.m_lValue, 0);
}
