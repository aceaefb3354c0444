// The device-level records a Wux unit sends: its identity, status, meters and the replies that only report a
// result. They run on the communications thread with the device mutex held; the panel and the views hear of
// them on the main thread.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitReplies.h"
#include "devices/UnitWords.h"
#include "devices/wux/WuxCodes.h"
#include "panels/CSysMonPanel.h"
#include "panels/CSystemView.h"
#include "panels/wux/CWuxControlPanel.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace
{
// Eight inputs of five words (0 to 39) and sixteen output words (40 to 55) make the 56 levels; the
// 57th word, index 56, is the unit's error count, which a shorter record may lack.
constexpr uint32_t METER_WORDS = 57;
constexpr uint32_t METER_LEVEL_WORDS = 56;
constexpr uint32_t METER_ERROR_COUNT_WORD = 56;
constexpr uint32_t WORDS_PER_INPUT = 5;
constexpr uint32_t DEQ_METERS = 3;
// In 1/100 dB, so 76 is 0.76 dB; inputs have it added and outputs have it taken away.
constexpr int32_t INPUT_LEVEL_OFFSET = 76;

// 2000 x log10(x / 2^shift) in 1/100 dB, truncated; zero and below have no logarithm and give the lowest level.
int32_t lLevel(double dWord, int32_t lShift)
{
    // log10 of zero is minus infinity, and converting that to an integer is undefined, so silence
    // leaves before the logarithm.
    if (dWord <= 0.0)
        return INT32_MIN;
    // A word of 0x400000 with shift 23 becomes 0.5, whose 2000 x log10 is -602.06, so the result
    // is -602, or -6.02 dB.
    return static_cast<int32_t>(std::trunc(2000.0 * std::log10(std::ldexp(dWord, -lShift))));
}

int32_t lInputLevel(uint32_t ulWord)
{
    // All ones counts as silence and has to be caught before the mask: masked, it would be
    // 0x3FFFFFFF, close to 128 times full scale, and show as about +42 dB. Any other word loses
    // its top two bits.
    const uint32_t ulHeard = ulWord == 0xFFFFFFFF ? 0 : ulWord & 0x3FFFFFFF;
    const int32_t lDecibels = lLevel(ulHeard, 23);
    // Silence on an input comes out as INT32_MIN + 76, not as plain INT32_MIN the way lOutputLevel
    // gives it, so a test for the lowest level must allow for both.
    return lDecibels == INT32_MIN ? INT32_MIN + INPUT_LEVEL_OFFSET : lDecibels + INPUT_LEVEL_OFFSET;
}

int32_t lOutputLevel(uint32_t ulWord)
{
    const uint32_t ulHeard = ulWord == 0xFFFFFFFF ? 0 : ulWord;
    // Zero is answered before the subtraction because INT32_MIN - 76 would overflow. Full scale,
    // 0x800000, gives 0 - 76 = -76.
    return ulHeard == 0 ? INT32_MIN : lLevel(ulHeard, 23) - INPUT_LEVEL_OFFSET;
}

// Which of the views that show meters are up, read on the main thread.
struct CWuxMeterViews
{
    bool bMonitor = false;
    bool bSystem = false;
    bool bPanelOpen = false;
    uint32_t ulPage = 0;
    uint32_t ulInputView = 0;
    uint32_t ulSelectedChannel = 0;

    // Both ends of the page range count. A closed panel gives false whatever page it last showed,
    // so a meter that only the panel needs is not computed for it.
    bool bPanelOn(uint32_t ulFirst, uint32_t ulLast) const
    {
        return bPanelOpen && ulPage >= ulFirst && ulPage <= ulLast;
    }
};
} // namespace

void CWuxDevice::vHandleDeviceMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    CUnitReport cReport(*this);
    // With the length forced to zero, the length checks in the handlers also cover a null payload;
    // they test the length before they read a byte.
    if (pchPayload == nullptr)
        ulPayloadLength = 0;
    vHandleUnitMessage(ulMessageID, ulPayloadLength, pchPayload);
}

