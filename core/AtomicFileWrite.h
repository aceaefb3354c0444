#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <vector>

// Replaces the file at the path with the bytes, never leaving it half-written: the bytes go to a new unique
// file beside it, which is flushed to disk and then renamed over the target. A target that is a symbolic link
// has the file it points to replaced. An existing target keeps its permissions; a new one gets uiNewFileMode
// less the process's umask. False when any step fails; the target is then untouched and no temporary file is left
// behind. A new file that a killed process left beside the target is removed by the next successful write.
bool bWriteFileAtomically(const std::wstring& strPath, const void* pchData, size_t ulLength,
                          unsigned int uiNewFileMode = 0666);

// Removes now what killed writes of the path left beside it, for a file read at start that may not be written
// again for a long time.
void vRemoveLeftoversOfKilledWrites(const std::wstring& strPath);

// The same replacement for bytes made a piece at a time, so that a large file never has to be held whole: they
// go through a buffer to the new file beside the target, and bCommit puts it in place. A writer dropped without
// a commit leaves the target as it was and removes its new file.
class CAtomicFileWriter : public std::streambuf
{
public:
    explicit CAtomicFileWriter(const std::wstring& strPath, unsigned int uiNewFileMode = 0666);
    ~CAtomicFileWriter() override;
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

    // False when the new file could not be made or a write to it has failed.
    bool bIsGood() const { return m_bGood; }
    // Writes out what is buffered, flushes the new file to disk and renames it over the target. False when any
    // step fails or the writer is not good; the target is then untouched.
    bool bCommit();

protected:
    int_type overflow(int_type iChar) override;
    std::streamsize xsputn(const char* pchData, std::streamsize lCount) override;
    int sync() override;

private:
    bool bFlushBuffer();
    void vAbandon();

    std::string m_strTarget;
    std::string m_strTempPath;
    int m_iFd = -1;
    // Holds the new file's lock from its creation until it has its final name.
    int m_iLockFd = -1;
    bool m_bGood = false;
    std::vector<char> m_vecBuffer;
};
