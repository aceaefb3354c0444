// What the core asks of the editor for the buttons that move targets between the selected control and the lists
// of what the devices offer, and after a device left the document. A remote-file control takes any number of
// targets; the core refreshes the whole editor after each of these.
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"

#include <algorithm>

void CRemoteFileConfigPanel::vAddPresetToItem()
{
    if (auto* pcItem = dynamic_cast<CRemotePresetRecallItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vAddPreset(pcItem->m_vPresets);
}

void CRemoteFileConfigPanel::vRemovePresetFromItem()
{
    if (auto* pcItem = dynamic_cast<CRemotePresetRecallItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vRemovePreset(pcItem->m_vPresets);
}

void CRemoteFileConfigPanel::vAddGainToItem()
{
    if (auto* pcItem = dynamic_cast<CRemoteGainChangeItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vAddGain(pcItem->m_vGains);
}

void CRemoteFileConfigPanel::vRemoveGainFromItem()
{
    if (auto* pcItem = dynamic_cast<CRemoteGainChangeItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vRemoveGain(pcItem->m_vGains);
}

void CRemoteFileConfigPanel::vAddOutputToItem()
{
    if (auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vAddOutput(pcItem->m_vOutputs, pcItem->m_vStates);
}

void CRemoteFileConfigPanel::vRemoveOutputFromItem()
{
    if (auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vRemoveOutput(pcItem->m_vOutputs, pcItem->m_vStates);
}

void CRemoteFileConfigPanel::vAddStateToItem()
{
    if (auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vAddState(pcItem->m_vOutputs, pcItem->m_vStates);
}

void CRemoteFileConfigPanel::vRemoveStateFromItem()
{
    if (auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vRemoveState(pcItem->m_vOutputs, pcItem->m_vStates);
}

void CRemoteFileConfigPanel::vAddSourceToState()
{
    if (auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vAddSource(pcItem->m_vOutputs, pcItem->m_vStates);
}

void CRemoteFileConfigPanel::vRemoveSourceFromState()
{
    if (auto* pcItem = dynamic_cast<CRemoteSourceSelectItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vRemoveSource(pcItem->m_vOutputs, pcItem->m_vStates);
}

void CRemoteFileConfigPanel::vAddMeterToItem()
{
    if (auto* pcItem = dynamic_cast<CRemoteMetersItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vAddMeter(pcItem->m_vMeters);
}

void CRemoteFileConfigPanel::vRemoveMeterFromItem()
{
    if (auto* pcItem = dynamic_cast<CRemoteMetersItemData*>(pcGetSelectedItem()))
        m_cTargetLists.vRemoveMeter(pcItem->m_vMeters);
}

void CRemoteFileConfigPanel::vRemoveDeviceFromGainItems(const CDevice& cRemoved)
{
    // Only the gain controls: the other kinds keep such a target, and their lists show it as unavailable.
    for (const std::unique_ptr<CRemoteFileBasePage>& pcPage : m_pcCore->cGetRemoteFile().m_vPages)
        if (auto* pcBasic = dynamic_cast<CRemoteFileBasicPage*>(pcPage.get()))
            for (const std::unique_ptr<CRemoteControlItemData>& pcItem : pcBasic->m_vItems)
                if (auto* pcGains = dynamic_cast<CRemoteGainChangeItemData*>(pcItem.get()))
                    std::erase_if(
                        pcGains->m_vGains, [&](const CGainTarget& cTarget)
                        { return bIsMACZero(cTarget.m_cMAC) && cTarget.ulGetDeviceID() == cRemoved.m_ulDeviceID; });
}
