/*
 * Checks a register that counts wrong PIN entries by MAC address, locks a device out for 300
 * seconds at every third one and keeps its records in a binary file. The fixture gives the
 * register a clock that reads m_cNow, so tests move time by setting that member instead of
 * waiting. Expected files are built by hand from integers and bytes, then compared with what the
 * register writes or fed to vLoad. A register learns its path from vLoad, after which changes to
 * the counts reach the file without a call to vSave.
 */
#include "core/CPinAttemptRegister.h"

#include "core/CFileSystemPath.h"
#include "support/ByteBuilder.h"
#include "support/TestEnvironment.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using boost::gregorian::date;
using boost::posix_time::ptime;
using boost::posix_time::seconds;

using MAC = MACAddress;
const MAC DEVICE_A{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
const MAC DEVICE_B{0x02, 0x00, 0x00, 0x00, 0x00, 0x07};
const MAC NO_ADDRESS{};

class CPinAttemptRegisterTest : public testing::Test
{
protected:
    // Loading gives the register its path even though no file exists yet; later entries are
    // written there.
    CPinAttemptRegisterTest() { m_cRegister.vLoad(strUtf8ToWide(m_strPath)); }

    // Moves the clock to the given number of seconds after 2000-01-10 00:00:00.
    void vSetSeconds(int64_t lSeconds) { m_cNow = ptime(date(2000, 1, 10), seconds(lSeconds)); }
    // The lambda reads m_cNow on each call, so a register built earlier sees later changes of
    // time. It captures this and must not outlive the fixture.
    LocalClock fnClock()
    {
        return [this] { return m_cNow; };
    }
    void vAddWrong(const MAC& aucMAC, int iTimes)
    {
        for (int iTry = 0; iTry < iTimes; ++iTry)
            m_cRegister.vAddWrongAttempt(aucMAC);
    }

    std::string m_strPath = strMakeTestFolder("pins") + "/ErrorLog.bin";
    ptime m_cNow{date(2024, 6, 1), seconds(0)};
    CPinAttemptRegister m_cRegister{fnClock()};
};

// Appends a record of 26 bytes: two 4-byte integers, 6 address bytes, the 4-byte count and the
// 8-byte time. Returning the builder lets callers chain vecGetBytes.
CByteBuilder& cAddRecord(CByteBuilder& cBytes, const MAC& aucMAC, int32_t lCount, int64_t lTime)
{
    cBytes.cAddInt32(1).cAddInt32(1);
    for (const uint8_t ucByte : aucMAC)
        cBytes.cAddByte(ucByte);
    return cBytes.cAddInt32(lCount).cAddInt64(lTime);
}

// Device A with 3 wrong entries, the third at 1000 s; device B with 1.
ByteVector vecTwoDeviceFile()
{
    CByteBuilder cBytes;
    // The header takes 12 bytes and ends with the number of records, so the file is 12 + 2 * 26 =
    // 64 bytes long.
    cBytes.cAddInt32(2).cAddInt32(1).cAddInt32(2);
    cAddRecord(cBytes, DEVICE_A, 3, 1000);
    cAddRecord(cBytes, DEVICE_B, 1, 0);
    return cBytes.vecGetBytes();
}
} // namespace

TEST_F(CPinAttemptRegisterTest, ThirdWrongEntryLocksOutForFiveMinutes)
{
    vSetSeconds(1000);
    vAddWrong(DEVICE_A, 2);
    EXPECT_FALSE(m_cRegister.bIsLockedOut(DEVICE_A));
    vAddWrong(DEVICE_A, 1);
    EXPECT_TRUE(m_cRegister.bIsLockedOut(DEVICE_A));
    EXPECT_FALSE(m_cRegister.bIsLockedOut(DEVICE_B));
    // The lockout runs from 1000 up to but not including 1300: one second is left at 1299, none at
    // 1300.
    vSetSeconds(1299);
    EXPECT_TRUE(m_cRegister.bIsLockedOut(DEVICE_A));
    vSetSeconds(1300);
    EXPECT_FALSE(m_cRegister.bIsLockedOut(DEVICE_A));
}

TEST_F(CPinAttemptRegisterTest, EveryThirdWrongEntryLocksAgain)
{
    vSetSeconds(500);
    vAddWrong(DEVICE_A, 3);
    // The first lockout ended at 800, so nothing is in force at 900. The count goes on from 3
    // instead of restarting, and the sixth entry replaces the stored time 500 with 900.
    vSetSeconds(900);
    vAddWrong(DEVICE_A, 1);
    EXPECT_FALSE(m_cRegister.bIsLockedOut(DEVICE_A));
    vAddWrong(DEVICE_A, 1);
    EXPECT_FALSE(m_cRegister.bIsLockedOut(DEVICE_A));
    vAddWrong(DEVICE_A, 1);
    EXPECT_TRUE(m_cRegister.bIsLockedOut(DEVICE_A));
    ASSERT_EQ(m_cRegister.cGetEntries().size(), 1u);
    EXPECT_EQ(m_cRegister.cGetEntries()[0].lWrongCount, 6);
    EXPECT_EQ(m_cRegister.cGetEntries()[0].lLockOutTime, 900);
}

