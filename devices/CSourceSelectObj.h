#pragma once

#include "devices/CProcObj.h"

// Which source feeds a mixer input, and in which mode (0 = off).
class CSourceSelectObj : public CTableProcObj<CSourceSelectObj>
{
public:
    static constexpr uint32_t BLOCK_BYTES = 8;

    uint32_t ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength) override;
    uint32_t ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const override;
    // Always false: settings images leave source selects out of their validation.
    bool bIsValid() const override { return false; }

    // Archive form, version 1: i32 source, byte mode.
    void vSerialise(CXPArchive& cArchive);

protected:
    bool bStoreOwn(const CControlMessage& cChange) override;
    std::unique_ptr<CCommsMessage> pcMakeEditRecord(const CControlMessage& cChange) const override;
    LockState cGetLockState(const CControlMessage& cQuery) const override;

private:
    Parameters<CSourceSelectObj> cParameters() const override;

    int32_t m_lSource = 0;
    uint8_t m_ucMode = 0;
};
