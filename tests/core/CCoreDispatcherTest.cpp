/*
 * Checks how the core routes a control change: to its target device, on to linked devices, and out
 * to the open panels as redraw events. The core first compares the request with the device's
 * current value and stops if nothing changes; otherwise it applies the change, copies it along the
 * links and asks the panels for the rectangles bound to it. Test devices log the calls they
 * receive and whether their mutex was held, and test panels count their updates. Redraws reach the
 * window through the queue, so a test has to run the queue before it looks at events. Tests that
 * need a starting value set it straight on the device, which bypasses the core and leaves no entry
 * in the log.
 */
#include "core/CCore.h"

#include "core/CLink.h"
#include "core/CUndoRedoObject.h"
#include "core/CoreMessages.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"
#include "support/CTestPanel.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
// With four inputs, channels 0 to 3 are inputs and 4 and up are outputs. Channel 1 is thus the
// second input and channel 6 the third output.
constexpr int32_t INPUT_GAIN_CHANNEL = 1;
constexpr int32_t OUTPUT_CHANNEL = 6;

// Builds an address and a value in one go. The kind decides which value word matters: a gain
// carries its level in lValue2, a frequency its value in lValue, and a string its text in pchText.
CControlMessage cMessage(int32_t lTarget, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lKind,
                         int32_t lValue, int32_t lValue2 = 0, const char* pchText = "")
{
    CControlMessage cResult(CControlBinding(lTarget, lChannel, lObject, lParameter, 0, 0));
    cResult.m_lValueKind = lKind;
    cResult.m_lValue = lValue;
    cResult.m_lValue2 = lValue2;
    cResult.m_strText = pchText;
    return cResult;
}

// A gain level of channel 1 (an input: the test devices have four).
CControlMessage cGain(int32_t lTarget, int32_t lLevel, int32_t lChannel = INPUT_GAIN_CHANNEL)
{
    // The level goes into the second value word, and the first stays 0.
    return cMessage(lTarget, lChannel, 0, 0, VALUE_GAIN, 0, lLevel);
}

// Three test devices (ids 1, 2 and 3) in the document.
class CCoreDispatcherTest : public testing::Test
{
protected:
    // Gives each test the same three devices, added without an undo step, and then wipes the
    // traces of adding them. Checks such as "not dirty" or "no events" rely on that clean start.
    CCoreDispatcherTest()
    {
        for (uint32_t ulID : {1, 2, 3})
            m_cCore.vAddDevice(std::make_unique<CTestDevice>(&m_cCore, ulID), 0, false);
        vSettle();
    }

    // The id must belong to a device in the document, as the lookup is not checked for null. The
    // cast holds because the fixture adds nothing but CTestDevice objects.
    CTestDevice& cDevice(uint32_t ulID) { return static_cast<CTestDevice&>(*m_cCore.pcFindDevice(ulID)); }

