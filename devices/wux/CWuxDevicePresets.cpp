// The stored presets of a Wux device as its Presets page drives them through the shared commands: the store, recall,
// deletion, name and recall options of a preset, the reset of the current settings, and the modified mark of the
// current preset. The mutes a recall sends through the links run once the device is let go.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/RunAfterRelease.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t STORE_TIMEOUT_MS = 200;
constexpr uint32_t STORE_SELECTED_TIMEOUT_MS = 500;
constexpr uint32_t DELETE_TIMEOUT_MS = 100;
constexpr uint32_t RECALL_TIMEOUT_MS = 2000;
constexpr uint32_t PRESET_TIMEOUT_MS = 30;
// STORE_PRESET carries the name and the first 121 bytes of the channel names in a 185-byte body.
constexpr uint32_t STORE_BODY_BYTES = 185;
constexpr uint32_t STORE_NAMES_BYTES = 121;
// Recall option boxes: 0 to 3 set their flag bit when unticked, box 4 when ticked.
constexpr uint32_t LAST_INVERTED_OPTION = 3;
constexpr uint32_t TICKED_OPTION = 4;
constexpr uint8_t PRESET_MODIFIED = 0x80;
constexpr int32_t OBJECT_EQ_BAND = 3;
constexpr int32_t PARAMETER_BYPASS = 5;

std::vector<uint8_t> vecWords(std::initializer_list<uint32_t> cWords)
{
    std::vector<uint8_t> vecBytes;
    for (const uint32_t ulWord : cWords)
        for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
            vecBytes.push_back(static_cast<uint8_t>(ulWord >> (8 * ulByte)));
    return vecBytes;
}

// What a recall takes alike of an input and of an output: its gain, delay and EQ, and the gains and source
// selections of its first ulRoutes mixer routes.
template <class TChannel> void vRecallChannelCommon(TChannel& cTo, const TChannel& cFrom, uint32_t ulRoutes)
{
    cTo.m_cGain = cFrom.m_cGain;
    cTo.m_cDelay = cFrom.m_cDelay;
    cTo.m_acEQ = cFrom.m_acEQ;
    for (uint32_t ulRoute = 0; ulRoute < ulRoutes; ++ulRoute)
    {
        cTo.m_acMixerGain[ulRoute] = cFrom.m_acMixerGain[ulRoute];
        cTo.m_acSourceSelect[ulRoute] = cFrom.m_acSourceSelect[ulRoute];
    }
}
} // namespace

uint32_t CWuxDevice::ulSetPresetRecallFlag(uint32_t ulPreset, uint32_t ulOption, bool bTicked)
{
    uint32_t& ulFlags = m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
    if (m_abPresetPresent[ulPreset] != 0 && ulOption <= TICKED_OPTION)
    {
        const uint32_t ulBit = 1u << ulOption;
        const bool bSet = ulOption <= LAST_INVERTED_OPTION ? !bTicked : bTicked;
        ulFlags = bSet ? ulFlags | ulBit : ulFlags & ~ulBit;
    }
    return ulFlags;
}

void CWuxDevice::vRenamePreset(uint32_t ulPreset, const std::string& strName)
{
    char* pchName = m_acPresetMemoryInfo[ulPreset].ucName;
    std::memset(pchName, 0, WuxDeviceMemoryInfo::NAME_BYTES);
    std::memcpy(pchName, strName.data(), ulUtf8PrefixLength(strName, WuxDeviceMemoryInfo::NAME_BYTES - 1));
    std::vector<uint8_t> vecPayload = vecWords({ulPreset, WuxDeviceMemoryInfo::NAME_BYTES});
    vecPayload.insert(vecPayload.end(), pchName, pchName + WuxDeviceMemoryInfo::NAME_BYTES);
    vQueueDeviceMessage(SET_PRESET_NAME, vecPayload, PRESET_TIMEOUT_MS, false);
    if ((m_cDeviceInfo.ucCurrentPreset & WuxDeviceInfo::CURRENT_PRESET_NUMBER) == ulPreset + 1)
        vShowCurrentPresetName();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
}

void CWuxDevice::vShowCurrentPresetName()
{
    const CControlMessage cName = cGetParameter(CControlMessage(CControlBinding(
        static_cast<int32_t>(m_ulDeviceID), DEVICE_LEVEL_CHANNEL, 0, WuxCodes::COMMAND_CURRENT_PRESET_NAME, 0, 0)));
    std::vector<CXPRect> vecRects;
    m_pcCore->vUpdateOpenPanelsForParameter(cName, vecRects, nullptr);
}

