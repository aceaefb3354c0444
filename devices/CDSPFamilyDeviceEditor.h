/*
 * Builds a family's editor on demand, reads its lock state and takes or recalls snapshots of its
 * settings. The bodies cast to TDevice, call its static members or destroy the TPanel, so both
 * classes must be complete where the base is instantiated. A recall reads the entry into copies,
 * makes them current and queues them to the unit under the device mutex, then refreshes the editor
 * after releasing it.
 */
#pragma once

#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "devices/CDSPFamilyDevice.h"

// The members of CDSPFamilyDevice that need the editor's class or the family's whole, for the one source of a family
// that instantiates its base.

template <class TDevice, class TPanel, class TInfo, class TSettings>
CDSPFamilyDevice<TDevice, TPanel, TInfo, TSettings>::~CDSPFamilyDevice() = default;

template <class TDevice, class TPanel, class TInfo, class TSettings>
TPanel& CDSPFamilyDevice<TDevice, TPanel, TInfo, TSettings>::cGetPanel()
{
    return cBuildPanelOnce<TPanel>(m_pcControlPanel, static_cast<TDevice*>(this),
                                   [this](TPanel& cPanel)
                                   {
                                       // The sample rate is set first, so a family's
                                       // vReflectOnNewPanel works on an editor that already has
                                       // it.
                                       cPanel.vSetSampleRate(m_cDeviceInfo.ulSampleRate);
                                       vReflectOnNewPanel(cPanel);
                                   });
}

template <class TDevice, class TPanel, class TInfo, class TSettings>
CModelChannels CDSPFamilyDevice<TDevice, TPanel, TInfo, TSettings>::cModelChannels() const
{
    return TDevice::cModelChannelsOf(m_ulDeviceType);
}

template <class TDevice, class TPanel, class TInfo, class TSettings>
bool CDSPFamilyDevice<TDevice, TPanel, TInfo, TSettings>::bIsLocked()
{
    // Only the PIN bits decide: the restricted-panel bit without a PIN does not lock the unit.
    return (ulGetLockWord() & LOCK_WORD_PIN_MASK) != 0;
}

template <class TDevice, class TPanel, class TInfo, class TSettings>
bool CDSPFamilyDevice<TDevice, TPanel, TInfo, TSettings>::bIsRestricted(uint32_t ulFlags) const
{
    // The word is read once, so both tests judge the same state. A ulFlags of 0 is never
    // restricted.
    const uint32_t ulLockWord = ulGetLockWord();
    return (ulLockWord & LOCK_WORD_PIN_MASK) != 0 && (ulLockWord & LOCK_WORD_RESTRICTED_CONTROL_PANEL) != 0 &&
           (ulGetRestrictionFlags() & ulFlags) != 0;
}

template <class TDevice, class TPanel, class TInfo, class TSettings>
CBaseControlPanel* CDSPFamilyDevice<TDevice, TPanel, TInfo, TSettings>::pcGetControlPanel()
{
    // Builds the editor if there is none, unlike pcGetBuiltPanel, so a caller that merely wants to
    // update an open editor should use that one.
    return &cGetPanel();
}

template <class TDevice, class TPanel, class TInfo, class TSettings>
CBaseControlPanel* CDSPFamilyDevice<TDevice, TPanel, TInfo, TSettings>::pcGetBuiltPanel()
{
    return m_pcControlPanel.get();
}

template <class TDevice, class TPanel, class TInfo, class TSettings>
std::unique_ptr<CSnapshotEntry> CDSPFamilyDevice<TDevice, TPanel, TInfo, TSettings>::pcCreateSnapshot()
{
    // The branch not taken is not instantiated, so a family without snapshots needs no archive
    // support for its settings.
    if constexpr (!TDevice::TAKES_SNAPSHOTS)
        return CDSPDevice::pcCreateSnapshot();
    else
        return SettingsSetArchive::pcCreateSnapshot(m_ulDeviceID, m_cProcObjs, m_cMemoryInfo,
                                                    TSettings::fnSerialiseInfo);
}

template <class TDevice, class TPanel, class TInfo, class TSettings>
void CDSPFamilyDevice<TDevice, TPanel, TInfo, TSettings>::vRecallSnapshot(const CSnapshotEntry& cEntry)
{
    if constexpr (TDevice::TAKES_SNAPSHOTS)
    {
        {
            // Read whole into a copy first, under the mutex the unit's reports take.
            CDeviceLock cLock(m_cMutex);
            auto cInfo = m_cMemoryInfo;
            auto pcImage = std::make_unique<typename TSettings::Image>(m_cProcObjs);
            // A failed read may leave the copies half filled, but they are dropped here while the
            // current settings stay untouched.
            if (!SettingsSetArchive::bReadSnapshot(cEntry, *pcImage, cInfo, TSettings::fnSerialiseInfo))
                return;
            m_cMemoryInfo = cInfo;
            m_cProcObjs = *pcImage;
            vEndOldSettings();
            // Queued only after the new settings are in place and the old ones ended. The 0 set
            // below means no current preset, since vTakeRecalledPreset stores the number plus one:
            // preset 4 as 5.
            vQueueSettingsSet(0);
            m_cDeviceInfo.ucCurrentPreset = 0;
        }
        // Outside the inner block, because the editor refresh must run with the device mutex
        // released.
        vShowRecalledSnapshot();
    }
}

template <class TDevice, class TPanel, class TInfo, class TSettings>
void CDSPFamilyDevice<TDevice, TPanel, TInfo, TSettings>::vShowRecalledSnapshot()
{
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}
