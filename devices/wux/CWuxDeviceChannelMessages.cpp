// Channel records a Wux unit sends on its own: a whole input or output channel, or one block of it. Each value goes
// through the dispatcher as a change from the unit, so the copy, the open panels and the linked devices follow.
#include "devices/wux/CWuxDevice.h"

#include "devices/CCommsMessage.h"
#include "devices/CRecordCursor.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"
#include "devices/wux/WuxCodes.h"
#include "platform/DiagnosticLog.h"

namespace
{
constexpr uint32_t FULL_CHANNEL_RECORD = 104;
// The fixed parts come to 184 bytes: 8 for the gain, 8 x 20 for the bands, 12 for the high pass
// and 4 for the delay. The compressor block and the three DEQ blocks come on top.
constexpr uint32_t FULL_INPUT_BYTES = 340;
// The reads and skips add up to 453 bytes: 16 x 20 for bands, 2 x 12 for the crossover, 8 for
// gain, 28 for the limiter, 8 x 8 for the matrix and 9 for delay. This is the only length check
// the output record gets, so a field added to its reader must stay within 456.
constexpr uint32_t FULL_OUTPUT_BYTES = 456;
constexpr int32_t WHOLE_CHANNEL = -1;
constexpr int32_t BLOCK_GAIN = 0;
constexpr int32_t BLOCK_DELAY = 2;
constexpr int32_t BLOCK_FILTER = 3;
constexpr int32_t BLOCK_LIMITER = 4;
constexpr uint32_t GAIN_BLOCK_BYTES = 5;
constexpr uint32_t DELAY_BLOCK_BYTES = 4;
// The leading 4 is the filter number, and 17 is four words and the bypass byte. An output band has
// a lock byte more, hence 18; a pass filter has two words and the bypass byte, hence 9.
constexpr uint32_t BAND_BLOCK_BYTES = 4 + 17;
constexpr uint32_t OUTPUT_BAND_BLOCK_BYTES = 4 + 18;
constexpr uint32_t PASS_BLOCK_BYTES = 4 + 9;
constexpr uint32_t LIMITER_BLOCK_BYTES = 24;
constexpr uint32_t DEQ_BANDS = 3;
constexpr uint32_t INPUT_FILTERS = 8;
constexpr uint32_t OUTPUT_FILTERS = 16;
// Pass filters are numbered straight after the bands, so 8 is the high pass on an input but an
// ordinary band on an output.
constexpr int32_t INPUT_HIGH_PASS = 8;
constexpr int32_t OUTPUT_HIGH_PASS = 16;
constexpr int32_t OUTPUT_LOW_PASS = 17;
constexpr uint32_t MATRIX_INPUTS = 8;

// Moves the cursor 17 bytes, or 18 with bLock, and leaves any padding to the caller. Without bLock
// the lock field is not read, so vApplyFilter must then not be asked to apply it.
WuxFilterFields cReadBandFields(CRecordCursor& cCursor, bool bLock)
{
    WuxFilterFields cFields;
    cFields.lType = cCursor.lWord();
    cFields.lFrequency = cCursor.lWord();
    cFields.lGain = cCursor.lWord();
    cFields.lQ = cCursor.lWord();
    cFields.lBypass = cCursor.lByte();
    if (bLock)
        cFields.lLock = cCursor.lByte();
    return cFields;
}

// Gain and Q are not read, which is why pass filters go to vApplyFilter with bBand false.
WuxFilterFields cReadPassFields(CRecordCursor& cCursor, bool bLock)
{
    WuxFilterFields cFields;
    cFields.lType = cCursor.lWord();
    cFields.lFrequency = cCursor.lWord();
    cFields.lBypass = cCursor.lByte();
    if (bLock)
        cFields.lLock = cCursor.lByte();
    return cFields;
}
} // namespace

// Turns the unit's fixed filter number into the position that changes are addressed by, or -1 if
// there is none. The high pass sits right behind the counted bands and the low pass one further:
// with 5 bands on an output, filter 16 is at 5 and filter 17 at 6.
int32_t CWuxDevice::lDisplayPositionOfFilter(uint32_t ulChannel, int32_t lFilter) const
{
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    // Wraps round for an input, where the value is not used.
    const uint32_t ulOutput = ulChannel - WuxProcObjs::NUM_INPUTS;
    const auto lBands =
        static_cast<int32_t>(bInput ? ulGetInputEQBandCount(ulChannel) : ulGetOutputEQBandCount(ulOutput));
    if (lFilter == (bInput ? INPUT_HIGH_PASS : OUTPUT_HIGH_PASS))
        return lBands;
    if (!bInput && lFilter == OUTPUT_LOW_PASS)
        return lBands + 1;
    // Has to follow the pass-filter tests, as an input's 8 equals INPUT_FILTERS and would be
    // turned away here. It also bounds the array index below.
    if (lFilter < 0 || lFilter >= static_cast<int32_t>(bInput ? INPUT_FILTERS : OUTPUT_FILTERS))
        return -1;
    const CFilterDynObj& cBand = bInput ? m_cProcObjs.m_acInputs[ulChannel].m_acEQ[static_cast<size_t>(lFilter)]
                                        : m_cProcObjs.m_acOutputs[ulOutput].m_acEQ[static_cast<size_t>(lFilter)];
    if (cBand.lGetBandStatus() == CFilterDynObj::BAND_NOT_ADDED)
        return -1;
    return cBand.ulGetBandPosition();
}

