/*
 * Shows one page of an editor at a time by hiding and showing controls that all exist from the
 * start. A page number is looked up in the family's table, and its position there is both the
 * index of its control list and its bit in page masks, so the two vectors must stay parallel.
 * vSetPage drives the family's vBuildTabOrder and vShowGroup and then hands the page's list to the
 * base class, whose current list vDraw paints. The lists hold plain pointers, and one control may
 * be in several of them or in none.
 */
#include "panels/CPagedEditorPanel.h"

#include "controls/CBaseControl.h"
#include "controls/CButtonControl.h"
#include "controls/CLibraryView.h"
#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CDevice.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"
#include "drawing/TextFitting.h"
#include "panels/CEditorBuilder.h"
#include "panels/EditorDrawing.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <optional>

// m_vecPageControls takes its size from the member m_vecPages, because the parameter has already
// been moved from. This relies on m_vecPages being declared first in the class.
CPagedEditorPanel::CPagedEditorPanel(CDevice* pcDevice, CCore* pcCore, std::vector<CPageRule> vecPages,
                                     uint64_t ulPanelID)
    : CBaseControlPanel(pcCore, ulPanelID), m_pcEditedDevice(pcDevice),
      m_cPanelFont("Oxygen", CXPColour{255, 255, 255, 255}, 8.0f), m_vecPages(std::move(vecPages)),
      m_vecPageControls(m_vecPages.size())
{
}

// The result points into m_vecPages, so callers get the page's position by subtracting
// m_vecPages.data(). If a page number occurs twice, the first rule wins.
const CPagedEditorPanel::CPageRule* CPagedEditorPanel::pcRuleOf(uint32_t ulPage) const
{
    auto itRule = std::find_if(m_vecPages.begin(), m_vecPages.end(),
                               [ulPage](const CPageRule& cRule) { return cRule.ulPage == ulPage; });
    return itRule != m_vecPages.end() ? &*itRule : nullptr;
}

uint32_t CPagedEditorPanel::ulPageBit(uint32_t ulPage) const
{
    const CPageRule* pcRule = pcRuleOf(ulPage);
    // The bit follows the table position, not the page number: in a table of pages 3, 7 and 9,
    // page 7 gives 1u << 1 = 2. The shift is defined only for positions below 32.
    return pcRule != nullptr ? 1u << (pcRule - m_vecPages.data()) : 0;
}

const std::vector<CBaseControl*>* CPagedEditorPanel::pcGetPageControls(uint32_t ulPage) const
{
    const CPageRule* pcRule = pcRuleOf(ulPage);
    return pcRule != nullptr ? &m_vecPageControls[static_cast<size_t>(pcRule - m_vecPages.data())] : nullptr;
}

// A mask of 5 adds the control to the first and third lists. Bits past the end of the table are
// ignored, and repeating a call lists the control twice.
void CPagedEditorPanel::vAddToPages(CBaseControl* pcControl, uint32_t ulPageMask)
{
    for (size_t ulIndex = 0; ulIndex < m_vecPageControls.size(); ++ulIndex)
        if ((ulPageMask & (1u << ulIndex)) != 0)
            m_vecPageControls[ulIndex].push_back(pcControl);
}

CControlBinding CPagedEditorPanel::cBinding(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex,
                                            int32_t lSubIndex) const
{
    return CControlBinding(static_cast<int32_t>(m_pcEditedDevice->m_ulDeviceID), lChannel, lObject, lParameter, lIndex,
                           lSubIndex);
}

// Visibility belongs to the control, not to the list, so hiding one page also hides the controls
// it shares with another.
void CPagedEditorPanel::vSetListVisible(uint32_t ulPage, bool bVisible)
{
    if (const std::vector<CBaseControl*>* pcList = pcGetPageControls(ulPage))
        for (CBaseControl* pcControl : *pcList)
            pcControl->vSetVisible(bVisible);
}

void CPagedEditorPanel::vRelayout()
{
    // A stored size can be negative, so min and max with 0 put the edges in order: a width of -800
    // gives left -800 and right 0.
    vSetSize(CXPRect{std::min(0, m_lWidth), std::min(0, m_lHeight), std::max(0, m_lWidth), std::max(0, m_lHeight)});
}

