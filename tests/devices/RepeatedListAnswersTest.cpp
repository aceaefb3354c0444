// Every processor family's directory and information answers, and the wall panels' lists and information, repeated by
// the unit: at once in the same datagram, and late, after the read has ended. The reads each answer queues must go
// once, however often the answer comes. And requests queued faster than the unit answers, alike but for the preset
// they name, must each go.

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/SimUnitDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimRecord.h"
#include "support/ArchiveBytes.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;

// A family's model, the answers its unit repeats, the request its directory answer leads to, a request the read asks
// twice by design (0 for none), and what the device stores besides its defaults, for the unit to list.
struct CRepeatCase
{
    const char* m_pszFamily;
    uint32_t m_ulTypeCode;
    std::vector<uint32_t> m_aulRepeated;
    uint32_t m_ulFollowUp;
    uint32_t m_ulAskedTwice = 0;
    std::function<void(CDevice&)> m_fnStore = [](CDevice&) {};
};

// Pages in slots 0 and 3.
void vStoreGirPages(CDevice& cDevice)
{
    auto& cGir = dynamic_cast<CGirDevice&>(cDevice);
    for (const uint32_t ulSlot : {0U, 3U})
        cGir.m_apcPages[ulSlot] = std::make_unique<CGirGainChangeItemData>("Page " + std::to_string(ulSlot));
}

// Panes in slots 0 and 3 at the first two positions of the page table, each page word naming its slot in the top
// byte and a pane kind in the bottom one.
void vStoreVybPanes(CDevice& cDevice)
{
    auto& cVyb = dynamic_cast<CVybDevice&>(cDevice);
    uint32_t ulPosition = 0;
    for (const uint32_t ulSlot : {0U, 3U})
    {
        cVyb.m_apcPanes[ulSlot] = std::make_unique<CVybGainChangeItemData>("Pane " + std::to_string(ulSlot));
        cVyb.m_aulPageTable[ulPosition++] = (ulSlot << 24) | 0x0300 | 2;
    }
}

void PrintTo(const CRepeatCase& cCase, std::ostream* pcStream)
{
    *pcStream << cCase.m_pszFamily;
}

const std::vector<CRepeatCase>& cRepeatCases()
{
    const std::vector<uint32_t> aulProcessor = {SIM_MSG_GET_PRESET_DIRECTORY, SIM_MSG_GET_PRESET_INFO};
    static const std::vector<CRepeatCase> cCases{
        {"rav", 201, aulProcessor, SIM_MSG_GET_PRESET_INFO},
        {"tarsk", 502, aulProcessor, SIM_MSG_GET_PRESET_INFO},
        {"mok", 301, aulProcessor, SIM_MSG_GET_PRESET_INFO},
        {"jux", 501, aulProcessor, SIM_MSG_GET_PRESET_INFO},
        {"wux", CWuxDevice::WUX_TYPE, aulProcessor, SIM_MSG_GET_PRESET_INFO},
        {"hul", 226, aulProcessor, SIM_MSG_GET_PRESET_INFO},
        {"gir",
         401,
         {SIM_MSG_GET_DEVICE_INFO, SIM_MSG_GET_PRESET_DIRECTORY, SIM_MSG_GET_PRESET_DATA},
         SIM_MSG_GET_PRESET_DATA,
         0,
         vStoreGirPages},
        // The read asks every timed preset, and again each that the status answer names as held.
        {"vyb",
         406,
         {SIM_MSG_GET_DEVICE_INFO, SIM_MSG_GET_DATE_TIME, SIM_MSG_GET_RTC_STATUS, SIM_MSG_GET_USER_INFO,
          SIM_MSG_GET_PRESET_DIRECTORY, SIM_MSG_TIMED_PRESET_STATUS, SIM_MSG_GET_PRESET_DATA, SIM_MSG_GET_TIMED_PRESET},
         SIM_MSG_GET_PRESET_DATA,
         SIM_MSG_GET_TIMED_PRESET,
         vStoreVybPanes},
    };
    return cCases;
}

