// The unit's record of one channel's current settings, applied value by value through the dispatcher as changes
// from the unit: the settings copy, the open panels and the linked devices follow, and nothing goes back.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "devices/CRecordCursor.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"
#include "devices/wux/WuxChannelRecord.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"
#include "platform/DiagnosticLog.h"

namespace
{
// One EQ band of the record.
struct CBandRecord
{
    int32_t lType;
    int32_t lFrequency;
    int32_t lGain;
    int32_t lQ;
    int32_t lBypass;
    int32_t lPosition;
    int32_t lStatus;
};

// Decodes one band record. The cursor moves on with each read, so the order of the reads is the
// record's layout: four words, two bytes, two skipped, then the status word. Moving or dropping
// one read shifts the fields after it.
CBandRecord cReadBand(const uint8_t* pchBand)
{
    CRecordCursor cCursor(pchBand);
    CBandRecord cBand{};
    cBand.lType = cCursor.lWord();
    cBand.lFrequency = cCursor.lWord();
    cBand.lGain = cCursor.lWord();
    cBand.lQ = cCursor.lWord();
    cBand.lBypass = cCursor.lByte();
    // The position byte is signed: 0xFF reads as -1, not as 255.
    cBand.lPosition = static_cast<int8_t>(cCursor.lByte());
    // Two places are passed over without being kept, so that the status word is read from where it
    // lies.
    cCursor.vSkip(2);
    cBand.lStatus = cCursor.lWord();
    return cBand;
}
} // namespace

