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
#include <string>

namespace
{
// Takes what the unit reports about its current state and replays it through the program as value
// changes. A section reply is checked for length, decoded into a scratch image and handed on block
// by block, with the section number deciding which channels and blocks it covers. A mode-byte
// reply is stored in the device information and applied byte by byte. m_bUpdatingFromDevice is
// raised while a section's values are applied and lowered after the last one, so a return added
// between those two points would leave it set.
constexpr uint32_t SECTION_LOCAL_MATRIX = 3;
constexpr uint32_t SECTION_NETWORK_MATRIX = 4;
constexpr uint32_t SECTION_FIRST_OUTPUTS = 5;
} // namespace

void CJuxDevice::vHandleCurrentSection(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // Must come before the later length test: that test subtracts the header length from an
    // unsigned value, which would wrap to a huge number for a shorter reply.
    if (ulPayloadLength < JuxCodes::SECTION_REPLY_HEADER)
        return;
    uint32_t aulHead[2] = {};
    // Copied out rather than read through a cast pointer, because a byte payload need not be
    // aligned for 32-bit reads. The words are taken in the host's own byte order.
    std::memcpy(aulHead, pchPayload, sizeof(aulHead));
    const uint32_t ulSection = aulHead[0];
    // The second header word, the size the unit states, is only logged. Whether enough data came
    // is judged from the payload length.
    vLogDiagnosticFormat("Got GET_CURRENT_SETTINGS_SECTION, section ID = %u, data size = %u\n", ulSection, aulHead[1]);
    // The section number is tested first, so ulJuxSectionBytes is asked only about numbers below
    // NUM_SECTIONS. A payload longer than the section needs is accepted.
    if (ulSection >= NUM_SECTIONS || ulPayloadLength - JuxCodes::SECTION_REPLY_HEADER < ulJuxSectionBytes(ulSection))
        return;
    // The blocks are decoded by their own readers into a scratch image as they came, then applied and held value by
    // value.
    auto pcReported = std::make_unique<JuxProcObjs>(m_cProcObjs);
    // The scratch image starts as a copy of the held settings, so whatever the walk does not write
    // keeps its held value.
    vWalkJuxSection(*pcReported, ulSection,
                    CSectionBlockReader{.m_pchData = pchPayload + JuxCodes::SECTION_REPLY_HEADER, .m_bAsSent = true});
    const JuxProcObjs& cReported = *pcReported;
    // Lives until the function ends, so it spans every value applied below.
    CUnitReport cReport(*this);
    m_bUpdatingFromDevice = true;
    // For these sections the section number is itself the number of the input group: section 0
    // covers the inputs of group 0.
    if (ulSection < SECTION_DELAYS)
    {
        for (const uint32_t ulInput : cChannelsOfGroup(ulSection))
        {
            vApplyBlockValues(cReported.m_acChannelGain[ulInput], UnitRecords::GAIN,
                              {static_cast<int32_t>(ulInput), OBJECT_GAIN}, false);
            for (uint32_t ulBand = 0; ulBand < JuxProcObjs::INPUT_EQ_BANDS; ++ulBand)
                vApplyBlockValues(cReported.m_acInputEQ[ulInput][ulBand], UnitRecords::EQ_BAND,
                                  {static_cast<int32_t>(ulInput), OBJECT_FILTER, static_cast<int32_t>(ulBand)}, false);
            // The high-pass shares OBJECT_FILTER with the EQ bands and is told apart by its index
            // alone. pcGetFilterObj uses the same INPUT_HIGH_PASS index for its look-up, so the
            // two must agree.
            vApplyBlockValues(cReported.m_acInputFilter[ulInput], UnitRecords::CROSSOVER,
                              {static_cast<int32_t>(ulInput), OBJECT_FILTER, INPUT_HIGH_PASS}, false);
            vApplyBlockValues(cReported.m_acCompressor[ulInput], UnitRecords::COMPRESSOR,
                              {static_cast<int32_t>(ulInput), OBJECT_COMPRESSOR}, false);
            // Each DEQ band is applied in two passes over the same binding, one for each set of
            // fields.
            for (uint32_t ulBand = 0; ulBand < JuxProcObjs::DEQ_BANDS; ++ulBand)
                for (const UnitRecords::CBlock* pcFields : {&UnitRecords::DEQ_BAND, &UnitRecords::DEQ_MODE})
                    vApplyBlockValues(cReported.m_acDEQ[ulInput][ulBand], *pcFields,
                                      {static_cast<int32_t>(ulInput), OBJECT_DEQ, static_cast<int32_t>(ulBand)}, false);
        }
    }
    else if (ulSection == SECTION_DELAYS)
    {
        // One section holds the delays of inputs and outputs together, so this loop runs over
        // channel numbers and not over a group.
        for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
            vApplyBlockValues(cReported.m_acDelay[ulChannel], UnitRecords::DELAY,
                              {static_cast<int32_t>(ulChannel), OBJECT_DELAY}, true);
    }
    else if (ulSection == SECTION_LOCAL_MATRIX || ulSection == SECTION_NETWORK_MATRIX)
    {
        const bool bLocal = ulSection == SECTION_LOCAL_MATRIX;
        // The image is indexed input first, while the binding names the output as its channel and
        // the input as its sub-index. Input 1 into output 2 is read from [1][2] and applied to
        // channel NUM_INPUTS + 2 with sub-index 1.
        for (uint32_t ulOutput = 0; ulOutput < JuxProcObjs::NUM_OUTPUTS; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < JuxProcObjs::NUM_INPUTS; ++ulInput)
                vApplyBlockValues(bLocal ? cReported.m_acMatrixGain[ulInput][ulOutput]
                                         : cReported.m_acNetworkMatrixGain[ulInput][ulOutput],
                                  UnitRecords::CROSSPOINT,
                                  {static_cast<int32_t>(JuxProcObjs::NUM_INPUTS + ulOutput),
                                   bLocal ? OBJECT_LOCAL_MATRIX : OBJECT_NETWORK_MATRIX,
                                   static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulInput)},
                                  false);
    }
    else
    {
        // Output groups count from section 5, so section 5 gives group 0 and section 6 gives group
        // 1.
        for (const uint32_t ulOutput : cChannelsOfGroup(ulSection - SECTION_FIRST_OUTPUTS))
        {
            // Two numberings are in use here: the output-only arrays take ulOutput, while
            // m_acChannelGain and the bindings take the channel number, which counts the inputs
            // first.
            const uint32_t ulChannel = JuxProcObjs::NUM_INPUTS + ulOutput;
            for (uint32_t ulBand = 0; ulBand < JuxProcObjs::OUTPUT_EQ_BANDS; ++ulBand)
                vApplyBlockValues(cReported.m_acOutputEQ[ulOutput][ulBand], UnitRecords::EQ_BAND,
                                  {static_cast<int32_t>(ulChannel), OBJECT_FILTER, static_cast<int32_t>(ulBand)}, true);
            vApplyBlockValues(cReported.m_acHighPass[ulOutput], UnitRecords::CROSSOVER,
                              {static_cast<int32_t>(ulChannel), OBJECT_FILTER, OUTPUT_HIGH_PASS}, true);
            vApplyBlockValues(cReported.m_acLowPass[ulOutput], UnitRecords::CROSSOVER,
                              {static_cast<int32_t>(ulChannel), OBJECT_FILTER, OUTPUT_LOW_PASS}, true);
            vApplyBlockValues(cReported.m_acOutputGain2[ulOutput], UnitRecords::LEVEL,
                              {static_cast<int32_t>(ulChannel), OBJECT_OUTPUT_GAIN2}, true);
            vApplyBlockValues(cReported.m_acChannelGain[ulChannel], UnitRecords::GAIN,
                              {static_cast<int32_t>(ulChannel), OBJECT_GAIN}, true);
            vApplyBlockValues(cReported.m_acLimiter[ulOutput], UnitRecords::LIMITER,
                              {static_cast<int32_t>(ulChannel), OBJECT_LIMITER}, true);
        }
    }
    m_bUpdatingFromDevice = false;
}

