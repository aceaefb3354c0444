// Channel records a Mok unit sends: one block of a channel, or the whole channel in answer to a channel request.
// None of it is written into the settings copy directly: each field goes through the core dispatcher with sending
// off, so the links, the document's modified mark and the open panels follow and nothing is echoed to the unit.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"
#include "platform/DiagnosticLog.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

namespace
{
// Compared against the block number after it is cast to signed, so a 32-bit block field with all
// bits set selects the whole channel.
constexpr int32_t WHOLE_CHANNEL = -1;
// An input channel fills this exactly: its last field, the delay, starts at 460 and takes 4 bytes.
// The apply functions for whole channels do no length checks of their own and rely on this
// minimum.
constexpr uint32_t WHOLE_CHANNEL_BYTES = 464;
// Sub-records of the unit's channel layout.
constexpr uint32_t LIMITER_VALUES_BYTES = 24;
constexpr uint32_t CROSSPOINT_BYTES = 16;
// Where each block lies in a whole input channel, and in a whole output channel.
constexpr uint32_t INPUT_COMPRESSOR_OFFSET = 16;
constexpr uint32_t INPUT_DEQ_OFFSET = 40;
constexpr uint32_t INPUT_EQ_OFFSET = 172;
constexpr uint32_t INPUT_HIGH_PASS_OFFSET = 332;
constexpr uint32_t INPUT_GEQ_OFFSET = 344;
constexpr uint32_t INPUT_DELAY_OFFSET = 460;
constexpr uint32_t OUTPUT_HIGH_PASS_OFFSET = 320;
constexpr uint32_t OUTPUT_LOW_PASS_OFFSET = 332;
constexpr uint32_t OUTPUT_GAIN_OFFSET = 344;
constexpr uint32_t OUTPUT_LIMITER_OFFSET = 360;
// The last fixed output offset. The delay follows the matrix, so its place is computed from the
// number of inputs.
constexpr uint32_t OUTPUT_MATRIX_OFFSET = 388;
// A single filter record names its filter in its first word.
constexpr uint32_t FILTER_NUMBER_BYTES = 4;

double dHundredths(int32_t lValue)
{
    // Dividing by a floating-point constant keeps the fraction: -1250 becomes -12.50. Only log
    // text uses the result; the records are applied from the raw bytes.
    return lValue / 100.0;
}

double dMilliseconds(int32_t lValue)
{
    return lValue / 1000.0;
}
} // namespace

// Returns true only when a whole channel was applied. A single block is applied too but still ends
// in false, so a caller can't read false as "nothing changed".
bool CMokDevice::bTakeChannelRecord(const CCommsMessage& cMessage)
{
    const uint32_t ulInputs = ulGetNumInputs();
    // The negative test must come first, since the cast would turn -1 into a huge unsigned number.
    // Inputs are numbered before outputs, so with 4 inputs channel 4 is the first output.
    if (cMessage.m_lChannel < 0 ||
        static_cast<uint32_t>(cMessage.m_lChannel) >= std::min(ulInputs + ulGetNumOutputs(), MAX_CHANNELS))
        return false;
    const uint8_t* pchPayload = cMessage.pchGetPayload();
    // A missing payload counts as length 0, so it fails the length tests below before any byte is
    // read.
    const uint32_t ulLength = pchPayload != nullptr ? cMessage.m_ulPayloadLength : 0;
    const auto lBlock = static_cast<int32_t>(cMessage.m_ulBlock);
    const bool bInput = static_cast<uint32_t>(cMessage.m_lChannel) < ulInputs;
    if (lBlock == WHOLE_CHANNEL)
    {
        // A whole channel is accepted only under the channel request's message ID, and a short one
        // is dropped entirely rather than applied in part.
        if (cMessage.m_ulMessageID != GET_DEVICE_INFO || ulLength < WHOLE_CHANNEL_BYTES)
            return false;
        vLogDiagnosticFormat("CMokDevice::bHandleChannelMessage channel = %d\n", cMessage.m_lChannel);
        // Raised only for a whole channel and held until every field has gone through the
        // dispatcher. Single blocks are applied with the flag as it stands.
        m_bSuppressPresetModified = true;
        if (bInput)
            vApplyInputFromUnit(cMessage.m_lChannel, pchPayload);
        else
            vApplyOutputFromUnit(cMessage.m_lChannel, pchPayload);
        m_bSuppressPresetModified = false;
        return true;
    }
    if (bInput)
        vApplyInputBlockFromUnit(cMessage.m_lChannel, lBlock, pchPayload, ulLength);
    else
        vApplyOutputBlockFromUnit(cMessage.m_lChannel, lBlock, pchPayload, ulLength);
    return false;
}

