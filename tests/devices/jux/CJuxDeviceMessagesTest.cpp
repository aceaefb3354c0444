/*
 * Feeds hand-built reply records into a CJuxDevice and checks what changes in its copy of the unit
 * and which requests it queues next. A test builds a payload from words, text or the bytes of a
 * struct, hands it to vDeliver, and then reads the device's fields or its m_cMessageQueue
 * directly. Queued messages stay until cleared, so the tests empty that queue between steps to see
 * only what the latest answer caused. The device's display name, alerts and meter events arrive
 * through the services' queue, which has to be run before they are checked. Records one byte short
 * recur as a case: they must leave the device as it was.
 */
#include "JuxDeviceFixture.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MemoryInfoFixture.h"
#include "panels/jux/CJuxControlPanel.h"

#include <any>
#include <cstring>

namespace
{
class CJuxDeviceMessagesTest : public CJuxDeviceFixture
{
protected:
    void SetUp() override { m_pcDevice = &cAddJux(); }

    // Calls the handler directly, with no connection involved, while holding the device's mutex as
    // the handler's caller. Code that already holds m_cMutex should leave its scope before calling
    // this, as the reconnect test does.
    void vDeliver(uint32_t ulMessageID, const ByteVector& vecPayload)
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        m_pcDevice->vHandleDeviceMessage(ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data());
    }

    // A meter's reading is the second value of its parameter, m_lValue2, not m_lValue, which the
    // delay check further down reads.
    int32_t lMeter(const CProcObj& cMeter) { return cMeter.cGetParameter(CControlMessage()).m_lValue2; }

    CJuxDevice* m_pcDevice = nullptr;
};

} // namespace

TEST_F(CJuxDeviceMessagesTest, TheDeviceInformationNamesTheDeviceAndACutRecordIsDropped)
{
    JuxDeviceInfo cInfo;
    std::strcpy(cInfo.szName, "Foyer");
    cInfo.ulFirmwareVersion = 200150;
    cInfo.aulNetworkOutConfig[3] = 0x20001;
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    // The answer is two words followed by the 132 bytes of the information, 140 bytes in all. The
    // cut record is therefore 139 bytes, and since the version is still 0 after it, nothing was
    // copied from the part that did arrive.
    const ByteVector vecAnswer =
        CByteBuilder().cAddInt32(501).cAddInt32(0).cAddBytes(ByteVector(pchInfo, pchInfo + 132));
    vDeliver(GET_DEVICE_INFO, ByteVector(vecAnswer.begin(), vecAnswer.end() - 1));
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ulFirmwareVersion, 0u);
    vDeliver(GET_DEVICE_INFO, vecAnswer);
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ulFirmwareVersion, 200150u);
    EXPECT_EQ(m_pcDevice->m_cDeviceInfo.aulNetworkOutConfig[3], 0x20001u);
    // The firmware version is there as soon as the handler returns, but the name is set by work
    // posted to the queue, so the queue has to run before the name can be compared.
    m_cServices.cQueue().bRunUntil([this] { return m_pcDevice->m_strName.strGetString() == "Foyer"; });
    EXPECT_EQ(m_pcDevice->m_strName.strGetString(), "Foyer");
}

