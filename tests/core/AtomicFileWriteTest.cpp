/*
 * Checks that a file is replaced as a whole or not at all. The bytes go to a new file beside the
 * target, named after it with .tmp- and digits, which takes the target's place by a rename once it
 * is complete. bWriteFileAtomically does this in one call, while CAtomicFileWriter takes the bytes
 * in pieces and waits for bCommit. The tests look at the target's bytes and at the names in the
 * folder, since a stray temporary file is as much a failure as a damaged target.
 */
#include "core/AtomicFileWrite.h"

#include "core/CFileSystemPath.h"
#include "support/ArchiveBytes.h"
#include "support/FileWriteFaults.h"
#include "support/TestEnvironment.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The log and the helper deal in text; the shared file helpers in bytes.
std::string strReadWholeFile(const std::string& strPath)
{
    // Built from iterators, so a zero byte inside the file does not end the string.
    const ByteVector vecBytes = vecReadFile(strPath);
    return std::string(vecBytes.begin(), vecBytes.end());
}

void vWriteWholeFile(const std::string& strPath, const std::string& strText)
{
    vWriteFile(strPath, ByteVector(strText.begin(), strText.end()));
}

// GoogleTest builds a new fixture for each test. The folder is declared before the target because
// members are initialised in that order and the target's path is built from it.
class AtomicFileWriteTest : public testing::Test
{
protected:
    // Passes data and size apart, so zero bytes are written too. The mode counts only when the
    // target does not exist yet.
    bool bWrite(const std::string& strPath, const std::string& strBytes, unsigned int uiNewFileMode = 0666)
    {
        return bWriteFileAtomically(strUtf8ToWide(strPath), strBytes.data(), strBytes.size(), uiNewFileMode);
    }

    // A set has a fixed order, which a directory listing does not, so the result compares directly
    // with the expected names.
    std::set<std::string> cNamesInFolder() const
    {
        std::set<std::string> cNames;
        for (const auto& cEntry : fs::directory_iterator(m_strFolder))
            cNames.insert(cEntry.path().filename().string());
        return cNames;
    }

    std::string m_strFolder = strMakeTestFolder("atomic");
    std::string m_strTarget = m_strFolder + "/target.bin";
};
} // namespace

