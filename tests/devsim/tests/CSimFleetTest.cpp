/*
 * Starts fleets of simulated units on a loopback block and talks to them over UDP as the
 * application would, comparing the answers byte by byte. A fleet is built from groups of {count,
 * type code}, and a unit's index fixes its address, name and MAC. Settings that concern the whole
 * fleet are made before bStart(). Several tests end by draining the client, so that an answer too
 * many fails them as well.
 */
#include "devsim/CSimFleet.h"
#include "SimTestFixture.h"
#include "devsim/CSimRavDeviceInfo.h"

#include <map>
#include <stdexcept>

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
        // Four little-endian words head the answer: channel -1, block 0, id 0x68 (104) and payload
        // length 0x5C (92, which is 108 less the 16 of the header). The payload then opens with
        // the type code 0xC9 (201) and a zero word.
        EXPECT_EQ(Bytes(achAnswer.begin(), achAnswer.begin() + 24),
                  (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x68, 0, 0, 0, 0x5C, 0, 0, 0, 0xC9, 0, 0, 0, 0, 0, 0, 0}));
        // The string ends at the first zero byte, so the padding after the name plays no part in
        // the comparison.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(achAnswer.data()) + 24),
                  "Sim Unit " + std::to_string(ulIndex + 1));
        // The MAC sits at bytes 60 to 65 of the payload.
        EXPECT_EQ(
            Bytes(achAnswer.begin() + 16 + 60, achAnswer.begin() + 16 + 66),
            (Bytes{0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, static_cast<uint8_t>(2 + ulIndex)}));
        EXPECT_EQ(Bytes(achAnswer.begin() + 16 + 68, achAnswer.begin() + 16 + 72), (Bytes{0x7C, 0xAF, 0x9B, 0x00}));
    }
    // Each unit has its own address here, so a request to one must not bring an answer from
    // another.
    EXPECT_TRUE(cDrain().empty());
}

TEST_F(CSimFleetTest, GivesEachUnitItsOwnSeedAndCapsTheCount)
{
    // The unit's index is added to the base seed, 10 + 4 = 14, so units differ from one another
    // yet repeat from run to run.
    EXPECT_EQ(CSimFleet::cUnitConfig(m_cBlock, 4, 202, 10).m_ulSeed, 14u);
    EXPECT_EQ(CSimFleet::cUnitConfig(m_cBlock, 4, 202, 10).m_ulTypeCode, 202u);
    EXPECT_FALSE(CSimFleet::cUnitConfig(m_cBlock, 4, 202, 10).m_bDiscoveryOnAnyAddress);
    // A count too large for the block is cut to its limit, not refused.
    const CSimFleet cFleet(m_cBlock, 300, 201);
    EXPECT_EQ(cFleet.ulSize(), CSimLoopbackBlock::MAX_UNITS);
}

TEST_F(CSimFleetTest, StartFailureStopsTheUnitsAlreadyStarted)
{
    CSimFleet cFleet(m_cBlock, 2, 201);
    // A socket holding the second address without address reuse makes the second start fail.
    boost::asio::io_context cContext;
    // Has to stay open until bStart() has been tried, since closing it would free the address.
    boost::asio::ip::udp::socket cBlocker(cContext, boost::asio::ip::udp::v4());
    cBlocker.bind({boost::asio::ip::make_address_v4(m_cBlock.strUnitAddress(1)), SIM_DEVICE_PORT});
    std::string strError;
    EXPECT_FALSE(cFleet.bStart(strError));
    EXPECT_NE(strError.find(m_cBlock.strUnitAddress(1)), std::string::npos) << strError;
    // Unit 0 had its address free and was started first, so it has to be stopped again when unit 1
    // fails.
    EXPECT_FALSE(cFleet.cUnit(0).bIsRunning());
    EXPECT_FALSE(cFleet.cUnit(1).bIsRunning());
}

