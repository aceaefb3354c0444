// Settings the unit reports: its current-settings sections, its mode bytes and its channel records. None of it is
// written into the settings copy directly: each value goes through the core dispatcher with sending off, so the
// links, the document's modified mark and the open panels follow and nothing is echoed to the unit.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"
#include "devices/tarsk/TarskCodes.h"
#include "devices/tarsk/TarskSections.h"
#include "platform/DiagnosticLog.h"

#include <cstring>

namespace
{
constexpr uint32_t FULL_OUTPUT_BYTES = 392;
constexpr uint32_t FULL_BAND_BYTES = 20;
constexpr uint32_t FULL_HIGH_PASS = 320;
constexpr uint32_t FULL_LOW_PASS = 332;
constexpr uint32_t FULL_GAIN = 344;
constexpr uint32_t FULL_LIMITER = 360;
constexpr uint32_t FULL_DELAY = 388;

// One parameter of a block: its code and value kind.
struct ParameterField
{
    int32_t lParameter;
    int32_t lKind;
};

// The parameters a reported block carries, in the order the unit's values are applied.
constexpr ParameterField GAIN_FIELDS[] = {{6, VALUE_MULTIPLE}, {0, VALUE_GAIN}, {1, VALUE_FLAG}, {2, VALUE_FLAG}};
constexpr ParameterField EQ_GAIN_FIELDS[] = {{6, VALUE_MULTIPLE}, {0, VALUE_GAIN}};
constexpr ParameterField BAND_FIELDS[] = {{6, VALUE_MULTIPLE}, {4, VALUE_MULTIPLE}, {2, VALUE_FREQUENCY},
                                          {1, VALUE_GAIN},     {3, VALUE_Q},        {5, VALUE_FLAG}};
constexpr ParameterField XOVER_FIELDS[] = {
    {6, VALUE_MULTIPLE}, {4, VALUE_MULTIPLE}, {2, VALUE_FREQUENCY}, {5, VALUE_FLAG}};
constexpr ParameterField LIMITER_FIELDS[] = {{7, VALUE_MULTIPLE}, {5, VALUE_FLAG}, {0, VALUE_GAIN},    {1, VALUE_TIME},
                                             {2, VALUE_MULTIPLE}, {3, VALUE_GAIN}, {4, VALUE_MULTIPLE}};
constexpr ParameterField DELAY_FIELDS[] = {{2, VALUE_MULTIPLE}, {0, VALUE_DELAY}};
} // namespace

void CTarskDevice::vHandleCurrentSection(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 8)
        return;
    const auto ulSection = static_cast<uint32_t>(lWord(pchPayload, 0));
    vLogDiagnosticFormat("Got GET_CURRENT_SETTINGS_SECTION, section ID = %d, data size = %d\n",
                         static_cast<int>(ulSection), static_cast<int>(lWord(pchPayload, 4)));
    if (ulSection >= NUM_SECTIONS || ulPayloadLength - 8 < ulTarskSectionBytes(ulSection))
        return;
    // The blocks are decoded by their own readers into a scratch image, then applied value by value.
    auto pcReported = std::make_unique<TarskProcObjs>(m_cCurrentProcObjs);
    vReadSection(*pcReported, ulSection, pchPayload + 8);
    const TarskProcObjs& cReported = *pcReported;
    auto vApplyBlockFromUnit = [this](const CProcObj& cBlock, int32_t lOutput, int32_t lObject, int32_t lIndex,
                                      int32_t lSubIndex, const auto& acFields)
    {
        for (const ParameterField& cField : acFields)
        {
            CControlMessage cQuery;
            cQuery.m_lParameter = cField.lParameter;
            const CControlMessage cValue = cBlock.cGetParameter(cQuery);
            vApplyFromUnit(lOutput, lObject, cField.lParameter, lIndex, lSubIndex, cField.lKind,
                           cField.lKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue);
        }
    };
    m_bSuppressPresetModified = true;
    if (ulSection == SECTION_DELAYS)
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            vApplyBlockFromUnit(cReported.m_acDelay[ulOutput], static_cast<int32_t>(ulOutput), OBJECT_DELAY, 0, 0,
                                DELAY_FIELDS);
    else if (ulSection == SECTION_NETWORK_MATRIX_GAINS)
        for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
            vApplyBlockFromUnit(cReported.m_acNetworkInputGain[ulInput], static_cast<int32_t>(ulInput),
                                OBJECT_NETWORK_INPUT_GAIN, 0, 0, EQ_GAIN_FIELDS);
    else if (ulSection < SECTION_FIRST_OUTPUTS)
    {
        const uint32_t ulFirst = (ulSection - SECTION_FIRST_CROSSPOINTS) * 4;
        for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + 4; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
                vApplyBlockFromUnit(cReported.m_acCrosspoint[ulInput][ulOutput], static_cast<int32_t>(ulOutput),
                                    OBJECT_CROSSPOINT, static_cast<int32_t>(m_ulDeviceID),
                                    static_cast<int32_t>(ulInput), GAIN_FIELDS);
    }
    else
    {
        const uint32_t ulFirst = (ulSection - SECTION_FIRST_OUTPUTS) * 4;
        for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + 4; ++ulOutput)
        {
            const auto lOutput = static_cast<int32_t>(ulOutput);
            for (uint32_t ulBand = 0; ulBand < TarskProcObjs::EQ_BANDS; ++ulBand)
                vApplyBlockFromUnit(cReported.m_acEQ[ulOutput][ulBand], lOutput, OBJECT_FILTER,
                                    static_cast<int32_t>(ulBand), 0, BAND_FIELDS);
            vApplyBlockFromUnit(cReported.m_acHighPass[ulOutput], lOutput, OBJECT_FILTER, FILTER_HIGH_PASS, 0,
                                XOVER_FIELDS);
            vApplyBlockFromUnit(cReported.m_acLowPass[ulOutput], lOutput, OBJECT_FILTER, FILTER_LOW_PASS, 0,
                                XOVER_FIELDS);
            vApplyBlockFromUnit(cReported.m_acEQGain[ulOutput], lOutput, OBJECT_EQ_GAIN, 0, 0, EQ_GAIN_FIELDS);
            vApplyBlockFromUnit(cReported.m_acOutputGain[ulOutput], lOutput, OBJECT_GAIN, 0, 0, GAIN_FIELDS);
            vApplyBlockFromUnit(cReported.m_acLimiter[ulOutput], lOutput, OBJECT_LIMITER, 0, 0, LIMITER_FIELDS);
        }
    }
    m_bSuppressPresetModified = false;
}