void CWuxDevice::vHandleUnitMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The Wux's own: its preset reads and the confirmations of preset changes, the FIR blocks, the modules'
    // records, a new crossover. Every other message is one the families answer alike.
    switch (ulMessageID)
    {
    case GET_PRESET_DIRECTORY:
        vHandlePresetDirectory(ulPayloadLength, pchPayload);
        break;
    case GET_PRESET_INFO:
        vHandlePresetInfo(ulPayloadLength, pchPayload);
        break;
    case GET_PRESET_DATA:
        vHandlePresetData(ulPayloadLength, pchPayload);
        break;
    case STORE_PRESET:
    case DELETE_PRESET:
    case SET_PRESET_NAME:
        vHandlePresetConfirmation(ulMessageID, ulPayloadLength, pchPayload);
        break;
    case GET_FIR_DATA_BLOCK:
        vHandleFIRBlock(ulPayloadLength, pchPayload);
        break;
    case GET_FIR_NAMES:
        vHandleFIRNames(ulPayloadLength, pchPayload);
        break;
    case MSG_GET_MODULE_INFO:
        vHandleModuleInfo(ulPayloadLength, pchPayload);
        break;
    case MSG_GET_CHANNEL_LIMITS:
        vHandleChannelLimits(ulPayloadLength, pchPayload);
        break;
    case MSG_SET_CHANNEL_LIMITS:
        if (ulPayloadLength >= 1 && pchPayload[0] != 0)
            std::printf("ERROR SETTING CHANNEL LIMITS\n");
        break;
    case MSG_GET_MODULE_SOURCES:
        vHandleModuleSources(ulPayloadLength, pchPayload);
        break;
    case MSG_GET_SOURCE_SELECTS:
        vHandleSourceSelects(ulPayloadLength, pchPayload);
        break;
    case MSG_GET_CHANNEL_DATA:
        vHandleChannelRecord(ulPayloadLength, pchPayload);
        break;
    case MSG_SET_CHANNEL_DATA:
        // The error is only printed. The upload step gets the reply whether the unit accepted the
        // data or not, so it sees failures too.
        if (ulPayloadLength >= 1 && pchPayload[0] != 0)
            std::printf("ERROR SETTING THIS PRESET\n");
        vLibraryUploadStep(ulMessageID, ulPayloadLength, pchPayload);
        break;
    case SET_FIR_DATA_BLOCK:
    case SET_FIR_NAMES:
        vLibraryUploadStep(ulMessageID, ulPayloadLength, pchPayload);
        break;
    case MSG_REQUEST_CHANNEL_DATA:
        vHandleChannelDataRequest(ulPayloadLength, pchPayload);
        break;
    case SET_FIR_CONFIG:
        if (ulPayloadLength >= 4)
            std::printf("SET_FIR_CONFIG retval = %d\n", static_cast<int>(ulWord(pchPayload, 0)));
        break;
    case SET_NEW_XOVER:
        std::printf("Received SET_NEW_XOVER\n");
        // After a new crossover the settings held here no longer match the unit, so the preset
        // info is asked for again and then the device info of every channel in turn.
        vQueueRequest(DEVICE_LEVEL_CHANNEL, 0, GET_PRESET_INFO, 0);
        for (uint32_t ulChannel = 0; ulChannel < ulGetNumChannels(); ++ulChannel)
            vQueueRequest(static_cast<int32_t>(ulChannel), 0xFFFFFFFF, GET_DEVICE_INFO, 0);
        break;
    default:
        bHandleSharedUnitMessage(ulMessageID, ulPayloadLength, pchPayload);
        break;
    }
}

CDSPDevice::CUnitMessageOptions CWuxDevice::cGetUnitMessageOptions()
{
    // These are pointers into this device's own m_cDeviceInfo, so the shared handling works on the
    // same fields that the restriction check reads, and the pointers hold only as long as the
    // device does.
    return {.cDeviceStatus = m_acDeviceStatus,
            .pucAESSetup = &m_cDeviceInfo.ucAESInputFlags,
            .pusLockCode = &m_cDeviceInfo.usPinCode,
            .pusLockMode = &m_cDeviceInfo.usLockMode,
            .bPrintLockMode = true};
}

// bIsAnswerOnly relies on this list: a device-level read missing from it would count as a change
// and empty the held records when its answer arrives.
bool CWuxDevice::bIsFetchRead(uint32_t ulMessageID)
{
    switch (ulMessageID)
    {
    case GET_PRESET_DIRECTORY:
    case GET_PRESET_INFO:
    case GET_PRESET_DATA:
    case GET_FIR_DATA_BLOCK:
    case GET_FIR_NAMES:
    case MSG_GET_MODULE_INFO:
    case MSG_GET_CHANNEL_DATA:
    case MSG_GET_CHANNEL_LIMITS:
    case MSG_GET_MODULE_SOURCES:
    case MSG_GET_SOURCE_SELECTS:
        return true;
    default:
        return false;
    }
}

// More than a question: a record that reports a change also empties m_cHeldRecords on the way.
// Acknowledgements, records for no audio channel and device-level meters leave the held records
// alone; without the meter exception, each meter record would throw them away.
bool CWuxDevice::bIsAnswerOnly(const CCommsRecord& cRecord)
{
    const bool bDeviceLevel = cRecord.m_lChannel == DEVICE_LEVEL_CHANNEL;
    // The channel counts as well as the ID: the same message ID on an audio channel is not taken
    // for a fetch answer and goes on to the test below.
    if (bDeviceLevel && bIsFetchRead(cRecord.m_ulMessageID))
        return true;
    if (!cRecord.bIsAcknowledgement() && cRecord.m_lChannel != NO_AUDIO_CHANNEL &&
        !(bDeviceLevel && cRecord.m_ulMessageID == METER_DATA))
        m_cHeldRecords.clear();
    return false;
}

