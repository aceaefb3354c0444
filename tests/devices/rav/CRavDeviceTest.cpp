/*
 * Checks one Rav device as a model, largely by comparing bytes: how it takes in an information
 * answer, which defaults each type code gives, how settings become messages, documents and
 * snapshots, and how they are read back. Expected records are put together field by field with
 * CByteBuilder, so a change of layout in the device shows up as a mismatch instead of being
 * mirrored by the test. CRavDeviceTest holds a lone device of its own, while CRavDeviceModelTest
 * adds devices to the core's document. Settings are edited with the device's mutex held. Damaged
 * input is judged by comparing the settings before and after.
 */
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CLink.h"
#include "core/CRack.h"
#include "core/CSha256.h"
#include "core/CSnapshot.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/rav/RavDeviceFixture.h"
#include "panels/CBaseControlPanel.h"
#include "panels/rav/CRavControlPanel.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace
{
class CRavDeviceTest : public testing::Test
{
protected:
    // The services are set up before the core and the core before the device that points to it;
    // destruction runs the other way round, so the device goes first.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CRavDevice m_cDevice{&m_cCore, 201, 3, "Device 3", MACAddress{}};
};

// A device-information answer written out from its layout: type code, a spare word, then the 84-byte record.
ByteVector cAnswer(const std::string& strName, uint16_t usLockCode)
{
    CByteBuilder cBuilder;
    cBuilder.cAddInt32(201).cAddInt32(0);
    ByteVector cName(strName.begin(), strName.end());
    // Pads the name with zeros to its 50-byte field. A name of exactly 50 characters leaves no
    // zero inside the field.
    cName.resize(50, 0);
    cBuilder.cAddBytes(cName).cAddBytes({0, 0});
    cBuilder.cAddBytes({0x02, 0x00, 0x11, 0x22, 0x33, 0x44}).cAddBytes({0, 0});
    cBuilder.cAddInt32(10203004);
    cBuilder.cAddInt32(48000).cAddInt32(1);
    // The lock code goes out low byte first: 1234 is 0x04D2, so D2 comes before 04. The lock mode,
    // 2, follows in the same order.
    cBuilder.cAddByte(static_cast<uint8_t>(usLockCode)).cAddByte(static_cast<uint8_t>(usLockCode >> 8));
    cBuilder.cAddBytes({0x02, 0x00}).cAddInt32(0x80000001);
    cBuilder.cAddBytes({0, 0x03, 64, 0x85});
    return cBuilder;
}
} // namespace

TEST_F(CRavDeviceTest, DeviceInformationAnswerGivesNameAndRecord)
{
    const ByteVector cPayload = cAnswer("Hall Amp", 1234);
    ASSERT_EQ(cPayload.size(), 92u);
    // Builds the panel before the answer arrives, so that it exists when the unit's sample rate
    // comes in and has to follow it.
    m_cDevice.pcGetControlPanel();
    testing::internal::CaptureStdout();
    m_cDevice.vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(cPayload.size()), cPayload.data());
    // The version number is read as decimal digits: 10203004 splits into 1, 02, 03 and 004.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Got Zeb device info, firmware version 1.2.3.4\n");

    EXPECT_EQ(m_cDevice.m_strName, "Hall Amp");
    const RavDeviceInfo& cInfo = m_cDevice.m_cDeviceInfo;
    EXPECT_EQ(MACAddress(std::to_array(cInfo.ucMAC)), (MACAddress{0x02, 0x00, 0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(cInfo.ulFirmwareVersion, 10203004u);
    EXPECT_EQ(cInfo.ulSampleRate, 48000u);
    EXPECT_EQ(cInfo.ulGlobalMute, 1u);
    EXPECT_EQ(cInfo.usLockCode, 1234u);
    EXPECT_EQ(cInfo.usLockMode, 2u);
    EXPECT_EQ(cInfo.ulLockFlags, 0x80000001u);
    EXPECT_EQ(cInfo.ucAESSetup, 3u);
    EXPECT_EQ(cInfo.ucCurrentPreset, 0x85u);
    // The lock code is not zero, so the unit counts as locked. Lock mode 2 does not change that,
    // although it lets the control panel open without a PIN.
    EXPECT_TRUE(m_cDevice.bIsLocked());

    // The panel asked for its first redraw when it was built. The unit's 48000 Hz differs from the
    // model's 96000: the panel learns it, lays itself out again and redraws before the rack does.
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_cServices.cWindow().cEventCodes(),
              (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_DEVICE_PANEL, CORE_MESSAGE_REDRAW_DEVICE_PANEL,
                                     CORE_MESSAGE_REDRAW_DEVICE_PANEL, CORE_MESSAGE_REDRAW_RACK,
                                     CORE_MESSAGE_REDRAW_MAIN_VIEW, CORE_MESSAGE_REDRAW_DEVICE_PANEL}));
    EXPECT_EQ(dynamic_cast<CRavControlPanel*>(m_cDevice.pcGetControlPanel())->ulGetSampleRate(), 48000u);
}

TEST_F(CRavDeviceTest, NameFillingItsWholeFieldStaysWithinIt)
{
    const ByteVector cPayload = cAnswer(std::string(50, 'N'), 0);
    m_cDevice.vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(cPayload.size()), cPayload.data());
    // The full field carries no terminating zero, so the name's length has to be bounded by the
    // field.
    EXPECT_EQ(m_cDevice.m_strName, std::string(50, 'N'));
    EXPECT_FALSE(m_cDevice.bIsLocked());
}

TEST_F(CRavDeviceTest, AnswerTooShortForTheRecordChangesNothing)
{
    ByteVector cPayload = cAnswer("Hall Amp", 1234);
    // Leaves 91 of the 92 bytes, the closest miss, so even the last field of the record counts as
    // required.
    cPayload.pop_back();
    // Empties the queue beforehand, so that a count of 0 at the end shows that the short answer
    // asked for no redraw.
    m_cServices.cQueue().ulRunPending();
    testing::internal::CaptureStdout();
    m_cDevice.vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(cPayload.size()), cPayload.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(m_cDevice.m_strName, "Device 3");
    EXPECT_FALSE(m_cDevice.bIsLocked());
    EXPECT_EQ(m_cServices.cQueue().ulPendingCount(), 0u);
}

namespace
{
class CRavDeviceModelTest : public CRavDeviceFixture
{
protected:
    static CXPString strChannelName(CRavDevice& cDevice, uint32_t ulChannel)
    {
        return cDevice.strGetChannelName(ulChannel);
    }

