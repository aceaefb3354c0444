#pragma once

#include "core/Identifiers.h"
#include "core/LocalClock.h"

#include <cstdint>
#include <string>
#include <vector>

class CXPArchive;

// Counts wrong PIN entries per device across runs, by MAC address, and refuses further tries for five minutes
// after every third wrong entry. Kept in "/ErrorLog.bin". It never sees a PIN: only which device erred.
// A device whose MAC is all zero has no address yet and is never counted, locked out or cleared.
class CPinAttemptRegister
{
public:
    static constexpr int32_t ATTEMPTS_PER_LOCK_OUT = 3;
    static constexpr int64_t LOCK_OUT_SECONDS = 300;

    struct CAttemptRecord
    {
        MACAddress cMAC{};
        int32_t lWrongCount = 0;
        // Whole seconds from 2000-01-10 00:00:00 local time to when the count last reached a multiple of 3;
        // 0 until then.
        int64_t lLockOutTime = 0;
    };

    explicit CPinAttemptRegister(LocalClock fnNow = cLocalTimeNow);

    // Stores the path and appends the records of the file there, if any. A file that is short, overlong,
    // or holds a count of records larger than it can, adds nothing.
    void vLoad(const std::wstring& strPath);
    // Writes the register to the stored path, replacing the earlier file only once the whole of it is on disk.
    // A file that cannot be written is ignored; the counts stay in memory.
    void vSave();
    // Version 1, the record count, the records. Loading appends the records only when all of them were read.
    bool bSerialise(CXPArchive& cArchive);

    bool bIsLockedOut(const MACAddress& cMAC) const;
    // Counts one wrong entry and saves the register.
    void vAddWrongAttempt(const MACAddress& cMAC);
    // After a right PIN: forgets the device's wrong entries and saves the register when it had any.
    void vClearAttempts(const MACAddress& cMAC);

    const std::vector<CAttemptRecord>& cGetEntries() const { return m_cEntries; }

private:
    int64_t lSecondsNow() const;

    std::vector<CAttemptRecord> m_cEntries;
    std::wstring m_strPath;
    LocalClock m_fnNow;
};