// Applies one channel's record in the order gain, delay, EQ bands, crossovers, dynamics, matrix. A
// payload of at least four bytes ends in a load progress step whether the record is applied or
// refused; a shorter one is dropped without a step.
void CWuxDevice::vHandleChannelRecord(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The channel number is the first word, so four bytes must be there before it is read.
    if (ulPayloadLength < 4)
        return;
    // Read as unsigned, a negative channel becomes a very large number and fails the range check
    // below.
    const auto ulChannel = static_cast<uint32_t>(lWord(pchPayload, 0));
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    const uint32_t ulNeeded = ulChannelRecordBytes(ulChannel);
    // Both tests must pass before a fixed offset of the record is read. The length needed depends
    // on the channel, since input and output records are laid out differently.
    if (ulChannel >= ulGetNumChannels() || ulPayloadLength < ulNeeded)
    {
        // A refused record still counts as a step, as an applied one does at the end.
        vLoadProgressStep();
        return;
    }
    const auto lChannel = static_cast<int32_t>(ulChannel);
    // Stays set while the values are applied and is cleared at the end. Both early returns lie
    // above this line, so they can't leave it set; a new return below it would.
    m_bSuspendPresetModified = true;
    const int32_t lLevel = lWord(pchPayload, WuxChannelRecord::LEVEL);
    const int32_t lFlags = pchPayload[WuxChannelRecord::FLAGS];
    vLogDiagnosticFormat("CWuxDevice::bHandleChannelMessage channel = %d\n", lChannel);
    // Levels are in hundredths, so -1250 is logged as -12.50. The flags byte is passed on whole.
    vLogDiagnosticFormat("Gain = %.2f, mute = %d\n", lLevel / 100.0, lFlags);
    vApplyGainFields(lChannel, lLevel, lFlags);
    const int32_t lDelay = lWord(pchPayload, WuxChannelRecord::DELAY);
    // The delay is in thousandths of a millisecond: 2500 is logged as 2.50ms.
    vLogDiagnosticFormat("Delay = %.2fms\n", lDelay / 1000.0);
    vApplyFromUnit(lChannel, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, lDelay);

    // The bands take their places first, so that each value finds its slot by display position.
    const uint32_t ulBands = bInput ? WuxInputProcObjs::NUM_BANDS : WuxOutputProcObjs::NUM_BANDS;
    // The first pass resets each slot and gives it a status and position but no settings. It has
    // to finish for the whole channel before the second pass, which addresses slots by position
    // and could otherwise meet a position left from the earlier settings.
    for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
    {
        // Outputs are counted from zero in their own array: channel NUM_INPUTS is m_acOutputs[0].
        CFilterDynObj& cSlot = bInput ? m_cProcObjs.m_acInputs[ulChannel].m_acEQ[ulBand]
                                      : m_cProcObjs.m_acOutputs[ulChannel - WuxProcObjs::NUM_INPUTS].m_acEQ[ulBand];
        const CBandRecord cBand =
            cReadBand(pchPayload + WuxChannelRecord::BANDS + WuxChannelRecord::BAND_BYTES * ulBand);
        // The reset comes before the status and position, so that it can't undo them. A band the
        // record marks as not added is left at these defaults.
        cSlot.vSetDefaults();
        cSlot.vSetBandStatus(cBand.lStatus);
        cSlot.vSetBandPosition(static_cast<uint32_t>(cBand.lPosition));
    }
    // Counts the bands in use; the crossover filters take the indexes right after them.
    int32_t lAdded = 0;
    // The second pass decodes the same bytes again and applies the settings, now that the slots
    // have their positions.
    for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
    {
        const CBandRecord cBand =
            cReadBand(pchPayload + WuxChannelRecord::BANDS + WuxChannelRecord::BAND_BYTES * ulBand);
        vLogDiagnosticFormat(bInput ? "Filter %d : Type=%d, Freq=%.2f, Gain=%.2f, Q=%.2f, bypass=%d\n"
                                    : "Filter %d : Type=%d, Freq=%.2f, Gain=%.2f, Q=%.2f, bypass=%d, lock=%d\n",
                             static_cast<int>(ulBand), cBand.lType, cBand.lFrequency / 100.0, cBand.lGain / 100.0,
                             cBand.lQ / 100.0, cBand.lBypass, cBand.lPosition);
        // A band that isn't added is logged, but no settings are applied for it and it isn't
        // counted.
        if (cBand.lStatus == CFilterDynObj::BAND_NOT_ADDED)
            continue;
        const int32_t lPosition = cBand.lPosition;
        // The index is the display position, not the place in the record: if record band 3 has
        // position 0, its values are applied at index 0.
        vApplyFromUnit(lChannel, OBJECT_EQ, 4, lPosition, 0, VALUE_MULTIPLE, cBand.lType);
        vApplyFromUnit(lChannel, OBJECT_EQ, 2, lPosition, 0, VALUE_FREQUENCY, cBand.lFrequency);
        vApplyFromUnit(lChannel, OBJECT_EQ, 1, lPosition, 0, VALUE_GAIN, cBand.lGain);
        // The Q differs from the other values in its sub-index, which is 1 for an output and 0 for
        // an input.
        vApplyFromUnit(lChannel, OBJECT_EQ, 3, lPosition, bInput ? 0 : 1, VALUE_Q, cBand.lQ);
        vApplyFromUnit(lChannel, OBJECT_EQ, 5, lPosition, 0, VALUE_FLAG, cBand.lBypass);
        ++lAdded;
    }
    // Applies one crossover filter at the given offset. The three callers share the field order of
    // type, frequency, bypass and flags, and differ in the offset, the index and whether the flags
    // are used.
    auto fnCrossover = [this, lChannel, pchPayload](const char* pchName, uint32_t ulOffset, int32_t lIndex, bool bFlags)
    {
        CRecordCursor cCursor(pchPayload + ulOffset);
        const int32_t lType = cCursor.lWord();
        const int32_t lFrequency = cCursor.lWord();
        const int32_t lBypass = cCursor.lByte();
        const int32_t lFilterFlags = cCursor.lByte();
        vLogDiagnosticFormat("%s : Type=%d, Freq=%.2fHz, Bypass=%d\n", pchName, lType, lFrequency / 100.0, lBypass);
        // The flags byte is applied for the two output filters, ahead of their other values. For
        // the input filter it is read and dropped.
        if (bFlags)
            vApplyFromUnit(lChannel, OBJECT_EQ, WuxCodes::FILTER_LOCK, lIndex, 0, VALUE_MULTIPLE, lFilterFlags, true);
        vApplyFromUnit(lChannel, OBJECT_EQ, 4, lIndex, 0, VALUE_MULTIPLE, lType);
        vApplyFromUnit(lChannel, OBJECT_EQ, 2, lIndex, 0, VALUE_FREQUENCY, lFrequency);
        vApplyFromUnit(lChannel, OBJECT_EQ, 5, lIndex, 0, VALUE_FLAG, lBypass);
    };
    // With five bands added, an input's filter gets index 5; on an output the high pass gets 5 and
    // the low pass 6. The index therefore moves with the number of added bands.
    if (bInput)
        fnCrossover("HPF", WuxChannelRecord::INPUT_FILTER, lAdded, false);
    else
    {
        fnCrossover("HPF", WuxChannelRecord::HIGH_PASS, lAdded, true);
        fnCrossover("LPF", WuxChannelRecord::LOW_PASS, lAdded + 1, true);
    }
    // -1 is no band position. The slots have been filled anew, so a band selected before may now
    // be another one.
    vRunOnBuiltPanel([lChannel](CWuxControlPanel& cPanel) { cPanel.vSelectEQBand(lChannel, -1); });

    if (bInput)
        vApplyInputDynamics(lChannel, pchPayload);
    else
        vApplyLimiterRecord(lChannel, pchPayload + WuxChannelRecord::LIMITER);

    // Set for the matrix and source values alone, and cleared right after the loop. Nothing in the
    // loop may return early, or the flag would stay set.
    m_bRoutingWizardActive = true;
    // Input and output records keep the matrix at different offsets, but the entries have the same
    // layout.
    const uint8_t* pchMatrix = pchPayload + (bInput ? WuxChannelRecord::INPUT_MATRIX : WuxChannelRecord::OUTPUT_MATRIX);
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    for (int32_t lEntry = 0; lEntry < static_cast<int32_t>(WuxChannelRecord::MATRIX_ENTRIES); ++lEntry)
    {
        const uint8_t* pchEntry = pchMatrix + WuxChannelRecord::MATRIX_ENTRY_BYTES * static_cast<uint32_t>(lEntry);
        // In an entry the gain is the word at 0, the mute the byte at 4, and the source selection
        // takes the word at 8 and the byte at 12.
        const int32_t lGain = lWord(pchEntry, 0);
        // Any nonzero mute byte becomes 1.
        const int32_t lMute = pchEntry[4] != 0 ? 1 : 0;
        if (!bInput)
            vLogDiagnosticFormat("Matrix ch%d = %.2f, mute = %d\n", lEntry, lGain / 100.0, lMute);
        // Matrix values are addressed by this unit's device ID with the entry as sub-index,
        // whereas the source selection below takes the entry itself as index.
        vApplyFromUnit(lChannel, OBJECT_MATRIX_GAIN, 0, lDevice, lEntry, VALUE_GAIN, lGain);
        vApplyFromUnit(lChannel, OBJECT_MATRIX_GAIN, 1, lDevice, lEntry, VALUE_FLAG, lMute);
        vApplyFromUnit(lChannel, OBJECT_SOURCE_SELECT, 0, lEntry, 0, VALUE_MULTIPLE, lWord(pchEntry, 8));
        vApplyFromUnit(lChannel, OBJECT_SOURCE_SELECT, 1, lEntry, 0, VALUE_MULTIPLE, pchEntry[12]);
    }
    m_bRoutingWizardActive = false;
    m_bSuspendPresetModified = false;
    vLoadProgressStep();
}

