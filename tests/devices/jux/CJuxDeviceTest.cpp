/*
 * Pins down how a Jux device starts out, stores itself and talks to its unit, mostly by comparing
 * exact bytes rather than single members. Devices come from the fixture, get a few values through
 * control messages, and are then stored to an archive or made to build messages, and the result is
 * set against bytes written out by hand. Loading runs the other way: hand-made or altered records
 * go into a fresh device, whose values show what was taken and what was left alone. Preset number
 * 0 means the current settings in messages, while the preset arrays count from 0, so preset 4 is
 * entry 3.
 */
#include "devices/jux/CJuxDevice.h"

#include "JuxDeviceFixture.h"
#include "core/CSnapshot.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MemoryInfoFixture.h"
#include "panels/jux/CJuxControlPanel.h"

#include <cstring>

namespace
{
// Reaches values through the blocks' own control messages, so the tests depend on parameter
// numbers and not on how a block lays out its members.
class CJuxDeviceTest : public CJuxDeviceFixture
{
protected:
    // A value of one block of an image, set as an edit would set it.
    static void vSet(CProcObj& cBlock, int32_t lParameter, int32_t lKind, int32_t lValue)
    {
        // Both value members carry the same number, so a caller need not know which of them the
        // block reads for this kind.
        CControlMessage cMessage;
        cMessage.m_lParameter = lParameter;
        cMessage.m_lValueKind = lKind;
        cMessage.m_lValue = lValue;
        cMessage.m_lValue2 = lValue;
        cBlock.pcSetParameter(cMessage, false);
    }

    static CControlMessage cRead(const CProcObj& cBlock, int32_t lParameter)
    {
        // The query names only the parameter. The answer holds two values, and the caller picks
        // the one that fits: mutes and delays are checked in m_lValue, thresholds and meter levels
        // in m_lValue2.
        CControlMessage cQuery;
        cQuery.m_lParameter = lParameter;
        return cBlock.cGetParameter(cQuery);
    }

    static ByteVector vecStored(CJuxDevice& cDevice)
    {
        // The bytes include the archive word at the front, so they can go straight into a
        // CLoadArchive, unlike a bare record, which needs vecWithArchiveHeader first.
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    static uint32_t ulPage(CJuxDevice& cDevice)
    {
        // The cast is unchecked and relies on a Jux device having a CJuxControlPanel.
        return static_cast<CJuxControlPanel*>(cDevice.pcGetControlPanel())->ulGetCurrentPage();
    }
};

} // namespace

TEST_F(CJuxDeviceTest, EachModelHasItsChannelCountsNamesLogoAndLimiterReference)
{
    // One row per model. The limiter column is the reference of output 1; the check below compares
    // it with 2200, the reference expected for output 5 in each model.
    struct Case
    {
        uint32_t ulType;
        uint32_t ulInputs;
        uint32_t ulNetwork;
        const char* pchFirstInput;
        const char* pchLastOutput;
        const char* pchLogo;
        int32_t lFirstLimiterOffset;
    };
    for (const Case& cCase : {Case{501, 8, 8, "Input 1", "Output 8", "KobLogoRack", 2200},
                              Case{506, 8, 8, "Input 1", "Output 8", "NuvLogoRack", 2200},
                              Case{508, 8, 0, "Input 1", "Output 8", "KobLogoRack", 2200},
                              Case{511, 4, 8, "Input A", "Output H", "QovLogoSmall", 1400},
                              Case{524, 4, 8, "Input A", "Output H", "QovLogoSmall", 1400},
                              Case{525, 4, 8, "Input A", "Output H", "NuvLogoRack", 1400}})
    {
        SCOPED_TRACE(cCase.ulType);
        CJuxDevice& cDevice = cAddJux(cCase.ulType);
        EXPECT_EQ(cDevice.ulGetNumInputs(), cCase.ulInputs);
        EXPECT_EQ(cDevice.ulGetNumOutputs(), 8u);
        // Four-input models have 12 channels in use, yet the maximum stays 16 because the slots do
        // not close up.
        EXPECT_EQ(cDevice.ulGetNumChannels(), cCase.ulInputs + 8);
        EXPECT_EQ(cDevice.ulGetMaxChannels(), 16u);
        EXPECT_EQ(cDevice.ulGetNumNetworkInputs(), cCase.ulNetwork);
        EXPECT_EQ(cDevice.ulGetNumNetworkOutputs(), cCase.ulNetwork);
        EXPECT_EQ(cDevice.ulGetDeviceFamily(), 5u);
        EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucChannelNames[0], 12), cCase.pchFirstInput);
        // Outputs end at slot 15 whatever the number of inputs, so "Output H" of a four-input
        // model is found where "Output 8" of an eight-input model is.
        EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucChannelNames[15], 12), cCase.pchLastOutput);
        EXPECT_EQ(cDevice.cGetLogo().strGetName().strGetString(), cCase.pchLogo);
        // The threshold is held with the reference added; the unit's default is 0 below it.
        const int32_t lDefault = cRead(cDevice.m_cProcObjs.m_acLimiter[4], 0).m_lValue2;
        // Only the difference between outputs 1 and 5 is checked, which cancels the default they
        // share. Type 501 gives 2200 - 2200 = 0 and type 511 gives 1400 - 2200 = -800.
        EXPECT_EQ(cRead(cDevice.m_cProcObjs.m_acLimiter[0], 0).m_lValue2 - lDefault, cCase.lFirstLimiterOffset - 2200);
    }
    // Type 502 is not among the models above, so its counts stay at 0. It is built directly and
    // not through the fixture's helper.
    CJuxDevice cOther(&m_cCore, 502, 90, "Other", MACAddress{});
    EXPECT_EQ(cOther.ulGetNumInputs() + cOther.ulGetNumOutputs() + cOther.ulGetNumNetworkInputs(), 0u);
}

