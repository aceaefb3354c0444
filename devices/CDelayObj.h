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
class CDelayObj : public CProcObj
{
public:
    static constexpr uint32_t BLOCK_BYTES = 12;

    void vSetLockInfo(const DelayLimitsEntry* pcEntry) { m_cLimits.vBind(pcEntry); }

    // The lock byte a locked preset sets; settings images test it and clear it with every other lock.
    uint8_t ucGetLockByte() const { return m_ucLockByte; }
    void vClearLockByte() { m_ucLockByte = 0; }
    void vSetLockByte(uint8_t ucLockByte) { m_ucLockByte = ucLockByte; }

    CControlMessage cGetParameter(const CControlMessage& cQuery) const override;
    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    void vSetDefaults() override;
    bool bIsValid() const override;
    void vHoldToRanges() override;
    std::unique_ptr<CProcObj> pcClone() const override { return std::make_unique<CDelayObj>(*this); }

    // Archive form, version 1: u32 delay, u32 second delay, byte lock byte.
    void vSerialise(CXPArchive& cArchive);

protected:
    std::unique_ptr<CCommsMessage> pcApplyChange(const CControlMessage& cChange, bool bSend) override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;

private:
    uint32_t m_ulDelay = 0;
    uint32_t m_ulDelay2 = 0;
    uint8_t m_ucLockByte = 0;
    CLimitsLink<DelayLimitsEntry> m_cLimits;
};
