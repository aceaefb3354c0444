#pragma once

#include "core/CControlMessage.h"
#include "devices/CCommsMessage.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class CXPArchive;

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

private:
    const T* m_pcEntry = nullptr;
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
    // bSend says; otherwise the record for the unit comes back only with bSend, and only where the block
    // has one.
    std::unique_ptr<CCommsMessage> pcSetParameter(const CControlMessage& cChange, bool bSend);
    // The current value of one parameter with its kind, or the empty answer for a code the block lacks.
    virtual CControlMessage cGetParameter(const CControlMessage& cQuery) const = 0;

    // Unpack or pack the block's slot of a settings section. Both answer the bytes used, and neither reads,
    // writes or changes anything when ulLength is shorter than the slot (they answer 0 then).
    virtual uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) = 0;
    virtual uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const = 0;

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
    // A copy of the same kind, to try a change on; null for a block that cannot be copied so.
    virtual std::unique_ptr<CProcObj> pcClone() const { return nullptr; }

protected:
    struct LockState
    {
        bool bEnabled = true;
        bool bLocked = false;
        bool bReadOnly = false;
    };
    // The three lock answers for one parameter; by default enabled, unlocked and writable.
    virtual LockState cGetLockState(const CControlMessage& cQuery) const;

    // The block's part of pcSetParameter once the whole-block request is ruled out.
    virtual std::unique_ptr<CCommsMessage> pcApplyChange(const CControlMessage& cChange, bool bSend) = 0;

    static std::unique_ptr<CCommsMessage> pcMakeBlockRequest(const CControlMessage& cChange);
    // A record to the unit on the change's channel and block that waits for its reply.
    static std::unique_ptr<CCommsMessage> pcMakeRecord(const CControlMessage& cChange, uint32_t ulMessageID,
                                                       const std::vector<uint8_t>& vecPayload,
                                                       uint32_t ulTimeout = RECORD_TIMEOUT_MS);
    // The answer to a query: its binding words with the parameter, the kind and the value, which travels in
    // value 2 for gains and in value 1 for every other kind.
    static CControlMessage cMakeAnswer(const CControlMessage& cQuery, int32_t lKind, int32_t lValue);
    // Tells the open panels the block's current value of another parameter touched by this change.
    void vRefreshPanels(const CControlMessage& cChange, int32_t lParameterCode) const;
    void vRefreshPanels(const CControlMessage& cChange, int32_t lParameterCode, int32_t lIndex) const;

    // Starts a record of the block's archive form: writes the version word when storing; when loading reads
    // it and answers true only for version 1 with ulFieldBytes still to read. A record cut short fails the
    // archive so that nothing behind it is read out of step.
    static bool bBeginArchiveRecord(CXPArchive& cArchive, uint32_t ulFieldBytes);

    static uint32_t ulValue(const CControlMessage& cChange) { return static_cast<uint32_t>(cChange.m_lValue); }
    static uint8_t ucValue(const CControlMessage& cChange) { return static_cast<uint8_t>(cChange.m_lValue); }
    static uint32_t ulIndex(const CControlMessage& cChange) { return static_cast<uint32_t>(cChange.m_lIndex); }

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

    // Blocks with a level offset hold their thresholds to the 52 dB below it.
    static int32_t lHoldThreshold(int32_t lThreshold, int32_t lOffset)
    {
        const int64_t llLowest = int64_t{lOffset} - THRESHOLD_SPAN;
        return static_cast<int32_t>(tHold<int64_t>(lThreshold, llLowest < INT32_MIN ? INT32_MIN : llLowest, lOffset));
    }
    static bool bIsThresholdWithinSpan(int32_t lThreshold, int32_t lOffset)
    {
        return lHoldThreshold(lThreshold, lOffset) == lThreshold;
    }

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