TEST_F(CPinAttemptRegisterTest, RightPinClearsTheCountAndTheFile)
{
    vAddWrong(DEVICE_A, 2);
    m_cRegister.vClearAttempts(DEVICE_A);
    EXPECT_TRUE(m_cRegister.cGetEntries().empty());
    // Clearing drops the record instead of zeroing it and writes the file at once, leaving the
    // 12-byte header with a record count of 0.
    EXPECT_EQ(vecReadFile(m_strPath), CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(0).vecGetBytes());
    vAddWrong(DEVICE_A, 2);
    EXPECT_FALSE(m_cRegister.bIsLockedOut(DEVICE_A));
    vAddWrong(DEVICE_A, 1);
    EXPECT_TRUE(m_cRegister.bIsLockedOut(DEVICE_A));
}

TEST_F(CPinAttemptRegisterTest, ClockSetBackKeepsTheDeviceLocked)
{
    vSetSeconds(100000);
    vAddWrong(DEVICE_A, 3);
    // The elapsed time is now 5000 - 100000 = -95000. That must still count as locked, or setting
    // the clock back would end a lockout early.
    vSetSeconds(5000);
    EXPECT_TRUE(m_cRegister.bIsLockedOut(DEVICE_A));
    vSetSeconds(100299);
    EXPECT_TRUE(m_cRegister.bIsLockedOut(DEVICE_A));
    vSetSeconds(100300);
    EXPECT_FALSE(m_cRegister.bIsLockedOut(DEVICE_A));
}

TEST_F(CPinAttemptRegisterTest, DeviceWithoutAddressIsNeverCounted)
{
    // Nine entries would lock an ordinary device three times. Counting the empty address would
    // lump together all devices that have none, so it gets no record and no file is created.
    vAddWrong(NO_ADDRESS, 9);
    EXPECT_FALSE(m_cRegister.bIsLockedOut(NO_ADDRESS));
    m_cRegister.vClearAttempts(NO_ADDRESS);
    EXPECT_TRUE(m_cRegister.cGetEntries().empty());
    EXPECT_FALSE(std::filesystem::exists(m_strPath));
}

TEST_F(CPinAttemptRegisterTest, FileIsTheLayoutAndRoundTripsByteForByte)
{
    vSetSeconds(1000);
    vAddWrong(DEVICE_A, 3);
    vAddWrong(DEVICE_B, 1);
    EXPECT_EQ(vecReadFile(m_strPath), vecTwoDeviceFile());

    const std::string strOther = strMakeTestFolder("pins") + "/ErrorLog.bin";
    vWriteFile(strOther, vecTwoDeviceFile());
    CPinAttemptRegister cLoaded(fnClock());
    cLoaded.vLoad(strUtf8ToWide(strOther));
    ASSERT_EQ(cLoaded.cGetEntries().size(), 2u);
    EXPECT_EQ(cLoaded.cGetEntries()[0].cMAC, DEVICE_A);
    EXPECT_EQ(cLoaded.cGetEntries()[0].lWrongCount, 3);
    EXPECT_EQ(cLoaded.cGetEntries()[0].lLockOutTime, 1000);
    vSetSeconds(1100);
    EXPECT_TRUE(cLoaded.bIsLockedOut(DEVICE_A));
    // With the file gone, the bytes compared below can only come from vSave, which writes to the
    // path given to vLoad.
    std::filesystem::remove(strOther);
    cLoaded.vSave();
    EXPECT_EQ(vecReadFile(strOther), vecTwoDeviceFile());
}

TEST_F(CPinAttemptRegisterTest, StoredTimeCountsSecondsFromTheBaseDate)
{
    // One day and five seconds after the base date gives 86400 + 5 = 86405.
    m_cNow = ptime(date(2000, 1, 11), seconds(5));
    vAddWrong(DEVICE_A, 3);
    EXPECT_EQ(m_cRegister.cGetEntries()[0].lLockOutTime, 86405);
}

TEST_F(CPinAttemptRegisterTest, LoadAppendsToTheRecordsHeld)
{
    vAddWrong(DEVICE_B, 2);
    // This must follow vAddWrong, which writes the same file and would replace these bytes.
    vWriteFile(m_strPath, vecTwoDeviceFile());
    m_cRegister.vLoad(strUtf8ToWide(m_strPath));
    // One held record and two loaded ones make three: device B appears twice, because loading does
    // not merge by address.
    ASSERT_EQ(m_cRegister.cGetEntries().size(), 3u);
    EXPECT_EQ(m_cRegister.cGetEntries()[0].lWrongCount, 2);
    EXPECT_EQ(m_cRegister.cGetEntries()[1].cMAC, DEVICE_A);
}

