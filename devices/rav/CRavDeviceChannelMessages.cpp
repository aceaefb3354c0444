// Channel records of a Rav unit: every value becomes one edit through the dispatcher with sending off, so the
// settings copy, the linked devices and the open panels follow the unit and nothing is echoed back to it.
#include "devices/rav/CRavDevice.h"

#include "devices/CRecordCursor.h"
#include "devices/CommsMessageIDs.h"
#include "platform/DiagnosticLog.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
// Block number of a complete record; the BLOCK_ values below each pick a single block.
constexpr uint32_t ALL_BLOCKS = 0xFFFFFFFF;
constexpr uint32_t BLOCK_GAIN = 0;
constexpr uint32_t BLOCK_DELAY = 2;
constexpr uint32_t BLOCK_FILTER = 3;
constexpr uint32_t BLOCK_LIMITER = 4;

// Block sizes inside channel records.
constexpr uint32_t GAIN_BYTES = 14;
constexpr uint32_t EQ_BYTES = 18;
constexpr uint32_t XOVER_BYTES = 10;
constexpr uint32_t COMPRESSOR_BYTES = 21;
constexpr uint32_t DELAY_BYTES = 9;
// Ten four-byte words, the bypass byte and two spare bytes: 10 * 4 + 3 = 43, which is what fnDEQ
// consumes for each band.
constexpr uint32_t DEQ_BYTES = 43;
constexpr uint32_t LIMITER_BYTES = 25;
// 14 + 6 * 18 + 21 + 9 + 10 + 2 * 43 = 248 bytes, the shortest payload taken as a complete input
// record.
constexpr uint32_t INPUT_RECORD_BYTES =
    GAIN_BYTES + 6 * EQ_BYTES + COMPRESSOR_BYTES + DELAY_BYTES + XOVER_BYTES + 2 * DEQ_BYTES;
// Behind the crosspoints, one per input.
constexpr uint32_t OUTPUT_RECORD_TAIL_BYTES =
    8 * EQ_BYTES + 2 * XOVER_BYTES + 2 * DEQ_BYTES + GAIN_BYTES + LIMITER_BYTES + DELAY_BYTES;
// One byte less than the limiter block inside a complete record.
constexpr uint32_t SINGLE_LIMITER_BYTES = 24;

} // namespace

