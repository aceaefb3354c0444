/*
 * Plays the unit's side of the settings protocol over an image of whole settings sets, where set 0
 * is the current settings and sets 1 to NUM_PRESETS are the presets. The constructor routes each
 * message id to one method: whole sections are stored and read back, edit records change single
 * blocks of set 0 in place, and preset commands copy between set 0 and a preset. A ready-made
 * record per channel answers channel reads until a store, an edit or a recall touches that
 * channel; after that the record is built from the held blocks. The methods that touch the image
 * or these records share one mutex. Requests that fail a check are simply acknowledged and change
 * nothing.
 */
#include "devsim/CSimWuxUnit.h"

#include "devsim/CSimBlocks.h"
#include "devsim/SimSettingsFields.h"

#include <algorithm>
#include <cstring>

namespace
{
using Bytes = std::vector<uint8_t>;

// The constructor installs and the destructor removes what is listed here, but an id also needs
// its case in cRead: without one no part is chosen and the request is merely acknowledged.
constexpr uint32_t READ_IDS[] = {SIM_MSG_GET_PRESET_DIRECTORY, SIM_MSG_GET_PRESET_INFO,    SIM_MSG_GET_PRESET_DATA,
                                 SIM_MSG_GET_FIR_DATA_BLOCK,   SIM_MSG_GET_FIR_NAMES,      SIM_MSG_GET_MODULE_INFO,
                                 SIM_MSG_GET_CHANNEL_DATA,     SIM_MSG_GET_CHANNEL_LIMITS, SIM_MSG_GET_MODULE_SOURCES};
// An id added here needs a case in cStore's second switch, or its body is dropped with an
// acknowledgement. Without a case in the first switch it is parsed as {item, set, byte count,
// bytes}.
constexpr uint32_t STORED_IDS[] = {SIM_MSG_SET_MEMORY_INFO,    SIM_MSG_SET_FIR_CONFIG,     SIM_MSG_SET_FIR_DATA_BLOCK,
                                   SIM_MSG_SET_FIR_NAMES,      SIM_MSG_SET_MODULE_INFO,    SIM_MSG_SET_CHANNEL_DATA,
                                   SIM_MSG_SET_CHANNEL_LIMITS, SIM_MSG_SET_MODULE_SOURCES, SIM_MSG_SET_SOURCE_SELECTS};

// Overwrites four bytes in place. The buffer must already hold ulOffset + 4 bytes, since nothing
// is grown or checked here.
void vPutWord(Bytes& achBytes, size_t ulOffset, uint32_t ulWord)
{
    CSimRecord::vPutWord(achBytes.data() + ulOffset, ulWord);
}

// Callers check the payload length first; this reads four bytes at the offset without looking at
// the size.
uint32_t ulWordAt(const Bytes& achPayload, size_t ulOffset)
{
    return CSimRecord::ulReadWord(achPayload.data() + ulOffset);
}

// The unit's record of current channel c: an input's ends at byte 456, an output's at 552.
size_t ulRecordSize(uint32_t ulChannel)
{
    return ulChannel < CSimWuxUnit::NUM_CHANNELS - CSimWuxUnit::NUM_OUTPUTS ? 456 : 552;
}

// cPresetCommand handles the recall flags in its default branch, so an id added here without a
// case of its own would be taken for a write of those flags.
constexpr uint32_t WUX_PRESET_COMMANDS[] = {SIM_MSG_STORE_PRESET, SIM_MSG_RECALL_PRESET, SIM_MSG_DELETE_PRESET,
                                            SIM_MSG_SET_PRESET_NAME, SIM_MSG_SET_PRESET_RECALL_FLAGS};
// cNames tells these two apart by testing for SET_DEVICE_NAME alone; another id here would be
// parsed as channel names.
constexpr uint32_t WUX_NAME_COMMANDS[] = {SIM_MSG_SET_CHANNEL_NAMES, SIM_MSG_SET_DEVICE_NAME};
// The block words of the edit records.
constexpr uint32_t WUX_OBJECT_GAIN = 0;
constexpr uint32_t WUX_OBJECT_MATRIX = 1;
constexpr uint32_t WUX_OBJECT_DELAY = 2;
constexpr uint32_t WUX_OBJECT_FILTER = 3;
constexpr uint32_t WUX_OBJECT_COMPRESSOR = 5;
constexpr uint32_t WUX_OBJECT_DYNAMIC_BAND = 6;
constexpr uint32_t WUX_OBJECT_LIMITER = 16;
constexpr uint32_t WUX_OBJECT_SOURCE_SELECT = 17;
// Edit records of a module slot come on this channel, naming the slot by its GUID.
constexpr int32_t WUX_MODULE_CHANNEL = -2;
constexpr uint32_t WUX_GAIN_RECORD_SIZE = 14;
// The 14-byte gain record behind two words, index and sub-index: 14 + 8 = 22.
constexpr uint32_t WUX_INDEXED_GAIN_RECORD_SIZE = 22;
constexpr uint32_t WUX_DELAY_RECORD_SIZE = 9;
// Four words (gain, frequency, Q, type) put the index at 16; bypass at 20, position at 21 and a
// status word at 22 make 26. A crossover filter ends after bypass and lock, at 22.
constexpr uint32_t WUX_BAND_RECORD_SIZE = 26;
constexpr uint32_t WUX_XOVER_RECORD_SIZE = 22;
constexpr uint32_t WUX_FILTER_INDEX_AT = 16;
constexpr uint32_t WUX_BAND_STATUS_AT = 22;
constexpr uint32_t WUX_COMPRESSOR_RECORD_SIZE = 21;
constexpr uint32_t WUX_DYNAMIC_BAND_RECORD_SIZE = 47;
constexpr uint32_t WUX_LIMITER_RECORD_SIZE = 46;
constexpr uint32_t WUX_SOURCE_SELECT_RECORD_SIZE = 9;
// A module's GUID and where its gain block (level and flags) and delay block lie in its record.
constexpr uint32_t WUX_GUID_SIZE = 16;
constexpr uint32_t WUX_MODULE_GAIN_AT = 520;
constexpr uint32_t WUX_MODULE_DELAY_AT = WUX_MODULE_GAIN_AT + 8;
// The GUID, a four-byte level and one flags byte, 21 bytes in all; the delay record is the GUID
// and nine bytes, 25. The two sizes differ, and bApplyWuxModuleEdit checks them together with the
// block word.
constexpr uint32_t WUX_MODULE_GAIN_RECORD_SIZE = WUX_GUID_SIZE + 5;
constexpr uint32_t WUX_MODULE_DELAY_RECORD_SIZE = WUX_GUID_SIZE + WUX_DELAY_RECORD_SIZE;
constexpr uint32_t WUX_INPUT_BANDS = 8;
constexpr uint32_t WUX_OUTPUT_BANDS = 16;
constexpr uint32_t WUX_MIXER_PAIRS = 8;
// Where a channel's blocks lie in what SET_CHANNEL_DATA carries: gain, delay, bands, then the input's filter,
// compressor and dynamic bands or the output's two filters and limiter, then the mixer gains with their sources.
constexpr uint32_t WUX_DELAY_AT = CSimBlocks::GAIN;
// Each offset is the one before plus that block's size, so the chain must keep the order in which
// cFactorySettings appends the blocks. A block changed in size or moved shifts all that follows
// it, the total in ulBlocksSize included.
constexpr uint32_t WUX_BANDS_AT = WUX_DELAY_AT + CSimBlocks::DELAY;
constexpr uint32_t WUX_INPUT_FILTER_AT = WUX_BANDS_AT + WUX_INPUT_BANDS * CSimBlocks::BAND;
constexpr uint32_t WUX_COMPRESSOR_AT = WUX_INPUT_FILTER_AT + CSimBlocks::XOVER;
constexpr uint32_t WUX_DYNAMIC_AT = WUX_COMPRESSOR_AT + CSimBlocks::COMPRESSOR;
constexpr uint32_t WUX_INPUT_MIXER_AT = WUX_DYNAMIC_AT + 3 * CSimBlocks::DYNAMIC_BAND;
// The output layout parts from the input's after the eighth band, so it is counted again from
// WUX_BANDS_AT with 16 bands. Offsets of one layout point at other blocks in the other.
constexpr uint32_t WUX_HIGH_PASS_AT = WUX_BANDS_AT + WUX_OUTPUT_BANDS * CSimBlocks::BAND;
constexpr uint32_t WUX_LIMITER_AT = WUX_HIGH_PASS_AT + 2 * CSimBlocks::XOVER;
constexpr uint32_t WUX_OUTPUT_MIXER_AT = WUX_LIMITER_AT + CSimBlocks::DUAL_LIMITER;
constexpr uint32_t WUX_MIXER_PAIR = CSimBlocks::GAIN + CSimBlocks::SOURCE_SELECT;
// The matrix entries a record carries, of the eight.
constexpr uint32_t WUX_RECORD_MIXER_PAIRS = 4;
// The flags byte inside a gain block. Bit 0 is the mute, and the byte after it holds the lock.
constexpr uint32_t WUX_GAIN_FLAGS = 12;
// A whole channel the unit reports on its own: block -1, this id.
constexpr uint32_t WUX_WHOLE_CHANNEL_RECORD = 104;
// Counted from the start of the limiter block, not of the channel.
constexpr uint32_t WUX_LIMITER_AUTOMATIC = 44;
// Memory-information fields.
constexpr uint32_t WUX_NAME_SIZE = 64;
// The names run from 64 up to WUX_COMMON_AT: (256 - 64) / 12 leaves room for 16 names. vRecall
// relies on this split, copying names per channel and the bytes from 256 on as one piece.
constexpr uint32_t WUX_CHANNEL_NAMES_AT = 64;
constexpr uint32_t WUX_CHANNEL_NAME_SIZE = 12;
constexpr uint32_t WUX_COMMON_AT = 256;
constexpr uint32_t WUX_RECALL_FLAGS_AT = 264;
constexpr uint32_t WUX_ROUTING_MODE_AT = 273;
constexpr uint32_t WUX_MODULE_ORDER_AT = 292;
// Counts towards the exact length STORE_PRESET must have; the bytes themselves are not read,
// because the unit stores the names it already holds.
constexpr uint32_t WUX_STORE_NAMES_SIZE = 121;
// SET_CHANNEL_NAMES carries the first bytes of the names table: the inputs' names and the start of the first output's.
constexpr uint32_t WUX_SENT_NAMES_SIZE = 104;
constexpr uint32_t WUX_DEVICE_NAME_SIZE = 50;

bool bIsWuxInput(uint32_t ulChannel)
{
    return ulChannel < CSimWuxUnit::NUM_CHANNELS - CSimWuxUnit::NUM_OUTPUTS;
}

uint32_t ulBlocksSize(uint32_t ulChannel)
{
    // The one length at which the offsets above are valid. The record builders, cChannel and
    // vRecall compare against it before they index into a channel's blocks, so blocks of another
    // length are passed over.
    return (bIsWuxInput(ulChannel) ? WUX_INPUT_MIXER_AT : WUX_OUTPUT_MIXER_AT) + WUX_MIXER_PAIRS * WUX_MIXER_PAIR;
}

// A text in a field of the width, as the application fills module texts: cut to width - 1 characters and a NUL,
// or the text, a NUL and "0" up to the width.
void vAppendFilledText(Bytes& achOut, const std::string& strText, size_t ulWidth)
{
    // "Output 1" in a width of 12 gives its 8 characters, a NUL and three '0' characters; an empty
    // text gives a NUL and eleven. The width must be at least 1, as width - 1 is unsigned.
    const size_t ulCopied = std::min(strText.size(), ulWidth - 1);
    achOut.insert(achOut.end(), strText.begin(), strText.begin() + static_cast<std::ptrdiff_t>(ulCopied));
    achOut.push_back(0);
    achOut.insert(achOut.end(), ulWidth - ulCopied - 1, '0');
}

// The filter of channel c that a filter record's index word names: a band slot (0-7 of an input, 0-15 of an output),
// the input's filter (8), an output's high-pass (16) or low-pass (17); null for any other index. bXover tells
// whether it is a crossover filter, which its record carries without band status.
uint8_t* pchWuxFilter(uint8_t* pchBlocks, uint32_t ulChannel, uint32_t ulIndex, bool& bXover)
{
    const bool bInput = bIsWuxInput(ulChannel);
    const uint32_t ulBands = bInput ? WUX_INPUT_BANDS : WUX_OUTPUT_BANDS;
    // Set before the index is known to be valid, so it means something only when the returned
    // pointer is not null.
    bXover = ulIndex >= ulBands;
    if (!bXover)
        return pchBlocks + WUX_BANDS_AT + ulIndex * CSimBlocks::BAND;
    if (bInput)
        return ulIndex == ulBands ? pchBlocks + WUX_INPUT_FILTER_AT : nullptr;
    // For an output, index 16 gives the high-pass and 17 the block one XOVER further, the
    // low-pass; 18 and above give null.
    return ulIndex < ulBands + 2 ? pchBlocks + WUX_HIGH_PASS_AT + (ulIndex - ulBands) * CSimBlocks::XOVER : nullptr;
}

// Applies an edit record of a block of channel c to the blocks held for it, as SET_CHANNEL_DATA lays them out; false
// for a record of no block the channel has.
bool bApplyWuxEdit(Bytes& achBlocks, uint32_t ulChannel, const CSimRecord& cRecord)
{
    const Bytes& achPayload = cRecord.m_achPayload;
    const uint8_t* pchRecord = achPayload.data();
    const size_t ulSize = achPayload.size();
    const bool bInput = bIsWuxInput(ulChannel);
    uint8_t* pchBlocks = achBlocks.data();
    uint8_t* pchMixer = pchBlocks + (bInput ? WUX_INPUT_MIXER_AT : WUX_OUTPUT_MIXER_AT);
    // achBlocks must have the length ulBlocksSize gives for the channel, which cChannel checks.
    // Each case tests the exact record size and any index before it writes, so a refused record
    // leaves the blocks as they were.
    switch (cRecord.m_ulBlock)
    {
    case WUX_OBJECT_GAIN:
        if (ulSize != WUX_GAIN_RECORD_SIZE)
            return false;
        SimSettingsFields::vPutGain(pchBlocks, pchRecord);
        return true;
    case WUX_OBJECT_MATRIX:
    {
        // The mixer gain the sub-index names; the first comes without index and sub-index when both are 0.
        if (ulSize != WUX_GAIN_RECORD_SIZE && ulSize != WUX_INDEXED_GAIN_RECORD_SIZE)
            return false;
        // The second word picks the entry; the first, the index, is not looked at.
        const uint32_t ulEntry = ulSize == WUX_INDEXED_GAIN_RECORD_SIZE ? ulWordAt(achPayload, 4) : 0;
        if (ulEntry >= WUX_MIXER_PAIRS)
            return false;
        // The gain is the last 14 bytes in either form: the offset is 22 - 14 = 8 for the indexed
        // record and 0 for the short one.
        SimSettingsFields::vPutGain(pchMixer + ulEntry * WUX_MIXER_PAIR, pchRecord + ulSize - WUX_GAIN_RECORD_SIZE);
        return true;
    }
    case WUX_OBJECT_DELAY:
        if (ulSize != WUX_DELAY_RECORD_SIZE)
            return false;
        // Two delay words and a lock byte, in the same order in record and block, so they can be
        // copied as they are.
        std::copy_n(pchRecord, WUX_DELAY_RECORD_SIZE, pchBlocks + WUX_DELAY_AT);
        return true;
    case WUX_OBJECT_FILTER:
    {
        // A band's record {gain, frequency, Q, type, index, bypass, position, status}, a crossover filter's {gain,
        // frequency, Q, type, index, bypass, lock}.
        if (ulSize != WUX_BAND_RECORD_SIZE && ulSize != WUX_XOVER_RECORD_SIZE)
            return false;
        bool bXover = false;
        uint8_t* pchFilter = pchWuxFilter(pchBlocks, ulChannel, ulWordAt(achPayload, WUX_FILTER_INDEX_AT), bXover);
        // The index and the record size must agree on the kind of filter. A 22-byte record naming
        // a band would otherwise have its status read at byte 22, just past its end.
        if (pchFilter == nullptr || bXover != (ulSize == WUX_XOVER_RECORD_SIZE))
            return false;
        SimSettingsFields::vPutFilter(pchFilter, pchRecord, bXover);
        // A band keeps its status in one byte, taken from the first byte of the record's status
        // word; vAppendWuxBand widens it again when the channel is reported.
        if (!bXover)
            pchFilter[15] = pchRecord[WUX_BAND_STATUS_AT];
        return true;
    }
    case WUX_OBJECT_COMPRESSOR:
        // The compressor's offset belongs to the input layout; in an output's blocks it would
        // address something else. The dynamic bands need the same test, and the limiter the
        // opposite one.
        if (!bInput || ulSize != WUX_COMPRESSOR_RECORD_SIZE)
            return false;
        SimSettingsFields::vPutCompressor(pchBlocks + WUX_COMPRESSOR_AT, pchRecord);
        return true;
    case WUX_OBJECT_DYNAMIC_BAND:
    {
        if (!bInput || ulSize != WUX_DYNAMIC_BAND_RECORD_SIZE)
            return false;
        // The record's first word numbers the band, 0 to 2. It must be checked before it is
        // multiplied into an offset, or the write would run on into the mixer gains.
        const uint32_t ulBand = ulWordAt(achPayload, 0);
        if (ulBand >= 3)
            return false;
        SimSettingsFields::vPutDynamicBand(pchBlocks + WUX_DYNAMIC_AT + ulBand * CSimBlocks::DYNAMIC_BAND, pchRecord);
        return true;
    }
    case WUX_OBJECT_LIMITER:
        // The dual-band limiter's record is its block but for the two spare bytes.
        if (bInput || ulSize != WUX_LIMITER_RECORD_SIZE)
            return false;
        std::copy_n(pchRecord, WUX_LIMITER_RECORD_SIZE, pchBlocks + WUX_LIMITER_AT);
        return true;
    case WUX_OBJECT_SOURCE_SELECT:
    {
        // {index, source, type} into the select behind mixer gain index.
        if (ulSize != WUX_SOURCE_SELECT_RECORD_SIZE)
            return false;
        const uint32_t ulEntry = ulWordAt(achPayload, 0);
        if (ulEntry >= WUX_MIXER_PAIRS)
            return false;
        // The source word and the type byte follow the index in the record and go right behind the
        // pair's gain block, which stays unchanged.
        std::copy_n(pchRecord + 4, 5, pchMixer + ulEntry * WUX_MIXER_PAIR + CSimBlocks::GAIN);
        return true;
    }
    default:
        return false;
    }
}

// Applies a module's gain record {GUID, level, flags} or delay record {GUID, delay, second delay, lock} to the module
// slot of that GUID; false when no slot holds it.
bool bApplyWuxModuleEdit(std::array<Bytes, CSimWuxUnit::NUM_MODULE_SLOTS>& cModules, const CSimRecord& cRecord)
{
    const Bytes& achPayload = cRecord.m_achPayload;
    // Block word and size must both fit, so a channel-style record of 14 or 9 bytes without a GUID
    // is refused here.
    const bool bGain = cRecord.m_ulBlock == WUX_OBJECT_GAIN && achPayload.size() == WUX_MODULE_GAIN_RECORD_SIZE;
    const bool bDelay = cRecord.m_ulBlock == WUX_OBJECT_DELAY && achPayload.size() == WUX_MODULE_DELAY_RECORD_SIZE;
    if (!bGain && !bDelay)
        return false;
    for (Bytes& achModule : cModules)
    {
        // The length test comes first: it skips empty slots and guarantees that both the GUID and
        // the bytes about to be written lie inside the module.
        if (achModule.size() < WUX_MODULE_DELAY_AT + CSimBlocks::DELAY ||
            !std::equal(achPayload.begin(), achPayload.begin() + WUX_GUID_SIZE, achModule.begin()))
            continue;
        // A gain record puts its 5 bytes at 520 to 524, a delay record its 9 bytes at 528 to 536.
        // The search ends at the first match, so of two slots with the same GUID the lower one is
        // changed.
        std::copy(achPayload.begin() + WUX_GUID_SIZE, achPayload.end(),
                  achModule.begin() + (bGain ? WUX_MODULE_GAIN_AT : WUX_MODULE_DELAY_AT));
        return true;
    }
    return false;
}

// A dynamic band {frequency, gain, Q, type, bypass, position, status} as the record's 24 bytes {type, frequency,
// gain, Q, bypass, position, 2 spare, status widened with its sign}.
void vAppendWuxBand(Bytes& achOut, const uint8_t* pchBand)
{
    CSimRecord::vAppendWord(achOut, pchBand[12]);
    achOut.insert(achOut.end(), pchBand, pchBand + 12);
    achOut.insert(achOut.end(), {pchBand[13], pchBand[14], 0, 0});
    // The cast through int8_t carries the sign: a held 0xFF is sent as 0xFFFFFFFF, which is -1,
    // where a plain widening would send 255.
    CSimRecord::vAppendWord(achOut, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(pchBand[15]))));
}