TEST_F(CJuxDeviceMessagesTest, MeterWordsBecomeLevelsOfEveryMeterAndTheTailWordsAreOptional)
{
    // The full record is 50 words: 48 of levels, then the status word and the mute word. An input
    // has four words, so input 1 starts at word 4 and band 0 of input 3 is word 4 * 3 + 2 = 14.
    // Output levels do not lie in one row: outputs 8 and 9 are words 36 and 37, but output 15 is
    // word 47.
    ByteVector vecWords(200, 0);
    auto fnPut = [&vecWords](uint32_t ulWord, uint32_t ulValue) { std::memcpy(&vecWords[4 * ulWord], &ulValue, 4); };
    // Masked to 30 bits, 0xC0800000 is 0x00800000, the same value that reads 0 dB in word 5. The
    // two top bits are set here so that a handler that forgot the mask would give another level.
    fnPut(0, 0xC0800000); // input 0 level: only the low 30 bits count, 0 dB + 76
    fnPut(4, 0xFFFFFFFF); // input 1 level: silent
    fnPut(5, 0x800000);   // input 1 input meter: 0 dB
    fnPut(14, 0x1000000); // input 3 band 0: 0 dB
    fnPut(33, 0x1000000); // output 9 gain reduction: 0 dB
    fnPut(36, 0x800000);  // output 8 level: 0 dB - 76
    // A zero word is a case of its own. It gives -13847 exactly, while the offset of -76 that
    // output 8 gets would have made it -13923.
    fnPut(37, 0);         // output 9 level: nothing, the floor without the offset
    fnPut(47, 0x800000);  // output 15 level
    fnPut(48, 7);         // status word
    fnPut(49, 1);         // fire-alarm mute
    const JuxProcObjs& cImage = m_pcDevice->m_cProcObjs;
    // 192 bytes are just the 48 level words. The record is accepted, and the status stays 0
    // although word 48 of the source holds 7.
    vDeliver(METER_DATA, ByteVector(vecWords.begin(), vecWords.begin() + 192));
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[0]), 76);
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[1]), -13847 + 76);
    EXPECT_EQ(lMeter(cImage.m_acCompressorMeter[1]), 0);
    EXPECT_EQ(lMeter(cImage.m_acDEQMeter[3][0]), 0);
    // Limiter meters are counted from the first output, so output 9 is index 1 here but index 9
    // among the level meters.
    EXPECT_EQ(lMeter(cImage.m_acLimiterMeter[1]), 0);
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[8]), -76);
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[9]), -13847);
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[15]), -76);
    EXPECT_EQ(m_pcDevice->m_ulSystemStatus, 0u);
    // 196 bytes add the status word alone, which shows that the two tail words are optional one by
    // one and not as a pair.
    vDeliver(METER_DATA, ByteVector(vecWords.begin(), vecWords.begin() + 196));
    EXPECT_EQ(m_pcDevice->m_ulSystemStatus, 7u);
    EXPECT_EQ(m_pcDevice->m_ulFireAlarmMute, 0u);
    vDeliver(METER_DATA, vecWords);
    EXPECT_EQ(m_pcDevice->m_ulFireAlarmMute, 1u);
    // A record short of its level words changes nothing.
    fnPut(0, 0);
    vDeliver(METER_DATA, ByteVector(vecWords.begin(), vecWords.begin() + 188));
    EXPECT_EQ(lMeter(cImage.m_acLevelMeter[0]), 76);
}

