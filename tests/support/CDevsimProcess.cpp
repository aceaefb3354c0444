/*
 * Runs a child program with posix_spawn and steers it with signals, its stdout and stderr going to
 * one file that is read back as text. A process id above zero means a child still to be reaped. A
 * failed spawn, or an exit noticed while waiting, sets it to -1, which turns later signals and
 * waits into no-ops.
 */
#include "support/CDevsimProcess.h"

#include "support/TestEnvironment.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

CDevsimProcess::CDevsimProcess(const std::string& strProgram, const std::vector<std::string>& cArguments)
    : m_strOutputPath(strMakeTestFolder("devsim") + "/output.txt")
{
    std::vector<char*> apchArguments;
    apchArguments.push_back(const_cast<char*>(strProgram.c_str()));
    for (const std::string& strArgument : cArguments)
        apchArguments.push_back(const_cast<char*>(strArgument.c_str()));
    apchArguments.push_back(nullptr);
    posix_spawn_file_actions_t sActions;
    posix_spawn_file_actions_init(&sActions);
    posix_spawn_file_actions_addopen(&sActions, STDOUT_FILENO, m_strOutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Duplicates the descriptor opened just above, so it has to be added second; both streams then
    // share one file offset and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&sActions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&m_iPid, strProgram.c_str(), &sActions, nullptr, apchArguments.data(), environ) != 0)
        m_iPid = -1;
    posix_spawn_file_actions_destroy(&sActions);
}

CDevsimProcess::~CDevsimProcess()
{
    // With -1, kill would signal every process the test may signal and waitpid would wait for any
    // child.
    if (m_iPid <= 0)
        return;
    // Let a halted program go on first: a continue sent while it exits would cancel the stop its leak check
    // needs, and both it and the check would wait for ever.
    if (m_bSuspended)
        kill(m_iPid, SIGCONT);
    kill(m_iPid, SIGTERM);
    int iStatus = 0;
    waitpid(m_iPid, &iStatus, 0);
}

bool CDevsimProcess::bWaitUntilReady(std::chrono::milliseconds cTimeout)
{
    const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
    while (m_iPid > 0)
    {
        // Checked before the exit and the deadline, so a program that printed this and then ended
        // still counts as ready, and a zero timeout still looks once.
        if (strOutput().find("application side") != std::string::npos)
            return true;
        int iStatus = 0;
        if (waitpid(m_iPid, &iStatus, WNOHANG) == m_iPid)
        {
            // The child is reaped, so its id may be reused and the destructor must not signal it.
            m_iPid = -1;
            return false;
        }
        if (std::chrono::steady_clock::now() >= tDeadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string CDevsimProcess::strOutput() const
{
    std::ifstream cFile(m_strOutputPath);
    std::ostringstream cText;
    cText << cFile.rdbuf();
    return cText.str();
}

void CDevsimProcess::vSuspend()
{
    if (m_iPid > 0)
        kill(m_iPid, SIGSTOP);
    m_bSuspended = true;
}

void CDevsimProcess::vResume()
{
    if (m_iPid > 0)
        kill(m_iPid, SIGCONT);
    m_bSuspended = false;
}
