// The unit-level conversation of a Rav device: what is queued when it goes online, and the handler of every
// device-level record the unit sends. Handlers run on the communications thread with the device mutex held.
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MeterLevel.h"
#include "devices/ProcessorSettings.h"
#include "devices/UnitMemoryInfo.h"
#include "devices/UnitReplies.h"
#include "devices/UnitWords.h"
#include "devices/rav/RavDeviceCodes.h"
#include "devices/rav/RavDeviceDialogs.h"
#include "devices/rav/RavSections.h"
#include "panels/rav/CRavControlPanel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
using RavDeviceCodes::LAST_FIRMWARE_WITHOUT_LOCKS;
// Input readings start at word 0, limiter readings at 24, output levels at 32 and the outputs' DEQ
// pairs at 40. With eight outputs the last pair is words 54 and 55, which makes 56 words.
constexpr uint32_t METER_WORDS = 56;
// The device type is the word at byte 0 and the MAC address the six bytes from byte 4; the values
// start at byte 16.
constexpr uint32_t WALL_PANEL_REPORT_HEADER = 16;

// A little-endian word of the payload; the caller has checked the length.

bool bFirmwareWithoutLocks(uint32_t ulVersion)
{
    // Version 0 does not count as old firmware, so a unit whose version still reads 0 keeps its
    // locks.
    return ulVersion >= 1 && ulVersion <= LAST_FIRMWARE_WITHOUT_LOCKS;
}

} // namespace

// The device info is asked for first because it brings the firmware version, which the handlers of
// the directory and of the preset sections compare to decide whether locks are dropped.
void CRavDevice::vQueueSettingsRead()
{
    vQueueUnitRequest(GET_DEVICE_INFO);
    vQueueMemoryInfoRequest(0);
    vQueueChannelRecordRequests();
    vQueuePresetDirectoryRequest();
}

// A document is refused only when both hold: some parameter in the current settings or a user
// preset is locked, and the firmware is one without locks. The search stops at the first lock it
// finds.
bool CRavDevice::bCanTakeDocument()
{
    bool bLocked = m_cProcObjs.bHasLockedParameters();
    for (uint32_t ulPreset = 0; ulPreset < NUM_USER_PRESETS && !bLocked; ++ulPreset)
        bLocked = cGetPresetImage(ulPreset).bHasLockedParameters();
    return !bLocked || !bFirmwareWithoutLocks(m_cDeviceInfo.ulFirmwareVersion);
}

// Queues one message per section, the output levels last. A section for which no message is built
// is skipped and the others still go.
void CRavDevice::vQueueSettingsSet(uint32_t ulPreset)
{
    for (const uint32_t ulSection :
         {SECTION_MEMORY_INFO, SECTION_INPUTS, SECTION_OUTPUTS_1_TO_4, SECTION_OUTPUTS_5_TO_8, SECTION_OUTPUT_LEVELS})
        if (std::unique_ptr<CCommsMessage> pcMessage = pcBuildPresetDataMessage(ulPreset, ulSection))
            vAddCommsMessage(std::move(pcMessage));
}

CDSPDevice::CPresetLayout CRavDevice::cGetPresetLayout()
{
    return {m_abPresetStored, NUM_PRESETS,      NUM_USER_PRESETS, sizeof(RavDeviceMemoryInfo),
            RAV_SECTIONS,     ulRavSectionBytes};
}

bool CRavDevice::bShowSendProgress(uint32_t ulPercent)
{
    // The return value is true even when no dialog took the percentage.
    bSetProgressDialogPercent(*this, ulPercent);
    // Each confirmation prints its line whether a window shows it or not.
    return true;
}

// Drops the locks of the current settings only; those of a preset go in vTakePresetSection. The
// directory is the last thing vQueueSettingsRead asks for, after the channel records.
void CRavDevice::vPresetDirectoryArrived()
{
    if (bFirmwareWithoutLocks(m_cDeviceInfo.ulFirmwareVersion))
        m_cProcObjs.vClearLocks();
}

void CRavDevice::vHandleUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The Rav's own: the gains and mutes it reports for the wall panels.
    switch (ulMessageID)
    {
    case CONTROL_PANEL_GET_GAINS:
    case CONTROL_PANEL_GET_MUTES:
        vHandleWallPanelReport(ulMessageID, ulPayloadLength, pchPayload);
        break;
    default:
        break;
    }
}

