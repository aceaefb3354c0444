/*
 * Edits a remote file through messages to the core and checks the file, the answers and the
 * alerts. vRun carries out a method and cValue queries one, often under the same method number, so
 * one number can both set and read a property. Pop-up menu, question and PIN answers are scripted
 * on the window before the method that asks for them. The store, load and delete tests begin with
 * cStorage, which gives a test device a stored file and selects that device.
 */
#include "core/CCore.h"

#include "core/CoreMethods.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gtest/gtest.h>

namespace
{
// The controls of the edited remote-file page and the file kept on a storage device, through core methods.
class CCoreRemoteFileItemsTest : public testing::Test
{
protected:
    // The index travels in the binding and not in the value, so a query can name an item while
    // both numbers and the text stay free.
    static CControlMessage cMethod(int32_t lMethod, int32_t lValue = 0, int32_t lValue2 = 0, const char* pchText = "",
                                   int32_t lIndex = 0)
    {
        CControlMessage cMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, lIndex, 0));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        cMessage.m_lValue2 = lValue2;
        cMessage.m_strText = pchText;
        return cMessage;
    }
    void vRun(const CControlMessage& cMessage)
    {
        std::vector<CXPRect> vecRects;
        m_cCore.vHandleControlMessage(cMessage, vecRects, nullptr, true, false, true);
    }
    void vRun(int32_t lMethod, int32_t lValue = 0, int32_t lValue2 = 0) { vRun(cMethod(lMethod, lValue, lValue2)); }
    CControlMessage cValue(int32_t lMethod, int32_t lIndex = 0)
    {
        return m_cCore.cGetControlValue(cMethod(lMethod, 0, 0, "", lIndex));
    }

    // A page with controls added from the menu, one per tag.
    CRemoteFileBasicPage& cPageWith(std::initializer_list<int32_t> cTags)
    {
        vRun(CORE_METHOD_ADD_PAGE);
        for (const int32_t lTag : cTags)
        {
            m_cServices.cWindow().vAnswerPopupMenu(lTag);
            vRun(CORE_METHOD_ADD_PAGE_ITEM);
        }
        // The cast to a reference throws std::bad_cast if the new page has another type. The
        // result refers into the edited file and is valid while that file keeps the page.
        return dynamic_cast<CRemoteFileBasicPage&>(*m_cCore.cGetRemoteFile().m_vPages.back());
    }
    // Joins the first letters of the item names in page order, so one short text shows both the
    // number and the order of the controls.
    std::string strNames(const CRemoteFileBasicPage& cPage)
    {
        std::string strNames;
        for (const auto& pcItem : cPage.m_vItems)
            strNames += pcItem->m_strName.substr(0, 1);
        return strNames;
    }
    // Clears the alerts it returns, so each check sees those raised since the previous one.
    std::vector<std::string> cTakeAlerts()
    {
        std::vector<std::string> cTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            cTexts.push_back(cAlert.strInformative);
        m_cServices.cWindow().m_cAlerts.clear();
        return cTexts;
    }

    // A storage device of the document holding a file with the lock code, and chosen as the storage device.
    CTestDevice& cStorage(int32_t lLockCode)
    {
        // The 7 is the device ID, which the select method below passes to choose this device as
        // storage.
        auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, 7, nullptr, 501);
        // Taken before the pointer is moved into the core, which owns the device from then on.
        CTestDevice& cDevice = *pcDevice;
        cDevice.m_pcRemoteFile = std::make_unique<CRemoteFile>();
        cDevice.m_pcRemoteFile->m_cInfo.m_lLockCode = lLockCode;
        cDevice.m_pcRemoteFile->m_cInfo.m_strName = "Stored";
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        vRun(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE, 7);
        return cDevice;
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};
} // namespace

