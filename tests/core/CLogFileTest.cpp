/*
 * Checks a log that stamps each entry with the time, appends it to a text file and drops the
 * oldest whole lines to stay below a limit given in KB. The fixture supplies a clock that the test
 * sets by hand, so the expected text can be written out exactly. A test builds a log, gives it a
 * path, adds entries and then compares the file, or the text kept in memory when the file can't be
 * written.
 */
#include "core/CLogFile.h"

#include "core/CFileSystemPath.h"
#include "support/ArchiveBytes.h"
#include "support/TestEnvironment.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using boost::gregorian::date;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

// The log and the helper deal in text; the shared file helpers in bytes.
std::string strReadWholeFile(const std::string& strPath)
{
    const ByteVector vecBytes = vecReadFile(strPath);
    return std::string(vecBytes.begin(), vecBytes.end());
}

void vWriteWholeFile(const std::string& strPath, const std::string& strText)
{
    vWriteFile(strPath, ByteVector(strText.begin(), strText.end()));
}

// The stamp for the fixture's starting time m_cNow; the two must be changed together.
const std::string STAMP = "2024-Mar-05 07:08:09 - ";

class CLogFileTest : public testing::Test
{
protected:
    // The clock reads m_cNow at each call, so a test can move the time after the log was built. It
    // holds the fixture's address and must not outlive it.
    LocalClock fnClock()
    {
        return [this] { return m_cNow; };
    }

    std::string m_strFolder = strMakeTestFolder("log");
    // Built from m_strFolder, which therefore has to be declared first.
    std::string m_strPath = m_strFolder + "/Logfile.txt";
    ptime m_cNow{date(2024, 3, 5), time_duration(7, 8, 9)};
};

// True when the text is a run of whole entries: each line starts with a time stamp and ends with CR LF.
bool bIsWholeLines(const std::string& strText)
{
    // Walks from one CR LF to the next and expects STAMP at the start of each piece, so entries
    // made at another time fail. An empty text passes.
    size_t ulStart = 0;
    while (ulStart < strText.size())
    {
        const size_t ulEnd = strText.find("\r\n", ulStart);
        if (ulEnd == std::string::npos || strText.compare(ulStart, STAMP.size(), STAMP) != 0)
            return false;
        ulStart = ulEnd + 2;
    }
    return true;
}
} // namespace

