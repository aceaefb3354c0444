/*
 * Starts simulated units on the fixture's shared I/O thread and talks to them through one plain
 * UDP client. The receive helpers share that client's queue, so an answer left unread turns up in
 * the next call.
 */
#include "SimTestFixture.h"

const Bytes ACH_DISCOVERY_REQUEST = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x68, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0};

CSimNetworkTest::CSimNetworkTest()
    : m_cBlock(CSimLoopbackBlock::cForProcess()), m_cClient(m_cBlock.strApplicationAddress(), SIM_DEVICE_PORT)
{
}

CSimUnit& CSimNetworkTest::cStartUnit(CSimUnitConfig cConfig)
{
    // Each unit sits behind its own pointer, so a reference returned earlier stays valid when the
    // vector grows.
    m_cUnits.push_back(std::make_unique<CSimUnit>(m_cThread, std::move(cConfig)));
    std::string strError;
    EXPECT_TRUE(m_cUnits.back()->bStart(strError)) << strError;
    return *m_cUnits.back();
}

std::optional<CPlainUdpClient::CDatagram> CSimNetworkTest::cExchange(const CSimUnit& cUnit, uint16_t usPort,
                                                                     const Bytes& achRequest,
                                                                     std::chrono::milliseconds cWait)
{
    EXPECT_TRUE(m_cClient.bSend(cUnit.strAddress(), usPort, achRequest));
    return m_cClient.cReceive(cWait);
}

std::vector<Bytes> CSimNetworkTest::cReceiveCount(size_t ulCount)
{
    std::vector<Bytes> cOut;
    // The time-out applies to each datagram, not to the whole count.
    while (cOut.size() < ulCount)
    {
        const auto cDatagram = m_cClient.cReceive(ANSWER_TIMEOUT);
        if (!cDatagram)
            break;
        cOut.push_back(cDatagram->m_achBytes);
    }
    return cOut;
}

std::vector<Bytes> CSimNetworkTest::cDrain()
{
    std::vector<Bytes> cOut;
    // The cap ends the loop even if datagrams keep arriving within the quiet time.
    while (cOut.size() < 100)
    {
        const auto cDatagram = m_cClient.cReceive(QUIET_TIMEOUT);
        if (!cDatagram)
            break;
        cOut.push_back(cDatagram->m_achBytes);
    }
    return cOut;
}