// Walks the input layout by fixed offsets, so the payload must hold at least WHOLE_CHANNEL_BYTES;
// bTakeChannelRecord checks that.
void CMokDevice::vApplyInputFromUnit(int32_t lChannel, const uint8_t* pchPayload)
{
    vLogDiagnosticFormat("Gain = %.2f, mute = %d\n", dHundredths(lWord(pchPayload, 0)), pchPayload[12]);
    vApplyRecordBlock(UnitRecords::GAIN, pchPayload, {lChannel, OBJECT_GAIN});

    const uint8_t* pchCompressor = pchPayload + INPUT_COMPRESSOR_OFFSET;
    UnitRecords::vLogCompressor(pchCompressor);
    vApplyRecordBlock(UnitRecords::COMPRESSOR, pchCompressor, {lChannel, OBJECT_COMPRESSOR}, false, MAX_LEVEL);

    for (int32_t lBand = 0; lBand < static_cast<int32_t>(MokProcObjs::DEQ_BANDS); ++lBand)
    {
        // Bands lie back to back, so band 1 starts one BLOCK_BYTES after offset 40.
        const uint8_t* pchBand = pchPayload + INPUT_DEQ_OFFSET + static_cast<uint32_t>(lBand) * CDEQObj::BLOCK_BYTES;
        UnitRecords::vLogDEQBand(lBand, pchBand);
        vApplyRecordBlock(UnitRecords::DEQ_BAND, pchBand, {lChannel, OBJECT_DEQ, lBand}, false, MAX_LEVEL);
        // The same band bytes are applied a second time through the mode table; only the first
        // pass is given MAX_LEVEL.
        vApplyRecordBlock(UnitRecords::DEQ_MODE, pchBand, {lChannel, OBJECT_DEQ, lBand});
    }

    for (int32_t lFilter = 0; lFilter < static_cast<int32_t>(MokProcObjs::INPUT_EQ_BANDS); ++lFilter)
        vApplyInputFilterFromUnit(lChannel, lFilter,
                                  pchPayload + INPUT_EQ_OFFSET +
                                      static_cast<uint32_t>(lFilter) * UnitRecords::EQ_BAND_BYTES);
    // The high pass takes the filter number just after the last EQ band, but is a crossover record
    // with its own offset.
    vApplyInputFilterFromUnit(lChannel, MokProcObjs::INPUT_EQ_BANDS, pchPayload + INPUT_HIGH_PASS_OFFSET);

    const uint8_t* pchGEQ = pchPayload + INPUT_GEQ_OFFSET;
    std::string strGEQ = "GEQ = ";
    // Gains are consecutive 4-byte words, so band 3 is at 344 + 12 = 356. The bypass byte follows
    // the last gain. The text is gathered first so that all bands share one log line.
    for (uint32_t ulBand = 0; ulBand < CGEQObj::BAND_COUNT; ++ulBand)
        strGEQ += (boost::format("%.2f, ") % dHundredths(lWord(pchGEQ, ulBand * 4))).str();
    vLogDiagnosticFormat("%s Bypass=%d\n", strGEQ.c_str(), pchGEQ[CGEQObj::BAND_COUNT * 4]);
    for (uint32_t ulBand = 0; ulBand < CGEQObj::BAND_COUNT; ++ulBand)
        vApplyFromUnit(lChannel, OBJECT_GEQ, 0, static_cast<int32_t>(ulBand), 0, VALUE_GAIN, lWord(pchGEQ, ulBand * 4));
    // Bypass is told apart from the band gains by the third argument: 1 here, 0 for a gain.
    vApplyFromUnit(lChannel, OBJECT_GEQ, 1, 0, 0, VALUE_FLAG, pchGEQ[CGEQObj::BAND_COUNT * 4]);

    vLogDiagnosticFormat("Delay = %.2fms\n", dMilliseconds(lWord(pchPayload, INPUT_DELAY_OFFSET)));
    // Only 4 bytes remain here. The output delay logs its lock from byte 8, which here would be
    // 468, past the checked 464 bytes, so no lock is requested.
    vApplyRecordBlock(UnitRecords::DELAY, pchPayload + INPUT_DELAY_OFFSET, {lChannel, OBJECT_DELAY});
}

// Shared by the whole-channel and single-filter paths. The filter number must already be within 0
// to INPUT_EQ_BANDS, and the pointer must be past any leading filter number.
void CMokDevice::vApplyInputFilterFromUnit(int32_t lChannel, int32_t lFilter, const uint8_t* pchFilter)
{
    if (lFilter == static_cast<int32_t>(MokProcObjs::INPUT_EQ_BANDS))
    {
        UnitRecords::vLogCrossover("HPF", pchFilter, false);
        vApplyRecordBlock(UnitRecords::CROSSOVER, pchFilter, {lChannel, OBJECT_FILTER, lFilter});
        return;
    }
    UnitRecords::vLogEQBand(lFilter, pchFilter, false);
    vApplyRecordBlock(UnitRecords::EQ_BAND, pchFilter, {lChannel, OBJECT_FILTER, lFilter});
}

