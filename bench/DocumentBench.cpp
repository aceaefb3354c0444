// Opening and saving documents of Rav devices, and what Rav devices cost in memory: the heap one device takes,
// and the program's peak resident memory with 32 units online. Then a document of 64 devices of each processor
// family: what opening and saving it takes, and the heap each never-shown device holds.
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CoreMessages.h"
#include "devices/rav/CRavDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimRavUnit.h"
#include "platform/ProcessHeap.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>

namespace
{
using namespace std::chrono_literals;

constexpr uint32_t RAV_TYPE = 201;
constexpr uint32_t STORED_PRESETS = 4;
constexpr uint32_t ONLINE_UNITS = 32;

// A line "<key> <n> kB" of the process's status.
double dStatusKB(const std::string& strKey)
{
    std::ifstream cStatus("/proc/self/status");
    std::string strLine;
    while (std::getline(cStatus, strLine))
        if (strLine.rfind(strKey, 0) == 0)
            return std::stod(strLine.substr(strKey.size()));
    return 0;
}

double dHeapInUseKB()
{
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

// Adds Rav devices, each holding four stored presets, to the core's document.
std::vector<CRavDevice*> vecAddRavDevices(CCore& cCore, uint32_t ulCount)
{
    std::vector<CRavDevice*> vecDevices;
    for (uint32_t ulDevice = 0; ulDevice < ulCount; ++ulDevice)
    {
        std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(RAV_TYPE, 0, "", "");
        auto* pcRav = static_cast<CRavDevice*>(pcDevice.get());
        for (uint32_t ulPreset = 0; ulPreset < STORED_PRESETS; ++ulPreset)
            pcRav->m_abPresetStored[ulPreset] = 1;
        vecDevices.push_back(pcRav);
        cCore.vAddDevice(std::move(pcDevice), 0, false);
    }
    return vecDevices;
}

// A core with a saved document of n Rav devices with stored presets, or of n devices of a model as made.
class CDocumentFixture
{
public:
    explicit CDocumentFixture(uint32_t ulDevices, std::optional<uint32_t> oType = std::nullopt)
        : m_strPath(strUtf8ToWide(strMakeTestFolder("bench") + "/a.qov"))
    {
        if (oType)
            for (uint32_t ulDevice = 0; ulDevice < ulDevices; ++ulDevice)
                m_cCore.vAddDevice(m_cCore.pcCreateDevice(*oType, 0, "", ""), 0, false);
        else
            vecAddRavDevices(m_cCore, ulDevices);
        if (!m_cCore.bSaveFile(m_strPath))
            throw std::runtime_error("the document was not saved");
    }

    CCore& cCore() { return m_cCore; }
    const std::wstring& strPath() const { return m_strPath; }

private:
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    std::wstring m_strPath;
};

void BM_OpenDocument(benchmark::State& cState)
{
    CDocumentFixture cFixture(static_cast<uint32_t>(cState.range(0)));
    for (auto _ : cState)
        if (!cFixture.cCore().bOpenFile(cFixture.strPath()))
            cState.SkipWithError("the document did not open");
}

void BM_SaveDocument(benchmark::State& cState)
{
    CDocumentFixture cFixture(static_cast<uint32_t>(cState.range(0)));
    for (auto _ : cState)
        if (!cFixture.cCore().bSaveFile(cFixture.strPath()))
            cState.SkipWithError("the document was not saved");
}

// What a user waits for when opening a document, changing it and saving it again.
void BM_OpenAndSaveDocument(benchmark::State& cState)
{
    CDocumentFixture cFixture(static_cast<uint32_t>(cState.range(0)));
    for (auto _ : cState)
        if (!cFixture.cCore().bOpenFile(cFixture.strPath()) || !cFixture.cCore().bSaveFile(cFixture.strPath()))
            cState.SkipWithError("the document did not open and save");
}

// The heap one Rav device with four stored presets takes, over 32 of them.
void BM_RavDeviceHeap(benchmark::State& cState)
{
    CScopedScriptedServices cServices;
    for (auto _ : cState)
    {
        CCore cCore;
        const double dBefore = dHeapInUseKB();
        vecAddRavDevices(cCore, ONLINE_UNITS);
        cState.counters["heap_per_device_kB"] = (dHeapInUseKB() - dBefore) / ONLINE_UNITS;
    }
}

// 32 Rav devices read completely from 32 simulated units on loopback, each unit holding four stored presets;
// the simulated units live in this process too, so the peak includes them.
void BM_RavUnitsOnlinePeakMemory(benchmark::State& cState)
{
    for (auto _ : cState)
    {
        cState.counters["rss_at_start_kB"] = dStatusKB("VmRSS:");
        CScopedScriptedServices cServices;
        CCore cCore;
        const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
        // Going online needs an interface: the block's own, with discovery sent where no unit listens.
        cServices.cNetwork().vSetInterfaces({{"en0", cBlock.strApplicationAddress()}});
        cServices.cNetwork().vSetDiscoveryDestination({cBlock.strAddress(254), SIM_DISCOVERY_PORT});
        CSimFleet cFleet(cBlock, ONLINE_UNITS, RAV_TYPE);
        std::string strError;
        if (!cFleet.bStart(strError))
        {
            cState.SkipWithError(strError.c_str());
            break;
        }
        CSimRavImage cImage;
        for (uint32_t ulSet = 1; ulSet <= STORED_PRESETS; ++ulSet)
            cImage.cSet(ulSet).m_bStored = true;
        std::vector<std::unique_ptr<CSimRavUnit>> vecUnits;
        const std::vector<CRavDevice*> vecDevices = vecAddRavDevices(cCore, ONLINE_UNITS);
        for (uint32_t ulUnit = 0; ulUnit < ONLINE_UNITS; ++ulUnit)
        {
            vecDevices[ulUnit]->vSetAddresses(cBlock.strUnitAddress(ulUnit), cBlock.strApplicationAddress());
            vecUnits.push_back(std::make_unique<CSimRavUnit>(cFleet.cUnit(ulUnit)));
            vecUnits.back()->vSetImage(cImage);
        }
        cServices.cWindow().vAnswerGoOnlineDialog({true, 0, false});
        cCore.vGoOnline(true);
        const auto bAllRead = [&cServices]
        {
            size_t ulDone = 0;
            for (const CUIEvent& cEvent : cServices.cWindow().cEvents())
                ulDone += cEvent.ulCode == CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS ? 1 : 0;
            return ulDone >= ONLINE_UNITS;
        };
        const auto tDeadline = std::chrono::steady_clock::now() + 60s;
        while (!bAllRead() && std::chrono::steady_clock::now() < tDeadline)
            cServices.cQueue().bPoll(bAllRead, 10ms);
        if (!bAllRead())
            cState.SkipWithError("the units were not read completely within 60 s");
        cState.counters["peak_rss_kB"] = dStatusKB("VmHWM:");
        cCore.vGoOnline(false);
        cFleet.vStop();
    }
}

constexpr uint32_t FAMILY_DOCUMENT_DEVICES = 64;

// Opening and saving again a document of 64 devices of the model.
void BM_FamilyOpenAndSaveDocument(benchmark::State& cState)
{
    CDocumentFixture cFixture(FAMILY_DOCUMENT_DEVICES, static_cast<uint32_t>(cState.range(0)));
    for (auto _ : cState)
        if (!cFixture.cCore().bOpenFile(cFixture.strPath()) || !cFixture.cCore().bSaveFile(cFixture.strPath()))
            cState.SkipWithError("the document did not open and save");
}

// The heap each of 64 never-shown devices of the model holds in a document.
void BM_FamilyDeviceHeap(benchmark::State& cState)
{
    CScopedScriptedServices cServices;
    const auto ulType = static_cast<uint32_t>(cState.range(0));
    for (auto _ : cState)
    {
        CCore cCore;
        const double dBefore = dHeapInUseKB();
        for (uint32_t ulDevice = 0; ulDevice < FAMILY_DOCUMENT_DEVICES; ++ulDevice)
            cCore.vAddDevice(cCore.pcCreateDevice(ulType, 0, "", ""), 0, false);
        cState.counters["heap_per_device_kB"] = (dHeapInUseKB() - dBefore) / FAMILY_DOCUMENT_DEVICES;
    }
}

// Rav, Hul, Tarsk, Jux, Mok and Wux, one model each.
void vOneModelPerFamily(benchmark::internal::Benchmark* pcBenchmark)
{
    pcBenchmark->ArgName("type")->Unit(benchmark::kMillisecond);
    for (int64_t llType : {201, 203, 502, 501, 301, 319})
        pcBenchmark->Arg(llType);
}

// The peak memory is the process's, so it runs first, before the documents grow the heap.
BENCHMARK(BM_RavUnitsOnlinePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RavDeviceHeap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocument)->Arg(1)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDocument)->Arg(1)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSaveDocument)->Arg(1)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FamilyDeviceHeap)->Apply(vOneModelPerFamily)->Iterations(1);
BENCHMARK(BM_FamilyOpenAndSaveDocument)->Apply(vOneModelPerFamily);
} // namespace

int main(int argc, char** argv)
{
    // The heap as the program keeps it.
    vKeepFreedHeapForReuse();
    vPrepareTestEnvironment();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
