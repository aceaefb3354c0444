#pragma once

#include "devices/CProcObj.h"

#include <array>
#include <cstddef>
#include <utility>

// A crossover filter's entry in the device's module limits.
struct FilterLimitsEntry
{
    uint32_t m_ulMinFrequency;
    uint32_t m_ulMaxFrequency;
    uint32_t m_ulLockWord;
};

// What a filter type code allows: its gain, Q and frequency ranges.
struct FilterTypeRanges
{
    uint32_t ulFirstType;
    uint32_t ulLastType;
    int32_t lMinGain;
    int32_t lMaxGain;
    uint32_t ulMinQ;
    uint32_t ulMaxQ;
    uint32_t ulMinFrequency;
    uint32_t ulMaxFrequency;
};

// The kind of filter slot of a channel, which decides the types a filter there takes: an EQ band the EQ types
// (0-12), a crossover high-pass filter the high-pass types (100-111), a low-pass filter the low-pass types (200-211).
enum class EFilterSlot : uint8_t
{
    EQ_BAND,
    HIGH_PASS,
    LOW_PASS,
};

// The kind of slot a filter fills, set by the image that owns it. A new copy fills the same kind of slot; an
// assignment leaves the slot as it was, so that a band copied into a high-pass slot stays a high-pass filter.
class CFilterSlotKind
{
public:
    CFilterSlotKind() = default;
    explicit CFilterSlotKind(EFilterSlot eSlot) : m_eSlot(eSlot) {}
    CFilterSlotKind(const CFilterSlotKind&) = default;
    CFilterSlotKind& operator=(const CFilterSlotKind&) { return *this; }

    EFilterSlot eGet() const { return m_eSlot; }

private:
    EFilterSlot m_eSlot = EFilterSlot::EQ_BAND;
};

// One filter of a channel: a parametric or shelving EQ band (types 0-12) or a crossover high-pass (100-111) or
// low-pass (200-211) filter, as its slot takes them (an EQ band unless its owner says otherwise).
class CFilterObj : public CTableProcObj<CFilterObj>, public CLockByte, public CLimitsBound<FilterLimitsEntry>
{
public:
    static constexpr uint32_t BLOCK_BYTES = 16;
    static constexpr uint32_t XOVER_BLOCK_BYTES = 8;
    static constexpr uint32_t DEFAULT_FREQUENCY = 100000;
    static constexpr uint32_t DEFAULT_Q = 300;

    // The ranges of a type code; a code outside the table gets the ranges every unlisted type is held to.
    static const FilterTypeRanges& cGetTypeRanges(uint32_t ulType);
    static bool bIsKnownType(uint32_t ulType);
    static bool bIsCrossoverType(uint32_t ulType);

    CFilterObj() = default;
    // A crossover slot starts at its default type.
    explicit CFilterObj(EFilterSlot eSlot);

    EFilterSlot eGetSlot() const { return m_cSlot.eGet(); }

    bool bIsBellOrShelfType() const { return m_ulType < 3; }
    bool bIsTypeWithQ() const { return m_ulType < 11; }
    bool bIsEqType() const { return m_ulType < 13; }
    bool bIsHighPassType() const { return m_ulType >= 100 && m_ulType <= 111; }
    bool bIsLowPassType() const { return m_ulType >= 200 && m_ulType <= 211; }

    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    // The defaults, of the slot's default type: an EQ band's type 0, a crossover slot's own.
    void vSetDefaults() override;
    // Every known type is valid in any slot, so that files written with one in a slot of another kind still open.
    bool bIsValid() const override;
    // A type the slot does not take becomes the slot's default type (EQ band 0, high-pass 108, low-pass 208);
    // then gain, frequency and Q are held to the type's ranges, the frequency within a limits entry's pair too, and
    // the bypass to 0 or 1.
    void vHoldToRanges() override;

    virtual void vSetDefaultsAtFrequency(uint32_t ulFrequency);
    // The crossover defaults the families give their high-pass and low-pass filters.
    void vSetHighPassDefaults();
    void vSetLowPassDefaults();

    // Archive form, version 1: i32 gain, u32 frequency, u32 Q, u32 type, byte bypass, byte lock byte. Loading then
    // corrects the filter whatever the record held (vCorrectLoaded).
    virtual void vSerialise(CXPArchive& cArchive);
    // The 8-byte crossover slot: u32 frequency, byte type, byte bypass, byte lock byte, 1 reserved byte.
    virtual uint32_t ulReadXoverBlock(const uint8_t* pchBlock, uint32_t ulLength);
    virtual uint32_t ulWriteXoverBlock(uint8_t* pchBlock, uint32_t ulLength) const;

protected:
    bool bStoreOwn(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;

    // A type the slot takes, else the slot's default type: a type edit takes the slot's type rules with it.
    uint32_t ulTypeForSlot(uint32_t ulType) const;
    // The type rules applied after each store.
    void vStoreGain(int32_t lGain);
    void vStoreFrequency(uint32_t ulFrequency);
    void vStoreQ(uint32_t ulQ);
    void vStoreType(const CControlMessage& cChange, uint32_t ulType);
    // What a load makes of the fields read: a known type of another kind of slot becomes the slot's default, as on
    // every path, with the gain held to it; Q is held to the type's range, then the frequency: a high shelf's
    // raised to its lowest, a low shelf's capped at its highest, any other type's held to its range. An unknown type
    // and the gain otherwise stay for the reader's validity test.
    void vCorrectLoaded();
    // The frequency word of a record: frequencies of 10 Hz and below go out as 0.
    uint32_t ulRecordFrequency() const;

    int32_t m_lGain = 0;
    uint32_t m_ulFrequency = DEFAULT_FREQUENCY;
    uint32_t m_ulQ = DEFAULT_Q;
    uint32_t m_ulType = 0;
    uint8_t m_ucBypass = 0;

private:
    Parameters<CFilterObj> cParameters() const override;
    // A type the slot does not take becomes its default; true when it did.
    bool bHoldTypeToSlot();

    CFilterSlotKind m_cSlot;
};

// N filters of one kind of slot, as an image's row of crossover filters.
template <std::size_t N> std::array<CFilterObj, N> acFilterSlots(EFilterSlot eSlot)
{
    return [eSlot]<std::size_t... I>(std::index_sequence<I...>)
    {
        return std::array<CFilterObj, N>{((void)I, CFilterObj(eSlot))...};
    }
    (std::make_index_sequence<N>());
}
