/*
 * Drives a CGirDevice inside a real CCore, with scripted services standing in for the
 * surroundings, and checks what the panel stores, queues, accepts and draws. Documents go out
 * through a storing CXPArchive, come back through one built on the same bytes, and are compared
 * byte for byte. Device traffic is followed both ways: calls such as vSyncSettingsOnConnect fill
 * the message queue, which the tests read as id and payload pairs, while hand-built replies go in
 * through vHandleDeviceMessage. Pages sit in numbered slots, and a slot number keeps its meaning
 * in the document, in the messages and in the selection.
 */
#include "devices/wallpanels/CGirDevice.h"
#include "core/CCore.h"
#include "devices/wallpanels/GirPageRecord.h"
#include "devices/wallpanels/RemoteFileBytes.h"
#include "devices/wallpanels/WallPanelMacs.h"
#include "support/ArchiveBytes.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

namespace
{
// Fixture that owns the services and the core, and gives the tests panels to work on and readable
// copies of what those store or queue.
class CGirDeviceTest : public testing::Test
{
protected:
    // Creates a panel through the core's own factory, where type code 401 yields a CGirDevice, and
    // hands it to the core. The returned reference stays usable after the move because only the
    // owning pointer changes hands, not the object. It can be called repeatedly in one test, for
    // instance to get a second panel to load into.
    CGirDevice& cAddGir()
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(401, 0, "", "");
        auto* pcGir = dynamic_cast<CGirDevice*>(pcDevice.get());
        EXPECT_NE(pcGir, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcGir;
    }

    // A default-constructed archive is in storing mode, so the same vSerialise that loads a panel
    // writes it here.
    static ByteVector vecStored(CGirDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    // Each queued message: id and payload.
    static std::vector<std::pair<uint32_t, ByteVector>> cQueued(const CGirDevice& cDevice)
    {
        // Payloads are copied out, so the result does not depend on the messages staying in the
        // queue. On the way each message is checked to carry channel -1.
        std::vector<std::pair<uint32_t, ByteVector>> cMessages;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
        {
            EXPECT_EQ(pcMessage->m_lChannel, -1);
            const uint8_t* pchPayload = pcMessage->pchGetPayload();
            cMessages.emplace_back(pcMessage->m_ulMessageID,
                                   ByteVector(pchPayload, pchPayload + pcMessage->m_ulPayloadLength));
        }
        return cMessages;
    }

    // Declared before the core so that it is constructed first and destroyed last; the scripted
    // services are then in place for the core's whole life.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

// Builds a target with just the two fields that identify a device; the remaining ones, such as the
// type code, keep their defaults.
CGainTarget cTarget(const MACAddress& cMAC, int32_t lDeviceID)
{
    CGainTarget cGain;
    cGain.m_cMAC = cMAC;
    cGain.m_lDeviceID = lDeviceID;
    return cGain;
}
} // namespace

TEST_F(CGirDeviceTest, NewPanelIsUnlockedWithTenSecondDisplayTimeOutsAndNoPages)
{
    CGirDevice& cDevice = cAddGir();
    EXPECT_EQ(cDevice.ulGetNumPages(), 0u);
    EXPECT_EQ(cDevice.m_lSelectedPage, 0);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulGetScreensaverTimeout(), 10u);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulGetDisplayOffTimeout(), 10u);
    EXPECT_FALSE(cDevice.bIsLocked());
    EXPECT_EQ(cDevice.ulGetFirmwareVersion(), 0u);
    EXPECT_EQ(cDevice.ulGetDeviceFamily(), 4u);
    EXPECT_TRUE(cDevice.bIsConfigValid());
    // A lock mode without a PIN is no lock.
    cDevice.m_cDeviceInfo.vSetLockWord(65536);
    EXPECT_FALSE(cDevice.bIsLocked());
    // The word carries the lock mode above the low 16 bits and the PIN within them: 65536 + 1234
    // is mode 1 with PIN 1234, whereas 65536 alone leaves the PIN at 0.
    cDevice.m_cDeviceInfo.vSetLockWord(65536 + 1234);
    EXPECT_TRUE(cDevice.bIsLocked());
}

