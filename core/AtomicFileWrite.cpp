#include "core/AtomicFileWrite.h"

#include "core/CFileSystemPath.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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
// Large enough that a document goes out in few writes, small enough that the heap lends it rather than the
// system mapping it anew for every save.
constexpr size_t BUFFER_BYTES = 64 * 1024;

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

bool bWriteFileAtomically(const std::wstring& strPath, const void* pchData, size_t ulLength, unsigned int uiNewFileMode)
{
    if (pchData == nullptr && ulLength > 0)
        return false;
    CAtomicFileWriter cWriter(strPath, uiNewFileMode);
    const auto lLength = static_cast<std::streamsize>(ulLength);
    // An empty file writes no piece, so a null pointer never reaches the copy.
    return (lLength == 0 || cWriter.sputn(static_cast<const char*>(pchData), lLength) == lLength) && cWriter.bCommit();
}

CAtomicFileWriter::CAtomicFileWriter(const std::wstring& strPath, unsigned int uiNewFileMode)
{
    if (strPath.empty())
        return;
    m_strTarget = strResolveTarget(CFileSystemPath(strPath).pchGetPath());
    m_iFd = iCreateUniqueBeside(m_strTarget, uiNewFileMode, m_strTempPath);
    if (m_iFd < 0)
        return;
    m_iLockFd = dup(m_iFd);
    m_bGood = m_iLockFd >= 0;
    struct stat sTarget;
    if (m_bGood && stat(m_strTarget.c_str(), &sTarget) == 0)
        m_bGood = S_ISREG(sTarget.st_mode) && fchmod(m_iFd, sTarget.st_mode & 07777) == 0;
    m_vecBuffer.resize(BUFFER_BYTES);
    setp(m_vecBuffer.data(), m_vecBuffer.data() + m_vecBuffer.size());
}

CAtomicFileWriter::~CAtomicFileWriter()
{
    vAbandon();
}

bool CAtomicFileWriter::bCommit()
{
    if (m_iFd < 0)
        return false;
    bool bOk = m_bGood && bFlushBuffer() && fsync(m_iFd) == 0;
    bOk = (close(m_iFd) == 0) && bOk;
    m_iFd = -1;
    bOk = bOk && rename(m_strTempPath.c_str(), m_strTarget.c_str()) == 0;
    m_bGood = false;
    if (!bOk)
    {
        vAbandon();
        return false;
    }
    m_strTempPath.clear();
    close(m_iLockFd);
    m_iLockFd = -1;
    vSyncFolder(strFolderOf(m_strTarget));
    vRemoveLeftoverFiles(m_strTarget);
    return true;
}

CAtomicFileWriter::int_type CAtomicFileWriter::overflow(int_type iChar)
{
    if (!bFlushBuffer())
        return traits_type::eof();
    if (traits_type::eq_int_type(iChar, traits_type::eof()))
        return traits_type::not_eof(iChar);
    *pptr() = traits_type::to_char_type(iChar);
    pbump(1);
    return iChar;
}

std::streamsize CAtomicFileWriter::xsputn(const char* pchData, std::streamsize lCount)
{
    if (!m_bGood)
        return 0;
    if (lCount <= epptr() - pptr())
    {
        std::memcpy(pptr(), pchData, static_cast<size_t>(lCount));
        pbump(static_cast<int>(lCount));
        return lCount;
    }
    // A piece larger than what the buffer has left goes straight to the file once the buffer is out.
    if (!bFlushBuffer() || !bWriteAll(m_iFd, pchData, static_cast<size_t>(lCount)))
    {
        m_bGood = false;
        return 0;
    }
    return lCount;
}

int CAtomicFileWriter::sync()
{
    return bFlushBuffer() ? 0 : -1;
}

bool CAtomicFileWriter::bFlushBuffer()
{
    if (!m_bGood)
        return false;
    m_bGood = bWriteAll(m_iFd, pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(m_vecBuffer.data(), m_vecBuffer.data() + m_vecBuffer.size());
    return m_bGood;
}

void CAtomicFileWriter::vAbandon()
{
    if (m_iFd >= 0)
        close(m_iFd);
    m_iFd = -1;
    if (!m_strTempPath.empty())
        unlink(m_strTempPath.c_str());
    m_strTempPath.clear();
    if (m_iLockFd >= 0)
        close(m_iLockFd);
    m_iLockFd = -1;
    m_bGood = false;
}

void vRemoveLeftoversOfKilledWrites(const std::wstring& strPath)
{
    if (!strPath.empty())
        vRemoveLeftoverFiles(strResolveTarget(CFileSystemPath(strPath).pchGetPath()));
}