// Applies the compressor and the dynamic EQ bands, which input records have in place of a limiter.
void CWuxDevice::vApplyInputDynamics(int32_t lChannel, const uint8_t* pchPayload)
{
    UnitRecords::vLogCompressor(pchPayload + WuxChannelRecord::COMPRESSOR);
    vApplyRecordBlock(UnitRecords::COMPRESSOR, pchPayload + WuxChannelRecord::COMPRESSOR, {lChannel, OBJECT_COMPRESSOR},
                      false, WuxCodes::LEVEL_OFFSET);
    for (int32_t lBand = 0; lBand < static_cast<int32_t>(WuxInputProcObjs::DEQ_BANDS); ++lBand)
    {
        const uint8_t* pchBand = pchPayload + WuxChannelRecord::DYNAMIC_BANDS +
                                 WuxChannelRecord::DYNAMIC_BAND_BYTES * static_cast<uint32_t>(lBand);
        UnitRecords::vLogDEQBand(lBand, pchBand);
        // The same band bytes go through two field tables: DEQ_BAND with the level offset, then
        // DEQ_MODE without it.
        vApplyRecordBlock(UnitRecords::DEQ_BAND, pchBand, {lChannel, OBJECT_DEQ, lBand}, false, WuxCodes::LEVEL_OFFSET);
        vApplyRecordBlock(UnitRecords::DEQ_MODE, pchBand, {lChannel, OBJECT_DEQ, lBand});
    }
}

