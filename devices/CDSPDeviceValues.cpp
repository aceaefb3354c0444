// The values the families answer alike: the device-level ones, each family naming them by its own codes, and a
// channel's commands and meters.
#include "devices/CDSPDevice.h"

#include "devices/BlockCodes.h"
#include "devices/CProcObj.h"
#include "devices/ValueAnswers.h"

#include <algorithm>
#include <iterator>

namespace
{
// The level meter's parameter that reads the limiter line rather than the level.
constexpr int32_t LEVEL_METER_LIMITER_LINE = 1;
// The object code of a channel's commands.
constexpr int32_t OBJECT_CHANNEL_COMMAND = -1;
// The routing mode byte indexes this table, so the order of the entries is the mapping: mode 3
// reads "Routing Mode : 2x4 Crossover". A mode of 8 or more shows empty text.
constexpr const char* ROUTING_MODE_NAMES[] = {"Routing Mode : Mix Matrix",    "Routing Mode : Free Routing",
                                              "Routing Mode : 1x8 Crossover", "Routing Mode : 2x4 Crossover",
                                              "Routing Mode : 4x2 Crossover", "Routing Mode : 2x3 Crossover + 2 Aux",
                                              "Routing Mode : 2x3 Crossover", "Routing Mode : 2x2 Crossover + 2 Aux"};

// A channel command's state: Bypass All EQ answers the channel's flag as kept, the one-shot commands the flag 0, any
// other command nothing.
CControlMessage cAnswerChannelCommand(const CControlBinding& cQuery, const CChannelCommandValues& cCommands,
                                      uint32_t ulChannel)
{
    // No bound check here: cGetParameter has already held ulChannel below ulChannels, so a
    // family's bypass flags must cover that many channels.
    if (cQuery.m_lParameter == cCommands.lBypassCode)
        return cAnswerValue(cQuery, VALUE_FLAG, cCommands.cBypassed[ulChannel]);
    if (std::ranges::find(cCommands.cResetCodes, cQuery.m_lParameter) != cCommands.cResetCodes.end())
        return cAnswerValue(cQuery, VALUE_FLAG, 0);
    return CControlMessage();
}

// The level meter's limiter line: the limiter's threshold (parameter lThreshold) below lTop, or 0 for a channel
// without a limiter (null).
CControlMessage cAnswerLimiterLine(const CControlBinding& cQuery, const CProcObj* pcLimiter, int32_t lThreshold,
                                   int32_t lTop)
{
    if (pcLimiter == nullptr)
        return cAnswerValue(cQuery, VALUE_GAIN, 0);
    CControlMessage cThreshold;
    cThreshold.m_lParameter = lThreshold;
    // With a threshold of 6 and a top of 20 the line sits at -14.
    return cAnswerValue(cQuery, VALUE_GAIN, pcLimiter->cGetParameter(cThreshold).m_lValue2 - lTop);
}
} // namespace

// The first match wins: a device-level query ends in the first branch, while a channel query
// passes the range check, the channel commands, the meters and last the block's own parameters.
// Each step relies on the ones before it, so their order matters.
CControlMessage CDSPDevice::cGetParameter(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        // The shared values come first, so the family's cGetDeviceValue sees only the codes that
        // gave nullopt and cannot override a shared one.
        if (std::optional<CControlMessage> oShared = oAnswerDeviceValue(cQuery, cGetDeviceValueOptions()))
            return *oShared;
        return cGetDeviceValue(cQuery);
    }
    const CChannelValueOptions cOptions = cGetDeviceValueOptions().cChannels;
    // Both ends are checked while the channel is still signed, so the cast below cannot turn a
    // negative channel into a huge one. With 8 channels, 0 to 7 pass.
    if (cQuery.m_lChannel < 0 || cQuery.m_lChannel >= static_cast<int32_t>(cOptions.ulChannels))
        return CControlMessage();
    const auto ulChannel = static_cast<uint32_t>(cQuery.m_lChannel);
    // Settled before the block lookup, because with bBlockFirst a command that finds no block
    // would end in an empty message.
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
        return cAnswerChannelCommand(cQuery, cOptions.cCommands, ulChannel);
    const CProcObj* pcBlock = pcGetBlock(cQuery);
    // With bBlockFirst a channel lacking the block answers nothing, not even a meter level;
    // without it the meter branches below still answer.
    if (pcBlock == nullptr && cOptions.bBlockFirst)
        return CControlMessage();
    if (cQuery.m_lObject == BlockCodes::OBJECT_LEVEL_METER)
    {
        // Tested ahead of the offline check, so the limiter line keeps following the threshold
        // while the unit is offline or muted.
        if (cQuery.m_lParameter == LEVEL_METER_LIMITER_LINE)
            return cAnswerLimiterLine(
                cQuery,
                pcGetBlock(CControlBinding(cQuery.m_lTarget, cQuery.m_lChannel, cOptions.lLimiterObject, 0, 0, 0)),
                cOptions.lLimiterThreshold, cOptions.fnLevelTop(ulChannel));
        // A fire alarm mute counts like being offline: the fixed level replaces the block's own
        // reading.
        if (!m_bOnline || m_ulFireAlarmMute != 0)
            return cAnswerValue(cQuery, VALUE_GAIN, METER_OFFLINE_LEVEL);
    }
    // Unlike the level meter, these fall back only when offline; a fire alarm mute leaves them to
    // their block.
    for (const OfflineMeter& cMeter : cOptions.cOfflineMeters)
        if (cMeter.lObject == cQuery.m_lObject && !m_bOnline)
            return cAnswerValue(cQuery, VALUE_GAIN, cMeter.lLevel);
    return pcBlock != nullptr ? pcBlock->cGetParameter(cQuery) : CControlMessage();
}

