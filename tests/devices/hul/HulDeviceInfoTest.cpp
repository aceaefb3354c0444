/*
 * Checks the archive form of a HulDeviceInfo in both directions. A filled record is stored and
 * compared with bytes written out by hand, then those same bytes are loaded into a fresh record
 * that must match the source in memory. Loading the hand-built bytes keeps a mistake shared by
 * storing and loading from cancelling itself out.
 */
#include "devices/hul/HulDeviceInfo.h"

#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(HulDeviceInfo, StartsUnknownAndStoresItsArchiveFormFromTheLayout)
{
    HulDeviceInfo cInfo;
    EXPECT_EQ(cInfo.szDeviceName[0], '\0');
    EXPECT_EQ(cInfo.ulFirmwareVersion, 0u);
    EXPECT_EQ(cInfo.ulSampleRate, 96000u);
    EXPECT_EQ(cInfo.ucCurrentPreset, 255);

    std::strcpy(cInfo.szDeviceName, "Foyer");
    // The expected record holds no 0x77, so this shows that storing does not carry the reserved
    // byte over.
    cInfo.aucReserved1[1] = 0x77;
    const uint8_t aucMAC[6] = {0x02, 0x00, 0x11, 0x22, 0x33, 0x44};
    std::memcpy(cInfo.ucMAC, aucMAC, 6);
    cInfo.ulFirmwareVersion = 10203004;
    cInfo.ulSampleRate = 48000;
    cInfo.ulGlobalMute = 1;
    cInfo.aulReserved[1] = 0x51525354;
    cInfo.ucCurrentPreset = 0x83;
    ByteVector vecName(50, 0);
    std::memcpy(vecName.data(), "Foyer", 5);
    const ByteVector vecRecord = CByteBuilder()
                                     .cAddInt32(1)
                                     .cAddBytes(vecName)
                                     .cAddBytes({0x02, 0x00, 0x11, 0x22, 0x33, 0x44, 0, 0})
                                     .cAddInt32(10203004)
                                     .cAddInt32(48000)
                                     .cAddInt32(1)
                                     .cAddInt32(0)
                                     .cAddInt32(0x51525354)
                                     .cAddBytes({0, 0x83, 0, 0});
    CXPArchive cStore;
    vSerialiseHulDeviceInfo(cInfo, cStore);
    EXPECT_EQ(vecStoredRecord(cStore), vecRecord);

    HulDeviceInfo cLoaded;
    CLoadArchive cLoad(vecWithArchiveHeader(vecRecord));
    vSerialiseHulDeviceInfo(cLoaded, *cLoad);
    EXPECT_TRUE(cLoad->bIsGood());
    // The load leaves zero here, so the source must be cleared too before memcmp compares the
    // whole struct.
    cInfo.aucReserved1[1] = 0;
    EXPECT_EQ(std::memcmp(&cLoaded, &cInfo, sizeof(cInfo)), 0);
}
