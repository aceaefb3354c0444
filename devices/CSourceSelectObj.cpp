/*
 * Holds a source and a mode as one pair and carries it, source first, through edit records,
 * settings blocks and the archive. The mode governs the source: at mode 0 the source is cleared
 * and reported as locked.
 */
#include "devices/CSourceSelectObj.h"

#include "core/CXPArchive.h"
#include "devices/BlockCodes.h"

namespace
{
constexpr uint8_t MODE_OFF = 0;
} // namespace

CProcObj::Parameters<CSourceSelectObj> CSourceSelectObj::cParameters() const
{
    static constexpr Parameter<CSourceSelectObj> ROWS[] = {
        {BlockCodes::SOURCE_SELECT_SOURCE, VALUE_MULTIPLE, &CSourceSelectObj::m_lSource},
        {BlockCodes::SOURCE_SELECT_MODE, VALUE_MULTIPLE, &CSourceSelectObj::m_ucMode},
    };
    return ROWS;
}

// Turning the mode off also clears the source.
bool CSourceSelectObj::bStoreOwn(const CControlMessage& cChange)
{
    // False here means nothing was stored, so a source change leaves both fields untouched.
    if (cChange.m_lParameter != BlockCodes::SOURCE_SELECT_MODE)
        return false;
    m_ucMode = ucValue(cChange);
    if (m_ucMode == MODE_OFF)
        m_lSource = 0;
    return true;
}

std::unique_ptr<CCommsMessage> CSourceSelectObj::pcMakeEditRecord(const CControlMessage& cChange) const
{
    // Packs both stored fields whichever one was edited, so the change must be stored first; after
    // mode 0 the record carries source 0 too.
    return pcMakeRecord(cChange, BLOCK_RECORD_ID, vecPack(ulIndex(cChange), m_lSource, m_ucMode));
}

uint32_t CSourceSelectObj::ulReadBlock(const uint8_t* pchBlock, uint32_t ulLength)
{
    return ulReadSlot(pchBlock, ulLength, BLOCK_BYTES, m_lSource, m_ucMode);
}

uint32_t CSourceSelectObj::ulWriteBlock(uint8_t* pchBlock, uint32_t ulLength) const
{
    // Field order must match ulReadBlock, or saved blocks read back wrongly.
    return ulWriteSlot(pchBlock, ulLength, BLOCK_BYTES, m_lSource, m_ucMode);
}

CProcObj::LockState CSourceSelectObj::cGetLockState(const CControlMessage& cQuery) const
{
    // Only the source ever locks; the mode stays enabled at 0, so it can be turned on again.
    return {.bEnabled = cQuery.m_lParameter != BlockCodes::SOURCE_SELECT_SOURCE || m_ucMode != MODE_OFF};
}

void CSourceSelectObj::vSerialise(CXPArchive& cArchive)
{
    bSerialiseRecord(cArchive, m_lSource, m_ucMode);
}
