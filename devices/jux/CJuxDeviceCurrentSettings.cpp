// The current settings the unit reports: its current-settings sections and its mode bytes. None of it is written
// into the settings copy directly: each value goes through the core dispatcher with sending off, so the links,
// the open panels and the document follow and nothing is echoed to the unit.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "devices/ProcessorSettings.h"
#include "devices/jux/JuxCodes.h"
#include "devices/jux/JuxSections.h"
#include "platform/DiagnosticLog.h"

#include <cstring>

namespace
{
constexpr uint32_t SECTION_LOCAL_MATRIX = 3;
constexpr uint32_t SECTION_NETWORK_MATRIX = 4;
constexpr uint32_t SECTION_FIRST_OUTPUTS = 5;
constexpr uint32_t CHANNELS_PER_SECTION = 4;

// One parameter of a block: its code and value kind.
struct ParameterField
{
    int32_t lParameter;
    int32_t lKind;
};

// The parameters a reported block carries, in the order the unit's values are applied.
constexpr ParameterField INPUT_GAIN_FIELDS[] = {{0, VALUE_GAIN}, {1, VALUE_FLAG}, {2, VALUE_FLAG}};
constexpr ParameterField INPUT_BAND_FIELDS[] = {
    {4, VALUE_MULTIPLE}, {2, VALUE_FREQUENCY}, {1, VALUE_GAIN}, {3, VALUE_Q}, {5, VALUE_FLAG}};
constexpr ParameterField INPUT_XOVER_FIELDS[] = {{4, VALUE_MULTIPLE}, {2, VALUE_FREQUENCY}, {5, VALUE_FLAG}};
constexpr ParameterField COMPRESSOR_FIELDS[] = {
    {0, VALUE_GAIN}, {2, VALUE_TIME}, {3, VALUE_TIME}, {4, VALUE_GAIN}, {1, VALUE_INTEGER}};
constexpr ParameterField DEQ_FIELDS[] = {{4, VALUE_MULTIPLE}, {2, VALUE_FREQUENCY}, {1, VALUE_GAIN},
                                         {3, VALUE_Q},        {11, VALUE_FLAG},     {5, VALUE_GAIN},
                                         {7, VALUE_TIME},     {8, VALUE_TIME},      {9, VALUE_GAIN},
                                         {6, VALUE_INTEGER},  {10, VALUE_MULTIPLE}, {12, VALUE_MULTIPLE}};
constexpr ParameterField DELAY_FIELDS[] = {{2, VALUE_MULTIPLE}, {0, VALUE_DELAY}};
constexpr ParameterField CROSSPOINT_FIELDS[] = {{0, VALUE_GAIN}, {1, VALUE_FLAG}};
constexpr ParameterField OUTPUT_BAND_FIELDS[] = {{6, VALUE_MULTIPLE}, {4, VALUE_MULTIPLE}, {2, VALUE_FREQUENCY},
                                                 {1, VALUE_GAIN},     {3, VALUE_Q},        {5, VALUE_FLAG}};
constexpr ParameterField OUTPUT_XOVER_FIELDS[] = {
    {6, VALUE_MULTIPLE}, {4, VALUE_MULTIPLE}, {2, VALUE_FREQUENCY}, {5, VALUE_FLAG}};
constexpr ParameterField OUTPUT_GAIN2_FIELDS[] = {{6, VALUE_MULTIPLE}, {0, VALUE_GAIN}};
constexpr ParameterField OUTPUT_GAIN_FIELDS[] = {
    {6, VALUE_MULTIPLE}, {0, VALUE_GAIN}, {1, VALUE_FLAG}, {2, VALUE_FLAG}};
constexpr ParameterField LIMITER_FIELDS[] = {{7, VALUE_MULTIPLE}, {5, VALUE_FLAG}, {0, VALUE_GAIN},    {1, VALUE_TIME},
                                             {2, VALUE_MULTIPLE}, {3, VALUE_GAIN}, {4, VALUE_MULTIPLE}};
} // namespace

void CJuxDevice::vApplyFromUnit(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                int32_t lSubIndex, int32_t lKind, int32_t lValue)
{
    CControlMessage cMessage(
        CControlBinding(static_cast<int32_t>(m_ulDeviceID), lChannel, lObject, lParameter, lIndex, lSubIndex));
    cMessage.m_lValueKind = lKind;
    if (lKind == VALUE_GAIN)
        cMessage.m_lValue2 = lValue;
    else
        cMessage.m_lValue = lValue;
    std::vector<CXPRect> cRects;
    m_pcCore->vHandleControlMessage(cMessage, cRects, nullptr, false, false, true);
}

