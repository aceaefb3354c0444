/*
 * Runs the Rav device's panel commands and checks what each one changes, queues for the unit and
 * reads back. A table gives each command its code, input, starting state and expected outcome, and
 * one test drives the whole table with a fresh device per row. Expected messages are built after
 * the command has run, so those that depend on the settings describe the state it left behind. The
 * remaining tests cover a restricted panel and commands that must leave settings and queue alone:
 * cancelled questions, empty preset slots and absent outputs.
 */
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommandCases.h"
#include "devices/rav/RavDeviceFixture.h"
#include "panels/rav/CRavControlPanel.h"

#include <functional>
#include <optional>

namespace
{
using CCommandCase = CDeviceCommandCase<CRavDevice, CRavControlPanel>;

class CRavDeviceCommandsTest : public CRavDeviceFixture
{
protected:
    void SetUp() override { vGoOnline(); }
};

// A settings section of the current settings as the device sends it.
CQueued cSection(const CRavDevice& cDevice, uint32_t ulSection)
{
    // Set 0 is the current settings. The payload is copied into the result because the message is
    // destroyed when this function returns.
    const std::unique_ptr<CCommsMessage> pcMessage = cDevice.pcBuildPresetDataMessage(0, ulSection);
    return {pcMessage->m_ulMessageID,
            ByteVector(pcMessage->pchGetPayload(), pcMessage->pchGetPayload() + pcMessage->m_ulPayloadLength)};
}

// Marks the first slot as stored so that recall, delete, rename and the recall flags act on it; on
// an empty slot those four commands do nothing. The slot's record itself is left as it was.
void vStoreSlot0(CRavDevice& cDevice)
{
    cDevice.m_abPresetStored[0] = 1;
}

// Builds the command table. A row without a queue function demands an empty queue, and a row with
// neither a queue nor a check function also demands unchanged settings. The last two members are
// the expected read-back, first as a number and then as text; std::nullopt skips the number to
// reach the text. A code may appear in more than one row, because the other arguments can change
// what the command does.
std::vector<CCommandCase> cCases()
{
    std::vector<CCommandCase> cCases;
    // The panel is first moved to a different page, so that ending on lPage proves the command did
    // it: page 3 starts from page 4, the others start from page 3.
    for (int32_t lPage = 0; lPage <= 5; ++lPage)
        cCases.push_back(
            {"page tab", lPage, 0, 0, 0, 1, nullptr, nullptr,
             [lPage](CRavDevice& cDevice)
             { dynamic_cast<CRavControlPanel&>(*cDevice.pcGetControlPanel()).vSetPage(lPage == 3 ? 4 : 3); },
             nullptr,
             [lPage](CRavDevice&, CRavControlPanel& cPanel)
             { EXPECT_EQ(cPanel.ulGetCurrentPage(), static_cast<uint32_t>(lPage)); },
             1});
    // Code 1 is also a page tab, but with these arguments it selects channel 6 as well as opening
    // the EQ page.
    cCases.push_back({"EQ thumbnail of a channel", 1, 0, 1, 6, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CRavDevice&, CRavControlPanel& cPanel)
                      {
                          EXPECT_EQ(cPanel.ulGetSelectedChannel(), 6u);
                          EXPECT_EQ(cPanel.ulGetCurrentPage(), CRavControlPanel::PAGE_EQ);
                      },
                      1});
    cCases.push_back({"channel select", 6, 7, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CRavDevice&, CRavControlPanel& cPanel) { EXPECT_EQ(cPanel.ulGetSelectedChannel(), 7u); }, 1});
    // The 55 characters typed are cut to 49, and the terminating zero makes up the 50 bytes that
    // the leading length word announces. The control must read back the cut text, not the typed
    // one.
    cCases.push_back({"device name, cut to 49", 7, 0, 0, 0, 0,
                      "0123456789012345678901234567890123456789012345678901234", nullptr, nullptr,
                      [](CRavDevice&)
                      {
                          return std::vector<CQueued>{
                              {SET_DEVICE_NAME, CByteBuilder()
                                                    .cAddInt32(50)
                                                    .cAddChars("0123456789012345678901234567890123456789012345678")
                                                    .cAddByte(0)}};
                      },
                      nullptr, std::nullopt, "0123456789012345678901234567890123456789012345678"});
    for (const int32_t lView : {8, 9, 29})
        cCases.push_back({"main page view", lView, 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                          [lView](CRavDevice&, CRavControlPanel& cPanel)
                          {
                              EXPECT_EQ(cPanel.ulGetMainPageView(), static_cast<uint32_t>(lView));
                              EXPECT_EQ(cPanel.ulGetCurrentPage(), CRavControlPanel::PAGE_MAIN);
                          }});
    cCases.push_back({"identify", 11, 0, 0, 0, 1, nullptr, nullptr, nullptr, [](CRavDevice&) {
                          return std::vector<CQueued>{{FLASH_ID, vecWords({0})}};
                      }});
    cCases.push_back({"store on an empty slot asks nothing", 12, 0, 0, 0, 1, nullptr, nullptr, nullptr,
                      [](CRavDevice& cDevice)
                      {
                          // The second word is the length of what follows it: 64 bytes of preset
                          // name (8 characters and 56 zeros), 12 channel names of 12 bytes, 12
                          // link masks and one closing byte, so 64 + 144 + 12 + 1 = 221.
                          CByteBuilder cRecord;
                          cRecord.cAddInt32(0).cAddInt32(221).cAddChars("Preset 1").cAddRepeated(56, 0);
                          for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
                              cRecord.cAddBytes(ByteVector(cDevice.m_cMemoryInfo.ucChannelNames[ulChannel],
                                                           cDevice.m_cMemoryInfo.ucChannelNames[ulChannel] + 12));
                          // The mask of an unlinked channel holds just its own bit. The bits start
                          // again at 1 for the outputs: four masks for the inputs, then eight for
                          // the outputs.
                          cRecord.cAddBytes({1, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}).cAddByte(0);
                          return std::vector<CQueued>{{STORE_PRESET, cRecord}};
                      },
                      [](CRavDevice& cDevice, CRavControlPanel&)
                      {
                          EXPECT_EQ(cDevice.m_abPresetStored[0], 1);
                          // ucCurrentPreset counts from 1 while the slot word in the messages
                          // counts from 0, so slot 0 shows here as preset 1.
                          EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 1);
                      }});
    cCases.push_back({"recall", 13, 0, 0, 0, 1, nullptr, nullptr, vStoreSlot0,
                      [](CRavDevice&) {
                          return std::vector<CQueued>{{RECALL_PRESET, vecWords({0})}};
                      },
                      [](CRavDevice& cDevice, CRavControlPanel&)
                      { EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 1); }});
    cCases.push_back({"delete", 14, 0, 0, 0, 1, nullptr,
                      "This will permanently delete the currently selected preset. Continue?", vStoreSlot0,
                      [](CRavDevice&) {
                          return std::vector<CQueued>{{DELETE_PRESET, vecWords({0})}};
                      },
                      [](CRavDevice& cDevice, CRavControlPanel&) { EXPECT_EQ(cDevice.m_abPresetStored[0], 0); }});
    cCases.push_back(
        {"preset renamed", 16, 0, 0, 0, 0, "Hall", nullptr, vStoreSlot0,
         [](CRavDevice&)
         {
             // The name goes out as a fixed field of 64 bytes, which the second word states: 4
             // characters and 60 zeros. Another name in this row needs a matching number of zeros.
             return std::vector<CQueued>{
                 {SET_PRESET_NAME, CByteBuilder().cAddInt32(0).cAddInt32(64).cAddChars("Hall").cAddRepeated(60, 0)}};
         },
         [](CRavDevice& cDevice, CRavControlPanel&) { EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[0].ucName, "Hall"); }});
    cCases.push_back({"preset list selection", 17, 0, 30, 0, 4, nullptr, nullptr, nullptr, nullptr,
                      [](CRavDevice& cDevice, CRavControlPanel&) { EXPECT_EQ(cDevice.m_ulSelectedPreset, 4u); }, 4});
    // Value 30 falls outside the list, so the selection must be row 0 afterwards and read back as
    // 0 instead of 30.
    cCases.push_back({"preset list selection beyond the rows", 17, 0, 30, 0, 30, nullptr, nullptr, nullptr, nullptr,
                      [](CRavDevice& cDevice, CRavControlPanel&) { EXPECT_EQ(cDevice.m_ulSelectedPreset, 0u); }, 0});
    cCases.push_back({"recall outputs unticked", 18, 0, 0, 3, 0, nullptr, nullptr, vStoreSlot0,
                      [](CRavDevice&) {
                          // The first word is the slot. The second is a mask in which unticking
                          // sets the bit: position 3 gives 1 << 3 = 8.
                          return std::vector<CQueued>{{SET_PRESET_RECALL_FLAGS, vecWords({0, 8})}};
                      },
                      nullptr, 0});
    cCases.push_back({"switch sample rate", 19, 0, 0, 0, 1, nullptr,
                      "This will halt the device and it will need rebooting for the sample rate change to take "
                      "effect. Continue?",
                      nullptr,
                      [](CRavDevice&) {
                          return std::vector<CQueued>{{SET_SAMPLE_RATE, vecWords({48000})}};
                      },
                      [](CRavDevice& cDevice, CRavControlPanel& cPanel)
                      {
                          // The device and the panel each report a rate, and both must follow the
                          // confirmed switch.
                          EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate, 48000u);
                          EXPECT_EQ(cPanel.ulGetSampleRate(), 48000u);
                      }});
    cCases.push_back({"channel name keeps 11 of 12", 20, 4, 0, 0, 0, "ABCDEFGHIJKLMN", nullptr, nullptr,
                      [](CRavDevice& cDevice)
                      {
                          CByteBuilder cNames;
                          // The length of 145 is 12 names of 12 bytes plus the closing zero. A
                          // name keeps 11 characters so that its last byte can hold the
                          // terminator. The link masks must follow as a second message, after the
                          // names.
                          cNames.cAddInt32(145);
                          for (uint32_t ulChannel = 0; ulChannel < 12; ++ulChannel)
                              cNames.cAddBytes(ByteVector(cDevice.m_cMemoryInfo.ucChannelNames[ulChannel],
                                                          cDevice.m_cMemoryInfo.ucChannelNames[ulChannel] + 12));
                          cNames.cAddByte(0);
                          return std::vector<CQueued>{{SET_CHANNEL_NAMES, cNames},
                                                      {SET_LINKS, ByteVector{1, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}}};
                      },
                      nullptr, std::nullopt, "ABCDEFGHIJK"});
    cCases.push_back({"routing wizard", 21, 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CRavDevice& cDevice, CRavControlPanel&) { EXPECT_FALSE(cDevice.m_bRoutingWizardActive); }});
    cCases.push_back({"reset current settings", 25, 0, 0, 0, 1, nullptr,
                      "This will reset the current settings and mute the device. Continue?",
                      [](CRavDevice& cDevice) { cDevice.m_cDeviceInfo.ucCurrentPreset = 3; },
                      [](CRavDevice& cDevice)
                      {
                          // The queue is compared in sequence, so the order counts: section 3 goes
                          // first, then 125, then 0 to 2.
                          return std::vector<CQueued>{cSection(cDevice, 3), cSection(cDevice, 125),
                                                      cSection(cDevice, 0), cSection(cDevice, 1), cSection(cDevice, 2)};
                      },
                      [](CRavDevice& cDevice, CRavControlPanel&)
                      {
                          EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
                          // Channel 11, the last output, stands as the sample for the muted
                          // device.
                          const CControlMessage cMute(
                              CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 11, 0, 1, 0, 0));
                          EXPECT_EQ(cDevice.cGetParameter(cMute).m_lValue, 1);
                      }});
    cCases.push_back({"input mode AES", 26, 0, 1, 0, 1, nullptr, nullptr, nullptr,
                      [](CRavDevice&) {
                          return std::vector<CQueued>{{SET_AES_SETUP, vecWords({2})}};
                      },
                      nullptr, 1});
    cCases.push_back({"show global EQ", 32, 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CRavDevice& cDevice, CRavControlPanel& cPanel)
                      {
                          EXPECT_TRUE(cDevice.m_bShowGlobalEQ);
                          EXPECT_TRUE(cPanel.bGetShowGlobalEQ());
                      },
                      1});
    cCases.push_back({"force flat of an output", 34, 0, 5, 0, 1, nullptr,
                      "This will reset all PEQ to default settings. Are you sure you want to continue?", nullptr,
                      [](CRavDevice& cDevice) {
                          return std::vector<CQueued>{cSection(cDevice, 1), cSection(cDevice, 2)};
                      },
                      nullptr, 0});
    // With neither a queue nor a check function, these rows demand that nothing is queued and that
    // the settings stay the same byte for byte.
    for (const int32_t lDisplayOnly : {22, 30, 33, 35})
        cCases.push_back({"changes nothing", lDisplayOnly});
    return cCases;
}
} // namespace

