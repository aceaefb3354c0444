// Going online with simulated Rav units on loopback: time and datagrams to full synchronisation, the latency of
// one edit from the dispatcher to the unit against a bare UDP send, a fader drag, and the peak memory with 32
// units.
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/rav/CRavDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimRavUnit.h"
#include "support/CScriptedServices.h"

#include <benchmark/benchmark.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr uint32_t RAV_TYPE = 201;
// Set 0 comes on top of these: cImage fills sets 0 to 4, five in all.
constexpr uint32_t STORED_PRESETS = 4;

// A document of Rav devices pointed at a fleet of simulated units whose images hold four stored presets.
class CRavSystem
{
public:
    // Start order matters here: the network script is set before the fleet starts, and a failed
    // start throws before a device exists. Each unit then gets one device, at the same index in
    // m_cDevices as in the fleet, so cUnit(n) and cDevice(n) are the two ends of one connection.
    explicit CRavSystem(uint32_t ulUnits)
        : m_cBlock(CSimLoopbackBlock::cForProcess()), m_cFleet(m_cBlock, ulUnits, RAV_TYPE)
    {
        // The one interface is the block's own; discovery goes where no unit listens, so the units hear only
        // their devices.
        m_cServices.cNetwork().vSetInterfaces({{"en0", m_cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({m_cBlock.strAddress(254), SIM_DISCOVERY_PORT});
        std::string strError;
        if (!m_cFleet.bStart(strError))
            throw std::runtime_error(strError);
        for (uint32_t ulUnit = 0; ulUnit < ulUnits; ++ulUnit)
        {
            std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(RAV_TYPE, 0, "", "");
            // The plain pointer is taken while pcDevice still owns the device, because the move
            // into vAddDevice further down leaves pcDevice empty. The object itself stays where it
            // is, so the pointer kept in m_cDevices remains usable.
            auto* pcRav = static_cast<CRavDevice*>(pcDevice.get());
            pcRav->vSetAddresses(m_cBlock.strUnitAddress(ulUnit), m_cBlock.strApplicationAddress());
            m_cRavUnits.push_back(std::make_unique<CSimRavUnit>(m_cFleet.cUnit(ulUnit)));
            // The image is built from the device that will read it, before that device joins the
            // core, so the unit holds the settings of a newly created device.
            m_cRavUnits.back()->vSetImage(cImage(*pcRav));
            m_cDevices.push_back(pcRav);
            m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        }
    }

    ~CRavSystem()
    {
        // The core leaves the network while the units still run, and the fleet stops afterwards.
        // Members are then destroyed in reverse order, so the Rav units go before the fleet units
        // they were built on.
        m_cCore.vGoOnline(false);
        m_cFleet.vStop();
    }

    // Goes online taking the settings from the units; true once every device has read its unit completely.
    bool bSynchronise()
    {
        // The answer is scripted before vGoOnline, so that it is in place when the dialog comes
        // up.
        m_cServices.cWindow().vAnswerGoOnlineDialog({true, 0, false});
        m_cCore.vGoOnline(true);
        return bEventually(
            [this]
            {
                // The window's events are recounted from the start at each poll, so nothing is
                // added twice. The test is for at least as many events as there are devices, which
                // lets extra events pass.
                size_t ulDone = 0;
                for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
                    ulDone += cEvent.ulCode == CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS ? 1 : 0;
                return ulDone >= m_cDevices.size();
            },
            30s);
    }

    // Polls in slices of 1 ms until fnDone holds or the time is up. The condition gets one last
    // test after the deadline, so with a timeout of zero the result is simply that of fnDone.
    // fnDone runs many times and has to bear repetition.
    bool bEventually(const std::function<bool()>& fnDone, std::chrono::milliseconds cTimeout)
    {
        const auto tDeadline = Clock::now() + cTimeout;
        while (Clock::now() < tDeadline)
            if (m_cServices.cQueue().bPoll(fnDone, 1ms))
                return true;
        return fnDone();
    }

    // Sums what the units have on record, which covers everything since the start or since the
    // last vClearReceived on a unit.
    size_t ulReceivedByUnits()
    {
        size_t ulCount = 0;
        for (size_t ulUnit = 0; ulUnit < m_cFleet.ulSize(); ++ulUnit)
            ulCount += m_cFleet.cUnit(ulUnit).cReceived().size();
        return ulCount;
    }

    CCore& cCore() { return m_cCore; }
    CSimUnit& cUnit(size_t ulIndex) { return m_cFleet.cUnit(ulIndex); }
    CRavDevice& cDevice(size_t ulIndex) { return *m_cDevices.at(ulIndex); }
    const CSimLoopbackBlock& cBlock() const { return m_cBlock; }

private:
    // Gives sets 0 to STORED_PRESETS the same contents: the first argument of
    // pcBuildPresetDataMessage stays 0 while only the section changes. Every set is marked as
    // stored.
    static CSimRavImage cImage(const CRavDevice& cDevice)
    {
        CSimRavImage cImage;
        for (uint32_t ulSet = 0; ulSet <= STORED_PRESETS; ++ulSet)
        {
            CSimRavImage::CSettingsSet& cSet = cImage.cSet(ulSet);
            cSet.m_bStored = true;
            for (uint32_t ulSection = 0; ulSection < CSimRavImage::NUM_SECTIONS; ++ulSection)
            {
                const std::unique_ptr<CCommsMessage> pcMessage = cDevice.pcBuildPresetDataMessage(0, ulSection);
                const uint8_t* pchPayload = pcMessage->pchGetPayload();
                // The first 12 bytes of the payload are left out, so a payload of 112 bytes gives
                // a section of 100. The payload must have at least 12 bytes, or the range would
                // run backwards.
                cSet.m_cSections[ulSection].assign(pchPayload + 12, pchPayload + pcMessage->m_ulPayloadLength);
            }
        }
        return cImage;
    }

    // Declaration order is part of the design: the services are built before the core and outlive
    // it, and the fleet outlives the Rav units that refer to it. m_cDevices owns nothing.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock;
    CSimFleet m_cFleet;
    std::vector<std::unique_ptr<CSimRavUnit>> m_cRavUnits;
    std::vector<CRavDevice*> m_cDevices;
};

// VmHWM is the high-water mark of the whole process in kB, so it includes what earlier benchmarks
// in the same run needed. stoull skips the blanks after the colon and stops at the unit; 0 means
// the line was not found.
uint64_t ulPeakResidentKB()
{
    std::ifstream cStatus("/proc/self/status");
    std::string strLine;
    while (std::getline(cStatus, strLine))
        if (strLine.rfind("VmHWM:", 0) == 0)
            return std::stoull(strLine.substr(6));
    return 0;
}

// Manual time leaves the building and tearing down of the system out of the result. Each iteration
// makes a new CRavSystem, so the units start with empty records and the datagram count is that of
// the last iteration alone.
void BM_RavSynchronise(benchmark::State& cState)
{
    const auto ulUnits = static_cast<uint32_t>(cState.range(0));
    size_t ulDatagrams = 0;
    for (auto _ : cState)
    {
        CRavSystem cSystem(ulUnits);
        const auto tStart = Clock::now();
        if (!cSystem.bSynchronise())
        {
            cState.SkipWithError("the units were not read completely within 30 s");
            break;
        }
        cState.SetIterationTime(std::chrono::duration<double>(Clock::now() - tStart).count());
        ulDatagrams = cSystem.ulReceivedByUnits();
        if (ulUnits == 32)
            cState.counters["peak_rss_kB"] = static_cast<double>(ulPeakResidentKB());
    }
    cState.counters["datagrams_to_units"] = static_cast<double>(ulDatagrams);
}
BENCHMARK(BM_RavSynchronise)->Arg(1)->Arg(8)->Arg(32)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A gain edit of input A through the dispatcher, as a control sends it.
void vEditLevel(CRavSystem& cSystem, int32_t lLevel)
{
    CControlMessage cEdit(CControlBinding(static_cast<int32_t>(cSystem.cDevice(0).m_ulDeviceID), 0, 0, 0, 0, 0));
    cEdit.m_lValueKind = VALUE_GAIN;
    cEdit.m_lValue2 = lLevel;
    std::vector<CXPRect> cRects;
    // These are the flags CBaseControl::vSendValue uses, with nullptr where a control passes its
    // panel. The rectangles are dropped, as nothing is drawn here.
    cSystem.cCore().vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
}

// Both members are read under one lock, since a message moving from the queue to outstanding
// between two separate reads could make a busy device look idle.
bool bDeviceIdle(CRavDevice& cDevice)
{
    std::lock_guard cLock(cDevice.m_cMutex);
    return !cDevice.m_pcOutstandingMessage && cDevice.m_cMessageQueue.empty();
}

// Nearest rank on a sorted copy, so the caller's order is kept. With 200 values, 0.5 gives 0.5 *
// 199 + 0.5 = 100, index 100, and 0.99 gives 197.51, index 197. No values give 0.
double dPercentile(std::vector<double> adValues, double dFraction)
{
    if (adValues.empty())
        return 0.0;
    std::sort(adValues.begin(), adValues.end());
    const auto ulIndex = static_cast<size_t>(dFraction * static_cast<double>(adValues.size() - 1) + 0.5);
    return adValues[std::min(ulIndex, adValues.size() - 1)];
}

// One gain edit from the dispatcher until its datagram has reached the unit, on an idle connection, beside a
// bare UDP datagram sent to the same unit in the same run. The manual time is the edit's.
void BM_RavEditLatency(benchmark::State& cState)
{
    CRavSystem cSystem(1);
    if (!cSystem.bSynchronise())
    {
        cState.SkipWithError("the unit was not read completely");
        return;
    }
    CSimUnit& cUnit = cSystem.cUnit(0);
    boost::asio::io_context cContext;
    boost::asio::ip::udp::socket cSocket(cContext);
    cSocket.open(boost::asio::ip::udp::v4());
    // Port 0 lets the system choose a free port, while the source address is the one the devices
    // use.
    cSocket.bind({boost::asio::ip::make_address_v4(cSystem.cBlock().strApplicationAddress()), 0});
    const boost::asio::ip::udp::endpoint cUnitEndpoint(boost::asio::ip::make_address_v4(cUnit.strAddress()),
                                                       SIM_DEVICE_PORT);
    const std::vector<uint8_t> achKeepAlive = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x2A, 0x04,
                                               0,    0,    4,    0,    0, 0, 0, 0, 0,    0};
    // adEdit runs until the datagram has arrived, adDispatch covers just the call into the
    // dispatcher, and adBare is the plain send; all three are in microseconds.
    std::vector<double> adEdit;
    std::vector<double> adDispatch;
    std::vector<double> adBare;
    int32_t lLevel = -100;
    for (auto _ : cState)
    {
        // Idle: nothing outstanding and more than one message interval since the last send.
        if (!cSystem.bEventually([&cSystem] { return bDeviceIdle(cSystem.cDevice(0)); }, 1s))
        {
            cState.SkipWithError("the connection did not become idle");
            break;
        }
        std::this_thread::sleep_for(35ms);
        // Arrival is recognised by the count alone, not by content. That is why the connection
        // must be idle first: a late datagram from earlier traffic would otherwise end the wait
        // too soon.
        size_t ulBefore = cUnit.cReceived().size();
        // Alternating between -200 and -100, starting with -200, makes each edit a real change of
        // value.
        lLevel = lLevel == -100 ? -200 : -100;
        auto tStart = Clock::now();
        vEditLevel(cSystem, lLevel);
        adDispatch.push_back(std::chrono::duration<double, std::micro>(Clock::now() - tStart).count());
        if (!cUnit.bWaitForReceived(ulBefore + 1, 1s))
        {
            cState.SkipWithError("the edit did not reach the unit");
            break;
        }
        const double dEdit = std::chrono::duration<double>(Clock::now() - tStart).count();
        cState.SetIterationTime(dEdit);
        adEdit.push_back(dEdit * 1e6);

        // The count is taken again, because the edit has raised it by at least one.
        ulBefore = cUnit.cReceived().size();
        tStart = Clock::now();
        cSocket.send_to(boost::asio::buffer(achKeepAlive), cUnitEndpoint);
        if (!cUnit.bWaitForReceived(ulBefore + 1, 1s))
        {
            cState.SkipWithError("the datagram did not reach the unit");
            break;
        }
        adBare.push_back(std::chrono::duration<double, std::micro>(Clock::now() - tStart).count());
    }
    cState.counters["edit_median_us"] = dPercentile(adEdit, 0.5);
    cState.counters["edit_p99_us"] = dPercentile(adEdit, 0.99);
    cState.counters["dispatch_median_us"] = dPercentile(adDispatch, 0.5);
    cState.counters["bare_median_us"] = dPercentile(adBare, 0.5);
    cState.counters["bare_p99_us"] = dPercentile(adBare, 0.99);
    const double dBare = dPercentile(adBare, 0.5);
    // Without a bare sample the median is 0, and the ratio is reported as 0 instead of dividing by
    // it.
    cState.counters["median_ratio"] = dBare > 0 ? dPercentile(adEdit, 0.5) / dBare : 0.0;
}
BENCHMARK(BM_RavEditLatency)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A fader dragged through 100 values at 60 Hz. For each step, the time until the unit holds that value or a
// later one; and whether the last value arrived.
void BM_RavFaderDrag(benchmark::State& cState)
{
    constexpr int32_t STEPS = 100;
    // Integer division gives 16,666 microseconds, so the last of the 100 steps is due about 1.65 s
    // after the first.
    const auto tStep = std::chrono::microseconds(1000000 / 60);
    CRavSystem cSystem(1);
    if (!cSystem.bSynchronise())
    {
        cState.SkipWithError("the unit was not read completely");
        return;
    }
    CSimUnit& cUnit = cSystem.cUnit(0);
    std::vector<double> adLag;
    double dLastArrived = 0.0;
    double dValuesArrived = 0.0;
    for (auto _ : cState)
    {
        cUnit.vClearReceived();
        std::vector<Clock::time_point> atEdits;
        const auto tFirst = Clock::now();
        for (int32_t lStep = 0; lStep < STEPS; ++lStep)
        {
            // Waiting for a time counted from tFirst keeps a late step from pushing back the ones
            // after it.
            std::this_thread::sleep_until(tFirst + lStep * tStep);
            atEdits.push_back(Clock::now());
            // Levels run from -100 down to -1090 in tens, a different one for each step, so
            // fnCollect can work out the step from the level.
            vEditLevel(cSystem, -100 - 10 * lStep);
        }
        // Step index of each level record the unit received, with its arrival.
        std::vector<std::pair<int32_t, Clock::time_point>> cArrivals;
        // Rebuilds the arrivals from the unit's whole record at each call, and reports true once
        // the latest level is that of step 99.
        auto fnCollect = [&]
        {
            cArrivals.clear();
            for (const CSimDatagram& cDatagram : cUnit.cReceived())
                for (const CSimRecord& cRecord :
                     CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                    if (cRecord.m_lChannel == 0 && cRecord.m_ulBlock == 0 && cRecord.m_ulMessageID == 0 &&
                        cRecord.m_achPayload.size() >= 4)
                    {
                        // Reverses the level formula of the drag: -350 gives (-100 + 350) / 10,
                        // step 25.
                        const auto lLevel = static_cast<int32_t>(CSimRecord::ulReadWord(cRecord.m_achPayload.data()));
                        cArrivals.emplace_back((-100 - lLevel) / 10, cDatagram.m_tReceived);
                    }
            return !cArrivals.empty() && cArrivals.back().first == STEPS - 1;
        };
        cSystem.bEventually(fnCollect, 2s);
        fnCollect();
        dLastArrived = !cArrivals.empty() && cArrivals.back().first == STEPS - 1 ? 1.0 : 0.0;
        dValuesArrived = static_cast<double>(cArrivals.size());
        for (int32_t lStep = 0; lStep < STEPS; ++lStep)
        {
            // A step that was skipped counts as served by the first later one: if 3 and 4 never
            // arrive but 5 does, all three take the arrival of 5. A step with no such arrival gets
            // 1e6 ms, so that it shows in the figures instead of dropping out.
            auto it = std::find_if(cArrivals.begin(), cArrivals.end(),
                                   [lStep](const auto& cArrival) { return cArrival.first >= lStep; });
            const double dLag =
                it == cArrivals.end() ? 1e6 : std::chrono::duration<double, std::milli>(it->second - atEdits[lStep]).count();
            adLag.push_back(dLag);
        }
        cState.SetIterationTime(std::chrono::duration<double>(Clock::now() - tFirst).count());
    }
    cState.counters["lag_median_ms"] = dPercentile(adLag, 0.5);
    cState.counters["lag_p99_ms"] = dPercentile(adLag, 0.99);
    cState.counters["lag_max_ms"] = dPercentile(adLag, 1.0);
    cState.counters["last_arrived"] = dLastArrived;
    // This counts the level records received in the last drag, not the edits made. It and
    // last_arrived describe the last iteration, while the lags are gathered over all of them.
    cState.counters["values_sent"] = dValuesArrived;
}
BENCHMARK(BM_RavFaderDrag)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
