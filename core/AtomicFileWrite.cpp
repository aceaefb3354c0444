#include "core/AtomicFileWrite.h"

#include "core/CFileSystemPath.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int MAX_NAME_ATTEMPTS = 64;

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
int iCreateUniqueBeside(const std::string& strTarget, std::string& strTempPath)
{
    std::random_device cSeed;
    std::mt19937_64 cRandom(cSeed());
    for (int iAttempt = 0; iAttempt < MAX_NAME_ATTEMPTS; ++iAttempt)
    {
        strTempPath = strTarget + ".tmp-" + std::to_string(cRandom() & 0xFFFFFFFFFFULL);
        // 0666 lets the process's umask decide, as for any newly created file.
        const int iFd = open(strTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

bool bWriteFileAtomically(const std::wstring& strPath, const void* pchData, size_t ulLength)
{
    if (strPath.empty() || (pchData == nullptr && ulLength > 0))
        return false;
    const std::string strTarget = strResolveTarget(CFileSystemPath(strPath).pchGetPath());
    std::string strTempPath;
    const int iFd = iCreateUniqueBeside(strTarget, strTempPath);
    if (iFd < 0)
        return false;

    bool bOk = true;
    struct stat sTarget;
    if (stat(strTarget.c_str(), &sTarget) == 0)
        bOk = S_ISREG(sTarget.st_mode) && fchmod(iFd, sTarget.st_mode & 07777) == 0;
    bOk = bOk && bWriteAll(iFd, static_cast<const char*>(pchData), ulLength);
    bOk = bOk && fsync(iFd) == 0;
    bOk = (close(iFd) == 0) && bOk;
    bOk = bOk && rename(strTempPath.c_str(), strTarget.c_str()) == 0;
    if (!bOk)
    {
        unlink(strTempPath.c_str());
        return false;
    }
    vSyncFolder(strFolderOf(strTarget));
    return true;
}
