/*
 * Tests a simulated unit end to end over real UDP sockets: a client sends datagrams to the unit's
 * discovery or connection port and compares the answers byte for byte. Most tests build a
 * configuration with cRackConfig, start the unit through the fixture, exchange datagrams and then
 * drain the client to show that nothing more arrives. Besides the default answers they cover
 * handlers, the log of received datagrams, injected faults, silence, and stopping and restarting.
 * The unit works on a network thread of its own, so tests wait for a datagram to be logged before
 * they rely on it.
 */
#include "CScopedPrivateNetwork.h"
#include "SimTestFixture.h"
#include "devsim/CSimRavDeviceInfo.h"

#include <algorithm>
#include <string>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Gives the configuration that achRackAnswer describes, so a change to a value here needs the same
// change there. The index picks the unit's address within the block, which lets two units run side
// by side, and the seed drives percentage faults.
CSimUnitConfig cRackConfig(const CSimLoopbackBlock& cBlock, uint32_t ulIndex = 0, uint32_t ulSeed = 1)
{
    CSimRavDeviceInfo cInfo;
    cInfo.m_strName = "Rack A";
    cInfo.m_aucMAC = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    cInfo.m_ulFirmwareVersion = CSimRavDeviceInfo::ulPackFirmwareVersion(1, 2, 3, 4);
    cInfo.m_ucCurrentPreset = 3;
    CSimUnitConfig cConfig;
    cConfig.m_strAddress = cBlock.strUnitAddress(ulIndex);
    cConfig.m_ulTypeCode = 215;
    cConfig.m_achDeviceInfo = cInfo.achBytes();
    cConfig.m_ulSeed = ulSeed;
    return cConfig;
}

// What the rack above answers to a device-information request with block 0.
Bytes achRackAnswer()
{
    // The length word 0x5C is 92: type code and zero word take 8 bytes and the device information
    // takes 84. With the 16 header bytes the answer is 108 bytes long.
    Bytes achAnswer = {
        0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x68, 0x00, 0x00, 0x00, 0x5C, 0x00, 0x00, 0x00, // header
        0xD7, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // type code 215, a zero word
        'R',  'a',  'c',  'k',  ' ',  'A',              // name, NUL-padded to 50 bytes
    };
    // Pads the six letters of the name to its 50-byte field, so that the tail starts at byte 74.
    achAnswer.resize(16 + 8 + 50, 0);
    const Bytes achTail = {
        0x00, 0x00,                         // reserved
        0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, // MAC
        0x00, 0x00,                         // reserved
        0x7C, 0xAF, 0x9B, 0x00,             // firmware 1.2.3.4 = 10203004
        0x80, 0xBB, 0x00, 0x00,             // 48000
        0x00, 0x00, 0x00, 0x00,             // global mute
        0x00, 0x00, 0x00, 0x00,             // lock code, lock mode
        0x00, 0x00, 0x00, 0x00,             // lock flags
        0x00, 0x00, 0x40, 0x03,             // reserved, AES set-up, reserved 64, current preset 3
    };
    achAnswer.insert(achAnswer.end(), achTail.begin(), achTail.end());
    return achAnswer;
}

// SET_DEVICE_NAME "B" and its acknowledgement.
const Bytes ACH_SET_NAME = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x71, 0, 0, 0, 0x02, 0, 0, 0, 'B', 0};
const Bytes ACH_SET_NAME_ACK = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x71, 0, 0, 0, 0x04, 0, 0, 0, 0xAE, 0x08, 0, 0};

class CSimUnitTest : public CSimNetworkTest
{
};

// The same in a network namespace of the test's own, for a unit that listens on the wildcard address: the
// network thread and the client are made inside it, then the test's thread leaves.
class CSimUnitPrivateNetworkTest : private CScopedPrivateNetwork, public CSimNetworkTest
{
protected:
    // Base classes are built in the order they are listed, so CScopedPrivateNetwork must stay
    // first: the namespace then exists before CSimNetworkTest makes its thread and client. This
    // body runs after both, which is why leaving here does not affect them.
    CSimUnitPrivateNetworkTest() { vLeave(); }
    // Skipping in SetUp keeps the test body from running, so a machine that does not permit
    // namespaces reports a skip and not a failure.
    void SetUp() override
    {
        if (!bEntered())
            GTEST_SKIP() << "no network namespace can be made here";
    }
};
} // namespace