void CWuxDevice::vCopyPresetChannels(uint32_t ulPreset, uint32_t ulFlags, uint32_t ulRoutes)
{
    const WuxProcObjs& cPreset = cGetImage(ulPreset + 1);
    if ((ulFlags & RECALL_LEAVES_INPUTS) == 0)
        for (uint32_t ulInput = 0; ulInput < WuxProcObjs::NUM_INPUTS; ++ulInput)
        {
            const WuxInputProcObjs& cFrom = cPreset.m_acInputs[ulInput];
            WuxInputProcObjs& cTo = m_cProcObjs.m_acInputs[ulInput];
            vRecallChannelCommon(cTo, cFrom, ulRoutes);
            cTo.m_cFilter = cFrom.m_cFilter;
            cTo.m_cCompressor = cFrom.m_cCompressor;
            cTo.m_acDEQ = cFrom.m_acDEQ;
        }
    if ((ulFlags & RECALL_LEAVES_OUTPUTS) == 0)
        for (uint32_t ulOutput = 0; ulOutput < WuxProcObjs::NUM_OUTPUTS; ++ulOutput)
        {
            const WuxOutputProcObjs& cFrom = cPreset.m_acOutputs[ulOutput];
            WuxOutputProcObjs& cTo = m_cProcObjs.m_acOutputs[ulOutput];
            vRecallChannelCommon(cTo, cFrom, ulRoutes);
            // The recalled preset's level and delay ranges apply.
            const WuxOutputLimits& cLimits = cGetOutputLimits(ulPreset + 1)[ulOutput];
            cTo.m_cGain.vSetLockInfo(&cLimits.m_cLevel);
            cTo.m_cDelay.vSetLockInfo(&cLimits.m_cDelay);
            cTo.m_cHighPass = cFrom.m_cHighPass;
            cTo.m_cLowPass = cFrom.m_cLowPass;
            cTo.m_cLimiter = cFrom.m_cLimiter;
            cTo.m_alFIRCoefficients = cFrom.m_alFIRCoefficients;
            cTo.m_strChannelName = cFrom.m_strChannelName;
        }
    vCopyMemoryInfo(m_cMemoryInfo, m_acPresetMemoryInfo[ulPreset], ulFlags);
    vTakeRecalledPreset(ulPreset);
}

void CWuxDevice::vRecallPresetFromPanel(uint32_t ulPreset)
{
    // The mutes go through the dispatcher and the panel follows: both once the device is let go.
    vRunAfterReleaseAs(*this, [ulPreset](CWuxDevice& cDevice) { cDevice.vRecallPanelPreset(ulPreset); });
}

void CWuxDevice::vRecallPanelPreset(uint32_t ulPreset)
{
    uint32_t ulFlags = 0;
    {
        CDeviceLock cLock(m_cMutex);
        if (!bIsPresetStored(ulPreset))
            return;
        vQueueDeviceMessage(RECALL_PRESET, vecWords({ulPreset}), RECALL_TIMEOUT_MS, false);
        ulFlags = m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
        // The panel's recall takes the first four routes of every channel too.
        vCopyPresetChannels(ulPreset, ulFlags, RECALLED_ROUTES);
    }
    if ((ulFlags & WuxCodes::RECALL_KEEPS_OUTPUTS_LIVE) == 0)
    {
        // Muted here and on the linked devices; the unit mutes its outputs itself.
        {
            CDeviceLock cLock(m_cMutex);
            m_bSuspendPresetModified = true;
        }
        for (uint32_t ulOutput = 0; ulOutput < ulGetNumOutputs(); ++ulOutput)
        {
            CControlMessage cMute(CControlBinding(static_cast<int32_t>(m_ulDeviceID),
                                                  static_cast<int32_t>(ulGetNumInputs() + ulOutput), OBJECT_GAIN,
                                                  WuxCodes::GAIN_MUTE, 0, 0));
            cMute.m_lValueKind = VALUE_FLAG;
            cMute.m_lValue = 1;
            std::vector<CXPRect> vecRects;
            m_pcCore->vHandleControlMessage(cMute, vecRects, nullptr, false, false, true);
        }
        CDeviceLock cLock(m_cMutex);
        m_bSuspendPresetModified = false;
    }
    // Only the channels the recall copied lose their selected band.
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
        if ((ulFlags & (bInput ? RECALL_LEAVES_INPUTS : RECALL_LEAVES_OUTPUTS)) == 0)
            vIfPanelBuilt<CWuxControlPanel>([ulChannel](CWuxControlPanel& cPanel)
                                            { cPanel.vSelectEQBand(static_cast<int32_t>(ulChannel), -1); });
    }
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CWuxDevice::vStorePreset(uint32_t ulPreset)
{
    vStoreInto(ulPreset, STORE_TIMEOUT_MS);
}

void CWuxDevice::vStoreSelectedPreset()
{
    vStoreInto(m_ulSelectedPreset, STORE_SELECTED_TIMEOUT_MS);
}

