/*
 * Feeds the device the records a unit would send and checks how its copy of the settings, its
 * presets and its queue of outgoing requests change. Payloads are built word by word and handed
 * over under the device's mutex, either as device messages or as channel records. Damaged records
 * must leave the copy, the stored document and the queue as they were. Good ones are traced
 * through storing, recalling, renaming and deleting a preset, through the requests a preset
 * directory sets off, and through single blocks and whole outputs. Byte snapshots of the settings
 * taken beforehand show whether anything moved.
 */
#include "devices/tarsk/CTarskDevice.h"

#include "TarskDeviceFixture.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"

#include <cstring>

namespace
{
class CTarskDeviceMessagesTest : public CTarskDeviceFixture
{
protected:
    // The pointer is set anew for each test, since the framework builds a fresh fixture object
    // every time.
    void SetUp() override { m_pcDevice = &cAddTarsk(); }

    // Holds the device's mutex for the whole call, as the direct vSetParameter calls in these
    // tests do, so a test must not already hold it when it calls this.
    void vReceive(uint32_t ulID, const ByteVector& vecPayload)
    {
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        // An exactly sized heap copy, so that a read past the payload is caught.
        auto pchCopy = std::make_unique<uint8_t[]>(vecPayload.size() + 1);
        std::copy(vecPayload.begin(), vecPayload.end(), pchCopy.get());
        // An empty payload arrives as a null pointer with length 0, which the empty device status
        // case relies on.
        m_pcDevice->vHandleDeviceMessage(ulID, static_cast<uint32_t>(vecPayload.size()),
                                         vecPayload.empty() ? nullptr : pchCopy.get());
    }

    // Pads with zeros to the width of the field, and cuts a longer name. A name exactly as long as
    // the field gets no terminator, as with "Encore" in 6 bytes.
    static ByteVector vecName(const std::string& strName, size_t ulBytes)
    {
        ByteVector vecOut(strName.begin(), strName.end());
        vecOut.resize(ulBytes, 0);
        return vecOut;
    }

    CTarskDevice* m_pcDevice = nullptr;
};
} // namespace

TEST_F(CTarskDeviceMessagesTest, DeviceInformationGivesNameRecordAndWorkingAddress)
{
    CTarskDevice& cDevice = *m_pcDevice;
    cDevice.vSetAddresses("10.0.7.21", "10.0.7.1");
    CByteBuilder cRecord;
    // The parts must add up to the record's size: 50 for the name, 2, 8, six words of 4, then 14
    // and 34, which makes 132.
    cRecord.cAddBytes(vecName("Foyer", 50)).cAddBytes({0, 0}).cAddBytes({2, 0, 1, 2, 3, 4, 0, 0});
    cRecord.cAddInt32(200154).cAddInt32(48000).cAddInt32(48000).cAddInt32(0).cAddInt32(0x20000 | 77).cAddInt32(5);
    cRecord.cAddBytes({0, 3, 64, 0x82, 1, 2, 3, 4, 1, 192, 168, 1, 9, 24}).cAddRepeated(34, 0);
    const ByteVector vecRecord = cRecord;
    ASSERT_EQ(vecRecord.size(), 132u);
    // Two words stand ahead of the record, so the payload is 140 bytes long.
    vReceive(GET_DEVICE_INFO, CByteBuilder().cAddInt32(502).cAddInt32(0).cAddBytes(vecRecord));
    EXPECT_EQ(cDevice.m_strName.strGetString(), "Foyer");
    // Compares the structure's memory with the bytes received, so its layout has to match the
    // record with no shift in any field.
    EXPECT_EQ(ByteVector(reinterpret_cast<const uint8_t*>(&cDevice.m_cDeviceInfo),
                         reinterpret_cast<const uint8_t*>(&cDevice.m_cDeviceInfo) + 132),
              vecRecord);
    EXPECT_EQ(cDevice.ulGetFirmwareVersion(), 200076u);
    EXPECT_TRUE(cDevice.bIsLocked());
    // The record's byte 0x82 is preset number 2 with the modified mark 0x80. Numbers count from 1
    // and the result from 0, hence 1.
    EXPECT_EQ(cDevice.ulGetCurrentPreset(), 1u);
    const uint8_t aucWorking[4] = {10, 0, 7, 21};
    EXPECT_EQ(std::memcmp(cDevice.m_cNetworkEdit.aucStaticIP, aucWorking, 4), 0);
    EXPECT_EQ(cDevice.m_cNetworkEdit.ucPrefixLength, 24);
}

