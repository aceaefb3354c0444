// Sending the document to simulated units of each processor family on loopback, then reading it back: the time
// each device took until it finished, by itself, and the datagrams its unit received, for one and eight units, on a
// clean network and on a busy one that loses 10 % of the datagrams, repeats 30 % and delays 30 % by 600 ms, both ways,
// beside the bound of each run: the time-outs of the requests the device sent, summed.
// A unit given up after its resends is gone online with again, as the next discovery answer would make the core
// do.
#include "core/CCore.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimHulUnit.h"
#include "devsim/CSimMokUnit.h"
#include "devsim/CSimRavUnit.h"
#include "devsim/CSimTarskUnit.h"
#include "devsim/CSimWuxUnit.h"
#include "support/CScriptedServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The presets (from 0) each document stores.
constexpr uint32_t STORED_PRESETS = 4;

// What the benchmark needs of a family: its type code, its side of a simulated unit (none where the fleet makes
// it), and how a document of it stores a preset.
struct CFamily
{
    const char* pchName;
    uint32_t ulType;
    std::function<std::shared_ptr<void>(CSimUnit&)> fnUnit;
    std::function<void(CDevice&, uint32_t)> fnStorePreset;
};

template <typename TSimUnit> std::shared_ptr<void> pcSimUnit(CSimUnit& cUnit)
{
    return std::make_shared<TSimUnit>(cUnit);
}

const std::vector<CFamily>& cFamilies()
{
    static const std::vector<CFamily> cList = {
        {"Rav", 201, pcSimUnit<CSimRavUnit>,
         [](CDevice& cDevice, uint32_t ulPreset) { static_cast<CRavDevice&>(cDevice).m_abPresetStored[ulPreset] = 1; }},
        {"Tarsk", 502, pcSimUnit<CSimTarskUnit>,
         [](CDevice& cDevice, uint32_t ulPreset)
         { static_cast<CTarskDevice&>(cDevice).m_abPresetValid[ulPreset] = 1; }},
        {"Mok", 301, pcSimUnit<CSimMokUnit>,
         [](CDevice& cDevice, uint32_t ulPreset) { static_cast<CMokDevice&>(cDevice).m_abPresetValid[ulPreset] = 1; }},
        // The fleet serves its Jux units itself.
        {"Jux", 501, [](CSimUnit&) { return std::shared_ptr<void>(); },
         [](CDevice& cDevice, uint32_t ulPreset) { static_cast<CJuxDevice&>(cDevice).m_bPresetPresent[ulPreset] = 1; }},
        {"Wux", 319, pcSimUnit<CSimWuxUnit>,
         [](CDevice& cDevice, uint32_t ulPreset)
         { static_cast<CWuxDevice&>(cDevice).m_abPresetPresent[ulPreset] = 1; }},
        {"Hul", 226,
         [](CSimUnit& cUnit)
         {
             cUnit.vSetDeviceInfo(CSimHulUnit::achDeviceInfo("Hul Unit", {0x02, 0, 0, 0, 0, 1}, 10203004, 96000));
             return pcSimUnit<CSimHulUnit>(cUnit);
         },
         [](CDevice& cDevice, uint32_t ulPreset) { static_cast<CHulDevice&>(cDevice).m_abPresetStored[ulPreset] = 1; }},
    };
    return cList;
}

// A document of one family's devices pointed at a fleet of its simulated units.
class CFamilySystem
{
public:
    CFamilySystem(const CFamily& cFamily, uint32_t ulUnits, bool bBusy)
        : m_cBlock(CSimLoopbackBlock::cForProcess()), m_cFleet(m_cBlock, ulUnits, cFamily.ulType)
    {
        std::string strError;
        if (!m_cFleet.bStart(strError))
            throw std::runtime_error(strError);
        for (uint32_t ulUnit = 0; ulUnit < ulUnits; ++ulUnit)
        {
            m_cSimUnits.push_back(cFamily.fnUnit(m_cFleet.cUnit(ulUnit)));
            std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(cFamily.ulType, 0, "", "");
            pcDevice->vSetAddresses(m_cBlock.strUnitAddress(ulUnit), m_cBlock.strApplicationAddress());
            for (uint32_t ulPreset = 0; ulPreset < STORED_PRESETS; ++ulPreset)
                cFamily.fnStorePreset(*pcDevice, ulPreset);
            m_cDevices.push_back(pcDevice.get());
            m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        }
        if (bBusy)
            m_cFleet.vLoseRepeatAndDelayBothWays();
    }