void CWuxDevice::vApplyFilter(int32_t lChannel, int32_t lFilter, const WuxFilterFields& cFields, bool bBand, bool bLock)
{
    // A band that is not added has no position, so its whole set of fields is dropped.
    const int32_t lPosition = lDisplayPositionOfFilter(static_cast<uint32_t>(lChannel), lFilter);
    if (lPosition < 0)
        return;
    if (bLock)
        vApplyFromUnit(lChannel, OBJECT_EQ, WuxCodes::FILTER_LOCK, lPosition, 0, VALUE_MULTIPLE, cFields.lLock, true);
    vApplyFromUnit(lChannel, OBJECT_EQ, WuxCodes::FILTER_TYPE, lPosition, 0, VALUE_MULTIPLE, cFields.lType);
    vApplyFromUnit(lChannel, OBJECT_EQ, WuxCodes::FILTER_FREQUENCY, lPosition, 0, VALUE_FREQUENCY, cFields.lFrequency);
    if (bBand)
    {
        vApplyFromUnit(lChannel, OBJECT_EQ, WuxCodes::FILTER_GAIN, lPosition, 0, VALUE_GAIN, cFields.lGain);
        vApplyFromUnit(lChannel, OBJECT_EQ, WuxCodes::FILTER_Q, lPosition, 0, VALUE_Q, cFields.lQ);
    }
    vApplyFromUnit(lChannel, OBJECT_EQ, WuxCodes::FILTER_BYPASS, lPosition, 0, VALUE_FLAG, cFields.lBypass);
}

void CWuxDevice::vApplyGainFields(int32_t lChannel, int32_t lLevel, int32_t lFlags)
{
    CUnitReport cReport(*this);
    vApplyFromUnit(lChannel, OBJECT_GAIN, 0, 0, 0, VALUE_GAIN, lLevel);
    // Bit 0 goes to parameter 1 and bit 1 to parameter 2: flags of 2 give 0 and 1, flags of 3 give
    // 1 and 1. Higher bits are not applied, but the range check below gets the whole value.
    vApplyFromUnit(lChannel, OBJECT_GAIN, 1, 0, 0, VALUE_FLAG, lFlags & 1);
    vApplyFromUnit(lChannel, OBJECT_GAIN, 2, 0, 0, VALUE_FLAG, lFlags >> 1 & 1);
    if (UnitRecords::bFlagsOutOfRange(static_cast<uint32_t>(lFlags)))
        vNoteHeldBlock(UnitRecords::GAIN, {lChannel, OBJECT_GAIN}, {strHeldFlagsNote(static_cast<uint32_t>(lFlags))});
}

// Returns true just for a whole-channel record that was applied. A single block returns false even
// after its values have gone in, so false does not mean that nothing changed.
bool CWuxDevice::bTakeChannelRecord(const CCommsMessage& cMessage)
{
    const int32_t lChannel = cMessage.m_lChannel;
    if (lChannel < 0 || lChannel >= static_cast<int32_t>(ulGetNumChannels()))
        return false;
    const bool bInput = lChannel < static_cast<int32_t>(ulGetNumInputs());
    const uint8_t* pchPayload = cMessage.pchGetPayload();
    // A null payload counts as length 0, so the length tests below fail before the cursor reads a
    // byte.
    const uint32_t ulLength = pchPayload != nullptr ? cMessage.m_ulPayloadLength : 0;
    // The message holds the block number unsigned; all bits set becomes -1 here and so matches
    // WHOLE_CHANNEL.
    const auto lBlock = static_cast<int32_t>(cMessage.m_ulBlock);
    if (lBlock == WHOLE_CHANNEL)
    {
        // A record shorter than its layout is dropped whole.
        if (cMessage.m_ulMessageID != FULL_CHANNEL_RECORD || ulLength < (bInput ? FULL_INPUT_BYTES : FULL_OUTPUT_BYTES))
            return false;
        // Stays set for the whole record; a return added before it is cleared would leave it set.
        m_bSuspendPresetModified = true;
        vLogDiagnosticFormat("CWuxDevice::bHandleChannelMessage channel = %d\n", lChannel);
        if (bInput)
            vApplyFullInputRecord(lChannel, pchPayload);
        else
            vApplyFullOutputRecord(lChannel, pchPayload);
        m_bSuspendPresetModified = false;
        return true;
    }
    CRecordCursor cCursor(pchPayload);
    switch (lBlock)
    {
    case BLOCK_GAIN:
        if (ulLength < GAIN_BLOCK_BYTES)
            return false;
        {
            const int32_t lLevel = cCursor.lWord();
            const int32_t lFlags = cCursor.lByte();
            if (!bInput)
                vLogDiagnosticFormat("Set Gain ch%d = %.2f, mute = %d\n", lChannel, lLevel / 100.0, lFlags);
            vApplyGainFields(lChannel, lLevel, lFlags);
        }
        return false;
    case BLOCK_DELAY:
        if (ulLength < DELAY_BLOCK_BYTES)
            return false;
        {
            const int32_t lDelay = cCursor.lWord();
            if (!bInput)
                vLogDiagnosticFormat("Delay = %.2fms\n", lDelay / 1000.0);
            vApplyFromUnit(lChannel, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, lDelay);
        }
        return false;
    case BLOCK_FILTER:
        vApplyFilterBlock(lChannel, bInput, pchPayload, ulLength);
        return false;
    case BLOCK_LIMITER:
        if (!bInput && ulLength >= LIMITER_BLOCK_BYTES)
            UnitRecords::vLogLimiter(pchPayload, false);
        return false;
    default:
        return false;
    }
}

