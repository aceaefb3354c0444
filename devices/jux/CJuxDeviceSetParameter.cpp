// Edits of a Jux device: channel edits change the settings copy and the linked channels and queue the unit's
// message; device-level codes name settings and commands of the whole device.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/jux/JuxCodes.h"
#include "panels/jux/CJuxControlPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Four leading words, 16 channel gains and two matrices of 8 by 8 gains: 4 + 16 + 128 = 148. The
// count sent in the fourth word leaves out the leading four, which gives 144. Both must change
// together with the channel counts.
constexpr uint32_t GAINS_REPORT_WORDS = 148;
constexpr uint32_t GAINS_REPORT_COUNT = 144;
constexpr uint32_t NAMES_TIMEOUT_MS = 50;
constexpr uint32_t SET_DANTE_OUT_CONFIG = 152;
// The sections that hold the input EQ bands, and those that hold the output EQ bands.
constexpr uint32_t INPUT_FILTER_SECTIONS[] = {0, 1};
constexpr uint32_t OUTPUT_FILTER_SECTIONS[] = {5, 6};

std::unique_ptr<CCommsMessage> pcDeviceMessage(uint32_t ulMessageID, const void* pchPayload, uint32_t ulLength,
                                               uint32_t ulTimeout = CCommsMessage::DEFAULT_TIMEOUT_MS)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, ulLength, pchPayload, true);
    pcMessage->m_ulTimeout = ulTimeout;
    return pcMessage;
}
} // namespace

// Only edits made by the user can be refused; values applied from elsewhere pass whatever the
// restrictions are.
bool CJuxDevice::bIsRefused(const CControlMessage& cMessage, bool bUser) const
{
    if (!bUser)
        return false;
    if (cMessage.m_lObject == OBJECT_NETWORK_MATRIX && m_ulDeviceType == JuxCodes::TYPE_WITHOUT_NETWORK)
        return true;
    const bool bInput = cMessage.m_lChannel < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS);
    const int32_t lBit = lGetEditRestriction(cMessage.m_lObject, cMessage.m_lParameter, bInput);
    // An edit is checked against its own bit and the one after it: bit 6 also tests bit 7. A
    // gain's polarity tests its own bit alone. A negative bit is passed on as -1, since adding one
    // to -1 would test bit 0, which belongs to another restriction.
    return bIsRestricted(lBit) || (cMessage.m_lParameter != JuxCodes::GAIN_POLARITY || cMessage.m_lObject != OBJECT_GAIN
                                       ? bIsRestricted(lBit < 0 ? -1 : lBit + 1)
                                       : false);
}

