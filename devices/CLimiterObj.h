#pragma once

#include "devices/CProcObj.h"
#include "devices/LimiterRanges.h"

// An output limiter with a clip stage. Release times are multiples; in auto mode the unit sets the times
// itself. The threshold is held with the level offset added; the unit gets it without.
class CLimiterObj : public COffsetProcObj<CLimiterObj>, public CLockByte
{
public:
    static constexpr uint32_t BLOCK_BYTES = 28;

    // The attack in microseconds that auto mode takes for a high-pass frequency in 1/100 Hz.
    static uint32_t ulAttackForFrequency(uint32_t ulFrequency);

    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    // Archive form, version 1: threshold, attack, release, clip threshold, clip release, auto as six i32,
    // then the lock byte. Loading then puts a stray release or clip stage value back to its default and holds the
    // threshold to the 52 dB below the offset.
    void vSerialise(CXPArchive& cArchive);

protected:
    bool bStoreOwn(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;
    int64_t llThresholdFloor() const override { return LimiterRanges::THRESHOLD_MIN; }

private:
    Parameters<CLimiterObj> cParameters() const override;

    int32_t m_lThreshold = 0;
    uint32_t m_ulAttack = 45000;
    uint32_t m_ulRelease = 16;
    int32_t m_lClipThreshold = 400;
    uint32_t m_ulClipRelease = 16;
    uint32_t m_ulAuto = 1;
};
