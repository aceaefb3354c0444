#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

// Faults a file write meets on a real system, made on purpose for as long as the object lives. Both work for a
// normal user and for root alike.

// No file this process writes can grow past the given size: a write beyond it fails part way, as on a full
// disk.
class CScopedFileSizeLimit
{
public:
    explicit CScopedFileSizeLimit(uint64_t ulBytes);
    ~CScopedFileSizeLimit();
    CScopedFileSizeLimit(const CScopedFileSizeLimit&) = delete;
    CScopedFileSizeLimit& operator=(const CScopedFileSizeLimit&) = delete;

private:
    rlimit m_sSaved{};
    bool m_bSet = false;
    void (*m_fnSavedHandler)(int) = SIG_DFL;
};

// The folder loses its write permission, and the calling thread the privilege that lets root write past it, so
// no file can be made, renamed or removed in it. Files already there stay writable in place.
class CScopedReadOnlyFolder
{
public:
    explicit CScopedReadOnlyFolder(const std::string& strFolder);
    ~CScopedReadOnlyFolder();
    CScopedReadOnlyFolder(const CScopedReadOnlyFolder&) = delete;
    CScopedReadOnlyFolder& operator=(const CScopedReadOnlyFolder&) = delete;

private:
    std::string m_strFolder;
    mode_t m_uiSavedMode = 0;
    bool m_bDroppedOverride = false;
};
