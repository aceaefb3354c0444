#include "core/AtomicFileWrite.h"

#include "core/CFileSystemPath.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int MAX_NAME_ATTEMPTS = 64;
constexpr const char* TEMP_INFIX = ".tmp-";

// The file a symbolic link finally names; the path itself when it is not a link or cannot be resolved.
std::string strResolveTarget(const std::string& strPath)
{
    struct stat sInfo;
    if (lstat(strPath.c_str(), &sInfo) != 0 || !S_ISLNK(sInfo.st_mode))
        return strPath;
    char* pchResolved = realpath(strPath.c_str(), nullptr);
    if (pchResolved == nullptr)
        return strPath;
    std::string strResolved(pchResolved);
    std::free(pchResolved);
    return strResolved;
}

std::string strFolderOf(const std::string& strPath)
{
    const size_t ulSlash = strPath.rfind('/');
    if (ulSlash == std::string::npos)
        return ".";
    return ulSlash == 0 ? "/" : strPath.substr(0, ulSlash);
}

// Creates a new file beside the target with a name nobody else holds; -1 when none can be made.
int iCreateUniqueBeside(const std::string& strTarget, unsigned int uiMode, std::string& strTempPath)
{
    std::random_device cSeed;
    std::mt19937_64 cRandom(cSeed());
    for (int iAttempt = 0; iAttempt < MAX_NAME_ATTEMPTS; ++iAttempt)
    {
        strTempPath = strTarget + TEMP_INFIX + std::to_string(cRandom() & 0xFFFFFFFFFFULL);
        // The process's umask narrows the mode further, as for any newly created file.
        const int iFd =
            open(strTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(uiMode & 0777));
        // The lock tells other writers the file is in use; it goes with the process, however that ends.
        if (iFd >= 0)
            flock(iFd, LOCK_EX | LOCK_NB);
        if (iFd >= 0 || errno != EEXIST)
            return iFd;
    }
    return -1;
}

bool bWriteAll(int iFd, const char* pchData, size_t ulLength)
{
    while (ulLength > 0)
    {
        const ssize_t lWritten = write(iFd, pchData, ulLength);
        if (lWritten < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        pchData += lWritten;
        ulLength -= static_cast<size_t>(lWritten);
    }
    return true;
}

// A process killed between creating its new file and renaming it leaves that file behind; the next write of
// the same target removes it, so that they never pile up. A file whose lock is still held belongs to a write
// under way in another process and stays.
void vRemoveLeftoverFiles(const std::string& strTarget)
{
    const size_t ulSlash = strTarget.rfind('/');
    const std::string strPrefix = strTarget.substr(ulSlash == std::string::npos ? 0 : ulSlash + 1) + TEMP_INFIX;
    DIR* pcFolder = opendir(strFolderOf(strTarget).c_str());
    if (pcFolder == nullptr)
        return;
    while (const dirent* pcEntry = readdir(pcFolder))
    {
        const std::string strName = pcEntry->d_name;
        if (strName.size() <= strPrefix.size() || strName.compare(0, strPrefix.size(), strPrefix) != 0)
            continue;
        bool bDigits = true;
        for (size_t ulIndex = strPrefix.size(); ulIndex < strName.size(); ++ulIndex)
            bDigits = bDigits && std::isdigit(static_cast<unsigned char>(strName[ulIndex])) != 0;
        if (!bDigits)
            continue;
        const int iFd = openat(dirfd(pcFolder), strName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (iFd < 0)
            continue;
        if (flock(iFd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirfd(pcFolder), strName.c_str(), 0);
        close(iFd);
    }
    closedir(pcFolder);
}

// Makes the rename itself survive a crash. Failing here does not undo a rename that has already happened.
void vSyncFolder(const std::string& strFolder)
{
    const int iFd = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFd < 0)
        return;
    fsync(iFd);
    close(iFd);
}
} // namespace

bool bWriteFileAtomically(const std::wstring& strPath, const void* pchData, size_t ulLength,
                          unsigned int uiNewFileMode)
{
    if (strPath.empty() || (pchData == nullptr && ulLength > 0))
        return false;
    const std::string strTarget = strResolveTarget(CFileSystemPath(strPath).pchGetPath());
    std::string strTempPath;
    const int iFd = iCreateUniqueBeside(strTarget, uiNewFileMode, strTempPath);
    if (iFd < 0)
        return false;

    // Holds the lock from creation until the file has its final name.
    const int iLockFd = dup(iFd);
    bool bOk = iLockFd >= 0;
    struct stat sTarget;
    if (bOk && stat(strTarget.c_str(), &sTarget) == 0)
        bOk = S_ISREG(sTarget.st_mode) && fchmod(iFd, sTarget.st_mode & 07777) == 0;
    bOk = bOk && bWriteAll(iFd, static_cast<const char*>(pchData), ulLength);
    bOk = bOk && fsync(iFd) == 0;
    bOk = (close(iFd) == 0) && bOk;
    bOk = bOk && rename(strTempPath.c_str(), strTarget.c_str()) == 0;
    if (!bOk)
        unlink(strTempPath.c_str());
    if (iLockFd >= 0)
        close(iLockFd);
    if (!bOk)
        return false;
    vSyncFolder(strFolderOf(strTarget));
    vRemoveLeftoverFiles(strTarget);
    return true;
}

void vRemoveLeftoversOfKilledWrites(const std::wstring& strPath)
{
    if (!strPath.empty())
        vRemoveLeftoverFiles(strResolveTarget(CFileSystemPath(strPath).pchGetPath()));
}
