// Discovery through the real broadcast, between two network namespaces this test makes for itself: the core in
// one (a helper process whose only interface is en0), two simulated units in the other.
#include "devsim/CSimIOThread.h"
#include "devsim/CSimRavDeviceInfo.h"
#include "devsim/CSimRecord.h"
#include "devsim/CSimUnit.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Followed by the process ID in a full name, as in qov-ns-4711-app, so a later run can recognise
// these namespaces and check whether their owner still lives.
const std::string NAME_PREFIX = "qov-ns-";
const std::string APPLICATION_ADDRESS = "10.77.0.1";
const std::array<std::string, 2> UNIT_ADDRESSES = {"10.77.0.2", "10.77.0.3"};

struct CCommandResult
{
    // Stays -1 when the command could not be started or did not exit normally, a value no real
    // exit status (0 to 255) can take.
    int iStatus = -1;
    std::string strOutput;
};

// Runs a shell command and collects what it prints; its status is 0 when it succeeded.
CCommandResult cRun(const std::string& strCommand)
{
    CCommandResult cResult;
    FILE* pcPipe = popen((strCommand + " 2>&1").c_str(), "r");
    if (pcPipe == nullptr)
        return cResult;
    // A line longer than 511 characters arrives in several pieces, which the loop joins again.
    std::array<char, 512> achBuffer{};
    while (fgets(achBuffer.data(), static_cast<int>(achBuffer.size()), pcPipe) != nullptr)
        cResult.strOutput += achBuffer.data();
    const int iStatus = pclose(pcPipe);
    // pclose returns a wait status, not the exit code: a command that exits with 2 gives 2 here,
    // and one ended by a signal gives -1.
    cResult.iStatus = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    return cResult;
}

// Namespaces of earlier runs whose process has gone.
void vRemoveStaleNamespaces()
{
    // The pattern has no end anchor because ip may print an ID after the name. For
    // "qov-ns-4711-app (id: 0)" the whole match is the bare name and the first group is 4711.
    const std::regex cOurs("^" + NAME_PREFIX + "([0-9]+)-[a-z]+");
    std::istringstream cList(cRun("ip netns list").strOutput);
    std::string strLine;
    while (std::getline(cList, strLine))
    {
        std::smatch cMatch;
        if (!std::regex_search(strLine, cMatch, cOurs))
            continue;
        const pid_t iOwner = static_cast<pid_t>(std::stol(cMatch[1]));
        // Signal 0 delivers nothing and just tests whether the process exists. ESRCH is checked
        // because the call can also fail for a living process, for example for lack of permission.
        if (iOwner != getpid() && kill(iOwner, 0) != 0 && errno == ESRCH)
            cRun("ip netns delete " + cMatch[0].str());
    }
}

// The two namespaces of this run, removed again when it ends.
class CNamespacePair
{
public:
    CNamespacePair()
        : m_strApplication(NAME_PREFIX + std::to_string(getpid()) + "-app"),
          m_strUnits(NAME_PREFIX + std::to_string(getpid()) + "-units")
    {
    }
    // Also runs after a skip or a failed assertion, when a namespace may not have been created;
    // the failed delete then has no effect, as the result of cRun is ignored.
    ~CNamespacePair()
    {
        for (const std::string* pstrName : {&m_strApplication, &m_strUnits})
            cRun("ip netns delete " + *pstrName);
    }
    // A copy would delete the same namespaces a second time, possibly while the original is still
    // in use.
    CNamespacePair(const CNamespacePair&) = delete;
    CNamespacePair& operator=(const CNamespacePair&) = delete;

    std::string m_strApplication;
    std::string m_strUnits;
};

// Runs the constructor of the simulator's network thread inside the namespace, so that the thread, and every
// socket it opens, belongs there; the calling thread returns to its own namespace.
std::unique_ptr<CSimIOThread> pcThreadInNamespace(const std::string& strName, std::string& strError)
{
    const int iOwn = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    const int iTarget = open(("/run/netns/" + strName).c_str(), O_RDONLY | O_CLOEXEC);
    std::unique_ptr<CSimIOThread> pcThread;
    // setns moves just the calling thread, and a new thread inherits the namespace of the thread
    // that starts it. The constructor therefore has to run between the two setns calls.
    if (iOwn >= 0 && iTarget >= 0 && setns(iTarget, CLONE_NEWNET) == 0)
    {
        pcThread = std::make_unique<CSimIOThread>();
        // A failed return still hands back the thread, with strError filled, so the caller must
        // check both the pointer and the text.
        if (setns(iOwn, CLONE_NEWNET) != 0)
            strError = "cannot return to the test's own namespace";
    }
    else
        strError = "cannot enter " + strName;
    // Either descriptor may be -1 after a failed open. Closing them does not affect the thread,
    // which stays in the namespace it joined.
    for (int iDescriptor : {iOwn, iTarget})
        if (iDescriptor >= 0)
            close(iDescriptor);
    return pcThread;
}

