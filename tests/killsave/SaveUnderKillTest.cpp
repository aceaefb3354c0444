// A process saving the document and the preferences is killed at random moments. Each time, both files must
// open and hold the last or the one-before-last whole save, and the new files of killed saves must not pile up.
// QOV_KILL_SAVE_ROUNDS sets how many kills (200 unless set); four runs of a quarter each share them, side by side.
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "devices/CDevice.h"
#include "support/ArchiveBytes.h"
#include "support/CScriptedServices.h"
#include "support/SaveLoopDocument.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace
{
constexpr int REPORT_FD = 3;
constexpr int REPORT_TIMEOUT_MS = 60000;

uint32_t ulRounds()
{
    const char* pchRounds = std::getenv("QOV_KILL_SAVE_ROUNDS");
    return pchRounds != nullptr && *pchRounds != '\0' ? static_cast<uint32_t>(std::atoi(pchRounds)) : 200;
}

// The saving child and the saver it runs at a time: the child is sent each saver's first save number, and the
// saver reports its process id, then each save it finished, on the report pipe.
class CSaveLoopChild
{
public:
    explicit CSaveLoopChild(const std::string& strFolder)
    {
        int aiReport[2];
        int aiCommands[2];
        if (pipe2(aiReport, O_CLOEXEC) != 0)
            return;
        if (pipe2(aiCommands, O_CLOEXEC) != 0)
        {
            close(aiReport[0]);
            close(aiReport[1]);
            return;
        }
        m_iReport = aiReport[0];
        m_iCommands = aiCommands[1];
        // Reports are drained after a kill without waiting for the end of the pipe, which the child keeps open.
        fcntl(m_iReport, F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_t sActions;
        posix_spawn_file_actions_init(&sActions);
        posix_spawn_file_actions_adddup2(&sActions, aiReport[1], REPORT_FD);
        posix_spawn_file_actions_adddup2(&sActions, aiCommands[0], STDIN_FILENO);
        const std::string strFd = std::to_string(REPORT_FD);
        char* apchArgs[] = {const_cast<char*>(QOV_SAVE_LOOP_CHILD), const_cast<char*>(strFolder.c_str()),
                            const_cast<char*>(strFd.c_str()), nullptr};
        if (posix_spawn(&m_iPid, QOV_SAVE_LOOP_CHILD, &sActions, nullptr, apchArgs, environ) != 0)
            m_iPid = -1;
        posix_spawn_file_actions_destroy(&sActions);
        close(aiReport[1]);
        close(aiCommands[0]);
    }

    ~CSaveLoopChild()
    {
        vKillSaver();
        if (m_iCommands >= 0)
            close(m_iCommands);
        if (m_iPid > 0)
        {
            // Without commands the child ends; if it does not, it is not left behind.
            pollfd sPoll{m_iReport, 0, 0};
            poll(&sPoll, 1, REPORT_TIMEOUT_MS);
            kill(m_iPid, SIGKILL);
            int iStatus = 0;
            while (waitpid(m_iPid, &iStatus, 0) < 0 && errno == EINTR)
            {
            }
        }
        if (m_iReport >= 0)
            close(m_iReport);
    }

    bool bStarted() const { return m_iPid > 0 && m_iReport >= 0 && m_iCommands >= 0; }

    // Starts a saver numbering its saves from the number; false when it did not report its process id.
    bool bStartSaver(uint32_t ulFirstSave)
    {
        m_ulReports = 0;
        m_ulLastSave = 0;
        const std::string strLine = std::to_string(ulFirstSave) + "\n";
        if (write(m_iCommands, strLine.data(), strLine.size()) != static_cast<ssize_t>(strLine.size()))
            return false;
        while (m_iSaverHandle < 0)
            if (!bWaitForInput())
                return false;
        return true;
    }

    // Reads reports until iCount more saves have come; false when the child went silent first.
    bool bWaitForReports(uint32_t ulCount)
    {
        const uint32_t ulTarget = m_ulReports + ulCount;
        while (m_ulReports < ulTarget)
            if (!bWaitForInput())
                return false;
        return true;
    }

    // Kills the saver and waits until it has ended; the reports it wrote before are read.
    void vKillSaver()
    {
        if (m_iSaverHandle < 0)
            return;
        syscall(SYS_pidfd_send_signal, m_iSaverHandle, SIGKILL, nullptr, 0);
        pollfd sPoll{m_iSaverHandle, POLLIN, 0};
        while (poll(&sPoll, 1, REPORT_TIMEOUT_MS) < 0 && errno == EINTR)
        {
        }
        close(m_iSaverHandle);
        m_iSaverHandle = -1;
        while (bReadSome())
        {
        }
    }

    uint32_t ulReports() const { return m_ulReports; }
    // The number of the last save reported whole.
    uint32_t ulLastSave() const { return m_ulLastSave; }

private:
    bool bWaitForInput()
    {
        pollfd sPoll{m_iReport, POLLIN, 0};
        return poll(&sPoll, 1, REPORT_TIMEOUT_MS) > 0 && bReadSome();
    }

    // False when nothing more can be read now.
    bool bReadSome()
    {
        char achBuffer[256];
        const ssize_t lRead = read(m_iReport, achBuffer, sizeof(achBuffer));
        if (lRead <= 0)
            return lRead < 0 && errno == EINTR;
        for (ssize_t lIndex = 0; lIndex < lRead; ++lIndex)
        {
            if (achBuffer[lIndex] != '\n')
            {
                m_strLine += achBuffer[lIndex];
                continue;
            }
            if (m_strLine.rfind("pid ", 0) == 0)
                m_iSaverHandle =
                    static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(std::stol(m_strLine.substr(4))), 0));
            else
            {
                m_ulLastSave = static_cast<uint32_t>(std::stoul(m_strLine));
                ++m_ulReports;
            }
            m_strLine.clear();
        }
        return true;
    }

    pid_t m_iPid = -1;
    int m_iReport = -1;
    int m_iCommands = -1;
    // The running saver's process handle: the saver is the child's, so it is watched through its handle.
    int m_iSaverHandle = -1;
    std::string m_strLine;
    uint32_t m_ulReports = 0;
    uint32_t m_ulLastSave = 0;
};

