/*
 * Reads the start of a firmware file into a fixed, zeroed buffer, undoes the bit reversal where
 * the layout has it, and copies out the signature and version words.
 */
#include "core/FirmwareHeader.h"

#include "core/CFileSystemPath.h"
#include "core/NumericHelpers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

int32_t lFirmwareSignature(EFirmwareHeaderLayout eLayout)
{
    return eLayout == EFirmwareHeaderLayout::PLAIN ? FIRMWARE_SIGNATURE_B : FIRMWARE_SIGNATURE_A;
}

std::optional<CFirmwareHeader> oReadFirmwareHeader(const std::wstring& strPath, EFirmwareHeaderLayout eLayout)
{
    std::ifstream cFile(CFileSystemPath(strPath).pchGetPath(), std::ios::binary);
    if (!cFile.is_open())
        return std::nullopt;
    std::array<uint8_t, FIRMWARE_HEADER_SIZE> cBytes{};
    cFile.read(reinterpret_cast<char*>(cBytes.data()), cBytes.size());
    CFirmwareHeader cHeader;
    // A short read is flagged, not refused, so callers must test bShort themselves.
    cHeader.bShort = static_cast<size_t>(cFile.gcount()) < cBytes.size();
    // The bits must be turned back before the words are copied out below.
    if (eLayout == EFirmwareHeaderLayout::REVERSED_BITS)
        std::transform(cBytes.begin(), cBytes.end(), cBytes.begin(), ucReverseBits);
    std::memcpy(&cHeader.lSignature, cBytes.data(), sizeof(cHeader.lSignature));
    std::memcpy(&cHeader.lVersion, cBytes.data() + FIRMWARE_VERSION_OFFSET, sizeof(cHeader.lVersion));
    return cHeader;
}