    // The archive form of one device record, as the document writes it.
    static ByteVector vecStored(CRavDevice& cDevice)
    {
        // Returns the bytes the device writes when it is saved, which lets tests compare two
        // devices as the document sees them or load one from another.
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }
};

struct ModelCase
{
    uint32_t ulType;
    uint32_t ulOutputs;
    uint32_t ulSampleRate;
    const char* pchFirstOutput;
    const char* pchLogo;
    int32_t lMaxLevel;
};
} // namespace

TEST_F(CRavDeviceModelTest, TheTypeCodeChoosesModelNamesLogoAndLevelRange)
{
    // Each row holds type code, outputs, sample rate, name of the first output, logo and top
    // output level. Models with six outputs letter them and those with eight number them.
    for (const ModelCase& cCase : std::vector<ModelCase>{{201, 8, 96000, "Output 1", "KobLogoRack", 2200},
                                                         {202, 8, 48000, "Output 1", "QovLogoSmall", 2200},
                                                         {204, 8, 96000, "Output 1", "ZovLogoSmall", 2200},
                                                         {206, 6, 48000, "Output A", "QovLogoSmall", 1400},
                                                         {213, 6, 48000, "Output A", "OskerLogoSmall", 1400},
                                                         {216, 8, 48000, "Output 1", "MappelLogoRack", 1000},
                                                         {220, 8, 48000, "Output 1", "TandrelLogoRack", 2200},
                                                         {224, 8, 48000, "Output 1", "YodLogoRack", 2200},
                                                         {239, 8, 96000, "Output 1", "FumLogoRack", 2200},
                                                         {242, 6, 48000, "Output A", "NuvLogoRack", 1400}})
    {
        SCOPED_TRACE(cCase.ulType);
        CRavDevice& cDevice = cAddRav(cCase.ulType);
        EXPECT_EQ(cDevice.ulGetNumInputs(), 4u);
        EXPECT_EQ(cDevice.ulGetNumOutputs(), cCase.ulOutputs);
        EXPECT_EQ(cDevice.ulGetNumChannels(), 4u + cCase.ulOutputs);
        // The maximum stays at 12 for the six-output models too, although they report 10 channels.
        EXPECT_EQ(cDevice.ulGetMaxChannels(), 12u);
        EXPECT_EQ(cDevice.ulGetDeviceFamily(), 1u);
        EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate, cCase.ulSampleRate);
        EXPECT_EQ(cDevice.m_cMemoryInfo.ulSampleRate, cCase.ulSampleRate);
        EXPECT_EQ(strChannelName(cDevice, 0), "Input A");
        EXPECT_EQ(strChannelName(cDevice, 3), "Input D");
        EXPECT_EQ(strChannelName(cDevice, 4), cCase.pchFirstOutput);
        EXPECT_EQ(cDevice.cGetLogo().strGetName(), cCase.pchLogo);
        EXPECT_EQ(cDevice.lGetMaxLevel(), cCase.lMaxLevel);
        // Inputs and dynamic EQ have a range of their own, which depends on the type differently
        // from the outputs': type 206 has 1400 for its outputs but 2200 here, and type 216 has
        // 1000 for both.
        const int32_t lOffset = cCase.ulType == 216 ? 1000 : 2200;
        EXPECT_EQ(cDevice.lGetMaxInputLevel(), lOffset);
        EXPECT_EQ(cDevice.lGetMaxDEQLevel(), lOffset);
        // Thresholds start at the top of their range.
        EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 5, 4, 0)).m_lValue2, cCase.lMaxLevel);
        EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 1, 5, 0)).m_lValue2, lOffset);
        // Channel 9 is an output, yet its dynamic band follows the dynamic EQ range and not the
        // output level range.
        EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 9, 6, 5, 1)).m_lValue2, lOffset);
    }
    // A six-output model still has names for all twelve channel slots, so slot 11 reads as the
    // eighth letter. Slot 12 is past the end and gives an empty name.
    EXPECT_EQ(strChannelName(cAddRav(206), 11), "Output H");
    EXPECT_EQ(strChannelName(cAddRav(201), 11), "Output 8");
    EXPECT_EQ(strChannelName(cAddRav(201), 12), "");

    // A code that names no Rav model has no channels; other families' codes make no Rav device.
    auto pcUnknown = std::make_unique<CRavDevice>(&m_cCore, 250, 90, "Odd", MACAddress{});
    EXPECT_EQ(pcUnknown->ulGetNumInputs(), 0u);
    EXPECT_EQ(pcUnknown->ulGetNumOutputs(), 0u);
    EXPECT_EQ(pcUnknown->m_cDeviceInfo.ulSampleRate, 96000u);
    // The cast gives null both when no device is made and when one of another family is.
    EXPECT_EQ(dynamic_cast<CRavDevice*>(m_cCore.pcCreateDevice(203, 0, "", "").get()), nullptr);
}

TEST_F(CRavDeviceModelTest, TheMonitorTileIsMeasuredFromTheChannelCount)
{
    // 4 + 8 channels: trunc(12 x 1.5 + 6) x 8 + 10; 4 + 6: trunc(10 x 1.5 + 6) x 8 + 10.
    EXPECT_EQ(cAddRav(201).ulDrawSysMonChannels(nullptr, true, CXPPoint{}), 202u);
    // Neither the flag nor the position enters into the width; the channel count alone makes the
    // difference between 202 and 178.
    EXPECT_EQ(cAddRav(206).ulDrawSysMonChannels(nullptr, false, CXPPoint{40, 160}), 178u);
}

TEST_F(CRavDeviceModelTest, ANewDeviceHoldsItsDefaultSettingsAndThirtyPresets)
{
    CRavDevice& cDevice = cAddRav();
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucReserved82, 64);
    EXPECT_EQ(cDevice.m_cDeviceInfo.usLockCode, 0);
    EXPECT_FALSE(cDevice.bIsLocked());
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucName, "Current Settings");
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 0);
    // Each channel starts with just its own bit set, so nothing is linked. The outputs begin again
    // at bit 0, because inputs and outputs are linked as separate groups.
    EXPECT_EQ(ByteVector(std::begin(cDevice.m_cMemoryInfo.ucLinkMasks), std::end(cDevice.m_cMemoryInfo.ucLinkMasks)),
              (ByteVector{1, 2, 4, 8, 1, 2, 4, 8, 16, 32, 64, 128}));
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[0].ucName, "Preset 1");
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[29].ucName, "Preset 30");
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[29].ucChannelNames[4], "Output 1");
    // Index 30 lies past the thirty presets offered to the user: it has no name but does carry the
    // model's sample rate.
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[30].ucName, "");
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[30].ulSampleRate, 96000u);
    EXPECT_EQ(cDevice.m_abPresetStored[0], 0);

    // Crosspoints from input k to output j start muted when k + j is odd.
    for (int32_t lOutput = 0; lOutput < 8; ++lOutput)
        for (int32_t lInput = 0; lInput < 4; ++lInput)
            EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 4 + lOutput, 1, 1, 0, lInput)).m_lValue,
                      (lInput + lOutput) % 2);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 0, 3, 2, 0)).m_lValue, 6350);
    // Channel 11 is an output and has eight EQ bands, so band index 7 is its last; the inputs have
    // six.
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 11, 3, 2, 7)).m_lValue, 800000);
    // On an output, band indices 8 and 9 lie behind the eight EQ bands and address the two
    // crossover filters. The first has type 108 and the second starts bypassed.
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 4, 3, 4, 8)).m_lValue, 108);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 4, 3, 5, 9)).m_lValue, 1);
    // The flag is set by hand to see what the meters show online before a report has come in, and
    // is cleared again because no connection stands behind it.
    cDevice.m_bOnline = true;
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 7, 7, 0)).m_lValue2, -6000);
    EXPECT_EQ(cDevice.cGetParameter(cQuery(cDevice, 2, 10, 0)).m_lValue2, -6000);
    cDevice.m_bOnline = false;
}