TEST_F(CLogFileTest, LineIsStampedAndEveryLineFeedBecomesCarriageReturnLineFeed)
{
    CLogFile cLog(CLogFile::DEFAULT_SIZE_LIMIT_KB, fnClock());
    cLog.vSetPath(strUtf8ToWide(m_strPath));
    testing::internal::CaptureStdout();
    // One entry with two lines: only the first is stamped, and its inner line feed becomes CR LF
    // too.
    cLog.vAddEntry("first\nsecond");
    m_cNow = ptime(date(1999, 12, 31), time_duration(23, 59, 58));
    cLog.vAddEntry("x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the log writes only its file";
    EXPECT_EQ(strReadWholeFile(m_strPath), STAMP + "first\r\nsecond\r\n" + "1999-Dec-31 23:59:58 - x\r\n");
}

TEST_F(CLogFileTest, LogFromAnEarlierRunIsContinued)
{
    vWriteWholeFile(m_strPath, "earlier line\r\n");
    CLogFile cLog(CLogFile::DEFAULT_SIZE_LIMIT_KB, fnClock());
    cLog.vSetPath(strUtf8ToWide(m_strPath));
    cLog.vAddEntry("now");
    EXPECT_EQ(strReadWholeFile(m_strPath), "earlier line\r\n" + STAMP + "now\r\n");
}

TEST_F(CLogFileTest, AnUnfinishedLastLineIsEndedBeforeTheFirstEntry)
{
    struct CCase
    {
        std::string strEarlier;
        std::string strExpected;
    };
    // The second file's unfinished line alone fills the limit: it goes, the new entry stays.
    const CCase acCases[] = {
        {"earlier line\r\ncut sh", "earlier line\r\ncut sh\r\n" + STAMP + "now\r\n"},
        {"earlier line\r\n" + std::string(2000, 'x'), STAMP + "now\r\n"},
    };
    for (const CCase& cCase : acCases)
    {
        vWriteWholeFile(m_strPath, cCase.strEarlier);
        // With a limit of 1 KB the first file fits and only gets its missing line end. The 2000
        // characters of the second exceed 1024 bytes, so that line goes, together with the older
        // one before it.
        CLogFile cLog(1, fnClock());
        cLog.vSetPath(strUtf8ToWide(m_strPath));
        cLog.vAddEntry("now");
        EXPECT_EQ(strReadWholeFile(m_strPath), cCase.strExpected);
    }
}

TEST_F(CLogFileTest, StaysBelowItsLimitDroppingWholeOldestLines)
{
    CLogFile cLog(CLogFile::DEFAULT_SIZE_LIMIT_KB, fnClock());
    cLog.vSetPath(strUtf8ToWide(m_strPath));
    std::string strPrevious;
    for (int iEntry = 0; iEntry < 12; ++iEntry)
    {
        // A line is 23 bytes of stamp, at least 9001 of message and 2 of line end, 9026 in all.
        // Five make about 45,130 bytes, and six would pass the 51,200 allowed.
        const std::string strMessage = std::to_string(iEntry) + std::string(9000, 'm');
        cLog.vAddEntry(strMessage.c_str());
        const std::string strFile = strReadWholeFile(m_strPath);
        EXPECT_LT(strFile.size(), 50u * 1024u);
        EXPECT_TRUE(bIsWholeLines(strFile));
        // What is kept is the newest lines: the previous text's tail followed by the new line.
        const std::string strNewLine = STAMP + strMessage + "\r\n";
        ASSERT_GE(strFile.size(), strNewLine.size());
        EXPECT_EQ(strFile.substr(strFile.size() - strNewLine.size()), strNewLine);
        const std::string strKept = strFile.substr(0, strFile.size() - strNewLine.size());
        // In the first round both texts are empty. Later, a kept part longer than the previous
        // text would make the subtraction wrap and substr throw.
        EXPECT_EQ(strPrevious.substr(strPrevious.size() - strKept.size()), strKept);
        strPrevious = strFile;
    }
    // Five lines of about 9 KB fit under 50 KB, a sixth does not: entries 7 to 11 remain.
    EXPECT_EQ(strPrevious.find(STAMP + "7m"), 0u);
}

TEST_F(CLogFileTest, OverlongFileFromAnEarlierRunIsTrimmedAtTheFirstEntry)
{
    std::string strEarlier;
    for (int iLine = 0; iLine < 5000; ++iLine)
        strEarlier += STAMP + "old " + std::to_string(iLine) + "\r\n";
    vWriteWholeFile(m_strPath, strEarlier);
    CLogFile cLog(1, fnClock());
    cLog.vSetPath(strUtf8ToWide(m_strPath));
    cLog.vAddEntry("new");
    const std::string strFile = strReadWholeFile(m_strPath);
    EXPECT_LT(strFile.size(), 1024u);
    // An old line has at most 33 bytes, so dropping whole lines should waste little more than
    // that. The new line's 28 bytes and thirty old lines of 33 make 1018; one more would make
    // 1051.
    EXPECT_GT(strFile.size(), 1024u - 40u);
    EXPECT_TRUE(bIsWholeLines(strFile));
    // The 5 is the length of "new" with its CR LF. What remains of the file's size must be the
    // tail of the earlier text.
    EXPECT_EQ(strFile, strEarlier.substr(strEarlier.size() - (strFile.size() - STAMP.size() - 5)) + STAMP + "new\r\n");
}

TEST_F(CLogFileTest, LimitZeroSwitchesLoggingOff)
{
    CLogFile cLog(0, fnClock());
    cLog.vSetPath(strUtf8ToWide(m_strPath));
    cLog.vAddEntry("ignored");
    // Not even an empty file may be created.
    EXPECT_FALSE(std::filesystem::exists(m_strPath));
    EXPECT_TRUE(cLog.strGetText().bIsEmpty());
}

TEST_F(CLogFileTest, UnwritableFileIsIgnoredAndTheTextKept)
{
    CLogFile cLog(CLogFile::DEFAULT_SIZE_LIMIT_KB, fnClock());
    // The folder "missing" is not created here, so the file can't be opened. Both entries must
    // still be found in memory.
    cLog.vSetPath(strUtf8ToWide(m_strFolder + "/missing/Logfile.txt"));
    cLog.vAddEntry("one");
    cLog.vAddEntry("two");
    EXPECT_EQ(cLog.strGetText().strGetString(), STAMP + "one\r\n" + STAMP + "two\r\n");

    CLogFile cNoPath(CLogFile::DEFAULT_SIZE_LIMIT_KB, fnClock());
    cNoPath.vAddEntry("kept");
    EXPECT_EQ(cNoPath.strGetText().strGetString(), STAMP + "kept\r\n");
}
