/*
 * Checks how the core stores, overwrites, renames, deletes and recalls snapshots of its devices,
 * and what it asks the user along the way. Two test devices each supply a mark that a snapshot
 * captures and a recall hands back, so the path of the data can be followed by number. Answers to
 * questions are queued before the method runs, because the question is put while it executes.
 * Redraw messages pass through a queue, so they are collected by running it, and the document's
 * dirty flag shows whether an operation counted as a change.
 */
#include "core/CCore.h"

#include "core/CSnapshot.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"
#include "support/RunCoreMethod.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Answers are queued together with the question's full text, so these must match the core's
// wording. This one names the selected snapshot, the first one in the tests that use it.
const char* const OVERWRITE_QUESTION = "Do you want to overwrite 'Snapshot 1' or create a new snapshot?";
const char* const DELETE_QUESTION = "This will delete the currently selected snapshot permanently. Continue?";
const char* const RECALL_QUESTION = "This will overwrite current settings in all devices. Continue snapshot recall?";
const char* const OFFLINE_QUESTION = "Not all devices in this snapshot are online. Continue snapshot recall?";

// A core with two devices whose snapshots hold their current mark.
class CCoreSnapshotsTest : public testing::Test
{
protected:
    // The core owns both devices; the pointers kept here only watch them. Settling at the end
    // removes the messages and the dirty mark left by adding them, so a test sees its own effects
    // alone.
    CCoreSnapshotsTest()
    {
        m_pcFirst = pcAddDevice(1);
        m_pcSecond = pcAddDevice(2);
        vSettle();
    }