class CRepeatedListAnswersTest : public testing::TestWithParam<CRepeatCase>, protected CSimUnitDevice
{
protected:
    void TearDown() override { vStop(); }

    // The unit's answers to the case's requests go twice in their datagram and are kept for a late repeat.
    void vRepeatAnswers(CSimUnit& cUnit, const std::vector<uint32_t>& aulRepeated)
    {
        for (const uint32_t ulMessageID : aulRepeated)
            cUnit.vSetHandler(ulMessageID,
                              [this, &cUnit, fnUnit = cUnit.fnHandler(ulMessageID)](const CSimRecord& cRequest)
                              {
                                  // Without a handler of its own the unit gives its device information.
                                  std::vector<CSimRecord> cAnswer =
                                      fnUnit ? fnUnit(cRequest)
                                             : std::vector<CSimRecord>{{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock,
                                                                        cRequest.m_ulMessageID,
                                                                        cUnit.achDeviceInfoPayload()}};
                                  std::lock_guard cLock(m_cAnswersMutex);
                                  for (const CSimRecord& cRecord : cAnswer)
                                      m_cAnswers.push_back(cRecord.achBytes());
                                  const std::vector<CSimRecord> cOnce = cAnswer;
                                  cAnswer.insert(cAnswer.end(), cOnce.begin(), cOnce.end());
                                  return cAnswer;
                              });
    }

    // How often the unit received each record but keep-alives; a resend, the same bytes again at least a few
    // time-outs later with nothing between, is not counted.
    std::map<Bytes, uint32_t, CByteOrder> cRequests() const
    {
        std::map<Bytes, uint32_t, CByteOrder> cCounts;
        const CSimDatagram* pcLast = nullptr;
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(0).cReceived())
        {
            if (cDatagram.m_cLocal.port() != SIM_DEVICE_PORT)
                continue;
            const bool bResend = pcLast != nullptr && cDatagram.m_achBytes == pcLast->m_achBytes &&
                                 cDatagram.m_tReceived - pcLast->m_tReceived >= SHORTEST_RESEND;
            pcLast = &cDatagram;
            if (bResend)
                continue;
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_ulMessageID != SIM_MSG_KEEP_ALIVE)
                    ++cCounts[cRecord.achBytes()];
        }
        return cCounts;
    }

    size_t ulKeepAlives() const
    {
        size_t ulCount = 0;
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                ulCount += cRecord.m_ulMessageID == SIM_MSG_KEEP_ALIVE ? 1 : 0;
        return ulCount;
    }

    static constexpr auto SHORTEST_RESEND = std::chrono::milliseconds((CDevice::RESEND_TICK - 1) * 15);

    std::mutex m_cAnswersMutex;
    std::vector<Bytes> m_cAnswers;
};
} // namespace