TEST_F(CSimFleetTest, UnitsOfSeveralFamiliesAnswerTogetherWithTheirFamiliesRecords)
{
    // Groups are laid out in order: index 0 is the 201, 1 the 401, 2 and 3 the 405s, and 4 the
    // 203. The table of expected values below follows the same order.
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
    // Answers may arrive in any order, so they are kept by sender. A second answer from one unit
    // does not add to the count, and a silent unit ends the loop through the time-out.
    while (cAnswers.size() < 5)
    {
        const auto cAnswer = m_cClient.cReceive(ANSWER_TIMEOUT);
        ASSERT_TRUE(cAnswer) << cAnswers.size() << " answers";
        cAnswers[cAnswer->m_strFrom] = cAnswer->m_achBytes;
    }
    for (uint32_t ulIndex = 0; ulIndex < 5; ++ulIndex)
    {
        const Bytes& achAnswer = cAnswers[m_cBlock.strUnitAddress(ulIndex)];
        // A 16-byte header, then the type code and one more word, then the family's record: for
        // the 401 this is 16 + 8 + 108 = 132 bytes.
        ASSERT_EQ(achAnswer.size(), 16 + 8 + acExpected[ulIndex].ulRecordSize) << ulIndex;
        EXPECT_EQ(CSimRecord::ulReadWord(achAnswer.data() + 16), acExpected[ulIndex].ulTypeCode);
        EXPECT_EQ(
            Bytes(achAnswer.begin() + 16 + 60, achAnswer.begin() + 16 + 66),
            (Bytes{0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, static_cast<uint8_t>(2 + ulIndex)}));
    }
    EXPECT_TRUE(cDrain().empty());
}

TEST_F(CSimFleetTest, AJuxUnitKeepsARemoteFileStoredBlockByBlockReadBackAndDeletedAndOthersOnlyAcknowledge)
{
    CSimFleet cFleet(m_cBlock, {{1, 501}, {1, 201}});
    std::string strError;
    ASSERT_TRUE(cFleet.bStart(strError)) << strError;

    // Little-endian words, and a device-level record: channel -1, block word, id, payload length, payload.
    const auto achWords = [](std::initializer_list<uint32_t> cWords)
    {
        Bytes achOut;
        for (const uint32_t ulWord : cWords)
            CSimRecord::vAppendWord(achOut, ulWord);
        return achOut;
    };
    // The length word is taken from the payload, so a record of one word is 16 + 4 = 20 bytes.
    const auto achRecord = [&achWords](uint32_t ulBlock, uint32_t ulID, const Bytes& achPayload)
    {
        Bytes achOut = achWords({0xFFFFFFFF, ulBlock, ulID, static_cast<uint32_t>(achPayload.size())});
        achOut.insert(achOut.end(), achPayload.begin(), achPayload.end());
        return achOut;
    };
    const auto achJoined = [](Bytes achFirst, const Bytes& achSecond)
    {
        achFirst.insert(achFirst.end(), achSecond.begin(), achSecond.end());
        return achFirst;
    };
    // A file of 1029 bytes over two blocks; the headers are the program's, kept and given back as they came.
    const Bytes achFirst(1024, 0xA1);
    const Bytes achSecond = {1, 2, 3, 4, 5};
    // The two headers differ in length, 40 and 28 bytes, so the length read back tells which one
    // is stored.
    const Bytes achHeader(40, 0x48);
    const Bytes achEmptyHeader(28, 0);
    // Each step builds on what the earlier ones left in the unit, so their order cannot be
    // changed. The name appears in the failure message.
    struct CStep
    {
        const char* pchName;
        Bytes achRequest;
        Bytes achAnswer;
    };
    // Storing runs as 158 with the file size, 159 for each block, 160 to finish and 176 for the
    // header; 161 reads the header and 162 a block. A block is answered with {status, block}:
    // block 0 sent again is accepted again, while block 2 gets status 1 because block 1 is still
    // due. Reads give {block, length, bytes}, with the length cut to what is there: 1024 asked of
    // block 1 gives 5, and block 3 gives 0. The 28-byte header is kept like any other, so reading
    // it gives length 28 and not 0.
    const std::vector<CStep> cSteps = {
        {"nothing stored yet", achRecord(0, 161, {}), achRecord(0, 161, achWords({0}))},
        {"store started", achRecord(0, 158, achWords({1029})), achRecord(0, 158, achWords({0}))},
        {"block 0", achRecord(0, 159, achFirst), achRecord(0, 159, achWords({0, 0}))},
        {"block 0 again, its answer lost", achRecord(0, 159, achFirst), achRecord(0, 159, achWords({0, 0}))},
        {"block 2 before block 1", achRecord(2, 159, achSecond), achRecord(2, 159, achWords({1, 2}))},
        {"block 1", achRecord(1, 159, achSecond), achRecord(1, 159, achWords({0, 1}))},
        {"store finished", achRecord(0, 160, achWords({0})), achRecord(0, 160, achWords({0}))},
        {"header stored", achRecord(0, 176, achHeader), achRecord(0, 176, achWords({0}))},
        {"header read", achRecord(0, 161, {}), achRecord(0, 161, achJoined(achWords({40}), achHeader))},
        {"16 bytes of block 0 read", achRecord(0, 162, achWords({16})),
         achRecord(0, 162, achJoined(achWords({0, 16}), Bytes(16, 0xA1)))},
        {"block 1 read, what there is of it", achRecord(1, 162, achWords({1024})),
         achRecord(1, 162, achJoined(achWords({1, 5}), achSecond))},
        {"block 3 read, past the end", achRecord(3, 162, achWords({1024})), achRecord(3, 162, achWords({3, 0}))},
        {"deleted: the empty header stored", achRecord(0, 176, achEmptyHeader), achRecord(0, 176, achWords({0}))},
        {"empty header read", achRecord(0, 161, {}), achRecord(0, 161, achJoined(achWords({28}), achEmptyHeader))},
    };
    const CSimUnit& cJux = cFleet.cUnit(0);
    for (const CStep& cStep : cSteps)
    {
        SCOPED_TRACE(cStep.pchName);
        const auto cAnswer = cExchange(cJux, SIM_DEVICE_PORT, cStep.achRequest);
        ASSERT_TRUE(cAnswer);
        EXPECT_EQ(cAnswer->m_achBytes, cStep.achAnswer);
    }
    // A unit of another family has no remote file: it acknowledges the start, and nothing follows.
    const auto cAnswer = cExchange(cFleet.cUnit(1), SIM_DEVICE_PORT, achRecord(0, 158, achWords({1029})));
    ASSERT_TRUE(cAnswer);
    // The start that the 501 unit answers with 0 gets 2222 here, in a record that otherwise
    // repeats the request's channel, block and id.
    EXPECT_EQ(cAnswer->m_achBytes, achRecord(0, 158, achWords({2222})));
    EXPECT_TRUE(cDrain().empty());
}