TEST_F(CJuxDeviceMessagesTest, ThePresetDirectoryAsksForEachStoredPresetAndItsInformationForItsSections)
{
    // A count of 101 is followed by 101 flags, hence 4 + 101 = 105 bytes. With no flag set there
    // is nothing to read, so no request goes out and no loading starts.
    ByteVector vecDirectory = CByteBuilder().cAddInt32(101);
    vecDirectory.resize(105, 0);
    vDeliver(GET_PRESET_DIRECTORY, vecDirectory);
    EXPECT_TRUE(m_pcDevice->m_cMessageQueue.empty());
    EXPECT_FALSE(m_pcDevice->m_bLoadingSettings);
    // A count beyond its bytes is dropped.
    vDeliver(GET_PRESET_DIRECTORY, CByteBuilder().cAddInt32(8).cAddRepeated(7, 1));
    EXPECT_TRUE(m_pcDevice->m_cMessageQueue.empty());

    // Flags beyond the hundred presets are cut off.
    vecDirectory[4 + 2] = 1;
    vecDirectory[4 + 99] = 1;
    vecDirectory[4 + 100] = 1;
    vDeliver(GET_PRESET_DIRECTORY, vecDirectory);
    // Flags count from 0 but information requests from 1, so flags 2 and 99 ask for presets 3 and
    // 100. Request 0 is the one for the memory information, as the crossover test shows.
    EXPECT_EQ(vecQueued(*m_pcDevice),
              (std::vector<ByteVector>{vecRequest(GET_PRESET_INFO, 3), vecRequest(GET_PRESET_INFO, 100)}));
    EXPECT_TRUE(m_pcDevice->m_bLoadingSettings);
    // Two stored presets of seven sections each make 2 * 7 = 14 steps. The steps are counted from
    // the directory, before any section has been asked for.
    EXPECT_EQ(m_pcDevice->m_ulLoadSteps, 14u);

    m_pcDevice->vClearMessageQueue();
    JuxDeviceMemoryInfo cInfo{};
    vSetText(cInfo.ucName, "Evening");
    cInfo.ulRecallFlags = 5;
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    // An answer for preset 101 lies outside 1 to 100, so it queues no section request, although
    // its 512 bytes are complete.
    vDeliver(GET_PRESET_INFO, CByteBuilder().cAddInt32(101).cAddInt32(0).cAddBytes(ByteVector(pchInfo, pchInfo + 512)));
    EXPECT_TRUE(m_pcDevice->m_cMessageQueue.empty());
    // The answer for preset 3 lands at index 2, and the seven section requests it sets off carry
    // that index, 2, and not the 3 of the answer.
    vDeliver(GET_PRESET_INFO, CByteBuilder().cAddInt32(3).cAddInt32(0).cAddBytes(ByteVector(pchInfo, pchInfo + 512)));
    EXPECT_EQ(strText(m_pcDevice->m_cPresetMemoryInfo[2].ucName, 64), "Evening");
    std::vector<ByteVector> vecSections;
    for (uint32_t ulSection = 0; ulSection < 7; ++ulSection)
        vecSections.push_back(vecRecord(-1, 0, GET_PRESET_DATA, CByteBuilder().cAddInt32(2).cAddInt32(ulSection)));
    EXPECT_EQ(vecQueued(*m_pcDevice), vecSections);

    // A section reply fills the preset's image and counts a step; a section beyond 6 or cut short does neither.
    std::unique_ptr<CCommsMessage> pcDelays = m_pcDevice->pcBuildPresetDataMessage(0, 2);
    ByteVector vecDelays(pcDelays->pchGetPayload(), pcDelays->pchGetPayload() + pcDelays->m_ulPayloadLength);
    vecDelays[0] = 2;
    const int32_t lDelay = 1234;
    // The delays follow a 12-byte head at 12 bytes each, so that of channel 5 starts at byte 12 +
    // 60 = 72.
    std::memcpy(&vecDelays[12 + 5 * 12], &lDelay, 4);
    vDeliver(GET_PRESET_DATA, ByteVector(vecDelays.begin(), vecDelays.end() - 1));
    ByteVector vecBeyond = vecDelays;
    vecBeyond[4] = 7;
    vDeliver(GET_PRESET_DATA, vecBeyond);
    // Both bad records came before the good one. The count still at 0 shows that neither was taken
    // for progress, which would have ended the load early.
    EXPECT_EQ(m_pcDevice->m_ulLoadStepsDone, 0u);
    vDeliver(GET_PRESET_DATA, vecDelays);
    EXPECT_EQ(m_pcDevice->m_ulLoadStepsDone, 1u);
    CControlMessage cQuery;
    EXPECT_EQ(m_pcDevice->m_cPresetImages[2].m_acDelay[5].cGetParameter(cQuery).m_lValue, 1234);
}

