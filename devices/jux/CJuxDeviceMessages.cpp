// The unit-level conversation of a Jux device: what is queued when it goes online, and the handler of every
// device-level record the unit sends. Handlers run on the communications thread with the device mutex held.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MeterLevel.h"
#include "devices/ProcessorSettings.h"
#include "devices/UnitMemoryInfo.h"
#include "devices/UnitReplies.h"
#include "devices/UnitWords.h"
#include "devices/jux/JuxCodes.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "devices/jux/JuxSections.h"
#include "panels/jux/CJuxControlPanel.h"

#include <algorithm>
#include <cstring>

namespace
{
// Asks a Jux unit for its state and puts the answers into the device's own copies. The vQueue
// methods line up requests, and the answers arrive later in the handlers, which fill the device
// information, memory information, preset images and network names. Meter records take a path of
// their own: cReadMeters decodes one payload into control messages, and bShowsMeter tells whether
// the open views need a given reading. Going offline ends a running file store and clears the fire
// alarm mute.
constexpr uint32_t METER_LEVEL_WORDS = 48;
// The level meters' words sit this far (1/100 dB) above the level shown.
constexpr int32_t OUTPUT_LEVEL_OFFSET = 76;

// A little-endian word of the payload; the caller has checked the length.

int32_t lSignedWord(const uint8_t* pchPayload, uint32_t ulOffset)
{
    // The cast keeps the bits, so 0xFFFFFFFF reads as -1 and not as a huge positive level.
    return static_cast<int32_t>(ulWord(pchPayload, ulOffset));
}
} // namespace

void CJuxDevice::vQueueNetworkNameRequests()
{
    // The check sits here so that the settings read and the settings send share it: units below
    // this firmware are asked for neither list.
    if (m_cDeviceInfo.ulFirmwareVersion < FIRMWARE_NETWORK_NAMES)
        return;
    vQueueUnitRequest(GET_NETWORK_CHANNEL_NAMES);
    vQueueUnitRequest(GET_NETWORK_OUTPUT_NAMES);
}

void CJuxDevice::vQueueSettingsRead()
{
    vQueueUnitRequest(GET_DEVICE_INFO);
    // The firmware checks in this method use the version m_cDeviceInfo holds while the queue is
    // built, not the one the request above will bring.
    if (m_cDeviceInfo.ulFirmwareVersion >= FIRMWARE_REMOTE_FILE)
        vQueueUnitRequest(GET_REMOTE_FILE_INFO);
    vQueueMemoryInfoRequest(0);
    // Each section is requested on its own, with the length of its answer worked out beforehand:
    // the reply header plus that section's bytes. ulJuxSectionBytes therefore has to follow a
    // change to a section's layout.
    for (uint32_t ulSection = 0; ulSection < NUM_SECTIONS; ++ulSection)
        vAddCommsMessage(pcBuildReadRequest(GET_CURRENT_SETTINGS_SECTION, {ulSection},
                                            JuxCodes::SECTION_REPLY_HEADER + ulJuxSectionBytes(ulSection)));
    if (m_cDeviceInfo.ulFirmwareVersion >= FIRMWARE_MODE_BYTES)
        vQueueUnitRequest(GET_MODE_BYTES);
    vQueuePresetDirectoryRequest();
    vQueueNetworkNameRequests();
}

void CJuxDevice::vQueueAfterSettingsSend()
{
    vQueueNetworkNameRequests();
}

CDSPDevice::CPresetLayout CJuxDevice::cGetPresetLayout()
{
    return {m_bPresetPresent, NUM_PRESETS, NUM_PRESETS, sizeof(JuxDeviceMemoryInfo), JUX_SECTIONS, ulJuxSectionBytes};
}

bool CJuxDevice::bShowSendProgress(uint32_t ulPercent)
{
    return bSetJuxLibraryProgress(*this, ulPercent);
}

// The channel count follows the model: with 8 inputs, a unit with four outputs is asked for
// channels 0 to 11, one with eight for 0 to 15.
void CJuxDevice::vQueueChannelRecordRequests()
{
    // Outputs are channels 8 to 15 on every model.
    for (uint32_t ulChannel = 0; ulChannel < JuxProcObjs::NUM_INPUTS + ulGetNumOutputs(); ++ulChannel)
        vQueueChannelRecordRequest(ulChannel);
}

