/*
 * Exercises the editing of the core's remote file through control messages: its users, pages,
 * names, codes, store progress, the enabling of its controls and the routing of item actions. A
 * test builds a message that names a method, lets the core handle it, and then looks either at the
 * file itself or at the value the core reports for the same method. Selections live in the core
 * between messages, so a delete acts on what an earlier select left behind. Running a method and
 * asking whether its control is enabled are separate paths, and several tests run methods whose
 * controls are disabled.
 */
#include "core/CCore.h"

#include "core/CoreMethods.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gtest/gtest.h>

namespace
{
// The remote-file editor's core methods on the core's remote file.
class CCoreRemoteFileTest : public testing::Test
{
protected:
    // Builds the message used both to run a method and to ask for its value. For page access the
    // index is the page and the sub-index is the user's bit; the other callers mostly leave both
    // at zero.
    static CControlMessage cMethod(int32_t lMethod, int32_t lValue = 0, const char* pchText = "", int32_t lIndex = 0,
                                   int32_t lSubIndex = 0)
    {
        CControlMessage cMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, lIndex, lSubIndex));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        cMessage.m_strText = pchText;
        return cMessage;
    }

    void vRun(const CControlMessage& cMessage)
    {
        std::vector<CXPRect> vecRects;
        m_cCore.vHandleControlMessage(cMessage, vecRects, nullptr, true, false, true);
    }
    void vRun(int32_t lMethod, int32_t lValue = 0) { vRun(cMethod(lMethod, lValue)); }

    // One access mask for each page, in page order. Bit n stands for the user at index n, so 0x3
    // lets in the first two users.
    std::vector<int32_t> vecMasks()
    {
        std::vector<int32_t> vecResult;
        for (const std::unique_ptr<CRemoteFileBasePage>& pcPage : cFile().m_vPages)
            vecResult.push_back(pcPage->m_lUserAccess);
        return vecResult;
    }

    CRemoteFile& cFile() { return m_cCore.cGetRemoteFile(); }

    // The services come first so that they are constructed before the core and destroyed after it.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};
} // namespace

TEST_F(CCoreRemoteFileTest, UsersAndPagesLetEachOtherInAndAUsersBitGoesWithIt)
{
    // One page is added before the users and one after them, to cover both directions: a new user
    // gets a bit on the existing page, and a new page starts with the bits of all four users, 0xF.
    vRun(CORE_METHOD_ADD_PAGE);
    for (int i = 0; i < 4; ++i)
        vRun(CORE_METHOD_ADD_USER);
    vRun(CORE_METHOD_ADD_PAGE);
    EXPECT_EQ(cFile().m_vUsers.at(3).m_strName, "User 4");
    EXPECT_EQ(cFile().m_vPages.at(1)->m_strName, "Page 2");
    EXPECT_EQ(vecMasks(), (std::vector<int32_t>{0xF, 0xF}));
    // 0xB is binary 1011, which shuts out only the user at index 2, the one deleted next.
    cFile().m_vPages[0]->m_lUserAccess = 0xB;
    vRun(CORE_METHOD_SELECT_USER, 2);
    vRun(CORE_METHOD_DELETE_USER);
    // Deleting a user takes out the bit and moves the higher ones down. On the first page 1011
    // keeps bits 0 and 1, and bit 3 becomes bit 2, giving 0111. On the second page 1111 also
    // becomes 0111. Merely clearing the bit would leave User 4 with the wrong position in the
    // mask.
    EXPECT_EQ(vecMasks(), (std::vector<int32_t>{0x7, 0x7}));
    EXPECT_EQ(cFile().m_vUsers.at(2).m_strName, "User 4");
    // Deleting the last user moves the selection to the one before it.
    vRun(CORE_METHOD_DELETE_USER);
    // The second delete removed index 2, the last of three users, and cut both masks to 0x3.
    EXPECT_EQ(m_cCore.cGetControlValue(cMethod(CORE_METHOD_SELECT_USER)).m_lValue, 1);
    // Value 0 takes access away: page 1, user 0 turns 0x3 into 0x2 and leaves page 0 as it was.
    vRun(cMethod(CORE_METHOD_SET_PAGE_USER_ACCESS, 0, "", 1, 0));
    EXPECT_EQ(vecMasks(), (std::vector<int32_t>{0x3, 0x2}));
    EXPECT_EQ(m_cCore.cGetControlValue(cMethod(CORE_METHOD_SET_PAGE_USER_ACCESS, 0, "", 1, 1)).m_lValue, 1);
    EXPECT_EQ(m_cCore.cGetControlValue(cMethod(CORE_METHOD_GET_PAGE_NAME, 0, "", 1)).m_strText, "Page 2");
    // A page index or user bit outside the file changes nothing.
    vRun(cMethod(CORE_METHOD_SET_PAGE_USER_ACCESS, 1, "", 5, 0));
    // Shifting a 32-bit value by 40 is undefined in C++, so a user bit this high has to be refused
    // before any mask is computed from it.
    vRun(cMethod(CORE_METHOD_SET_PAGE_USER_ACCESS, 1, "", 0, 40));
    EXPECT_EQ(vecMasks(), (std::vector<int32_t>{0x3, 0x2}));
}

