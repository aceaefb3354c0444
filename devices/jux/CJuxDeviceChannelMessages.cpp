// Channel records the unit sends: a whole input or output channel (the answer to the per-channel request after a
// crossover change at the unit) or one processing block. Like the current-settings sections, every field goes
// through the core dispatcher with sending off, so links, panels and the document follow and nothing is echoed.
#include "devices/jux/CJuxDevice.h"

#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"
#include "devices/jux/JuxCodes.h"
#include "platform/DiagnosticLog.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
// The input layout ends with the delay word at offset 300, so 300 + 4 gives 304.
constexpr uint32_t INPUT_RECORD_BYTES = 304;
// The output layout ends with the delay word at offset 516, so 516 + 4 gives 520.
constexpr uint32_t OUTPUT_RECORD_BYTES = 520;
constexpr uint32_t MATRIX_ENTRY_BYTES = 16;

// Block records: the gain block, the delay, a filter {index, entry} and the output limiter.
constexpr uint32_t GAIN_BLOCK_BYTES = 13;
// A delay is one 32-bit word and nothing else.
constexpr uint32_t DELAY_BLOCK_BYTES = 4;
// The leading index word takes 4 bytes, which leaves 18 for the EQ entry.
constexpr uint32_t FILTER_BLOCK_BYTES = 22;
// Also counts the index word: 4 bytes of index and 9 of crossover settings.
constexpr uint32_t XOVER_BLOCK_BYTES = 13;
constexpr uint32_t LIMITER_BLOCK_BYTES = 24;

} // namespace

// Returns true only after a whole record has been applied. A single block returns false even when
// its values were taken, so a caller can't read the result as "message used".
bool CJuxDevice::bTakeChannelRecord(const CCommsMessage& cMessage)
{
    const int32_t lChannel = cMessage.m_lChannel;
    if (lChannel < 0 || lChannel >= static_cast<int32_t>(MAX_CHANNELS))
        return false;
    const bool bInput = lChannel < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS);
    const uint8_t* pchPayload = cMessage.pchGetPayload();
    // A missing payload counts as length zero. Each branch below tests the length before it reads,
    // so a null pointer is never followed.
    const uint32_t ulLength = pchPayload != nullptr ? cMessage.m_ulPayloadLength : 0;
    // The block field is unsigned; 0xFFFFFFFF turns into -1 here, which marks a whole channel
    // record.
    const auto lBlock = static_cast<int32_t>(cMessage.m_ulBlock);
    if (lBlock == -1)
    {
        // A record shorter than its layout is dropped whole.
        if (cMessage.m_ulMessageID != GET_DEVICE_INFO || ulLength < (bInput ? INPUT_RECORD_BYTES : OUTPUT_RECORD_BYTES))
            return false;
        // The flag must span the complete record, since the apply methods go through many blocks
        // one after another. It is lowered again before the return.
        m_bUpdatingFromDevice = true;
        if (bInput)
            vApplyInputRecord(lChannel, pchPayload);
        else
            vApplyOutputRecord(lChannel, pchPayload);
        m_bUpdatingFromDevice = false;
        return true;
    }
    switch (lBlock)
    {
    case OBJECT_GAIN:
        // The minimum of 13 bytes reaches just past the mute byte at offset 12.
        if (ulLength >= GAIN_BLOCK_BYTES)
        {
            // Gain travels in hundredths, so a word of 250 is logged as 2.50.
            if (!bInput)
                vLogDiagnosticFormat("Set Gain ch%d = %.2f, mute = %d\n", lChannel, lWord(pchPayload, 0) / 100.0,
                                     pchPayload[12]);
            vApplyRecordBlock(UnitRecords::GAIN, pchPayload, {lChannel, OBJECT_GAIN});
        }
        break;
    case OBJECT_DELAY:
        if (ulLength >= DELAY_BLOCK_BYTES)
        {
            // The delay word counts thousandths of a millisecond: 2500 is logged as 2.50 ms.
            if (!bInput)
                vLogDiagnosticFormat("Delay = %.2fms\n", lWord(pchPayload, 0) / 1000.0);
            vApplyRecordBlock(UnitRecords::DELAY, pchPayload, {lChannel, OBJECT_DELAY});
        }
        break;
    case OBJECT_FILTER:
        // Four bytes only secure the index word. How much must follow depends on the kind of
        // filter, so vApplyFilterBlock checks the length again.
        if (ulLength >= 4)
            vApplyFilterBlock(lChannel, pchPayload, ulLength);
        break;
    case OBJECT_LIMITER:
        // An input has no limiter block, so one addressed to an input channel is ignored.
        if (!bInput && ulLength >= LIMITER_BLOCK_BYTES)
        {
            UnitRecords::vLogLimiter(pchPayload, false);
            // The lock is not taken from a single block, unlike in vApplyOutputRecord, which
            // passes true. The channel's own maximum level goes along as the level reference.
            vApplyRecordBlock(UnitRecords::LIMITER, pchPayload, {lChannel, OBJECT_LIMITER}, false,
                              lGetMaxLevel(static_cast<uint32_t>(lChannel)));
        }
        break;
    default:
        break;
    }
    return false;
}