    void vHandle(const CControlMessage& cChange, bool bApplyLinks = true, bool bSend = true)
    {
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cChange, cRects, nullptr, bSend, false, bApplyLinks);
        // No panel is being drawn here, so the rectangles to repaint must go out as posted events
        // and not come back through this list.
        EXPECT_TRUE(cRects.empty());
    }

    // Forgets the events and the flag that setting up left behind.
    void vSettle()
    {
        // The queue runs before the window is cleared. In the opposite order, events still pending
        // from the setup would turn up later among those of the test.
        m_cServices.cQueue().ulRunPending();
        m_cServices.cWindow().vClearEvents();
        m_cCore.vClearDocumentDirty();
        for (uint32_t ulID : {1, 2, 3})
            if (CDevice* pcDevice = m_cCore.pcFindDevice(ulID))
                static_cast<CTestDevice*>(pcDevice)->m_cSetCalls.clear();
    }

    std::vector<CUIEvent> cDeliveredEvents()
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<CUIEvent> cEvents = m_cServices.cWindow().cEvents();
        m_cServices.cWindow().vClearEvents();
        return cEvents;
    }

    // The first member matters: it is the reference device, whose link flags decide on device
    // requests and without which the link carries nothing. The returned reference stays usable
    // after the move because the core then owns the same object, so a test can change the options
    // in place.
    CLink& cAddLink(int32_t lKind, std::vector<CControlBinding> cMembers, int32_t lOptions = CLink::OPTION_LINK_ALL)
    {
        auto pcLink = std::make_unique<CLink>(lKind);
        pcLink->m_cMembers = std::move(cMembers);
        pcLink->m_lOptions = lOptions;
        CLink& cLink = *pcLink;
        m_cCore.vAddLink(std::move(pcLink));
        return cLink;
    }

    // An open panel bound to the parameter, owned by the device; it outlives the core.
    CTestPanel& cOpenPanel(uint32_t ulDevice, const CControlBinding& cBound, std::vector<CXPRect> cRects)
    {
        // Held through unique_ptr so that a panel keeps its address when the vector grows. The
        // core and the device both store plain pointers to it.
        m_cPanels.push_back(std::make_unique<CTestPanel>(&m_cCore));
        CTestPanel& cPanel = *m_cPanels.back();
        cPanel.m_cBound = cBound;
        cPanel.m_cRects = std::move(cRects);
        cDevice(ulDevice).m_pcPanel = &cPanel;
        m_cCore.vRegisterOpenPanel(&cPanel);
        return cPanel;
    }

    CScopedScriptedServices m_cServices;
    // Declared between the services and the core: members are destroyed in reverse, so the core
    // goes first, while the panels registered with it and the services it uses still exist.
    std::vector<std::unique_ptr<CTestPanel>> m_cPanels;
    CCore m_cCore;
};
} // namespace

TEST_F(CCoreDispatcherTest, NoTargetAndUnknownDevicesDoNothingAndAnswerZero)
{
    // 0 stands for no target, and 99 is an id that no device has.
    for (int32_t lTarget : {0, 99})
    {
        const CControlMessage cChange = cGain(lTarget, 600);
        vHandle(cChange);
        // The answer is an empty message and not an echo of the request: even for target 99 the
        // target comes back as 0.
        const CControlMessage cAnswer = m_cCore.cGetControlValue(cChange);
        EXPECT_EQ(cAnswer.m_lTarget, 0);
        EXPECT_EQ(cAnswer.m_lChannel, 0);
        EXPECT_EQ(cAnswer.m_lValueKind, 0);
        EXPECT_EQ(cAnswer.m_lValue2, 0);
        EXPECT_FALSE(m_cCore.bIsControlEnabled(cChange));
        EXPECT_FALSE(m_cCore.bIsControlLocked(cChange));
        EXPECT_FALSE(m_cCore.bIsControlReadOnly(cChange));
    }
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    EXPECT_TRUE(cDeliveredEvents().empty());
}

TEST_F(CCoreDispatcherTest, QueriesAreTheDevicesOwnAnswers)
{
    cDevice(2).vSetValue(cGain(2, -450));
    cDevice(2).m_bEnabled = false;
    cDevice(2).m_bLocked = true;
    cDevice(2).m_bReadOnly = true;
    // The level 0 in the question is ignored, since only the address counts. The answer carries
    // the stored -450. Device 1, left as it was, shows that the flags belong to each device alone.
    EXPECT_EQ(m_cCore.cGetControlValue(cGain(2, 0)).m_lValue2, -450);
    EXPECT_FALSE(m_cCore.bIsControlEnabled(cGain(2, 0)));
    EXPECT_TRUE(m_cCore.bIsControlLocked(cGain(2, 0)));
    EXPECT_TRUE(m_cCore.bIsControlReadOnly(cGain(2, 0)));
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cGain(1, 0)));
    EXPECT_FALSE(m_cCore.bIsControlLocked(cGain(1, 0)));
}

