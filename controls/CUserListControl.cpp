/*
 * Lists users from one of two sources, picked on each call by the owner's type: the device of a
 * Vyb panel is tried first, then the core's remote file. No user data is kept, so counts and names
 * are read from that source when asked for. The selection lives in the bound value: drawing reads
 * it, a press writes the row into it, and a double click reads it again to find the row that may
 * be edited.
 */
#include "controls/CUserListControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CVybDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "panels/wallpanels/CVybControlPanel.h"
#include "platform/CGraphicsContext.h"

namespace
{
// PINs never show; every user's cell shows the same mask.
const char* const PIN_MASK = "******";
constexpr uint32_t PIN_DIGITS = 6;
constexpr int32_t VYB_SET_USER_NAME = 54;
constexpr int32_t VYB_SET_USER_PIN = 61;
} // namespace

CUserListControl::CUserListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect, const CControlBinding& cBinding,
                                   uint32_t ulStyle)
    : CRowSelectListControl(pcOwner, cRect, cBinding, ulStyle)
{
    m_cSelectedRowColour = CXPColour::cFromARGB(0xFF811B50);
}

// Null without a core or under an owner of another type, a null owner included. The file stays the
// core's.
CRemoteFile* CUserListControl::pcGetRemoteFile() const
{
    CCore* pcCore = pcGetCore();
    if (pcCore == nullptr || dynamic_cast<CRemoteFileConfigPanel*>(m_pcOwner) == nullptr)
        return nullptr;
    return &pcCore->cGetRemoteFile();
}

CVybDevice* CUserListControl::pcGetVyb() const
{
    const auto* pcPanel = dynamic_cast<const CVybControlPanel*>(m_pcOwner);
    return pcPanel != nullptr ? pcPanel->pcGetDevice() : nullptr;
}

uint32_t CUserListControl::ulGetRowCount()
{
    if (CVybDevice* pcVyb = pcGetVyb())
    {
        CDeviceLock cLock(pcVyb->m_cMutex);
        return pcVyb->ulGetNumUsers();
    }
    const CRemoteFile* pcFile = pcGetRemoteFile();
    return pcFile != nullptr ? static_cast<uint32_t>(pcFile->m_vUsers.size()) : 0;
}

CXPString CUserListControl::strGetUserName(uint32_t ulRow)
{
    if (CVybDevice* pcVyb = pcGetVyb())
    {
        // The returned string is built before the lock goes out of scope, so the slot is tested
        // and its name read under one lock.
        CDeviceLock cLock(pcVyb->m_cMutex);
        const bool bUsed = ulRow < CVybDevice::MAX_USERS && pcVyb->m_acUsers[ulRow].has_value();
        return bUsed ? CXPString(pcVyb->m_acUsers[ulRow]->m_strName) : CXPString();
    }
    CRemoteFile* pcFile = pcGetRemoteFile();
    const CRemoteFileUser* pcUser = pcFile != nullptr ? pcFile->pcGetUser(static_cast<int32_t>(ulRow)) : nullptr;
    // The row must also lie within the count, whatever pcGetUser gives for it. ulGetRowCount takes
    // no device lock here, as this point is reached only when pcGetVyb gave null.
    return pcUser != nullptr && ulRow < ulGetRowCount() ? CXPString(pcUser->m_strName) : CXPString();
}

CXPString CUserListControl::strGetRowText(uint32_t ulRow)
{
    // Without this test a row past the end would still come out as a number with an empty name.
    if (ulRow >= ulGetRowCount())
        return CXPString();
    return CXPString(strNumberedRow(ulRow, strGetUserName(ulRow).strGetString()));
}

// Half of the row's width after widening it by a pixel on each side. A row from 10 to 110 gives 9
// to 9 + 102 / 2 = 60, and cGetPinRect starts at 111 - 51 = 60, so the halves meet; an odd width
// leaves one pixel between them.
CXPRect CUserListControl::cGetNameRect(uint32_t ulRow)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    return CXPRect{cRow.left - 1, cRow.top - 1, (cRow.left - 1) + (cRow.right - cRow.left + 2) / 2, cRow.bottom + 1};
}

