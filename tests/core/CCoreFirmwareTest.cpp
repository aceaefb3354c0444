/*
 * Checks how CCore reads the version from firmware image headers and picks one image for each
 * slot. The tests build 30-byte headers in two layouts, put them under chosen names into a
 * Firmware folder among the resources or in the user's application support folder, and then
 * construct a core. The scan happens during construction, so the files have to be in place before
 * the core is made. Records are compared by version and path.
 */
#include "core/CCore.h"
#include "platform/CPlatformServices.h"

#include "core/CFileSystemPath.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// 30-byte headers written out from the layouts. Layout A stores every byte bit-reversed: the signature
// 0x464F5651 (51 56 4F 46) becomes 8A 6A F2 62.
const Bytes SIGNATURE_A = {0x8A, 0x6A, 0xF2, 0x62};
// Layout B stores its bytes as they are, without the bit reversal.
const Bytes SIGNATURE_B = {0x51, 0x56, 0x4F, 0x42};
// 1.2.3.4 = 10203004 = 7C AF 9B 00; 2.0.0.0 = 20000000 = 00 2D 31 01.
const Bytes VERSION_1_2_3_4_A = {0x3E, 0xF5, 0xD9, 0x00};
// Each byte is reversed on its own and keeps its place: 2D, 0010 1101, becomes B4, 1011 0100, and
// 01 becomes 80.
const Bytes VERSION_2_0_0_0_A = {0x00, 0xB4, 0x8C, 0x80};
const Bytes VERSION_1_2_3_4_B = {0x7C, 0xAF, 0x9B, 0x00};
const Bytes VERSION_2_0_0_0_B = {0x00, 0x2D, 0x31, 0x01};
// The parts are weighted by 10000000, 100000, 1000 and 1: 10000000 + 200000 + 3000 + 4 = 10203004.
constexpr int32_t V1_2_3_4 = 10203004;
constexpr int32_t V2_0_0_0 = 20000000;

Bytes cHeader(const Bytes& cSignature, const Bytes& cVersion)
{
    // The signature fills bytes 0 to 3 and the version bytes 20 to 23; the rest stays zero.
    Bytes cBytes(30, 0);
    std::copy(cSignature.begin(), cSignature.end(), cBytes.begin());
    std::copy(cVersion.begin(), cVersion.end(), cBytes.begin() + 20);
    return cBytes;
}

class CCoreFirmwareTest : public testing::Test
{
protected:
    CCoreFirmwareTest() : m_strResources(strMakeTestFolder("resources"))
    {
        // Must be ready before a test makes its core, which is why the core is a local of each
        // test and no member here.
        std::filesystem::create_directory(m_strResources + "/Firmware");
        m_cServices.cFolders().vSetResourcesFolder(m_strResources);
    }

    std::wstring strAdd(const std::string& strName, const Bytes& cBytes)
    {
        const std::string strPath = m_strResources + "/Firmware/" + strName;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when its path is returned.
        std::ofstream(strPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(cBytes.data()), static_cast<std::streamsize>(cBytes.size()));
        return strUtf8ToWide(strPath);
    }

    std::string m_strResources;
    CScopedScriptedServices m_cServices;
};
} // namespace

TEST_F(CCoreFirmwareTest, HeaderReadersCheckTheirOwnSignatureAndLayout)
{
    const std::wstring strA = strAdd("a.bin", cHeader(SIGNATURE_A, VERSION_1_2_3_4_A));
    const std::wstring strB = strAdd("b.bin", cHeader(SIGNATURE_B, VERSION_1_2_3_4_B));
    Bytes cShort = cHeader(SIGNATURE_A, VERSION_1_2_3_4_A);
    // One byte short. The signature and version are still whole, yet the reader demands the full
    // 30 bytes and gives 0.
    cShort.resize(29);
    const std::wstring strShort = strAdd("short.bin", cShort);

    EXPECT_EQ(CCore::ulReadFirmwareVersionA(strA), V1_2_3_4);
    EXPECT_EQ(CCore::ulReadFirmwareVersionB(strB), V1_2_3_4);
    // Swapping the layouts gives 0, the same answer as for a missing file.
    EXPECT_EQ(CCore::ulReadFirmwareVersionB(strA), 0);
    EXPECT_EQ(CCore::ulReadFirmwareVersionA(strB), 0);
    EXPECT_EQ(CCore::ulReadFirmwareVersionA(strShort), 0);
    EXPECT_EQ(CCore::ulReadFirmwareVersionA(L"/nonexistent/Rav.bin"), 0);
}

