#pragma once

#include "devices/CFilterObj.h"

// A dynamic EQ band's entry in the device's module limits.
struct BandLimitsEntry
{
    int32_t m_lMinGain;
    int32_t m_lMaxGain;
    uint32_t m_ulMinQ;
    uint32_t m_ulMaxQ;
    uint32_t m_ulMinFrequency;
    uint32_t m_ulMaxFrequency;
    uint32_t m_ulLockWord;
};

// One EQ band of a channel whose bands are added and removed at run time: a filter that also records whether
// it is in use and its place among the channel's added bands. It has no lock byte of its own; its limits entry
// holds the lock word.
class CFilterDynObj : public CFilterObj
{
public:
    static constexpr int32_t BAND_NOT_ADDED = -1;
    static constexpr int32_t BAND_IN_USE = 0;
    static constexpr uint8_t NO_POSITION = 255;

    void vSetLockInfo(const BandLimitsEntry* pcEntry) { m_cBandLimits.vBind(pcEntry); }

    int32_t lGetBandStatus() const { return m_lBandStatus; }
    void vSetBandStatus(int32_t lStatus) { m_lBandStatus = lStatus; }
    // The position byte widened with its sign: no position reads as -1.
    int32_t ulGetBandPosition() const { return static_cast<int8_t>(m_ucBandPosition); }
    void vSetBandPosition(uint32_t ulPosition) { m_ucBandPosition = static_cast<uint8_t>(ulPosition); }
    bool bIsBandUnused() const { return m_ucBandPosition == NO_POSITION; }
    // No lock bit of the band is set.
    bool bIsUnlocked() const;
    // None of the band's bypass lock bits or its all-parameters bit is set.
    bool bIsTypeUnlocked() const;

    CControlMessage cGetParameter(const CControlMessage& cQuery) const override;
    // The 16-byte slot: u32 frequency, i32 gain, u32 Q, byte type, byte bypass, byte position, signed byte status.
    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    void vSetDefaults() override;
    // Gain, Q and frequency within the band limits entry's pairs too, as an edit takes them.
    void vHoldToRanges() override;
    // A band, so that a change tried on the copy follows the band's rules.
    std::unique_ptr<CProcObj> pcClone() const override { return std::make_unique<CFilterDynObj>(*this); }

    // Archive form, version 1: i32 gain, u32 frequency, u32 Q, u32 type, byte bypass, i32 status, byte
    // position; loading corrects the band as a filter's load does.
    void vSerialise(CXPArchive& cArchive) override;
    // The 8-byte crossover slot: u32 frequency, byte type, byte bypass, 2 reserved bytes.
    uint32_t ulReadXoverBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteXoverBlock(uint8_t* pchBlock, uint32_t ulLength) const override;

protected:
    // Every edit: the band stores none through the filter's table.
    bool bStoreOwn(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;

private:
    // A band limits entry bars a new gain, frequency or Q while any of these lock word bits is set.
    bool bIsBarredByEntry(uint32_t ulReadOnlyMask) const;

    int32_t m_lBandStatus = BAND_NOT_ADDED;
    uint8_t m_ucBandPosition = NO_POSITION;
    CLimitsLink<BandLimitsEntry> m_cBandLimits;
};
