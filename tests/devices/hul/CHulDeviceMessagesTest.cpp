/*
 * Plays the unit's side of the conversation: the tests pass replies straight to the device's
 * message handler and compare what it queues next. Queued messages stay in the queue during a
 * test, so later checks count from the first one on. The cases follow reading a unit, sending a
 * document, the preset directory, a firmware upload, meter data and linking. A queued entry is
 * compared as channel, block, message ID and payload, where channel -1 stands for the device
 * itself. Meter levels take a further step, as they reach the window only once the pending work of
 * the services' queue is run.
 */
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/hul/HulDeviceFixture.h"
#include "panels/hul/CHulControlPanel.h"
#include "support/TestEnvironment.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using CHulDeviceMessagesTest = CHulDeviceFixture;

// Many requests and replies are a single 32-bit word; in the firmware replies below 0 means
// success and 5 stands for a failure.
ByteVector vecWord(uint32_t ulWord)
{
    return CByteBuilder().cAddInt32(ulWord);
}

// Delivers a reply with the device's mutex held. The handler gets only a pointer and a length, so
// the payload has to stay alive until it returns.
void vHandle(CHulDevice& cDevice, uint32_t ulID, const ByteVector& vecPayload)
{
    CDeviceLock cLock(cDevice.m_cMutex);
    cDevice.vHandleDeviceMessage(ulID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data());
}

std::vector<uint32_t> vecIDs(const std::vector<Queued>& vecMessages)
{
    std::vector<uint32_t> vecOut;
    for (const Queued& cMessage : vecMessages)
        vecOut.push_back(cMessage.ulID);
    return vecOut;
}
} // namespace

// Argument 0 to vSyncSettingsOnConnect reads from the unit, and 1 in the next test sends to it. A
// two-output unit has channels 0 to 3, hence four channel requests between the device's own and
// the closing request for the directory.
TEST_F(CHulDeviceMessagesTest, ReadingAUnitAsksForItsInformationEveryChannelAndItsDirectory)
{
    CHulDevice& cDevice = cAddHul(HUL_2_OUTPUTS);
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSyncSettingsOnConnect(0);
    }
    const ByteVector vecZero = vecWord(0);
    EXPECT_EQ(vecQueued(cDevice), (std::vector<Queued>{{-1, 0, 104, vecZero},
                                                       {-1, 0, 119, vecZero},
                                                       {0, 0xFFFFFFFF, 104, vecZero},
                                                       {1, 0xFFFFFFFF, 104, vecZero},
                                                       {2, 0xFFFFFFFF, 104, vecZero},
                                                       {3, 0xFFFFFFFF, 104, vecZero},
                                                       {-1, 0, 118, vecZero}}));
}

// The current set is number 0 and stored presets count from one, so the preset at index 2 has its
// sections sent as set 3. Its name goes by index instead and carries 2.
TEST_F(CHulDeviceMessagesTest, SendingTheDocumentWritesTheCurrentSetThenEachPresentPresetWithItsName)
{
    CHulDevice& cDevice = cAddHul();
    cDevice.m_abPresetStored[2] = 1;
    std::strcpy(cDevice.m_acPresetMemoryInfo[2].ucName, "Late Show");
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSyncSettingsOnConnect(1);
    }
    const std::vector<Queued> vecMessages = vecQueued(cDevice);
    EXPECT_EQ(vecIDs(vecMessages), (std::vector<uint32_t>{104, 125, 126, 126, 124, 117, 126, 126}));
    // Memory information {0, 168, record}; sections {set, section, size, blocks}; the name {slot, 44, name}.
    EXPECT_EQ(ByteVector(vecMessages[1].vecPayload.begin(), vecMessages[1].vecPayload.begin() + 8),
              ByteVector(CByteBuilder().cAddInt32(0).cAddInt32(168)));
    // Two leading words and the record: 8 + 168 bytes.
    EXPECT_EQ(vecMessages[1].vecPayload.size(), 176u);
    EXPECT_EQ(ByteVector(vecMessages[3].vecPayload.begin(), vecMessages[3].vecPayload.begin() + 12),
              ByteVector(CByteBuilder().cAddInt32(0).cAddInt32(1).cAddInt32(1280)));
    // The name field has a fixed size. "Late Show" fills 9 of the 44 bytes and the other 35 must
    // be zero.
    ByteVector vecName(44, 0);
    std::memcpy(vecName.data(), "Late Show", 9);
    EXPECT_EQ(vecMessages[5].vecPayload, ByteVector(CByteBuilder().cAddInt32(2).cAddInt32(44).cAddBytes(vecName)));
    EXPECT_EQ(ByteVector(vecMessages[6].vecPayload.begin(), vecMessages[6].vecPayload.begin() + 12),
              ByteVector(CByteBuilder().cAddInt32(3).cAddInt32(0).cAddInt32(488)));
    // Only sections 0 and 1 exist, and sets run from 0 to 25. Anything beyond gives a null
    // message, so a caller has to test for it before queueing.
    for (uint32_t ulSection : {2u, 124u})
        EXPECT_EQ(cDevice.pcBuildPresetDataMessage(0, ulSection), nullptr) << ulSection;
    EXPECT_EQ(cDevice.pcBuildPresetDataMessage(26, 0), nullptr);
}