// A band {frequency, gain, Q, type, bypass, position, status} as a whole channel's record gives it: {type, frequency,
// gain, Q, bypass, 3 spare}, an output's with a lock byte, which a band does not keep, in the first spare byte.
void vAppendWholeRecordBand(Bytes& achOut, const uint8_t* pchBand)
{
    // Twenty bytes, against the 24 of vAppendWuxBand: position and status are left out.
    CSimRecord::vAppendWord(achOut, pchBand[12]);
    achOut.insert(achOut.end(), pchBand, pchBand + 12);
    achOut.insert(achOut.end(), {pchBand[13], 0, 0, 0});
}

// A mixer gain and its source as a matrix entry {gain, mute byte, 3 spare, source, type, 3 spare}.
void vAppendWuxMatrixEntry(Bytes& achOut, const uint8_t* pchPair)
{
    achOut.insert(achOut.end(), pchPair, pchPair + 4);
    // Bit 0 alone is passed on, so flags of 3 are sent as 1. The entry comes to 16 bytes.
    achOut.insert(achOut.end(), {static_cast<uint8_t>(pchPair[WUX_GAIN_FLAGS] & 1), 0, 0, 0});
    const uint8_t* pchSource = pchPair + CSimBlocks::GAIN;
    achOut.insert(achOut.end(), pchSource, pchSource + 4);
    achOut.insert(achOut.end(), {pchSource[4], 0, 0, 0});
}
} // namespace

