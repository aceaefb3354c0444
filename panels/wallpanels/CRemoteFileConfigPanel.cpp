/*
 * Builds the remote file editor, routes its mouse wheel and answers lookups of its controls and of
 * the selected item. The constructor makes the controls first and then hands the lists among them
 * to the target lists helper, which works on the same objects. The file and the selections stay in
 * the core, so lookups ask it anew on each call and a chosen colour is passed straight on to it.
 * Controls are found by the core method they are bound to, a number that several of them may
 * share.
 */
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include "controls/CButtonControl.h"
#include "controls/CRemoteBasicPageListControl.h"
#include "controls/CRemotePageListControl.h"
#include "controls/CScrollableListControl.h"
#include "controls/SharedImages.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/InputCodes.h"

#include <algorithm>

namespace
{
constexpr uint32_t NO_ITEM = 0xFFFFFFFF;
// Holds until the content height is worked out from the placed lists.
constexpr uint32_t FIRST_CONTENT_HEIGHT = 650;
constexpr uint32_t MAX_ITEM_STATES = 8;
} // namespace

// The pictures are fetched in the initialiser list because the create methods dereference them.
// The create methods in turn must run before the pointers are copied to m_cTargetLists, which
// would otherwise receive nulls.
CRemoteFileConfigPanel::CRemoteFileConfigPanel(CCore* pcCore)
    : CScrollableBaseControlPanel(pcCore), m_cLabelFont("Oxygen", CXPColour{255, 255, 255, 255}, 8.0F),
      m_ulContentHeight(FIRST_CONTENT_HEIGHT), m_pcAddImage(pcSharedImage("GirButtonAdd")),
      m_pcRemoveImage(pcSharedImage("GirButtonRemove")), m_cTargetLists(pcCore)
{
    vSetFramePanel(this);
    vCreateFileControls();
    vCreateListControls();
    vCreatePresetControls();
    vCreateGainControls();
    vCreateSourceControls();
    vCreateMeterControls();
    // Runs after all create methods, since it reaches only controls already in the list.
    for (CBaseControl* pcControl : cGetControls())
        if (auto* pcList = dynamic_cast<CScrollableListControl*>(pcControl))
            pcList->vSetSelectedRowColour(pcCore->ulGetAccentColour());

    m_cTargetLists.m_pcPresetsChosen = m_pcPresetsRecalledList;
    m_cTargetLists.m_pcPresetsAvailable = m_pcPresetsAvailableList;
    m_cTargetLists.m_pcGainsChosen = m_pcGainsChangedList;
    m_cTargetLists.m_pcGainsAvailable = m_pcGainsAvailableTree;
    m_cTargetLists.m_pcOutputsChosen = m_pcOutputsList;
    m_cTargetLists.m_pcOutputsAvailable = m_pcOutputsAvailableList;
    m_cTargetLists.m_pcStates = m_pcSourceSelectStatesList;
    m_cTargetLists.m_pcSourcesChosen = m_pcSourcesEnabledList;
    m_cTargetLists.m_pcSourcesAvailable = m_pcSourcesAvailableList;
    m_cTargetLists.m_pcMetersChosen = m_pcMetersVisibleList;
    m_cTargetLists.m_pcMetersAvailable = m_pcMetersAvailableList;
    m_cTargetLists.m_pcPageList = m_pcPageList;
    m_cTargetLists.m_ulMaxStates = MAX_ITEM_STATES;
}

// Members are destroyed before the base class, so controls left to the base would outlast this
// panel's hold on the pictures.
CRemoteFileConfigPanel::~CRemoteFileConfigPanel()
{
    // The image buttons draw the shared pictures: they go first.
    vRemoveAllControls();
}

void CRemoteFileConfigPanel::vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved,
                                         std::vector<CXPRect>& vecRects, int32_t lWheelDelta)
{
    // The visibility test matters because the editors of the different kinds are shown and hidden
    // in the same column: a hidden list must not catch the wheel. A list whose rows all fit lets
    // the wheel scroll the panel instead.
    if (lType == MOUSE_WHEEL)
        for (CBaseControl* pcControl : cGetControls())
        {
            auto* pcList = dynamic_cast<CScrollableListControl*>(pcControl);
            if (pcList != nullptr && pcList->bIsVisible() && pcList->bNeedsScrollBar() &&
                pcList->m_cRect.bContains(cPoint))
            {
                // Calls the plain base and skips the scrolling one, so the panel stays put while
                // the list scrolls; its controls then need no new placing.
                CBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
                return;
            }
        }
    CScrollableBaseControlPanel::vMouseEvent(lType, cPoint, lReserved, vecRects, lWheelDelta);
    vFollowScroll();
}

CXPSize CRemoteFileConfigPanel::cGetContentSize()
{
    CXPSize cSize = cGetFrameSize();
    // A view 500 high with content of 650 gives 650, and a view 900 high gives 900. Comparing as
    // int64_t keeps a negative height from turning into a huge unsigned one.
    cSize.lHeight = static_cast<int32_t>(std::max<int64_t>(cSize.lHeight, m_ulContentHeight));
    return cSize;
}

void CRemoteFileConfigPanel::vSetColour(uint32_t ulARGB)
{
    m_pcCore->vSetRemoteItemColour(ulARGB);
}

uint32_t CRemoteFileConfigPanel::ulGetSelectedItemIndex()
{
    if (m_pcItemList->ulGetRowCount() == 0)
        return NO_ITEM;
    // A selection of -1 turns into 0xFFFFFFFF here, the same value as NO_ITEM.
    return static_cast<uint32_t>(m_pcCore->lGetSelectedPageItem());
}

// Null when the edited page is not a basic page or the selection is out of range, a negative one
// included. The page keeps ownership, so the pointer must not be held past a change to its items.
CRemoteControlItemData* CRemoteFileConfigPanel::pcGetSelectedItem()
{
    auto* pcPage = dynamic_cast<CRemoteFileBasicPage*>(m_pcCore->pcGetEditedRemotePage());
    const auto ulItem = static_cast<uint32_t>(m_pcCore->lGetSelectedPageItem());
    if (pcPage == nullptr || ulItem >= pcPage->m_vItems.size())
        return nullptr;
    return pcPage->m_vItems[ulItem].get();
}

// The first match wins, shown or not. The three colour buttons share one method, so a lookup by it
// finds the preset editor's button even while another editor shows.
CBaseControl* CRemoteFileConfigPanel::pcGetControl(int32_t lMethod) const
{
    const std::vector<CBaseControl*>& cControls = cGetControls();
    const auto itFound = std::find_if(cControls.begin(), cControls.end(),
                                      [lMethod](const CBaseControl* pcControl)
                                      { return pcControl->m_cBinding.m_lParameter == lMethod; });
    return itFound != cControls.end() ? *itFound : nullptr;
}

CButtonControl* CRemoteFileConfigPanel::pcGetButton(int32_t lMethod) const
{
    return dynamic_cast<CButtonControl*>(pcGetControl(lMethod));
}

CPopupAnchor CRemoteFileConfigPanel::cGetPopupAnchor(int32_t lMethod) const
{
    // Unlike pcGetControl, this passes over hidden matches, so of the three colour buttons the one
    // on show becomes the anchor.
    for (CBaseControl* pcControl : cGetControls())
        if (pcControl->m_cBinding.m_lParameter == lMethod && pcControl->bIsVisible() && pcGetView() != nullptr)
            return CPopupAnchor{pcGetView(), cToDrawRect(pcControl->m_cRect)};
    return CPopupAnchor{};
}
