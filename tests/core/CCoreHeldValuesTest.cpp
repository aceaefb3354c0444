// A unit whose firmware keeps its own limiter attack of 1 (out of range, held to 100): whether it reports the block at
// once after every set or every 0.5 s on its own, the device asks for it once more before anything goes back, sends
// the held block once an episode, holds further same reports silently, and sends at most two a minute however often
// the user edits the block; the editor shows the held value throughout.
#include "core/CCore.h"
#include "devices/BlockCodes.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimJuxUnit.h"
#include "devsim/CSimMokUnit.h"
#include "devsim/CSimRecord.h"
#include "support/CScriptedServices.h"
#include "support/DeviceWaits.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
constexpr const char* SENT_BACK = ": the unit's values were out of range; the held values are sent back";
constexpr uint32_t REPORTED_ATTACK = 1;
constexpr int32_t HELD_ATTACK = 100;
constexpr int32_t USER_ATTACK = 200;
// The output (from 0) whose limiter the unit keeps.
constexpr uint32_t KEPT_OUTPUT = 2;

// A family's unit, by the fields of its current settings the test writes.
struct CRefusingFamily
{
    const char* pchName;
    uint32_t ulTypeCode;
    // The channel of the kept output.
    int32_t lOutputChannel;
    // The unit's side on the fleet's unit, and the two fields of its current settings: the kept output's limiter
    // attack and input 1's gain.
    std::function<std::shared_ptr<void>(CSimFleet&)> fnServe;
    std::function<void(void*, uint32_t)> fnPutAttack;
    std::function<void(void*, int32_t)> fnPutInputGain;
};

template <class TUnit, class FField> void vPutWord(void* pcSide, FField fnField, uint32_t ulValue)
{
    auto& cUnit = *static_cast<TUnit*>(pcSide);
    auto cImage = cUnit.cImage();
    CSimRecord::vPutWord(fnField(cImage.cSet(0)), ulValue);
    cUnit.vSetImage(cImage);
}

const CRefusingFamily& cMok()
{
    static const CRefusingFamily cFamily{
        "Mok", 301, static_cast<int32_t>(CSimMokImage::NUM_INPUTS + KEPT_OUTPUT),
        [](CSimFleet& cFleet) { return std::make_shared<CSimMokUnit>(cFleet.cUnit(0)); },
        [](void* pcSide, uint32_t ulAttack)
        {
            vPutWord<CSimMokUnit>(
                pcSide,
                [](CSimMokImage::CSettingsSet& cSet)
                {
                    return cSet.m_cSections[3 + KEPT_OUTPUT / 4].data() + (KEPT_OUTPUT % 4) * CSimMokImage::OUTPUT_STRIDE +
                           CSimMokImage::OUTPUT_GAIN + CSimMokImage::GAIN_SLOT + 4;
                },
                ulAttack);
        },
        [](void* pcSide, int32_t lGain)
        {
            vPutWord<CSimMokUnit>(
                pcSide, [](CSimMokImage::CSettingsSet& cSet) { return cSet.m_cSections[0].data(); },
                static_cast<uint32_t>(lGain));
        }};
    return cFamily;
}

const CRefusingFamily& cJux()
{
    static const CRefusingFamily cFamily{
        "Jux", 501, static_cast<int32_t>(8 + KEPT_OUTPUT),
        [](CSimFleet& cFleet) { return std::shared_ptr<void>(&cFleet.cJuxUnit(0), [](void*) {}); },
        [](void* pcSide, uint32_t ulAttack)
        {
            vPutWord<CSimJuxUnit>(
                pcSide,
                [](CSimSectionedImage::CSettingsSet& cSet)
                {
                    return cSet.m_cSections[5 + KEPT_OUTPUT / 4].data() + (KEPT_OUTPUT % 4) * CSimJuxUnit::OUTPUT_STRIDE +
                           CSimJuxUnit::OUTPUT_GAIN + CSimJuxUnit::GAIN_SLOT + 4;
                },
                ulAttack);
        },
        [](void* pcSide, int32_t lGain)
        {
            vPutWord<CSimJuxUnit>(
                pcSide, [](CSimSectionedImage::CSettingsSet& cSet) { return cSet.m_cSections[0].data(); },
                static_cast<uint32_t>(lGain));
        }};
    return cFamily;
}

struct CRefusingUnitCase
{
    const char* pchName;
    const CRefusingFamily& (*pfnFamily)();
    // 0: the unit reports the block at once after every set; else every this many milliseconds of the clock.
    uint32_t ulEveryMs;
};

std::ostream& operator<<(std::ostream& cOut, const CRefusingUnitCase& cCase)
{
    return cOut << cCase.pchName;
}
} // namespace