// The cases run in order on one device and build on each other: the name "Late" expected after the
// refused 65-byte name is the one the first case stored, and "Eve" lasts until the deletion.
TEST_F(CJuxDeviceMessagesTest, PresetsStoredDeletedAndRenamedAtTheUnitChangeTheCopy)
{
    struct Case
    {
        const char* pchWhat;
        uint32_t ulMessageID;
        ByteVector vecPayload;
        uint8_t ucPresent;
        const char* pchName;
        uint8_t ucCurrent;
    };
    // The current preset counts from 1, so 5 is index 4, the slot the cases work on. The value
    // starts as 0x85, and the 5 expected after the store shows that the store drops the top bit.
    m_pcDevice->m_cDeviceInfo.ucCurrentPreset = 0x85;
    for (const Case& cCase :
         {Case{"store", STORE_PRESET, CByteBuilder().cAddInt32(4).cAddInt32(3).cAddInt32(4).cAddChars("Late"), 1,
               "Late", 5},
          Case{"name too long", SET_PRESET_NAME, CByteBuilder().cAddInt32(4).cAddInt32(65).cAddRepeated(65, 'x'), 1,
               "Late", 5},
          Case{"name", SET_PRESET_NAME, CByteBuilder().cAddInt32(4).cAddInt32(3).cAddChars("Eve"), 1, "Eve", 5},
          Case{"store beyond", STORE_PRESET, CByteBuilder().cAddInt32(100).cAddInt32(0).cAddInt32(0), 1, "Eve", 5},
          Case{"delete other", DELETE_PRESET, CByteBuilder().cAddInt32(3), 1, "Eve", 5},
          Case{"delete current", DELETE_PRESET, CByteBuilder().cAddInt32(4), 0, "Preset 5", 0}})
    {
        SCOPED_TRACE(cCase.pchWhat);
        vDeliver(cCase.ulMessageID, cCase.vecPayload);
        EXPECT_EQ(m_pcDevice->m_bPresetPresent[4], cCase.ucPresent);
        EXPECT_EQ(strText(m_pcDevice->m_cPresetMemoryInfo[4].ucName, 64), cCase.pchName);
        EXPECT_EQ(m_pcDevice->m_cDeviceInfo.ucCurrentPreset, cCase.ucCurrent);
    }
    EXPECT_EQ(m_pcDevice->m_cPresetMemoryInfo[4].ulRecallFlags, 0u);
}

TEST_F(CJuxDeviceMessagesTest, NetworkNamesFillTheirGroupOfInputsOrOutputs)
{
    // A record is two words, the second being the group, and then eight names in fields of 64
    // bytes. The names differ by their first letter, so a name that landed in the wrong place
    // would show.
    auto fnNames = [](uint32_t ulGroup, char chFirst)
    {
        CByteBuilder cNames;
        cNames.cAddInt32(0).cAddInt32(ulGroup);
        for (uint32_t ulName = 0; ulName < 8; ++ulName)
            cNames.cAddBytes(vecTextField(std::string(1, static_cast<char>(chFirst + ulName)) + "-mic", 64));
        return ByteVector(cNames);
    };
    vDeliver(GET_NETWORK_CHANNEL_NAMES, fnNames(1, 'A'));
    vDeliver(CJuxDevice::GET_NETWORK_OUTPUT_NAMES, fnNames(0, 'a'));
    // Sixteen outputs make groups 0 and 1 only. Group 2 would begin at name 16, past the end, so
    // it must be dropped; output name 8 then still has the text it started with.
    vDeliver(CJuxDevice::GET_NETWORK_OUTPUT_NAMES, fnNames(2, 'z'));
    const ByteVector vecShort = fnNames(0, 'q');
    vDeliver(GET_NETWORK_CHANNEL_NAMES, ByteVector(vecShort.begin(), vecShort.end() - 1));
    EXPECT_EQ(m_pcDevice->m_strNetworkInputNames[0], "Dante In 1");
    // Group 1 starts at 1 * 8 = 8, so its names 'A' to 'H' fill indices 8 to 15.
    EXPECT_EQ(m_pcDevice->m_strNetworkInputNames[8], "A-mic");
    EXPECT_EQ(m_pcDevice->m_strNetworkInputNames[15], "H-mic");
    EXPECT_EQ(m_pcDevice->m_strNetworkOutputNames[7], "h-mic");
    EXPECT_EQ(m_pcDevice->m_strNetworkOutputNames[8], "Dante Out 9");
}

TEST_F(CJuxDeviceMessagesTest, ANewCrossoverAsksForTheMemoryInformationAndEveryChannelRecord)
{
    // The message has no payload and acts as a notice alone. The order of what follows is fixed:
    // the memory information first, then the records of channels 0 to 15.
    vDeliver(SET_NEW_XOVER, {});
    std::vector<ByteVector> vecExpected = {vecRequest(GET_PRESET_INFO, 0)};
    for (int32_t lChannel = 0; lChannel < 16; ++lChannel)
        vecExpected.push_back(vecRecord(lChannel, 0xFFFFFFFF, GET_DEVICE_INFO, CByteBuilder().cAddInt32(0)));
    EXPECT_EQ(vecQueued(*m_pcDevice), vecExpected);
}

