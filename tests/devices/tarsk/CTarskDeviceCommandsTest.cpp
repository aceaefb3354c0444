/*
 * Sends device commands to a Tarsk device and checks the messages they queue and what they change
 * in the device's copy or its panel. Most commands are rows of a table: a row gives the command's
 * code and arguments, an optional question to answer, a setup step, the expected messages and a
 * final check. One test walks the table with a fresh device for each row. The others cover what
 * needs several commands in order or a different answer: cancelled questions, the network edit, a
 * store during bypass, and the information text. Commands go through the dispatcher, and pending
 * work is run before anything is checked.
 */
#include "controls/CMokPresetControl.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommandCases.h"
#include "devices/tarsk/TarskDeviceFixture.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <functional>
#include <optional>

namespace
{
// The memory information and the ten sections of a settings set, as the device sends them.
std::vector<CQueued> cSettingsSet(const CTarskDevice& cDevice, uint32_t ulPreset)
{
    std::vector<CQueued> cMessages;
    // The order counts, because the queue is compared as a list: section 125, the memory
    // information, goes first and sections 0 to 9 follow.
    for (const uint32_t ulSection : {125u, 0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u})
    {
        const std::unique_ptr<CCommsMessage> pcMessage = cDevice.pcBuildPresetDataMessage(ulPreset, ulSection);
        cMessages.push_back(
            {pcMessage->m_ulMessageID,
             ByteVector(pcMessage->pchGetPayload(), pcMessage->pchGetPayload() + pcMessage->m_ulPayloadLength)});
    }
    return cMessages;
}

// The 197-byte channel-name message of default names with one renamed output.
ByteVector vecChannelNames(uint32_t ulRenamed, std::string_view strName)
{
    CByteBuilder cBuilder;
    // The length word counts what follows it, 16 names of 12 bytes and the closing zero byte: 16 *
    // 12 + 1 = 193, or 197 with the word itself.
    cBuilder.cAddInt32(193);
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        cBuilder.cAddBytes(
            vecField(ulOutput == ulRenamed ? std::string(strName) : "Output " + std::to_string(ulOutput + 1), 12));
    return cBuilder.cAddByte(0);
}

// By default an output is linked to itself alone: output 0 holds 1, output 4 holds 16 and output
// 15 holds 0x8000, each in a word of its own.
ByteVector vecDefaultLinks()
{
    CByteBuilder cBuilder;
    for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
        cBuilder.cAddInt32(1 << ulOutput);
    return cBuilder;
}

using CCommandCase = CDeviceCommandCase<CTarskDevice, CTarskControlPanel>;

// Writes the state directly instead of sending a store, so nothing is queued. Preset indexes count
// from 0, so index 3 is the one named "Preset 4".
void vStorePreset3(CTarskDevice& cDevice)
{
    cDevice.m_abPresetValid[3] = 1;
    cDevice.m_ulSelectedPreset = 3;
}

std::vector<CCommandCase> cCases()
{
    std::vector<CCommandCase> cCases;
    // For these codes the code is the page number itself. Code 2 is left out because it also picks
    // an output, and it has the next case to itself.
    for (const int32_t lPage : {0, 1, 3, 4, 5, 6})
        cCases.push_back({"page tab", lPage, 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                          [lPage](CTarskDevice&, CTarskControlPanel& cPanel)
                          { EXPECT_EQ(cPanel.ulGetCurrentPage(), static_cast<uint32_t>(lPage)); }});
    // The output comes from the sub-index, here 9, while code 7 below takes its channel from the
    // object number.
    cCases.push_back({"EQ page of an output", 2, 0, 1, 9, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CTarskDevice&, CTarskControlPanel& cPanel)
                      {
                          EXPECT_EQ(cPanel.ulGetSelectedChannel(), 9u);
                          EXPECT_EQ(cPanel.ulGetCurrentPage(), CTarskControlPanel::PAGE_EQ);
                      }});
    cCases.push_back({"select channel", 7, 12, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CTarskDevice&, CTarskControlPanel& cPanel)
                      { EXPECT_EQ(cPanel.ulGetSelectedChannel(), 12u); }});
    // The copy and the message have different limits. A name of 50 characters stays whole in the
    // copy, but the message's 50-byte field carries just the first 49 of them.
    cCases.push_back(
        {"device name of 50 stays whole", 8, 0, 0, 0, 0, "01234567890123456789012345678901234567890123456789", nullptr,
         nullptr,
         [](CTarskDevice&)
         {
             return std::vector<CQueued>{
                 {SET_DEVICE_NAME, CByteBuilder().cAddInt32(50).cAddBytes(
                                       vecField("0123456789012345678901234567890123456789012345678", 50))}};
         },
         [](CTarskDevice& cDevice, CTarskControlPanel&) { EXPECT_EQ(cDevice.m_strName.strGetString().size(), 50u); }});
    // One character more and the copy is cut as well, to 49 and not to 50, so both names give the
    // same message.
    cCases.push_back(
        {"device name of 51 becomes 49", 8, 0, 0, 0, 0, "012345678901234567890123456789012345678901234567890", nullptr,
         nullptr,
         [](CTarskDevice&)
         {
             return std::vector<CQueued>{
                 {SET_DEVICE_NAME, CByteBuilder().cAddInt32(50).cAddBytes(
                                       vecField("0123456789012345678901234567890123456789012345678", 50))}};
         },
         [](CTarskDevice& cDevice, CTarskControlPanel&) { EXPECT_EQ(cDevice.m_strName.strGetString().size(), 49u); }});
    cCases.push_back({"identify", 10, 0, 0, 0, 1, nullptr, nullptr, nullptr, [](CTarskDevice&) {
                          return std::vector<CQueued>{{FLASH_ID, vecWords({0})}};
                      }});
    cCases.push_back({"store over a stored preset asks first", 11, 0, 0, 0, 1, nullptr,
                      "This will overwrite the currently stored preset. Continue?", vStorePreset3,
                      [](CTarskDevice&)
                      {
                          CByteBuilder cStore;
                          // The length word covers the rest of the message: 64 bytes of preset
                          // name, 16 * 12 = 192 of output names, 3 * 64 = 192 of links and the
                          // closing byte make 449.
                          cStore.cAddInt32(3).cAddInt32(449).cAddBytes(vecField("Preset 4", 64));
                          for (uint32_t ulOutput = 0; ulOutput < 16; ++ulOutput)
                              cStore.cAddBytes(vecField("Output " + std::to_string(ulOutput + 1), 12));
                          for (uint32_t ulArray = 0; ulArray < 3; ++ulArray)
                              cStore.cAddBytes(vecDefaultLinks());
                          return std::vector<CQueued>{{STORE_PRESET, cStore.cAddByte(0)}};
                      },
                      [](CTarskDevice& cDevice, CTarskControlPanel&)
                      { EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 4); }});
    cCases.push_back({"recall the selected preset", 12, 0, 0, 0, 1, nullptr, nullptr, vStorePreset3,
                      [](CTarskDevice&) {
                          return std::vector<CQueued>{{RECALL_PRESET, vecWords({3})}};
                      },
                      [](CTarskDevice& cDevice, CTarskControlPanel&)
                      {
                          EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 4);
                          // Recall flags 0: every output muted in the copy, no mute sent.
                          EXPECT_EQ(lBlockValue(cDevice.m_cProcObjs.m_acOutputGain[15], 1), 1);
                      }});
    // The message carries the index counted from 0, as store and recall do.
    cCases.push_back({"delete asks first", 13, 0, 0, 0, 1, nullptr,
                      "This will permanently delete the currently selected preset. Continue?", vStorePreset3,
                      [](CTarskDevice&) {
                          return std::vector<CQueued>{{DELETE_PRESET, vecWords({3})}};
                      },
                      [](CTarskDevice& cDevice, CTarskControlPanel&) { EXPECT_FALSE(cDevice.bIsPresetValid(3)); }});
    // The shared cases for code 14 are given the same setup, so that there is a stored preset
    // selected to rename.
    vAddBeginRenameCases(cCases, 14, vStorePreset3);
    cCases.push_back(
        {"rename a preset", 15, 0, 3, 0, 0, "Evening", nullptr, vStorePreset3,
         [](CTarskDevice&)
         {
             return std::vector<CQueued>{
                 {SET_PRESET_NAME, CByteBuilder().cAddInt32(3).cAddInt32(64).cAddBytes(vecField("Evening", 64))}};
         },
         [](CTarskDevice& cDevice, CTarskControlPanel&)
         { EXPECT_EQ(cDevice.strGetPresetName(3), CXPString("Evening")); }});
    // The row is taken from the value and not from the index. The index must be 30: with 29, in
    // the next case, the selection stays at 0.
    cCases.push_back({"select a preset row", 16, 0, 30, 0, 7, nullptr, nullptr, nullptr, nullptr,
                      [](CTarskDevice& cDevice, CTarskControlPanel&) { EXPECT_EQ(cDevice.m_ulSelectedPreset, 7u); }});
    cCases.push_back({"another index selects nothing", 16, 0, 29, 0, 7, nullptr, nullptr, nullptr, nullptr,
                      [](CTarskDevice& cDevice, CTarskControlPanel&) { EXPECT_EQ(cDevice.m_ulSelectedPreset, 0u); }});
    // The sub-index names the bit in the flags word. Option 2 gives 1 << 2 = 4 with a value of 0,
    // and option 4 below gives 1 << 4 = 16 with a value of 1, so the bit ends up set in both
    // cases.
    cCases.push_back({"untick recall option 2", 17, 0, 3, 2, 0, nullptr, nullptr, vStorePreset3, [](CTarskDevice&) {
                          return std::vector<CQueued>{{SET_PRESET_RECALL_FLAGS, vecWords({3, 4})}};
                      }});
    cCases.push_back({"tick recall option 4", 17, 0, 3, 4, 1, nullptr, nullptr, vStorePreset3, [](CTarskDevice&) {
                          return std::vector<CQueued>{{SET_PRESET_RECALL_FLAGS, vecWords({3, 16})}};
                      }});
    // A name field has 12 bytes, one of them for the closing zero, so 11 characters are kept and
    // the space after "Left" is the last. A name edit queues the links too, after the names.
    cCases.push_back({"output name of 14 keeps 11", 19, 4, 0, 0, 0, "Stage Left 12", nullptr, nullptr,
                      [](CTarskDevice&)
                      {
                          return std::vector<CQueued>{{SET_CHANNEL_NAMES, vecChannelNames(4, "Stage Left ")},
                                                      {SET_LINKS, vecDefaultLinks()}};
                      },
                      [](CTarskDevice& cDevice, CTarskControlPanel&)
                      { EXPECT_EQ(cDevice.strGetChannelName(4), CXPString("Stage Left ")); }});
    // The expected set is built from the device after the command has run, so it holds the reset
    // values. The check on the gains then shows that these include the mutes.
    cCases.push_back({"reset asks, mutes and sends everything", 24, 0, 0, 0, 1, nullptr,
                      "This will reset the current settings and mute the device. Continue?", nullptr,
                      [](CTarskDevice& cDevice) { return cSettingsSet(cDevice, 0); },
                      [](CTarskDevice& cDevice, CTarskControlPanel&)
                      {
                          for (const CGainObj& cGain : cDevice.m_cProcObjs.m_acOutputGain)
                              EXPECT_EQ(lBlockValue(cGain, 1), 1);
                      }});
    // The index is the bit number, so 5 gives 1 << 5 = 0x20.
    cCases.push_back({"AES bit 5 on", 25, 0, 5, 0, 1, nullptr, nullptr, nullptr, [](CTarskDevice&) {
                          return std::vector<CQueued>{{SET_AES_SETUP, vecWords({0x20})}};
                      }});
    cCases.push_back({"show global EQ", 31, 0, 0, 0, 1, nullptr, nullptr, nullptr, nullptr,
                      [](CTarskDevice&, CTarskControlPanel& cPanel) { EXPECT_TRUE(cPanel.bIsShowingGlobalEQ()); }});
    // A mode byte holds the mode in its low three bits and a preset above them. The index picks
    // the byte: byte 2 goes from 5 << 3 | 1 = 41 to 5 << 3 | 3 = 43, and the preset 5 stays.
    cCases.push_back({"contact mode 3 keeps the contact's preset", 34, 0, 2, 0, 3, nullptr, nullptr,
                      [](CTarskDevice& cDevice) { cDevice.m_cDeviceInfo.aucModeBytes[2] = 5 << 3 | 1; },
                      [](CTarskDevice&) {
                          return std::vector<CQueued>{{SET_MODE_BYTES, ByteVector{0, 0, 5 << 3 | 3, 0}}};
                      }});
    // Mode 1 clears the preset bits, so 43 becomes 1 and not 41.
    cCases.push_back({"contact mode 1 drops it", 34, 0, 2, 0, 1, nullptr, nullptr,
                      [](CTarskDevice& cDevice) { cDevice.m_cDeviceInfo.aucModeBytes[2] = 5 << 3 | 3; },
                      [](CTarskDevice&) {
                          return std::vector<CQueued>{{SET_MODE_BYTES, ByteVector{0, 0, 1, 0}}};
                      }});
    // The other way round, a new preset leaves the mode alone: byte 1 goes from 4 to 9 << 3 | 4 =
    // 76.
    cCases.push_back({"contact preset", 38, 0, 1, 0, 9, nullptr, nullptr,
                      [](CTarskDevice& cDevice) { cDevice.m_cDeviceInfo.aucModeBytes[1] = 4; },
                      [](CTarskDevice&) {
                          return std::vector<CQueued>{{SET_MODE_BYTES, ByteVector{0, 9 << 3 | 4, 0, 0}}};
                      }});
    // Code 37 takes the preset from the index, while code 12 recalls the selected one.
    cCases.push_back(
        {"recall preset 4 of the locked page", 37, 0, 3, 0, 1, nullptr, nullptr, vStorePreset3, [](CTarskDevice&) {
             return std::vector<CQueued>{{RECALL_PRESET, vecWords({3})}};
         }});
    cCases.push_back(
        {"network edit starts from the unit's address", 41, 0, 0, 0, 1, nullptr, nullptr,
         [](CTarskDevice& cDevice) { cDevice.m_strIPAddress = "192.168.1.20"; }, nullptr,
         [](CTarskDevice& cDevice, CTarskControlPanel& cPanel)
         {
             // The address text is split into four bytes in reading order. Opening the edit queues
             // nothing, as the case names no message.
             const uint8_t* pchIP = cDevice.m_cNetworkEdit.aucStaticIP;
             EXPECT_EQ((std::vector<int>{pchIP[0], pchIP[1], pchIP[2], pchIP[3]}), (std::vector<int>{192, 168, 1, 20}));
             EXPECT_EQ(cDevice.m_cNetworkEdit.ucPrefixLength, 16);
             EXPECT_EQ(cPanel.ulGetCurrentPage(), CTarskControlPanel::PAGE_SYSTEM);
         }});
    cCases.push_back({"force flat resets the output's EQ", 33, 0, 5, 0, 1, nullptr,
                      "This will reset all PEQ to default settings. Are you sure you want to continue?", nullptr,
                      [](CTarskDevice& cDevice)
                      {
                          std::vector<CQueued> cSet = cSettingsSet(cDevice, 0);
                          // The set has eleven messages, so the last four are sections 6 to 9, and
                          // no others may be queued. They too are built after the command and hold
                          // the flat values.
                          return std::vector<CQueued>(cSet.end() - 4, cSet.end());
                      }});
    // With neither messages nor a check given, the test demands an empty queue and unchanged
    // settings.
    for (const int32_t lNothing : {18, 21, 29, 32, 35})
        cCases.push_back({"changes nothing", lNothing});
    return cCases;
}