class CCoreHeldValuesTest : public testing::TestWithParam<CRefusingUnitCase>
{
protected:
    void SetUp() override
    {
        std::string strError;
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        m_pcSide = cFamily().fnServe(m_cFleet);
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(cFamily().ulTypeCode, 0, "", "");
        m_pcDevice = dynamic_cast<CDSPDevice*>(pcDevice.get());
        ASSERT_NE(m_pcDevice, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        m_pcDevice->vSetAddresses(m_cBlock.strUnitAddress(0), m_cBlock.strApplicationAddress());
        m_pcDevice->m_fnHeldClock = [this] { return m_tStart + boost::posix_time::milliseconds(m_ulClockMs.load()); };
        testing::internal::CaptureStdout();
    }

    void TearDown() override
    {
        vTakePrinted();
        if (HasFailure())
            std::fputs(m_strPrinted.c_str(), stderr);
        if (m_pcDevice != nullptr)
            m_pcDevice->vGoOffline();
        m_cFleet.vStop();
    }

    bool bRunUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds cTimeout = 10s)
    {
        return bRunQueueUntil(m_cServices.cQueue(), fnDone, cTimeout);
    }

    bool bIdle() { return bDeviceIdle(*m_pcDevice); }

    CControlMessage cBinding(int32_t lChannel, int32_t lObject, int32_t lParameter) const
    {
        return CControlMessage(
            CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), lChannel, lObject, lParameter, 0, 0));
    }

    // What the editor shows for the kept attack, and for input 1's gain.
    int32_t lShownAttack()
    {
        return m_cCore.cGetControlValue(cBinding(cFamily().lOutputChannel, BlockCodes::OBJECT_LIMITER, 1)).m_lValue;
    }
    int32_t lShownInputGain()
    {
        return m_cCore.cGetControlValue(cBinding(0, BlockCodes::OBJECT_GAIN, 0)).m_lValue2;
    }
    // The gain of the kept output's first EQ band, which the unit reports in the same record as its limiter.
    int32_t lShownBandGain()
    {
        return m_cCore.cGetControlValue(cBinding(cFamily().lOutputChannel, BlockCodes::OBJECT_FILTER, 1)).m_lValue2;
    }

    const CRefusingFamily& cFamily() const { return GetParam().pfnFamily(); }

    boost::asio::ip::udp::endpoint cApplication() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    static CSimRecord cChannelAsk(int32_t lChannel)
    {
        return CSimRecord{lChannel, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, {}};
    }

    // Every datagram of the unit sent before this one has been taken: input 1's gain goes to a new value in range and
    // the editor shows it; then nothing is on its way to the unit.
    void vSettle()
    {
        const int32_t lGain = -100 * static_cast<int32_t>(++m_ulMarks);
        cFamily().fnPutInputGain(m_pcSide.get(), lGain);
        std::vector<uint8_t> achReport;
        for (const CSimRecord& cRecord : m_cFleet.cUnit(0).cAnswerTo(cChannelAsk(0)))
            cRecord.vAppendTo(achReport);
        m_cFleet.cUnit(0).vSend(cApplication(), achReport);
        ASSERT_TRUE(bRunUntil([&] { return lShownInputGain() == lGain && bIdle(); }));
    }


    // The edits of the kept output the unit got since the last look, and the lines printed about the held block.
    struct CSeen
    {
        size_t ulEdits = 0;
        size_t ulLines = 0;
    };
    CSeen cLook()
    {
        CSeen cSeen;
        const std::vector<CSimDatagram> vecReceived = m_cFleet.cUnit(0).cReceived();
        for (size_t ulDatagram = m_ulSeen; ulDatagram < vecReceived.size(); ++ulDatagram)
        {
            const std::vector<uint8_t>& achBytes = vecReceived[ulDatagram].m_achBytes;
            for (const CSimRecord& cRecord : CSimRecord::cParseRecords(achBytes.data(), achBytes.size()))
                if (cRecord.m_lChannel == cFamily().lOutputChannel && cRecord.m_ulBlock != SIM_ALL_BLOCKS)
                    ++cSeen.ulEdits;
        }
        m_ulSeen = vecReceived.size();
        std::istringstream cPrinted(vTakePrinted());
        for (std::string strLine; std::getline(cPrinted, strLine);)
            if (strLine.ends_with(SENT_BACK))
                ++cSeen.ulLines;
        testing::internal::CaptureStdout();
        return cSeen;
    }

    std::string vTakePrinted()
    {
        std::fflush(stdout);
        std::string strPrinted = testing::internal::GetCapturedStdout();
        m_strPrinted += strPrinted;
        return strPrinted;
    }

    // The user sets the kept attack; the unit reports its own again.
    void vUserEdit()
    {
        CControlMessage cEdit = cBinding(cFamily().lOutputChannel, BlockCodes::OBJECT_LIMITER, 1);
        cEdit.m_lValueKind = VALUE_TIME;
        cEdit.m_lValue = USER_ATTACK;
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
        ASSERT_EQ(lShownAttack(), USER_ATTACK);
        m_cFleet.cUnit(0).vReportOwnValues();
        ASSERT_TRUE(bRunUntil([&] { return lShownAttack() == HELD_ATTACK; }));
        vSettle();
    }

    // Whether the unit was asked for the kept output's record since the datagram at ulFrom.
    bool bAskedForTheOutput(size_t ulFrom)
    {
        const std::vector<CSimDatagram> vecReceived = m_cFleet.cUnit(0).cReceived();
        for (size_t ulDatagram = ulFrom; ulDatagram < vecReceived.size(); ++ulDatagram)
        {
            const std::vector<uint8_t>& achBytes = vecReceived[ulDatagram].m_achBytes;
            for (const CSimRecord& cRecord : CSimRecord::cParseRecords(achBytes.data(), achBytes.size()))
                if (cRecord.m_ulBlock == SIM_ALL_BLOCKS && cRecord.m_lChannel != SIM_DEVICE_CHANNEL)
                    return true;
        }
        return false;
    }

    void vAdvanceClock(uint32_t ulMilliseconds) { m_ulClockMs += ulMilliseconds; }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimFleet m_cFleet{m_cBlock, 1, GetParam().pfnFamily().ulTypeCode, 17};
    std::shared_ptr<void> m_pcSide;
    CDSPDevice* m_pcDevice = nullptr;
    // The core's clock, read on the network thread.
    const boost::posix_time::ptime m_tStart{boost::gregorian::date(2026, 1, 5), boost::posix_time::hours(9)};
    std::atomic<uint64_t> m_ulClockMs = 0;
    uint32_t m_ulMarks = 0;
    size_t m_ulSeen = 0;
    std::string m_strPrinted;
};

