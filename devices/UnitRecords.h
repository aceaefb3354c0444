#pragma once

#include <cstdint>
#include <span>

// The blocks of the channel records the units send, field by field: where each value lies in its block and the
// parameter it sets. The processor families lay a block's fields out alike; only where a block starts differs.
namespace UnitRecords
{
// How a field's value is read: a word, a byte, one of the two flag bits of a byte, whether a byte is set, a
// threshold word relative to the top of its range, or the low byte, all but the top four bits or the top four bits
// of a mode word.
enum class EForm : uint8_t
{
    WORD,
    BYTE,
    FIRST_BIT,
    SECOND_BIT,
    NON_ZERO,
    LEVEL,
    LOW_BYTE,
    LOW_BITS,
    TOP_BITS
};

struct CField
{
    int32_t lParameter;
    int32_t lKind;
    uint32_t ulOffset;
    EForm eForm;
};

// A block's fields in the order the unit's values are applied; its lock byte goes first where it is taken.
struct CBlock
{
    CField cLock;
    std::span<const CField> cFields;
};

extern const CBlock GAIN;
// A gain block's level alone.
extern const CBlock LEVEL;
extern const CBlock EQ_BAND;
extern const CBlock CROSSOVER;
extern const CBlock COMPRESSOR;
// A dynamic-EQ band's filter and dynamics, then its mode word: its low byte as the mode, or (the Jux) all but its
// top bits, and its top bits as the mode setting.
extern const CBlock DEQ_BAND;
extern const CBlock DEQ_MODE;
extern const CBlock DEQ_WHOLE_MODE;
extern const CBlock LIMITER;
extern const CBlock DELAY;
extern const CBlock CROSSPOINT;

// A gain's flags byte carries its mute and polarity only: a unit's with any other bit set is out of the block's
// range, whatever the flags read from it say.
constexpr bool bFlagsOutOfRange(uint32_t ulFlags)
{
    return (ulFlags & ~0x03u) != 0;
}

// A filter's record with its bypass and lock bytes, padded to whole words, as most units lay it out.
constexpr uint32_t EQ_BAND_BYTES = 20;
constexpr uint32_t CROSSOVER_BYTES = 12;

// Where a block's values go: the channel, the object and its index and sub-index.
struct CPlace
{
    int32_t lChannel = 0;
    int32_t lObject = 0;
    int32_t lIndex = 0;
    int32_t lSubIndex = 0;
};

// The diagnostic log's lines of a record's blocks, levels in dB and times in ms; with bWithLock the lock byte too.
void vLogEQBand(int32_t lBand, const uint8_t* pchBlock, bool bWithLock);
void vLogCrossover(const char* pchName, const uint8_t* pchBlock, bool bWithLock);
void vLogCompressor(const uint8_t* pchBlock);
void vLogDEQBand(int32_t lBand, const uint8_t* pchBlock);
void vLogLimiter(const uint8_t* pchBlock, bool bWithLock);
} // namespace UnitRecords
