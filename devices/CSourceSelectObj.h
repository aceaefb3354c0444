#pragma once

#include "devices/CProcObj.h"

// Which source feeds a mixer input, and in which mode (0 = off).
class CSourceSelectObj : public CProcObj
{
public:
    static constexpr uint32_t BLOCK_BYTES = 8;

    CControlMessage cGetParameter(const CControlMessage& cQuery) const override;
    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    void vSetDefaults() override;
    // Always false: settings images leave source selects out of their validation.
    bool bIsValid() const override { return false; }

    // Archive form, version 1: i32 source, byte mode.
    void vSerialise(CXPArchive& cArchive);

protected:
    std::unique_ptr<CCommsMessage> pcApplyChange(const CControlMessage& cChange, bool bSend) override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;

private:
    int32_t m_lSource = 0;
    uint8_t m_ucMode = 0;
};
