/*
 * Checks how numbered core events travel from CCore's post and send calls through
 * QuilloApplication to the handler for their code, and what becomes of a handler that throws. A
 * recording handler set is registered for the length of each fixture test, and its list of calls
 * is compared with the expected one. Posted events run only once the Qt event loop turns, so those
 * tests post first and then pump events, while a send or a direct handleEvent call runs its
 * handler before returning. Failures are followed along three routes: out of handleEvent as an
 * exception, through the event loop into a message box and log, and out of a thread into the end
 * of the process.
 */
#include "shell/QuilloApplication.h"

#include "core/CCore.h"
#include "shell/CApplicationException.h"
#include "shell/CoreEventHandlers.h"
#include "shell/ExceptionDelegate.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <boost/exception/info.hpp>
#include <boost/throw_exception.hpp>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace
{
// One recorded handler call. Handler name, code, first data value and thread are kept together so
// that comparing two lists checks routing, payload, thread and order at once.
struct CCall
{
    std::string strHandler;
    // Kept beside the handler name because codes can share a handler: 1016 and 1017 both reach
    // DeviceOffline, and only the code tells the two calls apart.
    uint32_t ulCode;
    uint64_t ulData1;
    bool bOnMainThread;

    bool operator==(const CCall&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in CCall's namespace. A
// call prints as "RedrawRack 1022 0", with " off" added when it ran off the main thread.
void PrintTo(const CCall& cCall, std::ostream* pcStream)
{
    *pcStream << cCall.strHandler << " " << cCall.ulCode << " " << cCall.ulData1 << (cCall.bOnMainThread ? "" : " off");
}

// Records every handler call with its event and whether it ran on the main thread; fnFail, when set, runs in
// every handler.
class CRecordingHandlers : public CoreEventHandlers
{
public:
    // The application is given a plain pointer to this object, so the destructor has to take it
    // back before the object goes away.
    CRecordingHandlers() { QuilloApplication::pcGetInstance()->vSetEventHandlers(this); }
    ~CRecordingHandlers() override { QuilloApplication::pcGetInstance()->vSetEventHandlers(nullptr); }

    void OnHandleCoreMessageAddDevice(const CUIEvent& cEvent) override { vRecord("AddDevice", cEvent); }
    void OnHandleCoreMessageDeleteDevice(const CUIEvent& cEvent) override { vRecord("DeleteDevice", cEvent); }
    void OnHandleCoreMessageShowDeviceControlPanel(const CUIEvent& cEvent) override
    {
        vRecord("ShowDeviceControlPanel", cEvent);
    }
    void OnHandleCoreMessageCloseProcObjControlPanel(const CUIEvent& cEvent) override
    {
        vRecord("CloseProcObjControlPanel", cEvent);
    }
    void OnHandleCoreMessageRedrawPanelAll(const CUIEvent& cEvent) override { vRecord("RedrawPanelAll", cEvent); }
    void OnHandleCoreMessageRedrawPanelRect(const CUIEvent& cEvent) override { vRecord("RedrawPanelRect", cEvent); }
    void OnHandleCoreMessageDeviceOffline(const CUIEvent& cEvent) override { vRecord("DeviceOffline", cEvent); }
    void OnHandleCoreMessageMultiUpdateParameter(const CUIEvent& cEvent) override
    {
        vRecord("MultiUpdateParameter", cEvent);
    }
    void OnHandleCoreMessageMeterUpdateParameter(const CUIEvent& cEvent) override
    {
        vRecord("MeterUpdateParameter", cEvent);
    }
    void OnHandleCoreMessageUpdateSysMonMeters(const CUIEvent& cEvent) override
    {
        vRecord("UpdateSysMonMeters", cEvent);
    }
    void OnHandleCoreMessageRedrawRack(const CUIEvent& cEvent) override { vRecord("RedrawRack", cEvent); }
    void OnHandleCoreMessageRedrawToolbar(const CUIEvent& cEvent) override { vRecord("RedrawToolbar", cEvent); }
    void OnHandleCoreMessageRedrawMainView(const CUIEvent& cEvent) override { vRecord("RedrawMainView", cEvent); }
    void OnHandleCoreMessageUpdateRemoteControlPanels(const CUIEvent& cEvent) override
    {
        vRecord("UpdateRemoteControlPanels", cEvent);
    }
    void OnHandleCoreMessageUpdateSysMonMeterLayers(const CUIEvent& cEvent) override
    {
        vRecord("UpdateSysMonMeterLayers", cEvent);
    }
    void OnHandleCoreMessageUpdateSysViewMeters(const CUIEvent& cEvent) override
    {
        vRecord("UpdateSysViewMeters", cEvent);
    }
    void OnHandleCoreMessageUpdateSysViewMeterLayers(const CUIEvent& cEvent) override
    {
        vRecord("UpdateSysViewMeterLayers", cEvent);
    }

    // Calls in the order in which the handlers ran.
    std::vector<CCall> m_cCalls;
    // Empty by default, in which case a handler only records. Tests set it to something that
    // throws.
    std::function<void()> m_fnFail;

private:
    void vRecord(const std::string& strHandler, const CUIEvent& cEvent)
    {
        // Recorded before m_fnFail runs, so a call that ends in an exception is still in the list.
        m_cCalls.push_back({strHandler, cEvent.ulCode, cEvent.ulData1, cMainThreadQueue().bIsMainThread()});
        if (m_fnFail)
            m_fnFail();
    }
};

// The accepted codes and the handler each reaches.
const std::vector<std::pair<uint32_t, std::string>> TABLE = {{1000, "AddDevice"},
                                                             {1001, "DeleteDevice"},
                                                             {1005, "ShowDeviceControlPanel"},
                                                             {1010, "CloseProcObjControlPanel"},
                                                             {1012, "RedrawPanelAll"},
                                                             {1013, "RedrawPanelRect"},
                                                             {1016, "DeviceOffline"},
                                                             {1017, "DeviceOffline"},
                                                             {1019, "MultiUpdateParameter"},
                                                             {1020, "MeterUpdateParameter"},
                                                             {1021, "UpdateSysMonMeters"},
                                                             {1022, "RedrawRack"},
                                                             {1023, "RedrawToolbar"},
                                                             {1025, "RedrawPanelAll"},
                                                             {1026, "RedrawMainView"},
                                                             {1035, "UpdateRemoteControlPanels"},
                                                             {1036, "UpdateSysMonMeterLayers"},
                                                             {1039, "UpdateSysViewMeters"},
                                                             {1040, "UpdateSysViewMeterLayers"}};

// The members' order matters: the core is built before the handlers register, and on the way out
// the handlers unregister before the core is destroyed.
class QuilloApplicationTest : public testing::Test
{
protected:
    CCore m_cCore;
    CRecordingHandlers m_cHandlers;
};
} // namespace

TEST_F(QuilloApplicationTest, EveryAcceptedCodeReachesItsHandlerOnceOnTheMainThreadInPostingOrder)
{
    // Every third event comes from another thread, posted between those of the main thread.
    std::vector<CCall> cExpected;
    for (size_t i = 0; i < TABLE.size(); ++i)
    {
        const auto& [ulCode, strHandler] = TABLE[i];
        // A different value for each event, from 100 for the first table row to 118 for the
        // nineteenth, ties a recorded call to its own post.
        const uint64_t ulData1 = 100 + i;
        // Joining at once finishes this post before the loop goes on, so the posting order is
        // fixed even though rows 2, 5, 8 and so on come from other threads.
        if (i % 3 == 2)
            std::thread([&] { m_cCore.vPostUIMessage(ulCode, ulData1, 0); }).join();
        else
            m_cCore.vPostUIMessage(ulCode, ulData1, 0);
        // The expected thread is the main one for the events posted elsewhere too.
        cExpected.push_back({strHandler, ulCode, ulData1, true});
    }
    // Nothing may have run yet: a post, even from the main thread, must wait for the event loop.
    EXPECT_TRUE(m_cHandlers.m_cCalls.empty());
    EXPECT_TRUE(bProcessEventsUntil([&] { return m_cHandlers.m_cCalls.size() >= cExpected.size(); }));
    // One more pass after the expected number has arrived, so that an event delivered twice would
    // show up as an extra call.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_cHandlers.m_cCalls, cExpected);
}

TEST_F(QuilloApplicationTest, ASendOnTheMainThreadRunsItsHandlerBeforeReturning)
{
    // No events are pumped here, so the recorded call can only have been made inside the send.
    m_cCore.vSendUIMessage(1022, 0, 0);
    EXPECT_EQ(m_cHandlers.m_cCalls, (std::vector<CCall>{{"RedrawRack", 1022, 0, true}}));
}

TEST_F(QuilloApplicationTest, CodesOutsideTheTableReachNoHandler)
{
    // The list mixes gaps inside the accepted range, such as 1011 and 1024, with its outer
    // neighbours 999 and 1041 and the extremes of the type.
    for (uint32_t ulCode : {1011u, 1028u, 1032u, 1034u, 1002u, 1024u, 1037u, 999u, 1041u, 0u, 0xFFFFFFFFu})
    {
        m_cCore.vPostUIMessage(ulCode, 1, 1);
        // The same code is also handed over directly, so it is tried both through the queue and
        // without it.
        QuilloApplication::pcGetInstance()->handleEvent({ulCode, 1, 1, {}});
    }
    // An accepted code posted last serves as an end mark: events arrive in posting order, so once
    // it is recorded the earlier ones have had their turn.
    m_cCore.vPostUIMessage(1026, 0, 0);
    EXPECT_TRUE(bProcessEventsUntil([&] { return !m_cHandlers.m_cCalls.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_cHandlers.m_cCalls, (std::vector<CCall>{{"RedrawMainView", 1026, 0, true}}));
}

// handleEvent is called directly so that the exception reaches the test instead of passing through
// the event loop.
TEST_F(QuilloApplicationTest, AFailingHandlerLeavesAsAnApplicationExceptionNamingTheEvent)
{
    struct CCase
    {
        std::function<void()> fnFail;
        std::string strReasonStart;
    };
    // The text holds the code and both data values. The second one, with all 64 bits set, is
    // printed as signed and so reads -1.
    const std::string strName = "Failure processing custom event type 1022, data:5, -1";
    // A standard exception adds its own text in quotes before the event's name. The thrown int has
    // no text, so the name stands first.
    const CCase acCases[] = {{[] { throw std::runtime_error("disk full"); }, "\"disk full\" " + strName},
                             {[] { throw 7; }, strName}};
    for (const CCase& cCase : acCases)
    {
        m_cHandlers.m_fnFail = cCase.fnFail;
        try
        {
            QuilloApplication::pcGetInstance()->handleEvent({1022, 5, 0xFFFFFFFFFFFFFFFF, {}});
            ADD_FAILURE() << "no exception";
        }
        catch (const CApplicationException& cFailure)
        {
            EXPECT_EQ(cFailure.strGetName(), strName);
            // A backward search that starts at position 0 can only match there, so this tests how
            // the text begins.
            EXPECT_EQ(std::string(cFailure.what()).rfind(cCase.strReasonStart, 0), 0u) << cFailure.what();
            EXPECT_NE(std::string(cFailure.what()).find(strName), std::string::npos);
        }
    }
    // A Boost exception gives its full diagnostic text, which names where it was thrown.
    m_cHandlers.m_fnFail = [] { BOOST_THROW_EXCEPTION(std::runtime_error("socket closed")); };
    try
    {
        QuilloApplication::pcGetInstance()->handleEvent({1022, 5, 0, {}});
    }
    catch (const CApplicationException& cFailure)
    {
        EXPECT_NE(std::string(cFailure.what()).find("socket closed"), std::string::npos);
        EXPECT_NE(std::string(cFailure.what()).find("QuilloApplicationTest.cpp"), std::string::npos);
    }
}

TEST_F(QuilloApplicationTest, AFailureInAPostedEventIsLoggedShownAsTerminalAndEndsTheApplication)
{
    int iTerminations = 0;
    // The delegate gets a counter as its way of ending the application, so the test survives and
    // can see how often it was called.
    ExceptionDelegate cHandler([&] { ++iTerminations; });
    m_cHandlers.m_fnFail = [] { throw std::runtime_error("panel gone"); };
    QString strTitle, strText;
    vWhenModalShown(
        [&](QWidget* pcWidget)
        {
            auto* pcBox = qobject_cast<QMessageBox*>(pcWidget);
            strTitle = pcBox->text();
            strText = pcBox->informativeText();
            // The box is modal and stays up until a button is pressed.
            pcBox->buttons().front()->click();
        });
    // Capturing starts before the post because the log is checked from its first character.
    testing::internal::CaptureStderr();
    m_cCore.vPostUIMessage(1023, 0, 0);
    EXPECT_TRUE(bProcessEventsUntil([&] { return iTerminations > 0; }));
    const std::string strLog = testing::internal::GetCapturedStderr();
    // The wait above ends at the first termination; this makes sure that there was no second one.
    EXPECT_EQ(iTerminations, 1);
    EXPECT_EQ(strTitle, "A terminal error occurred");
    EXPECT_EQ(strText, "\"panel gone\" Failure processing custom event type 1023, data:0, 0");
    EXPECT_EQ(strLog.rfind("EXCEPTION OCCURRED\nStack trace: ", 0), 0u) << strLog;
    EXPECT_NE(strLog.find("Exiting app\n"), std::string::npos);
}

// GoogleTest runs suites whose names end in DeathTest before the others, which keeps the fork away
// from threads that other tests start.
TEST(ExceptionDelegateDeathTest, AnExceptionNothingCatchesIsLoggedBeforeTheProcessEnds)
{
    // The statement runs in a child process whose error output is matched against the pattern. An
    // exception that leaves a thread's function ends in std::terminate, so the log has to be
    // written on that path. The dot after OCCURRED matches the line break.
    EXPECT_DEATH(
        {
            ExceptionDelegate cHandler([] {});
            std::thread([] { throw std::runtime_error("lost on the comms thread"); }).join();
        },
        "EXCEPTION OCCURRED.Stack trace: .*lost on the comms thread.*Exiting app");
}
