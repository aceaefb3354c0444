// The log an earlier run left: the first entry continues it. The log stays under its limit, ends with the new
// entry and is what the file holds.
#include "core/CLogFile.h"
#include "support/FuzzSupport.h"

#include <boost/date_time/posix_time/posix_time.hpp>

namespace
{
constexpr uint32_t LIMIT_KB = 1;

boost::posix_time::ptime cFixedNow()
{
    return boost::posix_time::ptime(boost::gregorian::date(2026, 3, 1), boost::posix_time::hours(12));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    static const std::wstring strPath = strFuzzPath("Qov.log");
    if (!bWriteFuzzFile(strPath, pchData, ulSize))
        return 0;
    CLogFile cLog(LIMIT_KB, cFixedNow);
    cLog.vSetPath(strPath);
    const std::string strEntry = "2026-Mar-01 12:00:00 - entry\r\n";
    cLog.vAddEntry("entry");
    const std::string& strText = cLog.strGetText().m_strString;
    FUZZ_CHECK(strText.size() < LIMIT_KB * 1024);
    FUZZ_CHECK(strText.size() >= strEntry.size() &&
               strText.compare(strText.size() - strEntry.size(), strEntry.size(), strEntry) == 0);
    FUZZ_CHECK(strReadFuzzFile(strPath) == strText);
    return 0;
}