void CPagedEditorPanel::vSetPage(uint32_t ulPage)
{
    // The communications thread writes the device state the groups read, under the device's mutex.
    std::optional<CDeviceLock> oLock;
    // The optional keeps the lock until the function returns, so it also covers the layout and the
    // family's show and hide calls.
    if (m_bPageSwitchHoldsDevice)
        oLock.emplace(m_pcEditedDevice->m_cMutex);
    // m_ulCurrentPage still holds the page being left here, so an implementation must go by its
    // argument.
    vBuildTabOrder(ulPage);
    m_ulCurrentPage = ulPage;
    if (const CPageRule* pcRule = pcRuleOf(ulPage))
    {
        if (pcRule->bRelayout)
            vRelayout();
        // Hiding comes before showing, so a control handled by both an outgoing group and the new
        // one ends up visible.
        for (uint32_t ulOther : pcRule->vecHideFirst)
            vShowGroup(ulOther, false);
        vShowGroup(ulPage, true);
        vSetCurrentControlList(&m_vecPageControls[static_cast<size_t>(pcRule - m_vecPages.data())]);
    }
    vUpdateMeterLayers();
}

void CPagedEditorPanel::vDraw(CGraphicsContext& cContext, const CXPRect& cDirty)
{
    if (cDirty.right == cDirty.left || cDirty.bottom == cDirty.top)
        return;
    cContext.vSaveState();
    cContext.vClipToRect(cToDrawRect(cDirty));
    {
        // The inner scope destroys the keep-out before any control draws, so it exists only while
        // the background and its captions are painted.
        const CTextKeepOut cCaptionsClear(vecShownControlRects(m_pcLibraryView), cGetCaptionBounds());
        vDrawPanel(cContext, cDirty);
        vKeepCaptionGlyphs(cCaptionsClear, cDirty);
    }
    // The capturing control is skipped in the loop and drawn afterwards, even if the current
    // page's list does not contain it.
    CBaseControl* pcCapture = pcGetCaptureControl();
    if (const std::vector<CBaseControl*>* pcList = pcGetControlList())
        for (CBaseControl* pcControl : *pcList)
            if (pcControl != pcCapture && pcControl->bIsVisible() && bRectsMeet(pcControl->cGetDrawRect(), cDirty))
                pcControl->vDraw(cContext, cDirty);
    // A control being dragged, or an open list, lies above everything else.
    if (pcCapture != nullptr && pcCapture->bIsVisible() && bRectsMeet(pcCapture->cGetDrawRect(), cDirty))
        pcCapture->vDraw(cContext, cDirty);
    cContext.vRestoreState();
}

void CPagedEditorPanel::vSetPanelFontSize(int32_t lPoints)
{
    vSetCaptionSize(m_cPanelFont, lPoints);
}

void CPagedEditorPanel::vDrawPanelText(CGraphicsContext& cContext, const CXPRect& cRect, const CXPString& strText,
                                       int32_t lFlags)
{
    vDrawCaption(cContext, cRect, m_cPanelFont, strText, lFlags);
}

void CPagedEditorPanel::vDrawPanelName(CGraphicsContext& cContext, const CXPRect& cRect, const CXPString& strName,
                                       int32_t lFlags)
{
    // The division drops the remainder, so a size of 850 is passed as 8, and a negative size
    // becomes 0 instead of wrapping to a huge unsigned value.
    vDrawName(cContext, cRect, m_cPanelFont.strName, static_cast<uint32_t>(std::max(0, m_cPanelFont.lSize / 100)),
              strName, lFlags, m_cPanelFont.cColour);
}

void CPagedEditorPanel::vCreateLibraryView(int32_t lLoadCode)
{
    m_pcLibraryView = pcAdd(std::make_unique<CLibraryView>(this, CEditorBuilder::cSize(100, 15),
                                                           cBinding(CControlBinding::CHANNEL_DEVICE, 0, lLoadCode),
                                                           m_pcEditedDevice, 0),
                            0);
    m_pcLibraryView->m_cSelectedRowColour =
        CXPColour::cFromARGB(m_pcCore != nullptr ? m_pcCore->ulGetAccentColour() : 0);
}

void CPagedEditorPanel::vCloseLibraryOnPressAway(int32_t lType, const CXPPoint& cPoint, uint32_t ulLibraryPages)
{
    // The view and the button are used below without a null check, so both must be set before the
    // library is marked as shown.
    if (lType != MOUSE_LEFT_DOWN || !m_bLibraryViewShown || (ulPageBit(m_ulCurrentPage) & ulLibraryPages) == 0)
        return;
    if (m_pcLibraryView->m_cRect.bContains(cPoint) || m_pcModuleLibraryButton->m_cRect.bContains(cPoint))
        return;
    m_bLibraryViewShown = false;
    m_pcLibraryView->vSetVisible(false);
    if (m_pcCore != nullptr)
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}
