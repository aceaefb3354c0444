// What the program prints while it is online: the core goes online with nine units of the simulator program, one of
// every family and a second Rav, finds and reads them, then stays online for the given seconds. Counted are the
// lines written to standard output while going online and during the stay, the latter also as lines per hour.
#include "core/CCore.h"
#include "devices/DevSimProgram.h"
#include "support/CScriptedServices.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace
{
// Standard output goes to a file of its own while the object lives; its lines are counted as it goes.
class CCountedOutput
{
public:
    CCountedOutput()
    {
        std::fflush(stdout);
        char achPath[] = "/tmp/qov-output-XXXXXX";
        m_iFile = mkstemp(achPath);
        unlink(achPath);
        m_iSaved = dup(STDOUT_FILENO);
        dup2(m_iFile, STDOUT_FILENO);
    }

    ~CCountedOutput()
    {
        std::fflush(stdout);
        dup2(m_iSaved, STDOUT_FILENO);
        close(m_iSaved);
        close(m_iFile);
    }

    // The lines written since the last call.
    size_t ulNewLines()
    {
        std::fflush(stdout);
        size_t ulLines = 0;
        char achBuffer[4096];
        ssize_t lRead = 0;
        while ((lRead = pread(m_iFile, achBuffer, sizeof(achBuffer), m_lRead)) > 0)
        {
            for (ssize_t lByte = 0; lByte < lRead; ++lByte)
                ulLines += achBuffer[lByte] == '\n' ? 1 : 0;
            m_lRead += lRead;
        }
        return ulLines;
    }

private:
    int m_iFile = -1;
    int m_iSaved = -1;
    off_t m_lRead = 0;
};

// Argument: the seconds to stay online.
void BM_OnlineOutput(benchmark::State& cState)
{
    const auto ulSeconds = static_cast<uint32_t>(cState.range(0));
    for (auto _ : cState)
    {
        CScopedScriptedServices cServices;
        const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
        const std::vector<CSimFleetGroup> cGroups = {{2, 201}, {1, 502}, {1, 301}, {1, 501},
                                                     {1, 319}, {1, 226}, {1, 401}, {1, 405}};
        CDevSimProgram cProgram(cBlock, cGroups, ulSeconds + 600);
        if (!cProgram.bStarted())
        {
            cState.SkipWithError(cProgram.strOutput().c_str());
            break;
        }
        CCore cCore;
        CDevSimSession cSession(cServices, cCore, cBlock, 9);
        CCountedOutput cOutput;
        const bool bOnline = cSession.bGoOnline(0, std::chrono::seconds(300));
        const size_t ulGoingOnline = cOutput.ulNewLines();
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(ulSeconds);
        while (bOnline && std::chrono::steady_clock::now() < tEnd)
            cServices.cQueue().vRunFor(std::chrono::milliseconds(100));
        const size_t ulStaying = cOutput.ulNewLines();
        cSession.vGoOffline();
        if (!bOnline)
        {
            cState.SkipWithError("the units were not all found and read");
            break;
        }
        cState.counters["lines_going_online"] = static_cast<double>(ulGoingOnline);
        cState.counters["lines_online"] = static_cast<double>(ulStaying);
        cState.counters["lines_per_hour"] = static_cast<double>(ulStaying) * 3600.0 / ulSeconds;
    }
}
} // namespace

// A minute, five minutes and the hour (pick one with --benchmark_filter=BM_OnlineOutput/300, say).
BENCHMARK(BM_OnlineOutput)->Arg(60)->Arg(300)->Arg(3600)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
