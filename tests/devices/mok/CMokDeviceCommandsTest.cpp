/*
 * Sends control commands through the dispatcher to Mok devices and checks the messages queued for
 * the unit, the device's own copy of the settings and the control panel. A table gives each
 * command's fields, an optional preparation, the question it must ask and what it must queue or
 * change, and one loop runs every row on a fresh device. Cancelled questions, file panels, the
 * graphic EQ and the library view have tests of their own. Window answers are scripted before the
 * command goes out, because the window opens while the command is being handled.
 */
#include "controls/CMokPresetControl.h"
#include "core/CLockedPresetEditor.h"
#include "core/ModuleLibraryFixture.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommandCases.h"
#include "devices/mok/MokDeviceFixture.h"
#include "panels/mok/CMokControlPanel.h"

#include <functional>

namespace
{
// In channel order: indexes 0 to 3 are the inputs and 4 to 11 the outputs. The expected store and
// channel name messages write each name as a 12-byte field, so both the order and the spelling
// count.
const char* const DEFAULT_NAMES[] = {"Input A",  "Input B",  "Input C",  "Input D",  "Output 1", "Output 2",
                                     "Output 3", "Output 4", "Output 5", "Output 6", "Output 7", "Output 8"};

using CCommandCase = CDeviceCommandCase<CMokDevice, CMokControlPanel>;

// Only marks slot 3 as stored and selects it; the preset's image stays as it was. The store,
// recall and delete rows pass index 0 and still expect slot 3, so they take the slot from this
// selection.
void vStorePreset3(CMokDevice& cDevice)
{
    cDevice.m_abPresetValid[3] = 1;
    cDevice.m_ulSelectedPreset = 3;
}

// Preset 3 stored with the recall flags, its matrix gain 0 of output 1 at -12 dB and its delays at 1 ms.
std::function<void(CMokDevice&)> fnPreset3WithFlags(uint32_t ulFlags)
{
    // The flags are captured by value because the returned function runs long after this call has
    // ended.
    return [ulFlags](CMokDevice& cDevice)
    {
        vStorePreset3(cDevice);
        cDevice.m_acPresetMemoryInfo[3].ulRecallFlags = ulFlags;
        MokProcObjs& cPreset = cDevice.m_cPresetImages[3];
        CControlMessage cValue;
        cValue.m_lValueKind = VALUE_GAIN;
        // Gains travel in m_lValue2 in hundredths of a dB, so -1200 is -12 dB.
        cValue.m_lValue2 = -1200;
        cPreset.m_acMatrixGain[0][0].pcSetParameter(cValue, false);
        cValue.m_lValueKind = VALUE_DELAY;
        // Delays travel in m_lValue in microseconds, so 1000 is 1 ms. The gain left in m_lValue2
        // belongs to the earlier kind.
        cValue.m_lValue = 1000;
        for (CDelayObj& cDelay : cPreset.m_acDelay)
            cDelay.pcSetParameter(cValue, false);
        // This is set in the live device and not in the preset, so that a recall can be seen to
        // clear it.
        cDevice.m_aucBypassAllEQ[5] = 1;
    };
}

// Each row reads: name, code, object, index, subindex, value, text, question, preparation,
// expected queue, check. Fields left out at the end stay empty. A row without an expected queue
// and without a check claims that the command does nothing at all, while a row with only a check
// leaves the queue unexamined unless the check looks at it.
std::vector<CCommandCase> cCases()
{
    std::vector<CCommandCase> cCases;
    // For these four codes the command code is also the number of the page it must open.
    for (const int32_t lPage : {0, 4, 5, 6})
        cCases.push_back({"page tab", lPage, 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                          [lPage](CMokDevice&, CMokControlPanel& cPanel)
                          { EXPECT_EQ(cPanel.ulGetCurrentPage(), static_cast<uint32_t>(lPage)); }});
    // The channel arrives in the subindex here, whereas the next row passes it as the object.
    cCases.push_back({"EQ page of a channel", 1, 0, 1, 9, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CMokDevice&, CMokControlPanel& cPanel)
                      {
                          EXPECT_EQ(cPanel.ulGetSelectedChannel(), 9u);
                          EXPECT_EQ(cPanel.ulGetCurrentPage(), CMokControlPanel::PAGE_EQ);
                      }});
    cCases.push_back({"select channel", 7, 11, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CMokDevice&, CMokControlPanel& cPanel) { EXPECT_EQ(cPanel.ulGetSelectedChannel(), 11u); }});
    cCases.push_back({"limiters view", 10, 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CMokDevice&, CMokControlPanel& cPanel)
                      {
                          EXPECT_EQ(cPanel.ulGetMainPageView(), CMokControlPanel::VIEW_LIMITERS);
                          EXPECT_EQ(cPanel.ulGetCurrentPage(), CMokControlPanel::PAGE_MAIN);
                      }});
    // The limit falls between these two lengths: 50 characters are kept in the copy, and one more
    // cuts the name to 49.
    for (const auto& [pchName, pchText, ulKept] :
         {std::tuple{"device name of 50 stays whole", "01234567890123456789012345678901234567890123456789", 50u},
          std::tuple{"device name of 51 becomes 49", "012345678901234567890123456789012345678901234567890", 49u}})
        cCases.push_back({pchName, 8, 0, 0, 0, 0, pchText, nullptr, nullptr,
                          [](CMokDevice&)
                          {
                              // Both rows expect the same bytes: a length of 50, then a 50-byte
                              // field holding the first 49 characters. The copy of the
                              // 50-character name therefore keeps one character more than the
                              // message carries.
                              return std::vector<CQueued>{
                                  {SET_DEVICE_NAME, CByteBuilder().cAddInt32(50).cAddBytes(vecField(
                                                        "0123456789012345678901234567890123456789012345678", 50))}};
                          },
                          [ulKept](CMokDevice& cDevice, CMokControlPanel&)
                          { EXPECT_EQ(cDevice.m_strName.strGetString().size(), ulKept); }});
    cCases.push_back({"identify", 12, 0, 0, 0, 1, nullptr, nullptr, nullptr, [](CMokDevice&) {
                          return std::vector<CQueued>{{FLASH_ID, vecWords({0})}};
                      }});
    cCases.push_back({"store over a stored preset asks first", 13, 0, 0, 0, 1, nullptr,
                      "This will overwrite the currently stored preset. Continue?", vStorePreset3,
                      [](CMokDevice&)
                      {
                          // The message is the slot, a byte count and the data. The count is 64
                          // for the preset name, 12 x 12 = 144 for the channel names, 12 for the
                          // link masks and 1 closing byte, 221 in all. Slot 3 is counted from
                          // zero, so its name is "Preset 4".
                          CByteBuilder cStore;
                          cStore.cAddInt32(3).cAddInt32(221).cAddBytes(vecField("Preset 4", 64));
                          for (const char* pchName : DEFAULT_NAMES)
                              cStore.cAddBytes(vecField(pchName, 12));
                          // Each channel is linked with itself alone. Inputs and outputs number
                          // their bits separately: channel 2 gives 1 << 2 = 4, and channel 5, the
                          // second output, gives 1 << 1 = 2.
                          for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
                              cStore.cAddByte(static_cast<uint8_t>(1u << (ulChannel < 4 ? ulChannel : ulChannel - 4)));
                          return std::vector<CQueued>{{STORE_PRESET, cStore.cAddByte(0)}};
                      },
                      [](CMokDevice& cDevice, CMokControlPanel&) { EXPECT_EQ(cDevice.ulGetCurrentPreset(), 3u); }});
    // The preset differs from the live settings in both matrix gain and delays, so the check can
    // tell which part was recalled. The output mutes are set in the copy, but the queue must hold
    // the recall message and nothing else.
    cCases.push_back({"recall flags 4 keep the matrix and mute the copy only", 14, 0, 0, 0, 1, nullptr, nullptr,
                      fnPreset3WithFlags(4),
                      [](CMokDevice&) {
                          return std::vector<CQueued>{{RECALL_PRESET, vecWords({3})}};
                      },
                      [](CMokDevice& cDevice, CMokControlPanel&)
                      {
                          const MokProcObjs& cNow = cDevice.m_cProcObjs;
                          // The preset holds -1200 here, so 0 shows that the live gain was kept.
                          EXPECT_EQ(lBlockValue(cNow.m_acMatrixGain[0][0], 0), 0);
                          EXPECT_EQ(lBlockValue(cNow.m_acDelay[0], 0), 1000);
                          // Looking at the first and the last channel shows that the delays were
                          // taken over the whole range.
                          EXPECT_EQ(lBlockValue(cNow.m_acDelay[11], 0), 1000);
                          for (uint32_t ulOutput = 4; ulOutput < 12; ++ulOutput)
                              EXPECT_EQ(lBlockValue(cNow.m_acChannelGain[ulOutput], 1), 1) << ulOutput;
                          EXPECT_EQ(cDevice.m_aucBypassAllEQ[5], 0);
                          // ucCurrentPreset counts from one, so slot 3 reads as 4;
                          // ulGetCurrentPreset in the store row counts from zero.
                          EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 4);
                      }});
    // 11 is 8 + 2 + 1, the low four bits without bit 2, and so the counterpart of the row above:
    // the matrix gain arrives, the delays stay at 0 and output 1 is not muted. The message to the
    // unit is the same, as it names only the slot.
    cCases.push_back({"recall flags 11 take the matrix only", 14, 0, 0, 0, 1, nullptr, nullptr, fnPreset3WithFlags(11),
                      [](CMokDevice&) {
                          return std::vector<CQueued>{{RECALL_PRESET, vecWords({3})}};
                      },
                      [](CMokDevice& cDevice, CMokControlPanel&)
                      {
                          const MokProcObjs& cNow = cDevice.m_cProcObjs;
                          EXPECT_EQ(lBlockValue(cNow.m_acMatrixGain[0][0], 0), -1200);
                          EXPECT_EQ(lBlockValue(cNow.m_acDelay[0], 0), 0);
                          EXPECT_EQ(lBlockValue(cNow.m_acDelay[11], 0), 0);
                          EXPECT_EQ(lBlockValue(cNow.m_acChannelGain[4], 1), 0);
                      }});
    // The message must carry slot 3 although the command's index is 0. Afterwards the slot must
    // count as empty in the copy too.
    cCases.push_back({"delete asks first", 15, 0, 0, 0, 1, nullptr,
                      "This will permanently delete the currently selected preset. Continue?", vStorePreset3,
                      [](CMokDevice&) {
                          return std::vector<CQueued>{{DELETE_PRESET, vecWords({3})}};
                      },
                      [](CMokDevice& cDevice, CMokControlPanel&) { EXPECT_FALSE(cDevice.bIsPresetStored(3)); }});
    vAddBeginRenameCases(cCases, 16, vStorePreset3);
    // The slot comes from the command's index here and not from the selection. The message holds
    // the slot, the field length of 64 and the name in a field of that length.
    cCases.push_back(
        {"rename a preset", 17, 0, 3, 0, 0, "Evening", nullptr, vStorePreset3,
         [](CMokDevice&)
         {
             return std::vector<CQueued>{
                 {SET_PRESET_NAME, CByteBuilder().cAddInt32(3).cAddInt32(64).cAddBytes(vecField("Evening", 64))}};
         },
         [](CMokDevice& cDevice, CMokControlPanel&)
         { EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[3].cName, "Evening"); }});
    // Index 100 has no preset behind it. With neither an expected queue nor a check, the row
    // requires that nothing is sent and nothing changes.
    cCases.push_back({"rename beyond the presets", 17, 0, 100, 0, 0, "Evening"});
    // The row number is the command's value, and it counts only when the index is 100; the next
    // row sends the same value with index 99 and the selection stays at 0.
    cCases.push_back({"select a preset row", 18, 0, 100, 0, 7, nullptr, nullptr, nullptr, nullptr,
                      [](CMokDevice& cDevice, CMokControlPanel&) { EXPECT_EQ(cDevice.m_ulSelectedPreset, 7u); }});
    cCases.push_back({"another index selects nothing", 18, 0, 99, 0, 7, nullptr, nullptr, nullptr, nullptr,
                      [](CMokDevice& cDevice, CMokControlPanel&) { EXPECT_EQ(cDevice.m_ulSelectedPreset, 0u); }});
    // Option 2 works in reverse: unticking it sets bit 2, 1 << 2 = 4, the flag under which the
    // recall above keeps the live matrix.
    cCases.push_back({"untick recall option 2", 19, 0, 3, 2, 0, nullptr, nullptr, vStorePreset3, [](CMokDevice&) {
                          return std::vector<CQueued>{{SET_PRESET_RECALL_FLAGS, vecWords({3, 4})}};
                      }});
    // Option 4 works directly: ticking it sets its bit, 1 << 4 = 16.
    cCases.push_back({"tick recall option 4", 19, 0, 3, 4, 1, nullptr, nullptr, vStorePreset3, [](CMokDevice&) {
                          return std::vector<CQueued>{{SET_PRESET_RECALL_FLAGS, vecWords({3, 16})}};
                      }});
    // Slot 5 is not prepared as stored, yet a message still goes out, with the slot and flags of
    // 0.
    cCases.push_back({"a recall option of an empty slot sends its flags unchanged", 19, 0, 5, 2, 1, nullptr, nullptr,
                      nullptr, [](CMokDevice&) {
                          return std::vector<CQueued>{{SET_PRESET_RECALL_FLAGS, vecWords({5, 0})}};
                      }});
    cCases.push_back({"a recall option beyond the presets", 19, 0, 100, 2, 0});
    // The channel is the command's object. Its 12-byte field takes the first 11 characters, "Stage
    // Left " with the trailing blank, and the other eleven names are sent along unchanged.
    cCases.push_back({"channel name of 14 keeps 11", 21, 5, 0, 0, 0, "Stage Left 12", nullptr, nullptr,
                      [](CMokDevice&)
                      {
                          CByteBuilder cNames;
                          // 145 is 12 names of 12 bytes plus the closing byte. The links follow as
                          // a message of their own, and the order of the two is part of the
                          // expectation.
                          cNames.cAddInt32(145);
                          for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
                              cNames.cAddBytes(vecField(ulChannel == 5 ? "Stage Left " : DEFAULT_NAMES[ulChannel], 12));
                          CByteBuilder cLinks;
                          for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
                              cLinks.cAddByte(static_cast<uint8_t>(1u << (ulChannel < 4 ? ulChannel : ulChannel - 4)));
                          return std::vector<CQueued>{{SET_CHANNEL_NAMES, cNames.cAddByte(0)}, {SET_LINKS, cLinks}};
                      }});
    // The queue is checked by its number of messages only. The mute is read on channel 11, the
    // last output.
    cCases.push_back({"reset asks and mutes", 26, 0, 0, 0, 1, nullptr,
                      "This will reset the current settings and mute the device. Continue?", nullptr, nullptr,
                      [](CMokDevice& cDevice, CMokControlPanel&)
                      {
                          EXPECT_EQ(vecQueuedMessages(cDevice).size(), 6u);
                          EXPECT_EQ(lBlockValue(cDevice.m_cProcObjs.m_acChannelGain[11], 1), 1);
                      }});
    // The bit number is the command's index and the message carries the whole mask: 1 << 5 = 0x20.
    cCases.push_back({"AES bit 5 on", 27, 0, 5, 0, 1, nullptr, nullptr, nullptr, [](CMokDevice&) {
                          return std::vector<CQueued>{{SET_AES_SETUP, vecWords({0x20})}};
                      }});
    cCases.push_back({"show global EQ", 33, 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CMokDevice& cDevice, CMokControlPanel&) { EXPECT_TRUE(cDevice.m_bShowGlobalEQ); }});
    // These rows give only a name and a code, so the loop demands an empty queue and unchanged
    // settings.
    for (const int32_t lNothing : {20, 23, 31, 34, 38, 41})
        cCases.push_back({"changes nothing", lNothing});
    return cCases;
}

