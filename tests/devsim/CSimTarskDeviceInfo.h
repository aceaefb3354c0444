#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The 132-byte device-information record a Tarsk unit reports after two words, little-endian.
struct CSimTarskDeviceInfo
{
    static constexpr uint32_t SIZE = 132;
    static constexpr uint32_t NAME_SIZE = 50;

    // Whether a type code names a Tarsk unit.
    static bool bIsTarskType(uint32_t ulTypeCode)
    {
        return ulTypeCode == 502 || ulTypeCode == 505 || ulTypeCode == 507;
    }

    std::string m_strName;
    std::array<uint8_t, 6> m_aucMAC{};
    uint32_t m_ulFirmwareVersion = 0;
    uint32_t m_ulSampleRate = 96000;
    uint32_t m_ulGlobalMute = 0;
    // Low 16 bits the PIN, high 16 bits the lock mode.
    uint32_t m_ulLockWord = 0;
    uint32_t m_ulRestrictionFlags = 0;
    uint8_t m_ucAESSetup = 0;
    uint8_t m_ucCurrentPreset = 0;
    std::array<uint8_t, 4> m_aucModeBytes{};
    uint8_t m_ucIPMode = 0;
    std::array<uint8_t, 4> m_aucStaticIP{};
    uint8_t m_ucPrefixLength = 0;

    // The record's bytes; a name longer than 49 bytes is cut so that its terminator fits.
    std::vector<uint8_t> achBytes() const;
};