// Like the input version, this trusts the caller's length check. The output layout opens with the
// EQ bands at offset 0, and the lock is taken along with most records, though not with the
// crosspoints.
void CMokDevice::vApplyOutputFromUnit(int32_t lChannel, const uint8_t* pchPayload)
{
    for (int32_t lFilter = 0; lFilter < static_cast<int32_t>(MokProcObjs::OUTPUT_EQ_BANDS); ++lFilter)
    {
        const uint8_t* pchFilter = pchPayload + static_cast<uint32_t>(lFilter) * UnitRecords::EQ_BAND_BYTES;
        UnitRecords::vLogEQBand(lFilter, pchFilter, true);
        vApplyRecordBlock(UnitRecords::EQ_BAND, pchFilter, {lChannel, OBJECT_FILTER, lFilter}, true);
    }
    // Each crossover's filter number is paired with its offset by hand, because the number can't
    // be derived from the position.
    for (const auto& [pchName, ulOffset, ulFilter] : {std::tuple{"HPF", OUTPUT_HIGH_PASS_OFFSET, FILTER_HIGH_PASS},
                                                      std::tuple{"LPF", OUTPUT_LOW_PASS_OFFSET, FILTER_LOW_PASS}})
    {
        const uint8_t* pchFilter = pchPayload + ulOffset;
        UnitRecords::vLogCrossover(pchName, pchFilter, true);
        vApplyRecordBlock(UnitRecords::CROSSOVER, pchFilter, {lChannel, OBJECT_FILTER, static_cast<int32_t>(ulFilter)},
                          true);
    }

    const uint8_t* pchGain = pchPayload + OUTPUT_GAIN_OFFSET;
    vLogDiagnosticFormat("Gain = %.2f, Mute = %d, Lock=%d\n", dHundredths(lWord(pchGain, 0)), pchGain[12], pchGain[13]);
    vApplyRecordBlock(UnitRecords::GAIN, pchGain, {lChannel, OBJECT_GAIN}, true);

    const uint8_t* pchLimiter = pchPayload + OUTPUT_LIMITER_OFFSET;
    UnitRecords::vLogLimiter(pchLimiter, true);
    vApplyRecordBlock(UnitRecords::LIMITER, pchLimiter, {lChannel, OBJECT_LIMITER}, true, MAX_LEVEL);

    // The unit's own matrix does not end a crossover routing mode.
    const bool bWizardWasActive = m_bRoutingWizardActive;
    // Must be set before the first crosspoint is applied. The earlier value is put back
    // afterwards, not simply cleared, so an inactive mode stays inactive and an active one stays
    // active.
    m_bRoutingWizardActive = true;
    // Crosspoints are addressed by source device as well as input; the inputs in this record are
    // the unit's own.
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    for (int32_t lInput = 0; lInput < static_cast<int32_t>(NUM_INPUTS); ++lInput)
    {
        const uint8_t* pchCrosspoint =
            pchPayload + OUTPUT_MATRIX_OFFSET + static_cast<uint32_t>(lInput) * CROSSPOINT_BYTES;
        vLogDiagnosticFormat("Matrix ch%d = %.2f, mute = %d\n", lInput, dHundredths(lWord(pchCrosspoint, 0)),
                             pchCrosspoint[12]);
        vApplyRecordBlock(UnitRecords::CROSSPOINT, pchCrosspoint, {lChannel, OBJECT_MATRIX, lDevice, lInput});
    }
    m_bRoutingWizardActive = bWizardWasActive;

    // With 4 inputs this would be 388 + 64 = 452, and the lock byte 460. A larger NUM_INPUTS moves
    // the delay on, so WHOLE_CHANNEL_BYTES must still cover it.
    const uint8_t* pchDelay = pchPayload + OUTPUT_MATRIX_OFFSET + NUM_INPUTS * CROSSPOINT_BYTES;
    vLogDiagnosticFormat("Delay = %.2fms, lock=%x\n", dMilliseconds(lWord(pchDelay, 0)), pchDelay[8]);
    vApplyRecordBlock(UnitRecords::DELAY, pchDelay, {lChannel, OBJECT_DELAY}, true);
}

