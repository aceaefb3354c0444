/*
 * Drives the common device code through a small test device and a few real families: the stored
 * header, settings-load progress, message queue, brand checks and status lamp. Most tests share a
 * fixture that supplies scripted services, a core and a device of type 201 with id 5. The header
 * tests feed byte streams to vSerialise and then look at the archive state and the device fields.
 * The queue tests add messages with vAddCommsMessage and read m_cMessageQueue back, since its
 * order shows where a message was placed.
 */
#include "devices/CDevice.h"

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wallpanels/CGirDevice.h"
#include "platform/DiagnosticLog.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<uint8_t>;

// Members are built in this order and destroyed in reverse, so the services exist before the core
// and outlive it, and the core outlives the device that is given its address.
class CDeviceTest : public testing::Test
{
protected:
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CTestDevice m_cDevice{&m_cCore, 5};
};

Bytes cContents(const CXPArchive& cArchive)
{
    uint32_t ulLength = 0;
    const std::unique_ptr<char[]> pchBytes = cArchive.pchGetContents(ulLength);
    return Bytes(pchBytes.get(), pchBytes.get() + ulLength);
}

// Uses channel -1, block 0 and a single payload byte, which lets a test tell two messages with the
// same id apart in the queue.
std::unique_ptr<CCommsMessage> pcMessage(uint32_t ulMessageID, uint8_t ucPayload)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(-1, 0, ulMessageID, 1, &ucPayload, true);
    return pcMessage;
}
} // namespace

