// The unit-level conversation of a Tarsk device: what is queued when it goes online, and the handler of every
// device-level record the unit sends. Handlers run on the communications thread with the device mutex held.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MeterLevel.h"
#include "devices/PresetRecall.h"
#include "devices/ProcessorSettings.h"
#include "devices/UnitMemoryInfo.h"
#include "devices/UnitReplies.h"
#include "devices/UnitWords.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "devices/tarsk/TarskSections.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
// Bytes that come before the data in the answer to a section request; they count towards the
// expected reply length.
constexpr uint32_t SECTION_REPLY_HEADER = 8;
// Four groups of eight words. cReadMeters walks exactly this layout, so the two must change
// together.
constexpr uint32_t METER_LEVEL_WORDS = 32;
} // namespace

// Units with firmware older than FIRMWARE_NETWORK_NAMES are not asked at all, and their names stay
// as they are. Runs both when the settings are read and after they have been sent.
void CTarskDevice::vQueueNetworkNameRequests()
{
    if (m_cDeviceInfo.ulFirmwareVersion < FIRMWARE_NETWORK_NAMES)
        return;
    vQueueUnitRequest(GET_NETWORK_CHANNEL_NAMES, 0, true);
    vQueueUnitRequest(GET_NETWORK_CHANNEL_NAMES, 1, true);
}

// Queues the full read of the unit in a fixed order: the device information, the memory
// information of set 0, which is the current settings, every section of those settings, then the
// mode bytes, the preset directory and the network names.
void CTarskDevice::vQueueSettingsRead()
{
    vQueueUnitRequest(GET_DEVICE_INFO);
    vQueueMemoryInfoRequest(0);
    // The request states how long its answer will be: a section of 100 bytes is expected as 108
    // with the header.
    for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
        vAddCommsMessage(pcBuildReadRequest(GET_CURRENT_SETTINGS_SECTION, {ulSection},
                                            SECTION_REPLY_HEADER + ulTarskSectionBytes(ulSection)));
    vQueueUnitRequest(GET_MODE_BYTES);
    vQueuePresetDirectoryRequest();
    vQueueNetworkNameRequests();
}

void CTarskDevice::vQueueAfterSettingsSend()
{
    vQueueNetworkNameRequests();
}

CDSPDevice::CPresetLayout CTarskDevice::cGetPresetLayout()
{
    return {m_abPresetValid, NUM_PRESETS,        NUM_USER_PRESETS, sizeof(TarskDeviceMemoryInfo),
            TARSK_SECTIONS,  ulTarskSectionBytes};
}

bool CTarskDevice::bShowSendProgress(uint32_t ulPercent)
{
    return bSetTarskLibraryProgress(*this, ulPercent);
}

bool CTarskDevice::bIsAnswerOnly(const CCommsRecord& cRecord)
{
    return bIsSettingsAnswer(cRecord, true);
}

void CTarskDevice::vHandleUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The Tarsk's own: the network channel names.
    if (ulMessageID == GET_NETWORK_CHANNEL_NAMES)
        vHandleNetworkNames(ulPayloadLength, pchPayload);
}

CDSPDevice::CUnitMessageOptions CTarskDevice::cGetUnitMessageOptions()
{
    // The pointers lead into this device's own copy, so what is stored through them is seen at
    // once by the methods that use these members, such as bCheckControlPanelPin with the lock
    // word.
    return {.cDeviceStatus = m_cDeviceStatus,
            .pucAESSetup = &m_cDeviceInfo.ucAESSetup,
            .pulLockWord = &m_cDeviceInfo.ulLockWord,
            .ulNameFieldBytes = TarskDeviceInfo::NAME_BYTES,
            .ulMeterWords = METER_LEVEL_WORDS,
            .pulMeterStatus = &m_ulMeterStatus,
            .bFireAlarmWord = true};
}

