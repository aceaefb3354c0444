// The settings conversation the sectioned processor families share: the read of the current settings and the stored
// presets, the send of the document, the confirmations of a send and a new crossover at the unit. Handlers run on
// the communications thread with the device mutex held.
#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/ProcessorSettings.h"
#include "devices/UnitWords.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Sent once the current settings are out.
constexpr uint32_t SEND_SETTINGS_DONE = 124;
// A whole-channel request names every block of the channel.
constexpr uint32_t ALL_BLOCKS = 0xFFFFFFFF;
// The words before the record of a memory-information answer, and before the data of a section answer.
constexpr uint32_t PRESET_INFO_HEADER = 8;
constexpr uint32_t PRESET_DATA_HEADER = 12;
} // namespace

void CDSPDevice::vSyncSettingsOnConnect(uint32_t ulGoOnlineMode)
{
    // What the unit reports from here on starts afresh.
    m_cHeldBlocks.vEndAll();
    m_cHeldSections.vEndAll();
    m_mapUserEdits.clear();
    if (ulGoOnlineMode != 0 && !bCanTakeDocument())
    {
        // Going online holds the device: the box is shown once it is let go, and the read does not wait for it.
        vPostMessageBox("Cannot load locked settings into this firmware version. Getting settings from device instead");
        ulGoOnlineMode = 0;
    }
    if (ulGoOnlineMode == 0)
    {
        vQueueSettingsRead();
        return;
    }
    vSendDeviceName();
    vQueueSettingsSet(0);
    vQueueUnitRequest(GET_DEVICE_INFO);
    vQueueUnitRequest(SEND_SETTINGS_DONE);
    const CPresetLayout cLayout = cGetPresetLayout();
    for (uint32_t ulPreset = 0; ulPreset < cLayout.ulSendPresets; ++ulPreset)
        if (cLayout.cStored[ulPreset] == 1)
            vQueueSettingsSet(ulPreset + 1);
    vQueueAfterSettingsSend();
}

void CDSPDevice::vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    CUnitReport cReport(*this);
    if (pchPayload == nullptr)
        ulPayloadLength = 0;
    switch (ulMessageID)
    {
    case GET_PRESET_DIRECTORY:
        vTakePresetDirectory(ulPayloadLength, pchPayload);
        break;
    case GET_PRESET_INFO:
        vTakePresetInfo(ulPayloadLength, pchPayload);
        break;
    case GET_PRESET_DATA:
        vTakePresetData(ulPayloadLength, pchPayload);
        break;
    case SET_PRESET_DATA_BLOCK:
        vCountSendConfirmation(2, ulPayloadLength, pchPayload);
        break;
    case SET_NEW_XOVER:
        std::printf("Received SET_NEW_XOVER\n");
        vQueueMemoryInfoRequest(0);
        vQueueChannelRecordRequests();
        break;
    default:
        if (!bHandleSharedUnitMessage(ulMessageID, ulPayloadLength, pchPayload))
            vHandleUnitMessage(ulMessageID, ulPayloadLength, pchPayload);
        break;
    }
}

void CDSPDevice::vTookDeviceInfo(const char* pchFamily, uint32_t ulFirmwareVersion, uint32_t ulGlobalMute,
                                 bool bRefreshPanel)
{
    std::printf("Got %s device info, firmware version %u.%u.%u.%u\n", pchFamily, ulFirmwareVersion / 10000000,
                ulFirmwareVersion / 100000 % 100, ulFirmwareVersion / 1000 % 100, ulFirmwareVersion % 1000);
    // The document's global mute wins over what the unit reports.
    const bool bCoreMute = m_pcCore->bIsGlobalMute();
    if ((ulGlobalMute != 0) != bCoreMute)
        vSendGlobalMute(bCoreMute ? 1 : 0);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    if (bRefreshPanel)
        vRefreshPanel();
}

void CDSPDevice::vQueueChannelRecordRequests()
{
    for (uint32_t ulChannel = 0; ulChannel < ulGetNumChannels(); ++ulChannel)
        vQueueChannelRecordRequest(ulChannel);
}

void CDSPDevice::vQueueUnitRequest(uint32_t ulMessageID, uint32_t ulWord, bool bExempt)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, 4, &ulWord, true);
    pcMessage->m_bNoRepeatCheck = bExempt;
    vAddCommsMessage(std::move(pcMessage));
}

void CDSPDevice::vQueueChannelRecordRequest(uint32_t ulChannel)
{
    const uint32_t ulZero = 0;
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(static_cast<int32_t>(ulChannel), ALL_BLOCKS, GET_DEVICE_INFO, 4, &ulZero, true);
    vAddCommsMessage(std::move(pcMessage));
}

void CDSPDevice::vQueuePresetDirectoryRequest()
{
    const uint32_t ulZero = 0;
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, GET_PRESET_DIRECTORY, 4, &ulZero, true);
    // Taken as the answer and then dropped as damaged, a directory would leave the read neither ended nor going on.
    pcMessage->m_bCountedReply = true;
    pcMessage->m_bNeedsData = true;
    vAddCommsMessage(std::move(pcMessage));
}

void CDSPDevice::vRequestGivenUp(const CCommsMessage& cMessage)
{
    // A read that counts its steps from its start ends by that count instead.
    if (cMessage.m_lChannel == DEVICE_LEVEL_CHANNEL && cMessage.m_ulMessageID == GET_PRESET_DIRECTORY &&
        !m_bLoadingSettings)
        vEndIncompleteLoad();
}

