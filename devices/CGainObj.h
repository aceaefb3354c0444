#pragma once

#include "devices/CProcObj.h"

// A gain block's entry in the device's module limits.
struct GainLimitsEntry
{
    int32_t m_lMin;
    int32_t m_lMax;
    uint32_t m_ulLockWord;
};

// A channel or crosspoint gain: level, mute, polarity and a third switch, two further levels and a lock byte.
// The owner chooses the device block format: 1 is the 16-byte slot, 2 the 8-byte slot.
class CGainObj : public CTableProcObj<CGainObj>, public CLockByte, public CLimitsBound<GainLimitsEntry>
{
public:
    static constexpr uint32_t FORMAT_FULL = 1;
    static constexpr uint32_t FORMAT_SHORT = 2;
    static constexpr uint32_t FULL_BLOCK_BYTES = 16;
    static constexpr uint32_t SHORT_BLOCK_BYTES = 8;

    explicit CGainObj(uint32_t ulBlockFormat = FORMAT_FULL) : m_ulBlockFormat(ulBlockFormat) {}

    uint32_t ulGetBlockFormat() const { return m_ulBlockFormat; }

    CControlMessage cGetParameter(const CControlMessage& cQuery) const override;
    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    // The block format stays.
    void vSetDefaults() override { *this = CGainObj(m_ulBlockFormat); }
    bool bIsValid() const override;
    // The level within the limits entry's pair too, as an edit takes it.
    void vHoldToRanges() override;

    // Archive form, version 1: i32 level, i32 second level, i32 third level, byte flags, byte lock byte.
    void vSerialise(CXPArchive& cArchive);

protected:
    bool bStoreOwn(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;

private:
    Parameters<CGainObj> cParameters() const override;

    int32_t m_lLevel = 0;
    int32_t m_lLevel2 = 0;
    int32_t m_lLevel3 = 0;
    uint8_t m_ucFlags = 0;
    uint32_t m_ulBlockFormat;
};