TEST_F(CSimUnitTest, AnswersADiscoveryRequestFromPort7076WithTheLaidOutAnswer)
{
    const CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    const auto cAnswer = cExchange(cUnit, SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes, achRackAnswer());
    EXPECT_EQ(cAnswer->m_strFrom, m_cBlock.strUnitAddress(0));
    EXPECT_EQ(cAnswer->m_usFromPort, SIM_DISCOVERY_PORT);
    // The exchange takes one answer, so a quiet client afterwards shows that the request was not
    // answered twice.
    EXPECT_TRUE(cDrain().empty());
}

TEST_F(CSimUnitTest, AnswersDiscoveryFromItsConnectionPortWhenSetTo)
{
    CSimUnitConfig cConfig = cRackConfig(m_cBlock);
    // The option changes the port the answer leaves from; its bytes stay the same.
    cConfig.m_bAnswerDiscoveryFromDevicePort = true;
    const CSimUnit& cUnit = cStartUnit(cConfig);
    const auto cAnswer = cExchange(cUnit, SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes, achRackAnswer());
    EXPECT_EQ(cAnswer->m_usFromPort, SIM_DEVICE_PORT);
}

TEST_F(CSimUnitTest, DiscoveryListenerIgnoresAnythingButADiscoveryRequest)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    // The first two are whole records with the wrong id or the wrong channel. The third announces
    // 8 payload bytes but carries 4, and the last ends inside the id word.
    const std::vector<Bytes> cOthers = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x70, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0}, // FLASH_ID
        {0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0x68, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0}, // id 104 on channel 0
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x68, 0, 0, 0, 0x08, 0, 0, 0, 0, 0, 0, 0}, // payload cut short
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x68},                                     // header cut short
    };
    for (const Bytes& achRequest : cOthers)
        ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DISCOVERY_PORT, achRequest));
    EXPECT_TRUE(cDrain().empty());
    // Silence alone would also fit datagrams that got lost. Seeing all four in the log proves that
    // the unit received them and chose not to answer.
    ASSERT_TRUE(cUnit.bWaitForReceived(cOthers.size(), ANSWER_TIMEOUT));
    EXPECT_EQ(cUnit.cReceived().size(), cOthers.size());
}

TEST_F(CSimUnitTest, AcknowledgesRecordsOnTheConnectionByteForByte)
{
    struct CCase
    {
        const char* pchName;
        Bytes achRequest;
        Bytes achAck;
    };
    // Each acknowledgement repeats the first 12 bytes of its request, then has length 4 and the
    // word 2222 (AE 08 00 00), whatever the request's payload length, even zero. The request for
    // the whole of channel 1 has id 104 but is addressed to a channel, so without a channel
    // handler it gets the plain acknowledgement and not the device information.
    const std::vector<CCase> cCases = {
        {"SET_DEVICE_NAME", ACH_SET_NAME, ACH_SET_NAME_ACK},
        {"KEEP_ALIVE",
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x2A, 0x04, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0},
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x2A, 0x04, 0, 0, 0x04, 0, 0, 0, 0xAE, 0x08, 0, 0}},
        {"FLASH_ID",
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x70, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0},
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x70, 0, 0, 0, 0x04, 0, 0, 0, 0xAE, 0x08, 0, 0}},
        {"SET_GLOBAL_MUTE block 9",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x09, 0, 0, 0, 0x7B, 0, 0, 0, 0x04, 0, 0, 0, 0x01, 0, 0, 0},
         {0xFF, 0xFF, 0xFF, 0xFF, 0x09, 0, 0, 0, 0x7B, 0, 0, 0, 0x04, 0, 0, 0, 0xAE, 0x08, 0, 0}},
        {"channel 5 block 3 parameter 2",
         {0x05, 0, 0, 0, 0x03, 0, 0, 0, 0x02, 0, 0, 0, 0x08, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8},
         {0x05, 0, 0, 0, 0x03, 0, 0, 0, 0x02, 0, 0, 0, 0x04, 0, 0, 0, 0xAE, 0x08, 0, 0}},
        {"whole channel 1 requested",
         {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x68, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0},
         {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x68, 0, 0, 0, 0x04, 0, 0, 0, 0xAE, 0x08, 0, 0}},
        {"no channel, empty payload",
         {0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0x8C, 0, 0, 0, 0x00, 0, 0, 0},
         {0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0x8C, 0, 0, 0, 0x04, 0, 0, 0, 0xAE, 0x08, 0, 0}},
    };
    const CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    for (const CCase& cCase : cCases)
    {
        const auto cAnswer = cExchange(cUnit, SIM_DEVICE_PORT, cCase.achRequest);
        ASSERT_TRUE(cAnswer) << cCase.pchName;
        EXPECT_EQ(cAnswer->m_achBytes, cCase.achAck) << cCase.pchName;
        EXPECT_EQ(cAnswer->m_strFrom, cUnit.strAddress());
        EXPECT_EQ(cAnswer->m_usFromPort, SIM_DEVICE_PORT);
    }
    // Each case above read one answer, so this catches extra ones from the whole series.
    EXPECT_TRUE(cDrain().empty());
}

