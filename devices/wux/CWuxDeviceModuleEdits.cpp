// Module editing of a Wux device: the module-level edits of a slot (channel -2), the limits editor of the
// selected output (objects 100-104) and the module editor page's commands.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CommsMessageIDs.h"
#include "devices/RunAfterRelease.h"
#include "devices/wux/WuxCodes.h"
#include "devices/wux/WuxDeviceDialogs.h"
#include "panels/CSystemView.h"
#include "panels/wux/CWuxControlPanel.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string>

namespace
{
// Turns control messages into changes of module and limits data, and answers queries from the same
// data. Texts, block settings and the icon flag that take effect at once go to m_acModules, while
// editor texts wait in m_acStagedModules and limits edits in m_acLimitsEditCopy, so a cancel can
// copy the live data back over them. Gain and delay edits change the live block first and then
// build a message from what the block holds. Limits edits go through a LimitsItem, which ties an
// object number to its ranges and its lock word, so setting and querying share one mapping.
constexpr int32_t MODULE_CHANNEL_COUNT = 111;
// The text limits count bytes, not characters: 64 bytes hold 64 ASCII letters but only 32 two-byte
// UTF-8 characters.
constexpr size_t MODULE_TEXT_BYTES = 64;
constexpr size_t MODULE_OUTPUT_NAME_BYTES = 12;
constexpr size_t MODULE_PROTECTION_BYTES = 32;
constexpr size_t MODULE_NOTES_BYTES = 256;

constexpr int32_t OBJECT_GAIN_LIMITS = 100;
constexpr int32_t OBJECT_DELAY_LIMITS = 101;
constexpr int32_t OBJECT_BAND_LIMITS = 102;
constexpr int32_t OBJECT_LIMITER_LIMITS = 103;
constexpr int32_t OBJECT_CROSSOVER_LIMITS = 104;

constexpr int32_t COMMAND_SEND_MODULE = 40;
constexpr int32_t COMMAND_OPEN_MODULE_FILE = 41;
constexpr int32_t COMMAND_EXPORT_OR_EDIT = 42;
// Exports whatever the keyboard state, while COMMAND_EXPORT_OR_EDIT exports only when Shift is up.
constexpr int32_t COMMAND_EXPORT = 51;
constexpr int32_t COMMAND_SEND_CHANNEL = 43;
constexpr int32_t COMMAND_SEND_MODULE_SOURCES = 44;
constexpr int32_t COMMAND_EDITOR_OUTPUT = 46;
constexpr int32_t COMMAND_ALL_READ_ONLY = 48;
constexpr int32_t COMMAND_ALL_LOCKED = 49;
constexpr int32_t COMMAND_ALL_OPEN = 50;
constexpr int32_t COMMAND_CANCEL_MODULE_EDIT = 52;

// Read into the flags byte of a gain message, though the setter's filter does not list it as an
// editable parameter.
constexpr int32_t GAIN_THIRD_SWITCH = 3;
constexpr int32_t GAIN_FLAG_BYTE = 6;
constexpr int32_t DELAY_FIRST = 0;
constexpr int32_t DELAY_SECOND = 1;
constexpr int32_t DELAY_FLAG_BYTE = 2;

// The whole entry is locked while this bit is set.
constexpr uint32_t ENTRY_LOCKED = 0x80000000;

// A parameter pair of a limits entry: the first sets the item's read-only bit, the next its lock bit.
struct LockBits
{
    // Parameter number of the read-only flag; the lock flag is always this number plus one, so the
    // pair must stay free of the entry's range parameters.
    int32_t lParameter;
    uint32_t ulReadOnly;
    uint32_t ulLock;
};

// Parameters 2, 4 and 6 are the read-only flags and 3, 5 and 7 their locks; 0 and 1 belong to the
// level range.
constexpr LockBits GAIN_BITS[] = {{2, 0x2, 0x10}, {4, 0x4, 0x20}, {6, 0x8, 0x40}};
constexpr LockBits DELAY_BITS[] = {{2, 0x2, 0x4}};
// The gaps in the parameter numbers are filled by the band's ranges: 0 and 1 for gain, 4 and 5 for
// frequency, 9 and 10 for Q.
constexpr LockBits BAND_BITS[] = {
    {2, 0x8, 0x100}, {6, 0x20, 0x400}, {11, 0x10, 0x200}, {13, 0x40, 0x800}, {15, 0x80, 0x1000}};
constexpr LockBits CROSSOVER_BITS[] = {{2, 0x2, 0x10}, {4, 0x4, 0x20}, {6, 0x8, 0x40}};
// Rows follow the order of the bits, not of the parameters. Parameters 6, 7, 18 and 19 are missing
// here because they are the two threshold ranges.
constexpr LockBits LIMITER_BITS[] = {{0, 0x4, 0x8000},       {2, 0x8, 0x10000},       {4, 0x10, 0x20000},
                                     {8, 0x20, 0x40000},     {20, 0x40, 0x80000},     {10, 0x80, 0x100000},
                                     {22, 0x100, 0x200000},  {12, 0x200, 0x400000},   {24, 0x400, 0x800000},
                                     {14, 0x800, 0x1000000}, {26, 0x1000, 0x2000000}, {16, 0x2000, 0x4000000},
                                     {28, 0x4000, 0x8000000}};

// The lock presets of the module editor: bits set (or kept, for the open preset) in each entry's lock word.
struct LockPreset
{
    // When false the masks are ORed into the words; when true they are ANDed, so a mask then names
    // the bits that survive.
    bool bKeep;
    uint32_t ulGain, ulDelay, ulLimiter, ulCrossover, ulBand;
};
// Each mask is the union of the read-only bits in the matching table, for gain 0x2 | 0x4 | 0x8 =
// 0x0E. A bit added to a table has to be added to the presets as well.
constexpr LockPreset READ_ONLY_PRESET = {false, 0x0E, 0x02, 0x7FFC, 0x0E, 0xF8};
// The union of the lock bits, for gain 0x10 | 0x20 | 0x40 = 0x70. Read-only bits already set stay
// set, because this preset only adds.
constexpr LockPreset LOCKED_PRESET = {false, 0x70, 0x04, 0x0FFF8000, 0x70, 0x1F00};
// For gain, 0x81 drops both 0x0E and 0x70, so a word of 0x7F becomes 0x01.
constexpr LockPreset OPEN_PRESET = {true, 0x81, 0xF9, 0xF0000003, 0x81, ~0x1FF8u};

// The read-only or lock bit a flag parameter changes; a read-only bit stays while its lock holds.
bool bSetLockBit(uint32_t& ulWord, std::span<const LockBits> cBits, int32_t lParameter, int32_t lValue)
{
    // The result says whether the parameter belongs to this table, not whether the word changed.
    for (const LockBits& cItem : cBits)
    {
        uint32_t ulBit = 0;
        // With a gain word of 0x10, parameter 2 fails this test and ends with ulBit 0: the word
        // stays 0x10, yet the parameter counts as handled. Parameter 3 with value 0 must clear the
        // lock before the read-only bit can change.
        if (lParameter == cItem.lParameter && (ulWord & (cItem.ulLock | ENTRY_LOCKED)) == 0)
            ulBit = cItem.ulReadOnly;
        else if (lParameter == cItem.lParameter + 1)
            ulBit = cItem.ulLock;
        else if (lParameter != cItem.lParameter)
            continue;
        ulWord = lValue != 0 ? (ulWord | ulBit) : (ulWord & ~ulBit);
        return true;
    }
    return false;
}

// A hidden item reads locked too: the read-only question's mask holds the lock bit.
bool bGetLockBit(uint32_t ulWord, std::span<const LockBits> cBits, int32_t lParameter, CControlMessage& cAnswer)
{
    for (const LockBits& cItem : cBits)
    {
        // A gain word of 0x10 answers 1 for both parameter 2 and parameter 3, whereas 0x02 answers
        // 1 for parameter 2 and 0 for parameter 3. The entry-wide bit makes both answer 1.
        uint32_t ulMask = 0;
        if (lParameter == cItem.lParameter)
            ulMask = ENTRY_LOCKED | cItem.ulReadOnly | cItem.ulLock;
        else if (lParameter == cItem.lParameter + 1)
            ulMask = ENTRY_LOCKED | cItem.ulLock;
        else
            continue;
        cAnswer.m_lValueKind = VALUE_FLAG;
        cAnswer.m_lValue = (ulWord & ulMask) != 0 ? 1 : 0;
        return true;
    }
    return false;
}

// A minimum never rises above its maximum nor a maximum falls below its minimum.
template <typename T> struct Range
{
    T& tMin;
    T& tMax;
    int32_t lMinParameter;
    int32_t lKind;
};

// Gains arrive in m_lValue2 and the other kinds in m_lValue. A value beyond the opposite end is
// pulled to that end rather than refused: with a maximum of 60, a minimum of 80 is stored as 60.
// False means the parameter is neither end of this range, so the caller can try the next one.
template <typename T> bool bSetRange(Range<T> cRange, const CControlMessage& cMessage)
{
    const auto tValue = static_cast<T>(cRange.lKind == VALUE_GAIN ? cMessage.m_lValue2 : cMessage.m_lValue);
    if (cMessage.m_lParameter == cRange.lMinParameter)
        cRange.tMin = std::min(tValue, cRange.tMax);
    else if (cMessage.m_lParameter == cRange.lMinParameter + 1)
        cRange.tMax = std::max(tValue, cRange.tMin);
    else
        return false;
    return true;
}

// Mirrors bSetRange, including the choice of value field, so a control reads back from the field
// it writes. On false the answer is left untouched.
template <typename T> bool bGetRange(Range<T> cRange, int32_t lParameter, CControlMessage& cAnswer)
{
    if (lParameter != cRange.lMinParameter && lParameter != cRange.lMinParameter + 1)
        return false;
    const auto lValue = static_cast<int32_t>(lParameter == cRange.lMinParameter ? cRange.tMin : cRange.tMax);
    cAnswer.m_lValueKind = cRange.lKind;
    (cRange.lKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue) = lValue;
    return true;
}

// The entry an object of the limits editor addresses, with its ranges and its lock bits.
struct LimitsItem
{
    // Null marks an object or index without an entry. The function members are empty then, so
    // callers must test this pointer before calling them.
    uint32_t* pulLockWord = nullptr;
    std::span<const LockBits> cBits;
    std::function<bool(const CControlMessage&)> fnSetRange;
    std::function<bool(int32_t, CControlMessage&)> fnGetRange;
};

// Binds an entry's lock word and any number of ranges into one item. The lambdas copy the Range
// structs, but those hold references, so they write straight into the entry; the item must not
// outlive the limits it was made from.
template <typename... Ranges> LimitsItem cItem(uint32_t& ulLockWord, std::span<const LockBits> cBits, Ranges... cRanges)
{
    // The fold over || stops at the first range that accepts the parameter, so the parameter pairs
    // of one entry's ranges must not overlap.
    return {&ulLockWord, cBits,
            [cRanges...](const CControlMessage& cMessage) { return (bSetRange(cRanges, cMessage) || ...); },
            [cRanges...](int32_t lParameter, CControlMessage& cAnswer)
            { return (bGetRange(cRanges, lParameter, cAnswer) || ...); }};
}

// Only band objects use ulBand and only crossover objects use lIndex; callers pass both and leave
// the choice to this switch.
LimitsItem cLimitsItem(WuxOutputLimits& cLimits, int32_t lObject, uint32_t ulBand, int32_t lIndex)
{
    switch (lObject)
    {
    case OBJECT_GAIN_LIMITS:
    {
        GainLimitsEntry& cEntry = cLimits.m_cLevel;
        return cItem(cEntry.m_ulLockWord, GAIN_BITS, Range<int32_t>{cEntry.m_lMin, cEntry.m_lMax, 0, VALUE_GAIN});
    }
    case OBJECT_DELAY_LIMITS:
    {
        DelayLimitsEntry& cEntry = cLimits.m_cDelay;
        return cItem(cEntry.m_ulLockWord, DELAY_BITS, Range<uint32_t>{cEntry.m_ulMin, cEntry.m_ulMax, 0, VALUE_DELAY});
    }
    case OBJECT_BAND_LIMITS:
    {
        // The remainder keeps the array access within bounds whatever band number comes in.
        BandLimitsEntry& cEntry = cLimits.m_acBands[ulBand % WuxOutputLimits::NUM_BANDS];
        return cItem(cEntry.m_ulLockWord, BAND_BITS,
                     Range<int32_t>{cEntry.m_lMinGain, cEntry.m_lMaxGain, 0, VALUE_GAIN},
                     Range<uint32_t>{cEntry.m_ulMinFrequency, cEntry.m_ulMaxFrequency, 4, VALUE_FREQUENCY},
                     Range<uint32_t>{cEntry.m_ulMinQ, cEntry.m_ulMaxQ, 9, VALUE_Q});
    }
    case OBJECT_LIMITER_LIMITS:
    {
        DBLimiterLimitsEntry& cEntry = cLimits.m_cLimiter;
        return cItem(cEntry.m_ulLockWord, LIMITER_BITS,
                     Range<int32_t>{cEntry.m_lMinFirstThreshold, cEntry.m_lMaxFirstThreshold, 6, VALUE_GAIN},
                     Range<int32_t>{cEntry.m_lMinSecondThreshold, cEntry.m_lMaxSecondThreshold, 18, VALUE_GAIN});
    }
    case OBJECT_CROSSOVER_LIMITS:
    {
        // Index 0 is the high-pass and 1 the low-pass entry; another index yields the empty item,
        // which callers treat as not handled.
        if (lIndex != 0 && lIndex != 1)
            return {};
        FilterLimitsEntry& cEntry = lIndex == 0 ? cLimits.m_cHighPass : cLimits.m_cLowPass;
        return cItem(cEntry.m_ulLockWord, CROSSOVER_BITS,
                     Range<uint32_t>{cEntry.m_ulMinFrequency, cEntry.m_ulMaxFrequency, 0, VALUE_FREQUENCY});
    }
    default:
        return {};
    }
}

// Changes lock words only; minimum and maximum values stay as they are. Both crossover entries
// take the same mask.
void vApplyLockPreset(WuxOutputLimits& cLimits, const LockPreset& cPreset, uint32_t ulBands)
{
    const auto fnApply = [&cPreset](uint32_t& ulWord, uint32_t ulBits)
    { ulWord = cPreset.bKeep ? (ulWord & ulBits) : (ulWord | ulBits); };
    fnApply(cLimits.m_cLevel.m_ulLockWord, cPreset.ulGain);
    fnApply(cLimits.m_cDelay.m_ulLockWord, cPreset.ulDelay);
    fnApply(cLimits.m_cLimiter.m_ulLockWord, cPreset.ulLimiter);
    fnApply(cLimits.m_cHighPass.m_ulLockWord, cPreset.ulCrossover);
    fnApply(cLimits.m_cLowPass.m_ulLockWord, cPreset.ulCrossover);
    // Bands from ulBands upward keep their words, and a count above the array size is capped.
    for (uint32_t ulBand = 0; ulBand < std::min(ulBands, WuxOutputLimits::NUM_BANDS); ++ulBand)
        fnApply(cLimits.m_acBands[ulBand].m_ulLockWord, cPreset.ulBand);
}

CXPString strCut(const CXPString& strText, size_t ulBytes)
{
    const std::string& strWhole = strText.strGetString();
    return CXPString(strWhole.substr(0, ulUtf8PrefixLength(strWhole, ulBytes)));
}

// Asks the block through its ordinary query and picks the field by the kind it answers with, since
// gains come back in m_lValue2.
int32_t lBlockValue(const CProcObj& cBlock, int32_t lParameter)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = lParameter;
    const CControlMessage cAnswer = cBlock.cGetParameter(cQuery);
    return cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue;
}

