#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The 84-byte device-information record a Mok unit reports after two words, little-endian.
struct CSimMokDeviceInfo
{
    static constexpr uint32_t SIZE = 84;
    static constexpr uint32_t NAME_SIZE = 50;

    // Whether a type code names a Mok unit.
    static bool bIsMokType(uint32_t ulTypeCode);

    std::string m_strName;
    std::array<uint8_t, 6> m_aucMAC{};
    uint32_t m_ulFirmwareVersion = 0;
    uint32_t m_ulSampleRate = 96000;
    uint32_t m_ulGlobalMute = 0;
    uint16_t m_usLockCode = 0;
    uint16_t m_usLockMode = 0;
    uint32_t m_ulRestrictionFlags = 0;
    uint8_t m_ucAESSetup = 0;
    uint8_t m_ucCurrentPreset = 0;

    // The record's bytes; a name longer than 49 bytes is cut so that its terminator fits.
    std::vector<uint8_t> achBytes() const;
};