TEST_F(CJuxDeviceTest, ANewDeviceRoutesEachInputToItsOutputAndHoldsAHundredAbsentPresets)
{
    CJuxDevice& cDevice = cAddJux();
    const JuxProcObjs& cImage = cDevice.m_cProcObjs;
    for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
        for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
        {
            // Only the diagonal is open: input 3 to output 3 reads 0, input 3 to output 4 reads 1.
            // The network matrix follows the same pattern.
            const int32_t lMuted = ulInput == ulOutput ? 0 : 1;
            EXPECT_EQ(cRead(cImage.m_acMatrixGain[ulInput][ulOutput], 1).m_lValue, lMuted);
            EXPECT_EQ(cRead(cImage.m_acNetworkMatrixGain[ulInput][ulOutput], 1).m_lValue, lMuted);
        }
    EXPECT_EQ(cRead(cImage.m_acLevelMeter[12], 0).m_lValue2, -6000);
    // The last band of an input and of an output, so a default table that ends early or is shared
    // between the two lengths shows up here.
    EXPECT_EQ(cRead(cImage.m_acInputEQ[2][7], 2).m_lValue, 400000);
    EXPECT_EQ(cRead(cImage.m_acOutputEQ[5][15], 2).m_lValue, 560000);
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucName, 64), "Current Settings");
    EXPECT_EQ(strText(cDevice.m_cPresetMemoryInfo[0].ucName, 64), "Preset 1");
    EXPECT_EQ(strText(cDevice.m_cPresetMemoryInfo[99].ucName, 64), "Preset 100");
    EXPECT_EQ(cDevice.m_cPresetMemoryInfo[99].ulSampleRate, 96000u);
    // The bit counts within the outputs, not over the 16 channels: channel index 11 is output
    // index 11 - 8 = 3.
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucLinkMasks[11], 1u << 3);
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucMasks3[2], 1u << 2);
    // Images and names are filled in for presets that do not exist yet, so the flags alone tell
    // whether a preset is stored.
    EXPECT_EQ(std::count(cDevice.m_bPresetPresent.begin(), cDevice.m_bPresetPresent.end(), 0), 100);
    EXPECT_EQ(cDevice.m_strNetworkInputNames[0], "Dante In 1");
    EXPECT_EQ(cDevice.m_strNetworkOutputNames[15], "Dante Out 16");
    // The default is 0x10000 plus the output's index, here 6.
    EXPECT_EQ(cDevice.m_cDeviceInfo.aulNetworkOutConfig[6], 0x10006u);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate2, 96000u);
    EXPECT_EQ(cDevice.pcGetControlPanel()->strGetTitle(), cDevice.m_strName);
    EXPECT_TRUE(cDevice.bSupportsLockedPresetFiles());
}