CDSPDevice::CUnitMessageOptions CRavDevice::cGetUnitMessageOptions()
{
    // These are pointers to the device's own fields, so the options are good only while the device
    // exists.
    return {.cDeviceStatus = m_cDeviceStatus,
            .pucAESSetup = &m_cDeviceInfo.ucAESSetup,
            .bPostStatusAnswers = true,
            .pusLockCode = &m_cDeviceInfo.usLockCode,
            .pusLockMode = &m_cDeviceInfo.usLockMode,
            .ulNameFieldBytes = RavDeviceInfo::NAME_BYTES,
            .ulMeterWords = METER_WORDS,
            .pulMeterStatus = &m_ulMeterStatus};
}

void CRavDevice::vRefreshSystemPage()
{
    vRefreshPanel();
}

bool CRavDevice::bIsAnswerOnly(const CCommsRecord& cRecord)
{
    return bIsSettingsAnswer(cRecord, false);
}

void CRavDevice::vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The follow-up runs only when the record was accepted, and then works with the version and
    // mute just stored in m_cDeviceInfo.
    if (bTakeDeviceInfoAndRate<CRavControlPanel>(m_cDeviceInfo, &RavDeviceInfo::szDeviceName, ulPayloadLength,
                                                 pchPayload))
        vTookDeviceInfo("Zeb", m_cDeviceInfo.ulFirmwareVersion, m_cDeviceInfo.ulGlobalMute, true);
}

void CRavDevice::vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo)
{
    if (bTakeUnitMemoryInfo(ulSet, pchInfo, m_cMemoryInfo, m_acPresetMemoryInfo, &RavDeviceMemoryInfo::ucRoutingMode))
        vRefreshPanel();
    // Set 0 is the current settings, for which the refresh above is enough. Other sets belong to
    // presets, so a presets page that is showing is set again to pick up the new names.
    if (ulSet == 0)
        return;
    vRunOnBuiltPanel(
        [](CRavControlPanel& cPanel)
        {
            if (cPanel.ulGetCurrentPage() == CRavControlPanel::PAGE_PRESETS)
                cPanel.vSetPage(CRavControlPanel::PAGE_PRESETS);
        });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

void CRavDevice::vTakePresetSection(uint32_t ulPreset, uint32_t ulSection, const CSectionBlockReader& cRead)
{
    vWalkRavSection(cEditPresetImage(ulPreset), ulSection, cRead);
    // The locks are cleared when the output levels arrive, the section vQueueSettingsSet puts
    // last. A section walked in after that would bring its locks back.
    if (ulSection == SECTION_OUTPUT_LEVELS && bFirmwareWithoutLocks(m_cDeviceInfo.ulFirmwareVersion))
        cEditPresetImage(ulPreset).vClearLocks();
}

// Reads the payload without a length check, so it must hold METER_WORDS words. Every reading is
// both stored in the settings copy and returned to the caller.
std::vector<CControlMessage> CRavDevice::cReadMeters(const uint8_t* pchPayload)
{
    std::vector<CControlMessage> cMeters;
    auto fnMeter = [this, &cMeters](uint32_t ulChannel, int32_t lObject, int32_t lIndex, int32_t lLevel)
    { cMeters.push_back(cMeterReading(ulChannel, lObject, lIndex, lLevel)); };
    // Takes a word index, not a byte offset, and reads the word as signed: 0xFFFFFFFF becomes -1.
    auto fnSigned = [pchPayload](uint32_t ulIndex) { return static_cast<int32_t>(ulWord(pchPayload, 4 * ulIndex)); };
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        // Each input has four words, 16 bytes. Input 2 has its level at byte 32, which is word 8,
        // and its other readings in words 9 to 11.
        const uint32_t ulLevel = ulWord(pchPayload, 16 * ulInput);
        // All ones is taken as level 0. Otherwise the two top bits are masked off, so 0xC0000005
        // gives 5.
        const int64_t lLevel = ulLevel == 0xFFFFFFFF ? 0 : ulLevel & 0x3FFFFFFF;
        fnMeter(ulInput, OBJECT_LEVEL_METER, 0, lMeterLevel(lLevel, 23) + 76);
        fnMeter(ulInput, OBJECT_GAIN_REDUCTION_METER, 0, lMeterLevel(fnSigned(4 * ulInput + 1), 23));
        fnMeter(ulInput, OBJECT_DEQ_METER, 0, lMeterLevel(fnSigned(4 * ulInput + 2), 24));
        fnMeter(ulInput, OBJECT_DEQ_METER, 1, lMeterLevel(fnSigned(4 * ulInput + 3), 24));
    }
    for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
    {
        // Outputs are numbered after the inputs in the channel order, though their words are
        // indexed from the first output.
        const uint32_t ulChannel = NUM_INPUTS + ulOutput;
        fnMeter(ulChannel, OBJECT_LIMITER_METER, 0, lMeterLevel(ulWord(pchPayload, 4 * (24 + ulOutput)), 24));
        const uint32_t ulLevel = ulWord(pchPayload, 4 * (32 + ulOutput));
        // All ones means level 0 here too, but no bits are masked off an output's level.
        const int64_t lLevel = ulLevel == 0xFFFFFFFF ? 0 : ulLevel;
        fnMeter(ulChannel, OBJECT_LEVEL_METER, 0, lMeterLevel(lLevel, 23) - (lLevel == 0 ? 0 : 76));
        // Two words per output: output 3 reads words 46 and 47.
        fnMeter(ulChannel, OBJECT_DEQ_METER, 0, lMeterLevel(fnSigned(40 + 2 * ulOutput), 24));
        fnMeter(ulChannel, OBJECT_DEQ_METER, 1, lMeterLevel(fnSigned(41 + 2 * ulOutput), 24));
    }
    // The readings live in the settings copy; the open panels learn of them on the main thread.
    for (const CControlMessage& cMeter : cMeters)
        vSetParameter(cMeter, false, false);
    return cMeters;
}

