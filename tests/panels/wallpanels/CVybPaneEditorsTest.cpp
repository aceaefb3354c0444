/*
 * Checks how the editor of a Vyb panel lays out, shows and edits its panes. The tests add a pane
 * by kind, send edits through the core as a control would, run the work queued for the main
 * thread, and then read the pane, the controls, the alerts and the messages waiting for the panel.
 * One fixture adds two target devices whose presets and sources can be picked; the other replaces
 * pictures with ones of uneven size. Reading messages or alerts also removes them, so a test
 * empties the message queue just before the edit it wants to watch.
 */
#include "panels/wallpanels/CVybControlPanel.h"

#include "VybPanelFixture.h"

#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CDevicePresetListControl.h"
#include "controls/CTextControl.h"
#include "controls/CVekGainInfoListControl.h"
#include "controls/CVekSourceListControls.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CTargetTestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The add-pane tags of kinds 1 to 7.
constexpr int32_t PANE_TAGS[] = {3, 4, 5, 35, 63, 103, 104};

// A Vyb panel of type 406 beside two processors offering targets.
class CVybPaneEditorsTest : public CVybPanelFixture
{
protected:
    CVybPaneEditorsTest() : CVybPanelFixture(406)
    {
        // The ids matter later: device 70 is removed by its number, and 72 is left free for a
        // device added while the editor is open. The base constructor has already built the
        // editor, so these two arrive after it.
        for (const uint32_t ulID : {70u, 71u})
            m_pcCore->vAddDevice(std::make_unique<CTargetTestDevice>(m_pcCore.get(), ulID, ulID), 0, false);
    }

    // Takes a kind from 1 to 7, because the table is indexed with ulKind - 1: kind 4 gives tag 35.
    // A kind outside that range would read beyond the table.
    void vAddPane(uint32_t ulKind)
    {
        m_pcVyb->vAddPage(static_cast<uint32_t>(PANE_TAGS[ulKind - 1]));
        // Work that the new page left for the main thread has to run before a test looks at the
        // controls, or they could still show the earlier selection.
        m_cServices.cQueue().ulRunPending();
    }
    // The cast to a reference throws std::bad_cast when the selected pane is of another kind, so a
    // wrong selection fails the test instead of being read as a foreign type. Some pane has to be
    // selected, since the pointer is dereferenced unchecked.
    template <typename T> T& cSelected() { return dynamic_cast<T&>(*m_pcVyb->pcGetSelectedPane()); }
    // The ids of the messages queued for the panel since the last call.
    std::vector<uint32_t> vecTakeIDs()
    {
        std::vector<uint32_t> vecIDs;
        // One lock spans the copy and the clear, so a message queued by another thread cannot
        // arrive between them and be dropped without being reported.
        std::lock_guard cLock(m_pcVyb->m_cMutex);
        for (const auto& pcMessage : m_pcVyb->m_cMessageQueue)
            vecIDs.push_back(pcMessage->m_ulMessageID);
        // Clearing makes the next call start from this point. Tests also call the method and
        // ignore its result, to discard what their set-up queued.
        m_pcVyb->m_cMessageQueue.clear();
        return vecIDs;
    }
};

// The add picture taller than the remove one, both narrower than the text buttons, and a warning sign of odd height.
class CVybPicturesTest : public CVybPanelFixture
{
protected:
    // The uneven sizes tell the layout rules apart: with equal pictures, a remove button that
    // borrowed the add button's height would look the same as one that kept its own.
    CVybPicturesTest()
        : CVybPanelFixture(407, "Foyer", {{"GirButtonAdd", 40, 24}, {"GirButtonRemove", 36, 18}, {"WarningIcon", 12, 13}})
    {
    }
};
} // namespace