void CJuxDevice::vHandleCurrentSection(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < JuxCodes::SECTION_REPLY_HEADER)
        return;
    uint32_t aulHead[2] = {};
    std::memcpy(aulHead, pchPayload, sizeof(aulHead));
    const uint32_t ulSection = aulHead[0];
    vLogDiagnosticFormat("Got GET_CURRENT_SETTINGS_SECTION, section ID = %u, data size = %u\n", ulSection, aulHead[1]);
    if (ulSection >= NUM_SECTIONS || ulPayloadLength - JuxCodes::SECTION_REPLY_HEADER < ulJuxSectionBytes(ulSection))
        return;
    // The blocks are decoded by their own readers into a scratch image, then applied value by value.
    auto pcReported = std::make_unique<JuxProcObjs>(m_cProcObjs);
    vWalkJuxSection(*pcReported, ulSection, CSectionBlockReader{pchPayload + JuxCodes::SECTION_REPLY_HEADER});
    const JuxProcObjs& cReported = *pcReported;
    auto fnApply = [this](const CProcObj& cBlock, uint32_t ulChannel, int32_t lObject, int32_t lIndex,
                          int32_t lSubIndex, const auto& acFields)
    {
        for (const ParameterField& cField : acFields)
        {
            CControlMessage cQuery;
            cQuery.m_lParameter = cField.lParameter;
            const CControlMessage cValue = cBlock.cGetParameter(cQuery);
            vApplyFromUnit(static_cast<int32_t>(ulChannel), lObject, cField.lParameter, lIndex, lSubIndex, cField.lKind,
                           cField.lKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue);
        }
    };
    m_bUpdatingFromDevice = true;
    if (ulSection < SECTION_DELAYS)
    {
        for (uint32_t ulInput = ulSection * CHANNELS_PER_SECTION; ulInput < (ulSection + 1) * CHANNELS_PER_SECTION;
             ++ulInput)
        {
            fnApply(cReported.m_acChannelGain[ulInput], ulInput, OBJECT_GAIN, 0, 0, INPUT_GAIN_FIELDS);
            for (uint32_t ulBand = 0; ulBand < JuxProcObjs::INPUT_EQ_BANDS; ++ulBand)
                fnApply(cReported.m_acInputEQ[ulInput][ulBand], ulInput, OBJECT_FILTER, static_cast<int32_t>(ulBand), 0,
                        INPUT_BAND_FIELDS);
            fnApply(cReported.m_acInputFilter[ulInput], ulInput, OBJECT_FILTER, INPUT_HIGH_PASS, 0, INPUT_XOVER_FIELDS);
            fnApply(cReported.m_acCompressor[ulInput], ulInput, OBJECT_COMPRESSOR, 0, 0, COMPRESSOR_FIELDS);
            for (uint32_t ulBand = 0; ulBand < JuxProcObjs::DEQ_BANDS; ++ulBand)
                fnApply(cReported.m_acDEQ[ulInput][ulBand], ulInput, OBJECT_DEQ, static_cast<int32_t>(ulBand), 0,
                        DEQ_FIELDS);
        }
    }
    else if (ulSection == SECTION_DELAYS)
    {
        for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
            fnApply(cReported.m_acDelay[ulChannel], ulChannel, OBJECT_DELAY, 0, 0, DELAY_FIELDS);
    }
    else if (ulSection == SECTION_LOCAL_MATRIX || ulSection == SECTION_NETWORK_MATRIX)
    {
        const bool bLocal = ulSection == SECTION_LOCAL_MATRIX;
        for (uint32_t ulOutput = 0; ulOutput < JuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
                fnApply(bLocal ? cReported.m_acMatrixGain[ulInput][ulOutput]
                               : cReported.m_acNetworkMatrixGain[ulInput][ulOutput],
                        JuxProcObjs::NUM_INPUTS + ulOutput, bLocal ? OBJECT_LOCAL_MATRIX : OBJECT_NETWORK_MATRIX,
                        static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulInput), CROSSPOINT_FIELDS);
    }
    else
    {
        const uint32_t ulFirst = (ulSection - SECTION_FIRST_OUTPUTS) * CHANNELS_PER_SECTION;
        for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + CHANNELS_PER_SECTION; ++ulOutput)
        {
            const uint32_t ulChannel = JuxProcObjs::NUM_INPUTS + ulOutput;
            for (uint32_t ulBand = 0; ulBand < JuxProcObjs::OUTPUT_EQ_BANDS; ++ulBand)
                fnApply(cReported.m_acOutputEQ[ulOutput][ulBand], ulChannel, OBJECT_FILTER,
                        static_cast<int32_t>(ulBand), 0, OUTPUT_BAND_FIELDS);
            fnApply(cReported.m_acHighPass[ulOutput], ulChannel, OBJECT_FILTER, OUTPUT_HIGH_PASS, 0,
                    OUTPUT_XOVER_FIELDS);
            fnApply(cReported.m_acLowPass[ulOutput], ulChannel, OBJECT_FILTER, OUTPUT_LOW_PASS, 0, OUTPUT_XOVER_FIELDS);
            fnApply(cReported.m_acOutputGain2[ulOutput], ulChannel, OBJECT_OUTPUT_GAIN2, 0, 0, OUTPUT_GAIN2_FIELDS);
            fnApply(cReported.m_acChannelGain[ulChannel], ulChannel, OBJECT_GAIN, 0, 0, OUTPUT_GAIN_FIELDS);
            fnApply(cReported.m_acLimiter[ulOutput], ulChannel, OBJECT_LIMITER, 0, 0, LIMITER_FIELDS);
        }
    }
    m_bUpdatingFromDevice = false;
}

void CJuxDevice::vHandleModeBytes(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < JuxDeviceInfo::NUM_MODE_BYTES)
        return;
    for (uint32_t ulByte = 0; ulByte < JuxDeviceInfo::NUM_MODE_BYTES; ++ulByte)
    {
        m_cDeviceInfo.aucModeBytes[ulByte] = pchPayload[ulByte];
        vApplyFromUnit(CControlBinding::CHANNEL_DEVICE, 0, CODE_CONTACT_FUNCTION, static_cast<int32_t>(ulByte), 0,
                       VALUE_MULTIPLE, pchPayload[ulByte]);
    }
}