CSimUnitConfig cUnitConfig(size_t ulIndex)
{
    CSimRavDeviceInfo cInfo;
    cInfo.m_strName = "Namespace Unit " + std::to_string(ulIndex + 1);
    // The last byte is 2 plus the index, so the units get 2 and 3, distinct and equal to the last
    // numbers of their addresses.
    cInfo.m_aucMAC = {0x02, 0x00, 0x0A, 0x4D, 0x00, static_cast<uint8_t>(2 + ulIndex)};
    CSimUnitConfig cConfig;
    cConfig.m_strAddress = UNIT_ADDRESSES[ulIndex];
    // The broadcast arrives at a socket bound to the unspecified address, which the checks at the
    // end of the test look for.
    cConfig.m_bDiscoveryOnAnyAddress = true;
    cConfig.m_ulTypeCode = 201;
    cConfig.m_achDeviceInfo = cInfo.achBytes();
    return cConfig;
}
} // namespace

TEST(CCoreNamespaceTest, TwoUnitsAreFoundByBroadcastAndConnected)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "network namespaces need root";
    vRemoveStaleNamespaces();
    // Declared before the network thread and the units, so it is destroyed after them and the
    // namespaces are deleted last.
    CNamespacePair cNamespaces;
    // The first creation serves as a probe: if it fails the test is skipped, whereas a failure in
    // the later setup commands fails the test.
    const CCommandResult cAdded = cRun("ip netns add " + cNamespaces.m_strApplication);
    if (cAdded.iStatus != 0)
        GTEST_SKIP() << "network namespaces cannot be created here: " << cAdded.strOutput;

    const std::string strApp = "ip -n " + cNamespaces.m_strApplication + " ";
    const std::string strUnits = "ip -n " + cNamespaces.m_strUnits + " ";
    // The order matters: the second namespace must exist before the link places u0 in it, and each
    // end must exist before it gets an address. Both unit addresses share the one interface u0.
    for (const std::string& strCommand :
         {"ip netns add " + cNamespaces.m_strUnits,
          strApp + "link add en0 type veth peer name u0 netns " + cNamespaces.m_strUnits,
          strApp + "addr add " + APPLICATION_ADDRESS + "/24 dev en0", strApp + "link set en0 up",
          strApp + "link set lo up", strUnits + "addr add " + UNIT_ADDRESSES[0] + "/24 dev u0",
          strUnits + "addr add " + UNIT_ADDRESSES[1] + "/24 dev u0", strUnits + "link set u0 up",
          strUnits + "link set lo up"})
    {
        const CCommandResult cResult = cRun(strCommand);
        ASSERT_EQ(cResult.iStatus, 0) << strCommand << ": " << cResult.strOutput;
    }

    std::string strError;
    std::unique_ptr<CSimIOThread> pcThread = pcThreadInNamespace(cNamespaces.m_strUnits, strError);
    ASSERT_NE(pcThread, nullptr) << strError;
    ASSERT_TRUE(strError.empty()) << strError;
    std::vector<std::unique_ptr<CSimUnit>> cUnits;
    for (size_t ulIndex = 0; ulIndex < UNIT_ADDRESSES.size(); ++ulIndex)
    {
        cUnits.push_back(std::make_unique<CSimUnit>(*pcThread, cUnitConfig(ulIndex)));
        ASSERT_TRUE(cUnits.back()->bStart(strError)) << strError;
    }

    // Blocks until the helper exits, while the units keep answering on the simulator's thread. If
    // the helper hangs, timeout ends it after 30 seconds and its nonzero status fails the test.
    const CCommandResult cCore =
        cRun("timeout 30 ip netns exec " + cNamespaces.m_strApplication + " " + QOV_NETNS_CORE + " 10000");
    for (const std::unique_ptr<CSimUnit>& pcUnit : cUnits)
        pcUnit->vStop();
    EXPECT_EQ(cCore.iStatus, 0) << cCore.strOutput;
    for (const std::string& strAddress : UNIT_ADDRESSES)
        EXPECT_NE(cCore.strOutput.find("ONLINE " + strAddress + "\n"), std::string::npos) << cCore.strOutput;

    for (const std::unique_ptr<CSimUnit>& pcUnit : cUnits)
    {
        // Both flags gather over all datagrams of the unit, so their order and repeats do not
        // matter; one of each kind is enough.
        bool bBroadcastHeard = false;
        bool bMessageReceived = false;
        for (const CSimDatagram& cDatagram : pcUnit->cReceived())
        {
            const bool bFromCore = cDatagram.m_cSender.address().to_string() == APPLICATION_ADDRESS &&
                                   cDatagram.m_cSender.port() == SIM_DEVICE_PORT;
            // Only a broadcast reaches the listener bound to 0.0.0.0: a datagram sent to the unit's own address
            // goes to the socket bound to that address.
            bBroadcastHeard |= bFromCore && cDatagram.m_cLocal.address().is_unspecified() &&
                               cDatagram.m_cLocal.port() == SIM_DISCOVERY_PORT;
            bMessageReceived |= bFromCore && cDatagram.m_cLocal.port() == SIM_DEVICE_PORT;
        }
        EXPECT_TRUE(bBroadcastHeard) << pcUnit->strAddress();
        EXPECT_TRUE(bMessageReceived) << pcUnit->strAddress();
    }
}