class CTarskDeviceCommandsTest : public CTarskDeviceFixture
{
protected:
    void SetUp() override { vGoOnline(); }

    void vCommand(CTarskDevice& cDevice, int32_t lCode, int32_t lObject, int32_t lIndex, int32_t lSubIndex,
                  int32_t lKind, int32_t lValue, const char* pchText = nullptr)
    {
        // A device command has channel -1 and carries its code in the parameter's place.
        CControlMessage cCommand = cEdit(cDevice, -1, lObject, lCode, lIndex, lSubIndex, lKind, lValue);
        if (pchText != nullptr)
        {
            // A text replaces the kind passed in, so the table can pass VALUE_FLAG for every row.
            cCommand.m_lValueKind = VALUE_STRING;
            cCommand.m_strText = CXPString(pchText);
        }
        vDispatch(cCommand);
        // Work the command has posted to the queue runs here, so callers can check the result
        // straight away.
        m_cServices.cQueue().ulRunPending();
    }
};
} // namespace

TEST_F(CTarskDeviceCommandsTest, EachDeviceCommandQueuesItsMessageAndChangesTheCopyOrThePanel)
{
    for (const CCommandCase& cCase : cCases())
    {
        SCOPED_TRACE(testing::Message() << "code " << cCase.lCode << ": " << cCase.pchName);
        // Each case gets its own device, so that a queue, preset or mode left by one case can't
        // reach the next.
        CTarskDevice& cDevice = cAddTarsk();
        // The cast to a reference throws if the device has another kind of panel, so a wrong type
        // can't go unseen.
        auto& cPanel = dynamic_cast<CTarskControlPanel&>(*cDevice.pcGetControlPanel());
        cPanel.vSetPage(CTarskControlPanel::PAGE_MATRIX);
        if (cCase.fnBefore)
            cCase.fnBefore(cDevice);
        // Taken after the setup step, so that what the setup changed isn't counted as the
        // command's doing.
        const ByteVector vecBefore = vecSettings(cDevice);
        // The answer has to be ready before the command is sent, because the question comes up
        // while the command runs.
        if (cCase.pchQuestion != nullptr)
            m_cServices.cWindow().vAnswerQuestion(cCase.pchQuestion, FIRST_BUTTON);
        vCommand(cDevice, cCase.lCode, cCase.lObject, cCase.lIndex, cCase.lSubIndex, VALUE_FLAG, cCase.lValue,
                 cCase.pchText);
        // A row without expected messages requires an empty queue. The function is called after
        // the command, so it sees the device as the command left it.
        EXPECT_EQ(vecQueuedMessages(cDevice), cCase.fnQueued ? cCase.fnQueued(cDevice) : std::vector<CQueued>{});
        if (cCase.fnCheck)
        {
            cCase.fnCheck(cDevice, cPanel);
        }
        else if (!cCase.fnQueued)
        {
            // A row that expects messages but has no check is judged by its queue alone. The
            // settings are compared just for rows that have neither.
            EXPECT_EQ(vecSettings(cDevice), vecBefore);
        }
    }
}