TEST_F(CRavDeviceModelTest, LinkFlagsAndChannelLinks)
{
    CRavDevice& cDevice = cAddRav();
    // Holds the 23 flags for codes 12 to 34, so the entry for a code is at its number less 12:
    // code 15 is at index 3 and gives 2.
    const std::vector<uint32_t> vecFlags = {10, 10, 10, 2,  2,  2, 2,  10, 10, 10, 10, 10,
                                            10, 10, 10, 10, 10, 2, 10, 10, 2,  1,  1};
    for (int32_t lCode = 12; lCode <= 34; ++lCode)
        EXPECT_EQ(cDevice.ulGetLinkFlags(cQuery(cDevice, -1, 0, lCode)), vecFlags[static_cast<size_t>(lCode - 12)]);
    // Codes just outside the table fall back to a default that depends on the channel: 2 for the
    // device as a whole, 1 for a single channel.
    EXPECT_EQ(cDevice.ulGetLinkFlags(cQuery(cDevice, -1, 0, 11)), 2u);
    EXPECT_EQ(cDevice.ulGetLinkFlags(cQuery(cDevice, -1, 0, 35)), 2u);
    EXPECT_EQ(cDevice.ulGetLinkFlags(cQuery(cDevice, 3, 0, 35)), 1u);

    // Channel 5 is output 2. Bits 1 and 3 stand for outputs 2 and 4, which are channels 5 and 7,
    // so channel 6 stays unlinked.
    cDevice.m_cMemoryInfo.ucLinkMasks[5] = 0b1010;
    // With every bit set, a link from input B still ends at the four inputs: channel 4 is an
    // output, and bit 4 does not reach it.
    cDevice.m_cMemoryInfo.ucLinkMasks[1] = 0xFF;
    EXPECT_TRUE(cDevice.bIsChannelLinked(5, 7));
    EXPECT_FALSE(cDevice.bIsChannelLinked(5, 6));
    EXPECT_TRUE(cDevice.bIsChannelLinked(1, 3));
    EXPECT_FALSE(cDevice.bIsChannelLinked(1, 4));
    // Bit 1 is set in channel 5's mask, but there it means output 2 and not input B. The two calls
    // after this one show that a channel number of 12 on either side gives false.
    EXPECT_FALSE(cDevice.bIsChannelLinked(5, 1));
    EXPECT_FALSE(cDevice.bIsChannelLinked(1, 12));
    EXPECT_FALSE(cDevice.bIsChannelLinked(12, 1));
}

namespace
{
ByteVector vecGainBlock(int32_t lLevel, uint8_t ucFlags)
{
    // Makes 16 bytes: the level, two words that are zero by default, the mute flag at byte 12 and
    // three more bytes.
    return CByteBuilder().cAddInt32(lLevel).cAddInt32(0).cAddInt32(0).cAddByte(ucFlags).cAddByte(0).cAddBytes({0, 0});
}

ByteVector vecDelayBlock(uint32_t ulDelay)
{
    // Makes 12 bytes, with the delay in the first word.
    return CByteBuilder().cAddInt32(ulDelay).cAddInt32(0).cAddByte(0).cAddBytes({0, 0, 0});
}

ByteVector vecEQBlock(uint32_t ulFrequency)
{
    // frequency, gain, Q, type, bypass, lock byte, a reserved byte.
    return CByteBuilder().cAddInt32(ulFrequency).cAddInt32(0).cAddInt32(300).cAddBytes({0, 0, 0, 0});
}

ByteVector vecXoverBlock(uint32_t ulFrequency, uint8_t ucType, uint8_t ucBypass)
{
    // Makes 8 bytes: frequency, filter type, bypass flag and two zero bytes.
    return CByteBuilder().cAddInt32(ulFrequency).cAddBytes({ucType, ucBypass, 0, 0});
}

ByteVector vecDEQBlock()
{
    // threshold less the offset, attack, release, ratio, knee, third byte, 3 reserved, frequency, gain, Q, type,
    // bypass, second byte, a reserved byte, filter mode.
    return CByteBuilder()
        .cAddInt32(0)
        .cAddInt32(45000)
        .cAddInt32(720000)
        .cAddInt32(8)
        .cAddInt32(0)
        .cAddBytes({0, 0, 0, 0})
        .cAddInt32(100000)
        .cAddInt32(1200)
        .cAddInt32(300)
        .cAddBytes({0, 1, 0, 0})
        .cAddInt32(0x80000002);
}

ByteVector vecSectionHeader(uint32_t ulPreset, uint32_t ulSection, uint32_t ulBytes)
{
    // Makes the 12 bytes in front of a section's data. The length counts the data alone, without
    // this header.
    return CByteBuilder().cAddInt32(ulPreset).cAddInt32(ulSection).cAddInt32(ulBytes);
}
} // namespace

