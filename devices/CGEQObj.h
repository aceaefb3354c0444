#pragma once

#include "devices/CProcObj.h"

#include <array>

// A 28-band graphic equaliser of a channel. Band gains are stored as sent, without a range check.
class CGEQObj : public CProcObj
{
public:
    static constexpr uint32_t BAND_COUNT = 28;
    static constexpr uint32_t BLOCK_BYTES = 116;

    // The band's gain in 1/100 dB; 0 for a band number above 27.
    int32_t ulGetBandGain(uint32_t ulBand) const;
    // The Q (in hundredths) that the response curve draws a band of this gain with. Gains beyond 12.09 dB
    // either way draw as 12.09 dB.
    static uint32_t ulLookupBandCurve(int32_t lGain);
    bool bIsBypassed() const { return m_ucBypass == 1; }

    CControlMessage cGetParameter(const CControlMessage& cQuery) const override;
    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    void vSetDefaults() override;

    // Archive form, version 1: the 28 gains as i32, the bypass byte and the second byte.
    void vSerialise(CXPArchive& cArchive);

protected:
    void vApplyChange(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;

private:
    std::array<int32_t, BAND_COUNT> m_alBandGains = {};
    uint8_t m_ucBypass = 0;
    // The unit's own byte, carried unchanged.
    uint8_t m_ucSecondByte = 0;
};