TEST_F(CJuxDeviceTest, TheDeviceInformationRecordStoresVersionTwoAndReadsVersionOne)
{
    JuxDeviceInfo cInfo;
    std::strcpy(cInfo.szName, "Stage");
    cInfo.ucMAC[0] = 0x02;
    cInfo.ulFirmwareVersion = 200150;
    cInfo.ulLockWord = 0x20000 | 1234;
    cInfo.ucCurrentPreset = 0x83;
    cInfo.aulNetworkOutConfig[7] = 0x30005;
    cInfo.aucModeBytes[1] = 0x1B;
    cInfo.ucIPMode = 1;
    cInfo.aucIPAddress[0] = 192;
    cInfo.ucIPPrefixLength = 24;
    // The part both versions share after the name, 72 bytes: the MAC address padded to 8, four
    // words, the lock word and another word, four bytes ending in the current preset, eight output
    // words and four mode bytes.
    CByteBuilder cTail;
    cTail.cAddBytes({0x02, 0, 0, 0, 0, 0, 0, 0}).cAddInt32(200150).cAddInt32(96000).cAddInt32(96000).cAddInt32(0);
    cTail.cAddInt32(0x20000 | 1234).cAddInt32(0).cAddBytes({0, 0, 64, 0x83});
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
        cTail.cAddInt32(ulOutput == 7 ? 0x30005 : 0x10000 + ulOutput);
    cTail.cAddBytes({0, 0x1B, 0, 0});
    const ByteVector vecCommon = CByteBuilder().cAddBytes(vecTextField("Stage", 50)).cAddBytes(cTail);
    // Version 2 adds six bytes at the end: the address mode, four address bytes and the prefix
    // length.
    const ByteVector vecVersion2 = CByteBuilder().cAddInt32(2).cAddBytes(vecCommon).cAddBytes({1, 192, 0, 0, 0, 24});
    CXPArchive cStore;
    vSerialiseJuxDeviceInfo(cInfo, cStore);
    EXPECT_EQ(vecStoredRecord(cStore), vecVersion2);

    struct Case
    {
        const char* pchWhat;
        ByteVector vecRecord;
        uint32_t ulFirmware;
        uint8_t ucIPMode;
    };
    // Version 1 has no address bytes. The 0xEE filler behind it would show up as the mode if the
    // loader read on as for version 2.
    const ByteVector vecVersion1 = CByteBuilder().cAddInt32(1).cAddBytes(vecCommon).cAddRepeated(10, 0xEE);
    ByteVector vecVersion3 = vecVersion2;
    // The version word is stored low byte first, so changing its first byte is enough.
    vecVersion3[0] = 3;
    for (const Case& cCase : {Case{"version 2", vecVersion2, 200150, 1}, Case{"version 1", vecVersion1, 200150, 0},
                              Case{"version 3", vecVersion3, 0, 7}})
    {
        SCOPED_TRACE(cCase.pchWhat);
        JuxDeviceInfo cLoaded;
        // A mark that tells three outcomes apart: version 2 overwrites it with 1, version 1 resets
        // it to 0, and the unknown version 3 leaves it at 7.
        cLoaded.ucIPMode = 7;
        CLoadArchive cLoad(vecWithArchiveHeader(cCase.vecRecord));
        vSerialiseJuxDeviceInfo(cLoaded, *cLoad);
        EXPECT_EQ(cLoaded.ulFirmwareVersion, cCase.ulFirmware);
        EXPECT_EQ(cLoaded.ucIPMode, cCase.ucIPMode);
        // Firmware 0 stands for a refused record, in which case output 8 must still have its
        // default, 0x10000 + 7.
        EXPECT_EQ(cLoaded.aulNetworkOutConfig[7], cCase.ulFirmware != 0 ? 0x30005u : 0x10007u);
    }
    // A record cut short leaves the record as it was.
    JuxDeviceInfo cShort;
    // Only the last byte is missing, the prefix length. The firmware word is complete in the data,
    // yet must not arrive: a record is taken whole or not at all.
    CLoadArchive cLoad(vecWithArchiveHeader(ByteVector(vecVersion2.begin(), vecVersion2.end() - 1)));
    vSerialiseJuxDeviceInfo(cShort, *cLoad);
    EXPECT_EQ(cShort.ulFirmwareVersion, 0u);
}

