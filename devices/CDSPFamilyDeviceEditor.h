#pragma once

#include "core/CoreMessages.h"
#include "devices/CDSPFamilyDevice.h"

// The members of CDSPFamilyDevice that need the editor's class or the family's whole, for the one source of a family
// that instantiates its base.

template <class TDevice, class TPanel, class TInfo> TPanel& CDSPFamilyDevice<TDevice, TPanel, TInfo>::cGetPanel()
{
    return cBuildPanelOnce<TPanel>(m_pcControlPanel, static_cast<TDevice*>(this),
                                   [this](TPanel& cPanel)
                                   {
                                       cPanel.vSetSampleRate(m_cDeviceInfo.ulSampleRate);
                                       vReflectOnNewPanel(cPanel);
                                   });
}

template <class TDevice, class TPanel, class TInfo>
CBaseControlPanel* CDSPFamilyDevice<TDevice, TPanel, TInfo>::pcGetControlPanel()
{
    return &cGetPanel();
}

template <class TDevice, class TPanel, class TInfo>
CBaseControlPanel* CDSPFamilyDevice<TDevice, TPanel, TInfo>::pcGetBuiltPanel()
{
    return m_pcControlPanel.get();
}

template <class TDevice, class TPanel, class TInfo>
std::unique_ptr<CSnapshotEntry> CDSPFamilyDevice<TDevice, TPanel, TInfo>::pcCreateSnapshot()
{
    if constexpr (!TDevice::TAKES_SNAPSHOTS)
        return CDSPDevice::pcCreateSnapshot();
    else
    {
        const auto cSettings = static_cast<TDevice&>(*this).cCurrentSettings();
        return SettingsSetArchive::pcCreateSnapshot(m_ulDeviceID, cSettings.cImage, cSettings.cInfo, cSettings.fnInfo);
    }
}

template <class TDevice, class TPanel, class TInfo>
void CDSPFamilyDevice<TDevice, TPanel, TInfo>::vRecallSnapshot(const CSnapshotEntry& cEntry)
{
    if constexpr (TDevice::TAKES_SNAPSHOTS)
    {
        {
            // Read whole into a copy first, under the mutex the unit's reports take.
            CDeviceLock cLock(m_cMutex);
            const auto cSettings = static_cast<TDevice&>(*this).cCurrentSettings();
            auto cInfo = cSettings.cInfo;
            auto pcImage = std::make_unique<std::remove_reference_t<decltype(cSettings.cImage)>>(cSettings.cImage);
            if (!SettingsSetArchive::bReadSnapshot(cEntry, *pcImage, cInfo, cSettings.fnInfo))
                return;
            cSettings.cInfo = cInfo;
            cSettings.cImage = *pcImage;
            vEndOldSettings();
            vQueueSettingsSet(0);
            m_cDeviceInfo.ucCurrentPreset = 0;
        }
        vShowRecalledSnapshot();
    }
}

template <class TDevice, class TPanel, class TInfo>
void CDSPFamilyDevice<TDevice, TPanel, TInfo>::vShowRecalledSnapshot()
{
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}