// Each channel edit runs through the same steps: the object is settled, the restriction checked,
// the block changed, the preset marked, and the resulting message handed to vQueueEditMessage.
// Paths that build no message, such as meters and channel commands, hand over a null pointer.
void CJuxDevice::vSetParameter(const CControlMessage& cMessage, bool bUser, bool bFinal)
{
    // Device-level codes leave here, before the channel range check, and so never reach the preset
    // marking or the queuing below.
    if (cMessage.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        vRunDeviceCommand(cMessage);
        return;
    }
    if (cMessage.m_lChannel < 0 || cMessage.m_lChannel >= static_cast<int32_t>(MAX_CHANNELS))
        return;
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    const bool bInput = ulChannel < JuxProcObjs::NUM_INPUTS;
    // The band meters of outputs are their filters.
    CControlMessage cRequest = cMessage;
    if (cRequest.m_lObject == OBJECT_DEQ_METER && ulChannel >= ulGetNumInputs())
        cRequest.m_lObject = OBJECT_FILTER;
    // The check uses the rewritten request, so a band meter edit of an output is judged by the
    // restrictions of filters.
    const bool bRefused = bIsRefused(cRequest, bUser);
    std::unique_ptr<CCommsMessage> pcMessage;
    switch (cRequest.m_lObject)
    {
    case OBJECT_GAIN:
    case OBJECT_DELAY:
    case OBJECT_FILTER:
    case OBJECT_LIMITER:
    case OBJECT_COMPRESSOR:
    case OBJECT_DEQ:
    case OBJECT_OUTPUT_GAIN2:
        if (pcGetBlock(cRequest) != nullptr)
            pcMessage = pcApplyLinkedEdit(cRequest, bUser, bRefused);
        break;
    case OBJECT_LOCAL_MATRIX:
    case OBJECT_NETWORK_MATRIX:
    {
        CProcObj* pcBlock = pcGetBlock(cRequest);
        if (pcBlock == nullptr || bRefused)
            break;
        // Modes from 2 up give way to 1 here: with mode 3 stored, one local matrix edit stores 1
        // and sends it along with the names. Network matrix edits leave the mode alone, as do the
        // edits the wizard itself makes.
        if (cRequest.m_lObject == OBJECT_LOCAL_MATRIX && m_cMemoryInfo.ucRoutingMode >= 2 && !m_bRoutingWizardActive)
        {
            // A plain matrix edit ends the wizard's routing mode.
            m_cMemoryInfo.ucRoutingMode = 1;
            vSendChannelNamesAndLinks();
            vRefreshPanel();
        }
        pcMessage = pcBlock->pcSetParameter(cRequest, true);
        if (bUser && cRequest.m_lParameter == JuxCodes::GAIN_LEVEL)
            vReportGainsToWallPanels();
        break;
    }
    case OBJECT_LEVEL_METER:
    case OBJECT_OUTPUT_METER:
    case OBJECT_DEQ_METER:
    case OBJECT_INPUT_METER:
        // A meter value only updates the copy; the block is told not to send and its result is
        // dropped.
        if (CProcObj* pcMeter = pcGetBlock(cRequest))
            pcMeter->pcSetParameter(cRequest, false);
        break;
    case OBJECT_CHANNEL_COMMAND:
        if (cRequest.m_lParameter == COMMAND_BYPASS_ALL_EQ)
            vToggleBypassAllEQ(cRequest);
        else if (cRequest.m_lParameter == COMMAND_RESET_PEQ)
            vResetChannelPEQ(ulChannel);
        break;
    default:
        break;
    }
    // The band meter lies within this range of objects but is left out, because for outputs it has
    // become a filter edit that does change the preset. The condition below excludes it for inputs
    // by looking at the original message.
    const bool bMeter = cRequest.m_lObject >= OBJECT_LEVEL_METER && cRequest.m_lObject <= OBJECT_INPUT_METER &&
                        cRequest.m_lObject != OBJECT_DEQ_METER;
    const bool bMute = cRequest.m_lObject == OBJECT_GAIN && cRequest.m_lParameter == JuxCodes::GAIN_MUTE;
    // Meter values and mutes leave the preset unmarked, and so do values being taken over from the
    // unit.
    if (!bMeter && !bMute && !(cMessage.m_lObject == OBJECT_DEQ_METER && bInput) && !m_bUpdatingFromDevice)
        vSetPresetModified(1);
    vQueueEditMessage(std::move(pcMessage), bUser, bFinal);
}

std::unique_ptr<CCommsMessage> CJuxDevice::pcApplyLinkedEdit(const CControlMessage& cMessage, bool bUser, bool bRefused)
{
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    // The high-pass object is named only for output channels; inputs pass -1 instead.
    const int32_t lHighPass = ulChannel >= JuxProcObjs::NUM_INPUTS ? OUTPUT_HIGH_PASS : -1;
    std::unique_ptr<CCommsMessage> pcMessage = pcApplyToLinkedChannels(
        cMessage, MAX_CHANNELS, [this, ulChannel](uint32_t ulMember) { return bIsChannelLinked(ulChannel, ulMember); },
        lHighPass, bUser, bRefused);
    // The report reads the gains back from the copy, so it has to follow the edit to carry the new
    // level. Refused edits and edits not made by the user send none.
    if (!bRefused && bUser && cMessage.m_lObject == OBJECT_GAIN && cMessage.m_lParameter == JuxCodes::GAIN_LEVEL)
        vReportGainsToWallPanels();
    return pcMessage;
}