// Each row goes through the same steps: prepare, take a snapshot, answer the question in advance,
// dispatch, run the pending work, then compare. The snapshot follows fnBefore, so that the
// preparation does not count as a change made by the command.
TEST_F(CRavDeviceCommandsTest, EachDeviceCommandQueuesChangesAndReadsBackAsItsControlShows)
{
    for (const CCommandCase& cCase : cCases())
    {
        SCOPED_TRACE(testing::Message() << "code " << cCase.lCode << ": " << cCase.pchName);
        CRavDevice& cDevice = cAddRav();
        // The cast to a reference throws if the device's panel is of another type, so the test
        // stops there instead of running on with a wrong panel.
        auto& cPanel = dynamic_cast<CRavControlPanel&>(*cDevice.pcGetControlPanel());
        if (cCase.fnBefore)
            cCase.fnBefore(cDevice);
        const ByteVector vecBefore = vecSettings(cDevice);
        if (cCase.pchQuestion != nullptr)
            m_cServices.cWindow().vAnswerQuestion(cCase.pchQuestion, FIRST_BUTTON);
        // The command starts as a flag with the row's number; a row with text turns it into a
        // string below.
        CControlMessage cCommand =
            cEdit(cDevice, -1, cCase.lObject, cCase.lCode, cCase.lIndex, cCase.lSubIndex, VALUE_FLAG, cCase.lValue);
        if (cCase.pchText != nullptr)
        {
            cCommand.m_lValueKind = VALUE_STRING;
            cCommand.m_strText = CXPString(cCase.pchText);
        }
        vDispatch(cCommand);
        m_cServices.cQueue().ulRunPending();

        const std::vector<CQueued> cExpected = cCase.fnQueued ? cCase.fnQueued(cDevice) : std::vector<CQueued>{};
        EXPECT_EQ(vecQueuedMessages(cDevice), cExpected);
        if (cCase.fnCheck)
        {
            cCase.fnCheck(cDevice, cPanel);
        }
        else if (!cCase.fnQueued)
        {
            EXPECT_EQ(vecSettings(cDevice), vecBefore);
        }
        // The message that carried the edit also serves as the query, so the value is read from
        // the very control that was operated.
        const CControlMessage cRead = cDevice.cGetParameter(cCommand);
        // lReadBack is an optional, so this asks whether a value was given. A row that expects 0
        // is still compared.
        if (cCase.lReadBack)
        {
            EXPECT_EQ(cRead.m_lValue, *cCase.lReadBack);
        }
        if (cCase.pchReadBack != nullptr)
        {
            EXPECT_EQ(cRead.m_strText, CXPString(cCase.pchReadBack));
        }
        // No restriction is in force: every command is enabled and none is locked or read-only.
        EXPECT_TRUE(cDevice.bIsParameterEnabled(cCommand));
        EXPECT_FALSE(cDevice.bIsParameterLocked(cCommand));
        EXPECT_FALSE(cDevice.bIsParameterReadOnly(cCommand));
    }
}