CXPRect CUserListControl::cGetPinRect(uint32_t ulRow)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    return CXPRect{(cRow.right + 1) - (cRow.right - cRow.left + 2) / 2, cRow.top - 1, cRow.right + 1, cRow.bottom + 1};
}

void CUserListControl::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (!bIsVisible())
        return;
    m_ulSelectedRow = static_cast<uint32_t>(cGetValue(cSameBlock(m_cBinding.m_lParameter)).m_lValue);
    CRowSelectListControl::vDraw(cContext, cDirty);
}

void CUserListControl::vDrawRow(CGraphicsContext& cContext, uint32_t ulRow)
{
    const CXPRect cRow = cCalcRowRect(ulRow);
    vDrawSelectionBar(cContext, ulRow, cRow);
    const uint32_t ulFlags = TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT;
    ::vDrawName(cContext, cGetNameRect(ulRow), "Oxygen", 12, strGetUserName(ulRow), ulFlags, m_cTextColour);
    ::vDrawText(cContext, cGetPinRect(ulRow), "Oxygen", 12, PIN_MASK, ulFlags, m_cTextColour);
}

void CUserListControl::vChooseRow(uint32_t ulRow, std::vector<CXPRect>& vecRects)
{
    // The row travels as the value, with index and sub-index zero, whereas an edit carries it as
    // the index.
    CControlMessage cSelect(cSameBlock(m_cBinding.m_lParameter));
    cSelect.m_lIndex = 0;
    cSelect.m_lSubIndex = 0;
    cSelect.m_lValueKind = VALUE_MULTIPLE;
    cSelect.m_lValue = static_cast<int32_t>(ulRow);
    vSendValue(cSelect, vecRects);
    m_ulSelectedRow = ulRow;
    vecRects.push_back(m_cRect);
}

void CUserListControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                   std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    CRowSelectListControl::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    if (lType != MOUSE_DOUBLE_CLICK || !m_cRect.bContains(cPoint) || !m_bVisible)
        return;
    // Read after the base has handled the event. A negative value turns into a huge row, -1 into
    // 4294967295, and fails the count test, as any row of an empty list does.
    const auto ulSelected = static_cast<uint32_t>(cGetValue(cSameBlock(m_cBinding.m_lParameter)).m_lValue);
    if (ulSelected >= ulGetRowCount())
        return;
    if (cGetNameRect(ulSelected).bContains(cPoint))
        vBeginEdit(false);
    else if (cGetPinRect(ulSelected).bContains(cPoint))
        vBeginEdit(true);
}

// Takes the bound row as it is, so the caller must have checked it against the row count, as
// vMouseEvent does.
void CUserListControl::vBeginEdit(bool bPin)
{
    const bool bVyb = pcGetVyb() != nullptr;
    if (m_pcOwner == nullptr || (!bVyb && pcGetRemoteFile() == nullptr))
        return;
    const auto ulRow = static_cast<uint32_t>(cGetValue(cSameBlock(m_cBinding.m_lParameter)).m_lValue);
    // A Vyb device takes the selected user's name and PIN by its editor codes.
    const int32_t lParameter = bVyb ? (bPin ? VYB_SET_USER_PIN : VYB_SET_USER_NAME)
                                    : (bPin ? CORE_METHOD_SET_USER_PIN : CORE_METHOD_SET_USER_NAME);
    // Copied into the callback below, so the text goes to this row even if the selection moves
    // while the field is open.
    const CControlBinding cTarget(m_cBinding.m_lTarget, m_cBinding.m_lChannel, m_cBinding.m_lObject, lParameter,
                                  static_cast<int32_t>(ulRow), 0);
    // A PIN field opens empty, so the stored PIN is not shown, and passes its digit count; a name
    // field opens with the current name and passes 0.
    m_cEditor.vOpen(
        m_pcOwner->pcGetView(), bPin ? cGetPinRect(ulRow) : cGetNameRect(ulRow),
        bPin ? std::string() : strGetUserName(ulRow).strGetString(),
        [this, cTarget](const std::string& strText) { vSendEditedText(cTarget, CXPString(strText)); },
        bPin ? PIN_DIGITS : 0);
}
