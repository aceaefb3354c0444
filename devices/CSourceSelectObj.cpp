#include "devices/CSourceSelectObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"

namespace
{
constexpr uint8_t MODE_OFF = 0;
constexpr uint32_t SOURCE_SELECT_ARCHIVE_FIELD_BYTES = 5;
} // namespace

CControlMessage CSourceSelectObj::cGetParameter(const CControlMessage& cQuery) const
{
    switch (cQuery.m_lParameter)
    {
    case BlockCodes::SOURCE_SELECT_SOURCE:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, m_lSource);
    case BlockCodes::SOURCE_SELECT_MODE:
        return cMakeAnswer(cQuery, VALUE_MULTIPLE, m_ucMode);
    default:
        return {};
    }
}

std::unique_ptr<CCommsMessage> CSourceSelectObj::pcApplyChange(const CControlMessage& cChange, bool bSend)
{
    if (cChange.m_lParameter == BlockCodes::SOURCE_SELECT_SOURCE)
        m_lSource = cChange.m_lValue;
    else if (cChange.m_lParameter == BlockCodes::SOURCE_SELECT_MODE)
    {
        m_ucMode = ucValue(cChange);
        if (m_ucMode == MODE_OFF)
            m_lSource = 0;
    }
    if (!bSend)
        return nullptr;
    return pcMakeRecord(cChange, BLOCK_RECORD_ID, vecPack(ulIndex(cChange), m_lSource, m_ucMode));
}

uint32_t CSourceSelectObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    vGet(pchBlock, m_lSource, m_ucMode);
    return BLOCK_BYTES;
}

uint32_t CSourceSelectObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    if (pchBlock == nullptr || ulLength < BLOCK_BYTES)
        return 0;
    vPut(pchBlock, m_lSource, m_ucMode);
    return BLOCK_BYTES;
}

void CSourceSelectObj::vSetDefaults()
{
    m_lSource = 0;
    m_ucMode = 0;
}

CProcObj::LockState CSourceSelectObj::cGetLockState(const CControlMessage& cQuery) const
{
    return {.bEnabled = cQuery.m_lParameter != BlockCodes::SOURCE_SELECT_SOURCE || m_ucMode != MODE_OFF};
}

void CSourceSelectObj::vSerialise(CXPArchive& cArchive)
{
    if (!bBeginArchiveRecord(cArchive, SOURCE_SELECT_ARCHIVE_FIELD_BYTES))
        return;
    cArchive.bSerialise(m_lSource);
    cArchive.bSerialise(m_ucMode);
}
