// The unit-level conversation of a Tarsk device: what is queued when it goes online, and the handler of every
// device-level record the unit sends. Handlers run on the communications thread with the device mutex held.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MeterLevel.h"
#include "devices/ProcessorSettings.h"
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
constexpr uint32_t SECTION_REPLY_HEADER = 8;
constexpr uint32_t METER_LEVEL_WORDS = 32;
constexpr uint32_t METER_STATUS_WORD = 32;
constexpr uint32_t METER_FIRE_ALARM_WORD = 33;
constexpr uint32_t NETWORK_NAME_BYTES = 64;
constexpr uint32_t NETWORK_NAMES_PER_GROUP = 8;
constexpr uint32_t NETWORK_NAMES_REPLY = 8 + NETWORK_NAMES_PER_GROUP * NETWORK_NAME_BYTES;

// A little-endian word of the payload; the caller has checked the length.

// A name field of the payload, up to its first zero byte or its end.
std::string strPayloadField(const uint8_t* pchField, uint32_t ulBytes)
{
    const auto* pchText = reinterpret_cast<const char*>(pchField);
    return std::string(pchText, strnlen(pchText, ulBytes));
}
} // namespace

void CTarskDevice::vQueueNetworkNameRequests()
{
    if (m_cDeviceInfo.ulFirmwareVersion < FIRMWARE_NETWORK_NAMES)
        return;
    vQueueUnitRequest(GET_NETWORK_CHANNEL_NAMES, 0, true);
    vQueueUnitRequest(GET_NETWORK_CHANNEL_NAMES, 1, true);
}

void CTarskDevice::vQueueSettingsRead()
{
    vQueueUnitRequest(GET_DEVICE_INFO);
    vQueueMemoryInfoRequest(0);
    for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
        vAddCommsMessage(pcBuildReadRequest(GET_CURRENT_SETTINGS_SECTION, {ulSection},
                                            SECTION_REPLY_HEADER + ulTarskSectionBytes(ulSection)));
    vQueueUnitRequest(GET_MODE_BYTES);
    vQueueUnitRequest(GET_PRESET_DIRECTORY);
    vQueueNetworkNameRequests();
}

void CTarskDevice::vSendDeviceName()
{
    vSendDeviceNameField(TarskDeviceInfo::NAME_BYTES, DEVICE_NAME_TIMEOUT_MS);
}

void CTarskDevice::vQueueAfterSettingsSend()
{
    vQueueNetworkNameRequests();
}

CDSPDevice::CPresetLayout CTarskDevice::cGetPresetLayout()
{
    return {m_abPresetValid, NUM_PRESETS, NUM_USER_PRESETS, sizeof(TarskDeviceMemoryInfo), TARSK_SECTIONS};
}

uint32_t CTarskDevice::ulGetSectionBytes(uint32_t ulSection) const
{
    return ulTarskSectionBytes(ulSection);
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
    if (bHandleFirmwareReply(ulMessageID, ulPayloadLength, pchPayload))
        return;
    switch (ulMessageID)
    {
    case GET_DEVICE_INFO:
        vHandleDeviceInfo(ulPayloadLength, pchPayload);
        break;
    case METER_DATA:
        vHandleMeters(ulPayloadLength, pchPayload);
        break;
    case STORE_PRESET:
        vHandlePresetStored(ulPayloadLength, pchPayload);
        break;
    case RECALL_PRESET:
        if (ulPayloadLength >= 4)
        {
            vApplyPresetRecall(ulWord(pchPayload, 0));
            vRefreshPanel();
        }
        break;
    case DELETE_PRESET:
        vHandlePresetDeleted(ulPayloadLength, pchPayload);
        break;
    case SET_PRESET_NAME:
        vHandlePresetName(ulPayloadLength, pchPayload);
        break;
    case DEVICE_STATUS:
        if (ulPayloadLength >= m_cDeviceStatus.size())
            std::memcpy(m_cDeviceStatus.data(), pchPayload, m_cDeviceStatus.size());
        break;
    case SET_CAL_INFO:
        if (ulPayloadLength >= 4)
            std::printf("SET_CAL_INFO retval = %d\n", static_cast<int>(ulWord(pchPayload, 0)));
        break;
    case SET_AES_SETUP:
        if (ulPayloadLength >= 4)
        {
            m_cDeviceInfo.ucAESSetup = pchPayload[0];
            std::printf("New AES setup = %X\n", m_cDeviceInfo.ucAESSetup);
            vRefreshSystemPage();
        }
        break;
    case SET_LOCK_CODE:
        // The word holds the PIN, which is never printed.
        if (ulPayloadLength >= 4)
        {
            m_cDeviceInfo.ulLockWord = ulWord(pchPayload, 0);
            vRefreshSystemPage();
        }
        break;
    case GET_CURRENT_SETTINGS_SECTION:
        vHandleCurrentSection(ulPayloadLength, pchPayload);
        break;
    case GET_MODE_BYTES:
        vHandleModeBytes(ulPayloadLength, pchPayload);
        break;
    case CONTROL_PANEL_ITEM:
        vHandleWallPanelItem(ulPayloadLength, pchPayload);
        break;
    case GET_NETWORK_CHANNEL_NAMES:
        vHandleNetworkNames(ulPayloadLength, pchPayload);
        break;
    default:
        break;
    }
}