// The payload must already start with the module's GUID, as both callers arrange: the message
// itself carries the module-level channel and no slot number.
std::unique_ptr<CCommsMessage> pcModuleMessage(uint32_t ulBlock, int32_t lParameter,
                                               const std::vector<uint8_t>& vecPayload)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(CWuxDevice::MODULE_LEVEL_CHANNEL, ulBlock, static_cast<uint32_t>(lParameter),
                      static_cast<uint32_t>(vecPayload.size()), vecPayload.data(), true);
    return pcMessage;
}

// The entry of the module's channel list that names the output; entry 0 when none does.
uint32_t ulModuleEntryOf(const ModuleInfo& cModule, uint32_t ulChannel)
{
    // The search does not stop at a match, so the last of several entries naming the same output
    // wins. The stored output numbers start at 0, so NUM_INPUTS is added to compare them with a
    // channel number: output 2 matches channel NUM_INPUTS + 2.
    uint32_t ulFound = 0;
    const uint32_t ulCount = std::min(cModule.m_ulNumChannels, ModuleInfo::MAX_CHANNELS);
    for (uint32_t ulEntry = 0; ulEntry < ulCount; ++ulEntry)
        if (cModule.m_aucChannelOutputs[ulEntry] + WuxProcObjs::NUM_INPUTS == ulChannel)
            ulFound = ulEntry;
    return ulFound;
}