CSimWuxUnit::CSimWuxUnit(CSimUnit& cUnit) : m_cUnit(cUnit)
{
    // Filled before the handlers go in, so that a channel read arriving right after has a record
    // to answer with.
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
        m_cChannelRecords[ulChannel] = achFreshChannelRecord(ulChannel);
    for (const uint32_t ulID : STORED_IDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cStore(cRequest); });
    m_cUnit.vSetHandler(SIM_MSG_GET_SOURCE_SELECTS,
                        [this](const CSimRecord& cRequest) { return cSourceSelects(cRequest); });
    for (const uint32_t ulID : READ_IDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cRead(cRequest); });
    // Firmware messages go straight to the receiver object and leave the settings image alone.
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return m_cFirmware.cAnswer(cRequest); });
    for (const uint32_t ulID : WUX_PRESET_COMMANDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cPresetCommand(cRequest); });
    for (const uint32_t ulID : WUX_NAME_COMMANDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cNames(cRequest); });
    m_cUnit.vSetChannelHandler([this](const CSimRecord& cRequest) { return cChannel(cRequest); });
}

CSimWuxUnit::~CSimWuxUnit()
{
    // The handlers capture this object, so each one installed by the constructor is replaced by an
    // empty one here; a list added there must be added here too. The unit is held by reference and
    // must still exist at this point.
    for (const uint32_t ulID : STORED_IDS)
        m_cUnit.vSetHandler(ulID, {});
    m_cUnit.vSetHandler(SIM_MSG_GET_SOURCE_SELECTS, {});
    for (const uint32_t ulID : READ_IDS)
        m_cUnit.vSetHandler(ulID, {});
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, {});
    for (const uint32_t ulID : WUX_PRESET_COMMANDS)
        m_cUnit.vSetHandler(ulID, {});
    for (const uint32_t ulID : WUX_NAME_COMMANDS)
        m_cUnit.vSetHandler(ulID, {});
    m_cUnit.vSetChannelHandler({});
}

std::vector<uint8_t> CSimWuxUnit::achFreshChannelRecord(uint32_t ulChannel)
{
    const bool bInput = ulChannel < NUM_CHANNELS - NUM_OUTPUTS;
    Bytes achRecord(ulRecordSize(ulChannel), 0);
    vPutWord(achRecord, 0, ulChannel);
    for (uint32_t ulBand = 0; ulBand < (bInput ? 8U : 16U); ++ulBand)
    {
        // In a 24-byte band entry, byte 17 is the position and the word at 20 the status; a fresh
        // band has 0xFF and -1 there. The bands start at 32, so band 1's position is byte 32 + 24
        // + 17 = 73.
        achRecord[32 + 24 * ulBand + 17] = 0xFF;
        vPutWord(achRecord, 32 + 24 * ulBand + 20, 0xFFFFFFFF);
    }
    return achRecord;
}