void CTarskDevice::vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < DEVICE_INFO_OFFSET + sizeof(TarskDeviceInfo))
        return;
    std::memcpy(&m_cDeviceInfo, pchPayload + DEVICE_INFO_OFFSET, sizeof(TarskDeviceInfo));
    // The name is NUL-terminated within its field, or fills it.
    vTakeNameFromUnit(std::string(m_cDeviceInfo.szDeviceName,
                                  strnlen(m_cDeviceInfo.szDeviceName, sizeof(m_cDeviceInfo.szDeviceName))));
    if (!m_strIPAddress.empty())
    {
        // The working copy of the network settings starts from the address the unit is reached at.
        uint32_t aulParts[4] = {};
        if (std::sscanf(m_strIPAddress.c_str(), "%u.%u.%u.%u", &aulParts[0], &aulParts[1], &aulParts[2],
                        &aulParts[3]) == 4)
            for (uint32_t ulPart = 0; ulPart < 4; ++ulPart)
                m_cNetworkEdit.aucStaticIP[ulPart] = static_cast<uint8_t>(aulParts[ulPart]);
        m_cNetworkEdit.ucPrefixLength = m_cDeviceInfo.ucIPMode != 0 ? m_cDeviceInfo.ucPrefixLength : 16;
    }
    vTookDeviceInfo("Tarsk", m_cDeviceInfo.ulFirmwareVersion, m_cDeviceInfo.ulGlobalMute);
    vRefreshPanel();
}

void CTarskDevice::vHandleMeters(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < METER_LEVEL_WORDS * 4)
        return;
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    std::vector<CControlMessage> cMeters;
    auto fnMeter = [&cMeters, lDevice](uint32_t ulOutput, int32_t lObject, int32_t lLevel)
    {
        CControlMessage cMessage(CControlBinding(lDevice, static_cast<int32_t>(ulOutput), lObject, 0, 0, 0));
        cMessage.m_lValueKind = VALUE_GAIN;
        cMessage.m_lValue2 = lLevel;
        cMeters.push_back(cMessage);
    };
    // Four groups of eight words: the gain reductions of four outputs, then their levels.
    for (uint32_t ulGroup = 0; ulGroup < 4; ++ulGroup)
    {
        for (uint32_t ulOutput = 0; ulOutput < 4; ++ulOutput)
            fnMeter(4 * ulGroup + ulOutput, OBJECT_GAIN_REDUCTION_METER,
                    lMeterLevel(ulWord(pchPayload, 4 * (8 * ulGroup + ulOutput)), 24));
        for (uint32_t ulOutput = 0; ulOutput < 4; ++ulOutput)
        {
            const uint32_t ulLevel = ulWord(pchPayload, 4 * (8 * ulGroup + 4 + ulOutput));
            const uint32_t ulHeard = ulLevel == 0xFFFFFFFF ? 0 : ulLevel;
            fnMeter(4 * ulGroup + ulOutput, OBJECT_LEVEL_METER, lMeterLevel(ulHeard, 23) - (ulHeard == 0 ? 0 : 76));
        }
    }
    // The readings live in the settings copy; the open panels learn of them on the main thread.
    for (const CControlMessage& cMeter : cMeters)
        vSetParameter(cMeter, false, false);
    if (ulPayloadLength >= (METER_STATUS_WORD + 1) * 4 && ulWord(pchPayload, 4 * METER_STATUS_WORD) != m_ulMeterStatus)
    {
        m_ulMeterStatus = ulWord(pchPayload, 4 * METER_STATUS_WORD);
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
    }
    if (ulPayloadLength >= (METER_FIRE_ALARM_WORD + 1) * 4 &&
        ulWord(pchPayload, 4 * METER_FIRE_ALARM_WORD) != m_ulFireAlarmMute)
    {
        m_ulFireAlarmMute = ulWord(pchPayload, 4 * METER_FIRE_ALARM_WORD);
        std::printf(m_ulFireAlarmMute != 0 ? "Fire Alarm Mute ON\n" : "Fire Alarm Mute OFF\n");
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
    }
    m_pcCore->vPostUIMessageWithData(CORE_MESSAGE_METER_UPDATE_PARAMETER, 0, std::move(cMeters));
    m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_SYSMON_METERS, m_ulDeviceID, 0);
}