TEST_F(CSimUnitTest, AnswersGetDeviceInfoOnTheConnectionWithTheDeviceInformation)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    const auto cAnswer = cExchange(cUnit, SIM_DEVICE_PORT, ACH_DISCOVERY_REQUEST);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes, achRackAnswer());
    EXPECT_EQ(cAnswer->m_usFromPort, SIM_DEVICE_PORT);

    CSimRavDeviceInfo cInfo;
    cInfo.m_strName = "Renamed";
    // The information is replaced while the unit runs, and the next request must already see it.
    cUnit.vSetDeviceInfo(cInfo.achBytes());
    const auto cRenamed = cExchange(cUnit, SIM_DEVICE_PORT, ACH_DISCOVERY_REQUEST);
    ASSERT_TRUE(cRenamed);
    ASSERT_EQ(cRenamed->m_achBytes.size(), 108u);
    // The name starts at byte 24, after the 16-byte header and the two leading words. The size is
    // asserted first so that this read stays inside the answer, and the NUL padding ends the
    // string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cRenamed->m_achBytes.data()) + 24), "Renamed");
}

TEST_F(CSimUnitTest, AnotherUnitAtItsAddressAnswersTheConnectionWhileDiscoveryGetsTheUnitsOwnInformation)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    CSimRavDeviceInfo cOther;
    cOther.m_strName = "Other";
    cOther.m_aucMAC = {0x02, 0x00, 0x00, 0x00, 0x00, 0x99};
    // Sets information for the connection port only; discovery must go on answering with the
    // rack's own.
    cUnit.vSetConnectionDeviceInfo(cOther.achBytes());
    const auto cConnection = cExchange(cUnit, SIM_DEVICE_PORT, ACH_DISCOVERY_REQUEST);
    ASSERT_TRUE(cConnection);
    // The rack's answer with the other unit's name and MAC, no firmware version and no current preset.
    Bytes achOther = achRackAnswer();
    // Offsets count from byte 24, where the device information starts. Clearing 52 bytes covers
    // the 50-byte name and the two reserved bytes, the MAC follows at 52, the firmware word at 60,
    // and the current preset is the last byte, at 83. The other fields match because neither
    // information sets them.
    std::fill(achOther.begin() + 24, achOther.begin() + 24 + 52, 0);
    std::copy_n("Other", 5, achOther.begin() + 24);
    std::copy(cOther.m_aucMAC.begin(), cOther.m_aucMAC.end(), achOther.begin() + 24 + 52);
    std::fill(achOther.begin() + 24 + 60, achOther.begin() + 24 + 64, 0);
    achOther[24 + 83] = 0;
    EXPECT_EQ(cConnection->m_achBytes, achOther);
    const auto cDiscovery = cExchange(cUnit, SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST);
    ASSERT_TRUE(cDiscovery);
    EXPECT_EQ(cDiscovery->m_achBytes, achRackAnswer());

    // Empty bytes remove the override, and the connection port falls back to the unit's own
    // information.
    cUnit.vSetConnectionDeviceInfo({});
    const auto cOwn = cExchange(cUnit, SIM_DEVICE_PORT, ACH_DISCOVERY_REQUEST);
    ASSERT_TRUE(cOwn);
    EXPECT_EQ(cOwn->m_achBytes, achRackAnswer());
}

