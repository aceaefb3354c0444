#pragma once

#include "core/CControlBinding.h"
#include "core/CControlMessage.h"
#include "core/CXPString.h"

#include <cstdint>

class CCore;

// How a preset list addresses its device's preset slots through the core: the list's binding names the
// preset parameter P; (P, n, 0) is slot n's name, (P, n, 1) whether it is stored, (P, rows, 0) the selected
// slot, and the family's flag parameter holds each slot's recall flags. Reads answer zero without a core.
class CPresetSlots
{
public:
    CPresetSlots(CCore* pcCore, const CControlBinding& cBinding, uint32_t ulRows)
        : m_pcCore(pcCore), m_cBinding(cBinding), m_ulRows(ulRows)
    {
    }

    // The binding's device, channel and object with another parameter, index and sub-index.
    CControlBinding cAt(int32_t lParameter, uint32_t ulIndex, int32_t lSubIndex) const;
    // May lie outside the rows.
    uint32_t ulGetSelected() const;
    CXPString strGetName(uint32_t ulRow) const;
    bool bIsStored(uint32_t ulRow) const;
    bool bIsFlagSet(int32_t lFlagParameter, uint32_t ulRow, int32_t lSubIndex) const;
    CControlMessage cSelectMessage(uint32_t ulRow) const;
    // Sets the flag when it reads other than 1, else clears it.
    CControlMessage cToggleMessage(int32_t lFlagParameter, uint32_t ulRow, int32_t lSubIndex) const;

private:
    CControlMessage cRead(const CControlBinding& cBinding) const;

    CCore* m_pcCore;
    CControlBinding m_cBinding;
    uint32_t m_ulRows;
};
