#include "devsim/CSimFleet.h"
#include "SimTestFixture.h"
#include "devsim/CSimRavDeviceInfo.h"

#include <map>

namespace
{
class CSimFleetTest : public CSimNetworkTest
{
};
} // namespace

TEST_F(CSimFleetTest, EachUnitAnswersDiscoveryOnItsOwnAddressWithItsOwnNameAndMAC)
{
    CSimFleet cFleet(m_cBlock, 3, 201);
    std::string strError;
    ASSERT_TRUE(cFleet.bStart(strError)) << strError;
    ASSERT_EQ(cFleet.ulSize(), 3u);
    for (uint32_t ulIndex = 0; ulIndex < 3; ++ulIndex)
    {
        const CSimUnit& cUnit = cFleet.cUnit(ulIndex);
        EXPECT_EQ(cUnit.strAddress(), m_cBlock.strUnitAddress(ulIndex));
        const auto cAnswer = cExchange(cUnit, SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST);
        ASSERT_TRUE(cAnswer);
        EXPECT_EQ(cAnswer->m_strFrom, m_cBlock.strUnitAddress(ulIndex));
        const Bytes& achAnswer = cAnswer->m_achBytes;
        ASSERT_EQ(achAnswer.size(), 108u);
        EXPECT_EQ(Bytes(achAnswer.begin(), achAnswer.begin() + 24),
                  (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x68, 0, 0, 0, 0x5C, 0, 0, 0, 0xC9, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(achAnswer.data()) + 24),
                  "Sim Unit " + std::to_string(ulIndex + 1));
        // The MAC sits at bytes 60 to 65 of the payload.
        EXPECT_EQ(
            Bytes(achAnswer.begin() + 16 + 60, achAnswer.begin() + 16 + 66),
            (Bytes{0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, static_cast<uint8_t>(2 + ulIndex)}));
        EXPECT_EQ(Bytes(achAnswer.begin() + 16 + 68, achAnswer.begin() + 16 + 72), (Bytes{0x7C, 0xAF, 0x9B, 0x00}));
    }
    EXPECT_TRUE(cDrain().empty());
}

TEST_F(CSimFleetTest, GivesEachUnitItsOwnSeedAndCapsTheCount)
{
    EXPECT_EQ(CSimFleet::cUnitConfig(m_cBlock, 4, 202, 10).m_ulSeed, 14u);
    EXPECT_EQ(CSimFleet::cUnitConfig(m_cBlock, 4, 202, 10).m_ulTypeCode, 202u);
    EXPECT_FALSE(CSimFleet::cUnitConfig(m_cBlock, 4, 202, 10).m_bDiscoveryOnAnyAddress);
    const CSimFleet cFleet(m_cBlock, 300, 201);
    EXPECT_EQ(cFleet.ulSize(), CSimLoopbackBlock::MAX_UNITS);
}

TEST_F(CSimFleetTest, StartFailureStopsTheUnitsAlreadyStarted)
{
    CSimFleet cFleet(m_cBlock, 2, 201);
    // A socket holding the second address without address reuse makes the second start fail.
    boost::asio::io_context cContext;
    boost::asio::ip::udp::socket cBlocker(cContext, boost::asio::ip::udp::v4());
    cBlocker.bind({boost::asio::ip::make_address_v4(m_cBlock.strUnitAddress(1)), SIM_DEVICE_PORT});
    std::string strError;
    EXPECT_FALSE(cFleet.bStart(strError));
    EXPECT_NE(strError.find(m_cBlock.strUnitAddress(1)), std::string::npos) << strError;
    EXPECT_FALSE(cFleet.cUnit(0).bIsRunning());
    EXPECT_FALSE(cFleet.cUnit(1).bIsRunning());
}

TEST_F(CSimFleetTest, UnitsOfSeveralFamiliesAnswerTogetherWithTheirFamiliesRecords)
{
    CSimFleet cFleet(m_cBlock, {{1, 201}, {1, 401}, {2, 405}, {1, 203}});
    cFleet.vAnswerDiscoveryTogether();
    std::string strError;
    ASSERT_TRUE(cFleet.bStart(strError)) << strError;
    ASSERT_EQ(cFleet.ulSize(), 5u);

    // One request to the first unit, as a broadcast would reach them all: each answers from its own address with
    // its type code and its family's record (Rav 84 bytes, Gir 108, Vyb 116, Hul 84), MAC at payload byte 60.
    ASSERT_TRUE(m_cClient.bSend(cFleet.cUnit(0).strAddress(), SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST));
    struct CExpected
    {
        uint32_t ulTypeCode;
        size_t ulRecordSize;
    };
    const CExpected acExpected[] = {{201, 84}, {401, 108}, {405, 116}, {405, 116}, {203, 84}};
    std::map<std::string, Bytes> cAnswers;
    while (cAnswers.size() < 5)
    {
        const auto cAnswer = m_cClient.cReceive(ANSWER_TIMEOUT);
        ASSERT_TRUE(cAnswer) << cAnswers.size() << " answers";
        cAnswers[cAnswer->m_strFrom] = cAnswer->m_achBytes;
    }
    for (uint32_t ulIndex = 0; ulIndex < 5; ++ulIndex)
    {
        const Bytes& achAnswer = cAnswers[m_cBlock.strUnitAddress(ulIndex)];
        ASSERT_EQ(achAnswer.size(), 16 + 8 + acExpected[ulIndex].ulRecordSize) << ulIndex;
        EXPECT_EQ(CSimRecord::ulReadWord(achAnswer.data() + 16), acExpected[ulIndex].ulTypeCode);
        EXPECT_EQ(
            Bytes(achAnswer.begin() + 16 + 60, achAnswer.begin() + 16 + 66),
            (Bytes{0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, static_cast<uint8_t>(2 + ulIndex)}));
    }
    EXPECT_TRUE(cDrain().empty());
}