// Handles gain, delay and filter blocks only. Other blocks, and ones that are too short, are
// ignored without a log entry.
void CMokDevice::vApplyInputBlockFromUnit(int32_t lChannel, int32_t lBlock, const uint8_t* pchPayload,
                                          uint32_t ulLength)
{
    if (lBlock == OBJECT_GAIN && ulLength >= CGainObj::FULL_BLOCK_BYTES)
        vApplyRecordBlock(UnitRecords::GAIN, pchPayload, {lChannel, OBJECT_GAIN});
    else if (lBlock == OBJECT_DELAY && ulLength >= 4)
        vApplyRecordBlock(UnitRecords::DELAY, pchPayload, {lChannel, OBJECT_DELAY});
    else if (lBlock == OBJECT_FILTER && ulLength >= FILTER_NUMBER_BYTES)
    {
        // Read as unsigned so that a negative number becomes very large and fails the range test
        // below.
        const auto ulFilter = static_cast<uint32_t>(lWord(pchPayload, 0));
        // The required length depends on the filter: the high pass carries a crossover record, the
        // others an EQ band, each after the 4-byte number.
        const uint32_t ulNeeded =
            FILTER_NUMBER_BYTES +
            (ulFilter == MokProcObjs::INPUT_EQ_BANDS ? UnitRecords::CROSSOVER_BYTES : UnitRecords::EQ_BAND_BYTES);
        // The upper bound is inclusive because INPUT_EQ_BANDS itself names the high pass.
        if (ulFilter <= MokProcObjs::INPUT_EQ_BANDS && ulLength >= ulNeeded)
            vApplyInputFilterFromUnit(lChannel, static_cast<int32_t>(ulFilter), pchPayload + FILTER_NUMBER_BYTES);
    }
}

void CMokDevice::vApplyOutputBlockFromUnit(int32_t lChannel, int32_t lBlock, const uint8_t* pchPayload,
                                           uint32_t ulLength)
{
    if (lBlock == OBJECT_GAIN && ulLength >= CGainObj::FULL_BLOCK_BYTES)
    {
        vLogDiagnosticFormat("Set Gain ch%d = %.2f, mute = %d\n", lChannel, dHundredths(lWord(pchPayload, 0)),
                             pchPayload[12]);
        vApplyRecordBlock(UnitRecords::GAIN, pchPayload, {lChannel, OBJECT_GAIN});
    }
    else if (lBlock == OBJECT_DELAY && ulLength >= 4)
    {
        vLogDiagnosticFormat("Delay = %.2fms\n", dMilliseconds(lWord(pchPayload, 0)));
        // Only 4 bytes are guaranteed here, so the lock at byte 8 is neither logged nor taken,
        // unlike in a whole channel.
        vApplyRecordBlock(UnitRecords::DELAY, pchPayload, {lChannel, OBJECT_DELAY});
    }
    else if (lBlock == OBJECT_FILTER && ulLength >= FILTER_NUMBER_BYTES)
    {
        const auto ulFilter = static_cast<uint32_t>(lWord(pchPayload, 0));
        const uint8_t* pchFilter = pchPayload + FILTER_NUMBER_BYTES;
        // The bound is strict here, since the output crossovers have their own numbers, tested
        // next. Any other number is ignored.
        if (ulFilter < MokProcObjs::OUTPUT_EQ_BANDS && ulLength >= FILTER_NUMBER_BYTES + UnitRecords::EQ_BAND_BYTES)
        {
            // The unit's lock byte is shown but not taken from a single filter.
            UnitRecords::vLogEQBand(static_cast<int32_t>(ulFilter), pchFilter, true);
            vApplyRecordBlock(UnitRecords::EQ_BAND, pchFilter,
                              {lChannel, OBJECT_FILTER, static_cast<int32_t>(ulFilter)});
        }
        else if ((ulFilter == FILTER_HIGH_PASS || ulFilter == FILTER_LOW_PASS) &&
                 ulLength >= FILTER_NUMBER_BYTES + UnitRecords::CROSSOVER_BYTES)
        {
            UnitRecords::vLogCrossover(ulFilter == FILTER_HIGH_PASS ? "HPF" : "LPF", pchFilter, false);
            vApplyRecordBlock(UnitRecords::CROSSOVER, pchFilter,
                              {lChannel, OBJECT_FILTER, static_cast<int32_t>(ulFilter)});
        }
    }
    else if (lBlock == OBJECT_LIMITER && ulLength >= LIMITER_VALUES_BYTES)
    {
        // A lone limiter may be 24 bytes, while a whole channel gives it 28 (360 to 388), so both
        // calls pass false where the whole-channel path passes true.
        UnitRecords::vLogLimiter(pchPayload, false);
        vApplyRecordBlock(UnitRecords::LIMITER, pchPayload, {lChannel, OBJECT_LIMITER}, false, MAX_LEVEL);
    }
}