void CWuxDevice::vHandleDeviceInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // When the record is not taken, nothing below runs, so the network fields, the mute state and
    // the views stay as they were.
    if (!bTakeDeviceInfoAndRate<CWuxControlPanel>(m_cDeviceInfo, &WuxDeviceInfo::szDeviceName, ulPayloadLength,
                                                  pchPayload))
        return;
    // The address the unit answers from, in text order, is what the network fields start from.
    std::istringstream cAddress(m_strIPAddress);
    uint32_t aulParts[4] = {};
    char chDot = 0;
    // The four numbers are copied only when all of them parse; otherwise the edit fields keep
    // their earlier address instead of getting half of a new one.
    if (cAddress >> aulParts[0] >> chDot >> aulParts[1] >> chDot >> aulParts[2] >> chDot >> aulParts[3])
        for (uint32_t ulPart = 0; ulPart < 4; ++ulPart)
            m_cNetworkEditInfo.aucIPAddress[ulPart] = static_cast<uint8_t>(aulParts[ulPart]);
    // In IP mode 0 the unit's own prefix length is passed over and the default is offered for
    // editing.
    m_cNetworkEditInfo.ucPrefixLength =
        m_cDeviceInfo.ucIPMode != 0 ? m_cDeviceInfo.ucPrefixLength : WuxCodes::DEFAULT_PREFIX_LENGTH;
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    // The version is packed in decimal, with two digits each for the second and third parts and
    // three for the last: 10203004 prints as 1.2.3.4.
    std::printf("Got Wux device info, firmware version %d.%d.%d.%d\n", static_cast<int>(ulVersion / 10000000),
                static_cast<int>(ulVersion % 10000000 / 100000), static_cast<int>(ulVersion % 100000 / 1000),
                static_cast<int>(ulVersion % 1000));
    const uint32_t ulCoreMute = m_pcCore->bIsGlobalMute() ? 1 : 0;
    // The program's mute state wins over the unit's. It is sent only when the two differ, so a
    // unit that already agrees gets no message.
    if (m_cDeviceInfo.ulGlobalMute != ulCoreMute)
        vSendGlobalMute(ulCoreMute);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_RACK, 0, 0);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    vRefreshPanel();
}

