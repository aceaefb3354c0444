/*
 * Lays out a Rav unit's device information as the fixed 84-byte record, field by field in wire
 * order, and packs a four-part firmware version into one decimal number.
 */
#include "devsim/CSimRavDeviceInfo.h"

#include "devsim/CSimRecord.h"

#include <algorithm>

std::vector<uint8_t> CSimRavDeviceInfo::achBytes() const
{
    // Two zeros pad the name to 52 bytes; with two more after the MAC, the words start at 60.
    std::vector<uint8_t> achOut(NAME_SIZE + 2, 0);
    std::copy_n(m_strName.begin(), std::min<size_t>(m_strName.size(), NAME_SIZE - 1), achOut.begin());
    achOut.insert(achOut.end(), m_aucMAC.begin(), m_aucMAC.end());
    achOut.insert(achOut.end(), 2, 0);
    CSimRecord::vAppendWord(achOut, m_ulFirmwareVersion);
    CSimRecord::vAppendWord(achOut, m_ulSampleRate);
    CSimRecord::vAppendWord(achOut, m_ulGlobalMute);
    CSimRecord::vAppendWord(achOut, static_cast<uint32_t>(m_usLockCode) | static_cast<uint32_t>(m_usLockMode) << 16);
    CSimRecord::vAppendWord(achOut, m_ulLockFlags);
    achOut.push_back(0);
    achOut.push_back(m_ucAESSetup);
    achOut.push_back(m_ucReserved82);
    achOut.push_back(m_ucCurrentPreset);
    return achOut;
}

uint32_t CSimRavDeviceInfo::ulPackFirmwareVersion(uint32_t ulA, uint32_t ulB, uint32_t ulC, uint32_t ulD)
{
    return ulA * 10000000 + ulB * 100000 + ulC * 1000 + ulD;
}