// Walks the fixed layout: gain at 0, compressor at 16, dynamic EQ at 40, EQ bands at 128, high
// pass at 288 and delay at 300. There are no length checks here; the caller must have made sure of
// all 304 bytes.
void CJuxDevice::vApplyInputRecord(int32_t lChannel, const uint8_t* pchRecord)
{
    vLogDiagnosticFormat("CJuxDevice::bHandleChannelMessage channel = %d\n", lChannel);
    vLogDiagnosticFormat("Gain = %.2f, mute = %d\n", lWord(pchRecord, 0) / 100.0, pchRecord[12]);
    vApplyRecordBlock(UnitRecords::GAIN, pchRecord, {lChannel, OBJECT_GAIN});

    const uint8_t* pchCompressor = pchRecord + 16;
    UnitRecords::vLogCompressor(pchCompressor);
    vApplyRecordBlock(UnitRecords::COMPRESSOR, pchCompressor, {lChannel, OBJECT_COMPRESSOR}, false,
                      JuxCodes::LEVEL_OFFSET);

    for (int32_t lBand = 0; lBand < static_cast<int32_t>(JuxProcObjs::DEQ_BANDS); ++lBand)
    {
        const uint8_t* pchBand = pchRecord + 40 + CDEQObj::BLOCK_BYTES * lBand;
        UnitRecords::vLogDEQBand(lBand, pchBand);
        vApplyRecordBlock(UnitRecords::DEQ_BAND, pchBand, {lChannel, OBJECT_DEQ, lBand}, false, JuxCodes::LEVEL_OFFSET);
        // The same band bytes are applied a second time through another description, this time
        // without the level offset.
        vApplyRecordBlock(UnitRecords::DEQ_WHOLE_MODE, pchBand, {lChannel, OBJECT_DEQ, lBand});
    }

    for (int32_t lBand = 0; lBand < static_cast<int32_t>(JuxProcObjs::INPUT_EQ_BANDS); ++lBand)
        vApplyFilterEntry(lChannel, lBand, pchRecord + 128 + UnitRecords::EQ_BAND_BYTES * lBand, false);
    const uint8_t* pchHighPass = pchRecord + 288;
    UnitRecords::vLogCrossover("HPF", pchHighPass, false);
    vApplyRecordBlock(UnitRecords::CROSSOVER, pchHighPass, {lChannel, OBJECT_FILTER, INPUT_HIGH_PASS});

    vLogDiagnosticFormat("Delay = %.2fms\n", lWord(pchRecord, 300) / 1000.0);
    vApplyRecordBlock(UnitRecords::DELAY, pchRecord + 300, {lChannel, OBJECT_DELAY});
}

