// Settings the unit reports: its current-settings sections, its mode bytes and its channel records. None of it is
// written into the settings copy directly: each value goes through the core dispatcher with sending off, so the
// links, the document's modified mark and the open panels follow and nothing is echoed to the unit.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "devices/CommsMessageIDs.h"
#include "devices/ProcessorSettings.h"
#include "devices/UnitWords.h"
#include "devices/tarsk/TarskCodes.h"
#include "devices/tarsk/TarskSections.h"
#include "platform/DiagnosticLog.h"

#include <cstring>
#include <string>

namespace
{
// Byte offsets inside the 392-byte record of one whole output. The EQ bands start at offset 0, and
// the delay is the last value: 388 plus its 4 bytes gives 392. The length is checked once against
// this total, so an offset must not be moved past it.
constexpr uint32_t FULL_OUTPUT_BYTES = 392;
constexpr uint32_t FULL_HIGH_PASS = 320;
constexpr uint32_t FULL_LOW_PASS = 332;
constexpr uint32_t FULL_GAIN = 344;
constexpr uint32_t FULL_LIMITER = 360;
constexpr uint32_t FULL_DELAY = 388;
} // namespace

// The payload is an 8-byte header, section ID and data size, followed by the section's data. The
// size word is only logged; the checks use the length that really arrived. A payload that is too
// short or has an unknown section changes nothing.
void CTarskDevice::vHandleCurrentSection(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 8)
        return;
    const auto ulSection = static_cast<uint32_t>(lWord(pchPayload, 0));
    vLogDiagnosticFormat("Got GET_CURRENT_SETTINGS_SECTION, section ID = %d, data size = %d\n",
                         static_cast<int>(ulSection), static_cast<int>(lWord(pchPayload, 4)));
    // The subtraction cannot wrap, because payloads under 8 bytes have already been turned away.
    // The ID is compared unsigned, so a negative one becomes a large number and fails the range
    // test.
    if (ulSection >= NUM_SECTIONS || ulPayloadLength - 8 < ulTarskSectionBytes(ulSection))
        return;
    // The blocks are decoded by their own readers into a scratch image as they came, then applied and held value by
    // value.
    auto pcReported = std::make_unique<TarskProcObjs>(m_cProcObjs);
    // The scratch image begins as a copy of the held settings, so whatever this section does not
    // carry keeps its present value. The held image itself is not touched by the decoding.
    vWalkTarskSection(*pcReported, ulSection, CSectionBlockReader{.m_pchData = pchPayload + 8, .m_bAsSent = true});
    const TarskProcObjs& cReported = *pcReported;
    // Raised for the whole run of applies and lowered at the end of the method. Both early returns
    // come before this line; a new return placed below it would leave the flag set.
    m_bSuppressPresetModified = true;
    if (ulSection == SECTION_DELAYS)
        for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
            vApplyBlockValues(cReported.m_acDelay[ulOutput], UnitRecords::DELAY,
                              {static_cast<int32_t>(ulOutput), OBJECT_DELAY}, true);
    else if (ulSection == SECTION_NETWORK_MATRIX_GAINS)
        for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
            vApplyBlockValues(cReported.m_acNetworkInputGain[ulInput], UnitRecords::LEVEL,
                              {static_cast<int32_t>(ulInput), OBJECT_NETWORK_INPUT_GAIN}, true);
    else if (ulSection < SECTION_FIRST_OUTPUTS)
    {
        // Four outputs share a crosspoint section, so SECTION_FIRST_CROSSPOINTS + 1 gives ulFirst
        // = 4 and covers outputs 4 to 7. The image is indexed input first, while the binding names
        // the output as its channel and the input last.
        const uint32_t ulFirst = (ulSection - SECTION_FIRST_CROSSPOINTS) * 4;
        for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + 4; ++ulOutput)
            for (uint32_t ulInput = 0; ulInput < NUM_NETWORK_INPUTS; ++ulInput)
                vApplyBlockValues(cReported.m_acCrosspoint[ulInput][ulOutput], UnitRecords::GAIN,
                                  {static_cast<int32_t>(ulOutput), OBJECT_CROSSPOINT,
                                   static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulInput)},
                                  true);
    }
    else
    {
        // Output sections are grouped by four in the same way: SECTION_FIRST_OUTPUTS + 1 holds
        // outputs 4 to 7. vCopyChannelSettings uses the reverse sum, ulTo / 4, to choose the
        // section it sends.
        const uint32_t ulFirst = (ulSection - SECTION_FIRST_OUTPUTS) * 4;
        for (uint32_t ulOutput = ulFirst; ulOutput < ulFirst + 4; ++ulOutput)
        {
            const auto lOutput = static_cast<int32_t>(ulOutput);
            for (uint32_t ulBand = 0; ulBand < TarskProcObjs::EQ_BANDS; ++ulBand)
                vApplyBlockValues(cReported.m_acEQ[ulOutput][ulBand], UnitRecords::EQ_BAND,
                                  {lOutput, OBJECT_FILTER, static_cast<int32_t>(ulBand)}, true);
            vApplyBlockValues(cReported.m_acHighPass[ulOutput], UnitRecords::CROSSOVER,
                              {lOutput, OBJECT_FILTER, FILTER_HIGH_PASS}, true);
            vApplyBlockValues(cReported.m_acLowPass[ulOutput], UnitRecords::CROSSOVER,
                              {lOutput, OBJECT_FILTER, FILTER_LOW_PASS}, true);
            vApplyBlockValues(cReported.m_acEQGain[ulOutput], UnitRecords::LEVEL, {lOutput, OBJECT_EQ_GAIN}, true);
            vApplyBlockValues(cReported.m_acOutputGain[ulOutput], UnitRecords::GAIN, {lOutput, OBJECT_GAIN}, true);
            vApplyBlockValues(cReported.m_acLimiter[ulOutput], UnitRecords::LIMITER, {lOutput, OBJECT_LIMITER}, true);
        }
    }
    m_bSuppressPresetModified = false;
}