TEST_F(CCoreRemoteFileTest, TheTenthUserIsTheLast)
{
    for (int i = 0; i < 11; ++i)
        vRun(CORE_METHOD_ADD_USER);
    EXPECT_EQ(cFile().m_vUsers.size(), 10u);
    // Of eleven attempts only the eleventh fails, and it raises exactly one alert. The ten
    // successful ones raise none.
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, "Maximum number of remote file users = 10");
}

TEST_F(CCoreRemoteFileTest, TextsNamePINsAndLockCodesAreTakenOnlyWhenTheyRead)
{
    vRun(CORE_METHOD_ADD_USER);
    vRun(CORE_METHOD_ADD_PAGE);
    struct CCase
    {
        int32_t lMethod;
        int32_t lValue;
        const char* pchText;
    };
    // In each group the good value comes first and the bad ones after it, so the value found at
    // the end proves that the bad ones were ignored. User PINs arrive as text: "001234" reads as
    // 1234, "x12" isn't a number, and "12345678901" doesn't fit a 32-bit integer. Empty user and
    // page names are refused. The file's code arrives as a number, where 999999 is the highest
    // taken and 1000000 and -1 are refused.
    for (const CCase& cCase :
         {CCase{CORE_METHOD_SET_USER_PIN, 0, "001234"}, CCase{CORE_METHOD_SET_USER_PIN, 0, "x12"},
          CCase{CORE_METHOD_SET_USER_PIN, 0, "12345678901"}, CCase{CORE_METHOD_SET_USER_NAME, 0, "Ann"},
          CCase{CORE_METHOD_SET_USER_NAME, 0, ""}, CCase{CORE_METHOD_SET_PAGE_NAME, 0, "Hall"},
          CCase{CORE_METHOD_SET_PAGE_NAME, 0, ""}, CCase{CORE_METHOD_SET_REMOTE_FILE_NAME, 0, "Venue"},
          CCase{CORE_METHOD_SET_REMOTE_FILE_PIN, 999999, ""}, CCase{CORE_METHOD_SET_REMOTE_FILE_PIN, 1000000, ""},
          CCase{CORE_METHOD_SET_REMOTE_FILE_PIN, -1, ""}})
        vRun(cMethod(cCase.lMethod, cCase.lValue, cCase.pchText));
    EXPECT_EQ(cFile().m_vUsers[0].m_lPin, 1234);
    EXPECT_EQ(cFile().m_vUsers[0].m_strName, "Ann");
    EXPECT_EQ(cFile().m_vPages[0]->m_strName, "Hall");
    EXPECT_EQ(cFile().m_cInfo.m_strName, "Venue");
    const CControlMessage cLock = m_cCore.cGetControlValue(cMethod(CORE_METHOD_SET_REMOTE_FILE_PIN));
    // The lock code is reported with its own value kind, not as a plain number.
    EXPECT_EQ(cLock.m_lValueKind, VALUE_PIN);
    EXPECT_EQ(cLock.m_lValue, 999999);
}

