/*
 * Serialises a unit's identity and state into a fixed record by appending the fields in wire
 * order, and decides which type codes count as such a unit.
 */
#include "devsim/CSimMokDeviceInfo.h"

#include "devsim/CSimRecord.h"

#include <algorithm>

bool CSimMokDeviceInfo::bIsMokType(uint32_t ulTypeCode)
{
    return ulTypeCode == 235 || ulTypeCode == 240 || ulTypeCode == 241 || (ulTypeCode >= 301 && ulTypeCode <= 306) ||
           (ulTypeCode >= 311 && ulTypeCode <= 318) || (ulTypeCode >= 320 && ulTypeCode <= 322);
}

std::vector<uint8_t> CSimMokDeviceInfo::achBytes() const
{
    // The append order fixes the offsets: 52 bytes of name and padding, 8 of MAC and padding, then
    // five words from byte 60, so the lock word lands at 72 and the last four bytes end the record
    // at 84.
    std::vector<uint8_t> achOut(NAME_SIZE + 2, 0);
    std::copy_n(m_strName.begin(), std::min<size_t>(m_strName.size(), NAME_SIZE - 1), achOut.begin());
    achOut.insert(achOut.end(), m_aucMAC.begin(), m_aucMAC.end());
    achOut.insert(achOut.end(), 2, 0);
    CSimRecord::vAppendWord(achOut, m_ulFirmwareVersion);
    CSimRecord::vAppendWord(achOut, m_ulSampleRate);
    CSimRecord::vAppendWord(achOut, m_ulGlobalMute);
    CSimRecord::vAppendWord(achOut, m_usLockCode | (uint32_t{m_usLockMode} << 16));
    CSimRecord::vAppendWord(achOut, m_ulRestrictionFlags);
    achOut.push_back(0);
    achOut.push_back(m_ucAESSetup);
    achOut.push_back(64);
    achOut.push_back(m_ucCurrentPreset);
    return achOut;
}