// Bit 14 covers the EQ commands of the outputs: index 2, an input, stays enabled while index 6, an
// output, does not. Disabled is not the same as locked, which must still read false.
TEST_F(CRavDeviceCommandsTest, ARestrictedPanelDisablesTheEQCommandsOfItsGroupOnly)
{
    CRavDevice& cDevice = cAddRav();
    vRestrict(cDevice, 1u << 14);
    for (const int32_t lCode : {33, 34})
    {
        EXPECT_TRUE(cDevice.bIsParameterEnabled(cQuery(cDevice, -1, 0, lCode, 2)));
        EXPECT_FALSE(cDevice.bIsParameterEnabled(cQuery(cDevice, -1, 0, lCode, 6)));
        EXPECT_FALSE(cDevice.bIsParameterLocked(cQuery(cDevice, -1, 0, lCode, 6)));
    }
}

TEST_F(CRavDeviceCommandsTest, CancelledConfirmationsChangeAndSendNothing)
{
    for (const auto& [lCode, pchQuestion] : std::vector<std::pair<int32_t, const char*>>{
             {19, "This will halt the device and it will need rebooting for the sample rate change to take effect. "
                  "Continue?"},
             {25, "This will reset the current settings and mute the device. Continue?"},
             {34, "This will reset all PEQ to default settings. Are you sure you want to continue?"}})
    {
        CRavDevice& cDevice = cAddRav();
        const ByteVector vecBefore = vecSettings(cDevice);
        // The button after the first one cancels. The answer has to be in place before the
        // dispatch, because the question comes up while the command is being handled.
        m_cServices.cWindow().vAnswerQuestion(pchQuestion, FIRST_BUTTON + 1);
        vDispatch(cEdit(cDevice, -1, 0, lCode, 5, 0, VALUE_FLAG, 1));
        m_cServices.cQueue().ulRunPending();
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty()) << lCode;
        EXPECT_EQ(vecSettings(cDevice), vecBefore) << lCode;
        // The table's row for code 19 shows a confirmed switch setting this to 48000, so 96000
        // means that the cancel was honoured.
        EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate, 96000u);
    }
}

