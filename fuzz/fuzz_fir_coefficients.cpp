// FIR coefficient files, at every tap count the modes take.
#include "devices/FIRCoefficientsFile.h"
#include "support/FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    const std::string_view strText(reinterpret_cast<const char*>(pchData), ulSize);
    for (uint32_t ulTaps : {0u, 256u, 512u, 1024u})
    {
        FIRCoefficients cCoefficients{};
        std::string strError;
        bParseFIRCoefficients(strText, ulTaps, cCoefficients, strError);
    }
    return 0;
}