TEST_F(CGirDeviceTest, DocumentRecordKeepsThePagesAndTheInformationButItsUnusedBytes)
{
    CGirDevice& cDevice = cAddGir();
    // Each byte holds its index plus one, so a dropped or shifted byte shows up by value.
    ByteVector vecInfo(108);
    for (size_t i = 0; i < vecInfo.size(); ++i)
        vecInfo[i] = static_cast<uint8_t>(i + 1);
    cDevice.m_cDeviceInfo.vSetBytes(vecInfo.data());
    cDevice.m_apcPages[0] = std::make_unique<CGirPresetRecallItemData>("Scenes");
    auto pcGain = std::make_unique<CGirGainChangeItemData>("Level");
    pcGain->m_vGains = {cTarget(MAC_A, 3)};
    cDevice.m_apcPages[1] = std::move(pcGain);
    cDevice.m_apcPages[2] = std::make_unique<CGirRoutingChangeItemData>("Mute");
    const ByteVector vecRecord = vecStored(cDevice);
    // Device header, version 1, then the information without bytes 50 and 51.
    ASSERT_GE(vecRecord.size(), 4u + 4 + 4 + 4 + 4 + 4 + 106);
    // The name is the one part of variable length before the information, so the offset is 24
    // bytes plus the length of the name.
    const size_t ulInfoAt = 4 + 4 + 4 + cDevice.m_strName.ulGetLength() + 4 + 4 + 4;
    EXPECT_EQ(ByteVector(vecRecord.begin() + static_cast<std::ptrdiff_t>(ulInfoAt),
                         vecRecord.begin() + static_cast<std::ptrdiff_t>(ulInfoAt + 50)),
              ByteVector(vecInfo.begin(), vecInfo.begin() + 50));
    // Source byte 52 holds 53. Finding it at stored offset 50 proves that bytes 50 and 51 were
    // skipped and not written as zeros.
    EXPECT_EQ(vecRecord[ulInfoAt + 50], 53);

    CGirDevice& cLoaded = cAddGir();
    CXPArchive cArchive(vecRecord.data(), static_cast<uint32_t>(vecRecord.size()));
    cLoaded.vSerialise(cArchive);
    ASSERT_TRUE(cArchive.bIsGood());
    ASSERT_EQ(cLoaded.ulGetNumPages(), 3u);
    EXPECT_EQ(cLoaded.m_apcPages[1]->ulGetItemType(), 2u);
    EXPECT_EQ(cLoaded.m_apcPages[2]->m_strName, "Mute");
    EXPECT_EQ(dynamic_cast<CGirGainChangeItemData&>(*cLoaded.m_apcPages[1]).m_vGains.at(0).m_lDeviceID, 3);
    // Loading must also bring the device's own MAC address into line with the one inside the
    // information, since other devices and targets are matched by it.
    EXPECT_EQ(cLoaded.m_cMACAddress, cLoaded.m_cDeviceInfo.cGetMAC());
    // Storing the loaded panel again covers the fields that are not compared one by one above.
    EXPECT_EQ(vecStored(cLoaded), vecRecord);
}

TEST_F(CGirDeviceTest, DocumentRecordWithMoreThanFortyPagesIsRefused)
{
    CGirDevice& cDevice = cAddGir();
    CXPArchive cStore;
    // The qualified call bypasses the override and writes the base part alone, so that the rest of
    // the record can be written by hand with a page count of 41.
    cDevice.CDevice::vSerialise(cStore);
    cStore.bWrite(uint32_t{1});
    GirDeviceInfo cInfo;
    cInfo.vSerialise(cStore);
    cStore.bWrite(uint32_t{41});
    const ByteVector vecRecord = vecArchiveContents(cStore);
    CGirDevice& cLoaded = cAddGir();
    CXPArchive cArchive(vecRecord.data(), static_cast<uint32_t>(vecRecord.size()));
    cLoaded.vSerialise(cArchive);
    EXPECT_FALSE(cArchive.bIsGood());
    // A refused count must leave no pages behind, as well as marking the archive bad.
    EXPECT_EQ(cLoaded.ulGetNumPages(), 0u);
}

