// Every processor family's traffic to its simulated unit, compared byte for byte with a recording kept in
// tests/data/traffic/<family>.txt: a send (mode 1) that gives the unit settings, a complete read (mode 0), one gain
// edit (made offline, so it travels in the send), then a send again; one model each.
// A change of shape in the device code must leave these bytes as they are.
//
// Re-recording, after a deliberate change of the traffic or of the simulated units:
//   QOV_RECORD_TRAFFIC=1 ./qov_devices_tests --gtest_filter='*FamilyTraffic*'
// writes the recordings into the source tree instead of comparing; review the diff before committing it.
//
// What is recorded: every datagram the unit's connection socket receives, in order, one a line as hex. Left out is
// what only timing makes: keep-alives, which an idle timer sends, and resends, which a loaded machine causes when an
// answer comes later than the message's time-out allows. A resend is the outstanding message again, byte for byte,
// with nothing between, at least ten of its time-out periods later; no recorded run repeats a datagram at once, so
// the test takes such a repeat for a resend.

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "devices/CCommsMessage.h"
#include "devices/CDevice.h"
#include "devices/SimUnitDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimHulUnit.h"
#include "devsim/CSimMokUnit.h"
#include "devsim/CSimRavUnit.h"
#include "devsim/CSimTarskUnit.h"
#include "devsim/CSimWuxUnit.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;

// One family's representative model and the edit made between the read and the send.
struct CTrafficCase
{
    const char* m_pszFamily;
    uint32_t m_ulTypeCode;
    int32_t m_lChannel;
    int32_t m_lObject;
    int32_t m_lGain;
    std::function<std::shared_ptr<void>(CSimUnit&)> m_fnUnit;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const CTrafficCase& cCase, std::ostream* pcStream)
{
    *pcStream << cCase.m_pszFamily;
}

template <typename TSimUnit> std::shared_ptr<void> pcUnitOf(CSimUnit& cUnit)
{
    return std::make_shared<TSimUnit>(cUnit);
}

// None of the test's own: the fleet makes the side of a Jux unit.
std::shared_ptr<void> pcFleetsSide(CSimUnit&)
{
    return {};
}

const std::vector<CTrafficCase>& cTrafficCases()
{
    static const std::vector<CTrafficCase> cCases{
        {"rav", 201, 1, 0, -300, pcUnitOf<CSimRavUnit>},                  // 8 outputs
        {"tarsk", 502, 9, 0, -1500, pcUnitOf<CSimTarskUnit>},             // Kob
        {"mok", 301, 1, 0, -600, pcUnitOf<CSimMokUnit>},                  // Kob
        {"jux", 501, 2, 0, -600, pcFleetsSide},                           // Kob
        {"wux", CWuxDevice::WUX_TYPE, 2, 0, -600, pcUnitOf<CSimWuxUnit>}, // input gain
        {"hul", 226, 0, 0, -800, pcUnitOf<CSimHulUnit>},                  // 4 outputs
    };
    return cCases;
}

std::string strTrafficHex(const Bytes& achBytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string strOut;
    for (const uint8_t uchByte : achBytes)
    {
        strOut += DIGITS[uchByte >> 4];
        strOut += DIGITS[uchByte & 15];
    }
    return strOut;
}

std::string strRecordingPath(const std::string& strFamily)
{
    return std::string(QOV_TRAFFIC_DIR) + "/" + strFamily + ".txt";
}

// The datagram lines of a recording; lines starting with '#' are its header.
std::vector<std::string> cReadRecording(const std::string& strPath)
{
    std::vector<std::string> cLines;
    std::ifstream cFile(strPath);
    std::string strLine;
    while (std::getline(cFile, strLine))
        if (!strLine.empty() && strLine[0] != '#')
            cLines.push_back(strLine);
    return cLines;
}

void vWriteRecording(const std::string& strPath, const CTrafficCase& cCase, const std::vector<std::string>& cLines)
{
    std::ofstream cFile(strPath, std::ios::trunc);
    cFile << "# Datagrams a simulated " << cCase.m_pszFamily << " unit (type " << cCase.m_ulTypeCode
          << ") receives for a send, a read, a gain edit and a send, one a line as hex.\n"
          << "# Written by FamilyTrafficRecordingTest; regenerate with\n"
          << "#   QOV_RECORD_TRAFFIC=1 ./qov_devices_tests --gtest_filter='*FamilyTraffic*'\n";
    for (const std::string& strLine : cLines)
        cFile << strLine << '\n';
}