// The remove preset button starts at 315 and is 18 high, so it ends at 333 and the list starts 5
// below, at 338; the taller add button, ending at 339, does not push it down. The remove gain
// button borrows the height 24, ends at 384, and its list starts at 389. The remove mute button
// borrows the width too: 585 + 40 = 625.
TEST_F(CVybPicturesTest, TheImageButtonsAndTheStatusLineTakeTheSizesTheirRulesGive)
{
    // Presets, sources and the schedule: each button its picture's size; gains: the remove button the add button's
    // height; mutes: the remove button the add button's size. What lies below follows the remove button.
    vExpectPlaced({
        {"add preset", &cControl(14), {535, 315, 575, 339}},
        {"remove preset", &cControl(15), {585, 315, 621, 333}},
        {"presets available", &cControl(13), {331, 338, 829, 689}},
        {"add gain", &cControl(18), {535, 360, 575, 384}},
        {"remove gain", &cControl(19), {585, 360, 621, 384}},
        {"gains available", &cControl(17), {331, 389, 829, 689}},
        {"add mute", &cControl(24), {535, 270, 575, 294}},
        {"remove mute", &cControl(25), {585, 270, 625, 294}},
        {"mutes available", &cControl(23), {331, 299, 829, 689}},
        {"add source", &cControl(42), {535, 500, 575, 524}},
        {"remove source", &cControl(43), {585, 500, 621, 518}},
        {"sources available", &cControl(41), {331, 523, 829, 689}},
        {"add timed preset", &cControl(80), {535, 285, 575, 309}},
        {"remove timed preset", &cControl(81), {585, 285, 621, 303}},
        {"timed presets available", &cControl(79), {331, 308, 829, 689}},
    });
    // A second pass at the same size must give the same rectangle, so the borrowed height cannot
    // depend on what the pass before left in the control.
    vLayOut(840, 700);
    EXPECT_EQ(cControl(19).m_cRect, (CXPRect{585, 360, 621, 384}));

    // The sign takes half its height either side of the name backdrop's middle (6 + 23 / 2): 12 high for 13, and
    // the notice beside it the same.
    m_pcVyb->m_bOnline = true;
    // Being online with this clock offset is the state in which the drawing is expected to carry
    // the warning sign and its notice.
    m_pcVyb->m_lClockOffset = 61;
    CRecordingGraphicsContext cContext;
    cPanel().vDraw(cContext, CXPRect{0, 0, 840, 700});
    // Set back before the assertions, which may leave the test early.
    m_pcVyb->m_bOnline = false;
    const std::vector<CRecordedCall> vecImages = cContext.vecCallsNamed("drawImage");
    const auto itSign = std::find_if(vecImages.begin(), vecImages.end(),
                                     [](const CRecordedCall& cCall) { return cCall.strText == "WarningIcon"; });
    ASSERT_NE(itSign, vecImages.end());
    // In whole numbers the middle is 6 + 11 = 17 and half of 13 is 6, so the sign runs from 11 to
    // 23, which is 12 high.
    EXPECT_EQ(itSign->vecNumbers, (std::vector<double>{765, 11, 12, 12, 1}));
    const CRecordedCall* pcText = cContext.pcFindText("Device Clock Needs Setting");
    ASSERT_NE(pcText, nullptr);
    // The notice ends where the sign begins: 465 + 300 = 765.
    EXPECT_EQ(pcText->vecNumbers, (std::vector<double>{465, 11, 300, 12, 10}));
}

// No pane is added here, so this also shows that the layout places the editors while they are
// hidden. Editors of different kinds share the same area, which is why the two Vek lists have
// equal rectangles.
TEST_F(CVybPaneEditorsTest, TheLayoutPlacesThePaneEditorsForTheDesignSize)
{
    // With the 20 high pictures of the base fixture the add button ends at 335 and the list starts
    // at 340. The three command blocks repeat every 135: the Enable boxes go from 170 to 440 in
    // two steps, and the command texts from 250 to 520.
    vExpectPlaced({
        {"preset swatch", cPanel().m_pcPresetPaneColourButton, {411, 120, 441, 140}},
        {"Vek source swatch", cPanel().m_pcVekSourcePaneColourButton, {411, 120, 441, 140}},
        {"presets recalled", &cControl(12), {331, 160, 829, 310}},
        {"add preset", &cControl(14), {535, 315, 575, 335}},
        {"presets available", &cControl(13), {331, 340, 829, 689}},
        {"min gain", &cControl(21), {391, 150, 441, 165}},
        {"display offset", &cControl(31), {761, 150, 811, 165}},
        {"gains changed", &cControl(16), {331, 255, 829, 355}},
        {"outputs", &cControl(36), {331, 165, 555, 265}},
        {"outputs available", &cControl(37), {605, 165, 829, 265}},
        {"<<", &cControl(38), {560, 190, 600, 210}},
        {">>", &cControl(39), {560, 220, 600, 240}},
        {"states", &cControl(44), {331, 295, 481, 395}},
        {"Vek sources", &cControl(121), {331, 285, 829, 689}},
        {"add Vek source", &cControl(113), {784, 260, 804, 280}},
        {"Vek entries", &cControl(116), {331, 285, 829, 689}},
        {"add Vek entry", &cControl(117), {331, 240, 351, 260}},
        {"first Enable", cPanel().m_pcIpCommandEnableCheckBoxes[0], {401, 170, 551, 185}},
        {"last Enable", cPanel().m_pcIpCommandEnableCheckBoxes[2], {401, 440, 551, 455}},
        {"first name", cPanel().m_pcIpCommandNameTexts[0], {331, 170, 381, 185}},
        {"first command", cPanel().m_pcIpCommandTexts[0], {331, 250, 829, 265}},
        {"last command", cPanel().m_pcIpCommandTexts[2], {331, 520, 829, 535}},
    });
}

