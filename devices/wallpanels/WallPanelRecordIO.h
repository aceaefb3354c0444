#pragma once

#include "devices/wallpanels/WallPanelTargets.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The little-endian records in which wall-panel pages and panes travel to the panels and back: words, MACs,
// 60-byte names and target entries {MAC, type code, object code, channel, index[, state]}. Device ids never travel.
namespace WallPanelRecordIO
{
inline constexpr uint32_t NAME_SIZE = 60;
inline constexpr uint32_t PRESET_ENTRY = 10;
inline constexpr uint32_t GAIN_ENTRY = 26;
inline constexpr uint32_t SOURCE_ENTRY = 22;
inline constexpr uint32_t STATE_HEAD = NAME_SIZE + 4;
// The buffer a page or pane record is built in, and what the editors let one grow to.
inline constexpr uint32_t MAX_RECORD_SIZE = 1500;
inline constexpr uint32_t MAX_EDITED_SIZE = 1400;

class CWriter
{
public:
    void vWord(uint32_t ulWord)
    {
        for (uint32_t i = 0; i < 4; ++i)
            m_vecBytes.push_back(static_cast<uint8_t>(ulWord >> (8 * i)));
    }
    void vBytes(const uint8_t* pchBytes, size_t ulCount)
    {
        m_vecBytes.insert(m_vecBytes.end(), pchBytes, pchBytes + ulCount);
    }
    void vMAC(const MACAddress& cMAC) { vBytes(cMAC.data(), cMAC.size()); }
    // Cut to ulSize - 1 bytes and NUL-terminated in a field of ulSize bytes.
    void vText(const std::string& strText, size_t ulSize = NAME_SIZE)
    {
        const size_t ulStart = m_vecBytes.size();
        m_vecBytes.resize(ulStart + ulSize, 0);
        std::copy_n(strText.begin(), std::min(strText.size(), ulSize - 1),
                    m_vecBytes.begin() + static_cast<std::ptrdiff_t>(ulStart));
    }
    // MAC, type code, object code, channel, index and, with bState, the state.
    void vTarget(const CGainTarget& cTarget, bool bState)
    {
        vMAC(cTarget.m_cMAC);
        for (const int32_t lWord : {cTarget.m_lTypeCode, cTarget.m_lObjectCode, cTarget.m_lChannel, cTarget.m_lIndex})
            vWord(static_cast<uint32_t>(lWord));
        if (bState)
            vWord(static_cast<uint32_t>(cTarget.m_lState));
    }
    template <typename T> void vTargets(const std::vector<T>& vTargets, bool bState)
    {
        vWord(static_cast<uint32_t>(vTargets.size()));
        for (const T& tTarget : vTargets)
            vTarget(tTarget, bState);
    }
    void vPresets(const std::vector<CPresetTarget>& vPresets)
    {
        vWord(static_cast<uint32_t>(vPresets.size()));
        for (const CPresetTarget& cPreset : vPresets)
        {
            vMAC(cPreset.m_cMAC);
            vWord(cPreset.m_ulPreset);
        }
    }

    std::vector<uint8_t> m_vecBytes;
};

// A payload of one word.
inline std::vector<uint8_t> vecWord(uint32_t ulWord)
{
    CWriter cWriter;
    cWriter.vWord(ulWord);
    return cWriter.m_vecBytes;
}

// Every read checks what is left first; a failed read leaves its output as it was.
class CReader
{
public:
    CReader(const uint8_t* pchBytes, uint32_t ulLength) : m_pchBytes(pchBytes), m_ulLength(ulLength) {}

    bool bHas(uint64_t ulCount) const { return m_ulOffset + ulCount <= m_ulLength; }
    uint32_t ulOffset() const { return m_ulOffset; }
    bool bBytes(uint8_t* pchOut, uint32_t ulCount)
    {
        if (!bHas(ulCount))
            return false;
        std::memcpy(pchOut, m_pchBytes + m_ulOffset, ulCount);
        m_ulOffset += ulCount;
        return true;
    }
    bool bWord(uint32_t& ulWord)
    {
        uint8_t achWord[4];
        if (!bBytes(achWord, 4))
            return false;
        std::memcpy(&ulWord, achWord, 4);
        return true;
    }
    bool bWord(int32_t& lWord)
    {
        uint32_t ulWord = 0;
        if (!bWord(ulWord))
            return false;
        lWord = static_cast<int32_t>(ulWord);
        return true;
    }
    bool bMAC(MACAddress& cMAC) { return bBytes(cMAC.data(), static_cast<uint32_t>(cMAC.size())); }
    // A NUL-terminated text in a field of ulSize bytes.
    bool bText(std::string& strText, uint32_t ulSize = NAME_SIZE)
    {
        if (!bHas(ulSize))
            return false;
        const auto* pchText = reinterpret_cast<const char*>(m_pchBytes + m_ulOffset);
        strText.assign(pchText, strnlen(pchText, ulSize));
        m_ulOffset += ulSize;
        return true;
    }
    // A count whose entries of ulEntrySize bytes fit what is left.
    bool bCount(uint32_t& ulCount, uint32_t ulEntrySize)
    {
        return bWord(ulCount) && bHas(static_cast<uint64_t>(ulCount) * ulEntrySize);
    }
    bool bTarget(CGainTarget& cTarget, bool bState)
    {
        return bMAC(cTarget.m_cMAC) && bWord(cTarget.m_lTypeCode) && bWord(cTarget.m_lObjectCode) &&
               bWord(cTarget.m_lChannel) && bWord(cTarget.m_lIndex) && (!bState || bWord(cTarget.m_lState));
    }
    template <typename T> bool bTargets(std::vector<T>& vTargets, bool bState)
    {
        uint32_t ulCount = 0;
        if (!bCount(ulCount, bState ? GAIN_ENTRY : SOURCE_ENTRY))
            return false;
        vTargets.resize(ulCount);
        for (T& tTarget : vTargets)
            bTarget(tTarget, bState);
        return true;
    }
    bool bPresets(std::vector<CPresetTarget>& vPresets)
    {
        uint32_t ulCount = 0;
        if (!bCount(ulCount, PRESET_ENTRY))
            return false;
        vPresets.resize(ulCount);
        for (CPresetTarget& cPreset : vPresets)
        {
            bMAC(cPreset.m_cMAC);
            bWord(cPreset.m_ulPreset);
        }
        return true;
    }

private:
    const uint8_t* m_pchBytes;
    uint32_t m_ulLength;
    uint32_t m_ulOffset = 0;
};
} // namespace WallPanelRecordIO