// Names keep the order of the module's entries, so a position in the list is also an entry number.
std::vector<std::string> vecChannelNames(const ModuleInfo& cModule)
{
    std::vector<std::string> vecNames;
    for (uint32_t ulEntry = 0; ulEntry < std::min(cModule.m_ulNumChannels, ModuleInfo::MAX_CHANNELS); ++ulEntry)
        vecNames.push_back(cModule.m_astrChannelNames[ulEntry].strGetString());
    return vecNames;
}
} // namespace

// Gain and delay edits need a used slot, while texts are accepted for an unused one too. Limits
// objects are dropped here; vSetLimitsParameter takes them, although queries for them do pass
// through cGetModuleParameter.
void CWuxDevice::vSetModuleParameter(const CControlMessage& cMessage, bool bUser, bool bExempt)
{
    // The later array accesses, also those in vSetModuleText and vShowModuleBlock, rely on this
    // check; the signed test must come before the cast, which would turn -1 into a huge slot
    // number.
    if (cMessage.m_lIndex < 0 || cMessage.m_lIndex >= static_cast<int32_t>(NUM_MODULE_SLOTS))
        return;
    const auto ulSlot = static_cast<uint32_t>(cMessage.m_lIndex);
    ModuleInfo& cLive = m_acModules[ulSlot];
    ModuleInfo& cStaged = m_acStagedModules[ulSlot];
    const bool bUsed = bIsModuleSlotUsed(ulSlot);
    std::unique_ptr<CCommsMessage> pcMessage;
    if (cMessage.m_lObject == OBJECT_GAIN && bUsed)
        pcMessage = pcSetModuleGainParameter(cMessage, cLive, bUser);
    else if (cMessage.m_lObject == OBJECT_DELAY && bUsed)
        pcMessage = pcSetModuleDelayParameter(cMessage, cLive);
    else if (cMessage.m_lObject == OBJECT_MODULE_TEXTS)
    {
        vSetModuleText(cMessage, cLive, cStaged);
        return;
    }
    else
        return;
    // The message is null when the setter rejected the parameter or the gain block is not in the
    // short format.
    vQueueEditMessage(std::move(pcMessage), bUser, bExempt);
}