TEST_F(CJuxDeviceMessagesTest, TheRemoteFileIsReadInBlocksOfAtMost1024BytesWithinTheAnnouncedSize)
{
    // The header answer is the length of the serialised information and then its bytes. m_lSize
    // inside it is the size of the file still to be read, and it decides how many blocks are asked
    // for.
    const auto fnHeader = [](int32_t lSize)
    {
        CRemoteFileInfo cInfo;
        cInfo.m_strName = "Pages";
        cInfo.m_lSize = lSize;
        CXPArchive cArchive;
        cInfo.bSerialise(cArchive);
        const ByteVector vecInfo = vecArchiveContents(cArchive);
        return CByteBuilder().cAddInt32(static_cast<int64_t>(vecInfo.size())).cAddBytes(vecInfo).vecGetBytes();
    };
    const auto fnBlock = [](uint32_t ulBlock, uint32_t ulBytes)
    { return CByteBuilder().cAddInt32(ulBlock).cAddInt32(ulBytes).cAddRepeated(ulBytes, 7).vecGetBytes(); };
    // In a request the block number goes in the message's own block field and only the byte count
    // in the payload, whereas a block answer carries both in its payload.
    const auto fnRequest = [](uint32_t ulBlock, uint32_t ulBytes)
    { return vecRecord(-1, ulBlock, GET_REMOTE_FILE_BLOCK, CByteBuilder().cAddInt32(ulBytes)); };

    // 1024 bytes take one request; 1025 two, the second for 1 byte.
    vDeliver(GET_REMOTE_FILE_INFO, fnHeader(1024));
    EXPECT_EQ(vecQueued(*m_pcDevice), std::vector<ByteVector>{fnRequest(0, 1024)});
    m_pcDevice->vClearMessageQueue();
    // A new header restarts the read from block 0, whatever the previous one had asked for.
    vDeliver(GET_REMOTE_FILE_INFO, fnHeader(1025));
    EXPECT_EQ(vecQueued(*m_pcDevice), std::vector<ByteVector>{fnRequest(0, 1024)});
    m_pcDevice->vClearMessageQueue();
    // A block out of order, or one reaching past the size, is dropped.
    vDeliver(GET_REMOTE_FILE_BLOCK, fnBlock(1, 1));
    const ByteVector vecFirst = fnBlock(0, 1024);
    vDeliver(GET_REMOTE_FILE_BLOCK, ByteVector(vecFirst.begin(), vecFirst.end() - 1));
    EXPECT_TRUE(vecQueued(*m_pcDevice).empty());
    vDeliver(GET_REMOTE_FILE_BLOCK, vecFirst);
    // With 1024 of 1025 bytes held, the next request is for 1025 - 1024 = 1 byte. The answer of
    // two bytes that follows would reach 1026 and is refused.
    EXPECT_EQ(vecQueued(*m_pcDevice), std::vector<ByteVector>{fnRequest(1, 1)});
    m_pcDevice->vClearMessageQueue();
    vDeliver(GET_REMOTE_FILE_BLOCK, fnBlock(1, 2));
    EXPECT_TRUE(vecQueued(*m_pcDevice).empty());
    // The last byte completes bytes that are no remote file: the announced header stays.
    vDeliver(GET_REMOTE_FILE_BLOCK, fnBlock(1, 1));
    EXPECT_TRUE(vecQueued(*m_pcDevice).empty());
    EXPECT_EQ(m_pcDevice->m_cRemoteFile.m_cInfo.m_strName, "Pages");
    EXPECT_TRUE(m_pcDevice->bHasRemoteFile());
    // An empty answer empties the copy.
    vDeliver(GET_REMOTE_FILE_INFO, CByteBuilder().cAddInt32(0));
    EXPECT_FALSE(m_pcDevice->bHasRemoteFile());
    EXPECT_TRUE(vecQueued(*m_pcDevice).empty());
}

