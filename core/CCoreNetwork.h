#pragma once

#include "core/CCore.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/thread/thread.hpp>

// Kept apart from CCore.h, which most of the program includes, so that only the core's communications compile Asio.
struct CCore::CNetwork
{
    boost::asio::io_context m_cIOContext;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> m_cWorkGuard;
    std::unique_ptr<boost::thread> m_pcCommsThread;
    // Null while offline.
    std::unique_ptr<boost::asio::steady_timer> m_pcDiscoveryTimer;
    std::array<std::unique_ptr<boost::asio::ip::udp::socket>, MAX_SOCKETS> m_apcSockets;
    std::array<boost::asio::ip::udp::endpoint, MAX_SOCKETS> m_acSenderEndpoints;
};
