/*
 * Switches the calling thread into a new network namespace on construction and back again on
 * vLeave() or destruction. A descriptor of the first namespace is opened before the switch,
 * because setns() needs it for the way back.
 */
#include "CScopedPrivateNetwork.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
bool bRaiseLoopback()
{
    const int iSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (iSocket < 0)
        return false;
    ifreq sRequest{};
    std::strncpy(sRequest.ifr_name, "lo", IFNAMSIZ - 1);
    // The present flags are read first because the set call replaces them as a whole.
    bool bUp = ioctl(iSocket, SIOCGIFFLAGS, &sRequest) == 0;
    sRequest.ifr_flags = static_cast<short>(sRequest.ifr_flags | IFF_UP);
    bUp = bUp && ioctl(iSocket, SIOCSIFFLAGS, &sRequest) == 0;
    close(iSocket);
    return bUp;
}
} // namespace

CScopedPrivateNetwork::CScopedPrivateNetwork()
{
    // The thread's own entry, since unshare() and setns() move one thread and not the process.
    m_iOwnNamespace = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (m_iOwnNamespace < 0 || unshare(CLONE_NEWNET) != 0)
        return;
    // Set before loopback is raised, or vLeave() would do nothing after a failure there and the
    // thread would stay inside.
    m_bInside = true;
    m_bEntered = bRaiseLoopback();
    if (!m_bEntered)
        vLeave();
}

CScopedPrivateNetwork::~CScopedPrivateNetwork()
{
    vLeave();
    if (m_iOwnNamespace >= 0)
        close(m_iOwnNamespace);
}

void CScopedPrivateNetwork::vLeave()
{
    // Staying in the namespace would move every later test of this process there; better to stop here.
    if (m_bInside && setns(m_iOwnNamespace, CLONE_NEWNET) != 0)
        std::abort();
    // Makes a second call, such as the destructor's after an explicit one, do nothing.
    m_bInside = false;
}