TEST_F(CJuxDeviceTest, SettingsSectionsCarryTheBlocksInTheUnitsOrder)
{
    CJuxDevice& cDevice = cAddJux();
    vSet(cDevice.m_cProcObjs.m_acDelay[3], 0, VALUE_DELAY, 1500);
    vSet(cDevice.m_cProcObjs.m_acMatrixGain[2][5], 0, VALUE_GAIN, -1200);
    struct Case
    {
        uint32_t ulSection;
        ByteVector vecData;
    };
    // Twelve bytes for each of 16 channels, 192 in total, with the edited delay in the fourth
    // slot.
    CByteBuilder cDelays;
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        cDelays.cAddInt32(ulChannel == 3 ? 1500 : 0).cAddInt32(0).cAddRepeated(4, 0);
    // Output by output, the crosspoints from each input: level, two unused words, flags, lock, two unused bytes.
    CByteBuilder cMatrix;
    // The image is indexed by input and then output, but the section runs output first. The edited
    // crosspoint [2][5] therefore lands at entry 5 * 8 + 2 = 42, and stays muted since only its
    // level was set.
    for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
            cMatrix.cAddInt32(ulOutput == 5 && ulInput == 2 ? -1200 : 0)
                .cAddInt32(0)
                .cAddInt32(0)
                .cAddBytes({static_cast<uint8_t>(ulInput == ulOutput ? 0 : 1), 0, 0, 0});
    for (const Case& cCase : {Case{2, cDelays}, Case{3, cMatrix}})
    {
        SCOPED_TRACE(cCase.ulSection);
        std::unique_ptr<CCommsMessage> pcMessage = cDevice.pcBuildPresetDataMessage(0, cCase.ulSection);
        ASSERT_TRUE(pcMessage);
        // The payload starts with three words, preset, section and data size, which are the 12
        // bytes added to each length further down.
        EXPECT_EQ(vecBytes(*pcMessage), vecRecord(-1, 0, SET_PRESET_DATA_BLOCK,
                                                  CByteBuilder()
                                                      .cAddInt32(0)
                                                      .cAddInt32(cCase.ulSection)
                                                      .cAddInt32(static_cast<int64_t>(cCase.vecData.size()))
                                                      .cAddBytes(cCase.vecData)));
        EXPECT_TRUE(pcMessage->m_bNoRepeatCheck);
        EXPECT_TRUE(pcMessage->m_bWaitForReply);
        EXPECT_EQ(pcMessage->m_ulTimeout, 100u);
    }
    // Inputs: gain, 8 bands, high-pass, compressor, 2 dynamic-EQ bands; outputs: 16 bands, 2 crossovers, 2 gains,
    // limiter.
    const std::vector<uint32_t> vecPayloads = {12 + 4 * 264, 12 + 4 * 264, 12 + 192,    12 + 1024,
                                               12 + 1024,    12 + 4 * 332, 12 + 4 * 332};
    // Preset 100 is the highest number accepted. Sections 0 and 1 hold four inputs each, 12 + 4 *
    // 264 = 1068 bytes, and sections 5 and 6 four outputs each, 12 + 4 * 332 = 1340 bytes.
    for (uint32_t ulSection = 0; ulSection < 7; ++ulSection)
        EXPECT_EQ(cDevice.pcBuildPresetDataMessage(100, ulSection)->m_ulPayloadLength, vecPayloads[ulSection]);
    // Section 125 selects the memory information instead of blocks and yields another message
    // kind. The 512 bytes go out as they lie in memory, so the layout of that structure is part of
    // the protocol.
    std::unique_ptr<CCommsMessage> pcInfo = cDevice.pcBuildPresetDataMessage(4, 125);
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cDevice.m_cPresetMemoryInfo[3]);
    EXPECT_EQ(vecBytes(*pcInfo),
              vecRecord(-1, 0, SET_MEMORY_INFO,
                        CByteBuilder().cAddInt32(4).cAddInt32(512).cAddBytes(ByteVector(pchInfo, pchInfo + 512))));
    // One past the last section and one past the last preset give no message, so callers must
    // check for null.
    EXPECT_FALSE(cDevice.pcBuildPresetDataMessage(0, 7));
    EXPECT_FALSE(cDevice.pcBuildPresetDataMessage(101, 0));
}