// Words the two kinds of block that this family names itself and leaves the others to the base
// class.
std::string CTarskDevice::strDescribeHeldBlock(const CProcObj& cBlock, const CControlBinding& cBinding)
{
    // For this object the channel is a network input, not an output, so the held channel's name is
    // not used. Counting starts at 1 in the text: channel 0 reads "network input 1 gain".
    if (cBinding.m_lObject == OBJECT_NETWORK_INPUT_GAIN)
        return "network input " + std::to_string(cBinding.m_lChannel + 1) + " gain";
    if (cBinding.m_lObject == OBJECT_EQ_GAIN)
        return strNameHeldChannel(cBinding) + " EQ gain";
    return CDSPDevice::strDescribeHeldBlock(cBlock, cBinding);
}

// Takes the mode bytes as one set: a payload shorter than NUM_MODE_BYTES is dropped whole, and
// extra bytes are ignored.
void CTarskDevice::vHandleModeBytes(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < TarskDeviceInfo::NUM_MODE_BYTES)
        return;
    for (uint32_t ulByte = 0; ulByte < TarskDeviceInfo::NUM_MODE_BYTES; ++ulByte)
    {
        // The byte is stored in the device information first and then announced as a device-wide
        // value, with its position as the index. vRunFamilyCommand later edits these stored bytes
        // and sends the full set back.
        m_cDeviceInfo.aucModeBytes[ulByte] = pchPayload[ulByte];
        vApplyFromUnit(CControlBinding::CHANNEL_DEVICE, 0, CODE_CONTACT_MODE, static_cast<int32_t>(ulByte), 0,
                       VALUE_MULTIPLE, pchPayload[ulByte]);
    }
}