// The description goes to the staged copy only while the editor page is open. The name changes the
// live module at once and is sent, whereas output names, protection text and notes only reach the
// staged copy.
void CWuxDevice::vSetModuleText(const CControlMessage& cMessage, ModuleInfo& cLive, ModuleInfo& cStaged)
{
    const auto ulSlot = static_cast<uint32_t>(cMessage.m_lIndex);
    const uint32_t ulPanel = ulGetPanelID();
    switch (cMessage.m_lParameter)
    {
    case MODULE_DESCRIPTION:
        (CPagedEditorPanel::ulPageOf(m_pcControlPanel.get()) == CWuxControlPanel::PAGE_MODULE_EDITOR ? cStaged : cLive)
            .m_strDescription = strCut(cMessage.m_strText, MODULE_TEXT_BYTES);
        return;
    case MODULE_NAME:
        cLive.m_strName = strCut(cMessage.m_strText, MODULE_TEXT_BYTES);
        vAddCommsMessage(pcBuildModuleInfoMessage(ulSlot, 0));
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, ulPanel, 0);
        return;
    case MODULE_OUTPUT_NAME:
    {
        // The message carries no entry number, so the channel selected on the panel decides which
        // name is written.
        const uint32_t ulEntry =
            ulModuleEntryOf(cStaged, CPagedEditorPanel::ulSelectedChannelOf(m_pcControlPanel.get()));
        cStaged.m_astrChannelNames[ulEntry] = strCut(cMessage.m_strText, MODULE_OUTPUT_NAME_BYTES);
        vRunWithPanel(
            [](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
            {
                // The slot is read from the panel when the lambda runs, and the remainder keeps it
                // a valid array index.
                cPanel.vFillPage45ModuleOutputList(
                    vecChannelNames(cDevice.m_acStagedModules[cPanel.ulGetSelectedModule() % NUM_MODULE_SLOTS]));
                cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, cPanel.ulGetPanelID(), 0);
            });
        return;
    }
    case MODULE_PROTECTION:
        cStaged.m_strText = strCut(cMessage.m_strText, MODULE_PROTECTION_BYTES);
        return;
    case MODULE_NOTES:
        cStaged.m_strNotes = strCut(cMessage.m_strText, MODULE_NOTES_BYTES);
        return;
    case MODULE_SYSTEM_VIEW_ICON:
        vShowModuleBlock(ulSlot, cMessage.m_lValue != 0);
        return;
    default:
        return;
    }
}

