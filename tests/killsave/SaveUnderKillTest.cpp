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

// One saving child with the read end of its report pipe.
class CSaveLoopChild
{
public:
    CSaveLoopChild(const std::string& strFolder, uint32_t ulFirstSave)
    {
        int aiPipe[2];
        if (pipe2(aiPipe, O_CLOEXEC) != 0)
            return;
        m_iReport = aiPipe[0];
        posix_spawn_file_actions_t sActions;
        posix_spawn_file_actions_init(&sActions);
        posix_spawn_file_actions_adddup2(&sActions, aiPipe[1], REPORT_FD);
        const std::string strFirst = std::to_string(ulFirstSave);
        const std::string strFd = std::to_string(REPORT_FD);
        char* apchArgs[] = {const_cast<char*>(QOV_SAVE_LOOP_CHILD), const_cast<char*>(strFolder.c_str()),
                            const_cast<char*>(strFirst.c_str()), const_cast<char*>(strFd.c_str()), nullptr};
        if (posix_spawn(&m_iPid, QOV_SAVE_LOOP_CHILD, &sActions, nullptr, apchArgs, environ) != 0)
            m_iPid = -1;
        posix_spawn_file_actions_destroy(&sActions);
        close(aiPipe[1]);
    }

    ~CSaveLoopChild()
    {
        vKill();
        if (m_iReport >= 0)
            close(m_iReport);
    }

    bool bStarted() const { return m_iPid > 0 && m_iReport >= 0; }

    // Reads reports until iCount more have come; false when the child ended or went silent first.
    bool bWaitForReports(uint32_t ulCount)
    {
        const uint32_t ulTarget = m_ulReports + ulCount;
        while (m_ulReports < ulTarget)
        {
            pollfd sPoll{m_iReport, POLLIN, 0};
            if (poll(&sPoll, 1, REPORT_TIMEOUT_MS) <= 0 || !bReadSome())
                return false;
        }
        return true;
    }

    void vKill()
    {
        if (m_iPid <= 0)
            return;
        kill(m_iPid, SIGKILL);
        int iStatus = 0;
        while (waitpid(m_iPid, &iStatus, 0) < 0 && errno == EINTR)
        {
        }
        m_iPid = -1;
        // Reports written before the kill are still in the pipe.
        while (bReadSome())
        {
        }
    }

    uint32_t ulReports() const { return m_ulReports; }
    // The number of the last save reported whole.
    uint32_t ulLastSave() const { return m_ulLastSave; }

private:
    // False at the end of the pipe.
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
            m_ulLastSave = static_cast<uint32_t>(std::stoul(m_strLine));
            m_strLine.clear();
            ++m_ulReports;
        }
        return true;
    }

    pid_t m_iPid = -1;
    int m_iReport = -1;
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
    ByteVector m_vecDocument;
    size_t m_ulNameOffset = 0;
    ByteVector m_vecPreferences;
};
} // namespace

TEST_P(SaveUnderKillTest, EveryKillLeavesTheLastOrTheOneBeforeLastWholeSave)
{
    ASSERT_LT(m_ulNameOffset, m_vecDocument.size());
    ASSERT_EQ(m_vecPreferences.size() >= 12 && std::memcmp(m_vecPreferences.data() + 8, "\0\0\0\0", 4) == 0, true);
    const std::string strFolder = strMakeTestFolder("saves");
    const std::string strDocument = strFolder + "/" + SAVE_LOOP_DOCUMENT;
    const std::string strPreferences = strFolder + "/" + SAVE_LOOP_PREFERENCES;
    std::mt19937 cRandom(std::random_device{}());
    uint32_t ulFirstSave = 1;
    std::chrono::microseconds cSaveTime(1000);
    const uint32_t ulRoundCount = (ulRounds() + KILL_SHARDS - 1 - GetParam()) / KILL_SHARDS;
    for (uint32_t ulRound = 0; ulRound < ulRoundCount; ++ulRound)
    {
        SCOPED_TRACE("round " + std::to_string(ulRound));
        CSaveLoopChild cChild(strFolder, ulFirstSave);
        ASSERT_TRUE(cChild.bStarted());
        // At least one whole save this round, so that the files can be told apart from the last round's.
        const auto tStart = std::chrono::steady_clock::now();
        ASSERT_TRUE(cChild.bWaitForReports(1 + cRandom() % 2));
        cSaveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - tStart) /
                    cChild.ulReports();
        // The kill lands anywhere within the save under way: the delay picks the moment, it waits for nothing.
        std::this_thread::sleep_for(std::chrono::microseconds(cRandom() % (cSaveTime.count() + 1)));
        cChild.vKill();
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