void CJuxDevice::vToggleBypassAllEQ(const CControlMessage& cMessage)
{
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    // The number of bands is chosen for each member by its own channel, since inputs and outputs
    // have different counts.
    vBypassAllEQOfGroup(
        cMessage, [this, ulChannel](uint32_t ulMember) { return bIsChannelLinked(ulChannel, ulMember); },
        [](uint32_t ulMember)
        { return ulMember < JuxProcObjs::NUM_INPUTS ? JuxProcObjs::INPUT_EQ_BANDS : JuxProcObjs::OUTPUT_EQ_BANDS; },
        [this](uint32_t ulMember, uint32_t ulBand) -> CFilterObj& { return *pcGetFilterObj(ulMember, ulBand); },
        m_bEQBypassAll, m_ulEQBypassSaved);
}

void CJuxDevice::vSetPresetModified(uint32_t ulModified)
{
    vMarkPresetModified(ulModified, m_cDeviceInfo.ucCurrentPreset, JuxDeviceInfo::CURRENT_PRESET_MODIFIED,
                        m_bUpdatingFromDevice || ulGetCurrentPreset() == NO_PRESET, CODE_CURRENT_PRESET_NAME);
}

void CJuxDevice::vRefreshCurrentPresetName()
{
    vShowDeviceValue(CODE_CURRENT_PRESET_NAME);
}

// Sends the wall panels a full snapshot rather than the one gain that changed: device type, MAC
// address in two words, value count, then the channel gains and both matrices. The order of the
// loops is the layout of the message.
void CJuxDevice::vReportGainsToWallPanels()
{
    std::vector<uint32_t> vecWords;
    vecWords.reserve(GAINS_REPORT_WORDS);
    vecWords.push_back(m_ulDeviceType);
    uint32_t ulMACLow = 0;
    std::memcpy(&ulMACLow, m_cMACAddress.data(), 4);
    vecWords.push_back(ulMACLow);
    // The last two bytes of the address share a word, the fifth in the low byte: 0x05 and 0x06
    // give 0x0605. The upper half stays zero.
    vecWords.push_back(static_cast<uint32_t>(m_cMACAddress[4]) | static_cast<uint32_t>(m_cMACAddress[5]) << 8);
    vecWords.push_back(GAINS_REPORT_COUNT);
    auto fnGain = [this](uint32_t ulChannel, int32_t lObject, uint32_t ulInput)
    {
        // The gain is read through cGetParameter as any other reader would, and its level is taken
        // from the second value field.
        return static_cast<uint32_t>(
            cGetParameter(
                CControlMessage(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel),
                                                lObject, JuxCodes::GAIN_LEVEL, 0, static_cast<int32_t>(ulInput))))
                .m_lValue2);
    };
    for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
        vecWords.push_back(fnGain(ulChannel, OBJECT_GAIN, 0));
    // The local matrix comes first, output by output, with the inputs running fastest. Local
    // output 2, input 3 is word 4 + 16 + 2 * 8 + 3 = 39, and the same cell of the network matrix
    // lies 64 words later, at 103.
    for (const int32_t lMatrix : {OBJECT_LOCAL_MATRIX, OBJECT_NETWORK_MATRIX})
        for (uint32_t ulOutput = 0; ulOutput < JuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
                vecWords.push_back(fnGain(JuxProcObjs::NUM_INPUTS + ulOutput, lMatrix, ulInput));
    m_pcCore->vSendGainsToWallPanels(static_cast<uint32_t>(vecWords.size() * 4),
                                     reinterpret_cast<const uint8_t*>(vecWords.data()));
}