void CSimWuxUnit::vSetChannelRecord(uint32_t ulChannel, std::vector<uint8_t> achRecord)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // A record set here wins over the held blocks in cRead until something clears it. An empty one
    // returns the channel to its blocks at once; a channel out of range is ignored, and the length
    // is not checked.
    if (ulChannel < NUM_CHANNELS)
        m_cChannelRecords[ulChannel] = std::move(achRecord);
}

CSimWuxUnit::CImage CSimWuxUnit::cImage() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_cImage;
}

void CSimWuxUnit::vSetImage(const CImage& cImage)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cImage = cImage;
    // Channels for which the image brings current blocks lose their ready-made record, since cRead
    // would otherwise go on answering with it. Channels without blocks keep theirs.
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
        if (!m_cImage[0].m_cChannels[ulChannel].empty())
            m_cChannelRecords[ulChannel].clear();
}

CSimWuxUnit::CImage CSimWuxUnit::cFactorySettings()
{
    // One complete current set is built first; the presets then take copies of the parts they
    // need.
    CSettingsSet cCurrent;
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
    {
        const bool bInput = bIsWuxInput(ulChannel);
        Bytes& achBlocks = cCurrent.m_cChannels[ulChannel];
        // The blocks are appended one after another, so the order of these calls is what the
        // WUX_..._AT offsets describe. For an input the high-pass call below makes its single
        // filter.
        CSimBlocks::vGain(achBlocks);
        CSimBlocks::vDelay(achBlocks);
        for (uint32_t ulBand = 0; ulBand < (bInput ? WUX_INPUT_BANDS : WUX_OUTPUT_BANDS); ++ulBand)
            CSimBlocks::vBand(achBlocks, CSimBlocks::BAND_HZ, true);
        CSimBlocks::vHighPass(achBlocks);
        if (bInput)
        {
            CSimBlocks::vCompressor(achBlocks);
            for (uint32_t ulBand = 0; ulBand < 3; ++ulBand)
                CSimBlocks::vDynamicBand(achBlocks);
        }
        else
        {
            CSimBlocks::vLowPass(achBlocks);
            CSimBlocks::vDualLimiter(achBlocks);
        }
        // An output takes the mixer inputs of its own parity; no mixer input has a source chosen.
        for (uint32_t ulMixer = 0; ulMixer < WUX_MIXER_PAIRS; ++ulMixer)
        {
            // The flag is true for an output's mixer inputs of the other parity: an even channel
            // gets false for 0, 2, 4 and 6 and true for 1, 3, 5 and 7. Inputs get false
            // throughout.
            CSimBlocks::vGain(achBlocks, !bInput && (ulMixer + ulChannel) % 2 != 0);
            CSimBlocks::vSourceSelect(achBlocks);
        }
    }
    for (uint32_t ulOutput = 0; ulOutput < NUM_OUTPUTS; ++ulOutput)
    {
        // Levels -30 to +15 dB, delays to 1.3 s, filters 10 Hz to 20 kHz, thresholds -30 to +22 dB; no band added.
        Bytes& achLimits = cCurrent.m_cLimits[ulOutput];
        // Levels are 16-bit hundredths of a decibel, low byte first: 0xF448 is -3000, or -30 dB,
        // and 0x05DC is 1500, or +15 dB. The delay limit is in microseconds and the frequencies
        // are in hundredths of a hertz. The whole comes to 4 + 40 + 8 + 8 = 60 bytes.
        achLimits = {0x48, 0xF4, 0xDC, 0x05};
        for (const uint32_t ulWord : {0U, 0U, 1300000U, 0U, 1000U, 2000000U, 0U, 1000U, 2000000U, 0U})
            CSimRecord::vAppendWord(achLimits, ulWord);
        achLimits.insert(achLimits.end(), {0x48, 0xF4, 0x98, 0x08, 0x48, 0xF4, 0x98, 0x08});
        CSimRecord::vAppendWord(achLimits, 0);
        CSimRecord::vAppendWord(achLimits, 0);
    }
    for (uint32_t ulSlot = 0; ulSlot < NUM_MODULE_SLOTS; ++ulSlot)
    {
        // Slot n: "Module n + 1", one channel, output n, a GUID ending in n + 1, gain and delay at zero.
        Bytes& achModule = cCurrent.m_cModules[ulSlot];
        // Fifteen zeros and the slot's number give each slot a different GUID, which
        // bApplyWuxModuleEdit needs to find the right one.
        achModule.assign(15, 0);
        achModule.push_back(static_cast<uint8_t>(ulSlot + 1));
        vAppendFilledText(achModule, "Module " + std::to_string(ulSlot + 1), 64);
        vAppendFilledText(achModule, "Default 1-Way Module", 64);
        vAppendFilledText(achModule, "Output " + std::to_string(ulSlot + 1), 12);
        for (uint32_t ulName = 1; ulName < 6; ++ulName)
            vAppendFilledText(achModule, "", 12);
        vAppendFilledText(achModule, "Module notes", 256);
        achModule.insert(achModule.end(), {1, 0, 0, 0});
        CSimRecord::vAppendWord(achModule, 0);
        vAppendFilledText(achModule, "", 32);
        // One output byte per name field above: the module's single channel names output n, and
        // the five unused ones are 0xFF.
        achModule.push_back(static_cast<uint8_t>(ulSlot));
        achModule.insert(achModule.end(), 5, 0xFF);
        achModule.insert(achModule.end(), 2, 0);
        // What precedes adds up to 16 + 64 + 64 + 6 x 12 + 256 + 4 + 4 + 32 + 8 = 520, so the gain
        // lands at WUX_MODULE_GAIN_AT and the delay 8 bytes later. A field changed in width above
        // would send module edits to the wrong bytes.
        achModule.insert(achModule.end(), 8 + CSimBlocks::DELAY, 0);
        // Its three sources are module n's, of types 3, 2 and 1.
        for (const uint8_t ucType : {3, 2, 1})
        {
            // Each source takes eight bytes, the number, the type and three spare, so a slot's
            // three make 24.
            CSimRecord::vAppendWord(cCurrent.m_cModuleSources[ulSlot], ulSlot);
            cCurrent.m_cModuleSources[ulSlot].insert(cCurrent.m_cModuleSources[ulSlot].end(), {ucType, 0, 0, 0});
        }
    }
    // The first eight selects of each group take sources 0 to 7 of type 6; the third group's last eight none.
    for (uint32_t ulGroup = 0; ulGroup < 3; ++ulGroup)
        for (uint32_t ulSelect = 0; ulSelect < (ulGroup == 2 ? 16U : 8U); ++ulSelect)
        {
            // The groups hold 8, 8 and 16 selects of eight bytes, 256 bytes in all. cSourceSelects
            // answers just for a set whose selects are exactly SOURCE_SELECTS_SIZE long.
            const bool bChosen = ulSelect < 8;
            CSimRecord::vAppendWord(cCurrent.m_achSourceSelects, bChosen ? ulSelect : 0);
            cCurrent.m_achSourceSelects.insert(cCurrent.m_achSourceSelects.end(),
                                               {static_cast<uint8_t>(bChosen ? 6 : 0), 0, 0, 0});
        }
    cCurrent.m_achMemoryInfo.assign(MEMORY_INFO_SIZE, 0);
    uint8_t* pchInfo = cCurrent.m_achMemoryInfo.data();
    SimSettingsFields::vPutText(pchInfo, WUX_NAME_SIZE, "Current Settings");
    // Channel 0 becomes "Input A" and channel 8 "Output 1". Subtracting 7 counts on eight inputs
    // coming before the outputs.
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
        SimSettingsFields::vPutText(
            pchInfo + WUX_CHANNEL_NAMES_AT + ulChannel * WUX_CHANNEL_NAME_SIZE, WUX_CHANNEL_NAME_SIZE,
            bIsWuxInput(ulChannel) ? "Input " + std::string(1, static_cast<char>('A' + ulChannel))
                                   : "Output " + std::to_string(ulChannel - 7));
    CSimRecord::vPutWord(pchInfo + WUX_COMMON_AT, 96000);
    for (uint32_t ulPosition = 0; ulPosition < NUM_MODULE_SLOTS; ++ulPosition)
        pchInfo[WUX_MODULE_ORDER_AT + ulPosition] = static_cast<uint8_t>(ulPosition);
    // The FIR names and data blocks are not filled here; cRead merely acknowledges a request for a
    // part that is empty.
    cCurrent.m_achFIRConfig.assign(FIR_CONFIG_SIZE, 0);
    CImage cImage;
    cImage[0] = cCurrent;
    // A preset keeps limits and source selects of its own, which a store leaves as they are: the defaults, and no
    // source chosen. Each is named "Preset n" over the current settings' information.
    for (uint32_t ulSet = 1; ulSet <= NUM_PRESETS; ++ulSet)
    {
        cImage[ulSet].m_cLimits = cCurrent.m_cLimits;
        cImage[ulSet].m_achSourceSelects.assign(SOURCE_SELECTS_SIZE, 0);
        // With full-size information in place, a preset can be renamed or given recall flags
        // before anything is stored in it, as cPresetCommand checks just this size.
        cImage[ulSet].m_achMemoryInfo = cCurrent.m_achMemoryInfo;
        SimSettingsFields::vPutText(cImage[ulSet].m_achMemoryInfo.data(), WUX_NAME_SIZE,
                                    "Preset " + std::to_string(ulSet));
    }
    return cImage;
}

