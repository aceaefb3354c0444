#pragma once

#include "devices/CProcObj.h"

// One dynamic EQ band: a bell or shelf filter whose gain follows the signal level through its own threshold,
// ratio and time constants. The threshold is held with the level offset added; the unit gets it without.
class CDEQObj : public COffsetProcObj<CDEQObj>
{
public:
    static constexpr uint32_t BLOCK_BYTES = 44;

    // Type 0 bell, 1 low shelf, 2 high shelf.
    bool bIsBellOrShelfType() const { return m_ulType < 3; }

    void vSetDefaultsAtFrequency(uint32_t ulFrequency);

    // Settings images clear both carried bytes with every other lock.
    void vClearCarriedBytes()
    {
        m_ucSecondByte = 0;
        m_ucThirdByte = 0;
    }

    CControlMessage cGetParameter(const CControlMessage& cQuery) const override;
    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;

    // A type the band does not take becomes the bell; then every field is held to its range.
    void vHoldToRanges() override;

    // Archive form, version 1: gain, frequency, Q, type, threshold, ratio, attack, release, knee and filter
    // mode as ten words, then the bypass, second and third bytes. Loading then holds the threshold to the 52 dB below
    // the offset and Q to its range, raises a ratio below the lowest to it, and puts a band still out of its ranges
    // back to its defaults.
    void vSerialise(CXPArchive& cArchive);

protected:
    bool bStoreOwn(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;

private:
    Parameters<CDEQObj> cParameters() const override;
    // A type the band takes (bell or shelf), else the bell: a type edit takes the bell's rules with it.
    static uint32_t ulTakenType(uint32_t ulType);
    void vStoreFrequency(uint32_t ulFrequency);
    void vStoreQ(uint32_t ulQ);
    void vStoreType(const CControlMessage& cChange, uint32_t ulType);

    int32_t m_lGain = 1200;
    uint32_t m_ulFrequency = 100000;
    uint32_t m_ulQ = 300;
    uint32_t m_ulType = 0;
    int32_t m_lThreshold = 0;
    uint32_t m_ulRatio = 8;
    uint32_t m_ulAttack = 45000;
    uint32_t m_ulRelease = 720000;
    int32_t m_lKnee = 0;
    // The low 28 bits select the mode, the top 4 bits are a setting of their own.
    uint32_t m_ulFilterMode = 0x80000002;
    uint8_t m_ucBypass = 1;
    // The unit's own bytes, carried unchanged.
    uint8_t m_ucSecondByte = 0;
    uint8_t m_ucThirdByte = 0;
};