// An unknown filter number, or a block too short for its kind, passes both branches and changes
// nothing. An output band's lock byte is read here but not applied; filter locks are applied from
// the whole-channel record.
void CWuxDevice::vApplyFilterBlock(int32_t lChannel, bool bInput, const uint8_t* pchPayload, uint32_t ulLength)
{
    if (ulLength < 4)
        return;
    CRecordCursor cCursor(pchPayload);
    const int32_t lFilter = cCursor.lWord();
    const bool bBand = lFilter >= 0 && lFilter < static_cast<int32_t>(bInput ? INPUT_FILTERS : OUTPUT_FILTERS);
    const bool bHighPass = lFilter == (bInput ? INPUT_HIGH_PASS : OUTPUT_HIGH_PASS);
    const bool bLowPass = !bInput && lFilter == OUTPUT_LOW_PASS;
    if (bBand && ulLength >= (bInput ? BAND_BLOCK_BYTES : OUTPUT_BAND_BLOCK_BYTES))
    {
        UnitRecords::vLogEQBand(lFilter, cCursor.pchHere(), !bInput);
        const WuxFilterFields cFields = cReadBandFields(cCursor, !bInput);
        vApplyFilter(lChannel, lFilter, cFields, true, false);
    }
    else if ((bHighPass || bLowPass) && ulLength >= PASS_BLOCK_BYTES)
    {
        UnitRecords::vLogCrossover(bLowPass ? "LPF" : "HPF", cCursor.pchHere(), false);
        const WuxFilterFields cFields = cReadPassFields(cCursor, false);
        vApplyFilter(lChannel, lFilter, cFields, false, false);
    }
}

void CWuxDevice::vApplyFullInputRecord(int32_t lChannel, const uint8_t* pchPayload)
{
    CRecordCursor cCursor(pchPayload);
    const int32_t lLevel = cCursor.lWord();
    const int32_t lFlags = cCursor.lByte();
    cCursor.vSkip(3);
    vLogDiagnosticFormat("Gain = %.2f, mute = %d\n", lLevel / 100.0, lFlags);
    vApplyGainFields(lChannel, lLevel, lFlags);

    const uint8_t* pchCompressor = cCursor.pchHere();
    // The block is used through the saved pointer, so the cursor has to be moved past it by hand.
    cCursor.vSkip(CCompressorObj::BLOCK_BYTES);
    UnitRecords::vLogCompressor(pchCompressor);
    vApplyRecordBlock(UnitRecords::COMPRESSOR, pchCompressor, {lChannel, OBJECT_COMPRESSOR}, false,
                      WuxCodes::LEVEL_OFFSET);

    for (int32_t lBand = 0; lBand < static_cast<int32_t>(DEQ_BANDS); ++lBand)
    {
        const uint8_t* pchBand = cCursor.pchHere();
        cCursor.vSkip(CDEQObj::BLOCK_BYTES);
        UnitRecords::vLogDEQBand(lBand, pchBand);
        vApplyRecordBlock(UnitRecords::DEQ_BAND, pchBand, {lChannel, OBJECT_DEQ, lBand}, false, WuxCodes::LEVEL_OFFSET);
        vApplyRecordBlock(UnitRecords::DEQ_MODE, pchBand, {lChannel, OBJECT_DEQ, lBand});
    }

    for (int32_t lFilter = 0; lFilter < static_cast<int32_t>(INPUT_FILTERS); ++lFilter)
    {
        UnitRecords::vLogEQBand(lFilter, cCursor.pchHere(), false);
        const WuxFilterFields cFields = cReadBandFields(cCursor, false);
        // Makes the 17 bytes read up to 20. The cursor moves on even when vApplyFilter drops a
        // band that is not added, so the next band still starts in the right place.
        cCursor.vSkip(3);
        vApplyFilter(lChannel, lFilter, cFields, true, false);
    }
    UnitRecords::vLogCrossover("HPF", cCursor.pchHere(), false);
    const WuxFilterFields cHighPass = cReadPassFields(cCursor, false);
    cCursor.vSkip(3);
    vApplyFilter(lChannel, INPUT_HIGH_PASS, cHighPass, false, false);
    const int32_t lDelay = cCursor.lWord();
    vLogDiagnosticFormat("Delay = %.2fms\n", lDelay / 1000.0);
    vApplyFromUnit(lChannel, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, lDelay);
}

