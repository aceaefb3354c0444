#pragma once

#include "devices/CProcObj.h"

// A delay block's entry in the device's module limits.
struct DelayLimitsEntry
{
    uint32_t m_ulMin;
    uint32_t m_ulMax;
    uint32_t m_ulLockWord;
};

// A channel delay in microseconds, a second delay and a lock byte.
class CDelayObj : public CTableProcObj<CDelayObj>, public CLockByte, public CLimitsBound<DelayLimitsEntry>
{
public:
    static constexpr uint32_t BLOCK_BYTES = 12;

    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    // The delay within the limits entry's pair too, as an edit takes it.
    void vHoldToRanges() override;
    // Archive form, version 1: u32 delay, u32 second delay, byte lock byte.
    void vSerialise(CXPArchive& cArchive);

protected:
    bool bStoreOwn(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;

private:
    Parameters<CDelayObj> cParameters() const override;

    uint32_t m_ulDelay = 0;
    uint32_t m_ulDelay2 = 0;
};