TEST_F(CSimUnitTest, SendsABurstOfOtherUnitsInformationFromItsConnectionPortOneRecordAnInterval)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    const auto tStart = Clock::now();
    // Asks for 3 records at intervals of 20 ms, sent to the client's own address and port.
    cUnit.vSendOtherUnitsBurst({boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT}, 3,
                               20);
    for (uint8_t ucRecord = 1; ucRecord <= 3; ++ucRecord)
    {
        const auto cDatagram = m_cClient.cReceive(ANSWER_TIMEOUT);
        ASSERT_TRUE(cDatagram);
        // The rack's answer, named "Burst n", its MAC 02:00, the rack's third and fourth bytes, then B0 and n.
        Bytes achRecord = achRackAnswer();
        // Clears the old name first, since "Burst 1" must be followed by NUL padding up to the
        // MAC.
        std::fill(achRecord.begin() + 24, achRecord.begin() + 24 + 52, 0);
        const std::string strName = "Burst " + std::to_string(ucRecord);
        std::copy(strName.begin(), strName.end(), achRecord.begin() + 24);
        const Bytes achMAC = {0x02, 0x00, 0xCC, 0xDD, 0xB0, ucRecord};
        std::copy(achMAC.begin(), achMAC.end(), achRecord.begin() + 24 + 52);
        EXPECT_EQ(cDatagram->m_achBytes, achRecord) << strName;
        EXPECT_EQ(cDatagram->m_usFromPort, SIM_DEVICE_PORT);
    }
    // Three records have two gaps of 20 ms between them, hence 40. Only a lower bound is checked,
    // so a slow machine does not fail the test.
    EXPECT_GE(Clock::now() - tStart, milliseconds(40));
    EXPECT_EQ(cUnit.ulBurstRecordsSent(), 3u);
}

TEST_F(CSimUnitTest, AnswersEachWholeRecordOfADatagramAndNothingMalformed)
{
    const CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    // In order: a header cut after ten bytes, a length of 8 with 4 bytes present, a length of
    // 0xFFFFFFFF with 2 bytes present, and an empty datagram.
    const std::vector<Bytes> cMalformed = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x71, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x71, 0, 0, 0, 0x08, 0, 0, 0, 'B', 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x71, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'B', 0},
        {},
    };
    for (const Bytes& achRequest : cMalformed)
        ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT, achRequest));
    EXPECT_TRUE(cDrain().empty());

    Bytes achTwo = ACH_SET_NAME;
    achTwo.insert(achTwo.end(), ACH_DISCOVERY_REQUEST.begin(), ACH_DISCOVERY_REQUEST.end());
    achTwo.insert(achTwo.end(), {0xFF, 0xFF}); // a stray tail is not a record
    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT, achTwo));
    // Two records in one request get two separate answer datagrams, in the order of the records.
    // This differs from a handler that returns two records for one request, whose answers share a
    // datagram.
    EXPECT_EQ(cReceiveCount(2), (std::vector<Bytes>{ACH_SET_NAME_ACK, achRackAnswer()}));
    EXPECT_TRUE(cDrain().empty());
}

TEST_F(CSimUnitTest, RecordsEveryDatagramWithItsSenderLocalPortAndTime)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    // The two clock readings enclose the sends and the wait, so each logged time must fall between
    // them.
    const Clock::time_point tBefore = Clock::now();
    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST));
    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT, ACH_SET_NAME));
    // Three bytes are too short for a header, yet the log must keep them too.
    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT, {0x01, 0x02, 0x03}));
    ASSERT_TRUE(cUnit.bWaitForReceived(3, ANSWER_TIMEOUT));
    const Clock::time_point tAfter = Clock::now();

    std::vector<CSimDatagram> cReceived = cUnit.cReceived();
    ASSERT_EQ(cReceived.size(), 3u);
    // The two sockets are read independently; order by what arrived.
    std::stable_sort(cReceived.begin(), cReceived.end(),
                     [](const CSimDatagram& cA, const CSimDatagram& cB)
                     { return cA.m_cLocal.port() < cB.m_cLocal.port(); });
    EXPECT_EQ(cReceived[0].m_achBytes, ACH_DISCOVERY_REQUEST);
    EXPECT_EQ(cReceived[0].m_cLocal.port(), SIM_DISCOVERY_PORT);
    EXPECT_EQ(cReceived[1].m_achBytes, ACH_SET_NAME);
    EXPECT_EQ(cReceived[2].m_achBytes, (Bytes{0x01, 0x02, 0x03}));
    for (const CSimDatagram& cDatagram : cReceived)
    {
        EXPECT_EQ(cDatagram.m_cSender.address().to_string(), m_cBlock.strApplicationAddress());
        EXPECT_EQ(cDatagram.m_cSender.port(), SIM_DEVICE_PORT);
        EXPECT_EQ(cDatagram.m_cLocal.address().to_string(), cUnit.strAddress());
        EXPECT_GE(cDatagram.m_tReceived, tBefore);
        EXPECT_LE(cDatagram.m_tReceived, tAfter);
        EXPECT_EQ(cDatagram.m_eFault, ESimFault::None);
    }
    EXPECT_EQ(cReceived[1].m_cLocal.port(), SIM_DEVICE_PORT);

    cUnit.vClearReceived();
    EXPECT_TRUE(cUnit.cReceived().empty());
    // Clearing also resets what the wait counts, so it runs out its 20 ms and returns false.
    EXPECT_FALSE(cUnit.bWaitForReceived(1, milliseconds(20)));
}

