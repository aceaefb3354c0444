#pragma once

#include "support/TestWaits.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// The qov-devsim program run by a test, its output kept in a file of the test folder. Ready once it has named the
// application side; stopped (SIGTERM, then waited for) when the object goes. Give it a number of seconds as its
// last argument, so that it ends on its own should the test never stop it.
class CDevsimProcess
{
public:
    CDevsimProcess(const std::string& strProgram, const std::vector<std::string>& cArguments);
    ~CDevsimProcess();
    CDevsimProcess(const CDevsimProcess&) = delete;
    CDevsimProcess& operator=(const CDevsimProcess&) = delete;

    // Waits until the units listen; false when the program ended first or the time ran out.
    bool bWaitUntilReady(std::chrono::milliseconds cTimeout = HUNG_TEST_WAIT);
    // What the program printed so far.
    std::string strOutput() const;
    // Halts the program, so that its units answer nothing, and lets it go on; what arrived meanwhile waits.
    void vSuspend();
    void vResume();

private:
    pid_t m_iPid = -1;
    bool m_bSuspended = false;
    std::string m_strOutputPath;
};
