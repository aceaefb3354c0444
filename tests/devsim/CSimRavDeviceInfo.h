#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The 84-byte device-information record a Rav unit reports after its type code, little-endian.
struct CSimRavDeviceInfo
{
    static constexpr uint32_t SIZE = 84;
    static constexpr uint32_t NAME_SIZE = 50;

    std::string m_strName;
    std::array<uint8_t, 6> m_aucMAC{};
    uint32_t m_ulFirmwareVersion = 0;
    uint32_t m_ulSampleRate = 48000;
    uint32_t m_ulGlobalMute = 0;
    uint16_t m_usLockCode = 0;
    uint16_t m_usLockMode = 0;
    uint32_t m_ulLockFlags = 0;
    uint8_t m_ucAESSetup = 0;
    uint8_t m_ucReserved82 = 64;
    uint8_t m_ucCurrentPreset = 0;

    // The record's bytes; a name longer than 49 bytes is cut so that its terminator fits.
    std::vector<uint8_t> achBytes() const;

    // a.b.c.d packed as a x 10,000,000 + b x 100,000 + c x 1,000 + d.
    static uint32_t ulPackFirmwareVersion(uint32_t ulA, uint32_t ulB, uint32_t ulC, uint32_t ulD);
};