// The flag is stored even when no system view exists; only the icon work is skipped. The old state
// has to be read before the flag is overwritten, otherwise the comparison would see no change.
void CWuxDevice::vShowModuleBlock(uint32_t ulSlot, bool bShow)
{
    ModuleInfo& cModule = m_acModules[ulSlot];
    // One block per slot: a flag already in that state leaves the view as it is.
    const bool bShown = cModule.m_ucFlag != 0;
    cModule.m_ucFlag = bShow ? 1 : 0;
    CSystemView* pcView = m_pcCore->pcGetSystemView();
    if (pcView == nullptr || bShown == bShow)
        return;
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    if (bShow)
        pcView->vAddDeviceIcon(lDevice, m_cMACAddress, static_cast<int32_t>(ulSlot));
    else
        pcView->vRemoveDeviceIcon(lDevice, m_cMACAddress, static_cast<int32_t>(ulSlot));
}

// Applies one change to the live block, then sends the complete gain state whichever parameter
// changed. A null result means a rejected parameter or a block that is not in the short format.
std::unique_ptr<CCommsMessage> CWuxDevice::pcSetModuleGainParameter(const CControlMessage& cMessage,
                                                                    ModuleInfo& cModule, bool bUser)
{
    const int32_t lParameter = cMessage.m_lParameter;
    if (lParameter != WuxCodes::GAIN_LEVEL && lParameter != WuxCodes::GAIN_MUTE &&
        lParameter != WuxCodes::GAIN_POLARITY && lParameter != GAIN_FLAG_BYTE)
        return nullptr;
    CControlMessage cChange = cMessage;
    // Only exactly 1 switches on; a value such as 2 is stored as 0.
    if (lParameter == WuxCodes::GAIN_MUTE || lParameter == WuxCodes::GAIN_POLARITY)
        cChange.m_lValue = cMessage.m_lValue == 1 ? 1 : 0;
    if (lParameter == GAIN_FLAG_BYTE)
        cChange.m_lValue = cMessage.m_lValue & 0xFF;
    // Must precede the payload, because the level and switches below are read back from the block.
    cModule.m_cGain.pcSetParameter(cChange, false);
    std::unique_ptr<CCommsMessage> pcMessage;
    if (cModule.m_cGain.ulGetBlockFormat() == CGainObj::FORMAT_SHORT)
    {
        std::vector<uint8_t> vecPayload(cModule.m_cGUID.begin(), cModule.m_cGUID.end());
        WuxCodes::vAppendWord(vecPayload, static_cast<uint32_t>(lBlockValue(cModule.m_cGain, WuxCodes::GAIN_LEVEL)));
        uint8_t ucFlags = 0;
        // Each switch lands at its distance from the mute code, so mute is bit 0 and a code one
        // higher is bit 1. Renumbering these codes would change the message layout.
        for (const int32_t lSwitch : {WuxCodes::GAIN_MUTE, WuxCodes::GAIN_POLARITY, GAIN_THIRD_SWITCH})
            ucFlags |=
                static_cast<uint8_t>((lBlockValue(cModule.m_cGain, lSwitch) & 1) << (lSwitch - WuxCodes::GAIN_MUTE));
        vecPayload.push_back(ucFlags);
        pcMessage = pcModuleMessage(static_cast<uint32_t>(OBJECT_GAIN), lParameter, vecPayload);
    }
    // Comes after the block was set and does not depend on a message having been built.
    if (bUser && lParameter == WuxCodes::GAIN_LEVEL)
        vSendGainsReport();
    return pcMessage;
}

