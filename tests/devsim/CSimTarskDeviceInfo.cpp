/*
 * Lays out the device-information record by appending its fields in order, so each field's offset
 * follows from the sizes of those before it.
 */
#include "devsim/CSimTarskDeviceInfo.h"

#include "devsim/CSimRecord.h"

#include <algorithm>

std::vector<uint8_t> CSimTarskDeviceInfo::achBytes() const
{
    std::vector<uint8_t> achOut(NAME_SIZE + 2, 0);
    std::copy_n(m_strName.begin(), std::min<size_t>(m_strName.size(), NAME_SIZE - 1), achOut.begin());
    achOut.insert(achOut.end(), m_aucMAC.begin(), m_aucMAC.end());
    // The MAC ends at offset 58; two zero bytes bring the words behind it to offset 60.
    achOut.insert(achOut.end(), 2, 0);
    CSimRecord::vAppendWord(achOut, m_ulFirmwareVersion);
    CSimRecord::vAppendWord(achOut, m_ulSampleRate);
    CSimRecord::vAppendWord(achOut, m_ulSampleRate);
    CSimRecord::vAppendWord(achOut, m_ulGlobalMute);
    CSimRecord::vAppendWord(achOut, m_ulLockWord);
    CSimRecord::vAppendWord(achOut, m_ulRestrictionFlags);
    achOut.push_back(0);
    achOut.push_back(m_ucAESSetup);
    achOut.push_back(64);
    achOut.push_back(m_ucCurrentPreset);
    achOut.insert(achOut.end(), m_aucModeBytes.begin(), m_aucModeBytes.end());
    achOut.push_back(m_ucIPMode);
    achOut.insert(achOut.end(), m_aucStaticIP.begin(), m_aucStaticIP.end());
    achOut.push_back(m_ucPrefixLength);
    // The fields end at offset 98, so this adds 34 zero bytes.
    achOut.resize(SIZE, 0);
    return achOut;
}
