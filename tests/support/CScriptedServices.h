#pragma once

#include "platform/CPlatformServices.h"
#include "support/CScriptedGraphics.h"
#include "support/CScriptedWindowServices.h"
#include "support/TestWaits.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Folders under a fresh test folder; the resources are the build tree's unless a test points elsewhere.
class CScriptedFolders : public CFolderServices
{
public:
    CScriptedFolders();
    std::string strGetAppSupportFolder() override { return m_strAppSupport; }
    std::string strGetResourcesFolder() override { return m_strResources; }

    void vSetResourcesFolder(const std::string& strFolder) { m_strResources = strFolder; }

private:
    std::string m_strAppSupport;
    std::string m_strResources;
};

// A main-thread queue that runs only when the test asks. The creating thread is the main thread.
class CScriptedMainThreadQueue : public CMainThreadQueue
{
public:
    CScriptedMainThreadQueue();
    void vPost(std::function<void()> fnWork) override;
    bool bIsMainThread() const override { return std::this_thread::get_id() == m_cMainThread; }

    // Runs everything posted so far, and what that posts, until the queue is empty. Returns how many ran.
    size_t ulRunPending();
    size_t ulPendingCount() const;
    // Runs what is posted, as it is posted, until fnDone answers true; false when it still does not after the
    // time-out, which is never taken shorter than HUNG_TEST_WAIT. fnDone is asked again after each post and every
    // few milliseconds, since other threads change what it looks at.
    bool bRunUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds cTimeout = HUNG_TEST_WAIT);
    // One short poll, as a benchmark measuring under its own bound makes: runs what is posted, as it is posted,
    // until fnDone answers true or the slice has passed, however short; what fnDone answers last.
    bool bPoll(const std::function<bool()>& fnDone, std::chrono::milliseconds cSlice);
    // Runs what is posted, as it is posted, for the time given.
    void vRunFor(std::chrono::milliseconds cTime);

private:
    bool bRunUntilDeadline(const std::function<bool()>& fnDone, std::chrono::steady_clock::time_point tDeadline);

    std::thread::id m_cMainThread;
    mutable std::mutex m_cMutex;
    std::condition_variable m_cPosted;
    std::deque<std::function<void()>> m_cPending;
};

// The network for tests: no interfaces until a test gives some, so that nothing is sent unless a test asks,
// and discovery to the destination the test names (a unit's own address on loopback).
class CScriptedNetwork : public CNetworkServices
{
public:
    std::vector<CIPv4Interface> cGetIPv4Interfaces() override;
    CDiscoveryDestination cGetDiscoveryDestination() override;

    void vSetInterfaces(std::vector<CIPv4Interface> cInterfaces);
    void vSetDiscoveryDestination(const CDiscoveryDestination& cDestination);

private:
    mutable std::mutex m_cMutex;
    std::vector<CIPv4Interface> m_cInterfaces;
    CDiscoveryDestination m_cDestination{"127.0.0.1", 7076};
};

// Installs scripted services for one test and restores the previous ones when it goes.
class CScopedScriptedServices
{
public:
    CScopedScriptedServices();
    ~CScopedScriptedServices();
    CScopedScriptedServices(const CScopedScriptedServices&) = delete;
    CScopedScriptedServices& operator=(const CScopedScriptedServices&) = delete;

    CScriptedFolders& cFolders() { return m_cFolders; }
    CScriptedMainThreadQueue& cQueue() { return m_cQueue; }
    CScriptedWindowServices& cWindow() { return m_cWindow; }
    CScriptedGraphics& cGraphics() { return m_cGraphics; }
    CScriptedNetwork& cNetwork() { return m_cNetwork; }

private:
    CPlatformServices m_cPrevious;
    CScriptedFolders m_cFolders;
    CScriptedMainThreadQueue m_cQueue;
    CScriptedWindowServices m_cWindow;
    CScriptedGraphics m_cGraphics;
    CScriptedNetwork m_cNetwork;
};