std::vector<uint8_t> CSimWuxUnit::achChannelRecord(uint32_t ulChannel, const std::vector<uint8_t>& achBlocks)
{
    Bytes achRecord;
    // An empty result means there is no record to give: cRead then acknowledges the request, and
    // vSendChannelRecord sends nothing for its own kind of record.
    if (ulChannel >= NUM_CHANNELS || achBlocks.size() != ulBlocksSize(ulChannel))
        return achRecord;
    const bool bInput = bIsWuxInput(ulChannel);
    const uint8_t* pchBlocks = achBlocks.data();
    // The head is 4 + 8 + 4 + 4 + 9 + 3 = 32 bytes, so the bands start where achFreshChannelRecord
    // also puts them. Those of an input end at 224, those of an output at 416.
    CSimRecord::vAppendWord(achRecord, ulChannel);
    achRecord.insert(achRecord.end(), 8, 0);
    // The gain's level and flags, its lock in the spare bytes; the delay with its second value and lock.
    achRecord.insert(achRecord.end(), pchBlocks, pchBlocks + 4);
    achRecord.insert(achRecord.end(), {pchBlocks[WUX_GAIN_FLAGS], pchBlocks[WUX_GAIN_FLAGS + 1], 0, 0});
    achRecord.insert(achRecord.end(), pchBlocks + WUX_DELAY_AT, pchBlocks + WUX_DELAY_AT + 9);
    achRecord.insert(achRecord.end(), 3, 0);
    for (uint32_t ulBand = 0; ulBand < (bInput ? WUX_INPUT_BANDS : WUX_OUTPUT_BANDS); ++ulBand)
        vAppendWuxBand(achRecord, pchBlocks + WUX_BANDS_AT + ulBand * CSimBlocks::BAND);
    if (bInput)
    {
        CSimBlocks::vAppendXoverRecord(achRecord, pchBlocks + WUX_INPUT_FILTER_AT);
        CSimBlocks::vAppendCompressorRecord(achRecord, pchBlocks + WUX_COMPRESSOR_AT);
        for (uint32_t ulBand = 0; ulBand < 3; ++ulBand)
            CSimBlocks::vAppendDynamicBandRecord(achRecord,
                                                 pchBlocks + WUX_DYNAMIC_AT + ulBand * CSimBlocks::DYNAMIC_BAND);
    }
    else
    {
        CSimBlocks::vAppendXoverRecord(achRecord, pchBlocks + WUX_HIGH_PASS_AT);
        CSimBlocks::vAppendXoverRecord(achRecord, pchBlocks + WUX_HIGH_PASS_AT + CSimBlocks::XOVER);
        achRecord.insert(achRecord.end(), pchBlocks + WUX_LIMITER_AT,
                         pchBlocks + WUX_LIMITER_AT + CSimBlocks::DUAL_LIMITER);
    }
    // The record has room for pairs 0 to 3. Edits to pairs 4 to 7 are held in the blocks but do
    // not show in it.
    const uint32_t ulMixer = bInput ? WUX_INPUT_MIXER_AT : WUX_OUTPUT_MIXER_AT;
    for (uint32_t ulEntry = 0; ulEntry < WUX_RECORD_MIXER_PAIRS; ++ulEntry)
        vAppendWuxMatrixEntry(achRecord, pchBlocks + ulMixer + ulEntry * WUX_MIXER_PAIR);
    return achRecord;
}

std::vector<uint8_t> CSimWuxUnit::achWholeChannelRecord(uint32_t ulChannel, const std::vector<uint8_t>& achBlocks)
{
    Bytes achRecord;
    if (ulChannel >= NUM_CHANNELS || achBlocks.size() != ulBlocksSize(ulChannel))
        return achRecord;
    // The order differs from achChannelRecord, and no channel word leads, because the channel
    // travels in the header of the record that carries this. An input begins with its gain and
    // compressor, an output with its bands.
    const uint8_t* pchBlocks = achBlocks.data();
    if (bIsWuxInput(ulChannel))
    {
        achRecord.insert(achRecord.end(), pchBlocks, pchBlocks + 4);
        achRecord.insert(achRecord.end(), {pchBlocks[WUX_GAIN_FLAGS], 0, 0, 0});
        CSimBlocks::vAppendCompressorRecord(achRecord, pchBlocks + WUX_COMPRESSOR_AT);
        for (uint32_t ulBand = 0; ulBand < 3; ++ulBand)
            CSimBlocks::vAppendDynamicBandRecord(achRecord,
                                                 pchBlocks + WUX_DYNAMIC_AT + ulBand * CSimBlocks::DYNAMIC_BAND);
        for (uint32_t ulBand = 0; ulBand < WUX_INPUT_BANDS; ++ulBand)
            vAppendWholeRecordBand(achRecord, pchBlocks + WUX_BANDS_AT + ulBand * CSimBlocks::BAND);
        CSimBlocks::vAppendXoverRecord(achRecord, pchBlocks + WUX_INPUT_FILTER_AT);
        // An input gives just its first delay word here; an output gives both words and the lock.
        achRecord.insert(achRecord.end(), pchBlocks + WUX_DELAY_AT, pchBlocks + WUX_DELAY_AT + 4);
        return achRecord;
    }
    for (uint32_t ulBand = 0; ulBand < WUX_OUTPUT_BANDS; ++ulBand)
        vAppendWholeRecordBand(achRecord, pchBlocks + WUX_BANDS_AT + ulBand * CSimBlocks::BAND);
    CSimBlocks::vAppendXoverRecord(achRecord, pchBlocks + WUX_HIGH_PASS_AT);
    CSimBlocks::vAppendXoverRecord(achRecord, pchBlocks + WUX_HIGH_PASS_AT + CSimBlocks::XOVER);
    achRecord.insert(achRecord.end(), pchBlocks, pchBlocks + 4);
    achRecord.insert(achRecord.end(), {pchBlocks[WUX_GAIN_FLAGS], pchBlocks[WUX_GAIN_FLAGS + 1], 0, 0});
    // The first band of the limiter, its automatic byte widened to a word and no lock.
    achRecord.insert(achRecord.end(), pchBlocks + WUX_LIMITER_AT, pchBlocks + WUX_LIMITER_AT + 20);
    CSimRecord::vAppendWord(achRecord, pchBlocks[WUX_LIMITER_AT + WUX_LIMITER_AUTOMATIC]);
    achRecord.insert(achRecord.end(), 4, 0);
    for (uint32_t ulEntry = 0; ulEntry < WUX_MIXER_PAIRS; ++ulEntry)
    {
        // All eight mixer gains go in, at eight bytes each and without their sources, unlike the
        // four entries with sources in achChannelRecord.
        const uint8_t* pchPair = pchBlocks + WUX_OUTPUT_MIXER_AT + ulEntry * WUX_MIXER_PAIR;
        achRecord.insert(achRecord.end(), pchPair, pchPair + 4);
        achRecord.insert(achRecord.end(), {static_cast<uint8_t>(pchPair[WUX_GAIN_FLAGS] & 1), 0, 0, 0});
    }
    achRecord.insert(achRecord.end(), pchBlocks + WUX_DELAY_AT, pchBlocks + WUX_DELAY_AT + 9);
    achRecord.insert(achRecord.end(), 3, 0);
    return achRecord;
}