TEST_F(CHulDeviceMessagesTest, TheDirectoryAsksForEachPresentPresetAndEachInformationForItsTwoSections)
{
    struct Case
    {
        const char* pchName;
        ByteVector vecPayload;
        std::vector<Queued> vecAsked;
    };
    // A directory is a count followed by one flag byte per slot. Flags at indexes 0 and 3 lead to
    // requests for presets 1 and 4, as information is asked for by a number counted from one.
    const std::vector<Case> vecCases = {
        {"slots 0 and 3",
         CByteBuilder().cAddInt32(4).cAddBytes({1, 0, 0, 1}),
         {{-1, 0, 119, vecWord(1)}, {-1, 0, 119, vecWord(4)}}},
        {"no presets", CByteBuilder().cAddInt32(0), {}},
        {"a count beyond the payload", CByteBuilder().cAddInt32(9).cAddBytes({1, 1}), {}},
        {"a count beyond the slots", CByteBuilder().cAddInt32(60).cAddBytes(ByteVector(60, 0)), {}},
    };
    for (const Case& cCase : vecCases)
    {
        CHulDevice& cDevice = cAddHul();
        vHandle(cDevice, GET_PRESET_DIRECTORY, cCase.vecPayload);
        EXPECT_EQ(vecQueued(cDevice), cCase.vecAsked) << cCase.pchName;
    }
    CHulDevice& cDevice = cAddHul();
    vHandle(cDevice, GET_PRESET_DIRECTORY, CByteBuilder().cAddInt32(4).cAddBytes({0, 0, 0, 1}));
    HulDeviceMemoryInfo cInfo;
    std::strcpy(cInfo.ucName, "Four");
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    // The reply names preset 4, which is stored at index 3. The two section requests that follow
    // count the preset from zero again, so both carry 3, with sections 0 and 1.
    vHandle(cDevice, GET_PRESET_INFO,
            CByteBuilder().cAddInt32(4).cAddInt32(0).cAddBytes(ByteVector(pchInfo, pchInfo + sizeof(cInfo))));
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[3].ucName, "Four");
    const std::vector<Queued> vecAfter = vecQueued(cDevice);
    // The first of the three is the information request that the directory caused; the two section
    // requests stand behind it.
    ASSERT_EQ(vecAfter.size(), 3u);
    EXPECT_EQ(vecAfter[1], (Queued{-1, 0, 120, CByteBuilder().cAddInt32(3).cAddInt32(0)}));
    EXPECT_EQ(vecAfter[2], (Queued{-1, 0, 120, CByteBuilder().cAddInt32(3).cAddInt32(1)}));
    // Information naming a slot beyond the unit's 25, or cut short, changes nothing and asks nothing.
    vHandle(cDevice, GET_PRESET_INFO,
            CByteBuilder().cAddInt32(26).cAddInt32(0).cAddBytes(ByteVector(pchInfo, pchInfo + sizeof(cInfo))));
    // Only 100 bytes follow the two leading words where a whole record is needed. Preset 5 must
    // keep its default name, with no part of the x characters copied.
    vHandle(cDevice, GET_PRESET_INFO, CByteBuilder().cAddInt32(5).cAddInt32(0).cAddBytes(ByteVector(100, 'x')));
    EXPECT_EQ(vecQueued(cDevice).size(), 3u);
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[4].ucName, "Preset 5");
}