TEST_F(CCoreDispatcherTest, AnUnchangedValueSendsNothingAndRecordsNothing)
{
    cAddLink(CLink::KIND_DEVICE, {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}});
    const CTestPanel& cPanel = cOpenPanel(1, cGain(1, 0), {{0, 0, 10, 10}});
    // Makes 250 the current value without going through the core. The request for 250 below then
    // changes nothing, and must stop before the device, the link partner, the panel and the dirty
    // flag are touched.
    cDevice(1).vSetValue(cGain(1, 250));

    vHandle(cGain(1, 250));

    EXPECT_TRUE(cDevice(1).m_cSetCalls.empty());
    EXPECT_TRUE(cDevice(2).m_cSetCalls.empty());
    EXPECT_EQ(cPanel.m_iUpdates, 0);
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    EXPECT_FALSE(m_cCore.bCanUndo());
    EXPECT_TRUE(cDeliveredEvents().empty());
}

TEST_F(CCoreDispatcherTest, AChangeReachesTheDeviceOnceUnderItsMutexAndEveryOtherMemberOnce)
{
    cAddLink(CLink::KIND_DEVICE, {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}});
    std::vector<CXPRect> cRects;
    // The change starts at the middle member, so the copies have to go both to the reference
    // device before it and to the member after it, but not back to device 2 itself.
    m_cCore.vHandleControlMessage(cGain(2, 300), cRects, nullptr, true, true, true);

    ASSERT_EQ(cDevice(2).m_cSetCalls.size(), 1u);
    const CTestDevice::CSetCall& cOwn = cDevice(2).m_cSetCalls[0];
    EXPECT_EQ(cOwn.cMessage.m_lValue2, 300);
    EXPECT_TRUE(cOwn.bSend);
    EXPECT_TRUE(cOwn.bExempt);
    EXPECT_TRUE(cOwn.bMutexHeld);
    for (uint32_t ulMember : {1, 3})
    {
        ASSERT_EQ(cDevice(ulMember).m_cSetCalls.size(), 1u) << ulMember;
        const CTestDevice::CSetCall& cCopy = cDevice(ulMember).m_cSetCalls[0];
        // A device link rewrites only the target. Channel and level stay as they were, and the
        // send and exempt arguments are passed on to the copies.
        EXPECT_EQ(cCopy.cMessage.m_lTarget, static_cast<int32_t>(ulMember));
        EXPECT_EQ(cCopy.cMessage.m_lChannel, INPUT_GAIN_CHANNEL);
        EXPECT_EQ(cCopy.cMessage.m_lValue2, 300);
        EXPECT_TRUE(cCopy.bSend);
        EXPECT_TRUE(cCopy.bExempt);
        EXPECT_TRUE(cCopy.bMutexHeld);
    }
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    // Nothing records an undo step but the control that makes the edit.
    EXPECT_FALSE(m_cCore.bCanUndo());
}