void CTarskDevice::vHandleModeBytes(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < TarskDeviceInfo::NUM_MODE_BYTES)
        return;
    for (uint32_t ulByte = 0; ulByte < TarskDeviceInfo::NUM_MODE_BYTES; ++ulByte)
    {
        m_cDeviceInfo.aucModeBytes[ulByte] = pchPayload[ulByte];
        vApplyFromUnit(CControlBinding::CHANNEL_DEVICE, 0, CODE_CONTACT_MODE, static_cast<int32_t>(ulByte), 0,
                       VALUE_MULTIPLE, pchPayload[ulByte]);
    }
}

bool CTarskDevice::bHandleChannelMessage(const CCommsMessage& cMessage)
{
    if (cMessage.m_lChannel < 0 || cMessage.m_lChannel >= static_cast<int32_t>(ulGetNumOutputs()))
        return false;
    const int32_t lOutput = cMessage.m_lChannel;
    const uint8_t* pchPayload = cMessage.pchGetPayload();
    const uint32_t ulLength = pchPayload != nullptr ? cMessage.m_ulPayloadLength : 0;
    const auto lBlock = static_cast<int32_t>(cMessage.m_ulBlock);
    if (lBlock == -1)
    {
        if (cMessage.m_ulMessageID != GET_DEVICE_INFO || ulLength < FULL_OUTPUT_BYTES)
            return false;
        m_bSuppressPresetModified = true;
        vLogDiagnosticFormat("CTarskDevice::bHandleChannelMessage channel = %d\n", lOutput);
        for (uint32_t ulBand = 0; ulBand < TarskProcObjs::EQ_BANDS; ++ulBand)
            vApplyFullBand(lOutput, static_cast<int32_t>(ulBand), pchPayload + ulBand * FULL_BAND_BYTES, true);
        vApplyFullCrossover(lOutput, FILTER_HIGH_PASS, pchPayload + FULL_HIGH_PASS, true);
        vApplyFullCrossover(lOutput, FILTER_LOW_PASS, pchPayload + FULL_LOW_PASS, true);
        vApplyGainBlock(lOutput, pchPayload + FULL_GAIN, true);
        vApplyLimiterBlock(lOutput, pchPayload + FULL_LIMITER, true);
        vApplyFromUnit(lOutput, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, lWord(pchPayload, FULL_DELAY));
        m_bSuppressPresetModified = false;
        return true;
    }
    switch (lBlock)
    {
    case OBJECT_GAIN:
        if (ulLength >= 13)
            vApplyGainBlock(lOutput, pchPayload, false);
        break;
    case OBJECT_DELAY:
        if (ulLength >= 4)
            vApplyFromUnit(lOutput, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, lWord(pchPayload, 0));
        break;
    case OBJECT_FILTER:
    {
        if (ulLength < 13)
            break;
        const int32_t lIndex = lWord(pchPayload, 0);
        if (lIndex >= 0 && lIndex < static_cast<int32_t>(TarskProcObjs::EQ_BANDS) && ulLength >= 22)
            vApplyFullBand(lOutput, lIndex, pchPayload + 4, false);
        else if (lIndex == FILTER_HIGH_PASS || lIndex == FILTER_LOW_PASS)
            vApplyFullCrossover(lOutput, lIndex, pchPayload + 4, false);
        break;
    }
    case OBJECT_LIMITER:
        if (ulLength >= 24)
            vApplyLimiterBlock(lOutput, pchPayload, false);
        break;
    default:
        break;
    }
    return false;
}

