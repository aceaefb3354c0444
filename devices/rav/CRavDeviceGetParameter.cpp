#include "devices/rav/CRavDevice.h"

#include "devices/ValueAnswers.h"
#include "devices/rav/RavDeviceCodes.h"
#include "panels/rav/CRavControlPanel.h"

namespace
{
constexpr int32_t LEVEL_METER_LIMIT = 1;
constexpr int32_t METER_OFFLINE_LEVEL = -20000;
using RavDeviceCodes::GAIN_LEVEL;
using RavDeviceCodes::GAIN_MUTE;
using RavDeviceCodes::GAIN_POLARITY;
using RavDeviceCodes::PRESET_LIST_SELECTION;
using RavDeviceCodes::RECALL_FLAG_SET_BY_EDIT;

// The codes of the device-level values the Rav answers itself; the table names those it answers alike with the other
// families, besides its pages' (0 to 5).
enum ERavQuery : int32_t
{
    QUERY_ROUTING_VIEW = 8,
    QUERY_LIMITERS_VIEW = 9,
    QUERY_RECALL_FLAG = 18,
    QUERY_ROUTING_MODE = 22
};
constexpr DeviceValueCode RAV_VALUE_CODES[] = {
    {6, EDeviceValue::LINKED_WITH_SELECTED},
    {7, EDeviceValue::DEVICE_NAME},
    {10, EDeviceValue::OFF},
    {17, EDeviceValue::PRESET_LIST},
    {20, EDeviceValue::CHANNEL_NAME},
    {26, EDeviceValue::AES_BIT},
    {29, EDeviceValue::LINKED_NAMES},
    {30, EDeviceValue::CURRENT_PRESET_NAME},
    {32, EDeviceValue::SHOW_GLOBAL_EQ},
    {34, EDeviceValue::OFF},
};

CXPString strPresetName(const RavDeviceMemoryInfo& cInfo)
{
    return strFromField(cInfo.ucName, RavDeviceMemoryInfo::NAME_BYTES);
}

bool bIsValidChannel(int32_t lChannel)
{
    return lChannel >= 0 && lChannel < static_cast<int32_t>(CRavDevice::MAX_CHANNELS);
}
} // namespace

CXPString CRavDevice::strGetRoutingModeText(uint32_t ulMode)
{
    static constexpr std::array<const char*, 8> TEXTS = {
        "Routing Mode : Mix Matrix",    "Routing Mode : Free Routing",         "Routing Mode : 1x8 Crossover",
        "Routing Mode : 2x4 Crossover", "Routing Mode : 4x2 Crossover",        "Routing Mode : 2x3 Crossover + 2 Aux",
        "Routing Mode : 2x3 Crossover", "Routing Mode : 2x2 Crossover + 2 Aux"};
    return ulMode < TEXTS.size() ? CXPString(TEXTS[ulMode]) : CXPString();
}

CControlMessage CRavDevice::cGetParameter(const CControlMessage& cQuery)
{
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
        return cGetDeviceCommandValue(cQuery);
    if (cQuery.m_lChannel < 0 || cQuery.m_lChannel >= static_cast<int32_t>(ulGetNumChannels()))
        return CControlMessage();
    const auto ulChannel = static_cast<uint32_t>(cQuery.m_lChannel);
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
        return cAnswerChannelCommand(cQuery, COMMAND_BYPASS_ALL_EQ, m_abEQBypassActive[ulChannel], {COMMAND_RESET_EQ});
    CProcObj* pcBlock = pcGetBlock(cQuery);
    if (pcBlock == nullptr)
        return CControlMessage();
    const bool bOnline = m_bOnline;
    switch (cQuery.m_lObject)
    {
    case OBJECT_LEVEL_METER:
        if (cQuery.m_lParameter == LEVEL_METER_LIMIT)
        {
            // The level meter marks the output limiter's threshold below the top of the model's range.
            if (bIsInput(ulChannel))
                return cAnswerValue(cQuery, VALUE_GAIN, 0);
            CControlMessage cThreshold(cQuery);
            cThreshold.m_lParameter = 0;
            const int64_t llLimit =
                int64_t{m_cProcObjs.m_acLimiter[ulChannel - NUM_INPUTS].cGetParameter(cThreshold).m_lValue2} -
                lGetMaxLevel();
            return cAnswerValue(cQuery, VALUE_GAIN, static_cast<int32_t>(llLimit));
        }
        return bOnline ? pcBlock->cGetParameter(cQuery) : cAnswerValue(cQuery, VALUE_GAIN, METER_OFFLINE_LEVEL);
    case OBJECT_LIMITER_METER:
    case OBJECT_DEQ_METER:
        return bOnline ? pcBlock->cGetParameter(cQuery) : cAnswerValue(cQuery, VALUE_GAIN, 0);
    case OBJECT_GAIN_REDUCTION_METER:
        return bOnline ? pcBlock->cGetParameter(cQuery) : cAnswerValue(cQuery, VALUE_GAIN, METER_OFFLINE_LEVEL);
    default:
        return pcBlock->cGetParameter(cQuery);
    }
}