TEST_F(CSimFleetTest, AJuxUnitIsServedOnceFromTheFactorySettingsAndServingTheFamiliesKeepsIt)
{
    CSimFleet cFleet(m_cBlock, {{1, 501}, {1, 201}});
    CSimJuxUnit& cJux = cFleet.cJuxUnit(0);
    EXPECT_EQ(cJux.cImage(), CSimJuxUnit::cFactorySettings(501));
    // Unit 1 is a 201, and asking for a Jux side of it throws. The same check after
    // vServeFamilies() shows that serving the families does not give it one.
    EXPECT_THROW(cFleet.cJuxUnit(1), std::logic_error);
    cFleet.vServeFamilies();
    // Compares addresses, not contents: a reference taken before vServeFamilies() must still be
    // the object in use.
    EXPECT_EQ(&cFleet.cJuxUnit(0), &cJux);
    EXPECT_THROW(cFleet.cJuxUnit(1), std::logic_error);

    // The unit still answers from that side, not from a second one made over it.
    const Bytes achRecord(304, 0x11);
    // Written through the reference taken before the families were served, so the answer below
    // carries these bytes only if the unit still uses that object.
    cJux.vSetChannelRecord(0, achRecord);
    std::string strError;
    ASSERT_TRUE(cFleet.bStart(strError)) << strError;
    const auto cAnswer = cExchange(cFleet.cUnit(0), SIM_DEVICE_PORT,
                                   CSimRecord{0, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, {}}.achBytes());
    ASSERT_TRUE(cAnswer);
    // The answer repeats the request's channel, block and id, with the stored record as its
    // payload.
    EXPECT_EQ(cAnswer->m_achBytes, (CSimRecord{0, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, achRecord}.achBytes()));
    EXPECT_TRUE(cDrain().empty());
}