TEST_F(CTarskDeviceMessagesTest, DamagedRecordsChangeNothing)
{
    CTarskDevice& cDevice = *m_pcDevice;
    // A library may carry flags beyond the thirty presets a unit holds; no preset lies there.
    cDevice.m_abPresetValid[50] = 1;
    // Taken once, before the loop: each case is compared with the untouched state, so a change
    // that slips in also shows up in the cases after it.
    const ByteVector vecBefore = vecSettings(cDevice);
    const ByteVector vecDocument = vecStored(cDevice);
    struct Case
    {
        const char* pchName;
        uint32_t ulID;
        ByteVector vecPayload;
    };
    // The limits depend on how a message counts. Preset information numbers presets from 1, so 101
    // is the first beyond 100 slots, while preset data counts from 0 and 100 is already outside.
    // Sections run from 0 to 9. Several cut records lack a single byte (131 of 132, 1023 of 1024,
    // 511 of 512), so a length check that is off by one would be noticed.
    const Case acCases[] = {
        {"device information cut short", GET_DEVICE_INFO, ByteVector(8 + 131, 0x41)},
        {"directory longer than its record", GET_PRESET_DIRECTORY, CByteBuilder().cAddInt32(50).cAddRepeated(10, 1)},
        {"preset information cut short", GET_PRESET_INFO, CByteBuilder().cAddInt32(3).cAddRepeated(100, 1)},
        {"preset information beyond the presets", GET_PRESET_INFO,
         CByteBuilder().cAddInt32(101).cAddInt32(0).cAddRepeated(512, 0x41)},
        {"preset data beyond the presets", GET_PRESET_DATA,
         CByteBuilder().cAddInt32(100).cAddInt32(0).cAddInt32(192).cAddRepeated(192, 0x41)},
        {"preset data of section 10", GET_PRESET_DATA,
         CByteBuilder().cAddInt32(1).cAddInt32(10).cAddInt32(192).cAddRepeated(192, 0x41)},
        {"preset data cut short", GET_PRESET_DATA,
         CByteBuilder().cAddInt32(1).cAddInt32(6).cAddInt32(1328).cAddRepeated(1000, 0x41)},
        {"current section cut short", GET_CURRENT_SETTINGS_SECTION,
         CByteBuilder().cAddInt32(2).cAddInt32(1024).cAddRepeated(1023, 0x41)},
        {"current section 10", GET_CURRENT_SETTINGS_SECTION,
         CByteBuilder().cAddInt32(10).cAddInt32(192).cAddRepeated(192, 0x41)},
        {"stored preset name longer than its record", STORE_PRESET,
         CByteBuilder().cAddInt32(2).cAddInt32(0).cAddInt32(70).cAddChars("Late")},
        {"stored preset beyond the presets", STORE_PRESET,
         CByteBuilder().cAddInt32(100).cAddInt32(0).cAddInt32(4).cAddChars("Late")},
        {"recall of a preset not stored", RECALL_PRESET, CByteBuilder().cAddInt32(4)},
        {"recall beyond the presets", RECALL_PRESET, CByteBuilder().cAddInt32(0xFFFFFFFF)},
        {"recall of a flagged slot beyond the unit's presets", RECALL_PRESET, CByteBuilder().cAddInt32(50)},
        {"delete beyond the presets", DELETE_PRESET, CByteBuilder().cAddInt32(100)},
        {"preset name longer than its record", SET_PRESET_NAME,
         CByteBuilder().cAddInt32(1).cAddInt32(64).cAddChars("Short")},
        {"network names of group 2", GET_NETWORK_CHANNEL_NAMES,
         CByteBuilder().cAddInt32(0).cAddInt32(2).cAddRepeated(512, 0x41)},
        {"network names cut short", GET_NETWORK_CHANNEL_NAMES,
         CByteBuilder().cAddInt32(0).cAddInt32(0).cAddRepeated(511, 0x41)},
        {"mode bytes cut short", GET_MODE_BYTES, ByteVector{1, 2, 3}},
        {"meters cut short", METER_DATA, ByteVector(127, 0x41)},
        {"lock code cut short", SET_LOCK_CODE, ByteVector{1, 2, 3}},
        {"empty device status", DEVICE_STATUS, ByteVector{}},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        vReceive(cCase.ulID, cCase.vecPayload);
        EXPECT_EQ(vecSettings(cDevice), vecBefore);
        EXPECT_EQ(vecStored(cDevice), vecDocument);
        EXPECT_EQ(cDevice.m_astrNetworkInputNames[0], "Dante In 1");
        // A damaged record must not set off follow-up requests either.
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    }
}

