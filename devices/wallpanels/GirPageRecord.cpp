#include "devices/wallpanels/GirPageRecord.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t PRESET_ENTRY = 10;
constexpr uint32_t GAIN_ENTRY = 26;
constexpr uint32_t SOURCE_ENTRY = 22;
constexpr uint32_t STATE_HEAD = GirPageRecord::NAME_SIZE + 4;

class CWriter
{
public:
    void vWord(uint32_t ulWord)
    {
        for (uint32_t i = 0; i < 4; ++i)
            m_vecBytes.push_back(static_cast<uint8_t>(ulWord >> (8 * i)));
    }
    void vMAC(const MACAddress& cMAC) { m_vecBytes.insert(m_vecBytes.end(), cMAC.begin(), cMAC.end()); }
    // Cut to 59 bytes and NUL-terminated in a 60-byte field.
    void vName(const std::string& strName)
    {
        const size_t ulStart = m_vecBytes.size();
        m_vecBytes.resize(ulStart + GirPageRecord::NAME_SIZE, 0);
        std::copy_n(strName.begin(), std::min<size_t>(strName.size(), GirPageRecord::NAME_SIZE - 1),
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

    std::vector<uint8_t> m_vecBytes;
};

class CReader
{
public:
    CReader(const uint8_t* pchBytes, uint32_t ulLength) : m_pchBytes(pchBytes), m_ulLength(ulLength) {}

    bool bHas(uint64_t ulCount) const { return m_ulOffset + ulCount <= m_ulLength; }
    uint32_t ulOffset() const { return m_ulOffset; }
    bool bWord(uint32_t& ulWord)
    {
        if (!bHas(4))
            return false;
        std::memcpy(&ulWord, m_pchBytes + m_ulOffset, 4);
        m_ulOffset += 4;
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
    bool bMAC(MACAddress& cMAC)
    {
        if (!bHas(cMAC.size()))
            return false;
        std::copy_n(m_pchBytes + m_ulOffset, cMAC.size(), cMAC.begin());
        m_ulOffset += static_cast<uint32_t>(cMAC.size());
        return true;
    }
    bool bName(std::string& strName)
    {
        if (!bHas(GirPageRecord::NAME_SIZE))
            return false;
        const auto* pchName = reinterpret_cast<const char*>(m_pchBytes + m_ulOffset);
        strName.assign(pchName, strnlen(pchName, GirPageRecord::NAME_SIZE));
        m_ulOffset += GirPageRecord::NAME_SIZE;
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

private:
    const uint8_t* m_pchBytes;
    uint32_t m_ulLength;
    uint32_t m_ulOffset = 0;
};

bool bReadBody(CReader& cReader, CGirItemData& cPage, uint32_t ulRecordLength)
{
    if (auto* pcPresets = dynamic_cast<CGirPresetRecallItemData*>(&cPage))
    {
        uint32_t ulCount = 0;
        if (!cReader.bCount(ulCount, PRESET_ENTRY))
            return false;
        pcPresets->m_vPresets.resize(ulCount);
        for (CPresetTarget& cPreset : pcPresets->m_vPresets)
        {
            cReader.bMAC(cPreset.m_cMAC);
            cReader.bWord(cPreset.m_ulPreset);
        }
        return true;
    }
    if (auto* pcGains = dynamic_cast<CGirGainChangeItemData*>(&cPage))
    {
        CGainChangeSettings& cSettings = pcGains->m_cSettings;
        if (!cReader.bWord(cSettings.m_lMinimum) || !cReader.bWord(cSettings.m_lMaximum) ||
            !cReader.bWord(cSettings.m_lIncrement) || !cReader.bTargets(pcGains->m_vGains, true))
            return false;
        cSettings.m_lDisplayOffset = 0;
        cSettings.m_lFlags = 0;
        // Older panels end the record after the targets.
        if (ulRecordLength > cReader.ulOffset())
            return cReader.bWord(cSettings.m_lDisplayOffset) && cReader.bWord(cSettings.m_lFlags);
        return true;
    }
    if (auto* pcMutes = dynamic_cast<CGirRoutingChangeItemData*>(&cPage))
        return cReader.bTargets(pcMutes->m_vMutes, true);
    auto& cSource = dynamic_cast<CGirSourceSelectItemData&>(cPage);
    uint32_t ulStates = 0;
    if (!cReader.bTargets(cSource.m_vOutputs, false) || !cReader.bCount(ulStates, STATE_HEAD))
        return false;
    cSource.m_vStates.resize(ulStates);
    for (CSourceListEntry& cState : cSource.m_vStates)
        if (!cReader.bName(cState.m_strName) || !cReader.bTargets(cState.m_vGains, false))
            return false;
    return true;
}
} // namespace

namespace GirPageRecord
{
std::vector<uint8_t> vecBuild(const CGirItemData& cPage, uint32_t ulSlot)
{
    CWriter cWriter;
    cWriter.vWord(0);
    cWriter.vWord(ulSlot);
    cWriter.vWord(cPage.ulGetItemType());
    cWriter.vName(cPage.m_strName);
    if (const auto* pcPresets = dynamic_cast<const CGirPresetRecallItemData*>(&cPage))
    {
        cWriter.vWord(static_cast<uint32_t>(pcPresets->m_vPresets.size()));
        for (const CPresetTarget& cPreset : pcPresets->m_vPresets)
        {
            cWriter.vMAC(cPreset.m_cMAC);
            cWriter.vWord(cPreset.m_ulPreset);
        }
    }
    else if (const auto* pcGains = dynamic_cast<const CGirGainChangeItemData*>(&cPage))
    {
        const CGainChangeSettings& cSettings = pcGains->m_cSettings;
        for (const int32_t lWord : {cSettings.m_lMinimum, cSettings.m_lMaximum, cSettings.m_lIncrement})
            cWriter.vWord(static_cast<uint32_t>(lWord));
        cWriter.vWord(static_cast<uint32_t>(pcGains->m_vGains.size()));
        for (const CGainTarget& cGain : pcGains->m_vGains)
            cWriter.vTarget(cGain, true);
        cWriter.vWord(static_cast<uint32_t>(cSettings.m_lDisplayOffset));
        cWriter.vWord(static_cast<uint32_t>(cSettings.m_lFlags));
    }
    else if (const auto* pcMutes = dynamic_cast<const CGirRoutingChangeItemData*>(&cPage))
    {
        cWriter.vWord(static_cast<uint32_t>(pcMutes->m_vMutes.size()));
        for (const CMuteTarget& cMute : pcMutes->m_vMutes)
            cWriter.vTarget(cMute, true);
    }
    else
    {
        const auto& cSource = dynamic_cast<const CGirSourceSelectItemData&>(cPage);
        cWriter.vWord(static_cast<uint32_t>(cSource.m_vOutputs.size()));
        for (const CGainTarget& cOutput : cSource.m_vOutputs)
            cWriter.vTarget(cOutput, false);
        cWriter.vWord(static_cast<uint32_t>(cSource.m_vStates.size()));
        for (const CSourceListEntry& cState : cSource.m_vStates)
        {
            cWriter.vName(cState.m_strName);
            cWriter.vWord(static_cast<uint32_t>(cState.m_vGains.size()));
            for (const CGainTarget& cGain : cState.m_vGains)
                cWriter.vTarget(cGain, false);
        }
    }
    std::vector<uint8_t>& vecBytes = cWriter.m_vecBytes;
    const auto ulRecordLength = static_cast<uint32_t>(vecBytes.size());
    if (ulRecordLength > MAX_RECORD_SIZE)
        return {};
    std::memcpy(vecBytes.data(), &ulRecordLength, 4);
    vecBytes.resize(vecBytes.size() + 4, 0);
    return vecBytes;
}

uint32_t ulGetMessageSize(const CGirItemData* pcPage)
{
    if (pcPage == nullptr)
        return 0;
    if (const auto* pcPresets = dynamic_cast<const CGirPresetRecallItemData*>(pcPage))
        return 80 + PRESET_ENTRY * static_cast<uint32_t>(pcPresets->m_vPresets.size());
    if (const auto* pcGains = dynamic_cast<const CGirGainChangeItemData*>(pcPage))
        return 100 + GAIN_ENTRY * static_cast<uint32_t>(pcGains->m_vGains.size());
    if (const auto* pcMutes = dynamic_cast<const CGirRoutingChangeItemData*>(pcPage))
        return 80 + GAIN_ENTRY * static_cast<uint32_t>(pcMutes->m_vMutes.size());
    const auto& cSource = dynamic_cast<const CGirSourceSelectItemData&>(*pcPage);
    uint32_t ulSize = 80 + SOURCE_ENTRY * static_cast<uint32_t>(cSource.m_vOutputs.size()) + 4;
    for (const CSourceListEntry& cState : cSource.m_vStates)
        ulSize += STATE_HEAD + SOURCE_ENTRY * static_cast<uint32_t>(cState.m_vGains.size());
    return ulSize;
}

std::unique_ptr<CGirItemData> pcRead(const uint8_t* pchRecord, uint32_t ulLength)
{
    uint32_t ulRecordLength = 0;
    if (ulLength < 4)
        return nullptr;
    std::memcpy(&ulRecordLength, pchRecord, 4);
    if (ulRecordLength > ulLength)
        return nullptr;
    CReader cReader(pchRecord, ulRecordLength);
    uint32_t ulSkipped = 0;
    uint32_t ulKind = 0;
    if (!cReader.bWord(ulSkipped) || !cReader.bWord(ulSkipped) || !cReader.bWord(ulKind))
        return nullptr;
    std::unique_ptr<CGirItemData> pcPage = pcCreateGirItem(ulKind);
    if (pcPage == nullptr || !cReader.bName(pcPage->m_strName) || !bReadBody(cReader, *pcPage, ulRecordLength))
        return nullptr;
    return pcPage;
}
} // namespace GirPageRecord
