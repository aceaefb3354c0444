// The unit's module records, output limits and source selects, for the current settings or a stored preset.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
// The four offsets count bytes from the start of the payload. The module record runs from byte 12
// to byte 532, where the gain block begins, so it takes 520 bytes.
constexpr uint32_t MODULE_RECORD_OFFSET = 12;
constexpr uint32_t MODULE_GAIN_OFFSET = 532;
constexpr uint32_t LIMITS_BANDS_OFFSET = 72;
constexpr uint32_t SOURCE_BLOCKS_OFFSET = 8;

// Reads two bytes as a signed number and widens it, so FF FF comes back as -1, not 65535. The copy
// also lets the offset be unaligned.
int32_t lHalf(const uint8_t* pchPayload, uint32_t ulOffset)
{
    int16_t sValue = 0;
    std::memcpy(&sValue, pchPayload + ulOffset, 2);
    return sValue;
}

// The text ends at the first zero byte or at the field's full width, so a name that fills its
// field without a terminator does not run on into the next one.
std::string strField(const uint8_t* pchField, uint32_t ulBytes)
{
    const auto* pchText = reinterpret_cast<const char*>(pchField);
    return std::string(pchText, strnlen(pchText, ulBytes));
}
} // namespace

// Slot and number come first, then the fixed record, then the gain and delay blocks. Number 0
// means the current settings and 1 to NUM_PRESETS a stored preset. Every exit counts one load
// step, refused replies included.
void CWuxDevice::vHandleModuleInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    const uint32_t ulGainAt = MODULE_GAIN_OFFSET;
    // A payload too short for both words gets a slot and a number that are out of range, so the
    // test below refuses it without reading them.
    const uint32_t ulSlot = ulPayloadLength >= 8 ? ulWord(pchPayload, 0) : NUM_MODULE_SLOTS;
    const uint32_t ulNumber = ulPayloadLength >= 8 ? ulWord(pchPayload, 4) : NUM_PRESETS + 1;
    if (ulPayloadLength < ulGainAt || ulSlot >= NUM_MODULE_SLOTS || ulNumber > NUM_PRESETS)
    {
        vLoadProgressStep();
        return;
    }
    const uint8_t* pchRecord = pchPayload + MODULE_RECORD_OFFSET;
    // Read into a copy: a record whose channel count or channel bytes are out of range is refused whole.
    ModuleInfo cModule =
        ulNumber == 0 ? m_acModules[ulSlot] : std::as_const(m_pcPresets->m_cExtras)[ulNumber - 1].cModule;
    std::copy(pchRecord, pchRecord + 16, cModule.m_cGUID.begin());
    cModule.m_strName = strField(pchRecord + 16, 64);
    cModule.m_strDescription = strField(pchRecord + 80, 64);
    for (uint32_t ulEntry = 0; ulEntry < ModuleInfo::MAX_CHANNELS; ++ulEntry)
        cModule.m_astrChannelNames[ulEntry] = strField(pchRecord + 144 + 12 * ulEntry, 12);
    cModule.m_strNotes = strField(pchRecord + 216, 256);
    // Read as a signed byte: a raw 0x90 becomes -112 and fails the lower bound below.
    const auto lCount = static_cast<int8_t>(pchRecord[472]);
    cModule.m_ulNumber2 = ulWord(pchRecord, 476);
    cModule.m_strText = strField(pchRecord + 480, 32);
    // An empty slot has no channels and an all-zero GUID.
    const bool bEmpty = lCount == 0 && std::all_of(cModule.m_cGUID.begin(), cModule.m_cGUID.end(),
                                                   [](uint8_t ucByte) { return ucByte == 0; });
    bool bValid = bEmpty || (lCount >= 1 && lCount <= static_cast<int8_t>(ModuleInfo::MAX_CHANNELS));
    // One bad output byte makes the whole record invalid, since bValid can only go from true to
    // false here. NO_OUTPUT is accepted for a channel that drives nothing.
    for (uint32_t ulEntry = 0; ulEntry < ModuleInfo::MAX_CHANNELS; ++ulEntry)
    {
        const uint8_t ucOutput = pchRecord[512 + ulEntry];
        bValid = bValid && (ucOutput < WuxProcObjs::NUM_OUTPUTS || ucOutput == ModuleInfo::NO_OUTPUT);
        cModule.m_aucChannelOutputs[ulEntry] = ucOutput;
    }
    const uint8_t* pchBlocks = pchPayload + ulGainAt;
    // Cannot wrap below zero, because the length was checked against ulGainAt at the top.
    uint32_t ulLeft = ulPayloadLength - ulGainAt;
    // The gain block returns how many bytes it used, and the delay block starts right behind them.
    // A zero from either one refuses the record, and the delay is not read once something has
    // failed.
    const uint32_t ulGain = cModule.m_cGain.ulReadBlock(pchBlocks, ulLeft);
    bValid = bValid && ulGain != 0 && cModule.m_cDelay.ulReadBlock(pchBlocks + ulGain, ulLeft - ulGain) != 0;
    if (!bValid)
    {
        vLoadProgressStep();
        return;
    }
    // Set only now, when the count is known to be between 0 and MAX_CHANNELS and the cast cannot
    // turn a negative into a huge number.
    cModule.m_ulNumChannels = static_cast<uint32_t>(lCount);
    cModule.vHoldToRanges();
    // A preset's module goes into that preset's extras, at number minus one. The live slot, its
    // staged copy and the panel stay untouched.
    if (ulNumber != 0)
    {
        m_pcPresets->m_cExtras[ulNumber - 1].cModule = cModule;
        vLoadProgressStep();
        return;
    }
    m_acModules[ulSlot] = cModule;
    // A module that carries this text loses its export permission; one without it leaves the flag
    // as it was.
    if (!cModule.m_strText.strGetString().empty())
        m_abCanExport[ulSlot] = 0;
    // vSaveModuleFile exports from the staged copy, so it has to follow the live slot.
    m_acStagedModules[ulSlot] = cModule;
    vRunOnBuiltPanel(
        [](CWuxControlPanel& cPanel)
        {
            if (cPanel.ulGetCurrentPage() != CWuxControlPanel::PAGE_MODULES)
                return;
            cPanel.vSetPage(CWuxControlPanel::PAGE_MODULES);
            if (g_pcCore != nullptr)
                g_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, cPanel.ulGetPanelID(), 0);
        });
    vLoadProgressStep();
}