TEST_F(CCoreRemoteFileTest, DeletingTheEditedLastPageEditsTheOneBeforeIt)
{
    for (int i = 0; i < 3; ++i)
        vRun(CORE_METHOD_ADD_PAGE);
    // Index 2 is the last of three pages, so after the delete the selection must move down to 1 to
    // stay inside the list.
    vRun(CORE_METHOD_SELECT_PAGE, 2);
    vRun(CORE_METHOD_DELETE_PAGE);
    EXPECT_EQ(cFile().m_vPages.size(), 2u);
    EXPECT_EQ(m_cCore.cGetControlValue(cMethod(CORE_METHOD_SELECT_PAGE)).m_lValue, 1);
    EXPECT_EQ(cFile().m_vPages[1]->m_strName, "Page 2");
}

TEST_F(CCoreRemoteFileTest, StoreProgressKeepsOnlyAPercentageFromOneToAHundred)
{
    struct CCase
    {
        int32_t lTotal;
        int32_t lDone;
        int32_t lPercent;
    };
    // The percentage is done over total: 5 of 10 gives 50. A total of 0 must give 0 and not
    // divide, 11 of 10 is 110 and falls outside the range, and 1 of 300 is below one percent and
    // counts as 0.
    for (const CCase& cCase :
         {CCase{10, 5, 50}, CCase{10, 10, 100}, CCase{10, 0, 0}, CCase{0, 3, 0}, CCase{10, 11, 0}, CCase{300, 1, 0}})
    {
        // Each case starts with the in-progress flag set, so a result of 0 has to clear it. At 100
        // percent the flag is still set; reaching the end doesn't clear it here.
        m_cCore.cGetRemoteFileProgress() = {true, cCase.lTotal, 0};
        vRun(CORE_METHOD_SET_STORE_PROGRESS, cCase.lDone);
        EXPECT_EQ(m_cCore.cGetControlValue(cMethod(CORE_METHOD_SET_STORE_PROGRESS)).m_lValue, cCase.lPercent)
            << cCase.lTotal << " " << cCase.lDone;
        EXPECT_EQ(m_cCore.cGetRemoteFileProgress().m_bInProgress, cCase.lPercent != 0);
    }
}