TEST_F(CTarskDeviceMessagesTest, PresetsAreStoredRecalledRenamedAndDeletedAsTheUnitReports)
{
    CTarskDevice& cDevice = *m_pcDevice;
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        // Two values to follow through the preset: the delay of output 2, and its matrix
        // crosspoint with input 5.
        cDevice.vSetParameter(cEdit(cDevice, 2, 2, 0, 0, 0, VALUE_DELAY, 1234), false, false);
        cDevice.vSetParameter(cEdit(cDevice, 2, 12, 0, 0, 5, VALUE_GAIN, -600), false, false);
    }
    // Stored as preset index 6 with recall flags 0x0C (keep the matrix and the outputs).
    vReceive(STORE_PRESET, CByteBuilder().cAddInt32(6).cAddInt32(0x0D).cAddInt32(4).cAddChars("Late"));
    EXPECT_EQ(cDevice.m_abPresetValid[6], 1);
    // Just the four bytes sent are written over the name the current settings had: "Current
    // Settings" loses "Curr" and keeps "ent Settings". No terminator is added after the new part.
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[6].ucName, "Lateent Settings");
    // The flags are kept whole: 0x0D is bits 0, 2 and 3.
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[6].ulRecallFlags, 0x0Du);
    // Storing also makes the preset the current one.
    EXPECT_EQ(cDevice.ulGetCurrentPreset(), 6u);

    // Edited after, then recalled: with bits 2 and 3 set nothing of the image comes back, and bit 0 keeps the
    // outputs unmuted.
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSetParameter(cEdit(cDevice, 2, 2, 0, 0, 0, VALUE_DELAY, 10), false, false);
    }
    vReceive(RECALL_PRESET, CByteBuilder().cAddInt32(6));
    // Still the later 10 and not the stored 1234, since the flags hold the image back.
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 2, 2, 0)), 10);
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 0, 0, 1)), 0);
    // The name of the preset is taken over even when its values are not.
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucName, "Lateent Settings");
    // With the flags cleared everything comes back and every output is muted; the bands come from the preset, so
    // no output's "Bypass All EQ" stays on to restore the bands of the settings before.
    cDevice.m_acPresetMemoryInfo[6].ulRecallFlags = 0;
    // Puts output 3 into the state "Bypass All EQ" leaves behind, with bands 0 to 3 noted as
    // bypassed by it, so that the recall has something to clear.
    cDevice.m_aucOutputState[3] = 1;
    cDevice.m_aulOutputMasks[3] = 0x0Fu;
    vReceive(RECALL_PRESET, CByteBuilder().cAddInt32(6));
    EXPECT_EQ(cDevice.m_aucOutputState[3], 0);
    EXPECT_EQ(cDevice.m_aulOutputMasks[3], 0u);
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 2, 2, 0)), 1234);
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 2, 12, 0, 0, 5)), -600);
    // Parameter 1 of object 0 is the mute; with bit 0 clear it comes on for all 16 outputs.
    for (int32_t lOutput = 0; lOutput < 16; ++lOutput)
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, lOutput, 0, 1)), 1) << lOutput;

    // Again an overlay without a terminator: the first six bytes of "Lateent Settings" become
    // "Encore" and "t Settings" remains.
    vReceive(SET_PRESET_NAME, CByteBuilder().cAddInt32(6).cAddInt32(6).cAddBytes(vecName("Encore", 6)));
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[6].ucName, "Encoret Settings");
    vReceive(DELETE_PRESET, CByteBuilder().cAddInt32(6));
    EXPECT_EQ(cDevice.m_abPresetValid[6], 0);
    // A deleted slot goes back to a default name that counts from 1, so index 6 reads "Preset 7".
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[6].ucName, "Preset 7");
    // The deleted preset was the current one, so none is current afterwards.
    EXPECT_EQ(cDevice.ulGetCurrentPreset(), CDevice::NO_PRESET);
}