TEST_F(AtomicFileWriteTest, CreatesThenReplacesTheFileKeepingItsPermissions)
{
    // The length 11 counts the zero byte; without it the string would end after "first".
    ASSERT_TRUE(bWrite(m_strTarget, std::string("first\0bytes", 11)));
    EXPECT_EQ(strReadWholeFile(m_strTarget), std::string("first\0bytes", 11));
    // A new file made with mode 0666 does not normally end up with these permissions, so the
    // second write has to carry them over from the old file.
    fs::permissions(m_strTarget, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(bWrite(m_strTarget, "second"));
    EXPECT_EQ(strReadWholeFile(m_strTarget), "second");
    EXPECT_EQ(fs::status(m_strTarget).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // No bytes are a valid content: the write succeeds and the target becomes an empty file.
    ASSERT_TRUE(bWrite(m_strTarget, ""));
    EXPECT_EQ(fs::file_size(m_strTarget), 0u);
    EXPECT_EQ(cNamesInFolder(), std::set<std::string>{"target.bin"});
}

TEST_F(AtomicFileWriteTest, SymbolicLinkKeepsPointingAtTheReplacedFile)
{
    vWriteWholeFile(m_strTarget, "old");
    const std::string strLink = m_strFolder + "/link.bin";
    fs::create_symlink(m_strTarget, strLink);
    // A rename onto the link's own path would turn the link into an ordinary file, so the write
    // has to follow it to the target first.
    ASSERT_TRUE(bWrite(strLink, "new"));
    EXPECT_TRUE(fs::is_symlink(strLink));
    EXPECT_EQ(strReadWholeFile(m_strTarget), "new");
}

TEST_F(AtomicFileWriteTest, FailureLeavesTheTargetAndNoTemporaryFile)
{
    fs::create_directory(m_strFolder + "/folder");
    // A folder cannot be replaced by a file, so this fails at the target itself. The next write
    // fails because its parent folder is missing and is not created.
    EXPECT_FALSE(bWrite(m_strFolder + "/folder", "bytes"));
    EXPECT_TRUE(fs::is_directory(m_strFolder + "/folder"));
    EXPECT_FALSE(bWrite(m_strFolder + "/missing/target.bin", "bytes"));
    EXPECT_FALSE(bWriteFileAtomically(L"", "x", 1));
    EXPECT_EQ(cNamesInFolder(), std::set<std::string>{"folder"});
}

TEST_F(AtomicFileWriteTest, WriteThatRunsOutOfSpaceLeavesThePreviousFile)
{
    vWriteWholeFile(m_strTarget, "previous");
    // Starts as true, so the false below can only come from the write.
    bool bWritten = true;
    {
        // Only 16 of the 4096 bytes fit. The block ends the limit before the checks look at the
        // files.
        const CScopedFileSizeLimit cFull(16);
        bWritten = bWrite(m_strTarget, std::string(4096, 'x'));
    }

    EXPECT_FALSE(bWritten);
    EXPECT_EQ(strReadWholeFile(m_strTarget), "previous");
    EXPECT_EQ(cNamesInFolder(), std::set<std::string>{"target.bin"});
}

TEST_F(AtomicFileWriteTest, AWriteRemovesWhatAKilledWriteOfTheSameTargetLeft)
{
    // Left by writers killed before their rename, beside files that only look alike.
    for (const char* pchName : {"target.bin.tmp-12345", "target.bin.tmp-9", "target.bin.tmp-", "target.bin.tmp-12a",
                                "other.bin.tmp-777", "target.bin.old"})
        vWriteWholeFile(m_strFolder + "/" + pchName, "left");
    // A write under way in another process holds the lock on its new file.
    vWriteWholeFile(m_strFolder + "/target.bin.tmp-555", "in use");
    // flock belongs to the open file description, so another open of the same file finds it locked
    // even inside this process.
    const int iInUse = open((m_strFolder + "/target.bin.tmp-555").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(iInUse, 0);
    ASSERT_EQ(flock(iInUse, LOCK_EX | LOCK_NB), 0);
    // Must run before the close, which releases the lock and would make target.bin.tmp-555 look
    // like a leftover.
    ASSERT_TRUE(bWrite(m_strTarget, "new"));
    close(iInUse);
    EXPECT_EQ(strReadWholeFile(m_strTarget), "new");
    // Only tmp-12345 and tmp-9 of this target are gone: the suffix must be digits alone, and at
    // least one.
    EXPECT_EQ(cNamesInFolder(), (std::set<std::string>{"target.bin", "target.bin.tmp-", "target.bin.tmp-12a",
                                                       "target.bin.tmp-555", "other.bin.tmp-777", "target.bin.old"}));

    // A file read at start has its leftovers removed then, without waiting for a write.
    vWriteWholeFile(m_strFolder + "/target.bin.tmp-12345", "left");
    vRemoveLeftoversOfKilledWrites(strUtf8ToWide(m_strTarget));
    EXPECT_FALSE(fs::exists(m_strFolder + "/target.bin.tmp-12345"));
    EXPECT_EQ(strReadWholeFile(m_strTarget), "new");
}

TEST_F(AtomicFileWriteTest, ANewFileGetsTheAskedPermissionsAndAnExistingOneKeepsItsOwn)
{
    ASSERT_TRUE(bWrite(m_strTarget, "secret", 0600));
    EXPECT_EQ(fs::status(m_strTarget).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(m_strTarget, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // 0600 is asked for again, but the file exists, so its group read bit stays.
    ASSERT_TRUE(bWrite(m_strTarget, "again", 0600));
    EXPECT_EQ(fs::status(m_strTarget).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileWriteTest, AWriterPutsItsPiecesInPlaceOnlyWhenItCommits)
{
    vWriteWholeFile(m_strTarget, "previous");
    // Pieces smaller and larger than what the writer buffers, so that both paths meet in one file.
    std::string strExpected;
    {
        CAtomicFileWriter cWriter(strUtf8ToWide(m_strTarget));
        for (size_t ulSize : {size_t{3}, size_t{70000}, size_t{1}, size_t{65536}, size_t{200000}, size_t{5}})
        {
            // The letter depends on the position, a at 0, d at 3 and l at 70003, so a piece that
            // is lost or out of order changes the text.
            const std::string strPiece(ulSize, static_cast<char>('a' + strExpected.size() % 26));
            ASSERT_EQ(cWriter.sputn(strPiece.data(), static_cast<std::streamsize>(ulSize)),
                      static_cast<std::streamsize>(ulSize));
            strExpected += strPiece;
        }
        cWriter.sputc('z');
        strExpected += 'z';
        EXPECT_EQ(strReadWholeFile(m_strTarget), "previous");
        // The target and the temporary file that is being filled.
        EXPECT_EQ(cNamesInFolder().size(), 2u);
        ASSERT_TRUE(cWriter.bCommit());
        // A second commit reports failure and leaves the committed file as it is.
        EXPECT_FALSE(cWriter.bCommit());
    }
    EXPECT_EQ(strReadWholeFile(m_strTarget), strExpected);
    EXPECT_EQ(cNamesInFolder(), std::set<std::string>{"target.bin"});

    // Dropped without a commit, a writer leaves the target as it was.
    {
        CAtomicFileWriter cWriter(strUtf8ToWide(m_strTarget));
        cWriter.sputn("abandoned", 9);
    }
    EXPECT_EQ(strReadWholeFile(m_strTarget), strExpected);
    EXPECT_EQ(cNamesInFolder(), std::set<std::string>{"target.bin"});
}

TEST_F(AtomicFileWriteTest, AWriterThatRunsOutOfSpacePartWayRefusesTheRestAndItsCommit)
{
    vWriteWholeFile(m_strTarget, "previous");
    const std::string strPiece(100000, 'x');
    {
        CAtomicFileWriter cWriter(strUtf8ToWide(m_strTarget));
        // Declared after the writer, so it is destroyed first and the limit is lifted before the
        // writer goes.
        const CScopedFileSizeLimit cFull(150000);
        EXPECT_EQ(cWriter.sputn(strPiece.data(), 100000), 100000);
        // Half of these bytes would still fit under the limit, but the piece counts as refused and
        // 0 is returned.
        EXPECT_EQ(cWriter.sputn(strPiece.data(), 100000), 0);
        EXPECT_FALSE(cWriter.bIsGood());
        // The failure sticks: even one more byte is refused, since taking it would leave a gap in
        // the content.
        EXPECT_EQ(cWriter.sputn("y", 1), 0);
        EXPECT_FALSE(cWriter.bCommit());
    }
    EXPECT_EQ(strReadWholeFile(m_strTarget), "previous");
    EXPECT_EQ(cNamesInFolder(), std::set<std::string>{"target.bin"});

    // A writer whose new file cannot be made takes nothing and commits nothing.
    CAtomicFileWriter cNowhere(strUtf8ToWide(m_strFolder + "/missing/target.bin"));
    EXPECT_FALSE(cNowhere.bIsGood());
    EXPECT_EQ(cNowhere.sputn("bytes", 5), 0);
    EXPECT_FALSE(cNowhere.bCommit());
}