TEST_F(CCoreRemoteFileTest, TheEditorIsEnabledOnlineWithAStorageDeviceAndItsStorageButtonsByTheStoredFile)
{
    // The editor's own controls, the ones enabled by the same rule, and the ones that never are.
    const std::vector<int32_t> vecRuleE = {CORE_METHOD_SELECT_REMOTE_FILE_DEVICE,
                                           CORE_METHOD_SELECT_LOGO_FILE,
                                           CORE_METHOD_CLEAR_LOGO,
                                           CORE_METHOD_SELECT_USER,
                                           CORE_METHOD_ADD_USER,
                                           CORE_METHOD_DELETE_USER,
                                           CORE_METHOD_SELECT_PAGE,
                                           CORE_METHOD_ADD_PAGE,
                                           CORE_METHOD_DELETE_PAGE,
                                           CORE_METHOD_SELECT_PAGE_ITEM,
                                           CORE_METHOD_SET_GAIN_ITEM_MIN,
                                           CORE_METHOD_SET_GAIN_ITEM_MAX,
                                           CORE_METHOD_SET_GAIN_ITEM_INCREMENT,
                                           CORE_METHOD_SET_GAIN_ITEM_OFFSET,
                                           CORE_METHOD_SET_GAIN_ITEM_PERCENT,
                                           CORE_METHOD_SET_GAIN_ITEM_MIN_MUTES,
                                           CORE_METHOD_ITEM_PRESET_LIST,
                                           CORE_METHOD_ADD_PRESET_TO_ITEM,
                                           CORE_METHOD_AVAILABLE_GAIN_TREE,
                                           CORE_METHOD_ADD_GAIN_TO_ITEM,
                                           CORE_METHOD_REFRESH_REMOTE_PANEL,
                                           CORE_METHOD_ADD_STATE_TO_ITEM,
                                           CORE_METHOD_ADD_SOURCE_TO_STATE,
                                           CORE_METHOD_REMOVE_METER_FROM_ITEM};
    const std::vector<int32_t> vecAlways = {CORE_METHOD_SELECT_ITEM_COLOUR, CORE_METHOD_PAGE_ITEM_ACTION,
                                            CORE_METHOD_SET_STORE_PROGRESS};
    // Disabled doesn't mean without effect: setting a user's name or PIN works when the method is
    // run, as the test of texts shows, though the control reports itself disabled.
    const std::vector<int32_t> vecNever = {CORE_METHOD_SET_USER_NAME,        CORE_METHOD_SET_USER_PIN,
                                           CORE_METHOD_SET_PAGE_USER_ACCESS, CORE_METHOD_MOVE_PAGE_ITEM,
                                           CORE_METHOD_SET_PAGE_NAME,        CORE_METHOD_SET_ITEM_NAME};
    // One situation and the three answers expected from it. The answers build on each other:
    // storing also needs a chosen device, and loading or deleting also needs that device to be
    // present with a file.
    struct CCase
    {
        const char* pchName;
        bool bOnline;
        uint32_t ulType; // 0: no device
        bool bZeroMAC;
        // The device chosen in the editor; 0 stands for none chosen.
        int32_t lStorageID;
        bool bStoredFile;
        bool bRuleE;
        bool bStore;
        bool bLoadAndDelete;
    };
    // Every device added below gets this ID, so a storage ID of 7 chooses it and 9 chooses one
    // that isn't there.
    constexpr uint32_t DEVICE_ID = 7;
    // The last four rows separate the rules. With nothing chosen the editor is enabled but storing
    // isn't, even though the device holds a file. With 9 chosen storing is enabled, but the file
    // on device 7 doesn't count for loading. With 7 chosen the stored file alone decides loading
    // and deleting. Models 501 and 508 count as storage devices and 502 doesn't.
    for (const CCase& cCase : {
             CCase{"offline, no device", false, 0, false, 0, false, false, false, false},
             CCase{"offline, a chosen storage device holding a file", false, 501, false, 7, true, false, false, false},
             CCase{"online, no device", true, 0, false, 0, false, false, false, false},
             CCase{"online, a storage model without its MAC", true, 501, true, 7, true, false, false, false},
             CCase{"online, a processor that keeps no remote file", true, 502, false, 7, true, false, false, false},
             CCase{"online, a storage device not chosen", true, 508, false, 0, true, true, false, false},
             CCase{"online, a device chosen that has left", true, 501, false, 9, true, true, true, false},
             CCase{"online, the chosen storage device holds no file", true, 501, false, 7, false, true, true, false},
             CCase{"online, the chosen storage device holds a file", true, 508, false, 7, true, true, true, true},
         })
    {
        SCOPED_TRACE(cCase.pchName);
        // The core is shared by all cases, so the previous one is undone first: offline, then a
        // new file, which drops the earlier device and frees its ID.
        if (m_cCore.bIsOnline())
            m_cCore.vGoOnline(false);
        m_cCore.vNewFile(false);
        if (cCase.ulType != 0)
        {
            auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, DEVICE_ID, nullptr, cCase.ulType);
            // The MAC address and the stored file are set while the test still owns the device,
            // because the pointer is empty once it has been moved into the core.
            if (cCase.bZeroMAC)
                pcDevice->m_cMACAddress = MACAddress{};
            if (cCase.bStoredFile)
                pcDevice->m_pcRemoteFile = std::make_unique<CRemoteFile>();
            m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        }
        // The choice is made while still offline, when this control is disabled; the method takes
        // effect all the same.
        vRun(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE, cCase.lStorageID);
        if (cCase.bOnline)
        {
            // Online on this process's own loopback block, where no unit answers.
            const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
            m_cServices.cNetwork().vSetInterfaces({{"en0", cBlock.strApplicationAddress()}});
            m_cServices.cNetwork().vSetDiscoveryDestination({cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
            // A dialog answer is queued only when there is a device. The case without one must get
            // online with no answer prepared.
            if (cCase.ulType != 0)
                m_cServices.cWindow().vAnswerGoOnlineDialog(CGoOnlineAnswer{true, 0, false});
            m_cCore.vGoOnline(true);
            // Stops here if going online failed, since every answer expected below depends on that
            // state.
            ASSERT_TRUE(m_cCore.bIsOnline());
        }
        const auto fnEnabled = [this](int32_t lMethod) { return m_cCore.bIsControlEnabled(cMethod(lMethod)); };
        for (const int32_t lMethod : vecRuleE)
            EXPECT_EQ(fnEnabled(lMethod), cCase.bRuleE) << lMethod;
        EXPECT_EQ(fnEnabled(CORE_METHOD_STORE_REMOTE_FILE), cCase.bStore);
        EXPECT_EQ(fnEnabled(CORE_METHOD_LOAD_REMOTE_FILE), cCase.bLoadAndDelete);
        EXPECT_EQ(fnEnabled(CORE_METHOD_DELETE_REMOTE_FILE), cCase.bLoadAndDelete);
        for (const int32_t lMethod : vecAlways)
            EXPECT_TRUE(fnEnabled(lMethod)) << lMethod;
        for (const int32_t lMethod : vecNever)
            EXPECT_FALSE(fnEnabled(lMethod)) << lMethod;
    }
    // From here on the core is offline and the file has no pages, which shows that the next two
    // controls depend on the file's content and not on a connection.
    m_cCore.vGoOnline(false);
    // The name and lock code wait for something to name; adding a control, for a page.
    EXPECT_FALSE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_SET_REMOTE_FILE_NAME)));
    EXPECT_FALSE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_ADD_PAGE_ITEM)));
    vRun(CORE_METHOD_ADD_PAGE);
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_SET_REMOTE_FILE_NAME)));
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_ADD_PAGE_ITEM)));
}