TEST_F(CJuxDeviceTest, TheDeviceNameReachesTheUnitWithAtMostFortyNineCharacters)
{
    struct Case
    {
        std::string strName;
        std::string strSent;
    };
    // The cases sit on both sides of the limit: 49 characters go whole, 50 lose one and 60 lose
    // eleven, while the field stays 50 bytes long.
    const std::string str60(60, 'x');
    for (const Case& cCase : {Case{"Hall", "Hall"}, Case{str60.substr(0, 49), str60.substr(0, 49)},
                              Case{str60.substr(0, 50), str60.substr(0, 49)}, Case{str60, str60.substr(0, 49)}})
    {
        CJuxDevice& cDevice = cAddJux();
        cDevice.m_strName = cCase.strName;
        // Anything queued earlier would upset the count of one and the look at the first entry.
        cDevice.vClearMessageQueue();
        cDevice.vSendDeviceName();
        ASSERT_EQ(cDevice.m_cMessageQueue.size(), 1u);
        EXPECT_EQ(
            vecQueued(cDevice)[0],
            vecRecord(-1, 0, SET_DEVICE_NAME, CByteBuilder().cAddInt32(50).cAddBytes(vecTextField(cCase.strSent, 50))));
        EXPECT_EQ(cDevice.m_cMessageQueue.front()->m_ulTimeout, 50u);
    }
}

