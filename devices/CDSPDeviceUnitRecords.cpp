// The blocks of a unit's channel records, applied field by field: each value goes through vApplyFromUnit, so the
// settings copy, the links and the open panels follow the unit; nothing goes back to it.
#include "devices/CDSPDevice.h"

#include "core/CControlMessage.h"
#include "devices/CProcObj.h"
#include "devices/CRecordCursor.h"
#include "devices/HoldToRanges.h"
#include "devices/UnitRecords.h"
#include "devices/UnitWords.h"
#include "platform/DiagnosticLog.h"

#include <memory>

namespace UnitRecords
{
namespace
{
constexpr uint32_t MODE_LOW_BYTE = 0xFF;
// The top four bits are masked but not shifted down. A mode word of 0x10000103 gives 0x10000000
// for the top bits, 0x103 for the low bits and 0x03 for the low byte.
constexpr uint32_t MODE_TOP_BITS = 0xF0000000;
constexpr uint32_t MODE_LOW_BITS = ~MODE_TOP_BITS;

// Each entry is a parameter, its value kind, its byte offset in the record and the form it is read
// in. Both flags share byte 12: a byte of 3 sets the two of them.
constexpr CField GAIN_FIELDS[] = {
    {0, VALUE_GAIN, 0, EForm::WORD}, {1, VALUE_FLAG, 12, EForm::FIRST_BIT}, {2, VALUE_FLAG, 12, EForm::SECOND_BIT}};
constexpr CField LEVEL_FIELDS[] = {{0, VALUE_GAIN, 0, EForm::WORD}};
// Fields are applied in table order, each tried on the block as the earlier ones left it, so
// changing the order can change what a hold does.
constexpr CField EQ_BAND_FIELDS[] = {{4, VALUE_MULTIPLE, 0, EForm::WORD},
                                     {2, VALUE_FREQUENCY, 4, EForm::WORD},
                                     {1, VALUE_GAIN, 8, EForm::WORD},
                                     {3, VALUE_Q, 12, EForm::WORD},
                                     {5, VALUE_FLAG, 16, EForm::BYTE}};
constexpr CField CROSSOVER_FIELDS[] = {
    {4, VALUE_MULTIPLE, 0, EForm::WORD}, {2, VALUE_FREQUENCY, 4, EForm::WORD}, {5, VALUE_FLAG, 8, EForm::BYTE}};
constexpr CField COMPRESSOR_FIELDS[] = {{0, VALUE_GAIN, 0, EForm::LEVEL},
                                        {2, VALUE_TIME, 4, EForm::WORD},
                                        {3, VALUE_TIME, 8, EForm::WORD},
                                        {4, VALUE_GAIN, 12, EForm::WORD},
                                        {1, VALUE_INTEGER, 16, EForm::WORD}};
// The mode word at byte 40 is left out, since it is read in two ways; one of the two mode tables
// below supplies it.
constexpr CField DEQ_BAND_FIELDS[] = {{4, VALUE_MULTIPLE, 0, EForm::WORD}, {2, VALUE_FREQUENCY, 4, EForm::WORD},
                                      {1, VALUE_GAIN, 8, EForm::WORD},     {3, VALUE_Q, 12, EForm::WORD},
                                      {11, VALUE_FLAG, 16, EForm::BYTE},   {5, VALUE_GAIN, 20, EForm::LEVEL},
                                      {7, VALUE_TIME, 24, EForm::WORD},    {8, VALUE_TIME, 28, EForm::WORD},
                                      {9, VALUE_GAIN, 32, EForm::WORD},    {6, VALUE_INTEGER, 36, EForm::WORD}};
// One word feeds two parameters here. Bits 8 to 27 are dropped by this table and kept in parameter
// 10 by the whole-mode one.
constexpr CField DEQ_MODE_FIELDS[] = {{10, VALUE_MULTIPLE, 40, EForm::LOW_BYTE},
                                      {12, VALUE_MULTIPLE, 40, EForm::TOP_BITS}};
constexpr CField DEQ_WHOLE_MODE_FIELDS[] = {{10, VALUE_MULTIPLE, 40, EForm::LOW_BITS},
                                            {12, VALUE_MULTIPLE, 40, EForm::TOP_BITS}};
// The flag at byte 20 is applied before the other fields although it follows them in the record;
// the offsets need not rise.
constexpr CField LIMITER_FIELDS[] = {{5, VALUE_FLAG, 20, EForm::WORD}, {0, VALUE_GAIN, 0, EForm::LEVEL},
                                     {1, VALUE_TIME, 4, EForm::WORD},  {2, VALUE_MULTIPLE, 8, EForm::WORD},
                                     {3, VALUE_GAIN, 12, EForm::WORD}, {4, VALUE_MULTIPLE, 16, EForm::WORD}};
constexpr CField DELAY_FIELDS[] = {{0, VALUE_DELAY, 0, EForm::WORD}};
// A non-zero byte 12 is one flag here, while GAIN_FIELDS splits it into bits: a byte of 2 turns
// parameter 1 on for a crosspoint, but for a gain it turns on parameter 2 and leaves 1 off.
constexpr CField CROSSPOINT_FIELDS[] = {{0, VALUE_GAIN, 0, EForm::WORD}, {1, VALUE_FLAG, 12, EForm::NON_ZERO}};
} // namespace

// The first entry is the lock, kept apart from the fields because it is applied only when the
// caller says the record carries one.
const CBlock GAIN = {{6, VALUE_MULTIPLE, 13, EForm::BYTE}, GAIN_FIELDS};
const CBlock LEVEL = {{6, VALUE_MULTIPLE, 13, EForm::BYTE}, LEVEL_FIELDS};
const CBlock EQ_BAND = {{6, VALUE_MULTIPLE, 17, EForm::BYTE}, EQ_BAND_FIELDS};
const CBlock CROSSOVER = {{6, VALUE_MULTIPLE, 9, EForm::BYTE}, CROSSOVER_FIELDS};
// Empty first braces mean the block has no lock entry, so this one and the three DEQ blocks are
// for use with bWithLock false.
const CBlock COMPRESSOR = {{}, COMPRESSOR_FIELDS};
const CBlock DEQ_BAND = {{}, DEQ_BAND_FIELDS};
const CBlock DEQ_MODE = {{}, DEQ_MODE_FIELDS};
const CBlock DEQ_WHOLE_MODE = {{}, DEQ_WHOLE_MODE_FIELDS};
const CBlock LIMITER = {{7, VALUE_MULTIPLE, 24, EForm::BYTE}, LIMITER_FIELDS};
const CBlock DELAY = {{2, VALUE_MULTIPLE, 8, EForm::BYTE}, DELAY_FIELDS};
const CBlock CROSSPOINT = {{6, VALUE_MULTIPLE, 13, EForm::BYTE}, CROSSPOINT_FIELDS};

// Prints the words as the unit sent them, before any hold; they are hundredths, so 100000 shows as
// 1000.00. Byte 17 is read only with bWithLock, so a block without a lock may end after byte 16.
void vLogEQBand(int32_t lBand, const uint8_t* pchBlock, bool bWithLock)
{
    const double dFrequency = lWord(pchBlock, 4) / 100.0;
    const double dGain = lWord(pchBlock, 8) / 100.0;
    const double dQ = lWord(pchBlock, 12) / 100.0;
    if (bWithLock)
        vLogDiagnosticFormat("Filter %d : Type=%d, Freq=%.2f, Gain=%.2f, Q=%.2f, bypass=%d, lock=%d\n", lBand,
                             lWord(pchBlock, 0), dFrequency, dGain, dQ, pchBlock[16], pchBlock[17]);
    else
        vLogDiagnosticFormat("Filter %d : Type=%d, Freq=%.2f, Gain=%.2f, Q=%.2f, bypass=%d\n", lBand,
                             lWord(pchBlock, 0), dFrequency, dGain, dQ, pchBlock[16]);
}

void vLogCrossover(const char* pchName, const uint8_t* pchBlock, bool bWithLock)
{
    if (bWithLock)
        vLogDiagnosticFormat("%s : Type=%d, Freq=%.2fHz, Bypass=%d, Lock=%x\n", pchName, lWord(pchBlock, 0),
                             lWord(pchBlock, 4) / 100.0, pchBlock[8], pchBlock[9]);
    else
        vLogDiagnosticFormat("%s : Type=%d, Freq=%.2fHz, Bypass=%d\n", pchName, lWord(pchBlock, 0),
                             lWord(pchBlock, 4) / 100.0, pchBlock[8]);
}

// Levels are hundredths and times thousandths: -2000 prints as -20.00dB and 2500 as 2.50ms.
void vLogCompressor(const uint8_t* pchBlock)
{
    vLogDiagnosticFormat("Compressor : Threshold=%.2fdB, Attack=%.2fms, Release=%.2fms, Soft Knee=%.2fdB, Ratio=%d\n",
                         lWord(pchBlock, 0) / 100.0, lWord(pchBlock, 4) / 1000.0, lWord(pchBlock, 8) / 1000.0,
                         lWord(pchBlock, 12) / 100.0, lWord(pchBlock, 16));
}

// Reads through byte 43, so the block has to include the mode word. The threshold printed is the
// raw word, without the level top that vApplyRecordBlock adds in.
void vLogDEQBand(int32_t lBand, const uint8_t* pchBlock)
{
    vLogDiagnosticFormat("DEQ %d : Type=%d, Freq=%.2f, Gain=%.2f, Q=%.2f, bypass=%d\n", lBand, lWord(pchBlock, 0),
                         lWord(pchBlock, 4) / 100.0, lWord(pchBlock, 8) / 100.0, lWord(pchBlock, 12) / 100.0,
                         pchBlock[16]);
    vLogDiagnosticFormat("Threshold=%.2fdB, Attack=%.2fms, Release=%.2fms, Soft Knee=%.2fdB, Ratio=%d, FilterMode=%x\n",
                         lWord(pchBlock, 20) / 100.0, lWord(pchBlock, 24) / 1000.0, lWord(pchBlock, 28) / 1000.0,
                         lWord(pchBlock, 32) / 100.0, lWord(pchBlock, 36), ulWord(pchBlock, 40));
}

// The block must hold 24 bytes, or 25 with bWithLock, as the lock byte follows the last word.
void vLogLimiter(const uint8_t* pchBlock, bool bWithLock)
{
    const double dThreshold = lWord(pchBlock, 0) / 100.0;
    const double dAttack = lWord(pchBlock, 4) / 1000.0;
    const double dRelease = lWord(pchBlock, 8) / 1000.0;
    const double dClip = lWord(pchBlock, 12) / 100.0;
    const double dClipRelease = lWord(pchBlock, 16) / 1000.0;
    if (bWithLock)
        vLogDiagnosticFormat("Limiter : Threshold=%.2fdB, Attack=%.2fms, Release=%.2fms, ClipThreshold=%.2fdB, "
                             "ClipRelease=%.2fms, Auto=%d, Lock=%d\n",
                             dThreshold, dAttack, dRelease, dClip, dClipRelease, lWord(pchBlock, 20), pchBlock[24]);
    else
        vLogDiagnosticFormat("Limiter : Threshold=%.2fdB, Attack=%.2fms, Release=%.2fms, ClipThreshold=%.2fdB, "
                             "ClipRelease=%.2fms, Auto=%d\n",
                             dThreshold, dAttack, dRelease, dClip, dClipRelease, lWord(pchBlock, 20));
}
} // namespace UnitRecords

