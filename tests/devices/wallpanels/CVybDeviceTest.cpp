/*
 * Checks a wall panel device inside the document, without any connection: its defaults, its stored
 * record, the validity of its configuration and its tile in the rack. cAddVyb creates a device
 * through the core and leaves it there, while vecStored and bLoad send it through vSerialise in
 * the two directions. The record tests store one device, change the bytes where needed and load
 * them into another, so a fault in either direction shows as a difference or a refusal.
 */
#include "devices/wallpanels/CVybDevice.h"
#include "core/CCore.h"
#include "devices/wallpanels/WallPanelMacs.h"
#include "support/ArchiveBytes.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class CVybDeviceTest : public testing::Test
{
protected:
    CVybDevice& cAddVyb(uint32_t ulType = 405)
    {
        // The core takes over the device, and moving the pointer does not move the object, so the
        // reference returned stays valid as long as the core keeps the device.
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        auto* pcVyb = dynamic_cast<CVybDevice*>(pcDevice.get());
        EXPECT_NE(pcVyb, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcVyb;
    }

    static ByteVector vecStored(CVybDevice& cDevice)
    {
        // An archive made without data stores, and one made over bytes, as in bLoad, loads.
        // vSerialise serves both, so the order of its fields is the same each way.
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    static bool bLoad(CVybDevice& cDevice, const ByteVector& vecRecord)
    {
        CXPArchive cArchive(vecRecord.data(), static_cast<uint32_t>(vecRecord.size()));
        cDevice.vSerialise(cArchive);
        return cArchive.bIsGood();
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};
} // namespace

TEST_F(CVybDeviceTest, NewPanelHoldsItsDefaults)
{
    CVybDevice& cDevice = cAddVyb();
    EXPECT_EQ(cDevice.pcGetPane(0), nullptr);
    EXPECT_EQ(cDevice.ulGetNumUsers(), 0u);
    EXPECT_EQ(cDevice.m_acTimedPresets[0].m_strName, "Timed Preset 1");
    // Names count from 1 and indexes from 0, so index 9 is "Timed Preset 10".
    EXPECT_EQ(cDevice.m_acTimedPresets[9].m_strName, "Timed Preset 10");
    const uint8_t* pchInfo = cDevice.m_cDeviceInfo.pchGetBytes();
    EXPECT_EQ(ByteVector(pchInfo + 84, pchInfo + 104),
              (ByteVector{10, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 10}));
    EXPECT_EQ(cDevice.m_ulClockFrequency, 3276800u);
    EXPECT_EQ(cDevice.ulGetDeviceFamily(), 7u);
    EXPECT_FALSE(cDevice.bIsLocked());
}

TEST_F(CVybDeviceTest, DocumentRecordKeepsPanesInTheirSlotsInPageOrderWithUsersAndTimedPresets)
{
    CVybDevice& cDevice = cAddVyb(406);
    cDevice.m_apcPanes[7] = std::make_unique<CVybGainChangeItemData>("Level", 0xFF112233);
    cDevice.m_apcPanes[3] = std::make_unique<CVybVekSourceSelectItemData>("Inputs", 0xFF000000);
    // Page 0 shows slot 7 and page 1 shows slot 3, against the order of the slots, so a load that
    // mixed up pages and slots would fail the checks below.
    cDevice.m_aulPageTable[0] = (7u << 24) | 0x100 | 2;
    cDevice.m_aulPageTable[1] = (3u << 24) | 7;
    cDevice.m_acUsers[0] = CRemoteFileUser{"Ann", 1234, 0};
    cDevice.m_acTimedPresets[4].m_ucHour = 6;
    cDevice.m_acTimedPresets[4].m_vPresets = {{MAC_A, 2, 0}};
    const ByteVector vecRecord = vecStored(cDevice);

    CVybDevice& cLoaded = cAddVyb(406);
    // Every user place is filled beforehand, so the count of 1 after loading proves that places
    // empty in the record are cleared.
    for (auto& cUser : cLoaded.m_acUsers)
        cUser = CRemoteFileUser{};
    ASSERT_TRUE(bLoad(cLoaded, vecRecord));
    EXPECT_EQ(cLoaded.m_aulPageTable, cDevice.m_aulPageTable);
    ASSERT_NE(cLoaded.pcGetPane(0), nullptr);
    EXPECT_EQ(cLoaded.pcGetPane(0)->m_strName, "Level");
    // This 7 is the pane's kind, from the low byte of the page entry, and not slot 7; the pane
    // sits in slot 3.
    EXPECT_EQ(cLoaded.pcGetPane(1)->ulGetItemType(), 7u);
    EXPECT_EQ(cLoaded.ulGetNumUsers(), 1u);
    EXPECT_EQ(cLoaded.m_acUsers[0]->m_lPin, 1234);
    EXPECT_EQ(cLoaded.m_acTimedPresets[4].m_ucHour, 6);
    // Storing the loaded device again must give the same bytes, which also covers stored fields
    // not compared one by one above.
    EXPECT_EQ(vecStored(cLoaded), vecRecord);
}

TEST_F(CVybDeviceTest, DocumentRecordsNamingSlotsOrUsersBeyondThePanelAreRefused)
{
    CVybDevice& cDevice = cAddVyb();
    // Slot 99 is the last one a panel has, so raising the stored number by one is enough to leave
    // the range.
    cDevice.m_apcPanes[99] = std::make_unique<CVybPresetRecallItemData>("Scene", 0xFF000000);
    const ByteVector vecRecord = vecStored(cDevice);
    // The pane's slot word, then its kind.
    ByteVector vecSlot = vecRecord;
    const ByteVector vecSlotAndKind{99, 0, 0, 0, 1, 0, 0, 0};
    const auto itSlot = std::search(vecSlot.begin(), vecSlot.end(), vecSlotAndKind.begin(), vecSlotAndKind.end());
    ASSERT_NE(itSlot, vecSlot.end());
    *itSlot = 100;
    ByteVector vecUsers = vecRecord;
    // The user count follows 138 bytes of fixed fields plus the device's name. The assertion below
    // checks that a zero stands there, as it should with no users; a change to the record's layout
    // has to be carried over to this sum.
    const size_t ulUsersAt = 4 + 4 + 4 + cDevice.m_strName.ulGetLength() + 4 + 4 + 4 + 114;
    ASSERT_EQ(vecUsers[ulUsersAt], 0);
    vecUsers[ulUsersAt] = 11;
    for (const ByteVector& vecBad : {vecSlot, vecUsers})
        EXPECT_FALSE(bLoad(cAddVyb(), vecBad));
}

TEST_F(CVybDeviceTest, AnUnresolvedTimedPresetMakesTheConfigurationInvalidUntilItsDeviceIsMatched)
{
    CVybDevice& cDevice = cAddVyb();
    EXPECT_TRUE(cDevice.bIsConfigValid());
    // The address is empty and only device ID 5 says which device is meant. The configuration
    // stays invalid until vAssignItemTargetMAC supplies the address for that ID.
    cDevice.m_acTimedPresets[8].m_vPresets = {{MACAddress{}, 1, 5}};
    EXPECT_FALSE(cDevice.bIsConfigValid());
    cDevice.vAssignItemTargetMAC(5, MAC_A);
    EXPECT_TRUE(cDevice.bIsConfigValid());
}

TEST_F(CVybDeviceTest, RackTileWarnsOnlineWhenAPaneNamesAMissingDeviceOrTheClockIsOff)
{
    for (const char* pchImage : {"QovLogoSmall", "WarningIcon"})
        m_cServices.cGraphics().pcAddNamedImage(pchImage, 20, 20);
    CVybDevice& cDevice = cAddVyb(407);
    cDevice.m_strName = "Bar";
    auto pcGains = std::make_unique<CVybGainChangeItemData>("Level", 0xFF000000);
    CGainTarget cGain;
    // No device in the document has this address yet, which makes the pane's target a missing one.
    cGain.m_cMAC = MAC_A;
    pcGains->m_vGains = {cGain};
    cDevice.m_apcPanes[0] = std::move(pcGains);
    cDevice.m_aulPageTable[0] = 2;
    // Draws the tile afresh, checks the height and texts, which must not depend on the warning,
    // and returns the names of the images in drawing order.
    const auto fnImages = [&cDevice]
    {
        CRecordingGraphicsContext cContext;
        EXPECT_EQ(cDevice.vDrawRackTile(&cContext, {0, 0, 200, 40}), 40u);
        EXPECT_EQ(cContext.vecTexts(), (std::vector<std::string>{"Bar", "Vyb"}));
        std::vector<std::string> vecImages;
        for (const CRecordedCall& cCall : cContext.vecCallsNamed("drawImage"))
            vecImages.push_back(cCall.strText);
        return vecImages;
    };
    const std::vector<std::string> vecLogo{"QovLogoSmall"};
    const std::vector<std::string> vecWarning{"QovLogoSmall", "WarningIcon"};
    // Offline, the missing target alone brings no warning.
    EXPECT_EQ(fnImages(), vecLogo);
    cDevice.m_bOnline = true;
    EXPECT_EQ(fnImages(), vecWarning);
    cAddVyb().m_cMACAddress = MAC_A;
    EXPECT_EQ(fnImages(), vecLogo);
    // The missing device has been added by now, so the clock alone decides: -61 warns, while 60 is
    // still within the limit.
    cDevice.m_lClockOffset = -61;
    EXPECT_EQ(fnImages(), vecWarning);
    cDevice.m_lClockOffset = 60;
    EXPECT_EQ(fnImages(), vecLogo);
    // The flag was set by hand with no connection behind it, so it is cleared before the fixture
    // destroys the device.
    cDevice.m_bOnline = false;
}
