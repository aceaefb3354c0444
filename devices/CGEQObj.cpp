/*
 * Stores the band gains and bypass of a graphic equaliser, answers queries about them and packs
 * edits into records, and maps a gain to the Q its curve is drawn with. An edit is applied to the
 * members first, and its record is then built from them. The gains, the bypass and the second byte
 * travel together in blocks and archives.
 */
#include "devices/CGEQObj.h"

#include "core/CXPArchive.h"

#include <cstdlib>
#include <iterator>

namespace
{
// The parameters' codes, which are also the ids of the records that carry their edits.
enum : int32_t
{
    GEQ_BAND_GAIN,
    GEQ_BYPASS,
    GEQ_FLAT,
};
constexpr uint32_t WHOLE_EQ_TIMEOUT_MS = 250;

// The curve's Q by gain magnitude in tenths of a dB: up to each last index the Q beside it.
struct CurveStep
{
    uint32_t ulLastIndex;
    uint16_t uwQ;
};
constexpr CurveStep CURVE_STEPS[] = {
    {9, 71},   {14, 75},  {16, 79},  {17, 84},   {18, 89},   {19, 94},   {21, 100},  {22, 106},  {24, 112},
    {25, 119}, {26, 126}, {27, 130}, {28, 140},  {29, 150},  {31, 160},  {34, 170},  {37, 180},  {39, 190},
    {42, 200}, {45, 210}, {47, 220}, {49, 240},  {51, 250},  {53, 270},  {55, 280},  {57, 300},  {59, 320},
    {62, 340}, {65, 360}, {69, 380}, {72, 400},  {75, 430},  {79, 450},  {82, 480},  {85, 500},  {89, 530},
    {92, 570}, {95, 600}, {99, 640}, {104, 670}, {109, 710}, {114, 760}, {119, 800}, {120, 850},
};
constexpr size_t CURVE_ENTRIES = 121;

// Spreads the steps into one entry per index at compile time. The index runs on from step to step,
// so the last indexes must rise; entries 10 to 14, for example, all get 75.
constexpr std::array<uint16_t, CURVE_ENTRIES> CURVE_TABLE = []
{
    std::array<uint16_t, CURVE_ENTRIES> auwTable = {};
    size_t ulIndex = 0;
    for (const CurveStep& cStep : CURVE_STEPS)
        for (; ulIndex <= cStep.ulLastIndex; ++ulIndex)
            auwTable[ulIndex] = cStep.uwQ;
    return auwTable;
}();
// A table that ended earlier would leave its top entries at a Q of 0.
static_assert(CURVE_STEPS[std::size(CURVE_STEPS) - 1].ulLastIndex == CURVE_ENTRIES - 1);
} // namespace

int32_t CGEQObj::ulGetBandGain(uint32_t ulBand) const
{
    return ulBand < BAND_COUNT ? m_alBandGains[ulBand] : 0;
}

uint32_t CGEQObj::ulLookupBandCurve(int32_t lGain)
{
    // Widened to 64 bits first, because the magnitude of the lowest 32-bit value does not fit in
    // 32 bits. The division drops the remainder: -305 gives index 30 and a Q of 160, and 1250
    // gives 125, which is capped to 120 and a Q of 850.
    const uint64_t ulIndex = static_cast<uint64_t>(std::llabs(int64_t{lGain})) / 10;
    return CURVE_TABLE[ulIndex < CURVE_ENTRIES ? ulIndex : CURVE_ENTRIES - 1];
}

CControlMessage CGEQObj::cGetParameter(const CControlMessage& cQuery) const
{
    switch (cQuery.m_lParameter)
    {
    case GEQ_BAND_GAIN:
        return cMakeAnswer(cQuery, VALUE_GAIN, ulGetBandGain(ulIndex(cQuery)));
    case GEQ_BYPASS:
        return cMakeAnswer(cQuery, VALUE_FLAG, m_ucBypass != 0 ? 1 : 0);
    default:
        return {};
    }
}

// A band index above 27 changes nothing and sends nothing.
void CGEQObj::vApplyChange(const CControlMessage& cChange)
{
    switch (cChange.m_lParameter)
    {
    case GEQ_BAND_GAIN:
        if (ulIndex(cChange) < BAND_COUNT)
            m_alBandGains[ulIndex(cChange)] = cChange.m_lValue2;
        break;
    case GEQ_BYPASS:
        m_ucBypass = ucValue(cChange);
        break;
    case GEQ_FLAT:
        m_alBandGains.fill(0);
        // Flattening changes every band at once, so each band's panels are refreshed separately.
        // The bypass is not touched.
        for (uint32_t ulBand = 0; ulBand < BAND_COUNT; ++ulBand)
            vRefreshPanels(cChange, GEQ_BAND_GAIN, static_cast<int32_t>(ulBand));
        break;
    default:
        break;
    }
}

std::unique_ptr<CCommsMessage> CGEQObj::pcMakeEditRecord(const CControlMessage& cChange) const
{
    switch (cChange.m_lParameter)
    {
    case GEQ_BAND_GAIN:
        // Repeats the bound of vApplyChange, so an edit that stored nothing makes no record and
        // the array is not read past its end.
        if (ulIndex(cChange) >= BAND_COUNT)
            return nullptr;
        return pcMakeRecord(cChange, ulRecordIdOf(cChange), vecPack(ulIndex(cChange), m_alBandGains[ulIndex(cChange)]));
    case GEQ_BYPASS:
        // The record carries the bypass as a 32-bit word, though blocks hold it as one byte.
        return pcMakeRecord(cChange, ulRecordIdOf(cChange), vecPack(uint32_t{m_ucBypass}), WHOLE_EQ_TIMEOUT_MS);
    case GEQ_FLAT:
        return pcMakeRecord(cChange, ulRecordIdOf(cChange), vecPack(m_alBandGains), WHOLE_EQ_TIMEOUT_MS);
    default:
        return nullptr;
    }
}

uint32_t CGEQObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    return ulReadSlot(pchBlock, ulLength, BLOCK_BYTES, m_alBandGains, m_ucBypass, m_ucSecondByte);
}

uint32_t CGEQObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    return ulWriteSlot(pchBlock, ulLength, BLOCK_BYTES, m_alBandGains, m_ucBypass, m_ucSecondByte);
}

// Assigning a fresh object resets the second byte along with the gains and the bypass.
void CGEQObj::vSetDefaults()
{
    *this = CGEQObj();
}

void CGEQObj::vSerialise(CXPArchive& cArchive)
{
    bSerialiseRecord(cArchive, m_alBandGains, m_ucBypass, m_ucSecondByte);
}