TEST_F(CSimUnitTest, HandlersReplaceTheDefaultAnswers)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    // Answers with block 1, where the default acknowledgement would repeat block 0, so the two
    // cannot be confused.
    cUnit.vSetHandler(113,
                      [](const CSimRecord& cRequest) {
                          return std::vector<CSimRecord>{{cRequest.m_lChannel, 1, 113, {0x01, 0, 0, 0}}};
                      });
    // An empty list means no answer at all, not even the acknowledgement.
    cUnit.vSetHandler(1066, [](const CSimRecord&) { return std::vector<CSimRecord>{}; });
    // Takes the request for the whole of channel 2 sent further down (id 104, block 0xFFFFFFFF),
    // which would otherwise only be acknowledged.
    cUnit.vSetChannelHandler(
        [](const CSimRecord& cRequest) {
            return std::vector<CSimRecord>{{cRequest.m_lChannel, 0, 0, {0xAA}}, {cRequest.m_lChannel, 1, 0, {}}};
        });

    auto cAnswer = cExchange(cUnit, SIM_DEVICE_PORT, ACH_SET_NAME);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes,
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0x71, 0, 0, 0, 0x04, 0, 0, 0, 0x01, 0, 0, 0}));

    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT,
                                {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x2A, 0x04, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(cDrain().empty());

    // Both answer records travel in one datagram.
    cAnswer = cExchange(cUnit, SIM_DEVICE_PORT, {0x02, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x68, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(cAnswer);
    // The records are packed without alignment: the first has one payload byte, so the second
    // starts at byte 17. It has no payload and ends with its header.
    EXPECT_EQ(cAnswer->m_achBytes, (Bytes{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0xAA,
                                          0x02, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0, 0, 0}));

    // An empty handler removes the one set before, which brings the default acknowledgement back.
    cUnit.vSetHandler(113, {});
    cAnswer = cExchange(cUnit, SIM_DEVICE_PORT, ACH_SET_NAME);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes, ACH_SET_NAME_ACK);
}

TEST_F(CSimUnitTest, SendsUnpromptedDatagramsFromItsConnectionPort)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    const Bytes achMeters = CSimRecord{-1, 0, 111, {1, 2, 3, 4}}.achBytes();
    // No request comes before this: the unit sends the given bytes as they are to the endpoint
    // named here.
    cUnit.vSend({boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT}, achMeters);
    const auto cDatagram = m_cClient.cReceive(ANSWER_TIMEOUT);
    ASSERT_TRUE(cDatagram);
    EXPECT_EQ(cDatagram->m_achBytes, achMeters);
    EXPECT_EQ(cDatagram->m_strFrom, cUnit.strAddress());
    EXPECT_EQ(cDatagram->m_usFromPort, SIM_DEVICE_PORT);
}

TEST_F(CSimUnitTest, DropsTheNextAnswers)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    // The count of 2 is shared by both ports: the connection answer uses one, the discovery answer
    // the other, and the third answer gets through.
    cUnit.vInjectFault({ESimFault::Drop, ESimDirection::Outgoing, 2});
    EXPECT_FALSE(cExchange(cUnit, SIM_DEVICE_PORT, ACH_SET_NAME, QUIET_TIMEOUT));
    EXPECT_FALSE(cExchange(cUnit, SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST, QUIET_TIMEOUT));
    const auto cAnswer = cExchange(cUnit, SIM_DEVICE_PORT, ACH_SET_NAME);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes, ACH_SET_NAME_ACK);
}

