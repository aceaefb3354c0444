#pragma once

#include "devices/CProcObj.h"
#include "devices/LimiterRanges.h"

// A dual-band limiter's entry in the device's module limits.
struct DBLimiterLimitsEntry
{
    int32_t m_lMinSecondThreshold;
    int32_t m_lMaxSecondThreshold;
    int32_t m_lMinFirstThreshold;
    int32_t m_lMaxFirstThreshold;
    uint32_t m_ulLockWord;
};

// A dual-band output limiter: the first limiter and clip stage work alone in single-band mode; in dual-band
// mode a second one works beside it above the crossover frequency. Thresholds are held with the level offset
// added; the unit gets them without. Its owner binds it to a limits entry, whose lock word decides the lock
// tests; until then nothing is locked and nothing clamped.
class CDBLimiterObj : public COffsetProcObj<CDBLimiterObj>, public CLimitsBound<DBLimiterLimitsEntry>
{
public:
    static constexpr uint32_t BLOCK_BYTES = 48;

    // Dual-band mode is on.
    bool bIsEnabled() const { return m_ucDualBand != 0; }

    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    // Both thresholds within the limits entry's pairs too, as an edit takes them.
    void vHoldToRanges() override;

    // Archive form, version 1: frequency, first threshold, attack, release, second threshold, attack,
    // release, first clip threshold, clip release, second clip threshold, clip release as eleven i32, then
    // the auto and dual-band bytes. Loading then puts stray release and clip stage values back to their defaults
    // and holds both thresholds to the 52 dB below the offset.
    void vSerialise(CXPArchive& cArchive);

protected:
    bool bStoreOwn(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;
    int64_t llThresholdFloor() const override { return LimiterRanges::THRESHOLD_MIN; }

private:
    Parameters<CDBLimiterObj> cParameters() const override;

    uint32_t m_ulFrequency = 200000;
    int32_t m_lThreshold1 = 0;
    uint32_t m_ulAttack1 = 45000;
    uint32_t m_ulRelease1 = 16;
    int32_t m_lThreshold2 = 0;
    uint32_t m_ulAttack2 = 45000;
    uint32_t m_ulRelease2 = 16;
    int32_t m_lClipThreshold1 = 400;
    uint32_t m_ulClipRelease1 = 16;
    int32_t m_lClipThreshold2 = 400;
    uint32_t m_ulClipRelease2 = 16;
    uint8_t m_ucAuto = 1;
    uint8_t m_ucDualBand = 0;
};