TEST_F(CCoreRemoteFileItemsTest, ControlsAreAddedUpToTwentyMovedRenamedAndDeleted)
{
    // Five tags give four controls: 63, 64, 66 and 68 each add one, and 5 adds nothing.
    CRemoteFileBasicPage& cPage = cPageWith({63, 64, 66, 68, 5});
    EXPECT_EQ(strNames(cPage), "PGSM");
    EXPECT_EQ(cPage.m_vItems[0]->m_cColour.ulGetARGB(), 0xFF009CBEu);
    EXPECT_EQ(m_cServices.cWindow().m_cPopupMenus.at(0).cItems.size(), 4u);
    EXPECT_EQ(cValue(CORE_METHOD_GET_ITEM_NAME, 2).m_strText, "Source Select");

    vRun(CORE_METHOD_SELECT_PAGE_ITEM, 3);
    // The value is the target index for the selected control: M moves from 3 to 0 and the others
    // shift back by one, so PGSM becomes MPGS.
    vRun(CORE_METHOD_MOVE_PAGE_ITEM, 0);
    EXPECT_EQ(strNames(cPage), "MPGS");
    // Index 9 lies beyond the last control and the move is ignored. Had it been limited to the
    // last index, M would have gone back to the end.
    vRun(CORE_METHOD_MOVE_PAGE_ITEM, 9);
    EXPECT_EQ(strNames(cPage), "MPGS");
    // The new name lands on item 0, which shows that the selection followed the moved control.
    vRun(cMethod(CORE_METHOD_SET_ITEM_NAME, 0, 0, "Levels"));
    EXPECT_EQ(cPage.m_vItems[0]->m_strName, "Levels");
    vRun(CORE_METHOD_SELECT_PAGE_ITEM, 3);
    vRun(CORE_METHOD_DELETE_PAGE_ITEM);
    EXPECT_EQ(strNames(cPage), "LPG");
    // The deleted control was the last one, at index 3, so the selection falls back to the new
    // last index, 2.
    EXPECT_EQ(cValue(CORE_METHOD_SELECT_PAGE_ITEM).m_lValue, 2);

    // Three controls are left, and 17 more bring the page exactly to the limit of 20. They are put
    // in directly, without a menu answer for each.
    for (int i = 0; i < 17; ++i)
        cPage.m_vItems.push_back(std::make_unique<CRemoteMetersItemData>("Meters", 0));
    m_cServices.cWindow().vAnswerPopupMenu(63);
    vRun(CORE_METHOD_ADD_PAGE_ITEM);
    EXPECT_EQ(cPage.m_vItems.size(), 20u);
    EXPECT_EQ(cTakeAlerts(), std::vector<std::string>{"Maximum number of controls on a page is 20"});
}

TEST_F(CCoreRemoteFileItemsTest, GainControlLimitsFollowTheMatrixRule)
{
    CRemoteFileBasicPage& cPage = cPageWith({64});
    auto& cGains = dynamic_cast<CRemoteGainChangeItemData&>(*cPage.m_vItems[0]);
    // One case sends lValue and lValue2 with lMethod, then compares lExpected with the second
    // number that lReadMethod answers.
    struct CCase
    {
        const char* pchName;
        int32_t lMethod;
        int32_t lValue;
        int32_t lValue2;
        bool bMatrix;
        int32_t lReadMethod;
        int32_t lExpected;
    };
    // Outside the matrix rule 2000 is cut to 1500, -5000 is raised to -3000 and an offset of -300
    // passes unchanged. With a matrix target a maximum of 500 becomes 0.
    for (const CCase& cCase :
         {CCase{"maximum capped", CORE_METHOD_SET_GAIN_ITEM_MAX, 0, 2000, false, CORE_METHOD_SET_GAIN_ITEM_MAX, 1500},
          CCase{"matrix maximum", CORE_METHOD_SET_GAIN_ITEM_MAX, 0, 500, true, CORE_METHOD_SET_GAIN_ITEM_MAX, 0},
          CCase{"minimum floored", CORE_METHOD_SET_GAIN_ITEM_MIN, 0, -5000, false, CORE_METHOD_SET_GAIN_ITEM_MIN,
                -3000},
          CCase{"offset", CORE_METHOD_SET_GAIN_ITEM_OFFSET, 0, -300, false, CORE_METHOD_SET_GAIN_ITEM_OFFSET, -300}})
    {
        SCOPED_TRACE(cCase.pchName);
        // All cases share one control, so its settings and targets are reset to keep the limits of
        // one case out of the next.
        cGains.m_cSettings = CGainChangeSettings{};
        cGains.m_vGains.clear();
        if (cCase.bMatrix)
            cGains.m_vGains.resize(1, CGainTarget{{}, 0, 1, 0, 0, 0, 0});
        vRun(cCase.lMethod, cCase.lValue, cCase.lValue2);
        EXPECT_EQ(cValue(cCase.lReadMethod).m_lValue2, cCase.lExpected);
    }
    vRun(CORE_METHOD_SET_GAIN_ITEM_PERCENT, 1);
    EXPECT_EQ(cValue(CORE_METHOD_SET_GAIN_ITEM_PERCENT).m_lValue, 1);
    vRun(CORE_METHOD_SET_GAIN_ITEM_PERCENT, 0);
    EXPECT_EQ(cValue(CORE_METHOD_SET_GAIN_ITEM_PERCENT).m_lValue, 0);
    // The increment was never set after the last reset, so 50 is its default. It is read from the
    // first number, unlike the limits above.
    EXPECT_EQ(cValue(CORE_METHOD_SET_GAIN_ITEM_INCREMENT).m_lValue, 50);
}

