#pragma once

#include "core/CControlMessage.h"
#include "core/CXPArchive.h"
#include "devices/CCommsMessage.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

// A block's pointer to its entry in the device's module limits. The entry belongs to the device; a copied
// block never takes over the source's entry: a copy starts unbound and an assignment keeps its own.
template <typename T> class CLimitsLink
{
public:
    CLimitsLink() = default;
    CLimitsLink(const CLimitsLink&) {}
    CLimitsLink& operator=(const CLimitsLink&) { return *this; }

    void vBind(const T* pcEntry) { m_pcEntry = pcEntry; }
    const T* pcGet() const { return m_pcEntry; }
    // A value held to the entry's pair {pMin, pMax}; as it is while no entry is bound. A reversed pair from a
    // corrupt entry does not assert: the lower bound wins.
    template <typename V> V tHold(V tValue, V T::*pMin, V T::*pMax) const
    {
        if (m_pcEntry == nullptr)
            return tValue;
        return std::max(std::min(tValue, m_pcEntry->*pMax), m_pcEntry->*pMin);
    }

private:
    const T* m_pcEntry = nullptr;
};

// One parameter's lock bits: the locked and read-only bits of a limits entry's lock word, and the bits of the
// block's lock byte that lock it.
struct BlockLockMasks
{
    uint32_t ulLocked;
    uint32_t ulReadOnly;
    uint8_t ucLockByte = 0;
};

// One processing block of a device channel. It keeps its values in device units, applies edits with its
// clamps, builds the channel record that carries an edit to the unit, answers value and lock queries, packs
// and unpacks its slot of a settings section and stores itself in archives.
class CProcObj
{
public:
    // Parameter code that asks the unit for the whole block.
    static constexpr int32_t PARAMETER_WHOLE_BLOCK = -1;
    static constexpr uint32_t RECORD_TIMEOUT_MS = 30;
    // Message id of the record that carries an edit of a single-record block to the unit.
    static constexpr uint32_t BLOCK_RECORD_ID = 0;
    static constexpr uint32_t ARCHIVE_RECORD_VERSION = 1;
    static constexpr int32_t THRESHOLD_SPAN = 5200;

    // Told of every value a block changes besides the one an edit addressed, so that open panels can redraw
    // it. The core installs it before any device runs and removes it when it goes; without one nobody is told.
    using PanelRefresh = std::function<void(const CControlMessage&)>;
    static void vSetPanelRefresh(PanelRefresh fnRefresh);

    CProcObj() = default;
    CProcObj(const CProcObj&) = default;
    CProcObj& operator=(const CProcObj&) = default;
    virtual ~CProcObj() = default;

    // Applies one change. Parameter code -1 changes nothing and answers the whole-block request whatever
    // bSend says. Any other change is applied by the block's own rules, then every field is held to its range
    // (vHoldToRanges), whoever made the change, so that the block stays valid; the record for the unit comes back
    // only with bSend, and only where the block has one, carrying the held values.
    std::unique_ptr<CCommsMessage> pcSetParameter(const CControlMessage& cChange, bool bSend);
    // The current value of one parameter with its kind, or the empty answer for a code the block lacks.
    virtual CControlMessage cGetParameter(const CControlMessage& cQuery) const = 0;