TEST_F(CTarskDeviceMessagesTest, TheDirectoryAsksForEachStoredPresetAndItsTenSections)
{
    CTarskDevice& cDevice = *m_pcDevice;
    ByteVector vecFlags(100, 0);
    // Index 0 is the first preset and 29 the last of the thirty a unit holds.
    vecFlags[0] = vecFlags[3] = vecFlags[29] = 1;
    vReceive(GET_PRESET_DIRECTORY, CByteBuilder().cAddInt32(100).cAddBytes(vecFlags));
    EXPECT_TRUE(cDevice.m_bLoadingSettings);
    EXPECT_EQ(cDevice.m_ulLoadSteps, 30u);
    std::vector<ByteVector> vecExpected;
    // The requests number presets from 1, so the flags at 0, 3 and 29 are asked for as 1, 4 and
    // 30, in that order.
    for (const uint32_t ulNumber : {1u, 4u, 30u})
        vecExpected.push_back(vecTarskRecord(-1, 0, GET_PRESET_INFO, CByteBuilder().cAddInt32(ulNumber)));
    EXPECT_EQ(vecQueued(cDevice), vecExpected);

    // Drops the directory's requests so that the count below covers just those set off by the
    // information reply.
    cDevice.vClearMessageQueue();
    TarskDeviceMemoryInfo cInfo{};
    std::strcpy(cInfo.ucName, "Four");
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    // The reply numbers the preset 4, which lands at index 3. After the number and one more word
    // come the 512 bytes of the record.
    vReceive(GET_PRESET_INFO, CByteBuilder().cAddInt32(4).cAddInt32(0).cAddBytes(ByteVector(pchInfo, pchInfo + 512)));
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[3].ucName, "Four");
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 10u);
    // The last of the ten requests asks for section 9, and names the preset by its index 3 and not
    // by the number 4.
    EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue[9]),
              vecTarskRecord(-1, 0, GET_PRESET_DATA, CByteBuilder().cAddInt32(3).cAddInt32(9)));
}