// Goes online before a device is added and sends commands the way a control does, through the
// dispatcher rather than by calling the device.
class CMokDeviceCommandsTest : public CMokDeviceFixture
{
protected:
    void SetUp() override { vGoOnline(); }

    // Builds the command, dispatches it and then runs the pending work, so that a caller can check
    // the result as soon as this returns.
    void vCommand(CMokDevice& cDevice, int32_t lCode, int32_t lObject, int32_t lIndex, int32_t lSubIndex,
                  int32_t lValue, const char* pchText = nullptr)
    {
        CControlMessage cCommand = cEdit(cDevice, -1, lObject, lCode, lIndex, lSubIndex, VALUE_FLAG, lValue);
        if (pchText != nullptr)
        {
            // A text turns the command into a string message; without one it stays a flag carrying
            // lValue.
            cCommand.m_lValueKind = VALUE_STRING;
            cCommand.m_strText = CXPString(pchText);
        }
        vDispatch(cCommand);
        // Without this, work that the command put off would still be waiting when the checks run.
        m_cServices.cQueue().ulRunPending();
    }
};
} // namespace

// Runs each row in a fixed order: prepare, take the snapshot, script the answer, send the command,
// compare. The snapshot must follow the preparation, or the preparation's own changes would count
// as the command's.
TEST_F(CMokDeviceCommandsTest, EachDeviceCommandQueuesItsMessageAndChangesTheCopyOrThePanel)
{
    for (const CCommandCase& cCase : cCases())
    {
        SCOPED_TRACE(testing::Message() << "code " << cCase.lCode << ": " << cCase.pchName);
        // A device for each row keeps one command's changes and messages out of the next row.
        CMokDevice& cDevice = cAddMok();
        auto& cPanel = dynamic_cast<CMokControlPanel&>(*cDevice.pcGetControlPanel());
        // Every row starts on the same page, so an expected page does not depend on the one the
        // panel opens with.
        cPanel.vSetPage(CMokControlPanel::PAGE_MONITOR);
        if (cCase.fnBefore)
            cCase.fnBefore(cDevice);
        const ByteVector vecBefore = vecSettings(cDevice);
        // The first button confirms. The answer has to be in place before the command, which asks
        // during its dispatch.
        if (cCase.pchQuestion != nullptr)
            m_cServices.cWindow().vAnswerQuestion(cCase.pchQuestion, FIRST_BUTTON);
        vCommand(cDevice, cCase.lCode, cCase.lObject, cCase.lIndex, cCase.lSubIndex, cCase.lValue, cCase.pchText);
        if (cCase.fnQueued)
        {
            // Compares message IDs, contents and order at once, so a surplus message fails as
            // well.
            EXPECT_EQ(vecQueuedMessages(cDevice), cCase.fnQueued(cDevice));
        }
        else if (!cCase.fnCheck)
        {
            // A row with a check but no expected queue passes by here unexamined; a row with
            // neither must have sent nothing.
            EXPECT_TRUE(vecQueuedMessages(cDevice).empty());
        }
        if (cCase.fnCheck)
        {
            cCase.fnCheck(cDevice, cPanel);
        }
        else if (!cCase.fnQueued)
        {
            // Reached only by rows that expect nothing, so the settings must match the snapshot
            // byte for byte.
            EXPECT_EQ(vecSettings(cDevice), vecBefore);
        }
    }
}

