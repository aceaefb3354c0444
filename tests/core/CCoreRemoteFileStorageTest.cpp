#include "core/CCore.h"

#include "core/CXPArchive.h"
#include "core/CoreMethods.h"
#include "devices/CDevice.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "support/ArchiveBytes.h"
#include "support/CDevsimProcess.h"
#include "support/CScriptedServices.h"
#include "support/RunCoreMethod.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
constexpr const char* JUX_STORAGE_TYPE = "501";
constexpr int32_t LOCK_CODE = 2468;

// The remote-file editor's store, load and delete, through the core's methods as its controls send them, on the
// Jux storage unit of a qov-devsim program: the units a user tries the program with.
class CCoreRemoteFileStorageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_cServices.cNetwork().vSetInterfaces({{"en0", m_cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({m_cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
        ASSERT_TRUE(m_cSim.bWaitUntilReady()) << m_cSim.strOutput();
    }
    void TearDown() override
    {
        if (m_cCore.bIsOnline())
            m_cCore.vGoOnline(false);
    }

    void vRun(int32_t lMethod, int32_t lValue = 0, const char* pchText = "")
    {
        vRunCoreMethod(m_cCore, lMethod, lValue, pchText);
    }
    CControlBinding cCoreBinding(int32_t lMethod) const
    {
        return CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0);
    }
    bool bEnabled(int32_t lMethod) { return m_cCore.bIsControlEnabled(CControlMessage(cCoreBinding(lMethod))); }
    int32_t lStorePercent()
    {
        return m_cCore.cGetControlValue(CControlMessage(cCoreBinding(CORE_METHOD_SET_STORE_PROGRESS))).m_lValue;
    }

    bool bRunUntil(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }
    // Nothing waits to be sent to the unit or answered by it.
    static bool bSettled(CDevice& cDevice)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
               cDevice.m_cMessageQueue.empty();
    }
    // The unit found and its settings and remote file read: nothing waits to be sent or answered.
    CDevice* pcGoOnline()
    {
        if (!m_cCore.cGetDevices().empty())
            m_cServices.cWindow().vAnswerGoOnlineDialog({true, 0, false});
        m_cCore.vGoOnline(true);
        const bool bRead =
            bRunUntil([this] { return m_cCore.cGetDevices().size() == 1 && bSettled(*m_cCore.cGetDevices()[0]); });
        EXPECT_TRUE(bRead) << m_cSim.strOutput();
        return bRead ? m_cCore.cGetDevices()[0].get() : nullptr;
    }
    // Offline and online again: the device reads what the unit holds now.
    CDevice* pcReconnect()
    {
        m_cCore.vGoOnline(false);
        return pcGoOnline();
    }
    static ByteVector vecFileBytes(CRemoteFile& cFile)
    {
        CXPArchive cArchive;
        cFile.bSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CDevsimProcess m_cSim{QOV_DEVSIM, {m_cBlock.strAddress(0), "1", JUX_STORAGE_TYPE, "300"}};
};
} // namespace

TEST_F(CCoreRemoteFileStorageTest, AFileStoredOnTheSimulatedJuxUnitShowsItsProgressLoadsBackEqualAndIsDeleted)
{
    // Offline the editor waits for a storage device online.
    EXPECT_FALSE(bEnabled(CORE_METHOD_ADD_PAGE));
    CDevice* pcUnit = pcGoOnline();
    ASSERT_NE(pcUnit, nullptr);
    EXPECT_FALSE(pcUnit->bHasRemoteFile());
    ASSERT_TRUE(bEnabled(CORE_METHOD_ADD_PAGE));

    // A user with a PIN, a page with a gain control, a name, a lock code and a logo that takes the file over three
    // blocks.
    CRemoteFile& cEdited = m_cCore.cGetRemoteFile();
    vRun(CORE_METHOD_ADD_USER);
    vRun(CORE_METHOD_SET_USER_NAME, 0, "Usher");
    vRun(CORE_METHOD_SET_USER_PIN, 0, "1357");
    vRun(CORE_METHOD_ADD_PAGE);
    m_cServices.cWindow().vAnswerPopupMenu(64);
    vRun(CORE_METHOD_ADD_PAGE_ITEM);
    vRun(CORE_METHOD_SET_REMOTE_FILE_NAME, 0, "Lobby");
    vRun(CORE_METHOD_SET_REMOTE_FILE_PIN, LOCK_CODE);
    const std::string strLogo = strMakeTestFolder("remote-file") + "/logo.png";
    std::ofstream(strLogo, std::ios::binary) << std::string(2500, 'L');
    m_cServices.cWindow().vAnswerOpenPanel(std::wstring(strLogo.begin(), strLogo.end()));
    vRun(CORE_METHOD_SELECT_LOGO_FILE);
    ASSERT_EQ(cEdited.m_cLogo.m_cData.size(), 2500u);
    ASSERT_EQ(dynamic_cast<CRemoteFileBasicPage&>(*cEdited.m_vPages.at(0)).m_vItems.size(), 1u);

    // Stored: the progress climbs block by block to the whole file.
    EXPECT_FALSE(bEnabled(CORE_METHOD_STORE_REMOTE_FILE));
    vRun(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE, static_cast<int32_t>(pcUnit->m_ulDeviceID));
    ASSERT_TRUE(bEnabled(CORE_METHOD_STORE_REMOTE_FILE));
    EXPECT_FALSE(bEnabled(CORE_METHOD_LOAD_REMOTE_FILE));
    vRun(CORE_METHOD_STORE_REMOTE_FILE);
    const int32_t lBlocks = m_cCore.cGetRemoteFileProgress().m_lTotalBlocks;
    ASSERT_GE(lBlocks, 3);
    std::vector<int32_t> vecPercents;
    ASSERT_TRUE(bRunUntil(
        [&]
        {
            const int32_t lPercent = lStorePercent();
            if (lPercent != 0 && (vecPercents.empty() || vecPercents.back() != lPercent))
                vecPercents.push_back(lPercent);
            return lPercent == 100 && bSettled(*pcUnit);
        }))
        << m_cSim.strOutput();
    EXPECT_EQ(vecPercents.back(), 100);
    EXPECT_TRUE(std::is_sorted(vecPercents.begin(), vecPercents.end()));
    EXPECT_TRUE(pcUnit->bHasRemoteFile());
    EXPECT_TRUE(m_cServices.cWindow().m_cAlerts.empty());
    CRemoteFile cExpected;
    cExpected = cEdited;
    cExpected.vPrepareStore(pcUnit->m_cMACAddress);

    // A new document, and the unit found again: its file, read from the unit, loads into the editor behind the
    // lock code, equal to the one stored.
    m_cCore.vGoOnline(false);
    m_cCore.vNewFile(false);
    EXPECT_TRUE(cEdited.bIsEmpty());
    pcUnit = pcGoOnline();
    ASSERT_NE(pcUnit, nullptr);
    ASSERT_TRUE(pcUnit->bHasRemoteFile());
    vRun(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE, static_cast<int32_t>(pcUnit->m_ulDeviceID));
    ASSERT_TRUE(bEnabled(CORE_METHOD_LOAD_REMOTE_FILE));
    m_cServices.cWindow().vAnswerPinDialog("Enter lock code to load remote file", {LOCK_CODE});
    vRun(CORE_METHOD_LOAD_REMOTE_FILE);
    EXPECT_EQ(vecFileBytes(cEdited), vecFileBytes(cExpected));
    EXPECT_EQ(cEdited.m_vUsers.at(0).m_strName, "Usher");

    // Deleted: gone from the device at once, and from the unit, as the next read shows.
    ASSERT_TRUE(bEnabled(CORE_METHOD_DELETE_REMOTE_FILE));
    m_cServices.cWindow().vAnswerPinDialog("Enter lock code to delete remote file", {LOCK_CODE});
    m_cServices.cWindow().vAnswerQuestion(
        "This will delete remote file stored on this device. Continue remote file delete?", FIRST_BUTTON);
    vRun(CORE_METHOD_DELETE_REMOTE_FILE);
    EXPECT_FALSE(pcUnit->bHasRemoteFile());
    ASSERT_TRUE(bRunUntil([pcUnit] { return bSettled(*pcUnit); }));
    pcUnit = pcReconnect();
    ASSERT_NE(pcUnit, nullptr);
    EXPECT_FALSE(pcUnit->bHasRemoteFile());
    EXPECT_FALSE(bEnabled(CORE_METHOD_LOAD_REMOTE_FILE));
    EXPECT_TRUE(m_cServices.cWindow().m_cAlerts.empty());
}

TEST_F(CCoreRemoteFileStorageTest, AStoreTheSimulatedUnitStopsAnsweringEndsWithAMessageAndClaimsNoFile)
{
    CDevice* pcUnit = pcGoOnline();
    ASSERT_NE(pcUnit, nullptr);
    vRun(CORE_METHOD_ADD_PAGE);
    vRun(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE, static_cast<int32_t>(pcUnit->m_ulDeviceID));

    // The simulator halted: the start of the store goes unanswered.
    m_cSim.vSuspend();
    vRun(CORE_METHOD_STORE_REMOTE_FILE);
    EXPECT_TRUE(m_cCore.cGetRemoteFileProgress().m_bInProgress);
    ASSERT_TRUE(bRunUntil([this] { return !m_cServices.cWindow().m_cAlerts.empty(); }));
    m_cSim.vResume();
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Remote file store failed, the device stopped answering"});
    ASSERT_TRUE(bRunUntil([this] { return !m_cCore.cGetRemoteFileProgress().m_bInProgress; }));
    EXPECT_EQ(lStorePercent(), 0);
    // Nothing was stored, so a second store asks nothing about overwriting a file.
    EXPECT_FALSE(pcUnit->bHasRemoteFile());
}