// The routing mode has no message of its own here: it travels as the byte after the names. Code
// that changes the mode, the names or the links in m_cMemoryInfo calls this afterwards to tell the
// unit.
void CJuxDevice::vSendChannelNamesAndLinks()
{
    std::vector<uint8_t> vecNames(4 + sizeof(m_cMemoryInfo.ucChannelNames) + 1);
    // The leading length counts the names and the mode byte, but not its own four bytes.
    const auto ulNamesBytes = static_cast<uint32_t>(vecNames.size() - 4);
    std::memcpy(vecNames.data(), &ulNamesBytes, 4);
    std::memcpy(vecNames.data() + 4, m_cMemoryInfo.ucChannelNames, sizeof(m_cMemoryInfo.ucChannelNames));
    vecNames.back() = m_cMemoryInfo.ucRoutingMode;
    vAddCommsMessage(
        pcDeviceMessage(SET_CHANNEL_NAMES, vecNames.data(), static_cast<uint32_t>(vecNames.size()), NAMES_TIMEOUT_MS));
    vAddCommsMessage(
        pcDeviceMessage(SET_LINKS, m_cMemoryInfo.ucLinkMasks, sizeof(m_cMemoryInfo.ucLinkMasks), NAMES_TIMEOUT_MS));
}

void CJuxDevice::vSendFlashID()
{
    const uint32_t ulZero = 0;
    vAddCommsMessage(pcDeviceMessage(FLASH_ID, &ulZero, 4));
}

void CJuxDevice::vSetPresetRecallOption(uint32_t ulPreset, uint32_t ulOption, bool bOn)
{
    // An empty slot has no options to change; the unit is still told the slot's flags.
    if (ulPreset >= NUM_PRESETS || m_bPresetPresent[ulPreset] == 0 || ulOption > 4)
        return;
    // Options 0 to 3 are on while their bit is clear, option 4 while its bit is set.
    uint32_t& ulFlags = m_cPresetMemoryInfo[ulPreset].ulRecallFlags;
    // Turning option 2 on clears bit 2, so flags of 7 become 3; turning option 4 on sets bit 4, so
    // 3 becomes 19. This changes the copy only and queues nothing.
    const bool bSetBit = ulOption == 4 ? bOn : !bOn;
    ulFlags = bSetBit ? ulFlags | 1u << ulOption : ulFlags & ~(1u << ulOption);
}

void CJuxDevice::vSendNetworkOutConfig()
{
    vAddCommsMessage(pcDeviceMessage(SET_DANTE_OUT_CONFIG, m_cDeviceInfo.aulNetworkOutConfig,
                                     sizeof(m_cDeviceInfo.aulNetworkOutConfig)));
}

void CJuxDevice::vSendModeBytes()
{
    vAddCommsMessage(pcDeviceMessage(SET_MODE_BYTES, m_cDeviceInfo.aucModeBytes, JuxDeviceInfo::NUM_MODE_BYTES));
}

// The system page edits m_cNetworkEdit, a working copy, so the device's own settings stay
// unchanged until vApplyNetworkSettings takes them over.
void CJuxDevice::vStartNetworkEdit(bool bEnable)
{
    m_bNetworkEditEnabled = bEnable;
    // Only the fields ahead of aucPadding2 are copied; whatever follows keeps its earlier value in
    // the working copy.
    std::memcpy(static_cast<void*>(&m_cNetworkEdit), &m_cDeviceInfo, offsetof(JuxDeviceInfo, aucPadding2));
    const bool bNoAddress = std::all_of(std::begin(m_cNetworkEdit.aucIPAddress), std::end(m_cNetworkEdit.aucIPAddress),
                                        [](uint8_t ucOctet) { return ucOctet == 0; });
    uint32_t aulParts[4] = {};
    // A stored address of all zeros, which vApplyNetworkSettings leaves behind when the mode is
    // not static, is replaced by the address the device is reached at, with a prefix length of 16.
    // If that text does not parse into four numbers, the zeros stay.
    if (bEnable && bNoAddress &&
        std::sscanf(m_strIPAddress.c_str(), "%u.%u.%u.%u", &aulParts[0], &aulParts[1], &aulParts[2], &aulParts[3]) == 4)
    {
        for (uint32_t ulPart = 0; ulPart < 4; ++ulPart)
            m_cNetworkEdit.aucIPAddress[ulPart] = static_cast<uint8_t>(aulParts[ulPart]);
        m_cNetworkEdit.ucIPPrefixLength = 16;
    }
    vRunOnPanel([](CJuxControlPanel& cPanel) { cPanel.vSetPage(CJuxControlPanel::PAGE_SYSTEM); });
    vRedrawPanel();
}