class CFamilyTrafficTest : public testing::TestWithParam<CTrafficCase>, protected CSimUnitDevice
{
protected:
    void TearDown() override { vStop(); }

    // What the unit's connection socket received, keep-alives and resends left out.
    std::vector<std::string> cTraffic() const
    {
        CCommsMessage cKeepAlive;
        cKeepAlive.vBuildKeepAlive();
        const Bytes achKeepAlive(cKeepAlive.m_pchBuffer.get(), cKeepAlive.m_pchBuffer.get() + cKeepAlive.m_ulSize);
        std::vector<std::string> cLines;
        const CSimDatagram* pcLast = nullptr;
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(0).cReceived())
        {
            if (cDatagram.m_cLocal.port() != CDevice::DEVICE_PORT || cDatagram.m_achBytes == achKeepAlive)
                continue;
            const bool bResend = pcLast != nullptr && cDatagram.m_achBytes == pcLast->m_achBytes &&
                                 cDatagram.m_tReceived - pcLast->m_tReceived >= SHORTEST_RESEND;
            pcLast = &cDatagram;
            if (!bResend)
                cLines.push_back(strTrafficHex(cDatagram.m_achBytes));
        }
        return cLines;
    }

    // A message still unanswered is sent again after RESEND_TICK - 1 periods of its time-out, the shortest of which
    // is 15 ms: only a repeat that late can be a resend.
    static constexpr auto SHORTEST_RESEND = std::chrono::milliseconds((CDevice::RESEND_TICK - 1) * 15);

    std::shared_ptr<void> m_pcUnit;
};
} // namespace

TEST_P(CFamilyTrafficTest, TheUnitReceivesTheRecordedDatagramsForASendAReadAnEditAndASend)
{
    const CTrafficCase& cCase = GetParam();
    std::string strError;
    ASSERT_TRUE(bStart(cCase.m_ulTypeCode, false, strError)) << strError;
    m_pcUnit = cCase.m_fnUnit(m_pcFleet->cUnit(0));

    // A first send gives the unit settings to offer, so that the read asks for nothing the unit lacks.
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 1);
    ASSERT_TRUE(bEventually([&] { return bIdle(); })) << "first send";
    m_pcDevice->vGoOffline();
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually([&] { return bIdle(); })) << "read";
    // The edit goes through the dispatcher as a control's does; with the core offline nothing leaves at once (an
    // online core would also poll meters), so the edit reaches the unit in the send.
    m_pcDevice->vGoOffline();
    CControlMessage cEdit(
        CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), cCase.m_lChannel, cCase.m_lObject, 0, 0, 0));
    cEdit.m_lValueKind = VALUE_GAIN;
    cEdit.m_lValue2 = cCase.m_lGain;
    std::vector<CXPRect> cRects;
    m_cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    ASSERT_EQ(m_pcDevice->cGetParameter(cEdit).m_lValue2, cCase.m_lGain) << "edit";

    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 1);
    ASSERT_TRUE(bEventually([&] { return bIdle(); })) << "send";

    const std::vector<std::string> cGot = cTraffic();
    const std::string strPath = strRecordingPath(cCase.m_pszFamily);
    const char* pszRecord = std::getenv("QOV_RECORD_TRAFFIC");
    if (pszRecord != nullptr && std::string(pszRecord) == "1")
    {
        vWriteRecording(strPath, cCase, cGot);
        GTEST_SKIP() << "recorded " << cGot.size() << " datagrams to " << strPath;
    }

    const std::vector<std::string> cExpected = cReadRecording(strPath);
    ASSERT_FALSE(cExpected.empty()) << "no recording at " << strPath;
    for (size_t ulIndex = 0; ulIndex < std::max(cExpected.size(), cGot.size()); ++ulIndex)
    {
        const std::string strExpected = ulIndex < cExpected.size() ? cExpected[ulIndex] : "(none)";
        const std::string strGot = ulIndex < cGot.size() ? cGot[ulIndex] : "(none)";
        ASSERT_EQ(strGot, strExpected) << "first differing datagram " << ulIndex << " of " << cGot.size()
                                       << " (recording holds " << cExpected.size() << ")\n  expected " << strExpected
                                       << "\n  got      " << strGot;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, CFamilyTrafficTest, testing::ValuesIn(cTrafficCases()),
                         [](const testing::TestParamInfo<CTrafficCase>& cInfo)
                         { return std::string(cInfo.param.m_pszFamily); });