constexpr uint32_t KILL_SHARDS = 4;

class SaveUnderKillTest : public testing::TestWithParam<uint32_t>
{
protected:
    SaveUnderKillTest()
    {
        // The reference bytes of save 0; any other save differs only in its number.
        vBuildSaveLoopDocument(m_cCore);
        vMarkSaveLoopDocument(m_cCore, 0);
        const std::string strReference = strMakeTestFolder("reference") + "/";
        m_cCore.bSaveFile(strUtf8ToWide(strReference + SAVE_LOOP_DOCUMENT));
        m_vecDocument = vecReadFile(strReference + SAVE_LOOP_DOCUMENT);
        const std::string strName = strSaveLoopName(0);
        const auto it = std::search(m_vecDocument.begin(), m_vecDocument.end(), strName.begin(), strName.end());
        m_ulNameOffset = static_cast<size_t>(it - m_vecDocument.begin());
        cSaveLoopPreferences(0).bSaveFile(strUtf8ToWide(strReference + SAVE_LOOP_PREFERENCES));
        m_vecPreferences = vecReadFile(strReference + SAVE_LOOP_PREFERENCES);
        m_cCore.vNewFile(false);
    }

    ~SaveUnderKillTest() override
    {
        std::error_code cError;
        if (!m_strMemoryFolder.empty())
            fs::remove_all(m_strMemoryFolder, cError);
    }

    // A kill, unlike a power cut, loses nothing written before it, so the saves go to a memory-backed folder where
    // one is: the check is the same, without waiting on the disk's flushes.
    std::string strSavesFolder()
    {
        std::error_code cError;
        if (fs::is_directory("/dev/shm", cError))
        {
            char achTemplate[] = "/dev/shm/qov-kill-save-XXXXXX";
            if (mkdtemp(achTemplate) != nullptr)
                return m_strMemoryFolder = achTemplate;
        }
        return strMakeTestFolder("saves");
    }

    ByteVector vecDocument(uint32_t ulSave) const
    {
        ByteVector vecBytes = m_vecDocument;
        const std::string strName = strSaveLoopName(ulSave);
        std::copy(strName.begin(), strName.end(), vecBytes.begin() + static_cast<ptrdiff_t>(m_ulNameOffset));
        return vecBytes;
    }