TEST_F(CSimUnitTest, DuplicatesAnAnswer)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    cUnit.vInjectFault({ESimFault::Duplicate, ESimDirection::Outgoing, 1});
    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT, ACH_SET_NAME));
    // One request produces two identical acknowledgements, and the drain below shows there is no
    // third.
    EXPECT_EQ(cReceiveCount(2), (std::vector<Bytes>{ACH_SET_NAME_ACK, ACH_SET_NAME_ACK}));
    EXPECT_TRUE(cDrain().empty());
}

TEST_F(CSimUnitTest, DelaysAnAnswer)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    CSimFaultRule cRule{ESimFault::Delay, ESimDirection::Outgoing, 1};
    cRule.m_ulDelayMs = 200;
    cUnit.vInjectFault(cRule);
    const Clock::time_point tSent = Clock::now();
    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT, ACH_SET_NAME));
    // Listening for 120 ms, well below the delay of 200, shows that the answer is really held
    // back.
    EXPECT_FALSE(m_cClient.cReceive(milliseconds(120)));
    const auto cAnswer = m_cClient.cReceive(ANSWER_TIMEOUT);
    ASSERT_TRUE(cAnswer);
    // The time is taken from before the send, so it includes the whole delay and an answer
    // released early would fail.
    EXPECT_GE(Clock::now() - tSent, milliseconds(200));
    EXPECT_EQ(cAnswer->m_achBytes, ACH_SET_NAME_ACK);
}

TEST_F(CSimUnitTest, CorruptsAnAnswerAtTheGivenByte)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    CSimFaultRule cRule{ESimFault::Corrupt, ESimDirection::Outgoing, 1};
    // Byte 16 is the first payload byte. The fault inverts it, so 0xAE arrives as 0x51 while the
    // header stays intact.
    cRule.m_lCorruptOffset = 16;
    cUnit.vInjectFault(cRule);
    const auto cAnswer = cExchange(cUnit, SIM_DEVICE_PORT, ACH_SET_NAME);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes,
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x71, 0, 0, 0, 0x04, 0, 0, 0, 0x51, 0x08, 0, 0}));
}

TEST_F(CSimUnitTest, IncomingFaultsActBeforeTheUnitHandlesTheDatagram)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    // The three rules have a count of 1 and are used up in the order they were injected: the first
    // request is dropped, the second corrupted and the third duplicated.
    cUnit.vInjectFault({ESimFault::Drop, ESimDirection::Incoming, 1});
    CSimFaultRule cCorrupt{ESimFault::Corrupt, ESimDirection::Incoming, 1};
    // Byte 8 is the low byte of the id word.
    cCorrupt.m_lCorruptOffset = 8;
    cUnit.vInjectFault(cCorrupt);
    cUnit.vInjectFault({ESimFault::Duplicate, ESimDirection::Incoming, 1});

    EXPECT_FALSE(cExchange(cUnit, SIM_DEVICE_PORT, ACH_SET_NAME, QUIET_TIMEOUT));
    // The id byte 0x71 arrives inverted, so the unit acknowledges id 0x8E.
    const auto cAnswer = cExchange(cUnit, SIM_DEVICE_PORT, ACH_SET_NAME);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes,
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x8E, 0, 0, 0, 0x04, 0, 0, 0, 0xAE, 0x08, 0, 0}));
    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT, ACH_SET_NAME));
    EXPECT_EQ(cReceiveCount(2), (std::vector<Bytes>{ACH_SET_NAME_ACK, ACH_SET_NAME_ACK}));
    EXPECT_TRUE(cDrain().empty());

    // The log has one entry per datagram that arrived. A dropped one is still listed, a corrupted
    // one keeps the bytes as they came in, and a duplicated one appears once although it was
    // handled twice.
    const std::vector<CSimDatagram> cReceived = cUnit.cReceived();
    ASSERT_EQ(cReceived.size(), 3u);
    EXPECT_EQ(cReceived[0].m_eFault, ESimFault::Drop);
    EXPECT_EQ(cReceived[1].m_eFault, ESimFault::Corrupt);
    EXPECT_EQ(cReceived[1].m_achBytes, ACH_SET_NAME);
    EXPECT_EQ(cReceived[2].m_eFault, ESimFault::Duplicate);
}

