/*
 * Keeps wrong-PIN counts per MAC address in memory and writes them to a file after each counted or
 * cleared entry. vLoad fills the list at start and remembers the path that later saves use, so it
 * has to run before the first change. vAddWrongAttempt raises a count and stamps the time when it
 * reaches a multiple of 3; bIsLockedOut compares that stamp with the clock. The counting does not
 * look at the lock, and a fourth entry moves the count off the multiple and ends the lock, so
 * bIsLockedOut must be asked before a PIN is tried.
 */
#include "core/CPinAttemptRegister.h"

#include "core/AtomicFileWrite.h"
#include "core/CXPArchive.h"
#include "core/Identifiers.h"

#include <algorithm>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <limits>

namespace
{
constexpr int32_t REGISTER_VERSION = 1;
constexpr int32_t ATTEMPT_RECORD_VERSION = 1;
// Every record holds at least its version word, so a count above this cannot be honest.
constexpr uint64_t MIN_RECORD_BYTES = sizeof(int32_t);

// The zero point of the stored times, in local time.
const boost::posix_time::ptime BASE_TIME(boost::gregorian::date(2000, 1, 10));

// The first record of the device; the end when there is none.
template <typename Entries> auto itFind(Entries& cEntries, const MACAddress& cMAC)
{
    // Takes a const or a mutable list, so the query and the two changing methods share one search.
    return std::find_if(cEntries.begin(), cEntries.end(),
                        [&](const CPinAttemptRegister::CAttemptRecord& cRecord)
                        { return bMACAddressesEqual(cRecord.cMAC, cMAC); });
}

void vSerialiseRecord(CXPArchive& cArchive, CPinAttemptRegister::CAttemptRecord& cRecord)
{
    // On loading, the stored word overwrites this value before the test. The order of the fields
    // below is the file format in both directions.
    int32_t lVersion = ATTEMPT_RECORD_VERSION;
    if (!cArchive.bSerialise(lVersion) || lVersion != ATTEMPT_RECORD_VERSION)
        return;
    vSerialiseMAC(cRecord.cMAC, cArchive);
    cArchive.bSerialise(cRecord.lWrongCount);
    cArchive.bSerialise(cRecord.lLockOutTime);
}
} // namespace

CPinAttemptRegister::CPinAttemptRegister(LocalClock fnNow) : m_fnNow(std::move(fnNow)) {}

int64_t CPinAttemptRegister::lSecondsNow() const
{
    return (m_fnNow() - BASE_TIME).total_seconds();
}

void CPinAttemptRegister::vLoad(const std::wstring& strPath)
{
    m_strPath = strPath;
    // Read at start: what an earlier, killed run left of a save goes now.
    vRemoveLeftoversOfKilledWrites(strPath);
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    if (!cArchive.bIsGood())
        return;
    // bSerialise has already appended its records when bytes left over at the end are noticed, so
    // the read goes into a scratch register and reaches this one only after both checks.
    CPinAttemptRegister cRead(m_fnNow);
    if (cRead.bSerialise(cArchive) && cArchive.ulGetRemaining() == 0)
        m_cEntries.insert(m_cEntries.end(), cRead.m_cEntries.begin(), cRead.m_cEntries.end());
}

void CPinAttemptRegister::vSave()
{
    CXPArchive cArchive;
    if (bSerialise(cArchive))
        cArchive.bWriteToFile(m_strPath);
}

bool CPinAttemptRegister::bSerialise(CXPArchive& cArchive)
{
    if (cArchive.bIsStoring())
    {
        int32_t lVersion = REGISTER_VERSION;
        auto lCount = static_cast<int32_t>(m_cEntries.size());
        cArchive.bSerialise(lVersion);
        cArchive.bSerialise(lCount);
        for (CAttemptRecord& cRecord : m_cEntries)
            vSerialiseRecord(cArchive, cRecord);
        return cArchive.bIsGood();
    }
    if (!cArchive.bIsLoading())
        return false;

    int32_t lVersion = 0;
    if (!cArchive.bSerialise(lVersion))
        return false;
    // A register of another version reads as empty.
    if (lVersion != REGISTER_VERSION)
        return true;
    int32_t lCount = 0;
    if (!cArchive.bSerialise(lCount))
        return false;
    // With 40 bytes left at most 10 records are possible, so a count of 11 fails before the loop
    // starts.
    if (lCount < 0 || static_cast<uint64_t>(lCount) > cArchive.ulGetRemaining() / MIN_RECORD_BYTES)
    {
        cArchive.vSetFailed();
        return false;
    }
    std::vector<CAttemptRecord> cRead;
    for (int32_t lIndex = 0; lIndex < lCount && cArchive.bIsGood(); ++lIndex)
    {
        CAttemptRecord cRecord;
        vSerialiseRecord(cArchive, cRecord);
        // A negative count fails the archive, which ends the loop; cRead is then dropped whole,
        // the bad record with it.
        if (cRecord.lWrongCount < 0)
            cArchive.vSetFailed();
        cRead.push_back(cRecord);
    }
    if (!cArchive.bIsGood())
        return false;
    m_cEntries.insert(m_cEntries.end(), cRead.begin(), cRead.end());
    return true;
}

bool CPinAttemptRegister::bIsLockedOut(const MACAddress& cMAC) const
{
    if (bIsMACZero(cMAC))
        return false;
    const auto itRecord = itFind(m_cEntries, cMAC);
    if (itRecord == m_cEntries.end())
        return false;
    // Counts 3, 6 and 9 can lock, 4 and 5 cannot, which gives new tries after each wait. Zero
    // needs its own test because 0 % 3 is 0 too. A stamp of 1000 locks up to second 1299: 1299 -
    // 300 is below 1000, 1300 - 300 is not.
    if (itRecord->lWrongCount <= 0 || itRecord->lWrongCount % ATTEMPTS_PER_LOCK_OUT != 0)
        return false;
    // Written so that no stored time, however wild, can overflow; a clock set back keeps the device locked.
    return lSecondsNow() - LOCK_OUT_SECONDS < itRecord->lLockOutTime;
}

void CPinAttemptRegister::vAddWrongAttempt(const MACAddress& cMAC)
{
    if (bIsMACZero(cMAC))
        return;
    const auto itRecord = itFind(m_cEntries, cMAC);
    if (itRecord == m_cEntries.end())
    {
        CAttemptRecord cRecord;
        cRecord.cMAC = cMAC;
        cRecord.lWrongCount = 1;
        m_cEntries.push_back(cRecord);
    }
    else if (itRecord->lWrongCount < std::numeric_limits<int32_t>::max())
    {
        // The count stops at the int32 maximum, since signed overflow is undefined.
        ++itRecord->lWrongCount;
        if (itRecord->lWrongCount % ATTEMPTS_PER_LOCK_OUT == 0)
            itRecord->lLockOutTime = lSecondsNow();
    }
    vSave();
}

void CPinAttemptRegister::vClearAttempts(const MACAddress& cMAC)
{
    if (bIsMACZero(cMAC))
        return;
    const auto itRecord = itFind(m_cEntries, cMAC);
    if (itRecord == m_cEntries.end())
        return;
    m_cEntries.erase(itRecord);
    vSave();
}