// Works like the gain setter but builds its message for any block format. The payload is the GUID,
// two words and one flag byte, always complete even if only one of them changed.
std::unique_ptr<CCommsMessage> CWuxDevice::pcSetModuleDelayParameter(const CControlMessage& cMessage,
                                                                     ModuleInfo& cModule)
{
    const int32_t lParameter = cMessage.m_lParameter;
    if (lParameter != DELAY_FIRST && lParameter != DELAY_SECOND && lParameter != DELAY_FLAG_BYTE)
        return nullptr;
    CControlMessage cChange = cMessage;
    // Keeps the low byte, since the payload has one byte for it: 0x1FF is stored as 0xFF.
    if (lParameter == DELAY_FLAG_BYTE)
        cChange.m_lValue = cMessage.m_lValue & 0xFF;
    cModule.m_cDelay.pcSetParameter(cChange, false);
    std::vector<uint8_t> vecPayload(cModule.m_cGUID.begin(), cModule.m_cGUID.end());
    WuxCodes::vAppendWord(vecPayload, static_cast<uint32_t>(lBlockValue(cModule.m_cDelay, DELAY_FIRST)));
    WuxCodes::vAppendWord(vecPayload, static_cast<uint32_t>(lBlockValue(cModule.m_cDelay, DELAY_SECOND)));
    vecPayload.push_back(static_cast<uint8_t>(lBlockValue(cModule.m_cDelay, DELAY_FLAG_BYTE)));
    return pcModuleMessage(static_cast<uint32_t>(OBJECT_DELAY), lParameter, vecPayload);
}

// Gives the edit copy and not the limits in force, so changes can still be dropped. Null means the
// selection is an input or lies outside the channels; a non-null result therefore also proves that
// subtracting NUM_INPUTS from the selected channel is valid.
WuxOutputLimits* CWuxDevice::pcSelectedOutputLimits()
{
    const uint32_t ulChannel = CPagedEditorPanel::ulSelectedChannelOf(m_pcControlPanel.get());
    if (ulChannel < WuxProcObjs::NUM_INPUTS || ulChannel >= MAX_CHANNELS)
        return nullptr;
    return &m_acLimitsEditCopy[ulChannel - WuxProcObjs::NUM_INPUTS];
}

// The message's index serves two purposes: a band position, translated to a band number for the
// selected channel, and the high-pass or low-pass choice.
void CWuxDevice::vSetLimitsParameter(const CControlMessage& cMessage)
{
    if (WuxOutputLimits* pcLimits = pcSelectedOutputLimits())
    {
        const uint32_t ulChannel = CPagedEditorPanel::ulSelectedChannelOf(m_pcControlPanel.get());
        const LimitsItem cLimits = cLimitsItem(
            *pcLimits, cMessage.m_lObject, ulGetEQBandAtPosition(ulChannel, cMessage.m_lIndex, 0), cMessage.m_lIndex);
        // Ranges are tried first and the lock table only gets parameters that no range took.
        if (cLimits.pulLockWord != nullptr && !cLimits.fnSetRange(cMessage))
            bSetLockBit(*cLimits.pulLockWord, cLimits.cBits, cMessage.m_lParameter, cMessage.m_lValue);
    }
    // Posted even when nothing was stored, since a clamped or refused value differs from the one
    // the user entered.
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, ulGetPanelID(), 0);
}

