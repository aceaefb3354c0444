#include "devices/wallpanels/GirPageRecord.h"

#include "devices/wallpanels/WallPanelRecordIO.h"

#include <algorithm>
#include <cstring>

namespace
{
using WallPanelRecordIO::CReader;
using WallPanelRecordIO::CWriter;
using WallPanelRecordIO::GAIN_ENTRY;
using WallPanelRecordIO::PRESET_ENTRY;
using WallPanelRecordIO::SOURCE_ENTRY;
using WallPanelRecordIO::STATE_HEAD;

bool bReadPageBody(CReader& cReader, CGirItemData& cPage, uint32_t ulRecordLength)
{
    if (auto* pcPresets = dynamic_cast<CGirPresetRecallItemData*>(&cPage))
        return cReader.bPresets(pcPresets->m_vPresets);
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
        if (!cReader.bText(cState.m_strName) || !cReader.bTargets(cState.m_vGains, false))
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
    cWriter.vText(cPage.m_strName);
    if (const auto* pcPresets = dynamic_cast<const CGirPresetRecallItemData*>(&cPage))
        cWriter.vPresets(pcPresets->m_vPresets);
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
            cWriter.vText(cState.m_strName);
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
    if (pcPage == nullptr || !cReader.bText(pcPage->m_strName) || !bReadPageBody(cReader, *pcPage, ulRecordLength))
        return nullptr;
    return pcPage;
}
} // namespace GirPageRecord