    // Unpack or pack the block's slot of a settings section. Both answer the bytes used, and neither reads,
    // writes or changes anything when ulLength is shorter than the slot (they answer 0 then).
    virtual uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) = 0;
    virtual uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const = 0;
    // The slot as the block packs it, with room for any block's: two blocks, or two states of one, that pack alike.
    struct CSlotBytes
    {
        std::array<uint8_t, 256> achBytes{};
        uint32_t ulUsed = 0;
        bool operator==(const CSlotBytes&) const = default;
    };
    CSlotBytes cSlotBytes() const
    {
        CSlotBytes cSlot;
        cSlot.ulUsed = ulWriteBlock(cSlot.achBytes.data(), static_cast<uint32_t>(cSlot.achBytes.size()));
        return cSlot;
    }

    // Every value to its default; limits entries and level offsets stay.
    virtual void vSetDefaults() = 0;

    // Whether a control may edit the parameter, shows a lock, or may not change the value.
    bool bIsParameterEnabled(const CControlMessage& cQuery) const { return cGetLockState(cQuery).bEnabled; }
    bool bIsParameterLocked(const CControlMessage& cQuery) const { return cGetLockState(cQuery).bLocked; }
    bool bIsParameterReadOnly(const CControlMessage& cQuery) const { return cGetLockState(cQuery).bReadOnly; }
    // Every value lies in its legal range.
    virtual bool bIsValid() const;
    // Brings every value into its legal range, as values read from a unit must be before they are kept; a block
    // without ranges changes nothing.
    virtual void vHoldToRanges() {}
    // A copy of the same kind, bound to the same limits entry, to try a change on; null for a block that cannot be
    // copied so.
    virtual std::unique_ptr<CProcObj> pcClone() const { return nullptr; }
    // The level offset of the threshold that parameter lParameter edits; none where it edits no threshold.
    virtual std::optional<int32_t> oGetLevelOffset(int32_t) const { return std::nullopt; }

    // Another block's change as this block takes it: a threshold carries the level cFrom's unit now gets, re-based
    // onto this block's level offset; any other change comes as it is.
    CControlMessage cRebasedFrom(const CControlMessage& cChange, const CProcObj& cFrom) const;
    // A threshold held under lFromOffset as another block's threshold under lToOffset: the level the unit gets
    // stays, beyond the 32-bit range only as far as its end.
    static int32_t lRebaseThreshold(int32_t lThreshold, int32_t lFromOffset, int32_t lToOffset)
    {
        const int64_t llRebased = int64_t{lThreshold} - lFromOffset + lToOffset;
        return static_cast<int32_t>(std::clamp<int64_t>(llRebased, INT32_MIN, INT32_MAX));
    }