TEST_F(CSimUnitTest, DelaysAnIncomingDatagram)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    CSimFaultRule cRule{ESimFault::Delay, ESimDirection::Incoming, 1};
    cRule.m_ulDelayMs = 150;
    cUnit.vInjectFault(cRule);
    const Clock::time_point tSent = Clock::now();
    const auto cAnswer = cExchange(cUnit, SIM_DEVICE_PORT, ACH_SET_NAME);
    ASSERT_TRUE(cAnswer);
    // Here the request is held, not the answer, but the client sees the same wait of at least 150
    // ms.
    EXPECT_GE(Clock::now() - tSent, milliseconds(150));
    EXPECT_EQ(cAnswer->m_achBytes, ACH_SET_NAME_ACK);
}

TEST_F(CSimUnitTest, PercentageDropsFollowTheSeed)
{
    // Two units with one seed drop the same answers out of sixteen; block numbers tell the answers apart.
    std::vector<std::vector<uint32_t>> cAnsweredBlocks;
    for (uint32_t ulIndex = 0; ulIndex < 2; ++ulIndex)
    {
        CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock, ulIndex, 1234));
        // The count is 0 here and the fourth field is the chance in percent, so the seed decides
        // for each answer whether it is dropped.
        cUnit.vInjectFault({ESimFault::Drop, ESimDirection::Outgoing, 0, 50});
        for (uint8_t ucBlock = 0; ucBlock < 16; ++ucBlock)
            ASSERT_TRUE(m_cClient.bSend(
                cUnit.strAddress(), SIM_DEVICE_PORT,
                {0xFF, 0xFF, 0xFF, 0xFF, ucBlock, 0, 0, 0, 0x2A, 0x04, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0}));
        std::vector<uint32_t> cBlocks;
        // An acknowledgement repeats the block number, which sits at byte 4, so the list shows
        // which of the sixteen requests were answered.
        for (const Bytes& achAnswer : cDrain())
            cBlocks.push_back(CSimRecord::ulReadWord(achAnswer.data() + 4));
        cAnsweredBlocks.push_back(cBlocks);
    }
    EXPECT_EQ(cAnsweredBlocks[0], cAnsweredBlocks[1]);
    // Without these bounds a rule that dropped nothing, or everything, would also give two equal
    // lists. The fixed seed keeps the outcome repeatable.
    EXPECT_GT(cAnsweredBlocks[0].size(), 0u);
    EXPECT_LT(cAnsweredBlocks[0].size(), 16u);
}

TEST_F(CSimUnitTest, SilentUnitRecordsButAnswersNothingUntilItSpeaksAgain)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    // Held far longer than the test runs: only the release below lets it go, after the unit fell silent.
    CSimFaultRule cDelay{ESimFault::Delay, ESimDirection::Outgoing, 1};
    cDelay.m_ulDelayMs = 3600000;
    cUnit.vInjectFault(cDelay);
    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT, ACH_SET_NAME));
    // A logged request need not have been handled yet. If the release below ran too early, no
    // answer would be held and it would return 0.
    ASSERT_TRUE(cUnit.bWaitForReceived(1, ANSWER_TIMEOUT));
    ASSERT_TRUE(m_cThread.bRun([] {})); // the network thread has handled the request: its answer is held
    cUnit.vSetSilent(true);
    // The release reports one held answer, but silence is applied when it is due to go out, so the
    // drain below must find nothing.
    EXPECT_EQ(cUnit.ulReleaseDelayed(), 1u); // the answer still delayed is held back too

    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT, ACH_SET_NAME));
    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST));
    // Silence covers datagrams sent unprompted as well as answers.
    cUnit.vSend({boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT}, ACH_SET_NAME);
    EXPECT_TRUE(cDrain().empty());
    // The log was not cleared, so the three are the held request and the two sent during the
    // silence.
    EXPECT_TRUE(cUnit.bWaitForReceived(3, ANSWER_TIMEOUT));
    EXPECT_TRUE(cUnit.bIsRunning());

    cUnit.vSetSilent(false);
    const auto cAnswer = cExchange(cUnit, SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes, achRackAnswer());
}

