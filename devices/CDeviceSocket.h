#pragma once

#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>

// A connection's socket and timers, as types of their own: CDevice.h, which most of the program includes, can then
// name them without compiling Asio.
class CDeviceSocket : public boost::asio::ip::udp::socket
{
    using Socket = boost::asio::ip::udp::socket;

public:
    using Socket::Socket;
};

class CDeviceTimer : public boost::asio::steady_timer
{
    using Timer = boost::asio::steady_timer;

public:
    using Timer::Timer;
};
