#pragma once

#include "devices/CProcObj.h"

// An output limiter with a clip stage. Release times are multiples; in auto mode the unit sets the times
// itself. The threshold is held with the level offset added; the unit gets it without.
class CLimiterObj : public CProcObj
{
public:
    static constexpr uint32_t BLOCK_BYTES = 28;

    // The attack in microseconds that auto mode takes for a high-pass frequency in 1/100 Hz.
    static uint32_t ulAttackForFrequency(uint32_t ulFrequency);

    // Stores the offset in place of the old one and adds it to the threshold.
    void vApplyLevelOffset(int32_t lOffset);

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
    std::unique_ptr<CProcObj> pcClone() const override { return std::make_unique<CLimiterObj>(*this); }

    // Archive form, version 1: threshold, attack, release, clip threshold, clip release, auto as six i32,
    // then the lock byte. Loading then puts stray clip and release values back to their defaults and holds
    // the threshold to the 52 dB below the offset.
    void vSerialise(CXPArchive& cArchive);

protected:
    std::unique_ptr<CCommsMessage> pcApplyChange(const CControlMessage& cChange, bool bSend) override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;

private:
    int32_t m_lThreshold = 0;
    uint32_t m_ulAttack = 45000;
    uint32_t m_ulRelease = 16;
    int32_t m_lClipThreshold = 400;
    uint32_t m_ulClipRelease = 16;
    uint32_t m_ulAuto = 1;
    uint8_t m_ucLockByte = 0;
    int32_t m_lLevelOffset = 0;
};