namespace
{
// A page kind that takes item actions, to see where the core sends them.
class CActionPage : public CRemoteFileBasicPage
{
public:
    // Keeps the item and the value of each action in order of arrival, so that a misrouted action
    // shows up as an extra or missing pair.
    void vHandleItemAction(int32_t lItem, const CControlMessage& cMessage) override
    {
        m_vecActions.emplace_back(lItem, cMessage.m_lValue);
    }
    // Derives the answer from the item index, so the value the core returns proves which index was
    // passed on: item 4 gives 40.
    CRemotePageSettings cGetPageSettings(int32_t lItem, const CControlMessage&) const override { return {lItem * 10}; }

    std::vector<std::pair<int32_t, int32_t>> m_vecActions;
};
} // namespace

TEST_F(CCoreRemoteFileTest, AnItemActionGoesToThePageAtTheSubIndexForTheItemAtTheObjectCode)
{
    // The item goes into the binding's object code and the page into its sub-index. Both are plain
    // integers, so swapping them would compile and reach the wrong target.
    const auto cAction = [](int32_t lItem, int32_t lPage, int32_t lValue)
    {
        CControlMessage cMessage(
            CControlBinding(CControlBinding::TARGET_CORE, 0, lItem, CORE_METHOD_PAGE_ITEM_ACTION, 0, lPage));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        return cMessage;
    };
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cAction(0, 0, 0)));
    // With no pages in the file an action is dropped and the value reads 0, yet the control counts
    // as enabled.
    vRun(cAction(0, 0, 1));
    EXPECT_EQ(m_cCore.cGetControlValue(cAction(0, 0, 0)).m_lValue, 0);

    cFile().m_vPages.push_back(std::make_unique<CRemoteFileBasicPage>("Basic"));
    auto pcOwned = std::make_unique<CActionPage>();
    // The reference is taken before the move. It stays valid because moving a unique_ptr hands
    // over ownership without moving the page itself.
    CActionPage& cPage = *pcOwned;
    cFile().m_vPages.push_back(std::move(pcOwned));
    // Of these four actions only the first reaches the recording page, at index 1. The second goes
    // to the basic page at index 0, and pages 2 and -1 lie outside the file.
    vRun(cAction(3, 1, 7));
    vRun(cAction(2, 0, 8));
    vRun(cAction(2, 2, 9));
    vRun(cAction(2, -1, 9));
    EXPECT_EQ(cPage.m_vecActions, (std::vector<std::pair<int32_t, int32_t>>{{3, 7}}));
    EXPECT_EQ(m_cCore.cGetControlValue(cAction(4, 1, 0)).m_lValue, 40);
    // A basic page and a page index past the end both answer 0, so 0 alone doesn't tell whether
    // the page exists.
    EXPECT_EQ(m_cCore.cGetControlValue(cAction(4, 0, 0)).m_lValue, 0);
    EXPECT_EQ(m_cCore.cGetControlValue(cAction(4, 2, 0)).m_lValue, 0);
    EXPECT_TRUE(m_cCore.bIsControlEnabled(cAction(4, 1, 0)));
}