TEST_F(CCoreDispatcherTest, TheChangeTestWeighsTheValueWordTheKindCarries)
{
    // Each case puts cCurrent on the device, sends cRequest through the core and tells whether the
    // device should receive it.
    struct CCase
    {
        const char* pchName;
        CControlMessage cCurrent;
        CControlMessage cRequest;
        bool bApplied;
    };
    // The first value is always weighed; the second only for a gain and the text only for a
    // string. A frequency going from 100000/0 to 100000/7 is therefore no change. Some addresses
    // are applied even when the value is equal: object 16 parameters 13 and 14, object 4 parameter
    // 6, and the codes 1000 and 1001 when the channel is -1. The rows for parameter 12 and for
    // code 1000 on channel 0 mark where that exception ends.
    const CCase acCases[] = {
        {"same text", cMessage(1, -1, 0, 5, VALUE_STRING, 0, 0, "Stage"),
         cMessage(1, -1, 0, 5, VALUE_STRING, 0, 0, "Stage"), false},
        {"longer text", cMessage(1, -1, 0, 5, VALUE_STRING, 0, 0, "Stage"),
         cMessage(1, -1, 0, 5, VALUE_STRING, 0, 0, "Stage "), true},
        {"same text, other first value", cMessage(1, -1, 0, 5, VALUE_STRING, 0, 0, "Stage"),
         cMessage(1, -1, 0, 5, VALUE_STRING, 1, 0, "Stage"), true},
        {"same level", cMessage(1, 2, 0, 0, VALUE_GAIN, 0, -600), cMessage(1, 2, 0, 0, VALUE_GAIN, 0, -600), false},
        {"same level, other first value", cMessage(1, 2, 0, 0, VALUE_GAIN, 0, -600),
         cMessage(1, 2, 0, 0, VALUE_GAIN, 1, -600), true},
        {"a second value outside a level is no change", cMessage(1, 2, 3, 1, VALUE_FREQUENCY, 100000, 0),
         cMessage(1, 2, 3, 1, VALUE_FREQUENCY, 100000, 7), false},
        {"other frequency", cMessage(1, 2, 3, 1, VALUE_FREQUENCY, 100000),
         cMessage(1, 2, 3, 1, VALUE_FREQUENCY, 100100), true},
        {"object 16 parameter 13", cMessage(1, 2, 16, 13, VALUE_FLAG, 1), cMessage(1, 2, 16, 13, VALUE_FLAG, 1), true},
        {"object 16 parameter 14", cMessage(1, 2, 16, 14, VALUE_FLAG, 0), cMessage(1, 2, 16, 14, VALUE_FLAG, 0), true},
        {"object 16 parameter 12", cMessage(1, 2, 16, 12, VALUE_FLAG, 0), cMessage(1, 2, 16, 12, VALUE_FLAG, 0), false},
        {"object 4 parameter 6", cMessage(1, 2, 4, 6, VALUE_FLAG, 0), cMessage(1, 2, 4, 6, VALUE_FLAG, 0), true},
        {"device code 1000", cMessage(1, -1, 0, 1000, VALUE_MULTIPLE, 2), cMessage(1, -1, 0, 1000, VALUE_MULTIPLE, 2),
         true},
        {"device code 1001", cMessage(1, -1, 0, 1001, VALUE_MULTIPLE, 2), cMessage(1, -1, 0, 1001, VALUE_MULTIPLE, 2),
         true},
        {"code 1000 on a channel", cMessage(1, 0, 0, 1000, VALUE_MULTIPLE, 2),
         cMessage(1, 0, 0, 1000, VALUE_MULTIPLE, 2), false},
    };
    for (const CCase& cCase : acCases)
    {
        cDevice(1).m_cSetCalls.clear();
        cDevice(1).vSetValue(cCase.cCurrent);
        vHandle(cCase.cRequest);
        EXPECT_EQ(cDevice(1).m_cSetCalls.size(), cCase.bApplied ? 1u : 0u) << cCase.pchName;
    }
}

TEST_F(CCoreDispatcherTest, PolarityAndChangesWithoutLinksStayOnTheirDevice)
{
    cAddLink(CLink::KIND_DEVICE, {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}});
    // Object 0 parameter 2 stays on its own device although the link takes in everything. The gain
    // after it would be copied, but is held back by the switched-off link argument. Device 1 gets
    // both changes, hence its two calls.
    vHandle(cMessage(1, 0, 0, 2, VALUE_FLAG, 1));
    vHandle(cGain(1, 100), false);
    EXPECT_EQ(cDevice(1).m_cSetCalls.size(), 2u);
    EXPECT_TRUE(cDevice(2).m_cSetCalls.empty());
}

TEST_F(CCoreDispatcherTest, AChannelLinkCarriesTheChangeToTheOtherChannel)
{
    // The members name a channel as well as a device, so the copy changes both: channel 2 of
    // device 1 becomes channel 5 of device 2, even though one is an input and the other an output.
    cAddLink(CLink::KIND_CHANNEL, {{1, 2, 0, 0, 0, 0}, {2, 5, 0, 0, 0, 0}});
    vHandle(cGain(1, -300, 2));
    ASSERT_EQ(cDevice(2).m_cSetCalls.size(), 1u);
    EXPECT_EQ(cDevice(2).m_cSetCalls[0].cMessage.m_lChannel, 5);
    EXPECT_EQ(cDevice(2).m_cSetCalls[0].cMessage.m_lValue2, -300);

    // Another channel of a member is no member.
    vHandle(cGain(1, -300, 3));
    // The log is not cleared in between, so a count of one still means the first copy and no
    // second.
    EXPECT_EQ(cDevice(2).m_cSetCalls.size(), 1u);
}

