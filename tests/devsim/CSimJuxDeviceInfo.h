#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The 132-byte device-information record a Jux unit reports after two words, little-endian.
struct CSimJuxDeviceInfo
{
    static constexpr uint32_t SIZE = 132;
    static constexpr uint32_t NAME_SIZE = 50;

    // Whether a type code names a Jux unit.
    static bool bIsJuxType(uint32_t ulTypeCode)
    {
        return ulTypeCode == 501 || ulTypeCode == 506 || ulTypeCode == 508 ||
               (ulTypeCode >= 511 && ulTypeCode <= 514) || (ulTypeCode >= 521 && ulTypeCode <= 526);
    }

    std::string m_strName;
    std::array<uint8_t, 6> m_aucMAC{};
    uint32_t m_ulFirmwareVersion = 0;
    uint32_t m_ulSampleRate = 96000;
    uint32_t m_ulGlobalMute = 0;
    // Low 16 bits the PIN, high 16 bits the lock mode.
    uint32_t m_ulLockWord = 0;
    uint32_t m_ulRestrictionFlags = 0;
    uint8_t m_ucDanteFailover = 0;
    uint8_t m_ucCurrentPreset = 0;
    std::array<uint32_t, 8> m_aulNetworkOutConfig{0x10000, 0x10001, 0x10002, 0x10003,
                                                  0x10004, 0x10005, 0x10006, 0x10007};
    std::array<uint8_t, 4> m_aucModeBytes{};
    uint8_t m_ucIPMode = 0;
    std::array<uint8_t, 4> m_aucIPAddress{};
    uint8_t m_ucPrefixLength = 0;

    // The record's bytes; a name longer than 49 bytes is cut so that its terminator fits.
    std::vector<uint8_t> achBytes() const;
};