TEST_F(CRavDeviceModelTest, SettingsSectionsCarryTheBlocksInTheUnitsOrder)
{
    CRavDevice& cDevice = cAddRav(RAV_6_OUTPUTS);
    {
        // Channels 6 and 7 are outputs 3 and 4, and channel 1 is input B. Channel 11 would be
        // output 8, which this six-output model lacks. The edits change the model without queueing
        // messages.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSetParameter(cEdit(cDevice, 6, 0, 0, 0, 0, VALUE_GAIN, 0, -300), false, false);
        cDevice.vSetParameter(cEdit(cDevice, 6, 0, 1, 0, 0, VALUE_FLAG, 1), false, false);
        cDevice.vSetParameter(cEdit(cDevice, 7, 4, 0, 0, 0, VALUE_GAIN, 0, 1000), false, false);
        cDevice.vSetParameter(cEdit(cDevice, 11, 2, 0, 0, 0, VALUE_DELAY, 777), false, false);
        cDevice.vSetParameter(cEdit(cDevice, 1, 2, 0, 0, 0, VALUE_DELAY, 55), false, false);
    }

    // Section 3: per output, its gain, limiter and delay; a six-output model still sends eight entries, and the
    // edit of an output it lacks changed nothing.
    CByteBuilder cLevels;
    for (int32_t lOutput = 0; lOutput < 8; ++lOutput)
    {
        // Index 2 is channel 6, which was given -300 and the mute flag above.
        cLevels.cAddBytes(lOutput == 2 ? vecGainBlock(-300, 1) : vecGainBlock(0, 0));
        // Lettered outputs: the limiter offset is 1400.
        cLevels.cAddInt32(lOutput == 3 ? 1000 - 1400 : 0)
            .cAddInt32(45000)
            .cAddInt32(16)
            .cAddInt32(400)
            .cAddInt32(16)
            .cAddInt32(1)
            .cAddBytes({0, 0, 0, 0});
        cLevels.cAddBytes(vecDelayBlock(0));
    }
    std::unique_ptr<CCommsMessage> pcLevels = cDevice.pcBuildPresetDataMessage(0, 3);
    ASSERT_TRUE(pcLevels);
    // An entry is 16 bytes of gain, 28 of limiter and 12 of delay, so eight of them make the 448
    // in the header.
    EXPECT_EQ(vecBytes(*pcLevels), vecRecord(-1, 0, SET_PRESET_DATA_BLOCK,
                                             CByteBuilder().cAddBytes(vecSectionHeader(0, 3, 448)).cAddBytes(cLevels)));
    // The sections of a transfer share channel, block and message id and differ in their payload
    // alone. Without this flag the queue could take a later section for a newer value of an
    // earlier one and replace it.
    EXPECT_TRUE(pcLevels->m_bNoRepeatCheck);
    EXPECT_TRUE(pcLevels->m_bWaitForReply);
    EXPECT_EQ(pcLevels->m_ulTimeout, 50u);

    // Section 0: per input its gain, six EQ bands, compressor, delay, high-pass and two dynamic bands.
    CByteBuilder cInputs;
    const std::vector<uint32_t> vecFrequencies = {6350, 12500, 25000, 50000, 100000, 200000};
    for (int32_t lInput = 0; lInput < 4; ++lInput)
    {
        cInputs.cAddBytes(vecGainBlock(0, 0));
        for (uint32_t ulFrequency : vecFrequencies)
            cInputs.cAddBytes(vecEQBlock(ulFrequency));
        cInputs.cAddInt32(0).cAddInt32(45000).cAddInt32(720000).cAddInt32(1).cAddInt32(400).cAddBytes({0, 0, 0, 0});
        // Index 1 is the input whose delay was set to 55 above.
        cInputs.cAddBytes(vecDelayBlock(lInput == 1 ? 55 : 0));
        cInputs.cAddBytes(vecXoverBlock(1000, 108, 0));
        cInputs.cAddBytes(vecDEQBlock()).cAddBytes(vecDEQBlock());
    }
    std::unique_ptr<CCommsMessage> pcInputs = cDevice.pcBuildPresetDataMessage(0, 0);
    ASSERT_TRUE(pcInputs);
    // One input takes 16 + 96 + 24 + 12 + 8 + 88 = 244 bytes, and four inputs make 976.
    EXPECT_EQ(vecBytes(*pcInputs), vecRecord(-1, 0, SET_PRESET_DATA_BLOCK,
                                             CByteBuilder().cAddBytes(vecSectionHeader(0, 0, 976)).cAddBytes(cInputs)));

    // Section 2 of a preset: per output 5 to 8 its four crosspoints, eight EQ bands, crossovers, dynamic bands.
    CByteBuilder cOutputs;
    for (int32_t lOutput = 4; lOutput < 8; ++lOutput)
    {
        for (int32_t lInput = 0; lInput < 4; ++lInput)
            cOutputs.cAddBytes(vecGainBlock(0, static_cast<uint8_t>((lInput + lOutput) % 2)));
        for (uint32_t ulFrequency : {6350u, 12500u, 25000u, 50000u, 100000u, 200000u, 400000u, 800000u})
            cOutputs.cAddBytes(vecEQBlock(ulFrequency));
        cOutputs.cAddBytes(vecXoverBlock(1000, 108, 0)).cAddBytes(vecXoverBlock(2000000, 208, 1));
        cOutputs.cAddBytes(vecDEQBlock()).cAddBytes(vecDEQBlock());
    }
    // Presets count from one in this call and 0 means the current settings, so 30 is the last
    // preset offered. Its image was not written to and therefore holds the defaults.
    std::unique_ptr<CCommsMessage> pcOutputs = cDevice.pcBuildPresetDataMessage(30, 2);
    ASSERT_TRUE(pcOutputs);
    // One output takes 64 + 128 + 16 + 88 = 296 bytes, and four outputs make 1184.
    EXPECT_EQ(vecBytes(*pcOutputs),
              vecRecord(-1, 0, SET_PRESET_DATA_BLOCK,
                        CByteBuilder().cAddBytes(vecSectionHeader(30, 2, 1184)).cAddBytes(cOutputs)));

    // Section 125 is the memory information: preset, its size, the 256 bytes.
    std::unique_ptr<CCommsMessage> pcInfo = cDevice.pcBuildPresetDataMessage(4, 125);
    ASSERT_TRUE(pcInfo);
    // Preset 4 is at index 3 of the array, which starts at preset 1.
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cDevice.m_acPresetMemoryInfo[3]);
    EXPECT_EQ(vecBytes(*pcInfo),
              vecRecord(-1, 0, SET_MEMORY_INFO,
                        CByteBuilder().cAddInt32(4).cAddInt32(256).cAddBytes(ByteVector(pchInfo, pchInfo + 256))));
    EXPECT_TRUE(pcInfo->m_bNoRepeatCheck);

    // A section number that does not exist, on either side of the valid ones, gives no message,
    // and neither does preset 31.
    EXPECT_FALSE(cDevice.pcBuildPresetDataMessage(0, 7));
    EXPECT_FALSE(cDevice.pcBuildPresetDataMessage(0, 124));
    EXPECT_FALSE(cDevice.pcBuildPresetDataMessage(31, 0));
}