TEST_F(CCoreDispatcherTest, LinkAllExceptLeavesOutTheExcludedBlocksBySide)
{
    // With OPTION_LINK_ALL_EXCEPT the other bits name what is left out of the link, not what it
    // carries.
    CLink& cLink = cAddLink(CLink::KIND_DEVICE, {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}},
                            CLink::OPTION_LINK_ALL_EXCEPT | CLink::OPTION_INPUT_GAINS | CLink::OPTION_MATRIX);
    // The exclusions apply whatever the device says of the request.
    cDevice(1).m_ulLinkFlags = 0;
    struct CCase
    {
        CControlMessage cChange;
        bool bCopied;
    };
    const CCase acCases[] = {
        {cGain(1, 100, 0), false},                                      // input gain
        {cGain(1, 100, 3), false},                                      // last input
        {cGain(1, 100, 4), true},                                       // first output
        {cMessage(1, 0, 1, 0, VALUE_GAIN, 0, 100), false},              // matrix on an input
        {cMessage(1, OUTPUT_CHANNEL, 1, 0, VALUE_GAIN, 0, 100), false}, // matrix on an output
        {cMessage(1, 0, 3, 1, VALUE_FREQUENCY, 1000), true},            // input EQ is not excluded
    };
    for (const CCase& cCase : acCases)
    {
        cDevice(2).m_cSetCalls.clear();
        vHandle(cCase.cChange);
        EXPECT_EQ(cDevice(2).m_cSetCalls.size(), cCase.bCopied ? 1u : 0u)
            << cCase.cChange.m_lChannel << "/" << cCase.cChange.m_lObject;
    }

    // Every exclusion bit with its block and side: input channel 0, output channel 6.
    const struct
    {
        // One bit covers one object on one side or on both. Bit 4 keeps back object 0 on inputs
        // and bit 256 the same object on outputs, while bit 128 keeps back object 1 on either
        // side.
        int32_t lBit, lObject;
        bool bInput, bOutput;
    } asBits[] = {{4, 0, true, false},    {8, 5, true, false},    {16, 3, true, false},   {32, 2, true, false},
                  {64, 6, true, false},   {128, 1, true, true},   {256, 0, false, true},  {512, 4, false, true},
                  {1024, 3, false, true}, {2048, 2, false, true}, {4096, 6, false, true}, {8192, 11, true, false}};
    int32_t lValue = 1;
    for (const auto& sBit : asBits)
    {
        // Replaces the options of the link the core already holds, so the next change must be
        // judged by the new bits.
        cLink.m_lOptions = CLink::OPTION_LINK_ALL_EXCEPT | sBit.lBit;
        for (int32_t lChannel : {0, OUTPUT_CHANNEL})
        {
            cDevice(2).m_cSetCalls.clear();
            // The value rises with each request, from 2 to 25 over 12 bits and two channels.
            // Several bits share an object, and a repeated value would be dropped as unchanged,
            // which would look like an exclusion.
            vHandle(cMessage(1, lChannel, sBit.lObject, 1, VALUE_INTEGER, ++lValue));
            const bool bExcluded = lChannel == 0 ? sBit.bInput : sBit.bOutput;
            EXPECT_EQ(cDevice(2).m_cSetCalls.size(), bExcluded ? 0u : 1u) << sBit.lBit << " on " << lChannel;
        }
    }
}