void CWuxDevice::vApplyFullOutputRecord(int32_t lChannel, const uint8_t* pchPayload)
{
    CRecordCursor cCursor(pchPayload);
    for (int32_t lFilter = 0; lFilter < static_cast<int32_t>(OUTPUT_FILTERS); ++lFilter)
    {
        UnitRecords::vLogEQBand(lFilter, cCursor.pchHere(), true);
        const WuxFilterFields cFields = cReadBandFields(cCursor, true);
        // With the lock byte 18 bytes are read, so 2 more keep the same step of 20.
        cCursor.vSkip(2);
        vApplyFilter(lChannel, lFilter, cFields, true, true);
    }
    for (const int32_t lFilter : {OUTPUT_HIGH_PASS, OUTPUT_LOW_PASS})
    {
        UnitRecords::vLogCrossover(lFilter == OUTPUT_LOW_PASS ? "LPF" : "HPF", cCursor.pchHere(), true);
        const WuxFilterFields cFields = cReadPassFields(cCursor, true);
        cCursor.vSkip(2);
        vApplyFilter(lChannel, lFilter, cFields, false, true);
    }
    const int32_t lLevel = cCursor.lWord();
    const int32_t lFlags = cCursor.lByte();
    const int32_t lLock = cCursor.lByte();
    cCursor.vSkip(2);
    vLogDiagnosticFormat("Gain = %.2f, Mute = %d, Lock=%d\n", lLevel / 100.0, lFlags, lLock);
    // The lock stands behind the level in the record but is applied ahead of it, the order also
    // kept for filters and delay.
    vApplyFromUnit(lChannel, OBJECT_GAIN, 6, 0, 0, VALUE_MULTIPLE, lLock, true);
    vApplyGainFields(lChannel, lLevel, lFlags);

    // The limiter fields name no block of this family: they are only shown.
    UnitRecords::vLogLimiter(cCursor.pchHere(), true);
    // Needed although nothing is applied from these bytes: without it the matrix levels would be
    // read out of the limiter fields.
    cCursor.vSkip(28);

    // Set for the matrix changes alone and cleared before the delay is applied.
    m_bRoutingUpdate = true;
    for (int32_t lInput = 0; lInput < static_cast<int32_t>(MATRIX_INPUTS); ++lInput)
    {
        const int32_t lMatrixLevel = cCursor.lWord();
        const int32_t lMute = cCursor.lByte();
        cCursor.vSkip(3);
        vLogDiagnosticFormat("Matrix ch%d = %.2f, mute = %d\n", lInput, lMatrixLevel / 100.0, lMute);
        const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
        vApplyFromUnit(lChannel, OBJECT_MATRIX_GAIN, 0, lDevice, lInput, VALUE_GAIN, lMatrixLevel);
        // Any non-zero byte counts here, unlike the gain flags, where parameter 1 takes bit 0: a
        // byte of 2 gives 1 here and 0 there.
        vApplyFromUnit(lChannel, OBJECT_MATRIX_GAIN, 1, lDevice, lInput, VALUE_FLAG, lMute != 0 ? 1 : 0);
    }
    m_bRoutingUpdate = false;

    const int32_t lDelay = cCursor.lWord();
    // Steps over four unused bytes between the delay and its lock; otherwise the lock would be
    // taken from the first of them.
    cCursor.vSkip(4);
    const int32_t lDelayLock = cCursor.lByte();
    vLogDiagnosticFormat("Delay = %.2fms, lock=%x\n", lDelay / 1000.0, static_cast<uint32_t>(lDelayLock));
    vApplyFromUnit(lChannel, OBJECT_DELAY, 2, 0, 0, VALUE_MULTIPLE, lDelayLock, true);
    vApplyFromUnit(lChannel, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, lDelay);
}
