#pragma once

#include "core/CXPString.h"
#include "core/LocalClock.h"

#include <cstdint>
#include <string>

// A small text log of time-stamped lines, kept whole in memory and rewritten on every entry. It never grows to
// its size limit: the oldest lines are dropped first. It writes nothing but the file.
class CLogFile
{
public:
    static constexpr uint32_t DEFAULT_SIZE_LIMIT_KB = 50;

    // A limit of 0 switches logging off. The log writes nowhere until it has a path.
    explicit CLogFile(uint32_t ulSizeLimitKB = DEFAULT_SIZE_LIMIT_KB, LocalClock fnNow = cLocalTimeNow);

    void vSetPath(const std::wstring& strPath) { m_strPath = strPath; }
    const std::wstring& strGetPath() const { return m_strPath; }

    // Appends "YYYY-Mon-DD HH:MM:SS - message\r\n" (each line feed in the message becoming CR LF) and rewrites
    // the file. The first entry since start-up continues the file an earlier run left. A file that cannot be
    // written is ignored; the text stays in memory.
    void vAddEntry(const CXPString& strMessage);

    const CXPString& strGetText() const { return m_strText; }

private:
    void vReadExistingFile();
    void vDropOldestLines();
    void vWriteFile() const;

    CXPString m_strText;
    uint32_t m_ulSizeLimitKB;
    std::wstring m_strPath;
    LocalClock m_fnNow;
};