void CWuxDevice::vHandleMeters(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // A record too short for every level is not read.
    if (ulPayloadLength < METER_LEVEL_WORDS * 4)
        return;
    std::array<uint32_t, METER_WORDS> aulWords{};
    for (uint32_t ulWordIndex = 0; ulWordIndex < METER_LEVEL_WORDS; ++ulWordIndex)
        aulWords[ulWordIndex] = ulWord(pchPayload, 4 * ulWordIndex);
    if (ulPayloadLength >= METER_WORDS * 4 && ulWord(pchPayload, 4 * METER_ERROR_COUNT_WORD) != m_ulMessageErrorCount)
    {
        // The new count is stored before the redraw is asked for, and an unchanged count asks for
        // none, so a steady stream of meters does not keep repainting the System page.
        m_ulMessageErrorCount = ulWord(pchPayload, 4 * METER_ERROR_COUNT_WORD);
        vRunOnBuiltPanel(
            [](CWuxControlPanel& cPanel)
            {
                if (cPanel.m_bOpenInWindow && cPanel.ulGetCurrentPage() == CWuxControlPanel::PAGE_SYSTEM &&
                    g_pcCore != nullptr)
                    g_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, cPanel.ulGetPanelID(), 0);
            });
    }
    // Which views show meters is known on the main thread only: the list is built there.
    vRunOnMainThread(
        [aulWords](CDevice& cDevice)
        {
            auto& cWux = static_cast<CWuxDevice&>(cDevice);
            CCore& cCore = *cWux.m_pcCore;
            // An editor not built yet is not open: it shows a new editor's page, view and channel.
            const CWuxControlPanel* pcPanel = cWux.m_pcControlPanel.get();
            CWuxMeterViews cViews;
            const CBaseControlPanel* pcMain = cCore.pcGetCurrentMainPanel();
            // The null test is needed because a missing main panel would otherwise equal a monitor
            // that is also missing and count as visible.
            cViews.bMonitor = pcMain != nullptr && pcMain == cCore.pcGetSysMonPanel();
            cViews.bSystem = pcMain != nullptr && pcMain == cCore.pcGetSystemView();
            cViews.bPanelOpen = pcPanel != nullptr && pcPanel->m_bOpenInWindow;
            cViews.ulPage = CPagedEditorPanel::ulPageOf(pcPanel, CWuxControlPanel::PAGE_INPUT_PROC);
            cViews.ulInputView = pcPanel != nullptr ? pcPanel->ulGetInputPageView() : CWuxControlPanel::VIEW_EQ;
            cViews.ulSelectedChannel = CPagedEditorPanel::ulSelectedChannelOf(pcPanel);
            std::vector<CControlMessage> cMeters;
            auto fnMeter = [&cWux, &cMeters](uint32_t ulChannel, int32_t lObject, int32_t lIndex, int32_t lLevel)
            { cMeters.push_back(cWux.cMeterReading(ulChannel, lObject, lIndex, lLevel)); };
            for (uint32_t ulInput = 0; ulInput < WuxProcObjs::NUM_INPUTS; ++ulInput)
            {
                // Input n starts at word 5n: its level, its compressor, then three DEQ bands.
                // Input 3, for example, has words 15 to 19.
                const uint32_t* pulWords = aulWords.data() + WORDS_PER_INPUT * ulInput;
                if (cViews.bMonitor || cViews.bPanelOn(0, CWuxControlPanel::PAGE_OUTPUT_PROC))
                    fnMeter(ulInput, OBJECT_LEVEL_METER, 0, lInputLevel(pulWords[0]));
                const bool bInputPage =
                    cViews.bPanelOn(CWuxControlPanel::PAGE_INPUT_PROC, CWuxControlPanel::PAGE_INPUT_PROC);
                // Read as signed, a word with its top bit set turns negative, and lLevel then
                // gives the lowest level instead of a huge one.
                if (bInputPage && cViews.ulInputView == CWuxControlPanel::VIEW_EQ)
                    fnMeter(ulInput, OBJECT_COMPRESSOR_METER, 0, lLevel(static_cast<int32_t>(pulWords[1]), 23));
                // The DEQ meters are shown for one channel at a time, so only the selected input's
                // three bands are sent. Their shift is 24, where the compressor's is 23.
                if (bInputPage && cViews.ulInputView == CWuxControlPanel::VIEW_DEQ &&
                    cViews.ulSelectedChannel == ulInput)
                    for (uint32_t ulBand = 0; ulBand < DEQ_METERS; ++ulBand)
                        fnMeter(ulInput, OBJECT_DEQ_METER, static_cast<int32_t>(ulBand),
                                lLevel(static_cast<int32_t>(pulWords[2 + ulBand]), 24));
            }
            // Two groups of four outputs: four limiter meters, then four levels.
            for (uint32_t ulGroup = 0; ulGroup < 2; ++ulGroup)
            {
                // Group 0 starts at word 40 and group 1 at word 48. The third output of group 1 is
                // channel 14, with its limiter in word 50 and its level in word 54.
                const uint32_t ulFirstWord = 8 * WORDS_PER_INPUT + 8 * ulGroup;
                for (uint32_t ulOutput = 0; ulOutput < 4; ++ulOutput)
                    if (cViews.bMonitor ||
                        cViews.bPanelOn(CWuxControlPanel::PAGE_OUTPUT_PROC, CWuxControlPanel::PAGE_OUTPUT_PROC))
                        fnMeter(8 + 4 * ulGroup + ulOutput, OBJECT_LIMITER_METER, 0,
                                lLevel(aulWords[ulFirstWord + ulOutput], 24));
                for (uint32_t ulOutput = 0; ulOutput < 4; ++ulOutput)
                    if (cViews.bMonitor || cViews.bSystem || cViews.bPanelOn(0, CWuxControlPanel::PAGE_OUTPUT_PROC))
                        fnMeter(8 + 4 * ulGroup + ulOutput, OBJECT_LEVEL_METER, 0,
                                lOutputLevel(aulWords[ulFirstWord + 4 + ulOutput]));
            }
            // All readings travel in one message, posted ahead of the view updates below, so the
            // new values are queued before the views are told to show them. With no meter in view
            // nothing is posted.
            if (!cMeters.empty())
                cCore.vPostUIMessageWithData(CORE_MESSAGE_METER_UPDATE_PARAMETER, 0, std::move(cMeters));
            if (cViews.bMonitor)
                cCore.vPostUIMessage(CORE_MESSAGE_UPDATE_SYSMON_METERS, cWux.m_ulDeviceID, 0);
            if (cViews.bSystem)
                cCore.vPostUIMessage(CORE_MESSAGE_UPDATE_SYSVIEW_METERS, cWux.m_ulDeviceID, 0);
        });
}