TEST_F(CDeviceTest, StartsOfflineWithItsIdentityAndNoAddresses)
{
    EXPECT_EQ(m_cDevice.m_pcCore, &m_cCore);
    EXPECT_EQ(m_cDevice.m_ulDeviceType, 201u);
    EXPECT_EQ(m_cDevice.m_ulDeviceID, 5u);
    EXPECT_EQ(m_cDevice.m_strName, "Test device");
    EXPECT_EQ(m_cDevice.m_cMACAddress, (MACAddress{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(m_cDevice.m_bOnline);
    EXPECT_TRUE(m_cDevice.m_strIPAddress.empty());
    EXPECT_TRUE(m_cDevice.m_strLocalIPAddress.empty());
    EXPECT_EQ(m_cDevice.m_pcSocket, nullptr);
    EXPECT_NE(m_cDevice.m_tLastACK, std::chrono::steady_clock::time_point{});
    EXPECT_EQ(m_cDevice.m_tLastPoll, std::chrono::steady_clock::time_point{});
    m_cDevice.vSetAddresses("192.168.1.20", "192.168.1.2");
    EXPECT_EQ(m_cDevice.m_strIPAddress, "192.168.1.20");
    EXPECT_EQ(m_cDevice.m_strLocalIPAddress, "192.168.1.2");
}

TEST_F(CDeviceTest, HeaderIsStoredAsVersionNameAndTypeCode)
{
    m_cDevice.m_strName = "Amp";
    CXPArchive cArchive;
    m_cDevice.vSerialise(cArchive);
    // Little-endian words: 2, the header version 1, the name length 3, the characters without a
    // terminator, then 0xC9, which is type code 201.
    EXPECT_EQ(cContents(cArchive), (Bytes{0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x03, 0, 0, 0, 'A', 'm', 'p', 0xC9, 0, 0, 0}));
}

TEST_F(CDeviceTest, HeaderOfVersionOneReplacesTheNameAndRepeatsTheTypeCode)
{
    const Bytes cFile = {0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 'D', 'X', 0xC9, 0, 0, 0};
    CXPArchive cArchive(cFile.data(), static_cast<uint32_t>(cFile.size()));
    m_cDevice.vSerialise(cArchive);
    EXPECT_TRUE(cArchive.bIsGood());
    EXPECT_EQ(m_cDevice.m_strName, "DX");
    EXPECT_EQ(m_cDevice.m_ulDeviceType, 201u);
}

TEST_F(CDeviceTest, HeaderNamingAnotherTypeCodeIsRefusedWhole)
{
    // Another Rav model, a Mok code and a code no family takes, in the header of this device of type 201.
    for (const std::array<uint8_t, 2>& acType : {std::array<uint8_t, 2>{0xCE, 0x00}, {0x2D, 0x01}, {0xF4, 0x01}})
    {
        const Bytes cFile = {0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 'D', 'X', acType[0], acType[1], 0, 0};
        CXPArchive cArchive(cFile.data(), static_cast<uint32_t>(cFile.size()));
        m_cDevice.vSerialise(cArchive);
        EXPECT_FALSE(cArchive.bIsGood());
        // The name precedes the type code in the stream, so it must be held back until the code
        // has matched. One device serves all the rounds, so a change made by one would show in the
        // next.
        EXPECT_EQ(m_cDevice.m_strName, "Test device");
        EXPECT_EQ(m_cDevice.m_ulDeviceType, 201u);
    }
}

TEST_F(CDeviceTest, HeaderOfAnotherVersionReadsOnlyItsVersionWord)
{
    const Bytes cFile = {0x02, 0, 0, 0, 0x02, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    CXPArchive cArchive(cFile.data(), static_cast<uint32_t>(cFile.size()));
    m_cDevice.vSerialise(cArchive);
    EXPECT_EQ(m_cDevice.m_strName, "Test device");
    EXPECT_EQ(m_cDevice.m_ulDeviceType, 201u);
    // The second word, 2, is the version that is not understood. Reading must stop right behind
    // it, which leaves 0x12345678 as the next word.
    uint32_t ulNext = 0;
    ASSERT_TRUE(cArchive.bRead(ulNext));
    EXPECT_EQ(ulNext, 0x12345678u);
}

TEST_F(CDeviceTest, HeaderCutShortKeepsNameAndTypeCode)
{
    // The first header claims a name of 0x40, or 64, characters but holds two. The second has its
    // whole name and just one of the four type code bytes, so a complete name alone must not be
    // applied either.
    const Bytes acFiles[] = {
        {0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x40, 0, 0, 0, 'D', 'X'},
        {0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 'D', 'X', 0x2D},
    };
    for (const Bytes& cFile : acFiles)
    {
        CXPArchive cArchive(cFile.data(), static_cast<uint32_t>(cFile.size()));
        m_cDevice.vSerialise(cArchive);
        EXPECT_EQ(m_cDevice.m_strName, "Test device");
        EXPECT_EQ(m_cDevice.m_ulDeviceType, 201u);
    }
}

TEST_F(CDeviceTest, LastLoadStepEndsTheReadAndAsksForTheWallPanelUpdate)
{
    // Three steps give 100 / 3 = 33, 200 / 3 = 66 and then 100 percent, with fractions dropped.
    // The loading flag stays set through the second step and falls with the third.
    m_cDevice.m_ulLoadSteps = 3;
    m_cDevice.m_bLoadingSettings = true;
    // The steps are the developer's; the end of the read is the user's.
    std::vector<std::string> cLogged;
    vSetDiagnosticSink([&cLogged](ELogLevel, const std::string& strText) { cLogged.push_back(strText); });
    testing::internal::CaptureStdout();
    m_cDevice.vLoadProgressStep();
    m_cDevice.vLoadProgressStep();
    EXPECT_TRUE(m_cDevice.m_bLoadingSettings);
    EXPECT_EQ(m_cServices.cQueue().ulPendingCount(), 0u);
    m_cDevice.vLoadProgressStep();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Load Complete\n");
    // The sink holds a reference to the local cLogged, so it has to be removed before the test
    // ends.
    vSetDiagnosticSink({});
    EXPECT_EQ(cLogged,
              (std::vector<std::string>{"Load progress == 33%", "Load progress == 66%", "Load progress == 100%"}));
    EXPECT_FALSE(m_cDevice.m_bLoadingSettings);
    // The update request goes through the scripted queue, so pending work has to run before the
    // window's events are checked.
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_cServices.cWindow().cEventCodes(), (std::vector<uint32_t>{CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS}));
}

TEST_F(CDeviceTest, StatusTextTellsOfAnAvailableFirmwareUpdate)
{
    EXPECT_EQ(m_cDevice.strGetStatusText(), "");
    m_cDevice.m_bUpdateAvailable = true;
    EXPECT_EQ(m_cDevice.strGetStatusText(), "Firmware update available");
}

TEST_F(CDeviceTest, QueuedMessagesGoBehindTheHeadAndReplaceTheirRepeats)
{
    testing::internal::CaptureStdout();
    // A newcomer goes in right behind the head, so three messages give 101, 103, 102. The second
    // 101 deletes the first, which makes 103 the head, and the result is 103, 101, 102.
    m_cDevice.vAddCommsMessage(pcMessage(101, 1));
    m_cDevice.vAddCommsMessage(pcMessage(102, 2));
    m_cDevice.vAddCommsMessage(pcMessage(103, 3));
    // A repeat of the head is deleted too; the newcomer then becomes the head's follower.
    m_cDevice.vAddCommsMessage(pcMessage(101, 4));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "vAddCommsMessage - repeat message deleted\n");
    std::vector<std::pair<uint32_t, uint8_t>> cQueue;
    for (const auto& pcQueued : m_cDevice.m_cMessageQueue)
        cQueue.emplace_back(pcQueued->m_ulMessageID, pcQueued->pchGetPayload()[0]);
    EXPECT_EQ(cQueue, (std::vector<std::pair<uint32_t, uint8_t>>{{103, 3}, {101, 4}, {102, 2}}));
    m_cDevice.vClearMessageQueue();
    EXPECT_TRUE(m_cDevice.m_cMessageQueue.empty());
}

namespace
{
// Section requests of a settings read: device-level GET_PRESET_DATA, exempt from the repeat rule, one block each.
std::unique_ptr<CCommsMessage> pcSectionRequest(uint32_t ulBlock)
{
    auto pcRequest = std::make_unique<CCommsMessage>();
    pcRequest->vBuild(DEVICE_LEVEL_CHANNEL, ulBlock, GET_PRESET_DATA, sizeof(ulBlock), &ulBlock, true);
    pcRequest->m_bNoRepeatCheck = true;
    return pcRequest;
}

std::vector<uint32_t> cQueuedBlocks(const CDevice& cDevice)
{
    std::vector<uint32_t> cBlocks;
    for (const auto& pcQueued : cDevice.m_cMessageQueue)
        cBlocks.push_back(pcQueued->m_ulBlock);
    return cBlocks;
}
} // namespace

TEST_F(CDeviceTest, FamiliesQueueByTheirOwnRule)
{
    CTarskDevice cProcessor(&m_cCore, 502, 8, "Processor", MACAddress{});
    CRavDevice cRav(&m_cCore, 201, 9, "Rav", MACAddress{});
    CGirDevice cWallPanel(&m_cCore, 401, 10, "Panel", MACAddress{});
    struct CCase
    {
        CDevice* pcDevice;
        bool bLoading;
        std::vector<uint32_t> cExpectedBlocks;
    };
    // Three section requests wait; then an edit (block 9: the same id, but on an audio channel) and one more
    // section request are queued.
    const CCase acCases[] = {
        {&cProcessor, false, {0, 1, 2, 9, 3}}, {&cProcessor, true, {0, 9, 1, 2, 3}}, {&cRav, true, {0, 9, 1, 2, 3}},
        {&cWallPanel, true, {0, 1, 2, 9, 3}},  {&m_cDevice, true, {0, 3, 9, 2, 1}},
    };
    // The processor appends when idle: 0, 1, 2, 9, 3. While loading, it and the Rav put the edit
    // behind the head but still append section requests: 0, 9, 1, 2, 3. The wall panel appends
    // even while loading. The test device puts everything behind the head, so 0, 2, 1 becomes 0,
    // 9, 2, 1 and then 0, 3, 9, 2, 1.
    for (const CCase& cCase : acCases)
    {
        CDevice& cDevice = *cCase.pcDevice;
        for (uint32_t ulBlock = 0; ulBlock < 3; ++ulBlock)
            cDevice.vAddCommsMessage(pcSectionRequest(ulBlock));
        // Set after the first three requests, so those are placed under the idle rule.
        cDevice.m_bLoadingSettings = cCase.bLoading;
        auto pcEdit = std::make_unique<CCommsMessage>();
        pcEdit->vBuild(0, 9, GET_PRESET_DATA, 0, nullptr, true);
        cDevice.vAddCommsMessage(std::move(pcEdit));
        cDevice.vAddCommsMessage(pcSectionRequest(3));
        EXPECT_EQ(cQueuedBlocks(cDevice), cCase.cExpectedBlocks)
            << cDevice.m_strName.m_strString << (cCase.bLoading ? ", loading" : "");
        // The processor appears in two cases, so its queue and flag must not carry over.
        cDevice.vClearMessageQueue();
        cDevice.m_bLoadingSettings = false;
    }
}

TEST_F(CDeviceTest, EveryFamilyDropsAWaitingRepeatButKeepsAnExemptOne)
{
    CTarskDevice cProcessor(&m_cCore, 502, 8, "Processor", MACAddress{});
    CGirDevice cWallPanel(&m_cCore, 401, 10, "Panel", MACAddress{});
    for (CDevice* pcDevice : std::initializer_list<CDevice*>{&cProcessor, &cWallPanel, &m_cDevice})
    {
        // The exemption counts on the waiting message, not on the newcomer: payload 1 stays
        // although an ordinary message 150 follows, while payload 2 gives way to payload 3. That
        // makes one log line and leaves 1, 3 and 4.
        auto pcExempt = pcMessage(150, 1);
        pcExempt->m_bNoRepeatCheck = true;
        pcDevice->vAddCommsMessage(std::move(pcExempt));
        pcDevice->vAddCommsMessage(pcMessage(151, 2));
        testing::internal::CaptureStdout();
        pcDevice->vAddCommsMessage(pcMessage(151, 3));
        pcDevice->vAddCommsMessage(pcMessage(150, 4));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "vAddCommsMessage - repeat message deleted\n");
        std::vector<uint8_t> cPayloads;
        for (const auto& pcQueued : pcDevice->m_cMessageQueue)
            cPayloads.push_back(pcQueued->pchGetPayload()[0]);
        // Sorted because the families place messages differently and only the survivors matter
        // here.
        std::sort(cPayloads.begin(), cPayloads.end());
        EXPECT_EQ(cPayloads, (std::vector<uint8_t>{1, 3, 4})) << pcDevice->m_strName.m_strString;
        pcDevice->vClearMessageQueue();
    }
}

TEST_F(CDeviceTest, GlobalMuteIsQueuedAsADeviceLevelRecordThatWaitsForItsReply)
{
    m_cDevice.vSendGlobalMute(1);
    ASSERT_EQ(m_cDevice.m_cMessageQueue.size(), 1u);
    const CCommsMessage& cMessage = *m_cDevice.m_cMessageQueue.front();
    ASSERT_EQ(cMessage.m_ulSize, 20u);
    // Channel -1, block 0, message id 0x7B, payload size 4 and the mute value 1: a 16-byte header
    // and 4 payload bytes make 20.
    EXPECT_EQ(Bytes(cMessage.m_pchBuffer.get(), cMessage.m_pchBuffer.get() + cMessage.m_ulSize),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x7B, 0, 0, 0, 0x04, 0, 0, 0, 0x01, 0, 0, 0}));
    EXPECT_TRUE(cMessage.m_bWaitForReply);
}