TEST_P(CRepeatedListAnswersTest, EachReadAnAnswerLeadsToGoesOnceThoughTheAnswerComesTwiceAndLate)
{
    const CRepeatCase& cCase = GetParam();
    std::string strError;
    ASSERT_TRUE(bStart(cCase.m_ulTypeCode, true, strError)) << strError;
    cCase.m_fnStore(*m_pcDevice);

    // A first send gives the unit what a device stores, so that its directory names something to read.
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 1);
    ASSERT_TRUE(bEventually([&] { return bIdle(); })) << "send";
    m_pcDevice->vGoOffline();
    CSimUnit& cUnit = m_pcFleet->cUnit(0);
    vRepeatAnswers(cUnit, cCase.m_aulRepeated);
    cUnit.vClearReceived();
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually([&] { return bIdle(); })) << "read";

    // Late: every answer once more after the read. A keep-alive after them shows the device idle behind them.
    std::vector<Bytes> cLate;
    {
        std::lock_guard cLock(m_cAnswersMutex);
        cLate = m_cAnswers;
    }
    ASSERT_FALSE(cLate.empty());
    const boost::asio::ip::udp::endpoint cDevice = cUnit.cReceived().back().m_cSender;
    const size_t ulKeepAlivesBefore = ulKeepAlives();
    for (const Bytes& achAnswer : cLate)
        cUnit.vSend(cDevice, achAnswer);
    ASSERT_TRUE(bEventually([&] { return ulKeepAlives() > ulKeepAlivesBefore && bIdle(); })) << "late answers";

    uint32_t ulFollowUps = 0;
    for (const auto& [achRecord, ulCount] : cRequests())
    {
        const std::vector<CSimRecord> cRecord = CSimRecord::cParseRecords(achRecord.data(), achRecord.size());
        ASSERT_EQ(cRecord.size(), 1U);
        ulFollowUps += cRecord[0].m_ulMessageID == cCase.m_ulFollowUp ? 1 : 0;
        EXPECT_EQ(ulCount, cRecord[0].m_ulMessageID == cCase.m_ulAskedTwice ? 2U : 1U)
            << "message " << cRecord[0].m_ulMessageID << " channel " << cRecord[0].m_lChannel << " block "
            << cRecord[0].m_ulBlock << " payload bytes " << cRecord[0].m_achPayload.size();
    }
    EXPECT_GT(ulFollowUps, 0U) << "the directory named nothing to read";
}

INSTANTIATE_TEST_SUITE_P(Families, CRepeatedListAnswersTest, testing::ValuesIn(cRepeatCases()),
                         [](const testing::TestParamInfo<CRepeatCase>& cInfo)
                         { return std::string(cInfo.param.m_pszFamily); });

namespace
{
class CQueuedPresetRequestsTest : public testing::Test, protected CSimUnitDevice
{
protected:
    void TearDown() override { vStop(); }

    // The presets whose new names the unit received, in order, resends counted once.
    std::vector<uint32_t> aulNamesReceived() const
    {
        std::vector<uint32_t> aulPresets;
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_ulMessageID == SIM_MSG_SET_PRESET_NAME && cRecord.m_achPayload.size() >= 4)
                {
                    const uint32_t ulPreset = cRecord.m_achPayload[0] | cRecord.m_achPayload[1] << 8 |
                                              cRecord.m_achPayload[2] << 16 | cRecord.m_achPayload[3] << 24;
                    if (aulPresets.empty() || aulPresets.back() != ulPreset)
                        aulPresets.push_back(ulPreset);
                }
        return aulPresets;
    }
};
} // namespace

TEST_F(CQueuedPresetRequestsTest, PresetsRenamedWhileTheUnitIsSlowAllTakeTheirNamesOnTheUnit)
{
    std::string strError;
    ASSERT_TRUE(bStart(201, true, strError)) << strError;
    auto& cRav = dynamic_cast<CRavDevice&>(*m_pcDevice);
    for (const uint32_t ulPreset : {3U, 4U, 5U})
        cRav.m_abPresetStored[ulPreset] = 1;
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 1);
    ASSERT_TRUE(bEventually([&] { return bIdle(); })) << "send";

    // The unit holds its answers: the first rename waits for one, the other two wait in the queue behind it, with
    // headers alike.
    CSimUnit& cUnit = m_pcFleet->cUnit(0);
    cUnit.vClearReceived();
    cUnit.vSetSilent(true);
    for (const int32_t lPreset : {3, 4, 5})
    {
        CControlMessage cRename(CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), -1, 0, 16, lPreset, 0));
        cRename.m_lValueKind = VALUE_STRING;
        cRename.m_strText = "Show " + std::to_string(lPreset);
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cRename, cRects, nullptr, true, false, true);
    }
    ASSERT_TRUE(bEventually([&] { return !aulNamesReceived().empty(); })) << "first rename";
    cUnit.vSetSilent(false);

    ASSERT_TRUE(bEventually([&] { return aulNamesReceived().size() >= 3 && bIdle(); }))
        << "names received: " << aulNamesReceived().size();
    EXPECT_EQ(aulNamesReceived(), (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_TRUE(m_pcDevice->m_bOnline);
}