void CSimWuxUnit::vSendChannelRecord(const boost::asio::ip::udp::endpoint& cTo, uint32_t ulChannel)
{
    CSimRecord cRecord{static_cast<int32_t>(ulChannel), SIM_ALL_BLOCKS, WUX_WHOLE_CHANNEL_RECORD, {}};
    {
        // The inner scope frees the mutex once the record is built, so it is not held while the
        // unit sends.
        std::lock_guard<std::mutex> cLock(m_cMutex);
        if (ulChannel >= NUM_CHANNELS)
            return;
        cRecord.m_achPayload = achWholeChannelRecord(ulChannel, m_cImage[0].m_cChannels[ulChannel]);
    }
    if (!cRecord.m_achPayload.empty())
        m_cUnit.vSend(cTo, cRecord.achBytes());
}

std::vector<uint8_t> CSimWuxUnit::achDeviceInfo(const std::string& strName, const std::array<uint8_t, 6>& aucMAC,
                                                uint32_t ulFirmwareVersion, uint32_t ulSampleRate)
{
    Bytes achInfo(50, 0);
    // At most 49 characters are copied, so the 50-byte field keeps a NUL at its end.
    std::memcpy(achInfo.data(), strName.data(), std::min<size_t>(strName.size(), 49));
    achInfo.insert(achInfo.end(), 2, 0);
    achInfo.insert(achInfo.end(), aucMAC.begin(), aucMAC.end());
    achInfo.insert(achInfo.end(), 2, 0);
    // The MAC starts at 50 + 2 = 52 and ends at 58; two spare bytes bring the firmware version to
    // 60 and the sample rate to 64. The whole is 92 bytes long.
    CSimRecord::vAppendWord(achInfo, ulFirmwareVersion);
    CSimRecord::vAppendWord(achInfo, ulSampleRate);
    CSimRecord::vAppendWord(achInfo, 0);          // global mute
    CSimRecord::vAppendWord(achInfo, 0);          // PIN and lock mode
    CSimRecord::vAppendWord(achInfo, 0);          // restriction flags
    achInfo.insert(achInfo.end(), {0, 0, 64, 0}); // flags, AES inputs, flags, no current preset
    achInfo.insert(achInfo.end(), 8, 0);          // network settings and reserve
    return achInfo;
}

std::vector<CSimRecord> CSimWuxUnit::cStore(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    const CSimRecord cAck = CSimRecord::cAckFor(cRequest);
    // The leading words: the set first for the whole-set sections, second for the per-item ones.
    uint32_t ulHeadWords = 3;
    // Zero stands for a section whose third word gives its length; any other value is the exact
    // length the body must have.
    uint32_t ulSize = 0;
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_SET_MEMORY_INFO:
    case SIM_MSG_SET_SOURCE_SELECTS:
        ulHeadWords = 2;
        ulSize = cRequest.m_ulMessageID == SIM_MSG_SET_MEMORY_INFO ? MEMORY_INFO_SIZE : SOURCE_SELECTS_SIZE;
        break;
    case SIM_MSG_SET_FIR_CONFIG:
    case SIM_MSG_SET_FIR_NAMES:
        ulHeadWords = 1;
        ulSize = cRequest.m_ulMessageID == SIM_MSG_SET_FIR_CONFIG ? FIR_CONFIG_SIZE : FIR_NAMES_SIZE;
        break;
    case SIM_MSG_SET_FIR_DATA_BLOCK:
        ulSize = FIR_BLOCK_SIZE;
        break;
    default:
        break;
    }
    // Guards the leading words read below, and keeps the start of the body from lying past the end
    // of the payload.
    if (achPayload.size() < 4 * ulHeadWords)
        return {cAck};
    const Bytes achBody(achPayload.begin() + 4 * ulHeadWords, achPayload.end());
    // Sections with a count word must carry exactly that many bytes; the others have a fixed size.
    if (ulSize != 0 ? achBody.size() != ulSize : ulWordAt(achPayload, 8) != achBody.size())
        return {cAck};
    const uint32_t ulItem = ulWordAt(achPayload, 0);
    // With three leading words the first names the item and the second the set: {9, 2, n, ...} of
    // SET_CHANNEL_DATA is channel 9 of preset 2. With fewer, the first word is the set itself. Set
    // 0 is the current one, so NUM_PRESETS is still valid.
    const uint32_t ulSet = ulHeadWords == 3 ? ulWordAt(achPayload, 4) : ulItem;
    if (ulSet > NUM_PRESETS)
        return {cAck};
    std::lock_guard<std::mutex> cLock(m_cMutex);
    CSettingsSet& cSet = m_cImage[ulSet];
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_SET_MEMORY_INFO:
        // The count word must agree as well as the actual length, which was checked above.
        if (ulWordAt(achPayload, 4) != MEMORY_INFO_SIZE)
            return {cAck};
        cSet.m_achMemoryInfo = achBody;
        break;
    case SIM_MSG_SET_SOURCE_SELECTS:
        cSet.m_achSourceSelects = achBody;
        break;
    case SIM_MSG_SET_FIR_CONFIG:
        cSet.m_achFIRConfig = achBody;
        break;
    case SIM_MSG_SET_FIR_NAMES:
        cSet.m_achFIRNames = achBody;
        break;
    case SIM_MSG_SET_FIR_DATA_BLOCK:
    {
        // The third word is a block number here, not a byte count. The item is an output counted
        // from 0, whereas SET_CHANNEL_LIMITS names outputs by their channel number.
        const uint32_t ulBlock = ulWordAt(achPayload, 8);
        if (ulItem >= NUM_OUTPUTS || ulBlock >= 4)
            return {cAck};
        cSet.m_cFIRBlocks[ulItem][ulBlock] = achBody;
        break;
    }
    case SIM_MSG_SET_CHANNEL_DATA:
        if (ulItem >= NUM_CHANNELS)
            return {cAck};
        // The blocks are kept at whatever length the count word gave. Unless that is the length of
        // ulBlocksSize, edits and recalls pass the channel over and no record can be built from
        // it.
        cSet.m_cChannels[ulItem] = achBody;
        // From now on the unit reports the channel from the blocks it took.
        if (ulSet == 0)
            m_cChannelRecords[ulItem].clear();
        break;
    case SIM_MSG_SET_CHANNEL_LIMITS:
        if (ulItem < NUM_CHANNELS - NUM_OUTPUTS || ulItem >= NUM_CHANNELS)
            return {cAck};
        // Limits exist for outputs alone, so the number of inputs is subtracted: the first
        // output's go to entry 0.
        cSet.m_cLimits[ulItem - (NUM_CHANNELS - NUM_OUTPUTS)] = achBody;
        break;
    case SIM_MSG_SET_MODULE_INFO:
        if (ulItem >= NUM_MODULE_SLOTS)
            return {cAck};
        cSet.m_cModules[ulItem] = achBody;
        break;
    case SIM_MSG_SET_MODULE_SOURCES:
        if (ulItem >= NUM_MODULE_SLOTS || achBody.size() != MODULE_SOURCES_SIZE)
            return {cAck};
        cSet.m_cModuleSources[ulItem] = achBody;
        break;
    default:
        return {cAck};
    }
    // A single accepted section is enough to make a preset present, which is what the directory
    // reports and a recall requires.
    if (ulSet != 0)
        cSet.m_bPresent = true;
    // A channel record taken is answered with its status word, 0 for success.
    if (cRequest.m_ulMessageID == SIM_MSG_SET_CHANNEL_DATA)
        return {CSimRecord{cRequest.m_lChannel, cRequest.m_ulBlock, SIM_MSG_SET_CHANNEL_DATA, Bytes(4, 0)}};
    return {cAck};
}

std::vector<CSimRecord> CSimWuxUnit::cSourceSelects(const CSimRecord& cRequest)
{
    if (cRequest.m_achPayload.size() < 4)
        return {CSimRecord::cAckFor(cRequest)};
    const uint32_t ulSet = ulWordAt(cRequest.m_achPayload, 0);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // The range test must stand first, as it keeps the index into the image valid. A set without
    // selects of full size is merely acknowledged.
    if (ulSet > NUM_PRESETS || m_cImage[ulSet].m_achSourceSelects.size() != SOURCE_SELECTS_SIZE)
        return {CSimRecord::cAckFor(cRequest)};
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_SOURCE_SELECTS, {}};
    CSimRecord::vAppendWord(cAnswer.m_achPayload, ulSet);
    CSimRecord::vAppendWord(cAnswer.m_achPayload, SOURCE_SELECTS_SIZE);
    const Bytes& achSelects = m_cImage[ulSet].m_achSourceSelects;
    cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), achSelects.begin(), achSelects.end());
    return {cAnswer};
}

