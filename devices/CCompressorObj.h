#pragma once

#include "devices/CProcObj.h"

// An input compressor. Its threshold is held with the level offset added; the unit gets it without.
class CCompressorObj : public COffsetProcObj<CCompressorObj>
{
public:
    static constexpr uint32_t BLOCK_BYTES = 24;

    // The flag is the unit's lock of the compressor: settings images clear it with every other lock.
    void vClearLockFlag() { m_lFlag = 0; }

    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;

    // Archive form, version 1: threshold, ratio, attack, release, knee, flag as six i32; loading then holds
    // the threshold to the 52 dB below the offset.
    void vSerialise(CXPArchive& cArchive);

protected:
    bool bStoreOwn(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;

private:
    Parameters<CCompressorObj> cParameters() const override;
    void vSetAttack(const CControlMessage& cChange, uint32_t ulAttack);
    void vSetRelease(const CControlMessage& cChange, uint32_t ulRelease);

    int32_t m_lThreshold = 0;
    int32_t m_lRatio = 1;
    uint32_t m_ulAttack = 45000;
    uint32_t m_ulRelease = 720000;
    int32_t m_lKnee = 400;
    // The unit's own byte, carried unchanged.
    int32_t m_lFlag = 0;
};