TEST_P(CCoreHeldValuesTest, AUnitThatKeepsItsOwnValueGetsTheHeldBlockOnceAnEpisodeAndAtMostTwiceAMinute)
{
    const CRefusingUnitCase& cCase = GetParam();
    cFamily().fnPutAttack(m_pcSide.get(), REPORTED_ATTACK);
    // The test is the clock of a periodic unit: it has the unit report as the clock advances.
    m_cFleet.cUnit(0).vKeepOwnValues(cFamily().lOutputChannel, cChannelAsk(cFamily().lOutputChannel), cApplication(),
                                     cCase.ulEveryMs == 0, 0);

    // The read: the unit is asked for the block once more, reports it the same, and the held block goes back once.
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bRunUntil([&] { return bIdle(); }, 20s));
    vSettle();
    CSeen cSeen = cLook();
    EXPECT_EQ(cSeen.ulEdits, 1U);
    EXPECT_EQ(cSeen.ulLines, 1U);
    EXPECT_EQ(lShownAttack(), HELD_ATTACK);

    // A minute of the unit reporting its own value on its own: held silently.
    if (cCase.ulEveryMs != 0)
        for (uint32_t ulReport = 0; ulReport < 60000 / cCase.ulEveryMs; ++ulReport)
        {
            vAdvanceClock(cCase.ulEveryMs);
            m_cFleet.cUnit(0).vReportOwnValues();
            if (ulReport % 20 == 19)
                vSettle();
        }
    vSettle();
    cSeen = cLook();
    EXPECT_EQ(cSeen.ulEdits, 0U);
    EXPECT_EQ(cSeen.ulLines, 0U);
    EXPECT_EQ(lShownAttack(), HELD_ATTACK);

    // The user's edit starts a new episode, which the unit confirms; the third in the same minute finds no room.
    for (uint32_t ulEdit = 0; ulEdit < 3; ++ulEdit)
        vUserEdit();
    cSeen = cLook();
    EXPECT_EQ(cSeen.ulEdits, 1U);
    EXPECT_EQ(cSeen.ulLines, 1U);

    // A minute later there is room again.
    vAdvanceClock(61000);
    vUserEdit();
    cSeen = cLook();
    EXPECT_EQ(cSeen.ulEdits, 1U);
    EXPECT_EQ(cSeen.ulLines, 1U);
    EXPECT_EQ(lShownAttack(), HELD_ATTACK);
}