// Layout: EQ bands at 0, high pass at 320, low pass at 332, gain at 344, limiter at 360, matrix at
// 388 and delay at 516. The caller has checked the length. Lock bytes are taken here for the EQ
// bands, crossovers, gain and limiter, but not for the matrix or the delay.
void CJuxDevice::vApplyOutputRecord(int32_t lChannel, const uint8_t* pchRecord)
{
    vLogDiagnosticFormat("CJuxDevice::bHandleChannelMessage channel = %d\n", lChannel);
    for (int32_t lBand = 0; lBand < static_cast<int32_t>(JuxProcObjs::OUTPUT_EQ_BANDS); ++lBand)
        vApplyFilterEntry(lChannel, lBand, pchRecord + UnitRecords::EQ_BAND_BYTES * lBand, true);
    for (const int32_t lIndex : {OUTPUT_HIGH_PASS, OUTPUT_LOW_PASS})
    {
        const uint8_t* pchFilter = pchRecord + (lIndex == OUTPUT_HIGH_PASS ? 320 : 332);
        UnitRecords::vLogCrossover(lIndex == OUTPUT_HIGH_PASS ? "HPF" : "LPF", pchFilter, true);
        vApplyRecordBlock(UnitRecords::CROSSOVER, pchFilter, {lChannel, OBJECT_FILTER, lIndex}, true);
    }

    vLogDiagnosticFormat("Gain = %.2f, Mute = %d, Lock=%d\n", lWord(pchRecord, 344) / 100.0, pchRecord[356],
                         pchRecord[357]);
    vApplyRecordBlock(UnitRecords::GAIN, pchRecord + 344, {lChannel, OBJECT_GAIN}, true);

    const uint8_t* pchLimiter = pchRecord + 360;
    UnitRecords::vLogLimiter(pchLimiter, true);
    vApplyRecordBlock(UnitRecords::LIMITER, pchLimiter, {lChannel, OBJECT_LIMITER}, true,
                      lGetMaxLevel(static_cast<uint32_t>(lChannel)));

    // The matrix follows the unit without ending the routing wizard's mode.
    m_bRoutingWizardActive = true;
    for (int32_t lInput = 0; lInput < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS); ++lInput)
    {
        // Input 2 is read at 388 + 16 * 2 = 420. Eight entries fill the space up to the delay word
        // at 516.
        const uint8_t* pchEntry = pchRecord + 388 + MATRIX_ENTRY_BYTES * lInput;
        vLogDiagnosticFormat("Matrix ch%d = %.2f, mute = %d\n", lInput, lWord(pchEntry, 0) / 100.0, pchEntry[12]);
        const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
        // A crosspoint needs one more address part than the other blocks: this unit's own device
        // ID stands before the input number.
        vApplyRecordBlock(UnitRecords::CROSSPOINT, pchEntry, {lChannel, OBJECT_LOCAL_MATRIX, lDevice, lInput});
    }
    m_bRoutingWizardActive = false;

    vLogDiagnosticFormat("Delay = %.2fms\n", lWord(pchRecord, 516) / 1000.0);
    vApplyRecordBlock(UnitRecords::DELAY, pchRecord + 516, {lChannel, OBJECT_DELAY});
}

void CJuxDevice::vApplyFilterEntry(int32_t lChannel, int32_t lBand, const uint8_t* pchEntry, bool bTakeLock)
{
    // An output's entry shows its lock byte.
    UnitRecords::vLogEQBand(lBand, pchEntry, lChannel >= static_cast<int32_t>(JuxProcObjs::NUM_INPUTS));
    vApplyRecordBlock(UnitRecords::EQ_BAND, pchEntry, {lChannel, OBJECT_FILTER, lBand}, bTakeLock);
}

// The payload is an index word followed by the filter's settings. The index alone tells an EQ band
// from a crossover, and the channel decides which indexes exist.
void CJuxDevice::vApplyFilterBlock(int32_t lChannel, const uint8_t* pchPayload, uint32_t ulLength)
{
    const int32_t lIndex = lWord(pchPayload, 0);
    const bool bInput = lChannel < static_cast<int32_t>(JuxProcObjs::NUM_INPUTS);
    const auto lBands = static_cast<int32_t>(bInput ? JuxProcObjs::INPUT_EQ_BANDS : JuxProcObjs::OUTPUT_EQ_BANDS);
    if (lIndex >= 0 && lIndex < lBands)
    {
        // The block's lock byte is shown, never taken.
        if (ulLength >= FILTER_BLOCK_BYTES)
            vApplyFilterEntry(lChannel, lIndex, pchPayload + 4, false);
        // Leaves even when the block was too short, so a band index never reaches the crossover
        // code.
        return;
    }
    const bool bHighPass = lIndex == (bInput ? INPUT_HIGH_PASS : OUTPUT_HIGH_PASS);
    // An input accepts only its high pass, an output its high pass or low pass. Other indexes,
    // negative ones included, are dropped, as is a block under 13 bytes.
    if ((!bHighPass && (bInput || lIndex != OUTPUT_LOW_PASS)) || ulLength < XOVER_BLOCK_BYTES)
        return;
    const uint8_t* pchFilter = pchPayload + 4;
    UnitRecords::vLogCrossover(bHighPass ? "HPF" : "LPF", pchFilter, false);
    vApplyRecordBlock(UnitRecords::CROSSOVER, pchFilter, {lChannel, OBJECT_FILTER, lIndex});
}
