#pragma once

#include "CPlainUdpClient.h"
#include "devsim/CSimIOThread.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimUnit.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Units on this process's loopback block and a plain client where the application would be (127.X.Y.1:7077).
class CSimNetworkTest : public testing::Test
{
protected:
    static constexpr std::chrono::milliseconds ANSWER_TIMEOUT = HUNG_TEST_WAIT;
    // How long the client listens where nothing is to come. A slow machine can only make it miss a stray answer,
    // never fail a test, so it stays short.
    static constexpr std::chrono::milliseconds QUIET_TIMEOUT{150};

    CSimNetworkTest();

    CSimUnit& cStartUnit(CSimUnitConfig cConfig);
    // The answer to the request, waited for as long as ANSWER_TIMEOUT unless a shorter wait is given.
    std::optional<CPlainUdpClient::CDatagram> cExchange(const CSimUnit& cUnit, uint16_t usPort, const Bytes& achRequest,
                                                        std::chrono::milliseconds cWait = ANSWER_TIMEOUT);
    // The next datagrams, each waited for as long as ANSWER_TIMEOUT; fewer when one does not come.
    std::vector<Bytes> cReceiveCount(size_t ulCount);
    // Every datagram that arrives until none has for the quiet time-out (at most 100).
    std::vector<Bytes> cDrain();

    CSimLoopbackBlock m_cBlock;
    CPlainUdpClient m_cClient;
    CSimIOThread m_cThread;
    std::vector<std::unique_ptr<CSimUnit>> m_cUnits;
};

// The device-level discovery request: block 0, id 104, payload word 0.
extern const Bytes ACH_DISCOVERY_REQUEST;
