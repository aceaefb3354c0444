#pragma once

#include "core/CCore.h"
#include "controls/CPresetSlots.h"
#include "devices/CDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimLoopbackBlock.h"
#include "support/CScriptedServices.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The simulator program itself, qov-devsim, run for one test: the groups' units on this process's loopback block,
// stopped when the object goes, and by the program's own bound of seconds at the latest.
class CDevSimProgram
{
public:
    CDevSimProgram(const CSimLoopbackBlock& cBlock, const std::vector<CSimFleetGroup>& cGroups, uint32_t ulSeconds)
    {
        std::vector<std::string> cArguments = {QOV_DEVSIM, cBlock.strAddress(0)};
        for (const CSimFleetGroup& cGroup : cGroups)
        {
            cArguments.push_back(std::to_string(cGroup.ulCount));
            cArguments.push_back(std::to_string(cGroup.ulTypeCode));
        }
        cArguments.push_back(std::to_string(ulSeconds));
        std::vector<char*> apchArguments;
        for (std::string& strArgument : cArguments)
            apchArguments.push_back(strArgument.data());
        apchArguments.push_back(nullptr);
        int aiOutput[2] = {-1, -1};
        if (pipe2(aiOutput, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t sActions;
        posix_spawn_file_actions_init(&sActions);
        posix_spawn_file_actions_adddup2(&sActions, aiOutput[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&sActions, aiOutput[1], STDERR_FILENO);
        if (posix_spawn(&m_iPid, QOV_DEVSIM, &sActions, nullptr, apchArguments.data(), environ) != 0)
            m_iPid = -1;
        posix_spawn_file_actions_destroy(&sActions);
        close(aiOutput[1]);
        m_iOutput = aiOutput[0];
    }

    ~CDevSimProgram()
    {
        if (m_iPid > 0)
        {
            kill(m_iPid, SIGTERM);
            int iStatus = 0;
            while (waitpid(m_iPid, &iStatus, 0) < 0 && errno == EINTR)
            {
            }
        }
        if (m_iOutput >= 0)
            close(m_iOutput);
    }

    CDevSimProgram(const CDevSimProgram&) = delete;
    CDevSimProgram& operator=(const CDevSimProgram&) = delete;

    // Waits until the program names the application side, when its units listen; false at the time-out or when
    // the program ends first. What it printed is kept for a failure's message.
    bool bStarted(std::chrono::milliseconds cTimeout = std::chrono::seconds(20))
    {
        const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
        while (m_strOutput.find("application side") == std::string::npos)
        {
            const auto lLeft = std::chrono::duration_cast<std::chrono::milliseconds>(tDeadline -
                                                                                     std::chrono::steady_clock::now());
            pollfd sPoll{m_iOutput, POLLIN, 0};
            if (m_iOutput < 0 || lLeft.count() <= 0 || poll(&sPoll, 1, static_cast<int>(lLeft.count())) <= 0)
                return false;
            char achBuffer[512];
            const ssize_t lRead = read(m_iOutput, achBuffer, sizeof(achBuffer));
            if (lRead <= 0)
                return false;
            m_strOutput.append(achBuffer, static_cast<size_t>(lRead));
        }
        return true;
    }

    const std::string& strOutput() const { return m_strOutput; }

private:
    pid_t m_iPid = -1;
    int m_iOutput = -1;
    std::string m_strOutput;
};

// The program's core online with the units of a simulator program: it finds them by discovery, reads the ones it
// does not know and, when it goes online again, gets their settings or sends them the document as asked.
class CDevSimSession
{
public:
    CDevSimSession(CScopedScriptedServices& cServices, CCore& cCore, const CSimLoopbackBlock& cBlock, size_t ulUnits)
        : m_cServices(cServices), m_cCore(cCore), m_ulUnits(ulUnits)
    {
        m_cServices.cNetwork().vSetInterfaces({{"en0", cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
    }

    // Goes online, answering the question how with lChoice (0 get the settings from the devices, 1 send the
    // document) when the document holds devices, and waits until every unit has a device that is online with
    // nothing left to send or read; false at the bound.
    bool bGoOnline(int32_t lChoice, std::chrono::seconds cBound = std::chrono::seconds(60))
    {
        if (!m_cCore.cGetDevices().empty())
            m_cServices.cWindow().vAnswerGoOnlineDialog({true, lChoice, false});
        m_cCore.vGoOnline(true);
        return bSettle(cBound);
    }

    void vGoOffline()
    {
        m_cCore.vGoOnline(false);
        m_cServices.cQueue().ulRunPending();
    }

    // Runs the main-thread queue until every unit has a device online with nothing left to send or read; false at
    // the bound.
    bool bSettle(std::chrono::seconds cBound = std::chrono::seconds(60))
    {
        const auto tDeadline = std::chrono::steady_clock::now() + cBound;
        while (std::chrono::steady_clock::now() < tDeadline)
        {
            m_cServices.cQueue().bRunUntil([] { return false; }, std::chrono::milliseconds(20));
            if (m_cCore.cGetDevices().size() != m_ulUnits)
                continue;
            bool bAllIdle = true;
            for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
            {
                std::lock_guard cLock(pcDevice->m_cMutex);
                bAllIdle = bAllIdle && pcDevice->m_bOnline && !pcDevice->m_bLoadingSettings &&
                           !pcDevice->m_pcOutstandingMessage && pcDevice->m_cMessageQueue.empty();
            }
            if (bAllIdle && m_cServices.cQueue().ulRunPending() == 0)
                return true;
        }
        return false;
    }

    // The document's devices of the family, in the order of their units.
    template <typename TDevice> std::vector<TDevice*> vecDevices() const
    {
        std::vector<TDevice*> vecFound;
        for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
            if (auto* pcFamily = dynamic_cast<TDevice*>(pcDevice.get()))
                vecFound.push_back(pcFamily);
        std::sort(vecFound.begin(), vecFound.end(), [](const TDevice* pcLeft, const TDevice* pcRight)
                  { return pcLeft->m_cMACAddress < pcRight->m_cMACAddress; });
        return vecFound;
    }

private:
    CScopedScriptedServices& m_cServices;
    CCore& m_cCore;
    size_t m_ulUnits;
};

// One family's part in a run through the simulator program: its models; how a device's copy reads in the units'
// layout and where two such images differ; what a read of a fresh unit gives the copy; the steps a user takes
// online, each sent and answered before the next; and a change made to the document while offline.
template <typename TDevice, typename TImage> struct CDevSimFamily
{
    std::vector<uint32_t> aulModels;
    std::function<TImage(TDevice&)> fnCopy;
    std::function<std::string(const TImage&, const TImage&)> fnDifference;
    TImage cFresh;
    std::vector<std::function<void(TDevice&)>> afnSteps;
    std::function<void(TDevice&)> fnChangeOffline;
};

// A unit of each of the family's models in the simulator program, and the core online with them: it finds and
// reads them whole, takes the user's steps, then sends them the document changed offline. After the read each copy
// is the fresh unit's image; after the steps and after the send a new read finds each unit holding its copy.
template <typename TDevice, typename TImage>
void vRunThroughTheProgram(CScopedScriptedServices& cServices, CCore& cCore, const CDevSimFamily<TDevice, TImage>& cFamily)
{
    const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
    std::vector<CSimFleetGroup> vecGroups;
    for (const uint32_t ulModel : cFamily.aulModels)
        vecGroups.push_back({1, ulModel});
    CDevSimProgram cProgram(cBlock, vecGroups, 170);
    ASSERT_TRUE(cProgram.bStarted()) << cProgram.strOutput();
    CDevSimSession cSession(cServices, cCore, cBlock, cFamily.aulModels.size());

    ASSERT_TRUE(cSession.bGoOnline(0));
    const std::vector<TDevice*> vecDevices = cSession.template vecDevices<TDevice>();
    ASSERT_EQ(vecDevices.size(), cFamily.aulModels.size());
    for (size_t ulUnit = 0; ulUnit < vecDevices.size(); ++ulUnit)
    {
        EXPECT_EQ(vecDevices[ulUnit]->m_ulDeviceType, cFamily.aulModels[ulUnit]);
        EXPECT_EQ(cFamily.fnDifference(cFamily.fnCopy(*vecDevices[ulUnit]), cFamily.cFresh), "none")
            << "read of unit " << ulUnit;
    }

    // Goes offline and online again getting the settings from the units: each copy must come back as it was.
    const auto fnExpectUnitsHold = [&](const char* pchAfter)
    {
        std::vector<TImage> vecHeld;
        for (TDevice* pcDevice : vecDevices)
            vecHeld.push_back(cFamily.fnCopy(*pcDevice));
        cSession.vGoOffline();
        ASSERT_TRUE(cSession.bGoOnline(0)) << pchAfter;
        for (size_t ulUnit = 0; ulUnit < vecDevices.size(); ++ulUnit)
            EXPECT_EQ(cFamily.fnDifference(cFamily.fnCopy(*vecDevices[ulUnit]), vecHeld[ulUnit]), "none")
                << "unit " << ulUnit << " after " << pchAfter;
    };
    for (const auto& fnStep : cFamily.afnSteps)
    {
        for (TDevice* pcDevice : vecDevices)
        {
            fnStep(*pcDevice);
            cServices.cQueue().ulRunPending();
        }
        ASSERT_TRUE(cSession.bSettle());
    }
    fnExpectUnitsHold("the user's steps");

    cSession.vGoOffline();
    for (TDevice* pcDevice : vecDevices)
    {
        std::lock_guard cLock(pcDevice->m_cMutex);
        cFamily.fnChangeOffline(*pcDevice);
    }
    ASSERT_TRUE(cSession.bGoOnline(1));
    fnExpectUnitsHold("the send");
    cSession.vGoOffline();
}

// The messages of the user's steps, as the panels' controls send them through the core.
struct CDevSimUser
{
    // A value of a channel's block.
    static void vEdit(CCore& cCore, const CDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
                      int32_t lKind, int32_t lValue)
    {
        CControlMessage cEdit(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject, lParameter, 0, 0));
        cEdit.m_lValueKind = lKind;
        (lKind == VALUE_GAIN ? cEdit.m_lValue2 : cEdit.m_lValue) = lValue;
        std::vector<CXPRect> cRects;
        cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    }

    // A device-level button.
    static void vPress(CCore& cCore, const CDevice& cDevice, int32_t lCode)
    {
        vEdit(cCore, cDevice, -1, 0, lCode, VALUE_FLAG, 1);
    }

    // A row picked in the preset list of ulRows rows bound to parameter lList.
    static void vSelectPreset(CCore& cCore, const CDevice& cDevice, int32_t lList, uint32_t ulRows, uint32_t ulRow)
    {
        const CPresetSlots cSlots(&cCore, CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lList, 0, 0),
                                  ulRows);
        std::vector<CXPRect> cRects;
        cCore.vHandleControlMessage(cSlots.cSelectMessage(ulRow), cRects, nullptr, true, false, true);
    }
};
