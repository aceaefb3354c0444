#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The header at the start of a firmware image. Most families' images store each header byte with its bit order
// reversed and carry signature A; Wux images store it plainly and carry signature B. After that the layout is
// the same: the signature word at byte 0 and the version word (a.b.c.d packed as a x 10^7 + b x 10^5 + c x 10^3
// + d) at byte 20, both little-endian.
enum class EFirmwareHeaderLayout
{
    REVERSED_BITS,
    PLAIN
};

struct CFirmwareHeader
{
    int32_t lSignature = 0;
    int32_t lVersion = 0;
    // Fewer than the header's 30 bytes: the missing ones read as zero.
    bool bShort = false;
};

constexpr uint32_t FIRMWARE_HEADER_SIZE = 30;
constexpr uint32_t FIRMWARE_VERSION_OFFSET = 20;
constexpr int32_t FIRMWARE_SIGNATURE_A = 0x464F5651;
constexpr int32_t FIRMWARE_SIGNATURE_B = 0x424F5651;

int32_t lFirmwareSignature(EFirmwareHeaderLayout eLayout);

// The header of the file at strPath; none when the file cannot be opened.
std::optional<CFirmwareHeader> oReadFirmwareHeader(const std::wstring& strPath, EFirmwareHeaderLayout eLayout);