TEST_F(CTarskDeviceCommandsTest, CancelledConfirmationsAndEmptyPresetsChangeAndSendNothing)
{
    for (const auto& [lCode, pchQuestion] : std::vector<std::pair<int32_t, const char*>>{
             {11, "This will overwrite the currently stored preset. Continue?"},
             {13, "This will permanently delete the currently selected preset. Continue?"},
             {24, "This will reset the current settings and mute the device. Continue?"},
             {33, "This will reset all PEQ to default settings. Are you sure you want to continue?"}})
    {
        CTarskDevice& cDevice = cAddTarsk();
        // Store and delete ask only about a preset that is already stored, so one is set up and
        // selected for all four codes.
        vStorePreset3(cDevice);
        const ByteVector vecBefore = vecSettings(cDevice);
        // The second button is the one that cancels.
        m_cServices.cWindow().vAnswerQuestion(pchQuestion, FIRST_BUTTON + 1);
        vCommand(cDevice, lCode, 0, 5, 0, VALUE_FLAG, 1);
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty()) << lCode;
        EXPECT_EQ(vecSettings(cDevice), vecBefore) << lCode;
        EXPECT_TRUE(cDevice.bIsPresetValid(3));
    }
    // Recall and delete of an empty preset do nothing and ask nothing; a store into it asks nothing.
    CTarskDevice& cDevice = cAddTarsk();
    // Codes 12 and 13 act on the selected preset, which is 0 on a new device, and 37 acts on index
    // 8. Both are empty.
    for (const int32_t lCode : {12, 13, 37})
        vCommand(cDevice, lCode, 0, 8, 0, VALUE_FLAG, 1);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    vCommand(cDevice, 11, 0, 0, 0, VALUE_FLAG, 1);
    EXPECT_TRUE(cDevice.bIsPresetValid(0));
    // Index 0 is kept as current preset 1.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 1);
}