// Translates the family's parameter code into a shared EDeviceValue and answers that. An empty
// text or a 0 is still an answer; only nullopt sends cGetParameter on to the family.
std::optional<CControlMessage> CDSPDevice::oAnswerDeviceValue(const CControlMessage& cQuery,
                                                              const CDeviceValueOptions& cOptions)
{
    // As unsigned, a negative index becomes a very large one (-1 gives 4294967295), so the single
    // upper-bound tests below reject it too.
    const auto ulIndex = static_cast<uint32_t>(cQuery.m_lIndex);
    const auto ulObjectChannel = static_cast<uint32_t>(cQuery.m_lObject);
    const CPresetValues& cPresets = cOptions.cPresets;
    const CNetworkEditValues& cNetworkEdit = cOptions.cNetworkEdit;
    auto fnFlag = [&cQuery](bool bOn) { return cAnswerValue(cQuery, VALUE_FLAG, bOn ? 1 : 0); };
    // Page codes run from 0 to lLastPageCode and win over the code table: with a last code of 5,
    // parameter 3 asks whether page 3 is shown, and 6 is looked up.
    const bool bPageCode = cQuery.m_lParameter >= 0 && cQuery.m_lParameter <= cOptions.lLastPageCode;
    switch (bPageCode ? EDeviceValue::PAGE_SHOWN : eFindDeviceValue(cOptions.cCodes, cQuery.m_lParameter))
    {
    case EDeviceValue::PAGE_SHOWN:
        return fnFlag(cOptions.cEditor.ulPage == static_cast<uint32_t>(cQuery.m_lParameter));
    case EDeviceValue::LINKED_WITH_SELECTED:
        return fnFlag(cOptions.fnLinked(ulObjectChannel, cOptions.cEditor.ulSelectedChannel));
    case EDeviceValue::SHOW_GLOBAL_EQ:
        return fnFlag(m_bShowGlobalEQ);
    case EDeviceValue::MAIN_PAGE_VIEW:
        return fnFlag(cOptions.cEditor.ulPage == 0 &&
                      cOptions.cEditor.ulMainPageView == static_cast<uint32_t>(cQuery.m_lParameter));
    case EDeviceValue::CHANNEL_BYPASSED:
    {
        const std::span<const uint8_t> cBypassed = cOptions.cChannels.cCommands.cBypassed;
        return cAnswerValue(cQuery, VALUE_FLAG, ulIndex < cBypassed.size() ? cBypassed[ulIndex] : 0);
    }
    case EDeviceValue::RECALL_OPTION:
        // Only a slot marked stored (1) has options; any other mark is a slot the unit has not filled.
        return fnFlag(ulIndex < cPresets.cStored.size() && cPresets.cStored[ulIndex] == 1 &&
                      bIsRecallOptionOn(cPresets.fnRecallFlags(ulIndex), static_cast<uint32_t>(cQuery.m_lSubIndex),
                                        cPresets.ulRecallSetBit));
    case EDeviceValue::NETWORK_EDIT:
        return fnFlag(cNetworkEdit.bOn);
    case EDeviceValue::IP_AUTOMATIC:
        return fnFlag(cNetworkEdit.ucIPMode == 0);
    case EDeviceValue::OFF:
        return fnFlag(false);
    case EDeviceValue::DEVICE_NAME:
        return cAnswerText(cQuery, m_strName);
    case EDeviceValue::CHANNEL_NAME:
        return cAnswerText(cQuery, strGetChannelName(ulObjectChannel));
    case EDeviceValue::EMPTY_TEXT:
        return cAnswerText(cQuery, CXPString());
    case EDeviceValue::LINKED_NAMES:
        return cAnswerText(cQuery, strJoinLinkedNames(
                                       ulGetMaxChannels(),
                                       [&cOptions, ulObjectChannel](uint32_t ulMember)
                                       { return cOptions.fnLinked(ulObjectChannel, ulMember); },
                                       [this](uint32_t ulMember) { return strGetChannelName(ulMember); }));
    case EDeviceValue::CURRENT_PRESET_NAME:
    {
        const uint32_t ulPreset = ulGetCurrentPreset();
        if (ulPreset == NO_PRESET)
            return cAnswerText(cQuery, CXPString());
        return cAnswerText(cQuery, strMarkModified(cPresets.fnName(ulPreset), cPresets.bCurrentModified));
    }
    case EDeviceValue::ROUTING_MODE_NAME:
        return cAnswerText(cQuery, cOptions.ucRoutingMode < std::size(ROUTING_MODE_NAMES)
                                       ? CXPString(ROUTING_MODE_NAMES[cOptions.ucRoutingMode])
                                       : CXPString());
    case EDeviceValue::PRESET_LIST:
        return cAnswerPresetList(cQuery, cPresets.cStored, cPresets.ulSelectionRow, m_ulSelectedPreset,
                                 cPresets.fnName);
    case EDeviceValue::AES_BIT:
        // Bit 0 is the lowest: a setup byte of 5 answers 1, 0, 1 for indexes 0 to 2.
        return cAnswerValue(cQuery, VALUE_MULTIPLE, ulIndex < 8 ? *cGetCommandOptions().pucAESSetup >> ulIndex & 1 : 0);
    case EDeviceValue::CONTACT_MODE:
        // One byte holds both contact values, the mode in the low three bits and the preset above
        // them: 42 gives mode 2 and preset 5.
        return cAnswerValue(cQuery, VALUE_MULTIPLE,
                            ulIndex < cOptions.cModeBytes.size() ? cOptions.cModeBytes[ulIndex] & 7 : 0);
    case EDeviceValue::CONTACT_PRESET:
        return cAnswerValue(cQuery, VALUE_MULTIPLE,
                            ulIndex < cOptions.cModeBytes.size() ? cOptions.cModeBytes[ulIndex] >> 3 : 0);
    case EDeviceValue::IP_ADDRESS:
    {
        // Out of the network edit the unit's own address shows, as text once it is known.
        if (!cNetworkEdit.bOn && !m_strIPAddress.empty())
            return cAnswerText(cQuery, CXPString(m_strIPAddress));
        uint32_t ulAddress = 0;
        // The first octet ends up highest: 1 then 2 make 258 after two rounds. Outside the edit
        // the loop does not run, so the answer is 0.
        for (uint32_t ulOctet = 0; cNetworkEdit.bOn && ulOctet < 4; ++ulOctet)
            ulAddress = ulAddress << 8 | cNetworkEdit.pucAddress[ulOctet];
        return cAnswerValue(cQuery, VALUE_IP_ADDRESS, static_cast<int32_t>(ulAddress));
    }
    case EDeviceValue::IP_PREFIX:
        return cAnswerValue(cQuery, VALUE_INTEGER, cNetworkEdit.ucPrefix);
    case EDeviceValue::LOAD_PROGRESS:
        // The 64-bit product keeps large step counts from overflowing, and the zero test guards
        // the division. The percentage is cut, not rounded: 3 of 8 steps give 37.
        return cAnswerValue(
            cQuery, VALUE_MULTIPLE,
            m_ulLoadSteps == 0 ? 0 : static_cast<int32_t>(uint64_t{m_ulLoadStepsDone} * 100 / m_ulLoadSteps));
    default:
        return std::nullopt;
    }
}

bool CDSPDevice::bIsBlockParameterEnabled(const CControlMessage& cQuery)
{
    CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterEnabled(cQuery);
}
