// qov-devsim: runs a few simulated units of one or several families on one loopback block, or on the network of a
// namespace of its own, until interrupted or for a number of seconds.

#include "devsim/CSimArguments.h"
#include "devsim/CSimFleet.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv)
{
    CSimArguments cArguments;
    std::string strError;
    if (!CSimArguments::bParse(std::vector<std::string>(argv + 1, argv + argc), cArguments, strError))
    {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 2;
    }
    // A namespace's network only: on the machine's own network the units would answer anyone's discovery.
    if (cArguments.m_bNamespace && !CSimLoopbackBlock::bInSeparateNetworkNamespace())
    {
        std::fprintf(stderr, "refused: --namespace runs only inside a network namespace of its own\n");
        return 2;
    }

    // Block the stop signals before the network thread starts, so only the wait below receives them.
    sigset_t cSignals;
    sigemptyset(&cSignals);
    sigaddset(&cSignals, SIGINT);
    sigaddset(&cSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &cSignals, nullptr);

    CSimFleet cFleet(cArguments.m_cBlock, cArguments.m_cGroups);
    cFleet.vServeFamilies();
    // On loopback the application's discovery reaches one address; every unit answers it, as all hear a broadcast.
    if (!cArguments.m_bNamespace)
        cFleet.vAnswerDiscoveryTogether();
    if (!cFleet.bStart(strError))
    {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }
    for (size_t ulIndex = 0; ulIndex < cFleet.ulSize(); ++ulIndex)
        std::printf("unit %zu: type %u on %s, ports 7076 and 7077\n", ulIndex + 1, cFleet.cUnit(ulIndex).ulTypeCode(),
                    cFleet.cUnit(ulIndex).strAddress().c_str());
    std::printf("application side: %s\n", cFleet.cBlock().strApplicationAddress().c_str());
    std::fflush(stdout);

    if (cArguments.m_ulSeconds > 0)
    {
        // A stop and continue (a test halting the units) ends the wait early with EINTR: wait out the rest.
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(cArguments.m_ulSeconds);
        for (;;)
        {
            const auto cLeft =
                std::chrono::duration_cast<std::chrono::nanoseconds>(tEnd - std::chrono::steady_clock::now());
            if (cLeft.count() <= 0)
                break;
            timespec cTimeout{static_cast<time_t>(cLeft.count() / 1000000000),
                              static_cast<long>(cLeft.count() % 1000000000)};
            if (sigtimedwait(&cSignals, nullptr, &cTimeout) >= 0 || errno != EINTR)
                break;
        }
    }
    else
    {
        int lSignal = 0;
        sigwait(&cSignals, &lSignal);
    }
    cFleet.vStop();
    return 0;
}
