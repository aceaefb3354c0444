/*
 * Turns slot numbers into core addresses, reads them and builds the messages that change them.
 * Reads go from cAt through cRead to the core and are not cached, so each getter call is a new
 * query. The message builders send nothing; that is left to the caller.
 */
#include "controls/CPresetSlots.h"

#include "core/CCore.h"

CControlBinding CPresetSlots::cAt(int32_t lParameter, uint32_t ulIndex, int32_t lSubIndex) const
{
    return CControlBinding(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, lParameter,
                           static_cast<int32_t>(ulIndex), lSubIndex);
}

CControlMessage CPresetSlots::cRead(const CControlBinding& cBinding) const
{
    return m_pcCore != nullptr ? m_pcCore->cGetControlValue(CControlMessage(cBinding)) : CControlMessage();
}

uint32_t CPresetSlots::ulGetSelected() const
{
    // The selection lies one index past the last slot: with 8 rows it is read at index 8. An
    // answer of -1 becomes 4294967295, which a check against the row count rejects.
    return static_cast<uint32_t>(cRead(cAt(m_cBinding.m_lParameter, m_ulRows, 0)).m_lValue);
}

CXPString CPresetSlots::strGetName(uint32_t ulRow) const
{
    return cRead(cAt(m_cBinding.m_lParameter, ulRow, 0)).m_strText;
}

bool CPresetSlots::bIsStored(uint32_t ulRow) const
{
    return cRead(cAt(m_cBinding.m_lParameter, ulRow, 1)).m_lValue == 1;
}

bool CPresetSlots::bIsFlagSet(int32_t lFlagParameter, uint32_t ulRow, int32_t lSubIndex) const
{
    return cRead(cAt(lFlagParameter, ulRow, lSubIndex)).m_lValue == 1;
}

CControlMessage CPresetSlots::cSelectMessage(uint32_t ulRow) const
{
    CControlMessage cSelect(cAt(m_cBinding.m_lParameter, m_ulRows, 0));
    cSelect.m_lValueKind = VALUE_MULTIPLE;
    cSelect.m_lValue = static_cast<int32_t>(ulRow);
    return cSelect;
}

CControlMessage CPresetSlots::cToggleMessage(int32_t lFlagParameter, uint32_t ulRow, int32_t lSubIndex) const
{
    CControlMessage cToggle(cAt(lFlagParameter, ulRow, lSubIndex));
    cToggle.m_lValueKind = VALUE_FLAG;
    // The message carries the new state, not a request to flip, so it is right only while the flag
    // stays as just read.
    cToggle.m_lValue = bIsFlagSet(lFlagParameter, ulRow, lSubIndex) ? 0 : 1;
    return cToggle;
}