TEST_F(CJuxDeviceTest, TheDocumentRecordKeepsInformationSettingsAndStoredPresets)
{
    CJuxDevice& cSource = cAddJux(JUX_LETTERED);
    std::strcpy(cSource.m_cDeviceInfo.szName, "Hall");
    const MACAddress cMAC = {0x02, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    std::memcpy(cSource.m_cDeviceInfo.ucMAC, cMAC.data(), 6);
    cSource.m_cDeviceInfo.ulFirmwareVersion = 200150;
    cSource.m_cDeviceInfo.aucIPAddress[3] = 9;
    vSet(cSource.m_cProcObjs.m_acDelay[7], 0, VALUE_DELAY, 2500);
    vSet(cSource.m_cPresetImages[77].m_acDelay[1], 0, VALUE_DELAY, 900);
    std::strcpy(cSource.m_cPresetMemoryInfo[77].ucName, "Late show");
    // The flags decide which presets are written. Preset index 3 is stored with plain defaults,
    // index 77 with an edited delay and name.
    for (const uint32_t ulPreset : {3u, 77u})
        cSource.m_bPresetPresent[ulPreset] = 1;
    const ByteVector vecRecordBytes = vecStored(cSource);
    // Archive word, header (version, name, type), version 1, then the information record in its version 2.
    const ByteVector vecPrefix = CByteBuilder()
                                     .cAddInt32(2)
                                     .cAddInt32(1)
                                     .cAddInt32(8)
                                     .cAddChars("Device 1")
                                     .cAddInt32(511)
                                     .cAddInt32(1)
                                     .cAddInt32(2);
    // Guards the iterator arithmetic below, which would run past the end of a shorter record.
    ASSERT_GT(vecRecordBytes.size(), vecPrefix.size());
    EXPECT_EQ(ByteVector(vecRecordBytes.begin(), vecRecordBytes.begin() + static_cast<long>(vecPrefix.size())),
              vecPrefix);

    CJuxDevice& cCopy = cAddJux(JUX_LETTERED);
    CLoadArchive cLoad(vecRecordBytes);
    cCopy.vSerialise(*cLoad);
    ASSERT_TRUE(cLoad->bIsGood());
    // The load must use up exactly its own bytes, or whatever follows the device in a document
    // would be read from the wrong place.
    EXPECT_EQ(cLoad->ulGetRemaining(), 0u);
    // The address was put only into the information record, so loading must also carry it over to
    // the device's own member.
    EXPECT_EQ(cCopy.m_cMACAddress, cMAC);
    EXPECT_EQ(cCopy.m_cDeviceInfo.aucIPAddress[3], 9);
    EXPECT_EQ(cRead(cCopy.m_cProcObjs.m_acDelay[7], 0).m_lValue, 2500);
    EXPECT_EQ(cRead(cCopy.m_cPresetImages[77].m_acDelay[1], 0).m_lValue, 900);
    for (uint32_t ulPreset = 0; ulPreset < 100; ++ulPreset)
        EXPECT_EQ(cCopy.m_bPresetPresent[ulPreset], ulPreset == 3 || ulPreset == 77 ? 1 : 0) << ulPreset;
    EXPECT_EQ(strText(cCopy.m_cPresetMemoryInfo[77].ucName, 64), "Late show");
    // A preset missing from the record keeps its default name: index 50 is "Preset 51".
    EXPECT_EQ(strText(cCopy.m_cPresetMemoryInfo[50].ucName, 64), "Preset 51");
    EXPECT_EQ(vecStored(cCopy), vecStored(cSource));
    // A record that loads properly turns the panel to the mixer page; the refused versions below
    // stay on the inputs page.
    EXPECT_EQ(ulPage(cCopy), CJuxControlPanel::PAGE_MIXER);

    // With no stored preset the count is 0 and nothing follows it.
    CJuxDevice& cEmpty = cAddJux();
    const ByteVector vecEmpty = vecStored(cEmpty);
    EXPECT_EQ(ByteVector(vecEmpty.end() - 4, vecEmpty.end()), CByteBuilder().cAddInt32(0).operator ByteVector());

    // Another version of the body keeps the defaults and shows the first page; an index beyond 99 is read past.
    for (const uint8_t ucVersion : {0, 2})
    {
        ByteVector vecOther = vecRecordBytes;
        // The prefix ends with two words, the body's version and the information record's version,
        // so the body's low byte is 8 from its end: 32 - 8 = 24.
        vecOther[vecPrefix.size() - 8] = ucVersion;
        CJuxDevice& cDefaults = cAddJux();
        const ByteVector vecDefaults = vecSettings(cDefaults);
        CLoadArchive cOther(vecOther);
        cDefaults.vSerialise(*cOther);
        EXPECT_EQ(vecSettings(cDefaults), vecDefaults);
        EXPECT_EQ(ulPage(cDefaults), CJuxControlPanel::PAGE_INPUTS);
    }
    // The settings' stored length is measured by storing them alone, in the order they have in the
    // record, so the offset below follows a change in block size.
    CXPArchive cBody;
    cSource.m_cProcObjs.vSerialise(cBody);
    vSerialiseJuxDeviceMemoryInfo(cSource.m_cMemoryInfo, cBody);
    // Behind the prefix come the rest of the information record, a 50-byte name and 78 bytes (72
    // shared, 6 of address), then the settings, then the preset count.
    const size_t ulCountAt = vecPrefix.size() + 50 + 78 + vecStoredRecord(cBody).size();
    ByteVector vecFarIndex = vecRecordBytes;
    // Confirms that the offset really hits the count of two presets before the byte behind it is
    // altered.
    ASSERT_EQ(vecFarIndex.at(ulCountAt), 2);
    // The first preset's index follows the count word. Changing 3 to 100 puts it one past the last
    // valid index.
    vecFarIndex.at(ulCountAt + 4) = 100;
    CJuxDevice& cFar = cAddJux(JUX_LETTERED);
    CLoadArchive cFarLoad(vecFarIndex);
    cFar.vSerialise(*cFarLoad);
    EXPECT_TRUE(cFarLoad->bIsGood());
    EXPECT_EQ(cFar.m_bPresetPresent[3], 0);
    // The second preset still arrives, which shows that the data of the bad one is stepped over in
    // full and the archive stays in step.
    EXPECT_EQ(cFar.m_bPresetPresent[77], 1);
}

TEST_F(CJuxDeviceTest, ASnapshotRecallSendsTheCurrentSettingsAndClearsTheCurrentPreset)
{
    CJuxDevice& cDevice = cAddJux();
    vSet(cDevice.m_cProcObjs.m_acDelay[9], 0, VALUE_DELAY, 700);
    const std::unique_ptr<CSnapshotEntry> pcSnapshot = cDevice.pcCreateSnapshot();
    const ByteVector vecTaken = vecSettings(cDevice);
    vSet(cDevice.m_cProcObjs.m_acDelay[9], 0, VALUE_DELAY, 100);
    // A current preset and a bypass flag are set after the snapshot, so that the recall has
    // something to clear.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 5;
    cDevice.m_bEQBypassAll[4] = 1;
    cDevice.vClearMessageQueue();

    // The damaged copy goes first, while the edits are still in place: a refused recall must queue
    // nothing and leave the current preset at 5.
    CSnapshotEntry cDamaged = *pcSnapshot;
    cDamaged.m_cImage.resize(cDamaged.m_cImage.size() / 2);
    cDevice.vRecallSnapshot(cDamaged);
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 5);

    cDevice.vRecallSnapshot(*pcSnapshot);
    EXPECT_EQ(vecSettings(cDevice), vecTaken);
    // A recall sends the complete set under number 0, the current settings, and not only the delay
    // that differs.
    EXPECT_EQ(vecQueued(cDevice), vecSet(cDevice, 0));
    // The recalled settings no longer belong to preset 5, so the number returns to 0.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(cDevice.m_bEQBypassAll[4], 0);
}