// Pairs each confirmation with its exact wording, declines it, and then shows on a device without
// presets which commands skip the question.
TEST_F(CMokDeviceCommandsTest, CancelledConfirmationsAndEmptyPresetsChangeAndSendNothing)
{
    for (const auto& [lCode, pchQuestion] : std::vector<std::pair<int32_t, const char*>>{
             {13, "This will overwrite the currently stored preset. Continue?"},
             {15, "This will permanently delete the currently selected preset. Continue?"},
             {26, "This will reset the current settings and mute the device. Continue?"},
             {35, "This will force all faders to 0dB. Are you sure you want to continue?"},
             {36, "This will reset all PEQ to default settings. Are you sure you want to continue?"}})
    {
        CMokDevice& cDevice = cAddMok();
        // Store and delete ask only when the slot is in use, so they need a stored preset to get
        // as far as the question.
        vStorePreset3(cDevice);
        const ByteVector vecBefore = vecSettings(cDevice);
        // The button after the first one declines.
        m_cServices.cWindow().vAnswerQuestion(pchQuestion, FIRST_BUTTON + 1);
        vCommand(cDevice, lCode, 0, 1, 0, 1);
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty()) << lCode;
        EXPECT_EQ(vecSettings(cDevice), vecBefore) << lCode;
        EXPECT_TRUE(cDevice.bIsPresetStored(3));
        // Proves that the question was really put; a command that did nothing at all would pass
        // the checks above.
        EXPECT_EQ(m_cServices.cWindow().m_cQuestions.back().strInformative, pchQuestion);
    }
    // Recall and delete of an empty preset do nothing and ask nothing; a store into it asks nothing.
    CMokDevice& cDevice = cAddMok();
    // Questions from the loop are still recorded, so the count is noted here and compared at the
    // end instead of being expected to be zero.
    const size_t ulAsked = m_cServices.cWindow().m_cQuestions.size();
    for (const int32_t lCode : {14, 15})
        vCommand(cDevice, lCode, 0, 0, 0, 1);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    vCommand(cDevice, 13, 0, 0, 0, 1);
    // The slot counts as stored in the copy right after the command, without a reply from the
    // unit.
    EXPECT_TRUE(cDevice.bIsPresetStored(0));
    EXPECT_EQ(m_cServices.cWindow().m_cQuestions.size(), ulAsked);
}