// The store goes one step at a time: each message is queued only on the answer to the one before,
// in the order start, block, finish, header. The first word of the block's answer is 0 when the
// unit accepts it and an error code otherwise.
TEST_F(CJuxDeviceMessagesTest, AOneBlockStoreSendsTheBlockThenFinishesThenSendsTheHeaderAndARefusalStopsIt)
{
    CRemoteFile cFile;
    cFile.m_cInfo.m_strName = "Pages";
    CRemoteFileLoadSaveInfo cProgress;
    m_pcDevice->vStartRemoteFileStore(cFile, cProgress);
    ASSERT_EQ(cProgress.m_lTotalBlocks, 1);
    // Returns the queued message numbers with their blocks and empties the queue, so each
    // comparison covers one step. Later on it is also called just to throw the queue away.
    const auto fnIDs = [this]
    {
        std::vector<std::pair<uint32_t, uint32_t>> vecIDs;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : m_pcDevice->m_cMessageQueue)
            vecIDs.emplace_back(pcMessage->m_ulMessageID, pcMessage->m_ulBlock);
        m_pcDevice->vClearMessageQueue();
        return vecIDs;
    };
    using IDs = std::vector<std::pair<uint32_t, uint32_t>>;
    EXPECT_EQ(fnIDs(), (IDs{{START_REMOTE_FILE_STORE, 0}}));
    vDeliver(START_REMOTE_FILE_STORE, {});
    EXPECT_EQ(fnIDs(), (IDs{{SEND_REMOTE_FILE_BLOCK, 0}}));
    vDeliver(SEND_REMOTE_FILE_BLOCK, CByteBuilder().cAddInt32(0).cAddInt32(0));
    EXPECT_EQ(fnIDs(), (IDs{{FINISH_REMOTE_FILE_STORE, 0}}));
    vDeliver(FINISH_REMOTE_FILE_STORE, CByteBuilder().cAddInt32(0));
    EXPECT_EQ(fnIDs(), (IDs{{SET_REMOTE_FILE_INFO, 0}}));
    vDeliver(SET_REMOTE_FILE_INFO, CByteBuilder().cAddInt32(0));
    // The store counts as running until the header's answer arrives, and a store that succeeds
    // raises no alert.
    EXPECT_FALSE(m_pcDevice->m_bStoringRemoteFile);
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());

    // Stored again, the unit refuses the block: the store is over, the user is told, and a late reply sends
    // nothing.
    m_pcDevice->vStartRemoteFileStore(cFile, cProgress);
    fnIDs();
    vDeliver(START_REMOTE_FILE_STORE, {});
    EXPECT_EQ(fnIDs(), (IDs{{SEND_REMOTE_FILE_BLOCK, 0}}));
    vDeliver(SEND_REMOTE_FILE_BLOCK, CByteBuilder().cAddInt32(5).cAddInt32(0));
    EXPECT_TRUE(fnIDs().empty());
    EXPECT_FALSE(m_pcDevice->m_bStoringRemoteFile);
    // This late answer reports success, so it would move a running store on to its finish message.
    // Nothing is queued because the refusal had already ended the store.
    vDeliver(SEND_REMOTE_FILE_BLOCK, CByteBuilder().cAddInt32(0).cAddInt32(0));
    EXPECT_TRUE(fnIDs().empty());
    m_cServices.cQueue().bRunUntil([this] { return !m_cServices.cWindow().m_cAlerts.empty(); });
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Remote file store failed, error code 5"});
}

// Checks that printed lines end in a newline, without which the next output would run on in the
// same line. The steps are played with capture on, from the deletion to the calibration answer.
TEST_F(CJuxDeviceMessagesTest, EveryLineADeleteAStoreAndACalibrationPrintEnds)
{
    CRemoteFile cFile;
    cFile.m_cInfo.m_strName = "Pages";
    CRemoteFileLoadSaveInfo cProgress;
    testing::internal::CaptureStdout();
    m_pcDevice->vDeleteRemoteFile();
    m_pcDevice->vStartRemoteFileStore(cFile, cProgress);
    vDeliver(START_REMOTE_FILE_STORE, {});
    vDeliver(SEND_REMOTE_FILE_BLOCK, CByteBuilder().cAddInt32(0).cAddInt32(0));
    vDeliver(SET_CAL_INFO, CByteBuilder().cAddInt32(0));
    const std::string strPrinted = testing::internal::GetCapturedStdout();
    for (const char* pchLine :
         {"vDeleteRemoteFile()\n", "Finishing remote file load...\n", "SET_CAL_INFO retval = 0\n"})
        EXPECT_NE(strPrinted.find(pchLine), std::string::npos) << pchLine << " in:\n" << strPrinted;
    // Calling back() on an empty string is undefined, so this has to stop the test rather than
    // merely record a failure.
    ASSERT_FALSE(strPrinted.empty());
    EXPECT_EQ(strPrinted.back(), '\n');
}