TEST_F(CVybPaneEditorsTest, OnlyTheEditorOfTheSelectedPanesKindShowsWithItsSwatch)
{
    // One row for each kind, in the order of PANE_TAGS. Code 70 is in each row because the
    // swatches of the different kinds carry the same code.
    const std::vector<std::set<int32_t>> vecShown = {
        {12, 13, 14, 15, 70},
        {16, 17, 18, 19, 20, 21, 31, 32, 33, 34, 70},
        {22, 23, 24, 25, 70},
        {36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 70},
        {64, 65, 66, 67, 68, 69, 73, 70},
        {106, 107, 109, 116, 117, 118, 70},
        {110, 111, 112, 113, 114, 121, 70},
    };
    // The codes to look at; controls outside this set, such as the page list, are ignored. 105 and
    // 108 belong to no row above, so either of them showing makes a comparison fail.
    const std::set<int32_t> cEditorCodes = {12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,
                                            25,  31,  32,  33,  34,  36,  37,  38,  39,  40,  41,  42,  43,
                                            44,  45,  46,  64,  65,  66,  67,  68,  69,  70,  73,  105, 106,
                                            107, 108, 109, 110, 111, 112, 113, 114, 116, 117, 118, 121};
    const auto fnShownCodes = [&]
    {
        std::set<int32_t> cShown;
        for (CBaseControl* pcControl : cPanel().cGetControls())
            if (pcControl->bIsVisible() && cEditorCodes.count(pcControl->m_cBinding.m_lParameter) != 0)
                cShown.insert(pcControl->m_cBinding.m_lParameter);
        return cShown;
    };
    EXPECT_TRUE(fnShownCodes().empty());
    for (uint32_t ulKind = 1; ulKind <= 7; ++ulKind)
    {
        SCOPED_TRACE(ulKind);
        // Earlier panes stay on the panel, so each round also checks that the editor of the pane
        // selected before has been hidden.
        vAddPane(ulKind);
        EXPECT_EQ(fnShownCodes(), vecShown[ulKind - 1]);
    }
    // Another page hides the editor.
    vEdit(CVybControlPanel::PAGE_SETTINGS);
    EXPECT_TRUE(fnShownCodes().empty());
}

TEST_F(CVybPaneEditorsTest, TheTargetButtonsMoveTargetsAndSendThePaneEachTime)
{
    vAddPane(1);
    // Drops the messages that adding the pane queued, so that the next take holds just those of
    // the add button.
    vecTakeIDs();
    auto& cOffered = dynamic_cast<CDevicePresetListControl&>(cControl(13));
    ASSERT_EQ(cOffered.ulGetRowCount(), 4u);
    vEdit(14);
    ASSERT_EQ(cSelected<CVybPresetRecallItemData>().m_vPresets.size(), 1u);
    // One add takes two rows out of the offer, as many as one processor brings, although a single
    // preset was stored.
    EXPECT_EQ(cOffered.ulGetRowCount(), 2u);
    EXPECT_EQ(vecTakeIDs(), std::vector<uint32_t>{STORE_PRESET});
    vEdit(15);
    EXPECT_TRUE(cSelected<CVybPresetRecallItemData>().m_vPresets.empty());

    vAddPane(4);
    // Adds an output, two states, a source and three more states. That is five presses for a
    // state, of which four take effect, and the source lands in the first state because adding
    // states leaves that one selected.
    for (const int32_t lCode : {38, 45, 45, 42, 45, 45, 45})
        vEdit(lCode);
    auto& cSources = cSelected<CVybSourceSelectItemData>();
    ASSERT_EQ(cSources.m_vOutputs.size(), 1u);
    ASSERT_EQ(cSources.m_vStates.size(), 4u);
    EXPECT_EQ(cSources.m_vStates[1].m_strName, "State 2");
    ASSERT_EQ(cSources.m_vStates[0].m_vGains.size(), 1u);
    // Removing the output also takes away the source that the first state held for it.
    vEdit(39);
    EXPECT_TRUE(cSelected<CVybSourceSelectItemData>().m_vStates[0].m_vGains.empty());

    // The Vek kinds: entries naming nothing yet, at most four states, a new source on "Analog 1".
    vAddPane(6);
    vEdit(117);
    vEdit(117);
    EXPECT_EQ(cSelected<CVybVekGainChangeItemData>().m_vChannels.size(), 2u);
    vAddPane(7);
    // The fifth press must change nothing, as with the states of kind 4.
    for (int iState = 0; iState < 5; ++iState)
        vEdit(111);
    vEdit(113);
    auto& cVek = cSelected<CVybVekSourceSelectItemData>();
    ASSERT_EQ(cVek.m_vStates.size(), 4u);
    ASSERT_EQ(cVek.m_vStates[0].m_vSources.size(), 1u);
    EXPECT_EQ(cPanel().m_pcVekChannelSourceList->strGetCellText(0, 3).strGetString(), "Analog 1");
    vecTakeIDs();
    vEdit(112);
    // Removing a state leaves three, puts the selection on the first one, and sends the pane once.
    EXPECT_EQ(cSelected<CVybVekSourceSelectItemData>().m_vStates.size(), 3u);
    EXPECT_EQ(m_pcVyb->m_ulSelectedVekState, 0u);
    EXPECT_EQ(vecTakeIDs(), std::vector<uint32_t>{STORE_PRESET});
    // Covers the whole test: the presses beyond four states were ignored without an alert.
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
}