// Fills one output's limits, in the current settings or in a preset. All length and range checks
// come before the first write, because the fields are stored straight into their final place.
void CWuxDevice::vHandleChannelLimits(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    const uint32_t ulChannel = ulPayloadLength >= 8 ? ulWord(pchPayload, 0) : 0;
    const uint32_t ulNumber = ulPayloadLength >= 8 ? ulWord(pchPayload, 4) : 0;
    // Only the low 16 bits hold the band count, capped at 16: a word of 0x00010014 gives 20 and so
    // 16 bands. The length test then asks for exactly that many band entries.
    const uint32_t ulBands =
        ulPayloadLength >= LIMITS_BANDS_OFFSET ? std::min<uint32_t>(ulWord(pchPayload, 68) & 0xFFFF, 16) : 0;
    if (ulPayloadLength < LIMITS_BANDS_OFFSET + WuxCodes::LIMITS_BAND_BYTES * ulBands ||
        ulChannel < WuxProcObjs::NUM_INPUTS || ulChannel >= MAX_CHANNELS || ulNumber > NUM_PRESETS)
    {
        vLoadProgressStep();
        return;
    }
    // Channels number the inputs first, so the first output is channel NUM_INPUTS and lands at
    // index 0.
    WuxOutputLimits& cLimits =
        (ulNumber == 0 ? m_acOutputLimits.cOwn()
                       : m_pcPresets->m_cExtras[ulNumber - 1].acOutputLimits)[ulChannel - WuxProcObjs::NUM_INPUTS];
    cLimits.m_cLevel.m_lMin = lHalf(pchPayload, 12);
    cLimits.m_cLevel.m_lMax = lHalf(pchPayload, 14);
    cLimits.m_cLevel.m_ulLockWord = ulWord(pchPayload, 16);
    cLimits.m_cDelay = {ulWord(pchPayload, 20), ulWord(pchPayload, 24), ulWord(pchPayload, 28)};
    cLimits.m_cHighPass = {ulWord(pchPayload, 32), ulWord(pchPayload, 36), ulWord(pchPayload, 40)};
    cLimits.m_cLowPass = {ulWord(pchPayload, 44), ulWord(pchPayload, 48), ulWord(pchPayload, 52)};
    cLimits.m_cLimiter = {lHalf(pchPayload, 56), lHalf(pchPayload, 58), lHalf(pchPayload, 60), lHalf(pchPayload, 62),
                          ulWord(pchPayload, 64)};
    for (uint32_t ulPosition = 0; ulPosition < ulBands; ++ulPosition)
    {
        const uint32_t ulAt = LIMITS_BANDS_OFFSET + WuxCodes::LIMITS_BAND_BYTES * ulPosition;
        // Bands arrive in position order, which need not be storage order. The lookup takes the
        // preset number too, so a preset's bands are placed by that preset's own order.
        BandLimitsEntry& cBand =
            cLimits.m_acBands[ulGetEQBandAtPosition(ulChannel, static_cast<int32_t>(ulPosition), ulNumber)];
        cBand = {lHalf(pchPayload, ulAt),      lHalf(pchPayload, ulAt + 2),   ulWord(pchPayload, ulAt + 4),
                 ulWord(pchPayload, ulAt + 8), ulWord(pchPayload, ulAt + 12), ulWord(pchPayload, ulAt + 16),
                 ulWord(pchPayload, ulAt + 20)};
    }
    vLoadProgressStep();
}