TEST_F(CTarskDeviceCommandsTest, TheNetworkEditIsSentOnlyOnApplyAndRefusesATakenAddress)
{
    CTarskDevice& cDevice = cAddTarsk();
    cDevice.m_strIPAddress = "10.0.0.7";
    // The address fields take edits only from a connected unit.
    cDevice.m_bOnline = true;
    CTarskDevice& cOther = cAddTarsk();
    // This second device holds the address that the first apply tries to take.
    cOther.m_strIPAddress = "10.0.0.9";
    vCommand(cDevice, 41, 0, 0, 0, VALUE_FLAG, 1);
    vCommand(cDevice, 43, 0, 0, 0, VALUE_FLAG, 0);
    // The address is one word with its first part in the top byte: 0x0A000009 is 10.0.0.9.
    vCommand(cDevice, 42, 0, 0, 0, VALUE_IP_ADDRESS, static_cast<int32_t>(0x0A000009));
    vCommand(cDevice, 44, 0, 0, 0, 9, 24);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    vCommand(cDevice, 45, 0, 0, 0, VALUE_FLAG, 1);
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
              "This IP is already taken by a connected device. \nPlease enter a unique IP");
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    // A refused apply must leave the device's own settings alone, besides sending nothing.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucIPMode, 0);

    vCommand(cDevice, 42, 0, 0, 0, VALUE_IP_ADDRESS, static_cast<int32_t>(0x0A000063));
    vCommand(cDevice, 45, 0, 0, 0, VALUE_FLAG, 2);
    // The first byte is 1 for a static address, although code 43 chose it with a value of 0. Then
    // come the four address bytes and the prefix.
    EXPECT_EQ(vecQueuedMessages(cDevice), (std::vector<CQueued>{{SET_IP_CONFIG, ByteVector{1, 10, 0, 0, 99, 24}}}));
    cDevice.m_cMessageQueue.clear();
    // DHCP sends a mode of 0 and no address.
    vCommand(cDevice, 43, 0, 0, 0, VALUE_FLAG, 1);
    vCommand(cDevice, 45, 0, 0, 0, VALUE_FLAG, 3);
    EXPECT_EQ(vecQueuedMessages(cDevice), (std::vector<CQueued>{{SET_IP_CONFIG, ByteVector{0, 0, 0, 0, 0, 0}}}));
}

