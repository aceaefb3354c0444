// The PIN register file. What loads is stored and reads back as the same records.
#include "core/CPinAttemptRegister.h"
#include "core/CXPArchive.h"
#include "support/FuzzSupport.h"

#include <boost/date_time/posix_time/posix_time.hpp>

namespace
{
// A clock that stands still, given to both registers, so that an input gives the same result
// whenever it is run.
boost::posix_time::ptime cFixedNow()
{
    return boost::posix_time::ptime(boost::gregorian::date(2026, 3, 1), boost::posix_time::hours(12));
}

// Order counts: records are matched by index. The sizes are compared first, so that an index valid
// in cA is valid in cB too.
bool bSameRecords(const CPinAttemptRegister& cOne, const CPinAttemptRegister& cOther)
{
    const auto& cA = cOne.cGetEntries();
    const auto& cB = cOther.cGetEntries();
    if (cA.size() != cB.size())
        return false;
    for (size_t ulIndex = 0; ulIndex < cA.size(); ++ulIndex)
        if (cA[ulIndex].cMAC != cB[ulIndex].cMAC || cA[ulIndex].lWrongCount != cB[ulIndex].lWrongCount ||
            cA[ulIndex].lLockOutTime != cB[ulIndex].lLockOutTime)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    static const std::wstring strInput = strFuzzPath("ErrorLog.bin");
    if (!bWriteFuzzFile(strInput, pchData, ulSize))
        return 0;

    CPinAttemptRegister cRegister(cFixedNow);
    cRegister.vLoad(strInput);
    // Asked before the store, so the comparison below is with the register as these queries leave
    // it. With no records the loop is skipped and the round trip still runs.
    for (const CPinAttemptRegister::CAttemptRecord& cRecord : cRegister.cGetEntries())
        cRegister.bIsLockedOut(cRecord.cMAC);

    // Stored and read back, the register holds the same records.
    CXPArchive cStore;
    FUZZ_CHECK(cRegister.bSerialise(cStore));
    uint32_t ulLength = 0;
    const auto pchContents = cStore.pchGetContents(ulLength);
    CXPArchive cLoad(pchContents.get(), ulLength);
    CPinAttemptRegister cReloaded(cFixedNow);
    // The load must succeed and also use up every stored byte; a leftover would mean that storing
    // and loading disagree on the layout.
    FUZZ_CHECK(cReloaded.bSerialise(cLoad) && cLoad.ulGetRemaining() == 0);
    FUZZ_CHECK(bSameRecords(cRegister, cReloaded));
    return 0;
}