bool CJuxDevice::bIsAnswerOnly(const CCommsRecord& cRecord)
{
    // The message ID alone does not decide for a remote file store reply: it counts only when it
    // came on the device-level channel.
    return bIsSettingsAnswer(cRecord, true) ||
           (cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL && bIsRemoteFileStoreReply(cRecord.m_ulMessageID));
}

void CJuxDevice::vHandleUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The Jux's own: the remote file and the network names.
    switch (ulMessageID)
    {
    case START_REMOTE_FILE_STORE:
    case SEND_REMOTE_FILE_BLOCK:
    case FINISH_REMOTE_FILE_STORE:
    case GET_REMOTE_FILE_INFO:
    case GET_REMOTE_FILE_BLOCK:
    case SET_REMOTE_FILE_INFO:
        vHandleRemoteFileMessage(ulMessageID, ulPayloadLength, pchPayload);
        break;
    case GET_NETWORK_CHANNEL_NAMES:
    case GET_NETWORK_OUTPUT_NAMES:
        // Both answers share one handler. The message ID picks the list to fill and the page to
        // refresh, so the two conditions must stay in step.
        vHandleNetworkNames(ulMessageID == GET_NETWORK_CHANNEL_NAMES ? m_strNetworkInputNames : m_strNetworkOutputNames,
                            ulMessageID == GET_NETWORK_CHANNEL_NAMES ? CJuxControlPanel::PAGE_NETWORK_IN
                                                                     : CJuxControlPanel::PAGE_NETWORK_OUT,
                            ulPayloadLength, pchPayload);
        break;
    default:
        break;
    }
}

CDSPDevice::CUnitMessageOptions CJuxDevice::cGetUnitMessageOptions()
{
    // The lock word and meter status go out as addresses of members, so a write through them lands
    // in this device. The meter length matters to cReadMeters, which checks no length itself.
    return {.cDeviceStatus = m_cDeviceStatus,
            .pulLockWord = &m_cDeviceInfo.ulLockWord,
            .ulNameFieldBytes = JuxDeviceInfo::NAME_BYTES,
            .ulMeterWords = METER_LEVEL_WORDS,
            .pulMeterStatus = &m_ulSystemStatus,
            .bFireAlarmWord = true};
}

void CJuxDevice::vRefreshSystemPage()
{
    vRefreshPageIfShown(CJuxControlPanel::PAGE_SYSTEM);
}

void CJuxDevice::vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (!bTakeDeviceInfo(m_cDeviceInfo, &JuxDeviceInfo::szName, ulPayloadLength, pchPayload))
        return;
    // In IP mode 0 the edit fields take a prefix length of 16 whatever was reported: 24 becomes 16
    // there and stays 24 in the other modes. When no address can be read, the prefix is left
    // alone.
    if (bReadUnitAddress(m_cNetworkEdit.aucIPAddress))
        m_cNetworkEdit.ucIPPrefixLength = m_cDeviceInfo.ucIPMode != 0 ? m_cDeviceInfo.ucIPPrefixLength : 16;
    vTookDeviceInfo("Jux", m_cDeviceInfo.ulFirmwareVersion, m_cDeviceInfo.ulGlobalMute, true);
}