TEST_F(CTarskDeviceCommandsTest, AStoreWhileBypassAllEQIsOnKeepsTheBandsTheSwitchBypassedActive)
{
    CTarskDevice& cDevice = cAddTarsk();
    CFilterObj& cBand2 = cDevice.m_cProcObjs.m_acEQ[6][2];
    // Band 2 is bypassed by itself before the switch goes on, so the device has one band whose
    // bypass must survive and fifteen whose bypass comes from the switch alone.
    cBand2.pcSetParameter(cEdit(cDevice, 6, 3, 5, 2, 0, VALUE_FLAG, 1), false);
    vDispatch(cEdit(cDevice, 6, -1, 32, 0, 0, VALUE_FLAG, 1));
    ASSERT_EQ(cDevice.m_aucOutputState[6], 1);
    cDevice.vStorePreset(9);
    // Image 0 is the current settings, so preset 9 is image 10.
    const TarskProcObjs& cStored = cDevice.cGetImage(10);
    for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
        EXPECT_EQ(lBlockValue(cStored.m_acEQ[6][ulBand], 5), ulBand == 2 ? 1 : 0) << ulBand;
    // The store takes the switch's bypass out of the stored image alone. In the current settings
    // band 5 stays bypassed and the switch stays on.
    EXPECT_EQ(lBlockValue(cDevice.m_cProcObjs.m_acEQ[6][5], 5), 1);
    EXPECT_EQ(cDevice.m_aucOutputState[6], 1);
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[9].ulRecallFlags, 0u);
    EXPECT_EQ(cDevice.strGetPresetName(9), CXPString("Preset 10"));
    EXPECT_FALSE(cDevice.bIsPresetValid(30));
    EXPECT_EQ(cDevice.strGetPresetName(30), CXPString());
}

