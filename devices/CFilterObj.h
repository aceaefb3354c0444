#pragma once

#include "devices/CProcObj.h"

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

// One filter of a channel: a parametric or shelving EQ band (types 0-12) or a crossover high-pass (100-111) or
// low-pass (200-211) filter.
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

    bool bIsBellOrShelfType() const { return m_ulType < 3; }
    bool bIsTypeWithQ() const { return m_ulType < 11; }
    bool bIsEqType() const { return m_ulType < 13; }
    bool bIsHighPassType() const { return m_ulType >= 100 && m_ulType <= 111; }
    bool bIsLowPassType() const { return m_ulType >= 200 && m_ulType <= 211; }

    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    bool bIsValid() const override;
    void vHoldToRanges() override;

    virtual void vSetDefaultsAtFrequency(uint32_t ulFrequency);
    // The crossover defaults the families give their high-pass and low-pass filters.
    void vSetHighPassDefaults();
    void vSetLowPassDefaults();

    // Archive form, version 1: i32 gain, u32 frequency, u32 Q, u32 type, byte bypass, byte lock byte. Loading
    // then pulls Q and frequency into the type's ranges, whatever the record held.
    virtual void vSerialise(CXPArchive& cArchive);
    // The 8-byte crossover slot: u32 frequency, byte type, byte bypass, byte lock byte, 1 reserved byte.
    virtual uint32_t ulReadXoverBlock(const uint8_t* pchBlock, uint32_t ulLength);
    virtual uint32_t ulWriteXoverBlock(uint8_t* pchBlock, uint32_t ulLength) const;

protected:
    bool bStoreOwn(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;

    // The type rules applied after each store.
    void vStoreGain(int32_t lGain);
    void vStoreFrequency(uint32_t ulFrequency);
    void vStoreQ(uint32_t ulQ);
    void vStoreType(const CControlMessage& cChange, uint32_t ulType);
    void vCorrectAfterLoad();
    // The frequency word of a record: frequencies of 10 Hz and below go out as 0.
    uint32_t ulRecordFrequency() const;

    int32_t m_lGain = 0;
    uint32_t m_ulFrequency = DEFAULT_FREQUENCY;
    uint32_t m_ulQ = DEFAULT_Q;
    uint32_t m_ulType = 0;
    uint8_t m_ucBypass = 0;

private:
    Parameters<CFilterObj> cParameters() const override;
};