// The changes are made on device 2, but the flags of device 1 decide, because it is the link's
// first member. The flags read as bits: 1 copies, 2 does not copy, and 8 adds the warning, so 10
// is 8 + 2.
TEST_F(CCoreDispatcherTest, DeviceRequestsFollowTheReferenceDevicesLinkBehaviour)
{
    cAddLink(CLink::KIND_DEVICE, {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}},
             CLink::OPTION_LINK_ALL_EXCEPT | CLink::OPTION_INPUT_GAINS);
    // Alerts are never cleared in this test, so the count staying at 1 means that no further
    // warning was shown.
    const auto vAlerts = [this] { return m_cServices.cWindow().m_cAlerts.size(); };

    // Not copied, with the warning.
    cDevice(1).m_ulLinkFlags = 10;
    // Channel -1 addresses the device as a whole. The values 1, 2 and 3 differ from step to step,
    // so each request passes the change test and reaches the link logic.
    vHandle(cMessage(2, -1, 0, 50, VALUE_INTEGER, 1));
    EXPECT_TRUE(cDevice(1).m_cSetCalls.empty());
    ASSERT_EQ(vAlerts(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
              "This function will not be executed on linked devices");

    // Not copied, silently.
    cDevice(1).m_ulLinkFlags = 2;
    vHandle(cMessage(2, -1, 0, 50, VALUE_INTEGER, 2));
    EXPECT_TRUE(cDevice(1).m_cSetCalls.empty());
    EXPECT_EQ(vAlerts(), 1u);

    // Copied.
    cDevice(1).m_ulLinkFlags = 1;
    vHandle(cMessage(2, -1, 0, 50, VALUE_INTEGER, 3));
    EXPECT_EQ(cDevice(1).m_cSetCalls.size(), 1u);
    EXPECT_EQ(vAlerts(), 1u);
}

TEST_F(CCoreDispatcherTest, ObjectAndParameterLinksCarryNothing)
{
    // Both links name the very channel the gain is on, so it is the kind of link and not a
    // mismatch of address that keeps device 2 untouched.
    cAddLink(CLink::KIND_OBJECT, {{1, 1, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0}});
    cAddLink(CLink::KIND_PARAMETER, {{1, 1, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0}});
    vHandle(cGain(1, 100));
    EXPECT_TRUE(cDevice(2).m_cSetCalls.empty());
}

TEST_F(CCoreDispatcherTest, ALinkWithoutItsReferenceDeviceCarriesNothing)
{
    // Device 77 is the reference and is not in the document. Devices 1 and 2 are both present, yet
    // nothing passes between them, while the change to device 1 itself still goes through.
    cAddLink(CLink::KIND_DEVICE, {{77, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}});
    vHandle(cGain(1, 100));
    EXPECT_EQ(cDevice(1).m_cSetCalls.size(), 1u);
    EXPECT_TRUE(cDevice(2).m_cSetCalls.empty());
}

TEST_F(CCoreDispatcherTest, OpenPanelsGetOneRedrawPerBoundRectangle)
{
    const CTestPanel& cBound =
        cOpenPanel(1, cGain(1, 0), {{10, 20, 60, 40}, {0, 0, 0, 0}, {5, 5, 5, 9}, {-3, 70000, 40, 80}});
    const CTestPanel& cOther = cOpenPanel(2, cGain(2, 0), {{1, 1, 2, 2}});

    vHandle(cGain(1, 100));

    const std::vector<CUIEvent> cEvents = cDeliveredEvents();
    ASSERT_EQ(cEvents.size(), 2u);
    for (const CUIEvent& cEvent : cEvents)
    {
        EXPECT_EQ(cEvent.ulCode, CORE_MESSAGE_REDRAW_PANEL_RECT);
        EXPECT_EQ(cEvent.ulData1, cBound.ulGetPanelID());
    }
    EXPECT_EQ(std::any_cast<CXPRect>(cEvents[0].cData), (CXPRect{10, 20, 60, 40}));
    EXPECT_EQ(std::any_cast<CXPRect>(cEvents[1].cData), (CXPRect{-3, 70000, 40, 80}));
    EXPECT_EQ(cBound.m_iUpdates, 1);
    // The panel bound to device 2 is asked about the change as well; it finds nothing of its own
    // in it and so adds no event.
    EXPECT_EQ(cOther.m_iUpdates, 1);
}