// Follows the same order as the setter, ranges before lock bits. Whatever cannot be answered gives
// a default message instead of a half-filled copy of the query.
CControlMessage CWuxDevice::cGetLimitsParameter(const CControlMessage& cQuery)
{
    CControlMessage cAnswer = cQuery;
    cAnswer.m_lValueKind = 0;
    WuxOutputLimits* pcLimits = pcSelectedOutputLimits();
    if (pcLimits == nullptr)
        return CControlMessage();
    const uint32_t ulChannel = CPagedEditorPanel::ulSelectedChannelOf(m_pcControlPanel.get());
    const LimitsItem cLimits =
        cLimitsItem(*pcLimits, cQuery.m_lObject, ulGetEQBandAtPosition(ulChannel, cQuery.m_lIndex, 0), cQuery.m_lIndex);
    if (cLimits.pulLockWord == nullptr ||
        (!cLimits.fnGetRange(cQuery.m_lParameter, cAnswer) &&
         !bGetLockBit(*cLimits.pulLockWord, cLimits.cBits, cQuery.m_lParameter, cAnswer)))
        return CControlMessage();
    return cAnswer;
}

CControlMessage CWuxDevice::cGetModuleParameter(const CControlMessage& cQuery)
{
    if (cQuery.m_lIndex < 0 || cQuery.m_lIndex >= static_cast<int32_t>(NUM_MODULE_SLOTS))
        return CControlMessage();
    const auto ulSlot = static_cast<uint32_t>(cQuery.m_lIndex);
    const ModuleInfo& cLive = m_acModules[ulSlot];
    const ModuleInfo& cStaged = m_acStagedModules[ulSlot];
    if (cQuery.m_lObject == OBJECT_GAIN)
        return cLive.m_cGain.cGetParameter(cQuery);
    if (cQuery.m_lObject == OBJECT_DELAY)
        return cLive.m_cDelay.cGetParameter(cQuery);
    // Every other object number ends up here, and an unknown one comes back as a default message
    // because cLimitsItem has no entry for it.
    if (cQuery.m_lObject != OBJECT_MODULE_TEXTS)
        return cGetLimitsParameter(cQuery);
    CControlMessage cAnswer = cQuery;
    cAnswer.m_lValueKind = VALUE_STRING;
    switch (cQuery.m_lParameter)
    {
    case MODULE_DESCRIPTION:
        // Uses the same page test as vSetModuleText, so the field shows the copy that typing
        // changes.
        cAnswer.m_strText =
            (CPagedEditorPanel::ulPageOf(m_pcControlPanel.get()) == CWuxControlPanel::PAGE_MODULE_EDITOR ? cStaged
                                                                                                         : cLive)
                .m_strDescription;
        return cAnswer;
    case MODULE_NAME:
        cAnswer.m_strText = cLive.m_strName;
        return cAnswer;
    case MODULE_OUTPUT_NAME:
        cAnswer.m_strText = cStaged.m_astrChannelNames[ulModuleEntryOf(
            cStaged, CPagedEditorPanel::ulSelectedChannelOf(m_pcControlPanel.get()))];
        return cAnswer;
    case MODULE_PROTECTION:
        cAnswer.m_strText = cStaged.m_strText;
        return cAnswer;
    case MODULE_NOTES:
        cAnswer.m_strText = cStaged.m_strNotes;
        return cAnswer;
    case MODULE_FILE_VERSION:
        cAnswer.m_strText = CXPString("File version:  " + std::to_string(cStaged.m_ulNumber2));
        return cAnswer;
    case MODULE_SYSTEM_VIEW_ICON:
        cAnswer.m_lValueKind = VALUE_FLAG;
        cAnswer.m_lValue = cLive.m_ucFlag != 0 ? 1 : 0;
        return cAnswer;
    case MODULE_CHANNEL_COUNT:
        cAnswer.m_lValueKind = VALUE_MULTIPLE;
        cAnswer.m_lValue = static_cast<int32_t>(cLive.m_ulNumChannels);
        return cAnswer;
    default:
        return CControlMessage();
    }
}