    ~CFamilySystem()
    {
        for (CDevice* pcDevice : m_cDevices)
            pcDevice->vGoOffline();
        m_cFleet.vStop();
    }

    // Goes online in the mode and runs until every device is idle with nothing left to read. Each device is
    // measured by itself: once it has finished it goes offline, so that it is not read again while another is
    // still busy. The seconds each took, or a negative count for one the bound passed first.
    std::vector<double> vecRun(uint32_t ulMode, std::chrono::seconds cBound)
    {
        for (CDevice* pcDevice : m_cDevices)
            pcDevice->vGoOffline();
        for (uint32_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
            m_cFleet.cUnit(ulUnit).vClearReceived();
        m_vecDatagrams.assign(m_cDevices.size(), 0);
        m_vecSent.assign(m_cDevices.size(), {});
        std::vector<CSent> vecBefore;
        for (CDevice* pcDevice : m_cDevices)
            vecBefore.push_back(cSentSoFar(*pcDevice));
        std::vector<double> vecSeconds(m_cDevices.size(), -1.0);
        const auto tStart = Clock::now();
        for (CDevice* pcDevice : m_cDevices)
            pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode);
        size_t ulDone = 0;
        while (ulDone < m_cDevices.size() && Clock::now() < tStart + cBound)
        {
            m_cServices.cQueue().vRunFor(2ms);
            for (uint32_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
            {
                CDevice* pcDevice = m_cDevices[ulUnit];
                if (vecSeconds[ulUnit] >= 0)
                    continue;
                bool bDropped = false;
                bool bDone = false;
                {
                    std::lock_guard cLock(pcDevice->m_cMutex);
                    bDropped = !pcDevice->m_bOnline && !pcDevice->m_pcSocket;
                    bDone = pcDevice->m_bOnline && !pcDevice->m_bLoadingSettings && !pcDevice->m_pcOutstandingMessage &&
                            pcDevice->m_cMessageQueue.empty();
                }
                if (bDropped)
                    pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode);
                else if (bDone)
                {
                    vecSeconds[ulUnit] = std::chrono::duration<double>(Clock::now() - tStart).count();
                    pcDevice->vGoOffline();
                    m_vecDatagrams[ulUnit] = m_cFleet.cUnit(ulUnit).cReceived().size();
                    const CSent cAfter = cSentSoFar(*pcDevice);
                    m_vecSent[ulUnit] = {cAfter.ulMessages - vecBefore[ulUnit].ulMessages,
                                         cAfter.ulTimeoutsMs - vecBefore[ulUnit].ulTimeoutsMs, cAfter.ulLastTimeoutMs};
                    ++ulDone;
                }
            }
        }
        return vecSeconds;
    }

    // The datagrams each unit received during the last run until its device finished, those the network spoilt
    // included.
    const std::vector<size_t>& vecDatagrams() const { return m_vecDatagrams; }

    // What each device sent from its queue during the last run until it finished, resends included: the messages
    // and the sum of their time-outs, the bound its pacing sets, and the time-out of the last one, which the run
    // does not wait out once it is answered.
    struct CSent
    {
        uint64_t ulMessages = 0;
        uint64_t ulTimeoutsMs = 0;
        uint32_t ulLastTimeoutMs = 0;
    };
    const std::vector<CSent>& vecSent() const { return m_vecSent; }

private:
    static CSent cSentSoFar(CDevice& cDevice)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return {cDevice.m_ulMessagesSent, cDevice.m_ulTimeoutsSentMs, cDevice.m_ulSendInterval};
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock;
    CSimFleet m_cFleet;
    std::vector<std::shared_ptr<void>> m_cSimUnits;
    std::vector<CDevice*> m_cDevices;
    std::vector<size_t> m_vecDatagrams;
    std::vector<CSent> m_vecSent;
};