// Checks channel, payload and length, then walks the payload with one cursor. Only a complete
// record gives true; a single block is applied as well, but the result is still false.
bool CRavDevice::bTakeChannelRecord(const CCommsMessage& cMessage)
{
    const int32_t lChannel = cMessage.m_lChannel;
    const uint32_t ulInputs = ulGetNumInputs();
    const uint32_t ulChannels = ulInputs + ulGetNumOutputs();
    if (lChannel < 0 || static_cast<uint32_t>(lChannel) >= ulChannels)
        return false;
    // Channels count the inputs first and the outputs behind them: with four inputs, channel 3 is
    // the last input and channel 4 the first output.
    const bool bInput = static_cast<uint32_t>(lChannel) < ulInputs;
    const uint32_t ulLength = cMessage.m_ulPayloadLength;
    const uint8_t* pchPayload = cMessage.pchGetPayload();
    if (pchPayload == nullptr)
        return false;
    CRecordCursor cRead(pchPayload);

    // The sub-index comes last here so that it can default to 0, while vApplyFromUnit expects it
    // before kind and value. Keep the two orders apart when adding a call.
    auto fnApply = [this, lChannel](int32_t lObject, int32_t lParameter, int32_t lIndex, int32_t lKind, int32_t lValue,
                                    int32_t lSubIndex = 0)
    { vApplyFromUnit(lChannel, lObject, lParameter, lIndex, lSubIndex, lKind, lValue); };
    auto fnGain = [&](bool bLock) {
        vApplyRecordBlock(UnitRecords::GAIN, cRead, GAIN_BYTES, {lChannel, OBJECT_GAIN}, bLock);
    };
    auto fnEQ = [&](int32_t lBand, bool bLock) {
        vApplyRecordBlock(UnitRecords::EQ_BAND, cRead, EQ_BYTES, {lChannel, OBJECT_FILTER, lBand}, bLock);
    };
    auto fnXover = [&](int32_t lBand, bool bLock) {
        vApplyRecordBlock(UnitRecords::CROSSOVER, cRead, XOVER_BYTES, {lChannel, OBJECT_FILTER, lBand}, bLock);
    };
    auto fnDelay = [&](bool bLock) {
        vApplyRecordBlock(UnitRecords::DELAY, cRead, DELAY_BYTES, {lChannel, OBJECT_DELAY}, bLock);
    };
    // The Rav packs a dynamic-EQ band: its dynamics follow its bypass byte after one spare byte.
    auto fnDEQ = [&](int32_t lBand)
    {
        // The reads move the shared cursor, so their order is the layout of the band. A read left
        // out or swapped shifts every later field, and the blocks behind this band too.
        const int32_t lType = cRead.lWord();
        const int32_t lFrequency = cRead.lWord();
        const int32_t lGain = cRead.lWord();
        const int32_t lQ = cRead.lWord();
        const int32_t lBypass = cRead.lByte();
        cRead.vSkip(1);
        const int32_t lThreshold = cRead.lLevelBelow(lGetMaxDEQLevel());
        const int32_t lAttack = cRead.lWord();
        const int32_t lRelease = cRead.lWord();
        const int32_t lKnee = cRead.lWord();
        const int32_t lRatio = cRead.lWord();
        const auto ulMode = static_cast<uint32_t>(cRead.lWord());
        cRead.vSkip(1);
        fnApply(OBJECT_DEQ, 4, lBand, VALUE_MULTIPLE, lType);
        fnApply(OBJECT_DEQ, 2, lBand, VALUE_FREQUENCY, lFrequency);
        fnApply(OBJECT_DEQ, 1, lBand, VALUE_GAIN, lGain);
        fnApply(OBJECT_DEQ, 3, lBand, VALUE_Q, lQ);
        fnApply(OBJECT_DEQ, 11, lBand, VALUE_FLAG, lBypass);
        fnApply(OBJECT_DEQ, 5, lBand, VALUE_GAIN, lThreshold);
        fnApply(OBJECT_DEQ, 7, lBand, VALUE_TIME, lAttack);
        fnApply(OBJECT_DEQ, 8, lBand, VALUE_TIME, lRelease);
        fnApply(OBJECT_DEQ, 9, lBand, VALUE_GAIN, lKnee);
        fnApply(OBJECT_DEQ, 6, lBand, VALUE_INTEGER, lRatio);
        // One word carries two settings: the low byte goes to parameter 10 and the top four bits
        // go to parameter 12 without being shifted down. A word of 0x10000002 gives 2 and
        // 0x10000000.
        fnApply(OBJECT_DEQ, 10, lBand, VALUE_MULTIPLE, static_cast<int32_t>(ulMode & 0xFF));
        fnApply(OBJECT_DEQ, 12, lBand, VALUE_MULTIPLE, static_cast<int32_t>(ulMode & 0xF0000000));
    };

    const uint32_t ulBlock = cMessage.m_ulBlock;
    if (ulBlock == ALL_BLOCKS)
    {
        if (cMessage.m_ulMessageID != GET_DEVICE_INFO)
            return false;
        if (bInput)
        {
            // The length is checked once for the whole record, before the flag is raised and
            // before the first edit, so a short record changes nothing.
            if (ulLength < INPUT_RECORD_BYTES)
                return false;
            vLogDiagnosticFormat("CRavDevice::bHandleChannelMessage channel = %d\n", lChannel);
            // Raised for the whole run of edits and lowered before the return; an early return
            // added in between would leave it set.
            m_bApplyingDeviceSettings = true;
            fnGain(false);
            // The calls from here on follow the order of the blocks in the record, as each one
            // starts where the previous one stopped.
            for (int32_t lBand = 0; lBand < 6; ++lBand)
                fnEQ(lBand, false);
            vApplyRecordBlock(UnitRecords::COMPRESSOR, cRead, COMPRESSOR_BYTES, {lChannel, OBJECT_COMPRESSOR}, false,
                              lGetMaxInputLevel());
            fnDelay(false);
            fnXover(FILTER_INPUT_HIGH_PASS, false);
            fnDEQ(0);
            fnDEQ(1);
            m_bApplyingDeviceSettings = false;
            return true;
        }
        // An output record grows with the number of inputs, because it opens with one crosspoint
        // of 14 bytes per input. The fixed tail is 298 bytes, so a unit with four inputs needs 4 *
        // 14 + 298 = 354.
        if (ulLength < ulInputs * GAIN_BYTES + OUTPUT_RECORD_TAIL_BYTES)
            return false;
        vLogDiagnosticFormat("CRavDevice::bHandleChannelMessage channel = %d\n", lChannel);
        m_bApplyingDeviceSettings = true;
        // Set for the crosspoint edits only and cleared before the filters follow.
        m_bRoutingWizardActive = true;
        for (uint32_t ulInput = 0; ulInput < ulGetNumInputs(); ++ulInput)
            vApplyRecordBlock(
                UnitRecords::CROSSPOINT, cRead, GAIN_BYTES,
                {lChannel, OBJECT_MATRIX, static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulInput)}, false);
        m_bRoutingWizardActive = false;
        for (int32_t lBand = 0; lBand < 8; ++lBand)
            fnEQ(lBand, true);
        fnXover(FILTER_CROSSOVER_HIGH_PASS, true);
        fnXover(FILTER_CROSSOVER_LOW_PASS, true);
        fnDEQ(0);
        fnDEQ(1);
        // The gain sits behind the dynamic EQ in an output record, whereas an input record starts
        // with it.
        fnGain(true);
        vApplyRecordBlock(UnitRecords::LIMITER, cRead, LIMITER_BYTES, {lChannel, OBJECT_LIMITER}, true, lGetMaxLevel());
        fnDelay(true);
        m_bApplyingDeviceSettings = false;
        return true;
    }

    if (ulBlock == BLOCK_GAIN && ulLength >= GAIN_BYTES)
        fnGain(false);
    else if (ulBlock == BLOCK_DELAY && ulLength >= 4)
        vApplyRecordBlock(UnitRecords::DELAY, pchPayload, {lChannel, OBJECT_DELAY});
    else if (ulBlock == BLOCK_FILTER && ulLength >= 4)
    {
        // A filter block starts with its band number. Reading it leaves the cursor on the band's
        // data, which is why both length checks below add 4 bytes: 22 for an EQ band and 14 for a
        // crossover filter.
        const uint32_t ulBand = static_cast<uint32_t>(cRead.lWord());
        const uint32_t ulEQBands = bInput ? 6 : 8;
        const auto lBand = static_cast<int32_t>(ulBand);
        // The unsigned compare also turns away a negative band number, which wraps to a very large
        // one.
        if (ulBand < ulEQBands && ulLength >= 4 + EQ_BYTES)
            fnEQ(lBand, false);
        else if ((bInput ? lBand == FILTER_INPUT_HIGH_PASS
                         : lBand == FILTER_CROSSOVER_HIGH_PASS || lBand == FILTER_CROSSOVER_LOW_PASS) &&
                 ulLength >= 4 + XOVER_BYTES)
            fnXover(lBand, false);
    }
    else if (ulBlock == BLOCK_LIMITER && !bInput && ulLength >= SINGLE_LIMITER_BYTES)
        vApplyRecordBlock(UnitRecords::LIMITER, pchPayload, {lChannel, OBJECT_LIMITER}, false, lGetMaxLevel());
    return false;
}