// The editor follows the document while it is open: a processor added offers its targets at once, a removed one
// takes them away.
TEST_F(CVybPaneEditorsTest, TheTargetListsFollowDevicesAddedAndRemovedWhileTheEditorIsOpen)
{
    // The fixture does not register its editor with the core, so the test does, to let changes to
    // the device list reach it.
    m_pcCore->vRegisterOpenPanel(&cPanel());
    vAddPane(1);
    auto& cOffered = dynamic_cast<CDevicePresetListControl&>(cControl(13));
    ASSERT_EQ(cOffered.ulGetRowCount(), 4u);
    m_pcCore->vAddDevice(std::make_unique<CTargetTestDevice>(m_pcCore.get(), 72, 72), 0, false);
    m_cServices.cQueue().ulRunPending();
    // The new device brings two rows, 4 + 2 = 6; removing device 70 below takes its two away
    // again.
    EXPECT_EQ(cOffered.ulGetRowCount(), 6u);
    m_pcCore->vRemoveDevice(70, false);
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(cOffered.ulGetRowCount(), 4u);
}

TEST_F(CVybPaneEditorsTest, AnAddPastWhatThePanelStoresIsRefusedAndTheRecordGoesUnchanged)
{
    vAddPane(1);
    // Fills the pane directly with blank entries, which is quicker than 133 edits and needs no
    // devices to offer them.
    cSelected<CVybPresetRecallItemData>().m_vPresets.resize(133);
    vecTakeIDs();
    vEdit(14);
    EXPECT_EQ(cSelected<CVybPresetRecallItemData>().m_vPresets.size(), 133u);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Page contains too many presets, cannot add preset"});
    // The refused add still sends the pane once, with its contents as they were.
    EXPECT_EQ(vecTakeIDs(), std::vector<uint32_t>{STORE_PRESET});

    // A timed preset takes one preset of a processor; it stops at the same limit.
    vEdit(CVybControlPanel::PAGE_TIMED_PRESETS);
    // Selects the timed preset at index 2, the one read below. Messages from this and the next
    // edit are dropped before the add is watched.
    vEdit(82, 2);
    vEdit(84, 1);
    vecTakeIDs();
    vEdit(80);
    ASSERT_EQ(m_pcVyb->m_acTimedPresets[2].m_vPresets.size(), 1u);
    // Timed presets travel in a message of their own kind, not in the one that stores panes.
    EXPECT_EQ(vecTakeIDs(), std::vector<uint32_t>{SET_TIMED_PRESET});
    m_pcVyb->m_acTimedPresets[2].m_vPresets.resize(132);
    vEdit(80);
    EXPECT_EQ(m_pcVyb->m_acTimedPresets[2].m_vPresets.size(), 132u);
    // One text again, because the earlier take removed the first alert.
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Page contains too many presets, cannot add preset"});
}

TEST_F(CVybPaneEditorsTest, APaneSwatchOpensTheColourPanelAndThePickedColourShowsOnIt)
{
    vAddPane(2);
    vEdit(70, 0);
    ASSERT_EQ(m_cServices.cWindow().m_cColourPanels.size(), 1u);
    // Stands for the user's pick: the open colour panel hands its colour to the editor, which has
    // to bring it to both the pane and the swatch.
    cPanel().vSetColour(0xFF008000);
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_pcVyb->pcGetSelectedPane()->m_cColour.ulGetARGB(), 0xFF008000u);
    EXPECT_EQ(cPanel().m_pcGainPaneColourButton->m_cButtonColour.ulGetARGB(), 0xFF008000u);
}