// Carries three source blocks for one slot. A short payload is given the slot NUM_MODULE_SLOTS,
// which skips the body and leaves just the load step.
void CWuxDevice::vHandleModuleSources(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    const uint32_t ulNeeded = SOURCE_BLOCKS_OFFSET + 3 * CSourceSelectObj::BLOCK_BYTES;
    const uint32_t ulSlot = ulPayloadLength >= ulNeeded ? ulWord(pchPayload, 0) : NUM_MODULE_SLOTS;
    const uint32_t ulNumber = ulPayloadLength >= ulNeeded ? ulWord(pchPayload, 4) : 0;
    if (ulSlot < NUM_MODULE_SLOTS && ulNumber <= NUM_PRESETS)
    {
        const uint8_t* pchBlock = pchPayload + SOURCE_BLOCKS_OFFSET;
        for (int32_t lColumn = 0; lColumn < 3; ++lColumn, pchBlock += CSourceSelectObj::BLOCK_BYTES)
        {
            // A preset's blocks are read directly into its image, while current values go through
            // vApplyFromUnit as separate type and source commands.
            if (ulNumber != 0)
            {
                cGetImage(ulNumber).m_acRouting[ulSlot][static_cast<size_t>(lColumn)].ulReadBlock(
                    pchBlock, CSourceSelectObj::BLOCK_BYTES);
                continue;
            }
            // Within a block the source word takes bytes 0 to 3 and the type is byte 4.
            vApplyFromUnit(DEVICE_LEVEL_CHANNEL, static_cast<int32_t>(ulSlot), WuxCodes::COMMAND_MODULE_SOURCE_TYPE,
                           lColumn, 0, VALUE_MULTIPLE, pchBlock[4]);
            vApplyFromUnit(DEVICE_LEVEL_CHANNEL, static_cast<int32_t>(ulSlot), WuxCodes::COMMAND_MODULE_SOURCE, lColumn,
                           0, VALUE_MULTIPLE, static_cast<int32_t>(ulWord(pchBlock, 0)));
        }
    }
    vLoadProgressStep();
}

// One reply holds the selects of all groups in a single run of equal blocks. The length is checked
// for the whole run before the preset number is read.
void CWuxDevice::vHandleSourceSelects(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 8 + WuxSourceSelects::TOTAL * CSourceSelectObj::BLOCK_BYTES)
        return;
    const uint32_t ulNumber = ulWord(pchPayload, 0);
    if (ulNumber > NUM_PRESETS)
        return;
    for (uint32_t ulEntry = 0; ulEntry < WuxSourceSelects::TOTAL; ++ulEntry)
    {
        const uint8_t* pchBlock = pchPayload + 8 + CSourceSelectObj::BLOCK_BYTES * ulEntry;
        if (ulNumber != 0)
        {
            m_pcPresets->m_cExtras[ulNumber - 1].cSourceSelects.pcEntry(ulEntry)->ulReadBlock(
                pchBlock, CSourceSelectObj::BLOCK_BYTES);
            continue;
        }
        // Entries 0 to 7 are group 0, 8 to 15 group 1 and the rest group 2. Entry 13 is therefore
        // group 1, index 5.
        const uint32_t ulGroup = ulEntry < 8 ? 0 : (ulEntry < 16 ? 1 : 2);
        const auto lIndex = static_cast<int32_t>(ulEntry - (ulGroup == 0 ? 0 : (ulGroup == 1 ? 8 : 16)));
        // Each group owns two neighbouring commands, type then source: group 1 uses
        // COMMAND_FIRST_GROUP_TYPE + 2 for the type and + 3 for the source.
        const int32_t lType = WuxCodes::COMMAND_FIRST_GROUP_TYPE + 2 * static_cast<int32_t>(ulGroup);
        vApplyFromUnit(DEVICE_LEVEL_CHANNEL, 0, lType, lIndex, 0, VALUE_MULTIPLE, pchBlock[4]);
        vApplyFromUnit(DEVICE_LEVEL_CHANNEL, 0, lType + 1, lIndex, 0, VALUE_MULTIPLE,
                       static_cast<int32_t>(ulWord(pchBlock, 0)));
    }
    // A stored preset's selects are one of the answers its fetch counts; the current ones are not.
    if (ulNumber != 0)
        vLoadProgressStep();
}