std::vector<CSimRecord> CSimWuxUnit::cRead(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    const CSimRecord cAck = CSimRecord::cAckFor(cRequest);
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, {}};
    // Refers to the payload inside cAnswer, so what is appended here is already part of the
    // answer.
    Bytes& achOut = cAnswer.m_achPayload;
    std::lock_guard<std::mutex> cLock(m_cMutex);
    if (cRequest.m_ulMessageID == SIM_MSG_GET_PRESET_DIRECTORY)
    {
        CSimRecord::vAppendWord(achOut, NUM_PRESETS);
        for (uint32_t ulSet = 1; ulSet <= NUM_PRESETS; ++ulSet)
            achOut.push_back(m_cImage[ulSet].m_bPresent ? 1 : 0);
        return {cAnswer};
    }
    // The words a request names, and the part of the set they name; empty when the unit holds none.
    const size_t ulWords = cRequest.m_ulMessageID == SIM_MSG_GET_PRESET_INFO ||
                                   cRequest.m_ulMessageID == SIM_MSG_GET_FIR_NAMES ||
                                   cRequest.m_ulMessageID == SIM_MSG_GET_CHANNEL_DATA
                               ? 1
                               : (cRequest.m_ulMessageID == SIM_MSG_GET_FIR_DATA_BLOCK ? 3 : 2);
    if (achPayload.size() < 4 * ulWords)
        return {cAck};
    const uint32_t ulFirst = ulWordAt(achPayload, 0);
    // This read concerns the current settings alone and is answered with the bare record, without
    // repeating the request's words, so it leaves before a set is worked out.
    if (cRequest.m_ulMessageID == SIM_MSG_GET_CHANNEL_DATA)
    {
        if (ulFirst >= NUM_CHANNELS)
            return {cAck};
        achOut = m_cChannelRecords[ulFirst].empty() ? achChannelRecord(ulFirst, m_cImage[0].m_cChannels[ulFirst])
                                                    : m_cChannelRecords[ulFirst];
        return achOut.empty() ? std::vector<CSimRecord>{cAck} : std::vector<CSimRecord>{cAnswer};
    }
    // GET_PRESET_DATA counts presets from 0, so {0, 3} is channel 3 of set 1. The other requests
    // give the set number itself, as their single word or as their second one.
    const uint32_t ulSet = cRequest.m_ulMessageID == SIM_MSG_GET_PRESET_DATA ? ulFirst + 1
                           : ulWords == 1                                    ? ulFirst
                                                                             : ulWordAt(achPayload, 4);
    if (ulSet > NUM_PRESETS)
        return {cAck};
    const CSettingsSet& cSet = m_cImage[ulSet];
    // Stays null when the request names an item out of range; that and a part the set does not
    // hold both end in an acknowledgement.
    const Bytes* pcPart = nullptr;
    bool bCount = true;
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_GET_PRESET_INFO:
        pcPart = &cSet.m_achMemoryInfo;
        bCount = false;
        // A zero word that ends up between the set number and the information, because the
        // request's words are inserted in front of it further down.
        achOut.insert(achOut.end(), 4, 0);
        break;
    case SIM_MSG_GET_FIR_NAMES:
        pcPart = &cSet.m_achFIRNames;
        bCount = false;
        break;
    case SIM_MSG_GET_PRESET_DATA:
        if (ulWordAt(achPayload, 4) < NUM_CHANNELS)
            pcPart = &cSet.m_cChannels[ulWordAt(achPayload, 4)];
        break;
    case SIM_MSG_GET_CHANNEL_LIMITS:
        if (ulFirst >= NUM_CHANNELS - NUM_OUTPUTS && ulFirst < NUM_CHANNELS)
            pcPart = &cSet.m_cLimits[ulFirst - (NUM_CHANNELS - NUM_OUTPUTS)];
        break;
    case SIM_MSG_GET_MODULE_INFO:
        if (ulFirst < NUM_MODULE_SLOTS)
            pcPart = &cSet.m_cModules[ulFirst];
        break;
    case SIM_MSG_GET_MODULE_SOURCES:
        if (ulFirst < NUM_MODULE_SLOTS)
            pcPart = &cSet.m_cModuleSources[ulFirst];
        bCount = false;
        break;
    case SIM_MSG_GET_FIR_DATA_BLOCK:
        if (ulFirst < NUM_OUTPUTS && ulWordAt(achPayload, 8) < 4)
            pcPart = &cSet.m_cFIRBlocks[ulFirst][ulWordAt(achPayload, 8)];
        break;
    default:
        break;
    }
    if (pcPart == nullptr || pcPart->empty())
        return {cAck};
    Bytes achHead(achPayload.begin(), achPayload.begin() + static_cast<std::ptrdiff_t>(4 * ulWords));
    // Inserted at the beginning, not appended, so that anything a case already put in the answer
    // follows the repeated words.
    achOut.insert(achOut.begin(), achHead.begin(), achHead.end());
    // A FIR block is answered as {output, set, block, 256, the bytes, four zero bytes}; its fourth
    // word is this fixed number instead of the byte count the counted parts carry.
    if (cRequest.m_ulMessageID == SIM_MSG_GET_FIR_DATA_BLOCK)
        CSimRecord::vAppendWord(achOut, 256);
    else if (bCount)
        CSimRecord::vAppendWord(achOut, static_cast<uint32_t>(pcPart->size()));
    achOut.insert(achOut.end(), pcPart->begin(), pcPart->end());
    if (cRequest.m_ulMessageID == SIM_MSG_GET_FIR_DATA_BLOCK)
        achOut.insert(achOut.end(), 4, 0);
    return {cAnswer};
}