// Follows a confirmed command down to the block it changes: one band of input 1 is raised, and
// flattening must bring it back to 0 and queue something for the unit.
TEST_F(CMokDeviceCommandsTest, AConfirmedGraphicEQFlatGoesThroughTheDispatcherToTheInput)
{
    CMokDevice& cDevice = cAddMok();
    // A reference to the device's own object, so the value read at the end is the one the command
    // changed.
    CGEQObj& cGEQ = *cDevice.pcGetGEQObj(1);
    CControlMessage cBand;
    cBand.m_lParameter = 0;
    cBand.m_lIndex = 4;
    cBand.m_lValueKind = VALUE_GAIN;
    // 600 is 6 dB. A band already at 0 would prove nothing.
    cBand.m_lValue2 = 600;
    cGEQ.pcSetParameter(cBand, false);
    m_cServices.cWindow().vAnswerQuestion("This will force all faders to 0dB. Are you sure you want to continue?",
                                          FIRST_BUTTON);
    vCommand(cDevice, 35, 0, 1, 0, 1);
    // The message that set the band now serves as the query: its parameter and index choose the
    // band, and the answer comes back in m_lValue2.
    EXPECT_EQ(cGEQ.cGetParameter(cBand).m_lValue2, 0);
    EXPECT_FALSE(cDevice.m_cMessageQueue.empty());
}