void CTarskDevice::vHandlePresetStored(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 12)
        return;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    const uint32_t ulNameBytes = ulWord(pchPayload, 8);
    if (ulPreset >= NUM_PRESETS || ulNameBytes > ulPayloadLength - 12)
        return;
    m_abPresetValid[ulPreset] = 1;
    m_cPresetImages[ulPreset] = m_cCurrentProcObjs;
    TarskDeviceMemoryInfo& cInfo = m_acPresetMemoryInfo[ulPreset];
    cInfo = m_cCurrentMemoryInfo;
    cInfo.ulRecallFlags = ulWord(pchPayload, 4);
    std::memcpy(cInfo.ucName, pchPayload + 12, std::min(ulNameBytes, TarskDeviceMemoryInfo::NAME_BYTES - 1));
    m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulPreset + 1);
    vRedrawPresets();
}

void CTarskDevice::vHandlePresetDeleted(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4 || ulWord(pchPayload, 0) >= NUM_PRESETS)
        return;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    m_abPresetValid[ulPreset] = 0;
    TarskDeviceMemoryInfo& cInfo = m_acPresetMemoryInfo[ulPreset];
    const std::string strName = "Preset " + std::to_string(ulPreset + 1);
    std::memset(cInfo.ucName, 0, sizeof(cInfo.ucName));
    std::memcpy(cInfo.ucName, strName.data(), strName.size());
    cInfo.ulRecallFlags = 0;
    if ((m_cDeviceInfo.ucCurrentPreset & TarskDeviceInfo::CURRENT_PRESET_NUMBER) == ulPreset + 1)
        m_cDeviceInfo.ucCurrentPreset = 0;
    vRefreshCurrentPresetName();
    vRedrawPresets();
}

void CTarskDevice::vHandlePresetName(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 8)
        return;
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    const uint32_t ulNameBytes = ulWord(pchPayload, 4);
    if (ulPreset >= NUM_PRESETS || ulNameBytes > ulPayloadLength - 8)
        return;
    // The name field keeps its terminator.
    std::memcpy(m_acPresetMemoryInfo[ulPreset].ucName, pchPayload + 8,
                std::min(ulNameBytes, TarskDeviceMemoryInfo::NAME_BYTES - 1));
    if ((m_cDeviceInfo.ucCurrentPreset & TarskDeviceInfo::CURRENT_PRESET_NUMBER) == m_ulSelectedPreset + 1)
        vRefreshCurrentPresetName();
    vRedrawPresets();
}

void CTarskDevice::vRefreshCurrentPresetName()
{
    const CControlMessage cName = cGetParameter(CControlMessage(CControlBinding(
        static_cast<int32_t>(m_ulDeviceID), CControlBinding::CHANNEL_DEVICE, 0, CODE_CURRENT_PRESET_NAME, 0, 0)));
    std::vector<CXPRect> cRects;
    m_pcCore->vUpdateOpenPanelsForParameter(cName, cRects, nullptr);
}

void CTarskDevice::vRedrawPresets()
{
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
    m_pcCore->vSendUIMessage(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS, 0, 0);
}