// Takes over gains or mutes as if they had come as single settings: first one value per channel,
// then the matrix, output by output.
void CRavDevice::vHandleWallPanelReport(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    const bool bGains = ulMessageID == CONTROL_PANEL_GET_GAINS;
    const uint32_t ulValueBytes = bGains ? 4 : 1;
    const uint32_t ulValues = MAX_CHANNELS + MAX_OUTPUTS * NUM_INPUTS;
    // The length is tested first, so the type and the address are read only from a payload that
    // has them. A report that names another type or MAC address is dropped whole.
    if (ulPayloadLength < WALL_PANEL_REPORT_HEADER + ulValues * ulValueBytes ||
        ulWord(pchPayload, 0) != m_ulDeviceType || std::memcmp(pchPayload + 4, m_cMACAddress.data(), 6) != 0)
        return;
    const int32_t lParameter = bGains ? 0 : 1;
    const int32_t lKind = bGains ? VALUE_GAIN : VALUE_FLAG;
    // Gains are four-byte words and mutes single bytes: value 5 is at byte 36 of a gain report and
    // at byte 21 of a mute report.
    auto fnValue = [&](uint32_t ulIndex)
    {
        const uint8_t* pchValue = pchPayload + WALL_PANEL_REPORT_HEADER + ulIndex * ulValueBytes;
        return bGains ? static_cast<int32_t>(ulWord(pchValue, 0)) : static_cast<int32_t>(pchValue[0]);
    };
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
        vApplyFromUnit(static_cast<int32_t>(ulChannel), OBJECT_GAIN, lParameter, 0, 0, lKind, fnValue(ulChannel));
    // The matrix values follow the channels' with the input running fastest, so output 1 and input
    // 2 use value MAX_CHANNELS + NUM_INPUTS + 2. The unit's own ID goes along as the device the
    // input belongs to.
    for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
            vApplyFromUnit(static_cast<int32_t>(NUM_INPUTS + ulOutput), OBJECT_MATRIX, lParameter,
                           static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulInput), lKind,
                           fnValue(MAX_CHANNELS + ulOutput * NUM_INPUTS + ulInput));
}

void CRavDevice::vRefreshPanel()
{
    // Setting the page it already shows makes the panel take its controls' values again, and the
    // user stays where they were.
    vRunOnBuiltPanel([](CRavControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}