namespace
{
// Turns a field's bytes into the value vApplyFromUnit takes. The level top matters only to fields
// of the LEVEL form.
int32_t lFieldValue(const UnitRecords::CField& cField, const uint8_t* pchBlock, int32_t lLevelTop)
{
    using UnitRecords::EForm;
    const uint8_t ucByte = pchBlock[cField.ulOffset];
    switch (cField.eForm)
    {
    case EForm::BYTE:
        return ucByte;
    case EForm::FIRST_BIT:
        return ucByte & 1;
    case EForm::SECOND_BIT:
        // The shift binds tighter than the mask, so bytes 2 and 3 give 1 and byte 1 gives 0.
        return ucByte >> 1 & 1;
    case EForm::NON_ZERO:
        return ucByte != 0 ? 1 : 0;
    case EForm::LEVEL:
        return lLevelAbove(lWord(pchBlock, cField.ulOffset), lLevelTop);
    case EForm::LOW_BYTE:
        return static_cast<int32_t>(ulWord(pchBlock, cField.ulOffset) & UnitRecords::MODE_LOW_BYTE);
    case EForm::LOW_BITS:
        return static_cast<int32_t>(ulWord(pchBlock, cField.ulOffset) & UnitRecords::MODE_LOW_BITS);
    case EForm::TOP_BITS:
        // The bits keep their place, so a word with the top bit set comes out negative: 0xF0000003
        // gives -268435456.
        return static_cast<int32_t>(ulWord(pchBlock, cField.ulOffset) & UnitRecords::MODE_TOP_BITS);
    case EForm::WORD:
        break;
    }
    return lWord(pchBlock, cField.ulOffset);
}
} // namespace