void CTarskDevice::vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // Information that is not accepted ends here, so the network edit copy and everything that
    // follows stay untouched.
    if (!bTakeDeviceInfo(m_cDeviceInfo, &TarskDeviceInfo::szDeviceName, ulPayloadLength, pchPayload))
        return;
    // The working copy of the network settings starts from the address the unit is reached at.
    bReadUnitAddress(m_cNetworkEdit.aucStaticIP);
    // Without a known IP address the prefix being edited is left alone. Otherwise the unit's own
    // prefix is used when its IP mode is not 0, and 16 when it is.
    if (!m_strIPAddress.empty())
        m_cNetworkEdit.ucPrefixLength = m_cDeviceInfo.ucIPMode != 0 ? m_cDeviceInfo.ucPrefixLength : 16;
    vTookDeviceInfo("Tarsk", m_cDeviceInfo.ulFirmwareVersion, m_cDeviceInfo.ulGlobalMute, true);
}

// The payload must hold all 32 words, 128 bytes. Each output yields two readings, which are stored
// in the settings copy and also returned. Output 6, for example, is number 2 of group 1: its gain
// reduction is word 10, at byte 40, and its level is word 14, at byte 56.
std::vector<CControlMessage> CTarskDevice::cReadMeters(const uint8_t* pchPayload)
{
    std::vector<CControlMessage> cMeters;
    auto fnMeter = [this, &cMeters](uint32_t ulOutput, int32_t lObject, int32_t lLevel)
    { cMeters.push_back(cMeterReading(ulOutput, lObject, 0, lLevel)); };
    // Four groups of eight words: the gain reductions of four outputs, then their levels.
    for (uint32_t ulGroup = 0; ulGroup < 4; ++ulGroup)
    {
        for (uint32_t ulOutput = 0; ulOutput < 4; ++ulOutput)
            fnMeter(4 * ulGroup + ulOutput, OBJECT_GAIN_REDUCTION_METER,
                    lMeterLevel(ulWord(pchPayload, 4 * (8 * ulGroup + ulOutput)), 24));
        for (uint32_t ulOutput = 0; ulOutput < 4; ++ulOutput)
        {
            const uint32_t ulLevel = ulWord(pchPayload, 4 * (8 * ulGroup + 4 + ulOutput));
            // A word with all bits set counts as zero. A zero level is passed on without the
            // offset of 76, which is 0.76 dB in the hundredths that fGetMeterLevel works with; all
            // other levels are lowered by it.
            const uint32_t ulHeard = ulLevel == 0xFFFFFFFF ? 0 : ulLevel;
            fnMeter(4 * ulGroup + ulOutput, OBJECT_LEVEL_METER, lMeterLevel(ulHeard, 23) - (ulHeard == 0 ? 0 : 76));
        }
    }
    // The readings live in the settings copy; the open panels learn of them on the main thread.
    for (const CControlMessage& cMeter : cMeters)
        vSetParameter(cMeter, false, false);
    return cMeters;
}

void CTarskDevice::vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo)
{
    vTakeUnitMemoryInfoAndShow(ulSet, pchInfo, m_cMemoryInfo, m_acPresetMemoryInfo,
                               &TarskDeviceMemoryInfo::ucNamingByte, CTarskControlPanel::PAGE_PRESETS);
}

void CTarskDevice::vTakePresetSection(uint32_t ulPreset, uint32_t ulSection, const CSectionBlockReader& cRead)
{
    // The section's blocks go straight into the slot's image, so a preset is filled section by
    // section as the answers arrive. ulPreset must be a user preset, as only those have an image.
    vWalkTarskSection(m_cPresetImages[ulPreset], ulSection, cRead);
}

void CTarskDevice::vHandleNetworkNames(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (!bTakeNetworkNames(m_astrNetworkInputNames, ulPayloadLength, pchPayload))
        return;
    vRefreshPageIfShown(CTarskControlPanel::PAGE_MATRIX);
}

void CTarskDevice::vApplyPresetRecall(uint32_t ulPreset)
{
    // Mutes are set in the copy only, with no message queued for them here. vRecallPresetFromPanel
    // passes false instead and mutes the outputs in a step of its own.
    vTakePreset(ulPreset, true);
}