std::vector<CControlMessage> CJuxDevice::cReadMeters(const uint8_t* pchPayload)
{
    // The payload is 48 words, or 192 bytes: 16 bytes for each of the 8 inputs (level, input
    // meter, two dynamic EQ bands), then from byte 128 two output groups of 32 bytes. The last
    // word read starts at byte 188.
    std::vector<CControlMessage> cMeters;
    auto fnMeter = [this, &cMeters](uint32_t ulChannel, int32_t lObject, int32_t lIndex, int32_t lLevel)
    { cMeters.push_back(cMeterReading(ulChannel, lObject, lIndex, lLevel)); };
    for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
    {
        const uint32_t ulLevel = ulWord(pchPayload, 16 * ulInput);
        // All ones counts as silence and has to be caught before the mask, which would turn it
        // into 0x3FFFFFFF, a very high level. Other words lose their top two bits: 0xC0000005
        // becomes 5.
        const uint32_t ulHeard = ulLevel == 0xFFFFFFFF ? 0 : ulLevel & 0x3FFFFFFF;
        fnMeter(ulInput, OBJECT_LEVEL_METER, 0, lMeterLevel(ulHeard, 23) + OUTPUT_LEVEL_OFFSET);
        fnMeter(ulInput, OBJECT_INPUT_METER, 0, lMeterLevel(lSignedWord(pchPayload, 16 * ulInput + 4), 23));
        for (uint32_t ulBand = 0; ulBand < JuxProcObjs::DEQ_BANDS; ++ulBand)
            fnMeter(ulInput, OBJECT_DEQ_METER, static_cast<int32_t>(ulBand),
                    lMeterLevel(lSignedWord(pchPayload, 16 * ulInput + 8 + 4 * ulBand), 24));
    }
    // Two groups of four outputs: their gain reductions, then their levels.
    for (uint32_t ulGroup = 0; ulGroup < 2; ++ulGroup)
        for (uint32_t ulOutput = 0; ulOutput < 4; ++ulOutput)
        {
            // For output 2 of group 1 the channel is 8 + 4 + 2 = 14; its gain reduction sits at
            // byte 4 * (32 + 8 + 2) = 168 and its level four words later, at 184.
            const uint32_t ulChannel = JuxProcObjs::NUM_INPUTS + 4 * ulGroup + ulOutput;
            const uint32_t ulBase = 4 * (32 + 8 * ulGroup + ulOutput);
            fnMeter(ulChannel, OBJECT_OUTPUT_METER, 0, lMeterLevel(ulWord(pchPayload, ulBase), 24));
            const uint32_t ulLevel = ulWord(pchPayload, ulBase + 16);
            const uint32_t ulHeard = ulLevel == 0xFFFFFFFF ? 0 : ulLevel;
            // The offset comes off only when there is a signal: a result of -1000 becomes -1076,
            // while a zero word keeps what lMeterLevel returns.
            fnMeter(ulChannel, OBJECT_LEVEL_METER, 0,
                    lMeterLevel(ulHeard, 23) - (ulHeard == 0 ? 0 : OUTPUT_LEVEL_OFFSET));
        }
    // The readings live in the settings copy; the open panels learn of them on the main thread.
    for (const CControlMessage& cMeter : cMeters)
        if (CProcObj* pcMeter = pcGetBlock(cMeter))
            pcMeter->pcSetParameter(cMeter, false);
    return cMeters;
}

bool CJuxDevice::bShowsMeter(const CMeterViews& cViews, const CControlMessage& cMeter) const
{
    using P = CJuxControlPanel;
    const bool bInput = cMeter.m_lChannel < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS);
    switch (cMeter.m_lObject)
    {
    case OBJECT_INPUT_METER:
        return cViews.bPanelOn({P::PAGE_INPUTS, P::PAGE_MIXER});
    case OBJECT_DEQ_METER:
        return cViews.bPanelOn({P::PAGE_DEQ}) && cViews.ulSelectedChannel == static_cast<uint32_t>(cMeter.m_lChannel);
    default:
        // Level meters and the outputs' gain reduction end up here. Channel 7 belongs to the input
        // page and channel 8 to the output page; the mixer page and the monitor take both.
        return cViews.bMonitor || cViews.bPanelOn({bInput ? P::PAGE_INPUTS : P::PAGE_OUTPUTS, P::PAGE_MIXER});
    }
}

void CJuxDevice::vTakeUnitMemoryInfo(uint32_t ulSet, const uint8_t* pchInfo)
{
    vTakeUnitMemoryInfoAndShow(ulSet, pchInfo, m_cMemoryInfo, m_cPresetMemoryInfo, &JuxDeviceMemoryInfo::ucRoutingMode,
                               CJuxControlPanel::PAGE_PRESETS);
}

void CJuxDevice::vTakePresetSection(uint32_t ulPreset, uint32_t ulSection, const CSectionBlockReader& cRead)
{
    // ulPreset indexes the images unchecked, so the caller has to pass a number below NUM_PRESETS.
    vWalkJuxSection(m_cPresetImages[ulPreset], ulSection, cRead);
}

void CJuxDevice::vHandleNetworkNames(std::array<std::string, NUM_NETWORK_NAMES>& astrNames, uint32_t ulPage,
                                     uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (bTakeNetworkNames(astrNames, ulPayloadLength, pchPayload))
        vRefreshPageIfShown(ulPage);
}

void CJuxDevice::vGoOffline()
{
    // The base class runs before the mutex is taken here, and the lock is released again before
    // the panel is redrawn.
    CDSPDevice::vGoOffline();
    vEndJuxLibraryProgress(*this);
    {
        CDeviceLock cLock(m_cMutex);
        m_ulFireAlarmMute = 0;
        // The user took the unit offline: the store ends without a message.
        vEndRemoteFileStore(nullptr);
    }
    vRedrawPanelIfOpen();
}