CControlMessage CRavDevice::cGetDeviceCommandValue(const CControlMessage& cQuery)
{
    // A panel not built yet would show a new panel's page, view and channel.
    const CRavControlPanel* pcPanel = m_pcControlPanel.get();
    const uint32_t ulPage = pcPanel != nullptr ? pcPanel->ulGetCurrentPage() : CRavControlPanel::PAGE_MAIN;
    const std::optional<CControlMessage> oShared = oAnswerDeviceValue(
        cQuery,
        {.cCodes = RAV_VALUE_CODES,
         .ulPage = ulPage,
         .ulSelectedChannel = pcPanel != nullptr ? pcPanel->ulGetSelectedChannel() : 0,
         .lLastPageCode = 5,
         .ulChannels = MAX_CHANNELS,
         .fnLinked = [this](uint32_t ulChannel, uint32_t ulOther) { return bIsChannelLinked(ulChannel, ulOther); },
         .cPresetStored = std::span(m_abPresetStored).first(NUM_USER_PRESETS),
         .ulSelectionRow = PRESET_LIST_SELECTION,
         .fnPresetName = [this](uint32_t ulPreset) { return strPresetName(m_acPresetMemoryInfo[ulPreset]); },
         .bCurrentModified = (m_cDeviceInfo.ucCurrentPreset & RavDeviceInfo::CURRENT_PRESET_MODIFIED) != 0,
         .ucAESSetup = m_cDeviceInfo.ucAESSetup});
    if (oShared)
        return *oShared;
    const int32_t lCode = cQuery.m_lParameter;
    switch (lCode)
    {
    case QUERY_ROUTING_VIEW:
    case QUERY_LIMITERS_VIEW:
        return cAnswerValue(
            cQuery, VALUE_FLAG,
            ulPage == CRavControlPanel::PAGE_MAIN &&
                    (pcPanel != nullptr ? pcPanel->ulGetMainPageView() : CRavControlPanel::VIEW_ROUTING) ==
                        static_cast<uint32_t>(lCode)
                ? 1
                : 0);
    case QUERY_RECALL_FLAG:
        return cAnswerValue(
            cQuery, VALUE_FLAG,
            bGetPresetRecallFlag(static_cast<uint32_t>(cQuery.m_lIndex), static_cast<uint32_t>(cQuery.m_lSubIndex))
                ? 1
                : 0);
    case QUERY_ROUTING_MODE:
        return cAnswerText(cQuery, strGetRoutingModeText(m_cMemoryInfo.ucRoutingMode));
    default:
        return CControlMessage();
    }
}

bool CRavDevice::bGetPresetRecallFlag(uint32_t ulRow, uint32_t ulType) const
{
    if (ulRow >= NUM_USER_PRESETS || m_abPresetStored[ulRow] == 0)
        return false;
    return bIsRecallOptionOn(m_acPresetMemoryInfo[ulRow].ulRecallFlags, ulType, RECALL_FLAG_SET_BY_EDIT);
}

bool CRavDevice::bIsParameterEnabled(const CControlMessage& cQuery)
{
    // Only the edit flags count here: a control whose view flag is set is hidden by the panel.
    auto fnRestricted = [this](uint32_t ulBit) { return bIsRestricted(1u << ulBit); };
    auto fnEQEditable = [&fnRestricted](int32_t lChannel)
    {
        if (!bIsValidChannel(lChannel))
            return true;
        return bIsInput(static_cast<uint32_t>(lChannel)) ? !fnRestricted(2) : !fnRestricted(14);
    };
    if (cQuery.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        if (cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_RESET_EQ)
            return fnEQEditable(cQuery.m_lIndex);
        return true;
    }
    if (cQuery.m_lObject == OBJECT_CHANNEL_COMMAND)
    {
        if (cQuery.m_lParameter == COMMAND_BYPASS_ALL_EQ || cQuery.m_lParameter == COMMAND_RESET_EQ)
            return fnEQEditable(cQuery.m_lChannel);
        return false;
    }
    CProcObj* pcBlock = pcGetBlock(cQuery);
    if (pcBlock == nullptr)
        return false;
    const bool bInput = bIsInput(static_cast<uint32_t>(cQuery.m_lChannel));
    bool bRestricted = false;
    switch (cQuery.m_lObject)
    {
    case OBJECT_GAIN:
        if (bInput)
            bRestricted =
                (fnRestricted(0) && (cQuery.m_lParameter == GAIN_LEVEL || cQuery.m_lParameter == GAIN_MUTE)) ||
                (fnRestricted(22) && cQuery.m_lParameter == GAIN_POLARITY);
        else
            bRestricted = (fnRestricted(12) && cQuery.m_lParameter == GAIN_LEVEL) ||
                          (fnRestricted(24) && cQuery.m_lParameter == GAIN_MUTE) ||
                          (fnRestricted(23) && cQuery.m_lParameter == GAIN_POLARITY);
        break;
    case OBJECT_MATRIX:
        bRestricted = fnRestricted(10);
        break;
    case OBJECT_DELAY:
        bRestricted = fnRestricted(bInput ? 6 : 18);
        break;
    case OBJECT_FILTER:
        bRestricted = fnRestricted(bInput ? 2 : 14);
        break;
    case OBJECT_LIMITER:
        bRestricted = fnRestricted(20);
        break;
    case OBJECT_COMPRESSOR:
        bRestricted = fnRestricted(8);
        break;
    case OBJECT_DEQ:
        bRestricted = fnRestricted(bInput ? 4 : 16);
        break;
    default:
        break;
    }
    return !bRestricted && pcBlock->bIsParameterEnabled(cQuery);
}