protected:
    struct LockState
    {
        bool bEnabled = true;
        bool bLocked = false;
        bool bReadOnly = false;
    };
    // The three lock answers for one parameter; by default enabled, unlocked and writable.
    virtual LockState cGetLockState(const CControlMessage& cQuery) const;
    // A parameter's lock answers: a bound limits entry's lock word decides, and without one the lock byte.
    template <typename TEntry>
    static LockState cLockStateOf(const TEntry* pcEntry, uint8_t ucLockByte, const BlockLockMasks& cMasks)
    {
        if (pcEntry != nullptr)
        {
            const bool bBarred = (pcEntry->m_ulLockWord & cMasks.ulReadOnly) != 0;
            return {
                .bEnabled = !bBarred, .bLocked = (pcEntry->m_ulLockWord & cMasks.ulLocked) != 0, .bReadOnly = bBarred};
        }
        const bool bLocked = (ucLockByte & cMasks.ucLockByte) != 0;
        return {.bEnabled = !bLocked, .bLocked = bLocked, .bReadOnly = bLocked};
    }

    // The block's own part of pcSetParameter once the whole-block request is ruled out: the change applied by its
    // rules, before the hold.
    virtual void vApplyChange(const CControlMessage& cChange) = 0;
    // The record that carries the block to the unit after an edit; null where none goes.
    virtual std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const = 0;

    static std::unique_ptr<CCommsMessage> pcMakeBlockRequest(const CControlMessage& cChange);
    // A record to the unit on the change's channel and block that waits for its reply, addressing the change's index
    // and sub-index.
    static std::unique_ptr<CCommsMessage> pcMakeRecord(const CControlMessage& cChange, uint32_t ulMessageID,
                                                       const std::vector<uint8_t>& vecPayload,
                                                       uint32_t ulTimeout = RECORD_TIMEOUT_MS);
    // The answer to a query: its binding words with the parameter, the kind and the value, which travels in
    // value 2 for gains and in value 1 for every other kind.
    static CControlMessage cMakeAnswer(const CControlMessage& cQuery, int32_t lKind, int32_t lValue);
    // Tells the open panels the block's value of another parameter touched by this change, as it stands once the
    // change is held.
    void vRefreshPanels(const CControlMessage& cChange, int32_t lParameterCode) const;
    void vRefreshPanels(const CControlMessage& cChange, int32_t lParameterCode, int32_t lIndex) const;

    // Starts a record of the block's archive form: writes the version word when storing; when loading reads
    // it and answers true only for version 1 with ulFieldBytes still to read. A record cut short fails the
    // archive so that nothing behind it is read out of step.
    static bool bBeginArchiveRecord(CXPArchive& cArchive, uint32_t ulFieldBytes);
    // The whole record: the version word, then the fields in order; false when nothing was read.
    template <typename... T> static bool bSerialiseRecord(CXPArchive& cArchive, T&... tFields)
    {
        if (!bBeginArchiveRecord(cArchive, (sizeof(T) + ... + 0)))
            return false;
        (cArchive.bSerialise(tFields), ...);
        return true;
    }

    // The block's slot of a settings section, its fields laid end to end from its first byte: the slot's bytes, or
    // 0 with nothing read or written when ulLength is shorter.
    template <typename... T>
    static uint32_t ulReadSlot(const uint8_t* pchBlock, uint32_t ulLength, uint32_t ulSlotBytes, T&... tFields)
    {
        if (pchBlock == nullptr || ulLength < ulSlotBytes)
            return 0;
        vGet(pchBlock, tFields...);
        return ulSlotBytes;
    }
    template <typename... T>
    static uint32_t ulWriteSlot(uint8_t* pchBlock, uint32_t ulLength, uint32_t ulSlotBytes, const T&... tFields)
    {
        if (pchBlock == nullptr || ulLength < ulSlotBytes)
            return 0;
        vPut(pchBlock, tFields...);
        return ulSlotBytes;
    }

    // How a row of a block's parameter table is ranged: not at all; checked by bIsValid and held by vHoldToRanges
    // (so at every edit too); or as a threshold, by the block's level offset (COffsetProcObj).
    enum class ERange : uint8_t
    {
        NONE,
        HELD,
        THRESHOLD,
    };
    // One plain parameter of a block: its code, the kind a query answers with (0: not readable), the member
    // that holds it and its legal range. A gain's edit comes in value 2, every other kind's in value 1; a flag
    // answers 0 or 1.
    template <typename TBlock> struct Parameter
    {
        int32_t lCode;
        int32_t lKind;
        std::variant<int32_t TBlock::*, uint32_t TBlock::*, uint8_t TBlock::*> pField;
        ERange eRange = ERange::NONE;
        int64_t llMin = 0;
        int64_t llMax = 0;
    };
    template <typename TBlock> using Parameters = std::span<const Parameter<TBlock>>;

    // The table's answer to a query: the empty answer where no readable row has its code.
    template <typename TBlock>
    static CControlMessage cAnswerFrom(Parameters<TBlock> cTable, const TBlock& cBlock, const CControlMessage& cQuery)
    {
        for (const Parameter<TBlock>& cRow : cTable)
        {
            if (cRow.lCode != cQuery.m_lParameter || cRow.lKind == 0)
                continue;
            const int64_t llValue =
                std::visit([&cBlock](auto pField) { return static_cast<int64_t>(cBlock.*pField); }, cRow.pField);
            return cMakeAnswer(cQuery, cRow.lKind,
                               cRow.lKind == VALUE_FLAG ? (llValue != 0 ? 1 : 0) : static_cast<int32_t>(llValue));
        }
        return {};
    }
    // Stores an edit in the row with its code as it comes; false without one.
    template <typename TBlock>
    static bool bStoreIn(Parameters<TBlock> cTable, TBlock& cBlock, const CControlMessage& cChange)
    {
        for (const Parameter<TBlock>& cRow : cTable)
        {
            if (cRow.lCode != cChange.m_lParameter)
                continue;
            const int32_t lWord = cRow.lKind == VALUE_GAIN ? cChange.m_lValue2 : cChange.m_lValue;
            std::visit(
                [&cBlock, lWord](auto pField)
                {
                    using T = std::remove_reference_t<decltype(cBlock.*pField)>;
                    cBlock.*pField = static_cast<T>(lWord);
                },
                cRow.pField);
            return true;
        }
        return false;
    }
    template <typename TBlock> static bool bHasOwnRange(const Parameter<TBlock>& cRow)
    {
        return cRow.eRange == ERange::HELD;
    }
    // Every ranged row lies in its range.
    template <typename TBlock> static bool bRowsWithinRanges(Parameters<TBlock> cTable, const TBlock& cBlock)
    {
        for (const Parameter<TBlock>& cRow : cTable)
        {
            const bool bWithinRow =
                !bHasOwnRange(cRow) ||
                std::visit(
                    [&cBlock, &cRow](auto pField)
                    {
                        using T = std::remove_cvref_t<decltype(cBlock.*pField)>;
                        return bWithin(cBlock.*pField, static_cast<T>(cRow.llMin), static_cast<T>(cRow.llMax));
                    },
                    cRow.pField);
            if (!bWithinRow)
                return false;
        }
        return true;
    }
    // Brings every ranged row into its range.
    template <typename TBlock> static void vHoldRowsToRanges(Parameters<TBlock> cTable, TBlock& cBlock)
    {
        for (const Parameter<TBlock>& cRow : cTable)
            if (bHasOwnRange(cRow))
                std::visit(
                    [&cBlock, &cRow](auto pField)
                    {
                        using T = std::remove_reference_t<decltype(cBlock.*pField)>;
                        cBlock.*pField = tHold(cBlock.*pField, static_cast<T>(cRow.llMin), static_cast<T>(cRow.llMax));
                    },
                    cRow.pField);
    }

    static uint32_t ulValue(const CControlMessage& cChange) { return static_cast<uint32_t>(cChange.m_lValue); }
    static uint8_t ucValue(const CControlMessage& cChange) { return static_cast<uint8_t>(cChange.m_lValue); }
    static uint32_t ulIndex(const CControlMessage& cChange) { return static_cast<uint32_t>(cChange.m_lIndex); }
    // The id of the record that carries an edit to a unit which takes each parameter's edit by its code.
    static uint32_t ulRecordIdOf(const CControlMessage& cChange) { return static_cast<uint32_t>(cChange.m_lParameter); }

    // Clamps that never assert on a reversed range from a corrupt limits entry: the lower bound wins.
    template <typename T> static T tHold(T tValue, T tMin, T tMax)
    {
        if (tValue > tMax)
            tValue = tMax;
        if (tValue < tMin)
            tValue = tMin;
        return tValue;
    }
    template <typename T> static bool bWithin(T tValue, T tMin, T tMax) { return tValue >= tMin && tValue <= tMax; }

    // Thresholds travel without the level offset; the arithmetic wraps like the unit's own words, so that a
    // block read from the unit writes back the same bytes.
    static int32_t lAddWrapping(int32_t lA, int32_t lB)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(lA) + static_cast<uint32_t>(lB));
    }
    static int32_t lSubtractWrapping(int32_t lA, int32_t lB)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(lA) - static_cast<uint32_t>(lB));
    }

    // Raw little-endian fields laid end to end.
    template <typename... T> static std::vector<uint8_t> vecPack(const T&... tValues)
    {
        std::vector<uint8_t> vecBytes((sizeof(T) + ... + 0));
        vPut(vecBytes.data(), tValues...);
        return vecBytes;
    }
    template <typename... T> static void vPut(uint8_t* pchOut, const T&... tValues)
    {
        static_assert((std::is_trivially_copyable_v<T> && ...));
        ((std::memcpy(pchOut, &tValues, sizeof(T)), pchOut += sizeof(T)), ...);
    }
    template <typename... T> static void vGet(const uint8_t* pchIn, T&... tValues)
    {
        static_assert((std::is_trivially_copyable_v<T> && ...));
        ((std::memcpy(&tValues, pchIn, sizeof(T)), pchIn += sizeof(T)), ...);
    }
};

