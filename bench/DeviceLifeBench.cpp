// What a device of each processor family costs to make and to drop, with and without its control panel: every
// input of a family's fuzz targets and every device of an opened document pays it once, and the panel only for a
// device that is shown. Counts the heap blocks each cycle takes as well as the time.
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
void vMakeAndDrop(benchmark::State& cState, bool bShown)
{
    CScopedScriptedServices cServices;
    CCore cCore;
    const auto ulType = static_cast<uint32_t>(cState.range(0));
    const uint64_t ulBefore = g_ulAllocations.load();
    for (auto _ : cState)
    {
        std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(ulType, 0, "", "");
        benchmark::DoNotOptimize(pcDevice.get());
        if (bShown)
            benchmark::DoNotOptimize(pcDevice->pcGetControlPanel());
    }
    cState.counters["allocations"] =
        benchmark::Counter(static_cast<double>(g_ulAllocations.load() - ulBefore), benchmark::Counter::kAvgIterations);
}

void BM_DeviceCreateAndDestroy(benchmark::State& cState)
{
    vMakeAndDrop(cState, true);
}

void BM_DeviceCreateAndDestroyUnshown(benchmark::State& cState)
{
    vMakeAndDrop(cState, false);
}

// Rav, Hul, Tarsk, Jux, Mok and Wux: the two models of each family's fuzz targets.
void vFamilyModels(benchmark::internal::Benchmark* pcBenchmark)
{
    pcBenchmark->ArgName("type")->Unit(benchmark::kMicrosecond);
    for (int64_t llType : {201, 206, 203, 226, 502, 507, 501, 511, 301, 322, 319})
        pcBenchmark->Arg(llType);
}
BENCHMARK(BM_DeviceCreateAndDestroy)->Apply(vFamilyModels);
BENCHMARK(BM_DeviceCreateAndDestroyUnshown)->Apply(vFamilyModels);
} // namespace

BENCHMARK_MAIN();