void CWuxDevice::vStoreInto(uint32_t ulPreset, uint32_t ulTimeout)
{
    if (ulPreset >= NUM_PRESETS)
        return;
    CDeviceLock cLock(m_cMutex);
    WuxDeviceMemoryInfo& cRecord = m_acPresetMemoryInfo[ulPreset];
    char achName[WuxDeviceMemoryInfo::NAME_BYTES];
    std::memcpy(achName, cRecord.ucName, sizeof(achName));
    std::vector<uint8_t> vecPayload = vecWords({ulPreset, STORE_BODY_BYTES});
    vecPayload.insert(vecPayload.end(), achName, achName + sizeof(achName));
    const auto* pchNames = reinterpret_cast<const uint8_t*>(m_cMemoryInfo.ucChannelNames);
    vecPayload.insert(vecPayload.end(), pchNames, pchNames + STORE_NAMES_BYTES);
    // The preset keeps its own recall options; a new one starts with none.
    m_cMemoryInfo.ulRecallFlags = m_abPresetPresent[ulPreset] != 0 ? cRecord.ulRecallFlags : 0;
    m_abPresetPresent[ulPreset] = 1;
    WuxProcObjs& cImage = cGetImage(ulPreset + 1);
    cImage = m_cProcObjs;
    vBindOutputLimits();
    cRecord = m_cMemoryInfo;
    std::memcpy(cRecord.ucName, achName, sizeof(achName));
    // A channel bypassed as a whole is stored with the bands it switched off live again; a band the switch may not
    // touch is stored as it stands.
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
    {
        if (m_abEQBypassAll[ulChannel] == 0)
            continue;
        const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
        const uint32_t ulBands = bInput ? WuxInputProcObjs::NUM_BANDS : WuxOutputProcObjs::NUM_BANDS;
        for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
        {
            CFilterDynObj& cBand = bInput ? cImage.m_acInputs[ulChannel].m_acEQ[ulBand]
                                          : cImage.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS].m_acEQ[ulBand];
            if (!cBand.bIsTypeUnlocked())
                continue;
            CControlMessage cBypass(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel),
                                                    OBJECT_EQ_BAND, PARAMETER_BYPASS, static_cast<int32_t>(ulBand), 0));
            cBypass.m_lValueKind = VALUE_FLAG;
            cBypass.m_lValue = (m_aulEQBypassMask[ulChannel] >> ulBand & 1) != 0 ? 0 : 1;
            cBand.pcSetParameter(cBypass, false);
        }
    }
    vQueueDeviceMessage(STORE_PRESET, vecPayload, ulTimeout, false);
    m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulPreset + 1);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CWuxDevice::vDeletePreset(uint32_t ulPreset)
{
    if (ulPreset >= NUM_PRESETS)
        return;
    CDeviceLock cLock(m_cMutex);
    vQueueDeviceMessage(DELETE_PRESET, vecWords({ulPreset}), DELETE_TIMEOUT_MS, false);
    m_abPresetPresent[ulPreset] = 0;
    WuxDeviceMemoryInfo& cRecord = m_acPresetMemoryInfo[ulPreset];
    std::memset(cRecord.ucName, 0, sizeof(cRecord.ucName));
    std::snprintf(cRecord.ucName, sizeof(cRecord.ucName), "Preset %u", ulPreset + 1);
    cRecord.ulRecallFlags = 0;
    if ((m_cDeviceInfo.ucCurrentPreset & WuxDeviceInfo::CURRENT_PRESET_NUMBER) == ulPreset + 1)
        m_cDeviceInfo.ucCurrentPreset = 0;
    vShowCurrentPresetName();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CWuxDevice::vResetSettings()
{
    {
        CDeviceLock cLock(m_cMutex);
        vSetDefaultSettings(m_cProcObjs, m_cMemoryInfo, "Current Settings");
        vSetDefaultSourceSelects(m_cSourceSelects);
        vBindOutputLimits();
        m_abEQBypassAll.fill(0);
        m_aulEQBypassMask.fill(0);
        CControlMessage cMute;
        cMute.m_lParameter = WuxCodes::GAIN_MUTE;
        cMute.m_lValueKind = VALUE_FLAG;
        cMute.m_lValue = 1;
        for (WuxOutputProcObjs& cOutput : m_cProcObjs.m_acOutputs)
            cOutput.m_cGain.pcSetParameter(cMute, false);
        // The sources went back to their defaults too: the unit hears them with the rest.
        vQueueCurrentSettings(ESources::ALL);
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
        vIfPanelBuilt<CWuxControlPanel>([ulChannel](CWuxControlPanel& cPanel)
                                        { cPanel.vSelectEQBand(static_cast<int32_t>(ulChannel), -1); });
    vRefreshEditorGraphs();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    vSettingsReplaced();
}

void CWuxDevice::vSetPresetModified(uint32_t ulModified)
{
    if (ulModified == 0)
    {
        m_cDeviceInfo.ucCurrentPreset &= static_cast<uint8_t>(~PRESET_MODIFIED);
        return;
    }
    if (m_bSuspendPresetModified || (m_cDeviceInfo.ucCurrentPreset & PRESET_MODIFIED) != 0 ||
        (m_cDeviceInfo.ucCurrentPreset & WuxDeviceInfo::CURRENT_PRESET_NUMBER) == 0)
        return;
    m_cDeviceInfo.ucCurrentPreset |= PRESET_MODIFIED;
    vShowCurrentPresetName();
}