TEST_F(CJuxDeviceMessagesTest, AStoreStartedWhileTheUnitWasAwayEndsWithAMessageWhenItConnectsAgain)
{
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        // Gives the device a known file before the store, so that the check after reconnecting can
        // tell the earlier copy from the file being stored.
        m_pcDevice->m_cRemoteFile.m_cInfo.m_strName = "Before";
    }
    CRemoteFile cFile;
    cFile.m_cInfo.m_strName = "Pages";
    CRemoteFileLoadSaveInfo cProgress;
    m_pcDevice->vStartRemoteFileStore(cFile, cProgress);
    {
        // Connecting again empties the queue, the store's start with it, and reads the unit afresh.
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        // The clearing has to come first: vSyncSettingsOnConnect queues the fresh read of the
        // unit, which a later clearing would throw away.
        m_pcDevice->vClearMessageQueue();
        m_pcDevice->vSyncSettingsOnConnect(0);
        EXPECT_FALSE(m_pcDevice->m_bStoringRemoteFile);
        EXPECT_EQ(m_pcDevice->m_cRemoteFile.m_cInfo.m_strName, "Before");
    }
    // The lock's scope ends above, so the posted work runs without the mutex held by this test.
    m_cServices.cQueue().bRunUntil([this] { return !m_cServices.cWindow().m_cAlerts.empty(); });
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{CJuxDevice::REMOTE_FILE_STORE_STOPPED});
    // The read's answer is taken: the unit holds no file.
    vDeliver(GET_REMOTE_FILE_INFO, CByteBuilder().cAddInt32(0));
    EXPECT_FALSE(m_pcDevice->bHasRemoteFile());
}

// The answers of a read, of a deletion and of a store can overlap, and the message number alone
// does not tell them apart. While the store runs, read answers are ignored, and a header answer
// counts only once the store has sent its own header.
TEST_F(CJuxDeviceMessagesTest, TheConnectReadAnsweringDuringAStoreLeavesTheFileBeingStored)
{
    CRemoteFile cFile;
    cFile.m_cInfo.m_strName = "Pages";
    CRemoteFileLoadSaveInfo cProgress;
    m_pcDevice->vDeleteRemoteFile();
    m_pcDevice->vStartRemoteFileStore(cFile, cProgress);
    // Drops the deletion and the start message, so that the later check for an empty queue speaks
    // only about the late answers.
    m_pcDevice->vClearMessageQueue();
    const auto fnQueuedIDs = [this]
    {
        std::vector<uint32_t> vecIDs;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : m_pcDevice->m_cMessageQueue)
            vecIDs.push_back(pcMessage->m_ulMessageID);
        m_pcDevice->vClearMessageQueue();
        return vecIDs;
    };
    CRemoteFileInfo cStoredBefore;
    cStoredBefore.m_strName = "Old";
    // Ten bytes announced would normally lead to a block request, so a header wrongly taken would
    // show in the queue as well as in the name.
    cStoredBefore.m_lSize = 10;
    CXPArchive cArchive;
    cStoredBefore.bSerialise(cArchive);
    const ByteVector vecInfo = vecArchiveContents(cArchive);
    // Late answers of the read queued on connecting: an empty unit, another file, a block of it.
    vDeliver(GET_REMOTE_FILE_INFO, CByteBuilder().cAddInt32(0));
    vDeliver(GET_REMOTE_FILE_INFO,
             CByteBuilder().cAddInt32(static_cast<int64_t>(vecInfo.size())).cAddBytes(vecInfo).vecGetBytes());
    vDeliver(GET_REMOTE_FILE_BLOCK, CByteBuilder().cAddInt32(0).cAddInt32(10).cAddRepeated(10, 7).vecGetBytes());
    // The answer to the deletion made before the store does not complete the store.
    vDeliver(SET_REMOTE_FILE_INFO, CByteBuilder().cAddInt32(0));
    EXPECT_TRUE(m_pcDevice->m_bStoringRemoteFile);
    EXPECT_TRUE(fnQueuedIDs().empty());
    EXPECT_EQ(m_pcDevice->m_cRemoteFile.m_cInfo.m_strName, "Pages");
    vDeliver(START_REMOTE_FILE_STORE, {});
    EXPECT_EQ(fnQueuedIDs(), std::vector<uint32_t>{SEND_REMOTE_FILE_BLOCK});
    vDeliver(SEND_REMOTE_FILE_BLOCK, CByteBuilder().cAddInt32(0).cAddInt32(0));
    vDeliver(FINISH_REMOTE_FILE_STORE, CByteBuilder().cAddInt32(0));
    vDeliver(SET_REMOTE_FILE_INFO, CByteBuilder().cAddInt32(0));
    // Empties the queue of what the finishing steps left; only the state of the file matters from
    // here.
    fnQueuedIDs();
    // The store over, the unit's answers are read again.
    vDeliver(GET_REMOTE_FILE_INFO, CByteBuilder().cAddInt32(0));
    EXPECT_FALSE(m_pcDevice->bHasRemoteFile());
}