TEST_F(CTarskDeviceCommandsTest, TheInformationTextNamesSerialMacRateFirmwareAndErrors)
{
    CTarskDevice& cDevice = cAddTarsk();
    const uint8_t aucMAC[6] = {0, 26, 43, 60, 77, 255};
    std::memcpy(cDevice.m_cDeviceInfo.ucMAC, aucMAC, 6);
    cDevice.m_cDeviceInfo.ulFirmwareVersion = 100170;
    cDevice.m_ulMeterStatus = 12;
    // The text opens with an empty line because there is no serial number to show. The MAC address
    // is given in decimal and in hexadecimal, so 26 appears again as 1A, and the error count comes
    // from the meter status.
    EXPECT_EQ(cDevice.strGetDeviceInfoText().strGetString(),
              "\nMAC : 0:26:43:60:77:255 / 00:1A:2B:3C:4D:FF\nSample Rate : 96000\nFirmware Version : 0.1.0.170\n"
              "Message Error Count : 12\n");
    // 0xFFFFFFFF means no serial number and leaves its line empty. 4000000000 is above the signed
    // 32-bit limit of 2147483647 and would come out negative if it were printed as signed.
    for (const uint32_t ulSerial : {0xFFFFFFFFu, 4000000000u})
    {
        std::memcpy(cDevice.m_cDeviceStatus.data() + 72, &ulSerial, 4);
        const std::string strText = cDevice.strGetDeviceInfoText().strGetString();
        EXPECT_EQ(strText.substr(0, strText.find('\n') + 1),
                  ulSerial == 4000000000u ? "Serial Number : 4000000000\n" : "\n");
    }
}