TEST_F(CGirDeviceTest, TargetsResolveByDeviceIDAndTakeTypeCodesByMAC)
{
    CGirDevice& cDevice = cAddGir();
    auto pcGain = std::make_unique<CGirGainChangeItemData>("Level");
    // The first target has a zero MAC address and is known by device ID 3 only; the second is
    // already resolved and must stay untouched by the calls below.
    pcGain->m_vGains = {cTarget(MACAddress{}, 3), cTarget(MAC_B, 4)};
    cDevice.m_apcPages[0] = std::move(pcGain);
    EXPECT_FALSE(cDevice.bIsConfigValid());
    cDevice.vAssignItemTargetMAC(3, MAC_A);
    EXPECT_TRUE(cDevice.bIsConfigValid());
    // The ID passed is 0, which neither target has, so the type code 206 can reach the first
    // target only through MAC_A, assigned just before.
    cDevice.vResolveDeviceReference(0, MAC_A, 206);
    const auto& cGains = dynamic_cast<CGirGainChangeItemData&>(*cDevice.m_apcPages[0]).m_vGains;
    EXPECT_EQ(cGains[0].m_lTypeCode, 206);
    EXPECT_EQ(cGains[1].m_lTypeCode, 0);
}

TEST_F(CGirDeviceTest, SendingTheDocumentQueuesDisplayNamePagesAndTheDirectory)
{
    CGirDevice& cDevice = cAddGir();
    // Longer than the name message can hold: 60 characters are cut to 49, and the closing zero
    // makes up the 50 bytes announced in front of them.
    cDevice.m_strName = std::string(60, 'g');
    cDevice.m_apcPages[0] = std::make_unique<CGirPresetRecallItemData>("A");
    cDevice.m_apcPages[1] = std::make_unique<CGirPresetRecallItemData>("B");
    // Mode 1 sends the document to the panel. The directory is requested last, after the pages are
    // queued, and its reply then shows which of the panel's slots are surplus.
    cDevice.vSyncSettingsOnConnect(1);
    CByteBuilder cName;
    cName.cAddInt32(50).cAddChars(std::string(49, 'g')).cAddByte(0);
    const std::vector<std::pair<uint32_t, ByteVector>> cExpected = {
        {SET_DISPLAY_SETTINGS, CByteBuilder().cAddInt32(10).cAddInt32(10).vecGetBytes()},
        {SET_DEVICE_NAME, cName.vecGetBytes()},
        {STORE_PRESET, GirPageRecord::vecBuild(*cDevice.m_apcPages[0], 0)},
        {STORE_PRESET, GirPageRecord::vecBuild(*cDevice.m_apcPages[1], 1)},
        {GET_PRESET_DIRECTORY, ByteVector(4, 0)}};
    EXPECT_EQ(cQueued(cDevice), cExpected);
    // Messages 0 and 1 are the display settings and the name, so index 2 is the first page. Pages
    // skip the repeat check and have a timeout of their own.
    EXPECT_TRUE(cDevice.m_cMessageQueue[2]->m_bNoRepeatCheck);
    EXPECT_EQ(cDevice.m_cMessageQueue[2]->m_ulTimeout, CGirDevice::PAGE_TIMEOUT_MS);

    // Emptied so that the next comparison sees the messages of mode 0 alone. That mode reads from
    // the panel and therefore queues requests but no settings or pages.
    cDevice.m_cMessageQueue.clear();
    cDevice.vSyncSettingsOnConnect(0);
    EXPECT_EQ(cQueued(cDevice), (std::vector<std::pair<uint32_t, ByteVector>>{
                                    {GET_DEVICE_INFO, ByteVector(4, 0)}, {GET_PRESET_DIRECTORY, ByteVector(4, 0)}}));
}