class CCoreAskedAgainTest : public CCoreHeldValuesTest
{
protected:
    // The user's edits reach the unit only while the core is online: it goes online on the loopback block and finds
    // the unit by its MAC.
    void vGoOnlineThroughTheCore()
    {
        m_pcDevice->m_cMACAddress = {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, 0x02};
        m_cServices.cNetwork().vSetInterfaces({{"en0", m_cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({m_cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
        m_cServices.cWindow().vAnswerGoOnlineDialog({true, 0, false});
        m_cCore.vGoOnline(true);
        ASSERT_TRUE(m_cCore.bIsOnline());
    }

    void TearDown() override
    {
        if (m_cCore.bIsOnline())
            m_cCore.vGoOnline(false);
        CCoreHeldValuesTest::TearDown();
    }
};

// The unit is asked for a held block once more; before its answer is in, the user changes another block of the same
// record. The answer carries the unit's values from before the change: the editor keeps the user's.
TEST_P(CCoreAskedAgainTest, AChangeMadeWhileTheUnitIsAskedAgainIsNotUndoneByItsAnswer)
{
    constexpr int32_t USER_BAND_GAIN = 300;
    cFamily().fnPutAttack(m_pcSide.get(), REPORTED_ATTACK);
    m_cFleet.cUnit(0).vKeepOwnValues(cFamily().lOutputChannel, cChannelAsk(cFamily().lOutputChannel), cApplication(),
                                     false, 0);
    vGoOnlineThroughTheCore();
    ASSERT_TRUE(bRunUntil([&] { return bIdle(); }, 20s));
    vSettle();
    cLook();
    const int32_t lUnitBandGain = lShownBandGain();
    ASSERT_NE(lUnitBandGain, USER_BAND_GAIN);

    // The user's edit of the attack ends the episode; the unit's next report of its own starts another, and the
    // answer to the request that confirms it is held back by the network.
    CControlMessage cAttack = cBinding(cFamily().lOutputChannel, BlockCodes::OBJECT_LIMITER, 1);
    cAttack.m_lValueKind = VALUE_TIME;
    cAttack.m_lValue = USER_ATTACK;
    std::vector<CXPRect> cRects;
    m_cCore.vHandleControlMessage(cAttack, cRects, nullptr, true, false, true);
    ASSERT_TRUE(bRunUntil([&] { return bIdle(); }));
    const size_t ulAsksFrom = m_cFleet.cUnit(0).cReceived().size();
    m_cFleet.cUnit(0).vInjectFault(
        CSimFaultRule{.m_eFault = ESimFault::Delay, .m_ulCount = 0, .m_ulDelayMs = 600000});
    m_cFleet.cUnit(0).vReportOwnValues();
    ASSERT_TRUE(bRunUntil([&] { return m_cFleet.cUnit(0).ulReleaseDelayed() > 0; }));
    ASSERT_TRUE(bRunUntil([&] { return bAskedForTheOutput(ulAsksFrom); }));

    CControlMessage cBand = cBinding(cFamily().lOutputChannel, BlockCodes::OBJECT_FILTER, 1);
    cBand.m_lValueKind = VALUE_GAIN;
    cBand.m_lValue2 = USER_BAND_GAIN;
    m_cCore.vHandleControlMessage(cBand, cRects, nullptr, true, false, true);
    ASSERT_EQ(lShownBandGain(), USER_BAND_GAIN);

    // The answer arrives; the held limiter goes back once confirmed, and the band change after it.
    ASSERT_TRUE(bRunUntil([&] { return m_cFleet.cUnit(0).ulReleaseDelayed() > 0; }));
    m_cFleet.cUnit(0).vClearFaults();
    m_cFleet.cUnit(0).ulReleaseDelayed();
    ASSERT_TRUE(bRunUntil([&] { return lShownAttack() == HELD_ATTACK && bIdle(); }));
    vSettle();
    const CSeen cSeen = cLook();
    EXPECT_EQ(cSeen.ulLines, 1U);
    EXPECT_EQ(lShownBandGain(), USER_BAND_GAIN);

    // Once the change has reached the unit, its reports are taken again: this one keeps its own band.
    m_cFleet.cUnit(0).vReportOwnValues();
    EXPECT_TRUE(bRunUntil([&] { return lShownBandGain() == lUnitBandGain; }));
}

INSTANTIATE_TEST_SUITE_P(RefusingUnits, CCoreAskedAgainTest,
                         testing::Values(CRefusingUnitCase{"Mok", cMok, 0}, CRefusingUnitCase{"Jux", cJux, 0}),
                         [](const testing::TestParamInfo<CRefusingUnitCase>& cInfo) { return cInfo.param.pchName; });

INSTANTIATE_TEST_SUITE_P(RefusingUnits, CCoreHeldValuesTest,
                         testing::Values(CRefusingUnitCase{"MokAtOnce", cMok, 0},
                                         CRefusingUnitCase{"MokEveryHalfSecond", cMok, 500},
                                         CRefusingUnitCase{"JuxAtOnce", cJux, 0},
                                         CRefusingUnitCase{"JuxEveryHalfSecond", cJux, 500}),
                         [](const testing::TestParamInfo<CRefusingUnitCase>& cInfo) { return cInfo.param.pchName; });
