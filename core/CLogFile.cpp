#include "core/CLogFile.h"

#include "core/CFileSystemPath.h"

#include <algorithm>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <cstdio>
#include <fstream>

namespace
{
std::string strTimeStamp(const boost::posix_time::ptime& cTime)
{
    const boost::gregorian::date cDate = cTime.date();
    const boost::posix_time::time_duration cOfDay = cTime.time_of_day();
    char achStamp[40];
    std::snprintf(achStamp, sizeof(achStamp), "%04d-%s-%02d %02d:%02d:%02d", static_cast<int>(cDate.year()),
                  cDate.month().as_short_string(), static_cast<int>(cDate.day()), static_cast<int>(cOfDay.hours()),
                  static_cast<int>(cOfDay.minutes()), static_cast<int>(cOfDay.seconds()));
    return achStamp;
}

uint64_t ulLimitBytes(uint32_t ulSizeLimitKB)
{
    return static_cast<uint64_t>(ulSizeLimitKB) * 1024;
}
} // namespace

CLogFile::CLogFile(uint32_t ulSizeLimitKB, LocalClock fnNow) : m_ulSizeLimitKB(ulSizeLimitKB), m_fnNow(std::move(fnNow))
{
}

void CLogFile::vAddEntry(const CXPString& strMessage)
{
    if (m_ulSizeLimitKB == 0)
        return;
    if (m_strText.bIsEmpty())
        vReadExistingFile();

    std::string& strText = m_strText.m_strString;
    strText += strTimeStamp(m_fnNow());
    strText += " - ";
    for (const char chByte : strMessage.m_strString)
    {
        if (chByte == '\n')
            strText += '\r';
        strText += chByte;
    }
    strText += "\r\n";
    vDropOldestLines();
    vWriteFile();
}

void CLogFile::vReadExistingFile()
{
    if (m_strPath.empty())
        return;
    std::ifstream cFile(CFileSystemPath(m_strPath).pchGetPath(), std::ios::in | std::ios::binary | std::ios::ate);
    if (!cFile)
        return;
    // Only the last limit's worth can survive the trim below, so a huge file is never read whole.
    const std::streamoff lSize = cFile.tellg();
    if (lSize <= 0)
        return;
    const auto lKeep = static_cast<std::streamoff>(std::min<uint64_t>(lSize, ulLimitBytes(m_ulSizeLimitKB)));
    cFile.seekg(lSize - lKeep);
    std::string strTail(static_cast<size_t>(lKeep), '\0');
    cFile.read(strTail.data(), lKeep);
    strTail.resize(static_cast<size_t>(cFile.gcount()));
    // A last line left unfinished (a run that died mid-write, a damaged file) is ended, so that the new entry
    // starts a line of its own and is never trimmed away together with it.
    if (!strTail.empty() && strTail.back() != '\n')
        strTail += "\r\n";
    m_strText.m_strString = std::move(strTail);
}

void CLogFile::vWriteFile() const
{
    // A plain rewrite: a torn log costs nothing, and entries can come every second while discovery fails, so
    // it is not worth a flush to disk each time.
    if (m_strPath.empty())
        return;
    std::ofstream cFile(CFileSystemPath(m_strPath).pchGetPath(), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!cFile)
        return;
    cFile.write(m_strText.m_strString.data(), static_cast<std::streamsize>(m_strText.m_strString.size()));
}

void CLogFile::vDropOldestLines()
{
    std::string& strText = m_strText.m_strString;
    const uint64_t ulLimit = ulLimitBytes(m_ulSizeLimitKB);
    size_t ulCut = 0;
    while (strText.size() - ulCut >= ulLimit)
    {
        const size_t ulLineFeed = strText.find('\n', ulCut);
        if (ulLineFeed == std::string::npos)
        {
            ulCut = strText.size();
            break;
        }
        ulCut = ulLineFeed + 1;
    }
    strText.erase(0, ulCut);
}