// Applies either a whole output record or one block of it. True is returned only for a whole
// record that was applied; a single block returns false even when its values were taken.
bool CTarskDevice::bTakeChannelRecord(const CCommsMessage& cMessage)
{
    if (cMessage.m_lChannel < 0 || cMessage.m_lChannel >= static_cast<int32_t>(ulGetNumOutputs()))
        return false;
    const int32_t lOutput = cMessage.m_lChannel;
    const uint8_t* pchPayload = cMessage.pchGetPayload();
    // A missing payload counts as length 0, so the length tests below turn it away before the
    // pointer is read.
    const uint32_t ulLength = pchPayload != nullptr ? cMessage.m_ulPayloadLength : 0;
    const auto lBlock = static_cast<int32_t>(cMessage.m_ulBlock);
    // Block -1, all bits set in the unsigned field, stands for the whole output. It must also
    // carry the GET_DEVICE_INFO message ID and the full 392 bytes.
    if (lBlock == -1)
    {
        if (cMessage.m_ulMessageID != GET_DEVICE_INFO || ulLength < FULL_OUTPUT_BYTES)
            return false;
        m_bSuppressPresetModified = true;
        vLogDiagnosticFormat("CTarskDevice::bHandleChannelMessage channel = %d\n", lOutput);
        // The bands lie back to back from the start of the record, so band 2 begins at 2 *
        // EQ_BAND_BYTES.
        for (uint32_t ulBand = 0; ulBand < TarskProcObjs::EQ_BANDS; ++ulBand)
            vApplyRecordBlock(UnitRecords::EQ_BAND, pchPayload + ulBand * UnitRecords::EQ_BAND_BYTES,
                              {lOutput, OBJECT_FILTER, static_cast<int32_t>(ulBand)}, true);
        vApplyRecordBlock(UnitRecords::CROSSOVER, pchPayload + FULL_HIGH_PASS,
                          {lOutput, OBJECT_FILTER, FILTER_HIGH_PASS}, true);
        vApplyRecordBlock(UnitRecords::CROSSOVER, pchPayload + FULL_LOW_PASS, {lOutput, OBJECT_FILTER, FILTER_LOW_PASS},
                          true);
        vApplyRecordBlock(UnitRecords::GAIN, pchPayload + FULL_GAIN, {lOutput, OBJECT_GAIN}, true);
        // The limiter is read with LIMITER_LEVEL_OFFSET here and in the single-block case below.
        // The two must agree, or the same limiter would show different levels depending on which
        // record brought it.
        vApplyRecordBlock(UnitRecords::LIMITER, pchPayload + FULL_LIMITER, {lOutput, OBJECT_LIMITER}, true,
                          TarskCodes::LIMITER_LEVEL_OFFSET);
        vApplyRecordBlock(UnitRecords::DELAY, pchPayload + FULL_DELAY, {lOutput, OBJECT_DELAY});
        m_bSuppressPresetModified = false;
        return true;
    }
    switch (lBlock)
    {
    case OBJECT_GAIN:
        if (ulLength >= 13)
            vApplyRecordBlock(UnitRecords::GAIN, pchPayload, {lOutput, OBJECT_GAIN});
        break;
    case OBJECT_DELAY:
        if (ulLength >= 4)
            vApplyRecordBlock(UnitRecords::DELAY, pchPayload, {lOutput, OBJECT_DELAY});
        break;
    case OBJECT_FILTER:
    {
        // A filter record starts with a 4-byte index, and its block follows at offset 4. 13 bytes
        // is the least a crossover needs, 4 + 9; an EQ band needs 22, 4 + 18.
        if (ulLength < 13)
            break;
        const int32_t lIndex = lWord(pchPayload, 0);
        // The index decides how the bytes are read: a band number means an EQ band, the two
        // FILTER_ values mean a crossover. Other indexes are ignored. The signed test keeps a
        // negative index from passing as a band.
        if (lIndex >= 0 && lIndex < static_cast<int32_t>(TarskProcObjs::EQ_BANDS) && ulLength >= 22)
            vApplyRecordBlock(UnitRecords::EQ_BAND, pchPayload + 4, {lOutput, OBJECT_FILTER, lIndex});
        else if (lIndex == FILTER_HIGH_PASS || lIndex == FILTER_LOW_PASS)
            vApplyRecordBlock(UnitRecords::CROSSOVER, pchPayload + 4, {lOutput, OBJECT_FILTER, lIndex});
        break;
    }
    case OBJECT_LIMITER:
        if (ulLength >= 24)
            vApplyRecordBlock(UnitRecords::LIMITER, pchPayload, {lOutput, OBJECT_LIMITER}, false,
                              TarskCodes::LIMITER_LEVEL_OFFSET);
        break;
    default:
        break;
    }
    return false;
}