TEST_F(CPinAttemptRegisterTest, ShortInflatedOrCorruptFileAddsNothing)
{
    const ByteVector vecFull = vecTwoDeviceFile();
    std::vector<std::pair<std::string, ByteVector>> cCases;
    // Cuts the 64-byte file at every length from 0 to 63, so breaks fall inside the header,
    // between records and inside fields.
    for (size_t ulLength = 0; ulLength < vecFull.size(); ++ulLength)
        cCases.emplace_back("first " + std::to_string(ulLength) + " bytes",
                            ByteVector(vecFull.begin(), vecFull.begin() + ulLength));
    ByteVector vecLong = vecFull;
    vecLong.push_back(0);
    cCases.emplace_back("one byte too many", vecLong);
    cCases.emplace_back("count beyond the file",
                        CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(0x7FFFFFFF).cAddInt32(1).vecGetBytes());
    // Two complete records are present, yet neither may be kept: a load takes the whole file or
    // nothing.
    cCases.emplace_back("count one more than held",
                        []
                        {
                            CByteBuilder cBytes;
                            cBytes.cAddInt32(2).cAddInt32(1).cAddInt32(3);
                            cAddRecord(cBytes, DEVICE_A, 3, 1000);
                            cAddRecord(cBytes, DEVICE_B, 1, 0);
                            return cBytes.vecGetBytes();
                        }());
    cCases.emplace_back("negative count", CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(-1).vecGetBytes());
    cCases.emplace_back("negative wrong-entry count",
                        []
                        {
                            CByteBuilder cBytes;
                            cBytes.cAddInt32(2).cAddInt32(1).cAddInt32(1);
                            return cAddRecord(cBytes, DEVICE_A, -3, 0).vecGetBytes();
                        }());
    cCases.emplace_back("register of another version",
                        []
                        {
                            CByteBuilder cBytes;
                            cBytes.cAddInt32(2).cAddInt32(2).cAddInt32(1);
                            return cAddRecord(cBytes, DEVICE_A, 3, 1000).vecGetBytes();
                        }());

    for (const auto& [strName, vecBytes] : cCases)
    {
        SCOPED_TRACE(strName);
        vWriteFile(m_strPath, vecBytes);
        CPinAttemptRegister cRegister(fnClock());
        // Added before vLoad, so that a held record is there to survive the refused load and the
        // register, still without this path, cannot overwrite the case's file.
        cRegister.vAddWrongAttempt(DEVICE_B);
        cRegister.vLoad(strUtf8ToWide(m_strPath));
        ASSERT_EQ(cRegister.cGetEntries().size(), 1u);
        EXPECT_EQ(cRegister.cGetEntries()[0].cMAC, DEVICE_B);
    }
}

TEST_F(CPinAttemptRegisterTest, RecordOfAnotherVersionIsKeptEmpty)
{
    // The single record stops after its first integer, which is 2 instead of 1. It becomes a blank
    // entry rather than failing the load, unlike a wrong version in the header.
    vWriteFile(m_strPath, CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(1).cAddInt32(2).vecGetBytes());
    CPinAttemptRegister cRegister(fnClock());
    cRegister.vLoad(strUtf8ToWide(m_strPath));
    ASSERT_EQ(cRegister.cGetEntries().size(), 1u);
    EXPECT_EQ(cRegister.cGetEntries()[0].cMAC, NO_ADDRESS);
    EXPECT_EQ(cRegister.cGetEntries()[0].lWrongCount, 0);
}

TEST_F(CPinAttemptRegisterTest, WrongEntryCountSaturatesInsteadOfOverflowing)
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(2).cAddInt32(1).cAddInt32(1);
    vWriteFile(m_strPath, cAddRecord(cBytes, DEVICE_A, 0x7FFFFFFF, 0).vecGetBytes());
    CPinAttemptRegister cRegister(fnClock());
    cRegister.vLoad(strUtf8ToWide(m_strPath));
    // 0x7FFFFFFF is the largest int32_t, and adding one would be signed overflow, which is
    // undefined in C++.
    cRegister.vAddWrongAttempt(DEVICE_A);
    EXPECT_EQ(cRegister.cGetEntries()[0].lWrongCount, 0x7FFFFFFF);
}

TEST_F(CPinAttemptRegisterTest, NothingIsPrinted)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    vAddWrong(DEVICE_A, 3);
    m_cRegister.bIsLockedOut(DEVICE_A);
    m_cRegister.vClearAttempts(DEVICE_A);
    m_cRegister.vLoad(strUtf8ToWide(m_strPath));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
