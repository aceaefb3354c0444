// What a device of each processor family costs to make and to drop, control panel included: every input of a
// family's fuzz targets and every device of an opened document pays it once. Counts the heap blocks each cycle
// takes as well as the time.
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "support/CScriptedServices.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace
{
std::atomic<uint64_t> g_ulAllocations{0};
} // namespace

// The replacements below pair malloc with free themselves; the compiler sees only the operator names.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t ulSize)
{
    g_ulAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* pvBlock = std::malloc(ulSize != 0 ? ulSize : 1))
        return pvBlock;
    throw std::bad_alloc();
}

void operator delete(void* pvBlock) noexcept
{
    std::free(pvBlock);
}

void operator delete(void* pvBlock, size_t) noexcept
{
    std::free(pvBlock);
}

namespace
{
void BM_DeviceCreateAndDestroy(benchmark::State& cState)
{
    CScopedScriptedServices cServices;
    CCore cCore;
    const auto ulType = static_cast<uint32_t>(cState.range(0));
    const uint64_t ulBefore = g_ulAllocations.load();
    for (auto _ : cState)
    {
        std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(ulType, 0, "", "");
        benchmark::DoNotOptimize(pcDevice->pcGetControlPanel());
    }
    cState.counters["allocations"] =
        benchmark::Counter(static_cast<double>(g_ulAllocations.load() - ulBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DeviceCreateAndDestroy)
    ->ArgName("type")
    // Rav, Hul, Tarsk, Jux, Mok and Wux: the two models of each family's fuzz targets.
    ->Arg(201)
    ->Arg(206)
    ->Arg(203)
    ->Arg(226)
    ->Arg(502)
    ->Arg(507)
    ->Arg(501)
    ->Arg(511)
    ->Arg(301)
    ->Arg(322)
    ->Arg(319)
    ->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