void CTarskDevice::vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo)
{
    if (ulSet == 0)
    {
        const uint8_t ucOldNaming = m_cCurrentMemoryInfo.ucNamingByte;
        std::memcpy(&m_cCurrentMemoryInfo, pchInfo, sizeof(TarskDeviceMemoryInfo));
        if (m_cCurrentMemoryInfo.ucNamingByte != ucOldNaming)
            vRefreshPanel();
        return;
    }
    TarskDeviceMemoryInfo& cInfo = m_acPresetMemoryInfo[ulSet - 1];
    std::memcpy(&cInfo, pchInfo, sizeof(TarskDeviceMemoryInfo));
    std::printf("Preset %u, recall flags = %x, MemVersion=%d\n", ulSet, cInfo.ulRecallFlags, cInfo.ucMemVersion);
    vRunOnPanel(
        [](CTarskControlPanel& cPanel)
        {
            if (cPanel.ulGetCurrentPage() == CTarskControlPanel::PAGE_PRESETS)
                cPanel.vSetPage(CTarskControlPanel::PAGE_PRESETS);
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CTarskDevice::vTakePresetSection(uint32_t ulPreset, uint32_t ulSection, const uint8_t* pchData)
{
    vReadSection(m_cPresetImages[ulPreset], ulSection, pchData);
}

void CTarskDevice::vReadSection(TarskProcObjs& cImage, uint32_t ulSection, const uint8_t* pchData)
{
    vWalkTarskSection(cImage, ulSection, CSectionBlockReader{pchData});
}

void CTarskDevice::vHandleNetworkNames(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < NETWORK_NAMES_REPLY)
        return;
    const uint32_t ulGroup = ulWord(pchPayload, 4);
    if (ulGroup >= NUM_NETWORK_INPUTS / NETWORK_NAMES_PER_GROUP)
        return;
    for (uint32_t ulName = 0; ulName < NETWORK_NAMES_PER_GROUP; ++ulName)
        m_astrNetworkInputNames[NETWORK_NAMES_PER_GROUP * ulGroup + ulName] =
            strPayloadField(pchPayload + 8 + ulName * NETWORK_NAME_BYTES, NETWORK_NAME_BYTES);
    vRunOnPanel(
        [](CTarskControlPanel& cPanel)
        {
            if (cPanel.ulGetCurrentPage() == CTarskControlPanel::PAGE_MATRIX)
                cPanel.vSetPage(CTarskControlPanel::PAGE_MATRIX);
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CTarskDevice::vApplyPresetRecall(uint32_t ulPreset, bool bMuteInImage)
{
    if (ulPreset >= NUM_PRESETS || m_abPresetValid[ulPreset] != 1)
        return;
    std::printf("RECALL_PRESET %u\n", ulPreset + 1);
    const TarskProcObjs& cPreset = std::as_const(m_cPresetImages)[ulPreset];
    TarskProcObjs& cCurrent = m_cCurrentProcObjs;
    const uint32_t ulFlags = m_acPresetMemoryInfo[ulPreset].ulRecallFlags;
    if ((ulFlags & RECALL_KEEP_MATRIX) == 0)
    {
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
    vApplyPresetMemoryInfo(m_cCurrentMemoryInfo, m_acPresetMemoryInfo[ulPreset], ulFlags);
    if (bMuteInImage && (ulFlags & RECALL_KEEP_MUTES_OFF) == 0)
    {
        CControlMessage cMute;
        cMute.m_lParameter = 1;
        cMute.m_lValueKind = VALUE_FLAG;
        cMute.m_lValue = 1;
        for (CGainObj& cGain : cCurrent.m_acOutputGain)
            cGain.pcSetParameter(cMute, false);
    }
    m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulPreset + 1);
    vRefreshEditorGraphs();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CTarskDevice::vApplyPresetMemoryInfo(TarskDeviceMemoryInfo& cTarget, const TarskDeviceMemoryInfo& cSource,
                                          uint32_t ulRecallFlags)
{
    std::memcpy(cTarget.ucName, cSource.ucName, sizeof(cTarget.ucName));
    if ((ulRecallFlags & RECALL_KEEP_OUTPUTS) == 0)
    {
        std::memcpy(cTarget.ucChannelNames, cSource.ucChannelNames, sizeof(cTarget.ucChannelNames));
        std::memcpy(cTarget.ulLinkMasks, cSource.ulLinkMasks, sizeof(cTarget.ulLinkMasks));
        std::memcpy(cTarget.ulMasks2, cSource.ulMasks2, sizeof(cTarget.ulMasks2));
        std::memcpy(cTarget.ulMasks3, cSource.ulMasks3, sizeof(cTarget.ulMasks3));
    }
    cTarget.ulSampleRate = cSource.ulSampleRate;
    cTarget.ulReserved1 = cSource.ulReserved1;
    cTarget.ulRecallFlags = cSource.ulRecallFlags;
    cTarget.ulReserved2 = cSource.ulReserved2;
    cTarget.ucMemVersion = cSource.ucMemVersion;
    cTarget.ucNamingByte = cSource.ucNamingByte;
    std::memcpy(cTarget.ucReserved3, cSource.ucReserved3, sizeof(cTarget.ucReserved3));
    std::memcpy(cTarget.ucReserved4, cSource.ucReserved4, sizeof(cTarget.ucReserved4));
}

void CTarskDevice::vRefreshPanel()
{
    vRunOnPanel(
        [](CTarskControlPanel& cPanel)
        {
            cPanel.vRefreshEQGraphs();
            cPanel.vSetPage(cPanel.ulGetCurrentPage());
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CTarskDevice::vRefreshSystemPage()
{
    vRunOnPanel(
        [](CTarskControlPanel& cPanel)
        {
            if (cPanel.ulGetCurrentPage() == CTarskControlPanel::PAGE_SYSTEM)
                cPanel.vSetPage(CTarskControlPanel::PAGE_SYSTEM);
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
}
