// A firmware image's header in both layouts: a short file reads as zero-padded and says so, the words are those
// of the bytes as the layout stores them, and the firmware folder's readers agree with them.
#include "core/CCore.h"
#include "core/FirmwareHeader.h"
#include "core/NumericHelpers.h"
#include "support/FuzzSupport.h"

#include <algorithm>
#include <array>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    static const std::wstring strInput = strFuzzPath("Rav.bin");
    if (!bWriteFuzzFile(strInput, pchData, ulSize))
        return 0;
    for (const EFirmwareHeaderLayout eLayout : {EFirmwareHeaderLayout::REVERSED_BITS, EFirmwareHeaderLayout::PLAIN})
    {
        const std::optional<CFirmwareHeader> oHeader = oReadFirmwareHeader(strInput, eLayout);
        FUZZ_CHECK(oHeader.has_value());
        FUZZ_CHECK(oHeader->bShort == (ulSize < FIRMWARE_HEADER_SIZE));
        std::array<uint8_t, FIRMWARE_HEADER_SIZE> acBytes{};
        std::copy_n(pchData, std::min<size_t>(ulSize, acBytes.size()), acBytes.begin());
        if (eLayout == EFirmwareHeaderLayout::REVERSED_BITS)
            std::transform(acBytes.begin(), acBytes.end(), acBytes.begin(), ucReverseBits);
        int32_t lSignature = 0;
        int32_t lVersion = 0;
        std::memcpy(&lSignature, acBytes.data(), sizeof(lSignature));
        std::memcpy(&lVersion, acBytes.data() + FIRMWARE_VERSION_OFFSET, sizeof(lVersion));
        FUZZ_CHECK(oHeader->lSignature == lSignature && oHeader->lVersion == lVersion);

        const bool bComplete = !oHeader->bShort && lSignature == lFirmwareSignature(eLayout);
        const int32_t lFolderVersion = eLayout == EFirmwareHeaderLayout::PLAIN
                                           ? CCore::ulReadFirmwareVersionB(strInput)
                                           : CCore::ulReadFirmwareVersionA(strInput);
        FUZZ_CHECK(lFolderVersion == (bComplete ? lVersion : 0));
    }
    return 0;
}