TEST_F(CJuxDeviceMessagesTest, MetersGoOnlyToTheViewsThatShowThem)
{
    const ByteVector vecWords(192, 0);
    // Runs the posted work, gathers the parameter list of each meter event, and clears the events
    // so that the next call starts afresh. The any_cast throws if such an event carries another
    // type.
    auto fnMeterLists = [this]
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<std::vector<CControlMessage>> vecLists;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            if (cEvent.ulCode == CORE_MESSAGE_METER_UPDATE_PARAMETER)
                vecLists.push_back(std::any_cast<const std::vector<CControlMessage>&>(cEvent.cData));
        m_cServices.cWindow().vClearEvents();
        return vecLists;
    };
    // The system monitor, the main view at first, shows the levels and limiters of every channel.
    vDeliver(METER_DATA, vecWords);
    std::vector<std::vector<CControlMessage>> vecLists = fnMeterLists();
    ASSERT_EQ(vecLists.size(), 1U);
    // Eight limiters, one per output, and sixteen levels, one per channel.
    EXPECT_EQ(vecLists[0].size(), 8U + 16U);

    // Another main view and the editor closed: nothing shows meters, and no meter event goes.
    CControlMessage cShowLinks(
        CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SHOW_LINKING_PANEL, 0, 0));
    cShowLinks.m_lValueKind = VALUE_FLAG;
    cShowLinks.m_lValue = 1;
    std::vector<CXPRect> vecRects;
    m_cCore.vHandleControlMessage(cShowLinks, vecRects, nullptr, true, false, true);
    // Changing the view may post events of its own. They are run and cleared here, so that an
    // empty list afterwards speaks for the meters alone.
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    vDeliver(METER_DATA, vecWords);
    EXPECT_TRUE(fnMeterLists().empty());

    // The editor open on its DEQ page with input 2 selected: that input's two bands only.
    auto& cPanel = static_cast<CJuxControlPanel&>(*m_pcDevice->pcGetControlPanel());
    cPanel.m_bOpenInWindow = true;
    cPanel.vSelectChannel(2);
    cPanel.vSetPage(CJuxControlPanel::PAGE_DEQ);
    m_cServices.cQueue().ulRunPending();
    m_cServices.cWindow().vClearEvents();
    vDeliver(METER_DATA, vecWords);
    vecLists = fnMeterLists();
    ASSERT_EQ(vecLists.size(), 1U);
    // An assertion and not an expectation, because the loop below proves nothing on an empty list.
    ASSERT_EQ(vecLists[0].size(), 2U);
    for (const CControlMessage& cMeter : vecLists[0])
    {
        EXPECT_EQ(cMeter.m_lChannel, 2);
        EXPECT_EQ(cMeter.m_lObject, CJuxDevice::OBJECT_DEQ_METER);
    }
    cPanel.m_bOpenInWindow = false;
}