// The lock byte a locked preset sets on a block; settings images test it and clear it with every other lock.
class CLockByte
{
public:
    uint8_t ucGetLockByte() const { return m_ucLockByte; }
    void vClearLockByte() { m_ucLockByte = 0; }
    void vSetLockByte(uint8_t ucLockByte) { m_ucLockByte = ucLockByte; }

protected:
    uint8_t m_ucLockByte = 0;
};

// A block bound by its owner to its entry in the device's module limits, whose lock word then decides its locks.
template <typename TEntry> class CLimitsBound
{
public:
    void vSetLockInfo(const TEntry* pcEntry) { m_cLimits.vBind(pcEntry); }
    const TEntry* pcGetLockInfo() const { return m_cLimits.pcGet(); }

protected:
    CLimitsLink<TEntry> m_cLimits;
};

// A block whose plain parameters stand in one table (cParameters): queries, range checks and holds, copies and
// resets go through it. An edit goes to its row unless the block stores it itself (bStoreOwn); the block builds
// the record that carries it to the unit (pcMakeEditRecord). A block overrides what its table cannot say.
template <typename TBlock> class CTableProcObj : public CProcObj
{
public:
    CControlMessage cGetParameter(const CControlMessage& cQuery) const override
    {
        return cAnswerFrom(cParameters(), cSelf(), cQuery);
    }
    bool bIsValid() const override { return bRowsWithinRanges(cParameters(), cSelf()); }
    void vHoldToRanges() override { vHoldRowsToRanges(cParameters(), cSelf()); }
    // The defaults are the member initialisers; a limits entry stays.
    void vSetDefaults() override { cSelf() = TBlock(); }
    std::unique_ptr<CProcObj> pcClone() const override
    {
        auto pcCopy = std::make_unique<TBlock>(cSelf());
        // A copy drops the binding; a trial must be held as the block itself is.
        if constexpr (requires { cSelf().pcGetLockInfo(); })
            pcCopy->vSetLockInfo(cSelf().pcGetLockInfo());
        return pcCopy;
    }

protected:
    virtual Parameters<TBlock> cParameters() const = 0;
    // An edit the table does not store as it stands: true once the block has stored it.
    virtual bool bStoreOwn(const CControlMessage&) { return false; }

    void vApplyChange(const CControlMessage& cChange) override
    {
        if (!bStoreOwn(cChange))
            bStoreIn(cParameters(), cSelf(), cChange);
    }

    TBlock& cSelf() { return static_cast<TBlock&>(*this); }
    const TBlock& cSelf() const { return static_cast<const TBlock&>(*this); }
};

