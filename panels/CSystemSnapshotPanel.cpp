/*
 * Puts four buttons and a snapshot list under a title, each bound to a core method. The
 * constructor gives the controls their first sizes but no real positions; vSetSize then places
 * them, several being measured from one placed just before. vDraw paints the gradient and the
 * title first, and the base draws the controls over them.
 */
#include "panels/CSystemSnapshotPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CSnapshotListControl.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CorePanels.h"
#include "platform/CGraphicsContext.h"

#include <memory>

namespace
{
constexpr int32_t BUTTON_HEIGHT = 30;
} // namespace

CSystemSnapshotPanel::CSystemSnapshotPanel(CCore* pcCore) : CBaseControlPanel(pcCore)
{
    m_pcStoreButton = pcAddButton("Store", 100, CORE_METHOD_STORE_SNAPSHOT);
    m_pcDeleteButton = pcAddButton("Delete", 100, CORE_METHOD_DELETE_SNAPSHOT);
    m_pcRecallButton = pcAddButton("Recall", 100, CORE_METHOD_RECALL_SNAPSHOT);
    m_pcList = pcAddControl(std::make_unique<CSnapshotListControl>(
        this, CXPRect{0, 0, ulScale(300), ulScale(250)}, CorePanels::cCoreBinding(CORE_METHOD_SNAPSHOT_LIST), 0));
    m_pcList->m_cSelectedRowColour = CXPColour::cFromARGB(pcCore->ulGetAccentColour());
    m_pcGlobalPresetButton = pcAddButton("Store Global Preset", 200, CORE_METHOD_GLOBAL_PRESET);
}

// The width is scaled here, so callers pass unscaled numbers. The place at 0, 0 holds only until
// vSetSize runs.
CButtonControl* CSystemSnapshotPanel::pcAddButton(const char* pchText, int32_t lWidth, int32_t lMethod)
{
    CButtonControl* pcButton = pcAddControl(std::make_unique<CButtonControl>(
        this, CXPRect{0, 0, ulScale(lWidth), ulScale(BUTTON_HEIGHT)}, CorePanels::cCoreBinding(lMethod), nullptr,
        nullptr, m_pcCore->ulGetButtonColour(), CButtonControl::STYLE_NO_UNDO));
    pcButton->m_strText = pchText;
    pcButton->m_ulFontSize = 9;
    return pcButton;
}

void CSystemSnapshotPanel::vSetSize(const CXPRect& cViewRect)
{
    CorePanels::vMoveTo(m_pcStoreButton, ulScale(50), ulScale(50));
    // Recall stands before Delete, though it was created after it. Each move reads the right edge
    // of the button placed just before, so the order matters. At a scale of 1 the row runs 50 to
    // 150, 170 to 270 and 290 to 390, and the list takes x = 50 to 390 and y = 110 to 500.
    CorePanels::vMoveTo(m_pcRecallButton, m_pcStoreButton->m_cRect.right + ulScale(20), ulScale(50));
    CorePanels::vMoveTo(m_pcDeleteButton, m_pcRecallButton->m_cRect.right + ulScale(20), ulScale(50));
    m_pcList->vSetRect(CXPRect{ulScale(50), m_pcStoreButton->m_cRect.bottom + ulScale(30),
                               m_pcDeleteButton->m_cRect.right, ulScale(500)});
    CorePanels::vMoveTo(m_pcGlobalPresetButton, ulScale(50), m_pcList->m_cRect.bottom + ulScale(50));
    CBaseControlPanel::vSetSize(cViewRect);
}

void CSystemSnapshotPanel::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    vDrawGradientBackground(cContext, cDirty);
    vDrawText(cContext, CXPRect{ulScale(50), ulScale(20), ulScale(250), ulScale(40)}, "Oxygen", 14, "System Snapshots",
              TEXT_SINGLE_LINE | TEXT_TOP | TEXT_LEFT, CXPColour{255, 255, 255, 255});
    CBaseControlPanel::vDraw(cContext, cDirty);
}