// Names the two blocks that need wording of their own and leaves the others to CDSPDevice.
// Sub-indexes count from zero, so sub-index 0 reads as "input 1".
std::string CJuxDevice::strDescribeHeldBlock(const CProcObj& cBlock, const CControlBinding& cBinding)
{
    if (cBinding.m_lObject == OBJECT_OUTPUT_GAIN2)
        return strNameHeldChannel(cBinding) + " offset gain";
    if (cBinding.m_lObject == OBJECT_NETWORK_MATRIX)
        return strNameHeldChannel(cBinding) + " network matrix gain from input " +
               std::to_string(cBinding.m_lSubIndex + 1);
    return CDSPDevice::strDescribeHeldBlock(cBlock, cBinding);
}

void CJuxDevice::vHandleModeBytes(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // A short payload is dropped whole, so the mode bytes are never half updated. Bytes beyond
    // NUM_MODE_BYTES are ignored.
    if (ulPayloadLength < JuxDeviceInfo::NUM_MODE_BYTES)
        return;
    for (uint32_t ulByte = 0; ulByte < JuxDeviceInfo::NUM_MODE_BYTES; ++ulByte)
    {
        // Stored before it is passed on, so the device information already holds the new byte
        // while vApplyFromUnit runs.
        m_cDeviceInfo.aucModeBytes[ulByte] = pchPayload[ulByte];
        vApplyFromUnit(CControlBinding::CHANNEL_DEVICE, 0, CODE_CONTACT_FUNCTION, static_cast<int32_t>(ulByte), 0,
                       VALUE_MULTIPLE, pchPayload[ulByte]);
    }
}