// Applies an output's limiter block. The words follow the record's order, not the parameter
// numbers: word 5 goes to parameter 4 and word 10 to parameter 0, so the pairs below are the
// mapping between the two.
void CWuxDevice::vApplyLimiterRecord(int32_t lChannel, const uint8_t* pchLimiter)
{
    // Eleven words of four bytes fill offsets 0 to 43, which is why the two flag bytes are found
    // at 44 and 45.
    int32_t alWords[11] = {};
    for (uint32_t ulWord = 0; ulWord < 11; ++ulWord)
        alWords[ulWord] = lWord(pchLimiter, 4 * ulWord);
    vLogDiagnosticFormat("Limiter : Threshold=%.2fdB, Attack=%.2fms, Release=%.2fms, ClipThreshold=%.2fdB, "
                         "ClipRelease=%.2fms, Auto=%d, Lock=%d\n",
                         alWords[0] / 100.0, alWords[1] / 1000.0, alWords[2] / 1000.0, alWords[3] / 100.0,
                         alWords[4] / 1000.0, pchLimiter[44], pchLimiter[45]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 11, 0, 0, VALUE_FLAG, pchLimiter[44]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 12, 0, 0, VALUE_FLAG, pchLimiter[45]);
    // Words 0 and 5 are converted with the level offset. The other two gains, words 3 and 8, are
    // applied as they come.
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 1, 0, 0, VALUE_GAIN, lLevelAbove(alWords[0], WuxCodes::LEVEL_OFFSET));
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 2, 0, 0, VALUE_TIME, alWords[1]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 3, 0, 0, VALUE_MULTIPLE, alWords[2]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 7, 0, 0, VALUE_GAIN, alWords[3]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 8, 0, 0, VALUE_MULTIPLE, alWords[4]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 4, 0, 0, VALUE_GAIN, lLevelAbove(alWords[5], WuxCodes::LEVEL_OFFSET));
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 5, 0, 0, VALUE_TIME, alWords[6]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 6, 0, 0, VALUE_MULTIPLE, alWords[7]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 9, 0, 0, VALUE_GAIN, alWords[8]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 10, 0, 0, VALUE_MULTIPLE, alWords[9]);
    vApplyFromUnit(lChannel, OBJECT_LIMITER, 0, 0, 0, VALUE_FREQUENCY, alWords[10]);
}

// Answers the unit's request for a channel's settings: the first payload word names the channel,
// and the message built from it is queued for sending.
void CWuxDevice::vHandleChannelDataRequest(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4)
        return;
    vApplyFromUnit(DEVICE_LEVEL_CHANNEL, 0, WuxCodes::COMMAND_REMOVE_BAND, 0, 0, VALUE_FLAG, 1);
    std::unique_ptr<CCommsMessage> pcMessage =
        pcBuildChannelDataMessage(static_cast<uint32_t>(lWord(pchPayload, 0)), 0);
    // The builder may give no message, and then nothing is queued.
    if (pcMessage)
        vAddCommsMessage(std::move(pcMessage));
}