// All four commands run on one device and are judged together at the end. No answer is prepared
// for code 14, although it asks for confirmation once the slot is stored.
TEST_F(CRavDeviceCommandsTest, CommandsOnAnEmptyPresetSlotDoNothingAndAskNothing)
{
    CRavDevice& cDevice = cAddRav();
    const ByteVector vecBefore = vecSettings(cDevice);
    for (const int32_t lCode : {13, 14, 16, 18})
    {
        // Code 18 gets 0 because unticking is the edit that the table shows being sent. The text
        // for code 16 replaces the flag below.
        CControlMessage cCommand = cEdit(cDevice, -1, 0, lCode, 0, 0, VALUE_FLAG, lCode == 18 ? 0 : 1);
        if (lCode == 16)
        {
            cCommand.m_lValueKind = VALUE_STRING;
            cCommand.m_strText = CXPString("Name");
        }
        vDispatch(cCommand);
    }
    m_cServices.cQueue().ulRunPending();
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    EXPECT_EQ(vecSettings(cDevice), vecBefore);
    // An empty slot still has its default name, so a rename that slipped through would show here.
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[0].ucName, "Preset 1");
}

// Channels 0 to 3 are inputs, so six outputs end at channel 9, and 10 and 11 do not exist on this
// model. The loop tries them by four routes: channel gain, matrix gain, channel select and the EQ
// reset.
TEST_F(CRavDeviceCommandsTest, AModelWithSixOutputsIgnoresTheOutputsItLacks)
{
    CRavDevice& cDevice = cAddRav(RAV_6_OUTPUTS);
    const ByteVector vecBefore = vecSettings(cDevice);
    for (const int32_t lChannel : {10, 11})
    {
        vDispatch(cEdit(cDevice, lChannel, 0, 0, 0, 0, VALUE_GAIN, 0, -1000));
        vDispatch(cEdit(cDevice, lChannel, 1, 0, static_cast<int32_t>(cDevice.m_ulDeviceID), 0, VALUE_GAIN, 0, -1000));
        // A query for an absent channel is answered with a target of 0.
        EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, lChannel, 0, 0)).m_lTarget, 0);
        EXPECT_FALSE(cDevice.bIsParameterEnabled(cQuery(cDevice, lChannel, 0, 0)));
        vDispatch(cEdit(cDevice, -1, lChannel, 6, 0, 0, VALUE_FLAG, 1));
        vDispatch(cEdit(cDevice, -1, 0, 34, lChannel, 0, VALUE_FLAG, 1));
    }
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(vecSettings(cDevice), vecBefore);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    EXPECT_EQ(dynamic_cast<CRavControlPanel&>(*cDevice.pcGetControlPanel()).ulGetSelectedChannel(), 0u);
}