TEST_F(CHulDeviceMessagesTest, AFirmwareImageGoesBlockByBlockThenFinishesAndReboots)
{
    // The four-output unit's firmware group names its images "Krel".
    const std::string strFolder = strMakeTestFolder("hul-firmware-image");
    const std::string strPath = strFolder + "/Krel.bin";
    // 1024 bytes make exactly two blocks of 512, so two block messages are expected and no shorter
    // last one.
    std::ofstream(strPath, std::ios::binary).write(std::string(1024, 'F').data(), 1024);
    // Widens byte by byte, which is right only for a path in plain ASCII.
    const std::wstring strWide(strPath.begin(), strPath.end());
    CHulDevice& cDevice = cAddHul();
    cDevice.vStartFirmwareUpgrade(strWide);
    EXPECT_TRUE(cDevice.m_bFirmwareUpgradeActive);
    EXPECT_EQ(vecQueued(cDevice).back(), (Queued{-1, 0, 100, CByteBuilder().cAddInt32(1024).cAddInt32(7)}));
    // Each good reply releases one step. The start reply sends block 0, the first block reply
    // sends block 1, the second finds nothing left and sends the finish, and the finish reply
    // sends the reboot.
    vHandle(cDevice, START_FIRMWARE_LOAD, vecWord(0));
    vHandle(cDevice, SEND_FIRMWARE_BLOCK, vecWord(0));
    vHandle(cDevice, SEND_FIRMWARE_BLOCK, vecWord(0));
    vHandle(cDevice, FINISH_FIRMWARE_LOAD, vecWord(0));
    const std::vector<Queued> vecMessages = vecQueued(cDevice);
    ASSERT_EQ(vecIDs(vecMessages), (std::vector<uint32_t>{100, 101, 101, 102, 108}));
    EXPECT_EQ(vecMessages[1].ulBlock, 0u);
    EXPECT_EQ(vecMessages[2].ulBlock, 1u);
    EXPECT_EQ(vecMessages[2].vecPayload, ByteVector(512, 'F'));
    // The reboot is the last message and does not wait for a reply. The upgrade already counts as
    // ended once it is queued.
    EXPECT_FALSE(cDevice.m_cMessageQueue.back()->m_bWaitForReply);
    EXPECT_FALSE(cDevice.m_bFirmwareUpgradeActive);

    // An error reply ends the upgrade where it is; a file that cannot be opened, or another group's image, starts
    // none.
    for (uint32_t ulID : {START_FIRMWARE_LOAD, SEND_FIRMWARE_BLOCK, FIRMWARE_LOAD_ERROR})
    {
        CHulDevice& cFailing = cAddHul();
        cFailing.vStartFirmwareUpgrade(strWide);
        vHandle(cFailing, ulID, vecWord(5));
        // A good reply arriving after the error must not revive the upload, so the start message
        // stays the only one queued.
        vHandle(cFailing, SEND_FIRMWARE_BLOCK, vecWord(0));
        EXPECT_EQ(vecIDs(vecQueued(cFailing)), std::vector<uint32_t>{100}) << ulID;
        EXPECT_FALSE(cFailing.m_bFirmwareUpgradeActive) << ulID;
    }
    const std::string strOther = strFolder + "/Hul.bin";
    std::ofstream(strOther, std::ios::binary).write(std::string(1024, 'F').data(), 1024);
    for (const std::wstring& strRefused :
         {std::wstring(L"/nonexistent/Krel.bin"), std::wstring(strOther.begin(), strOther.end())})
    {
        CHulDevice& cRefusing = cAddHul();
        EXPECT_FALSE(cRefusing.vStartFirmwareUpgrade(strRefused));
        EXPECT_TRUE(cRefusing.m_cMessageQueue.empty());
        EXPECT_FALSE(cRefusing.m_bFirmwareUpgradeActive);
    }
}