TEST_F(CRavDeviceModelTest, EditsOvertakeTheSectionRequestsOfASettingsRead)
{
    CRavDevice& cDevice = cAddRav();
    vGoOnline();
    // Held to the end of the test, so the communications thread cannot take messages off the queue
    // while their positions are checked.
    CDeviceLock cLock(cDevice.m_cMutex);
    auto fnRequest = [](uint32_t ulSection)
    {
        auto pcMessage = std::make_unique<CCommsMessage>();
        const uint32_t aulPayload[2] = {0, ulSection};
        pcMessage->vBuild(-1, 0, GET_PRESET_DATA, sizeof(aulPayload), aulPayload, true);
        // Lets the four requests stand side by side in the queue, although their record headers
        // are the same.
        pcMessage->m_bNoRepeatCheck = true;
        return pcMessage;
    };
    cDevice.m_bLoadingSettings = true;
    for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
        cDevice.vAddCommsMessage(fnRequest(ulSection));
    // With its first flag true the edit is queued for the unit. While a read is under way it is
    // put at position 1, ahead of the sections still to be asked for, so it need not wait for the
    // read to end.
    cDevice.vSetParameter(cEdit(cDevice, 0, 2, 0, 0, 0, VALUE_DELAY, 10), true, false);
    cDevice.vSetParameter(cEdit(cDevice, 0, 2, 0, 0, 0, VALUE_DELAY, 20), true, false);
    // The newer value replaces the older one, directly behind the head; the section requests keep their order.
    ASSERT_EQ(cDevice.m_cMessageQueue.size(), 5u);
    EXPECT_EQ(cDevice.m_cMessageQueue[1]->m_ulMessageID, 0u);
    EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue[1]),
              vecRecord(0, 2, 0, CByteBuilder().cAddInt32(20).cAddInt32(0).cAddByte(0)));
    cDevice.m_bLoadingSettings = false;
    // With no read under way, the value 30 removes the waiting 20 and goes to the back, so the
    // size stays at 5.
    cDevice.vSetParameter(cEdit(cDevice, 0, 2, 0, 0, 0, VALUE_DELAY, 30), true, false);
    EXPECT_EQ(cDevice.m_cMessageQueue.size(), 5u);
    EXPECT_EQ(vecBytes(*cDevice.m_cMessageQueue.back()),
              vecRecord(0, 2, 0, CByteBuilder().cAddInt32(30).cAddInt32(0).cAddByte(0)));
}

