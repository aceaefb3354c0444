/*
 * Derives blocks of local addresses from a process id or from text, and the host addresses inside
 * them. cForProcess walks consecutive candidates from cFromIndex and probes each with real UDP
 * binds until one is unused, while bParse turns text into a block and reports a refusal through
 * strError. The namespace check stands apart and shares no state with either.
 */
#include "devsim/CSimLoopbackBlock.h"

#include "devsim/CSimRecord.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Blocks 127.1.0.0/24 to 127.254.255.0/24; 127.0.Y.0 is left to the rest of the machine.
constexpr uint32_t BLOCK_COUNT = 254 * 256;
constexpr uint32_t PROBE_TRIES = 32;

// Whether nothing is bound to the address on that port: a bind without address reuse fails when anything is.
bool bIsFree(boost::asio::io_context& cContext, const std::string& strAddress, uint16_t usPort)
{
    // The error-code overloads turn a failed open or bind into false instead of an exception; the
    // socket closes on return, so the probe does not keep the address.
    boost::system::error_code cError;
    boost::asio::ip::udp::socket cSocket(cContext);
    cSocket.open(boost::asio::ip::udp::v4(), cError);
    if (!cError)
        cSocket.bind({boost::asio::ip::make_address_v4(strAddress), usPort}, cError);
    return !cError;
}
} // namespace

std::string CSimLoopbackBlock::strAddress(uint32_t ulHost) const
{
    // std::to_string takes the octets as integers, so they print as numbers and not as characters;
    // the mask wraps host 256 to .0.
    return std::to_string(m_ucFirst) + "." + std::to_string(m_ucSecond) + "." + std::to_string(m_ucThird) + "." +
           std::to_string(ulHost & 0xFF);
}

CSimLoopbackBlock CSimLoopbackBlock::cFromIndex(uint32_t ulIndex)
{
    // Wraps any index into the block range: 70000 becomes 4976, and 4976 = 19 * 256 + 112 gives
    // 127.20.112.0.
    ulIndex %= BLOCK_COUNT;
    return {static_cast<uint8_t>(1 + ulIndex / 256), static_cast<uint8_t>(ulIndex % 256)};
}

CSimLoopbackBlock CSimLoopbackBlock::cForProcess()
{
    const uint32_t ulFirst = static_cast<uint32_t>(getpid());
    boost::asio::io_context cContext;
    for (uint32_t ulTry = 0; ulTry < PROBE_TRIES; ++ulTry)
    {
        const CSimLoopbackBlock cBlock = cFromIndex(ulFirst + ulTry);
        if (bIsFree(cContext, cBlock.strApplicationAddress(), SIM_DEVICE_PORT) &&
            bIsFree(cContext, cBlock.strUnitAddress(0), SIM_DEVICE_PORT) &&
            bIsFree(cContext, cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT))
            return cBlock;
    }
    // With all 32 candidates taken the first one is returned all the same, so the caller gets a
    // block either way.
    return cFromIndex(ulFirst);
}

bool CSimLoopbackBlock::bParse(const std::string& strText, CSimLoopbackBlock& cBlock, std::string& strError,
                               bool bNamespaceNetwork)
{
    std::string strAddressText = strText;
    if (strAddressText.size() > 3 && strAddressText.compare(strAddressText.size() - 3, 3, "/24") == 0)
        strAddressText.resize(strAddressText.size() - 3);
    boost::system::error_code cError;
    const boost::asio::ip::address_v4 cAddress = boost::asio::ip::make_address_v4(strAddressText, cError);
    if (cError)
    {
        strError = "not an IPv4 block: " + strText;
        return false;
    }
    const boost::asio::ip::address_v4::bytes_type aucBytes = cAddress.to_bytes();
    const uint8_t ucFirst = bNamespaceNetwork ? 10 : 127;
    if (aucBytes[0] != ucFirst)
    {
        strError = "refused: " + strText + " is outside " + std::to_string(ucFirst) + ".0.0.0/8";
        return false;
    }
    if (aucBytes[3] != 0)
    {
        strError = "a block must end in .0: " + strText;
        return false;
    }
    // The braces fill the members in declaration order, so the first octet comes last. cBlock is
    // written only after the checks have passed.
    cBlock = {aucBytes[1], aucBytes[2], ucFirst};
    return true;
}

bool CSimLoopbackBlock::bInSeparateNetworkNamespace()
{
    // The namespaces `ip netns add` made are bind-mounted under /run/netns; the machine's own network is not.
    struct stat cOwn = {};
    if (stat("/proc/self/ns/net", &cOwn) != 0)
        return false;
    std::error_code cError;
    // A missing /run/netns sets cError and leaves the loop empty instead of throwing, which ends
    // in false.
    for (const std::filesystem::directory_entry& cEntry : std::filesystem::directory_iterator("/run/netns", cError))
    {
        struct stat cNamed = {};
        // stat follows the /proc link to the namespace itself, and device and inode together
        // identify it.
        if (stat(cEntry.path().c_str(), &cNamed) == 0 && cNamed.st_dev == cOwn.st_dev && cNamed.st_ino == cOwn.st_ino)
            return true;
    }
    return false;
}
