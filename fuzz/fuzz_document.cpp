// The system document. A file that opens saves, the saved file opens again, and saving that gives the same
// bytes. A file that does not open leaves the document as it was.
#include "core/CCore.h"
#include "core/CRack.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    static const std::wstring strInput = strFuzzPath("input.qov");
    static const std::wstring strFirst = strFuzzPath("first.qov");
    static const std::wstring strSecond = strFuzzPath("second.qov");
    if (ulSize > 1 << 22 || !bWriteFuzzFile(strInput, pchData, ulSize))
        return -1;
    CCore& cCore = cFuzzCore();
    const size_t ulDevices = cCore.cGetDevices().size();
    const size_t ulLinks = cCore.cGetLinks().size();
    const size_t ulSnapshots = cCore.cGetSnapshots().size();
    const size_t ulRacks = cCore.cGetRacks().size();
    if (!cCore.bOpenFile(strInput))
    {
        FUZZ_CHECK(cCore.cGetDevices().size() == ulDevices && cCore.cGetLinks().size() == ulLinks);
        FUZZ_CHECK(cCore.cGetSnapshots().size() == ulSnapshots && cCore.cGetRacks().size() == ulRacks);
    }
    else
    {
        FUZZ_CHECK(cCore.bSaveFile(strFirst));
        FUZZ_CHECK(cCore.bOpenFile(strFirst));
        FUZZ_CHECK(cCore.bSaveFile(strSecond));
        FUZZ_CHECK(strReadFuzzFile(strFirst) == strReadFuzzFile(strSecond));
    }
    vRunMainThreadWork();
    return 0;
}
