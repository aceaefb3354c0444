#pragma once

#include "devices/wallpanels/WallPanelItemKinds.h"
#include "devices/wallpanels/WallPanelRecordIO.h"

#include <cstring>

// The parts of a page or pane record that both panels lay out alike, over the panel's item class TBase.
namespace WallPanelRecordIO
{
// The length a record's first word gives; 0 when there is no such word or it runs past the ulLength bytes.
inline uint32_t ulRecordLength(const uint8_t* pchRecord, uint32_t ulLength)
{
    uint32_t ulRecordLength = 0;
    if (ulLength >= 4)
        std::memcpy(&ulRecordLength, pchRecord, 4);
    return ulRecordLength <= ulLength ? ulRecordLength : 0;
}

// The head a page or pane record starts with: its length word (vecFinishRecord fills it in), the slot and the
// item's kind.
inline void vWriteRecordHead(CWriter& cWriter, uint32_t ulSlot, uint32_t ulKind)
{
    for (const uint32_t ulWord : {0u, ulSlot, ulKind})
        cWriter.vWord(ulWord);
}

// Reads a record's head up to the item's kind; false when the record is cut short.
inline bool bReadRecordHead(CReader& cReader, uint32_t& ulKind)
{
    uint32_t ulSkipped = 0;
    return cReader.bWord(ulSkipped) && cReader.bWord(ulSkipped) && cReader.bWord(ulKind);
}

// The record built so far with its length in its first word; empty when it is longer than ulMaxSize.
inline std::vector<uint8_t> vecFinishRecord(CWriter& cWriter, uint32_t ulMaxSize)
{
    std::vector<uint8_t>& vecBytes = cWriter.m_vecBytes;
    const auto ulLength = static_cast<uint32_t>(vecBytes.size());
    if (ulLength > ulMaxSize)
        return {};
    std::memcpy(vecBytes.data(), &ulLength, 4);
    return std::move(vecBytes);
}

// Where the panels' records of a gain change differ: which end of the range comes first, and whether a record
// that goes on after the targets must hold the display offset and the flags whole (else they are read only when
// it holds both, and what it holds short of them is passed over).
struct CGainChangeLayout
{
    bool m_bMaximumFirst = false;
    bool m_bTailWhole = false;
};

// The item's fields after its name, for the four kinds every panel has. False, writing nothing, for another kind.
template <class TBase> bool bWriteSharedKind(CWriter& cWriter, const TBase& cItem, const CGainChangeLayout& cLayout)
{
    if (const auto* pcPresets = dynamic_cast<const CPresetRecallItem<TBase>*>(&cItem))
        cWriter.vPresets(pcPresets->m_vPresets);
    else if (const auto* pcGains = dynamic_cast<const CGainChangeItem<TBase>*>(&cItem))
    {
        const CGainChangeSettings& cSettings = pcGains->m_cSettings;
        const int32_t lFirst = cLayout.m_bMaximumFirst ? cSettings.m_lMaximum : cSettings.m_lMinimum;
        const int32_t lSecond = cLayout.m_bMaximumFirst ? cSettings.m_lMinimum : cSettings.m_lMaximum;
        for (const int32_t lWord : {lFirst, lSecond, cSettings.m_lIncrement})
            cWriter.vWord(static_cast<uint32_t>(lWord));
        cWriter.vTargets(pcGains->m_vGains, true);
        cWriter.vWord(static_cast<uint32_t>(cSettings.m_lDisplayOffset));
        cWriter.vWord(static_cast<uint32_t>(cSettings.m_lFlags));
    }
    else if (const auto* pcMutes = dynamic_cast<const CRoutingChangeItem<TBase>*>(&cItem))
        cWriter.vTargets(pcMutes->m_vMutes, true);
    else if (const auto* pcSource = dynamic_cast<const CSourceSelectItem<TBase>*>(&cItem))
    {
        cWriter.vTargets(pcSource->m_vOutputs, false);
        cWriter.vWord(static_cast<uint32_t>(pcSource->m_vStates.size()));
        for (const CSourceListEntry& cState : pcSource->m_vStates)
        {
            cWriter.vText(cState.m_strName);
            cWriter.vTargets(cState.m_vGains, false);
        }
    }
    else
        return false;
    return true;
}

// Reads the item's fields after its name, for the four kinds every panel has, from a record of ulRecordLength
// bytes; an older record without the gain change's display offset and flags leaves them 0. False when the record
// is cut short, or for another kind.
template <class TBase>
bool bReadSharedKind(CReader& cReader, TBase& cItem, uint32_t ulRecordLength, const CGainChangeLayout& cLayout)
{
    if (auto* pcPresets = dynamic_cast<CPresetRecallItem<TBase>*>(&cItem))
        return cReader.bPresets(pcPresets->m_vPresets);
    if (auto* pcGains = dynamic_cast<CGainChangeItem<TBase>*>(&cItem))
    {
        CGainChangeSettings& cSettings = pcGains->m_cSettings;
        int32_t& lFirst = cLayout.m_bMaximumFirst ? cSettings.m_lMaximum : cSettings.m_lMinimum;
        int32_t& lSecond = cLayout.m_bMaximumFirst ? cSettings.m_lMinimum : cSettings.m_lMaximum;
        if (!cReader.bWord(lFirst) || !cReader.bWord(lSecond) || !cReader.bWord(cSettings.m_lIncrement) ||
            !cReader.bTargets(pcGains->m_vGains, true))
            return false;
        cSettings.m_lDisplayOffset = 0;
        cSettings.m_lFlags = 0;
        if (cLayout.m_bTailWhole && ulRecordLength > cReader.ulOffset())
            return cReader.bWord(cSettings.m_lDisplayOffset) && cReader.bWord(cSettings.m_lFlags);
        if (!cLayout.m_bTailWhole && ulRecordLength >= cReader.ulOffset() + 8)
        {
            cReader.bWord(cSettings.m_lDisplayOffset);
            cReader.bWord(cSettings.m_lFlags);
        }
        return true;
    }
    if (auto* pcMutes = dynamic_cast<CRoutingChangeItem<TBase>*>(&cItem))
        return cReader.bTargets(pcMutes->m_vMutes, true);
    auto* pcSource = dynamic_cast<CSourceSelectItem<TBase>*>(&cItem);
    uint32_t ulStates = 0;
    if (pcSource == nullptr || !cReader.bTargets(pcSource->m_vOutputs, false) || !cReader.bCount(ulStates, STATE_HEAD))
        return false;
    pcSource->m_vStates.resize(ulStates);
    for (CSourceListEntry& cState : pcSource->m_vStates)
        if (!cReader.bText(cState.m_strName) || !cReader.bTargets(cState.m_vGains, false))
            return false;
    return true;
}

// The record's size as the editor counts it against its limit, for the four kinds every panel has; 0 for another.
template <class TBase> uint32_t ulSharedKindSize(const TBase& cItem)
{
    if (const auto* pcPresets = dynamic_cast<const CPresetRecallItem<TBase>*>(&cItem))
        return 80 + PRESET_ENTRY * static_cast<uint32_t>(pcPresets->m_vPresets.size());
    if (const auto* pcGains = dynamic_cast<const CGainChangeItem<TBase>*>(&cItem))
        return 100 + GAIN_ENTRY * static_cast<uint32_t>(pcGains->m_vGains.size());
    if (const auto* pcMutes = dynamic_cast<const CRoutingChangeItem<TBase>*>(&cItem))
        return 80 + GAIN_ENTRY * static_cast<uint32_t>(pcMutes->m_vMutes.size());
    const auto* pcSource = dynamic_cast<const CSourceSelectItem<TBase>*>(&cItem);
    if (pcSource == nullptr)
        return 0;
    uint32_t ulSize = 80 + SOURCE_ENTRY * static_cast<uint32_t>(pcSource->m_vOutputs.size()) + 4;
    for (const CSourceListEntry& cState : pcSource->m_vStates)
        ulSize += STATE_HEAD + SOURCE_ENTRY * static_cast<uint32_t>(cState.m_vGains.size());
    return ulSize;
}
} // namespace WallPanelRecordIO