    CTestDevice* pcAddDevice(uint32_t ulID)
    {
        auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, ulID);
        // Taken before the move, after which the unique_ptr is empty.
        CTestDevice* pcAdded = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return pcAdded;
    }

    void vRun(int32_t lMethod, int32_t lValue = 0, const char* pchText = "")
    {
        vRunCoreMethod(m_cCore, lMethod, lValue, pchText);
    }

    CControlMessage cValue(int32_t lMethod)
    {
        return m_cCore.cGetControlValue(
            CControlMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0)));
    }
    bool bEnabled(int32_t lMethod)
    {
        return m_cCore.bIsControlEnabled(
            CControlMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0)));
    }

    std::vector<std::string> vecNames() const
    {
        std::vector<std::string> vecResult;
        for (const std::unique_ptr<CSnapshot>& pcSnapshot : m_cCore.cGetSnapshots())
            vecResult.push_back(pcSnapshot->m_strName.strGetString());
        return vecResult;
    }

    void vSettle()
    {
        // The queue runs first because pending work may still post events. Clearing the events
        // before it would let those turn up in the next check.
        m_cServices.cQueue().ulRunPending();
        m_cServices.cWindow().vClearEvents();
        m_cCore.vClearDocumentDirty();
    }

    // Returns the codes posted since the last look and clears them, so two calls never report the
    // same event. The dirty flag is left alone.
    std::vector<uint32_t> cPosted()
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<uint32_t> cCodes = m_cServices.cWindow().cEventCodes();
        m_cServices.cWindow().vClearEvents();
        return cCodes;
    }

    // Online on this process's own loopback block, where no unit answers.
    void vGoOnline()
    {
        const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
        m_cServices.cNetwork().vSetInterfaces({{"en0", cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
        m_cServices.cWindow().vAnswerGoOnlineDialog(CGoOnlineAnswer{true, 0, false});
        m_cCore.vGoOnline(true);
        // A failed ASSERT leaves only this helper, not the calling test, so the checks after the
        // call would still run.
        ASSERT_TRUE(m_cCore.bIsOnline());
    }

    // Constructed before the core and destroyed after it, because the core works with these
    // services.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CTestDevice* m_pcFirst;
    CTestDevice* m_pcSecond;
};
} // namespace

TEST_F(CCoreSnapshotsTest, StoringNamesByCountCapturesEveryDeviceAndSelectsNothing)
{
    EXPECT_FALSE(bEnabled(CORE_METHOD_DELETE_SNAPSHOT));
    EXPECT_FALSE(bEnabled(CORE_METHOD_RECALL_SNAPSHOT));
    EXPECT_EQ(cValue(CORE_METHOD_SHOW_SNAPSHOT_PANEL).m_lValue, 0);
    // A device that takes no snapshots gets no entry at all, so the stored snapshot lists device 1
    // alone.
    m_pcSecond->m_bTakesSnapshots = false;
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    ASSERT_EQ(m_cCore.cGetSnapshots().size(), 1u);
    EXPECT_EQ(m_cCore.cGetSnapshots()[0]->m_cEntries.size(), 1u);
    EXPECT_EQ(m_cCore.cGetSnapshots()[0]->m_cEntries[0]->m_lDeviceID, 1);
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_THAT(cPosted(), ElementsAre(CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_REDRAW_TOOLBAR));
    EXPECT_EQ(cValue(CORE_METHOD_SHOW_SNAPSHOT_PANEL).m_lValue, 1);
    EXPECT_TRUE(bEnabled(CORE_METHOD_RECALL_SNAPSHOT));

    // With snapshots the user chooses; "Create New" names by the count, whatever was deleted before.
    m_cServices.cWindow().vAnswerQuestion(OVERWRITE_QUESTION, FIRST_BUTTON);
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    m_cServices.cWindow().vAnswerQuestion(OVERWRITE_QUESTION, FIRST_BUTTON);
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    vRun(CORE_METHOD_SELECT_SNAPSHOT, 1);
    m_cServices.cWindow().vAnswerQuestion("", FIRST_BUTTON);
    vRun(CORE_METHOD_DELETE_SNAPSHOT);
    m_cServices.cWindow().vAnswerQuestion("", FIRST_BUTTON);
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    // After three stores "Snapshot 2" is deleted and two remain. The next name is the count plus
    // one, again 3, so names can repeat and don't identify a snapshot. The selection stays at 1,
    // because storing doesn't move it.
    EXPECT_THAT(vecNames(), ElementsAre("Snapshot 1", "Snapshot 3", "Snapshot 3"));
    EXPECT_EQ(cValue(CORE_METHOD_SELECT_SNAPSHOT).m_lValue, 1);
    EXPECT_EQ(m_cServices.cWindow().m_cQuestions.back().strMessage, "New Snapshot");
    // The button order gives the offsets used in the answers: FIRST_BUTTON creates, plus one
    // overwrites, plus two cancels.
    EXPECT_THAT(m_cServices.cWindow().m_cQuestions.back().cButtons, ElementsAre("Create New", "Overwrite", "Cancel"));

    // "Cancel" stores nothing; a selection out of range is refused.
    m_cServices.cWindow().vAnswerQuestion("", FIRST_BUTTON + 2);
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    // Three snapshots make 0 to 2 valid. Both 3 and -1 are ignored and leave the selection at 1.
    vRun(CORE_METHOD_SELECT_SNAPSHOT, 3);
    vRun(CORE_METHOD_SELECT_SNAPSHOT, -1);
    EXPECT_EQ(m_cCore.cGetSnapshots().size(), 3u);
    EXPECT_EQ(cValue(CORE_METHOD_SELECT_SNAPSHOT).m_lValue, 1);
}

TEST_F(CCoreSnapshotsTest, OverwritingKeepsTheNameAndIdentityRenamingAndDeletingMarkTheDocument)
{
    m_pcFirst->m_ulSnapshotMark = 5;
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    // Copied by value, so that it can still be compared after the overwrite.
    const GUID cGUID = m_cCore.cGetSnapshots()[0]->m_cGUID;
    m_pcFirst->m_ulSnapshotMark = 6;
    // Clears the dirty flag set by the first store, so the flag checked later can only come from
    // overwriting.
    vSettle();
    m_cServices.cWindow().vAnswerQuestion(OVERWRITE_QUESTION, FIRST_BUTTON + 1);
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    const CSnapshot& cSnapshot = *m_cCore.cGetSnapshots()[0];
    EXPECT_EQ(cSnapshot.m_cGUID, cGUID);
    EXPECT_EQ(cSnapshot.m_strName, "Snapshot 1");
    // The captured image now starts with 6, the mark at the time of overwriting, while the name
    // and GUID are those of the first store.
    EXPECT_EQ(cSnapshot.m_cEntries[0]->m_cImage.at(0), 6);
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());

    vSettle();
    vRun(CORE_METHOD_SET_SNAPSHOT_NAME, 0, "");
    // An empty name is accepted and counts as a change. An index outside the list also gives an
    // empty string, as the check of index 1 shows, so the text alone doesn't reveal a missing
    // snapshot.
    EXPECT_EQ(m_cCore.strGetSnapshotName(0), "");
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_THAT(cPosted(), ElementsAre(CORE_MESSAGE_REDRAW_MAIN_VIEW));
    EXPECT_EQ(m_cCore.strGetSnapshotName(1), "");

    // Cancelling the question deletes nothing; OK deletes the only snapshot, the selection stays 0.
    vSettle();
    m_cServices.cWindow().vAnswerQuestion(DELETE_QUESTION, FIRST_BUTTON + 1);
    vRun(CORE_METHOD_DELETE_SNAPSHOT);
    EXPECT_EQ(m_cCore.cGetSnapshots().size(), 1u);
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    m_cServices.cWindow().vAnswerQuestion(DELETE_QUESTION, FIRST_BUTTON);
    vRun(CORE_METHOD_DELETE_SNAPSHOT);
    EXPECT_TRUE(m_cCore.cGetSnapshots().empty());
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_EQ(cValue(CORE_METHOD_SELECT_SNAPSHOT).m_lValue, 0);
    // The cancelled delete posted nothing: these two messages belong to the confirmed one. Reading
    // them also empties the list for the rename that follows.
    EXPECT_THAT(cPosted(), ElementsAre(CORE_MESSAGE_REDRAW_TOOLBAR, CORE_MESSAGE_REDRAW_MAIN_VIEW));
    // Renaming without a snapshot does nothing.
    vRun(CORE_METHOD_SET_SNAPSHOT_NAME, 0, "Lost");
    EXPECT_THAT(cPosted(), IsEmpty());
}