TEST_F(CCoreDispatcherTest, AReportFromAnotherThreadReachesThePanelsOnTheMainThread)
{
    const CTestPanel& cPanel = cOpenPanel(1, cGain(1, 0), {{1, 2, 3, 4}});
    cAddLink(CLink::KIND_DEVICE, {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}});
    // A channel link of two channels of one device: its re-send must not take the held mutex again.
    cAddLink(CLink::KIND_CHANNEL, {{1, 1, 0, 0, 0, 0}, {1, 3, 0, 0, 0, 0}});
    // Copied with the warning, which a unit's report does not show.
    cDevice(1).m_ulLinkFlags = 9;

    std::thread cComms(
        [this]
        {
            // As a connection handler does: the reporting device's mutex held for the whole run.
            std::lock_guard<CDeviceMutex> cHeld(cDevice(1).m_cMutex);
            std::vector<CXPRect> cRects;
            m_cCore.vHandleControlMessage(cGain(1, -200), cRects, nullptr, false, false, true);
        });
    // The device logs are read only after the thread has ended, so they need no locking here.
    cComms.join();

    // The first call is the report itself, the second the copy that the channel link makes on
    // channel 3. Device 2 gets a single call through the device link: the copy on channel 3 does
    // not set off the links again.
    ASSERT_EQ(cDevice(1).m_cSetCalls.size(), 2u);
    EXPECT_FALSE(cDevice(1).m_cSetCalls[0].bSend);
    EXPECT_TRUE(cDevice(1).m_cSetCalls[0].bMutexHeld);
    EXPECT_EQ(cDevice(1).m_cSetCalls[1].cMessage.m_lChannel, 3);
    ASSERT_EQ(cDevice(2).m_cSetCalls.size(), 1u);
    EXPECT_TRUE(cDevice(2).m_cSetCalls[0].bMutexHeld);
    // The report came with sending switched off, and the copies inherit that.
    EXPECT_FALSE(cDevice(2).m_cSetCalls[0].bSend);
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());

    // Nothing touched the panel on the other thread; the main thread's queue does.
    EXPECT_EQ(cPanel.m_iUpdates, 0);
    // Running the queue is what updates the panel, on the thread that runs it, which here is the
    // main one.
    const std::vector<CUIEvent> cEvents = cDeliveredEvents();
    EXPECT_EQ(cPanel.m_cUpdateThread, std::this_thread::get_id());
    ASSERT_EQ(cEvents.size(), 1u);
    EXPECT_EQ(cEvents[0].ulCode, CORE_MESSAGE_REDRAW_PANEL_RECT);
    EXPECT_TRUE(m_cServices.cWindow().m_cAlerts.empty());
}

TEST_F(CCoreDispatcherTest, MeterValuesAreAppliedThenFannedOutToTheMeters)
{
    const CTestPanel& cPanel = cOpenPanel(1, cMessage(1, 0, 9, 0, VALUE_GAIN, 0, 0), {{0, 0, 4, 100}});
    std::vector<CXPRect> cRects;
    m_cCore.vUpdateOpenPanelsMeters(cMessage(1, 0, 9, 0, VALUE_GAIN, 0, -1200), cRects, nullptr, false);
    // There is no device 9, so this value is dropped: the counts below stay at one device call,
    // one meter update and one event.
    m_cCore.vUpdateOpenPanelsMeters(cMessage(9, 0, 9, 0, VALUE_GAIN, 0, -1200), cRects, nullptr, false);

    ASSERT_EQ(cDevice(1).m_cSetCalls.size(), 1u);
    EXPECT_FALSE(cDevice(1).m_cSetCalls[0].bSend);
    EXPECT_EQ(cPanel.m_iMeterUpdates, 1);
    // Meter values take a path of their own to the panels and must not count as an ordinary
    // control update.
    EXPECT_EQ(cPanel.m_iUpdates, 0);
    EXPECT_EQ(cDeliveredEvents().size(), 1u);
    EXPECT_FALSE(m_cCore.bMeterUpdateRequested(cGain(1, 0)));
}
