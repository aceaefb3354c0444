/*
 * Pins the 84-byte device information block byte for byte: where each field lies, how a long name
 * is cut and how a firmware version is packed into one number. The words are little-endian and the
 * gaps hold fixed values, so a field that moves or changes width breaks the comparison.
 */
#include "devsim/CSimRavDeviceInfo.h"

#include <gtest/gtest.h>

TEST(CSimRavDeviceInfoTest, LaysOutEveryFieldAtItsOffset)
{
    CSimRavDeviceInfo cInfo;
    cInfo.m_strName = "Rack A";
    cInfo.m_aucMAC = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    cInfo.m_ulFirmwareVersion = 0x01020304;
    cInfo.m_ulSampleRate = 96000;
    cInfo.m_ulGlobalMute = 1;
    cInfo.m_usLockCode = 1234;
    cInfo.m_usLockMode = 3;
    cInfo.m_ulLockFlags = 0x80000001;
    cInfo.m_ucAESSetup = 0x05;
    cInfo.m_ucCurrentPreset = 0x85;

    // Starting from zeros also checks that the bytes between the name's end and offset 52 are
    // cleared.
    std::vector<uint8_t> achExpected(84, 0);
    const char achName[] = "Rack A";
    std::copy(achName, achName + 6, achExpected.begin());
    const std::vector<uint8_t> achTail = {
        0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, // 52-57 MAC
        0x00, 0x00,                         // 58-59
        0x04, 0x03, 0x02, 0x01,             // 60-63 firmware version
        0x00, 0x77, 0x01, 0x00,             // 64-67 96000
        0x01, 0x00, 0x00, 0x00,             // 68-71 global mute
        0xD2, 0x04,                         // 72-73 lock code 1234
        0x03, 0x00,                         // 74-75 lock mode
        0x01, 0x00, 0x00, 0x80,             // 76-79 lock flags
        0x00, 0x05, 0x40, 0x85,             // 80-83 reserved, AES set-up, reserved 64, current preset
    };
    std::copy(achTail.begin(), achTail.end(), achExpected.begin() + 52);
    EXPECT_EQ(cInfo.achBytes(), achExpected);
}

TEST(CSimRavDeviceInfoTest, CutsALongNameSoItsTerminatorFits)
{
    CSimRavDeviceInfo cInfo;
    cInfo.m_strName = std::string(60, 'n');
    const std::vector<uint8_t> achBytes = cInfo.achBytes();
    ASSERT_EQ(achBytes.size(), 84u);
    // 49 characters survive of the 60, and byte 49 is the terminator.
    EXPECT_EQ(std::string(achBytes.begin(), achBytes.begin() + 49), std::string(49, 'n'));
    EXPECT_EQ(achBytes[49], 0);
    EXPECT_EQ(achBytes[50], 0);
}

TEST(CSimRavDeviceInfoTest, PacksFirmwareVersions)
{
    // Packed in decimal: 1 * 10000000 + 2 * 100000 + 3 * 1000 + 4 = 10203004, which leaves three
    // digits for the last part.
    EXPECT_EQ(CSimRavDeviceInfo::ulPackFirmwareVersion(1, 2, 3, 4), 10203004u);
    EXPECT_EQ(CSimRavDeviceInfo::ulPackFirmwareVersion(0, 6, 0, 371), 600371u);
}
