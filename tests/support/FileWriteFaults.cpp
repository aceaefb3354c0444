/*
 * Makes file writes fail by changing process or thread state in a constructor and putting it back
 * in the destructor. The size limit and the SIGXFSZ handler belong to the whole process, while the
 * capability change reaches only the calling thread, so a folder guard has to be destroyed on the
 * thread that built it. A constructor that cannot set up its fault adds a test failure and does
 * not throw.
 */
#include "support/FileWriteFaults.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// The calling thread's capability sets. The raw calls act on this thread only, which is all a test needs.
struct CapabilitySets
{
    __user_cap_header_struct sHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct asData[_LINUX_CAPABILITY_U32S_3]{};
};

bool bGetCapabilities(CapabilitySets& cSets)
{
    return syscall(SYS_capget, &cSets.sHeader, cSets.asData) == 0;
}

bool bSetCapabilities(CapabilitySets& cSets)
{
    return syscall(SYS_capset, &cSets.sHeader, cSets.asData) == 0;
}

// The capability's number is below 32, so its bit lies in the first 32-bit word, asData[0].
constexpr uint32_t DAC_OVERRIDE_BIT = 1u << CAP_DAC_OVERRIDE;
} // namespace

CScopedFileSizeLimit::CScopedFileSizeLimit(uint64_t ulBytes)
{
    if (getrlimit(RLIMIT_FSIZE, &m_sSaved) != 0)
    {
        ADD_FAILURE() << "no file-size limit to read";
        return;
    }
    // The signal a write past the limit raises would end the process; ignored, the write fails instead.
    m_fnSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit sSmall = m_sSaved;
    // Only the soft limit drops; the hard limit stays, so a process without privileges may raise
    // the soft one again.
    sSmall.rlim_cur = ulBytes;
    m_bSet = setrlimit(RLIMIT_FSIZE, &sSmall) == 0;
    if (!m_bSet)
        ADD_FAILURE() << "the file-size limit could not be set";
}

CScopedFileSizeLimit::~CScopedFileSizeLimit()
{
    if (m_bSet)
        setrlimit(RLIMIT_FSIZE, &m_sSaved);
    std::signal(SIGXFSZ, m_fnSavedHandler);
}

CScopedReadOnlyFolder::CScopedReadOnlyFolder(const std::string& strFolder) : m_strFolder(strFolder)
{
    struct stat sInfo;
    // The mask clears every write bit and keeps the rest: 0755 becomes 0555.
    if (stat(m_strFolder.c_str(), &sInfo) != 0 || chmod(m_strFolder.c_str(), sInfo.st_mode & 0555) != 0)
    {
        ADD_FAILURE() << "the folder could not be made read-only: " << m_strFolder;
        return;
    }
    m_uiSavedMode = sInfo.st_mode & 07777;
    CapabilitySets cSets;
    if (!bGetCapabilities(cSets))
    {
        ADD_FAILURE() << "the thread's capabilities could not be read";
        return;
    }
    // Without the capability in effect the folder's mode alone stops writes, so there is nothing
    // to drop or give back.
    if ((cSets.asData[0].effective & DAC_OVERRIDE_BIT) == 0)
        return;
    cSets.asData[0].effective &= ~DAC_OVERRIDE_BIT;
    m_bDroppedOverride = bSetCapabilities(cSets);
    if (!m_bDroppedOverride)
        ADD_FAILURE() << "the thread could not give up overriding file permissions";
}

CScopedReadOnlyFolder::~CScopedReadOnlyFolder()
{
    CapabilitySets cSets;
    if (m_bDroppedOverride && bGetCapabilities(cSets))
    {
        // Still permitted, so the thread may take it back.
        cSets.asData[0].effective |= DAC_OVERRIDE_BIT;
        bSetCapabilities(cSets);
    }
    if (m_uiSavedMode != 0)
        chmod(m_strFolder.c_str(), m_uiSavedMode);
}