// True means the parameter is one of the commands handled here, even if a bad index made it do
// nothing; false lets the caller look elsewhere.
bool CWuxDevice::bRunModuleCommand(const CControlMessage& cMessage, bool bUser)
{
    const int32_t lIndex = cMessage.m_lIndex;
    const bool bSlot = lIndex >= 0 && lIndex < static_cast<int32_t>(NUM_MODULE_SLOTS);
    switch (cMessage.m_lParameter)
    {
    case COMMAND_SEND_MODULE:
        if (bSlot)
            vQueueUserMessage(pcBuildModuleInfoMessage(static_cast<uint32_t>(lIndex), 0), bUser);
        return true;
    case COMMAND_SEND_CHANNEL:
        // This command's index is a channel, not a module slot, hence the different bound.
        if (lIndex >= 0 && lIndex < static_cast<int32_t>(MAX_CHANNELS))
            vQueueUserMessage(pcBuildChannelDataMessage(static_cast<uint32_t>(lIndex), 0), bUser);
        return true;
    case COMMAND_SEND_MODULE_SOURCES:
        if (bSlot)
            vQueueUserMessage(pcBuildModuleSourcesMessage(static_cast<uint32_t>(lIndex), 0), bUser);
        return true;
    case COMMAND_OPEN_MODULE_FILE:
        vRunAfterReleaseAs(*this, [](CWuxDevice& cDevice) { cDevice.vChooseModuleFile(); });
        return true;
    case COMMAND_EXPORT:
        vRunAfterReleaseAs(*this, [](CWuxDevice& cDevice) { cDevice.vExportSelectedModule(); });
        return true;
    case COMMAND_EXPORT_OR_EDIT:
        // Without Shift the command exports; with Shift it fills the output list and opens the
        // editor on the channel already selected.
        if (!bIsShiftKeyDown())
        {
            vRunAfterReleaseAs(*this, [](CWuxDevice& cDevice) { cDevice.vExportSelectedModule(); });
            return true;
        }
        vRunWithPanel(
            [](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
            {
                cPanel.vFillPage45ModuleOutputList(
                    vecChannelNames(cDevice.m_acModules[cPanel.ulGetSelectedModule() % NUM_MODULE_SLOTS]));
                cDevice.vShowModuleEditor(cPanel, cPanel.ulGetSelectedChannel());
            });
        return true;
    case COMMAND_EDITOR_OUTPUT:
    {
        const int32_t lOutput = cMessage.m_lValue;
        if (lOutput < 0 || lOutput >= static_cast<int32_t>(WuxProcObjs::NUM_OUTPUTS))
            return true;
        vRunWithPanel(
            [lOutput](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
            {
                // Outputs follow the inputs in channel numbering, so output 0 is channel
                // NUM_INPUTS. The value is captured by copy because the message may be gone when
                // the lambda runs.
                const uint32_t ulChannel = WuxProcObjs::NUM_INPUTS + static_cast<uint32_t>(lOutput);
                cPanel.vSelectChannel(ulChannel);
                cDevice.vShowModuleEditor(cPanel, ulChannel);
            });
        return true;
    }
    case COMMAND_ALL_READ_ONLY:
    case COMMAND_ALL_LOCKED:
    case COMMAND_ALL_OPEN:
    {
        const int32_t lCommand = cMessage.m_lParameter;
        if (WuxOutputLimits* pcLimits = pcSelectedOutputLimits())
        {
            const uint32_t ulOutput =
                CPagedEditorPanel::ulSelectedChannelOf(m_pcControlPanel.get()) - WuxProcObjs::NUM_INPUTS;
            const LockPreset& cPreset = lCommand == COMMAND_ALL_READ_ONLY ? READ_ONLY_PRESET
                                        : lCommand == COMMAND_ALL_LOCKED  ? LOCKED_PRESET
                                                                          : OPEN_PRESET;
            // Read-only marks just the bands this output has, while locking and opening cover
            // every band of the array.
            vApplyLockPreset(*pcLimits, cPreset,
                             lCommand == COMMAND_ALL_READ_ONLY ? ulGetOutputEQBandCount(ulOutput)
                                                               : WuxOutputLimits::NUM_BANDS);
        }
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
        return true;
    }
    case COMMAND_CANCEL_MODULE_EDIT:
    {
        const uint32_t ulSlot = ulSelectedModule() % NUM_MODULE_SLOTS;
        // Only the selected slot's staged module is reset, but the limits copy is replaced for all
        // outputs, so pending limits edits on other outputs are lost too.
        m_acStagedModules[ulSlot] = m_acModules[ulSlot];
        m_acLimitsEditCopy = m_acOutputLimits;
        vRunAfterReleaseAs(*this,
                           [ulSlot](CWuxDevice& cDevice)
                           {
                               // Goes back to the module page by sending the page command through
                               // the core as if a control had been switched on, for the slot
                               // remembered when the cancel arrived.
                               CControlMessage cShow(CControlBinding(
                                   static_cast<int32_t>(cDevice.m_ulDeviceID), DEVICE_LEVEL_CHANNEL, 0,
                                   WuxCodes::COMMAND_SELECT_MODULE_PAGE, static_cast<int32_t>(ulSlot), 0));
                               cShow.m_lValueKind = VALUE_FLAG;
                               cShow.m_lValue = 1;
                               std::vector<CXPRect> vecRects;
                               cDevice.m_pcCore->vHandleControlMessage(cShow, vecRects, nullptr, false, false, true);
                           });
        return true;
    }
    default:
        return false;
    }
}

// Selects band 0, or -1 when the channel has no bands, before the page changes and redraws, so the
// editor does not start with a band left from another channel.
void CWuxDevice::vShowModuleEditor(CWuxControlPanel& cPanel, uint32_t ulChannel)
{
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    // The subtraction is made only for outputs; for an input channel it would wrap around to a
    // huge unsigned number.
    const uint32_t ulBands =
        bInput ? ulGetInputEQBandCount(ulChannel) : ulGetOutputEQBandCount(ulChannel - WuxProcObjs::NUM_INPUTS);
    cPanel.vSelectEQBand(static_cast<int32_t>(ulChannel), ulBands == 0 ? -1 : 0);
    cPanel.vSetPage(CWuxControlPanel::PAGE_MODULE_EDITOR);
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, cPanel.ulGetPanelID(), 0);
}
