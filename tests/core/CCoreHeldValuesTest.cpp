// A unit whose firmware keeps its own limiter attack of 1 (out of range, held to 100): whether it reports the block at
// once after every set or every 0.5 s on its own, nothing is ever sent to it on the strength of its reports; the
// device prints one line an episode, holds further same reports silently, and prints at most two a minute however
// often the user edits the block, whose edits reach the unit as every edit does; the editor shows the held value.
// A damaged record the network repeats writes nothing either.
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
// The line about the kept attack.
constexpr const char* HELD_LINE = " limiter: the unit's 0.001 ms is shown as 0.100 ms";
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
        // The core finds the unit by its MAC when it goes online, as it does for the user.
        m_pcDevice->m_cMACAddress = {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, 0x02};
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        m_pcDevice->m_fnHeldClock = [this] { return m_tStart + std::chrono::milliseconds(m_ulClockMs.load()); };
        testing::internal::CaptureStdout();
    }

    void TearDown() override
    {
        vTakePrinted();
        if (HasFailure())
            std::fputs(m_strPrinted.c_str(), stderr);
        if (m_cCore.bIsOnline())
            m_cCore.vGoOnline(false);
        m_cFleet.vStop();
    }

    // The user's edits reach the unit only while the core is online: it goes online on the loopback block, finds the
    // unit and reads it.
    void vGoOnline()
    {
        m_cServices.cNetwork().vSetInterfaces({{"en0", m_cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({m_cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
        m_cServices.cWindow().vAnswerGoOnlineDialog({true, 0, false});
        m_cCore.vGoOnline(true);
        ASSERT_TRUE(m_cCore.bIsOnline());
        ASSERT_TRUE(bRunUntil([&] { return m_pcDevice->m_bOnline && bIdle(); }));
        vSettle();
    }

    bool bRunUntil(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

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

    const CRefusingFamily& cFamily() const { return GetParam().pfnFamily(); }

    boost::asio::ip::udp::endpoint cApplication() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    static CSimRecord cChannelAsk(int32_t lChannel)
    {
        return CSimRecord{lChannel, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, {}};
    }

    // The unit's report of a channel, as it would send it now.
    std::vector<uint8_t> achReportOf(int32_t lChannel)
    {
        std::vector<uint8_t> achReport;
        for (const CSimRecord& cRecord : m_cFleet.cUnit(0).cAnswerTo(cChannelAsk(lChannel)))
            cRecord.vAppendTo(achReport);
        return achReport;
    }

    // Every datagram of the unit sent before this one has been taken: input 1's gain goes to a new value in range and
    // the editor shows it; then nothing is on its way to the unit.
    void vSettle()
    {
        const int32_t lGain = -100 * static_cast<int32_t>(++m_ulMarks);
        cFamily().fnPutInputGain(m_pcSide.get(), lGain);
        m_cFleet.cUnit(0).vSend(cApplication(), achReportOf(0));
        ASSERT_TRUE(bRunUntil([&] { return lShownInputGain() == lGain && bIdle(); }));
    }

    // What the unit got since the last look besides keep-alives (every edit of any channel, every write of a stored
    // preset), the edits of the kept output that carry the user's attack, and the lines printed about the held block.
    struct CSeen
    {
        size_t ulWrites = 0;
        size_t ulUserEdits = 0;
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
            {
                if (cRecord.m_lChannel == SIM_DEVICE_CHANNEL
                        ? cRecord.m_ulMessageID == SIM_MSG_SET_PRESET_DATA_BLOCK
                        : cRecord.m_ulBlock != SIM_ALL_BLOCKS)
                    ++cSeen.ulWrites;
                if (cRecord.m_lChannel == cFamily().lOutputChannel && cRecord.m_ulBlock != SIM_ALL_BLOCKS &&
                    bCarriesUserAttack(cRecord))
                    ++cSeen.ulUserEdits;
            }
        }
        m_ulSeen = vecReceived.size();
        std::istringstream cPrinted(vTakePrinted());
        for (std::string strLine; std::getline(cPrinted, strLine);)
            if (strLine.ends_with(HELD_LINE))
                ++cSeen.ulLines;
        testing::internal::CaptureStdout();
        return cSeen;
    }

    static bool bCarriesUserAttack(const CSimRecord& cRecord)
    {
        const std::vector<uint8_t>& achPayload = cRecord.m_achPayload;
        for (size_t ulAt = 0; ulAt + 4 <= achPayload.size(); ulAt += 4)
            if (CSimRecord::ulReadWord(achPayload.data() + ulAt) == static_cast<uint32_t>(USER_ATTACK))
                return true;
        return false;
    }

    std::string vTakePrinted()
    {
        std::fflush(stdout);
        std::string strPrinted = testing::internal::GetCapturedStdout();
        m_strPrinted += strPrinted;
        return strPrinted;
    }

    // The user sets the kept attack, which goes to the unit; the unit reports its own again.
    void vUserEdit()
    {
        CControlMessage cEdit = cBinding(cFamily().lOutputChannel, BlockCodes::OBJECT_LIMITER, 1);
        cEdit.m_lValueKind = VALUE_TIME;
        cEdit.m_lValue = USER_ATTACK;
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
        ASSERT_TRUE(bRunUntil([&] { return bIdle(); }));
        m_cFleet.cUnit(0).vReportOwnValues();
        ASSERT_TRUE(bRunUntil([&] { return lShownAttack() == HELD_ATTACK; }));
        vSettle();
    }

    void vAdvanceClock(uint32_t ulMilliseconds) { m_ulClockMs += ulMilliseconds; }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimFleet m_cFleet{m_cBlock, 1, GetParam().pfnFamily().ulTypeCode, 17};
    std::shared_ptr<void> m_pcSide;
    CDSPDevice* m_pcDevice = nullptr;
    // The lines' clock, read on the network thread.
    const std::chrono::steady_clock::time_point m_tStart = std::chrono::steady_clock::now();
    std::atomic<uint64_t> m_ulClockMs = 0;
    uint32_t m_ulMarks = 0;
    size_t m_ulSeen = 0;
    std::string m_strPrinted;
};

TEST_P(CCoreHeldValuesTest, AUnitThatKeepsItsOwnValueIsWrittenOnlyTheUsersEditsAndToldOnceAnEpisode)
{
    const CRefusingUnitCase& cCase = GetParam();
    cFamily().fnPutAttack(m_pcSide.get(), REPORTED_ATTACK);
    // The test is the clock of a periodic unit: it has the unit report as the clock advances.
    m_cFleet.cUnit(0).vKeepOwnValues(cFamily().lOutputChannel, cChannelAsk(cFamily().lOutputChannel), cApplication(),
                                     cCase.ulEveryMs == 0, 0);

    // The read: the held attack is shown and told once; nothing goes to the unit.
    vGoOnline();
    CSeen cSeen = cLook();
    EXPECT_EQ(cSeen.ulWrites, 0U);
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
    EXPECT_EQ(cSeen.ulWrites, 0U);
    EXPECT_EQ(cSeen.ulLines, 0U);
    EXPECT_EQ(lShownAttack(), HELD_ATTACK);

    // In a new minute, each of the user's edits reaches the unit once and starts a new episode; the third episode
    // in the minute finds no room for its line.
    vAdvanceClock(61000);
    for (uint32_t ulEdit = 0; ulEdit < 3; ++ulEdit)
        vUserEdit();
    cSeen = cLook();
    EXPECT_EQ(cSeen.ulUserEdits, 3U);
    EXPECT_EQ(cSeen.ulWrites, 3U);
    EXPECT_EQ(cSeen.ulLines, 2U);

    // A minute later there is room again.
    vAdvanceClock(61000);
    vUserEdit();
    cSeen = cLook();
    EXPECT_EQ(cSeen.ulWrites, 1U);
    EXPECT_EQ(cSeen.ulLines, 1U);
    EXPECT_EQ(lShownAttack(), HELD_ATTACK);
}

// A record damaged on its way, which the network also repeats, says the attack is out of range: the editor shows it
// held and a line tells it once, but nothing goes to the unit; the clean record that follows is taken as it is.
TEST_P(CCoreHeldValuesTest, ADamagedRecordTheNetworkRepeatsWritesNothing)
{
    vGoOnline();
    const int32_t lUnitAttack = lShownAttack();
    ASSERT_NE(lUnitAttack, HELD_ATTACK);
    cFamily().fnPutAttack(m_pcSide.get(), REPORTED_ATTACK);
    const std::vector<uint8_t> achDamaged = achReportOf(cFamily().lOutputChannel);
    cFamily().fnPutAttack(m_pcSide.get(), static_cast<uint32_t>(lUnitAttack));
    cLook();

    for (uint32_t ulCopy = 0; ulCopy < 2; ++ulCopy)
        m_cFleet.cUnit(0).vSend(cApplication(), achDamaged);
    ASSERT_TRUE(bRunUntil([&] { return lShownAttack() == HELD_ATTACK; }));
    vSettle();
    CSeen cSeen = cLook();
    EXPECT_EQ(cSeen.ulWrites, 0U);
    EXPECT_EQ(cSeen.ulLines, 1U);

    m_cFleet.cUnit(0).vSend(cApplication(), achReportOf(cFamily().lOutputChannel));
    ASSERT_TRUE(bRunUntil([&] { return lShownAttack() == lUnitAttack; }));
    vSettle();
    cSeen = cLook();
    EXPECT_EQ(cSeen.ulWrites, 0U);
    EXPECT_EQ(cSeen.ulLines, 0U);
}

// The unit's report of the attack leaves before the user's edit of it and the network holds it back until after the
// edit's acknowledgement: the copy keeps the user's value, which the unit runs, and the only traffic besides the edit
// is one read of that channel, whose answer is taken.
TEST_P(CCoreHeldValuesTest, AReportThatCrossesTheUsersEditIsFollowedByOneReadAndTheCopyKeepsTheUsersValue)
{
    vGoOnline();
    ASSERT_NE(lShownAttack(), USER_ATTACK);
    cLook();
    CSimUnit& cUnit = m_cFleet.cUnit(0);
    cUnit.vInjectFault({ESimFault::Delay, ESimDirection::Outgoing, 1, 100, 60000});
    cUnit.vSend(cApplication(), achReportOf(cFamily().lOutputChannel));

    CControlMessage cEdit = cBinding(cFamily().lOutputChannel, BlockCodes::OBJECT_LIMITER, 1);
    cEdit.m_lValueKind = VALUE_TIME;
    cEdit.m_lValue = USER_ATTACK;
    std::vector<CXPRect> cRects;
    m_cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    ASSERT_TRUE(bRunUntil([&] { return bIdle(); }));
    const size_t ulBefore = cUnit.cReceived().size();
    ASSERT_EQ(cUnit.ulReleaseDelayed(), 1U);
    const auto fnReads = [&]
    {
        size_t ulReads = 0;
        const std::vector<CSimDatagram> vecReceived = cUnit.cReceived();
        for (size_t ulDatagram = ulBefore; ulDatagram < vecReceived.size(); ++ulDatagram)
            for (const CSimRecord& cRecord : CSimRecord::cParseRecords(vecReceived[ulDatagram].m_achBytes.data(),
                                                                       vecReceived[ulDatagram].m_achBytes.size()))
                ulReads += cRecord.m_lChannel == cFamily().lOutputChannel && cRecord.m_ulBlock == SIM_ALL_BLOCKS;
        return ulReads;
    };
    ASSERT_TRUE(bRunUntil([&] { return fnReads() == 1 && bIdle(); }));
    vSettle();
    EXPECT_EQ(lShownAttack(), USER_ATTACK);
    EXPECT_EQ(fnReads(), 1U);
    const CSeen cSeen = cLook();
    EXPECT_EQ(cSeen.ulUserEdits, 1U);
    EXPECT_EQ(cSeen.ulWrites, 1U);
}

INSTANTIATE_TEST_SUITE_P(RefusingUnits, CCoreHeldValuesTest,
                         testing::Values(CRefusingUnitCase{"MokAtOnce", cMok, 0},
                                         CRefusingUnitCase{"MokEveryHalfSecond", cMok, 500},
                                         CRefusingUnitCase{"JuxAtOnce", cJux, 0},
                                         CRefusingUnitCase{"JuxEveryHalfSecond", cJux, 500}),
                         [](const testing::TestParamInfo<CRefusingUnitCase>& cInfo) { return cInfo.param.pchName; });