// Long enough for a Wux unit, which reads back the records it sends on the busy network, to finish there.
constexpr std::chrono::seconds RUN_BOUND = 600s;

// Arguments: family, units, busy network (1) or clean (0), mode (1 send, 0 read).
void BM_FamilySync(benchmark::State& cState)
{
    const CFamily& cFamily = cFamilies().at(static_cast<size_t>(cState.range(0)));
    const auto ulUnits = static_cast<uint32_t>(cState.range(1));
    const bool bBusy = cState.range(2) != 0;
    const auto ulMode = static_cast<uint32_t>(cState.range(3));
    cState.SetLabel(std::string(cFamily.pchName) + (ulMode == 1 ? " send" : " read") + (bBusy ? " busy" : " clean"));
    for (auto _ : cState)
    {
        CFamilySystem cSystem(cFamily, ulUnits, bBusy);
        // A read takes back what the send left on the units.
        if (ulMode == 0)
        {
            const std::vector<double> vecSent = cSystem.vecRun(1, RUN_BOUND);
            if (std::any_of(vecSent.begin(), vecSent.end(), [](double dSeconds) { return dSeconds < 0; }))
            {
                cState.SkipWithError("the units did not take the documents within the bound");
                break;
            }
        }
        const std::vector<double> vecSeconds = cSystem.vecRun(ulMode, RUN_BOUND);
        if (std::any_of(vecSeconds.begin(), vecSeconds.end(), [](double dSeconds) { return dSeconds < 0; }))
        {
            cState.SkipWithError("the devices did not finish within the bound");
            break;
        }
        // The time is a unit's mean; the slowest unit and the datagrams per unit go beside it.
        const double dSum = std::accumulate(vecSeconds.begin(), vecSeconds.end(), 0.0);
        cState.SetIterationTime(dSum / static_cast<double>(vecSeconds.size()));
        cState.counters["slowest_s"] = *std::max_element(vecSeconds.begin(), vecSeconds.end());
        const std::vector<size_t>& vecDatagrams = cSystem.vecDatagrams();
        cState.counters["datagrams_per_unit"] =
            static_cast<double>(std::accumulate(vecDatagrams.begin(), vecDatagrams.end(), size_t{0})) /
            static_cast<double>(vecDatagrams.size());
        cState.counters["most_datagrams"] =
            static_cast<double>(*std::max_element(vecDatagrams.begin(), vecDatagrams.end()));
        // The bound of a unit's run: its requests' time-outs summed, as their pacing spaces them on any network.
        uint64_t ulRequests = 0;
        uint64_t ulBoundMs = 0;
        uint64_t ulLastMs = 0;
        for (const CFamilySystem::CSent& cSent : cSystem.vecSent())
        {
            ulRequests += cSent.ulMessages;
            ulBoundMs += cSent.ulTimeoutsMs;
            ulLastMs += cSent.ulLastTimeoutMs;
        }
        const double dUnits = static_cast<double>(vecSeconds.size());
        cState.counters["requests_per_unit"] = static_cast<double>(ulRequests) / dUnits;
        cState.counters["bound_s"] = static_cast<double>(ulBoundMs) / 1000.0 / dUnits;
        cState.counters["last_timeout_s"] = static_cast<double>(ulLastMs) / 1000.0 / dUnits;
        cState.counters["time_per_bound"] = dSum / (static_cast<double>(ulBoundMs) / 1000.0);
    }
}

void vFamilyArguments(benchmark::internal::Benchmark* pcBenchmark)
{
    for (int64_t lFamily = 0; lFamily < static_cast<int64_t>(cFamilies().size()); ++lFamily)
        for (const int64_t lBusy : {0, 1})
            for (const int64_t lUnits : {1, 8})
                for (const int64_t lMode : {1, 0})
                    pcBenchmark->Args({lFamily, lUnits, lBusy, lMode});
}
} // namespace

BENCHMARK(BM_FamilySync)->Apply(vFamilyArguments)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