TEST_F(CGirDeviceTest, PageListRepliesRequestReadPagesOrDeleteTheSurplus)
{
    // One directory reply and its effect: the mode the panel went online with, a used flag per
    // slot, the selection before and after, the messages expected, and the number of pages left.
    struct CCase
    {
        const char* pchName;
        uint32_t ulMode;
        ByteVector vecUsed;
        int32_t lSelectedBefore;
        std::vector<std::pair<uint32_t, uint32_t>> cQueuedSlots;
        uint32_t ulPagesAfter;
        int32_t lSelectedAfter;
    };
    // The pages keep the panel's slots: a selection on slot 2 stays on the page read into it, one past it moves down.
    for (const CCase& cCase :
         {CCase{"read 1 0 1", 0, {1, 0, 1}, 2, {{GET_PRESET_DATA, 0}, {GET_PRESET_DATA, 2}}, 1, 2},
          CCase{"read past the last", 0, {1, 0, 1}, 5, {{GET_PRESET_DATA, 0}, {GET_PRESET_DATA, 2}}, 1, 2},
          CCase{"read none", 0, {}, 0, {}, 2, -1},
          CCase{"send surplus",
                1,
                {1, 1, 1, 1, 1},
                0,
                {{DELETE_PRESET, 2}, {DELETE_PRESET, 3}, {DELETE_PRESET, 4}},
                2,
                0}})
    {
        // Each case gets its own panel holding pages in slots 0 and 1. For flags 1 0 1 in read
        // mode, slot 1 is unused on the panel and its page goes, slots 0 and 2 are requested, and
        // one page remains until the replies arrive. An empty list requests nothing, keeps both
        // pages and sets the selection to -1.
        CGirDevice& cDevice = cAddGir();
        cDevice.m_apcPages[0] = std::make_unique<CGirPresetRecallItemData>("A");
        cDevice.m_apcPages[1] = std::make_unique<CGirPresetRecallItemData>("B");
        cDevice.m_lSelectedPage = cCase.lSelectedBefore;
        cDevice.m_ulGoOnlineMode = cCase.ulMode;
        CByteBuilder cReply;
        // The reply is a count followed by one byte for each slot, nonzero where the panel holds a
        // page.
        cReply.cAddInt32(static_cast<int64_t>(cCase.vecUsed.size())).cAddBytes(cCase.vecUsed);
        cDevice.vHandleDeviceMessage(GET_PRESET_DIRECTORY, static_cast<uint32_t>(cReply.vecGetBytes().size()),
                                     cReply.vecGetBytes().data());
        std::vector<std::pair<uint32_t, ByteVector>> cExpected;
        for (const auto& [ulID, ulSlot] : cCase.cQueuedSlots)
            cExpected.emplace_back(ulID, CByteBuilder().cAddInt32(ulSlot).vecGetBytes());
        EXPECT_EQ(cQueued(cDevice), cExpected) << cCase.pchName;
        EXPECT_EQ(cDevice.ulGetNumPages(), cCase.ulPagesAfter) << cCase.pchName;
        EXPECT_EQ(cDevice.m_lSelectedPage, cCase.lSelectedAfter) << cCase.pchName;
    }
}