// Each case names the panel, window or alert its command must bring up, and whatever comes up must
// leave settings and queue alone.
TEST_F(CMokDeviceCommandsTest, TheFileCommandsOpenTheirPanelsAndACancelledPanelChangesNothing)
{
    using Types = std::vector<std::string>;
    // An empty type list or an empty alert means that this window must not appear, so each case
    // also rules out the windows it does not name.
    struct CFileCase
    {
        int32_t lCode;
        bool bShift;
        bool bLockedSettings;
        Types cOpenTypes;
        Types cSaveTypes;
        bool bLockedPresetWindow;
        std::string strAlert;
    };
    // Code 25 depends on two conditions. Without Shift it opens the save panel even when a
    // parameter is locked; with Shift it opens the locked preset window, unless a parameter is
    // already locked, in which case only the alert appears.
    const CFileCase acCases[] = {
        {24, false, false, {"mokpre", "moklpre", "ravpre", "pelmopre"}, {}, false, ""},
        {25, false, true, {}, {"mokpre"}, false, ""},
        {25, true, false, {}, {}, true, ""},
        {25, true, true, {}, {}, false, "Cannot re-lock a preset with locked parameters"},
        {28, false, false, {}, {"moklib"}, false, ""},
        {29, false, false, {"moklib", "ravlib"}, {}, false, ""},
    };
    CScriptedWindowServices& cWindow = m_cServices.cWindow();
    for (const CFileCase& cCase : acCases)
    {
        SCOPED_TRACE(testing::Message() << "code " << cCase.lCode << (cCase.bShift ? " with Shift" : ""));
        CMokDevice& cDevice = cAddMok();
        // One locked limiter is enough for the settings to count as having locked parameters. It
        // is set before the snapshot, so it is not taken for a change.
        if (cCase.bLockedSettings)
            cDevice.m_cProcObjs.m_acLimiter[2].vSetLockByte(0x80);
        const ByteVector vecBefore = vecSettings(cDevice);
        cWindow.m_bShiftKeyDown = cCase.bShift;
        // The window services are shared by all cases, and the checks read the last entry of each
        // list; leftovers would be taken for this case's windows.
        cWindow.m_cOpenPanels.clear();
        cWindow.m_cSavePanels.clear();
        cWindow.m_cAlerts.clear();
        if (!cCase.cOpenTypes.empty())
            cWindow.vAnswerOpenPanel(L"");
        if (!cCase.cSaveTypes.empty())
            cWindow.vAnswerSavePanel(L"");
        bool bWindowShown = false;
        // The reply notes that the window came up and returns a default answer. It may hold
        // bWindowShown by reference because it is called during vCommand, while the variable still
        // exists.
        if (cCase.bLockedPresetWindow)
            cWindow.vAnswerLockedPresetDialog(
                [&bWindowShown](CLockedPresetEditor&)
                {
                    bWindowShown = true;
                    return CLockedPresetAnswer();
                });
        vCommand(cDevice, cCase.lCode, 0, 0, 0, 1);
        // A panel that never opened reads as an empty list, which is what the cases without that
        // panel expect.
        EXPECT_EQ(cWindow.m_cOpenPanels.empty() ? Types() : cWindow.m_cOpenPanels.back().cFileTypes, cCase.cOpenTypes);
        EXPECT_EQ(cWindow.m_cSavePanels.empty() ? Types() : cWindow.m_cSavePanels.back().cFileTypes, cCase.cSaveTypes);
        EXPECT_EQ(bWindowShown, cCase.bLockedPresetWindow);
        EXPECT_EQ(cWindow.m_cAlerts.empty() ? std::string() : cWindow.m_cAlerts.back().strInformative, cCase.strAlert);
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
        EXPECT_EQ(vecSettings(cDevice), vecBefore);
    }
    cWindow.m_bShiftKeyDown = false;
}