TEST_F(CTarskDeviceMessagesTest, ChannelRecordsBecomeEditsAndOnlyAWholeOutputCountsAsALifeSign)
{
    CTarskDevice& cDevice = *m_pcDevice;
    // Builds a record as the unit would address it: a channel, a block and an id, with block
    // 0xFFFFFFFF standing for a whole output.
    auto fnRecord = [](int32_t lChannel, uint32_t ulBlock, uint32_t ulID, const ByteVector& vecPayload)
    {
        CCommsMessage cMessage;
        cMessage.vBuild(lChannel, ulBlock, ulID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(), false);
        return cMessage;
    };
    auto fnHandle = [&](const CCommsMessage& cMessage)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        return cDevice.bHandleChannelMessage(cMessage);
    };
    const ByteVector vecBefore = vecSettings(cDevice);
    // Each of these breaks one condition: a channel past 15, no channel at all, a whole output
    // under another id, a whole output one byte short of 392, and a filter index past 17. The last
    // has the 22 bytes of a proper band record, so it is the index alone that rules it out.
    EXPECT_FALSE(fnHandle(fnRecord(16, 0, 0, ByteVector(16, 1))));
    EXPECT_FALSE(fnHandle(fnRecord(-1, 0, 0, ByteVector(16, 1))));
    EXPECT_FALSE(fnHandle(fnRecord(3, 0xFFFFFFFF, 103, ByteVector(392, 1))));
    EXPECT_FALSE(fnHandle(fnRecord(3, 0xFFFFFFFF, GET_DEVICE_INFO, ByteVector(391, 1))));
    EXPECT_FALSE(fnHandle(fnRecord(3, 3, 0, CByteBuilder().cAddInt32(18).cAddRepeated(18, 1))));
    EXPECT_EQ(vecSettings(cDevice), vecBefore);

    struct Case
    {
        const char* pchName;
        uint32_t ulBlock;
        ByteVector vecPayload;
        int32_t lObject, lParameter, lIndex;
        int32_t lValue;
    };
    // The limiter record's first word is 0 and reads as 2200, because the threshold gets an offset
    // of 2200; the clip threshold in the fourth word stays 250. A gain flag byte of 3 switches on
    // both mute and polarity, and leaves the level in the same record alone.
    const Case acCases[] = {
        {"limiter threshold gets the offset", 4,
         CByteBuilder().cAddInt32(0).cAddInt32(45000).cAddInt32(16).cAddInt32(250).cAddInt32(16).cAddInt32(1), 4, 0, 0,
         2200},
        {"limiter clip threshold has none", 4,
         CByteBuilder().cAddInt32(0).cAddInt32(45000).cAddInt32(16).cAddInt32(250).cAddInt32(16).cAddInt32(1), 4, 3, 0,
         250},
        {"gain flags 3 mute", 0, CByteBuilder().cAddInt32(-300).cAddRepeated(8, 0).cAddByte(3), 0, 1, 0, 1},
        {"gain flags 3 polarity", 0, CByteBuilder().cAddInt32(-300).cAddRepeated(8, 0).cAddByte(3), 0, 2, 0, 1},
        {"gain level", 0, CByteBuilder().cAddInt32(-300).cAddRepeated(8, 0).cAddByte(3), 0, 0, 0, -300},
        {"delay", 2, CByteBuilder().cAddInt32(2750), 2, 0, 0, 2750},
        {"band gain", 3,
         CByteBuilder().cAddInt32(4).cAddInt32(0).cAddInt32(25000).cAddInt32(-450).cAddInt32(200).cAddBytes({0, 0}), 3,
         1, 4, -450},
        {"low-pass bypass", 3, CByteBuilder().cAddInt32(17).cAddInt32(208).cAddInt32(2000000).cAddByte(0), 3, 5, 17, 0},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // False does not mean refused here: a single block is applied as well, but does not count
        // as a sign of life. The value read next is what shows that it was taken.
        EXPECT_FALSE(fnHandle(fnRecord(5, cCase.ulBlock, 0, cCase.vecPayload)));
        EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 5, cCase.lObject, cCase.lParameter, cCase.lIndex)), cCase.lValue);
    }
    // A whole output record equal to the copy changes nothing and leaves a recalled preset unmarked.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 2;
    // The size adds up as 16 bands of 20 bytes, two pass filters of 12, a gain of 16, a limiter of
    // 28 and a delay of 4: 320 + 24 + 16 + 28 + 4 = 392. The values must be those of an untouched
    // output, or the comparison below would find a change.
    CByteBuilder cWhole;
    const std::vector<uint32_t> vecFrequencies = {3175,  4375,  6250,   8750,   12500,  17500,  25000,  35000,
                                                  50000, 70000, 100000, 140000, 200000, 280000, 400000, 560000};
    for (const uint32_t ulFrequency : vecFrequencies)
        cWhole.cAddInt32(0).cAddInt32(ulFrequency).cAddInt32(0).cAddInt32(300).cAddBytes({0, 0, 0, 0});
    cWhole.cAddInt32(108).cAddInt32(1000).cAddBytes({0, 0, 0, 0});
    cWhole.cAddInt32(208).cAddInt32(2000000).cAddBytes({1, 0, 0, 0});
    cWhole.cAddInt32(0).cAddRepeated(8, 0).cAddBytes({0, 0, 0, 0});
    cWhole.cAddInt32(0).cAddInt32(45000).cAddInt32(16).cAddInt32(400).cAddInt32(16).cAddInt32(1).cAddBytes(
        {0, 0, 0, 0});
    cWhole.cAddInt32(0);
    const ByteVector vecWhole = cWhole;
    ASSERT_EQ(vecWhole.size(), 392u);
    const ByteVector vecUnchanged = vecSettings(cDevice);
    EXPECT_TRUE(fnHandle(fnRecord(7, 0xFFFFFFFF, GET_DEVICE_INFO, vecWhole)));
    EXPECT_EQ(vecSettings(cDevice), vecUnchanged);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 2);
    ByteVector vecChanged = vecWhole;
    // The delay is the last word, at 392 - 4 = 388, and its low byte comes first, so the delay
    // becomes 16.
    vecChanged[388] = 0x10;
    EXPECT_TRUE(fnHandle(fnRecord(7, 0xFFFFFFFF, GET_DEVICE_INFO, vecChanged)));
    EXPECT_EQ(lValueOf(cDevice, cQuery(cDevice, 7, 2, 0)), 0x10);
    // Even a real change leaves the preset unmarked when it comes from the unit; a marked preset
    // would read 0x82.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 2);
}