void CJuxDevice::vApplyNetworkSettings()
{
    const uint8_t* pucAddress = m_cNetworkEdit.aucIPAddress;
    const std::string strAddress = std::to_string(pucAddress[0]) + "." + std::to_string(pucAddress[1]) + "." +
                                   std::to_string(pucAddress[2]) + "." + std::to_string(pucAddress[3]);
    const bool bStatic = m_cNetworkEdit.ucIPMode != 0;
    // The address is looked up only when it is static and differs from the present one, so keeping
    // the device's own address is not reported as taken. A taken address returns before anything
    // is stored or sent, and the working copy keeps what was typed.
    if (bStatic && strAddress != m_strIPAddress && !m_pcCore->bIsAddressAvailable(strAddress))
    {
        bShowMessageBox("This IP is already taken by a connected device. \nPlease Enter a Unique IP", 0);
        return;
    }
    CDeviceLock cLock(m_cMutex);
    m_cDeviceInfo.ucIPMode = m_cNetworkEdit.ucIPMode;
    // Without a static address the octets and prefix are stored and sent as zeros, whatever the
    // working copy holds.
    for (uint32_t ulOctet = 0; ulOctet < 4; ++ulOctet)
        m_cDeviceInfo.aucIPAddress[ulOctet] = bStatic ? pucAddress[ulOctet] : 0;
    m_cDeviceInfo.ucIPPrefixLength = bStatic ? m_cNetworkEdit.ucIPPrefixLength : 0;
    // The payload is six bytes: the mode, the four octets in reading order, then the prefix
    // length.
    uint8_t aucPayload[6] = {m_cDeviceInfo.ucIPMode};
    std::memcpy(aucPayload + 1, m_cDeviceInfo.aucIPAddress, 4);
    aucPayload[5] = m_cDeviceInfo.ucIPPrefixLength;
    vAddCommsMessage(pcDeviceMessage(SET_IP_CONFIG, aucPayload, sizeof(aucPayload)));
}

void CJuxDevice::vRedrawPanel()
{
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CJuxDevice::vRefreshPanel()
{
    // The panel is set to the page it already shows, so the user keeps their place while its
    // contents follow the changed settings.
    vRunOnBuiltPanel([](CJuxControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    vRefreshEditorGraphs();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

// Resets the bands of the channel and of those linked to it. The side of the named channel, input
// or output, decides the band count, the default frequencies and the sections for the whole group.
void CJuxDevice::vResetChannelPEQ(uint32_t ulChannel)
{
    if (ulChannel < MAX_CHANNELS)
    {
        const bool bInput = ulChannel < JuxProcObjs::NUM_INPUTS;
        vResetGroupBands(
            MAX_CHANNELS, [this, ulChannel](uint32_t ulMember) { return bIsChannelLinked(ulChannel, ulMember); },
            [bInput](uint32_t) { return bInput ? JuxProcObjs::INPUT_EQ_BANDS : JuxProcObjs::OUTPUT_EQ_BANDS; },
            [this](uint32_t ulMember, uint32_t ulBand) -> CFilterObj& { return *pcGetFilterObj(ulMember, ulBand); },
            [bInput](uint32_t, uint32_t ulBand)
            { return bInput ? ulGetInputBandFrequency(ulBand) : ulGetOutputBandFrequency(ulBand); },
            {bInput ? std::span<const uint32_t>(INPUT_FILTER_SECTIONS)
                    : std::span<const uint32_t>(OUTPUT_FILTER_SECTIONS),
             [this](uint32_t ulSection) { return pcBuildPresetDataMessage(0, ulSection); }});
    }
    else
        vRefreshEditorGraphs();
    vRedrawPanel();
}