void CDSPDevice::vApplyRecordBlock(const UnitRecords::CBlock& cBlock, const uint8_t* pchBlock,
                                   const UnitRecords::CPlace& cPlace, bool bWithLock, int32_t lLevelTop)
{
    // It outlives each vApplyFromUnit call below, so the lock, the fields and the closing note
    // fall within the same scope.
    CUnitReport cReport(*this);
    using UnitRecords::EForm;
    HeldBlockNotes vecFlagsHeld;
    auto fnApply = [&](const UnitRecords::CField& cField, bool bLock)
    {
        // These forms reduce the byte to 0 or 1 before vApplyFromUnit sees it, so an out-of-range
        // byte would go untold there. It is noted here from the raw byte instead, and just once,
        // since two fields may read the same byte.
        const bool bFlags =
            cField.eForm == EForm::FIRST_BIT || cField.eForm == EForm::SECOND_BIT || cField.eForm == EForm::NON_ZERO;
        if (bFlags && vecFlagsHeld.empty() && UnitRecords::bFlagsOutOfRange(pchBlock[cField.ulOffset]))
            vecFlagsHeld.push_back(strHeldFlagsNote(pchBlock[cField.ulOffset]));
        vApplyFromUnit(cPlace.lChannel, cPlace.lObject, cField.lParameter, cPlace.lIndex, cPlace.lSubIndex,
                       cField.lKind, lFieldValue(cField, pchBlock, lLevelTop), bLock);
    };
    // The lock goes first and is marked as one, which keeps its value out of what vNoteReported
    // records as sent.
    if (bWithLock)
        fnApply(cBlock.cLock, true);
    for (const UnitRecords::CField& cField : cBlock.cFields)
        fnApply(cField, false);
    // Noted after the fields, so that a field already held by vApplyFromUnit keeps naming the
    // block; otherwise the first field names it.
    if (!vecFlagsHeld.empty())
        vNoteHeldBlock(cBlock, cPlace, vecFlagsHeld);
}

