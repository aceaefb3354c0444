#pragma once

#include "core/CXPArchive.h"
#include "core/Identifiers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

// The device information a wall panel reports, kept as the bytes it sent: a 50-byte name, two unused bytes, the
// MAC at 52, the firmware version at 60 and the lock word at 76 (low 16 bits the PIN, 0 when unlocked; high 16
// bits the lock mode), then the family's own fields.
template <size_t N> class CWallPanelDeviceInfo
{
public:
    static constexpr size_t SIZE = N;
    static constexpr size_t NAME_SIZE = 50;

    // Every byte but 50 and 51, which the panel does not use.
    CWallPanelDeviceInfo& operator=(const CWallPanelDeviceInfo& cOther)
    {
        std::copy_n(cOther.m_achBytes.begin(), NAME_SIZE, m_achBytes.begin());
        std::copy(cOther.m_achBytes.begin() + 52, cOther.m_achBytes.end(), m_achBytes.begin() + 52);
        return *this;
    }
    CWallPanelDeviceInfo() = default;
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
        std::copy_n(m_achBytes.begin() + 52, cMAC.size(), cMAC.begin());
        return cMAC;
    }
    uint32_t ulGetFirmwareVersion() const { return ulGetWord(60); }
    void vSetFirmwareVersion(uint32_t ulVersion) { vSetWord(60, ulVersion); }
    uint32_t ulGetLockWord() const { return ulGetWord(76); }
    void vSetLockWord(uint32_t ulWord) { vSetWord(76, ulWord); }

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
        std::copy(cDeviceMAC.begin(), cDeviceMAC.end(), cStored.m_achBytes.begin() + 52);
        cStored.vSerialise(cArchive);
    }

protected:
    std::array<uint8_t, N> m_achBytes{};
};
