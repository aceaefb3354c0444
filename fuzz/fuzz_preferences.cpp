// The preferences file. A file that loads stores a record that loads again and stores the same bytes; one that
// does not load leaves the record as it was.
#include "core/CAppPreferences.h"
#include "core/CXPArchive.h"
#include "support/FuzzSupport.h"

namespace
{
std::string strStored(const CAppPreferences& cPreferences)
{
    CAppPreferences cCopy(cPreferences);
    CXPArchive cArchive;
    FUZZ_CHECK(cCopy.bSerialise(cArchive));
    uint32_t ulLength = 0;
    const auto pchContents = cArchive.pchGetContents(ulLength);
    return std::string(pchContents.get(), ulLength);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    static const std::wstring strInput = strFuzzPath("AppPrefs.dat");
    if (!bWriteFuzzFile(strInput, pchData, ulSize))
        return 0;

    // Unlike the defaults, so that a refused file that changed a field shows.
    CAppPreferences cStart;
    cStart.m_ulAutosaveTime = 77;
    cStart.m_ulDelayUnits = 2;
    cStart.m_bShowFIRConfig = true;
    cStart.m_bTextBoxesWorkAsFaders = false;
    cStart.m_cWinPos.ulShowCmd = 5;
    CAppPreferences cRead(cStart);
    if (!cRead.bLoadFile(strInput))
    {
        FUZZ_CHECK(strStored(cRead) == strStored(cStart));
        return 0;
    }
    const std::string strFirst = strStored(cRead);
    CXPArchive cArchive(strFirst.data(), static_cast<uint32_t>(strFirst.size()));
    CAppPreferences cAgain;
    FUZZ_CHECK(cAgain.bSerialise(cArchive) && cArchive.ulGetRemaining() == 0);
    FUZZ_CHECK(strStored(cAgain) == strFirst);
    return 0;
}