    // The autosave time is the first field, behind the archive's and the record's version words.
    ByteVector vecPreferences(uint32_t ulSave) const
    {
        ByteVector vecBytes = m_vecPreferences;
        std::memcpy(vecBytes.data() + 8, &ulSave, sizeof(ulSave));
        return vecBytes;
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    std::string m_strMemoryFolder;
    ByteVector m_vecDocument;
    size_t m_ulNameOffset = 0;
    ByteVector m_vecPreferences;
};
} // namespace

TEST_P(SaveUnderKillTest, EveryKillLeavesTheLastOrTheOneBeforeLastWholeSave)
{
    ASSERT_LT(m_ulNameOffset, m_vecDocument.size());
    ASSERT_EQ(m_vecPreferences.size() >= 12 && std::memcmp(m_vecPreferences.data() + 8, "\0\0\0\0", 4) == 0, true);
    const std::string strFolder = strSavesFolder();
    const std::string strDocument = strFolder + "/" + SAVE_LOOP_DOCUMENT;
    const std::string strPreferences = strFolder + "/" + SAVE_LOOP_PREFERENCES;
    std::mt19937 cRandom(std::random_device{}());
    uint32_t ulFirstSave = 1;
    const uint32_t ulRoundCount = (ulRounds() + KILL_SHARDS - 1 - GetParam()) / KILL_SHARDS;
    CSaveLoopChild cChild(strFolder);
    ASSERT_TRUE(cChild.bStarted());
    for (uint32_t ulRound = 0; ulRound < ulRoundCount; ++ulRound)
    {
        SCOPED_TRACE("round " + std::to_string(ulRound));
        ASSERT_TRUE(cChild.bStartSaver(ulFirstSave));
        // At least one whole save this round, so that the files can be told apart from the last round's. A new
        // saver's first save also copies the memory it shares with the child, so the saves after it are timed.
        ASSERT_TRUE(cChild.bWaitForReports(1));
        const auto tStart = std::chrono::steady_clock::now();
        const uint32_t ulTimed = cRandom() % 2 + 1;
        ASSERT_TRUE(cChild.bWaitForReports(ulTimed));
        const auto cSaveTime =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - tStart) / ulTimed;
        // The kill lands anywhere within the save under way: the delay picks the moment, it waits for nothing.
        std::this_thread::sleep_for(std::chrono::microseconds(cRandom() % (cSaveTime.count() + 1)));
        cChild.vKillSaver();
        const uint32_t ulLast = cChild.ulLastSave();

        const ByteVector vecDocumentNow = vecReadFile(strDocument);
        EXPECT_TRUE(vecDocumentNow == vecDocument(ulLast) || vecDocumentNow == vecDocument(ulLast + 1))
            << "document after save " << ulLast;
        const ByteVector vecPreferencesNow = vecReadFile(strPreferences);
        EXPECT_TRUE(vecPreferencesNow == vecPreferences(ulLast) || vecPreferencesNow == vecPreferences(ulLast + 1))
            << "preferences after save " << ulLast;
        ASSERT_TRUE(m_cCore.bOpenFile(strUtf8ToWide(strDocument)));
        EXPECT_EQ(m_cCore.cGetDevices().size(), SAVE_LOOP_DEVICES);
        CAppPreferences cPreferences;
        EXPECT_TRUE(cPreferences.bLoadFile(strUtf8ToWide(strPreferences)));

        // At most the one new file of the save the kill cut short, per file.
        size_t ulDocumentLeft = 0, ulPreferencesLeft = 0;
        for (const fs::directory_entry& cEntry : fs::directory_iterator(strFolder))
        {
            const std::string strName = cEntry.path().filename().string();
            if (strName == SAVE_LOOP_DOCUMENT || strName == SAVE_LOOP_PREFERENCES)
                continue;
            ulDocumentLeft += strName.rfind(std::string(SAVE_LOOP_DOCUMENT) + ".tmp-", 0) == 0;
            ulPreferencesLeft += strName.rfind(std::string(SAVE_LOOP_PREFERENCES) + ".tmp-", 0) == 0;
            EXPECT_TRUE(strName.find(".tmp-") != std::string::npos) << strName;
        }
        EXPECT_LE(ulDocumentLeft, 1u);
        EXPECT_LE(ulPreferencesLeft, 1u);
        if (HasFailure())
            return;
        ulFirstSave = ulLast + 2;
    }
    m_cCore.vNewFile(false);
}

INSTANTIATE_TEST_SUITE_P(Quarters, SaveUnderKillTest, testing::Range(0u, KILL_SHARDS));
