#pragma once

#include "core/CXPArchive.h"
#include "core/Identifiers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The device information a wall panel reports, kept as the bytes it sent: a 50-byte name, two unused bytes, the
// MAC at 52, the firmware version at 60 and the lock word at 76 (low 16 bits the PIN, 0 when unlocked; high 16
// bits the lock mode), the family's flags at 80, its display settings from 84 (the screensaver and display-off
// time-outs first) up to its network settings at IP (the address mode, the address first octet first and the
// prefix length), then the family's own fields.
template <size_t N, size_t IP> class CWallPanelDeviceInfo
{
public:
    static constexpr size_t SIZE = N;
    static constexpr size_t NAME_SIZE = 50;
    static constexpr size_t MAC_OFFSET = 52;
    static constexpr size_t DISPLAY_SETTINGS_OFFSET = 84;
    static constexpr size_t DISPLAY_SETTINGS_SIZE = IP - DISPLAY_SETTINGS_OFFSET;
    static constexpr size_t IP_CONFIG_OFFSET = IP;
    static constexpr size_t IP_CONFIG_SIZE = 6;

    // Every byte but 50 and 51, which the panel does not use.
    CWallPanelDeviceInfo& operator=(const CWallPanelDeviceInfo& cOther)
    {
        std::copy_n(cOther.m_achBytes.begin(), NAME_SIZE, m_achBytes.begin());
        std::copy(cOther.m_achBytes.begin() + 52, cOther.m_achBytes.end(), m_achBytes.begin() + 52);
        return *this;
    }
    // Display time-outs of 10 seconds, everything else zero.
    CWallPanelDeviceInfo()
    {
        vSetWord(DISPLAY_SETTINGS_OFFSET, 10);
        vSetWord(DISPLAY_SETTINGS_OFFSET + 4, 10);
    }
    CWallPanelDeviceInfo(const CWallPanelDeviceInfo&) = default;

    void vSetBytes(const uint8_t* pchBytes) { std::copy_n(pchBytes, N, m_achBytes.begin()); }
    const uint8_t* pchGetBytes() const { return m_achBytes.data(); }

    std::string strGetName() const
    {
        const auto* pchName = reinterpret_cast<const char*>(m_achBytes.data());
        return std::string(pchName, strnlen(pchName, NAME_SIZE));
    }
    MACAddress cGetMAC() const
    {
        MACAddress cMAC{};
        std::copy_n(m_achBytes.begin() + MAC_OFFSET, cMAC.size(), cMAC.begin());
        return cMAC;
    }
    uint32_t ulGetFirmwareVersion() const { return ulGetWord(60); }
    void vSetFirmwareVersion(uint32_t ulVersion) { vSetWord(60, ulVersion); }
    uint32_t ulGetLockWord() const { return ulGetWord(76); }
    void vSetLockWord(uint32_t ulWord) { vSetWord(76, ulWord); }

    // 1 a static address, 0 from DHCP.
    uint8_t ucGetAddressMode() const { return m_achBytes[IP]; }
    void vSetAddressMode(uint8_t ucMode) { m_achBytes[IP] = ucMode; }
    IPv4Address cGetIPAddress() const
    {
        IPv4Address cAddress{};
        std::copy_n(m_achBytes.begin() + IP + 1, cAddress.size(), cAddress.begin());
        return cAddress;
    }
    void vSetIPAddress(const IPv4Address& cAddress)
    {
        std::copy(cAddress.begin(), cAddress.end(), m_achBytes.begin() + IP + 1);
    }
    uint8_t ucGetPrefixLength() const { return m_achBytes[IP + 5]; }
    void vSetPrefixLength(uint8_t ucLength) { m_achBytes[IP + 5] = ucLength; }
    // The payloads that send the display and the network settings.
    std::vector<uint8_t> vecDisplaySettings() const
    {
        return std::vector<uint8_t>(m_achBytes.begin() + DISPLAY_SETTINGS_OFFSET, m_achBytes.begin() + IP);
    }
    std::vector<uint8_t> vecIPConfig() const
    {
        return std::vector<uint8_t>(m_achBytes.begin() + IP, m_achBytes.begin() + IP + IP_CONFIG_SIZE);
    }

    uint32_t ulGetWord(size_t ulOffset) const
    {
        uint32_t ulWord = 0;
        std::memcpy(&ulWord, m_achBytes.data() + ulOffset, 4);
        return ulWord;
    }
    void vSetWord(size_t ulOffset, uint32_t ulWord) { std::memcpy(m_achBytes.data() + ulOffset, &ulWord, 4); }

    // u32 version 1, then every byte but 50 and 51. A version other than 1, or a record cut short, leaves it
    // unchanged.
    void vSerialise(CXPArchive& cArchive)
    {
        uint32_t ulVersion = 1;
        if (!cArchive.bSerialise(ulVersion) || ulVersion != 1)
            return;
        std::array<uint8_t, N> achBytes = m_achBytes;
        if (cArchive.bIsStoring())
        {
            cArchive.bWriteBytes(achBytes.data(), NAME_SIZE);
            cArchive.bWriteBytes(achBytes.data() + 52, N - 52);
            return;
        }
        if (cArchive.bReadBytes(achBytes.data(), NAME_SIZE) && cArchive.bReadBytes(achBytes.data() + 52, N - 52))
            m_achBytes = achBytes;
    }

    // vSerialise with the device's MAC, once it has one, in the record's place: the document keeps the MAC the
    // device is matched by even when the unit's record never arrived whole. Loading gives the record's MAC to the
    // device.
    void vSerialiseWithMAC(CXPArchive& cArchive, MACAddress& cDeviceMAC)
    {
        if (!cArchive.bIsStoring() || bIsMACZero(cDeviceMAC))
        {
            vSerialise(cArchive);
            if (cArchive.bIsLoading())
                cDeviceMAC = cGetMAC();
            return;
        }
        CWallPanelDeviceInfo cStored(*this);
        std::copy(cDeviceMAC.begin(), cDeviceMAC.end(), cStored.m_achBytes.begin() + MAC_OFFSET);
        cStored.vSerialise(cArchive);
    }

protected:
    std::array<uint8_t, N> m_achBytes{};
};
