/*
 * Paints the core's snapshots as rows and turns presses into selection messages. Names and
 * selection are read from the core at the moment of use, so there is no local copy to keep in
 * step. cGetRowRect is the shared source of row geometry: drawing, hit testing and the name
 * editor's frame all depend on it. Selection and rename both leave as control messages addressed
 * to the core, and the rename carries no row number, so it concerns the snapshot selected when it
 * is sent.
 */
#include "controls/CSnapshotListControl.h"

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>

namespace
{
constexpr int32_t ROW_HEIGHT = 14;

// The method is the one word that varies, the rest stay 0. The same message reads the selection as
// it stands and sets it once a value kind and a row are filled in.
CControlMessage cCoreMessage(int32_t lMethod)
{
    return CControlMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0));
}
} // namespace

CSnapshotListControl::CSnapshotListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                           const CControlBinding& cBinding, uint32_t ulStyle)
    : CListControl(pcOwner, cRect, cBinding, ulStyle)
{
}

CXPRect CSnapshotListControl::cGetRowRect(uint32_t ulRow) const
{
    // Summed in 64 bits because a large row number times the height can pass the 32-bit range; the
    // clamp then pins such a row at the limit instead of letting it wrap round. If scaling leaves
    // sizes unchanged and the top is 100, row 3 starts at 100 + 2 + 42 = 144 and ends at 158,
    // where row 4 starts.
    const int64_t llTop =
        static_cast<int64_t>(m_cRect.top) + ulScale(2) + static_cast<int64_t>(ulRow) * ulScale(ROW_HEIGHT);
    const auto lClamp = [](int64_t llValue)
    { return static_cast<int32_t>(std::clamp<int64_t>(llValue, INT32_MIN, INT32_MAX)); };
    return CXPRect{m_cRect.left + ulScale(2), lClamp(llTop), m_cRect.right - ulScale(3),
                   lClamp(llTop + ulScale(ROW_HEIGHT))};
}

// Without a core the answer is 0, which is also the first row's number, so vDraw and vBeginEdit
// check the core themselves before they rely on it.
int32_t CSnapshotListControl::lGetSelectedSnapshot() const
{
    CCore* pcCore = pcGetCore();
    return pcCore != nullptr ? pcCore->cGetControlValue(cCoreMessage(CORE_METHOD_SELECT_SNAPSHOT)).m_lValue : 0;
}

void CSnapshotListControl::vDraw(CGraphicsContext& cContext, const CXPRect&)
{
    CCore* pcCore = pcGetCore();
    if (!m_bVisible || pcCore == nullptr)
        return;
    cContext.vSaveState();
    vFillRoundedRect(cContext, m_cRect, 4, m_cBackgroundColour);
    vStrokeRoundedRect(cContext, m_cRect, 4, 2, m_cBorderColour);
    const int32_t lSelected = lGetSelectedSnapshot();
    const uint32_t ulCount = static_cast<uint32_t>(pcCore->cGetSnapshots().size());
    for (uint32_t ulRow = 0; ulRow < ulCount; ++ulRow)
    {
        const CXPRect cRow = cGetRowRect(ulRow);
        // The bar is filled before the name is drawn, or it would cover the text.
        if (static_cast<int32_t>(ulRow) == lSelected)
        {
            cContext.vSetFillColour(m_cSelectedRowColour.cToOpaqueDrawColour());
            cContext.vFillRect(cToDrawRect(cRow));
        }
        vDrawName(cContext, cRow, "Oxygen", 12, pcCore->strGetSnapshotName(ulRow),
                  TEXT_SINGLE_LINE | TEXT_MIDDLE | TEXT_LEFT, m_cTextColour);
    }
    cContext.vRestoreState();
}

void CSnapshotListControl::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t, std::vector<CXPRect>& vecRects,
                                       int32_t)
{
    switch (lType)
    {
    case MOUSE_LEFT_DOWN:
    {
        // Comes before the tests below, so the button is tracked even for a press that selects
        // nothing.
        vTrackButton(lType, vecRects);
        CCore* pcCore = pcGetCore();
        if (pcCore != nullptr && m_bVisible && m_cRect.bContains(cPoint))
        {
            // A point on the line between two rows is in both; the lower one, sent last, wins.
            const uint32_t ulCount = static_cast<uint32_t>(pcCore->cGetSnapshots().size());
            for (uint32_t ulRow = 0; ulRow < ulCount; ++ulRow)
                if (cGetRowRect(ulRow).bContains(cPoint))
                {
                    CControlMessage cSelect = cCoreMessage(CORE_METHOD_SELECT_SNAPSHOT);
                    cSelect.m_lValueKind = VALUE_MULTIPLE;
                    cSelect.m_lValue = static_cast<int32_t>(ulRow);
                    vSendValue(cSelect, vecRects);
                }
        }
        break;
    }
    case MOUSE_LEFT_UP:
        vTrackButton(lType, vecRects);
        break;
    case MOUSE_DOUBLE_CLICK:
        if (m_bVisible)
            vBeginEdit();
        break;
    default:
        break;
    }
}

void CSnapshotListControl::vRenameSelectedSnapshot(const CXPString& strName)
{
    CCore* pcCore = pcGetCore();
    if (pcCore == nullptr)
        return;
    CControlMessage cRename;
    cRename.vSetText(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SET_SNAPSHOT_NAME, 0, 0), strName);
    std::vector<CXPRect> vecRects;
    vSendValue(cRename, vecRects);
    pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

void CSnapshotListControl::vBeginEdit()
{
    CCore* pcCore = pcGetCore();
    if (pcCore == nullptr || m_pcOwner == nullptr)
        return;
    const uint32_t ulRow = static_cast<uint32_t>(lGetSelectedSnapshot());
    // The row serves to place the editor and to fill in the present name; the callback hands on
    // the text alone.
    m_cNameEditor.vOpen(m_pcOwner->pcGetView(), CInPlaceEditor::cGrownFrame(cGetRowRect(ulRow)),
                        pcCore->strGetSnapshotName(ulRow).strGetString(),
                        [this](const std::string& strText) { vRenameSelectedSnapshot(CXPString(strText)); });
}
