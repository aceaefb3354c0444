#pragma once

#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimLoopbackBlock.h"
#include "support/CScriptedServices.h"
#include "support/TestWaits.h"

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
    bool bStarted(std::chrono::milliseconds cTimeout = HUNG_TEST_WAIT)
    {
        const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
        while (m_strOutput.find("application side") == std::string::npos)
        {
            const auto lLeft =
                std::chrono::duration_cast<std::chrono::milliseconds>(tDeadline - std::chrono::steady_clock::now());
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
            m_cServices.cQueue().vRunFor(std::chrono::milliseconds(20));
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
        std::sort(vecFound.begin(), vecFound.end(),
                  [](const TDevice* pcLeft, const TDevice* pcRight)
                  { return pcLeft->m_cMACAddress < pcRight->m_cMACAddress; });
        return vecFound;
    }

private:
    CScopedScriptedServices& m_cServices;
    CCore& m_cCore;
    size_t m_ulUnits;
};