TEST_F(CGirDeviceTest, PageRepliesFillTheSlotTheyNameAndDamagedOnesChangeNothing)
{
    CGirDevice& cDevice = cAddGir();
    CGirRoutingChangeItemData cPage("Mute");
    cPage.m_vMutes = {{cTarget(MAC_A, 0)}};
    const ByteVector vecRecord = GirPageRecord::vecBuild(cPage, 7);
    // A page reply is the slot number followed by the page record. The slot in front decides where
    // the page goes.
    const auto fnReply = [&](uint32_t ulSlot, const ByteVector& vecBody)
    {
        CByteBuilder cReply;
        cReply.cAddInt32(ulSlot).cAddBytes(vecBody);
        cDevice.vHandleDeviceMessage(GET_PRESET_DATA, static_cast<uint32_t>(cReply.vecGetBytes().size()),
                                     cReply.vecGetBytes().data());
    };
    fnReply(7, vecRecord);
    ASSERT_NE(cDevice.m_apcPages[7], nullptr);
    EXPECT_EQ(cDevice.m_apcPages[7]->m_strName, "Mute");
    // The damage is done to a copy, because the intact record is still needed for the two replies
    // after it.
    ByteVector vecKind5 = vecRecord;
    vecKind5[8] = 5;
    fnReply(7, vecKind5);
    // The record itself is good here, but slots run from 0 to 39, so 40 has no place to go.
    fnReply(40, vecRecord);
    fnReply(7, ByteVector(vecRecord.begin(), vecRecord.begin() + 80));
    // Slot 7 was filled by the good reply; three bad ones later it must still be the only page,
    // with its name unchanged.
    EXPECT_EQ(cDevice.ulGetNumPages(), 1u);
    EXPECT_EQ(cDevice.m_apcPages[7]->m_strName, "Mute");
}

TEST_F(CGirDeviceTest, RackTileShowsNameModelLampAndAWarningOnlyOnlineWithAMissingTarget)
{
    // The images are registered by name so that the tile can find them and the recorded drawImage
    // calls can be told apart by that name.
    for (const char* pchImage : {"QovLogoSmall", "WarningIcon"})
        m_cServices.cGraphics().pcAddNamedImage(pchImage, 20, 20);
    CGirDevice& cDevice = cAddGir();
    cDevice.m_strName = "Lobby";
    auto pcGain = std::make_unique<CGirGainChangeItemData>("Level");
    pcGain->m_vGains = {cTarget(MAC_B, 0)};
    cDevice.m_apcPages[0] = std::move(pcGain);
    // Without a graphics context the call only measures: it returns the same height of 40 as the
    // drawing call below.
    EXPECT_EQ(cDevice.vDrawRackTile(nullptr, {0, 0, 200, 40}), 40u);
    const auto fnImages = [](const CRecordingGraphicsContext& cContext)
    {
        std::vector<std::string> vecImages;
        for (const CRecordedCall& cCall : cContext.vecCallsNamed("drawImage"))
            vecImages.push_back(cCall.strText);
        return vecImages;
    };
    CRecordingGraphicsContext cOffline;
    EXPECT_EQ(cDevice.vDrawRackTile(&cOffline, {0, 0, 200, 40}), 40u);
    EXPECT_EQ(cOffline.vecTexts(), (std::vector<std::string>{"Lobby", "Jeb"}));
    EXPECT_EQ(fnImages(cOffline), std::vector<std::string>{"QovLogoSmall"});
    EXPECT_EQ(cOffline.ulCountNamed("linearGradient"), 1u);

    cDevice.m_bOnline = true;
    CRecordingGraphicsContext cMissing;
    cDevice.vDrawRackTile(&cMissing, {0, 0, 200, 40});
    EXPECT_EQ(fnImages(cMissing), (std::vector<std::string>{"QovLogoSmall", "WarningIcon"}));
    // A second panel in the same core takes the MAC address the target points to. The target then
    // counts as present and the warning goes away, although the first panel itself has not
    // changed.
    cAddGir().m_cMACAddress = MAC_B;
    CRecordingGraphicsContext cPresent;
    cDevice.vDrawRackTile(&cPresent, {0, 0, 200, 40});
    EXPECT_EQ(fnImages(cPresent), std::vector<std::string>{"QovLogoSmall"});
    cDevice.m_bOnline = false;
}