void CDSPDevice::vApplyRecordBlock(const UnitRecords::CBlock& cBlock, CRecordCursor& cRead, uint32_t ulBytes,
                                   const UnitRecords::CPlace& cPlace, bool bWithLock, int32_t lLevelTop)
{
    vApplyRecordBlock(cBlock, cRead.pchHere(), cPlace, bWithLock, lLevelTop);
    // The cursor moves by the caller's size and not by the last field's offset, so padding or
    // fields read elsewhere are passed over too. The pointer must be taken before the skip.
    cRead.vSkip(ulBytes);
}

// Does the same as vApplyRecordBlock for values already decoded into a block, asking the block for
// each parameter instead of reading bytes.
void CDSPDevice::vApplyBlockValues(const CProcObj& cBlock, const UnitRecords::CBlock& cFields,
                                   const UnitRecords::CPlace& cPlace, bool bWithLock)
{
    CUnitReport cReport(*this);
    auto fnApply = [&](const UnitRecords::CField& cField, bool bLock)
    {
        CControlMessage cQuery;
        cQuery.m_lParameter = cField.lParameter;
        const CControlMessage cAnswer = cBlock.cGetParameter(cQuery);
        // A gain's value is in m_lValue2 and that of the other kinds in m_lValue; taking the wrong
        // one would apply a number the unit never sent.
        vApplyFromUnit(cPlace.lChannel, cPlace.lObject, cField.lParameter, cPlace.lIndex, cPlace.lSubIndex,
                       cField.lKind, cField.lKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue, bLock);
    };
    if (bWithLock)
        fnApply(cFields.cLock, true);
    for (const UnitRecords::CField& cField : cFields.cFields)
        fnApply(cField, false);
    // A valid block has nothing held, so there is no note to make.
    if (cBlock.bIsValid())
        return;
    // What the hold makes of the block as the unit sent it, for the line that tells it.
    HeldBlockNotes vecNotes;
    // The hold is worked out on a clone, as the caller's block must stay as the unit sent it.
    if (const std::unique_ptr<CProcObj> pcHeld = cBlock.pcClone())
        bHoldBlockNoting(*pcHeld, &vecNotes);
    // The block is marked as held even if the notes are empty.
    vNoteHeldBlock(cFields, cPlace, vecNotes);
}