TEST_F(CCoreSnapshotsTest, DeletingTheLastSnapshotSelectsTheOneBeforeIt)
{
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    m_cServices.cWindow().vAnswerQuestion(OVERWRITE_QUESTION, FIRST_BUTTON);
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    // Index 1 is the last of two. Once it is deleted only index 0 is valid, and the selection has
    // to follow.
    vRun(CORE_METHOD_SELECT_SNAPSHOT, 1);
    m_cServices.cWindow().vAnswerQuestion(DELETE_QUESTION, FIRST_BUTTON);
    vRun(CORE_METHOD_DELETE_SNAPSHOT);
    EXPECT_THAT(vecNames(), ElementsAre("Snapshot 1"));
    EXPECT_EQ(cValue(CORE_METHOD_SELECT_SNAPSHOT).m_lValue, 0);
}

TEST_F(CCoreSnapshotsTest, RecallingOfflineAsksOnceAndSkipsDepartedAndNewDevices)
{
    m_pcFirst->m_ulSnapshotMark = 1;
    m_pcSecond->m_ulSnapshotMark = 2;
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    // The snapshot now holds an entry for a device that has gone, and the new device 3 has no
    // entry. A recall must pass over both without failing.
    m_cCore.vRemoveDevice(2, false);
    CTestDevice* pcLater = pcAddDevice(3);
    vSettle();

    m_cServices.cWindow().vAnswerQuestion(RECALL_QUESTION, FIRST_BUTTON + 1);
    vRun(CORE_METHOD_RECALL_SNAPSHOT);
    EXPECT_THAT(m_pcFirst->m_cRecalled, IsEmpty());
    m_cServices.cWindow().vAnswerQuestion(RECALL_QUESTION, FIRST_BUTTON);
    vRun(CORE_METHOD_RECALL_SNAPSHOT);
    // Device 1 gets back the mark 1 it had when the snapshot was stored, and just once, since the
    // cancelled attempt recalled nothing.
    EXPECT_THAT(m_pcFirst->m_cRecalled, ElementsAre(1));
    EXPECT_THAT(pcLater->m_cRecalled, IsEmpty());
    // One question for each attempt. While the core itself is offline the extra question about
    // devices that aren't online isn't asked.
    EXPECT_EQ(m_cServices.cWindow().m_cQuestions.size(), 2u);
    EXPECT_THAT(cPosted(), ElementsAre(CORE_MESSAGE_REDRAW_MAIN_VIEW));
}

TEST_F(CCoreSnapshotsTest, RecallingOnlineWithACapturedDeviceOfflineAsksAgain)
{
    vRun(CORE_METHOD_STORE_SNAPSHOT);
    vGoOnline();
    // Neither unit answered: both devices are offline.
    m_cServices.cWindow().vAnswerQuestion(RECALL_QUESTION, FIRST_BUTTON);
    // The second question comes only after the first is accepted. Declining it must stop the whole
    // recall, not just skip the offline devices.
    m_cServices.cWindow().vAnswerQuestion(OFFLINE_QUESTION, FIRST_BUTTON + 1);
    vRun(CORE_METHOD_RECALL_SNAPSHOT);
    EXPECT_THAT(m_pcFirst->m_cRecalled, IsEmpty());
    m_cServices.cWindow().vAnswerQuestion(RECALL_QUESTION, FIRST_BUTTON);
    m_cServices.cWindow().vAnswerQuestion(OFFLINE_QUESTION, FIRST_BUTTON);
    vRun(CORE_METHOD_RECALL_SNAPSHOT);
    // Once both questions are accepted, devices that didn't answer are recalled too. The value is
    // 0 because neither mark was changed in this test.
    EXPECT_THAT(m_pcFirst->m_cRecalled, ElementsAre(0));
    EXPECT_THAT(m_pcSecond->m_cRecalled, ElementsAre(0));
    m_cCore.vGoOnline(false);
}