// Sends the toggle twice and then picks two entries, one made from a real module record and one of
// plain text.
TEST_F(CMokDeviceCommandsTest, TheModuleLibraryViewTogglesOnTheMainPageAndAnEntryOpensTheAssignmentWindow)
{
    CMokDevice& cDevice = cAddMok();
    auto& cPanel = dynamic_cast<CMokControlPanel&>(*cDevice.pcGetControlPanel());
    for (const bool bShown : {true, false})
    {
        // Leaving the main page before each round shows that the command returns to it both when
        // it shows the view and when it hides it.
        cPanel.vSetPage(CMokControlPanel::PAGE_PRESETS);
        vCommand(cDevice, 39, 0, 0, 0, 1);
        EXPECT_EQ(cPanel.bIsLibraryViewShown(), bShown);
        EXPECT_EQ(cPanel.ulGetCurrentPage(), CMokControlPanel::PAGE_MAIN);
    }
    // A chosen entry closes the view; one that does not decode opens nothing.
    for (const auto& [strEntry, ulWindows] :
         {std::pair{strDataLine(ModuleSpec()), size_t{1}}, std::pair{std::string("not module data"), size_t{0}}})
    {
        // The previous entry closed the view, so it is opened again; otherwise the closing check
        // would pass without the command.
        cPanel.vSetLibraryViewShown(true);
        // Cleared for each entry, so the count covers this entry alone: one window for the module
        // record, none for the text.
        m_cServices.cWindow().m_cModuleAssignDialogs.clear();
        CControlMessage cEntry = cEdit(cDevice, -1, 0, 40, 0, 0, VALUE_STRING, 0);
        cEntry.m_strText = CXPString(strEntry);
        vDispatch(cEntry);
        m_cServices.cQueue().ulRunPending();
        EXPECT_EQ(m_cServices.cWindow().m_cModuleAssignDialogs.size(), ulWindows);
        EXPECT_FALSE(cPanel.bIsLibraryViewShown());
    }
}