// A table block whose thresholds (its THRESHOLD rows) are held with the device's level offset added; the unit gets
// them without. They lie between a floor, by default the 52 dB below the offset, and the offset, wherever they come
// from: an edit, a unit or another block. An archive load holds them to the 52 dB below the offset, whatever the
// block's floor.
template <typename TBlock> class COffsetProcObj : public CTableProcObj<TBlock>
{
    using Base = CTableProcObj<TBlock>;

public:
    // Stores the offset in place of the old one and adds it to the thresholds.
    void vApplyLevelOffset(int32_t lOffset)
    {
        m_lLevelOffset = lOffset;
        vForEachThreshold(this->cSelf(),
                          [lOffset](int32_t& lThreshold) { lThreshold = CProcObj::lAddWrapping(lThreshold, lOffset); });
    }
    // Takes the values of a block that may sit under another level offset (another model's or family's): each
    // threshold keeps the level the unit gets, re-based onto this block's own offset, which stays, and held to
    // this block's range.
    void vTakeRebased(const TBlock& cOther)
    {
        const int32_t lOffset = m_lLevelOffset;
        const int32_t lOtherOffset = static_cast<const COffsetProcObj&>(cOther).m_lLevelOffset;
        this->cSelf() = cOther;
        m_lLevelOffset = lOffset;
        vForEachThreshold(this->cSelf(), [lOffset, lOtherOffset](int32_t& lThreshold)
                          { lThreshold = CProcObj::lRebaseThreshold(lThreshold, lOtherOffset, lOffset); });
        vHoldThresholds();
    }
    // The level offset stays.
    void vSetDefaults() override
    {
        const int32_t lLevelOffset = m_lLevelOffset;
        Base::vSetDefaults();
        m_lLevelOffset = lLevelOffset;
    }
    bool bIsValid() const override
    {
        bool bWithin = true;
        vForEachThreshold(this->cSelf(), [this, &bWithin](const int32_t& lThreshold)
                          { bWithin = bWithin && CProcObj::bWithin<int64_t>(lThreshold, llFloor(), m_lLevelOffset); });
        return bWithin && Base::bIsValid();
    }
    void vHoldToRanges() override
    {
        vHoldThresholds();
        Base::vHoldToRanges();
    }
    std::optional<int32_t> oGetLevelOffset(int32_t lParameter) const override
    {
        for (const CProcObj::Parameter<TBlock>& cRow : this->cParameters())
            if (cRow.eRange == CProcObj::ERange::THRESHOLD && cRow.lCode == lParameter)
                return m_lLevelOffset;
        return std::nullopt;
    }

protected:
    // The lowest threshold the block takes.
    virtual int64_t llThresholdFloor() const { return int64_t{m_lLevelOffset} - CProcObj::THRESHOLD_SPAN; }

    // A threshold as the unit gets it, and a word from the unit as the block holds it.
    int32_t lToUnit(int32_t lThreshold) const { return CProcObj::lSubtractWrapping(lThreshold, m_lLevelOffset); }
    int32_t lFromUnit(int32_t lDeviceThreshold) const
    {
        return CProcObj::lAddWrapping(lDeviceThreshold, m_lLevelOffset);
    }
    // What an archive load makes of the thresholds it read.
    void vHoldLoadedThresholds()
    {
        const int64_t llLowest = std::max<int64_t>(int64_t{m_lLevelOffset} - CProcObj::THRESHOLD_SPAN, INT32_MIN);
        vForEachThreshold(
            this->cSelf(), [this, llLowest](int32_t& lThreshold)
            { lThreshold = static_cast<int32_t>(CProcObj::tHold<int64_t>(lThreshold, llLowest, m_lLevelOffset)); });
    }

    int32_t m_lLevelOffset = 0;

private:
    int64_t llFloor() const { return std::max<int64_t>(llThresholdFloor(), INT32_MIN); }
    void vHoldThresholds()
    {
        vForEachThreshold(
            this->cSelf(), [this](int32_t& lThreshold)
            { lThreshold = static_cast<int32_t>(CProcObj::tHold<int64_t>(lThreshold, llFloor(), m_lLevelOffset)); });
    }
    // fn on each threshold member of the block (a TBlock, const or not).
    template <typename TSelf, typename F> static void vForEachThreshold(TSelf& cBlock, const F& fn)
    {
        for (const CProcObj::Parameter<TBlock>& cRow : static_cast<const COffsetProcObj&>(cBlock).cParameters())
            if (cRow.eRange == CProcObj::ERange::THRESHOLD)
                fn(cBlock.*std::get<int32_t TBlock::*>(cRow.pField));
    }
};