std::vector<CSimRecord> CSimWuxUnit::cChannel(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // Edits reach set 0 alone, never a preset. Modules have no ready-made record, so nothing needs
    // clearing after a module edit.
    if (cRequest.m_lChannel == WUX_MODULE_CHANNEL)
        bApplyWuxModuleEdit(m_cImage[0].m_cModules, cRequest);
    else if (cRequest.m_lChannel >= 0 && cRequest.m_lChannel < static_cast<int32_t>(NUM_CHANNELS))
    {
        const auto ulChannel = static_cast<uint32_t>(cRequest.m_lChannel);
        Bytes& achBlocks = m_cImage[0].m_cChannels[ulChannel];
        // From now on the unit reports the channel from the blocks the edit changed.
        if (achBlocks.size() == ulBlocksSize(ulChannel) && bApplyWuxEdit(achBlocks, ulChannel, cRequest))
            m_cChannelRecords[ulChannel].clear();
    }
    // The answer is the same whether the edit was applied or refused; a test has to look at the
    // image to tell.
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimWuxUnit::cNames(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    if (cRequest.m_ulMessageID == SIM_MSG_SET_DEVICE_NAME)
    {
        // The name field of the device information, cut so that its terminator fits.
        const Bytes achName = SimSettingsFields::achDeviceNameField(achPayload, WUX_DEVICE_NAME_SIZE);
        // An empty field means there is no name to set. Offset 0 is where achDeviceInfo places the
        // name.
        if (!achName.empty())
            m_cUnit.vPatchDeviceInfo(0, achName);
        return {CSimRecord::cAckFor(cRequest)};
    }
    // {u32 105, the first 104 bytes of the names table, routing mode} into the current memory information.
    std::lock_guard<std::mutex> cLock(m_cMutex);
    Bytes& achInfo = m_cImage[0].m_achMemoryInfo;
    // The payload is 4 + 104 + 1 = 109 bytes, and its count word of 105 covers the names and the
    // mode but not itself. The information must have full size because the copies below go to
    // fixed offsets.
    if (achPayload.size() == 4 + WUX_SENT_NAMES_SIZE + 1 && ulWordAt(achPayload, 0) == WUX_SENT_NAMES_SIZE + 1 &&
        achInfo.size() == MEMORY_INFO_SIZE)
    {
        // Fills bytes 64 to 167. Of these 104 / 12 = 8 names are whole and get a NUL in their last
        // byte, at 75, 87 and so on to 159; the ninth gets its first 8 bytes and keeps its last 4.
        std::copy_n(achPayload.begin() + 4, WUX_SENT_NAMES_SIZE, achInfo.begin() + WUX_CHANNEL_NAMES_AT);
        // Each whole name ends inside its field, whatever arrived.
        for (uint32_t ulChannel = 0; ulChannel < WUX_SENT_NAMES_SIZE / WUX_CHANNEL_NAME_SIZE; ++ulChannel)
            achInfo[WUX_CHANNEL_NAMES_AT + (ulChannel + 1) * WUX_CHANNEL_NAME_SIZE - 1] = 0;
        achInfo[WUX_ROUTING_MODE_AT] = achPayload.back();
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<CSimRecord> CSimWuxUnit::cPresetCommand(const CSimRecord& cRequest)
{
    const Bytes& achPayload = cRequest.m_achPayload;
    const CSimRecord cAck = CSimRecord::cAckFor(cRequest);
    // Commands count presets from 0, so index NUM_PRESETS is already out of range and the image
    // entry is the index plus one.
    if (achPayload.size() < 4 || ulWordAt(achPayload, 0) >= NUM_PRESETS)
        return {cAck};
    const uint32_t ulIndex = ulWordAt(achPayload, 0);
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, CSimRecord::achWord(ulIndex)};
    std::lock_guard<std::mutex> cLock(m_cMutex);
    CSettingsSet& cPreset = m_cImage[ulIndex + 1];
    CSettingsSet& cCurrent = m_cImage[0];
    // Appends {64, name} as the preset holds it at the time of the call, so it must run after the
    // name is copied. The information must hold at least 64 bytes, which both callers have made
    // sure of.
    const auto fnAnswerName = [&cAnswer, &cPreset]
    {
        CSimRecord::vAppendWord(cAnswer.m_achPayload, WUX_NAME_SIZE);
        cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), cPreset.m_achMemoryInfo.begin(),
                                    cPreset.m_achMemoryInfo.begin() + WUX_NAME_SIZE);
    };
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_STORE_PRESET:
    {
        // The unit stores its own current settings under the slot's name, and tells what it stored.
        if (achPayload.size() != 8 + WUX_NAME_SIZE + WUX_STORE_NAMES_SIZE ||
            cCurrent.m_achMemoryInfo.size() != MEMORY_INFO_SIZE)
            return {cAck};
        // A preset that is present keeps its recall flags through a new store; an empty or deleted
        // one starts again from 0.
        const uint32_t ulFlags = cPreset.m_bPresent && cPreset.m_achMemoryInfo.size() == MEMORY_INFO_SIZE
                                     ? ulWordAt(cPreset.m_achMemoryInfo, WUX_RECALL_FLAGS_AT)
                                     : 0;
        // Written into the current information first, so the copy below carries the flags into the
        // preset; the current settings have them from then on as well.
        vPutWord(cCurrent.m_achMemoryInfo, WUX_RECALL_FLAGS_AT, ulFlags);
        // Must be taken before the assignment, which overwrites the limits and source selects that
        // are put back afterwards.
        const CSettingsSet cKept = cPreset;
        cPreset = cCurrent;
        cPreset.m_bPresent = true;
        cPreset.m_cLimits = cKept.m_cLimits;
        cPreset.m_achSourceSelects = cKept.m_achSourceSelects;
        std::copy_n(achPayload.begin() + 8, WUX_NAME_SIZE, cPreset.m_achMemoryInfo.begin());
        // The answer becomes {index, flags, 64, name}.
        CSimRecord::vAppendWord(cAnswer.m_achPayload, ulFlags);
        fnAnswerName();
        return {cAnswer};
    }
    case SIM_MSG_RECALL_PRESET:
        if (!cPreset.m_bPresent)
            return {cAck};
        vRecall(ulIndex + 1);
        return {cAnswer};
    case SIM_MSG_DELETE_PRESET:
        // Just the mark goes; the sections stay in the image and cRead still serves them, though
        // the preset can no longer be recalled.
        cPreset.m_bPresent = false;
        return {cAnswer};
    case SIM_MSG_SET_PRESET_NAME:
        if (achPayload.size() != 8 + WUX_NAME_SIZE || cPreset.m_achMemoryInfo.size() != MEMORY_INFO_SIZE)
            return {cAck};
        std::copy_n(achPayload.begin() + 8, WUX_NAME_SIZE, cPreset.m_achMemoryInfo.begin());
        fnAnswerName();
        return {cAnswer};
    default:
        // The recall flags arrive as {index, flags} and, unlike the other preset commands, get a
        // plain acknowledgement even when taken.
        if (achPayload.size() == 8 && cPreset.m_achMemoryInfo.size() == MEMORY_INFO_SIZE)
            vPutWord(cPreset.m_achMemoryInfo, WUX_RECALL_FLAGS_AT, ulWordAt(achPayload, 4));
        return {cAck};
    }
}

void CSimWuxUnit::vRecall(uint32_t ulSet)
{
    // The caller must hold m_cMutex, as cPresetCommand does; locking it again here would not work
    // with a std::mutex. Limits, source selects and modules of the current set are not touched.
    const CSettingsSet& cPreset = m_cImage[ulSet];
    CSettingsSet& cCurrent = m_cImage[0];
    if (cPreset.m_achMemoryInfo.size() != MEMORY_INFO_SIZE || cCurrent.m_achMemoryInfo.size() != MEMORY_INFO_SIZE)
        return;
    // Bit value 1 leaves out the final muting, 2 keeps the current inputs and 8 the current
    // outputs. Flags of 3 thus recall the outputs alone and leave them unmuted unless the preset
    // has them muted.
    const uint32_t ulFlags = ulWordAt(cPreset.m_achMemoryInfo, WUX_RECALL_FLAGS_AT);
    for (uint32_t ulChannel = 0; ulChannel < NUM_CHANNELS; ++ulChannel)
    {
        const bool bInput = bIsWuxInput(ulChannel);
        const Bytes& achFrom = cPreset.m_cChannels[ulChannel];
        Bytes& achTo = cCurrent.m_cChannels[ulChannel];
        // A channel passed over keeps its name, and an output its FIR blocks, along with its
        // settings. The length tests make the copy below fit at both ends.
        if ((ulFlags & (bInput ? 2U : 8U)) != 0 || achFrom.size() != ulBlocksSize(ulChannel) ||
            achTo.size() != achFrom.size())
            continue;
        // Every block of the channel and the first four mixer gains with their sources; the others stay.
        std::copy_n(achFrom.begin(),
                    (bInput ? WUX_INPUT_MIXER_AT : WUX_OUTPUT_MIXER_AT) + WUX_RECORD_MIXER_PAIRS * WUX_MIXER_PAIR,
                    achTo.begin());
        m_cChannelRecords[ulChannel].clear();
        std::copy_n(cPreset.m_achMemoryInfo.begin() + WUX_CHANNEL_NAMES_AT + ulChannel * WUX_CHANNEL_NAME_SIZE,
                    WUX_CHANNEL_NAME_SIZE,
                    cCurrent.m_achMemoryInfo.begin() + WUX_CHANNEL_NAMES_AT + ulChannel * WUX_CHANNEL_NAME_SIZE);
        if (!bInput)
        {
            const uint32_t ulOutput = ulChannel - (NUM_CHANNELS - NUM_OUTPUTS);
            cCurrent.m_cFIRBlocks[ulOutput] = cPreset.m_cFIRBlocks[ulOutput];
        }
    }
    // The name and everything from byte 256 on are taken whatever the flags say, the preset's
    // recall flags included. The channel names between them were handled channel by channel above.
    std::copy_n(cPreset.m_achMemoryInfo.begin(), WUX_NAME_SIZE, cCurrent.m_achMemoryInfo.begin());
    std::copy(cPreset.m_achMemoryInfo.begin() + WUX_COMMON_AT, cPreset.m_achMemoryInfo.end(),
              cCurrent.m_achMemoryInfo.begin() + WUX_COMMON_AT);
    if ((ulFlags & 1) != 0)
        return;
    // Runs after the copies, which would overwrite the mute bit. It covers each output with blocks
    // of full length, also those the flags kept from being recalled.
    for (uint32_t ulChannel = NUM_CHANNELS - NUM_OUTPUTS; ulChannel < NUM_CHANNELS; ++ulChannel)
        if (cCurrent.m_cChannels[ulChannel].size() == ulBlocksSize(ulChannel))
            cCurrent.m_cChannels[ulChannel][WUX_GAIN_FLAGS] |= 1;
}