void CDSPDevice::vQueueMemoryInfoRequest(uint32_t ulSet)
{
    const CPresetLayout cLayout = cGetPresetLayout();
    const bool bPreset = ulSet != 0;
    vAddCommsMessage(pcBuildReadRequest(GET_PRESET_INFO, {ulSet}, PRESET_INFO_HEADER + cLayout.ulMemoryInfoBytes,
                                        bPreset ? cLayout.ulRequestTimeout : CCommsMessage::DEFAULT_TIMEOUT_MS,
                                        !bPreset));
}

void CDSPDevice::vCountSendConfirmation(uint32_t ulWords, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // A late confirmation must not keep a read from ending.
    if (ulPayloadLength < 4 * ulWords || m_bLoadingSettings)
        return;
    ++m_ulLoadStepsDone;
    if (m_ulLoadSteps == 0)
        return;
    const auto ulPercent = static_cast<uint32_t>(uint64_t{m_ulLoadStepsDone} * 100 / m_ulLoadSteps);
    if (!bShowSendProgress(ulPercent))
        return;
    if (ulWords == 2)
        std::printf("Set preset data block %u, %u - %u\n", ulWord(pchPayload, 0), ulWord(pchPayload, 4), ulPercent);
    else
        std::printf("Set preset data block %u - %u\n", ulWord(pchPayload, 0), ulPercent);
}

void CDSPDevice::vTakePresetDirectory(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // A repeated answer while the presets load would start the count again; a count beyond the payload is damaged.
    if (ulPayloadLength < 4 || m_bLoadingSettings || ulWord(pchPayload, 0) > ulPayloadLength - 4)
        return;
    const CPresetLayout cLayout = cGetPresetLayout();
    vPresetDirectoryArrived();
    // Flags beyond the presets the family has are cut off.
    const auto ulCount = static_cast<uint32_t>(std::min<size_t>(ulWord(pchPayload, 0), cLayout.cStored.size()));
    std::copy_n(pchPayload + 4, ulCount, cLayout.cStored.begin());
    m_vecSectionsRequested.assign(cLayout.ulReadPresets, 0);
    m_vecSectionsArrived.assign(cLayout.ulReadPresets, 0);
    uint32_t ulQueued = 0;
    for (uint32_t ulPreset = 0; ulPreset < cLayout.ulReadPresets; ++ulPreset)
    {
        if (cLayout.cStored[ulPreset] != 1)
            continue;
        vQueueMemoryInfoRequest(ulPreset + 1);
        ++ulQueued;
    }
    m_bLoadingSettings = true;
    m_ulLoadStepsDone = 0;
    m_ulLoadSteps = static_cast<uint32_t>(cLayout.cSections.size()) * ulQueued;
    // A unit without presets has nothing more to send: the read ends here.
    if (ulQueued == 0)
    {
        m_ulLoadSteps = 1;
        vLoadProgressStep();
    }
}

void CDSPDevice::vTakePresetInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    const CPresetLayout cLayout = cGetPresetLayout();
    if (ulPayloadLength < PRESET_INFO_HEADER + cLayout.ulMemoryInfoBytes)
        return;
    const uint32_t ulSet = ulWord(pchPayload, 0);
    if (ulSet > cLayout.ulReadPresets)
        return;
    if (ulSet != 0 && ulSet <= m_vecSectionsRequested.size())
    {
        uint32_t& ulRequested = m_vecSectionsRequested[ulSet - 1];
        for (const uint32_t ulSection : cLayout.cSections)
        {
            if ((ulRequested >> ulSection & 1) != 0)
                continue;
            ulRequested |= 1u << ulSection;
            vAddCommsMessage(pcBuildReadRequest(GET_PRESET_DATA, {ulSet - 1, ulSection},
                                                PRESET_DATA_HEADER + cLayout.fnSectionBytes(ulSection),
                                                cLayout.ulRequestTimeout));
        }
    }
    vTakeUnitMemoryInfo(ulSet, pchPayload + PRESET_INFO_HEADER);
}

void CDSPDevice::vTakePresetData(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < PRESET_DATA_HEADER)
        return;
    const CPresetLayout cLayout = cGetPresetLayout();
    const uint32_t ulPreset = ulWord(pchPayload, 0);
    const uint32_t ulSection = ulWord(pchPayload, 4);
    if (ulPreset >= cLayout.ulReadPresets ||
        std::find(cLayout.cSections.begin(), cLayout.cSections.end(), ulSection) == cLayout.cSections.end() ||
        ulPayloadLength - PRESET_DATA_HEADER < cLayout.fnSectionBytes(ulSection))
        return;
    // What the unit holds out of range is held before the preset keeps it, and told; nothing goes back.
    HeldBlockNotes vecHeld;
    vTakePresetSection(ulPreset, ulSection, CSectionBlockReader{pchPayload + PRESET_DATA_HEADER, &vecHeld});
    vNoteReportedSection(ulPreset + 1, ulSection, {pchPayload + PRESET_DATA_HEADER, cLayout.fnSectionBytes(ulSection)},
                         vecHeld);
    // Only the first answer for a section that was asked for counts towards the read.
    if (!m_bLoadingSettings || ulPreset >= m_vecSectionsArrived.size())
        return;
    uint32_t& ulArrived = m_vecSectionsArrived[ulPreset];
    if ((m_vecSectionsRequested[ulPreset] >> ulSection & 1) == 0 || (ulArrived >> ulSection & 1) != 0)
        return;
    ulArrived |= 1u << ulSection;
    vLoadProgressStep();
}