TEST_F(CRavDeviceModelTest, TheDocumentRecordKeepsInformationSettingsAndStoredPresets)
{
    CRavDevice& cSource = cAddRav(213);
    std::strcpy(cSource.m_cDeviceInfo.szDeviceName, "Hall");
    const MACAddress cMAC = {0x02, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    std::memcpy(cSource.m_cDeviceInfo.ucMAC, cMAC.data(), 6);
    cSource.m_cDeviceInfo.ulFirmwareVersion = 10203004;
    cSource.m_cDeviceInfo.ucCurrentPreset = 0x83;
    {
        CDeviceLock cLock(cSource.m_cMutex);
        // Channel 9 is the last output of this six-output model; band index 2 of its EQ gets a
        // gain of -7 dB.
        cSource.vSetParameter(cEdit(cSource, 9, 3, 1, 2, 0, VALUE_GAIN, 0, -700), false, false);
    }
    std::strcpy(cSource.m_cMemoryInfo.ucName, "Show");
    cSource.m_abPresetStored[2] = 1;
    cSource.m_abPresetStored[29] = 1;
    // Sets a flag past the thirty presets a document keeps, to show further down that it is lost
    // on the way.
    cSource.m_abPresetStored[40] = 1;
    std::strcpy(cSource.m_acPresetMemoryInfo[29].ucName, "Last");

    const ByteVector vecRecordBytes = vecStored(cSource);
    // Archive word, header (version, name, type), version 1, then the device information: version 1, the name
    // field, bytes 52 to 83 (the reserved bytes after the name are not kept).
    const ByteVector vecName(cSource.m_cDeviceInfo.szDeviceName, cSource.m_cDeviceInfo.szDeviceName + 50);
    // The record is 84 bytes, so the 32 bytes from offset 52 run to its end and take in the MAC
    // address, firmware version and current preset set above.
    const auto* pchTail = reinterpret_cast<const uint8_t*>(&cSource.m_cDeviceInfo) + 52;
    const ByteVector vecPrefix = CByteBuilder()
                                     .cAddInt32(2)
                                     .cAddInt32(1)
                                     .cAddInt32(8)
                                     .cAddChars("Device 1")
                                     .cAddInt32(213)
                                     .cAddInt32(1)
                                     .cAddInt32(1)
                                     .cAddBytes(vecName)
                                     .cAddBytes(ByteVector(pchTail, pchTail + 32));
    ASSERT_GT(vecRecordBytes.size(), vecPrefix.size());
    EXPECT_EQ(ByteVector(vecRecordBytes.begin(), vecRecordBytes.begin() + static_cast<long>(vecPrefix.size())),
              vecPrefix);

    CRavDevice& cCopy = cAddRav(213);
    CLoadArchive cLoad(vecRecordBytes);
    cCopy.vSerialise((*cLoad));
    ASSERT_TRUE((*cLoad).bIsGood());
    EXPECT_EQ((*cLoad).ulGetRemaining(), 0u);
    // The copy was made without this address, so it has been taken over from the loaded device
    // information.
    EXPECT_EQ(cCopy.m_cMACAddress, cMAC);
    // The name comes from the record's header; the name inside the device information, set to
    // another text above, does not replace it.
    EXPECT_EQ(cCopy.m_strName, "Device 1");
    EXPECT_EQ(cCopy.cGetParameter(cQuery(cCopy, 9, 3, 1, 2)).m_lValue2, -700);
    EXPECT_EQ(cCopy.m_abPresetStored[2], 1);
    EXPECT_EQ(cCopy.m_abPresetStored[29], 1);
    // Only the first thirty presets are kept in a document.
    EXPECT_EQ(cCopy.m_abPresetStored[40], 0);
    EXPECT_STREQ(cCopy.m_acPresetMemoryInfo[29].ucName, "Last");
    // Loading dropped this flag, so the source has to lose it as well before the two are saved and
    // compared.
    cSource.m_abPresetStored[40] = 0;
    EXPECT_EQ(vecStored(cCopy), vecStored(cSource));
}

TEST_F(CRavDeviceModelTest, PresetsNeverWrittenReadAsTheirDefaultAndSaveAsBefore)
{
    const auto vecImage = [](const RavProcObjs& cImage)
    {
        // Serialises a copy, since the image passed in is const.
        RavProcObjs cCopy(cImage);
        CXPArchive cArchive;
        cCopy.vSerialise(cArchive);
        return vecStoredRecord(cArchive);
    };
    CRavDevice& cFirst = cAddRav(RAV_8_OUTPUTS);
    CRavDevice& cSecond = cAddRav(RAV_6_OUTPUTS);
    // The presets the application offers start as the model's default settings, the others blank.
    const ByteVector vecDefault = vecImage(cFirst.m_cProcObjs);
    EXPECT_EQ(vecImage(cFirst.cGetPresetImage(0)), vecDefault);
    EXPECT_EQ(vecImage(cFirst.cGetPresetImage(CRavDevice::NUM_USER_PRESETS - 1)), vecDefault);
    // The first index past the user presets reads as a freshly constructed image and not as the
    // model's defaults.
    EXPECT_EQ(vecImage(cFirst.cGetPresetImage(CRavDevice::NUM_USER_PRESETS)), vecImage(RavProcObjs()));
    // Each device's unwritten presets follow its own model, so they are compared with the current
    // settings of the same device.
    EXPECT_EQ(vecImage(cSecond.cGetPresetImage(3)), vecImage(cSecond.m_cProcObjs));

    // A document of stored presets never written holds the very bytes it held when every preset had its image
    // from the start (digest of the file saved then).
    for (uint32_t ulPreset : {0u, 7u, 29u, 50u})
        cFirst.m_abPresetStored[ulPreset] = 1;
    std::strcpy(cFirst.m_acPresetMemoryInfo[7].ucName, "Matinee");
    cSecond.m_abPresetStored[3] = 1;
    const std::string strPath = strMakeTestFolder("rav-presets") + "/presets.qov";
    ASSERT_TRUE(m_cCore.bSaveFile(strUtf8ToWide(strPath)));
    // The size is checked before the digest because it narrows down a failure. Either one changes
    // with the document's layout or with any default value that is saved.
    const ByteVector vecSaved = vecReadFile(strPath);
    EXPECT_EQ(vecSaved.size(), 30701u);
    CSha256 cDigest;
    EXPECT_EQ(strSha256Hex(cDigest, vecSaved.data(), vecSaved.size()),
              "5a25749e78b1526c16426acacb9844c36b52c72d4fd24ae32c1b0d2f40f8021a");

    // Writing one preset leaves every other one at its default.
    CControlMessage cGain;
    cGain.m_lValueKind = VALUE_GAIN;
    cGain.m_lValue2 = -1100;
    // Gives preset index 7 an image of its own to write to. Its neighbour, index 8, is checked to
    // show that the default was not changed along with it.
    cFirst.cEditPresetImage(7).m_acChannelGain[2].pcSetParameter(cGain, false);
    EXPECT_NE(vecImage(cFirst.cGetPresetImage(7)), vecDefault);
    EXPECT_EQ(vecImage(cFirst.cGetPresetImage(8)), vecDefault);
}

TEST_F(CRavDeviceModelTest, DamagedDocumentRecordsAreReadSafely)
{
    CRavDevice& cSource = cAddRav();
    cSource.m_abPresetStored[4] = 1;
    std::strcpy(cSource.m_acPresetMemoryInfo[4].ucName, "Kept");
    ByteVector vecBytes = vecStored(cSource);
    const ByteVector vecDefaults = vecSettings(cSource);

    // A family record of version 2 leaves the device as it was built.
    {
        ByteVector vecVersion2 = vecBytes;
        // Skips the archive word, the header's version, the length of the name, the eight
        // characters of the name and the type code. The assertion below makes sure that this is
        // still where the version is.
        const size_t ulVersionAt = 4 + 4 + 4 + 8 + 4;
        ASSERT_EQ(vecVersion2[ulVersionAt], 1);
        vecVersion2[ulVersionAt] = 2;
        CRavDevice& cCopy = cAddRav();
        CLoadArchive cLoad(vecVersion2);
        cCopy.vSerialise((*cLoad));
        EXPECT_EQ(vecSettings(cCopy), vecDefaults);
        EXPECT_EQ(cCopy.m_abPresetStored[4], 0);
    }

    // A stored preset index beyond the hundred presets is read past and dropped.
    {
        // The one stored preset closes the record: its index, its memory information, its image.
        CXPArchive cImage;
        RavProcObjs().vSerialise(cImage);
        // Counted back from the end of the record: 4 bytes of index, 4 of the memory information's
        // version, its 256 bytes and the image.
        const size_t ulPresetRecord = 4 + 4 + 256 + vecStoredRecord(cImage).size();
        ByteVector vecFarIndex = vecBytes;
        const auto it = vecFarIndex.end() - static_cast<long>(ulPresetRecord);
        // Index 4 followed by version 3 confirms that the position is right before the index is
        // overwritten with 150.
        ASSERT_EQ(ByteVector(it, it + 8), (ByteVector{4, 0, 0, 0, 3, 0, 0, 0}));
        *it = 150;
        CRavDevice& cCopy = cAddRav();
        CLoadArchive cLoad(vecFarIndex);
        cCopy.vSerialise((*cLoad));
        // The archive stays good and nothing remains in it, so the preset's data was read through
        // although it had no place to go.
        EXPECT_TRUE((*cLoad).bIsGood());
        EXPECT_EQ((*cLoad).ulGetRemaining(), 0u);
        EXPECT_EQ(std::count(cCopy.m_abPresetStored.begin(), cCopy.m_abPresetStored.end(), 1), 0);
    }

    // Every truncation fails the archive without reading past the end.
    for (size_t ulLength = 0; ulLength < vecBytes.size(); ulLength += 97)
    {
        CRavDevice cCopy(&m_cCore, 201, 50, "Cut", MACAddress{});
        CLoadArchive cLoad(ByteVector(vecBytes.begin(), vecBytes.begin() + static_cast<long>(ulLength)));
        cCopy.vSerialise((*cLoad));
        EXPECT_FALSE((*cLoad).bIsGood()) << ulLength;
    }
}

TEST_F(CRavDeviceModelTest, ASnapshotCarriesTheCurrentSettingsToARecall)
{
    CRavDevice& cSource = cAddRav();
    {
        CDeviceLock cLock(cSource.m_cMutex);
        cSource.vSetParameter(cEdit(cSource, 2, 0, 0, 0, 0, VALUE_GAIN, 0, -1100), false, false);
        cSource.vSetParameter(cEdit(cSource, 10, 3, 2, 1, 0, VALUE_FREQUENCY, 33300), false, false);
    }
    std::strcpy(cSource.m_cMemoryInfo.ucChannelNames[2], "Vocal");
    // The entry records the source's id, yet it is recalled on another device below, so a recall
    // does not depend on the two being the same.
    const std::unique_ptr<CSnapshotEntry> pcEntry = cSource.pcCreateSnapshot();
    ASSERT_TRUE(pcEntry);
    EXPECT_EQ(pcEntry->m_lDeviceID, static_cast<int32_t>(cSource.m_ulDeviceID));
    // Archive word 2, version 1, the memory information in its archive form, the image; the stored length is
    // one more than the archive's, held as a trailing zero.
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cSource.m_cMemoryInfo);
    // The archive word and the version come first, then the memory information with its own
    // version 3 and its 256 bytes: 268 bytes before the image begins.
    const ByteVector vecPrefix =
        CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(3).cAddBytes(ByteVector(pchInfo, pchInfo + 256));
    const ByteVector& vecImage = pcEntry->m_cImage;
    ASSERT_GT(vecImage.size(), vecPrefix.size());
    EXPECT_EQ(ByteVector(vecImage.begin(), vecImage.begin() + static_cast<long>(vecPrefix.size())), vecPrefix);
    CXPArchive cImage;
    cSource.m_cProcObjs.vSerialise(cImage);
    EXPECT_EQ(vecImage.size(), vecPrefix.size() + vecStoredRecord(cImage).size() + 1);
    EXPECT_EQ(vecImage.back(), 0);

    CRavDevice& cTarget = cAddRav();
    // Gives the target state that the snapshot does not hold. A recall has to reset it, because
    // saved bypass states and a current preset would no longer fit the recalled settings.
    cTarget.m_abEQBypassActive[4] = 1;
    cTarget.m_aulSavedBandStates[4] = 0x0F;
    cTarget.m_cDeviceInfo.ucCurrentPreset = 0x83;
    m_cServices.cWindow().vClearEvents();
    cTarget.vRecallSnapshot(*pcEntry);
    EXPECT_EQ(vecSettings(cTarget), vecSettings(cSource));
    EXPECT_EQ(cTarget.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(cTarget.m_abEQBypassActive[4], 0);
    EXPECT_EQ(cTarget.m_aulSavedBandStates[4], 0u);
    std::vector<ByteVector> vecSections;
    // The expected order of sending: memory information first, then the four sections. The
    // messages are built from the target after the recall, so they carry the recalled values.
    for (uint32_t ulSection : {125u, 0u, 1u, 2u, 3u})
        vecSections.push_back(vecBytes(*cTarget.pcBuildPresetDataMessage(0, ulSection)));
    EXPECT_EQ(vecQueued(cTarget), vecSections);
    const std::vector<CUIEvent> cEvents = m_cServices.cWindow().cEvents();
    ASSERT_EQ(cEvents.size(), 1u);
    EXPECT_EQ(cEvents[0].ulCode, CORE_MESSAGE_REDRAW_PANEL_ALL);
    EXPECT_EQ(cEvents[0].ulData1, cTarget.pcGetControlPanel()->ulGetPanelID());

    // A damaged entry changes nothing at all: no setting, no preset, no bypass memory, nothing sent or drawn.
    CRavDevice& cUntouched = cAddRav();
    cUntouched.m_abEQBypassActive[4] = 1;
    cUntouched.m_aulSavedBandStates[4] = 0x0F;
    cUntouched.m_cDeviceInfo.ucCurrentPreset = 0x83;
    const ByteVector vecBefore = vecSettings(cUntouched);
    ByteVector vecWrongVersion = vecImage;
    // Byte 4 is the low byte of the version that follows the archive word.
    vecWrongVersion[4] = 2;
    m_cServices.cWindow().vClearEvents();
    // The cuts fall in different places: nothing at all, inside the version, inside the memory
    // information, halfway, and 30 bytes before the end. The last one loses image data and not
    // just the trailing zero.
    for (const ByteVector& vecDamaged :
         {ByteVector(), ByteVector(vecImage.begin(), vecImage.begin() + 6),
          ByteVector(vecImage.begin(), vecImage.begin() + 100),
          ByteVector(vecImage.begin(), vecImage.begin() + static_cast<long>(vecImage.size() / 2)),
          ByteVector(vecImage.begin(), vecImage.end() - 30), vecWrongVersion})
    {
        SCOPED_TRACE(vecDamaged.size());
        CSnapshotEntry cDamaged(pcEntry->m_lDeviceID, vecDamaged.data(), static_cast<uint32_t>(vecDamaged.size()));
        // An entry that fails late must not leave its first part behind, so it has to be read
        // completely before anything in the device changes.
        cUntouched.vRecallSnapshot(cDamaged);
        EXPECT_EQ(vecSettings(cUntouched), vecBefore);
        EXPECT_EQ(cUntouched.m_abEQBypassActive[4], 1);
        EXPECT_EQ(cUntouched.m_aulSavedBandStates[4], 0x0Fu);
        EXPECT_EQ(cUntouched.m_cDeviceInfo.ucCurrentPreset, 0x83);
        EXPECT_TRUE(vecQueued(cUntouched).empty());
    }
    EXPECT_TRUE(m_cServices.cWindow().cEvents().empty());
}

TEST_F(CRavDeviceModelTest, ADocumentOfTwoRavDevicesInTwoRacksWithALinkAndASnapshotRoundTrips)
{
    const std::string strFolder = strMakeTestFolder("rav-document");
    CRavDevice& cFirst = cAddRav(RAV_8_OUTPUTS);
    CRavDevice& cSecond = cAddRav(RAV_6_OUTPUTS);
    {
        CDeviceLock cLock(cFirst.m_cMutex);
        cFirst.vSetParameter(cEdit(cFirst, 0, 0, 0, 0, 0, VALUE_GAIN, 0, -1200), false, false);
    }
    cFirst.m_abPresetStored[1] = 1;
    std::strcpy(cFirst.m_acPresetMemoryInfo[1].ucName, "Matinee");
    {
        CDeviceLock cLock(cSecond.m_cMutex);
        cSecond.vSetParameter(cEdit(cSecond, 5, 2, 0, 0, 0, VALUE_DELAY, 4200), false, false);
    }
    m_cCore.vAddRack();
    ASSERT_EQ(m_cCore.cGetRacks().size(), 2u);
    // The device is taken out of the first rack before it joins the second, so that it is listed
    // in one rack when the document is saved.
    ASSERT_TRUE(m_cCore.cGetRacks()[0]->bRemoveDevice(&cSecond));
    m_cCore.cGetRacks()[1]->vAddDevice(&cSecond);
    auto pcLink = std::make_unique<CLink>(CLink::KIND_CHANNEL);
    // Channels 4 and 5 are outputs 1 and 2, so the link joins outputs of two different devices.
    pcLink->m_cMembers.push_back(CControlBinding(static_cast<int32_t>(cFirst.m_ulDeviceID), 4, 0, 0, 0, 0));
    pcLink->m_cMembers.push_back(CControlBinding(static_cast<int32_t>(cSecond.m_ulDeviceID), 5, 0, 0, 0, 0));
    pcLink->m_strName = "Mains";
    m_cCore.vAddLink(std::move(pcLink));

    const std::string strPlain = strFolder + "/plain.qov";
    ASSERT_TRUE(m_cCore.bSaveFile(strUtf8ToWide(strPlain)));
    ByteVector vecDocument = vecReadFile(strPlain);
    // The document ends with its snapshot count, 0 here; a snapshot of both devices takes its place.
    ASSERT_EQ(ByteVector(vecDocument.end() - 4, vecDocument.end()), ByteVector(4, 0));
    // Cuts off the zero count, so that the rebuilt file can go on with a count of 1 and the
    // snapshot itself.
    vecDocument.resize(vecDocument.size() - 4);
    CSnapshot cSnapshot("Interval");
    // The order of the entries matters further down, where entry 1 is recalled on the second
    // device.
    cSnapshot.m_cEntries.push_back(cFirst.pcCreateSnapshot());
    cSnapshot.m_cEntries.push_back(cSecond.pcCreateSnapshot());
    CXPArchive cSnapshotArchive;
    ASSERT_TRUE(cSnapshot.bSerialise(cSnapshotArchive));
    vecDocument = CByteBuilder().cAddBytes(vecDocument).cAddInt32(1).cAddBytes(vecStoredRecord(cSnapshotArchive));
    const std::string strWith = strFolder + "/snapshot.qov";
    vWriteFile(strWith, vecDocument);

    ASSERT_TRUE(m_cCore.bOpenFile(strUtf8ToWide(strWith)));
    const std::string strAgain = strFolder + "/again.qov";
    ASSERT_TRUE(m_cCore.bSaveFile(strUtf8ToWide(strAgain)));
    // Saving what was loaded gives the same bytes, so devices, racks, link and snapshot were all
    // read back completely.
    EXPECT_EQ(vecReadFile(strAgain), vecDocument);

    ASSERT_EQ(m_cCore.cGetDevices().size(), 2u);
    // Opening the file replaced the document, so the devices are looked up again and the
    // references from before are no longer used.
    auto& cLoadedFirst = dynamic_cast<CRavDevice&>(*m_cCore.cGetDevices()[0]);
    auto& cLoadedSecond = dynamic_cast<CRavDevice&>(*m_cCore.cGetDevices()[1]);
    EXPECT_EQ(cLoadedSecond.ulGetNumOutputs(), 6u);
    EXPECT_EQ(cLoadedFirst.cGetParameter(cQuery(cLoadedFirst, 0, 0, 0)).m_lValue2, -1200);
    EXPECT_STREQ(cLoadedFirst.m_acPresetMemoryInfo[1].ucName, "Matinee");
    ASSERT_EQ(m_cCore.cGetRacks().size(), 2u);
    EXPECT_EQ(m_cCore.cGetRacks()[1]->m_cDevices, std::vector<CDevice*>{&cLoadedSecond});
    ASSERT_EQ(m_cCore.cGetLinks().size(), 1u);
    ASSERT_EQ(m_cCore.cGetSnapshots().size(), 1u);

    // The loaded snapshot brings back the delay edited after it was taken.
    {
        CDeviceLock cLock(cLoadedSecond.m_cMutex);
        // Moves the delay away from 4200, so that finding 4200 again is the work of the recall.
        cLoadedSecond.vSetParameter(cEdit(cLoadedSecond, 5, 2, 0, 0, 0, VALUE_DELAY, 10), false, false);
    }
    cLoadedSecond.vRecallSnapshot(*m_cCore.cGetSnapshots()[0]->m_cEntries[1]);
    EXPECT_EQ(cLoadedSecond.cGetParameter(cQuery(cLoadedSecond, 5, 2, 0)).m_lValue, 4200);
}

TEST_F(CRavDeviceTest, ALockedUnitAsksForItsPinBeforeItsControlPanelOpensUnlessThePanelIsRestricted)
{
    const MACAddress UNIT{0x02, 0x00, 0x11, 0x22, 0x33, 0x44};
    struct Case
    {
        uint32_t ulLockWord;
        // The PIN entered; none when no question may come.
        std::optional<int32_t> lEntered;
        bool bOpens;
        std::vector<std::string> vecAlerts;
    };
    // The low half of the word is the code and the high half the mode. No code and mode 2 open
    // without a question, and mode 1 or 0 asks. An entry of -1 leaves the panel shut without an
    // alert, while a wrong PIN brings one.
    const Case acCases[] = {
        {0, std::nullopt, true, {}}, {0x20000 | 4711, std::nullopt, true, {}},  {0x10000 | 4711, 4711, true, {}},
        {4711, -1, false, {}},       {4711, 1234, false, {"Wrong PIN number"}},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.ulLockWord);
        // A new device for each case, all with the same address, which is what wrong entries are
        // counted by.
        CRavDevice cDevice{&m_cCore, 201, 4, "Device 4", UNIT};
        const ByteVector cWord = CByteBuilder().cAddInt32(cCase.ulLockWord);
        cDevice.vHandleDeviceMessage(SET_LOCK_CODE, 4, cWord.data());
        // The answer is set up before the question comes, and just for the cases in which one is
        // expected.
        if (cCase.lEntered)
            m_cServices.cWindow().vAnswerPinDialog("Enter PIN to open control panel", {*cCase.lEntered});
        EXPECT_EQ(cDevice.bCheckControlPanelPin(), cCase.bOpens);
        const std::vector<CBaseControlPanel*> cOpen = m_cCore.cGetOpenPanels();
        EXPECT_EQ(std::ranges::find(cOpen, cDevice.pcGetControlPanel()) != cOpen.end(), cCase.bOpens);
        std::vector<std::string> vecAlerts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            vecAlerts.push_back(cAlert.strInformative);
        // Empties the list, so that the next case sees its own alerts alone.
        m_cServices.cWindow().m_cAlerts.clear();
        EXPECT_EQ(vecAlerts, cCase.vecAlerts);
        // The device ends with this pass of the loop, so its panel has to leave the core's list of
        // open panels first.
        m_cCore.vRemoveOpenPanel(cDevice.pcGetControlPanel());
    }
    // The one wrong entry was counted against the unit's address; a right PIN would clear it.
    CPinAttemptRegister& cRegister = m_cCore.cGetPinAttemptRegister();
    const auto itUnit =
        std::ranges::find_if(cRegister.cGetEntries(), [&](const auto& cEntry) { return cEntry.cMAC == UNIT; });
    ASSERT_NE(itUnit, cRegister.cGetEntries().end());
    // Two entries failed to open the panel, -1 and 1234. A count of 1 shows that -1 is not counted
    // as a wrong PIN.
    EXPECT_EQ(itUnit->lWrongCount, 1);
    cRegister.vClearAttempts(UNIT);
}