// Makes a stored preset the current settings, as far as its recall flags allow. The caller must
// hold the device mutex. Nothing is sent to the unit for the recall itself: vRecallPreset and
// vRecallPresetFromPanel queue that message before they come here.
void CTarskDevice::vTakePreset(uint32_t ulPreset, bool bMuteInImage)
{
    // A library may flag slots beyond the unit's presets; none of them holds settings.
    if (!bIsPresetValid(ulPreset) || m_abPresetValid[ulPreset] != 1)
        return;
    std::printf("RECALL_PRESET %u\n", ulPreset + 1);
    const TarskProcObjs& cPreset = std::as_const(m_cPresetImages)[ulPreset];
    TarskProcObjs& cCurrent = m_cProcObjs;
    // The flags belong to the preset being recalled, not to the current settings. A set bit keeps
    // a group as it is now, so flags of 0 take over everything and mute the outputs as well.
    const uint32_t ulFlags = m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
    if ((ulFlags & RECALL_KEEP_MATRIX) == 0)
    {
        // Crosspoints and network input gains are kept or replaced together, so the matrix is
        // never a mixture of two presets.
        cCurrent.m_acCrosspoint = cPreset.m_acCrosspoint;
        cCurrent.m_acNetworkInputGain = cPreset.m_acNetworkInputGain;
    }
    if ((ulFlags & RECALL_KEEP_OUTPUTS) == 0)
    {
        cCurrent.m_acOutputGain = cPreset.m_acOutputGain;
        cCurrent.m_acEQGain = cPreset.m_acEQGain;
        cCurrent.m_acDelay = cPreset.m_acDelay;
        cCurrent.m_acLimiter = cPreset.m_acLimiter;
        cCurrent.m_acEQ = cPreset.m_acEQ;
        cCurrent.m_acHighPass = cPreset.m_acHighPass;
        cCurrent.m_acLowPass = cPreset.m_acLowPass;
    }
    // Names and mask arrays follow the same flags as the blocks above, so the link masks stay in
    // step with the outputs they tie together.
    vRecallMemoryInfo<&TarskDeviceMemoryInfo::ucChannelNames, &TarskDeviceMemoryInfo::ulLinkMasks,
                      &TarskDeviceMemoryInfo::ulMasks2, &TarskDeviceMemoryInfo::ulMasks3>(
        m_cMemoryInfo, m_acPresetMemoryInfo[ulPreset], ulFlags, {.ulOutputs = RECALL_KEEP_OUTPUTS}, 0);
    if (bMuteInImage && (ulFlags & RECALL_KEEP_MUTES_OFF) == 0)
    {
        // Has to follow the copying of the output gains, which bring the preset's own mute states
        // and would undo it. It applies to all outputs, even when RECALL_KEEP_OUTPUTS left their
        // other settings alone.
        CControlMessage cMute;
        cMute.m_lParameter = 1;
        cMute.m_lValueKind = VALUE_FLAG;
        cMute.m_lValue = 1;
        for (CGainObj& cGain : cCurrent.m_acOutputGain)
            cGain.pcSetParameter(cMute, false);
    }
    // The recalled bands are the preset's: no "Bypass All EQ" is left on over them, whoever recalled it.
    vTakeRecalledPreset(ulPreset);
    vRefreshEditorGraphs();
    // Posted rather than sent, because the device mutex is still held here; the preset methods
    // that send a redraw do so after their lock has ended.
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CTarskDevice::vRefreshPanel()
{
    vRunOnBuiltPanel(
        [](CTarskControlPanel& cPanel)
        {
            cPanel.vRefreshEQGraphs();
            // The panel is given the page it already shows, so the page is set again without
            // taking the user elsewhere.
            cPanel.vSetPage(cPanel.ulGetCurrentPage());
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

void CTarskDevice::vRefreshSystemPage()
{
    vRefreshPageIfShown(CTarskControlPanel::PAGE_SYSTEM);
}