void CTarskDevice::vApplyFullBand(int32_t lOutput, int32_t lBand, const uint8_t* pchBand, bool bWithLock)
{
    // Type, frequency, gain, Q, then the bypass and lock bytes.
    if (bWithLock)
        vApplyFromUnit(lOutput, OBJECT_FILTER, 6, lBand, 0, VALUE_MULTIPLE, pchBand[17]);
    vApplyFromUnit(lOutput, OBJECT_FILTER, 4, lBand, 0, VALUE_MULTIPLE, lWord(pchBand, 0));
    vApplyFromUnit(lOutput, OBJECT_FILTER, 2, lBand, 0, VALUE_FREQUENCY, lWord(pchBand, 4));
    vApplyFromUnit(lOutput, OBJECT_FILTER, 1, lBand, 0, VALUE_GAIN, lWord(pchBand, 8));
    vApplyFromUnit(lOutput, OBJECT_FILTER, 3, lBand, 0, VALUE_Q, lWord(pchBand, 12));
    vApplyFromUnit(lOutput, OBJECT_FILTER, 5, lBand, 0, VALUE_FLAG, pchBand[16]);
}

void CTarskDevice::vApplyFullCrossover(int32_t lOutput, int32_t lIndex, const uint8_t* pchFilter, bool bWithLock)
{
    // Type, frequency, then the bypass and lock bytes.
    if (bWithLock)
        vApplyFromUnit(lOutput, OBJECT_FILTER, 6, lIndex, 0, VALUE_MULTIPLE, pchFilter[9]);
    vApplyFromUnit(lOutput, OBJECT_FILTER, 4, lIndex, 0, VALUE_MULTIPLE, lWord(pchFilter, 0));
    vApplyFromUnit(lOutput, OBJECT_FILTER, 2, lIndex, 0, VALUE_FREQUENCY, lWord(pchFilter, 4));
    vApplyFromUnit(lOutput, OBJECT_FILTER, 5, lIndex, 0, VALUE_FLAG, pchFilter[8]);
}

void CTarskDevice::vApplyGainBlock(int32_t lOutput, const uint8_t* pchGain, bool bWithLock)
{
    if (bWithLock)
        vApplyFromUnit(lOutput, OBJECT_GAIN, 6, 0, 0, VALUE_MULTIPLE, pchGain[13]);
    vApplyFromUnit(lOutput, OBJECT_GAIN, 0, 0, 0, VALUE_GAIN, lWord(pchGain, 0));
    vApplyFromUnit(lOutput, OBJECT_GAIN, 1, 0, 0, VALUE_FLAG, pchGain[12] & 1);
    vApplyFromUnit(lOutput, OBJECT_GAIN, 2, 0, 0, VALUE_FLAG, pchGain[12] >> 1 & 1);
}

void CTarskDevice::vApplyLimiterBlock(int32_t lOutput, const uint8_t* pchLimiter, bool bWithLock)
{
    if (bWithLock)
        vApplyFromUnit(lOutput, OBJECT_LIMITER, 7, 0, 0, VALUE_MULTIPLE, pchLimiter[24]);
    vApplyFromUnit(lOutput, OBJECT_LIMITER, 5, 0, 0, VALUE_FLAG, lWord(pchLimiter, 20));
    vApplyFromUnit(lOutput, OBJECT_LIMITER, 0, 0, 0, VALUE_GAIN,
                   lLevelAbove(lWord(pchLimiter, 0), TarskCodes::LIMITER_LEVEL_OFFSET));
    vApplyFromUnit(lOutput, OBJECT_LIMITER, 1, 0, 0, VALUE_TIME, lWord(pchLimiter, 4));
    vApplyFromUnit(lOutput, OBJECT_LIMITER, 2, 0, 0, VALUE_MULTIPLE, lWord(pchLimiter, 8));
    vApplyFromUnit(lOutput, OBJECT_LIMITER, 3, 0, 0, VALUE_GAIN, lWord(pchLimiter, 12));
    vApplyFromUnit(lOutput, OBJECT_LIMITER, 4, 0, 0, VALUE_MULTIPLE, lWord(pchLimiter, 16));
}