TEST_F(CSimUnitTest, StopsPromptlyWithADelayedAnswerPendingAndStartsAgain)
{
    CSimUnit& cUnit = cStartUnit(cRackConfig(m_cBlock));
    CSimFaultRule cRule{ESimFault::Delay, ESimDirection::Outgoing, 1};
    cRule.m_ulDelayMs = 10000;
    cUnit.vInjectFault(cRule);
    ASSERT_TRUE(m_cClient.bSend(cUnit.strAddress(), SIM_DEVICE_PORT, ACH_SET_NAME));
    ASSERT_TRUE(cUnit.bWaitForReceived(1, ANSWER_TIMEOUT));
    // Gives the network thread time to go from logging the request to holding its answer, so that
    // the stop meets a pending delay.
    std::this_thread::sleep_for(milliseconds(20));

    const Clock::time_point tStop = Clock::now();
    cUnit.vStop();
    // The answer is due after 10 seconds, so a stop that waited for it would far exceed this
    // limit.
    EXPECT_LT(Clock::now() - tStop, milliseconds(500));
    EXPECT_FALSE(cUnit.bIsRunning());
    EXPECT_FALSE(cExchange(cUnit, SIM_DEVICE_PORT, ACH_SET_NAME, QUIET_TIMEOUT));

    std::string strError;
    // The same object starts again on the same address. The delay rule had a count of 1 and was
    // spent on the first request, so this answer comes at once.
    ASSERT_TRUE(cUnit.bStart(strError)) << strError;
    const auto cAnswer = cExchange(cUnit, SIM_DEVICE_PORT, ACH_SET_NAME);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes, ACH_SET_NAME_ACK);
}

TEST_F(CSimUnitTest, StartFailsCleanlyWhenTheAddressCannotBeBound)
{
    // The first address is well formed but comes from a range reserved for documentation, so no
    // local interface is expected to hold it. The other two do not parse as IPv4: one is plain
    // text, the other has a last part above 255.
    for (const char* pchAddress : {"192.0.2.1", "not an address", "127.0.0.256"})
    {
        CSimUnitConfig cConfig = cRackConfig(m_cBlock);
        cConfig.m_strAddress = pchAddress;
        // Built directly and not through cStartUnit, because here the start has to fail and its
        // result is what the test looks at.
        CSimUnit cUnit(m_cThread, cConfig);
        std::string strError;
        EXPECT_FALSE(cUnit.bStart(strError)) << pchAddress;
        EXPECT_FALSE(strError.empty());
        EXPECT_FALSE(cUnit.bIsRunning());
    }
}

TEST_F(CSimUnitPrivateNetworkTest, ListenerOnAnyAddressAnswersFromTheUnitsOwnAddress)
{
    CSimUnitConfig cConfig = cRackConfig(m_cBlock);
    cConfig.m_bDiscoveryOnAnyAddress = true;
    CSimUnit& cUnit = cStartUnit(cConfig);

    // Nothing is bound to .200 of the block, so only the wildcard listener hears this.
    ASSERT_TRUE(m_cClient.bSend(m_cBlock.strAddress(200), SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST));
    const auto cAnswer = m_cClient.cReceive(ANSWER_TIMEOUT);
    ASSERT_TRUE(cAnswer);
    EXPECT_EQ(cAnswer->m_achBytes, achRackAnswer());
    // The request went to another address, yet the answer must carry the unit's own, since that is
    // how a client learns where to connect.
    EXPECT_EQ(cAnswer->m_strFrom, cUnit.strAddress());
    EXPECT_EQ(cAnswer->m_usFromPort, SIM_DISCOVERY_PORT);
    const std::vector<CSimDatagram> cReceived = cUnit.cReceived();
    ASSERT_EQ(cReceived.size(), 1u);
    // The log names the address the listener is bound to, not the one the datagram was sent to.
    EXPECT_EQ(cReceived[0].m_cLocal.address().to_string(), "0.0.0.0");

    // Sent to the unit's own address, the request is heard once.
    ASSERT_TRUE(cExchange(cUnit, SIM_DISCOVERY_PORT, ACH_DISCOVERY_REQUEST));
    // A second answer here would mean that the request had been handled by more than one listener.
    EXPECT_TRUE(cDrain().empty());
}
