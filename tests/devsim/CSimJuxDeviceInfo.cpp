/*
 * Lays the device information out as a fixed-size little-endian byte record, appending the fields
 * in order so that each one's offset follows from the sizes before it.
 */
#include "devsim/CSimJuxDeviceInfo.h"

#include "devsim/CSimRecord.h"

#include <algorithm>

std::vector<uint8_t> CSimJuxDeviceInfo::achBytes() const
{
    std::vector<uint8_t> achOut(NAME_SIZE + 2, 0);
    std::copy_n(m_strName.begin(), std::min<size_t>(m_strName.size(), NAME_SIZE - 1), achOut.begin());
    achOut.insert(achOut.end(), m_aucMAC.begin(), m_aucMAC.end());
    // Two zero bytes bring the length from 58 to 60, so the words that follow start on a multiple
    // of four.
    achOut.insert(achOut.end(), 2, 0);
    for (const uint32_t ulWord :
         {m_ulFirmwareVersion, m_ulSampleRate, m_ulSampleRate, m_ulGlobalMute, m_ulLockWord, m_ulRestrictionFlags})
        CSimRecord::vAppendWord(achOut, ulWord);
    achOut.insert(achOut.end(), {0, m_ucDanteFailover, 64, m_ucCurrentPreset});
    for (const uint32_t ulWord : m_aulNetworkOutConfig)
        CSimRecord::vAppendWord(achOut, ulWord);
    achOut.insert(achOut.end(), m_aucModeBytes.begin(), m_aucModeBytes.end());
    achOut.push_back(m_ucIPMode);
    achOut.insert(achOut.end(), m_aucIPAddress.begin(), m_aucIPAddress.end());
    achOut.push_back(m_ucPrefixLength);
    // 130 bytes are filled by here; two zeros complete the 132.
    achOut.resize(SIZE, 0);
    return achOut;
}