TEST_F(CHulDeviceMessagesTest, MeterWordsBecomeLevelsOfTheirChannels)
{
    CHulDevice& cDevice = cAddHul(HUL_2_OUTPUTS);
    // 2 inputs: 8 input words, 8 output dynamic-EQ words, 4 unread, 4 limiter words, 4 output levels.
    std::vector<uint32_t> aulWords(28, 1u << 24);
    aulWords[0] = 0;          // input A level: silence
    aulWords[4] = 0xFFFFFFFF; // input B level: counts as silence
    // Half of full scale is 20 * log10(0.5) = -6.02 dB, expected below as -602 in hundredths of a
    // decibel. The index is 4 + 1: input B's four words start at 4 and the compressor comes
    // second.
    aulWords[5] = 1u << 23;   // input B compressor: -6.02 dB
    // The output levels start at 8 + 8 + 4 + 4 = 24.
    aulWords[24] = 1u << 23;  // output 1 level
    aulWords[25] = 0;         // output 2 level
    CByteBuilder cPayload;
    for (uint32_t ulWord : aulWords)
        cPayload.cAddInt32(ulWord);
    vHandle(cDevice, METER_DATA, cPayload);
    // One word short of the 28 this unit sends. It must be dropped whole, which is why just one
    // meter event is expected.
    vHandle(cDevice, METER_DATA, ByteVector(27 * 4, 0));
    m_cServices.cQueue().ulRunPending();
    const std::vector<CUIEvent> vecEvents = m_cServices.cWindow().cEvents();
    // These pointers refer to elements of vecEvents, so that vector must not change while they are
    // in use.
    std::vector<const CUIEvent*> vecMeterEvents;
    for (const CUIEvent& cEvent : vecEvents)
        if (cEvent.ulCode == CORE_MESSAGE_METER_UPDATE_PARAMETER)
            vecMeterEvents.push_back(&cEvent);
    ASSERT_EQ(vecMeterEvents.size(), 1u);
    const auto& vecMeters = std::any_cast<const std::vector<CControlMessage>&>(vecMeterEvents[0]->cData);
    // Finds one meter by its address. A missing meter is reported as a failure, because the 0
    // returned for it is also a level that some checks expect.
    auto fnLevel = [&vecMeters](int32_t lChannel, int32_t lObject, int32_t lIndex)
    {
        for (const CControlMessage& cMeter : vecMeters)
            if (cMeter.m_lChannel == lChannel && cMeter.m_lObject == lObject && cMeter.m_lIndex == lIndex)
                return cMeter.m_lValue2;
        ADD_FAILURE() << lChannel << " " << lObject << " " << lIndex;
        return 0;
    };
    EXPECT_EQ(fnLevel(0, CHulDevice::OBJECT_LEVEL_METER, 0), INT32_MIN + 76);
    EXPECT_EQ(fnLevel(1, CHulDevice::OBJECT_LEVEL_METER, 0), INT32_MIN + 76);
    EXPECT_EQ(fnLevel(1, CHulDevice::OBJECT_COMPRESSOR_METER, 0), -602);
    EXPECT_EQ(fnLevel(0, CHulDevice::OBJECT_DEQ_METER, 1), 0);
    EXPECT_EQ(fnLevel(5, CHulDevice::OBJECT_DEQ_METER, 1), 0);
    EXPECT_EQ(fnLevel(2, CHulDevice::OBJECT_LIMITER_METER, 0), 0);
    // The half-scale word that gives -602 for the compressor gives -76 here, so output levels
    // carry an offset. Silence stays at INT32_MIN for an output, while for an input it lies 76
    // above.
    EXPECT_EQ(fnLevel(2, CHulDevice::OBJECT_LEVEL_METER, 0), -76);
    EXPECT_EQ(fnLevel(3, CHulDevice::OBJECT_LEVEL_METER, 0), INT32_MIN);
}

TEST_F(CHulDeviceMessagesTest, EachLinkGroupIsCopiedFromItsLowestMemberAndTheSettingsAreSent)
{
    CHulDevice& cDevice = cAddHul();
    vDispatch(cEdit(cDevice, 0, CHulDevice::OBJECT_GAIN, 0, 0, 0, VALUE_GAIN, -900));
    vDispatch(cEdit(cDevice, 4, CHulDevice::OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, 1500));
    vDispatch(cEdit(cDevice, 4, CHulDevice::OBJECT_FILTER, 2, 3, 0, VALUE_FREQUENCY, 30000));
    vDispatch(cEdit(cDevice, 5, CHulDevice::OBJECT_MATRIX_GAIN, 0, 0, 1, VALUE_GAIN, -300));
    // Four masks for the inputs and four for the outputs, each with a bit per member. 0x03 twice
    // links inputs A and B, and 0x0C in the last two links outputs 3 and 4, which are channels 4
    // and 5.
    cDevice.vSetLinking({0x03, 0x03, 0x04, 0x08, 0x01, 0x02, 0x0C, 0x0C});
    EXPECT_EQ(lValue(cDevice.cGetParameter(cQuery(cDevice, 1, CHulDevice::OBJECT_GAIN, 0))), -900);
    EXPECT_EQ(lValue(cDevice.cGetParameter(cQuery(cDevice, 5, CHulDevice::OBJECT_DELAY, 0))), 1500);
    EXPECT_EQ(lValue(cDevice.cGetParameter(cQuery(cDevice, 5, CHulDevice::OBJECT_FILTER, 2, 3))), 30000);
    // The matrix is not copied, nor the other way round.
    EXPECT_EQ(lValue(cDevice.cGetParameter(cQuery(cDevice, 4, CHulDevice::OBJECT_MATRIX_GAIN, 0, 0, 1))), 0);
    EXPECT_EQ(lValue(cDevice.cGetParameter(cQuery(cDevice, 5, CHulDevice::OBJECT_MATRIX_GAIN, 0, 0, 1))), -300);
    EXPECT_TRUE(cDevice.bAreChannelsLinked(4, 5));
    EXPECT_FALSE(cDevice.bAreChannelsLinked(1, 2));
    const std::vector<Queued> vecMessages = vecQueued(cDevice);
    // The edits above were made offline and queued nothing, so these three come from the linking
    // alone: the masks first, then both sections of the settings.
    ASSERT_EQ(vecIDs(vecMessages), (std::vector<uint32_t>{127, 126, 126}));
    EXPECT_EQ(vecMessages[0].vecPayload, (ByteVector{0x03, 0x03, 0x04, 0x08, 0x01, 0x02, 0x0C, 0x0C}));
}