TEST_F(CDeviceTest, BrandPredicatesFollowTheTypeCode)
{
    m_cDevice.m_ulDeviceType = 319;
    EXPECT_TRUE(m_cDevice.bIsKobDevice());
    EXPECT_FALSE(m_cDevice.bIsQovDevice());
    EXPECT_FALSE(m_cDevice.bHasLetteredOutputs());
    m_cDevice.m_ulDeviceType = 225;
    EXPECT_FALSE(m_cDevice.bIsKobDevice());
    EXPECT_TRUE(m_cDevice.bIsQovDevice());
    EXPECT_TRUE(m_cDevice.bHasLetteredOutputs());
}

TEST(CDeviceStatusLamp, FadesFromTheColourAtTheCentreToNearlyClearAtTheRim)
{
    struct CCase
    {
        uint32_t ulColour;
        CDrawColour cColour;
    };
    // Codes 0, 1 and 2 give red, green and yellow; 3 and 0xFFFFFFFF both come out black.
    for (const CCase& cCase :
         {CCase{0, {1, 0, 0, 1}}, {1, {0, 1, 0, 1}}, {2, {1, 1, 0, 1}}, {3, {0, 0, 0, 1}}, {0xFFFFFFFF, {0, 0, 0, 1}}})
    {
        CRecordingGraphicsContext cContext;
        CDevice::vDrawStatusLamp(cContext, cCase.ulColour, {10, 20, 25, 31});
        // Centre (10 + 15 / 2, 20 + 11 / 2), radius 15 / 2, halves truncated.
        EXPECT_EQ(cContext.vecDescribe(),
                  (std::vector<std::string>{"save", "radialGradient 17 25 0 17 25 7", "restore"}));
        CDrawColour cRim = cCase.cColour;
        cRim.dAlpha = 0.1;
        EXPECT_EQ(cContext.vecCallsNamed("radialGradient")[0].vecStops,
                  (std::vector<CGradientStop>{{0.0, cCase.cColour}, {1.0, cRim}}))
            << cCase.ulColour;
    }
}

TEST(CDeviceStatusLamp, AOnePointWideRectangleGivesRadiusZero)
{
    CRecordingGraphicsContext cContext;
    CDevice::vDrawStatusLamp(cContext, 1, {4, 4, 5, 9});
    // Width 1 gives radius 1 / 2 = 0 and leaves the centre at x 4, while height 5 puts y at 4 + 5
    // / 2 = 6. Entry 0 is the save call.
    EXPECT_EQ(cContext.vecDescribe()[1], "radialGradient 4 6 0 4 6 0");
}