TEST_F(CCoreRemoteFileItemsTest, StoringOverALockedFileNeedsTheSameLockCode)
{
    CTestDevice& cDevice = cStorage(1234);
    // The edited file has not been given the code 1234, so the store ends in an alert and never
    // reaches the device.
    vRun(CORE_METHOD_STORE_REMOTE_FILE);
    EXPECT_EQ(cTakeAlerts(), std::vector<std::string>{"Cannot overwrite a locked remote file"});
    EXPECT_EQ(cDevice.m_iRemoteFileStores, 0);

    // With equal codes on both sides the store goes on to the overwrite question, and then to the
    // device.
    m_cCore.cGetRemoteFile().m_cInfo.m_lLockCode = 1234;
    m_cServices.cWindow().vAnswerQuestion(
        "This will overwrite current remote file stored on this devce. Continue file store?", FIRST_BUTTON);
    vRun(CORE_METHOD_STORE_REMOTE_FILE);
    EXPECT_EQ(cDevice.m_iRemoteFileStores, 1);
}

TEST_F(CCoreRemoteFileItemsTest, LoadingAndDeletingALockedFileAskItsCodeAndStopAfterThreeWrongOnes)
{
    CTestDevice& cDevice = cStorage(4321);
    m_cServices.cWindow().vAnswerPinDialog("Enter lock code to load remote file", {4321});
    vRun(CORE_METHOD_LOAD_REMOTE_FILE);
    EXPECT_EQ(m_cCore.cGetRemoteFile().m_cInfo.m_strName, "Stored");

    // This page is the evidence for the last check: the stored file was given no pages, so finding
    // one page at the end shows that the second load replaced nothing.
    vRun(CORE_METHOD_ADD_PAGE);
    for (int i = 0; i < 3; ++i)
        m_cServices.cWindow().vAnswerPinDialog("Enter lock code to delete remote file", {1});
    for (int i = 0; i < 3; ++i)
        vRun(CORE_METHOD_DELETE_REMOTE_FILE);
    // No PIN answer is scripted for this fourth try, because after three wrong codes the method
    // has to end with the timeout alert instead of asking again.
    vRun(CORE_METHOD_DELETE_REMOTE_FILE);
    EXPECT_EQ(cTakeAlerts(), (std::vector<std::string>{"Wrong PIN number", "Wrong PIN number", "Wrong PIN number",
                                                       "PIN entry timeout after 3 wrong attempts. Please try again "
                                                       "in 5 minutes."}));
    EXPECT_TRUE(cDevice.bHasRemoteFile());
    m_cServices.cWindow().vAnswerQuestion(
        "This will delete the current remote file being edited. Continue remote file load?", FIRST_BUTTON);
    // The wrong codes were entered for deleting, yet they block loading too: the question is
    // accepted, but one alert follows and the edited file stays.
    vRun(CORE_METHOD_LOAD_REMOTE_FILE);
    EXPECT_EQ(cTakeAlerts().size(), 1u);
    EXPECT_EQ(m_cCore.cGetRemoteFile().m_vPages.size(), 1u);
}

TEST_F(CCoreRemoteFileItemsTest, AnUnlockedStoredFileIsDeletedAfterTheQuestion)
{
    // Code 0 means the file is not locked, so the question is asked without a PIN dialog before
    // it.
    CTestDevice& cDevice = cStorage(0);
    // The control is disabled, since the core was never put online here, but the method still
    // deletes the file when it is run directly.
    EXPECT_FALSE(m_cCore.bIsControlEnabled(cMethod(CORE_METHOD_DELETE_REMOTE_FILE)));
    m_cServices.cWindow().vAnswerQuestion(
        "This will delete remote file stored on this device. Continue remote file delete?", FIRST_BUTTON);
    vRun(CORE_METHOD_DELETE_REMOTE_FILE);
    EXPECT_FALSE(cDevice.bHasRemoteFile());
}