TEST_F(CCoreFirmwareTest, ScanKeepsTheHighestValidVersionOfEachSlot)
{
    strAdd("Rav_1.2.3.4.bin", cHeader(SIGNATURE_A, VERSION_1_2_3_4_A));
    const std::wstring strRavNewest = strAdd("Rav_2.0.0.0.bin", cHeader(SIGNATURE_A, VERSION_2_0_0_0_A));
    // A wrong signature counts as version 0, however high the version it states.
    Bytes cForged = cHeader(SIGNATURE_B, VERSION_2_0_0_0_A);
    // Reversed, 40 is 02, so the stated version is 0x02312D00 = 36777216, well above the 20000000
    // that has to win.
    cForged[23] = 0x40;
    strAdd("Rav_forged.bin", cForged);
    const std::wstring strWux = strAdd("Wux_1.2.3.4.bin", cHeader(SIGNATURE_B, VERSION_1_2_3_4_B));
    // A Wux name is read as layout B: a layout-A image under that name is not a Wux image.
    strAdd("Wux_2.0.0.0.bin", cHeader(SIGNATURE_A, VERSION_2_0_0_0_A));
    const std::wstring strGir = strAdd("Gir1_panel.bin", cHeader(SIGNATURE_A, VERSION_1_2_3_4_A));
    strAdd("Gir2_panel.bin", cHeader(SIGNATURE_A, VERSION_2_0_0_0_A));
    strAdd("Readme.txt", Bytes(3, 'x'));
    // Tovan images are layout A like every slot but Wux.
    const std::wstring strTovan = strAdd("Tovan.bin", cHeader(SIGNATURE_A, VERSION_2_0_0_0_A));

    CCore cCore;

    EXPECT_EQ(cCore.cGetFirmwareRecord(CCore::FIRMWARE_RAV).m_lVersion, V2_0_0_0);
    EXPECT_EQ(cCore.cGetFirmwareRecord(CCore::FIRMWARE_RAV).m_strPath, strRavNewest);
    EXPECT_EQ(cCore.cGetFirmwareRecord(CCore::FIRMWARE_WUX).m_lVersion, V1_2_3_4);
    EXPECT_EQ(cCore.cGetFirmwareRecord(CCore::FIRMWARE_WUX).m_strPath, strWux);
    // The Gir2 image has the higher version, yet the Gir1 image fills the slot.
    EXPECT_EQ(cCore.cGetFirmwareRecord(CCore::FIRMWARE_GIR).m_lVersion, V1_2_3_4);
    EXPECT_EQ(cCore.cGetFirmwareRecord(CCore::FIRMWARE_GIR).m_strPath, strGir);
    EXPECT_EQ(cCore.cGetFirmwareRecord(CCore::FIRMWARE_TOVAN).m_strPath, strTovan);
    // The slots without an image keep version 0 and an empty path.
    for (CCore::EFirmwareSlot eSlot :
         {CCore::FIRMWARE_MOK, CCore::FIRMWARE_HUL, CCore::FIRMWARE_WEM, CCore::FIRMWARE_VYB, CCore::FIRMWARE_KREL,
          CCore::FIRMWARE_PELMO, CCore::FIRMWARE_TARSK})
    {
        EXPECT_EQ(cCore.cGetFirmwareRecord(eSlot).m_lVersion, 0) << eSlot;
        EXPECT_TRUE(cCore.cGetFirmwareRecord(eSlot).m_strPath.empty()) << eSlot;
    }
}

TEST_F(CCoreFirmwareTest, AMissingFirmwareFolderLeavesEveryRecordEmpty)
{
    std::filesystem::remove_all(m_strResources + "/Firmware");
    CCore cCore;
    for (uint32_t ulSlot = 0; ulSlot < CCore::FIRMWARE_SLOT_COUNT; ++ulSlot)
        EXPECT_EQ(cCore.cGetFirmwareRecord(static_cast<CCore::EFirmwareSlot>(ulSlot)).m_lVersion, 0);
}

TEST_F(CCoreFirmwareTest, ImagesTheUserAddedCountBesideTheShippedOnesAndTheNewestWins)
{
    const std::string strUserFolder = cFolders().strGetAppSupportFolder() + "/Firmware";
    // Needed for more than the check below: an ofstream makes no folders, so the user's images
    // could not be written without this first core.
    CCore cEmpty;
    // The user's folder is made on the first start.
    EXPECT_TRUE(std::filesystem::is_directory(strUserFolder));

    strAdd("Rav_1.2.3.4.bin", cHeader(SIGNATURE_A, VERSION_1_2_3_4_A));
    const std::string strUserRav = strUserFolder + "/Rav_2.0.0.0.bin";
    const Bytes cNewer = cHeader(SIGNATURE_A, VERSION_2_0_0_0_A);
    std::ofstream(strUserRav, std::ios::binary)
        .write(reinterpret_cast<const char*>(cNewer.data()), static_cast<std::streamsize>(cNewer.size()));
    const std::string strUserTarsk = strUserFolder + "/Tarsk.bin";
    std::ofstream(strUserTarsk, std::ios::binary)
        .write(reinterpret_cast<const char*>(cNewer.data()), static_cast<std::streamsize>(cNewer.size()));
    // A second core, because the first one scanned before these images existed.
    CCore cCore;
    EXPECT_EQ(cCore.cGetFirmwareRecord(CCore::FIRMWARE_RAV).m_strPath, strUtf8ToWide(strUserRav));
    EXPECT_EQ(cCore.cGetFirmwareRecord(CCore::FIRMWARE_TARSK).m_strPath, strUtf8ToWide(strUserTarsk));
    EXPECT_EQ(cCore.cGetFirmwareRecord(CCore::FIRMWARE_TARSK).m_lVersion, V2_0_0_0);
}
