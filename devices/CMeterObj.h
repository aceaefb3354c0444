#pragma once

#include "devices/CProcObj.h"

// A level meter: the last level in 1/100 dB that the family's meter handler stored. It has no device slot and
// sends nothing.
class CMeterObj : public CProcObj
{
public:
    CControlMessage cGetParameter(const CControlMessage& cQuery) const override;
    uint32_t ulReadBlock(const uint8_t*, uint32_t) override { return 0; }
    uint32_t ulWriteBlock(uint8_t*, uint32_t) const override { return 0; }
    void vSetDefaults() override { m_lLevel = 0; }

protected:
    void vApplyChange(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage&) const override { return nullptr; }

private:
    int32_t m_lLevel = 0;
};
